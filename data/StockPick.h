// Picking stock cards: every window that needs an item (document lines,
// report filters, service forms, count sheets) opens the stock search
// "TFormCinsAra" as a picker through this one call.
#pragma once
#include <QString>
#include <QStringList>

class QWidget;

struct StockPick {
  QString text;          // an initial code (searched at once as a prefix)
  bool service = false;  // service cards only, the window relabelled for services
  bool several = false;  // several rows may be chosen (the standard grid's selection)
  QStringList disabled;  // commands switched off by their names: "BitBtn5" (F8), "BitBtn6" (F5), "BitBtn7" (F12)
  QWidget* owner = nullptr;
  QString name;  // an initial name (searched at once as a prefix) when no code is given
};

// What the search ended with, for an opener that also treats a search that
// found nothing.
struct StockPickResult {
  bool accepted = false;  // closed with OK
  QStringList codes;      // the chosen card codes, as pickStock hands them back
  // What the code and name boxes held when the search closed.
  QString codeText, nameText;
  // Closed with OK over an empty (or closed) list.
  bool nothingFound() const { return accepted && codes.isEmpty(); }
};

// Opens the search modally as a picker; the chosen card codes (Mal_Kodu),
// empty when cancelled or when the list had no row. With several false
// only the first chosen card is handed back.
QStringList pickStock(const StockPick& request);
// The same, telling a search that found nothing from a cancelled one.
StockPickResult pickStockResult(const StockPick& request);
