/*
 * Lays a run Report out into pages, then paints or exports it. Impl flattens the report and its
 * sub-reports into scopes and binds each section's expressions to data columns, parameters or
 * built-in values (Placed). It then turns every section into Bands in reading order: lines, form
 * rows, headers, detail rows, footers, gaps and page breaks. paginate() sizes the bands with
 * metrics taken at a fixed 1200 dpi reference and cuts them into pages on first use. paintPage()
 * draws one page through a Canvas that maps page points onto any device, and exportTo() walks the
 * same bands and totals into spreadsheet rows.
 */
#include "ReportLayout.h"

#include "ReportError.h"

#include "ReportData.h"
#include "ReportFormat.h"
#include "XlsWriter.h"

#include "platform/db/DateWriter.h"
#include "platform/db/Workstation.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Layout happens in points, measured on a 1200 dpi reference so that the
// preview, the printer and PDF all get the same line breaks and pages.
constexpr double RefDpi = 1200.0;
// Reference pixels per point, 1200/72, about 16.67: a measurement taken in reference pixels
// divides by this to give points.
constexpr double RefScale = RefDpi / 72.0;
constexpr double CellPad = 2.5;  // left and right inside a cell
constexpr double RowPad = 1.5;   // above and below a row's text
constexpr double GapHeight = 6;  // between sections
constexpr double FieldGap = 8;   // between label/value columns of a form

// One font measured once: its line height and the advance of each printable ASCII character, in
// points, so most text is measured by adding table entries.
struct FontInfo {
    ReportFont desc;
    QFont font;
    std::unique_ptr<QFontMetricsF> fm;
    double lineHeight = 0;
    double ascii[128] = {};
};

// A shared cache of measured fonts keyed by the whole ReportFont description. Each FontInfo is
// held by unique_ptr and never removed, so its address stays fixed and Placed and Canvas can keep
// plain pointers to it.
class Metrics {
public:
    static Metrics& instance()
    {
        // Never destroyed: fonts must not outlive the application object.
        static Metrics* m = new Metrics;
        return *m;
    }

    // Searches the fonts seen so far one by one. On a miss it builds the QFont with kerning off,
    // so a string's width equals the sum of its character advances, which is what the ASCII table
    // assumes.
    const FontInfo* font(const ReportFont& desc)
    {
        for (const auto& f : fonts_) {
            if (f->desc == desc)
                return f.get();
        }
        auto f = std::make_unique<FontInfo>();
        f->desc = desc;
        f->font = QFont(desc.family);
        f->font.setPointSizeF(desc.size);
        f->font.setBold(desc.bold);
        f->font.setItalic(desc.italic);
        f->font.setUnderline(desc.underline);
        f->font.setKerning(false);
        // Metrics are taken against the 1200 dpi reference image rather than a screen, so the same
        // text measures alike whatever the output device.
        f->fm = std::make_unique<QFontMetricsF>(f->font, &reference_);
        f->lineHeight = f->fm->lineSpacing() / RefScale;
        for (int c = 32; c < 128; ++c)
            f->ascii[c] = f->fm->horizontalAdvance(QChar(c)) / RefScale;
        fonts_.push_back(std::move(f));
        return fonts_.back().get();
    }

    // Adds up the ASCII table while each character is printable ASCII. The first character outside
    // 32..127, such as an accented letter or a tab, switches to measuring the whole string with
    // QFontMetricsF.
    static double width(const FontInfo* f, QStringView s)
    {
        double w = 0;
        for (QChar c : s) {
            const ushort u = c.unicode();
            if (u < 32 || u >= 128)
                return f->fm->horizontalAdvance(s.toString()) / RefScale;
            w += f->ascii[u];
        }
        return w;
    }

    // A word cut after each '/' or '-' that has text on both sides.
    static QList<QStringView> pieces(QStringView word)
    {
        QList<QStringView> out;
        qsizetype start = 0;
        // Starts at 1 and stops before the last character, so a leading or trailing '/' or '-'
        // makes no cut: "01/02/2024" gives "01/", "02/" and "2024", while "-5" stays whole.
        for (qsizetype i = 1; i + 1 < word.size(); ++i) {
            if (word[i] == u'/' || word[i] == u'-') {
                out.append(word.mid(start, i + 1 - start));
                start = i + 1;
            }
        }
        out.append(word.mid(start));
        return out;
    }

    // How many lines wrap() makes of the text, without making them when it fits on one.
    static int lineCount(const FontInfo* f, const QString& text, double width)
    {
        // A text that has no newline and fits, or any such text when width is zero or less, counts
        // as one line without being wrapped.
        if (!text.contains(QLatin1Char('\n')) && (width <= 0 || Metrics::width(f, text) <= width))
            return 1;
        return static_cast<int>(wrap(f, text, width).size());
    }

    // Lines of text no wider than width: at blanks where possible, else after
    // a '/' or '-', else inside a word; "\n" always breaks.
    static QStringList wrap(const FontInfo* f, const QString& text, double width)
    {
        QStringList out;
        // Each "\n" paragraph is wrapped on its own, and a "\r" left over from CRLF text is
        // dropped.
        const QList<QStringView> paragraphs = QStringView(text).split(u'\n');
        for (QStringView para : paragraphs) {
            if (para.endsWith(u'\r'))
                para.chop(1);
            // A paragraph that fits, or any paragraph when width is not positive, goes out whole
            // with its blanks as they are.
            if (width <= 0 || Metrics::width(f, para) <= width) {
                out.append(para.toString());
                continue;
            }
            const double space = f->ascii[' '];
            QString line;
            double lineW = 0;
            // Empty parts are skipped, so in a paragraph that wraps, runs of blanks collapse to
            // one and leading blanks are lost.
            for (QStringView word : para.split(u' ', Qt::SkipEmptyParts)) {
                double ww = Metrics::width(f, word);
                if (!line.isEmpty() && lineW + space + ww <= width) {
                    line += QLatin1Char(' ');
                    line += word;
                    lineW += space + ww;
                    continue;
                }
                if (!line.isEmpty()) {
                    out.append(line);
                    line.clear();
                    lineW = 0;
                }
                // A word that fits a line by itself starts a new line; only words wider than a
                // line are cut below.
                if (ww <= width) {
                    line = word.toString();
                    lineW = ww;
                    continue;
                }
                // wider than a line: after a '/' or '-' where the word has one,
                // else inside it
                for (QStringView piece : pieces(word)) {
                    const double pw = Metrics::width(f, piece);
                    if (lineW + pw <= width) {
                        line += piece;
                        lineW += pw;
                        continue;
                    }
                    if (!line.isEmpty()) {
                        out.append(line);
                        line.clear();
                        lineW = 0;
                    }
                    if (pw <= width) {
                        line = piece.toString();
                        lineW = pw;
                        continue;
                    }
                    // A piece still wider than a line is cut character by character. Each line
                    // takes at least one character, so a width narrower than one glyph gives one
                    // character per line.
                    for (QChar c : piece) {
                        const double cw = Metrics::width(f, QStringView(&c, 1));
                        if (!line.isEmpty() && lineW + cw > width) {
                            out.append(line);
                            line.clear();
                            lineW = 0;
                        }
                        line += c;
                        lineW += cw;
                    }
                }
            }
            // Flushes the last line of the wrapped paragraph.
            out.append(line);
        }
        // Callers multiply the number of lines by the line height, so at least one line is
        // returned.
        if (out.isEmpty())
            out.append(QString());
        return out;
    }

private:
    // A tiny image used only to carry a 1200 dpi resolution for QFontMetricsF; 1200 dpi is about
    // 47,244 dots per metre.
    Metrics() : reference_(8, 8, QImage::Format_RGB32)
    {
        const int dpm = qRound(RefDpi / 0.0254);
        reference_.setDotsPerMeterX(dpm);
        reference_.setDotsPerMeterY(dpm);
    }

    QImage reference_;
    std::vector<std::unique_ptr<FontInfo>> fonts_;
};

// Copies a font description with its style flags replaced; a size of 0 keeps the base size, so
// styled(base, true) is just the bold face.
ReportFont styled(ReportFont f, bool bold, double size = 0, bool italic = false, bool underline = false)
{
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    if (size > 0)
        f.size = size;
    return f;
}

Qt::Alignment toQt(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Center: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
    case ReportAlign::Left: break;
    }
    return Qt::AlignLeft;
}

// Gives an invalid QVariant when there is no recordset, the column is negative or the row is out
// of range, such as the -1 row of a section whose data has no records.
QVariant cellValue(const Recordset* rs, int row, int column)
{
    if (!rs || column < 0 || row < 0 || row >= rs->recordCount())
        return QVariant();
    return rs->valueAt(row, column);
}

// Page values for Page, PageCount and RecordCount. Heights are measured with the default, page 1
// of 1 with a count of 0, while painting passes the real page.
struct EvalContext {
    int page = 0;   // from 0
    int pages = 1;
    // The row count of the aggregate a footer shows; footerOf() fills it in.
    qint64 count = 0;
};

// An expression with its names found: columns of the section's data,
// parameter fields, or the report's own values.
struct BoundExpr {
    // One piece of an expression: literal text, a data column index, a value fixed at bind time
    // (parameter, hospital name, title, print time), or a counter read at paint time.
    struct Part {
        enum Kind { Literal, Column, Value, Page, PageCount, Count };
        Kind kind = Literal;
        QString text;
        int column = -1;
        QString format;
        QVariant value;
        std::shared_ptr<const ReportFormat::DatePicture> date;  // format, when a date picture
    };
    QList<Part> parts;

    // True only when the expression is a single column or value part. Such a cell goes to the
    // spreadsheet as its raw value rather than as text.
    bool typed() const
    {
        return parts.size() == 1 && (parts[0].kind == Part::Column || parts[0].kind == Part::Value);
    }

    // The unformatted value of a typed expression at a row; an expression of several parts has no
    // single value and gives an invalid QVariant.
    QVariant raw(const Recordset* rs, int row) const
    {
        if (parts.size() != 1)
            return QVariant();
        const Part& p = parts[0];
        return p.kind == Part::Column ? cellValue(rs, row, p.column) : p.value;
    }

    // The picture of a single-part expression; in a compound expression each part formats itself.
    QString format() const { return parts.size() == 1 ? parts[0].format : QString(); }

    // Page is shown counting from 1, PageCount and Count as plain integers.
    static QString partText(const Part& p, const Recordset* rs, int row, const EvalContext& c)
    {
        switch (p.kind) {
        case Part::Literal: return p.text;
        case Part::Column: return columnText(p, rs, row);
        case Part::Value: return ReportFormat::formatValue(p.value, p.format);
        case Part::Page: return QString::number(c.page + 1);
        case Part::PageCount: return QString::number(c.pages);
        case Part::Count: return QString::number(c.count);
        }
        return QString();
    }

    // A cell as formatValue() shows it, read from the stored cell where that
    // is the same: a large report formats every cell of its data.
    static QString columnText(const Part& p, const Recordset* rs, int row)
    {
        // A row out of range gives empty text, as with the -1 row of a section that has no
        // records.
        if (!rs || p.column < 0 || row < 0 || row >= rs->recordCount())
            return QString();
        // With no format, the recordset's own text for the cell is used as it is.
        if (p.format.isEmpty())
            return rs->textAt(row, p.column);
        // With a date picture, a cell the recordset can give as date parts is formatted straight
        // from them. Any other cell falls through to formatValue, which also reads date text.
        if (p.date) {
            if (const auto parts = rs->dateAt(row, p.column))
                return p.date->format(*parts);
        }
        return ReportFormat::formatValue(rs->valueAt(row, p.column), p.format);
    }

    // A single part is returned directly, without building a new string.
    QString text(const Recordset* rs, int row, const EvalContext& c = {}) const
    {
        if (parts.size() == 1)
            return partText(parts[0], rs, row, c);
        QString out;
        for (const Part& p : parts)
            out += partText(p, rs, row, c);
        return out;
    }
};

// One report or sub-report in the layout: its data, its template, the hospital name it shows and
// its base font. A sub-report inherits the font from its parent unless its own template gives one.
struct Scope {
    const Report::Data* d = nullptr;
    const ReportTemplate* t = nullptr;
    QString hospital;
    ReportFont font;
};

// Resolves each field name once, in this order: a column of the section's data, a parameter field
// of the scope's template, then the built-ins HospitalName, ReportTitle, Page, PageCount,
// RecordCount, PrintDate and PrintTime, letter case ignored. A data column therefore hides a
// parameter or built-in of the same name. A date picture is parsed here once, and every row reuses
// it.
BoundExpr bind(const ReportExpr& e, const Scope& sc, const Recordset* rs)
{
    BoundExpr b;
    for (const ReportExpr::Part& part : e.parts) {
        BoundExpr::Part p;
        if (!part.isField) {
            p.kind = BoundExpr::Part::Literal;
            p.text = part.literal;
            b.parts.append(p);
            continue;
        }
        const QString& name = part.field;
        p.format = part.format;
        if (ReportFormat::isDatePicture(p.format))
            p.date = std::make_shared<const ReportFormat::DatePicture>(p.format);
        const int column = rs ? rs->fieldIndex(name) : -1;
        const int parameter = sc.t->parameterIndex(name);
        auto is = [&name](const char* s) { return name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
        if (column >= 0) {
            p.kind = BoundExpr::Part::Column;
            p.column = column;
        } else if (parameter >= 0) {
            p.kind = BoundExpr::Part::Value;
            // Copies the parameter's converted value into the part; values.value() gives an
            // invalid QVariant for an index past the end of the list.
            p.value = sc.d->values.value(parameter);
        } else if (is("HospitalName")) {
            p.kind = BoundExpr::Part::Value;
            p.value = sc.hospital;
        } else if (is("ReportTitle")) {
            p.kind = BoundExpr::Part::Value;
            p.value = sc.t->title;
        } else if (is("Page")) {
            p.kind = BoundExpr::Part::Page;
        } else if (is("PageCount")) {
            p.kind = BoundExpr::Part::PageCount;
        } else if (is("RecordCount")) {
            p.kind = BoundExpr::Part::Count;
        } else if (is("PrintDate") || is("PrintTime")) {
            // PrintDate and PrintTime both show the time of run() and differ only in their default
            // pictures, mm/dd/yyyy and h:mm AM/PM.
            p.kind = BoundExpr::Part::Value;
            p.value = sc.d->runAt;
            if (p.format.isEmpty())
                p.format = is("PrintDate") ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("h:mm AM/PM");
        } else if (rs && rs->fieldCount() > 0) {
            // a misspelt name would print blanks on paper: say which name, and what the data has
            throw ReportError(ReportError::NoSuchField,
                              QStringLiteral("The report template %1 names the field \"%2\", which its data does not have "
                                             "(its columns: %3).")
                                  .arg(QDir::toNativeSeparators(sc.t->path), name,
                                       rs->fieldNames().join(QStringLiteral(", "))));
        } else {
            // no data to ask (a page header, a procedure that returned no result): it shows empty
            p.kind = BoundExpr::Part::Value;
        }
        b.parts.append(p);
    }
    return b;
}

// Running totals for a table or one group occurrence: the row that opened it, its row count, one
// Currency sum per table total, and whether each sum is still whole, so it can print without
// decimals.
struct Aggregate {
    int firstRow = 0;
    qint64 count = 0;
    QList<Currency> sums;
    QList<bool> integral;
};

// A section after binding, holding what its bands need: the data and row it reads, its fonts, and
// fields for its kind. Text sections use lines; forms and signatures use labels and values; tables
// use column geometry, cells, groups and aggregates.
struct Placed {
    const ReportSection* s = nullptr;
    int scope = 0;
    const Recordset* rs = nullptr;
    int row = -1;  // the row text and form sections read
    const FontInfo* font = nullptr;
    const FontInfo* bold = nullptr;

    struct Line {
        ReportTextLine::Kind kind = ReportTextLine::Text;
        BoundExpr text;
        const FontInfo* font = nullptr;
        Qt::Alignment align = Qt::AlignLeft;
        double amount = 0;
    };
    QList<Line> lines;

    QStringList labels;
    QList<BoundExpr> values;
    double labelWidth = 0;
    int columns = 1;

    // Each column's left edge and width, in page points.
    QList<double> x, w;
    double tableWidth = 0;
    QList<BoundExpr> cells;
    QList<Qt::Alignment> align;
    QList<bool> numeric;  // amounts and counts stay on one line
    QList<int> fieldColumn;  // the data column of a single-field table column
    QList<bool> datesFit;    // a date in this column always fits on one line
    QList<int> groupColumn;
    QList<BoundExpr> groupHeader, groupFooter;
    BoundExpr totalLabel;
    BoundExpr emptyText;
    // Index 0 holds the whole table's totals; each group occurrence appends one more, and group
    // footer bands point to it by index.
    std::vector<Aggregate> aggregates;
    // Set by paginate() from the table header band, and used when a later page repeats that
    // header.
    double headerHeight = 0;
};

// One horizontal strip of output in reading order. The flat list of bands is what paginate() cuts
// into pages and what exportTo() turns into rows.
struct Band {
    enum Kind : quint8 {
        Line, FieldRow, Signatures, TableHeader, GroupHeader, Detail, GroupFooter, TableFooter, Empty, Gap, PageBreak
    };
    Kind kind = Line;
    // The group level, for group headers and footers; 0 otherwise.
    quint8 level = 0;
    int placed = -1;
    int index = 0;  // line, form row, data row or aggregate
    // Zero until paginate() stores the measured height.
    float height = 0;
};

// Bands that continue a table: when one of them opens a new page, that table's header is repeated.
// TableHeader itself is not one of them.
bool inTable(Band::Kind k)
{
    return k == Band::GroupHeader || k == Band::Detail || k == Band::GroupFooter || k == Band::TableFooter
        || k == Band::Empty;
}

// Header bands ask paginate() for room for themselves together with the bands after them, so a
// header is not left alone at the foot of a page.
bool keepsWithNext(Band::Kind k)
{
    return k == Band::TableHeader || k == Band::GroupHeader;
}

// A page shows the half-open band range [first, end).
struct Page {
    int first = 0;
    int end = 0;
    int repeatHeader = -1;  // placed table whose header opens the page
};

// Painting in page points onto any device: geometry is mapped by hand and
// fonts are sized for the device, so text is drawn at its real size rather
// than scaled up from a tiny one.
class Canvas {
public:
    // kx_ and ky_ scale page points to target units separately, so a target with another aspect
    // ratio stretches the page. The device's logical vertical dpi sizes fonts, with 96 used when
    // there is no device or it reports zero.
    Canvas(QPainter& painter, const QRectF& target, const QSizeF& page)
        : p_(painter), origin_(target.topLeft()), kx_(target.width() / page.width()),
          ky_(target.height() / page.height())
    {
        const QPaintDevice* dev = painter.device();
        dpi_ = dev ? dev->logicalDpiY() : 96;
        if (dpi_ <= 0)
            dpi_ = 96;
    }

    QRectF map(const QRectF& r) const
    {
        return QRectF(origin_.x() + r.x() * kx_, origin_.y() + r.y() * ky_, r.width() * kx_, r.height() * ky_);
    }

    void text(const FontInfo* f, const QRectF& r, Qt::Alignment a, const QString& s)
    {
        // Empty text draws nothing and sets no font.
        if (s.isEmpty())
            return;
        p_.setFont(deviceFont(f));
        draw(r, a, s);
    }

    // A text that must stay on one line (an amount, a count): drawn smaller
    // when it is wider than its box, so that it neither breaks nor runs into
    // its neighbour.
    void fittedText(const FontInfo* f, const QRectF& r, Qt::Alignment a, const QString& s)
    {
        // Shrinks the point size by the ratio of box width to text width: text 60 pt wide in a 45
        // pt box draws at 75% of its size. A box with zero or negative width draws the text at
        // full size.
        const double wide = Metrics::width(f, s);
        if (wide <= r.width() || r.width() <= 0) {
            text(f, r, a, s);
            return;
        }
        QFont font = deviceFont(f);
        font.setPointSizeF(font.pointSizeF() * r.width() / wide);
        p_.setFont(font);
        draw(r, a, s);
    }

private:
    // Draws single-line, top-aligned and unclipped text; wrapping has already been done by
    // Metrics::wrap, so the painter must not wrap again.
    void draw(const QRectF& r, Qt::Alignment a, const QString& s)
    {
        p_.setPen(Qt::black);
        const int flags = a.toInt() | int(Qt::AlignTop) | int(Qt::TextDontClip) | int(Qt::TextSingleLine);
        p_.drawText(map(r), flags, s);
    }

public:
    // The pen width follows the vertical scale but stays at least 0.5 device units, so thin rules
    // stay visible; flat caps end the line exactly at x1 and x2.
    void hline(double x1, double x2, double y, double thickness)
    {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(thickness * ky_, 0.5));
        pen.setCapStyle(Qt::FlatCap);
        p_.setPen(pen);
        p_.drawLine(QPointF(origin_.x() + x1 * kx_, origin_.y() + y * ky_),
                    QPointF(origin_.x() + x2 * kx_, origin_.y() + y * ky_));
    }

    void fill(const QRectF& r, const QColor& c) { p_.fillRect(map(r), c); }

private:
    // Sets the point size so that text is desc.size × ky_ device pixels high: 10 pt at ky_ = 2 on
    // a 96 dpi device is set to 15 pt, which that device draws 20 pixels high. Fonts are cached
    // per FontInfo for this canvas.
    QFont deviceFont(const FontInfo* f)
    {
        for (const auto& [key, font] : fonts_) {
            if (key == f)
                return font;
        }
        QFont font = f->font;
        font.setPointSizeF(f->desc.size * ky_ * 72.0 / dpi_);
        fonts_.append({f, font});
        return font;
    }

    QPainter& p_;
    QPointF origin_;
    double kx_;
    double ky_;
    double dpi_ = 96;
    QList<std::pair<const FontInfo*, QFont>> fonts_;
};

} // namespace

// The whole layout of one report: page geometry in points, the scopes, placed sections and band
// list built once by the constructor, the page header, and the pages that paginate() makes later.
struct ReportLayout::Impl {
    const Report& report;
    const ReportTemplate& t;
    QSizeF page;
    QMarginsF margins;
    double left = 0;
    double bodyWidth = 0;
    std::vector<Scope> scopes;
    std::vector<Placed> placed;
    std::vector<Band> bands;
    // page header
    QList<Placed::Line> header;
    const FontInfo* infoFont = nullptr;
    double headerHeight = 0;
    // pages, made on first use
    bool paginated = false;
    std::vector<Page> pages;

    // Builds everything except the pages. The body width is the page less its side margins, but at
    // least 72 points. Then come the main report's scope with its sub-reports, and last the page
    // header, which reads the first scope.
    explicit Impl(const Report& r)
        : report(r), t(*r.d->definition), page(t.pageSizePoints()), margins(t.margins)
    {
        left = margins.left();
        bodyWidth = std::max(page.width() - margins.left() - margins.right(), 72.0);
        addScope(r, r.d->hospitalName, t.font);
        buildHeader();
    }

    // ---------------------------------------------------------------- build

    void addScope(const Report& r, QString hospital, ReportFont inherited)
    {
        const ReportTemplate* def = r.d->definition.get();
        scopes.push_back(Scope{r.d.get(), def, hospital, def->fontGiven ? def->font : inherited});
        const int si = static_cast<int>(scopes.size()) - 1;
        for (const ReportSection& s : scopes[si].t->sections) {
            if (s.kind == ReportSection::PageBreak) {
                bands.push_back(Band{Band::PageBreak, 0, -1, 0, 0});
                continue;
            }
            if (s.kind == ReportSection::Subreport) {
                for (const auto& [name, sub] : r.d->subreports) {
                    // Names are compared exactly here, letter case included, and every sub-report
                    // with that name is laid out.
                    if (name == s.subreport) {
                        const QString& own = sub->d->hospitalName;
                        // A sub-report with no hospital name of its own shows its parent's.
                        addScope(*sub, own.isEmpty() ? hospital : own, scopes[si].font);
                    }
                }
                continue;
            }
            place(si, s);
        }
    }

    // Binds one section against its data set and appends its bands. A section whose data set is
    // not found, or has not been fetched, binds with no recordset. Text and form sections read
    // only row 0, or row -1 when there are no records, which shows empty values.
    void place(int si, const ReportSection& s)
    {
        const Scope& sc = scopes[si];
        Metrics& m = Metrics::instance();
        Placed p;
        p.s = &s;
        p.scope = si;
        const int di = sc.t->dataIndex(s.source);
        if (di >= 0 && di < static_cast<int>(sc.d->recordsets.size()))
            p.rs = &sc.d->recordsets[di];
        p.row = p.rs && p.rs->recordCount() > 0 ? 0 : -1;
        p.font = m.font(sc.font);
        p.bold = m.font(styled(sc.font, true));
        // The index this section will have in placed once it is pushed; its bands refer to it.
        const int pi = static_cast<int>(placed.size());

        switch (s.kind) {
        case ReportSection::Text:
            for (const ReportTextLine& l : s.lines) {
                Placed::Line pl;
                pl.kind = l.kind;
                pl.text = bind(l.text, sc, p.rs);
                pl.font = m.font(styled(sc.font, l.bold, l.size, l.italic, l.underline));
                pl.align = toQt(l.align);
                pl.amount = l.amount;
                p.lines.append(pl);
            }
            for (int i = 0; i < p.lines.size(); ++i)
                bands.push_back(Band{Band::Line, 0, pi, i, 0});
            break;
        case ReportSection::Fields:
        case ReportSection::Signatures: {
            double widest = 0;
            for (const auto& [label, value] : s.entries) {
                QString l = label;
                // Form labels get a trailing colon when it is missing; signature captions stay as
                // written.
                if (s.kind == ReportSection::Fields && !l.endsWith(QLatin1Char(':')))
                    l += QLatin1Char(':');
                p.labels.append(l);
                p.values.append(bind(value, sc, p.rs));
                widest = std::max(widest, Metrics::width(p.font, l));
            }
            // A signature block puts all its entries side by side, one column each.
            p.columns = s.kind == ReportSection::Fields ? s.columns : std::max(1, static_cast<int>(s.entries.size()));
            const double cell = bodyWidth / p.columns;
            // Without a set width, the label column is the widest label plus 6 points, capped at
            // 45% of a cell: a 540 pt body in 2 columns caps it at 121.5 pt.
            p.labelWidth = s.labelWidth > 0 ? s.labelWidth : std::min(widest + 6, cell * 0.45);
            if (s.kind == ReportSection::Signatures) {
                if (!s.entries.isEmpty())
                    bands.push_back(Band{Band::Signatures, 0, pi, 0, 0});
            } else {
                // Rows round up: 5 entries in 2 columns make 3 rows.
                const int rows = (static_cast<int>(s.entries.size()) + p.columns - 1) / p.columns;
                for (int r = 0; r < rows; ++r)
                    bands.push_back(Band{Band::FieldRow, 0, pi, r, 0});
            }
            break;
        }
        // The table's Placed is pushed before placeTable(), because placeTable() reads it back by
        // index while pushing its bands.
        case ReportSection::Table:
            placed.push_back(std::move(p));
            placeTable(pi);
            bands.push_back(Band{Band::Gap, 0, pi, 0, 0});
            return;
        case ReportSection::Subreport:
        case ReportSection::PageBreak:
            return;
        }
        placed.push_back(std::move(p));
        bands.push_back(Band{Band::Gap, 0, pi, 0, 0});
    }

    // Lays out column widths, binds cells, groups and labels, then walks every data row once to
    // push header, detail and footer bands and to gather the totals the footers show.
    void placeTable(int pi)
    {
        Placed& p = placed[pi];
        const ReportSection& s = *p.s;
        const Scope& sc = scopes[p.scope];
        const Recordset* rs = p.rs;

        // Widths: fixed ones first, shares of the rest after.
        double fixed = 0, shares = 0;
        for (const ReportColumn& c : s.tableColumns)
            (c.relativeWidth ? shares : fixed) += c.width;
        double scale = 1;
        // When some columns take shares, fixed columns may use at most 80% of the body; above
        // that, all fixed widths shrink by one factor. For a body of 500 with 450 fixed, the scale
        // is 400/450, and the shares split the remaining 100.
        const double roomForFixed = shares > 0 ? bodyWidth * 0.8 : bodyWidth;
        if (fixed > roomForFixed)
            scale = roomForFixed / fixed;
        const double rest = std::max(bodyWidth - fixed * scale, 0.0);
        double x = left;
        for (const ReportColumn& c : s.tableColumns) {
            // A share column gets its fraction of the rest: shares of 1 and 3 over 100 give 25 and
            // 75. Without share columns, fixed columns narrower than the body leave the table
            // narrower than the body.
            const double w = c.relativeWidth ? rest * c.width / shares : c.width * scale;
            p.x.append(x);
            p.w.append(w);
            x += w;
        }
        p.tableWidth = x - left;

        for (const ReportColumn& c : s.tableColumns) {
            BoundExpr b = bind(c.value, sc, rs);
            // Only a cell that is exactly one data column keeps its column index; computed or
            // literal cells get -1.
            const int column = b.typed() && b.parts[0].kind == BoundExpr::Part::Column ? b.parts[0].column : -1;
            bool number = ReportFormat::isNumberPicture(c.format);
            // Without a number picture, the first non-null value in the column decides whether it
            // is numeric; a column that is all null counts as text.
            if (!number && column >= 0) {
                for (int r = 0; r < rs->recordCount(); ++r) {
                    const QVariant v = rs->valueAt(r, column);
                    if (v.isNull())
                        continue;
                    number = ReportFormat::isNumberType(v);
                    break;
                }
            }
            // An alignment set in the template wins; otherwise numbers align right and everything
            // else left.
            const Qt::Alignment a = c.alignGiven ? toQt(c.align) : number ? Qt::AlignRight : Qt::AlignLeft;
            p.numeric.append(number);
            bool datesFit = false;
            // datesFit lets height() skip wrapping for stored dates. It is set when the widest
            // text the picture can give fits the cell less its padding; the workstation's date
            // form reports -1 and so never counts as fitting.
            if (column >= 0 && b.parts[0].date) {
                const FontInfo* f = p.font;
                const double widest = b.parts[0].date->widest([f](const QString& s) { return Metrics::width(f, s); });
                datesFit = widest >= 0 && widest <= p.w[p.cells.size()] - 2 * CellPad;
            }
            p.cells.append(b);
            p.fieldColumn.append(column);
            p.datesFit.append(datesFit);
            p.align.append(a);
        }
        for (const ReportGroup& g : s.groups) {
            // A group field missing from data that has columns throws. With no columns at all, the
            // group reads column -1, every value is invalid, and only the first row opens a group.
            const int groupColumn = rs ? rs->fieldIndex(g.field) : -1;
            if (groupColumn < 0 && rs && rs->fieldCount() > 0)
                throw ReportError(ReportError::NoSuchField,
                                  QStringLiteral("The report template %1 groups by the field \"%2\", which its data does not "
                                                 "have (its columns: %3).")
                                      .arg(QDir::toNativeSeparators(sc.t->path), g.field,
                                           rs->fieldNames().join(QStringLiteral(", "))));
            p.groupColumn.append(groupColumn);
            p.groupHeader.append(bind(g.header, sc, rs));
            p.groupFooter.append(bind(g.footer, sc, rs));
        }
        const bool grouped = !s.groups.isEmpty();
        // The default total label is "Grand Total" for a grouped table and "Total" otherwise.
        p.totalLabel = bind(s.totalLabelGiven ? s.totalLabel
                                              : ReportExpr::literal(grouped ? QStringLiteral("Grand Total")
                                                                            : QStringLiteral("Total")),
                            sc, rs);
        p.emptyText = bind(s.emptyText, sc, rs);

        if (s.showHeader)
            bands.push_back(Band{Band::TableHeader, 0, pi, 0, 0});
        const int rows = rs ? rs->recordCount() : 0;
        // An empty table shows its header and, when the template gives one, the empty text. No
        // aggregates are made, so no footer bands follow.
        if (rows == 0) {
            if (!s.emptyText.isEmpty())
                bands.push_back(Band{Band::Empty, 0, pi, 0, 0});
            return;
        }

        const int levels = static_cast<int>(s.groups.size());
        const int nTotals = static_cast<int>(s.totals.size());
        // A new aggregate opened at firstRow, with zero sums that count as whole until an amount
        // with a fraction is added.
        auto fresh = [nTotals](int firstRow) {
            Aggregate a;
            a.firstRow = firstRow;
            a.sums = QList<Currency>(nTotals);
            a.integral = QList<bool>(nTotals, true);
            return a;
        };
        // open[l] is the index in p.aggregates of the group now open at level l, or -1 when none
        // is open.
        std::vector<int> open(levels, -1);  // aggregate of each open group
        p.aggregates.push_back(fresh(0));   // the table's
        // A group gets a footer band only when the table has totals or the group has a footer of
        // its own.
        auto footerWanted = [&](int level) { return nTotals > 0 || s.groups[level].footerGiven; };
        // Closes levels from the innermost out to level, so inner footers come before outer ones.
        auto closeFrom = [&](int level) {
            for (int l = levels - 1; l >= level; --l) {
                if (open[l] >= 0 && footerWanted(l))
                    bands.push_back(Band{Band::GroupFooter, static_cast<quint8>(l), pi, open[l], 0});
                open[l] = -1;
            }
        };
        QList<int> totalColumn;
        // Each total reads the data column behind its table column; a total over a computed column
        // gets -1 and adds nothing.
        for (const ReportTotal& tot : s.totals)
            totalColumn.append(p.fieldColumn.value(tot.column, -1));

        QVariantList groupValue(levels);
        // The outermost level whose value differs from the previous row's is where the change
        // starts; on row 0 every level counts as changed. Every level from there inward closes and
        // reopens. With groups by ward and then by doctor, a new ward closes doctor and ward and
        // reopens both, while a new doctor alone only closes and reopens the doctor level.
        for (int r = 0; r < rows; ++r) {
            int changed = levels;
            for (int l = 0; l < levels; ++l) {
                const int gc = p.groupColumn[l];
                const QVariant v = gc >= 0 ? rs->valueAt(r, gc) : QVariant();
                // Every level's value is stored even after the change is found, so the next row
                // compares against this row.
                if (changed == levels && (r == 0 || v != groupValue[l]))
                    changed = l;
                groupValue[l] = v;
            }
            if (changed < levels) {
                closeFrom(changed);
                for (int l = changed; l < levels; ++l) {
                    bands.push_back(Band{Band::GroupHeader, static_cast<quint8>(l), pi, r, 0});
                    p.aggregates.push_back(fresh(r));
                    open[l] = static_cast<int>(p.aggregates.size()) - 1;
                }
            }
            bands.push_back(Band{Band::Detail, 0, pi, r, 0});
            // Counts the row and adds each Sum total's amount; a value that does not read as an
            // amount is skipped. A sum stops counting as whole once an added amount's raw value is
            // not a multiple of Currency::Scale.
            auto add = [&](Aggregate& a) {
                ++a.count;
                for (int k = 0; k < nTotals; ++k) {
                    if (s.totals[k].kind != ReportTotal::Sum)
                        continue;
                    const QVariant v = totalColumn[k] >= 0 ? rs->valueAt(r, totalColumn[k]) : QVariant();
                    if (const auto amount = ReportFormat::toAmount(v)) {
                        a.sums[k] += *amount;
                        if (amount->raw() % Currency::Scale != 0)
                            a.integral[k] = false;
                    }
                }
            };
            // Each row goes into the table's aggregate and into the aggregate of every open group
            // level.
            add(p.aggregates[0]);
            for (int l = 0; l < levels; ++l)
                add(p.aggregates[open[l]]);
        }
        // After the last row, every group still open is closed.
        closeFrom(0);
        // A count line is a footer of its own, sums or none.
        if ((nTotals > 0 || s.totalLabelGiven) && s.grandTotal)
            bands.push_back(Band{Band::TableFooter, 0, pi, 0, 0});
    }

    // The page header binds against the main report's scope with no data, so its fields can name
    // parameters and built-ins, while unknown names show empty. When the template gives no header
    // lines, it is made of the hospital name (bold, base size + 4), the title (bold, + 2) and the
    // subtitles, all centred.
    void buildHeader()
    {
        const Scope& sc = scopes.front();
        Metrics& m = Metrics::instance();
        const ReportFont& base = t.font;
        if (!t.pageHeader.isEmpty()) {
            for (const ReportTextLine& l : t.pageHeader) {
                Placed::Line pl;
                pl.kind = l.kind;
                pl.text = bind(l.text, sc, nullptr);
                pl.font = m.font(styled(base, l.bold, l.size, l.italic, l.underline));
                pl.align = toQt(l.align);
                pl.amount = l.amount;
                header.append(pl);
            }
        } else {
            auto add = [&](const ReportExpr& e, bool bold, double size) {
                Placed::Line pl;
                pl.text = bind(e, sc, nullptr);
                pl.font = m.font(styled(base, bold, size));
                pl.align = Qt::AlignHCenter;
                header.append(pl);
            };
            if (!sc.hospital.isEmpty())
                add(ReportExpr::field(QStringLiteral("HospitalName")), true, base.size + 4);
            if (!t.title.isEmpty())
                add(ReportExpr::literal(t.title), true, base.size + 2);
            for (const ReportExpr& e : t.subtitles)
                add(e, false, 0);
        }
        // The print date and page number line uses the base size less 1.5 points, but never less
        // than 6.
        infoFont = m.font(styled(base, false, std::max(base.size - 1.5, 6.0)));
        double h = 0;
        for (const Placed::Line& l : header)
            h += lineHeight(l, nullptr, -1);
        if (t.pageNumbers || t.printDate)
            h += infoFont->lineHeight + 2;
        // Height reserved at the top of each page: the header lines, the info line, 3 points for
        // the rule under them, and one section gap.
        headerHeight = h + 3 + GapHeight;
    }

    // --------------------------------------------------------------- heights

    double lineHeight(const Placed::Line& l, const Recordset* rs, int row) const
    {
        // A rule takes its thickness plus 4 points and a space takes its amount; text takes its
        // lines wrapped at body width times the font's line height.
        switch (l.kind) {
        case ReportTextLine::Rule: return l.amount + 4;
        case ReportTextLine::Space: return l.amount;
        case ReportTextLine::Text: break;
        }
        return Metrics::wrap(l.font, l.text.text(rs, row), bodyWidth).size() * l.font->lineHeight;
    }

    double valueWidth(const Placed& p) const
    {
        // The value's room in one form cell: the cell less the label column and the gap, e.g. 270
        // − 100 − 8 = 162.
        return bodyWidth / p.columns - p.labelWidth - FieldGap;
    }

    // A long text beside another wraps in its own room rather than running into it.
    double groupHeaderWidth(const Placed& p, const Band& b) const
    {
        return p.tableWidth - b.level * 10.0 - 2 * CellPad;
    }

    // An amount is never broken over two lines; other text wraps at its blanks.
    static bool staysWhole(const Placed& p, int column, const QString& text)
    {
        // Text with a blank in it wraps like any text, even in a numeric column.
        return p.numeric[column] && !text.contains(QLatin1Char(' '));
    }

    // A name and its caption may take their whole slot, wider than the line.
    double signatureTextWidth(const Placed& p) const
    {
        // Each signature's slot is the body divided by the number of signatures, less 6 points.
        return bodyWidth / p.values.size() - 6;
    }

    // The most lines a signature's name and its caption take.
    std::pair<int, int> signatureLines(const Placed& p) const
    {
        // At least one line each, so an empty name or caption still keeps its room.
        int names = 1, captions = 1;
        const double w = signatureTextWidth(p);
        for (int j = 0; j < p.values.size(); ++j) {
            names = std::max(names, static_cast<int>(Metrics::wrap(p.bold, p.values[j].text(p.rs, p.row), w).size()));
            captions = std::max(captions, static_cast<int>(Metrics::wrap(p.font, p.labels[j], w).size()));
        }
        return {names, captions};
    }

    // Height in points of one band, measured from the same texts and wrap widths that paintBand()
    // draws with, so the painted content matches the room paginate() gave it.
    double height(const Band& b) const
    {
        if (b.kind == Band::PageBreak)
            return 0;
        if (b.kind == Band::Gap)
            return GapHeight;
        const Placed& p = placed[b.placed];
        switch (b.kind) {
        case Band::Line:
            return lineHeight(p.lines[b.index], p.rs, p.row);
        case Band::FieldRow: {
            int lines = 1;
            for (int j = 0; j < p.columns; ++j) {
                const int e = b.index * p.columns + j;
                if (e >= p.values.size())
                    break;
                const int n = static_cast<int>(
                    Metrics::wrap(p.font, p.values[e].text(p.rs, p.row), valueWidth(p) - 2).size());
                const int l = static_cast<int>(Metrics::wrap(p.font, p.labels[e], p.labelWidth).size());
                lines = std::max({lines, n, l});
            }
            // The tallest cell's lines, plus padding above and below, plus 2 points for the
            // underline.
            return lines * p.font->lineHeight + 2 * RowPad + 2;
        }
        case Band::Signatures: {
            const auto [names, captions] = signatureLines(p);
            // 24 points of space at the top, then the name lines, 3 points, the caption lines, and
            // 2 points below.
            return 24 + names * p.bold->lineHeight + 3 + captions * p.font->lineHeight + 2;
        }
        case Band::TableHeader: {
            int lines = 1;
            for (int c = 0; c < p.w.size(); ++c) {
                const QString& caption = p.s->tableColumns[c].caption;
                lines = std::max(lines, static_cast<int>(Metrics::wrap(p.bold, caption, p.w[c] - 2 * CellPad).size()));
            }
            return lines * p.bold->lineHeight + 2 * RowPad + 2;
        }
        case Band::GroupHeader: {
            const int lines =
                Metrics::lineCount(p.bold, p.groupHeader[b.level].text(p.rs, b.index), groupHeaderWidth(p, b));
            return lines * p.bold->lineHeight + 2 * RowPad + 2;
        }
        case Band::Detail: {
            int lines = 1;
            for (int c = 0; c < p.cells.size(); ++c) {
                // A cell in a column whose dates always fit, holding a stored date, takes one line
                // and is not measured.
                if (p.datesFit[c] && p.rs->dateAt(b.index, p.fieldColumn[c]))
                    continue;
                const QString s = p.cells[c].text(p.rs, b.index);
                if (staysWhole(p, c, s))
                    continue;
                lines = std::max(lines, Metrics::lineCount(p.font, s, p.w[c] - 2 * CellPad));
            }
            return lines * p.font->lineHeight + 2 * RowPad;
        }
        case Band::GroupFooter:
        case Band::TableFooter:
            // Footers measure the wrapped label exactly as paintBand() draws it; the label is
            // evaluated with the aggregate's row count.
            return footerLines(p, b, footerOf(p, b, EvalContext{})).size() * p.bold->lineHeight + 2 * RowPad + 3;
        case Band::Empty:
            return p.font->lineHeight + 2 * RowPad;
        case Band::Gap:
        case Band::PageBreak:
            break;
        }
        return 0;
    }

    // Runs once per layout. It stores each band's height, then fills pages from just below the
    // page header down to the bottom margin.
    void paginate()
    {
        if (paginated)
            return;
        paginated = true;
        for (Band& b : bands) {
            b.height = static_cast<float>(height(b));
            if (b.kind == Band::TableHeader)
                placed[b.placed].headerHeight = b.height;
        }
        const double top = margins.top() + headerHeight;
        const double bottom = page.height() - margins.bottom();
        pages.clear();
        Page cur;
        double y = top;
        bool empty = true;
        const int n = static_cast<int>(bands.size());
        // Ends the current page before band i and starts the next page at i with an empty body.
        auto breakAt = [&](int i) {
            cur.end = i;
            pages.push_back(cur);
            cur = Page{i, i, -1};
            y = top;
            empty = true;
        };
        for (int i = 0; i < n; ++i) {
            const Band& b = bands[i];
            // A page break on a page that is still empty does nothing, so consecutive breaks, or a
            // break at the top, make no blank page.
            if (b.kind == Band::PageBreak) {
                if (!empty)
                    breakAt(i + 1);
                continue;
            }
            // Gaps take room only after content on the same page, so no page starts with blank
            // space.
            if (b.kind == Band::Gap) {
                if (!empty)
                    y += b.height;
                continue;
            }
            double need = b.height;
            // A header asks for room for up to four bands after it, following the chain of
            // headers. A table header, two group headers and the first detail row move to the next
            // page together.
            for (int j = i; j + 1 < n && j < i + 4 && keepsWithNext(bands[j].kind); ++j)
                need += bands[j + 1].height;
            // A band that does not fit breaks the page unless the page is still empty; a band
            // taller than the body is placed on an empty page anyway, so every band lands on some
            // page.
            if (!empty && y + need > bottom) {
                breakAt(i);
                // When a table band opens a page and its table shows a header, the page repeats
                // that header, and its height is taken first.
                if (inTable(b.kind) && placed[b.placed].s->showHeader) {
                    cur.repeatHeader = b.placed;
                    y += placed[b.placed].headerHeight;
                }
            }
            y += b.height;
            empty = false;
        }
        // The last page is kept when it has content, and a report with no bands at all still gets
        // one page.
        if (!empty || pages.empty()) {
            cur.end = n;
            pages.push_back(cur);
        }
    }

    // -------------------------------------------------------------- painting

    void paintText(Canvas& c, const FontInfo* f, const QStringList& lines, double x, double y, double w,
                   Qt::Alignment a) const
    {
        for (int i = 0; i < lines.size(); ++i)
            c.text(f, QRectF(x, y + i * f->lineHeight, w, f->lineHeight), a, lines[i]);
    }

    void paintLine(Canvas& c, const Placed::Line& l, const Recordset* rs, int row, double y,
                   const EvalContext& ctx) const
    {
        // A rule is centred in its band: its pen runs along y + 2 + thickness/2.
        if (l.kind == ReportTextLine::Rule) {
            c.hline(left, left + bodyWidth, y + 2 + l.amount / 2, l.amount);
            return;
        }
        if (l.kind == ReportTextLine::Space)
            return;
        paintText(c, l.font, Metrics::wrap(l.font, l.text.text(rs, row, ctx), bodyWidth), left, y, bodyWidth,
                  l.align);
    }

    // Draws the header lines from the top margin with this page's context, then the info line with
    // the print time on the left and "Page n of N" on the right, then a rule under it all.
    void paintHeader(Canvas& c, int index) const
    {
        EvalContext ctx{index, static_cast<int>(pages.size()), 0};
        double y = margins.top();
        for (const Placed::Line& l : header) {
            paintLine(c, l, nullptr, -1, y, ctx);
            y += lineHeight(l, nullptr, -1);
        }
        if (t.pageNumbers || t.printDate) {
            const QRectF r(left, y + 1, bodyWidth, infoFont->lineHeight);
            if (t.printDate) {
                // The time of run() is used, not the time of painting, so every page shows the
                // same time.
                const QDateTime at = report.d->runAt;
                c.text(infoFont, r, Qt::AlignLeft,
                       QStringLiteral("Printed %1").arg(ReportFormat::formatDate(at, QStringLiteral("mm/dd/yyyy h:mm AM/PM"))));
            }
            if (t.pageNumbers)
                c.text(infoFont, r, Qt::AlignRight, QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages.size()));
            y += infoFont->lineHeight + 2;
        }
        c.hline(left, left + bodyWidth, y + 1.5, 1);
    }

    // What a group or table footer shows, the same on paper and in a workbook.
    struct Footer {
        const Aggregate* totals = nullptr;
        QString label;
        int firstTotal = 0;  // the first column that holds a total; the label spans those before it
    };
    // Takes the aggregate (the table's for a table footer, the band's own otherwise) and evaluates
    // the label at the group's first row with the aggregate's row count. It then finds the
    // leftmost column that holds a total; with no totals that is the column count, so the label
    // spans the whole table.
    Footer footerOf(const Placed& p, const Band& b, const EvalContext& ctx) const
    {
        const bool table = b.kind == Band::TableFooter;
        Footer f;
        f.totals = &p.aggregates[table ? 0 : b.index];
        EvalContext fc = ctx;
        fc.count = f.totals->count;
        f.label = table ? p.totalLabel.text(p.rs, f.totals->firstRow, fc)
                        : p.groupFooter[b.level].text(p.rs, f.totals->firstRow, fc);
        f.firstTotal = static_cast<int>(p.cells.size());
        for (const ReportTotal& tot : p.s->totals)
            f.firstTotal = std::min(f.firstTotal, tot.column);
        return f;
    }

    // A label longer than the room before the totals goes on over more lines
    // rather than under the first total.
    QStringList footerLines(const Placed& p, const Band& b, const Footer& f) const
    {
        // A total in the first column leaves no room for a label, so the footer has one empty
        // line.
        if (f.firstTotal <= 0)
            return {QString()};
        const double labelRight = f.firstTotal < p.x.size() ? p.x[f.firstTotal] : left + p.tableWidth;
        return Metrics::wrap(p.bold, f.label, labelRight - left - 2 * CellPad - footerIndent(b));
    }
    // Group footers are indented 10 points per level; the table footer is not indented.
    static double footerIndent(const Band& b) { return b.kind == Band::TableFooter ? 0 : b.level * 10.0; }

    // A count prints as a plain integer. A sum uses its column's number picture when there is one;
    // otherwise a whole sum prints without decimals (10 and 15 give "25") and any other sum
    // through Currency::toString.
    QString totalText(const Placed& p, const Aggregate& a, int k) const
    {
        const ReportTotal& tot = p.s->totals[k];
        if (tot.kind == ReportTotal::Count)
            return QString::number(a.count);
        const QString& format = p.s->tableColumns[tot.column].format;
        if (ReportFormat::isNumberPicture(format))
            return Workstation::current().formatNumber(a.sums[k], format);
        return a.integral[k] ? QString::number(a.sums[k].raw() / Currency::Scale) : a.sums[k].toString();
    }

    void paintBand(Canvas& c, const Band& b, double y, const EvalContext& ctx) const
    {
        const Placed& p = placed[b.placed];
        const double h = b.height;
        switch (b.kind) {
        case Band::Line:
            paintLine(c, p.lines[b.index], p.rs, p.row, y, ctx);
            break;
        case Band::FieldRow: {
            const double cell = bodyWidth / p.columns;
            for (int j = 0; j < p.columns; ++j) {
                const int e = b.index * p.columns + j;
                if (e >= p.values.size())
                    break;
                // Each form cell puts its label at the cell's left and its value after it,
                // underlined across the value's width.
                const double x0 = left + j * cell;
                const double vx = x0 + p.labelWidth;
                const double vw = valueWidth(p);
                paintText(c, p.font, Metrics::wrap(p.font, p.labels[e], p.labelWidth), x0, y + RowPad, p.labelWidth,
                          Qt::AlignLeft);
                paintText(c, p.font, Metrics::wrap(p.font, p.values[e].text(p.rs, p.row, ctx), vw), vx + 2,
                          y + RowPad, vw - 2, Qt::AlignLeft);
                c.hline(vx, vx + vw, y + h - 1.5, 0.4);
            }
            break;
        }
        case Band::Signatures: {
            const int n = static_cast<int>(p.values.size());
            // Signatures share the body in equal slots, and each signing line spans the middle 80%
            // of its slot.
            const double slot = bodyWidth / n;
            const double w = slot * 0.8;
            const double tw = signatureTextWidth(p);
            // every name sits on the same line, a long one wrapping upwards
            const double lineY = y + 24 + signatureLines(p).first * p.bold->lineHeight + 1;
            for (int j = 0; j < n; ++j) {
                const double x0 = left + j * slot + slot * 0.1;
                const double tx = left + j * slot + 3;
                const QStringList name = Metrics::wrap(p.bold, p.values[j].text(p.rs, p.row, ctx), tw);
                // Names are stacked upward from the line, so a one-line name sits just above it
                // even when a neighbour's name wraps.
                paintText(c, p.bold, name, tx, lineY - 1 - name.size() * p.bold->lineHeight, tw, Qt::AlignHCenter);
                c.hline(x0, x0 + w, lineY, 0.6);
                paintText(c, p.font, Metrics::wrap(p.font, p.labels[j], tw), tx, lineY + 2, tw, Qt::AlignHCenter);
            }
            break;
        }
        case Band::TableHeader:
            paintTableHeader(c, p, y, h);
            break;
        case Band::GroupHeader: {
            const double indent = b.level * 10.0;
            // Only outermost group headers get a light grey background; inner levels are indented
            // 10 points each.
            if (b.level == 0)
                c.fill(QRectF(left, y + 1, p.tableWidth, h - 2), QColor(232, 232, 232));
            const double w = groupHeaderWidth(p, b);
            paintText(c, p.bold, Metrics::wrap(p.bold, p.groupHeader[b.level].text(p.rs, b.index, ctx), w),
                      left + CellPad + indent, y + RowPad + 1, w, Qt::AlignLeft);
            break;
        }
        case Band::Detail:
            for (int col = 0; col < p.cells.size(); ++col) {
                const double w = p.w[col] - 2 * CellPad;
                const QString text = p.cells[col].text(p.rs, b.index, ctx);
                // Amounts stay on one line and shrink to fit; other cells wrap within their cell.
                if (staysWhole(p, col, text))
                    c.fittedText(p.font, QRectF(p.x[col] + CellPad, y + RowPad, w, p.font->lineHeight), p.align[col],
                                 text);
                else
                    paintText(c, p.font, Metrics::wrap(p.font, text, w), p.x[col] + CellPad, y + RowPad, w,
                              p.align[col]);
            }
            break;
        case Band::GroupFooter:
        case Band::TableFooter: {
            const bool table = b.kind == Band::TableFooter;
            const Footer footer = footerOf(p, b, ctx);
            const Aggregate& a = *footer.totals;
            const int firstTotal = footer.firstTotal;
            const double labelRight = firstTotal < p.x.size() ? p.x[firstTotal] : left + p.tableWidth;
            // A table footer gets a rule across the whole table, and a group footer gets short
            // rules over its total columns only.
            if (table) {
                c.hline(left, left + p.tableWidth, y + 1, 1);
            } else {
                for (const ReportTotal& tot : p.s->totals)
                    c.hline(p.x[tot.column] + CellPad, p.x[tot.column] + p.w[tot.column] - CellPad, y + 1, 0.5);
            }
            if (firstTotal > 0) {
                paintText(c, p.bold, footerLines(p, b, footer), left + CellPad + footerIndent(b), y + RowPad + 2,
                          labelRight - left - 2 * CellPad - footerIndent(b), Qt::AlignLeft);
            }
            for (int k = 0; k < p.s->totals.size(); ++k) {
                const int col = p.s->totals[k].column;
                c.fittedText(p.bold, QRectF(p.x[col] + CellPad, y + RowPad + 2, p.w[col] - 2 * CellPad, p.bold->lineHeight),
                       p.align[col], totalText(p, a, k));
            }
            break;
        }
        // The empty text is evaluated at row -1, so any column field in it shows empty.
        case Band::Empty:
            c.text(p.font, QRectF(left + CellPad, y + RowPad, bodyWidth, p.font->lineHeight), Qt::AlignLeft,
                   p.emptyText.text(p.rs, -1, ctx));
            break;
        case Band::Gap:
        case Band::PageBreak:
            break;
        }
    }

    void paintTableHeader(Canvas& c, const Placed& p, double y, double h) const
    {
        // Rules above and below the captions; each caption takes its column's alignment.
        c.hline(left, left + p.tableWidth, y + 0.5, 0.75);
        for (int col = 0; col < p.w.size(); ++col) {
            const double w = p.w[col] - 2 * CellPad;
            paintText(c, p.bold, Metrics::wrap(p.bold, p.s->tableColumns[col].caption, w), p.x[col] + CellPad,
                      y + RowPad + 1, w, p.align[col]);
        }
        c.hline(left, left + p.tableWidth, y + h - 0.5, 0.75);
    }

    void paintPage(QPainter& painter, int index, const QRectF& target)
    {
        // Paginates on first use and does nothing for an index out of range. The painter's state
        // is saved and restored around the page.
        paginate();
        if (index < 0 || index >= static_cast<int>(pages.size()))
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        Canvas c(painter, target, page);
        // White paper first, so the page does not show whatever background the target has.
        c.fill(QRectF(QPointF(0, 0), page), Qt::white);
        paintHeader(c, index);
        const EvalContext ctx{index, static_cast<int>(pages.size()), 0};
        const Page& pg = pages[index];
        double y = margins.top() + headerHeight;
        bool empty = true;
        // A page that continues a table begins with that table's header below the page header, in
        // the room paginate() reserved for it.
        if (pg.repeatHeader >= 0) {
            const Placed& p = placed[pg.repeatHeader];
            paintTableHeader(c, p, y, p.headerHeight);
            y += p.headerHeight;
        }
        for (int i = pg.first; i < pg.end; ++i) {
            const Band& b = bands[i];
            if (b.kind == Band::PageBreak)
                continue;
            // Gaps follow the same rule as in paginate(), so the painted bands land where the page
            // breaks were worked out.
            if (b.kind == Band::Gap) {
                if (!empty)
                    y += b.height;
                continue;
            }
            paintBand(c, b, y, ctx);
            y += b.height;
            empty = false;
        }
        painter.restore();
    }

    // ---------------------------------------------------------------- export

    struct Sheet {
        XlsWorkbook& wb;
        QString name;
        int sheet = 0;
        int row = 0;
        bool rowUsed = false;
        int boldStyle = -1;
        int headingStyle = -1;
        QList<double> widths;
    };

    // Writes one typed cell; null writes nothing. Numbers go as numbers with the column's number
    // picture, and dates go as serial numbers with a date picture (mm/dd/yyyy by default, with the
    // time added when it is not midnight). Text that reads as a date or an amount under a matching
    // picture is written the same way, and anything else as text.
    static void putValue(Sheet& s, int column, const QVariant& v, const QString& format, bool bold)
    {
        if (!v.isValid() || v.isNull())
            return;
        XlsWorkbook& wb = s.wb;
        auto style = [&](const QString& f) { return wb.style(XlsWorkbook::Style{bold, false, f}); };
        auto putDate = [&](const QDateTime& dt) {
            // Dates before 1 March 1900 are written as text formatted with the picture, not as
            // serial numbers.
            if (dt.date().year() < 1900 || dt.date() < QDate(1900, 3, 1)) {
                wb.addText(s.sheet, s.row, column, ReportFormat::formatValue(dt, format), bold ? s.boldStyle : -1);
                return;
            }
            QString f = format;
            if (!ReportFormat::isDatePicture(f))
                f = dt.time() == QTime(0, 0) ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("mm/dd/yyyy h:mm AM/PM");
            wb.addNumber(s.sheet, s.row, column, ReportFormat::toSerialDate(dt), style(f));
        };
        const QString numberFormat = ReportFormat::isNumberPicture(format) ? format : QString();
        if (ReportFormat::isNumberType(v)) {
            wb.addNumber(s.sheet, s.row, column, *ReportFormat::toNumber(v), style(numberFormat));
        } else if (ReportFormat::isDateType(v)) {
            putDate(ReportFormat::toDateTime(v));
        } else if (v.metaType().id() == QMetaType::QString && ReportFormat::isDatePicture(format)
                   && ReportFormat::toDateTime(v).isValid()) {
            putDate(ReportFormat::toDateTime(v));
        } else if (v.metaType().id() == QMetaType::QString && !numberFormat.isEmpty()
                   && ReportFormat::toAmount(v).has_value()) {
            wb.addNumber(s.sheet, s.row, column, ReportFormat::toAmount(v)->toDouble(), style(numberFormat));
        } else {
            wb.addText(s.sheet, s.row, column, Recordset::toText(v), bold ? s.boldStyle : -1);
        }
    }

    // Writes one sheet named after the title, or the report's name when there is none. Every band
    // becomes rows in order: header lines once, blank rows for gaps, typed detail cells as values,
    // and totals as bold numbers.
    void exportTo(XlsWorkbook& wb) const
    {
        const QString name = t.title.isEmpty() ? report.name() : t.title;
        Sheet s{wb, name, wb.addSheet(name), 0, false, -1, -1, {}};
        s.boldStyle = wb.style(XlsWorkbook::Style{true, false, {}});
        s.headingStyle = wb.style(XlsWorkbook::Style{true, true, {}});
        const EvalContext ctx;
        int currentTable = -1;

        auto nextRow = [&]() {
            ++s.row;
            s.rowUsed = false;
        };
        // Writes only non-empty text and marks the row as used.
        auto text = [&](int column, const QString& v, int style) {
            if (!v.isEmpty()) {
                wb.addText(s.sheet, s.row, column, v, style);
                s.rowUsed = true;
            }
        };
        // Also widens each column to the table's width in points divided by 5.5, keeping the
        // widest value seen across all tables.
        auto headerRow = [&](const Placed& p) {
            for (int col = 0; col < p.w.size(); ++col)
                text(col, p.s->tableColumns[col].caption, s.boldStyle);
            for (int col = 0; col < p.w.size(); ++col) {
                if (s.widths.size() <= col)
                    s.widths.append(0);
                s.widths[col] = std::max(s.widths[col], p.w[col] / 5.5);
            }
            nextRow();
        };
        // A sheet holds 65,536 rows; a longer report goes on in another sheet.
        auto ensureRoom = [&]() {
            // When the row count reaches MaxRows, the full sheet gets its column widths and a new
            // sheet is opened, named from the first 24 characters of the name plus its number.
            // Inside a table that shows a header, the header row is repeated at the top.
            if (s.row < XlsWorkbook::MaxRows)
                return;
            for (int col = 0; col < s.widths.size(); ++col)
                wb.setColumnWidth(s.sheet, col, s.widths[col]);
            s.sheet = wb.addSheet(QStringLiteral("%1 (%2)").arg(name.left(24)).arg(wb.sheetCount() + 1));
            s.row = 0;
            if (currentTable >= 0 && placed[currentTable].s->showHeader)
                headerRow(placed[currentTable]);
        };

        // The page header's lines open the sheet once.
        for (const Placed::Line& l : header) {
            if (l.kind != ReportTextLine::Text)
                continue;
            // Only text lines are written, one per row; bold header lines take the heading style.
            text(0, l.text.text(nullptr, -1, ctx), l.font->desc.bold ? s.headingStyle : -1);
            nextRow();
        }
        // One blank row separates the header from the body.
        nextRow();

        for (const Band& b : bands) {
            if (b.kind == Band::PageBreak)
                continue;
            // Checked before each band; line and signature bands check again between the rows they
            // write.
            ensureRoom();
            if (b.kind == Band::Gap) {
                // A gap ends the current table, so a sheet break after it does not repeat that
                // table's header; it adds a blank row except at the top of a sheet.
                currentTable = -1;
                if (s.row > 0)
                    nextRow();
                continue;
            }
            const Placed& p = placed[b.placed];
            switch (b.kind) {
            case Band::Line: {
                const Placed::Line& l = p.lines[b.index];
                if (l.kind != ReportTextLine::Text)
                    break;
                // A line's text is split at "\n" into one row per line and is not wrapped, since a
                // cell has no page width.
                const QStringList lines = l.text.text(p.rs, p.row, ctx).split(QLatin1Char('\n'));
                for (const QString& line : lines) {
                    ensureRoom();
                    text(0, line, l.font->desc.bold ? s.boldStyle : -1);
                    nextRow();
                }
                break;
            }
            case Band::FieldRow:
                for (int j = 0; j < p.columns; ++j) {
                    const int e = b.index * p.columns + j;
                    if (e >= p.values.size())
                        break;
                    // Form entries take two spreadsheet columns per form column: the label, then
                    // the value.
                    text(2 * j, p.labels[e], -1);
                    text(2 * j + 1, p.values[e].text(p.rs, p.row, ctx), -1);
                }
                nextRow();
                break;
            case Band::Signatures:
                for (int j = 0; j < p.values.size(); ++j)
                    text(j, p.values[j].text(p.rs, p.row, ctx), s.boldStyle);
                nextRow();
                ensureRoom();
                for (int j = 0; j < p.labels.size(); ++j)
                    text(j, p.labels[j], -1);
                nextRow();
                break;
            case Band::TableHeader:
                currentTable = b.placed;
                headerRow(p);
                break;
            case Band::GroupHeader:
                currentTable = b.placed;
                text(0, p.groupHeader[b.level].text(p.rs, b.index, ctx), s.boldStyle);
                nextRow();
                break;
            case Band::Detail:
                currentTable = b.placed;
                for (int col = 0; col < p.cells.size(); ++col) {
                    const BoundExpr& e = p.cells[col];
                    // A cell that is a single column or value is written typed, so numbers and
                    // dates stay numbers; compound cells are written as their text.
                    if (e.typed())
                        putValue(s, col, e.raw(p.rs, b.index), e.format(), false);
                    else
                        text(col, e.text(p.rs, b.index, ctx), -1);
                }
                nextRow();
                break;
            case Band::GroupFooter:
            case Band::TableFooter: {
                const Footer footer = footerOf(p, b, ctx);
                const Aggregate& a = *footer.totals;
                // The label goes in the first column unless a total is there.
                if (footer.firstTotal > 0)
                    text(0, footer.label, s.boldStyle);
                for (int k = 0; k < p.s->totals.size(); ++k) {
                    const ReportTotal& tot = p.s->totals[k];
                    const QString& format = p.s->tableColumns[tot.column].format;
                    const QString f = tot.kind == ReportTotal::Sum && ReportFormat::isNumberPicture(format) ? format
                                                                                                            : QString();
                    // Totals go in as bold numbers; a sum keeps its column's number picture, while
                    // a count has none.
                    const double v = tot.kind == ReportTotal::Count ? static_cast<double>(a.count)
                                                                    : a.sums[k].toDouble();
                    wb.addNumber(s.sheet, s.row, tot.column, v, wb.style(XlsWorkbook::Style{true, false, f}));
                }
                nextRow();
                break;
            }
            case Band::Empty:
                text(0, p.emptyText.text(p.rs, -1, ctx), -1);
                nextRow();
                break;
            case Band::Gap:
            case Band::PageBreak:
                break;
            }
        }
        // The last sheet's widths are set here; earlier sheets got theirs in ensureRoom().
        for (int col = 0; col < s.widths.size(); ++col)
            wb.setColumnWidth(s.sheet, col, s.widths[col]);
    }
};

// Builds the whole layout at once, so binding errors such as ReportError::NoSuchField are thrown
// here. Impl holds a reference to the report, so the report must outlive its layout.
ReportLayout::ReportLayout(const Report& report) : p(std::make_unique<Impl>(report)) {}

ReportLayout::~ReportLayout() = default;

int ReportLayout::pageCount() const
{
    // The first call paginates; later calls reuse the pages.
    p->paginate();
    return static_cast<int>(p->pages.size());
}

void ReportLayout::paintPage(QPainter& painter, int index, const QRectF& target) const
{
    p->paintPage(painter, index, target);
}

void ReportLayout::exportTo(XlsWorkbook& workbook) const
{
    p->exportTo(workbook);
}
