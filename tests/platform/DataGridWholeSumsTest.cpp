// A grid over a list opened on its first rows: its footer sums and counts and
// its groups' headings are those of the whole result, while only the rows the
// view reaches are read, on both engines.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>

#include "TestDatabase.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

// 1,200 movement lines in three groups whose figures are worked out by hand:
//   "Adana": 600 lines of 1,25 (750,00), quantity 2 each (1.200);
//   "Bursa": 400 lines of 2,50 (1.000,00), quantity 1 each (400), every
//            other one spelt "BURSA", which the grid groups with "Bursa";
//   "Çorum": 200 lines of -0,75 (-150,00), quantity 3 each (600).
// In all 1.600,00 over 1.200 lines, quantity 2.200.
class DataGridWholeSumsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    const Dialect& d = db->dialect();
    db->exec(QStringLiteral("CREATE TABLE Hareket (%1, Kod %2, Tutar %3, Miktar %4)")
                 .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                      d.columnType(FieldType::Float), d.integerType(4)));
    Transaction tx(*db);
    // Written in an order of their own (Kayit_No), so that a statement by
    // Kayit_No does not bring them grouped.
    for (int i = 0; i < 1200; ++i) {
      QString kod;
      double tutar = 0;
      int miktar = 0;
      if (i % 2 == 0) {
        kod = QStringLiteral("Adana"), tutar = 1.25, miktar = 2;
      } else if (i % 6 != 5) {
        kod = i % 4 == 1 ? QStringLiteral("Bursa") : QStringLiteral("BURSA"), tutar = 2.5, miktar = 1;
      } else {
        kod = QStringLiteral("Çorum"), tutar = -0.75, miktar = 3;
      }
      db->exec(QStringLiteral("INSERT INTO Hareket (Kod, Tutar, Miktar) VALUES (:K, :T, :M)"),
               {{QStringLiteral("K"), kod}, {QStringLiteral("T"), tutar}, {QStringLiteral("M"), miktar}});
    }
    tx.commit();
    db->statementSeen = [this](const QString& sql, const SqlParams&) { seen << sql; };
  }

  // The grid as a report shows it: every column, sums under the amount and
  // the quantity, a count under the code.
  void show(DataGrid& grid, Dataset& ds) {
    grid.setColumns(
        {grid.makeColumn(QStringLiteral("Kayit_No"), QStringLiteral("K.N"), 50),
         grid.makeColumn(QStringLiteral("Kod"), QStringLiteral("Kod"), 80),
         grid.makeSumColumn(QStringLiteral("Tutar"), QStringLiteral("Tutar"), 80, QStringLiteral("#,##0.00")),
         grid.makeColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar"), 60)});
    grid.setSummary(QStringLiteral("Miktar"), GridColumn::Summary::Sum);
    grid.setSummary(QStringLiteral("Kod"), GridColumn::Summary::Count);
    grid.setDataset(&ds);
  }

  // Statements that read the list's rows with no LIMIT: the whole list.
  int wholeReads() const {
    int n = 0;
    for (const QString& s : seen)
      if (s.startsWith(QLatin1String("SELECT * FROM Hareket")) && !s.contains(QLatin1String("LIMIT"))) ++n;
    return n;
  }

  // The headings the grid shows, top to bottom, each with its amount.
  static QStringList headings(DataGrid& grid) {
    QStringList out;
    const QAbstractItemModel* m = grid.model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (grid.datasetRow(r) < 0)
        out << m->index(r, grid.columnOf(QStringLiteral("Kayit_No"))).data().toString() + QStringLiteral(" / ") +
                   m->index(r, grid.columnOf(QStringLiteral("Tutar"))).data().toString();
    return out;
  }

  QStringList seen;
};

TEST_P(DataGridWholeSumsTest, AGroupedListShowsTheWholeFiguresWhileReadingOnlyTheRowsScrolledTo) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Hareket ORDER BY Kod, Kayit_No"));
  ds.setFirstRows(100);
  ds.open();
  DataGrid grid;
  show(grid, ds);
  grid.setGroupColumn(QStringLiteral("Kod"));
  QAbstractItemModel* m = grid.model();

  // Opened: 100 rows read, the footer and the first heading over all lines.
  EXPECT_EQ(ds.recordCount(), 100);
  EXPECT_EQ(wholeReads(), 0);
  EXPECT_EQ(m->rowCount(), 101);
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.600,00"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Miktar")), QStringLiteral("2200"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Kod")), QStringLiteral("1200"));
  EXPECT_EQ(headings(grid), QStringList{QStringLiteral("Kod: Adana (600 kayıt) / 750,00")});

  // Scrolled down block by block: the rows come in, the figures stay.
  QVector<int> blocks;
  while (m->canFetchMore({})) {
    m->fetchMore({});
    blocks << ds.recordCount();
    EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.600,00"));
  }
  EXPECT_EQ(blocks, (QVector<int>{500, 1000, 1200}));
  EXPECT_EQ(wholeReads(), 0);
  EXPECT_EQ(headings(grid), (QStringList{QStringLiteral("Kod: Adana (600 kayıt) / 750,00"),
                                         QStringLiteral("Kod: Bursa (400 kayıt) / 1.000,00"),
                                         QStringLiteral("Kod: Çorum (200 kayıt) / -150,00")}));
  EXPECT_EQ(m->rowCount(), 1203);
}

TEST_P(DataGridWholeSumsTest, SumsFollowTypedAndSavedValuesAndTheExportGetsEveryRow) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Hareket ORDER BY Kod, Kayit_No"));
  ds.setFirstRows(100);
  ds.open();
  DataGrid grid;
  show(grid, ds);

  // The first line (an Adana one of 1,25) typed up to 101,25, then saved.
  ds.edit();
  ds.field(QStringLiteral("Tutar")).setValue(101.25);
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.700,00"));
  ds.post();
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.700,00"));
  ds.edit();
  ds.field(QStringLiteral("Tutar")).setValue(1.25);
  ds.cancel();
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.700,00"));
  EXPECT_EQ(ds.recordCount(), 100);
  EXPECT_EQ(wholeReads(), 0);

  // The export writes every line, the footer last.
  const gridexport::Table t = grid.exportTable();
  ASSERT_EQ(t.rows.size(), 1201);
  EXPECT_EQ(t.rows.last().kind, gridexport::Row::Kind::Total);
  EXPECT_EQ(ds.recordCount(), 1200);
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.700,00"));
}

// A count alone, with no sum or grouping, is of every line too.
TEST_P(DataGridWholeSumsTest, ACountAloneCountsEveryLine) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Hareket ORDER BY Kayit_No"));
  ds.setFirstRows(100);
  ds.open();
  DataGrid grid;
  grid.setDataset(&ds);
  grid.setSummary(QStringLiteral("Kod"), GridColumn::Summary::Count);
  EXPECT_EQ(grid.footerText(QStringLiteral("Kod")), QStringLiteral("1200"));
  EXPECT_EQ(ds.recordCount(), 100);
  EXPECT_EQ(wholeReads(), 0);
}

// Rows that do not come in the grouping's order, a header click and a
// filter: the grid reads every row and makes the figures itself, the same.
TEST_P(DataGridWholeSumsTest, AnOrderOfTheGridsOwnReadsEveryRow) {
  const struct {
    const char* how;
    const char* sql;
    std::function<void(DataGrid&)> run;
    int headings;
  } cases[] = {
      {"grouped against the statement's order", "SELECT * FROM Hareket ORDER BY Kayit_No",
       [](DataGrid& g) { g.setGroupColumn(QStringLiteral("Kod")); }, 3},
      {"grouped descending", "SELECT * FROM Hareket ORDER BY Kod, Kayit_No",
       [](DataGrid& g) { g.setGroupColumn(QStringLiteral("Kod"), Qt::DescendingOrder); }, 3},
      {"sorted", "SELECT * FROM Hareket ORDER BY Kod, Kayit_No", [](DataGrid& g) { g.sortBy(QStringLiteral("Tutar")); },
       0},
      {"filtered", "SELECT * FROM Hareket ORDER BY Kod, Kayit_No",
       [](DataGrid& g) { g.setFilterText(QStringLiteral(",")); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    seen.clear();
    Dataset ds(db.get(), QString::fromLatin1(c.sql));
    ds.setFirstRows(100);
    ds.open();
    DataGrid grid;
    show(grid, ds);
    c.run(grid);
    EXPECT_EQ(ds.recordCount(), 1200);
    EXPECT_EQ(wholeReads(), 1);
    EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("1.600,00"));
    EXPECT_EQ(headings(grid).size(), c.headings);
    if (c.headings > 0) EXPECT_TRUE(headings(grid).contains(QStringLiteral("Kod: Bursa (400 kayıt) / 1.000,00")));
  }
}

BALMO_ON_BOTH_ENGINES(DataGridWholeSumsTest);

}  // namespace
