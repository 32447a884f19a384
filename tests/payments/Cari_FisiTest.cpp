// The account vouchers' rules, driven through the voucher's datasets as the
// window drives them: each line's money movements by kind and settlement,
// the accounting lines per code, the refusals and the column each names,
// the header's date pushed to the lines and movements, the deletes with
// what they posted, a line posted again, the bulk voucher and the
// maintenance commands.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlRecord>
#include <functional>
#include <memory>

#include "PaymentsFixture.h"
#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "payments/Cari_Fisi.h"

namespace {

QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

class CariFisi : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    createReceiptTables();
    // The invariants look at the stock lines as well; the meeting expenses
    // are the source of some lines.
    fixtures::createTables(*db, {"Satis_Alt", "Depo_Stoklari", "Gorusme_Harc"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    seedReceiptSettings();
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde = '0'"));
    DataModule2->TableSistem.requery();
    for (const auto& [kod, ad] : {std::pair{"100.01", "MERKEZ KASA"}, std::pair{"102.01", "BANKA"},
                                  std::pair{"120.01", "ALICILAR"}, std::pair{"770.01", "GENEL GİDERLER"}})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :a)"), {{L("k"), L(kod)}, {L("a"), L(ad)}});
    // The register: a customer with an accounting code, one without, a
    // second account, a personnel account and an expense account.
    for (const auto& [kod, ad, muh] : {std::tuple{"C1", "ALİ", "120.01"}, std::tuple{"C3", "CAN", ""},
                                       std::tuple{"C2", "AYŞE", ""}, std::tuple{"P1", "VELİ", ""},
                                       std::tuple{"G1", "KİRA", ""}, std::tuple{"İŞÇİ1", "IŞIK", ""}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Telefon1, Muh_Kod) VALUES (:k, :a, 'SOYAD', '555', :m)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("m"), L(muh)}});
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B1', 'ZİRAAT', 'MERKEZ', 'TL')"));
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B2', 'GARANTİ', 'ŞİŞLİ', 'USD')"));
    savedKasa = Varsayilan_Kasa_Kodu;
    Varsayilan_Kasa_Kodu = L("K1");
    m = std::make_unique<Cari_Fisi>(DataModule1->ADOZNT);
  }
  void TearDown() override {
    m.reset();
    Varsayilan_Kasa_Kodu = savedKasa;
    PaymentsTest::TearDown();
  }

  Dataset& header() { return m->TableTahsilatMak; }
  Dataset& lines() { return m->TableTahsilat_Alt; }

  // A new voucher of the kind, saved; its Kayit_No.
  qint64 voucher(const QString& kind) {
    EXPECT_TRUE(m->Tur_Sec(kind));
    m->Yeni();
    EXPECT_FALSE(header().editing());
    return m->kayitNo();
  }

  using Set = std::function<void(Dataset&)>;
  static Set with(const char* name, const QVariant& value) {
    return [name, value](Dataset& d) { d.field(QLatin1String(name)).setValue(value); };
  }
  static Set all(std::initializer_list<Set> sets) {
    std::vector<Set> v(sets);
    return [v](Dataset& d) {
      for (const Set& s : v) s(d);
    };
  }

  // Adds a line of account `kod` and `miktar`, gives it what `set` sets and
  // saves it; its Kayit_No.
  qint64 line(const char* kod, double miktar, const Set& set = {}) {
    m->Satir_Ekle();
    Dataset& l = lines();
    l.field(L("Car_Kod")).setValue(L(kod));
    l.field(L("Miktar")).setValue(miktar);
    if (set) set(l);
    m->Kaydet();
    EXPECT_FALSE(l.editing());
    return l.field(L("Kayit_No")).asInteger();
  }

  // Edits line `no` as the grid does and saves it.
  void change(qint64 no, const Set& set) {
    Dataset& l = lines();
    ASSERT_TRUE(l.locate(L("Kayit_No"), no));
    l.edit();
    set(l);
    m->Kaydet();
    EXPECT_FALSE(l.editing());
  }

  QString hesapNo(qint64 no) {
    return db->scalar(L("SELECT Hesap_No FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), no}}).toString();
  }
  QString mainKey(qint64 no) { return QString::number(no) + hesapNo(no); }
  QString secondKey(qint64 no) { return QString::number(no) + L("GNL") + hesapNo(no); }

  // A column of the movement keyed `key`; invalid when there is none.
  QVariant cari(const QString& key, const QString& column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cari_Kodu_A = :k").arg(column), {{L("k"), key}});
  }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  double number(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toDouble(); }

  // "column=value ..." against the movement keyed `key`: numbers compare
  // as numbers (an empty column as 0), texts as texts ("-" an empty text).
  void expectRow(const QString& key, const char* expected) {
    ASSERT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key}}), 1) << key.toStdString();
    for (const QString& pair : L(expected).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString column = pair.section(QLatin1Char('='), 0, 0);
      QString want = pair.section(QLatin1Char('='), 1).replace(QLatin1Char('_'), QLatin1Char(' '));
      const QVariant got = cari(key, column);
      bool numeric = false;
      const double n = want.toDouble(&numeric);
      if (numeric)
        EXPECT_NEAR(got.toDouble(), n, 1e-9) << column.toStdString();
      else
        EXPECT_EQ(got.toString(), want == L("-") ? QString() : want) << column.toStdString();
    }
  }

  // The accounting lines of voucher `key` of `kind`: "Tip_Kod Kod Borc
  // Alacak", by line kind and code; "yok" without the voucher.
  QString accounting(qint64 key, const QString& kind) {
    if (count(L("SELECT COUNT(*) FROM Fis_Ana WHERE Balmo_Islem_Turu = :t AND Balmo_Kayit_No = :n"),
              {{L("t"), kind}, {L("n"), key}}) == 0)
      return L("yok");
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT a.Tip_Kod, a.Kod, a.Borc, a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = "
                             "f.Kayit_No WHERE f.Balmo_Islem_Turu = :t AND f.Balmo_Kayit_No = :n ORDER BY a.Tip_Kod, "
                             "a.Kod"),
                           {{L("t"), kind}, {L("n"), key}});
    while (q.next())
      out << L("%1 %2 %3 %4")
                 .arg(q.value(0).toString(), q.value(1).toString())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble());
    db->release(q);
    return out.join(L(", "));
  }

  // Every movement of a voucher kind belongs to a live line of a live
  // voucher, keyed by the line's number and link text ("GNL" between them
  // for the second row), and a line not on credit has its own row.
  QStringList voucherMovementFaults() {
    QStringList faults;
    QSqlQuery& q = db->run(
        L("SELECT c.Cari_Kodu_A, c.Ana_Table, c.Alt_Table, t.Kayit_No, t.Makbuz_No, t.Hesap_No FROM Cari c LEFT JOIN "
          "Taksilat_Alt t ON t.Kayit_No = c.Ana_Table WHERE c.Islem_Turu IN ('Cari Borçlandır', 'Cari Alacaklandır', "
          "'Personel Maaş', 'Genel Giderler')"),
        {});
    while (q.next()) {
      const QString key = q.value(0).toString();
      if (q.value(3).isNull()) {
        faults << L("Cari %1: no line %2").arg(key).arg(q.value(1).toDouble());
        continue;
      }
      const QString n = QString::number(q.value(3).toLongLong());
      if (key != n + q.value(5).toString() && key != n + L("GNL") + q.value(5).toString())
        faults << L("Cari %1: line %2 keys it otherwise").arg(key, n);
      if (q.value(2).toDouble() != q.value(4).toDouble())
        faults << L("Cari %1: names voucher %2, its line is of %3").arg(key).arg(q.value(2).toDouble()).arg(
            q.value(4).toDouble());
    }
    db->release(q);
    QSqlQuery& l = db->run(
        L("SELECT t.Kayit_No FROM Taksilat_Alt t WHERE t.Islem_Turu IN ('Cari Borçlandır', 'Cari Alacaklandır', "
          "'Personel Maaş', 'Genel Giderler') AND t.Odeme_Sekli <> 'Açık Hesap' AND NOT EXISTS (SELECT 1 FROM Cari c "
          "WHERE c.Cari_Kodu_A = CAST(t.Kayit_No AS TEXT) || t.Hesap_No)"),
        {});
    while (l.next()) faults << L("line %1 has no movement").arg(l.value(0).toLongLong());
    db->release(l);
    return faults;
  }

  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db) +
                               fixtures::unbalancedVoucherFaults(*db) + voucherMovementFaults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  // The voucher's rows as a text, without the clock of their save: what a
  // second posting must leave as it found.
  QString snapshot() {
    QStringList out;
    for (const char* sql :
         {"SELECT Cari_Kayit_No, Cari_Kodu_A, Car_Kod, Cari_Borc, Cari_Borc_TL, Cari_Alacak, Cari_Alacak_TL, "
          "Kasa_Alacak, Banka_Alacak, Tarih, Fatura, Aciklama FROM Cari ORDER BY Cari_Kayit_No",
          "SELECT Cari_Kod, Borc, Alacak, Tarih, Islem_No FROM GCari ORDER BY Cari_Kod",
          "SELECT Kayit_No, Tarih, Borc, Alacak, Islem_Kayit_No FROM Fis_Ana ORDER BY Kayit_No",
          "SELECT Kayit_no, Kod, Tip_Kod, Borc, Alacak FROM Fis_Alt ORDER BY Kayit_no",
          "SELECT Kayit_No, GToplam, Tarih FROM TahsilatMak ORDER BY Kayit_No",
          "SELECT Kayit_No, TLTutar, Kur FROM Taksilat_Alt ORDER BY Kayit_No",
          "SELECT Kayit_No, Kisaltma, Kur FROM TahsilatKur ORDER BY Kayit_No"}) {
      QSqlQuery& q = db->run(QString::fromUtf8(sql), {});
      while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
        out << row.join(L("|"));
      }
      db->release(q);
      out << L("--");
    }
    return out.join(L("\n"));
  }

  std::unique_ptr<Cari_Fisi> m;
  QString savedKasa;
};
BALMO_ON_BOTH_ENGINES(CariFisi);

}  // namespace

// A new voucher is saved at once with its rate rows; a new line takes its
// defaults; a code typed in lower case is the register's in upper case with
// the account's name; a line needs a voucher.
TEST_P(CariFisi, NewVoucherAndLineDefaults) {
  EXPECT_TRUE(m->Tur_Sec(Islem_Genel_Giderler));
  EXPECT_EQ(m->kind(), Islem_Genel_Giderler);
  EXPECT_EQ(m->kayitNo(), 0);
  try {
    m->Satir_Ekle();
    ADD_FAILURE() << "a line without a voucher";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Öncelikle İşlem Yapacağınız Cari Kartı Belirtiniz...!"));
    EXPECT_EQ(e.caption(), L("Cari Kart Belirtim"));
  }
  EXPECT_FALSE(lines().editing());
  EXPECT_FALSE(m->Tur_Sec(L("Yok Böyle Bir Tür")));
  EXPECT_EQ(m->kind(), Islem_Genel_Giderler);

  const qint64 key = voucher(Islem_Genel_Giderler);
  EXPECT_GT(key, 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatMak WHERE Kayit_No = :n AND Islem_Turu = :t AND Tarih = :d"),
                  {{L("n"), key}, {L("t"), Islem_Genel_Giderler}, {L("d"), day(QDate::currentDate().year(),
                                                                                QDate::currentDate().month(),
                                                                                QDate::currentDate().day())}}),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatKur WHERE Tahsilat_No = :n"), {{L("n"), key}}), 3);

  m->Satir_Ekle();
  Dataset& l = lines();
  EXPECT_EQ(l.state(), DatasetState::Insert);
  EXPECT_EQ(l.field(L("Makbuz_No")).asInteger(), key);
  EXPECT_EQ(textOf(l, L("Islem_Turu")), Islem_Genel_Giderler);
  EXPECT_EQ(l.field(L("Tarih")).asDateTime(), header().field(L("Tarih")).asDateTime());
  EXPECT_EQ(textOf(l, L("Doviz")), L("TL"));
  EXPECT_EQ(numberOf(l, L("Kur")), 1);
  EXPECT_EQ(textOf(l, L("Odeme_Sekli")), L("Nakit"));
  EXPECT_EQ(textOf(l, L("Kasa_Kodu")), L("K1"));
  EXPECT_EQ(textOf(l, L("Kdv_Dur")), L("Dahil"));
  EXPECT_EQ(numberOf(l, L("Kdv")), 0);
  EXPECT_FALSE(textOf(l, L("Hesap_No")).isEmpty());

  l.field(L("Car_Kod")).setValue(L("işçi1"));
  EXPECT_EQ(textOf(l, L("Car_Kod")), L("İŞÇİ1"));
  EXPECT_EQ(textOf(l, L("Ad")), L("IŞIK"));
  EXPECT_EQ(textOf(l, L("Telefon")), L("555"));
  // A currency Para lacks becomes the company's; a bank account brings
  // its own currency with its rate.
  l.field(L("Doviz")).setValue(L("XYZ"));
  EXPECT_EQ(textOf(l, L("Doviz")), L("TL"));
  l.field(L("Odeme_Sekli")).setValue(L("Banka"));
  l.field(L("Banka_Hesap")).setValue(L("B2"));
  EXPECT_EQ(textOf(l, L("Doviz")), L("USD"));
  EXPECT_EQ(numberOf(l, L("Kur")), 30);
  // A bank account that is not there is not kept.
  l.field(L("Banka_Hesap")).setValue(L("B9"));
  EXPECT_EQ(textOf(l, L("Banka_Hesap")), QString());
  // A settlement other than the three is cash, which names no bank account.
  l.field(L("Odeme_Sekli")).setValue(L("Çek"));
  EXPECT_EQ(textOf(l, L("Odeme_Sekli")), L("Nakit"));
  l.cancel();
}

// An account the register lacks asks the picker with the code before the
// change; a cancelled pick leaves a new line without a code and gives an
// edited line its code back.
TEST_P(CariFisi, AnUnknownAccountAsksThePicker) {
  voucher(Islem_Personel_Maas);
  QStringList asked;
  QString answer = L("p1");
  m->Cari_Sec = [&](const QString& onceki) {
    asked << onceki;
    return answer;
  };
  m->Satir_Ekle();
  Dataset& l = lines();
  l.field(L("Car_Kod")).setValue(L("X9"));
  EXPECT_EQ(textOf(l, L("Car_Kod")), L("P1"));
  EXPECT_EQ(textOf(l, L("Ad")), L("VELİ"));
  l.field(L("Miktar")).setValue(10.0);
  m->Kaydet();
  const qint64 n = l.field(L("Kayit_No")).asInteger();

  answer.clear();
  ASSERT_TRUE(l.locate(L("Kayit_No"), n));
  l.edit();
  l.field(L("Car_Kod")).setValue(L("X8"));
  EXPECT_EQ(textOf(l, L("Car_Kod")), L("P1"));
  l.cancel();
  m->Satir_Ekle();
  l.field(L("Car_Kod")).setValue(L("X7"));
  EXPECT_EQ(textOf(l, L("Car_Kod")), QString());
  l.cancel();
  EXPECT_EQ(asked, (QStringList{QString(), L("P1"), QString()}));
}

// The movement of a line by kind and settlement: which sides move, in which
// currency, the direction flag, the cash desk or bank account, and the
// columns every row carries.
TEST_P(CariFisi, ALinePostsItsMovement) {
  const struct {
    const char* name;
    const QString& kind;
    const char* kod;
    double miktar;
    Set set;
    const char* row;
    int ledgerRows;
  } cases[] = {
      {"salary in cash", Islem_Personel_Maas, "P1", 1000, {},
       "Car_Kod=P1 Kasa_Alacak=1000 Kasa_Alacak_TL=1000 Banka_Alacak=0 Cari_Borc=1000 Cari_Borc_TL=1000 "
       "Cari_Alacak=1000 Cari_Alacak_TL=1000 Odeme_Ces=Nakit B_A=A Kasa_Kodu=K1 Kasa_Kur=TL Banka_Kur=TL Kur=TL "
       "Hesap_No=- Aciklama=MAAŞ",
       2},
      {"expense from a bank account", Islem_Genel_Giderler, "G1", 500,
       all({with("Odeme_Sekli", L("Banka")), with("Banka_Hesap", L("B1"))}),
       "Car_Kod=G1 Kasa_Alacak=0 Banka_Alacak=500 Banka_Alacak_TL=500 Cari_Borc=500 Cari_Alacak=500 Odeme_Ces=Banka "
       "B_A=A Hesap_No=B1 Banka=ZİRAAT Sube=MERKEZ Kasa_Kodu=-",
       2},
      {"salary in dollars from a dollar account", Islem_Personel_Maas, "P1", 20,
       all({with("Odeme_Sekli", L("Banka")), with("Banka_Hesap", L("B2"))}),
       "Banka_Alacak=20 Banka_Alacak_TL=600 Cari_Borc=20 Cari_Borc_TL=600 Cari_Alacak_TL=600 Banka_Kur=USD Kur=USD "
       "Kasa_Kur=USD Banka=GARANTİ Sube=ŞİŞLİ",
       2},
      {"debit in dollars", Islem_Cari_Borclandir, "C3", 10, with("Doviz", L("USD")),
       "Car_Kod=C3 Cari_Borc=10 Cari_Borc_TL=300 Cari_Alacak=0 Kasa_Alacak=0 Kur=USD Odeme_Ces=Nakit B_A=A", 1},
      {"credit in liras", Islem_Cari_Alacaklandir, "C3", 250, {},
       "Car_Kod=C3 Cari_Alacak=250 Cari_Alacak_TL=250 Cari_Borc=0 Kasa_Alacak=0 Kur=TL Odeme_Ces=Nakit B_A=S", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("UPDATE Para SET Kur = 30 WHERE Kisaltma = 'USD'"));
    const qint64 key = voucher(c.kind);
    // The voucher's own rate row (30) counts, not today's rate.
    db->exec(L("UPDATE Para SET Kur = 31 WHERE Kisaltma = 'USD'"));
    const qint64 n = line(c.kod, c.miktar, all({with("Aciklama", L("MAAŞ")), with("Vade_Tarihi", day(2026, 5, 1)),
                                                c.set ? c.set : Set([](Dataset&) {})}));
    const QString k = mainKey(n);
    expectRow(k, c.row);
    expectRow(k, QString(L("Islem_Turu=") + QString(c.kind).replace(QLatin1Char(' '), QLatin1Char('_')) +
                         L(" Fatura=") + QString::number(key) + L(" Ana_Table=") + QString::number(n) +
                         L(" Alt_Table=") + QString::number(key))
                     .toUtf8()
                     .constData());
    EXPECT_EQ(cari(k, L("Vade_Tar")).toDateTime(), day(2026, 5, 1));
    EXPECT_EQ(cari(secondKey(n), L("Cari_Kayit_No")), QVariant());
    const qint64 row = cari(k, L("Cari_Kayit_No")).toLongLong();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No = :c"), {{L("c"), row}}), c.ledgerRows);
    EXPECT_NEAR(numberOf(header(), L("GToplam")), numberOf(lines(), L("TLTutar")), 1e-9);
    EXPECT_NEAR(number(L("SELECT GToplam FROM TahsilatMak WHERE Kayit_No = :n"), {{L("n"), key}}),
                numberOf(lines(), L("TLTutar")), 1e-9);
    expectSound();
  }
}

// Settled again another way, a line keeps its row and rewrites its sides;
// on credit it has no row of its own, only the second account's.
TEST_P(CariFisi, ChangingTheSettlementRewritesTheRows) {
  voucher(Islem_Genel_Giderler);
  const qint64 n = line("G1", 1000);
  const QString k = mainKey(n);
  const qint64 row = cari(k, L("Cari_Kayit_No")).toLongLong();
  expectRow(k, "Kasa_Alacak=1000 Banka_Alacak=0 Odeme_Ces=Nakit Kasa_Kodu=K1");

  change(n, all({with("Odeme_Sekli", L("Banka")), with("Banka_Hesap", L("B1"))}));
  EXPECT_EQ(cari(k, L("Cari_Kayit_No")).toLongLong(), row);
  expectRow(k, "Kasa_Alacak=0 Kasa_Alacak_TL=0 Banka_Alacak=1000 Banka_Alacak_TL=1000 Hesap_No=B1 Banka=ZİRAAT "
               "Sube=MERKEZ Odeme_Ces=Banka Kasa_Kodu=-");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  expectSound();

  change(n, all({with("Odeme_Sekli", L("Açık Hesap")), with("Gider_Yap_Car_Kod", L("c2"))}));
  EXPECT_EQ(textOf(lines(), L("Gider_Yap_Car_Kod")), L("C2"));
  EXPECT_EQ(textOf(lines(), L("Gider_Yap_Ad")), L("AYŞE"));
  EXPECT_EQ(textOf(lines(), L("Banka_Hesap")), QString());
  EXPECT_EQ(cari(k, L("Cari_Kayit_No")), QVariant());
  expectRow(secondKey(n), "Car_Kod=C2 Cari_Alacak=1000 Cari_Alacak_TL=1000 Cari_Borc=0 Odeme_Ces=Açık_Hesap B_A=A "
                          "Aciklama=G1_Giderine_Mahsuben_Karşı_Hesabın_Borçlandırılması");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 1);
  expectSound();

  change(n, with("Odeme_Sekli", L("Nakit")));
  EXPECT_EQ(textOf(lines(), L("Gider_Yap_Car_Kod")), QString());
  EXPECT_EQ(cari(secondKey(n), L("Cari_Kayit_No")), QVariant());
  expectRow(k, "Kasa_Alacak=1000 Banka_Alacak=0 Hesap_No=- Banka=- Odeme_Ces=Nakit Kasa_Kodu=K1 Car_Kod=G1");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  expectSound();

  // On credit, an account debit or credit moves nothing.
  voucher(Islem_Cari_Borclandir);
  const qint64 b = line("C3", 300, all({with("Odeme_Sekli", L("Açık Hesap")), with("Gider_Yap_Car_Kod", L("C2"))}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), b}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), b}}), 1);
  expectSound();
}

// The voucher's accounting lines: one per code and side with the sum of the
// lines that carry it, the header's kind and description; a code a line
// leaves loses what that line gave it.
TEST_P(CariFisi, AccountingLinesSumTheLinesPerCode) {
  const qint64 key = voucher(Islem_Cari_Borclandir);
  header().edit();
  header().field(L("Aciklama")).setValue(L("MAYIS"));
  m->Kaydet();
  const Set karsi = with("Krs_Muhs_Kodu", L("100.01"));
  // C1's register code is the debit side of an account debit.
  const qint64 a = line("C1", 100, karsi);
  EXPECT_EQ(textOf(lines(), L("Muhasebe_Kodu")), L("120.01"));
  const qint64 b = line("C1", 200, karsi);
  line("C3", 50);
  EXPECT_EQ(accounting(key, Islem_Cari_Borclandir), L("MUH_KOD 120.01 300 0, MUH_KS_KOD 100.01 0 300"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt WHERE Aciklama = :a"), {{L("a"), L("Cari Borçlandır MAYIS")}}), 2);
  EXPECT_EQ(number(L("SELECT GToplam FROM TahsilatMak WHERE Kayit_No = :n"), {{L("n"), key}}), 350);
  expectSound();

  change(b, with("Krs_Muhs_Kodu", L("102.01")));
  EXPECT_EQ(accounting(key, Islem_Cari_Borclandir),
            L("MUH_KOD 120.01 300 0, MUH_KS_KOD 100.01 0 100, MUH_KS_KOD 102.01 0 200"));
  expectSound();

  change(a, with("Miktar", 150.0));
  EXPECT_EQ(accounting(key, Islem_Cari_Borclandir),
            L("MUH_KOD 120.01 350 0, MUH_KS_KOD 100.01 0 150, MUH_KS_KOD 102.01 0 200"));
  expectSound();

  // A description as long as the header takes still leaves room for the
  // kind in front of it: the accounting lines take what fits.
  header().edit();
  header().field(L("Aciklama")).setValue(QString(250, QLatin1Char('A')));
  m->Kaydet();
  line("C1", 10, karsi);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt WHERE Aciklama = :a"),
                  {{L("a"), QString(L("Cari Borçlandır ") + QString(250, QLatin1Char('A'))).left(255)}}),
            3);
  expectSound();
}

// A line's save or delete is one with its rows, ledger rows, accounting
// lines and total: when any of them cannot be written, nothing is, and the
// line stays as the user left it.
TEST_P(CariFisi, ALineSaveOrDeleteIsWholeOrNothing) {
  const Set kodlar = all({with("Muhasebe_Kodu", L("770.01")), with("Krs_Muhs_Kodu", L("100.01"))});
  const qint64 key = voucher(Islem_Genel_Giderler);
  const qint64 n = line("G1", 100, kodlar);
  const QString before = snapshot();
  // The ledger out of reach: the movement's ledger rows cannot be written.
  const auto ledger = [this](bool on) {
    db->exec(on ? L("ALTER TABLE GCari_Yok RENAME TO GCari") : L("ALTER TABLE GCari RENAME TO GCari_Yok"));
    for (Connection* c : {db.get(), &DataModule1->ADOZNT}) {
      c->forgetCatalogue();
      c->clearStatementCache();
    }
  };
  ledger(false);

  ASSERT_TRUE(lines().locate(L("Kayit_No"), n));
  lines().edit();
  lines().field(L("Miktar")).setValue(300.0);
  EXPECT_THROW(m->Kaydet(), DatabaseError);
  EXPECT_EQ(lines().state(), DatasetState::Edit);
  EXPECT_EQ(numberOf(lines(), L("Miktar")), 300);

  // A new line waits for the change, which still cannot be saved.
  EXPECT_THROW(m->Satir_Ekle(), DatabaseError);
  ASSERT_EQ(lines().state(), DatasetState::Edit);
  lines().cancel();
  m->Satir_Ekle();
  lines().field(L("Car_Kod")).setValue(L("G1"));
  lines().field(L("Miktar")).setValue(50.0);
  EXPECT_THROW(m->Kaydet(), DatabaseError);
  EXPECT_EQ(lines().state(), DatasetState::Insert);
  lines().cancel();

  ASSERT_TRUE(lines().locate(L("Kayit_No"), n));
  EXPECT_THROW(m->Satir_Sil(), DatabaseError);
  ledger(true);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :n"), {{L("n"), key}}), 1);

  change(n, with("Miktar", 300.0));
  EXPECT_EQ(accounting(key, Islem_Genel_Giderler), L("MUH_KOD 770.01 300 0, MUH_KS_KOD 100.01 0 300"));
  EXPECT_EQ(numberOf(header(), L("GToplam")), 300);
  expectSound();
}

// An account with an accounting code fills its own side; the other side is
// the settlement's: the cash desk's account for cash, the bank account's for
// a bank line. The lines save with both codes and post their voucher.
TEST_P(CariFisi, TheSettlementGivesTheCounterCode) {
  fixtures::createTables(*db, {"Kasa_Turleri"});
  db->forgetCatalogue();
  DataModule1->ADOZNT.forgetCatalogue();
  db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Muhasebe_Kodu) VALUES ('K1', '100.01')"));
  db->exec(L("UPDATE Hesap_No SET Muhasebe_Kodu = '102.01' WHERE Hesap_no = 'B1'"));
  const qint64 key = voucher(Islem_Cari_Borclandir);
  line("C1", 300);
  line("C1", 200, all({with("Odeme_Sekli", L("Banka")), with("Banka_Hesap", L("B1"))}));
  EXPECT_EQ(accounting(key, Islem_Cari_Borclandir),
            L("MUH_KOD 120.01 500 0, MUH_KS_KOD 100.01 0 300, MUH_KS_KOD 102.01 0 200"));
  expectSound();
}

// Every refusal keeps the line as typed, writes nothing, names the column
// the window focuses and tells why.
TEST_P(CariFisi, RefusedLinesNameTheirColumnAndReason) {
  const qint64 key = voucher(Islem_Genel_Giderler);
  const struct {
    const char* name;
    const char* kod;
    double miktar;
    Set set;
    const char* column;
    const char* message;
    const char* caption;
  } cases[] = {
      {"no amount", "G1", 0, {}, "Miktar", "Miktar Sıfırdan Büyük Olmalıdır...!", "Miktar"},
      {"a negative amount", "G1", -5, {}, "Miktar", "Miktar Sıfırdan Büyük Olmalıdır...!", "Miktar"},
      {"no account", "", 10, {}, "Car_Kod", "Cari Kodu Boş Olamaz...!", "Cari Kod"},
      {"an account the register lacks", "X1", 10, {}, "Car_Kod", "X1 Kodlu Cari Kart Bulunamadı...!", "Cari Kod"},
      {"a bank without its account", "G1", 10, with("Odeme_Sekli", L("Banka")), "Banka_Hesap",
       "Banka Hesabını Belirtiniz...!", "Banka Hesabı"},
      {"on credit without the second account", "G1", 10, with("Odeme_Sekli", L("Açık Hesap")), "Gider_Yap_Car_Kod",
       "Açık Hesap Ödemesinde Gideri Yapan Cari Belirtilmelidir...!", "Gideri Yapan Cari"},
      {"the debit code alone", "G1", 10, with("Muhasebe_Kodu", L("770.01")), "Krs_Muhs_Kodu",
       "Karşı Muhasebe Kodu Boş Olamaz...!", "Muhasebe Kodu"},
      {"the counter code alone", "G1", 10, with("Krs_Muhs_Kodu", L("100.01")), "Muhasebe_Kodu",
       "Muhasebe Kodu Boş Olamaz...!", "Muhasebe Kodu"},
      // The register's code of the account fills one side; a desk without
      // an account of its own gives the other none.
      {"an account with a code", "C1", 10, {}, "Muhasebe_Kodu", "Muhasebe Kodu Boş Olamaz...!", "Muhasebe Kodu"},
      {"a rate row of 0", "G1", 10, with("Doviz", L("EUR")), "Doviz",
       "Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (EUR)", "Kur Giriş Hatası"},
  };
  db->exec(L("UPDATE TahsilatKur SET Kur = 0 WHERE Kisaltma = 'EUR' AND Tahsilat_No = :n"), {{L("n"), key}});
  m->TableTahsilatKur.requery();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m->Satir_Ekle();
    Dataset& l = lines();
    if (*c.kod) l.field(L("Car_Kod")).setValue(L(c.kod));
    l.field(L("Miktar")).setValue(c.miktar);
    if (c.set) c.set(l);
    try {
      m->Kaydet();
      ADD_FAILURE() << "saved";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), L(c.message));
      EXPECT_EQ(e.caption(), L(c.caption));
    }
    EXPECT_EQ(m->Reddedilen_Alan, L(c.column));
    EXPECT_EQ(l.state(), DatasetState::Insert);
    EXPECT_EQ(numberOf(l, L("Miktar")), c.miktar);
    l.cancel();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 0);
  }
  // A line saved after a refusal clears the column.
  line("G1", 10);
  EXPECT_EQ(m->Reddedilen_Alan, QString());
  expectSound();
}

// A new date on the header moves the voucher's lines, their rows and their
// ledger rows with it, unless the company keeps them
// (Ana_Sistem2.Muhasebe_Kullanma "True"); the accounting voucher takes the
// new date either way; rows of other documents that share the number stay.
TEST_P(CariFisi, ANewHeaderDateMovesTheLines) {
  for (const bool tut : {false, true}) {
    SCOPED_TRACE(tut ? "kept" : "moved");
    db->exec(L("UPDATE Ana_Sistem2 SET Muhasebe_Kullanma = :v"), {{L("v"), tut ? L("True") : L("False")}});
    const qint64 key = voucher(Islem_Genel_Giderler);
    header().edit();
    header().field(L("Tarih")).setValue(day(2026, 3, 1));
    m->Kaydet();
    const qint64 a = line("G1", 100, all({with("Muhasebe_Kodu", L("770.01")), with("Krs_Muhs_Kodu", L("100.01"))}));
    const qint64 b = line("G1", 200, all({with("Odeme_Sekli", L("Açık Hesap")), with("Gider_Yap_Car_Kod", L("C2"))}));
    // A receipt's row of the same number and kind, not of this voucher.
    db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Car_Kod, Islem_Turu, Fatura, Tarih, Ana_Table, Alt_Table) VALUES "
               "('BASKA', 'C3', :t, :f, :d, 999999, :n)"),
             {{L("t"), Islem_Genel_Giderler}, {L("f"), QString::number(key)}, {L("d"), day(2026, 3, 1)}, {L("n"), key}});

    header().edit();
    header().field(L("Tarih")).setValue(day(2026, 4, 15));
    m->Kaydet();
    const QDateTime beklenen = tut ? day(2026, 3, 1) : day(2026, 4, 15);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :n AND Tarih = :d"),
                    {{L("n"), key}, {L("d"), beklenen}}),
              2);
    EXPECT_EQ(cari(mainKey(a), L("Tarih")).toDateTime(), beklenen);
    EXPECT_EQ(cari(secondKey(b), L("Tarih")).toDateTime(), beklenen);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari g JOIN Cari c ON g.Islem_No = c.Cari_Kayit_No WHERE c.Alt_Table = "
                      ":n AND c.Ana_Table IN (:a, :b) AND g.Tarih = :d AND g.Ay = :ay"),
                    {{L("n"), key},
                     {L("a"), a},
                     {L("b"), b},
                     {L("d"), beklenen},
                     {L("ay"), TDataModule1::Ay_Kodu(beklenen.date())}}),
              3);
    EXPECT_EQ(cari(L("BASKA"), L("Tarih")).toDateTime(), day(2026, 3, 1));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana WHERE Balmo_Kayit_No = :n AND Tarih = :d"),
                    {{L("n"), key}, {L("d"), day(2026, 4, 15)}}),
              1);
    EXPECT_EQ(lines().field(L("Tarih")).asDateTime(), beklenen);
    db->exec(L("DELETE FROM Cari WHERE Cari_Kodu_A = 'BASKA'"));
    expectSound();
  }
}

// A line's delete takes its rows, their ledger rows, the meeting expense
// it was made from and its codes' accounting lines, which the remaining
// lines write again; the last line takes the accounting voucher, the
// header stays with a total of 0.
TEST_P(CariFisi, ALineDeleteTakesWhatItPosted) {
  db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Cari_Kod) VALUES (1, 100, 'TL', 'G1')"));
  db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Cari_Kod) VALUES (2, 70, 'TL', 'G1')"));
  const qint64 harcama = db->scalar(L("SELECT Kayit_No FROM Gorusme_Harc WHERE Sira_No = 1")).toLongLong();
  const qint64 key = voucher(Islem_Genel_Giderler);
  const Set kodlar = all({with("Muhasebe_Kodu", L("770.01")), with("Krs_Muhs_Kodu", L("100.01"))});
  const qint64 a = line("G1", 100, all({kodlar, with("Gid_Islem_Tur", L("Harcamalar")),
                                        with("Gid_Kal", QString::number(harcama))}));
  const qint64 b = line("G1", 50, all({kodlar, with("Odeme_Sekli", L("Açık Hesap")), with("Gider_Yap_Car_Kod", L("C2"))}));
  EXPECT_EQ(accounting(key, Islem_Genel_Giderler), L("MUH_KOD 770.01 150 0, MUH_KS_KOD 100.01 0 150"));
  const qint64 row = cari(mainKey(a), L("Cari_Kayit_No")).toLongLong();

  ASSERT_TRUE(lines().locate(L("Kayit_No"), a));
  m->Satir_Sil();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Kayit_No = :n"), {{L("n"), a}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), a}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No = :c"), {{L("c"), row}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Harc")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Harc WHERE Kayit_No = :n"), {{L("n"), harcama}}), 0);
  EXPECT_EQ(accounting(key, Islem_Genel_Giderler), L("MUH_KOD 770.01 50 0, MUH_KS_KOD 100.01 0 50"));
  EXPECT_EQ(numberOf(header(), L("GToplam")), 50);
  expectSound();

  ASSERT_TRUE(lines().locate(L("Kayit_No"), b));
  m->Satir_Sil();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 0);
  EXPECT_EQ(accounting(key, Islem_Genel_Giderler), L("yok"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatMak WHERE Kayit_No = :n AND GToplam = 0"), {{L("n"), key}}), 1);
  EXPECT_EQ(m->kayitNo(), key);
  expectSound();
}

// A voucher's delete takes its lines with their rows, its rate rows and its
// accounting voucher; another voucher keeps all of its own.
TEST_P(CariFisi, AVoucherDeleteTakesItsLinesAndRates) {
  const Set kodlar = all({with("Muhasebe_Kodu", L("770.01")), with("Krs_Muhs_Kodu", L("100.01"))});
  const qint64 other = voucher(Islem_Genel_Giderler);
  line("G1", 10, kodlar);
  const QString before = accounting(other, Islem_Genel_Giderler);
  const qint64 key = voucher(Islem_Genel_Giderler);
  line("G1", 100, kodlar);
  line("G1", 200, all({kodlar, with("Odeme_Sekli", L("Açık Hesap")), with("Gider_Yap_Car_Kod", L("C2"))}));
  line("G1", 300, all({with("Odeme_Sekli", L("Banka")), with("Banka_Hesap", L("B1"))}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n"), {{L("n"), key}}), 3);

  m->Fis_Sil();
  for (const char* sql : {"SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :n",
                          "SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n",
                          "SELECT COUNT(*) FROM TahsilatKur WHERE Tahsilat_No = :n",
                          "SELECT COUNT(*) FROM TahsilatMak WHERE Kayit_No = :n",
                          "SELECT COUNT(*) FROM Fis_Ana WHERE Balmo_Kayit_No = :n"})
    EXPECT_EQ(count(L(sql), {{L("n"), key}}), 0) << sql;
  EXPECT_EQ(accounting(other, Islem_Genel_Giderler), before);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM TahsilatKur WHERE Tahsilat_No = :n"), {{L("n"), other}}), 3);
  // The first voucher of the kind shows.
  EXPECT_EQ(m->kayitNo(), other);
  expectSound();
}

// Posting a saved line again, directly or through the re-post of the kind,
// changes nothing.
TEST_P(CariFisi, PostingAgainChangesNothing) {
  const Set kodlar = all({with("Muhasebe_Kodu", L("770.01")), with("Krs_Muhs_Kodu", L("100.01"))});
  voucher(Islem_Genel_Giderler);
  line("G1", 100, kodlar);
  line("G1", 40, all({with("Odeme_Sekli", L("Açık Hesap")), with("Gider_Yap_Car_Kod", L("C2")), with("Doviz", L("USD"))}));
  voucher(Islem_Genel_Giderler);
  const qint64 n = line("G1", 70, kodlar);
  const QString before = snapshot();
  ASSERT_TRUE(lines().locate(L("Kayit_No"), n));
  m->TableTahsilat_AltAfterPost(lines());
  m->TableTahsilat_AltAfterPost(lines());
  EXPECT_EQ(snapshot(), before);
  m->Kayitlari_Gozden_Gecir();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(m->kayitNo(), lines().field(L("Makbuz_No")).asInteger());
  expectSound();
}

// A line another window saved into a voucher that is not shown, posted by
// the model: its rows by the voucher's own rate rows, that voucher's total
// and accounting lines; the voucher shown is left alone. An old line
// without a link text keeps its rows' key when it is posted again.
TEST_P(CariFisi, ALineSavedElsewhereIsPostedIntoItsVoucher) {
  const qint64 other = voucher(Islem_Cari_Alacaklandir);
  db->exec(L("UPDATE TahsilatKur SET Kur = 32 WHERE Kisaltma = 'USD' AND Tahsilat_No = :n"), {{L("n"), other}});
  const qint64 shown = voucher(Islem_Cari_Alacaklandir);
  line("C3", 5);
  db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Tarih, Car_Kod, Miktar, Doviz, Kur, TLTutar, "
             "Odeme_Sekli, Hesap_No, Muhasebe_Kodu, Krs_Muhs_Kodu) VALUES (:n, :t, :d, 'C3', 10, 'USD', 32, 320, "
             "'Nakit', '', '100.01', '120.01')"),
           {{L("n"), other}, {L("t"), Islem_Cari_Alacaklandir}, {L("d"), day(2026, 6, 1)}});
  const qint64 n = db->scalar(L("SELECT MAX(Kayit_No) FROM Taksilat_Alt")).toLongLong();
  Dataset saved(&DataModule1->ADOZNT, L("SELECT * FROM Taksilat_Alt WHERE Kayit_No = :n"));
  saved.setParam(L("n"), n);
  saved.open();
  m->TableTahsilat_AltAfterPost(saved);
  m->TableTahsilat_AltAfterPost(saved);
  const QString key = QString::number(n);
  expectRow(key, "Car_Kod=C3 Cari_Alacak=10 Cari_Alacak_TL=320 B_A=S Kur=USD");
  EXPECT_EQ(number(L("SELECT GToplam FROM TahsilatMak WHERE Kayit_No = :n"), {{L("n"), other}}), 320);
  EXPECT_EQ(accounting(other, Islem_Cari_Alacaklandir), L("MUH_KOD 100.01 320 0, MUH_KS_KOD 120.01 0 320"));
  EXPECT_EQ(m->kayitNo(), shown);
  EXPECT_EQ(numberOf(header(), L("GToplam")), 5);

  // Gone meanwhile (another workstation deleted it): nothing is posted,
  // the user is asked to look at the last entry.
  db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Car_Kod, Miktar, Doviz, Kur, TLTutar, Odeme_Sekli, "
             "Hesap_No) VALUES (:n, :t, 'C3', 1, 'TL', 1, 1, 'Nakit', 'X')"),
           {{L("n"), other}, {L("t"), Islem_Cari_Alacaklandir}});
  Dataset gone(&DataModule1->ADOZNT, L("SELECT * FROM Taksilat_Alt WHERE Hesap_No = 'X'"));
  gone.open();
  db->exec(L("DELETE FROM Taksilat_Alt WHERE Hesap_No = 'X'"));
  {
    NoticeRecorder recorder;
    m->TableTahsilat_AltAfterPost(gone);
    EXPECT_EQ(recorder.notices, QStringList{L("Kayıt Sistemi: Lütfen Son Kaydınızı Gözden Geçiriniz...!")});
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE '%X'")), 0);

  ASSERT_TRUE(m->Fis_Ac(other, n));
  EXPECT_EQ(lines().field(L("Kayit_No")).asInteger(), n);
  m->Kayitlari_Gozden_Gecir();
  EXPECT_EQ(hesapNo(n), QString());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n"), {{L("n"), n}}), 1);
  expectRow(key, "Cari_Alacak=10 Cari_Alacak_TL=320");
  expectSound();
}

// The accounting lines older versions kept per line (vouchers keyed by the
// line's number) go, and every voucher's own are written, also where a
// line's number is another voucher's.
TEST_P(CariFisi, OldPerLineAccountingMovesToTheVoucher) {
  const Set kodlar = all({with("Muhasebe_Kodu", L("770.01")), with("Krs_Muhs_Kodu", L("100.01"))});
  const qint64 v1 = voucher(Islem_Genel_Giderler);
  const qint64 v2 = voucher(Islem_Genel_Giderler);
  const qint64 l1 = line("G1", 100, kodlar);
  ASSERT_TRUE(m->Fis_Ac(v1));
  const qint64 l2 = line("G1", 40, kodlar);
  // The lines' old vouchers, written as older versions wrote them.
  for (const auto& [satir, tutar] : {std::pair{l1, 100.0}, std::pair{l2, 40.0}}) {
    DataModule2->Fis_Satir_Yaz(int(satir), Islem_Genel_Giderler, day(2026, 1, 1), L("Mahsup"), L("770.01"), tutar, 0,
                               L("TL"), L("MUH_KOD"), L("eski"));
    DataModule2->Fis_Satir_Yaz(int(satir), Islem_Genel_Giderler, day(2026, 1, 1), L("Mahsup"), L("100.01"), 0, tutar,
                               L("TL"), L("MUH_KS_KOD"), L("eski"));
  }
  m->Eski_Muhasebe_Kayitlari_Sil();
  EXPECT_EQ(accounting(v1, Islem_Genel_Giderler), L("MUH_KOD 770.01 40 0, MUH_KS_KOD 100.01 0 40"));
  EXPECT_EQ(accounting(v2, Islem_Genel_Giderler), L("MUH_KOD 770.01 100 0, MUH_KS_KOD 100.01 0 100"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt WHERE Aciklama = 'eski'")), 0);
  expectSound();
}

// A bulk voucher: one header with a line per map, every rule applied;
// an account the register lacks or a refused line writes nothing and says
// which line and why; the voucher shown stays.
TEST_P(CariFisi, ABulkVoucherIsWholeOrNothing) {
  const qint64 shown = voucher(Islem_Personel_Maas);
  const auto satir = [](const char* kod, double miktar, const char* doviz = "TL") {
    return QVariant(QVariantMap{{L("Car_Kod"), L(kod)},
                                {L("Miktar"), miktar},
                                {L("Doviz"), L(doviz)},
                                {L("Aciklama"), L("MAAŞ")},
                                {L("Tarih"), day(2026, 2, 28)}});
  };
  const qint64 key = m->Toplu_Yaz({satir("P1", 1000), satir("p1", 200), satir("C3", 10, "USD")});
  EXPECT_GT(key, shown);
  EXPECT_EQ(m->kayitNo(), shown);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :n AND Tarih = :d"),
                  {{L("n"), key}, {L("d"), day(2026, 2, 28)}}),
            3);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n"), {{L("n"), key}}), 3);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n AND Car_Kod = 'P1'"), {{L("n"), key}}), 2);
  EXPECT_EQ(number(L("SELECT GToplam FROM TahsilatMak WHERE Kayit_No = :n"), {{L("n"), key}}), 1500);
  expectSound();

  const struct {
    const char* name;
    QVariantList satirlar;
    const char* message;
  } refused[] = {
      {"an unknown account", {satir("P1", 5), satir("YOK1", 5), satir("P1", 5)},
       "2. Satır: YOK1 Kodlu Cari Kart Bulunamadı...!"},
      {"no amount", {satir("P1", 5), satir("P1", 5), satir("P1", 0)}, "3. Satır: Miktar Sıfırdan Büyük Olmalıdır...!"},
  };
  const QString before = snapshot();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      m->Toplu_Yaz(c.satirlar);
      ADD_FAILURE() << "written";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), L(c.message));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m->kayitNo(), shown);
    EXPECT_FALSE(lines().editing());
    EXPECT_FALSE(header().editing());
  }
  expectSound();
}

// The vouchers of a kind in the order they were entered, staying at either
// end; locked, the lines of the current line's account and kind in date
// order.
TEST_P(CariFisi, NavigationStaysAtTheEnds) {
  const qint64 v1 = voucher(Islem_Cari_Alacaklandir);
  const qint64 a1 = line("C3", 1, with("Tarih", day(2026, 1, 5)));
  line("C2", 1);
  voucher(Islem_Cari_Borclandir);
  line("C3", 1, with("Tarih", day(2026, 1, 1)));  // another kind
  const qint64 v2 = voucher(Islem_Cari_Alacaklandir);
  const qint64 a2 = line("C3", 1, with("Tarih", day(2026, 1, 3)));
  const qint64 v3 = voucher(Islem_Cari_Alacaklandir);

  m->Ilk();
  EXPECT_EQ(m->kayitNo(), v1);
  m->Onceki();
  EXPECT_EQ(m->kayitNo(), v1);
  m->Sonraki();
  EXPECT_EQ(m->kayitNo(), v2);
  m->Son();
  EXPECT_EQ(m->kayitNo(), v3);
  m->Sonraki();
  EXPECT_EQ(m->kayitNo(), v3);

  ASSERT_TRUE(m->Fis_Ac(v2, a2));
  m->Kilitli_Git(L("nbNext"));
  EXPECT_EQ(m->kayitNo(), v1);
  EXPECT_EQ(lines().field(L("Kayit_No")).asInteger(), a1);
  m->Kilitli_Git(L("nbNext"));
  EXPECT_EQ(lines().field(L("Kayit_No")).asInteger(), a1);
  m->Kilitli_Git(L("nbFirst"));
  EXPECT_EQ(m->kayitNo(), v2);
  EXPECT_EQ(lines().field(L("Kayit_No")).asInteger(), a2);
  m->Kilitli_Git(L("nbPrior"));
  EXPECT_EQ(lines().field(L("Kayit_No")).asInteger(), a2);
  m->Kilitli_Git(L("nbLast"));
  EXPECT_EQ(lines().field(L("Kayit_No")).asInteger(), a1);
  EXPECT_FALSE(m->Fis_Ac(999999));
}

// The lines show by date and account, or in the order they were entered
// when the company asks for it (Ana_Sistem2.Cari_Giris_Kayit_No "True").
TEST_P(CariFisi, LinesShowByDateOrInEntryOrder) {
  const qint64 key = voucher(Islem_Cari_Borclandir);
  const qint64 a = line("C3", 1, with("Tarih", day(2026, 1, 9)));
  const qint64 b = line("C2", 1, with("Tarih", day(2026, 1, 2)));
  const qint64 c = line("C2", 1, with("Tarih", day(2026, 1, 9)));
  const auto order = [](Cari_Fisi& f) {
    QList<qint64> out;
    Dataset& l = f.TableTahsilat_Alt;
    for (l.first(); !l.eof(); l.next()) out << l.field(L("Kayit_No")).asInteger();
    return out;
  };
  ASSERT_TRUE(m->Fis_Ac(key));
  EXPECT_EQ(order(*m), (QList<qint64>{b, c, a}));
  db->exec(L("UPDATE Ana_Sistem2 SET Cari_Giris_Kayit_No = 'True'"));
  Cari_Fisi girisSirasi(DataModule1->ADOZNT);
  ASSERT_TRUE(girisSirasi.Tur_Sec(Islem_Cari_Borclandir));
  ASSERT_TRUE(girisSirasi.Fis_Ac(key));
  EXPECT_EQ(order(girisSirasi), (QList<qint64>{a, b, c}));
}

// Conversions by the voucher's rate rows: equal codes give the amount, an
// empty one 0; a row of 0 or a currency without any rate refuses, naming
// the currency, instead of giving 0.
TEST_P(CariFisi, ConversionsByTheVouchersRates) {
  const qint64 key = voucher(Islem_Cari_Borclandir);
  db->exec(L("UPDATE TahsilatKur SET Kur = 32 WHERE Kisaltma = 'USD' AND Tahsilat_No = :n"), {{L("n"), key}});
  db->exec(L("UPDATE TahsilatKur SET Kur = 0 WHERE Kisaltma = 'EUR' AND Tahsilat_No = :n"), {{L("n"), key}});
  m->TableTahsilatKur.requery();
  const struct {
    const char *hedef, *kaynak;
    double tutar, sonuc;  // sonuc -1: refused
  } cases[] = {{"TL", "USD", 10, 320}, {"USD", "TL", 640, 20}, {"TL", "TL", 7, 7}, {"", "USD", 10, 0},
               {"TL", "EUR", 10, -1}, {"TL", "GBP", 10, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hedef) + " " + c.kaynak);
    if (c.sonuc >= 0) {
      EXPECT_NEAR(m->Kur_Cevir(L(c.hedef), L(c.kaynak), c.tutar), c.sonuc, 1e-9);
      continue;
    }
    try {
      m->Kur_Cevir(L(c.hedef), L(c.kaynak), c.tutar);
      ADD_FAILURE() << "converted without a rate";
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().contains(L(c.kaynak))) << e.message().toStdString();
      EXPECT_EQ(e.caption(), L("Kur Giriş Hatası"));
    }
  }
}

// Both accounting codes of a line take the chart's code mask, and the mask
// left blank ("   .  ") counts as no code rather than as a code of spaces
// that the save would then ask a partner for.
TEST_P(CariFisi, AccountingCodesTakeTheChartsMask) {
  const QString saved = Muh_Kod_Maskesi;
  Muh_Kod_Maskesi = L("###.##");
  const auto restore = qScopeGuard([saved] { Muh_Kod_Maskesi = saved; });
  voucher(Islem_Cari_Borclandir);
  m->Satir_Ekle();
  Dataset& l = lines();
  for (const char* alan : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"}) {
    SCOPED_TRACE(alan);
    EXPECT_EQ(l.field(L(alan)).editMask(), L("###.##"));
    l.field(L(alan)).setValue(L("   .  "));
    EXPECT_TRUE(textOf(l, L(alan)).isEmpty());
  }
  l.field(L("Car_Kod")).setValue(L("C3"));
  l.field(L("Miktar")).setValue(5.0);
  m->Kaydet();
  EXPECT_FALSE(l.editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE COALESCE(Muhasebe_Kodu, '') = '' AND "
                    "COALESCE(Krs_Muhs_Kodu, '') = ''")),
            1);
}
