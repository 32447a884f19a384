// The document VAT report opened by the main menu's "İşlem+İndirim+Masraf+Kdv"
// on a whole company of each engine: document headers written as the
// document windows leave them; which headers are listed, the sums per kind
// and in the footer, the filter dialog over whole days and one kind, the
// command disabled while the window is open, the jumps and the printed
// template.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "reports/KdvRapor.h"
#include "reports/ReportsWindows.h"
#include "shell/CommandBar.h"

namespace {

QDateTime kdvAt(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

class KdvRaporTest : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
  }

  struct Belge {
    const char* cariKod;
    const char* tur;
    QVariant fisTuru;  // invalid: no profile (NULL)
    QDateTime tarih;
    double fiyat, indirim, masraf, matrah, kdv, genel;
    const char* iptal = "False";
  };
  // A document header; returns its Kayit_No.
  qint64 belge(const Belge& b) {
    db->exec(L("INSERT INTO Satis_Islem (Cari_Kod, Musteri_No, Ad, Soyad, Islem_Turu, Fis_Turu, Tarih, Toplam_Fiyat, "
               "Toplam_Ind, Toplam_Mas, Kdv_Matrah, Kdv, Genel_Toplam, Kalan_Banka, Fatura_No) "
               "VALUES (:c, :c, 'Ali', :s, :i, :f, :t, :p, :n, :m, :x, :k, :g, :b, 7)"),
             {{L("c"), L(b.cariKod)},
              {L("s"), QString(L("Veli ") + L(b.cariKod))},
              {L("i"), L(b.tur)},
              {L("f"), b.fisTuru.isValid() ? b.fisTuru : QVariant(QVariant::String)},
              {L("t"), b.tarih},
              {L("p"), b.fiyat},
              {L("n"), b.indirim},
              {L("m"), b.masraf},
              {L("x"), b.matrah},
              {L("k"), b.kdv},
              {L("g"), b.genel},
              {L("b"), L(b.iptal)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }

  // Four listed headers of two kinds, and four that never are.
  void documents() {
    const QVariant fatura = L("Fatura");
    belge({"A", "Faturalı Toptan Satış", fatura, kdvAt(2026, 3, 10, 10), 100, 10, 5, 95, 19, 114});
    belge({"B", "Faturalı Toptan Satış", L("İrsaliyeli Fatura"), kdvAt(2026, 3, 31, 23, 30), 200, 0, 0, 200, 40, 240});
    belge({"C", "Faturalı Alış", fatura, kdvAt(2026, 4, 1), 50, 0, 0, 50, 10, 60});
    // A header without a profile is no receipt: listed.
    belge({"D", "Faturalı Alış", QVariant(), kdvAt(2026, 2, 15, 9), 10, 0, 0, 10, 2, 12});
    belge({"E", "Faturalı Toptan Satış", L("Fiş"), kdvAt(2026, 3, 10), 500, 0, 0, 500, 100, 600});
    belge({"F", "Faturalı Toptan Satış", fatura, kdvAt(2026, 3, 10), 0, 0, 0, 0, 0, 0});
    belge({"G", "Faturalı Alış", fatura, kdvAt(2026, 3, 10), -5, 0, 0, -5, -1, -6});
    belge({"H", "Faturalı Toptan Satış", fatura, kdvAt(2026, 3, 10), 650, 0, 0, 650, 130, 780, "True"});
  }

  TFormKdvRapor* open() {
    if (!frame) mainWindow();
    if (!frame->runCommand(L("KDVndirimMasraflem1Click"))) return nullptr;
    auto* w = dynamic_cast<TFormKdvRapor*>(windows::findOpen(L("TFormKdvRapor")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w, w->dxDBGrid1->view());
    return w;
  }

  // The accounts of the listed rows in the grid's order, group headings left out.
  static QString rows(TFormKdvRapor* w) {
    Dataset& q = w->QueryIslem;
    if (!q.active()) return L("-");
    QStringList out;
    const int kod = q.field(L("Cari_Kod")).index();
    for (int r = 0; r < w->dxDBGrid1->model()->rowCount(); ++r)
      if (const int row = w->dxDBGrid1->datasetRow(r); row >= 0) out << q.valueAt(row, kod).toString();
    return out.join(L(","));
  }

  // Each group heading with the sums it shows: "heading|Kdv|Genel_Toplam".
  static QStringList groups(TFormKdvRapor* w) {
    DataGrid* g = w->dxDBGrid1;
    QAbstractItemModel* m = g->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
      if (g->datasetRow(r) >= 0) continue;
      out << m->index(r, g->columnOf(L("Tarih"))).data().toString() + L("|") +
                 m->index(r, g->columnOf(L("Kdv"))).data().toString() + L("|") +
                 m->index(r, g->columnOf(L("Genel_Toplam"))).data().toString();
    }
    return out;
  }

  // The filter dialog through "Filitre Formu"; work runs inside it.
  static void filterDialog(TFormKdvRapor* w, std::function<void(TFormKdvFilitre&)> work) {
    dialogs::Script script;
    script.onDialog([work](QDialog& d) {
      auto* f = qobject_cast<TFormKdvFilitre*>(&d);
      EXPECT_NE(f, nullptr);
      if (f) {
        showActive(f);
        work(*f);
      }
      return int(QDialog::Rejected);
    });
    w->FilitreFormu->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
};
BALMO_ON_BOTH_ENGINES(KdvRaporTest);

}  // namespace

// The command lists the headers with a positive total that are neither a
// receipt nor cancelled, grouped by kind with the kind's sums and the
// footer's, in the company's amount format; every other column of the
// header is there hidden. The command is disabled while the window is open
// and enabled again once it closes (Ctrl+X).
TEST_P(KdvRaporTest, TheCommandListsTheDocumentsWithAnAmountByKind) {
  documents();
  TFormKdvRapor* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Kdv Raporu"));
  EXPECT_EQ(FormKdvRapor, w);
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_FALSE(frame->dxBarManager1->isEnabled(L("KDVndirimMasraflem1Click")));

  EXPECT_EQ(rows(w), L("D,C,A,B"));
  EXPECT_EQ(groups(w), (QStringList{L("İşlem Türü: Faturalı Alış (2 kayıt)|12,00|72,00"),
                                    L("İşlem Türü: Faturalı Toptan Satış (2 kayıt)|59,00|354,00")}));
  const struct {
    const char* field;
    const char* footer;
  } footers[] = {{"Toplam_Fiyat", "360,00"}, {"Toplam_Ind", "10,00"}, {"Toplam_Mas", "5,00"},
                 {"Kdv_Matrah", "355,00"},   {"Kdv", "71,00"},        {"Genel_Toplam", "426,00"}};
  for (const auto& f : footers) EXPECT_EQ(w->dxDBGrid1->footerText(L(f.field)), L(f.footer)) << f.field;

  QStringList shown, hidden;
  for (const GridColumn& c : w->dxDBGrid1->columns()) (c.visible ? shown : hidden) << c.caption;
  EXPECT_EQ(shown.join(L("|")), L("Tarih|Cari Kod|Toplam Fiyat|Toplam İndirim|Toplam Masraf|Kdv Matrah|Kdv|Genel Toplam"));
  for (const char* f : {"Fatura_No", "Musteri_No", "Ad", "Soyad", "Fis_Turu", "Kayit_No"})
    EXPECT_TRUE(hidden.contains(L(f))) << f;
  EXPECT_EQ(w->QueryIslem.field(L("Tarih")).displayText().size(), 10);

  // A click on a row names the person in the grid's hint.
  QTableView* view = w->dxDBGrid1->view();
  int rowOfA = -1;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    if (const int d = w->dxDBGrid1->datasetRow(r);
        d >= 0 && w->QueryIslem.valueAt(d, w->QueryIslem.field(L("Cari_Kod")).index()).toString() == L("A"))
      rowOfA = r;
  ASSERT_GE(rowOfA, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(rowOfA, w->dxDBGrid1->columnOf(L("Cari_Kod")))).center());
  EXPECT_EQ(w->dxDBGrid1->toolTip(), L("Şahıs Adı-Soyad:Ali Veli A"));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    w->grab().save(QString::fromLocal8Bit(dir) + L("/KdvRapor.png"));

  press(Qt::Key_X, Qt::ControlModifier);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormKdvRapor, nullptr);
  EXPECT_TRUE(frame->childWindows().isEmpty());
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("KDVndirimMasraflem1Click")));
}

// Each filter starts from the report's statement: a kind after another
// shows only the second, the dates take both days whole (a document saved
// late on the last day is in), a kind without documents shows an empty
// grid. The dialog stays open for the next filter; dates the wrong way
// round are refused and the list stays. "F&ilitreyi Kaldır" lists all again.
TEST_P(KdvRaporTest, EachFilterStartsFromTheStatement) {
  documents();
  TFormKdvRapor* w = open();
  ASSERT_NE(w, nullptr);
  filterDialog(w, [w](TFormKdvFilitre& f) {
    EXPECT_EQ(f.windowTitle(), L("Kdv Filitresi"));
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(f.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(f.ComboBox1->currentText(), L("İşlem Türü Seçiniz"));
    EXPECT_EQ(f.ComboBox1->count(), 11);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      f.grab().save(QString::fromLocal8Bit(dir) + L("/KdvFilitre.png"));
    const struct {
      const char* kind;  // nullptr: "İşlem Türü Seçiniz"
      const char* from;  // nullptr: no dates
      const char* to;
      const char* rows;
    } cases[] = {
        {"Faturalı Alış", nullptr, nullptr, "D,C"},
        {"Faturalı Toptan Satış", nullptr, nullptr, "A,B"},
        {nullptr, "31.03.2026", "31.03.2026", "B"},
        {nullptr, "10.03.2026", "31.03.2026", "A,B"},
        {"Faturalı Alış", "01.04.2026", "01.04.2026", "C"},
        {"Faturalı Alış", "10.03.2026", "31.03.2026", ""},
        {"Express Kasa", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (c.kind ? c.kind : "-") << " " << (c.from ? c.from : "-"));
      f.ComboBox1->setCurrentIndex(c.kind ? f.ComboBox1->findText(L(c.kind)) : 0);
      if (f.CheckBox1->isChecked() != (c.from != nullptr)) QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
      if (c.from) {
        retype(f.DateTimePicker1, L(c.from));
        retype(f.DateTimePicker2, L(c.to));
      }
      dialogs::Script quiet;
      f.BitBtn1->click();
      EXPECT_TRUE(quiet.shown().isEmpty());
      EXPECT_EQ(rows(w), L(c.rows));
      EXPECT_TRUE(f.isVisible());
    }
    // The wrong way round: told, and the list stays as it was.
    QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
    retype(f.DateTimePicker1, L("01.04.2026"));
    retype(f.DateTimePicker2, L("31.03.2026"));
    dialogs::Script told;
    f.BitBtn1->click();
    ASSERT_EQ(told.shown().size(), 1);
    EXPECT_EQ(told.shown()[0].text, L("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
    EXPECT_EQ(rows(w), QString());
  });
  w->FilitreyiKaldir->click();
  EXPECT_EQ(rows(w), L("D,C,A,B"));
  EXPECT_FALSE(w->suzgec().tarih);
}

// "Kayit Göster" (Ctrl+F12) opens the row's document window by name on its
// header, with Acilacak_Kayit_No set for the call only; "Extra Al" (F12)
// reads the balances of the row's account.
TEST_P(KdvRaporTest, TheJumpsOpenTheRowsDocumentAndBalance) {
  documents();
  const qint64 c = db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Cari_Kod='C'")).toLongLong();
  TFormKdvRapor* w = open();
  ASSERT_NE(w, nullptr);
  WindowRequest seen;
  int acilacak = -1;
  windows::registerWindow(L("TFormSatis_Islem"), [&](const WindowRequest& r) -> QWidget* {
    seen = r;
    acilacak = Acilacak_Kayit_No;
    return nullptr;
  });
  ASSERT_TRUE(w->QueryIslem.locate(L("Cari_Kod"), L("C")));
  dialogs::Script script;
  press(Qt::Key_F12, Qt::ControlModifier);
  EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  EXPECT_EQ(seen.windowClass, L("TFormSatis_Islem"));
  EXPECT_EQ(seen.kind, L("Faturalı Alış"));
  EXPECT_EQ(seen.key.toLongLong(), c);
  EXPECT_EQ(acilacak, int(c));
  EXPECT_EQ(Acilacak_Kayit_No, 0);

  ASSERT_TRUE(w->QueryIslem.locate(L("Cari_Kod"), L("B")));
  dialogs::Script balances;
  balances.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  press(Qt::Key_F12);
  Dataset& b = DataModule1->QueryVadeSiz_Kont;
  EXPECT_TRUE(b.active());
  EXPECT_EQ(b.param(L("Car_Kod")).toString(), L("B"));
}

// "Rapor Al" prints the shipped template over the listed headers: one group
// per kind with its sums, the grand totals and the filter's days.
TEST_P(KdvRaporTest, TheReportPrintsTheKindsAndTheirSums) {
  documents();
  TFormKdvRapor* w = open();
  ASSERT_NE(w, nullptr);
  filterDialog(w, [](TFormKdvFilitre& f) {
    QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
    retype(f.DateTimePicker1, L("01.02.2026"));
    retype(f.DateTimePicker2, L("30.04.2026"));
    f.BitBtn1->click();
  });
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("kdv.pdf"));
  Report report = w->Rapor();
  ASSERT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
  const QString printed = pdfText(pdf);
  for (const char* s : {"KDV RAPORU", "Faturalı Alış", "Faturalı Toptan Satış", "Veli A", "114,00", "72,00", "354,00",
                        "426,00", "71,00", "01.02.2026", "30.04.2026"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  for (const char* s : {"600,00", "780,00", "Veli E", "Veli H"}) EXPECT_FALSE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty() && GetParam() == Engine::SQLite) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Genel_Kdv_Rapor.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Genel_Kdv_Rapor.pdf"));
  }
}

// "Excel Aktar" (F3) writes the grouped grid whole: both kinds' headings and
// every row, the amounts as numbers; "HTML Aktar" writes the same rows; a
// cancelled question writes nothing.
TEST_P(KdvRaporTest, TheExportsWriteEveryRow) {
  documents();
  TFormKdvRapor* w = open();
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  const QString xlsx = dir.filePath(L("kdv.xlsx"));
  const QString html = dir.filePath(L("kdv.htm"));
  {
    dialogs::Script script;
    script.fileName(std::nullopt);
    press(Qt::Key_F3);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  {
    dialogs::Script script;
    script.fileName(xlsx);
    press(Qt::Key_F3);
    script.fileName(html);
    w->HtmlAktar->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  const QString strings = unzip(xlsx, "xl/sharedStrings.xml");
  for (const char* s : {"Genel Toplam", "Faturalı Alış", "Faturalı Toptan Satış", ">A<", ">B<", ">C<", ">D<"})
    EXPECT_TRUE(strings.contains(L(s))) << s << " in " << strings.toStdString();
  EXPECT_FALSE(strings.contains(L(">E<")));
  EXPECT_TRUE(unzip(xlsx, "xl/worksheets/sheet1.xml").contains(L(">240<"))) << "the amount as a number";
  QFile page(html);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  for (const char* s : {"Faturalı Alış", "240,00", "426,00"}) EXPECT_TRUE(text.contains(L(s))) << s;
}
