/*
 * Builds the demo databases the benchmarks read and keeps them open for the rest of the process.
 * scaleOptions fixes the size and the data's today. scaleFolder names a temporary folder after a
 * hash of the schema files, the generator version, the seed and that today, so a change to any of
 * them leads to a new folder rather than stale data. buildScaleServer fills that folder under a
 * lock file and marks it finished with a READY file, so later programs reuse it instead of
 * generating again. scaleServer holds one connection per patient count; a small run uses a
 * temporary folder instead.
 */
#include "ScaleServer.h"

#include "BenchSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {
// Hashed into the folder name, so bumping it makes every benchmark build a fresh folder instead of
// opening an old one.
constexpr int kGeneratorVersion = 25;  // bump when DemoData changes what it writes
} // namespace

bool smallRun()
{
    // Read once and cached, so the variable must be set before the first call; main sets it while
    // reading its arguments.
    static const bool small = qEnvironmentVariableIntValue("QUELCARE_BENCH_SMALL") != 0;
    return small;
}

// A positive count overrides the scale default, but a small run forces 2,000 whatever is asked.
// The fixed today keeps the generated dates, and the periods benchmarks derive from them, the same
// from run to run.
DemoOptions scaleOptions(int patients)
{
    DemoOptions o = DemoOptions::scale();
    if (patients > 0)
        o.patients = patients;
    if (smallRun())
        o.patients = 2000;
    o.today = QDate(2024, 6, 15);
    return o;
}

static QString scaleFolder(const DemoOptions& o)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QDirIterator it(QStringLiteral(":/server/schema"), {QStringLiteral("*.sql")}, QDir::Files);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // Sorted so the hash does not depend on the order the resource iterator lists the files in.
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    hash.addData(QStringLiteral("%1/%2/%3").arg(kGeneratorVersion).arg(o.seed).arg(o.today.toString(Qt::ISODate)).toUtf8());
    // The patient count stays readable in the name, followed by the first 12 hex digits of the
    // hash.
    return QDir(QDir::tempPath()).filePath(
        QStringLiteral("quelcare-bench-%1-%2").arg(o.patients).arg(QString::fromLatin1(hash.result().toHex().left(12))));
}

static std::unique_ptr<EmbeddedConnection> buildScaleServer(const DemoOptions& options)
{
    // The static directory is shared by every small build; that works because a small run always
    // asks for 2,000 patients, so scaleServer builds only once.
    if (smallRun()) {
        // built afresh and removed at the end: a run that only checks that
        // every benchmark runs leaves nothing behind
        static QTemporaryDir dir;
        auto c = EmbeddedConnection::create(dir.path());
        DemoData::generate(*c, options);
        return c;
    }
    const QString folder = scaleFolder(options);
    const QString ready = QDir(folder).filePath(QStringLiteral("READY"));
    // Two benchmark programs started together build it once: the second
    // waits for the first and finds it ready.
    QLockFile building(folder + QStringLiteral(".lock"));
    // A stale time of 0 stops a long build from being judged stale by its age and taken over by a
    // second program.
    building.setStaleLockTime(0);
    building.lock();
    // READY is written only after generation and close, so a folder left half built by an
    // interrupted run lacks it and is wiped and rebuilt.
    if (!QFile::exists(ready)) {
        QDir(folder).removeRecursively();
        auto c = EmbeddedConnection::create(folder);
        QElapsedTimer timer;
        timer.start();
        const DemoSummary s = DemoData::generate(*c, options);
        const QString line = QStringLiteral("%1 patients, %2 admissions, %3 out-patient and %4 ER visits, %5 bill lines in %6 ms\n")
                                 .arg(s.patients).arg(s.admissions).arg(s.outPatientVisits).arg(s.erVisits)
                                 .arg(s.billLines).arg(timer.elapsed());
        std::fprintf(stderr, "Built the scale server in %s: %s", qPrintable(folder), qPrintable(line));
        c->close();
        QFile marker(ready);
        if (marker.open(QIODevice::WriteOnly))
            marker.write(line.toUtf8());
    }
    return EmbeddedConnection::open(folder);
}

EmbeddedConnection& scaleServer(int patients)
{
    // Keyed by the resolved count, so two calls that resolve to the same size share one
    // connection; the connections live until the program exits.
    static std::map<int, std::unique_ptr<EmbeddedConnection>> servers;
    const DemoOptions options = scaleOptions(patients);
    std::unique_ptr<EmbeddedConnection>& server = servers[options.patients];
    if (!server)
        server = buildScaleServer(options);
    return *server;
}
