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
};

// Opens the search modally as a picker; the chosen card codes (Mal_Kodu),
// empty when cancelled or when the list had no row. With several false
// only the first chosen card is handed back.
QStringList pickStock(const StockPick& request);
