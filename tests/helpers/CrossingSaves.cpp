// One workstation of two that save documents sharing items at the same
// time: through the shared line dataset and its rules, on the first company
// of the workstation (BALMO_HOME).
//
//   balmo_crossing_saves <document> <composite> <rounds>
//
// Each round is one operation on the lines of document <document> (a stock
// increase into MERKEZ): the composite's components entered (Bilesen_Ekle:
// a line per component appended, or increased when it is there), and every
// fourth round all the document's lines deleted in one transaction that
// locks their items at its start, as a document's delete does. Two
// workstations given composites whose trees list the same items in opposite
// orders save lines of those items in opposite orders.
//
// Its standard output says "ready" once the data modules stand; it then
// waits for a line on standard input, so that both workstations start
// together, and says "ok <n>" after each round. A failure or a message box
// ends it with status 2 and says why on standard error.
#include <QApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>

#include "data/Balmo_Language.h"
#include "data/Bilesik_Urun.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/DataModules.h"
#include "data/QueryLists.h"
#include "data/StockLocks.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

void say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

Dataset& lines() { return DataModule1->TableStok_Islem_Alt; }

// The document's lines in the order they were written.
void openLines(qint64 document) {
  querylists::open(DataModule1->ADOZNT, QStringLiteral("Satis_Alt"), lines(),
                   {{QStringLiteral("Islem_No"), QString::number(document)}}, false, QStringLiteral("*"), false, false,
                   QStringLiteral("Kayit_No"));
}

void enterComposite(qint64 document, const QString& composite) {
  openLines(document);
  Bilesen_Ekle(lines(), composite, composite, 1);
}

// The document's lines deleted, one operation.
void deleteLines(qint64 document) {
  openLines(document);
  QStringList items;
  for (lines().first(); !lines().eof(); lines().next()) items << lines().field(QStringLiteral("Mal_Kodu")).asString();
  StockSave save(DataModule1->ADOZNT, items);
  while (!lines().isEmpty()) {
    lines().first();
    lines().deleteRecord();
  }
  save.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fputs("usage: balmo_crossing_saves <document> <composite> <rounds>\n", stderr);
    return 1;
  }
  const qint64 document = QByteArray(argv[1]).toLongLong();
  const QString composite = QString::fromUtf8(argv[2]);
  const int rounds = QByteArray(argv[3]).toInt();

  dialogs::Script script;  // a box would wait for a user who is not there
  int n = 0;
  try {
    createDataModules();
    if (!script.shown().isEmpty())
      throw DatabaseError(QStringLiteral("the data modules did not open: %1").arg(script.shown().first().text));
    // What a stock increase's new line gets from its window.
    lines().onNewRecord = [document](Dataset& d) {
      d.field(QStringLiteral("Islem_No")).setValue(document);
      d.field(QStringLiteral("Islem_Turu")).setValue(Islem_Stok_Artir);
      d.field(QStringLiteral("Genel_Islem")).setValue(Metin_Giris);
      d.field(QStringLiteral("Stok")).setValue(QStringLiteral("EVET"));
      d.field(QStringLiteral("Miktar_Birim")).setValue(QStringLiteral("Adet"));
      d.field(QStringLiteral("Depo")).setValue(QStringLiteral("MERKEZ"));
      d.field(QStringLiteral("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    };
    say(QStringLiteral("ready"));
    QTextStream(stdin).readLine();
    for (n = 1; n <= rounds; ++n) {
      if (n % 4 == 0)
        deleteLines(document);
      else
        enterComposite(document, composite);
      if (!script.shown().isEmpty())
        throw DatabaseError(
            QStringLiteral("a box was shown: %1: %2").arg(script.shown().first().caption, script.shown().first().text));
      say(QStringLiteral("ok %1").arg(n));
    }
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "round %d failed: %s\n", n, qUtf8Printable(e.message()));
    return 2;
  } catch (const UserError& e) {
    std::fprintf(stderr, "round %d refused: %s: %s\n", n, qUtf8Printable(e.caption()), qUtf8Printable(e.message()));
    return 2;
  } catch (const Abort&) {
    std::fprintf(stderr, "round %d stopped silently\n", n);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "round %d failed: %s\n", n, e.what());
    return 2;
  }
  destroyDataModules();
  workstation::reset();
  return 0;
}
