// Composite products on document lines. A composite is a stock card whose
// components are listed in its product tree (Urun_Agaci); entered on a
// document line it is replaced by one line per plain component, each tagged
// with the composite's code in Per_Ozel_Kod, in the quantities the tree gives
// through every level. The document windows call these routines from their
// stock-code change events on their own line dataset (`lines`); the
// produced-product list folds the component lines back with
// Uretilen_Urun_Topla.
//
// - A product tree that contains itself, directly or through other products,
//   is refused with a UserError naming the product, before any line changes.
// - The expansion of one entry is one transaction on the lines' connection:
//   a failure leaves no component line of it behind.
// - The tree is read with bound statements of our own: the shared tree
//   queries (ADOQueryUretim_Kisim, ADOQueryUrun_Agaci) stay where the stock
//   card left them.
#pragma once
#include <QString>
#include <QVector>
#include <functional>

class Dataset;

// Whether a card's Uretilen_Urun, or a tree row's Mamul_Durum, marks a
// composite: "*" (what older data holds) or "True" (what the product-tree
// rule writes). The one place that decides it.
bool isCompositeMark(const QString& value);

// Takes the pending line of `lines` over when its stock code is a composite.
// malKodu is looked up on DataModule2->TableStok (empty: the card current
// there). A composite whose Bilesik_Fiyat is not "True" loses its pending
// line; the number of products is `quantity` when oldTotal is not 0, else it
// is asked (a cancelled question ends here). For a number above 0 the
// component lines of this composite already in document islemNo are set
// (replace non-zero) or increased (replace 0) to the number's quantities,
// and re-priced when oldTotal is above 0 (each line's amount times
// newTotal / oldTotal, over its quantity, net of VAT unless the line's
// prices include it); without such lines the components are added with
// Bilesen_Ekle. Returns true then. A card whose Bilesik_Fiyat is "True"
// stays one line: its Fiyat becomes the sum of its components' Satis_Fiyat1
// times their tree quantities plus its own Satis_Fiyat1. Returns false when
// the caller keeps the line as entered.
// fill, when given, fills each appended component line from its card (see
// Bilesen_Ekle). done, when given, runs after the last component line,
// inside the entry's transaction (the document writes its header's totals
// there once for all of them).
using Bilesen_Doldur = std::function<void(const QString& malKodu)>;
bool Bilesik_Urun_Ekle(Dataset& lines, int islemNo, double replace, const QString& malKodu, double newTotal,
                       double oldTotal, double quantity, const Bilesen_Doldur& fill = {},
                       const std::function<void()>& done = {});

// Adds the plain components of `quantity` products malKodu to `lines`, each
// tagged `tag`: a line of the component with that tag is increased, else a
// line is appended (Mal_Kodu, Miktar, Per_Ozel_Kod; the dataset's own rules
// fill the rest). A component reached through several products is summed
// into one line. One transaction. The code of a line appended while the
// code field's own change rule runs (a composite typed as a code) does not
// run that rule again: fill, when given, is called with the component's
// code right after it was set, before the quantity.
void Bilesen_Ekle(Dataset& lines, const QString& malKodu, const QString& tag, double quantity,
                  const Bilesen_Doldur& fill = {});

// The quantity of `component` in `quantity` products `product`, through
// every level of the tree; 0 when it does not occur.
double Bilesen_Miktari(const QString& component, const QString& product, double quantity);

// One row of the folded lines: a composite gathered from its component
// lines, or (when asked for) a plain line as it is.
struct ProducedProduct {
  QString code, name, unit;
  double quantity = 0;
  double amount = 0;       // the lines' Kalan
  double localAmount = 0;  // the lines' TLTutar
};

// Folds the component lines of `lines` into one row per composite, in the
// order the composites first occur: the amounts summed, the quantity taken
// from the first of its lines whose component still has a quantity in the
// tree (line quantity / component quantity per product; 0 when none has).
// A line of a composite without tree rows is left out. With a non-empty
// flag, plain lines are listed too and the report table Uretilen_Fatura is
// filled anew with the rows whose quantity is not 0 (one transaction on the
// report connection). Reads the rows where the dataset holds them, without
// moving it: a line being edited counts as it was before the edit.
QVector<ProducedProduct> Uretilen_Urun_Topla(Dataset& lines, const QString& flag);
