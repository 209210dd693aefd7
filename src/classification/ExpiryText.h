#pragma once

#include <QString>

// The end of a refusal that names a class's expiry. A class given without an
// expiry (the class editor stores none) is said to have none, not left hanging
// on "expire on".
inline QString WhichWillExpireOn(const QString& expiry)
{
    return expiry.trimmed().isEmpty() ? QStringLiteral("\n which has no expiry date")
                                      : QStringLiteral("\n which will expire on ") + expiry;
}
