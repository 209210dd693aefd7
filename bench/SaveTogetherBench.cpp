// Eight workstations saving in the record window at once: eight programs on
// one data folder (quelcare_save_worker), each saving records one after
// another as the window's Save does. A save waits for the others' as long as
// a command waits for the server, so none is refused and every one is stored,
// as a workstation that opens the folder afterwards reads.
#include "BenchSupport.h"

#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoData.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kWorkstations = 8;

int savesEach()
{
    return smallRun() ? 10 : 150;
}

// A small hospital's folder; every run's records carry its own name. Each
// repetition of the benchmark makes its own, so none reads back another's
// records or saves into a folder they have grown.
class SharedFolder {
public:
    SharedFolder()
    {
        auto c = EmbeddedConnection::create(dir_.path());
        DemoData::generate(*c, DemoOptions::tiny());
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

struct Outcome {
    int stored = 0;   // as the workstations reported
    int refused = 0;  // gave up waiting for another
    int failed = 0;   // any other failure
    int readBack = 0; // the run's records a fresh connection finds
    QString why;      // the first failure's words
};

// Starts the workstations at once, each saving its share, and waits for all.
Outcome saveTogether(const QString& folder, int workstations, int saves, const QString& run)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int w = 0; w < workstations; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(QUELCARE_SAVE_WORKER),
                 {folder, run, QString::number(w), QString::number(saves)});
        programs.push_back(std::move(p));
    }
    Outcome out;
    for (auto& p : programs) {
        if (!p->waitForFinished(10 * 60 * 1000)) {
            p->kill();
            p->waitForFinished();
        }
        // "stored <n> refused <n> failed <n>"
        const QStringList said = QString::fromLocal8Bit(p->readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        const QString errors = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
        if (said.size() == 6) {
            out.stored += said[1].toInt();
            out.refused += said[3].toInt();
            out.failed += said[5].toInt();
        } else {
            out.failed += saves;
        }
        if (out.why.isEmpty() && (!errors.isEmpty() || said.size() != 6))
            out.why = errors.isEmpty() ? QStringLiteral("a workstation ended without a word") : errors;
    }
    auto reader = EmbeddedConnection::open(folder);
    out.readBack = reader->open(sql(QStringLiteral("SELECT count(*) FROM tbQELAssessmentReferral WHERE Remarks LIKE ?"),
                                    {QStringLiteral("bench %1 %").arg(run)}))
                       .value(0)
                       .toInt();
    return out;
}

// Baseline: one workstation saving all the records alone. Measured: the
// eight at once, each its share. Every run of either must store every save.
void Pair_SaveTogether(benchmark::State& state)
{
    const SharedFolder folder;
    const int saves = savesEach();
    int runs = 0, refused = 0;
    QString wrong;
    auto check = [&](const Outcome& o, int expected) {
        refused += o.refused;
        if (wrong.isEmpty() && (o.refused > 0 || o.failed > 0 || o.stored != expected || o.readBack != expected))
            wrong = QStringLiteral("stored %1 of %2 (read back %3), refused %4, failed %5: %6")
                        .arg(o.stored).arg(expected).arg(o.readBack).arg(o.refused).arg(o.failed).arg(o.why);
    };
    const int total = kWorkstations * saves;
    auto run = [&](int workstations) {
        check(saveTogether(folder.path(), workstations, total / workstations, QStringLiteral("r%1").arg(++runs)), total);
    };
    runPair(state, [&] { run(1); }, [&] { run(kWorkstations); });
    state.counters["saves"] = total;
    state.counters["refused"] = refused;
    if (!wrong.isEmpty())
        state.SkipWithError(wrong.toStdString().c_str());
}

} // namespace

BENCHMARK(Pair_SaveTogether)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
