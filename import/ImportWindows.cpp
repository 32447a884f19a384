/*
 * Registers the windows of the three import units, one call each.
 */
#include "import/ImportWindows.h"

#include "import/ImportUnits.h"

void registerImportWindows() {
  registerAktarim_TabWindows();
  registerDisVeriAlWindows();
  registerMorva_CovertWindows();
}
