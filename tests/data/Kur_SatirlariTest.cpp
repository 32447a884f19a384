// Conversions by a document's own rate rows on both engines: the rows' rates
// before the company's, the company's rate of the document's day for a
// currency without a row, the refusals, and the rate rows' dataset left
// where the window had it.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>
#include <tuple>

#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Kur_Satirlari.h"
#include "fixtures/CariFixture.h"

namespace {

class KurSatirlari : public CariTest {
 protected:
  void SetUp() override {
    CariTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"TahsilatKur"});
    company().forgetCatalogue();  // the modules' connection looked before the table was made
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 32.0}, std::pair{"EUR", 35.0},
                                   std::pair{"CHF", 36.0}, std::pair{"GBP", 40.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :kur)"), {{L("k"), L(kod)}, {L("kur"), kur}});
    for (const auto& [kod, kur] : {std::pair{"USD", 31.0}, std::pair{"CHF", 35.5}})
      db->exec(L("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES (:k, :kur, :t)"),
               {{L("k"), L(kod)}, {L("kur"), kur}, {L("t"), QDateTime(kDay, QTime(0, 0))}});
    // The document's rows; another document's row must not count.
    for (const auto& [no, kod, kur] : {std::tuple{1, "TL", 1.0}, std::tuple{1, "USD", 30.0}, std::tuple{1, "EUR", 33.0},
                                       std::tuple{1, "GBP", 0.0}, std::tuple{2, "CHF", 50.0}})
      db->exec(L("INSERT INTO TahsilatKur (Tahsilat_No, Kisaltma, Doviz, Kur) VALUES (:n, :k, :k, :kur)"),
               {{L("n"), no}, {L("k"), L(kod)}, {L("kur"), kur}});
    ratesOfDocument =
        std::make_unique<Dataset>(&company(), L("SELECT * FROM TahsilatKur WHERE Tahsilat_No = :n ORDER BY Kayit_No"));
    ratesOfDocument->setParam(L("n"), 1);
  }
  void TearDown() override {
    ratesOfDocument.reset();  // before its connection goes
    CariTest::TearDown();
  }

  const QDate kDay{2024, 1, 15};
  std::unique_ptr<Dataset> ratesOfDocument;
};

TEST_P(KurSatirlari, TheDocumentsRatesComeFirstAndTheCompanysRateOfTheDayStandsIn) {
  const struct {
    const char* what;
    const char* hedef;
    const char* kaynak;
    double tutar;
    std::optional<double> expected;
    const char* refusal;  // the message when the conversion is refused
  } cases[] = {
      {"the same code", "USD", "USD", 7, 7, nullptr},
      {"two empty codes are the same code", "", "", 7, 7, nullptr},
      {"nothing to convert", "XXX", "YYY", 0, 0, nullptr},
      {"both rows, into local money", "TL", "USD", 2, 60, nullptr},
      {"both rows, between two currencies", "USD", "EUR", 10, 11, nullptr},
      {"a currency without a row takes the rate of the day", "TL", "CHF", 2, 71, nullptr},
      {"with one row missing both take the rates of the day", "USD", "CHF", 31, 35.5, nullptr},
      {"a row of rate 0 as the source", "TL", "GBP", 5, std::nullopt,
       "Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (GBP)"},
      {"a row of rate 0 as the target", "GBP", "USD", 5, std::nullopt,
       "Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (GBP)"},
      {"no rate anywhere", "TL", "JPY", 5, std::nullopt,
       "Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (JPY, 15.01.2024)"},
      {"no source currency", "TL", "", 5, std::nullopt, "Para birimini belirtiniz...!"},
      {"no target currency", "", "USD", 5, std::nullopt, "Para birimini belirtiniz...!"},
  };
  Dataset& rates = *ratesOfDocument;
  ASSERT_FALSE(rates.active());
  bool standing = false;
  Bookmark mark = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    if (rates.active() && !standing) {
      // The window stands on the EUR row: the conversions leave it there.
      ASSERT_TRUE(rates.locate(L("Kisaltma"), L("EUR")));
      mark = rates.bookmark();
      standing = true;
    }
    try {
      const double got = Kur_Satirlari_Cevir(rates, L(k.hedef), L(k.kaynak), k.tutar, kDay);
      ASSERT_TRUE(k.expected) << "converted to " << got;
      EXPECT_DOUBLE_EQ(got, *k.expected);
    } catch (const UserError& e) {
      ASSERT_TRUE(k.refusal) << e.message().toStdString();
      EXPECT_EQ(e.message(), L(k.refusal));
      EXPECT_EQ(e.caption(), L("Kur Giriş Hatası"));
    }
    if (standing) {
      EXPECT_EQ(rates.bookmark(), mark);
    }
  }
  EXPECT_TRUE(standing);

  // A rate being typed in is neither saved nor used until it is saved.
  ASSERT_TRUE(rates.locate(L("Kisaltma"), L("USD")));
  rates.edit();
  rates.field(L("Kur")).setValue(45.0);
  EXPECT_DOUBLE_EQ(Kur_Satirlari_Cevir(rates, L("TL"), L("USD"), 2, kDay), 60);
  EXPECT_EQ(rates.state(), DatasetState::Edit);
  EXPECT_DOUBLE_EQ(rates.field(L("Kur")).asFloat(), 45);
  rates.post();
  EXPECT_DOUBLE_EQ(Kur_Satirlari_Cevir(rates, L("TL"), L("USD"), 2, kDay), 90);
}

// The slip's conversion keeps its own word for a missing code.
TEST_P(KurSatirlari, TheSlipAsksForTheCurrenciesOfTheSlipAndItsLines) {
  EXPECT_DOUBLE_EQ(Bordro_Kur_Cevir(DataModule1->cekSenetSeti(), QString(), QString(), 5), 5);
  for (const auto& [hedef, kaynak] : {std::pair{"USD", ""}, std::pair{"", "USD"}}) {
    try {
      Bordro_Kur_Cevir(DataModule1->cekSenetSeti(), L(hedef), L(kaynak), 5);
      ADD_FAILURE() << "converted " << kaynak << " into " << hedef;
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), L("Bordronun ve satırlarının para birimini belirtiniz...!"));
      EXPECT_EQ(e.caption(), L("Kur Giriş Hatası"));
    }
  }
}

BALMO_ON_BOTH_ENGINES(KurSatirlari);

}  // namespace
