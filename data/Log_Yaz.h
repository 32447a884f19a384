// The operation log (Logfile): one row per call, on DataModule1->TableLogFile.
// The date, time and staff code are filled when the row is created
// (TDataModule1's new-record rule); columns an older database lacks are left
// out. The row is saved in the caller's transaction when one is running.
#pragma once
#include <QString>

void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar = 0,
             const QString& birimT = {}, double kalanMiktar = 0);
