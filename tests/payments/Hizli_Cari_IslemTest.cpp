// The quick journal's core: the thirty kinds with their columns, the Cari
// rows each kind posts (and rewrites, and deletes with the line), the
// refusals before a save, and each journal's own entry batch.
#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "PaymentsFixture.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/Invariants.h"
#include "payments/Hizli_Cari_Islem.h"

namespace {

class HizliCari : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    createReceiptTables();
    // The invariants look at the stock lines as well.
    fixtures::createTables(*db, {"Hizli_Cari_Girisi", "Hizli_Cari_Kayit_No", "Satis_Alt", "Depo_Stoklari"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    for (const auto& [kod, ad] : {std::pair{"C1", "ALİ"}, std::pair{"P1", "VELİ"}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, 'SOYAD')"), {{L("k"), L(kod)}, {L("a"), L(ad)}});
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B1', 'ZİRAAT', 'MERKEZ', 'TL')"));
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B2', 'GARANTİ', 'ŞİŞLİ', 'TL')"));
    // The cash desks the lines name: a code is looked up as it is typed.
    fixtures::createTables(*db, {"Kasa_Turleri"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    for (const char* kasa : {"K1", "K2"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES (:k)"), {{L("k"), L(kasa)}});
    forgetLastLine();
    m = std::make_unique<Hizli_Cari_Islem>(DataModule1->ADOZNT);
    m->Ac();
  }
  void TearDown() override {
    m.reset();
    forgetLastLine();
    PaymentsTest::TearDown();
  }

  Dataset& lines() { return m->ADOQueryHizli_Cari; }
  // As at the start of a run.
  static void forgetLastLine() {
    for (QString* s : {&Son_Cari_Turu, &Son_Islem_Turu, &Son_Hesap_Kod1, &Son_Aciklama}) s->clear();
  }

  struct Line {
    const char* grup;
    const char* tur;
    const char* kod;
    const char* ack1;
    const char* ack2;
    const char* kKod;
    const char* kAck1;
    const char* kAck2;
    double borc;
    double alacak;
    const char* evrak;
  };

  // Types a new line as the grid does and saves it; its Kayit_no.
  qint64 save(const Line& s) {
    m->Yeni();
    type(s);
    m->Kaydet();
    EXPECT_FALSE(lines().editing());
    return lines().field(L("Kayit_no")).asInteger();
  }
  void type(const Line& s) {
    Dataset& l = lines();
    l.field(L("Cari_Turu")).setValue(L(s.grup));
    l.field(L("Islem_Turu")).setValue(L(s.tur));
    l.field(L("Tarih")).setValue(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    l.field(L("Hesap_Kod1")).setValue(L(s.kod));
    l.field(L("Hesap_Kod_Ack1")).setValue(L(s.ack1));
    l.field(L("Hesap_Kod_Ack2")).setValue(L(s.ack2));
    l.field(L("K_Hesap_Kod1")).setValue(L(s.kKod));
    l.field(L("K_Hesap_Kod_Ack1")).setValue(L(s.kAck1));
    l.field(L("K_Hesap_Kod_Ack2")).setValue(L(s.kAck2));
    l.field(L("Borc")).setValue(s.borc);
    l.field(L("Alacak")).setValue(s.alacak);
    l.field(L("Evrak_No")).setValue(L(s.evrak));
    l.field(L("Aciklama")).setValue(L("NOT"));
  }

  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  QVariant cari(const QString& key, const QString& column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cari_Kodu_A = :k").arg(column), {{L("k"), key}});
  }
  // "column=value ..." against the movement keyed `key`: numbers as numbers
  // (an empty column as 0), texts as texts ("_" a space, "-" empty).
  void expectRow(const QString& key, const char* expected) {
    ASSERT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key}}), 1) << key.toStdString();
    for (const QString& pair : L(expected).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString column = pair.section(QLatin1Char('='), 0, 0);
      QString want = pair.section(QLatin1Char('='), 1).replace(QLatin1Char('_'), QLatin1Char(' '));
      const QVariant got = cari(key, column);
      bool numeric = false;
      const double n = want.toDouble(&numeric);
      if (numeric)
        EXPECT_NEAR(got.toDouble(), n, 1e-9) << key.toStdString() << " " << column.toStdString();
      else
        EXPECT_EQ(got.toString(), want == L("-") ? QString() : want) << key.toStdString() << " " << column.toStdString();
    }
  }
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  std::unique_ptr<Hizli_Cari_Islem> m;
};
BALMO_ON_BOTH_ENGINES(HizliCari);

}  // namespace

// The groups hold the thirty kinds in order, the first the default; the
// columns follow the kind; ten kinds have a counter side.
TEST_P(HizliCari, KindsAndTheirColumns) {
  const struct {
    const char* grup;
    int kinds;
    const char* first;
  } groups[] = {{"Cari", 2, "H-Cari Alacaklandır"},
                {"Kasa", 7, "H-Tahsilat"},
                {"Banka", 9, "H-Banka Açılış"},
                {"Çek", 6, "H-Çek Alınması"},
                {"Senet", 6, "H-Senet Alınması"}};
  int all = 0;
  for (const auto& g : groups) {
    const QStringList list = Islem_Turu_Listesi(L(g.grup));
    EXPECT_EQ(list.size(), g.kinds) << g.grup;
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first(), L(g.first));
    all += list.size();
  }
  EXPECT_EQ(all, 30);
  EXPECT_EQ(Hizli_Islem_Turleri().size(), 30u);
  EXPECT_EQ(Hizli_Cari_Gruplari(), QStringList({L("Cari"), L("Kasa"), L("Banka"), L("Çek"), L("Senet")}));
  EXPECT_TRUE(Islem_Turu_Listesi(L("çek")).isEmpty());

  QStringList counter;
  for (const Hizli_Islem_Turu& k : Hizli_Islem_Turleri())
    if (k.karsiTarafli()) counter << k.tur;
  EXPECT_EQ(counter, QStringList({L("H-Tahsilat"), L("H-Ödeme"), L("H-Kasa Virman"), L("H-Genel Gider"),
                                  L("H-Personel Maaş"), L("H-Gelen Havale"), L("H-Giden Havale"),
                                  L("H-Hesaba Para Yatırma"), L("H-Hesaptan Para Çekme"), L("H-Banka Virman")}));

  // kind: captions of columns 4 5 6 8 9 10 11 12 ("|" between, "~" a hidden column)
  const struct {
    const char* tur;
    const char* columns;
  } layouts[] = {
      {"H-Cari Alacaklandır", "Cari Kod|Ad||~Borç|Alacak|~|~|~"},
      {"H-Tahsilat", "Kasa Kodu|||Borç|~Alacak|Cari Kod|Ad|"},
      {"H-Kasa Virman", "Kasa Kodu|||Borç|Alacak|Kasa Kodu||"},
      {"H-Personel Maaş", "Personel No|Ad|Soyad|Miktar|~|Kasa Kodu||"},
      {"H-Çek Banka Ödeme", "Hesap Numarası|Banka|Şube|~Borç|Alacak|~|~|~"},
      {"H-Banka Virman", "Hesap Numarası|Banka|Şube|Borç|Alacak|Hesap Numarası|Banka|Şube"},
  };
  for (const auto& c : layouts) {
    const auto d = Kolonlari_Duzenle(L(c.tur));
    ASSERT_TRUE(d) << c.tur;
    QStringList got;
    for (const Hizli_Kolon* k : {&d->kod, &d->ack1, &d->ack2, &d->borc, &d->alacak, &d->kKod, &d->kAck1, &d->kAck2})
      got << (k->gorunur ? QString() : L("~")) + k->baslik;
    EXPECT_EQ(got.join(QLatin1Char('|')), L(c.columns)) << c.tur;
    EXPECT_TRUE(d->kod.yazilir);
    EXPECT_FALSE(d->ack1.yazilir);
  }
  EXPECT_FALSE(Kolonlari_Duzenle(L("Tahsilat")));
  EXPECT_EQ(Hizli_Arama_Turu(L("Genel Gider")), Hizli_Arama::Cari);
  EXPECT_EQ(Hizli_Arama_Turu(L("Hesap Numarası")), Hizli_Arama::Banka);
  EXPECT_EQ(Hizli_Arama_Turu(L("Kasa Kodu")), Hizli_Arama::Kasa);
  EXPECT_EQ(Hizli_Arama_Turu(QString()), Hizli_Arama::Yok);
}

// Each kind's rows by its sides: the typed amounts, their twins equal, the
// document number as Fatura, the line as Ana_Table; transfers a second row
// with the swapped amounts; the counter side filled from the first.
TEST_P(HizliCari, ALinePostsItsRows) {
  const struct {
    Line line;
    const char* first;
    const char* second;  // nullptr: no second row
  } cases[] = {
      {{"Kasa", "H-Tahsilat", "K1", "", "", "C1", "ALİ", "", 100, 0, "E1"},
       "Kasa_Kodu=K1 Kasa_Borc=100 Kasa_Borc_TL=100 Kasa_Alacak=0 Car_Kod=C1 Cari_Alacak=100 Cari_Alacak_TL=100 "
       "Cari_Borc=0 Hesap_No=- Banka_Borc=0 Odeme_Ces=Cari Fatura=E1 Islem_Turu=H-Tahsilat Kur=TL Kasa_Kur=TL "
       "Cek_Borc=0 Cek_Alacak=0 Aciklama=NOT",
       nullptr},
      {{"Kasa", "H-Kasa Virman", "K1", "", "", "K2", "", "", 0, 70, ""},
       "Kasa_Kodu=K1 Kasa_Alacak=70 Kasa_Alacak_TL=70 Kasa_Borc=0 Car_Kod=- Cari_Borc=0 Cari_Alacak=0 Odeme_Ces=Cari",
       "Kasa_Kodu=K2 Kasa_Borc=70 Kasa_Borc_TL=70 Kasa_Alacak=0 Car_Kod=- Odeme_Ces=Cari Islem_Turu=H-Kasa_Virman"},
      {{"Banka", "H-Banka Virman", "B1", "ZİRAAT", "MERKEZ", "B2", "GARANTİ", "ŞİŞLİ", 0, 400, ""},
       "Hesap_No=B1 Banka=ZİRAAT Sube=MERKEZ Banka_Alacak=400 Banka_Alacak_TL=400 Banka_Borc=0 Kasa_Alacak=0 "
       "Odeme_Ces=Nakit",
       "Hesap_No=B2 Banka=GARANTİ Sube=ŞİŞLİ Banka_Borc=400 Banka_Borc_TL=400 Banka_Alacak=0 Odeme_Ces=Banka"},
      {{"Kasa", "H-Personel Maaş", "P1", "VELİ", "SOYAD", "K1", "", "", 1000, 0, ""},
       "Kasa_Kodu=K1 Kasa_Alacak=1000 Kasa_Alacak_TL=1000 Kasa_Borc=0 Car_Kod=- Cari_Borc=0 Cari_Alacak=0 "
       "Odeme_Ces=Cari",
       nullptr},
      {{"Banka", "H-Gelen Havale", "B1", "ZİRAAT", "MERKEZ", "C1", "ALİ", "", 250, 0, ""},
       "Hesap_No=B1 Banka=ZİRAAT Sube=MERKEZ Banka_Borc=250 Banka_Borc_TL=250 Car_Kod=C1 Cari_Alacak=250 "
       "Cari_Alacak_TL=250 Kasa_Borc=0 Kasa_Alacak=0 Kasa_Kodu=- Odeme_Ces=Nakit",
       nullptr},
      {{"Çek", "H-Çek Alınması", "C1", "ALİ", "", "", "", "", 0, 100, "ÇEK-7"},
       "Car_Kod=C1 Cari_Alacak=100 Cari_Alacak_TL=100 Fatura=ÇEK-7 Cek_Borc=0 Cek_Alacak=0 Kasa_Alacak=0 "
       "Banka_Alacak=0 Odeme_Ces=Cari",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.tur);
    const qint64 n = save(c.line);
    ASSERT_GT(n, 0);
    expectRow(Hizli_Cari_Anahtar(n), c.first);
    expectRow(Hizli_Cari_Anahtar(n), (L("Ana_Table=") + QString::number(n)).toUtf8().constData());
    // A line without a due date posts its date as the due date.
    EXPECT_EQ(cari(Hizli_Cari_Anahtar(n), L("Vade_Tar")).toDateTime().date(), QDate(2026, 3, 10));
    if (c.second) {
      expectRow(Hizli_Cari_Anahtar2(n), c.second);
      expectRow(Hizli_Cari_Anahtar2(n), (L("Ana_Table=") + QString::number(n)).toUtf8().constData());
    } else {
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), Hizli_Cari_Anahtar2(n)}}), 0);
    }
    // The line's own twins and the counter side it was given.
    const double borc = numberOf(lines(), L("Borc"));
    const double alacak = numberOf(lines(), L("Alacak"));
    EXPECT_EQ(numberOf(lines(), L("Borc_TL")), borc);
    EXPECT_EQ(numberOf(lines(), L("Alacak_TL")), alacak);
    if (Hizli_Islem_Turu_Bul(L(c.line.tur))->karsiTarafli()) {
      EXPECT_EQ(numberOf(lines(), L("K_Alacak")), borc);
      EXPECT_EQ(numberOf(lines(), L("K_Borc")), alacak);
      EXPECT_EQ(numberOf(lines(), L("K_Alacak_TL")), borc);
    }
    EXPECT_EQ(lines().field(L("Kayit_Islem_No")).asInteger(), m->Kayit_Islem_No());
    expectSound();
  }
}

// Saved again, a line rewrites its row in place: the same row number, the
// new amount on both sides, no second row.
TEST_P(HizliCari, SavingAgainRewritesTheRow) {
  const qint64 n = save({"Banka", "H-Gelen Havale", "B1", "ZİRAAT", "MERKEZ", "C1", "ALİ", "", 250, 0, ""});
  const qint64 row = cari(Hizli_Cari_Anahtar(n), L("Cari_Kayit_No")).toLongLong();
  ASSERT_TRUE(lines().locate(L("Kayit_no"), n));
  lines().edit();
  lines().field(L("Borc")).setValue(300.0);
  m->Kaydet();
  EXPECT_FALSE(lines().editing());
  expectRow(Hizli_Cari_Anahtar(n), "Banka_Borc=300 Banka_Borc_TL=300 Cari_Alacak=300 Cari_Alacak_TL=300");
  EXPECT_EQ(cari(Hizli_Cari_Anahtar(n), L("Cari_Kayit_No")).toLongLong(), row);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), n}}), 1);
  expectSound();
}

// A line a check refuses is not stored, posts nothing and stays as typed.
TEST_P(HizliCari, RefusedLinesStoreNothing) {
  const struct {
    const char* name;
    Line line;
    const char* message;
  } cases[] = {
      {"negative amount", {"Kasa", "H-Kasa Açılış", "K1", "", "", "", "", "", -5, 0, ""}, "Tutar Eksi Olamaz...!"},
      {"no amount", {"Cari", "H-Cari Borçlandır", "C1", "", "", "", "", "", 0, 0, ""},
       "Borç veya Alacak Tutarını Giriniz...!"},
      {"no code", {"Cari", "H-Cari Borçlandır", "", "", "", "", "", "", 10, 0, ""}, "Hesap Kodunu Giriniz...!"},
      {"cheque without its number", {"Çek", "H-Çek Alınması", "C1", "", "", "", "", "", 0, 10, ""},
       "Evrak Numarasını Giriniz...!"},
      {"collection without the account", {"Kasa", "H-Tahsilat", "K1", "", "", "", "", "", 10, 0, ""},
       "Karşı Hesap Kodunu Giriniz...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m->Yeni();
    type(c.line);
    const QString message = L(c.message);
    try {
      m->Kaydet();
      ADD_FAILURE() << "stored";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), message);
    }
    EXPECT_TRUE(lines().editing());
    EXPECT_EQ(textOf(lines(), L("Hesap_Kod1")), L(c.line.kod));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
    m->Sil();  // gives the new line up
    EXPECT_FALSE(lines().editing());
  }
  expectSound();

  // One amount side as typed: a positive amount clears the other side, a
  // negative one leaves it.
  m->Yeni();
  type({"Kasa", "H-Kasa Açılış", "K1", "", "", "", "", "", 5, 0, ""});
  lines().field(L("Alacak")).setValue(3.0);
  EXPECT_EQ(numberOf(lines(), L("Borc")), 0.0);
  lines().field(L("Borc")).setValue(-5.0);
  EXPECT_EQ(numberOf(lines(), L("Alacak")), 3.0);
  m->Sil();

  // A line that holds both sides (written by other means) is refused.
  db->exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Hesap_Kod1, Borc, Alacak, Doviz, K_Doviz, "
             "Kayit_Islem_No) VALUES ('Kasa', :t, 'K1', 5, 3, 'TL', 'TL', :b)"),
           {{L("t"), L("H-Kasa Açılış")}, {L("b"), m->Kayit_Islem_No()}});
  m->Satirlari_Ac(0);
  ASSERT_EQ(lines().recordCount(), 1);
  lines().edit();
  lines().field(L("Aciklama")).setValue(L("X"));
  try {
    m->Kaydet();
    ADD_FAILURE() << "stored";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Bir Satırda Borç ve Alacak Birlikte Girilemez...!"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  lines().cancel();
}

// Deleting a line takes its rows and only its rows: line 5's second row and
// line 15's first row have keys of their own, so line 15 keeps its row.
TEST_P(HizliCari, DeletingALineTakesOnlyItsRows) {
  for (int i = 1; i <= 15; ++i) {
    const qint64 n = i == 5 ? save({"Kasa", "H-Kasa Virman", "K1", "", "", "K2", "", "", 50, 0, ""})
                            : save({"Cari", "H-Cari Borçlandır", "C1", "ALİ", "", "", "", "", double(i), 0, ""});
    ASSERT_EQ(n, i);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 16);
  ASSERT_TRUE(lines().locate(L("Kayit_no"), 5));
  m->Sil();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi WHERE Kayit_no = 5")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = 5")), 0);
  expectRow(Hizli_Cari_Anahtar(15), "Car_Kod=C1 Cari_Borc=15 Ana_Table=15");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 14);
  expectSound();

  ASSERT_TRUE(lines().locate(L("Kayit_no"), 15));
  m->Sil();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = 15")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 13);
  expectSound();
}

// Two journals open at once each stamp their lines with their own batch;
// a line of an earlier batch saved again moves into the saving journal's.
TEST_P(HizliCari, EachJournalHasItsOwnBatch) {
  Hizli_Cari_Islem ikinci(DataModule1->ADOZNT);
  ikinci.Ac();
  ASSERT_NE(ikinci.Kayit_Islem_No(), m->Kayit_Islem_No());
  const qint64 n = save({"Cari", "H-Cari Borçlandır", "C1", "ALİ", "", "", "", "", 10, 0, ""});
  EXPECT_EQ(db->scalar(L("SELECT Kayit_Islem_No FROM Hizli_Cari_Girisi WHERE Kayit_no = :n"), {{L("n"), n}}).toLongLong(),
            m->Kayit_Islem_No());
  EXPECT_EQ(lines().recordCount(), 1);
  ikinci.Satirlari_Ac(0);
  EXPECT_EQ(ikinci.ADOQueryHizli_Cari.recordCount(), 0);
}

// A line whose rows cannot be written is not stored either: the save is one
// transaction, and the line stays as typed for another try.
TEST_P(HizliCari, ALineIsStoredOnlyWithItsRows) {
  const qint64 n = save({"Kasa", "H-Kasa Virman", "K1", "", "", "K2", "", "", 50, 0, ""});
  db->exec(L("DROP TABLE GCari"));
  db->forgetCatalogue();
  DataModule1->ADOZNT.forgetCatalogue();
  m->Yeni();
  type({"Cari", "H-Cari Borçlandır", "C1", "ALİ", "", "", "", "", 10, 0, ""});
  EXPECT_THROW(m->Kaydet(), DatabaseError);
  EXPECT_TRUE(lines().editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  lines().cancel();
  // Nor is a line deleted without its rows.
  ASSERT_TRUE(lines().locate(L("Kayit_no"), n));
  EXPECT_THROW(m->Sil(), DatabaseError);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), n}}), 2);
}

// The group and kind of a new line: a group outside the five is "Cari", a
// group starts on its first kind with empty codes and amounts, a kind of
// the group keeps them, another kind is the group's first; a stored line
// keeps its kind.
TEST_P(HizliCari, GroupAndKindOfALine) {
  Dataset& l = lines();
  m->Yeni();
  EXPECT_EQ(textOf(l, L("Doviz")), L("TL"));
  EXPECT_EQ(textOf(l, L("K_Doviz")), L("TL"));
  EXPECT_EQ(l.field(L("Tarih")).asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
  EXPECT_EQ(l.field(L("Kayit_Islem_No")).asInteger(), m->Kayit_Islem_No());
  const auto fill = [&] {
    l.field(L("Hesap_Kod1")).setValue(L("K1"));
    l.field(L("Hesap_Kod_Ack1")).setValue(L("A"));
    l.field(L("K_Hesap_Kod1")).setValue(L("C1"));
    l.field(L("K_Hesap_Kod_Ack2")).setValue(L("B"));
    l.field(L("Borc")).setValue(9.0);
  };
  const auto cleared = [&] {
    for (const char* name : {"Hesap_Kod1", "Hesap_Kod_Ack1", "K_Hesap_Kod1", "K_Hesap_Kod_Ack2"})
      if (!textOf(l, QLatin1String(name)).isEmpty()) return false;
    return numberOf(l, L("Borc")) == 0 && numberOf(l, L("Alacak")) == 0;
  };
  // step: "G" a group typed, "T" a kind typed; then the group and kind the
  // line has and whether the codes and amounts were emptied
  const struct {
    const char* step;
    const char* value;
    const char* grup;
    const char* tur;
    bool emptied;
  } cases[] = {
      {"G", "Kasa", "Kasa", "H-Tahsilat", true},
      {"T", "H-Ödeme", "Kasa", "H-Ödeme", false},
      {"G", "Banka", "Banka", "H-Banka Açılış", true},
      {"T", "H-Tahsilat", "Banka", "H-Banka Açılış", true},
      {"G", "Nakit", "Cari", "H-Cari Alacaklandır", true},
      // a word outside the five starts the line again even over a kind
      // of "Cari"
      {"T", "H-Cari Borçlandır", "Cari", "H-Cari Borçlandır", false},
      {"G", "Nakit", "Cari", "H-Cari Alacaklandır", true},
      {"G", "Cari", "Cari", "H-Cari Alacaklandır", false},
      {"G", "Çek", "Çek", "H-Çek Alınması", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + c.value);
    fill();
    l.field(QString(QLatin1String(c.step)) == L("G") ? L("Cari_Turu") : L("Islem_Turu")).setValue(L(c.value));
    EXPECT_EQ(textOf(l, L("Cari_Turu")), L(c.grup));
    EXPECT_EQ(textOf(l, L("Islem_Turu")), L(c.tur));
    EXPECT_EQ(cleared(), c.emptied);
  }
  m->Sil();

  const qint64 n = save({"Kasa", "H-Kasa Virman", "K1", "", "", "K2", "", "", 50, 0, ""});
  ASSERT_TRUE(l.locate(L("Kayit_no"), n));
  l.edit();
  l.field(L("Islem_Turu")).setValue(L("H-Kasa Açılış"));
  l.field(L("Hesap_Kod1")).setValue(L("K1"));
  l.field(L("Borc")).setValue(50.0);
  try {
    m->Kaydet();
    ADD_FAILURE() << "stored";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Kaydedilmiş Satırın İşlem Türü Değiştirilemez...!"));
  }
  l.cancel();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), n}}), 2);
  expectSound();
}

// The first new line of a run has only the currencies, the date and the
// batch; later new lines, in this journal or one opened later, start with
// the group, kind, first code and description of the last line saved.
TEST_P(HizliCari, ANewLineRepeatsTheLastSaved) {
  m->Yeni();
  for (const char* name : {"Cari_Turu", "Islem_Turu", "Hesap_Kod1", "Aciklama"})
    EXPECT_TRUE(textOf(lines(), QLatin1String(name)).isEmpty()) << name;
  m->Sil();
  save({"Kasa", "H-Kasa Virman", "K1", "", "", "K2", "", "", 50, 0, ""});
  Hizli_Cari_Islem sonraki(DataModule1->ADOZNT);
  sonraki.Ac();
  for (Hizli_Cari_Islem* j : {m.get(), &sonraki}) {
    j->Yeni();
    Dataset& l = j->ADOQueryHizli_Cari;
    EXPECT_EQ(textOf(l, L("Cari_Turu")), L("Kasa"));
    EXPECT_EQ(textOf(l, L("Islem_Turu")), L("H-Kasa Virman"));
    EXPECT_EQ(textOf(l, L("Hesap_Kod1")), L("K1"));
    EXPECT_EQ(textOf(l, L("Aciklama")), L("NOT"));
    EXPECT_TRUE(textOf(l, L("K_Hesap_Kod1")).isEmpty());
    EXPECT_EQ(numberOf(l, L("Borc")), 0.0);
    EXPECT_EQ(l.field(L("Kayit_Islem_No")).asInteger(), j->Kayit_Islem_No());
    j->Sil();
  }
}
