#pragma once

#include "platform/db/Currency.h"

#include <QDateTime>
#include <QString>
#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

struct DateTimeParts;

// How the report runtime turns field values into text. Formats are written
// as the system writes them elsewhere: number pictures of '#', '0', ',' and
// '.' ("##,###,###,##0.00"), and date pictures with d, m, y, h, n/m, s and
// AM/PM ("mm/dd/yyyy", "hh:mm:ss AM/PM", "mmmm d, yyyy").
namespace ReportFormat {

bool isNumberPicture(const QString& format);
bool isDatePicture(const QString& format);  // any non-empty format that is not a number picture

// A date picture read once, to format many values alike.
class DatePicture {
public:
    explicit DatePicture(const QString& picture);
    QString format(const DateTimeParts& value) const;  // value valid
    // The widest text the picture can give (years 1 to 9999), with width()
    // measuring single texts that are then added up; negative when the width
    // is not known in advance (the workstation's own date form).
    double widest(const std::function<double(const QString&)>& width) const;

    struct Token {
        enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, AmPm, MonthOrMinute };
        Kind kind = Literal;
        int count = 0;
        QString text;  // literal text, or the AM/PM pattern as written
    };

private:
    QList<Token> tokens_;
    bool twelve_ = false;
};

// A date picture applied to a date and time.
QString formatDate(const QDateTime& value, const QString& picture);

// The value as a report shows it: with the picture when one is given and the
// value can take it, otherwise the workstation's default text (null gives "").
QString formatValue(const QVariant& value, const QString& format);

// Numeric reading of a value: numbers as they are, numeric text by the
// workstation's test, amounts exact. Empty when the value is not a number.
std::optional<Currency> toAmount(const QVariant& value);
std::optional<double> toNumber(const QVariant& value);
bool isNumberType(const QVariant& value);
bool isDateType(const QVariant& value);

// A date value, or a text that reads as one; invalid otherwise.
QDateTime toDateTime(const QVariant& value);

// Days since 30 Dec 1899 with the time as the fraction (spreadsheet dates).
double toSerialDate(const QDateTime& value);

} // namespace ReportFormat
