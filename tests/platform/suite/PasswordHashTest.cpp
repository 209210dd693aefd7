#include "platform/suite/PasswordHash.h"

#include <gtest/gtest.h>

#include <QStringList>

// A hash stored by earlier versions of the program: 120,000 rounds, password
// "msw01-pw", salt bytes 0 to 15.
const QString kStoredEarlier =
    QStringLiteral("pbkdf2-sha256$120000$AAECAwQFBgcICQoLDA0ODw==$K7rvvzRzMHCDXQTABpTNt9JSRsnBaVp4TU0iczyYaBk=");

TEST(PasswordHashTest, EarlierAndNewHashesVerifyAtTheirOwnRounds)
{
    const QString fresh = PasswordHash::make(QStringLiteral("msw01-pw"));
    const QStringList parts = fresh.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1], QStringLiteral("600000"));
    EXPECT_NE(fresh, PasswordHash::make(QStringLiteral("msw01-pw")));  // a salt of its own

    for (const QString& stored : {kStoredEarlier, fresh}) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("msw01-pw"), stored));
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("MSW01-PW"), stored));  // any case, as always
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("msw01-pw "), stored));
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("msw02-pw"), stored));
        EXPECT_FALSE(PasswordHash::verify(QString(), stored));
    }
    // the rounds are part of the hash: the same salt and key at other rounds do not verify
    QString otherRounds = kStoredEarlier;
    otherRounds.replace(QStringLiteral("$120000$"), QStringLiteral("$119999$"));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("msw01-pw"), otherRounds));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("msw01-pw"), QStringLiteral("pbkdf2-sha256$0$AA==$AA==")));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("msw01-pw"), QString()));
}
