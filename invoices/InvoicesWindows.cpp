#include "invoices/InvoicesWindows.h"

// The invoice window and the windows around it register here as they come.
void registerInvoicesWindows() {}
