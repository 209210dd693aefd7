#pragma once

#include <QtGlobal>

#include <functional>

class QAbstractItemView;
class QFontMetrics;
class QHeaderView;
class QWidget;

// How wide a column of a list or grid is. The windows give their column
// widths in twips for an 8-point screen font; on this workstation the font in
// use may be larger or wider, so:
//   - a width in twips is scaled by the font in use against that screen font;
//   - a column is never narrower than its header (caption and image);
//   - after rows arrive a column widens to its widest value, up to a cap, so
//     codes, numbers, dates and classes show whole while long free text
//     (an address, remarks) may end in an ellipsis.
// Columns only ever widen here; the user may still narrow one by hand.
namespace ColumnWidths {

// The screen font the widths were laid out for averages this many pixels a
// letter at 96 dots per inch.
constexpr double kLayoutLetterWidth = 6.0;
// A column widens to its values up to this many average letters.
constexpr int kMaxFittedLetters = 40;

// Average width of a letter of the font.
double letterWidth(const QFontMetrics& metrics);
// Pixels for a width in twips in the widget's font.
int fromTwips(const QWidget* widget, double twips);

// Widens a visible column so that its header shows whole.
void fitHeader(QHeaderView* header, int column);
// What fitRows needs to know of one column: the pixel a grid line takes from
// each cell, the length of a row's text when the caller has it at hand (else
// the model is asked), and the longest text measured so far, which the caller
// keeps per column so that rows no longer than it are not measured again.
struct RowTexts {
    int gridLine = 0;
    std::function<qsizetype(int row)> length;
    qsizetype* longestMeasured = nullptr;
    // The length of the longest of the rows' texts, when the caller knows it
    // (below 0: not known, the rows are read for it).
    qsizetype longest = -1;
};

// Widens a visible column of the view to the widest of the given rows' values
// (up to the cap).
void fitRows(QAbstractItemView* view, QHeaderView* header, int column, int firstRow, int lastRow,
             const RowTexts& texts = {});

// A cell narrower than its text shows the whole text as its tooltip when the
// mouse rests on it (unless the cell has a tooltip of its own).
void tipCutCells(QAbstractItemView* view);

} // namespace ColumnWidths
