// The rates of an open invoice through its document: the guards of its rate
// rows (cancelled, with payment rows, waiting for approval, against a
// note's), the conversion at the invoice's rates, the bulk change of the
// lines with the real dialog (currency, profit, price list, a line without a
// stock card, a failure midway) and the invoice's amounts in every currency.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/Belge_Toplam.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "documents/Doviz_Satis_Fiyat.h"
#include "documents/Top_Dov_Deg.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Satis_Islem_Kur.h"
#include "platform/Dialogs.h"

namespace {

class SatisIslemKur : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 30.0}, {"EUR", 32.0}}, {"Kapali_Fatura"});
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1, Satis_Fiyat2, Satis_Kur2) "
          "VALUES ('K1', 'Kalem', 50, 'TL', 45, 'EUR')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    start();
    savedFormat = Fiyat_Formati;
    savedLock = Aktif_Is_Bitimi_Kilitle;
    Fiyat_Formati = L("#,##0.00");
    Aktif_Is_Bitimi_Kilitle = L("False");
  }
  void TearDown() override {
    Fiyat_Formati = savedFormat;
    Aktif_Is_Bitimi_Kilitle = savedLock;
    OpenDocumentTest::TearDown();
  }

  // A saved invoice (or a header of another kind) with the rates TL 1 and
  // USD 30.
  qint64 addHeader(SqlParams more = {}) {
    SqlParams p{{L("Islem_Turu"), Islem_Faturali_Toptan_Satis},
                {L("Musteri_No"), L("M1")},
                {L("Ad"), L("Ali")},
                {L("Tarih"), QDate(2026, 12, 1)},
                {L("Kalan_Banka"), L("False")}};
    header = insert("Satis_Islem", over(p, more));
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 30.0}})
      insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L(k)}, {L("Doviz"), L(k)}, {L("Kur"), kur}});
    return header;
  }
  qint64 addLine(SqlParams more) {
    SqlParams p{{L("Islem_No"), header},
                {L("Islem_Turu"), Islem_Faturali_Toptan_Satis},
                {L("Mal_Kodu"), L("K1")},
                {L("Mal_Adi"), L("Kalem")},
                {L("Miktar"), 1.0},
                {L("Miktar_Birim"), L("ADET")},
                {L("Kdv_Dahil"), L("Dahil Değil")},
                {L("KDV_O"), 0.0},
                {L("Indirim_Turu"), L("%")},
                {L("Masraf_Turu"), L("%")},
                {L("Ind_Tur2"), L("%")},
                {L("Mas_Tur2"), L("%")}};
    return insert("Satis_Alt", over(p, more));
  }
  QVariant col(qint64 line, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(column)), {{L("k"), line}});
  }
  void payment() { insert("Kapali_Fatura", {{L("Islem_No"), header}, {L("Tutar"), 100.0}, {L("Doviz"), L("TL")}}); }

  // What a new rate row and a rate edit do: "ok" when both are taken,
  // "refused" when both are refused; the notices shown go to `notices`.
  QString tryRates(QStringList& notices) {
    Dataset& r = belge->TableIslemKur;
    NoticeRecorder recorder;
    int refused = 0;
    try {
      r.append();
      r.field(L("Kisaltma")).setValue(L("EUR"));
      r.field(L("Kur")).setValue(32.0);
      r.post();
    } catch (const Abort&) {
      ++refused;
    }
    EXPECT_EQ(r.state(), DatasetState::Browse);
    try {
      EXPECT_TRUE(r.locate(L("Kisaltma"), L("USD")));
      r.edit();
      r.field(L("Kur")).setValue(31.0);
      r.post();
    } catch (const Abort&) {
      ++refused;
    }
    EXPECT_EQ(r.state(), DatasetState::Browse);
    notices = recorder.notices;
    return refused == 0 ? L("ok") : refused == 2 ? L("refused") : L("mixed");
  }
  int rateRows() {
    return db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :h"), {{L("h"), header}}).toInt();
  }
  double usd() {
    return db->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :h AND Kisaltma = 'USD'"), {{L("h"), header}})
        .toDouble();
  }

  // The bulk change as the command opens it: `work` sets the dialog's
  // choices, then OK.
  void bulk(dialogs::Script& script, const std::function<void(TFormTop_Dov_Deg&)>& work) {
    script.onDialog([work](QDialog& d) {
      auto* w = dynamic_cast<TFormTop_Dov_Deg*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      work(*w);
      w->BitBtn1->click();
      return w->result();
    });
    TopluDvizDeiiklii1Click(*belge, frame.get());
  }
  static void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
  }

  qint64 header = 0;
  QString savedFormat, savedLock;
};
BALMO_ON_BOTH_ENGINES(SatisIslemKur);

// Islem_Toplam, which the approval asks for: the price total with VAT at
// the header's mean rate Kdv / Kdv_Matrah; without a VAT base, the price
// total alone.
TEST(Islem_Toplam_Hesapla, PriceTotalWithTheMeanVatRate) {
  const struct {
    double toplamFiyat, kdv, kdvMatrah, islemToplam;
  } cases[] = {
      {1000, 180, 1000, 1180},
      // A general discount took the base down to 900: the mean rate stays 18 %.
      {1000, 162, 900, 1180},
      {1000, 180, 0, 1000},
      {1000, 180, -5, 1000},
      {0, 180, 1000, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Islem_Toplam_Hesapla(c.toplamFiyat, c.kdv, c.kdvMatrah), c.islemToplam, 1e-9)
        << c.toplamFiyat << " " << c.kdv << " " << c.kdvMatrah;
}

const QString kIptalFatura = L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");
const QString kIptalIrsaliye = L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");
const QString kHesapPlani = L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");

// A cancelled invoice refuses new rate rows and rate edits with the
// invoice's words, a cancelled note with the note's; payment rows lock an
// invoice's rates, cancelled or not, and say so; a note's payment rows are
// none of its business. The cancel command's own steps change them all.
TEST_P(SatisIslemKur, RateRowGuards) {
  const struct {
    const QString& tur;
    bool iptal, odeme;
    const QString* notice;  // nullptr: taken
  } cases[] = {
      {Islem_Faturali_Toptan_Satis, false, false, nullptr},
      {Islem_Faturali_Toptan_Satis, true, false, &kIptalFatura},
      {Islem_Express_Iade, true, false, &kIptalFatura},
      {Islem_Faturali_Alis, false, true, &kHesapPlani},
      {Islem_Faturali_Alis, true, true, &kHesapPlani},
      {Islem_Toptan_Satis, true, false, &kIptalIrsaliye},
      {Islem_Toptan_Satis, false, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString() + (c.iptal ? " cancelled" : "") + (c.odeme ? " paid" : ""));
    addHeader({{L("Islem_Turu"), c.tur}, {L("Kalan_Banka"), c.iptal ? L("True") : L("False")}});
    if (c.odeme) payment();
    open(header);
    QStringList notices;
    EXPECT_EQ(tryRates(notices), c.notice ? L("refused") : L("ok"));
    EXPECT_EQ(notices, (c.notice ? QStringList{*c.notice, *c.notice} : QStringList{}));
    EXPECT_EQ(rateRows(), c.notice ? 2 : 3);
    EXPECT_DOUBLE_EQ(usd(), c.notice ? 30 : 31);
    if (!c.notice) continue;

    Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);
    EXPECT_EQ(tryRates(notices), L("ok"));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(rateRows(), 3);
  }
}

// An invoice waits for approval while the user locks at finishing, the
// header is marked "K" and its Islem_Toplam is above 0: its rates are then
// refused without a word, unless the window's own change (Iptal) runs. A
// note marked the same way is no invoice and is not held.
TEST_P(SatisIslemKur, ApprovalPendingRefusesSilently) {
  const struct {
    const char* kilit;
    const QString& tur;
    const char* kesideci;
    double toplamFiyat, kdv, kdvMatrah;
    bool bekliyor;
  } cases[] = {
      {"True", Islem_Faturali_Toptan_Satis, "K", 1000, 180, 1000, true},
      // No VAT base: Islem_Toplam is Toplam_Fiyat alone.
      {"True", Islem_Faturali_Alis, "K", 50, 0, 0, true},
      {"False", Islem_Faturali_Toptan_Satis, "K", 1000, 180, 1000, false},
      {"True", Islem_Faturali_Toptan_Satis, "", 1000, 180, 1000, false},
      {"True", Islem_Faturali_Toptan_Satis, "K", 0, 0, 0, false},
      {"True", Islem_Toptan_Satis, "K", 1000, 180, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kilit) + " " + c.tur.toStdString() + " '" + c.kesideci + "' " +
                 std::to_string(c.toplamFiyat));
    Aktif_Is_Bitimi_Kilitle = L(c.kilit);
    addHeader({{L("Islem_Turu"), c.tur},
               {L("Kesideci"), L(c.kesideci)},
               {L("Toplam_Fiyat"), c.toplamFiyat},
               {L("Kdv"), c.kdv},
               {L("Kdv_Matrah"), c.kdvMatrah}});
    open(header);
    EXPECT_EQ(belge->Onay_Bekliyor(), c.bekliyor);
    QStringList notices;
    EXPECT_EQ(tryRates(notices), c.bekliyor ? L("refused") : L("ok"));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(rateRows(), c.bekliyor ? 2 : 3);
    if (!c.bekliyor) continue;

    // The bulk change does nothing either: no dialog is asked for.
    dialogs::Script script;
    TopluDvizDeiiklii1Click(*belge, frame.get());
    EXPECT_TRUE(script.shown().isEmpty());

    Ticari_Belge::Islem iptal(*belge, Belge_Islemi::Iptal);
    EXPECT_FALSE(belge->Onay_Bekliyor());
    EXPECT_EQ(tryRates(notices), L("ok"));
    EXPECT_EQ(rateRows(), 3);
  }
}

// 100 USD at the invoice's 30 is 3000 TL and back; the same code and a
// zero amount need no rate; a currency no rate is known of stops with its
// name instead of giving an amount. An invoice without rate rows takes one
// per currency of Para at its first conversion, whatever the header holds.
TEST_P(SatisIslemKur, ConversionAtTheInvoicesRates) {
  addHeader({{L("Musteri_No"), L("")}});
  db->exec(L("DELETE FROM Islem_Kur"));
  open(header);
  EXPECT_DOUBLE_EQ(belge->Belge_Doviz_Cevir(L("TL"), L("EUR"), 10), 320);
  EXPECT_EQ(rateRows(), 3);
  EXPECT_DOUBLE_EQ(belge->Belge_Doviz_Cevir(L("TL"), L("USD"), 100), 3000);
  EXPECT_DOUBLE_EQ(belge->Belge_Doviz_Cevir(L("USD"), L("TL"), 3000), 100);
  EXPECT_DOUBLE_EQ(belge->Belge_Doviz_Cevir(L("ABC"), L("ABC"), 7), 7);
  EXPECT_DOUBLE_EQ(belge->Belge_Doviz_Cevir(L("ABC"), L("TL"), 0), 0);
  try {
    belge->Belge_Doviz_Cevir(L("TL"), L("ABC"), 5);
    ADD_FAILURE() << "converted without a rate";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("ABC İçin Döviz Kuru Bulunamadı...!"));
  }
}

// Converting into USD: a TL and a EUR line take their price in USD at the
// invoice's rates (3000 TL → 100, 96 EUR at 32 → 102,40), the USD line keeps
// its price, and each changed line is priced anew; the current line stays.
// An invoice without rate rows gets them from Para first, and the dialog
// offers their currencies.
TEST_P(SatisIslemKur, BulkChangeIntoACurrency) {
  addHeader();
  db->exec(L("DELETE FROM Islem_Kur"));
  const qint64 tl = addLine({{L("Sira_Numarasi"), 1.0}, {L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 3000.0}});
  const qint64 usdLine = addLine({{L("Sira_Numarasi"), 2.0},
                                  {L("Fiyat_Kur"), L("USD")},
                                  {L("Fiyat"), 10.0},
                                  {L("Miktar"), 2.0},
                                  {L("Tutar"), 20.0},
                                  {L("TLTutar"), 600.0}});
  const qint64 eur = addLine({{L("Sira_Numarasi"), 3.0}, {L("Fiyat_Kur"), L("EUR")}, {L("Fiyat"), 96.0}});
  open(header);
  ASSERT_TRUE(lines().locate(L("Kayit_No"), usdLine));
  dialogs::Script script;
  QStringList offered;
  bulk(script, [&](TFormTop_Dov_Deg& d) {
    for (int i = 0; i < d.ComboBox1->count(); ++i) offered << d.ComboBox1->itemText(i);
    choose(d.ComboBox1, L("USD"));
  });
  EXPECT_EQ(offered, (QStringList{L("Değiştirme"), L("EUR"), L("TL"), L("USD")}));
  EXPECT_EQ(rateRows(), 3);
  EXPECT_EQ(col(tl, "Fiyat_Kur").toString(), L("USD"));
  EXPECT_DOUBLE_EQ(col(tl, "Fiyat").toDouble(), 100);
  EXPECT_DOUBLE_EQ(col(tl, "TLTutar").toDouble(), 3000);
  EXPECT_EQ(col(eur, "Fiyat_Kur").toString(), L("USD"));
  EXPECT_NEAR(col(eur, "Fiyat").toDouble(), 102.4, 1e-9);
  EXPECT_NEAR(col(eur, "TLTutar").toDouble(), 3072, 1e-9);
  EXPECT_DOUBLE_EQ(col(usdLine, "Fiyat").toDouble(), 10);
  EXPECT_DOUBLE_EQ(col(usdLine, "TLTutar").toDouble(), 600);
  EXPECT_EQ(valueOf(lines(), L("Kayit_No")).toLongLong(), usdLine);
  EXPECT_FALSE(lines().editing());
  EXPECT_TRUE(script.unanswered().isEmpty());
  // The header took the totals of the lines once the walk was done.
  EXPECT_NEAR(
      db->scalar(L("SELECT Toplam_Fiyat FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toDouble(),
      3000 + 600 + 3072, 1e-6);
}

// "Değiştirme" re-posts every line, so its amounts are priced anew; a
// profit rate of 0 leaves each line's profit as it is, another rate becomes
// every line's profit.
TEST_P(SatisIslemKur, BulkChangeOfTheProfit) {
  for (const auto& [typed, kar] : {std::pair{"0", 7.0}, std::pair{"12,5", 12.5}}) {
    SCOPED_TRACE(typed);
    addHeader();
    const qint64 line = addLine({{L("Fiyat_Kur"), L("TL")},
                                 {L("Fiyat"), 100.0},
                                 {L("Miktar"), 2.0},
                                 {L("Kar"), 7.0},
                                 {L("TLTutar"), 1.0}});
    open(header);
    dialogs::Script script;
    bulk(script, [typed = typed](TFormTop_Dov_Deg& d) { retype(d.dxCalcEdit1, L(typed)); });
    EXPECT_DOUBLE_EQ(col(line, "Kar").toDouble(), kar);
    EXPECT_DOUBLE_EQ(col(line, "Fiyat").toDouble(), 100);
    EXPECT_DOUBLE_EQ(col(line, "TLTutar").toDouble(), 200);
  }
}

// A price list takes each line's price and currency from its item's card;
// a line whose item has no card keeps its own and is named afterwards.
TEST_P(SatisIslemKur, BulkChangeFromThePriceListOfTheCards) {
  addHeader();
  insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L("EUR")}, {L("Kur"), 32.0}});
  const qint64 k1 = addLine({{L("Sira_Numarasi"), 1.0}, {L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 70.0}});
  const qint64 yok = addLine({{L("Sira_Numarasi"), 2.0},
                              {L("Mal_Kodu"), L("YOK")},
                              {L("Mal_Adi"), L("Kartsız")},
                              {L("Fiyat_Kur"), L("TL")},
                              {L("Fiyat"), 9.0}});
  open(header);
  dialogs::Script script;
  bulk(script, [](TFormTop_Dov_Deg& d) { choose(d.ComboBox2, L("Satış Fiyatı2")); });
  EXPECT_EQ(col(k1, "Fiyat_Kur").toString(), L("EUR"));
  EXPECT_DOUBLE_EQ(col(k1, "Fiyat").toDouble(), 45);
  EXPECT_DOUBLE_EQ(col(k1, "TLTutar").toDouble(), 1440);
  EXPECT_EQ(col(yok, "Fiyat_Kur").toString(), L("TL"));
  EXPECT_DOUBLE_EQ(col(yok, "Fiyat").toDouble(), 9);
  QStringList warnings;
  for (const dialogs::Shown& s : script.shown())
    if (s.kind == dialogs::Kind::Warning) warnings << s.caption + L(": ") + s.text;
  EXPECT_EQ(warnings, QStringList{L("Toplu Döviz Değişikliği: Stok Kartı Bulunamayan Satırların Fiyatı "
                                    "Değiştirilmedi:\nYOK Kartsız")});
}

// The walk is one transaction: a line in a currency no rate is known of
// stops it with the currency's name, and the line converted before it is
// as it was, in the database and on screen.
TEST_P(SatisIslemKur, AFailedBulkChangeChangesNoLine) {
  addHeader();
  const qint64 first = addLine({{L("Sira_Numarasi"), 1.0}, {L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 3000.0}});
  addLine({{L("Sira_Numarasi"), 2.0}, {L("Fiyat_Kur"), L("ABC")}, {L("Fiyat"), 5.0}});
  const qint64 last = addLine({{L("Sira_Numarasi"), 3.0}, {L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 600.0}});
  open(header);
  ASSERT_TRUE(lines().locate(L("Kayit_No"), last));
  dialogs::Script script;
  try {
    bulk(script, [](TFormTop_Dov_Deg& d) { choose(d.ComboBox1, L("USD")); });
    ADD_FAILURE() << "converted without a rate";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("ABC İçin Döviz Kuru Bulunamadı...!"));
  }
  EXPECT_EQ(col(first, "Fiyat_Kur").toString(), L("TL"));
  EXPECT_DOUBLE_EQ(col(first, "Fiyat").toDouble(), 3000);
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(valueOf(lines(), L("Kayit_No")).toLongLong(), last);
  ASSERT_TRUE(lines().locate(L("Kayit_No"), first));
  EXPECT_EQ(textOf(lines(), L("Fiyat_Kur")), L("TL"));
  EXPECT_DOUBLE_EQ(numberOf(lines(), L("Fiyat")), 3000);
}

// "Dövizli Tutarlar": the VAT base and the grand total in every currency of
// the invoice, under the invoice's number; a currency without a rate shows
// no amounts, and nothing is written.
TEST_P(SatisIslemKur, AmountsInEveryCurrency) {
  addHeader({{L("Fatura_No"), 1234.0}, {L("Kdv_Matrah"), 3000.0}, {L("Genel_Toplam"), 3540.0}});
  insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L("EUR")}, {L("Kur"), 0.0}});
  open(header);
  dialogs::Script script;
  QString caption;
  QStringList shown;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormDovizSatisFiyat*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    caption = w->windowTitle();
    for (int i = 0; i < w->StringGrid1->rowCount(); ++i) {
      QStringList cells;
      for (int j = 0; j < 3; ++j) cells << (w->StringGrid1->item(i, j) ? w->StringGrid1->item(i, j)->text() : QString());
      shown << cells.join(L("|"));
    }
    press(Qt::Key_Return);
    return w->result();
  });
  dxBarButtonDFaClick(*belge, frame.get());
  EXPECT_EQ(caption, L("1234 Nolu Faturanın Döviz Bazlı Tutarları"));
  EXPECT_EQ(shown, (QStringList{L("TL|3.000,00|3.540,00"), L("USD|100,00|118,00"), L("EUR||")}));
  EXPECT_EQ(rateRows(), 3);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kdv_Matrah FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toDouble(), 3000);
}

}  // namespace
