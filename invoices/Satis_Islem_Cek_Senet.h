// Cheques and notes taken or given with an invoice: a portfolio card taken
// onto a payment row, the picker of fitting cards, and the row's line of
// the invoice's linked cheque slip (one slip per invoice and payment kind),
// written and removed through the slip's own rules (data/Cek_Senet.cpp).
#pragma once
#include <QString>

class Fatura_Belgesi;

// Takes the card named by the current row's PortFoy onto the row.
void Portfoy_Bilgisi_Al(Fatura_Belgesi& fatura);
// Lets the user pick a fitting card for the current row.
void Portfoy_Sec(Fatura_Belgesi& fatura);
// Writes the current cheque or note row's line of the linked slip.
void Cek_Senet_Isle(Fatura_Belgesi& fatura);
// Removes the current row's line of the linked slip of kind `tur`, and the
// slip when it has no line left.
void Cek_Senet_Kaydini_Geri_Al(Fatura_Belgesi& fatura, const QString& tur);
// Whether the current cheque or note row's card has a later movement than
// the row's own; an empty `sessiz` shows the box that says so.
bool Cek_Senet_Kullanildi_Mi(Fatura_Belgesi& fatura, const QString& sessiz);
