// What the document, stock-operation and service commands set up in the
// window they open, beyond the kind and caption of their row in the command
// table (AnaForm_Komutlar.cpp): the document windows lay their line grid out
// for the located kind before they are shown, the express kinds first refresh
// the invoice's per-record controls, gift notes cannot be invoiced, and the
// order window hides the bar items that do not fit its direction. Where a
// command sets its caption and kind before other steps, rowCaption and
// rowKind place them.
//
// Commands whose window needs nothing beyond kind and caption (the reports of
// "Diğer İşlemler", the repair forms, the purchase suggestions) have no entry.
#include "data/Fields.h"
#include "shell/CommandPresets.h"

namespace {

using namespace preset;

// The line grid laid out for the located kind.
PresetStep layOutGrid() { return call(L("Grid_Duzenle")); }

PresetTable buildDocumentPresets() {
  // Delivery notes and slips take their kind, then their caption (the
  // opening path's order); invoices, orders and proformas their caption
  // first.
  const PresetSteps document = {layOutGrid()};
  const PresetSteps captionFirst = {rowCaption(), rowKind(), layOutGrid()};
  // The express kinds: the invoice's per-record controls follow the kind
  // before the grid does.
  const PresetSteps express = {rowCaption(), rowKind(), call(L("Pesin_Enabled")), layOutGrid()};
  // Gift notes are never invoiced: the delivery note's "&Faturalandır" goes.
  const PresetSteps gift = {show(L("Faturalandr1"), false), layOutGrid()};

  PresetTable t;
  // Invoices (TFormSatis_Islem).
  for (const char* h :
       {"ToptanSatFaturas1Click", "ToptanSatadeFaturas1Click", "PerakendeFa1Click", "PerakendeSatadeFaturas1Click",
        "MalAlFaturas1Click", "MaladeAlFaturas1Click", "dxBarButton6Click", "dxBarButton7Click"})
    t.insert(L(h), captionFirst);
  t.insert(L("ExpressKasa1Click"), express);
  t.insert(L("Expressade1Click"), express);

  // Delivery notes (TFormIrsaliye).
  for (const char* h : {"ToptanAlrsaliyesi1Click", "ToptanSatadersaliyesi1Click", "PerakendeAlrsaliyesi1Click",
                        "Pe1Click", "Alrsaliyesi2Click", "Aladersaliyesi1Click", "AlnanKonsinyersaliyesi1Click",
                        "Konsinyekrsaliyesi1Click", "KonsinyeGiriadersaliyesi1Click", "Konsinyekadersaliyesi1Click"})
    t.insert(L(h), document);

  // Stock slips (TFormStokArtAzl) and gift notes (TFormIrsaliye).
  for (const char* h : {"FireFii2Click", "SarfFii1Click", "DevirFii1Click"}) t.insert(L(h), document);
  t.insert(L("AlnanHediye1Click"), gift);
  t.insert(L("VerilenHediye1Click"), gift);
  for (const char* h : {"StokArtr1Click", "StokAzalt1Click"}) t.insert(L(h), document);
  // The discount items are designed as a window of their own.
  t.insert(L("StokndirimKalemleri1Click"), {makeSeparate()});

  // Orders (TFormSiparis). A customer order hides "Sipariş Raporu Hazırla";
  // the wholesale one also hides "Online Sipariş Aktarmı", because its
  // located kind is not "Verilen Sipariş" (that kind would hide "Siparişi
  // Veren Firmaya Mail Gönder" instead). The supplier order hides "Alınan
  // Siparişi Verilene Dönüştür", before its caption is set. The items go
  // once the kind is located.
  t.insert(L("ToptanVerilenSipari1Click"),
           {rowCaption(), rowKind(), show(L("dxBarButton6"), false), show(L("dxBarButton16"), false), layOutGrid()});
  t.insert(L("PerakendeVerilenSipari1Click"), {rowCaption(), rowKind(), show(L("dxBarButton6"), false), layOutGrid()});
  t.insert(L("Al5Click"), {show(L("dxBarButton13"), false), rowCaption(), rowKind(), layOutGrid()});

  // Proformas (TFormProforma).
  for (const char* h : {"TGProformaClick", "dxBarButton2Click", "dxBarButton3Click"}) t.insert(L(h), captionFirst);
  return t;
}

}  // namespace

const PresetTable& documentCommandPresets() {
  static const PresetTable table = buildDocumentPresets();
  return table;
}
