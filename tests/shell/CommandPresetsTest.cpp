// The steps a command applies to the window it opens: a stand-in window with
// controls named as the system names them, a published kinds dataset and
// handlers that note when they run receives exactly the steps, in order, and
// nothing else; a step naming what the window lacks names command and target.
// The opening rules of the main window: the one invoice window and delivery
// note, the gift notes, the repair form's tracking dialog, and the command
// bar shown as a menu bar by the workstation setting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModules.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/CommandPresets.h"
#include "shell/FrameFixture.h"

namespace {

// A window as the coming document and report windows are built: named
// controls, a bar command, a tab page, its kinds dataset published, and
// handlers that write down what they saw when they ran.
class StandIn : public QDialog {
  Q_OBJECT
 public:
  explicit StandIn(QStringList* calls) : calls_(calls), kinds(&workstation::localStore()) {
    setObjectName(QStringLiteral("FormStandIn"));
    setWindowTitle(QStringLiteral("Tasarım"));
    Label7 = named(new QLabel(QStringLiteral("Label7"), this), "Label7");
    CheckBox1 = named(new QCheckBox(this), "CheckBox1");
    CheckBox2 = named(new QCheckBox(this), "CheckBox2");
    CheckBox2->setChecked(true);
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    ComboBox2->addItems({L("Hepsi"), L("Alacak"), L("Borç")});
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->addItem(QStringLiteral("Eski"));
    DateTimePicker1 = named(new DateEdit(QDate(2001, 1, 1), this), "DateTimePicker1");
    Faturalandr1 = named(new QAction(QStringLiteral("&Faturalandır"), this), "Faturalandr1");
    auto* tabs = new QTabWidget(this);
    TabSheet2 = named(new QWidget, "TabSheet2");
    tabs->addTab(new QWidget, QStringLiteral("Bir"));
    tabs->addTab(TabSheet2, QStringLiteral("İki"));
    Tabs = tabs;
    kinds.name = QStringLiteral("TableIslem_Turu");
    kinds.setSql(QStringLiteral("SELECT Islem_Turu FROM Test_Islem_Turu ORDER BY Sira"));
    windows::publishDataset(this, QStringLiteral("TableIslem_Turu"), &kinds);
  }

  Q_INVOKABLE void Grid_Duzenle() { note(QStringLiteral("Grid_Duzenle")); }
  Q_INVOKABLE void Pesin_Enabled() { note(QStringLiteral("Pesin_Enabled")); }
  Q_INVOKABLE void SpeedButton1Click(const QString& a, const QString& b) {
    note(QStringLiteral("SpeedButton1Click(%1,%2)").arg(a, b));
  }
  Q_INVOKABLE void TOPTANSATIFATURASI1Click() { note(QStringLiteral("TOPTANSATIFATURASI1Click")); }
  Q_INVOKABLE void TOPTANSATIRSALYES1Click() { note(QStringLiteral("TOPTANSATIRSALYES1Click")); }

  // What a handler saw: the caption, the located kind, the label, the check
  // box and whether the window was showing.
  void note(const QString& handler) {
    *calls_ << QStringLiteral("%1 [%2|%3|%4|%5|%6]")
                   .arg(handler, windowTitle(), kinds.active() ? kinds.value(QStringLiteral("Islem_Turu")).toString()
                                                               : QStringLiteral("-"),
                        Label7->text(), CheckBox1->isChecked() ? QStringLiteral("x") : QStringLiteral("o"),
                        isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
  }

  QLabel* Label7;
  QCheckBox *CheckBox1, *CheckBox2;
  QComboBox* ComboBox2;
  QListWidget* ListBox1;
  DateEdit* DateTimePicker1;
  QAction* Faturalandr1;
  QWidget* TabSheet2;
  QTabWidget* Tabs;

 private:
  template <class W>
  static W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  }
  QStringList* calls_;

 public:
  Dataset kinds;
};

// The workstation's tables, and a kinds table standing in for the company's.
void makeTables() {
  schema::ensureWorkstationTables();
  Connection& store = workstation::localStore();
  store.exec(QStringLiteral("DROP TABLE IF EXISTS Test_Islem_Turu"));
  store.exec(QStringLiteral("CREATE TABLE Test_Islem_Turu (Sira INTEGER, Islem_Turu TEXT)"));
  int sira = 0;
  for (const char* kind : {"Toptan Satış", "Faturalı Toptan Satış", "Express Kasa", "Alış", "Alınan Hediye",
                           "Verilen Hediye", "Gelen Ariza"})
    store.exec(QStringLiteral("INSERT INTO Test_Islem_Turu VALUES (:s, :k)"),
               {{QStringLiteral("s"), ++sira}, {QStringLiteral("k"), L(kind)}});
}

class CommandPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override { makeTables(); }
  QStringList calls;
};

using namespace preset;

// Every kind of step lands on its control, in order, and only there.
TEST_F(CommandPresetsTest, AStandInReceivesExactlyTheStepsInOrder) {
  StandIn w(&calls);
  const PresetSteps steps{
      locateKind(L("Personel Maaş"), true),
      caption(L("Personel Maaşı")),
      call(QStringLiteral("Grid_Duzenle")),
      text(QStringLiteral("Label7"), QStringLiteral("Adat")),
      check(QStringLiteral("CheckBox1")),
      check(QStringLiteral("CheckBox2"), false),
      itemIndex(QStringLiteral("ComboBox2"), 2),
      enable(QStringLiteral("ComboBox2"), false),
      items(QStringLiteral("ListBox1"), {QStringLiteral("Mal_Kodu"), QStringLiteral("Depo")}),
      appendItem(QStringLiteral("ListBox1"), QStringLiteral("Depo")),
      appendItem(QStringLiteral("ListBox1"), QStringLiteral("Cari_Kod")),
      today(QStringLiteral("DateTimePicker1")),
      show(QStringLiteral("Faturalandr1"), false),
      show(QStringLiteral("TabSheet2"), false),
      size(388, 553),
      call(QStringLiteral("SpeedButton1Click"), {QStringLiteral("a"), QStringLiteral("b")}),
      callAfterShow(QStringLiteral("Pesin_Enabled")),
  };
  applyPresets(&w, steps, QStringLiteral("PersonelMaa1Click"));
  // Before showing: the handlers saw the steps before them and none after.
  EXPECT_EQ(calls, (QStringList{L("Grid_Duzenle [Personel Maaşı|Personel Maaş|Label7|o|hidden]"),
                                L("SpeedButton1Click(a,b) [Personel Maaşı|Personel Maaş|Adat|x|hidden]")}));
  EXPECT_TRUE(w.CheckBox1->isChecked());
  EXPECT_FALSE(w.CheckBox2->isChecked());
  EXPECT_EQ(w.ComboBox2->currentIndex(), 2);
  EXPECT_FALSE(w.ComboBox2->isEnabled());
  EXPECT_EQ(w.ListBox1->count(), 3);
  EXPECT_EQ(w.ListBox1->item(2)->text(), QStringLiteral("Cari_Kod"));
  EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
  EXPECT_FALSE(w.Faturalandr1->isVisible());
  EXPECT_FALSE(w.Tabs->isTabVisible(1));
  EXPECT_TRUE(w.Tabs->isTabVisible(0));
  EXPECT_EQ(w.size(), QSize(553, 388));

  calls.clear();
  w.show();
  applyPresetsAfterShow(&w, steps, QStringLiteral("PersonelMaa1Click"));
  EXPECT_EQ(calls, QStringList{L("Pesin_Enabled [Personel Maaşı|Personel Maaş|Adat|x|shown]")});

  // No steps: nothing changes.
  StandIn untouched(&calls);
  applyPresets(&untouched, {}, QStringLiteral("X"));
  EXPECT_EQ(untouched.windowTitle(), L("Tasarım"));
  EXPECT_TRUE(untouched.CheckBox2->isChecked());
  EXPECT_FALSE(untouched.kinds.active());
}

// The workstation's kinds table holds the voucher kinds, and a kinds step on
// it locates each one exactly.
TEST_F(CommandPresetsTest, TheWorkstationKindsHoldTheVoucherKinds) {
  for (const char* kind : {"Cari Borçlandır", "Cari Alacaklandır", "Personel Maaş", "Genel Giderler"}) {
    StandIn w(&calls);
    applyPresets(&w, {locateKind(L(kind), true)}, QStringLiteral("X"));
    ASSERT_TRUE(w.kinds.active());
    EXPECT_EQ(w.kinds.value(QStringLiteral("Islem_Turu")).toString(), L(kind));
  }
  // Emptied by hand, the table gets its rows back when the store is checked.
  workstation::localStore().exec(QStringLiteral("DELETE FROM Islem_Turu"));
  schema::ensureWorkstationTables();
  EXPECT_EQ(workstation::localStore().scalar(QStringLiteral("SELECT COUNT(*) FROM Islem_Turu")).toInt(), 4);
}

// Statements and parameters reach the window's published datasets, a value
// comes from the current row of a shared dataset, and the grid steps land on
// the grid (the widths kept for when its dataset opens).
TEST_F(CommandPresetsTest, DatasetAndGridStepsReachTheirTargets) {
  {
    dialogs::Script quiet;
    createDataModules();
  }
  Connection& store = workstation::localStore();
  Dataset& accounts = DataModule1->TableBankaHesap;
  accounts.close();
  accounts.clearMasterLink();  // the accounts of every bank
  accounts.setConnection(&store);
  accounts.setSql(QStringLiteral("SELECT 'TR-1' AS Hesap_No UNION ALL SELECT 'TR-2'"));
  accounts.open();
  accounts.last();

  Dataset movements(&store);  // outlives the grid that shows it
  StandIn w(&calls);
  windows::publishDataset(&w, QStringLiteral("TableHesabim"), &movements);
  auto* grid = new DataGrid(&w);
  grid->setObjectName(QStringLiteral("dxDBGrid1"));
  grid->setDataset(&movements);
  GridColumn no, rate, kind;
  no.fieldName = QStringLiteral("Hesap_No");
  rate.fieldName = QStringLiteral("Banka_Kur");
  kind.fieldName = QStringLiteral("Islem_Turu");
  kind.name = QStringLiteral("dxDBGrid1Islem_Turu");
  rate.summary = GridColumn::Summary::Sum;
  grid->setColumns({no, rate, kind});

  applyPresets(&w,
               {sql(QStringLiteral("TableHesabim"),
                    QStringLiteral("SELECT :Hesap_No AS Hesap_No, :Kur AS Banka_Kur, 'x' AS Islem_Turu")),
                param(QStringLiteral("TableHesabim"), QStringLiteral("Kur"), 54),
                paramFrom(QStringLiteral("TableHesabim"), QStringLiteral("Hesap_No"), QStringLiteral("TableBankaHesap.Hesap_No")),
                gridGroup(QStringLiteral("dxDBGrid1"), QStringLiteral("Hesap_No")),
                gridFooter(QStringLiteral("dxDBGrid1"), false),
                columnWidths(QStringLiteral("dxDBGrid1"), {QVariantList{QStringLiteral("Banka_Kur"), 54},
                                                           QVariantList{QStringLiteral("dxDBGrid1Islem_Turu"), 115}})},
               QStringLiteral("HesapNumarasnaGre1Click"));
  EXPECT_FALSE(movements.active());  // the window opens it
  movements.open();
  EXPECT_EQ(movements.value(QStringLiteral("Hesap_No")).toString(), QStringLiteral("TR-2"));
  EXPECT_EQ(movements.value(QStringLiteral("Banka_Kur")).toInt(), 54);
  EXPECT_FALSE(grid->footerVisible());  // though a column sums
  const QVector<GridColumn> columns = grid->columns();
  EXPECT_EQ(columns[0].width, 0);
  EXPECT_EQ(columns[1].width, 54);
  EXPECT_EQ(columns[2].width, 115);
  movements.close();
  destroyDataModules();
}

// A step naming what the window lacks is a fault of the table: the error
// names the command and the target, and the steps after it do not run.
TEST_F(CommandPresetsTest, AMissingTargetIsNamed) {
  struct Case {
    PresetStep step;
    const char* target;
  } cases[] = {
      {text(QStringLiteral("Label99"), QStringLiteral("x")), "Label99"},
      {call(QStringLiteral("Yok_Boyle")), "Yok_Boyle"},
      {call(QStringLiteral("SpeedButton1Click")), "SpeedButton1Click"},  // wrong number of arguments
      {sql(QStringLiteral("QueryYok"), QStringLiteral("Select 1")), "QueryYok"},
      {openShared(QStringLiteral("TableYok")), "TableYok"},
  };
  for (const Case& c : cases) {
    StandIn w(&calls);
    try {
      applyPresets(&w, {c.step, check(QStringLiteral("CheckBox1"))}, QStringLiteral("Borlarm1Click"));
      ADD_FAILURE() << c.target;
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("Borlarm1Click"))) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.target))) << e.message().toStdString();
    }
    EXPECT_FALSE(w.CheckBox1->isChecked()) << c.target;
  }
}

// The main window's opening rules, with stand-ins registered for the classes.
class OpeningTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    makeTables();
    for (const char* cls : {"TFormSatis_Islem", "TFormIrsaliye", "TFormAriza_Form", "TFormTahsilatMak"}) {
      const QString windowClass = QString::fromLatin1(cls);
      windows::registerWindow(windowClass, [this, windowClass](const WindowRequest& r) {
        made << windowClass + QLatin1Char(':') + r.kind;
        auto* w = new StandIn(&calls);
        w->setObjectName(windowClass.mid(1));
        w->setModal(false);
        return w;
      });
    }
  }
  void TearDown() override {
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    FrameTest::TearDown();
  }
  int open(const char* objectName) {
    int n = 0;
    for (QWidget* w : frame.childWindows()) n += w->objectName() == QLatin1String(objectName);
    return n;
  }
  QStringList made, calls;
};

// The row's kind is located, then its caption set, then the window shows.
TEST_F(OpeningTest, AVoucherGetsItsKindFromTheWorkstationAndItsCaption) {
  frame.runCommand(QStringLiteral("PersonelMaa1Click"));
  auto* w = qobject_cast<StandIn*>(frame.activeChild());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Personel Maaşı"));
  EXPECT_EQ(w->kinds.value(QStringLiteral("Islem_Turu")).toString(), L("Personel Maaş"));
  EXPECT_EQ(w->kinds.connection(), &workstation::localStore());
}

// Through the real command path, the inventory and profit reports get their
// table's check boxes before they show, and nothing else changes them: the
// price box is designed checked, the warehouse box unchecked.
TEST_F(OpeningTest, ModalReportsGetTheirTablesCheckBoxesBeforeTheyShow) {
  for (const char* cls : {"TFormAlisMaliyet", "TFormKar_Analizi"}) {
    const QString windowClass = QString::fromLatin1(cls);
    windows::registerWindow(windowClass, [this, windowClass](const WindowRequest&) {
      auto* w = new StandIn(&calls);
      w->setObjectName(windowClass.mid(1));
      return w;
    });
  }
  const struct {
    const char* command;
    bool depo, fiyat;
  } cases[] = {
      {"dxBarButton19Click", false, true},  // "Ayrıntılı Envanter": as designed
      {"dxBarButton20Click", true, true},   // "Ayrıntılı Envanter (Depo)"
      {"dxBarButton21Click", false, false}, // "Özet Envanter"
      {"dxBarButton22Click", true, false},  // "Özet Envanter (Depo)"
      {"dxBarButton24Click", true, true},   // "Depo'ya Göre" profit analysis
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    dialogs::Script script;
    std::optional<bool> depo, fiyat;
    script.onDialog([&](QDialog& d) {
      auto& w = static_cast<StandIn&>(d);
      depo = w.CheckBox1->isChecked();
      fiyat = w.CheckBox2->isChecked();
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame.runCommand(QString::fromLatin1(c.command)));
    ASSERT_TRUE(depo && fiyat);
    EXPECT_EQ(*depo, c.depo);
    EXPECT_EQ(*fiyat, c.fiyat);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
}

// An open invoice window makes an invoice command run its own kind command,
// without a second window and without coming to the front; a delivery note
// likewise.
TEST_F(OpeningTest, TheOpenInvoiceWindowRunsItsKindCommand) {
  frame.runCommand(QStringLiteral("ExpressKasa1Click"));
  QWidget* invoice = frame.activeChild();
  ASSERT_NE(invoice, nullptr);
  frame.runCommand(QStringLiteral("Alrsaliyesi2Click"));
  QWidget* note = frame.activeChild();
  ASSERT_NE(note, invoice);
  calls.clear();

  dialogs::Script script;
  frame.runCommand(QStringLiteral("ToptanSatFaturas1Click"));
  frame.runCommand(QStringLiteral("ToptanAlrsaliyesi1Click"));
  EXPECT_EQ(made, (QStringList{L("TFormSatis_Islem:Express Kasa"), L("TFormIrsaliye:Alış")}));
  EXPECT_EQ(open("FormSatis_Islem"), 1);
  EXPECT_EQ(open("FormIrsaliye"), 1);
  ASSERT_EQ(calls.size(), 2);
  EXPECT_TRUE(calls[0].startsWith(QStringLiteral("TOPTANSATIFATURASI1Click [Express Satış|Express Kasa|")));
  EXPECT_TRUE(calls[1].startsWith(L("TOPTANSATIRSALYES1Click [Alış|Alış|")));
  EXPECT_EQ(frame.activeChild(), note);  // not raised
  EXPECT_TRUE(script.shown().isEmpty());
}

// A gift note while a delivery note is open gives a second one, which later
// delivery-note commands act on.
TEST_F(OpeningTest, AGiftNoteAlwaysOpensANewDeliveryNote) {
  frame.runCommand(QStringLiteral("ToptanAlrsaliyesi1Click"));
  frame.runCommand(QStringLiteral("AlnanHediye1Click"));
  EXPECT_EQ(open("FormIrsaliye"), 2);
  auto* gift = qobject_cast<StandIn*>(frame.childWindows().last());
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->windowTitle(), L("Alınan Hediye"));
  calls.clear();
  frame.runCommand(QStringLiteral("ToptanAlrsaliyesi1Click"));
  EXPECT_EQ(open("FormIrsaliye"), 2);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].startsWith(L("TOPTANSATIRSALYES1Click [Alınan Hediye|")));
  frame.runCommand(QStringLiteral("VerilenHediye1Click"));
  EXPECT_EQ(open("FormIrsaliye"), 3);
}

// "Gelen Arızalar" is followed by the tracking dialog once when the company
// starts service parts with it, and not at all otherwise.
TEST_F(OpeningTest, TheRepairTrackingDialogFollowsOnce) {
  {
    dialogs::Script quiet;
    createDataModules();
  }
  int trackings = 0;
  windows::registerWindow(QStringLiteral("TFormAriza_Alt"), [&trackings](const WindowRequest&) {
    ++trackings;
    auto* d = new QDialog;
    d->setObjectName(QStringLiteral("FormAriza_Alt"));
    return d;
  });
  for (const char* setting : {"True", "False"}) {
    Dataset& sistem2 = DataModule1->ADOQueryAna_Sistem2;
    sistem2.close();
    sistem2.setConnection(&workstation::localStore());
    sistem2.setSql(QStringLiteral("SELECT '%1' AS Servis_Parca_Basla").arg(QLatin1String(setting)));
    sistem2.open();
    trackings = 0;
    dialogs::Script script;
    // The form is not showing when the dialog closes: the dialog still does
    // not come back.
    script.onDialog([](QDialog&) {
      if (QWidget* form = windows::findOpen(QStringLiteral("TFormAriza_Form"))) form->hide();
      return int(QDialog::Rejected);
    });
    frame.runCommand(QStringLiteral("GelenArzalar1Click"));
    EXPECT_EQ(trackings, qstrcmp(setting, "True") == 0 ? 1 : 0) << setting;
    EXPECT_EQ(open("FormAriza_Form"), 1);
    // With the form open the command only brings it to the front.
    frame.runCommand(QStringLiteral("GelenArzalar1Click"));
    EXPECT_EQ(trackings, qstrcmp(setting, "True") == 0 ? 1 : 0) << setting;
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  destroyDataModules();
}

// Unless the workstation setting turns it off, the command bar is the
// frame's menu bar: its top sub-menus in order, and the keys of the items it
// shows answer.
TEST(ShownCommandBar, TheMenuBarOffersTheBarAndItsKeysAnswer) {
  workstation::settings().remove(QLatin1String(TFormAnaForm::commandBarSetting));
  {
    TFormAnaForm frame;
    frame.setGeometry(0, 0, 1024, 700);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_NE(frame.MainMenu1, nullptr);
    QStringList tops;
    for (QAction* a : frame.MainMenu1->actions())
      if (!a->isSeparator()) tops << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(tops, (QStringList{L("Ana Menü (Ctrl+X)"), L("Tanımlamalar"), L("İşlemler"), L("Teknik Servis"),
                                 L("Raporlar"), L("Parametreler"), L("Hesaplamalar ve Ayarlar"), L("Yardım"),
                                 L("Kapat")}));
    // An item the bar keeps hidden stays hidden; a shown one runs its command.
    EXPECT_EQ(frame.MainMenu1->findChild<QAction*>(QStringLiteral("dxBarButton17")), nullptr);
    auto* rates = frame.MainMenu1->findChild<QAction*>(QStringLiteral("GemiKurBilgileri1"));
    ASSERT_NE(rates, nullptr);
    {
      dialogs::Script script;
      rates->trigger();
      ASSERT_EQ(script.shown().size(), 1);  // the window is still to come and says so
      EXPECT_EQ(script.shown()[0].caption, L("Geçmiş Kur Bilgileri"));
    }

    // Ctrl+B and Ctrl+Q open their searches (still missing: they say so);
    // Ctrl+X opens the main menu.
    struct Case {
      Qt::Key key;
      const char* says;
    } cases[] = {{Qt::Key_B, "Cari Kart Ara"}, {Qt::Key_Q, "Stok Durum GözAt"}};
    for (const Case& c : cases) {
      dialogs::Script script;
      QTest::keyClick(&frame, c.key, Qt::ControlModifier);
      ASSERT_EQ(script.shown().size(), 1) << c.says;
      EXPECT_EQ(script.shown()[0].caption, L(c.says));
    }
    QTest::keyClick(&frame, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(frame.PopupMenu20002->isVisible());
    frame.PopupMenu20002->hide();
    frame.setWindowTitle(QStringLiteral("m"));
  }
  // "true" shows it as unset does, "false" leaves the frame without a menu
  // bar; the setting is read as the frame is made.
  const struct {
    const char* value;
    bool shown;
  } cases[] = {{"true", true}, {"false", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    workstation::settings().setValue(QLatin1String(TFormAnaForm::commandBarSetting), QLatin1String(c.value));
    TFormAnaForm frame;
    EXPECT_EQ(frame.MainMenu1 != nullptr, c.shown);
    EXPECT_EQ(frame.menuWidget() == frame.Panel3, !c.shown);
  }
  workstation::settings().remove(QLatin1String(TFormAnaForm::commandBarSetting));
}

}  // namespace

#include "CommandPresetsTest.moc"
