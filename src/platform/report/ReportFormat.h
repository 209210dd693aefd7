#pragma once

#include "platform/db/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// How the report runtime turns field values into text. Formats are written
// as the system writes them elsewhere: number pictures of '#', '0', ',' and
// '.' ("##,###,###,##0.00"), and date pictures with d, m, y, h, n/m, s and
// AM/PM ("mm/dd/yyyy", "hh:mm:ss AM/PM", "mmmm d, yyyy").
namespace ReportFormat {

bool isNumberPicture(const QString& format);
bool isDatePicture(const QString& format);  // any non-empty format that is not a number picture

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
