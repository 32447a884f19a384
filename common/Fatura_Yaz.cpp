#include "common/Fatura_Yaz.h"
