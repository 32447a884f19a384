// Reading the day's rates out of a downloaded page by the rules of
// Doviz_Indir: both decimal separators, a value cut by the page end, two rules
// for one currency, an unknown currency, a value that is no number or zero,
// a marker that is not on the page, and what reaches Para and GecmisPara.
#include <gtest/gtest.h>

#include "data/Doviz_Indir.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/RatePage.h"
#include "platform/Dialogs.h"

namespace {

class RatePage : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Doviz_Indir"});
    ratepage::addCurrencies(*db);
    createModules();
  }
  double rate(const char* code) {
    return db->scalar(L("SELECT Kur FROM Para WHERE Kisaltma = :k"), {{L("k"), L(code)}}).toDouble();
  }
  QStringList history() {
    Dataset rows(db.get(), L("SELECT Kisaltma, Kur, Tarih FROM GecmisPara ORDER BY Kisaltma"));
    rows.open();
    QStringList out;
    for (; !rows.eof(); rows.next()) {
      EXPECT_EQ(rows.field(L("Tarih")).asDateTime().date(), QDate::currentDate());
      out << textOf(rows, L("Kisaltma")) + L("=") + QString::number(rows.field(L("Kur")).asFloat());
    }
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(RatePage);

}  // namespace

TEST_P(RatePage, TheRulesReadThePageIntoTheCurrencies) {
  ratepage::addRules(*db);
  dialogs::Script script;
  EXPECT_EQ(Doviz_Bilgisi_Oku(ratepage::page()), 4);

  const struct {
    const char* code;
    double kur;
  } expected[] = {
      {"USD", 35.4213},  // "." as the page's separator
      {"GBP", 44.8812},  // ","; distance and length rounded
      {"EUR", 37.129},   // the later of its two rules
      {"SAR", 9.43},     // what is left before the page ends
      {"CHF", 1},        // no number: said, and left alone
      {"JPY", 1},        // zero is not a rate
      {"SEK", 1},        // its marker is not on the page: nothing read
      {"TL", 1},
  };
  for (const auto& e : expected) EXPECT_DOUBLE_EQ(rate(e.code), e.kur) << e.code;
  EXPECT_EQ(history(), (QStringList{L("EUR=37.129"), L("GBP=44.8812"), L("SAR=9.43"), L("USD=35.4213")}));

  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown()[0].caption, L("Geri Dönmesini İstediğiniz Değer"));
  EXPECT_EQ(script.shown()[0].text, L("Geriye Dönen Değer...:yok"));
}

TEST_P(RatePage, AWholeNumberAndAPageWithoutTheMarkers) {
  ratepage::addRule(*db, L("usd"), 9, 7, L(","), L("USD"));
  // A blank, four letters, a blank and the value; then one without separator.
  EXPECT_EQ(Doviz_Bilgisi_Oku(L("xx USD alis 35,4213 yy")), 1);
  EXPECT_DOUBLE_EQ(rate("USD"), 35.4213);
  EXPECT_EQ(Doviz_Bilgisi_Oku(L("xx USD alis 35")), 1);
  EXPECT_DOUBLE_EQ(rate("USD"), 35);
  // The same rule on a page that does not name the currency reads nothing,
  // whatever stands at its distance from the page's start.
  EXPECT_EQ(Doviz_Bilgisi_Oku(L("xx EUR alis 36,1000 yy")), 0);
  EXPECT_DOUBLE_EQ(rate("USD"), 35);
  EXPECT_EQ(history(), (QStringList{L("USD=35.4213"), L("USD=35")}));
}
