// The repair report on a whole company of each engine: the warranty end the
// database computes (calendar months, the day clipped) and the marks drawn
// from it on a given day, the warranty filters, the product and technician
// filters, the invoice panel, the exports, and the window as the main menu
// and the repair window's "Ürün İş Takibi" open it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/Ariza_Rapor.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"
#include "stock/StockWindows.h"

namespace {

const QColor kArzRpTestLime(0x00, 0xFF, 0x00), kArzRpTestTeal(0x00, 0x80, 0x80);

class ArizaRapor : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    settings();
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'ABC MARKET', 'S')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M2', 'C2', 'DEF LTD', 'T')"));
    registerWindows();
    registerStockWindows();
    Fiyat_Formati = L("#,##0.00");
  }

  void TearDown() override {
    closeFrame();
    Fiyat_Formati.clear();
    ArizaTest::TearDown();
  }

  // A form of the kind (an incoming one unless told) for a customer.
  qint64 form(const char* musteri, const QDate& tarih = QDate(2025, 6, 1), const char* kind = "Gelen Ariza") {
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Musteri_Ad, Tarih, "
               "Tamamlandi) VALUES (:t, :no, :c, :m, :ad, :tarih, 'False')"),
             {{L("t"), QVariant(L(kind))},
              {L("no"), QVariant(++forms)},
              {L("c"), QVariant(L("R%1").arg(forms))},
              {L("m"), QVariant(L(musteri))},
              {L("ad"), QVariant(L(musteri) + L(" ADI"))},
              {L("tarih"), QVariant(QDateTime(tarih, QTime(9, 30)))}});
    return db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod=:c"), {{L("c"), L("R%1").arg(forms)}})
        .toLongLong();
  }

  struct Line {
    const char* kod = "URUN";
    const char* ad = "ÜRÜN";
    QDate islemTarihi = QDate(2025, 6, 1);
    QVariant garantiSuresi = 0.0;
    const char* takip = "False";
    const char* personel = "";
  };
  qint64 line(qint64 formNo, const Line& l) {
    db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu, Mal_Adi, Islem_Tarihi, Garanti_Suresi, Garanti_TAkibi, "
               "Personel, Musteri_Kod, Islem_Turu, Yapilan_Islem, Ariza_Sevk) "
               "VALUES (:s, :k, :a, :t, :g, :tk, :p, (SELECT Musteri_no FROM Ariza_Form WHERE Kayit_no=:s), "
               "'Gelen Ariza', 'False', 'False')"),
             {{L("s"), QVariant(formNo)},
              {L("k"), QVariant(L(l.kod))},
              {L("a"), QVariant(L(l.ad))},
              {L("t"), QVariant(QDateTime(l.islemTarihi, QTime(0, 0)))},
              {L("g"), l.garantiSuresi},
              {L("tk"), QVariant(L(l.takip))},
              {L("p"), QVariant(L(l.personel))}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Ariza_Alt")).toLongLong();
  }

  // The window as the program makes it, on the given day.
  std::unique_ptr<TFormAriza_Rapor> report(const QDate& bugun = QDate::currentDate()) {
    WindowRequest r{L("TFormAriza_Rapor")};
    auto w = std::unique_ptr<TFormAriza_Rapor>(qobject_cast<TFormAriza_Rapor*>(windows::create(r)));
    if (w) w->bugun = bugun;
    return w;
  }

  // One column of the listed lines, in the list's order.
  static QString listed(TFormAriza_Rapor& w, const char* field) { return listedColumn(w.QueryAriza_Rapor, L(field)); }

  // The background a line of the grid is drawn on (invalid: the grid's own).
  static QColor background(TFormAriza_Rapor& w, int row) {
    return w.dxDBGrid1->model()->data(w.dxDBGrid1->model()->index(row, 1), Qt::BackgroundRole).value<QColor>();
  }
  static QColor foreground(TFormAriza_Rapor& w, int row) {
    return w.dxDBGrid1->model()->data(w.dxDBGrid1->model()->index(row, 1), Qt::ForegroundRole).value<QColor>();
  }
  static bool bitimShown(TFormAriza_Rapor& w) {
    const int c = w.dxDBGrid1->columnNamed(L("dxDBGrid1Garanti_Bitim_Tarihi"));
    return c >= 0 && !w.dxDBGrid1->view()->isColumnHidden(c);
  }

  int forms = 0;
};
BALMO_ON_BOTH_ENGINES(ArizaRapor);

}  // namespace

// The warranty end is the line's date plus its months, the day clipped to a
// shorter month's end; a followed line is drawn teal within ten days of it
// and lime from that day on, one without follow-up never; only incoming
// forms are listed.
TEST_P(ArizaRapor, TheWarrantyEndAndTheMarksFollowTheDay) {
  const qint64 f = form("M1");
  line(f, {"A", "YIL İKİ", QDate(2024, 1, 15), 24.0, "True"});
  line(f, {"B", "AY SONU", QDate(2025, 1, 31), 1.0, "True"});
  line(f, {"C", "TAKİPSİZ", QDate(2024, 1, 15), 24.0, "False"});
  line(form("M1", QDate(2025, 6, 1), "Giden Arıza Formu"), {"D", "GİDEN", QDate(2024, 1, 15), 24.0, "True"});

  const struct {
    QDate bugun;
    QColor a, b;  // line A (ends 15.01.2026), line B (ends 28.02.2025)
  } cases[] = {
      {QDate(2025, 2, 17), QColor(), QColor()},
      {QDate(2025, 2, 18), QColor(), kArzRpTestTeal},
      {QDate(2025, 2, 28), QColor(), kArzRpTestLime},
      {QDate(2026, 1, 5), kArzRpTestTeal, kArzRpTestLime},
      {QDate(2026, 1, 14), kArzRpTestTeal, kArzRpTestLime},
      {QDate(2026, 1, 15), kArzRpTestLime, kArzRpTestLime},
      {QDate(2026, 3, 1), kArzRpTestLime, kArzRpTestLime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bugun.toString(Qt::ISODate).toStdString());
    auto w = report(c.bugun);
    ASSERT_NE(w, nullptr);
    w->BitBtnFilitreClick();
    ASSERT_EQ(listed(*w, "Mal_Kodu"), L("A,B,C"));
    Dataset& q = w->QueryAriza_Rapor;
    const int bit = q.field(L("Garanti_Bit")).index();
    EXPECT_EQ(q.valueAt(0, bit).toDateTime(), QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
    EXPECT_EQ(q.valueAt(1, bit).toDateTime(), QDateTime(QDate(2025, 2, 28), QTime(0, 0)));
    q.first();
    EXPECT_EQ(q.field(L("Garanti_Bit")).displayText(), L("15.01.2026"));
    EXPECT_EQ(background(*w, 0), c.a);
    EXPECT_EQ(background(*w, 1), c.b);
    EXPECT_EQ(background(*w, 2), QColor());  // no follow-up: never marked
    for (int row : {0, 1}) {
      const QColor bg = background(*w, row);
      const QColor text = foreground(*w, row);
      if (bg == kArzRpTestLime) EXPECT_EQ(text, QColor(Qt::black));
      if (bg == kArzRpTestTeal) EXPECT_EQ(text, w->palette().color(QPalette::Base));
      if (!bg.isValid()) EXPECT_FALSE(text.isValid());
    }
  }
}

// "Uyarısı Bitenler" lists the followed lines whose warranty ends today and
// no other; "Uyarı Takibi" lists those ending between its two dates, both
// included; the second warranty column shows only while either is in force.
TEST_P(ArizaRapor, TheWarrantyFiltersListTheirDays) {
  const QDate bugun(2026, 1, 15);
  const qint64 f = form("M1");
  line(f, {"BUGUN", "", QDate(2024, 1, 15), 24.0, "True"});
  line(f, {"DUN", "", QDate(2024, 1, 14), 24.0, "True"});
  line(f, {"YARIN", "", QDate(2024, 1, 16), 24.0, "True"});
  line(f, {"TAKIPSIZ", "", QDate(2024, 1, 15), 24.0, "False"});
  line(f, {"AYLIK", "", QDate(2025, 12, 20), 1.0, "True"});  // ends 20.01.2026
  auto w = report(bugun);
  ASSERT_NE(w, nullptr);
  w->ComboBoxUyari->setCurrentIndex(1);  // "Uyarısı Bitenler"
  w->BitBtnFilitreClick();
  EXPECT_EQ(listed(*w, "Mal_Kodu"), L("BUGUN"));
  EXPECT_TRUE(bitimShown(*w));

  const struct {
    QDate from, to;
    const char* expected;
  } ranges[] = {
      {QDate(2026, 1, 15), QDate(2026, 1, 20), "BUGUN,YARIN,AYLIK"},
      {QDate(2026, 1, 14), QDate(2026, 1, 14), "DUN"},
      {QDate(2026, 1, 21), QDate(2026, 2, 1), ""},
  };
  w->ComboBoxUyari->setCurrentIndex(2);
  w->CheckBoxUyari->setChecked(true);
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.expected);
    w->dxDateEditGaranti1->setDate(r.from);
    w->dxDateEditGaranti2->setDate(r.to);
    w->BitBtnFilitreClick();
    EXPECT_EQ(listed(*w, "Mal_Kodu"), L(r.expected));
    EXPECT_TRUE(bitimShown(*w));
  }
  w->CheckBoxUyari->setChecked(false);
  w->BitBtnFilitreClick();
  EXPECT_EQ(listed(*w, "Mal_Kodu"), L("BUGUN,DUN,YARIN,TAKIPSIZ,AYLIK"));
  EXPECT_FALSE(bitimShown(*w));
}

// The pickers fill the filters: the stock search's card gives its code and
// its name, which lists the lines of that code and those of other codes
// whose name contains it (taken literally); the staff picker's technician
// also finds the lines he works on as extra staff; the customer, supplier,
// group and brand pickers, the work and dispatch states and the typed serial
// narrow as the rest; a cancelled picker empties its filter.
TEST_P(ArizaRapor, ThePickersFillFiltersThatFindCodesNamesAndExtraStaff) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('YAZ1', 'LAZER YAZICI')"));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('PAM', '100% PAMUK')"));
  const qint64 f1 = form("M1"), f2 = form("M2");
  line(f1, {"YAZ1", "ESKİ ADI", {}, 0.0, "False", "P1"});
  line(f1, {"YAZ2", "RENKLİ LAZER YAZICI 2", {}, 0.0, "False", "P2"});
  const qint64 ekran = line(f2, {"EKR", "MONİTÖR", {}, 0.0, "False", "P3"});
  line(f2, {"PAM", "100% PAMUK", {}, 0.0, "False", ""});
  line(f2, {"PAM2", "1000 PAMUK", {}, 0.0, "False", ""});
  db->exec(L("INSERT INTO Ariza_Alt_Pers (Islem_No, PErsonel_Alt_No) VALUES (:n, 'P1')"), {{L("n"), ekran}});
  db->exec(L("UPDATE Ariza_Alt SET Seri_No='SN-9', Urun_Marka='HP' WHERE Mal_Kodu='YAZ2'"));
  db->exec(L("UPDATE Ariza_Alt SET Urun_Grubu='YAZICILAR', Yapilan_Islem='True' WHERE Mal_Kodu IN ('YAZ1', 'YAZ2')"));
  db->exec(L("UPDATE Ariza_Alt SET Saglayici_Firma='M1', Ariza_Sevk='True' WHERE Mal_Kodu='EKR'"));

  auto w = report();
  ASSERT_NE(w, nullptr);
  const auto pick = [&](QToolButton* button, const QVariant& choice, const char* title = nullptr) {
    dialogs::Script script;
    script.onDialog([choice, title](QDialog& d) {
      if (title) EXPECT_EQ(d.windowTitle(), L(title));
      if (!choice.isValid()) return int(QDialog::Rejected);
      d.setProperty("choice", choice);
      return int(QDialog::Accepted);
    });
    button->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_TRUE(script.unused().isEmpty());
  };
  const auto only = [&](QToolButton* button, const QVariant& choice, const char* expected,
                        const char* title = nullptr) {
    pick(button, choice, title);
    w->BitBtnFilitreClick();
    EXPECT_EQ(listed(*w, "Mal_Kodu"), L(expected));
    pick(button, QVariant());  // cancelled: the filter goes
  };

  only(w->SpeedButtonUrun, QStringList{L("YAZ1")}, "YAZ1,YAZ2");
  only(w->SpeedButtonUrun, QStringList{L("PAM")}, "PAM");
  only(w->SpeedButtonPersonel, QVariantMap{{L("Eleman_Kodu"), L("P1")}, {L("Eleman_Adi"), L("ALİ")}}, "YAZ1,EKR");
  only(w->SpeedButtonMusteri, QVariantMap{{L("Musteri_No"), L("M2")}, {L("Ad"), L("DEF LTD")}, {L("Soyad"), L("T")}},
       "EKR,PAM,PAM2");
  only(w->SpeedButtonSaglayici, QVariantMap{{L("Musteri_No"), L("M1")}, {L("Ad"), L("ABC MARKET")}}, "EKR");
  only(w->SpeedButtonGrup, L("YAZICILAR"), "YAZ1,YAZ2", "Grup Ara");
  only(w->SpeedButtonMarka, L("HP"), "YAZ2", "Marka");
  EXPECT_TRUE(w->EditMusteri_No->text().isEmpty());
  EXPECT_TRUE(w->EditGrup->text().isEmpty());
  // The work and dispatch states.
  const struct {
    int islem, sevk;
    const char* expected;
  } states[] = {
      {1, 0, "YAZ1,YAZ2"}, {2, 0, "EKR,PAM,PAM2"}, {0, 1, "EKR"}, {2, 2, "PAM,PAM2"}, {0, 0, "YAZ1,YAZ2,EKR,PAM,PAM2"}};
  for (const auto& st : states) {
    SCOPED_TRACE(st.expected);
    w->ComboBoxIslem->setCurrentIndex(st.islem);
    w->ComboBoxSevk->setCurrentIndex(st.sevk);
    w->BitBtnFilitreClick();
    EXPECT_EQ(listed(*w, "Mal_Kodu"), L(st.expected));
  }
  EXPECT_TRUE(w->EditMusteri_Ad->text().isEmpty());

  pick(w->SpeedButtonUrun, QStringList{L("YAZ1")});
  EXPECT_EQ(w->EditMal_Adi->text(), L("LAZER YAZICI"));
  pick(w->SpeedButtonMusteri,
       QVariantMap{{L("Musteri_No"), L("M1")}, {L("Ad"), L("ABC MARKET")}, {L("Soyad"), L("S")}});
  EXPECT_EQ(w->EditMusteri_Ad->text(), L("ABC MARKET S"));
  w->EditSeri_No->setText(L("SN-9"));
  w->BitBtnFilitreClick();
  EXPECT_EQ(listed(*w, "Mal_Kodu"), L("YAZ2"));
  // A quote in a typed filter is data.
  w->EditSeri_No->setText(L("x' OR '1'='1"));
  w->BitBtnFilitreClick();
  EXPECT_EQ(listed(*w, "Mal_Kodu"), L(""));
}

// "Fatura Bilgisi" shows the invoice of the current line's form, its amounts
// in the amount format, and nothing for a form without one.
TEST_P(ArizaRapor, TheInvoicePanelFollowsTheCurrentLine) {
  const qint64 faturali = form("M1"), faturasiz = form("M2");
  line(faturali, {"A", "FATURALI"});
  line(faturasiz, {"B", "FATURASIZ"});
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Fatura_No, Fatura_Tarih, Kdv_Matrah, Kdv, Genel_Toplam, "
             "Ariza_Relation) VALUES ('Faturalı Toptan Satış', 2025001, :t, 1000, 180, 1180.5, :r)"),
           {{L("t"), QVariant(QDateTime(QDate(2025, 6, 3), QTime(0, 0)))}, {L("r"), QVariant(faturali)}});
  auto w = report();
  ASSERT_NE(w, nullptr);
  w->BitBtnFilitreClick();
  Dataset& q = w->QueryAriza_Rapor;
  ASSERT_TRUE(q.locate(L("Mal_Kodu"), L("A")));
  EXPECT_EQ(w->EditFatura_No->text(), L("2025001"));
  EXPECT_EQ(w->EditFatura_Tarih->text(), L("03.06.2025"));
  EXPECT_EQ(w->EditGenel_Toplam->text(), displayformat::formatNumber(L("#,##0.00"), 1180.5));
  EXPECT_EQ(w->EditKdv_Matrah->text(), displayformat::formatNumber(L("#,##0.00"), 1000));
  EXPECT_EQ(w->EditKdv->text(), displayformat::formatNumber(L("#,##0.00"), 180));
  ASSERT_TRUE(q.locate(L("Mal_Kodu"), L("B")));
  for (QLineEdit* e : {w->EditFatura_No, w->EditFatura_Tarih, w->EditKdv_Matrah, w->EditKdv, w->EditGenel_Toplam})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  ASSERT_TRUE(q.locate(L("Mal_Kodu"), L("A")));
  EXPECT_EQ(w->EditFatura_No->text(), L("2025001"));
}

// "Excel'e Aktar" writes a workbook and "HTML'e Aktar" a page of the listed
// lines with their warranty ends; a cancelled question writes nothing.
TEST_P(ArizaRapor, TheExportsWriteTheListedLines) {
  const qint64 f = form("M1");
  line(f, {"A", "LAZER YAZICI", QDate(2024, 1, 15), 24.0, "True"});
  line(f, {"B", "MONİTÖR", QDate(2025, 1, 31), 1.0, "False"});
  auto w = report();
  ASSERT_NE(w, nullptr);
  w->BitBtnFilitreClick();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString xlsx = dir.filePath(L("ariza.xlsx")), html = dir.filePath(L("ariza.htm"));
  {
    dialogs::Script script;
    script.fileName(std::nullopt);
    w->BitBtnExcel->click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    script.fileName(xlsx);
    w->BitBtnExcel->click();
    script.fileName(html);
    w->BitBtnHtml->click();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  const QString strings = unzip(xlsx, "xl/sharedStrings.xml");
  for (const char* text : {"LAZER YAZICI", "MONİTÖR", "Garanti Bitiş Tar.", "Müşteri Adı"})
    EXPECT_TRUE(strings.contains(L(text))) << text;
  // The warranty ends as dates (the days Excel counts).
  const QString sheet = unzip(xlsx, "xl/worksheets/sheet1.xml");
  for (const QDate& d : {QDate(2026, 1, 15), QDate(2025, 2, 28)})
    EXPECT_TRUE(sheet.contains(L("<v>%1</v>").arg(QDate(1899, 12, 30).daysTo(d)))) << d.toString().toStdString();
  QFile page(html);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString htmlText = QString::fromUtf8(page.readAll());
  for (const char* text : {"LAZER YAZICI", "MONİTÖR", "15.01.2026", "28.02.2025"})
    EXPECT_TRUE(htmlText.contains(L(text))) << text;
}

// The main menu's "Ariza Raporu" shows the report modally with its filter
// dates on today, and Esc closes it; the repair window's "Ürün İş Takibi"
// opens it too, and a double click on a line closes it with that line,
// which the repair window then stands on.
TEST_P(ArizaRapor, OpenedFromTheMenuAndReturningALineToTheRepairWindow) {
  const qint64 ilk = form("M1");
  form("M2");
  line(ilk, {"YAZICI", "LAZER YAZICI", QDate(2024, 1, 15), 24.0, "True"});
  const qint64 ekran = line(ilk, {"EKRAN", "MONİTÖR", QDate(2024, 1, 15), 24.0, "True"});
  frame = new TFormAnaForm;
  frame->setGeometry(QRect(QPoint(0, 0), QSize(1100, 900)));
  showActive(frame);

  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* w = qobject_cast<TFormAriza_Rapor*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      EXPECT_EQ(w->windowTitle(), L("Arıza Raporu"));
      for (DateEdit* e : {w->dxDateEditTarih1, w->dxDateEditTarih2, w->dxDateEditGaranti1, w->dxDateEditGaranti2})
        EXPECT_EQ(e->date(), QDate::currentDate());
      showActive(w, w->EditSeri_No);
      press(Qt::Key_Escape);
      return w->result();
    });
    EXPECT_TRUE(frame->runCommand(L("ArizaRaporu1Click")));
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_TRUE(script.unused().isEmpty());
  }

  ASSERT_TRUE(frame->runCommand(L("GelenArzalar1Click")));
  auto* repair = qobject_cast<TFormAriza_Form*>(windows::findOpen(L("TFormAriza_Form")));
  ASSERT_NE(repair, nullptr);
  showActive(repair);
  ASSERT_NE(textOf(repair->form.TableAriza_Form, L("Musteri_no")), L("M1"));  // the last form first
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormAriza_Rapor*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      w->bugun = QDate(2026, 1, 5);
      showActive(w);
      w->BitBtnFilitre->click();
      EXPECT_TRUE(w->QueryAriza_Rapor.locate(L("Mal_Kodu"), L("EKRAN")));
      QTableView* view = w->dxDBGrid1->view();
      const QModelIndex cell = view->currentIndex().siblingAtColumn(5);
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && QDir().mkpath(QString::fromLocal8Bit(dir)))
        w->grab().save(QString::fromLocal8Bit(dir) + L("/Ariza_Rapor.png"));
      EXPECT_TRUE(cell.isValid());
      // A double click as the user makes it: a click, then the second press.
      const QPoint at = view->visualRect(cell).center();
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      EXPECT_EQ(w->result(), int(QDialog::Accepted));
      return w->result();
    });
    repair->UrunIsTakibi1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(textOf(repair->form.TableAriza_Form, L("Musteri_no")), L("M1"));
  EXPECT_EQ(repair->form.TableAriza_Alt.value(L("Kayit_no")).toLongLong(), ekran);
  EXPECT_EQ(textOf(repair->form.TableAriza_Alt, L("Mal_Kodu")), L("EKRAN"));
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
}

// The filters by keys, in the window "Ürün İş Takibi" opens: F5 on either
// box of a filter opens its picker, OK fills the boxes and a cancel empties
// them; a filter set so narrows the list, and Enter on a line hands it back
// to the repair window as the double click does.
TEST_P(ArizaRapor, F5OpensTheFilterPickersAndEnterReturnsTheLine) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('YAZ1', 'LAZER YAZICI')"));
  const qint64 ilk = form("M1");
  const qint64 diger = form("M2");
  line(ilk, {"YAZICI", "LAZER YAZICI"});
  const qint64 ekran = line(ilk, {"EKRAN", "MONİTÖR"});
  line(diger, {"KLAVYE", "KLAVYE"});
  TFormAriza_Form* repair = open();
  ASSERT_NE(repair, nullptr);
  ASSERT_EQ(textOf(repair->form.TableAriza_Form, L("Musteri_no")), L("M2"));  // the last form first

  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormAriza_Rapor*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    const struct {
      const char* what;
      QLineEdit *first, *second;  // the filter's boxes (second: none)
      const char* picker;         // the picker's window
      QVariant choice;
      const char *shownFirst, *shownSecond;
    } cases[] = {
        {"Müşteri", w->EditMusteri_No, w->EditMusteri_Ad, "FormMusAra",
         QVariantMap{{L("Musteri_No"), L("M2")}, {L("Ad"), L("DEF LTD")}, {L("Soyad"), L("T")}}, "M2", "DEF LTD T"},
        {"Sağlayıcı Firma", w->EditSaglayici_No, w->EditSaglayici_Ad, "FormMusAra",
         QVariantMap{{L("Musteri_No"), L("M1")}, {L("Ad"), L("ABC MARKET")}, {L("Soyad"), L("S")}}, "M1",
         "ABC MARKET"},
        {"Grup", w->EditGrup, nullptr, "FormDeReAra", QVariant(L("YAZICILAR")), "YAZICILAR", nullptr},
        {"Marka", w->EditMarka, nullptr, "FormBankaAra", QVariant(L("HP")), "HP", nullptr},
        {"Ürün", w->EditMal_Kodu, w->EditMal_Adi, "FormCinsAra", QStringList{L("YAZ1")}, "YAZ1", "LAZER YAZICI"},
        {"Personel", w->EditPersonel_Kodu, w->EditPersonel_Adi, "FormPersonelAra",
         QVariantMap{{L("Eleman_Kodu"), L("P1")}, {L("Eleman_Adi"), L("ALİ")}}, "P1", "ALİ"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // OK from the first box, then a cancel from the other one.
      for (bool ok : {true, false}) {
        dialogs::Script picks;
        picks.onDialog([&](QDialog& p) {
          EXPECT_EQ(p.objectName(), L(c.picker));
          if (!ok) return int(QDialog::Rejected);
          p.setProperty("choice", c.choice);
          return int(QDialog::Accepted);
        });
        showActive(w, ok || !c.second ? c.first : c.second);
        press(Qt::Key_F5);
        EXPECT_TRUE(picks.unanswered().isEmpty());
        EXPECT_TRUE(picks.unused().isEmpty());
        EXPECT_EQ(c.first->text(), ok ? L(c.shownFirst) : QString());
        if (c.second) EXPECT_EQ(c.second->text(), ok ? L(c.shownSecond) : QString());
      }
    }
    // F5 where no picker belongs opens nothing.
    {
      dialogs::Script none;
      showActive(w, w->EditSeri_No);
      press(Qt::Key_F5);
      EXPECT_TRUE(none.shown().isEmpty());
    }

    // The customer by keys narrows the list to M1's lines.
    {
      dialogs::Script picks;
      picks.onDialog([](QDialog& p) {
        p.setProperty("choice", QVariantMap{{L("Musteri_No"), L("M1")}, {L("Ad"), L("ABC")}, {L("Soyad"), L("S")}});
        return int(QDialog::Accepted);
      });
      showActive(w, w->EditMusteri_No);
      press(Qt::Key_F5);
    }
    w->BitBtnFilitre->click();
    EXPECT_EQ(listed(*w, "Mal_Kodu"), L("YAZICI,EKRAN"));
    screenshot(w, "Ariza_Rapor_Klavye");
    // Enter outside the grid keeps the window open.
    showActive(w, w->EditMusteri_No);
    press(Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    // Down to the second line, then Enter.
    showActive(w, w->dxDBGrid1->view());
    press(Qt::Key_Down);
    EXPECT_EQ(textOf(w->QueryAriza_Rapor, L("Mal_Kodu")), L("EKRAN"));
    press(Qt::Key_Return);
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    EXPECT_EQ(w->property("choice").toMap().value(L("Kayit_no_1")).toLongLong(), ekran);
    return w->result();
  });
  repair->UrunIsTakibi1->trigger();
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(textOf(repair->form.TableAriza_Form, L("Musteri_no")), L("M1"));
  EXPECT_EQ(repair->form.TableAriza_Alt.value(L("Kayit_no")).toLongLong(), ekran);
  EXPECT_EQ(textOf(repair->form.TableAriza_Alt, L("Mal_Kodu")), L("EKRAN"));
  expectInvariants();
}
