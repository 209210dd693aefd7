/*
 * Reads a report template, written as bracketed sections of "key = value" lines, into a
 * ReportTemplate that the rest of the report code runs and lays out. load resolves the path, reads
 * the file as UTF-8 and calls parse, which hands the text to a Parser. The Parser works in two
 * passes: split cuts the text into blocks of entries that keep their line numbers, then build
 * walks those blocks with a shared cursor and calls itself once more for each inline sub-report.
 * Every error becomes a thrown ReportError that names the file and line. ReportExpr::parse turns
 * text with {field:format} placeholders into literal and field parts for subtitles, text lines,
 * fields, columns and group labels.
 */
#include "ReportTemplate.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// ---------------------------------------------------------------------------
// Expressions

std::optional<ReportExpr> ReportExpr::parse(const QString& text, QString* error)
{
    // Literal characters collect in lit and are flushed as one part before each field and at the
    // end. For example, "Total: {amount:0.00}" gives the literal "Total: " followed by the field
    // amount with format "0.00".
    ReportExpr e;
    QString lit;
    // An empty lit is skipped, so "{a}{b}" gives two field parts with no empty literal between
    // them.
    auto flush = [&]() {
        if (!lit.isEmpty()) {
            e.parts.append(Part{lit, {}, {}, false});
            lit.clear();
        }
    };
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            // A doubled brace is an escape: "{{" adds a single "{" to the literal, and the second
            // brace is skipped.
            if (i + 1 < n && text[i + 1] == QLatin1Char('{')) {
                lit += c;
                ++i;
                continue;
            }
            // The field runs to the first "}" after the opening brace, so a field's text can never
            // hold a closing brace.
            const int end = static_cast<int>(text.indexOf(QLatin1Char('}'), i + 1));
            if (end < 0) {
                // The message quotes up to 20 characters, starting at the unmatched brace.
                if (error)
                    *error = QStringLiteral("missing } after \"%1\"").arg(text.mid(i, 20));
                return std::nullopt;
            }
            const QString inner = text.mid(i + 1, end - i - 1);
            // Only the first colon splits name from format, so the format may hold colons itself:
            // "{when:hh:mm}" gives the name "when" and the format "hh:mm".
            const int colon = static_cast<int>(inner.indexOf(QLatin1Char(':')));
            const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
            const QString format = colon < 0 ? QString() : inner.mid(colon + 1).trimmed();
            // "{ }" and "{:0.00}" both fail here, because the trimmed name is empty.
            if (name.isEmpty()) {
                if (error)
                    *error = QStringLiteral("empty field name in \"{%1}\"").arg(inner);
                return std::nullopt;
            }
            flush();
            e.parts.append(Part{{}, name, format, true});
            // i moves onto the closing brace, and the loop's ++i then steps past it.
            i = end;
        } else if (c == QLatin1Char('}')) {
            // "}}" stands for a literal "}". A lone "}" outside a field is an error.
            if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                lit += c;
                ++i;
                continue;
            }
            if (error)
                *error = QStringLiteral("} without {");
            return std::nullopt;
        } else {
            lit += c;
        }
    }
    // Empty text gives an expression with no parts.
    flush();
    return e;
}

// Builds a single field part with no parsing, so the name is taken exactly as given, braces and
// colons included.
ReportExpr ReportExpr::field(const QString& name, const QString& format)
{
    ReportExpr e;
    e.parts.append(Part{{}, name, format, true});
    return e;
}

// Empty text gives no parts, the same result as parse("").
ReportExpr ReportExpr::literal(const QString& text)
{
    ReportExpr e;
    if (!text.isEmpty())
        e.parts.append(Part{text, {}, {}, false});
    return e;
}

// ---------------------------------------------------------------------------
// Template

int ReportTemplate::parameterIndex(const QString& name) const
{
    // Case-insensitive linear search that returns the first match or -1. readParameters refuses
    // duplicates, so a match is unique.
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ReportTemplate::dataIndex(const QString& name) const
{
    // An empty name selects the first data set, or -1 when there is none. checkSources relies on
    // this when it requires a [data] section for a table with no source.
    if (name.isEmpty())
        return data.isEmpty() ? -1 : 0;
    for (int i = 0; i < data.size(); ++i) {
        if (data[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QSizeF ReportTemplate::pageSizePoints() const
{
    // The point size is taken in its portrait form, and landscape swaps width and height, so A4's
    // 595×842 becomes 842×595.
    const QSizeF s = pageSize.size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// Tries the path as given, then with backslashes turned into forward slashes, then a file in that
// folder whose name matches without regard to case. The folder part itself must exist as written.
QString resolveReportPath(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(p))
        return p;
    const QFileInfo fi(p);
    const QDir dir = fi.dir();
    if (dir.exists()) {
        // The first entry in the listing whose name matches without regard to case wins.
        const QStringList names = dir.entryList(QDir::Files);
        for (const QString& n : names) {
            if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
                return dir.filePath(n);
        }
    }
    // When nothing matches, the original path is returned unchanged, so the caller's open fails
    // and reports the name as the user wrote it.
    return path;
}

namespace {

// One "key = value" line. line is its 1-based line number, used in error messages, and indented
// continuation lines are appended to value.
struct Entry {
    int line = 0;
    QString key;    // as written, trimmed
    QString value;  // continuation lines joined with "\n"
};

// One bracketed section with its entries in file order. line is the header's line number.
struct Block {
    int line = 0;
    QString header;  // inside the brackets, trimmed
    QList<Entry> entries;
};

// Holds the template path for error messages and the folder that "file =" entries in [subreport]
// resolve against. split must run before build.
class Parser {
public:
    Parser(QString path, QString baseDir) : path_(std::move(path)), baseDir_(std::move(baseDir)) {}

    std::shared_ptr<ReportTemplate> parse(const QString& text)
    {
        // pos is the cursor over blocks. build advances it, and so does any nested build for an
        // inline sub-report.
        const QList<Block> blocks = split(text);
        if (blocks.isEmpty())
            fail(1, QStringLiteral("the template holds no sections"));
        int pos = 0;
        return build(blocks, pos, 0);
    }

private:
    // Throws and never returns. [[noreturn]] is what lets yesNo and align end with a fail call and
    // no return statement.
    [[noreturn]] void fail(int line, const QString& message) const
    {
        throw ReportError(ReportError::SyntaxError,
                          QStringLiteral("Report template \"%1\", line %2: %3").arg(path_).arg(line).arg(message));
    }

    QList<Block> split(const QString& text) const
    {
        QList<Block> blocks;
        // The text is split on "\n" only; the "\r" is then chopped from each line, so CRLF files
        // read the same.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // canContinue is true only after a key line or its continuation. A blank line or a header
        // clears it, but a comment line does not, so a comment between a key and its indented
        // continuation keeps the two joined.
        bool canContinue = false;
        for (int i = 0; i < lines.size(); ++i) {
            QString raw = lines[i];
            if (raw.endsWith(QLatin1Char('\r')))
                raw.chop(1);
            // A byte order mark at the start of the first line is dropped so it does not become
            // part of that line's text.
            if (i == 0 && raw.startsWith(QChar(0xFEFF)))
                raw.remove(0, 1);
            const int number = i + 1;
            const QString t = raw.trimmed();
            if (t.isEmpty()) {
                canContinue = false;
                continue;
            }
            if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
                continue;
            // raw is non-empty here because its trimmed form t is non-empty. Indentation is judged
            // on the untrimmed line.
            const bool indented = raw[0].isSpace();
            if (indented) {
                if (!canContinue)
                    fail(number, QStringLiteral("indented line continues nothing (keys start at the left edge)"));
                // canContinue being true guarantees a last block with at least one entry.
                Entry& e = blocks.last().entries.last();
                // For example, "sql = SELECT a" followed by "   FROM t" gives the value "SELECT
                // a\nFROM t". An empty value takes the continuation with no leading newline.
                e.value += (e.value.isEmpty() ? QString() : QStringLiteral("\n")) + t;
                continue;
            }
            if (t.startsWith(QLatin1Char('['))) {
                if (!t.endsWith(QLatin1Char(']')))
                    fail(number, QStringLiteral("section header without closing ]"));
                // The header is stored with inner blanks collapsed, so "[ data   main ]" becomes
                // "data main".
                blocks.append(Block{number, t.mid(1, t.size() - 2).simplified(), {}});
                canContinue = false;
                continue;
            }
            if (blocks.isEmpty())
                fail(number, QStringLiteral("expected a section header such as [report]"));
            // eq <= 0 rejects lines with no "=" as well as lines that start with "=". The key's
            // inner blanks are collapsed, so "page   numbers" matches "page numbers". The value is
            // only trimmed.
            const int eq = static_cast<int>(t.indexOf(QLatin1Char('=')));
            if (eq <= 0)
                fail(number, QStringLiteral("expected \"key = value\", found \"%1\"").arg(t.left(40)));
            blocks.last().entries.append(Entry{number, t.left(eq).simplified(), t.mid(eq + 1).trimmed()});
            canContinue = true;
        }
        return blocks;
    }

    // The first word in lower case, so "[Data main]" and "[data main]" both count as data
    // sections.
    static QString word(const QString& header) { return header.section(QLatin1Char(' '), 0, 0).toLower(); }

    // Reads sections up to the end, or up to [end subreport] for the
    // sub-report opened at line openedAt.
    std::shared_ptr<ReportTemplate> build(const QList<Block>& blocks, int& pos, int openedAt)
    {
        // Header line numbers start at 1, so openedAt > 0 marks a nested build for a sub-report.
        const bool nested = openedAt > 0;
        auto t = std::make_shared<ReportTemplate>();
        t->path = path_;
        bool seenParameters = false;
        while (pos < blocks.size()) {
            const Block& b = blocks[pos];
            const QString h = b.header.toLower();
            // [end subreport] consumes its own block and returns. checkSources then checks the
            // sub-template alone, so its sources must name its own data sections.
            if (h == QLatin1String("end subreport")) {
                if (!nested)
                    fail(b.line, QStringLiteral("[end subreport] without [subreport]"));
                ++pos;
                checkSources(*t);
                return t;
            }
            // The cursor advances before the section is read, so a nested build in readSubreport
            // starts at the block after the [subreport] header.
            ++pos;
            if (h == QLatin1String("report")) {
                readReport(b, *t);
            } else if (h == QLatin1String("parameters")) {
                if (seenParameters)
                    fail(b.line, QStringLiteral("a second [parameters] section"));
                seenParameters = true;
                readParameters(b, *t);
            } else if (word(h) == QLatin1String("data")) {
                readData(b, *t);
            } else if (h == QLatin1String("page header")) {
                // Page header lines go into a template-wide list, not into the ordered sections.
                for (const Entry& e : b.entries)
                    t->pageHeader.append(readTextLine(e));
            } else if (h == QLatin1String("text")) {
                ReportSection s = section(ReportSection::Text, b);
                for (const Entry& e : b.entries) {
                    // The source key is matched without regard to case. Every other key is a text
                    // line whose key words give its style.
                    if (e.key.toLower() == QLatin1String("source"))
                        s.source = e.value;
                    else
                        s.lines.append(readTextLine(e));
                }
                t->sections.append(s);
            } else if (h == QLatin1String("fields")) {
                t->sections.append(readFields(b, ReportSection::Fields));
            } else if (h == QLatin1String("signatures")) {
                t->sections.append(readFields(b, ReportSection::Signatures));
            } else if (h == QLatin1String("table")) {
                t->sections.append(readTable(b));
            } else if (h == QLatin1String("page break")) {
                if (!b.entries.isEmpty())
                    fail(b.entries.first().line, QStringLiteral("[page break] takes no keys"));
                t->sections.append(section(ReportSection::PageBreak, b));
            } else if (word(h) == QLatin1String("subreport")) {
                if (nested)
                    fail(b.line, QStringLiteral("a sub-report cannot hold another sub-report"));
                // Inline sub-reports move pos past their [end subreport] block.
                readSubreport(b, blocks, pos, *t);
            } else {
                fail(b.line, QStringLiteral("unknown section [%1]").arg(b.header));
            }
        }
        // Running out of blocks while nested means the closing marker is missing. The error points
        // at the [subreport] header.
        if (nested)
            fail(openedAt, QStringLiteral("[subreport] without [end subreport]"));
        // Sources are checked only after all blocks are read, so a data section may come after the
        // sections that use it.
        checkSources(*t);
        return t;
    }

    static ReportSection section(ReportSection::Kind kind, const Block& b)
    {
        ReportSection s;
        s.kind = kind;
        s.line = b.line;
        return s;
    }

    void checkSources(const ReportTemplate& t) const
    {
        // A table needs a data set even without a source, because an empty source means the first
        // data set.
        for (const ReportSection& s : t.sections) {
            if (!s.source.isEmpty() && t.dataIndex(s.source) < 0)
                fail(s.line, QStringLiteral("no [data %1] section").arg(s.source));
            if (s.kind == ReportSection::Table && t.data.isEmpty())
                fail(s.line, QStringLiteral("a table needs a [data] section"));
        }
    }

    // Lengths: "0.5in", "12mm", "1.5cm", "10pt"; a bare number is in points.
    std::optional<double> length(const QString& text, bool* hadUnit = nullptr) const
    {
        // An unsigned decimal with an optional unit: no sign and no exponent. "12mm" gives 12 × 72
        // / 25.4 ≈ 34.02 pt, and "0.5in" gives 36 pt.
        static const QRegularExpression re(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?|\\.[0-9]+)\\s*(in|mm|cm|pt)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(text.trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        const double v = m.captured(1).toDouble();
        const QString unit = m.captured(2).toLower();
        // hadUnit lets readTable tell an absolute column width from a relative one.
        if (hadUnit)
            *hadUnit = !unit.isEmpty();
        if (unit == QLatin1String("in"))
            return v * 72.0;
        if (unit == QLatin1String("mm"))
            return v * 72.0 / 25.4;
        if (unit == QLatin1String("cm"))
            return v * 72.0 / 2.54;
        return v;
    }

    bool yesNo(const Entry& e) const
    {
        // The accepted words are matched without regard to case. Any other value fails.
        const QString v = e.value.toLower();
        if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("on"))
            return true;
        if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("off"))
            return false;
        fail(e.line, QStringLiteral("%1 takes yes or no").arg(e.key));
    }

    ReportExpr expr(const Entry& e, const QString& text) const
    {
        QString error;
        // A parse error is reported at the entry's line.
        auto x = ReportExpr::parse(text, &error);
        if (!x)
            fail(e.line, error);
        return *x;
    }

    void readReport(const Block& b, ReportTemplate& t) const
    {
        for (const Entry& e : b.entries) {
            const QString k = e.key.toLower();
            // Keys are compared in lower case. title is kept as plain text, while each subtitle
            // entry is parsed as an expression and appended, so several subtitles are allowed.
            if (k == QLatin1String("title")) {
                t.title = e.value;
            } else if (k == QLatin1String("subtitle")) {
                t.subtitles.append(expr(e, e.value));
            } else if (k == QLatin1String("page")) {
                // Page words may come in any order, and a later word overrides an earlier one of
                // the same kind. For example, "A4 landscape" sets both size and orientation.
                for (const QString& w : e.value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    if (w == QLatin1String("a4")) t.pageSize = QPageSize(QPageSize::A4);
                    else if (w == QLatin1String("letter")) t.pageSize = QPageSize(QPageSize::Letter);
                    else if (w == QLatin1String("legal")) t.pageSize = QPageSize(QPageSize::Legal);
                    else if (w == QLatin1String("portrait")) t.orientation = QPageLayout::Portrait;
                    else if (w == QLatin1String("landscape")) t.orientation = QPageLayout::Landscape;
                    else fail(e.line, QStringLiteral("unknown page setting \"%1\" (A4, Letter, Legal, portrait, landscape)").arg(w));
                }
            } else if (k == QLatin1String("margins")) {
                QList<double> v;
                for (const QString& w : e.value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const auto l = length(w);
                    if (!l)
                        fail(e.line, QStringLiteral("bad length \"%1\"").arg(w));
                    v.append(*l);
                }
                // Values are given top, right, bottom, left, and QMarginsF takes them as left,
                // top, right, bottom. For example, "1in 0.5in" gives 72 pt top and bottom and 36
                // pt left and right.
                if (v.size() == 1) t.margins = QMarginsF(v[0], v[0], v[0], v[0]);
                else if (v.size() == 2) t.margins = QMarginsF(v[1], v[0], v[1], v[0]);
                else if (v.size() == 4) t.margins = QMarginsF(v[3], v[0], v[1], v[2]);
                else fail(e.line, QStringLiteral("margins takes 1, 2 or 4 lengths (top right bottom left)"));
            } else if (k == QLatin1String("font")) {
                // fontGiven records that the template set the font itself.
                t.font = font(e);
                t.fontGiven = true;
            } else if (k == QLatin1String("page numbers")) {
                t.pageNumbers = yesNo(e);
            } else if (k == QLatin1String("print date")) {
                t.printDate = yesNo(e);
            } else {
                fail(e.line, QStringLiteral("unknown key \"%1\" in [report]").arg(e.key));
            }
        }
    }

    ReportFont font(const Entry& e) const
    {
        ReportFont f;
        QString v = e.value;
        v.replace(QLatin1Char(','), QLatin1Char(' '));
        // Commas count as blanks. A numeric last word is the size (4 to 72) and the rest is the
        // family, so "Arial, 10" gives Arial at 10. "Arial" alone leaves the size untouched, and
        // "10" alone sets only the size.
        QStringList words = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const double size = words.isEmpty() ? 0 : words.last().toDouble(&ok);
        if (ok) {
            if (size < 4 || size > 72)
                fail(e.line, QStringLiteral("font size out of range"));
            f.size = size;
            words.removeLast();
        }
        if (!words.isEmpty())
            f.family = words.join(QLatin1Char(' '));
        return f;
    }

    void readParameters(const Block& b, ReportTemplate& t) const
    {
        for (const Entry& e : b.entries) {
            // The duplicate check is case-insensitive and runs before the new parameter is
            // appended.
            if (t.parameterIndex(e.key) >= 0)
                fail(e.line, QStringLiteral("parameter field \"%1\" declared twice").arg(e.key));
            if (e.key.contains(QLatin1Char(' ')))
                fail(e.line, QStringLiteral("parameter field names take no blanks"));
            const QString v = e.value.toLower();
            ReportParameterDef p;
            p.name = e.key;
            if (v == QLatin1String("text")) p.type = ReportValueType::Text;
            else if (v == QLatin1String("date")) p.type = ReportValueType::Date;
            else if (v == QLatin1String("number")) p.type = ReportValueType::Number;
            else if (v == QLatin1String("boolean")) p.type = ReportValueType::Boolean;
            else fail(e.line, QStringLiteral("unknown type \"%1\" (text, date, number, boolean)").arg(e.value));
            t.parameters.append(p);
        }
    }

    // Counts "?" markers outside '...', "..." and [...] spans. A "[" waits for "]" as its closing
    // quote. For example, "SELECT '?' FROM t WHERE a = ?" counts 1.
    static int countMarkers(const QString& s)
    {
        int n = 0;
        QChar quote;
        for (QChar c : s) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                quote = QLatin1Char(']');
            } else if (c == QLatin1Char('?')) {
                ++n;
            }
        }
        return n;
    }

    // Comma-separated arguments: quoted text, where a doubled quote stands for one quote, or else
    // a word read as an integer, a decimal, null, or a parameter name. For example, 'O''Brien',
    // 10, 2.5, null, since gives "O'Brien", 10, 2.5, a null value and the index of the parameter
    // since.
    QList<ReportDataDef::Arg> args(const Entry& e, const ReportTemplate& t) const
    {
        QList<ReportDataDef::Arg> out;
        const QString s = e.value;
        const int n = static_cast<int>(s.size());
        int i = 0;
        auto skipBlanks = [&]() { while (i < n && s[i].isSpace()) ++i; };
        skipBlanks();
        // A blank value gives an empty list.
        if (i >= n)
            return out;
        while (true) {
            skipBlanks();
            ReportDataDef::Arg a;
            if (i < n && (s[i] == QLatin1Char('\'') || s[i] == QLatin1Char('"'))) {
                const QChar q = s[i++];
                QString lit;
                bool closed = false;
                while (i < n) {
                    if (s[i] == q) {
                        if (i + 1 < n && s[i + 1] == q) {
                            lit += q;
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    lit += s[i++];
                }
                if (!closed)
                    fail(e.line, QStringLiteral("unterminated quoted text in args"));
                a.literal = lit;
            } else {
                const int start = i;
                // An unquoted word runs to the next comma, and its trimmed text is used.
                while (i < n && s[i] != QLatin1Char(','))
                    ++i;
                const QString w = s.mid(start, i - start).trimmed();
                if (w.isEmpty())
                    fail(e.line, QStringLiteral("empty argument in args"));
                bool ok = false;
                const qlonglong whole = w.toLongLong(&ok);
                if (ok) {
                    // The integer form is tried first, so "10" stays a whole number and only
                    // "10.5" becomes a double.
                    a.literal = whole;
                } else if (const double d = w.toDouble(&ok); ok) {
                    a.literal = d;
                } else if (w.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                    a.literal = QVariant();
                } else {
                    // The parameter must already be declared: t holds only the sections read so
                    // far, so [parameters] has to come before this data section.
                    a.parameter = t.parameterIndex(w);
                    if (a.parameter < 0)
                        fail(e.line, QStringLiteral("\"%1\" is not a parameter field of this report").arg(w));
                }
            }
            out.append(a);
            // After quoted text only blanks may come before the comma. A trailing comma leads to
            // an empty word and fails as an empty argument.
            skipBlanks();
            if (i >= n)
                break;
            if (s[i] != QLatin1Char(','))
                fail(e.line, QStringLiteral("expected a comma between arguments"));
            ++i;
        }
        return out;
    }

    void readData(const Block& b, ReportTemplate& t) const
    {
        ReportDataDef d;
        // The name is everything after the first word of the header.
        d.name = b.header.section(QLatin1Char(' '), 1).trimmed();
        d.line = b.line;
        if (d.name.isEmpty())
            fail(b.line, QStringLiteral("[data] needs a name, as in [data main]"));
        if (t.dataIndex(d.name) >= 0)
            fail(b.line, QStringLiteral("data set \"%1\" declared twice").arg(d.name));
        bool haveStatement = false;
        int argsLine = b.line;
        bool haveArgs = false;
        for (const Entry& e : b.entries) {
            const QString k = e.key.toLower();
            if (k == QLatin1String("call") || k == QLatin1String("sql")) {
                if (haveStatement)
                    fail(e.line, QStringLiteral("a data set holds one statement"));
                haveStatement = true;
                d.isCall = k == QLatin1String("call");
                d.text = e.value;
                // A call must name a procedure and nothing more: no whitespace, comma, quote or
                // parenthesis.
                if (d.isCall && (d.text.isEmpty() || d.text.contains(QRegularExpression(QStringLiteral("[\\s,'(]")))))
                    fail(e.line, QStringLiteral("call takes a procedure name alone; its values go in args"));
                if (!d.isCall && d.text.isEmpty())
                    fail(e.line, QStringLiteral("empty statement"));
            } else if (k == QLatin1String("args")) {
                if (haveArgs)
                    fail(e.line, QStringLiteral("args given twice"));
                haveArgs = true;
                argsLine = e.line;
                QString v = e.value;
                // Newlines from continuation lines become blanks, so arguments may be spread over
                // several lines.
                v.replace(QLatin1Char('\n'), QLatin1Char(' '));
                d.args = args(Entry{e.line, e.key, v}, t);
            } else {
                fail(e.line, QStringLiteral("unknown key \"%1\" in [data] (call, sql, args)").arg(e.key));
            }
        }
        if (!haveStatement)
            fail(b.line, QStringLiteral("[data %1] needs a call or an sql statement").arg(d.name));
        // Markers are counted only for sql statements. The error points at the args line, or at
        // the header when args is absent.
        if (!d.isCall) {
            const int markers = countMarkers(d.text);
            if (markers != d.args.size())
                fail(argsLine, QStringLiteral("the statement has %1 \"?\" marker(s) but %2 argument(s)")
                                   .arg(markers).arg(d.args.size()));
        }
        t.data.append(d);
    }

    ReportTextLine readTextLine(const Entry& e) const
    {
        ReportTextLine l;
        // A lone "line" is a rule, 0.75 pt thick unless a length is given. A lone "space" is a gap
        // that needs a length. Any other key is a list of style words for a text line.
        const QStringList words = e.key.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 1 && words[0] == QLatin1String("line")) {
            l.kind = ReportTextLine::Rule;
            l.amount = 0.75;
            if (!e.value.isEmpty()) {
                const auto w = length(e.value);
                if (!w)
                    fail(e.line, QStringLiteral("bad line thickness \"%1\"").arg(e.value));
                l.amount = *w;
            }
            return l;
        }
        if (words.size() == 1 && words[0] == QLatin1String("space")) {
            l.kind = ReportTextLine::Space;
            const auto h = length(e.value);
            if (!h)
                fail(e.line, QStringLiteral("bad space \"%1\"").arg(e.value));
            l.amount = *h;
            return l;
        }
        for (const QString& w : words) {
            bool ok = false;
            const double size = w.toDouble(&ok);
            // A number counts as a size only from 4 to 72; any other number fails as an unknown
            // style. "text" does nothing, so a plain line can be written as "text = ...". For
            // example, the key "bold center 14" gives bold, centered, 14 pt.
            if (ok && size >= 4 && size <= 72) l.size = size;
            else if (w == QLatin1String("left")) l.align = ReportAlign::Left;
            else if (w == QLatin1String("center") || w == QLatin1String("centre")) l.align = ReportAlign::Center;
            else if (w == QLatin1String("right")) l.align = ReportAlign::Right;
            else if (w == QLatin1String("bold")) l.bold = true;
            else if (w == QLatin1String("italic")) l.italic = true;
            else if (w == QLatin1String("underline")) l.underline = true;
            else if (w == QLatin1String("text")) {}
            else fail(e.line, QStringLiteral("unknown text style \"%1\" (left, center, right, bold, italic, underline, a size)").arg(w));
        }
        l.text = expr(e, e.value);
        return l;
    }

    ReportSection readFields(const Block& b, ReportSection::Kind kind) const
    {
        ReportSection s = section(kind, b);
        for (const Entry& e : b.entries) {
            // Keys are compared exactly as written, so "Source" becomes a label rather than the
            // source key. Signature sections take no columns or label width; those keys become
            // labels there.
            const QString k = e.key;
            if (k == QLatin1String("source")) {
                s.source = e.value;
            } else if (kind == ReportSection::Fields && k == QLatin1String("columns")) {
                bool ok = false;
                s.columns = e.value.toInt(&ok);
                if (!ok || s.columns < 1 || s.columns > 4)
                    fail(e.line, QStringLiteral("columns takes 1 to 4"));
            } else if (kind == ReportSection::Fields && k == QLatin1String("label width")) {
                const auto w = length(e.value);
                if (!w)
                    fail(e.line, QStringLiteral("bad length \"%1\"").arg(e.value));
                s.labelWidth = *w;
            } else {
                s.entries.append({k, expr(e, e.value)});
            }
        }
        return s;
    }

    ReportAlign align(const Entry& e, const QString& w) const
    {
        const QString v = w.toLower();
        if (v == QLatin1String("left")) return ReportAlign::Left;
        if (v == QLatin1String("center") || v == QLatin1String("centre")) return ReportAlign::Center;
        if (v == QLatin1String("right")) return ReportAlign::Right;
        fail(e.line, QStringLiteral("unknown alignment \"%1\" (left, center, right)").arg(w));
    }

    static QStringList pipes(const QString& v)
    {
        QStringList parts = v.split(QLatin1Char('|'));
        for (QString& p : parts)
            p = p.trimmed();
        return parts;
    }

    ReportSection readTable(const Block& b) const
    {
        ReportSection s = section(ReportSection::Table, b);
        // A default message that the empty key can replace.
        s.emptyText = ReportExpr::literal(QStringLiteral("No records to report."));
        // Totals are resolved after the loop, so a total line may come before the column it refers
        // to.
        QList<std::pair<Entry, QStringList>> totals;
        for (const Entry& e : b.entries) {
            const QString k = e.key.toLower();
            if (k == QLatin1String("source")) {
                s.source = e.value;
            } else if (k == QLatin1String("column")) {
                // Splitting always yields at least one part, so p[0] exists.
                const QStringList p = pipes(e.value);
                if (p.size() > 5)
                    fail(e.line, QStringLiteral("column takes: field | caption | width | alignment | format"));
                ReportColumn c;
                if (p[0].isEmpty())
                    fail(e.line, QStringLiteral("column without a field"));
                // Text that contains a brace is parsed as an expression. Otherwise the whole text
                // is a field name.
                c.value = p[0].contains(QLatin1Char('{')) ? expr(e, p[0]) : ReportExpr::field(p[0]);
                // The caption defaults to the field name for a plain field and to empty for a
                // composite expression. "amount |" gives an explicit empty caption.
                c.caption = p.value(1, c.value.isSingleField() ? p[0] : QString());
                if (!p.value(2).isEmpty()) {
                    bool unit = false;
                    const auto w = length(p[2], &unit);
                    if (!w || *w <= 0)
                        fail(e.line, QStringLiteral("bad column width \"%1\"").arg(p[2]));
                    c.width = *w;
                    // A width with no unit is relative: "2" is a weight, while "1in" is an
                    // absolute 72 pt. A zero or malformed width fails.
                    c.relativeWidth = !unit;
                }
                if (!p.value(3).isEmpty()) {
                    c.align = align(e, p[3]);
                    c.alignGiven = true;
                }
                c.format = p.value(4);
                // For a plain field the format goes onto its part. For a composite expression it
                // stays only in the column's format.
                if (!c.format.isEmpty() && c.value.isSingleField())
                    c.value.parts[0].format = c.format;
                s.tableColumns.append(c);
            } else if (k == QLatin1String("group")) {
                const QStringList p = pipes(e.value);
                if (p.size() > 3 || p[0].isEmpty())
                    fail(e.line, QStringLiteral("group takes: field | header | footer"));
                ReportGroup g;
                g.field = p[0];
                // The header defaults to the grouped field's value and the footer to the literal
                // "Total". footerGiven records an explicit footer.
                g.header = p.size() > 1 ? expr(e, p[1]) : ReportExpr::field(g.field);
                g.footer = p.size() > 2 ? expr(e, p[2]) : ReportExpr::literal(QStringLiteral("Total"));
                g.footerGiven = p.size() > 2;
                s.groups.append(g);
            } else if (k == QLatin1String("total")) {
                totals.append({e, pipes(e.value)});
            } else if (k == QLatin1String("total label")) {
                s.totalLabel = expr(e, e.value);
                s.totalLabelGiven = true;
            } else if (k == QLatin1String("grand total")) {
                s.grandTotal = yesNo(e);
            } else if (k == QLatin1String("empty")) {
                s.emptyText = expr(e, e.value);
            } else if (k == QLatin1String("header")) {
                s.showHeader = yesNo(e);
            } else {
                fail(e.line, QStringLiteral("unknown key \"%1\" in [table] (source, column, group, total, total label, grand total, empty, header)").arg(e.key));
            }
        }
        if (s.tableColumns.isEmpty())
            fail(b.line, QStringLiteral("a table needs at least one column"));
        // Each total is tied to the first column whose value is exactly that single field,
        // compared without regard to case. Columns with composite expressions can't be totalled.
        for (const auto& [e, p] : totals) {
            if (p.size() != 2)
                fail(e.line, QStringLiteral("total takes: field | sum or count"));
            ReportTotal t;
            t.field = p[0];
            const QString kind = p[1].toLower();
            if (kind == QLatin1String("sum")) t.kind = ReportTotal::Sum;
            else if (kind == QLatin1String("count")) t.kind = ReportTotal::Count;
            else fail(e.line, QStringLiteral("unknown total \"%1\" (sum, count)").arg(p[1]));
            t.column = -1;
            for (int i = 0; i < s.tableColumns.size(); ++i) {
                const ReportExpr& v = s.tableColumns[i].value;
                if (v.isSingleField() && v.parts[0].field.compare(t.field, Qt::CaseInsensitive) == 0) {
                    t.column = i;
                    break;
                }
            }
            if (t.column < 0)
                fail(e.line, QStringLiteral("no column shows \"%1\" to total").arg(t.field));
            s.totals.append(t);
        }
        return s;
    }

    void readSubreport(const Block& b, const QList<Block>& blocks, int& pos, ReportTemplate& t)
    {
        // The name is everything after the first word. Names are compared without regard to case
        // when checking for duplicates.
        const QString name = b.header.section(QLatin1Char(' '), 1).trimmed();
        if (name.isEmpty())
            fail(b.line, QStringLiteral("[subreport] needs a name"));
        for (const auto& s : t.subreports) {
            if (s.first.compare(name, Qt::CaseInsensitive) == 0)
                fail(b.line, QStringLiteral("sub-report \"%1\" declared twice").arg(name));
        }
        std::shared_ptr<const ReportTemplate> sub;
        // With entries, the section must hold exactly one "file" key. That file is resolved
        // against this template's folder, loaded and checked on its own, and may not hold
        // sub-reports. With no entries, the sections that follow, up to [end subreport], form the
        // sub-report.
        if (!b.entries.isEmpty()) {
            const Entry& e = b.entries.first();
            if (e.key.toLower() != QLatin1String("file") || b.entries.size() > 1)
                fail(e.line, QStringLiteral("[subreport] takes only \"file = <template>\"; inline sub-reports follow it as sections"));
            const QString file = QDir(baseDir_).filePath(e.value);
            sub = ReportTemplate::load(file);
            if (!sub->subreports.isEmpty())
                fail(e.line, QStringLiteral("a sub-report cannot hold another sub-report"));
        } else {
            // The nested build shares pos, so the outer loop resumes after [end subreport].
            sub = build(blocks, pos, b.line);
        }
        t.subreports.append({name, sub});
        // The section marks where the sub-report sits in the section order, while subreports pairs
        // each name with its template.
        ReportSection s = section(ReportSection::Subreport, b);
        s.subreport = name;
        t.sections.append(s);
    }

    QString path_;
    QString baseDir_;
};

} // namespace

std::shared_ptr<const ReportTemplate> ReportTemplate::parse(const QString& text, const QString& path)
{
    // The absolute folder of path is where "file =" sub-reports are looked up. path itself is used
    // in error messages.
    Parser p(path, QFileInfo(path).absolutePath());
    return p.parse(text);
}

std::shared_ptr<const ReportTemplate> ReportTemplate::load(const QString& path)
{
    // Error messages show the path as the caller gave it. The resolved path goes to parse, so
    // sub-report files resolve against the folder actually found.
    const QString resolved = resolveReportPath(path);
    if (QFileInfo(resolved).isDir())
        throw ReportError(ReportError::CannotOpen,
                          QStringLiteral("Cannot open report template \"%1\": it is a folder.").arg(path));
    QFile f(resolved);
    if (!f.open(QIODevice::ReadOnly)) {
        // A missing file and an unreadable one give different reasons.
        const QString why = QFileInfo::exists(resolved) ? f.errorString() : QStringLiteral("the file does not exist");
        throw ReportError(ReportError::CannotOpen,
                          QStringLiteral("Cannot open report template \"%1\": %2.").arg(path, why));
    }
    return parse(QString::fromUtf8(f.readAll()), resolved);
}
