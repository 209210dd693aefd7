#pragma once

#include "platform/ui/Form.h"

#include <QDateTime>
#include <QHash>
#include <QPoint>
#include <QVariantMap>

#include <functional>
#include <optional>

class QAction;
class QMenu;

// The agent control's character: an animated assistant that moves about the
// screen, plays animations and speaks. The main window keeps one in Merlin;
// nothing loads one, so its announcements never run.
class AgentCharacter {
public:
    virtual ~AgentCharacter() = default;
    virtual void MoveTo(int x, int y) = 0;
    virtual void Show() = 0;
    virtual void Play(const QString& animation) = 0;
    virtual void Speak(const QString& text) = 0;
    virtual void setSoundEffectsOn(bool on) = 0;
};

// The frame window: the logged-on user and the clock in the status bar, the
// four command menus (in the menu bar and as pop-ups of the toolbar's menu
// buttons), the toolbar's direct buttons. The patient list is its only child;
// every command reads the current patient from the list when it runs.
//
// Each menu item is a QAction named as the item ("mnuARR"); a sub-menu's
// QMenu and its QAction carry the sub-menu's name. The frame knows no
// subsystem: what an item opens is attached to it by name from above the
// shell (AttachCommands, in src/app/Commands.cpp). The frame keeps the checks
// that need only the patient list and runs the attached command after them;
// an item with nothing attached says the function is not available yet.
class mdiQEL : public Form {
    Q_OBJECT
public:
    using Command = std::function<void()>;

    // The agent character; nothing assigns it.
    AgentCharacter* Merlin = nullptr;

    // Attaches what a menu item does ("mnuARR"). Besides the menu items, the
    // toolbar's "btnDischargeNotice" and the agent's "Agent1" character click
    // take commands the same way.
    void attach(const QString& item, Command run);
    // Tells the user a command reached a window or report this build does
    // not have (and emits commandNotAvailable with the members it would set).
    void notAvailable(const QString& target, const QVariantMap& members = {});

    // The menu item of that name; loads the window.
    QAction* menuItem(const QString& name);
    // The menu or sub-menu of that name ("mnuFile", "mnuPatientCharges").
    QMenu* menu(const QString& name);
    // Pops a menu up at a point of the screen.
    void popUpMenu(const QString& name, const QPoint& globalPos);

    // Where the status-bar clock reads the time; the workstation's clock
    // unless replaced (a test shows a time of its choosing).
    void setClock(std::function<QDateTime()> now);
    // The clock's text for a moment: "(05 March 2024)  14:07 ".
    static QString clockText(const QDateTime& moment);

signals:
    // A command reached a window or report that this build does not have
    // yet: the window's (or the menu item's) name and the members the
    // command would have set on it. The user is told it is not available.
    void commandNotAvailable(const QString& target, const QVariantMap& members);

protected:
    QWidget* createWindow() override;
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    void buildToolbar(QWidget* toolbar);
    void buildMenus(class QMainWindow* frame);
    // F10: the menu bar active on its first menu, its keyboard navigation on.
    void activateMenuBar();
    // Runs an item's checks, then its attached command.
    void runCommand(const QString& item);

    void btnDataEntry_Click();
    void btnViewing_Click();
    void btnFileMaintenance_Click();
    void btnReports_Click();
    void btnDischargeNotice_Click();
    void btnListing_Click();
    void btnClose_Click();

    // The checks made before the attached command runs; false stops it.
    bool mnuARR_Check();
    bool mnuIntakeSheet_Check();
    bool mnuComputeDiscount_Check();

    void tmrShowDateTime_Timer();
    void tmrDischargeNotice_Timer();
    // The agent control's click on a character; never raised, as no character is loaded.
    void Agent1_Click(const QString& CharacterID, int Button, int Shift, int x, int y);

    std::function<QDateTime()> clock_;
    QHash<QString, Command> commands_;
};

// Attaches every command of the main window; defined above the shell, beside
// the program's start (src/app/Commands.cpp), and run each time the frame is built.
void AttachCommands(mdiQEL& frame);

// The current patient's age as the server computes it from the birth date,
// for the assessment tool's age group. Without a patient the server knows it
// says "Select patient from the list first." and answers nothing.
std::optional<QString> CurrentPatientAge();
// The same for any hospital number.
std::optional<QString> PatientAge(const QString& hospNum);

// The assessment tool's age group for the age text the server computed:
// "A" child or adolescent (below 18, or an age that is not a number),
// "B" adult (18 to 59), "C" elderly (60 and over). The past-assessments list
// counts the elderly from 59.
QString AssessmentAgeGroup(const QString& ageText, int elderlyFrom = 60);
