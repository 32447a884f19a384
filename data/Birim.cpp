// Units of measure: an item's base unit (Stok.Birim) and its further units in
// Birim, each holding Miktar base units; conversions between them, and the
// field rules of the stock card's unit list.
#include <QSqlQuery>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"

namespace {

// A unit name as a typed unit is matched with the item's: Turkish upper
// case, with the dotted and the dotless capital I taken for one letter, so
// that "koli" answers to a card's "KOLI" as well as to "KOLİ".
QString unitKey(const QString& birim) {
  QString key = turkish::toUpper(birim.trimmed());
  key.replace(QChar(0x0130), QLatin1Char('I'));
  return key;
}

}  // namespace

// A unit is found whatever its letter case, the Turkish way, and with the
// dotted and dotless I taken alike ("koli" finds a card's "KOLI") unless two
// of the item's units answer to it; ADOQueryBirim_Ara then stands on the
// unit as the item spells it.
bool TDataModule1::Birim_Bul(const QString& kod, const QString& birim) {
  TDataModule2& dm2 = *DataModule2;
  Dataset& ara = dm2.ADOQueryBirim_Ara;
  const auto find = [&](const QString& name) {
    ara.close();
    ara.setSql(QStringLiteral("Select * From Birim\nWhere Mal_Kodu=:Mal_Kodu and Birim=:Birim"));
    ara.setParam(QStringLiteral("Mal_Kodu"), kod);
    ara.setParam(QStringLiteral("Birim"), name);
    ara.open();
    return !ara.isEmpty();
  };
  if (find(birim)) return true;
  if (kod.isEmpty() || birim.trimmed().isEmpty()) return false;

  // Typed otherwise than the card spells it: the item's one unit that
  // answers to it (two that do leave the choice to the user).
  QStringList answering;
  QSqlQuery& q = ADOZNT.run(QStringLiteral("Select Birim From Birim Where Mal_Kodu=:Mal_Kodu"),
                            {{QStringLiteral("Mal_Kodu"), kod}});
  while (q.next()) {
    const QString name = q.value(0).toString();
    if (unitKey(name) == unitKey(birim) && !answering.contains(name)) answering << name;
  }
  ADOZNT.release(q);
  if (answering.size() == 1) return find(answering.first());
  if (!answering.isEmpty()) return false;

  if (!dm2.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) return false;
  const QString temel = textOf(dm2.TableStok, QStringLiteral("Birim"));
  if (temel.isEmpty() || unitKey(temel) != unitKey(birim)) return false;

  // The base unit gets its own row, holding one base unit, spelled as the
  // card spells it.
  Dataset& birimler = dm2.TableUrunBirim;
  birimler.close();
  birimler.open();
  EditScope row(birimler, EditScope::Append);
  birimler.field(QStringLiteral("Miktar")).setValue(1.0);
  birimler.field(QStringLiteral("Birim")).setValue(temel);
  row.post();
  return find(temel);
}

double TDataModule1::Birim_Cevir(const QString& kod, const QString& hedef, double miktar, const QString& kaynak) {
  if (kod.isEmpty()) return 0;
  if (hedef == kaynak) return miktar;
  auto factor = [&](const QString& birim) -> double {
    double f = 0;
    if (!birim.isEmpty() && Birim_Bul(kod, birim))
      f = numberOf(DataModule2->ADOQueryBirim_Ara, QStringLiteral("Miktar"));
    if (f > 0) return f;
    // A quantity that cannot be converted is never taken for 0: the save
    // that needs it is refused.
    throw UserError(QStringLiteral("Lütfen ") + kod + QStringLiteral(" Stok Kodlu Ürün İçin ") + birim +
                        QStringLiteral(" İçin Dönüşüm Değerini Belirtiniz...!"),
                    QStringLiteral("Birim Dönüşümü"));
  };
  const double hedefCarpan = factor(hedef);
  const double kaynakCarpan = factor(kaynak);
  return miktar * kaynakCarpan / hedefCarpan;
}

// ---------------------------------------------------------------------------
// The stock card's unit list

namespace {

const QString kUnitRefused = QStringLiteral("Lütfen Tanımladığınız Birimin Daha Önce Tanımlanmadığına Emin Olunuz...?");
const QString kUnitRefusedCaption = QStringLiteral("Birim Tanımlama");

void TableUrunBirimNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Doviz"), setting(QStringLiteral("Islem_Kur")));
  setIfPresent(dataSet, QStringLiteral("Etiket"), QStringLiteral("EVET"));
  setIfPresent(dataSet, QStringLiteral("Mal_Kodu"), textOf(DataModule2->TableStok, QStringLiteral("Mal_Kodu")));
}

void TableUrunBirimCalcFields(Dataset& dataSet) {
  if (Field* f = dataSet.findField(QStringLiteral("Ana_Birim")))
    f->setValue(textOf(DataModule2->TableStok, QStringLiteral("Birim")));
}

void TableUrunBirimDovizChange(Field& sender) {
  const QString doviz = sender.asString();
  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  if (para.locate(QStringLiteral("Kisaltma"), doviz)) return;
  // The default currency is taken as it is, even when it is no row of Para
  // itself: the rule does not go round again.
  sender.setValue(setting(QStringLiteral("Islem_Kur")));
}

void TableUrunBirimEtiketChange(Field& sender) {
  const QString v = sender.asString();
  if (v != QStringLiteral("Evet") && v != QStringLiteral("Hayır")) sender.setValue(QStringLiteral("Evet"));
}

void TableUrunBirimAfterPost(Dataset& dataSet) {
  const QString barkod = textOf(dataSet, QStringLiteral("Barkod"));
  if (barkod.isEmpty()) return;
  const QString kod = textOf(dataSet, QStringLiteral("Mal_Kodu"));
  // Every unit barcode is also a barcode of the item.
  if (DataModule1->ADOZNT
          .scalar(QStringLiteral("Select Count(*) From Barkod_Stok Where Barkod=:Barkod and Stok_Kodu=:Stok_Kodu"),
                  {{QStringLiteral("Barkod"), barkod}, {QStringLiteral("Stok_Kodu"), kod}})
          .toInt() > 0)
    return;
  Dataset& barkodlar = DataModule2->TableBarkod;
  barkodlar.close();
  barkodlar.open();
  EditScope row(barkodlar, EditScope::Append);
  setIfPresent(barkodlar, QStringLiteral("Barkod"), barkod);
  setIfPresent(barkodlar, QStringLiteral("Stok_Kodu"), kod);
  setIfPresent(barkodlar, QStringLiteral("Durum"), QStringLiteral("True"));
  row.post();
}

// A card holds a unit name once: a second row of the same name (in the
// database's Turkish comparison) is refused before it is written.
void TableUrunBirimBeforePost(Dataset& dataSet) {
  const QString birim = textOf(dataSet, QStringLiteral("Birim"));
  if (birim.isEmpty()) return;
  const QVariant kayit = valueOf(dataSet, QStringLiteral("Kayit_No"));
  const int ayni =
      DataModule1->ADOZNT
          .scalar(QStringLiteral("Select Count(*) From Birim Where Mal_Kodu=:Mal_Kodu and Birim=:Birim and "
                                 "Kayit_No<>:Kayit_No"),
                  {{QStringLiteral("Mal_Kodu"), textOf(dataSet, QStringLiteral("Mal_Kodu"))},
                   {QStringLiteral("Birim"), birim},
                   {QStringLiteral("Kayit_No"), kayit.isNull() ? QVariant(-1) : kayit}})
          .toInt();
  if (ayni > 0) throw UserError(kUnitRefused, kUnitRefusedCaption);
}

// A unit the database refuses is told and given up.
DataAction TableUrunBirimPostError(Dataset& dataSet, const DatabaseError&) {
  afterSave([] { dialogs::warning(kUnitRefused, kUnitRefusedCaption); });
  dataSet.cancel();
  return DataAction::Abort;
}

void TableUrunBirimBeforeDelete(Dataset& dataSet) {
  const QString kod = textOf(dataSet, QStringLiteral("Mal_Kodu"));
  const QString birim = textOf(dataSet, QStringLiteral("Birim"));
  if (querylists::open(DataModule1->ADOZNT, QStringLiteral("Satis_Alt"), DataModule1->TableStok_Islem_Alt,
                       {{QStringLiteral("Mal_Kodu"), kod}, {QStringLiteral("Miktar_Birim"), birim}}, true,
                       QStringLiteral("Top 1 *"))) {
    // Shown once the delete's transaction has ended.
    afterSave([] {
      dialogs::error(QStringLiteral("Silmek İstediğiniz Birim Bilgisi Daha Önce İşlemlerde Kullanılmıştır...!"),
                     QStringLiteral("Kayıt Silinemez"));
    });
    abortOperation();
  }
}

}  // namespace

void wireUnitRules(TDataModule2& m) {
  Dataset& units = m.TableUrunBirim;
  units.onNewRecord = TableUrunBirimNewRecord;
  units.addCalculatedField(QStringLiteral("Ana_Birim"), FieldType::String, 15);
  units.onCalcFields = TableUrunBirimCalcFields;
  units.field(QStringLiteral("Doviz")).onChange = TableUrunBirimDovizChange;
  units.field(QStringLiteral("Etiket")).onChange = TableUrunBirimEtiketChange;
  units.beforePost = TableUrunBirimBeforePost;
  units.onPostError = TableUrunBirimPostError;
  units.afterPost = TableUrunBirimAfterPost;
  units.beforeDelete = TableUrunBirimBeforeDelete;
}
