#include "import/ImportUnits.h"

void registerAktarim_TabWindows() {}
