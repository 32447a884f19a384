/*
 * Shows a currency price list in a fixed-size, three-column grid, adding titles, widths and
 * initial focus to the shared grid picker; the global pointer follows the last dialog built and is
 * cleared when that one dies.
 */
#include "documents/Doviz_Satis_Fiyat.h"

#include <QTableWidget>

#include "data/Fields.h"

TFormDovizSatisFiyat* FormDovizSatisFiyat = nullptr;

TFormDovizSatisFiyat::TFormDovizSatisFiyat(QWidget* parent) : StringGridPicker(parent, true) {
  setObjectName(L("FormDovizSatisFiyat"));
  setWindowTitle(L("Dövizlere Göre Satış Fiyatı"));
  setTitles({L("Döviz"), L("Fiyat"), L("Fiyat+Kdv")}, {63, 172, 164});
  setFixedSize(440, 260);
  FormDovizSatisFiyat = this;
}

TFormDovizSatisFiyat::~TFormDovizSatisFiyat() {
  if (FormDovizSatisFiyat == this) FormDovizSatisFiyat = nullptr;
}

void TFormDovizSatisFiyat::showEvent(QShowEvent* event) {
  StringGridPicker::showEvent(event);
  StringGrid1->setFocus();
}
