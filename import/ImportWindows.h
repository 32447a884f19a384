// The windows of the data import: the stock list pasted from a spreadsheet,
// the stock data pulled from a main server and from Access files, and the
// migration tool that brings over the data of a former system.
#pragma once

// Registers them with the window registry; called once at start.
void registerImportWindows();
