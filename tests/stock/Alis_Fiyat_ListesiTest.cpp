// The purchase price lists opened by the main window's command, on a whole
// company of each engine: rows without a product or supplier card left out,
// the filter by code range, group range and supplier, the selection without
// duplicates, export and print.
#include <gtest/gtest.h>

#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "stock/Alis_Fiyat_Listesi.h"

namespace {

class Alis_Fiyat_Listesi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [kod, grup] : {std::pair{"A1", "G1"}, std::pair{"A2", "G2"}, std::pair{"B'3", "G3"}}) {
      card(L(kod));
      db->exec(L("UPDATE Stok SET Mal_Grubu=:g WHERE Mal_Kodu=:k"), {{L("g"), L(grup)}, {L("k"), L(kod)}});
    }
    for (const auto& [kod, ad] : {std::pair{"M1", "ALİ"}, std::pair{"M2'", "VELİ"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Tel) VALUES (:k, :k, :a, '555')"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}});
    price("A2", "M1", 20);
    price("A1", "M1", 10);
    price("B'3", "M2'", 30);
    price("A2", "M2'", 25);
    price("X9", "M1", 5);  // no card
    price("A1", "M9", 7);  // no supplier card
  }

  void price(const char* mal, const char* firma, double fiyat) {
    db->exec(L("INSERT INTO Fiyat_Takip (Mal_Kodu, Firma_Kod, Fiyat, Doviz, Islem_no) VALUES (:m, :f, :p, 'TL', -1)"),
             {{L("m"), L(mal)}, {L("f"), L(firma)}, {L("p"), fiyat}});
  }

  TFormAlis_Fiyat_Listesi* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("AlFiyatTakibi1Click")));
    TFormAlis_Fiyat_Listesi* w = FormAlis_Fiyat_Listesi;
    if (w) showActive(w, w->dxDBGrid1->view());
    return w;
  }
  // A list's rows as "supplier/product" in the dataset's order.
  static QStringList rowsOf(Dataset* d) {
    QStringList out;
    if (!d->active()) return out;
    for (d->first(); !d->eof(); d->next()) out << textOf(*d, L("Firma_Kod")) + L("/") + textOf(*d, L("Mal_Kodu"));
    return out;
  }
  // The grid's view rows that show a price row (group headings skipped).
  static QList<QModelIndex> dataRows(DataGrid* grid) {
    QList<QModelIndex> out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (grid->datasetRow(r) >= 0) out << grid->model()->index(r, 1);
    return out;
  }
  static void selectAll(DataGrid* grid, int upTo = -1) {
    auto* sel = grid->view()->selectionModel();
    sel->clearSelection();
    const QList<QModelIndex> rows = dataRows(grid);
    for (int i = 0; i < rows.size() && (upTo < 0 || i < upTo); ++i)
      sel->select(rows.at(i), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};
BALMO_ON_BOTH_ENGINES(Alis_Fiyat_Listesi);

}  // namespace

// Rows whose product or supplier has no card are left out; "Filitre Et"
// pressed narrows by the boxes given (codes with an apostrophe bound),
// ordered by supplier and product; released, every row again.
TEST_P(Alis_Fiyat_Listesi, FilterByRangeGroupAndSupplier) {
  TFormAlis_Fiyat_Listesi* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Alış Fiyat Listeleri"));
  QStringList all = rowsOf(w->QueryAlis_Fiyat);
  all.sort();
  EXPECT_EQ(all, (QStringList{L("M1/A1"), L("M1/A2"), L("M2'/A2"), L("M2'/B'3")}));
  screenshot(w, L("Alis_Fiyat_Listesi"));
  struct {
    const char *kod1, *kod2, *grup1, *grup2, *firma;
    QStringList expected;
  } cases[] = {
      {"", "", "", "", "M2'", {L("M2'/A2"), L("M2'/B'3")}},
      {"A1", "A2", "", "", "", {L("M1/A1"), L("M1/A2"), L("M2'/A2")}},
      {"", "", "G2", "G3", "", {L("M1/A2"), L("M2'/A2"), L("M2'/B'3")}},
      {"A2", "", "", "G2", "M1", {L("M1/A2")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.join(L(" ")).toStdString());
    w->Edit1->setText(L(c.kod1));
    w->Edit3->setText(L(c.kod2));
    w->Edit5->setText(L(c.grup1));
    w->Edit6->setText(L(c.grup2));
    w->Edit7->setText(L(c.firma));
    w->SpeedButtonFiltre->click();
    ASSERT_TRUE(w->SpeedButtonFiltre->isChecked());
    EXPECT_EQ(rowsOf(w->QueryAlis_Fiyat), c.expected);
    w->SpeedButtonFiltre->click();
    ASSERT_FALSE(w->SpeedButtonFiltre->isChecked());
    EXPECT_EQ(rowsOf(w->QueryAlis_Fiyat), (QStringList{L("M1/A1"), L("M1/A2"), L("M2'/A2"), L("M2'/B'3")}));
  }
  // The command again brings the open window to the front.
  EXPECT_TRUE(frame->runCommand(L("AlFiyatTakibi1Click")));
  EXPECT_EQ(FormAlis_Fiyat_Listesi, w);
  EXPECT_EQ(frame->childWindows().size(), 1);
}

// The supplier search fills code and name; cancelled, it clears both.
TEST_P(Alis_Fiyat_Listesi, SupplierSearchFillsAndClearsItsBoxes) {
  windows::registerWindow(L("TFormMusAra"), [](const WindowRequest& r) -> QWidget* {
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormMusAra"));
    return d;
  });
  TFormAlis_Fiyat_Listesi* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    d.setProperty("choice", L("M2'"));
    return int(QDialog::Accepted);
  });
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  w->SpeedButton5->click();
  EXPECT_EQ(w->Edit7->text(), L("M2'"));
  EXPECT_EQ(w->Edit8->text(), L("VELİ"));
  w->SpeedButton5->click();
  EXPECT_TRUE(w->Edit7->text().isEmpty());
  EXPECT_TRUE(w->Edit8->text().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A double click adds its row once however often; "Seçili Olan Kayıtları
// Aktar" adds the selected rows, each once; removing every row of the second
// list empties it.
TEST_P(Alis_Fiyat_Listesi, SelectionKeepsEachRowOnce) {
  TFormAlis_Fiyat_Listesi* w = open();
  ASSERT_NE(w, nullptr);
  const QList<QModelIndex> rows = dataRows(w->dxDBGrid1);
  ASSERT_EQ(rows.size(), 4);
  for (int i = 0; i < 2; ++i) Q_EMIT w->dxDBGrid1->view()->doubleClicked(rows.at(0));
  EXPECT_EQ(w->Secilenler.size(), 1);
  EXPECT_EQ(w->QueryAlacak_Listesi->recordCount(), 1);
  selectAll(w->dxDBGrid1, 3);
  w->BitBtn5->click();
  EXPECT_EQ(w->Secilenler.size(), 3);
  EXPECT_EQ(w->Secilenler.removeDuplicates(), 0);
  QStringList chosen = rowsOf(w->QueryAlacak_Listesi);
  EXPECT_EQ(chosen.size(), 3);
  selectAll(w->dxDBGrid1);
  w->BitBtn5->click();
  EXPECT_EQ(w->QueryAlacak_Listesi->recordCount(), 4);
  EXPECT_EQ(rowsOf(w->QueryAlacak_Listesi), (QStringList{L("M1/A1"), L("M1/A2"), L("M2'/A2"), L("M2'/B'3")}));

  selectAll(w->dxDBGrid2, 1);
  w->BitBtn6->click();
  EXPECT_EQ(w->Secilenler.size(), 3);
  EXPECT_EQ(w->QueryAlacak_Listesi->recordCount(), 3);
  selectAll(w->dxDBGrid2);
  w->BitBtn6->click();
  EXPECT_TRUE(w->Secilenler.isEmpty());
  EXPECT_TRUE(rowsOf(w->QueryAlacak_Listesi).isEmpty());
}

// "Excel'e Aktar" and "Html Olarak Kaydet" write every row of the price
// list; "Yazdır" previews the shipped templates, the selection's one empty
// when nothing is selected.
TEST_P(Alis_Fiyat_Listesi, ExportAndPrint) {
  TFormAlis_Fiyat_Listesi* w = open();
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("liste.xlsx"))).fileName(dir.filePath(L("liste.HTM")));
    w->BitBtn3->click();
    w->BitBtn4->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(0).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  }
  const QString workbook = unzip(dir.filePath(L("liste.xlsx")), "xl/sharedStrings.xml") +
                           unzip(dir.filePath(L("liste.xlsx")), "xl/worksheets/sheet1.xml");
  QFile page(dir.filePath(L("liste.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& text : {workbook, html}) {
    for (const char* kod : {"A1", "A2", "VELİ", "ALİ", "Ürün Kodu"}) EXPECT_TRUE(text.contains(L(kod))) << kod;
    EXPECT_FALSE(text.contains(L("X9")));
  }

  struct {
    QPushButton* TFormAlis_Fiyat_Listesi::*button;
    const char* title;
    bool rows;
  } prints[] = {{&TFormAlis_Fiyat_Listesi::BitBtn1, "Toplu Fiyat Listesi", true},
                {&TFormAlis_Fiyat_Listesi::BitBtn7, "Alınacak Ürünler Listesi", false}};
  for (const auto& p : prints) {
    SCOPED_TRACE(p.title);
    const QString pdf = dir.filePath(QString::fromUtf8(p.title) + L(".pdf"));
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
      if (auto* b = d.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    (w->*p.button)->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(L(p.title))) << printed.toStdString();
    EXPECT_EQ(printed.contains(L("B'3")), p.rows) << printed.toStdString();
  }
}
