// The movement of a received order on its customer's account: with
// Ana_Sistem2.Siparile_Carilestir "True" an order received from a customer
// (a kind with siparisCariSatiri) owes its open amount Kalan_Miktar in one
// Cari row of its own, keyed Kayit_No + "SPR" + Kayit_No ("125SPR125"),
// which every save of the header writes again and the order's delete
// removes. A sale invoiced from the order (Siparis_K "S") then posts no
// instalments of its own (invoices/Satis_Islem_Taksit.h).
#pragma once
#include <QString>

class Ticari_Belge;

// The key of the order's movement.
QString Siparis_Cari_Anahtari(qint64 kayitNo);

// After the header's save, in its transaction: the row written from the
// header (debit Kalan_Miktar in Kalan_Kur, its local amount at the
// document's rate, the document's rate of Kalan_Kur as TL_Deger), or
// removed when the order owes nothing (Kalan_Miktar 0), is cancelled, has
// no account (Cari_Kod), or the company does not post orders (the setting
// off). Nothing for a kind
// without the row.
void Siparis_Cari_Yaz(Ticari_Belge& belge);

// The order's movement goes (its delete), in the running transaction.
void Siparis_Cari_Sil(Ticari_Belge& belge);
