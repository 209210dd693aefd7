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
    QPoint pressedAt_;
};
