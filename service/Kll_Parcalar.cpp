#include "service/ServiceUnits.h"

void registerKll_ParcalarWindows() {}
