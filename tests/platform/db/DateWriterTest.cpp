/*
 * Checks DateWriter and the workstation's date texts against Qt's own formatting. Each format in
 * kFormats is paired with each date in kDates, and DateWriter::write on the date's parts must give
 * exactly what QLocale::c().toString gives. The workstation test swaps the short date format,
 * compares generalDate and shortDate with Qt's output, and then checks that invalid values give
 * empty text.
 */
#include "platform/db/DateWriter.h"
#include "platform/db/Workstation.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The dates reach the edges a format token can show: hours 0 and 12 for the AM/PM tokens,
// one-digit day and month for d and M, milliseconds of one to three digits for zzz, a leap day,
// and years whose two-digit form begins with a zero.
const QDateTime kDates[] = {
    QDateTime(QDate(2024, 6, 15), QTime(0, 0)),            // midnight
    QDateTime(QDate(2024, 6, 15), QTime(12, 0)),           // noon
    QDateTime(QDate(2024, 1, 5), QTime(0, 30, 5)),         // 12:30 AM, single-digit day and month
    QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)),
    QDateTime(QDate(2024, 2, 29), QTime(9, 7, 3, 40)),
    QDateTime(QDate(1900, 1, 1), QTime(0, 0)),             // the server's zero date
    QDateTime(QDate(1905, 3, 9), QTime(13, 1, 0, 5)),      // a two-digit year below 10
};

const char* const kFormats[] = {
    "MM/dd/yyyy", "M/d/yy", "dd-MM-yyyy", "d.M.yyyy", "yyyy/MM/dd HH:mm:ss", "h:mm:ss AP", "hh:mm ap",
    "H:m:s.zzz", "yyyyMMdd",
    // names, quotes and lone letters are Qt's to write
    "dddd, MMMM d, yyyy", "ddd MMM d yy", "'Day' d 'of' M", "yyy", "h:mm A",
};

TEST(DateWriter, WritesWhatQtWrites)
{
    for (const char* format : kFormats) {
        const QString f = QString::fromLatin1(format);
        const DateWriter writer(f);
        for (const QDateTime& dt : kDates) {
            SCOPED_TRACE((f + QLatin1Char(' ') + dt.toString(Qt::ISODateWithMs)).toStdString());
            // QLocale::c() fixes day names, month names and AM/PM to the C locale, so the expected
            // text does not depend on the machine running the test.
            EXPECT_EQ(writer.write(DateTimeParts::of(dt)), QLocale::c().toString(dt, f));
        }
    }
}

TEST(DateWriter, WorkstationGeneralDateFollowsTheShortDateFormat)
{
    Workstation& ws = Workstation::current();
    // The workstation is shared by all callers, so its short date format is saved before the loop
    // and put back after it.
    const QString before = ws.shortDateFormat();
    for (const char* shortDate : {"MM/dd/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd MMM yyyy"}) {
        ws.setShortDateFormat(QString::fromLatin1(shortDate));
        for (const QDateTime& dt : kDates) {
            SCOPED_TRACE((ws.shortDateFormat() + QLatin1Char(' ') + dt.toString(Qt::ISODateWithMs)).toStdString());
            QString expected = dt.date().toString(ws.shortDateFormat());
            // generalDate drops the time only when it is exactly midnight. Any other time, even
            // 00:30:05, is appended in 12-hour form, as in 12:30:05 AM.
            if (dt.time() != QTime(0, 0))
                expected += QLatin1Char(' ') + QLocale::c().toString(dt.time(), QStringLiteral("h:mm:ss AP"));
            EXPECT_EQ(ws.generalDate(dt), expected);
            EXPECT_EQ(ws.shortDate(dt.date()), dt.date().toString(ws.shortDateFormat()));
        }
    }
    ws.setShortDateFormat(before);
    EXPECT_EQ(ws.generalDate(QDateTime()), QString());
    EXPECT_EQ(ws.shortDate(QDate()), QString());
}

} // namespace
