// The contact person of a document: TableKisiler re-pointed at one
// Kayit_Kisi row by its bound number, and never over a change not yet saved.
#include <gtest/gtest.h>

#include "data/Fields.h"
#include "data/Kayit_Kisi_Ac.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/StokFixture.h"

namespace {

// Each test starts with three people who share a surname, so the first name alone tells which row
// was opened.
class KayitKisiAc : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // setup would carry on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Kayit_Kisi"});
    db->forgetCatalogue();
    createModules();
    for (const char* ad : {"Ayşe", "D'Angelo", "Can"})
      db->exec(L("INSERT INTO Kayit_Kisi (Ad, Soyad) VALUES (:a, 'Yılmaz')"), {{L("a"), L(ad)}});
  }
  qint64 numberOf(const char* ad) {
    return db->scalar(L("SELECT Kayit_No FROM Kayit_Kisi WHERE Ad=:a"), {{L("a"), L(ad)}}).toLongLong();
  }
  static Dataset& kisiler() { return DataModule1->TableKisiler; }
};
BALMO_ON_BOTH_ENGINES(KayitKisiAc);

}  // namespace

TEST_P(KayitKisiAc, OpensTheOnePersonTheNumberNames) {
  // This order differs from the insert order, so a dataset left on the first row or the previous
  // person fails.
  for (const char* ad : {"D'Angelo", "Can", "Ayşe"}) {
    SCOPED_TRACE(ad);
    Kayit_Kisi_Ac(double(numberOf(ad)));
    ASSERT_TRUE(kisiler().active());
    EXPECT_EQ(kisiler().recordCount(), 1);
    EXPECT_EQ(textOf(kisiler(), L("Ad")), L(ad));
  }
  // After three different numbers the text still holds the parameter, not a number.
  EXPECT_EQ(kisiler().sql(), L("Select * From Kayit_Kisi Where Kayit_no=:Kayit_No"));

  // A number no row has leaves the dataset open but empty.
  Kayit_Kisi_Ac(double(numberOf("Can") + 100));
  EXPECT_TRUE(kisiler().active());
  EXPECT_TRUE(kisiler().isEmpty());
}

// A person being edited is not dropped by a document that opens another.
TEST_P(KayitKisiAc, APendingChangeIsNotDropped) {
  Kayit_Kisi_Ac(double(numberOf("Ayşe")));
  kisiler().edit();
  kisiler().field(L("Tel")).setValue(L("555 11 22"));
  const auto refused = refusal([&] { Kayit_Kisi_Ac(double(numberOf("Can"))); });
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->caption(), L("Kaydedilmemiş Değişiklik"));
  // The refused call must leave the edit, the person and the typed phone as they were.
  EXPECT_EQ(kisiler().state(), DatasetState::Edit);
  EXPECT_EQ(textOf(kisiler(), L("Ad")), L("Ayşe"));
  EXPECT_EQ(textOf(kisiler(), L("Tel")), L("555 11 22"));
  // Posting ends the edit, so the call refused above now goes through.
  kisiler().post();
  Kayit_Kisi_Ac(double(numberOf("Can")));
  EXPECT_EQ(textOf(kisiler(), L("Ad")), L("Can"));
}
