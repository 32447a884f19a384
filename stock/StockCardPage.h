// The page "Genel Bilgiler" that the stock card (TFormStok) and the quick
// card (TFormStokEkle) share: the four sale and two purchase prices, each
// with its VAT rate and VAT state, the discounts and the critical quantity
// below them, and the stock totals beside them, shown only. The two windows
// number their controls apart; the numbers and captions are theirs.
#pragma once
#include <QString>
#include <vector>

class Dataset;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class QGridLayout;
class QWidget;

namespace stockcard {

// A data edit named DBEdit<no> on field of the card, lockable (LockableEdit),
// right-aligned with the number format when number is set.
DBEdit* cardEdit(QWidget* owner, Dataset* card, int no, const char* field, bool number);

struct PricePageNames {
  int priceEdits[6];           // DBEdit<n> of Satis_Fiyat1 .. 4, Alis_Fiyat1, 2
  const char* priceCaptions[6];
  int firstVatLookup;          // DBLookupComboBox<n>, one per price row in order
  int discountEdits[3];        // DBEdit<n> of Iskonto, Onceki_Mal_Alis, Kritik
  struct Total {
    int edit;                  // DBEdit<n>
    const char* field;
    const char* caption;
    int row;                   // row of the page grid, in the columns beside the prices
  };
  std::vector<Total> totals;
  int minimumEditWidth;
};

struct PricePage {
  DBEdit* prices[6];
  DBLookupCombo* vatRates[6];
  DBComboBox* vatStates[6];  // DBComboBox1 .. 6
  DBEdit* discounts[3];
  std::vector<DBEdit*> totals;  // locked, reached by a click only
  QGridLayout* grid;
};

// Builds the page into sheet (its captions Label9 onwards, in the order
// the page reads) over the card's fields.
PricePage buildPricePage(QWidget* sheet, Dataset* card, const PricePageNames& names);

}  // namespace stockcard
