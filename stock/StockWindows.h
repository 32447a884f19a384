// The windows of stock cards and stock movements.
#pragma once

// Registers them with the window registry; called once at start.
void registerStockWindows();
