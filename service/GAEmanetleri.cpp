#include "service/ServiceUnits.h"

void registerGAEmanetleriWindows() {}
