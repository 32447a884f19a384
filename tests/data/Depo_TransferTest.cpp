// Warehouse transfer slips: each line mirrored by one entering and one
// leaving stock row with its serials, the warehouse and header totals kept
// in step through edits and deletes, and the slip's own rates.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "data/Depo_Transfer.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"

namespace {

// Tutar_Hesapla splits a line into VAT, net and gross. With "Dahil" the VAT is taken out of the
// price: 3 x 118 is 354 gross, 354 / 1.18 gives 300 net and 54 VAT. With "Dahil Değil" it is
// added: 3 x 100 is 300 net, plus 54 is 354. A rate of 0 must give the same result in both states,
// and a price of 0 gives three zeros.
TEST(DepoTransferTutar, VatIncludedOrAdded) {
  struct Case {
    double fiyat, miktar, oran;
    const char* durum;
    double kdv, net, brut;
  } const cases[] = {
      {118, 3, 18, "Dahil", 54, 300, 354}, {100, 3, 18, "Dahil Değil", 54, 300, 354},
      {50, 2, 0, "Dahil", 0, 100, 100},    {50, 2, 0, "Dahil Değil", 0, 100, 100},
      {0, 4, 18, "Dahil", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Names the failing row as quantity x price, rate and VAT state, since the loop goes on after
    // a failed EXPECT.
    SCOPED_TRACE(QStringLiteral("%1 x %2 %3 %4")
                     .arg(c.miktar)
                     .arg(c.fiyat)
                     .arg(c.oran)
                     .arg(QString::fromUtf8(c.durum))
                     .toStdString());
    const TransferTutar t = Depo_Transfer::Tutar_Hesapla(c.fiyat, c.miktar, c.oran, QString::fromUtf8(c.durum));
    // The VAT-included case divides by 1.18, which has no exact binary form, so the amounts are
    // compared within a tolerance.
    EXPECT_NEAR(t.kdv, c.kdv, 1e-9);
    EXPECT_NEAR(t.net, c.net, 1e-9);
    EXPECT_NEAR(t.brut, c.brut, 1e-9);
  }
}

// Fixture for the slip tests. A test makes a header with fis(), adds lines with satir(), mirrors
// them with kaydet() and reads the result back through mirror(), header() and depo(). The helpers
// write plain SQL through db, while Depo_Transfer works on the data module's own connection, so a
// helper changes the tables without running any of the slip's rules.
class DepoTransfer : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before db and the modules are used.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Transfer_Depo", "Transfer_Depo_Alt", "Transfer_Kur", "Depo_Seri_No", "Seri_No_Yeni"});
    // Starting point of the tests: no warehouse control and the sale price as the price of the
    // mirrored rows. Tests that need another rule call setSettings() again.
    setSettings(QStringLiteral("Depo_Kontrolu='False', Depo_Fiyat='Satış Fiyatı'"));
    // The slip tables have just been created, so both connections, the fixture's and the module's,
    // drop what they remember of the catalogue.
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    card(QStringLiteral("A1"));
    card(QStringLiteral("A2"));
  }

  // The connection handed to Depo_Transfer: the module's, not the fixture's db.
  Connection& c() { return DataModule1->ADOZNT; }

  // The assignments are pasted into the statement as they stand, so the caller writes the quotes.
  // There is no WHERE, so the whole of Sistem is updated. The requery is needed because the row is
  // changed behind the open TableSistem, which would otherwise go on showing the old settings.
  void setSettings(const QString& assignments) {
    db->exec(QStringLiteral("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }

  qint64 lastKey(const QString& table) {
    // The highest key is the row just inserted, as the test is the only writer. An empty table
    // gives NULL, which becomes 0.
    return db->scalar(QStringLiteral("SELECT Max(Kayit_no) FROM %1").arg(table)).toLongLong();
  }

  // Saves a slip header alone, without lines, rates or totals, and returns its key. By default the
  // goods go from MERKEZ to ŞUBE on 1 April 2024, at midnight.
  qint64 fis(const QString& kaynak = QStringLiteral("MERKEZ"), const QString& hedef = QStringLiteral("ŞUBE"),
             const QDate& tarih = QDate(2024, 4, 1)) {
    db->exec(QStringLiteral("INSERT INTO Transfer_Depo (Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo) "
                            "VALUES (:t, 'E1', :k, :h)"),
             {{QStringLiteral("t"), QDateTime(tarih, QTime(0, 0))},
              {QStringLiteral("k"), kaynak},
              {QStringLiteral("h"), hedef}});
    return lastKey(QStringLiteral("Transfer_Depo"));
  }

  // Default line: 3 pieces of A1 at 118 TL with 18 % included, so 54 VAT, 300 net and 354 gross.
  // The purchase price of 10 USD is in another currency, which lets the tests tell the sale side
  // from the purchase side.
  struct Satir {
    QString kod = QStringLiteral("A1");
    double miktar = 3;
    double fiyat = 118;
    QString doviz = QStringLiteral("TL");
    double oran = 18;
    QString durum = QStringLiteral("Dahil");
    double alisFiyat = 10;
    QString alisKur = QStringLiteral("USD");
  };
  // A line saved as the window saves it: its amounts worked out first.
  qint64 satir(qint64 fisNo, const Satir& s) {
    // The sale and purchase sides share the line's quantity, VAT rate and VAT state; only price
    // and currency differ. For the default line the purchase side is 30 USD gross, about 25.42 net
    // and 4.58 VAT.
    const TransferTutar t = Depo_Transfer::Tutar_Hesapla(s.fiyat, s.miktar, s.oran, s.durum);
    const TransferTutar a = Depo_Transfer::Tutar_Hesapla(s.alisFiyat, s.miktar, s.oran, s.durum);
    db->exec(
        QStringLiteral("INSERT INTO Transfer_Depo_Alt (Sira_no, Stok_Kodu, Stok_Adi, Miktar, Birim, Fiyat, Doviz, "
                       "Kdv_Oran, Kdv_Durum, Kdv_Miktari, Genel_Tutar, Genel_Kdv_Tutar, Alis_Fiyat, Alis_Fiyat_Kur, "
                       "Alis_Kdv_Miktari, Alis_Genel_Tutar, Alis_Genel_Kdv_Tutar, Aciklama) "
                       "VALUES (:f, :k, :ad, :m, 'Adet', :p, :d, :o, :du, :kdv, :net, :brut, :ap, :ak, :akdv, "
                       ":anet, :abrut, 'not')"),
        {{QStringLiteral("f"), fisNo},
         {QStringLiteral("k"), s.kod},
         {QStringLiteral("ad"), QString(s.kod + QStringLiteral(" adı"))},
         {QStringLiteral("m"), s.miktar},
         {QStringLiteral("p"), s.fiyat},
         {QStringLiteral("d"), s.doviz},
         {QStringLiteral("o"), s.oran},
         {QStringLiteral("du"), s.durum},
         {QStringLiteral("kdv"), t.kdv},
         {QStringLiteral("net"), t.net},
         {QStringLiteral("brut"), t.brut},
         {QStringLiteral("ap"), s.alisFiyat},
         {QStringLiteral("ak"), s.alisKur},
         {QStringLiteral("akdv"), a.kdv},
         {QStringLiteral("anet"), a.net},
         {QStringLiteral("abrut"), a.brut}});
    // The key identifies the line from here on: its serials refer to it, and its mirrored rows
    // carry it with a minus sign. Nothing is mirrored until kaydet() runs.
    return lastKey(QStringLiteral("Transfer_Depo_Alt"));
  }
  // Serials belong to the line, not to the slip. Add them before kaydet(), which copies them to
  // the mirrored rows.
  void serials(qint64 satirNo, const QStringList& seriler) {
    for (const QString& s : seriler)
      db->exec(QStringLiteral("INSERT INTO Depo_Seri_No (Islem_no, Seri_No_Yeni) VALUES (:i, :s)"),
               {{QStringLiteral("i"), satirNo}, {QStringLiteral("s"), s}});
  }

  // What a line's save runs after the post.
  void kaydet(Depo_Transfer& d, qint64 satirNo, const TransferOnceki& once = {}) {
    // Both steps get the same previous state, so that the totals of an item the line no longer
    // names can be corrected too. The default empty state stands for a line saved for the first
    // time.
    d.Stok_Satirlarini_Yaz(satirNo, once);
    d.Stok_Toplamlarini_Guncelle(satirNo, once);
  }

  // The mirrored rows of a line, one text each, by Sira_Numarasi.
  QStringList mirror(qint64 satirNo) {
    // Column order of the texts the tests compare: sequence, warehouse, direction, item, quantity,
    // signed quantity, price, currency, VAT, local net, local gross, own gross, own net, and price
    // x quantity as entered.
    Dataset d(db.get(),
              QStringLiteral("SELECT Sira_Numarasi, Depo, Genel_Islem, Mal_Kodu, Miktar, Satir_Miktar, Fiyat, "
                             "Fiyat_Kur, Kdv, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi, G_Tutar "
                             "FROM Satis_Alt WHERE Islem_No=:n AND Islem_Turu='Depo Fişi' "
                             "ORDER BY Sira_Numarasi, Kayit_No"));
    d.setParam(QStringLiteral("n"), -satirNo);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) {
      QStringList row;
      for (Field* f : d.fields()) {
        const QVariant v = f->value();
        // Doubles are printed in the short form, so 354.0 reads "354" and 423.73 stays as it is.
        // QString::number keeps six significant digits by default, so larger expected amounts
        // would come out rounded or in exponent form.
        row << (v.type() == QVariant::Double ? QString::number(v.toDouble()) : f->asString());
      }
      out << row.join(QLatin1Char(' '));
    }
    return out;
  }
  qint64 count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toLongLong(); }
  // The header's five totals as one text, in the order sale net, sale VAT, purchase net, purchase
  // VAT, purchase gross. Each has two decimals, so 300 reads "300.00".
  QString header(qint64 fisNo) {
    Dataset d(db.get(), QStringLiteral("SELECT Toplam_Matrah, Toplam_Kdv, Alis_Matrah, Alis_Kdv, Alis_Toplam "
                                       "FROM Transfer_Depo WHERE Kayit_no=:n"));
    d.setParam(QStringLiteral("n"), fisNo);
    d.open();
    QStringList out;
    for (Field* f : d.fields()) out << QString::number(f->asFloat(), 'f', 2);
    return out.join(QLatin1Char(' '));
  }
  void setRate(qint64 fisNo, const QString& kod, double kur) {
    // Changes a rate the slip already has. Without an earlier Kurlari_Hazirla() there is no row to
    // update and the call does nothing.
    db->exec(QStringLiteral("UPDATE Transfer_Kur SET Kur=:k WHERE Islem_No=:n AND Kisaltma=:c"),
             {{QStringLiteral("k"), kur}, {QStringLiteral("n"), fisNo}, {QStringLiteral("c"), kod}});
  }
};

TEST_P(DepoTransfer, LineMirroredTwiceKeepsItsTwoRows) {
  const qint64 f = fis();
  const qint64 s = satir(f, {});
  Depo_Transfer d(c(), f);
  kaydet(d, s);
  // Row 1 enters the target and row 2 leaves the source. Miktar is positive in both; the direction
  // shows in the sign of the next column, 3 and -3.
  EXPECT_EQ(mirror(s), QStringList({QStringLiteral("1 ŞUBE Giriş A1 3 3 118 TL 54 300 354 354 300 354"),
                                    QStringLiteral("2 MERKEZ Çıkış A1 3 -3 118 TL 54 300 354 354 300 354")}));
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("ŞUBE")), QStringLiteral("3/0/3"));
  // MERKEZ goes below zero, to 0 in, 3 out, -3 left, because this test buys nothing beforehand.
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("MERKEZ")), QStringLiteral("0/3/-3"));
  // The lowest key is kept to show below that a second save updates the rows in place; deleting
  // and inserting again would give new keys.
  const qint64 ilkKayit = count(QStringLiteral("SELECT Min(Kayit_No) FROM Satis_Alt"));
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Satis_Alt WHERE Ay IS NULL OR Ay=''")), 0);

  // The line grows to 5 at 100: the same two rows change.
  db->exec(QStringLiteral("UPDATE Transfer_Depo_Alt SET Miktar=5, Fiyat=100, Kdv_Miktari=76.27, Genel_Tutar=423.73, "
                          "Genel_Kdv_Tutar=500 WHERE Kayit_no=:s"),
           {{QStringLiteral("s"), s}});
  // What the line was before the edit. The warehouses are left empty here, which is why the log
  // text below has blanks after "Ö.KD=" and "Ö.HD=".
  TransferOnceki once;
  once.kod = QStringLiteral("A1");
  once.birim = QStringLiteral("Adet");
  once.doviz = QStringLiteral("TL");
  once.miktar = 3;
  kaydet(d, s, once);
  // 5 x 100 with 18 % included: 500 / 1.18 is 423.73 net, leaving 76.27 VAT.
  EXPECT_EQ(mirror(s), QStringList({QStringLiteral("1 ŞUBE Giriş A1 5 5 100 TL 76.27 423.73 500 500 423.73 500"),
                                    QStringLiteral("2 MERKEZ Çıkış A1 5 -5 100 TL 76.27 423.73 500 500 423.73 500")}));
  EXPECT_EQ(count(QStringLiteral("SELECT Min(Kayit_No) FROM Satis_Alt")), ilkKayit);
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Satis_Alt")), 2);
  // The new quantity replaces the old one: 5, not 3 + 5 = 8.
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("ŞUBE")), QStringLiteral("5/0/5"));
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("MERKEZ")), QStringLiteral("0/5/-5"));

  // The newest log row belongs to the second save. It holds the old quantity, 3, in Miktar and the
  // new one, 5, as text in Birim_T.
  Dataset log(db.get(), QStringLiteral("SELECT Odeme, Islem_T, Islem, Miktar, Birim_T FROM Logfile "
                                       "ORDER BY Kayit_No DESC LIMIT 1"));
  log.open();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(textOf(log, QStringLiteral("Odeme")), QStringLiteral("Depo Transfer"));
  EXPECT_EQ(textOf(log, QStringLiteral("Islem_T")), QStringLiteral("A1"));
  EXPECT_EQ(textOf(log, QStringLiteral("Islem")), QStringLiteral("A1 Ö.KD= Ö.HD= Ş.KD=MERKEZ Ş.HD=ŞUBE"));
  EXPECT_EQ(numberOf(log, QStringLiteral("Miktar")), 3);
  EXPECT_EQ(textOf(log, QStringLiteral("Birim_T")), QStringLiteral("5"));

  // The shared line dataset is left on its resting query.
  EXPECT_EQ(DataModule1->TableStok_Islem_Alt.sql(), QStringLiteral("Select * From Satis_Alt LIMIT 1"));
}

TEST_P(DepoTransfer, PurchaseSideWhenTheSettingSaysSo) {
  // With this setting the mirrored rows take the line's purchase price and currency instead of its
  // sale price.
  setSettings(QStringLiteral("Depo_Fiyat='Alış Fiyatı'"));
  const qint64 f = fis();
  Satir l;
  l.durum = QStringLiteral("Dahil Değil");
  const qint64 s = satir(f, l);  // purchase: 3 x 10 USD + 18 % = 5.4 / 30 / 35.4 USD
  Depo_Transfer d(c(), f);
  d.Kurlari_Hazirla();
  kaydet(d, s);
  // At 30 TL per USD the local amounts are 5.4 x 30 = 162 VAT, 900 net and 1062 gross. The
  // own-currency columns stay in USD: 35.4 with VAT and 30 without. The last column is 3 x 10 =
  // 30, since the entered price leaves VAT out.
  EXPECT_EQ(mirror(s), QStringList({QStringLiteral("1 ŞUBE Giriş A1 3 3 10 USD 162 900 1062 35.4 30 30"),
                                    QStringLiteral("2 MERKEZ Çıkış A1 3 -3 10 USD 162 900 1062 35.4 30 30")}));
}

TEST_P(DepoTransfer, ConvertsWithTheSlipsRates) {
  // The order of Kur_Cevir's arguments is target currency, source currency, amount: 2 USD into TL
  // at 30 is 60.
  const qint64 f = fis();
  Depo_Transfer d(c(), f);
  // No rates yet: today's company rates.
  EXPECT_DOUBLE_EQ(d.Kur_Cevir(QStringLiteral("TL"), QStringLiteral("USD"), 2), 60);
  // The same currency on both sides gives the amount back unchanged, and an empty source currency
  // gives 0 instead of a refusal.
  EXPECT_DOUBLE_EQ(d.Kur_Cevir(QStringLiteral("USD"), QStringLiteral("USD"), 7), 7);
  EXPECT_DOUBLE_EQ(d.Kur_Cevir(QStringLiteral("TL"), QString(), 7), 0);

  d.Kurlari_Hazirla();
  // One rate row for each of the company's two currencies, TL and USD.
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Transfer_Kur WHERE Islem_No=:n"), {{QStringLiteral("n"), f}}),
            2);
  setRate(f, QStringLiteral("USD"), 32);
  d.Kurlari_Hazirla();  // keeps the rates the slip has
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Transfer_Kur")), 2);
  // From now on the slip's own 32 counts and not the company's 30: 2 x 32 = 64, and 64 / 32 = 2
  // the other way.
  EXPECT_DOUBLE_EQ(d.Kur_Cevir(QStringLiteral("TL"), QStringLiteral("USD"), 2), 64);
  EXPECT_DOUBLE_EQ(d.Kur_Cevir(QStringLiteral("USD"), QStringLiteral("TL"), 64), 2);

  // A currency the slip has no row for: the company's rate.
  db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 35)"));
  // EUR was added to the company after the slip's rates were prepared, so the slip has no row for
  // it. The requery makes the new currency visible to the module: 2 x 35 = 70.
  DataModule2->TablePara.requery();
  EXPECT_DOUBLE_EQ(d.Kur_Cevir(QStringLiteral("TL"), QStringLiteral("EUR"), 2), 70);

  // The header totals in local currency, the purchase side by its own currency.
  Satir usd;
  usd.fiyat = 10;
  usd.doviz = QStringLiteral("USD");
  usd.durum = QStringLiteral("Dahil Değil");
  usd.alisFiyat = 100;
  usd.alisKur = QStringLiteral("TL");
  const qint64 s1 = satir(f, {});   // 54 / 300; purchase 3 x 10 USD incl.: 4.58 / 25.42 USD
  const qint64 s2 = satir(f, usd);  // 3 x 10 USD + 18 %: 5.4 / 30 USD; purchase 54 / 300 TL
  kaydet(d, s1);
  kaydet(d, s2);
  d.Toplamlari_Hesapla();
  // Purchase side of the first line in TL at the slip's 32. One piece holds 10 - 1000 / 118 =
  // 1.525 USD of VAT, so 3 pieces hold 146.44 TL; the net is the rest of 960, 813.56.
  const double alisKdv = (10 - 1000.0 / 118) * 3 * 32, alisNet = 30 * 32 - alisKdv;
  // Expected: 1260.00 and 226.80 for sales, 1113.56, 200.44 and 1314.00 for purchases. Adding USD
  // and TL amounts without converting them would miss all five.
  EXPECT_EQ(header(f), QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(QString::number(300 + 960, 'f', 2), QString::number(54 + 5.4 * 32, 'f', 2),
                                QString::number(300 + alisNet, 'f', 2), QString::number(54 + alisKdv, 'f', 2),
                                QString::number(354 + alisNet + alisKdv, 'f', 2)));

  // A rate of 0 refuses the conversion and the mirroring of a line needing it.
  setRate(f, QStringLiteral("USD"), 0);
  // The rows as they were while the rate was still 32, to compare with after the refusal.
  const QString kayitlar = mirror(s2).join(QLatin1Char('|'));
  for (auto action : std::initializer_list<std::function<void()>>{
           [&] { d.Kur_Cevir(QStringLiteral("TL"), QStringLiteral("USD"), 1); },
           [&] {
             // The refusal leaves this block before commit() is reached, so nothing the call may
             // have written is kept.
             Transaction t(c());
             d.Stok_Satirlarini_Yaz(s2, {});
             t.commit();
           }}) {
    // A 0 in the slip's own row is an error to report; it does not fall back to the company's rate
    // of 30.
    const auto r = refusal(action);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->message(), QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"));
    EXPECT_EQ(r->caption(), QStringLiteral("Kur Giriş Hatası"));
  }
  EXPECT_EQ(mirror(s2).join(QLatin1Char('|')), kayitlar);

  // No rate anywhere.
  Depo_Transfer kursuz(c(), fis());
  // This slip has no rates of its own and the company has no XYZ, so both sources fail and the
  // conversion is refused.
  EXPECT_TRUE(refusal([&] { kursuz.Kur_Cevir(QStringLiteral("TL"), QStringLiteral("XYZ"), 1); }).has_value());
}

// Yeniden_Yansit() compares the header with the state it is given, and mirrors all the slip's
// lines again if the source, target or date differs.
TEST_P(DepoTransfer, HeaderChangeMirrorsEveryLineAgain) {
  const qint64 f = fis();
  const qint64 s1 = satir(f, {});
  Satir ikinci;
  ikinci.kod = QStringLiteral("A2");
  ikinci.miktar = 2;
  const qint64 s2 = satir(f, ikinci);
  Depo_Transfer d(c(), f);
  kaydet(d, s1);
  kaydet(d, s2);

  // The header as fis() saved it. It is used twice: first it equals the stored header, later it is
  // the state before the change.
  TransferOnceki ayni;
  ayni.kaynak = QStringLiteral("MERKEZ");
  ayni.hedef = QStringLiteral("ŞUBE");
  ayni.tarih = QDate(2024, 4, 1);
  // Nothing changed: nothing is written (an unsaved quantity stays unmirrored).
  db->exec(QStringLiteral("UPDATE Transfer_Depo_Alt SET Miktar=9 WHERE Kayit_no=:s"), {{QStringLiteral("s"), s2}});
  d.Yeniden_Yansit(ayni);
  // The 2 is still there although the line now says 9, which proves that the rows were not written
  // again.
  EXPECT_TRUE(mirror(s2).first().startsWith(QStringLiteral("1 ŞUBE Giriş A2 2 ")));
  db->exec(QStringLiteral("UPDATE Transfer_Depo_Alt SET Miktar=2 WHERE Kayit_no=:s"), {{QStringLiteral("s"), s2}});

  // The target moves to DEPO3 and the date to May.
  db->exec(QStringLiteral("UPDATE Transfer_Depo SET Hedef_Depo='DEPO3', Tarih=:t WHERE Kayit_no=:f"),
           {{QStringLiteral("t"), QDateTime(QDate(2024, 5, 2), QTime(0, 0))}, {QStringLiteral("f"), f}});
  // Both the target and the date now differ from the given state, so both lines are mirrored
  // again.
  d.Yeniden_Yansit(ayni);
  EXPECT_TRUE(mirror(s1).first().startsWith(QStringLiteral("1 DEPO3 Giriş A1 3 3 ")));
  EXPECT_TRUE(mirror(s2).first().startsWith(QStringLiteral("1 DEPO3 Giriş A2 2 2 ")));
  EXPECT_TRUE(mirror(s2).last().startsWith(QStringLiteral("2 MERKEZ Çıkış A2 2 -2 ")));
  // Still two rows for each of the two lines: the old ones were moved to DEPO3, not added to.
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Satis_Alt")), 4);
  // Ay is worked out from the slip's date, so moving the date to May must change it in all four
  // rows.
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Satis_Alt WHERE Ay=:a"),
                  {{QStringLiteral("a"), TDataModule1::Ay_Kodu(QDate(2024, 5, 2))}}),
            4);
  for (const char* kod : {"A1", "A2"}) {
    SCOPED_TRACE(kod);
    // The warehouse the slip no longer names has to be recomputed as well, or ŞUBE would keep
    // stock that has gone to DEPO3.
    EXPECT_EQ(depo(QString::fromLatin1(kod), QStringLiteral("ŞUBE")), QStringLiteral("0/0/0"));
  }
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("DEPO3")), QStringLiteral("3/0/3"));
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("DEPO3")), QStringLiteral("2/0/2"));
  // The source did not change, so its totals stay as the first save left them.
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("MERKEZ")), QStringLiteral("0/2/-2"));
}

TEST_P(DepoTransfer, ItemChangeRecomputesTheOldItem) {
  const qint64 f = fis();
  const qint64 s = satir(f, {});
  Depo_Transfer d(c(), f);
  kaydet(d, s);
  // The item is changed in the line alone; the mirrored rows still say A1 until the save below.
  db->exec(QStringLiteral("UPDATE Transfer_Depo_Alt SET Stok_Kodu='A2' WHERE Kayit_no=:s"), {{QStringLiteral("s"), s}});
  TransferOnceki once;
  // Without the old code the save could not know that A1 needs its totals worked out again, as the
  // line itself now names A2.
  once.kod = QStringLiteral("A1");
  once.miktar = 3;
  kaydet(d, s, once);
  // A1's two warehouses return to zero and A2 takes over the same quantities.
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("ŞUBE")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("MERKEZ")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("ŞUBE")), QStringLiteral("3/0/3"));
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("MERKEZ")), QStringLiteral("0/3/-3"));
}

TEST_P(DepoTransfer, SerialsLeaveTheSourceAndStayInStock) {
  // X1 and X2 were bought into MERKEZ before the transfer.
  const qint64 alis =
      line(QStringLiteral("Alış"), QStringLiteral("A1"), 2, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  // The purchase gives both serials a "+" entry on the purchase row, so they are in stock before
  // the slip is saved.
  for (const char* x : {"X1", "X2"})
    db->exec(QStringLiteral("INSERT INTO Seri_No_Yeni (Islem_No, Urun_Kodu, Seri_No_Yeni, Islem_Tipi) "
                            "VALUES (:i, 'A1', :s, '+')"),
             {{QStringLiteral("i"), alis}, {QStringLiteral("s"), QString::fromLatin1(x)}});
  const qint64 f = fis();
  Satir l;
  l.miktar = 2;
  const qint64 s = satir(f, l);
  serials(s, {QStringLiteral("X1"), QStringLiteral("X2")});
  Depo_Transfer d(c(), f);
  kaydet(d, s);
  kaydet(d, s);  // saved twice: the serials are not repeated

  Dataset rows(db.get(),
               QStringLiteral("SELECT Seri_No_Yeni.Islem_Tipi, Seri_No_Yeni.Seri_No_Yeni, Seri_No_Yeni.Urun_Kodu, "
                              "Satis_Alt.Sira_Numarasi FROM Seri_No_Yeni INNER JOIN Satis_Alt "
                              "ON Satis_Alt.Kayit_No=Seri_No_Yeni.Islem_No WHERE Satis_Alt.Islem_No=:n "
                              "ORDER BY Seri_No_Yeni.Kayit_no"));
  // Limits the list to this line's mirrored rows; the serials of the purchase are left out.
  rows.setParam(QStringLiteral("n"), -s);
  rows.open();
  QStringList got;
  for (rows.first(); !rows.eof(); rows.next()) {
    QStringList r;
    for (Field* fld : rows.fields()) r << fld->asString();
    got << r.join(QLatin1Char(' '));
  }
  // Each serial leaves by row 2 and enters by row 1. The list is in key order, so the "-" entries
  // were written before the "+" ones.
  EXPECT_EQ(got, QStringList({QStringLiteral("- X1 A1 2"), QStringLiteral("- X2 A1 2"), QStringLiteral("+ X1 A1 1"),
                              QStringLiteral("+ X2 A1 1")}));

  // With warehouse control off the warehouse plays no part: X1 counts as in stock ("+") and not as
  // gone ("-"). With it on, X1 is in stock in ŞUBE, while in MERKEZ it is found only as gone.
  struct Case {
    const char* kontrol;
    const char* depo;
    const char* isaret;
    bool found;
  } const cases[] = {
      {"False", "", "+", true},       {"False", "", "-", false},     {"True", "ŞUBE", "+", true},
      {"True", "MERKEZ", "+", false}, {"True", "MERKEZ", "-", true},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                     .arg(QString::fromLatin1(cs.kontrol), QString::fromUtf8(cs.depo), QString::fromLatin1(cs.isaret))
                     .toStdString());
    setSettings(QStringLiteral("Depo_Kontrolu='%1'").arg(QString::fromLatin1(cs.kontrol)));
    EXPECT_EQ(DataModule1->Seri_No_Bul(QStringLiteral("A1"), QStringLiteral("X1"), QString(),
                                       QString::fromLatin1(cs.isaret), QString(), QString::fromUtf8(cs.depo)),
              cs.found);
  }
}

TEST_P(DepoTransfer, DeletingLinesAndTheSlipLeavesNothingBehind) {
  const qint64 f = fis();
  const qint64 s1 = satir(f, {});
  Satir ikinci;
  ikinci.kod = QStringLiteral("A2");
  ikinci.miktar = 2;
  ikinci.fiyat = 59;
  const qint64 s2 = satir(f, ikinci);
  serials(s1, {QStringLiteral("X1")});
  serials(s2, {QStringLiteral("Y1")});
  Depo_Transfer d(c(), f);
  d.Kurlari_Hazirla();
  kaydet(d, s1);
  kaydet(d, s2);
  d.Toplamlari_Hesapla();
  // Two lines with one serial each, and each serial on both mirrored rows: 2 x 2 = 4.
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Seri_No_Yeni")), 4);

  // Deleting one line takes its mirrored rows and serials with it and corrects the warehouse and
  // header totals; the second line must keep everything it has.
  d.Satir_Sil(s1);
  EXPECT_EQ(mirror(s1), QStringList());
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Seri_No_Yeni WHERE Seri_No_Yeni='X1'")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Seri_No_Yeni")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Depo_Seri_No WHERE Islem_no=:s"), {{QStringLiteral("s"), s1}}),
            0);
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Transfer_Depo_Alt")), 1);
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("ŞUBE")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("MERKEZ")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("ŞUBE")), QStringLiteral("2/0/2"));
  // 2 x 59 with 18 % included: 100 + 18; purchase 2 x 10 USD included, at 30.
  const double alisNet = 20 * 100.0 / 118 * 30;
  // The purchase gross is 20 USD x 30 = 600 TL, VAT included, which splits into 508.47 net and
  // 91.53 VAT.
  EXPECT_EQ(header(f), QStringLiteral("100.00 18.00 %1 %2 600.00")
                           .arg(QString::number(alisNet, 'f', 2), QString::number(600 - alisNet, 'f', 2)));

  // The slip is deleted while it still has a line, so this also covers the removal of that line's
  // rows and serials. The tables are counted as a whole, which works because the test has no other
  // slip or stock row.
  d.Fis_Sil();
  for (const char* table :
       {"Satis_Alt", "Seri_No_Yeni", "Depo_Seri_No", "Transfer_Kur", "Transfer_Depo_Alt", "Transfer_Depo"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM %1").arg(QString::fromLatin1(table))), 0);
  }
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("ŞUBE")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("MERKEZ")), QStringLiteral("0/0/0"));
}

TEST_P(DepoTransfer, NegativeStockInTheSourceUnderTheSettings) {
  // One Koli is 10 Adet, and MERKEZ holds 5 Adet of A1 and nothing of A2.
  unit(QStringLiteral("A1"), QStringLiteral("Koli"), 10);
  line(QStringLiteral("Alış"), QStringLiteral("A1"), 5, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  const QString uyari =
      QStringLiteral("Depodaki Eksi Stok: Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!");
  // The check refuses only under "İzin Verme" with warehouse control on. From a stock of 5, taking
  // 5 leaves 0 and is allowed, 6 leaves -1 and is not. A line that already held 2 gives them back
  // first: 5 + 2 - 6 = 1. One Koli asks for 10 and leaves -5.
  struct Case {
    const char* sifirAlti;
    const char* depoKontrolu;
    const char* kod;
    double miktar;
    const char* birim;
    double eski;
    bool eksi;
  } const cases[] = {
      {"Uyar", "True", "A1", 100, "Adet", 0, false},     {"İzin Verme", "False", "A1", 100, "Adet", 0, false},
      {"İzin Verme", "True", "A1", 5, "Adet", 0, false}, {"İzin Verme", "True", "A1", 6, "Adet", 0, true},
      {"İzin Verme", "True", "A1", 6, "Adet", 2, false}, {"İzin Verme", "True", "A1", 1, "Koli", 0, true},
      {"İzin Verme", "True", "A2", 1, "Adet", 0, true},
  };
  const qint64 f = fis();
  Depo_Transfer d(c(), f);
  for (const Case& cs : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QString::fromUtf8(cs.sifirAlti), QString::fromLatin1(cs.depoKontrolu), QString::fromLatin1(cs.kod))
            .arg(cs.miktar)
            .arg(QString::fromLatin1(cs.birim))
            .arg(cs.eski)
            .toStdString());
    db->exec(QStringLiteral("UPDATE Sistem SET Sifir_Alti=:s, Depo_Kontrolu=:k"),
             {{QStringLiteral("s"), QString::fromUtf8(cs.sifirAlti)},
              {QStringLiteral("k"), QString::fromLatin1(cs.depoKontrolu)}});
    // The settings were changed by a direct statement, so the module's open dataset has to read
    // them again before the check.
    DataModule2->TableSistem.requery();
    // Emptied for each case, so that a message from an earlier one is not counted again.
    notices().clear();
    EXPECT_EQ(d.Eksi_Stok_Kontrol(QStringLiteral("MERKEZ"), QString::fromLatin1(cs.kod), QString::fromLatin1(cs.birim),
                                  cs.miktar, cs.eski),
              cs.eksi);
    // The message and the return value go together: one notice when refused, none when allowed.
    EXPECT_EQ(notices(), cs.eksi ? QStringList{uyari} : QStringList());
  }
}

// The lines are saved without kaydet(), so at first no line has mirrored rows, the same state as
// after a loss.
TEST_P(DepoTransfer, RepairMirrorsSlipsWhoseRowsWereLost) {
  const qint64 f1 = fis();
  const qint64 s1 = satir(f1, {});
  const qint64 f2 = fis(QStringLiteral("ŞUBE"), QStringLiteral("MERKEZ"));
  Satir l;
  l.kod = QStringLiteral("A2");
  l.miktar = 1;
  const qint64 s2 = satir(f2, l);
  Depo_Transfer(c(), f1).Kurlari_Hazirla();
  Depo_Transfer(c(), f2).Kurlari_Hazirla();

  // Goes over the slips by itself, without being given one, and fills in the rows, the warehouse
  // totals and the header totals.
  Depo_Transfer::Kontrol_Et(c());
  EXPECT_EQ(mirror(s1).size(), 2);
  // The second slip runs the other way, so MERKEZ is the entering side here: 118 with 18 %
  // included is 100 + 18.
  EXPECT_EQ(mirror(s2), QStringList({QStringLiteral("1 MERKEZ Giriş A2 1 1 118 TL 18 100 118 118 100 118"),
                                     QStringLiteral("2 ŞUBE Çıkış A2 1 -1 118 TL 18 100 118 118 100 118")}));
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("ŞUBE")), QStringLiteral("3/0/3"));
  EXPECT_EQ(depo(QStringLiteral("A2"), QStringLiteral("MERKEZ")), QStringLiteral("1/0/1"));
  // Only the sale totals are compared; the text after them holds the purchase side.
  EXPECT_TRUE(header(f1).startsWith(QStringLiteral("300.00 54.00 ")));
  EXPECT_TRUE(header(f2).startsWith(QStringLiteral("100.00 18.00 ")));

  // The rows of the first slip are lost; the repair brings them back once.
  db->exec(QStringLiteral("DELETE FROM Satis_Alt WHERE Islem_No=:n"), {{QStringLiteral("n"), -s1}});
  Depo_Transfer::Kontrol_Et(c());
  EXPECT_EQ(mirror(s1), QStringList({QStringLiteral("1 ŞUBE Giriş A1 3 3 118 TL 54 300 354 354 300 354"),
                                     QStringLiteral("2 MERKEZ Çıkış A1 3 -3 118 TL 54 300 354 354 300 354")}));
  // The second slip had its rows all along. A count of 4 shows that it was not mirrored a second
  // time.
  EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Satis_Alt")), 4);
  // Worked out afresh and not added to: a repeated addition would give 0/6/-6.
  EXPECT_EQ(depo(QStringLiteral("A1"), QStringLiteral("MERKEZ")), QStringLiteral("0/3/-3"));
}

// The TEST_P bodies above need this to run, on both engines. The plain TEST of the amounts needs
// no database and runs without it.
BALMO_ON_BOTH_ENGINES(DepoTransfer);

}  // namespace
