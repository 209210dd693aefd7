#pragma once

class QWidget;

// What the elderly pages' columns hold (tbQELElder_AT_Data.Text1..16).
namespace ElderlyTextColumns {

// A packed page is one column: its answers together, a bar before each.
constexpr int PageLength = 8000;

// Limits the boxes that reach a column of their own: the statement of page P.
void limitBoxes(QWidget* tab);

// True when page n's answers, packed, fit its column; else says which page
// does not fit and by how much, and is false: nothing of it may be written.
bool pageFits(QWidget* root, int n);
// The same for every page, stopping at the first that does not fit.
bool allPagesFit(QWidget* root);

} // namespace ElderlyTextColumns
