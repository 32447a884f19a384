// What the account, cheque, bank, expense, order, invoice, service and cash
// report commands set up in the window they open, beyond the kind and caption
// of their row in the command table (AnaForm_Komutlar.cpp), in the order the
// commands do it; rowCaption and rowKind place the row's caption and kind
// where a command sets them among its other steps.
//
// Commands whose window needs nothing beyond kind and caption have no entry;
// the pop-up entries of "&CARİ RAPORLAR" run the bar commands' handlers and
// share their entries, "FATURA KDV LİSTESİ" has a handler of its own.
//
// The steps open a dataset of the window (openShared) and take a parameter
// from the window's located kind (paramFrom "TableIslem_Turu.Islem_Turu") by
// name, as they do with a shared dataset: a dataset name is looked up among
// the window's published datasets first.
#include "data/Fields.h"
#include "platform/Dialect.h"
#include "shell/CommandPresets.h"

namespace {

using namespace preset;

// ---- The maturity report (TFormVadeRaporu)

// ComboBox2: 0 "Alacak ve Borçlarım", 1 "Alacaklarım", 2 "Borçlarım".
enum Side { Receivables = 1, Payables = 2 };

// The side locked; a "due" report also locks the due date on today; the
// receivables enable "Mutabakat"; the window's filter ("Filitre Et") runs
// before it is shown.
PresetSteps maturityReport(Side side, bool dueToday) {
  PresetSteps s{itemIndex(L("ComboBox2"), side), enable(L("ComboBox2"), false)};
  if (dueToday)
    s << today(L("DateTimePicker1")) << enable(L("DateTimePicker1"), false) << check(L("CheckBox1"))
      << enable(L("CheckBox1"), false);
  if (side == Receivables) s << enable(L("BitBtn7"));
  s << call(L("SpeedButton1Click"));
  return s;
}

// ---- The movement lists (TFormMaasRapor)

// The caption, the kind located in the window's TableIslem_Turu, and the
// money movements of that kind.
PresetSteps movementList() {
  const QString query = L("QueryMaasRapor");
  return {rowCaption(), rowKind(),
          sql(query, L("Select * From Taksilat_Alt Where Islem_Turu=:Islem_Turu\norder by Doviz,") +
                         Dialect::orderKey(L("Tarih"))),
          paramFrom(query, L("Islem_Turu"), L("TableIslem_Turu.Islem_Turu")), openShared(query)};
}

// ---- The order totals (TFormSiparis_Toplam)

// Label5 is the order direction the window filters by, Label7 the report
// name, Label8 the grouping keys, ListBox1 the grouping list; the caption
// of the row comes after the direction.
PresetSteps orderTotal(const char* direction, const char* report, const char* keys, const QStringList& grouping) {
  return {text(L("Label5"), L(direction)), rowCaption(), text(L("Label7"), L(report)), text(L("Label8"), L(keys)),
          items(L("ListBox1"), grouping)};
}

// ---- The bank lists (TFormHesabim)

// The widths of named columns: the step's texts name the columns by field,
// in the order of the widths.
// Widths of the grid's columns named by their fields: [name, width] pairs.
PresetStep namedColumnWidths(const QString& grid, const QStringList& columns, const QVariantList& widths) {
  QVariantList pairs;
  for (int i = 0; i < columns.size() && i < widths.size(); ++i) pairs << QVariant(QVariantList{columns[i], widths[i]});
  return columnWidths(grid, pairs);
}

// ---- The pending-document lists (TFormF_Siz_Irsaliye)

// The kind list with its prompt first and chosen.
PresetSteps kindChoice(const QStringList& kinds) {
  return {items(L("ComboBox1"), QStringList{L("İşlem Türü Belirleyiniz")} + kinds), itemIndex(L("ComboBox1"), 0)};
}

PresetTable buildAccountReportPresets() {
  PresetTable t;

  // Account reports.
  t.insert(L("Borlarm1Click"), maturityReport(Payables, false));
  t.insert(L("Alacaklarm1Click"), maturityReport(Receivables, false));
  t.insert(L("VadesiGelenBorlarm1Click"), maturityReport(Payables, true));
  t.insert(L("VadesiGelenAlacaklarm1Click"), maturityReport(Receivables, true));
  t.insert(L("dxBarButton9Click"), {text(L("Label7"), L("Adat")), rowCaption()});
  t.insert(L("MuavinDefter1Click"), {text(L("Label7"), L("Muavin")), rowCaption()});
  t.insert(L("dxBarButtonYOdemeClick"), {check(L("CheckBox2"))});
  t.insert(L("dxBarButtonYTahsilatClick"), {check(L("CheckBox3"))});

  // Cheque and note reports.
  t.insert(L("PortfyListesi1Click"), {sql(L("QueryPortfoy_Listesi"), L("Select * From Portfoy\nOrder By Portfoy")),
                                      openShared(L("QueryPortfoy_Listesi")), enable(L("BitBtn1"), false)});
  t.insert(L("ekSenetListesi1Click"),
           {text(L("Label7"), L("Cek_Senet_Listesi.frf")),
            items(L("ListBox1"), {L("Portfoy.Doviz"), L("Cek_Senet_Alt.Islem_Turu"), L("Portfoy.Vade"),
                                  L("Cek_Senet_Alt.Car_Kod"), L("Cek_Senet_Alt.Tarih"), L("Cek_Senet_Alt.Portfoy")})});

  // Bank reports: every account grouped by account, or the current account
  // of the shared bank-account list.
  const QString bankList = L("TableHesabim");
  t.insert(L("GenelListe1Click"),
           {sql(bankList, L("Select * From Cari Where Banka_Borc>0 or Banka_Alacak>0\nOrder By Banka_Kur,Hesap_no,") +
                              Dialect::orderKey(L("Tarih"))),
            openShared(bankList), gridFooter(L("dxDBGrid1"), false), gridGroup(L("dxDBGrid1"), L("Hesap_No")),
            namedColumnWidths(L("dxDBGrid1"), {L("Banka_Kur"), L("Islem_Turu")}, {54, 115}),
            show(L("SpeedButton1"), false)});
  t.insert(L("HesapNumarasnaGre1Click"), {openShared(L("TableBankaHesap")),
                                          paramFrom(bankList, L("Hesap_No"), L("TableBankaHesap.Hesap_no")),
                                          openShared(bankList)});

  // Expense, collection and payment lists, and the account voucher lists.
  for (const char* h : {"GenelGiderler4Click", "PersonelMaaRaporu1Click", "TahsilatRaporlar1Click",
                        "TediyeRaporu1Click", "dxBarButton26Click", "dxBarButton27Click"})
    t.insert(L(h), movementList());

  // Order reports.
  t.insert(L("SipariGenelRaporu1Click"),
           PresetSteps{text(L("Label4"), L("Sipariş"))} +
               kindChoice({L("Toptan Gelen Sipariş"), L("Perakende Gelen Sipariş"), L("Verilen Sipariş")}));
  t.insert(L("AlnanSipariToplam1Click"),
           orderTotal("Alınan Sipariş", "Alinan_Sip_Toplami", "Mal_Kodu", {L("Mal_Kodu")}));
  t.insert(L("VerilenSipariToplam1Click"),
           orderTotal("Verilen Sipariş", "Alinan_Sip_Toplami", "Mal_Kodu", {L("Mal_Kodu")}));
  t.insert(L("AlnanSipariToplamCariKod1Click"), orderTotal("Alınan Sipariş", "Alinan_Sip_Toplami_CarKod",
                                                           "Mal_Kodu;Cari_Kod", {L("Car_Kod"), L("Mal_Kodu")}));
  t.insert(L("VerilenSipariToplamCariKod1Click"), orderTotal("Verilen Sipariş", "Alinan_Sip_Toplami_CarKod",
                                                             "Mal_Kodu;Cari_Kod", {L("Car_Kod"), L("Mal_Kodu")}));
  t.insert(L("dxBarButton36Click"), orderTotal("Alınan Sipariş", "Alinan_Sip_Toplami_Stok", "Mal_Kodu;Cari_Kod",
                                               {L("Mal_Kodu"), L("Car_Kod")}));
  t.insert(L("dxBarButton37Click"), orderTotal("Verilen Sipariş", "Verilen_Sip_Toplami_Stok", "Mal_Kodu;Cari_Kod",
                                               {L("Mal_Kodu"), L("Car_Kod")}));

  // General lists: the customer search as the frame's "Müşteri Listesi"
  // button opens it, and as an address-label list in the frame.
  t.insert(L("dxBarButtonMusAraClick"), {text(L("Label8"), L("EVET"))});
  t.insert(L("CariKartEtiketBasm1Click"), {makeChild()});

  // Invoice reports.
  t.insert(L("Faturalanmamrsaliyeler1Click"),
           kindChoice({L("Toptan Satış"), L("Toptan Satış İade"), L("Perakende Satış"), L("Perakende Satış İade"),
                       L("Alış"), L("Alış İade")}));
  t.insert(L("KdvRaporlar1Click"), {text(L("Label6"), L("Fatura_Icmal"))});
  t.insert(L("MenuItem6Click"), {text(L("Label6"), L("Fatura_Icmal"))});
  t.insert(L("FaturaKdvListesi1Click"), {text(L("Label6"), L("Kdv_Listesi"))});

  // The repair report is designed as a child window but shown modally: it
  // becomes an ordinary window first.
  t.insert(L("ArizaRaporu1Click"), {makeSeparate()});

  // The general cash view: the frame's cash-report mode "GENEL" (which the
  // view reads when it is first activated), both dates today, the date filter
  // free.
  t.insert(L("GenelKasa1Click"),
           {call(L("setKasa_Rapor_Modu"), {L("GENEL")}), today(L("DateTimePicker1")), today(L("DateTimePicker2")),
            enable(L("CheckBoxTarih")), enable(L("DateTimePicker1")), enable(L("DateTimePicker2"))});
  return t;
}

}  // namespace

const PresetTable& accountReportPresets() {
  static const PresetTable table = buildAccountReportPresets();
  return table;
}
