// The delivery note's keys as a user presses them, on the note opened by
// the main window's command on a whole company of each engine: the line
// commands from the barcode box after a header save, the keys after the
// stock search's OK and after a delete, F2 with a cell editor still open,
// and typing into the empty lot grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "LinePickFixture.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "documents/Lot_Takip.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class IrsaliyeTuslar : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', Grid_Duzen='True', F5_Kayit_Ekle='False'"));
    DataModule2->TableSistem.requery();
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
          "VALUES ('K1', 'Elma', 'Adet', 'False', 10, 'TL', 'Dahil Değil', 0)"));
    unit(L("K1"), L("Adet"), 1);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    barcodeMode(false);
  }

  void barcodeMode(bool on) {
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES (:t)"), {{L("t"), on ? L("True") : L("False")}});
  }
  // A saved wholesale note written directly, with its local rate row.
  qint64 note(const char* no) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Kalan_Banka, Irsaliye_No, Kdv_Ayri, "
               "Cari_Kod) VALUES ('Toptan Satış', 'M1', 'Ali', :d, 'False', :n, 'B', 'M1')"),
             {{L("d"), QDate(2026, 12, 1)}, {L("n"), L(no)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // The wholesale note as its command opens it, shown and active.
  TFormIrsaliye* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (w) showActive(w, w->Musteri_No);
    return w;
  }
  // A new note for M1: F8 (its customer search closed), the number typed,
  // F2.
  static void newNote(TFormIrsaliye* w) {
    w->Musteri_No->setFocus();
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_F8);
    }
    ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
    retype(w->Musteri_No, L("M1"));
    w->belge->TableSatis_Isl_Irs.field(L("Ad")).setValue(L("Ali"));
    press(Qt::Key_F2);
    ASSERT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  }
  // Ins in the grid, K1 chosen in the stock search, the quantity typed
  // into the cell the search leaves, F2.
  static void newLine(TFormIrsaliye* w, const char* miktar) {
    showActive(w, w->DBGrid1->view());
    {
      dialogs::Script script;
      search(script, {L("K1")});
      press(Qt::Key_Insert);
      ASSERT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    }
    ASSERT_NE(focused(), nullptr);
    ASSERT_TRUE(w->isAncestorOf(focused())) << "the focus left the note";
    typeKeys(miktar);
    press(Qt::Key_F2);
  }
  // Keys typed one by one, each to the control that has the focus then (the
  // first one into a grid opens the cell's editor, the rest go there).
  static void typeKeys(const char* text) {
    for (const QChar c : L(text)) typeIntoFocus(QString(c));
  }
  double stored(const char* sql) { return db->scalar(L(sql)).toDouble(); }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  static bool inWindow(QWidget* w) { return focused() && w->isAncestorOf(focused()); }
};
BALMO_ON_BOTH_ENGINES(IrsaliyeTuslar);

}  // namespace

// Where the kind works in barcode mode a header save leaves the focus in
// the barcode box; "Satır Ekle (Ins)", its button on the bar and "Araya
// Satır Ekle" (Ctrl+Ins) still add a line there and take the focus into the
// grid on its item code, the line waiting to be typed.
TEST_P(IrsaliyeTuslar, ALineCommandAddsALineFromTheBarcodeBox) {
  barcodeMode(true);
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const struct {
    const char* how;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } cases[] = {{"Ins", Qt::Key_Insert, Qt::NoModifier},
               {"Ctrl+Ins", Qt::Key_Insert, Qt::ControlModifier},
               {"button", Qt::Key_unknown, Qt::NoModifier}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NO_FATAL_FAILURE(newNote(w));
    ASSERT_TRUE(w->Panel5->isVisible());
    ASSERT_EQ(focused(), w->Edit2);
    if (c.key != Qt::Key_unknown) {
      press(c.key, c.mods);
    } else {
      auto* bar = w->findChild<QToolBar*>(L("dxBarManager1Bar1"));
      ASSERT_NE(bar, nullptr);
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(w->Ekle1));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(s.state(), DatasetState::Insert);
    EXPECT_EQ(focused(), w->DBGrid1->view());
    ASSERT_NE(w->DBGrid1->currentField(), nullptr);
    EXPECT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), L("mal_kodu"));
    // The line is the user's to type: its item code goes in.
    typeKeys("K1");
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K1"));
    if (c.key == Qt::Key_Insert && c.mods == Qt::NoModifier) screenshot(w, L("irsaliye_barkod_satir"));
    // Esc leaves the cell editor the entry opened next, then gives the
    // line up.
    if (focused() != w->DBGrid1->view()) press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_FALSE(s.editing());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
}

// After the stock search's OK the focus is back in the note: the quantity
// typed goes into the new line and F2 saves it, with the stock following.
TEST_P(IrsaliyeTuslar, F2AfterTheStockSearchSavesTheLine) {
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
  EXPECT_DOUBLE_EQ(stored("SELECT Miktar FROM Satis_Alt WHERE Mal_Kodu='K1'"), 3);
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), -3);
  // And again for a second line: the keys still answer.
  ASSERT_NO_FATAL_FAILURE(newLine(w, "2"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 2);
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), -5);
}

// The shipping time is a time of day: shown as "hh:nn", typed the same way.
TEST_P(IrsaliyeTuslar, TheShippingTimeIsShownAndTypedAsATime) {
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  EXPECT_TRUE(QRegularExpression(L("^\\d\\d:\\d\\d$")).match(w->Sevk_Saati->text()).hasMatch())
      << w->Sevk_Saati->text().toStdString();
  retype(w->Sevk_Saati, L("14:30"));
  press(Qt::Key_F2);
  ASSERT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(w->Sevk_Saati->text(), L("14:30"));
  w->belge->TableSatis_Isl_Irs.requery();
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.field(L("Sevk_Saati")).asDateTime().time(), QTime(14, 30));
}

// After "Kayıt Sil" the window holds no note and the focus stays on a
// control of it: the first-note button brings the next one, which Ctrl+F10
// deletes too, and F8 then starts a new one.
TEST_P(IrsaliyeTuslar, KeysAnswerAfterADelete) {
  note("1");
  note("2");
  note("3");
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  for (const int left : {2, 1, 0}) {
    SCOPED_TRACE(left);
    ASSERT_TRUE(inWindow(w));
    ASSERT_NE(w->belge->kayitNo(), 0);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), left);
    EXPECT_EQ(w->belge->kayitNo(), 0);
    EXPECT_TRUE(inWindow(w)) << "the focus left the note";
    if (left > 0) w->SpeedButton5->click();
  }
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  press(Qt::Key_F8);
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
}

// A value typed into a saved line's cell puts the line into editing at
// once; F2 with the cell editor still open saves it, with the stock and the
// totals following.
TEST_P(IrsaliyeTuslar, F2WithTheCellEditorOpenSavesTheTypedValue) {
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_FALSE(s.editing());
  const struct {
    const char* field;
    const char* typed;
    const char* sql;
    double saved;
  } cases[] = {{"Miktar", "5", "SELECT Miktar FROM Satis_Alt", 5}, {"Fiyat", "12", "SELECT Fiyat FROM Satis_Alt", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, c.field));
    typeKeys(c.typed);
    ASSERT_NE(focused(), w->DBGrid1->view()) << "no cell editor";
    ASSERT_TRUE(w->DBGrid1->isAncestorOf(focused()));
    EXPECT_EQ(s.state(), DatasetState::Edit);
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
    press(Qt::Key_F2);
    EXPECT_FALSE(s.editing());
    EXPECT_DOUBLE_EQ(stored(c.sql), c.saved);
  }
  EXPECT_DOUBLE_EQ(stored("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), -5);
  EXPECT_DOUBLE_EQ(stored("SELECT Toplam_Fiyat FROM Satis_Islem"), 60);
}

// Typing into the empty lot grid of a line starts a row, as Ins does: the
// key goes into its first cell, and the row typed on is saved.
TEST_P(IrsaliyeTuslar, TypingIntoTheEmptyLotGridStartsARow) {
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "3"));
  dialogs::Script script;
  bool ran = false;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormLot_Takip*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    ran = true;
    showActive(f, f->DBGrid1->view());
    Dataset* rows = f->DBGrid1->dataset();
    EXPECT_TRUE(rows && rows->isEmpty());
    typeKeys("LOT-9");
    EXPECT_EQ(rows->state(), DatasetState::Insert);
    press(Qt::Key_Return);
    EXPECT_EQ(rows->field(L("Lot_Numarasi")).asString(), L("LOT-9"));
    typeKeys("05032031");
    press(Qt::Key_Return);
    typeKeys("3");
    press(Qt::Key_Return);  // saved, and a new row to type
    press(Qt::Key_Escape);
    return f->result();
  });
  w->DBGrid1->view()->setFocus();
  w->dxBarButton9->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Lot_Takibi"), 1);
  EXPECT_EQ(db->scalar(L("SELECT Lot_Numarasi FROM Lot_Takibi")).toString(), L("LOT-9"));
  EXPECT_DOUBLE_EQ(stored("SELECT Miktar FROM Lot_Takibi"), 3);
  EXPECT_EQ(db->scalar(L("SELECT Miad_Tarih FROM Lot_Takibi")).toDateTime().date(), QDate(2031, 3, 5));
}

// The lots of a line still being typed: the line is saved first, so the lot
// rows belong to it.
TEST_P(IrsaliyeTuslar, LotsOfALineBeingTypedSaveTheLineFirst) {
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    search(script, {L("K1")});
    press(Qt::Key_Insert);
  }
  typeKeys("4");
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.state(), DatasetState::Insert);
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormLot_Takip*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    Dataset* rows = f->DBGrid1->dataset();
    rows->append();
    rows->field(L("Lot_Numarasi")).setValue(L("LOT-4"));
    rows->field(L("Miktar")).setValue(4);
    rows->post();
    return int(QDialog::Accepted);
  });
  w->dxBarButton9->trigger();
  EXPECT_TRUE(script.unused().isEmpty()) << "the lot entry did not open";
  EXPECT_FALSE(s.editing());
  const qint64 line = valueOf(s, L("Kayit_No")).toLongLong();
  EXPECT_GT(line, 0);
  EXPECT_EQ(db->scalar(L("SELECT Islem_no FROM Lot_Takibi WHERE Lot_Numarasi = 'LOT-4'")).toLongLong(), line);
}
