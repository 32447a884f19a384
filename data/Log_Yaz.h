// The operation log (Logfile): one row per call, on the connection of
// DataModule1->TableLogFile, with the date, time and staff code a new row of
// TableLogFile gets (logStamp); columns an older database lacks are left out.
// Outside a transaction the row is written at once. Within one it is part of
// the caller's transaction: held until just before its commit, the rows of
// the transaction are written together, in the order of the calls, and a
// rollback (also to a savepoint set before them) drops them. Whatever reads
// or writes Logfile on the connection meanwhile finds them written first
// (Connection::holdWrites). A value the row cannot keep (an odd number, a
// staff code longer than its column) is refused at the call.
#pragma once
#include <QDateTime>
#include <QString>

// What a new log row records of when and by whom: the day at midnight, the
// time of day to the second on 1899-12-30, the current staff code.
struct LogStamp {
  QDateTime tarih, saat;
  QString personel;
};
LogStamp logStamp();

void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar = 0,
             const QString& birimT = {}, double kalanMiktar = 0);
