// The serial choosers "Seri Nolar" as a document window opens them for one
// line: picking serials of the item from the register (in stock, or moved
// earlier for the customer on a return), entering serials into the line's
// rows (typed, as a series, or from a text file on the invoice line), and
// the serials handed back on OK. A whole company of each engine; the
// line's rows are a test dataset of table Seri_no whose new rows take the
// line's number and item, as a document window's events give them.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <optional>

#include "LinePickFixture.h"
#include "data/DataModule1.h"
#include "documents/SeriNoSatis.h"
#include "platform/DataGrid.h"

namespace {

const int kLine = 77;  // the line's Kayit_No

const QStringList kSaleKinds{QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Perakende Satış"),
                             QStringLiteral("Express Kasa"), QStringLiteral("Toptan Satış"),
                             QStringLiteral("Perakende Satış")};
const QStringList kPurchaseKinds{QStringLiteral("Alış"), QStringLiteral("Faturalı Alış")};

class SeriNoSatis : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("SN1"));
    card(L("SN2"));
    // The register: serial, item, state.
    for (const auto& [serial, item, durum] : {std::tuple{"S001", "SN1", "True"},
                                              {"S002", "SN1", "True"},
                                              {"S003", "SN1", "False"},
                                              {"S004", "SN2", "True"},
                                              {"S005", "SN1", "False"},
                                              {"S006", "SN1", "False"},
                                              {"A105", "SN1", "True"},
                                              {"A110", "SN2", "True"}})
      db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Fiyat, Alis_Kur, Alis_TL, Satis_Fiyat, "
                 "Satis_Kur, Satis_TL) VALUES (:b, :s, :d, 10, 'TL', 10, 15, 'TL', 15)"),
               {{L("b"), L(serial)}, {L("s"), L(item)}, {L("d"), L(durum)}});
    // Earlier movements of the serials: serial, item, customer, kind.
    for (const auto& [serial, item, customer, kind] :
         {std::tuple{"S001", "SN1", "C9", "Alış"},
          {"S002", "SN1", "C9", "Faturalı Alış"},
          {"S003", "SN1", "C9", "Alış"},
          {"S003", "SN1", "C1", "Faturalı Toptan Satış"},
          {"S003", "SN1", "C1", "Perakende Satış"},  // twice to the same customer: offered once
          {"S005", "SN1", "C2", "Toptan Satış"},
          {"S006", "SN1", "C9", "Alış"},            // bought, sold since
          {"S006", "SN1", "C1", "Verilen Hediye"},  // left by a kind no return asks for
          {"S004", "SN2", "C1", "Toptan Satış"}})   // another item
      db->exec(L("INSERT INTO Seri_No (Seri_no, Mal_Kodu, Cari_Kod, Islem_Turu, Islem_No) VALUES (:s, :m, :c, :k, 1)"),
               {{L("s"), L(serial)}, {L("m"), L(item)}, {L("c"), L(customer)}, {L("k"), L(kind)}});
    lineRows.name = L("TableSeri_No");
    lineRows.setConnection(&DataModule1->ADOZNT);
    lineRows.setSql(L("Select * From Seri_no Where Islem_no=:Kayit_no"));
    lineRows.setParam(L("Kayit_no"), kLine);
    lineRows.onNewRecord = [](Dataset& d) {
      d.field(L("Islem_No")).setValue(kLine);
      d.field(L("Mal_Kodu")).setValue(L("SN1"));
    };
    mainWindow();
  }
  void TearDown() override {
    lineRows.close();
    LinePickTest::TearDown();
  }

  struct Use {
    const char* chooser = "TFormIrsaliyeSeriNoSatis";
    const char* mode = "Stok";
    const char* kind = "Toptan Satış";
    const char* customer = "C1";
    const char* durum = "";
    QStringList kinds;
  };

  // Opens a chooser as the document window does, drives it and returns its
  // result; the choice when accepted.
  // Messages and file names go to the script given, else to one of its own.
  int run(const Use& use, const std::function<void(SerialChooser&)>& drive, QVariant* choice = nullptr,
          dialogs::Script* given = nullptr) {
    WindowRequest r{L(use.chooser)};
    r.showing = Showing::Modal;
    r.owner = frame;
    r.kind = L(use.kind);
    r.mode = L(use.mode);
    const bool lineUse = r.mode == L("Giris") || r.mode == L("Duzenle");
    r.dataSource = lineUse ? &lineRows : nullptr;
    r.extra[L("Mal_Kodu")] = L("SN1");
    r.extra[L("Cari_Kod")] = L(use.customer);
    r.extra[L("Kayit_No")] = kLine;
    if (r.mode == L("Iade")) {
      r.extra[L("Durum")] = L(use.durum);
      r.extra[L("Islem_Turleri")] = use.kinds;
    }
    std::optional<dialogs::Script> own;
    if (!given) own.emplace();
    dialogs::Script& script = given ? *given : *own;
    script.onDialog([&](QDialog& d) {
      auto* chooser = dynamic_cast<SerialChooser*>(&d);
      EXPECT_NE(chooser, nullptr);
      if (!chooser) return int(QDialog::Rejected);
      showActive(chooser);
      EXPECT_EQ(chooser->windowTitle(), L("Seri Nolar"));
      drive(*chooser);
      if (chooser->isVisible()) chooser->reject();
      return chooser->result();
    });
    QVariant dummy;
    return windows::exec(r, choice ? choice : &dummy);
  }

  static void read(SerialChooser& c, const QString& serial) {
    c.Edit2->setFocus();
    typeText(c.Edit2, serial);
    QTest::keyClick(c.Edit2, Qt::Key_Return);
  }
  static void series(SerialChooser& c, const QString& prefix, const QString& first, int step, int count) {
    retype(c.Edit1, prefix);
    retype(c.dxCurrencyEdit1, first);
    c.dxSpinEdit1->setValue(step);
    c.dxSpinEdit2->setValue(count);
    c.Button2->click();
  }
  // Rows of the grid selected as the user does: Ctrl+click on each.
  static void selectRows(SerialChooser& c, const QStringList& serials, const QString& field) {
    Dataset* d = c.gridDataset();
    QTableView* view = c.dxDBGrid1->view();
    view->clearSelection();
    const int f = d->field(field).index();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      const int r = c.dxDBGrid1->datasetRow(row);
      if (r < 0 || !serials.contains(d->valueAt(r, f).toString())) continue;
      const QRect rect = view->visualRect(view->model()->index(row, 0));
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
  }
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }
  static QString listed(const SerialChooser& c) { return c.chosenList().join(L(",")); }
  QString lineSerials() {
    QStringList out;
    QSqlQuery& q = db->run(L("Select Seri_no From Seri_no Where Islem_No=:n Order By Kayit_no"), {{L("n"), kLine}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out.join(L(","));
  }
  QString journal() {
    QStringList out;
    QSqlQuery& q = db->run(L("Select Seri_No_Islem, Stok_Kodu From Seri_No_Islem Where Islem_no=:n Order By Kayit_no"),
                           {{L("n"), kLine}});
    while (q.next()) out << q.value(0).toString() + L("/") + q.value(1).toString();
    db->release(q);
    return out.join(L(","));
  }
  static QVector<dialogs::Shown> shownOf(const dialogs::Script& script, dialogs::Kind kind) {
    QVector<dialogs::Shown> out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == kind) out << s;
    return out;
  }
  int registerRows() { return db->scalar(L("Select Count(*) From Barkod")).toInt(); }

  Dataset lineRows;
};

BALMO_ON_BOTH_ENGINES(SeriNoSatis);

// Picking from stock, on each chooser and a leaving kind: the register rows
// of the item in stock only; "Oku" takes a listed serial once and ignores an
// unknown one; OK with an empty list hands back the rows selected.
TEST_P(SeriNoSatis, APickFromStockOffersTheItemsSerialsInStock) {
  const struct {
    const char *chooser, *kind;
  } cases[] = {{"TFormIrsaliyeSeriNoSatis", "Toptan Satış"},
               {"TFormSeriNoSatis", "Faturalı Toptan Satış"},
               {"TFormStokArtAzlSeriNoSatis", "Fire"},
               {"TFormStokArtAzlSeriNoSatis", "Sarf"},
               {"TFormStokArtAzlSeriNoSatis", "Stok Azalt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chooser) + " " + c.kind);
    Use use;
    use.chooser = c.chooser;
    use.kind = c.kind;
    QVariant choice;
    // Typed serials: in stock, unknown, of another item, twice.
    ASSERT_EQ(run(
                  use,
                  [&](SerialChooser& w) {
                    EXPECT_FALSE(w.showsLineRows());
                    EXPECT_EQ(QApplication::focusWidget(), w.Edit2);
                    EXPECT_EQ(sorted(listedColumn(w.QuerySeriNo, L("Barkod")).split(L(","))),
                              (QStringList{L("A105"), L("S001"), L("S002")}));
                    EXPECT_EQ(w.dxDBGrid1->model()->headerData(1, Qt::Horizontal).toString(), L("Alış Fiyatı"));
                    EXPECT_FALSE(w.Button4->isEnabled());
                    read(w, L("X999"));
                    EXPECT_EQ(listed(w), QString());
                    EXPECT_EQ(w.Edit2->text(), QString());
                    read(w, L("S004"));  // in stock, but of another item
                    read(w, L("S003"));  // of the item, sold
                    EXPECT_EQ(listed(w), QString());
                    read(w, L("S002"));
                    read(w, L("S002"));
                    EXPECT_EQ(listed(w), L("S002"));
                    QTest::keyClick(w.Edit2, Qt::Key_F2);
                  },
                  &choice),
              int(QDialog::Accepted));
    EXPECT_EQ(choice.toStringList(), QStringList{L("S002")});
    // Nothing typed: the rows selected in the grid.
    ASSERT_EQ(run(
                  use,
                  [&](SerialChooser& w) {
                    selectRows(w, {L("S001"), L("A105")}, L("Barkod"));
                    w.BitBtn1->click();
                  },
                  &choice),
              int(QDialog::Accepted));
    EXPECT_EQ(sorted(choice.toStringList()), (QStringList{L("A105"), L("S001")}));
  }
  EXPECT_EQ(lineSerials(), QString());  // a pick writes no line rows itself
}

// On register rows the chooser's kind decides: an entry kind lists a serial
// the register does not know (and writes nothing), a pick kind one it holds.
TEST_P(SeriNoSatis, OnRegisterRowsTheKindDecidesBetweenEntryAndPick) {
  const int registered = registerRows();
  const struct {
    const char *chooser, *kind, *listed;
  } cases[] = {
      {"TFormStokArtAzlSeriNoSatis", "Stok Artır", "NEW1"}, {"TFormStokArtAzlSeriNoSatis", "Devir", "NEW1"},
      {"TFormStokArtAzlSeriNoSatis", "Fire", "S001"},       {"TFormStokArtAzlSeriNoSatis", "Sarf", "S001"},
      {"TFormIrsaliyeSeriNoSatis", "Alış", "NEW1"},         {"TFormIrsaliyeSeriNoSatis", "Faturalı Alış", "S001"},
      {"TFormSeriNoSatis", "Faturalı Alış", "NEW1"},        {"TFormSeriNoSatis", "Alış", "S001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chooser) + " " + c.kind);
    run({.chooser = c.chooser, .kind = c.kind}, [&](SerialChooser& w) {
      read(w, L("NEW1"));
      read(w, L("S001"));
      EXPECT_EQ(listed(w), L(c.listed));
    });
  }
  EXPECT_EQ(registerRows(), registered);
  EXPECT_EQ(lineSerials(), QString());
}

// OK with nothing listed or selected hands back an empty list; İptal and Esc
// cancel whatever was listed.
TEST_P(SeriNoSatis, OkWithNothingChosenIsAnEmptyChoiceAndCancelHandsNothing) {
  QVariant choice;
  EXPECT_EQ(run(
                {},
                [](SerialChooser& w) {
                  w.dxDBGrid1->view()->clearSelection();
                  w.BitBtn1->click();
                },
                &choice),
            int(QDialog::Accepted));
  EXPECT_TRUE(choice.isValid());
  EXPECT_EQ(choice.toStringList(), QStringList());
  for (const bool escape : {false, true}) {
    EXPECT_EQ(run(
                  {},
                  [&](SerialChooser& w) {
                    read(w, L("S001"));
                    if (escape)
                      QTest::keyClick(w.Edit2, Qt::Key_Escape);
                    else
                      w.BitBtn2->click();
                  },
                  &choice),
              int(QDialog::Rejected));
    EXPECT_FALSE(choice.isValid());
  }
  // Entering without the line's rows: told, and the chooser does not open.
  dialogs::Script script;
  WindowRequest r{L("TFormIrsaliyeSeriNoSatis")};
  r.showing = Showing::Modal;
  r.owner = frame;
  r.kind = L("Alış");
  r.mode = L("Giris");
  EXPECT_EQ(windows::exec(r, &choice), int(QDialog::Rejected));
  ASSERT_EQ(shownOf(script, dialogs::Kind::Error).size(), 1);
  EXPECT_EQ(shownOf(script, dialogs::Kind::Error).first().text, L("Satırın Seri Numaraları Bulunamadı...!"));
}

// The list's own commands, the grid's transfer and its pop-up.
TEST_P(SeriNoSatis, TheListTakesSelectedRowsOnceAndLosesItemsOnCommand) {
  QVariant choice;
  ASSERT_EQ(run(
                {},
                [&](SerialChooser& w) {
                  selectRows(w, {L("S001"), L("S002")}, L("Barkod"));
                  w.Button3->click();
                  w.PopupMenu1->actions().first()->trigger();  // again: nothing twice
                  EXPECT_EQ(sorted(w.chosenList()), (QStringList{L("S001"), L("S002")}));
                  w.ListBox1->clearSelection();
                  w.Button5->click();  // nothing selected: nothing goes
                  EXPECT_EQ(w.ListBox1->count(), 2);
                  w.ListBox1->setCurrentRow(0);
                  const QString first = w.ListBox1->item(0)->text();
                  w.PopupMenu2->actions().first()->trigger();
                  EXPECT_EQ(w.ListBox1->count(), 1);
                  EXPECT_FALSE(w.chosenList().contains(first));
                  w.Button6->click();
                  EXPECT_EQ(w.ListBox1->count(), 0);
                  read(w, L("A105"));
                  w.dxDBGrid1->view()->setFocus();
                  QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_F2);  // F2 in the grid too
                },
                &choice),
            int(QDialog::Accepted));
  EXPECT_EQ(choice.toStringList(), QStringList{L("A105")});
}

// A series: prefix, first number, step and count in the shortest decimal
// form; with pick behaviour only the serials the register lists are taken.
TEST_P(SeriNoSatis, ASeriesIsNumberedFromItsFirstNumberByItsStep) {
  QVariant choice;
  ASSERT_EQ(run(
                {.mode = "Giris", .kind = "Alış"},
                [&](SerialChooser& w) {
                  series(w, L("A"), L("100"), 5, 3);
                  series(w, L("B"), L("2.5"), 1, 2);
                  series(w, L("C"), L("1001"), 1, 1);
                  w.BitBtn1->click();
                },
                &choice),
            int(QDialog::Accepted));
  const QString expected = L("A100,A105,A110,B2.5,B3.5,C1001");
  EXPECT_EQ(choice.toStringList().join(L(",")), expected);
  EXPECT_EQ(lineSerials(), expected);
  // Picking: A105 of the item is in stock, A110 is another item's.
  ASSERT_EQ(run(
                {},
                [&](SerialChooser& w) {
                  series(w, L("A"), L("100"), 5, 3);
                  w.BitBtn1->click();
                },
                &choice),
            int(QDialog::Accepted));
  EXPECT_EQ(choice.toStringList(), QStringList{L("A105")});
  // A first number that is no number: told, and nothing taken.
  dialogs::Script script;
  ASSERT_EQ(run(
                {.mode = "Giris", .kind = "Alış"},
                [&](SerialChooser& w) {
                  series(w, L("D"), L("on"), 1, 2);
                  EXPECT_EQ(w.ListBox1->count(), 0);
                  w.BitBtn1->click();
                },
                &choice, &script),
            int(QDialog::Accepted));
  EXPECT_EQ(lineSerials(), expected);
  ASSERT_EQ(shownOf(script, dialogs::Kind::Warning).size(), 1);
  EXPECT_EQ(shownOf(script, dialogs::Kind::Warning).first().text, L("Başlangıç Numarası Sayı Olmalıdır...!"));
}

// Entry into the line's rows: a serial typed, read twice or also in a
// series is one row; the rows get the line's number and item from the
// line's own events; the register is never written.
TEST_P(SeriNoSatis, EntryAppendsEachSerialToTheLinesRowsOnce) {
  const int registered = registerRows();
  for (const auto& [chooser, kind] : {std::pair{"TFormIrsaliyeSeriNoSatis", "Alış"},
                                      {"TFormStokArtAzlSeriNoSatis", "Stok Artır"},
                                      {"TFormSeriNoSatis", "Faturalı Alış"},
                                      {"TFormIrsaliyeSeriNoSatis", "Toptan Satış"}}) {  // editing a pick line
    SCOPED_TRACE(std::string(chooser) + " " + kind);
    db->exec(L("DELETE FROM Seri_no WHERE Islem_No=:n"), {{L("n"), kLine}});
    lineRows.close();
    QVariant choice;
    int heightPick = 0;
    run({.chooser = chooser}, [&](SerialChooser& w) { heightPick = w.height(); });
    ASSERT_EQ(run(
                  {.chooser = chooser, .mode = "Giris", .kind = kind},
                  [&](SerialChooser& w) {
                    EXPECT_TRUE(lineRows.active());  // opened as shown
                    EXPECT_TRUE(w.showsLineRows());
                    EXPECT_EQ(w.height(), heightPick + 30);
                    EXPECT_EQ(w.dxDBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L("Seri No"));
                    EXPECT_EQ(w.dxDBGrid1->model()->headerData(1, Qt::Horizontal).toString(), L("Fiyat"));
                    EXPECT_EQ(w.dxDBGrid1->model()->headerData(3, Qt::Horizontal).toString(), L("YTL Tutar"));
                    read(w, L("N1"));
                    read(w, L("N1"));
                    read(w, L("N2"));
                    series(w, L("N"), L("1"), 1, 3);
                    EXPECT_EQ(listedColumn(lineRows, L("Seri_no")), L("N1,N2,N3"));
                    EXPECT_EQ(listed(w), L("N1,N2,N3"));
                    w.BitBtn1->click();
                  },
                  &choice),
              int(QDialog::Accepted));
    EXPECT_EQ(choice.toStringList().join(L(",")), L("N1,N2,N3"));
    EXPECT_EQ(lineSerials(), L("N1,N2,N3"));
    EXPECT_EQ(
        db->scalar(L("Select Count(*) From Seri_no Where Islem_No=:n and Mal_Kodu='SN1'"), {{L("n"), kLine}}).toInt(),
        3);
  }
  EXPECT_EQ(registerRows(), registered);
}

// A serial typed into the grid's new row is saved as the grid loses the
// focus, and read serials find it there.
TEST_P(SeriNoSatis, ARowTypedInTheGridIsSavedWhenTheGridIsLeft) {
  QVariant choice;
  ASSERT_EQ(run(
                {.mode = "Giris", .kind = "Alış"},
                [&](SerialChooser& w) {
                  QTableView* view = w.dxDBGrid1->view();
                  view->setFocus();
                  QTest::keyClick(view, Qt::Key_Insert);
                  ASSERT_EQ(lineRows.state(), DatasetState::Insert);
                  typeIntoFocus(L("G"));  // opens the cell's editor
                  typeIntoFocus(L("1"));
                  QTest::keyClick(focused(), Qt::Key_Return);
                  EXPECT_TRUE(lineRows.editing());  // still being typed
                  w.Edit2->setFocus();
                  EXPECT_EQ(lineRows.state(), DatasetState::Browse);
                  EXPECT_EQ(lineSerials(), L("G1"));
                  read(w, L("G1"));  // already a row: neither listed nor added
                  EXPECT_EQ(w.ListBox1->count(), 0);
                  selectRows(w, {L("G1")}, L("Seri_no"));
                  w.BitBtn1->click();
                },
                &choice),
            int(QDialog::Accepted));
  EXPECT_EQ(choice.toStringList(), QStringList{L("G1")});
  EXPECT_EQ(lineSerials(), L("G1"));
}

// Editing ("Duzenle"): no rows added in the grid itself; only an "Alış"
// line lets the grid type into its rows. OK with an empty list hands back
// the selected rows' serials.
TEST_P(SeriNoSatis, EditingTheLinesRowsHandsTheSelectedSerials) {
  for (const char* s : {"E1", "E2", "E3"})
    db->exec(L("INSERT INTO Seri_no (Seri_no, Mal_Kodu, Islem_No) VALUES (:s, 'SN1', :n)"),
             {{L("s"), L(s)}, {L("n"), kLine}});
  for (const auto& [kind, typing] : {std::pair{"Alış", true}, {"Toptan Satış", false}}) {
    SCOPED_TRACE(kind);
    lineRows.close();
    QVariant choice;
    ASSERT_EQ(run(
                  {.mode = "Duzenle", .kind = kind},
                  [&](SerialChooser& w) {
                    EXPECT_EQ(listedColumn(lineRows, L("Seri_no")), L("E1,E2,E3"));
                    const QModelIndex cell = w.dxDBGrid1->model()->index(0, 0);
                    EXPECT_EQ(bool(w.dxDBGrid1->model()->flags(cell) & Qt::ItemIsEditable), typing);
                    w.dxDBGrid1->view()->setFocus();
                    QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_Down);  // no row appended
                    EXPECT_EQ(lineRows.state(), DatasetState::Browse);
                    selectRows(w, {L("E1"), L("E3")}, L("Seri_no"));
                    QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_F2);
                  },
                  &choice),
              int(QDialog::Accepted));
    EXPECT_EQ(choice.toStringList(), (QStringList{L("E1"), L("E3")}));
    EXPECT_EQ(lineSerials(), L("E1,E2,E3"));
  }
}

// " Listeden Seçili Olanları &Sil" deletes the selected rows of the line;
// on the register's rows it is off and deletes nothing.
TEST_P(SeriNoSatis, DeletingSelectedRowsNeverTouchesTheRegister) {
  for (const char* s : {"E1", "E2", "E3"})
    db->exec(L("INSERT INTO Seri_no (Seri_no, Mal_Kodu, Islem_No) VALUES (:s, 'SN1', :n)"),
             {{L("s"), L(s)}, {L("n"), kLine}});
  const int registered = registerRows();
  run({}, [&](SerialChooser& w) {
    selectRows(w, {L("S001"), L("S002")}, L("Barkod"));
    EXPECT_FALSE(w.Button4->isEnabled());
    w.Button4Click();
    EXPECT_EQ(w.QuerySeriNo.recordCount(), 3);
  });
  EXPECT_EQ(registerRows(), registered);
  run({.mode = "Duzenle", .kind = "Alış"}, [&](SerialChooser& w) {
    EXPECT_TRUE(w.Button4->isEnabled());
    selectRows(w, {L("E1"), L("E3")}, L("Seri_no"));
    w.Button4->click();
    EXPECT_EQ(listedColumn(lineRows, L("Seri_no")), L("E2"));
  });
  EXPECT_EQ(lineSerials(), L("E2"));
  EXPECT_EQ(registerRows(), registered);
}

// A return offers the register rows that earlier movements of the kinds
// given moved for this customer, in the state given, each once.
TEST_P(SeriNoSatis, AReturnOffersOnlyTheSerialsMovedForThisCustomer) {
  const struct {
    const char *customer, *durum;
    QStringList kinds;
    const char* offered;
  } cases[] = {
      {"C1", "False", kSaleKinds, "S003"},
      {"C2", "False", kSaleKinds, "S005"},
      {"C3", "False", kSaleKinds, ""},
      {"C9", "True", kPurchaseKinds, "S001,S002"},
      {"C9", "True", {L("Alış")}, "S001"},
      {"C1", "True", kPurchaseKinds, ""},
      {"C1", "False", {L("Verilen Hediye"), L("Toptan Satış")}, "S006"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.customer) + " " + c.durum + " " + c.kinds.join(L(",")).toStdString());
    QVariant choice;
    ASSERT_EQ(
        run(
            {.mode = "Iade", .kind = "Toptan Satış İade", .customer = c.customer, .durum = c.durum, .kinds = c.kinds},
            [&](SerialChooser& w) {
              QStringList offered = listedColumn(w.QuerySeriNo, L("Barkod")).split(L(","), Qt::SkipEmptyParts);
              EXPECT_EQ(sorted(offered).join(L(",")), L(c.offered));
              EXPECT_EQ(w.dxDBGrid1->model()->headerData(1, Qt::Horizontal).toString(), L("Satış Fiyat"));
              EXPECT_EQ(w.dxDBGrid1->columns().at(1).fieldName, L("Satis_Fiyat"));
              read(w, L("S003"));
              read(w, L("S001"));
              w.dxDBGrid1->view()->clearSelection();  // only what was read
              w.BitBtn1->click();
            },
            &choice),
        int(QDialog::Accepted));
    // Only what the query offers is taken.
    QStringList expected;
    for (const char* s : {"S003", "S001"})
      if (QString(L(c.offered)).split(L(",")).contains(L(s))) expected << L(s);
    EXPECT_EQ(choice.toStringList(), expected);
  }
}

// The invoice chooser journals every serial read and reads a text file's
// serials, one a line, blank lines skipped, in UTF-8 and in code page 1254.
TEST_P(SeriNoSatis, TheInvoiceChooserReadsAFileAndJournalsEverySerial) {
  const QString utf8 = home.path() + L("/seri_utf8.txt");
  const QString cp1254 = home.path() + L("/seri_1254.txt");
  {
    QFile f(utf8);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("\nŞ101\r\n\r\n   \nİ102\nS103\n").toUtf8());
    QFile g(cp1254);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(
        QByteArray("\xDE"
                   "104\n\n\xD0"
                   "105\n\xDD"
                   "106"));  // Ş104, Ğ105, İ106
  }
  dialogs::Script script;
  script.fileName(utf8).fileName(cp1254).fileName(home.path() + L("/yok.txt"));
  QVariant choice;
  ASSERT_EQ(run(
                {.chooser = "TFormSeriNoSatis", .mode = "Giris", .kind = "Faturalı Alış"},
                [&](SerialChooser& c) {
                  auto& w = dynamic_cast<TFormSeriNoSatis&>(c);
                  EXPECT_FALSE(w.Button8->isVisible());
                  w.Button7->click();
                  w.Button7->click();
                  w.Button7->click();  // a file that is not there: told, nothing read
                  screenshot(&w, L("seri_nolar"));
                  w.BitBtn1->click();
                },
                &choice, &script),
            int(QDialog::Accepted));
  const QString serials = L("Ş101,İ102,S103,Ş104,Ğ105,İ106");
  EXPECT_EQ(choice.toStringList().join(L(",")), serials);
  EXPECT_EQ(lineSerials(), serials);
  QStringList journaled;
  for (const QString& s : serials.split(L(","))) journaled << s + L("/SN1");
  EXPECT_EQ(journal(), journaled.join(L(",")));
  EXPECT_EQ(shownOf(script, dialogs::Kind::OpenFile).size(), 3);
  EXPECT_EQ(shownOf(script, dialogs::Kind::Warning).size(), 1);
  EXPECT_TRUE(script.unused().isEmpty());
  // Picking on the invoice line journals what is typed, found or not.
  db->exec(L("DELETE FROM Seri_No_Islem"));
  ASSERT_EQ(run(
                {.chooser = "TFormSeriNoSatis", .kind = "Faturalı Toptan Satış"},
                [&](SerialChooser& w) {
                  read(w, L("X1"));
                  read(w, L("S001"));
                  w.BitBtn1->click();
                },
                &choice),
            int(QDialog::Accepted));
  EXPECT_EQ(choice.toStringList(), QStringList{L("S001")});
  EXPECT_EQ(journal(), L("X1/SN1,S001/SN1"));
}

}  // namespace
