#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable Qt values in GoogleTest's messages (QStringList and QVariantList
// print through these element by element).

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"' << b.toStdString() << '"';
}

inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}

inline void PrintTo(const QDateTime& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODateWithMs).toStdString()
                        : std::string("(invalid date-time)"));
}

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (!v.isValid() || v.isNull()) {
        *os << "NULL";
        return;
    }
    *os << v.metaType().name() << '(';
    if (v.metaType().id() == QMetaType::QString)
        PrintTo(v.toString(), os);
    else
        *os << v.toString().toStdString();
    *os << ')';
}
