// The cash desk distribution report opened modally by its main-menu command
// on a whole company of each engine: the balances per currency and cash desk
// over all dates, the day totals within the two dates with "Gün Bazlı", and
// the export of the grid.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "CashbankFixture.h"
#include "cashbank/reports/Kasa_Dagilim.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"

namespace {

class Kasa_Dagilim : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM Cari"));
  }

  void cash(const char* kasa, const QDate& tarih, double borc, double alacak, const char* kur) {
    db->exec(L("INSERT INTO Cari (Car_Kod, Cari_Kodu_A, Tarih, Kasa_Borc, Kasa_Alacak, Kasa_Kur, Kasa_Kodu) "
               "VALUES ('C1', :n, :t, :b, :a, :k, :d)"),
             {{L("n"), L("D-%1").arg(++movements_)},
              {L("t"), QDateTime(tarih, QTime(0, 0))},
              {L("b"), borc},
              {L("a"), alacak},
              {L("k"), L(kur)},
              {L("d"), kasa ? QVariant(L(kasa)) : QVariant()}});
  }

  // The rows as "currency/desk debit/credit/balance [day]", in the grid's order.
  static QStringList rows(TFormKasa_Dagilim& w, bool withDay) {
    QStringList out;
    Dataset& d = w.ADOQueryKasa_Dag;
    for (int v = 0; v < w.dxDBGrid1->model()->rowCount(); ++v) {
      const int r = w.dxDBGrid1->datasetRow(v);
      if (r < 0) continue;
      QString row = QStringLiteral("%1/%2 %3/%4/%5")
                        .arg(d.valueAt(r, d.field(L("Kasa_Kur")).index()).toString(),
                             d.valueAt(r, d.field(L("Kasa_Kodu")).index()).toString())
                        .arg(d.valueAt(r, d.field(L("Borc")).index()).toDouble())
                        .arg(d.valueAt(r, d.field(L("Alacak")).index()).toDouble())
                        .arg(d.valueAt(r, d.field(L("Kalan")).index()).toDouble());
      if (withDay) row += L(" ") + d.valueAt(r, d.field(L("Tarih")).index()).toDate().toString(L("dd.MM"));
      out << row;
    }
    return out;
  }

  // Runs the command; the handler works in the shown window.
  void run(std::function<void(TFormKasa_Dagilim&)> handler) {
    dialogs::Script script;
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* w = dynamic_cast<TFormKasa_Dagilim*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      shown = true;
      showActive(w);
      handler(*w);
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(anaForm()->runCommand(L("dxBarButton56Click")));
    EXPECT_TRUE(shown);
  }

  int movements_ = 0;
};
BALMO_ON_BOTH_ENGINES(Kasa_Dagilim);

}  // namespace

// Without "Gün Bazlı" the dates count nowhere: one row per currency and
// desk over all dates, a desk without a code apart; day by day the rows of
// each day within the range, both ends included, with the date shown.
TEST_P(Kasa_Dagilim, BalancesPerDeskOrDayTotalsWithinTheRange) {
  cash("MERKEZ", QDate(2026, 3, 1), 1000, 0, "TL");
  cash("MERKEZ", QDate(2026, 3, 5), 0, 300, "TL");
  cash("MERKEZ", QDate(2026, 3, 5), 40, 0, "TL");
  cash("ŞUBE", QDate(2026, 3, 5), 200, 0, "TL");
  cash("MERKEZ", QDate(2026, 3, 5), 100, 0, "USD");
  cash(nullptr, QDate(2026, 3, 6), 50, 0, "TL");
  cash("MERKEZ", QDate(2026, 4, 1), 10, 0, "TL");
  cash("MERKEZ", QDate(2026, 3, 7), 0, -5, "TL");  // no cash amount above zero: counts nowhere
  run([this](TFormKasa_Dagilim& w) {
    EXPECT_EQ(w.windowTitle(), L("Kasa Dağılım Raporu"));
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.dxDateEdit1->date(), QDate::currentDate());
    w.dxDateEdit1->setDate(QDate(2026, 3, 5));
    w.dxDateEdit2->setDate(QDate(2026, 3, 5));
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(rows(w, false), (QStringList{L("TL/ 50/0/50"), L("TL/MERKEZ 1050/300/750"), L("TL/ŞUBE 200/0/200"),
                                           L("USD/MERKEZ 100/0/100")}));
    EXPECT_FALSE(w.dxDBGrid1->columns().value(w.dxDBGrid1->columnOf(L("Tarih"))).visible);
    EXPECT_EQ(w.ADOQueryKasa_Dag.field(L("Tarih")).asDateTime().date(), QDate::currentDate());

    w.CheckBox1->setChecked(true);
    const struct {
      QDate first, last;
      QStringList rows;
    } cases[] = {
        {QDate(2026, 3, 5), QDate(2026, 3, 6),
         {L("TL/ 50/0/50 06.03"), L("TL/MERKEZ 40/300/-260 05.03"), L("TL/ŞUBE 200/0/200 05.03"),
          L("USD/MERKEZ 100/0/100 05.03")}},
        {QDate(2026, 3, 1), QDate(2026, 3, 5),
         {L("TL/MERKEZ 1000/0/1000 01.03"), L("TL/MERKEZ 40/300/-260 05.03"), L("TL/ŞUBE 200/0/200 05.03"),
          L("USD/MERKEZ 100/0/100 05.03")}},
        {QDate(2026, 3, 2), QDate(2026, 3, 4), {}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.first.toString().toStdString());
      w.dxDateEdit1->setDate(c.first);
      w.dxDateEdit2->setDate(c.last);
      QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
      EXPECT_EQ(rows(w, true), c.rows);
    }
    EXPECT_TRUE(w.dxDBGrid1->columns().value(w.dxDBGrid1->columnOf(L("Tarih"))).visible);
    // Each group heading carries its sums.
    w.dxDateEdit1->setDate(QDate(2026, 3, 1));
    w.dxDateEdit2->setDate(QDate(2026, 3, 5));
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    const QAbstractItemModel* m = w.dxDBGrid1->model();
    EXPECT_EQ(m->index(0, w.dxDBGrid1->columnOf(L("Kalan"))).data().toString(), L("740,00"));
    // Every group heading is read whole, day by day and over all dates,
    // and the columns stay within the window.
    for (bool gunBazli : {true, false}) {
      SCOPED_TRACE(gunBazli ? "day by day" : "over all dates");
      w.CheckBox1->setChecked(gunBazli);
      QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
      auto* view = w.dxDBGrid1->view();
      QFont bold = view->font();
      bold.setBold(true);
      int headings = 0;
      for (int r = 0; r < m->rowCount(); ++r) {
        if (w.dxDBGrid1->datasetRow(r) >= 0) continue;
        for (int c = 0; c < m->columnCount(); ++c) {
          const QString heading = m->index(r, c).data().toString();
          if (!heading.startsWith(L("Döviz / Kasa: "))) continue;
          ++headings;
          EXPECT_LE(QFontMetrics(bold).horizontalAdvance(heading), view->visualRect(m->index(r, c)).width())
              << heading.toStdString();
        }
      }
      EXPECT_EQ(headings, gunBazli ? 3 : 4);
      EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    }
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      w.grab().save(QString::fromLocal8Bit(dir) + L("/Kasa_Dagilim.png"));
  });
}

// "Excel'e Aktar" writes the grid as it shows it.
TEST_P(Kasa_Dagilim, TheExportWritesTheGrid) {
  cash("MERKEZ", QDate(2026, 3, 1), 1000, 0, "TL");
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  run([&](TFormKasa_Dagilim& w) {
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    dialogs::Script script;
    script.fileName(out.filePath(L("dagilim")));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  });
  EXPECT_GT(QFileInfo(out.filePath(L("dagilim.xlsx"))).size(), 0);
}
