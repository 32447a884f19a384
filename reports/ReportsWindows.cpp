#include "reports/ReportsWindows.h"

#include "platform/WindowRegistry.h"

void registerReportsWindows() {}
