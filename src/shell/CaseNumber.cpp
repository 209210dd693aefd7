#include "CaseNumber.h"

QString CaseNumberTooLong(const QString& number)
{
    return QStringLiteral("The case number %1 has %2 characters; a case number has at most %3.")
        .arg(number)
        .arg(number.size())
        .arg(kCaseNumberLength);
}
