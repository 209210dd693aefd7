/*
 * Converts between percent texts, plain numbers and stored fractions through the workstation's
 * number reading and writing; ShowPercent steps or normalises a percent text and records its
 * fraction in decPercent.
 */
#include "clsPercentages.h"

#include "platform/db/Workstation.h"

#include <QtGlobal>

std::optional<double> clsPercentages::readPercent(const QString& text)
{
    QString t = text.trimmed();
    // "25%" and " 25 " both read as 25; only one trailing % is removed.
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    if (t.trimmed().isEmpty())
        return std::nullopt;
    return Workstation::current().toNumber(t);
}

QString clsPercentages::percentText(double percent)
{
    return Workstation::current().plainNumber(percent) + QLatin1Char('%');
}

QString clsPercentages::fractionText(double fraction)
{
    return Workstation::current().plainNumber(fraction);
}

QString clsPercentages::fromFraction(const QString& fractionText)
{
    const auto fraction = Workstation::current().toNumber(fractionText);
    return fraction ? percentText(*fraction * 100) : QString();
}

QString clsPercentages::ShowPercent(const QString& mode, const QString& strPercent)
{
    const bool up = mode == QLatin1String("Up");
    const bool down = mode == QLatin1String("Down");
    const auto number = readPercent(strPercent);
    if (up || down) {
        if (!number) {
            decPercent = up ? 0.01 : 0.0;
            // This fallback is a bare number without the % sign, unlike the other results.
            return up ? QStringLiteral("1") : QStringLiteral("0");
        }
        // Example: "25%" up gives 26, "26%", decPercent 0.26; "100" up stays 100 and "0" down
        // stays 0.
        const double v = qBound(0.0, *number + (up ? 1.0 : -1.0), 100.0);
        decPercent = v / 100;
        return percentText(v);
    }
    if (mode == QLatin1String("None")) {
        if (!number)
            return QString();
        decPercent = *number / 100;
        return percentText(*number);
    }
    return QString();
}
