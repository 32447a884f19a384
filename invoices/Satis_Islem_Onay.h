// The approval of finished invoices. An invoice the user leaves with at
// least one line is marked finished (Satis_Islem.Kesideci "K"); a user who
// works under the lock at finishing (Aktif_Is_Bitimi_Kilitle "True") may no
// longer change it while its Islem_Toplam is above 0
// (Ticari_Belge::Onay_Bekliyor), until somebody approves it from the list
// "Onaylanmayan İşlemler" (TFormOnaylanmayan_Satislar,
// invoices/Onaylanmayan_Satislar.h), which clears the mark.
#pragma once
#include <QtGlobal>

class Fatura_Belgesi;
class QWidget;
class Ticari_Belge;

// The invoice kayitNo is left: when it is not marked yet and has a line,
// Kesideci becomes "K" by one bound statement, for every user whatever his
// lock; the header shown takes the mark at once. Nothing for a document that
// is no invoice, nor while the approval list of this document is open (its
// moves through the headers are no leaving), nor the first time the window
// leaves the invoice the list approved and left it on.
void Bitmis_Isaretle(Ticari_Belge& belge, qint64 kayitNo);

// The invoice window's leaving of a header: Bitmis_Isaretle with the current
// Kayit_No whenever the header dataset scrolls to another row (a new
// header's insert and a delete included) or closes (another kind, the
// window's end), while it holds a row. Installed after any handler already
// there; a failure is shown and lets the move go on.
void Bitmis_Isaretle_Bagla(Fatura_Belgesi& fatura);

// Whether the approval list of this document is open: the window's own
// state handlers may hold back meanwhile.
bool Onay_Listesi_Acik(const Ticari_Belge& belge);

// "Onaylanmayan İşlemler" (Ctrl+F6) of the invoice window, while header and
// lines browse: the invoice shown is left (marked as above), then the list
// of the pending invoices of the window's kind opens modally over owner
// (the kind the owner's published TableIslem_Turu stands on, else the
// document's). On OK the window shows the invoice the list stood on; on an
// empty list, or when the window's headers do not hold it, the header it
// showed before. True when the list was closed with OK. The window then
// refreshes its per-record controls (Pesin_Enabled).
bool Onaylanmayanlemler1Click(Fatura_Belgesi& fatura, QWidget* owner);

// The list's actions on the invoice kayitNo, each first finding it among the
// window's headers (read again when it is not there); an invoice the window
// does not hold is opened in it alone (Ticari_Belge::Kayit_Ac). One that is
// gone refuses with "Seçilen Fatura Fatura Penceresinde Bulunamadı...!"
// ("Onaylanmayan İşlemler"). The window is left on it.
//
// "Onayla": the header edited, Kesideci emptied and saved (the invoice's
// whole save with its postings). Refused without a word while the invoice
// waits for this user's approval. True when the mark was cleared.
bool Fatura_Onayla(Fatura_Belgesi& fatura, qint64 kayitNo);
// "Peşin Onay": Fatura_Onayla, then "Peşin (F9)" (HepsiPein1Click) on it.
bool Fatura_Pesin_Onayla(Fatura_Belgesi& fatura, qint64 kayitNo);
// "Sil": the invoice's delete (Fatura_Sil, which asks). True when deleted.
bool Onay_Faturasini_Sil(Fatura_Belgesi& fatura, qint64 kayitNo);
