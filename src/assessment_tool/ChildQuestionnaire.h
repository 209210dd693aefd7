#pragma once

#include <QString>
#include <QStringList>

#include <span>

// The child and adolescent questionnaire of the assessment tool, pages I to V,
// as data. One builder lays every page out from it and the page reports are
// written from it, so a caption or an index lives in one place. The index of an
// answer control is its place in the stored page row: it is part of the
// stored format.
namespace ChildQuestionnaire {

enum class Kind {
    Section,      // a new section under a rule; text: its heading (may be empty)
    Line,         // the next controls start a new line
    Label,        // a question or caption on a new line
    InlineLabel,  // a caption on the current line
    Hint,         // the explanation after a rating box
    Combo,        // an editable drop-down; list: entries joined by '\n'; tip: its tool tip
    HiddenCombo,  // stored like the others, never shown
    Check,        // text: its caption
    Text,         // a single-line text box
    Memo,         // a multi-line text box
    Date,         // a date picker that may stand without a date (page I only)
    Grid,         // index: grid number; list: column captions joined by '\n'
    GapLabel,     // text: a caption with two gaps; index and second: the text boxes in them
};

struct Item {
    Kind kind;
    int index = -1;
    int second = -1;
    const char* text = "";
    const char* list = "";
    const char* tip = "";
};

struct Page {
    const char* tab;           // the tab's caption
    const char* frame;         // the content frame's name
    const char* scrollBar;     // the page's scroll bar
    const char* suffix;        // of the page's array names: cmbATChild<suffix>, ...
    int tabNumber;             // the page's number in the stored rows
    int combos, checks, texts; // sizes of the page's arrays
    int frameHeight;           // design height of the content frame, twips
    int scrollMax;             // scroll bar maximum, twips
    std::span<const Item> items;
};

inline constexpr int kPages = 5;
inline constexpr int kGrids = 5;
inline constexpr int kGridColumns = 12;
inline constexpr int kDates = 3;

const Page& page(int index);

// The names of a page's control arrays.
QString comboName(const Page& p);
QString checkName(const Page& p);
QString textName(const Page& p);

// Rows a grid always has, and the row tag each row is stored with.
int gridRows(int grid);
QString gridRowTag(int grid, int row);
// Column widths in twips (0 hides), the design height of the grid's frame and
// the height it returns to when the editor closes.
QList<int> gridWidths(int grid);
int gridDesignHeight(int grid);
int gridRestingHeight(int grid);

QStringList splitList(const char* list);

} // namespace ChildQuestionnaire
