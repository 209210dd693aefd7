#pragma once

#include "Twips.h"

#include <QSet>
#include <QTableWidget>

class Recordset;

// Window measures in twips, as pixels. Column widths go through
// setColWidth(), which scales them by the grid's font (ColumnWidths).
inline int twips(int t) { return Twips::toPixels(t); }

// A read-only grid addressed the way the system's windows address theirs:
// row 0 is the fixed header row, data rows start at 1; column 0 may be a
// narrow fixed column. `row()`/`col()` are the current cell.
//
//   grid->setFormatString(" |EmployeeID|Employee Name");
//   grid->setColWidths({100, 1100, 3000});      // twips
//   grid->bind(rs);                             // result columns fill columns 1..n
//   QString code = grid->textMatrix(grid->row(), 1);
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Header captions separated by "|"; sets the column count. A caption's
    // leading "<", "^" or ">" aligns its header left, centred or right.
    void setFormatString(const QString& format);
    void setColWidths(const QList<int>& widthsInTwips);
    void setColWidth(int col, int widthInTwips);
    // A column of long free text (remarks) keeps its width and ends in an
    // ellipsis rather than widen to its values.
    void setColFreeText(int col) { freeTextCols_.insert(col); }
    // Columns in front of the bound result columns (0 or 1).
    void setFixedCols(int n) { fixedCols_ = n; }
    int fixedCols() const { return fixedCols_; }

    // Pixels the grid lacks to show every shown column whole (0 when none).
    int widthShortOfColumns() const;
    // Room for every shown column and three rows, so that a window laid out
    // around the grid opens wide and tall enough to show them.
    QSize minimumSizeHint() const override;

    // Data rows + the header row.
    int rows() const { return rowCount() + 1; }
    void setRows(int rowsWithHeader);
    int cols() const { return columnCount(); }

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The current row (0 when none is chosen) and column.
    int row() const;
    void setRow(int row);
    int col() const { return currentColumn() < 0 ? 0 : currentColumn(); }

    // Removes the data rows; the header stays.
    void clearRows() { setRowCount(0); }
    // Fills the data rows from a result: its columns after the fixed columns,
    // in order. The current row becomes 1 when there are rows.
    void bind(const Recordset& rs);

signals:
    // A data row was clicked or double-clicked (row counted from 1).
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    // Widens the column to its header and to the values of the rows given (from 0).
    void fitColumn(int col, int firstRow, int lastRow);
    // Pixels every shown column takes, with the frame and a vertical scroll bar.
    int columnsWidth() const;

    int fixedCols_ = 0;
    QSet<int> freeTextCols_;
};
