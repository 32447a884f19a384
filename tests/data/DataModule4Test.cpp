// The rules that fill new rows of the third data module's datasets: the
// check's date following its decision, a tracked document shown alone after
// its save, the employee's points total for the personnel card, a layout row
// numbered by its position, and a shift reading's difference with the newest
// twenty readings shown after its save.
#include <gtest/gtest.h>

#include <QDate>

#include "data/Fields.h"
#include "data/Hooks.h"
#include "fixtures/CompanyFixture.h"

namespace {

class ThirdModuleRules : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(
        *db, {"Kontrol_Dosyalari", "Dokuman_Takip", "Pers_Deger_TAblo", "Eleman", "Islem_Grid", "Vardiya_Tablosu"});
    createModules();
  }
  int count(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  static QDate today() { return QDate::currentDate(); }
};
BALMO_ON_BOTH_ENGINES(ThirdModuleRules);

}  // namespace

TEST_P(ThirdModuleRules, ACheckIsDatedWhenDecidedAndUndatedWhenWaitingAgain) {
  Dataset& d = DataModule4->ADOQueryKontrol_Dosyalari;
  d.open();
  d.append();
  EXPECT_EQ(d.field(L("Kontrol_Uygunluk")).asString(), L("Bekliyenler"));
  EXPECT_TRUE(d.field(L("Kontrol_Tarihi")).isNull());
  d.field(L("Kontrol_Uygunluk")).setValue(L("Uygun"));
  EXPECT_EQ(d.field(L("Kontrol_Tarihi")).asDateTime().date(), today());
  d.post();
  EXPECT_EQ(db->scalar(L("SELECT Kontrol_Tarihi FROM Kontrol_Dosyalari")).toDateTime().date(), today());

  d.edit();
  d.field(L("Kontrol_Uygunluk")).setValue(L("Bekliyenler"));
  EXPECT_TRUE(d.field(L("Kontrol_Tarihi")).isNull());
  d.post();
  EXPECT_TRUE(db->scalar(L("SELECT Kontrol_Tarihi FROM Kontrol_Dosyalari")).isNull());
}

TEST_P(ThirdModuleRules, ASavedDocumentIsShownAlone) {
  for (const char* konu : {"Eski 1", "Eski 2"})
    db->exec(L("INSERT INTO Dokuman_Takip (Konu_Kapsam) VALUES (:k)"), {{L("k"), L(konu)}});
  Dataset& d = DataModule4->ADOQueryDokuman_Takip;
  d.open();
  d.append();
  EXPECT_EQ(d.field(L("Tarih")).asDateTime().date(), today());
  EXPECT_EQ(d.field(L("Aktif")).asString(), L("True"));
  EXPECT_EQ(d.field(L("Sablon")).asString(), L("False"));
  d.field(L("Konu_Kapsam")).setValue(L("Yeni Talimat"));
  d.post();

  EXPECT_EQ(count("Dokuman_Takip"), 3);
  ASSERT_EQ(d.recordCount(), 1);
  EXPECT_EQ(d.field(L("Konu_Kapsam")).asString(), L("Yeni Talimat"));
  EXPECT_EQ(d.field(L("Kayit_no")).value().toInt(), db->scalar(L("SELECT MAX(Kayit_no) FROM Dokuman_Takip")).toInt());
}

TEST_P(ThirdModuleRules, AnEmployeesPointsAreTotalledForTheCard) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi) VALUES ('P1', 'Ayşe'), ('P2', 'Mehmet')"));
  db->exec(L("INSERT INTO Pers_Deger_TAblo (Personel_No, Puan) VALUES ('P2', 50)"));
  QStringList totals;
  WindowHooks hooks = windowHooks;
  hooks.personnelPoints = [&](const QString& total) { totals << total; };
  WindowHooksScope scope(hooks);

  Dataset& personel = DataModule2->TablePersonel;
  personel.open();
  ASSERT_TRUE(personel.locate(L("Eleman_Kodu"), L("P1")));
  Dataset& d = DataModule4->ADOQueryPers_Deger_TAblo;
  d.open();
  for (double puan : {7.5, 10.0}) {
    d.append();
    EXPECT_EQ(d.field(L("Personel_No")).asString(), L("P1"));
    d.field(L("Puan")).setValue(puan);
    d.post();
  }
  ASSERT_TRUE(d.locate(L("Puan"), 7.5));
  d.deleteRecord();
  EXPECT_EQ(totals, (QStringList{L("7.5"), L("17.5"), L("10")}));
}

TEST_P(ThirdModuleRules, ALayoutRowWithoutNumberTakesItsPosition) {
  Dataset& d = DataModule4->ADOQueryIslem_Grid;
  d.open();
  d.append();
  d.field(L("Alan")).setValue(L("Mal_Kodu"));
  d.field(L("Sira")).setValue(4);
  d.post();
  d.append();
  d.field(L("Alan")).setValue(L("Mal_Adi"));
  d.field(L("Sira")).setValue(5);
  d.field(L("Kayit_No")).setValue(9);
  d.post();
  EXPECT_EQ(db->scalar(L("SELECT Kayit_No FROM Islem_Grid WHERE Alan = 'Mal_Kodu'")).toInt(), 4);
  EXPECT_EQ(db->scalar(L("SELECT Kayit_No FROM Islem_Grid WHERE Alan = 'Mal_Adi'")).toInt(), 9);
}

TEST_P(ThirdModuleRules, AShiftReadingKeepsItsDifferenceAndShowsTheNewestTwenty) {
  for (int i = 0; i < 25; ++i)
    db->exec(L("INSERT INTO Vardiya_Tablosu (Depo, Depo_Deger) VALUES ('Ana', :v)"), {{L("v"), i}});
  Dataset& d = DataModule4->ADOQueryVardiya_TAblosu;
  d.open();
  d.append();
  EXPECT_EQ(d.field(L("Tarih")).asDateTime().date(), today());
  d.field(L("Depo_Deger")).setValue(1500);
  d.field(L("Onceki_Deger")).setValue(1200);
  EXPECT_DOUBLE_EQ(d.field(L("Fark")).asFloat(), 300);
  d.field(L("Fark")).setValue(1);  // typed over: the save puts it right
  d.post();

  const int saved = db->scalar(L("SELECT MAX(Kayit_no) FROM Vardiya_Tablosu")).toInt();
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fark FROM Vardiya_Tablosu WHERE Kayit_no = :k"), {{L("k"), saved}}).toDouble(),
                   300);
  EXPECT_EQ(d.recordCount(), 20);
  EXPECT_EQ(d.field(L("Kayit_no")).value().toInt(), saved);
  d.last();
  EXPECT_EQ(d.field(L("Kayit_no")).value().toInt(), saved - 19);

  // A changed reading changes the difference at once.
  d.locate(L("Kayit_no"), saved);
  d.edit();
  d.field(L("Onceki_Deger")).setValue(1450);
  EXPECT_DOUBLE_EQ(d.field(L("Fark")).asFloat(), 50);
  d.cancel();
}
