/*
 * Wraps a loaded report template with its parameter values, fetched data and a cached page layout,
 * and drives printing and PDF or spreadsheet export from that layout. Parameter values live in two
 * parallel lists, values and hasValue, with one entry per template parameter. Sub-reports are
 * owned by the top report and point back to it as parent. run() must come before anything that
 * needs the layout, or a NotRun ReportError is thrown; it fetches each data set with the field
 * values, then fills and runs each sub-report. Any change to values, data or sub-reports drops the
 * cached layout of that report and each report above it, and the next layout() call rebuilds it.
 */
#include "Report.h"

#include "ReportData.h"
#include "ReportError.h"
#include "ReportFormat.h"
#include "ReportLayout.h"
#include "WriteWhole.h"
#include "XlsWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Workstation.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

QString typeName(ReportValueType t)
{
    switch (t) {
    case ReportValueType::Text: return QStringLiteral("text");
    case ReportValueType::Date: return QStringLiteral("date");
    case ReportValueType::Number: return QStringLiteral("number");
    case ReportValueType::Boolean: return QStringLiteral("boolean");
    }
    return QString();
}

// Only string-like types count as text to parse; convert() refuses other types that do not already
// match.
bool isText(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// The value a parameter field holds for what the caller passed; empty
// optional when the value cannot take the field's type. Null stays null.
std::optional<QVariant> convert(const QVariant& v, ReportValueType type)
{
    // Null passes through as an invalid QVariant before any type check.
    if (v.isNull())
        return QVariant();
    switch (type) {
    case ReportValueType::Text:
        return QVariant(Recordset::toText(v));
    case ReportValueType::Date: {
        if (ReportFormat::isDateType(v))
            return v;
        if (!isText(v))
            return std::nullopt;
        // Blank text reads as null rather than as a failure.
        if (v.toString().trimmed().isEmpty())
            return QVariant();
        // Parsed with the current workstation's date settings; text that does not parse refuses
        // the value.
        const QDateTime dt = Workstation::current().parseDateTime(v.toString());
        if (!dt.isValid())
            return std::nullopt;
        // A date alone stays a date; a time of day the text carries is kept.
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    case ReportValueType::Number: {
        if (ReportFormat::isNumberType(v))
            return v;
        if (v.metaType().id() == QMetaType::Bool)
            return QVariant(v.toBool() ? -1 : 0);
        if (!isText(v))
            return std::nullopt;
        const QString s = v.toString();
        if (s.trimmed().isEmpty())
            return QVariant();
        const auto d = Workstation::current().parseDecimal(s);
        if (!d)
            return std::nullopt;
        // Whole when there are no fraction digits or all of them are zeros: "12.00" gives
        // qlonglong 12. An integer part too large for toLongLong falls through to the general
        // number conversion.
        if (d->fractionDigits.isEmpty() || d->fractionDigits.count(QLatin1Char('0')) == d->fractionDigits.size()) {
            bool ok = false;
            const qlonglong whole = d->integerDigits.isEmpty() ? 0 : d->integerDigits.toLongLong(&ok);
            if (ok || d->integerDigits.isEmpty())
                return QVariant(d->negative ? -whole : whole);
        }
        return QVariant(*Workstation::current().toNumber(s));
    }
    case ReportValueType::Boolean: {
        if (v.metaType().id() == QMetaType::Bool)
            return v;
        // Any non-zero number is true, 0 false.
        if (ReportFormat::isNumberType(v))
            return QVariant(v.toDouble() != 0);
        if (!isText(v))
            return std::nullopt;
        const QString s = v.toString().trimmed().toLower();
        if (s.isEmpty())
            return QVariant();
        // Case and surrounding spaces are ignored; "-1" is true, matching how Number turns true
        // into -1. Other text, such as "y", is refused.
        if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("1") || s == QLatin1String("-1"))
            return QVariant(true);
        if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

Report::Report() : d(std::make_unique<Data>()) {}

Report::~Report() = default;

std::unique_ptr<Report> Report::open(const QString& path)
{
    auto definition = ReportTemplate::load(path);
    std::unique_ptr<Report> r(new Report);
    r->d->definition = definition;
    r->d->name = QFileInfo(definition->path).fileName();
    const int n = static_cast<int>(definition->parameters.size());
    // Every field starts as an invalid value with hasValue false; both lists are indexed by
    // parameter position.
    r->d->values = QVariantList(n);
    r->d->hasValue = QList<bool>(n, false);
    for (const auto& [name, sub] : definition->subreports) {
        std::unique_ptr<Report> s(new Report);
        s->d->definition = sub;
        s->d->name = name;
        // Each sub-report records the top report as parent so invalidate() can reach it.
        s->d->parent = r.get();
        const int m = static_cast<int>(sub->parameters.size());
        s->d->values = QVariantList(m);
        s->d->hasValue = QList<bool>(m, false);
        r->d->subreports.emplace_back(name, std::move(s));
    }
    return r;
}

QString Report::path() const { return d->definition->path; }
QString Report::name() const { return d->name; }
QString Report::title() const { return d->definition->title; }
const ReportTemplate& Report::definition() const { return *d->definition; }

QList<ReportParameterField> Report::parameterFields() const
{
    QList<ReportParameterField> out;
    const auto& defs = d->definition->parameters;
    // Fields come in template order, with value and hasValue taken at the same index.
    for (int i = 0; i < defs.size(); ++i)
        out.append(ReportParameterField{defs[i].name, defs[i].type, d->values[i], d->hasValue[i]});
    return out;
}

int Report::parameterCount() const
{
    return static_cast<int>(d->definition->parameters.size());
}

void Report::setParameterValue(int index, const QVariant& value)
{
    const auto& defs = d->definition->parameters;
    // An out-of-range index throws BadParameter, naming how many fields exist.
    if (index < 0 || index >= defs.size())
        throw ReportError(ReportError::BadParameter,
                          QStringLiteral("Report \"%1\" has no parameter field %2 (it has %3).")
                              .arg(d->name).arg(index).arg(defs.size()));
    // An invalid QVariant unsets the field, which lets run() link it to the parent's field again.
    if (!value.isValid()) {
        d->values[index] = QVariant();
        d->hasValue[index] = false;
    } else {
        // A value convert() refuses throws, leaving the field's previous value in place.
        const auto v = convert(value, defs[index].type);
        if (!v)
            throw ReportError(ReportError::BadParameter,
                              QStringLiteral("Report \"%1\": the value \"%2\" does not suit the %3 field %4.")
                                  .arg(d->name, Recordset::toText(value), typeName(defs[index].type), defs[index].name));
        d->values[index] = *v;
        d->hasValue[index] = true;
    }
    // Marks the value as the caller's, so run() keeps it instead of overwriting it with the
    // parent's field; linked is still empty before the first run, hence the size check.
    if (index < d->linked.size())
        d->linked[index] = false;
    invalidate();
}

void Report::setParameterValues(const QVariantList& values)
{
    // Fields beyond the list keep their values and extra list entries are ignored; a value that
    // throws leaves the earlier fields already set.
    const int n = std::min(parameterCount(), static_cast<int>(values.size()));
    for (int i = 0; i < n; ++i)
        setParameterValue(i, values[i]);
}

QVariant Report::parameterValue(int index) const
{
    // An out-of-range index gives an invalid QVariant instead of throwing.
    return d->values.value(index);
}

QStringList Report::subreportNames() const
{
    QStringList out;
    for (const auto& s : d->subreports)
        out.append(s.first);
    return out;
}

Report& Report::subreport(const QString& name)
{
    for (auto& [n, s] : d->subreports) {
        // Names match case-insensitively; the first match wins.
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            // The caller gets a mutable reference, so the cached layouts are dropped before any
            // change made through it.
            invalidate();
            return *s;
        }
    }
    throw ReportError(ReportError::NoSuchSubreport,
                      QStringLiteral("Report \"%1\" has no sub-report named \"%2\".").arg(d->name, name));
}

void Report::setHospitalName(const QString& name)
{
    d->hospitalName = name;
    invalidate();
}

QString Report::hospitalName() const { return d->hospitalName; }

void Report::setLogOnInfo(const ReportLogOnInfo& info) { d->logOn = info; }

ReportLogOnInfo Report::logOnInfo() const { return d->logOn; }

void Report::run(Connection& connection)
{
    const ReportTemplate& t = *d->definition;
    std::vector<Recordset> sets;
    sets.reserve(t.data.size());
    for (const ReportDataDef& def : t.data) {
        QVariantList values;
        for (const ReportDataDef::Arg& a : def.args)
            values.append(a.parameter >= 0 ? d->values[a.parameter] : a.literal);
        // A data set is either a procedure call or a SQL statement, with the values bound.
        sets.push_back(connection.open(def.isCall ? call(def.text, values) : sql(def.text, values)));
    }
    for (auto& s : d->subreports) {
        // A field the program fed nothing takes the report's field of the same
        // name, so a shared sub-report file needs no call of its own.
        Report& sub = *s.second;
        const auto& defs = sub.d->definition->parameters;
        for (int i = 0; i < defs.size(); ++i) {
            const int own = t.parameterIndex(defs[i].name);
            // linked is sized on first use, before the sub-report's first run.
            if (sub.d->linked.size() != defs.size())
                sub.d->linked = QList<bool>(defs.size(), false);
            // A field the caller set directly is left alone; a linked one is refreshed on each
            // run, and is cleared when the parent has no value under that name.
            if (sub.d->hasValue[i] && !sub.d->linked[i])
                continue;
            const bool link = own >= 0 && d->hasValue[own];
            sub.d->values[i] = link ? d->values[own] : QVariant();
            sub.d->hasValue[i] = link;
            sub.d->linked[i] = link;
        }
        sub.run(connection);
    }
    // Assigned only after every query and sub-report has succeeded, so if any throws, this
    // report's previous data sets and ran flag stay as they were.
    d->recordsets = std::move(sets);
    d->ran = true;
    d->runAt = QDateTime::currentDateTime();
    invalidate();
}

bool Report::hasRun() const { return d->ran; }

const Recordset& Report::data(const QString& name) const
{
    const int i = d->definition->dataIndex(name);
    if (!d->ran || i < 0 || i >= static_cast<int>(d->recordsets.size()))
        throw ReportError(ReportError::NotRun,
                          QStringLiteral("Report \"%1\" has no fetched data set \"%2\".").arg(d->name, name));
    return d->recordsets[i];
}

void Report::invalidate()
{
    d->layout.reset();
    // Walks up the parent chain, so a change in a sub-report rebuilds every enclosing layout.
    if (d->parent)
        const_cast<Report*>(d->parent)->invalidate();
}

const ReportLayout& Report::layout() const
{
    if (!d->ran)
        throw ReportError(ReportError::NotRun,
                          QStringLiteral("Report \"%1\" has not fetched its data yet.").arg(d->name));
    // Built on first use after a run and kept until invalidate() resets it.
    if (!d->layout)
        d->layout = std::make_unique<ReportLayout>(*this);
    return *d->layout;
}

QPageLayout Report::pageLayout() const
{
    // Zero margins, in points; printPages puts printers in full-page mode to match.
    return QPageLayout(d->definition->pageSize, d->definition->orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point);
}

QSizeF Report::pageSizePoints() const
{
    return d->definition->pageSizePoints();
}

int Report::pageCount() const
{
    return layout().pageCount();
}

void Report::paintPage(QPainter& painter, int index) const
{
    const QPaintDevice* dev = painter.device();
    const QSizeF page = pageSizePoints();
    // A painter with no device falls back to 72 dpi, which makes the target the page size in
    // points; at 600 dpi a 595 by 842 point page becomes about 4958 by 7017 device units.
    const double dx = dev ? dev->logicalDpiX() : 72;
    const double dy = dev ? dev->logicalDpiY() : 72;
    paintPage(painter, index, QRectF(0, 0, page.width() * dx / 72.0, page.height() * dy / 72.0));
}

void Report::paintPage(QPainter& painter, int index, const QRectF& target) const
{
    layout().paintPage(painter, index, target);
}

void Report::print(QPagedPaintDevice& device, int firstPage, int lastPage) const
{
    const int pages = pageCount();
    // A negative or too-large last page means the last page; with no pages lastPage becomes -1 and
    // nothing is painted.
    if (lastPage < 0 || lastPage >= pages)
        lastPage = pages - 1;
    firstPage = std::max(firstPage, 0);
    printPages(device, firstPage, lastPage, [](int) { return true; });
}

void Report::print(QPagedPaintDevice& device, const std::function<bool(int)>& painted) const
{
    // Every page is emitted; painted decides for each page whether to draw, so skipped pages still
    // come out blank.
    printPages(device, 0, pageCount() - 1, painted);
}

void Report::printPages(QPagedPaintDevice& device, int firstPage, int lastPage,
                        const std::function<bool(int)>& painted) const
{
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Report \"%1\" cannot be printed: the device cannot be opened.").arg(d->name));
    for (int i = firstPage; i <= lastPage; ++i) {
        // New pages only between pages, since begin() already started the first one.
        if (i > firstPage)
            device.newPage();
        if (painted(i))
            paintPage(painter, i);
    }
    painter.end();
}

void Report::exportPdf(const QString& path) const
{
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath()))
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Cannot export to \"%1\": the folder cannot be created.").arg(path));
    pageCount();  // fails before the file is touched when the report has not run
    // made in memory first, then written whole or not at all
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Quelcare"));
        writer.setTitle(title());
        // At 600 dpi, paintPage scales each point by 600/72.
        writer.setResolution(600);
        writer.setPageLayout(pageLayout());
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(ReportError::ExportFailed,
                              QStringLiteral("Cannot export to \"%1\": the file cannot be written.").arg(path));
        const int pages = pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, i);
        }
        painter.end();
    }
    // An empty buffer means nothing reached it, so no file is written.
    if (pdf.data().isEmpty())
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Cannot export to \"%1\": the file was not written.").arg(path));
    writeWhole(path, pdf.data());
}

void Report::exportXls(const QString& path) const
{
    XlsWorkbook workbook;
    // layout() throws NotRun before any workbook is saved if the report has not run.
    layout().exportTo(workbook);
    workbook.save(path);
}
