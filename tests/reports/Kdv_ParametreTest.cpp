// The VAT rate definitions opened by the main menu's "Kdv Oranı" and the
// pop-up "KDV ORANLARI" on a whole company of each engine: the rates written
// directly; the rate that takes no typing, the chart picker on a double
// click, the row saved when the grid is left and when the window closes,
// and a refused row that keeps the window open.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Kart_Ara.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "reports/Kdv_Parametre.h"
#include "reports/ReportsWindows.h"

namespace {

class KdvPrm : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    DataModule1->ADOQuerySistemMuh.close();
    for (const char* kod : {"391", "391.01", "391.01.001", "191.01.001"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, 'X')"), {{L("k"), L(kod)}});
    db->exec(L("DELETE FROM Kdv"));
    for (double oran : {1.0, 10.0, 20.0})
      db->exec(L("INSERT INTO Kdv (Kdv_Orani, Sat_Kdv_Kod, Pos_Kdv) VALUES (:o, '191.01.001', 'A')"), {{L("o"), oran}});
    DataModule2->TableKDV.close();
    Muh_Kod_Maskesi = L("###.##.###;1;_");
  }
  void TearDown() override {
    Muh_Kod_Maskesi.clear();
    LinePickTest::TearDown();
  }

  QString stored(const char* field, double oran) {
    return db->scalar(L("SELECT %1 FROM Kdv WHERE Kdv_Orani=:o").arg(L(field)), {{L("o"), oran}}).toString();
  }

  // The window through a menu command; work runs inside it.
  void withWindow(const char* command, std::function<void(TFormKdv_Prm&)> work) {
    if (!frame) mainWindow();
    dialogs::Script script;
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormKdv_Prm*>(&d);
      EXPECT_NE(w, nullptr) << d.metaObject()->className();
      if (!w) return int(QDialog::Rejected);
      ran = true;
      showActive(w, w->DBGrid1->view());
      work(*w);
      return w->result();
    });
    frame->runCommand(L(command));
    EXPECT_TRUE(ran);
    for (const dialogs::Shown& m : script.shown())
      EXPECT_EQ(m.kind, dialogs::Kind::Dialog) << m.text.toStdString();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L(";")).toStdString();
  }

  // The grid's cell of a rate's row and a field, current and focused; the
  // row being typed is not left.
  static QModelIndex cell(TFormKdv_Prm& w, double oran, const char* field) {
    Dataset& t = DataModule2->TableKDV;
    if (t.field(L("Kdv_Orani")).asFloat() != oran) EXPECT_TRUE(t.locate(L("Kdv_Orani"), oran));
    QTableView* view = w.DBGrid1->view();
    view->setFocus();
    const QModelIndex at = view->model()->index(view->currentIndex().row(), w.DBGrid1->columnOf(L(field)));
    view->setCurrentIndex(at);
    return at;
  }

  // Text typed into a cell of a rate's row, then a click on the rate's own
  // cell of that row: the cell is written, the row still being typed.
  static void typeCell(TFormKdv_Prm& w, double oran, const char* field, const char* text) {
    const QModelIndex at = cell(w, oran, field);
    for (const QChar c : L(text)) typeIntoFocus(QString(c));  // the first key opens the cell's editor
    QTableView* view = w.DBGrid1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(at.sibling(at.row(), w.DBGrid1->columnOf(L("Kdv_Orani")))).center());
  }

  // The chart picker answered from the keyboard: the code typed, Down to the
  // list, Enter on its first account; nullptr cancels.
  static std::function<int(QDialog&)> pick(const char* kod, bool* asked) {
    return [kod, asked](QDialog& d) {
      *asked = qobject_cast<TFormKart_Ara*>(&d) != nullptr;
      auto* k = qobject_cast<TFormKart_Ara*>(&d);
      if (!k || !kod) return int(QDialog::Rejected);
      showActive(k);
      retype(k->Edit1, L(kod));
      press(Qt::Key_Down);
      press(Qt::Key_Return);
      return k->result();
    };
  }
};
BALMO_ON_BOTH_ENGINES(KdvPrm);

}  // namespace

// Both commands open the window on every rate with its six columns; the
// rate's column is tinted and takes no typing, the code fields take the
// chart's mask.
TEST_P(KdvPrm, BothCommandsShowTheRatesAndTheRateTakesNoTyping) {
  for (const char* command : {"dxBarButton58Click", "PARAMETRELERCARKDVORANLARI1Click"}) {
    SCOPED_TRACE(command);
    withWindow(command, [this](TFormKdv_Prm& w) {
      EXPECT_EQ(w.windowTitle(), L("Kdv Tanımı"));
      QStringList captions;
      for (const GridColumn& c : w.DBGrid1->columns()) captions << c.caption;
      EXPECT_EQ(captions.join(L("|")), L("Kdv Oranı|Satış Kdv Muh|Satış Krş. Muh|Alış Kdv Muh.|Alış Krş. Muh|Pos Kdv"));
      const GridColumn oran = w.DBGrid1->columns().first();
      EXPECT_TRUE(oran.readOnly);
      EXPECT_NE(oran.background, 0u);
      Dataset& t = DataModule2->TableKDV;
      EXPECT_EQ(listedColumn(t, L("Kdv_Orani")), L("1,10,20"));
      for (const QString& f : TFormKdv_Prm::kodAlanlari()) EXPECT_EQ(t.field(f).editMask(), Muh_Kod_Maskesi) << f.toStdString();
      screenshot(&w, L("Kdv_Prm"));

      cell(w, 10, "Kdv_Orani");
      typeIntoFocus(L("5"));
      press(Qt::Key_Return);
      EXPECT_FALSE(t.editing());
      w.BitBtn1->click();
      EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(stored("Count(*)", 10), L("1"));
    EXPECT_EQ(db->scalar(L("SELECT Count(*) FROM Kdv")).toInt(), 3);
  }
}

// A double click on a code column opens the chart picker: a full code picked
// is written into that column of the row (and saved when the window
// closes); a cancelled pick, or a group account, changes nothing.
TEST_P(KdvPrm, ADoubleClickPicksTheCodeOfTheColumn) {
  const struct {
    const char* field;
    const char* picked;  // nullptr: cancelled
    const char* stored;
  } cases[] = {
      {"Sat_Kdv_Kod", "391.01.001", "391.01.001"},
      {"Sat_Kdv_Kod", nullptr, "191.01.001"},
      {"Alis_Krs_Kdv_Kod", "391.01", ""},
      {"Alis_Krs_Kdv_Kod", "391.01.001", "391.01.001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << (c.picked ? c.picked : "cancelled"));
    db->exec(L("UPDATE Kdv SET Sat_Kdv_Kod='191.01.001', Alis_Krs_Kdv_Kod=NULL"));
    withWindow("dxBarButton58Click", [&](TFormKdv_Prm& w) {
      const QModelIndex at = cell(w, 20, c.field);
      QTableView* view = w.DBGrid1->view();
      dialogs::Script inner;
      bool asked = false;
      inner.onDialog(pick(c.picked, &asked));
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
      EXPECT_TRUE(asked);
      EXPECT_TRUE(inner.unused().isEmpty());
      EXPECT_EQ(DataModule2->TableKDV.editing(), c.picked && QByteArray(c.picked) == "391.01.001");
      EXPECT_EQ(focused(), view) << "no cell editor opened";
      press(Qt::Key_Escape);
      EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(stored(c.field, 20), L(c.stored));
    EXPECT_EQ(stored("Sat_Kdv_Kod", 10), L("191.01.001")) << "another rate's row";
  }
}

// The row being typed is saved when the focus leaves the grid, and when the
// window closes with Esc; a row the save refuses (a POS code longer than its
// three characters) is told, and the window stays open with the row as
// typed until it is put right.
TEST_P(KdvPrm, TheRowTypedIsSavedWhenTheGridIsLeftAndOnClose) {
  withWindow("dxBarButton58Click", [this](TFormKdv_Prm& w) {
    Dataset& t = DataModule2->TableKDV;
    typeCell(w, 1, "Pos_Kdv", "B");
    ASSERT_TRUE(t.editing());
    w.BitBtn1->setFocus();
    EXPECT_FALSE(t.editing());
    EXPECT_EQ(stored("Pos_Kdv", 1), L("B"));
    EXPECT_TRUE(w.isVisible());

    {
      dialogs::Script told;
      typeCell(w, 10, "Pos_Kdv", "1234");
      ASSERT_TRUE(t.editing());
      press(Qt::Key_Escape);
      EXPECT_TRUE(w.isVisible());
      ASSERT_EQ(told.shown().size(), 1);
      EXPECT_EQ(told.shown()[0].caption, L("Kdv Tanımı"));
      EXPECT_TRUE(told.shown()[0].text.startsWith(L("Kdv tanımı kaydedilemedi"))) << told.shown()[0].text.toStdString();
      EXPECT_TRUE(t.editing());
      EXPECT_EQ(t.field(L("Pos_Kdv")).asString(), L("1234"));
      EXPECT_EQ(stored("Pos_Kdv", 10), L("A"));
    }
    typeCell(w, 10, "Pos_Kdv", "123");
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(stored("Pos_Kdv", 10), L("123"));
  EXPECT_EQ(stored("Pos_Kdv", 20), L("A"));
}
