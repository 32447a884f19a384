// The stock parameter tables (groups, brands, models, features) and the
// satellites of the stock card (barcodes, discounts, alternative names,
// customer prices, product tree, descriptions, pictures, detail texts) and
// the warehouses: new-row defaults, the owning item's code, and the renames that carry a new
// group, brand or model name into the cards and lines that repeat it.
//
// A rename runs inside the save of its row (the dataset's save is one
// transaction with its after-post event), with the names bound as
// parameters: the row and everything that follows it are saved together or
// not at all. The old name is the one the row held when its editing began
// (empty for a new row, which renames nothing).
#include "data/Bilesik_Urun.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "platform/Dialogs.h"

namespace {

// The current card's code (the satellites belong to it).
QString currentCardCode() { return textOf(DataModule2->TableStok, L("Mal_Kodu")); }

// One statement on QueryIslem with its values bound by name.
void runStatement(const QString& sql, const SqlParams& params) {
  Dataset& q = DataModule2->QueryIslem;
  q.close();
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.execSql();
}

// A text to compare with: NULL becomes the empty text, which a NULL column
// stands for after COALESCE.
QString nonNullText(const QVariant& v) {
  const QString t = v.toString();
  return t.isNull() ? QStringLiteral("") : t;
}

// Reads the list again and goes back to the saved row.
void reopenAt(Dataset& ds, const QString& fieldName, const QVariant& value) {
  ds.close();
  ds.open();
  if (!value.isNull()) ds.locate(fieldName, value);
}

// Reads a shared dataset again when nobody is editing it, on the same row.
void refresh(Dataset& ds, const QString& key) {
  if (!ds.active() || ds.editing()) return;
  const QString value = textOf(ds, key);
  ds.close();
  ds.open();
  if (!value.isEmpty()) ds.locate(key, value);
}

// ---------------------------------------------------------------------------
// Groups

void TableMal_GrupNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Kdv_Orani"), -1);
  setIfPresent(dataSet, L("Kdv_Durum"), L(" "));
  setIfPresent(dataSet, L("Doviz"), L(" "));
}

void TableMal_GrupAfterPost(Dataset& dataSet) {
  const QString eski = oldValueOf(dataSet, L("Mal_Grup")).toString(), yeni = textOf(dataSet, L("Mal_Grup"));
  if (eski.isEmpty() || eski == yeni) return;
  runStatement(L("Update Stok Set Mal_Grubu=:Mal_Grubu Where Mal_Grubu=:Eski_Grup"),
               {{L("Mal_Grubu"), yeni}, {L("Eski_Grup"), eski}});
  // The cards were moved first: their lines follow the new name.
  runStatement(
      L("Update Satis_Alt Set Grup=:Grup Where Mal_Kodu in (Select Mal_Kodu From Stok Where Mal_Grubu=:Grup1)"),
      {{L("Grup"), yeni}, {L("Grup1"), yeni}});
  runStatement(L("Update Grup_Indirim Set Grup_Kodu=:Mal_Grubu Where Grup_Kodu=:Eski_Grup"),
               {{L("Mal_Grubu"), yeni}, {L("Eski_Grup"), eski}});
  runStatement(L("Update GrupOzellik Set Grup=:Mal_Grubu Where Grup=:Eski_Grup"),
               {{L("Mal_Grubu"), yeni}, {L("Eski_Grup"), eski}});
}

// ---------------------------------------------------------------------------
// Brands and models

void TableMarkaAfterPost(TDataModule2& m, Dataset& dataSet) {
  const QString eski = oldValueOf(dataSet, L("Marka")).toString(), yeni = textOf(dataSet, L("Marka"));
  if (eski.isEmpty() || eski == yeni) return;
  const SqlParams p{{L("Marka"), yeni}, {L("Eski_Marka"), eski}};
  runStatement(L("Update Stok Set Marka=:Marka Where Marka=:Eski_Marka"), p);
  refresh(m.TableStok, L("Mal_Kodu"));
  runStatement(L("Update Model Set Marka=:Marka Where Marka=:Eski_Marka"), p);
  refresh(m.TableModel, L("Kayit_no"));
  runStatement(L("Update Satis_Alt Set Marka=:Marka Where Marka=:Eski_Marka"), p);
}

void TableMarkaBeforeDelete(TDataModule2& m, Dataset& dataSet) {
  // The brand's models go with it, in the same transaction.
  runStatement(L("Delete From Model Where Marka=:Marka"), {{L("Marka"), textOf(dataSet, L("Marka"))}});
  if (m.TableModel.active() && !m.TableModel.editing()) m.TableModel.requery();
}

// Where a warehouse is still named: stock totals that hold a quantity,
// document headers and lines, transfer slips and shelf slips.
const struct {
  const char* table;
  const char* column;
  const char* condition;  // what else the row must be; nullptr: any row
  const char* where;      // as the refusal says it
} kWarehouseUses[] = {
    {"Depo_Stoklari", "Depo_Kodu",
     "(COALESCE(Giren, 0) <> 0 OR COALESCE(Cikan, 0) <> 0 OR COALESCE(Kalan, 0) <> 0)", "Stok Miktarlarında"},
    {"Satis_Alt", "Depo", nullptr, "Evrak Satırlarında"},
    {"Satis_Islem", "Depo", nullptr, "Evraklarda"},
    {"Transfer_Depo", "Kaynak_Depo", nullptr, "Depo Transfer Fişlerinde"},
    {"Transfer_Depo", "Hedef_Depo", nullptr, "Depo Transfer Fişlerinde"},
    {"Reyon_Suzenle_Alt", "Depo", nullptr, "Reyon Fişlerinde"},
};

// A warehouse that stock or documents still name is not deleted: the rows
// would name a warehouse no list offers any more.
void TableDepoBeforeDelete(Dataset& dataSet) {
  const QString depo = textOf(dataSet, L("Depo"));
  Connection* c = dataSet.connection();
  if (depo.isEmpty() || !c) return;
  for (const auto& use : kWarehouseUses) {
    const QString table = QString::fromLatin1(use.table), column = QString::fromLatin1(use.column);
    if (!c->hasTable(table) || !c->column(table, column)) continue;
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :Depo").arg(table, column);
    if (use.condition) sql += QStringLiteral(" AND ") + QString::fromLatin1(use.condition);
    if (!c->scalar(sql + QStringLiteral(" LIMIT 1"), {{L("Depo"), depo}}).isValid()) continue;
    throw UserError(L("\"%1\" Deposu %2 Kullanıldığı İçin Silinemez...!").arg(depo, L(use.where)), L("Depo Sil"));
  }
}

void TableModelNewRecord(TDataModule2& m, Dataset& dataSet) {
  setIfPresent(dataSet, L("Marka"), textOf(m.TableMarka, L("Marka")));
}

void TableModelAfterPost(TDataModule2& m, Dataset& dataSet) {
  // The old names first: reopening the list forgets them.
  const QString eski = oldValueOf(dataSet, L("Tipi")).toString(), yeni = textOf(dataSet, L("Tipi"));
  const QString marka = oldValueOf(dataSet, L("Marka")).toString();
  reopenAt(dataSet, L("Kayit_no"), valueOf(dataSet, L("Kayit_no")));
  if (eski.isEmpty() || eski == yeni) return;
  // Only the cards of this model's brand: another brand may have a model of
  // the same name.
  runStatement(L("Update Stok Set Model=:Model Where Model=:Eski_Model and Marka=:Marka"),
               {{L("Model"), yeni}, {L("Eski_Model"), eski}, {L("Marka"), marka}});
  refresh(m.TableStok, L("Mal_Kodu"));
}

// ---------------------------------------------------------------------------
// Barcodes

void TableBarkodNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Durum"), L("True"));
  setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode());
}

// A barcode belongs to one row. The check runs before the row is written,
// so a refused barcode never leaves the save's transaction failed.
void TableBarkodBeforePost(Dataset& dataSet) {
  Field* barkod = fieldIfAny(dataSet, L("Barkod"));
  if (!barkod || barkod->isNull() || barkod->asString().isEmpty()) return;
  int kullanan;
  if (dataSet.state() == DatasetState::Edit) {
    // The row itself, as it was read, does not count.
    kullanan = DataModule1->ADOZNT
                   .scalar(L("Select Count(*) From Barkod_Stok Where Barkod=:Barkod and "
                             "not (Barkod=:Eski_Barkod and COALESCE(Stok_Kodu, '')=:Eski_Kod)"),
                           {{L("Barkod"), barkod->asString()},
                            {L("Eski_Barkod"), nonNullText(barkod->oldValue())},
                            {L("Eski_Kod"), nonNullText(dataSet.field(L("Stok_Kodu")).oldValue())}})
                   .toInt();
  } else {
    kullanan = DataModule1->ADOZNT
                   .scalar(L("Select Count(*) From Barkod_Stok Where Barkod=:Barkod"), {{L("Barkod"), barkod->asString()}})
                   .toInt();
  }
  if (kullanan == 0) return;
  throw UserError(QStringLiteral("Belirtilen Barkod Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"),
                  QStringLiteral("Barkod"));
}

void TableBarkodAfterPost(Dataset& dataSet) {
  const QString barkod = textOf(dataSet, L("Barkod"));
  reopenAt(dataSet, L("Barkod"), barkod.isEmpty() ? QVariant() : QVariant(barkod));
}

// ---------------------------------------------------------------------------
// Discounts

void TableStok_IndirimNewRecord(Dataset& dataSet) {
  // The row belongs to the card its list follows.
  if (textOf(dataSet, L("Urun_Kodu")).isEmpty()) setIfPresent(dataSet, L("Urun_Kodu"), currentCardCode());
  setIfPresent(dataSet, L("Max_Oran"), -1);
  setIfPresent(dataSet, L("Indirim_Orani"), -1);
}

// Shown once the refused save's transaction has ended.
void showDiscountCodeError() {
  afterSave([] {
    dialogs::error(QStringLiteral("Girdiğiniz Ürün Koduna ve İndirim Koduna Lütfen Dikkat Ediniz...!"),
                   QStringLiteral("Kod Giriş Hatası"));
  });
}

// A row without product or discount code is refused before it is written;
// it stays in editing as typed.
void TableStok_IndirimBeforePost(Dataset& dataSet) {
  if (!textOf(dataSet, L("Urun_Kodu")).isEmpty() && !textOf(dataSet, L("Indirim_Kodu")).isEmpty()) return;
  showDiscountCodeError();
  abortOperation();
}

DataAction TableStok_IndirimPostError(Dataset&, const DatabaseError&) {
  showDiscountCodeError();
  return DataAction::Abort;
}

void TableStok_A_IskNewRecord(Dataset& dataSet) { setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode()); }

// ---------------------------------------------------------------------------
// Alternative names and customer prices

void ADOQueryUrun_IsimNewRecord(Dataset& dataSet) { setIfPresent(dataSet, L("Urun_Kodu"), currentCardCode()); }

void ADOQueryUrun_IsimAfterPost(Dataset& dataSet) {
  reopenAt(dataSet, L("Kayit_no"), valueOf(dataSet, L("Kayit_no")));
}

// The list is opened either for a customer (parameter Musteri_No) or for an
// item (parameter Mal_Kodu); a new row takes the other side from the current
// customer or card.
void ADOQueryStok_Mus_IndNewRecord(TDataModule2& m, Dataset& dataSet) {
  const QStringList params = dataSet.paramNames();
  if (params.isEmpty()) return;
  const QString ilk = params.first().toUpper();
  if (ilk == L("MAL_KODU")) {
    setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode());
    setIfPresent(dataSet, L("Stok_Adi"), textOf(m.TableStok, L("Mal_Adi")));
    setIfPresent(dataSet, L("Stok_Grubu"), textOf(m.TableStok, L("Mal_Grubu")));
  } else if (ilk == L("MUSTERI_NO")) {
    setIfPresent(dataSet, L("Musteri_Kodu"), textOf(m.TableMusteri, L("Musteri_No")));
    setIfPresent(dataSet, L("Musteri_Adi"), textOf(m.TableMusteri, L("Ad")));
    setIfPresent(dataSet, L("Musteri_Soyadi"), textOf(m.TableMusteri, L("Soyad")));
  }
  setIfPresent(dataSet, L("Indirim1"), 0.0);
  setIfPresent(dataSet, L("Indirim2"), 0.0);
}

void ADOQueryStok_Mus_IndAfterPost(Dataset& dataSet) {
  reopenAt(dataSet, L("Kayit_no"), valueOf(dataSet, L("Kayit_no")));
}

// ---------------------------------------------------------------------------
// Product tree

void ADOQueryUrun_AgaciNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode());
  setIfPresent(dataSet, L("Miktar"), 1.0);
}

void ADOQueryUrun_AgaciBeforePost(Dataset& dataSet) {
  if (textOf(dataSet, L("Alt_Stok_Kodu")).isEmpty() || numberOf(dataSet, L("Miktar")) <= 0) abortOperation();
}

// A product with a tree is produced: the card says so, saved with the row.
// A card marked already (older data marks it "*") is left as it is.
void ADOQueryUrun_AgaciAfterPost(TDataModule2& m, Dataset&) {
  Dataset& s = m.TableStok;
  Field* uretilen = fieldIfAny(s, L("Uretilen_Urun"));
  if (!uretilen || s.isEmpty() || isCompositeMark(uretilen->asString())) return;
  if (s.editing()) {
    // The card is being edited: its own save writes the mark with the
    // user's changes, which are not saved from here.
    uretilen->setValue(L("True"));
    return;
  }
  EditScope row(s);
  uretilen->setValue(L("True"));
  row.post();
}

void ADOQueryUretim_KisimBeforeInsert(Dataset&) {
  const QString kod = currentCardCode();
  if (kod.isEmpty()) return;
  if (DataModule1->ADOZNT
          .scalar(L("Select Count(*) From Satis_Alt Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), kod}})
          .toInt() == 0)
    return;
  dialogs::warning(QStringLiteral("Silmek İstediğiniz Stok İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"),
                   QStringLiteral("Kullanılan Stok"));
}

// ---------------------------------------------------------------------------
// Descriptions, pictures, detail texts, features

void ADOQueryUrun_AciklamalariNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode());
}

void ADOQueryUrun_ResimNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode());
  setIfPresent(dataSet, L("Aciklama"), QStringLiteral("Ürün Resim"));
}

void ADOQueryUrun_ResimBeforePost(Dataset& dataSet) { setIfPresent(dataSet, L("Stok_Kodu"), currentCardCode()); }

void ADOQueryStok_DetayAfterOpen(TDataModule2& m, Dataset&) {
  m.ADOQueryStok_Detay_Caption.close();
  m.ADOQueryStok_Detay_Caption.open();
}

void ADOQueryStok_DetayNewRecord(Dataset& dataSet) { setIfPresent(dataSet, L("Mal_Kodu"), currentCardCode()); }

void TableOzellikNewRecord(Dataset& dataSet) { setIfPresent(dataSet, L("Genel"), L("False")); }

}  // namespace

void wireStockParameterRules(TDataModule2& m) {
  m.TableMal_Grup.onNewRecord = TableMal_GrupNewRecord;
  m.TableMal_Grup.afterPost = TableMal_GrupAfterPost;
  m.TableMarka.afterPost = [&m](Dataset& d) { TableMarkaAfterPost(m, d); };
  m.TableMarka.beforeDelete = [&m](Dataset& d) { TableMarkaBeforeDelete(m, d); };
  m.TableModel.onNewRecord = [&m](Dataset& d) { TableModelNewRecord(m, d); };
  m.TableModel.afterPost = [&m](Dataset& d) { TableModelAfterPost(m, d); };
  m.TableBarkod.onNewRecord = TableBarkodNewRecord;
  m.TableBarkod.beforePost = TableBarkodBeforePost;
  m.TableBarkod.afterPost = TableBarkodAfterPost;
  m.TableStok_Indirim.onNewRecord = TableStok_IndirimNewRecord;
  m.TableStok_Indirim.beforePost = TableStok_IndirimBeforePost;
  m.TableStok_Indirim.onPostError = TableStok_IndirimPostError;
  m.TableStok_A_Isk.onNewRecord = TableStok_A_IskNewRecord;
  m.ADOQueryUrun_Isim.onNewRecord = ADOQueryUrun_IsimNewRecord;
  m.ADOQueryUrun_Isim.afterPost = ADOQueryUrun_IsimAfterPost;
  m.ADOQueryStok_Mus_Ind.onNewRecord = [&m](Dataset& d) { ADOQueryStok_Mus_IndNewRecord(m, d); };
  m.ADOQueryStok_Mus_Ind.afterPost = ADOQueryStok_Mus_IndAfterPost;
  m.ADOQueryUrun_Agaci.onNewRecord = ADOQueryUrun_AgaciNewRecord;
  m.ADOQueryUrun_Agaci.beforePost = ADOQueryUrun_AgaciBeforePost;
  m.ADOQueryUrun_Agaci.afterPost = [&m](Dataset& d) { ADOQueryUrun_AgaciAfterPost(m, d); };
  m.ADOQueryUretim_Kisim.beforeInsert = ADOQueryUretim_KisimBeforeInsert;
  m.ADOQueryUrun_Aciklamalari.onNewRecord = ADOQueryUrun_AciklamalariNewRecord;
  m.ADOQueryUrun_Resim.onNewRecord = ADOQueryUrun_ResimNewRecord;
  m.ADOQueryUrun_Resim.beforePost = ADOQueryUrun_ResimBeforePost;
  m.ADOQueryStok_Detay.afterOpen = [&m](Dataset& d) { ADOQueryStok_DetayAfterOpen(m, d); };
  m.ADOQueryStok_Detay.onNewRecord = ADOQueryStok_DetayNewRecord;
  m.TableOzellik.onNewRecord = TableOzellikNewRecord;
  m.TableDepo.beforeDelete = TableDepoBeforeDelete;
}
