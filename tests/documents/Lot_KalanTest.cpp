// "Lot/Miad Kalan": what remains of each lot of an item per expiry date,
// opened by the main menu as a report and by the lot entry as a picker. A
// whole company of each engine with lot rows of items K1 and K2 written
// directly, as document lines leave them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "LinePickFixture.h"
#include "documents/Lot_Kalan.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"
#include "stock/CinsAra.h"

namespace {

class LotKalan : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    card(L("K2"));
    db->exec(L("UPDATE Stok SET Kalan_Mal = 12 WHERE Mal_Kodu = 'K1'"));
    const QDate today = QDate::currentDate();
    // A: expired yesterday; B: in date but all gone; C: in hand; D: one lot
    // with two expiry dates; E: K2's.
    lot("K1", "A", today.addDays(-1), 4);
    lot("K1", "B", today.addDays(30), 5);
    lot("K1", "B", today.addDays(30), -5);
    lot("K1", "C", today, 7);
    lot("K1", "D", today.addDays(10), 2);
    lot("K1", "D", today.addDays(20), 3);
    lot("K2", "E", today.addDays(5), 1);
  }

  void lot(const char* item, const char* lotNo, const QDate& miad, double y) {
    db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Lot_Numarasi, Y_Miktar, Miktar, Miad_Tarih) "
               "VALUES (1, :s, :i, :l, :y, :m, :t)"),
             {{L("s"), L(item)},
              {L("i"), y > 0 ? L("Giriş") : L("Çıkış")},
              {L("l"), L(lotNo)},
              {L("y"), y},
              {L("m"), qAbs(y)},
              {L("t"), miad.isValid() ? QVariant(QDateTime(miad, QTime(0, 0))) : QVariant(QVariant::DateTime)}});
  }

  // The listed rows as "lot:remaining", in order.
  static QString listed(TFormLot_Kalan& w) {
    Dataset& d = w.ADOQueryLot_Kalan;
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << d.field(L("Lot_Numarasi")).asString() + L(":") + QString::number(d.field(L("Kalan")).asFloat());
    d.first();
    return out.join(L(","));
  }
};

BALMO_ON_BOTH_ENGINES(LotKalan);

// By default only lots in hand and not yet expired; each box unchecked
// lets its lots in. A lot with two expiry dates is two rows.
TEST_P(LotKalan, TheBoxesChooseTheLotsListed) {
  TFormLot_Kalan w;
  EXPECT_EQ(w.dxDateEdit1->date(), QDate::currentDate());
  struct Case {
    bool inHand, notExpired;
    const char* item;
    const char* lotNo;
    const char* rows;
  };
  const Case cases[] = {
      {true, true, "", "", "C:7,D:2,D:3,E:1"},
      {false, true, "", "", "B:0,C:7,D:2,D:3,E:1"},
      {true, false, "", "", "A:4,C:7,D:2,D:3,E:1"},
      {false, false, "K1", "", "A:4,B:0,C:7,D:2,D:3"},
      {true, true, "", "D", "D:2,D:3"},
      {true, true, "K2", "", "E:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inHand << c.notExpired << c.item << c.lotNo);
    w.CheckBox1->setChecked(c.inHand);
    w.CheckBox2->setChecked(c.notExpired);
    w.Edit1->setText(L(c.item));
    w.Edit2->setText(L(c.lotNo));
    w.BitBtn1->click();
    EXPECT_EQ(listed(w), L(c.rows));
  }
  // The item's name and remaining stock come with each row.
  w.Edit1->setText(L("K1"));
  w.Edit2->setText(L("C"));
  w.BitBtn1->click();
  EXPECT_EQ(w.ADOQueryLot_Kalan.field(L("Mal_Adi")).asString(), L("K1 adı"));
  EXPECT_EQ(w.ADOQueryLot_Kalan.field(L("Kalan_Mal")).asFloat(), 12.0);
  EXPECT_EQ(w.ADOQueryLot_Kalan.field(L("Stok_Kodu")).asString(), L("K1"));
}

// The main menu's "Stoklardaki Lot/Miad Bilgisi" opens it modally as a
// report: the item may be searched for, and a cancelled search empties it.
TEST_P(LotKalan, TheMenuOpensItAsAReport) {
  TFormAnaForm& main = mainWindow();
  dialogs::Script script;
  bool ran = false;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormLot_Kalan*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    ran = true;
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("Lot/Miad Kalan"));
    EXPECT_TRUE(w->Edit1->isEnabled());
    EXPECT_TRUE(w->SpeedButton1->isEnabled());
    w->SpeedButton1->click();
    EXPECT_EQ(w->Edit1->text(), L("K2"));
    EXPECT_EQ(w->Edit3->text(), L("K2 adı"));
    w->BitBtn1->click();
    EXPECT_EQ(listed(*w), L("E:1"));
    w->Edit1->clear();
    w->BitBtn1->click();
    screenshot(w, L("lot_kalan"));
    w->SpeedButton1->click();
    EXPECT_EQ(w->Edit1->text(), QString());
    EXPECT_EQ(w->Edit3->text(), QString());
    w->BitBtn7->click();
    return w->result();
  });
  script.onDialog([](QDialog& d) {
    auto& search = dynamic_cast<TFormCinsAra&>(d);
    showActive(&search);
    search.listWhere({});
    EXPECT_TRUE(search.TableCinsAra.locate(L("Mal_Kodu"), L("K2")));
    search.BitBtn1->click();
    return search.result();
  });
  script.onDialog([](QDialog& d) {
    d.reject();
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(main.runCommand(L("dxBarButton39Click")));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(script.unused().isEmpty());
}

// As a picker the item is fixed and listed at once; Enter in the grid
// chooses the current row's lot and expiry date.
TEST_P(LotKalan, APickerHandsBackTheLotAndItsExpiryDate) {
  WindowRequest r{QStringLiteral("TFormLot_Kalan")};
  r.showing = Showing::Modal;
  r.extra[L("Mal_Kodu")] = L("K1");
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& w = dynamic_cast<TFormLot_Kalan&>(d);
    showActive(&w, w.DxDBGrid1->view());
    EXPECT_FALSE(w.Edit1->isEnabled());
    EXPECT_FALSE(w.SpeedButton1->isEnabled());
    EXPECT_EQ(w.Edit3->text(), L("K1 adı"));
    EXPECT_EQ(listed(w), L("C:7,D:2,D:3"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    return w.result();
  });
  QVariant choice;
  ASSERT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
  const QVariantMap chosen = choice.toMap();
  EXPECT_EQ(chosen.value(L("Lot_Numarasi")).toString(), L("D"));
  EXPECT_EQ(chosen.value(L("Miad_Tarih")).toDateTime().date(), QDate::currentDate().addDays(20));
}

// The text export writes the captions and the rows as shown, ";" between
// fields; Excel and HTML write their files under the default extension.
TEST_P(LotKalan, TheExportsWriteTheGrid) {
  QTemporaryDir dir;
  TFormLot_Kalan w;
  w.Edit1->setText(L("K1"));
  w.Edit2->setText(L("C"));
  w.BitBtn1->click();
  dialogs::Script script;
  script.fileName(dir.filePath(L("lotlar"))).fileName(dir.filePath(L("lotlar"))).fileName(dir.filePath(L("lotlar")));
  w.BitBtn6->click();
  w.BitBtn4->click();
  w.BitBtn5->click();
  ASSERT_EQ(script.shown().size(), 3);
  EXPECT_EQ(script.shown().at(0).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  QFile text(dir.filePath(L("lotlar.TXT")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(text.readAll()).split(L("\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.at(0), L("Ürün Kodu;Ürün Adı;Lot Numarası;Miad;Kalan;Stok Kalan"));
  EXPECT_TRUE(lines.at(1).startsWith(L("K1;K1 adı;C;") + QDate::currentDate().toString(L("dd.MM.yyyy")) + L(";")))
      << lines.at(1).toStdString();
  EXPECT_TRUE(QFile::exists(dir.filePath(L("lotlar.XLS"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(L("lotlar.HTM"))));
}

// The shipped template prints the listed rows under its captions.
TEST_P(LotKalan, TheShippedTemplatePrintsTheList) {
  TFormLot_Kalan w;
  w.Edit2->setText(L("D"));
  w.BitBtn1->click();
  std::optional<Report> report = Report::loadFile(schema::shippedTemplate(L("Lot_Kalan_Takip.kreport")));
  ASSERT_TRUE(report.has_value());
  report->setDataset(&w.ADOQueryLot_Kalan);
  const QStringList texts = report->pageTexts(0);
  for (const char* t : {"Lot/Miad Kalan", "Lot Numarası", "Stok Kalan", "K1 adı", "D"})
    EXPECT_TRUE(texts.contains(L(t))) << t;
  EXPECT_EQ(texts.count(L("K1 adı")), 2);
}

}  // namespace
