#include "BirthDate.h"

#include "shell/Lookups.h"

#include <QDate>
#include <QStringList>

namespace {

// The box's mask is "##/##/####", so its text always splits at "/".
const QLatin1Char kSeparator('/');

bool allDigits(const QString& part, int minLength, int maxLength)
{
    if (part.size() < minLength || part.size() > maxLength)
        return false;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The date of a month/day/year text; invalid when it is none. A year typed
// short (the mask's last places left blank) is refused rather than guessed.
QDate dateOf(const QString& text)
{
    const QStringList parts = text.split(kSeparator);
    if (parts.size() != 3)
        return {};
    const QString month = parts[0].trimmed();
    const QString day = parts[1].trimmed();
    const QString year = parts[2].trimmed();
    if (!allDigits(month, 1, 2) || !allDigits(day, 1, 2) || !allDigits(year, 4, 4))
        return {};
    return QDate(year.toInt(), month.toInt(), day.toInt());
}

// A birth date: after 1 January 1800, not later than today.
bool isBirthDate(const QDate& date)
{
    return date.isValid() && date.year() > 1800 && date <= QDate::currentDate();
}

} // namespace

bool IsDateText(const QString& text)
{
    return dateOf(text).isValid();
}

QString BirthDateToStore(const QString& cell)
{
    const QString text = cell.trimmed();
    return IsDateText(text) ? text : QString();
}

bool IsValidBirthDate(const QString& text)
{
    GetServerDate();
    return isBirthDate(dateOf(text));
}

FlexGridRefusal BirthDateRefusal(const QString& cell)
{
    QString figures = cell;
    if (figures.remove(kSeparator).trimmed().isEmpty())
        return {};
    if (isBirthDate(dateOf(cell.trimmed())))
        return {};
    return {QStringLiteral("You have entered an invalid birthdate."), Msg::Critical, QStringLiteral("Notification")};
}
