/*
 * Picks counter names from the settings and the rule table, without drawing or returning a number
 * itself. The order's choice defers to invoiceCounter under Tek_Fatura_Numarasi, and the give-back
 * compares both choices to see whether they agree.
 */
#include "data/InvoiceCounters.h"

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"

namespace {

bool isOn(const char* name) { return setting(QLatin1String(name)) == QLatin1String("True"); }

// The order kind whose "&Faturalandır" makes invoices of the kind.
const Islem_Turu_Kurali* orderOf(const Islem_Turu_Kurali& invoiceKind) {
  // Kinds with an empty donusenFaturaSayaci are passed over, so an order that leaves numbering to
  // the invoice's own save never counts as a second source.
  for (const Islem_Turu_Kurali& k : islemTuruKurallari())
    if (!k.donusenFaturaSayaci.isEmpty() && k.donusenFaturaTuru == invoiceKind.islemTuru) return &k;
  return nullptr;
}

}  // namespace

QString invoiceCounter(const Islem_Turu_Kurali& invoiceKind, const QString& fisTuru) {
  if (fisTuru == Metin_Fis) return QStringLiteral("Faturasiz_Num");
  if (!invoiceKind.tekSeriSayaci.isEmpty() && isOn("Tek_Fatura_Numarasi")) return invoiceKind.tekSeriSayaci;
  return invoiceKind.faturaSayaci;
}

QString orderInvoiceCounter(const Islem_Turu_Kurali& orderKind) {
  if (orderKind.donusenFaturaSayaci.isEmpty()) return {};
  if (isOn("Tek_Fatura_Numarasi")) {
    const Islem_Turu_Kurali* fatura = islemTuruKurali(orderKind.donusenFaturaTuru);
    return fatura ? invoiceCounter(*fatura) : QString();
  }
  if (isOn("Sira_Takip_Et") && !orderKind.donusenFaturaSiraSayaci.isEmpty()) return orderKind.donusenFaturaSiraSayaci;
  return orderKind.donusenFaturaSayaci;
}

QString invoiceCounterToGiveBack(const Islem_Turu_Kurali& invoiceKind, const QString& fisTuru, bool fromOrder) {
  if (fisTuru == Metin_Fis) return {};
  if (invoiceKind.faturaNoKarsiTaraftan && isOn("Hemen_Irs")) return {};
  const QString own = invoiceCounter(invoiceKind);
  // With Sira_Takip_Et on and Tek_Fatura_Numarasi off, a differing donusenFaturaSiraSayaci makes
  // the origin ambiguous, hence empty.
  if (fromOrder)
    if (const Islem_Turu_Kurali* siparis = orderOf(invoiceKind); siparis && orderInvoiceCounter(*siparis) != own)
      return {};
  return own;
}
