// Workstations making orders and delivery notes into invoices (their own
// and each other's at once) while the others do the same, type invoices
// and write receipts of the same items, each a process of its own
// (tests/helpers/CrossingConversions.cpp) and each going through the items
// in an order of its own: every operation goes through (none is turned
// back as a deadlock, "... Lütfen işlemi tekrar deneyiniz."), every order
// line is delivered exactly once, every note invoiced once, every invoice
// posted whole, and stock and account come to the sums worked out by hand.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <iostream>
#include <memory>
#include <vector>

#include "orders/ConversionFixture.h"

namespace {

class ConversionCrossing : public ConversionTest {
 protected:
  // Eight workstations on PostgreSQL; SQLite's one writer at a time makes
  // the same program a check of its busy waits, on three.
  int workstations() const { return GetParam() == Engine::PostgreSQL ? 8 : 3; }
  // Every kind of round twice.
  int rounds() const { return 6; }

  // The items in workstation w's order, another for each of up to twelve:
  // turned by w, every other one backwards (past the sixth the other way
  // round).
  static QStringList orderOf(int w) {
    QStringList all = items();
    std::rotate(all.begin(), all.begin() + w % all.size(), all.end());
    if ((w % 2 == 1) != (w >= all.size())) std::reverse(all.begin(), all.end());
    return all;
  }
};

TEST_P(ConversionCrossing, OrdersNotesInvoicesAndReceiptsOfTheSameItemsAllGoThroughWhole) {
  const int n = workstations(), r = rounds();
  QElapsedTimer timer;
  timer.start();
  std::vector<std::unique_ptr<ConversionProcess>> stations;
  for (int w = 0; w < n; ++w)
    stations.push_back(std::make_unique<ConversionProcess>(
        QStringList{QStringLiteral("cross"), orderOf(w).join(QLatin1Char(',')), QString::number(r)}));
  for (int w = 0; w < n; ++w)
    ASSERT_TRUE(stations[w]->waitFor(QStringLiteral("ready"), 60000))
        << "workstation " << w << " did not start: " << stations[w]->ending().toStdString();
  for (int w = 0; w < n; ++w)
    for (int v = 0; v < w; ++v) ASSERT_NE(orderOf(w), orderOf(v)) << w << " and " << v << " share their order";
  for (auto& s : stations) s->write("go\n");
  int taken = 0, invoiced = 0;
  for (int w = 0; w < n; ++w) {
    ConversionProcess& s = *stations[w];
    const bool ended = s.finish(100000);
    EXPECT_TRUE(ended) << "workstation " << w << " after " << s.count(QStringLiteral("ok "))
                       << " rounds: " << s.ending().toStdString();
    EXPECT_EQ(s.count(QStringLiteral("ok ")), r) << "workstation " << w;
    taken += s.count(QStringLiteral("took from "));
    invoiced += s.count(QStringLiteral("invoiced ")) + s.count(QStringLiteral("found invoiced "));
  }
  std::cout << n << " workstations, " << r << " rounds: " << timer.elapsed() << " ms; " << taken
            << " conversions of another workstation's order took lines, " << invoiced
            << " notes invoiced by another workstation at the same time" << std::endl;
  // Orders were taken by two workstations at once: the one entering it and
  // another converting what it found open.
  if (GetParam() == Engine::PostgreSQL) {
    EXPECT_GT(taken, 0) << "no order was converted by another workstation";
    EXPECT_GT(invoiced, 0) << "no note was invoiced by two workstations";
  }

  // Worked out by hand: a workstation's item at position i of its order in
  // round k is ordered 1 + (i + k) % 3 times, once more when its order is
  // the one taken in two parts (k % 3 == 2, its first item raised), shipped
  // once on a delivery note and typed 1 + (i + k) % 2 times.
  QHash<QString, double> sold;
  double pieces = 0;
  for (int w = 0; w < n; ++w) {
    const QStringList order = orderOf(w);
    for (int k = 1; k <= r; ++k)
      for (int i = 0; i < order.size(); ++i) {
        const double q = 1 + (i + k) % 3 + (k % 3 == 2 && i == 0 ? 1 : 0) + 1 + 1 + (i + k) % 2;
        sold[order[i]] += q;
        pieces += q;
      }
  }
  for (const QString& kod : items()) {
    SCOPED_TRACE(kod.toStdString());
    EXPECT_DOUBLE_EQ(stok(kod, QStringLiteral("Kalan_Mal")), -sold.value(kod));
    EXPECT_EQ(depo(kod, QStringLiteral("MERKEZ")),
              QStringLiteral("0/%1/%2").arg(sold.value(kod)).arg(-sold.value(kod)));
  }
  // The customer owes every piece at 11.80 less 5 TL a receipt.
  const double receipts = 5.0 * n * r;
  EXPECT_NEAR(db->scalar(QStringLiteral("SELECT SUM(COALESCE(Cari_Borc, 0) - COALESCE(Cari_Alacak, 0)) FROM Cari "
                                        "WHERE Car_Kod = 'M1'"))
                  .toDouble(),
              pieces * kPiece - receipts, 0.005);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cari WHERE Islem_Turu = :t AND Cari_Alacak = 5"),
                       {{QStringLiteral("t"), Islem_Tahsilat}})
                .toInt(),
            n * r);
  // One typed invoice a round and workstation, one from each note, at
  // least one from each order; nothing of an order or a note was invoiced
  // twice.
  EXPECT_GE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = :t"),
                       {{QStringLiteral("t"), Islem_Faturali_Toptan_Satis}})
                .toInt(),
            3 * n * r);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Islem n WHERE n.Islem_Turu = :t AND EXISTS "
                                      "(SELECT 1 FROM Satis_Islem f WHERE f.Kayit_No = n.Irs_Kayit_No)"),
                       {{QStringLiteral("t"), Islem_Toptan_Satis}})
                .toInt(),
            n * r);
  const QStringList faults = conversionFaults(*db, true);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

BALMO_ON_BOTH_ENGINES(ConversionCrossing);

}  // namespace
