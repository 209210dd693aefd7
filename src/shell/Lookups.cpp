/*
 * Runs single-row look-ups for billing and for the server through loginConnection(), each opening
 * one recordset and reading one column or the row count. GetServerDate() stores its result in
 * gServerDate, while ReadServerDate() leaves that global alone. Only GetProcedureParamCount()
 * catches failures: any std::exception from its name check or its query is shown through
 * ShowErrorNotice() and the count stays 0. The other look-ups let failures reach the caller.
 */
#include "Lookups.h"

#include "Globals.h"

#include "platform/ui/Guard.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

QString GetMatchingOPDNumber(const QString& admissionNumber)
{
    Recordset rs = loginConnection().open(
        call(QStringLiteral("BILLING..sp_Billing_Search_Matching_OPDNumber_At_TbPatient"),
             {admissionNumber.trimmed()}));
    // No matching row gives an empty string; both the number sent and the number read back are
    // trimmed.
    if (rs.eof())
        return QString();
    return rs.text(QStringLiteral("OPDIdnum")).trimmed();
}

bool CompanyExists(const QString& admissionNumber)
{
    Recordset rs = loginConnection().open(
        call(QStringLiteral("Billing..sp_Pars_CheckCompany"), {admissionNumber}));
    // Any row at all counts as a company; none of its columns are read.
    return rs.recordCount() > 0;
}

bool IsAccountActive(const QString& accountCode)
{
    Recordset rs = loginConnection().open(
        call(QStringLiteral("Billing..sp_Pars_GetAccountName"), {accountCode}));
    // A missing account reads as inactive, and the comparison is exact, so a status "a" or "A " is
    // inactive too.
    return !rs.eof() && rs.text(QStringLiteral("Status")) == QLatin1String("A");
}

QDateTime ReadServerDate()
{
    Recordset rs = loginConnection().open(sql(QStringLiteral("select GETDATE() AS Tdate")));
    return rs.dateTime(QStringLiteral("tdate"));
}

QDateTime GetServerDate()
{
    gServerDate = ReadServerDate();
    return gServerDate;
}

qint16 GetProcedureParamCount(const QString& database, const QString& procedure)
{
    qint16 result = 0;
    try {
        // The database name cannot travel as a value; it names a catalogue,
        // so only a plain name is accepted. Reading that catalogue leaves the
        // shared connection's current database as it was.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // A name such as "QEL" passes; "QEL..x" or a name with a blank is refused before any query
        // runs.
        if (!plainName.match(database).hasMatch())
            throw DbError(-1, QStringLiteral("Quelcare"),
                          QStringLiteral("Invalid database name: %1").arg(database));
        Recordset rs = loginConnection().open(sql(
            QStringLiteral("select COUNT(1) as ParamCount from %1.information_schema.parameters "
                           "where specific_name = ?").arg(database),
            {procedure}));
        if (!rs.eof()) {
            const double n = rs.number(QStringLiteral("ParamCount"));
            // The count is clamped to the qint16 range before rounding, so 40000 reads as 32767.
            result = static_cast<qint16>(std::lround(
                qBound<double>(std::numeric_limits<qint16>::min(), n, std::numeric_limits<qint16>::max())));
        }
    } catch (const std::exception& e) {
        ShowErrorNotice(QString::fromUtf8(e.what()));
    }
    return result;
}

void ShowErrorNotice(const QString& description)
{
    showErrorNotice(description);
}
