// What the stock report commands set up in the window they open, beyond the
// caption of their row in the command table (AnaForm_Komutlar.cpp), in the
// order the commands do it (rowCaption places the row's caption where a
// command sets it after other steps). Several report windows serve many
// commands that differ only in these steps: the movement browser (one mode
// per master dataset), the movement reports (the grouping list and the report
// name) and the transaction summary (48 family commands and five daily or
// periodic variants).
//
// Commands whose window needs nothing beyond its caption have no entry; the
// pop-up entries that run a bar command's handler share its entry, and those
// with a handler of their own ("FATURA LİSTESİ", the four "SATIŞ/ALIŞ
// RAPORLARI") have one.
#include "data/Fields.h"
#include "shell/CommandPresets.h"

namespace {

using namespace preset;

// ---- The movement browser (TFormHareket)

// The browser's four criteria: the edit field of each and the pick button
// beside it.
struct Criterion {
  const char* edit;
  const char* pickButton;
};
constexpr Criterion kStockCode{"DBEdit1", "SpeedButton2"};
constexpr Criterion kWarehouse{"DBEdit5", "SpeedButton1"};
constexpr Criterion kShelf{"DBEdit3", "SpeedButton3"};
constexpr Criterion kGroup{"DBEdit6", "SpeedButton4"};

// The browser as a child window listing the movements of the master row of
// the shared dataset, keyed by (column, parameter); the pick buttons of the
// other three criteria give way to their edit fields.
PresetSteps movementBrowser(PresetSteps master, const char* dataset, const char* column, const char* parameter,
                            std::initializer_list<Criterion> others) {
  PresetSteps s{makeChild()};
  s += master;
  s << dataSource(L("TableHareket"), L(dataset)) << call(L("Hareket_Listele"), {L(column), L(parameter)});
  QStringList hidden;
  for (const Criterion& c : others) {
    s << widen(L(c.edit), L(c.pickButton));
    hidden << L(c.pickButton);
  }
  hidden.sort();  // by the buttons' numbers
  for (const QString& b : hidden) s << show(b, false);
  return s;
}

// ---- The movement reports (TFormHareket_Rapor)

// The grouping list holds "Fiyat_Kur" unchecked, then the report's keys
// checked; Label6 names the report.
PresetSteps movementReport(const QStringList& keys, const char* report) {
  QVariantList checked{false};
  for (int i = 0; i < keys.size(); ++i) checked << true;
  return {items(L("CheckListBoxGrup"), QStringList{L("Fiyat_Kur")} + keys, checked), text(L("Label6"), L(report))};
}

// ---- The transaction summary (TFormStok_Izlem_Ozet)

// The unit's report key, which the window extends to choose its template.
PresetStep reportKey(const char* key) { return call(L("setStok_Izlem_Rapor_Kodu"), {L(key)}); }

// The document-type check boxes of each family.
struct Family {
  const char* kinds[2];  // the second may be empty
  const char* summaries[4];  // handlers: plain, Depo, Cari Kod, Depo and Cari Kod
  const char* reports[4];
};

const Family kFamilies[] = {
    {{"CheckBoxSatis", "CheckBoxSIade"},
     {"Stoklemzeti2Click", "DepoyaGreStoklemzeti1Click", "CariKodaGreStoklemzeti1Click",
      "DepoveCariKodaGreStoklemzeti1Click"},
     {"SatlemRaporu1Click", "SatlemRaporuDepo1Click", "SatlemRaporuCari1Click", "SatlemRaporuCariKodDepo1Click"}},
    {{"CheckBoxAlis", "CheckBoxAIade"},
     {"Alzeti1Click", "AlzetiDepo1Click", "AlzetiCariKod1Click", "AlzetiDepoCariKod1Click"},
     {"AllemRaporu1Click", "AllemRaporuDepo1Click", "AllemRaporuCariKod1Click", "AllemRaporuCariKodDepo1Click"}},
    {{"CheckBoxAKons", "CheckBoxAIKons"},
     {"AlnanKonsinye2Click", "Al4Click", "AlnanKonsinyezetiCariKod1Click", "AlnanKonsinyezetiDepoCariKod1Click"},
     {"AlnanKonsinyelemRaporu1Click", "AlnanKonsinyelemRaporuDepo1Click", "AlnanKonsinyelemRaporuCariKod1Click",
      "AlnanKonsinyelemRaporuCariKodDepo1Click"}},
    {{"CheckBoxVKons", "CheckBoxVIKons"},
     {"VerilenKonsinyezeti1Click", "AlnanKonsinyezetiDepo1Click", "VerilenKonsinyezetiCariKod1Click",
      "VerilenKonsinyezetiDepoCariKod1Click"},
     {"VerilenKonsinyelemRaporu1Click", "VerilenKonsinyelemRaporuDepo1Click",
      "VerilenKonsinyelemRaporuCariKod1Click", "VerilenKonsinyelemRaporuCariKodDepo1Click"}},
    {{"CheckBoxAHediye", ""},
     {"AlnanHediyezeti1Click", "AlnanHediyezetiDepo1Click", "AlnanHediyezetiCariKod1Click",
      "AlnanHediyezetiDepoCariKod1Click"},
     {"AlnanHediyelemRaporu1Click", "AlnanHediyelemRaporuDepo1Click", "AlnanHediyelemRaporuCariKod1Click",
      "AlnanHediyelemRaporuCariKodDepo1Click"}},
    {{"CheckBoxVHediye", ""},
     {"VerilenHediyezeti1Click", "VerilenHediyezetiDepo1Click", "VerilenHediyezetiCariKod1Click",
      "VerilenHediyezetiDepoCariKod1Click"},
     {"VerilenHediyelemRaporu1Click", "VerilenHediyelemRaporuDepo1Click", "VerilenHediyelemRaporuCariKod1Click",
      "VerilenHediyelemRaporuCariKodDepo1Click"}},
};

void checkKinds(PresetSteps& s, const Family& f) {
  for (const char* box : f.kinds)
    if (*box) s << check(L(box));
}

// The grouping boxes of the four groupings, in the order they are ticked;
// "Stok Kodu" always comes last, so its fields follow the others' in the
// field list.
PresetSteps grouping(int g) {
  PresetSteps s;
  if (g == 1 || g == 3) s << check(L("CheckBoxDepo"));
  if (g == 2 || g == 3) s << check(L("CheckBoxCari_Kod"));
  s << check(L("CheckBoxStok"));
  return s;
}

// A summary ("S_O_R", "Özet" by month) or a transaction report ("S_I_R",
// "Sonuç" over the whole period). "Özet" is the designed choice, so its
// "Ay_Yil" field is added by hand, before the document types' fields.
PresetSteps familyCommand(const Family& f, int g, bool summary) {
  PresetSteps s{reportKey(summary ? "S_O_R" : "S_I_R")};
  s += grouping(g);
  if (summary) s << itemIndex(L("RadioGroup2"), 0) << appendItem(L("ListBox3"), L("Ay_Yil"));
  else s << itemIndex(L("RadioGroup2"), 1);
  checkKinds(s, f);
  s << appendItem(L("ListBox3"), L("Doviz"));
  return s;
}

// The daily and periodic transaction reports: sorted by group and item
// without the grouping order first, a daily one filtered on today. The
// pop-up variants run the click handlers of the item box and of the two
// document types once more after the presets.
enum class Clicks { None, Again };
PresetSteps dailyReport(int height, int width, bool today, const Family& f, Clicks clicks) {
  PresetSteps s{size(height, width), reportKey("S_I_R"), check(L("CheckBoxStok")), itemIndex(L("RadioGroup2"), 1),
                check(L("CheckBox1"), false)};
  if (today) s << check(L("CheckBox2"));
  s << appendItem(L("ListBox2"), L("Stok_Grubu")) << appendItem(L("ListBox2"), L("Stok_Kodu"));
  checkKinds(s, f);
  s << appendItem(L("ListBox3"), L("Doviz"));
  if (clicks == Clicks::Again) {
    s << call(L("CheckBoxStokClick"));
    for (const char* box : f.kinds) s << call(L(box) + L("Click"));
  }
  return s;
}

// ---- The invoice list (TFormFatura_Ara as a browser)

// The date basis follows Sistem.Listede_Bugun (the window's own
// applyListTodaySetting picks "Tarih" when it is "True"); the buttons that act
// on an open invoice window go, and the grid ends 135 pixels above the
// window's bottom.
PresetSteps invoiceList() {
  PresetSteps s{call(L("applyListTodaySetting")), makeChild()};
  for (const char* button : {"BitBtn3", "BitBtn4", "BitBtn5", "BitBtn2"})
    s << enable(L(button), false) << show(L(button), false);
  s << call(L("fitGridHeight"), {L("dxDBGrid1"), L("135")});
  return s;
}

PresetTable buildStockReportPresets() {
  PresetTable t;

  // Movement browser: stock (on the first card), warehouse, shelf and group.
  PresetSteps stock = movementBrowser({sharedSql(L("TableStok"), L("Select * From Stok LIMIT 1"))}, "TableStok",
                                      "Mal_Kodu", "Mal_Kodu", {kGroup, kWarehouse, kShelf});
  for (const char* w : {"Label1", "Label2", "Label3", "Edit1", "Edit2", "Edit3"}) stock << show(L(w));
  t.insert(L("StokHareketi1Click"), stock);
  t.insert(L("GrupHareketi1Click"), movementBrowser({openShared(L("TableMal_Grup"))}, "TableMal_Grup", "Grup",
                                                    "Mal_Grup", {kStockCode, kWarehouse, kShelf}));
  t.insert(L("DepoHareketi1Click"), movementBrowser({openShared(L("TableDepo"))}, "TableDepo", "Depo", "Depo",
                                                    {kGroup, kStockCode, kShelf}));
  t.insert(L("ReyonHareketi1Click"), movementBrowser({openShared(L("TableReyon"))}, "TableReyon", "Reyon", "Reyon",
                                                     {kStockCode, kWarehouse, kGroup}));

  // Movement reports.
  const QString stockCode = L("Mal_Kodu"), warehouse = L("Depo"), account = L("Cari_Kod");
  t.insert(L("StokHareketRaporlari1Click"), movementReport({stockCode}, "Stok_Hareket_Rapor"));
  t.insert(L("StokHareketRaporlarDepo1Click"), movementReport({stockCode, warehouse}, "Stok_Hareket_Rapor_Depo"));
  t.insert(L("dxBarButton15Click"), movementReport({stockCode, account}, "Stok_Hareket_Rapor_Cari"));
  t.insert(L("StokHareketRaporlarCariKod1Click"),
           movementReport({stockCode, warehouse, account}, "Stok_Hareket_Rapor_Depo_Cari"));
  t.insert(L("DepoHareketRaporlar1Click"), movementReport({warehouse}, "Depo_Hareket_Rapor"));
  t.insert(L("DepoHareketRaporlarStokKodu1Click"), movementReport({warehouse, stockCode}, "Depo_Hareket_Rapor_Stok"));
  t.insert(L("DepoHareketRaporlarCariKod1Click"), movementReport({warehouse, account}, "Depo_Hareket_Rapor_Cari"));
  t.insert(L("CariHesapHareketi1Click"), movementReport({account}, "Cari_Hareket_Rapor"));
  t.insert(L("CariHesapHareketiStokKodu1Click"), movementReport({account, stockCode}, "Cari_Hareket_Rapor_Stok"));
  t.insert(L("CariHesapHareketiDepo1Click"), movementReport({account, warehouse}, "Cari_Hareket_Rapor_Depo"));

  // Transaction summaries and reports, family by family.
  for (const Family& f : kFamilies) {
    for (int g = 0; g < 4; ++g) {
      t.insert(L(f.summaries[g]), familyCommand(f, g, true));
      t.insert(L(f.reports[g]), familyCommand(f, g, false));
    }
  }

  // Serial tracking opens on one of its two views.
  t.insert(L("rneGreSeriNumaralTakip1Click"), {call(L("ToolButton1Click"))});
  t.insert(L("MteriyeGreSeriNumaralTakip1Click"), {call(L("ToolButton2Click"))});

  // Profit, cost and inventory analyses.
  t.insert(L("dxBarButton24Click"), {check(L("CheckBox1"))});
  t.insert(L("MaliyetAnalizi3Click"), {text(L("Label5"), L("K")), rowCaption()});
  t.insert(L("dxBarButton20Click"), {check(L("CheckBox1"))});
  t.insert(L("dxBarButton21Click"), {check(L("CheckBox2"), false)});
  t.insert(L("dxBarButton22Click"), {check(L("CheckBox1")), check(L("CheckBox2"), false)});

  // Daily and periodic variants of the transaction report.
  const Family& sales = kFamilies[0];
  const Family& purchases = kFamilies[1];
  t.insert(L("dxBarButton38Click"), dailyReport(456, 556, true, sales, Clicks::None));
  t.insert(L("MenuItem1Click"), dailyReport(388, 553, true, sales, Clicks::Again));
  t.insert(L("STOKRAPORLARIDNEMLKSATIRAPORU1Click"), dailyReport(388, 553, false, sales, Clicks::Again));
  t.insert(L("STOKRAPORLARIALIRAPORLARIGNLKALIRAPORU1Click"), dailyReport(388, 553, true, purchases, Clicks::Again));
  t.insert(L("STOKRAPORLARIALIRAPORLARIDNEMLKALIRAPORU1Click"),
           dailyReport(388, 553, false, purchases, Clicks::Again));

  // Invoice list, from the bar and from the pop-up menu.
  t.insert(L("FaturalemListesi1Click"), invoiceList());
  t.insert(L("STOKRAPORLARIFA1Click"), invoiceList());
  return t;
}

}  // namespace

const PresetTable& stockReportPresets() {
  static const PresetTable table = buildStockReportPresets();
  return table;
}
