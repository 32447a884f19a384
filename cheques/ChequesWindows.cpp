#include "cheques/ChequesWindows.h"

#include "platform/WindowRegistry.h"

void registerChequesWindows() {}
