// The general VAT report opened by the main menu's "Genel Kdv" on a whole
// company of each engine: invoice lines written as the invoice rules leave
// them and general-expense lines as receipts (Kdv_Dur "True") and vouchers
// ("Dahil") write them; which lines are listed, the position of each kind,
// the VAT worked out of an expense line, the order of the work table, the
// result window and the printed template.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/NamedControls.h"
#include "reports/Genel_Kdv.h"
#include "reports/Kdv_Rapor_Ekran.h"
#include "reports/ReportsWindows.h"

namespace {

QDateTime gkdvAt(int d, int h = 10) { return QDateTime(QDate(2026, 3, d), QTime(h, 0)); }

class GenelKdv : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Cari_Kod", "Fis_Turu", "Taksilat_Alt"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu) VALUES ('Fatura', 'Fatura')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu) VALUES ('Perakende', 'Fiş')"));
    for (const auto& [kod, ad, soyad] : {std::tuple{"C1", "Ali", "Veli"}, {"C2", "Ayşe", "Kaya"}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
  }

  qint64 fatura(const char* tur, const char* cari, const QDateTime& tarih, double no, const char* iptal = "False",
                const char* profil = "Fatura") {
    const QString fisTuru = db->scalar(L("SELECT Fis_Turu FROM Fis_Turu WHERE Fis_Adi=:p"), {{L("p"), L(profil)}}).toString();
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Fatura_No, Cari_Kod, Fis_Turu, Faturalandi, Kalan_Banka) "
               "VALUES (:t, :d, :n, :c, :f, :p, :i)"),
             {{L("t"), L(tur)}, {L("d"), tarih}, {L("n"), no}, {L("c"), L(cari)}, {L("f"), fisTuru},
              {L("p"), L(profil)}, {L("i"), L(iptal)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  void satir(qint64 belge, double oran, double kdv, double tutar, const char* ekle = "+") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Kdv_O, Kdv, TLTutar, Kdv_Ekle, Kdv_Dahil, Stok) "
               "VALUES (:b, :o, :k, :t, :e, 'Dahil Değil', 'EVET')"),
             {{L("b"), belge}, {L("o"), oran}, {L("k"), kdv}, {L("t"), tutar}, {L("e"), L(ekle)}});
  }
  // A receipt or voucher line of an expense.
  void gider(const char* cari, const QDateTime& tarih, double oran, const char* kdvDur, double tutar,
             const char* tur = "Genel Giderler") {
    db->exec(L("INSERT INTO Taksilat_Alt (Car_Kod, Tarih, Islem_Turu, Kdv, Kdv_Dur, TLTutar, Doviz, Miktar) "
               "VALUES (:c, :d, :t, :o, :k, :u, 'TL', :u)"),
             {{L("c"), L(cari)}, {L("d"), tarih}, {L("t"), L(tur)}, {L("o"), oran}, {L("k"), L(kdvDur)},
              {L("u"), tutar}});
  }

  void belgeler() {
    satir(fatura("Faturalı Alış İade", "C1", gkdvAt(2), 20), 18, 18, 100);
    satir(fatura("Alınan Hizmet Faturası", "C2", gkdvAt(3), 9), 18, 9, 50);
    satir(fatura("Faturalı Konsinye", "C1", gkdvAt(1), 5), 8, 8, 100);
    const qint64 satis = fatura("Faturalı Toptan Satış", "C9", gkdvAt(2), 100);  // no account card
    satir(satis, 18, 36, 200);
    satir(satis, 0, 0, 300);          // no VAT
    satir(satis, 18, 90, 500, "-");   // VAT not added
    satir(fatura("Faturalı Toptan Satış", "C1", gkdvAt(2), 101, "True"), 18, 1000, 5000);  // cancelled
    satir(fatura("Faturalı Toptan Satış", "C1", gkdvAt(2), 102, "False", "Perakende"), 18, 2000, 9000);
    gider("C2", gkdvAt(2), 18, "True", 118);   // a receipt's line
    gider("C1", gkdvAt(2), 18, "Dahil", 118);  // a voucher's line
    gider("C2", gkdvAt(3), 18, "Hariç", 118);
    gider("C2", gkdvAt(3), 18, "True", 0);     // no amount
    gider("C2", gkdvAt(3), 0, "True", 50);     // no rate
    gider("C2", gkdvAt(3), 18, "True", 59, "Maaş Ödemesi");
  }

  TFormGenel_Kdv_Raporu* open() {
    if (!frame) mainWindow();
    TFormGenel_Kdv_Raporu* before = FormGenel_Kdv_Raporu;
    if (!frame->runCommand(L("dxBarButton13Click"))) return nullptr;
    TFormGenel_Kdv_Raporu* w = FormGenel_Kdv_Raporu;
    EXPECT_NE(w, nullptr);
    EXPECT_NE(w, before);
    if (w) showActive(w);
    return w;
  }

  static void output(TFormGenel_Kdv_Raporu* w, int item) {
    auto* b = w->RadioGroup1->findChild<QRadioButton*>(L("RadioGroup1_%1").arg(item));
    ASSERT_NE(b, nullptr);
    b->click();
  }

  // The work table as the window reads it: "position|kind|day|number|rate|
  // base|VAT|account|name" per row.
  static QStringList rows(TFormGenel_Kdv_Raporu* w) {
    Dataset& t = w->ADOQueryKdv_Raporu;
    QStringList out;
    if (!t.active()) return {L("closed")};
    const auto v = [&t](int r, const char* f) { return t.valueAt(r, t.field(L(f)).index()); };
    for (int r = 0; r < t.recordCount(); ++r)
      out << QStringList{v(r, "Gelir_Gider").isNull() ? L("NULL") : v(r, "Gelir_Gider").toString(),
                         v(r, "Islem_Turu").toString(),
                         v(r, "Tarih").toDateTime().toString(L("dd")),
                         v(r, "Fatura_No").toString(),
                         QString::number(v(r, "Kdv_Orani").toDouble()),
                         QString::number(v(r, "Matrah").toDouble(), 'f', 2),
                         QString::number(v(r, "Olusan_Kdv").toDouble(), 'f', 2),
                         v(r, "Cari_Kod").toString(),
                         v(r, "Ad").toString()}
                 .join(L("|"));
    return out;
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(GenelKdv);

}  // namespace

// An expense line's VAT: inside the amount for "Dahil" (vouchers) and
// "True" (receipts), on top of it for anything else; the invoice kinds'
// positions by their exact text.
TEST(GenelKdvKurallari, ExpenseVatAndPositions) {
  const struct {
    const char* kdvDur;
    double matrah, kdv;
  } giderler[] = {{"Dahil", 100, 18}, {"True", 100, 18}, {"Hariç", 118, 21.24}, {"False", 118, 21.24}, {"", 118, 21.24}};
  for (const auto& g : giderler) {
    SCOPED_TRACE(g.kdvDur);
    const Gider_Kdv k = Genel_Gider_Kdv(118, 18, L(g.kdvDur));
    EXPECT_NEAR(k.matrah, g.matrah, 1e-9);
    EXPECT_NEAR(k.kdv, g.kdv, 1e-9);
  }
  const struct {
    const char* tur;
    const char* pozisyon;
  } turler[] = {{"Faturalı Toptan Satış", "Ödenecek"},        {"Faturalı Perakende Satış", "Ödenecek"},
                {"Express Kasa", "Ödenecek"},                 {"Faturalı Alış İade", "Ödenecek"},
                {"Verilen Hizmet Faturası", "Ödenecek"},      {"Faturalı Toptan Satış İade", "Alınacak"},
                {"Faturalı Perakende Satış İade", "Alınacak"}, {"Express İade", "Alınacak"},
                {"Faturalı Alış", "Alınacak"},                {"Alınan Hizmet Faturası", "Alınacak"},
                {"Faturalı Konsinye", nullptr}};
  for (const auto& t : turler) {
    const QVariant p = Gelir_Gider(L(t.tur));
    if (t.pozisyon) EXPECT_EQ(p.toString(), L(t.pozisyon)) << t.tur;
    else EXPECT_TRUE(p.isNull()) << t.tur;
  }
}

// "Kdv Hesapla" lists the VAT-bearing lines of the invoices that are not
// cancelled and the general-expense lines with a rate and an amount, in the
// order of the positions (none, "Alınacak", "Ödenecek"), then date and the
// invoice number as text; an account without a card keeps empty names.
// The result window shows them with "Pozisyon" and the sums.
TEST_P(GenelKdv, TheRunListsTheLinesByPosition) {
  belgeler();
  TFormGenel_Kdv_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Genel Kdv Raporu"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_EQ(radioIndex(w->RadioGroup1), 0);
  EXPECT_EQ(w->BitBtn1->text(), L("Kdv Hesapla"));
  screenshot(w, "Genel_Kdv");

  QStringList captions, lines;
  QString label;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* e = qobject_cast<TFormKdv_Oran_Ekran*>(&d);
    EXPECT_NE(e, nullptr);
    if (!e) return int(QDialog::Rejected);
    label = e->Label1->text();
    for (const GridColumn& c : e->dxDBGrid1->columns())
      if (c.visible) captions << c.caption;
    lines << e->dxDBGrid1->footerText(L("Matrah")) << e->dxDBGrid1->footerText(L("Olusan_Kdv"));
    screenshot(e, "Kdv_Oran_Ekran_Genel");
    e->BitBtn5->click();
    return e->result();
  });
  w->BitBtn1->setFocus();
  press(Qt::Key_Space);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(rows(w), (QStringList{L("NULL|Faturalı Konsinye|01|5|8|100.00|8.00|C1|Ali"),
                                  L("Alınacak|Genel Giderler|02||18|100.00|18.00|C2|Ayşe"),
                                  L("Alınacak|Genel Giderler|02||18|100.00|18.00|C1|Ali"),
                                  L("Alınacak|Genel Giderler|03||18|118.00|21.24|C2|Ayşe"),
                                  L("Alınacak|Alınan Hizmet Faturası|03|9|18|50.00|9.00|C2|Ayşe"),
                                  L("Ödenecek|Faturalı Toptan Satış|02|100|18|200.00|36.00|C9|"),
                                  L("Ödenecek|Faturalı Alış İade|02|20|18|100.00|18.00|C1|Ali")}));
  EXPECT_EQ(label, L("Genel"));
  EXPECT_EQ(captions.join(L("|")), L("Pozisyon|Tarih|İşlem Türü|Fatura No|Kdv Oranı|Matrah|Kdv Miktarı|Cari Kod|Ad|Soyad"));
  EXPECT_EQ(lines.join(L(" ")), L("768,00 128,24"));
  EXPECT_EQ(w->ProgressBar1->value(), 100);
}

// The date range takes both days whole; a second run leaves only its own
// rows. "Rapor Düzenle" runs too and opens the designer on the template.
TEST_P(GenelKdv, TheDateRangeAndASecondRun) {
  belgeler();
  gider("C1", gkdvAt(4, 0), 18, "Dahil", 59);  // the next day's first moment: out
  TFormGenel_Kdv_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    w->BitBtn1->click();
  }
  EXPECT_EQ(rows(w).size(), 8);
  w->CheckBox1->click();
  retype(w->DateTimePicker1, L("03.03.2026"));
  retype(w->DateTimePicker2, L("03.03.2026"));
  output(w, 2);
  QString designer;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      designer = d.objectName();
      return int(QDialog::Rejected);
    });
    w->BitBtn1->click();
  }
  EXPECT_EQ(designer, L("RaporTasarim"));
  EXPECT_EQ(rows(w), (QStringList{L("Alınacak|Genel Giderler|03||18|118.00|21.24|C2|Ayşe"),
                                  L("Alınacak|Alınan Hizmet Faturası|03|9|18|50.00|9.00|C2|Ayşe")}));
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Kdv_Raporu")).toInt(), 2);
}

// The window shows the rows it has just written without reading them back:
// what it shows is what the table holds, value by value and of the same
// kind, in the table's numbering, also for an invoice dated to the
// millisecond (the table keeps the second) and one without a number.
TEST_P(GenelKdv, TheShownRowsAreTheTableRows) {
  belgeler();
  satir(fatura("Faturalı Alış", "C2", QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15, 678)), 7), 8, 4, 50);
  const qint64 numarasiz = fatura("Express İade", "C1", gkdvAt(1), 0);
  db->exec(L("UPDATE Satis_Islem SET Fatura_No=NULL WHERE Kayit_No=:k"), {{L("k"), numarasiz}});
  satir(numarasiz, 1, 0.5, 50);
  TFormGenel_Kdv_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  int written = 0;
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    written = w->BitBtn1Click();
  }
  Dataset& shown = w->ADOQueryKdv_Raporu;
  ASSERT_EQ(shown.recordCount(), 9);
  EXPECT_EQ(written, 9);
  Dataset read(&DataModule1->ADOZNTRapor, shown.sql());
  read.open();
  ASSERT_EQ(read.recordCount(), shown.recordCount());
  ASSERT_EQ(read.fieldCount(), shown.fieldCount());
  for (int f = 0; f < read.fieldCount(); ++f) {
    const QString name = read.fields().at(f)->fieldName();
    // (the fields the window declares keep their spelling)
    EXPECT_EQ(shown.fields().at(f)->fieldName().toLower(), name.toLower());
    EXPECT_EQ(shown.field(name).dataType(), read.field(name).dataType()) << qPrintable(name);
    for (int r = 0; r < read.recordCount(); ++r) {
      const QVariant a = shown.valueAt(r, f), b = read.valueAt(r, f);
      EXPECT_EQ(a.userType(), b.userType()) << qPrintable(name) << " row " << r;
      EXPECT_EQ(a.isNull(), b.isNull()) << qPrintable(name) << " row " << r;
      EXPECT_EQ(a, b) << qPrintable(name) << " row " << r;
    }
  }
  // The lines on the 1st: the one without a position, then "Alınacak" with
  // the invoice without a number; the purchase at 09:30:15 on the 2nd.
  EXPECT_EQ(rows(w).mid(0, 2), (QStringList{L("NULL|Faturalı Konsinye|01|5|8|100.00|8.00|C1|Ali"),
                                            L("Alınacak|Express İade|01||1|50.00|0.50|C1|Ali")}));
  const int tarih = shown.field(L("Tarih")).index();
  EXPECT_EQ(shown.valueAt(2, tarih).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15)));
  for (int r = 1; r < shown.recordCount(); ++r)
    EXPECT_LT(shown.valueAt(r - 1, 0).toLongLong(), shown.valueAt(r, 0).toLongLong());
}

// "Yazıcı" previews the shipped template: the title, each line with its
// position, the positions' sums, the totals and the VAT left to pay.
TEST_P(GenelKdv, ThePrintHoldsTheFigures) {
  belgeler();
  TFormGenel_Kdv_Raporu* w = open();
  ASSERT_NE(w, nullptr);
  output(w, 1);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("genel.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  for (const char* s : {"GENEL KDV RAPORU", "Pozisyon", "Ödenecek", "Alınacak", "Genel Giderler", "Faturalı Konsinye",
                        "21,24", "Ayşe", "100", "Pozisyon Toplamı", "66,24", "54,00", "768,00", "128,24",
                        "Net Ödenecek Kdv", "-12,24"})
    EXPECT_TRUE(text.contains(L(s))) << s << " in " << text.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Genel_Kdv.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Genel_Kdv.pdf"));
  }
}
