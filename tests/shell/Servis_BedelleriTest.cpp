// The service fees window driven from the keyboard: the grid as it opens,
// rows typed and saved in the grid, Ctrl+F10 on a row being typed and on a
// saved one, Space in number columns, and the pickers of the read-only
// columns writing their column.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "common/BankaAra.h"
#include "common/CommonWindows.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/Servis_Bedelleri.h"
#include "shell/ShellWindows.h"

namespace {

// Text typed into a grid: the first letter opens the cell, the rest goes to
// the cell's editor, as the keyboard's focus follows.
void typeInGrid(const QString& text) {
  for (const QChar c : text) typeText(focused(), QString(c));
}

class ServisBedelleriForm : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Servis_Bedelleri", "Kdv"});
    for (double rate : {18.0, 8.0, 1.0}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:o)"), {{L("o"), rate}});
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Kdv_Orani, Kdv_Durum, Doviz) VALUES ('MONTAJ', -1, ' ', ' ')"));
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Kdv_Orani, Kdv_Durum, Doviz) VALUES ('ONARIM', -1, ' ', ' ')"));
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    Fiyat_Formati = L("#,##0.00");
    windows::clearRegistry();
    registerCommonWindows();
    registerShellWindows();
  }
  void TearDown() override {
    delete form;
    windows::clearRegistry();
    Fiyat_Formati.clear();
    StockTest::TearDown();
  }

  void fee(const QString& kod, const QString& aciklama, double ucret) {
    db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama, Servis_Ucreti, Doviz, Kdv_Oran, Kdv_Durum) "
               "VALUES (:k, :a, :u, 'TL', 18, 'Dahil')"),
             {{L("k"), kod}, {L("a"), aciklama}, {L("u"), ucret}});
  }
  void open() {
    form = new TFormServis_Bedelleri;
    showActive(form);
  }
  static Dataset& fees() { return DataModule1->TableServis_Bedelleri; }
  QTableView* view() const { return form->DBGrid1->view(); }
  // The field of the focused cell's column, as the window names it.
  QString currentColumn() const {
    const int c = view()->currentIndex().column();
    return c >= 0 ? form->DBGrid1->columns().value(c).fieldName : QString();
  }
  // The focused cell moved to a column, as the user's arrows do.
  void toColumn(const char* field) {
    view()->setFocus();
    form->DBGrid1->setCurrentColumn(L(field));
    ASSERT_EQ(currentColumn(), L(field));
  }
  int stored() { return db->scalar(L("SELECT COUNT(*) FROM Servis_Bedelleri")).toInt(); }
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  TFormServis_Bedelleri* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(ServisBedelleriForm);

}  // namespace

TEST_P(ServisBedelleriForm, OpensOnTheFeesInCodeOrder) {
  fee(L("ONARIM"), L("GENEL ONARIM"), 1500);
  fee(L("KURULUM"), L("KAPI MONTAJI"), 250);
  DataModule2->TablePara.close();
  open();
  EXPECT_EQ(form->windowTitle(), L("Servis Bedelleri"));
  EXPECT_EQ(form->size(), QSize(722, 564));
  EXPECT_EQ(FormServis_Bedelleri, form);
  EXPECT_TRUE(DataModule2->TablePara.active());
  EXPECT_EQ(textOf(fees(), L("Servis_Adi")), L("KURULUM"));

  const QAbstractItemModel* m = form->DBGrid1->model();
  QStringList titles;
  for (int c = 0; c < m->columnCount(); ++c) titles << m->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titles, (QStringList{L("Servis Kodu"), L("Açıklama"), L("Grup"), L("Ücreti"), L("Döviz"), L("Kdv"),
                                 L("Kdv Durum")}));
  EXPECT_EQ(view()->horizontalHeader()->sectionSize(3), 127);
  EXPECT_EQ(view()->horizontalHeader()->sectionSize(4), 59);
  EXPECT_EQ(m->index(0, 3).data().toString(), L("250,00"));
  // The picker columns are read-only and pale yellow; the typed ones are not.
  for (int c = 0; c < m->columnCount(); ++c) {
    const bool picked = c == 2 || c >= 4;
    SCOPED_TRACE(c);
    EXPECT_EQ(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), !picked && c != 0);  // a saved code is fixed
    EXPECT_EQ(m->index(0, c).data(Qt::BackgroundRole).value<QColor>(), picked ? QColor(255, 255, 225) : QColor());
  }
  EXPECT_EQ(focused(), view());
  EXPECT_EQ(currentColumn(), L("Servis_Adi"));
  screenshot(*form, "Servis_Bedelleri");
  toColumn("Kdv_Durum");  // the picker columns, scrolled into view
  screenshot(*form, "Servis_Bedelleri_sag");
}

// A row typed in the grid: Enter moves on cell by cell, the fee is saved
// when the window is left; Ctrl+F10 gives a row being typed up without a
// question and asks before a saved fee goes.
TEST_P(ServisBedelleriForm, RowsAreTypedInTheGridAndCtrlF10GivesOneUp) {
  fee(L("ONARIM"), L("GENEL ONARIM"), 1500);
  dialogs::Script script;
  open();

  // Down on the last row appends one; what is typed is given up at once.
  press(Qt::Key_Down);
  ASSERT_EQ(fees().state(), DatasetState::Insert);
  typeInGrid(L("kurulum"));
  press(Qt::Key_Return);
  EXPECT_EQ(currentColumn(), L("Servis_Aciklama"));
  typeInGrid(L("kapı montajı"));
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(fees().state(), DatasetState::Browse);
  EXPECT_EQ(fees().recordCount(), 1);
  EXPECT_TRUE(script.shown().isEmpty());

  // Typed again and saved when the window is left.
  press(Qt::Key_Down);
  ASSERT_EQ(fees().state(), DatasetState::Insert);
  toColumn("Servis_Adi");
  typeInGrid(L("kurulum"));
  press(Qt::Key_Return);
  typeInGrid(L("kapı montajı"));
  press(Qt::Key_Return);
  EXPECT_EQ(currentColumn(), L("Grup"));
  press(Qt::Key_Return);
  EXPECT_EQ(currentColumn(), L("Servis_Ucreti"));
  typeInGrid(L("2"));
  press(Qt::Key_Space);  // "000" in the cell
  press(Qt::Key_Return);
  EXPECT_EQ(numberOf(fees(), L("Servis_Ucreti")), 2000);
  form->FormDeactivate();
  EXPECT_EQ(fees().state(), DatasetState::Browse);
  EXPECT_EQ(textOf(fees(), L("Servis_Adi")), L("KURULUM"));
  EXPECT_EQ(db->scalar(L("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu='KURULUM'")).toDouble(), 2000);
  EXPECT_TRUE(script.shown().isEmpty());

  // A saved fee: asked first, No keeps it, Yes deletes it with its card.
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(stored(), 2);
  form->BitBtn2->click();
  EXPECT_EQ(stored(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='KURULUM'")).toInt(), 0);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_TRUE(script.unused().isEmpty());
}

// A refused row stays in the grid with the focus on its cell, and the
// window stays open until the row is saved or given up.
TEST_P(ServisBedelleriForm, ARefusedRowKeepsTheWindowOpen) {
  open();
  press(Qt::Key_Down);
  toColumn("Servis_Aciklama");
  typeInGrid(L("montaj"));
  press(Qt::Key_Return);
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(fees().state(), DatasetState::Insert);
  EXPECT_EQ(notices(), QStringList{L("Teknik Servis: Lütfen Teknik Servis Kodunu Giriniz...!")});
  EXPECT_EQ(currentColumn(), L("Servis_Adi"));
  press(Qt::Key_F10, Qt::ControlModifier);
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(stored(), 0);
}

// F5 or a double click opens the picker of the column and writes the
// choice into it; the VAT state's chooser is not part of this version.
TEST_P(ServisBedelleriForm, PickersWriteTheirColumn) {
  fee(L("KURULUM"), L("KAPI MONTAJI"), 250);
  dialogs::Script script;
  open();
  const auto pick = [](const char* caption, const char* title, const char* typed) {
    return [=](QDialog& dialog) {
      auto& d = dynamic_cast<TFormBankaAra&>(dialog);
      showActive(&d);
      EXPECT_EQ(d.windowTitle(), L(caption));
      EXPECT_EQ(d.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L(title));
      typeInGrid(L(typed));
      press(Qt::Key_Return);  // on to the list
      press(Qt::Key_Return);  // chosen
      return d.result();
    };
  };
  const struct {
    const char *field, *caption, *title, *typed;
    QVariant stored;
  } cases[] = {
      {"Grup", "Grup Ara", "Grup", "ON", L("ONARIM")},
      {"Kdv_Oran", "Kdv Oran Ara", "Kdv Oran", "8", 8.0},
      {"Doviz", "Döviz Ara", "Döviz", "US", L("USD")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    script.onDialog(pick(c.caption, c.title, c.typed));
    toColumn(c.field);
    press(Qt::Key_F5);
    showActive(form, view());
    EXPECT_EQ(fees().state(), DatasetState::Edit);
    EXPECT_EQ(valueOf(fees(), L(c.field)), c.stored);
  }
  // A double click opens it too.
  script.onDialog(pick("Grup Ara", "Grup", "MON"));
  toColumn("Grup");
  const QRect cell = view()->visualRect(view()->currentIndex());
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
  showActive(form, view());
  EXPECT_EQ(textOf(fees(), L("Grup")), L("MONTAJ"));

  // Other columns open nothing; the VAT state's chooser says it is missing.
  toColumn("Servis_Aciklama");
  press(Qt::Key_F5);
  toColumn("Kdv_Durum");
  press(Qt::Key_F5);
  EXPECT_EQ(textOf(fees(), L("Kdv_Durum")), L("Dahil"));
  form->FormDeactivate();
  EXPECT_EQ(db->scalar(L("SELECT Grup FROM Servis_Bedelleri")).toString(), L("MONTAJ"));
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Orani2 FROM Stok WHERE Mal_Kodu='KURULUM'")).toDouble(), 8);
  ASSERT_EQ(script.shown().size(), 5);
  EXPECT_EQ(script.shown().at(4).kind, dialogs::Kind::Information);
  EXPECT_TRUE(script.shown().at(4).text.contains(L("Kdv Dahil")));
  EXPECT_TRUE(script.unused().isEmpty());
}

// Space types "000" only where a number is typed.
TEST_P(ServisBedelleriForm, SpaceTypesZerosInWritableNumberColumns) {
  fee(L("KURULUM"), L("KAPI MONTAJI"), 250);
  open();
  toColumn("Servis_Ucreti");
  press(Qt::Key_Space);
  press(Qt::Key_Return);
  EXPECT_EQ(numberOf(fees(), L("Servis_Ucreti")), 0);  // "000"
  EXPECT_EQ(fees().state(), DatasetState::Edit);
  toColumn("Kdv_Oran");  // read-only: the picker fills it
  press(Qt::Key_Space);
  EXPECT_EQ(focused(), view());
  EXPECT_EQ(numberOf(fees(), L("Kdv_Oran")), 18);
  toColumn("Servis_Aciklama");  // a text
  press(Qt::Key_Space);
  EXPECT_NE(focused(), view());  // the cell opened with the space itself
  press(Qt::Key_Escape);
  EXPECT_EQ(textOf(fees(), L("Servis_Aciklama")), L("KAPI MONTAJI"));
}

// Opened by name the window exists once: a second command brings it to the
// front and makes nothing.
TEST_P(ServisBedelleriForm, ASecondCommandBringsTheOpenWindowToTheFront) {
  WindowRequest r{L("TFormServis_Bedelleri")};
  r.showing = Showing::Separate;
  QWidget* first = windows::open(r);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(windows::open(r), nullptr);
  EXPECT_EQ(FormServis_Bedelleri, first);
  delete first;
  EXPECT_EQ(FormServis_Bedelleri, nullptr);
  QWidget* again = windows::open(r);
  EXPECT_NE(again, nullptr);
  delete again;
}

// In the frame: another child window made active saves the pending row, a
// new row left untouched is given up instead.
TEST_P(ServisBedelleriForm, LeavingTheWindowInTheFrameSavesThePendingRow) {
  MainFrame frame;
  frame.resize(1024, 700);
  showActive(&frame);
  auto* window = frame.addChild(new TFormServis_Bedelleri);
  fees().append();
  fees().field(L("Servis_Adi")).setValue(L("kurulum"));
  fees().field(L("Servis_Aciklama")).setValue(L("kapı montajı"));
  frame.addChild(new QWidget);
  EXPECT_EQ(fees().state(), DatasetState::Browse);
  EXPECT_EQ(stored(), 1);

  frame.activate(window);
  fees().append();
  frame.addChild(new QWidget);
  EXPECT_EQ(fees().state(), DatasetState::Browse);
  EXPECT_EQ(stored(), 1);
}
