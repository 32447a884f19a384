// The migration jobs of the migration tool (import/Morva_Covert.h). Each job
// reads one source (import/ImportSource.h) of a former system and writes its
// cards or documents through the shared card datasets, the invoice window,
// the slip engine or the voucher window, one MigrationJob::write per card or
// document (import/Migration.h): a job run again writes nothing twice, and a
// refusal ends it with a UserError naming the source row.
//
// Every job returns the number of cards or documents it wrote. `run` carries
// the tool's progress label and the window the document windows open over.
#pragma once
#include <QString>
#include <functional>

class ImportSource;
class QWidget;
struct MigrationTally;

struct MigrationRun {
  std::function<void(int total, int at)> progress;
  QWidget* owner = nullptr;
  // Where every job of the run counts what it wrote and passed over
  // (import/Migration.h); unset: nowhere.
  MigrationTally* tally = nullptr;
};

namespace migration {

// Cards, groups and product trees.
//
// The former production and stock system (an SQL catalogue): items of
// Eleman with their groups, brands, models and kind codes, the
// semi-finished (YARIMAMUL) and finished (MAMUL) items, and the product
// trees of YMAMULICE and MAMULICE (Urun_Agaci_Aktar).
int productionItems(const ImportSource& source, const MigrationRun& run);
int productionFirms(const ImportSource& source, const MigrationRun& run);      // FIRMALAR
int productionItemMarks(const ImportSource& source, const MigrationRun& run);  // EMTEA
// The former DOS system (dBASE tables).
int dosFirms(const ImportSource& source, const MigrationRun& run);         // FIRMA, and the codes CARI uses
int dosItems(const ImportSource& source, const MigrationRun& run);         // AMBKOD
int dosMissingItems(const ImportSource& source, const MigrationRun& run);  // codes of SPCARI, ZCARI not in AMBKOD
// The former stock ledger program: its movement table `table`.
int ledgerItems(const ImportSource& source, const QString& table, const MigrationRun& run);
int ledgerCustomers(const ImportSource& source, const QString& table, const MigrationRun& run);
// Access files.
int accessCustomers(const ImportSource& source, const MigrationRun& run);  // CARI
int titleCustomers(const ImportSource& source, const MigrationRun& run);   // Unv, Unv1 with their address rows
int members(const ImportSource& source, const MigrationRun& run);          // the member list
// The former accounts program: S1.
int accountsCustomers(const ImportSource& source, const MigrationRun& run);

// Invoices (through the invoice window opened by name, common/Fatura_Yaz.h).
//
// The production system's purchases (FATMAIN, FATCHILD) and sales (EFATMAIN,
// EFATCHILD) from 01.01.2006 on.
int productionPurchases(const ImportSource& source, const MigrationRun& run);
int productionSales(const ImportSource& source, const MigrationRun& run);
// The DOS system's sales history (SIP with SPCARI) and amateur history (ZARF
// with ZCARI), as invoices of `islemTuru`.
int dosSalesHistory(const ImportSource& source, const QString& islemTuru, const MigrationRun& run);
int dosAmateurHistory(const ImportSource& source, const QString& islemTuru, const MigrationRun& run);
// The stock ledger's purchases (Giren > 0, as invoices of `islemTuru`) and
// sales (Cikan > 0, as wholesale sales invoices).
int ledgerPurchases(const ImportSource& source, const QString& table, const QString& islemTuru,
                    const MigrationRun& run);
int ledgerSales(const ImportSource& source, const QString& table, const MigrationRun& run);
// Another accounting program's export table KVXSATISAKTARIM, as invoices of
// `islemTuru`.
int exportInvoices(const ImportSource& source, const QString& islemTuru, const MigrationRun& run);

// Stock slips (Ticari_Belge) and account vouchers (TFormTahsilatMak).
//
// The production system's production slips (HARMAIN, HARCHILD).
int productionSlips(const ImportSource& source, const MigrationRun& run);
// Year-end balances and closing stock of Access files: "Devir" slips of 50
// lines.
int yearEndBalances(const ImportSource& source, const MigrationRun& run);
int closingStock(const ImportSource& source, const MigrationRun& run);
// The DOS system's account movements (CARI) as vouchers of 50 lines of
// `islemTuru` ("Cari Alacaklandır": MTIP "A", "Cari Borçlandır": MTIP "B").
int dosVouchers(const ImportSource& source, const QString& islemTuru, const MigrationRun& run);

}  // namespace migration
