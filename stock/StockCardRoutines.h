// Routines the stock card windows share: the full card (TFormStok) and the
// quick card (TFormStokEkle) both edit DataModule2->TableStok in place and
// apply the same rights, checks and pickers to it.
#pragma once
#include <functional>

class DBEdit;
class QString;
class QWidget;

namespace stockcard {

// A price the current user may not see (currentuser::mayShowPrice): the edit
// is unbound, emptied and disabled. An edit of an allowed price is left as
// it is.
void hidePriceUnlessAllowed(DBEdit* edit, const QString& field);

// Whether the code names a technical-service fee (Servis_Bedelleri.Servis_Adi):
// such cards are changed and deleted only among the service fees.
bool isServiceFee(const QString& kod);

// The barcode check on leaving a card's barcode box: while Sistem.Barkod_Tek
// is "True", a barcode that the extra barcodes give to another card is told
// ("Kullanılan Barkod"); the value stays and the save decides.
void checkBarcode(const QString& barkod);

// Puts the brand list (TableMarka) on the card's brand, so that the model
// list (TableModel, a detail of the brands) offers that brand's models.
// Nothing while the card has no brand or either list is being edited.
void followBrand();

// The "Model" picker (TFormBankaAra) on the models of the card's brand;
// nothing for a card without a brand. The chosen model goes into the card
// only while it is being edited or inserted.
void pickModel(QWidget* owner);

// Saves the card being edited or inserted, as the card windows' save and OK
// do: an empty code (unless Sistem.Stok_Kodu_Ata makes codes at the save),
// name or unit only takes the focus; a save the card's rules refuse shows
// "Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!" after the rule's own
// message and selects the code, the card staying in editing. beforePost runs
// once the three boxes are filled, just before the save. Returns whether the
// card was saved.
bool save(DBEdit* code, DBEdit* name, DBEdit* unit, const std::function<void()>& beforePost = {});

}  // namespace stockcard
