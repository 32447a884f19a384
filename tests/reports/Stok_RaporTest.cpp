// The product report opened by the main menu's "Genel Stok Hareketi" on a
// whole company of each engine: stock cards written directly with their
// remaining quantities, levels, groups, brands and use flags; the filters,
// the sort list, "Sürekli", a request of another window, the jumps, the
// printed template and the exports.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableView>
#include <QToolButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/Report.h"
#include "reports/ReportsWindows.h"
#include "shell/CommandBar.h"
#include "reports/Stok_Rapor.h"
#include "stock/Hareket.h"

namespace {

class StokRapor : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Stok", "Mal_Grup", "Marka"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const char* g : {"GIDA", "İÇECEK"}) db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(g)}});
    for (const char* m : {"ACME", "ZETA"}) db->exec(L("INSERT INTO Marka (Marka) VALUES (:m)"), {{L("m"), L(m)}});
    // code, name, group, brand, remaining, critical, maximum, not in use
    stok("S1", "Zeytin", "GIDA", "ZETA", 2, 5, 50, "False");
    stok("S2", "Ayran", "İÇECEK", "ACME", 5, 5, 20, "False");
    stok("S3", "Bal", "GIDA", "ACME", 1.5, 1, 10, "False");
    stok("S4", "Çay", "İÇECEK", "ZETA", 30, 5, 20, "False");
    stok("S5", "Eski Ürün", "GIDA", "ACME", 0, 5, 10, "True");
    stok("S6", "Kartsız Bayrak", "GIDA", "ZETA", 1, 5, 10, nullptr);
  }
  void TearDown() override {
    Miktar_Formati.clear();
    displayformat::settings() = saved;
    LinePickTest::TearDown();
  }

  void stok(const char* kod, const char* ad, const char* grup, const char* marka, double kalan, double kritik,
            double azami, const char* kullanilmiyan) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Marka, Kalan_Mal, Kritik, Azami, Kullanilmiyan) "
               "VALUES (:k, :a, 'Adet', :g, :m, :kl, :kr, :az, :ku)"),
             {{L("k"), L(kod)},
              {L("a"), L(ad)},
              {L("g"), L(grup)},
              {L("m"), L(marka)},
              {L("kl"), kalan},
              {L("kr"), kritik},
              {L("az"), azami},
              {L("ku"), kullanilmiyan ? QVariant(L(kullanilmiyan)) : QVariant(QVariant::String)}});
  }

  TFormStok_Rapor* open() {
    if (!frame) mainWindow();
    if (!frame->runCommand(L("StokHareketi2Click"))) return nullptr;
    auto* w = dynamic_cast<TFormStok_Rapor*>(windows::findOpen(L("TFormStok_Rapor")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // The listed codes in order.
  static QString codes(TFormStok_Rapor* w) {
    Dataset& q = w->QueryStokHar;
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) out << q.valueAt(r, q.field(L("Mal_Kodu")).index()).toString();
    return out.join(L(","));
  }
  static void choose(QComboBox* box, const char* text) {
    box->setCurrentIndex(box->findText(L(text)));
    ASSERT_EQ(box->currentText(), L(text));
  }
  static void tick(QCheckBox* box, bool on) {
    if (box->isChecked() != on) box->click();
  }
  static void sortBy(TFormStok_Rapor* w, const QStringList& entries) {
    w->ListBox1->clear();
    for (const QString& e : entries) {
      w->ComboBox3->setCurrentIndex(w->ComboBox3->findText(e));
      w->BtnEkle->click();
    }
  }
  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  displayformat::Settings saved = displayformat::settings();
};
BALMO_ON_BOTH_ENGINES(StokRapor);

}  // namespace

// The command opens the window as a child of the frame with the first ten
// cards by code, the lists filled ("Hepsi" first), "<" and "0" chosen; its
// command stays disabled while it is open and comes back when it closes.
TEST_P(StokRapor, TheMenuCommandOpensTheWindowAsItStarts) {
  for (int i = 10; i < 20; ++i) stok(qPrintable(L("T%1").arg(i)), "Tane", "GIDA", "ACME", 1, 1, 1, "False");
  TFormStok_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormStok_Rapor, w);
  EXPECT_EQ(w->windowTitle(), L("Ürün Raporları"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_FALSE(frame->dxBarManager1->isEnabled(L("StokHareketi2Click")));
  EXPECT_EQ(codes(w), L("S1,S2,S3,S4,S5,S6,T10,T11,T12,T13"));
  const auto items = [](QComboBox* b) {
    QStringList out;
    for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
    return out.join(L("|"));
  };
  EXPECT_EQ(items(w->ComboBox1), L("Hepsi|GIDA|İÇECEK"));
  EXPECT_EQ(items(w->ComboBox2), L("Hepsi|ACME|ZETA"));
  EXPECT_EQ(items(w->ComboBox4), L("Hepsi|Filitre Et"));
  EXPECT_EQ(items(w->ComboBox5), L("<|<=|=|>|>=|<>"));
  EXPECT_EQ(w->ComboBox5->currentText(), L("<"));
  EXPECT_EQ(w->Edit1->text(), L("0"));
  EXPECT_TRUE(w->Edit1->isEnabled());
  // "Ürün Takip" turns the level list into the card's own levels.
  w->CheckBox2->click();
  EXPECT_EQ(items(w->ComboBox4), L("Hepsi|Kritik|Azami"));
  EXPECT_FALSE(w->Edit1->isEnabled());
  screenshot(w, "Stok_Rapor");

  showActive(w, w->dxDBGrid1->view());
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormStok_Rapor, nullptr);
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("StokHareketi2Click")));
}

// "&Filitre Koy": group, brand and the level compared with the card's own
// level or a typed amount; cards not in use (and those with no flag) stay
// out unless "Kullanılmayanları Göster" is ticked; the sort entries order
// the rows. The amount is read as the workstation types numbers: "1,5"
// under Turkish separators is one and a half.
TEST_P(StokRapor, TheFilterComparesTheRemainingQuantity) {
  TFormStok_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  displayformat::settings().decimalSeparator = QLatin1Char(',');
  displayformat::settings().thousandSeparator = QLatin1Char('.');
  const struct {
    bool takip;
    const char* level;
    const char* oper;
    const char* amount;
    const char* group;
    const char* brand;
    bool unused;
    QStringList sort;
    const char* codes;
  } cases[] = {
      {true, "Kritik", "<=", "", "Hepsi", "Hepsi", false, {}, "S1,S2"},
      {true, "Kritik", "<=", "", "Hepsi", "Hepsi", true, {}, "S1,S2,S5,S6"},
      {true, "Azami", ">", "", "Hepsi", "Hepsi", false, {}, "S4"},
      {false, "Filitre Et", "<=", "1,5", "Hepsi", "Hepsi", false, {}, "S3"},
      {false, "Filitre Et", ">=", "1,5", "GIDA", "Hepsi", false, {}, "S1,S3"},
      {false, "Hepsi", "<", "0", "Hepsi", "ACME", false, {L("Stok Adı")}, "S2,S3"},
      {false, "Hepsi", "<", "0", "Hepsi", "Hepsi", false, {L("Marka"), L("Stok Adı")}, "S2,S3,S4,S1"},
      {false, "Hepsi", "<", "0", "İÇECEK", "Hepsi", true, {L("Stok Kodu")}, "S2,S4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.oper << " " << c.amount << " " << c.group << " "
                                    << c.brand << (c.unused ? " unused" : ""));
    tick(w->CheckBox2, c.takip);
    choose(w->ComboBox4, c.level);
    choose(w->ComboBox5, c.oper);
    if (!c.takip) retype(w->Edit1, L(c.amount));
    choose(w->ComboBox1, c.group);
    choose(w->ComboBox2, c.brand);
    tick(w->CheckBox3, c.unused);
    sortBy(w, c.sort);
    dialogs::Script script;
    w->FilitreKoy->click();
    EXPECT_TRUE(script.shown().isEmpty());
    QString got = codes(w);
    if (c.sort.isEmpty()) {  // no order: compared as a set
      QStringList l = got.split(L(","), Qt::SkipEmptyParts);
      l.sort();
      got = l.join(L(","));
    }
    EXPECT_EQ(got, L(c.codes));
  }
  EXPECT_EQ(w->Siralama(), L(" Order By Mal_Kodu"));
  sortBy(w, {L("Marka"), L("Stok Adı"), L("Marka")});
  EXPECT_EQ(w->Siralama(), L(" Order By Marka,Mal_Adi"));

  // An amount that is no number is refused, and the list stays.
  tick(w->CheckBox2, false);
  choose(w->ComboBox4, "Filitre Et");
  retype(w->Edit1, L("1'5 or 1=1"));
  const QString before = codes(w);
  dialogs::Script script;
  w->FilitreKoy->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("'1'5 or 1=1' Geçerli Bir Sayı Değil...!"));
  EXPECT_EQ(codes(w), before);
}

// "F&ilitre Kaldır" lists every card in use in the sort order; "Sürekli"
// lists every card, those not in use too; while it is ticked a new group
// or brand lists at once by its beginning, "Hepsi" every card again.
TEST_P(StokRapor, RemovingTheFilterAndTheContinuousMode) {
  TFormStok_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  sortBy(w, {L("Stok Adı")});
  w->FilitreKaldir->click();
  EXPECT_EQ(codes(w), L("S2,S3,S4,S1"));
  tick(w->CheckBox3, true);
  w->FilitreKaldir->click();
  EXPECT_EQ(codes(w), L("S2,S3,S4,S5,S6,S1"));

  w->CheckBox1->click();
  ASSERT_TRUE(w->CheckBox1->isChecked());
  QStringList all = codes(w).split(L(","));
  all.sort();
  EXPECT_EQ(all.join(L(",")), L("S1,S2,S3,S4,S5,S6"));
  const auto sorted = [w] {
    QStringList l = codes(w).split(L(","), Qt::SkipEmptyParts);
    l.sort();
    return l.join(L(","));
  };
  choose(w->ComboBox1, "İÇECEK");
  EXPECT_EQ(sorted(), L("S2,S4"));
  choose(w->ComboBox1, "Hepsi");
  EXPECT_EQ(sorted(), L("S1,S2,S3,S4,S5,S6"));
  choose(w->ComboBox2, "ZETA");
  EXPECT_EQ(sorted(), L("S1,S4,S6"));
  // Unticked, the lists filter nothing by themselves.
  w->CheckBox1->click();
  choose(w->ComboBox2, "ACME");
  EXPECT_EQ(sorted(), L("S1,S2,S3,S4,S5,S6"));
}

// Another window's request reaches the open window (or makes one): its
// group, brand and sort list, then the filtered list.
TEST_P(StokRapor, ARequestSetsGroupBrandAndSort) {
  mainWindow();
  WindowRequest r{L("TFormStok_Rapor")};
  r.extra.insert(L("Mal_Grubu"), L("GIDA"));
  r.extra.insert(L("Siralama"), QStringList{L("Stok Adı")});
  ASSERT_NE(windows::open(r), nullptr);
  ASSERT_NE(FormStok_Rapor, nullptr);
  EXPECT_EQ(codes(FormStok_Rapor), L("S3,S1"));
  TFormStok_Rapor* first = FormStok_Rapor;

  WindowRequest again{L("TFormStok_Rapor")};
  again.extra.insert(L("Marka"), L("ACME"));
  again.extra.insert(L("Mal_Grubu"), L("Hepsi"));
  windows::open(again);
  EXPECT_EQ(FormStok_Rapor, first);
  EXPECT_EQ(frame->childWindows().size(), 1);
  EXPECT_EQ(codes(first), L("S2,S3"));
}

// "Mal Hareketine Git" opens the movement browser on the current card and
// reuses an open one; "Rapor Çıkart" prints the listed cards with the
// shipped template; "Excel'e Aktar" writes the grid.
TEST_P(StokRapor, JumpsPrintAndExport) {
  TFormStok_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  w->QueryStokHar.locate(L("Mal_Kodu"), L("S3"));
  w->MalHareketineGit->trigger();
  auto* h = dynamic_cast<TFormHareket*>(windows::findOpen(L("TFormHareket")));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DataModule2->TableStok.field(L("Mal_Kodu")).asString(), L("S3"));
  w->QueryStokHar.locate(L("Mal_Kodu"), L("S4"));
  w->MalHareketineGit->trigger();
  EXPECT_EQ(windows::findAllOpen(L("TFormHareket")).size(), 1);
  EXPECT_EQ(DataModule2->TableStok.field(L("Mal_Kodu")).asString(), L("S4"));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("stok.pdf"));
  Report report = w->Rapor();
  ASSERT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
  const QString printed = pdfText(pdf);
  for (const char* s : {"GENEL STOK DURUMU", "Zeytin", "Ayran", "1,5", "İÇECEK", "ZETA"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();

  const QString file = dir.filePath(L("stok.xlsx"));
  {
    dialogs::Script script;
    script.fileName(file);
    w->ExceleAktar->trigger();
  }
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  for (const char* s : {"Ürün Kodu", "Kalan Mal", "Zeytin", "ACME"}) EXPECT_TRUE(strings.contains(L(s))) << s;
  EXPECT_TRUE(unzip(file, "xl/worksheets/sheet1.xml").contains(L(">1.5<"))) << "the quantity as a number";
}

// The sort panel shows when the sort list is entered: entries are added
// once, moved up and down and taken out, and the order line follows them;
// "Gizle" hides the panel. "Grid Düzenle" down shows the column chooser,
// whose unticked column leaves the grid, and the grid's layout is kept
// for the next window; up hides the chooser.
TEST_P(StokRapor, TheSortPanelAndTheColumnChooser) {
  TFormStok_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Panel1->isVisible());
  w->ComboBox3->setFocus();
  EXPECT_TRUE(w->Panel1->isVisible());
  sortBy(w, {L("Marka"), L("Stok Adı"), L("Marka"), L("Alış Döviz2")});
  EXPECT_EQ(w->Siralama(), L(" Order By Marka,Mal_Adi,Alis_Kur2"));
  w->ListBox1->setCurrentRow(2);
  w->BtnYukari->click();
  EXPECT_EQ(w->Siralama(), L(" Order By Marka,Alis_Kur2,Mal_Adi"));
  w->ListBox1->setCurrentRow(0);
  w->BtnAsagi->click();
  EXPECT_EQ(w->Siralama(), L(" Order By Alis_Kur2,Marka,Mal_Adi"));
  w->BtnCikar->click();  // the moved entry is current
  EXPECT_EQ(w->Siralama(), L(" Order By Alis_Kur2,Mal_Adi"));
  w->BtnGizle->click();
  EXPECT_FALSE(w->Panel1->isVisible());

  w->GridDuzenle->click();
  ASSERT_TRUE(w->Kolonlar->isVisible());
  const auto shown = [](TFormStok_Rapor* f, const char* field) {
    const int section = f->dxDBGrid1->columnOf(L(field));
    return section >= 0 && !f->dxDBGrid1->view()->isColumnHidden(section);
  };
  EXPECT_TRUE(shown(w, "Marka"));
  const QList<QListWidgetItem*> marka = w->Kolonlar->findItems(L("Marka"), Qt::MatchExactly);
  ASSERT_EQ(marka.size(), 1);
  marka[0]->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(shown(w, "Marka"));
  screenshot(w, "Stok_Rapor_Grid_Duzenle");
  w->GridDuzenle->click();
  EXPECT_FALSE(w->Kolonlar->isVisible());

  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TFormStok_Rapor* again = open();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(shown(again, "Marka")) << "the layout was not kept";
  EXPECT_TRUE(shown(again, "Model"));
}

// "Harekete Konumlan" opens the tracking window on the current card;
// "HTML Olarak Kaydet" writes the grid as a page.
TEST_P(StokRapor, TrackingAndHtml) {
  TFormStok_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  w->QueryStokHar.locate(L("Mal_Kodu"), L("S2"));
  {
    dialogs::Script quiet;
    w->HareketeKonumlan->trigger();
  }
  EXPECT_NE(windows::findOpen(L("TFormStok_Takip")), nullptr);
  showActive(w);
  QTemporaryDir dir;
  const QString file = dir.filePath(L("stok.htm"));
  {
    dialogs::Script script;
    script.fileName(file);
    w->HtmlKaydet->trigger();
  }
  QFile page(file);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const char* s : {"Ürün Adı", "Ayran", "İÇECEK"}) EXPECT_TRUE(html.contains(L(s))) << s;
}
