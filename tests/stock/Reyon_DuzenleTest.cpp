// The shelf placement window opened by the main window's two commands, on a
// whole company of each engine: only the kind's headers, a line through the
// stock search taking the card's unit and shelf, an unknown shelf emptied,
// a line without a shelf refused silently, Esc on a line and on the window,
// and a header's delete taking its lines.
#include <gtest/gtest.h>

#include <QPushButton>

#include "documents/LinePickFixture.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/Reyon_Duzenle.h"

namespace {

class Reyon_Duzenle : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    db->exec(L("UPDATE Stok SET Reyon='R1' WHERE Mal_Kodu='K1'"));
    card(L("K2"), L("Kutu"));
    for (const char* r : {"R1", "R2"}) db->exec(L("INSERT INTO Reyon (Reyon) VALUES (:r)"), {{L("r"), L(r)}});
    DataModule2->TableReyon.close();
  }

  qint64 header(const char* kind) {
    db->exec(L("INSERT INTO Reyon_Duzenle (Tarih, Personel_No, Islem_Turu) VALUES (:d, 'P1', :t)"),
             {{L("d"), QDate(2026, 12, 1)}, {L("t"), L(kind)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Reyon_Duzenle")).toLongLong();
  }
  void line(qint64 sira, const char* kod) {
    db->exec(L("INSERT INTO Reyon_Suzenle_Alt (Sira_No, Mal_Kodu, Miktar, Birim, Reyon, Islem_Turu) "
               "VALUES (:s, :k, 2, 'Adet', 'R1', 'Reyona Ekle')"),
             {{L("s"), sira}, {L("k"), L(kod)}});
  }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }

  TFormReyon_Duzenle* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormReyon_Duzenle* w = FormReyon_Duzenle;
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }
  // Insert with the stock search choosing code.
  static void insertLine(TFormReyon_Duzenle* w, const char* code) {
    dialogs::Script script;
    search(script, {L(code)});
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    EXPECT_EQ(script.shown().size(), 1);
    showActive(w, w->DBGrid1->view());  // the search gave the window back
  }
};
BALMO_ON_BOTH_ENGINES(Reyon_Duzenle);

}  // namespace

// Each command opens a new window on its kind: only that kind's headers,
// and a new header (F8, F2) takes the kind.
TEST_P(Reyon_Duzenle, EachCommandShowsOnlyItsKind) {
  header("Reyona Ekle");
  header("Reyona Ekle");
  const qint64 kaldir = header("Reyondan Kaldır");
  for (const auto& [command, kind, rows] : {std::tuple{"ReyonDzenleme1Click", "Reyona Ekle", 2},
                                            std::tuple{"ReyondanrnKaldrma1Click", "Reyondan Kaldır", 1}}) {
    TFormReyon_Duzenle* w = open(command);
    ASSERT_NE(w, nullptr) << command;
    EXPECT_EQ(w->windowTitle(), L("Reyon'a Ürün Yerleştirme"));
    EXPECT_EQ(w->kind(), L(kind));
    EXPECT_EQ(w->TableReyon_Duzenle->recordCount(), rows) << command;
    if (rows == 1) EXPECT_EQ(valueOf(*w->TableReyon_Duzenle, L("Kayit_No")).toLongLong(), kaldir);
  }
  EXPECT_EQ(frame->childWindows().size(), 2);
  TFormReyon_Duzenle* w = FormReyon_Duzenle;
  showActive(w, w->DBMemo1);
  press(Qt::Key_F8);
  ASSERT_EQ(w->TableReyon_Duzenle->state(), DatasetState::Insert);
  EXPECT_FALSE(w->BitBtnAltSil->isEnabled());
  EXPECT_TRUE(w->BitBtnAltYeni->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableReyon_Duzenle->editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Reyon_Duzenle WHERE Islem_Turu='Reyondan Kaldır'"), 2);
}

// Insert opens the stock search; the chosen card gives the line its code,
// unit and shelf, quantity 1 and the kind; F4 saves it under the header.
// The item names of lines are looked up per line.
TEST_P(Reyon_Duzenle, LineTakesTheCardsUnitAndShelf) {
  const qint64 h = header("Reyona Ekle");
  line(h, "K2");
  TFormReyon_Duzenle* w = open("ReyonDzenleme1Click");
  ASSERT_NE(w, nullptr);
  Dataset& s = *w->TableReyon_Duzenle_Alt;
  EXPECT_EQ(textOf(s, L("Mal_Adi")), L("K2 adı"));
  insertLine(w, "K1");
  ASSERT_EQ(s.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K1"));
  EXPECT_EQ(textOf(s, L("Birim")), L("Adet"));
  EXPECT_EQ(textOf(s, L("Reyon")), L("R1"));
  EXPECT_EQ(valueOf(s, L("Miktar")).toDouble(), 1.0);
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), L("Miktar"));
  EXPECT_FALSE(w->BitBtnYeni->isEnabled());
  EXPECT_TRUE(w->BitBtnAltKaydet->isEnabled());
  press(Qt::Key_F4);
  ASSERT_FALSE(s.editing());
  EXPECT_EQ(textOf(s, L("Mal_Adi")), L("K1 adı"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Reyon_Suzenle_Alt WHERE Mal_Kodu='K1' AND Birim='Adet' AND Reyon='R1' "
                  "AND Islem_Turu='Reyona Ekle' AND Miktar=1"),
            1);
  EXPECT_EQ(db->scalar(L("SELECT Sira_No FROM Reyon_Suzenle_Alt WHERE Mal_Kodu='K1'")).toLongLong(), h);
}

// An unknown shelf empties the cell; a line without a shelf stays in
// editing without a message; Esc gives the line up, then closes the window.
TEST_P(Reyon_Duzenle, UnknownShelfEmptiedAndLineWithoutShelfRefused) {
  header("Reyona Ekle");
  TFormReyon_Duzenle* w = open("ReyonDzenleme1Click");
  ASSERT_NE(w, nullptr);
  Dataset& s = *w->TableReyon_Duzenle_Alt;
  insertLine(w, "K2");  // a card without a shelf
  ASSERT_EQ(s.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(s, L("Reyon")), QString());
  s.field(L("Reyon")).setValue(L("XX"));
  EXPECT_EQ(textOf(s, L("Reyon")), QString());
  {
    dialogs::Script quiet;
    press(Qt::Key_F4);
    EXPECT_EQ(s.state(), DatasetState::Insert);
    EXPECT_TRUE(quiet.shown().isEmpty());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Reyon_Suzenle_Alt"), 0);
  s.field(L("Reyon")).setValue(L("R2"));
  EXPECT_EQ(textOf(s, L("Reyon")), L("R2"));
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_Escape);
  EXPECT_EQ(s.state(), DatasetState::Browse);
  EXPECT_EQ(FormReyon_Duzenle, w);
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormReyon_Duzenle, nullptr);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Reyon_Suzenle_Alt"), 0);
}

// Ctrl+F10 answered Yes deletes the header with its lines, no other's.
TEST_P(Reyon_Duzenle, HeaderDeleteTakesItsLines) {
  const qint64 other = header("Reyona Ekle");
  line(other, "K1");
  const qint64 h = header("Reyona Ekle");
  line(h, "K1");
  line(h, "K2");
  TFormReyon_Duzenle* w = open("ReyonDzenleme1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->TableReyon_Duzenle->locate(L("Kayit_No"), h));
  EXPECT_EQ(w->TableReyon_Duzenle_Alt->recordCount(), 2);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Aktif Ana Kaydı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Reyon_Duzenle"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Reyon_Suzenle_Alt"), 1);
  EXPECT_EQ(db->scalar(L("SELECT Sira_No FROM Reyon_Suzenle_Alt")).toLongLong(), other);
  screenshot(w, L("Reyon_Duzenle"));
}
