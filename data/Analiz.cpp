// The rules of the analysis catalogue dataset ADOQueryAnaliz_Tablo: the
// starting condition settings of a new field, and the field name and number
// mask a new field takes when it is saved.
#include "data/DataModule2.h"
#include "data/Rules.h"

namespace {

void setIfPresent(Dataset& d, const char* name, const QVariant& value) {
  if (Field* f = d.findField(QLatin1String(name))) f->setValue(value);
}

}  // namespace

void wireAnalysisRules(TDataModule2& m) {
  m.ADOQueryAnaliz_Tablo.onNewRecord = [&m](Dataset& d) { m.ADOQueryAnaliz_TabloNewRecord(d); };
  m.ADOQueryAnaliz_Tablo.beforePost = [&m](Dataset& d) { m.ADOQueryAnaliz_TabloBeforePost(d); };
}

void TDataModule2::ADOQueryAnaliz_TabloNewRecord(Dataset& dataSet) {
  const QString empty(QLatin1String(""));
  const QString none = QStringLiteral("Yok");
  const QString value = QStringLiteral("Değer");
  setIfPresent(dataSet, "Uzunluk", 100);
  setIfPresent(dataSet, "Parantez_Cinsi", empty);
  setIfPresent(dataSet, "Sart_Cinsi", none);
  setIfPresent(dataSet, "Goruntu", QStringLiteral("False"));
  setIfPresent(dataSet, "Sadece_Islem", QStringLiteral("True"));
  setIfPresent(dataSet, "ilk_Deger", empty);
  setIfPresent(dataSet, "ilk_Deger_Tip", value);
  setIfPresent(dataSet, "Son_Deger", empty);
  setIfPresent(dataSet, "Son_Deger_Tip", value);
  setIfPresent(dataSet, "ilk_Kasilas_Tur", none);
  setIfPresent(dataSet, "Son_Kasilas_Tur", none);
  setIfPresent(dataSet, "ic_Sart_Cinsi", none);
}

void TDataModule2::ADOQueryAnaliz_TabloBeforePost(Dataset& dataSet) {
  // A field that is changed later keeps its name and mask.
  if (dataSet.state() != DatasetState::Insert) return;
  Field* alan = dataSet.findField(QStringLiteral("Alan"));
  if (alan) {
    // "Stok.Mal_Kodu" is the field "Mal_Kodu"; an Alan without a table is
    // its own name.
    const QString text = alan->asString();
    const int dot = text.indexOf(QLatin1Char('.'));
    setIfPresent(dataSet, "Alan_Ismi", dot < 0 ? text : text.mid(dot + 1));
  }
  Field* tipi = dataSet.findField(QStringLiteral("Tipi"));
  if (!tipi || tipi->asString() != QLatin1String("Rakam") || !TableSistem.active()) return;
  // Numbers are shown with the price display format of the settings.
  if (Field* format = TableSistem.findField(QStringLiteral("Fiyat_Duyar")))
    setIfPresent(dataSet, "Mask_Edit", format->isNull() ? QString(QLatin1String("")) : format->asString());
}
