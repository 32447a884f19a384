// The monthly account summary on a whole company of each engine: the sums
// per account, currency and month by the side chosen (rows, not accounts),
// the range, currency and date choices, a December and a January kept apart,
// the sub-ledger and cheque rows left out; the summary window opened by its
// command with the account picker, the result window, its exports and the
// printed template; the result window of one account opened from the
// customer search. The first account code carries an apostrophe, so a value
// pasted into the statement would break every run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "accounts/Cari_Hesap_Ozeti.h"
#include "accounts/Cari_Hesap_Ozeti_Rapor.h"
#include "accounts/MusAra.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class Cari_Hesap_Ozeti : public CompanyTest {
 protected:
  Cari_Hesap_Ozeti() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=:y"), {{L("y"), home.path()}});
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 35), ('TL', 1), ('USD', 30)"));
    const char* const accounts[][3] = {{"A'1", "ÇAĞLA", "ÖZ"}, {"B2", "BORA", "KAYA"}, {"C3", "CEM", "UÇAR"}};
    for (const auto& a : accounts)
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(a[0])}, {L("a"), L(a[1])}, {L("s"), L(a[2])}});
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES ('M1', 'ÇAĞLA', 'ÖZ', 'A''1')"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerAccountsWindows();
    Fiyat_Formati = L("#,##0.00");

    // A'1: December 2023 and January 2024 in TL, one EUR month; B2 and C3 TL.
    gcari({"A'1", "2023-12-05T10:00:00", 100, 0});
    gcari({"A'1", "2023-12-28T00:00:00", 0, 40});
    gcari({"A'1", "2024-01-02T00:00:00", 250, 0});
    gcari({"A'1", "2024-01-31T17:30:00", 0, 50, "TL", nullptr});  // no kind: counts
    gcari({"A'1", "2024-01-15T00:00:00", 70, 0, "EUR"});
    gcari({"A'1", "2024-01-16T00:00:00", 999, 0, "TL", "M"});         // sub-ledger row
    gcari({"A'1", "2024-01-17T00:00:00", 0, 999, "TL", "B", "Çek"});  // cheque row
    gcari({"B2", "2024-01-10T00:00:00", 0, 300});
    gcari({"B2", "2024-02-01T00:00:00", 20, 0});
    gcari({"C3", "2024-01-20T00:00:00", 10, 0});
    gcari({"C3", "2024-01-21T00:00:00", 0, 5});
  }
  void TearDown() override {
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  struct Hareket {
    const char* cari;
    const char* tarih;
    double borc, alacak;
    const char* doviz = "TL";
    const char* kayitTur = "B";
    const char* tur = "Cari";
  };
  void gcari(const Hareket& h) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Tarih) "
               "VALUES (:c, :tur, :kt, :b, :a, :d, :t)"),
             {{L("c"), L(h.cari)},
              {L("tur"), L(h.tur)},
              {L("kt"), h.kayitTur ? QVariant(L(h.kayitTur)) : QVariant()},
              {L("b"), h.borc},
              {L("a"), h.alacak},
              {L("d"), L(h.doviz)},
              {L("t"), QDateTime::fromString(L(h.tarih), Qt::ISODate)}});
  }

  // The result rows, "currency|account|year|month|debit|credit|balance".
  static QStringList rows(Dataset& d) {
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << QStringList{d.field(L("Doviz")).asString(),
                         d.field(L("Cari_Kod")).asString(),
                         d.field(L("Yil")).asString(),
                         d.field(L("Tarih_Ay")).asString(),
                         QString::number(d.field(L("Tutar_Borc")).asFloat(), 'f', 0),
                         QString::number(d.field(L("Tutar_Alacak")).asFloat(), 'f', 0),
                         QString::number(d.field(L("Tutar_Kalan")).asFloat(), 'f', 0)}
                 .join(L("|"));
    return out;
  }

  // The grid's shown rows as the export writes them: group headings and the
  // footer included, cells apart by "|".
  static QStringList shown(DataGrid& g) {
    QStringList out;
    for (const gridexport::Row& r : g.exportTable().rows) {
      QStringList cells;
      for (const QVariant& v : r.values) cells << v.toString();
      out << cells.join(L("|"));
    }
    return out;
  }

  static void screenshot(QWidget& w, const char* name, Engine engine) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || engine != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + L("/") + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(Cari_Hesap_Ozeti);

}  // namespace

// Every choice of the summary window against the same ledger. December and
// January of the same account are two rows in year order; "Borçlular" sums
// only debit rows (credit 0, balance = debit), "Alacaklılar" only credit
// rows; the range ends are inclusive, the last day of a date range counts
// to its end, and a month without movements has no row.
TEST_P(Cari_Hesap_Ozeti, MonthlySumsByTheChoices) {
  enum Side { Hepsi, Borclular, Alacaklilar };
  const struct {
    const char* name;
    Side side;
    const char* kur;
    const char* kod1;
    const char* kod2;
    QDate tarih1, tarih2;  // null: no date range
    QStringList rows;
  } cases[] = {
      {"everything",
       Hepsi,
       "Hepsi",
       "",
       "",
       {},
       {},
       {L("EUR|A'1|2024|1|70|0|70"), L("TL|A'1|2023|12|100|40|60"), L("TL|A'1|2024|1|250|50|200"),
        L("TL|B2|2024|1|0|300|-300"), L("TL|B2|2024|2|20|0|20"), L("TL|C3|2024|1|10|5|5")}},
      {"debit rows only",
       Borclular,
       "TL",
       "",
       "",
       {},
       {},
       {L("TL|A'1|2023|12|100|0|100"), L("TL|A'1|2024|1|250|0|250"), L("TL|B2|2024|2|20|0|20"),
        L("TL|C3|2024|1|10|0|10")}},
      {"credit rows only",
       Alacaklilar,
       "TL",
       "",
       "",
       {},
       {},
       {L("TL|A'1|2023|12|0|40|-40"), L("TL|A'1|2024|1|0|50|-50"), L("TL|B2|2024|1|0|300|-300"),
        L("TL|C3|2024|1|0|5|-5")}},
      {"one currency", Hepsi, "EUR", "", "", {}, {}, {L("EUR|A'1|2024|1|70|0|70")}},
      {"account range",
       Hepsi,
       "TL",
       "B2",
       "C3",
       {},
       {},
       {L("TL|B2|2024|1|0|300|-300"), L("TL|B2|2024|2|20|0|20"), L("TL|C3|2024|1|10|5|5")}},
      {"first code only", Hepsi, "Hepsi", "C3", "", {}, {}, {L("TL|C3|2024|1|10|5|5")}},
      {"last code only",
       Hepsi,
       "TL",
       "",
       "A'1",
       {},
       {},
       {L("TL|A'1|2023|12|100|40|60"), L("TL|A'1|2024|1|250|50|200")}},
      // Across the year's end; the afternoon of the last day counts.
      {"date range",
       Hepsi,
       "TL",
       "",
       "A'1",
       QDate(2023, 12, 28),
       QDate(2024, 1, 31),
       {L("TL|A'1|2023|12|0|40|-40"), L("TL|A'1|2024|1|250|50|200")}},
      {"nothing in range", Hepsi, "Hepsi", "", "", QDate(2024, 3, 1), QDate(2024, 3, 31), {}},
  };
  TFormCariHesapOzeti form;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.RadioHepsi->setChecked(c.side == Hepsi);
    form.RadioBorclular->setChecked(c.side == Borclular);
    form.RadioAlacaklilar->setChecked(c.side == Alacaklilar);
    form.ComboBox1->setCurrentText(L(c.kur));
    form.Edit1->setText(L(c.kod1));
    form.Edit4->setText(L(c.kod2));
    form.CheckBox1->setChecked(c.tarih1.isValid());
    if (c.tarih1.isValid()) {
      form.DateTimePicker1->setDate(c.tarih1);
      form.DateTimePicker2->setDate(c.tarih2);
    }
    TFormCariHesapOzetiRaporu rapor(&form);
    form.Hazirla(rapor);
    EXPECT_EQ(rows(*rapor.ADOQueryCariOzet), c.rows);
  }
}

// The command opens the summary once, as a child of the main window, with
// "Hepsi" and every currency, the kind fixed on "Cari", every row and the
// screen chosen. The picker fills both ends of the range (the second button
// the last end only; a cancel clears its end). "Tamam" shows the result
// window: the year column, months captioned "Ay", one group per currency and
// account with its sums, the footer's sums; Excel and the printed template
// carry the rows. "Yazıcı" prints without showing the result window.
TEST_P(Cari_Hesap_Ozeti, TheCommandOpensTheSummaryAndItsResult) {
  TFormAnaForm frame;
  frame.show();
  ASSERT_TRUE(frame.runCommand(L("CariHesapzeti1Click")));
  QPointer<TFormCariHesapOzeti> w = FormCariHesapOzeti;
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(frame.childWindows().contains(w.data()));
  EXPECT_TRUE(frame.runCommand(L("CariHesapzeti1Click")));
  EXPECT_EQ(FormCariHesapOzeti, w.data());
  EXPECT_EQ(frame.childWindows().count(w.data()), 1);
  EXPECT_EQ(w->windowTitle(), L("Cari Hesap Özeti"));
  QStringList kurlar;
  for (int i = 0; i < w->ComboBox1->count(); ++i) kurlar << w->ComboBox1->itemText(i);
  EXPECT_EQ(kurlar, (QStringList{L("Hepsi"), L("EUR"), L("TL"), L("USD")}));
  EXPECT_EQ(w->ComboBox1->currentText(), L("Hepsi"));
  EXPECT_EQ(w->ComboBox2->currentText(), L("Cari"));
  EXPECT_FALSE(w->ComboBox2->isEnabled());
  EXPECT_TRUE(w->RadioHepsi->isChecked());
  EXPECT_TRUE(w->RadioEkran->isChecked());
  EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
  EXPECT_EQ(w->DateTimePicker2->date(), QDate::currentDate());

  // The real account-code picker, searching by code.
  auto pick = [&](QToolButton* button, const QString& code) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* picker = qobject_cast<TFormCari_Ara*>(&d);
      EXPECT_NE(picker, nullptr) << d.objectName().toStdString();
      if (!picker) return int(QDialog::Rejected);
      EXPECT_EQ(picker->parentWidget(), w.data());
      if (code.isEmpty()) return int(QDialog::Rejected);
      showActive(picker);
      picker->Edit1->setText(code);
      picker->accept();
      return picker->result();
    });
    button->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  };
  pick(w->BitBtn1, L("B2"));
  EXPECT_EQ((QStringList{w->Edit1->text(), w->Edit2->text(), w->Edit3->text(), w->Edit4->text(), w->Edit5->text(),
                         w->Edit6->text()}),
            (QStringList{L("B2"), L("BORA"), L("KAYA"), L("B2"), L("BORA"), L("KAYA")}));
  pick(w->BitBtn4, L("C3"));
  EXPECT_EQ((QStringList{w->Edit1->text(), w->Edit4->text(), w->Edit5->text()}),
            (QStringList{L("B2"), L("C3"), L("CEM")}));
  pick(w->BitBtn4, {});
  EXPECT_EQ((QStringList{w->Edit1->text(), w->Edit4->text(), w->Edit5->text()}), (QStringList{L("B2"), L(""), L("")}));
  pick(w->BitBtn1, {});
  EXPECT_TRUE(w->Edit1->text().isEmpty() && w->Edit2->text().isEmpty() && w->Edit3->text().isEmpty());

  w->ComboBox1->setCurrentText(L("TL"));
  w->Edit1->setText(L("A'1"));
  w->Edit4->setText(L("B2"));
  screenshot(*w, "Cari_Hesap_Ozeti", GetParam());
  const QString xlsx = home.path() + L("/ozet.xlsx");
  const QString pdf = home.path() + L("/ozet.pdf");
  bool seen = false;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* r = qobject_cast<TFormCariHesapOzetiRaporu*>(&d);
      EXPECT_NE(r, nullptr) << d.objectName().toStdString();
      if (!r) return int(QDialog::Rejected);
      seen = true;
      EXPECT_EQ(r->parentWidget(), w.data());
      EXPECT_EQ(r->windowTitle(), L("Cari Hesap Özeti Raporu"));
      showActive(r);
      DataGrid& g = *r->dxDBGrid1;
      const int yil = g.columnOf(L("Yil"));
      EXPECT_GE(yil, 0);
      EXPECT_FALSE(yil >= 0 && g.view()->isColumnHidden(yil));
      EXPECT_EQ(g.model()->headerData(g.columnOf(L("Tarih_Ay")), Qt::Horizontal).toString(), L("Ay"));
      EXPECT_EQ(
          shown(g),
          (QStringList{L("Döviz / Cari: TL / A'1 ÇAĞLA ÖZ (2 kayıt)||||350|90|260"), L("ÇAĞLA|ÖZ|2023|12|100|40|60"),
                       L("ÇAĞLA|ÖZ|2024|1|250|50|200"), L("Döviz / Cari: TL / B2 BORA KAYA (2 kayıt)||||20|300|-280"),
                       L("BORA|KAYA|2024|1|0|300|-300"), L("BORA|KAYA|2024|2|20|0|20"), L("Toplam||||370|390|-20")}));
      screenshot(*r, "Cari_Hesap_Ozeti_Rapor", GetParam());

      dialogs::Script inner;
      inner.fileName(xlsx);
      r->BitBtn3->click();
      EXPECT_TRUE(QFile::exists(xlsx));
      inner.fileName(pdf);
      inner.onDialog([](QDialog& p) {
        EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
        if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
        return int(QDialog::Accepted);
      });
      r->BitBtn1->click();
      EXPECT_TRUE(inner.unanswered().isEmpty()) << inner.unanswered().join(L("; ")).toStdString();
      QTest::keyClick(r, Qt::Key_Escape);
      EXPECT_FALSE(r->isVisible());
      return r->result();
    });
    w->BitBtn2->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(seen) << "no result window";
  ASSERT_TRUE(QFile::exists(pdf));
  QString printed = pdfText(pdf);
  for (const char* text : {"Cari Hesap Özeti", "TL / A'1 ÇAĞLA ÖZ", "TL / B2 BORA KAYA", "2023", "250,00", "-300,00"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();

  // "Yazıcı": the template's preview straight away.
  w->RadioYazici->setChecked(true);
  w->ComboBox1->setCurrentText(L("EUR"));
  const QString pdf2 = home.path() + L("/ozet2.pdf");
  {
    dialogs::Script script;
    script.fileName(pdf2);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn2->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf2));
  printed = pdfText(pdf2);
  EXPECT_TRUE(printed.contains(L("EUR / A'1"))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("B2"))) << printed.toStdString();

  w->BitBtn3->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(FormCariHesapOzeti, nullptr);
}

// "Özet Raporu" of the customer search: the current customer's months in
// every currency, the year column shown, the company's "Cari_Ozet1" named;
// other accounts and the sub-ledger and cheque rows stay out.
TEST_P(Cari_Hesap_Ozeti, TheCustomerSearchShowsTheCustomersMonths) {
  TFormAnaForm frame;
  frame.show();
  TFormMusAra search(&frame);
  search.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&search);
  retype(search.EditAd, L("ÇAĞ"));
  ASSERT_EQ(listedColumn(search.TableMusAra, L("Cari_Kod")), L("A'1"));
  bool seen = false;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* r = qobject_cast<TFormCariHesapOzetiRaporu*>(&d);
    EXPECT_NE(r, nullptr) << d.objectName().toStdString();
    if (!r) return int(QDialog::Rejected);
    seen = true;
    EXPECT_EQ(r->parentWidget(), &search);
    EXPECT_EQ(rows(*r->ADOQueryCariOzet),
              (QStringList{L("EUR|A'1|2024|1|70|0|70"), L("TL|A'1|2023|12|100|40|60"), L("TL|A'1|2024|1|250|50|200")}));
    EXPECT_EQ(r->Label1->text(), L("Cari_Ozet1.Frf"));
    DataGrid& g = *r->dxDBGrid1;
    EXPECT_FALSE(g.view()->isColumnHidden(g.columnOf(L("Yil"))));
    EXPECT_EQ(g.view()->columnWidth(g.columnOf(L("Yil"))), 45);
    EXPECT_EQ(g.model()->headerData(g.columnOf(L("Tarih_Ay")), Qt::Horizontal).toString(), L("Ay"));
    // The template name as the label holds it; its own name means the analysis.
    EXPECT_EQ(r->Sablon_Adi(), L("Cari_Ozet1.Frf"));
    r->Label1->setText(L("Label1"));
    EXPECT_EQ(r->Sablon_Adi(), L("Cari_Analiz.frf"));
    EXPECT_TRUE(r->Rapor().has_value());
    return int(QDialog::Rejected);
  });
  auto* action = search.PopupMenu1->findChild<QAction*>(L("OzetRaporu1"));
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_TRUE(seen) << "no result window";
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}
