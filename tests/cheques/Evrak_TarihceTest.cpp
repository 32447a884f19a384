// The card history: opened by name for a card, its movements in the order
// the card made them (whatever order the lines were written in), with the
// slip's date and kind and the account's name, alternating row colours,
// and nothing of other cards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

#include "ChequesFixture.h"
#include "cheques/Evrak_Tarihce.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

class Evrak_Tarihce : public ChequesTest {
 protected:
  void SetUp() override {
    ChequesTest::SetUp();
    if (HasFatalFailure()) return;
    account("M100", "AHMET", "YILMAZ");
    account("O'NEIL", "JOHN", "O'NEIL");
    card("C-001", "Çek", QDate(2026, 6, 1), 100);
    card("C-002", "Çek", QDate(2026, 6, 1), 100);
    card("C-003", "Çek", QDate(2026, 6, 1), 100);
    const qint64 alis = slip("Çek Alınması", at("2026-03-01"));
    const qint64 ciro = slip("Çek Verilmesi", at("2026-03-15"));
    const qint64 iade = slip("Çek İadesi", at("2026-03-20"));
    // Written out of order: the history follows the card's count.
    line(iade, "C-001", "O'NEIL", "Çek İade Alındı", 2);
    line(alis, "C-001", "M100", "Çek Portföye Alındı", 0);
    line(ciro, "C-001", "O'NEIL", "Çek Ciro Edildi", 1);
    line(alis, "C-002", "M100", "Çek Portföye Alındı", 0);
  }

  static WindowRequest request(const char* portfoy) {
    WindowRequest r{QStringLiteral("TFormEvrak_Tarihce")};
    r.key = QString::fromUtf8(portfoy);
    return r;
  }

  // "date kind name surname movement" per row, in the grid's order.
  static QString listed(TFormEvrak_Tarihce& d) {
    QStringList out;
    Dataset& t = d.QueryTarihce;
    for (int r = 0; r < d.dxDBGrid1->model()->rowCount(); ++r) {
      const int row = d.dxDBGrid1->datasetRow(r);
      QStringList cells;
      cells << t.valueAt(row, t.field(L("Tarih")).index()).toDate().toString(Qt::ISODate);
      for (const char* f : {"Islem_Turu_1", "Ad", "Soyad", "Islem_Turu"})
        cells << t.valueAt(row, t.field(QString::fromUtf8(f)).index()).toString();
      out << cells.join(L("|"));
    }
    return out.join(L("\n"));
  }
};
BALMO_ON_BOTH_ENGINES(Evrak_Tarihce);

}  // namespace

// A card's movements by their count, each with its slip's date and kind
// and its account's name; another card's history is its own; a card that
// never moved has none.
TEST_P(Evrak_Tarihce, ListsTheCardsMovementsInOrder) {
  const struct {
    const char *portfoy, *listed;
  } cases[] = {
      {"C-001",
       "2026-03-01|Çek Alınması|AHMET|YILMAZ|Çek Portföye Alındı\n"
       "2026-03-15|Çek Verilmesi|JOHN|O'NEIL|Çek Ciro Edildi\n"
       "2026-03-20|Çek İadesi|JOHN|O'NEIL|Çek İade Alındı"},
      {"C-002", "2026-03-01|Çek Alınması|AHMET|YILMAZ|Çek Portföye Alındı"},
      {"C-003", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.portfoy);
    const Outcome out = run<TFormEvrak_Tarihce>(request(c.portfoy), [&](TFormEvrak_Tarihce& d) {
      EXPECT_EQ(d.windowTitle(), L("Evrak Tarihçesi"));
      EXPECT_EQ(d.BitBtn1->text(), L("Çıkış"));
      EXPECT_EQ(listed(d), QString::fromUtf8(c.listed));
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(out.result, QDialog::Rejected);
  }
}

// Rows alternate: the first and third on the tooltip colour, the second on
// aqua; "Çıkış" closes.
TEST_P(Evrak_Tarihce, RowsAlternateTooltipAndAqua) {
  const Outcome out = run<TFormEvrak_Tarihce>(request("C-001"), [](TFormEvrak_Tarihce& d) {
    QAbstractItemModel* m = d.dxDBGrid1->model();
    ASSERT_EQ(m->rowCount(), 3);
    const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor aqua(0x00, 0xFF, 0xFF);
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), tip);
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), aqua);
    EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QColor>(), tip);
    d.BitBtn1->click();
  });
  EXPECT_EQ(out.result, QDialog::Rejected);
}

// Without a card number the history is that of the card the shared card
// dataset stands on, as the card dialogs leave it.
TEST_P(Evrak_Tarihce, WithoutANumberFollowsTheSharedCard) {
  Dataset& cards = DataModule2->ADOQueryPortfoy;
  cards.close();
  cards.setSql(L("Select * From Portfoy Where Portfoy=:Portfoy"));
  cards.setParam(L("Portfoy"), L("C-002"));
  cards.open();
  ASSERT_EQ(cards.value(L("Portfoy")).toString(), L("C-002"));
  run<TFormEvrak_Tarihce>(WindowRequest{QStringLiteral("TFormEvrak_Tarihce")}, [](TFormEvrak_Tarihce& d) {
    EXPECT_EQ(listed(d), L("2026-03-01|Çek Alınması|AHMET|YILMAZ|Çek Portföye Alındı"));
    press(Qt::Key_Escape);
  });
}
