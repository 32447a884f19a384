// The customers' meeting-day schedule (ADOQueryMus_Gorusme over
// Gorusme_Gunleri, joined with the customer's name and phone). A row says
// when a customer is visited or called: on one date, or by a rule made of a
// month, a day of the month, a weekday or the month's end. Setting one kind
// of schedule clears the kinds it cannot be combined with, and a row without
// any schedule is not saved.
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "data/Vade.h"
#include "platform/Dialogs.h"

namespace {

// The weekday list's first entry: no weekday chosen.
const QString kNoWeekday = QStringLiteral("Haftanın Günü");

// A weekday or month-end field that is empty counts as not used, as its
// placeholder does.
bool weekdayUsed(Dataset& d) {
  const QString v = textOf(d, L("Haftanin_Gunu"));
  return !v.isEmpty() && v != kNoWeekday;
}
bool monthEndUsed(Dataset& d) {
  const QString v = textOf(d, L("Ay_Sonu"));
  return !v.isEmpty() && v != L("False");
}

void clearDate(Dataset& d) {
  if (Field* f = fieldIfAny(d, L("Tarih")); f && !f->isNull()) f->clear();
}

void NewRecord(Dataset& d) {
  setIfPresent(d, L("Tatil_Politikasi"), kHolidaySameDay);
  setIfPresent(d, L("Ay"), 0);
  setIfPresent(d, L("Gun"), 0);
  setIfPresent(d, L("Haftanin_Gunu"), kNoWeekday);
  setIfPresent(d, L("Ay_Sonu"), L("False"));
}

void TarihChange(Field& f) {
  if (f.isNull()) return;
  Dataset& d = f.dataset();
  setIfPresent(d, L("Ay"), 0);
  setIfPresent(d, L("Gun"), 0);
  setIfPresent(d, L("Haftanin_Gunu"), kNoWeekday);
  setIfPresent(d, L("Ay_Sonu"), L("False"));
}

void AyChange(Field& f) {
  const qint64 ay = f.asInteger();
  if (ay == 0) return;
  if (ay < 1 || ay > 12) {
    f.setValue(0);
    return;
  }
  clearDate(f.dataset());
}

void GunChange(Field& f) {
  const qint64 gun = f.asInteger();
  if (gun == 0) return;
  Dataset& d = f.dataset();
  if (gun < 1 || gun > 31)
    f.setValue(0);
  else
    clearDate(d);
  setIfPresent(d, L("Haftanin_Gunu"), kNoWeekday);
  setIfPresent(d, L("Ay_Sonu"), L("False"));
}

void Haftanin_GunuChange(Field& f) {
  Dataset& d = f.dataset();
  if (!weekdayUsed(d)) return;
  setIfPresent(d, L("Gun"), 0);
  setIfPresent(d, L("Ay_Sonu"), L("False"));
  clearDate(d);
}

void Ay_SonuChange(Field& f) {
  Dataset& d = f.dataset();
  if (!monthEndUsed(d)) return;
  setIfPresent(d, L("Gun"), 0);
  clearDate(d);
}

void BeforePost(Dataset& d) {
  Field* tarih = fieldIfAny(d, L("Tarih"));
  const bool scheduled = (tarih && !tarih->isNull()) || numberOf(d, L("Ay")) != 0 || numberOf(d, L("Gun")) != 0 ||
                         weekdayUsed(d) || monthEndUsed(d);
  if (scheduled) return;
  afterSave([] {
    dialogs::information(QStringLiteral("Lütfen Tarih Belirttikten Sonra Kaydet Butonuna Basınız...!"),
                         QStringLiteral("Tarih Eksikliği"));
  });
  abortOperation();
}

// The list is read again and stands on the saved row.
void AfterPost(Dataset& d) {
  const QVariant kayitNo = valueOf(d, L("Kayit_no"));
  d.close();
  d.open();
  if (kayitNo.isValid() && !kayitNo.isNull()) d.locate(L("Kayit_no"), kayitNo);
}

}  // namespace

void wireMeetingDayRules(TDataModule2& m) {
  Dataset& g = m.ADOQueryMus_Gorusme;
  // Edits are written to the schedule; the customer's columns are only shown.
  g.setUpdateTable(L("Gorusme_Gunleri"));
  g.onNewRecord = NewRecord;
  g.beforePost = BeforePost;
  g.afterPost = AfterPost;
  g.afterOpen = [](Dataset& d) {
    const struct {
      const char* name;
      void (*rule)(Field&);
    } rules[] = {{"Tarih", TarihChange},
                 {"Ay", AyChange},
                 {"Gun", GunChange},
                 {"Haftanin_Gunu", Haftanin_GunuChange},
                 {"Ay_Sonu", Ay_SonuChange}};
    for (const auto& r : rules)
      if (Field* f = fieldIfAny(d, L(r.name))) f->onChange = r.rule;
  };
}
