#include "CaseNumberProcedures.h"

#include "EmbeddedConnection.h"
#include "EmbeddedProcedures.h"
#include "platform/db/Sql.h"

namespace {

constexpr int kLastOfYear = 999999;

// The next case number nobody owns: the year and a six-digit count, ten
// characters. Numbers typed by hand may already own a count; those are skipped,
// as are numbers a patient's records still carry after the patient master lost
// them (Delete QEL Number), so that no two patients' records share one.
Recordset getNewQelNumber(EmbeddedConnection& db, QVariantList& args)
{
    const int year = db.open(sql(QStringLiteral("SELECT CAST(substr(GETDATE(), 1, 4) AS int) AS CaseYear")))
                         .value(0)
                         .toInt();
    db.execute(sql(QStringLiteral("INSERT INTO tbQELCaseNumberCounter (CaseYear, LastNumber) SELECT ?, 0 "
                                  "WHERE NOT EXISTS (SELECT 1 FROM tbQELCaseNumberCounter WHERE CaseYear = ?)"),
                   {year, year}));
    for (;;) {
        db.execute(sql(QStringLiteral("UPDATE tbQELCaseNumberCounter SET LastNumber = LastNumber + 1 WHERE CaseYear = ?"),
                       {year}));
        const int last = db.open(sql(QStringLiteral("SELECT LastNumber FROM tbQELCaseNumberCounter WHERE CaseYear = ?"),
                                     {year}))
                             .value(0)
                             .toInt();
        if (last > kLastOfYear)
            throw DbError(50000, QStringLiteral("QEL_GetNewQELNumber"),
                          QStringLiteral("No case numbers are left for %1.").arg(year));
        const QString number = QString::number(year) + QString::number(last).rightJustified(6, QLatin1Char('0'));
        const bool owned = !db.open(sql(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbMaster WHERE QELNum = ? "
                                                       "UNION ALL SELECT 1 FROM tbQELIntakeSheet WHERE QELNumber = ? "
                                                       "UNION ALL SELECT 1 FROM tbQELAssessmentReferral WHERE QELNum = ? "
                                                       "UNION ALL SELECT 1 FROM tbQELAssessmentToolRecord WHERE QELNumber = ?"),
                                        {number, number, number, number}))
                                .eof();
        if (!owned) {
            args[0] = number;
            return Recordset();
        }
    }
}

} // namespace

void registerCaseNumberProcedures()
{
    EmbeddedProcedures::registerProcedure(QStringLiteral("QEL"), QStringLiteral("QEL_GetNewQELNumber"),
                                          QStringLiteral("@QELNum varchar(10) OUTPUT"), &getNewQelNumber);
}
