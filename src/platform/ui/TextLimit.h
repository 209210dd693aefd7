#pragma once

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Keeps a box within what its column holds. A key typed past the limit does
// not go in; a paste or drop that does not fit is refused whole with a
// message, never cut short.
//
//   limitText(txtRemarks, 4000);  // Remarks varchar(4000)
void limitText(QLineEdit* box, int maxChars);
// A limit that changes with what the box stands for (a grid editor's column).
void limitText(QLineEdit* box, std::function<int()> maxChars);
void limitText(QPlainTextEdit* box, int maxChars);
