#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A row of an exported workbook as a spreadsheet program reads it (xlrd):
// its cells as texts (numbers as Python prints them, 9.0) and whether its
// first filled cell is in a bold font (captions, group lines and totals are).
struct WorkbookRow {
    QStringList cells;
    bool bold = false;

    bool isEmpty() const { return cells.join(QString()).isEmpty(); }
};

// Every row of every sheet, in order.
QList<WorkbookRow> workbookRows(const QString& path);
