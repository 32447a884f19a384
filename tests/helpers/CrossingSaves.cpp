// One workstation of two that change documents sharing items at the same
// time, on the first company of the workstation (BALMO_HOME):
//
//   balmo_crossing_saves composite <document> <composite> <rounds>
//   balmo_crossing_saves notes <items> <rounds>
//   balmo_crossing_saves transfers <items> <rounds>
//   balmo_crossing_saves orders <document> <rounds>
//   balmo_crossing_saves header <document> <rounds>
//
// composite: each round is one operation on the lines of document
// <document> (a stock increase into MERKEZ) through the shared line
// dataset: the composite's components entered (Bilesen_Ekle: a line per
// component appended, or increased when it is there), and every fourth
// round all the document's lines deleted in one transaction that locks
// their items at its start, as a document's delete does. Two workstations
// given composites whose trees list the same items in opposite orders save
// lines of those items in opposite orders.
//
// notes: each round a purchase note of the comma-separated <items>, one
// line each in that order, entered through the open document as its window
// enters them (header saved, then each line saved), then cancelled,
// reinstated and deleted.
//
// transfers: each round a transfer slip from MERKEZ to DEPO2 with a line of
// each of the <items> in that order, entered through the transfer window's
// datasets, then its warehouses swapped by a header save; every other
// round the slip is deleted.
//
// orders: each round the first line of document <document> (a line that
// delivers an order line, Iade_Kayit_No) is raised by one through the open
// document, as its window saves a typed quantity. Two workstations raising
// lines that deliver the same order line raise it at the same time.
//
// header: each round the header of document <document> saved through the
// open document with its date moved a day on and back in turn, which
// carries the date to every line. One workstation raising a line of a
// document while another saves its header lock the header and the items in
// one order.
//
// Its standard output says "ready" once the data modules stand; it then
// waits for a line on standard input, so that both workstations start
// together, and says "ok <n>" after each round. A failure or a message box
// ends it with status 2 and says why on standard error.
#include <QApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/Bilesik_Urun.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/DataModules.h"
#include "data/Depo_Transfer.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "stock/Depo_Transfer.h"

namespace {

void say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

QString S(const char* s) { return QString::fromUtf8(s); }

// --- composite ---------------------------------------------------------------

Dataset& sharedLines() { return DataModule1->TableStok_Islem_Alt; }

// The document's lines in the order they were written.
void openLines(qint64 document) {
  querylists::open(DataModule1->ADOZNT, S("Satis_Alt"), sharedLines(), {{S("Islem_No"), QString::number(document)}},
                   false, S("*"), false, false, S("Kayit_No"));
}

// The document's lines deleted, one operation.
void deleteLines(qint64 document) {
  openLines(document);
  QStringList items;
  for (sharedLines().first(); !sharedLines().eof(); sharedLines().next())
    items << sharedLines().field(S("Mal_Kodu")).asString();
  StockSave save(DataModule1->ADOZNT, items);
  while (!sharedLines().isEmpty()) {
    sharedLines().first();
    sharedLines().deleteRecord();
  }
  save.commit();
}

std::function<void(int)> compositeRounds(qint64 document, const QString& composite) {
  // What a stock increase's new line gets from its window.
  sharedLines().onNewRecord = [document](Dataset& d) {
    d.field(S("Islem_No")).setValue(document);
    d.field(S("Islem_Turu")).setValue(Islem_Stok_Artir);
    d.field(S("Genel_Islem")).setValue(Metin_Giris);
    d.field(S("Stok")).setValue(S("EVET"));
    d.field(S("Miktar_Birim")).setValue(S("Adet"));
    d.field(S("Depo")).setValue(S("MERKEZ"));
    d.field(S("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  };
  return [document, composite](int n) {
    if (n % 4 == 0) {
      deleteLines(document);
    } else {
      openLines(document);
      Bilesen_Ekle(sharedLines(), composite, composite, 1);
    }
  };
}

// --- notes -------------------------------------------------------------------

// A purchase note entered, cancelled, reinstated and deleted.
void noteRound(const QStringList& items) {
  Ticari_Belge belge(DataModule1->ADOZNT);
  // The kind's documents of a day that has none: the window's empty list.
  belge.Turu_Ac(Islem_Alis, S("Order By Tarih"), QDate(2000, 1, 1));
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;
  h.append();
  h.field(S("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  h.field(S("Musteri_No")).setValue(S("T1"));
  h.field(S("Cari_Kod")).setValue(S("T1"));
  h.field(S("Ad")).setValue(S("Tedarikçi"));
  h.field(S("Depo")).setValue(S("MERKEZ"));
  h.post();
  for (const QString& kod : items) {
    s.append();
    s.field(S("Mal_Kodu")).setValue(kod);
    s.field(S("Miktar")).setValue(1.0);
    s.field(S("Fiyat")).setValue(10.0);
    s.post();
  }
  belge.Iptal_Et();
  belge.Iptal_Et();
  dialogs::Script yes;
  yes.answer(dialogs::Answer::Yes);
  if (!belge.Belge_Sil()) throw DatabaseError(S("the note was not deleted"));
}

// --- orders ------------------------------------------------------------------

// The document's first line raised by one.
void orderRound(qint64 document) {
  Ticari_Belge belge(DataModule1->ADOZNT);
  belge.Kayit_Ac(document);
  Dataset& s = belge.TableSatis_Alt_Irs;
  s.first();
  s.edit();
  s.field(S("Miktar")).setValue(numberOf(s, S("Miktar")) + 1);
  s.post();
}

// The document's header saved with its date moved: the 6th of March on odd
// rounds, the 5th on even ones.
void headerRound(qint64 document, int n) {
  Ticari_Belge belge(DataModule1->ADOZNT);
  belge.Kayit_Ac(document);
  Dataset& h = belge.TableSatis_Isl_Irs;
  h.edit();
  h.field(S("Tarih")).setValue(QDateTime(QDate(2024, 3, n % 2 ? 6 : 5), QTime(0, 0)));
  h.post();
}

// --- transfers ---------------------------------------------------------------

void transferRound(TFormDepo_Transfer& w, const QStringList& items, int n) {
  Dataset& h = *w.TableTransfer;
  Dataset& s = *w.TableTransfer_Alt;
  h.append();
  h.field(S("Evrak_no")).setValue(S("T-%1").arg(n));
  h.field(S("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  h.field(S("Kaynak_Depo")).setValue(S("MERKEZ"));
  h.field(S("Hedef_Depo")).setValue(S("DEPO2"));
  h.post();
  for (const QString& kod : items) {
    s.append();
    s.field(S("Stok_Kodu")).setValue(kod);
    s.field(S("Miktar")).setValue(1.0);
    s.post();
  }
  h.edit();
  h.field(S("Kaynak_Depo")).setValue(S("DEPO2"));
  h.field(S("Hedef_Depo")).setValue(S("MERKEZ"));
  h.post();
  if (n % 2 == 0) {
    const qint64 fis = w.fisNo();
    Transaction t(DataModule1->ADOZNT);
    Depo_Transfer(DataModule1->ADOZNT, fis).Fis_Sil();
    t.commit();
    w.Fis_Ac(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
  const int needed = mode == S("composite") ? 5 : 4;
  if (argc < needed ||
      (mode != S("composite") && mode != S("notes") && mode != S("transfers") && mode != S("orders") &&
       mode != S("header"))) {
    std::fputs(
        "usage: balmo_crossing_saves composite <document> <composite> <rounds>\n"
        "       balmo_crossing_saves notes|transfers <items> <rounds>\n"
        "       balmo_crossing_saves orders|header <document> <rounds>\n",
        stderr);
    return 1;
  }
  const int rounds = QByteArray(argv[needed - 1]).toInt();

  dialogs::Script script;  // a box would wait for a user who is not there
  int n = 0;
  std::unique_ptr<TFormDepo_Transfer> window;
  try {
    createDataModules();
    if (!script.shown().isEmpty())
      throw DatabaseError(S("the data modules did not open: %1").arg(script.shown().first().text));
    std::function<void(int)> round;
    if (mode == S("composite")) {
      round = compositeRounds(QByteArray(argv[2]).toLongLong(), QString::fromUtf8(argv[3]));
    } else if (mode == S("orders")) {
      const qint64 document = QByteArray(argv[2]).toLongLong();
      round = [document](int) { orderRound(document); };
    } else if (mode == S("header")) {
      const qint64 document = QByteArray(argv[2]).toLongLong();
      round = [document](int k) { headerRound(document, k); };
    } else {
      const QStringList items = QString::fromUtf8(argv[2]).split(QLatin1Char(','));
      if (mode == S("notes")) {
        round = [items](int) { noteRound(items); };
      } else {
        window = std::make_unique<TFormDepo_Transfer>();
        window->Fis_Ac(0);
        round = [&window, items](int k) { transferRound(*window, items, k); };
      }
    }
    say(S("ready"));
    QTextStream(stdin).readLine();
    for (n = 1; n <= rounds; ++n) {
      round(n);
      if (!script.shown().isEmpty())
        throw DatabaseError(
            S("a box was shown: %1: %2").arg(script.shown().first().caption, script.shown().first().text));
      say(S("ok %1").arg(n));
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
  window.reset();
  destroyDataModules();
  workstation::reset();
  return 0;
}
