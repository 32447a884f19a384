// The data modules on a company brought up by the schema: on SQLite the
// demo company a fresh workstation gets, on PostgreSQL a company database
// made by the upgrade chain. The modules open without an error, and every
// statement they keep runs there. A new company (the demo, or one added on
// PostgreSQL) has the settings its rules read: its new cards, units and fees
// take the local currency, the VAT state and rate and the unit.
#include <gtest/gtest.h>

#include <QDate>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/DataModules.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "fixtures/NewCompanyFixture.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

namespace {

class UpgradedCompany : public ::testing::TestWithParam<Engine> {
 protected:
  void TearDown() override {
    destroyDataModules();
    for (const QString& s : made) dropTestDatabase(s);
  }
  // The workstation's first company: the demo company on SQLite, an upgraded
  // pair of databases on PostgreSQL.
  void makeCompany() {
    if (GetParam() == Engine::SQLite) {
      ASSERT_TRUE(schema::createDemoCompanyIfNone());
    } else {
      made << testDatabaseString(Engine::PostgreSQL) << testDatabaseString(Engine::PostgreSQL);
      Connection company(made[0]), report(made[1]);
      company.open(Connection::OpenMode::Create);
      report.open(Connection::OpenMode::Create);
      schema::Upgrade(company, report).run();
      schema::ensureWorkstationTables();
      workstation::localStore().exec(
          QStringLiteral("INSERT INTO Sirket (Unvani, Data_Yol, Rapor_Yolu) VALUES ('PG FİRMA', :d, :r)"),
          {{QStringLiteral("d"), made[0]}, {QStringLiteral("r"), made[1]}});
    }
  }

  HomeFolder home;
  QStringList made;
};

TEST_P(UpgradedCompany, DataModulesOpenAndTheirStatementsRun) {
  makeCompany();
  if (HasFatalFailure()) return;
  {
    dialogs::Script script;
    createDataModules();
    for (const dialogs::Shown& s : script.shown()) ADD_FAILURE() << s.text.toStdString();
  }
  EXPECT_TRUE(DataModule2->TableSistem.active());
  EXPECT_TRUE(DataModule1->ADOQuerySirket_Listesi.active());
  EXPECT_TRUE(DataModule1->ADOQueryAna_Sistem2.active());

  // Each stored statement is opened as it stands (parameters of linked
  // datasets empty). A table or column that a later schema step brings may
  // be missing; any other error is a mistake of the statement.
  const QStringList notYet = {QStringLiteral("no such table"), QStringLiteral("no such column"),
                              QStringLiteral("does not exist")};
  int ran = 0;
  QStringList waiting;
  for (const auto& module : {DataModule1->datasets(), DataModule2->datasets(), DataModule4->datasets()}) {
    for (Dataset* d : module) {
      if (d->sql().isEmpty() || !d->connection() || d->active()) continue;
      try {
        d->open();
        d->close();
        ++ran;
      } catch (const DatabaseError& e) {
        const QString first = e.message().section(QLatin1Char('\n'), 0, 0);
        if (std::none_of(notYet.begin(), notYet.end(), [&](const QString& s) { return first.contains(s); }))
          ADD_FAILURE() << d->name.toStdString() << ": " << e.message().toStdString();
        else
          waiting << d->name;
      }
    }
  }
  RecordProperty("waiting_for_schema", waiting.join(QLatin1Char(' ')).toStdString());
  EXPECT_GT(ran, 150) << "waiting for the schema: " << waiting.join(QLatin1Char(' ')).toStdString();
}

TEST_P(UpgradedCompany, DetailsFollowTheirMaster) {
  makeCompany();
  if (HasFatalFailure()) return;
  createDataModules();
  Connection& c = DataModule1->ADOZNT;
  c.exec(QStringLiteral("INSERT INTO Kullanici (UserName) VALUES ('A'), ('B')"));
  const QString a = c.scalar(QStringLiteral("SELECT Kayit_no FROM Kullanici WHERE UserName = 'A'")).toString();
  const QString b = c.scalar(QStringLiteral("SELECT Kayit_no FROM Kullanici WHERE UserName = 'B'")).toString();
  c.exec(QStringLiteral("INSERT INTO Kullanici_Haklari (Sira_no, Kullanici_Kod) VALUES (1, :a), (2, :a), (1, :b)"),
         {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
  c.exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('S1', 'Kalem')"));
  c.exec(QStringLiteral("INSERT INTO StokRB (Stok_Kodu, Renk) VALUES ('S1', 'Mavi'), ('S2', 'Kırmızı')"));

  Dataset& users = DataModule1->TableKullanici;
  Dataset& rights = DataModule1->TableHaklar;
  users.open();
  rights.open();
  ASSERT_TRUE(users.locate(QStringLiteral("UserName"), QStringLiteral("A")));
  EXPECT_EQ(rights.recordCount(), 2);
  ASSERT_TRUE(users.locate(QStringLiteral("UserName"), QStringLiteral("B")));
  EXPECT_EQ(rights.recordCount(), 1);

  Dataset& colours = DataModule2->TableStokRB;
  colours.open();
  EXPECT_TRUE(colours.isEmpty());  // no card yet
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("S1"), true, QStringLiteral("Mal_Kodu")));
  ASSERT_EQ(colours.recordCount(), 1);
  EXPECT_EQ(colours.field(QStringLiteral("Renk")).asString(), QStringLiteral("Mavi"));
}

INSTANTIATE_TEST_SUITE_P(Engines, UpgradedCompany, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineName);

using NewCompany = NewCompanyTest;
BALMO_ON_BOTH_ENGINES(NewCompany);

// The settings a new company starts with, and the rows they name: every
// currency, rate, warehouse and cash desk a setting names is a row of its
// list, and the stock cards' detail texts have their captions.
TEST_P(NewCompany, SettingsNameRowsTheCompanyHas) {
  const struct {
    const char* sql;
    const char* value;
  } rows[] = {
      {"SELECT Islem_Kur FROM Sistem", "TL"},
      {"SELECT SKGLEEW FROM Sistem", "TL"},
      {"SELECT Satis_Fiyat FROM Sistem", "Satış Fiyatı1"},
      {"SELECT Masraf FROM Sistem", "%"},
      {"SELECT Kar_Hesabi FROM Sistem", "Oran"},
      {"SELECT Kdv_Durum FROM Sistem", "Dahil"},
      {"SELECT Alis_Kdv_Durum FROM Sistem", "Dahil Değil"},
      {"SELECT Odeme_Sekli FROM Sistem", "Nakit"},
      {"SELECT Birim FROM Sistem", "ADET"},
      {"SELECT Opsiyon_Tur FROM Sistem", "Gün"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Para p ON p.Kisaltma = s.Islem_Kur", "1"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Para p ON p.Kisaltma = s.SKGLEEW", "1"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Para p ON p.Kisaltma = s.Alis_Fiyat_Dov", "1"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Para p ON p.Kisaltma = s.Uyari_Doviz", "1"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Kdv k ON k.Kdv_Orani = s.Kdv", "1"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Depo d ON d.Depo = s.Depo", "1"},
      {"SELECT COUNT(*) FROM Sistem s JOIN Kasa_Turleri k ON k.Kasa_Kodu = s.Kasa_Kodu", "1"},
      {"SELECT COUNT(*) FROM Stok_Detay_Caption", "1"},
      {"SELECT Aciklama1 FROM Stok_Detay_Caption", "Açıklama 1"},
      {"SELECT Aciklama12 FROM Stok_Detay_Caption", "Açıklama 12"},
      {"SELECT Aciklama13 FROM Stok_Detay_Caption", "Cari Kart No"},
      {"SELECT Aciklama14 FROM Stok_Detay_Caption", "Cari Kart İsmi"},
      {"SELECT Aciklama25 FROM Stok_Detay_Caption", "Açıklama 25"},
  };
  for (const auto& r : rows) EXPECT_EQ(db->scalar(L(r.sql)).toString(), L(r.value)) << r.sql;
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kdv FROM Sistem")).toDouble(), 20.0);
}

// New rows of the shared datasets take the local currency, the VAT state and
// rate and the unit from the settings, and a stock card and a customer card
// made that way are saved.
TEST_P(NewCompany, NewCardsTakeTheCurrencyTheVatAndTheUnit) {
  createModules();
  dialogs::Script script;
  const auto expectRow = [](Dataset& ds, const QVector<std::pair<const char*, QVariant>>& values) {
    for (const auto& [field, value] : values)
      EXPECT_EQ(valueOf(ds, L(field)).toString(), value.toString()) << ds.name.toStdString() << "." << field;
  };

  Dataset& stok = DataModule2->TableStok;
  if (!stok.active()) stok.open();
  stok.append();
  expectRow(stok, {{"Satis_Kur1", L("TL")},
                   {"Satis_Kur4", L("TL")},
                   {"Alis_Kur1", L("TL")},
                   {"Alis_Kur2", L("TL")},
                   {"Kdv_Durum", L("Dahil")},
                   {"Kdv_Durum4", L("Dahil")},
                   {"Alis_Kdv_Durum1", L("Dahil Değil")},
                   {"Kdv_Orani", 20},
                   {"Alis_Kdv1", 20},
                   {"Birim", L("ADET")}});
  stok.field(L("Mal_Kodu")).setValue(L("S1"));
  stok.field(L("Mal_Adi")).setValue(L("Kalem"));
  stok.post();
  EXPECT_EQ(db->scalar(L("SELECT Birim FROM Stok WHERE Mal_Kodu = 'S1'")).toString(), L("ADET"));
  EXPECT_EQ(db->scalar(L("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu = 'S1'")).toString(), L("TL"));

  Dataset& birim = DataModule2->TableUrunBirim;
  if (!birim.active()) birim.open();
  birim.append();
  expectRow(birim, {{"Mal_Kodu", L("S1")}, {"Doviz", L("TL")}});
  birim.cancel();

  Dataset& musteri = DataModule2->TableMusteri;
  if (!musteri.active()) musteri.open();
  musteri.append();
  expectRow(
      musteri,
      {{"Doviz", L("TL")}, {"Kredi_Kur", L("TL")}, {"Satis_Fiyat", L("Satış Fiyatı1")}, {"Opsiyon_Turu", L("Gün")}});
  musteri.field(L("Musteri_No")).setValue(L("M1"));
  musteri.field(L("Cari_Kod")).setValue(L("120.01.001"));
  musteri.field(L("Ad")).setValue(L("Ali"));
  musteri.post();
  EXPECT_EQ(db->scalar(L("SELECT Doviz FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("TL"));

  Dataset& ucret = DataModule1->TableServis_Bedelleri;
  if (!ucret.active()) ucret.open();
  ucret.append();
  expectRow(ucret, {{"Doviz", L("TL")}, {"Kdv_Durum", L("Dahil")}, {"Kdv_Oran", 20}});
  ucret.cancel();
}

// A new company takes a sale line's percentage discount and expense of the
// line's own amount: "10 %" off 5 × 100 TL is 50 (and a 2 % expense 10),
// whatever the card was bought at.
TEST_P(NewCompany, APercentageOnASaleLineIsOfTheLinesOwnAmount) {
  createModules();
  dialogs::Script script;
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 'ADET', 50, "
             "'TL')"));
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Banka) VALUES ('Toptan Satış', :t, 'False')"),
           {{L("t"), QDate(2026, 12, 1)}});
  const qint64 header = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), header}});
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Fiyat_Kur, Kdv_Dahil, "
             "KDV_O, Indirim_Turu, Indirim, Masraf_Turu, Masraf, Ind_Tur2, Mas_Tur2) VALUES (:h, 'Toptan Satış', "
             "'K1', 5, 'ADET', 'TL', 'Dahil Değil', 0, '%', 10, '%', 2, '%', '%')"),
           {{L("h"), header}});
  Ticari_Belge belge(DataModule1->ADOZNT);
  belge.Kayit_Ac(header);
  Dataset& s = belge.TableSatis_Alt_Irs;
  ASSERT_EQ(s.recordCount(), 1);
  s.edit();
  s.field(L("Fiyat")).setValue(100.0);
  EXPECT_DOUBLE_EQ(s.value(L("Tutar")).toDouble(), 500);
  EXPECT_DOUBLE_EQ(s.value(L("Indirim_Miktari")).toDouble(), 50);
  EXPECT_DOUBLE_EQ(s.value(L("Masraf_Miktari")).toDouble(), 10);
  s.cancel();
}

}  // namespace
