// The entry of an order's or a proforma's lines and its header, through the
// open document without a window, on both engines: the typed code upper-cased
// the Turkish way, what a new line takes from its header by kind, the fill
// from the stock card on the sale side (discount precedence, price levels) or
// on the purchase side, the warehouse and note carried to the next line, a
// proforma's item text for its document model, the quick-entry switch; a new
// header's defaults and its number drawn from the kind's counter at its save.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <atomic>
#include <map>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/Globals.h"
#include "fixtures/OtherWorkstation.h"
#include "orders/OrderFixture.h"
#include "platform/Dialogs.h"

namespace {

class SiparisGiris : public OrderTest {
 protected:
  SiparisGiris() { extraTables = QStringList{"Stok_Mus_Indirim", "Stok_Aciklamalari"}; }
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    Varsayilan_Depo_Kodu = L("D9");
  }
  void TearDown() override {
    Varsayilan_Depo_Kodu.clear();
    OrderTest::TearDown();
  }

  // A new line of the open document whose code is typed.
  void typeCode(const QString& kod) {
    lines().append();
    lines().field(L("Mal_Kodu")).setValue(kod);
  }
  QString lineText(const char* f) { return textOf(lines(), L(f)); }
  double lineNumber(const char* f) { return numberOf(lines(), L(f)); }
  double counter(const QString& column) { return db->scalar(L("SELECT %1 FROM Baslangic").arg(column)).toDouble(); }
  // A new header of the kind, typed as the user types it but not saved.
  void typeHeader(const QString& kind, const SqlParams& more = {}) {
    siparis.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    siparis = std::make_unique<Siparis_Belgesi>(*belge);
    belge->Turu_Ac(kind, L("Order By Tarih NULLS FIRST"), {}, {}, true);
    h().append();
    for (const auto& [k, v] : over({{L("Musteri_No"), L("M1")},
                                    {L("Ad"), L("Ali")},
                                    {L("Cari_Kod"), L("C1")},
                                    {L("Tarih"), QDate(2026, 12, 1)},
                                    {L("Kalan_Kur"), L("TL")}},
                                   more))
      h().field(k).setValue(v);
  }

  static bool received(const QString& kind) {
    return kind == Islem_Toptan_Gelen_Siparis || kind == Islem_Perakende_Gelen_Siparis;
  }
  static bool order(const QString& kind) { return received(kind) || kind == Islem_Verilen_Siparis; }
};
BALMO_ON_BOTH_ENGINES(SiparisGiris);

const QString* const kSiparisGirisKinds[] = {
    &Islem_Toptan_Gelen_Siparis,         &Islem_Perakende_Gelen_Siparis,         &Islem_Verilen_Siparis,
    &Islem_Toptan_Gelen_Proforma_Fatura, &Islem_Perakende_Gelen_Proforma_Fatura, &Islem_Verilen_Proforma_Fatura,
};

// A typed code becomes the card's code in the Turkish upper case: "ı" is
// I, "i" is İ, whatever the locale says; the line is filled from that card.
TEST_P(SiparisGiris, ATypedCodeIsUpperCasedTheTurkishWay) {
  insert("Stok", {{L("Mal_Kodu"), L("ABCI")}, {L("Mal_Adi"), L("Abacı")}, {L("Birim"), L("ADET")}});
  insert("Stok", {{L("Mal_Kodu"), L("KİLİT")}, {L("Mal_Adi"), L("Kilit")}, {L("Birim"), L("ADET")}});
  newDocument(Islem_Toptan_Gelen_Siparis);
  const struct { const char *typed, *kod, *ad; } cases[] = {{"abcı", "ABCI", "Abacı"}, {"kilit", "KİLİT", "Kilit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    typeCode(L(c.typed));
    EXPECT_EQ(lineText("Mal_Kodu"), L(c.kod));
    EXPECT_EQ(lineText("Mal_Adi"), L(c.ad));
    EXPECT_EQ(lineText("Miktar_Birim"), L("ADET"));
    lines().cancel();
  }
}

// What a new line takes from its header by kind: an order's line is dated
// with the header and starts in the workstation's warehouse, a proforma's
// is its header's salesperson's; a given order is priced in the purchase
// currency, every other kind (the supplier's proforma too) in the document
// currency. The code's fill then takes the header's warehouse.
TEST_P(SiparisGiris, ANewLineTakesWhatItsKindTakesFromTheHeader) {
  settings(L("Alis_Fiyat_Dov = 'USD'"));
  for (const QString* kind : kSiparisGirisKinds) {
    SCOPED_TRACE(kind->toStdString());
    newDocument(*kind, QDate(2026, 12, 1), {{L("Personel_No"), L("P1")}, {L("Depo"), L("H1")}});
    lines().append();
    EXPECT_EQ(lineText("Fiyat_Kur"), *kind == Islem_Verilen_Siparis ? L("USD") : L("TL"));
    EXPECT_EQ(lineText("Personel"), order(*kind) ? QString() : L("P1"));
    EXPECT_EQ(valueOf(lines(), L("Islem_Tarih")).toDate(), order(*kind) ? QDate(2026, 12, 1) : QDate());
    EXPECT_EQ(lineText("Depo"), order(*kind) ? L("D9") : QString());
    EXPECT_EQ(lineText("Stok"), L("HAYIR"));
    EXPECT_EQ(valueOf(lines(), L("Tarih")).toDate(), QDate(2026, 12, 1));
    lines().field(L("Mal_Kodu")).setValue(L("K1"));
    EXPECT_EQ(lineText("Depo"), L("H1"));
    lines().cancel();
  }
}

// The sale side (the orders received, every proforma) takes the customer's
// own discount of the item, the level's price, currency and VAT and the
// profit over the purchase price, and the received orders the card's
// instalments; the given order takes the card's second purchase price with
// its currency and VAT and the larger of the previous purchase discount and
// the supplier's rate, and neither the customer's row nor the instalments.
TEST_P(SiparisGiris, EachKindIsFilledOnItsSide) {
  settings(L("Alis_Fiyat_Dov = 'USD', Satis_Fiyat = 'Satış Fiyatı2'"));
  db->exec(
      L("UPDATE Stok SET Satis_Fiyat2 = 120, Satis_Kur2 = 'TL', Kdv_Durum2 = 'Dahil', Kdv_Orani2 = 8, "
        "Alis_Fiyat2 = 7, Alis_Kur2 = 'USD', Alis_Kdv_Durum2 = 'Dahil Değil', Alis_Kdv2 = 18, "
        "Onceki_Mal_Alis = 9, Taksit_Say = 3 WHERE Mal_Kodu = 'K1'"));
  db->exec(L("UPDATE Musteri SET Indirim_Orani = 6"));
  insert("Stok_Mus_Indirim",
         {{L("Stok_Kodu"), L("K1")}, {L("Musteri_Kodu"), L("M1")}, {L("Indirim1"), 5.0}, {L("Indirim2"), 2.0}});
  for (const QString* kind : kSiparisGirisKinds) {
    SCOPED_TRACE(kind->toStdString());
    const bool alis = *kind == Islem_Verilen_Siparis;
    newDocument(*kind);
    typeCode(L("K1"));
    EXPECT_DOUBLE_EQ(lineNumber("Fiyat"), alis ? 7 : 120);
    EXPECT_EQ(lineText("Fiyat_Kur"), alis ? L("USD") : L("TL"));
    EXPECT_EQ(lineText("Kdv_Dahil"), alis ? L("Dahil Değil") : L("Dahil"));
    EXPECT_DOUBLE_EQ(lineNumber("KDV_O"), alis ? 18 : 8);
    EXPECT_DOUBLE_EQ(lineNumber("Indirim"), alis ? 9 : 5);
    EXPECT_EQ(lineText("Indirim_Turu"), L("%"));
    EXPECT_DOUBLE_EQ(lineNumber("Ind_Mik2"), alis ? 0 : 2);
    EXPECT_DOUBLE_EQ(lineNumber("Kar"), alis ? 0 : 20);
    EXPECT_DOUBLE_EQ(lineNumber("Taksit_Say"), received(*kind) ? 3 : 0);
    EXPECT_EQ(lineText("Kdv_Ekle"), L("+"));
    lines().cancel();
  }
}

// The discount of a sale-side line: the customer's row for the item wins
// over the card's fixed discount and the customer's group row; without them
// the larger of the card's and the customer's rate, as a percentage; with
// both 0 the kind stays the company's default.
TEST_P(SiparisGiris, TheSaleSideDiscountFollowsItsPrecedence) {
  settings(L("Masraf = 'Değer'"));
  const struct {
    const char* ad;
    bool itemRow, mutFiyat, groupRow;
    double iskonto, musteri;
    double indirim, indMik2;
    const char *indirimTuru, *indTur2;
  } cases[] = {
      {"the customer's row wins", true, true, true, 7, 9, 5, 2, "%", "%"},
      {"the larger of card and customer", false, false, false, 5, 8, 8, 0, "%", "Değer"},
      {"none", false, false, false, 0, 0, 0, 0, "Değer", "Değer"},
  };
  for (const QString* kind : {&Islem_Perakende_Gelen_Siparis, &Islem_Verilen_Proforma_Fatura})
    for (const auto& c : cases) {
      SCOPED_TRACE(kind->toStdString() + ": " + c.ad);
      db->exec(L("DELETE FROM Stok_Mus_Indirim"));
      db->exec(L("DELETE FROM Grup_Indirim"));
      if (c.itemRow)
        insert("Stok_Mus_Indirim",
               {{L("Stok_Kodu"), L("K1")}, {L("Musteri_Kodu"), L("M1")}, {L("Indirim1"), 5.0}, {L("Indirim2"), 2.0}});
      if (c.groupRow)
        insert("Grup_Indirim",
               {{L("Grup_Kodu"), L("G1")}, {L("Cari_Kod"), L("M1")}, {L("Ind1"), 8.0}, {L("Ind2"), 3.0}});
      db->exec(L("UPDATE Stok SET Mal_Grubu = 'G1', Iskonto = :i, Mut_Fiyat = :m WHERE Mal_Kodu = 'K1'"),
               {{L("i"), c.iskonto}, {L("m"), c.mutFiyat ? L("True") : L("False")}});
      db->exec(L("UPDATE Musteri SET Indirim_Orani = :i"), {{L("i"), c.musteri}});
      newDocument(*kind);
      typeCode(L("K1"));
      EXPECT_DOUBLE_EQ(lineNumber("Indirim"), c.indirim);
      EXPECT_EQ(lineText("Indirim_Turu"), L(c.indirimTuru));
      EXPECT_DOUBLE_EQ(lineNumber("Ind_Mik2"), c.indMik2);
      EXPECT_EQ(lineText("Ind_Tur2"), L(c.indTur2));
      lines().cancel();
    }
}

// The price level is the customer's when it names one, whatever the
// company's says, else the company's: its price, currency, VAT mode and
// rate, with the profit over the purchase price of 100 TL (4 USD at 30 is
// 120: 20 %; 0 without a purchase price).
TEST_P(SiparisGiris, ThePriceLevelIsTheCustomersElseTheCompanys) {
  settings(L("Satis_Fiyat = 'Satış Fiyatı2'"));
  db->exec(
      L("UPDATE Stok SET Satis_Fiyat2 = 150, Satis_Kur2 = 'TL', Kdv_Durum2 = 'Dahil Değil', Kdv_Orani2 = 8, "
        "Satis_Fiyat3 = 4, Satis_Kur3 = 'USD', Kdv_Durum3 = 'Dahil', Kdv_Orani3 = 18 WHERE Mal_Kodu = 'K1'"));
  const struct {
    const QString& kind;
    const char* musteriSeviye;
    double alis;
    double fiyat;
    const char *kur, *kdvDahil;
    double kdv, kar;
  } cases[] = {
      {Islem_Toptan_Gelen_Siparis, "Satış Fiyatı3", 100, 4, "USD", "Dahil", 18, 20},
      {Islem_Toptan_Gelen_Proforma_Fatura, "Satış Fiyatı3", 100, 4, "USD", "Dahil", 18, 20},
      {Islem_Toptan_Gelen_Siparis, "", 100, 150, "TL", "Dahil Değil", 8, 50},
      {Islem_Verilen_Proforma_Fatura, "", 100, 150, "TL", "Dahil Değil", 8, 50},
      {Islem_Perakende_Gelen_Siparis, "", 0, 150, "TL", "Dahil Değil", 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + " " + c.musteriSeviye);
    db->exec(L("UPDATE Musteri SET Satis_Fiyat = :s"), {{L("s"), L(c.musteriSeviye)}});
    db->exec(L("UPDATE Stok SET Alis_Fiyat1 = :a WHERE Mal_Kodu = 'K1'"), {{L("a"), c.alis}});
    newDocument(c.kind);
    typeCode(L("K1"));
    EXPECT_DOUBLE_EQ(lineNumber("Fiyat"), c.fiyat);
    EXPECT_EQ(lineText("Fiyat_Kur"), L(c.kur));
    EXPECT_EQ(lineText("Kdv_Dahil"), L(c.kdvDahil));
    EXPECT_DOUBLE_EQ(lineNumber("KDV_O"), c.kdv);
    EXPECT_NEAR(lineNumber("Kar"), c.kar, 1e-9);
    lines().cancel();
  }
}

// With Oto_Takip an order's next line starts in the warehouse and with the
// note of the line saved before, and the code's fill keeps that warehouse;
// without it, or on a proforma, the next line starts as the first one did
// and the fill takes the header's warehouse.
TEST_P(SiparisGiris, TheLastLinesWarehouseAndNoteReachTheNextLine) {
  const struct {
    const QString& kind;
    const char* otoTakip;
    const char *depo, *not2, *dolanDepo;
  } cases[] = {
      {Islem_Toptan_Gelen_Siparis, "True", "D2", "kapıda", "D2"},
      {Islem_Verilen_Siparis, "True", "D2", "kapıda", "D2"},
      {Islem_Perakende_Gelen_Siparis, "False", "D9", "", "H1"},
      {Islem_Toptan_Gelen_Proforma_Fatura, "True", "", "", "H1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + " " + c.otoTakip);
    settings(L("Oto_Takip = '%1'").arg(L(c.otoTakip)));
    newDocument(c.kind, QDate(2026, 12, 1), {{L("Depo"), L("H1")}});
    addLine({{L("Depo"), L("D2")}, {L("Aciklama2"), L("kapıda")}});
    lines().append();
    EXPECT_EQ(lineText("Depo"), L(c.depo));
    EXPECT_EQ(lineText("Aciklama2"), L(c.not2));
    lines().field(L("Mal_Kodu")).setValue(L("K2"));
    EXPECT_EQ(lineText("Depo"), L(c.dolanDepo));
    lines().post();
    EXPECT_EQ(lineText("Depo"), L(c.dolanDepo));
  }
}

// With Mal_Adi_Kucuk a proforma's line takes the item's text for the
// header's document model when there is one, else the card's; an order
// always the card's; without the switch no text is taken.
TEST_P(SiparisGiris, AProformasDescriptionIsTheItemsTextForItsModel) {
  db->exec(L("UPDATE Stok SET Aciklama = 'kart metni' WHERE Mal_Kodu = 'K1'"));
  insert("Stok_Aciklamalari",
         {{L("Stok_Kodu"), L("K1")}, {L("Teklif_Tipi"), L("MODEL A")}, {L("Aciklama"), L("model metni")}});
  insert("Stok_Aciklamalari",
         {{L("Stok_Kodu"), L("K2")}, {L("Teklif_Tipi"), L("MODEL B")}, {L("Aciklama"), L("başka")}});
  const struct {
    const QString& kind;
    const char *anahtar, *model, *aciklama;
  } cases[] = {
      {Islem_Toptan_Gelen_Proforma_Fatura, "True", "MODEL A", "model metni"},
      {Islem_Verilen_Proforma_Fatura, "True", "MODEL B", "kart metni"},
      {Islem_Perakende_Gelen_Proforma_Fatura, "True", "", "kart metni"},
      {Islem_Toptan_Gelen_Siparis, "True", "MODEL A", "kart metni"},
      {Islem_Toptan_Gelen_Proforma_Fatura, "False", "MODEL A", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + " " + c.anahtar + " " + c.model);
    settings(L("Mal_Adi_Kucuk = '%1'").arg(L(c.anahtar)));
    newDocument(c.kind, QDate(2026, 12, 1), {{L("Kalan_Kart_No"), L(c.model)}});
    typeCode(L("K1"));
    EXPECT_EQ(lineText("Aciklama"), L(c.aciklama));
    lines().cancel();
  }
}

// Each kind's quick barcode entry is its own column of Hizli_Satis.
TEST_P(SiparisGiris, QuickEntryIsTheKindsOwnSwitch) {
  db->exec(
      L("UPDATE Hizli_Satis SET T_SIP = 'True', P_SIP = 'False', A_SIP = 'False', T_PROF = 'False', "
        "P_PROF = 'True', A_PROF = 'False'"));
  const std::map<QString, bool> acik{{Islem_Toptan_Gelen_Siparis, true}, {Islem_Perakende_Gelen_Proforma_Fatura, true}};
  for (const QString* kind : kSiparisGirisKinds) {
    SCOPED_TRACE(kind->toStdString());
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    belge->Turu_Ac(*kind, L("Order By Tarih NULLS FIRST"), {}, {}, true);
    EXPECT_EQ(belge->Hizli_Barkod_Acik(), acik.count(*kind) > 0);
  }
  db->exec(L("UPDATE Hizli_Satis SET A_PROF = 'True'"));
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  belge->Turu_Ac(Islem_Verilen_Proforma_Fatura, L("Order By Tarih NULLS FIRST"), {}, {}, true);
  EXPECT_TRUE(belge->Hizli_Barkod_Acik());
}

// A new header of each kind: dated today in its own date column, marked as
// an order or a proforma, not shipped, without a due date or a shipping
// time, with the shared defaults; its internal number is drawn at once, so
// that a header given up keeps it used.
TEST_P(SiparisGiris, ANewHeaderTakesItsKindsDefaults) {
  const QDate bugun = QDate::currentDate();
  for (const QString* kind : kSiparisGirisKinds) {
    SCOPED_TRACE(kind->toStdString());
    const double islemNo = counter("Islem_Numarasi");
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    belge->Turu_Ac(*kind, L("Order By Tarih NULLS FIRST"), {}, {}, true);
    h().append();
    const bool siparisMi = order(*kind);
    EXPECT_EQ(valueOf(h(), L(siparisMi ? "Sip_Tar" : "Prof_Tar")).toDate(), bugun);
    EXPECT_TRUE(valueOf(h(), L(siparisMi ? "Prof_Tar" : "Sip_Tar")).isNull());
    EXPECT_EQ(textOf(h(), L("Irsaliye")), siparisMi ? L("Sipariş") : L("Proforma"));
    EXPECT_EQ(textOf(h(), L("Sevk")), L("Sevk Edilmedi"));
    EXPECT_TRUE(valueOf(h(), L("Sevk_Saati")).isNull());
    EXPECT_TRUE(valueOf(h(), L("Kalan_Vade_Tar")).isNull());
    EXPECT_EQ(valueOf(h(), L("Tarih")).toDate(), bugun);
    EXPECT_EQ(textOf(h(), L("Islem_Turu")), *kind);
    EXPECT_EQ(textOf(h(), L("Kalan_Banka")), L("False"));
    EXPECT_EQ(textOf(h(), L("Kdv_Ayri")), L("B"));
    EXPECT_EQ(textOf(h(), L("Gen_Ind_Tur")), L("False"));
    for (const char* f : {"Kalan_Kur", "Pesinat_Kur", "Gen_Ind_Kur", "Gen_Mas_Kur"})
      EXPECT_EQ(textOf(h(), L(f)), L("TL")) << f;
    for (const char* f : {"Pesin_Ode_Cesit", "Kalan_Ode_Cesit"}) EXPECT_EQ(textOf(h(), L(f)), L("Nakit")) << f;
    EXPECT_EQ(textOf(h(), L("Depo")), L("D9"));
    EXPECT_DOUBLE_EQ(numberOf(h(), L("Islem_Kayit_No")), islemNo);
    h().cancel();
    EXPECT_DOUBLE_EQ(counter("Islem_Numarasi"), islemNo + 1) << "a header given up keeps its number used";
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
}

// A header saved without a number takes its kind's counter + 1: the orders
// received and given, the customers' and the suppliers' proformas each
// their own; "0" counts as none on an order, a number not above 0 on a
// proforma. A typed number is kept and no counter moves.
TEST_P(SiparisGiris, ASavedHeaderIsNumberedFromItsKindsCounter) {
  std::map<QString, double> sayaclar{
      {L("Alinan_Siparis"), 11}, {L("Verilen_Siparis"), 21}, {L("Gelen_Prof"), 31}, {L("Verilen_Prof"), 41}};
  for (const auto& [sayac, deger] : sayaclar) db->exec(L("UPDATE Baslangic SET %1 = :v").arg(sayac), {{L("v"), deger}});
  const struct {
    const QString& kind;
    QVariant typed;  // invalid: nothing typed
    QVariant number;
    const char* sayac;  // empty: no counter moves
  } cases[] = {
      {Islem_Toptan_Gelen_Siparis, {}, L("12"), "Alinan_Siparis"},
      {Islem_Perakende_Gelen_Siparis, L("0"), L("13"), "Alinan_Siparis"},
      {Islem_Verilen_Siparis, {}, L("22"), "Verilen_Siparis"},
      {Islem_Verilen_Siparis, L("A-7"), L("A-7"), ""},
      {Islem_Toptan_Gelen_Siparis, L("500"), L("500"), ""},
      {Islem_Toptan_Gelen_Proforma_Fatura, {}, 32.0, "Gelen_Prof"},
      {Islem_Perakende_Gelen_Proforma_Fatura, -3.0, 33.0, "Gelen_Prof"},
      {Islem_Verilen_Proforma_Fatura, 0.0, 42.0, "Verilen_Prof"},
      {Islem_Verilen_Proforma_Fatura, 500.0, 500.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + " typed " + c.typed.toString().toStdString());
    const char* alan = order(c.kind) ? "Sip_No" : "Prof_No";
    SqlParams more;
    if (c.typed.isValid()) more << qMakePair(L(alan), c.typed);
    newDocument(c.kind, QDate(2026, 12, 1), more);
    if (*c.sayac) sayaclar[L(c.sayac)] += 1;
    // Saved again, the number and the counters stay.
    for (const char* kayit : {"first save", "saved again"}) {
      SCOPED_TRACE(kayit);
      if (order(c.kind))
        EXPECT_EQ(head(alan).toString(), c.number.toString());
      else
        EXPECT_DOUBLE_EQ(head(alan).toDouble(), c.number.toDouble());
      for (const auto& [sayac, deger] : sayaclar) EXPECT_DOUBLE_EQ(counter(sayac), deger) << sayac.toStdString();
      saveHeader({{L("Ozel_Kod"), L("yine")}});
    }
  }
}

// A save refused after the number was drawn gives it back: the counter
// stands where it was and the header is left without a number, to be
// numbered once by the save that goes through.
TEST_P(SiparisGiris, ARefusedSaveGivesTheNumberBack) {
  db->exec(L("UPDATE Baslangic SET Alinan_Siparis = 11"));
  typeHeader(Islem_Toptan_Gelen_Siparis, {{L("Ozel_Kod"), QString(40, QLatin1Char('X'))}});
  EXPECT_THROW(h().post(), UserError);
  EXPECT_TRUE(h().editing());
  EXPECT_EQ(textOf(h(), L("Sip_No")), QString());
  EXPECT_DOUBLE_EQ(counter("Alinan_Siparis"), 11);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
  h().field(L("Ozel_Kod")).setValue(L("X"));
  h().post();
  EXPECT_EQ(head("Sip_No").toString(), L("12"));
  EXPECT_DOUBLE_EQ(counter("Alinan_Siparis"), 12);
}

// Another workstation draws the next order number and has not committed
// yet when this one saves a new order: the save waits for the counter and
// takes the number after the other's.
TEST_P(SiparisGiris, TwoWorkstationsDrawDistinctNumbers) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  db->exec(L("UPDATE Baslangic SET Alinan_Siparis = 11"));
  // Typed before the other starts: the new header's own number is drawn
  // when it is made.
  typeHeader(Islem_Toptan_Gelen_Siparis);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<bool> waited{false};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    const double n =
        c.scalar(L("SELECT Alinan_Siparis FROM Baslangic ORDER BY Kayit_no LIMIT 1 FOR UPDATE")).toDouble();
    c.exec(L("UPDATE Baslangic SET Alinan_Siparis = :n"), {{L("n"), n + 1}});
    c.exec(L("INSERT INTO Satis_Islem (Islem_Turu, Sip_No, Cari_Kod) VALUES (:t, :n, 'C2')"),
           {{L("t"), Islem_Toptan_Gelen_Siparis}, {L("n"), QString::number(qint64(n + 1))}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  h().post();
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited) << "the save did not wait for the counter";
  EXPECT_EQ(head("Sip_No").toString(), L("13"));
  EXPECT_DOUBLE_EQ(counter("Alinan_Siparis"), 13);
  EXPECT_EQ(count(L("SELECT COUNT(DISTINCT Sip_No) FROM Satis_Islem")), 2);
}

}  // namespace
