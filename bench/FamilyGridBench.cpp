// The intake sheet's family grid at its largest: a household of 1,000 stored
// members bound to the grid when the sheet opens, then the cell editor walked
// down 1,000 cells with the arrow key; beside it the sheet opened with no
// household and the same rows put into a plain QTableWidget of the grid's
// size, a line edit carried down the same cells by the same key, so the
// window's own making and the walk weigh on both sides alike.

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

// A plain table's cell editor: a line edit laid over the current cell with
// its text selected, carried one row down by the down arrow.
class PlainWalk : public QObject {
public:
    explicit PlainWalk(QTableWidget& table) : table_(table), editor_(table.viewport())
    {
        editor_.setFrame(false);
        editor_.installEventFilter(this);
    }
    QLineEdit* editor() { return &editor_; }
    void open(int row)
    {
        table_.setCurrentCell(row, 0);
        const QTableWidgetItem* item = table_.item(row, 0);
        editor_.setGeometry(table_.visualItemRect(item));
        editor_.setText(item->text());
        editor_.selectAll();
        editor_.show();
        editor_.raise();
        editor_.setFocus(Qt::OtherFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &editor_ && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            if (table_.currentRow() < table_.rowCount() - 1)
                open(table_.currentRow() + 1);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget& table_;
    QLineEdit editor_;
};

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

        // The family grid's size, as the sheet shows it.
        connection->withMembers = false;
        sheet->show();
        sheet->control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        const QSize gridSize = sheet->control<FlexGrid>(QStringLiteral("FCFlexGrid"))->size();
        sheet->unload();
        QApplication::processEvents();

        // The sheet opened with no household, the rows put into a plain table
        // and an editor walked down them.
        int plainWalked = 0;
        auto plain = [&] {
            connection->withMembers = false;
            sheet->show();
            sheet->unload();
            QApplication::processEvents();
            QTableWidget grid;
            grid.resize(gridSize);
            grid.setColumnCount(rows.fieldCount());
            grid.setRowCount(rows.recordCount());
            for (int r = 0; r < rows.recordCount(); ++r) {
                for (int c = 0; c < rows.fieldCount(); ++c)
                    grid.setItem(r, c, new QTableWidgetItem(rows.textAt(r, c)));
            }
            grid.show();
            PlainWalk walk(grid);
            walk.open(0);
            plainWalked = 0;
            while (grid.currentRow() < grid.rowCount() - 1) {
                pressDown(walk.editor());
                ++plainWalked;
            }
            grid.hide();
            QApplication::processEvents();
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
        if (plainWalked != walked)
            state.SkipWithError("the plain table and the sheet walked different rows");
    }
    state.counters["cells_walked"] = walked;
    installMessageService(before);
    resetLoginState();
}
BENCHMARK(Pair_FamilyGrid)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
