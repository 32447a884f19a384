// The windows of the cash desks, banks and currencies.
#pragma once

// Registers them with the window registry; called once at start.
void registerCashbankWindows();
