// The lot rows of document lines (data/Lot_Takibi.h): the rules a document
// window's lot dataset carries and "Lot/Miad Bilgisi", which opens the lot
// entry by name on them. A whole company of each engine with one entering
// and one leaving line of item K1.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>

#include "LinePickFixture.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Lot_Takibi.h"
#include "documents/Lot_Takip.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class LotTakibi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    giris = line(Metin_Giris);
    cikis = line(L("Çıkış"));
    lines.setConnection(&DataModule1->ADOZNT);
    lines.setSql(L("Select * From Satis_Alt Order By Kayit_No"));
    lines.open();
  }

  qint64 line(const QString& genelIslem) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Mal_Adi, Genel_Islem, Miktar) VALUES ('K1', 'K1 adı', :g, 5)"),
             {{L("g"), genelIslem}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  double stored(const char* sql) { return db->scalar(L(sql)).toDouble(); }

  qint64 giris = 0, cikis = 0;
  Dataset lines;
};

BALMO_ON_BOTH_ENGINES(LotTakibi);

// A new row takes the line, its item and direction, Miktar 1 and no lot;
// the save signs the quantity by the direction, and what remains of a lot
// is the sum over both lines.
TEST_P(LotTakibi, RowsTakeTheLineAndSignTheirQuantity) {
  LotRows lots(lines);
  Dataset& d = lots.ADOQueryLot_Takip;
  ASSERT_TRUE(d.active());
  for (const qint64 satir : {giris, cikis}) {
    ASSERT_TRUE(lines.locate(L("Kayit_No"), satir));
    EXPECT_TRUE(d.isEmpty());
    d.append();
    EXPECT_EQ(d.field(L("Islem_no")).asInteger(), satir);
    EXPECT_EQ(d.field(L("Stok_Kodu")).asString(), L("K1"));
    EXPECT_EQ(d.field(L("Miktar")).asFloat(), 1.0);
    EXPECT_EQ(d.field(L("Lot_Numarasi")).asString(), QString());
    d.field(L("Lot_Numarasi")).setValue(L("L-1"));
    d.field(L("Miktar")).setValue(5);
    d.post();
    // Read again and on the saved row, which now has its key.
    EXPECT_EQ(d.state(), DatasetState::Browse);
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.field(L("Kayit_no")).asInteger(), db->scalar(L("SELECT MAX(Kayit_no) FROM Lot_Takibi")).toLongLong());
  }
  EXPECT_EQ(db->scalar(L("SELECT Y_Miktar FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), giris}}).toDouble(), 5.0);
  EXPECT_EQ(db->scalar(L("SELECT Y_Miktar FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), cikis}}).toDouble(), -5.0);
  EXPECT_EQ(db->scalar(L("SELECT Islem FROM Lot_Takibi WHERE Islem_no = :n"), {{L("n"), cikis}}).toString(),
            L("Çıkış"));
  EXPECT_EQ(stored("SELECT SUM(Y_Miktar) FROM Lot_Takibi WHERE Lot_Numarasi = 'L-1'"), 0.0);

  // The rows follow the line; a second row on a line keeps the first
  // current row the saved one, whatever the line's quantity.
  ASSERT_TRUE(lines.locate(L("Kayit_No"), giris));
  EXPECT_EQ(listedColumn(d, L("Miktar")), L("5"));
  d.append();
  d.field(L("Lot_Numarasi")).setValue(L("L-2"));
  d.field(L("Miktar")).setValue(7.5);
  d.post();
  EXPECT_EQ(d.recordCount(), 2);
  EXPECT_EQ(d.field(L("Lot_Numarasi")).asString(), L("L-2"));

  deleteLotRows(DataModule1->ADOZNT, giris);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM Lot_Takibi"), 1.0);
}

// A quantity not above 0 is refused without a word and the row stays typed.
TEST_P(LotTakibi, AQuantityNotAboveZeroIsRefusedSilently) {
  LotRows lots(lines);
  Dataset& d = lots.ADOQueryLot_Takip;
  for (const double miktar : {0.0, -2.0}) {
    SCOPED_TRACE(miktar);
    dialogs::Script script;
    d.append();
    d.field(L("Lot_Numarasi")).setValue(L("L-9"));
    d.field(L("Miktar")).setValue(miktar);
    EXPECT_THROW(d.post(), Abort);
    EXPECT_EQ(d.state(), DatasetState::Insert);
    EXPECT_EQ(d.field(L("Lot_Numarasi")).asString(), L("L-9"));
    EXPECT_TRUE(script.shown().isEmpty());
    d.cancel();
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM Lot_Takibi"), 0.0);
}

// "Lot/Miad Bilgisi" opens the lot entry on the line's rows with the item's
// name; a row typed there (lot, Enter, date through the mask, Enter,
// quantity, Enter) is saved by the line's rules.
TEST_P(LotTakibi, LotMiadBilgisiOpensTheEntryOnTheLinesRows) {
  mainWindow();
  LotRows lots(lines);
  ASSERT_TRUE(lines.locate(L("Kayit_No"), cikis));
  dialogs::Script script;
  bool ran = false;
  script.onDialog([&](QDialog& dialog) {
    auto* f = qobject_cast<TFormLot_Takip*>(&dialog);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    ran = true;
    showActive(f, f->DBGrid1->view());
    EXPECT_EQ(f->windowTitle(), L("Lot/Miad Takip"));
    EXPECT_EQ(f->Edit1->text(), L("K1 adı"));
    EXPECT_EQ(f->DBGrid1->dataset(), &lots.ADOQueryLot_Takip);
    press(Qt::Key_Insert);
    press(Qt::Key_F2);
    typeIntoFocus(L("LOT-7"));
    press(Qt::Key_Return);
    typeIntoFocus(L("05032031"));
    press(Qt::Key_Return);
    typeIntoFocus(L("3"));
    EXPECT_EQ(f->DBEdit1->text(), L("K1"));
    press(Qt::Key_Return);  // saved, and a new row to type
    press(Qt::Key_Escape);
    return f->result();
  });
  lots.Lot_Miad_Bilgisi(frame);
  EXPECT_TRUE(ran);
  EXPECT_EQ(lots.ADOQueryLot_Takip.state(), DatasetState::Browse);
  QSqlQuery& q = db->run(L("SELECT Lot_Numarasi, Miad_Tarih, Miktar, Y_Miktar, Islem_no FROM Lot_Takibi"), {});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), L("LOT-7"));
  EXPECT_EQ(q.value(1).toDateTime().date(), QDate(2031, 3, 5));
  EXPECT_EQ(q.value(2).toDouble(), 3.0);
  EXPECT_EQ(q.value(3).toDouble(), -3.0);
  EXPECT_EQ(q.value(4).toLongLong(), cikis);
  EXPECT_FALSE(q.next());
  db->release(q);
}

// Without a line there is nothing to open.
TEST_P(LotTakibi, NoLineOpensNothing) {
  db->exec(L("DELETE FROM Satis_Alt"));
  lines.requery();
  LotRows lots(lines);
  dialogs::Script script;
  lots.Lot_Miad_Bilgisi(nullptr);
  EXPECT_TRUE(script.shown().isEmpty());
}

}  // namespace
