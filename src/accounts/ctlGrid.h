#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "platform/ui/FlexGridEditors.h"

class FlexGrid;
class QLineEdit;
class QPushButton;

// An editable grid: a borderless editor laid over the current cell, with an
// optional "..." button at its right edge. The host decides per column what
// may be edited and how typed keys are filtered, and follows every step
// through the events below. Rows and columns count from 0, row 0 being the
// header row; widths and positions are in twips.
class ctlGrid : public QWidget {
    Q_OBJECT
public:
    enum KeyFilter { FilterNone = 0, FilterUpperCase = 1, FilterSigned = 2, FilterUnsigned = 3, FilterDate = 4 };

    explicit ctlGrid(QWidget* parent = nullptr);

    void ShowEntry(const QString& strShowText = {});
    int Cols() const;
    void setCols(int cols);
    int GetColWidth(int intCol) const;
    void SetColWidth(int intCol, int intWidth);
    QString GetText(int intRow, int intCol) const;
    void SetText(int intRow, int intCol, const QString& strText);
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    QString TextEntry() const;
    void setTextEntry(const QString& text);
    void SetColumnBrowse(int intCol, bool blnBrowse);
    void SetColumnLock(int intCol, bool blnLock);
    void SetColumnFilter(int intCol, qint32 intFilter);
    int Rows() const;
    void setRows(int rows);
    void Refresh();
    int CellHeight() const;
    bool RowIsVisible(int Index) const;
    int ColPos(int Index) const;
    int RowPos(int Index) const;
    QString FormatString() const;
    void setFormatString(const QString& format);
    void ValidateBlank(int intCol, bool blnAllow);
    // What a column's cells take, said once for the column: an entry it
    // refuses is never committed (the editor keeps it, selected, and the
    // column's message says why), and a save asks the grid's editors for
    // cells that still hold one.
    void SetColumnRule(int intCol, const QString& caption, FlexGridRule rule);
    void SetRowName(const QString& noun, int nameCol = -1);
    void RemoveRow(int intRow);
    bool Enabled() const;
    void setEnabledAll(bool enabled);
    void SetNextColumn(int Index);
    void InsertRow(int Index);
    void SetRowBackColor(int intRow, const QColor& intColor);

    FlexGrid* grid() const { return grdGrid_; }

signals:
    void ValidateEntry(bool& Cancel);
    void Browse();
    void AfterValidate();
    void FocusEntry();
    void KeyDownF1();
    void EnterCell(bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Column {
        bool locked = false;
        bool browse = false;
        bool blankAllowed = false;
        qint32 filter = FilterNone;
    };
    // Settings of columns 1 .. Cols - 1 (index 0 stands for column 1).
    const Column& column(int col) const;
    Column& column(int col);
    void resizeSettings(int cols);
    void hideEntry();
    // In a browse column: narrows the laid editor and puts the button beside it.
    void layBrowseButton();
    // The grid is scrolling the open editor's cell out of view.
    void scrolledAway(int row, int col);
    void gridClick();
    bool commit();
    bool moveToNextColumn();
    bool acceptsKey(const class QKeyEvent* key);
    QString valueToStore(const QString& text, qint32 filter) const;
    void renumber();
    bool numbered() const;

    FlexGrid* grdGrid_;
    QLineEdit* txtEntry_;
    QPushButton* cmdEntry_;
    FlexGridEditors* editors_;
    QList<Column> columns_;
    QString formatString_;

    bool advancePending_ = false;
    bool firstFocus_ = true;
    bool firstCommit_ = true;
    qint16 lastKey_ = 0;
    int nextColumn_ = -1;
    // Set while the control moves the focus itself, so that its own moves are
    // not taken for the user's.
    int quiet_ = 0;
    bool enterCommit_ = false;
    bool keepEntryFocus_ = false;
    bool swallowClick_ = false;
};
