#pragma once

#include <functional>
#include <initializer_list>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Keeps a box within what its column holds. A key typed past the limit does
// not go in; a paste or drop that does not fit is refused whole with a
// message, never cut short.
//
//   limitText(txtRemarks, 4000);  // Remarks varchar(4000)
void limitText(QLineEdit* box, int maxChars);
// A limit that changes with what the box stands for (a grid editor's column).
void limitText(QLineEdit* box, std::function<int()> maxChars);
void limitText(QPlainTextEdit* box, int maxChars);
// Limits only what the user adds: a key past the limit does not go in, a
// paste that does not fit is refused with a message, while a longer text the
// program puts in shows whole and may be shortened.
void limitTyping(QLineEdit* box, int maxChars);

// A box of a window by its name, and what its column holds.
struct TextColumn {
    const char* box;
    int length;
};

// Limits each named box among the window's children: a line box, a memo or an
// editable combo. Call it once the controls are laid out in the window. A name
// that finds no such box throws FormError: the table is wrong, not the user.
//
//   limitTexts(window, {{"txtLastname", 50}, {"txtRemarks", 4000}});
void limitTexts(QWidget* window, std::initializer_list<TextColumn> columns);
