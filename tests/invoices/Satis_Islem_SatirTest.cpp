// Invoice lines through the open document (Ticari_Belge), on both engines:
// each invoice kind's line direction and base quantity sign, a foreign line
// at the document's own rate, the typed gross line total giving the price
// or a discount, a new VAT rate filling the empty account codes, the
// currency and VAT fields while lines are typed or copied in, and a typed
// discount priced at once.
#include <gtest/gtest.h>

#include <QDate>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "invoices/Satis_Islem_Satir.h"

namespace {

class FaturaSatir : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 30.0}}, {"Kdv"});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 'ADET', 5, "
               "'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(
        L("INSERT INTO Kdv (Kdv_Orani, Sat_Kdv_Kod, Sat_Krs_Kdv_Kod, Alis_Kdv_Kod, Alis_Krs_Kdv_Kod) "
          "VALUES (18, '391.18', '191.S', '191.18', '391.A')"));
    start();
  }

  // A saved invoice header of the kind with its own rates: TL 1, USD 28.
  qint64 invoice(const QString& kind, SqlParams more = {}) {
    const qint64 h = insert("Satis_Islem", over({{L("Islem_Turu"), kind},
                                                 {L("Musteri_No"), L("M1")},
                                                 {L("Tarih"), QDate(2026, 12, 1)},
                                                 {L("Kalan_Banka"), L("False")}},
                                                more));
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 28.0}})
      insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    return h;
  }
  qint64 addLine(qint64 header, const QString& kind, SqlParams more = {}) {
    SqlParams p{{L("Islem_No"), header},     {L("Islem_Turu"), kind},         {L("Mal_Kodu"), L("K1")},
                {L("Miktar"), 2.0},          {L("Miktar_Birim"), L("ADET")},  {L("Fiyat"), 10.0},
                {L("Fiyat_Kur"), L("TL")},   {L("KDV_O"), 18.0},              {L("Kdv_Dahil"), L("Dahil Değil")},
                {L("Indirim_Turu"), L("%")}, {L("Masraf_Turu"), L("%")},      {L("Ind_Tur2"), L("%")},
                {L("Mas_Tur2"), L("%")},     {L("Stok"), L("HAYIR")}};
    return insert("Satis_Alt", over(p, more));
  }
  QVariant col(qint64 line, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(column)), {{L("k"), line}});
  }
  // The line opened in editing on its document.
  Dataset& edit(qint64 header, qint64 line) {
    open(header);
    EXPECT_TRUE(lines().locate(L("Kayit_No"), line));
    lines().edit();
    return lines();
  }
};
BALMO_ON_BOTH_ENGINES(FaturaSatir);

// Every invoice kind prices its line alike (2 × 10 + 18 % = 23.60); the
// sale-side kinds send the line out, with a negative base quantity.
TEST_P(FaturaSatir, EveryKindPricesItsLineWithItsDirection) {
  const struct {
    const QString& kind;
    const char* yon;
    double satirMiktar;
  } kinds[] = {
      {Islem_Faturali_Toptan_Satis, "Çıkış", -2},        {Islem_Faturali_Toptan_Satis_Iade, "Giriş", 2},
      {Islem_Faturali_Perakende_Satis, "Çıkış", -2},     {Islem_Faturali_Perakende_Satis_Iade, "Giriş", 2},
      {Islem_Faturali_Alis, "Giriş", 2},                 {Islem_Faturali_Alis_Iade, "Çıkış", -2},
      {Islem_Express_Kasa, "Çıkış", -2},                 {Islem_Express_Iade, "Giriş", 2},
      {Islem_Alinan_Hizmet_Faturasi, "Giriş", 2},        {Islem_Verilen_Hizmet_Faturasi, "Çıkış", -2},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind.toStdString());
    const qint64 h = invoice(k.kind);
    const qint64 line = addLine(h, k.kind, {{L("Genel_Islem"), k.satirMiktar < 0 ? L("Giriş") : L("Çıkış")}});
    Dataset& s = edit(h, line);
    s.field(L("Fiyat")).setValue(10.0);
    s.post();
    EXPECT_EQ(col(line, "Genel_Islem").toString(), L(k.yon));
    EXPECT_DOUBLE_EQ(col(line, "Satir_Miktar").toDouble(), k.satirMiktar);
    EXPECT_NEAR(col(line, "Kalan").toDouble(), 23.6, 1e-9);
    EXPECT_NEAR(col(line, "Kalan_Kendi").toDouble(), 23.6, 1e-9);
  }
}

// A USD line takes the invoice's own rate (28), not today's (30).
TEST_P(FaturaSatir, AForeignLineAtTheInvoicesRate) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 line = addLine(h, Islem_Faturali_Toptan_Satis, {{L("Fiyat_Kur"), L("USD")}, {L("Miktar"), 1.0}});
  Dataset& s = edit(h, line);
  s.field(L("Fiyat")).setValue(10.0);
  s.post();
  EXPECT_NEAR(col(line, "TLTutar").toDouble(), 280, 1e-9);
  EXPECT_NEAR(col(line, "Kdv").toDouble(), 50.4, 1e-9);
  EXPECT_NEAR(col(line, "Kalan").toDouble(), 330.4, 1e-9);
  EXPECT_NEAR(col(line, "Kalan_Kendi").toDouble(), 11.8, 1e-9);
}

// A typed gross total above a 118 (VAT-included) line raises its price;
// one below it sets one percentage discount that brings the line down to
// it. Only on the retail and express kinds, with single discounts on, and
// not on an invoice made from delivery notes.
TEST_P(FaturaSatir, TypedGrossTotalGivesPriceOrDiscount) {
  settings(L("Tek_Indirim = 'True', Ayni_Zamanli_Sat = 'True'"));
  const struct {
    const char* ad;
    const QString& kind;
    const char* tekIndirim;
    const char* faturalandi;
    double typed, fiyat, indirim, kalan;
  } cases[] = {
      {"raised", Islem_Faturali_Perakende_Satis, "True", "", 236, 236, 0, 236},
      {"discounted", Islem_Express_Kasa, "True", "", 100, 118, (100 - 100 / 1.18) * 100 / 100, 100},
      {"express return", Islem_Express_Iade, "True", "", 100, 118, (100 - 100 / 1.18), 100},
      {"wholesale", Islem_Faturali_Toptan_Satis, "True", "", 100, 118, 0, 118},
      {"single discounts off", Islem_Faturali_Perakende_Satis, "False", "", 100, 118, 0, 118},
      {"from delivery notes", Islem_Faturali_Perakende_Satis, "True", "FATURALANDI", 100, 118, 0, 118},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    settings(L("Tek_Indirim = '%1'").arg(L(c.tekIndirim)));
    const qint64 h = invoice(c.kind, {{L("Faturalandi"), L(c.faturalandi)}});
    const qint64 line = addLine(h, c.kind, {{L("Miktar"), 1.0}, {L("Kdv_Dahil"), L("Dahil")}, {L("Indirim"), 0.0}});
    open(h);
    Fatura_Satir_Kurallari(*belge);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    Dataset& s = lines();
    s.edit();
    s.field(L("Fiyat")).setValue(118.0);
    ASSERT_NEAR(s.value(L("G_Kalan")).toDouble(), 118, 1e-9);
    s.field(L("G_Kalan")).setValue(c.typed);
    EXPECT_NEAR(s.value(L("Fiyat")).toDouble(), c.fiyat, 1e-9);
    EXPECT_NEAR(s.value(L("Indirim")).toDouble(), c.indirim, 1e-9);
    s.post();
    EXPECT_NEAR(col(line, "Kalan").toDouble(), c.kalan, 1e-9);
  }
}

// A new VAT rate fills the line's empty account codes from its Kdv row:
// the sale codes on the sale-side kinds (the purchase return among them),
// the purchase codes on the others; a filled code stays, and a rate
// without a row fills nothing.
TEST_P(FaturaSatir, VatRateFillsEmptyAccountCodes) {
  const struct {
    const QString& kind;
    const char* kdvKod;
    double oran;
    const char *kdv, *krs;
  } cases[] = {
      {Islem_Faturali_Toptan_Satis, "", 18, "391.18", "191.S"},
      {Islem_Faturali_Alis_Iade, "", 18, "391.18", "191.S"},
      {Islem_Express_Kasa, "", 18, "391.18", "191.S"},
      {Islem_Faturali_Alis, "", 18, "191.18", "391.A"},
      {Islem_Faturali_Toptan_Satis_Iade, "", 18, "191.18", "391.A"},
      {Islem_Faturali_Perakende_Satis, "600.X", 18, "600.X", "191.S"},
      {Islem_Faturali_Perakende_Satis, "", 8, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString(c.kind + L(" ") + L(c.kdvKod) + L(" %1").arg(c.oran)).toStdString());
    const qint64 h = invoice(c.kind);
    const qint64 line = addLine(h, c.kind, {{L("KDV_O"), 0.0}, {L("Kdv_Muh_Kod"), L(c.kdvKod)}});
    Dataset& s = edit(h, line);
    s.field(L("KDV_O")).setValue(c.oran);
    EXPECT_EQ(s.value(L("Kdv_Muh_Kod")).toString(), L(c.kdv));
    EXPECT_EQ(s.value(L("Krs_Muh_Kod")).toString(), L(c.krs));
    s.cancel();
  }
}

// A currency code the invoice has no rate for falls back to the field's
// value from before the change, and a VAT switch other than its two values
// becomes "Dahil Değil"; while lines are copied in, both take what comes.
TEST_P(FaturaSatir, CurrencyAndVatFieldsHoldWhileTypedNotWhileCopied) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 line = addLine(h, Islem_Faturali_Toptan_Satis,
                              {{L("Ind_Tur2"), L("Değer")}, {L("Ind_Dov2"), L("USD")}, {L("Ind_Mik2"), 1.0}});
  Dataset& s = edit(h, line);
  s.field(L("Ind_Dov2")).setValue(L("XYZ"));
  EXPECT_EQ(s.value(L("Ind_Dov2")).toString(), L("USD"));
  s.field(L("Kdv_Dahil")).setValue(L("evet"));
  EXPECT_EQ(s.value(L("Kdv_Dahil")).toString(), L("Dahil Değil"));
  s.field(L("Mas_Tur2")).setValue(L("X"));
  EXPECT_EQ(s.value(L("Mas_Tur2")).toString(), L("%"));
  {
    Ticari_Belge::Islem kopya(*belge, Belge_Islemi::Satir_Kopyalama);
    s.field(L("Ind_Dov2")).setValue(L("EUR"));
    s.field(L("Kdv_Dahil")).setValue(L("evet"));
    s.field(L("Mas_Tur2")).setValue(L("X"));
    s.field(L("Masraf_Turu")).setValue(L("X"));
    EXPECT_EQ(s.value(L("Ind_Dov2")).toString(), L("EUR"));
    EXPECT_EQ(s.value(L("Kdv_Dahil")).toString(), L("evet"));
    EXPECT_EQ(s.value(L("Mas_Tur2")).toString(), L("X"));
    EXPECT_EQ(s.value(L("Masraf_Turu")).toString(), L("%"));
  }
  s.cancel();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Kisaltma IN ('XYZ', 'EUR')")).toInt(), 0);

  // A company default that is itself no kind is taken once and kept.
  settings(L("Masraf = 'Tutar'"));
  s.edit();
  s.field(L("Indirim_Turu")).setValue(L("abc"));
  EXPECT_EQ(s.value(L("Indirim_Turu")).toString(), L("Tutar"));
  s.cancel();
}

// A typed discount prices the line at once only when the company computes
// as it goes; the save prices it in any case.
TEST_P(FaturaSatir, TypedDiscountPricesAtOnceWhenTheCompanySaysSo) {
  for (const char* hemen : {"True", "False"}) {
    SCOPED_TRACE(hemen);
    settings(L("Ayni_Zamanli_Sat = '%1'").arg(L(hemen)));
    const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
    const qint64 line = addLine(h, Islem_Faturali_Toptan_Satis, {{L("Tutar"), 20.0}, {L("Indirim_Miktari"), 0.0}});
    Dataset& s = edit(h, line);
    s.field(L("Indirim")).setValue(10.0);
    EXPECT_NEAR(s.value(L("Indirim_Miktari")).toDouble(), L(hemen) == L("True") ? 2 : 0, 1e-9);
    s.post();
    EXPECT_NEAR(col(line, "Indirim_Miktari").toDouble(), 2, 1e-9);
  }
}

// An invoice without VAT: a VAT-excluded line loses its VAT, a
// VAT-included price of 118 at 18 % becomes 100, a line already without
// VAT keeps its remainder (its OTV); a second run changes nothing.
TEST_P(FaturaSatir, RemovingVatTouchesOnlyLinesThatCarryIt) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const QString& kind = Islem_Faturali_Toptan_Satis;
  const qint64 haric = addLine(h, kind,
                               {{L("Miktar"), 1.0}, {L("Fiyat"), 100.0}, {L("Kdv"), 18.0}, {L("Kdv_Hes"), 18.0},
                                {L("TLTutar"), 100.0}, {L("Y_TLTutar"), 100.0}, {L("Kalan"), 118.0},
                                {L("Kalan_Kdvsiz_Kendi"), 100.0}, {L("Kalan_Kendi"), 118.0}});
  const qint64 dahil = addLine(h, kind,
                               {{L("Miktar"), 2.0}, {L("Fiyat"), 118.0}, {L("Kdv_Dahil"), L("Dahil")}, {L("Kdv"), 36.0},
                                {L("TLTutar"), 200.0}, {L("Y_TLTutar"), 200.0}, {L("Kalan"), 236.0}});
  const qint64 otv = addLine(h, kind,
                             {{L("Miktar"), 1.0}, {L("Fiyat"), 100.0}, {L("KDV_O"), 0.0}, {L("OTV"), 10.0},
                              {L("Kdv"), 0.0}, {L("TLTutar"), 100.0}, {L("OTV_Tutar"), 10.0}, {L("Kalan"), 110.0}});
  open(h);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    belge->Kdv_Kaldir();
    EXPECT_DOUBLE_EQ(col(haric, "Kdv").toDouble(), 0);
    EXPECT_DOUBLE_EQ(col(haric, "Kalan").toDouble(), 100);
    EXPECT_DOUBLE_EQ(col(haric, "Kalan_Kendi").toDouble(), 100);
    EXPECT_DOUBLE_EQ(col(haric, "KDV_O").toDouble(), 0);
    EXPECT_NEAR(col(dahil, "Fiyat").toDouble(), 100, 1e-9);
    EXPECT_NEAR(col(dahil, "Tutar").toDouble(), 200, 1e-9);
    EXPECT_NEAR(col(dahil, "G_Tutar").toDouble(), 200, 1e-9);
    EXPECT_EQ(col(dahil, "Kdv_Dahil").toString(), L("Dahil Değil"));
    EXPECT_DOUBLE_EQ(col(dahil, "Kalan").toDouble(), 200);
    EXPECT_DOUBLE_EQ(col(otv, "Kalan").toDouble(), 110);
  }
}

}  // namespace
