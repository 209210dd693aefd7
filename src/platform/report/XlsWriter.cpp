// libgsf's headers come first: glib declares members named "signals", which
// Qt's keywords would otherwise rewrite.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "XlsWriter.h"

#include "ReportError.h"
#include "WriteWhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Record types
constexpr quint16 rBOF = 0x0809, rEOF = 0x000A, rCODEPAGE = 0x0042, rWINDOW1 = 0x003D,
                  rDATEMODE = 0x0022, rPRECISION = 0x000E, rFONT = 0x0031, rFORMAT = 0x041E,
                  rXF = 0x00E0, rSTYLE = 0x0293, rBOUNDSHEET = 0x0085, rSST = 0x00FC,
                  rCONTINUE = 0x003C, rEXTSST = 0x00FF, rCOLINFO = 0x007D, rDIMENSIONS = 0x0200,
                  rLABELSST = 0x00FD, rNUMBER = 0x0203, rWINDOW2 = 0x023E, rINTERFACEHDR = 0x00E1,
                  rMMS = 0x00C1, rINTERFACEEND = 0x00E2, rDEFCOLWIDTH = 0x0055, rINDEX = 0x020B;

// The largest data part one record may carry; writeSst starts a CONTINUE record before its table
// passes it, and record() writes the length in two bytes, so no other record may exceed it either.
constexpr int MaxRecordData = 8224;
constexpr int FirstCustomFormat = 164;
// style() numbers its styles from here, so the first style added gets XF 16; addText and addNumber
// fall back to 15, the default cell XF, when given a negative xf.
constexpr int FirstCellXf = 16;  // 15 style XFs and the default cell XF come first

// Every value is written low byte first whatever the host order: u16 of 0x0809 appends 0x09 then
// 0x08.
void u8(QByteArray& b, int v) { b.append(static_cast<char>(v & 0xFF)); }
void u16(QByteArray& b, int v) { u8(b, v); u8(b, v >> 8); }
void u32(QByteArray& b, quint32 v) { u16(b, static_cast<int>(v & 0xFFFF)); u16(b, static_cast<int>(v >> 16)); }
// Copies the double's bit pattern into an integer and writes its low 32 bits before its high 32,
// giving eight little-endian bytes.
void f64(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(b, static_cast<quint32>(bits & 0xFFFFFFFFu));
    u32(b, static_cast<quint32>(bits >> 32));
}

// A four-byte header of type and data length precedes the data; u16 keeps only 16 bits of the
// length, so data must stay within MaxRecordData.
void record(QByteArray& stream, quint16 type, const QByteArray& data)
{
    u16(stream, type);
    u16(stream, static_cast<int>(data.size()));
    stream.append(data);
}

// One character at or above 0x80 makes the whole string two bytes a character: "Muller" takes 6
// bytes, "Müller" 12.
bool isAscii(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Characters of a string: one byte each when ASCII, else UTF-16LE.
void chars(QByteArray& b, const QString& s, bool compressed)
{
    // In the compressed form u8 keeps only the low byte, so callers pass compressed as true only
    // after isAscii said so.
    for (QChar c : s) {
        if (compressed)
            u8(b, c.unicode());
        else
            u16(b, c.unicode());
    }
}

// Short string: one-byte length (fonts, sheet names).
void shortString(QByteArray& b, const QString& s)
{
    const bool compressed = isAscii(s);
    // The count is of characters, not bytes; sheet names reach here cut to 31 by cleanSheetName
    // and the font name is fixed, so the one-byte count holds them.
    u8(b, static_cast<int>(s.size()));
    u8(b, compressed ? 0 : 1);
    chars(b, s, compressed);
}

// Long string: two-byte length (formats).
void longString(QByteArray& b, const QString& s)
{
    const bool compressed = isAscii(s);
    // The flag byte after the count is 0 for one byte a character and 1 for UTF-16, as chars then
    // writes them.
    u16(b, static_cast<int>(s.size()));
    u8(b, compressed ? 0 : 1);
    chars(b, s, compressed);
}

QByteArray bof(int type)
{
    QByteArray b;
    u16(b, 0x0600);  // BIFF8
    // The workbook's globals and each sheet open with their own BOF, differing only in this type.
    u16(b, type);    // 0x0005 workbook globals, 0x0010 worksheet
    u16(b, 0x0DBB);  // build
    u16(b, 0x07CC);  // year
    u32(b, 0);       // file history
    u32(b, 0x06);    // lowest version that can read all records
    return b;
}

QByteArray font(int twips, bool bold)
{
    QByteArray b;
    // Heights are in twips, twentieths of a point: 200 is 10 pt, 240 is 12 pt.
    u16(b, twips);
    u16(b, 0);                 // not italic, not struck out
    u16(b, 0x7FFF);            // automatic colour
    u16(b, bold ? 700 : 400);  // weight
    u16(b, 0);                 // no super/subscript
    u8(b, 0);                  // no underline
    u8(b, 2);                  // swiss family
    u8(b, 0);                  // character set
    u8(b, 0);
    shortString(b, QStringLiteral("Arial"));
    return b;
}

QByteArray xf(int fontIndex, int formatIndex, bool styleXf, int usedAttributes)
{
    QByteArray b;
    u16(b, fontIndex);
    u16(b, formatIndex);
    u16(b, styleXf ? 0xFFF5 : 0x0001);  // locked; a style XF has no parent
    u16(b, 0x0020);                     // general alignment, bottom
    // Marks the parts a cell XF sets itself; workbookStream passes 0x0400 when it carries a number
    // format and 0x0800 when it carries a font.
    u16(b, usedAttributes);
    u16(b, 0);  // no borders
    u16(b, 0);
    u32(b, 0);
    u16(b, 0x20C0);  // default pattern colours
    return b;
}

// The spreadsheet spells minutes "mm" where our pictures may write "n".
QString excelFormat(QString f)
{
    // Text inside double quotes is left alone, so "hh:nn" becomes "hh:mm" while a quoted "n"
    // stays; an uppercase N turns into lowercase m.
    bool quoted = false;
    for (QChar& c : f) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('n') || c == QLatin1Char('N')))
            c = QLatin1Char('m');
    }
    return f;
}

QString cleanSheetName(QString name)
{
    // Each of these characters becomes a space, so "A/B" gives "A B"; the name is then trimmed,
    // cut to 31 characters, and an empty result becomes "Sheet1".
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar& c : name) {
        if (bad.contains(c))
            c = QLatin1Char(' ');
    }
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// The shared-string table, split into CONTINUE records as it grows, with the
// bucket index that follows it.
void writeSst(QByteArray& stream, const QStringList& strings, int totalRefs)
{
    const int count = static_cast<int>(strings.size());
    // At least 8 strings share one EXTSST bucket, more once there are over 1024, keeping the
    // bucket count near 128: 2000 strings give (2000 + 127) / 128 = 16 a bucket.
    const int perBucket = std::max(8, (count + 127) / 128);
    QByteArray ext;
    u16(ext, perBucket);

    quint16 type = rSST;
    QByteArray cur;
    // The first record opens with the total of references and the count of distinct strings;
    // CONTINUE records carry only string data.
    u32(cur, static_cast<quint32>(totalRefs));
    u32(cur, static_cast<quint32>(count));
    auto flush = [&]() {
        record(stream, type, cur);
        cur.clear();
        type = rCONTINUE;
    };
    for (int i = 0; i < count; ++i) {
        const QString s = strings[i].left(32767);
        const bool compressed = isAscii(s);
        // A string's three-byte header and its first character must share a record, so a new
        // CONTINUE is started when both do not fit.
        if (cur.size() + 3 + (compressed ? 1 : 2) > MaxRecordData)
            flush();
        if (i % perBucket == 0) {
            // The bucket notes the absolute stream offset of this string's header, counting the
            // four-byte header of the record not yet flushed, and next its offset inside that
            // record.
            u32(ext, static_cast<quint32>(stream.size() + 4 + cur.size()));
            u16(ext, static_cast<int>(4 + cur.size()));
            u16(ext, 0);
        }
        u16(cur, static_cast<int>(s.size()));
        u8(cur, compressed ? 0 : 1);
        const int width = compressed ? 1 : 2;
        int done = 0;
        const int n = static_cast<int>(s.size());
        while (done < n) {
            // How many characters still fit in the current record; a string longer than the room
            // is split and the rest goes on in the next CONTINUE.
            const int room = static_cast<int>((MaxRecordData - cur.size()) / width);
            if (room <= 0) {
                flush();
                u8(cur, compressed ? 0 : 1);  // a continued string restates its width
                continue;
            }
            const int take = std::min(room, n - done);
            chars(cur, s.mid(done, take), compressed);
            done += take;
        }
    }
    // Writes the last record even with no strings at all, so an empty workbook still gets an SST
    // holding just its two counts.
    flush();
    record(stream, rEXTSST, ext);
}

void ensureGsf()
{
    static std::once_flag once;
    // gsf_init runs once per process, even when several threads save at the same time.
    std::call_once(once, [] { gsf_init(); });
}

} // namespace

XlsWorkbook::XlsWorkbook() = default;

int XlsWorkbook::addSheet(const QString& name)
{
    QString n = cleanSheetName(name);
    // Names must differ without regard to case.
    const QString base = n;
    // Adding "census" beside "Census" gives "census (2)", and "census (3)" when that is taken too;
    // the base is shortened so the name with its suffix stays within 31 characters.
    for (int k = 2;; ++k) {
        bool taken = false;
        for (const Sheet& s : sheets_)
            taken = taken || s.name.compare(n, Qt::CaseInsensitive) == 0;
        if (!taken)
            break;
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        n = base.left(31 - suffix.size()) + suffix;
    }
    sheets_.push_back(Sheet{n, {}, {}});
    return static_cast<int>(sheets_.size()) - 1;
}

int XlsWorkbook::style(const Style& s)
{
    // A style equal in bold, large and number format reuses the earlier XF; the returned XF index
    // is what addText and addNumber take.
    for (int i = 0; i < styles_.size(); ++i) {
        const Style& o = styles_[i];
        if (o.bold == s.bold && o.large == s.large && o.numberFormat == s.numberFormat)
            return FirstCellXf + i;
    }
    styles_.append(s);
    return FirstCellXf + static_cast<int>(styles_.size()) - 1;
}

void XlsWorkbook::setColumnWidth(int sheet, int column, double characters)
{
    // Columns outside the sheet's range are ignored; the width counts characters and is clamped to
    // 1–255 when written.
    if (column >= 0 && column < MaxColumns)
        sheets_.at(sheet).widths[column] = characters;
}

int XlsWorkbook::sharedString(const QString& s)
{
    // Every call counts, repeats included, since the SST header records all references; a repeated
    // string keeps the index of its first use.
    ++stringRefs_;
    auto it = stringIndex_.constFind(s);
    if (it != stringIndex_.constEnd())
        return it.value();
    const int i = static_cast<int>(strings_.size());
    strings_.append(s);
    stringIndex_.insert(s, i);
    return i;
}

void XlsWorkbook::addText(int sheet, int row, int column, const QString& text, int xf)
{
    // Empty text and cells outside the sheet are dropped, so no cell is written for them.
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns || text.isEmpty())
        return;
    const int index = sharedString(text.left(32767));
    // For a text cell the number holds the shared-string index, which LABELSST writes back as an
    // integer.
    sheets_.at(sheet).cells.push_back(Cell{row, column, xf < 0 ? 15 : xf, true, static_cast<double>(index)});
}

void XlsWorkbook::addNumber(int sheet, int row, int column, double value, int xf)
{
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        return;
    sheets_.at(sheet).cells.push_back(Cell{row, column, xf < 0 ? 15 : xf, false, value});
}

QByteArray XlsWorkbook::workbookStream() const
{
    QByteArray s;
    s.reserve(static_cast<qsizetype>(64 * 1024 + strings_.size() * 16));
    record(s, rBOF, bof(0x0005));
    { QByteArray b; u16(b, 1200); record(s, rINTERFACEHDR, b); }
    { QByteArray b; u16(b, 0); record(s, rMMS, b); }
    record(s, rINTERFACEEND, {});
    { QByteArray b; u16(b, 1200); record(s, rCODEPAGE, b); }  // strings are UTF-16
    {
        QByteArray b;
        u16(b, 0); u16(b, 0); u16(b, 0x25BC); u16(b, 0x1572);
        u16(b, 0x0038);  // show scroll bars and sheet tabs
        u16(b, 0); u16(b, 0); u16(b, 1); u16(b, 0x0258);
        record(s, rWINDOW1, b);
    }
    { QByteArray b; u16(b, 0); record(s, rDATEMODE, b); }  // dates count from 1900
    { QByteArray b; u16(b, 1); record(s, rPRECISION, b); }

    // Fonts 0-3 are the default; index 4 does not exist; 5 bold, 6 heading.
    for (int i = 0; i < 4; ++i)
        record(s, rFONT, font(200, false));
    record(s, rFONT, font(200, true));
    record(s, rFONT, font(240, true));

    QStringList formats;
    QList<int> formatOf;
    for (const Style& st : styles_) {
        if (st.numberFormat.isEmpty()) {
            formatOf.append(0);
            continue;
        }
        const QString f = excelFormat(st.numberFormat);
        // Formats are compared after conversion, so two styles whose pictures differ only by n and
        // m share one FORMAT record; formatOf keeps 0 for styles without a format.
        int i = static_cast<int>(formats.indexOf(f));
        if (i < 0) {
            formats.append(f);
            i = static_cast<int>(formats.size()) - 1;
        }
        formatOf.append(FirstCustomFormat + i);
    }
    for (int i = 0; i < formats.size(); ++i) {
        QByteArray b;
        u16(b, FirstCustomFormat + i);
        longString(b, formats[i]);
        record(s, rFORMAT, b);
    }

    // XF 0 and XFs 1–14 are style XFs and 15 the default cell XF, which is why cell styles begin
    // at FirstCellXf.
    record(s, rXF, xf(0, 0, true, 0));
    for (int i = 1; i < 15; ++i)
        record(s, rXF, xf(0, 0, true, 0xF400));
    record(s, rXF, xf(0, 0, false, 0));
    for (int i = 0; i < styles_.size(); ++i) {
        const Style& st = styles_[i];
        // A large style takes the heading font even when bold is also set.
        const int fontIndex = st.large ? 6 : st.bold ? 5 : 0;
        const int used = (formatOf[i] ? 0x0400 : 0) | (fontIndex ? 0x0800 : 0);
        record(s, rXF, xf(fontIndex, formatOf[i], false, used));
    }
    { QByteArray b; u16(b, 0x8000); u8(b, 0); u8(b, 0xFF); record(s, rSTYLE, b); }  // Normal

    QList<qsizetype> sheetOffsetAt;
    for (const Sheet& sh : sheets_) {
        QByteArray b;
        u32(b, 0);  // the sheet's position, patched below
        u8(b, 0);   // visible
        u8(b, 0);   // worksheet
        shortString(b, sh.name);
        // Skips the four-byte record header to the sheet-position field, whose value is only known
        // once the sheet is written.
        sheetOffsetAt.append(s.size() + 4);
        record(s, rBOUNDSHEET, b);
    }
    writeSst(s, strings_, stringRefs_);
    record(s, rEOF, {});

    for (int si = 0; si < static_cast<int>(sheets_.size()); ++si) {
        const Sheet& sh = sheets_[si];
        const quint32 pos = static_cast<quint32>(s.size());
        for (int k = 0; k < 4; ++k)
            s[sheetOffsetAt[si] + k] = static_cast<char>((pos >> (8 * k)) & 0xFF);

        std::vector<Cell> cells = sh.cells;
        // Cells go out ordered by row then column; the stable sort keeps two cells at one place in
        // the order they were added.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        int maxRow = -1, minRow = MaxRows, maxCol = -1, minCol = MaxColumns;
        for (const Cell& c : cells) {
            minRow = std::min(minRow, c.row); maxRow = std::max(maxRow, c.row);
            minCol = std::min(minCol, c.column); maxCol = std::max(maxCol, c.column);
        }
        // With no cells the min and max stay at their start values, so all are reset to -1; INDEX
        // then lists rows 0 to 0.
        if (cells.empty())
            minRow = maxRow = minCol = maxCol = -1;

        record(s, rBOF, bof(0x0010));
        {
            // No row blocks are written, so the index lists none.
            QByteArray b;
            u32(b, 0);
            u32(b, static_cast<quint32>(std::max(minRow, 0)));
            u32(b, static_cast<quint32>(maxRow + 1));
            // The INDEX record's header of 4 bytes and its data of 16 bytes end where DEFCOLWIDTH
            // starts.
            u32(b, static_cast<quint32>(s.size() + 4 + 16));  // where DEFCOLWIDTH follows
            record(s, rINDEX, b);
        }
        { QByteArray b; u16(b, 10); record(s, rDEFCOLWIDTH, b); }
        QList<int> widthCols = sh.widths.keys();
        std::sort(widthCols.begin(), widthCols.end());
        for (int c : widthCols) {
            QByteArray b;
            u16(b, c); u16(b, c);
            // The width is stored in 1/256 of a character: 12.5 becomes 3200.
            u16(b, static_cast<int>(std::clamp(sh.widths.value(c), 1.0, 255.0) * 256));
            u16(b, 15); u16(b, 0); u16(b, 0);
            record(s, rCOLINFO, b);
        }
        {
            QByteArray b;
            if (cells.empty()) {
                u32(b, 0); u32(b, 0); u16(b, 0); u16(b, 0);
            } else {
                // The last row and column are written one past the last used, so cells in rows 2–5
                // give 2 and 6.
                u32(b, static_cast<quint32>(minRow)); u32(b, static_cast<quint32>(maxRow + 1));
                u16(b, minCol); u16(b, maxCol + 1);
            }
            u16(b, 0);
            record(s, rDIMENSIONS, b);
        }
        for (const Cell& c : cells) {
            QByteArray b;
            u16(b, c.row); u16(b, c.column); u16(b, c.xf);
            if (c.isText) {
                u32(b, static_cast<quint32>(c.number));
                record(s, rLABELSST, b);
            } else {
                f64(b, c.number);
                record(s, rNUMBER, b);
            }
        }
        {
            QByteArray b;
            // Only the first sheet gets the selected bits, so the workbook opens on it.
            u16(b, si == 0 ? 0x06B6 : 0x00B6);  // grid, headers, zeros; the first sheet selected
            u16(b, 0); u16(b, 0);
            u16(b, 0x40); u16(b, 0);
            u16(b, 0); u16(b, 0); u16(b, 0); u16(b, 0);
            record(s, rWINDOW2, b);
        }
        record(s, rEOF, {});
    }
    // Streams under 4096 bytes would go to the compound file's short-stream
    // area, which some readers of this format do not expect.
    if (s.size() < 4096)
        s.append(QByteArray(4096 - s.size(), '\0'));
    return s;
}

void XlsWorkbook::save(const QString& path) const
{
    // The whole stream is built before any file is touched, so a failure here leaves the target as
    // it was.
    const QByteArray stream = workbookStream();
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath()))
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Cannot export to \"%1\": the folder cannot be created.").arg(path));
    ensureGsf();
    // built in memory, then written beside the target and renamed over it: whole or not at all
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    // ok turns false when the child stream could not be made or its write fell short.
    bool ok = child && gsf_output_write(child, static_cast<size_t>(stream.size()),
                                        reinterpret_cast<const guint8*>(stream.constData()));
    QString why;
    if (child) {
        // The child is closed even after a failed write, and its error message is preferred to the
        // container's.
        if (!gsf_output_close(child))
            ok = false;
        if (!ok && gsf_output_error(child))
            why = QString::fromUtf8(gsf_output_error(child)->message);
        g_object_unref(child);
    }
    if (!gsf_output_close(GSF_OUTPUT(ole))) {
        ok = false;
        if (why.isEmpty() && gsf_output_error(GSF_OUTPUT(ole)))
            why = QString::fromUtf8(gsf_output_error(GSF_OUTPUT(ole))->message);
    }
    QByteArray bytes;
    if (ok) {
        // The bytes are copied out before sink is released, since the memory buffer belongs to it.
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(gsf_output_size(sink)));
    }
    // The container is released before the memory output it writes into.
    g_object_unref(ole);
    g_object_unref(sink);
    if (!ok)
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Cannot export to \"%1\": %2.")
                              .arg(path, why.isEmpty() ? QStringLiteral("the file could not be written") : why));
    // Only a fully built file reaches the disk, written beside the target and renamed over it.
    writeWhole(path, bytes);
}
