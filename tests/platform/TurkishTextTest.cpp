/*
 * Pins down how text is cased, ordered, compared and matched under Turkish rules, using small
 * tables whose answers are fixed by hand. The UTF-8 functions must agree with the QString ones:
 * compareUtf8 is checked against compare on every pair of a word list, and likeUtf8 runs over the
 * same kLikeCases table as like, so a row added there binds both matchers.
 */
#include "platform/TurkishText.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// As std::string, a result is compared with a const char* by content, and a failure prints the
// text.
std::string utf8(const QString& text) { return text.toStdString(); }

// Both directions use the same row, so a row must survive the round trip: quiz becomes QUİZ and İ
// goes back to i, while ı pairs with I. A letter such as ß, which has no way back, cannot stand
// here.
TEST(TurkishText, CaseMappingPairsDottedAndDotlessI) {
  struct Case {
    const char* lower;
    const char* upper;
  };
  // Each row maps both ways.
  const Case cases[] = {
      {"istanbul", "İSTANBUL"},
      {"ılık ısparta", "ILIK ISPARTA"},
      {"çağrı şöför üzümü", "ÇAĞRI ŞÖFÖR ÜZÜMÜ"},
      {"quiz 123-ab", "QUİZ 123-AB"},
      {"éà ñ", "ÉÀ Ñ"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(utf8(turkish::toUpper(QString::fromUtf8(c.lower))), c.upper);
    EXPECT_EQ(utf8(turkish::toLower(QString::fromUtf8(c.upper))), c.lower);
  }
}

TEST(TurkishText, CaseMappingFollowsUnicodeBeyondTurkishLetters) {
  // Mappings that change the length or depend on context.
  EXPECT_EQ(utf8(turkish::toUpper(QStringLiteral("straße"))), "STRASSE");
  // The Σ ends the word, so it must become ς and not σ, which a mapping done letter by letter
  // would miss.
  EXPECT_EQ(utf8(turkish::toLower(QStringLiteral("ΟΔΟΣ"))), "οδος");
  // The emoji takes two UTF-16 code units and must pass through whole.
  EXPECT_EQ(utf8(turkish::toUpper(QStringLiteral("a😀i"))), "A😀İ");
}

// Shuffled, then sorted with compare(); the sorted list must come back in
// Turkish dictionary order whatever the case of each word.
TEST(TurkishText, CompareSortsInTurkishAlphabeticalOrder) {
  // No two words are equal when case is ignored, so only one order is right although std::sort is
  // not stable. Neighbours test single letters: dağ precedes DAL because ğ comes before l, and
  // ISPARTA precedes istanbul because ı comes before i.
  const QStringList expected = {
      QStringLiteral("Adana"),     QStringLiteral("bursa"),     QStringLiteral("Cami"),     QStringLiteral("CEYHAN"),
      QStringLiteral("çam"),       QStringLiteral("Çanakkale"), QStringLiteral("dağ"),      QStringLiteral("DAL"),
      QStringLiteral("gaziantep"), QStringLiteral("Ğ"),         QStringLiteral("hatay"),    QStringLiteral("Iğdır"),
      QStringLiteral("ılık"),      QStringLiteral("ISPARTA"),   QStringLiteral("istanbul"), QStringLiteral("İZMİR"),
      QStringLiteral("ordu"),      QStringLiteral("ÖDEMİŞ"),    QStringLiteral("Samsun"),   QStringLiteral("şanlıurfa"),
      QStringLiteral("Tokat"),     QStringLiteral("uşak"),      QStringLiteral("Ümraniye"), QStringLiteral("zonguldak"),
  };
  QStringList words = expected;
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(words.begin(), words.end(), random);
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return turkish::compare(a, b) < 0; });
    EXPECT_EQ(words, expected) << utf8(words.join(QLatin1Char(' ')));
  }
}

// The UTF-8 entry point used by the SQLite collation must agree with the
// QString one on every pair, in both directions.
TEST(TurkishText, CompareUtf8AgreesWithCompare) {
  const QStringList words = {
      QStringLiteral("istanbul"), QStringLiteral("İSTANBUL"), QStringLiteral("Isparta"), QStringLiteral("ılık"),
      QStringLiteral("çam"),      QStringLiteral("cam"),      QStringLiteral("Çam"),     QStringLiteral("ağa"),
      QStringLiteral("aga"),      QStringLiteral("kâr"),      QStringLiteral("kar"),     QStringLiteral(""),
      QStringLiteral("ab"),       QStringLiteral("a"),        QStringLiteral("Zeytin"),  QStringLiteral("şeker"),
      // Codes of digits, capitals and spaces, which are compared by their
      // bytes, beside their near neighbours that are not.
      QStringLiteral("AB01"),     QStringLiteral("AB 1"),     QStringLiteral("AB1"),     QStringLiteral("A"),
      QStringLiteral("A "),       QStringLiteral("A0"),       QStringLiteral("Z9"),      QStringLiteral("0"),
      QStringLiteral("10"),       QStringLiteral("9"),        QStringLiteral("ab01"),    QStringLiteral("AB-1"),
      QStringLiteral("AB_1"),     QStringLiteral("I"),        QStringLiteral("İ"),       QStringLiteral("IJ"),
      QStringLiteral("H"),        QStringLiteral("ST000123"), QStringLiteral("ST000124"), QStringLiteral("st000123"),
      // Account codes with their separators, beside separators the bytes
      // would put in another order ("_", ",").
      QStringLiteral("120.01.0001"), QStringLiteral("120.01.0002"), QStringLiteral("120.0100"), QStringLiteral("120.01"),
      QStringLiteral("120-01"),   QStringLiteral("120/01"),   QStringLiteral("120 01"),  QStringLiteral("12001"),
      QStringLiteral("120_01"),   QStringLiteral("120,01"),   QStringLiteral("A.B"),     QStringLiteral("A-B"),
      QStringLiteral("A/B"),      QStringLiteral("A B"),      QStringLiteral("AB"),      QStringLiteral("120.01.000a"),
  };
  for (const QString& a : words) {
    const QByteArray aBytes = a.toUtf8();
    for (const QString& b : words) {
      SCOPED_TRACE(utf8(a) + " vs " + utf8(b));
      const QByteArray bBytes = b.toUtf8();
      // The value itself must agree, not just its sign. Each word also meets itself, where the
      // negated comparison below can hold only for 0.
      const int expected = turkish::compare(a, b);
      // Lengths are in bytes: çam passes 4, not 3.
      EXPECT_EQ(turkish::compareUtf8(aBytes.constData(), aBytes.size(), bBytes.constData(), bBytes.size()), expected);
      EXPECT_EQ(turkish::compare(b, a), -expected);
    }
  }
}

TEST(TurkishText, EqualityIgnoresCaseButNotLettersOrAccents) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Besides case, only the encoding of a letter is forgiven: c followed by U+0327 must equal the
  // single ç. An accent or a trailing space makes the texts differ.
  const Case cases[] = {
      {"istanbul", "İSTANBUL", true},
      {"ılık", "ILIK", true},
      {"ÇAĞ", "çağ", true},
      {"ISPARTA", "isparta", false},  // I is the capital of ı, not of i
      {"İzmir", "ızmir", false},
      {"cag", "çağ", false},
      {"kar", "kâr", false},
      {"ç", "c\u0327", true},  // decomposed ç
      {"a", "a ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(turkish::equalsIgnoreCase(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal);
  }
}

TEST(TurkishText, StartsWithIgnoreCase) {
  struct Case {
    const char* text;
    const char* prefix;
    bool expected;
  };
  const Case cases[] = {
      {"İstanbul", "ist", true}, {"ISPARTA", "ıs", true}, {"Isparta", "is", false},  {"çiçek", "ÇİÇ", true},
      {"abc", "", true},         {"ab", "abc", false},    {"çay", "c\u0327A", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.prefix);
    EXPECT_EQ(turkish::startsWithIgnoreCase(QString::fromUtf8(c.text), QString::fromUtf8(c.prefix)), c.expected);
  }
}

// An escape of 0 means that the pattern has none.
struct LikeCase {
  const char* text;
  const char* pattern;
  char32_t escape;
  bool expected;
};

// The backtracking rows fail a matcher that keeps the first fit of '%': in abcbd against %b_ the
// first b leaves cbd, too much for one '_', so '%' must stretch to the second b, where '_' takes
// d. In abcbdx two characters follow the last b, so nothing fits. An escape that ends the pattern,
// as in ab!, matches nothing.
const LikeCase kLikeCases[] = {
    // Turkish case folding
    {"ılık", "IL%", 0, true},
    {"Isparta", "is%", 0, false},
    {"İstanbul", "ist%", 0, true},
    {"ISTANBUL", "ist%", 0, false},
    {"çiçek", "ÇİÇEK", 0, true},
    {"ŞEKER", "%şek%", 0, true},
    {"çay", "c\u0327ay", 0, true},  // decomposed ç in the pattern
    {"kâr", "kar", 0, false},
    // '_' takes exactly one character, however many bytes or code units
    {"abc", "a_c", 0, true},
    {"abc", "a_", 0, false},
    {"ağ", "a_", 0, true},
    {"a😀b", "a_b", 0, true},
    {"", "_", 0, false},
    {"", "%", 0, true},
    {"", "", 0, true},
    {"a", "", 0, false},
    // '%' with backtracking
    {"abc", "%b%", 0, true},
    {"abcbd", "%b_", 0, true},
    {"abcbdx", "%b_", 0, false},
    {"aaab", "%ab", 0, true},
    {"mississippi", "m%iss%ppi", 0, true},
    {"mississippi", "m%iss%ppx", 0, false},
    {"mississippi", "%s%%s%_i", 0, true},
    {"ab", "a%%%b", 0, true},
    {"abc", "abc%", 0, true},
    {"abcd", "abc", 0, false},
    // escape
    {"50%", "50!%", U'!', true},
    {"500", "50!%", U'!', false},
    {"a_b", "a!_b", U'!', true},
    {"axb", "a!_b", U'!', false},
    {"a!b", "a!!b", U'!', true},
    {"ab", "ab!", U'!', false},
    {"50%", "50!%", 0, false},  // without an escape '!' is an ordinary character
    {"a%b", "a\\%b", 0, false},
    {"İ", "!i", U'!', true},  // an escaped letter still folds
};

TEST(TurkishText, LikeMatchesWildcardsOnFoldedText) {
  for (const LikeCase& c : kLikeCases) {
    SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
    // The null QChar stands for no escape. The cast keeps 16 bits, so an escape in the table must
    // lie below U+10000.
    const QChar escape = c.escape ? QChar(static_cast<char16_t>(c.escape)) : QChar();
    EXPECT_EQ(turkish::like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), escape), c.expected);
  }
}

TEST(TurkishText, LikeUtf8AgreesWithLike) {
  for (const LikeCase& c : kLikeCases) {
    SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
    // strlen counts bytes, so ağ goes in as 3 and '_' must take both bytes of ğ as one character.
    EXPECT_EQ(turkish::likeUtf8(c.text, static_cast<int>(std::strlen(c.text)), c.pattern,
                                static_cast<int>(std::strlen(c.pattern)), c.escape),
              c.expected);
  }
}

TEST(TurkishText, LikeEscapeIsComparedBeforeFolding) {
  // ESCAPE 'I' escapes I only; ı, though I folds to it, stays a letter.
  EXPECT_TRUE(turkish::like(QStringLiteral("%ıx"), QStringLiteral("I%ı_"), QLatin1Char('I')));
  // If ı acted as the escape, the pattern would mean a literal % and a literal _ and would match
  // this text. As a letter it has to appear in the text, and it does not.
  EXPECT_FALSE(turkish::like(QStringLiteral("%_"), QStringLiteral("I%ı_"), QLatin1Char('I')));
}

}  // namespace
