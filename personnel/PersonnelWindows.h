// The windows of the personnel: the employee card with its records and
// salary history, the premium schemes and their computation, the remaining
// salaries.
#pragma once

// Registers them with the window registry; called once at start.
void registerPersonnelWindows();
