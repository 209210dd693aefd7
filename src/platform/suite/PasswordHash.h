#pragma once

#include <QString>

// Salted slow hashes for the suite's users: PBKDF2-HMAC-SHA256, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Passwords are
// compared without regard to case (the rights dialog has always accepted any
// case), so the hash is taken of the upper-cased password.
namespace PasswordHash {

constexpr int DefaultIterations = 600000;

QString make(const QString& password, int iterations = DefaultIterations);
bool verify(const QString& password, const QString& stored);

} // namespace PasswordHash
