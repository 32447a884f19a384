// The periodic status report opened by the main menu's "Dönemlik Durum
// Raporu" on a whole company of each engine: invoices and voucher lines
// written as the landed rules write them, the totals of a month and their
// net figure, the documents that do not count, ISO weeks with their year,
// the lines' own currencies, the date bounds typed in their boxes, the
// grid's sums, the print, the workbook and the chart of the lines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "reports/Gider_Rapor.h"
#include "reports/Grafik_Satis.h"
#include "reports/ReportsWindows.h"

namespace {

QDateTime grAt(int y, int m, int d, int h = 10, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

class GiderRapor : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y, Fiyat_Duyar=:f"), {{L("y"), home.path()}, {L("f"), L("#,##0.00")}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Satis_Islem", "Satis_Alt", "Fis_Turu", "Taksilat_Alt", "TahsilatMak"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    // A profile posting to the accounts and one that does not.
    for (const auto& [fis, entegre] : {std::pair{"FT", "True"}, {"FX", "False"}})
      db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES (:f, :e)"), {{L("f"), L(fis)}, {L("e"), L(entegre)}});
  }

  struct Belge {
    const char* tur = "Faturalı Toptan Satış";
    QDateTime tarih;
    double tl = 0;  // the line's local amount without VAT
    const char* fis = "FT";
    QVariant iptal = L("False");
    const char* kur = "TL";  // the line's own currency
    double kendi = 0;        // the line's own amount without VAT
  };
  // An invoice of one line: with VAT the amounts are 18% more.
  void belge(const Belge& b) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Faturalandi, Kalan_Banka, Cari_Kod) "
               "VALUES (:t, :d, :f, :i, 'C1')"),
             {{L("t"), L(b.tur)}, {L("d"), b.tarih}, {L("f"), L(b.fis)}, {L("i"), b.iptal}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, TLTutar, Kalan, Kalan_Kdvsiz_Kendi, Kalan_Kendi, "
               "Fiyat_Kur) VALUES (:n, 'M1', 1, :tl, :k, :kk, :kkk, :kur)"),
             {{L("n"), no},
              {L("tl"), b.tl},
              {L("k"), b.tl * 1.18},
              {L("kk"), b.kendi},
              {L("kkk"), b.kendi * 1.18},
              {L("kur"), L(b.kur)}});
  }
  // A voucher of one line of a kind: the local amount, the amount in its currency.
  void fis(const char* tur, const QDateTime& tarih, double tl, const char* doviz = "TL", double miktar = -1) {
    db->exec(L("INSERT INTO TahsilatMak (Musteri_No, Tarih, Islem_Turu) VALUES ('C1', :d, :t)"),
             {{L("d"), tarih}, {L("t"), L(tur)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong();
    db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Tarih, Islem_Turu, TLTutar, Doviz, Car_Kod, Miktar) "
               "VALUES (:n, :d, :t, :tl, :dv, 'C1', :m)"),
             {{L("n"), no}, {L("d"), tarih}, {L("t"), L(tur)}, {L("tl"), tl}, {L("dv"), L(doviz)},
              {L("m"), miktar < 0 ? tl : miktar}});
  }

  TFormGider_Raporlari* open() {
    if (!frame) mainWindow();
    dialogs::Script script;
    if (!frame->runCommand(L("dxBarButton54Click"))) return nullptr;
    auto* w = dynamic_cast<TFormGider_Raporlari*>(windows::findOpen(L("TFormGider_Raporlari")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }
  static void choose(QGroupBox* group, int item) {
    auto* b = group->findChild<QRadioButton*>(group->objectName() + L("_%1").arg(item));
    ASSERT_NE(b, nullptr);
    b->click();
  }
  static void filter(TFormGider_Raporlari* w) {
    dialogs::Script script;
    w->BitBtn1->click();
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  }
  // The work table's rows as "Yil/Ay/Doviz:Satis,Satis_Iade,Alis,Alis_Iade,Gider,Maas,Borc,Alacak=net".
  static QString rows(TFormGider_Raporlari* w) {
    Dataset& t = w->ADOQueryDurumum;
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
      QStringList v;
      for (const char* f : {"Toplam_Satis", "Toplam_Satis_Iade", "Toplam_Alis", "Toplam_Alis_Iade", "Genel_Gider",
                            "Personel_Maas", "Cari_Borclandir", "Cari_Alacaklandir"})
        v << QString::number(t.field(L(f)).asFloat());
      out << t.field(L("Yil")).asString() + L("/") + t.field(L("Ay")).asString() + L("/") +
                 t.field(L("Doviz")).asString() + L(":") + v.join(L(",")) + L("=") +
                 QString::number(t.field(L("Genel_Cari_Durum")).asFloat());
    }
    return out.join(L(" "));
  }
  static QString points(QtCharts::QAbstractSeries* s) {
    auto* l = qobject_cast<QtCharts::QLineSeries*>(s);
    if (!l) return L("not a line");
    QStringList out;
    for (const QPointF& p : l->pointsVector()) out << QString::number(p.x()) + L(":") + QString::number(p.y());
    return out.join(L(","));
  }
  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(GiderRapor);

}  // namespace

// March: sales of 100 and purchases of 60 give one row "03" with the net
// 40; with VAT the document amounts with VAT. Then the month's returns,
// expenses, salaries and vouchers: 100 + 5 + 8 - 10 - 60 - 4 - 20 - 15 = 4.
// A profile that does not post to accounts and a cancelled document do not
// count; a document without the cancel flag does. The service columns stay
// 0 with their flags off; each run leaves only its own rows.
TEST_P(GiderRapor, TheMonthsTotalsAndTheirNetFigure) {
  belge({.tarih = grAt(2024, 3, 10), .tl = 60});
  belge({.tur = "Faturalı Perakende Satış", .tarih = grAt(2024, 3, 11), .tl = 30, .iptal = QVariant()});
  belge({.tur = "Express Kasa", .tarih = grAt(2024, 3, 12), .tl = 10});
  belge({.tur = "Faturalı Alış", .tarih = grAt(2024, 3, 15), .tl = 60});
  belge({.tarih = grAt(2024, 3, 16), .tl = 1000, .fis = "FX"});
  belge({.tarih = grAt(2024, 3, 17), .tl = 1000, .iptal = L("True")});
  TFormGider_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Dönemlik Durum Raporu"));
  EXPECT_EQ(FormGider_Raporlari, w);
  filter(w);
  EXPECT_EQ(rows(w), L("2024/03/TL:100,0,60,0,0,0,0,0=40"));
  choose(w->RadioGroup2, 1);  // "Fiyat+Kdv"
  filter(w);
  EXPECT_EQ(rows(w), L("2024/03/TL:118,0,70.8,0,0,0,0,0=47.2"));
  choose(w->RadioGroup2, 0);

  belge({.tur = "Express İade", .tarih = grAt(2024, 3, 20), .tl = 6});
  belge({.tur = "Faturalı Toptan Satış İade", .tarih = grAt(2024, 3, 20), .tl = 4});
  belge({.tur = "Faturalı Alış İade", .tarih = grAt(2024, 3, 21), .tl = 5});
  fis("Genel Giderler", grAt(2024, 3, 22), 20);
  fis("Personel Maaş", grAt(2024, 3, 23), 15);
  fis("Cari Borçlandır", grAt(2024, 3, 24), 8);
  fis("Cari Alacaklandır", grAt(2024, 3, 25), 4);
  fis("Tahsilat", grAt(2024, 3, 25), 500);  // a receipt is none of the four kinds
  filter(w);
  EXPECT_EQ(rows(w), L("2024/03/TL:100,10,60,5,20,15,8,4=4"));
  Connection& rapor = DataModule1->ADOZNTRapor;
  EXPECT_EQ(rapor.scalar(L("SELECT COUNT(*) FROM Genel_Durumum")).toInt(), 1);
  EXPECT_EQ(rapor.scalar(L("SELECT Teknik_Servis_Geliri FROM Genel_Durumum")).toDouble(), 0.0);
  EXPECT_EQ(rapor.scalar(L("SELECT Teknik_Servis_GeliriT FROM Genel_Durumum")).toString(), L("False"));
  EXPECT_EQ(rapor.scalar(L("SELECT Toplam_Satis_T FROM Genel_Durumum")).toString(), L("True"));
  screenshot(w, "Gider_Rapor");
}

// "Hafta" groups by ISO week with the year the week belongs to: 14.02.2024
// is week "07" of 2024, 30.12.2024 week "01" of 2025, and the column is
// captioned "Hafta"; "Ay" puts 30.12.2024 back into December 2024.
TEST_P(GiderRapor, WeeksAreIsoWeeksOfTwoDigits) {
  belge({.tarih = grAt(2024, 2, 14), .tl = 70});
  belge({.tarih = grAt(2024, 12, 30), .tl = 10});
  TFormGider_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  choose(w->RadioGroup3, 1);
  filter(w);
  EXPECT_EQ(rows(w), L("2024/07/TL:70,0,0,0,0,0,0,0=70 2025/01/TL:10,0,0,0,0,0,0,0=10"));
  const int ay = w->dxDBGrid1->columnOf(L("Ay"));
  EXPECT_EQ(w->dxDBGrid1->model()->headerData(ay, Qt::Horizontal).toString(), L("Hafta"));
  choose(w->RadioGroup3, 0);
  filter(w);
  EXPECT_EQ(rows(w), L("2024/02/TL:70,0,0,0,0,0,0,0=70 2024/12/TL:10,0,0,0,0,0,0,0=10"));
  EXPECT_EQ(w->dxDBGrid1->model()->headerData(ay, Qt::Horizontal).toString(), L("Ay"));
}

// "Kendi Dövizi": a month of USD and EUR invoices and a USD expense gives a
// row per currency with the lines' own amounts; "YTL Cinsinden" one row in
// the company's currency.
TEST_P(GiderRapor, OwnCurrenciesGiveARowEach) {
  belge({.tarih = grAt(2024, 3, 5), .tl = 300, .kur = "USD", .kendi = 10});
  belge({.tarih = grAt(2024, 3, 6), .tl = 660, .kur = "EUR", .kendi = 20});
  fis("Genel Giderler", grAt(2024, 3, 7), 90, "USD", 3);
  TFormGider_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  choose(w->RadioGroup1, 1);
  filter(w);
  EXPECT_EQ(rows(w), L("2024/03/EUR:20,0,0,0,0,0,0,0=20 2024/03/USD:10,0,0,0,3,0,0,0=7"));
  choose(w->RadioGroup1, 0);
  filter(w);
  EXPECT_EQ(rows(w), L("2024/03/TL:960,0,0,0,90,0,0,0=870"));
}

// The date bounds typed in their boxes, each on its own and whole days:
// "Tarih2" alone bounds from above only (the last evening counts, the next
// morning not, an old document does); with "Tarih1" the old one goes too.
TEST_P(GiderRapor, EachDateBoundsOnItsOwn) {
  belge({.tarih = grAt(2020, 1, 1), .tl = 1});
  belge({.tarih = grAt(2024, 3, 31, 23, 30), .tl = 10});
  fis("Genel Giderler", grAt(2024, 3, 31, 23, 45), 2);
  belge({.tarih = grAt(2024, 4, 1, 0, 0), .tl = 100});
  TFormGider_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  w->CheckBox2->click();
  retype(w->dxDateEdit2, L("31.03.2024"));
  filter(w);
  EXPECT_EQ(w->dxDateEdit2->date(), QDate(2024, 3, 31));
  EXPECT_EQ(rows(w), L("2020/01/TL:1,0,0,0,0,0,0,0=1 2024/03/TL:10,0,0,0,2,0,0,0=8"));
  w->CheckBox1->click();
  retype(w->dxDateEdit1, L("01.03.2024"));
  filter(w);
  EXPECT_EQ(rows(w), L("2024/03/TL:10,0,0,0,2,0,0,0=8"));
}

// The grid sums the nine amounts in the footer in the settings' pattern;
// the print and the workbook carry the rows. "Grafik" draws the six lines
// over the periods, "Ort. Sat2" the running average of sales (January 100,
// March (100 + 50) / 2) and "Ort. Sat." the mean of "Satış" across it.
TEST_P(GiderRapor, TheGridThePrintAndTheChart) {
  belge({.tarih = grAt(2024, 1, 10), .tl = 100});
  belge({.tarih = grAt(2024, 3, 10), .tl = 50});
  belge({.tur = "Faturalı Alış", .tarih = grAt(2024, 3, 11), .tl = 1234.5});
  fis("Personel Maaş", grAt(2024, 1, 12), 30);
  TFormGider_Raporlari* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Toplam_Satis")), L("150,00"));
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Toplam_Alis")), L("1.234,50"));
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Genel_Cari_Durum")), L("-1.114,50"));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("durum.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn3->click();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(pdf);
  for (const char* s : {"DÖNEMLİK DURUM RAPORU", "2024", "01", "03", "1.234,50", "-1.184,50", "70,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  // Every caption stands apart from its neighbours, and the currency's
  // totals close its rows as on the screen's footer (by hand: net 70 -
  // 1.184,50 = -1.114,50; sales 100 + 50; purchases 1.234,50; salaries 30).
  QStringList captions, totals;
  for (QString line : printed.split(QLatin1Char('\n'))) {
    line = line.simplified();
    if (line.startsWith(L("Döviz "))) captions << line;
    if (line.startsWith(L("TL Toplam"))) totals << line;
  }
  EXPECT_EQ(captions, QStringList{L("Döviz Yıl Ay Genel Durum Toplam Satış T. Satış İade Toplam Alış T. Alış İade "
                                    "Genel Gider Personel Maaş Cari Borçlandır Cari Alacaklandır")})
      << printed.toStdString();
  EXPECT_EQ(totals, QStringList{L("TL Toplam -1.114,50 150,00 0,00 1.234,50 0,00 0,00 30,00 0,00 0,00")})
      << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Genel_Durumum.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Genel_Durumum.pdf"));
  }

  const QString xlsx = dir.filePath(L("durum.xlsx"));
  {
    dialogs::Script script;
    script.fileName(xlsx);
    w->BitBtn2->click();
  }
  ASSERT_TRUE(QFile::exists(xlsx));
  const QString strings = unzip(xlsx, "xl/sharedStrings.xml") + unzip(xlsx, "xl/worksheets/sheet1.xml");
  for (const char* s : {"Toplam Satış", "Cari Alacaklandır", "1234.5"})
    EXPECT_TRUE(strings.contains(L(s))) << s;

  QStringList names, satis, ort2, ort;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* g = qobject_cast<TFormGrafik_Satis*>(&d);
      EXPECT_NE(g, nullptr);
      if (!g) return int(QDialog::Rejected);
      EXPECT_FALSE(g->ComboBox1->isVisibleTo(g));
      EXPECT_FALSE(g->BitBtnCiz->isVisibleTo(g));
      EXPECT_FALSE(g->Panel2->isVisibleTo(g));
      for (QtCharts::QAbstractSeries* s : g->chart()->series()) {
        names << s->name();
        if (s->name() == L("Satış")) satis << points(s);
        if (s->name() == L("Ort. Sat2")) ort2 << points(s);
        if (s->name() == L("Ort. Sat.")) ort << points(s);
      }
      screenshot(g, "Gider_Rapor_Grafik");
      g->BitBtnKapat->click();
      return g->result();
    });
    w->BitBtn5->click();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(names, (QStringList{L("Satış"), L("Satış İade"), L("Alış"), L("Alış İade"), L("Gider"), L("Maaş"),
                                L("Ort. Sat2"), L("Ort. Sat.")}));
  EXPECT_EQ(satis, QStringList{L("0:100,1:50")});
  EXPECT_EQ(ort2, QStringList{L("0:100,1:75")});
  EXPECT_EQ(ort, QStringList{L("0:75,1:75")});
}
