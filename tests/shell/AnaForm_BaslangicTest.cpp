// Start-up of the main window on the demo company a fresh workstation gets:
// the chooser, the company password, the database upgrade (only after the
// password), the connection, the captions, the start and exit log rows and
// today's rate rows; and the error mode that rules what happens to errors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "common/CommonWindows.h"
#include "common/ParaDonustur.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModules.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/ControlTexts.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Password.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"
#include "shell/Acilis.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/FirmaSec.h"
#include "shell/Fis_Turu.h"
#include "shell/ShellWindows.h"
#include "shell/Sifre.h"
#include "shell/Kull_Sifre.h"
#include "data/Kullanici.h"
#include "data/CurrentUser.h"
#include "data/Globals.h"
#include "platform/Workstation.h"

namespace {

const QString kDemo = QStringLiteral("DEMO FİRMA");

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    Sifre_Deneme_Sayisi = 0;
    Veritabani_Guncellenecek.clear();
    Giris_Onaylandi = false;
    Hata_Modu = QStringLiteral("NO");
    Firma_Unvani.clear();
    Varsayilan_Kasa_Kodu.clear();
    Varsayilan_Depo_Kodu.clear();
    ASSERT_TRUE(schema::createDemoCompanyIfNone());
    demo = std::make_unique<Connection>(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    demo->open();
    dialogs::Script script;
    createDataModules();
    ASSERT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  }
  void TearDown() override {
    delete frame;
    frame = nullptr;
    destroyDataModules();
    if (!dropAfterwards.isEmpty()) dropTestDatabase(dropAfterwards);
  }

  TFormAnaForm& newFrame() {
    delete frame;
    frame = new TFormAnaForm;
    return *frame;
  }

  // Answers the chooser with the company of that title (or Cancel).
  static void choose(dialogs::Script& script, const QString& unvani) {
    script.onDialog([unvani](QDialog& d) {
      auto& chooser = dynamic_cast<TFormFirmaSec&>(d);
      chooser.FormShow();
      if (unvani.isEmpty()) {
        chooser.BitBtnIptalClick();
        return int(QDialog::Rejected);
      }
      EXPECT_TRUE(chooser.selectCompany(unvani));
      chooser.acceptIfChosen();
      return chooser.result();
    });
  }
  // Answers the password dialog by typing each text and pressing "Tamam".
  static void typePasswords(dialogs::Script& script, const QStringList& texts) {
    script.onDialog([texts](QDialog& d) {
      auto& s = dynamic_cast<TFormSifre&>(d);
      EXPECT_EQ(s.Edit1->text(), Firma_Unvani);
      bool finished = false;
      QObject::connect(&s, &QDialog::finished, [&finished] { finished = true; });
      for (const QString& t : texts) {
        if (finished) break;
        s.Edit2->setText(t);
        QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
      }
      return s.result();
    });
  }

  // Starts up on the demo company, which has no password.
  TFormAnaForm& startUp() {
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    choose(script, kDemo);
    typePasswords(script, {QString()});
    EXPECT_TRUE(f.FormCreate());
    EXPECT_TRUE(f.FormShow());
    EXPECT_TRUE(script.unanswered().isEmpty());
    return f;
  }

  int count(const QString& sql, const SqlParams& params = {}) { return demo->scalar(sql, params).toInt(); }
  int logRows(const QString& islem) {
    return count(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Islem = :i"), {{QStringLiteral("i"), islem}});
  }
  void setCompanyPassword(const QString& text) {
    demo->exec(QStringLiteral("UPDATE Donem_Firma_Listesi SET Password = :p WHERE Unvani = :u"),
               {{QStringLiteral("p"), password::hash(text)}, {QStringLiteral("u"), kDemo}});
  }
  bool hasMarker() { return bool(demo->column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Devir2007"))); }

  HomeFolder home;
  std::unique_ptr<Connection> demo;
  TFormAnaForm* frame = nullptr;
  QString dropAfterwards;  // a PostgreSQL test database, dropped once the data modules are gone
};

TEST_F(Startup, ReachesTheMainWindowOnTheDemoCompany) {
  demo->exec(QStringLiteral("UPDATE Sistem SET Express_Cari_Kod = 'PESIN', Stok_Say = 4"));
  controlTexts() = {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    choose(script, kDemo);
    typePasswords(script, {QString()});  // the demo company has no password
    EXPECT_TRUE(f.FormCreate());
    EXPECT_TRUE(f.FormShow());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("FormFirmaSec"));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("FormSifre"));
    EXPECT_TRUE(script.unanswered().isEmpty());

    EXPECT_EQ(f.windowTitle(), kDemo + QStringLiteral(" BALMO FATURA Entegre Sistemi  Firması İçin Aktif Personel: "));
    EXPECT_EQ(QApplication::applicationDisplayName(), kDemo + QStringLiteral(" BALMO FATURA Entegre Sistemi"));
    EXPECT_EQ(Hata_Modu, QStringLiteral("HAYIR"));
    EXPECT_EQ(Aktif_Kasa_Yetkisi, QStringLiteral("K"));
    EXPECT_EQ(Varsayilan_Kasa_Kodu, QStringLiteral("MERKEZ"));
    EXPECT_EQ(Yerel_Para_Kodu, QStringLiteral("TL"));
    EXPECT_EQ(Muh_Kod_Maskesi, QStringLiteral("###.###.###"));
    // The grid's and the date editor's own texts.
    EXPECT_EQ(controlTexts().hiddenColumns, QStringLiteral("Görünmeyen Alanlar"));
    EXPECT_EQ(controlTexts().groupingHint, QStringLiteral("Gruplandırmak İstediğiniz Kolunu Buraya Taşıyınız"));
    EXPECT_EQ(controlTexts().today, QStringLiteral("Bugün"));
    EXPECT_EQ(controlTexts().clear, QStringLiteral("Temizle"));
    EXPECT_EQ(count(QStringLiteral("SELECT Stok_Say FROM Sistem")), 4 + run);
    EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), run);
    // No step failed on the way (a failure in normal work is logged).
    QSqlQuery& q = demo->run(QStringLiteral("SELECT Islem FROM Logfile WHERE Odeme = 'Genel Hata'"), {});
    while (q.next()) ADD_FAILURE() << q.value(0).toString().toStdString();
    demo->release(q);
    // One rate row a day, and one walk-in account, however often the program starts.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GecmisPara WHERE Kisaltma = 'TL' AND Tarih = :t"),
                    {{QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'PESIN' AND Cins = 'Express'")), 1);
    // The workstation's caption tables are open, Fromlar listing the caption
    // windows once.
    EXPECT_TRUE(DataModule2->TableStok_Kont_Adi.active());
    ASSERT_TRUE(DataModule2->TableForm.active());
    EXPECT_EQ(DataModule2->TableForm.recordCount(), captionWindowKeys().size());
  }

  // Leaving asks first; No stays, Yes logs the exit.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), 0);
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Programdan Çıkmak İstiyormusunuz...?"));
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Program Çıkışı"));
    EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), 1);
  }
}

// The account-code mask of SistemMuh becomes the edit mask of the customer,
// expense-account and personnel code fields, and stays theirs when the
// datasets are opened again or re-pointed.
TEST_F(Startup, AccountCodeFieldsTakeTheMask) {
  demo->exec(QStringLiteral("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 3, En_Skont = NULL"));
  startUp();
  const QString mask = QStringLiteral("###.##.###");
  EXPECT_EQ(Muh_Kod_Maskesi, mask);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SistemMuh WHERE En_Skont = 0")), 1);
  Dataset& musteri = DataModule2->TableMusteri;
  ASSERT_TRUE(musteri.active());
  EXPECT_EQ(musteri.field(QStringLiteral("Muh_Kod")).editMask(), mask);
  // The personnel and expense datasets are opened later, by their windows.
  for (Dataset* ds : {&DataModule2->TablePersonel, &DataModule1->TableGenel_Gider}) {
    SCOPED_TRACE(ds->name.toStdString());
    ds->close();
    ds->open();
    EXPECT_EQ(ds->field(QStringLiteral("Muh_Kod")).editMask(), mask);
  }
  // Other account-code fields keep none.
  DataModule1->TableBankaHesap.open();
  EXPECT_TRUE(DataModule1->TableBankaHesap.field(QStringLiteral("Muhasebe_Kodu")).editMask().isEmpty());

  // An edit bound to the field takes the mask, also after the dataset was
  // re-pointed through a statement without the code.
  const auto repoint = [&](const QString& sql) {
    musteri.close();
    musteri.setSql(sql);
    musteri.open();
  };
  repoint(QStringLiteral("SElect Musteri_No From Musteri"));
  repoint(QStringLiteral("SElect * From Musteri"));
  DBEdit edit;
  edit.bind(&musteri, QStringLiteral("Muh_Kod"));
  EXPECT_EQ(edit.inputMask(), mask);
}

// Sistem.Morva_Mod words the customer entries of the menus for a firm that
// keeps customers; Sistem.Duzey shows the clock.
TEST_F(Startup, SettingsWordTheMenusAndShowTheClock) {
  const auto subMenuCount = [](TFormAnaForm& f, const QString& path, const QString& caption) {
    int n = 0;
    for (const BarItem& i : f.dxBarManager1->items()) n += i.subMenu && i.path == path && i.caption == caption;
    return n;
  };
  const auto itemsUnder = [](TFormAnaForm& f, const QString& path) {
    int n = 0;
    for (const BarItem& i : f.dxBarManager1->items()) n += i.path == path;
    return n;
  };
  const auto item = [](TFormAnaForm& f, const QString& name) {
    for (const BarItem& i : f.dxBarManager1->items())
      if (i.name == name) return i;
    ADD_FAILURE() << name.toStdString();
    return BarItem{};
  };
  const auto popup = [](TFormAnaForm& f, const char* name) {
    auto* a = f.PopupMenu20002->findChild<QAction*>(QString::fromLatin1(name));
    return a ? a->text() : QString();
  };
  const int underCari = itemsUnder(newFrame(), QStringLiteral("Parametreler/Cari"));
  EXPECT_EQ(underCari, 11);
  struct Case {
    const char* setting;  // Morva_Mod and Duzey
    bool customers;
  };
  for (const Case& c : {Case{"True", true}, Case{"False", false}, Case{"", false}}) {
    SCOPED_TRACE(c.setting);
    demo->exec(QStringLiteral("UPDATE Sistem SET Morva_Mod = :v, Duzey = :v"),
               {{QStringLiteral("v"), QString::fromLatin1(c.setting)}});
    TFormAnaForm& f = startUp();
    const QString tanimlamalar =
        c.customers ? QStringLiteral("Müşteri Tanımlamaları") : QStringLiteral("Cari Kart Tanımlamaları");
    const QString sub = c.customers ? QStringLiteral("Müşteri") : QStringLiteral("Cari");
    EXPECT_EQ(item(f, QStringLiteral("MteriTanmlar1")).caption, tanimlamalar);
    EXPECT_EQ(item(f, QStringLiteral("MteriTanmlar1")).hint, c.customers ? tanimlamalar : QString());
    EXPECT_EQ(popup(f, "MteriTanmlar1"),
              c.customers ? QStringLiteral("Müşteri Tanımlamaları") : QStringLiteral("C&ARİ KART TANIMLAMALARI"));
    EXPECT_EQ(subMenuCount(f, QStringLiteral("Parametreler"), sub), 1);
    EXPECT_EQ(subMenuCount(f, QStringLiteral("Parametreler"), QStringLiteral("Cari")), c.customers ? 0 : 1);
    EXPECT_EQ(itemsUnder(f, QStringLiteral("Parametreler/") + sub), underCari);
    EXPECT_EQ(item(f, QStringLiteral("dxBarButton42")).caption,
              c.customers ? QStringLiteral("Müşteri Tipleri") : QStringLiteral("Cari Tipleri"));
    EXPECT_EQ(item(f, QStringLiteral("dxBarButton42")).path, QStringLiteral("Parametreler/") + sub);
    // The pop-up's "CARİ TİPLERİ" keeps its words either way.
    EXPECT_EQ(popup(f, "PARAMETRELERCARCARTPLER1"), QStringLiteral("CARİ TİPLERİ"));
    EXPECT_EQ(f.dxBarManager1->find(QStringLiteral("PARAMETRELERCARCARTPLER1Click"))->caption,
              QStringLiteral("CARİ TİPLERİ"));

    // The clock: hours and minutes of now, kept up to date.
    EXPECT_EQ(f.OvcClock1->isVisibleTo(&f), c.customers);
    if (c.customers) {
      const QString before = QTime::currentTime().addSecs(-60).toString(QStringLiteral("HH:mm"));
      const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
      EXPECT_TRUE(f.OvcClock1->text() == now || f.OvcClock1->text() == before) << f.OvcClock1->text().toStdString();
      f.OvcClock1->clear();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !f.OvcClock1->text().isEmpty(); }, 3000));
    }
  }
}

// Sistem.Hsp_Mkn_Gzl "True" opens the calculator at start-up as its command
// does, without a value; the command then brings that one to the front.
TEST_F(Startup, TheCalculatorOpensAtStartWhenTheSettingsSaySo) {
  windows::clearRegistry();
  registerCommonWindows();
  for (const char* setting : {"True", "False", ""}) {
    SCOPED_TRACE(setting);
    demo->exec(QStringLiteral("UPDATE Sistem SET Hsp_Mkn_Gzl = :v"), {{QStringLiteral("v"), QString::fromLatin1(setting)}});
    TFormAnaForm& f = startUp();
    const bool wanted = QLatin1String(setting) == QLatin1String("True");
    ASSERT_EQ(FormParaDonustur != nullptr, wanted);
    if (!wanted) continue;
    QPointer<TFormParaDonustur> calculator = FormParaDonustur;
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_EQ(calculator->parentWidget(), &f);  // a window of its own, kept above the main window
    EXPECT_TRUE(calculator->isWindow());
    EXPECT_EQ(calculator->dxCurrencyEdit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.runCommand(QStringLiteral("dxBarButton28Click")));
    EXPECT_EQ(FormParaDonustur, calculator.data());
    delete calculator;
  }
  windows::clearRegistry();
}

// The demo company comes with the reserved profiles; the pop-up entry
// "FİŞ TÜRLERİ" and the command of the bar open their editor once.
TEST_F(Startup, TheProfilesOfTheDemoOpenOnceFromTheirCommands) {
  windows::clearRegistry();
  registerShellWindows();
  TFormAnaForm& f = startUp();
  EXPECT_TRUE(f.runCommand(QStringLiteral("PARAMETRELERCARFTRLER1Click")));
  QPointer<TFormFis_Turu> profiles = FormFis_Turu;
  ASSERT_TRUE(profiles);
  EXPECT_EQ(f.childWindows(), QList<QWidget*>{profiles.data()});  // a child of the main window
  EXPECT_EQ(profiles->TableFis_Turu().recordCount(), 4);
  EXPECT_TRUE(profiles->TableFis_Turu().locate(QStringLiteral("Fis_Adi"), QStringLiteral("VARSAYILAN")));
  EXPECT_TRUE(f.runCommand(QStringLiteral("FiTr1Click")));
  EXPECT_EQ(FormFis_Turu, profiles.data());
  EXPECT_EQ(f.childWindows().size(), 1);
  delete profiles;
  windows::clearRegistry();
}

TEST_F(Startup, CompanyPasswordIsCheckedAgainstItsHashAndTheThirdWrongEntryCancels) {
  struct Case {
    const char* what;
    QStringList typed;
    bool opens;
  };
  const Case cases[] = {
      {"right at once", {QStringLiteral("Gizli Şifre")}, true},
      {"letter case counts", {QStringLiteral("gizli şifre"), QStringLiteral("GİZLİ ŞİFRE"), QStringLiteral("Gizli Şifre ")}, false},
      {"two wrong, then right", {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Gizli Şifre")}, true},
      {"three wrong cancel even before a right one",
       {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("Gizli Şifre")}, false},
      {"an empty password does not open a company that has one", {QString(), QString(), QString()}, false},
  };
  setCompanyPassword(QStringLiteral("Gizli Şifre"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sifre_Deneme_Sayisi = 0;
    const int exits = logRows(QStringLiteral("Programdan Çıkış"));
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    choose(script, kDemo);
    typePasswords(script, c.typed);
    EXPECT_EQ(f.FormCreate(), c.opens);
    EXPECT_EQ(f.FormShow(), c.opens);
    EXPECT_TRUE(script.unanswered().isEmpty());
    if (!c.opens) {
      EXPECT_FALSE(f.startupFailed());  // refused, not failed
      // The frame closes without the exit question, and the exit is logged.
      EXPECT_EQ(script.shown().size(), 2);
      EXPECT_EQ(f.windowTitle(), QStringLiteral("m"));
      EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), exits + 1);
      EXPECT_TRUE(Aktif_Kasa_Yetkisi.isEmpty());
    }
  }
}

TEST_F(Startup, CancellingTheChooserEndsWithoutQuestionOrPassword) {
  TFormAnaForm& f = newFrame();
  dialogs::Script script;
  choose(script, QString());
  EXPECT_FALSE(f.FormCreate());
  EXPECT_FALSE(DataModule1->ADOZNT.isOpen());
  EXPECT_FALSE(f.FormShow());
  EXPECT_FALSE(f.startupFailed());      // the user's choice, not a failure
  ASSERT_EQ(script.shown().size(), 1);  // the chooser only
  EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), 1);
}

// A database without the marker column is upgraded only once its password
// has been accepted: a refused password, even after "Bilgileri Güncelle",
// leaves it untouched.
TEST_F(Startup, UpgradeRunsOnlyAfterThePasswordWasAccepted) {
  demo->exec(QStringLiteral("ALTER TABLE Ana_Sistem2 DROP COLUMN Devir2007"));
  demo->forgetCatalogue();
  setCompanyPassword(QStringLiteral("doğru"));
  {
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto& chooser = dynamic_cast<TFormFirmaSec&>(d);
      chooser.FormShow();
      chooser.selectCompany(kDemo);
      QTest::mouseClick(chooser.BitBtnGuncelle, Qt::LeftButton);
      QTest::mouseClick(chooser.BitBtnOK, Qt::LeftButton);
      return chooser.result();
    });
    typePasswords(script, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_FALSE(f.FormCreate());
    EXPECT_EQ(Veritabani_Guncellenecek, QStringLiteral("EVET"));
    demo->forgetCatalogue();
    EXPECT_FALSE(hasMarker());
    EXPECT_EQ(Hata_Modu, QStringLiteral("NO"));
  }
  Sifre_Deneme_Sayisi = 0;
  Veritabani_Guncellenecek.clear();
  {
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    choose(script, kDemo);
    typePasswords(script, {QStringLiteral("doğru")});
    EXPECT_TRUE(f.FormCreate());
    for (const dialogs::Shown& s : script.shown())
      EXPECT_EQ(s.kind, dialogs::Kind::Dialog) << s.text.toStdString();
    demo->forgetCatalogue();
    EXPECT_TRUE(hasMarker());
    EXPECT_TRUE(Veritabani_Guncellenecek.isEmpty());
  }
}

// What the splash window showed each time it was painted: "text done/total".
class SplashPaints : public QObject {
 public:
  SplashPaints() { qApp->installEventFilter(this); }
  ~SplashPaints() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* splash = qobject_cast<TFormAcilis*>(watched);
    if (splash && !splash->progressLine->text().isEmpty()) {
      const QString line = QStringLiteral("%1 %2/%3")
                               .arg(splash->progressLine->text())
                               .arg(splash->progressBar->value())
                               .arg(splash->progressBar->maximum());
      if (lines.isEmpty() || lines.last() != line) lines << line;
    }
    return false;
  }
  QStringList lines;
};

// An upgrade that stops in the middle of a step after the one that adds the
// marker column fails start-up, which says so; the next start-up resumes it
// after the password at that step, each step on the splash window, and
// brings back what the stopped step had added; a start-up at full version
// upgrades nothing. On the demo company (SQLite) and on a company on
// PostgreSQL.
TEST_F(Startup, StoppedUpgradeIsResumedAfterThePasswordWithItsProgress) {
  const int stopped = [] {
    for (int i = 0; i < schema::Upgrade::stepCount(); ++i)
      if (schema::Upgrade::stepName(i) == QLatin1String("Ana_Alanlari_Guncelle")) return i;
    return -1;
  }();
  ASSERT_GT(stopped, 0);
  const int total = schema::Upgrade::stepCount();
  const QString pg = testDatabaseString(Engine::PostgreSQL);
  ASSERT_TRUE(schema::addCompany(QStringLiteral("PG FİRMA"), pg, QString()));
  struct Case {
    QString unvani;
    Connection* company;
    Connection* report;
  };
  Connection pgCompany(pg);
  pgCompany.open();
  Connection demoReport(QStringLiteral("sqlite:") + schema::demoReportFile());
  demoReport.open();
  const Case cases[] = {{kDemo, demo.get(), &demoReport}, {QStringLiteral("PG FİRMA"), &pgCompany, &pgCompany}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unvani.toStdString());
    Connection& db = *c.company;
    // Where the stopped step left the databases: the steps from it on not
    // recorded, the columns it adds missing. The log table stands in for a
    // table the step cannot write to, so this start-up's step stops too.
    for (Connection* d : {c.company, c.report})
      for (int i = stopped; i < total; ++i)
        d->exec(QStringLiteral("DELETE FROM Sema_Surumu WHERE Adim = :a"),
                {{QStringLiteral("a"), schema::Upgrade::stepName(i)}});
    db.exec(QStringLiteral("ALTER TABLE Satis_Islem DROP COLUMN URN_Mail"));
    db.exec(QStringLiteral("ALTER TABLE ESistem DROP COLUMN Nace_Kodu"));
    db.exec(QStringLiteral("ALTER TABLE Tablo_Adi RENAME TO Tablo_Adi_Eski"));
    db.exec(QStringLiteral("CREATE VIEW Tablo_Adi AS SELECT 'x' AS Tablo_Adi WHERE 1 = 0"));
    db.forgetCatalogue();
    const auto columnsBack = [&] {
      db.forgetCatalogue();
      return db.column(QStringLiteral("Satis_Islem"), QStringLiteral("URN_Mail")).has_value() &&
             db.column(QStringLiteral("ESistem"), QStringLiteral("Nace_Kodu")).has_value();
    };
    const auto startUpOn = [&](dialogs::Script& script) {
      Sifre_Deneme_Sayisi = 0;
      Veritabani_Guncellenecek.clear();
      TFormAnaForm& f = newFrame();
      choose(script, c.unvani);
      typePasswords(script, {QString()});
      const bool opened = f.FormCreate();
      EXPECT_EQ(f.FormShow(), opened);
      EXPECT_TRUE(script.unanswered().isEmpty());
      return opened;
    };

    {
      SplashPaints painted;
      dialogs::Script script;
      EXPECT_FALSE(startUpOn(script));
      EXPECT_TRUE(frame->startupFailed());
      ASSERT_EQ(script.shown().size(), 3);
      EXPECT_EQ(script.shown()[2].kind, dialogs::Kind::Error);
      const QString said = script.shown()[2].text;
      EXPECT_TRUE(said.contains(QStringLiteral("Veritabanı güncellemesi"))) << said.toStdString();
      EXPECT_TRUE(said.contains(QLatin1String("Ana_Alanlari_Guncelle"))) << said.toStdString();
      EXPECT_EQ(painted.lines.value(0),
                QStringLiteral("Veritabanı güncelleniyor: Ana tabloların alanları %1/%2").arg(stopped).arg(total));
      EXPECT_FALSE(columnsBack());
      EXPECT_EQ(schema::Upgrade::firstPendingStep(db, *c.report), stopped);
    }

    db.exec(QStringLiteral("DROP VIEW Tablo_Adi"));
    db.exec(QStringLiteral("ALTER TABLE Tablo_Adi_Eski RENAME TO Tablo_Adi"));
    {
      SplashPaints painted;
      dialogs::Script script;
      EXPECT_TRUE(startUpOn(script));
      EXPECT_FALSE(frame->startupFailed());
      for (const dialogs::Shown& s : script.shown()) EXPECT_EQ(s.kind, dialogs::Kind::Dialog) << s.text.toStdString();
      ASSERT_EQ(painted.lines.size(), total - stopped) << painted.lines.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(painted.lines.first(),
                QStringLiteral("Veritabanı güncelleniyor: Ana tabloların alanları %1/%2").arg(stopped).arg(total));
      EXPECT_EQ(painted.lines.last(),
                QStringLiteral("Veritabanı güncelleniyor: Rapor tablolarının eksik ve dar alanları %1/%2")
                    .arg(total - 1)
                    .arg(total));
      EXPECT_TRUE(columnsBack());
      EXPECT_EQ(schema::Upgrade::firstPendingStep(db, *c.report), total);
    }

    // At full version: no upgrade, no splash.
    {
      SplashPaints painted;
      dialogs::Script script;
      const QVariant recorded = db.scalar(QStringLiteral("SELECT MAX(Tarih) FROM Sema_Surumu"));
      EXPECT_TRUE(startUpOn(script));
      EXPECT_TRUE(painted.lines.isEmpty()) << painted.lines.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(db.scalar(QStringLiteral("SELECT MAX(Tarih) FROM Sema_Surumu")), recorded);
    }
  }
  dropAfterwards = pg;
}

// A company that cannot be reached is said so, and the chooser comes back:
// the user takes the demo company instead, or cancels and the program ends.
TEST_F(Startup, ACompanyThatCannotBeReachedIsSaidSoAndTheChooserComesBack) {
  QTcpServer probe;  // a port where no server listens
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();
  struct Case {
    const char* what;
    QString dataYol;
    QString then;  // the company taken the second time; empty: Cancel
  };
  const QString missingFile = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/yok/Kayip.db");
  const QString serverDown = QStringLiteral("postgresql://balmo@127.0.0.1:%1/kayip").arg(port);
  const Case cases[] = {
      {"server down, then the demo company", serverDown, kDemo},
      {"server down, then cancel", serverDown, QString()},
      {"file gone, then the demo company", missingFile, kDemo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool opens = !c.then.isEmpty();
    demo->exec(QStringLiteral("DELETE FROM Donem_Firma_Listesi WHERE Unvani = 'KAYIP FİRMA'"));
    demo->exec(QStringLiteral("INSERT INTO Donem_Firma_Listesi (Unvani, Data_Yol, Rapor_Yolu) VALUES (:u, :d, :d)"),
               {{QStringLiteral("u"), QStringLiteral("KAYIP FİRMA")}, {QStringLiteral("d"), c.dataYol}});
    const int entries = logRows(QStringLiteral("Programa Giriş"));
    const int exits = logRows(QStringLiteral("Programdan Çıkış"));
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    choose(script, QStringLiteral("KAYIP FİRMA"));
    choose(script, c.then);
    if (opens) typePasswords(script, {QString()});
    EXPECT_EQ(f.FormCreate(), opens);
    EXPECT_EQ(f.FormShow(), opens);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_TRUE(script.unused().isEmpty());

    ASSERT_EQ(script.shown().size(), opens ? 4 : 3);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("FormFirmaSec"));
    EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[1].caption, QStringLiteral("Bağlantı Problemi"));
    EXPECT_TRUE(
        script.shown()[1].text.startsWith(QStringLiteral("Bağlantı Sağlanmaya Çalışırken Bir Hata İle Karşılaşıldı\n")))
        << script.shown()[1].text.toStdString();
    EXPECT_EQ(script.shown()[2].text, QStringLiteral("FormFirmaSec"));
    EXPECT_EQ(DataModule1->ADOZNT.isOpen(), opens);
    if (opens) {
      EXPECT_EQ(script.shown()[3].text, QStringLiteral("FormSifre"));
      EXPECT_EQ(DataModule1->ADOZNT.connectionString(), QStringLiteral("sqlite:") + schema::demoCompanyFile());
      EXPECT_EQ(Firma_Unvani, kDemo);
      EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), entries + 1);
    } else {
      // Cancelled: the frame closes without the exit question, and the exit
      // row does not go to the company that was not chosen.
      EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), entries);
      EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), exits);
    }
  }
}

// Errors no window handles: "NO" shows only, "HAYIR" logs and shows a short
// notice instead of a box, "EVET" logs and shows the box.
TEST_F(Startup, EachErrorModeLogsAndShowsAsItSays) {
  struct Case {
    const char* mode;
    bool logs;
    bool box;
    bool notice;
  };
  const Case cases[] = {{"NO", false, true, false}, {"HAYIR", true, false, true}, {"EVET", true, true, false}};
  TFormAnaForm& f = newFrame();
  f.show();
  int logged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Hata_Modu = QString::fromLatin1(c.mode);
    f.Timer1Timer();
    dialogs::Script script;
    EXPECT_FALSE(guard([] { throw DatabaseError(QStringLiteral("Kayıt yazılamadı")); }));
    if (c.logs) ++logged;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Odeme = 'Genel Hata' AND Islem = :i"),
                    {{QStringLiteral("i"), QStringLiteral("Kayıt yazılamadı")}}),
              logged);
    ASSERT_EQ(script.shown().size(), c.box ? 1 : 0);
    if (c.box) {
      EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
      EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Hata Mesajı"));
    }
    EXPECT_EQ(f.Panel1->isVisible(), c.notice);
    if (c.notice) {
      EXPECT_EQ(f.Label2->text(), QStringLiteral("Kayıt yazılamadı"));
    }
  }
}

TEST_F(Startup, ErrorDisplayTogglesWithTheRedButton) {
  TFormAnaForm& f = newFrame();
  f.setGeometry(100, 40, 1000, 700);
  f.show();
  Hata_Modu = QStringLiteral("HAYIR");
  f.AYARLARHATADENETM1Click();
  EXPECT_EQ(Hata_Modu, QStringLiteral("EVET"));
  QPushButton* b = f.Hata_Denetim_Dugmesi;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text(), QStringLiteral("Hata Denetimini Kapat"));
  EXPECT_EQ(b->geometry(), QRect(f.width() - f.x() - 250, f.y() + 50, 187, 25));
  EXPECT_TRUE(b->isVisible());
  // The button switches back; the command alternates.
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(Hata_Modu, QStringLiteral("HAYIR"));
  EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(f.Hata_Denetim_Dugmesi, nullptr);
  f.AYARLARHATADENETM1Click();
  f.AYARLARHATADENETM1Click();
  EXPECT_EQ(Hata_Modu, QStringLiteral("HAYIR"));
}


// ---- The users' sign-in after the company password

class UserSignIn : public Startup {
 protected:
  void TearDown() override {
    currentuser::signOut();
    Aktif_Personel_Kodu.clear();
    Aktif_Yuzde_Indirim = -1;
    Startup::TearDown();
  }
  void addUser(const QString& name, const QString& pass, const QString& personel = {}) {
    demo->exec(QStringLiteral("INSERT INTO Kullanici (UserName, Password, Administrator, Personel, Yuzde_Indirim, "
                              "Kasa, Satis_Fiyat1) VALUES (:n, :p, 'False', :e, 15, 'True', 'True')"),
               {{QStringLiteral("n"), name}, {QStringLiteral("p"), password::hash(pass)},
                {QStringLiteral("e"), personel}});
  }
  void passwordActive(bool on) {
    demo->exec(QStringLiteral("UPDATE Sistem SET Sifre_Etkin = :s"),
               {{QStringLiteral("s"), on ? QStringLiteral("True") : QStringLiteral("False")}});
  }
  // Answers the users' dialog with each name and password in turn.
  static void typeUsers(dialogs::Script& script, const QVector<QPair<QString, QString>>& tries) {
    for (const auto& t : tries)
      script.onDialog([t](QDialog& d) {
        auto& k = dynamic_cast<TFormKull_Sifre&>(d);
        k.Edit1->setText(t.first);
        k.Edit2->setText(t.second);
        return int(QDialog::Accepted);
      });
  }
  bool start(const QVector<QPair<QString, QString>>& tries, int* dialogsShown = nullptr) {
    TFormAnaForm& f = newFrame();
    dialogs::Script script;
    choose(script, kDemo);
    typePasswords(script, {QString()});
    typeUsers(script, tries);
    const bool ok = f.FormCreate();
    if (dialogsShown) *dialogsShown = script.shown().size();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_TRUE(script.unused().isEmpty());
    return ok;
  }
};

TEST_F(UserSignIn, WithoutPasswordActiveNobodyIsAsked) {
  addUser(QStringLiteral("ali"), QStringLiteral("a"));
  passwordActive(false);
  int shown = 0;
  EXPECT_TRUE(start({}, &shown));
  EXPECT_EQ(shown, 2);  // the chooser and the company password
  EXPECT_FALSE(currentuser::signedIn());
  EXPECT_TRUE(Aktif_Personel_Kodu.isEmpty());
  EXPECT_EQ(Aktif_Kasa_Yetkisi, QStringLiteral("K"));
}

TEST_F(UserSignIn, PasswordActiveWithoutUsersAsksNobody) {
  passwordActive(true);
  EXPECT_TRUE(start({}));
  EXPECT_FALSE(currentuser::signedIn());
}

TEST_F(UserSignIn, TheUserSignedInIsTheCurrentUserAndItsSwitchedOffCommandsAreNotOffered) {
  addUser(QStringLiteral("ali"), QStringLiteral("Aa1"), QStringLiteral("P07"));
  passwordActive(true);
  // A right switched off: the pop-up's product definitions.
  const int kayitNo = demo->scalar(QStringLiteral("SELECT Kayit_no FROM Kullanici")).toInt();
  demo->exec(QStringLiteral("INSERT INTO Kullanici_Haklari (Kullanici_Kod, Comp_Cins, Menu_Adi1, Goruntu1, Menu_Adi2, "
                            "Goruntu2) VALUES (:k, 'P', 'TANIMLAMALAR', 'True', 'StokTanm1', 'False')"),
             {{QStringLiteral("k"), QString::number(kayitNo)}});
  // A wrong password (its case) first, then the name in another case.
  EXPECT_TRUE(start({{QStringLiteral("ali"), QStringLiteral("aa1")}, {QStringLiteral("ALİ"), QStringLiteral("Aa1")}}));
  ASSERT_TRUE(currentuser::signedIn());
  EXPECT_EQ(currentuser::get().kayitNo, kayitNo);
  EXPECT_EQ(Aktif_Personel_Kodu, QStringLiteral("P07"));
  EXPECT_EQ(Aktif_Yuzde_Indirim, 15);
  EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("Aktif Personel: P07")));
  // The menu lines were written from the command table.
  EXPECT_GT(workstation::localStore().scalar(QStringLiteral("SELECT COUNT(*) FROM Menu_Haklari")).toInt(), 40);

  QAction* entry = frame->PopupMenu20002->findChild<QAction*>(QStringLiteral("StokTanm1"));
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->isVisible());
  EXPECT_FALSE(frame->runCommand(QStringLiteral("StokTanm1Click")));
  EXPECT_FALSE(frame->dxBarManager1->run(QStringLiteral("StokTanm1Click")));
  QAction* other = frame->PopupMenu20002->findChild<QAction*>(QStringLiteral("MteriTanmlar1"));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->isVisible());
}

// Every pop-up entry and bar button is a menu line, and a line keeps its
// number from one start to the next.
TEST_F(UserSignIn, MenuLinesComeFromTheCommandTableAndKeepTheirNumbers) {
  EXPECT_TRUE(start({}));
  int buttons = 0, barLines = 0;
  for (const BarItem& i : frame->dxBarManager1->items()) buttons += i.subMenu ? 0 : 1;
  for (const MenuLine& l : frame->menuLines()) barLines += l.compCins == QLatin1String("B");
  // Only the nine buttons five levels deep (Raporlar/Stok Raporları/Analizi/
  // Kar Analizi Yap and .../Envanter) have no line of their own.
  EXPECT_EQ(barLines, buttons - 9);
  EXPECT_EQ(frame->menuLines().size() - barLines, 38);  // the pop-up's entries, besides ÇIKIŞ
  Connection& store = workstation::localStore();
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Menu_Haklari")).toInt(), frame->menuLines().size());
  const auto number = [&store] {
    return store.scalar(QStringLiteral("SELECT Kayit_no FROM Menu_Haklari WHERE Comp_Cins = 'P' AND Menu_Adi3 = "
                                       "'TANIMLAMALARBANKATANIMLAMALARIHESAPNUMARASITANIMLA'"))
        .toInt();
  };
  const int before = number();
  EXPECT_GT(before, 0);  // a name longer than the column, cut
  store.exec(QStringLiteral("DELETE FROM Menu_Haklari WHERE Kayit_no < :k"), {{QStringLiteral("k"), before}});
  EXPECT_TRUE(start({}));
  EXPECT_EQ(number(), before);
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Menu_Haklari")).toInt(), frame->menuLines().size());
}

// "Menü Yönetim Sistemi" opens the users and rights window modally.
TEST_F(UserSignIn, TheMenuManagementCommandOpensTheRightsWindow) {
  EXPECT_TRUE(start({}));
  windows::clearRegistry();
  registerCommonWindows();
  registerShellWindows();
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("FormHaklar"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Haklar"));
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(frame->runCommand(QStringLiteral("MenYnetimSistemi1Click")));
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  windows::clearRegistry();
}

TEST_F(UserSignIn, ThreeWrongTriesEndStartUp) {
  addUser(QStringLiteral("ali"), QStringLiteral("a"));
  passwordActive(true);
  EXPECT_FALSE(start({{QStringLiteral("ali"), QStringLiteral("A")},
                      {QStringLiteral("veli"), QStringLiteral("a")},
                      {QString(), QString()}}));
  EXPECT_FALSE(currentuser::signedIn());
  EXPECT_FALSE(frame->startupFailed());
}

TEST_F(UserSignIn, CancellingTheUserDialogEndsStartUp) {
  addUser(QStringLiteral("ali"), QStringLiteral("a"));
  passwordActive(true);
  TFormAnaForm& f = newFrame();
  dialogs::Script script;
  choose(script, kDemo);
  typePasswords(script, {QString()});
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  EXPECT_FALSE(f.FormCreate());
  EXPECT_FALSE(currentuser::signedIn());
}

}  // namespace
