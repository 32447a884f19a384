// A stand-in for the e-invoice sender, for the invoice tests. A script the
// test writes names it as the sender and puts the company's connection and
// a log file before the sender's own arguments:
//
//   balmo_efatura_stand_in <connection> <log file> <mode> <row> <third> <file>
//
// It appends to the log one line per argument of the sender's four (each
// between "[" and "]"), then "ok" or what went wrong. Mode "1" needs the
// staged header row (GFatura_Ust.Kayit_no = row) to be there, committed
// before the sender was started; it fills the row's UUID ("UUID-<row>") and
// E_Fatura_No ("EFT<row>") as the real sender does once the document is
// accepted. Mode "2" marks the sent row cancelled (Iptal "True").
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "platform/Database.h"

namespace {

void log(const QString& path, const QString& line) {
  QFile f(path);
  if (f.open(QIODevice::Append | QIODevice::Text)) f.write((line + QLatin1Char('\n')).toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3) return 2;
  const QString logFile = args.at(2);
  QStringList lines;
  for (int i = 3; i < args.size(); ++i) lines << QLatin1Char('[') + args.at(i) + QLatin1Char(']');
  if (args.size() != 7) {
    log(logFile, lines.join(QLatin1Char('\n')) + QStringLiteral("\nwrong number of arguments"));
    return 2;
  }
  const QString mode = args.at(3);
  const qint64 row = args.at(4).toLongLong();
  QString outcome = QStringLiteral("ok");
  try {
    Connection c(args.at(1));
    c.open();
    const SqlParams key{{QStringLiteral("k"), row}};
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM GFatura_Ust WHERE Kayit_no=:k"), key).toInt() != 1) {
      outcome = QStringLiteral("no staged row %1").arg(row);
    } else if (mode == QLatin1String("1")) {
      c.exec(QStringLiteral("UPDATE GFatura_Ust SET UUID=:u, E_Fatura_No=:n WHERE Kayit_no=:k"),
             {{QStringLiteral("u"), QStringLiteral("UUID-%1").arg(row)},
              {QStringLiteral("n"), QStringLiteral("EFT%1").arg(row)},
              {QStringLiteral("k"), row}});
    } else if (mode == QLatin1String("2")) {
      c.exec(QStringLiteral("UPDATE GFatura_Ust SET Iptal='True' WHERE Kayit_no=:k"), key);
    } else {
      outcome = QStringLiteral("unknown mode");
    }
  } catch (const DatabaseError& e) {
    outcome = e.message();
  }
  log(logFile, lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + outcome);
  return outcome == QLatin1String("ok") ? 0 : 2;
}
