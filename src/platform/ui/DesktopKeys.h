#pragma once

#include <QObject>
#include <QPoint>

// The keyboard and mouse habits of the desktop the unit works on, given to
// every control of the program as it is first shown, whichever window made it:
//
// - Tab and Shift+Tab leave a grid or a multi-line box for the next and the
//   previous control; inside a grid the arrows move the current cell (and
//   Enter, where the window walks its grid by it).
// - A click on a part of a date (month, day, year, hour...) selects that part,
//   so typed digits replace it as they do after Tab.
// - A tab bar's arrows, its mouse wheel and Ctrl+Tab in its tab widget walk
//   only the tabs shown (and enabled); a hidden tab is never reached.
// - A scroll area is no Tab stop: the controls it holds take the focus, and
//   it scrolls to the one that has it.
//
//   DesktopKeys::install();   // once; Form does it as its first window loads
class DesktopKeys : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesktopKeys() = default;
    void polish(QObject* watched);
    static bool walkTabs(QObject* watched, QEvent* event);
    QPoint pressedAt_;
};
