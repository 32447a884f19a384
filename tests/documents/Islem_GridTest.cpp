// The line-grid layouts of the workstation (data/Islem_Grid.h) and their
// editor "Grid Yapısı", on a stand-in document window in the main window:
// a delivery note's lines (Satis_Alt) in a grid of the 32 designed columns,
// laid out by its kind with the document's rate codes, whose command opens
// the editor by name as a document window does. A whole company of each
// engine; the layouts live in the workstation's own store.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "LinePickFixture.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Islem_Grid.h"
#include "documents/Islem_Grid.h"
#include "platform/DataGrid.h"
#include "platform/Workstation.h"

namespace {

// The delivery note's grid as designed, before any layout.
const char* const kDesigned[] = {"Barkod",    "Mal_Kodu",   "Mal_Adi",      "Miktar",    "Miktar_Birim", "Fiyat",
                                 "Fiyat_Kur", "Depo",       "G_Tutar",      "Tutar",     "Kar",          "KDV_O",
                                 "Kdv_Ekle",  "Kdv_Hes",    "Indirim_Turu", "Indirim",   "Indirim_Kur",  "Masraf_Turu",
                                 "Masraf",    "Masraf_Kur", "Aciklama",     "Ind_Tur2",  "Ind_Mik2",     "Ind_Dov2",
                                 "Mas_Tur2",  "Mas_Mik2",   "Mas_Dov2",     "Kdv_Dahil", "Opsiyon",      "Opsiyon_Turu",
                                 "Reyon",     "Kalan_Kendi"};

// The order and proforma windows' grids as designed.
const char* const kOrderDesigned[] = {
    "Barkod",      "Mal_Kodu",     "Mal_Adi",  "Miktar",    "Miktar_Birim", "Fiyat",       "Fiyat_Kur",    "Depo",
    "G_Tutar",     "Tutar",        "Kar",      "KDV_O",     "Kdv_Ekle",     "Kdv_Hes",     "Indirim_Turu", "Indirim",
    "Indirim_Kur", "Ind_Tur2",     "Ind_Mik2", "Ind_Dov2",  "Masraf_Turu",  "Masraf",      "Masraf_Kur",   "Kdv_Dahil",
    "Opsiyon",     "Opsiyon_Turu", "Aciklama", "Aciklama2", "Iade",         "Kalan_Kendi", "A_Fiyat"};
const char* const kProformaDesigned[] = {
    "Barkod",     "Mal_Kodu",    "Mal_Adi",  "Miktar",   "Miktar_Birim", "Fiyat",       "Fiyat_Kur",
    "G_Tutar",    "Tutar",       "Kar",      "KDV_O",    "Kdv_Ekle",     "Kdv_Hes",     "Indirim_Turu",
    "Indirim",    "Indirim_Kur", "Ind_Tur2", "Ind_Mik2", "Ind_Dov2",     "Masraf_Turu", "Masraf",
    "Masraf_Kur", "Mas_Tur2",    "Mas_Mik2", "Mas_Dov2", "Kdv_Dahil",    "Opsiyon",     "Opsiyon_Turu",
    "Aciklama",   "Personel",    "Reyon",    "Pesin",    "Kalan_Kendi"};

}  // namespace

// A document window as the delivery note is one: a header and its lines,
// the line grid laid out for the window's kind, and "Ta&blo Düzenle"
// opening the layout editor by name.
class StandInDocument : public QWidget {
  Q_OBJECT
 public:
  StandInDocument(qint64 headerNo, const QString& kind) : kind(kind) {
    setObjectName(QStringLiteral("StandInDocument"));
    setWindowTitle(kind);
    openDocument(header, lines, headerNo);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QVector<GridColumn> columns;
    for (const char* f : kDesigned) columns << GridColumn{QString::fromUtf8(f)};
    DBGrid1->setColumns(columns);
    DBGrid1->setDataset(&lines);
    layout->addWidget(DBGrid1);
  }
  ~StandInDocument() override {
    DBGrid1->setDataset(nullptr);
    lines.close();
    header.close();
  }

  // The document's rate codes, in the rate rows' order.
  QStringList rateCodes() const {
    QStringList out;
    QSqlQuery& q =
        DataModule1->ADOZNT.run(QStringLiteral("Select Kisaltma From Islem_Kur Where Islem_No=:n Order By Kayit_No"),
                                {{QStringLiteral("n"), header.field(QStringLiteral("Kayit_No")).value()}});
    while (q.next()) out << q.value(0).toString();
    DataModule1->ADOZNT.release(q);
    return out;
  }

  Q_INVOKABLE void Grid_Duzenle() { ::Grid_Duzenle(*DBGrid1, kind, rateCodes(), &header); }

  void TabloDzenle1Click() {
    WindowRequest r{QStringLiteral("TFormIslem_Grid")};
    r.showing = Showing::Modal;
    r.kind = kind;
    r.owner = this;
    windows::exec(r);
  }

  QString kind;
  mutable Dataset header, lines;
  DataGrid* DBGrid1;
};

namespace {

class IslemGrid : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
    windows::registerWindow(QStringLiteral("StandInDocument"), [this](const WindowRequest& r) -> QWidget* {
      return new StandInDocument(headerNo, r.kind);
    });
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No) VALUES (:k, 'M1')"), {{L("k"), Islem_Alis}});
    headerNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Fiyat, Depo, Sira_Numarasi) "
               "VALUES (:h, :k, 'K1', 2, 10, 'D1', 1)"),
             {{L("h"), headerNo}, {L("k"), Islem_Alis}});
    for (const char* code : {"TL", "USD", "EUR"})
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, :k, 1)"),
               {{L("h"), headerNo}, {L("k"), L(code)}});
  }

  // The stand-in on a kind, as a child of the main window.
  StandInDocument& document(const QString& kind) {
    WindowRequest r{QStringLiteral("StandInDocument")};
    r.kind = kind;
    auto* w = qobject_cast<StandInDocument*>(windows::open(r));
    EXPECT_NE(w, nullptr);
    showActive(w);
    return *w;
  }

  static Connection& store() { return workstation::localStore(); }
  static void setRow(const QString& kind, const char* alan, const char* column, const QString& value) {
    store().exec(L("UPDATE Islem_Grid SET %1 = :v WHERE Islem_Turu = :k AND Alan = :a").arg(L(column)),
                 {{L("v"), value}, {L("k"), kind}, {L("a"), L(alan)}});
  }
  // A kind's layout replaced by n rows of fields F0..F(n-1), titled T0...
  static void layoutOf(const QString& kind, int n, const char* prefix) {
    store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu = :k"), {{L("k"), kind}});
    for (int i = 0; i < n; ++i)
      store().exec(L("INSERT INTO Islem_Grid (Islem_Turu, Sira, Alan, Label, Genislik, Goruntu, Atla, Gozukme) "
                     "VALUES (:k, :s, :a, :l, 40, 'True', 'False', 'False')"),
                   {{L("k"), kind},
                    {L("s"), i},
                    {L("a"), L("%1%2").arg(L(prefix)).arg(i)},
                    {L("l"), L("%1 %2").arg(L(prefix)).arg(i)}});
  }
  // Sira by field, for the kind's rows that take part.
  static QStringList order(const QString& kind) {
    QStringList out;
    for (const IslemGridSatiri& r : islemGridSatirlari(kind)) out << L("%1:%2").arg(r.sira).arg(r.alan);
    return out;
  }

  static QStringList fields(const DataGrid& g) {
    QStringList out;
    for (const GridColumn& c : g.columns()) out << c.fieldName;
    return out;
  }
  static bool hidden(const DataGrid& g, const char* field) {
    return g.view()->horizontalHeader()->isSectionHidden(g.columnOf(L(field)));
  }
  static const GridColumn& column(const DataGrid& g, const char* field) {
    static QVector<GridColumn> kept;
    kept = g.columns();
    return kept.at(g.columnOf(L(field)));
  }

  qint64 headerNo = 0;
};
BALMO_ON_BOTH_ENGINES(IslemGrid);

// Each delivery-note kind starts with the designed columns in their order;
// a table emptied by hand gets them back.
TEST_P(IslemGrid, DeliveryNoteKindsStartWithTheDesignedColumns) {
  QStringList designed;
  for (int i = 0; i < 32; ++i) designed << L("%1:%2").arg(i).arg(L(kDesigned[i]));
  for (const QString& kind :
       {Islem_Toptan_Satis, Islem_Toptan_Satis_Iade, Islem_Perakende_Satis, Islem_Perakende_Satis_Iade, Islem_Alis,
        Islem_Alis_Iade, Islem_Alinan_Konsinye, Islem_Verilen_Konsinye, Islem_Alinan_Iade_Konsinye,
        Islem_Verilen_Iade_Konsinye, Islem_Alinan_Hediye, Islem_Verilen_Hediye})
    EXPECT_EQ(order(kind), designed) << kind.toStdString();
  EXPECT_TRUE(order(L("Depo Transfer")).isEmpty());  // the company's table holds that one
  store().exec(L("DELETE FROM Islem_Grid"));
  EXPECT_EQ(order(Islem_Alis), designed);
}

// The six order and proforma kinds start with their windows' designed
// columns in order: the second discount, the expenses' currencies, the
// amount with VAT and the purchase price hidden, the computed amounts
// read-only. A store made before they had rows holds none of them and
// gets them all back at its next read, the other kinds' rows as they were;
// one kind emptied by hand while the others keep theirs stays empty; a
// new store has them from the start.
TEST_P(IslemGrid, OrderAndProformaKindsStartWithTheirDesignedColumns) {
  const auto layout = [](const QString& kind) {
    QStringList out;
    for (const IslemGridSatiri& r : islemGridSatirlari(kind))
      out << L("%1:%2:%3%4").arg(r.sira).arg(r.alan).arg(r.goruntu ? L("G") : L("-")).arg(r.atla ? L("A") : L("-"));
    return out;
  };
  const auto designed = [](const auto& fields) {
    const QStringList hidden{L("Ind_Tur2"), L("Ind_Mik2"),    L("Ind_Dov2"), L("Masraf_Kur"),
                             L("Mas_Dov2"), L("Kalan_Kendi"), L("A_Fiyat")};
    const QStringList locked{L("G_Tutar"), L("Tutar"), L("Kar"), L("Kdv_Hes"), L("Kalan_Kendi")};
    QStringList out;
    int i = 0;
    for (const char* f : fields)
      out << L("%1:%2:%3%4")
                 .arg(i++)
                 .arg(L(f))
                 .arg(hidden.contains(L(f)) ? L("-") : L("G"))
                 .arg(locked.contains(L(f)) ? L("A") : L("-"));
    return out;
  };
  const QStringList orderRows = designed(kOrderDesigned), proformaRows = designed(kProformaDesigned);
  ASSERT_EQ(orderRows.size(), 31);
  ASSERT_EQ(proformaRows.size(), 33);
  const struct {
    QString kind;
    const QStringList& expected;
  } kinds[] = {
      {Islem_Toptan_Gelen_Siparis, orderRows},
      {Islem_Perakende_Gelen_Siparis, orderRows},
      {Islem_Verilen_Siparis, orderRows},
      {Islem_Toptan_Gelen_Proforma_Fatura, proformaRows},
      {Islem_Perakende_Gelen_Proforma_Fatura, proformaRows},
      {Islem_Verilen_Proforma_Fatura, proformaRows},
  };
  const auto all = [&](const char* when) {
    for (const auto& k : kinds) EXPECT_EQ(layout(k.kind), k.expected) << when << " " << k.kind.toStdString();
  };
  all("seeded");

  // An older store: none of the six kinds, a note's row changed by hand.
  setRow(Islem_Alis, "Depo", "Goruntu", L("False"));
  const QStringList note = order(Islem_Alis);
  const QStringList noteFlags = layout(Islem_Alis);
  for (const auto& k : kinds) store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu = :k"), {{L("k"), k.kind}});
  all("older store");
  EXPECT_EQ(layout(Islem_Alis), noteFlags);
  EXPECT_EQ(order(Islem_Alis), note);

  // One kind emptied by hand stays empty.
  store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu = :k"), {{L("k"), Islem_Verilen_Proforma_Fatura}});
  EXPECT_TRUE(layout(Islem_Verilen_Proforma_Fatura).isEmpty());
  EXPECT_EQ(layout(Islem_Verilen_Siparis), orderRows);

  // A new store.
  store().exec(L("DROP TABLE Islem_Grid"));
  all("new store");
  EXPECT_TRUE(layout(Islem_Alis).contains(L("7:Depo:G-")));  // the note's designed row again
}

// The order grid laid out by its kind: Goruntu "False" hides a column,
// Gozukme "True" takes the row out so the next rows move up a column and
// the last designed column, beyond the rows, stays as it was; the 33 rows
// of a proforma kind on a grid of 31 columns lay out 31 and leave the rest.
TEST_P(IslemGrid, TheOrderGridFollowsItsKindsRows) {
  DataGrid grid;
  QVector<GridColumn> columns;
  for (const char* f : kOrderDesigned) columns << GridColumn{L(f)};
  grid.setColumns(columns);
  const QStringList rates{L("TL"), L("USD")};

  setRow(Islem_Toptan_Gelen_Siparis, "Depo", "Goruntu", L("False"));
  setRow(Islem_Toptan_Gelen_Siparis, "Mal_Adi", "Gozukme", L("True"));
  Grid_Duzenle(grid, Islem_Toptan_Gelen_Siparis, rates);
  QStringList expected;
  for (const char* f : kOrderDesigned)
    if (qstrcmp(f, "Mal_Adi") != 0) expected << L(f);
  expected << L("A_Fiyat");  // beyond the 30 rows
  EXPECT_EQ(fields(grid), expected);
  const QVector<GridColumn> laid = grid.columns();
  EXPECT_FALSE(laid.at(grid.columnOf(L("Depo"))).visible);
  EXPECT_TRUE(laid.at(grid.columnOf(L("Miktar"))).visible);
  EXPECT_EQ(laid.at(2).caption, L("Miktar"));
  EXPECT_FALSE(laid.at(grid.columnOf(L("Ind_Mik2"))).visible);
  EXPECT_TRUE(laid.at(grid.columnOf(L("Tutar"))).readOnly);
  EXPECT_EQ(laid.at(grid.columnOf(L("Fiyat_Kur"))).pickList, rates);
  EXPECT_EQ(laid.at(grid.columnOf(L("Aciklama2"))).caption, L("Açıklama 2"));

  Grid_Duzenle(grid, Islem_Verilen_Proforma_Fatura, rates);
  ASSERT_EQ(grid.columns().size(), 31);
  QStringList first31;
  for (int i = 0; i < 31; ++i) first31 << L(kProformaDesigned[i]);
  EXPECT_EQ(fields(grid), first31);
  EXPECT_EQ(grid.columnOf(L("Pesin")), -1);
}

// Goruntu "False" hides a column, Atla "True" leaves it shown and
// read-only, Gozukme "True" takes the row out: the next rows move up a
// column. Titles and widths are the rows'.
TEST_P(IslemGrid, RowsShowHideLockAndDropColumns) {
  setRow(Islem_Alis, "Depo", "Goruntu", L("False"));
  setRow(Islem_Alis, "Fiyat", "Atla", L("True"));
  setRow(Islem_Alis, "Fiyat", "Label", L("Birim Fiyat"));
  setRow(Islem_Alis, "Fiyat", "Genislik", L("123"));
  setRow(Islem_Alis, "Mal_Adi", "Gozukme", L("True"));
  StandInDocument& w = document(Islem_Alis);
  w.Grid_Duzenle();
  const DataGrid& g = *w.DBGrid1;

  QStringList expected;
  for (const char* f : kDesigned)
    if (qstrcmp(f, "Mal_Adi") != 0) expected << L(f);
  expected << L("Kalan_Kendi");  // the last designed column, beyond the 31 rows, stays as it was
  EXPECT_EQ(fields(g), expected);
  EXPECT_TRUE(hidden(g, "Depo"));
  EXPECT_FALSE(hidden(g, "Fiyat"));
  EXPECT_TRUE(column(g, "Fiyat").readOnly);
  EXPECT_FALSE(column(g, "Miktar").readOnly);
  EXPECT_EQ(column(g, "Fiyat").caption, L("Birim Fiyat"));
  EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(g.columnOf(L("Fiyat"))), 123);
  // The locked column refuses typing; its neighbour takes it.
  const QAbstractItemModel* m = g.model();
  EXPECT_FALSE(m->flags(m->index(0, g.columnOf(L("Fiyat")))) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->flags(m->index(0, g.columnOf(L("Miktar")))) & Qt::ItemIsEditable);
  EXPECT_EQ(m->index(0, g.columnOf(L("Miktar"))).data(Qt::UserRole).toDouble(), 2.0);

  // A hidden row keeps its read-only state when it is shown again hidden.
  setRow(Islem_Alis, "Fiyat", "Goruntu", L("False"));
  setRow(Islem_Alis, "Fiyat", "Atla", L("False"));
  w.Grid_Duzenle();
  EXPECT_TRUE(hidden(g, "Fiyat"));
  EXPECT_TRUE(column(g, "Fiyat").readOnly);
}

// From a kind of 25 rows to one of 20: columns 21 to 25 keep what the first
// kind set, the columns after them stay as designed; a kind without rows
// leaves the grid as it is.
TEST_P(IslemGrid, ATableOfFewerRowsLeavesTheLaterColumns) {
  layoutOf(Islem_Toptan_Satis, 25, "A");
  layoutOf(Islem_Alis, 20, "B");
  StandInDocument& w = document(Islem_Toptan_Satis);
  w.Grid_Duzenle();
  w.kind = Islem_Alis;
  w.Grid_Duzenle();
  const QStringList f = fields(*w.DBGrid1);
  ASSERT_EQ(f.size(), 32);
  for (int i = 0; i < 32; ++i) {
    const QString want = i < 20 ? L("B%1").arg(i) : i < 25 ? L("A%1").arg(i) : L(kDesigned[i]);
    EXPECT_EQ(f.at(i), want) << i;
  }
  EXPECT_EQ(w.DBGrid1->columns().at(22).caption, L("A 22"));

  store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu = :k"), {{L("k"), Islem_Perakende_Satis}});
  w.kind = Islem_Perakende_Satis;
  w.Grid_Duzenle();
  EXPECT_EQ(fields(*w.DBGrid1), f);
}

// The currency columns offer the document's rate codes, in the rate rows'
// order, the kind columns their fixed lists, the others nothing; the cell
// editor of a currency column is a drop-down of the codes.
TEST_P(IslemGrid, PickListsByField) {
  StandInDocument& w = document(Islem_Alis);
  w.Grid_Duzenle();
  const QStringList rates = {L("TL"), L("USD"), L("EUR")};
  const struct {
    const char* field;
    QStringList picks;
  } cases[] = {
      {"Fiyat_Kur", rates},
      {"Masraf_Kur", rates},
      {"Ind_Dov2", rates},
      {"Mas_Dov2", rates},
      {"Indirim_Kur", rates},
      {"Opsiyon_Turu", {L("Gün"), L("Hafta"), L("Ay"), L("Yıl")}},
      {"Indirim_Turu", {L("%"), L("Değer")}},
      {"Ind_Tur2", {L("%"), L("Değer")}},
      {"Mas_Tur2", {L("%"), L("Değer")}},
      {"Masraf_Turu", {L("%"), L("Değer")}},
      {"Kdv_Ekle", {L("+"), L("-")}},
      {"Mal_Kodu", {}},
      {"Miktar_Birim", {}},
      {"Depo", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(column(*w.DBGrid1, c.field).pickList, c.picks) << c.field;

  // A rate row added later shows at the next lay-out only.
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'GBP', 40)"), {{L("h"), headerNo}});
  EXPECT_EQ(column(*w.DBGrid1, "Fiyat_Kur").pickList, rates);
  w.Grid_Duzenle();
  EXPECT_EQ(column(*w.DBGrid1, "Fiyat_Kur").pickList, rates + QStringList{L("GBP")});

  QTableView* view = w.DBGrid1->view();
  const QModelIndex cell = view->model()->index(0, w.DBGrid1->columnOf(L("Fiyat_Kur")));
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* combo = view->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(1), L("USD"));
  w.DBGrid1->commitEditor();
  w.lines.cancel();
}

// With "Alış İşlemlerinde Belge Numarası Zorunlu" on, the number of the
// delivery note is required for the three kinds whose number the other
// party gives; a header saved without it is refused.
TEST_P(IslemGrid, NumberRequiredForKindsNumberedByTheOtherParty) {
  const struct {
    const char* hemenIrs;
    QString kind;
    bool required;
  } cases[] = {
      {"True", Islem_Alis, true},
      {"True", Islem_Toptan_Satis_Iade, true},
      {"True", Islem_Perakende_Satis_Iade, true},
      {"True", Islem_Toptan_Satis, false},
      {"True", Islem_Alis_Iade, false},
      {"False", Islem_Alis, false},
  };
  StandInDocument& w = document(Islem_Alis);
  for (const auto& c : cases) {
    db->exec(L("UPDATE Sistem SET Hemen_Irs = :v"), {{L("v"), L(c.hemenIrs)}});
    DataModule2->TableSistem.close();
    w.kind = c.kind;
    w.Grid_Duzenle();
    EXPECT_EQ(w.header.field(L("Irsaliye_No")).required, c.required) << c.hemenIrs << " " << c.kind.toStdString();
  }
  // Saved without a number: refused while required, taken once it is not.
  const auto saveWithoutNumber = [&](const char* hemenIrs) {
    db->exec(L("UPDATE Sistem SET Hemen_Irs = :v"), {{L("v"), L(hemenIrs)}});
    DataModule2->TableSistem.close();
    w.kind = Islem_Alis;
    w.Grid_Duzenle();
    w.header.edit();
    w.header.field(L("Aciklama")).setValue(L("numarasız"));
    try {
      w.header.post();
      return QString();
    } catch (const DatabaseError& e) {
      w.header.cancel();
      return e.message();
    }
  };
  const QString refusal = saveWithoutNumber("True");
  EXPECT_EQ(refusal, L("'İrsaliye No' alanına bir değer girilmelidir"));
  EXPECT_TRUE(db->scalar(L("SELECT Aciklama FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), headerNo}}).isNull());
  EXPECT_EQ(saveWithoutNumber("False"), QString());
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), headerNo}}).toString(),
            L("numarasız"));
}

// The editor opened by the document's command: only the kind's rows that
// take part; the first row does not go up nor the last down; a move swaps
// two positions; every change is in the store at once; F12 lets a position
// be typed; once closed, the document's grid follows.
TEST_P(IslemGrid, EditorChangesTheLayoutTheDocumentFollows) {
  setRow(Islem_Alis, "Mal_Adi", "Gozukme", L("True"));
  StandInDocument& w = document(Islem_Alis);
  w.Grid_Duzenle();
  const QStringList before = order(Islem_Alis);
  const auto storedRow = [](const char* alan, const char* column) {
    return store().scalar(L("SELECT %1 FROM Islem_Grid WHERE Islem_Turu = :k AND Alan = :a").arg(L(column)),
                          {{L("k"), Islem_Alis}, {L("a"), L(alan)}});
  };

  dialogs::Script script;
  bool ran = false;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormIslem_Grid*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    ran = true;
    showActive(f, f->dxDBGrid1);
    EXPECT_EQ(f->windowTitle(), L("Grid Yapısı"));
    EXPECT_EQ(titles(f->dxDBGrid1), (QStringList{L("Görüntü"), L("Atla"), L("Sıra"), L("Alan"), L("Genişlik")}));
    QTableWidget* g = f->dxDBGrid1;
    EXPECT_EQ(g->rowCount(), 31);  // Mal_Adi is not offered
    for (int r = 0; r < g->rowCount(); ++r) EXPECT_NE(g->item(r, TFormIslem_Grid::Alan)->text(), L("Mal Adı"));
    EXPECT_EQ(row(g, 0).mid(2), (QStringList{L("0"), L("Barkod"), L("100")}));
    screenshot(f, L("Islem_Grid"));

    // First up, last down: nothing.
    g->setCurrentCell(0, TFormIslem_Grid::Alan);
    f->BitBtn1->click();
    g->setCurrentCell(g->rowCount() - 1, TFormIslem_Grid::Alan);
    f->BitBtn2->click();
    EXPECT_EQ(order(Islem_Alis), before);

    // Miktar (position 3) up: it takes 2, which no row that takes part
    // holds (Mal_Adi's), so only it is renumbered; once more it swaps with
    // Mal_Kodu.
    g->setCurrentCell(2, TFormIslem_Grid::Alan);
    EXPECT_EQ(g->item(2, TFormIslem_Grid::Alan)->text(), L("Miktar"));
    f->BitBtn1->click();
    EXPECT_EQ(storedRow("Miktar", "Sira").toInt(), 2);
    EXPECT_EQ(storedRow("Mal_Adi", "Sira").toInt(), 2);  // kept its place
    f->BitBtn1->click();
    EXPECT_EQ(storedRow("Miktar", "Sira").toInt(), 1);
    EXPECT_EQ(storedRow("Mal_Kodu", "Sira").toInt(), 2);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->item(1, TFormIslem_Grid::Alan)->text(), L("Miktar"));
    // Down from the top swaps Barkod and Miktar.
    g->setCurrentCell(0, TFormIslem_Grid::Alan);
    f->BitBtn2->click();
    EXPECT_EQ(storedRow("Barkod", "Sira").toInt(), 1);
    EXPECT_EQ(storedRow("Miktar", "Sira").toInt(), 0);

    // Hidden, locked and wider at once.
    const int depo = [&] {
      for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, TFormIslem_Grid::Alan)->text() == L("Depo")) return r;
      return -1;
    }();
    if (depo < 0) {
      ADD_FAILURE() << "no Depo row";
      return int(QDialog::Rejected);
    }
    g->item(depo, TFormIslem_Grid::Goruntu)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(storedRow("Depo", "Goruntu").toString(), L("False"));
    g->item(1, TFormIslem_Grid::Atla)->setCheckState(Qt::Checked);  // Barkod
    EXPECT_EQ(storedRow("Barkod", "Atla").toString(), L("True"));
    g->setCurrentCell(0, TFormIslem_Grid::Genislik);
    QTest::keyClick(g, Qt::Key_F2);
    auto* widthEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!widthEditor) {
      ADD_FAILURE() << "no width editor";
      return int(QDialog::Rejected);
    }
    widthEditor->selectAll();
    QTest::keyClicks(widthEditor, L("150"));
    QTest::keyClick(widthEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(storedRow("Miktar", "Genislik").toDouble(), 150.0);
    // A width that is no number is not taken.
    g->item(0, TFormIslem_Grid::Genislik)->setText(L("geniş"));
    EXPECT_EQ(storedRow("Miktar", "Genislik").toDouble(), 150.0);
    EXPECT_EQ(g->item(0, TFormIslem_Grid::Genislik)->text(), L("150"));

    // Positions take typing only after F12.
    EXPECT_FALSE(g->item(0, TFormIslem_Grid::Sira)->flags() & Qt::ItemIsEditable);
    QTest::keyClick(g, Qt::Key_F12);
    EXPECT_TRUE(g->item(0, TFormIslem_Grid::Sira)->flags() & Qt::ItemIsEditable);
    const int reyon = g->rowCount() - 2;
    EXPECT_EQ(g->item(reyon, TFormIslem_Grid::Alan)->text(), L("Reyon"));
    g->item(reyon, TFormIslem_Grid::Sira)->setText(L("40"));
    EXPECT_EQ(storedRow("Reyon", "Sira").toInt(), 40);

    QTest::keyClick(g, Qt::Key_Escape);  // closes, keeping everything
    return f->result();
  });
  w.TabloDzenle1Click();
  ASSERT_TRUE(ran);

  // The document follows: Miktar first, Barkod locked, Depo hidden, Reyon last of the rows.
  const DataGrid& grid = *w.DBGrid1;
  EXPECT_EQ(fields(grid).mid(0, 3), (QStringList{L("Miktar"), L("Barkod"), L("Mal_Kodu")}));
  EXPECT_EQ(grid.view()->horizontalHeader()->sectionSize(0), 150);
  EXPECT_TRUE(column(grid, "Barkod").readOnly);
  EXPECT_TRUE(hidden(grid, "Depo"));
  EXPECT_EQ(fields(grid).at(30), L("Reyon"));
  EXPECT_EQ(fields(grid).at(31), L("Kalan_Kendi"));  // beyond the 31 rows: as it was
}

}  // namespace

#include "Islem_GridTest.moc"
