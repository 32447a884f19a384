// Card lines of the receipts: the channel a line is paid through, its
// instalments with their value dates and amounts, the bank movement of each,
// and how they follow the line's amount, kind and channel; a failure while
// they are written leaves the line and its old instalments as they were.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QTableView>
#include <memory>

#include "PaymentsFixture.h"
#include "data/Fields.h"
#include "data/Vade.h"
#include "fixtures/Invariants.h"
#include "payments/Tahsilat_Makbuzu.h"

namespace {

const QDate kTarih(2026, 3, 2);

// A channel row as the channel chooser hands it back, with the gross amount.
QVariantMap channel(const char* name, double visa, double mus, int n, double tutar) {
  return {{L("Kayit_no"), 1},
          {L("Islem_Adi"), L(name)},
          {L("Hesap_Kodu"), L("B-TL")},
          {L("Banka"), L("BANKA")},
          {L("Doviz"), L("TL")},
          {L("Visa_Oran"), visa},
          {L("Mus_Visa_Oran"), mus},
          {L("Taksit_Sayisi"), n},
          {L("Vade_Gun"), 30.0},
          {L("Odeme_Tar_Sekli"), L("Gün")},
          {L("Taksit_Arasi_Gun"), 0},
          {L("Tatil_Politikasi"), kHolidaySameDay},
          {L("Tam_Ay"), L("False")},
          {L("Tutar"), tutar}};
}

// One instalment with its bank movement, as the database holds them.
struct Taksit {
  int taksit;
  QDate vade;
  double fiyat, bankaYatan;
  QString key;           // of its movement; empty when it has none
  double banka, bankaTl;  // the movement's bank side and its local twin
  QString ba, hesap, bankaAdi, sube;
  QDate cariVade;
  qint64 anaTable, altTable, kayitNo;
};

class KartSatiri : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    createReceiptTables();
    fixtures::createTables(*db, {"Satis_Alt", "Depo_Stoklari", "Tatil_Gunleri"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    seedReceiptSettings();
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B-TL', 'BANKA', 'MERKEZ', 'TL')"));
    m = std::make_unique<Tahsilat_Makbuzu>(DataModule1->ADOZNT);
  }
  void TearDown() override {
    m.reset();
    PaymentsTest::TearDown();
  }

  Dataset& lines() { return m->TableTahsilat_Alt; }

  // A saved receipt of the kind dated kTarih with one cash line of 100; the
  // line's Kayit_No.
  qint64 cashLine(const char* kind) {
    EXPECT_TRUE(m->Tur_Sec(L(kind)));
    m->Yeni();
    m->Hesap_Aktar({L("M-C1"), L("C1"), L("ALİ"), L("VELİ"), QString(), QString(), L("TL")});
    m->TableTahsilatMak.field(L("Tarih")).setValue(QDateTime(kTarih, QTime(0, 0)));
    m->Kaydet();
    Dataset& l = lines();
    l.append();
    l.field(L("Miktar")).setValue(100.0);
    l.post();
    return l.field(L("Kayit_No")).asInteger();
  }

  std::vector<Taksit> instalments(qint64 line) {
    std::vector<Taksit> out;
    QSqlQuery& q = db->run(
        L("SELECT v.Taksit, v.Bnk_Vade, v.Fiyat, v.Bnk_Ytn_Fiyat, c.Cari_Kodu_A, "
          "COALESCE(c.Banka_Borc, 0) + COALESCE(c.Banka_Alacak, 0), "
          "COALESCE(c.Banka_Borc_TL, 0) + COALESCE(c.Banka_Alacak_TL, 0), c.B_A, c.Hesap_No, c.Banka, c.Sube, "
          "c.Vade_Tar, c.Ana_Table, c.Alt_Table, v.Kayit_no FROM Visa_Taksiti v LEFT JOIN Cari c ON "
          "c.Cari_Kodu_A LIKE 'TVisa%' AND c.Alt_Table = v.Kayit_no AND c.Ana_Table = v.Islem_No "
          "WHERE v.Islem_No = :n ORDER BY v.Taksit"),
        {{L("n"), line}});
    while (q.next())
      out.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toString(),
                     q.value(8).toString(), q.value(9).toString(), q.value(10).toString(), q.value(11).toDate(),
                     q.value(12).toLongLong(), q.value(13).toLongLong(), q.value(14).toLongLong()});
    db->release(q);
    return out;
  }

  // A column of the line's own movement row.
  double lineMovement(qint64 line, const char* column) {
    return db
        ->scalar(L("SELECT c.%1 FROM Cari c JOIN Taksilat_Alt t ON c.Cari_Kodu_A = CAST(t.Kayit_No AS TEXT) || "
                   "t.Hesap_No WHERE t.Kayit_No = :n")
                     .arg(L(column)),
                 {{L("n"), line}})
        .toDouble();
  }
  QVariant lineColumn(qint64 line, const char* column) {
    return db->scalar(L("SELECT %1 FROM Taksilat_Alt WHERE Kayit_No = :n").arg(L(column)), {{L("n"), line}});
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }

  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  // Fails the insert of a bank movement whose key ends with `suffix`.
  void failMovementsEndingWith(const char* suffix) {
    const QString condition = L("NEW.Cari_Kodu_A LIKE '%%1'").arg(L(suffix));
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER kart_dur BEFORE INSERT ON Cari WHEN %1 BEGIN SELECT RAISE(ABORT, 'dur'); END")
                   .arg(condition));
    } else {
      db->exec(L("CREATE FUNCTION kart_dur() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %1 THEN RAISE "
                 "EXCEPTION 'dur'; END IF; RETURN NEW; END $$")
                   .arg(condition));
      db->exec(L("CREATE TRIGGER kart_dur BEFORE INSERT ON Cari FOR EACH ROW EXECUTE FUNCTION kart_dur()"));
    }
  }

  std::unique_ptr<Tahsilat_Makbuzu> m;
};
BALMO_ON_BOTH_ENGINES(KartSatiri);

// The pick makes the cash line a card line of the channel and writes the
// plan: each instalment's share after the customer's and the bank's rates,
// its value date, and its bank movement on the side of the kind; the line's
// own movement moves the account only.
TEST_P(KartSatiri, AChannelPickWritesTheInstalmentsAndTheirBankRows) {
  const struct {
    const char* name;
    const char* kind;
    double visa, mus;
    int n;
    double miktar;
    int count;
    double fiyat, bankaYatan;
    const char *ba, *cariSide, *kasaSide;
  } cases[] = {
      {"300 over 3 at bank 2", "Tahsilat", 2, 0, 3, 300, 3, 100, 98, "A", "Cari_Alacak", "Kasa_Borc"},
      {"customer rate 5", "Tahsilat", 2, 5, 3, 285, 3, 95, 98, "A", "Cari_Alacak", "Kasa_Borc"},
      {"count 0 is one of the whole", "Tahsilat", 2, 0, 0, 300, 1, 300, 294, "A", "Cari_Alacak", "Kasa_Borc"},
      {"a payment", "Tediye", 2, 0, 3, 300, 3, 100, 98, "S", "Cari_Borc", "Kasa_Alacak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 n = cashLine(c.kind);
    ASSERT_EQ(lineMovement(n, c.kasaSide), 100);
    m->Kanal_Uygula(channel("POS A", c.visa, c.mus, c.n, 300));
    EXPECT_FALSE(lines().editing());
    EXPECT_EQ(lineColumn(n, "Odeme_Sekli").toString(), L("Visa"));
    EXPECT_EQ(lineColumn(n, "Banka_Hesap").toString(), L("B-TL"));
    EXPECT_EQ(lineColumn(n, "Visa_Hesap_Adi").toString(), L("POS A"));
    EXPECT_DOUBLE_EQ(lineColumn(n, "Miktar").toDouble(), c.miktar);
    EXPECT_EQ(lineColumn(n, "Mst_Oran").toDouble(), c.mus);
    EXPECT_EQ(lineColumn(n, "Bnk_Oran").toDouble(), c.visa);
    EXPECT_EQ(lineColumn(n, "Bnk_Taksit").toInt(), c.n);
    EXPECT_EQ(lineMovement(n, c.kasaSide), 0);
    EXPECT_DOUBLE_EQ(lineMovement(n, c.cariSide), c.miktar);

    const std::vector<Taksit> plan = instalments(n);
    ASSERT_EQ(int(plan.size()), c.count);
    for (int i = 0; i < c.count; ++i) {
      const Taksit& t = plan[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(t.taksit, i + 1);
      EXPECT_EQ(t.vade, kTarih.addDays(30 * (i + 1)));
      EXPECT_DOUBLE_EQ(t.fiyat, c.fiyat);
      EXPECT_DOUBLE_EQ(t.bankaYatan, c.bankaYatan);
      EXPECT_EQ(t.key, L("TVisa") + QString::number(t.kayitNo) + L("POS A"));
      EXPECT_DOUBLE_EQ(t.banka, c.bankaYatan);
      EXPECT_DOUBLE_EQ(t.bankaTl, c.bankaYatan);
      EXPECT_EQ(t.ba, L(c.ba));
      EXPECT_EQ(t.hesap, L("B-TL"));
      EXPECT_EQ(t.bankaAdi, L("BANKA"));
      EXPECT_EQ(t.sube, L("MERKEZ"));
      EXPECT_EQ(t.cariVade, t.vade);
      EXPECT_EQ(t.anaTable, n);
    }
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%' AND Car_Kod = 'C1' AND "
                      "Islem_Turu = '%1' AND Banka_Kur = 'TL' AND Ana_Table = %2")
                        .arg(L(c.kind))
                        .arg(n)),
              c.count);
    expectSound();
  }
}

// A new amount re-prices the instalments from the gross amount it stands
// for, the value dates staying; the same amount saved again changes nothing.
TEST_P(KartSatiri, ANewAmountRepricesTheInstalments) {
  const struct {
    const char* name;
    double mus;
    int n;
    double miktar;  // typed after the pick
    int count;
    double fiyat, bankaYatan;
  } cases[] = {
      // 380 after a customer rate of 5 stands for 400: three shares of 133.33.
      {"three at customer rate 5", 5, 3, 380, 3, 400.0 / 3 * 0.95, 400.0 / 3 * 0.98},
      {"count 0 takes the whole new amount", 0, 0, 150, 1, 150, 147},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 n = cashLine("Tahsilat");
    m->Kanal_Uygula(channel("POS A", 2, c.mus, c.n, 300));
    const std::vector<Taksit> before = instalments(n);
    lines().edit();
    lines().field(L("Miktar")).setValue(c.miktar);
    lines().post();
    const std::vector<Taksit> after = instalments(n);
    ASSERT_EQ(int(after.size()), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_NEAR(after[i].fiyat, c.fiyat, 1e-9);
      EXPECT_NEAR(after[i].bankaYatan, c.bankaYatan, 1e-9);
      EXPECT_NEAR(after[i].banka, c.bankaYatan, 1e-9);
      EXPECT_EQ(after[i].vade, before[i].vade);
      EXPECT_EQ(after[i].key, before[i].key);
    }
    EXPECT_DOUBLE_EQ(lineMovement(n, "Cari_Alacak"), c.miktar);
    lines().edit();
    lines().field(L("Aciklama")).setValue(L("not"));
    lines().post();
    EXPECT_EQ(instalments(n).size(), after.size());
    EXPECT_NEAR(instalments(n).front().fiyat, c.fiyat, 1e-9);
    expectSound();
  }
}

// Another channel replaces the instalments and their rows under the new
// name; a kind other than cash or card is cash; cash takes every instalment
// and bank row away and gives the line's own row its cash amount back.
TEST_P(KartSatiri, TheLineFollowsItsChannelAndKind) {
  const qint64 n = cashLine("Tahsilat");
  m->Kanal_Uygula(channel("POS A", 2, 0, 3, 300));
  ASSERT_EQ(instalments(n).size(), 3u);

  m->Kanal_Uygula(channel("POS B", 1, 0, 2, 200));
  const std::vector<Taksit> b = instalments(n);
  ASSERT_EQ(b.size(), 2u);
  for (const Taksit& t : b) {
    EXPECT_TRUE(t.key.endsWith(L("POS B"))) << t.key.toStdString();
    EXPECT_DOUBLE_EQ(t.banka, 99);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%'")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Visa_Taksiti")), 2);
  expectSound();

  // A renamed channel keeps the rows it has; they still go with the line.
  lines().edit();
  lines().field(L("Visa_Hesap_Adi")).setValue(L("POS C"));
  lines().post();
  EXPECT_EQ(instalments(n).front().key, b.front().key);

  lines().edit();
  lines().field(L("Odeme_Sekli")).setValue(L("Çek"));
  EXPECT_EQ(lines().field(L("Odeme_Sekli")).asString(), L("Nakit"));
  EXPECT_TRUE(lines().field(L("Banka_Hesap")).isNull());
  EXPECT_TRUE(lines().field(L("Visa_Hesap_Adi")).isNull());
  lines().post();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Visa_Taksiti")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%'")), 0);
  EXPECT_EQ(lineMovement(n, "Kasa_Borc"), 200);
  EXPECT_EQ(lineMovement(n, "Kasa_Borc_TL"), 200);
  EXPECT_TRUE(lineColumn(n, "Bnk_Taksit").isNull());
  expectSound();

  // Deleting a card line takes its instalments with it.
  m->Kanal_Uygula(channel("POS A", 2, 0, 3, 300));
  ASSERT_EQ(instalments(n).size(), 3u);
  lines().deleteRecord();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Visa_Taksiti")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  expectSound();
}

// Each instalment shows its line's channel name (Hesap_Numarasi) and
// currency, following the line the lines stand on and the line's own
// changes; they are shown, never written with the instalment.
TEST_P(KartSatiri, InstalmentsShowTheirLinesChannelAndCurrency) {
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B-USD', 'BANKA', 'MERKEZ', 'USD')"));
  const qint64 a = cashLine("Tahsilat");
  m->Kanal_Uygula(channel("POS A", 2, 0, 2, 300));
  lines().append();
  lines().field(L("Miktar")).setValue(50.0);
  lines().post();
  const qint64 b = lines().field(L("Kayit_No")).asInteger();
  QVariantMap dolar = channel("POS B", 1, 0, 3, 90);
  dolar[L("Hesap_Kodu")] = L("B-USD");
  dolar[L("Doviz")] = L("USD");
  m->Kanal_Uygula(dolar);

  Dataset& v = m->ADOQueryVisa_Taksit;
  const auto shown = [&v] {
    QStringList out;
    for (v.first(); !v.eof(); v.next())
      out << v.field(L("Hesap_Numarasi")).asString() + L(" ") + v.field(L("Doviz")).asString();
    return out.join(L(", "));
  };
  const struct {
    qint64 line;
    const char* shown;
  } cases[] = {{a, "POS A TL, POS A TL"}, {b, "POS B USD, POS B USD, POS B USD"}, {a, "POS A TL, POS A TL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), c.line));
    EXPECT_EQ(shown(), L(c.shown));
  }

  // The line renamed: its instalments show the new name, and one of them
  // saved again keeps its own columns.
  lines().edit();
  lines().field(L("Visa_Hesap_Adi")).setValue(L("POS C"));
  lines().post();
  EXPECT_EQ(shown(), L("POS C TL, POS C TL"));
  v.first();
  v.edit();
  v.field(L("Fiyat")).setValue(77.0);
  v.post();
  EXPECT_EQ(db->scalar(L("SELECT Fiyat FROM Visa_Taksiti WHERE Kayit_no = :k"), {{L("k"), v.field(L("Kayit_no")).value()}})
                .toDouble(),
            77);
  EXPECT_EQ(v.field(L("Hesap_Numarasi")).asString(), L("POS C"));
  expectSound();
}

// A failure while the new instalments are written leaves the line with its
// old channel, amount and instalments, in edit with the pick's values.
TEST_P(KartSatiri, AFailedInstalmentWriteLeavesTheLineAsItWas) {
  const qint64 n = cashLine("Tahsilat");
  m->Kanal_Uygula(channel("POS A", 2, 5, 3, 300));
  const std::vector<Taksit> before = instalments(n);
  ASSERT_EQ(before.size(), 3u);
  failMovementsEndingWith("POS B");
  EXPECT_ANY_THROW(m->Kanal_Uygula(channel("POS B", 1, 0, 2, 200)));
  EXPECT_TRUE(lines().editing());
  EXPECT_EQ(lineColumn(n, "Visa_Hesap_Adi").toString(), L("POS A"));
  EXPECT_DOUBLE_EQ(lineColumn(n, "Miktar").toDouble(), 285);
  EXPECT_DOUBLE_EQ(lineMovement(n, "Cari_Alacak"), 285);
  const std::vector<Taksit> after = instalments(n);
  ASSERT_EQ(after.size(), 3u);
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].kayitNo, before[i].kayitNo);
    EXPECT_DOUBLE_EQ(after[i].banka, 98);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%'")), 3);
  lines().cancel();
  expectSound();
}

}  // namespace

// The receipt window's pickers on the line columns: F5 on the column opens
// its picker; the choice goes into the line, saved with F2.
#include "documents/DocumentsWindows.h"

namespace {

class KartPencere : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    registerDocumentsWindows();
    account("M1", "M1", "ALİ", "ÇELİK", "0212 555 11 22");
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B-TL', 'BANKA', 'MERKEZ', 'TL')"));
    db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Muhasebe_Kodu) VALUES ('K2', '100.02')"));
    DataModule1->ADOQueryKasa_Turleri.close();  // read again with the desk
    // Account codes of two levels, "100.02".
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    DataModule1->ADOQuerySistemMuh.close();
    for (const char* kod : {"100", "100.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, 'KASA')"), {{L("k"), L(kod)}});
    savedKasaYetkisi = Aktif_Kasa_Yetkisi;
  }
  void TearDown() override {
    Aktif_Kasa_Yetkisi = savedKasaYetkisi;
    ReceiptWindowTest::TearDown();
  }

  static Dataset& lines(TFormTahsilatMak1* w) { return w->makbuz.TableTahsilat_Alt; }

  // The window on a collection of one cash line of 100, the grid showing
  // `column` and standing on it.
  TFormTahsilatMak1* open(const char* column) {
    receipt(L("Tahsilat"), 1, kTarih, "M1", {100});
    TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
    if (!w) return nullptr;
    if (w->DBGrid1->columnOf(L(column)) < 0) w->DBGrid1->addColumn(GridColumn{L(column)});
    showActive(w, w->DBGrid1->view());
    w->DBGrid1->setCurrentColumn(L(column));
    return w;
  }
  QVariant stored(const char* column) { return db->scalar(L("SELECT %1 FROM Taksilat_Alt").arg(L(column))); }
  // The channel "POS A" on the TL account: three instalments, 2 % to the
  // bank, the value date 30 days on.
  void posA() {
    db->exec(L("INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Doviz, Sube, Visa_Oran, Mus_Visa_Oran, "
               "Vade_Gun, Odeme_Tar_Sekli, Taksit_Sayisi, Must_Taksitleri, Taksit_Arasi_Gun, Tatil_Politikasi, Tam_Ay, "
               "Mail_Order) VALUES ('POS A', 'B-TL', 'BANKA', 'TL', 'MERKEZ', 2, 0, 30, 'Gün', 3, 3, 0, 'Aynı Gün', "
               "'False', 'False')"));
  }

  QString savedKasaYetkisi;
};
BALMO_ON_BOTH_ENGINES(KartPencere);

// Each picker is the one of its column, and its OK writes the column (the
// cash desk's accounting code with it); a cancelled picker leaves the line.
TEST_P(KartPencere, ColumnPickersWriteTheirChoice) {
  const struct {
    const char* column;
    const char* dialog;
    const char* caption;  // empty: not looked at
    QVariant choice;      // invalid: cancelled
    const char* other;    // a second column the pick writes
    QVariant otherValue;
  } cases[] = {
      {"Doviz", "TFormSatis_Kur", "", L("USD"), nullptr, {}},
      {"Doviz", "TFormSatis_Kur", "", {}, nullptr, {}},
      {"Odeme_Sekli", "TFormPesin_Ekran", "Ödeme Şekli", L("Nakit"), nullptr, {}},
      {"Kasa_Kodu", "TFormBankaAra", "Kasa_Kodu", L("K2"), "Muhasebe_Kodu", L("100.02")},
      {"Krs_Muhs_Kodu", "TFormKart_Ara", "", L("100.02"), nullptr, {}},
      {"Muhasebe_Kodu", "TFormKart_Ara", "", {}, nullptr, {}},
  };
  Aktif_Kasa_Yetkisi = L("K2");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + (c.choice.isValid() ? " OK" : " cancelled"));
    TFormTahsilatMak1* w = open(c.column);
    ASSERT_NE(w, nullptr);
    const QVariant before = stored(c.column);
    dialogs::Script script;
    QString seenClass, seenCaption;
    script.onDialog([&](QDialog& d) {
      seenClass = QString::fromLatin1(d.metaObject()->className());
      seenCaption = d.windowTitle();
      if (!c.choice.isValid()) return int(QDialog::Rejected);
      if (seenClass == L("TFormBankaAra")) {
        // The list stands on the chosen desk, as the picker leaves it.
        Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
        if (!kasalar.active()) kasalar.open();
        kasalar.locate(L("Kasa_Kodu"), c.choice);
      } else if (seenClass == L("TFormKart_Ara")) {
        // The chart stands on the chosen code.
        Dataset& hesaplar = DataModule1->TableFis_Kodu;
        if (!hesaplar.active()) hesaplar.open();
        EXPECT_TRUE(hesaplar.locate(L("Kod"), c.choice));
      }
      d.setProperty("choice", c.choice);
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(seenClass, L(c.dialog));
    if (*c.caption) EXPECT_EQ(seenCaption, L(c.caption));
    if (c.choice.isValid()) {
      EXPECT_EQ(lines(w).state(), DatasetState::Edit);
      press(Qt::Key_F2);
      EXPECT_EQ(lines(w).state(), DatasetState::Browse);
      EXPECT_EQ(stored(c.column).toString(), c.choice.toString());
      if (c.other) EXPECT_EQ(stored(c.other), c.otherValue);
    } else {
      EXPECT_EQ(lines(w).state(), DatasetState::Browse);
      EXPECT_EQ(stored(c.column), before);
    }
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db->exec(L("DELETE FROM Cari"));
    db->exec(L("DELETE FROM Taksilat_Alt"));
    db->exec(L("DELETE FROM TahsilatMak"));
  }
}

// A user without a cash-desk right gets no cash-desk list.
TEST_P(KartPencere, TheCashDeskListNeedsTheRight) {
  Aktif_Kasa_Yetkisi.clear();
  TFormTahsilatMak1* w = open("Kasa_Kodu");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F5);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
}

// F5 on Banka_Hesap asks the channel chooser with the line's amount and
// currency and the receipt's number and date; its choice makes the line a
// card line with its instalments, saved at once; a cancelled chooser
// changes nothing.
TEST_P(KartPencere, TheChannelPickMakesACardLine) {
  TFormTahsilatMak1* w = open("Banka_Hesap");
  ASSERT_NE(w, nullptr);
  WindowRequest asked;
  bool accept = false;
  windows::registerWindow(L("TFormHesap_Durum_Ara"), [&](const WindowRequest& r) -> QWidget* {
    asked = r;
    auto* d = new QDialog;
    if (accept) d->setProperty("choice", channel("POS A", 2, 0, 3, 300));
    return d;
  });
  dialogs::Script script;
  script.onDialog([&](QDialog&) { return int(QDialog::Rejected); });
  press(Qt::Key_F5);
  EXPECT_EQ(asked.mode, L("Tahsilat"));
  EXPECT_EQ(asked.extra.value(L("Miktar")).toDouble(), 100);
  EXPECT_EQ(asked.extra.value(L("Doviz")).toString(), L("TL"));
  EXPECT_EQ(asked.extra.value(L("Makbuz")).toLongLong(), w->makbuz.kayitNo());
  EXPECT_EQ(asked.extra.value(L("Tarih")).toDate(), kTarih);
  EXPECT_EQ(stored("Odeme_Sekli").toString(), L("Nakit"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Visa_Taksiti")).toInt(), 0);

  accept = true;
  script.onDialog([&](QDialog&) { return int(QDialog::Accepted); });
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(stored("Odeme_Sekli").toString(), L("Visa"));
  EXPECT_EQ(stored("Visa_Hesap_Adi").toString(), L("POS A"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Visa_Taksiti WHERE Bnk_Ytn_Fiyat = 98")).toInt(), 3);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%' AND Banka_Borc = 98")).toInt(), 3);
  const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
}

}  // namespace

#include "payments/Hesap_Durum_Ara.h"

namespace {

// The channel chooser answered by keys: F4 to its amount box, Enter on the
// channel it lists first. Its offered amount and its mode are noted.
std::function<int(QDialog&)> chooseByKeys(QString* offered, QString* mode = nullptr) {
  return [offered, mode](QDialog& d) {
    auto* chooser = dynamic_cast<TFormHesap_Durum_Ara*>(&d);
    EXPECT_NE(chooser, nullptr);
    if (!chooser) return int(QDialog::Rejected);
    chooser->show();
    QApplication::setActiveWindow(chooser);
    EXPECT_TRUE(QTest::qWaitForWindowActive(chooser));
    if (offered) *offered = chooser->dxCurrencyEdit2->text();
    if (mode) *mode = chooser->Label9->text();
    press(Qt::Key_F4);
    press(Qt::Key_Return);
    return chooser->result();
  };
}

// The pick end to end: F5 on Banka_Hesap opens the channel chooser on the
// line; the channel chosen with the keys (F4 to the amount box, Enter)
// makes the line a card line of its gross amount with its instalments.
TEST_P(KartPencere, TheChooserPicksTheLinesChannel) {
  posA();
  TFormTahsilatMak1* w = open("Banka_Hesap");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  QString offered;
  script.onDialog(chooseByKeys(&offered));
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_FALSE(offered.isEmpty());
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(stored("Odeme_Sekli").toString(), L("Visa"));
  EXPECT_EQ(stored("Visa_Hesap_Adi").toString(), L("POS A"));
  EXPECT_EQ(stored("Banka_Hesap").toString(), L("B-TL"));
  EXPECT_DOUBLE_EQ(stored("Miktar").toDouble(), 100);
  EXPECT_EQ(stored("Bnk_Taksit").toInt(), 3);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Visa_Taksiti")).toInt(), 3);
  EXPECT_NEAR(db->scalar(L("SELECT SUM(Banka_Borc) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%'")).toDouble(), 98,
              1e-9);
  const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
}

}  // namespace

#include <QHeaderView>
#include <QMenu>
#include <QTimer>

namespace {

// A column of the grid shown again from "Görünmeyen Alanlar" of its header's
// menu, as a user brings it back.
void showHiddenColumn(DataGrid* grid, const QString& caption) {
  QHeaderView* header = grid->view()->horizontalHeader();
  QTimer::singleShot(0, [caption] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    auto* hidden = menu->findChild<QMenu*>(L("hiddenColumns"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->title(), L("Görünmeyen Alanlar"));
    for (QAction* a : hidden->actions())
      if (a->text() == caption) a->trigger();
    menu->close();
  });
  Q_EMIT header->customContextMenuRequested(QPoint(header->sectionViewportPosition(0) + 5, 5));
}

// A receipt typed by keys on the grid as it opens: a card line through
// "Banka Hesabı" (F5: the chooser in mode "Tahsilat", whose channel brings
// the instalments and their bank rows), a dollar line and a line on a
// second desk through the columns "Görünmeyen Alanlar" shows again. The
// company's invariants hold after each.
TEST_P(KartPencere, CardDollarAndSecondDeskLinesByKeys) {
  posA();
  Aktif_Kasa_Yetkisi = L("K2");
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  QStringList captions;
  for (const GridColumn& c : w->DBGrid1->columns())
    if (c.visible) captions << c.caption;
  EXPECT_EQ(captions, (QStringList{L("Miktar"), L("Vade Tarihi"), L("Açıklama"), L("Ödeme Şekli"), L("Banka Hesabı")}));
  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("M1")));
    press(Qt::Key_F8);
    press(Qt::Key_F2);
  }
  Dataset& l = lines(w);
  press(Qt::Key_Insert);
  ASSERT_EQ(l.state(), DatasetState::Insert);
  const auto sound = [this] {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  };
  const auto toColumn = [w](const char* field) {
    for (int i = 0; i < 10; ++i) {
      const Field* f = w->DBGrid1->currentField();
      if (f && f->fieldName().compare(L(field), Qt::CaseInsensitive) == 0) return;
      press(Qt::Key_Tab);
    }
    ADD_FAILURE() << "no column " << field;
  };
  const auto type = [](const char* text) {
    for (const QChar c : L(text)) typeIntoFocus(QString(c));
  };

  // The card line: 300, then F5 on "Banka Hesabı".
  type("300");
  toColumn("Banka_Hesap");
  {
    dialogs::Script script;
    QString mode;
    script.onDialog(chooseByKeys(nullptr, &mode));
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(mode, L("Tahsilat"));
  }
  EXPECT_EQ(l.state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Odeme_Sekli = 'Visa' AND Banka_Hesap = 'B-TL'"))
                .toInt(),
            1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Visa_Taksiti")).toInt(), 3);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE 'TVisa%' AND Banka_Borc = 98")).toInt(), 3);
  sound();

  // A dollar line: its currency column shown again, F5 there.
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_Insert);
  ASSERT_EQ(l.state(), DatasetState::Insert);
  showHiddenColumn(w->DBGrid1, L("Döviz"));
  showActive(w, w->DBGrid1->view());  // the menu gone, the focus back in the grid
  type("100");
  toColumn("Doviz");
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormSatis_Kur");
      d.setProperty("choice", L("USD"));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  EXPECT_EQ(l.state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Doviz = 'USD' AND Miktar = 100")).toInt(), 1);
  sound();

  // A line on the second desk: its column shown again, F5 there.
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_Insert);
  showHiddenColumn(w->DBGrid1, L("Kasa Kodu"));
  showActive(w, w->DBGrid1->view());
  type("50");
  toColumn("Kasa_Kodu");
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
      if (!kasalar.active()) kasalar.open();
      kasalar.locate(L("Kasa_Kodu"), L("K2"));
      d.setProperty("choice", L("K2"));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    press(Qt::Key_F2);
  }
  EXPECT_EQ(l.state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Muhasebe_Kodu FROM Taksilat_Alt WHERE Kasa_Kodu = 'K2' AND Miktar = 50")).toString(),
            L("100.02"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Kasa_Kodu = 'K2' AND Kasa_Borc = 50")).toInt(), 1);
  sound();
}

}  // namespace
