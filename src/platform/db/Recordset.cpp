/*
 * Keeps a query result either as rows of QVariants or as packed cells in pooled memory blocks,
 * behind a shared Data that every copy of a Recordset shares. RecordsetBuilder pushes one cell per
 * value into a RecordsetStore, counting rows, and finish() moves the store into a new Data and
 * fills in missing column types. Every read first passes requireCell(), which throws DbError for a
 * bad column or a row outside 0..recordCount()-1, then decodes the cell on demand. rows() turns
 * packed cells into QVariant rows once and keeps them. Store blocks come from, and go back to, a
 * process-wide pool of fixed-size blocks.
 */
#include "Recordset.h"

#include "DbError.h"
#include "Workstation.h"

#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

// packed chooses where values are read: store and extras when true, variantRows when false.
struct Recordset::Data {
    using Cell = RecordsetCell;

    int width = 0;
    int rowCount = 0;
    bool packed = true;
    QList<QMetaType> types;
    RecordsetStore store;
    std::vector<QVariant> extras;
    // Filled lazily by rows() through a const Data, hence mutable; haveVariantRows tells whether
    // it is filled.
    mutable QList<QVariantList> variantRows;
    mutable bool haveVariantRows = false;

    // Cells are stored row-major: with width 5, row 2 column 3 is cell 13.
    const Cell& cell(int row, int column) const { return store.cell(static_cast<size_t>(row) * width + column); }
    const char* bytesOf(const Cell& c) const { return store.bytesAt(c.u); }

    QVariant value(int row, int column) const
    {
        // An unpacked result reads its QVariant list; a column past the row's end gives an invalid
        // QVariant.
        if (!packed)
            return variantRows[row].value(column);
        const Cell& c = cell(row, column);
        switch (c.kind) {
        case Cell::NullUntyped: return QVariant();
        // A typed null becomes a null QVariant of the column's type, declared or found by
        // finish(), so callers still see the column's type.
        case Cell::NullTyped: return QVariant(types.value(column));
        case Cell::Int32: return QVariant(static_cast<int>(c.i));
        case Cell::Int64: return QVariant(static_cast<qlonglong>(c.i));
        case Cell::Real: return QVariant(c.d);
        case Cell::Text: return QString::fromUtf8(bytesOf(c), c.length);
        // The fields become a local-time QDateTime here; dateAt() returns the fields without this
        // step.
        case Cell::Date: return Cell::unpack(c.u).toDateTime();
        case Cell::Blob: return QByteArray(bytesOf(c), c.length);
        case Cell::Variant: return extras[c.u];
        }
        return QVariant();
    }

    // finish() uses this to find a column's type; a null gives an invalid type, so its search
    // moves on to the next row.
    QMetaType typeOf(const Cell& c) const
    {
        switch (c.kind) {
        case Cell::NullUntyped: case Cell::NullTyped: return QMetaType();
        case Cell::Int32: return QMetaType::fromType<int>();
        case Cell::Int64: return QMetaType::fromType<qlonglong>();
        case Cell::Real: return QMetaType::fromType<double>();
        case Cell::Text: return QMetaType::fromType<QString>();
        case Cell::Date: return QMetaType::fromType<QDateTime>();
        case Cell::Blob: return QMetaType::fromType<QByteArray>();
        case Cell::Variant: return extras[c.u].metaType();
        }
        return QMetaType();
    }
};

namespace {

// An empty list with static lifetime, so rows() can return a reference for a closed result.
const QList<QVariantList>& noRows()
{
    static const QList<QVariantList> none;
    return none;
}

} // namespace

Recordset::Recordset(QStringList columns, QList<QMetaType> types, QList<QVariantList> rows)
    : columns_(std::move(columns)), types_(std::move(types)), open_(true)
{
    // Columns without a declared type get an invalid QMetaType, so types_ matches columns_ one to
    // one.
    while (types_.size() < columns_.size())
        types_.append(QMetaType());
    auto d = std::make_shared<Data>();
    d->packed = false;
    d->width = static_cast<int>(columns_.size());
    d->rowCount = static_cast<int>(rows.size());
    d->types = types_;
    d->variantRows = std::move(rows);
    // The rows are already QVariants, so rows() returns them as they are.
    d->haveVariantRows = true;
    data_ = std::move(d);
}

int Recordset::recordCount() const
{
    // A closed or default-built result has no data and counts as empty, so it reads as both EOF
    // and BOF.
    return data_ ? data_->rowCount : 0;
}

void Recordset::close()
{
    open_ = false;
    // Only this copy lets go of the rows; other copies holding the same Data keep them. The column
    // names stay.
    data_.reset();
    pos_ = 0;
}

void Recordset::moveNext()
{
    // The cursor stops at recordCount(), the EOF position, however often this is called.
    if (pos_ < recordCount())
        ++pos_;
}

void Recordset::movePrevious()
{
    // The cursor stops at -1, the BOF position: from 0 it moves to -1, and from -1 it stays.
    if (pos_ >= 0)
        --pos_;
}

void Recordset::moveTo(int row)
{
    // Clamped to -1..recordCount(): with 3 rows, moveTo(7) lands at 3 (EOF) and moveTo(-5) at -1
    // (BOF).
    pos_ = qBound(-1, row, recordCount());
}

int Recordset::fieldIndex(const QString& name) const
{
    // A linear search ignoring case; when two column names differ only in case, the first one
    // wins.
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Recordset::requireIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(3265, QStringLiteral("Recordset"),
                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal. (%1)").arg(name));
    return i;
}

void Recordset::requireCell(int row, int column) const
{
    // The column is checked first, against the names; a closed result keeps its names, so it fails
    // on the row check instead.
    if (column < 0 || column >= columns_.size())
        throw DbError(3265, QStringLiteral("Recordset"),
                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal. (%1)").arg(column));
    // recordCount() is 0 without data, so passing this check also means data_ is set, which every
    // caller dereferences right after.
    if (row < 0 || row >= recordCount())
        throw DbError(3021, QStringLiteral("Recordset"),
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
}

QVariant Recordset::value(int index) const
{
    return valueAt(pos_, index);
}

QVariant Recordset::valueAt(int row, int column) const
{
    requireCell(row, column);
    return data_->value(row, column);
}

QString Recordset::textAt(int row, int column) const
{
    requireCell(row, column);
    const Data& d = *data_;
    // An unpacked result is formatted by toText(), the same rules used for any QVariant.
    if (!d.packed)
        return toText(d.variantRows[row].value(column));
    const Data::Cell& c = d.cell(row, column);
    switch (c.kind) {
    case RecordsetCell::NullUntyped: case RecordsetCell::NullTyped: return QString();
    // Both integer kinds hold their value in i, so one conversion serves them.
    case RecordsetCell::Int32: case RecordsetCell::Int64: return QString::number(c.i);
    // Reals and dates follow the current workstation's formats, as toText() does for QVariants.
    case RecordsetCell::Real: return Workstation::current().plainNumber(c.d);
    case RecordsetCell::Text: case RecordsetCell::Blob: return QString::fromUtf8(d.bytesOf(c), c.length);
    case RecordsetCell::Date: return Workstation::current().generalDate(RecordsetCell::unpack(c.u));
    case RecordsetCell::Variant: return toText(d.extras[c.u]);
    }
    return QString();
}

namespace {

// Appends bytes that are ASCII widened in place; false (nothing appended)
// when one is not.
bool appendAscii(QString& out, const char* bytes, qsizetype n)
{
    // The buffer grows first and each byte is written widened; the OR of all bytes shows
    // afterwards whether any had its high bit set.
    const qsizetype at = out.size();
    out.resize(at + n);
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + at;
    unsigned char seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        seen |= b;
        to[i] = b;
    }
    // With every byte under 0x80 each widened unit is already its UTF-16 character. Otherwise the
    // units are not valid text, so the string is cut back to its old size.
    if (seen < 0x80)
        return true;
    out.truncate(at);
    return false;
}

} // namespace

void Recordset::appendTextAt(int row, int column, QString& out) const
{
    const Data* d = data_.get();
    // The checks of requireCell(), read in one place: a list fill asks for every cell.
    if (!d || !d->packed || row < 0 || row >= d->rowCount || column < 0 || column >= columns_.size()) {
        // A failing check, or an unpacked result, goes through textAt(), which throws for a bad
        // cell or formats the QVariant.
        out.append(textAt(row, column));
        return;
    }
    const Data::Cell& c = d->cell(row, column);
    switch (c.kind) {
    case RecordsetCell::Text: case RecordsetCell::Blob: {
        const char* bytes = d->bytesOf(c);
        // Pure ASCII is widened in place; anything else falls back to a full UTF-8 decode.
        if (!appendAscii(out, bytes, c.length))
            out.append(QString::fromUtf8(bytes, c.length));
        return;
    }
    case RecordsetCell::Int32: case RecordsetCell::Int64: {
        // 24 chars hold any 64-bit integer (at most 19 digits and a sign), and digits are ASCII,
        // so appendAscii() always succeeds here.
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, c.i);
        appendAscii(out, digits, written.ptr - digits);
        return;
    }
    case RecordsetCell::Date:
        // Written straight from the stored fields, with no QDateTime or temporary string.
        Workstation::current().appendGeneralDate(out, RecordsetCell::unpack(c.u));
        return;
    case RecordsetCell::NullUntyped: case RecordsetCell::NullTyped:
        return;
    // Reals and QVariant cells take textAt()'s path.
    default:
        out.append(textAt(row, column));
        return;
    }
}

std::optional<DateTimeParts> Recordset::dateAt(int row, int column) const
{
    requireCell(row, column);
    const Data& d = *data_;
    // A packed date cell already holds the fields, so no local-time QDateTime is built.
    if (d.packed && d.cell(row, column).kind == RecordsetCell::Date)
        return RecordsetCell::unpack(d.cell(row, column).u);
    // Otherwise the QVariant decides, from an unpacked row or a QVariant cell; only a valid
    // QDateTime or QDate yields fields, and text is not parsed, unlike toDateTime().
    const QVariant v = d.value(row, column);
    if (v.isNull())
        return std::nullopt;
    if (v.metaType().id() == QMetaType::QDateTime && v.toDateTime().isValid())
        return DateTimeParts::of(v.toDateTime());
    if (v.metaType().id() == QMetaType::QDate && v.toDate().isValid())
        return DateTimeParts::of(v.toDate());
    return std::nullopt;
}

const QList<QVariantList>& Recordset::rows() const
{
    if (!data_)
        return noRows();
    const Data& d = *data_;
    // Built once; since copies share Data, the list built for one copy serves them all for the
    // result's life.
    if (!d.haveVariantRows) {
        d.variantRows.reserve(d.rowCount);
        for (int r = 0; r < d.rowCount; ++r) {
            QVariantList row;
            row.reserve(d.width);
            for (int c = 0; c < d.width; ++c)
                row.append(d.value(r, c));
            d.variantRows.append(std::move(row));
        }
        d.haveVariantRows = true;
    }
    return d.variantRows;
}

QVariant Recordset::value(const QString& name) const
{
    // Reads the cursor's row; outside the rows requireCell() throws.
    return value(requireIndex(name));
}

bool Recordset::isNull(const QString& name) const
{
    return value(name).isNull();
}

bool Recordset::flag(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return false;
    // Checked in order: a real bool, then the text "true" in any case with spaces trimmed, then a
    // non-zero number; text that toNumber() cannot read counts as 0 and so as false.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return number(name) != 0;
}

QString Recordset::text(const QString& name) const
{
    return textAt(pos_, requireIndex(name));
}

QString Recordset::text(int index) const
{
    return textAt(pos_, index);
}

double Recordset::number(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0.0;
    // A Currency value uses its own conversion to double.
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Bool: case QMetaType::Short: case QMetaType::UShort:
        return v.toDouble();
    default:
        // Other types, text included, go through their shown text and the workstation's number
        // parsing; what cannot be parsed reads as 0.
        return Workstation::current().toNumber(toText(v)).value_or(0.0);
    }
}

Currency Recordset::currency(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // Integers and floating values convert directly; a Bool is not among them and goes through its
    // text.
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return Currency::fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Currency::fromDouble(v.toDouble());
    default:
        // Text that does not parse gives a zero Currency, as a null does.
        return Currency::parse(toText(v)).value_or(Currency());
    }
}

QDateTime Recordset::dateTime(const QString& name) const
{
    return toDateTime(value(name));
}

QString Recordset::toText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    switch (v.metaType().id()) {
    // Dates and reals follow the workstation's formats; a bool is spelled "True" or "False"
    // whatever the settings.
    case QMetaType::QDateTime:
        return Workstation::current().generalDate(v.toDateTime());
    case QMetaType::QDate:
        return Workstation::current().shortDate(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return Workstation::current().plainNumber(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

QDateTime Recordset::toDateTime(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        // A date alone becomes midnight of that day in local time.
        return QDateTime(v.toDate(), QTime(0, 0));
    default:
        // Anything else is parsed from its string form by the workstation.
        return Workstation::current().parseDateTime(v.toString());
    }
}

// ---- builder -------------------------------------------------------------------

Recordset RecordsetBuilder::finish(QStringList columns, QList<QMetaType> declaredTypes)
{
    auto d = std::make_shared<Recordset::Data>();
    // The width is the builder's column count, not columns.size(); cells are indexed with it.
    d->width = width_;
    d->rowCount = rows_;
    d->store = std::move(store_);
    d->extras = std::move(extras_);
    while (declaredTypes.size() < columns.size())
        declaredTypes.append(QMetaType());
    for (int c = 0; c < d->width && c < declaredTypes.size(); ++c) {
        // A column with no declared type is scanned down its rows until a non-null cell gives one:
        // null, null, then an Int32 makes it int. A column of nulls only stays invalid.
        for (int r = 0; !declaredTypes[c].isValid() && r < d->rowCount; ++r)
            declaredTypes[c] = d->typeOf(d->cell(r, c));
    }
    // Data keeps the filled-in types too, so a typed null in an undeclared column reads as the
    // type found.
    d->types = declaredTypes;
    Recordset rs;
    rs.columns_ = std::move(columns);
    rs.types_ = std::move(declaredTypes);
    rs.open_ = true;
    rs.data_ = std::move(d);
    // The row count is reset; the store has been moved into the result and left empty.
    rows_ = 0;
    return rs;
}

// ---- storage -------------------------------------------------------------------

namespace {

struct BlockPool {
    static constexpr size_t kKept = 512;  // 8 MB at most waits for the next result
    std::mutex lock;
    // Blocks given back, reused last-in first-out.
    std::vector<void*> free;
};

BlockPool& blockPool()
{
    static auto* pool = new BlockPool;  // never destroyed: results may outlive static objects
    return *pool;
}

} // namespace

void* RecordsetStore::takeBlock()
{
    BlockPool& pool = blockPool();
    {
        // The lock covers only the free list; a new block is allocated after it is released.
        std::lock_guard guard(pool.lock);
        if (!pool.free.empty()) {
            void* block = pool.free.back();
            pool.free.pop_back();
            return block;
        }
    }
    // Every pooled block has the same size, so any free block serves cells or bytes alike.
    return ::operator new(kBlockBytes);
}

void RecordsetStore::giveBlock(void* block)
{
    BlockPool& pool = blockPool();
    {
        std::lock_guard guard(pool.lock);
        // Beyond kKept free blocks the memory goes back to the system, outside the lock.
        if (pool.free.size() < BlockPool::kKept) {
            pool.free.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

void RecordsetStore::addCellBlock()
{
    cellBlocks_.push_back(static_cast<RecordsetCell*>(takeBlock()));
    // Cells never straddle blocks: cell(i) finds its cell in block i / kCellsPerBlock at index i %
    // kCellsPerBlock.
    nextCell_ = cellBlocks_.back();
    cellsEnd_ = nextCell_ + kCellsPerBlock;
}

quint64 RecordsetStore::addBytesToNewBlock(const char* data, size_t size)
{
    // Larger than a block: copied into an allocation of its own, which release() frees with
    // delete[].
    if (size > kBlockBytes) {
        // a value of its own; the next small one starts a fresh pooled block
        char* own = new char[size];
        std::memcpy(own, data, size);
        byteBlocks_.push_back(Bytes{own, false});
        // used_ set full so the next addBytes() cannot write into the older pooled block and opens
        // a new one.
        used_ = kBlockBytes;
        // The place is the block's index in the high 32 bits and offset 0: as block 3 it returns 3
        // << 32.
        return quint64(byteBlocks_.size() - 1) << 32;
    }
    byteBlocks_.push_back(Bytes{static_cast<char*>(takeBlock()), true});
    bytes_ = byteBlocks_.back().data;
    // What is left of the previous pooled block stays unused; places here are this index shifted
    // up and OR-ed with the offset, e.g. (4 << 32) | 100.
    lastBytes_ = quint64(byteBlocks_.size() - 1) << 32;
    used_ = 0;
    // It now fits, since size is at most kBlockBytes and used_ is 0.
    return addBytes(data, size);
}

void RecordsetStore::release()
{
    // Pooled blocks go back to the pool; blocks of their own are deleted.
    for (RecordsetCell* block : cellBlocks_)
        giveBlock(block);
    for (const Bytes& b : byteBlocks_) {
        if (b.pooled)
            giveBlock(b.data);
        else
            delete[] b.data;
    }
    cellBlocks_.clear();
    byteBlocks_.clear();
    nextCell_ = cellsEnd_ = nullptr;
    bytes_ = nullptr;
    lastBytes_ = 0;
    // Back to the empty state: used_ full makes the first addBytes() take a new block.
    used_ = kBlockBytes;
}

void RecordsetStore::take(RecordsetStore& other) noexcept
{
    cellBlocks_ = std::move(other.cellBlocks_);
    nextCell_ = std::exchange(other.nextCell_, nullptr);
    cellsEnd_ = std::exchange(other.cellsEnd_, nullptr);
    byteBlocks_ = std::move(other.byteBlocks_);
    bytes_ = std::exchange(other.bytes_, nullptr);
    lastBytes_ = std::exchange(other.lastBytes_, 0);
    used_ = std::exchange(other.used_, kBlockBytes);
    // Moved-from vectors are left in an unspecified state; clearing them leaves other empty, so
    // its release() gives nothing back a second time.
    other.cellBlocks_.clear();
    other.byteBlocks_.clear();
}

RecordsetStore::~RecordsetStore()
{
    release();
}

RecordsetStore::RecordsetStore(RecordsetStore&& other) noexcept
{
    take(other);
}

RecordsetStore& RecordsetStore::operator=(RecordsetStore&& other) noexcept
{
    // A self-move would give the blocks back and then keep using them; the check prevents it. Own
    // blocks go back before other's are taken.
    if (this != &other) {
        release();
        take(other);
    }
    return *this;
}
