#pragma once

#include <QRectF>

#include <memory>

class QPainter;
class Report;
class XlsWorkbook;

// The report's content as a stream of bands (text lines, form rows, table
// headers, group headers, detail rows, totals), cut into pages on first use.
// Built from a report that has run; one layout serves painting and export.
class ReportLayout {
public:
    explicit ReportLayout(const Report& report);
    ~ReportLayout();

    int pageCount() const;
    void paintPage(QPainter& painter, int index, const QRectF& target) const;
    void exportTo(XlsWorkbook& workbook) const;

private:
    struct Impl;
    std::unique_ptr<Impl> p;
};
