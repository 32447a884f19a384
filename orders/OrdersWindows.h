// The windows of the orders and proformas.
#pragma once

// Registers them with the window registry; called once at start.
void registerOrdersWindows();
