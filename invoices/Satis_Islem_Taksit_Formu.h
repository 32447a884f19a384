// The instalment plan of an open invoice as the user asks for it: the
// command that opens the plan window ("Taksit Formu", invoices/Taksit.h) and
// the plan's writing that the window's buttons run. The rows are those of
// Fatura_Belgesi::TableTaksitler; their own events (refusals, balancing,
// account rows) stay with the dataset.
//
// A plan of n instalments is n rows keyed Kayit_No + "T" + 1..n
// (Taksit_Cari_Kod), each the amount to split divided by n, in Kalan_Kur,
// due on Kalan_Vade_Tar moved on by 0..n-1 calendar months (the month's
// last day when it is shorter); no due date without a start date.
#pragma once
#include <QString>

class Fatura_Belgesi;
class QWidget;

// The amount of one instalment: Bolunecek_Tutar (invoices/Satis_Islem_Taksit.h) over Taksit_Say (the whole
// amount for a count of 0 or less), in full precision.
double Taksit_Tutari(Fatura_Belgesi& fatura);

// A header being edited is saved (a refusal is shown); one still being
// edited after that is given up. What leaving the count, the down payment
// or its currency of the plan window does, and its closing.
void Bekleyen_Basligi_Kaydet(Fatura_Belgesi& fatura);

// "&Taksitlendir" of the invoice window: the plan window, modally over
// owner, while the invoice has no payment rows; otherwise the notice
// "Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!" ("Hesap
// Planı") and nothing opens.
void Taksitlendir1Click(Fatura_Belgesi& fatura, QWidget* owner);

// "Taksitlendir (F7)": the plan written anew on the user's demand. The
// header being edited is saved first. With Satir_Taksit "True" the rows
// are only read again (the current one kept). Refused with a notice, and
// nothing written, while the invoice has payment rows ("Hesap Planı") or
// is cancelled ("İptal Fatura"). Otherwise, in one transaction: every row
// is deleted when the count changed since the header's edit began, then
// rows 1..Taksit_Say are written by key (an existing one edited, a missing
// one added), with the instalment amount, due date and Kalan_Kur. The
// last instalment is not balanced meanwhile. False when refused.
bool Taksit_Plani_Yaz(Fatura_Belgesi& fatura);

// "&Kopyala": the current row's Miktar copied to the instalments from its
// position in the plan (counted from 1 in due-date order) to Taksit_Say,
// each re-dated as in the plan, in one transaction; then the current row is
// saved once more, balancing the last one, and the rows read again with
// the current one kept. Refused with a notice while the invoice had a
// closing payment operation (Kapali_Fatura, "Kapalı Fatura") or is
// cancelled ("İptal Fatura"). False when refused or there is no row.
bool Taksit_Kopyala(Fatura_Belgesi& fatura);
