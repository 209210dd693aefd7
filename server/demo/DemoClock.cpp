#include "DemoClock.h"

#include "DemoData.h"

#include "platform/db/embedded/EmbeddedConnection.h"

#include <QDateTime>

namespace DemoClock {

void settle(EmbeddedConnection& connection, const DemoOptions& options)
{
    // The generator's "now": noon of a given day, else the clock.
    const QDateTime now = options.today.isValid() ? QDateTime(options.today, QTime(12, 0)) : QDateTime::currentDateTime();
    const QString at = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const char* const columns[][2] = {
        {"QEL..tbQELPatClassHistory", "TransDate"},    {"QEL..tbQELAssessmentReferral", "AssessDate"},
        {"QEL..tbQELCaseHistory", "UpdatedDate"},      {"BILLING..tbParsCDFAllocation", "TransDate"},
        {"BILLING..tbBillDailyBill", "TransDate"},     {"BILLING..tbBillOPDailyOut", "TransDate"},
        {"BILLING..tbBilling_UserLogin", "LoginDate"}, {"BILLING..tbBilling_UserLogin", "LogOutDate"},
        {"QEL..tbQELAssessment", "AssessDate"},
    };
    for (const auto& [table, column] : columns)
        connection.execute(sql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 > ?")
                                   .arg(QLatin1String(table), QLatin1String(column)),
                               {at, at}));
}

} // namespace DemoClock
