// The transaction analysis opened by its main-menu command "İşlem Analizi"
// on a whole company of each engine, document lines written as the
// documents leave them: the choices made in the window, the rows of the
// result grid ("Satış Analizi"), ISO weeks with their ISO year, values
// bound, the average-inventory option offered only with "Kalan Mal", the
// grid's sort by a column title and its Excel export; and the statement
// built from a choices struct directly.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <functional>

#include "TestSupport.h"
#include "data/DataModule2.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/NamedControls.h"
#include "reports/Grafik_Satis.h"
#include "reports/ReportsWindows.h"
#include "reports/Satis_Grafik.h"
#include "reports/Satis_Grafik_Ciz.h"

namespace {

QDateTime sgAt(int y, int m, int d, int h = 10) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

class SatisGrafik : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    Grafik_Stok_Secenekleri = {};
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Musteri", "Birim", "Stok", "Marka"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi=:f"), {{L("f"), L("SGFIS")}});
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('SGFIS', 'True')"));
    for (const auto& [kod, ad] : {std::pair{"C1", "Zeynep"}, {"C2", "Ahmet"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES (:k, :k, :a, 'Kaya')"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}});
  }
  void TearDown() override {
    Miktar_Formati.clear();
    Grafik_Stok_Secenekleri = {};
    LinePickTest::TearDown();
  }

  // A card with its base unit, a box of 6 and what it has on hand.
  void item(const char* kod, const char* marka = "", double kalan = 0) {
    card(L(kod));
    unit(L(kod), L("Koli"), 6);
    db->exec(L("UPDATE Stok SET Marka=:m, Kalan_Mal=:k WHERE Mal_Kodu=:c"),
             {{L("m"), L(marka)}, {L("k"), kalan}, {L("c"), L(kod)}});
  }
  // A document of one line; Kalan_Banka 'True' marks a cancelled one.
  void sale(const char* kod, const QDateTime& tarih, double miktar, double tutar, const char* birim = "Adet",
            const char* cari = "C1", const QVariant& iptal = QVariant(QVariant::String),
            const char* tur = "Faturalı Toptan Satış", const char* stok = "EVET") {
    db->exec(L("INSERT INTO Satis_Islem (Cari_Kod, Tarih, Islem_Turu, Faturalandi, Kalan_Banka) "
               "VALUES (:c, :t, :i, 'SGFIS', :b)"),
             {{L("c"), L(cari)}, {L("t"), tarih}, {L("i"), L(tur)}, {L("b"), iptal}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Tarih, TLTutar, Kalan, "
               "Kalan_Kdvsiz_Kendi, Kalan_Kendi, Fiyat_Kur, Depo, Islem_Turu, Stok) "
               "VALUES (:b, :m, :q, :u, :t, :f, :k, :f, :k, 'TL', 'MERKEZ', :i, :s)"),
             {{L("b"), no}, {L("m"), L(kod)}, {L("q"), miktar}, {L("u"), L(birim)}, {L("t"), tarih},
              {L("f"), tutar}, {L("k"), tutar * 1.2}, {L("i"), L(tur)}, {L("s"), L(stok)}});
  }

  // The grid's rows as its cells show them, the given fields joined by "|".
  static QString shown(DataGrid* g, const QStringList& fields) {
    QAbstractItemModel* m = g->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (const QString& f : fields) {
        const int c = g->columnOf(f);
        cells << (c < 0 ? L("?") : m->data(m->index(r, c)).toString());
      }
      out << cells.join(L("|"));
    }
    return out.join(L(","));
  }

  // Opens the analysis through its command, lets `setup` make the choices
  // as a user does, runs it and hands the result grid to `result`.
  void analiz(const std::function<void(TFormSatis_Grafik&)>& setup,
              const std::function<void(TFormSatis_Grafik_Ciz&)>& result, dialogs::Script& script) {
    if (!frame) mainWindow();
    script.onDialog([&](QDialog& d) {
      auto* w = dynamic_cast<TFormSatis_Grafik*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      EXPECT_EQ(FormSatis_Grafik, w);
      showActive(w);
      setup(*w);
      script.onDialog([&](QDialog& g) {
        auto* ciz = dynamic_cast<TFormSatis_Grafik_Ciz*>(&g);
        EXPECT_NE(ciz, nullptr) << g.objectName().toStdString();
        if (ciz) {
          showActive(ciz);
          result(*ciz);
        }
        return int(QDialog::Rejected);
      });
      w->BitBtn1->click();
      return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->runCommand(L("dxBarButton1Click")));
    EXPECT_EQ(FormSatis_Grafik, nullptr) << "the window outlived its command";
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  // The same, the grid's rows of `fields` returned.
  QString rows(const std::function<void(TFormSatis_Grafik&)>& setup, const QStringList& fields,
               QString* caption = nullptr) {
    QString out;
    dialogs::Script script;
    analiz(setup, [&](TFormSatis_Grafik_Ciz& g) {
      out = shown(g.dxDBGrid1, fields);
      if (caption) *caption = g.windowTitle();
    }, script);
    return out;
  }

  static void period(TFormSatis_Grafik& w, AnalizPeriyodu p) {
    w.RadioGroup2->findChild<QRadioButton*>(L("RadioGroup2_%1").arg(int(p)))->click();
  }
};
BALMO_ON_BOTH_ENGINES(SatisGrafik);

}  // namespace

// By item and month, the months of each year apart: quantities in base
// units (a box is 6), amounts summed, a line late on the last day of the
// date range counted; the cancelled document, the purchase, the line that
// moves no stock and the lines outside the range are not. The totals are
// those of a plain grouped statement over the same lines.
TEST_P(SatisGrafik, ByItemAndMonthTheTotalsAreRight) {
  item("A1");
  item("B2");
  sale("A1", sgAt(2025, 1, 5), 2, 100);
  sale("A1", sgAt(2025, 1, 31, 23), 1, 60, "Koli");  // the range's last day, late
  sale("A1", sgAt(2025, 2, 1), 4, 40);
  sale("B2", sgAt(2025, 2, 10), 3, 30, "Adet", "C2", QVariant(L("False")));
  sale("B2", sgAt(2024, 2, 10), 5, 50);  // before the range
  sale("A1", sgAt(2025, 1, 6), 9, 900, "Adet", "C1", QVariant(L("True")));  // cancelled
  sale("A1", sgAt(2025, 1, 6), 7, 700, "Adet", "C1", QVariant(QVariant::String), "Faturalı Alış");
  sale("A1", sgAt(2025, 1, 6), 8, 800, "Adet", "C1", QVariant(QVariant::String), "Faturalı Toptan Satış", "HAYIR");
  sale("B2", sgAt(2025, 3, 1, 0), 1, 1);  // the day after the range
  QString caption;
  const QString got = rows(
      [](TFormSatis_Grafik& w) {
        period(w, AnalizPeriyodu::Ay);
        w.CheckBox2->click();
        retype(w.DateTimePicker1, L("01.01.2025"));
        retype(w.DateTimePicker2, L("28.02.2025"));
      },
      {L("Mal_Kodu"), L("Yil"), L("Ay"), L("Toplam_Miktar"), L("Birim"), L("Kdvsiz_TL")}, &caption);
  EXPECT_EQ(got, L("A1|2025|1|8|Adet|160,00,A1|2025|2|4|Adet|40,00,B2|2025|2|3|Adet|30,00"));
  EXPECT_EQ(caption, L("Satış Analizi"));

  // The same totals as a plain grouped statement over the counted lines.
  const QVariant plain = db->scalar(
      L("SELECT Sum(Satis_Alt.Miktar*Coalesce(Birim.Miktar,1)) FROM Satis_Alt JOIN Satis_Islem ON "
        "Satis_Alt.Islem_No=Satis_Islem.Kayit_No LEFT JOIN Birim ON Birim.Mal_Kodu=Satis_Alt.Mal_Kodu AND "
        "Birim.Birim=Satis_Alt.Miktar_Birim WHERE Satis_Alt.Stok='EVET' AND Satis_Islem.Islem_Turu LIKE 'Faturalı Toptan%' "
        "AND Coalesce(Satis_Islem.Kalan_Banka,'False')<>'True' AND Satis_Alt.Tarih>=:a AND Satis_Alt.Tarih<:b"),
      {{L("a"), sgAt(2025, 1, 1, 0)}, {L("b"), sgAt(2025, 3, 1, 0)}});
  EXPECT_DOUBLE_EQ(plain.toDouble(), 15);
}

// Weeks are ISO 8601 weeks within their ISO year: Monday 30.12.2024 falls in
// week 1 of 2025 with New Year's Day, Sunday 29.12.2024 in week 52 of 2024.
// A week typed into the first box and left fills the open second one, and
// the week range then keeps week 1 only.
TEST_P(SatisGrafik, TheLastDaysOfDecemberAreInWeekOneOfTheNextYear) {
  item("A1");
  sale("A1", sgAt(2024, 12, 29), 1, 10);
  sale("A1", sgAt(2024, 12, 30), 2, 20);
  sale("A1", sgAt(2025, 1, 1), 3, 30);
  const QStringList fields{L("Yil"), L("Hafta"), L("Toplam_Miktar"), L("Baslangic_Tar"), L("Bitis_Tar")};
  EXPECT_EQ(rows([](TFormSatis_Grafik& w) { period(w, AnalizPeriyodu::Hafta); }, fields),
            L("2024|52|1|29.12.2024|29.12.2024,2025|1|5|30.12.2024|01.01.2025"));
  EXPECT_EQ(rows(
                [](TFormSatis_Grafik& w) {
                  period(w, AnalizPeriyodu::Hafta);
                  w.SpinEdit3->setFocus();
                  w.SpinEdit3->selectAll();
                  QTest::keyClicks(w.SpinEdit3, L("1"));
                  QTest::keyClick(w.SpinEdit3, Qt::Key_Tab);
                  EXPECT_EQ(w.SpinEdit4->value(), 1);
                },
                fields),
            L("2025|1|5|30.12.2024|01.01.2025"));
}

// A brand with an apostrophe picked through the brand list is a bound
// value: the range keeps exactly its lines, grouped by brand. The item
// range is picked through the stock search.
TEST_P(SatisGrafik, ABrandWithAnApostropheIsBoundNotPasted) {
  item("A1", "O'NEIL");
  item("B2", "ADIDAS");
  item("C3", "O'NEILL");
  for (const char* t : {"O'NEIL", "ADIDAS", "O'NEILL"}) db->exec(L("INSERT INTO Marka (Marka) VALUES (:m)"), {{L("m"), L(t)}});
  DataModule2->TableMarka.close();
  sale("A1", sgAt(2025, 1, 5), 2, 100);
  sale("B2", sgAt(2025, 1, 5), 3, 100);
  sale("C3", sgAt(2025, 1, 5), 4, 100);
  QString seen;
  EXPECT_EQ(rows(
                [&](TFormSatis_Grafik& w) {
                  w.CheckBox4->click();  // no item grouping
                  w.CheckBox6->click();  // by brand
                  period(w, AnalizPeriyodu::Yil);
                  dialogs::Script* script = dialogs::Script::current();
                  script->onDialog(chooser(&seen, 0, "O'NEIL"));
                  w.SpeedButton20->click();
                  EXPECT_EQ(w.Edit14->text(), L("O'NEIL"));
                  EXPECT_EQ(w.Edit15->text(), L("O'NEIL")) << "the first box fills the second";
                  // The item's "from" search fills both pairs; a cancelled
                  // "to" search empties its own pair only.
                  search(*script, {L("A1")});
                  w.SpeedButton1->click();
                  EXPECT_EQ(QStringList({w.Edit1->text(), w.Edit5->text(), w.Edit2->text(), w.Edit6->text()}),
                            QStringList({L("A1"), L("A1 adı"), L("A1"), L("A1 adı")}));
                  script->onDialog([](QDialog&) { return int(QDialog::Rejected); });
                  w.SpeedButton2->click();
                  EXPECT_EQ(QStringList({w.Edit1->text(), w.Edit2->text(), w.Edit6->text()}),
                            QStringList({L("A1"), QString(), QString()}));
                },
                {L("Marka"), L("Toplam_Miktar")}),
            L("O'NEIL|2"));
  EXPECT_TRUE(seen.startsWith(L("TFormDeReAra"))) << seen.toStdString();
}

// "Ortalamaya Göre Envanter" is offered only while "Kalan Mal" is ticked
// (unticking it takes the choice back); with both, the stock on hand is
// valued at the group's average price over base units, and a group whose
// quantities sum to 0 has an empty average and value.
TEST_P(SatisGrafik, TheAverageInventoryIsOfferedOnlyWithTheRemainingQuantity) {
  item("A1", "", 7);
  item("B2", "", 4);
  sale("A1", sgAt(2025, 1, 5), 2, 20);
  sale("A1", sgAt(2025, 1, 6), 3, 30);
  sale("B2", sgAt(2025, 1, 6), 0, 5);  // a price correction without quantity
  const QString got = rows(
      [](TFormSatis_Grafik& w) {
        period(w, AnalizPeriyodu::Yil);
        dialogs::Script* script = dialogs::Script::current();
        script->onDialog([](QDialog& d) {
          auto* s = dynamic_cast<TFormGrafik_Stok*>(&d);
          EXPECT_NE(s, nullptr);
          if (!s) return int(QDialog::Rejected);
          showActive(s);
          EXPECT_FALSE(s->CheckBox6->isEnabled());
          s->CheckBox1->click();
          EXPECT_TRUE(s->CheckBox6->isEnabled());
          s->CheckBox6->click();
          s->CheckBox1->click();
          EXPECT_FALSE(s->CheckBox6->isEnabled());
          EXPECT_FALSE(s->CheckBox6->isChecked()) << "taken back with Kalan Mal";
          s->CheckBox1->click();
          s->CheckBox6->click();
          s->BitBtn1->click();
          return s->result();
        });
        w.BitBtnUrun->click();
        EXPECT_TRUE(Grafik_Stok_Secenekleri.kalanMal);
        EXPECT_TRUE(Grafik_Stok_Secenekleri.ortalamayaGore);
      },
      {L("Mal_Kodu"), L("Kalan_Mal"), L("Toplam_Miktar"), L("Avg_Kdvsiz_TL"), L("Ort_Kdvsiz_Kalan")});
  EXPECT_EQ(got, L("A1|7|5|10,00|70,00,B2|4|0||"));
  // Remembered for the next window; without "Kalan Mal" the option has no column.
  Grafik_Stok_Secenekleri.kalanMal = false;
  EXPECT_EQ(rows([](TFormSatis_Grafik& w) { period(w, AnalizPeriyodu::Yil); },
                 {L("Mal_Kodu"), L("Ort_Kdvsiz_Kalan"), L("Kalan_Mal")}),
            L("A1|?|?,B2|?|?"));
}

// A click on the title "Ad" orders the rows by the account's name, not by
// the item's name that also holds "Ad"; "Excel" and "HTML" write the
// grid's rows in that order with the captions, amounts as numbers.
TEST_P(SatisGrafik, ATitleClickSortsByThatColumnAndExcelWritesTheGrid) {
  item("A1");
  item("B2");
  db->exec(L("UPDATE Stok SET Mal_Adi='Zımba' WHERE Mal_Kodu='A1'"));
  db->exec(L("UPDATE Stok SET Mal_Adi='Ayna' WHERE Mal_Kodu='B2'"));
  sale("A1", sgAt(2025, 1, 5), 2, 12.5, "Adet", "C2");  // Ahmet
  sale("B2", sgAt(2025, 1, 5), 3, 30, "Adet", "C1");    // Zeynep
  QTemporaryDir dir;
  const QString file = dir.filePath(L("analiz.xlsx")), html = dir.filePath(L("analiz.htm"));
  dialogs::Script script;
  analiz(
      [this](TFormSatis_Grafik& w) {
        w.CheckBox7->click();  // by account
        period(w, AnalizPeriyodu::Yil);
        screenshot(&w, L("Satis_Grafik"));
      },
      [&](TFormSatis_Grafik_Ciz& g) {
        screenshot(&g, L("Satis_Grafik_Ciz"));
        DataGrid* grid = g.dxDBGrid1;
        const QStringList fields{L("Mal_Adi"), L("Ad")};
        ASSERT_EQ(shown(grid, fields), L("Zımba|Ahmet,Ayna|Zeynep"));
        QHeaderView* h = grid->view()->horizontalHeader();
        EXPECT_EQ(grid->model()->headerData(grid->columnOf(L("Ad")), Qt::Horizontal).toString(), L("Ad"));
        const auto clickTitle = [&](const char* field) {
          const int section = h->visualIndex(grid->columnOf(L(field)));
          QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                            QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
        };
        clickTitle("Mal_Adi");
        EXPECT_EQ(shown(grid, fields), L("Ayna|Zeynep,Zımba|Ahmet"));
        clickTitle("Ad");
        EXPECT_EQ(shown(grid, fields), L("Zımba|Ahmet,Ayna|Zeynep"));
        script.fileName(file);
        g.BitBtnExcel->click();
        script.fileName(html);
        g.BitBtnHtml->click();
      },
      script);
  ASSERT_TRUE(QFile::exists(html));
  {
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_LT(text.indexOf(L("Ahmet")), text.indexOf(L("Zeynep"))) << "the page as sorted";
    EXPECT_TRUE(text.contains(L("Toplam Kdvsiz TL")));
  }
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  for (const char* s : {"Stok Kodu", "Stok Adı", "Cari Kod", "Toplam Miktar", "Toplam Kdvsiz TL", "Zımba", "Zeynep"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  const QString sheet = unzip(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(sheet.contains(L(">12.5<"))) << "the amount as a number";
  EXPECT_LT(sheet.indexOf(L(">12.5<")), sheet.indexOf(L(">30<"))) << "Ahmet's row first, as sorted";
}

// The statement itself: every typed or picked value is a bound parameter,
// never text of the statement; own-currency prices split by currency; the
// average-inventory value needs "Kalan Mal"; an unknown comparison is
// refused.
TEST_P(SatisGrafik, TheStatementBindsItsValuesAndRefusesWhatItCannotRun) {
  SatisGrafikSecim s;
  s.marka1 = s.marka2 = L("O'NEIL");
  s.stok1 = L("A'1");
  s.fisTurleri = QStringList{L("SGFIS"), L("X'Y")};
  s.plasiyerler = QStringList{L("P'1")};
  s.islemTuru = L("Faturalı Toptan Satış");
  s.turler = QStringList{L("T'1")};
  s.tarih = true;
  s.ilk = s.son = QDate(2025, 1, 5);
  s.stok.islec = L(">=");
  s.stok.miktar = 2;
  s.kendiDoviz = true;
  s.maxFiyat = true;
  const AnalizSorgusu a = Analiz_Sorgusu_Hazirla(s);
  QStringList values;
  for (const auto& p : a.params) values << p.second.toString();
  for (const char* v : {"O'NEIL", "A'1", "X'Y", "P'1", "T'1", "Faturalı Toptan Satış"}) {
    EXPECT_TRUE(values.contains(L(v))) << v;
    EXPECT_FALSE(a.sql.contains(L(v))) << v << " in " << a.sql.toStdString();
  }
  EXPECT_EQ(a.alanlar.join(L(",")), L("Mal_Kodu,Mal_Adi,Tarih,Toplam_Miktar,Birim,Kdvsiz_Kendi,Doviz,Max_Kdvsiz_Kendi"));
  // The statement runs as built, and finds nothing for these values.
  Dataset q(&DataModule1->ADOZNT);
  q.setSql(a.sql);
  for (const auto& [name, value] : a.params) q.setParam(name, value);
  q.open();
  EXPECT_EQ(q.recordCount(), 0);

  SatisGrafikSecim o;
  o.stok.ortalamayaGore = true;  // without kalanMal
  EXPECT_FALSE(Analiz_Sorgusu_Hazirla(o).sql.contains(L("Kalan_Mal")));
  o.stok.kalanMal = true;
  EXPECT_TRUE(Analiz_Sorgusu_Hazirla(o).alanlar.contains(L("Ort_Kdvsiz_Kalan")));

  SatisGrafikSecim kotu;
  kotu.stok.islec = L("; Delete From Stok");
  EXPECT_THROW(Analiz_Sorgusu_Hazirla(kotu), UserError);
}

// "Grafik" opens the chart window over the analysis rows: both field lists
// offer the result's fields and an empty item; drawn by item and total
// quantity, the bars are titled with the family and hold the totals, with
// the average line over them.
TEST_P(SatisGrafik, TheChartButtonDrawsTheAnalysisRows) {
  item("A1");
  item("B2");
  sale("A1", sgAt(2025, 1, 5), 2, 20);
  sale("B2", sgAt(2025, 1, 6), 1, 10, "Koli");
  QStringList offered, series;
  double bars = 0;
  dialogs::Script script;
  analiz([](TFormSatis_Grafik& w) { period(w, AnalizPeriyodu::Yil); },
         [&](TFormSatis_Grafik_Ciz& g) {
           script.onDialog([&](QDialog& d) {
             auto* c = dynamic_cast<TFormGrafik_Satis*>(&d);
             EXPECT_NE(c, nullptr) << d.objectName().toStdString();
             if (!c) return int(QDialog::Rejected);
             for (int i = 0; i < c->ComboBox1->count(); ++i) offered << c->ComboBox1->itemText(i);
             c->ComboBox1->setCurrentText(L("Mal_Kodu"));
             c->ComboBox2->setCurrentText(L("Toplam_Miktar"));
             c->BitBtnCiz->click();
             for (QtCharts::QAbstractSeries* s : c->chart()->series()) {
               series << s->name();
               if (auto* b = qobject_cast<QtCharts::QAbstractBarSeries*>(s))
                 for (QtCharts::QBarSet* set : b->barSets())
                   for (int i = 0; i < set->count(); ++i) bars += set->at(i);
             }
             return int(QDialog::Rejected);
           });
           g.BitBtnGrafik->click();
         },
         script);
  ASSERT_FALSE(offered.isEmpty());
  EXPECT_TRUE(offered.contains(L("Mal_Kodu")));
  EXPECT_TRUE(offered.contains(L("Toplam_Miktar")));
  EXPECT_EQ(offered.last(), QString());
  EXPECT_TRUE(series.contains(L("Satış"))) << series.join(L(",")).toStdString();
  EXPECT_TRUE(series.contains(L("Ort. Sat."))) << series.join(L(",")).toStdString();
  EXPECT_DOUBLE_EQ(bars, 8) << "2 of A1 and a box of 6 of B2";
}
