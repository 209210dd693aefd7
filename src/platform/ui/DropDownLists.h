#pragma once

// Every drop-down list of the program opens with the entry its box shows
// highlighted (matched ignoring case), so that Enter there keeps the box as it
// is; a box whose text is no entry opens with none highlighted, and Enter
// closes it on that text. Said once for
// the whole program, at the moment a list opens, whatever made the box's text
// (a choice, a loader, typing).
namespace DropDownLists {

// Installs the watch on the application; a second call does nothing.
void highlightShownEntry();

} // namespace DropDownLists
