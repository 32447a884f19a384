// An invoice line filled from its stock card through the open document, on
// both engines: the discount under the customer-price switch, the price and
// VAT under the posting profile (cost-plus, VAT mode and the price shown in
// the profile's VAT mode), the warehouse (the user's own first, else by
// priority) and the card's account codes for the invoice's side.
#include <gtest/gtest.h>

#include <QDate>
#include <string>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"

namespace {

class FaturaDoldur : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 30.0}},
                    {"Fis_Turu", "Stok_Ozel_Kod", "Depo", "Depo_Stoklari", "Stok_Mus_Indirim", "Birim", "Urun_Agaci"});
    db->exec(
        L("UPDATE Sistem SET Satis_Fiyat = 'Satış Fiyatı1', Musteri_Ozel_Fiyat = 'True', Depo_Kontrolu = 'False', "
          "Mal_Adi_Kucuk = 'False', Gaz_Istasyonu = 'False', Stok_Benzeri_Bul = 'False'"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    insert("Stok", {{L("Mal_Kodu"), L("K1")},
                    {L("Mal_Adi"), L("Kalem")},
                    {L("Birim"), L("ADET")},
                    {L("Satis_Fiyat1"), 40.0},
                    {L("Satis_Kur1"), L("TL")},
                    {L("Kdv_Durum"), L("Dahil Değil")},
                    {L("Kdv_Orani"), 18.0},
                    {L("Alis_Fiyat1"), 50.0},
                    {L("Alis_Kur1"), L("USD")},
                    {L("Alis_Fiyat2"), 30.0},
                    {L("Alis_Kur2"), L("TL")},
                    {L("Alis_Kdv2"), 18.0},
                    {L("Alis_Kdv_Durum2"), L("Dahil Değil")}});
    profile("P", {});
    start();
  }
  void TearDown() override {
    Varsayilan_Depo_Kodu.clear();
    OpenDocumentTest::TearDown();
  }

  // The posting profile `ad`, with blank VAT modes and no fixed price or
  // rate unless `more` says otherwise.
  void profile(const char* ad, const SqlParams& more) {
    db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi = :a"), {{L("a"), L(ad)}});
    insert("Fis_Turu", over({{L("Fis_Adi"), L(ad)},
                             {L("Fis_Turu"), L("Fatura")},
                             {L("Cari_Entegre"), L("True")},
                             {L("Stok_Entegre"), L("True")},
                             {L("Kdv_Ekle"), L(" ")},
                             {L("Kdv_Yansit"), L(" ")},
                             {L("Uyg_Sat_Fiyat"), L(" ")},
                             {L("Kar_E"), L("False")},
                             {L("Kdv_Oran_E"), L("False")},
                             {L("Kdv_Goster"), L("")}},
                            more));
  }
  // A saved invoice header of customer M1 in warehouse H1 under profile P.
  qint64 header(const char* kind) {
    insert("Satis_Islem", {{L("Islem_Turu"), L(kind)},
                           {L("Tarih"), QDate(2026, 12, 1)},
                           {L("Cari_Kod"), L("C1")},
                           {L("Musteri_No"), L("M1")},
                           {L("Ad"), L("Ali")},
                           {L("Depo"), L("H1")},
                           {L("Faturalandi"), L("P")},
                           {L("Kalan_Banka"), L("False")}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("USD")}, {L("Kur"), 30.0}});
    return h;
  }
  // A new line of the invoice whose code is typed.
  void type(const char* kind, const char* kod = "K1") {
    open(header(kind));
    lines().append();
    lines().field(L("Mal_Kodu")).setValue(L(kod));
  }
  QString text(const char* f) { return textOf(lines(), L(f)); }
  double number(const char* f) { return numberOf(lines(), L(f)); }
};
BALMO_ON_BOTH_ENGINES(FaturaDoldur);

// Under customer prices the larger of the card's and the customer's rates
// (the card's when equal); without them only a card's fixed discount.
TEST_P(FaturaDoldur, TheDiscountFollowsTheCustomerPriceSwitch) {
  struct Case {
    const char* ozelFiyat;
    const char* mutFiyat;
    double iskonto, musteri, indirim;
  };
  const Case cases[] = {
      {"True", "False", 10, 15, 15}, {"True", "False", 15, 15, 15}, {"True", "False", 20, 15, 20},
      {"True", "True", 10, 15, 10},  {"False", "False", 10, 15, 0}, {"False", "True", 10, 15, 10},
  };
  for (const Case& c : cases) {
    settings(L("Musteri_Ozel_Fiyat = '%1'").arg(L(c.ozelFiyat)));
    db->exec(L("UPDATE Stok SET Iskonto = :i, Mut_Fiyat = :m"), {{L("i"), c.iskonto}, {L("m"), L(c.mutFiyat)}});
    db->exec(L("UPDATE Musteri SET Indirim_Orani = :i"), {{L("i"), c.musteri}});
    type("Faturalı Toptan Satış");
    const std::string where = "case " + std::to_string(&c - cases);
    EXPECT_DOUBLE_EQ(number("Indirim"), c.indirim) << where;
    if (c.indirim > 0) EXPECT_EQ(text("Indirim_Turu"), L("%")) << where;
    lines().cancel();
  }
}

// The customer's own row for the item gives its discounts and its price.
TEST_P(FaturaDoldur, TheCustomersRowGivesItsPriceOnTheNoPricePath) {
  db->exec(L("UPDATE Stok SET Bilesik_Fiyat = 'True'"));
  insert("Stok_Mus_Indirim", {{L("Stok_Kodu"), L("K1")},
                              {L("Musteri_Kodu"), L("M1")},
                              {L("Indirim1"), 5.0},
                              {L("Indirim2"), 2.0},
                              {L("Fiyat"), 33.0},
                              {L("Fiyat_Dvz"), L("USD")}});
  type("Faturalı Toptan Satış");
  // The amount stays in the row's currency, not the card's.
  EXPECT_DOUBLE_EQ(number("Fiyat"), 33);
  EXPECT_EQ(text("Fiyat_Kur"), L("USD"));
  EXPECT_DOUBLE_EQ(number("Indirim"), 5);
  EXPECT_DOUBLE_EQ(number("Ind_Mik2"), 2);
  EXPECT_EQ(text("Ind_Tur2"), L("%"));
}

// The profile's cost-plus price, fixed VAT rate and VAT mode; the price
// shown in the profile's VAT mode on a sale but not on a purchase; the VAT
// sign of the profile, "+" when it has none.
TEST_P(FaturaDoldur, TheProfilePricesTheLine) {
  struct Case {
    const char* kind;
    SqlParams profil;
    const char* stok;  // an UPDATE of the card, or nothing
    double fiyat;
    const char* kur;
    const char* kdvDahil;
    double kdv;
    const char* kdvEkle;
  };
  const Case cases[] = {
      {"Faturalı Toptan Satış", {}, "", 40, "TL", "Dahil Değil", 18, "+"},
      {"Faturalı Toptan Satış", {{L("Kar_E"), L("True")}, {L("Kar"), 20.0}}, "", 60, "USD", "Dahil Değil", 18, "+"},
      {"Faturalı Toptan Satış",
       {{L("Kdv_Oran_E"), L("True")}, {L("Kdv_Oran"), 8.0}, {L("Kdv_Ekle"), L("Dahil")}, {L("Kdv_Goster"), L("-")}},
       "",
       40,
       "TL",
       "Dahil",
       8,
       "-"},
      {"Faturalı Toptan Satış",
       {{L("Kdv_Yansit"), L("Dahil Değil")}},
       "Satis_Fiyat1 = 118, Kdv_Durum = 'Dahil'",
       100,
       "TL",
       "Dahil Değil",
       18,
       "+"},
      {"Faturalı Toptan Satış", {{L("Kdv_Yansit"), L("Dahil")}}, "", 47.2, "TL", "Dahil", 18, "+"},
      {"Faturalı Alış",
       {{L("Kdv_Yansit"), L("Dahil Değil")}},
       "Alis_Fiyat2 = 118, Alis_Kdv_Durum2 = 'Dahil'",
       118,
       "TL",
       "Dahil",
       18,
       "+"},
      // A purchase under cost-plus takes no price from the card.
      {"Faturalı Alış", {{L("Kar_E"), L("True")}, {L("Kar"), 20.0}}, "", 0, "TL", "Dahil Değil", 18, "+"},
  };
  for (const Case& c : cases) {
    profile("P", c.profil);
    if (*c.stok) db->exec(L("UPDATE Stok SET ") + L(c.stok));
    type(c.kind);
    const std::string where = "case " + std::to_string(&c - cases);
    EXPECT_NEAR(number("Fiyat"), c.fiyat, 1e-9) << where;
    EXPECT_EQ(text("Fiyat_Kur"), L(c.kur)) << where;
    EXPECT_EQ(text("Kdv_Dahil"), L(c.kdvDahil)) << where;
    EXPECT_DOUBLE_EQ(number("KDV_O"), c.kdv) << where;
    EXPECT_EQ(text("Kdv_Ekle"), L(c.kdvEkle)) << where;
    lines().cancel();
    db->exec(
        L("UPDATE Stok SET Satis_Fiyat1 = 40, Kdv_Durum = 'Dahil Değil', Alis_Fiyat2 = 30, "
          "Alis_Kdv_Durum2 = 'Dahil Değil'"));
  }
}

// A price with VAT is reflected from the price as the pricing rounds it:
// in local money, then back to its currency (99.999 TL rounds to 100).
TEST_P(FaturaDoldur, TheReflectedPriceStartsFromTheRoundedLocalPrice) {
  db->exec(L("UPDATE Ana_Sistem2 SET Fiyat_Yuvarla = 2"));
  Ayar_Fiyat_Yuvarla = 2;
  profile("P", {{L("Kdv_Yansit"), L("Dahil Değil")}});
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 3.3333, Satis_Kur1 = 'USD', Kdv_Durum = 'Dahil'"));
  type("Faturalı Toptan Satış");
  Ayar_Fiyat_Yuvarla = 0;
  EXPECT_NEAR(number("Fiyat"), 100.0 / 30 * 100 / 118, 1e-9);
  EXPECT_EQ(text("Fiyat_Kur"), L("USD"));
  EXPECT_EQ(text("Kdv_Dahil"), L("Dahil Değil"));
}

// Under warehouse control an invoice's sale line takes the user's own
// warehouse, else the first usable one by priority that holds the item; a
// purchase keeps the header's.
TEST_P(FaturaDoldur, TheWarehouseIsTheUsersElseByPriority) {
  for (const auto& [depo, oncelik, kullanma] :
       {std::tuple{"D1", 2, ""}, std::tuple{"D2", 1, ""}, std::tuple{"D3", 0, "True"}})
    insert("Depo", {{L("Depo"), L(depo)}, {L("Oncelik"), oncelik}, {L("Kullanma"), L(kullanma)}});
  for (const auto& [depo, kalan] : {std::tuple{"D3", 5.0}, std::tuple{"D2", 0.0}, std::tuple{"D1", 4.0}})
    insert("Depo_Stoklari", {{L("Depo_Kodu"), L(depo)}, {L("Urun_Kodu"), L("K1")}, {L("Kalan"), kalan}});
  struct Case {
    const char* kind;
    const char* depoKontrolu;
    const char* varsayilan;
    const char* depo;
  };
  const Case cases[] = {
      {"Faturalı Toptan Satış", "True", "V1", "V1"},
      {"Faturalı Toptan Satış", "True", "", "D1"},
      {"Express Kasa", "True", "", "D1"},
      {"Faturalı Perakende Satış", "True", "V1", "V1"},
      {"Faturalı Alış", "True", "V1", "H1"},
      {"Faturalı Toptan Satış", "False", "V1", "H1"},
  };
  settings(L("Sifir_Alti = 'İzin Verme'"));
  for (const Case& c : cases) {
    settings(L("Depo_Kontrolu = '%1'").arg(L(c.depoKontrolu)));
    Varsayilan_Depo_Kodu = L(c.varsayilan);
    type(c.kind);
    EXPECT_EQ(text("Depo"), L(c.depo)) << c.kind << " " << c.varsayilan;
    lines().cancel();
  }
}

// The card's account codes of the invoice's side (purchases included); a
// card without an extra-code row gives empty codes.
TEST_P(FaturaDoldur, TheCardsAccountCodesOfTheInvoicesSide) {
  insert("Stok", {{L("Mal_Kodu"), L("K2")}, {L("Mal_Adi"), L("Silgi")}, {L("Birim"), L("ADET")}});
  insert("Stok_Ozel_Kod", {{L("Mal_Kodu"), L("K1")},
                           {L("Satis_Muh_Kod"), L("600")},
                           {L("Satis_Krs_Muh_Kod"), L("391")},
                           {L("Satis_Iade_Muh_Kod"), L("610")},
                           {L("Satis_Iade_Krs_Muh_Kod"), L("391.2")},
                           {L("Alis_Muh_Kod"), L("153")},
                           {L("Alis_Krs_Krs_Muh_Kod"), L("191")},
                           {L("Alis_Iade_Muh_Kod"), L("153.9")},
                           {L("Alis_Iade_Krs_Muh_Kod"), L("191.9")}});
  struct Case {
    const char* kind;
    const char* kod;
    const char* kdvMuh;
    const char* krsMuh;
  };
  const Case cases[] = {
      {"Faturalı Alış", "K1", "153", "191"},
      {"Faturalı Alış İade", "K1", "153.9", "191.9"},
      {"Faturalı Toptan Satış", "K1", "600", "391"},
      {"Express Kasa", "K1", "600", "391"},
      {"Faturalı Perakende Satış İade", "K1", "610", "391.2"},
      {"Faturalı Alış", "K2", "", ""},
  };
  for (const Case& c : cases) {
    type(c.kind, c.kod);
    EXPECT_EQ(text("Kdv_Muh_Kod"), L(c.kdvMuh)) << c.kind << " " << c.kod;
    EXPECT_EQ(text("Krs_Muh_Kod"), L(c.krsMuh)) << c.kind << " " << c.kod;
    lines().cancel();
  }
}

// The card's description is copied as stored, rich text and all.
TEST_P(FaturaDoldur, TheCardsRichDescriptionIsCopiedAsStored) {
  const QString zengin = L("{\\rtf1\\ansi {\\b Kalın} satır\\par}");
  db->exec(L("UPDATE Stok SET Aciklama = :a"), {{L("a"), zengin}});
  settings(L("Mal_Adi_Kucuk = 'True'"));
  type("Faturalı Toptan Satış");
  EXPECT_EQ(text("Aciklama"), zengin);
}

// The level a sale is priced at: the profile's under customer prices (none
// for a text that is no level), else the customer's, else the system's; the
// profit over the purchase price when profit is computed.
TEST_P(FaturaDoldur, ThePriceLevelAndTheProfit) {
  db->exec(
      L("UPDATE Stok SET Satis_Fiyat2 = 20, Satis_Kur2 = 'TL', Kdv_Orani2 = 8, Satis_Fiyat3 = 120, "
        "Satis_Kur3 = 'USD', Kdv_Orani3 = 1, Alis_Fiyat1 = 100"));
  struct Case {
    const char* ozelFiyat;
    const char* uygSatFiyat;
    const char* musteriSeviye;
    const char* karHesapla;
    double fiyat, kdv, kar;
  };
  const Case cases[] = {
      {"False", "Satış Fiyatı3", "Satış Fiyatı2", "False", 40, 18, 0},
      {"True", "Satış Fiyatı3", "Satış Fiyatı2", "False", 120, 1, 0},
      {"True", " ", "Satış Fiyatı2", "False", 20, 8, 0},
      {"True", "Yok", "Satış Fiyatı2", "False", 0, 0, 0},  // no level applied
      {"True", "Satış Fiyatı3", "", "True", 120, 1, 20},   // 120 USD over 100 USD
  };
  for (const Case& c : cases) {
    settings(L("Musteri_Ozel_Fiyat = '%1', Kar_Hesapla = '%2'").arg(L(c.ozelFiyat), L(c.karHesapla)));
    db->exec(L("UPDATE Musteri SET Satis_Fiyat = :s"), {{L("s"), L(c.musteriSeviye)}});
    profile("P", {{L("Uyg_Sat_Fiyat"), L(c.uygSatFiyat)}});
    type("Faturalı Toptan Satış");
    const std::string where = "case " + std::to_string(&c - cases);
    EXPECT_DOUBLE_EQ(number("Fiyat"), c.fiyat) << where;
    EXPECT_DOUBLE_EQ(number("KDV_O"), c.kdv) << where;
    EXPECT_DOUBLE_EQ(number("Kar"), c.kar) << where;
    lines().cancel();
  }
}

// A fuel station's line is one unit of the customer row's volume, else the
// card's; without a volume the quantity stays 1.
TEST_P(FaturaDoldur, AFuelStationSellsOneUnitOfItsVolume) {
  settings(L("Gaz_Istasyonu = 'True'"));
  struct Case {
    bool satir;
    double stkMiktar, birimMiktar, miktar;
  };
  const Case cases[] = {{true, 12, 45, 12}, {true, 0, 45, 45}, {false, 12, 45, 45}, {false, 0, 0, 1}};
  for (const Case& c : cases) {
    db->exec(L("DELETE FROM Stok_Mus_Indirim"));
    if (c.satir)
      insert("Stok_Mus_Indirim", {{L("Stok_Kodu"), L("K1")},
                                  {L("Musteri_Kodu"), L("M1")},
                                  {L("Stk_Miktar"), c.stkMiktar},
                                  {L("Fiyat"), 2.5},
                                  {L("Fiyat_Dvz"), L("TL")}});
    db->exec(L("UPDATE Stok SET Birim_Miktar = :b"), {{L("b"), c.birimMiktar}});
    type("Faturalı Toptan Satış");
    const std::string where = "case " + std::to_string(&c - cases);
    EXPECT_DOUBLE_EQ(number("Miktar"), c.miktar) << where;
    if (c.miktar != 1) EXPECT_DOUBLE_EQ(number("Gaz_Mik"), 1) << where;
    // The station's price is the customer's, not a level's.
    if (c.satir) EXPECT_DOUBLE_EQ(number("Fiyat"), 2.5) << where;
    lines().cancel();
  }
}

}  // namespace
