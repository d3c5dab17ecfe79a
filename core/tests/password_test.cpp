#include "core/password.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(Sifre, HashVerifiesOnlyItsOwnPassword)
{
    const QString sifre = QStringLiteral("Çağrı-İş 2026");
    const QString ozet = passwordHash(sifre);
    EXPECT_TRUE(ozet.startsWith(QStringLiteral("$argon2id$"))) << ozet.toStdString();
    EXPECT_FALSE(ozet.contains(sifre));
    EXPECT_LE(ozet.size(), 255); // fits KULLAN.SIFRE
    EXPECT_TRUE(verifyPassword(ozet, sifre));
    for (const QString& yanlis : {QStringLiteral("çağrı-iş 2026"), QStringLiteral("Çağrı-İş 2026 "), QString()})
        EXPECT_FALSE(verifyPassword(ozet, yanlis)) << yanlis.toStdString();
    // Salted: the same password hashes differently each time, and both verify.
    const QString ikinci = passwordHash(sifre);
    EXPECT_NE(ozet, ikinci);
    EXPECT_TRUE(verifyPassword(ikinci, sifre));
}

TEST(Sifre, StoredValuesThatAreNoHash)
{
    EXPECT_TRUE(verifyPassword(QString(), QString()));
    EXPECT_FALSE(verifyPassword(QString(), QStringLiteral("x")));
    // An enciphered or plain value from elsewhere matches nothing, not even itself.
    for (const QString& eski : {QStringLiteral("4A5B"), QStringLiteral("gizli"), QStringLiteral("$argon2id$bozuk")})
        EXPECT_FALSE(verifyPassword(eski, eski)) << eski.toStdString();
    EXPECT_FALSE(verifyPassword(QString(300, u'a'), QStringLiteral("a")));
}
