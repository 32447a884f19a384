// The rules of the analysis catalogue dataset ADOQueryAnaliz_Tablo: the
// starting condition settings of a new field, and the field name and number
// mask a new field takes when it is saved.
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Rules.h"

namespace {

void ADOQueryAnaliz_TabloNewRecord(Dataset& dataSet) {
  const QString empty(QLatin1String(""));
  const QString none = QStringLiteral("Yok");
  const QString value = QStringLiteral("Değer");
  setIfPresent(dataSet, L("Uzunluk"), 100);
  setIfPresent(dataSet, L("Parantez_Cinsi"), empty);
  setIfPresent(dataSet, L("Sart_Cinsi"), none);
  setIfPresent(dataSet, L("Goruntu"), QStringLiteral("False"));
  setIfPresent(dataSet, L("Sadece_Islem"), QStringLiteral("True"));
  setIfPresent(dataSet, L("ilk_Deger"), empty);
  setIfPresent(dataSet, L("ilk_Deger_Tip"), value);
  setIfPresent(dataSet, L("Son_Deger"), empty);
  setIfPresent(dataSet, L("Son_Deger_Tip"), value);
  setIfPresent(dataSet, L("ilk_Kasilas_Tur"), none);
  setIfPresent(dataSet, L("Son_Kasilas_Tur"), none);
  setIfPresent(dataSet, L("ic_Sart_Cinsi"), none);
}

void ADOQueryAnaliz_TabloBeforePost(Dataset& dataSet) {
  // A field that is changed later keeps its name and mask.
  if (dataSet.state() != DatasetState::Insert) return;
  if (Field* alan = fieldIfAny(dataSet, L("Alan"))) {
    // "Stok.Mal_Kodu" is the field "Mal_Kodu"; an Alan without a table is
    // its own name.
    const QString text = alan->asString();
    const int dot = text.indexOf(QLatin1Char('.'));
    setIfPresent(dataSet, L("Alan_Ismi"), dot < 0 ? text : text.mid(dot + 1));
  }
  if (textOf(dataSet, L("Tipi")) != QLatin1String("Rakam")) return;
  // Numbers are shown with the price display format of the settings.
  const QString format = setting(L("Fiyat_Duyar"));
  setIfPresent(dataSet, L("Mask_Edit"), format.isNull() ? QString(QLatin1String("")) : format);
}

}  // namespace

void wireAnalysisRules(TDataModule2& m) {
  m.ADOQueryAnaliz_Tablo.onNewRecord = ADOQueryAnaliz_TabloNewRecord;
  m.ADOQueryAnaliz_Tablo.beforePost = ADOQueryAnaliz_TabloBeforePost;
}
