// The stock transaction summary opened by the main window's commands on a
// whole company of each engine: the presets' lists and template names, the
// list rules and buttons, the printed template (the shipped one when the
// company lacks the built name), the result grid with its columns and
// export, the mail of the grid and the macros.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "TestSupport.h"
#include "common/BankaAra.h"
#include "data/DataModule4.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/NamedControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "reports/ReportsWindows.h"
#include "reports/Stok_Izlem_Ozet.h"

namespace {

using IzlemOzet = TFormStok_Izlem_Ozet;

QStringList sioTestEntries(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class StokIzlemOzet : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), folder.path()}});
    DataModule2->TableSistem.close();
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Cari_Kod", "Stok_Islem_Macro"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    card(L("K1"));
    card(L("K2"));
    db->exec(L("UPDATE Stok SET Mal_Grubu='KIRTASIYE', Mal_Adi='Kalem' WHERE Mal_Kodu='K1'"));
    db->exec(L("UPDATE Stok SET Mal_Grubu='KIRTASIYE', Mal_Adi='Defter' WHERE Mal_Kodu='K2'"));
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES ('C1', 'Ali', 'Veli')"));
    // Two sales and a sales return of K1, a sale of K2, a purchase of K1.
    line(doc("Faturalı Toptan Satış", QDate(2026, 3, 5)), "K1", 5, 50);
    line(doc("Toptan Satış", QDate(2026, 3, 9)), "K1", 3, 30);
    line(doc("Toptan Satış İade", QDate(2026, 3, 12)), "K1", 1, 10);
    line(doc("Faturalı Toptan Satış", QDate(2026, 3, 15)), "K2", 2, 40);
    line(doc("Faturalı Alış", QDate(2026, 3, 2)), "K1", 20, 120);
    mailed.clear();
    IzlemOzet::mailYaz = [this](const QString& s, const QString& r, const QString& b, const QString& a, int f) {
      mailed << QStringList{s, r, b, a, QString::number(f)};
    };
  }
  void TearDown() override {
    IzlemOzet::mailYaz = &TDataModule2::Mail_Yaz;
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  qint64 doc(const char* tur, const QDate& day) {
    db->exec(L("INSERT INTO Satis_Islem (Cari_Kod, Tarih, Islem_Turu, Belge_No) VALUES ('C1', :t, :i, 'B1')"),
             {{L("t"), QDateTime(day, QTime(10, 0))}, {L("i"), L(tur)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  void line(qint64 belge, const char* kod, double miktar, double tutar, const char* birim = "Adet") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Kalan, TLTutar, Kalan_Kendi, "
               "Kalan_Kdvsiz_Kendi, Fiyat_Kur, Depo, Stok) VALUES (:b, :m, :q, :u, :t, :t, :t, :t, 'TL', 'MERKEZ', 'EVET')"),
             {{L("b"), belge}, {L("m"), L(kod)}, {L("q"), miktar}, {L("u"), L(birim)}, {L("t"), tutar}});
  }

  IzlemOzet* open(const char* command) {
    if (!frame) mainWindow();
    if (!frame->runCommand(L(command))) return nullptr;
    IzlemOzet* w = FormStok_Izlem_Ozet;
    EXPECT_NE(w, nullptr) << command;
    if (w) showActive(w);
    return w;
  }

  // A run with output "Ekran": the grid's visible fields and captions, and
  // its rows as text, read while it is shown; the grid then closed.
  struct Grid {
    QString title;
    QStringList fields, captions;
    int rows = 0;
    bool shown = false;
  };
  static Grid runToScreen(IzlemOzet* w, dialogs::Script& script, const std::function<void(TFormStok_Islem_Ozet_Tablo&)>& more = {}) {
    Grid g;
    setRadioIndex(w->RadioGroup1, 2);
    script.onDialog([&g, more](QDialog& d) {
      auto* t = qobject_cast<TFormStok_Islem_Ozet_Tablo*>(&d);
      EXPECT_NE(t, nullptr) << d.objectName().toStdString();
      if (!t) return int(QDialog::Rejected);
      g.shown = true;
      g.title = t->windowTitle();
      for (const GridColumn& c : t->dxDBGrid1->columns())
        if (c.visible) {
          g.fields << c.fieldName;
          g.captions << c.caption;
        }
      g.rows = t->dxDBGrid1->model()->rowCount();
      if (more) more(*t);
      return int(QDialog::Rejected);
    });
    w->BitBtn1Click();
    return g;
  }

  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog && m.kind != dialogs::Kind::SaveFile) out << m.caption + L(": ") + m.text;
    return out;
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  QTemporaryDir folder;
  QVector<QStringList> mailed;
};
BALMO_ON_BOTH_ENGINES(StokIzlemOzet);

}  // namespace

// A family command opens a new child window each time, with its caption,
// its report key and the lists its boxes built in the order they were

// The column captions of the shipped summary and transaction templates fit
// their boxes (a printed box cuts its text at its width and the next
// caption stands right beside it): each caption, in its own font, is no
// wider than its box.
TEST(StokIzlemOzetSablon, EveryColumnCaptionFitsItsBox) {
  for (const char* name : {"S_O_R", "S_I_R"}) {
    SCOPED_TRACE(name);
    QFile file(L(":/templates/%1.kreport").arg(L(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression label(
        L("<report:label report:caption=\"([^\"]*)\"[^>]*svg:y=\"1\\.60cm\" svg:width=\"([0-9.]+)cm\"[^>]*>"
          "<report:text-style[^>]*fo:font-size=\"([0-9]+)\"( fo:font-weight=\"bold\")?"));
    int count = 0;
    for (auto it = label.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      QFont font(L("DejaVu Sans"));
      font.setPointSize(m.captured(3).toInt());
      font.setBold(!m.captured(4).isEmpty());
      const QFontMetricsF metrics(font);
      const double cm = metrics.horizontalAdvance(m.captured(1)) / metrics.fontDpi() * 2.54;
      EXPECT_LE(cm, m.captured(2).toDouble()) << m.captured(1).toStdString();
      ++count;
    }
    EXPECT_GE(count, 10);
  }
}

// ticked; the window starts as designed and closing it forgets it.
TEST_P(StokIzlemOzet, PresetsBuildTheListsInTheOrderTheBoxesWereTicked) {
  IzlemOzet* w = open("DepoveCariKodaGreStoklemzeti1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Stok İşlem Özeti"));
  EXPECT_EQ(Stok_Izlem_Rapor_Kodu, L("S_O_R"));
  EXPECT_EQ(sioTestEntries(w->ListBoxGrup), (QStringList{L("Depo"), L("Cari_Kod"), L("Stok_Kodu")}));
  EXPECT_EQ(sioTestEntries(w->ListBox3),
            (QStringList{L("Depo"), L("Cari_Kod"), L("Cari_Ad"), L("Cari_Soyad"), L("Stok_Kodu"), L("Stok_Adi"),
                         L("Stok_Grubu"), L("Birim"), L("Ay_Yil"), L("Satis_Mik"), L("Satis_Tutar"),
                         L("Satis_Iade_Mik"), L("Satis_Iade_Tutar"), L("Net_Satis_Mik"), L("Net_Satis_Tutar"),
                         L("Doviz")}));
  EXPECT_FALSE(w->CheckBox2->isChecked());
  EXPECT_TRUE(w->CheckBox1->isChecked());
  EXPECT_EQ(radioIndex(w->RadioGroup3), 1);
  EXPECT_EQ(radioIndex(w->RadioGroup1), 0);
  EXPECT_EQ(w->ComboBox4->currentText(), L("Hepsi"));
  EXPECT_EQ(w->dxCurrencyEdit1->value(), 1.0);
  EXPECT_EQ(w->RadioGroup4->findChildren<QRadioButton*>().value(0)->text(), L("TL Cinsinden"));
  screenshot(w, "Stok_Izlem_Ozet");
  if (auto* pages = w->findChild<QTabWidget*>(L("PageControl1"))) {
    pages->setCurrentIndex(1);
    screenshot(w, "Stok_Izlem_Ozet_Listeler");
    pages->setCurrentIndex(0);
  }

  // A transaction report: "Sonuç", no month field, its caption.
  IzlemOzet* r = open("AllemRaporuCariKod1Click");
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r, w);
  EXPECT_EQ(r->windowTitle(), L("Alış İşlem Raporu (Cari Kod)"));
  EXPECT_EQ(radioIndex(r->RadioGroup2), 1);
  EXPECT_FALSE(sioTestEntries(r->ListBox3).contains(L("Ay_Yil")));
  EXPECT_EQ(Stok_Izlem_Rapor_Kodu, L("S_I_R"));

  // The pop-up daily report runs the boxes' rules again: nothing doubles.
  IzlemOzet* d = open("MenuItem1Click");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), L("Satış İşlem Raporu"));
  EXPECT_TRUE(d->CheckBox2->isChecked());
  EXPECT_FALSE(d->CheckBox1->isChecked());
  EXPECT_EQ(d->DateTimePicker1->date(), QDate::currentDate());
  EXPECT_EQ(sioTestEntries(d->ListBox2), (QStringList{L("Stok_Grubu"), L("Stok_Kodu")}));
  EXPECT_EQ(sioTestEntries(d->ListBox3),
            (QStringList{L("Stok_Kodu"), L("Stok_Adi"), L("Stok_Grubu"), L("Birim"), L("Satis_Mik"),
                         L("Satis_Tutar"), L("Satis_Iade_Mik"), L("Satis_Iade_Tutar"), L("Net_Satis_Mik"),
                         L("Net_Satis_Tutar"), L("Doviz")}));
  EXPECT_EQ(d->width(), 553);

  d->BitBtn2->click();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormStok_Izlem_Ozet, nullptr);
}

// The template name a run builds, through the commands: the key, the
// grouping order, the critical choice, the kinds, the currency and the row
// limit; "Rapor Adı" replaces it for the run only.
TEST_P(StokIzlemOzet, TheRunNamesItsTemplate) {
  struct Case {
    const char* command;
    std::function<void(IzlemOzet*)> change;
    const char* sablon;
  };
  const Case cases[] = {
      {"Stoklemzeti2Click", {}, "S_O_R_S_S_SI_T"},
      {"AllemRaporuCariKod1Click", {}, "S_I_R_C_S_A_AI_T"},
      {"VerilenHediyezetiDepo1Click", {}, "S_O_R_D_S_VH_T"},
      {"DepoveCariKodaGreStoklemzeti1Click",
       [](IzlemOzet* w) {
         setRadioIndex(w->RadioGroup4, 1);
         w->SpinEdit1->setValue(5);
         setRadioIndex(w->RadioGroup5, 1);
       },
       "S_O_R_D_C_S_KS_S_SI_D_E"},
  };
  for (const Case& c : cases) {
    IzlemOzet* w = open(c.command);
    ASSERT_NE(w, nullptr);
    if (c.change) c.change(w);
    dialogs::Script script;
    const Grid g = runToScreen(w, script);
    EXPECT_TRUE(g.shown) << c.command;
    EXPECT_EQ(w->Label20->text(), L(c.sablon)) << c.command;
    EXPECT_EQ(Stok_Izlem_Rapor_Adi, L(c.sablon));
    EXPECT_EQ(messages(script), QStringList()) << c.command;
  }
  // "Rapor Adı": the grid prints that template; the label keeps the built one.
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  w->Edit17->setText(L("Benim_Sablonum"));
  dialogs::Script script;
  runToScreen(w, script);
  EXPECT_EQ(w->Label20->text(), L("S_O_R_S_S_SI_T"));
  EXPECT_EQ(w->cikti().sablon(), L("Benim_Sablonum"));
}

// "Yazıcı" without the company's template of the built name: a notice names
// it with ".Frf", then the shipped "S_O_R" prints the rows with the date
// range; "Rapor Düzenle" opens the designer, whose design saves under the
// built name, and the next run prints that design without a notice.
TEST_P(StokIzlemOzet, PrintsWithTheShippedTemplateWhenTheCompanyLacksTheBuiltOne) {
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  w->CheckBox2->setChecked(true);
  w->DateTimePicker1->setDate(QDate(2026, 3, 1));
  w->DateTimePicker2->setDate(QDate(2026, 3, 31));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("ozet.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    QStringList opened;
    script.onDialog([&](QDialog& p) {
      opened << p.objectName();
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1Click();
    EXPECT_EQ(messages(script), QStringList{L("Rapor: S_O_R_S_S_SI_T.Frf")});
    EXPECT_EQ(opened.size(), 1);
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  const QString aralik = tarihAralik(true, QDate(2026, 3, 1), QDate(2026, 3, 31), L("----"));
  for (const QString& s : QStringList{L("K1"), L("Kalem"), L("K2"), L("Defter"), L("80"), aralik})
    EXPECT_TRUE(printed.contains(s)) << s.toStdString() << " in " << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/S_O_R.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/S_O_R.pdf"));
  }

  {
    dialogs::Script script;
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << d.objectName();
      return int(QDialog::Rejected);
    });
    setRadioIndex(w->RadioGroup1, 1);
    w->BitBtn1Click();
    EXPECT_EQ(opened, QStringList{L("RaporTasarim")});
    EXPECT_EQ(w->cikti().Rapor().fileName(), QDir(folder.path()).filePath(L("S_O_R_S_S_SI_T.kreport")));
  }
  QFile shipped(L(":/templates/S_O_R.kreport"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray design = shipped.readAll();
  ASSERT_TRUE(design.contains("STOK İŞLEM ÖZETİ"));
  design.replace("STOK İŞLEM ÖZETİ", "AYLIK SATIS OZETI");
  QFile out(QDir(folder.path()).filePath(L("S_O_R_S_S_SI_T.kreport")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(design);
  out.close();
  const QString pdf2 = dir.filePath(L("ozet2.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf2);
    script.onDialog([&](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    setRadioIndex(w->RadioGroup1, 0);
    w->BitBtn1Click();
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_TRUE(pdfText(pdf2).contains(L("AYLIK SATIS OZETI")));

  // A transaction report falls back on "S_I_R"; "Peşin Kapatıldı" prints
  // "Nakit" and no date range.
  db->exec(L("UPDATE Satis_Islem SET Kalan_Miktar=0"));
  IzlemOzet* r = open("SatlemRaporu1Click");
  ASSERT_NE(r, nullptr);
  setRadioIndex(r->RadioGroup6, 1);
  const QString pdf3 = dir.filePath(L("rapor.pdf"));
  dialogs::Script script;
  script.fileName(pdf3);
  script.onDialog([&](QDialog& p) {
    if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
    return int(QDialog::Accepted);
  });
  r->BitBtn1Click();
  EXPECT_EQ(messages(script), QStringList{L("Rapor: S_I_R_S_S_SI_T.Frf")});
  EXPECT_EQ(r->cikti().sablon(), L("S_I_R"));
  const QString printed3 = pdfText(pdf3);
  for (const char* s : {"STOK İŞLEM RAPORU", "Nakit", "K1"}) EXPECT_TRUE(printed3.contains(L(s))) << s;
  EXPECT_FALSE(printed3.contains(L("----")));
}

// "Ekran": the grid shows the ListBox3 fields in order with their captions
// and the window's caption; "Grupla" groups it; "Excel" writes every row.
TEST_P(StokIzlemOzet, TheGridShowsTheFieldListAndExports) {
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  dialogs::Script script;
  script.fileName(dir.filePath(L("ozet")));
  bool written = false;
  const Grid g = runToScreen(w, script, [&](TFormStok_Islem_Ozet_Tablo& t) { written = t.excelKaydet(); });
  EXPECT_EQ(g.title, L("Satış Özeti"));
  EXPECT_EQ(g.fields, sioTestEntries(w->ListBox3));
  EXPECT_EQ(g.captions.mid(0, 4), (QStringList{L("Stok Kodu"), L("Stok Adı"), L("Stok Grubu"), L("Birim")}));
  EXPECT_TRUE(g.captions.contains(L("Net Satış Miktarı")));
  EXPECT_TRUE(g.captions.contains(L("Yıl/Ay")));
  EXPECT_EQ(g.rows, 2);  // K1 and K2 of March
  ASSERT_TRUE(written);
  const QString sheet = unzip(dir.filePath(L("ozet.XLSX")), "xl/sharedStrings.xml");
  for (const char* s : {"K1", "K2", "Kalem", "Satış Miktarı", "S. İade Miktarı"}) EXPECT_TRUE(sheet.contains(L(s))) << s;
  EXPECT_EQ(messages(script), QStringList());

  // Grouped by the first grouping entry among the fields: a heading row more
  // than the rows.
  w->CheckBox5->setChecked(true);
  dialogs::Script again;
  const Grid grouped = runToScreen(w, again);
  EXPECT_GT(grouped.rows, 2);
}

// "Mail Gönder" with "Ekran": the grid is not shown; its workbook, with the
// total row, goes to the mail folder and to the mail hook with the macro's
// name as subject and the dates in the body. Without the company's mail
// settings nothing is written and a warning says why.
TEST_P(StokIzlemOzet, MailGonderWritesTheWorkbookAndCallsTheMailHook) {
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  w->CheckBox6->setChecked(true);
  w->Edit16->setText(L("Aylık Satış"));
  const QString file = QDir(TDataModule4::mailFolder()).filePath(L("KVX_Rapor.xlsx"));
  QFile::remove(file);
  db->exec(L("UPDATE Ana_Sistem2 SET Firma_Adi='', Mail_Sistem_Adresi=''"));
  DataModule1->ADOQueryAna_Sistem2.close();
  {
    dialogs::Script script;
    const Grid g = runToScreen(w, script);
    EXPECT_FALSE(g.shown);
    EXPECT_EQ(messages(script), QStringList{L("Mail Gönderim: Mail Gönderim Ayarlarınız Yapılmamış Olabilir")});
    EXPECT_TRUE(mailed.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
  }
  db->exec(L("UPDATE Ana_Sistem2 SET Firma_Adi='FİRMA', Mail_Sistem_Adresi='FRM-7', Ana_Makine_Mail='patron@ornek.com.tr'"));
  DataModule1->ADOQueryAna_Sistem2.close();
  w->CheckBox2->setChecked(true);
  w->DateTimePicker1->setDate(QDate(2026, 3, 1));
  w->DateTimePicker2->setDate(QDate(2026, 3, 31));
  dialogs::Script script;
  const Grid g = runToScreen(w, script);
  EXPECT_FALSE(g.shown);
  EXPECT_EQ(messages(script), QStringList());
  ASSERT_EQ(mailed.size(), 1);
  const QString dates = tarihAralik(true, QDate(2026, 3, 1), QDate(2026, 3, 31), L("-"));
  EXPECT_EQ(mailed.first(), (QStringList{L("Aylık Satış"), L("patron@ornek.com.tr"), dates + L(" Aylık Satış"), file, L("1")}));
  ASSERT_TRUE(QFile::exists(file));
  const QString sheet = unzip(file, "xl/sharedStrings.xml");
  for (const char* s : {"K1", "ZZZ---TOPLAM:", "Satış Miktarı"}) EXPECT_TRUE(sheet.contains(L(s))) << s;
  QFile::remove(file);
}

// The list buttons: a field added once, moved and deleted; a sort field is
// added only while "Grup Sırası" is ticked, descending with "Ters", never
// twice and never when it is in the grouping order.
TEST_P(StokIzlemOzet, ListButtonsAndTheSortRules) {
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  const auto choose = [](QComboBox* c, const char* field) {
    c->setCurrentIndex(c->findText(L(field)));
    ASSERT_EQ(c->currentText(), L(field));
  };
  choose(w->ComboBox3, "Alis_Mik");
  w->SpeedButton16->click();
  w->SpeedButton16->click();
  EXPECT_EQ(sioTestEntries(w->ListBox3).count(L("Alis_Mik")), 1);
  EXPECT_EQ(sioTestEntries(w->ListBox3).last(), L("Alis_Mik"));
  w->ListBox3->setCurrentRow(w->ListBox3->count() - 1);
  w->SpeedButton17->click();
  EXPECT_EQ(sioTestEntries(w->ListBox3).at(w->ListBox3->count() - 2), L("Alis_Mik"));
  w->SpeedButton19->click();
  EXPECT_FALSE(sioTestEntries(w->ListBox3).contains(L("Alis_Mik")));
  w->ListBox3->setCurrentRow(0);
  w->SpeedButton17->click();  // at the top: nothing
  EXPECT_EQ(w->ListBox3->item(0)->text(), L("Stok_Kodu"));

  w->CheckBox1->setChecked(false);
  choose(w->ComboBox1, "Satis_Tutar");
  w->SpeedButton15->click();
  EXPECT_EQ(w->ListBox2->count(), 0);
  w->CheckBox1->setChecked(true);
  w->CheckBox3->setChecked(true);
  w->SpeedButton15->click();
  w->CheckBox3->setChecked(false);
  w->SpeedButton15->click();
  EXPECT_EQ(sioTestEntries(w->ListBox2), QStringList{L("Satis_Tutar Desc")});
  choose(w->ComboBox1, "Stok_Kodu");
  w->SpeedButton15->click();
  EXPECT_EQ(sioTestEntries(w->ListBox2), QStringList{L("Satis_Tutar Desc")});

  // Unticking a box leaves its fields but takes its grouping entry; ticking
  // "Alış" and "Alış İade" adds the purchase fields and their net.
  w->CheckBoxStok->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(sioTestEntries(w->ListBoxGrup).isEmpty());
  EXPECT_TRUE(sioTestEntries(w->ListBox3).contains(L("Stok_Adi")));
  w->CheckBoxAlis->click();
  w->CheckBoxAIade->click();
  EXPECT_TRUE(sioTestEntries(w->ListBox3).contains(L("Net_Alis_Tutar")));
  w->CheckBoxAlis->click();
  EXPECT_FALSE(sioTestEntries(w->ListBox3).contains(L("Alis_Mik")));
  EXPECT_TRUE(sioTestEntries(w->ListBox3).contains(L("Net_Alis_Mik")));
  // "Sonuç" takes the month field, "Özet" gives it back.
  setRadioIndex(w->RadioGroup2, 1);
  EXPECT_FALSE(sioTestEntries(w->ListBox3).contains(L("Ay_Yil")));
  setRadioIndex(w->RadioGroup2, 0);
  EXPECT_TRUE(sioTestEntries(w->ListBox3).contains(L("Ay_Yil")));
}

// A macro saved from one window restores every control in another, the
// grey "Stok Kodu" too; saving again updates the row; no name saves
// nothing.
TEST_P(StokIzlemOzet, AMacroRoundTripRestoresEveryControl) {
  IzlemOzet* w = open("AlnanKonsinyezetiDepoCariKod1Click");
  ASSERT_NE(w, nullptr);
  w->CheckBoxStok->setCheckState(Qt::PartiallyChecked);
  w->CheckBox4->setChecked(true);
  w->CheckBoxVHediye->setChecked(true);
  setRadioIndex(w->RadioGroup3, 0);
  setRadioIndex(w->RadioGroup4, 1);
  setRadioIndex(w->RadioGroup5, 2);
  setRadioIndex(w->RadioGroup1, 2);
  w->CheckBox1->setChecked(false);
  w->CheckBox5->setChecked(true);
  w->CheckBox6->setChecked(true);
  w->SpinEdit1->setValue(7);
  w->ComboBox4->setCurrentIndex(w->ComboBox4->findText(L(">=")));
  w->dxCurrencyEdit1->setValue(2.5);
  w->ComboBox5->setCurrentIndex(w->ComboBox5->findText(L("<>")));
  w->dxCurrencyEdit2->setValue(4);
  w->ListBox2->addItems({L("Satis_Tutar Desc"), L("Stok_Adi")});
  w->ListBoxGrup->setCurrentRow(0);
  w->SpeedButton9->click();  // Depo after Cari_Kod
  w->Edit17->setText(L("Ozel_Sablon"));
  {
    dialogs::Script script;
    w->BitBtn5Click();  // no name yet
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok_Islem_Macro")).toInt(), 0);
  w->Edit16->setText(L("Konsinye Aylık"));
  w->BitBtn5Click();
  w->BitBtn5Click();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok_Islem_Macro")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Grup_Mal_Kodu FROM Stok_Islem_Macro")).toString(), L("Gray"));

  const auto state = [](IzlemOzet* o) {
    QStringList s;
    for (QCheckBox* b : o->findChildren<QCheckBox*>()) s << b->objectName() + L("=") + QString::number(b->checkState());
    for (QGroupBox* g : {o->RadioGroup1, o->RadioGroup3, o->RadioGroup4, o->RadioGroup5})
      s << g->objectName() + L("=") + QString::number(radioIndex(g));
    for (QListWidget* l : {o->ListBoxGrup, o->ListBox2, o->ListBox3})
      s << l->objectName() + L("=") + sioTestEntries(l).join(L(","));
    s << o->Edit16->text() << o->Edit17->text() << QString::number(o->SpinEdit1->value()) << o->ComboBox4->currentText()
      << QString::number(o->dxCurrencyEdit1->value()) << o->ComboBox5->currentText()
      << QString::number(o->dxCurrencyEdit2->value());
    s.removeAll(L("CheckBox2=0"));  // a macro does not store the date filter
    return s;
  };
  const QStringList saved = state(w);
  EXPECT_TRUE(saved.contains(L("ListBoxGrup=Cari_Kod,Depo,Stok_Kodu,Stok_Grubu"))) << saved.join(L(" ")).toStdString();

  // Loaded through "Makro Çağır" into a window the sales summary opened.
  IzlemOzet* other = open("Stoklemzeti2Click");
  ASSERT_NE(other, nullptr);
  dialogs::Script script;
  QString listed;
  script.onDialog([&](QDialog& d) {
    auto* p = dynamic_cast<TFormBankaAra*>(&d);
    if (!p) return int(QDialog::Rejected);
    listed = d.windowTitle();
    return p->listDataset()->locate(p->listField(), L("Konsinye Aylık")) ? int(QDialog::Accepted)
                                                                         : int(QDialog::Rejected);
  });
  other->BitBtn4Click();
  EXPECT_EQ(listed, L("Macro İşlemi"));
  EXPECT_EQ(other->CheckBoxStok->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(state(other), saved);
  EXPECT_FALSE(other->Makro_Yukle(L("Yok Böyle")));
}

// A stored sort entry that is no field (SQL typed into the table) is left
// out of the display statement with one notice; the run goes on.
TEST_P(StokIzlemOzet, AStoredSortEntryHoldingSqlIsDroppedWithANotice) {
  db->exec(L("INSERT INTO Stok_Islem_Macro (Macro_Adi, Satis, Satis_Iade, Grup_Mal_Kodu, Grup_Sirala, "
             "Grup_Sirala_List, Ana_Sirala_List, Cikti_Birimi) VALUES ('Kirli', 'True', 'True', 'True', 'True', "
             ":g, :s, 2)"),
           {{L("g"), L("Stok_Kodu")}, {L("s"), L("Satis_Tutar Desc\n1;Delete From Stok")}});
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Makro_Yukle(L("Kirli")));
  EXPECT_EQ(sioTestEntries(w->ListBox2), (QStringList{L("Satis_Tutar Desc"), L("1;Delete From Stok")}));
  dialogs::Script script;
  const Grid g = runToScreen(w, script);
  EXPECT_TRUE(g.shown);
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.first().contains(L("1;Delete From Stok"))) << shown.first().toStdString();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok")).toInt(), 2);
  EXPECT_EQ(g.rows, 2);
}

// The keys: the focus starts on "Tarih"; Enter and Down move on, Up back;
// F5 in a range box opens its picker (Cancel empties the box); F11 runs;
// Ctrl+F9 and Ctrl+F10 size the window.
TEST_P(StokIzlemOzet, KeysMoveOpenPickersRunAndSize) {
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(focused(), w->CheckBox2);
  press(Qt::Key_Return);
  EXPECT_NE(focused(), w->CheckBox2);
  QWidget* next = focused();
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), w->CheckBox2);
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), next);

  {
    dialogs::Script script;
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << d.windowTitle();
      return int(QDialog::Rejected);
    });
    w->Edit3->setText(L("ESKİ"));
    w->Edit3->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(opened, QStringList{L("Depo Ara")});
    EXPECT_TRUE(w->Edit3->text().isEmpty());
  }
  {
    dialogs::Script script;
    setRadioIndex(w->RadioGroup1, 2);
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << d.objectName();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F11);
    EXPECT_EQ(opened, QStringList{L("FormStok_Islem_Ozet_Tablo")});
    EXPECT_EQ(w->Label20->text(), L("S_O_R_S_S_SI_T"));
  }
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(w->size(), QSize(557, 447));
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(w->size(), QSize(874, 569));
}

// Lines in a unit without a conversion add no quantity; the run names each
// item and unit once, in one warning after the run, and still shows the grid.
TEST_P(StokIzlemOzet, UnitsWithoutAConversionAreNamedOnceAfterTheRun) {
  line(doc("Toptan Satış", QDate(2026, 3, 20)), "K2", 1, 25, "Koli");
  line(doc("Toptan Satış", QDate(2026, 4, 21)), "K2", 2, 50, "Koli");
  line(doc("Toptan Satış", QDate(2026, 3, 22)), "K1", 2, 50, "Koli");
  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  const Grid g = runToScreen(w, script);
  EXPECT_TRUE(g.shown);
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 1) << shown.join(L(" | ")).toStdString();
  EXPECT_TRUE(shown.first().contains(L("K1/Koli"))) << shown.first().toStdString();
  EXPECT_TRUE(shown.first().contains(L("K2/Koli"))) << shown.first().toStdString();
  EXPECT_EQ(shown.first().count(L("K2/Koli")), 1);
}

// "Satış Özeti" lists the months of an item in date order, on the screen and
// in its print, whatever order the documents were entered in: 2025.12 comes
// after 2025.2 and before 2026.1, though its text sorts before 2025.2.
TEST_P(StokIzlemOzet, TheMonthsOfAnItemRunInDateOrder) {
  for (const char* t : {"Satis_Alt", "Satis_Islem"}) db->exec(L("DELETE FROM %1").arg(L(t)));
  const struct {
    const char* kod;
    QDate day;
  } moves[] = {{"K1", {2027, 1, 10}}, {"K2", {2026, 1, 4}}, {"K1", {2025, 2, 3}}, {"K1", {2025, 12, 8}},
               {"K1", {2026, 1, 20}}, {"K2", {2025, 1, 9}}, {"K1", {2025, 1, 15}}};
  for (const auto& m : moves) line(doc("Faturalı Toptan Satış", m.day), m.kod, 1, 10);
  const QStringList expected = {L("K1 2025.1"), L("K1 2025.2"), L("K1 2025.12"), L("K1 2026.1"),
                                L("K1 2027.1"), L("K2 2025.1"), L("K2 2026.1")};

  IzlemOzet* w = open("Stoklemzeti2Click");
  ASSERT_NE(w, nullptr);
  QStringList shown;
  dialogs::Script script;
  runToScreen(w, script, [&](TFormStok_Islem_Ozet_Tablo& t) {
    DataGrid* g = t.dxDBGrid1;
    const int kod = g->columnOf(L("Stok_Kodu")), ay = g->columnOf(L("Ay_Yil"));
    ASSERT_GE(kod, 0);
    ASSERT_GE(ay, 0);
    for (int r = 0; r < g->model()->rowCount(); ++r)
      shown << g->model()->index(r, kod).data().toString() + L(" ") + g->model()->index(r, ay).data().toString();
  });
  EXPECT_EQ(shown, expected);

  // The print of the same run: its months in the same order.
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("aylar.pdf"));
  dialogs::Script print;
  print.fileName(pdf);
  print.onDialog([](QDialog& p) {
    if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
    return int(QDialog::Accepted);
  });
  setRadioIndex(w->RadioGroup1, 0);
  w->BitBtn1Click();
  ASSERT_TRUE(QFile::exists(pdf));
  QStringList printed;
  const QRegularExpression month(L("(?<![\\d.,])20\\d\\d\\.\\d{1,2}(?![\\d.,])"));
  for (auto m = month.globalMatch(pdfText(pdf)); m.hasNext();) printed << m.next().captured();
  QStringList months;
  for (const QString& e : expected) months << e.section(QLatin1Char(' '), 1);
  EXPECT_EQ(printed, months);
}

// "&Kapat (Esc)" pressed with Alt+K and F11 typed before its click comes:
// the click (a button's press lasts a moment) lands while the preview runs
// its own loop. The window stays open under the preview and closes once it
// is over; nothing is freed twice and nothing reaches the program's catch.
TEST_P(StokIzlemOzet, AClosePressedBeforeThePreviewWaitsForIt) {
  IzlemOzet* w = open("AllemRaporu1Click");
  ASSERT_NE(w, nullptr);
  QPointer<IzlemOzet> window(w);
  setRadioIndex(w->RadioGroup1, 0);
  showActive(w, w->BitBtn1);
  const int escaped = escapedCount();
  dialogs::Script script;
  bool openWhilePreviewed = false;
  script.onDialog([&](QDialog& d) {
    // The preview's own loop, as the user sees it, ended a while after the click.
    QTimer::singleShot(400, &d, [&d] { d.reject(); });
    const int result = d.exec();
    openWhilePreviewed = !window.isNull() && window->isVisible();
    return result;
  });
  press(Qt::Key_K, Qt::AltModifier);
  press(Qt::Key_F11);
  EXPECT_TRUE(openWhilePreviewed);
  ASSERT_FALSE(window.isNull());
  QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 2000);
  EXPECT_EQ(frame->childWindows(), QList<QWidget*>());
  EXPECT_EQ(escapedCount(), escaped);
}
