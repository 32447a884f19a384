// What the currency, cash, cheque, bank and voucher commands set up in the
// window they open, beyond the kind and caption of their row in the command
// table (AnaForm_Komutlar.cpp).
//
// The receipts and bank operations locate their kind in the company's
// Islem_Turu and need nothing else, so they have no entry. The vouchers
// (TFormTahsilatMak) locate theirs in the workstation's own Islem_Turu and lay
// their grid out only once they are shown.
#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "shell/CommandPresets.h"

namespace {

using namespace preset;

PresetSteps voucher(const QString& kind) { return {locateKind(kind, true), callAfterShow(L("Grid_Duzenle"))}; }

PresetTable buildMoneyPresets() {
  PresetTable t;
  // The cash view opens on today, the date filter on and locked.
  t.insert(L("GnlkKasa1Click"), {today(L("DateTimePicker1")), today(L("DateTimePicker2")),
                                 check(L("CheckBoxTarih"), true), enable(L("CheckBoxTarih"), false)});
  // Designed as an ordinary window, opened in the frame.
  t.insert(L("dxBarButton32Click"), {makeChild()});
  t.insert(L("DierFiler1Click"), voucher(Islem_Cari_Borclandir));
  t.insert(L("CariAlacaklandr1Click"), voucher(Islem_Cari_Alacaklandir));
  t.insert(L("PersonelMaa1Click"), voucher(Islem_Personel_Maas));
  t.insert(L("GenelGiderler3Click"), voucher(Islem_Genel_Giderler));
  return t;
}

}  // namespace

const PresetTable& moneyCommandPresets() {
  static const PresetTable table = buildMoneyPresets();
  return table;
}
