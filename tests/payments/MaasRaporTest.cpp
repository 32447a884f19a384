// The money slip line report as the main window's commands open it: each
// command's kind and caption, the lines of that kind only, grouped by
// currency with the sums of each currency and of the list; the filter by
// date (whole days), account (through the picker), cash desk and a
// description holding a quote or a "%"; the order from the grid's header;
// the list to Excel read back and to HTML; the report with its shipped
// template to PDF; the designer; the document opener that opens nothing for
// these kinds; and the window's keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <KReportDesigner>

#include "PaymentsFixture.h"
#include "fixtures/Xlsx.h"
#include "accounts/Cari_Ara.h"
#include "payments/MaasRapor.h"
#include "platform/DateEdit.h"
#include "schema/FirstStart.h"

namespace {

class MaasRapor : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* kasa : {"KASA1", "KASA2"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES (:k)"), {{L("k"), L(kasa)}});
    const struct {
      const char *kind, *doviz;
      double miktar, tutar;
      const char *cari, *kasa, *tarih, *aciklama;
    } lines[] = {
        {"Tahsilat", "TL", 100, 100, "C1", "KASA1", "2026-03-01T15:30:00", "KİRA MART"},
        {"Tahsilat", "USD", 10, 300, "C1", "KASA1", "2026-03-03T00:00:00", "%10 İSKONTO"},
        {"Tahsilat", "TL", 50.5, 50.5, "C2", "KASA2", "2026-03-05T23:59:00", "O'NEIL AVANS"},
        {"Tahsilat", "TL", 1000, 1000, "C2", "KASA1", "2026-02-27T12:00:00", "ŞUBAT KİRA"},
        {"Tediye", "TL", 70, 70, "C1", "KASA1", "2026-03-02T00:00:00", "ÖDEME"},
        {"Personel Maaş", "TL", 1000, 1000, "P1", "KASA1", "2026-03-31T00:00:00", "MAAŞ MART"},
        {"Genel Giderler", "EUR", 5, 175, "G1", "KASA2", "2026-03-10T00:00:00", "KIRTASİYE"},
        {"Genel Giderler", "TL", 40, 40, "G1", "KASA2", "2026-03-11T00:00:00", "ÇAY"},
        {"Cari Borçlandır", "TL", 20, 20, "C2", "", "2026-03-11T00:00:00", "BORÇ"},
        {"Cari Alacaklandır", "USD", 3, 90, "C1", "", "2026-03-12T00:00:00", "ALACAK"},
    };
    for (const auto& l : lines)
      db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Car_Kod, Ad, Soyad, Tarih, Aciklama, Miktar, "
                 "TLTutar, Doviz, Kasa_Kodu) VALUES (7, :k, :c, 'AD', 'SOYAD', :t, :a, :m, :tl, :d, :kasa)"),
               {{L("k"), L(l.kind)},
                {L("c"), L(l.cari)},
                {L("t"), QDateTime::fromString(L(l.tarih), Qt::ISODate)},
                {L("a"), L(l.aciklama)},
                {L("m"), l.miktar},
                {L("tl"), l.tutar},
                {L("d"), L(l.doviz)},
                {L("kasa"), L(l.kasa)}});
  }

  // The report a command opened in the main window, active, the focus on its grid.
  TFormMaasRapor* open(const char* command) {
    if (!frame) mainWindow();
    FormMaasRapor = nullptr;
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormMaasRapor* w = FormMaasRapor;
    if (w) showActive(w, w->dxDBGrid1->view());
    return w;
  }

  // What the grid shows: "<heading>" for a currency's heading, then the
  // descriptions of its lines; the list's total row left out.
  static QString shown(TFormMaasRapor* w) {
    const gridexport::Table t = w->dxDBGrid1->exportTable();
    int aciklama = -1;
    for (int c = 0; c < t.columns.size(); ++c)
      if (t.columns[c].caption == L("Açıklama")) aciklama = c;
    QStringList out;
    for (const gridexport::Row& r : t.rows) {
      if (r.kind == gridexport::Row::Kind::Group) out << L("<") + r.values.value(0).toString() + L(">");
      if (r.kind == gridexport::Row::Kind::Data) out << r.values.value(aciklama).toString();
    }
    return out.join(L(","));
  }

  // The sums of one currency's heading, or of the footer with an empty currency: "Miktar/TLTutar".
  static QString sums(TFormMaasRapor* w, const QString& doviz) {
    const gridexport::Table t = w->dxDBGrid1->exportTable();
    int miktar = -1, tutar = -1;
    for (int c = 0; c < t.columns.size(); ++c) {
      if (t.columns[c].caption == L("Miktar")) miktar = c;
      if (t.columns[c].caption == L("YTL Tutarı")) tutar = c;
    }
    for (const gridexport::Row& r : t.rows) {
      const bool mine = doviz.isEmpty() ? r.kind == gridexport::Row::Kind::Total
                                        : r.kind == gridexport::Row::Kind::Group &&
                                              r.values.value(0).toString().contains(L(": ") + doviz + L(" "));
      if (mine) return r.values.value(miktar).toString() + L("/") + r.values.value(tutar).toString();
    }
    return L("-");
  }

  // Closes the report from the keyboard (Ctrl+X in its grid).
  static void closeByKey(TFormMaasRapor* w) {
    QPointer<TFormMaasRapor> guardPtr(w);
    w->dxDBGrid1->view()->setFocus();
    press(Qt::Key_X, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardPtr.isNull()) << "Ctrl+X left the window open";
    EXPECT_NE(FormMaasRapor, w);
  }
};
BALMO_ON_BOTH_ENGINES(MaasRapor);

}  // namespace

// Each of the six commands: its caption, its kind located in the window's
// TableIslem_Turu, only the lines of that kind, one heading per currency
// (the currencies in reverse order) with that currency's sums, the footer over every line; Ctrl+X closes and
// frees the window.
TEST_P(MaasRapor, EachCommandListsItsKindGroupedByCurrency) {
  const struct {
    const char *command, *kind, *caption, *shown;
    QStringList sums;  // currency=Miktar/TLTutar, the footer last
  } cases[] = {
      {"TahsilatRaporlar1Click",
       "Tahsilat",
       "Tahsilat Raporu",
       "<Döviz: USD (1 kayıt)>,%10 İSKONTO,<Döviz: TL (3 kayıt)>,ŞUBAT KİRA,KİRA MART,O'NEIL AVANS",
       {L("TL=1150.5/1150.5"), L("USD=10/300"), L("=1160.5/1450.5")}},
      {"TediyeRaporu1Click", "Tediye", "Ödeme Raporu", "<Döviz: TL (1 kayıt)>,ÖDEME", {L("TL=70/70"), L("=70/70")}},
      {"PersonelMaaRaporu1Click",
       "Personel Maaş",
       "Personel Maaş Raporu",
       "<Döviz: TL (1 kayıt)>,MAAŞ MART",
       {L("=1000/1000")}},
      {"GenelGiderler4Click",
       "Genel Giderler",
       "Genel Giderler Raporu",
       "<Döviz: TL (1 kayıt)>,ÇAY,<Döviz: EUR (1 kayıt)>,KIRTASİYE",
       {L("EUR=5/175"), L("TL=40/40"), L("=45/215")}},
      {"dxBarButton27Click", "Cari Borçlandır", "Cari Borçlandır", "<Döviz: TL (1 kayıt)>,BORÇ", {L("=20/20")}},
      {"dxBarButton26Click",
       "Cari Alacaklandır",
       "Cari Alacaklandır",
       "<Döviz: USD (1 kayıt)>,ALACAK",
       {L("USD=3/90"), L("=3/90")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormMaasRapor* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr) << "not a child of the main window";
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(w->kind(), L(c.kind));
    EXPECT_EQ(shown(w), L(c.shown));
    for (const QString& s : c.sums) {
      const QString doviz = s.section(L("="), 0, 0), expected = s.section(L("="), 1);
      // The numbers behind the texts, compared as numbers.
      const QString got = sums(w, doviz);
      const QStringList parts = got.split(L("/")), want = expected.split(L("/"));
      ASSERT_EQ(parts.size(), 2) << s.toStdString() << " " << got.toStdString();
      EXPECT_DOUBLE_EQ(parts[0].toDouble(), want[0].toDouble()) << s.toStdString();
      EXPECT_DOUBLE_EQ(parts[1].toDouble(), want[1].toDouble()) << s.toStdString();
    }
    closeByKey(w);
  }
  // The footer's text in the grid's own mask.
  TFormMaasRapor* w = open("TahsilatRaporlar1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Miktar")), L("1.160,50"));
  EXPECT_EQ(w->dxDBGrid1->footerText(L("TLTutar")), L("1.450,50"));
  closeByKey(w);
  EXPECT_EQ(FormMaasRapor, nullptr);
}

// The filter: the cash desk list after its "Kasa Kodu"; each box narrows
// the list, its value taken as it is typed (a quote or a "%" in the
// description matches only itself, anywhere in it); the dates count whole
// days, an end before the start lists nothing.
TEST_P(MaasRapor, FilterNarrowsByDateAccountDeskAndDescription) {
  TFormMaasRapor* w = open("TahsilatRaporlar1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComboBox1->count(), 3);
  EXPECT_EQ(w->ComboBox1->itemText(0), L("Kasa Kodu"));
  EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
  EXPECT_EQ(w->DateTimePicker2->date(), QDate::currentDate());
  EXPECT_TRUE(w->Edit1->isReadOnly());
  const struct {
    const char* why;
    const char *cari, *kasa, *aciklama;
    bool dates;
    QDate from, to;
    const char* shown;
  } cases[] = {
      {"nothing set: by currency, then as entered",
       "",
       "Kasa Kodu",
       "",
       false,
       {},
       {},
       "<Döviz: USD (1 kayıt)>,%10 İSKONTO,<Döviz: TL (3 kayıt)>,KİRA MART,O'NEIL AVANS,ŞUBAT KİRA"},
      {"an account", "C2", "Kasa Kodu", "", false, {}, {}, "<Döviz: TL (2 kayıt)>,O'NEIL AVANS,ŞUBAT KİRA"},
      {"a cash desk", "", "KASA2", "", false, {}, {}, "<Döviz: TL (1 kayıt)>,O'NEIL AVANS"},
      {"a quote in the description", "", "Kasa Kodu", "L AV", false, {}, {}, "<Döviz: TL (1 kayıt)>,O'NEIL AVANS"},
      {"a quote alone", "", "Kasa Kodu", "'", false, {}, {}, "<Döviz: TL (1 kayıt)>,O'NEIL AVANS"},
      {"a % is itself", "", "Kasa Kodu", "%1", false, {}, {}, "<Döviz: USD (1 kayıt)>,%10 İSKONTO"},
      {"anywhere in the text", "", "Kasa Kodu", "KİRA", false, {}, {}, "<Döviz: TL (2 kayıt)>,KİRA MART,ŞUBAT KİRA"},
      {"whole days", "", "Kasa Kodu", "", true, QDate(2026, 3, 1), QDate(2026, 3, 5),
       "<Döviz: USD (1 kayıt)>,%10 İSKONTO,<Döviz: TL (2 kayıt)>,KİRA MART,O'NEIL AVANS"},
      {"end before start", "", "Kasa Kodu", "", true, QDate(2026, 3, 5), QDate(2026, 3, 1), ""},
      {"all of them", "C1", "KASA1", "İSKONTO", true, QDate(2026, 3, 3), QDate(2026, 3, 3),
       "<Döviz: USD (1 kayıt)>,%10 İSKONTO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    w->Edit1->setText(L(c.cari));
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(L(c.kasa)));
    retype(w->Edit3, L(c.aciklama));
    w->CheckBox1->setChecked(c.dates);
    if (c.dates) {
      w->DateTimePicker1->setDate(c.from);
      w->DateTimePicker2->setDate(c.to);
    }
    w->BitBtn1->click();
    EXPECT_EQ(shown(w), L(c.shown));
    EXPECT_FALSE(w->QueryMaasRapor.sql().contains(L("'%"))) << "a value was pasted into the statement";
  }
  closeByKey(w);
}

// The account picker: salaries and general expenses fix its kind; its
// choice fills code and name, a cancel empties both.
TEST_P(MaasRapor, AccountPickerFillsOrEmptiesTheAccount) {
  QStringList kinds;
  bool accept = true;
  windows::registerWindow(L("TFormCari_Ara"), [&](const WindowRequest& r) -> QWidget* {
    kinds << r.kind;
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormCari_Ara"));
    d->setProperty("choice", QVariantMap{{L("Cari_Kod"), L("P1")}, {L("Ad"), L("AYŞE")}, {L("Soyad"), L("ÖZ")}});
    return d;
  });
  const struct {
    const char *command, *kind;
  } cases[] = {{"PersonelMaaRaporu1Click", "Personel"},
               {"GenelGiderler4Click", "Genel Giderler"},
               {"TahsilatRaporlar1Click", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormMaasRapor* w = open(c.command);
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    const auto answer = [&](QDialog&) { return int(accept ? QDialog::Accepted : QDialog::Rejected); };
    script.onDialog(answer);
    accept = true;
    w->SpeedButton1->click();
    ASSERT_FALSE(kinds.isEmpty());
    EXPECT_EQ(kinds.last(), L(c.kind));
    EXPECT_EQ(w->Edit1->text(), L("P1"));
    EXPECT_EQ(w->Edit2->text(), L("AYŞE ÖZ"));
    w->BitBtn1->click();
    EXPECT_EQ(w->QueryMaasRapor.recordCount(), QString(L(c.command)) == L("PersonelMaaRaporu1Click") ? 1 : 0);
    accept = false;
    script.onDialog(answer);
    w->SpeedButton1->click();
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->Edit2->text().isEmpty());
    closeByKey(w);
  }
}

// The grid's header feeds the order of the next filter: by currency (or by
// entry with Ana_Sistem2.Cari_Giris_Kayit_No "True"), then account and date
// when sorted by "Cari Kod", date when sorted by "Tarih".
TEST_P(MaasRapor, HeaderSortOrdersTheNextFilter) {
  if (db->scalar(L("SELECT COUNT(*) FROM Ana_Sistem2")).toInt() == 0)
    db->exec(L("INSERT INTO Ana_Sistem2 (Cari_Giris_Kayit_No) VALUES ('False')"));
  const struct {
    const char *why, *entry, *sortBy, *orderEnds;
  } cases[] = {
      {"unsorted", "False", "", "Doviz"},
      {"by account", "False", "Car_Kod", "Car_Kod"},
      {"by date", "False", "Tarih", "Tarih"},
      {"entry order by account", "True", "Car_Kod", "Car_Kod"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    db->exec(L("UPDATE Ana_Sistem2 SET Cari_Giris_Kayit_No=:v"), {{L("v"), L(c.entry)}});
    TFormMaasRapor* w = open("TahsilatRaporlar1Click");
    ASSERT_NE(w, nullptr);
    if (*c.sortBy) {
      // A click on the column's title, as the user sorts.
      QHeaderView* h = w->dxDBGrid1->view()->horizontalHeader();
      const int section = w->dxDBGrid1->columnOf(L(c.sortBy));
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
      ASSERT_EQ(h->sortIndicatorSection(), section);
    }
    w->BitBtn1->click();
    const QString sql = w->QueryMaasRapor.sql();
    const QString order = sql.mid(sql.lastIndexOf(L("Order By"), -1, Qt::CaseInsensitive));
    EXPECT_TRUE(order.startsWith(QString(L(c.entry)) == L("True") ? L("Order By Kayit_No") : L("Order By Doviz")))
        << order.toStdString();
    if (QString(L(c.sortBy)) == L("Car_Kod")) EXPECT_TRUE(order.contains(L("Car_Kod"))) << order.toStdString();
    EXPECT_TRUE(order.contains(L(c.orderEnds))) << order.toStdString();
    if (!*c.sortBy) EXPECT_FALSE(order.contains(L("Tarih"))) << order.toStdString();
    // The account order reaches the rows: C1's line before C2's ones in TL.
    if (QString(L(c.sortBy)) == L("Car_Kod") && QString(L(c.entry)) == L("False"))
      EXPECT_EQ(listedColumn(w->QueryMaasRapor, L("Aciklama")), L("KİRA MART,ŞUBAT KİRA,O'NEIL AVANS,%10 İSKONTO"));
    closeByKey(w);
  }
}

// F3 writes the list to an .xlsx read back here: the currency headings
// with their sums, the lines, the total row; "HTML Aktar" the same as a
// page; F5 previews the shipped template (saved as PDF here) with each
// currency's sums and the total; "Rapor Düzenle" opens the designer; F12
// opens nothing for these kinds and says nothing.
TEST_P(MaasRapor, ExportsPrintsAndShowsNothingForItsKinds) {
  TFormMaasRapor* w = open("TahsilatRaporlar1Click");
  ASSERT_NE(w, nullptr);
  const QString xlsx = home.path() + L("/maas.xlsx"), htm = home.path() + L("/maas.htm"),
                pdf = home.path() + L("/maas.pdf");
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    frame->grab().save(QString::fromLocal8Bit(dir) + L("/MaasRapor.png"));
  {
    dialogs::Script script;
    script.fileName(xlsx);
    press(Qt::Key_F3);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  ASSERT_TRUE(QFile::exists(xlsx));
  const QString strings = unzip(xlsx, "xl/sharedStrings.xml");
  const QString sheet = unzip(xlsx, "xl/worksheets/sheet1.xml");
  for (const char* text :
       {"Döviz: TL (3 kayıt)", "Döviz: USD (1 kayıt)", "NEIL AVANS", "Toplam", "Cari Kod", "YTL Tutarı"})
    EXPECT_TRUE(strings.contains(L(text))) << text;
  for (const char* number : {"<v>1150.5</v>", "<v>300</v>", "<v>1450.5</v>", "<v>1160.5</v>"})
    EXPECT_TRUE(sheet.contains(L(number))) << number;

  {
    dialogs::Script script;
    script.fileName(htm);
    w->HTMLAktar1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  QFile page(htm);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const char* text : {"Döviz: USD (1 kayıt)", "İSKONTO", "Tahsilat Raporu"})
    EXPECT_TRUE(html.contains(L(text))) << text;

  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    showActive(w, w->dxDBGrid1->view());
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "no template, or the preview was not shown";
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    QFile::copy(pdf, QString::fromLocal8Bit(dir) + L("/MaasRapor.pdf"));
  EXPECT_FALSE(QFile::exists(home.path() + L("/Genel_Odeme_Rapor.kreport"))) << "the preview wrote a template";
  const QString printed = pdfText(pdf);
  for (const char* text :
       {"Tahsilat Raporu", "KİRA MART", "O'NEIL AVANS", "1.150,50", "300,00", "1.450,50", "Genel Toplam"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("12:00"))) << "a line's date printed with its time, over the next column";

  {
    dialogs::Script script;
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporTasarim"));
      return int(QDialog::Rejected);
    });
    w->RaporDuzenle1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }

  const int windowsBefore = int(frame->childWindows().size());
  {
    dialogs::Script script;
    showActive(w, w->dxDBGrid1->view());
    press(Qt::Key_F12);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(int(frame->childWindows().size()), windowsBefore);
  EXPECT_EQ(FormMaasRapor, w);

  // Ctrl+L on an amount opens the calculator on the current line's value.
  QVariant calculated;
  QPointer<QWidget> calculator;
  windows::registerWindow(L("TFormParaDonustur"), [&](const WindowRequest& r) -> QWidget* {
    calculated = r.extra.value(L("value"));
    return calculator = new QWidget;
  });
  showActive(w, w->dxDBGrid1->view());
  ASSERT_TRUE(w->QueryMaasRapor.locate(L("Aciklama"), L("O'NEIL AVANS")));
  w->dxDBGrid1->setCurrentColumn(L("Miktar"));
  press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(calculated.toDouble(), 50.5);
  EXPECT_FALSE(calculator.isNull()) << "Ctrl+L opened no calculator";
  delete calculator;
  closeByKey(w);
}

// A template of the company's own, in its report folder, is the one printed.
TEST_P(MaasRapor, TheCompanyTemplateComesFirst) {
  QFile shipped(schema::shippedTemplate(L("Genel_Odeme_Rapor.kreport")));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QString own = QString::fromUtf8(shipped.readAll());
  own.replace(L("report:caption=\"Cari Kod\""), L("report:caption=\"ŞİRKETİN ŞABLONU\""));
  QFile file(home.path() + L("/Genel_Odeme_Rapor.kreport"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(own.toUtf8());
  file.close();
  TFormMaasRapor* w = open("TediyeRaporu1Click");
  ASSERT_NE(w, nullptr);
  const QString pdf = home.path() + L("/own.pdf");
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->RaporAl1->trigger();
  }
  const QString printed = pdfText(pdf);
  for (const char* text : {"ŞİRKETİN ŞABLONU", "Ödeme Raporu", "ÖDEME", "70,00"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();
  closeByKey(w);
}

// Made the active child window again, the report reads its lines afresh:
// a line saved meanwhile is listed, in its currency's sums.
TEST_P(MaasRapor, ActivatedAgainItShowsNewLines) {
  TFormMaasRapor* tahsilat = open("TahsilatRaporlar1Click");
  ASSERT_NE(tahsilat, nullptr);
  TFormMaasRapor* tediye = open("TediyeRaporu1Click");
  ASSERT_NE(tediye, nullptr);
  ASSERT_NE(tahsilat, tediye);
  db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Car_Kod, Tarih, Aciklama, Miktar, TLTutar, Doviz) "
             "VALUES (8, 'Tahsilat', 'C3', :t, 'YENİ', 2, 60, 'USD')"),
           {{L("t"), QDateTime(QDate(2026, 3, 4), QTime(0, 0))}});
  EXPECT_EQ(tahsilat->QueryMaasRapor.recordCount(), 4);
  auto* sub = qobject_cast<QMdiSubWindow*>(tahsilat->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->mdiArea()->setActiveSubWindow(sub);
  EXPECT_EQ(tahsilat->QueryMaasRapor.recordCount(), 5);
  EXPECT_EQ(shown(tahsilat), L("<Döviz: USD (2 kayıt)>,%10 İSKONTO,YENİ,<Döviz: TL (3 kayıt)>,ŞUBAT KİRA,"
                               "KİRA MART,O'NEIL AVANS"));
  EXPECT_EQ(sums(tahsilat, L("USD")), L("12/360"));
  EXPECT_EQ(tediye->QueryMaasRapor.recordCount(), 1);
  closeByKey(tahsilat);
  showActive(tediye, tediye->dxDBGrid1->view());
  closeByKey(tediye);
}

// The real account picker: its kind list is fixed for every kind of the
// report, on the kind of salaries and general expenses, on the picker's own
// "<Hepsi>" for the others.
TEST_P(MaasRapor, AccountPickerKindListIsFixedForEveryKind) {
  const struct {
    const char *command, *shows;
  } cases[] = {{"TahsilatRaporlar1Click", "<Hepsi>"},
               {"TediyeRaporu1Click", "<Hepsi>"},
               {"dxBarButton27Click", "<Hepsi>"},
               {"PersonelMaaRaporu1Click", "Personel"},
               {"GenelGiderler4Click", "Genel Giderler"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormMaasRapor* w = open(c.command);
    ASSERT_NE(w, nullptr);
    QString kindBox;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      if (auto* picker = qobject_cast<TFormCari_Ara*>(&d))
        kindBox = (picker->ComboBox1->isEnabled() ? L("open:") : L("fixed:")) + picker->ComboBox1->currentText();
      return int(QDialog::Rejected);
    });
    w->SpeedButton1->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(kindBox, L("fixed:") + L(c.shows));
    closeByKey(w);
  }
}

// A grouping the user chose (another column, or none) outlives the filter
// and the window made active again; only the window's own start groups by
// currency.
TEST_P(MaasRapor, FilterKeepsTheUsersGrouping) {
  const struct {
    const char *why, *groupBy, *aciklama, *shown;
  } cases[] = {
      {"by cash desk", "Kasa_Kodu", "",
       "<Kasa Kodu: KASA1 (3 kayıt)>,KİRA MART,ŞUBAT KİRA,%10 İSKONTO,<Kasa Kodu: KASA2 (1 kayıt)>,O'NEIL AVANS"},
      {"by cash desk, narrowed", "Kasa_Kodu", "KİRA", "<Kasa Kodu: KASA1 (2 kayıt)>,KİRA MART,ŞUBAT KİRA"},
      {"no grouping", "", "", "KİRA MART,O'NEIL AVANS,ŞUBAT KİRA,%10 İSKONTO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TFormMaasRapor* w = open("TahsilatRaporlar1Click");
    ASSERT_NE(w, nullptr);
    w->dxDBGrid1->setGroupColumn(L(c.groupBy));
    retype(w->Edit3, L(c.aciklama));
    w->BitBtn1->click();
    EXPECT_EQ(shown(w), L(c.shown));
    // Another window active, then this one again: its lines read afresh,
    // the grouping kept.
    TFormMaasRapor* other = open("TediyeRaporu1Click");
    ASSERT_NE(other, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->mdiArea()->setActiveSubWindow(sub);
    EXPECT_EQ(shown(w), L(c.shown));
    closeByKey(w);
    showActive(other, other->dxDBGrid1->view());
    closeByKey(other);
  }
}

// A company template may print any column of the line table: each reaches
// the template under the name the table gives it, also where the engine
// reports the names of "Select *" in lower case.
TEST_P(MaasRapor, TheTemplateFindsEveryColumnByItsName) {
  db->exec(L("UPDATE Taksilat_Alt SET Gider_Yap_Car_Kod='GİDER-ÇK9', Visa_Hesap_Adi='VİSA-ÖZ', Cevrilecek_Dov='JPY', "
             "Bnk_Taksit=37 WHERE Islem_Turu='Tediye'"));
  QFile shipped(schema::shippedTemplate(L("Genel_Odeme_Rapor.kreport")));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QString own = QString::fromUtf8(shipped.readAll());
  const struct {
    const char *was, *now;
  } columns[] = {{"Aciklama", "Gider_Yap_Car_Kod"}, {"Ad", "Visa_Hesap_Adi"}, {"Soyad", "Cevrilecek_Dov"},
                 {"Kasa_Kodu", "Bnk_Taksit"}};
  for (const auto& c : columns) {
    const QString was = L("item-data-source=\"") + L(c.was) + L("\"");
    ASSERT_TRUE(own.contains(was)) << c.was;
    own.replace(was, L("item-data-source=\"") + L(c.now) + L("\""));
  }
  QFile file(home.path() + L("/Genel_Odeme_Rapor.kreport"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(own.toUtf8());
  file.close();
  TFormMaasRapor* w = open("TediyeRaporu1Click");
  ASSERT_NE(w, nullptr);
  const QString pdf = home.path() + L("/columns.pdf");
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->RaporAl1->trigger();
  }
  const QString printed = pdfText(pdf);
  for (const char* text : {"GİDER-ÇK9", "VİSA-ÖZ", "JPY", "37", "70,00"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();

  // The designer offers each column under that name, so a template made on
  // one engine names its fields as one made on the other.
  QStringList offered;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& p) {
      if (auto* designer = p.findChild<KReportDesigner*>()) offered = designer->fieldKeys();
      return int(QDialog::Rejected);
    });
    w->RaporDuzenle1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  for (const char* name : {"Gider_Yap_Car_Kod", "Visa_Hesap_Adi", "Cevrilecek_Dov", "Bnk_Taksit", "Mst_Oran",
                           "Car_Kod", "Doviz_Miktar"})
    EXPECT_TRUE(offered.contains(L(name))) << name << ": " << offered.join(L(",")).toStdString();
  closeByKey(w);
}
