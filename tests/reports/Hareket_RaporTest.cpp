// The stock movement report opened by the "Hareket Raporları" commands on
// a whole company of each engine: document lines written with the columns
// the document rules write, the running balances per group, the payment
// breakdown of invoices and the printed template.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "common/ReportFrame.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/NamedControls.h"
#include "platform/Workstation.h"
#include "platform/Report.h"
#include "reports/Hareket_Rapor.h"
#include "reports/ReportsWindows.h"

namespace {

QDateTime hrAt(int d, int h = 10) { return QDateTime(QDate(2026, 1, d), QTime(h, 0)); }

class HareketRapor : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Kapali_Fatura", "Satis_Alt", "Satis_Islem", "Musteri", "Transfer_Depo", "Transfer_Depo_Alt"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    card(L("A"));
    card(L("B"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'Ali', 'Veli')"));
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  // A document header; returns its Kayit_No.
  qint64 belge(const char* tur, double genelToplam = 0) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Cari_Kod, Fatura_No, Belge_No, Irsaliye_No, Faturalandi, "
               "Personel_No, Kalan_Banka, Genel_Toplam, Pesinat, Kalan_Miktar) "
               "VALUES (:t, :d, 'C1', 7, 'B-7', 'I-7', 'Fatura', 'P1', 'False', :g, 0, 0)"),
             {{L("t"), L(tur)}, {L("d"), hrAt(1)}, {L("g"), genelToplam}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A stock line of the document.
  void satir(qint64 no, const char* tur, const char* mal, const char* genel, double miktar, double tutar,
             const QDateTime& tarih, const char* depo = "D1") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Depo, Tarih, "
               "Stok, Genel_Islem, Fiyat, Fiyat_Kur, TLTutar, Kalan, Kalan_Kendi, Kalan_Kdvsiz_Kendi, Musteri_No) "
               "VALUES (:n, :t, :k, :a, :m, 'Adet', :d, :tar, 'EVET', :g, :f, 'TL', :tl, :kalan, :tl, :tl, 'M1')"),
             {{L("n"), no},
              {L("t"), L(tur)},
              {L("k"), L(mal)},
              {L("a"), QString(L(mal) + L(" adı"))},
              {L("m"), miktar},
              {L("d"), L(depo)},
              {L("tar"), tarih},
              {L("g"), L(genel)},
              {L("f"), miktar ? tutar / miktar : 0.0},
              {L("tl"), tutar},
              {L("kalan"), tutar * 1.2}});
  }
  void odeme(qint64 no, const char* tur, double tutar, const char* hesap = "", const char* banka = "",
             const char* tip = "") {
    db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, TLTutar, Hesap_No_1, Banka, Islem_Tipi) "
               "VALUES (:n, :t, :tl, :h, :b, :i)"),
             {{L("n"), no}, {L("t"), L(tur)}, {L("tl"), tutar}, {L("h"), L(hesap)}, {L("b"), L(banka)}, {L("i"), L(tip)}});
  }

  TFormHareket_Rapor* open(const char* command) {
    if (!frame) mainWindow();
    if (!frame->runCommand(L(command))) return nullptr;
    auto* w = dynamic_cast<TFormHareket_Rapor*>(windows::findOpen(L("TFormHareket_Rapor")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // "Ok" with the output "Ekran": the result grid comes up and is closed.
  static void runOnScreen(TFormHareket_Rapor* w, QStringList* captions = nullptr) {
    dialogs::Script script;
    script.onDialog([captions](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), L("Stok Hareket Ekranı"));
      if (auto* g = qobject_cast<TFormHareket_Ekran*>(&d); g && captions)
        for (const GridColumn& c : g->dxDBGrid1->columns())
          if (c.visible) *captions << c.caption;
      return int(QDialog::Rejected);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    for (const auto& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.text.toStdString();
  }

  // A column of the work table as the last run left it, "" for no value.
  static QString column(TFormHareket_Rapor* w, const char* name) {
    Dataset& t = w->TableStok_Hareket;
    QStringList out;
    for (int r = 0; r < t.recordCount(); ++r) {
      const QVariant v = t.valueAt(r, t.field(L(name)).index());
      out << (v.isNull() ? QString() : v.type() == QVariant::String ? v.toString() : QString::number(v.toDouble()));
    }
    return out.join(L(","));
  }
};
BALMO_ON_BOTH_ENGINES(HareketRapor);

}  // namespace

// "Stok Hareket Raporlari" groups by item: the running totals restart at
// each new item, incoming lines add to the remaining stock and value,
// outgoing ones take from it, and a line that neither enters nor leaves
// keeps its running columns empty and the balance as it was. A warehouse
// transfer line takes its number from the transfer document.
TEST_P(HareketRapor, RunningBalancesRestartPerItem) {
  const qint64 alis = belge("Faturalı Alış");
  const qint64 satis = belge("Faturalı Toptan Satış");
  satir(alis, "Faturalı Alış", "A", "Giriş", 10, 100, hrAt(2));
  satir(satis, "Faturalı Toptan Satış", "A", "Çıkış", 3, 45, hrAt(3));
  satir(satis, "Faturalı Toptan Satış", "A", "Çıkış", 4, 60, hrAt(4));
  satir(satis, "Faturalı Toptan Satış", "A", "", 9, 90, hrAt(5));
  db->exec(L("INSERT INTO Transfer_Depo (Tarih, Evrak_no) VALUES (:t, 'TR-1')"), {{L("t"), hrAt(6)}});
  const qint64 tr = db->scalar(L("SELECT MAX(Kayit_no) FROM Transfer_Depo")).toLongLong();
  db->exec(L("INSERT INTO Transfer_Depo_Alt (Stok_Kodu, Miktar, Birim, Doviz, Kdv_Oran, Kdv_Durum, Sira_no) "
             "VALUES ('B', 5, 'Adet', 'TL', 0, 'Hariç', :s)"),
           {{L("s"), tr}});
  const qint64 alt = db->scalar(L("SELECT MAX(Kayit_no) FROM Transfer_Depo_Alt")).toLongLong();
  satir(-alt, "Depo Fişi", "B", "Giriş", 5, 50, hrAt(6), "D2");

  TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Stok Hareketi"));
  EXPECT_EQ(w->Label6->text(), L("Stok_Hareket_Rapor"));
  QStringList grup;
  for (int i = 0; i < w->CheckListBoxGrup->count(); ++i)
    grup << w->CheckListBoxGrup->item(i)->text() + (w->CheckListBoxGrup->item(i)->checkState() == Qt::Checked ? L("+") : L("-"));
  EXPECT_EQ(grup.join(L(",")), L("Fiyat_Kur-,Mal_Kodu+"));
  QStringList captions;
  runOnScreen(w, &captions);
  EXPECT_TRUE(captions.contains(L("Görünür Stok")));
  EXPECT_EQ(column(w, "Stok_Kodu"), L("A,A,A,A,B"));
  EXPECT_EQ(column(w, "Gorunur_Stok"), L("10,7,3,,5"));
  EXPECT_EQ(column(w, "Giris"), L("10,10,10,,5"));
  EXPECT_EQ(column(w, "Cikis"), L("0,3,7,,0"));
  EXPECT_EQ(column(w, "Gorunur_Tutar"), L("100,55,-5,,50"));
  EXPECT_EQ(column(w, "G_Miktar"), L("10,,,,5"));
  EXPECT_EQ(column(w, "C_Tutar"), L(",45,60,,"));
  EXPECT_EQ(column(w, "Cari_Ad"), L("Ali,Ali,Ali,Ali,Ali"));
  EXPECT_EQ(column(w, "Belge_No"), L("7 B-7 I-7,7 B-7 I-7,7 B-7 I-7,7 B-7 I-7,TR-1"));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + L("/Hareket_Rapor.png"));

  // "Fiyat+Kdv" takes the amounts with VAT; with no grouping ticked the
  // lines run by date alone, the balance never restarts, and the grid
  // hides the quantity columns.
  setRadioIndex(w->RadioGroup3, 1);
  w->CheckListBoxGrup->item(1)->setCheckState(Qt::Unchecked);
  captions.clear();
  runOnScreen(w, &captions);
  EXPECT_FALSE(captions.contains(L("Görünür Stok")));
  EXPECT_EQ(column(w, "Gorunur_Tutar"), L("120,66,-6,,54"));
}

// With "Ödeme Şekillerinide Hesapla" an invoice's lines carry its payment
// rows in order, each share of the document's total; the rest left on the
// account is one of them. A document of no total gives every share 0.
TEST_P(HareketRapor, PaymentSlotsComeFromTheInvoicesPaymentRows) {
  const struct {
    double toplam;
    const char* oranlar;
  } cases[] = {{1000, "0.4|0.3|0.3"}, {0, "0|0|0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toplam);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Kapali_Fatura"));
    // A down payment of 400 is the header's Pesinat with 600 left to pay;
    // the card row and the rest row are its payment rows.
    const qint64 no = belge("Faturalı Toptan Satış", c.toplam);
    db->exec(L("UPDATE Satis_Islem SET Pesinat=400, Kalan_Miktar=:k, Kalan_Doviz_Kur=1 WHERE Kayit_No=:n"),
             {{L("k"), c.toplam ? 600.0 : 0.0}, {L("n"), no}});
    satir(no, "Faturalı Toptan Satış", "A", "Çıkış", 1, 1000, hrAt(2));
    odeme(no, "Visa", 300, "TR12", "Ziraat");
    odeme(no, "Açık Hesap", 300, "", "", "*");
    TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
    ASSERT_NE(w, nullptr);
    w->CheckBox1->setChecked(true);
    runOnScreen(w);
    EXPECT_EQ(column(w, "Odeme_Sekli1") + L("|") + column(w, "Odeme_Sekli2") + L("|") + column(w, "Odeme_Sekli3"),
              L("Nakit|Visa|Açık Hesap"));
    EXPECT_EQ(column(w, "Odeme_Oran1") + L("|") + column(w, "Odeme_Oran2") + L("|") + column(w, "Odeme_Oran3"),
              L(c.oranlar));
    EXPECT_EQ(column(w, "Odeme_Banka2"), L("TR12 Ziraat"));
    EXPECT_EQ(column(w, "Odeme_Sekli4"), QString());
    // Unticked, no slot is written.
    w->CheckBox1->setChecked(false);
    runOnScreen(w);
    EXPECT_EQ(column(w, "Odeme_Sekli1") + column(w, "Odeme_Sekli2"), QString());
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Stok Hareket Raporları (Depo)" prints its own shipped template over the
// work table with the date range joined by "-".
TEST_P(HareketRapor, TheWarehouseCommandPrintsItsTemplate) {
  const qint64 alis = belge("Faturalı Alış");
  satir(alis, "Faturalı Alış", "A", "Giriş", 10, 100, hrAt(2));
  satir(alis, "Faturalı Alış", "B", "Giriş", 4, 40, hrAt(20));
  TFormHareket_Rapor* w = open("StokHareketRaporlarDepo1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Label6->text(), L("Stok_Hareket_Rapor_Depo"));
  w->CheckBox2->setChecked(true);
  w->DateTimePicker1->setDate(QDate(2026, 1, 1));
  w->DateTimePicker2->setDate(QDate(2026, 1, 10));
  setRadioIndex(w->RadioGroup1, 0);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("hareket.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  const QString aralik = tarihAralik(true, QDate(2026, 1, 1), QDate(2026, 1, 10), L("-"));
  for (const QString& s : {L("STOK HAREKET RAPORU (DEPO)"), aralik, L("A adı"), L("Faturalı Alış")})
    EXPECT_TRUE(printed.contains(s)) << s.toStdString() << " in " << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("B adı")));
}

// Each movement print groups its lines by the command's keys and closes
// the innermost group with its totals; a sale prints its outgoing amount.
// Worked out by hand: A bought 10 for 100 in D1 and 5 for 60 in D2, B
// bought 4 for 40 in D1, A sold 3 for 45 from D1. By item: A 15 in, 3 out,
// 12 left, 160 in, 45 out, 115 left; B 4, 0, 4, 40, 0, 40. By item and
// warehouse: A/D1 10, 3, 7, 100, 45, 55; A/D2 5, 0, 5, 60, 0, 60. By
// warehouse only the amounts are added up (D1 140, 45, 95), quantities of
// different items never.
TEST_P(HareketRapor, EachMovementPrintGroupsItsLinesAndTotalsEachGroup) {
  const qint64 alis = belge("Faturalı Alış");
  satir(alis, "Faturalı Alış", "A", "Giriş", 10, 100, hrAt(2));
  satir(alis, "Faturalı Alış", "A", "Giriş", 5, 60, hrAt(3), "D2");
  satir(alis, "Faturalı Alış", "B", "Giriş", 4, 40, hrAt(4));
  const qint64 satis = belge("Faturalı Toptan Satış");
  satir(satis, "Faturalı Toptan Satış", "A", "Çıkış", 3, 45, hrAt(5));
  const struct {
    const char* command;
    QStringList headings, totals;
  } cases[] = {
      {"StokHareketRaporlari1Click",
       {L("Stok Kodu: A A adı Adet"), L("Stok Kodu: B B adı Adet")},
       {L("Toplam 15 3 12 160,00 45,00 115,00 TL"), L("Toplam 4 0 4 40,00 0,00 40,00 TL")}},
      {"StokHareketRaporlarDepo1Click",
       {L("Stok Kodu: A A adı Adet"), L("Depo: D1"), L("Stok Kodu: A A adı Adet"), L("Depo: D2"),
        L("Stok Kodu: B B adı Adet"), L("Depo: D1")},
       {L("Toplam 10 3 7 100,00 45,00 55,00 TL"), L("Toplam 5 0 5 60,00 0,00 60,00 TL"),
        L("Toplam 4 0 4 40,00 0,00 40,00 TL")}},
      {"DepoHareketRaporlar1Click",
       {L("Depo: D1"), L("Depo: D2")},
       {L("Toplam 140,00 45,00 95,00 TL"), L("Toplam 60,00 0,00 60,00 TL")}},
      {"CariHesapHareketi1Click", {L("Cari Kod: M1 Ali Veli")}, {L("Toplam 200,00 45,00 155,00 TL")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormHareket_Rapor* w = open(c.command);
    ASSERT_NE(w, nullptr);
    setRadioIndex(w->RadioGroup1, 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("hareket.pdf"));
    {
      dialogs::Script script;
      script.fileName(pdf);
      script.onDialog([](QDialog& p) {
        if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
        return int(QDialog::Accepted);
      });
      w->BitBtn1->click();
      EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
      const QString copy = QString::fromLocal8Bit(shots) + L("/") + w->Label6->text() + L(".pdf");
      QFile::remove(copy);
      QFile::copy(pdf, copy);
    }
    const QString printed = pdfText(pdf);
    QStringList headings, totals, sale;
    for (QString line : printed.split(QLatin1Char('\n'))) {
      line = line.simplified();
      if (line.startsWith(L("Stok Kodu:")) || line.startsWith(L("Depo:")) || line.startsWith(L("Cari Kod:")))
        headings << line;
      else if (line.startsWith(L("Toplam")))
        totals << line;
      else if (line.contains(L("Faturalı Toptan Satış")))
        sale << line;
    }
    EXPECT_EQ(headings, c.headings) << printed.toStdString();
    EXPECT_EQ(totals, c.totals) << printed.toStdString();
    ASSERT_EQ(sale.size(), 1) << printed.toStdString();
    EXPECT_TRUE(sale.first().contains(L(" 45,00 "))) << sale.first().toStdString();
    w->close();
  }
}

// "Kendi Döviz Cinsinden" ticks the currency grouping: the lines run by
// currency first, each currency's balance on its own, in the line's
// currency. A start day after the end day is refused with a message and
// the last run's rows stay.
TEST_P(HareketRapor, OwnCurrencyRestartsPerCurrencyAndBadDatesWriteNothing) {
  const qint64 alis = belge("Faturalı Alış");
  satir(alis, "Faturalı Alış", "A", "Giriş", 10, 100, hrAt(2));
  satir(alis, "Faturalı Alış", "A", "Giriş", 2, 30, hrAt(3));
  db->exec(L("UPDATE Satis_Alt SET Fiyat_Kur='USD' WHERE Miktar=2"));
  TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
  ASSERT_NE(w, nullptr);
  setRadioIndex(w->RadioGroup4, 1);
  EXPECT_EQ(w->CheckListBoxGrup->item(0)->checkState(), Qt::Checked);
  runOnScreen(w);
  EXPECT_EQ(column(w, "Doviz"), L("TL,USD"));
  EXPECT_EQ(column(w, "Gorunur_Stok"), L("10,2"));
  setRadioIndex(w->RadioGroup4, 0);
  EXPECT_EQ(w->CheckListBoxGrup->item(0)->checkState(), Qt::Unchecked);
  runOnScreen(w);
  EXPECT_EQ(column(w, "Gorunur_Stok"), L("10,12"));

  w->CheckBox2->setChecked(true);
  w->DateTimePicker1->setDate(QDate(2026, 2, 1));
  w->DateTimePicker2->setDate(QDate(2026, 1, 1));
  dialogs::Script script;
  w->BitBtn1->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
  w->TableStok_Hareket.requery();
  EXPECT_EQ(column(w, "Gorunur_Stok"), L("10,12"));
}

// The workstation's caption rows of "FormHareket_Rapor" rename the window's
// labels and buttons when a command opens it; rows of another window, and
// labels no row names, keep their texts.
TEST_P(HareketRapor, CaptionRowsRenameLabelsAndButtons) {
  Connection& store = workstation::localStore();
  const struct {
    const char* form;
    const char* control;
    const char* kind;
    const char* caption;
  } rows[] = {{"FormHareket_Rapor", "Label1", "TLabel", "Ürün Kodu1"},
              {"FormHareket_Rapor", "BitBtn3", "TBitBtn", "Şablon Seç"},
              {"FormStok_Rapor", "Label2", "TLabel", "Başka Pencere"}};
  for (const auto& r : rows)
    store.exec(L("INSERT INTO Stok_Kont_Adi (Form, Control_Adi, Control_Tip, Caption) VALUES (:f, :a, :t, :c)"),
               {{L("f"), L(r.form)}, {L("a"), L(r.control)}, {L("t"), L(r.kind)}, {L("c"), L(r.caption)}});
  DataModule2->TableForm.close();
  DataModule2->TableStok_Kont_Adi.close();
  dialogs::Script script;
  TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(script.shown().isEmpty());
  auto* label1 = w->findChild<QLabel*>(L("Label1"));
  auto* label2 = w->findChild<QLabel*>(L("Label2"));
  ASSERT_NE(label1, nullptr);
  ASSERT_NE(label2, nullptr);
  EXPECT_EQ(label1->text(), L("Ürün Kodu1"));
  EXPECT_EQ(label2->text(), L("Stok Kodu2"));
  EXPECT_EQ(w->BitBtn3->text(), L("Şablon Seç"));
  EXPECT_EQ(w->BitBtn1->text(), L("Ok"));
  EXPECT_EQ(w->Label6->text(), L("Stok_Hareket_Rapor"));
}

// A line in another unit of its card counts in the base unit by the card's
// factor, the unit matched in any letter case; a unit the card lacks stops
// the run with a message naming the item and the unit, and the last run's
// rows stay. A name with quotes, a backslash and a comma is written as it
// is.
TEST_P(HareketRapor, LinesInAnotherUnitCountInTheBaseUnit) {
  db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('A', 'Koli', 12)"));
  const qint64 alis = belge("Faturalı Alış");
  const qint64 satis = belge("Faturalı Toptan Satış");
  satir(alis, "Faturalı Alış", "A", "Giriş", 2, 200, hrAt(2));
  satir(satis, "Faturalı Toptan Satış", "A", "Çıkış", 5, 50, hrAt(3));
  satir(satis, "Faturalı Toptan Satış", "A", "Çıkış", 1, 120, hrAt(4));
  db->exec(L("UPDATE Satis_Alt SET Miktar_Birim = 'Koli' WHERE Miktar = 2"));
  db->exec(L("UPDATE Satis_Alt SET Miktar_Birim = :b WHERE Miktar = 1"), {{L("b"), L("KOLİ")}});
  const QString ad = L("Kalem \"12\" \\ mavi, 'A'");
  db->exec(L("UPDATE Satis_Alt SET Mal_Adi = :a WHERE Miktar = 5"), {{L("a"), ad}});
  TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
  ASSERT_NE(w, nullptr);
  runOnScreen(w);
  EXPECT_EQ(w->TableStok_Hareket.valueAt(1, w->TableStok_Hareket.field(L("Mal_Adi")).index()).toString(), ad);
  EXPECT_EQ(column(w, "G_Miktar"), L("24,,"));
  EXPECT_EQ(column(w, "C_Miktar"), L(",5,12"));
  EXPECT_EQ(column(w, "Gorunur_Stok"), L("24,19,7"));

  satir(satis, "Faturalı Toptan Satış", "B", "Çıkış", 3, 30, hrAt(5));
  db->exec(L("UPDATE Satis_Alt SET Miktar_Birim = 'Paket' WHERE Mal_Kodu = 'B'"));
  dialogs::Script script;
  w->BitBtn1->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("Lütfen B Stok Kodlu Ürün İçin Paket İçin Dönüşüm Değerini Belirtiniz...!"));
  w->TableStok_Hareket.requery();
  EXPECT_EQ(column(w, "Gorunur_Stok"), L("24,19,7"));
}

// The work table keeps each line's date and time to the second, and an item
// name as it is, with a tab, a line break, a carriage return and a
// backslash in it, cut to the 50 characters of its column; the staff
// column stays empty.
TEST_P(HareketRapor, LineTimesAndTextsAreWrittenAsTheyAre) {
  const qint64 alis = belge("Faturalı Alış");
  const QDateTime saat(QDate(2026, 1, 2), QTime(13, 45, 30));
  satir(alis, "Faturalı Alış", "A", "Giriş", 1, 10, saat);
  const QString ad = L("Çift\tsekme\nsatır\rsonu \\N ") + QString(50, QLatin1Char('x'));
  db->exec(L("UPDATE Satis_Alt SET Mal_Adi = :a"), {{L("a"), ad}});
  TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
  ASSERT_NE(w, nullptr);
  runOnScreen(w);
  Dataset& t = w->TableStok_Hareket;
  ASSERT_EQ(t.recordCount(), 1);
  EXPECT_EQ(t.valueAt(0, t.field(L("Mal_Adi")).index()).toString(), ad.left(50));
  EXPECT_EQ(t.valueAt(0, t.field(L("Tarih")).index()).toDateTime(), saat);
  EXPECT_TRUE(t.valueAt(0, t.field(L("Personel")).index()).isNull());
  EXPECT_EQ(column(w, "Kayit_No") + L("|") + column(w, "Kll_Fiyat") + L("|") + column(w, "Gorunur_Tutar"),
            L("1|10|10"));
}

// A run of more lines than the result grid reads at first: the grid holds
// its first rows only, while its footer and its item headings count and sum
// every line. By hand: item A 700 purchase lines of 1 at 2,50 (700 and
// 1.750,00), item B 350 of 2 at 4,00 (700 and 1.400,00); 1.050 lines, 3.150,00.
TEST_P(HareketRapor, TheResultGridOfALongRunReadsItsFirstRowsAndSumsEveryLine) {
  {
    Transaction tx(*db);
    const qint64 alis = belge("Faturalı Alış");
    for (int i = 0; i < 1050; ++i) {
      if (i < 700)
        satir(alis, "Faturalı Alış", "A", "Giriş", 1, 2.5, hrAt(2 + i % 20));
      else
        satir(alis, "Faturalı Alış", "B", "Giriş", 2, 4, hrAt(2 + i % 20));
    }
    tx.commit();
  }
  TFormHareket_Rapor* w = open("StokHareketRaporlari1Click");
  ASSERT_NE(w, nullptr);
  QStringList seen;
  dialogs::Script script;
  script.onDialog([&seen](QDialog& d) {
    auto* ekran = qobject_cast<TFormHareket_Ekran*>(&d);
    if (!ekran) return int(QDialog::Rejected);
    DataGrid* grid = ekran->dxDBGrid1;
    Dataset* ds = grid->dataset();
    seen << QString::number(ds->recordCount()) + (ds->restToRead() ? L(" read, more left") : L(" read"));
    seen << grid->footerText(L("G_Miktar")) + L(" / ") + grid->footerText(L("G_Tutar"));
    const int heading = grid->columnOf(L("Kayit_No"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (grid->datasetRow(r) < 0)
        seen << grid->model()->index(r, heading).data().toString() + L(" / ") +
                    grid->model()->index(r, grid->columnOf(L("G_Tutar"))).data().toString();
    // Scrolled to the end: every line, the same figures.
    while (grid->model()->canFetchMore({})) grid->model()->fetchMore({});
    seen << QString::number(ds->recordCount()) + L(" read");
    seen << grid->footerText(L("G_Miktar")) + L(" / ") + grid->footerText(L("G_Tutar"));
    return int(QDialog::Rejected);
  });
  w->BitBtn1->click();
  EXPECT_EQ(seen,
            (QStringList{L("1000 read, more left"), L("1.400 / 3.150,00"), L("Stok Kodu: A (700 kayıt) / 1.750,00"),
                         L("Stok Kodu: B (350 kayıt) / 1.400,00"), L("1050 read"), L("1.400 / 3.150,00")}));
}
