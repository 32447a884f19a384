// The technical service fees (TableServis_Bedelleri). Every fee has a twin
// stock card of the service kind with the same code, so that a service can
// be sold on a document line like any item. The fee's save writes the card
// through the shared card dataset (DataModule2->TableStok), so the card's
// own rules run as for any card; the fee's delete deletes the card the same
// way. Fee and card are saved, and deleted, in one transaction: the fee's
// save or delete is that transaction, and the card's post or delete joins it,
// so a refused card leaves neither, and a refused fee leaves no card.
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"

namespace {

const char* const kTitle = "Teknik Servis";

// Upper case the Turkish way, and any dotless "ı" left as "I"; the field is
// set only when that changes it (the code is read-only in an edited fee).
void upperCase(Dataset& fee, const QString& name) {
  Field* f = fieldIfAny(fee, name);
  if (!f) return;
  const QString text = f->asString();
  QString upper = turkish::toUpper(text);
  upper.replace(QChar(0x131), QLatin1Char('I'));
  if (upper != text) f->setValue(upper);
}

// A missing text: the one-second notice, the focus on the control that
// edits the field, and the save refused. Both wait for the save's end.
[[noreturn]] void refuseEmpty(Dataset& fee, const QString& field, const QString& text) {
  Dataset* ds = &fee;
  afterSave([text] { notice(text, L(kTitle), 1); });
  afterSave([ds, field] {
    if (Field* f = fieldIfAny(*ds, field)) focusControlOf(*f);
  });
  abortOperation();
}

void focusCode(Dataset& fee) {
  Dataset* ds = &fee;
  afterSave([ds] {
    if (Field* f = fieldIfAny(*ds, L("Servis_Adi"))) focusControlOf(*f);
  });
}

// The card's columns from the fee. The group comes first: its defaults
// (VAT, currencies) give way to the fee's VAT that follows.
void fillCard(Dataset& fee, Dataset& card) {
  setIfPresent(card, L("Mal_Adi"), textOf(fee, L("Servis_Aciklama")));
  setIfPresent(card, L("Birim"), Metin_Hizmet);
  const QString grup = textOf(fee, L("Grup"));
  if (!grup.isEmpty()) setIfPresent(card, L("Mal_Grubu"), grup);
  const QVariant oran = valueOf(fee, L("Kdv_Oran"));
  for (const char* f : {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"})
    setIfPresent(card, L(f), oran);
  const QString durum = textOf(fee, L("Kdv_Durum"));
  for (const char* f : {"Kdv_Durum", "Kdv_Durum2", "Kdv_Durum3", "Kdv_Durum4", "Alis_Kdv_Durum1", "Alis_Kdv_Durum2"})
    setIfPresent(card, L(f), durum);
  const QVariant ucret = valueOf(fee, L("Servis_Ucreti"));
  for (const char* f : {"Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3", "Satis_Fiyat4"}) setIfPresent(card, L(f), ucret);
  setIfPresent(card, L("Hizmet"), L("True"));
}

void TableServis_BedelleriNewRecord(Dataset& fee) {
  setIfPresent(fee, L("Doviz"), setting(L("Islem_Kur")));
  setIfPresent(fee, L("Kdv_Durum"), setting(L("Kdv_Durum")));
  setIfPresent(fee, L("Kdv_Oran"), settingNumber(L("Kdv")));
}

// The code is typed only while the fee is new.
void codeReadOnly(Dataset& fee, bool readOnly) {
  if (Field* f = fieldIfAny(fee, L("Servis_Adi"))) f->readOnly = readOnly;
}

void TableServis_BedelleriBeforePost(Dataset& fee) {
  upperCase(fee, L("Servis_Adi"));
  upperCase(fee, L("Servis_Aciklama"));
  const QString kod = textOf(fee, L("Servis_Adi"));
  // An empty code never reaches the stock look-up, which would take it for
  // every card.
  if (kod.trimmed().isEmpty())
    refuseEmpty(fee, L("Servis_Adi"), QStringLiteral("Lütfen Teknik Servis Kodunu Giriniz...!"));
  if (textOf(fee, L("Servis_Aciklama")).trimmed().isEmpty())
    refuseEmpty(fee, L("Servis_Aciklama"), QStringLiteral("Lütfen Teknik Servis Açıklamasını Giriniz...!"));

  // A code another fee has is refused in the same words, even when that
  // fee's card is gone.
  if (repeatsAnotherRow(fee, {L("Servis_Adi")})) {
    focusCode(fee);
    throw UserError(QStringLiteral("Belirtilen Hizmet Kodu Daha Önce Tanımlanmıştır...!"),
                    QStringLiteral("Tanımlı Hizmet Kodu"));
  }
  Dataset& card = DataModule2->TableStok;
  const bool found = DataModule2->Stok_Bul(kod, true, L("Mal_Kodu"));
  if (found && fee.state() == DatasetState::Insert) {
    focusCode(fee);
    throw UserError(QStringLiteral("Belirtilen Hizmet Kodu Daha Önce Tanımlanmıştır...!"),
                    QStringLiteral("Tanımlı Hizmet Kodu"));
  }
  if (!found) DataModule2->findAllStock(false, L("Top 1 *"));  // ready for appending
  // The groups the card's group rule reads are read again.
  Dataset& gruplar = DataModule2->TableMal_Grup;
  if (!gruplar.editing()) {
    gruplar.close();
    gruplar.open();
  }
  try {
    EditScope scope(card, found ? EditScope::Edit : EditScope::Append);
    if (!found) card.field(L("Mal_Kodu")).setValue(kod);
    fillCard(fee, card);
    scope.post();
  } catch (const UserError& e) {
    // The card's own reason first, then why the fee is not saved.
    const UserError reason = e;
    afterSave([reason] { dialogs::warning(reason.message(), reason.caption()); });
    afterSave([] {
      dialogs::error(QStringLiteral("Bilgilerin Doğruluğunu Kontrol Ediniz...!"), QStringLiteral("Bilgi Doğruluğu"));
    });
    abortOperation();
  } catch (const DatabaseError&) {
    afterSave([] {
      dialogs::error(QStringLiteral("Bilgilerin Doğruluğunu Kontrol Ediniz...!"), QStringLiteral("Bilgi Doğruluğu"));
    });
    abortOperation();
  } catch (const Abort&) {
    afterSave([] {
      dialogs::error(QStringLiteral("Bilgilerin Doğruluğunu Kontrol Ediniz...!"), QStringLiteral("Bilgi Doğruluğu"));
    });
    abortOperation();
  }
}

// The list is read again and stands on the fee just saved.
void TableServis_BedelleriAfterPost(Dataset& fee) {
  const QVariant kod = valueOf(fee, L("Servis_Adi"));
  fee.disableControls();
  try {
    fee.close();
    fee.open();
    fee.locate(L("Servis_Adi"), kod);
  } catch (...) {
    fee.enableControls();
    throw;
  }
  fee.enableControls();
}

void TableServis_BedelleriBeforeDelete(Dataset& fee) {
  const QString kod = textOf(fee, L("Servis_Adi"));
  // A fee stored without a code has no card: no stock card is looked up (an
  // empty code would stand for every card) and none is deleted.
  if (kod.trimmed().isEmpty()) return;
  const bool used = DataModule1->ADOZNT
                        .scalar(L("Select 1 From Satis_Alt Where Mal_Kodu=:Mal_Kodu LIMIT 1"), {{L("Mal_Kodu"), kod}})
                        .isValid();
  if (used)
    throw UserError(QStringLiteral("Belirtilen Teknik Servis Daha Önce İşlemlerde Kullanılmıştır...!"),
                    QStringLiteral("Kullanılan Kodu"));
  // The card goes through its own delete rules, in the fee's transaction.
  if (DataModule2->Stok_Bul(kod, true, L("Mal_Kodu"))) DataModule2->TableStok.deleteRecord();
}

void TableServis_BedelleriAfterDelete(Dataset& fee) {
  fee.close();
  fee.open();
}

}  // namespace

void wireServiceFeeRules(TDataModule1& m) {
  Dataset& fee = m.TableServis_Bedelleri;
  fee.onNewRecord = TableServis_BedelleriNewRecord;
  // The code takes input only in a new fee: read-only as the list opens,
  // while a fee is edited and once a new one is given up.
  fee.afterOpen = [](Dataset& d) { codeReadOnly(d, true); };
  fee.beforeInsert = [](Dataset& d) { codeReadOnly(d, false); };
  fee.beforeEdit = [](Dataset& d) { codeReadOnly(d, true); };
  fee.afterCancel = [](Dataset& d) { codeReadOnly(d, true); };
  fee.beforePost = TableServis_BedelleriBeforePost;
  fee.afterPost = TableServis_BedelleriAfterPost;
  fee.beforeDelete = TableServis_BedelleriBeforeDelete;
  fee.afterDelete = TableServis_BedelleriAfterDelete;
}
