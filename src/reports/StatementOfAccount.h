#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Connection;

// The statement of account of the list's admission: its header, the report
// each command opens with its values and sub-reports, and the two commands.

namespace soa {

// The first row of QEL..sp_QEL_PatientInfoForSOA, every column as text and
// the dates as "MM/DD/YYYY"; all empty when the procedure returns no row.
struct Header {
    QString PatientName, Address1, Address2, AccountNum, Company;
    QString AdmDate, DcrDate, RoomID, RoomRate, AdmTime, DcrTime;
    QString OPDIdnum, Billdate, BillTime, AttDr, Age;
};

struct Subreport {
    QString name;
    QVariantList values;
};

struct Printout {
    QString file;
    QVariantList values;
    QList<Subreport> subreports;
};

// Who prints: the login's code and name, the hospital's address, the client.
struct Context {
    QString userCode;
    QString userName;
    QString address1;
    QString clientName;
};

Header ReadHeader(Connection& db, const QString& hospNum, const QString& idNum);

// "PERSONAL" when the patient pays personally, else the account.
QString AccountLabel(const QString& hospNum, const QString& accountNum);
// "mm/dd/yyyy" and "hh:mm:ss AM/PM"; a text that reads as neither passes unchanged.
QString UsDate(const QString& text);
QString AmPmTime(const QString& text);

Printout SummarizedPrintout(const QString& hospNum, const QString& idNum, const Header& h, const Context& c);
Printout DetailedPrintout(const QString& hospNum, const QString& idNum, const Header& h, const Context& c);

} // namespace soa

// The commands of "Summarized SOA" and "Detailed SOA".
void SummarizedSOA();
void DetailedSOA();
