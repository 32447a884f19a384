// The registrations of the import windows, one function per unit, called by
// registerImportWindows.
#pragma once

void registerAktarim_TabWindows();  // stock list pasted from a spreadsheet
void registerDisVeriAlWindows();    // stock data from a main server and Access files
void registerMorva_CovertWindows();  // the migration tool
