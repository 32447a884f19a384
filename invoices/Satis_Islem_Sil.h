// The delete of an invoice: the command, and what goes with the header
// beside the lines, rates and print extras the document engine deletes
// itself. Everything runs in the delete's one transaction: a failure at any
// step leaves the invoice and all its rows as they were.
#pragma once

class Fatura_Belgesi;

// "Fatura Sil (Ctrl+F10)": nothing without a header; an invoice with
// payment rows is refused on the notice panel ("Hesap Planı Çıkarılmış Bir
// Kayıtta Değişiklik Yapamazsınız...!", "Hesap Planı") until they are
// removed; otherwise the document's delete (Ticari_Belge::Belge_Sil: the
// question, then everything). False when nothing was deleted.
bool Fatura_Sil(Fatura_Belgesi& fatura);

// First in the document's delete (Ticari_Belge::Belge_Silinecek), while the
// header and its lines are still there, in this order:
// - an invoice waiting for approval is refused silently, one with payment
//   rows with the notice of Fatura_Sil;
// - the number goes back to the counter that gave it
//   (invoiceCounterToGiveBack, data/InvoiceCounters.h) by one statement
//   that lowers the counter only while it still holds this number: the
//   latest invoice of a series frees its number, an older one leaves the
//   counter alone. Not for a "Fiş", nor for a number the other party gave,
//   nor for an invoice taking orders whose counter the header cannot tell;
//   then the items of every line are locked;
// - the number's register row (Fat_Numarasi, Cins_No);
// - the delivery notes the invoice took are freed: with Fis_Turu "Fatura"
//   the notes its lines name (Irsaliye_no) that name no other invoice
//   (Fatura_No, Fatura_Tarih and Irs_Kayit_No emptied); with Faturalandi
//   "FATURALANDI" or "FATURALANDI1" every note whose Irs_Kayit_No is the
//   invoice (Fatura_No and Irs_Kayit_No 0), and with Sistem.Gaz_Istasyonu
//   "True" the gas notes of the invoice; each note's Irsaliye "İrsaliye";
// - the lines outside stock (Stok "HAYIR"), whose effects the engine does
//   not undo, let their source line go and lose their lots, serial, newer
//   serial and colour/size rows, as each line's own delete does;
// - every instalment with its Cari row (the per-line plans too);
// - the invoice's own Cari rows n + "BKDV", "AKDV", "KB", "KA", "DKA",
//   "DKB", whatever the VAT mode; the order's down-payment row an
//   order-made invoice took over stays, given back to the order (its
//   Ana_Table and kind) with the amounts it holds;
// - the list of delivery notes (Fat_Irsaliye_List);
// - every line of the invoice's voucher of the nine invoice kinds, whatever
//   code it stands on (the voucher goes with its last line);
// and after the commit the notice "<Cari_Kod> Cari Kodlu Kayıt
// Silindi...!" ("Fatura Sil"). Nothing for a document that is no invoice.
void Fatura_Silinecek(Fatura_Belgesi& fatura);
