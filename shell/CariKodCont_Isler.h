// The repair jobs of the code-check window (TFormCariKodCont), without the
// window: each runs on the connection it is given as one transaction, so a
// statement that fails takes the whole job back and the caller is told why
// (DatabaseError, or UserError for a text too long for its column, with
// "İşlem tamamlanamadı..." in front of the database's reason).
//
// The e-document jobs copy the e-invoice and e-ledger layout tables between
// the workstation's central e-document database and the company database by
// column name; the target is emptied and filled in one transaction.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class Connection;

namespace repairjobs {

// The account-code register rebuilt from the walk-in code, the customers,
// the employees and the expense accounts. A row the database refuses (a
// repeated unique key, a text too long for its column) is passed over and
// counted; the others are kept.
struct RegisterResult {
  int written = 0;      // register rows added or brought up to date
  int refused = 0;      // rows passed over
  QStringList reasons;  // one line per refused row: its code and why
};
RegisterResult rebuildAccountRegister(Connection& db, const QDate& today);

// Registers every stock barcode not yet in Barkod_Stok (empty ones are no
// barcode) and removes registrations whose stock card is gone.
void registerBarcodes(Connection& db);

// Gives cheque and note slips that were taken into the portfolio the kind of
// a received cheque or note, and removes slip lines that belong to no slip.
void repairChequeSlips(Connection& db);

// One-off corrections of kinds, dates and keys: empty bank flags, the two
// spellings of the incoming repair kind, empty last purchase prices,
// repeated special-code rows, line dates against their document, empty
// account codes of documents, voucher document numbers and reserved
// invoice numbers no invoice uses.
void repairKindsAndKeys(Connection& db);

// The old currency code "YTL" becomes the local currency code (Sistem.SKGLEEW,
// "TL"); values in other currencies stay as they are. Each card keeps its
// base-unit row (price and barcode included) as the one row of its base unit,
// with factor 1, made only where it is missing; line quantities get the sign
// of their direction; small repairs of balances, dates and amounts follow.
void convertCurrencyAndUnits(Connection& db);

// --- The central e-document database

// The workstation's setting that names it (a connection string: "sqlite:<file>"
// or "postgresql://user@host:port/db"; empty when not set up).
QString centralDatabase();
// Saves the setting; an empty text removes it. A text that cannot be read
// or holds a password is refused (UserError).
void setCentralDatabase(const QString& connectionString);

// Opens the central database the setting names. Not set up, or the company
// database itself: UserError; unreachable: DatabaseError naming why.
std::unique_ptr<Connection> openCentralDatabase(const Connection& company);

// The e-invoice layout tables, central to company (EFatura_Siparis included).
void copyEInvoiceFromCentral(Connection& central, Connection& company);
// The e-invoice layout tables, company to central (EFatura_Siparis and the
// e-ledger tables are left alone).
void copyEInvoiceToCentral(Connection& company, Connection& central);
// The e-ledger layout tables, central to company.
void copyELedgerFromCentral(Connection& central, Connection& company);

}  // namespace repairjobs
