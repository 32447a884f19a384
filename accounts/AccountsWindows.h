// The windows of the current accounts and the chart of accounts.
#pragma once

// Registers them with the window registry; called once at start.
void registerAccountsWindows();
