// The stock slip's lines typed into the real window and saved with F2, on a
// whole company of each engine: a line's price by kind and its amounts at
// the slip's own rates, the signed base-unit quantity, the negative-stock
// refusals, the stock totals of a changed item or warehouse, the slip's
// totals after a delete, the rate command in each of its three classes, and
// a save that fails half-way leaving nothing behind.
#include <gtest/gtest.h>

#include <QDialog>
#include <variant>

#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "stock/StokArtAzl.h"

namespace {

// A field typed into the line: a text or a number.
using Deger = std::variant<const char*, double>;
using Alanlar = std::vector<std::pair<const char*, Deger>>;

QVariant qv(const Deger& d) {
  if (const auto* t = std::get_if<const char*>(&d)) return L(*t);
  return std::get<double>(d);
}

const char* komut(const char* kind) {
  const QString k = L(kind);
  if (k == L("Stok Artır")) return "StokArtr1Click";
  if (k == L("Stok Azalt")) return "StokAzalt1Click";
  if (k == L("Fire")) return "FireFii2Click";
  if (k == L("Sarf")) return "SarfFii1Click";
  return "DevirFii1Click";
}

class StokArtAzlSatir : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();  // TL 1, USD 30, EUR 33
    for (const char* kod : {"K1", "K2"}) {
      card(L(kod));
      unit(L(kod), L("Adet"), 1);
      unit(L(kod), L("Koli"), 12);
    }
    // Every price column its own value, so that a wrong column shows.
    db->exec(
        L("UPDATE Stok SET Alis_Fiyat1=10, Alis_Kur1='USD', Alis_Kdv1=18, Alis_Kdv_Durum1='Dahil Değil', "
          "Alis_Fiyat2=7, Alis_Kur2='TL', Alis_Kdv2=8, Alis_Kdv_Durum2='Dahil', "
          "Satis_Fiyat1=100, Satis_Kur1='TL', Kdv_Orani=18, Kdv_Durum='Dahil Değil', "
          "Satis_Fiyat2=200, Satis_Kur2='EUR', Kdv_Orani2=8, Kdv_Durum2='Dahil', "
          "Iskonto=7, Onceki_Mal_Alis=4, Kalan_Mal=0"));
    settings({{"Masraf", "%"},
              {"Islem_Kur", "TL"},
              {"Alis_Fiyat_Dov", "TL"},
              {"Satis_Fiyat", "Satış Fiyatı1"},
              {"Indirim_T", "Satış Fiyatı"},
              {"Masraf_T", "Satış Fiyatı"},
              {"Sifir_Alti", "Uyar"},
              {"Depo_Kontrolu", "False"},
              {"Alt_Toplam_Hesapma", "False"}});
  }

  void settings(const Alanlar& values) {
    for (const auto& [column, v] : values) db->exec(L("UPDATE Sistem SET %1=:v").arg(L(column)), {{L("v"), qv(v)}});
    DataModule2->TableSistem.requery();
  }

  // A window of the kind opened by its command, on a new saved slip.
  TFormStokArtAzl* slip(const char* kind) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(komut(kind))));
    TFormStokArtAzl* w = FormStokArtAzl;
    if (!w) return nullptr;
    showActive(w);
    w->Belge_No->setFocus();
    press(Qt::Key_F8);
    save(w);
    EXPECT_GT(w->belge->kayitNo(), 0);
    return w;
  }
  static void save(TFormStokArtAzl* w) {
    w->Belge_No->setFocus();
    press(Qt::Key_F2);
  }
  // A new line: the fields typed in their order, then F2. Whether the line
  // was saved.
  static bool line(TFormStokArtAzl* w, const Alanlar& fields) {
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    // Out of the grid first: leaving it saves a typed line by itself.
    w->Belge_No->setFocus();
    s.append();
    return type(w, fields);
  }
  // The current line changed and saved.
  static bool change(TFormStokArtAzl* w, const Alanlar& fields) {
    w->Belge_No->setFocus();
    w->belge->TableSatis_Alt_Irs.edit();
    return type(w, fields);
  }
  static bool type(TFormStokArtAzl* w, const Alanlar& fields) {
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    // A refusal of a typed value is shown as the grid shows it.
    for (const auto& [f, v] : fields) try {
        s.field(L(f)).setValue(qv(v));
      } catch (const UserError& e) {
        dialogs::warning(e.message(), e.caption());
      }
    save(w);
    return !s.editing();
  }

  double lineValue(TFormStokArtAzl* w, const char* column, int row = 0) {
    return db
        ->scalar(
            L("SELECT %1 FROM Satis_Alt WHERE Islem_No=:h ORDER BY Kayit_No LIMIT 1 OFFSET %2").arg(L(column)).arg(row),
            {{L("h"), w->belge->kayitNo()}})
        .toDouble();
  }
  QVariant header(TFormStokArtAzl* w, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:h").arg(L(column)),
                      {{L("h"), w->belge->kayitNo()}});
  }
  int lines(TFormStokArtAzl* w) {
    return db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), w->belge->kayitNo()}}).toInt();
  }
  // The stock the item has before the test's lines: a saved opening slip.
  void opening(const char* kod, double miktar, const char* depo) {
    TFormStokArtAzl* w = slip("Devir");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(line(w, {{"Mal_Kodu", kod}, {"Miktar", miktar}, {"Depo", depo}}));
  }
  bool isSqlite() const { return GetParam() == Engine::SQLite; }
};
BALMO_ON_BOTH_ENGINES(StokArtAzlSatir);

}  // namespace

// A line's price by kind (the first purchase price for the increase and the
// opening stock, the level of Sistem.Satis_Fiyat for the others, never a
// discount from the card) and its amounts at the slip's rates: VAT excluded
// and included, a foreign price, chained and purchase-basis percentages, a
// value discount in a foreign currency, expenses.
TEST_P(StokArtAzlSatir, ALinesPriceAndAmountsFollowItsKindAndTheSlipsRates) {
  const double d118 = 900 * 100.0 / 118;
  const double eur108 = 6600 * 100.0 / 108;
  const struct {
    const char* name;
    const char* kind;
    Alanlar settings;
    const char* card;  // a change of the card, or nullptr
    Alanlar typed;     // after the item's code
    const char* fiyatKur;
    std::vector<std::pair<const char*, double>> expected;
  } cases[] = {
      {"purchase price in USD",
       "Stok Artır",
       {},
       nullptr,
       {{"Miktar", 3.0}},
       "USD",
       {{"Fiyat", 10},
        {"KDV_O", 18},
        {"Tutar", 30},
        {"G_Tutar", 30},
        {"Kdv_Hes", 162},
        {"Kdv", 162},
        {"Indirim_Miktari", 0},
        {"TLTutar", 900},
        {"Kalan", 1062},
        {"Kalan_Kendi", 35.4},
        {"Kalan_Kdvsiz_Kendi", 30},
        {"Satir_Miktar", 3}}},
      {"purchase price with VAT included",
       "Devir",
       {},
       "UPDATE Stok SET Alis_Kdv_Durum1='Dahil'",
       {{"Miktar", 3.0}},
       "USD",
       {{"Fiyat", 10},
        {"Tutar", 30 * 100.0 / 118},
        {"Kdv_Hes", 900 - d118},
        {"TLTutar", d118},
        {"Kalan", 900},
        {"Kalan_Kendi", 30},
        {"Indirim_Miktari", 0}}},
      {"second sale level in EUR, VAT included, no card discount",
       "Fire",
       {{"Satis_Fiyat", "Satış Fiyatı2"}},
       nullptr,
       {},
       "EUR",
       {{"Fiyat", 200},
        {"KDV_O", 8},
        {"Tutar", 200 * 100.0 / 108},
        {"Kdv_Hes", 6600 - eur108},
        {"Indirim", 0},
        {"Indirim_Miktari", 0},
        {"TLTutar", eur108},
        {"Kalan", 6600},
        {"Kalan_Kendi", 200},
        {"Satir_Miktar", -1}}},
      {"sale-basis percentages chained",
       "Stok Azalt",
       {},
       nullptr,
       {{"Indirim_Turu", "%"}, {"Indirim", 10.0}, {"Ind_Tur2", "%"}, {"Ind_Mik2", 10.0}},
       "TL",
       {{"Fiyat", 100},
        {"Tutar", 100},
        {"Kdv_Hes", 18},
        {"Indirim_Miktari", 19},
        {"TLTutar", 81},
        {"Kdv", 18 - 18 * 19 / 100.0},
        {"Kalan", 81 * 1.18}}},
      {"four sale-basis percentages",
       "Sarf",
       {},
       nullptr,
       {{"Indirim", 10.0}, {"Ind_Mik2", 10.0}, {"Indirim3", 10.0}, {"Indirim4", 10.0}},
       "TL",
       {{"Indirim_Miktari", 10 + 9 + 8.1 + 7.29}, {"TLTutar", 100 - 34.39}}},
      {"a value discount of 5 EUR on a local line",
       "Sarf",
       {},
       nullptr,
       {{"Miktar", 10.0}, {"Indirim_Turu", "Değer"}, {"Indirim", 5.0}, {"Indirim_Kur", "EUR"}},
       "TL",
       {{"Tutar", 1000},
        {"Kdv_Hes", 180},
        {"Indirim_Miktari", 165},
        {"TLTutar", 835},
        {"Kdv", 180 - 29.7},
        {"Kalan", 985.3}}},
      {"expenses: a percentage and a value in USD",
       "Stok Azalt",
       {},
       nullptr,
       {{"Miktar", 10.0},
        {"Masraf_Turu", "%"},
        {"Masraf", 10.0},
        {"Mas_Tur2", "Değer"},
        {"Mas_Mik2", 2.0},
        {"Mas_Dov2", "USD"}},
       "TL",
       {{"Masraf_Miktari", 160}, {"TLTutar", 1160}, {"Kdv", 180 + 28.8}, {"Kalan", 1368.8}}},
      {"purchase-basis percentages",
       "Stok Azalt",
       {{"Indirim_T", "Alış Fiyatı"}},
       nullptr,
       {{"Miktar", 2.0}, {"Indirim", 10.0}, {"Ind_Mik2", 5.0}, {"Indirim3", 10.0}},
       "TL",
       // 10 % of the purchase price at the slip's USD rate; the second and
       // third of the price as the card stores it.
       {{"Tutar", 200}, {"Indirim_Miktari", 60 + 1 + 2}, {"TLTutar", 137}}},
  };
  mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings({{"Satis_Fiyat", "Satış Fiyatı1"}, {"Indirim_T", "Satış Fiyatı"}});
    settings(c.settings);
    db->exec(L("UPDATE Stok SET Alis_Kdv_Durum1='Dahil Değil'"));
    if (c.card) db->exec(L(c.card));
    TFormStokArtAzl* w = slip(c.kind);
    ASSERT_NE(w, nullptr);
    Alanlar typed{{"Mal_Kodu", "K1"}};
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    ASSERT_TRUE(line(w, typed));
    EXPECT_EQ(
        db->scalar(L("SELECT Fiyat_Kur FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), w->belge->kayitNo()}}).toString(),
        L(c.fiyatKur));
    for (const auto& [column, value] : c.expected) EXPECT_NEAR(lineValue(w, column), value, 1e-6) << column;
  }
}

// The base-unit quantity carries the kind's sign: out for decrease, wastage
// and consumption, in for increase and opening stock.
TEST_P(StokArtAzlSatir, TheLinesBaseQuantityIsSignedByTheKind) {
  const struct {
    const char* kind;
    double miktar;
    const char* birim;
    double satirMiktar;
    const char* genelIslem;
  } cases[] = {
      {"Fire", 2, "Koli", -24, "Çıkış"},      {"Sarf", 1, "Koli", -12, "Çıkış"}, {"Stok Azalt", 5, "Adet", -5, "Çıkış"},
      {"Stok Artır", 2, "Koli", 24, "Giriş"}, {"Devir", 3, "Adet", 3, "Giriş"},
  };
  mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TFormStokArtAzl* w = slip(c.kind);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar_Birim", c.birim}, {"Miktar", c.miktar}}));
    EXPECT_DOUBLE_EQ(lineValue(w, "Satir_Miktar"), c.satirMiktar);
    EXPECT_EQ(db->scalar(L("SELECT Genel_Islem FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), w->belge->kayitNo()}})
                  .toString(),
              L(c.genelIslem));
  }
  // 24 in, 3 opening, 24 + 12 + 5 out.
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 24 + 3 - 24 - 12 - 5);
}

// With Sistem.Sifir_Alti "İzin Verme" an outgoing line may not take the
// item's remaining stock below zero; a changed line counts only what it
// takes out more than before. Nothing of a refused line is written.
TEST_P(StokArtAzlSatir, NegativeStockIsRefusedForWhatTheLineTakesOutMore) {
  settings({{"Sifir_Alti", "İzin Verme"}});
  mainWindow();
  NoticeRecorder notes;  // the main window's panel
  ASSERT_NO_FATAL_FAILURE(opening("K1", 5, "D1"));

  TFormStokArtAzl* w = slip("Stok Azalt");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 2.0}, {"Depo", "D1"}}));
  ASSERT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 3);
  notes.notices.clear();
  // 2 → 5 takes 3 more, which the 3 in stock cover.
  EXPECT_TRUE(change(w, {{"Miktar", 5.0}}));
  // Only the critical-level warning of the card (Kritik 3).
  EXPECT_EQ(notes.notices, QStringList{L("Kritik Stok: Kritik Stok Miktarının Altına Düştünüz...!")});
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 0);
  notes.notices.clear();

  // Nothing left: a new line of 1 and a change of 5 → 6 are refused.
  EXPECT_FALSE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 1.0}, {"Depo", "D1"}}));
  EXPECT_EQ(notes.notices, QStringList{L("Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!")});
  w->belge->TableSatis_Alt_Irs.cancel();
  EXPECT_FALSE(change(w, {{"Miktar", 6.0}}));
  w->belge->TableSatis_Alt_Irs.cancel();
  EXPECT_EQ(lines(w), 1);
  EXPECT_DOUBLE_EQ(lineValue(w, "Miktar"), 5);
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 0);

  // The increase never meets the check.
  TFormStokArtAzl* artir = slip("Stok Artır");
  ASSERT_NE(artir, nullptr);
  EXPECT_TRUE(line(artir, {{"Mal_Kodu", "K1"}, {"Miktar", 4.0}, {"Depo", "D1"}}));
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 4);
}

// With warehouse control the line's warehouse row decides: a warehouse
// without a row refuses even when others hold the item; the increase is
// never refused.
TEST_P(StokArtAzlSatir, WithWarehouseControlTheLinesWarehouseMustHoldTheStock) {
  settings({{"Sifir_Alti", "İzin Verme"}, {"Depo_Kontrolu", "True"}});
  mainWindow();
  NoticeRecorder notes;  // the main window's panel
  ASSERT_NO_FATAL_FAILURE(opening("K1", 5, "D1"));
  ASSERT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 5);

  TFormStokArtAzl* w = slip("Fire");
  ASSERT_NE(w, nullptr);
  notes.notices.clear();
  EXPECT_FALSE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 1.0}, {"Depo", "D2"}}));
  EXPECT_EQ(notes.notices, QStringList{L("Depodaki Eksi Stok: Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem "
                                         "Yapamazsınız...!")});
  w->belge->TableSatis_Alt_Irs.cancel();
  EXPECT_FALSE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 6.0}, {"Depo", "D1"}}));
  w->belge->TableSatis_Alt_Irs.cancel();
  EXPECT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 5.0}, {"Depo", "D1"}}));
  EXPECT_EQ(depo(L("K1"), L("D1")), L("5/5/0"));

  TFormStokArtAzl* artir = slip("Stok Artır");
  ASSERT_NE(artir, nullptr);
  EXPECT_TRUE(line(artir, {{"Mal_Kodu", "K1"}, {"Miktar", 2.0}, {"Depo", "D2"}}));
  EXPECT_EQ(depo(L("K1"), L("D2")), L("2/0/2"));
}

// A saved line whose item or warehouse changes moves its stock: the old
// item and warehouse lose it, the new ones get it.
TEST_P(StokArtAzlSatir, AChangedItemOrWarehouseRecomputesBothSides) {
  mainWindow();
  TFormStokArtAzl* w = slip("Stok Artır");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 3.0}, {"Depo", "D1"}}));
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 3);

  ASSERT_TRUE(change(w, {{"Mal_Kodu", "K2"}, {"Miktar", 3.0}, {"Depo", "D1"}}));
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 0);
  EXPECT_DOUBLE_EQ(stok(L("K2"), L("Kalan_Mal")), 3);
  EXPECT_EQ(depo(L("K1"), L("D1")), L("0/0/0"));
  EXPECT_EQ(depo(L("K2"), L("D1")), L("3/0/3"));

  ASSERT_TRUE(change(w, {{"Depo", "D2"}}));
  EXPECT_EQ(depo(L("K2"), L("D1")), L("0/0/0"));
  EXPECT_EQ(depo(L("K2"), L("D2")), L("3/0/3"));
  EXPECT_DOUBLE_EQ(stok(L("K2"), L("Kalan_Mal")), 3);
}

// The slip's totals follow its lines: 0 after the last line is deleted;
// with Sistem.Alt_Toplam_Hesapma "True" they stay whatever happens to the
// lines.
TEST_P(StokArtAzlSatir, TheSlipsTotalsFollowItsLinesUnlessSwitchedOff) {
  const char* totals[] = {"Toplam_Fiyat", "Toplam_Indirim", "Toplam_Masraf", "Kdv", "Kdv_Matrah", "Genel_Toplam"};
  mainWindow();
  TFormStokArtAzl* w = slip("Stok Azalt");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 2.0}, {"Indirim", 10.0}, {"Masraf", 5.0}}));
  EXPECT_NEAR(header(w, "Toplam_Fiyat").toDouble(), 200, 1e-9);
  EXPECT_NEAR(header(w, "Toplam_Indirim").toDouble(), 20, 1e-9);
  EXPECT_NEAR(header(w, "Toplam_Masraf").toDouble(), 10, 1e-9);
  EXPECT_NEAR(header(w, "Kdv_Matrah").toDouble(), 190, 1e-9);
  EXPECT_NEAR(header(w, "Kdv").toDouble(), 190 * 0.18, 1e-9);
  EXPECT_NEAR(header(w, "Genel_Toplam").toDouble(), 190 * 1.18, 1e-9);
  // Computed on the header: the base with VAT, and the amount at the
  // slip's average VAT rate.
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  EXPECT_NEAR(h.field(L("Toplam_Bedel")).asFloat(), 190 * 1.18, 1e-9);
  EXPECT_NEAR(h.field(L("Islem_Toplam")).asFloat(), 200 * 1.18, 1e-9);

  auto deleteLine = [w](const char* kod) {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->Belge_No->setFocus();
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L(kod) + L(" adı Malını Silmek İstediğinize Eminmisiniz...?"));
  };

  settings({{"Alt_Toplam_Hesapma", "True"}});
  ASSERT_TRUE(line(w, {{"Mal_Kodu", "K2"}, {"Miktar", 1.0}}));
  ASSERT_NO_FATAL_FAILURE(deleteLine("K2"));
  ASSERT_NO_FATAL_FAILURE(deleteLine("K1"));
  EXPECT_EQ(lines(w), 0);
  EXPECT_NEAR(header(w, "Toplam_Fiyat").toDouble(), 200, 1e-9);
  EXPECT_NEAR(header(w, "Genel_Toplam").toDouble(), 190 * 1.18, 1e-9);

  settings({{"Alt_Toplam_Hesapma", "False"}});
  ASSERT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 1.0}}));
  EXPECT_NEAR(header(w, "Toplam_Fiyat").toDouble(), 100, 1e-9);
  ASSERT_NO_FATAL_FAILURE(deleteLine("K1"));
  for (const char* t : totals) EXPECT_EQ(header(w, t).toDouble(), 0) << t;
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 0);
}

// "K&ur Bilgisi" (Ctrl+A) with a new rate typed into the rate dialog: only
// local lines: nothing changes; foreign lines with percentage discounts:
// their local amounts scale to the new rate in one statement; a value
// discount in a foreign currency: every foreign line priced anew.
TEST_P(StokArtAzlSatir, TheRateCommandBringsTheLinesToTheNewRates) {
  const struct {
    const char* name;
    const char* kind;
    Alanlar typed;
    std::vector<std::pair<const char*, double>> rates;
    std::vector<std::pair<const char*, double>> before, after;
  } cases[] = {
      {"local lines",
       "Stok Azalt",
       {{"Indirim", 10.0}},
       {{"USD", 40}},
       {{"TLTutar", 90}, {"Kalan", 106.2}},
       {{"TLTutar", 90}, {"Kalan", 106.2}, {"Kalan_Kendi", 106.2}}},
      {"foreign lines, percentages",
       "Stok Artır",
       {{"Miktar", 3.0}, {"Indirim", 10.0}},
       {{"USD", 40}},
       {{"TLTutar", 810}, {"Kalan", 955.8}, {"Kalan_Kendi", 31.86}},
       {{"Tutar", 30},
        {"Kdv_Hes", 216},
        {"Indirim_Miktari", 120},
        {"TLTutar", 1080},
        {"Kalan", 1274.4},
        {"Kalan_Kendi", 31.86}}},
      {"a fixed foreign discount",
       "Stok Artır",
       {{"Miktar", 3.0}, {"Indirim_Turu", "Değer"}, {"Indirim", 1.0}, {"Indirim_Kur", "EUR"}},
       {{"USD", 40}, {"EUR", 40}},
       {{"Indirim_Miktari", 33}, {"TLTutar", 867}},
       // Priced anew: the discount at the new EUR rate, not scaled by USD.
       {{"Indirim_Miktari", 40}, {"TLTutar", 1160}, {"Kalan", 1160 * 1.18}, {"Kalan_Kendi", 1160 * 1.18 / 40}}},
  };
  mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormStokArtAzl* w = slip(c.kind);
    ASSERT_NE(w, nullptr);
    Alanlar typed{{"Mal_Kodu", "K1"}};
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    ASSERT_TRUE(line(w, typed));
    for (const auto& [column, value] : c.before) EXPECT_NEAR(lineValue(w, column), value, 1e-6) << column;

    dialogs::Script script;
    script.onDialog([w, &c](QDialog& d) {
      Dataset& r = w->belge->TableIslemKur;
      for (const auto& [code, kur] : c.rates) {
        EXPECT_TRUE(r.locate(L("Kisaltma"), L(code)));
        r.edit();
        r.field(L("Kur")).setValue(kur);
        r.post();
      }
      d.accept();
      return d.result();
    });
    w->Belge_No->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(script.unanswered().isEmpty());
    for (const auto& [column, value] : c.after) EXPECT_NEAR(lineValue(w, column), value, 1e-6) << column;
  }
}

// A line whose price currency has no rate anywhere is refused with the
// currency's name; a save that fails after the line's insert (here the
// extension row refused by the database) leaves neither the line, nor its
// stock, nor the slip's totals.
TEST_P(StokArtAzlSatir, AFailedSaveLeavesNothingWritten) {
  mainWindow();
  TFormStokArtAzl* w = slip("Stok Artır");
  ASSERT_NE(w, nullptr);
  {
    // The slip knows the currency with no rate, the company not at all.
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'GBP', 0)"),
             {{L("h"), w->belge->kayitNo()}});
    db->exec(L("UPDATE Stok SET Alis_Kur1='GBP' WHERE Mal_Kodu='K2'"));
    dialogs::Script script;
    EXPECT_FALSE(line(w, {{"Mal_Kodu", "K2"}, {"Miktar", 3.0}}));
    QStringList shown;
    for (const auto& s : script.shown()) shown << s.text;
    EXPECT_TRUE(shown.join(L("\n")).contains(L("GBP"))) << shown.join(L("\n")).toStdString();
    w->belge->TableSatis_Alt_Irs.cancel();
  }
  EXPECT_EQ(lines(w), 0);

  ASSERT_TRUE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 1.0}, {"Depo", "D1"}}));
  const double toplam = header(w, "Genel_Toplam").toDouble();
  if (isSqlite()) {
    db->exec(
        L("CREATE TRIGGER uzanti_red BEFORE INSERT ON Satis_Alt_Devam BEGIN SELECT RAISE(ABORT, 'uzanti "
          "reddedildi'); END"));
  } else {
    db->exec(
        L("CREATE FUNCTION uzanti_red() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'uzanti reddedildi'; END $$ "
          "LANGUAGE plpgsql"));
    db->exec(
        L("CREATE TRIGGER uzanti_red BEFORE INSERT ON Satis_Alt_Devam FOR EACH ROW EXECUTE FUNCTION "
          "uzanti_red()"));
  }
  {
    dialogs::Script script;
    EXPECT_FALSE(line(w, {{"Mal_Kodu", "K1"}, {"Miktar", 4.0}, {"Depo", "D1"}}));
    QStringList shown;
    for (const auto& s : script.shown()) shown << s.text;
    EXPECT_TRUE(shown.join(L("\n")).contains(L("uzanti reddedildi"))) << shown.join(L("\n")).toStdString();
    w->belge->TableSatis_Alt_Irs.cancel();
  }
  EXPECT_EQ(lines(w), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt_Devam")).toInt(), 1);
  EXPECT_DOUBLE_EQ(stok(L("K1"), L("Kalan_Mal")), 1);
  EXPECT_EQ(depo(L("K1"), L("D1")), L("1/0/1"));
  EXPECT_DOUBLE_EQ(header(w, "Genel_Toplam").toDouble(), toplam);
}
