/*
 * Checks the date pictures that reports use. For each case, ReportFormat::formatDate and a
 * DatePicture built from the same picture must give the same text. A picture's widest() must be at
 * least as wide as every date it formats, and it returns a negative width for a picture whose
 * width cannot be known in advance.
 */
#include "platform/report/ReportFormat.h"

#include "platform/db/DateWriter.h"

#include <gtest/gtest.h>

#include <QDateTime>

TEST(ReportFormat, DatePicturesWriteEachField)
{
    // The cases show that "mm" means month in "mm/dd/yyyy" but minutes after an hour, so "hh:mm:ss
    // AM/PM" turns 14:07:09 into "02:07:09 PM". Midnight under "h:nn a/p" reads "12:05 a", year
    // 987 pads to "0987", and quoted text is copied as it stands.
    const struct {
        const char* picture;
        QDateTime value;
        const char* shown;
    } cases[] = {
        {"mm/dd/yyyy", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "03/05/2024"},
        {"m/d/yy", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "3/5/24"},
        {"mmmm d, yyyy", QDateTime(QDate(2024, 12, 25), QTime(0, 0)), "December 25, 2024"},
        {"ddd mmm dd", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "Tue Mar 05"},
        {"hh:mm:ss AM/PM", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "02:07:09 PM"},
        {"h:nn a/p", QDateTime(QDate(2024, 3, 5), QTime(0, 5)), "12:05 a"},
        {"yyyy-mm-dd hh:mm", QDateTime(QDate(987, 1, 2), QTime(9, 3)), "0987-01-02 09:03"},
        {"\"Day\" d", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "Day 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(ReportFormat::formatDate(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.shown));
        EXPECT_EQ(ReportFormat::DatePicture(QString::fromLatin1(c.picture)).format(DateTimeParts::of(c.value)),
                  QString::fromLatin1(c.shown));
    }
    // A null date time gives an empty string, not a formatted value.
    EXPECT_EQ(ReportFormat::formatDate(QDateTime(), QStringLiteral("mm/dd/yyyy")), QString());
}

// The bound a report relies on to leave a date column's cells unmeasured.
TEST(ReportFormat, NoDateIsWiderThanItsPicturesWidest)
{
    // Width is the count of characters, so widest() is measured in the same unit as the formatted
    // text it is compared with.
    auto characters = [](const QString& s) { return static_cast<double>(s.size()); };
    for (const char* picture : {"mm/dd/yyyy", "m/d/yy", "mmmm d, yyyy", "dddd mmm d", "h:nn AM/PM", "hh:mm:ss a/p"}) {
        SCOPED_TRACE(picture);
        const ReportFormat::DatePicture p{QString::fromLatin1(picture)};
        const double widest = p.widest(characters);
        ASSERT_GT(widest, 0);
        double seen = 0;
        // Walks every day of 2023 and 2024, which covers every month and weekday name. The time
        // varies with the date: 5 March gives 05:12:05, and day % 24 reaches each hour from 0 to
        // 23, so both halves of the day are seen.
        for (QDate d(2023, 1, 1); d < QDate(2025, 1, 1); d = d.addDays(1)) {
            const QDateTime at(d, QTime(d.day() % 24, d.month() * 4, d.day()));
            seen = std::max(seen, characters(p.format(DateTimeParts::of(at))));
        }
        EXPECT_LE(seen, widest);
    }
    // the workstation's own date form has no bound known in advance
    EXPECT_LT(ReportFormat::DatePicture(QStringLiteral("ddddd")).widest(characters), 0);
}
