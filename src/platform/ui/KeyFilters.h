#pragma once

class QKeyEvent;
class QLineEdit;

// Puts a typed character into the box in upper case (and a single quote as a
// back quote, when asked); true when it took the key. Pasted text is not typed:
// it goes in as it is, and reaches the server as a value like any other.
bool typeUpperCase(QLineEdit* box, const QKeyEvent* event, bool quoteAsBackQuote);
