// The stolen-goods window: the brand chosen is kept for rows appended from
// then on, rows already there keep theirs, and Sil asks before it deletes
// and does nothing on an empty list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "shell/Calinti_Mal.h"
#include "shell/ShellWindows.h"

namespace {

// Text typed into a grid: the first letter opens the cell, the rest goes to
// the cell's editor, as the keyboard's focus follows.
void typeInGrid(const QString& text) {
  for (const QChar c : text) typeText(focused(), QString(c));
}

class CalintiMal : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Calinti"});
    db->exec(L("INSERT INTO Marka (Marka) VALUES ('ARÇELİK'), ('VESTEL')"));
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    Calinti_Mal_Model = L("ESKİ SEÇİM");
  }
  void TearDown() override {
    delete form;
    Calinti_Mal_Model.clear();
    StockTest::TearDown();
  }

  void open() {
    form = new TFormCalinti_Mal;
    showActive(form, form->DBGrid1->view());
  }
  // A serial typed on a row appended in the grid, saved by moving on.
  // Enter in the last cell saves it and goes on to a new row.
  void typeSerial(const QString& seri) {
    form->DBGrid1->view()->setFocus();
    press(Qt::Key_Down);  // appends after the last row, unless a new one waits
    ASSERT_EQ(DataModule1->TableCalinti_Mal.state(), DatasetState::Insert);
    form->DBGrid1->setCurrentColumn(L("Seri_no"));
    typeInGrid(seri);
    press(Qt::Key_Return);
    EXPECT_EQ(DataModule1->TableCalinti_Mal.state(), DatasetState::Insert);
    EXPECT_FALSE(DataModule1->TableCalinti_Mal.modified());
  }
  void chooseBrand(const QString& marka) {
    form->ComboBox1->setFocus();
    form->ComboBox1->setCurrentText(marka);
    Q_EMIT form->ComboBox1->activated(form->ComboBox1->currentIndex());
  }
  QStringList rows() {
    QStringList out;
    Dataset d(db.get(), L("SELECT Seri_no, Model FROM Calinti ORDER BY Kayit_no"));
    d.open();
    for (; !d.eof(); d.next()) out << d.field(L("Seri_no")).asString() + L("/") + d.field(L("Model")).asString();
    return out;
  }

  TFormCalinti_Mal* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(CalintiMal);

}  // namespace

TEST_P(CalintiMal, TheChosenBrandGoesToRowsAppendedAfterIt) {
  open();
  EXPECT_EQ(form->windowTitle(), L("Çalıntı Mal"));
  EXPECT_EQ(form->size(), QSize(372, 474));
  QStringList brands;
  for (int i = 0; i < form->ComboBox1->count(); ++i) brands << form->ComboBox1->itemText(i);
  EXPECT_EQ(brands, (QStringList{L("ARÇELİK"), L("VESTEL")}));
  EXPECT_TRUE(Calinti_Mal_Model.isEmpty());  // cleared as the window is made
  const QAbstractItemModel* m = form->DBGrid1->model();
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), L("Marka"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), L("Seri No"));

  typeSerial(L("SN-1"));  // no brand chosen
  chooseBrand(L("VESTEL"));
  EXPECT_EQ(Calinti_Mal_Model, L("VESTEL"));
  typeSerial(L("SN-2"));
  chooseBrand(L("ARÇELİK"));
  typeSerial(L("SN-3"));
  EXPECT_EQ(rows(), (QStringList{L("SN-1/"), L("SN-2/VESTEL"), L("SN-3/ARÇELİK")}));
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    form->grab().save(QString::fromLocal8Bit(dir) + L("/Calinti_Mal.png"));
  // The new row left untouched is not saved when the window closes.
  form->close();
  EXPECT_EQ(rows().size(), 3);
  EXPECT_EQ(DataModule1->TableCalinti_Mal.state(), DatasetState::Browse);
  // The brand column is not typed.
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

}

// A serial number is listed once per brand: the same serial of the same
// brand (in other letter case) is refused in the list's words and stays to
// be corrected; under another brand it is saved.
TEST_P(CalintiMal, ASerialIsListedOncePerBrand) {
  db->exec(L("INSERT INTO Calinti (Seri_no, Model) VALUES ('SN-1', 'VESTEL')"));
  dialogs::Script script;
  open();
  chooseBrand(L("VESTEL"));
  form->DBGrid1->view()->setFocus();
  press(Qt::Key_Down);
  ASSERT_EQ(DataModule1->TableCalinti_Mal.state(), DatasetState::Insert);
  form->DBGrid1->setCurrentColumn(L("Seri_no"));
  typeInGrid(L("sn-1"));
  press(Qt::Key_Return);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].caption, L("Kayıt Girişi"));
  EXPECT_EQ(script.shown()[0].text,
            L("Girilen Seri Numarasının Bu Marka İçin Daha Önce Girilmediğinden Emin Olunuz...!"));
  EXPECT_EQ(DataModule1->TableCalinti_Mal.state(), DatasetState::Insert);
  EXPECT_EQ(rows(), QStringList{L("SN-1/VESTEL")});
  DataModule1->TableCalinti_Mal.cancel();

  chooseBrand(L("ARÇELİK"));
  typeSerial(L("SN-1"));
  EXPECT_EQ(rows(), (QStringList{L("SN-1/VESTEL"), L("SN-1/ARÇELİK")}));
  EXPECT_EQ(script.shown().size(), 1);
}

TEST_P(CalintiMal, SilAsksBeforeItDeletesAndDoesNothingOnAnEmptyList) {
  db->exec(L("INSERT INTO Calinti (Seri_no, Model) VALUES ('SN-1', 'VESTEL')"));
  dialogs::Script script;
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  open();
  form->BitBtn1->click();
  EXPECT_EQ(rows().size(), 1);
  form->BitBtn1->click();
  EXPECT_TRUE(rows().isEmpty());
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));

  // Empty: nothing is asked.
  form->BitBtn1->click();
  EXPECT_EQ(script.shown().size(), 2);
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// Opened by name: a new window every time.
TEST_P(CalintiMal, EachCommandMakesANewWindow) {
  windows::clearRegistry();
  registerShellWindows();
  WindowRequest r{L("TFormCalinti_Mal")};
  r.showing = Showing::Separate;
  QWidget* first = windows::open(r);
  QWidget* second = windows::open(r);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(FormCalinti_Mal, second);
  delete second;
  delete first;
  EXPECT_EQ(FormCalinti_Mal, nullptr);
  windows::clearRegistry();
}
