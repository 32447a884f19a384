// The Baslangic counter an invoice's number comes from, chosen here for
// every writer of a new invoice (the invoice's own save, the invoice an
// order or a delivery note becomes) and for the delete that gives the
// number back, so that they never draw one series from two counters.
#pragma once
#include <QString>

struct Islem_Turu_Kurali;

// The counter a new invoice of the kind draws: Faturasiz_Num for a "Fiş"
// (fisTuru, the header's kind of paper); with Sistem.Tek_Fatura_Numarasi
// "True" the one series of the company's own sale numbers (tekSeriSayaci,
// P_Fat_Bas: the wholesale, the retail and the purchase return) for the
// kinds in it; otherwise, and for the kinds outside it (the purchase,
// A_Fat_Bas; the sale returns; the express kinds), the kind's faturaSayaci.
// Empty for a kind without a counter (a service).
QString invoiceCounter(const Islem_Turu_Kurali& invoiceKind, const QString& fisTuru = {});

// The counter of the invoice an order of the kind becomes ("&Faturalandır"):
// with Tek_Fatura_Numarasi "True" its invoice kind's (invoiceCounter), the
// counter a typed invoice of that kind draws too; otherwise the order's own
// (donusenFaturaSayaci, with Sistem.Sira_Takip_Et "True"
// donusenFaturaSiraSayaci where the kind has one). Empty for a proforma
// (its invoice's own save numbers it) and a kind that becomes no invoice.
QString orderInvoiceCounter(const Islem_Turu_Kurali& orderKind);

// The counter a deleted invoice gives its number back to: the one that gave
// it. Empty where none did (a "Fiş", the other party's number under
// Sistem.Hemen_Irs, a kind without a counter), and where the header cannot
// tell which of two did: an invoice that took orders (fromOrder, Siparis_K
// "S") of a kind whose order's invoice is numbered from another counter
// than its own save (the retail one under Sira_Takip_Et without the one
// series). A number given back to the wrong counter would be handed out a
// second time; one not given back only leaves a gap.
QString invoiceCounterToGiveBack(const Islem_Turu_Kurali& invoiceKind, const QString& fisTuru, bool fromOrder);
