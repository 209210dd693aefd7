#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Connection;

// Writes columns of the one row a table keeps per hospital number and
// admission number: updates them when the row is there, else inserts the row
// with the keys and these columns only. Run it inside the caller's
// transaction; both backends take the two plain statements alike.
struct AdmissionRow {
    QString table;  // "QEL..tbQELAdult_AT_Data"
    QString hospNum;
    QString idNum;
    // Further columns only a new row gets, with their SQL expressions ("AssessDate", "GETDATE()").
    QStringList insertOnlyColumns;
    QStringList insertOnlyExpressions;

    void write(Connection& connection, const QStringList& columns, const QVariantList& values) const;
};
