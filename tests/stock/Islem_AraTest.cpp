// "İşlem Ara", the slip search, opened by name with the main window as owner
// on a whole company of each engine: the kind's slips or every slip, the
// date and account filter with bound values, the choice and the exports.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

#include "data/CurrentUser.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "stock/Islem_Ara.h"
#include "stock/StockWindows.h"

namespace {

struct Slip {
  const char* belge;
  const char* tur;
  int day;  // days from today
  QTime time;
  const char* cari;
  int faturaDay;  // days from today
  std::optional<int> sevkDay;
};

// Five "Stok Artır" slips around today (one late in the day, one tomorrow)
// and a "Stok Azalt" one; two of the account with an apostrophe.
const Slip kSlips[] = {
    {"B1", "Stok Artır", 0, QTime(0, 0), "M'1", 0, std::nullopt},
    {"B2", "Stok Artır", 0, QTime(23, 30), "M2", 0, std::nullopt},
    {"B3", "Stok Artır", -1, QTime(0, 0), "M'1", 0, std::nullopt},
    {"B4", "Stok Azalt", 0, QTime(9, 0), "M'1", -3, 0},
    {"B5", "Stok Artır", 1, QTime(0, 0), "M2", 1, std::nullopt},
};

class IslemAra : public StockTest {
 protected:
  IslemAra() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    Fiyat_Formati = L("#,##0.00");
    const QDate today = QDate::currentDate();
    double total = 100;
    for (const Slip& s : kSlips) {
      db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Belge_No, Tarih, Fatura_Tarih, Sevk_Tarihi, Cari_Kod, "
                 "Genel_Toplam) VALUES (:t, :b, :d, :f, :s, :c, :g)"),
               {{L("t"), L(s.tur)},
                {L("b"), L(s.belge)},
                {L("d"), QDateTime(today.addDays(s.day), s.time)},
                {L("f"), QDateTime(today.addDays(s.faturaDay), QTime(0, 0))},
                {L("s"), s.sevkDay ? QVariant(QDateTime(today.addDays(*s.sevkDay), QTime(0, 0)))
                                   : QVariant(QVariant::DateTime)},
                {L("c"), L(s.cari)},
                {L("g"), total}});
      total += 100;
    }
    windows::clearRegistry();
    registerStockWindows();
    registerDocumentsWindows();  // the slip window's serial panel
    // The customer search is another subsystem's window: a stand-in that
    // the script answers.
    windows::registerWindow(L("TFormMusAra"), [](const WindowRequest& r) -> QWidget* {
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormMusAra"));
      return d;
    });
    frame = std::make_unique<TFormAnaForm>();
    frame->setGeometry(0, 0, 1024, 700);
    showActive(frame.get());
  }
  void TearDown() override {
    frame.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    currentuser::signOut();
    Fiyat_Formati.clear();
    windows::clearRegistry();
    StockTest::TearDown();
  }

  // Opens the search by name, as the slip window does, runs body on it while
  // it is shown and returns how it closed; the choice lands in *choice.
  int run(dialogs::Script& script, const QString& kind, const std::function<void(TFormIslem_Ara&)>& body,
          QVariant* choice = nullptr) {
    script.onDialog([body](QDialog& d) {
      auto* w = qobject_cast<TFormIslem_Ara*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w, w->dxDBGrid1->view());
      body(*w);
      return w->result();
    });
    WindowRequest r{L("TFormIslem_Ara")};
    r.kind = kind;
    r.showing = Showing::Modal;
    r.owner = frame.get();
    return windows::exec(r, choice);
  }

  // The document numbers of the rows listed, in order.
  static QString listed(TFormIslem_Ara& w) {
    Dataset& d = w.TableIslem;
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << d.field(L("Belge_No")).asString();
    d.first();
    return out.join(L(","));
  }
  static std::optional<GridColumn> column(TFormIslem_Ara& w, const char* field) {
    for (const GridColumn& c : w.dxDBGrid1->columns())
      if (c.fieldName == L(field)) return c;
    return std::nullopt;
  }
  static void filter(TFormIslem_Ara& w, bool on) {
    w.SpeedButton2->setChecked(!on);
    w.SpeedButton2->setChecked(on);
  }
  qint64 numberOf(const char* belge) {
    return db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Belge_No=:b"), {{L("b"), L(belge)}}).toLongLong();
  }

  std::unique_ptr<TFormAnaForm> frame;
};

BALMO_ON_BOTH_ENGINES(IslemAra);

}  // namespace

// The slip window's use: the kind's slips by date, the account columns
// hidden, the date kind fixed on "Tarih", no account filter; a one-day range
// keeps the day's slips, the one late in the evening too, and Enter chooses
// the current row.
TEST_P(IslemAra, TheSlipWindowsUseListsItsKindByDate) {
  dialogs::Script script;
  QVariant choice;
  const int result = run(
      script, L("Stok Artır"),
      [this](TFormIslem_Ara& w) {
        EXPECT_EQ(w.windowTitle(), L("İşlem Ara"));
        EXPECT_EQ(listed(w), L("B3,B1,B2,B5"));
        for (const char* hidden : {"Musteri_No", "Ad", "Soyad", "Telefon", "Irsaliye_Tarih", "Sevk_Tarihi", "Cari_Kod",
                                   "Irsaliye_No", "Sip_Tar", "Sip_No", "Kalan_Miktar"}) {
          const std::optional<GridColumn> c = column(w, hidden);
          ASSERT_TRUE(c) << hidden;
          EXPECT_FALSE(c->visible) << hidden;
        }
        for (const char* shown : {"Tarih", "Genel_Toplam", "Belge_No"}) EXPECT_TRUE(column(w, shown)->visible) << shown;
        EXPECT_EQ(column(w, "Tarih")->width, 165);
        EXPECT_EQ(column(w, "Genel_Toplam")->width, 175);
        EXPECT_EQ(w.ComboBox1->currentText(), L("Tarih"));
        EXPECT_FALSE(w.ComboBox1->isEnabled());
        for (QWidget* gone : std::initializer_list<QWidget*>{w.Label2, w.Edit1, w.SpeedButton1})
          EXPECT_FALSE(gone->isVisible()) << gone->objectName().toStdString();
        EXPECT_EQ(w.dxDateEdit1->date(), QDate::currentDate());
        EXPECT_EQ(w.dxDateEdit2->date(), QDate::currentDate());
        EXPECT_EQ(w.TableIslem.field(L("Genel_Toplam")).displayFormat, L("#,##0.00"));

        filter(w, true);
        EXPECT_EQ(listed(w), L("B1,B2"));
        w.dxDateEdit1->setDate(QDate::currentDate().addDays(-1));
        filter(w, true);
        EXPECT_EQ(listed(w), L("B3,B1,B2"));
        filter(w, false);
        EXPECT_EQ(listed(w), L("B3,B1,B2,B5"));
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
          w.grab().save(QString::fromLocal8Bit(dir) + L("/islem_ara.png"));

        ASSERT_TRUE(w.TableIslem.locate(L("Belge_No"), L("B2")));
        w.dxDBGrid1->view()->setFocus();
        QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_Return);
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  const QVariantMap chosen = choice.toMap();
  EXPECT_EQ(chosen.value(L("Kayit_No")).toLongLong(), numberOf("B2"));
  EXPECT_EQ(chosen.value(L("Tarih")).toDateTime(), QDateTime(QDate::currentDate(), QTime(23, 30)));
  EXPECT_TRUE(script.unused().isEmpty());
}

// Without a kind: every slip and every filter. "Hepsi" shows every row even
// with an account typed; a date kind narrows by its own column and by the
// account, whose apostrophe is only a character of the code.
TEST_P(IslemAra, TheFilterNarrowsByDateColumnAndAccount) {
  dialogs::Script script;
  const int result = run(script, {}, [&script](TFormIslem_Ara& w) {
    EXPECT_EQ(w.ComboBox1->currentText(), L("Hepsi"));
    EXPECT_TRUE(w.ComboBox1->isEnabled());
    EXPECT_TRUE(w.Edit1->isVisible());
    EXPECT_EQ(w.TableIslem.recordCount(), 5);
    for (const char* shown :
         {"Tarih", "Irsaliye_Tarih", "Irsaliye_No", "Cari_Kod", "Ad", "Soyad", "Telefon", "Genel_Toplam", "Belge_No"})
      EXPECT_TRUE(column(w, shown)->visible) << shown;
    EXPECT_FALSE(column(w, "Sevk_Tarihi")->visible);

    // The customer button: a chosen card's code, then a cancelled search.
    script.onDialog([](QDialog& d) {
      d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("M'1")}, {L("Ad"), L("ALİ")}});
      return int(QDialog::Accepted);
    });
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), L("M'1"));
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), QString());

    const QDate today = QDate::currentDate();
    const struct {
      const char* kind;
      const char* account;
      int from, to;      // days from today
      const char* rows;  // sorted
    } cases[] = {
        {"Hepsi", "M'1", 0, 0, "B1,B2,B3,B4,B5"},
        {"Tarih", "", 0, 0, "B1,B2,B4"},
        {"Tarih", "M'1", 0, 0, "B1,B4"},
        {"Tarih", "M'1", -1, 1, "B1,B3,B4"},
        {"Tarih", "M'", -5, 5, ""},
        {"Fatura Tarihi", "", 0, 0, "B1,B2,B3"},
        {"Fatura Tarihi", "M'1", -3, -3, "B4"},
        {"Sevk Tarihi", "", 0, 0, "B4"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << " " << c.account << " " << c.from << ".." << c.to);
      w.ComboBox1->setCurrentText(L(c.kind));
      w.Edit1->setText(L(c.account));
      w.dxDateEdit1->setDate(today.addDays(c.from));
      w.dxDateEdit2->setDate(today.addDays(c.to));
      filter(w, true);
      QStringList rows = listed(w).split(L(","), Qt::SkipEmptyParts);
      rows.sort();
      EXPECT_EQ(rows.join(L(",")), L(c.rows));
      EXPECT_FALSE(w.TableIslem.sql().contains(L("'")));  // every value bound
      filter(w, false);
      EXPECT_EQ(w.TableIslem.recordCount(), 5);
    }
    w.BitBtn1->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(script.unused().isEmpty());
}

// A double click chooses the row under it; on an empty list it is still OK,
// with an empty choice; "&Kapat" and Esc cancel.
TEST_P(IslemAra, DoubleClickChoosesAndKapatOrEscCancels) {
  const struct {
    const char* name;
    const char* kind;
    std::function<void(TFormIslem_Ara&)> act;
    int result;
    const char* chosen;  // Belge_No of the choice, "" for an empty one
  } cases[] = {
      {"double click on a row", "Stok Artır",
       [](TFormIslem_Ara& w) {
         QTableView* v = w.dxDBGrid1->view();
         const int col = w.dxDBGrid1->columnOf(L("Belge_No"));
         const QPoint at = v->visualRect(v->model()->index(1, col)).center();
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
       },
       QDialog::Accepted, "B1"},
      {"double click on an empty list", "Fire",
       [](TFormIslem_Ara& w) {
         EXPECT_TRUE(w.TableIslem.isEmpty());
         QTest::mouseDClick(w.dxDBGrid1->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
       },
       QDialog::Accepted, ""},
      {"Enter on an empty list", "Fire", [](TFormIslem_Ara& w) { QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_Enter); },
       QDialog::Accepted, ""},
      {"Kapat", "Stok Artır", [](TFormIslem_Ara& w) { w.BitBtn1->click(); }, QDialog::Rejected, nullptr},
      {"Esc", "Stok Artır", [](TFormIslem_Ara& w) { QTest::keyClick(w.dxDBGrid1->view(), Qt::Key_Escape); },
       QDialog::Rejected, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    QVariant choice;
    EXPECT_EQ(run(script, L(c.kind), c.act, &choice), c.result);
    if (!c.chosen) {
      EXPECT_FALSE(choice.isValid());
      continue;
    }
    const QVariantMap chosen = choice.toMap();
    if (*c.chosen) {
      EXPECT_EQ(chosen.value(L("Kayit_No")).toLongLong(), numberOf(c.chosen));
      EXPECT_TRUE(chosen.value(L("Tarih")).toDateTime().isValid());
    } else {
      EXPECT_TRUE(choice.isValid());
      EXPECT_TRUE(chosen.isEmpty());
    }
  }
}

// Both exports write the rows the grid shows, here narrowed to today.
TEST_P(IslemAra, ExportsWriteTheFilteredRows) {
  QTemporaryDir dir;
  dialogs::Script script;
  script.fileName(dir.filePath(L("islemler"))).fileName(dir.filePath(L("islemler")));
  run(script, L("Stok Artır"), [](TFormIslem_Ara& w) {
    filter(w, true);
    ASSERT_EQ(listed(w), L("B1,B2"));
    w.ExcelOlarakKaydet1->trigger();
    w.HTMLOlarakKaydet1->trigger();
    w.reject();
  });
  ASSERT_EQ(script.shown().size(), 3);  // the search, then both file dialogs
  EXPECT_EQ(script.shown().at(1).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  EXPECT_EQ(script.shown().at(2).caption, L("Lütfen Bir Dosya İsmi Yazınız"));

  const QString workbook = unzip(dir.filePath(L("islemler.xlsx")), "xl/sharedStrings.xml") +
                           unzip(dir.filePath(L("islemler.xlsx")), "xl/worksheets/sheet1.xml");
  QFile page(dir.filePath(L("islemler.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& text : {workbook, html}) {
    EXPECT_TRUE(text.contains(L("Belge No")));
    EXPECT_TRUE(text.contains(L(">B1<")));
    EXPECT_TRUE(text.contains(L(">B2<")));
    EXPECT_FALSE(text.contains(L(">B3<")));
    EXPECT_FALSE(text.contains(L(">B5<")));
  }
}

// F11 in the slip window opened by its main-menu command: the search lists
// the window's kind, and the slip chosen there is the one the window shows,
// among the kind's slips; a cancelled search leaves the shown slip alone.
TEST_P(IslemAra, F11InTheSlipWindowShowsTheChosenSlip) {
  ASSERT_TRUE(frame->runCommand(L("StokArtr1Click")));
  QWidget* slip = frame->findChild<QWidget*>(L("FormStokArtAzl"));
  ASSERT_NE(slip, nullptr);
  showActive(slip);
  auto& header = *windows::publishedDataset(slip, L("TableSatis_Isl_Irs"));
  ASSERT_EQ(header.field(L("Belge_No")).asString(), L("B3"));  // the kind's oldest

  const auto f11 = [slip] {
    QWidget* belgeNo = slip->findChild<QWidget*>(L("Belge_No"));
    belgeNo->setFocus();
    QTest::keyClick(belgeNo, Qt::Key_F11);
  };
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* w = qobject_cast<TFormIslem_Ara*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w, w->dxDBGrid1->view());
      EXPECT_EQ(listed(*w), L("B3,B1,B2,B5"));
      EXPECT_TRUE(w->TableIslem.locate(L("Belge_No"), L("B2")));
      w->accept();
      return w->result();
    });
    f11();
  }
  EXPECT_EQ(header.field(L("Belge_No")).asString(), L("B2"));
  EXPECT_EQ(header.recordCount(), 4);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    f11();
  }
  EXPECT_EQ(header.field(L("Belge_No")).asString(), L("B2"));
}
