#include "service/ServiceUnits.h"

void registerTeknik_Servis_AraWindows() {}
