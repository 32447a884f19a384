// The rules of a document kind that live above the data layer, with the
// subsystem of its window: an invoice's account rows, instalments, voucher
// and payment rows (invoices/Fatura_Belgesi.h). A writer of the data layer
// that makes such a document without its window (an order or a delivery
// note made into its invoice) binds them to its Ticari_Belge for as long as
// it writes, so that the document posts inside the writer's transaction
// exactly as the same document typed in its window:
//
//   Ticari_Belge fatura(c);
//   const std::unique_ptr<DocumentRules> kurallar = bindInvoiceRules(fatura);
//   fatura.Turu_Ac(...);   // then append, post, take lines, commit
//
// The invoice subsystem registers its rules when it registers its windows
// (registerInvoicesWindows); a program without them refuses the writer.
#pragma once
#include <QVariantMap>
#include <functional>
#include <memory>

class Ticari_Belge;

class DocumentRules {
 public:
  virtual ~DocumentRules() = default;
  // The customer card (a Musteri row by column name) copied into the header
  // being edited as the window's customer choice copies it: the party, the
  // account's accounting code, the card's terms.
  virtual void fillCustomer(const QVariantMap& card) = 0;
  // The postings of the saved document the belge was opened on, which its
  // writer wrote without these rules: what the window's own saves would have
  // posted (for an invoice: each line's after-save, then the header's save
  // with its voucher, account rows and instalments). In the running
  // transaction; a refusal is thrown on.
  virtual void postWritten() = 0;
};

using DocumentRulesMaker = std::function<std::unique_ptr<DocumentRules>(Ticari_Belge&)>;

// The invoice's rules, set once by the invoice subsystem; empty: none.
void registerInvoiceRules(DocumentRulesMaker maker);
// Whether the program has the invoice's rules.
bool hasInvoiceRules();
// The invoice's rules bound to belge until the returned object goes (it
// must go before belge). Throws UserError naming askedBy when the program
// has none: no invoice can then be written as one typed.
std::unique_ptr<DocumentRules> bindInvoiceRules(Ticari_Belge& belge, const QString& askedBy = {});
