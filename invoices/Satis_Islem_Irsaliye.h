// The invoice and its delivery notes and orders: the note an invoice makes
// of its lines, the uninvoiced notes and the open orders of its account
// taken in, and the lists of the notes and orders its lines came from. Each
// command saves what is typed first and writes in one transaction, with the
// rows it writes locked at its start (the invoice's header, the notes'
// headers, every item), so that a refusal or a failure leaves nothing of it.
#pragma once
#include <QtGlobal>

class Fatura_Belgesi;
class QWidget;

// "İrsa&liyele Kes": the delivery note of the invoice's lines that have none
// yet. Refused with a box on a header whose Fis_Turu is not "Fatura" or
// without Fatura_No, silently while the invoice waits for approval, with a
// notice on an invoice with payment rows or cancelled, with a box when every
// line has its note. Then, in one transaction: the note (header, rate rows,
// one line per invoice line, Faturanin_Irsaliyesini_Yaz), and each of those
// invoice lines pointed at it (Irsaliye_no) through the invoice's own line
// rules; under a profile with Stok_Entegre "True" a line that moved no
// stock becomes a stock line (Stok "EVET", Kalan_Miktar 1) as it is. Then
// the note is opened (Irsaliye_Penceresi_Ac). Returns the note's Kayit_No,
// 0 when none was made.
qint64 Irsaliyele_Kes(Fatura_Belgesi& fatura, QWidget* owner);

// Opens the delivery note notKayitNo in the note window (asked by name,
// TFormIrsaliye, with the note's key and kind), owned by owner.
void Irsaliye_Penceresi_Ac(QWidget* owner, qint64 notKayitNo);

// "Faturalanmamış İrsaliyeler": the uninvoiced notes of the invoice's
// account and kind chosen in TFormF_Siz_Irsaliye become lines of the
// invoice. In one transaction: each chosen note still free under its lock
// (a note another invoice took meanwhile is left out with a notice) takes
// the invoice's number, date and key and "İrsaliyelendi"; its lines (not
// "-") are copied (Kopya_Modu::Irsaliyele) and saved through the invoice's
// line rules, outside stock, except that under a profile with Stok_Entegre
// "True" a line of a note that moved no stock (Kalan_Miktar below 0, Stok
// "HAYIR") moves it now. Then the header: Faturalandi and Irsaliye
// "FATURALANDI" (Irsaliye "FATURALANDI1" when the profile is that),
// Siparis_K "S" when a note came from an order, and its account rows
// written anew (Cari_Kaydi_Yenile).
void Faturalanmamis_Irsaliyeler(Fatura_Belgesi& fatura, QWidget* owner);

// "Faturalanmamış Siparişler": the open orders of the invoice's account
// chosen in TFormF_Siz_Irsaliye (order mode) become lines of the invoice,
// each open line (not "-") in full (Siparis_Satiri_Al, Siparisten_Fatura,
// Stok "HAYIR" under the profile "FATURALANDI1", else "EVET"), a line the
// negative-stock check refuses left out with its notice; then the general
// discount and expense are rebuilt (Genel_Indirim_Masraf_Yenile). One
// transaction.
void Faturalanmamis_Siparisler(Fatura_Belgesi& fatura, QWidget* owner);

// "Faturadaki İrsaliyeler" (siparis false: the notes the lines name; not on
// a "Fiş" or an "İrsaliyeli Fatura", which are told so) and "Faturada
// Bulunan Siparişler" (siparis true: the orders the lines deliver), in
// TFormFaturadakiIrsaliye.
void Faturadaki_Belgeler(Fatura_Belgesi& fatura, QWidget* owner, bool siparis);
