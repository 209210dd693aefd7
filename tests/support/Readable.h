#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QWidget;

// Whether a user can read a window whole. Every shown single-line box,
// drop-down, caption, button, group title and tab title must show its whole
// text; every column of a grid must lie in view without scrolling sideways; a
// grid shows at least three rows; a list shows its rows whole; a cell narrower than its text carries the
// whole text as its tooltip; the window keeps within a 1600 x 1000 desktop.
// Each page of each tab widget is brought to the front in turn and put back.
//
//   EXPECT_EQ(unreadable(w.window()), QStringList{});
// Values of the lengths real ones run to.
namespace RealValues {
inline const QString address = QStringLiteral("1234 MABINI STREET CORNER RIZAL AVENUE, BRGY 5");      // 46
inline const QString person = QStringLiteral("DELA CRUZ-MACARAEG, MA. CONCEPCION REYES");             // 40
inline const QString doctor = QStringLiteral("DR. MARIA CONCEPCION DELA CRUZ-MACARAEG");              // 39
inline const QString sponsor = QStringLiteral("PHILIPPINE CHARITY SWEEPSTAKES OFFICE - REGION");      // 46
inline const QString item = QStringLiteral("CEFTRIAXONE 1 GRAM VIAL FOR INJECTION (IV)");             // 42
inline const QString town = QStringLiteral("SAN JOSE DEL MONTE CITY, BULACAN PROVINCE");              // 41
inline const QString dateTime = QStringLiteral("06/15/2024 10:30:45 AM");
} // namespace RealValues

// Puts the values in the named boxes of the window as if loaded: a line box's
// text, an editable drop-down's text, a label's caption.
void fillValues(QWidget* window, std::initializer_list<std::pair<const char*, QString>> values);

struct ReadableOptions {
    // Grids that may scroll sideways (a list that fills its window).
    QStringList sideways;
    // Grids that may show fewer than three rows (a one-line total).
    QStringList fewRows;
};

// One line per fault, naming the control and what is cut.
QStringList unreadable(QWidget* window, const ReadableOptions& options = {});

// Saves the window as a picture under $QUELCARE_GRAB_DIR (nothing when unset),
// each tab page of its first tab widget as a picture of its own.
void grabWindow(QWidget* window, const QString& name);
