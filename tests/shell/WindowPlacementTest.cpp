// Every document and report window opened by its command on a laptop's and
// a desktop's screen, one after another while the earlier ones stay open:
// each lies inside the frame's area on the screen, is the active one, and
// every button of it is inside that area.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "cashbank/CashbankWindows.h"
#include "cheques/ChequesWindows.h"
#include "common/CommonWindows.h"
#include "data/CurrentUser.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/NewCompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "import/ImportWindows.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "meetings/MeetingsWindows.h"
#include "orders/OrdersWindows.h"
#include "payments/PaymentsWindows.h"
#include "personnel/PersonnelWindows.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/ScreenPlace.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportsWindows.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/FirmaSec.h"
#include "shell/ShellWindows.h"
#include "shell/Sifre.h"
#include "stock/StockWindows.h"

namespace {

class WindowPlacement : public NewCompanyTest {
 protected:
  void SetUp() override {
    savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (QString* g : {&Veritabani_Guncellenecek, &Firma_Unvani, &Varsayilan_Kasa_Kodu, &Varsayilan_Depo_Kodu})
      g->clear();
    Giris_Onaylandi = false;
    NewCompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    windows::clearRegistry();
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
    keepWindowsOnScreen();
  }
  void TearDown() override {
    closeProgram();
    currentuser::signOut();
    windows::clearRegistry();
    for (QString* g : {&Varsayilan_Kasa_Kodu, &Varsayilan_Depo_Kodu}) g->clear();
    Hata_Modu = QStringLiteral("NO");
    NewCompanyTest::TearDown();
    QLocale::setDefault(savedLocale);
  }

  QString title() const { return GetParam() == Engine::SQLite ? L("DEMO FİRMA") : L("PG FİRMA"); }

  // The main window started as the program starts it, filling the screen.
  void startProgram(const QRect& screen) {
    frame = new TFormAnaForm;
    FormAnaForm = frame;
    dialogs::Script script;
    const QString unvani = title();
    script.onDialog([unvani](QDialog& d) {
      auto& chooser = dynamic_cast<TFormFirmaSec&>(d);
      chooser.FormShow();
      EXPECT_TRUE(chooser.selectCompany(unvani));
      chooser.acceptIfChosen();
      return chooser.result();
    });
    script.onDialog([](QDialog& d) {
      auto& s = dynamic_cast<TFormSifre&>(d);
      s.Edit2->clear();
      QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
      return s.result();
    });
    ASSERT_TRUE(frame->FormCreate());
    ASSERT_TRUE(frame->FormShow());
    frame->setGeometry(screen.marginsRemoved(QMargins(0, 30, 0, 0)));
    showActive(frame);
  }
  void closeProgram() {
    if (!frame) return;
    {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete frame;
    frame = nullptr;
    FormAnaForm = nullptr;
  }

  // The commands of the document and report menus that open a child window.
  QStringList documentAndReportCommands() const {
    QStringList out;
    for (const Command* c : frame->dxBarManager1->commands()) {
      if (c->window.isEmpty() || (c->opening != Opening::Child && c->opening != Opening::Once)) continue;
      if (!c->reachable && c->opening != Opening::Child) continue;
      out << c->name;
    }
    return out;
  }

  // The window the command opened: inside the frame's area, active, and
  // every button it shows inside the area.
  // Whether the command opened a new child window, which is then checked.
  bool expectReachable(const QString& command, const QRect& screen) {
    const QList<QWidget*> before = frame->childWindows();
    {
      dialogs::Script quiet;  // a window that asks or warns at its opening
      frame->runCommand(command);
    }
    QApplication::processEvents();
    QWidget* w = nullptr;
    for (QWidget* c : frame->childWindows())
      if (!before.contains(c)) w = c;
    if (!w) return false;  // a window that refused to open, or an open one brought forward
    SCOPED_TRACE(command.toStdString() + " " + w->objectName().toStdString());
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    EXPECT_NE(sub, nullptr);
    if (!sub) return false;
    const QRect area = frame->childArea();
    QWidget* viewport = frame->mdiArea()->viewport();
    const QRect onScreen(viewport->mapToGlobal(area.topLeft()), area.size());
    EXPECT_TRUE(screen.contains(onScreen));
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->x() << "," << sub->y() << " " << sub->width() << "x"
                                                << sub->height() << " in " << area.width() << "x" << area.height();
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), sub);
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
      const QRect r(b->mapTo(viewport, QPoint(0, 0)), b->size());
      EXPECT_TRUE(area.contains(r)) << b->objectName().toStdString() << " '" << b->text().toStdString() << "' at "
                                    << r.x() << "," << r.y();
    }
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      frame->grab().save(
          QStringLiteral("%1/yer_%2_%3.png").arg(QString::fromLocal8Bit(dir)).arg(screen.width()).arg(command));
    return true;
  }

  QLocale savedLocale;
  TFormAnaForm* frame = nullptr;
};

TEST_P(WindowPlacement, EveryDocumentAndReportWindowOpensReachableOneAfterAnother) {
  for (const QRect& screen : {QRect(0, 0, 1280, 800), QRect(0, 0, 1600, 1000)}) {
    SCOPED_TRACE(std::to_string(screen.width()));
    const AvailableAreaScope area(screen);
    startProgram(screen);
    if (HasFatalFailure()) return;
    int open = 0;
    const QStringList commands = documentAndReportCommands();
    for (const QString& command : commands) {
      if (!expectReachable(command, screen)) continue;
      // A few stay open under the next ones, as a user leaves them.
      if (++open % 4 == 0) {
        dialogs::Script quiet;
        for (QWidget* w : frame->childWindows()) closeWindow(w);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
    // Nearly every command opened its window.
    EXPECT_GT(open, commands.size() * 3 / 4) << open << " of " << commands.size();
    closeProgram();
  }
}

// A modal window as it is shown: inside the screen's available area, the
// active window, every button it shows inside the area too.
void expectOnScreen(QDialog& d, const QRect& screen) {
  SCOPED_TRACE(d.objectName().toStdString());
  d.show();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
  QApplication::processEvents();
  const QRect outer =
      d.frameGeometry() == d.geometry() ? d.geometry().marginsAdded(windowFrameMargins(nullptr)) : d.frameGeometry();
  EXPECT_TRUE(screen.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
  EXPECT_EQ(QApplication::activeWindow(), &d);
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&d) || b->text().isEmpty()) continue;
    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_TRUE(screen.contains(r)) << b->objectName().toStdString() << " '" << b->text().toStdString() << "' at "
                                    << r.x() << "," << r.y();
    EXPECT_TRUE(d.rect().contains(QRect(b->mapTo(&d, QPoint(0, 0)), b->size()))) << b->text().toStdString();
  }
}

// The rows of a grid in view, whole.
int rowsInView(DataGrid* g) {
  QTableView* v = g->view();
  return v->viewport()->height() / v->verticalHeader()->defaultSectionSize();
}

// The invoice window with its payment rows shown ("Ödeme Tablo (F3)"): the
// line grid keeps five rows in view, the payment grid two, and the window
// with its buttons stays inside the frame's area.
TEST_P(WindowPlacement, TheInvoiceKeepsItsLineRowsWhileThePaymentsShow) {
  for (const QRect& screen : {QRect(0, 0, 1280, 800), QRect(0, 0, 1600, 1000)}) {
    SCOPED_TRACE(std::to_string(screen.width()));
    const AvailableAreaScope area(screen);
    startProgram(screen);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(expectReachable(L("ToptanSatFaturas1Click"), screen));
    auto* w = qobject_cast<TFormSatis_Islem*>(frame->activeChild());
    ASSERT_NE(w, nullptr);
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F3);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(w->OdemeTablosu->isVisible());
    EXPECT_GE(rowsInView(w->DBGrid1), 5);
    EXPECT_GE(rowsInView(w->OdemeTablosu), 2);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    const QRect inside = frame->childArea();
    EXPECT_TRUE(inside.contains(sub->geometry())) << sub->y() << " " << sub->height();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
      const QRect r(b->mapTo(frame->mdiArea()->viewport(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(inside.contains(r)) << b->text().toStdString();
      // Nothing squeezed over the grids: every button is below the payments.
      EXPECT_FALSE(r.intersects(
          QRect(w->OdemeTablosu->mapTo(frame->mdiArea()->viewport(), QPoint(0, 0)), w->OdemeTablosu->size())))
          << b->text().toStdString();
    }
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      frame->grab().save(QStringLiteral("%1/fatura_odeme_%2.png").arg(QString::fromLocal8Bit(dir)).arg(screen.width()));
    closeProgram();
  }
}

// The report and document commands that open a modal window: each is shown
// inside the screen and in front, with its buttons on the screen.
TEST_P(WindowPlacement, EveryModalReportWindowOpensOnTheScreenInFront) {
  for (const QRect& screen : {QRect(0, 0, 1280, 800), QRect(0, 0, 1600, 1000)}) {
    SCOPED_TRACE(std::to_string(screen.width()));
    const AvailableAreaScope area(screen);
    startProgram(screen);
    if (HasFatalFailure()) return;
    int shown = 0, commands = 0;
    for (const Command* c : frame->dxBarManager1->commands()) {
      if (c->window.isEmpty() || c->opening != Opening::Modal) continue;
      ++commands;
      SCOPED_TRACE(c->name.toStdString());
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        ++shown;
        expectOnScreen(d, screen);
        d.hide();
        return int(QDialog::Rejected);
      });
      frame->runCommand(c->name);
      QApplication::processEvents();
    }
    EXPECT_GT(shown, commands / 2) << shown << " of " << commands;
    closeProgram();
  }
}

// The cost analysis and its output, 1320 pixels wide as designed: on a
// laptop it opens as wide as the screen, its "Kapat" on the screen; the
// analysis window keeps its size and its buttons their place from one run
// to the next.
TEST_P(WindowPlacement, TheCostOutputsOpenOnTheScreenAndTheirWindowsKeepTheirSize) {
  const QRect screen(0, 0, 1280, 800);
  const AvailableAreaScope area(screen);
  startProgram(screen);
  if (HasFatalFailure()) return;
  for (const char* command : {"MaliyetAnalizi1Click", "dxBarButton23Click"}) {
    SCOPED_TRACE(command);
    dialogs::Script script;
    int outputs = 0;
    script.onDialog([&](QDialog& d) {
      expectOnScreen(d, screen);
      auto* hesapla = d.findChild<QPushButton*>(L("BitBtn1"));
      auto* kapat = d.findChild<QPushButton*>(L("BitBtn2"));
      EXPECT_NE(hesapla, nullptr);
      EXPECT_NE(kapat, nullptr);
      if (!hesapla || !kapat) return int(QDialog::Rejected);
      const QSize size = d.size();
      const QPoint at = kapat->pos();
      for (int run = 0; run < 2; ++run) {
        // The output of the run, whatever it is, checked and closed.
        script.onDialog([&](QDialog& output) {
          ++outputs;
          expectOnScreen(output, screen);
          if (output.objectName() == QLatin1String("FormMAnaliz_Cikti")) EXPECT_LE(output.width(), 1280);
          output.hide();
          return int(QDialog::Rejected);
        });
        hesapla->click();
        QApplication::processEvents();
        EXPECT_EQ(d.size(), size) << run;
        EXPECT_EQ(kapat->pos(), at) << run;
      }
      d.hide();
      return int(QDialog::Rejected);
    });
    frame->runCommand(L(command));
    QApplication::processEvents();
    EXPECT_GE(outputs, 1);
  }
  closeProgram();
}

BALMO_ON_BOTH_ENGINES(WindowPlacement);

}  // namespace
