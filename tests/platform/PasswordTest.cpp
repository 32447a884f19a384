/*
 * Checks how passwords are hashed, recognised and verified. A stored value is four parts joined by
 * dollar signs: scheme, rounds, salt and hash. The first test works on genuine hashes, the second
 * on empty passwords and on strings that spoil one part of a genuine hash.
 */
#include "platform/Password.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(Password, HashIsSaltedAndVerifiesOnlyItsPassword) {
  const QString first = password::hash(QStringLiteral("Gizli-Şifre1"));
  const QString second = password::hash(QStringLiteral("Gizli-Şifre1"));
  EXPECT_NE(first, second);  // a fresh salt each time
  EXPECT_FALSE(first.contains(QLatin1String("Gizli")));
  EXPECT_TRUE(first.startsWith(QLatin1String("pbkdf2-sha256$")));
  EXPECT_TRUE(password::isHash(first));
  // Both values accept the password although they differ, since each carries its own salt. The
  // refused inputs change one letter's case, turn ş into s, or are null.
  for (const QString& stored : {first, second}) {
    EXPECT_TRUE(password::verify(QStringLiteral("Gizli-Şifre1"), stored));
    EXPECT_FALSE(password::verify(QStringLiteral("gizli-şifre1"), stored));
    EXPECT_FALSE(password::verify(QStringLiteral("Gizli-Sifre1"), stored));
    EXPECT_FALSE(password::verify(QString(), stored));
  }
  // Already hashed values are kept; clear text is hashed.
  EXPECT_EQ(password::hashed(first), first);
  EXPECT_TRUE(password::verify(QStringLiteral("1"), password::hashed(QStringLiteral("1"))));
}

TEST(Password, NoPasswordAndMalformedHashes) {
  EXPECT_TRUE(password::hash(QString()).isEmpty());
  EXPECT_TRUE(password::hashed(QString()).isEmpty());
  EXPECT_TRUE(password::verify(QString(), QString()));
  EXPECT_FALSE(password::verify(QStringLiteral("x"), QString()));

  const QStringList good = password::hash(QStringLiteral("x")).split(QLatin1Char('$'));
  ASSERT_EQ(good.size(), 4);
  const QString forged[] = {
      QStringLiteral("x"),  // a password written before hashing is not a hash
      QStringLiteral("md5$100000$") + good[2] + QLatin1Char('$') + good[3],
      QStringLiteral("pbkdf2-sha256$1$") + good[2] + QLatin1Char('$') + good[3],  // too few rounds to be ours
      QStringLiteral("pbkdf2-sha256$abc$") + good[2] + QLatin1Char('$') + good[3],
      good[0] + QLatin1Char('$') + good[1] + QStringLiteral("$$") + good[3],
      good[0] + QLatin1Char('$') + good[1] + QLatin1Char('$') + good[2] + QStringLiteral("$!!"),
      good[0] + QLatin1Char('$') + good[1] + QLatin1Char('$') + good[2] + QStringLiteral("$QUJD"),  // short hash
  };
  for (const QString& f : forged) {
    SCOPED_TRACE(f.toStdString());
    // The genuine hash was made from x, so verify below must refuse because of the spoiled part;
    // for the bare x it shows that clear text is not compared directly.
    EXPECT_FALSE(password::isHash(f));
    EXPECT_FALSE(password::verify(QStringLiteral("x"), f));
  }
}
