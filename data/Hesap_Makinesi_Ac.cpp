#include "data/Hesap_Makinesi_Ac.h"

#include "platform/EntryForm.h"

void Hesap_Makinesi_Ac(QWidget* form, QWidget* control) { openCalculator(control, form); }
