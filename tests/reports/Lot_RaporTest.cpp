// The batch and expiry report opened by the main menu's "Lot/Miad Raporu"
// on a whole company of each engine: documents with lines and their batch
// rows written directly, as the document windows leave them; the date kinds
// over whole days, a line with two batches, the item, account and batch
// filters, the printed template and the Excel workbook.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "platform/Workstation.h"
#include "reports/Lot_Rapor.h"
#include "reports/ReportsWindows.h"

namespace {

QDateTime lotAt(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

class LotRapor : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Lot_Takibi", "Satis_Alt", "Satis_Islem", "Musteri"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    card(L("K1"));
    card(L("K2"));
    for (const auto& [kod, ad, soyad] : {std::tuple{"C1", "Ali", "Veli"}, {"C2", "Ayşe", "Kaya"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES (:k, :k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  // A document header; returns its Kayit_No.
  qint64 belge(const char* cariKod, const QDateTime& tarih, double faturaNo, const char* tur = "Faturalı Toptan Satış") {
    db->exec(L("INSERT INTO Satis_Islem (Cari_Kod, Tarih, Fatura_No, Islem_Turu) VALUES (:c, :t, :n, :i)"),
             {{L("c"), L(cariKod)}, {L("t"), tarih}, {L("n"), faturaNo}, {L("i"), L(tur)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A line of the document; returns its Kayit_No.
  qint64 satir(qint64 belgeNo, const char* malKodu, double fiyat, const char* kur = "TL") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Fiyat, Fiyat_Kur, Genel_Islem, Stok) "
               "VALUES (:b, :m, 1, :f, :k, 'Çıkış', 'EVET')"),
             {{L("b"), belgeNo}, {L("m"), L(malKodu)}, {L("f"), fiyat}, {L("k"), L(kur)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  // A batch row of the line.
  void lot(qint64 satirNo, const char* malKodu, const QString& lotNo, const QDateTime& miad, double miktar) {
    db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Lot_Numarasi, Y_Miktar, Miktar, Miad_Tarih) "
               "VALUES (:s, :m, 'Çıkış', :l, :y, :q, :t)"),
             {{L("s"), satirNo},
              {L("m"), L(malKodu)},
              {L("l"), lotNo},
              {L("y"), -miktar},
              {L("q"), miktar},
              {L("t"), miad}});
  }

  // Five documents: the batches' expiry dates and the documents' dates
  // lie apart, so the date kind decides what is listed.
  void documents() {
    // Sold in December, expiring in January.
    lot(satir(belge("C1", lotAt(2025, 12, 20), 101), "K1", 12.5), "K1", L("L-JAN"), lotAt(2026, 1, 15), 4);
    // Sold in February, expiring in June.
    lot(satir(belge("C2", lotAt(2026, 2, 10), 102), "K2", 7), "K2", L("L-JUN"), lotAt(2026, 6, 1), 2);
    // Sold late on 31 March, expiring on the last day of the quarter.
    lot(satir(belge("C1", lotAt(2026, 3, 31, 17, 30), 103), "K1", 9), "K1", L("L-MAR"), lotAt(2026, 3, 31), 1);
    // Sold in April, expiring in 2027.
    lot(satir(belge("C2", lotAt(2026, 4, 2), 104), "K2", 3), "K2", L("L-2027"), lotAt(2027, 1, 1), 6);
    // An internal slip without an account card: never listed.
    lot(satir(belge("X9", lotAt(2026, 2, 1), 105), "K1", 1), "K1", L("L-YOK"), lotAt(2026, 2, 1), 9);
  }

  TFormLot_Rapor* open() {
    if (!frame) mainWindow();
    if (!frame->runCommand(L("dxBarButton35Click"))) return nullptr;
    auto* w = dynamic_cast<TFormLot_Rapor*>(windows::findOpen(L("TFormLot_Rapor")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // "Filitre Et" pressed from the keyboard, no message shown.
  static void filter(TFormLot_Rapor* w) {
    dialogs::Script script;
    w->BitBtn1->setFocus();
    press(Qt::Key_Space);
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  }

  // The listed rows as "lot:quantity", in order.
  static QString rows(TFormLot_Rapor* w) {
    Dataset& q = w->ADOQueryLot_Raporu;
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
      out << q.valueAt(r, q.field(L("Lot_Numarasi")).index()).toString() + L(":") +
                 QString::number(q.valueAt(r, q.field(L("Miktar")).index()).toDouble());
    return out.join(L(","));
  }

  static void chooseDateKind(TFormLot_Rapor* w, const char* kind, const char* from, const char* to) {
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(L(kind)));
    ASSERT_EQ(w->ComboBox1->currentText(), L(kind));
    retype(w->dxDateEdit1, L(from));
    retype(w->dxDateEdit2, L(to));
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(LotRapor);

}  // namespace

// The command opens the window as a child of the frame with its criteria as
// they start (no date kind, both dates today) and the grid's columns in
// their order; Esc closes it and forgets it.
TEST_P(LotRapor, TheMenuCommandOpensTheWindowAsItStarts) {
  documents();
  TFormLot_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormLot_Rapor, w);
  EXPECT_EQ(w->windowTitle(), L("Lot/Miad Raporu"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  QStringList kinds;
  for (int i = 0; i < w->ComboBox1->count(); ++i) kinds << w->ComboBox1->itemText(i);
  EXPECT_EQ(kinds.join(L("|")), L("Tarih Tipi Seç|Tarih|Miad"));
  EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(w->dxDateEdit1->date(), QDate::currentDate());
  EXPECT_EQ(w->dxDateEdit2->date(), QDate::currentDate());
  QStringList captions;
  for (QPushButton* b : {w->BitBtn1, w->BitBtn2, w->BitBtn3, w->BitBtn4}) captions << b->text();
  EXPECT_EQ(captions.join(L("|")), L("Filitre Et|Rapor Al|Excele Aktar|Kapat"));
  QStringList columns;
  for (const GridColumn& c : w->dxDBGrid1->columns()) columns << c.caption;
  EXPECT_EQ(columns.join(L("|")), L("İşlem Türü|Cari Kod|Ad|Soyad|Tarih|Fatura No|Stok Kodu|Stok Adı|Lot "
                                    "Numarası|Miad|Miktar|Fiyat|Döviz"));

  // All criteria empty, no date kind: every batch whose document has an
  // account card.
  filter(w);
  EXPECT_EQ(rows(w), L("L-JAN:4,L-JUN:2,L-MAR:1,L-2027:6"));
  screenshot(w, "Lot_Rapor");

  showActive(w, w->dxDBGrid1->view());
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormLot_Rapor, nullptr);
  EXPECT_TRUE(frame->childWindows().isEmpty());
}

// "Miad" over the first quarter lists the batches expiring in it whatever
// their document's date; "Tarih" over the same days lists by the document's
// date. Both days count whole: a document saved late on the last day is in.
TEST_P(LotRapor, TheDateKindChoosesWhichDateTheRangeLimits) {
  documents();
  TFormLot_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* kind;
    const char* from;
    const char* to;
    const char* rows;
  } cases[] = {
      {"Miad", "01.01.2026", "31.03.2026", "L-JAN:4,L-MAR:1"},
      {"Tarih", "01.01.2026", "31.03.2026", "L-JUN:2,L-MAR:1"},
      {"Miad", "01.04.2026", "31.12.2027", "L-JUN:2,L-2027:6"},
      {"Tarih", "31.03.2026", "31.03.2026", "L-MAR:1"},
      {"Tarih Tipi Seç", "01.01.2030", "01.01.2030", "L-JAN:4,L-JUN:2,L-MAR:1,L-2027:6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.from << " - " << c.to);
    chooseDateKind(w, c.kind, c.from, c.to);
    filter(w);
    EXPECT_EQ(rows(w), L(c.rows));
  }
}

// A line with two batch rows gives two rows, each with its own quantity and
// the line's item, price and document; the batch number, the item and the
// account narrow the list, each a bound value (a quote finds nothing). The
// searches fill the item's and the account's code; a cancel empties it.
TEST_P(LotRapor, EachBatchIsARowAndTheFiltersNarrowTheList) {
  documents();
  const qint64 line = satir(belge("C2", lotAt(2026, 5, 5), 200), "K1", 25, "USD");
  lot(line, "K1", L("A-1"), lotAt(2026, 9, 1), 3);
  lot(line, "K1", L("A-2"), lotAt(2026, 10, 1), 5);
  TFormLot_Rapor* w = open();
  ASSERT_NE(w, nullptr);

  dialogs::Script script;
  search(script, {L("K1")});
  w->SpeedButton1->click();
  EXPECT_EQ(w->Edit2->text(), L("K1"));
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormMusAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditMusNo, L("C2"));
    f->accept();
    return f->result();
  });
  w->SpeedButton2->click();
  EXPECT_EQ(w->Edit3->text(), L("C2"));
  filter(w);
  EXPECT_EQ(rows(w), L("A-1:3,A-2:5"));
  Dataset& q = w->ADOQueryLot_Raporu;
  q.first();
  EXPECT_EQ(q.field(L("Mal_Adi")).asString(), L("K1 adı"));
  EXPECT_EQ(q.field(L("Ad")).asString() + L(" ") + q.field(L("Soyad")).asString(), L("Ayşe Kaya"));
  EXPECT_EQ(q.field(L("Fiyat_Kur")).asString(), L("USD"));
  EXPECT_EQ(q.field(L("Fatura_No")).asFloat(), 200);
  EXPECT_EQ(q.field(L("Fiyat")).displayText(), L("25,00"));
  EXPECT_EQ(q.field(L("Miad_Tarih")).displayText(), L("01.09.2026"));

  retype(w->Edit1, L("A-2"));
  filter(w);
  EXPECT_EQ(rows(w), L("A-2:5"));
  retype(w->Edit1, L("A-2' or '1'='1"));
  filter(w);
  EXPECT_EQ(rows(w), QString());

  // Cancelled searches empty their boxes: every account and item again.
  for (QToolButton* search : {w->SpeedButton1, w->SpeedButton2}) {
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    search->click();
  }
  EXPECT_EQ(w->Edit2->text() + w->Edit3->text(), QString());
  retype(w->Edit1, QString());
  filter(w);
  EXPECT_EQ(rows(w), L("L-JAN:4,L-JUN:2,L-MAR:1,L-2027:6,A-1:3,A-2:5"));
}

// "Rapor Al" previews the shipped template (the company has none) over the
// listed rows; saved from the preview as a PDF it shows the title, the date
// range and each batch with its item, account, quantity and price. A
// template of the company's own wins, its file name in any case.
TEST_P(LotRapor, TheReportPrintsTheListedBatches) {
  documents();
  TFormLot_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  chooseDateKind(w, "Miad", "01.01.2026", "31.03.2026");
  filter(w);
  ASSERT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Lot_Rapor"))));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("lot.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn2->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(pdf);
  for (const char* s : {"LOT/MİAD RAPORU", "Miad: 01.01.2026 - 31.03.2026", "L-JAN", "L-MAR", "K1 adı", "Ali",
                        "Veli", "15.01.2026", "12,50", "Faturalı Toptan Satış"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("L-JUN")));
  EXPECT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Lot_Rapor")))) << "the preview wrote a template";
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Lot_Rapor.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Lot_Rapor.pdf"));
  }

  // The company's own template, saved as "lot_rapor.kreport".
  QFile shipped(L(":/templates/Lot_Rapor.kreport"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray own = shipped.readAll();
  own.replace("LOT/MİAD RAPORU", "FİRMANIN LOT LİSTESİ");
  QFile mine(home.path() + L("/lot_rapor.kreport"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write(own);
  mine.close();
  Report report = w->Rapor();
  const QString texts = report.pageTexts(0).join(L("|"));
  EXPECT_TRUE(texts.contains(L("FİRMANIN LOT LİSTESİ"))) << texts.toStdString();
  EXPECT_TRUE(texts.contains(L("L-MAR"))) << texts.toStdString();
}

// "Excele Aktar" writes the grid to the workbook the user names: the
// captions, every row, quantities and prices as numbers; a cancelled
// question writes nothing.
TEST_P(LotRapor, ExcelWritesTheGrid) {
  documents();
  TFormLot_Rapor* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  QTemporaryDir dir;
  const QString file = dir.filePath(L("lot.xlsx"));
  {
    dialogs::Script script;
    script.fileName(std::nullopt);
    w->BitBtn3->click();
  }
  EXPECT_FALSE(QFile::exists(file));
  {
    dialogs::Script script;
    script.fileName(file);
    w->BitBtn3->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  }
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  for (const char* s : {"Lot Numarası", "Stok Adı", "Miad", "L-JAN", "L-2027", "Ayşe", "K2 adı"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  EXPECT_FALSE(strings.contains(L("L-YOK")));
  const QString sheet = unzip(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(sheet.contains(L(">12.5<"))) << "the price as a number";
}
