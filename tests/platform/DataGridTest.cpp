#include "platform/DataGrid.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/ControlTexts.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

// Five accounts in an in-memory database, read in code order.
class GridData {
 public:
  GridData() : db(QStringLiteral("sqlite::memory:")) {
    db.open();
    const Dialect& d = db.dialect();
    // Hand-made, not the model's Cari: the platform layer is tested without the schema.
    db.exec(QStringLiteral("CREATE TABLE Cari (%1, Kod %2, Ad %3, Sehir %4, Tutar %5, Adet %6, Tarih %7)")
                .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                     d.columnType(FieldType::String, 30), d.columnType(FieldType::String, 20),
                     d.columnType(FieldType::Float), d.columnType(FieldType::Integer),
                     d.columnType(FieldType::DateTime)));
    const struct {
      const char *kod, *ad, *sehir;
      double tutar;
      int adet;
      QDateTime tarih;
    } rows[] = {
        {"C1", "Işık", "İstanbul", 12345.5, 10, QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        {"C2", "Cem", "Isparta", 100.25, 9, QDateTime(QDate(2024, 2, 10), QTime(14, 30))},
        {"C3", "İnci", "istanbul", 7.25, 2, QDateTime()},
        {"C4", "Çiçek", "Ankara", -50, 1, QDateTime(QDate(2023, 12, 31), QTime(0, 0))},
        {"C5", "Dilek", "Isparta", 0, 100, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
    };
    for (const auto& r : rows)
      db.exec(QStringLiteral("INSERT INTO Cari (Kod, Ad, Sehir, Tutar, Adet, Tarih) VALUES (:K, :A, :S, :T, :N, :D)"),
              {{QStringLiteral("K"), QString::fromUtf8(r.kod)},
               {QStringLiteral("A"), QString::fromUtf8(r.ad)},
               {QStringLiteral("S"), QString::fromUtf8(r.sehir)},
               {QStringLiteral("T"), r.tutar},
               {QStringLiteral("N"), r.adet},
               {QStringLiteral("D"), r.tarih.isValid() ? QVariant(r.tarih) : QVariant()}});
    ds.setConnection(&db);
    ds.setSql(QStringLiteral("SELECT * FROM Cari ORDER BY Kod"));
    ds.field(QStringLiteral("Kayit_No")).visible = false;
    ds.field(QStringLiteral("Tutar")).displayFormat = QStringLiteral("#,##0.00");
    ds.field(QStringLiteral("Sehir")).displayLabel = QStringLiteral("Şehir");
    ds.open();
  }

  QString stored(const QString& column, const QString& kod) {
    return db.scalar(QStringLiteral("SELECT %1 FROM Cari WHERE Kod = :K").arg(column), {{QStringLiteral("K"), kod}})
        .toString();
  }

  Connection db;
  Dataset ds;
};

// The texts a column shows, top to bottom.
QStringList texts(const DataGrid& grid, const char* field) {
  QStringList out;
  const int c = grid.columnOf(QLatin1String(field));
  for (int r = 0; r < grid.model()->rowCount(); ++r) out << grid.model()->index(r, c).data().toString();
  return out;
}

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}



}  // namespace

// A list opened on its first rows shows those; scrolled to the end, sorted
// or filtered it shows every row, the current one kept (summed, it keeps to
// its first rows: DataGridWholeSumsTest).
TEST(DataGrid, AListOnItsFirstRowsShowsTheRestWhenScrolledSortedOrFiltered) {
  GridData data;
  const struct {
    const char* how;
    std::function<void(DataGrid&)> run;
  } cases[] = {
      {"scrolled", [](DataGrid& g) { g.model()->fetchMore({}); }},
      {"sorted", [](DataGrid& g) { g.sortBy(QStringLiteral("Ad")); }},
      {"filtered", [](DataGrid& g) { g.setFilterText(QStringLiteral("c")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    data.ds.close();
    data.ds.setFirstRows(2);
    data.ds.open();
    DataGrid grid;
    grid.setDataset(&data.ds);
    EXPECT_EQ(texts(grid, "Kod"), list({"C1", "C2"}));
    EXPECT_TRUE(grid.model()->canFetchMore({}));
    data.ds.next();
    c.run(grid);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_FALSE(grid.model()->canFetchMore({}));
    EXPECT_EQ(data.ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("C2"));
  }
}

TEST(DataGrid, ShowsVisibleFieldsFormattedWithFooterSums) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  QAbstractItemModel* m = grid.model();

  ASSERT_EQ(m->columnCount(), 6);
  EXPECT_EQ(grid.columnOf(QStringLiteral("Kayit_No")), -1);
  EXPECT_EQ(m->headerData(grid.columnOf(QStringLiteral("Sehir")), Qt::Horizontal).toString(), QStringLiteral("Şehir"));
  EXPECT_EQ(texts(grid, "Tutar"), list({"12.345,50", "100,25", "7,25", "-50,00", "0,00"}));
  EXPECT_EQ(texts(grid, "Adet"), list({"10", "9", "2", "1", "100"}));
  EXPECT_EQ(texts(grid, "Tarih"), list({"05.01.2024", "10.02.2024 14:30:00", "", "31.12.2023", "01.03.2024"}));
  const int tutar = grid.columnOf(QStringLiteral("Tutar"));
  EXPECT_EQ(m->index(0, tutar).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(m->index(0, grid.columnOf(QStringLiteral("Ad"))).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
  EXPECT_TRUE(grid.view()->alternatingRowColors());
  // Captions align as their values do, or all centred.
  const auto headerAlignment = [&](int column) {
    return m->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(headerAlignment(tutar), Qt::AlignRight);
  grid.setCentredHeaders(true);
  EXPECT_EQ(headerAlignment(tutar), Qt::AlignHCenter);
  EXPECT_EQ(headerAlignment(grid.columnOf(QStringLiteral("Ad"))), Qt::AlignHCenter);

  grid.setSummary(QStringLiteral("Tutar"), GridColumn::Summary::Sum);
  grid.setSummary(QStringLiteral("Kod"), GridColumn::Summary::Count);
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("12.403,00"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Kod")), QStringLiteral("5"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Ad")), QString());

  // The sums follow a saved change, a typed value and the filter.
  data.ds.setRecNo(5);
  data.ds.edit();
  data.ds.field(QStringLiteral("Tutar")).setValue(1000.0);
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("13.403,00"));
  data.ds.post();
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("13.403,00"));
  grid.setFilterText(QStringLiteral("ist"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("12.352,75"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Kod")), QStringLiteral("2"));
}

TEST(DataGrid, DeclaredColumnsOverrideFieldProperties) {
  GridData data;
  DataGrid grid;
  GridColumn ad, tutar, sehir;
  ad.fieldName = QStringLiteral("Ad");
  ad.caption = QStringLiteral("Ünvan");
  ad.width = 150;
  tutar.fieldName = QStringLiteral("Tutar");
  tutar.caption = QStringLiteral("Bakiye");
  tutar.displayFormat = QStringLiteral("#,##0.0");
  tutar.readOnly = true;
  sehir.fieldName = QStringLiteral("Sehir");
  sehir.visible = false;
  grid.setColumns({ad, tutar, sehir});
  grid.setDataset(&data.ds);

  QAbstractItemModel* m = grid.model();
  ASSERT_EQ(m->columnCount(), 3);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ünvan"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bakiye"));
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Şehir"));
  EXPECT_EQ(texts(grid, "Tutar").first(), QStringLiteral("12.345,5"));
  EXPECT_EQ(grid.view()->horizontalHeader()->sectionSize(0), 150);
  EXPECT_TRUE(grid.view()->horizontalHeader()->isSectionHidden(2));
  EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  grid.setReadOnly(true);
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
}

TEST(DataGrid, FollowsTheDatasetAndMovesIt) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  QTableView* view = grid.view();

  data.ds.setRecNo(3);
  EXPECT_EQ(view->currentIndex().row(), 2);
  view->setCurrentIndex(grid.model()->index(4, 1));
  EXPECT_EQ(data.ds.recNo(), 5);

  // Sorted, the view's rows map to the dataset's own rows both ways.
  grid.sortBy(QStringLiteral("Ad"));
  EXPECT_EQ(view->currentIndex().row(), 2);  // Dilek: Cem, Çiçek, Dilek
  data.ds.setRecNo(1);                       // Işık
  EXPECT_EQ(view->currentIndex().row(), 3);
  view->setCurrentIndex(grid.model()->index(0, 0));
  EXPECT_EQ(data.ds.value(QStringLiteral("Kod")).toString(), QStringLiteral("C2"));
  EXPECT_EQ(grid.datasetRow(0), 1);

  // The dataset's rows keep their order.
  data.ds.first();
  EXPECT_EQ(data.ds.value(QStringLiteral("Kod")).toString(), QStringLiteral("C1"));
}

TEST(DataGrid, SortsByHeaderClicksInTurkishOrderAndByValue) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(800, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QHeaderView* header = grid.view()->horizontalHeader();
  auto click = [&](const char* field) {
    const int c = grid.columnOf(QLatin1String(field));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(c) + 5, 5));
  };

  click("Ad");
  EXPECT_EQ(texts(grid, "Ad"), list({"Cem", "Çiçek", "Dilek", "Işık", "İnci"}));
  click("Ad");
  EXPECT_EQ(texts(grid, "Ad"), list({"İnci", "Işık", "Dilek", "Çiçek", "Cem"}));
  click("Adet");
  EXPECT_EQ(texts(grid, "Adet"), list({"1", "2", "9", "10", "100"}));
  click("Tarih");
  EXPECT_EQ(texts(grid, "Kod"), list({"C3", "C4", "C1", "C2", "C5"}));

  grid.sortBy({});
  EXPECT_EQ(texts(grid, "Kod"), list({"C1", "C2", "C3", "C4", "C5"}));
}

TEST(DataGrid, FiltersByTypedTextIgnoringTurkishCase) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  const struct {
    const char* text;
    const char* field;
    QStringList kods;
  } cases[] = {
      {"ist", "", list({"C1", "C3"})},  // İstanbul and istanbul, not Isparta
      {"IS", "Sehir", list({"C2", "C5"})},  // I is the capital of ı
      {"ÇİÇ", "", list({"C4"})},
      {"12.345", "Tutar", list({"C1"})},  // as the column shows it
      {"ist", "Ad", list({})},
      {"", "", list({"C1", "C2", "C3", "C4", "C5"})},
  };
  for (const auto& c : cases) {
    grid.setFilterText(QString::fromUtf8(c.text), QLatin1String(c.field));
    EXPECT_EQ(texts(grid, "Kod"), c.kods) << c.text << " in " << c.field;
  }

  // Typed into the search line; a hidden column is not searched.
  grid.setFilterBarVisible(true);
  auto* line = grid.findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  typeText(line, QStringLiteral("ank"));
  EXPECT_EQ(texts(grid, "Kod"), list({"C4"}));
  grid.view()->horizontalHeader()->setSectionHidden(grid.columnOf(QStringLiteral("Sehir")), true);
  EXPECT_EQ(texts(grid, "Kod"), QStringList());
}

TEST(DataGrid, GroupsRowsWithCountsAndSums) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.setSummary(QStringLiteral("Kod"), GridColumn::Summary::Count);
  grid.setSummary(QStringLiteral("Tutar"), GridColumn::Summary::Sum);
  grid.sortBy(QStringLiteral("Tutar"), Qt::DescendingOrder);
  grid.setGroupColumn(QStringLiteral("Sehir"));

  // Groups in Turkish order (A, I, İ), "istanbul" with "İstanbul"; the
  // heading in the first column without a sum, rows sorted inside.
  EXPECT_EQ(texts(grid, "Ad"), list({"Şehir: Ankara (1 kayıt)", "Çiçek", "Şehir: Isparta (2 kayıt)", "Cem", "Dilek",
                                     "Şehir: İstanbul (2 kayıt)", "Işık", "İnci"}));
  EXPECT_EQ(texts(grid, "Kod"), list({"1", "C4", "2", "C2", "C5", "2", "C1", "C3"}));
  EXPECT_EQ(texts(grid, "Tutar"),
            list({"-50,00", "-50,00", "100,25", "100,25", "0,00", "12.352,75", "12.345,50", "7,25"}));
  EXPECT_EQ(grid.datasetRow(0), -1);
  EXPECT_EQ(grid.datasetRow(1), 3);
  QAbstractItemModel* m = grid.model();
  EXPECT_FALSE(m->flags(m->index(0, 1)) & (Qt::ItemIsEditable | Qt::ItemIsSelectable));

  // Group sums follow a saved change.
  data.ds.setRecNo(2);
  data.ds.edit();
  data.ds.field(QStringLiteral("Tutar")).setValue(200.0);
  data.ds.post();
  EXPECT_EQ(m->index(2, grid.columnOf(QStringLiteral("Tutar"))).data().toString(), QStringLiteral("200,00"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("12.502,75"));

  grid.setGroupColumn({});
  EXPECT_EQ(m->rowCount(), 5);
}

// The groups in the column's value order or its reverse; the rows inside a
// group keep the grid's sort either way, the sums stay with their group,
// and grouping again without an order (as the header's menu does) orders
// the groups ascending again.
TEST(DataGrid, OrdersGroupsAscendingOrDescending) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.setSummary(QStringLiteral("Tutar"), GridColumn::Summary::Sum);
  grid.sortBy(QStringLiteral("Tutar"), Qt::DescendingOrder);
  const struct {
    const char* why;
    Qt::SortOrder order;
    QStringList kods, tutars;
  } cases[] = {
      {"descending", Qt::DescendingOrder, list({"Şehir: İstanbul (2 kayıt)", "C1", "C3", "Şehir: Isparta (2 kayıt)", "C2", "C5",
                                              "Şehir: Ankara (1 kayıt)", "C4"}),
       list({"12.352,75", "12.345,50", "7,25", "100,25", "100,25", "0,00", "-50,00", "-50,00"})},
      {"ascending", Qt::AscendingOrder, list({"Şehir: Ankara (1 kayıt)", "C4", "Şehir: Isparta (2 kayıt)", "C2", "C5",
                                             "Şehir: İstanbul (2 kayıt)", "C1", "C3"}),
       list({"-50,00", "-50,00", "100,25", "100,25", "0,00", "12.352,75", "12.345,50", "7,25"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    grid.setGroupColumn(QStringLiteral("Sehir"), c.order);
    EXPECT_EQ(texts(grid, "Kod"), c.kods);
    EXPECT_EQ(texts(grid, "Tutar"), c.tutars);
    EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("12.403,00"));
  }
  grid.setGroupColumn(QStringLiteral("Sehir"), Qt::DescendingOrder);
  grid.setGroupColumn(QStringLiteral("Sehir"));
  EXPECT_EQ(texts(grid, "Kod"), cases[1].kods);
}

// Two grouping levels: the warehouses, and in each the items, each heading
// with its count and sums; an item heading names the item beside its code.
// By hand: Merkez holds K1 4 + 2 (20 + 14 = 34,00) and K2 5 + 1 (20 + 4,50
// = 24,50), so 12 worth 58,50; Şube K1 3 + 1 worth 21,00; 16 worth 79,50 in
// all. The second level ends on its own or with a grouping the user picks.
TEST(DataGrid, GroupsRowsOnTwoLevelsWithTheirSums) {
  Connection db(QStringLiteral("sqlite::memory:"));
  db.open();
  const Dialect& d = db.dialect();
  db.exec(
      QStringLiteral("CREATE TABLE Satir (No %1, Depo %2, Kod %2, Ad %2, Miktar %3, Tutar %3)")
          .arg(d.columnType(FieldType::Integer), d.columnType(FieldType::String, 20), d.columnType(FieldType::Float)));
  const struct {
    int no;
    const char *depo, *kod, *ad;
    double miktar, tutar;
  } rows[] = {{1, "Merkez", "K2", "Defter", 5, 20}, {2, "Şube", "K1", "Kalem", 3, 15},
              {3, "Merkez", "K1", "Kalem", 4, 20},  {4, "Merkez", "K1", "Kalem", 2, 14},
              {5, "Şube", "K1", "Kalem", 1, 6},     {6, "Merkez", "K2", "Defter", 1, 4.5}};
  for (const auto& r : rows)
    db.exec(QStringLiteral("INSERT INTO Satir VALUES (:N, :D, :K, :A, :M, :T)"),
            {{QStringLiteral("N"), r.no},
             {QStringLiteral("D"), QString::fromUtf8(r.depo)},
             {QStringLiteral("K"), QString::fromUtf8(r.kod)},
             {QStringLiteral("A"), QString::fromUtf8(r.ad)},
             {QStringLiteral("M"), r.miktar},
             {QStringLiteral("T"), r.tutar}});
  Dataset ds;
  ds.setConnection(&db);
  ds.setSql(QStringLiteral("SELECT * FROM Satir ORDER BY No"));
  DataGrid grid;
  grid.resize(700, 400);
  grid.setColumns(
      {grid.makeColumn(QStringLiteral("No"), QStringLiteral("No"), 200),
       grid.makeColumn(QStringLiteral("Depo"), QStringLiteral("Depo"), 80),
       grid.makeColumn(QStringLiteral("Kod"), QStringLiteral("Ürün Kodu"), 80),
       grid.makeColumn(QStringLiteral("Ad"), QStringLiteral("Ürün Adı"), 80),
       grid.makeSumColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar"), 60, QStringLiteral("#,##0.##")),
       grid.makeSumColumn(QStringLiteral("Tutar"), QStringLiteral("Tutar"), 60, QStringLiteral("#,##0.00"))});
  grid.setDataset(&ds);
  ds.open();
  grid.setGroupColumn(QStringLiteral("Depo"));
  grid.setSubGroupColumn(QStringLiteral("Kod"), QStringLiteral("Ad"));
  grid.setGroupPanelVisible(true);
  grid.show();
  QCoreApplication::processEvents();

  const QStringList twoLevels =
      list({"Depo: Merkez (4 kayıt)", "Ürün Kodu: K1 Kalem (2 kayıt)", "3", "4", "Ürün Kodu: K2 Defter (2 kayıt)", "1",
            "6", "Depo: Şube (2 kayıt)", "Ürün Kodu: K1 Kalem (2 kayıt)", "2", "5"});
  EXPECT_EQ(texts(grid, "No"), twoLevels);
  EXPECT_EQ(texts(grid, "Miktar"), list({"12", "6", "4", "2", "6", "5", "1", "4", "4", "3", "1"}));
  EXPECT_EQ(texts(grid, "Tutar"),
            list({"58,50", "34,00", "20,00", "14,00", "24,50", "20,00", "4,50", "21,00", "21,00", "15,00", "6,00"}));
  EXPECT_EQ(grid.footerText(QStringLiteral("Miktar")), QStringLiteral("16"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("79,50"));
  EXPECT_EQ(grid.datasetRow(0), -1);
  EXPECT_EQ(grid.datasetRow(1), -1);
  EXPECT_EQ(grid.datasetRow(2), 2);
  // The inner headings on a colour of their own; both kinds in the export.
  QAbstractItemModel* m = grid.model();
  EXPECT_NE(m->index(0, 0).data(Qt::BackgroundRole), m->index(1, 0).data(Qt::BackgroundRole));
  int headings = 0;
  for (const gridexport::Row& r : grid.exportTable().rows) headings += r.kind == gridexport::Row::Kind::Group;
  EXPECT_EQ(headings, 5);
  EXPECT_EQ(grid.findChild<QLabel*>(QStringLiteral("groupPanelText"))->text(), QStringLiteral("Depo > Ürün Kodu"));

  // A saved change moves the item's, the warehouse's and the footer's sums.
  ds.setRecNo(1);  // No 1: Merkez K2 5 at 20
  ds.edit();
  ds.field(QStringLiteral("Tutar")).setValue(30.0);
  ds.post();
  EXPECT_EQ(texts(grid, "Tutar").mid(0, 5), list({"68,50", "34,00", "20,00", "14,00", "34,50"}));
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("89,50"));

  // The items in reverse order within each warehouse.
  grid.setSubGroupColumn(QStringLiteral("Kod"), QStringLiteral("Ad"), Qt::DescendingOrder);
  EXPECT_EQ(texts(grid, "No").mid(0, 4), list({"Depo: Merkez (4 kayıt)", "Ürün Kodu: K2 Defter (2 kayıt)", "1", "6"}));
  // The second level on the first level's own column groups nothing more;
  // one level keeps the rows of a warehouse in the dataset's order.
  const QStringList oneLevel = list({"Depo: Merkez (4 kayıt)", "1", "3", "4", "6", "Depo: Şube (2 kayıt)", "2", "5"});
  grid.setSubGroupColumn(QStringLiteral("Depo"));
  EXPECT_EQ(texts(grid, "No"), oneLevel);
  grid.setSubGroupColumn(QStringLiteral("Kod"), QStringLiteral("Ad"));
  EXPECT_EQ(texts(grid, "No"), twoLevels);
  grid.setSubGroupColumn({});
  EXPECT_EQ(texts(grid, "No"), oneLevel);
  // Ending the grouping by the strip's button ends both levels.
  grid.setSubGroupColumn(QStringLiteral("Kod"), QStringLiteral("Ad"));
  grid.findChild<QToolButton*>(QStringLiteral("groupPanelRemove"))->click();
  EXPECT_EQ(m->rowCount(), 6);
  grid.setGroupColumn(QStringLiteral("Depo"));
  EXPECT_EQ(m->rowCount(), 8);
}

// A sum column with a unit (a currency) sums only rows of one unit: a group
// or footer over lira and dollars is left empty, its tooltip saying why.
// By hand: Merkez K1 TL 20 + 14 = 34,00; Merkez K2 USD 5; Şube K1 TL 6.
TEST(DataGrid, LeavesASumOverSeveralCurrenciesEmpty) {
  Connection db(QStringLiteral("sqlite::memory:"));
  db.open();
  const Dialect& d = db.dialect();
  db.exec(
      QStringLiteral("CREATE TABLE Satir (No %1, Depo %2, Kod %2, Doviz %2, Tutar %3)")
          .arg(d.columnType(FieldType::Integer), d.columnType(FieldType::String, 20), d.columnType(FieldType::Float)));
  db.exec(
      QStringLiteral("INSERT INTO Satir VALUES (1, 'Merkez', 'K1', 'TL', 20), (2, 'Merkez', 'K1', 'TL', 14), "
                     "(3, 'Merkez', 'K2', 'USD', 5), (4, 'Şube', 'K1', 'TL', 6)"));
  Dataset ds;
  ds.setConnection(&db);
  ds.setSql(QStringLiteral("SELECT * FROM Satir ORDER BY No"));
  DataGrid grid;
  GridColumn tutar =
      grid.makeSumColumn(QStringLiteral("Tutar"), QStringLiteral("Tutar"), 80, QStringLiteral("#,##0.00"));
  tutar.sumUnitField = QStringLiteral("Doviz");
  grid.setColumns({grid.makeColumn(QStringLiteral("No"), QStringLiteral("No"), 200),
                   grid.makeColumn(QStringLiteral("Depo"), QStringLiteral("Depo"), 80),
                   grid.makeColumn(QStringLiteral("Kod"), QStringLiteral("Kod"), 80),
                   grid.makeColumn(QStringLiteral("Doviz"), QStringLiteral("Döviz"), 50), tutar});
  grid.setDataset(&ds);
  ds.open();
  grid.setGroupColumn(QStringLiteral("Depo"));
  grid.setSubGroupColumn(QStringLiteral("Kod"));

  EXPECT_EQ(texts(grid, "No"), list({"Depo: Merkez (3 kayıt)", "Kod: K1 (2 kayıt)", "1", "2", "Kod: K2 (1 kayıt)", "3",
                                     "Depo: Şube (1 kayıt)", "Kod: K1 (1 kayıt)", "4"}));
  EXPECT_EQ(texts(grid, "Tutar"), list({"", "34,00", "20,00", "14,00", "5,00", "5,00", "6,00", "6,00", "6,00"}));
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QString());
  const QString why = QStringLiteral("Farklı Dövizlerdeki Tutarlar Toplanmaz");
  EXPECT_EQ(grid.footerToolTip(QStringLiteral("Tutar")), why);
  QAbstractItemModel* m = grid.model();
  EXPECT_EQ(m->index(0, grid.columnOf(QStringLiteral("Tutar"))).data(Qt::ToolTipRole).toString(), why);

  // The dollar row made lira: every sum is one currency again.
  ds.setRecNo(3);
  ds.edit();
  ds.field(QStringLiteral("Doviz")).setValue(QStringLiteral("TL"));
  ds.post();
  EXPECT_EQ(texts(grid, "Tutar").at(0), QStringLiteral("39,00"));
  EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), QStringLiteral("45,00"));
}

// Rows on two alternating colours, counted over the record rows shown:
// group headings keep their own colour and do not break the alternation,
// unless the stripes start again in every group.
TEST(DataGrid, StripesTheRowsItShows) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  const QColor odd(Qt::cyan), even(Qt::yellow);
  const auto colours = [&grid] {
    QStringList out;
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
      const QVariant v = grid.model()->index(r, 0).data(Qt::BackgroundRole);
      out << (v.isValid() ? v.value<QColor>().name() : QStringLiteral("-"));
    }
    return out;
  };
  EXPECT_EQ(colours(), list({"-", "-", "-", "-", "-"}));  // the style's own alternation
  EXPECT_TRUE(grid.view()->alternatingRowColors());

  grid.setRowColors(odd, even);
  EXPECT_FALSE(grid.view()->alternatingRowColors());
  EXPECT_EQ(colours(), list({"#00ffff", "#ffff00", "#00ffff", "#ffff00", "#00ffff"}));
  grid.setFilterText(QStringLiteral("İstanbul"));  // two rows left, striped afresh
  EXPECT_EQ(colours(), list({"#00ffff", "#ffff00"}));
  grid.setFilterText({});
  grid.setGroupColumn(QStringLiteral("Sehir"));  // Ankara (1), Isparta (2), İstanbul (2)
  EXPECT_EQ(colours(), list({"#e4eaf2", "#00ffff", "#e4eaf2", "#ffff00", "#00ffff", "#e4eaf2", "#ffff00", "#00ffff"}));
  grid.setStripesPerGroup(true);  // every group's first row on odd
  EXPECT_EQ(colours(), list({"#e4eaf2", "#00ffff", "#e4eaf2", "#00ffff", "#ffff00", "#e4eaf2", "#00ffff", "#ffff00"}));
  grid.setStripesPerGroup(false);

  grid.setGroupColumn({});
  grid.setRowColors(QColor(), QColor());
  EXPECT_EQ(colours(), list({"-", "-", "-", "-", "-"}));
  EXPECT_TRUE(grid.view()->alternatingRowColors());
}

// A column header dragged onto the grouping strip groups the rows by that
// column, without moving the column or sorting by it; the strip shows the
// hint while no column groups the rows, and its button ends the grouping.
TEST(DataGrid, GroupsByAHeaderDraggedOntoTheGroupingStrip) {
  GridData data;
  const ControlTexts saved = controlTexts();
  controlTexts().groupingHint = QStringLiteral("Kolonu buraya taşıyınız");
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(800, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  auto* panel = grid.findChild<QWidget*>(QStringLiteral("groupPanel"));
  auto* text = grid.findChild<QLabel*>(QStringLiteral("groupPanelText"));
  auto* remove = grid.findChild<QToolButton*>(QStringLiteral("groupPanelRemove"));
  ASSERT_TRUE(panel && text && remove);
  EXPECT_FALSE(panel->isVisible());
  grid.setGroupPanelVisible(true);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(text->text(), QStringLiteral("Kolonu buraya taşıyınız"));
  EXPECT_FALSE(remove->isVisible());

  QHeaderView* header = grid.view()->horizontalHeader();
  QWidget* vp = header->viewport();
  const auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, vp->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  const auto order = [&] {
    QStringList out;
    for (int v = 0; v < header->count(); ++v) out << grid.columns().at(header->logicalIndex(v)).fieldName;
    return out;
  };
  const QStringList before = order();
  const int sehir = grid.columnOf(QStringLiteral("Sehir"));
  const int ad = grid.columnOf(QStringLiteral("Ad"));
  const QPoint pressed(header->sectionViewportPosition(sehir) + 10, header->height() / 2);
  const QPoint overAd(header->sectionViewportPosition(ad) + 10, header->height() / 2);
  const QPoint onStrip = vp->mapFromGlobal(panel->mapToGlobal(panel->rect().center()));
  // Straight up onto the strip, or along the header past another column
  // first: either way the column stays where it was.
  for (const bool pastAnother : {false, true}) {
    SCOPED_TRACE(pastAnother);
    send(QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
    if (pastAnother) send(QEvent::MouseMove, overAd, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, onStrip, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panel->backgroundRole(), QPalette::Highlight);
    send(QEvent::MouseButtonRelease, onStrip, Qt::LeftButton, Qt::NoButton);

    EXPECT_EQ(texts(grid, "Kod"), list({"Şehir: Ankara (1 kayıt)", "C4", "Şehir: Isparta (2 kayıt)", "C2", "C5",
                                        "Şehir: İstanbul (2 kayıt)", "C1", "C3"}));
    EXPECT_EQ(order(), before);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    EXPECT_EQ(panel->backgroundRole(), QPalette::Window);
    EXPECT_EQ(text->text(), QStringLiteral("Şehir"));
    EXPECT_TRUE(remove->isVisible());

    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(text->text(), QStringLiteral("Kolonu buraya taşıyınız"));
    EXPECT_FALSE(remove->isVisible());
  }
  // The header goes on working as before: a click sorts.
  QTest::mouseClick(vp, Qt::LeftButton, {}, overAd);
  EXPECT_EQ(header->sortIndicatorSection(), ad);
  controlTexts() = saved;
}

// A list selecting several rows: by default the row the record moves to is
// selected, whoever moves it; selecting by the user only, the record's
// moves by code (opening, a walk over the rows) mark nothing and leave the
// user's marks, while clicks, Ctrl and Shift mark as in any list and the
// record follows the click.
TEST(DataGrid, AListMarkedByTheUserKeepsItsMarksWhenCodeMovesTheRecord) {
  for (const bool byUser : {false, true}) {
    SCOPED_TRACE(byUser);
    GridData data;
    DataGrid grid;
    grid.view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setSelectionByUserOnly(byUser);
    grid.setDataset(&data.ds);
    grid.resize(800, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTableView* v = grid.view();
    const auto marked = [&] {
      QStringList out;
      for (int r = 0; r < v->model()->rowCount(); ++r)
        if (v->selectionModel()->isRowSelected(r, QModelIndex())) out << v->model()->index(r, 0).data().toString();
      return out.join(QLatin1Char(','));
    };
    const auto click = [&](int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
      QTest::mouseClick(v->viewport(), Qt::LeftButton, keys, v->visualRect(v->model()->index(row, 1)).center());
    };
    for (data.ds.first(); !data.ds.eof(); data.ds.next()) {
    }
    EXPECT_EQ(marked(), byUser ? QString() : QStringLiteral("C5"));
    click(1);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(data.ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("C4"));
    EXPECT_EQ(marked(), QStringLiteral("C2,C4"));
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(marked(), QStringLiteral("C2,C4,C5"));
    data.ds.first();
    EXPECT_EQ(v->currentIndex().row(), 0);
    if (byUser)
      EXPECT_EQ(marked(), QStringLiteral("C2,C4,C5"));
    else
      EXPECT_TRUE(v->selectionModel()->isRowSelected(0, QModelIndex()));
  }
}

// The header's menu lists the hidden columns under its own title; an entry
// shows its column again.
TEST(DataGrid, HeaderMenuListsTheHiddenColumns) {
  GridData data;
  const ControlTexts saved = controlTexts();
  controlTexts().hiddenColumns = QStringLiteral("Gizliler");
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(800, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QHeaderView* header = grid.view()->horizontalHeader();
  const int sehir = grid.columnOf(QStringLiteral("Sehir"));
  const int tutar = grid.columnOf(QStringLiteral("Tutar"));
  header->setSectionHidden(sehir, true);
  header->setSectionHidden(tutar, true);

  QStringList entries;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    auto* hidden = menu->findChild<QMenu*>(QStringLiteral("hiddenColumns"));
    ASSERT_NE(hidden, nullptr);
    title = hidden->title();
    for (QAction* a : hidden->actions()) entries << a->text();
    hidden->actions().at(0)->trigger();
    menu->close();
  });
  Q_EMIT header->customContextMenuRequested(QPoint(header->sectionViewportPosition(0) + 5, 5));
  EXPECT_EQ(title, QStringLiteral("Gizliler"));
  EXPECT_EQ(entries, list({"Şehir", "Tutar"}));
  EXPECT_FALSE(header->isSectionHidden(sehir));
  EXPECT_GT(header->sectionSize(sehir), 0);
  EXPECT_TRUE(header->isSectionHidden(tutar));
  controlTexts() = saved;
}

TEST(DataGrid, SavesAndRestoresTheColumnLayout) {
  HomeFolder home;
  GridData data;
  const QString key = QStringLiteral("Izgara/FormCari/Liste");
  {
    DataGrid grid;
    grid.setDataset(&data.ds);
    grid.setLayoutKey(key);
    QHeaderView* h = grid.view()->horizontalHeader();
    h->resizeSection(grid.columnOf(QStringLiteral("Ad")), 222);
    h->moveSection(h->visualIndex(grid.columnOf(QStringLiteral("Tutar"))), 0);
    h->setSectionHidden(grid.columnOf(QStringLiteral("Adet")), true);
  }  // saved when the grid goes

  workstation::reset();  // read back from the file
  EXPECT_EQ(workstation::settings().value(key + QStringLiteral("/Sira")).toStringList().value(0), QStringLiteral("Tutar"));

  DataGrid grid;
  grid.setLayoutKey(key);
  grid.setDataset(&data.ds);  // the columns come with the fields
  const QHeaderView* h = grid.view()->horizontalHeader();
  EXPECT_EQ(h->visualIndex(grid.columnOf(QStringLiteral("Tutar"))), 0);
  EXPECT_EQ(h->visualIndex(grid.columnOf(QStringLiteral("Kod"))), 1);
  EXPECT_EQ(h->sectionSize(grid.columnOf(QStringLiteral("Ad"))), 222);
  EXPECT_TRUE(h->isSectionHidden(grid.columnOf(QStringLiteral("Adet"))));
  EXPECT_FALSE(h->isSectionHidden(grid.columnOf(QStringLiteral("Sehir"))));
}

TEST(DataGrid, CellEditsPostWhenTheRowIsLeft) {
  GridData data;
  data.ds.close();
  data.ds.addCalculatedField(QStringLiteral("Iki_Kat"), FieldType::Float);
  data.ds.onCalcFields = [](Dataset& d) {
    d.field(QStringLiteral("Iki_Kat")).setValue(d.field(QStringLiteral("Tutar")).asFloat() * 2);
  };
  data.ds.open();
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(800, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QTableView* view = grid.view();
  QAbstractItemModel* m = grid.model();
  const int ad = grid.columnOf(QStringLiteral("Ad"));

  EXPECT_FALSE(m->flags(m->index(0, grid.columnOf(QStringLiteral("Iki_Kat")))) & Qt::ItemIsEditable);

  // Typed into the cell's editor.
  const QModelIndex cell = m->index(1, ad);
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("Cem"));
  editor->selectAll();
  typeText(editor, QStringLiteral("Çağrı Ünal"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits after its own handling of the key
  EXPECT_EQ(data.ds.state(), DatasetState::Edit);
  EXPECT_EQ(m->index(1, ad).data().toString(), QStringLiteral("Çağrı Ünal"));
  EXPECT_EQ(data.stored(QStringLiteral("Ad"), QStringLiteral("C2")), QStringLiteral("Cem"));

  // A refused value is reported and leaves the record as it was.
  const int tutar = grid.columnOf(QStringLiteral("Tutar"));
  {
    dialogs::Script script;
    EXPECT_FALSE(m->setData(m->index(1, tutar), QStringLiteral("abc")));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().kind, dialogs::Kind::Warning);
    EXPECT_TRUE(script.shown().first().text.contains(QStringLiteral("Tutar"))) << script.shown().first().text.toStdString();
  }
  EXPECT_EQ(m->index(1, tutar).data().toString(), QStringLiteral("100,25"));
  EXPECT_TRUE(m->setData(m->index(1, tutar), QStringLiteral("1.250,5")));
  EXPECT_EQ(m->index(1, tutar).data().toString(), QStringLiteral("1.250,50"));

  view->setCurrentIndex(m->index(3, ad));
  EXPECT_EQ(data.ds.state(), DatasetState::Browse);
  EXPECT_EQ(data.ds.recNo(), 4);
  EXPECT_EQ(data.stored(QStringLiteral("Ad"), QStringLiteral("C2")), QStringLiteral("Çağrı Ünal"));
  EXPECT_EQ(data.stored(QStringLiteral("Tutar"), QStringLiteral("C2")).toDouble(), 1250.5);
  EXPECT_EQ(m->index(1, grid.columnOf(QStringLiteral("Iki_Kat"))).data().toString(), QStringLiteral("2501"));
}

TEST(DataGrid, NewRecordShowsLastAndTakesItsPlaceWhenLeft) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  QAbstractItemModel* m = grid.model();
  const int kod = grid.columnOf(QStringLiteral("Kod"));

  // Inserted before the third record: shown as a last row while typed.
  data.ds.setRecNo(3);
  data.ds.insert();
  ASSERT_EQ(m->rowCount(), 6);
  EXPECT_EQ(grid.view()->currentIndex().row(), 5);
  EXPECT_EQ(grid.datasetRow(5), -1);
  EXPECT_TRUE(m->setData(m->index(5, kod), QStringLiteral("C9")));
  EXPECT_EQ(m->index(5, kod).data().toString(), QStringLiteral("C9"));

  // Leaving it for the row that showed C5 saves it and lands on C5.
  grid.view()->setCurrentIndex(m->index(4, kod));
  EXPECT_EQ(data.ds.state(), DatasetState::Browse);
  EXPECT_EQ(data.ds.value(QStringLiteral("Kod")).toString(), QStringLiteral("C5"));
  EXPECT_EQ(data.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Cari")).toInt(), 6);
  EXPECT_EQ(texts(grid, "Kod"), list({"C1", "C2", "C9", "C3", "C4", "C5"}));
  EXPECT_EQ(grid.view()->currentIndex().row(), 5);
}

// With row insertion on, the keys of the table add rows: Insert before the
// current one, Down and a Tab out of the last cell after the last one; a new
// row still untouched is not added twice and Up gives it up. Off, the same
// keys only move.
TEST(DataGrid, RowInsertionKeysAddRowsInTheGrid) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(800, 300);
  grid.show();
  QApplication::setActiveWindow(&grid);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  QTableView* view = grid.view();
  QAbstractItemModel* m = grid.model();
  view->setFocus();
  const int kod = grid.columnOf(QStringLiteral("Kod"));
  const auto key = [view](Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, k); };

  view->setCurrentIndex(m->index(4, kod));
  key(Qt::Key_Down);
  EXPECT_EQ(data.ds.state(), DatasetState::Browse);  // off: nothing added
  key(Qt::Key_Insert);
  EXPECT_EQ(data.ds.state(), DatasetState::Browse);

  grid.setRowInsertion(true);
  key(Qt::Key_Down);
  ASSERT_EQ(data.ds.state(), DatasetState::Insert);
  key(Qt::Key_Down);  // still untouched: no second row
  EXPECT_EQ(m->rowCount(), 6);
  key(Qt::Key_Up);  // given up
  EXPECT_EQ(data.ds.state(), DatasetState::Browse);
  EXPECT_EQ(m->rowCount(), 5);

  // Insert, typed, then Tab from the last cell saves it and begins the next.
  view->setCurrentIndex(m->index(1, kod));
  key(Qt::Key_Insert);
  ASSERT_EQ(data.ds.state(), DatasetState::Insert);
  EXPECT_TRUE(m->setData(m->index(5, kod), QStringLiteral("C9")));
  QHeaderView* h = view->horizontalHeader();
  const int last = h->logicalIndex(h->count() - 1);
  view->setCurrentIndex(m->index(5, last));
  key(Qt::Key_Tab);
  EXPECT_EQ(data.ds.state(), DatasetState::Insert);
  EXPECT_FALSE(data.ds.modified());
  EXPECT_EQ(data.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Cari")).toInt(), 6);
  EXPECT_EQ(view->currentIndex().column(), h->logicalIndex(0));
  data.ds.cancel();
  EXPECT_EQ(texts(grid, "Kod"), list({"C1", "C9", "C2", "C3", "C4", "C5"}));
}

// A key typed into a saved row's cell puts the row into editing at once,
// and the editor keeps what is typed; a read-only grid takes no typing.
// Typing into an empty grid that adds rows itself starts a row, the key
// going into its first cell, as Insert then typing would; without row
// insertion, or read-only, nothing is started.
TEST(DataGrid, TypingPutsTheRowIntoEditingAndStartsARowInAnEmptyGrid) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(800, 300);
  grid.show();
  QApplication::setActiveWindow(&grid);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  QTableView* view = grid.view();
  QAbstractItemModel* m = grid.model();
  const int ad = grid.columnOf(QStringLiteral("Ad"));
  const auto type = [](const char* text) {
    for (const QChar c : QString::fromUtf8(text)) typeText(QApplication::focusWidget(), QString(c));
  };
  const auto editorText = [view] {
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && view->viewport()->isAncestorOf(editor) ? editor->text() : QStringLiteral("-");
  };

  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly);
    grid.setReadOnly(readOnly);
    view->setFocus();
    view->setCurrentIndex(m->index(1, ad));
    type("Ç");
    EXPECT_EQ(data.ds.state(), readOnly ? DatasetState::Browse : DatasetState::Edit);
    type("em");
    EXPECT_EQ(editorText(), readOnly ? QStringLiteral("-") : QStringLiteral("Çem"));
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits after its own handling of the key
  EXPECT_EQ(data.ds.field(QStringLiteral("Ad")).asString(), QStringLiteral("Çem"));
  data.ds.post();
  EXPECT_EQ(data.stored(QStringLiteral("Ad"), QStringLiteral("C2")), QStringLiteral("Çem"));

  data.db.exec(QStringLiteral("DELETE FROM Cari"));
  data.ds.requery();
  const struct {
    bool rowInsertion, readOnly, starts;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowInsertion << c.readOnly);
    grid.setRowInsertion(c.rowInsertion);
    grid.setReadOnly(c.readOnly);
    view->setFocus();
    ASSERT_EQ(m->rowCount(), 0);
    type("K7");
    EXPECT_EQ(data.ds.state(), c.starts ? DatasetState::Insert : DatasetState::Browse);
    if (!c.starts) continue;
    EXPECT_EQ(view->currentIndex().column(), grid.columnOf(QStringLiteral("Kod")));
    EXPECT_EQ(editorText(), QStringLiteral("K7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(data.ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("K7"));
    data.ds.cancel();
  }

  // A first column its dataset opens only in a new row (a code typed once)
  // takes the key too; one that stays closed begins no row.
  grid.setRowInsertion(true);
  grid.setReadOnly(false);
  Field& kod = data.ds.field(QStringLiteral("Kod"));
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    kod.readOnly = true;
    data.ds.beforeInsert = [&kod, opens](Dataset&) { kod.readOnly = !opens; };
    view->setFocus();
    ASSERT_EQ(m->rowCount(), 0);
    type("K8");
    EXPECT_EQ(data.ds.state(), opens ? DatasetState::Insert : DatasetState::Browse);
    EXPECT_EQ(editorText(), opens ? QStringLiteral("K8") : QStringLiteral("-"));
    if (!opens) continue;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(kod.asString(), QStringLiteral("K8"));
    data.ds.cancel();
  }
  data.ds.beforeInsert = nullptr;
  kod.readOnly = false;
}

TEST(DataGrid, ColumnsMayHaveABackgroundOfTheirOwn) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  GridColumn sehir{QStringLiteral("Sehir")};
  sehir.background = 0xFFFFFFE1;
  grid.setColumns({GridColumn{QStringLiteral("Kod")}, sehir});
  const QAbstractItemModel* m = grid.model();
  EXPECT_EQ(m->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 225));
  EXPECT_FALSE(m->index(2, 0).data(Qt::BackgroundRole).isValid());
}

// A rule that refuses a typed value or a save with a UserError is told
// under its own caption, and the grid goes on.
TEST(DataGrid, ARulesRefusalIsShownUnderItsCaption) {
  GridData data;
  data.ds.beforePost = [](Dataset& d) {
    if (d.field(QStringLiteral("Ad")).asString().isEmpty()) throw UserError(QStringLiteral("Ad boş olamaz"), QStringLiteral("Ad"));
  };
  data.ds.field(QStringLiteral("Sehir")).onValidate = [](Field& f) {
    if (f.asString() == QStringLiteral("X")) throw UserError(QStringLiteral("X olmaz"), QStringLiteral("Şehir"));
  };
  DataGrid grid;
  grid.setDataset(&data.ds);
  QAbstractItemModel* m = grid.model();
  dialogs::Script script;
  EXPECT_FALSE(m->setData(m->index(0, grid.columnOf(QStringLiteral("Sehir"))), QStringLiteral("X")));
  EXPECT_TRUE(m->setData(m->index(0, grid.columnOf(QStringLiteral("Ad"))), QString()));
  grid.view()->setCurrentIndex(m->index(2, 0));  // leaving the row tries to save it
  EXPECT_EQ(data.ds.state(), DatasetState::Edit);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Şehir"));
  EXPECT_EQ(script.shown().at(1).caption, QStringLiteral("Ad"));
  EXPECT_EQ(script.shown().at(1).text, QStringLiteral("Ad boş olamaz"));
  data.ds.cancel();
  QCoreApplication::processEvents();
}

// Writing the open cell tells whether the row took the value: a value the
// field refuses is told, the field keeps what it held and the editor goes;
// one it takes is written; with no editor open there is nothing to refuse.
TEST(DataGrid, WritingTheOpenCellTellsWhetherTheRowTookIt) {
  GridData data;
  data.ds.field(QStringLiteral("Sehir")).onValidate = [](Field& f) {
    if (f.asString() == QStringLiteral("X")) throw UserError(QStringLiteral("X olmaz"), QStringLiteral("Şehir"));
  };
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(600, 300);
  grid.show();
  QApplication::setActiveWindow(&grid);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  QTableView* view = grid.view();
  const QModelIndex cell = grid.model()->index(0, grid.columnOf(QStringLiteral("Sehir")));
  const auto typed = [&](const char* text) {
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeText(editor, QString::fromUtf8(text));
  };
  EXPECT_TRUE(grid.writeEditor());
  dialogs::Script script;
  ASSERT_NO_FATAL_FAILURE(typed("X"));
  EXPECT_FALSE(grid.writeEditor());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("X olmaz"));
  EXPECT_EQ(data.ds.field(QStringLiteral("Sehir")).asString(), QStringLiteral("İstanbul"));
  EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
  ASSERT_NO_FATAL_FAILURE(typed("Bursa"));
  EXPECT_TRUE(grid.writeEditor());
  EXPECT_EQ(data.ds.field(QStringLiteral("Sehir")).asString(), QStringLiteral("Bursa"));
  EXPECT_EQ(script.shown().size(), 1);
  data.ds.cancel();
}

// A grid that marks its current cell draws it apart from the selected row
// while it has the focus; the rest of the row, and a grid that does not
// mark it, show the row's highlight.
TEST(DataGrid, AMarkedCurrentCellShowsInItsSelectedRow) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.resize(600, 300);
  grid.show();
  QApplication::setActiveWindow(&grid);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  QTableView* view = grid.view();
  view->setFocus();
  const int sehir = grid.columnOf(QStringLiteral("Sehir")), kod = grid.columnOf(QStringLiteral("Kod"));
  view->setCurrentIndex(grid.model()->index(1, sehir));
  const QColor highlight = view->palette().color(QPalette::Highlight);
  // Whether a point of the cell right of its text is in the highlight (the
  // style may shade it a little).
  const auto highlighted = [&](int column) {
    const QRect r = view->visualRect(grid.model()->index(1, column));
    const QColor c = view->viewport()->grab().toImage().pixelColor(r.right() - 6, r.center().y());
    return std::abs(c.red() - highlight.red()) < 12 && std::abs(c.green() - highlight.green()) < 12 &&
           std::abs(c.blue() - highlight.blue()) < 12;
  };
  EXPECT_TRUE(highlighted(sehir));
  grid.setCurrentCellMarked(true);
  EXPECT_FALSE(highlighted(sehir));
  EXPECT_TRUE(highlighted(kod));
  grid.window()->clearFocus();
  view->clearFocus();
  EXPECT_TRUE(highlighted(sehir));
}

TEST(DataGrid, ExportsWhatItShows) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.setSummary(QStringLiteral("Tutar"), GridColumn::Summary::Sum);
  QHeaderView* h = grid.view()->horizontalHeader();
  h->moveSection(h->visualIndex(grid.columnOf(QStringLiteral("Tutar"))), 0);
  h->setSectionHidden(grid.columnOf(QStringLiteral("Adet")), true);
  h->setSectionHidden(grid.columnOf(QStringLiteral("Tarih")), true);
  grid.setFilterText(QStringLiteral("Isparta"), QStringLiteral("Sehir"));
  grid.sortBy(QStringLiteral("Ad"), Qt::DescendingOrder);

  const gridexport::Table t = grid.exportTable(QStringLiteral("Cariler"));
  QStringList captions;
  for (const auto& c : t.columns) captions << c.caption;
  EXPECT_EQ(captions, list({"Tutar", "Kod", "Ad", "Şehir"}));
  EXPECT_EQ(t.columns.at(0).type, FieldType::Float);
  EXPECT_EQ(t.columns.at(0).displayFormat, QStringLiteral("#,##0.00"));
  ASSERT_EQ(t.rows.size(), 3);
  EXPECT_EQ(t.rows.at(0).values, (QVector<QVariant>{0.0, QStringLiteral("C5"), QStringLiteral("Dilek"), QStringLiteral("Isparta")}));
  EXPECT_EQ(t.rows.at(1).values.value(0).toDouble(), 100.25);
  EXPECT_EQ(t.rows.at(2).kind, gridexport::Row::Kind::Total);
  EXPECT_EQ(t.rows.at(2).values.value(0).toDouble(), 100.25);
  EXPECT_EQ(t.rows.at(2).values.value(1).toString(), QStringLiteral("Toplam"));
}

TEST(DataGrid, ExportsToTheFileTheUserNames) {
  GridData data;
  DataGrid grid;
  grid.setDataset(&data.ds);
  grid.setWindowTitle(QStringLiteral("Cari Listesi"));
  QTemporaryDir dir;

  dialogs::Script script;
  script.fileName(dir.filePath(QStringLiteral("cariler")))
      .fileName(dir.filePath(QStringLiteral("cariler.htm")))
      .fileName(std::nullopt)
      .fileName(dir.filePath(QStringLiteral("yok/cariler.xlsx")));
  EXPECT_TRUE(grid.exportToExcel());
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("cariler.xlsx"))));
  EXPECT_TRUE(grid.exportToHtml());
  QFile html(dir.filePath(QStringLiteral("cariler.htm")));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(html.readAll());
  EXPECT_TRUE(page.contains(QStringLiteral("<title>Cari Listesi</title>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td>İstanbul</td>")));
  EXPECT_FALSE(grid.exportToExcel());  // cancelled
  EXPECT_FALSE(grid.exportToExcel());  // no such folder: told
  ASSERT_EQ(script.shown().size(), 5);
  EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Warning);
  EXPECT_TRUE(script.shown().last().text.contains(QStringLiteral("cariler.xlsx")));
  EXPECT_TRUE(script.unused().isEmpty());
}

// A column with a pick list is edited in a drop-down of its values that
// still takes a typed value; the other columns keep their plain editor.
TEST(DataGrid, PickListColumnsOfferTheirValuesAndTakeTypedText) {
  GridData data;
  DataGrid grid;
  GridColumn kod{QStringLiteral("Kod")}, sehir{QStringLiteral("Sehir")};
  sehir.pickList = list({"Ankara", "İzmir"});
  grid.setColumns({kod, sehir});
  grid.setDataset(&data.ds);
  grid.resize(600, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QTableView* view = grid.view();
  QAbstractItemModel* m = grid.model();

  const auto editorOf = [&](int row, int column) -> QWidget* {
    const QModelIndex cell = m->index(row, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    return view->indexWidget(cell) ? view->indexWidget(cell) : QApplication::focusWidget();
  };
  const auto commit = [&](QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  };

  // Picked from the list.
  auto* combo = qobject_cast<QComboBox*>(editorOf(0, 1));
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  QStringList offered;
  for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
  EXPECT_EQ(offered, list({"Ankara", "İzmir"}));
  EXPECT_EQ(combo->currentText(), QStringLiteral("İstanbul"));  // the cell's value, though not in the list
  combo->setCurrentIndex(1);
  commit(combo);
  EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("İzmir"));

  // A value of no list, typed.
  view->setCurrentIndex(m->index(1, 0));  // saves the first row
  EXPECT_EQ(data.stored(QStringLiteral("Sehir"), QStringLiteral("C1")), QStringLiteral("İzmir"));
  combo = qobject_cast<QComboBox*>(editorOf(1, 1));
  ASSERT_NE(combo, nullptr);
  combo->lineEdit()->selectAll();
  typeText(combo->lineEdit(), QStringLiteral("Bursa"));
  commit(combo->lineEdit());
  view->setCurrentIndex(m->index(2, 0));
  EXPECT_EQ(data.stored(QStringLiteral("Sehir"), QStringLiteral("C2")), QStringLiteral("Bursa"));

  // No list: the plain editor.
  QWidget* plain = editorOf(2, 0);
  EXPECT_NE(qobject_cast<QLineEdit*>(plain), nullptr);
  EXPECT_EQ(plain->parentWidget() ? qobject_cast<QComboBox*>(plain->parentWidget()) : nullptr, nullptr);
}

// A check-box column shows a Boolean field, or a text field holding "True",
// as a tick; a click or Space writes the other value back in the field's own
// kind, and a read-only grid shows the tick without taking it.
TEST(DataGrid, CheckBoxColumnsTickAndWriteTheirField) {
  Connection db(QStringLiteral("sqlite::memory:"));
  db.open();
  const Dialect& d = db.dialect();
  db.exec(QStringLiteral("CREATE TABLE Bayrak (Kod %1, Metin %2, Secim %3)")
              .arg(d.columnType(FieldType::String, 5), d.columnType(FieldType::String, 5),
                   d.columnType(FieldType::Boolean)));
  db.exec(QStringLiteral("INSERT INTO Bayrak VALUES ('A', 'True', :t), ('B', 'False', :f), ('C', NULL, NULL)"),
          {{QStringLiteral("t"), true}, {QStringLiteral("f"), false}});
  Dataset ds(&db, QStringLiteral("SELECT * FROM Bayrak ORDER BY Kod"));
  ds.setUpdateTable(QStringLiteral("Bayrak"));
  ds.setKeyFields(QStringLiteral("Kod"));
  ds.open();
  ASSERT_EQ(ds.field(QStringLiteral("Secim")).dataType(), FieldType::Boolean);

  const struct {
    const char* field;
    QVariant tickedB, untickedA;  // stored once B is ticked and A unticked
  } cases[] = {{"Metin", QStringLiteral("True"), QStringLiteral("False")}, {"Secim", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    DataGrid grid;
    GridColumn box{QLatin1String(c.field)};
    box.checkBox = true;
    grid.setColumns({{QStringLiteral("Kod")}, box});
    grid.setDataset(&ds);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTableView* view = grid.view();
    QAbstractItemModel* m = grid.model();
    const auto state = [&](int row) { return m->index(row, 1).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(0), Qt::Checked);
    EXPECT_EQ(state(1), Qt::Unchecked);
    EXPECT_EQ(state(2), Qt::Unchecked) << "an empty value is no tick";
    EXPECT_TRUE(m->index(0, 1).data().toString().isEmpty()) << "no text beside the box";
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

    // Space on the current cell.
    view->setFocus();
    view->setCurrentIndex(m->index(1, 1));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(state(1), Qt::Checked);
    // A click on the box of another row saves the first and ticks this one off.
    const QModelIndex a = m->index(0, 1);
    view->setCurrentIndex(a);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(a);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect tick = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tick.center());
    EXPECT_EQ(state(0), Qt::Unchecked);
    view->setCurrentIndex(m->index(2, 0));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    const auto stored = [&](const char* kod) {
      return db.scalar(QStringLiteral("SELECT %1 FROM Bayrak WHERE Kod = :K").arg(QLatin1String(c.field)),
                       {{QStringLiteral("K"), QLatin1String(kod)}});
    };
    if (c.tickedB.type() == QVariant::Bool) {
      EXPECT_EQ(stored("B").toBool(), c.tickedB.toBool());
      EXPECT_EQ(stored("A").toBool(), c.untickedA.toBool());
    } else {
      EXPECT_EQ(stored("B").toString(), c.tickedB.toString());
      EXPECT_EQ(stored("A").toString(), c.untickedA.toString());
    }

    grid.setReadOnly(true);
    EXPECT_FALSE(m->setData(m->index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(m->flags(m->index(2, 1)) & Qt::ItemIsUserCheckable);
    grid.setDataset(nullptr);
  }
}

// Footer and group sums of 7 to 13 digits in a column made too narrow for
// them: the column widens until every sum is read whole; narrowed again by
// the user, the footer shows "…" and the whole sum in its tooltip, a group
// heading's cell the same.
TEST(DataGrid, SumsNeverLoseTheirLeadingDigits) {
  const struct {
    double a1, a2, b;
    const char *groupA, *total;
  } cases[] = {
      {12000.0, 345.67, 0.0, "12.345,67", "12.345,67"},
      {500000.0, 36.0, 0.0, "500.036,00", "500.036,00"},
      {3500000.0, 19.0, 1.0, "3.500.019,00", "3.500.020,00"},
      {48000000.0, 512606.19, 0.0, "48.512.606,19", "48.512.606,19"},
      {100000000.0, 23456789.5, 0.5, "123.456.789,50", "123.456.790,00"},
      {1000000000.0, 234567890.12, 0.0, "1.234.567.890,12", "1.234.567.890,12"},
      {12000000000.0, 345678901.23, 0.5, "12.345.678.901,23", "12.345.678.901,73"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.total);
    Connection db(QStringLiteral("sqlite::memory:"));
    db.open();
    db.exec(QStringLiteral("CREATE TABLE Satir (Grup %1, Tutar %2)")
                .arg(db.dialect().columnType(FieldType::String, 10), db.dialect().columnType(FieldType::Float)));
    for (const auto& [grup, tutar] : {std::pair{"A", k.a1}, std::pair{"A", k.a2}, std::pair{"B", k.b}})
      db.exec(QStringLiteral("INSERT INTO Satir (Grup, Tutar) VALUES (:G, :T)"),
              {{QStringLiteral("G"), QString::fromLatin1(grup)}, {QStringLiteral("T"), tutar}});
    Dataset ds;
    ds.setConnection(&db);
    ds.setSql(QStringLiteral("SELECT * FROM Satir ORDER BY Grup"));
    DataGrid grid;
    grid.resize(600, 300);
    grid.setColumns(
        {grid.makeColumn(QStringLiteral("Grup"), QStringLiteral("Grup"), 80),
         grid.makeSumColumn(QStringLiteral("Tutar"), QStringLiteral("Tutar"), 40, QStringLiteral("#,##0.00"))});
    grid.setDataset(&ds);
    ds.open();
    grid.setGroupColumn(QStringLiteral("Grup"));
    grid.show();
    QCoreApplication::processEvents();

    const QString total = QString::fromUtf8(k.total), groupA = QString::fromUtf8(k.groupA);
    const int c = grid.columnOf(QStringLiteral("Tutar"));
    EXPECT_EQ(grid.footerText(QStringLiteral("Tutar")), total);
    EXPECT_EQ(grid.footerShownText(QStringLiteral("Tutar")), total);
    EXPECT_EQ(grid.footerToolTip(QStringLiteral("Tutar")), QString());
    // The group heading's cell holds its sum whole (the delegate shows "…"
    // only where its text is wider than the cell less its margins).
    QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->index(0, c).data().toString(), groupA);
    QFont bold = grid.view()->font();
    bold.setBold(true);
    const int margin = grid.view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid.view()) + 1;
    EXPECT_GE(grid.view()->horizontalHeader()->sectionSize(c) - 2 * margin,
              QFontMetrics(bold).horizontalAdvance(groupA));
    EXPECT_EQ(m->index(0, c).data(Qt::ToolTipRole).toString(), groupA);

    // The user narrows the column: "…", the sum whole in the tooltip.
    grid.view()->horizontalHeader()->resizeSection(c, 30);
    EXPECT_EQ(grid.footerShownText(QStringLiteral("Tutar")), QStringLiteral("…"));
    EXPECT_EQ(grid.footerToolTip(QStringLiteral("Tutar")), total);
  }
}
