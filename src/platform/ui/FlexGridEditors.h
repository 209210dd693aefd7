#pragma once

#include "MessageBox.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>

class AmountLimit;
class FlexGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// How one editor sits over a cell and what it does with the cell.
struct FlexGridEditorOptions {
    // Added to the cell's rectangle, in twips. An editor that keeps its own
    // height (a combo box) leaves fitHeight false.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool fitHeight = true;
    // Placing loads the cell's text into the editor, over an empty cell too
    // (it opens empty). One that keeps its text keeps it over an empty cell
    // only: over a value it shows that value, so that walking through the cell
    // leaves it as it stands.
    bool loadsCellText = true;
    bool writesBack = true;    // every change goes into the current cell
    bool upperCase = false;    // typed keys go in upper case; pasted text stays as it is
    bool hidesOnFocusOut = true;
    int cellsTall = 0;         // > 0: the editor is as tall as so many cells
    bool commitsOnLeave = false; // leaving the cell it is open over writes its text there

    FlexGridEditorOptions& offsets(int l, int t, int w = 0, int h = 0)
    {
        left = l, top = t, width = w, height = h;
        return *this;
    }
    FlexGridEditorOptions& ownHeight() { fitHeight = false; return *this; }
    FlexGridEditorOptions& keepsItsText() { loadsCellText = false; return *this; }
    FlexGridEditorOptions& noWriteBack() { writesBack = false; return *this; }
    FlexGridEditorOptions& upperCased() { upperCase = true; return *this; }
    FlexGridEditorOptions& staysOnFocusOut() { hidesOnFocusOut = false; return *this; }
    FlexGridEditorOptions& tall(int cells) { cellsTall = cells; return *this; }
    FlexGridEditorOptions& commitOnLeave() { commitsOnLeave = true; return *this; }
};

// Why a cell's text is refused, and the box that says so where it is typed;
// an empty message accepts the text.
struct FlexGridRefusal {
    FlexGridRefusal() = default;
    FlexGridRefusal(QString why, int boxStyle = Msg::Information, QString boxTitle = {})
        : message(std::move(why)), style(boxStyle), title(std::move(boxTitle))
    {
    }
    bool refused() const { return !message.isEmpty(); }

    QString message;
    int style = Msg::Information;
    QString title;
};

// What a column's cells accept, said once for the column.
using FlexGridRule = std::function<FlexGridRefusal(const QString& text)>;

// A cell holding what its column refuses (rows from 1).
struct FlexGridRefusedCell {
    int row = 0;
    int col = 0;
    QString text;
    FlexGridRefusal refusal;
};

// Edits a read-only FlexGrid cell by cell with the window's own hidden
// editors: the editor of the current column is laid over the current cell,
// and what it holds goes into that cell. The window keeps the walk (which
// cell comes next, what a key means); this class only places, writes back
// and reports.
//
//   editors = new FlexGridEditors(FCFlexGrid, this);
//   editors->addTextBox(txtFlx, FlexGridEditors::Options().upperCased());
//   editors->addComboBox(cmbFlx, FlexGridEditors::Options().offsets(0, -20).ownHeight());
//   editors->addDateMask(mskBirthDate);
//   editors->setColumnEditor(3, cmbFlx);
//   editors->setColumnEditor(9, mskBirthDate);
//   connect(editors, &FlexGridEditors::keyPressed, ...);   // Enter, arrows, Escape
//   editors->place();                                       // on the grid's click
//
// A key typed on the grid itself opens the current cell as a click does (the
// window's click handler runs) and goes into the editor that opens.
//
// What a column accepts is said here, once for the column, not in the
// window's key handlers:
//
//   editors->setColumnRule(2, "Age", ageRule);
//   editors->setRowName("member", 1);          // "member 2 (ANA)" in messages
//   if (!FlexGridEditors::everyCellAcceptedIn(window())) return;   // before a save writes
//
// A text its column refuses stays where it was typed: Enter, Tab, Shift+Tab,
// an arrow or a click that would leave the cell shows the column's message and
// leaves the cell's editor open over it, holding the text, selected, so the
// next keys replace it. Escape closes the editor and leaves what was typed in
// its cell; only a text the column refuses gives way to the value the cell had
// when its editor opened. A hidden editor takes no keys (they go to the grid,
// at its current cell) and writes into no cell.
//
// Tab and Shift+Tab leave the grid, from an editor as from the grid itself,
// for the control after it or before it; the editors are no stops of Tab. The
// arrows and Enter are the window's to walk the grid by.
class FlexGridEditors : public QObject {
    Q_OBJECT
public:
    using Options = FlexGridEditorOptions;

    explicit FlexGridEditors(FlexGrid* grid, QObject* parent = nullptr);

    // The first editor added serves every column not given another one.
    void addTextBox(QLineEdit* box, Options options = {});
    void addTextBox(QPlainTextEdit* box, Options options = {}); // multi-line
    // A list-only combo (not editable) takes a chosen item only; a typed one
    // also takes what is typed.
    void addComboBox(QComboBox* box, Options options = {});
    // A "##/##/####" mask with a blank prompt: empty, it reads blankDate().
    void addDateMask(QLineEdit* box, Options options = {});
    static QString blankDate();

    // The editor of a column; nullptr leaves the column without one.
    void setColumnEditor(int col, QWidget* editor);
    QWidget* editorFor(int col) const;

    // Lays the current column's editor (or the one given) over the current
    // cell, shows it and gives it the focus; the others are hidden. Returns
    // the editor placed, nullptr when there is none or no current cell.
    // The editor then writes into that cell only: once the current cell
    // moves away (a key or a click on the grid, code), it closes, and
    // while the grid scrolls it follows its cell until the cell leaves the view
    // (an editor that commits on leaving writes its cell then, as it closes).
    QWidget* place();
    QWidget* place(QWidget* editor);
    // Moves the current cell to (row, col) (rows from 1) and places its
    // column's editor over it, as setting the grid's current cell and place()
    // do. An editor open over the cell left that also serves the new one stays
    // open across the move (shown, with the focus) and takes the new cell's
    // text; everything else is as a close and a new place() would leave it.
    QWidget* moveTo(int row, int col);
    void hideEditors();
    QWidget* visibleEditor() const;

    // The rectangle of a cell (row 1 = first data row) in the coordinates of
    // `relativeTo`. A hidden column gives a zero-wide rectangle at its place.
    QRect cellRect(int row, int col, const QWidget* relativeTo) const;

    // Appends an empty data row, scrolls it to the top of the view and
    // returns its row number.
    int appendRow();

    // The whole text of an editor as the user sees it.
    static QString text(const QWidget* editor);
    static void setText(QWidget* editor, const QString& text);

    FlexGrid* grid() const { return grid_; }

    // ---- what the cells accept ----
    void setColumnRule(int col, const QString& caption, FlexGridRule rule);
    // How a save's message names a row: the noun and the row's number, and the
    // text of the naming column when it has one ("member 2 (ANA)").
    void setRowName(const QString& noun, int nameCol = -1);
    // Why the column refuses the text (nothing refused in a column without a rule).
    FlexGridRefusal refusal(int col, const QString& text) const;
    // For an editor that writes only through its host's check: shows the
    // column's message and answers false when the column refuses the text.
    bool accepts(int col, const QString& text) const;
    // The cells that hold what their column refuses, in reading order.
    QList<FlexGridRefusedCell> refusedCells() const;
    // For a save, before it writes: true when every cell holds what its column
    // accepts; otherwise the first refused cell is named (row and cell) in a
    // message saying nothing was saved, its grid brought into view and the
    // cell opened as a click opens it, its text selected. A step other than a
    // save says what it did not do ("Nothing was computed").
    bool everyCellAccepted(const QString& nothingDone = QStringLiteral("Nothing was saved"));
    // The same over every grid of the window that has editors, in the order made.
    static bool everyCellAcceptedIn(QWidget* window);
    // "member 2 (ANA)", "recommendation 1", "row 3".
    QString rowName(int row) const;

    // A text that is empty or an amount within the limit; otherwise "Please
    // Enter Numeric Values", or what the limit takes.
    static FlexGridRule amountRule(const AmountLimit& limit);

signals:
    // Enter, Return, the four arrows and Escape pressed in an editor. A
    // handler that acts on the key sets `handled`; otherwise the editor gets it.
    void keyPressed(QWidget* editor, int key, bool& handled);
    // The focus left a visible editor (for something other than its own popup).
    void focusLost(QWidget* editor);
    // The grid's current cell changed (rows counted from 1).
    void cellEntered(int row, int col);
    void cellLeft(int row, int col);
    // An editor's text went into a cell.
    void cellWritten(int row, int col, const QString& text);
    // The grid is scrolling the cell of the open editor out of view; the edit
    // closes after this, unless a handler brings the cell back into view.
    void leavingView(QWidget* editor, int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Editor {
        QWidget* widget = nullptr;
        Options options;
    };
    void add(QWidget* widget, const Options& options);
    const Editor* find(const QObject* watched) const;
    void writeBack(QWidget* editor);
    bool typeUpper(QWidget* editor, const class QKeyEvent* key);
    // What the layer does with a key in an editor before the window hears of
    // it: true when it took the key.
    bool editorKey(const Editor& e, class QKeyEvent* key);
    // A character or Enter typed on the grid itself (after an arrow
    // moved the current cell) opens the cell's editor and goes into it, rather
    // than to the grid's search by first letter.
    bool typeIntoCell(const QKeyEvent* key);

    void commitLeft(int row, int col);
    // The open edit's cell is refused: says why and leaves the editor open over
    // it, holding the text, selected. False when the cell is accepted (or no
    // edit that writes into its cell is open).
    bool refuseOpen();
    bool openRefused() const;
    void reopen();
    // Escape closes the edit; a refused text gives way to the value the cell
    // had when the editor opened.
    void escapeOpen();
    // Tab or Shift+Tab in an editor: the focus goes on from the grid.
    void leaveGrid(bool forward);
    QWidget* focusInWindow() const;
    // Lays an editor over a cell, with its offsets.
    void lay(const Editor& e, int row, int col);
    bool holdsFocus() const;
    // Closes the edit once the current cell has left it.
    void closeOpen();
    // The edit leaves its cell for the one moveTo() goes to, staying open.
    void carryOpen();
    // The open editor follows its cell as the grid scrolls, and closes once
    // the cell is out of view.
    void followScroll();
    bool openCellInView() const;

    FlexGrid* grid_;
    QList<Editor> editors_;
    // The cell the editor was last opened over, while it is open (rows from 1).
    struct OpenCell {
        QWidget* editor = nullptr;
        int row = 0;
        int col = 0;
        bool closing = false; // hidden by the click that is moving the current cell
        QString before;       // the cell's text when the editor opened over it
    } open_;
    struct Rule {
        QString caption;
        FlexGridRule rule;
    };
    QHash<int, Rule> rules_;
    QString rowNoun_ = QStringLiteral("row");
    int rowNameCol_ = -1;
    bool restoring_ = false;   // moving the current cell back to a refused cell
    bool swallowClick_ = false; // the press of a refused click was eaten; so is its release
    QHash<int, QWidget*> columnEditors_;
    bool loading_ = false; // placing is loading the cell's text into the editor
    // The cell moveTo() is going to (rows from 1); row 0 when none.
    struct {
        int row = 0;
        int col = -1;
    } moving_;
};
