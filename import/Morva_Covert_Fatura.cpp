#include "import/ImportSource.h"
#include "import/Morva_Isleri.h"

namespace migration {

int productionPurchases(const ImportSource&, const MigrationRun&) { return 0; }
int productionSales(const ImportSource&, const MigrationRun&) { return 0; }
int dosSalesHistory(const ImportSource&, const QString&, const MigrationRun&) { return 0; }
int dosAmateurHistory(const ImportSource&, const QString&, const MigrationRun&) { return 0; }
int ledgerPurchases(const ImportSource&, const QString&, const QString&, const MigrationRun&) { return 0; }
int ledgerSales(const ImportSource&, const QString&, const MigrationRun&) { return 0; }
int exportInvoices(const ImportSource&, const QString&, const MigrationRun&) { return 0; }

}  // namespace migration
