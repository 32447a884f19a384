// The cash desk view opened by its two main-menu commands on a whole company
// of each engine: the rows of the cash side, the balance carried forward
// from before the first date and the totals per currency in the general and
// the daily mode, the account filter (bound, a code with a quote too), the
// receipt and bank-slip buttons, the export and the print.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/reports/Kasa.h"
#include "payments/PaymentsWindows.h"
#include "shell/CommandBar.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"

namespace {

class Kasa : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    registerPaymentsWindows();
    db->exec(L("DELETE FROM Cari"));
    db->exec(L("DELETE FROM Cari_Kod"));
    for (const auto& [kod, ad, soyad] : {std::tuple{"C1", "ALİ", "VELİ"}, {"O'NEIL", "JOHN", "O'NEIL"}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Cins) VALUES (:k, :a, :s, 'Müşteri')"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
  }

  // A money movement with its cash side.
  void cash(const char* carKod, const QDate& tarih, double borc, double alacak, const char* kur,
            const char* aciklama = "hareket") {
    db->exec(L("INSERT INTO Cari (Car_Kod, Cari_Kodu_A, Tarih, Kasa_Borc, Kasa_Alacak, Kasa_Kur, Kasa_Kodu, "
               "Aciklama, Islem_Turu, Fatura) VALUES (:c, :n, :t, :b, :a, :k, 'MERKEZ', :d, 'Tahsilat', '7')"),
             {{L("c"), L(carKod)},
              {L("n"), L("K-%1").arg(++movements_)},
              {L("t"), QDateTime(tarih, QTime(0, 0))},
              {L("b"), borc},
              {L("a"), alacak},
              {L("k"), kur ? QVariant(L(kur)) : QVariant()},
              {L("d"), L(aciklama)}});
  }

  // The March of the examples: TL in on the 1st, out on the 5th, USD in on the 5th.
  void march() {
    cash("C1", QDate(2026, 3, 1), 1000, 0, "TL");
    cash("C1", QDate(2026, 3, 5), 0, 300, "TL");
    cash("C1", QDate(2026, 3, 5), 100, 0, "USD");
  }

  int movements_ = 0;

  static QStringList totals(const TFormKasa& w) {
    QStringList out;
    for (int r = 0; r < w.StringGrid1->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells << (w.StringGrid1->item(r, c) ? w.StringGrid1->item(r, c)->text() : QString());
      out << cells.join(L(" "));
    }
    return out;
  }
  static QStringList carried(TFormKasa& w) {
    QStringList out;
    Dataset& d = w.ADOQueryDevir;
    if (!d.active()) return out;
    for (int r = 0; r < d.recordCount(); ++r)
      out << QStringLiteral("%1 %2/%3/%4")
                 .arg(d.valueAt(r, d.field(L("Kasa_Kur")).index()).toString())
                 .arg(d.valueAt(r, d.field(L("Borc")).index()).toDouble())
                 .arg(d.valueAt(r, d.field(L("Alacak")).index()).toDouble())
                 .arg(d.valueAt(r, d.field(L("Kalan")).index()).toDouble());
    return out;
  }
  // The rows as "currency debit/credit", in the grid's order.
  static QStringList rows(TFormKasa& w) {
    QStringList out;
    Dataset& d = w.TableKasa;
    for (int v = 0; v < w.dxDBGrid1->model()->rowCount(); ++v) {
      const int r = w.dxDBGrid1->datasetRow(v);
      if (r < 0) continue;
      out << QStringLiteral("%1 %2/%3")
                 .arg(d.valueAt(r, d.field(L("Kasa_Kur")).index()).toString())
                 .arg(d.valueAt(r, d.field(L("Kasa_Borc")).index()).toDouble())
                 .arg(d.valueAt(r, d.field(L("Kasa_Alacak")).index()).toDouble());
    }
    return out;
  }
  static void period(TFormKasa& w, const QDate& first, const QDate& last, bool devir) {
    w.DateTimePicker1->setDate(first);
    w.DateTimePicker2->setDate(last);
    w.CheckBox1->setChecked(devir);
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
  }
};
BALMO_ON_BOTH_ENGINES(Kasa);

}  // namespace

// "Genel Kasa" opens on all dates; with the range ticked the carried-forward
// rows take what lies before the first date and the totals, with "Devir",
// everything up to the last date; without "Devir" only the period.
TEST_P(Kasa, TheGeneralViewCarriesForwardAndTotalsPerCurrency) {
  march();
  cash("C1", QDate(2026, 3, 10), 0, -5, "TL");  // no cash amount above zero: never listed
  auto* w = openFromCommand<TFormKasa>("GenelKasa1Click", "TFormKasa");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Kasa Bilgileri"));
  EXPECT_TRUE(w->CheckBoxTarih->isEnabled());
  EXPECT_FALSE(w->CheckBoxTarih->isChecked());
  EXPECT_TRUE(w->CheckBox1->isChecked());
  EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
  EXPECT_EQ(w->Kasa_Rapor_Modu(), L("EVET"));
  // All dates: "Devir" has no effect.
  EXPECT_EQ(rows(*w), (QStringList{L("TL 1000/0"), L("TL 0/300"), L("USD 100/0")}));
  EXPECT_EQ(carried(*w), QStringList());
  EXPECT_EQ(totals(*w), (QStringList{L("TL 1.000,00 300,00 700,00"), L("USD 100,00 0,00 100,00")}));
  screenshot("Kasa_Genel");

  w->CheckBoxTarih->setChecked(true);
  const struct {
    bool devir;
    QStringList carried, totals;
  } cases[] = {
      {true, {L("TL 1000/0/1000")}, {L("TL 1.000,00 300,00 700,00"), L("USD 100,00 0,00 100,00")}},
      {false, {}, {L("TL 0,00 300,00 -300,00"), L("USD 100,00 0,00 100,00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.devir ? "Devir" : "without Devir");
    period(*w, QDate(2026, 3, 3), QDate(2026, 3, 31), c.devir);
    EXPECT_EQ(rows(*w), (QStringList{L("TL 0/300"), L("USD 100/0")}));
    EXPECT_EQ(carried(*w), c.carried);
    EXPECT_EQ(totals(*w), c.totals);
  }
  // The groups' sums, and nothing in range: the totals grid has only its header.
  EXPECT_EQ(w->dxDBGrid1->model()->index(0, w->dxDBGrid1->columnOf(L("Kasa_Alacak"))).data().toString(), L("300,00"));
  period(*w, QDate(2026, 4, 1), QDate(2026, 4, 30), false);
  EXPECT_EQ(rows(*w), QStringList());
  EXPECT_EQ(w->StringGrid1->rowCount(), 0);
  EXPECT_EQ(w->StringGrid1->horizontalHeaderItem(3)->text(), L("Kalan"));
}

// "Günlük Kasa İşlemleri" shows the day of the first date from the start,
// locks the date box and "Genel Kasa" while it is open; the second date
// counts nowhere, and the window follows new movements when it becomes the
// active child again.
TEST_P(Kasa, TheDailyViewShowsTheDayOfTheFirstDateOnly) {
  march();
  const QDate today = QDate::currentDate();
  cash("C1", today, 40, 0, "TL");
  cash("C1", today.addDays(-1), 7, 0, "TL");
  auto* w = openFromCommand<TFormKasa>("GnlkKasa1Click", "TFormKasa");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->daily());
  EXPECT_TRUE(w->CheckBoxTarih->isChecked());
  EXPECT_FALSE(anaForm()->dxBarManager1->isEnabled(L("GenelKasa1Click")));
  EXPECT_EQ(rows(*w), QStringList{L("TL 40/0")});
  EXPECT_EQ(carried(*w), (QStringList{L("TL 1007/300/707"), L("USD 100/0/100")}));  // everything before today

  // The 5th of March whatever the second date says.
  for (const QDate& last : {QDate(2026, 3, 1), QDate(2026, 3, 31)}) {
    SCOPED_TRACE(last.toString().toStdString());
    period(*w, QDate(2026, 3, 5), last, true);
    EXPECT_EQ(rows(*w), (QStringList{L("TL 0/300"), L("USD 100/0")}));
    EXPECT_EQ(carried(*w), QStringList{L("TL 1000/0/1000")});
    EXPECT_EQ(totals(*w), (QStringList{L("TL 1.000,00 300,00 700,00"), L("USD 100,00 0,00 100,00")}));
    period(*w, QDate(2026, 3, 5), last, false);
    EXPECT_EQ(totals(*w), (QStringList{L("TL 0,00 300,00 -300,00"), L("USD 100,00 0,00 100,00")}));
  }

  // Another child comes to the front, a movement is made, the view is
  // active again: it shows it.
  w->CheckBox1->setChecked(true);
  anaForm()->runCommand(L("dxBarButton4Click"));
  cash("C1", QDate(2026, 3, 5), 25, 0, "TL");
  ASSERT_NE(anaForm()->activeChild(), w);
  anaForm()->activate(w);
  QApplication::processEvents();
  EXPECT_EQ(rows(*w), (QStringList{L("TL 0/300"), L("TL 25/0"), L("USD 100/0")}));

  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormKasa, nullptr);
  EXPECT_TRUE(anaForm()->dxBarManager1->isEnabled(L("GenelKasa1Click")));
}

// A movement without a currency is listed in a group of its own and counts
// in the carried-forward rows, but gets no line among the totals.
TEST_P(Kasa, AMovementWithoutCurrencyHasNoTotalsLine) {
  march();
  cash("C1", QDate(2026, 2, 20), 50, 0, nullptr);
  cash("C1", QDate(2026, 3, 6), 20, 0, "");
  auto* w = openFromCommand<TFormKasa>("GenelKasa1Click", "TFormKasa");
  ASSERT_NE(w, nullptr);
  w->CheckBoxTarih->setChecked(true);
  period(*w, QDate(2026, 3, 3), QDate(2026, 3, 31), true);
  EXPECT_EQ(rows(*w).size(), 3);
  EXPECT_TRUE(rows(*w).contains(L(" 20/0")));
  EXPECT_EQ(carried(*w).size(), 2);  // the empty currency's 50 and the lira's 1000
  EXPECT_TRUE(carried(*w).contains(L(" 50/0/50")));
  EXPECT_EQ(totals(*w), (QStringList{L("TL 1.000,00 300,00 700,00"), L("USD 100,00 0,00 100,00")}));
}

// The account picker narrows the rows, the carried-forward rows and the
// totals alike, also for a code with a quote; the account's name shows
// beside the grid; a cancelled pick removes the filter and releases the
// button.
TEST_P(Kasa, TheAccountFilterIsBoundAndNarrowsEverything) {
  march();
  cash("O'NEIL", QDate(2026, 3, 2), 70, 0, "TL");
  cash("O'NEIL", QDate(2026, 3, 8), 0, 20, "TL");
  auto* w = openFromCommand<TFormKasa>("GenelKasa1Click", "TFormKasa");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
      d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("O'NEIL")}});
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  }
  EXPECT_EQ(w->Edit1->text(), L("O'NEIL"));
  EXPECT_TRUE(w->SpeedButton1->isChecked());
  EXPECT_EQ(rows(*w).size(), 5);  // not refreshed before "Filitre Et"
  w->CheckBoxTarih->setChecked(true);
  period(*w, QDate(2026, 3, 3), QDate(2026, 3, 31), true);
  EXPECT_EQ(rows(*w), QStringList{L("TL 0/20")});
  EXPECT_EQ(carried(*w), QStringList{L("TL 70/0/70")});
  EXPECT_EQ(totals(*w), QStringList{L("TL 70,00 20,00 50,00")});
  EXPECT_EQ(w->DBEdit1->text(), L("JOHN"));
  EXPECT_EQ(w->DBEdit2->text(), L("O'NEIL"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  }
  EXPECT_EQ(w->Edit1->text(), QString());
  EXPECT_FALSE(w->SpeedButton1->isChecked());
  QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(rows(*w).size(), 3);
}

// The receipt buttons bring the open receipt of their kind to the front and
// otherwise open one; the bank-slip buttons likewise, the withdrawal under
// its own caption.
TEST_P(Kasa, TheButtonsOpenTheReceiptsAndSlipsOfTheirKind) {
  auto* w = openFromCommand<TFormKasa>("GenelKasa1Click", "TFormKasa");
  ASSERT_NE(w, nullptr);
  const auto open = [](const char* windowClass) { return windows::findAllOpen(L(windowClass)).size(); };
  const auto kindOf = [](QWidget* window) {
    Dataset* kinds = windows::publishedDataset(window, L("TableIslem_Turu"));
    return kinds ? textOf(*kinds, L("Islem_Turu")) : QString();
  };
  dialogs::Script quiet;
  QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
  ASSERT_EQ(open("TFormTahsilatMak1"), 1);
  QWidget* tahsilat = windows::findOpen(L("TFormTahsilatMak1"));
  EXPECT_EQ(tahsilat->windowTitle(), L("Tahsilat İşlemi"));
  EXPECT_EQ(kindOf(tahsilat), L("Tahsilat"));
  anaForm()->activate(w);
  QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(open("TFormTahsilatMak1"), 1);
  EXPECT_EQ(anaForm()->activeChild(), tahsilat);
  // The other kind while a collection is open: a payment window of its own.
  anaForm()->activate(w);
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(open("TFormTahsilatMak1"), 2);
  QWidget* tediye = anaForm()->activeChild();
  EXPECT_EQ(tediye->windowTitle(), L("Ödeme İşlemi"));
  EXPECT_EQ(kindOf(tediye), L("Tediye"));

  anaForm()->activate(w);
  QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
  ASSERT_EQ(open("TFormBankaYatirma"), 1);
  EXPECT_EQ(kindOf(windows::findOpen(L("TFormBankaYatirma"))), L("Para Yatır"));
  anaForm()->activate(w);
  QTest::mouseClick(w->BitBtn5, Qt::LeftButton);
  ASSERT_EQ(open("TFormBankaYatirma"), 2);
  QWidget* cek = anaForm()->activeChild();
  EXPECT_EQ(cek->windowTitle(), L("Bankadan Para Çekme"));
  EXPECT_EQ(kindOf(cek), L("Para Çek"));
  anaForm()->activate(w);
  QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
  EXPECT_EQ(open("TFormBankaYatirma"), 2);
  screenshot("Kasa_Butonlar");
}

// "Rapor Al" prints the rows with the shipped template, each currency with
// its period sums, carried-forward and totals; "Excel" writes the grid.
TEST_P(Kasa, ThePrintAndTheExportShowTheView) {
  march();
  auto* w = openFromCommand<TFormKasa>("GenelKasa1Click", "TFormKasa");
  ASSERT_NE(w, nullptr);
  w->CheckBoxTarih->setChecked(true);
  period(*w, QDate(2026, 3, 3), QDate(2026, 3, 31), true);

  Report r = w->Rapor();
  EXPECT_TRUE(r.fileName().startsWith(L(":/"))) << r.fileName().toStdString();
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString pdf = out.filePath(L("kasa.pdf"));
  ASSERT_TRUE(r.exportPdf(pdf)) << r.errorString().toStdString();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    r.exportPdf(QString::fromLocal8Bit(dir) + L("/Kasa.pdf"));
  QStringList printed;
  for (int p = 0; p < r.pageCount(); ++p) printed << r.pageTexts(p);
  for (const char* s : {"Kasa Bilgileri", "03.03.2026", "31.03.2026", "Dönem Toplamı", "Devir", "Genel Toplam",
                        "300,00", "1.000,00", "700,00", "USD", "100,00", "ALİ"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.join(L(" | ")).toStdString();

  const QString xlsx = out.filePath(L("kasa"));
  {
    dialogs::Script script;
    script.fileName(xlsx);
    QTest::mouseClick(w->BitBtn9, Qt::LeftButton);
  }
  EXPECT_GT(QFileInfo(xlsx + L(".xlsx")).size(), 0);

  // Esc closes the view.
  w->dxDBGrid1->view()->setFocus();
  QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormKasa, nullptr);
}
