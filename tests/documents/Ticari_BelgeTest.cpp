// One open document through its engine: the lines in their order, the
// header's calculated and looked-up values, the first save writing the rate
// rows with the header, the pricing on the line's field events, the currency
// fields kept on the document's rates, a missing rate stopping the pricing,
// the rate command re-rating by class with the real rate dialog, the locked
// rates of a cancelled document and the price in every currency.
#include <gtest/gtest.h>

#include <QDate>
#include <QTableWidget>
#include <memory>

#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/DocumentsWindows.h"
#include "documents/Doviz_Satis_Fiyat.h"
#include "documents/islem_Kuru.h"
#include "OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class TicariBelge : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"EUR", 30.0}, {"USD", 28.0}, {"GBP", 40.0}});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Ad, Satis_Tipi, Vade_Opsiyon, Opsiyon_Turu) "
          "VALUES ('M1', 'Ali', 'True', 30, 'Gün')"));
    start();
    header = addHeader({});
    savedFormat = Fiyat_Formati;
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    Fiyat_Formati = savedFormat;
    OpenDocumentTest::TearDown();
  }

  qint64 addHeader(SqlParams more) {
    SqlParams p{{L("Islem_Turu"), L("Toptan Satış")},
                {L("Musteri_No"), L("M1")},
                {L("Tarih"), QDate(2026, 12, 1)},
                {L("Kalan_Banka"), L("False")}};
    return insert("Satis_Islem", over(p, more));
  }
  void rate(const char* code, double kur) {
    insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L(code)}, {L("Kur"), kur}});
  }
  void rates() {
    rate("TL", 1);
    rate("EUR", 30);
    rate("USD", 28);
  }
  qint64 addLine(SqlParams more) {
    SqlParams p{{L("Islem_No"), header},     {L("Islem_Turu"), L("Toptan Satış")}, {L("Mal_Kodu"), L("K1")},
                {L("Miktar"), 1.0},          {L("Miktar_Birim"), L("ADET")},       {L("Kdv_Dahil"), L("Dahil Değil")},
                {L("Indirim_Turu"), L("%")}, {L("Masraf_Turu"), L("%")},           {L("Ind_Tur2"), L("%")},
                {L("Mas_Tur2"), L("%")}};
    return insert("Satis_Alt", over(p, more));
  }
  double col(qint64 line, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(column)), {{L("k"), line}}).toDouble();
  }
  // The fixture's note.
  Ticari_Belge& open() { return OpenDocumentTest::open(header); }
  void at(qint64 line) { ASSERT_TRUE(lines().locate(L("Kayit_No"), line)); }

  // The rate dialog as the command opens it: the code's rate typed into its
  // row, then OK (or İptal when kur is 0).
  void rateCommand(dialogs::Script& script, const char* code, double kur) {
    script.onDialog([this, code, kur](QDialog& d) {
      auto* w = dynamic_cast<TFormislem_Kuru*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      Dataset& r = belge->TableIslemKur;
      if (kur > 0) {
        EXPECT_TRUE(r.locate(L("Kisaltma"), L(code)));
        r.edit();
        r.field(L("Kur")).setValue(kur);
        r.post();
        w->accept();
      } else {
        w->reject();
      }
      return w->result();
    });
    belge->Kur_Bilgisi(frame.get());
  }

  qint64 header = 0;
  QString savedFormat;
};
BALMO_ON_BOTH_ENGINES(TicariBelge);

// Lines in the order of their position, or of their group when the company
// says so; the header's days to due, total with VAT and expense share, and
// the customer's cost-plus switch and payment term.
TEST_P(TicariBelge, OpensLinesInOrderWithTheHeadersComputedValues) {
  db->exec(L("UPDATE Satis_Islem SET Vade_Opsiyonu = :v, Kdv_Matrah = 200, Kdv = 36, Toplam_Fiyat = 250, "
             "Toplam_Mas = 25"),
           {{L("v"), QDate(2026, 12, 31)}});
  addLine({{L("Sira_Numarasi"), 2.0}, {L("Grup"), L("A")}, {L("Mal_Adi"), L("iki")}});
  addLine({{L("Sira_Numarasi"), 1.0}, {L("Grup"), L("C")}, {L("Mal_Adi"), L("bir")}});
  addLine({{L("Sira_Numarasi"), 1.5}, {L("Grup"), L("B")}, {L("Mal_Adi"), L("araya")}});
  const qint64 other = addHeader({{L("Musteri_No"), L("YOK")}});
  insert("Satis_Alt", {{L("Islem_No"), other}, {L("Mal_Kodu"), L("K1")}, {L("Mal_Adi"), L("başka")}});

  auto names = [this] {
    QStringList out;
    for (lines().first(); !lines().eof(); lines().next()) out << textOf(lines(), L("Mal_Adi"));
    return out;
  };
  Ticari_Belge& b = open();
  EXPECT_EQ(names(), (QStringList{L("bir"), L("araya"), L("iki")}));
  Dataset& h = b.TableSatis_Isl_Irs;
  EXPECT_EQ(h.value(L("Vade_Gun")).toInt(), 30);
  EXPECT_DOUBLE_EQ(h.value(L("Toplam_Bedel")).toDouble(), 236);
  EXPECT_DOUBLE_EQ(h.value(L("Yuzde_Mas")).toDouble(), 10);
  EXPECT_EQ(h.value(L("Satis_Tipi")).toString(), L("True"));
  EXPECT_DOUBLE_EQ(h.value(L("Mus_Opsiyon")).toDouble(), 30);
  EXPECT_EQ(h.value(L("Mus_Opsiyon_Tur")).toString(), L("Gün"));

  db->exec(L("UPDATE Ana_Sistem2 SET Grup_Sirasi = 'True'"));
  db->exec(L("UPDATE Satis_Islem SET Toplam_Fiyat = 0"));
  b.Kayit_Ac(header);
  EXPECT_EQ(names(), (QStringList{L("iki"), L("araya"), L("bir")}));
  EXPECT_DOUBLE_EQ(h.value(L("Yuzde_Mas")).toDouble(), 0);

  b.Kayit_Ac(other);
  EXPECT_EQ(names(), QStringList{L("başka")});
  EXPECT_TRUE(h.value(L("Satis_Tipi")).isNull());
  EXPECT_TRUE(h.value(L("Vade_Gun")).isNull());
}

// The first save writes one rate row per currency on the key the engine
// gave the header; a save rolled back leaves neither header nor rates.
TEST_P(TicariBelge, FirstSaveWritesTheRatesWithTheHeaderOrNothing) {
  Ticari_Belge& b = open();
  b.Turu_Ac(L("Alış"));
  Dataset& h = b.TableSatis_Isl_Irs;
  ASSERT_TRUE(h.isEmpty());
  h.append();
  h.field(L("Islem_Turu")).setValue(L("Alış"));
  h.field(L("Tarih")).setValue(QDate(2026, 12, 2));
  h.post();
  const qint64 key = h.value(L("Kayit_No")).toLongLong();
  EXPECT_GT(key, header);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :k"), {{L("k"), key}}).toInt(), 4);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :k AND Kisaltma = 'EUR'"), {{L("k"), key}}).toDouble(),
      30);
  EXPECT_EQ(b.TableIslemKur.recordCount(), 4);

  {
    Transaction outer(DataModule1->ADOZNT);
    h.append();
    h.field(L("Islem_Turu")).setValue(L("Alış"));
    h.post();
  }  // rolled back
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 2);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur")).toInt(), 4);
}

// A typed price prices the line (the worked example: 10 × 20, 18 % VAT,
// 10 % and 5 off, 2 % expense); a typed quantity gives the gross amount and
// the save prices it; a typed gross amount gives the price; kind fields
// keep only their own values.
TEST_P(TicariBelge, TypedFieldsPriceTheLine) {
  rates();
  const qint64 line = addLine({{L("Miktar"), 10.0},
                               {L("Fiyat_Kur"), L("TL")},
                               {L("KDV_O"), 18.0},
                               {L("Indirim"), 10.0},
                               {L("Ind_Tur2"), L("Değer")},
                               {L("Ind_Mik2"), 5.0},
                               {L("Masraf"), 2.0}});
  open();
  at(line);
  Dataset& s = lines();
  s.edit();
  s.field(L("Fiyat")).setValue(20.0);
  EXPECT_DOUBLE_EQ(s.value(L("Tutar")).toDouble(), 200);
  EXPECT_DOUBLE_EQ(s.value(L("Indirim_Miktari")).toDouble(), 25);
  EXPECT_DOUBLE_EQ(s.value(L("Masraf_Miktari")).toDouble(), 4);
  EXPECT_NEAR(s.value(L("Kdv")).toDouble(), 32.22, 1e-9);
  EXPECT_DOUBLE_EQ(s.value(L("TLTutar")).toDouble(), 179);
  EXPECT_NEAR(s.value(L("Kalan")).toDouble(), 211.22, 1e-9);
  EXPECT_EQ(s.value(L("Genel_Islem")).toString(), L("Çıkış"));
  s.post();
  EXPECT_DOUBLE_EQ(col(line, "TLTutar"), 179);

  s.edit();
  s.field(L("Miktar")).setValue(5.0);
  EXPECT_DOUBLE_EQ(s.value(L("G_Tutar")).toDouble(), 100);
  EXPECT_DOUBLE_EQ(s.value(L("Tutar")).toDouble(), 200);  // priced at the save
  s.post();
  EXPECT_DOUBLE_EQ(col(line, "Tutar"), 100);

  s.edit();
  s.field(L("G_Tutar")).setValue(300.0);
  EXPECT_DOUBLE_EQ(s.value(L("Fiyat")).toDouble(), 60);
  EXPECT_DOUBLE_EQ(s.value(L("Tutar")).toDouble(), 300);

  s.field(L("Indirim_Turu")).setValue(L("Yüzde"));
  EXPECT_EQ(s.value(L("Indirim_Turu")).toString(), L("%"));
  s.field(L("Kdv_Dahil")).setValue(L("dahil"));
  EXPECT_EQ(s.value(L("Kdv_Dahil")).toString(), L("Dahil Değil"));
  s.field(L("Kdv_Ekle")).setValue(L("*"));
  EXPECT_EQ(s.value(L("Kdv_Ekle")).toString(), L("+"));
  s.cancel();
}

// A foreign price at the document's rate 30: the own-currency remainder
// comes from the document's row, not from Para.
TEST_P(TicariBelge, AForeignPriceTakesTheDocumentsRate) {
  rates();
  db->exec(L("UPDATE Para SET Kur = 35 WHERE Kisaltma = 'EUR'"));
  const qint64 line = addLine({{L("Fiyat_Kur"), L("EUR")}, {L("KDV_O"), 18.0}});
  open();
  at(line);
  lines().edit();
  lines().field(L("Fiyat")).setValue(10.0);
  lines().post();
  EXPECT_DOUBLE_EQ(col(line, "Kdv_Hes"), 54);
  EXPECT_DOUBLE_EQ(col(line, "T_Kalan"), 354);
  EXPECT_NEAR(col(line, "Kalan_Kendi"), 11.8, 1e-9);
}

// A currency field keeps a code the document has a rate row for; another
// code gives way to the field's value from when the change began, or, on a
// new line, to the default currency, whose row is added when missing.
TEST_P(TicariBelge, CurrencyFieldsStayOnTheDocumentsRates) {
  rate("EUR", 30);
  rate("USD", 28);
  const qint64 line = addLine({{L("Fiyat_Kur"), L("EUR")}, {L("Masraf_Kur"), L("USD")}});
  open();
  at(line);
  Dataset& s = lines();
  s.edit();
  struct Case {
    const char *field, *typed, *kept;
  };
  for (const Case& c : {Case{"Fiyat_Kur", "USD", "USD"}, Case{"Fiyat_Kur", "XYZ", "EUR"},
                        Case{"Masraf_Kur", "GBP", "USD"}, Case{"Masraf_Kur", "", "USD"}}) {
    s.field(L(c.field)).setValue(L(c.typed));
    EXPECT_EQ(s.value(L(c.field)).toString(), L(c.kept)) << c.field << " " << c.typed;
  }
  s.cancel();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Kisaltma = 'GBP'")).toInt(), 0);

  s.append();
  s.field(L("Indirim_Kur")).setValue(L("XYZ"));
  EXPECT_EQ(s.value(L("Indirim_Kur")).toString(), L("TL"));
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :h AND Kisaltma = 'TL'"), {{L("h"), header}}).toDouble(),
      1);
  s.cancel();
}

// A currency the document's row gives no rate and nobody else knows stops
// the pricing by name; the line keeps what it had.
TEST_P(TicariBelge, AConversionWithoutRateStopsThePricing) {
  rates();
  rate("ABC", 0);
  const qint64 line = addLine({{L("Fiyat_Kur"), L("ABC")}, {L("Fiyat"), 4.0}, {L("Tutar"), 4.0}});
  open();
  at(line);
  lines().edit();
  try {
    lines().field(L("Fiyat")).setValue(5.0);
    ADD_FAILURE() << "priced without a rate";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("ABC İçin Döviz Kuru Bulunamadı...!"));
  }
  EXPECT_DOUBLE_EQ(lines().value(L("Fiyat")).toDouble(), 4);
  EXPECT_DOUBLE_EQ(lines().value(L("Tutar")).toDouble(), 4);
  EXPECT_THROW(lines().post(), UserError);
  lines().cancel();
  EXPECT_DOUBLE_EQ(col(line, "Tutar"), 4);
}

// EUR from 30 to 33 with foreign prices only: every local amount of the
// EUR line grows by 1.1 in one statement; the local line stays.
TEST_P(TicariBelge, ARateChangeScalesForeignLines) {
  rates();
  const qint64 eur = addLine({{L("Fiyat_Kur"), L("EUR")},
                              {L("Fiyat"), 100.0},
                              {L("Kalan_Kendi"), 100.0},
                              {L("Kalan"), 3000.0},
                              {L("TLTutar"), 2500.0},
                              {L("Kdv"), 500.0},
                              {L("Kdv_Hes"), 500.0},
                              {L("T_Kalan"), 3000.0},
                              {L("Y_TLTutar"), 2500.0}});
  const qint64 tl =
      addLine({{L("Fiyat_Kur"), L("TL")}, {L("Kalan_Kendi"), 120.0}, {L("Kalan"), 120.0}, {L("TLTutar"), 100.0}});
  open();
  dialogs::Script script;
  rateCommand(script, "EUR", 33);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_NEAR(col(eur, "Kalan"), 3300, 1e-9);
  for (const auto& [c, was] : {std::pair{"TLTutar", 2500.0}, {"Y_TLTutar", 2500.0}, {"Kdv", 500.0}, {"Kdv_Hes", 500.0}})
    EXPECT_NEAR(col(eur, c), was * 1.1, 1e-6) << c;
  EXPECT_NEAR(col(eur, "T_Kalan"), 3300, 1e-9);
  EXPECT_DOUBLE_EQ(col(eur, "Kalan_Kendi"), 100);
  EXPECT_DOUBLE_EQ(col(tl, "Kalan"), 120);
  EXPECT_DOUBLE_EQ(col(tl, "TLTutar"), 100);
  EXPECT_FALSE(belge->TableSatis_Isl_Irs.editing());
}

// A discount fixed at 5 USD makes the document re-price line by line: the
// USD 28 → 30 change reaches the discount's local amount, every foreign line
// is priced anew at the new rates, and a line with nothing foreign keeps its
// amounts.
TEST_P(TicariBelge, AFixedForeignDiscountRepricesLineByLine) {
  rates();
  const SqlParams one{{L("Miktar"), 1.0}, {L("KDV_O"), 0.0}};
  const qint64 tl = addLine(over(SqlParams{{L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 100.0}, {L("TLTutar"), 77.0}}, one));
  const qint64 usd = addLine(over(SqlParams{{L("Fiyat_Kur"), L("TL")},
                                            {L("Fiyat"), 1000.0},
                                            {L("Indirim_Turu"), L("Değer")},
                                            {L("Indirim"), 5.0},
                                            {L("Indirim_Kur"), L("USD")},
                                            {L("Indirim_Miktari"), 140.0}},
                                  one));
  const qint64 eur =
      addLine(over(SqlParams{{L("Fiyat_Kur"), L("EUR")}, {L("Fiyat"), 10.0}, {L("Kar"), 25.0}}, one));
  // Profit and price coupled for a cost-plus customer: the walk keeps both.
  db->exec(L("UPDATE Sistem SET Kar_Hesapla = 'True'"));
  DataModule2->TableSistem.requery();
  open();
  dialogs::Script script;
  rateCommand(script, "USD", 30);
  EXPECT_DOUBLE_EQ(col(eur, "Fiyat"), 10);
  EXPECT_DOUBLE_EQ(col(eur, "Kar"), 25);
  EXPECT_DOUBLE_EQ(col(usd, "Indirim_Miktari"), 150);
  EXPECT_DOUBLE_EQ(col(usd, "TLTutar"), 850);
  EXPECT_DOUBLE_EQ(col(eur, "TLTutar"), 300);
  EXPECT_DOUBLE_EQ(col(eur, "Kalan_Kendi"), 10);
  EXPECT_DOUBLE_EQ(col(tl, "TLTutar"), 77);
}

// An all-local document takes the new rate and changes no line; a
// cancelled one shows the dialog and re-prices nothing; a dialog closed
// without a saved rate re-prices nothing either.
TEST_P(TicariBelge, RatesWithoutRepricing) {
  rates();
  const qint64 tl = addLine({{L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 100.0}, {L("TLTutar"), 77.0}});
  open();
  {
    dialogs::Script script;
    rateCommand(script, "EUR", 33);
    EXPECT_DOUBLE_EQ(col(tl, "TLTutar"), 77);
  }
  const qint64 eur = addLine({{L("Fiyat_Kur"), L("EUR")}, {L("Kalan_Kendi"), 100.0}, {L("Kalan"), 3300.0}});
  {
    dialogs::Script script;
    rateCommand(script, "EUR", 0);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_DOUBLE_EQ(col(eur, "Kalan"), 3300);
  }
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True'"));
  belge->Kayit_Ac(header);
  {
    dialogs::Script script;
    Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);  // the dialog may save a rate
    rateCommand(script, "EUR", 36);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_DOUBLE_EQ(col(eur, "Kalan"), 3300);
}

// The rates of a cancelled document take no new row and no change; the
// cancel command's own steps may change them.
TEST_P(TicariBelge, TheRatesOfACancelledDocumentAreLocked) {
  rates();
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True'"));
  open();
  Dataset& r = belge->TableIslemKur;
  NoticeRecorder notices;
  EXPECT_THROW(r.append(), Abort);
  EXPECT_EQ(r.state(), DatasetState::Browse);
  EXPECT_THROW(r.edit(), Abort);
  EXPECT_THROW(lines().append(), Abort);
  const QString locked = L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");
  EXPECT_EQ(notices.notices, QStringList({locked, locked, locked}));

  Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);
  r.append();
  EXPECT_EQ(r.value(L("Islem_No")).toLongLong(), header);
  r.field(L("Kisaltma")).setValue(L("GBP"));
  r.field(L("Kur")).setValue(40.0);
  r.post();
  EXPECT_EQ(r.recordCount(), 4);
  EXPECT_EQ(r.value(L("Kisaltma")).toString(), L("GBP"));
}

// "Dövizli Fiyat": the line's unit price without and with VAT in every
// currency of the document; the chosen row's price with VAT becomes the
// price of a line priced VAT-included, the one without of a line with VAT
// added.
TEST_P(TicariBelge, PriceInEveryCurrency) {
  rates();
  struct Case {
    const char* kdvDahil;
    double fiyat;
  };
  for (const Case& c : {Case{"Dahil", 11.8}, Case{"Dahil Değil", 10}}) {
    const qint64 line = addLine({{L("Fiyat_Kur"), L("TL")},
                                 {L("Miktar"), 10.0},
                                 {L("Fiyat"), 354.0},
                                 {L("Kdv_Dahil"), L(c.kdvDahil)},
                                 {L("TLTutar"), 3000.0},
                                 {L("Kalan"), 3540.0}});
    open();
    at(line);
    dialogs::Script script;
    QStringList shown;
    script.onDialog([&shown](QDialog& d) {
      auto* w = qobject_cast<TFormDovizSatisFiyat*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      for (int i = 0; i < w->StringGrid1->rowCount(); ++i)
        shown << w->StringGrid1->item(i, 0)->text() + L(" ") + w->StringGrid1->item(i, 1)->text() + L(" ") +
                     w->StringGrid1->item(i, 2)->text();
      press(Qt::Key_Down);
      press(Qt::Key_Return);
      return w->result();
    });
    belge->Dovizli_Fiyat(frame.get());
    EXPECT_EQ(shown, (QStringList{L("TL 300,00 354,00"), L("EUR 10,00 11,80"), L("USD 10,71 12,64")})) << c.kdvDahil;
    EXPECT_EQ(textOf(lines(), L("Fiyat_Kur")), L("EUR"));
    EXPECT_NEAR(col(line, "Fiyat"), c.fiyat, 1e-9) << c.kdvDahil;
    db->exec(L("DELETE FROM Satis_Alt"));
  }
}

// Saving the header totals its saved lines (one in USD at the document's
// 28), takes 10 % off the base with its VAT, sets the due date by the lines'
// terms and gives a numbered kind the next number; a purchase keeps its
// number empty for the other party's.
TEST_P(TicariBelge, SavingTheHeaderTotalsItsLines) {
  rates();
  db->exec(L("UPDATE Satis_Islem SET Gen_Ind_Kur = '%', Gen_Ind_Mik = 10, Kdv_Ayri = 'B', Kalan_Kur = 'TL', "
             "Gen_Ind_Tur = 'False'"));
  addLine({{L("Fiyat_Kur"), L("TL")}, {L("Tutar"), 1000.0}, {L("KDV_O"), 18.0}, {L("Kdv_Hes"), 180.0},
           {L("TLTutar"), 1000.0}, {L("Y_TLTutar"), 1000.0}, {L("Opsiyon"), 30.0}, {L("Opsiyon_Turu"), L("Gün")}});
  addLine({{L("Fiyat_Kur"), L("USD")}, {L("Tutar"), 10.0}, {L("KDV_O"), 18.0}, {L("Kdv_Hes"), 50.4},
           {L("TLTutar"), 280.0}, {L("Y_TLTutar"), 280.0}});
  const double before = db->scalar(L("SELECT COALESCE(Irsaliye_Baslangic, 0) FROM Baslangic")).toDouble();
  open();
  Dataset& h = belge->TableSatis_Isl_Irs;
  h.edit();
  h.post();
  auto head = [this](const char* c) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(c)), {{L("k"), header}});
  };
  EXPECT_DOUBLE_EQ(head("Toplam_Fiyat").toDouble(), 1280);
  EXPECT_DOUBLE_EQ(head("Kdv_Matrah").toDouble(), 1152);
  EXPECT_NEAR(head("Kdv").toDouble(), 207.36, 1e-9);
  EXPECT_NEAR(head("Genel_Toplam").toDouble(), 1359.36, 1e-9);
  EXPECT_NEAR(head("Kalan_Miktar").toDouble(), 1359.36, 1e-9);
  EXPECT_DOUBLE_EQ(head("Toplam_Ind").toDouble(), 128);
  EXPECT_DOUBLE_EQ(head("Yuzde_Ind").toDouble(), 10);
  EXPECT_EQ(head("Vade_Opsiyonu").toDate(), QDate(2026, 12, 24));
  EXPECT_EQ(head("Irsaliye_No").toString(), QString::number(qint64(before) + 1));

  belge->Turu_Ac(L("Alış"));
  h.append();
  h.field(L("Islem_Turu")).setValue(L("Alış"));
  h.field(L("Tarih")).setValue(QDate(2026, 12, 2));
  h.post();
  EXPECT_TRUE(h.value(L("Irsaliye_No")).toString().isEmpty());
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Irsaliye_Baslangic FROM Baslangic")).toDouble(), before + 1);
}

// A new header takes the note's defaults and draws its internal number at
// once (a header given up keeps it used); the save wants a customer number
// and a name and writes nothing without them.
TEST_P(TicariBelge, ANewHeaderTakesItsDefaults) {
  open();
  belge->Turu_Ac(L("Toptan Satış"));
  Dataset& h = belge->TableSatis_Isl_Irs;
  const double sayac = db->scalar(L("SELECT COALESCE(Islem_Numarasi, 0) FROM Baslangic")).toDouble();
  h.append();
  EXPECT_DOUBLE_EQ(h.value(L("Islem_Kayit_No")).toDouble(), sayac);
  for (const auto& [field, value] : {std::pair{"Islem_Turu", "Toptan Satış"},
                                     {"Kalan_Kur", "TL"},
                                     {"Pesinat_Kur", "TL"},
                                     {"Gen_Ind_Kur", "TL"},
                                     {"Gen_Mas_Kur", "TL"},
                                     {"Kalan_Banka", "False"},
                                     {"Gen_Ind_Tur", "False"},
                                     {"Pesin_Ode_Cesit", "Nakit"},
                                     {"Kalan_Ode_Cesit", "Nakit"},
                                     {"Kdv_Ayri", "B"},
                                     {"Irsaliye", "İrsaliye"},
                                     {"Sevk", "Sevk Edildi"}})
    EXPECT_EQ(h.value(L(field)).toString(), L(value)) << field;
  EXPECT_EQ(h.value(L("Tarih")).toDate(), QDate::currentDate());
  h.field(L("Tarih")).setValue(QDate(2026, 11, 30));
  EXPECT_EQ(h.value(L("Sevk_Tarihi")).toDate(), QDate(2026, 11, 30));
  EXPECT_EQ(h.value(L("Irsaliye_Tarih")).toDate(), QDate(2026, 11, 30));

  EXPECT_FALSE(belge->Baslik_Kaydet());
  EXPECT_TRUE(h.editing());
  h.field(L("Musteri_No")).setValue(L("M1"));
  EXPECT_FALSE(belge->Baslik_Kaydet());
  h.field(L("Ad")).setValue(L("Ali"));
  EXPECT_TRUE(belge->Baslik_Kaydet());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 2);

  h.append();
  h.cancel();
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Islem_Numarasi FROM Baslangic")).toDouble(), sayac + 2);
}

// A saved header's new date and customer reach its lines, month included.
TEST_P(TicariBelge, DateAndCustomerReachTheLines) {
  db->exec(L("UPDATE Satis_Islem SET Cari_Kod = 'C1'"));
  addLine({{L("Tarih"), QDate(2026, 12, 1)}, {L("Musteri_No"), L("M1")}, {L("Ay"), L("12.2026")}});
  addLine({{L("Tarih"), QDate(2026, 12, 1)}, {L("Musteri_No"), L("M1")}, {L("Ay"), L("12.2026")}});
  open();
  Dataset& h = belge->TableSatis_Isl_Irs;
  h.edit();
  h.field(L("Tarih")).setValue(QDate(2027, 1, 15));
  h.field(L("Musteri_No")).setValue(L("M2"));
  h.field(L("Cari_Kod")).setValue(L("C2"));
  h.post();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Musteri_No = 'M2' AND Ay = '01.2027' AND Tarih = :t"),
                       {{L("t"), QDate(2027, 1, 15)}})
                .toInt(),
            2);
}

// Mode "Y": every line loses its VAT (a VAT-inclusive price becomes the
// price without it) and the header has none.
TEST_P(TicariBelge, ModeYStripsTheVat) {
  rates();
  const qint64 dahil = addLine({{L("Fiyat_Kur"), L("TL")},
                                {L("Miktar"), 2.0},
                                {L("Fiyat"), 118.0},
                                {L("Kdv_Dahil"), L("Dahil")},
                                {L("KDV_O"), 18.0},
                                {L("Kdv"), 36.0},
                                {L("TLTutar"), 200.0},
                                {L("Kalan"), 236.0}});
  const qint64 haric = addLine({{L("Fiyat_Kur"), L("TL")},
                                {L("Miktar"), 1.0},
                                {L("Fiyat"), 50.0},
                                {L("KDV_O"), 18.0},
                                {L("Kdv"), 9.0},
                                {L("TLTutar"), 50.0},
                                {L("Kalan"), 59.0}});
  open();
  Dataset& h = belge->TableSatis_Isl_Irs;
  h.edit();
  h.field(L("Kdv_Ayri")).setValue(L("Y"));
  h.post();
  EXPECT_NEAR(col(dahil, "Fiyat"), 100, 1e-9);
  EXPECT_NEAR(col(dahil, "Tutar"), 200, 1e-9);
  EXPECT_NEAR(col(dahil, "G_Tutar"), 200, 1e-9);
  for (qint64 line : {dahil, haric}) {
    EXPECT_DOUBLE_EQ(col(line, "KDV_O"), 0);
    EXPECT_DOUBLE_EQ(col(line, "Kdv"), 0);
    EXPECT_DOUBLE_EQ(col(line, "Kalan"), col(line, "TLTutar"));
  }
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Dahil FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), dahil}}).toString(),
            L("Dahil Değil"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kdv FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).toDouble(), 0);
}

// The general discount goes into every line as its share, and the line's
// amounts take it.
TEST_P(TicariBelge, TheGeneralDiscountIsSharedByTheLines) {
  rates();
  db->exec(L("UPDATE Satis_Islem SET Kdv_Ayri = 'B', Kalan_Kur = 'TL', Gen_Ind_Tur = 'False'"));
  const qint64 line = addLine({{L("Fiyat_Kur"), L("TL")},
                               {L("Miktar"), 10.0},
                               {L("Fiyat"), 100.0},
                               {L("KDV_O"), 18.0},
                               {L("Tutar"), 1000.0},
                               {L("Kdv_Hes"), 180.0},
                               {L("TLTutar"), 1000.0},
                               {L("Kalan"), 1180.0}});
  open();
  Dataset& h = belge->TableSatis_Isl_Irs;
  h.edit();
  h.field(L("Gen_Ind_Kur")).setValue(L("%"));
  h.field(L("Gen_Ind_Mik")).setValue(10.0);
  h.post();
  EXPECT_DOUBLE_EQ(col(line, "Fat_Ind_Oran"), 10);
  EXPECT_DOUBLE_EQ(col(line, "TLTutar"), 900);
  EXPECT_NEAR(col(line, "Kalan"), 1062, 1e-9);
  EXPECT_NEAR(db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).toDouble(),
              1062, 1e-9);
}

// A cancelled header takes no edit; the cancel command turns it back.
TEST_P(TicariBelge, ACancelledHeaderTakesNoEdit) {
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True'"));
  open();
  Dataset& h = belge->TableSatis_Isl_Irs;
  NoticeRecorder notices;
  EXPECT_THROW(h.edit(), Abort);
  EXPECT_EQ(notices.notices, QStringList{L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!")});
  belge->Iptal_Et();
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Banka FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).toString(),
            L("False"));
  h.edit();
  h.cancel();
}

// Deleting asks first; on Yes the document goes with its lines, their
// extensions, its rates and print extras, and another document stays.
TEST_P(TicariBelge, DeletingTakesTheWholeDocument) {
  rates();
  const qint64 line = addLine({});
  insert("Satis_Alt_Devam", {{L("Kayit_no"), line}, {L("Resim_No"), 0}});
  insert("Fatura_Isl", {{L("Islem_no"), header}, {L("Yalniz"), L("yüz")}});
  const qint64 other = addHeader({});
  insert("Satis_Alt", {{L("Islem_No"), other}, {L("Mal_Kodu"), L("K1")}});
  insert("Islem_Kur", {{L("Islem_No"), other}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
  open();
  auto count = [this](const char* sql) { return db->scalar(L(sql)).toInt(); };
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    EXPECT_FALSE(belge->Belge_Sil());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 2);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(belge->Belge_Sil());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Islem_Kur"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Fatura_Isl"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt_Devam"), 0);
}

// A note that became an invoice keeps its stock: no cancel, no delete; a
// link to an invoice no longer there does not count.
TEST_P(TicariBelge, AnInvoicedNoteRefusesCancelAndDelete) {
  const qint64 fatura = addHeader({{L("Islem_Turu"), L("Faturalı Toptan Satış")}});
  db->exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f WHERE Kayit_No = :k"), {{L("f"), fatura}, {L("k"), header}});
  open();
  NoticeRecorder notices;
  EXPECT_THROW(belge->Iptal_Et(), Abort);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    EXPECT_THROW(belge->Belge_Sil(), Abort);
  }
  EXPECT_EQ(notices.notices.size(), 2);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :k AND Kalan_Banka = 'False'"),
                       {{L("k"), header}})
                .toInt(),
            1);

  db->exec(L("DELETE FROM Satis_Islem WHERE Kayit_No = :f"), {{L("f"), fatura}});
  belge->Kayit_Ac(header);
  belge->Iptal_Et();
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Banka FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).toString(),
            L("True"));
}

// A header save that fails in its after-save (a line the new discount
// share re-prices has a currency without any rate) leaves nothing: neither
// the header's new date and discount nor the date carried into the lines;
// the line the engine was writing is not left half-edited.
TEST_P(TicariBelge, AFailedHeaderSaveLeavesNothing) {
  rates();
  rate("ABC", 0);
  db->exec(L("UPDATE Satis_Islem SET Kdv_Ayri = 'B', Kalan_Kur = 'TL', Gen_Ind_Tur = 'False', Toplam_Fiyat = 100"));
  const qint64 tl = addLine({{L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 100.0}, {L("Tutar"), 100.0},
                             {L("TLTutar"), 100.0}, {L("Tarih"), QDate(2026, 12, 1)}});
  addLine({{L("Fiyat_Kur"), L("ABC")}, {L("Fiyat"), 5.0}, {L("Tarih"), QDate(2026, 12, 1)}});
  open();
  Dataset& h = belge->TableSatis_Isl_Irs;
  h.edit();
  h.field(L("Tarih")).setValue(QDate(2026, 12, 20));
  h.field(L("Gen_Ind_Kur")).setValue(L("%"));
  h.field(L("Gen_Ind_Mik")).setValue(10.0);
  EXPECT_THROW(h.post(), UserError);
  EXPECT_TRUE(h.editing());
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).toDate(),
            QDate(2026, 12, 1));
  EXPECT_TRUE(db->scalar(L("SELECT Gen_Ind_Mik FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).isNull());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Tarih = :t"), {{L("t"), QDate(2026, 12, 1)}}).toInt(),
            2);
  EXPECT_DOUBLE_EQ(col(tl, "TLTutar"), 100);
  h.cancel();
}

}  // namespace
