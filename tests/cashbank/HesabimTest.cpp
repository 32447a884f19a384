// The bank account movement list opened from the main window's two commands
// on a whole company of each engine: one account's bank rows grouped by
// currency, or every account's grouped by account number; rows without a
// bank amount above zero never listed; the balance of the current row's
// account following the row and covering all its rows while the list is
// filtered; the filter dialog's toggle adding and removing its bound
// conditions behind the open dialog; the print on the shipped template and
// the .xlsx and HTML exports.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/reports/Hesabim.h"
#include "cashbank/reports/SHesapFilitre.h"
#include "common/BankaHesapAra.h"
#include "common/ParaDonustur.h"
#include "fixtures/Xlsx.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "platform/Workstation.h"

namespace {

const QDate kBugun = QDate::currentDate();

class Hesabim : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Cari", "Hesap_No", "Banka", "Musteri"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const char* b : {"Garanti", "Ziraat"}) db->exec(L("INSERT INTO Banka (Banka) VALUES (:b)"), {{L("b"), L(b)}});
    for (const auto& [no, banka, sube, kur] :
         {std::tuple{"TL-1", "Ziraat", "Merkez", "TL"}, {"USD-1", "Garanti", "Kadıköy", "USD"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, :s, :k)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}});
    for (const auto& [kod, ad, soyad] : {std::tuple{"C1", "ALİ", "KAYA"}, {"O'NEIL", "SEAN", "O'NEIL"}})
      db->exec(L("INSERT INTO Musteri (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    // TL-1: three bank rows (one due later, one due already, one without a
    // due date), and two that have no bank amount above zero. USD-1: two.
    // A movement without a bank side is nobody's bank row.
    row("T1", "TL-1", "Ziraat", "TL", 100, 0, kBugun.addDays(-10), {}, "C1", "Para Yatır");
    row("T2", "TL-1", "Ziraat", "TL", 0, 40, kBugun.addDays(-5), kBugun.addDays(5), "O'NEIL", "Bankadan Para Ödeme",
        QTime(15, 30));
    row("T3", "TL-1", "Ziraat", "TL", 25, 0, kBugun, kBugun.addDays(-1), "C1", "Para Yatırma");
    row("T0", "TL-1", "Ziraat", "TL", 0, 0, kBugun, {}, "C1", "Para Yatır");
    row("TN", "TL-1", "Ziraat", "TL", -5, -3, kBugun, {}, "C1", "Para Yatır");
    row("U1", "USD-1", "Garanti", "USD", 10, 0, kBugun.addDays(-3), {}, "C1", "Para Yatır");
    row("U2", "USD-1", "Garanti", "USD", 0, 4, kBugun.addDays(-2), kBugun.addDays(30), "C1", "Para Çek");
    db->exec(
        L("INSERT INTO Cari (Cari_Kodu_A, Car_Kod, Cari_Borc, Islem_Turu) VALUES ('K1', 'C1', 500, 'Para Yatır')"));
  }

  void row(const char* key, const char* hesap, const char* banka, const char* kur, double borc, double alacak,
           const QDate& tarih, const QDate& vade, const char* carKod, const char* tur, QTime saat = QTime(0, 0)) {
    db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Hesap_No, Banka, Sube, Banka_Kur, Banka_Borc, Banka_Alacak, Tarih, "
               "Vade_Tar, Car_Kod, Islem_Turu, Odeme_Ces, Aciklama) VALUES (:a, :h, :b, 'Merkez', :k, :bb, :ba, :t, "
               ":v, :c, :i, 'Nakit', :ack)"),
             {{L("a"), L(key)},
              {L("h"), L(hesap)},
              {L("b"), L(banka)},
              {L("k"), L(kur)},
              {L("bb"), borc},
              {L("ba"), alacak},
              {L("t"), QVariant(QDateTime(tarih, saat))},
              {L("v"), vade.isValid() ? QVariant(QDateTime(vade, QTime(0, 0))) : QVariant(QVariant::DateTime)},
              {L("c"), L(carKod)},
              {L("i"), L(tur)},
              {L("ack"), QVariant(L("Açıklama ") + L(key))}});
  }

  // "Hesap Numarasına Göre" for the account the shared account table stands
  // on (its bank first, as the table is the bank's detail).
  TFormHesabim* openAccount(const char* banka, const char* hesap) {
    Dataset& b = DataModule1->TableBanka;
    if (!b.active()) b.open();
    EXPECT_TRUE(b.locate(L("Banka"), L(banka)));
    Dataset& h = DataModule1->TableBankaHesap;
    if (!h.active()) h.open();
    EXPECT_TRUE(h.locate(L("Hesap_no"), L(hesap)));
    return openFromCommand<TFormHesabim>("HesapNumarasnaGre1Click", "TFormHesabim");
  }
  TFormHesabim* openGeneral() { return openFromCommand<TFormHesabim>("GenelListe1Click", "TFormHesabim"); }

  static QString listed(TFormHesabim* w) { return listedColumn(w->TableHesabim, L("Cari_Kodu_A")); }
  static QString balance(TFormHesabim* w) {
    return w->DBEdit5->text() + L(" / ") + w->DBEdit6->text() + L(" / ") + w->DBEdit7->text();
  }
  // The current row's key.
  static QString current(TFormHesabim* w) { return w->TableHesabim.value(L("Cari_Kodu_A")).toString(); }

  // The grid's rows as the user sees them: a group heading as "[heading]",
  // a row as its key, each with "a" (aqua) or "t" (tooltip colour) for its
  // background.
  static QStringList shownRows(TFormHesabim* w) {
    QStringList out;
    const QAbstractItemModel* m = w->dxDBGrid1->model();
    const int key = w->TableHesabim.field(L("Cari_Kodu_A")).index();
    for (int v = 0; v < m->rowCount(); ++v) {
      const int r = w->dxDBGrid1->datasetRow(v);
      if (r < 0) {
        out << L("[") + m->index(v, 0).data().toString() + L("]");
        continue;
      }
      const QColor c = m->index(v, 0).data(Qt::BackgroundRole).value<QColor>();
      const QString colour = c == QColor(0x00, 0xFF, 0xFF)                               ? L("a")
                             : c == QApplication::palette().color(QPalette::ToolTipBase) ? L("t")
                                                                                         : L("?");
      out << w->TableHesabim.valueAt(r, key).toString() + L(" ") + colour;
    }
    return out;
  }

  // Runs "Filitre Et" of the list with the dialog handed to `handler`.
  void filter(TFormHesabim* w, const std::function<void(TFormSHesapFilitre&)>& handler) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* f = dynamic_cast<TFormSHesapFilitre*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      handler(*f);
      QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
      return f->result();
    });
    w->FilitreEt1->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(Hesabim);

}  // namespace

// "Hesap Numarasına Göre": the bank rows of the shared table's account, in
// date order, under the currency's heading; the rows without a bank amount
// above zero and the other account's rows left out. The top strip and the
// balance show the account; the picker moves the list to another account.
TEST_P(Hesabim, OneAccountFromTheCommandAndThePicker) {
  TFormHesabim* w = openAccount("Ziraat", "TL-1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Hesap Numarasına Göre Liste"));
  EXPECT_EQ(listed(w), L("T1,T2,T3"));
  EXPECT_TRUE(w->SpeedButton1->isVisible());
  EXPECT_EQ(w->DBEdit1->text(), L("TL-1"));
  EXPECT_EQ(w->DBEdit2->text(), L("TL"));
  EXPECT_EQ(w->DBEdit3->text(), L("Ziraat"));
  EXPECT_EQ(w->DBEdit4->text(), L("Merkez"));
  EXPECT_EQ(balance(w), L("125,00 / 40,00 / 85,00"));
  // Shown, not typed into.
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{w->DBEdit1, w->DBEdit5, w->DBEdit7}) {
    EXPECT_TRUE(e->isEnabled());
    EXPECT_TRUE(e->isReadOnly());
  }
  EXPECT_EQ(w->TableHesabim.value(L("MusteriAd")).toString(), L("ALİ"));

  // The shown columns in their order; every other column of Cari hidden.
  QStringList shown;
  for (const GridColumn& c : w->dxDBGrid1->columns())
    if (c.visible) shown << c.caption;
  EXPECT_EQ(shown, (QStringList{L("Tarih"), L("Vade Tarihi"), L("Cari Kod"), L("Ad"), L("Banka Borç"),
                                L("Banka Alacak"), L("Ödeme Çeşiti"), L("İşlem Türü"), L("Açıklama")}));
  EXPECT_GE(w->dxDBGrid1->columnOf(L("Cari_Kayit_No")), 0);
  EXPECT_GE(w->dxDBGrid1->columnOf(L("Personel")), 0);
  // Stripes by the place in the group; the heading carries the group's sums.
  const QStringList rows = shownRows(w);
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].startsWith(L("[Kur: TL"))) << rows[0].toStdString();
  EXPECT_EQ(rows.mid(1), (QStringList{L("T1 a"), L("T2 t"), L("T3 a")}));
  const int borc = w->dxDBGrid1->columnOf(L("Banka_Borc"));
  EXPECT_EQ(w->dxDBGrid1->model()->index(0, borc).data().toString(), L("125,00"));
  screenshot("Hesabim_Hesap");

  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
    if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L("USD-1"))) return int(QDialog::Rejected);
    d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
    return int(QDialog::Accepted);
  });
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(listed(w), L("U1,U2"));
  EXPECT_EQ(w->DBEdit3->text(), L("Garanti"));
  EXPECT_EQ(balance(w), L("10,00 / 4,00 / 6,00"));
  // A cancelled pick leaves the list as it is.
  QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(listed(w), L("U1,U2"));
  EXPECT_TRUE(script.unanswered().isEmpty());

  // Ctrl+L on the balance opens the calculator on its value.
  w->DBEdit7->setFocus();
  press(Qt::Key_L, Qt::ControlModifier);
  auto* calc = dynamic_cast<TFormParaDonustur*>(windows::findOpen(L("TFormParaDonustur")));
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->dxCurrencyEdit1->text(), L("6"));
}

// "Banka Genel Liste": every account's bank rows, grouped by account number,
// the picker hidden; the balance is the current row's account's and changes
// as the user moves down into the other account's rows.
TEST_P(Hesabim, TheGeneralListAndTheBalanceFollowingTheRow) {
  TFormHesabim* w = openGeneral();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(listed(w), L("T1,T2,T3,U1,U2"));
  EXPECT_FALSE(w->SpeedButton1->isVisible());
  EXPECT_FALSE(w->dxDBGrid1->footerVisible());
  const QStringList rows = shownRows(w);
  ASSERT_EQ(rows.size(), 7);
  EXPECT_TRUE(rows[0].startsWith(L("[Hesap No: TL-1"))) << rows[0].toStdString();
  EXPECT_TRUE(rows[4].startsWith(L("[Hesap No: USD-1"))) << rows[4].toStdString();
  EXPECT_EQ((QStringList{rows[1], rows[2], rows[3], rows[5], rows[6]}),
            (QStringList{L("T1 a"), L("T2 t"), L("T3 a"), L("U1 a"), L("U2 t")}));
  for (const auto& [field, width] : {std::pair{"Banka_Kur", 54}, {"Islem_Turu", 115}})
    for (const GridColumn& c : w->dxDBGrid1->columns())
      if (c.fieldName == L(field)) EXPECT_EQ(c.width, width) << field;
  screenshot("Hesabim_Genel");

  showActive(w, w->dxDBGrid1->view());
  w->TableHesabim.first();
  EXPECT_EQ(balance(w), L("125,00 / 40,00 / 85,00"));
  for (int i = 0; i < 8 && current(w) != L("U1"); ++i) press(Qt::Key_Down);
  ASSERT_EQ(current(w), L("U1"));
  EXPECT_EQ(w->DBEdit1->text(), L("USD-1"));
  EXPECT_EQ(balance(w), L("10,00 / 4,00 / 6,00"));
  // Up over the account's heading to the other account's last row.
  for (int i = 0; i < 2 && current(w) != L("T3"); ++i) press(Qt::Key_Up);
  EXPECT_EQ(current(w), L("T3"));
  EXPECT_EQ(balance(w), L("125,00 / 40,00 / 85,00"));
}

// The dialog opens with "Hepsi", "Vadesi Gelenler" ticked and today's dates.
// Each press of "Filitre Et" rebuilds the list behind it: down with the
// conditions, up again without them, on the same account. The kind compares
// the whole text; a code with an apostrophe is only a value; the dates take
// whole days; the due date keeps rows without one. The balance covers every
// row of the account whatever the filter. "Filitre Kaldır" lists all again.
TEST_P(Hesabim, TheFilterToggleAddsAndRemovesItsConditions) {
  TFormHesabim* w = openAccount("Ziraat", "TL-1");
  ASSERT_NE(w, nullptr);
  filter(w, [&](TFormSHesapFilitre& f) {
    EXPECT_EQ(f.windowTitle(), L("Hesap No Filitresi"));
    EXPECT_EQ(f.ComboBox1->currentText(), L("Hepsi"));
    EXPECT_EQ(f.ComboBox1->count(), 20);
    EXPECT_TRUE(f.CheckBox2->isChecked());
    EXPECT_FALSE(f.CheckBox1->isChecked());
    for (DateEdit* e : {f.DateTimePicker1, f.DateTimePicker2, f.DateTimePicker3}) EXPECT_EQ(e->date(), kBugun);
    EXPECT_TRUE(f.SpeedButton1->isCheckable());
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      f.grab().save(QString::fromLocal8Bit(dir) + L("/Hesabim_Filitre.png"));

    // As it opens: only the due date, which keeps rows without one.
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(f.SpeedButton1->isChecked());
    EXPECT_EQ(listed(w), L("T1,T3"));
    EXPECT_EQ(balance(w), L("125,00 / 40,00 / 85,00"));
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(f.SpeedButton1->isChecked());
    EXPECT_EQ(listed(w), L("T1,T2,T3"));

    const struct {
      bool tarih;
      QDate bas, bit;
      const char* tur;
      const char* kod;
      bool vade;
      const char* beklenen;
    } cases[] = {
        {false, {}, {}, "Para Yatır", "", false, "T1"},  // not "Para Yatırma"
        {false, {}, {}, "Hepsi", "", false, "T1,T2,T3"},
        {false, {}, {}, "Hepsi", "O'NEIL", false, "T2"},                           // bound, not pasted
        {false, {}, {}, "Hepsi", "O'NEIL", true, ""},                              // due in five days
        {true, kBugun.addDays(-5), kBugun.addDays(-5), "Hepsi", "", false, "T2"},  // 15:30 of the last day
        {true, kBugun.addDays(-10), kBugun.addDays(-6), "Hepsi", "", false, "T1"},
        {true, kBugun.addDays(-10), kBugun, "Para Yatır", "C1", true, "T1"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.tur) + " / " + c.kod);
      f.CheckBox1->setChecked(c.tarih);
      if (c.tarih) {
        f.DateTimePicker1->setDate(c.bas);
        f.DateTimePicker2->setDate(c.bit);
      }
      f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(L(c.tur)));
      ASSERT_GE(f.ComboBox1->currentIndex(), 0);
      retype(f.Edit1, L(c.kod));
      f.CheckBox2->setChecked(c.vade);
      QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
      EXPECT_EQ(listed(w), L(c.beklenen));
      QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
      EXPECT_EQ(listed(w), L("T1,T2,T3"));
    }
    // Left down: the filter stays after the dialog closes.
    retype(f.Edit1, L("C1"));
    f.CheckBox2->setChecked(false);
    f.ComboBox1->setCurrentIndex(0);
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(listed(w), L("T1,T3"));
  });
  EXPECT_EQ(listed(w), L("T1,T3"));
  w->TableHesabim.last();
  EXPECT_EQ(balance(w), L("125,00 / 40,00 / 85,00"));
  w->FilitreKaldr1->trigger();
  EXPECT_EQ(listed(w), L("T1,T2,T3"));
}

// The account-code search fills the code and the name; cancelled, it empties
// both. The general list stays general under the filter.
TEST_P(Hesabim, TheFilterOfTheGeneralListAndTheAccountSearch) {
  TFormHesabim* w = openGeneral();
  ASSERT_NE(w, nullptr);
  filter(w, [&](TFormSHesapFilitre& f) {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
      d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("C1")}, {L("Ad"), L("ALİ")}, {L("Soyad"), L("KAYA")}});
      return int(QDialog::Accepted);
    });
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.Edit1->text(), L("C1"));
    EXPECT_EQ(f.Edit2->text(), L("ALİ KAYA"));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(L("Para Yatır")));
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(listed(w), L("T1,U1"));
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(listed(w), L("T1,T2,T3,U1,U2"));
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.Edit1->text(), QString());
    EXPECT_EQ(f.Edit2->text(), QString());
    EXPECT_TRUE(script.unanswered().isEmpty());
  });
  w->FilitreKaldr1->trigger();
  EXPECT_EQ(listed(w), L("T1,T2,T3,U1,U2"));
}

// "Rapor Al" prints the list's rows on the shipped template, each currency
// with its sums; F3 writes the grid to an .xlsx workbook and F4 to an HTML
// page, each currency's heading with its sums and no total over both.
TEST_P(Hesabim, PrintAndExports) {
  const QString kDosyaSorusu = L("Lütfen Bir Dosya İsmi Yazınız: ") + workstation::home();
  TFormHesabim* w = openGeneral();
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;

  ASSERT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Banka_Hesap"))));
  Report report = w->Rapor();
  const QString pdf = dir.filePath(L("banka.pdf"));
  ASSERT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
  EXPECT_GT(QFile(pdf).size(), 0);
  const QString texts = report.pageTexts(0).join(L("|"));
  for (const char* s : {"Hesap Numarasına Göre Liste", "Tüm Hesaplar", "TL-1", "USD-1", "ALİ", "SEAN", "Para Yatır",
                        "Bankadan Para Ödeme", "Nakit", "Açıklama T2", "125,00", "40,00", "10,00", "4,00"})
    EXPECT_TRUE(texts.contains(L(s))) << s << " in " << texts.toStdString();
  EXPECT_FALSE(texts.contains(L("135,00"))) << "no sum over both currencies";
  EXPECT_FALSE(texts.contains(L("Açıklama T0")));
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty())
    report.exportPdf(QString::fromLocal8Bit(shots) + L("/Banka_Hesap.pdf"));

  showActive(w, w->dxDBGrid1->view());
  const QString file = dir.filePath(L("banka.xlsx"));
  {
    dialogs::Script script;
    script.fileName(file);
    press(Qt::Key_F3);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(messages(script), QStringList{kDosyaSorusu});
  }
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  const QString sheet = unzip(file, "xl/worksheets/sheet1.xml");
  for (const char* s : {"Banka Borç", "İşlem Türü", "ALİ", "SEAN", "Açıklama U2"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  EXPECT_FALSE(strings.contains(L("Açıklama TN")));
  EXPECT_TRUE(sheet.contains(L(">125<"))) << "TL-1's debit sum";
  EXPECT_FALSE(sheet.contains(L(">135<"))) << "no total over both accounts";

  const QString html = dir.filePath(L("banka.HTM"));
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("banka")));
    press(Qt::Key_F4);
    EXPECT_EQ(messages(script), QStringList{kDosyaSorusu});
  }
  QFile h(html);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(h.readAll());
  EXPECT_TRUE(page.contains(L("Açıklama T3")));
  EXPECT_TRUE(page.contains(L("USD-1")));

  // F5 previews the same report.
  {
    dialogs::Script script;
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
}
