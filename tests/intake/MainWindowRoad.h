#pragma once

// A user's day through the main window: the patient picked in the list, a
// window opened by its command and acted on, a printout's lines read, and
// what was stored read back on a connection of its own.

#include "IntakeTestSupport.h"

#include "platform/report/PageTexts.h"
#include "platform/report/Report.h"
#include "reporting/ReportEngine.h"
#include "shell/mdiQEL.h"

#include <QAction>
#include <QRegularExpression>

#include <functional>

namespace intaketest {

class MainWindowRoad : public IntakeSheetTest {
protected:
    MainWindowRoad() : IntakeSheetTest(OnDisk{}) {}

    void SetUp() override { forms().get<mdiQEL>()->show(); }
    void TearDown() override { gReport.reset(); }

    static void command(const char* name) { forms().get<mdiQEL>()->menuItem(QLatin1String(name))->trigger(); }

    // The window a command opens for the admission picked in the in-patient
    // list, acted on, then closed with its close button (none: as a user
    // closes the window) unless the action did.
    void onWindow(const Visit& v, const char* name, const char* closeButton, const std::function<void(WindowDriver&)>& act)
    {
        pick(v, 0);
        ModalDriver driver;
        driver.onNextModal([&](ModalWindow& w) {
            act(w);
            if (w.window()->isVisible() && closeButton)
                w.click(QLatin1String(closeButton));
            else if (w.window()->isVisible())
                w.close();
        });
        command(name);
    }
    void onSheet(const Visit& v, const std::function<void(WindowDriver&)>& act)
    {
        onWindow(v, "mnuIntakeSheet", "cmdCancel", act);
    }
    void onRecord(const Visit& v, const std::function<void(WindowDriver&)>& act)
    {
        onWindow(v, "mnuARR", "cmdClose", act);
    }

    // The printed lines of the report a command shows for the picked admission.
    QStringList printed(const Visit& v, const char* name)
    {
        pick(v, 0);
        QStringList lines;
        ModalDriver driver;
        driver.onNextModal([&](ModalWindow& viewer) {
            if (gReport)
                lines = printedLines(*gReport);
            viewer.close();
        });
        command(name);
        return lines;
    }
    // A printed line holds the text as a whole ("WIDOW" is not "WIDOWED").
    static bool printedLine(const QStringList& lines, const QString& text)
    {
        const QRegularExpression whole(QRegularExpression::escape(text) + QStringLiteral("(\\s|$)"));
        for (const QString& line : lines) {
            if (whole.match(line).hasMatch())
                return true;
        }
        return false;
    }

    // The first row of a query, read on a fresh connection.
    QVariantList stored(const QString& statement, const QVariantList& values)
    {
        Recordset rs = workstation()->open(sql(statement, values));
        return rs.eof() ? QVariantList() : rs.rows().first();
    }
};

} // namespace intaketest
