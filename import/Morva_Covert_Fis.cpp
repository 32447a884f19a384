#include "import/ImportSource.h"
#include "import/Morva_Isleri.h"

namespace migration {

int productionSlips(const ImportSource&, const MigrationRun&) { return 0; }
int yearEndBalances(const ImportSource&, const MigrationRun&) { return 0; }
int closingStock(const ImportSource&, const MigrationRun&) { return 0; }
int dosVouchers(const ImportSource&, const QString&, const MigrationRun&) { return 0; }

}  // namespace migration
