// The assessment tool of a child with every question answered: the save-all
// ("Save", one transaction) and the window's load, on the embedded server,
// each beside the same rows written or read with bare SQLite statements.

#include "assessment_tool/ChildQuestionnaire.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/suite/CurrentUser.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "BenchSupport.h"

namespace {

using namespace ChildQuestionnaire;

const QString kHosp = QStringLiteral("09300001");
const QString kAdm = QStringLiteral("930001");
const QString kPassword = QStringLiteral("bench-pw");

class SilentMessages : public MessageService {
public:
    int msgBox(const QString&, int, const QString&) override { return Msg::OK; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

void exec(sqlite3* db, const char* statement)
{
    if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(sqlite3_errcode(db), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db)));
}

// An embedded server with one logged-on user and a 10-year-old admitted.
class ChildServer {
public:
    ChildServer()
    {
        connection_ = openConnection(QStringLiteral("Embedded=:memory:"));
        server_ = dynamic_cast<EmbeddedConnection*>(connection_.get());
        DemoUsers::create(*server_, kPassword, 1000);
        resetLoginState();
        std::shared_ptr<Connection> shared(connection_.get(), [](Connection*) {});
        CurrentUser::setConnectionFactory([shared](const QString&) { return shared; });
        gCurrentUser = std::make_unique<CurrentUser>();
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        gCurrentUser->logOn(QStringLiteral("E0101"), kPassword);
        connection_->setDefaultDatabase(QStringLiteral("QEL"));
        gConnection = gCurrentUser->sharedConnection();
        // the suite components the start-up connects: the tool reads the
        // patient's master record through the patient search
        gPatientSearch = std::make_unique<PatientSearch>();
        gPatientSearch->setConnection(shared);
        gSearchAdmission = gPatientSearch->Admission();
        gBilling = std::make_unique<Billing>();
        gBilling->setConnection(shared);
        gCodeSearch = std::make_unique<CodeSearch>();
        gCodeSearch->setConnection(shared);
        const QDate born = QDate::currentDate().addYears(-10);
        connection_->execute(sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, "
                                                "MiddleName, Sex, BirthDate) VALUES (?, 'REYES', 'ANGELO', 'CRUZ', "
                                                "'M', ?)"),
                                 {kHosp, born.toString(Qt::ISODate)}));
        previous_ = installMessageService(&messages_);
    }
    ~ChildServer()
    {
        installMessageService(previous_);
        resetLoginState();
        CurrentUser::setConnectionFactory(nullptr);
    }
    sqlite3* handle() const { return server_->handle(); }

private:
    std::unique_ptr<Connection> connection_;
    EmbeddedConnection* server_ = nullptr;
    SilentMessages messages_;
    MessageService* previous_ = nullptr;
};

frmAssesmentTool* openTool()
{
    auto* tool = forms().get<frmAssesmentTool>();
    tool->varMode = QStringLiteral("A");
    tool->varAge = QStringLiteral("10");
    tool->varHospnum = kHosp;
    tool->varIDNum = kAdm;
    tool->show();
    tool->control<QPushButton>(QStringLiteral("cmdATButton"), 1)->click();  // Edit
    return tool;
}

// One opening and closing of the tool, its widgets deleted within it: the
// events the opening posted are handled, and then the deleteLater of the
// unload, on which no event loop acts here.
void openAndClose(frmAssesmentTool* tool)
{
    tool->load();
    tool->unload();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The widgets one opening builds, the list popups among them.
double widgetsBuiltBy(frmAssesmentTool* tool)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype before = QApplication::allWidgets().size();
    tool->load();
    const qsizetype built = QApplication::allWidgets().size() - before;
    tool->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<double>(built);
}

// Every answer of the five pages and every cell of the five grids filled.
void answerEverything(frmAssesmentTool* tool)
{
    for (int k = 0; k < kPages; ++k) {
        const Page& p = page(k);
        for (int i = 0; i < p.combos; ++i)
            tool->control<QComboBox>(comboName(p), i)->setEditText(QStringLiteral("Answer %1").arg(i));
        for (int i = 0; i < p.checks; ++i)
            tool->control<QCheckBox>(checkName(p), i)->setChecked(i % 2 == 0);
        for (int i = 0; i < p.texts; ++i) {
            QWidget* box = tool->control<QWidget>(textName(p), i);
            const QString text = QStringLiteral("A typed answer to question %1 of page %2").arg(i).arg(k + 1);
            if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
                memo->setPlainText(text);
            else
                static_cast<QLineEdit*>(box)->setText(text);
        }
    }
    for (int d = 0; d < kDates; ++d)
        tool->control<DatePicker>(QStringLiteral("dtATChild"), d)->setValue(QDate(2024, 3, 4 + d));
    for (int g = 0; g < kGrids; ++g) {
        auto* grid = tool->control<FlexGrid>(Form::indexedName(QStringLiteral("mshATChild"), g));
        for (int r = 1; r <= gridRows(g); ++r) {
            for (int c = 0; c < kGridColumns; ++c)
                grid->setTextMatrix(r, c, QStringLiteral("cell %1.%2").arg(r).arg(c));
        }
    }
}

// The rows the save-all writes, with prepared statements and nothing else:
// per page a delete and an insert, then all sixteen grid rows, five times over.
class BareRows {
public:
    explicit BareRows(sqlite3* db) : db_(db)
    {
        QString columns = QStringLiteral("Hospnum, IdNum, TabNumber, cmbATChildTab, chkATChildTab");
        QString markers = QStringLiteral("?, ?, ?, ?, ?");
        for (int n = 0; n < 44; ++n) {
            columns += QStringLiteral(", txtATChildAns%1").arg(n);
            markers += QStringLiteral(", ?");
        }
        prepare(&deletePage_, "DELETE FROM tbQELChild_AT_CSData_Tab WHERE Hospnum = ? AND IdNum = ? AND TabNumber = ?");
        prepare(&insertPage_, QStringLiteral("INSERT INTO tbQELChild_AT_CSData_Tab (%1) VALUES (%2)").arg(columns, markers).toUtf8());
        prepare(&insertGrid_, "INSERT INTO tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, "
                              "Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(&trimGrid_, "DELETE FROM tbQELChild_AT_CSData_Grid WHERE Hospnum = ?1 AND IdNum = ?2 AND GridNumber = ?3 "
                            "AND RowID NOT IN (SELECT RowID FROM tbQELChild_AT_CSData_Grid WHERE Hospnum = ?1 AND "
                            "IdNum = ?2 AND GridNumber = ?3 ORDER BY RowID DESC LIMIT ?4)");
        prepare(&readPage_, "SELECT * FROM tbQELChild_AT_CSData_Tab WHERE Hospnum = ? AND IdNum = ? AND TabNumber = ?");
        prepare(&readGrid_, "SELECT Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11, RowTag "
                            "FROM tbQELChild_AT_CSData_Grid WHERE Hospnum = ? AND IdNum = ? AND GridNumber = ? ORDER BY RowID");
    }
    ~BareRows()
    {
        for (sqlite3_stmt* st : {deletePage_, insertPage_, insertGrid_, trimGrid_, readPage_, readGrid_})
            sqlite3_finalize(st);
    }

    void save()
    {
        exec(db_, "BEGIN");
        for (int k = 0; k < kPages; ++k) {
            const Page& p = page(k);
            bindKeys(deletePage_);
            sqlite3_bind_int(deletePage_, 3, p.tabNumber);
            step(deletePage_);
            bindKeys(insertPage_);
            sqlite3_bind_int(insertPage_, 3, p.tabNumber);
            text(insertPage_, 4, QString(QStringLiteral("|Answer")).repeated(p.combos));
            text(insertPage_, 5, QString(QStringLiteral("|1")).repeated(p.checks));
            for (int n = 0; n < 44; ++n)
                text(insertPage_, 6 + n, n < p.texts ? QStringLiteral("A typed answer to question %1").arg(n) : QString());
            step(insertPage_);
            for (int g = 0; g < kGrids; ++g) {
                for (int r = 0; r < gridRows(g); ++r) {
                    bindKeys(insertGrid_);
                    sqlite3_bind_int(insertGrid_, 3, g);
                    text(insertGrid_, 4, gridRowTag(g, r));
                    for (int c = 0; c < kGridColumns; ++c)
                        text(insertGrid_, 5 + c, QStringLiteral("cell %1.%2").arg(r).arg(c));
                    step(insertGrid_);
                    bindKeys(trimGrid_);
                    sqlite3_bind_int(trimGrid_, 3, g);
                    sqlite3_bind_int(trimGrid_, 4, gridRows(g));
                    step(trimGrid_);
                }
            }
        }
        exec(db_, "COMMIT");
    }

    int load()
    {
        int rows = 0;
        for (int g = 0; g < kGrids; ++g) {
            bindKeys(readGrid_);
            sqlite3_bind_int(readGrid_, 3, g);
            rows += readRows(readGrid_, 13);
        }
        for (int k = 0; k < kPages; ++k) {
            bindKeys(readPage_);
            sqlite3_bind_int(readPage_, 3, k + 1);
            rows += readRows(readPage_, 49);
        }
        return rows;
    }

private:
    void prepare(sqlite3_stmt** st, const QByteArray& statement)
    {
        if (sqlite3_prepare_v2(db_, statement.constData(), -1, st, nullptr) != SQLITE_OK)
            throw DbError(sqlite3_errcode(db_), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    void bindKeys(sqlite3_stmt* st)
    {
        text(st, 1, kHosp);
        text(st, 2, kAdm);
    }
    static void text(sqlite3_stmt* st, int index, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(st, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void step(sqlite3_stmt* st)
    {
        if (sqlite3_step(st) != SQLITE_DONE)
            throw DbError(sqlite3_errcode(db_), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlite3_reset(st);
    }

    sqlite3* db_;
    sqlite3_stmt* deletePage_ = nullptr;
    sqlite3_stmt* insertPage_ = nullptr;
    sqlite3_stmt* insertGrid_ = nullptr;
    sqlite3_stmt* trimGrid_ = nullptr;
    sqlite3_stmt* readPage_ = nullptr;
    sqlite3_stmt* readGrid_ = nullptr;
};

// "Save" of a fully answered child tool: five pages, 80 grid calls, one transaction.
void Pair_ChildToolSave(benchmark::State& state)
{
    ChildServer server;
    Forms registry;
    BareRows bare(server.handle());
    frmAssesmentTool* tool = openTool();
    answerEverything(tool);
    auto* save = tool->control<QPushButton>(QStringLiteral("cmdATButton"), 0);
    runPair(state, [&] { bare.save(); }, [&] { save->click(); });
    tool->unload();
}
BENCHMARK(Pair_ChildToolSave)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Opening the saved tool (its controls built and every answer loaded) beside
// the bare reads of the same five page rows and five grids.
void Pair_ChildToolLoad(benchmark::State& state)
{
    ChildServer server;
    Forms registry;
    BareRows bare(server.handle());
    frmAssesmentTool* tool = openTool();
    answerEverything(tool);
    tool->control<QPushButton>(QStringLiteral("cmdATButton"), 0)->click();
    tool->unload();
    // What one opening builds in each mode: A child, B adult, C elderly.
    for (const char* mode : {"A", "B", "C"}) {
        tool->varMode = QLatin1String(mode);
        state.counters[std::string("widgets") + mode] = widgetsBuiltBy(tool);
    }
    tool->varMode = QStringLiteral("A");
    runPair(state, [&] { benchmark::DoNotOptimize(bare.load()); }, [&] { openAndClose(tool); });
}
BENCHMARK(Pair_ChildToolLoad)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// What the child answers add to opening the tool: the same window opened for
// an adult (no child pages loaded) beside the answered child assessment.
void Pair_ChildToolLoadOverAdult(benchmark::State& state)
{
    ChildServer server;
    Forms registry;
    frmAssesmentTool* tool = openTool();
    answerEverything(tool);
    tool->control<QPushButton>(QStringLiteral("cmdATButton"), 0)->click();
    tool->unload();
    auto openIn = [&](const char* mode) {
        tool->varMode = QLatin1String(mode);
        openAndClose(tool);
    };
    runPair(state, [&] { openIn("B"); }, [&] { openIn("A"); });
}
BENCHMARK(Pair_ChildToolLoadOverAdult)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
