#include "stock/StockWindows.h"

#include "platform/WindowRegistry.h"

void registerStockWindows() {
  // The stock card, its parameter windows and the stock search register
  // here as they are built.
}
