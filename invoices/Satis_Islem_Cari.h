// The invoice's own rows in the current account (Cari), each written through
// DataModule1->TableAktifCari (found by its key Cari_Kodu_A, edited or
// appended, posted: its ledger rows follow) inside the caller's transaction:
//
//   VAT row           n + "BKDV" (sale side) / n + "AKDV" (purchase side)
//   down payment      n + "KB" / n + "KA"; an invoice made from an order
//                     (Siparis_Kayit_No > 0) takes over the order's row,
//                     order + "KB"
//   each instalment   its Taksitler row's Kayit_No + "F"
//
// with n the header's Kayit_No. The side is the kind's cariTarafi: a sale
// side invoice debits the account (Cari_Borc), a purchase side one credits it
// (Cari_Alacak); every rule below is written once and mirrored by the side.
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class Dataset;
class Fatura_Belgesi;
class Ticari_Belge;

// What every writer of the invoice's movements shares (its own rows and its
// payment rows'):
// the invoice number as text, the whole number, empty when there is none;
QString faturaNo(Dataset& h);
// an amount in local money at the invoice's rates;
double yerel(Ticari_Belge& belge, const QString& kur, double tutar);
// the invoice's own rate of a currency (Islem_Kur), invalid without a row;
QVariant belgeKuru(Ticari_Belge& belge, const QString& kur);
// the movement of a key through TableAktifCari, edited or appended with the
// key, filled and posted (its ledger rows follow in the same transaction;
// a found row that already holds every value is left alone), and its delete.
void hareketYaz(const QString& key, const std::function<void(Dataset&)>& doldur);
void hareketSil(const QString& key);

// The keys of the header's VAT and down-payment rows; empty for a header not
// saved or of a kind that is no invoice.
QString Kdv_Cari_Anahtari(Ticari_Belge& belge);
QString Pesinat_Cari_Anahtari(Ticari_Belge& belge);

// A down payment (Pesinat ≠ 0) can only be posted in cash ("Nakit", also an
// empty kind) or by card ("Visa"): any other kind refuses the header's save
// with "<kind> Peşinat Ödeme Çeşidi Olarak Kullanılamaz...!" ("Peşinat"),
// shown once the save's transaction has ended.
void Pesinat_Cesidi_Kontrol(Ticari_Belge& belge);

// The day a card payment is settled: "Her Ayın" day d (the whole days of
// Ortalama_Gun) of the invoice's month when d is after the invoice's day,
// else of the next month; "Gelecek Ayın" day d of the next month; anything
// else the invoice's date plus Ortalama_Gun days. A day the month lacks is
// the month's last day (31 in April: 30 April).
QDate Kart_Odeme_Tarihi(const QDate& tarih, const QString& odemeTarSekli, double ortalamaGun);

// Writes, rewrites or deletes the header's VAT row (wanted when Kdv_Ayri is
// "True" or "A" and Kdv above 0, in local money) and its down-payment row
// (cash: Kasa side and both account sides; card: the bank side net of the
// bank's commission, the account sides net of the customer's card charge;
// the debit of a sale, the credit of a purchase, is 0 when the invoice is
// paid by instalments, Pesin_Taksit or Satir_Taksit "True"). The caller has
// decided on the posting profile and the cancel mark.
// Satis_Cari_Kaydi and Alis_Cari_Kaydi name the two sides of the same rule:
// each runs it for the header's kind, whatever side that is.
// Without pesinatDahil only the VAT row is posted: a line's save changes
// the invoice's VAT, never its down payment.
// The invoice's rows in the account are read in one statement
// (readMovementsAhead) for these rows and the plan's: unless the lines carry
// plans of their own (Satir_Taksit "True"), the caller writes the plan next
// (Taksit_Olustur, which ends the read), with nothing in between.
void Cari_Kaydi(Ticari_Belge& belge, bool pesinatDahil = true);
inline void Satis_Cari_Kaydi(Ticari_Belge& belge) { Cari_Kaydi(belge); }
inline void Alis_Cari_Kaydi(Ticari_Belge& belge) { Cari_Kaydi(belge); }

// Removes the header's VAT and down-payment rows (n + "BKDV", "AKDV", "KB",
// "KA", "DKA", "DKB"): the invoice no longer posts to the account.
void Fatura_Cari_Satirlarini_Sil(Ticari_Belge& belge);

// The Cari row of the current TableTaksitler row, under key: deleted when
// the amount lies within ±0.09 (no instalment) or the posting profile does
// not post to accounts; an amount below −0.09 refuses the save ("Negatif
// Değerde İşlem Yapıyorsunuz...!", "Negatif Değer"). Sides by Odeme_Sekli:
// "Açık Hesap" and "Nakit" the account side of the invoice, "Senet" and
// "Çek" the other account side with the note or cheque side; any other
// kind writes no side. A plan of one row carries the header's Aciklama.
// Nothing for a kind that is no invoice.
void Taksit_Cari_Yaz(Fatura_Belgesi& fatura, const QString& key);
// The same for the current ADOQuerySatir_Taksit row (a per-line
// instalment): deleted only at exactly 0, sides for "Açık Hesap" and "Nakit"
// alone, no description and no Alt_Table.
void Satir_Taksit_Cari_Yaz(Fatura_Belgesi& fatura, const QString& key);
// Deletes the Cari row of key, for the invoice kinds only.
void Taksit_Cari_Sil(Ticari_Belge& belge, const QString& key);
