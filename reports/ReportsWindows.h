// The report windows of the stock, accounts, VAT and period reports.
#pragma once

// Registers them with the window registry; called once at start.
void registerReportsWindows();
