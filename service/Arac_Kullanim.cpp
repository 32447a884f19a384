#include "service/ServiceUnits.h"

void registerArac_KullanimWindows() {}
