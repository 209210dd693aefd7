// Lists and grids of the everyday windows, filled from the demo data, show
// every header whole and every code, number, date and class whole, in the
// font in use. Long free text (addresses, remarks) may end in an ellipsis.
#include "classification/frmAssessmentList.h"
#include "classification/frmEditClass.h"
#include "classification/frmEditQELNumber.h"
#include "classification/frmOPDRates.h"
#include "classification/frmReprintARR.h"
#include "classification/ARRSteps.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ReportListView.h"
#include "shell/ShellTestSupport.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace {

// A gtest fixture: each test gets its own server, a session logged on to that server's database, a
// form registry and scripted message boxes. Members are built in declaration order, so the session
// needs the server above it.
class ListWidths : public ::testing::Test {
protected:
    EmbeddedServer server;
    LoggedOnSession session{server.db()};
    Forms registry;
    ScriptedMessages messages;  // a stray box would fail the test through its count

    // Returns the first column of the first row as text, or a null QString when there are no rows;
    // callers treat an empty result as "not found".
    QString first(const char* statement)
    {
        Recordset rs = server.db().open(sql(QString::fromLatin1(statement)));
        return rs.eof() ? QString() : rs.text(0);
    }

    // Every shown column is at least as wide as its header and as each of
    // its values, except the free-text columns named.
    static void expectWhole(QAbstractItemView* view, QHeaderView* header, const QSet<int>& freeText = {})
    {
        // In a table view each value's width is checked with one pixel added for the grid line;
        // other item views add nothing.
        const int gridLine = qobject_cast<QTableView*>(view) ? 1 : 0;
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            // Hidden sections have no width that the user sees, so they are skipped.
            if (header->isSectionHidden(c))
                continue;
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            SCOPED_TRACE((view->objectName() + QStringLiteral(" column ") + QString::number(c) + QStringLiteral(" \"")
                          + caption + QLatin1Char('"')).toStdString());
            // The header's own size hint includes any sort indicator or header image, so this
            // check catches captions squeezed by them.
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
            // Strictly greater, so a section exactly as wide as its bare caption, leaving no room
            // for margins, fails.
            EXPECT_GT(header->sectionSize(c), view->fontMetrics().horizontalAdvance(caption.trimmed()));
            // Free-text columns still need a whole header; only their values may be cut short.
            if (freeText.contains(c))
                continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex at = model->index(r, c);
                // The value's text goes into the failure message so the clipped cell can be found.
                EXPECT_GE(header->sectionSize(c), view->sizeHintForIndex(at).width() + gridLine)
                    << at.data().toString().toStdString();
            }
        }
    }
    // FlexGrid keeps its header as the horizontal header of its table view.
    static void expectWhole(FlexGrid* grid, const QSet<int>& freeText = {})
    {
        expectWhole(grid, grid->horizontalHeader(), freeText);
    }
};

TEST_F(ListWidths, ThePatientListShowsHeadersAndValuesWhole)
{
    forms().get<mdiQEL>()->show();
    frmListPatient* list = forms().get<frmListPatient>();
    WindowDriver w(list->window());
    ReportListView* view = list->lvwSearchPatient();
    // Column 8 holds the address, free text that may end in an ellipsis.
    constexpr int kAddress = 8;
    ASSERT_GT(w.rowCount("lvwSearchPatient"), 0);
    expectWhole(view, view->header(), {kAddress});

    // the class list brings case numbers and classes; a sort adds header images
    shelltest::click(w.find<QLabel>("lblQEL"));
    ASSERT_GT(w.rowCount("lvwSearchPatient"), 0);
    QHeaderView* header = view->header();
    // Sorting by column 7 adds a sort image to that header and widens its size hint, so the check
    // after it covers the wider hint.
    shelltest::clickHeader(view, 7);
    expectWhole(view, header, {kAddress});

    // out-patients and the ER: visit numbers, clinics, dates
    for (const char* option : {"optPatientType(1)", "optPatientType(3)"}) {
        // The options are addressed by index; the same header object is checked after each switch.
        w.click(QString::fromLatin1(option));
        expectWhole(view, header, {kAddress});
    }
}

TEST_F(ListWidths, TheClassificationWindowsShowHeadersAndValuesWhole)
{
    // OPS rates: codes, descriptions and prices
    {
        forms().get<frmOPDRates>()->show();
        WindowDriver w(forms().get<frmOPDRates>()->window());
        ASSERT_GT(w.rowCount("grdRates"), 0);
        // Every column of the rates grid must be whole; none is exempt as free text.
        expectWhole(w.find<FlexGrid>("grdRates"));
        w.click("cmdClose");
    }
    // the reprint list, searched by every first letter of the patients' names
    {
        forms().get<frmReprintARR>()->show();
        WindowDriver w(forms().get<frmReprintARR>()->window());
        auto* grid = w.find<FlexGrid>("GridAssessment");
        constexpr int kRemarks = 8;
        int found = 0;
        // Single letters may find nothing, so only the total over A to Z must be positive, and
        // every result, even an empty one, is checked.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            w.type("txtSearch", QString(QLatin1Char(letter)));
            w.key("txtSearch", Qt::Key_Return);
            found += grid->rowCount();
            expectWhole(grid, {kRemarks});
        }
        ASSERT_GT(found, 0);
        w.click("btnClose");
    }
    // previous assessments of the patient with the most records
    {
        // Ties in the count are broken by HospNum, so the same patient is picked on every run.
        const QString hospNum = first("select HospNum from QEL..tbQELAssessmentReferral group by HospNum "
                                      "order by count(*) desc, HospNum limit 1");
        ASSERT_FALSE(hospNum.isEmpty());
        ModalDriver driver;
        bool shown = false;
        // The window opens modally, so the checks run inside the handler while it is open. The
        // ASSERT here returns from the handler alone; shown proves the handler ran.
        driver.onNextModal([&](ModalWindow& window) {
            auto* grid = window.window()->findChild<FlexGrid*>(QStringLiteral("GridAssessment"));
            ASSERT_NE(grid, nullptr);
            EXPECT_GT(grid->rowCount(), 0);
            constexpr int kRemarks = 6;
            expectWhole(grid, {kRemarks});
            shown = true;
            window.close();
        });
        arr::showPreviousAssessments(hospNum);
        EXPECT_TRUE(shown);
    }
    // class history: an admission with entries, then one without (headers only)
    {
        Recordset busiest = server.db().open(sql("select IDNum, HospNum from QEL..tbQELPatClassHistory "
                                                 "group by IDNum, HospNum order by count(*) desc, IDNum limit 1"));
        ASSERT_FALSE(busiest.eof());
        frmListPatient* list = forms().get<frmListPatient>();
        // The editor takes the admission and patient from the patient list, so they are set before
        // it opens.
        list->setIDNUM(busiest.text(0));
        list->setHospNum(busiest.text(1));
        frmEditClass* editor = forms().get<frmEditClass>();
        editor->show();
        WindowDriver w(editor->window());
        w.click("cmdPrev");
        auto* grid = w.find<FlexGrid>("grdClassHistory");
        ASSERT_GT(grid->rowCount(), 0);
        expectWhole(grid);
        // and the window is wide enough to show every column
        QApplication::processEvents();
        int columns = 0;
        for (int c = 0; c < grid->cols(); ++c)
            columns += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
        // The visible columns fit the viewport, so no horizontal scrolling is needed to see them.
        EXPECT_LE(columns, grid->viewport()->width());
        editor->unload();

        // No visit has this ID, so the history comes back empty while HospNum stays that of the
        // busiest patient.
        list->setIDNUM(QStringLiteral("NO-SUCH-VISIT"));
        editor->show();
        WindowDriver empty(editor->window());
        empty.click("cmdPrev");
        grid = empty.find<FlexGrid>("grdClassHistory");
        EXPECT_EQ(grid->rowCount(), 0);
        expectWhole(grid);
        for (int c = 0; c < grid->cols(); ++c)
            EXPECT_FALSE(grid->textMatrix(0, c).trimmed() == QString::number(c + 1)) << "numbered header " << c;
        editor->unload();
    }
}

TEST_F(ListWidths, TheCaseNumberWindowShowsTheLongestNameWhole)
{
    // Picks the longest name by the combined length of its three parts and formats it "Last, First
    // Middle", as the window is expected to show it.
    Recordset longest = server.db().open(sql("select HospNum, LastName || ', ' || FirstName || ' ' || MiddleName "
                                             "from PATIENT_DATA..tbMaster order by length(LastName || FirstName "
                                             "|| MiddleName) desc limit 1"));
    ASSERT_FALSE(longest.eof());
    frmListPatient* list = forms().get<frmListPatient>();
    list->setHospNum(longest.text(0));
    list->setPatientName(longest.text(1));
    forms().get<frmEditQELNumber>()->show();
    WindowDriver w(forms().get<frmEditQELNumber>()->window());
    // Lets the layout size the line edit before it is measured.
    QApplication::processEvents();
    auto* name = w.find<QLineEdit>("txtName");
    EXPECT_EQ(name->text(), longest.text(1));
    // The text is narrower than the field, so none of it lies outside the visible area.
    EXPECT_GT(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(name->text()));
    // A cursor at 0 keeps the start of the name in view rather than its end.
    EXPECT_EQ(name->cursorPosition(), 0);
}

} // namespace
