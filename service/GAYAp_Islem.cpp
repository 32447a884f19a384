#include "service/ServiceUnits.h"

void registerGAYAp_IslemWindows() {}
