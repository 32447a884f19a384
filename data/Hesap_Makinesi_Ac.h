// The calculator for the focused control of an entry window: Ctrl+L in
// every entry window comes here (through the platform's entry keys), and a
// window with keys of its own calls it with itself and its active control.
#pragma once

class QWidget;

// Opens the calculator TFormParaDonustur, or brings the open one to the
// front, showing the value of the number field behind control (the field of
// a data-aware edit, or of a data grid's current column; 0 when the field is
// empty). A control without a number field opens nothing. The calculator
// never writes back into the field.
void Hesap_Makinesi_Ac(QWidget* form, QWidget* control);
