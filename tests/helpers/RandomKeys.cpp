// Random keys, text and clicks in one window of the program, as a new user
// would try it: the window opened by its command in the real main window on
// a small company of its own (a few stock cards and customers, one invoice,
// one order), then sent a stream of events drawn from the seed. Questions,
// messages and modal windows are shown for real and answered at random
// (a button, Esc) or worked with the same stream; a window that closes is
// opened again by its command until the events are spent.
//
//   balmo_random_keys list
//   balmo_random_keys <command> <seed> <events>
//
// list: one line "command <name> <window class>" for every command of the
// main window's command table whose window is registered and enabled.
//
// Otherwise the run writes one line per event before sending it
// ("event <n>: <what> -> <where>"), so that the last events before a fault
// are on standard output whatever ends the process, and "done <n> events,
// <m> openings" at its end. Exit status: 0 when every event was handled;
// 3 when an exception reached the application's event loop (Application,
// platform/Application.h), said on the line "escaped: <what>"; 1 when the
// company or the window could not be set up. A crash ends it by its signal;
// a hang is for the caller to time out. The same arguments replay the run.
//
// Everything it writes stays in a temporary folder of its own: the
// workstation folder (BALMO_HOME), the home folder and the working folder
// are made there, the company is a copy of the test template, file, folder
// and printer dialogs are cancelled unshown (dialogs::showWhenHeadless) and
// no printer is reachable.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "accounts/AccountsWindows.h"
#include "cashbank/CashbankWindows.h"
#include "cheques/ChequesWindows.h"
#include "common/CommonWindows.h"
#include "data/Balmo_Language.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModules.h"
#include "data/DocumentRules.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Ticari_Belge.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyTemplate.h"
#include "import/ImportWindows.h"
#include "invoices/InvoicesWindows.h"
#include "meetings/MeetingsWindows.h"
#include "orders/OrdersWindows.h"
#include "orders/Siparis_Belgesi.h"
#include "payments/PaymentsWindows.h"
#include "personnel/PersonnelWindows.h"
#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "reports/ReportsWindows.h"
#include "schema/FirstStart.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/ShellWindows.h"
#include "stock/StockWindows.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void registerAllWindows() {
  registerCommonWindows();
  registerStockWindows();
  registerAccountsWindows();
  registerDocumentsWindows();
  registerInvoicesWindows();
  registerOrdersWindows();
  registerPaymentsWindows();
  registerChequesWindows();
  registerCashbankWindows();
  registerReportsWindows();
  registerPersonnelWindows();
  registerServiceWindows();
  registerMeetingsWindows();
  registerImportWindows();
  registerShellWindows();
}

// --- the company ----------------------------------------------------------

// The settings a new company's first start writes, and the cards and
// documents the windows have something to show and pick from: four stock
// cards, three customers, one warehouse and desk, one invoice, one order.
void seedCompany(Connection& db, const QString& company, const QString& report) {
  const auto exec = [&db](const char* sql) { db.exec(S(sql)); };
  exec(
      "INSERT INTO Sistem (Urunlere_Taksit, Pesinat__Dahil, B_Stk_Grp, B_Stk_Mrk, B_Stk_Mdl) "
      "VALUES ('False', 'False', 0, 3, 2)");
  exec("INSERT INTO Baslangic (Fatura_Baslangic) VALUES (1)");
  exec("INSERT INTO Hizli_Satis (F_T_S) VALUES ('False')");
  exec("INSERT INTO Ana_Sistem2 (Olumsuz_Prof) VALUES ('0')");
  db.exec(S("INSERT INTO Donem_Firma_Listesi (DataBaseX, Unvani, Data_Yol, Rapor_Yolu) "
            "VALUES ('Test', 'TEST FİRMA', :d, :r)"),
          {{S("d"), company}, {S("r"), report}});
  exec(
      "UPDATE Sistem SET Islem_Kur='TL', Birim='Adet', Kdv=18, Kdv_Durum='Dahil', Alis_Kdv_Durum='Dahil Değil', "
      "Sifir_Alti='Uyar', Stok_Kritik='Uyar', Sifir_Kritik_Azami='False', Stok_Uret=100, Stok_Kodu_Ata='False', "
      "Barkod_Tek='True', Fiyat_Duzenle='Alış Fiyatı', Fiyatla_Oynama='False', Sat_Alis_Uyg='False', Sat1_Kar=0, "
      "Kritik_Default=0");
  exec("UPDATE Baslangic SET Islem_Numarasi=1, Stok=1, Stok_Sira='False', Barkod_Deger=0");
  exec("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)");
  exec("INSERT INTO Para (Kisaltma, Kur) VALUES ('USD', 30)");
  exec("INSERT INTO Depo (Depo) VALUES ('MERKEZ')");
  for (const char* kod : {"ÇAY", "ŞEKER", "ARMUT", "İP"}) {
    db.exec(S("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kritik, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, "
              "Kdv_Orani) VALUES (:k, :a, 'Adet', 'False', 0, 10, 'TL', 'Dahil Değil', 18)"),
            {{S("k"), S(kod)}, {S("a"), QString(S(kod) + S(" adı"))}});
    db.exec(S("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES (:k, 'Adet', 1)"), {{S("k"), S(kod)}});
  }
  for (const char* no : {"M1", "M2", "M3"})
    db.exec(S("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES (:k, :a, :k)"),
            {{S("k"), S(no)}, {S("a"), QString(S("Müşteri ") + S(no))}});
  db.forgetCatalogue();
}

// A line of a document typed as its window types it: one piece of 10 TL
// plus 18 % VAT from MERKEZ.
void typeLine(Dataset& s, const QString& kod, double miktar) {
  s.append();
  s.field(S("Mal_Kodu")).setValue(kod);
  const std::pair<const char*, QVariant> values[] = {
      {"Miktar_Birim", S("Adet")}, {"Miktar", miktar},    {"Fiyat_Kur", S("TL")},   {"Kdv_Dahil", S("Dahil Değil")},
      {"KDV_O", 18.0},             {"Indirim_Turu", S("%")}, {"Indirim", 0.0},       {"Masraf_Turu", S("%")},
      {"Ind_Tur2", S("%")},        {"Mas_Tur2", S("%")},     {"Depo", S("MERKEZ")}, {"Fiyat", 10.0}};
  for (const auto& [name, value] : values) setIfPresent(s, QLatin1String(name), value);
  s.post();
}

// One invoice to M1 and one order of M2, entered through their rules.
void seedDocuments() {
  Connection& company = DataModule1->ADOZNT;
  dialogs::Script script;  // the seeding asks nothing; a box would be a fault of the seed
  {
    Ticari_Belge belge(company);
    const std::unique_ptr<DocumentRules> rules = bindInvoiceRules(belge);
    belge.Turu_Ac(Islem_Faturali_Toptan_Satis, S("Order By Kayit_No"), {}, {}, true);
    Dataset& h = belge.TableSatis_Isl_Irs;
    h.append();
    rules->fillCustomer(Musteri_Karti(company, S("M1")));
    h.post();
    typeLine(belge.TableSatis_Alt_Irs, S("ÇAY"), 2);
    typeLine(belge.TableSatis_Alt_Irs, S("ŞEKER"), 1);
  }
  {
    Ticari_Belge belge(company);
    Siparis_Belgesi rules(belge);
    belge.Turu_Ac(Islem_Toptan_Gelen_Siparis, S("Order By Kayit_No"), {}, {}, true);
    Dataset& h = belge.TableSatis_Isl_Irs;
    h.append();
    const std::pair<const char*, QVariant> values[] = {
        {"Musteri_No", S("M2")}, {"Ad", S("Müşteri M2")}, {"Cari_Kod", S("M2")},        {"Kalan_Kur", S("TL")},
        {"Gen_Ind_Kur", S("%")}, {"Gen_Ind_Mik", 0.0},    {"Gen_Ind_Tur", S("False")}};
    for (const auto& [name, value] : values) setIfPresent(h, QLatin1String(name), value);
    h.post();
    typeLine(belge.TableSatis_Alt_Irs, S("ARMUT"), 3);
  }
  if (!script.shown().isEmpty())
    throw DatabaseError(S("seeding showed: %1: %2").arg(script.shown().first().caption, script.shown().first().text));
}

// --- the events -----------------------------------------------------------

QString describe(const QWidget* w) {
  if (!w) return S("(none)");
  QString out = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) out += S(" ") + w->objectName();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
    out += S(" '") + b->text() + S("'");
  return out;
}

QString keyName(int key, Qt::KeyboardModifiers mods) {
  return QKeySequence(int(mods) | key).toString();
}

class Driver : public QObject {
 public:
  Driver(TFormAnaForm& frame, const Command& command, quint64 seed, int events)
      : frame_(frame), command_(command), rng_(seed), events_(events) {}

  void start() { schedule(); }
  int sent() const { return sent_; }
  int openings() const { return openings_; }

 private:
  // Exactly one tick waits at any time: each tick asks for the next before
  // it sends anything, so that a modal loop its event starts gets the
  // next tick inside it.
  void schedule() {
    QTimer::singleShot(0, this, [this] { tick(); });
  }

  int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  void event(const QString& what, const QWidget* where) {
    ++sent_;
    say(S("event %1: %2 -> %3").arg(sent_).arg(what, describe(where)));
  }

  void checkEscaped() {
    if (escapedCount() == escapedSeen_) return;
    say(S("escaped: ") + Application::lastEscaped());
    std::fflush(stdout);
    std::_Exit(3);
  }

  void tick() {
    checkEscaped();
    if (finished_) return;
    if (sent_ >= events_ && ++closingTicks_ > 1000) {
      // Windows that will not close in a thousand answers are left to the
      // main window's end.
      say(S("left open"));
      finished_ = true;
      QCoreApplication::exit(0);
      return;
    }
    schedule();
    if (!frame_.isVisible()) {
      say(S("the main window was closed: shown again"));
      frame_.show();
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popupEvent(popup);
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
      if (sent_ >= events_)
        closeModal(modal);
      else
        modalEvent(modal);
    } else if (sent_ >= events_) {
      finish();
    } else if (!window_ || !window_->isVisible()) {
      open();
    } else {
      windowEvent(window_);
    }
    checkEscaped();
  }

  // The windows open now: the frame's children and the other shown
  // top-level windows.
  QList<QWidget*> openWindows() const {
    QList<QWidget*> out = frame_.childWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &frame_ && w->isVisible() && !w->inherits("QMenu") && !out.contains(w)) out << w;
    return out;
  }

  void open() {
    if (failedOpenings_ >= 20) {
      say(S("the window does not open any more"));
      finish();
      return;
    }
    ++openings_;
    say(S("open %1 (%2)").arg(openings_).arg(command_.name));
    const QList<QWidget*> before = openWindows();
    const int sentBefore = sent_;
    frame_.runCommand(command_.name);
    window_ = nullptr;
    for (QWidget* w : openWindows())
      if (!before.contains(w)) window_ = w;
    if (!window_)
      for (QWidget* w : frame_.childWindows())
        if (w->inherits(command_.window.toLatin1().constData())) window_ = w;
    if (window_) {
      failedOpenings_ = 0;
      if (qobject_cast<QMdiSubWindow*>(window_->parentWidget())) frame_.activate(window_);
      QApplication::setActiveWindow(window_->window());
    } else if (command_.opening == Opening::Modal && sent_ > sentBefore) {
      failedOpenings_ = 0;  // it was shown, took its events and closed
    } else {
      ++failedOpenings_;
    }
  }

  // The control of the window that takes a key: the focused one when it
  // is inside, else the window.
  static QWidget* keyTarget(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == window || window->isAncestorOf(f)) ? f : window;
  }

  void key(QWidget* target, int key, Qt::KeyboardModifiers mods) {
    event(S("key ") + keyName(key, mods), target);
    QPointer<QWidget> w = target;
    QTest::keyPress(w, Qt::Key(key), mods);
    if (w) QTest::keyRelease(w, Qt::Key(key), mods);
  }

  void text(QWidget* target) {
    static const QString letters = S("0123456789abcçdefgğhıijklmnoöprsştuüvyzABCÇDEĞIİOÖŞÜ.,-/ ");
    QString t;
    for (int i = pick(1, 6); i > 0; --i) t += letters.at(pick(0, int(letters.size()) - 1));
    event(S("text '%1'").arg(t), target);
    QPointer<QWidget> w = target;
    for (const QChar c : t) {
      if (!w) break;
      QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
      if (w) QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }

  void click(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* c : window->findChildren<QWidget*>())
      if (c->isVisible() && c->isEnabled() && c->width() > 0 && c->height() > 0 && !c->inherits("QMenu"))
        controls << c;
    if (controls.isEmpty()) return;
    QWidget* c = controls.at(pick(0, int(controls.size()) - 1));
    const QPoint at(pick(0, c->width() - 1), pick(0, c->height() - 1));
    const int how = pick(1, 10);
    const Qt::MouseButton button = how == 10 ? Qt::RightButton : Qt::LeftButton;
    const bool twice = how >= 8 && how <= 9;
    event(S("%1 at %2,%3").arg(twice ? S("double click") : button == Qt::RightButton ? S("right click") : S("click"))
              .arg(at.x())
              .arg(at.y()),
          c);
    QPointer<QWidget> w = c;
    QTest::mousePress(w, button, Qt::NoModifier, at);
    if (w) QTest::mouseRelease(w, button, Qt::NoModifier, at);
    if (twice && w) QTest::mouseDClick(w, button, Qt::NoModifier, at);
  }

  // A key of those a user of the windows presses.
  void someKey(QWidget* target) {
    static const int keys[] = {Qt::Key_F1,     Qt::Key_F2,       Qt::Key_F3,     Qt::Key_F4,     Qt::Key_F5,
                               Qt::Key_F6,     Qt::Key_F7,       Qt::Key_F8,     Qt::Key_F9,     Qt::Key_F10,
                               Qt::Key_F11,    Qt::Key_F12,      Qt::Key_Return, Qt::Key_Return, Qt::Key_Enter,
                               Qt::Key_Escape, Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Down,   Qt::Key_Left,
                               Qt::Key_Right,  Qt::Key_PageUp,   Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                               Qt::Key_Tab,    Qt::Key_Tab,      Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Backspace,
                               Qt::Key_Insert, Qt::Key_Space};
    const int kind = pick(1, 20);
    if (kind <= 3) {
      key(target, Qt::Key_A + pick(0, 25), Qt::AltModifier);
    } else if (kind <= 5) {
      key(target, Qt::Key_A + pick(0, 25), Qt::ControlModifier);
    } else if (kind <= 7) {
      key(target, Qt::Key_0 + pick(0, 9), Qt::NoModifier);
    } else {
      const int k = keys[pick(0, int(std::size(keys)) - 1)];
      Qt::KeyboardModifiers mods = Qt::NoModifier;
      const int m = pick(1, 10);
      if (m == 9) mods = Qt::ShiftModifier;
      if (m == 10) mods = Qt::ControlModifier;
      // Esc ends the window: one in three is kept, so that windows live long
      // enough for their keys to matter.
      if (k == Qt::Key_Escape && !chance(35)) {
        key(target, Qt::Key_Down, Qt::NoModifier);
        return;
      }
      key(target, k, mods);
    }
  }

  void anyEvent(QWidget* window) {
    const int kind = pick(1, 100);
    if (kind <= 62)
      someKey(keyTarget(window));
    else if (kind <= 82)
      text(keyTarget(window));
    else
      click(window);
  }

  void windowEvent(QWidget* window) {
    if (qobject_cast<QMdiSubWindow*>(window->parentWidget()) && frame_.activeChild() != window)
      frame_.activate(window);
    if (QApplication::activeWindow() != window->window()) QApplication::setActiveWindow(window->window());
    anyEvent(window);
  }

  // A question or a message: one of its buttons, or Esc. Another modal
  // window is worked like the window, and left in one event of ten (a
  // button, Esc, or closed when neither ends it).
  void modalEvent(QWidget* modal) {
    if (QApplication::activeWindow() != modal) QApplication::setActiveWindow(modal);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const QList<QAbstractButton*> buttons = box->buttons();
      if (buttons.isEmpty() || chance(20)) {
        key(box, Qt::Key_Escape, Qt::NoModifier);
      } else {
        QAbstractButton* b = buttons.at(pick(0, int(buttons.size()) - 1));
        event(S("answer '%1' with").arg(box->text().left(60)), b);
        b->click();
      }
      return;
    }
    int& worked = modalEvents_[modal];
    ++worked;
    if (worked > 60 || chance(10)) {
      leave(modal, worked);
      return;
    }
    anyEvent(modal);
  }

  void leave(QWidget* modal, int& worked) {
    if (worked > 80) {
      event(S("close"), modal);
      if (auto* d = qobject_cast<QDialog*>(modal))
        d->reject();
      else
        modal->close();
      return;
    }
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled()) buttons << b;
    if (buttons.isEmpty() || chance(50)) {
      key(keyTarget(modal), Qt::Key_Escape, Qt::NoModifier);
    } else {
      QAbstractButton* b = buttons.at(pick(0, int(buttons.size()) - 1));
      event(S("click"), b);
      b->click();
    }
  }

  void popupEvent(QWidget* popup) {
    static const int keys[] = {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return};
    key(popup, keys[pick(0, 3)], Qt::NoModifier);
  }

  void closeModal(QWidget* modal) {
    int& worked = modalEvents_[modal];
    worked = qMax(worked, 81) + 1;
    // Any of a question's buttons: a close that asks whether to save ends
    // on one of them, not on Cancel again and again.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const QList<QAbstractButton*> buttons = box->buttons();
      say(S("closing '%1'").arg(box->text().left(60)));
      if (buttons.isEmpty())
        box->reject();
      else
        buttons.at(pick(0, int(buttons.size()) - 1))->click();
      return;
    }
    leave(modal, worked);
  }

  // The events spent: the windows left open are closed (a question their
  // close asks is answered by the ticks that follow), a few rounds at most,
  // and the loop ends; what still stands goes with the main window.
  void finish() {
    const QList<QWidget*> open = openWindows();
    if (open.isEmpty() || ++closingRounds_ > 3) {
      finished_ = true;
      QCoreApplication::exit(0);
      return;
    }
    for (QWidget* w : open) {
      say(S("closing ") + describe(w));
      closeWindow(w);
      if (QApplication::activeModalWidget()) return;  // the close asks: the next ticks answer
    }
  }

  TFormAnaForm& frame_;
  const Command& command_;
  std::mt19937_64 rng_;
  const int events_;
  int sent_ = 0;
  int openings_ = 0;
  int failedOpenings_ = 0;
  int escapedSeen_ = 0;
  int closingRounds_ = 0;
  int closingTicks_ = 0;
  bool finished_ = false;
  QPointer<QWidget> window_;
  QHash<QWidget*, int> modalEvents_;
};

int usage() {
  std::fputs(
      "usage: balmo_random_keys list\n"
      "       balmo_random_keys <command> <seed> <events>\n",
      stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No printer is there to print on: whatever a window prints without
  // asking fails instead of reaching a real one.
  qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
  // The run's own folder holds the workstation, the home folder and the
  // working folder, and goes with the run.
  QTemporaryDir run;
  if (!run.isValid()) return 1;
  qputenv("BALMO_HOME", QDir(run.path()).filePath(S("home")).toUtf8());
  qputenv("HOME", run.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", QDir(run.path()).filePath(S(".config")).toUtf8());
  qputenv("XDG_DATA_HOME", QDir(run.path()).filePath(S(".local")).toUtf8());
  QDir(run.path()).mkpath(S("home"));
  QDir::setCurrent(run.path());
  settleProcess();
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const QStringList args = QCoreApplication::arguments();
  const bool listing = args.size() == 2 && args.at(1) == S("list");
  if (!listing && args.size() != 4) return usage();

  int rc = 0;
  {
    std::unique_ptr<TFormAnaForm> frame;
    try {
      const fixtures::CompanyStrings made = fixtures::newCompanyFromTemplate(Engine::SQLite, run.path());
      {
        Connection db(made.company);
        db.open();
        seedCompany(db, made.company, made.report);
      }
      schema::ensureWorkstationTables();
      workstation::localStore().exec(
          S("INSERT INTO Sirket (Database, Unvani, Data_Yol, Rapor_Yolu) VALUES ('Test', 'TEST FİRMA', :d, :r)"),
          {{S("d"), made.company}, {S("r"), made.report}});
      Varsayilan_Kasa_Kodu = S("MERKEZ");
      Varsayilan_Depo_Kodu = S("MERKEZ");
      createDataModules();
      ensureCaptionTables();
      registerAllWindows();
      seedDocuments();
      frame = std::make_unique<TFormAnaForm>();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "setting up the company failed: %s\n", e.what());
      return 1;
    }
    if (listing) {
      for (const Command* c : frame->dxBarManager1->commands())
        if (!c->window.isEmpty() && windows::isRegistered(c->window) && c->enabled)
          say(S("command %1 %2").arg(c->name, c->window));
    } else {
      const Command* command = nullptr;
      for (const Command* c : frame->dxBarManager1->commands())
        if (c->name == args.at(1)) command = c;
      if (!command) {
        std::fprintf(stderr, "no command %s\n", qPrintable(args.at(1)));
        return 1;
      }
      dialogs::showWhenHeadless(true);
      frame->setGeometry(0, 0, 1024, 700);
      frame->show();
      QApplication::setActiveWindow(frame.get());
      Driver driver(*frame, *command, args.at(2).toULongLong(), args.at(3).toInt());
      driver.start();
      app.exec();
      say(S("done %1 events, %2 openings").arg(driver.sent()).arg(driver.openings()));
      if (escapedCount() > 0) {
        say(S("escaped: ") + Application::lastEscaped());
        rc = 3;
      }
      dialogs::showWhenHeadless(false);
    }
    dialogs::Script quiet;  // closing asks nothing of anyone
    frame.reset();
  }
  windows::clearRegistry();
  destroyDataModules();
  workstation::reset();
  return rc;
}
