/*
 * Makes and checks the stored password strings. make draws a 16-byte salt, derives a 32-byte key
 * with libcrypto's PBKDF2-HMAC-SHA256 and joins scheme, rounds, salt and key with "$". verify
 * splits such a string, derives the key again with its rounds and salt, and compares the two keys.
 * Both go through derive, so both upper-case the password the same way.
 */
#include "PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace {

// libcrypto derives five times faster than Qt's digestor, which is what lets
// the rounds go up without the log-on getting slower. Empty on failure.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray secret = password.toUpper().toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(key.size()),
                          reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        return QByteArray();
    return key;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    // An empty derived key, which is what derive gives on failure, never matches, not even an
    // empty stored hash.
    if (a.isEmpty() || a.size() != b.size())
        return false;
    // OR-ing every byte's difference instead of stopping at the first mismatch keeps the time
    // independent of where the keys differ.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

namespace PasswordHash {

QString make(const QString& password, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Four 32-bit words fill the 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEqual(derive(password, salt, iterations), want);
}

} // namespace PasswordHash
