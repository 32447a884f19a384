// Currency trades at the cash desks and currency exchanges between bank
// accounts, saved through the shared datasets on both engines: rates from the
// currency list, the computed amounts, the two money movements and the
// two-line voucher of each record, the trade number drawn once, a changed
// accounting code moving its voucher line, the delete cascade, rates of 0 or
// less refused, and a failure anywhere leaving nothing of the save.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"

namespace {

const QString kKasa = QStringLiteral("Kasa Virman");
const QString kBanka = QStringLiteral("Banka Virman");

class DovizAlimSatim : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Cari", "GCari", "Kullanici", "DovizAlimSatim", "BankaDoviz", "Islem_Kur", "Fis_Ana",
                                 "Fis_Alt", "Fis_Kodl"});
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'TL'"));
    db->exec(L("UPDATE Baslangic SET Banka_Doviz = 41"));
    for (const auto& [kisaltma, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 40.0}, std::pair{"EUR", 44.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :k, :kur)"),
               {{L("k"), QString::fromLatin1(kisaltma)}, {L("kur"), kur}});
    for (const char* kod : {"100.01", "100.02", "102.01", "102.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), QString::fromLatin1(kod)}});
    savedPersonel = Aktif_Personel_Kodu;
    Aktif_Personel_Kodu = L("P07");
    createModules();
  }
  void TearDown() override {
    Aktif_Personel_Kodu = savedPersonel;
    CompanyTest::TearDown();
  }

  Dataset& trade() { return DataModule1->TableDovizAlimSatim; }
  Dataset& exchange() { return DataModule1->TableBankaDoviz; }

  // Begins a trade selling `mik` of one currency for another; the rates
  // come from the currency list.
  void beginTrade(const char* satilan, double mik, const char* alinan, const char* kaynak = "100.01",
                  const char* hedef = "100.02") {
    Dataset& t = trade();
    if (!t.active()) t.open();
    t.append();
    t.field(L("Satilan_Doviz")).setValue(L(satilan));
    t.field(L("Satilan_Mik")).setValue(mik);
    t.field(L("Alinan_Doviz")).setValue(L(alinan));
    t.field(L("S_Kasa_Kodu")).setValue(L("K1"));
    t.field(L("A_Kasa_Kodu")).setValue(L("K2"));
    t.field(L("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    t.field(L("Kaynak_Muh")).setValue(L(kaynak));
    t.field(L("Hedef_Muh")).setValue(L(hedef));
  }
  qint64 newTrade(const char* satilan, double mik, const char* alinan, const char* kaynak = "100.01",
                  const char* hedef = "100.02") {
    beginTrade(satilan, mik, alinan, kaynak, hedef);
    trade().post();
    return trade().field(L("Kayit_no")).asInteger();
  }

  // Begins an exchange taking `miktar` out of one account into another.
  void beginExchange(const char* satilan, double miktar, const char* alinan, const char* kaynak = "102.01",
                     const char* hedef = "102.02") {
    Dataset& e = exchange();
    if (!e.active()) e.open();
    e.append();
    e.field(L("Satim_Doviz_Hesap")).setValue(L("TR-TL"));
    e.field(L("Verilen_Banka")).setValue(L("ZİRAAT"));
    e.field(L("Verilen_Sube")).setValue(L("MERKEZ"));
    e.field(L("Satilan_Doviz")).setValue(L(satilan));
    e.field(L("Satilan_Miktar")).setValue(miktar);
    e.field(L("Alim_Doviz_Hesap")).setValue(L("TR-USD"));
    e.field(L("Alinan_Banka")).setValue(L("VAKIF"));
    e.field(L("Alinan_Sube")).setValue(L("KIZILAY"));
    e.field(L("Alinan_Doviz")).setValue(L(alinan));
    e.field(L("Islem_Tarih")).setValue(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    e.field(L("Kaynak_Muh")).setValue(L(kaynak));
    e.field(L("Hedef_Muh")).setValue(L(hedef));
  }
  qint64 newExchange(const char* satilan, double miktar, const char* alinan, const char* kaynak = "102.01",
                     const char* hedef = "102.02") {
    beginExchange(satilan, miktar, alinan, kaynak, hedef);
    exchange().post();
    return exchange().field(L("Kayit_No")).asInteger();
  }

  QVariant movement(const QString& key, const char* column) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Cari WHERE Cari_Kodu_A = :k").arg(QLatin1String(column)),
                      {{L("k"), key}});
  }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  // The movements of a trade (cash) or an exchange (bank).
  int movements(qint64 kayitNo, bool isTrade = true) {
    return count(L("SELECT COUNT(*) FROM Cari WHERE Ana_Table = :n AND Odeme_Ces = :o"),
                 {{L("n"), kayitNo}, {L("o"), isTrade ? L("Nakit") : L("Banka")}});
  }
  double counter() { return db->scalar(L("SELECT Banka_Doviz FROM Baslangic")).toDouble(); }

  // "Kod/Tip_Kod=borc/alacak" of the record's voucher lines, the source line first, then the
  // header's "Borc/Alacak"; "yok" without a voucher.
  QString fis(qint64 no, const QString& tur) {
    Dataset ana(db.get(), L("SELECT Kayit_No, Borc, Alacak FROM Fis_Ana WHERE Balmo_Islem_Turu=:t AND "
                            "Balmo_Kayit_No=:n"));
    ana.setParam(L("t"), tur);
    ana.setParam(L("n"), no);
    ana.open();
    if (ana.isEmpty()) return L("yok");
    EXPECT_EQ(ana.recordCount(), 1);
    Dataset alt(db.get(), L("SELECT Kod, Tip_Kod, Borc, Alacak FROM Fis_Alt WHERE Islem_No=:n ORDER BY Tip_Kod DESC"));
    alt.setParam(L("n"), ana.field(L("Kayit_No")).value());
    alt.open();
    QStringList out;
    for (; !alt.eof(); alt.next())
      out << QStringLiteral("%1/%2=%3/%4")
                 .arg(alt.field(L("Kod")).asString(), alt.field(L("Tip_Kod")).asString())
                 .arg(alt.field(L("Borc")).asFloat())
                 .arg(alt.field(L("Alacak")).asFloat());
    out << QStringLiteral("%1/%2").arg(ana.field(L("Borc")).asFloat()).arg(ana.field(L("Alacak")).asFloat());
    return out.join(QLatin1Char(' '));
  }
  QVariant journalNumber(qint64 no, const QString& tur) {
    return db->scalar(L("SELECT Islem_Kayit_No FROM Fis_Ana WHERE Balmo_Islem_Turu=:t AND Balmo_Kayit_No=:n"),
                      {{L("t"), tur}, {L("n"), no}});
  }

  void soundBooks() {
    QStringList faults =
        fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) + fixtures::unbalancedVoucherFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  QString savedPersonel;
};
BALMO_ON_BOTH_ENGINES(DovizAlimSatim);

}  // namespace

// Selling 100 USD at 40 for EUR at 44: the bought amount, a movement into
// the receiving desk and one out of the giving desk, and a voucher moving
// the 4000 given out from the source code to the target code.
TEST_P(DovizAlimSatim, ATradePostsItsMovementsAndVoucher) {
  beginTrade("USD", 100, "EUR");
  Dataset& t = trade();
  EXPECT_EQ(t.field(L("Satilan_Kur")).asFloat(), 40);
  EXPECT_EQ(t.field(L("Alinan_Kur")).asFloat(), 44);
  // A code the currency list does not hold leaves the rate as it was.
  t.field(L("Alinan_Doviz")).setValue(L("XYZ"));
  EXPECT_EQ(t.field(L("Alinan_Kur")).asFloat(), 44);
  t.field(L("Alinan_Doviz")).setValue(L("EUR"));
  t.post();
  const qint64 no = t.field(L("Kayit_no")).asInteger();
  const QString key = QString::number(no);
  EXPECT_NEAR(t.field(L("Alinan_Mik")).asFloat(), 100.0 * 40 / 44, 1e-9);

  const QString in = key + L("ADOVIZ"), out = key + L("SDOVIZ");
  EXPECT_NEAR(movement(in, "Kasa_Borc").toDouble(), 90.909090909, 1e-6);
  EXPECT_NEAR(movement(in, "Kasa_Borc_TL").toDouble(), 4000, 1e-6);
  EXPECT_EQ(movement(in, "Kasa_Alacak").toDouble(), 0);
  EXPECT_EQ(movement(in, "Kasa_Kur").toString(), L("EUR"));
  EXPECT_EQ(movement(in, "Kasa_Kodu").toString(), L("K2"));
  EXPECT_EQ(movement(in, "TL_Deger").toDouble(), 44);
  EXPECT_EQ(movement(out, "Kasa_Alacak").toDouble(), 100);
  EXPECT_EQ(movement(out, "Kasa_Alacak_TL").toDouble(), 4000);
  EXPECT_EQ(movement(out, "Kasa_Borc").toDouble(), 0);
  EXPECT_EQ(movement(out, "Kasa_Kur").toString(), L("USD"));
  EXPECT_EQ(movement(out, "Kasa_Kodu").toString(), L("K1"));
  for (const QString& k : {in, out}) {
    SCOPED_TRACE(k.toStdString());
    EXPECT_EQ(movement(k, "Islem_Turu").toString(), L("Döviz Alım Satım İşlemi"));
    EXPECT_EQ(movement(k, "Odeme_Ces").toString(), L("Nakit"));
    EXPECT_EQ(movement(k, "Personel").toString(), L("P07"));
    EXPECT_EQ(movement(k, "Ana_Table").toLongLong(), no);
    EXPECT_TRUE(movement(k, "Car_Kod").toString().isEmpty());
  }
  // No account amount: no ledger rows.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 0);
  EXPECT_EQ(fis(no, kKasa), L("100.01/MUH_KAY=0/4000 100.02/MUH_HED=4000/0 4000/4000"));
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Fis_Alt WHERE Tip_Kod = 'MUH_KAY'")).toString(),
            L("Döviz Alım Satım İşlemi"));
  soundBooks();

  // A second save rewrites the same rows.
  t.edit();
  t.field(L("Satilan_Mik")).setValue(50.0);
  t.post();
  EXPECT_EQ(movements(no), 2);
  EXPECT_EQ(movement(out, "Kasa_Alacak_TL").toDouble(), 2000);
  EXPECT_NEAR(movement(in, "Kasa_Borc").toDouble(), 50.0 * 40 / 44, 1e-6);
  EXPECT_EQ(fis(no, kKasa), L("100.01/MUH_KAY=0/2000 100.02/MUH_HED=2000/0 2000/2000"));
  soundBooks();
}

// 1000 TL at rate 1 into USD at 40 gives 25 dollars: a bank movement into
// the target account and one out of the source account, keyed by the
// record's two links, and the "Banka Virman" voucher.
TEST_P(DovizAlimSatim, AnExchangePostsItsMovementsAndVoucher) {
  beginExchange("TL", 1000, "USD");
  Dataset& e = exchange();
  EXPECT_EQ(e.field(L("Satilan_Tutar")).asFloat(), 1);
  EXPECT_EQ(e.field(L("Alinan_Tutar")).asFloat(), 40);
  EXPECT_EQ(e.field(L("Tutar")).asFloat(), 25);
  EXPECT_EQ(e.field(L("Aciklama")).asString(), L("TR-TL==>TR-USD"));
  EXPECT_FALSE(e.field(L("Alinan_Cari_Kod")).asString().isEmpty());
  // The rate typed over: the amount follows.
  e.field(L("Alinan_Tutar")).setValue(50.0);
  EXPECT_EQ(e.field(L("Tutar")).asFloat(), 20);
  e.field(L("Alinan_Tutar")).setValue(40.0);
  e.post();
  const qint64 no = e.field(L("Kayit_No")).asInteger();
  const QString alinan = e.field(L("Alinan_Cari_Kod")).asString();
  const QString satilan = e.field(L("Satilan_Cari_Kod")).asString();
  // The window may leave the second link empty: the save makes one.
  EXPECT_FALSE(satilan.isEmpty());
  EXPECT_NE(satilan, alinan);

  const QString in = QString::number(no) + alinan, out = QString::number(no) + satilan;
  EXPECT_EQ(movement(in, "Banka_Borc").toDouble(), 25);
  EXPECT_EQ(movement(in, "Banka_Borc_TL").toDouble(), 1000);
  EXPECT_EQ(movement(in, "Banka_Kur").toString(), L("USD"));
  EXPECT_EQ(movement(in, "Hesap_No").toString(), L("TR-USD"));
  EXPECT_EQ(movement(in, "Banka").toString(), L("VAKIF"));
  EXPECT_EQ(movement(in, "Sube").toString(), L("KIZILAY"));
  EXPECT_EQ(movement(out, "Banka_Alacak").toDouble(), 1000);
  EXPECT_EQ(movement(out, "Banka_Alacak_TL").toDouble(), 1000);
  EXPECT_EQ(movement(out, "Banka_Kur").toString(), L("TL"));
  EXPECT_EQ(movement(out, "Hesap_No").toString(), L("TR-TL"));
  EXPECT_EQ(movement(out, "Banka").toString(), L("ZİRAAT"));
  for (const QString& k : {in, out}) {
    SCOPED_TRACE(k.toStdString());
    EXPECT_EQ(movement(k, "Islem_Turu").toString(), L("Bankadan Döviz Alım Satım"));
    EXPECT_EQ(movement(k, "Odeme_Ces").toString(), L("Banka"));
    EXPECT_EQ(movement(k, "Aciklama").toString(), L("TR-TL==>TR-USD"));
    EXPECT_EQ(movement(k, "Ana_Table").toLongLong(), no);
  }
  EXPECT_EQ(movements(no, false), 2);
  EXPECT_EQ(fis(no, kBanka), L("102.01/MUH_KAY=0/1000 102.02/MUH_HED=1000/0 1000/1000"));
  soundBooks();
}

// The trade number is drawn once, at the first save, under the counter's
// lock; later saves keep it, and a refused save gives its number back.
TEST_P(DovizAlimSatim, TheTradeNumberIsTakenOnce) {
  const qint64 first = newTrade("USD", 10, "TL");
  EXPECT_EQ(trade().field(L("Sira_Numarasi")).asFloat(), 42);
  EXPECT_EQ(counter(), 42);
  trade().edit();
  trade().field(L("Satilan_Mik")).setValue(20.0);
  trade().post();
  EXPECT_EQ(trade().field(L("Sira_Numarasi")).asFloat(), 42);
  EXPECT_EQ(counter(), 42);

  beginTrade("USD", 5, "TL");
  trade().field(L("Satilan_Kur")).setValue(0.0);
  EXPECT_THROW(trade().post(), UserError);
  trade().cancel();
  EXPECT_EQ(counter(), 42);

  newTrade("EUR", 5, "TL");
  EXPECT_EQ(trade().field(L("Sira_Numarasi")).asFloat(), 43);
  EXPECT_EQ(counter(), 43);
  EXPECT_EQ(db->scalar(L("SELECT Sira_Numarasi FROM DovizAlimSatim WHERE Kayit_no = :n"), {{L("n"), first}}).toDouble(),
            42);
}

// A changed accounting code moves its line to the new code in the same
// voucher (which keeps its journal number); a record left with one code
// keeps no lines, and gets them back with both.
TEST_P(DovizAlimSatim, AChangedCodeMovesItsVoucherLine) {
  const struct {
    const char* kaynak;
    const char* hedef;
    const char* fis;
  } steps[] = {
      {"100.02", "100.01", "100.02/MUH_KAY=0/400 100.01/MUH_HED=400/0 400/400"},
      {"102.01", "100.01", "102.01/MUH_KAY=0/400 100.01/MUH_HED=400/0 400/400"},
      {"102.01", "102.02", "102.01/MUH_KAY=0/400 102.02/MUH_HED=400/0 400/400"},
      {"", "102.02", "yok"},
      {"100.01", "", "yok"},
      {"100.01", "100.02", "100.01/MUH_KAY=0/400 100.02/MUH_HED=400/0 400/400"},
  };
  for (bool isTrade : {true, false}) {
    SCOPED_TRACE(isTrade ? "trade" : "exchange");
    Dataset& d = isTrade ? trade() : exchange();
    const QString tur = isTrade ? kKasa : kBanka;
    const qint64 other = isTrade ? newTrade("USD", 1, "TL") : newExchange("USD", 1, "TL");
    const qint64 no = isTrade ? newTrade("USD", 10, "TL") : newExchange("USD", 10, "TL");
    const QVariant journal = journalNumber(no, tur);
    for (size_t i = 0; i < std::size(steps); ++i) {
      const auto& s = steps[i];
      SCOPED_TRACE(std::string(s.kaynak) + " " + s.hedef);
      d.edit();
      d.field(L("Kaynak_Muh")).setValue(L(s.kaynak));
      d.field(L("Hedef_Muh")).setValue(L(s.hedef));
      d.post();
      EXPECT_EQ(fis(no, tur), L(s.fis));
      // Until the voucher goes, it keeps its journal number.
      if (i < 3) EXPECT_EQ(journalNumber(no, tur), journal);
      soundBooks();
    }
    // The other record's voucher is untouched.
    EXPECT_EQ(fis(other, tur), isTrade ? L("100.01/MUH_KAY=0/40 100.02/MUH_HED=40/0 40/40")
                                       : L("102.01/MUH_KAY=0/40 102.02/MUH_HED=40/0 40/40"));
  }
}

// Deleting a record takes its two movements and its voucher with it, in the
// delete's transaction; the other records keep theirs.
TEST_P(DovizAlimSatim, DeletingARecordTakesItsMovementsAndVoucher) {
  for (bool isTrade : {true, false}) {
    SCOPED_TRACE(isTrade ? "trade" : "exchange");
    Dataset& d = isTrade ? trade() : exchange();
    const QString tur = isTrade ? kKasa : kBanka;
    const qint64 kept = isTrade ? newTrade("USD", 1, "TL") : newExchange("USD", 1, "TL");
    const qint64 gone = isTrade ? newTrade("USD", 3, "TL") : newExchange("USD", 3, "TL");
    ASSERT_EQ(movements(gone, isTrade), 2);
    ASSERT_NE(fis(gone, tur), L("yok"));
    d.deleteRecord();
    EXPECT_EQ(movements(gone, isTrade), 0);
    EXPECT_EQ(fis(gone, tur), L("yok"));
    EXPECT_EQ(movements(kept, isTrade), 2);
    EXPECT_NE(fis(kept, tur), L("yok"));
    soundBooks();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz")), 1);
}

// A rate of 0 or less refuses the record with a Turkish message naming the
// currency; nothing is written and the record stays as typed.
TEST_P(DovizAlimSatim, ARateOfZeroOrLessIsRefused) {
  const struct {
    bool isTrade;
    const char* field;
    double rate;
    const char* currency;
  } cases[] = {
      {true, "Satilan_Kur", 0, "USD"},
      {true, "Alinan_Kur", -1, "EUR"},
      {false, "Satilan_Tutar", 0, "USD"},
      {false, "Alinan_Tutar", -5, "EUR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    if (c.isTrade)
      beginTrade("USD", 10, "EUR");
    else
      beginExchange("USD", 10, "EUR");
    Dataset& d = c.isTrade ? trade() : exchange();
    d.field(L(c.field)).setValue(c.rate);
    try {
      d.post();
      ADD_FAILURE() << "saved";
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().startsWith(L(c.currency) + L(" Kuru Sıfırdan Büyük Olmalıdır")))
          << e.message().toStdString();
      EXPECT_EQ(e.caption(), L("Kur Kontrolü"));
    }
    EXPECT_EQ(d.state(), DatasetState::Insert);
    EXPECT_EQ(d.field(L(c.field)).asFloat(), c.rate);
    d.cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim")) + count(L("SELECT COUNT(*) FROM BankaDoviz")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_EQ(counter(), 41);
}

// An exchange's account moved to a currency the list lacks takes no rate
// from the currency it had: the save names the currency, a new exchange
// writes nothing and a saved one keeps what it posted.
TEST_P(DovizAlimSatim, AnExchangeInACurrencyWithoutARateIsRefused) {
  const qint64 saved = newExchange("USD", 10, "EUR");
  const QVariant posted = movement(QString::number(saved) + textOf(exchange(), L("Alinan_Cari_Kod")), "Banka_Borc");
  for (bool isNew : {true, false}) {
    for (const char* side : {"Alinan_Doviz", "Satilan_Doviz"}) {
      SCOPED_TRACE(std::string(isNew ? "new " : "saved ") + side);
      if (isNew) {
        beginExchange("USD", 10, "EUR");
      } else {
        ASSERT_TRUE(exchange().locate(L("Kayit_No"), saved));
        exchange().edit();
      }
      exchange().field(L(side)).setValue(L("GBP"));
      EXPECT_EQ(exchange().field(L(side) == L("Alinan_Doviz") ? L("Alinan_Tutar") : L("Satilan_Tutar")).asFloat(), 0);
      try {
        exchange().post();
        ADD_FAILURE() << "saved";
      } catch (const UserError& e) {
        EXPECT_TRUE(e.message().startsWith(L("GBP Kuru Sıfırdan Büyük Olmalıdır"))) << e.message().toStdString();
      }
      exchange().cancel();
    }
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaDoviz")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 2);
  EXPECT_EQ(movement(QString::number(saved) + textOf(exchange(), L("Alinan_Cari_Kod")), "Banka_Borc"), posted);
}

// A movement the database refuses after the record, its first movement and
// its number were written takes them all back: the record stays in editing.
TEST_P(DovizAlimSatim, AFailedMovementLeavesNothingOfTheSave) {
  // Two movements of one record would repeat the record number.
  db->exec(L("CREATE UNIQUE INDEX Cari_Tek_Kayit ON Cari (Ana_Table)"));
  for (bool isTrade : {true, false}) {
    SCOPED_TRACE(isTrade ? "trade" : "exchange");
    if (isTrade)
      beginTrade("USD", 10, "EUR");
    else
      beginExchange("USD", 10, "EUR");
    Dataset& d = isTrade ? trade() : exchange();
    EXPECT_THROW(d.post(), DatabaseError);
    EXPECT_EQ(d.state(), DatasetState::Insert);
    d.cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM DovizAlimSatim")) + count(L("SELECT COUNT(*) FROM BankaDoviz")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana")), 0);
  EXPECT_EQ(counter(), 41);
}
