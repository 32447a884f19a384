#include "import/ImportUnits.h"

void registerDisVeriAlWindows() {}
