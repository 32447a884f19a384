/*
 * Reads one stock card and turns it into a grid of price levels. FormShow opens the card by
 * malKodu_, whose afterOpen handler reads the special codes, then walks kLevels and fills two
 * parallel lists: the texts of the grid rows and, in levels_, the map that chosen() returns for
 * the same row number. setItem must therefore come before the first show.
 */
#include "documents/Satis_Fiyat.h"

#include <QHeaderView>
#include <QTableWidget>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"

TFormSatis_Fiyat* FormSatis_Fiyat = nullptr;

namespace {

constexpr int kRowHeight = 20;

// One price level of a card: the right (and special-code column) of its
// name, its title and the card's fields of its price, currency, VAT rate
// and VAT state.
struct Level {
  // Used twice: as the name asked of mayShowPrice and as the column read from Stok_Ozel_Kod.
  const char* right;
  const char* title;
  const char* price;
  const char* currency;
  // The VAT names follow no single pattern (Kdv_Orani, then Kdv_Orani2, but Alis_Kdv1), so they
  // are spelled out for each level.
  const char* vatRate;
  const char* vatState;
};

// clang-format off
constexpr Level kLevels[] = {
    {"Satis_Fiyat1", "Satış Fiyatı1", "Satis_Fiyat1", "Satis_Kur1", "Kdv_Orani",  "Kdv_Durum"},
    {"Satis_Fiyat2", "Satış Fiyatı2", "Satis_Fiyat2", "Satis_Kur2", "Kdv_Orani2", "Kdv_Durum2"},
    {"Satis_Fiyat3", "Satış Fiyatı3", "Satis_Fiyat3", "Satis_Kur3", "Kdv_Orani3", "Kdv_Durum3"},
    {"Satis_Fiyat4", "Satış Fiyatı4", "Satis_Fiyat4", "Satis_Kur4", "Kdv_Orani4", "Kdv_Durum4"},
    {"Alis_Fiyat1",  "Alış Fiyatı1",  "Alis_Fiyat1",  "Alis_Kur1",  "Alis_Kdv1",  "Alis_Kdv_Durum1"},
    {"Alis_Fiyat2",  "Alış Fiyatı2",  "Alis_Fiyat2",  "Alis_Kur2",  "Alis_Kdv2",  "Alis_Kdv_Durum2"},
};
// clang-format on

}  // namespace

TFormSatis_Fiyat::TFormSatis_Fiyat(QWidget* parent)
    : StringGridPicker(parent, true),
      stok_(std::make_unique<Dataset>()),
      ozelKod_(std::make_unique<Dataset>()),
      TableSatis_Fiyat(*stok_),
      ADOQueryOzel_Kod(*ozelKod_) {
  setObjectName(L("FormSatis_Fiyat"));
  setWindowTitle(L("Satış Fiyatı"));
  TableSatis_Fiyat.name = L("TableSatis_Fiyat");
  ADOQueryOzel_Kod.name = L("ADOQueryOzel_Kod");
  if (DataModule1) {
    TableSatis_Fiyat.setConnection(&DataModule1->ADOZNT);
    ADOQueryOzel_Kod.setConnection(&DataModule1->ADOZNT);
  }
  TableSatis_Fiyat.setSql(L("Select * From Stok Where Mal_Kodu=:Mal_Kodu"));
  ADOQueryOzel_Kod.setSql(L("Select * From Stok_Ozel_Kod Where Mal_Kodu=:Mal_Kodu"));
  // Opening the card brings its special codes along; closing first lets the query take the new
  // Mal_Kodu.
  TableSatis_Fiyat.afterOpen = [this](Dataset&) {
    ADOQueryOzel_Kod.close();
    ADOQueryOzel_Kod.setParam(L("Mal_Kodu"), malKodu_);
    ADOQueryOzel_Kod.open();
  };
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The minimum is set along with the default, as the one derived from the style may be above 20
  // pixels.
  StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  setTitles({L("Fiyatı Türü"), L("Fiyatı"), L("Kur"), L("Kdv Oranı"), L("Kdv Durum"), L("Özel Kod")},
            {122, 127, 78, 73, 64, 126});
  setFixedSize(700, 240);
  FormSatis_Fiyat = this;
}

TFormSatis_Fiyat::~TFormSatis_Fiyat() {
  if (FormSatis_Fiyat == this) FormSatis_Fiyat = nullptr;
}

void TFormSatis_Fiyat::showEvent(QShowEvent* event) {
  StringGridPicker::showEvent(event);
  // A dialog can get more than one show event; the list is read on the first, so a later one does
  // not rebuild it.
  if (shown_) return;
  shown_ = true;
  FormShow();
  StringGrid1->setFocus();
}

void TFormSatis_Fiyat::FormShow() {
  TableSatis_Fiyat.close();
  TableSatis_Fiyat.setParam(L("Mal_Kodu"), malKodu_);
  TableSatis_Fiyat.open();
  levels_.clear();
  QVector<QStringList> rows;
  // An unknown item leaves the grid without rows and levels_ empty.
  if (!TableSatis_Fiyat.isEmpty()) {
    // One format serves price and VAT rate; it shapes the cells, while the map keeps the
    // unformatted numbers.
    const QString format = Fiyat_Formati;
    const bool codes = !ADOQueryOzel_Kod.isEmpty();
    for (const Level& level : kLevels) {
      // A hidden level goes into neither list, so row numbers still match: without Satis_Fiyat2,
      // row 1 is Satis_Fiyat3 in both.
      if (!currentuser::mayShowPrice(L(level.right))) continue;
      const double price = numberOf(TableSatis_Fiyat, L(level.price));
      const double rate = numberOf(TableSatis_Fiyat, L(level.vatRate));
      const QString ozelKod = codes ? textOf(ADOQueryOzel_Kod, L(level.right)) : QString();
      const QStringList cells{L(level.title),
                              displayformat::formatNumber(format, price),
                              textOf(TableSatis_Fiyat, L(level.currency)),
                              displayformat::formatNumber(format, rate),
                              textOf(TableSatis_Fiyat, L(level.vatState)),
                              ozelKod};
      rows.append(cells);
      levels_.append(QVariantMap{{L("Fiyat_Turu"), cells.at(0)},
                                 {L("Fiyat"), price},
                                 {L("Kur"), cells.at(2)},
                                 {L("Kdv_Orani"), rate},
                                 {L("Kdv_Durum"), cells.at(4)},
                                 {L("Ozel_Kod"), ozelKod},
                                 {L("Cells"), cells}});
    }
  }
  setRows(rows);
}

QVariant TFormSatis_Fiyat::chosen() const {
  const int row = currentRow();
  // No current row, or an empty list, gives an invalid QVariant.
  if (row < 0 || row >= levels_.size()) return {};
  return levels_.at(row);
}
