#pragma once

#include <QDateTime>
#include <QString>

// Look-ups on the login component's connection.

// The out-patient visit that matches an admission; empty when there is none.
QString GetMatchingOPDNumber(const QString& admissionNumber);
// True when the admission has company accounts in billing.
bool CompanyExists(const QString& admissionNumber);
// True when the billing account's status is exactly "A".
bool IsAccountActive(const QString& accountCode);
// The server's date and time, also kept in gServerDate.
QDateTime GetServerDate();
// The server's date and time without touching gServerDate.
QDateTime ReadServerDate();
// Number of parameters of a stored procedure of a database; 0 on failure
// (the failure is shown with ShowErrorNotice).
qint16 GetProcedureParamCount(const QString& database, const QString& procedure);
// The standard notice for an error the program survives.
void ShowErrorNotice(const QString& description);
