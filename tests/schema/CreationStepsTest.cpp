// The two company table creation steps (Ana_Tablolari_Olustur and
// Ek_Tablolari_Olustur, which makes the tables of Yeni_Tablolari_Olustur
// first) and the row upkeep of Cari_Tablo that runs inside them.
#include <QDateTime>

#include "ModelCheck.h"
#include "TestDatabase.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

const QString kModels[] = {QStringLiteral("Ana_Tablolari_Olustur"), QStringLiteral("Yeni_Tablolari_Olustur"),
                           QStringLiteral("Ek_Tablolari_Olustur")};

const TableDef& modelTable(const QString& name) {
  for (const QString& m : kModels)
    for (const TableDef& t : tables(m))
      if (t.name == name) return t;
  throw DatabaseError(QStringLiteral("no model table ") + name);
}

class CreationStepsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    Upgrade(*db, *db).Cekirdek_Tablolari_Olustur();
  }

  // Runs both creation steps; returns the statements that changed something.
  QStringList runSteps() {
    Upgrade u(*db, *db);
    u.Ana_Tablolari_Olustur();
    u.Ek_Tablolari_Olustur();
    return u.executed();
  }

  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  int cariTabloRows(const QString& alanAdi, const QString& islemTuru) {
    return count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo WHERE Alan_Adi = :a AND Islem_Turu = :i"),
                 {{QStringLiteral("a"), alanAdi}, {QStringLiteral("i"), islemTuru}});
  }
};
BALMO_ON_BOTH_ENGINES(CreationStepsTest);

}  // namespace

TEST_P(CreationStepsTest, NewDatabaseGetsEveryTableOnceAndASecondRunChangesNothing) {
  runSteps();
  for (const QString& m : kModels) expectModel(*db, m);

  // Seed rows are there once each; the upkeeps add what the seeds lack and
  // take the surname column out of the expense voucher.
  for (const QString& m : kModels) {
    for (const TableDef& t : tables(m)) {
      if (t.seeds.isEmpty()) continue;
      SCOPED_TRACE(t.name.toStdString());
      for (const SeedRow& s : t.seeds) {
        const bool dropped = t.name == QLatin1String("Cari_Tablo") && s.values.value(0) == QStringLiteral("Soyad") &&
                             s.values.value(1) == QStringLiteral("Genel Giderler");
        EXPECT_EQ(rowsLike(*db, t, s), dropped ? 0 : 1) << s.values.value(0).toString().toStdString();
      }
      if (t.name != QLatin1String("Cari_Tablo")) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + t.name), t.seeds.size());
      }
    }
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo")), 44 - 1 + 13 + 24);
  EXPECT_EQ(cariTabloRows(QStringLiteral("Vade_Tarihi"), QStringLiteral("Genel Giderler")), 1);  // the seed row, position 4
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hizli_Fiyat_Tablo WHERE Alan_Boyut IS NULL")), 1);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alan_Adi FROM Hizli_Fiyat_Tablo WHERE Alan_Boyut IS NULL")).toString(),
            QStringLiteral("Kdv_Orani4"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(Opsiyon) FROM Opsiyon_Tablo")).toInt(), 1 + 7 + 30 + 365);

  const QStringList second = runSteps();
  EXPECT_TRUE(second.isEmpty()) << second.join(QLatin1Char('\n')).toStdString();
}

// A database that lacks one table gains exactly that table, with its
// indexes and seed rows.
TEST_P(CreationStepsTest, ALackingTableIsMadeAloneWithItsIndexesAndSeeds) {
  runSteps();
  const char* cases[] = {
      "Depo_Stoklari",      // unique index created after the table
      "Hizli_Fiyat_Tablo",  // 39 seed rows
      "Seri_No_Yeni",       // made first by the second step, two indexes
      "Mail_Gonderim_Log",  // time of the insert as default
      "Renk_Beden",         // second step, index
      "Personel_Izin",      // a Turkish letter in a column name
      "Cari_Tablo",         // seeds, then both upkeeps
  };
  for (const char* name : cases) {
    const TableDef& t = modelTable(QString::fromLatin1(name));
    SCOPED_TRACE(name);
    db->exec(QStringLiteral("DROP TABLE ") + t.name);
    const QStringList done = runSteps();
    ASSERT_FALSE(done.isEmpty());
    EXPECT_TRUE(done.first().startsWith(QStringLiteral("CREATE TABLE %1 (").arg(t.name))) << done.first().toStdString();
    int i = 1;
    for (; i <= t.indexes.size() && i < done.size(); ++i)
      EXPECT_TRUE(done.at(i).startsWith(QLatin1String("CREATE ")) && done.at(i).contains(QLatin1String(" INDEX ")));
    for (; i <= t.indexes.size() + t.seeds.size() && i < done.size(); ++i)
      EXPECT_TRUE(done.at(i).startsWith(QStringLiteral("INSERT INTO %1 (").arg(t.name))) << done.at(i).toStdString();
    const int upkeep = t.name == QLatin1String("Cari_Tablo") ? 13 + 1 + 24 : 0;
    EXPECT_EQ(done.size(), 1 + t.indexes.size() + t.seeds.size() + upkeep) << done.join(QLatin1Char('\n')).toStdString();
    for (; i < done.size(); ++i)
      EXPECT_TRUE(done.at(i).startsWith(QLatin1String("INSERT INTO Cari_Tablo ")) ||
                  done.at(i).startsWith(QLatin1String("DELETE FROM Cari_Tablo ")))
          << done.at(i).toStdString();
    expectTable(*db, t);
    for (const SeedRow& s : t.seeds) EXPECT_LE(rowsLike(*db, t, s), 1);
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo")), 80);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hizli_Fiyat_Tablo")), 39);
}

// An older account voucher layout: the upkeeps add only the rows it lacks,
// matched by field and voucher kind the Turkish case-insensitive way, and
// leave the rows it has as they are.
TEST_P(CreationStepsTest, CariTabloUpkeepAddsOnlyMissingRowsAndDropsTheExpenseSurname) {
  const TableDef& t = modelTable(QStringLiteral("Cari_Tablo"));
  db->exec(createTableSql(t, db->dialect()));
  const auto insert = [&](const char* alan, const char* tur, const char* etiket, int sira) {
    db->exec(QStringLiteral("INSERT INTO Cari_Tablo (Alan_Adi, Islem_Turu, Alan_Etiket, Alan_Read_Only, Alan_Sira) "
                            "VALUES (:a, :t, :e, 'False', :s)"),
             {{QStringLiteral("a"), QString::fromUtf8(alan)},
              {QStringLiteral("t"), QString::fromUtf8(tur)},
              {QStringLiteral("e"), QString::fromUtf8(etiket)},
              {QStringLiteral("s"), sira}});
  };
  insert("KDV", "GENEL GİDERLER", "Eski Etiket", 7);   // an upkeep row, other values
  insert("Soyad", "Genel Giderler", "Soyad", 3);       // dropped, both of them
  insert("soyad", "genel giderler", "Soyad", 3);
  insert("Soyad", "Cari Borçlandır", "Soyad", 3);      // another kind: kept
  insert("personel", "PERSONEL MAAŞ", "Eski", 19);     // a row of the second upkeep

  runSteps();
  EXPECT_EQ(cariTabloRows(QStringLiteral("Kdv"), QStringLiteral("Genel Giderler")), 1);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alan_Etiket FROM Cari_Tablo WHERE Alan_Adi = 'Kdv'")).toString(),
            QStringLiteral("Eski Etiket"));
  EXPECT_EQ(cariTabloRows(QStringLiteral("Soyad"), QStringLiteral("Genel Giderler")), 0);
  EXPECT_EQ(cariTabloRows(QStringLiteral("Soyad"), QStringLiteral("Cari Borçlandır")), 1);
  EXPECT_EQ(cariTabloRows(QStringLiteral("Personel"), QStringLiteral("Personel Maaş")), 1);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alan_Etiket FROM Cari_Tablo WHERE Alan_Adi = 'Personel' AND "
                                      "Islem_Turu = 'Personel Maaş'"))
                .toString(),
            QStringLiteral("Eski"));
  // The due-date row an older layout lacks comes without a position.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo WHERE Alan_Adi = 'Vade_Tarihi' AND "
                                 "Islem_Turu = 'Genel Giderler' AND Alan_Sira IS NULL AND Alan_Boyut = 100")),
            1);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alan_Etiket FROM Cari_Tablo WHERE Alan_Adi = 'Krs_Muhs_Kodu' AND "
                                      "Islem_Turu = 'Cari Alacaklandır'"))
                .toString(),
            QStringLiteral("Karş. Muh. Kodu"));
  // Rows of the table before, less the two surnames, plus the upkeep rows it lacked.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo")), 5 - 2 + 13 + 23);

  const QStringList again = runSteps();
  EXPECT_TRUE(again.isEmpty()) << again.join(QLatin1Char('\n')).toStdString();
}

// What the created tables refuse and accept on both engines.
TEST_P(CreationStepsTest, CreatedTablesKeepTheirKeysAndRequiredColumns) {
  runSteps();
  struct Case {
    const char* first;   // runs first, must go through (empty: none)
    const char* second;  // then this one
    bool refused;
  } cases[] = {
      // Codes are unique the Turkish case-insensitive way.
      {"INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('ığdır')", "INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('IĞDIR')", true},
      {"INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('ilk')", "INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('ILK')", false},
      {"INSERT INTO Online_Bilgisayarlar (Bilgisayar_Adi, Veri_Tablosu_Adi) VALUES ('PC1', 'Firma')",
       "INSERT INTO Online_Bilgisayarlar (Bilgisayar_Adi, Veri_Tablosu_Adi) VALUES ('pc1', 'FİRMA')", true},
      {"", "INSERT INTO Online_Bilgisayarlar (Bilgisayar_Adi, Veri_Tablosu_Adi) VALUES ('PC1', 'FIRMA')", false},  // ı, not i
      {"INSERT INTO Il_Bilgileri (Il_Adi) VALUES ('İzmir')", "INSERT INTO Il_Bilgileri (Il_Adi) VALUES ('izmir')", true},
      {"INSERT INTO Semt (Semt) VALUES ('Kadıköy')", "INSERT INTO Semt (Semt) VALUES ('Kadıköy')", false},
      {"INSERT INTO Donemsel_Envanter (Mal_Kodu) VALUES ('A')", "INSERT INTO Donemsel_Envanter (Mal_Kodu) VALUES ('A')", false},
      // Keys the writer gives: never generated.
      {"", "INSERT INTO Satis_Alt_Devam (Resim_No) VALUES (1)", true},
      {"INSERT INTO Satis_Islem_Devam (Kayit_no) VALUES (5)", "INSERT INTO Satis_Islem_Devam (Kayit_no) VALUES (5)", true},
      {"", "INSERT INTO EFatura_Vergi (XML_Alan) VALUES ('x')", true},
      // Required columns; an empty text is a value.
      {"", "INSERT INTO Servis_Oncesi (Musteri_No) VALUES ('M1')", true},
      {"", "INSERT INTO Optik_Bilgi (Ad_Soyad, Adres, Telefon) VALUES ('', '', '')", false},
      {"", "INSERT INTO Renk_Beden (Islem_no, Miktar, Y_Miktar, Urun_Kodu, Renk, Beden) VALUES (1, 1, 1, 'U', 'R', 'B')", true},
      // A name list of the default collation tells the cases apart.
      {"INSERT INTO Atolye (Atolye) VALUES ('Kaynak')", "INSERT INTO Atolye (Atolye) VALUES ('KAYNAK')", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    if (*c.first) db->exec(QString::fromUtf8(c.first));
    bool refused = false;
    try {
      db->exec(QString::fromUtf8(c.second));
    } catch (const DatabaseError&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
  }

  // A sent mail is stamped with the time of the insert.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  db->exec(QStringLiteral("INSERT INTO Mail_Gonderim_Log (Gonderilen_Mail) VALUES ('a@b.c')"));
  const QVariant zaman = db->scalar(QStringLiteral("SELECT Zaman FROM Mail_Gonderim_Log"));
  const QDateTime stamped = zaman.userType() == QMetaType::QString
                                ? QDateTime::fromString(zaman.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                : zaman.toDateTime();
  ASSERT_TRUE(stamped.isValid()) << zaman.toString().toStdString();
  EXPECT_GE(before.secsTo(stamped), 0);
  EXPECT_LE(before.secsTo(stamped), 10);
}
