#include "service/ServiceUnits.h"

void registerAriza_RaporWindows() {}
