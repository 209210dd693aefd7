#pragma once

#include "Currency.h"
#include "DateWriter.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The workstation's regional settings in one place: number format, short-date
// form and the numeric-text test. Every use of "the workstation's format" goes
// through here so they all agree.
class Workstation {
public:
    struct Decimal {
        bool negative = false;
        QString integerDigits;   // digits only, may be empty (".5")
        QString fractionDigits;  // digits only
    };

    static Workstation& current();

    QChar decimalPoint() const { return decimalPoint_; }
    QChar groupSeparator() const { return groupSeparator_; }
    // Qt date format of the workstation's short date ("MM/dd/yyyy" by default).
    const QString& shortDateFormat() const { return shortDateFormat_; }
    void setShortDateFormat(const QString& qtFormat);
    void setSeparators(QChar decimalPoint, QChar groupSeparator);

    // Numeric text: reads completely as a decimal number; blanks around it,
    // a leading sign, thousands separators in the whole part and one decimal
    // point are allowed. Empty text is not numeric.
    bool isNumeric(const QString& text) const { return parseDecimal(text).has_value(); }
    std::optional<Decimal> parseDecimal(const QString& text) const;
    // An amount as the user means it: numeric text whose thousands separators,
    // if any, stand between groups of three digits ("1,500.50"). "1500,50"
    // (a decimal comma) or "1,5" is no amount rather than 150050 or 15.
    std::optional<Decimal> parseAmount(const QString& text) const;
    // The test of an amount once the user is done with it; isNumeric is the
    // test while it is being typed.
    bool isAmount(const QString& text) const { return parseAmount(text).has_value(); }
    std::optional<double> toNumber(const QString& text) const;

    // Number display with a format picture of '#', '0', ',' and '.', for
    // example "##,###,###,##0.00" or "0.00".
    QString formatNumber(double value, const QString& picture) const;
    QString formatNumber(Currency value, const QString& picture) const;
    // The amount format of screens and reports: "##,###,###,##0.00".
    QString formatAmount(Currency value) const { return formatNumber(value, amountPicture()); }
    static QString amountPicture() { return QStringLiteral("##,###,###,##0.00"); }
    // Shortest plain text of a number, no grouping ("1500", "0.25").
    QString plainNumber(double value) const;

    QString shortDate(const QDate& d) const;
    // Date with the time when it has one, as the client shows a date-and-time value.
    QString generalDate(const QDateTime& dt) const;
    QString generalDate(const DateTimeParts& p) const;
    // The same text, appended to out.
    void appendGeneralDate(QString& out, const DateTimeParts& p) const;
    // "mm/dd/yyyy", the form dates take in statements and most boxes.
    static QString usDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
    // Reads ISO text, the short-date form and "mm/dd/yyyy", with or without a time.
    QDateTime parseDateTime(const QString& text) const;

private:
    QChar decimalPoint_ = QLatin1Char('.');
    QChar groupSeparator_ = QLatin1Char(',');
    QString shortDateFormat_ = QStringLiteral("MM/dd/yyyy");
    DateWriter shortDateWriter_{shortDateFormat_};
    DateWriter timeWriter_{QStringLiteral("h:mm:ss AP")};
};
