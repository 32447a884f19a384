// The movement browser on a whole company of each engine: the totals up to
// the selected line (another unit counted in the card's unit), the
// carry-over before the start date leaving warehouse transfers out and
// following the browsed warehouse, divisions by zero giving empty values,
// price columns hidden by rights, the grid's hint, the report's running
// values and its shipped template, header sorting, and "Kayit Göster"
// opening the line's document by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "data/CurrentUser.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "shell/AnaForm.h"
#include "shell/CommandPresets.h"
#include "stock/Hareket.h"
#include "stock/StockWindows.h"

namespace {

void screenshot(QWidget* w, const char* name) {
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name));
}

struct Line {
  const char* date;  // yyyy-MM-dd
  const char* tur;
  const char* yon;   // Giriş | Çıkış
  const char* kod;
  double miktar;
  const char* birim;
  double tutar;  // TLTutar
  const char* depo;
  const char* stok = "EVET";
};

// K1 counts in "Adet"; a "Koli" holds 12. Before February: a carry-over in
// of 10, a transfer out of 5 and a sale of 2; in February a box bought, a
// sale of 3 and a transfer in of 5. K2 and a line outside stock never show.
const Line kLines[] = {
    {"2024-01-05", "Alış", "Giriş", "K2", 1, "Adet", 7, "D1"},
    {"2024-01-10", "Devir", "Giriş", "K1", 10, "Adet", 100, "D1"},
    {"2024-01-15", "Depo Fişi", "Çıkış", "K1", 5, "Adet", 50, "D1"},
    {"2024-01-20", "Toptan Satış", "Çıkış", "K1", 2, "Adet", 40, "D1"},
    {"2024-02-01", "Alış", "Giriş", "K1", 1, "Koli", 120, "D1"},
    {"2024-02-05", "Toptan Satış", "Çıkış", "K1", 3, "Adet", 60, "D1"},
    {"2024-02-10", "Depo Fişi", "Giriş", "K1", 5, "Adet", 50, "D2"},
    {"2024-02-12", "Toptan Satış", "Çıkış", "K1", 4, "Adet", 80, "D1", "HAYIR"},
};

class Hareket : public StockTest {
 protected:
  Hareket() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    card(L("K2"));
    unit(L("K1"), L("Adet"), 1);
    unit(L("K1"), L("Koli"), 12);
    unit(L("K2"), L("Adet"), 1);
    for (const char* depo : {"D1", "D2"}) db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(depo)}});
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    currentuser::signOut();
    delete form;
    form = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    StockTest::TearDown();
  }

  qint64 insert(const Line& l, qint64 islemNo = 0) {
    db->exec(L("INSERT INTO Satis_Alt (Tarih, Islem_Turu, Genel_Islem, Mal_Kodu, Miktar, Miktar_Birim, TLTutar, "
               "Depo, Stok, Islem_No) VALUES (:t, :tur, :y, :k, :m, :b, :tl, :d, :s, :i)"),
             {{L("t"), QDateTime(QDate::fromString(L(l.date), Qt::ISODate), QTime(0, 0))},
              {L("tur"), L(l.tur)},
              {L("y"), L(l.yon)},
              {L("k"), L(l.kod)},
              {L("m"), l.miktar},
              {L("b"), L(l.birim)},
              {L("tl"), l.tutar},
              {L("d"), L(l.depo)},
              {L("s"), L(l.stok)},
              {L("i"), islemNo}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  void insertAll() {
    for (const Line& l : kLines) insert(l);
  }

  // The browser as an opener asks for it.
  TFormHareket* open(const char* caption, const char* key, Showing showing = Showing::Separate) {
    WindowRequest r{L("TFormHareket")};
    r.caption = L(caption);
    r.key = L(key);
    r.showing = showing;
    QWidget* w = windows::create(r);
    form = qobject_cast<TFormHareket*>(w);
    if (form) showActive(form);
    return form;
  }
  void dates(bool on, QDate from = QDate(2024, 2, 1), QDate to = QDate(2024, 2, 28)) {
    form->DateTimePicker1->setDate(from);
    form->DateTimePicker2->setDate(to);
    form->CheckBox1->setChecked(on);
    form->Filtreleri_Uygula();
  }
  QStringList listed(const char* field) {
    QStringList out;
    Dataset& h = form->TableHareket();
    for (int i = 0; i < h.recordCount(); ++i) out << h.valueAt(i, h.findField(L(field))->index()).toString();
    return out;
  }

  TFormHareket* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(Hareket);

}  // namespace

// Totals through the selected line: the first, a middle and the last line;
// the box counts in the card's unit (a "Koli" is 12), amounts in and out by
// direction; with "Tarih" the list starts on the start date and the totals
// from the carry-over, which leaves the January transfer out.
TEST_P(Hareket, TotalsUpToTheSelectedLineWithTheCarryOver) {
  insertAll();
  ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
  const struct {
    bool tarih;
    int row;  // 1-based
    double girenMiktar, cikanMiktar, girenTutar, cikanTutar;
  } cases[] = {
      {false, 1, 10, 0, 100, 0},   {false, 4, 22, 7, 220, 90},  {false, 6, 27, 10, 270, 150},
      {true, 1, 22, 2, 220, 40},   {true, 2, 22, 5, 220, 100},  {true, 3, 27, 5, 270, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tarih " << c.tarih << " row " << c.row);
    if (form->CheckBox1->isChecked() != c.tarih) dates(c.tarih);
    EXPECT_EQ(form->TableHareket().recordCount(), c.tarih ? 3 : 6);
    form->TableHareket().setRecNo(c.row);
    const TFormHareket::Totals t = form->totals();
    EXPECT_DOUBLE_EQ(t.girenMiktar, c.girenMiktar);
    EXPECT_DOUBLE_EQ(t.cikanMiktar, c.cikanMiktar);
    EXPECT_DOUBLE_EQ(t.girenTutar, c.girenTutar);
    EXPECT_DOUBLE_EQ(t.cikanTutar, c.cikanTutar);
  }
  // The carry-over: the Devir in, the sale out; the transfer is not in it.
  const TFormHareket::Totals carry = form->carryOver();
  EXPECT_DOUBLE_EQ(carry.girenMiktar, 10);
  EXPECT_DOUBLE_EQ(carry.cikanMiktar, 2);
  EXPECT_DOUBLE_EQ(carry.cikanTutar, 40);
  EXPECT_TRUE(form->Edit1->isVisible());
  screenshot(form, "Hareket.png");
}

// The list follows the browsed warehouse, and so does its carry-over: K2's
// line in D1 counts, the transfer into D2 is not listed; the quantity boxes
// are hidden and both averages show 0.
TEST_P(Hareket, WarehouseModeCarriesOverTheWarehouseNotTheFirstLinesItem) {
  insertAll();
  ASSERT_NE(open("Depo Hareketi", "D1"), nullptr);
  EXPECT_EQ(listed("Mal_Kodu"), (QStringList{L("K2"), L("K1"), L("K1"), L("K1"), L("K1"), L("K1")}));
  EXPECT_FALSE(form->Edit1->isVisible());
  EXPECT_FALSE(form->SpeedButton2->isVisible());
  EXPECT_TRUE(form->SpeedButton1->isVisible());
  dates(true);
  EXPECT_EQ(listed("Islem_Turu"), (QStringList{L("Alış"), L("Toptan Satış")}));
  EXPECT_DOUBLE_EQ(form->carryOver().girenTutar, 107);  // K2's 7 with K1's 100
  EXPECT_DOUBLE_EQ(form->carryOver().cikanTutar, 40);
  EXPECT_EQ(form->dxCurrencyEdit4->text(), form->dxCurrencyEdit5->text());

  // Moving the shared warehouse list moves the browser.
  DataModule2->TableDepo.locate(L("Depo"), L("D2"));
  EXPECT_EQ(listed("Islem_Turu"), QStringList{L("Depo Fişi")});
}

// A division by zero gives an empty value on both engines (PostgreSQL would
// refuse the whole list); a regular line keeps its discount percentage, real
// price and import price.
TEST_P(Hareket, DivisionsByZeroGiveEmptyValues) {
  const struct {
    double miktar, tutar, tlTutar, kdvsiz, indirim, sonAlis;
    QVariant isk, gercek, ithalat;
  } cases[] = {
      {2, 100, 100, 90, 10, 10, 9.0, 45.0, 49.5},
      {0, 100, 100, 0, 10, 10, QVariant(), QVariant(), QVariant()},
      {2, 100, 100, 0, 10, 10, QVariant(), 0.0, 0.0},
      {2, 0, 100, 90, 10, 10, 0.0, 45.0, 49.5},
  };
  int n = 0;
  for (const auto& c : cases) {
    db->exec(L("INSERT INTO Satis_Alt (Tarih, Islem_Turu, Genel_Islem, Mal_Kodu, Miktar, Miktar_Birim, Tutar, "
               "TLTutar, Kalan_Kdvsiz_Kendi, Indirim_Miktari, Son_Alis_Fiyat, Stok) "
               "VALUES (:t, 'Alış', 'Giriş', 'K1', :m, 'Adet', :tu, :tl, :k, :i, :s, 'EVET')"),
             {{L("t"), QDateTime(QDate(2024, 1, 1).addDays(n++), QTime(0, 0))},
              {L("m"), c.miktar},
              {L("tu"), c.tutar},
              {L("tl"), c.tlTutar},
              {L("k"), c.kdvsiz},
              {L("i"), c.indirim},
              {L("s"), c.sonAlis}});
  }
  ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
  Dataset& h = form->TableHareket();
  ASSERT_EQ(h.recordCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (auto [field, want] : {std::pair{"Isk_Yuzde", cases[i].isk}, std::pair{"Gercek_Fiyat", cases[i].gercek},
                               std::pair{"Ithalat_Fiyat", cases[i].ithalat}}) {
      const QVariant got = h.valueAt(i, h.findField(L(field))->index());
      if (!want.isValid()) {
        EXPECT_TRUE(!got.isValid() || got.isNull()) << field << " " << got.toString().toStdString();
      } else {
        EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-9) << field;
      }
    }
  }
}

// The signed-in user's price rights: the sale price hides the price columns
// and the out amounts, the purchase price also the import price and the in
// amounts; either one disables "Tablo Düzenle".
TEST_P(Hareket, PriceRightsHideColumnsAndAmounts) {
  insertAll();
  const struct {
    QSet<QString> hidden;
    bool fiyat, ithalat, girenTutar, cikanTutar;
  } cases[] = {
      {{}, true, true, true, true},
      {{L("Satis_Fiyat1")}, false, true, true, false},
      {{L("Alis_Fiyat1")}, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringList(c.hidden.values()).join(L(",")).toStdString());
    CurrentUser u;
    u.kayitNo = 1;
    u.userName = L("AYŞE");
    u.hiddenPrices = c.hidden;
    currentuser::signIn(u);
    ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
    EXPECT_EQ(form->DBGrid1->columnOf(L("Fiyat")) >= 0, c.fiyat);
    EXPECT_EQ(form->DBGrid1->columnOf(L("Kalan_Kdvsiz_Kendi")) >= 0, c.fiyat);
    EXPECT_EQ(form->DBGrid1->columnOf(L("Ithalat_Fiyat")) >= 0, c.ithalat);
    EXPECT_GE(form->DBGrid1->columnOf(L("Miktar")), 0);
    EXPECT_EQ(form->dxCurrencyEdit1->isVisible(), c.girenTutar);
    EXPECT_EQ(form->dxCurrencyEdit2->isVisible(), c.cikanTutar);
    EXPECT_EQ(form->BitBtn2->isEnabled(), c.hidden.isEmpty());
    delete form;
    form = nullptr;
  }
}

// The report's running values: stock in the card's unit, amount as out
// minus in; the shipped template renders them.
TEST_P(Hareket, ReportRunsStockAndAmountThroughTheList) {
  insertAll();
  ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
  const QVector<QVariantMap> rows = form->reportRows();
  ASSERT_EQ(rows.size(), 6);
  const double stock[] = {10, 5, 3, 15, 12, 17};
  const double amount[] = {-100, -50, -10, -130, -70, -120};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(rows[i].value(L("Stok_Hareket")).toDouble(), stock[i]) << i;
    EXPECT_DOUBLE_EQ(rows[i].value(L("Tutar_Hareket")).toDouble(), amount[i]) << i;
  }
  std::optional<Report> report = Report::loadFile(schema::shippedTemplate(L("Hareket_Listesi.kreport")));
  ASSERT_TRUE(report.has_value());
  report->setRows(rows);
  EXPECT_GE(report->pageCount(), 1) << report->errorString().toStdString();
}

// The grid's hint is the kind of the selected line, wherever the pointer
// rests over the grid; a list without lines has none.
TEST_P(Hareket, TheGridsHintIsTheKindOfTheSelectedLine) {
  insertAll();
  ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
  QWidget* viewport = form->DBGrid1->view()->viewport();
  // What the pointer resting over the grid shows (each step below shows
  // another text than the one before).
  const auto hint = [&] {
    const QPoint at(viewport->width() / 2, 5);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  for (const auto& [row, kind] : {std::pair{1, "Devir"}, std::pair{4, "Alış"}, std::pair{2, "Depo Fişi"}}) {
    SCOPED_TRACE(row);
    form->TableHareket().setRecNo(row);
    EXPECT_EQ(hint(), L(kind));
  }
  DataModule2->Stok_Bul(L("K2"), false, L("Mal_Kodu"));
  EXPECT_EQ(hint(), L("Alış"));
  dates(true);  // K2 has no line in February
  EXPECT_EQ(form->TableHareket().recordCount(), 0);
  EXPECT_EQ(form->DBGrid1->toolTip(), QString());
}

// A header click orders the list by its column and keeps the selected line;
// a second click turns the order round; Shift adds a column.
TEST_P(Hareket, HeaderSortOrdersTheListAndKeepsTheLine) {
  insertAll();
  ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
  form->TableHareket().setRecNo(2);
  const QVariant selected = form->TableHareket().value(L("Kayit_No"));
  form->sortByColumn(L("Miktar"), false);
  EXPECT_EQ(listed("Miktar"), (QStringList{L("1"), L("2"), L("3"), L("5"), L("5"), L("10")}));
  EXPECT_EQ(form->TableHareket().value(L("Kayit_No")), selected);
  form->sortByColumn(L("Miktar"), false);
  EXPECT_EQ(listed("Miktar").first(), L("10"));
  form->sortByColumn(L("Genel_Islem"), false);
  form->sortByColumn(L("Miktar"), true);
  EXPECT_EQ(listed("Miktar"), (QStringList{L("2"), L("3"), L("5"), L("1"), L("5"), L("10")}));
}

// "Kayit Göster" opens the line's document by name, on its header and line;
// without a price right it does nothing.
TEST_P(Hareket, KayitGosterOpensTheLinesDocument) {
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Belge_No) VALUES ('Faturalı Toptan Satış', 'B1')"));
  const qint64 islem = db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Belge_No='B1'")).toLongLong();
  const qint64 satir =
      insert({"2024-01-20", "Faturalı Toptan Satış", "Çıkış", "K1", 2, "Adet", 40, "D1"}, islem);
  QVector<WindowRequest> requests;
  windows::registerWindow(L("TFormSatis_Islem"), [&](const WindowRequest& r) -> QWidget* {
    requests << r;
    return nullptr;
  });
  for (bool right : {false, true}) {
    if (!right) {
      CurrentUser u;
      u.kayitNo = 1;
      u.hiddenPrices = {L("Alis_Fiyat1")};
      currentuser::signIn(u);
    } else {
      currentuser::signOut();
    }
    ASSERT_NE(open("Stok Hareketi", "K1"), nullptr);
    form->KayitGosterClick();
    EXPECT_EQ(requests.size(), right ? 1 : 0);
    delete form;
    form = nullptr;
  }
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].kind, L("Faturalı Toptan Satış"));
  EXPECT_EQ(requests[0].key.toLongLong(), islem);
  EXPECT_EQ(requests[0].extra.value(L("Satir_No")).toLongLong(), satir);
  EXPECT_EQ(Acilacak_Kayit_No, 0);
}

// The main menu's commands set the window up through their steps: each mode
// lists the lines of its master's current row, keeps its own picker and
// shows the quantity totals only for a card; the list follows the master.
TEST_P(Hareket, MenuCommandsSetUpEachMode) {
  insertAll();
  const struct {
    const char* command;
    QToolButton* TFormHareket::*picker;
    int rows;
    bool quantities;
  } cases[] = {
      {"StokHareketi1Click", &TFormHareket::SpeedButton2, 6, true},  // the first card, K1
      {"DepoHareketi1Click", &TFormHareket::SpeedButton1, 6, false},  // the first warehouse, D1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    form = static_cast<TFormHareket*>(windows::create(WindowRequest{L("TFormHareket")}));
    ASSERT_NE(form, nullptr);
    applyPresets(form, stockReportPresets().value(L(c.command)), L(c.command));
    showActive(form);
    EXPECT_EQ(form->TableHareket().recordCount(), c.rows);
    for (QToolButton* TFormHareket::*p : {&TFormHareket::SpeedButton1, &TFormHareket::SpeedButton2,
                                          &TFormHareket::SpeedButton3, &TFormHareket::SpeedButton4})
      EXPECT_EQ((form->*p)->isVisible(), p == c.picker);
    EXPECT_EQ(form->Edit1->isVisible(), c.quantities);
    delete form;
    form = nullptr;
  }
  // Moving the shared card moves the browser of the stock command.
  form = static_cast<TFormHareket*>(windows::create(WindowRequest{L("TFormHareket")}));
  applyPresets(form, stockReportPresets().value(L("StokHareketi1Click")), L("StokHareketi1Click"));
  DataModule2->Stok_Bul(L("K2"), false, L("Mal_Kodu"));
  EXPECT_EQ(listed("Mal_Kodu"), QStringList{L("K2")});
}

// Opened by the main menu's command the browser is a child of the main
// window, whose own menu key is Ctrl+X too; Ctrl+X with the focus in the
// browser's grid closes the browser, not nothing.
TEST_P(Hareket, CtrlXClosesTheBrowserOpenedInTheMainWindow) {
  insertAll();
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("StokHareketi1Click")));
  QPointer<TFormHareket> w = FormHareket;
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(frame.childWindows().contains(w.data()));
  showActive(w, w->DBGrid1->view());
  ASSERT_EQ(QApplication::focusWidget(), w->DBGrid1->view());
  press(Qt::Key_X, Qt::ControlModifier);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull()) << "Ctrl+X left the browser open";
  EXPECT_TRUE(frame.childWindows().isEmpty());
}

// "&Kapat (Esc)" pressed with Alt+K, then "Tablo Düzenle" clicked before
// the button's click comes (a button's press lasts a moment): the click
// lands inside the column menu's own loop and ends the browser there. The
// browser and its menu stay whole until the menu has returned, then the
// browser goes with its frame; nothing reaches the program's catch.
TEST_P(Hareket, AClosePressedBeforeTheColumnMenuWaitsForIt) {
  insertAll();
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("StokHareketi1Click")));
  QPointer<TFormHareket> w = FormHareket;
  ASSERT_FALSE(w.isNull());
  const QPointer<QWidget> sub = w->parentWidget();
  showActive(w, w->DBGrid1->view());
  const int escaped = escapedCount();
  bool menuShown = false, wholeUnderTheMenu = false;
  // The menu's own loop, ended by the user a while after the click.
  QTimer::singleShot(400, [&] {
    QWidget* menu = QApplication::activePopupWidget();
    menuShown = menu != nullptr;
    wholeUnderTheMenu = !w.isNull() && !sub.isNull();
    if (menu) menu->close();
  });
  press(Qt::Key_K, Qt::AltModifier);
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(wholeUnderTheMenu);
  QTRY_VERIFY_WITH_TIMEOUT(w.isNull() && sub.isNull(), 2000);
  EXPECT_TRUE(frame.childWindows().isEmpty());
  EXPECT_EQ(escapedCount(), escaped);
}

// "Grup Hareketi" with a half-typed date in both date boxes: Tab out of the
// first refuses once and keeps the focus there; the second, which the focus
// left by the program's move, refuses nothing, so the two never hand the
// focus to each other. The second refuses when the user leaves it.
TEST_P(Hareket, TwoRefusedDatesNeverTradeTheFocus) {
  insertAll();
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("GrupHareketi1Click")));
  QPointer<TFormHareket> w = FormHareket;
  ASSERT_FALSE(w.isNull());
  dialogs::Script script;
  for (DateEdit* d : {w->DateTimePicker2, w->DateTimePicker1}) {
    showActive(w, d);
    d->setCursorPosition(0);
    typeIntoFocus(L("8"));
  }
  // The focus is on the first box, the second holds "8" too; a click
  // elsewhere by the program, then back.
  w->DateTimePicker2->setFocus(Qt::OtherFocusReason);
  w->DateTimePicker1->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(script.shown().isEmpty());
  press(Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_TRUE(script.shown().at(0).text.endsWith(L("Geçerli Bir Tarih Değil...!"))) << script.shown().at(0).text.toStdString();
  EXPECT_EQ(focused(), w->DateTimePicker1);
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
