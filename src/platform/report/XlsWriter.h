#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// An Excel 97 (BIFF8) workbook of text and number cells, written as the
// "Workbook" stream of an OLE2 compound file. Only what readers need: fonts,
// number formats, cell styles, shared strings, sheets with their dimensions,
// column widths and windows.
class XlsWorkbook {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    struct Style {
        bool bold = false;
        bool large = false;    // a heading
        QString numberFormat;  // empty: General; "mm/dd/yyyy", "#,##0.00", ...
    };

    XlsWorkbook();

    // Sheet names are cleaned of the characters Excel refuses and cut to 31.
    int addSheet(const QString& name);
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // The cell style's index (XF), made once per distinct style.
    int style(const Style& style);
    void setColumnWidth(int sheet, int column, double characters);
    void addText(int sheet, int row, int column, const QString& text, int style = -1);
    void addNumber(int sheet, int row, int column, double value, int style = -1);

    // The BIFF8 stream itself.
    QByteArray workbookStream() const;
    // Writes the compound file; throws ReportError naming the file on failure.
    void save(const QString& path) const;

private:
    struct Cell {
        int row;
        int column;
        int xf;
        bool isText;
        double number;  // or the string's index in the shared table
    };
    struct Sheet {
        QString name;
        std::vector<Cell> cells;
        QHash<int, double> widths;  // column -> characters
    };

    int sharedString(const QString& s);

    std::vector<Sheet> sheets_;
    QList<Style> styles_;
    QStringList strings_;
    QHash<QString, int> stringIndex_;
    int stringRefs_ = 0;
};
