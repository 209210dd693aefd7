// What a stored-procedure call of the embedded server adds to its statements:
// the assessment tool's medical-data save (19 parameters; the record made when
// missing, then updated) called through the connection, beside the same two
// statements prepared once and run bare on SQLite. Each turn saves 200
// admissions in one transaction, on both sides.

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/EmbeddedProcedures.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"

namespace {

// Looked up among the QEL procedures for the bare side, and called by its qualified name "QEL.."
// plus this name through the connection.
const QString kProcedure = QStringLiteral("sp_QEL_SaveOtherPatientInfo_AT");
// The number of saves each side makes per turn, inside one transaction; also reported as the
// "calls" counter.
constexpr int kCalls = 200;

// The arguments of each call: the admission, then its answers at the lengths a
// worker types them.
std::vector<QVariantList> arguments(int round)
{
    // Yields 200 argument lists. The two keys depend only on i, so every round saves the same 200
    // records. For i = 7 the first key is "0930" followed by "0007", and the second is "93"
    // followed by "0007". Only the third value carries the round, so each round stores a diagnosis
    // that no other round writes.
    std::vector<QVariantList> calls;
    calls.reserve(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        calls.push_back({QStringLiteral("0930%1").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("93%1").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK (%1)").arg(round),
                         QStringLiteral("PNEUMONIA, RESOLVING"), QStringLiteral("FEVER AND COUGH FOR FIVE DAYS"),
                         QStringLiteral("ANTIBIOTICS, NEBULISATION, CHEST PHYSIOTHERAPY"),
                         QStringLiteral("THE BARANGAY HEALTH CENTRE IS 3 KM AWAY; A TRICYCLE RIDE"),
                         QStringLiteral("HERBAL MEDICINE AT HOME"), QStringLiteral("NO MEANS TO BUY THE MEDICINES"),
                         QStringLiteral("GOOD"), QStringLiteral("AMOXICILLIN 500 MG, PARACETAMOL 500 MG"),
                         QStringLiteral("DR. JOSE MARIA DELA CRUZ"), QStringLiteral("03/15/2024"),
                         QStringLiteral("DISTANCE AND COST OF TRANSPORT"), QStringLiteral("NO"), QStringLiteral("YES"),
                         QStringLiteral("YES"), QStringLiteral("NO"), QStringLiteral("NO")});
    }
    return calls;
}

// The procedure's statements prepared once, each marker bound by its name to
// the argument of that parameter.
class BareProcedure {
public:
    // Each statement is prepared with SQLITE_PREPARE_PERSISTENT, because it is reused for every
    // call. A failed prepare throws DbError with SQLite's message. The marker names are then
    // matched case-insensitively against the procedure's parameter names. The position of each
    // match in `arguments` gives the marker it binds: entry 0 feeds marker 1.
    BareProcedure(sqlite3* db, const ProcedureDefinition& p) : db_(db)
    {
        for (const tsql::Statement& s : p.statements) {
            Prepared prepared;
            const QByteArray text = s.text.toUtf8();
            if (sqlite3_prepare_v3(db_, text.constData(), -1, SQLITE_PREPARE_PERSISTENT, &prepared.st, nullptr) != SQLITE_OK)
                throw DbError(sqlite3_errcode(db_), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db_)));
            for (int m = 1; m <= sqlite3_bind_parameter_count(prepared.st); ++m) {
                const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(prepared.st, m));
                for (int k = 0; k < p.parameters.size(); ++k) {
                    if (p.parameters[k].name.compare(name, Qt::CaseInsensitive) == 0)
                        prepared.arguments.push_back(k);
                }
            }
            statements_.push_back(std::move(prepared));
        }
    }
    // Only the statements are finalized. The database handle belongs to the connection it came
    // from and is left open.
    ~BareProcedure()
    {
        for (const Prepared& p : statements_)
            sqlite3_finalize(p.st);
    }

    // Runs the statements in the procedure's order. Every argument is bound as its text.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because `utf8` is destroyed at the end of each
    // pass. Bindings are not cleared between calls, but each call rebinds every marker.
    void run(const QVariantList& args)
    {
        for (const Prepared& p : statements_) {
            for (size_t m = 0; m < p.arguments.size(); ++m) {
                const QByteArray utf8 = args[p.arguments[m]].toString().toUtf8();
                sqlite3_bind_text(p.st, int(m) + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            // Any rows are stepped through and discarded. A failed step surfaces as the return of
            // the following reset, which is why the error check is made there.
            while (sqlite3_step(p.st) == SQLITE_ROW) {
            }
            if (sqlite3_reset(p.st) != SQLITE_OK)
                throw DbError(sqlite3_errcode(db_), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db_)));
        }
    }

private:
    struct Prepared {
        sqlite3_stmt* st = nullptr;
        std::vector<int> arguments;  // for each marker, from 1
    };
    sqlite3* db_;
    std::vector<Prepared> statements_;
};

// Runs a statement whose result is not needed; any failure becomes a DbError carrying SQLite's
// message.
void exec(sqlite3* db, const char* statement)
{
    if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(sqlite3_errcode(db), QStringLiteral("bench"), QString::fromUtf8(sqlite3_errmsg(db)));
}

// Reads back the column the third argument is saved into, for the record keyed by the first two
// arguments, so a caller can compare it with args[2].
QString storedDiagnosis(EmbeddedConnection& server, const QVariantList& args)
{
    return server
        .open(sql(QStringLiteral("SELECT ATMedDataAdmDiag FROM tbQELAssessmentToolRecord WHERE HospNum = ? AND IDNum = ?"),
                  {args[0], args[1]}))
        .textAt(0, 0);
}

void Pair_ProcedureCall(benchmark::State& state)
{
    auto server = EmbeddedConnection::open(QStringLiteral(":memory:"));
    const ProcedureHandle procedure = EmbeddedProcedures::find(QStringLiteral("QEL"), kProcedure);
    // The bare statements use the connection's own handle, so both sides write to the same
    // in-memory tables.
    BareProcedure bare(server->handle(), *procedure);
    const std::vector<QVariantList> bareCalls = arguments(1);
    const std::vector<QVariantList> calls = arguments(2);
    const Sql name = call(QStringLiteral("QEL..") + kProcedure);
    runPair(
        state,
        [&] {
            // BEGIN IMMEDIATE takes the write lock at the start, so the 200 bare saves commit
            // together, as the connection side's do between beginTrans and commitTrans.
            exec(server->handle(), "BEGIN IMMEDIATE");
            for (const QVariantList& args : bareCalls)
                bare.run(args);
            exec(server->handle(), "COMMIT");
        },
        [&] {
            server->beginTrans();
            for (const QVariantList& args : calls)
                server->execute(Sql{Sql::Kind::Procedure, name.text, args});
            server->commitTrans();
        });
    // Each side saves what it is given.
    const QVariantList bareCheck = arguments(3).front();
    bare.run(bareCheck);
    const bool bareSaved = storedDiagnosis(*server, bareCheck) == bareCheck[2].toString();
    const QVariantList callCheck = arguments(4).front();
    server->execute(Sql{Sql::Kind::Procedure, name.text, callCheck});
    if (!bareSaved || storedDiagnosis(*server, callCheck) != callCheck[2].toString())
        state.SkipWithError("a save did not store its arguments");
    state.counters["calls"] = kCalls;
    // The parameter count comes from the procedure definition itself.
    state.counters["parameters"] = static_cast<double>(procedure->parameters.size());
}
BENCHMARK(Pair_ProcedureCall)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
