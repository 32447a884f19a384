// The stock on hand cost "Eldeki Ürün Maliyeti" opened by the four
// "Envanter" commands of the main window on a whole company of each engine:
// the presets and defaults, the valued rows on screen ("Ekran") and in the
// printed template ("Yazıcı"), "Ortalama" back on local currency, and
// "Düzenle", which designs without computing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "common/ReportFrame.h"
#include "documents/LinePickFixture.h"
#include "platform/NamedControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/GridExport.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "reports/Depo_Raporu.h"
#include "reports/ReportsWindows.h"

namespace {

class DepoRaporu : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Satis_Alt", "Birim"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("DELETE FROM Stok"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES ('K1', 'Kalem', 'Adet', 'Kırtasiye')"));
    unit(L("K1"), L("Adet"), 1);
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  // A stock line of K1 (or kod) in base units, its amounts without and
  // with VAT.
  // A line in another currency has its own amount (kendi) apart from the
  // local one.
  void line(const char* yon, double miktar, double tutar, const QDate& tarih, const char* depo = "Merkez",
            const char* kod = "K1", const char* doviz = "TL", double kendi = -1) {
    if (kendi < 0) kendi = tutar;
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Depo, Tarih, Stok, Genel_Islem, "
               "Fiyat_Kur, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi) "
               "VALUES (0, :kod, :m, 'Adet', :d, :t, 'EVET', :g, :dv, :tl, :k, :kk, :kt)"),
             {{L("kod"), L(kod)},
              {L("m"), miktar},
              {L("d"), L(depo)},
              {L("t"), QDateTime(tarih, QTime(10, 0))},
              {L("g"), L(yon)},
              {L("dv"), L(doviz)},
              {L("tl"), tutar},
              {L("k"), tutar * 1.2},
              {L("kk"), kendi * 1.2},
              {L("kt"), kendi}});
  }

  // Two warehouses, two items. On hand by FIFO per warehouse, newest
  // first: Merkez K1 10 (4 at 5, 4 at 6, 2 at 7: 58), K2 4 at 4 (16), so
  // 14 worth 74; Şube K1 4 (2 at 9, 2 at 10: 38), K2 6 bought for 18 USD,
  // 540 TL (90 a piece), so 10 worth 578 TL; 24 worth 652 TL in all.
  void company() {
    layers();
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES ('K2', 'Defter', 'Adet', 'Kırtasiye')"));
    unit(L("K2"), L("Adet"), 1);
    line("Giriş", 5, 20, QDate(2026, 1, 7), "Merkez", "K2");
    line("Çıkış", 1, 6, QDate(2026, 2, 7), "Merkez", "K2");
    line("Giriş", 3, 30, QDate(2026, 1, 8), "Şube", "K1");
    line("Giriş", 2, 18, QDate(2026, 2, 8), "Şube", "K1");
    line("Çıkış", 1, 12, QDate(2026, 2, 9), "Şube", "K1");
    line("Giriş", 6, 540, QDate(2026, 1, 9), "Şube", "K2", "USD", 18);
  }

  // A preview saved to PDF and read back, one line of the page a line,
  // its blanks made single.
  QStringList printed(const char* command, const std::function<void(TFormAlisMaliyet&)>& choose) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("maliyet.pdf"));
    dialogs::Script script;
    script.fileName(pdf);
    run(
        command,
        [&](TFormAlisMaliyet& w) {
          choose(w);
          script.onDialog([](QDialog& p) {
            if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
            return int(QDialog::Accepted);
          });
          w.BitBtn1->click();
        },
        script);
    QStringList out;
    for (const QString& l : pdfText(pdf).split(QLatin1Char('\n')))
      if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
  }

  // Remaining 10: in 8 at 7 (oldest), 4 at 6, 4 at 5 (newest), out 6.
  void layers() {
    line("Giriş", 8, 56, QDate(2026, 1, 5));
    line("Giriş", 4, 24, QDate(2026, 2, 5));
    line("Giriş", 4, 20, QDate(2026, 3, 5));
    line("Çıkış", 6, 60, QDate(2026, 3, 10));
  }

  // Runs the command; the dialog it opens is handed to `work`, then closed.
  void run(const char* command, const std::function<void(TFormAlisMaliyet&)>& work, dialogs::Script& script) {
    if (!frame) mainWindow();
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormAlisMaliyet*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      seen = true;
      showActive(w);
      work(*w);
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame->runCommand(L(command)));
    EXPECT_TRUE(seen) << command;
  }

  static void choose(QGroupBox* group, int index) { setRadioIndex(group, index); }

  static QString radioText(QGroupBox* group, int index) {
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).at(index)->text();
  }
  // The message boxes a script saw, the modal windows and the PDF's file
  // name left out.
  static QStringList messages(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog && s.kind != dialogs::Kind::SaveFile) out << s.text;
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(DepoRaporu);

}  // namespace

// Each command leaves "Depo" and "Fiyat" as its preset says; everything else
// is the window's default.
TEST_P(DepoRaporu, TheCommandsPresetDepoAndFiyat) {
  const struct {
    const char* command;
    bool depo, fiyat;
  } cases[] = {{"dxBarButton19Click", false, true},
               {"dxBarButton20Click", true, true},
               {"dxBarButton21Click", false, false},
               {"dxBarButton22Click", true, false}};
  for (const auto& c : cases) {
    dialogs::Script script;
    run(c.command, [&](TFormAlisMaliyet& w) {
      EXPECT_EQ(w.CheckBox1->isChecked(), c.depo) << c.command;
      EXPECT_EQ(w.CheckBox2->isChecked(), c.fiyat) << c.command;
      EXPECT_EQ(w.windowTitle(), L("Eldeki Ürün Maliyeti"));
      EXPECT_TRUE(w.isModal());
      EXPECT_FALSE(w.CheckBox3->isChecked());
      EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
      EXPECT_EQ(w.DateTimePicker2->date(), QDate::currentDate());
      EXPECT_EQ(radioIndex(w.RadioGroup1), 1);  // "Depo'ya Göre"
      EXPECT_EQ(radioIndex(w.RadioGroup2), 1);  // "Yazıcı"
      EXPECT_EQ(radioIndex(w.RadioGroup3), 0);
      EXPECT_EQ(radioIndex(w.RadioGroup4), 0);
      EXPECT_EQ(radioIndex(w.RadioGroup5), 0);  // "Fifo"
      EXPECT_EQ(radioText(w.RadioGroup3, 0), Yerel_Para_Kodu + L(" Cinsinden"));
      EXPECT_EQ(w.BitBtn1->text(), L("Hesapla"));
    }, script);
    EXPECT_EQ(FormAlisMaliyet, nullptr) << "the dialog outlived its command";
  }
}

// "Özet Envanter (Depo)" by FIFO: the remaining 10 taken from the newest
// incoming lines (4 at 5, 4 at 6, 2 at 7) is one row of 10 worth 58 at 5,80
// on screen, grouped by warehouse with the sums, and in the print.
TEST_P(DepoRaporu, TheSummaryByWarehouseOnScreenAndInPrint) {
  layers();
  QString ekranBasligi, grupSutunu, toplamMiktar, toplamTutar;
  QStringList ekranSatiri, gorunenler, gruplar;
  {
    dialogs::Script script;
    run("dxBarButton22Click", [&](TFormAlisMaliyet& w) {
      choose(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
      script.onDialog([&](QDialog& d) {
        auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
        EXPECT_NE(e, nullptr) << d.objectName().toStdString();
        if (!e) return int(QDialog::Rejected);
        showActive(e);
        ekranBasligi = e->windowTitle();
        Dataset& q = *e->dxDBGrid1->dataset();
        q.first();
        for (const char* f : {"Depo", "Urun_Kodu", "A_Miktar", "A_Tutar", "Maliyet"})
          ekranSatiri << q.field(L(f)).displayText();
        for (const GridColumn& c : e->dxDBGrid1->columns())
          if (c.visible) gorunenler << c.caption;
        for (const gridexport::Row& r : e->dxDBGrid1->exportTable().rows)
          if (r.kind == gridexport::Row::Kind::Group) {
            QStringList cells;
            for (const QVariant& v : r.values) cells << v.toString();
            gruplar << cells.join(L("|"));
          }
        toplamMiktar = e->dxDBGrid1->footerText(L("A_Miktar"));
        toplamTutar = e->dxDBGrid1->footerText(L("A_Tutar"));
        EXPECT_EQ(e->Label1->text(), L("Depo_Alis_Maliyet"));
        EXPECT_TRUE(e->BitBtnTxt->isHidden());
        screenshot(e, L("Alis_Maliyet_Ekran"));
        return int(QDialog::Rejected);
      });
      screenshot(&w, L("Eldeki_Urun_Maliyeti"));
      w.BitBtn1->click();
    }, script);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(ekranBasligi, L("Alış Maliyet Ekranı"));
  EXPECT_EQ(ekranSatiri, (QStringList{L("Merkez"), L("K1"), L("10"), L("58,00"), L("5,80")}));
  EXPECT_EQ(gorunenler,
            (QStringList{L("Ürün Kodu"), L("Ürün Adı"), L("Birim"), L("Miktar"), L("Maliyet"), L("Döviz"), L("Tutar")}));
  // A heading per warehouse and under it one per item, each with its sums.
  EXPECT_EQ(gruplar,
            (QStringList{L("Depo: Merkez (1 kayıt)|||10|||58"), L("Ürün Kodu: K1 Kalem (1 kayıt)|||10|||58")}));
  EXPECT_EQ(toplamMiktar, L("10"));
  EXPECT_EQ(toplamTutar, L("58,00"));

  // "Yazıcı": the shipped per-warehouse template over the same row.
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("maliyet.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    run("dxBarButton22Click", [&](TFormAlisMaliyet& w) {
      script.onDialog([](QDialog& p) {
        EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
        if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
        return int(QDialog::Accepted);
      });
      w.BitBtn1->click();
    }, script);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(pdf);
  // The costing method stands in the heading.
  for (const char* s : {"DEPO BAZINDA ELDEKİ ÜRÜN MALİYETİ", "Fifo", "Merkez", "K1", "Kalem", "10", "58,00", "5,80"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty() && GetParam() == Engine::SQLite) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Depo_Alis_Maliyet.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Depo_Alis_Maliyet.pdf"));
  }
}

// "Ortalama" puts "Fiyat" back on local currency before it runs; the
// detailed FIFO rows of "Ayrıntılı Envanter" are one per unit cost.
TEST_P(DepoRaporu, OrtalamaResetsFiyatAndTheDetailedRowsSplitByCost) {
  layers();
  QStringList satirlar;
  int fiyat = -1;
  const auto rows = [&](QDialog& d) {
    auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
    EXPECT_NE(e, nullptr);
    if (!e) return int(QDialog::Rejected);
    Dataset& q = *e->dxDBGrid1->dataset();
    satirlar.clear();
    for (q.first(); !q.eof(); q.next())
      satirlar << q.field(L("A_Miktar")).displayText() + L("@") + q.field(L("Maliyet")).displayText();
    return int(QDialog::Rejected);
  };
  {
    dialogs::Script script;
    run("dxBarButton19Click", [&](TFormAlisMaliyet& w) {
      choose(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
      choose(w.RadioGroup3, 1);
      choose(w.RadioGroup5, int(MaliyetYontemi::Ortalama));
      script.onDialog(rows);
      w.BitBtn1->click();
      fiyat = radioIndex(w.RadioGroup3);
    }, script);
  }
  EXPECT_EQ(fiyat, 0);
  // The average of every incoming line: 100 / 16 = 6,25.
  EXPECT_EQ(satirlar, QStringList{L("10@6,25")});
  {
    dialogs::Script script;
    run("dxBarButton19Click", [&](TFormAlisMaliyet& w) {
      choose(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
      script.onDialog(rows);
      w.BitBtn1->click();
    }, script);
  }
  EXPECT_EQ(satirlar, (QStringList{L("4@5,00"), L("4@6,00"), L("2@7,00")}));
}

// "Düzenle" opens the designer on the template and leaves the work table as
// the last run left it.
TEST_P(DepoRaporu, DuzenleComputesNothing) {
  layers();
  DataModule1->ADOZNTRapor.exec(L("DELETE FROM Maliyet_Analiz"));
  DataModule1->ADOZNTRapor.exec(L("INSERT INTO Maliyet_Analiz (Kayit_No, Urun_Kodu, A_Miktar) VALUES (1, 'ESKI', 3)"));
  QString designer;
  dialogs::Script script;
  run("dxBarButton20Click", [&](TFormAlisMaliyet& w) {
    choose(w.RadioGroup2, MaliyetPenceresi::CiktiDuzenle);
    script.onDialog([&](QDialog& d) {
      designer = d.objectName();
      return int(QDialog::Rejected);
    });
    w.BitBtn1->click();
    EXPECT_EQ(w.ADOQueryDepo_Rapor.recordCount(), 1);
  }, script);
  EXPECT_EQ(designer, L("RaporTasarim"));
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Maliyet_Analiz")).toInt(), 1);
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT Urun_Kodu FROM Maliyet_Analiz")).toString(), L("ESKI"));
  DataModule1->ADOZNTRapor.exec(L("DELETE FROM Maliyet_Analiz"));
}

// A code typed into the code boxes limits the run: both boxes make the
// range, either box alone that one item. By hand (FIFO, one row per item):
// K1 keeps 10 worth 58 (4 at 5, 4 at 6, 2 at 7), K2 5 bought at 4 (20),
// K3 2 of 3 bought at 10 (20). Leaving a box shows the card's name beside
// it.
TEST_P(DepoRaporu, TheTypedCodesLimitTheRun) {
  layers();
  for (const auto& [kod, ad] : {std::pair{"K2", "Defter"}, {"K3", "Silgi"}}) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES (:k, :a, 'Adet', 'Kırtasiye')"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}});
    unit(L(kod), L("Adet"), 1);
  }
  line("Giriş", 5, 20, QDate(2026, 1, 7), "Merkez", "K2");
  line("Giriş", 3, 30, QDate(2026, 1, 8), "Merkez", "K3");
  line("Çıkış", 1, 15, QDate(2026, 2, 8), "Merkez", "K3");
  const struct {
    const char *ilk, *son;  // typed into Edit1 and Edit2
    const char *ilkAd, *sonAd;
    QStringList rows;
  } cases[] = {
      {"k2", "", "Defter", "", {L("K2 5 20,00")}},
      {"", "k2", "", "Defter", {L("K2 5 20,00")}},
      {"k1", "k2", "Kalem", "Defter", {L("K1 10 58,00"), L("K2 5 20,00")}},
      {"", "", "", "", {L("K1 10 58,00"), L("K2 5 20,00"), L("K3 2 20,00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ilk << "-" << c.son);
    QStringList satirlar;
    dialogs::Script script;
    run(
        "dxBarButton21Click",
        [&](TFormAlisMaliyet& w) {
          for (QLineEdit* e : {w.Edit1, w.Edit2}) {
            retype(e, L(e == w.Edit1 ? c.ilk : c.son));
            press(Qt::Key_Tab);
          }
          EXPECT_EQ(w.Edit7->text(), L(c.ilkAd));
          EXPECT_EQ(w.Edit8->text(), L(c.sonAd));
          choose(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
          script.onDialog([&](QDialog& d) {
            auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
            EXPECT_NE(e, nullptr) << d.objectName().toStdString();
            if (!e) return int(QDialog::Rejected);
            Dataset& q = *e->dxDBGrid1->dataset();
            for (q.first(); !q.eof(); q.next())
              satirlar << QStringList{q.field(L("Urun_Kodu")).displayText(), q.field(L("A_Miktar")).displayText(),
                                      q.field(L("A_Tutar")).displayText()}
                              .join(L(" "));
            return int(QDialog::Rejected);
          });
          w.BitBtn1->click();
        },
        script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(satirlar, c.rows);
  }
}

// The "from" stock search fills both code pairs, the "to" search only its
// own; a cancelled "from" search empties its own pair and leaves the other.
TEST_P(DepoRaporu, TheStockSearchesFillTheCodePairs) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES ('K2', 'Defter', 'Adet')"));
  QStringList after;
  dialogs::Script script;
  run("dxBarButton19Click", [&](TFormAlisMaliyet& w) {
    const auto boxes = [&] { return QStringList{w.Edit1->text(), w.Edit7->text(), w.Edit2->text(), w.Edit8->text()}; };
    search(script, {L("K1")});
    w.SpeedButton1->click();
    after << boxes().join(L("|"));
    search(script, {L("K2")});
    w.SpeedButton2->click();
    after << boxes().join(L("|"));
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.SpeedButton1->click();
    after << boxes().join(L("|"));
  }, script);
  EXPECT_EQ(after, (QStringList{L("K1|Kalem|K1|Kalem"), L("K1|Kalem|K2|Defter"), L("||K2|Defter")}));
}

// Lines that follow each other in that order in `lines`, each read whole;
// the first missing one is named.
static void expectInOrder(const QStringList& lines, const QStringList& wanted) {
  int at = 0;
  for (const QString& w : wanted) {
    const int found = int(lines.indexOf(w, at));
    EXPECT_GE(found, 0) << w.toStdString() << " after line " << at << " of\n" << lines.join(L("\n")).toStdString();
    if (found < 0) return;
    at = found + 1;
  }
}

// "Ayrıntılı Envanter (Depo)" on screen: a heading per warehouse, under it
// one per item with its code and name, each with its quantity and amount
// (hand figures in company()); the footer over every row.
TEST_P(DepoRaporu, TheGridGroupsByWarehouseThenItemWithTheirSubtotals) {
  company();
  QStringList gruplar, satirlar;
  QString toplamMiktar, toplamTutar;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("ekran.pdf"));
  dialogs::Script script;
  run(
      "dxBarButton20Click",
      [&](TFormAlisMaliyet& w) {
        choose(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
        script.onDialog([&](QDialog& d) {
          auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
          EXPECT_NE(e, nullptr) << d.objectName().toStdString();
          if (!e) return int(QDialog::Rejected);
          showActive(e);
          DataGrid* g = e->dxDBGrid1;
          QAbstractItemModel* m = g->model();
          for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (const char* f : {"Urun_Kodu", "A_Miktar", "A_Tutar"})
              cells << m->index(r, g->columnOf(L(f))).data().toString();
            (g->datasetRow(r) < 0 ? gruplar : satirlar) << cells.join(L("|"));
          }
          toplamMiktar = g->footerText(L("A_Miktar"));
          toplamTutar = g->footerText(L("A_Tutar"));
          screenshot(e, L("Alis_Maliyet_Ekran_Depo_Urun"));
          // "Yazdır" of the result grid prints the same totals.
          script.fileName(pdf);
          script.onDialog([](QDialog& p) {
            if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
            return int(QDialog::Accepted);
          });
          e->BitBtnYazdir->click();
          return int(QDialog::Rejected);
        });
        w.BitBtn1->click();
      },
      script);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(gruplar,
            (QStringList{L("Depo: Merkez (4 kayıt)|14|74,00"), L("Ürün Kodu: K1 Kalem (3 kayıt)|10|58,00"),
                         L("Ürün Kodu: K2 Defter (1 kayıt)|4|16,00"), L("Depo: Şube (3 kayıt)|10|578,00"),
                         L("Ürün Kodu: K1 Kalem (2 kayıt)|4|38,00"), L("Ürün Kodu: K2 Defter (1 kayıt)|6|540,00")}));
  // The detailed rows, one per unit cost, in whatever order within an item.
  satirlar.sort();
  EXPECT_EQ(satirlar, (QStringList{L("K1|2|14,00"), L("K1|2|18,00"), L("K1|2|20,00"), L("K1|4|20,00"), L("K1|4|24,00"),
                                   L("K2|4|16,00"), L("K2|6|540,00")}));
  EXPECT_EQ(toplamMiktar, L("24"));
  EXPECT_EQ(toplamTutar, L("652,00"));
  ASSERT_TRUE(QFile::exists(pdf)) << "the grid's print was not shown or saved nothing";
  QStringList lines;
  for (const QString& l : pdfText(pdf).split(QLatin1Char('\n'))) lines << l.simplified();
  for (const char* l : {"Merkez Toplamı 14 74,00", "Şube Toplamı 10 578,00", "Genel Toplam 24 TL 652,00"})
    EXPECT_TRUE(lines.contains(L(l))) << l << " in\n" << lines.join(L("\n")).toStdString();
}

// The prints close each item, warehouse and currency with its totals and
// end with the grand total: in local currency the figures of the screen;
// in the lines' own currencies the dollars apart, and no grand amount
// adding lira to dollars. Without "Depo" ("Ayrıntılı Envanter") FIFO takes
// the newest lines of both warehouses: K1 14 (4 at 5, 2 at 9, 4 at 6, 3 at
// 10, 1 at 7: 99), K2 10 (6 at 90, 4 at 4: 556).
TEST_P(DepoRaporu, ThePrintsCarryTheGroupCurrencyAndGrandTotals) {
  company();
  const struct {
    const char* why;
    const char* command;
    bool kendiDoviz;
    QStringList lines;
  } cases[] = {
      {"per warehouse, in lira",
       "dxBarButton20Click",
       false,
       {L("DEPO BAZINDA ELDEKİ ÜRÜN MALİYETİ Fifo"), L("Depo: Merkez"), L("K1 Kalem"), L("K1 Toplamı 10 58,00"),
        L("K2 Defter"), L("K2 Toplamı 4 16,00"), L("Merkez Toplamı 14 74,00"), L("Depo: Şube"), L("K1 Toplamı 4 38,00"),
        L("Şube K2 Defter Adet 6 90,00 TL 540,00"), L("K2 Toplamı 6 540,00"), L("Şube Toplamı 10 578,00"),
        L("TL Toplamı 24 652,00"), L("Genel Toplam 24 TL 652,00")}},
      {"per warehouse, own currencies",
       "dxBarButton20Click",
       true,
       {L("Depo: Merkez"), L("Merkez Toplamı 14 74,00"), L("Depo: Şube"), L("Şube Toplamı 4 38,00"),
        L("TL Toplamı 18 112,00"), L("Depo: Şube"), L("Şube K2 Defter Adet 6 3,00 USD 18,00"), L("K2 Toplamı 6 18,00"),
        L("Şube Toplamı 6 18,00"), L("USD Toplamı 6 18,00"), L("Genel Toplam 24")}},
      {"all warehouses, in lira",
       "dxBarButton19Click",
       false,
       {L("ELDEKİ ÜRÜN MALİYETİ Fifo"), L("K1 Kalem"), L("K1 Toplamı 14 99,00"), L("K2 Defter"),
        L("K2 Toplamı 10 556,00"), L("TL Toplamı 24 655,00"), L("Genel Toplam 24 TL 655,00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const QStringList lines =
        printed(c.command, [&](TFormAlisMaliyet& w) { choose(w.RadioGroup3, c.kendiDoviz ? 1 : 0); });
    expectInOrder(lines, c.lines);
    if (c.kendiDoviz) {
      EXPECT_FALSE(lines.contains(L("Genel Toplam 24 130,00")));
      EXPECT_FALSE(lines.filter(L("Genel Toplam")).value(0).contains(L(",")))
          << lines.filter(L("Genel Toplam")).join(L("; ")).toStdString();
    }
  }
}
