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

#include <functional>
#include <optional>
#include <vector>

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
// window shown and painted, as the worker waits for it, then closed, and the
// deleteLater of the unload handled, on which no event loop acts here.
void openAndClose(frmAssesmentTool* tool, benchmark::State& state)
{
    tool->show();
    if (!waitPainted(tool->frame()))
        state.SkipWithError("the tool was not painted");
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

// The child pages' rows read with prepared statements and nothing else,
// and what the save-all stored in them.
class BareRows {
public:
    explicit BareRows(sqlite3* db) : db_(db)
    {
        prepare(&readPage_, "SELECT * FROM tbQELChild_AT_CSData_Tab WHERE Hospnum = ? AND IdNum = ? AND TabNumber = ?");
        prepare(&readGrid_, "SELECT Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11, RowTag "
                            "FROM tbQELChild_AT_CSData_Grid WHERE Hospnum = ? AND IdNum = ? AND GridNumber = ? ORDER BY RowID");
    }
    ~BareRows()
    {
        for (sqlite3_stmt* st : {readPage_, readGrid_})
            sqlite3_finalize(st);
    }

    // Keeps the rows the tool's Save wrote, as the bytes the engine stores.
    void capture()
    {
        QString answers = QStringLiteral("cmbATChildTab, chkATChildTab");
        for (int n = 0; n < 44; ++n)
            answers += QStringLiteral(", txtATChildAns%1").arg(n);
        sqlite3_stmt* pageRow = nullptr;
        sqlite3_stmt* gridRow = nullptr;
        prepare(&pageRow, QStringLiteral("SELECT %1 FROM tbQELChild_AT_CSData_Tab WHERE Hospnum = ? AND IdNum = ? "
                                         "AND TabNumber = ?").arg(answers).toUtf8());
        prepare(&gridRow, "SELECT RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11 "
                          "FROM tbQELChild_AT_CSData_Grid WHERE Hospnum = ? AND IdNum = ? AND GridNumber = ? ORDER BY RowID");
        pages_.clear();
        grids_.clear();
        for (int k = 0; k < kPages; ++k) {
            bindKeys(pageRow);
            sqlite3_bind_int(pageRow, 3, page(k).tabNumber);
            pages_.push_back(readValues(pageRow));
        }
        for (int g = 0; g < kGrids; ++g) {
            bindKeys(gridRow);
            sqlite3_bind_int(gridRow, 3, g);
            grids_.push_back(readValues(gridRow));
        }
        sqlite3_finalize(pageRow);
        sqlite3_finalize(gridRow);
    }
    // Whether the rows kept are every page's and every grid row the tool shows.
    bool capturedAll() const
    {
        for (const Values& row : pages_) {
            if (row.size() != size_t(2 + 44))
                return false;
        }
        for (int g = 0; g < kGrids; ++g) {
            if (grids_[size_t(g)].size() != size_t(gridRows(g)) * (1 + kGridColumns))
                return false;
        }
        return true;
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
    // A value as stored, null or the bytes of its text.
    using Values = std::vector<std::optional<QByteArray>>;

    // The values of every row, row after row.
    static Values readValues(sqlite3_stmt* st)
    {
        Values values;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    values.emplace_back();
                else
                    values.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c)));
            }
        }
        sqlite3_reset(st);
        return values;
    }
    void bindKeys(sqlite3_stmt* st)
    {
        sqlite3_bind_text(st, 1, hosp_.constData(), int(hosp_.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, adm_.constData(), int(adm_.size()), SQLITE_STATIC);
    }
    sqlite3* db_;
    const QByteArray hosp_ = kHosp.toUtf8();
    const QByteArray adm_ = kAdm.toUtf8();
    std::vector<Values> pages_;
    std::vector<Values> grids_;
    sqlite3_stmt* readPage_ = nullptr;
    sqlite3_stmt* readGrid_ = nullptr;
};

// Every statement that changes the database in one run of `action`, as the
// engine ran it (its values written in), each prepared once: run again in
// order, they write what the action wrote, and nothing else.
class RecordedWrites {
public:
    RecordedWrites(sqlite3* db, const std::function<void()>& action) : db_(db)
    {
        std::vector<QByteArray> texts;
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &RecordedWrites::seen, &texts);
        action();
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        for (const QByteArray& text : texts) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
                throw DbError(sqlite3_errcode(db_), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db_)));
            statements_.push_back(st);
        }
    }
    ~RecordedWrites()
    {
        for (sqlite3_stmt* st : statements_)
            sqlite3_finalize(st);
    }
    size_t size() const { return statements_.size(); }

    void run()
    {
        exec(db_, "BEGIN");
        for (sqlite3_stmt* st : statements_) {
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            if (sqlite3_reset(st) != SQLITE_OK)
                throw DbError(sqlite3_errcode(db_), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db_)));
        }
        exec(db_, "COMMIT");
    }

private:
    // A statement begins: kept when it writes. A trigger's statements run
    // again with the statement that fires them; the transaction is the
    // replay's own.
    static int seen(unsigned, void* context, void* statement, void* text)
    {
        auto* st = static_cast<sqlite3_stmt*>(statement);
        const QByteArray head = QByteArray(static_cast<const char*>(text)).trimmed().left(12).toUpper();
        if (sqlite3_stmt_readonly(st) || head.startsWith("-- TRIGGER") || head.startsWith("BEGIN"))
            return 0;
        char* expanded = sqlite3_expanded_sql(st);
        if (expanded)
            static_cast<std::vector<QByteArray>*>(context)->emplace_back(expanded);
        sqlite3_free(expanded);
        return 0;
    }

    sqlite3* db_;
    std::vector<sqlite3_stmt*> statements_;
};

// "Save" of a fully answered child tool (every tab's rows, the five child
// pages and 80 grid calls, one transaction) beside bare SQLite running the
// very statements that changed the database in one such Save.
void Pair_ChildToolSave(benchmark::State& state)
{
    ChildServer server;
    Forms registry;
    BareRows bare(server.handle());
    frmAssesmentTool* tool = openTool();
    answerEverything(tool);
    auto* save = tool->control<QPushButton>(QStringLiteral("cmdATButton"), 0);
    save->click();
    bare.capture();
    if (!bare.capturedAll()) {
        state.SkipWithError("the tool's Save did not write every page and grid row");
        tool->unload();
        return;
    }
    // the Save as every later one runs, the record there already
    RecordedWrites writes(server.handle(), [&] { save->click(); });
    runPair(state, [&] { writes.run(); }, [&] { save->click(); });
    state.counters["statements"] = double(writes.size());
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
    runPair(state, [&] { benchmark::DoNotOptimize(bare.load()); }, [&] { openAndClose(tool, state); });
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
        openAndClose(tool, state);
    };
    runPair(state, [&] { openIn("B"); }, [&] { openIn("A"); });
}
BENCHMARK(Pair_ChildToolLoadOverAdult)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
