// Copying one commercial document into another: a header, a line and a rate
// row field by field, by name, on any pair of datasets over Satis_Islem,
// Satis_Alt and Islem_Kur (a note's own datasets, an order's, an invoice's,
// a dataset the caller made for the target). The mode names the conversion
// and decides which fields are copied, which take fixed values and which are
// left to the target's own defaults. The caller puts the target row into
// insert or edit state and posts it.
//
// And the conversion of an open delivery note into its invoice, and the
// delivery note an invoice makes of its lines.
#pragma once
#include <QList>
#include <QString>

class Connection;
class Dataset;
class Ticari_Belge;

// The conversions. Two of them were once both told by an empty mode text:
// a note becoming its invoice and an invoice becoming its note; they are
// opposites and now have names of their own.
enum class Kopya_Modu {
  // A delivery note becomes its invoice: the note kind's invoice kind, the
  // invoice number (the note's, else the invoice kind's counter), the marks
  // "FATURALANDI", lines that move no stock and keep the note line's
  // accounting codes.
  Irsaliyeden_Fatura,
  // An order or a proforma becomes a delivery note: the note keeps its own
  // kind and totals, is shipped, its lines move stock and the caller sets
  // their quantity.
  Siparisten_Irsaliye,
  // An invoice copied into a new invoice (the invoice search's "Fatura
  // Kopyala"): everything but the invoice number, which the new invoice
  // draws at its save; serials, positions, kinds, stock flags and amounts
  // as they were.
  Fatura_Kopya,
  // An order or a proforma becomes an invoice: the party and terms, the
  // shipping marks, no totals and no amounts (the invoice sums its lines);
  // the lines move stock and the caller sets their quantity.
  Siparisten_Fatura,
  // An uninvoiced delivery note's line taken into an invoice (lines only):
  // no stock moves again, the line names its note in Irsaliye_No and keeps
  // the invoice's kind. A header copied in this mode is copied as a
  // Fatura_Kopya header.
  Irsaliyele,
  // An invoice becomes its own delivery note: the invoice kind's note kind,
  // the next delivery-note number (Baslangic.Irsaliye_Baslangic), today's
  // date, the mark "İrsaliyelendi" and Irs_Kayit_No pointing back at the
  // invoice; lines that move no stock, each naming its invoice line.
  Faturadan_Irsaliye,
  // A proforma becomes an order ("Siparişlendir"): the party, terms and
  // totals, the order kind of the proforma's kind (donusenSiparisTuru),
  // today's date, the order's number from its counter; lines naming the
  // proforma's (Irsaliyeli, Irsaliye_No), nothing of them delivered.
  Proformadan_Siparis,
  // A document copied into a new proforma (the invoice search's "Proforma
  // Kopyala"): the same, the source's kind kept, the proforma's number.
  Proforma_Kopya,
  // A received order passed to a supplier as a new given order: every field
  // the source holds (NULL ones left to the target's defaults), the kind
  // "Verilen Sipariş", no order number, lines coming in.
  Verilen_Siparise,
};

// Copies the current header of kaynak into the current row of hedef as the
// mode says. pencereTuru is the kind of the window the copy runs in (an
// invoice's kind), from which Faturadan_Irsaliye takes the note's kind;
// empty: the source's own kind. Other modes ignore it.
// In Faturadan_Irsaliye the delivery-note counter is drawn in the running
// transaction: the caller's, when it opened one around the copy and the
// post (then a refused post gives the number back).
void Baslik_Kopyala(const Dataset& kaynak, Dataset& hedef, Kopya_Modu mod, const QString& pencereTuru = {});

// Copies the current line of kaynak into the current row of hedef as the
// mode says. baslikNo is the target header's Kayit_No where the mode sets
// the line's header (the two note conversions) and 0 elsewhere; with 0 the
// target's own defaults give header and position. pencereTuru as for
// Baslik_Kopyala. An empty warehouse becomes Varsayilan_Depo_Kodu.
// A document's window that runs its line rules on the target opens its
// Belge_Islemi::Satir_Kopyalama around the copy and the post, so copied
// values are not priced again from the stock card.
void Satir_Kopyala(const Dataset& kaynak, Dataset& hedef, qint64 baslikNo, Kopya_Modu mod,
                   const QString& pencereTuru = {});

// Copies the current rate row of kaynak into the current row of hedef, for
// the header baslikNo.
void Kur_Kopyala(const Dataset& kaynak, Dataset& hedef, qint64 baslikNo);

// An invoice's own delivery note, written from the invoice's lines that
// have none yet (Irsaliye_No empty or naming no header).
struct Fatura_Irsaliyesi {
  // The note's Kayit_No; 0 when no line was left without a note (nothing
  // written).
  qint64 irsaliyeKayitNo = 0;
  // The invoice lines it took, in the order they were written; the caller
  // points each at the note (Irsaliye_No) through the invoice's own line
  // rules, in the same transaction.
  QList<qint64> faturaSatirlari;
};
// Writes the delivery note of the invoice faturaKayitNo: the header
// (Faturadan_Irsaliye, the note kind of pencereTuru, empty: of the invoice's
// kind), the invoice's rate rows and one line per invoice line without a
// note, in the order of Sira_Numarasi. In one transaction, joined to the
// caller's when it opened one; a failure rolls it back (the counter too)
// and propagates.
Fatura_Irsaliyesi Faturanin_Irsaliyesini_Yaz(Connection& c, qint64 faturaKayitNo, const QString& pencereTuru = {});

// What "&Faturalandır" came to.
struct Faturalandirma {
  enum Sonuc {
    Reddedildi,  // a check refused it; nothing written
    Mevcut,      // the note has its invoice already; nothing written
    Yazildi,     // the invoice was written and the note marked
  };
  Sonuc sonuc = Reddedildi;
  // The invoice's Kayit_No (Mevcut, Yazildi).
  qint64 faturaKayitNo = 0;
  // The note's field the user is to fill in ("Irsaliye_No", "Fatura_No"),
  // when a check refused for want of it.
  QString eksikAlan;
};

// Turns the current note of belge into an invoice: the checks in order (the
// note number, a purchase note's invoice number, a cancelled note, an
// existing invoice, a kind without an invoice kind, the invoice window
// missing from the program), each telling the user; then, in one
// transaction, the note's row locked (a note another workstation invoiced
// meanwhile is told as an existing invoice, nothing written), the invoice
// header (the account's accounting code from the customer's card when the
// note has none), its rate rows, its lines in the order of Sira_Numarasi
// and last the note's marks (Fatura_No, Fatura_Tarih, Irs_Kayit_No), the
// items of the note's lines as read under its lock locked after the
// invoice's number, and then the invoice's own postings (data/DocumentRules.h: its lines'
// after-saves, its header's save with the voucher, account rows and
// instalments), so that it is whole as one typed. Before anything is
// written the program must have the invoice's rules and the profile
// "FATURALANDI" the invoice takes must exist (else "Lütfen Fiş Türünü
// Belirleyiniz...!"). A failure rolls it all back and propagates. The
// note's header is read again afterwards.
Faturalandirma Faturalandir(Ticari_Belge& belge);
