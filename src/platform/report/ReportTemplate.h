#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

// The parsed form of a report template file (format: docs/report-templates.md).
// Immutable once loaded; a Report holds one and adds the values and data.

// Text with fields in braces, "Patient Name: {LastName}, {FirstName}", a field
// with a format, "{AdmDate:mm/dd/yyyy}", "{{" and "}}" for braces themselves.
struct ReportExpr {
    struct Part {
        QString literal;
        QString field;
        QString format;
        bool isField = false;
    };
    QList<Part> parts;

    // Empty optional on a syntax error, with the reason in error.
    static std::optional<ReportExpr> parse(const QString& text, QString* error);
    static ReportExpr field(const QString& name, const QString& format = {});
    static ReportExpr literal(const QString& text);

    bool isEmpty() const { return parts.isEmpty(); }
    bool isSingleField() const { return parts.size() == 1 && parts[0].isField; }
};

enum class ReportAlign { Left, Center, Right };

struct ReportFont {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

struct ReportTextLine {
    enum Kind { Text, Rule, Space };
    Kind kind = Text;
    ReportExpr text;
    ReportAlign align = ReportAlign::Left;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 0;    // points; 0 takes the report's size
    double amount = 0;  // Space: height; Rule: thickness (points)
};

struct ReportColumn {
    ReportExpr value;
    QString caption;
    double width = 1;           // points, or a share of what is left when relative
    bool relativeWidth = true;
    ReportAlign align = ReportAlign::Left;
    bool alignGiven = false;    // otherwise numbers go right, the rest left
    QString format;
};

struct ReportGroup {
    QString field;
    ReportExpr header;
    ReportExpr footer;
    bool footerGiven = false;  // a footer line even when the table has no totals
};

struct ReportTotal {
    enum Kind { Sum, Count };
    Kind kind = Sum;
    QString field;
    int column = 0;  // the table column it stands under
};

struct ReportSection {
    enum Kind { Text, Fields, Signatures, Table, Subreport, PageBreak };
    Kind kind = Text;
    int line = 0;
    QString source;  // data set name; empty: the report's first

    // Text
    QList<ReportTextLine> lines;
    // Fields (label/value) and Signatures (caption/name)
    QList<std::pair<QString, ReportExpr>> entries;
    int columns = 1;
    double labelWidth = 0;  // points; 0: as wide as the widest label
    // Table
    QList<ReportColumn> tableColumns;
    QList<ReportGroup> groups;
    QList<ReportTotal> totals;
    ReportExpr totalLabel;
    bool totalLabelGiven = false;
    bool grandTotal = true;  // false: the totals close each group only
    ReportExpr emptyText;
    bool showHeader = true;
    // Subreport
    QString subreport;
};

enum class ReportValueType { Text, Date, Number, Boolean };

struct ReportParameterDef {
    QString name;
    ReportValueType type = ReportValueType::Text;
};

struct ReportDataDef {
    struct Arg {
        int parameter = -1;  // index of a parameter field, or -1 for the literal
        QVariant literal;
    };
    QString name;
    bool isCall = false;
    QString text;  // procedure name, or statement with "?" markers
    QList<Arg> args;
    int line = 0;
};

struct ReportTemplate {
    QString path;
    QString title;
    QList<ReportExpr> subtitles;
    QPageSize pageSize{QPageSize::Letter};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{36, 36, 36, 36};  // points: left, top, right, bottom
    ReportFont font;
    bool fontGiven = false;  // a sub-report without one writes in its report's font
    QList<ReportTextLine> pageHeader;  // empty: hospital name, title and subtitles
    bool pageNumbers = true;
    bool printDate = true;
    QList<ReportParameterDef> parameters;
    QList<ReportDataDef> data;
    QList<ReportSection> sections;
    QList<std::pair<QString, std::shared_ptr<const ReportTemplate>>> subreports;

    int parameterIndex(const QString& name) const;  // -1 when none
    int dataIndex(const QString& name) const;       // empty name: 0 when there is data
    QSizeF pageSizePoints() const;                  // oriented

    // Throw ReportError naming the file (and the line for a syntax error).
    static std::shared_ptr<const ReportTemplate> load(const QString& path);
    static std::shared_ptr<const ReportTemplate> parse(const QString& text, const QString& path);
};

// The file a template path names: as given, else with '\' read as '/', else a
// file of the same name in another letter case (templates are named as the
// system opens them, "ER_Census_Report_new.RPT").
QString resolveReportPath(const QString& path);
