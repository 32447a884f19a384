// "Lot/Miad Takip", the lot entry of a document line, opened by
// "Lot/Miad Bilgisi" on a leaving line of item K1 whose lots in stock are A
// (expiring in a month), N (no expiry date) and O (expired more than a
// hundred months ago). A whole company of each engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "LinePickFixture.h"
#include "data/DataModule1.h"
#include "data/Lot_Takibi.h"
#include "documents/Lot_Kalan.h"
#include "documents/Lot_Takip.h"
#include "platform/DataGrid.h"

namespace {

class LotTakip : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
    card(L("K1"));
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Mal_Adi, Genel_Islem, Miktar) VALUES ('K1', 'K1 adı', 'Çıkış', 2)"));
    lineNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    stock("A", QDate::currentDate().addMonths(1));
    stock("N", QDate());
    stock("O", QDate::currentDate().addMonths(-101));
    lines.setConnection(&DataModule1->ADOZNT);
    lines.setSql(L("Select * From Satis_Alt Where Kayit_No=:n"));
    lines.setParam(L("n"), lineNo);
    lines.open();
  }

  // A lot brought in by another line.
  void stock(const char* lotNo, const QDate& miad) {
    db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Lot_Numarasi, Y_Miktar, Miktar, Miad_Tarih) "
               "VALUES (0, 'K1', 'Giriş', :l, 5, 5, :t)"),
             {{L("l"), L(lotNo)},
              {L("t"), miad.isValid() ? QVariant(QDateTime(miad, QTime(0, 0))) : QVariant(QVariant::DateTime)}});
  }

  // Opens the entry on the line and runs body on it, shown and active.
  void withEntry(LotRows& lots, const std::function<void(TFormLot_Takip&)>& body) {
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormLot_Takip*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      ran = true;
      showActive(f, f->DBGrid1->view());
      body(*f);
      return int(QDialog::Rejected);
    });
    lots.Lot_Miad_Bilgisi(frame);
    EXPECT_TRUE(ran);
  }

  // The next picker chooses that lot among every lot of the item.
  void choose(const char* lotNo) {
    script.onDialog([lotNo](QDialog& d) {
      auto& w = dynamic_cast<TFormLot_Kalan&>(d);
      EXPECT_EQ(w.Edit1->text(), L("K1"));
      w.CheckBox2->setChecked(false);
      w.BitBtn1->click();
      EXPECT_TRUE(w.ADOQueryLot_Kalan.locate(L("Lot_Numarasi"), L(lotNo)));
      w.accept();
      return w.result();
    });
  }

  qint64 lineNo = 0;
  Dataset lines;
  dialogs::Script script;
};

BALMO_ON_BOTH_ENGINES(LotTakip);

// A chosen lot goes into the row being typed, or else into a new row; its
// expiry date only when it is one of the last hundred months, so an empty
// date leaves the row's as it was. The quantity is the user's.
TEST_P(LotTakip, TakingALotFromStock) {
  const QDate typed(2029, 1, 1);
  struct Case {
    const char* lot;
    bool editing;
    QDate miad;
  };
  const Case cases[] = {
      {"A", true, QDate::currentDate().addMonths(1)},
      {"A", false, QDate::currentDate().addMonths(1)},
      {"N", true, typed},
      {"N", false, QDate()},
      {"O", true, typed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lot << c.editing);
    db->exec(L("DELETE FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), lineNo}});
    LotRows lots(lines);
    Dataset& d = lots.ADOQueryLot_Takip;
    withEntry(lots, [&](TFormLot_Takip& f) {
      if (c.editing) {
        d.append();
        d.field(L("Miktar")).setValue(2);
        d.field(L("Miad_Tarih")).setValue(QDateTime(typed, QTime(0, 0)));
      }
      choose(c.lot);
      f.BitBtn1->click();
      EXPECT_EQ(d.state(), DatasetState::Insert);  // the one row, being typed
      EXPECT_EQ(d.field(L("Lot_Numarasi")).asString(), L(c.lot));
      EXPECT_EQ(d.field(L("Miad_Tarih")).asDateTime().date(), c.miad);
      EXPECT_EQ(d.field(L("Miktar")).asFloat(), c.editing ? 2.0 : 1.0);
      if (c.editing && QLatin1String(c.lot) == QLatin1String("A")) screenshot(&f, L("lot_takip"));
      press(Qt::Key_Escape);  // closing saves the row
    });
    EXPECT_EQ(db->scalar(L("SELECT Lot_Numarasi FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), lineNo}}).toString(),
              L(c.lot));
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), lineNo}}).toInt(), 1);
  }
  EXPECT_TRUE(script.unused().isEmpty());
}

// A double click on a row takes a lot too (a cancelled pick changes
// nothing), and so does the lot cell's button.
TEST_P(LotTakip, ADoubleClickOpensThePicker) {
  db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Lot_Numarasi, Y_Miktar, Miktar) "
             "VALUES (:n, 'K1', 'Çıkış', 'X', -1, 1)"),
           {{L("n"), lineNo}});
  LotRows lots(lines);
  withEntry(lots, [&](TFormLot_Takip& f) {
    bool asked = false;
    script.onDialog([&](QDialog& d) {
      auto& w = dynamic_cast<TFormLot_Kalan&>(d);
      asked = true;
      EXPECT_FALSE(w.Edit1->isEnabled());
      return int(QDialog::Rejected);
    });
    QTableView* view = f.DBGrid1->view();
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_TRUE(asked);
    EXPECT_EQ(lots.ADOQueryLot_Takip.state(), DatasetState::Browse);
    EXPECT_EQ(listedColumn(lots.ADOQueryLot_Takip, L("Lot_Numarasi")), L("X"));

    // The lot cell's button: what was typed is kept, then the chosen lot
    // takes its place.
    f.DBGrid1->setCurrentColumn(L("Lot_Numarasi"));
    press(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(editor, nullptr);
    editor->setText(L("YAZILAN"));
    auto* button = editor->findChild<QAction*>(L("LotEllipsis"));
    ASSERT_NE(button, nullptr);
    choose("A");
    button->trigger();
    QApplication::processEvents();
    EXPECT_EQ(lots.ADOQueryLot_Takip.state(), DatasetState::Edit);
    EXPECT_EQ(lots.ADOQueryLot_Takip.field(L("Lot_Numarasi")).asString(), L("A"));
    EXPECT_TRUE(script.unused().isEmpty());
  });
}

// F10 asks before deleting the current row; No keeps it.
TEST_P(LotTakip, F10DeletesTheCurrentRowAfterAsking) {
  for (const char* l : {"X", "Y"})
    db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Lot_Numarasi, Y_Miktar, Miktar) "
               "VALUES (:n, 'K1', 'Çıkış', :l, -1, 1)"),
             {{L("n"), lineNo}, {L("l"), L(l)}});
  LotRows lots(lines);
  Dataset& d = lots.ADOQueryLot_Takip;
  withEntry(lots, [&](TFormLot_Takip& f) {
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    ASSERT_TRUE(d.locate(L("Lot_Numarasi"), L("Y")));
    press(Qt::Key_F10);
    EXPECT_EQ(d.recordCount(), 2);
    press(Qt::Key_F10);
    EXPECT_EQ(listedColumn(d, L("Lot_Numarasi")), L("X"));
    // A row being added is given up, the stored ones stay.
    script.answer(dialogs::Answer::Yes);
    d.append();
    press(Qt::Key_F10);
    EXPECT_EQ(d.state(), DatasetState::Browse);
    EXPECT_EQ(listedColumn(d, L("Lot_Numarasi")), L("X"));
    const dialogs::Shown& asked = script.shown().at(1);  // after the entry itself
    EXPECT_EQ(asked.text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(asked.caption, L("Kayıt Sil"));
    f.BitBtn3->click();
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), lineNo}}).toInt(), 1);
}

}  // namespace
