// Invoicing a repair form through the invoice window.
#pragma once

class Ariza_Formu;
class QWidget;

// "Servis İşlemlerini Faturalandır/Güncelle" on the form's current header.
void Servis_Faturalandir(Ariza_Formu& form, QWidget* owner);
// "Servis Faturasına Git".
void Servis_Faturasina_Git(Ariza_Formu& form, QWidget* owner);
