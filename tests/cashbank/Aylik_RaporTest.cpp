// The monthly expenses report opened by the main menu's "Genel Gider
// Raporları (Toplamlı)" on a whole company of each engine: the expense lines
// summed per month and account in the local currency or in their own, the
// three orders with the grid's groups, the optional whole-day dates, the
// lines that do not count, the Excel workbook and the printed template.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include "CashbankFixture.h"
#include "TestSupport.h"
#include "cashbank/reports/Aylik_Rapor.h"
#include "data/Balmo_Language.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "platform/Workstation.h"

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

class AylikRapor : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Taksilat_Alt", "Genel_Gider"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [kod, ad, grup] :
         {std::tuple{"G1", "KİRA", "SABİT"}, {"G2", "ELEKTRİK", "FATURA"}, {"G3", "SU", "FATURA"}})
      db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod, Yatirilan_Sahip_Ad, Genel_Gider_Turu) "
                 "VALUES (:k, :k, :a, :g)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("g"), L(grup)}});
  }
  void TearDown() override {
    Yerel_Para_Kodu = L("TL");
    CashbankTest::TearDown();
  }

  // A receipt or voucher line: its local value and its amount in its currency.
  void line(const char* carKod, const QDateTime& tarih, double tlTutar, double miktar, const char* doviz = "TL",
            const QString& tur = Islem_Genel_Giderler) {
    db->exec(L("INSERT INTO Taksilat_Alt (Islem_Turu, Car_Kod, Tarih, TLTutar, Miktar, Doviz) "
               "VALUES (:t, :c, :d, :tl, :m, :dv)"),
             {{L("t"), tur},
              {L("c"), L(carKod)},
              {L("d"), tarih},
              {L("tl"), tlTutar},
              {L("m"), miktar},
              {L("dv"), L(doviz)}});
  }

  TFormAylik_Rapor* open() {
    auto* w = openFromCommand<TFormAylik_Rapor>("dxBarButton55Click", "TFormAylik_Rapor");
    EXPECT_NE(w, nullptr);
    return w;
  }

  // "Filitre Et" pressed from the keyboard, no message shown.
  void filter(TFormAylik_Rapor* w) {
    dialogs::Script script;
    w->BitBtn1->setFocus();
    press(Qt::Key_Space);
    EXPECT_EQ(messages(script), QStringList());
  }

  // The query's rows as "year/month code amount currency", in its order.
  static QString rows(TFormAylik_Rapor* w) {
    Dataset& q = w->ADOQueryCari_Hareket;
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
      const auto v = [&](const char* f) { return q.valueAt(r, q.field(L(f)).index()); };
      out << L("%1/%2 %3 %4 %5")
                 .arg(v("Yil").toString(), v("Ay").toString(), v("Cari_Kod").toString())
                 .arg(v("Kalan").toDouble())
                 .arg(v("Doviz").toString());
    }
    return out.join(L(", "));
  }

  // What the grid shows from top to bottom: a group heading as "[heading
  // sum]", a row by its account code.
  static QString shown(TFormAylik_Rapor* w) {
    const QAbstractItemModel* m = w->dxDBGrid1->model();
    const int code = w->dxDBGrid1->columnOf(L("Cari_Kod"));
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
      if (w->dxDBGrid1->datasetRow(r) >= 0) {
        out << m->index(r, code).data().toString();
        continue;
      }
      QStringList texts;
      for (int c = 0; c < m->columnCount(); ++c)
        if (const QString t = m->index(r, c).data().toString(); !t.isEmpty()) texts << t;
      out << L("[") + texts.join(L(" ")) + L("]");
    }
    return out.join(L(" "));
  }

  static bool columnShown(TFormAylik_Rapor* w, const char* field) {
    for (const GridColumn& c : w->dxDBGrid1->columns())
      if (c.fieldName == L(field)) return c.visible;
    return false;
  }
};
BALMO_ON_BOTH_ENGINES(AylikRapor);

}  // namespace

// The command opens the window as a child of the frame with its choices as
// they start (local currency, year and month, no dates, both dates today)
// and an empty grid; "Filitre Et" runs the query under the panel captioned
// with the kind, hidden again afterwards; Esc closes it and forgets it.
TEST_P(AylikRapor, TheMenuCommandOpensTheWindowAsItStarts) {
  line("G1", at(2026, 1, 10), 100, 100);
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormAylik_Rapor, w);
  EXPECT_EQ(w->windowTitle(), L("Aylık Gider"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_TRUE(w->RadioGroup1YTL->isChecked());
  EXPECT_EQ(w->RadioGroup1->title(), L("Döviz Şekli"));
  EXPECT_TRUE(w->RadioGroup2YilAy->isChecked());
  EXPECT_EQ(w->RadioGroup2->title(), L("Sıralama Türü"));
  EXPECT_FALSE(w->CheckBox1->isChecked());
  EXPECT_FALSE(w->CheckBox2->isChecked());
  EXPECT_EQ(w->dxDateEdit1->date(), QDate::currentDate());
  EXPECT_EQ(w->dxDateEdit2->date(), QDate::currentDate());
  EXPECT_FALSE(w->Panel1->isVisible());
  EXPECT_EQ(rows(w), QString());
  QStringList captions;
  for (QPushButton* b : {w->BitBtn1, w->BitBtn6, w->BitBtn3, w->BitBtn4, w->BitBtn5, w->BitBtn2}) captions << b->text();
  EXPECT_EQ(captions.join(L("|")), L("Filitre Et|Tabloyu Aç|Excel'e Aktar|Rapor Al|Rapor Düzenle|Kapat"));

  filter(w);
  EXPECT_EQ(rows(w), L("2026/1 G1 100 TL"));
  EXPECT_EQ(w->Panel1->text(), L("Genel Giderler"));
  EXPECT_FALSE(w->Panel1->isVisible());
  screenshot("Aylik_Rapor_Acilis");

  showActive(w, w->dxDBGrid1->view());
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormAylik_Rapor, nullptr);
  EXPECT_TRUE(frame->childWindows().isEmpty());
}

// In the local currency an account's month is one row summing TLTutar,
// every row carrying the local code (the program's, not a fixed "TL"); in
// their own currency an account with lines in two currencies has two rows
// in that month, each summing Miktar, grouped by currency first. Lines of
// another kind, and lines of an account without an expense row, count in
// neither.
TEST_P(AylikRapor, LocalCurrencySumsTheLocalValuesOwnCurrencyKeepsEachCurrency) {
  line("G1", at(2026, 1, 5), 100, 100);
  line("G1", at(2026, 1, 20), 300, 10, "USD");
  line("G1", at(2026, 1, 25), 150, 5, "USD");
  line("G1", at(2026, 2, 1), 50, 50);
  line("G2", at(2026, 1, 9), 20, 20);
  line("G1", at(2026, 1, 6), 999, 999, "TL", Islem_Personel_Maas);  // another kind
  line("X9", at(2026, 1, 6), 777, 777);                             // no expense row
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);

  filter(w);
  EXPECT_EQ(rows(w), L("2026/1 G2 20 TL, 2026/1 G1 550 TL, 2026/2 G1 50 TL"));
  EXPECT_EQ(shown(w), L("[Döviz / Yıl / Ay: TL / 2026 / 01 (2 kayıt) 570,00] G2 G1 "
                        "[Döviz / Yıl / Ay: TL / 2026 / 02 (1 kayıt) 50,00] G1"));
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Kalan")), L("620,00"));

  // The local code is the program's.
  Yerel_Para_Kodu = L("TRY");
  filter(w);
  EXPECT_EQ(rows(w), L("2026/1 G2 20 TRY, 2026/1 G1 550 TRY, 2026/2 G1 50 TRY"));

  w->RadioGroup1Kendi->setFocus();
  press(Qt::Key_Space);
  ASSERT_TRUE(w->RadioGroup1Kendi->isChecked());
  filter(w);
  EXPECT_EQ(rows(w), L("2026/1 G2 20 TL, 2026/1 G1 100 TL, 2026/2 G1 50 TL, 2026/1 G1 15 USD"));
  EXPECT_EQ(shown(w), L("[Döviz / Yıl / Ay: TL / 2026 / 01 (2 kayıt) 120,00] G2 G1 "
                        "[Döviz / Yıl / Ay: TL / 2026 / 02 (1 kayıt) 50,00] G1 "
                        "[Döviz / Yıl / Ay: USD / 2026 / 01 (1 kayıt) 15,00] G1"));
  // Lira and dollars are never added up under the list.
  EXPECT_FALSE(w->dxDBGrid1->footerVisible());
  screenshot("Aylik_Rapor_Kendi_Dovizi");
}

// "Sıralama Türü" orders the rows and groups the grid by currency and the
// year and month, the expense account or the expense group, each group
// with its sum; the year and month show as columns when they are no part
// of the groups. A new choice counts from the next "Filitre Et" on.
TEST_P(AylikRapor, TheOrderChoiceOrdersAndGroupsTheRows) {
  line("G1", at(2026, 1, 5), 1000, 1000);
  line("G1", at(2026, 2, 5), 1100, 1100);
  line("G2", at(2026, 1, 7), 200, 200);
  line("G3", at(2026, 2, 8), 30, 30);
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    QRadioButton* TFormAylik_Rapor::*choice;
    const char* rows;
    const char* shown;
    bool periodColumns;
  } cases[] = {
      {&TFormAylik_Rapor::RadioGroup2YilAy, "2026/1 G2 200 TL, 2026/1 G1 1000 TL, 2026/2 G3 30 TL, 2026/2 G1 1100 TL",
       "[Döviz / Yıl / Ay: TL / 2026 / 01 (2 kayıt) 1.200,00] G2 G1 "
       "[Döviz / Yıl / Ay: TL / 2026 / 02 (2 kayıt) 1.130,00] G3 G1",
       false},
      {&TFormAylik_Rapor::RadioGroup2GenelGider,
       "2026/1 G1 1000 TL, 2026/2 G1 1100 TL, 2026/1 G2 200 TL, 2026/2 G3 30 TL",
       "[Döviz / Cari Kod: TL / G1 (2 kayıt) 2.100,00] G1 G1 [Döviz / Cari Kod: TL / G2 (1 kayıt) 200,00] G2 "
       "[Döviz / Cari Kod: TL / G3 (1 kayıt) 30,00] G3",
       true},
      {&TFormAylik_Rapor::RadioGroup2GiderGrubu,
       "2026/1 G2 200 TL, 2026/2 G3 30 TL, 2026/1 G1 1000 TL, 2026/2 G1 1100 TL",
       "[Döviz / Gider Grubu: TL / FATURA (2 kayıt) 230,00] G2 G3 "
       "[Döviz / Gider Grubu: TL / SABİT (2 kayıt) 2.100,00] G1 G1",
       true},
  };
  for (const auto& c : cases) {
    QRadioButton* choice = w->*c.choice;
    SCOPED_TRACE(choice->text().toStdString());
    choice->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(choice->isChecked());
    filter(w);
    EXPECT_EQ(rows(w), L(c.rows));
    EXPECT_EQ(shown(w), L(c.shown));
    EXPECT_EQ(columnShown(w, "Yil"), c.periodColumns);
    EXPECT_EQ(columnShown(w, "Ay"), c.periodColumns);
    EXPECT_FALSE(columnShown(w, "Doviz"));
  }
  screenshot("Aylik_Rapor_Gider_Grubu");

  // Chosen but not filtered yet: the rows and groups stay; "Tabloyu Aç"
  // changes nothing in them.
  w->RadioGroup2YilAy->setFocus();
  press(Qt::Key_Space);
  const QString before = shown(w);
  w->BitBtn6->click();
  EXPECT_EQ(shown(w), before);
  EXPECT_EQ(rows(w), L(cases[2].rows));
}

// The dates are optional, each on its own: unticked, every line of every
// date counts; "Tarih1" from the start of its day, "Tarih2" to the end of
// its day (a line late on that day is in).
TEST_P(AylikRapor, EachDateLimitsOnlyWhenTicked) {
  line("G1", at(2025, 12, 31, 23, 0), 1, 1);
  line("G1", at(2026, 1, 1), 10, 10);
  line("G1", at(2026, 1, 31, 17, 30), 100, 100);
  line("G1", at(2026, 2, 1), 1000, 1000);
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    bool from, to;
    const char* rows;
  } cases[] = {
      {false, false, "2025/12 G1 1 TL, 2026/1 G1 110 TL, 2026/2 G1 1000 TL"},
      {true, false, "2026/1 G1 110 TL, 2026/2 G1 1000 TL"},
      {false, true, "2025/12 G1 1 TL, 2026/1 G1 110 TL"},
      {true, true, "2026/1 G1 110 TL"},
  };
  retype(w->dxDateEdit1, L("01.01.2026"));
  retype(w->dxDateEdit2, L("31.01.2026"));
  ASSERT_EQ(w->dxDateEdit1->date(), QDate(2026, 1, 1));
  ASSERT_EQ(w->dxDateEdit2->date(), QDate(2026, 1, 31));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Tarih1 " << c.from << ", Tarih2 " << c.to);
    for (auto [box, on] : {std::pair{w->CheckBox1, c.from}, {w->CheckBox2, c.to}}) {
      if (box->isChecked() == on) continue;
      box->setFocus();
      press(Qt::Key_Space);
      ASSERT_EQ(box->isChecked(), on);
    }
    filter(w);
    EXPECT_EQ(rows(w), L(c.rows));
  }
}

// The kind is a value of the statement, not part of its text: a kind with
// a quote finds nothing and breaks nothing.
TEST_P(AylikRapor, TheKindIsBound) {
  line("G1", at(2026, 1, 5), 100, 100);
  line("G1", at(2026, 1, 5), 5, 5, "TL", L("Genel Giderler' or 'a'='a"));
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  w->Gider_Sorgusu(L("Genel Giderler' or 'a'='a"));
  EXPECT_EQ(rows(w), L("2026/1 G1 5 TL"));
  w->Gider_Sorgusu(L("x' or '1'='1"));
  EXPECT_EQ(rows(w), QString());
}

// The amounts take the company's Fiyat_Duyar; "Excel'e Aktar" writes the
// grid as it shows, groups and their sums included, to the file the user
// names.
TEST_P(AylikRapor, ExcelWritesTheGroupedGridInTheCompanysFormat) {
  db->exec(L("UPDATE Sistem SET Fiyat_Duyar='#,##0.0'"));
  DataModule2->TableSistem.requery();
  line("G1", at(2026, 1, 5), 1000, 1000);
  line("G2", at(2026, 1, 7), 200.25, 200.25);
  line("G2", at(2026, 3, 7), 10, 10, "USD");
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  w->RadioGroup1Kendi->setFocus();
  press(Qt::Key_Space);
  w->RadioGroup2GenelGider->setFocus();
  press(Qt::Key_Space);
  filter(w);
  EXPECT_EQ(shown(w), L("[Döviz / Cari Kod: TL / G1 (1 kayıt) 1.000,0] G1 [Döviz / Cari Kod: TL / G2 (1 kayıt) 200,3] "
                        "G2 [Döviz / Cari Kod: USD / G2 (1 kayıt) 10,0] G2"));

  QTemporaryDir dir;
  const QString file = dir.filePath(L("gider.xlsx"));
  {
    dialogs::Script script;
    script.fileName(file);
    w->BitBtn3->click();
    EXPECT_EQ(messages(script), QStringList{L("Lütfen Bir Dosya İsmi Yazınız: ") + workstation::home()});
  }
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  for (const char* s : {"Döviz / Cari Kod: TL / G1 (1 kayıt)", "Döviz / Cari Kod: USD / G2 (1 kayıt)", "KİRA",
                        "ELEKTRİK", "FATURA", "Cari Kod", "Gider Grubu", "Kalan"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  const QString sheet = unzip(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(sheet.contains(L(">200.25<"))) << "the amount as a number";
}

// "Rapor Al" previews the shipped template over the rows (no template in
// the company's folder), saved from the preview as a PDF: the title, the
// choices, each row's month, account, name, group and amount, and each
// currency's total in its own group. The report the window hands out
// prints the same.
TEST_P(AylikRapor, TheReportPrintsTheRowsByCurrencyWithTheShippedTemplate) {
  line("G1", at(2026, 1, 5), 1000, 1000);
  line("G2", at(2026, 2, 7), 200, 200);
  line("G2", at(2026, 2, 9), 300, 10, "USD");
  line("G3", at(2026, 3, 1), 600, 20, "USD");
  TFormAylik_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  w->RadioGroup1Kendi->setFocus();
  press(Qt::Key_Space);
  filter(w);
  ASSERT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Genel_Gider_Tablo"))));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("gider.pdf"));
  Report report = w->Rapor();
  ASSERT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
  const QString texts = report.pageTexts(0).join(L("|"));
  for (const char* s : {"GENEL GİDER TABLOSU", "Kendi Dövizi Cinsinden", "Yıl+Ay", "Tüm Tarihler", "KİRA", "ELEKTRİK",
                        "SU", "SABİT", "FATURA", "2026", "1.000,00", "1.200,00", "30,00", "Toplam"})
    EXPECT_TRUE(texts.contains(L(s))) << s << " in " << texts.toStdString();
  // The lira group before the dollar group, each closing with its total.
  const QStringList page = report.pageTexts(0);
  const int liraTotal = int(page.indexOf(L("1.200,00"))), dollars = int(page.indexOf(L("USD")));
  EXPECT_GT(liraTotal, 0);
  EXPECT_GT(dollars, liraTotal);

  const QString viaButton = dir.filePath(L("rapor-al.pdf"));
  {
    dialogs::Script script;
    script.fileName(viaButton);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn4->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(viaButton)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(viaButton);
  for (const char* s : {"GENEL GİDER TABLOSU", "KİRA", "SU", "1.200,00", "30,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Genel_Gider_Tablo"))))
      << "the preview wrote a template";
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    const QString copy = QString::fromLocal8Bit(shots) + L("/Genel_Gider_Tablo.pdf");
    QFile::remove(copy);
    QFile::copy(pdf, copy);
  }
}
