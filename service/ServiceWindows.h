// The windows of the technical service: the repair forms and the customer
// search by address.
#pragma once

// Registers them with the window registry; called once at start.
void registerServiceWindows();
