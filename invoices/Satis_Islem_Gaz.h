// The invoice window's commands over gas-cylinder delivery notes.
#pragma once

class TFormSatis_Islem;

// "Faturaki Gaz İrsaliyeleri": a pending header is saved first ("Kaydet
// (F2)" while it is enabled; still enabled afterwards, nothing opens); then
// the invoice's list of gas delivery notes ("Faturaki İrsaliyeler").
void Faturaki_Gaz_Irsaliyeleri(TFormSatis_Islem& pencere);
// "Toplu Faturalandırma": saved the same way, then the window "Gaz
// İrsaliyelerini Faturalandır" over the window's invoice.
void Toplu_Faturalandirma(TFormSatis_Islem& pencere);
