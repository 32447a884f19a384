/*
 * Lays out the price page over one card dataset, using the control numbers and captions that the
 * caller passes in. buildPricePage walks fixed field tables, makes a control for each field, binds
 * it to the card and places it in one grid, prices first, then discounts, then totals. The
 * returned PricePage only points at controls that the sheet owns, so it must not be used after the
 * sheet is gone. DataModule2 has to exist before the call, because the VAT rate boxes list from
 * its TableKDV.
 */
#include "stock/StockCardPage.h"

#include <QGridLayout>
#include <QLabel>

#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/NamedControls.h"
#include "stock/LockableEdit.h"

namespace stockcard {

namespace {

// Index i means the same grid row here, in the two VAT arrays and in the caller's priceEdits and
// priceCaptions: i = 4 puts Alis_Fiyat1, Alis_Kdv1 and Alis_Kdv_Durum1 in row 5.
const char* const kPriceFields[6] = {"Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3",
                                     "Satis_Fiyat4", "Alis_Fiyat1",  "Alis_Fiyat2"};
const char* const kVatFields[6] = {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"};
const char* const kVatStateFields[6] = {"Kdv_Durum",  "Kdv_Durum2",      "Kdv_Durum3",
                                        "Kdv_Durum4", "Alis_Kdv_Durum1", "Alis_Kdv_Durum2"};
const char* const kDiscountFields[3] = {"Iskonto", "Onceki_Mal_Alis", "Kritik"};
const char* const kDiscountCaptions[3] = {"Satış İskontosu", "Alış İskontosu", "Kritik Stok Miktari"};

}  // namespace

DBEdit* cardEdit(QWidget* owner, Dataset* card, int no, const char* field, bool number) {
  DBEdit* e = number ? static_cast<DBEdit*>(new LockableEdit<DBNumberEdit>(owner)) : new LockableEdit<DBEdit>(owner);
  e->setObjectName(QStringLiteral("DBEdit%1").arg(no));
  e->bind(card, L(field));
  return e;
}

PricePage buildPricePage(QWidget* sheet, Dataset* card, const PricePageNames& names) {
  PricePage p{};
  auto* grid = new QGridLayout(sheet);
  p.grid = grid;
  // Captions are numbered as they are created: headings 9 to 11, prices 12 to 17, discounts 18 to
  // 20, totals from 21. A caption inserted earlier renames the later ones.
  int labelNo = 9;
  const auto label = [&](const QString& caption) {
    const QByteArray name = "Label" + QByteArray::number(labelNo++);
    return namedLabel(sheet, name.constData(), caption);
  };

  grid->addWidget(label(L("Fiyat")), 0, 1);
  grid->addWidget(label(L("Kdv Oranı")), 0, 2);
  grid->addWidget(label(L("Kdv Durumu")), 0, 3);
  for (int i = 0; i < 6; ++i) {
    p.prices[i] = cardEdit(sheet, card, names.priceEdits[i], kPriceFields[i], true);
    auto* vat = new DBLookupCombo(sheet);
    vat->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(names.firstVatLookup + i));
    vat->setList(&DataModule2->TableKDV, L("Kdv_Orani"), L("Kdv_Orani"));
    vat->bind(card, L(kVatFields[i]));
    p.vatRates[i] = vat;
    auto* state = new DBComboBox(sheet);
    state->setObjectName(QStringLiteral("DBComboBox%1").arg(1 + i));
    state->addItems({Metin_Dahil, Metin_Dahil_Degil});
    state->bind(card, L(kVatStateFields[i]));
    p.vatStates[i] = state;
    QLabel* caption = label(L(names.priceCaptions[i]));
    caption->setBuddy(p.prices[i]);
    grid->addWidget(caption, 1 + i, 0);
    grid->addWidget(p.prices[i], 1 + i, 1);
    grid->addWidget(vat, 1 + i, 2);
    grid->addWidget(state, 1 + i, 3);
  }
  for (int i = 0; i < 3; ++i) {
    p.discounts[i] = cardEdit(sheet, card, names.discountEdits[i], kDiscountFields[i], true);
    grid->addWidget(label(L(kDiscountCaptions[i])), 7 + i, 0);
    grid->addWidget(p.discounts[i], 7 + i, 1);
  }
  // The totals the postings keep.
  for (const PricePageNames::Total& t : names.totals) {
    DBEdit* e = cardEdit(sheet, card, t.edit, t.field, true);
    lockOf(e)->setLocked(true);
    e->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(label(L(t.caption)), t.row, 4);
    grid->addWidget(e, t.row, 5);
    p.totals.push_back(e);
  }
  // Has to follow the last cardEdit call, since it reaches only the edits that already exist under
  // the sheet.
  for (DBEdit* e : sheet->findChildren<DBEdit*>()) e->setMinimumWidth(names.minimumEditWidth);
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);
  return p;
}

}  // namespace stockcard
