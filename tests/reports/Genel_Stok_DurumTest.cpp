// The general stock status opened by the main window's commands on a whole
// company of each engine, and the report frame it is built on: the caption
// rows, the counters' totals, the filter dialog with its bound values, the
// template print, and the frame's multi-pick, work-table fill, result grid
// exports and saved designs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <tuple>

#include "TestSupport.h"
#include "common/ReportFrame.h"
#include "data/Globals.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/GridExport.h"
#include "platform/Workstation.h"
#include "reports/Genel_Stok_Durum.h"
#include "reports/ReportsWindows.h"

namespace {

class GenelStokDurum : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    Miktar_Formati = L("0.##");
    aramaKarakter(L("0"));
    card(L("A1"), L("Kalem"), L("Adet"), L("Kırtasiye"), {{"Gelen_Mal", 10}, {"Devir", 5}, {"Cikan_Mal", 7}, {"Fire_Mal", 1}});
    card(L("B'2"), L("Defter"), L("Adet"), L("O'NEIL"),
         {{"Gelen_Mal", 10}, {"Devir", 5}, {"Cikan_Mal", 7}, {"Fire_Mal", 1}, {"Cikan_Iade", 2}, {"Gelen_Iade", 1}});
    card(L("C3"), L("Kumaş"), L("Metre"), L("Tekstil"), {{"Gelen_Mal", 4}});
    card(L("H1"), L("Montaj Hizmeti"), L("Adet"), L("Kırtasiye"), {{"Gelen_Mal", 3}}, L("True"));
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  void card(const QString& kod, const QString& ad, const QString& birim, const QString& grup,
            const QVector<QPair<const char*, double>>& counters, const QString& hizmet = L("False")) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Hizmet) VALUES (:k, :a, :b, :g, :h)"),
             {{L("k"), kod}, {L("a"), ad}, {L("b"), birim}, {L("g"), grup}, {L("h"), hizmet}});
    double giren = 0;
    for (const auto& [name, value] : counters) {
      db->exec(L("UPDATE Stok SET %1=:v WHERE Mal_Kodu=:k").arg(L(name)), {{L("v"), value}, {L("k"), kod}});
      giren += value;
    }
  }

  void aramaKarakter(const QString& value) {
    db->exec(L("UPDATE Sistem SET Arama_Karakter=:v"), {{L("v"), value}});
    DataModule2->TableSistem.close();  // read again by the next setting()
  }

  TFormgenel_Stok_Durum* open(const char* command = "GenelStokDurumu1Click") {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    auto* w = dynamic_cast<TFormgenel_Stok_Durum*>(windows::findOpen(L("TFormgenel_Stok_Durum")));
    if (w) showActive(w);
    return w;
  }

  // The listed rows as "code|in|out|left".
  static QStringList rows(TFormgenel_Stok_Durum& w) {
    QStringList out;
    Dataset& q = *w.QueryStok_Durum;
    if (!q.active()) return out;
    for (q.first(); !q.eof(); q.next())
      out << QStringList{q.value(L("Mal_Kodu")).toString(), QString::number(q.value(L("Giren")).toDouble()),
                         QString::number(q.value(L("Cikan")).toDouble()),
                         QString::number(q.value(L("Kalan")).toDouble())}
                 .join(QLatin1Char('|'));
    return out;
  }

  static void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(GenelStokDurum);

}  // namespace

// Both commands open the window; the counters give in, out and left, the
// returns counted on their sides; a service card is never listed; the
// list comes grouped by unit.
TEST_P(GenelStokDurum, CountersGiveInOutAndLeft) {
  for (const char* command : {"GenelStokDurumu1Click", "MenuItem4Click"}) {
    TFormgenel_Stok_Durum* w = open(command);
    ASSERT_NE(w, nullptr) << command;
    EXPECT_EQ(w->windowTitle(), L("Genel Stok Durum"));
    EXPECT_EQ(Formgenel_Stok_Durum, w);
    EXPECT_EQ(rows(*w), (QStringList{L("A1|15|8|7"), L("B'2|17|9|8"), L("C3|4|0|4")}));
    screenshot(*w, "Genel_Stok_Durum");
    w->FiltreKaldir();
    EXPECT_EQ(rows(*w).size(), 3);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(Formgenel_Stok_Durum, nullptr);
  }
}

// "Arama_Karakter" other than "0": the window opens empty and lists after
// "Filitre Kaldır (F3)".
TEST_P(GenelStokDurum, SearchSettingOtherThanZeroOpensEmpty) {
  aramaKarakter(L("3"));
  TFormgenel_Stok_Durum* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(rows(*w).isEmpty());
  QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_F3);
  EXPECT_EQ(rows(*w).size(), 3);
}

// The filter dialog: codes, a group with an apostrophe, and the remaining
// quantity compared with the stored Kalan_Mal through an operator of the
// list and a bound number; an amount that is no number is refused.
TEST_P(GenelStokDurum, FilterBindsItsValues) {
  db->exec(L("UPDATE Stok SET Kalan_Mal=7 WHERE Mal_Kodu='A1'"));
  db->exec(L("UPDATE Stok SET Kalan_Mal=0 WHERE Mal_Kodu<>'A1'"));
  TFormgenel_Stok_Durum* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char *kod1, *kod2, *grup1, *grup2, *op, *miktar;
    QStringList codes;
  } cases[] = {
      {"A1", "", "", "", "Hepsi", "1", {L("A1")}},
      {"A1", "B'2", "", "", "Hepsi", "1", {L("A1"), L("B'2")}},
      {"", "", "O'NEIL", "O'NEIL", "Hepsi", "1", {L("B'2")}},
      {"", "", "", "Kırtasiye", "Hepsi", "1", {L("A1")}},
      {"", "", "", "", ">", "0", {L("A1")}},
      {"", "", "", "", "<=", "0", {L("B'2"), L("C3")}},
  };
  for (const auto& c : cases) {
    TFormStok_durum_Rap d(w);
    d.Edit1->setText(L(c.kod1));
    d.Edit3->setText(L(c.kod2));
    d.Edit5->setText(L(c.grup1));
    d.Edit6->setText(L(c.grup2));
    d.ComboBox1->setCurrentText(L(c.op));
    d.Edit9->setText(L(c.miktar));
    d.BitBtn1Click();
    QStringList codes;
    for (const QString& r : rows(*w)) codes << r.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(codes, c.codes) << c.kod1 << c.kod2 << c.grup1 << c.grup2 << c.op;
  }
  TFormStok_durum_Rap d(w);
  d.ComboBox1->setCurrentText(L(">"));
  d.Edit9->setText(L("0); DELETE FROM Stok; --"));
  SqlParams p;
  EXPECT_THROW(d.sorgu(p), UserError);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok")).toInt(), 4);
}

// A missing caption key shows its message once and the window opens; a
// caption row renames a grid column.
TEST_P(GenelStokDurum, CaptionRows) {
  Connection& store = workstation::localStore();
  store.exec(L("INSERT INTO Stok_Kont_Adi (Form, Control_Adi, Control_Tip, Caption) VALUES (:f, :a, :t, :c)"),
             {{L("f"), L("Formgenel_Stok_Durum")},
              {L("a"), L("dxDBGrid1Mal_Adi")},
              {L("t"), L("TdxDBGridMaskColumn")},
              {L("c"), L("Ürün Adı")}});
  // A row of a kind the window does not take and one naming no control
  // change nothing.
  store.exec(L("INSERT INTO Stok_Kont_Adi (Form, Control_Adi, Control_Tip, Caption) VALUES (:f, :a, :t, :c)"),
             {{L("f"), L("Formgenel_Stok_Durum")}, {L("a"), L("BitBtnKapat")}, {L("t"), L("TBitBtn")}, {L("c"), L("Çık")}});
  DataModule2->TableForm.close();
  DataModule2->TableStok_Kont_Adi.close();
  {
    TFormgenel_Stok_Durum* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dxDBGrid1->model()->headerData(1, Qt::Horizontal).toString(), L("Ürün Adı"));
    EXPECT_EQ(w->BitBtnKapat->text(), L("&Kapat"));
    w->close();
  }
  store.exec(L("DELETE FROM Fromlar WHERE Formlar=:f"), {{L("f"), L("Formgenel_Stok_Durum")}});
  DataModule2->TableForm.close();
  DataModule2->TableStok_Kont_Adi.close();
  dialogs::Script script;
  TFormgenel_Stok_Durum* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(messages(script),
            QStringList{L("Formgenel_Stok_Durum: Formgenel_Stok_Durum Listesi Kayıtlı Değildir...!")});
  EXPECT_EQ(w->dxDBGrid1->model()->headerData(1, Qt::Horizontal).toString(), L("Stok Adı"));
}

// "Rapor Al" previews the shipped "Stok_Durum" (saved as a PDF from the
// preview); a design saved from "Rapor Düzenle" lands in the company's
// folder and serves the next print.
TEST_P(GenelStokDurum, PrintsWithItsTemplateAndKeepsASavedDesign) {
  Firma_Unvani = L("ÖRNEK TİCARET LTD");
  const auto restore = qScopeGuard([] { Firma_Unvani.clear(); });
  QTemporaryDir folder;
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:p"), {{L("p"), folder.path()}});
  DataModule2->TableSistem.close();
  TFormgenel_Stok_Durum* w = open();
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("durum.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->RaporAl();
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* s : {"GENEL STOK DURUM", "A1", "Kalem", "15", "B'2", "17", "Kumaş"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  // The heading: the company's title and the day of the print above the title.
  const int unvan = printed.indexOf(Firma_Unvani);
  const int tarih = printed.indexOf(QDate::currentDate().toString(L("dd.MM.yyyy")));
  EXPECT_GE(unvan, 0) << printed.toStdString();
  EXPECT_GE(tarih, 0) << printed.toStdString();
  EXPECT_LT(unvan, printed.indexOf(L("GENEL STOK DURUM"))) << printed.toStdString();
  EXPECT_LT(tarih, printed.indexOf(L("GENEL STOK DURUM"))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("Montaj Hizmeti")));

  // "Rapor Düzenle" opens the designer on the shipped template, which saves
  // into the company's folder; a design saved there serves the next print.
  {
    QStringList opened;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      opened << d.objectName();
      return int(QDialog::Rejected);
    });
    w->RaporDuzenle();
    EXPECT_EQ(opened, QStringList{L("RaporTasarim")});
  }
  const QString saved = w->cikti().Rapor().fileName();
  EXPECT_EQ(saved, QDir(folder.path()).filePath(L("Stok_Durum.kreport")));
  QFile shipped(L(":/templates/Stok_Durum.kreport"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray design = shipped.readAll();
  design.replace("GENEL STOK DURUM", "FIRMA STOK LISTESI");
  QDir().mkpath(QFileInfo(saved).absolutePath());
  QFile out(saved);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(design);
  out.close();
  const QString pdf2 = dir.filePath(L("durum2.pdf"));
  w->cikti().load();
  ASSERT_TRUE(w->cikti().Rapor().exportPdf(pdf2));
  EXPECT_TRUE(pdfText(pdf2).contains(L("FIRMA STOK LISTESI")));
}

// The frame's multi-pick: nothing ticked adds no condition; two ticked
// items show quoted and joined, each bound on its own (an apostrophe too).
TEST_P(GenelStokDurum, MultiPickBindsEachTickedItem) {
  QWidget host;
  MultiPick pick(&host, {L("Satış"), L("O'NEIL"), L("İade")}, "Edit1", "CheckListBox1");
  QString sql = L("Select Mal_Kodu From Stok Where 1=1");
  SqlParams params;
  pick.addCondition(sql, params, L("Mal_Grubu"), L("Grup"));
  EXPECT_EQ(sql, L("Select Mal_Kodu From Stok Where 1=1"));
  EXPECT_TRUE(pick.edit()->text().isEmpty());
  pick.setTicked(L("O'NEIL"), true);
  pick.setTicked(L("İade"), true);
  EXPECT_EQ(pick.edit()->text(), L("'O'NEIL','İade'"));
  pick.addCondition(sql, params, L("Mal_Grubu"), L("Grup"));
  EXPECT_EQ(params.size(), 2);
  EXPECT_EQ(db->scalar(sql + L(" Order By Mal_Kodu"), params).toString(), L("B'2"));
}

// The frame's work table fill: twin private to the connection, a second
// run leaves only its rows; a grouped result grid exports every row to
// Excel and to ";"-separated text.
TEST_P(GenelStokDurum, WorkTableAndGroupedGridExports) {
  Connection& rapor = DataModule1->ADOZNTRapor;
  const QStringList cols{L("Stok_Kodu"), L("Depo"), L("Giren")};
  fillWorkTable(rapor, L("Stok_Kalan_Rapor"), cols, {{L("X"), L("M"), 1.0}});
  QVector<QVector<QVariant>> many;
  for (int i = 0; i < 250; ++i) many.append({L("K%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? L("M") : L("S"), i});
  EXPECT_EQ(fillWorkTable(rapor, L("Stok_Kalan_Rapor"), cols, many), 250);
  EXPECT_EQ(rapor.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor")).toInt(), 250);
  Connection other(rapor.connectionString());
  other.open();
  EXPECT_EQ(other.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor")).toInt(), 0);

  Dataset work(&rapor);
  work.setSql(L("Select Stok_Kodu, Depo, Giren From Stok_Kalan_Rapor Order By Stok_Kodu"));
  work.open();
  ReportOutput output(L("Stok_Durum"));
  ReportGrid grid(&work, &output);
  grid.setWindowTitle(L("Depo Listesi"));
  DataGrid& g = *grid.dxDBGrid1;
  g.setColumns({g.makeColumn(L("Stok_Kodu"), L("Stok Kodu"), 90), g.makeColumn(L("Depo"), L("Depo"), 60),
                g.makeSumColumn(L("Giren"), L("Giren"), 60, L("0"))});
  g.setGroupColumn(L("Depo"));
  QTemporaryDir dir;
  {
    dialogs::Script script;
    script.fileName(std::nullopt);
    EXPECT_FALSE(grid.txtKaydet());
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("liste")));
    script.fileName(dir.filePath(L("liste")));
    EXPECT_TRUE(grid.excelKaydet());
    EXPECT_TRUE(grid.txtKaydet());
  }
  const QString sheet = unzip(dir.filePath(L("liste.XLSX")), "xl/sharedStrings.xml");
  for (const char* s : {"K000", "K001", "K249", "Stok Kodu"}) EXPECT_TRUE(sheet.contains(L(s))) << s;
  QFile text(dir.filePath(L("liste.TXT")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(text.readAll()).split(L("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 251);
  EXPECT_EQ(lines.first(), L("Stok Kodu;Depo;Giren"));
  EXPECT_TRUE(lines.contains(L("K249;M;249"))) << lines.mid(0, 4).join(L(" / ")).toStdString();
}

// "Stok Kartı (F7)" opens the current card modally as "Stok Kartı"; once
// saved the list shows that card alone. Without a list it opens nothing.
TEST_P(GenelStokDurum, StockCardOpensTheCurrentCard) {
  aramaKarakter(L("5"));
  TFormgenel_Stok_Durum* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_F7);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  w->FiltreKaldir();
  w->QueryStok_Durum->locate(L("Mal_Kodu"), L("B'2"));
  QString seen;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    seen = d.windowTitle();
    return int(QDialog::Accepted);
  });
  QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_F7);
  EXPECT_EQ(seen, L("Stok Kartı"));
  EXPECT_EQ(rows(*w), QStringList{L("B'2|17|9|8")});
}

// The filter dialog as F11 opens it: its captions, the first code's picker
// filling both codes, F11 filtering the window opened last, Esc closing.
TEST_P(GenelStokDurum, FilterDialogFromTheWindow) {
  TFormgenel_Stok_Durum* w = open();
  ASSERT_NE(w, nullptr);
  QString picked;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormStok_durum_Rap*>(&d);
    EXPECT_NE(f, nullptr) << d.objectName().toStdString();
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    screenshot(*f, "Stok_durum_Rap");
    EXPECT_EQ(f->windowTitle(), L("Filitre Formu"));
    EXPECT_EQ(f->ComboBox1->count(), 7);
    EXPECT_EQ(f->Edit9->text(), L("1,0"));
    f->findChild<QToolButton*>(L("SpeedButton1"))->click();
    EXPECT_EQ(f->Edit1->text(), f->Edit3->text());
    EXPECT_FALSE(f->Edit1->text().isEmpty()) << picked.toStdString();
    // F5 opens the picker of the range box with the focus.
    QString grupPicker;
    script.onDialog([&](QDialog& p) {
      grupPicker = p.windowTitle();
      return int(QDialog::Rejected);
    });
    f->Edit5->setFocus();
    QTest::keyClick(f->Edit5, Qt::Key_F5);
    EXPECT_EQ(grupPicker, L("Grup Ara"));
    f->Edit1->setText(L("A1"));
    f->Edit3->setText(L("B'2"));
    QTest::keyClick(f->Edit1, Qt::Key_F11);
    EXPECT_TRUE(f->isVisible()) << "the dialog stays open";
    QTest::keyClick(f->Edit1, Qt::Key_Escape);
    return f->result();
  });
  script.onDialog(chooser(&picked, 2));  // the stock search: the third card
  QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_F11);
  EXPECT_EQ(rows(*w), (QStringList{L("A1|15|8|7"), L("B'2|17|9|8")}));
}

// "Rapor Yükle": the templates of the screen's kind only (bound), the
// chosen row's file becomes the template; cancel keeps the old one.
TEST_P(GenelStokDurum, AnotherTemplateFromEvrakDokum) {
  for (const auto& [ad, tur, dosya] : {std::tuple{"Kısa Liste", "Stok Durum", "Stok_Kisa"},
                                       std::tuple{"Uzun Liste", "Stok Durum", "Stok_Uzun"},
                                       std::tuple{"Başka", "Stok Hareket", "Hareket_X"}})
    db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES (:a, :t, :d)"),
             {{L("a"), L(ad)}, {L("t"), L(tur)}, {L("d"), L(dosya)}});
  QWidget owner;
  QString sablon = L("Stok_Durum");
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Rapor_Yukle(&owner, L("Stok Durum"), sablon));
  }
  EXPECT_EQ(sablon, L("Stok_Durum"));
  EXPECT_EQ(DataModule1->ADOQueryEvrak_Dokum.recordCount(), 2);
  QString seen;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) { return chooser(&seen, 0, "Uzun")(d); });
  EXPECT_TRUE(Rapor_Yukle(&owner, L("Stok Durum"), sablon));
  EXPECT_EQ(sablon, L("Stok_Uzun"));
  EXPECT_TRUE(seen.endsWith(L("Evrak Döküm"))) << seen.toStdString();
}

// A fill that fails rolls back whole: the rows of the run before stay and
// the error reaches the caller; the busy label and the run button come
// back however the work ends.
TEST_P(GenelStokDurum, FailedFillWritesNothing) {
  Connection& rapor = DataModule1->ADOZNTRapor;
  const QStringList cols{L("Stok_Kodu"), L("Giren")};
  fillWorkTable(rapor, L("Stok_Kalan_Rapor"), cols, {{L("X"), 1.0}, {L("Y"), 2.0}});
  QWidget window;
  QLabel* busy = makeBusyLabel(&window);
  QPushButton run(&window);
  bool seenBusy = false;
  EXPECT_ANY_THROW(whileBusy(busy, &run, [&] {
    seenBusy = !busy->isHidden() && !run.isEnabled() && busy->text() == L("İŞLEM DEVAM EDİYOR.........!");
    fillWorkTable(rapor, L("Stok_Kalan_Rapor"), {L("Stok_Kodu"), L("Yok_Boyle_Sutun")}, {{L("Z"), 3.0}});
  }));
  EXPECT_TRUE(seenBusy);
  EXPECT_TRUE(busy->isHidden());
  EXPECT_TRUE(run.isEnabled());
  EXPECT_EQ(rapor.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor")).toInt(), 2);
  EXPECT_EQ(tarihAralik(true, QDate(2024, 3, 1), QDate(2024, 3, 31), L(" - ")), L("01.03.2024 - 31.03.2024"));
  EXPECT_EQ(tarihAralik(false, QDate(2024, 3, 1), QDate(2024, 3, 31), L(" - ")), QString());
}
