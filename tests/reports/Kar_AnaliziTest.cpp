// The profit analysis "Kar Analizi" opened by "Ürün'e  Göre" and
// "Depo'ya Göre" on a whole company of each engine: the presets and the
// controls it keeps out of sight, and the matched layers on screen (the
// result grid in its profit layout) and in the printed template.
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
#include "platform/Report.h"
#include "reports/Kar_Analizi.h"
#include "reports/ReportsWindows.h"

namespace {

class KarAnalizi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Satis_Alt", "Birim", "Stok"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES ('K1', 'Kalem', 'Adet', 'Kırtasiye')"));
    unit(L("K1"), L("Adet"), 1);
    // In 10 at 4 and 10 at 5, out 6 at 7 and 8 at 7.
    line("Giriş", 10, 40, QDate(2026, 1, 5));
    line("Giriş", 10, 50, QDate(2026, 2, 5));
    line("Çıkış", 6, 42, QDate(2026, 3, 5));
    line("Çıkış", 8, 56, QDate(2026, 4, 5));
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  void line(const char* yon, double miktar, double tutar, const QDate& tarih, const char* kod = "K1",
            const char* depo = "Merkez") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Depo, Tarih, Stok, Genel_Islem, "
               "Fiyat_Kur, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi) "
               "VALUES (0, :kod, :m, 'Adet', :d, :t, 'EVET', :g, 'TL', :tl, :k, :k, :tl)"),
             {{L("kod"), L(kod)},
              {L("d"), L(depo)},
              {L("m"), miktar},
              {L("t"), QDateTime(tarih, QTime(10, 0))},
              {L("g"), L(yon)},
              {L("tl"), tutar},
              {L("k"), tutar * 1.2}});
  }

  // A preview saved to PDF and read back, one line of the page a line,
  // its blanks made single.
  QStringList printed(const char* command, MaliyetYontemi yontem) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("kar.pdf"));
    dialogs::Script script;
    script.fileName(pdf);
    run(
        command,
        [&](TFormKar_Analizi& w) {
          setRadioIndex(w.RadioGroup5, int(yontem));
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

  void run(const char* command, const std::function<void(TFormKar_Analizi&)>& work, dialogs::Script& script) {
    if (!frame) mainWindow();
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormKar_Analizi*>(&d);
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
  // The message boxes a script saw, the modal windows left out.
  static QStringList messages(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) out << s.text;
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(KarAnalizi);

}  // namespace

// "Depo'ya Göre" ticks the hidden CheckBox1, "Ürün'e  Göre" leaves it; both
// keep "Fiyat" ticked, local currency and no warehouse range out of sight.
TEST_P(KarAnalizi, TheCommandsPresetTheWarehouseSwitch) {
  for (const auto& [command, depo] : {std::pair{"dxBarButton23Click", false}, {"dxBarButton24Click", true}}) {
    dialogs::Script script;
    run(command, [&](TFormKar_Analizi& w) {
      EXPECT_EQ(w.CheckBox1->isChecked(), depo) << command;
      EXPECT_TRUE(w.CheckBox2->isChecked());
      EXPECT_FALSE(w.CheckBox1->isVisibleTo(&w));
      EXPECT_TRUE(w.RadioGroup3->isHidden());
      EXPECT_TRUE(w.RadioGroup1->isHidden());
      EXPECT_TRUE(w.Edit5->isHidden());
      EXPECT_FALSE(w.Edit3->isHidden());
      EXPECT_EQ(w.Label8->text(), QString());
      EXPECT_EQ(w.windowTitle(), L("Kar Analizi"));
      EXPECT_EQ(w.BitBtn1->text(), L("Karı Hesapla"));
      EXPECT_EQ(radioIndex(w.RadioGroup2), MaliyetPenceresi::CiktiYazici);
      EXPECT_EQ(radioIndex(w.RadioGroup3), 0);
      EXPECT_EQ(w.sablonAdi(), depo ? L("Depo_Kar") : L("Kar"));
    }, script);
  }
}

// LIFO walks the layers newest first: 6 and 4 at 5, then 4 at 4, so 14 sold
// for 98 cost 66 and earned 32; FIFO the other way round costs 60. The
// grid shows the profit columns, the print the same figures.
TEST_P(KarAnalizi, ProfitByItemOnScreenAndInPrint) {
  const struct {
    MaliyetYontemi yontem;
    QStringList figures;
  } cases[] = {{MaliyetYontemi::Lifo, {L("14"), L("66,00"), L("98,00"), L("32,00")}},
               {MaliyetYontemi::Fifo, {L("14"), L("60,00"), L("98,00"), L("38,00")}}};
  for (const auto& c : cases) {
    QStringList figures, visible;
    QString title, footer;
    dialogs::Script script;
    run("dxBarButton23Click", [&](TFormKar_Analizi& w) {
      setRadioIndex(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
      setRadioIndex(w.RadioGroup5, int(c.yontem));
      script.onDialog([&](QDialog& d) {
        auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
        EXPECT_NE(e, nullptr) << d.objectName().toStdString();
        if (!e) return int(QDialog::Rejected);
        showActive(e);
        title = e->windowTitle();
        Dataset& q = *e->dxDBGrid1->dataset();
        EXPECT_EQ(q.recordCount(), 1);
        q.first();
        for (const char* f : {"A_Miktar", "A_Tutar", "C_Tutar", "Kar"}) figures << q.field(L(f)).displayText();
        for (const GridColumn& col : e->dxDBGrid1->columns())
          if (col.visible) visible << col.caption;
        footer = e->dxDBGrid1->footerText(L("Kar"));
        if (c.yontem == MaliyetYontemi::Lifo) screenshot(e, L("Kar_Analizi_Ekran"));
        return int(QDialog::Rejected);
      });
      if (c.yontem == MaliyetYontemi::Lifo) screenshot(&w, L("Kar_Analizi"));
      w.BitBtn1->click();
    }, script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(figures, c.figures);
    EXPECT_EQ(title, L("Kar Analizi"));
    EXPECT_EQ(footer, c.figures.at(3));
    EXPECT_EQ(visible, (QStringList{L("Ürün Kodu"), L("Ürün Adı"), L("Birim"), L("Toplam Miktar"), L("Maliyeti"),
                                    L("Döviz"), L("Çıkış Tutarı"), L("Kar"), L("Yüzde")}));
  }

  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("kar.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    run("dxBarButton23Click", [&](TFormKar_Analizi& w) {
      setRadioIndex(w.RadioGroup5, int(MaliyetYontemi::Lifo));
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
  for (const char* s : {"KAR ANALİZİ", "K1", "Kalem", "14", "66,00", "98,00", "32,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
}

// A code typed into the code boxes limits the run: both boxes make the
// range, either box alone that one item. By hand (FIFO): K1 sold 14 for 98
// at a cost of 60 (10 at 4, 4 at 5), 38 earned; K2 bought 10 for 30, sold 4
// for 20 at a cost of 12, 8 earned; K3 bought 2 for 10, sold 1 for 9 at 5,
// 4 earned.
TEST_P(KarAnalizi, TheTypedCodesLimitTheRun) {
  for (const auto& [kod, ad] : {std::pair{"K2", "Defter"}, {"K3", "Silgi"}}) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES (:k, :a, 'Adet', 'Kırtasiye')"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}});
    unit(L(kod), L("Adet"), 1);
  }
  line("Giriş", 10, 30, QDate(2026, 1, 6), "K2");
  line("Çıkış", 4, 20, QDate(2026, 3, 6), "K2");
  line("Giriş", 2, 10, QDate(2026, 1, 7), "K3");
  line("Çıkış", 1, 9, QDate(2026, 3, 7), "K3");
  const QString k1 = L("K1 14 60,00 98,00 38,00"), k2 = L("K2 4 12,00 20,00 8,00"), k3 = L("K3 1 5,00 9,00 4,00");
  const struct {
    const char *ilk, *son;  // typed into Edit1 and Edit2
    const char* ilkAd;
    QStringList rows;
  } cases[] = {
      {"k2", "", "Defter", {k2}},
      {"", "k2", "", {k2}},
      {"k1", "k2", "Kalem", {k1, k2}},
      {"", "", "", {k1, k2, k3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ilk << "-" << c.son);
    QStringList satirlar;
    dialogs::Script script;
    run(
        "dxBarButton23Click",
        [&](TFormKar_Analizi& w) {
          setRadioIndex(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
          for (QLineEdit* e : {w.Edit1, w.Edit2}) {
            retype(e, L(e == w.Edit1 ? c.ilk : c.son));
            press(Qt::Key_Tab);
          }
          EXPECT_EQ(w.Edit7->text(), L(c.ilkAd));
          script.onDialog([&](QDialog& d) {
            auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
            EXPECT_NE(e, nullptr) << d.objectName().toStdString();
            if (!e) return int(QDialog::Rejected);
            Dataset& q = *e->dxDBGrid1->dataset();
            for (q.first(); !q.eof(); q.next()) {
              QStringList r{q.field(L("Urun_Kodu")).displayText()};
              for (const char* f : {"A_Miktar", "A_Tutar", "C_Tutar", "Kar"}) r << q.field(L(f)).displayText();
              satirlar << r.join(L(" "));
            }
            return int(QDialog::Rejected);
          });
          w.BitBtn1->click();
        },
        script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(satirlar, c.rows);
  }
}

// "Depo'ya Göre": one row per warehouse row of the item, the warehouse shown
// as a column, and the grid prints with "Depo_Kar".
TEST_P(KarAnalizi, ByWarehouseShowsTheWarehouse) {
  db->exec(L("DELETE FROM Depo_Stoklari"));
  db->exec(L("INSERT INTO Depo_Stoklari (Urun_Kodu, Depo_Kodu) VALUES ('K1', 'Merkez')"));
  QStringList row, visible;
  QString sablon;
  dialogs::Script script;
  run("dxBarButton24Click", [&](TFormKar_Analizi& w) {
    setRadioIndex(w.RadioGroup2, MaliyetPenceresi::CiktiEkran);
    setRadioIndex(w.RadioGroup5, int(MaliyetYontemi::Lifo));
    script.onDialog([&](QDialog& d) {
      auto* e = qobject_cast<TFormAlis_Maliyet_Ekran*>(&d);
      EXPECT_NE(e, nullptr) << d.objectName().toStdString();
      if (!e) return int(QDialog::Rejected);
      Dataset& q = *e->dxDBGrid1->dataset();
      for (q.first(); !q.eof(); q.next())
        row << q.field(L("Depo")).asString() + L(":") + q.field(L("Kar")).displayText();
      for (const GridColumn& col : e->dxDBGrid1->columns())
        if (col.visible) visible << col.caption;
      sablon = e->Label1->text();
      return int(QDialog::Rejected);
    });
    w.BitBtn1->click();
  }, script);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(row, QStringList{L("Merkez:32,00")});
  EXPECT_TRUE(visible.contains(L("Depo")));
  EXPECT_EQ(sablon, L("Depo_Kar"));
}

// The profit prints end with the grand total, its percentage the profit
// over the cost of all rows; by warehouse each item's warehouses are closed
// by the item's totals. By hand (FIFO): K1 in Merkez sold 14 for 98 at a
// cost of 60 (10 at 4, 4 at 5), 38 earned; in Şube bought 5 for 30, sold 3
// for 27 at 18, 9 earned; K2 in Merkez bought 10 for 30, sold 4 for 20 at
// 12, 8 earned. K1 17 for 125 at 78, 47 earned (60,26 %); in all 21 for
// 145 at 90, 55 earned (61,11 %). By item the layers of both warehouses
// serve K1 oldest first: 6 at 4, 3 at 4, then 1 at 4, 5 at 6 and 2 at 5,
// so 80 cost, 45 earned (56,25 %); in all 92 cost, 53 earned (57,61 %).
TEST_P(KarAnalizi, ThePrintsCarryTheItemAndGrandTotals) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES ('K2', 'Defter', 'Adet', 'Kırtasiye')"));
  unit(L("K2"), L("Adet"), 1);
  line("Giriş", 5, 30, QDate(2026, 1, 10), "K1", "Şube");
  line("Çıkış", 3, 27, QDate(2026, 3, 6), "K1", "Şube");
  line("Giriş", 10, 30, QDate(2026, 1, 11), "K2");
  line("Çıkış", 4, 20, QDate(2026, 3, 7), "K2");
  db->exec(L("DELETE FROM Depo_Stoklari"));
  for (const auto& [kod, depo] : {std::pair{"K1", "Merkez"}, {"K1", "Şube"}, {"K2", "Merkez"}})
    db->exec(L("INSERT INTO Depo_Stoklari (Urun_Kodu, Depo_Kodu) VALUES (:k, :d)"),
             {{L("k"), L(kod)}, {L("d"), QString::fromUtf8(depo)}});
  const struct {
    const char* command;
    QStringList lines;
  } cases[] = {
      {"dxBarButton24Click",
       {L("DEPO BAZINDA KAR ANALİZİ Fifo"), L("K1 Kalem"), L("Merkez K1 Kalem Adet 14 60,00 98,00 38,00 63,33"),
        L("Şube K1 Kalem Adet 3 18,00 27,00 9,00 50,00"), L("K1 Toplamı 17 78,00 125,00 47,00 60,26"), L("K2 Defter"),
        L("Merkez K2 Defter Adet 4 12,00 20,00 8,00 66,67"), L("K2 Toplamı 4 12,00 20,00 8,00 66,67"),
        L("Genel Toplam 21 90,00 145,00 55,00 61,11")}},
      {"dxBarButton23Click",
       {L("KAR ANALİZİ Fifo"), L("K1 Kalem Adet 17 80,00 125,00 45,00 56,25"),
        L("K2 Defter Adet 4 12,00 20,00 8,00 66,67"), L("Genel Toplam 21 92,00 145,00 53,00 57,61")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const QStringList lines = printed(c.command, MaliyetYontemi::Fifo);
    int at = 0;
    for (const QString& w : c.lines) {
      const int found = int(lines.indexOf(w, at));
      EXPECT_GE(found, 0) << w.toStdString() << " after line " << at << " of\n" << lines.join(L("\n")).toStdString();
      if (found < 0) break;
      at = found + 1;
    }
  }
}
