#include "orders/OrdersWindows.h"

// The order and proforma windows register here as they come; the rules of
// the open documents (Siparis_Belgesi) need no window.
void registerOrdersWindows() {}
