// The hidden command bar held as a table: its layout, the commands behind
// its buttons and the pop-up entries, the one shortcut that answers, the
// "once" commands that bring their open window to the front, the windows that
// connect their command later, and the close check of an unbalanced
// transfer voucher.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QSet>
#include <QTest>

#include "platform/Dialogs.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "platform/WindowRegistry.h"
#include "shell/FrameFixture.h"

namespace {

class CommandBarTest : public FrameTest {
 protected:
  // A stand-in for a window still to come, open as a child of the frame.
  QWidget* openStandIn(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    frame.addChild(w);
    return w;
  }
  Command* command(const QString& name) { return frame.dxBarManager1->find(name); }
};

QString fullPath(const BarItem& i) { return i.path.isEmpty() ? i.caption : i.path + QLatin1Char('/') + i.caption; }

// Every item stands where its sub-menu is, and each sub-menu holds what the
// bar holds: one table row per top sub-menu.
TEST_F(CommandBarTest, TheBarHoldsEveryButtonAndSubMenu) {
  const QVector<BarItem>& items = frame.dxBarManager1->items();
  QSet<QString> buttons, subMenus;
  for (const BarItem& i : items) {
    if (i.subMenu) {
      EXPECT_FALSE(subMenus.contains(fullPath(i))) << fullPath(i).toStdString();
      subMenus << fullPath(i);
    } else {
      buttons << i.name;
    }
  }
  // Every item's path is a sub-menu of the bar.
  for (const BarItem& i : items)
    EXPECT_TRUE(i.path.isEmpty() || subMenus.contains(i.path)) << i.caption.toStdString();
  // Every button of the bar (an item linked twice counts once) and every
  // sub-menu; "Döviz Bilgilerini İnternetten Çek", "Gecikme Faizi
  // Oranları" and the statement window's "Muavin Defter" among them.
  EXPECT_EQ(buttons.size(), 298);
  EXPECT_EQ(subMenus.size(), 59);

  // "Sipariş Düzenle" counts under both "İşlemler" and "Raporlar".
  struct Case {
    const char* top;
    int buttons;
    int subMenus;
  } cases[] = {
      {"Tanımlamalar", 12, 1}, {"İşlemler", 76, 22},  {"Teknik Servis", 3, 0},           {"Raporlar", 143, 21},
      {"Parametreler", 35, 4}, {"Yardım", 2, 0},      {"Hesaplamalar ve Ayarlar", 26, 4},
  };
  for (const Case& c : cases) {
    const QString top = QString::fromUtf8(c.top);
    QSet<QString> b;
    int s = 0;
    for (const BarItem& i : items) {
      if (i.path != top && !i.path.startsWith(top + QLatin1Char('/'))) continue;
      if (i.subMenu) ++s;
      else b << i.name;
    }
    EXPECT_EQ(b.size(), c.buttons) << c.top;
    EXPECT_EQ(s, c.subMenus) << c.top;
  }

  // "Sipariş Düzenle" is one item linked twice; the top sub-menus never show.
  int links = 0;
  for (const BarItem& i : items) {
    if (i.name == QLatin1String("dxBarButton34")) ++links;
    if (i.path.isEmpty() && i.subMenu) {
      EXPECT_EQ(i.visibility, Visibility::Never) << i.caption.toStdString();
    }
  }
  EXPECT_EQ(links, 2);
}

// The transaction reports and summaries are built family by family: four
// entries each, a separator before each family but the first, in the family
// order of the bar.
TEST_F(CommandBarTest, FamilySubMenusSeparateTheirFamilies) {
  struct Case {
    const char* path;
    const char* firsts[6];  // the first entry of each family
  } cases[] = {
      {"Raporlar/Stok Raporları/Genel Stok İşlem Raporu",
       {"SatlemRaporu1", "AllemRaporu1", "AlnanKonsinyelemRaporu1", "VerilenKonsinyelemRaporu1",
        "AlnanHediyelemRaporu1", "VerilenHediyelemRaporu1"}},
      {"Raporlar/Stok Raporları/Stok İşlem Özeti",
       {"Stoklemzeti2", "Alzeti1", "AlnanKonsinye2", "VerilenKonsinyezeti1", "AlnanHediyezeti1",
        "VerilenHediyezeti1"}},
  };
  for (const Case& c : cases) {
    QStringList names, groupStarts;
    for (const BarItem& i : frame.dxBarManager1->items()) {
      if (i.path != QString::fromUtf8(c.path)) continue;
      names << i.name;
      if (i.beginGroup) groupStarts << i.name;
    }
    ASSERT_EQ(names.size(), 24) << c.path;
    QStringList expected;
    for (int f = 0; f < 6; ++f) {
      EXPECT_EQ(names[f * 4], QString::fromUtf8(c.firsts[f])) << c.path;
      if (f > 0) expected << QString::fromUtf8(c.firsts[f]);
    }
    EXPECT_EQ(groupStarts, expected) << c.path;
  }
}

// Every button runs a registered command; a flag names a command of the bar;
// a command that opens a window names it.
TEST_F(CommandBarTest, EveryButtonHasItsCommand) {
  for (const BarItem& i : frame.dxBarManager1->items()) {
    if (i.subMenu) continue;
    const Command* c = command(i.command);
    ASSERT_NE(c, nullptr) << i.caption.toStdString();
    EXPECT_TRUE(bool(c->handler) || !c->enabled) << i.caption.toStdString();
    if (c->opening != Opening::Action) {
      EXPECT_TRUE(c->window.startsWith(QLatin1Char('T'))) << c->name.toStdString();
    }
    if (!c->flag.isEmpty()) {
      EXPECT_NE(command(c->flag), nullptr) << c->flag.toStdString();
    }
  }
}

// Each pop-up entry runs a command of the table; an entry and a bar button of
// one handler run the same command.
TEST_F(CommandBarTest, PopupEntriesShareTheBarsCommands) {
  QSet<QString> barCommands;
  for (const BarItem& i : frame.dxBarManager1->items())
    if (!i.subMenu) barCommands << i.command;
  int entries = 0, shared = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      ++entries;
      const QString name = a->objectName() + QStringLiteral("Click");
      const Command* c = command(name);
      ASSERT_NE(c, nullptr) << a->text().toStdString();
      EXPECT_TRUE(bool(c->handler)) << a->text().toStdString();
      EXPECT_TRUE(c->opening == Opening::Action || !c->window.isEmpty()) << a->text().toStdString();
      if (barCommands.contains(name)) ++shared;
    }
  };
  walk(frame.PopupMenu20002);
  EXPECT_EQ(entries, 39);  // with "ÇIKIŞ"
  // The two cards, four invoices, two stock slips, two vouchers and five
  // maturity reports.
  EXPECT_EQ(shared, 15);
}

// With the bar turned off only "Ana Menü (Ctrl+X)" stands where the
// keyboard reaches it.
class HiddenCommandBarTest : public HiddenCommandBar, public CommandBarTest {};

TEST_F(HiddenCommandBarTest, OnlyCtrlXAnswers) {
  QStringList reachable;
  for (const Command* c : frame.dxBarManager1->commands())
    if (c->reachable) reachable << c->name;
  EXPECT_EQ(reachable, QStringList{QStringLiteral("Men1Click")});

  dialogs::Script script;
  struct Case {
    Qt::Key key;
    bool opensMenu;
  } cases[] = {{Qt::Key_B, false}, {Qt::Key_Q, false}, {Qt::Key_X, true}};
  for (const Case& c : cases) {
    QTest::keyClick(&frame, c.key, Qt::ControlModifier);
    EXPECT_EQ(frame.PopupMenu20002->isVisible(), c.opensMenu) << char(c.key);
    frame.PopupMenu20002->hide();
  }
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(command(QStringLiteral("StokDurumGzAt1Click"))->shortcut, QKeySequence(QStringLiteral("Ctrl+Q")));
}

// What commands do while their windows are still to come, and the ones
// that already do their work.
TEST_F(CommandBarTest, CommandsSayWhatTheyOpenOrDoTheirWork) {
  struct Case {
    const char* command;
    const char* window;  // nullptr: shows nothing
    bool runs;
  } cases[] = {
      {"GelenArzalar1Click", "TFormAriza_Form", true},
      {"dxBarButton11Click", "TFormDurum_Raporu", true},
      {"SatlemRaporuDepo1Click", "TFormStok_Izlem_Ozet", true},
      {"MenuItem6Click", "TFormKdv_Raporlari", true},
      {"PARAMETRELERCARCARTPLER1Click", "TFormStatu", true},
      {"dxBarButton17Click", nullptr, true},           // does nothing
      {"SatAlKontroller1Click", nullptr, true},        // does nothing
      {"FaturarsaliyeKontrol1Click", nullptr, false},  // disabled, no handler
      {"PrimHesaplama1Click", nullptr, false},         // disabled
  };
  for (const Case& c : cases) {
    dialogs::Script script;
    EXPECT_EQ(frame.dxBarManager1->run(QString::fromUtf8(c.command)), c.runs) << c.command;
    if (!c.window) {
      EXPECT_TRUE(script.shown().isEmpty()) << c.command;
      continue;
    }
    // The user reads the command's caption, not the window's class name.
    ASSERT_EQ(script.shown().size(), 1) << c.command;
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
    const QString caption = plainCaption(command(QString::fromUtf8(c.command))->caption);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("\"%1\" penceresi programın bu sürümünde henüz yok.").arg(caption));
    EXPECT_EQ(script.shown()[0].caption, caption);
    EXPECT_FALSE(script.shown()[0].text.contains(QString::fromUtf8(c.window))) << c.command;
  }

  // "&&" in a caption is one "&" in the message.
  {
    dialogs::Script script;
    frame.dxBarManager1->run(QStringLiteral("BankaTanmlamalar1Click"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Banka & Şube"));
  }

  // The bar's "Hata Denetimi" switches the error display; "Hakkında" shows
  // the about box.
  Hata_Modu = QStringLiteral("HAYIR");
  EXPECT_TRUE(frame.dxBarManager1->run(QStringLiteral("HataGster1Click")));
  EXPECT_EQ(Hata_Modu, QStringLiteral("EVET"));
  frame.HataGster1Click();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return 0; });
  EXPECT_TRUE(frame.dxBarManager1->run(QStringLiteral("Hakknda1Click")));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Dialog);
}

// A "once" command brings its open window to the front and says nothing; a
// command that opens a new window each time does not look for one.
TEST_F(CommandBarTest, OnceCommandsBringTheOpenWindowToTheFront) {
  struct Case {
    const char* command;
    const char* openWindow;
    bool once;
  } cases[] = {
      {"MteriTanmlar1Click", "FormMusteri", true},
      {"PARAMETRELERSTOKRNGRUBU1Click", "FormMal_Grup", true},  // pop-up only
      {"MalGrubu1Click", "FormMal_Grup", true},
      {"dxBarButton29Click", "FormVirman", true},
      {"StokTanm1Click", "FormStok", false},
  };
  for (const Case& c : cases) {
    QWidget* open = openStandIn(QString::fromUtf8(c.openWindow));
    openStandIn(QStringLiteral("FormBaska"));  // now the active one
    dialogs::Script script;
    EXPECT_TRUE(frame.runCommand(QString::fromUtf8(c.command)));
    EXPECT_EQ(frame.activeChild() == open, c.once) << c.command;
    EXPECT_EQ(script.shown().isEmpty(), c.once) << c.command;
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A registered window opens through the registry as the command's row says,
// told the row's kind and caption; a flag command stays disabled while its
// window is open.
TEST_F(CommandBarTest, RegisteredWindowsOpenAsTheirRowSays) {
  QVector<WindowRequest> requests;
  const auto standIn = [&requests](const WindowRequest& r) {
    requests << r;
    return new QWidget;
  };
  for (const char* window : {"TFormMusteri", "TFormPersonel", "TFormDevirCariDokum", "TFormSatis_Islem"})
    windows::registerWindow(QString::fromUtf8(window), standIn);

  frame.runCommand(QStringLiteral("MteriTanmlar1Click"));  // once
  frame.runCommand(QStringLiteral("MteriTanmlar1Click"));
  EXPECT_EQ(requests.size(), 1);
  ASSERT_NE(windows::findOpen(QStringLiteral("TFormMusteri")), nullptr);

  struct Case {
    const char* command;
    const char* flag;
  } cases[] = {{"PersonelTanmlar1Click", "PersonelTanmlar1Click"}, {"CARHESAPEXTRASI1Click", "DevirliCariDkm1Click"}};
  for (const Case& c : cases) {
    const QString flag = QString::fromUtf8(c.flag);
    frame.runCommand(QString::fromUtf8(c.command));
    QWidget* w = frame.activeChild();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(frame.dxBarManager1->isEnabled(flag)) << c.command;
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.dxBarManager1->isEnabled(flag)) << c.command;
  }

  // A document command gives its window the kind and caption of its row.
  const struct {
    const char* command;
    const char* kind;
    const char* caption;
  } documents[] = {
      {"ToptanSatFaturas1Click", "Faturalı Toptan Satış", "Faturalı Toptan Satış"},
      {"ExpressKasa1Click", "Express Kasa", "Express Satış"},
  };
  for (const auto& d : documents) {
    // An open invoice window would take the command itself.
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    requests.clear();
    frame.runCommand(QString::fromUtf8(d.command));
    ASSERT_EQ(requests.size(), 1) << d.command;
    EXPECT_EQ(requests[0].windowClass, QStringLiteral("TFormSatis_Islem"));
    EXPECT_EQ(requests[0].kind, QString::fromUtf8(d.kind));
    EXPECT_EQ(requests[0].caption, QString::fromUtf8(d.caption));
    EXPECT_EQ(requests[0].showing, Showing::Child);
  }
  for (QWidget* w : frame.childWindows()) closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  windows::clearRegistry();
}

// The frame stays open while a transfer voucher does not balance.
TEST_F(CommandBarTest, AnUnbalancedTransferKeepsTheFrameOpen) {
  struct Case {
    const char* balance;  // nullptr: no balance box
    bool refuses;
  } cases[] = {
      {"(=) 0", false}, {"(+) 125,00", true}, {"(=) 0 ", true}, {"", true}, {nullptr, true},
  };
  frame.setWindowTitle(QStringLiteral("m"));  // no exit question
  for (const Case& c : cases) {
    QWidget* virman = openStandIn(QStringLiteral("FormVirman"));
    if (c.balance) {
      auto* edit = new QLineEdit(QString::fromUtf8(c.balance), virman);
      edit->setObjectName(QStringLiteral("Edit1"));
    }
    dialogs::Script script;
    frame.close();
    EXPECT_EQ(frame.isVisible(), c.refuses) << (c.balance ? c.balance : "-");
    if (c.refuses) {
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
      EXPECT_EQ(script.shown()[0].text, QStringLiteral("BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR"));
      EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Virman İşlemi"));
    } else {
      EXPECT_TRUE(script.shown().isEmpty());
      frame.show();
    }
    closeWindow(virman);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Once the voucher is closed the exit question is asked as before.
  frame.setWindowTitle(QStringLiteral("DEMO"));
  dialogs::Script script;
  script.answer(dialogs::Answer::No);
  frame.close();
  EXPECT_TRUE(frame.isVisible());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Program Çıkışı"));
}

}  // namespace
