#include "Recordset.h"

#include "DbError.h"
#include "Workstation.h"

#include <cstring>

struct Recordset::Data {
    enum Kind : quint8 { NullUntyped, NullTyped, Int32, Int64, Real, Text, Date, Blob, Variant };
    struct Cell {
        union {
            qint64 i;
            double d;
            quint64 u;  // offset into bytes, index into extras, or packed date fields
        };
        quint32 length;
        Kind kind;
    };

    int width = 0;
    int rowCount = 0;
    bool packed = true;
    QList<QMetaType> types;
    std::vector<Cell> cells;
    std::vector<char> bytes;
    std::vector<QVariant> extras;
    mutable QList<QVariantList> variantRows;
    mutable bool haveVariantRows = false;

    const Cell& cell(int row, int column) const { return cells[static_cast<size_t>(row) * width + column]; }
    const char* bytesOf(const Cell& c) const { return bytes.data() + c.u; }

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

    QVariant value(int row, int column) const
    {
        if (!packed)
            return variantRows[row].value(column);
        const Cell& c = cell(row, column);
        switch (c.kind) {
        case NullUntyped: return QVariant();
        case NullTyped: return QVariant(types.value(column));
        case Int32: return QVariant(static_cast<int>(c.i));
        case Int64: return QVariant(static_cast<qlonglong>(c.i));
        case Real: return QVariant(c.d);
        case Text: return QString::fromUtf8(bytesOf(c), c.length);
        case Date: return unpack(c.u).toDateTime();
        case Blob: return QByteArray(bytesOf(c), c.length);
        case Variant: return extras[c.u];
        }
        return QVariant();
    }

    QMetaType typeOf(const Cell& c) const
    {
        switch (c.kind) {
        case NullUntyped: case NullTyped: return QMetaType();
        case Int32: return QMetaType::fromType<int>();
        case Int64: return QMetaType::fromType<qlonglong>();
        case Real: return QMetaType::fromType<double>();
        case Text: return QMetaType::fromType<QString>();
        case Date: return QMetaType::fromType<QDateTime>();
        case Blob: return QMetaType::fromType<QByteArray>();
        case Variant: return extras[c.u].metaType();
        }
        return QMetaType();
    }
};

namespace {

const QList<QVariantList>& noRows()
{
    static const QList<QVariantList> none;
    return none;
}

} // namespace

Recordset::Recordset(QStringList columns, QList<QMetaType> types, QList<QVariantList> rows)
    : columns_(std::move(columns)), types_(std::move(types)), open_(true)
{
    while (types_.size() < columns_.size())
        types_.append(QMetaType());
    auto d = std::make_shared<Data>();
    d->packed = false;
    d->width = static_cast<int>(columns_.size());
    d->rowCount = static_cast<int>(rows.size());
    d->types = types_;
    d->variantRows = std::move(rows);
    d->haveVariantRows = true;
    data_ = std::move(d);
}

int Recordset::recordCount() const
{
    return data_ ? data_->rowCount : 0;
}

void Recordset::close()
{
    open_ = false;
    data_.reset();
    pos_ = 0;
}

void Recordset::moveNext()
{
    if (pos_ < recordCount())
        ++pos_;
}

void Recordset::movePrevious()
{
    if (pos_ >= 0)
        --pos_;
}

void Recordset::moveTo(int row)
{
    pos_ = qBound(-1, row, recordCount());
}

int Recordset::fieldIndex(const QString& name) const
{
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
    if (column < 0 || column >= columns_.size())
        throw DbError(3265, QStringLiteral("Recordset"),
                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal. (%1)").arg(column));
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
    if (!d.packed)
        return toText(d.variantRows[row].value(column));
    const Data::Cell& c = d.cell(row, column);
    switch (c.kind) {
    case Data::NullUntyped: case Data::NullTyped: return QString();
    case Data::Int32: case Data::Int64: return QString::number(c.i);
    case Data::Real: return Workstation::current().plainNumber(c.d);
    case Data::Text: case Data::Blob: return QString::fromUtf8(d.bytesOf(c), c.length);
    case Data::Date: return Workstation::current().generalDate(Data::unpack(c.u));
    case Data::Variant: return toText(d.extras[c.u]);
    }
    return QString();
}

std::optional<DateTimeParts> Recordset::dateAt(int row, int column) const
{
    requireCell(row, column);
    const Data& d = *data_;
    if (d.packed && d.cell(row, column).kind == Data::Date)
        return Data::unpack(d.cell(row, column).u);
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
    return value(requireIndex(name));
}

bool Recordset::isNull(const QString& name) const
{
    return value(name).isNull();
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
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Bool: case QMetaType::Short: case QMetaType::UShort:
        return v.toDouble();
    default:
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
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return Currency::fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Currency::fromDouble(v.toDouble());
    default:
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
        return QDateTime(v.toDate(), QTime(0, 0));
    default:
        return Workstation::current().parseDateTime(v.toString());
    }
}

// ---- builder -------------------------------------------------------------------

RecordsetBuilder::RecordsetBuilder(int columns) : data_(std::make_shared<Recordset::Data>())
{
    data_->width = columns;
}

RecordsetBuilder::~RecordsetBuilder() = default;

void RecordsetBuilder::null(bool typed)
{
    Recordset::Data::Cell c{};
    c.kind = typed ? Recordset::Data::NullTyped : Recordset::Data::NullUntyped;
    data_->cells.push_back(c);
}

void RecordsetBuilder::integer(qint64 v, bool asInt)
{
    Recordset::Data::Cell c{};
    c.i = v;
    c.kind = asInt ? Recordset::Data::Int32 : Recordset::Data::Int64;
    data_->cells.push_back(c);
}

void RecordsetBuilder::real(double v)
{
    Recordset::Data::Cell c{};
    c.d = v;
    c.kind = Recordset::Data::Real;
    data_->cells.push_back(c);
}

void RecordsetBuilder::text(const char* utf8, qsizetype bytes)
{
    std::vector<char>& buffer = data_->bytes;
    Recordset::Data::Cell c{};
    c.u = buffer.size();
    c.length = static_cast<quint32>(bytes);
    c.kind = Recordset::Data::Text;
    buffer.insert(buffer.end(), utf8, utf8 + bytes);
    data_->cells.push_back(c);
}

void RecordsetBuilder::blob(const void* bytes, qsizetype size)
{
    text(static_cast<const char*>(bytes), size);
    data_->cells.back().kind = Recordset::Data::Blob;
}

void RecordsetBuilder::dateTime(const DateTimeParts& p)
{
    Recordset::Data::Cell c{};
    c.u = Recordset::Data::pack(p);
    c.kind = Recordset::Data::Date;
    data_->cells.push_back(c);
}

void RecordsetBuilder::value(const QVariant& v)
{
    Recordset::Data::Cell c{};
    c.u = data_->extras.size();
    c.kind = Recordset::Data::Variant;
    data_->extras.push_back(v);
    data_->cells.push_back(c);
}

void RecordsetBuilder::endRow()
{
    ++data_->rowCount;
}

Recordset RecordsetBuilder::finish(QStringList columns, QList<QMetaType> declaredTypes)
{
    Recordset::Data& d = *data_;
    while (declaredTypes.size() < columns.size())
        declaredTypes.append(QMetaType());
    for (int c = 0; c < d.width && c < declaredTypes.size(); ++c) {
        for (int r = 0; !declaredTypes[c].isValid() && r < d.rowCount; ++r)
            declaredTypes[c] = d.typeOf(d.cell(r, c));
    }
    d.types = declaredTypes;
    Recordset rs;
    rs.columns_ = std::move(columns);
    rs.types_ = std::move(declaredTypes);
    rs.open_ = true;
    rs.data_ = std::move(data_);
    data_ = std::make_shared<Recordset::Data>();
    return rs;
}
