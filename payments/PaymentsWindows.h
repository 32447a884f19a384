// The windows of the collection and payment receipts.
#pragma once

// Registers them with the window registry; called once at start.
void registerPaymentsWindows();
