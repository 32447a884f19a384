// The calculators for the focused control of an entry window.
//
// Ctrl+L in every entry window opens the shared calculator window (through
// the platform's entry keys), and a window with keys of its own calls
// Hesap_Makinesi_Ac with itself and its active control.
//
// The document windows' "Hesap Makinası" command (F7 in the delivery note,
// the invoice, the order) is one call, calculateIntoField, which opens the
// modal calculator TFormHesapMakinasi by name and writes its result back.
#pragma once

class QWidget;

// Opens the calculator TFormParaDonustur, or brings the open one to the
// front, showing the value of the number field behind control (the field of
// a data-aware edit, or of a data grid's current column; 0 when the field is
// empty). A control without a number field opens nothing. The calculator
// never writes back into the field.
void Hesap_Makinesi_Ac(QWidget* form, QWidget* control);

// When control edits a writable number (isWritableNumberField,
// platform/DataControls.h: a data-aware edit, or a data grid's current
// column, over a data field of a number type that neither the field nor the
// edit or column makes read-only), opens the calculator TFormHesapMakinasi
// modally over form, starting from the field's value (0 when it is empty);
// on OK the field's dataset goes into editing when it browses and the field
// takes the calculator's result. Text typed into the control and not yet
// written is written first, so the calculator starts from what the user
// sees (a refusal of that text throws, as leaving the control would show
// it). Returns whether the field took a result; any other control opens
// nothing and gives false. A refusal of the result by the field's rules
// throws to the caller's guard.
bool calculateIntoField(QWidget* form, QWidget* control);
