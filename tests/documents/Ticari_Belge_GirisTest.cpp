// The entry of a document's lines through the open document: what a new
// line takes from its header and the settings, the guards before an
// insert, a line inserted between two others, the typed code upper-cased
// the Turkish way, the fill from the stock card (warehouse by priority,
// discount precedence, price level and cost-plus price), the unknown code's
// answers, the barcode of a second unit and the small field rules.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <memory>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/DocumentsWindows.h"
#include "OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class TicariBelgeGiris : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Satis_Alt_Devam", "Fatura_Isl", "Seri_No",
                                 "Seri_No_Yeni", "Barkod", "Barkod_Stok", "Birim", "Depo", "Depo_Stoklari",
                                 "Stok_Mus_Indirim", "Reyon", "Fiyat_Takip", "Lot_Takibi"});
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1), ('USD', 'Dolar', 30)"));
    db->exec(
        L("UPDATE Sistem SET Islem_Kur = 'TL', Alis_Fiyat_Dov = 'USD', Masraf = '%', Kar_Hesapla = 'False', "
          "Indirim_T = 'Satış Fiyatı', Masraf_T = 'Satış Fiyatı', Stok_Benzeri_Bul = 'False'"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    stockCard("K1", {{L("Satis_Fiyat1"), 5.0}, {L("Satis_Kur1"), L("TL")}});
    stockCard("K2", {});
    start();
  }

  // A plain stock card in ADET, named after its code.
  void stockCard(const QString& kod, SqlParams more) {
    more << qMakePair(L("Mal_Kodu"), QVariant(kod)) << qMakePair(L("Mal_Adi"), QVariant(L("Ad ") + kod))
         << qMakePair(L("Birim"), QVariant(L("ADET")));
    insert("Stok", more);
  }
  // A saved header of customer M1 in warehouse H1 with TL and USD rates.
  qint64 addHeader(const char* kind, SqlParams more = {}) {
    more << qMakePair(L("Islem_Turu"), QVariant(L(kind))) << qMakePair(L("Tarih"), QVariant(QDate(2026, 12, 1)))
         << qMakePair(L("Cari_Kod"), QVariant(L("C1"))) << qMakePair(L("Musteri_No"), QVariant(L("M1")))
         << qMakePair(L("Ad"), QVariant(L("Ali"))) << qMakePair(L("Depo"), QVariant(L("H1")));
    if (!std::any_of(more.begin(), more.end(), [](const auto& p) { return p.first == L("Kalan_Banka"); }))
      more << qMakePair(L("Kalan_Banka"), QVariant(L("False")));
    insert("Satis_Islem", more);
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("USD")}, {L("Kur"), 30.0}});
    return h;
  }
  QString text(const char* f) { return textOf(lines(), L(f)); }
  double number(const char* f) { return numberOf(lines(), L(f)); }
  // A new line whose code is typed.
  void type(const QString& kod) {
    lines().append();
    lines().field(L("Mal_Kodu")).setValue(kod);
  }
  // A saved line of K1 numbered seq.
  void addLine(double seq) {
    type(L("K1"));
    lines().field(L("Sira_Numarasi")).setValue(seq);
    lines().post();
  }
  // A picker window standing in for the stock search or the quick card: it
  // records the request and hands back `choice`.
  void fakeWindow(const char* windowClass, QVariant choice, WindowRequest* seen) {
    windows::registerWindow(L(windowClass), [choice, seen](const WindowRequest& r) -> QWidget* {
      if (seen) *seen = r;
      auto* d = new QDialog;
      d->setProperty("choice", choice);
      return d;
    });
  }

};
BALMO_ON_BOTH_ENGINES(TicariBelgeGiris);

// A new line takes the header's customer, date, month and kind, the
// settings' discount kind and currencies (a purchase its purchase
// currency), the next number and the kind's consignment mark.
TEST_P(TicariBelgeGiris, ANewLineTakesItsHeadersAndTheSettingsValues) {
  struct Case {
    const char* kind;
    const char* fiyatKur;
    const char* islemTip;
  };
  for (const Case& c : {Case{"Toptan Satış", "TL", ""}, Case{"Alış", "USD", ""}, Case{"Alınan Konsinye", "TL", "K"}}) {
    const qint64 h = addHeader(c.kind);
    open(h);
    addLine(7);
    lines().append();
    EXPECT_EQ(number("Islem_No"), h) << c.kind;
    EXPECT_EQ(number("Hacim_Birim"), 1) << c.kind;
    EXPECT_EQ(text("Musteri_No"), L("M1")) << c.kind;
    EXPECT_EQ(valueOf(lines(), L("Tarih")).toDate(), QDate(2026, 12, 1)) << c.kind;
    EXPECT_EQ(text("Ay"), L("12.2026")) << c.kind;
    EXPECT_EQ(text("Islem_Turu"), L(c.kind));
    EXPECT_EQ(number("Kalan_Miktar"), 1) << c.kind;
    for (const char* f : {"Masraf_Turu", "Indirim_Turu", "Mas_Tur2", "Ind_Tur2"}) EXPECT_EQ(text(f), L("%")) << f;
    EXPECT_EQ(text("Fiyat_Kur"), L(c.fiyatKur)) << c.kind;
    for (const char* f : {"Masraf_Kur", "Mas_Dov2", "Ind_Dov2"}) EXPECT_EQ(text(f), L("TL")) << f;
    EXPECT_EQ(text("Indirim_Kur"), QString()) << c.kind;
    EXPECT_EQ(number("Sira_Numarasi"), 8) << c.kind;
    EXPECT_EQ(text("Stok"), L("EVET")) << c.kind;
    EXPECT_EQ(text("Islem_Tip"), L(c.islemTip)) << c.kind;
    EXPECT_EQ(belge->Satir_Durumu, L("Yeni")) << c.kind;
    lines().cancel();
  }
}

// No line goes into an empty document or a cancelled one; a header being
// typed is saved first, and one that cannot be saved takes no line; a
// missing document or customer is named.
TEST_P(TicariBelgeGiris, AnInsertIsGuardedByItsHeader) {
  // What stops the line is named: the document, or its customer.
  const auto refusal = [this]() -> QString {
    try {
      lines().append();
    } catch (const UserError& e) {
      return e.caption() + L(": ") + e.message();
    }
    return QString();
  };
  open(0);
  EXPECT_EQ(refusal(), L("Belge Bilgisi: Belge Bilgilerini Lütfen Giriniz...!")) << "no header";

  {
    open(addHeader("Toptan Satış", {{L("Kalan_Banka"), L("True")}}));
    NoticeRecorder notices;
    EXPECT_THROW(lines().append(), Abort);
    EXPECT_EQ(notices.notices, QStringList{L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!")});
    EXPECT_FALSE(lines().editing());
  }

  const qint64 h = addHeader("Toptan Satış");
  open(h);
  Dataset& header = belge->TableSatis_Isl_Irs;
  header.edit();
  header.field(L("Ad")).setValue(QString());
  EXPECT_EQ(refusal(), L("Müşteri Bilgisi: Müşteri Bilgilerini Lütfen Giriniz...!"))
      << "a header without a name is not saved";
  EXPECT_TRUE(header.editing());
  header.field(L("Ad")).setValue(L("Veli"));
  lines().append();
  EXPECT_FALSE(header.editing());
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), h}}).toString(), L("Veli"));
}

// Inserted between the lines numbered 3 and 4 a line is numbered 3.5;
// above the first line numbered 1 it is numbered 0.5; the line after it is
// numbered after the last again.
TEST_P(TicariBelgeGiris, InsertingBetweenTwoLinesTakesTheMeanOfTheirNumbers) {
  open(addHeader("Toptan Satış"));
  for (double seq : {1, 2, 3, 4}) addLine(seq);
  struct Case {
    double at;
    double expected;
  };
  for (const Case& c : {Case{4, 3.5}, Case{1, 0.5}}) {
    ASSERT_TRUE(lines().locate(L("Sira_Numarasi"), c.at));
    ASSERT_TRUE(belge->Araya_Satir_Ekle());
    EXPECT_EQ(lines().state(), DatasetState::Insert);
    EXPECT_DOUBLE_EQ(number("Sira_Numarasi"), c.expected) << c.at;
    EXPECT_EQ(belge->Araya_Sira_No, 0);
    lines().field(L("Mal_Kodu")).setValue(L("K2"));
    lines().post();
  }
  lines().append();
  EXPECT_DOUBLE_EQ(number("Sira_Numarasi"), 5);
  lines().cancel();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Sira_Numarasi IN (0.5, 3.5)")).toInt(), 2);
}

// Typed codes are upper-cased the Turkish way: ı is I and i is İ.
TEST_P(TicariBelgeGiris, ATypedCodeIsUpperCasedTheTurkishWay) {
  stockCard(L("KILIÇ"), {});
  stockCard(L("İSTANBUL"), {});
  open(addHeader("Toptan Satış"));
  struct Case {
    const char* typed;
    const char* code;
  };
  for (const Case& c : {Case{"kılıç", "KILIÇ"}, Case{"istanbul", "İSTANBUL"}}) {
    type(L(c.typed));
    EXPECT_EQ(text("Mal_Kodu"), L(c.code));
    EXPECT_EQ(text("Mal_Adi"), L("Ad ") + L(c.code)) << "filled from the card";
    EXPECT_EQ(text("Miktar_Birim"), L("ADET"));
    EXPECT_EQ(number("Miktar"), 1);
    lines().cancel();
  }
}

// A service card is refused and its code emptied; an emptied code cancels
// the new line.
TEST_P(TicariBelgeGiris, AServiceCardIsRefusedAndAnEmptiedCodeCancelsTheLine) {
  stockCard(L("H1"), {{L("Hizmet"), L("True")}});
  open(addHeader("Toptan Satış"));
  NoticeRecorder notices;
  type(L("h1"));
  EXPECT_EQ(notices.notices, QStringList{L("Hizmet  İşlemi: Hizmet İşlemini İrsaliyeye Kaydedemezsiniz")});
  EXPECT_EQ(text("Mal_Kodu"), QString());
  EXPECT_EQ(text("Mal_Adi"), QString());

  lines().field(L("Mal_Kodu")).setValue(L("K1"));
  dialogs::Script script;
  lines().field(L("Mal_Kodu")).setValue(QString());
  EXPECT_FALSE(lines().editing());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).caption, L("Stok Kodu"));
}

// Under warehouse control a sale line takes the usable warehouse of lowest
// priority: with negative stock refused, where the item has a positive
// remainder; else the first one with any stock row. A purchase, or no
// control, takes the header's warehouse.
TEST_P(TicariBelgeGiris, TheWarehouseComesByPriority) {
  for (const auto& [depo, oncelik, kullanma] :
       {std::tuple{"D1", 2, ""}, std::tuple{"D2", 1, ""}, std::tuple{"D3", 0, "True"}, std::tuple{"D4", 3, ""}})
    insert("Depo", {{L("Depo"), L(depo)}, {L("Oncelik"), oncelik}, {L("Kullanma"), L(kullanma)}});
  for (const auto& [depo, kod, kalan] : {std::tuple{"D3", "K1", 5.0}, std::tuple{"D2", "K1", 0.0},
                                         std::tuple{"D1", "K1", 4.0}, std::tuple{"D4", "K2", 9.0}})
    insert("Depo_Stoklari", {{L("Depo_Kodu"), L(depo)}, {L("Urun_Kodu"), L(kod)}, {L("Kalan"), kalan}});
  stockCard(L("K3"), {});
  struct Case {
    const char* kind;
    const char* depoKontrolu;
    const char* sifirAlti;
    const char* kod;
    const char* depo;
  };
  const Case cases[] = {
      {"Toptan Satış", "True", "İzin Verme", "K1", "D1"},  // D3 unused, D2 empty
      {"Perakende Satış", "True", "İzin Verme", "K2", "D4"},
      {"Toptan Satış", "True", "İzin Verme", "K3", ""},  // nowhere in stock
      {"Toptan Satış", "True", "", "K3", "D2"},          // any item's row counts
      {"Alış", "True", "İzin Verme", "K1", "H1"},
      {"Toptan Satış", "False", "İzin Verme", "K1", "H1"},
  };
  for (const Case& c : cases) {
    settings(L("Depo_Kontrolu = '%1', Sifir_Alti = '%2'").arg(L(c.depoKontrolu), L(c.sifirAlti)));
    open(addHeader(c.kind));
    type(L(c.kod));
    EXPECT_EQ(text("Depo"), L(c.depo)) << c.kind << " " << c.kod << " " << c.sifirAlti;
    lines().cancel();
  }
}

// The customer's row for the item wins over everything; then the item's
// fixed discount; then the customer's row for the item's group; else the
// larger of the item's and the customer's rates.
TEST_P(TicariBelgeGiris, DiscountPrecedence) {
  struct Case {
    bool itemRow, mutFiyat, groupRow;
    double iskonto, musteri;
    double indirim, indMik2;
    const char* indTur2;
  };
  const Case cases[] = {
      {true, true, true, 7, 9, 5, 2, "%"},        {false, true, true, 7, 9, 7, 0, "Değer"},
      {false, false, true, 7, 9, 8, 3, "%"},      {false, false, false, 7, 9, 9, 0, "Değer"},
      {false, false, false, 7, 4, 7, 0, "Değer"}, {false, false, false, 0, 0, 0, 0, "Değer"},
  };
  settings(L("Masraf = 'Değer'"));
  for (const Case& c : cases) {
    db->exec(L("DELETE FROM Stok_Mus_Indirim"));
    db->exec(L("DELETE FROM Grup_Indirim"));
    if (c.itemRow)
      insert("Stok_Mus_Indirim",
             {{L("Stok_Kodu"), L("K1")}, {L("Musteri_Kodu"), L("M1")}, {L("Indirim1"), 5.0}, {L("Indirim2"), 2.0}});
    if (c.groupRow)
      insert("Grup_Indirim", {{L("Grup_Kodu"), L("G1")}, {L("Cari_Kod"), L("M1")}, {L("Ind1"), 8.0}, {L("Ind2"), 3.0}});
    db->exec(L("UPDATE Stok SET Mal_Grubu = 'G1', Iskonto = :i, Mut_Fiyat = :m WHERE Mal_Kodu = 'K1'"),
             {{L("i"), c.iskonto}, {L("m"), c.mutFiyat ? L("True") : L("False")}});
    db->exec(L("UPDATE Musteri SET Indirim_Orani = :i"), {{L("i"), c.musteri}});
    open(addHeader("Toptan Satış"));
    type(L("K1"));
    const std::string where = "case " + std::to_string(&c - cases);
    EXPECT_DOUBLE_EQ(number("Indirim"), c.indirim) << where;
    EXPECT_EQ(text("Indirim_Turu"), c.indirim > 0 ? L("%") : L("Değer")) << where;
    EXPECT_DOUBLE_EQ(number("Ind_Mik2"), c.indMik2) << where;
    EXPECT_EQ(text("Ind_Tur2"), L(c.indTur2)) << where;
    lines().cancel();
  }
}

// A cost-plus customer pays the purchase price plus the margin; any other
// pays the level (the customer's, else the system's) with the profit over
// the purchase price; a purchase takes the card's purchase price.
TEST_P(TicariBelgeGiris, PriceByCustomerLevelAndKind) {
  db->exec(
      L("UPDATE Stok SET Alis_Fiyat1 = 80, Alis_Kur1 = 'TL', Satis_Fiyat2 = 120, Satis_Kur2 = 'TL', "
        "Kdv_Orani2 = 8, Satis_Fiyat3 = 130, Satis_Kur3 = 'TL', Alis_Fiyat2 = 70, Alis_Kur2 = 'TL', "
        "Kdv_Orani = 18 WHERE Mal_Kodu = 'K1'"));
  struct Case {
    const char* kind;
    const char* satisTipi;
    const char* musteriSeviye;
    const char* sistemSeviye;
    double alis;
    double fiyat, kar, kdv;
  };
  const Case cases[] = {
      {"Toptan Satış", "True", "", "", 80, 100, 25, 18},                             // cost-plus 80 + 25 %
      {"Toptan Satış", "False", "Satış Fiyatı2", "Satış Fiyatı3", 100, 120, 20, 8},  // the customer's level
      {"Toptan Satış", "False", "", "Satış Fiyatı3", 100, 130, 30, 0},               // the system's level
      {"Toptan Satış", "False", "Satış Fiyatı2", "", 0, 120, 0, 8},                  // no purchase price
      {"Alış", "True", "", "", 80, 70, 0, 0},
  };
  for (const Case& c : cases) {
    db->exec(L("UPDATE Stok SET Alis_Fiyat1 = :a WHERE Mal_Kodu = 'K1'"), {{L("a"), c.alis}});
    db->exec(L("UPDATE Musteri SET Satis_Tipi = :t, Satis_Oran = 25, Satis_Fiyat = :s"),
             {{L("t"), L(c.satisTipi)}, {L("s"), L(c.musteriSeviye)}});
    settings(L("Satis_Fiyat = '%1'").arg(L(c.sistemSeviye)));
    open(addHeader(c.kind));
    type(L("K1"));
    const std::string where = std::string(c.kind) + " " + c.satisTipi + " " + c.musteriSeviye;
    EXPECT_DOUBLE_EQ(number("Fiyat"), c.fiyat) << where;
    EXPECT_DOUBLE_EQ(number("Kar"), c.kar) << where;
    EXPECT_DOUBLE_EQ(number("KDV_O"), c.kdv) << where;
    EXPECT_EQ(text("Fiyat_Kur"), L("TL")) << where;
    EXPECT_EQ(text("Kdv_Ekle"), L("+")) << where;
    EXPECT_DOUBLE_EQ(number("Tutar"), c.fiyat) << "priced: " << where;
    lines().cancel();
  }
}

// An unknown code asks: Cancel drops the line, Yes opens the quick card on
// the code, No the stock search on it; a window closed without a choice
// drops the line. With Stok_Benzeri_Bul not "False" the search opens at
// once.
TEST_P(TicariBelgeGiris, AnUnknownCodeAsksAndTakesTheChosenCard) {
  const QString question = L("ZZ Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?");
  open(addHeader("Toptan Satış"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Cancel);
    type(L("zz"));
    EXPECT_FALSE(lines().editing());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, question);
    EXPECT_EQ(script.shown().at(0).caption, L("Olmayan Stok"));
  }
  {
    WindowRequest seen;
    fakeWindow("TFormStokEkle", L("ZZ"), &seen);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    script.onDialog([this](QDialog&) {
      stockCard(L("ZZ"), {});
      return int(QDialog::Accepted);
    });
    type(L("zz"));
    EXPECT_EQ(seen.mode, L("Yeni"));
    EXPECT_EQ(seen.extra.value(L("Mal_Kodu")).toString(), L("ZZ"));
    EXPECT_TRUE(lines().editing());
    EXPECT_EQ(text("Mal_Kodu"), L("ZZ"));
    EXPECT_EQ(text("Mal_Adi"), L("Ad ZZ"));
    lines().cancel();
  }
  struct Case {
    const char* stokBenzeri;
    int result;
    bool asked;
  };
  for (const Case& c : {Case{"False", QDialog::Accepted, true}, Case{"False", QDialog::Rejected, true},
                        Case{"True", QDialog::Accepted, false}}) {
    settings(L("Stok_Benzeri_Bul = '%1'").arg(L(c.stokBenzeri)));
    WindowRequest seen;
    fakeWindow("TFormCinsAra", QStringList{L("K2")}, &seen);
    dialogs::Script script;
    if (c.asked) script.answer(dialogs::Answer::No);
    script.onDialog([&c](QDialog&) { return c.result; });
    type(L("yy"));
    EXPECT_EQ(seen.extra.value(L("EditBarkod")).toString(), L("YY%"));
    EXPECT_EQ(script.shown().size(), c.asked ? 2 : 1);
    if (c.result == QDialog::Accepted) {
      EXPECT_EQ(text("Mal_Kodu"), L("K2"));
      EXPECT_EQ(text("Mal_Adi"), L("Ad K2"));
      lines().cancel();
    } else {
      EXPECT_FALSE(lines().editing());
    }
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
}

// The barcode of a box of twelve sets the item, then the box: at the box's
// own price in its currency, or without one at twelve times the piece's
// price. An unknown barcode is emptied, with a warning when asked for.
TEST_P(TicariBelgeGiris, ABoxBarcodeSetsTheItemTheUnitAndItsPrice) {
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('BK', 'K1')"));
  struct Case {
    double kendi;
    double fiyat;
    const char* kur;
  };
  for (const Case& c : {Case{55, 55, "USD"}, Case{0, 60, "TL"}}) {
    db->exec(L("DELETE FROM Birim"));
    insert("Birim", {{L("Mal_Kodu"), L("K1")},
                     {L("Birim"), L("KOLI")},
                     {L("Miktar"), 12.0},
                     {L("Barkod"), L("BK")},
                     {L("Fiyat"), c.kendi},
                     {L("Doviz"), L("USD")}});
    open(addHeader("Toptan Satış"));
    lines().append();
    lines().field(L("Barkod")).setValue(L("BK"));
    EXPECT_EQ(text("Mal_Kodu"), L("K1"));
    EXPECT_EQ(text("Miktar_Birim"), L("KOLI"));
    EXPECT_DOUBLE_EQ(number("Fiyat"), c.fiyat) << c.kendi;
    EXPECT_EQ(text("Fiyat_Kur"), L(c.kur)) << c.kendi;
    EXPECT_EQ(text("Barkod"), L("BK"));
    lines().cancel();
  }
  settings(L("Barkodsuzu_Uyar = 'True'"));
  dialogs::Script script;
  lines().append();
  lines().field(L("Barkod")).setValue(L("XX"));
  EXPECT_EQ(text("Barkod"), QString());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, L("XX Barkodu Bulunamadı...!"));
  EXPECT_EQ(script.shown().at(0).caption, L("Barkodu Bulunamayan Ürün"));
}

// A unit the item does not have is refused (see the table of units below);
// the shelf must exist; the option period takes the default; in
// fuel-station mode the quantity is the base times the count.
TEST_P(TicariBelgeGiris, FieldRulesKeepTheLinesValuesValid) {
  insert("Birim", {{L("Mal_Kodu"), L("K1")}, {L("Birim"), L("KOLI")}, {L("Miktar"), 12.0}});
  insert("Reyon", {{L("Reyon"), L("R1")}});
  settings(L("Opsiyon_Tur = 'Gün', Gaz_Istasyonu = 'True'"));
  open(addHeader("Toptan Satış"));
  type(L("K1"));
  struct Case {
    const char* field;
    QVariant typed;
    QVariant kept;
  };
  const Case cases[] = {
      {"Miktar_Birim", L("KOLI"), L("KOLI")},
      {"Reyon", L("R9"), QString()},           {"Reyon", L("R1"), L("R1")},
      {"Opsiyon_Turu", L("Saat"), L("Gün")},   {"Opsiyon_Turu", L("Ay"), L("Ay")},
  };
  for (const Case& c : cases) {
    lines().field(L(c.field)).setValue(c.typed);
    EXPECT_EQ(text(c.field), c.kept.toString()) << c.field << " " << c.typed.toString().toStdString();
  }
  lines().field(L("Miktar")).setValue(2.0);
  lines().field(L("Gaz_Base")).setValue(12.0);
  EXPECT_DOUBLE_EQ(number("Miktar"), 2) << "no count yet";
  lines().field(L("Gaz_Mik")).setValue(3.0);
  EXPECT_DOUBLE_EQ(number("Miktar"), 36);
  lines().field(L("Hacim_Birim")).setValue(2.0);
  EXPECT_DOUBLE_EQ(number("Miktar"), 72);
  lines().cancel();
}

// A unit is one of the item's, matched as codes are: whatever its letter
// case, the Turkish way, and with the dotted and dotless I alike ("koli" is
// the card's "KOLI", "düzine" its "DÜZİNE"); the line then carries the
// card's spelling and converts by it. A unit the item does not have is
// refused with a message naming it, on a new line as on a changed one, and
// the line keeps the unit it had: it never falls back silently.
TEST_P(TicariBelgeGiris, ALineUnitIsTheItemsWhateverItsCaseOrIsRefused) {
  insert("Birim", {{L("Mal_Kodu"), L("K1")}, {L("Birim"), L("KOLI")}, {L("Miktar"), 12.0}});
  insert("Birim", {{L("Mal_Kodu"), L("K1")}, {L("Birim"), L("DÜZİNE")}, {L("Miktar"), 12.0}});
  insert("Birim", {{L("Mal_Kodu"), L("K1")}, {L("Birim"), L("ŞİŞE")}, {L("Miktar"), 0.5}});
  open(addHeader("Toptan Satış"));
  const struct {
    const char* typed;
    const char* kept;  // nullptr: refused, the unit before stays
  } cases[] = {
      {"koli", "KOLI"},   {"Koli", "KOLI"},     {"KOLİ", "KOLI"},   {"kolı", "KOLI"}, {"düzine", "DÜZİNE"},
      {"DUZINE", nullptr}, {"şişe", "ŞİŞE"},    {"adet", "ADET"},   {"ADET", "ADET"}, {"PAKET", nullptr},
      {"kolix", nullptr},
  };
  for (bool saved : {false, true}) {
    type(L("K1"));
    if (saved) {
      lines().post();
      lines().edit();
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (saved ? " on a saved line" : " on a new line"));
      const QString before = text("Miktar_Birim");
      std::optional<UserError> refused;
      try {
        lines().field(L("Miktar_Birim")).setValue(L(c.typed));
      } catch (const UserError& e) {
        refused = e;
      }
      if (c.kept) {
        EXPECT_FALSE(refused) << (refused ? refused->message().toStdString() : std::string());
        EXPECT_EQ(text("Miktar_Birim"), L(c.kept));
      } else {
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), L("K1 Stok Kodlu Ürün İçin %1 Birimi Tanımlı Değil...!").arg(L(c.typed)));
        EXPECT_EQ(refused->caption(), L("Birim Belirtim Hatası"));
        EXPECT_EQ(text("Miktar_Birim"), before);
      }
    }
    lines().field(L("Miktar_Birim")).setValue(L("koli"));
    lines().field(L("Miktar")).setValue(2.0);
    lines().post();
    EXPECT_EQ(db->scalar(L("SELECT Miktar_Birim FROM Satis_Alt WHERE Kayit_No = :k"),
                         {{L("k"), valueOf(lines(), L("Kayit_No"))}})
                  .toString(),
              L("KOLI"));
  }
  // The conversions read the units the same way.
  EXPECT_DOUBLE_EQ(DataModule1->Birim_Cevir(L("K1"), L("adet"), 2, L("koli")), 24);
  EXPECT_DOUBLE_EQ(DataModule1->Birim_Cevir(L("K1"), L("Koli"), 6, L("şişe")), 0.25);
}

}  // namespace
