// The definition commands through the main window's real command path, on a
// whole company of each engine: every retargeting command opens the
// one-column editor on its own list, the customer types are named after
// Sistem.Morva_Mod, two "Konum" editors share one list read afresh, the
// product features open in the salary-state editor, the flag and once
// rules of the definition windows, and a repeated text refused in the
// list's words on every retargeted list, keyed or not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "common/CommonWindows.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/CommandPresets.h"
#include "shell/DefinitionEditor.h"
#include "shell/ShellWindows.h"

namespace {

class DefinitionCommands : public CompanyTest {
 protected:
  DefinitionCommands() { wholeCompany = true; }
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerCommonWindows();
    registerShellWindows();
    frame = std::make_unique<TFormAnaForm>();
    frame->setGeometry(0, 0, 1024, 700);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }
  void TearDown() override {
    if (frame) {
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      frame.reset();
    }
    windows::clearRegistry();
    Hata_Modu = QStringLiteral("NO");
    CompanyTest::TearDown();
  }

  DefinitionEditor* run(const char* command) {
    EXPECT_TRUE(frame->runCommand(L(command))) << command;
    return qobject_cast<DefinitionEditor*>(frame->activeChild());
  }
  int open(const char* objectName) {
    int n = 0;
    for (QWidget* w : frame->childWindows()) n += w->objectName() == QLatin1String(objectName);
    return n;
  }

  std::unique_ptr<TFormAnaForm> frame;
};
BALMO_ON_BOTH_ENGINES(DefinitionCommands);

}  // namespace

// Every command of the table opens its editor bound to its own list: grid
// and edit on one shared dataset, open, the first column on the edit's
// field; the staff statuses are not touched.
TEST_P(DefinitionCommands, EveryRetargetingCommandOpensItsList) {
  dialogs::Script script;
  for (auto it = definitionCommandPresets().cbegin(); it != definitionCommandPresets().cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const Command* c = frame->dxBarManager1->find(it.key());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->window == L("TFormStatu") || c->window == L("TFormMaasDurum")) << c->window.toStdString();
    DefinitionEditor* w = run(it.key().toLatin1().constData());
    ASSERT_NE(w, nullptr);
    Dataset& list = w->list();
    EXPECT_TRUE(list.active());
    EXPECT_NE(&list, &DataModule2->TableStatu);
    EXPECT_EQ(w->DBEdit1->dataset(), &list);
    EXPECT_EQ(w->DBGrid1->columns().value(0).fieldName, w->DBEdit1->fieldName());
    EXPECT_NE(list.findField(w->DBEdit1->fieldName()), nullptr);
    closeWindow(w);
  }
  EXPECT_TRUE(script.shown().isEmpty());
}

// Every retargeted list refuses a text it already holds (in other letter
// case too) with the editor's sentence, whether its table has a key or
// not, and keeps the row in editing; a new text is saved.
TEST_P(DefinitionCommands, EveryRetargetedListRefusesARepeatInItsOwnWords) {
  int commands = 0;
  for (auto it = definitionCommandPresets().cbegin(); it != definitionCommandPresets().cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    dialogs::Script script;
    DefinitionEditor* w = run(it.key().toLatin1().constData());
    ASSERT_NE(w, nullptr);
    Dataset& list = w->list();
    const QString table = list.updateTable();
    const auto count = [&] { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(table)).toInt(); };
    const auto add = [&](const QString& text) {
      w->BitBtnYeni->click();
      ASSERT_EQ(list.state(), DatasetState::Insert);
      // The product features need their "Genel" flag.
      if (Field* genel = list.findField(L("Genel"))) genel->setValue(L("False"));
      w->DBEdit1->setFocus();
      typeIntoFocus(text);
      w->BitBtnKaydet->click();
    };
    const int before = count();
    // Two commands edit the customer types: each its own text.
    const QString number = QString::number(++commands);
    add(L("İKİNCİ EL ") + number);
    for (const dialogs::Shown& shown : script.shown()) ADD_FAILURE() << shown.text.toStdString();
    ASSERT_EQ(list.state(), DatasetState::Browse);
    ASSERT_EQ(count(), before + 1);
    EXPECT_TRUE(script.shown().isEmpty());
    add(L("ikinci el ") + number);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[0].caption, L("Kayıt Girişi"));
    EXPECT_FALSE(script.shown()[0].text.contains(L("INSERT"), Qt::CaseInsensitive));
    EXPECT_TRUE(script.shown()[0].text.endsWith(L("Daha Önce Girilmediğinden Emin Olunuz...!")))
        << script.shown()[0].text.toStdString();
    EXPECT_EQ(list.state(), DatasetState::Insert);
    EXPECT_EQ(count(), before + 1);
    w->BitBtniptal->click();
    closeWindow(w);
  }
}

// "Cari Tipleri" and its pop-up twin name the list after Sistem.Morva_Mod as
// it is when the command runs, and edit the customer types.
TEST_P(DefinitionCommands, CustomerTypesAreNamedAfterMorvaMod) {
  const struct {
    const char* command;
    const char* mode;
    const char* caption;
    const char* title;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"dxBarButton42Click", "True", "Müşteri Tipleri", "Müşteri Tipi", "bayi", "BAYİ"},
      {"PARAMETRELERCARCARTPLER1Click", "True", "Müşteri Tipleri", "Müşteri Tipi", "toptancı", "TOPTANCI"},
      {"dxBarButton42Click", "False", "Cari Tipler", "Cari Tipler", "ithalatçı", "İTHALATÇI"},
      {"PARAMETRELERCARCARTPLER1Click", "False", "Cari Tipler", "Cari Tipler", "kamu", "KAMU"},
  };
  dialogs::Script script;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.mode);
    db->exec(L("UPDATE Sistem SET Morva_Mod=:m"), {{L("m"), L(c.mode)}});
    DataModule2->TableSistem.requery();
    DefinitionEditor* w = run(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(&w->list(), &DataModule2->ADOQueryFirma_Tipleri);
    const GridColumn column = w->DBGrid1->columns().value(0);
    EXPECT_EQ(column.fieldName, L("Firma_Tipi"));
    EXPECT_EQ(column.caption, L(c.title));
    EXPECT_EQ(column.width, 200);
    EXPECT_EQ(w->DBEdit1->fieldName(), L("Firma_Tipi"));

    press(Qt::Key_F8);
    EXPECT_EQ(focused(), w->DBEdit1);
    typeIntoFocus(L(c.typed));
    press(Qt::Key_F2);
    EXPECT_EQ(w->list().state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Firma_Tipleri WHERE Firma_Tipi=:t"), {{L("t"), L(c.stored)}}).toInt(),
              1);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Statu")).toInt(), 0);
  EXPECT_TRUE(script.shown().isEmpty());
}

// "Konum" twice: two editors, the second reading the list afresh, both on
// the one shared list, so a row saved in one is in the other.
TEST_P(DefinitionCommands, TwoKonumEditorsShareOneList) {
  dialogs::Script script;
  DefinitionEditor* first = run("dxBarButton5Click");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), L("Konum"));
  EXPECT_TRUE(first->list().isEmpty());
  db->exec(L("INSERT INTO Konum (Konum) VALUES ('RAF ARKASI')"));  // another workstation
  DefinitionEditor* second = run("dxBarButton5Click");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_EQ(open("FormStatu"), 2);
  EXPECT_EQ(&first->list(), &second->list());
  EXPECT_EQ(&second->list(), &DataModule1->ADOQueryKonum);
  EXPECT_EQ(second->list().recordCount(), 1);

  press(Qt::Key_F8);
  typeIntoFocus(L("vitrin"));
  press(Qt::Key_F2);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Konum")).toInt(), 2);
  EXPECT_EQ(first->list().recordCount(), 2);
  EXPECT_EQ(first->DBGrid1->view()->model()->rowCount(), 2);
  EXPECT_TRUE(script.shown().isEmpty());
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    frame->grab().save(QString::fromLocal8Bit(dir) + L("/konum.png"));
}

// "Ürün Özellikleri" opens the salary-state editor on the product features,
// its check box on "Genel"; "Maaş Durumu" opens it as designed, its item
// disabled while it is open.
TEST_P(DefinitionCommands, TheSalaryStateEditorServesTheProductFeatures) {
  dialogs::Script script;
  DefinitionEditor* w = run("rnzellikleri1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Ürün Özellikleri"));
  EXPECT_EQ(&w->list(), &DataModule2->TableOzellik);
  EXPECT_EQ(w->DBGrid1->columns().value(0).caption, L("Özellik"));
  EXPECT_EQ(w->DBGrid1->columns().value(0).width, 283);
  auto* genel = w->findChild<DBCheckBox*>(L("DBCheckBox1"));
  ASSERT_NE(genel, nullptr);
  EXPECT_EQ(genel->dataset(), &DataModule2->TableOzellik);
  EXPECT_EQ(genel->fieldName(), L("Genel"));
  press(Qt::Key_F8);
  typeIntoFocus(L("RENK"));
  genel->click();
  press(Qt::Key_F2);
  EXPECT_EQ(db->scalar(L("SELECT Genel FROM Ozellik_Tek WHERE Ozellik='RENK'")).toString(), L("True"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM MaasDurum")).toInt(), 0);
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("MaaDurumu1Click")));

  DefinitionEditor* salary = run("MaaDurumu1Click");
  ASSERT_NE(salary, nullptr);
  EXPECT_EQ(salary->windowTitle(), L("Maaş Durumu"));
  EXPECT_EQ(&salary->list(), &DataModule2->TableMaasDurum);
  EXPECT_FALSE(frame->dxBarManager1->isEnabled(L("MaaDurumu1Click")));
  closeWindow(salary);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("MaaDurumu1Click")));
  EXPECT_TRUE(script.shown().isEmpty());
}

// The group features exist once: the command brings the open window to the
// front.
TEST_P(DefinitionCommands, TheGroupFeaturesExistOnce) {
  dialogs::Script script;
  DefinitionEditor* w = run("Grupzellikler1Click");
  ASSERT_NE(w, nullptr);
  run("Semt1Click");
  EXPECT_EQ(run("Grupzellikler1Click"), w);
  EXPECT_EQ(open("FormGrupOzellik"), 1);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    w->grab().save(QString::fromLocal8Bit(dir) + L("/grup_ozellik.png"));
  EXPECT_TRUE(script.shown().isEmpty());
}
