#include "DemoCaseNumbers.h"

#include "DemoData.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoCaseNumbers {

void create(EmbeddedConnection& connection, const DemoOptions& options)
{
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    const QString year = QString::number(today.year());
    // The last unclassified patients who have a visit, so the list finds them,
    // and no record that would give them another class.
    Recordset rs = connection.open(sql(QStringLiteral(
        "SELECT HospNum FROM PATIENT_DATA..tbMaster M WHERE QELNum IS NULL "
        "AND EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.HospNum = M.HospNum) "
        "AND NOT EXISTS (SELECT 1 FROM tbQELAssessmentReferral A WHERE A.HospNum = M.HospNum) "
        "ORDER BY HospNum DESC LIMIT 2")));
    const struct {
        QVariant classCode;
        QVariant expiry;
    } cases[] = {
        {QVariant(), QVariant()},
        {QStringLiteral("  "), today.addDays(180).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"))},
    };
    // Every ten-figure number a record carries, the patient master's and the unit's own.
    static const QString inUse = QStringLiteral(
        "(SELECT N FROM (SELECT QELNum AS N FROM PATIENT_DATA..tbMaster UNION SELECT QELNumber FROM tbQELIntakeSheet "
        "UNION SELECT QELNumber FROM tbQELAssessmentToolRecord UNION SELECT QELNum FROM tbQELAssessmentReferral) "
        "WHERE N GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]')");
    // They take the year's next numbers.
    int last = connection.open(sql(QStringLiteral("SELECT MAX(CAST(substr(N, 5) AS int)) FROM %1 WHERE substr(N, 1, 4) = ?")
                                       .arg(inUse),
                                   {year}))
                   .value(0)
                   .toInt();
    for (const auto& c : cases) {
        if (rs.eof())
            break;
        connection.execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = ?, QELClassification = ?, "
                                              "QELDiscountExpiry = ? WHERE HospNum = ?"),
                               {year + QString::number(++last).rightJustified(6, QLatin1Char('0')), c.classCode,
                                c.expiry, rs.text(0)}));
        rs.moveNext();
    }
    // The counter of each year stands at the last number given in it, so a new one follows them.
    connection.execute(sql(QStringLiteral("INSERT INTO tbQELCaseNumberCounter (CaseYear, LastNumber) "
                                          "SELECT CAST(substr(N, 1, 4) AS int), MAX(CAST(substr(N, 5) AS int)) "
                                          "FROM %1 GROUP BY substr(N, 1, 4)")
                               .arg(inUse)));
}

} // namespace DemoCaseNumbers
