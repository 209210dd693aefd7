#pragma once

#include <initializer_list>

class QComboBox;
class QWidget;

// How wide a box is. A box stands for a value of some real length (a street
// address, a doctor's name, a date with its time); it opens wide enough to
// show that many capital letters whole, whatever the font in use, and its
// layout may still make it wider.
namespace BoxWidths {

// A box of a window by its name, and the letters its values run to.
struct Letters {
    const char* box;
    int letters;
};

// Pixels a box needs to show that many capital letters whole: a line box, a
// drop-down (with its arrow) or a date or number box.
int forLetters(const QWidget* box, int letters);

// Gives each named box of the window at least the width of its letters. A
// name that finds no box throws FormError: the table is wrong, not the user.
//
//   BoxWidths::fit(window, {{"txtHouseStreet", 46}, {"txtReferredBy", 40}});
void fit(QWidget* window, std::initializer_list<Letters> boxes);

// Gives a drop-down at least the width that shows its longest entry whole,
// once its list is filled.
void fitEntries(QComboBox* box);

} // namespace BoxWidths
