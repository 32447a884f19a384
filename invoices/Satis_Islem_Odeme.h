// The invoice's payment rows (Kapali_Fatura, Fatura_Belgesi::TableKapali_Fatura):
// the events of their dataset, the guard of a row whose document moved on,
// and their postings to the current account (Cari rows "Z", "K", "N", "Vi",
// "MAO" through TableAktifCari). Cheque and note rows post through the
// invoice's linked slip (invoices/Satis_Islem_Cek_Senet.h).
#pragma once
#include <QString>
#include <QStringList>

class Dataset;
class Fatura_Belgesi;

// Binds the events of the payment dataset. Called once by Fatura_Belgesi.
void Odeme_Olaylarini_Bagla(Fatura_Belgesi& fatura);

// Whether the current payment row may no longer be changed or deleted
// because what it moved has moved on. An empty `sessiz` shows the cheque
// guard's own box; any text keeps it silent.
bool Odeme_Kullanildi_Mi(Fatura_Belgesi& fatura, const QString& sessiz = {});

// Posts the current payment row: the account rows of its kind, or its
// line of the linked cheque slip. Nothing while the invoice does not post
// to the account (its profile's Cari_Entegre not "True", or cancelled).
void Odeme_Isle(Fatura_Belgesi& fatura);
// Writes or deletes the Cari rows of the current (non-cheque) payment row.
void Odeme_Cari_Isle(Fatura_Belgesi& fatura);
// Removes what a payment row of kind `tur` posted.
void Odeme_Kaydini_Geri_Al(Fatura_Belgesi& fatura, const QString& tur);

// Sets the cheque, note and open-account amounts (Cek_, Senet_,
// AcikHesap_ with their _TL twins) of the movement being edited to 0.
void Cari_Diger_Yanlari_Sifirla(Dataset& hareket);

// The payment rows' part of the header's after-save, for an invoice with
// payment rows: the rest row follows the header; with posting switched on
// again (the profile's Cari_Entegre back to "True", the cancel mark taken
// off) every row is posted anew, and switched off or cancelled by this save
// every row's postings go.
void Odeme_Baslik_Sonrasi(Fatura_Belgesi& fatura);

// The eight payment kinds a row takes, in the order the picker offers
// them: "Nakit", "Açık Hesap", "Visa", "Mail Order", then the cheques and
// notes received and given.
QStringList Odeme_Turleri();

// A payment row's age as the window shows it: whole days with thousands
// grouping, a blank and "Gün" ("10 Gün").
QString Yasi_Metni(double gun);
