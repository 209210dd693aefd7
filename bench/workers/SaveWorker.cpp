// One workstation of the saves benchmark (bench/SaveTogetherBench.cpp): opens
// the data folder and saves assessment-and-referral records one after another
// as the record window's Save does, each a new record of one of the folder's
// admissions, its remarks naming the run, the workstation and the save.
//
//   quelcare_save_worker <folder> <run> <workstation> <saves>
//
// Prints "stored <n> refused <n> failed <n>" and, on the error output, the
// first failure's words. Exit status 0 when every save was stored.
#include "classification/ARRSteps.h"
#include "platform/db/Currency.h"
#include "platform/db/DbError.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // no GUI: a wait shows no cursor
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: quelcare_save_worker <folder> <run> <workstation> <saves>\n");
        return 2;
    }
    const QString run = args[2];
    const int workstation = args[3].toInt();
    const int saves = args[4].toInt();
    int stored = 0, refused = 0, failed = 0;
    QString firstFailure;
    try {
        auto c = EmbeddedConnection::open(args[1]);
        Recordset visits = c->open(sql(QStringLiteral(
            "SELECT P.HospNum, P.IdNum, IFNULL(M.QELNum, '') FROM PATIENT_DATA..tbPatient P "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum ORDER BY P.IdNum")));
        const QList<QVariantList> rows = visits.rows();
        if (rows.isEmpty())
            throw DbError(-1, QStringLiteral("save worker"), QStringLiteral("The folder has no admissions."));
        const QDate intake(2024, 6, 15);
        for (int i = 0; i < saves; ++i) {
            const QVariantList& v = rows[(workstation * saves + i) % rows.size()];
            const QString caseNumber = v[2].toString();
            const QVariantList values{v[0], v[1], caseNumber, QStringLiteral("C2"), QStringLiteral("IM"), QString(),
                                      QStringLiteral("bench %1 w%2 s%3").arg(run).arg(workstation).arg(i), intake,
                                      intake.addYears(1), QStringLiteral("W001"), QStringLiteral("E001"), QString(),
                                      QString(), QString(), QVariant::fromValue(Currency::fromInt(100)), QString(),
                                      QString(), QString(), QString(), QStringLiteral("Y"), QStringLiteral("1"),
                                      QString()};
            try {
                arr::storeAssessment(*c, values, caseNumber, v[1].toString());
                ++stored;
            } catch (const std::exception& e) {
                const QString why = describeError(e);
                if (firstFailure.isEmpty())
                    firstFailure = why;
                ++(why == busyDescription() ? refused : failed);
            }
        }
    } catch (const std::exception& e) {
        if (firstFailure.isEmpty())
            firstFailure = describeError(e);
        failed = saves - stored - refused;
    }
    std::printf("stored %d refused %d failed %d\n", stored, refused, failed);
    if (!firstFailure.isEmpty())
        std::fprintf(stderr, "%s\n", firstFailure.toLocal8Bit().constData());
    return stored == saves ? 0 : 1;
}
