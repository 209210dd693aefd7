// The intake sheet's family grid at its largest: a household of 1,000 stored
// members bound to the grid when the sheet opens, then the cell editor walked
// down 1,000 cells with the arrow key; beside it the sheet opened with no
// household and the same rows put into a plain QTableWidget, so the window's
// own making weighs on both sides alike.

#include "intake/frmIntakeSurveySheet.h"
#include "platform/suite/CurrentUser.h"
#include "platform/suite/SuiteComponents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "BenchSupport.h"

namespace {

constexpr int kMembers = 1000;

Recordset household()
{
    QList<QVariantList> rows;
    for (int i = 0; i < kMembers; ++i) {
        rows.append({QStringLiteral("MEMBER %1 DELA CRUZ").arg(i), QStringLiteral("COUSIN"), QString::number(20 + i % 60),
                     QStringLiteral("SINGLE"), QStringLiteral("HIGH SCHOOL GRADUATE"),
                     QStringLiteral("%1 RIZAL AVENUE, SAN ROQUE").arg(i), QStringLiteral("VENDOR"),
                     1000.0 + i % 50 * 100, QString::number(i + 1), QStringLiteral("03/15/1980"), QStringLiteral("F"),
                     5000000.0});
    }
    return Recordset({"MemberName", "Relationship", "Age", "CivilStatus", "Education", "Address", "Occupation",
                      "Income", "MemberNo", "BirthDate", "Sex", "TotalIncome"},
                     {}, rows);
}

// Answers the family load with the household and every other read with nothing.
class HouseholdConnection : public FixedResultConnection {
public:
    Recordset members = household();
    bool withMembers = true;
    Recordset open(const Sql& statement) override
    {
        return withMembers && statement.text.contains(QStringLiteral("LoadExistFamilyComposition"), Qt::CaseInsensitive)
            ? members
            : Recordset();
    }
};

// Nothing the walk does asks a question; should it, nobody is there to answer.
class NoOneThere : public MessageService {
public:
    int msgBox(const QString&, int style, const QString&) override { return Msg::defaultResult(style); }
    QString inputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
};

void pressDown(QWidget* editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
}

void Pair_FamilyGrid(benchmark::State& state)
{
    resetLoginState();
    NoOneThere quiet;
    MessageService* before = installMessageService(&quiet);
    auto connection = std::make_shared<HouseholdConnection>();
    gCurrentUser = std::make_unique<CurrentUser>();
    gConnection = connection;
    gPatientSearch = std::make_unique<PatientSearch>();
    gPatientSearch->setConnection(connection);
    int walked = 0;
    {
        Forms registry;
        forms().get<frmListPatient>()->setHospNum(QStringLiteral("00100002"));
        forms().get<frmListPatient>()->setIDNUM(QStringLiteral("240102"));
        auto* sheet = forms().get<frmIntakeSurveySheet>();
        const Recordset& rows = connection->members;

        // The sheet opened with no household, and the rows put into a plain table.
        auto plain = [&] {
            connection->withMembers = false;
            sheet->show();
            sheet->unload();
            QApplication::processEvents();
            QTableWidget grid;
            grid.setColumnCount(rows.fieldCount());
            grid.setRowCount(rows.recordCount());
            for (int r = 0; r < rows.recordCount(); ++r) {
                for (int c = 0; c < rows.fieldCount(); ++c)
                    grid.setItem(r, c, new QTableWidgetItem(rows.textAt(r, c)));
            }
            benchmark::DoNotOptimize(grid.rowCount());
        };
        // The sheet opened with the household bound to its grid, and the editor walked down it.
        auto window = [&] {
            connection->withMembers = true;
            sheet->show();
            auto* grid = sheet->control<FlexGrid>(QStringLiteral("FCFlexGrid"));
            sheet->control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
            auto* txtFlx = sheet->control<QLineEdit>(QStringLiteral("txtFlx"));
            txtFlx->setEnabled(true);
            grid->setCurrentCell(0, 0);
            QMetaObject::invokeMethod(grid, "cellClicked", Q_ARG(int, 0), Q_ARG(int, 0));
            walked = 0;
            while (grid->row() < grid->rows() - 1) {
                pressDown(txtFlx);
                ++walked;
            }
            sheet->unload();
            QApplication::processEvents();
        };
        runPair(state, plain, window);
    }
    state.counters["cells_walked"] = walked;
    installMessageService(before);
    resetLoginState();
}
BENCHMARK(Pair_FamilyGrid)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
