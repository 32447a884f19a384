// The collection and payment receipts' rules, driven through the receipt's
// datasets as the window drives them: each line's money movement, ledger
// rows and voucher lines; the totals; the rate rows and conversions; the
// header's after-save (the date pushed, every line posted again); the
// deletes; the receipt numbers; the order the receipts are stepped through;
// and a failure anywhere in a line's save leaving nothing of it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTableView>
#include <functional>
#include <memory>

#include "PaymentsFixture.h"
#include "data/Cari_Hareket.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/QueryPlans.h"
#include "payments/Tahsilat_Makbuzu.h"
#include "platform/DataGrid.h"

namespace {

QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

class TahsilatMakbuzu : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    createReceiptTables();
    // The invariants look at the stock lines as well.
    fixtures::createTables(*db, {"Satis_Alt", "Depo_Stoklari"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    seedReceiptSettings();
    for (const auto& [kod, ad] : {std::pair{"100", "KASA"}, std::pair{"100.01", "MERKEZ KASA"},
                                  std::pair{"120", "ALICILAR"}, std::pair{"120.01", "ALİ VELİ"}})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :a)"), {{L("k"), L(kod)}, {L("a"), L(ad)}});
    m = std::make_unique<Tahsilat_Makbuzu>(DataModule1->ADOZNT);
  }
  void TearDown() override {
    m.reset();
    PaymentsTest::TearDown();
  }

  Dataset& header() { return m->TableTahsilatMak; }
  Dataset& lines() { return m->TableTahsilat_Alt; }

  // A saved receipt of the kind for account C1 (accounting code `muhasebe`)
  // in `doviz`, at the rate `kur` when it is given.
  qint64 receipt(const QString& kind, const QString& doviz = L("TL"), double kur = 0, const QString& muhasebe = {},
                 const QString& cari = L("C1")) {
    EXPECT_TRUE(m->Tur_Sec(kind));
    m->Yeni();
    m->Hesap_Aktar({L("M-") + cari, cari, L("ALİ"), L("VELİ"), L("555 00 00"), muhasebe, doviz});
    if (kur != 0) header().field(L("Kur")).setValue(kur);
    m->Kaydet();
    EXPECT_FALSE(header().editing());
    return m->kayitNo();
  }

  // Appends a line of `miktar` in `doviz` (the receipt's currency when
  // empty), gives it what `set` sets and saves it; its Kayit_No.
  qint64 line(double miktar, const QString& doviz = {}, const std::function<void(Dataset&)>& set = {}) {
    Dataset& l = lines();
    l.append();
    l.field(L("Miktar")).setValue(miktar);
    if (!doviz.isEmpty()) l.field(L("Doviz")).setValue(doviz);
    if (set) set(l);
    l.post();
    return l.field(L("Kayit_No")).asInteger();
  }

  // Edits line `no` as the grid does and saves it.
  void change(qint64 no, const std::function<void(Dataset&)>& set) {
    Dataset& l = lines();
    ASSERT_TRUE(l.locate(L("Kayit_No"), no));
    l.edit();
    set(l);
    l.post();
  }

  static std::function<void(Dataset&)> setting(const char* name, const QVariant& value) {
    return [name, value](Dataset& d) { d.field(QLatin1String(name)).setValue(value); };
  }

  // A column of line `no`'s movement row (keyed by the line's number and link text).
  QVariant cari(qint64 no, const char* column) {
    return db->scalar(L("SELECT c.%1 FROM Cari c JOIN Taksilat_Alt t ON c.Cari_Kodu_A = CAST(t.Kayit_No AS TEXT) || "
                        "t.Hesap_No WHERE t.Kayit_No = :n")
                          .arg(L(column)),
                      {{L("n"), no}});
  }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  double number(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toDouble(); }

  // "Tip_Kod Kod Borc Alacak" of line `no`'s voucher lines, by line kind.
  QString vouchers(qint64 no) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT a.Tip_Kod, a.Kod, a.Borc, a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = "
                             "f.Kayit_No WHERE f.Balmo_Kayit_No = :n ORDER BY a.Tip_Kod"),
                           {{L("n"), no}});
    while (q.next())
      out << L("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
    db->release(q);
    return out.join(L(", "));
  }

  // The header's totals in the database: "Toplam KDVToplam Kdv GToplam".
  QString totals(qint64 key) {
    QSqlQuery& q = db->run(L("SELECT Toplam, KDVToplam, Kdv, GToplam FROM TahsilatMak WHERE Kayit_No = :k"),
                           {{L("k"), key}});
    QString out;
    if (q.next())
      out = L("%1 %2 %3 %4")
                .arg(q.value(0).toDouble())
                .arg(q.value(1).toDouble())
                .arg(q.value(2).toDouble())
                .arg(q.value(3).toDouble());
    db->release(q);
    return out;
  }

  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  std::unique_ptr<Tahsilat_Makbuzu> m;
};
BALMO_ON_BOTH_ENGINES(TahsilatMakbuzu);

}  // namespace

// The movement row of a line: which sides move, in which currencies, with
// which local amounts, the direction flag and the one ledger row; the
// receipt's number, record numbers and the line's due date go with it.
TEST_P(TahsilatMakbuzu, ALinePostsItsMovement) {
  const struct {
    const char* name;
    const char* kind;
    const char* makbuzDoviz;
    double makbuzKur;  // 0: the currency's rate of today
    const char* satirDoviz;
    double miktar;
    const char *cariSide, *otherCariSide;
    double cari, cariTl;
    const char* cariKur;
    const char *kasaSide, *otherKasaSide;
    double kasa, kasaTl;
    const char *ba, *ledger;
    double makbuzNo;
  } cases[] = {
      {"TL line in a TL collection", "Tahsilat", "TL", 0, "TL", 100, "Cari_Alacak", "Cari_Borc", 100, 100, "TL",
       "Kasa_Borc", "Kasa_Alacak", 100, 100, "A", "B", 101},
      {"USD line in a TL collection", "Tahsilat", "TL", 0, "USD", 10, "Cari_Alacak", "Cari_Borc", 300, 300, "TL",
       "Kasa_Borc", "Kasa_Alacak", 10, 300, "A", "B", 102},
      {"TL line in a USD collection at 32", "Tahsilat", "USD", 32, "TL", 640, "Cari_Alacak", "Cari_Borc", 20, 640,
       "USD", "Kasa_Borc", "Kasa_Alacak", 640, 640, "A", "B", 103},
      {"TL payment", "Tediye", "TL", 0, "TL", 100, "Cari_Borc", "Cari_Alacak", 100, 100, "TL", "Kasa_Alacak",
       "Kasa_Borc", 100, 100, "S", "A", 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 r = receipt(L(c.kind), L(c.makbuzDoviz), c.makbuzKur);
    const qint64 n = line(c.miktar, L(c.satirDoviz), setting("Vade_Tarihi", day(2026, 5, 1)));
    EXPECT_DOUBLE_EQ(numberOf(header(), L("Makbuz_No")), c.makbuzNo);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n AND Ana_Table = :r"), {{L("n"), n}, {L("r"), r}}),
              1);
    EXPECT_NEAR(cari(n, c.cariSide).toDouble(), c.cari, 1e-9);
    EXPECT_NEAR(cari(n, (std::string(c.cariSide) + "_TL").c_str()).toDouble(), c.cariTl, 1e-9);
    EXPECT_NEAR(cari(n, c.kasaSide).toDouble(), c.kasa, 1e-9);
    EXPECT_NEAR(cari(n, (std::string(c.kasaSide) + "_TL").c_str()).toDouble(), c.kasaTl, 1e-9);
    EXPECT_EQ(cari(n, c.otherCariSide).toDouble(), 0);
    EXPECT_EQ(cari(n, c.otherKasaSide).toDouble(), 0);
    EXPECT_EQ(cari(n, "Kur").toString(), L(c.cariKur));
    EXPECT_EQ(cari(n, "Kasa_Kur").toString(), L(c.satirDoviz));
    EXPECT_EQ(cari(n, "B_A").toString(), L(c.ba));
    EXPECT_EQ(cari(n, "Car_Kod").toString(), L("C1"));
    EXPECT_EQ(cari(n, "Islem_Turu").toString(), L(c.kind));
    EXPECT_EQ(cari(n, "Odeme_Ces").toString(), L("Nakit"));
    EXPECT_EQ(cari(n, "Fatura").toString(), QString::number(c.makbuzNo));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n AND Vade_Tar = :v"),
                    {{L("n"), n}, {L("v"), day(2026, 5, 1)}}),
              1);
    const qint64 row = cari(n, "Cari_Kayit_No").toLongLong();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No = :c"), {{L("c"), row}}), 1);
    EXPECT_NEAR(number(L("SELECT Borc + Alacak FROM GCari WHERE Cari_Kod = :k"),
                       {{L("k"), QString(QString::number(row) + L(c.ledger))}}),
                c.cari, 1e-9);
    expectSound();
  }
}

// Saving a line again rewrites its own row: the same record number, the
// new amount, one ledger row.
TEST_P(TahsilatMakbuzu, ALineSavedAgainKeepsItsRow) {
  receipt(L("Tahsilat"));
  const qint64 n = line(100);
  const qint64 row = cari(n, "Cari_Kayit_No").toLongLong();
  change(n, setting("Miktar", 150.0));
  EXPECT_EQ(cari(n, "Cari_Kayit_No").toLongLong(), row);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(cari(n, "Cari_Alacak").toDouble(), 150);
  EXPECT_EQ(cari(n, "Kasa_Borc").toDouble(), 150);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No = :c AND Alacak = 150"), {{L("c"), row}}), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 1);
  expectSound();
}

// A line with both accounting codes has its two voucher lines in local
// money; a code cleared takes only its own line; the delete takes the
// movement, its ledger rows and the voucher lines.
TEST_P(TahsilatMakbuzu, VoucherLinesFollowTheCodesAndTheDelete) {
  const qint64 r = receipt(L("Tahsilat"), L("TL"), 0, L("120.01"));
  const qint64 n = line(10, L("USD"));
  EXPECT_EQ(textOf(lines(), L("Krs_Muhs_Kodu")), L("120.01"));
  EXPECT_EQ(vouchers(n), QString());

  change(n, setting("Muhasebe_Kodu", L("100.01")));
  EXPECT_EQ(vouchers(n), L("MUH_KOD 100.01 300 0, MUH_KS_KOD 120.01 0 300"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt WHERE Aciklama = :a"), {{L("a"), L("Tahsilat Muhasebe Kodu Girişi")}}),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt WHERE Aciklama = :a"),
                  {{L("a"), L("Tahsilat Muhasebe Karşı Kodu Girişi")}}),
            1);
  expectSound();

  change(n, setting("Muhasebe_Kodu", QString()));
  EXPECT_EQ(vouchers(n), L("MUH_KS_KOD 120.01 0 300"));
  expectSound();

  change(n, setting("Muhasebe_Kodu", L("100.01")));
  const qint64 row = cari(n, "Cari_Kayit_No").toLongLong();
  ASSERT_TRUE(lines().locate(L("Kayit_No"), n));
  lines().deleteRecord();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No = :c"), {{L("c"), row}}), 0);
  EXPECT_EQ(vouchers(n), QString());
  EXPECT_EQ(totals(r), L("0 0 0 0"));
  expectSound();
}

// The totals after each line: the VAT inside the amount or on top of it,
// lines of other currencies at the receipt's rate rows, the local totals at
// the header's rate.
TEST_P(TahsilatMakbuzu, TotalsSplitTheVat) {
  const qint64 r = receipt(L("Tahsilat"), L("USD"), 32);
  const struct {
    const char* name;
    double miktar;
    const char* doviz;
    double kdv;
    const char* kdvDur;
    const char* totals;  // Toplam KDVToplam Kdv GToplam, summed over the lines so far
  } cases[] = {
      {"118 with 18 % inside", 118, "USD", 18, "True", "118 3200 576 3776"},
      {"100 with 8 % on top", 100, "USD", 8, "False", "226 6400 832 7232"},
      {"320 TL without VAT", 320, "TL", 0, "False", "236 6720 832 7552"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line(c.miktar, L(c.doviz), [&](Dataset& d) {
      d.field(L("Kdv")).setValue(c.kdv);
      d.field(L("Kdv_Dur")).setValue(L(c.kdvDur));
    });
    EXPECT_EQ(totals(r), L(c.totals));
    EXPECT_EQ(L("%1 %2 %3 %4")
                  .arg(numberOf(header(), L("Toplam")))
                  .arg(numberOf(header(), L("KDVToplam")))
                  .arg(numberOf(header(), L("Kdv")))
                  .arg(numberOf(header(), L("GToplam"))),
              L(c.totals));
  }
}

// A new receipt: today, the kind, the company's currency at its rate and no
// number until it is saved; given up, it uses no number and the receipt
// shown before comes back; a typed number is kept and leaves the counter
// alone; without an account it is refused and stays as typed.
TEST_P(TahsilatMakbuzu, ANewReceiptIsNumberedWhenSaved) {
  const qint64 ilk = receipt(L("Tahsilat"));
  EXPECT_EQ(numberOf(header(), L("Makbuz_No")), 101);

  m->Yeni();
  Dataset& h = header();
  EXPECT_EQ(h.state(), DatasetState::Insert);
  EXPECT_EQ(h.field(L("Tarih")).asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
  EXPECT_EQ(textOf(h, L("Islem_Turu")), L("Tahsilat"));
  EXPECT_EQ(textOf(h, L("Doviz")), L("TL"));
  EXPECT_EQ(numberOf(h, L("Kur")), 1);
  EXPECT_TRUE(h.field(L("Makbuz_No")).isNull());
  EXPECT_TRUE(lines().isEmpty());
  // Lines go only into a saved receipt.
  EXPECT_THROW(lines().append(), Abort);
  EXPECT_EQ(lines().state(), DatasetState::Browse);
  h.cancel();
  EXPECT_EQ(m->kayitNo(), ilk);
  EXPECT_EQ(number(L("SELECT Tahsilat_Num FROM Baslangic")), 101);

  m->Yeni();
  try {
    m->Kaydet();
    ADD_FAILURE() << "saved without an account";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Müşteri Bilgilerini Lütfen Giriniz...!"));
    EXPECT_EQ(e.caption(), L("Müşteri Bilgisi"));
  }
  EXPECT_EQ(h.state(), DatasetState::Insert);
  m->Hesap_Aktar({L("M2"), L("C2"), L("AYŞE"), L("KAYA"), QString(), QString(), L("EUR")});
  EXPECT_EQ(numberOf(h, L("Kur")), 35);
  h.field(L("Makbuz_No")).setValue(555);
  m->Kaydet();
  EXPECT_EQ(numberOf(h, L("Makbuz_No")), 555);
  EXPECT_EQ(number(L("SELECT Tahsilat_Num FROM Baslangic")), 101);

  receipt(L("Tahsilat"));
  EXPECT_EQ(numberOf(header(), L("Makbuz_No")), 102);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatMak")), 3);
}

// Two workstations saving new collections at once: the second waits for the
// first's counter and takes the number after it.
TEST_P(TahsilatMakbuzu, TwoWorkstationsDrawDistinctNumbers) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    const double n = c.scalar(L("SELECT Tahsilat_Num FROM Baslangic ORDER BY Kayit_no LIMIT 1 FOR UPDATE")).toDouble();
    c.exec(L("UPDATE Baslangic SET Tahsilat_Num = :n"), {{L("n"), n + 1}});
    c.exec(L("INSERT INTO TahsilatMak (Musteri_No, Islem_Turu, Makbuz_No) VALUES ('M9', 'Tahsilat', :n)"),
           {{L("n"), n + 1}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  receipt(L("Tahsilat"));
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_EQ(numberOf(header(), L("Makbuz_No")), 102);
  EXPECT_EQ(count(L("SELECT COUNT(DISTINCT Makbuz_No) FROM TahsilatMak")), 2);
}

// The rate rows of a new receipt: one per currency, its own at the header's
// rate and the others at today's.
TEST_P(TahsilatMakbuzu, ANewReceiptGetsItsRateRows) {
  const qint64 r = receipt(L("Tahsilat"), L("USD"), 32);
  QStringList rows;
  QSqlQuery& q = db->run(L("SELECT Kisaltma, Doviz, Kur FROM TahsilatKur WHERE Tahsilat_No = :r ORDER BY Kisaltma"),
                         {{L("r"), r}});
  while (q.next()) rows << L("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toDouble());
  db->release(q);
  EXPECT_EQ(rows, (QStringList{L("EUR EURO 35"), L("TL TÜRK LİRASI 1"), L("USD DOLAR 32")}));
  EXPECT_EQ(m->TableTahsilatKur.recordCount(), 3);

  // A receipt begun on the dataset itself, while these rows still show,
  // takes the company's rate: the rows are another receipt's.
  header().append();
  header().field(L("Doviz")).setValue(L("USD"));
  EXPECT_EQ(numberOf(header(), L("Kur")), 30);
  header().cancel();
}

// A line's currency converts at the receipt's row, else at the company's
// rate of the receipt's date; a row of 0 or a currency without any rate
// refuses the line, naming the currency, and nothing is saved.
TEST_P(TahsilatMakbuzu, ConversionsByTheReceiptsRates) {
  db->exec(L("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES ('USD', 28, :t)"), {{L("t"), day(2026, 1, 10)}});
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('CHF', 'FRANK', 40)"));
  const qint64 r = receipt(L("Tahsilat"));
  header().edit();
  header().field(L("Tarih")).setValue(day(2026, 1, 10));
  m->Kaydet();
  // Without their rows USD takes the rate of the receipt's date and CHF,
  // which has no rate of that date, the current one.
  db->exec(L("DELETE FROM TahsilatKur WHERE Kisaltma IN ('USD', 'CHF') AND Tahsilat_No = :r"), {{L("r"), r}});
  db->exec(L("UPDATE TahsilatKur SET Kur = 0 WHERE Kisaltma = 'EUR' AND Tahsilat_No = :r"), {{L("r"), r}});
  m->TableTahsilatKur.requery();
  const struct {
    const char* doviz;
    double cevrilecek;  // 0: refused
  } cases[] = {{"USD", 280}, {"CHF", 400}, {"EUR", 0}, {"GBP", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doviz);
    const int before = count(L("SELECT COUNT(*) FROM Taksilat_Alt"));
    if (c.cevrilecek != 0) {
      line(10, L(c.doviz));
      EXPECT_NEAR(numberOf(lines(), L("Cevrilecek")), c.cevrilecek, 1e-9);
      EXPECT_NEAR(cari(lines().field(L("Kayit_No")).asInteger(), "Cari_Alacak").toDouble(), c.cevrilecek, 1e-9);
      continue;
    }
    try {
      line(10, L(c.doviz));
      ADD_FAILURE() << "saved without a rate";
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().contains(L(c.doviz))) << e.message().toStdString();
      EXPECT_EQ(e.caption(), L("Kur Giriş Hatası"));
    }
    EXPECT_EQ(lines().state(), DatasetState::Insert);
    EXPECT_EQ(numberOf(lines(), L("Miktar")), 10);
    lines().cancel();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt")), before);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  expectSound();
}

// Lines refused without a message name the column the window focuses; the
// card line's currency against its bank account's is told on the panel.
TEST_P(TahsilatMakbuzu, RefusedLinesNameTheirColumn) {
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Kur) VALUES ('B-USD', 'BANKA', 'USD')"));
  receipt(L("Tahsilat"));
  NoticeRecorder recorder;
  const struct {
    const char* name;
    double miktar;
    std::function<void(Dataset&)> set;
    const char* column;
    const char* notice;
  } cases[] = {
      {"no amount", 0, {}, "Miktar", nullptr},
      {"a negative amount", -5, {}, "Miktar", nullptr},
      {"no currency", 10, setting("Doviz", QString()), "Doviz", nullptr},
      {"a card line without its bank account", 10, setting("Odeme_Sekli", L("Visa")), "Banka_Hesap", nullptr},
      {"a TL card line on a USD account", 10,
       [](Dataset& d) {
         d.field(L("Odeme_Sekli")).setValue(L("Visa"));
         d.field(L("Banka_Hesap")).setValue(L("B-USD"));
       },
       "Doviz", "Döviz Uyumsuzluğu: Belirtilen Döviz Hesap Numarasıyla Uyuşmuyor...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.notices.clear();
    EXPECT_THROW(line(c.miktar, {}, c.set), Abort);
    EXPECT_EQ(m->Reddedilen_Alan, L(c.column));
    // The grid's column is found by the name as the rule spells it, on
    // either engine.
    ASSERT_NE(lines().findField(m->Reddedilen_Alan), nullptr);
    EXPECT_EQ(lines().findField(m->Reddedilen_Alan)->fieldName(), m->Reddedilen_Alan);
    EXPECT_EQ(lines().state(), DatasetState::Insert);
    EXPECT_EQ(recorder.notices, c.notice ? QStringList{L(c.notice)} : QStringList());
    lines().cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  const qint64 n = line(10);
  EXPECT_EQ(m->Reddedilen_Alan, QString());

  // While the receipt is being changed its lines wait, new or edited.
  header().edit();
  header().field(L("Cari_Kod")).setValue(L("C9"));
  EXPECT_THROW(lines().append(), Abort);
  lines().edit();
  lines().field(L("Miktar")).setValue(20.0);
  EXPECT_THROW(lines().post(), Abort);
  EXPECT_EQ(m->Reddedilen_Alan, QString());
  lines().cancel();
  header().cancel();
  EXPECT_EQ(cari(n, "Car_Kod").toString(), L("C1"));
  EXPECT_EQ(cari(n, "Cari_Alacak").toDouble(), 10);
}

// A failure inside a line's save, after its row and part of its postings
// were written, leaves nothing of it: no line, no movement or ledger row, no
// voucher line, the totals as they were; the line stays as typed.
TEST_P(TahsilatMakbuzu, AFailedLineSaveLeavesNothing) {
  const struct {
    const char* name;
    std::function<void(Dataset&)> header;  // applied to the saved header
    std::function<void(Dataset&)> set;
    bool hookThrows;
  } cases[] = {
      // The second voucher line's code is not in the chart; the panel that
      // would tell it fails.
      {"a voucher line",
       {},
       [](Dataset& d) {
         d.field(L("Muhasebe_Kodu")).setValue(L("100.01"));
         d.field(L("Krs_Muhs_Kodu")).setValue(L("999.99"));
       },
       true},
      // A receipt number of 28 digits (stored by another program: this one
      // refuses such a number) fits the movement's Fatura, not the ledger's.
      {"a ledger row",
       [this](Dataset& h) {
         db->exec(L("UPDATE TahsilatMak SET Makbuz_No = 1e27 WHERE Kayit_No = :k"),
                  {{L("k"), valueOf(h, L("Kayit_No"))}});
         h.refreshRecord();
       },
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 r = receipt(L("Tahsilat"));
    line(100);
    if (c.header) c.header(header());
    const QString before = totals(r);
    const int lineCount = count(L("SELECT COUNT(*) FROM Taksilat_Alt"));
    const int cariCount = count(L("SELECT COUNT(*) FROM Cari"));
    const int ledgerCount = count(L("SELECT COUNT(*) FROM GCari"));
    {
      WindowHooks hooks = windowHooks;
      hooks.notice = [&](const QString& text, const QString&, double) {
        if (c.hookThrows && text.contains(L("999.99"))) throw DatabaseError(L("panel yok"));
      };
      WindowHooksScope scope(hooks);
      EXPECT_ANY_THROW(line(50, {}, c.set));
    }
    EXPECT_EQ(lines().state(), DatasetState::Insert);
    EXPECT_EQ(numberOf(lines(), L("Miktar")), 50);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt")), lineCount);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), cariCount);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), ledgerCount);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana")), 0);
    EXPECT_EQ(totals(r), before);
    EXPECT_EQ(numberOf(header(), L("Toplam")), 100);
    lines().cancel();
    expectSound();
  }
}

// A new date alone reaches the lines, their movement rows and ledger rows
// (with the ledger's month) and takes the open-item links away; the card
// instalment's row, whose numbers here are those of the first receipt and
// its first line, keeps its date, and so do the voucher lines.
TEST_P(TahsilatMakbuzu, ANewDateIsPushedToTheLinesAndTheirRows) {
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Kur) VALUES ('B-TL', 'BANKA', 'TL')"));
  const qint64 r = receipt(L("Tahsilat"));
  const qint64 kart = line(100, {}, [](Dataset& d) {
    d.field(L("Odeme_Sekli")).setValue(L("Visa"));
    d.field(L("Banka_Hesap")).setValue(L("B-TL"));
    d.field(L("Visa_Hesap_Adi")).setValue(L("KART"));
  });
  const qint64 nakit = line(50, {}, [](Dataset& d) {
    d.field(L("Muhasebe_Kodu")).setValue(L("100.01"));
    d.field(L("Krs_Muhs_Kodu")).setValue(L("120.01"));
  });
  // A card line moves the account only.
  EXPECT_EQ(cari(kart, "Kasa_Borc").toDouble(), 0);
  EXPECT_EQ(cari(kart, "Cari_Alacak").toDouble(), 100);
  db->exec(L("INSERT INTO Visa_Taksiti (Islem_No, Taksit, Fiyat, Bnk_Ytn_Fiyat) VALUES (:n, 1, 100, 98)"),
           {{L("n"), kart}});
  const qint64 taksit = db->scalar(L("SELECT MAX(Kayit_no) FROM Visa_Taksiti")).toLongLong();
  ASSERT_EQ(r, 1);
  ASSERT_EQ(kart, 1);
  ASSERT_EQ(taksit, 1);
  Cari_Hareket_Yaz(L("TVisa1KART"), [&](Dataset& c) {
    c.field(L("Banka_Borc")).setValue(98.0);
    c.field(L("Ana_Table")).setValue(double(kart));
    c.field(L("Alt_Table")).setValue(double(taksit));
    c.field(L("Islem_Turu")).setValue(L("Tahsilat"));
    c.field(L("Tarih")).setValue(day(2026, 2, 1));
  });
  for (const auto& [alt, tur] : {std::pair{0, "Tahsilat"}, std::pair{0, "Tediye"}, std::pair{3, "Tahsilat"}})
    db->exec(L("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu) VALUES (:a, :b, :t)"),
             {{L("a"), r}, {L("b"), alt}, {L("t"), L(tur)}});

  const QDateTime yeni = day(2026, 3, 5);
  header().edit();
  header().field(L("Tarih")).setValue(yeni);
  m->Kaydet();

  const SqlParams t{{L("t"), yeni}};
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Tarih = :t"), t), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Tarih = :t AND Alt_Table IN (:a, :b)"),
                  {{L("t"), yeni}, {L("a"), kart}, {L("b"), nakit}}),
            2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Tarih = :t AND Ay = '03.2026'"), t), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = 'TVisa1KART' AND Tarih = :t"),
                  {{L("t"), day(2026, 2, 1)}}),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana WHERE Tarih = :t"), {{L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}}),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo WHERE Alt_Islem_No = 0 AND Islem_Turu = 'Tahsilat'")), 0);
  EXPECT_EQ(lines().field(L("Tarih")).asDateTime(), yeni);
  expectSound();
}

// A line due on the receipt's old date is due on its new date, with its
// movement and ledger rows; a line due on another day keeps its due date.
TEST_P(TahsilatMakbuzu, ALineDueOnTheOldDateMovesWithTheReceipt) {
  receipt(L("Tahsilat"));
  const QDateTime eski = header().field(L("Tarih")).asDateTime();
  const QDateTime sonra = eski.addDays(20);
  const qint64 ayni = line(100, {}, [&](Dataset& d) { d.field(L("Vade_Tarihi")).setValue(eski); });
  const qint64 baska = line(50, {}, [&](Dataset& d) { d.field(L("Vade_Tarihi")).setValue(sonra); });
  const QDateTime yeni = eski.addDays(3);
  header().edit();
  header().field(L("Tarih")).setValue(yeni);
  m->Kaydet();
  for (const auto& [no, vade] : {std::pair{ayni, yeni}, std::pair{baska, sonra}}) {
    SCOPED_TRACE(no);
    const SqlParams p{{L("n"), no}};
    EXPECT_EQ(db->scalar(L("SELECT Vade_Tarihi FROM Taksilat_Alt WHERE Kayit_No = :n"), p).toDateTime(), vade);
    EXPECT_EQ(cari(no, "Vade_Tar").toDateTime(), vade);
    EXPECT_EQ(db->scalar(L("SELECT Vade FROM GCari WHERE Alt_Table = :n"), p).toDateTime(), vade);
  }
  expectSound();
}

// Another account on a saved receipt posts every line again to it, each in
// its own row; another rate converts every line again and the totals follow.
TEST_P(TahsilatMakbuzu, AnAccountOrRateChangePostsEveryLineAgain) {
  const qint64 r = receipt(L("Tahsilat"), L("USD"), 30);
  const qint64 a = line(600, L("TL"));
  const qint64 b = line(10);
  const qint64 rowA = cari(a, "Cari_Kayit_No").toLongLong(), rowB = cari(b, "Cari_Kayit_No").toLongLong();
  db->exec(L("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu) VALUES (:a, 0, 'Tahsilat')"),
           {{L("a"), r}});

  m->Hesap_Aktar({L("M2"), L("C2"), L("AYŞE"), L("KAYA"), QString(), QString(), QString()});
  m->Kaydet();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Car_Kod = 'C2' AND Ana_Table = :r"), {{L("r"), r}}), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Car_Kod = 'C2'")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Car_Kod = 'C2'")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  EXPECT_EQ(cari(a, "Cari_Kayit_No").toLongLong(), rowA);
  EXPECT_EQ(cari(b, "Cari_Kayit_No").toLongLong(), rowB);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo")), 0);
  // The VAT inside the amounts splits the local totals, not their sum.
  const auto sums = [&] {
    return L("%1 %2").arg(number(L("SELECT Toplam FROM TahsilatMak WHERE Kayit_No = :r"), {{L("r"), r}}))
        .arg(number(L("SELECT GToplam FROM TahsilatMak WHERE Kayit_No = :r"), {{L("r"), r}}));
  };
  EXPECT_EQ(sums(), L("30 900"));
  expectSound();

  header().edit();
  header().field(L("Kur")).setValue(40.0);
  m->Kaydet();
  EXPECT_EQ(number(L("SELECT Kur FROM TahsilatKur WHERE Tahsilat_No = :r AND Kisaltma = 'USD'"), {{L("r"), r}}), 40);
  EXPECT_NEAR(cari(a, "Cari_Alacak").toDouble(), 15, 1e-9);
  EXPECT_NEAR(cari(b, "Cari_Alacak_TL").toDouble(), 400, 1e-9);
  EXPECT_EQ(sums(), L("25 1000"));
  EXPECT_EQ(numberOf(header(), L("GToplam")), 1000);
  expectSound();
}

// Another currency on a saved receipt takes its rate from the receipt's row
// and moves every line's account side into it.
TEST_P(TahsilatMakbuzu, ACurrencyChangeMovesTheAccountSide) {
  const qint64 r = receipt(L("Tahsilat"));
  const qint64 n = line(10, L("USD"));
  EXPECT_EQ(cari(n, "Cari_Alacak").toDouble(), 300);
  db->exec(L("UPDATE TahsilatKur SET Kur = 31 WHERE Tahsilat_No = :r AND Kisaltma = 'USD'"), {{L("r"), r}});
  m->TableTahsilatKur.requery();
  header().edit();
  header().field(L("Doviz")).setValue(L("USD"));
  EXPECT_EQ(numberOf(header(), L("Kur")), 31);
  m->Kaydet();
  EXPECT_EQ(cari(n, "Kur").toString(), L("USD"));
  EXPECT_EQ(cari(n, "Cari_Alacak").toDouble(), 10);
  EXPECT_EQ(cari(n, "Cari_Alacak_TL").toDouble(), 310);
  EXPECT_EQ(cari(n, "Kasa_Borc_TL").toDouble(), 310);
  EXPECT_EQ(number(L("SELECT Cevrilecek FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), n}}), 10);
  EXPECT_EQ(number(L("SELECT Toplam FROM TahsilatMak WHERE Kayit_No = :r"), {{L("r"), r}}), 10);
  EXPECT_EQ(number(L("SELECT GToplam FROM TahsilatMak WHERE Kayit_No = :r"), {{L("r"), r}}), 310);
  expectSound();
}

// A header save whose re-posting fails on its second line writes nothing:
// the header, its rate row, the first line already posted again and every
// movement and voucher line stay as they were, and the change stays for the
// user to save again.
TEST_P(TahsilatMakbuzu, AFailedRepostingLeavesTheReceiptAsItWas) {
  const qint64 r = receipt(L("Tahsilat"), L("USD"), 30);
  const qint64 a = line(10);
  const qint64 b = line(20, {}, [](Dataset& d) {
    d.field(L("Muhasebe_Kodu")).setValue(L("100.01"));
    d.field(L("Krs_Muhs_Kodu")).setValue(L("999.99"));
  });
  const QString before = totals(r);
  {
    WindowHooks hooks = windowHooks;
    hooks.notice = [](const QString& text, const QString&, double) {
      if (text.contains(L("999.99"))) throw DatabaseError(L("panel yok"));
    };
    WindowHooksScope scope(hooks);
    header().edit();
    header().field(L("Kur")).setValue(40.0);
    EXPECT_ANY_THROW(m->Kaydet());
  }
  EXPECT_EQ(header().state(), DatasetState::Edit);
  EXPECT_EQ(numberOf(header(), L("Kur")), 40);
  EXPECT_EQ(number(L("SELECT Kur FROM TahsilatMak WHERE Kayit_No = :r"), {{L("r"), r}}), 30);
  EXPECT_EQ(number(L("SELECT Kur FROM TahsilatKur WHERE Tahsilat_No = :r AND Kisaltma = 'USD'"), {{L("r"), r}}), 30);
  EXPECT_EQ(totals(r), before);
  EXPECT_EQ(number(L("SELECT TLTutar FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), a}}), 300);
  EXPECT_EQ(cari(a, "Cari_Alacak_TL").toDouble(), 300);
  EXPECT_EQ(cari(b, "Cari_Alacak_TL").toDouble(), 600);
  EXPECT_EQ(vouchers(b), L("MUH_KOD 100.01 600 0, MUH_KS_KOD 999.99 0 600"));
  expectSound();

  m->Kaydet();
  EXPECT_EQ(cari(a, "Cari_Alacak_TL").toDouble(), 400);
  EXPECT_EQ(vouchers(b), L("MUH_KOD 100.01 800 0, MUH_KS_KOD 999.99 0 800"));
}

// A receipt's delete takes its lines with their postings, its rate rows and
// its open-item links; another receipt keeps all of its own.
TEST_P(TahsilatMakbuzu, AReceiptIsDeletedWithAllOfIt) {
  const qint64 kalan = receipt(L("Tahsilat"));
  line(70);
  const qint64 r = receipt(L("Tahsilat"), L("TL"), 0, L("120.01"));
  line(100, {}, setting("Muhasebe_Kodu", L("100.01")));
  line(5, L("USD"));
  for (const auto& [ana, alt, tur] :
       {std::tuple{r, 0, "Tahsilat"}, std::tuple{r, 0, "Tediye"}, std::tuple{kalan, 0, "Tahsilat"}})
    db->exec(L("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu) VALUES (:a, :b, :t)"),
             {{L("a"), ana}, {L("b"), alt}, {L("t"), L(tur)}});
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 2);

  m->Makbuz_Sil();
  const SqlParams p{{L("r"), r}};
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatMak WHERE Kayit_No = :r"), p), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :r"), p), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :r"), p), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatKur WHERE Tahsilat_No = :r"), p), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo WHERE Ana_Islem_No = :r"), p), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo WHERE Ana_Islem_No = :k"), {{L("k"), kalan}}), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :k"), {{L("k"), kalan}}), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatKur WHERE Tahsilat_No = :k"), {{L("k"), kalan}}), 3);
  expectSound();
}

// The receipts of a kind in the order date, number, record number: two of
// one date and number in the order they were entered; the last is the one
// entered last; the ends stay where they are.
TEST_P(TahsilatMakbuzu, TheReceiptsAreSteppedThroughInOrder) {
  const struct {
    const char* kind;
    QDateTime tarih;
    double no;
  } rows[] = {
      {"Tahsilat", day(2026, 3, 2), 5},  // 1
      {"Tahsilat", day(2026, 3, 1), 9},  // 2
      {"Tahsilat", day(2026, 3, 3), 1},  // 3
      {"Tediye", day(2026, 3, 1), 1},    // 4
      {"Tahsilat", day(2026, 3, 2), 5},  // 5
  };
  for (const auto& r : rows)
    db->exec(L("INSERT INTO TahsilatMak (Musteri_No, Islem_Turu, Tarih, Makbuz_No) VALUES ('M1', :k, :t, :n)"),
             {{L("k"), L(r.kind)}, {L("t"), r.tarih}, {L("n"), r.no}});
  ASSERT_TRUE(m->Tur_Sec(L("Tahsilat")));
  QStringList walk{QString::number(m->kayitNo())};
  for (int i = 0; i < 4; ++i) {
    m->Sonraki();
    walk << QString::number(m->kayitNo());
  }
  EXPECT_EQ(walk.join(L(" ")), L("2 1 5 3 3"));
  walk = QStringList{};
  for (int i = 0; i < 4; ++i) {
    m->Onceki();
    walk << QString::number(m->kayitNo());
  }
  EXPECT_EQ(walk.join(L(" ")), L("5 1 2 2"));
  m->Son();
  EXPECT_EQ(m->kayitNo(), 5);
  m->Ilk();
  EXPECT_EQ(m->kayitNo(), 2);
  EXPECT_TRUE(m->Makbuz_Ac(4));
  EXPECT_FALSE(m->Makbuz_Ac(99));
  EXPECT_EQ(m->kayitNo(), 0);
  ASSERT_TRUE(m->Tur_Sec(L("Tediye")));
  EXPECT_EQ(m->kayitNo(), 4);
  EXPECT_FALSE(m->Tur_Sec(L("Yok Böyle Bir Tür")));
}

// Every save of the header brings the rate rows along, whatever changed: a
// receipt whose rows are gone gets them again, its own currency's row takes
// the header's rate, and a currency without a row gets none.
TEST_P(TahsilatMakbuzu, EverySaveBringsTheRateRows) {
  const struct {
    const char* why;
    const char* before;  // run on the receipt's rows (:r) before the save
    double kur;          // the header's rate at the save
    const char* rows;
  } cases[] = {
      {"the rows gone", "DELETE FROM TahsilatKur WHERE Tahsilat_No = :r", 32, "EUR 35, TL 1, USD 32"},
      {"its own row changed elsewhere", "UPDATE TahsilatKur SET Kur = 10 WHERE Kisaltma = 'USD' AND Tahsilat_No = :r",
       32, "EUR 35, TL 1, USD 32"},
      {"a new rate", "", 33, "EUR 35, TL 1, USD 33"},
      {"its own row gone", "DELETE FROM TahsilatKur WHERE Kisaltma = 'USD' AND Tahsilat_No = :r", 32,
       "EUR 35, TL 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const qint64 r = receipt(L("Tahsilat"), L("USD"), 32);
    if (*c.before) db->exec(L(c.before), {{L("r"), r}});
    header().edit();
    header().field(L("Aciklama")).setValue(L(c.why));
    header().field(L("Kur")).setValue(c.kur);
    m->Kaydet();
    ASSERT_FALSE(header().editing());
    QStringList rows;
    QSqlQuery& q = db->run(L("SELECT Kisaltma, Kur FROM TahsilatKur WHERE Tahsilat_No = :r ORDER BY Kisaltma"),
                           {{L("r"), r}});
    while (q.next()) rows << L("%1 %2").arg(q.value(0).toString()).arg(q.value(1).toDouble());
    db->release(q);
    EXPECT_EQ(rows.join(L(", ")), L(c.rows));
    EXPECT_EQ(m->TableTahsilatKur.recordCount(), rows.size());
  }
}

// A move to another receipt, a new one and a search's choice save what is
// pending as the save does, the header before the line: a line typed and
// then the header changed are both saved, with the line's movement. A
// receipt without its account or a refused line stops the move, and the
// receipt stays with what was typed.
TEST_P(TahsilatMakbuzu, PendingChangesAreSavedBeforeTheReceiptMoves) {
  const qint64 r1 = receipt(L("Tahsilat"));
  const qint64 l1 = line(100);
  const qint64 r2 = receipt(L("Tahsilat"));
  line(20);
  const struct {
    const char* name;
    std::function<void()> move;
  } moves[] = {
      {"Ilk", [&] { m->Ilk(); }},       {"Son", [&] { m->Son(); }},
      {"Onceki", [&] { m->Onceki(); }}, {"Sonraki", [&] { m->Sonraki(); }},
      {"Makbuz_Ac", [&] { m->Makbuz_Ac(r2); }}, {"Yeni", [&] { m->Yeni(); }},
  };
  double miktar = 100;
  for (const auto& mv : moves) {
    SCOPED_TRACE(mv.name);
    ASSERT_TRUE(m->Makbuz_Ac(r1));
    ASSERT_TRUE(lines().locate(L("Kayit_No"), l1));
    lines().edit();
    lines().field(L("Miktar")).setValue(miktar += 5);
    header().edit();
    header().field(L("Aciklama")).setValue(L(mv.name));
    mv.move();
    EXPECT_FALSE(lines().editing());
    EXPECT_NE(header().state(), DatasetState::Edit);
    EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM TahsilatMak WHERE Kayit_No = :r"), {{L("r"), r1}}).toString(),
              L(mv.name));
    EXPECT_EQ(number(L("SELECT Miktar FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), l1}}), miktar);
    EXPECT_EQ(cari(l1, "Cari_Alacak").toDouble(), miktar);
    if (header().state() == DatasetState::Insert) header().cancel();

    // A new receipt without its account.
    m->Yeni();
    try {
      mv.move();
      ADD_FAILURE() << "moved from a receipt without its account";
    } catch (const UserError& e) {
      EXPECT_EQ(e.caption(), L("Müşteri Bilgisi"));
    }
    EXPECT_EQ(header().state(), DatasetState::Insert);
    header().cancel();

    // A line without its amount.
    ASSERT_TRUE(m->Makbuz_Ac(r1));
    ASSERT_TRUE(lines().locate(L("Kayit_No"), l1));
    lines().edit();
    lines().field(L("Miktar")).setValue(0.0);
    EXPECT_THROW(mv.move(), Abort);
    EXPECT_EQ(lines().state(), DatasetState::Edit);
    EXPECT_EQ(m->Reddedilen_Alan, L("Miktar"));
    EXPECT_EQ(m->kayitNo(), r1);
    lines().cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatMak")), 2);
  expectSound();
}

// The lines' columns carry their labels into any grid that shows them
// without captions of its own.
TEST_P(TahsilatMakbuzu, LineColumnsCarryTheirLabels) {
  receipt(L("Tahsilat"));
  line(10);
  DataGrid grid;
  QVector<GridColumn> columns;
  for (const char* name : {"Miktar", "Vade_Tarihi", "Aciklama", "Kdv_Dur"}) columns << GridColumn{L(name)};
  grid.setColumns(columns);
  grid.setDataset(&lines());
  QStringList captions;
  for (int c = 0; c < grid.model()->columnCount(); ++c)
    captions << grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(captions.join(L(", ")), L("Miktar, Vade Tarihi, Açıklama, Kdv Durum"));
  grid.setDataset(nullptr);
}

// What a receipt's postings read is found by index: the receipt saved, a
// line with its movement, ledger rows and voucher lines, the line changed
// and the receipt deleted, on both engines.
TEST_P(TahsilatMakbuzu, ItsPostingsReadTheirRowsThroughIndexes) {
  fixtures::StatementLog log(DataModule1->ADOZNT);
  const qint64 r = receipt(L("Tahsilat"), L("TL"), 0, L("120.01"));
  const qint64 n = line(100, L("TL"), setting("Muhasebe_Kodu", L("100.01")));
  change(n, setting("Miktar", 150.0));
  line(20, L("USD"));
  ASSERT_GT(r, 0);
  m->Makbuz_Sil();
  ASSERT_GT(log.statements().size(), 20);
  const QStringList scans = fixtures::fullScans(*db, log.statements(), fixtures::postingTables());
  EXPECT_TRUE(scans.isEmpty()) << scans.size() << " statements read a growing table whole:\n"
                               << scans.join(L("\n")).toStdString();
}
