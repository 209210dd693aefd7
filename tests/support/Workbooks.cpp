/*
 * Reads an exported workbook by running a short Python script with xlrd in a child process. The
 * script prints every row of every sheet as JSON, giving each cell as text and marking a row bold
 * when the font of its first filled cell has a weight of 700 or more. The C++ side parses that
 * JSON into WorkbookRow values.
 */
#include "support/Workbooks.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

QList<WorkbookRow> workbookRows(const QString& path)
{
    const char* script = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = []
for sh in book.sheets():
    for r in range(sh.nrows):
        row = sh.row(r)
        bold = False
        for cell in row:
            if cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                bold = book.font_list[book.xf_list[cell.xf_index].font_index].weight >= 700
                break
        out.append({"cells": [str(c.value) for c in row], "bold": bold})
sys.stdout.write(json.dumps(out))
)PY";
    // the system's interpreter, which has the package (another on the PATH may not)
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // Waits up to 60 seconds. A timeout or a nonzero exit is recorded as a failure but does not
    // stop the function, so whatever rows were parsed, possibly none, are still returned.
    EXPECT_TRUE(p.waitForFinished(60000)) << path.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<WorkbookRow> out;
    // Output that is not a JSON array yields an empty array here, and so an empty list.
    for (const auto& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        WorkbookRow r;
        for (const auto& cell : row.toObject().value(QStringLiteral("cells")).toArray())
            r.cells.append(cell.toString());
        r.bold = row.toObject().value(QStringLiteral("bold")).toBool();
        out.append(r);
    }
    return out;
}
