#include "invoices/Satis_Islem_Gaz.h"

#include <QPushButton>

#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/WindowRegistry.h"

namespace {

// A pending header is saved as "Kaydet (F2)" saves it; false when it could
// not be.
bool kaydedildi(TFormSatis_Islem& w) {
  DataControl::commitFocused();
  if (w.BitBtnKaydet->isEnabled()) w.BitBtnKaydetClick();
  return !w.BitBtnKaydet->isEnabled();
}

void ac(TFormSatis_Islem& w, const char* pencere) {
  if (!kaydedildi(w)) return;
  WindowRequest r{QString::fromLatin1(pencere)};
  r.showing = Showing::Modal;
  r.owner = &w;
  r.kind = w.kind();
  windows::exec(r);
}

}  // namespace

void Faturaki_Gaz_Irsaliyeleri(TFormSatis_Islem& w) { ac(w, "TFormFat_Irsaliye_List"); }

void Toplu_Faturalandirma(TFormSatis_Islem& w) { ac(w, "TFormGaz_Irsaliye_Faturalandir"); }
