#pragma once

#include "ReportTemplate.h"

#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class Connection;
class QPagedPaintDevice;
class QPainter;
class ReportLayout;

// What the engine hands over for logging on to the report's data: server,
// database and user. There is no password here: the runtime reads its data
// through the connection the caller passes to run(), so it never needs one.
struct ReportLogOnInfo {
    QString server;
    QString database;
    QString user;
};

struct ReportParameterField {
    QString name;
    ReportValueType type = ReportValueType::Text;
    QVariant value;         // converted to the field's type; invalid without a value
    bool hasValue = false;  // false: the field binds NULL and shows empty
};

// One report: a template from the Reports folder with its parameter values,
// its sub-reports and, once run, its data. The same pages go to the preview,
// the printer and PDF; the spreadsheet export holds the same rows.
//
//   auto report = Report::open(dir + "/Reports/ListofAssessment.rpt");
//   report->setParameterValues({start, end});
//   report->setHospitalName(gCompany);
//   report->run(connection);
//   report->exportXls(file);
//
// Every failure throws ReportError (a DbError) with a message naming the file.
class Report {
public:
    static std::unique_ptr<Report> open(const QString& path);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString path() const;   // the template file
    QString name() const;   // the sub-report's name, or the file name
    QString title() const;
    const ReportTemplate& definition() const;

    // Parameter fields in the template's order, indexed from 0.
    QList<ReportParameterField> parameterFields() const;
    int parameterCount() const;
    // Gives field index a value, converted to the field's type (a date field
    // reads "mm/dd/yyyy" text, a number field numeric text). Throws when there
    // is no such field or the value cannot take the field's type. An invalid
    // QVariant leaves the field without a value.
    void setParameterValue(int index, const QVariant& value);
    // By position: value i to field i; values past the last field are
    // ignored, fields past the last value keep what they had.
    void setParameterValues(const QVariantList& values);
    QVariant parameterValue(int index) const;

    QStringList subreportNames() const;
    // A sub-report by its name (letter case ignored); throws when there is none.
    Report& subreport(const QString& name);

    // The hospital's name, shown at the head of every page.
    void setHospitalName(const QString& name);
    QString hospitalName() const;
    void setLogOnInfo(const ReportLogOnInfo& info);
    ReportLogOnInfo logOnInfo() const;

    // Fetches every data set of the report and its sub-reports, the
    // parameter values bound to the statements. Database failures throw DbError.
    void run(Connection& connection);
    bool hasRun() const;
    // A data set after run(); the first when no name is given.
    const Recordset& data(const QString& name = {}) const;

    // Pages, after run(). Coordinates of a page are points (1/72 inch) from
    // the paper's top-left corner.
    QPageLayout pageLayout() const;
    QSizeF pageSizePoints() const;
    int pageCount() const;
    // Paints page index (from 0) onto the painter: filling the paper of a
    // printer or PDF writer, or any target rectangle in painter coordinates.
    void paintPage(QPainter& painter, int index) const;
    void paintPage(QPainter& painter, int index, const QRectF& target) const;
    // All pages, or a range, onto a printer or PDF writer (page size set here).
    void print(QPagedPaintDevice& device, int firstPage = 0, int lastPage = -1) const;
    // Every page, but only those painted() names are laid out and painted; the
    // others stay blank (a preview that shows a few pages of many).
    void print(QPagedPaintDevice& device, const std::function<bool(int)>& painted) const;

    // The target's folder is created when missing; failures throw ReportError.
    void exportPdf(const QString& path) const;
    void exportXls(const QString& path) const;

    struct Data;  // the runtime's own state

private:
    Report();
    const ReportLayout& layout() const;
    void printPages(QPagedPaintDevice& device, int firstPage, int lastPage,
                    const std::function<bool(int)>& painted) const;
    void invalidate();

    friend class ReportLayout;
    std::unique_ptr<Data> d;
};
