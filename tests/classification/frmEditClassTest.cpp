/*
 * Tests the window that switches an admission between pay and service, sets the patient's scheme
 * classification, and lists and deletes class history entries. Contract tests script a
 * FakeConnection with handlers. Each handler matches a query by a text fragment and answers from a
 * fixture table keyed by the first bound value, so a test changes the answers by editing that
 * table. Road tests run on the embedded demo server and read the patient, master and history
 * tables afterwards. A test picks the patient through choosePatient, whose values the editor reads
 * when it opens. Password windows are answered by ModalDriver callbacks, and input boxes by
 * ScriptedMessages replies, both queued before the action that opens them.
 */
#include "classification/frmEditClass.h"
#include "classification/frmEditQELNumber.h"

#include "support/LoggedOnSession.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/frmDeletePassword.h"
#include "shell/ShellTestSupport.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"
#include "support/DropDowns.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

namespace {

// Text typed into the password window: the user code that saves carry, followed by the session's
// password.
const QString kPassword = QStringLiteral("E0101") + LoggedOnSession::password();
// Column order of the rows the history procedure returns. The grid shows them from its column 1
// onwards.
const QStringList kHistoryColumns{"Transdate", "Class", "UserID", "UserName"};

// The list's current patient as its Lets set it (the case number is the list's own).
void choosePatient(const QString& hospNum, const QString& idNum, const QString& name = QString())
{
    // Sets the patient list's current hospital number, admission number and name. The name
    // defaults to empty.
    frmListPatient* list = forms().get<frmListPatient>();
    list->setHospNum(hospNum);
    list->setIDNUM(idNum);
    list->setPatientName(name);
}

frmEditClass* editor()
{
    return forms().get<frmEditClass>();
}

// Contract tests: the window over a scripted hospital.
class EditClassContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds a handler over one of the letter tables. It answers with the letter stored for
        // the first bound value, or with no rows when that number is absent. It reads the fixture
        // member when called, so later edits to the table are seen.
        auto letterFrom = [this](const QHash<QString, QString>& table) {
            return [&table](const Sql& s) {
                const QString id = s.values.value(0).toString();
                return table.contains(id) ? rows({"PatientClass"}, {{table.value(id)}}) : rows({"PatientClass"});
            };
        };
        // In-patient numbers are looked up in tbPatient2 and out-patient numbers in tbOutPatient.
        // The opening test shows which table each number is sent to.
        fake.answer(QStringLiteral("FROM PATIENT_DATA..tbPatient2"), letterFrom(inPatients));
        fake.answer(QStringLiteral("FROM PATIENT_DATA..tbOutPatient"), letterFrom(outPatients));
        fake.answer(QStringLiteral("[PatientClass] FROM PATIENT_DATA..tbMaster"), [this](const Sql& s) {
            const QString hosp = s.values.value(0).toString();
            return masterCode.contains(hosp) ? rows({"PatientClass"}, {{masterCode.value(hosp)}}) : rows({"PatientClass"});
        });
        // Every patient with a master row has the same expiry date, which the pay refusal prints
        // as 12/31/2024.
        fake.answer(QStringLiteral("QelDiscountExpiry From PATIENT_DATA..tbMaster"), [this](const Sql& s) {
            const QString hosp = s.values.value(0).toString();
            if (!masterCode.contains(hosp))
                return rows({"QELClassification", "QELDiscountExpiry"});
            return rows({"QELClassification", "QELDiscountExpiry"},
                        {{masterCode.value(hosp), QDateTime(QDate(2024, 12, 31), QTime(0, 0))}});
        });
        // One handler answers three scheme queries by their text. A "where Code" lookup compares
        // trimmed and ignoring case, as the server does. A "where Classification" lookup is exact.
        // Any other query lists every name in scheme order.
        fake.answer(QStringLiteral("FROM QEL..tbQELClassificationScheme"), [this](const Sql& s) {
            const QString key = s.values.value(0).toString();
            if (s.text.contains(QLatin1String("where Code"))) {
                for (const auto& c : scheme)  // as the server compares codes
                    if (c.first.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                        return rows({"Classification"}, {{c.second}});
                return rows({"Classification"});
            }
            if (s.text.contains(QLatin1String("where Classification"))) {
                for (const auto& c : scheme)
                    if (c.second == key)  // exact: the server gets the combo's text as it stands
                        return rows({"Code"}, {{c.first}});
                return rows({"Code"});
            }
            QList<QVariantList> names;
            for (const auto& c : scheme)
                names.append({c.second});
            return rows({"Classification"}, names);
        });
        // paramCount is the parameter count of the update procedure. Tests set it to decide
        // whether a save sends the code as a fourth value.
        fake.answer(QStringLiteral("information_schema.parameters"),
                    [this](const Sql&) { return rows({"ParamCount"}, {{paramCount}}); });
        fake.answer(QStringLiteral("QEL..sp_QEL_GetPatClassHistory"),
                    [this](const Sql&) { return rows(kHistoryColumns, history); });
    }

    // Opens the window modelessly for the patient.
    WindowDriver open(const QString& hospNum, const QString& idNum)
    {
        choosePatient(hospNum, idNum, QStringLiteral("SANTOS, ANA REYES"));
        editor()->show();
        return WindowDriver(editor()->window());
    }
    QList<QVariantList> saves() const
    {
        QList<QVariantList> out;
        for (const FakeCall& c : fake.callsTo(QStringLiteral("QEL..sp_QEL_UpdatePatientClass")))
            out.append(c.values());
        return out;
    }
    QList<QVariantList> deletions() const
    {
        QList<QVariantList> out;
        for (const FakeCall& c : fake.callsTo(QStringLiteral("sp_QEL_SavePatClassHistory_Deletion"))) {
            EXPECT_EQ(c.text(), "sp_QEL_SavePatClassHistory_Deletion");  // no database: the default, QEL
            out.append(c.values());
        }
        return out;
    }

    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;

    // The letters include a lower-case "s", an unknown "X" and an empty one, each of which must
    // choose neither option.
    QHash<QString, QString> inPatients{{"240001", "P"}, {"240002", "S"}, {"240003", "s"}, {"240004", "X"},
                                       {"240005", ""}};
    QHash<QString, QString> outPatients{{"0000012B", "S"}, {"0000013B", "P"}};
    // "00100001" has an empty classification, "00100002" and "00100003" hold C1, and "00100004"
    // holds ZZ, a code the scheme does not name.
    QHash<QString, QString> masterCode{{"00100001", ""}, {"00100002", "C1"}, {"00100003", "C1"}, {"00100004", "ZZ"}};
    // " c1 " is padded and lower-case so that tests can check the code is trimmed and upper-cased
    // when looked up and when saved.
    QList<QPair<QString, QString>> scheme{{"A", "PAYING"}, {" c1 ", "SUBSIDIZED 1"}, {"D", "INDIGENT"}};
    int paramCount = 4;
    // Oldest first. The last row is the one any deletion takes.
    QList<QVariantList> history{{"06/10/2024 08:35:00", "P", "E0102", "ROSARIO DIMAANO"},
                                {"06/10/2024 10:12:00", "S", "E0101", "MARIA LOURDES SANTOS"},
                                {"06/11/2024 09:00:00", "P", "E0103", "JOCELYN VILLANUEVA"}};
};

} // namespace

TEST_F(EditClassContract, OpeningChoosesTheOptionOfTheAdmissionsLetter)
{
    const struct {
        const char* idNum;
        const char* table;
        const char* option;  // "" neither
        // How many queries the opening sends to that table. A found "P" gives one read; "S",
        // neither, or no row gives two.
        int reads;
    } cases[] = {
        {"240001", "tbPatient2", "optClass(0)", 1},
        {" 240002 ", "tbPatient2", "optClass(1)", 2},
        {"0000012B", "tbOutPatient", "optClass(1)", 2},
        {"0000013B", "tbOutPatient", "optClass(0)", 1},
        {"", "tbOutPatient", "", 2},           // an empty number is no in-patient number
        {"240003", "tbPatient2", "", 2},       // a lower-case letter is neither
        {"240004", "tbPatient2", "", 2},
        {"240005", "tbPatient2", "", 2},       // an empty class chooses neither
        {"240099", "tbPatient2", "", 2},       // no such admission
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idNum);
        fake.clearCalls();
        WindowDriver w = open(QStringLiteral("00100001"), QString::fromLatin1(c.idNum));
        const auto reads = fake.callsTo(QStringLiteral("PATIENT_DATA..") + QLatin1String(c.table));
        ASSERT_EQ(reads.size(), c.reads);
        // The admission number is trimmed before it is bound, so " 240002 " is looked up as
        // "240002".
        EXPECT_EQ(reads[0].values(), QVariantList{QString::fromLatin1(c.idNum).trimmed()});
        EXPECT_EQ(w.isChecked("optClass(0)"), QLatin1String(c.option) == QLatin1String("optClass(0)"));
        EXPECT_EQ(w.isChecked("optClass(1)"), QLatin1String(c.option) == QLatin1String("optClass(1)"));
        // The combo is for service only.
        EXPECT_EQ(w.isEnabled("cmbClassification"), QLatin1String(c.option) == QLatin1String("optClass(1)"));
        // Unloaded before the next case, so each opening starts from a fresh window.
        editor()->unload();
    }
}

TEST_F(EditClassContract, OpeningShowsThePatientTheSchemeAndTheCurrentClass)
{
    // The patient picked in the list.
    fake.answer(QStringLiteral("QEL..sp_QEL_LoadInPatient"), shelltest::patientRows(shelltest::threePatients()));
    // The patient is chosen by clicking the list row, not through choosePatient, so the name,
    // hospital and QEL numbers come from the list's own rows.
    forms().get<mdiQEL>()->show();
    WindowDriver(forms().get<frmListPatient>()->window()).clickItem("lvwSearchPatient", "0000123B");
    editor()->show();
    WindowDriver w(editor()->window());
    EXPECT_EQ(w.caption(), "QEL");
    EXPECT_EQ(w.text("txtName"), "DELA CRUZ, MARIA ");
    EXPECT_EQ(w.text("txtHospNo"), "00100003");
    EXPECT_EQ(w.text("txtIDNum"), "0000123B");
    EXPECT_EQ(w.text("txtQELno"), "2024-000017");
    for (const char* box : {"txtName", "txtHospNo", "txtIDNum", "txtQELno"})
        EXPECT_TRUE(w.find<QLineEdit>(box)->isReadOnly()) << box;
    EXPECT_EQ(w.items("cmbClassification"), (QStringList{"PAYING", "SUBSIDIZED 1", "INDIGENT"}));
    // The master code C1 is matched to the scheme's " c1 " and the combo shows that class's name.
    EXPECT_EQ(w.text("cmbClassification"), "SUBSIDIZED 1");
    EXPECT_EQ(fake.callsTo(QStringLiteral("[PatientClass] FROM PATIENT_DATA..tbMaster")).at(0).values(),
              QVariantList{"00100003"});
    // Only the left panel at first.
    EXPECT_FALSE(w.isVisible("grdClassHistory"));
    editor()->unload();

    // A code the scheme does not name leaves the combo empty.
    w = open(QStringLiteral("00100004"), QStringLiteral("240002"));
    EXPECT_EQ(w.text("cmbClassification"), "");
    editor()->unload();
}

TEST_F(EditClassContract, SaveSendsTheCodeOnlyToAProcedureThatTakesIt)
{
    const struct {
        int count;
        bool fourth;
    } cases[] = {{0, false}, {3, false}, {4, true}, {5, true}};
    // Fewer than four parameters: three values are sent. Four or more: the code goes along as a
    // fourth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        paramCount = c.count;
        fake.clearCalls();
        messages.clear();
        WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral(" 240002 "));
        w.select("cmbClassification", "SUBSIDIZED 1");
        w.click("cmdSave");
        QVariantList expected{"240002", "S", "E0101"};
        if (c.fourth)
            expected << "C1";  // the scheme's code trimmed and upper-cased
        EXPECT_EQ(saves(), QList<QVariantList>{expected});
        // The parameter count query is asked with the update procedure's name.
        EXPECT_EQ(fake.callsTo(QStringLiteral("information_schema.parameters")).at(0).values(),
                  QVariantList{"sp_QEL_UpdatePatientClass"});
        EXPECT_EQ(messages.last().prompt, "Record Updated");
        EXPECT_EQ(messages.last().icon(), Msg::Information);
        EXPECT_EQ(messages.last().title, applicationTitle());
        // A successful save unloads the window.
        EXPECT_FALSE(editor()->isLoaded());
    }
}

TEST_F(EditClassContract, TheComboIsLookedUpAsItStandsWhicheverOptionIsChosen)
{
    // A name that matches no class is refused, even after a class was picked
    // (its code must not go along with the unknown name).
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240002"));
    w.select("cmbClassification", "INDIGENT");
    // Blanks around the name make the exact lookup fail. The save is refused even though INDIGENT
    // was picked a moment earlier, and the window stays open.
    editor()->control<QComboBox>(QStringLiteral("cmbClassification"))->setEditText(QStringLiteral(" INDIGENT "));
    w.click("cmdSave");
    EXPECT_EQ(fake.callsTo(QStringLiteral("where Classification")).at(0).values(), QVariantList{" INDIGENT "});
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_EQ(messages.last().prompt, "\"INDIGENT\" is not a classification of the scheme. Choose one from the list.");
    EXPECT_TRUE(editor()->isLoaded());
    editor()->unload();
    messages.clear();

    // Pay with a scheme name in the combo: its code goes along.
    fake.clearCalls();
    w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
    // The option chosen on opening is pay ("P"), yet the combo's name is still looked up and its
    // code D is sent.
    editor()->control<QComboBox>(QStringLiteral("cmbClassification"))->setEditText(QStringLiteral("INDIGENT"));
    w.click("cmdSave");
    EXPECT_EQ(saves(), (QList<QVariantList>{{"240001", "P", "E0101", "D"}}));
    messages.clear();

    // Neither option: an empty letter.
    fake.clearCalls();
    w = open(QStringLiteral("00100001"), QStringLiteral("240004"));
    w.click("cmdSave");
    // With neither option chosen, the letter and the code are both sent empty.
    EXPECT_EQ(saves(), (QList<QVariantList>{{"240004", "", "E0101", ""}}));
    EXPECT_EQ(messages.last().prompt, "Record Updated");
}

TEST_F(EditClassContract, PayIsRefusedWhileThePatientHoldsAClassification)
{
    // The master row holds C1, so switching to pay is refused and the prompt gives that code and
    // its expiry date.
    WindowDriver w = open(QStringLiteral("00100002"), QStringLiteral("240002"));
    w.click("optClass(0)");
    EXPECT_FALSE(w.isEnabled("cmbClassification"));
    w.click("cmdSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "You cannot Change the classification to Service \n"
                                      " because the patient has an existing classification of C1\n"
                                      " which will expire on 12/31/2024");
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_EQ(fake.callsTo(QStringLiteral("QelDiscountExpiry From")).at(0).values(), QVariantList{"00100002"});
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_TRUE(editor()->isLoaded());
    // The refused choice stays on screen, so the user can switch back without reopening.
    EXPECT_TRUE(w.isChecked("optClass(0)"));
    editor()->unload();

    // An empty classification, or no master row, lets the patient become pay.
    for (const char* hosp : {"00100001", "00100099"}) {
        fake.clearCalls();
        messages.clear();
        w = open(QString::fromLatin1(hosp), QStringLiteral("240002"));
        w.click("optClass(0)");
        w.click("cmdSave");
        ASSERT_EQ(saves().size(), 1);
        EXPECT_EQ(saves()[0].value(1), "P");
        EXPECT_EQ(messages.last().prompt, "Record Updated");
    }
}

TEST_F(EditClassContract, NothingOfTheLastPatientIsSavedForTheNext)
{
    // A service patient saved with a class code...
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240002"));
    w.select("cmbClassification", "SUBSIDIZED 1");
    w.click("cmdSave");
    EXPECT_EQ(saves().last(), (QVariantList{"240002", "S", "E0101", "C1"}));
    messages.clear();

    // ...then one whose admission and class are not found: neither option, no code.
    fake.clearCalls();
    // Neither number is in any fixture table. The saved values show that the previous patient's
    // option and code were not carried over.
    w = open(QStringLiteral("00100099"), QStringLiteral("0000099B"));
    EXPECT_FALSE(w.isChecked("optClass(0)"));
    EXPECT_FALSE(w.isChecked("optClass(1)"));
    w.click("cmdSave");
    EXPECT_EQ(saves(), (QList<QVariantList>{{"0000099B", "", "E0101", ""}}));
    EXPECT_EQ(messages.last().prompt, "Record Updated");
}

TEST_F(EditClassContract, HistoryWidensTheWindowAndBackNarrowsIt)
{
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral(" 240002 "));
    const int narrow = editor()->window()->width();
    w.click("cmdPrev");
    EXPECT_TRUE(w.isVisible("grdClassHistory"));
    // The window widens for the history grid, to at least this width.
    EXPECT_GE(editor()->window()->width(), twips(9870));  // wider when the entries need it
    EXPECT_EQ(fake.callsTo(QStringLiteral("QEL..sp_QEL_GetPatClassHistory")).at(0).values(), QVariantList{"240002"});
    auto* grid = editor()->control<FlexGrid>(QStringLiteral("grdClassHistory"));
    // Four rows are the header plus the three scripted entries. Five columns are column 0 plus the
    // four history fields.
    ASSERT_EQ(grid->rows(), 4);
    ASSERT_EQ(grid->cols(), 5);
    EXPECT_EQ(grid->textMatrix(0, 1), "Transdate");
    EXPECT_EQ(grid->textMatrix(3, 1), "06/11/2024 09:00:00");
    EXPECT_EQ(grid->textMatrix(3, 2), "P");
    EXPECT_EQ(grid->textMatrix(3, 4), "JOCELYN VILLANUEVA");
    // At least the widths set, and the last entry, which a deletion takes, chosen.
    EXPECT_GE(grid->columnWidth(1), twips(1800));
    EXPECT_GE(grid->columnWidth(2), twips(500));
    // The last entry is chosen, as the one a deletion takes.
    EXPECT_EQ(grid->row(), 3);
    w.click("cmdBack");
    EXPECT_FALSE(w.isVisible("grdClassHistory"));
    EXPECT_EQ(editor()->window()->width(), narrow);
    // Back restores the width the window had before the history was shown.
    EXPECT_EQ(narrow, twips(4815));

    // An empty history: the format string's header row and no data.
    history.clear();
    w.click("cmdPrev");
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->textMatrix(0, 0), "Transdate ");
    EXPECT_EQ(grid->textMatrix(0, 1), " Class ");
    EXPECT_EQ(grid->textMatrix(0, 3), " UserName ");
    EXPECT_EQ(grid->textMatrix(0, 4), "");  // past the captions: headed blank, not numbered
    editor()->unload();
}

TEST_F(EditClassContract, DeletionTakesTheLastRowAfterThePasswordAndAReason)
{
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240002"));
    w.click("cmdPrev");
    auto* grid = editor()->control<FlexGrid>(QStringLiteral("grdClassHistory"));

    // A double-click on the first entry offers the menu...
    w.doubleClickItem("grdClassHistory", "06/10/2024 08:35:00");
    auto* menu = editor()->control<QMenu>(QStringLiteral("mnuFileDelete"));
    EXPECT_TRUE(menu->isVisible());
    int rowWhileAsked = -1;
    driver.onNextModal([&](ModalWindow& pw) {
        // Records which row is chosen while the password window is up.
        rowWhileAsked = grid->row();
        pw.type("txtPassword", kPassword);
        pw.key("txtPassword", Qt::Key_Return);
    });
    messages.replyInput(QStringLiteral("  wrong entry  "));
    // The menu is hidden before the action fires, so it is the action and not the open menu that
    // starts the deletion.
    menu->hide();
    editor()->control<QAction>(QStringLiteral("mnuDelete"))->trigger();

    // ...but the deletion is the last entry's, shown chosen while the user confirms.
    EXPECT_EQ(rowWhileAsked, 3);
    EXPECT_EQ(deletions(), (QList<QVariantList>{
                               {"240002", "P", "  wrong entry  ", "06/11/2024 09:00:00", "06/11/2024 09:00:00", "E0101"}}));
    const ShownBox input = messages.shown().at(0);
    EXPECT_EQ(input.kind, ShownBox::Kind::Input);
    EXPECT_EQ(input.prompt, "Enter Reason for deleting the Class History: ");
    EXPECT_EQ(input.title, "Update Record");
    EXPECT_EQ(input.defaultText, "");
    EXPECT_EQ(messages.last().prompt, "Record Successfully deleted.");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    // The history is read again.
    EXPECT_EQ(fake.callsTo(QStringLiteral("QEL..sp_QEL_GetPatClassHistory")).size(), 2);
    editor()->unload();
}

TEST_F(EditClassContract, DeletionIsRefusedWithoutRightsOrAReason)
{
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240002"));
    w.click("cmdPrev");
    auto remove = [&] { editor()->control<QAction>(QStringLiteral("mnuDelete"))->trigger(); };
    // Queues the answer to the next password window: escape for a refused user, or the password
    // and Enter.
    auto password = [&](bool valid) {
        driver.onNextModal([valid](ModalWindow& pw) {
            if (!valid) {
                pw.escape();
                return;
            }
            pw.type("txtPassword", kPassword);
            pw.key("txtPassword", Qt::Key_Return);
        });
    };
    const QString noReason = QStringLiteral("Deletion Unsuccessful. \nYou must have a reason for deleting the record. \n"
                                            "Hwag ka na po mahiya. tell us your reason.");

    // An escaped password window refuses the deletion with "Unauthorized User." and never asks for
    // a reason.
    password(false);
    remove();
    EXPECT_EQ(messages.last().prompt, "Unauthorized User.");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.count(), 1);  // no reason asked

    // The reason is measured after trimming. Five characters, even with blanks around them, are
    // refused, and so is a cancelled input.
    for (const char* reason : {"abcde", "  abcde   ", ""}) {
        SCOPED_TRACE(reason);
        messages.clear();
        password(true);
        if (*reason)
            messages.replyInput(QString::fromLatin1(reason));
        else
            messages.cancelInput();
        remove();
        EXPECT_EQ(messages.last().prompt, noReason);
        EXPECT_EQ(messages.last().icon(), Msg::Critical);
        EXPECT_EQ(messages.last().title, applicationTitle());
    }
    // a reason longer than its column is refused, never cut
    messages.clear();
    password(true);
    // 501 characters are refused with their count given. Nothing is sent.
    messages.replyInput(QString(501, QLatin1Char('r')));
    remove();
    EXPECT_EQ(messages.last().prompt,
              "Deletion Unsuccessful. \nThe reason holds at most 500 characters; it has 501.");
    EXPECT_EQ(messages.last().icon(), Msg::Critical);
    EXPECT_TRUE(deletions().isEmpty());

    // Six characters are enough.
    messages.clear();
    password(true);
    messages.replyInput(QStringLiteral("abcdef"));
    remove();
    EXPECT_EQ(deletions().size(), 1);
    EXPECT_EQ(messages.last().prompt, "Record Successfully deleted.");
    editor()->unload();
}

TEST_F(EditClassContract, AFailedDeletionLeavesTheGridAsItWas)
{
    // Makes the deletion procedure fail with this error number and text. The prompt then shows the
    // text below its own line.
    fake.failOn(QStringLiteral("sp_QEL_SavePatClassHistory_Deletion"), -2147217900,
                QStringLiteral("No class history entry of the admission has that class and date."));
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240002"));
    w.click("cmdPrev");
    driver.onNextModal([](ModalWindow& pw) {
        pw.type("txtPassword", kPassword);
        pw.key("txtPassword", Qt::Key_Return);
    });
    messages.replyInput(QStringLiteral("entered twice"));
    // F10 in the grid goes straight to the deletion.
    w.key("grdClassHistory", Qt::Key_F10);
    EXPECT_FALSE(editor()->control<QMenu>(QStringLiteral("mnuFileDelete"))->isVisible());
    EXPECT_EQ(deletions().size(), 1);
    EXPECT_EQ(messages.last().prompt, "Error in saving/ deleting data.\n\n"
                                      "No class history entry of the admission has that class and date.");
    EXPECT_EQ(messages.last().icon(), Msg::Critical);
    // After a failure the history is not read again, and the grid keeps its four rows.
    EXPECT_EQ(fake.callsTo(QStringLiteral("QEL..sp_QEL_GetPatClassHistory")).size(), 1);
    EXPECT_EQ(editor()->control<FlexGrid>(QStringLiteral("grdClassHistory"))->rows(), 4);

    // A right click on the grid offers the menu.
    auto* grid = editor()->control<FlexGrid>(QStringLiteral("grdClassHistory"));
    // A right-button press on the grid's viewport, not on the grid itself, opens the menu.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), grid->viewport()->mapToGlobal(QPointF(10, 10)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    EXPECT_TRUE(editor()->control<QMenu>(QStringLiteral("mnuFileDelete"))->isVisible());
    editor()->control<QMenu>(QStringLiteral("mnuFileDelete"))->hide();
    editor()->unload();
}

// ---- Road tests on the demo server -----------------------------------------------

namespace {

class EditClassRoad : public EmbeddedServerTest {
protected:
    // Returns the first column of the first row as text, or "<no row>" when there is none, so a
    // missing row never equals an expected value.
    QString value(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(statement, values));
        return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
    }
    void exec(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }

    WindowDriver open(const QString& hospNum, const QString& idNum)
    {
        choosePatient(hospNum, idNum);
        editor()->show();
        return WindowDriver(editor()->window());
    }
    // The first service in-patient of the demo, given the class: its hospital and admission numbers.
    std::pair<QString, QString> serviceInPatientOfClass(const QString& code)
    {
        Recordset rs = db().open(sql(QStringLiteral(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M "
            "ON M.HospNum = P.HospNum WHERE P.PatientClass = 'S' ORDER BY P.IdNum")));
        if (rs.eof())
            return {};
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = ? WHERE HospNum = ?"),
             {code, rs.text(0)});
        return {rs.text(0), rs.text(1)};
    }
    // The class history of an admission as "class code user" lines, oldest first.
    QStringList historyOf(const QString& idNum)
    {
        // Ordered by date and then by HistoryID, so entries with the same date keep the order in
        // which they were added.
        Recordset rs = db().open(sql(QStringLiteral("SELECT Class || ' ' || ClassCode || ' ' || UserID FROM "
                                                    "tbQELPatClassHistory WHERE IDNum = ? ORDER BY TransDate, HistoryID"),
                                     {idNum}));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

    LoggedOnSession session{db()};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

} // namespace

TEST_F(EditClassRoad, AChangedClassShowsInTheHistory)
{
    // A pay in-patient of an unclassified patient.
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M "
        "ON M.HospNum = P.HospNum WHERE P.PatientClass = 'P' AND ISNULL(M.QELClassification, '') = '' "
        "ORDER BY P.IdNum")));
    ASSERT_FALSE(rs.eof());
    const QString hosp = rs.text(0), id = rs.text(1);
    const QStringList before = historyOf(id);

    WindowDriver w = open(hosp, id);
    EXPECT_TRUE(w.isChecked("optClass(0)"));
    w.click("optClass(1)");
    w.select("cmbClassification", "SUBSIDIZED 1");
    w.click("cmdSave");
    EXPECT_EQ(messages.last().prompt, "Record Updated");
    EXPECT_EQ(value(QStringLiteral("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {id}), "S");
    // The save adds one history line with class S, code C1 and the session's user.
    EXPECT_EQ(historyOf(id), before + QStringList{"S C1 E0101"});

    // Opened again: service, and the history's last row is the change.
    w = open(hosp, id);
    EXPECT_TRUE(w.isChecked("optClass(1)"));
    w.click("cmdPrev");
    auto* grid = editor()->control<FlexGrid>(QStringLiteral("grdClassHistory"));
    const int last = grid->rows() - 1;
    ASSERT_EQ(last, before.size() + 1);
    EXPECT_EQ(grid->textMatrix(last, 2), "S");
    EXPECT_EQ(grid->textMatrix(last, 3), "E0101");
    EXPECT_EQ(grid->textMatrix(last, 4), "MARIA LOURDES SANTOS");
    // The first ten characters of the new entry's date match the server's current date in
    // mm/dd/yyyy form.
    EXPECT_EQ(grid->textMatrix(last, 1).left(10), value(QStringLiteral("SELECT CONVERT(varchar(10), GETDATE(), 101)")));

    // The class is the patient's now: back to pay is refused while it holds.
    EXPECT_EQ(w.text("cmbClassification"), "SUBSIDIZED 1");
    w.click("optClass(0)");
    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.contains("existing classification of C1"));
    EXPECT_EQ(value(QStringLiteral("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {id}), "S");
    editor()->unload();
}

TEST_F(EditClassRoad, AChangedClassIsThePatientsEverywhere)
{
    // A service patient of SUBSIDIZED 3 moved to SUBSIDIZED 2.
    const auto [hosp, id] = serviceInPatientOfClass(QStringLiteral("C3"));
    ASSERT_FALSE(hosp.isEmpty());

    WindowDriver w = open(hosp, id);
    EXPECT_EQ(w.text("cmbClassification"), "SUBSIDIZED 3");
    w.select("cmbClassification", "SUBSIDIZED 2");
    w.click("cmdSave");
    EXPECT_EQ(messages.last().prompt, "Record Updated");
    // The master row carries the new code C2, and the history's last line records the same change.
    EXPECT_EQ(value(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hosp}), "C2");
    EXPECT_EQ(historyOf(id).last(), "S C2 E0101");

    w = open(hosp, id);
    EXPECT_EQ(w.text("cmbClassification"), "SUBSIDIZED 2");
    editor()->unload();
}

// The class list opens on the class the box shows, and Enter keeps it: the
// class saved is that one, not the list's first.
TEST_F(EditClassRoad, TheClassListOpensOnTheShownClassAndEnterKeepsIt)
{
    const auto [hosp, id] = serviceInPatientOfClass(QStringLiteral("C2"));
    ASSERT_FALSE(hosp.isEmpty());

    WindowDriver w = open(hosp, id);
    auto* combo = w.find<QComboBox>("cmbClassification");
    ASSERT_EQ(combo->currentText(), "SUBSIDIZED 2");
    // The shown class is not the first item, so keeping it proves that the list opens on it.
    ASSERT_NE(combo->itemText(0), "SUBSIDIZED 2");
    EXPECT_EQ(dropdowns::open(combo), "SUBSIDIZED 2");
    EXPECT_EQ(dropdowns::enter(combo), "SUBSIDIZED 2");
    w.click("cmdSave");
    EXPECT_EQ(messages.last().prompt, "Record Updated");
    EXPECT_EQ(value(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hosp}), "C2");
    EXPECT_EQ(historyOf(id).last(), "S C2 E0101");
}

TEST_F(EditClassRoad, NoPatientChosenIsRefusedInBothEditors)
{
    const QString before = value(QStringLiteral("SELECT count(*) FROM tbQELPatClassHistory"));
    // Empty hospital and admission numbers: both editors refuse to save, and the window stays
    // loaded.
    WindowDriver w = open(QString(), QString());
    w.click("optClass(1)");
    w.click("cmdSave");
    EXPECT_EQ(messages.last().prompt, "No patient is chosen: choose one in the patient list first.");
    EXPECT_TRUE(editor()->isLoaded());
    editor()->unload();

    forms().get<frmEditQELNumber>()->show();
    WindowDriver q(forms().get<frmEditQELNumber>()->window());
    q.type("txtNewQELNo", "2024-999999");
    q.click("cmdUpdate");
    EXPECT_EQ(messages.last().prompt, "No patient is chosen: choose one in the patient list first.");
    // Neither the QEL number nor any history row is written.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum = '2024-999999'")), "0");
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELPatClassHistory")), before);
    forms().get<frmEditQELNumber>()->unload();
}

TEST_F(EditClassRoad, TheLastEntryIsDeletedAfterThePassword)
{
    // A visit the demo moved from pay to service, and a later entry of our own.
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT V.HospNum, V.IdNum FROM PATIENT_DATA..tbOutPatient V WHERE V.PatientType = 'S' AND "
        "(SELECT count(*) FROM tbQELPatClassHistory H WHERE H.IDNum = V.IdNum) = 2 ORDER BY V.IdNum")));
    ASSERT_FALSE(rs.eof());
    const QString hosp = rs.text(0), id = rs.text(1);
    const QStringList demo = historyOf(id);
    ASSERT_EQ(demo.first().left(1), "P");
    ASSERT_EQ(demo.last().left(1), "S");

    WindowDriver w = open(hosp, id);
    w.click("cmdPrev");
    auto* grid = editor()->control<FlexGrid>(QStringLiteral("grdClassHistory"));
    ASSERT_EQ(grid->rows(), 3);
    driver.onNextModal([](ModalWindow& pw) {
        pw.type("txtPassword", kPassword);
        pw.key("txtPassword", Qt::Key_Return);
    });
    messages.replyInput(QStringLiteral(" Entered on the wrong visit "));
    // The double-click is on the first data row, yet the last entry, S, is the one deleted.
    w.doubleClickItem("grdClassHistory", grid->textMatrix(1, 1));
    editor()->control<QMenu>(QStringLiteral("mnuFileDelete"))->hide();
    editor()->control<QAction>(QStringLiteral("mnuDelete"))->trigger();

    EXPECT_EQ(messages.last().prompt, "Record Successfully deleted.");
    EXPECT_EQ(historyOf(id), QStringList{demo.first()});
    EXPECT_EQ(grid->rows(), 2);
    // The deletion table keeps the class, the reason with its blanks, and the user who deleted it.
    EXPECT_EQ(value(QStringLiteral("SELECT Class || '|' || Reason || '|' || DeletedBy FROM tbQELPatClassHistoryDeletion "
                                   "WHERE IDNum = ?"),
                    {id}),
              "S| Entered on the wrong visit |E0101");

    // The only entry left goes the same way; then nothing is left to delete.
    driver.onNextModal([](ModalWindow& pw) {
        pw.type("txtPassword", kPassword);
        pw.key("txtPassword", Qt::Key_Return);
    });
    messages.replyInput(QStringLiteral("second mistake"));
    w.key("grdClassHistory", Qt::Key_F10);
    EXPECT_TRUE(historyOf(id).isEmpty());
    EXPECT_EQ(grid->rows(), 1);

    driver.onNextModal([](ModalWindow& pw) {
        pw.type("txtPassword", kPassword);
        pw.key("txtPassword", Qt::Key_Return);
    });
    messages.replyInput(QStringLiteral("nothing there"));
    // The history is now empty, so the procedure fails. The prompt adds the server's text after
    // its own line.
    editor()->control<QAction>(QStringLiteral("mnuDelete"))->trigger();
    EXPECT_TRUE(messages.last().prompt.startsWith("Error in saving/ deleting data.\n\n"));
    EXPECT_GT(messages.last().prompt.size(), QStringLiteral("Error in saving/ deleting data.\n\n").size());
    editor()->unload();
}

// Escape leaves the window open with what was chosen and typed, from whichever
// control the user stands on: nothing is written, no history row is added.
TEST_F(EditClassRoad, EscapeLeavesTheWindowOpenAndWritesNothing)
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P WHERE P.PatientClass = 'P' ORDER BY P.IdNum")));
    ASSERT_FALSE(rs.eof());
    const QString hosp = rs.text(0), id = rs.text(1);
    const QStringList before = historyOf(id);
    for (const char* control : {"optClass(1)", "cmbClassification", "cmdSave", "grdClassHistory"}) {
        SCOPED_TRACE(control);
        // Set inside the callback after Escape, because the callback runs while showModal is still
        // inside its loop.
        bool closed = false;
        driver.onNextModal([&](ModalWindow& w) {
            if (QLatin1String(control) == QLatin1String("grdClassHistory"))
                w.click("cmdPrev");
            if (QLatin1String(control) == QLatin1String("cmbClassification"))
                w.click("optClass(1)");
            QWidget* target = w.find(QLatin1String(control));
            target->setFocus();
            QWidget* focus = QApplication::focusWidget();
            // For the combo, the focus can land on a child such as its line edit, so any
            // descendant of the control counts.
            ASSERT_TRUE(focus == target || target->isAncestorOf(focus));
            if (QLatin1String(control) == QLatin1String("cmbClassification"))
                w.typeKeys("SUB");
            w.press(Qt::Key_Escape);
            closed = !editor()->isLoaded();
            if (!closed) {
                if (QLatin1String(control) == QLatin1String("cmbClassification")) {
                    EXPECT_TRUE(w.isChecked("optClass(1)"));
                    EXPECT_TRUE(w.text("cmbClassification").startsWith("SUB")) << w.text("cmbClassification").toStdString();
                }
                // Unloading ends the modal loop, so showModal returns and the next control can be
                // tried.
                editor()->unload();
            }
        });
        choosePatient(hosp, id);
        editor()->showModal();
        EXPECT_FALSE(closed) << "Escape closed the window";
    }
    EXPECT_EQ(messages.count(), 0);
    // No prompt was shown and no history row was added in any of the four cases, and the patient
    // is still pay.
    EXPECT_EQ(historyOf(id), before);
    EXPECT_EQ(value(QStringLiteral("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {id}), "P");
}
