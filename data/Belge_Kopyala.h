// Copying one commercial document into another: a header, a line and a rate
// row field by field, by name, on any pair of datasets over Satis_Islem,
// Satis_Alt and Islem_Kur (a note's own datasets, an order's, a dataset the
// caller made for the target). Two modes: "" (a delivery note becomes an
// invoice) and "Siparis" (an order or a proforma becomes a delivery note).
// The caller puts the target row into insert or edit state and posts it.
//
// And the conversion of an open delivery note into its invoice.
#pragma once
#include <QString>

class Dataset;
class Ticari_Belge;

// Copies the current header of kaynak into the current row of hedef: the
// party, the totals (not in "Siparis" mode), the terms, the invoice kind of
// the note's kind (data/Islem_Turleri.h faturaTuru; a kind without one
// leaves hedef's kind), the shipping and invoice marks of the mode, the
// invoice number (the source's when above 0, else the next number of the
// target kind's counter, 0 for a kind without one) and the VAT mode ("B"
// when the source has none).
void Baslik_Kopyala(const Dataset& kaynak, Dataset& hedef, const QString& mod);

// Copies the current line of kaynak into the current row of hedef. With
// baslikNo above 0 the line goes to that header, keeps its serial and
// position and, outside "Siparis" mode, takes the invoice kind of its kind;
// with 0 the target's own defaults give header and position. The line points
// back at its source (Irsaliyeli, Irsaliye_No); outside "Siparis" mode it
// moves no stock (Stok "HAYIR", Kalan_Miktar -1), in "Siparis" mode it does
// (Stok "EVET", Kalan_Miktar 1) and its quantity and amounts are left to the
// caller. An empty warehouse becomes Varsayilan_Depo_Kodu.
void Satir_Kopyala(const Dataset& kaynak, Dataset& hedef, qint64 baslikNo, const QString& mod);

// Copies the current rate row of kaynak into the current row of hedef, for
// the header baslikNo.
void Kur_Kopyala(const Dataset& kaynak, Dataset& hedef, qint64 baslikNo);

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
// transaction, the invoice header, its rate rows, its lines in the order of
// Sira_Numarasi and last the note's marks (Fatura_No, Fatura_Tarih,
// Irs_Kayit_No). A failure rolls it all back and propagates. The note's
// header is read again afterwards.
Faturalandirma Faturalandir(Ticari_Belge& belge);
