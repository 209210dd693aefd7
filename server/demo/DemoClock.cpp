/*
 * Fixes the moment the demo data is made, exposes it and the unit's working hours to the
 * generator's SQL, and at the end pulls late timestamps back to that moment. resolve() fixes the
 * options once; start() runs before any generator step, creating temp.demo_clock, registering
 * demo_unit_time and setting the server clock; settle() runs last, rewriting late timestamps and
 * undoing what start() made. Moments are counted as minutes from Julian day 0, so day = minute /
 * kDay and the minute of the day = minute % kDay.
 */
#include "DemoClock.h"

#include "DemoData.h"
#include "DemoScript.h"

#include "platform/db/DbError.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/ServerFunctions.h"

#include <sqlite3.h>

#include <cstdio>

namespace DemoClock {

namespace {

QString text(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

constexpr qint64 kDay = 24 * 60;
constexpr int kSpread = 120;  // how far past the opening (or before the closing) a moved moment lands

// demo_unit_time(at): unitAtOrAfter on a stored date text; a moment already in
// the unit's hours comes back as it is, seconds and all.
void unitTimeFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    const char* at = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // Only the date, hour and minute are read, so seconds are ignored; a NULL or unparseable text
    // yields NULL.
    if (!at || std::sscanf(at, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute) != 5) {
        sqlite3_result_null(context);
        return;
    }
    const qint64 given = QDate(year, month, day).toJulianDay() * kDay + hour * 60 + minute;
    const qint64 moved = unitAtOrAfter(given);
    // A moment already in hours returns the stored value itself, keeping its seconds and
    // milliseconds.
    if (moved == given) {
        sqlite3_result_value(context, values[0]);
        return;
    }
    const QDate date = QDate::fromJulianDay(moved / kDay);
    const int m = static_cast<int>(moved % kDay);
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:00.000", date.year(), date.month(), date.day(), m / 60,
                  m % 60);
    sqlite3_result_text(context, out, -1, SQLITE_TRANSIENT);
}

} // namespace

DemoOptions resolve(const DemoOptions& options)
{
    DemoOptions o = options;
    // No day means the wall clock; a day without a time means noon, which workday() then treats as
    // today.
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
    // Exactly noon already counts as today.
    return options.time >= QTime(12, 0) ? options.today : options.today.addDays(-1);
}

qint64 unitAtOrAfter(qint64 minute)
{
    const qint64 day = minute / kDay;
    const int of = static_cast<int>(minute % kDay);
    if (of >= kUnitOpens && of < kUnitCloses)
        return minute;
    // Example: 21:30 (of 1290) moves to the next day at 420 + 1290 % 120 = 510, that is 08:30;
    // 05:00 (of 300) stays on its day at 420 + 60, that is 08:00.
    return (of < kUnitOpens ? day : day + 1) * kDay + kUnitOpens + of % kSpread;
}

qint64 unitAtOrBefore(qint64 minute)
{
    const qint64 day = minute / kDay;
    const int of = static_cast<int>(minute % kDay);
    if (of >= kUnitOpens && of < kUnitCloses)
        return minute;
    // Example: 19:00 (of 1140) goes to 1020 - 1 - 60 = 959, 15:59 the same day; 05:00 goes to
    // 15:59 the day before.
    return (of >= kUnitCloses ? day : day - 1) * kDay + kUnitCloses - 1 - of % kSpread;
}

QDateTime unitNow(const DemoOptions& options)
{
    const QDateTime at = now(options);
    const int of = at.time().msecsSinceStartOfDay() / 60000;
    if (of >= kUnitOpens && of < kUnitCloses)
        return at;
    // Before opening the answer is the previous day's closing time, after closing the same day's.
    return QDateTime(of < kUnitOpens ? at.date().addDays(-1) : at.date(), QTime(kUnitCloses / 60, kUnitCloses % 60));
}

void start(EmbeddedConnection& connection, const DemoOptions& options)
{
    runDemoScript(connection, "CREATE TEMP TABLE demo_clock (Now varchar(23) NOT NULL, UnitNow varchar(23) NOT NULL)");
    sqlite3* db = connection.handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray at = text(now(options)).toLatin1();
    const QByteArray unitAt = text(unitNow(options)).toLatin1();
    int rc = sqlite3_prepare_v2(db, "INSERT INTO temp.demo_clock (Now, UnitNow) VALUES (?, ?)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, at.constData(), static_cast<int>(at.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, unitAt.constData(), static_cast<int>(unitAt.size()), SQLITE_TRANSIENT);
        // Any step result other than SQLITE_DONE becomes a generic error, so the message comes
        // from sqlite3_errmsg below.
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    // Finalizing runs on every path, including a failed prepare that leaves st null.
    sqlite3_finalize(st);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "demo_unit_time", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        unitTimeFunction, nullptr, nullptr, nullptr);
    // The procedures the generator runs judge what holds (a class, an expiry) as of the data's moment.
    if (rc == SQLITE_OK)
        embedded::setServerClock(db, now(options));
    // Each later step runs only if the previous one succeeded, so the first failure is the one
    // reported.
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
    // Text comparison works because every stored date uses the same fixed-width yyyy-MM-dd
    // HH:mm:ss.zzz form; NULL values never compare greater and stay NULL.
    for (const auto& [table, column] : columns)
        connection.execute(sql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 > ?")
                                   .arg(QLatin1String(table), QLatin1String(column)),
                               {at, at}));
    // Passes no moment, undoing the server clock start() set.
    embedded::setServerClock(connection.handle(), std::nullopt);
    runDemoScript(connection, "DROP TABLE temp.demo_clock");
    // Registering the name with null function pointers removes demo_unit_time from the connection.
    sqlite3_create_function_v2(connection.handle(), "demo_unit_time", 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

} // namespace DemoClock
