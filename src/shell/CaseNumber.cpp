/*
 * Formats the too-long message and asks the server which patient owns a case number.
 */
#include "CaseNumber.h"

#include "Globals.h"

QString CaseNumberTooLong(const QString& number)
{
    return QStringLiteral("The case number %1 has %2 characters; a case number has at most %3.")
        .arg(number)
        .arg(number.size())
        .arg(kCaseNumberLength);
}

std::optional<CaseNumberOwner> OtherOwnerOf(const QString& number, const QString& hospNum)
{
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber"), {number.trimmed(), hospNum.trimmed()}));
    // No row, or a row whose trimmed hospital number equals the trimmed one given, means nobody
    // else owns the number; only the first row is read.
    if (rs.eof() || rs.text(QStringLiteral("HospNum")).trimmed() == hospNum.trimmed())
        return std::nullopt;
    return CaseNumberOwner{rs.text(QStringLiteral("HospNum")).trimmed(), rs.text(QStringLiteral("PatientName"))};
}
