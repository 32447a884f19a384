// The delivery note's pickers: the pick command of the line grid, which
// opens the picker belonging to the selected column, and the address panel.
#include "documents/Irsaliye.h"

void TFormIrsaliye::Sutun_Sec() {}

void TFormIrsaliye::SpeedButton4Click() {}
