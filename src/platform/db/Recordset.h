#pragma once

#include "Currency.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// A client-side result: every row is fetched when it is opened. A cursor walks
// the rows as the callers expect (EOF, MoveNext); fields are found by name
// without regard to case.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QList<QMetaType> types, QList<QVariantList> rows);

    bool isOpen() const { return open_; }
    void close();

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool eof() const { return pos_ >= recordCount(); }
    bool bof() const { return pos_ < 0 || recordCount() == 0; }
    int position() const { return pos_; }  // 0-based; recordCount() when past the end
    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = recordCount() > 0 ? recordCount() - 1 : 0; }
    void moveNext();
    void movePrevious();
    void moveTo(int row);

    int fieldCount() const { return static_cast<int>(columns_.size()); }
    QString fieldName(int index) const { return columns_.value(index); }
    const QStringList& fieldNames() const { return columns_; }
    QMetaType fieldType(int index) const { return types_.value(index); }
    int fieldIndex(const QString& name) const;  // -1 when the result has no such column
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Values of the current row. Asking for a column the result lacks, or
    // reading at EOF, throws DbError as the server's provider would.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool isNull(const QString& name) const;
    // A yes/no column: a boolean, a number other than 0 or the text "True";
    // null reads as false.
    bool flag(const QString& name) const;
    QString text(const QString& name) const;       // null reads as ""
    QString text(int index) const;
    double number(const QString& name) const;      // null or non-numeric reads as 0
    Currency currency(const QString& name) const;  // null or non-numeric reads as 0
    QDateTime dateTime(const QString& name) const; // invalid when null or unreadable

    const QList<QVariantList>& rows() const { return rows_; }

    // Text form of a value as the client shows it by default.
    static QString toText(const QVariant& v);
    static QDateTime toDateTime(const QVariant& v);

private:
    int requireIndex(const QString& name) const;

    QStringList columns_;
    QList<QMetaType> types_;
    QList<QVariantList> rows_;
    int pos_ = 0;
    bool open_ = false;
};
