// The windows of the cheque and note portfolio and its slips.
#pragma once

// Registers them with the window registry; called once at start.
void registerChequesWindows();
