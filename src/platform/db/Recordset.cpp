#include "Recordset.h"

#include "DbError.h"
#include "Workstation.h"

Recordset::Recordset(QStringList columns, QList<QMetaType> types, QList<QVariantList> rows)
    : columns_(std::move(columns)), types_(std::move(types)), rows_(std::move(rows)), open_(true)
{
    while (types_.size() < columns_.size())
        types_.append(QMetaType());
}

void Recordset::close()
{
    open_ = false;
    rows_.clear();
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

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= columns_.size())
        throw DbError(3265, QStringLiteral("Recordset"),
                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal. (%1)").arg(index));
    if (pos_ < 0 || pos_ >= recordCount())
        throw DbError(3021, QStringLiteral("Recordset"),
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
    return rows_[pos_].value(index);
}

QVariant Recordset::value(const QString& name) const
{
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
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return number(name) != 0;
}

QString Recordset::text(const QString& name) const
{
    return toText(value(name));
}

QString Recordset::text(int index) const
{
    return toText(value(index));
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
