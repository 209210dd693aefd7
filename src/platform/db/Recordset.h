#pragma once

#include "Currency.h"
#include "DateWriter.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// A client-side result: every row is fetched when it is opened. A cursor walks
// the rows as the callers expect (EOF, MoveNext); fields are found by name
// without regard to case.
//
// A result the embedded server reads keeps its rows as the engine gave them
// (numbers, UTF-8 bytes, date fields) and makes a QVariant or a text only when
// a value is read: a large search pays for the values shown, not for all of
// them. Copies share the rows and outlive the connection.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QList<QMetaType> types, QList<QVariantList> rows);

    bool isOpen() const { return open_; }
    void close();

    int recordCount() const;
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
    QString text(const QString& name) const;       // null reads as ""
    QString text(int index) const;
    double number(const QString& name) const;      // null or non-numeric reads as 0
    Currency currency(const QString& name) const;  // null or non-numeric reads as 0
    QDateTime dateTime(const QString& name) const; // invalid when null or unreadable

    // Any row's value, without moving the cursor; the same rules as value()
    // and text(). textAt() goes from the stored bytes to the text directly.
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    // The fields of a date-and-time value; nothing for a null or a value
    // that is not a date.
    std::optional<DateTimeParts> dateAt(int row, int column) const;

    // Every row as values (built on the first call for a packed result).
    const QList<QVariantList>& rows() const;

    // Text form of a value as the client shows it by default.
    static QString toText(const QVariant& v);
    static QDateTime toDateTime(const QVariant& v);

private:
    friend class RecordsetBuilder;
    struct Data;

    int requireIndex(const QString& name) const;
    void requireCell(int row, int column) const;

    QStringList columns_;
    QList<QMetaType> types_;
    std::shared_ptr<const Data> data_;
    int pos_ = 0;
    bool open_ = false;
};

// Fills a packed Recordset cell by cell, row by row, as a backend reads its
// result. A typed null reads as a null of its column's declared type.
class RecordsetBuilder {
public:
    explicit RecordsetBuilder(int columns);
    ~RecordsetBuilder();

    void null(bool typed);
    void integer(qint64 v, bool asInt);  // asInt: an int value, else a 64-bit one
    void real(double v);
    void text(const char* utf8, qsizetype bytes);
    void blob(const void* bytes, qsizetype size);
    void dateTime(const DateTimeParts& p);  // p valid
    void value(const QVariant& v);
    void endRow();

    // Column types left invalid take the type of the column's first non-null value.
    Recordset finish(QStringList columns, QList<QMetaType> declaredTypes);

private:
    std::shared_ptr<Recordset::Data> data_;
};
