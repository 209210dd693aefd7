/*
 * Lays out every template in the Reports folder against a FakeConnection that answers each data
 * statement with three rows of long values, chosen by field name. It then paints each page and
 * checks that no text box overlaps another or leaves the paper. fieldsRead finds the fields each
 * data set feeds, answerLong registers rows and parameter values for the report and each
 * sub-report, and faultsOn compares the painted boxes. A second test builds a narrow one-table
 * template to see amounts stay on one line while a group label wraps.
 */
#include "platform/report/Report.h"
#include "support/FakeConnection.h"

#include "PageTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Every template under Reports/ laid out with values as long as real ones:
// no text may run into another, off the paper, or lose a part.

namespace {

// A case-insensitive substring match, so any word inside a longer name counts.
bool nameHas(const QString& name, std::initializer_list<const char*> words)
{
    for (const char* w : words) {
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A value of real length for a field, by what its name says it holds.
QVariant longValue(const QString& name, int row)
{
    const QString n = name;
    // The first rule that matches wins. TotalDays meets "total" before "days" and gets an amount;
    // a name with "update" skips the date rule and goes on to the later ones.
    if (nameHas(n, {"date", "time", "admdate", "disdate", "dischdate"}) && !nameHas(n, {"update"}))
        return QDateTime(QDate(2024, 12, 28), QTime(23, 47, 59));
    if (nameHas(n, {"amount", "total", "balance", "bill", "income", "discount", "fee", "price", "charge", "paid",
                    "grant", "phic", "cost", "salary", "expense", "deposit", "payment", "net", "gross", "sum"}))
        return 12345678.90 + row;
    if (nameHas(n, {"count", "qty", "quantity", "age", "days", "los", "records", "patients"})
        && !nameHas(n, {"category", "stage"}))
        return 123 + row;
    if (nameHas(n, {"class", "code"}) && !nameHas(n, {"description"}))
        return QStringLiteral("C3-B");
    if (nameHas(n, {"address"}))
        return QStringLiteral("Blk 12 Lot 34 Sampaguita St., Brgy. San Isidro");  // 46
    if (nameHas(n, {"doctor", "physician", "referr", "attending"}))
        return QStringLiteral("DR. MARIA CONCEPCION DELOS SANTOS-REYES");  // 40
    if (nameHas(n, {"sponsor", "agency", "payor", "guarantor"}))
        return QStringLiteral("Philippine Charity Sweepstakes Office - NCR M");  // 46
    if (nameHas(n, {"description", "item", "service", "exam", "procedure", "particular"}))
        return QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET, ADULT X");  // 42
    if (nameHas(n, {"remark", "assessment", "diagnosis", "note", "recommend", "problem", "reason", "finding",
                    "plan", "intervention", "comment", "history"}))
        return QStringLiteral("Patient was seen with the family; needs assistance for the hospital bill and the "
                              "medicines after discharge, referred to the sponsor.");
    // Only row 2 gets the longer name, so a group can hold both a short and a long value.
    if (nameHas(n, {"name", "worker", "patient", "employee", "user", "relative", "informant", "member", "head"}))
        return row == 2 ? QStringLiteral("VILLAFUERTE-DIMAANO, MA. ROSARIO CONCEPCION")
                        : QStringLiteral("DIMAANO, ROSARIO");
    if (nameHas(n, {"relation"}))
        return QStringLiteral("Grandmother");
    if (nameHas(n, {"civilstatus"}))
        return QStringLiteral("Separated");
    if (nameHas(n, {"sex", "gender"}))
        return QStringLiteral("F");
    // The fallback for any name no rule above matches.
    return QStringLiteral("00412345");
}

// Adds each field part once, ignoring case.
void collect(const ReportExpr& e, QStringList& names)
{
    for (const ReportExpr::Part& p : e.parts) {
        if (p.isField && !names.contains(p.field, Qt::CaseInsensitive))
            names.append(p.field);
    }
}

// The fields each data set of a template is read for.
QList<QStringList> fieldsRead(const ReportTemplate& t)
{
    // One name list per data set, in the template's order. Sections whose source names no data set
    // are skipped.
    QList<QStringList> out(t.data.size());
    for (const ReportSection& s : t.sections) {
        const int di = t.dataIndex(s.source);
        if (di < 0 || di >= out.size())
            continue;
        QStringList& names = out[di];
        for (const ReportTextLine& l : s.lines)
            collect(l.text, names);
        for (const auto& [label, value] : s.entries)
            collect(value, names);
        for (const ReportColumn& c : s.tableColumns)
            collect(c.value, names);
        for (const ReportGroup& g : s.groups) {
            // The group field is added without a case check. Duplicates are dropped once all
            // sections are read.
            names.append(g.field);
            collect(g.header, names);
            collect(g.footer, names);
        }
        collect(s.totalLabel, names);
    }
    // Names the report supplies itself, and the template's parameters, are not columns of the data
    // and are removed.
    static const QStringList own = {"HospitalName", "ReportTitle", "Page", "PageCount", "PrintDate", "PrintTime",
                                    "RecordCount"};
    for (QStringList& names : out) {
        names.removeIf([&](const QString& n) {
            return t.parameterIndex(n) >= 0 || own.contains(n, Qt::CaseInsensitive);
        });
        names.removeDuplicates();
    }
    return out;
}

// Answers every data set of the report and its sub-reports with three rows of long values.
void answerLong(FakeConnection& db, Report& r)
{
    const ReportTemplate& t = r.definition();
    const QList<QStringList> fields = fieldsRead(t);
    for (int di = 0; di < t.data.size(); ++di) {
        // data sets read through the same statement get the same answer
        QStringList columns;
        for (int other = 0; other < t.data.size(); ++other) {
            if (t.data[other].text == t.data[di].text)
                columns += fields[other];
        }
        columns.removeDuplicates();
        // A data set no section reads from still gets rows, under a column no template uses.
        if (columns.isEmpty())
            columns.append(QStringLiteral("Unused"));
        QList<QVariantList> data;
        for (int row = 0; row < 3; ++row) {
            QVariantList values;
            for (const QString& c : columns)
                values.append(longValue(c, row));
            data.append(values);
        }
        const Recordset rs = rows(columns, data);
        db.answer(t.data[di].text, rs);
    }
    QVariantList params;
    for (const ReportParameterDef& p : t.parameters) {
        // One value per parameter, in the template's order, chosen by its type; text gets the long
        // value for its name at row 2.
        switch (p.type) {
        case ReportValueType::Date: params.append(QDateTime(QDate(2024, 12, 1), QTime(0, 0))); break;
        case ReportValueType::Number: params.append(1); break;
        case ReportValueType::Boolean: params.append(true); break;
        case ReportValueType::Text: params.append(longValue(p.name, 2)); break;
        }
    }
    r.setParameterValues(params);
    // Sub-reports are answered on the same fake, each with its own fields and parameters.
    for (const QString& sub : r.subreportNames())
        answerLong(db, r.subreport(sub));
}

// What went wrong on a page: texts that run into each other or off the paper.
QStringList faultsOn(const QList<DrawnText>& texts, const QRectF& paper)
{
    QStringList faults;
    // The paper is grown by half a point on each side to allow for rounding at its edges.
    const QRectF inside = paper.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < texts.size(); ++i) {
        // Each box is shrunk by 0.3 point before the overlap test, so runs that only touch are not
        // faults. Every pair is tested once.
        const QRectF a = texts[i].rect.adjusted(0.3, 0.3, -0.3, -0.3);
        if (!inside.contains(texts[i].rect))
            faults << QStringLiteral("\"%1\" runs off the paper").arg(texts[i].text);
        for (int j = i + 1; j < texts.size(); ++j) {
            if (a.intersects(texts[j].rect.adjusted(0.3, 0.3, -0.3, -0.3)))
                faults << QStringLiteral("\"%1\" overlaps \"%2\"").arg(texts[i].text, texts[j].text);
        }
    }
    return faults;
}

} // namespace

TEST(ReportFit, EveryTemplateKeepsLongValuesWholeAndApart)
{
    const QDir dir(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files);
    // Requiring more than 50 templates keeps a wrong folder from passing with nothing checked.
    ASSERT_GT(files.size(), 50);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        auto r = Report::open(dir.filePath(file));
        FakeConnection db;
        answerLong(db, *r);
        r->setHospitalName(QStringLiteral("Ospital ng Santo Niño"));
        // Runs only after every data set and parameter has its answer.
        r->run(db);
        const QRectF paper(QPointF(0, 0), r->pageSizePoints());
        for (int page = 0; page < r->pageCount(); ++page) {
            const QList<DrawnText> texts = drawnPage(*r, page);
            const QStringList faults = faultsOn(texts, paper);
            EXPECT_TRUE(faults.isEmpty()) << "page " << page + 1 << ": " << faults.join(QStringLiteral("; ")).toStdString();
        }
    }
}

TEST(ReportFit, AmountsStayOnOneLineAndLabelsWrapBesideThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Narrow.rpt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 1.2-inch patient column beside a 0.55-inch right-aligned amount column, with a group on
    // Worker and a sum of Amount.
    f.write("[report]\ntitle = Narrow\n[data main]\nsql = select Worker, Patient, Amount from tbNarrow\n"
            "[table]\ngroup = Worker | {Worker} | Total for {Worker}\n"
            "column = Patient | Patient | 1.2in\n"
            "column = Amount | Amount | 0.55in | right | ##,###,###,##0.00\n"
            "total = Amount | sum\n");
    f.close();
    auto r = Report::open(path);
    FakeConnection db;
    const QString worker = QStringLiteral("VILLAFUERTE-DIMAANO, MA. ROSARIO CONCEPCION");
    db.answer("tbNarrow", rows({"Worker", "Patient", "Amount"},
                               {{worker, QStringLiteral("DIMAANO, ROSARIO"), 12345678.90},
                                {worker, QStringLiteral("DELA CRUZ, JUAN"), 1.25}}));
    r->run(db);
    ASSERT_EQ(r->pageCount(), 1);
    const QList<DrawnText> texts = drawnPage(*r, 0);
    QStringList drawn;
    for (const DrawnText& d : texts)
        drawn << d.text;
    // amounts whole on one line, in the row and in the footer beside the label
    EXPECT_TRUE(drawn.contains(QStringLiteral("12,345,678.90"))) << drawn.join(QLatin1Char('|')).toStdString();
    // The total is 12,345,678.90 + 1.25 = 12,345,680.15, and it must be drawn whole twice.
    EXPECT_EQ(drawn.count(QStringLiteral("12,345,680.15")), 2) << drawn.join(QLatin1Char('|')).toStdString();
    // the label goes on over more lines, every word of it there
    const QString all = drawn.join(QString()).remove(QLatin1Char(' '));
    EXPECT_TRUE(all.contains(QStringLiteral("TotalforVILLAFUERTE-DIMAANO,MA.ROSARIOCONCEPCION"))) << all.toStdString();
    // a word wider than the room breaks after its hyphen
    EXPECT_TRUE(drawn.contains(QStringLiteral("VILLAFUERTE-"))) << drawn.join(QLatin1Char('|')).toStdString();
    // Besides wrapping, the page must have no overlaps and nothing off the paper.
    EXPECT_EQ(faultsOn(texts, QRectF(QPointF(0, 0), r->pageSizePoints())), QStringList());
}
