/*
 * Checks for an unsaved change before closing the shared contact dataset, so a refusal leaves its
 * query as it stood.
 */
#include "data/Kayit_Kisi_Ac.h"

#include "data/DataModule1.h"
#include "data/QueryLists.h"

void Kayit_Kisi_Ac(double kayitNo) {
  Dataset& kisiler = DataModule1->TableKisiler;
  querylists::checkNoPendingChange(kisiler);
  kisiler.close();
  kisiler.setSql(QStringLiteral("Select * From Kayit_Kisi Where Kayit_no=:Kayit_No"));
  kisiler.setParam(QStringLiteral("Kayit_No"), kayitNo);
  kisiler.open();
}
