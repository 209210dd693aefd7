#pragma once

#include "Currency.h"
#include "DateWriter.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// One stored value of a packed result: a number, a date's fields, or where
// its bytes or its QVariant lie.
struct RecordsetCell {
    enum Kind : quint8 { NullUntyped, NullTyped, Int32, Int64, Real, Text, Date, Blob, Variant };
    union {
        qint64 i;
        double d;
        quint64 u;  // offset into the bytes, index of a QVariant, or packed date fields
    };
    quint32 length;
    Kind kind;

    static RecordsetCell of(Kind k, quint64 bits = 0, quint32 size = 0)
    {
        RecordsetCell c;
        c.u = bits;
        c.length = size;
        c.kind = k;
        return c;
    }
    static quint64 pack(const DateTimeParts& p)
    {
        return (quint64(p.year) << 36) | (quint64(p.month) << 32) | (quint64(p.day) << 27) | (quint64(p.hour) << 22)
               | (quint64(p.minute) << 16) | (quint64(p.second) << 10) | quint64(p.msec);
    }
    static DateTimeParts unpack(quint64 v)
    {
        return DateTimeParts{int(v >> 36), int((v >> 32) & 0xF), int((v >> 27) & 0x1F), int((v >> 22) & 0x1F),
                             int((v >> 16) & 0x3F), int((v >> 10) & 0x3F), int(v & 0x3FF)};
    }
};

// Where a packed result keeps its values: cells and bytes in blocks of one
// size, taken from a pool and given back to it. A search run again and again
// reuses the memory of the last one; fresh pages from the system cost more
// than the values' copying.
class RecordsetStore {
public:
    static constexpr size_t kBlockBytes = 16 * 1024;
    static constexpr size_t kCellsPerBlock = kBlockBytes / sizeof(RecordsetCell);
    static constexpr quint64 kNoBytes = ~quint64(0);

    RecordsetStore() = default;
    ~RecordsetStore();
    RecordsetStore(RecordsetStore&& other) noexcept;
    RecordsetStore& operator=(RecordsetStore&& other) noexcept;
    RecordsetStore(const RecordsetStore&) = delete;
    RecordsetStore& operator=(const RecordsetStore&) = delete;

    size_t cellCount() const
    {
        return cellBlocks_.empty() ? 0 : (cellBlocks_.size() - 1) * kCellsPerBlock + size_t(nextCell_ - cellBlocks_.back());
    }
    const RecordsetCell& cell(size_t i) const { return cellBlocks_[i / kCellsPerBlock][i % kCellsPerBlock]; }
    // Where the next cell and the next bytes go are kept at hand: a large
    // result stores a cell for every value.
    Q_ALWAYS_INLINE void push(const RecordsetCell& c)
    {
        if (nextCell_ == cellsEnd_)
            addCellBlock();
        *nextCell_++ = c;
    }

    // Keeps a copy of the bytes; where they lie.
    Q_ALWAYS_INLINE quint64 addBytes(const char* data, size_t size)
    {
        if (size == 0)
            return kNoBytes;
        if (size > kBlockBytes - used_)
            return addBytesToNewBlock(data, size);
        const quint64 at = lastBytes_ | used_;
        std::memcpy(bytes_ + used_, data, size);
        used_ += size;
        return at;
    }
    const char* bytesAt(quint64 at) const
    {
        return at == kNoBytes ? "" : byteBlocks_[size_t(at >> 32)].data + (at & 0xFFFFFFFFu);
    }

private:
    struct Bytes {
        char* data;
        bool pooled;  // a value larger than a block has a block of its own
    };
    static void* takeBlock();
    static void giveBlock(void* block);
    void addCellBlock();
    quint64 addBytesToNewBlock(const char* data, size_t size);
    void release();
    void take(RecordsetStore& other) noexcept;

    std::vector<RecordsetCell*> cellBlocks_;
    RecordsetCell* nextCell_ = nullptr;  // in the last block of cells
    RecordsetCell* cellsEnd_ = nullptr;
    std::vector<Bytes> byteBlocks_;
    char* bytes_ = nullptr;  // the last pooled block of bytes
    quint64 lastBytes_ = 0;  // its place, as addBytes() gives it
    size_t used_ = kBlockBytes;  // in it
};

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
    // A yes/no column: a boolean, a number other than 0 or the text "True";
    // null reads as false.
    bool flag(const QString& name) const;
    QString text(const QString& name) const;       // null reads as ""
    QString text(int index) const;
    double number(const QString& name) const;      // null or non-numeric reads as 0
    Currency currency(const QString& name) const;  // null or non-numeric reads as 0
    QDateTime dateTime(const QString& name) const; // invalid when null or unreadable

    // Any row's value, without moving the cursor; the same rules as value()
    // and text(). textAt() goes from the stored bytes to the text directly.
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    // The same text, appended to out: a list filled from a result writes
    // its cells into one buffer rather than a string each.
    void appendTextAt(int row, int column, QString& out) const;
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
    explicit RecordsetBuilder(int columns) : width_(columns) {}

    void null(bool typed) { store_.push(RecordsetCell::of(typed ? RecordsetCell::NullTyped : RecordsetCell::NullUntyped)); }
    // asInt: an int value, else a 64-bit one
    void integer(qint64 v, bool asInt)
    {
        store_.push(RecordsetCell::of(asInt ? RecordsetCell::Int32 : RecordsetCell::Int64, quint64(v)));
    }
    void real(double v)
    {
        RecordsetCell c = RecordsetCell::of(RecordsetCell::Real);
        c.d = v;
        store_.push(c);
    }
    void text(const char* utf8, qsizetype size) { bytes(RecordsetCell::Text, utf8, size); }
    void blob(const void* data, qsizetype size) { bytes(RecordsetCell::Blob, static_cast<const char*>(data), size); }
    void dateTime(const DateTimeParts& p) { packedDate(RecordsetCell::pack(p)); }  // p valid
    void packedDate(quint64 packed) { store_.push(RecordsetCell::of(RecordsetCell::Date, packed)); }  // of valid parts
    void value(const QVariant& v)
    {
        store_.push(RecordsetCell::of(RecordsetCell::Variant, extras_.size()));
        extras_.push_back(v);
    }
    void endRow() { ++rows_; }

    // Column types left invalid take the type of the column's first non-null value.
    Recordset finish(QStringList columns, QList<QMetaType> declaredTypes);

private:
    void bytes(RecordsetCell::Kind kind, const char* data, qsizetype size)
    {
        store_.push(RecordsetCell::of(kind, store_.addBytes(data, static_cast<size_t>(size)), static_cast<quint32>(size)));
    }

    int width_;
    int rows_ = 0;
    RecordsetStore store_;
    std::vector<QVariant> extras_;
};
