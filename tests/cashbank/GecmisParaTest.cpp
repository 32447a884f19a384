// The rate history opened from the main window's command on a whole company
// of each engine: empty at first, the rows of two dates with both whole days
// included, every row with the toggle released, the list in an .xlsx file
// and an HTML page, and the shared history dataset given its statement back
// when the window closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "CashbankFixture.h"
#include "cashbank/rates/GecmisPara.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"

namespace {

class GecmisPara : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    // The days round 1 to 3 March, at their first and last minutes.
    const struct {
      const char* code;
      double kur;
      QDateTime at;
    } rows[] = {
        {"USD", 29.5, {{2026, 2, 28}, {23, 59}}}, {"USD", 30.25, {{2026, 3, 1}, {0, 0}}},
        {"USD", 30.5, {{2026, 3, 1}, {23, 59}}},  {"TL", 1, {{2026, 3, 2}, {12, 0}}},
        {"USD", 31.75, {{2026, 3, 3}, {23, 59}}}, {"USD", 32, {{2026, 3, 4}, {0, 0}}},
    };
    for (const auto& r : rows)
      db->exec(L("INSERT INTO GecmisPara (Kisaltma, Parabirimi, Ulke, Kur, Tarih, Saat) "
                 "VALUES (:k, :p, 'ABD', :r, :t, :t)"),
               {{L("k"), QVariant(L(r.code))},
                {L("p"), QVariant(L(r.code) + L(" Birimi"))},
                {L("r"), QVariant(r.kur)},
                {L("t"), QVariant(r.at)}});
  }

  TFormGecmisPara* open() { return openFromCommand<TFormGecmisPara>("GemiKurBilgileri1Click", "TFormGecmisPara"); }
  static Dataset& gecmis() { return DataModule2->TableGecmisPara; }
  static QString listed() { return listedColumn(gecmis(), L("Kur")); }
};
BALMO_ON_BOTH_ENGINES(GecmisPara);

}  // namespace

TEST_P(GecmisPara, ListsTheRatesOfTwoWholeDays) {
  const QString ownSql = gecmis().sql();
  TFormGecmisPara* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
  EXPECT_EQ(w->DateTimePicker2->date(), QDate::currentDate());
  EXPECT_FALSE(gecmis().active()) << "opens empty";

  const struct {
    QDate from, to;
    bool down;
    const char* rates;
  } cases[] = {
      {{2026, 3, 1}, {2026, 3, 3}, true, "30.25,30.5,1,31.75"},
      {{2026, 3, 1}, {2026, 3, 1}, true, "30.25,30.5"},
      {{2026, 3, 4}, {2026, 3, 4}, true, "32"},
      {{2026, 3, 5}, {2026, 3, 9}, true, ""},
      {{2026, 3, 1}, {2026, 3, 1}, false, "29.5,30.25,30.5,1,31.75,32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " " + c.to.toString(Qt::ISODate).toStdString());
    w->DateTimePicker1->setDate(c.from);
    w->DateTimePicker2->setDate(c.to);
    if (w->SpeedButton1->isChecked() != c.down) {
      QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    } else {
      // Pressed twice: up and down again, listing anew.
      QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
      QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    }
    EXPECT_EQ(w->SpeedButton1->isChecked(), c.down);
    EXPECT_EQ(listed().replace(L(".0"), QString()), L(c.rates));
  }
  screenshot("GecmisPara");

  // Closing gives the shared dataset its own statement back; a currency's
  // save still writes its history row through it.
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gecmis().sql(), ownSql);
  Dataset& p = DataModule2->TablePara;
  p.open();
  ASSERT_TRUE(p.locate(L("Kisaltma"), L("USD")));
  p.edit();
  p.field(L("Kur")).setValue(33.0);
  p.post();
  EXPECT_EQ(history("USD"), 6);
}

// F3 writes the listed rows to a workbook and "HTML Olarak Kaydet" to a page,
// under the file question; F5 does nothing yet.
TEST_P(GecmisPara, ExportsTheListedRows) {
  TFormGecmisPara* w = open();
  ASSERT_NE(w, nullptr);
  w->DateTimePicker1->setDate({2026, 3, 1});
  w->DateTimePicker2->setDate({2026, 3, 3});
  QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  w->dxDBGrid1->view()->setFocus();
  QTemporaryDir dir;
  const QString file = dir.filePath(L("kurlar"));
  {
    dialogs::Script script;
    script.fileName(file);
    press(Qt::Key_F3);
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::SaveFile);
    EXPECT_TRUE(script.shown()[0].caption.startsWith(L("Lütfen Bir Dosya İsmi Yazınız")) ||
                script.shown()[0].text.startsWith(L("Lütfen Bir Dosya İsmi Yazınız")));
  }
  ASSERT_TRUE(QFile::exists(file + L(".XLS")));
  const QString strings = unzip(file + L(".XLS"), "xl/sharedStrings.xml");
  const QString sheet = unzip(file + L(".XLS"), "xl/worksheets/sheet1.xml");
  for (const char* s : {"Tarih", "Kısaltma", "Para Birimi", "Ülke", "Miktar", "USD", "TL", "USD Birimi", "ABD"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  for (const char* s : {">30.25<", ">30.5<", ">31.75<"}) EXPECT_TRUE(sheet.contains(L(s))) << s;
  for (const char* s : {">29.5<", ">32<"}) EXPECT_FALSE(sheet.contains(L(s))) << s;

  const QString html = dir.filePath(L("kurlar.htm"));
  {
    dialogs::Script script;
    script.fileName(html);
    w->HTMLOlarakKaydet1->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  QFile h(html);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(h.readAll());
  EXPECT_TRUE(text.contains(L("USD Birimi")));
  EXPECT_TRUE(text.contains(L("Miktar")));
  EXPECT_FALSE(text.contains(L("29,50")));
  {
    dialogs::Script script;
    press(Qt::Key_F5);
    EXPECT_EQ(script.shown().size(), 0);
  }
}
