/*
 * Applies the card windows' shared rules to the single dataset DataModule2->TableStok, so each
 * routine acts on the row that is current there. pickModel depends on followBrand having moved the
 * brand list before it lists models. save takes in the focused box first, then checks the boxes,
 * and runs the caller's hook and the post under one guard, so a failure in either ends as a
 * refused save.
 */
#include "stock/StockCardRoutines.h"

#include <QDialog>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "data/SharedWindows.h"
#include "data/StockCodeColumns.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace stockcard {

namespace {
Dataset& card() { return DataModule2->TableStok; }
}  // namespace

void hidePriceUnlessAllowed(DBEdit* edit, const QString& field) {
  if (currentuser::mayShowPrice(field)) return;
  // Unbinding comes first so that clearing the box empties only what is shown, not the card's
  // field.
  edit->bind(nullptr);
  edit->clear();
  edit->setEnabled(false);
}

bool isServiceFee(const QString& kod) {
  // The table is looked for first, so a database without it answers false instead of failing in
  // the query.
  if (kod.isEmpty() || !DataModule1->ADOZNT.hasTable(L("Servis_Bedelleri"))) return false;
  return querylists::open(DataModule1->ADOZNT, L("Servis_Bedelleri"), DataModule1->ADOQueryYedek_Ara,
                          {{L("Servis_Adi"), kod}}, true);
}

void checkBarcode(const QString& barkod) {
  if (barkod.isEmpty() || setting(L("Barkod_Tek")) != L("True")) return;
  const QString diger = barcodeOfOtherCard(barkod, textOf(card(), L("Mal_Kodu")));
  if (!diger.isEmpty())
    dialogs::error(diger + L(" Stoğu İçin Belirtilen Barkod Kullanılmıştır...!"), L("Kullanılan Barkod"));
}

void followBrand() {
  Dataset& marka = DataModule2->TableMarka;
  const QString brand = textOf(card(), L("Marka"));
  if (brand.isEmpty() || marka.editing() || DataModule2->TableModel.editing()) return;
  if (!marka.active()) marka.open();
  if (textOf(marka, L("Marka")) != brand) marka.locate(L("Marka"), brand, {true, false});
}

void pickModel(QWidget* owner) {
  Dataset& s = card();
  if (textOf(s, L("Marka")).isEmpty()) return;
  followBrand();
  Dataset& model = DataModule2->TableModel;
  if (!model.active()) model.open();
  QVariant chosen;
  // Editing is tested after the picker closes: a card that is only browsed can show its models but
  // takes none.
  if (windows::exec(listPickerRequest(model, L("Tipi"), L("Model"), L("Model"), owner), &chosen) != QDialog::Accepted ||
      !s.editing())
    return;
  // If the picker hands back no value, the row it left current in TableModel is the choice.
  const QString tipi = chosen.isValid() ? chosen.toString() : textOf(model, L("Tipi"));
  s.field(L("Model")).setValue(tipi);
}

bool save(DBEdit* code, DBEdit* name, DBEdit* unit, const std::function<void()>& beforePost) {
  Dataset& s = card();
  if (!s.editing()) return false;
  // What is typed in the box that has the focus belongs to the card.
  if (!guard([] { DataControl::commitFocused(); }, ShowAs::Warning)) return false;
  if (code->text().trimmed().isEmpty() && setting(L("Stok_Kodu_Ata")) != L("True")) {
    code->setFocus();
    return false;
  }
  // Name is checked before unit, and the first blank one takes the focus; spaces alone count as
  // blank.
  for (DBEdit* required : {name, unit}) {
    if (!required->text().trimmed().isEmpty()) continue;
    required->setFocus();
    return false;
  }
  if (guard(
          [&] {
            if (beforePost) beforePost();
            s.post();
          },
          ShowAs::Warning))
    return true;
  // The save was refused: the rule that refused it has said why; the card
  // stays in editing with what the user typed.
  dialogs::warning(L("Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!"), L("Bilgi Doğrulaması"));
  code->setFocus();
  code->selectAll();
  return false;
}

}  // namespace stockcard
