// The company definitions on a whole company of each engine: "Değiştir"
// behind the company password, the checks of "&Kaydet" (password pair, data
// folder), the password stored only as its hash (also in the workstation's
// company row), the logo, "Ayarla" with today's rate rows, and a new
// company made from the window that a second workstation opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Frame.h"
#include "platform/Password.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/ShellWindows.h"
#include "shell/Sifre.h"
#include "shell/Sirket.h"

namespace {

const QString kFirma = QStringLiteral("TEST FİRMA");

class Sirket : public StockTest {
 protected:
  Sirket() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    Sifre_Deneme_Sayisi = 0;
    windows::clearRegistry();
    registerShellWindows();
  }
  void TearDown() override {
    delete form.data();
    windows::clearRegistry();
    QApplication::setApplicationDisplayName(QString());
    StockTest::TearDown();
    if (!dropDatabase.first.isEmpty()) {
      Connection c(dropDatabase.first);
      c.open();
      c.exec(L("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropDatabase.second));
    }
  }

  TFormSirket* open() {
    form = new TFormSirket;
    showActive(form);
    return form;
  }
  Dataset& list() { return DataModule1->ADOQuerySirket_Listesi; }

  // The company password dialog answered with the text; a wrong one is
  // followed by "İptal".
  static void typePassword(dialogs::Script& script, const QString& text) {
    script.onDialog([text](QDialog& d) {
      auto& s = dynamic_cast<TFormSifre&>(d);
      EXPECT_EQ(s.Edit1->text(), kFirma);
      s.Edit2->setText(text);
      QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
      if (s.result() != QDialog::Accepted) QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
      return s.result();
    });
  }

  QVariant stored(const char* column) {
    return db->scalar(L("SELECT %1 FROM Donem_Firma_Listesi WHERE Unvani = :u").arg(L(column)), {{L("u"), kFirma}});
  }
  QVariant workstationRow(const char* column) {
    return workstation::localStore().scalar(L("SELECT %1 FROM Sirket WHERE Unvani = :u").arg(L(column)),
                                            {{L("u"), kFirma}});
  }
  void setStored(const char* column, const QVariant& value) {
    db->exec(L("UPDATE Donem_Firma_Listesi SET %1 = :v WHERE Unvani = :u").arg(L(column)),
             {{L("v"), value}, {L("u"), kFirma}});
    list().requery();
  }
  void change(dialogs::Script& script, const QString& password = {}) {
    typePassword(script, password);
    form->BitBtnDegistir->setFocus();
    press(Qt::Key_F7);
    ASSERT_EQ(list().state(), DatasetState::Edit);
  }
  // Kaydet, Değiştir, İptal, the navigator, Ayarla, Kapat, Logo Yükle, Logo sil.
  QString buttons() const {
    QString out;
    for (const QWidget* w : {static_cast<QWidget*>(form->BitBtnKaydet), static_cast<QWidget*>(form->BitBtnDegistir),
                             static_cast<QWidget*>(form->BitBtnIptal), static_cast<QWidget*>(form->DBNavigator1),
                             static_cast<QWidget*>(form->BitBtnAyarla), static_cast<QWidget*>(form->BitBtnKapat),
                             static_cast<QWidget*>(form->BitBtnLogo_Yukle),
                             static_cast<QWidget*>(form->BitBtnLogo_Sil)})
      out += w->isEnabled() ? L("1") : L("0");
    return out;
  }
  static QString lastText(const dialogs::Script& script) {
    return script.shown().isEmpty() ? QString() : script.shown().last().caption + L(": ") + script.shown().last().text;
  }
  QString picture(const QString& name) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = QDir(home.path()).filePath(name);
    EXPECT_TRUE(image.save(file, "PNG"));
    return file;
  }
  int todaysRates() {
    return db->scalar(L("SELECT COUNT(*) FROM GecmisPara WHERE Tarih = :t"),
                      {{L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}})
        .toInt();
  }
  void screenshot(const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      form->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(L(name)));
  }

  QPointer<TFormSirket> form;
  std::pair<QString, QString> dropDatabase;  // a database made on the test cluster: server address, name
};
BALMO_ON_BOTH_ENGINES(Sirket);

}  // namespace

// The password pair and the data folder are checked before anything is
// saved, the row staying in edit; a matching pair is stored as its hash in
// the list and the workstation's row; empty boxes keep the hash.
TEST_P(Sirket, KaydetChecksThePairAndTheFolderAndStoresOnlyTheHash) {
  dialogs::Script script;
  open();
  EXPECT_EQ(buttons(), L("01011111"));
  EXPECT_FALSE(form->Panel1->isVisible());
  EXPECT_FALSE(form->DBEdit1->isEnabled());
  EXPECT_FALSE(form->DBMemo1->isEnabled());
  change(script);
  EXPECT_EQ(buttons(), L("10100011"));
  EXPECT_TRUE(form->Panel1->isVisible());
  EXPECT_EQ(form->Edit1->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->Edit2->echoMode(), QLineEdit::Password);
  form->DBEdit8->setFocus();
  typeIntoFocus(L("1234567890"));

  form->Edit1->setText(L("gizli"));
  form->Edit2->setText(L("gizlı"));
  press(Qt::Key_F2);
  EXPECT_EQ(lastText(script), L("Şifre Kontrol: Girmiş Olduğunuz Şifreyi Kontrol Ediniz...!"));
  EXPECT_EQ(list().state(), DatasetState::Edit);
  EXPECT_EQ(focused(), form->Edit1);

  form->Edit2->setText(L("gizli"));
  press(Qt::Key_F2);
  EXPECT_EQ(lastText(script), L("Database Yolu: Lütfen Database Yolunu Belirtiniz...!"));
  EXPECT_EQ(list().state(), DatasetState::Edit);
  EXPECT_TRUE(stored("Vergi_No").toString().isEmpty());

  // The folder comes from the chooser.
  script.fileName(home.path());
  QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(textOf(list(), L("DatabaseYolu")), QDir::toNativeSeparators(home.path()));
  screenshot("Sirket_Degistir.png");
  press(Qt::Key_F2);
  EXPECT_EQ(lastText(script), L("İşlem Tamam: İşlem Başarıyla Tamamlandı!"));
  EXPECT_EQ(list().state(), DatasetState::Browse);
  // The logo buttons stay off until the window is opened again.
  EXPECT_EQ(buttons(), L("01011100"));
  EXPECT_FALSE(form->Panel1->isVisible());
  EXPECT_TRUE(form->Edit1->text().isEmpty());
  EXPECT_EQ(stored("Vergi_No").toString(), L("1234567890"));
  const QString hash = stored("Password").toString();
  EXPECT_TRUE(password::isHash(hash));
  EXPECT_TRUE(password::verify(L("gizli"), hash));
  EXPECT_EQ(workstationRow("Password").toString(), hash);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Donem_Firma_Listesi WHERE Password LIKE '%gizli%'")).toInt(), 0);
  EXPECT_EQ(workstation::localStore().scalar(L("SELECT COUNT(*) FROM Sirket WHERE Password LIKE '%gizli%'")).toInt(), 0);

  // Both boxes empty keep the hash as it is.
  change(script, L("gizli"));
  form->DBEdit7->setFocus();
  typeIntoFocus(L("KADIKÖY"));
  press(Qt::Key_F2);
  EXPECT_EQ(list().state(), DatasetState::Browse);
  EXPECT_EQ(stored("Vergi_Dairesi").toString(), L("KADIKÖY"));
  EXPECT_EQ(stored("Password").toString(), hash);
  EXPECT_EQ(workstationRow("Password").toString(), hash);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

// A wrong password, or the dialog cancelled, leaves the row browsing.
TEST_P(Sirket, DegistirWithAWrongPasswordChangesNothing) {
  setStored("Password", password::hash(L("doğru")));
  dialogs::Script script;
  open();
  for (const QString& typed : {L("yanlış"), L("")}) {
    typePassword(script, typed);
    form->BitBtnDegistir->setFocus();
    press(Qt::Key_F7);
    EXPECT_EQ(list().state(), DatasetState::Browse) << typed.toStdString();
    EXPECT_EQ(buttons(), L("01011111"));
    EXPECT_FALSE(form->Panel1->isVisible());
  }
  // Ayarla asks it too.
  const int rates = todaysRates();
  typePassword(script, L("yanlış"));
  QTest::mouseClick(form->BitBtnAyarla, Qt::LeftButton);
  EXPECT_EQ(todaysRates(), rates);
  EXPECT_NE(QApplication::applicationDisplayName(), kFirma + L(" BALMO FATURA"));

  // The dialog only confirms: the session's sign-in and its count of wrong
  // entries stay as they were, also after the right password.
  Aktif_Personel_Kodu = L("P01");
  Aktif_Kasa_Yetkisi = L("X");
  Sifre_Deneme_Sayisi = 1;
  for (const QString& typed : {L("yanlış"), L("yanlış"), L("doğru")}) typePassword(script, typed);
  for (int i = 0; i < 3; ++i) {
    form->BitBtnDegistir->setFocus();
    press(Qt::Key_F7);
  }
  EXPECT_EQ(list().state(), DatasetState::Edit);
  EXPECT_EQ(Aktif_Personel_Kodu, L("P01"));
  EXPECT_EQ(Aktif_Kasa_Yetkisi, L("X"));
  EXPECT_EQ(Sifre_Deneme_Sayisi, 1);
  Aktif_Personel_Kodu.clear();
  Aktif_Kasa_Yetkisi.clear();
  Sifre_Deneme_Sayisi = 0;
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A logo removed while the row is edited is saved only with Kaydet; a logo
// loaded on a browsing row is saved at once, after its password.
TEST_P(Sirket, LogoRemovedWhileEditingWaitsForKaydet) {
  setStored("DatabaseYolu", home.path());
  dialogs::Script script;
  open();
  script.fileName(picture(L("logo.png")));
  typePassword(script, QString());
  QTest::mouseClick(form->BitBtnLogo_Yukle, Qt::LeftButton);
  EXPECT_EQ(list().state(), DatasetState::Browse);
  EXPECT_FALSE(stored("Logo").isNull());
  EXPECT_FALSE(form->DBImage1->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_FALSE(workstationRow("Logo").isNull());
  form->PageControl1->setCurrentWidget(form->TabSheet2);
  screenshot("Sirket_Yetkili.png");

  change(script);
  QTest::mouseClick(form->BitBtnLogo_Sil, Qt::LeftButton);
  EXPECT_EQ(list().state(), DatasetState::Edit);
  EXPECT_TRUE(list().field(L("Logo")).isNull());
  EXPECT_FALSE(stored("Logo").isNull());
  form->BitBtnKaydet->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(list().state(), DatasetState::Browse);
  EXPECT_TRUE(stored("Logo").isNull());
  EXPECT_TRUE(workstationRow("Logo").isNull());

  // İptal gives a removal up.
  setStored("Logo", QByteArray("not shown"));
  delete form.data();
  open();
  change(script);
  QTest::mouseClick(form->BitBtnLogo_Sil, Qt::LeftButton);
  press(Qt::Key_Escape);
  EXPECT_EQ(list().state(), DatasetState::Browse);
  EXPECT_FALSE(stored("Logo").isNull());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// Ayarla checks the workstation store, writes today's rate row of every
// currency once, and puts the company's title in the captions.
TEST_P(Sirket, AyarlaFillsTodaysRatesAndTheCaptions) {
  db->exec(L("DELETE FROM GecmisPara"));
  dialogs::Script script;
  open();
  // A store that lacks a table of its own is reported and nothing is done.
  workstation::localStore().exec(L("DROP TABLE ReeskontRel"));
  workstation::localStore().forgetCatalogue();
  typePassword(script, QString());
  QTest::mouseClick(form->BitBtnAyarla, Qt::LeftButton);
  EXPECT_EQ(lastText(script), L("Dosya Varlığı: Dosyaların Varlığını Kontrol Ediniz...!"));
  EXPECT_EQ(todaysRates(), 0);
  schema::ensureWorkstationTables();
  workstation::localStore().forgetCatalogue();

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const int shown = script.shown().size();
    typePassword(script, QString());
    QTest::mouseClick(form->BitBtnAyarla, Qt::LeftButton);
    EXPECT_EQ(script.shown().size(), shown + 1);  // the password only
    EXPECT_EQ(todaysRates(), 2);
    EXPECT_EQ(db->scalar(L("SELECT Kur FROM GecmisPara WHERE Kisaltma = 'USD'")).toDouble(), 30.0);
    EXPECT_EQ(QApplication::applicationDisplayName(), kFirma + L(" BALMO FATURA"));
    EXPECT_TRUE(list().active());
    EXPECT_EQ(textOf(list(), L("Unvani")), kFirma);
    EXPECT_TRUE(DataModule2->TableSistem.active());
  }
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// Ayarla on a row other than the company whose data is open is refused
// before anything is asked or written, and the main window keeps the open
// company's name; on the open company's row it goes on as before.
TEST_P(Sirket, AyarlaOnAnotherCompanysRowIsRefused) {
  db->exec(L("DELETE FROM GecmisPara"));
  db->exec(L("INSERT INTO Donem_Firma_Listesi (DataBaseX, Unvani, Data_Yol, Rapor_Yolu, DatabaseYolu) "
             "VALUES ('Baska', 'BAŞKA FİRMA', :d, :d, :y)"),
           {{L("d"), QString(L("sqlite:") + QDir(home.path()).filePath(L("Baska.db")))}, {L("y"), home.path()}});
  dialogs::Script script;
  TFormAnaForm frame;
  frame.resize(1024, 700);
  showActive(&frame);
  frame.setWindowTitle(kFirma);
  const QString displayName = QApplication::applicationDisplayName();
  ASSERT_TRUE(frame.runCommand(L("irketTanmlamas1Click")));
  form = FormSirket;
  ASSERT_NE(form, nullptr);
  list().requery();
  ASSERT_TRUE(list().locate(L("Unvani"), L("BAŞKA FİRMA")));
  QTest::mouseClick(form->BitBtnAyarla, Qt::LeftButton);
  ASSERT_EQ(script.shown().size(), 1);  // no password asked
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].caption, L("Açık Şirket"));
  EXPECT_TRUE(script.shown()[0].text.startsWith(L("Ayarla Yalnızca Açık Olan Şirket İçin Yapılabilir")));
  EXPECT_EQ(frame.windowTitle(), kFirma);
  EXPECT_EQ(QApplication::applicationDisplayName(), displayName);
  EXPECT_EQ(todaysRates(), 0);

  ASSERT_TRUE(list().locate(L("Unvani"), kFirma));
  typePassword(script, QString());
  QTest::mouseClick(form->BitBtnAyarla, Qt::LeftButton);
  EXPECT_EQ(frame.windowTitle(), kFirma + L(" BALMO FATURA Sistemi "));
  EXPECT_EQ(todaysRates(), 2);
  EXPECT_TRUE(script.unanswered().isEmpty());
  closeWindow(form);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The page "Ana Makine" edits this machine's two settings and saves them
// with its own button.
TEST_P(Sirket, AnaMakineSavesTheSettings) {
  dialogs::Script script;
  open();
  form->PageControl1->setCurrentWidget(form->TabSheet3);
  form->DBEdit26->setFocus();
  typeIntoFocus(L("KASA1"));
  screenshot("Sirket_Ana_Makine.png");
  QTest::mouseClick(form->BitBtn7, Qt::LeftButton);
  EXPECT_FALSE(DataModule2->TableSistem.editing());
  EXPECT_EQ(db->scalar(L("SELECT Makine_Adi FROM Sistem")).toString(), L("KASA1"));
  EXPECT_FALSE(list().editing());
  EXPECT_TRUE(script.shown().isEmpty());
}

// A new company from the window: its database made with its start rows,
// listed at once, and opened by a second workstation through the shared
// list. Wrong texts are refused and change nothing.
TEST_P(Sirket, NewCompanyIsListedAtOnceAndOpensOnAnotherWorkstation) {
  QString typed, expected;
  if (GetParam() == Engine::SQLite) {
    typed = QDir(home.path()).filePath(L("Yeni Şirket.db"));  // a bare path
    expected = L("sqlite:") + typed;
  } else {
    // A fresh database on the test cluster.
    QUrl server(testDatabaseString(Engine::PostgreSQL));
    server.setQuery(QString());
    const QString name = L("balmo_yeni_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    {
      Connection c(server.toString());
      c.open();
      c.exec(L("CREATE DATABASE ") + name);
    }
    dropDatabase = {server.toString(), name};
    server.setPath(L("/") + name);
    typed = expected = server.toString();
  }
  const int companies = db->scalar(L("SELECT COUNT(*) FROM Donem_Firma_Listesi")).toInt();
  const int workstationCompanies = workstation::localStore().scalar(L("SELECT COUNT(*) FROM Sirket")).toInt();

  dialogs::Script script;
  open();
  // Refused texts: a password in the address, a server not there, a
  // database the server lacks, a folder that does not exist.
  QUrl missing(testDatabaseString(Engine::PostgreSQL));  // a database the cluster does not have
  missing.setQuery(QString());
  missing.setPath(L("/yok_boyle_bir_veritabani"));
  const struct {
    QString text;
    const char* shown;
  } refused[] = {
      {L("postgresql://balmo:gizli@localhost/x"), "Yeni Şirket: Bağlantı bilgisine şifre yazılmaz"},
      {L("postgresql://balmo@127.0.0.1:1/yok"), "Yeni Şirket: Şirket Oluşturulamadı...!\nPostgreSQL sunucusuna"},
      {missing.toString(), "Yeni Şirket: Şirket Oluşturulamadı...!\nPostgreSQL sunucusuna"},
      {L("/yok/böyle/bir/klasör/x.db"), "Yeni Şirket: Şirket Oluşturulamadı...!\nVeritabanı dosyasının klasörü"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text.toStdString());
    script.input(L("YENİ FİRMA")).input(r.text).input(QString());
    QTest::mouseClick(form->BitBtnYeni_Sirket, Qt::LeftButton);
    EXPECT_TRUE(lastText(script).startsWith(L(r.shown))) << lastText(script).toStdString();
    EXPECT_FALSE(lastText(script).contains(L("gizli")));
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Donem_Firma_Listesi")).toInt(), companies);
    EXPECT_EQ(workstation::localStore().scalar(L("SELECT COUNT(*) FROM Sirket")).toInt(), workstationCompanies);
  }
  // A title already listed.
  script.input(kFirma);
  QTest::mouseClick(form->BitBtnYeni_Sirket, Qt::LeftButton);
  EXPECT_EQ(lastText(script), L("Yeni Şirket: Bu Ünvanla Tanımlı Bir Şirket Var...!"));

  script.input(L("YENİ FİRMA")).input(typed).input(QString());
  QTest::mouseClick(form->BitBtnYeni_Sirket, Qt::LeftButton);
  EXPECT_EQ(lastText(script), L("Yeni Şirket: YENİ FİRMA Şirketi Oluşturuldu, Şirket Listesine Eklendi."));
  // Listed at once, and the window stands on it.
  EXPECT_EQ(list().recordCount(), companies + 1);
  EXPECT_EQ(textOf(list(), L("Unvani")), L("YENİ FİRMA"));
  EXPECT_EQ(textOf(list(), L("Data_Yol")), expected);
  // Its data folder is filled, so the first Kaydet needs no choice: the
  // file's folder, or the workstation's data folder for a server company.
  EXPECT_EQ(textOf(list(), L("DatabaseYolu")),
            GetParam() == Engine::SQLite ? QFileInfo(typed).absolutePath() : workstation::path(L("DemoData")));
  EXPECT_EQ(workstation::localStore()
                .scalar(L("SELECT Data_Yol FROM Sirket WHERE Unvani = :u"), {{L("u"), L("YENİ FİRMA")}})
                .toString(),
            expected);
  EXPECT_TRUE(script.unanswered().isEmpty());

  // Another workstation reads the shared list and opens the company.
  QString dataYol;
  int stores = 0, cashDesks = 0, currencies = 0, rates = 0;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation&) {
    dataYol = c.scalar(L("SELECT Data_Yol FROM Donem_Firma_Listesi WHERE Unvani = :u"), {{L("u"), L("YENİ FİRMA")}})
                  .toString();
    Connection company(dataYol);
    company.open();
    stores = company.scalar(L("SELECT COUNT(*) FROM Depo")).toInt();
    cashDesks = company.scalar(L("SELECT COUNT(*) FROM Kasa_Turleri")).toInt();
    currencies = company.scalar(L("SELECT COUNT(*) FROM Para")).toInt();
    rates = company.scalar(L("SELECT COUNT(*) FROM Kdv")).toInt();
  });
  EXPECT_EQ(other.join(), "");
  EXPECT_EQ(dataYol, expected);
  EXPECT_GT(stores, 0);
  EXPECT_GT(cashDesks, 0);
  EXPECT_GT(currencies, 0);
  EXPECT_GT(rates, 0);
}

// The bar's "Şirket Tanımlaması" and the pop-up's "ŞİRKET TANIMLARI" open one
// window, the bar item disabled while it is open; Ayarla names the main
// window after the company; closing frees the window and the item.
TEST_P(Sirket, OpensOnceFromTheMenuAndAyarlaNamesTheMainWindow) {
  dialogs::Script script;
  TFormAnaForm frame;
  frame.resize(1024, 700);
  showActive(&frame);
  const QString flag = L("irketTanmlamas1Click");
  ASSERT_TRUE(frame.runCommand(L("irketTanmlamas1Click")));
  form = FormSirket;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(frame.activeChild(), form.data());
  EXPECT_FALSE(frame.dxBarManager1->isEnabled(flag));
  frame.runCommand(L("AYARLARRKETTANIMLARI1Click"));
  EXPECT_EQ(frame.childWindows().size(), 1);
  EXPECT_EQ(FormSirket, form.data());

  typePassword(script, QString());
  QTest::mouseClick(form->BitBtnAyarla, Qt::LeftButton);
  EXPECT_EQ(frame.windowTitle(), kFirma + L(" BALMO FATURA Sistemi "));

  closeWindow(form);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(FormSirket, nullptr);
  EXPECT_TRUE(frame.dxBarManager1->isEnabled(flag));
  EXPECT_TRUE(script.unanswered().isEmpty());
}
