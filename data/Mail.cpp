// The mail relay of the company's mail service.
#include "data/DataModule1.h"
#include "data/DataModule4.h"

bool TDataModule1::Mail_Ayar_Kont() { return true; }

bool TDataModule4::Mail_Gonder(const QString&, const QString&, const QString&, const QString&) { return false; }

bool TDataModule4::Mail_Ayar_Gonder() { return false; }
