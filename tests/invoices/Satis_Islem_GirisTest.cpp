// The entry of an invoice's lines through the open document, on both
// engines, where it differs from a delivery note's: the typed code
// upper-cased the Turkish way, service cards taken and searched for in
// service mode on the service invoices, the unknown code's answers, the
// barcode of a box, the typed gross total, the new line's stock mark by
// profile and cancel mark, the guards of a waiting or cancelled invoice,
// the grid's record delete and the header's long description.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <optional>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "invoices/Satis_Islem_Satir.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

const char* const kToptan = "Faturalı Toptan Satış";
const char* const kVerilenHizmet = "Verilen Hizmet Faturası";

class FaturaGiris : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"EUR", 35.0}}, {"Fis_Turu", "Kapali_Fatura", "Birim", "Barkod_Stok", "Depo",
                                                   "Depo_Stoklari", "Stok_Mus_Indirim", "Reyon"});
    for (const auto& [ad, stok] : {std::pair{"STOKLU", "True"}, std::pair{"STOKSUZ", "False"}})
      insert("Fis_Turu", {{L("Fis_Adi"), L(ad)}, {L("Fis_Turu"), L("Fatura")}, {L("Stok_Entegre"), L(stok)}});
    db->exec(L("UPDATE Sistem SET Stok_Benzeri_Bul = 'False'"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    for (const auto& [kod, ad, hizmet] :
         {std::tuple{"KALEMİ", "Kurşun Kalem", "False"}, std::tuple{"IŞIK", "Masa Lambası", "False"},
          std::tuple{"K1", "Defter", "False"}, std::tuple{"HZ", "Montaj", "True"}})
      insert("Stok", {{L("Mal_Kodu"), L(kod)},
                      {L("Mal_Adi"), L(ad)},
                      {L("Birim"), L("ADET")},
                      {L("Hizmet"), L(hizmet)},
                      {L("Satis_Fiyat1"), 10.0},
                      {L("Satis_Kur1"), L("TL")}});
    start();
  }
  void TearDown() override {
    Aktif_Is_Bitimi_Kilitle.clear();
    Ayar_Fiyat_Yuvarla = 0;
    OpenDocumentTest::TearDown();
  }

  // A saved invoice header of the kind with the stock-integrating profile.
  qint64 invoice(const char* kind, const SqlParams& more = {}) {
    const qint64 h = insert("Satis_Islem", over({{L("Islem_Turu"), L(kind)},
                                                 {L("Musteri_No"), L("M1")},
                                                 {L("Tarih"), QDate(2026, 12, 1)},
                                                 {L("Faturalandi"), L("STOKLU")},
                                                 {L("Kalan_Banka"), L("False")}},
                                                more));
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"EUR", 35.0}})
      insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    return h;
  }
  QString text(const char* f) { return textOf(lines(), L(f)); }
  double number(const char* f) { return numberOf(lines(), L(f)); }
  void type(const QString& kod) {
    lines().append();
    lines().field(L("Mal_Kodu")).setValue(kod);
  }
  // A window standing in for the stock search or the quick card: it records
  // the request and hands back `choice`.
  void fakeWindow(const char* windowClass, QVariant choice, std::optional<WindowRequest>* seen) {
    windows::registerWindow(L(windowClass), [choice, seen](const WindowRequest& r) -> QWidget* {
      if (seen) *seen = r;
      auto* d = new QDialog;
      d->setProperty("choice", choice);
      return d;
    });
  }
};
BALMO_ON_BOTH_ENGINES(FaturaGiris);

// Small "ı" and "i" are the capitals I and İ, not the locale's: the card
// is found and fills the line.
TEST_P(FaturaGiris, ATypedCodeIsUpperCasedTheTurkishWay) {
  open(invoice(kToptan));
  for (const auto& [yazilan, kod, ad] :
       {std::tuple{"kalemi", "KALEMİ", "Kurşun Kalem"}, std::tuple{"ışık", "IŞIK", "Masa Lambası"}}) {
    type(L(yazilan));
    EXPECT_EQ(text("Mal_Kodu"), L(kod)) << yazilan;
    EXPECT_EQ(text("Mal_Adi"), L(ad)) << yazilan;
    EXPECT_DOUBLE_EQ(number("Fiyat"), 10) << yazilan;
    lines().cancel();
  }
}

// An invoice bills services: a service card fills the line on a service
// invoice and on a sale invoice alike, with no word.
TEST_P(FaturaGiris, AServiceCardFillsAnInvoiceLine) {
  for (const char* kind : {kVerilenHizmet, kToptan}) {
    open(invoice(kind));
    NoticeRecorder notices;
    dialogs::Script script;
    type(L("hz"));
    EXPECT_TRUE(lines().editing()) << kind;
    EXPECT_EQ(text("Mal_Kodu"), L("HZ")) << kind;
    EXPECT_EQ(text("Mal_Adi"), L("Montaj")) << kind;
    EXPECT_TRUE(notices.notices.isEmpty()) << kind;
    EXPECT_TRUE(script.shown().isEmpty()) << kind;
    lines().cancel();
  }
}

// An unknown code asks "Olmayan Stok": Cancel drops the line, Yes opens the
// quick card on the code, No the stock search on it, listing services only
// on a service invoice. The name search is in the same mode.
TEST_P(FaturaGiris, AnUnknownCodeAsksAndSearchesInTheInvoicesMode) {
  const struct {
    const char* kind;
    dialogs::Answer answer;
    const char* window;  // opened after the answer, nullptr: none
    bool hizmet;         // the search lists services only
    const char* kod;     // on the line at the end; nullptr: the line dropped
  } cases[] = {
      {kToptan, dialogs::Answer::Cancel, nullptr, false, nullptr},
      {kToptan, dialogs::Answer::No, "TFormCinsAra", false, "K1"},
      {kVerilenHizmet, dialogs::Answer::No, "TFormCinsAra", true, "HZ"},
      {kVerilenHizmet, dialogs::Answer::Yes, "TFormStokEkle", false, "ZZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(int(c.answer)));
    open(invoice(c.kind));
    std::optional<WindowRequest> arama, kart;
    fakeWindow("TFormCinsAra", QStringList{L(c.hizmet ? "HZ" : "K1")}, &arama);
    fakeWindow("TFormStokEkle", L("ZZ"), &kart);
    dialogs::Script script;
    script.answer(c.answer);
    if (c.window)
      script.onDialog([this, &c](QDialog&) {
        if (QString::fromLatin1(c.window) == L("TFormStokEkle"))
          insert("Stok", {{L("Mal_Kodu"), L("ZZ")}, {L("Mal_Adi"), L("Yeni")}, {L("Birim"), L("ADET")}});
        return int(QDialog::Accepted);
      });
    type(L("zz"));
    ASSERT_GE(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Olmayan Stok"));
    EXPECT_EQ(script.shown().at(0).text, L("ZZ Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"));
    EXPECT_EQ(arama.has_value(), c.answer == dialogs::Answer::No);
    EXPECT_EQ(kart.has_value(), c.answer == dialogs::Answer::Yes);
    if (arama) {
      EXPECT_EQ(arama->extra.value(L("EditBarkod")).toString(), L("ZZ%"));
      EXPECT_EQ(arama->extra.value(L("Hizmet")).toBool(), c.hizmet);
    }
    if (kart) {
      EXPECT_EQ(kart->extra.value(L("Mal_Kodu")).toString(), L("ZZ"));
    }
    if (c.kod) {
      EXPECT_EQ(text("Mal_Kodu"), L(c.kod));
      lines().cancel();
    } else {
      EXPECT_FALSE(lines().editing());
    }
    db->exec(L("DELETE FROM Stok WHERE Mal_Kodu = 'ZZ'"));
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);

  for (const auto& [kind, hizmet] : {std::pair{kVerilenHizmet, true}, std::pair{kToptan, false}}) {
    open(invoice(kind));
    std::optional<WindowRequest> arama;
    fakeWindow("TFormCinsAra", QStringList{L("HZ")}, &arama);
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    lines().append();
    lines().field(L("Mal_Adi")).setValue(L("mon"));
    ASSERT_TRUE(arama.has_value()) << kind;
    EXPECT_EQ(arama->extra.value(L("EditCins")).toString(), L("MON%")) << kind;
    EXPECT_EQ(arama->extra.value(L("Hizmet")).toBool(), hizmet) << kind;
    EXPECT_EQ(text("Mal_Kodu"), L("HZ")) << kind;
    lines().cancel();
  }
}

// The barcode of a box of twelve on a line of 10 a piece: 120 a box, or the
// box's own price in its own currency. With prices kept to two decimals the
// box is twelve rounded pieces (10.004 a piece: 120, not 120.048).
TEST_P(FaturaGiris, ABoxBarcodePricesTheBox) {
  insert("Barkod_Stok", {{L("Barkod"), L("8690001")}, {L("Stok_Kodu"), L("K1")}});
  insert("Birim", {{L("Mal_Kodu"), L("K1")}, {L("Birim"), L("ADET")}, {L("Miktar"), 1.0}, {L("Fiyat"), 0.0}});
  db->exec(L("UPDATE Ana_Sistem2 SET Fiyat_Yuvarla = 2"));
  const struct {
    double parca, kendi;
    short hane;
    double fiyat;
    const char* kur;
  } cases[] = {
      {10, 0, 0, 120, "TL"}, {10, 110, 0, 110, "EUR"}, {10.004, 0, 2, 120, "TL"}, {10.004, 0, 0, 120.048, "TL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.parca) + " " + std::to_string(c.kendi) + " " + std::to_string(c.hane));
    db->exec(L("DELETE FROM Birim WHERE Birim = 'KOLI'"));
    db->exec(L("UPDATE Stok SET Satis_Fiyat1 = :f WHERE Mal_Kodu = 'K1'"), {{L("f"), c.parca}});
    insert("Birim", {{L("Mal_Kodu"), L("K1")},
                     {L("Birim"), L("KOLI")},
                     {L("Miktar"), 12.0},
                     {L("Barkod"), L("8690001")},
                     {L("Fiyat"), c.kendi},
                     {L("Doviz"), L("EUR")}});
    Ayar_Fiyat_Yuvarla = c.hane;
    open(invoice(kToptan));
    lines().append();
    lines().field(L("Barkod")).setValue(L("8690001"));
    EXPECT_EQ(text("Mal_Kodu"), L("K1"));
    EXPECT_EQ(text("Miktar_Birim"), L("KOLI"));
    EXPECT_DOUBLE_EQ(number("Miktar"), 1);
    EXPECT_NEAR(number("Fiyat"), c.fiyat, 1e-9);
    EXPECT_EQ(text("Fiyat_Kur"), L(c.kur));
    lines().cancel();
  }
}

// A typed gross total gives the price over the quantity, or with
// Miktar_Tespt the quantity over the price; over a zero the line stays.
TEST_P(FaturaGiris, AGrossTotalGivesThePriceOrTheQuantity) {
  const struct {
    const char* miktarTespt;
    double miktar, fiyat;
    double beklenenMiktar, beklenenFiyat;
  } cases[] = {
      {"False", 4, 7, 4, 25},
      {"True", 1, 25, 4, 25},
      {"False", 0, 7, 0, 7},
      {"True", 3, 0, 3, 0},
  };
  open(invoice(kToptan));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.miktarTespt) + " " + std::to_string(c.miktar) + " " + std::to_string(c.fiyat));
    settings(L("Miktar_Tespt = '%1'").arg(L(c.miktarTespt)));
    type(L("K1"));
    lines().field(L("Miktar")).setValue(c.miktar);
    lines().field(L("Fiyat")).setValue(c.fiyat);
    lines().field(L("G_Tutar")).setValue(100.0);
    EXPECT_DOUBLE_EQ(number("Miktar"), c.beklenenMiktar);
    EXPECT_DOUBLE_EQ(number("Fiyat"), c.beklenenFiyat);
    lines().cancel();
  }
}

// A typed quantity or price prices an invoice line at once only when the
// company computes as it goes, the quantity not when it follows the gross
// total; the save prices it in any case.
TEST_P(FaturaGiris, ATypedQuantityOrPricePricesTheLineAsTheCompanySays) {
  const struct {
    const char* hemen;
    const char* miktarTespt;
    double kalanMiktarla, kalanFiyatla;  // after typing 3, then a price of 20
  } cases[] = {
      {"True", "False", 30, 60},
      {"False", "False", 10, 10},
      {"True", "True", 10, 60},
  };
  open(invoice(kToptan));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hemen) + " " + c.miktarTespt);
    settings(L("Ayni_Zamanli_Sat = '%1', Miktar_Tespt = '%2'").arg(L(c.hemen), L(c.miktarTespt)));
    type(L("K1"));
    ASSERT_DOUBLE_EQ(number("Kalan"), 10);
    lines().field(L("Miktar")).setValue(3.0);
    EXPECT_DOUBLE_EQ(number("Kalan"), c.kalanMiktarla);
    lines().field(L("Fiyat")).setValue(20.0);
    EXPECT_DOUBLE_EQ(number("Kalan"), c.kalanFiyatla);
    lines().post();
    EXPECT_DOUBLE_EQ(number("Kalan"), 60);
  }
}

// Each invoice kind has its own quick-entry switch; a note's does not
// turn it on.
TEST_P(FaturaGiris, EachInvoiceKindHasItsQuickEntrySwitch) {
  db->exec(L("DELETE FROM Hizli_Satis"));
  db->exec(L("INSERT INTO Hizli_Satis (T_S, F_T_S, F_A_S_I) VALUES ('True', 'False', 'True')"));
  for (const auto& [kind, acik] : {std::pair{kToptan, false}, std::pair{"Faturalı Alış İade", true}}) {
    open(invoice(kind));
    EXPECT_EQ(belge->Hizli_Barkod_Acik(), acik) << kind;
  }
}

// A new invoice line is priced in the purchase currency on a purchase
// invoice and in the company's currency on the others.
TEST_P(FaturaGiris, ANewLineStartsWithTheInvoicesDefaults) {
  settings(L("Alis_Fiyat_Dov = 'EUR', Islem_Kur = 'TL'"));
  for (const auto& [kind, kur] :
       {std::pair{kToptan, "TL"}, std::pair{"Faturalı Alış", "EUR"}, std::pair{"Faturalı Alış İade", "EUR"}}) {
    SCOPED_TRACE(kind);
    open(invoice(kind));
    lines().append();
    EXPECT_EQ(text("Fiyat_Kur"), L(kur));
    EXPECT_EQ(text("Indirim_Kur"), L("TL"));
    EXPECT_DOUBLE_EQ(number("Hacim_Birim"), 1);
    EXPECT_DOUBLE_EQ(number("Gaz_Base"), 1);
    EXPECT_DOUBLE_EQ(number("Gaz_Mik"), 1);
    EXPECT_EQ(lines().field(L("Islem_Tarih")).asDateTime().date(), QDate::currentDate());
    lines().cancel();
  }
}

// A new invoice line moves stock only under a stock-integrating profile on
// an invoice that is not cancelled; a delivery note's line always does.
TEST_P(FaturaGiris, ANewLinesStockMarkFollowsTheProfileAndTheCancelMark) {
  const struct {
    const char* kind;
    const char* profil;
    const char* iptal;
    const char* stok;
  } cases[] = {
      {kToptan, "STOKLU", "False", "EVET"}, {kToptan, "STOKSUZ", "False", "HAYIR"}, {kToptan, "", "False", "HAYIR"},
      {kToptan, "STOKLU", "True", "HAYIR"}, {"Toptan Satış", "", "False", "EVET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.profil + " " + c.iptal);
    open(invoice(c.kind, {{L("Faturalandi"), L(c.profil)}, {L("Kalan_Banka"), L(c.iptal)}}));
    // The window's own change of a cancelled invoice.
    Ticari_Belge::Islem izin(*belge, Belge_Islemi::Iptal);
    lines().append();
    EXPECT_EQ(text("Stok"), L(c.stok));
    lines().cancel();
  }
}

// A finished invoice waiting for approval under the user's lock takes no
// new line and no line edit, silently; a cancelled one refuses with its
// notice. The grid's record delete is swallowed on an invoice with payment
// rows or a cancelled one.
TEST_P(FaturaGiris, AWaitingOrCancelledInvoiceGuardsItsLines) {
  const struct {
    const char* ad;
    const char* kilit;
    SqlParams baslik;
    bool odeme;
    bool acik;          // lines may be added and edited
    const char* uyari;  // the notice of a refusal
    bool silmeYutulur;
  } cases[] = {
      {"plain", "True", {}, false, true, nullptr, false},
      {"paid", "True", {}, true, true, nullptr, true},
      {"waiting, locked", "True", {{L("Kesideci"), L("K")}}, false, false, nullptr, false},
      {"waiting, free", "False", {{L("Kesideci"), L("K")}}, false, true, nullptr, false},
      {"cancelled",
       "False",
       {{L("Kalan_Banka"), L("True")}},
       false,
       false,
       "İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    const qint64 h =
        invoice(kToptan, over({{L("Toplam_Fiyat"), 1000.0}, {L("Kdv"), 180.0}, {L("Kdv_Matrah"), 1000.0}}, c.baslik));
    pricedLine(h, L(kToptan), 1000, 18);
    if (c.odeme) insert("Kapali_Fatura", {{L("Islem_No"), h}, {L("Islem_Tipi"), L("Nakit")}, {L("TLTutar"), 10.0}});
    open(h);
    Aktif_Is_Bitimi_Kilitle = L(c.kilit);
    EXPECT_EQ(Fatura_Satir_Silme_Tusu_Yutulur(*belge), c.silmeYutulur);
    for (const bool yeni : {true, false}) {
      NoticeRecorder notices;
      bool acildi = true;
      try {
        yeni ? lines().append() : lines().edit();
      } catch (const Abort&) {
        acildi = false;
      }
      EXPECT_EQ(acildi, c.acik) << (yeni ? "new line" : "edit");
      EXPECT_EQ(notices.notices, c.uyari ? QStringList{L(c.uyari)} : QStringList{}) << (yeni ? "new line" : "edit");
      if (lines().editing()) lines().cancel();
    }
  }
}

// "Açıklama Ekle" opens the long-text dialog on the header's description.
TEST_P(FaturaGiris, AddDescriptionEditsTheHeadersDescription) {
  open(invoice(kToptan));
  std::optional<WindowRequest> seen;
  fakeWindow("TFormIs_Neden", QVariant(), &seen);
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  Fatura_Aciklama_Ekle(*belge, nullptr);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->dataSource, &belge->TableSatis_Isl_Irs);
  EXPECT_EQ(seen->dataField, L("Aciklama"));
}

}  // namespace
