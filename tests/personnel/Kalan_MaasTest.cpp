// The remaining salaries opened by the main menu's "Kalan Maaş" on a whole
// company of each engine: employees and their salary periods written as the
// card writes them, the payments posted as "Personel Maaş" vouchers through
// the voucher rules; what each period earns, what the account was paid in
// the salary's currency (converted at the day's rates), the account-code
// filter through the real picker, the refusal of a currency without a rate,
// the printed template and the exports read back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <KReportDesigner>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "data/Balmo_Language.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/Xlsx.h"
#include "payments/Cari_Fisi.h"
#include "personnel/Kalan_Maas.h"
#include "personnel/PersonnelWindows.h"
#include "platform/Dataset.h"
#include "platform/Report.h"

namespace {

QDateTime kalanMaasGun(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

class KalanMaas : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerPersonnelWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y, Musteri_Yuzde='0', Islem_Kur='TL'"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Eleman", "Gecmis_Personel_Maas", "Taksilat_Alt", "TahsilatMak", "TahsilatKur", "Cari",
                          "Cari_Kod", "Para", "GecmisPara"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    // Today's rates; the dollar stood at 30 on 1 March 2026.
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, {"USD", 40.0}, {"EUR", 35.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :k, :r)"), {{L("k"), L(kod)}, {L("r"), kur}});
    db->exec(L("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES ('USD', 30, :t)"),
             {{L("t"), kalanMaasGun(kMart)}});
    DataModule2->TablePara.close();
    savedKasa = Varsayilan_Kasa_Kodu;
    Varsayilan_Kasa_Kodu = L("K1");
  }
  void TearDown() override {
    Varsayilan_Kasa_Kodu = savedKasa;
    LinePickTest::TearDown();
  }

  // An employee card with its account in the register (none without an
  // account code).
  void eleman(const char* kod, const char* ad, const char* cariKod, const char* kur = "TL",
              const char* aktif = "True") {
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod, Sabit_Maas_Kur, Aktif) "
               "VALUES (:k, :a, 'YILMAZ', :c, :d, :t)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("c"), L(cariKod)}, {L("d"), L(kur)}, {L("t"), L(aktif)}});
    if (*cariKod) hesap(cariKod, ad, "Personel", kod);
  }
  void hesap(const char* kod, const char* ad, const char* cins, const char* personel = "") {
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES (:k, :p, :a, 'YILMAZ', :c)"),
             {{L("k"), L(kod)}, {L("p"), L(personel)}, {L("a"), L(ad)}, {L("c"), L(cins)}});
  }
  // A salary period from `bas` to `bit` (both days) at `maas`.
  void donem(const char* kod, const QDate& bas, const QDate& bit, double maas, const char* kur = "TL") {
    db->exec(L("INSERT INTO Gecmis_Personel_Maas (Personel_Kodu, Bas_Tarih, Bit_Tarih, Maas, Maas_Kur) "
               "VALUES (:k, :b, :e, :m, :d)"),
             {{L("k"), L(kod)}, {L("b"), kalanMaasGun(bas)}, {L("e"), kalanMaasGun(bit)}, {L("m"), maas}, {L("d"), L(kur)}});
  }
  static QVariant satir(const char* kod, double miktar, const char* doviz, const QDate& tarih) {
    return QVariantMap{{L("Car_Kod"), L(kod)},
                       {L("Miktar"), miktar},
                       {L("Doviz"), L(doviz)},
                       {L("Aciklama"), L("MAAŞ")},
                       {L("Tarih"), kalanMaasGun(tarih)}};
  }
  // One salary voucher with these lines, through every rule of the vouchers.
  void maasFisi(const QVariantList& satirlar) {
    Cari_Fisi fis(DataModule1->ADOZNT);
    ASSERT_TRUE(fis.Tur_Sec(Islem_Personel_Maas));
    fis.Toplu_Yaz(satirlar);
  }

  TFormKalan_Maas* open() {
    if (!frame) mainWindow();
    FormKalan_Maas = nullptr;
    EXPECT_TRUE(frame->runCommand(L("dxBarButton14Click")));
    TFormKalan_Maas* w = FormKalan_Maas;
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  static void filter(TFormKalan_Maas* w) {
    dialogs::Script script;
    w->BitBtn1->click();
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  }

  // The work table's rows as "code:name:salary:currency:earned:paid:left", in
  // the grid's order.
  static QString rows(TFormKalan_Maas* w) {
    Dataset& t = w->TablePersonel_Maas;
    QStringList out;
    const auto n = [&](const char* f) { return QString::number(t.field(L(f)).asFloat(), 'f', 2); };
    for (t.first(); !t.eof(); t.next())
      out << QStringList{t.field(L("Personel_No")).asString(), t.field(L("Personel_Adi")).asString(), n("Maas"),
                         t.field(L("Doviz")).asString(), n("Kalan"), n("Alinan_Avans"), n("Kalan_Maas")}
                 .join(L(":"));
    return out.join(L(","));
  }

  // The account picker answered: the kind it shows, whether it can be
  // changed, then the account typed into its code box and OK (nullptr:
  // cancel).
  static void pick(TFormKalan_Maas* w, const char* kod, QString* kind, bool* locked) {
    dialogs::Script script;
    script.onDialog([kod, kind, locked](QDialog& d) {
      auto* f = qobject_cast<TFormCari_Ara*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      *kind = f->ComboBox1->currentText();
      *locked = !f->ComboBox1->isEnabled();
      if (!kod) {
        f->BitBtn2->click();
        return f->result();
      }
      f->Edit1->setText(L(kod));
      f->BitBtn1->click();
      return f->result();
    });
    w->SpeedButton1->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  const QDate bugun = QDate::currentDate();
  const QDate kMart{2026, 3, 1};
  QString savedKasa;
};
BALMO_ON_BOTH_ENGINES(KalanMaas);

}  // namespace

// Whole 28-day spans: 100 days at 2 800 earn 3 × 2 800 = 8 400, less the
// 5 000 of a salary voucher 3 400. An earlier period of 89 days (1 January
// to 31 March) adds 3 × 2 000 to a current one of 30 days. Two periods
// with the latest start are both current: the one entered last gives the
// salary, neither adds its length. The account code on the card decides
// what was paid: a voucher on the personnel code's own account (another
// person's) counts not. A period that has not begun earns nothing yet.
// Inactive employees and those without a salary history are not listed.
TEST_P(KalanMaas, EachActiveEmployeeEarnsWholeSpansLessWhatTheAccountWasPaid) {
  eleman("A1", "AHMET", "A1");
  donem("A1", bugun.addDays(-100), bugun, 2800);
  eleman("B1", "BURAK", "B1");
  donem("B1", QDate(2025, 1, 1), QDate(2025, 3, 31), 2000);
  donem("B1", bugun.addDays(-30), bugun, 3000);
  eleman("E1", "EMRE", "P-E1");
  hesap("E1", "BAŞKA", "Müşteri");
  donem("E1", bugun.addDays(-28), bugun, 1000);
  eleman("F1", "FATMA", "F1");
  donem("F1", QDate(2025, 1, 1), QDate(2025, 1, 27), 9000);  // 26 days: no whole span
  donem("F1", bugun.addDays(-56), bugun, 1000);
  donem("F1", bugun.addDays(-56), bugun.addDays(-1), 500);
  eleman("H1", "HALE", "H1");
  donem("H1", bugun.addDays(40), bugun.addDays(100), 4000);  // not begun: earns nothing yet
  eleman("C1", "CEM", "C1", "TL", "False");
  donem("C1", bugun.addDays(-100), bugun, 2800);
  eleman("D1", "DENİZ", "D1");
  maasFisi({satir("A1", 3000, "TL", kMart), satir("A1", 2000, "TL", bugun), satir("P-E1", 400, "TL", bugun),
            satir("E1", 999, "TL", bugun), satir("C1", 100, "TL", bugun), satir("D1", 100, "TL", bugun)});

  TFormKalan_Maas* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr) << "not a child of the main window";
  EXPECT_EQ(w->windowTitle(), L("Kalan Maaş Durumu"));
  filter(w);
  EXPECT_EQ(rows(w), L("A1:AHMET YILMAZ:2800.00:TL:8400.00:5000.00:3400.00,"
                       "B1:BURAK YILMAZ:3000.00:TL:9000.00:0.00:9000.00,"
                       "E1:EMRE YILMAZ:1000.00:TL:1000.00:400.00:600.00,"
                       "F1:FATMA YILMAZ:500.00:TL:1000.00:0.00:1000.00,"
                       "H1:HALE YILMAZ:4000.00:TL:0.00:0.00:0.00"));
  Dataset& t = w->TablePersonel_Maas;
  ASSERT_TRUE(t.locate(L("Personel_No"), L("A1")));
  EXPECT_EQ(t.field(L("Kalan_Maas")).displayText(), L("3.400,00"));
  const QStringList faults = fixtures::companyInvariants(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  screenshot(w, "Kalan_Maas");
}

// The filter takes the account code the picker gives (its kind fixed to
// "Personel") and finds the employee whose card carries it, although the
// personnel code differs; a cancel empties both boxes and the next run lists
// everyone again. A second command opens a window of its own; Esc closes.
TEST_P(KalanMaas, TheFilterFindsTheEmployeeByTheAccountCode) {
  eleman("A1", "AHMET", "A1");
  donem("A1", bugun.addDays(-28), bugun, 100);
  eleman("E1", "EMRE", "P-E1");
  donem("E1", bugun.addDays(-28), bugun, 200);
  TFormKalan_Maas* w = open();
  ASSERT_NE(w, nullptr);
  QString kind;
  bool locked = false;
  pick(w, "P-E1", &kind, &locked);
  EXPECT_EQ(kind, L("Personel"));
  EXPECT_TRUE(locked);
  EXPECT_EQ(w->Edit1->text(), L("P-E1"));
  EXPECT_EQ(w->Edit2->text(), L("EMRE YILMAZ"));
  EXPECT_TRUE(w->Edit1->isReadOnly());
  EXPECT_TRUE(w->Edit2->isReadOnly());
  filter(w);
  EXPECT_EQ(rows(w), L("E1:EMRE YILMAZ:200.00:TL:200.00:0.00:200.00"));
  pick(w, nullptr, &kind, &locked);
  EXPECT_TRUE(w->Edit1->text().isEmpty());
  EXPECT_TRUE(w->Edit2->text().isEmpty());
  filter(w);
  EXPECT_EQ(w->TablePersonel_Maas.recordCount(), 2);

  TFormKalan_Maas* ikinci = open();
  ASSERT_NE(ikinci, nullptr);
  EXPECT_NE(ikinci, w);
  QPointer<TFormKalan_Maas> kapanan(ikinci);
  ikinci->dxDBGrid1->setFocus();
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kapanan.isNull()) << "Esc left the window open";
  EXPECT_EQ(FormKalan_Maas, nullptr);
}

// Paid in the salary's currency: a line in that currency counts its amount,
// any other its local amount converted at the rates of its day (30 on 1
// March, 40 today). A salary in local currency counts a dollar line by its
// local amount; an empty salary currency is the local one.
TEST_P(KalanMaas, PaymentsCountInTheSalarysCurrency) {
  eleman("U1", "UMUT", "U1", "USD");
  donem("U1", bugun.addDays(-56), bugun, 1000, "USD");
  eleman("T1", "TANER", "T1");
  donem("T1", bugun.addDays(-28), bugun, 5000);
  eleman("V1", "VEDAT", "V1", "");
  donem("V1", bugun.addDays(-28), bugun, 700);
  maasFisi({satir("U1", 300, "USD", bugun.addDays(-10)), satir("U1", 3000, "TL", kMart), satir("U1", 800, "TL", bugun),
            satir("T1", 10, "USD", bugun), satir("V1", 70, "TL", bugun)});
  TFormKalan_Maas* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  // U1: 300 + 3000 / 30 + 800 / 40; T1: 10 dollars are 400 at today's rate.
  EXPECT_EQ(rows(w), L("T1:TANER YILMAZ:5000.00:TL:5000.00:400.00:4600.00,"
                       "U1:UMUT YILMAZ:1000.00:USD:2000.00:420.00:1580.00,"
                       "V1:VEDAT YILMAZ:700.00:TL:700.00:70.00:630.00"));
}

// A salary in a currency without a rate, paid in another one, cannot be
// worked out: the run is refused naming the currency, and the work table
// keeps the rows of the run before.
TEST_P(KalanMaas, ACurrencyWithoutARateRefusesTheRun) {
  eleman("A1", "AHMET", "A1");
  donem("A1", bugun.addDays(-28), bugun, 100);
  TFormKalan_Maas* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  const QString before = rows(w);
  eleman("G1", "GÜL", "G1", "GBP");
  donem("G1", bugun.addDays(-28), bugun, 100, "GBP");
  maasFisi({satir("G1", 50, "TL", kMart)});
  {
    dialogs::Script script;
    w->BitBtn1->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (GBP)"));
  }
  EXPECT_EQ(rows(w), before);
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Personel_Maas")).toInt(), 1);
  // A rate for the pound and the run goes through.
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('GBP', 'GBP', 50)"));
  DataModule2->TablePara.close();
  filter(w);
  EXPECT_EQ(rows(w), before + L(",G1:GÜL YILMAZ:100.00:GBP:100.00:1.00:99.00"));
}

// "Yazdır" previews the shipped template over the work table (saved as a
// PDF here) with each employee's figures in the company's format;
// "Düzenle" designs it; "Excel" writes the grid as a workbook read back
// here, "HTML" as a page.
TEST_P(KalanMaas, ThePrintAndTheExportsShowTheFigures) {
  eleman("A1", "AHMET", "A1");
  donem("A1", bugun.addDays(-100), bugun, 2800);
  maasFisi({satir("A1", 5000, "TL", kMart)});
  TFormKalan_Maas* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("kalan.pdf"));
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
  for (const char* s : {"KALAN MAAŞ DURUMU", "Hak Edilen Tutar", "AHMET YILMAZ", "2.800,00", "8.400,00", "5.000,00",
                        "3.400,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  // "Düzenle" offers the work table's columns under their own names, so a
  // template designed on one engine serves the other.
  QStringList offered;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& p) {
      if (auto* designer = p.findChild<KReportDesigner*>()) offered = designer->fieldKeys();
      return int(QDialog::Rejected);
    });
    w->BitBtn3->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  for (const char* name : {"Personel_No", "Personel_Adi", "Alinan_Avans", "Kalan_Maas"})
    EXPECT_TRUE(offered.contains(L(name))) << name << ": " << offered.join(L(",")).toStdString();

  const QString xlsx = dir.filePath(L("kalan.xlsx"));
  {
    dialogs::Script script;
    script.fileName(xlsx);
    w->BitBtn4->click();
  }
  ASSERT_TRUE(QFile::exists(xlsx));
  const QString strings = unzip(xlsx, "xl/sharedStrings.xml");
  for (const char* s : {"Personel Kodu", "Sabit Maaşı", "Hak Edilen Tutar", "Ödenen Tutar", "Kalan Tutar",
                        "AHMET YILMAZ"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  const QString sheet = unzip(xlsx, "xl/worksheets/sheet1.xml");
  for (const char* n : {">8400<", ">5000<", ">3400<"}) EXPECT_TRUE(sheet.contains(L(n))) << n << " as a number";

  const QString html = dir.filePath(L("kalan.htm"));
  {
    dialogs::Script script;
    script.fileName(html);
    w->BitBtn5->click();
  }
  QFile page(html);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  for (const char* s : {"Kalan Tutar", "AHMET YILMAZ", "3.400,00"}) EXPECT_TRUE(text.contains(L(s))) << s;
}

// "&Kapat" pressed with Alt+K and "Yazdır" clicked before the close's
// click comes (a button's press lasts a moment): the close lands while the
// preview runs its own loop. The window stays open under the preview and
// closes once it is over; nothing is freed twice and nothing reaches the
// program's catch.
TEST_P(KalanMaas, AClosePressedBeforeThePreviewWaitsForIt) {
  eleman("A1", "AHMET", "A1");
  donem("A1", bugun.addDays(-100), bugun, 2800);
  TFormKalan_Maas* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  QPointer<TFormKalan_Maas> window(w);
  showActive(w, w->BitBtn2);
  const int escaped = escapedCount();
  dialogs::Script script;
  bool openWhilePreviewed = false;
  script.onDialog([&](QDialog& d) {
    QTimer::singleShot(400, &d, [&d] { d.reject(); });
    const int result = d.exec();
    openWhilePreviewed = !window.isNull() && window->isVisible();
    return result;
  });
  press(Qt::Key_K, Qt::AltModifier);
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(openWhilePreviewed);
  QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 2000);
  EXPECT_EQ(escapedCount(), escaped);
}
