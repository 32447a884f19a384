/*
 * Holds the program's one invoice rules maker, which registration replaces and each successful
 * binding calls anew.
 */
#include "data/DocumentRules.h"

#include <QString>
#include <utility>

#include "platform/Database.h"

namespace {

// Built on the first call, so a registration made during another file's static initialisation
// still finds a constructed maker.
DocumentRulesMaker& invoiceRules() {
  static DocumentRulesMaker maker;
  return maker;
}

}  // namespace

void registerInvoiceRules(DocumentRulesMaker maker) { invoiceRules() = std::move(maker); }

bool hasInvoiceRules() { return bool(invoiceRules()); }

std::unique_ptr<DocumentRules> bindInvoiceRules(Ticari_Belge& belge, const QString& askedBy) {
  if (!invoiceRules())
    throw UserError(QStringLiteral("Fatura İşlemleri Bu Programda Bulunmuyor; Fatura Yazılamadı...!"),
                    askedBy.isEmpty() ? QStringLiteral("Fatura") : askedBy);
  return invoiceRules()(belge);
}
