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
        const char* number;
        QVariant classCode;
        QVariant expiry;
    } cases[] = {
        {"700001", QVariant(), QVariant()},
        {"700002", QStringLiteral("  "), today.addDays(180).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"))},
    };
    for (const auto& c : cases) {
        if (rs.eof())
            return;
        connection.execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = ?, QELClassification = ?, "
                                              "QELDiscountExpiry = ? WHERE HospNum = ?"),
                               {year + QLatin1String(c.number), c.classCode, c.expiry, rs.text(0)}));
        rs.moveNext();
    }
}

} // namespace DemoCaseNumbers
