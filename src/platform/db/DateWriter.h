#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// A date and time as its fields, with no time zone: what a result cell holds
// and what a list shows, read without building a local-time QDateTime.
struct DateTimeParts {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;

    static DateTimeParts of(const QDateTime& dt);
    static DateTimeParts of(const QDate& d);
    bool isValid() const;
    bool isMidnight() const { return hour == 0 && minute == 0 && second == 0 && msec == 0; }
    QDateTime toDateTime() const;  // local time, as the rest of the client reads dates
};

// Writes dates in one Qt date-time format, read once: a list of thousands of
// dates pays for the format's parsing a single time. The numeric fields
// (d, dd, M, MM, yy, yyyy, h, hh, H, HH, m, mm, s, ss, zzz, AP, ap) and
// separators are written directly; a format with names, quotes or other
// letters is handed to Qt whole, so the text is always Qt's.
class DateWriter {
public:
    explicit DateWriter(const QString& qtFormat = QString());

    const QString& format() const { return format_; }
    QString write(const DateTimeParts& p) const;
    void append(QString& out, const DateTimeParts& p) const;
    // Writing straight into a buffer, for a caller that writes many: when
    // writes(p), writeTo() puts at most maxLength() characters at `to` and
    // returns where they end.
    bool writes(const DateTimeParts& p) const { return !byQt_ && p.year >= 1 && p.year <= 9999; }
    qsizetype maxLength() const { return tokens_.size() * 4; }
    char16_t* writeTo(char16_t* to, const DateTimeParts& p) const;

private:
    enum class Field : quint8 {
        Literal, Day, Day2, Month, Month2, Year2, Year4, Hour, Hour2, Hour24, Hour24_2,
        Minute, Minute2, Second, Second2, Msec3, AmPm, ampm
    };
    struct Token {
        Field field;
        QChar literal;
    };

    QString format_;
    QList<Token> tokens_;
    bool twelveHour_ = false;
    bool byQt_ = false;
};
