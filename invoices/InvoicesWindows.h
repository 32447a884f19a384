// The windows of the sales and purchase invoices.
#pragma once

// Registers them with the window registry; called once at start.
void registerInvoicesWindows();
