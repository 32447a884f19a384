#include "import/ImportSource.h"
#include "import/Morva_Isleri.h"

namespace migration {

int productionItems(const ImportSource&, const MigrationRun&) { return 0; }
int productionFirms(const ImportSource&, const MigrationRun&) { return 0; }
int productionItemMarks(const ImportSource&, const MigrationRun&) { return 0; }
int dosFirms(const ImportSource&, const MigrationRun&) { return 0; }
int dosItems(const ImportSource&, const MigrationRun&) { return 0; }
int dosMissingItems(const ImportSource&, const MigrationRun&) { return 0; }
int ledgerItems(const ImportSource&, const QString&, const MigrationRun&) { return 0; }
int ledgerCustomers(const ImportSource&, const QString&, const MigrationRun&) { return 0; }
int accessCustomers(const ImportSource&, const MigrationRun&) { return 0; }
int titleCustomers(const ImportSource&, const MigrationRun&) { return 0; }
int members(const ImportSource&, const MigrationRun&) { return 0; }
int accountsCustomers(const ImportSource&, const MigrationRun&) { return 0; }

}  // namespace migration
