#include "DemoClock.h"

#include "DemoData.h"
#include "DemoScript.h"

#include "platform/db/DbError.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoClock {

namespace {
QString text(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
} // namespace

DemoOptions resolve(const DemoOptions& options)
{
    DemoOptions o = options;
    if (!o.today.isValid()) {
        const QDateTime clock = QDateTime::currentDateTime();
        o.today = clock.date();
        o.time = clock.time();
    } else if (!o.time.isValid()) {
        o.time = QTime(12, 0);
    }
    o.time = QTime(o.time.hour(), o.time.minute(), o.time.second());  // the records keep no milliseconds
    return o;
}

QDateTime now(const DemoOptions& options)
{
    return QDateTime(options.today, options.time);
}

QDate workday(const DemoOptions& options)
{
    return options.time >= QTime(12, 0) ? options.today : options.today.addDays(-1);
}

void start(EmbeddedConnection& connection, const DemoOptions& options)
{
    runDemoScript(connection, "CREATE TEMP TABLE demo_clock (Now varchar(23) NOT NULL)");
    sqlite3* db = connection.handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray at = text(now(options)).toLatin1();
    int rc = sqlite3_prepare_v2(db, "INSERT INTO temp.demo_clock (Now) VALUES (?)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, at.constData(), static_cast<int>(at.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), QString::fromUtf8(sqlite3_errmsg(db)));
}

void settle(EmbeddedConnection& connection, const DemoOptions& options)
{
    const QString at = text(now(options));
    const char* const columns[][2] = {
        {"QEL..tbQELPatClassHistory", "TransDate"},    {"QEL..tbQELAssessmentReferral", "AssessDate"},
        {"QEL..tbQELCaseHistory", "UpdatedDate"},      {"BILLING..tbParsCDFAllocation", "TransDate"},
        {"BILLING..tbBillDailyBill", "TransDate"},     {"BILLING..tbBillOPDailyOut", "TransDate"},
        {"BILLING..tbBilling_UserLogin", "LoginDate"}, {"BILLING..tbBilling_UserLogin", "LogOutDate"},
        {"QEL..tbQELAssessment", "AssessDate"},        {"QEL..tbQELQFS", "TransDate"},
    };
    for (const auto& [table, column] : columns)
        connection.execute(sql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 > ?")
                                   .arg(QLatin1String(table), QLatin1String(column)),
                               {at, at}));
    runDemoScript(connection, "DROP TABLE temp.demo_clock");
}

} // namespace DemoClock
