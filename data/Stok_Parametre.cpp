// The stock parameter tables (groups, brands, models, features) and the
// satellites of the stock card (barcodes, discounts, alternative names,
// customer prices, product tree, descriptions, pictures, detail texts):
// new-row defaults, the owning item's code, and the renames that carry a new
// group, brand or model name into the cards and lines that repeat it.
//
// A rename runs inside the save of its row (the dataset's save is one
// transaction with its after-post event), with the names bound as
// parameters: the row and everything that follows it are saved together or
// not at all.
#include "data/DataModule1.h"
#include "data/Rules.h"
#include "data/DataModule2.h"
#include "data/StokOrtak.h"
#include "platform/Dialogs.h"

using namespace stokortak;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The names as they were when editing of their row began; empty for a new
// row. The model's brand goes with the model name: a model rename follows
// the cards of that brand only.
struct Hatirla {
  QString grup, marka, model, modelMarka;
};
Hatirla hatirla;

// The current card's code (the satellites belong to it).
QString kartKodu() { return metin(DataModule2->TableStok, L("Mal_Kodu")); }

// One statement on QueryIslem with its values bound by name.
void islem(const QString& sql, const SqlParams& params) {
  Dataset& q = DataModule2->QueryIslem;
  q.close();
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.execSql();
}

// A text to compare with: NULL becomes the empty text, which a NULL column
// stands for after COALESCE.
QString bosDegil(const QVariant& v) {
  const QString t = v.toString();
  return t.isNull() ? QStringLiteral("") : t;
}

// Reads the list again and goes back to the saved row.
void yenidenAc(Dataset& ds, const QString& alanAdi, const QVariant& deger) {
  ds.close();
  ds.open();
  if (!deger.isNull()) ds.locate(alanAdi, deger);
}

// Reads a shared dataset again when nobody is editing it, on the same row.
void tazele(Dataset& ds, const QString& anahtar) {
  if (!ds.active() || ds.editing()) return;
  const QString deger = metin(ds, anahtar);
  ds.close();
  ds.open();
  if (!deger.isEmpty()) ds.locate(anahtar, deger);
}

}  // namespace

// ---------------------------------------------------------------------------
// Groups

void TDataModule2::TableMal_GrupNewRecord(Dataset& dataSet) {
  hatirla.grup.clear();
  yaz(dataSet, L("Kdv_Orani"), -1);
  yaz(dataSet, L("Kdv_Durum"), L(" "));
  yaz(dataSet, L("Doviz"), L(" "));
}

void TDataModule2::TableMal_GrupBeforeEdit(Dataset& dataSet) { hatirla.grup = metin(dataSet, L("Mal_Grup")); }

void TDataModule2::TableMal_GrupAfterPost(Dataset& dataSet) {
  const QString eski = hatirla.grup, yeni = metin(dataSet, L("Mal_Grup"));
  if (eski.isEmpty() || eski == yeni) return;
  islem(L("Update Stok Set Mal_Grubu=:Mal_Grubu Where Mal_Grubu=:Eski_Grup"),
        {{L("Mal_Grubu"), yeni}, {L("Eski_Grup"), eski}});
  // The cards were moved first: their lines follow the new name.
  islem(L("Update Satis_Alt Set Grup=:Grup Where Mal_Kodu in (Select Mal_Kodu From Stok Where Mal_Grubu=:Grup1)"),
        {{L("Grup"), yeni}, {L("Grup1"), yeni}});
  islem(L("Update Grup_Indirim Set Grup_Kodu=:Mal_Grubu Where Grup_Kodu=:Eski_Grup"),
        {{L("Mal_Grubu"), yeni}, {L("Eski_Grup"), eski}});
  islem(L("Update GrupOzellik Set Grup=:Mal_Grubu Where Grup=:Eski_Grup"),
        {{L("Mal_Grubu"), yeni}, {L("Eski_Grup"), eski}});
  hatirla.grup = yeni;
}

// ---------------------------------------------------------------------------
// Brands and models

void TDataModule2::TableMarkaNewRecord(Dataset&) { hatirla.marka.clear(); }

void TDataModule2::TableMarkaBeforeEdit(Dataset& dataSet) { hatirla.marka = metin(dataSet, L("Marka")); }

void TDataModule2::TableMarkaAfterPost(Dataset& dataSet) {
  const QString eski = hatirla.marka, yeni = metin(dataSet, L("Marka"));
  if (eski.isEmpty() || eski == yeni) return;
  const SqlParams p{{L("Marka"), yeni}, {L("Eski_Marka"), eski}};
  islem(L("Update Stok Set Marka=:Marka Where Marka=:Eski_Marka"), p);
  tazele(TableStok, L("Mal_Kodu"));
  islem(L("Update Model Set Marka=:Marka Where Marka=:Eski_Marka"), p);
  tazele(TableModel, L("Kayit_no"));
  islem(L("Update Satis_Alt Set Marka=:Marka Where Marka=:Eski_Marka"), p);
  hatirla.marka = yeni;
}

void TDataModule2::TableMarkaBeforeDelete(Dataset& dataSet) {
  // The brand's models go with it, in the same transaction.
  islem(L("Delete From Model Where Marka=:Marka"), {{L("Marka"), metin(dataSet, L("Marka"))}});
  if (TableModel.active() && !TableModel.editing()) TableModel.requery();
}

void TDataModule2::TableModelNewRecord(Dataset& dataSet) {
  hatirla.model.clear();
  hatirla.modelMarka.clear();
  yaz(dataSet, L("Marka"), metin(TableMarka, L("Marka")));
}

void TDataModule2::TableModelBeforeEdit(Dataset& dataSet) {
  hatirla.model = metin(dataSet, L("Tipi"));
  hatirla.modelMarka = metin(dataSet, L("Marka"));
}

void TDataModule2::TableModelAfterPost(Dataset& dataSet) {
  const QVariant kayitNo = alan(dataSet, L("Kayit_no")) ? dataSet.field(L("Kayit_no")).value() : QVariant();
  const QString eski = hatirla.model, yeni = metin(dataSet, L("Tipi"));
  yenidenAc(dataSet, L("Kayit_no"), kayitNo);
  if (eski.isEmpty() || eski == yeni) return;
  // Only the cards of this model's brand: another brand may have a model of
  // the same name.
  islem(L("Update Stok Set Model=:Model Where Model=:Eski_Model and Marka=:Marka"),
        {{L("Model"), yeni}, {L("Eski_Model"), eski}, {L("Marka"), hatirla.modelMarka}});
  tazele(TableStok, L("Mal_Kodu"));
  hatirla.model = yeni;
}

// ---------------------------------------------------------------------------
// Barcodes

void TDataModule2::TableBarkodNewRecord(Dataset& dataSet) {
  yaz(dataSet, L("Durum"), L("True"));
  yaz(dataSet, L("Stok_Kodu"), kartKodu());
}

// A barcode belongs to one row. The check runs before the row is written,
// so a refused barcode never leaves the save's transaction failed.
void TDataModule2::TableBarkodBeforePost(Dataset& dataSet) {
  Field* barkod = alan(dataSet, L("Barkod"));
  if (!barkod || barkod->isNull() || barkod->asString().isEmpty()) return;
  int kullanan;
  if (dataSet.state() == DatasetState::Edit) {
    // The row itself, as it was read, does not count.
    kullanan = DataModule1->ADOZNT
                   .scalar(L("Select Count(*) From Barkod_Stok Where Barkod=:Barkod and "
                             "not (Barkod=:Eski_Barkod and COALESCE(Stok_Kodu, '')=:Eski_Kod)"),
                           {{L("Barkod"), barkod->asString()},
                            {L("Eski_Barkod"), bosDegil(barkod->oldValue())},
                            {L("Eski_Kod"), bosDegil(dataSet.field(L("Stok_Kodu")).oldValue())}})
                   .toInt();
  } else {
    kullanan = DataModule1->ADOZNT
                   .scalar(L("Select Count(*) From Barkod_Stok Where Barkod=:Barkod"), {{L("Barkod"), barkod->asString()}})
                   .toInt();
  }
  if (kullanan == 0) return;
  dialogs::warning(QStringLiteral("Belirtilen Barkod Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"),
                   QStringLiteral("Barkod"));
  abortOperation();
}

void TDataModule2::TableBarkodAfterPost(Dataset& dataSet) {
  const QString barkod = metin(dataSet, L("Barkod"));
  yenidenAc(dataSet, L("Barkod"), barkod.isEmpty() ? QVariant() : QVariant(barkod));
}

// ---------------------------------------------------------------------------
// Discounts

void TDataModule2::TableStok_IndirimNewRecord(Dataset& dataSet) {
  // The row belongs to the card its list follows.
  if (metin(dataSet, L("Urun_Kodu")).isEmpty()) yaz(dataSet, L("Urun_Kodu"), kartKodu());
  yaz(dataSet, L("Max_Oran"), -1);
  yaz(dataSet, L("Indirim_Orani"), -1);
}

namespace {
void indirimHatasi() {
  dialogs::error(QStringLiteral("Girdiğiniz Ürün Koduna ve İndirim Koduna Lütfen Dikkat Ediniz...!"),
                 QStringLiteral("Kod Giriş Hatası"));
}
}  // namespace

// A row without product or discount code is refused before it is written;
// it stays in editing as typed.
void TDataModule2::TableStok_IndirimBeforePost(Dataset& dataSet) {
  if (!metin(dataSet, L("Urun_Kodu")).isEmpty() && !metin(dataSet, L("Indirim_Kodu")).isEmpty()) return;
  indirimHatasi();
  abortOperation();
}

DataAction TDataModule2::TableStok_IndirimPostError(Dataset&, const DatabaseError&) {
  indirimHatasi();
  return DataAction::Abort;
}

void TDataModule2::TableStok_A_IskNewRecord(Dataset& dataSet) { yaz(dataSet, L("Stok_Kodu"), kartKodu()); }

// ---------------------------------------------------------------------------
// Alternative names and customer prices

void TDataModule2::ADOQueryUrun_IsimNewRecord(Dataset& dataSet) { yaz(dataSet, L("Urun_Kodu"), kartKodu()); }

void TDataModule2::ADOQueryUrun_IsimAfterPost(Dataset& dataSet) {
  yenidenAc(dataSet, L("Kayit_no"), alan(dataSet, L("Kayit_no")) ? dataSet.field(L("Kayit_no")).value() : QVariant());
}

// The list is opened either for a customer (parameter Musteri_No) or for an
// item (parameter Mal_Kodu); a new row takes the other side from the current
// customer or card.
void TDataModule2::ADOQueryStok_Mus_IndNewRecord(Dataset& dataSet) {
  const QStringList params = dataSet.paramNames();
  if (params.isEmpty()) return;
  const QString ilk = params.first().toUpper();
  if (ilk == L("MAL_KODU")) {
    yaz(dataSet, L("Stok_Kodu"), kartKodu());
    yaz(dataSet, L("Stok_Adi"), metin(TableStok, L("Mal_Adi")));
    yaz(dataSet, L("Stok_Grubu"), metin(TableStok, L("Mal_Grubu")));
  } else if (ilk == L("MUSTERI_NO")) {
    yaz(dataSet, L("Musteri_Kodu"), metin(TableMusteri, L("Musteri_No")));
    yaz(dataSet, L("Musteri_Adi"), metin(TableMusteri, L("Ad")));
    yaz(dataSet, L("Musteri_Soyadi"), metin(TableMusteri, L("Soyad")));
  }
  yaz(dataSet, L("Indirim1"), 0.0);
  yaz(dataSet, L("Indirim2"), 0.0);
}

void TDataModule2::ADOQueryStok_Mus_IndAfterPost(Dataset& dataSet) {
  yenidenAc(dataSet, L("Kayit_no"), alan(dataSet, L("Kayit_no")) ? dataSet.field(L("Kayit_no")).value() : QVariant());
}

// ---------------------------------------------------------------------------
// Product tree

void TDataModule2::ADOQueryUrun_AgaciNewRecord(Dataset& dataSet) {
  yaz(dataSet, L("Stok_Kodu"), kartKodu());
  yaz(dataSet, L("Miktar"), 1.0);
}

void TDataModule2::ADOQueryUrun_AgaciBeforePost(Dataset& dataSet) {
  if (metin(dataSet, L("Alt_Stok_Kodu")).isEmpty() || sayi(dataSet, L("Miktar")) <= 0) abortOperation();
}

// A product with a tree is produced: the card says so, saved with the row.
void TDataModule2::ADOQueryUrun_AgaciAfterPost(Dataset&) {
  Dataset& s = TableStok;
  Field* uretilen = alan(s, L("Uretilen_Urun"));
  if (!uretilen || s.isEmpty() || uretilen->asString() == L("True")) return;
  if (s.editing()) {
    // The card is being edited: its own save writes the mark with the
    // user's changes, which are not saved from here.
    uretilen->setValue(L("True"));
    return;
  }
  s.edit();
  try {
    uretilen->setValue(L("True"));
    s.post();
  } catch (...) {
    s.cancel();
    throw;
  }
}

void TDataModule2::ADOQueryUretim_KisimBeforeInsert(Dataset&) {
  const QString kod = kartKodu();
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

void TDataModule2::ADOQueryUrun_AciklamalariNewRecord(Dataset& dataSet) { yaz(dataSet, L("Stok_Kodu"), kartKodu()); }

void TDataModule2::ADOQueryUrun_ResimNewRecord(Dataset& dataSet) {
  yaz(dataSet, L("Stok_Kodu"), kartKodu());
  yaz(dataSet, L("Aciklama"), QStringLiteral("Ürün Resim"));
}

void TDataModule2::ADOQueryUrun_ResimBeforePost(Dataset& dataSet) { yaz(dataSet, L("Stok_Kodu"), kartKodu()); }

void TDataModule2::ADOQueryStok_DetayAfterOpen(Dataset&) {
  ADOQueryStok_Detay_Caption.close();
  ADOQueryStok_Detay_Caption.open();
}

void TDataModule2::ADOQueryStok_DetayNewRecord(Dataset& dataSet) { yaz(dataSet, L("Mal_Kodu"), kartKodu()); }

void TDataModule2::TableOzellikNewRecord(Dataset& dataSet) { yaz(dataSet, L("Genel"), L("False")); }

// ---------------------------------------------------------------------------

void TDataModule2::Stok_Parametre_Olaylarini_Bagla() {
  const auto bagla = [this](Dataset::Event& olay, void (TDataModule2::*h)(Dataset&)) {
    olay = [this, h](Dataset& d) { (this->*h)(d); };
  };
  bagla(TableMal_Grup.onNewRecord, &TDataModule2::TableMal_GrupNewRecord);
  bagla(TableMal_Grup.beforeEdit, &TDataModule2::TableMal_GrupBeforeEdit);
  bagla(TableMal_Grup.afterPost, &TDataModule2::TableMal_GrupAfterPost);
  bagla(TableMarka.onNewRecord, &TDataModule2::TableMarkaNewRecord);
  bagla(TableMarka.beforeEdit, &TDataModule2::TableMarkaBeforeEdit);
  bagla(TableMarka.afterPost, &TDataModule2::TableMarkaAfterPost);
  bagla(TableMarka.beforeDelete, &TDataModule2::TableMarkaBeforeDelete);
  bagla(TableModel.onNewRecord, &TDataModule2::TableModelNewRecord);
  bagla(TableModel.beforeEdit, &TDataModule2::TableModelBeforeEdit);
  bagla(TableModel.afterPost, &TDataModule2::TableModelAfterPost);
  bagla(TableBarkod.onNewRecord, &TDataModule2::TableBarkodNewRecord);
  bagla(TableBarkod.beforePost, &TDataModule2::TableBarkodBeforePost);
  bagla(TableBarkod.afterPost, &TDataModule2::TableBarkodAfterPost);
  bagla(TableStok_Indirim.onNewRecord, &TDataModule2::TableStok_IndirimNewRecord);
  bagla(TableStok_Indirim.beforePost, &TDataModule2::TableStok_IndirimBeforePost);
  TableStok_Indirim.onPostError = [this](Dataset& d, const DatabaseError& e) {
    return TableStok_IndirimPostError(d, e);
  };
  bagla(TableStok_A_Isk.onNewRecord, &TDataModule2::TableStok_A_IskNewRecord);
  bagla(ADOQueryUrun_Isim.onNewRecord, &TDataModule2::ADOQueryUrun_IsimNewRecord);
  bagla(ADOQueryUrun_Isim.afterPost, &TDataModule2::ADOQueryUrun_IsimAfterPost);
  bagla(ADOQueryStok_Mus_Ind.onNewRecord, &TDataModule2::ADOQueryStok_Mus_IndNewRecord);
  bagla(ADOQueryStok_Mus_Ind.afterPost, &TDataModule2::ADOQueryStok_Mus_IndAfterPost);
  bagla(ADOQueryUrun_Agaci.onNewRecord, &TDataModule2::ADOQueryUrun_AgaciNewRecord);
  bagla(ADOQueryUrun_Agaci.beforePost, &TDataModule2::ADOQueryUrun_AgaciBeforePost);
  bagla(ADOQueryUrun_Agaci.afterPost, &TDataModule2::ADOQueryUrun_AgaciAfterPost);
  bagla(ADOQueryUretim_Kisim.beforeInsert, &TDataModule2::ADOQueryUretim_KisimBeforeInsert);
  bagla(ADOQueryUrun_Aciklamalari.onNewRecord, &TDataModule2::ADOQueryUrun_AciklamalariNewRecord);
  bagla(ADOQueryUrun_Resim.onNewRecord, &TDataModule2::ADOQueryUrun_ResimNewRecord);
  bagla(ADOQueryUrun_Resim.beforePost, &TDataModule2::ADOQueryUrun_ResimBeforePost);
  bagla(ADOQueryStok_Detay.afterOpen, &TDataModule2::ADOQueryStok_DetayAfterOpen);
  bagla(ADOQueryStok_Detay.onNewRecord, &TDataModule2::ADOQueryStok_DetayNewRecord);
  bagla(TableOzellik.onNewRecord, &TDataModule2::TableOzellikNewRecord);
}

void wireStockParameterRules(TDataModule2& m) { m.Stok_Parametre_Olaylarini_Bagla(); }
