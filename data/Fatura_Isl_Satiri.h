// The print-extras row of a document (table Fatura_Isl, one row per
// document): the values a template cannot work out itself, written by the
// document's print right before the report runs. The delivery note, the
// invoice, the order and the proforma fill it here; the print form
// (data/Fatura_Isl.h) reads it back.
#pragma once
#include <QString>

class Ticari_Belge;

// Whose row is written: each document's print adds its own extras.
enum class PrintExtrasKind {
  DeliveryNote,
  Invoice,
  // An order or a proforma: Yalniz is the words of Genel_Toplam alone,
  // whatever the header's Kdv_Ayri.
  Order,
  // Besides, Kdv_Siz_Yalniz: the words of Kdv_Matrah by the same rule
  // (kept out of a company whose Fatura_Isl has no such column yet).
  Proforma,
};

// Fills the open document's row (Ticari_Belge::TableFat_Isl, appended on the
// first print, rewritten on every later one) from its saved header and
// posts it, in one transaction:
// - Yalniz: the amount in words (Yalniz_Yaz, with the settings SKGLEEW_Alt
//   and SKGLEEW_Alt_Say and the local currency; an invoice's by
//   Fatura_Yalniz_Yaz);
// - USD: the rate of the header's Kalan_Kur, the document's own rate row
//   first, else Para's; kept as it was when neither knows the currency;
// - Son_Bakiye: with Sistem.Son_Bakiye_Fatura "True", the account's open
//   sums (DataModule1->Cari_Bakiye_Ac over Cari_Kod, "Fatura"; cheques and
//   notes only with Sistem.Cek_Senet_Dahil "True") each at its currency's
//   rate, over USD; a currency without any rate, or a USD of 0, leaves it
//   empty rather than wrong, and the currency is returned named in the
//   text "<kod> İçin Döviz Kuru Bulunamadı...!"; 0 when not asked for;
// - Kdv_Toplam, Tutar (Kdv_Matrah) and Genel_Toplam of the header.
// An invoice's row has its extras besides:
// - Kdv_1, Kdv_8, Kdv_18: the lines' VAT at that rate, 0 without such lines
//   (every rate reaches a template through the print form's Kdv.<n> values);
// - USD_1, EURO_1: the document's rates of "$" and "EURO", when it has them;
// - Irslaiye_No, Irsaliye_Tarih (and Irsaliye_List2 with Sistem.Gaz_Istasyonu
//   "True"): the delivery notes behind the lines, numbers apart by ",",
//   dates apart by "-"; at a gas station the invoice's own list
//   (Fat_Irsaliye_List) first, each entry "<date>   <number>" apart by
//   "  -  ". A list longer than its column is cut to the column.
// Returns the warning of a balance left empty, or an empty text. A failure
// leaves the row as it was and goes on to the caller.
QString Fatura_Isl_Yaz(Ticari_Belge& belge, PrintExtrasKind kind);
// The invoice's row (invoice set) or the delivery note's.
inline QString Fatura_Isl_Yaz(Ticari_Belge& belge, bool invoice) {
  return Fatura_Isl_Yaz(belge, invoice ? PrintExtrasKind::Invoice : PrintExtrasKind::DeliveryNote);
}
