// The users and rights window driven as a user does: the first user made
// without a check and saved with a hashed password and its rights, the
// administrator check (name in any case, password as typed, a plain user
// refused), a repeated password that differs, a delete, and a right
// switched off in the grid.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "common/CommonWindows.h"
#include "data/Fields.h"
#include "data/Kullanici.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Password.h"
#include "platform/WindowRegistry.h"
#include "shell/Haklar.h"
#include "shell/Kull_Sifre.h"
#include "shell/ShellWindows.h"

namespace {

class Haklar : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Kullanici", "Kullanici_Haklari", "Eleman", "Kasa_Turleri", "Depo"});
    createModules();
    windows::clearRegistry();
    registerCommonWindows();
    registerShellWindows();
    users::storeMenuLines({line(L("FATURA"), L("Satis")), line(L("FATURA"), L("Alis"))});
  }
  void TearDown() override {
    delete form;
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  static MenuLine line(const QString& top, const QString& item) {
    MenuLine l;
    l.compCins = L("P");
    l.names[0] = l.captions[0] = top;
    l.names[1] = l.captions[1] = item;
    l.visible[0] = l.visible[1] = true;
    return l;
  }
  void addUser(const QString& name, const QString& pass, bool admin) {
    db->exec(L("INSERT INTO Kullanici (UserName, Password, Administrator) VALUES (:n, :p, :a)"),
             {{L("n"), name}, {L("p"), password::hash(pass)}, {L("a"), admin ? L("True") : L("False")}});
  }
  void open() {
    form = new TFormHaklar;
    showActive(form);
  }
  static Dataset& users() { return DataModule1->TableKullanici; }
  // The administrator check answered with a name and a password (empty
  // name: cancelled).
  static void signIn(dialogs::Script& script, const QString& name, const QString& pass) {
    script.onDialog([name, pass](QDialog& d) {
      auto& k = dynamic_cast<TFormKull_Sifre&>(d);
      EXPECT_EQ(k.windowTitle(), L("Kullanıcı Şifre Kont"));
      if (name.isEmpty()) return int(QDialog::Rejected);
      k.Edit1->setText(name);
      k.Edit2->setText(pass);
      return int(QDialog::Accepted);
    });
  }
  void typeUser(const QString& name, const QString& pass, const QString& repeat) {
    form->DBEdit1->setFocus();
    typeIntoFocus(name);
    form->Edit1->setText(pass);
    form->Edit2->setText(repeat);
  }
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  TFormHaklar* form = nullptr;
};

TEST_P(Haklar, TheFirstUserNeedsNoCheckAndIsSavedHashedWithItsRights) {
  open();
  EXPECT_EQ(form->windowTitle(), L("Haklar"));
  EXPECT_EQ(form->size(), QSize(770, 670));
  EXPECT_TRUE(form->btnYeni->isEnabled());
  EXPECT_FALSE(form->btnKaydet->isEnabled());
  dialogs::Script script;
  form->btnYeni->click();  // no dialog: the table is empty
  EXPECT_EQ(users().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form->DBEdit1);
  EXPECT_TRUE(form->btnKaydet->isEnabled());
  EXPECT_FALSE(form->btnYeni->isEnabled());
  typeUser(L("Yönetici"), L("Uzun-Şifre-2024"), L("Uzun-Şifre-2024"));
  form->btnKaydet->click();
  EXPECT_TRUE(script.unanswered().isEmpty());
  ASSERT_EQ(users().state(), DatasetState::Browse);
  EXPECT_TRUE(form->Edit1->text().isEmpty());
  EXPECT_TRUE(form->btnYeni->isEnabled());
  const QString stored = db->scalar(L("SELECT Password FROM Kullanici")).toString();
  EXPECT_TRUE(password::isHash(stored));
  EXPECT_TRUE(password::verify(L("Uzun-Şifre-2024"), stored));
  EXPECT_EQ(db->scalar(L("SELECT Administrator FROM Kullanici")).toString(), L("True"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici_Haklari")).toInt(), 2);
  EXPECT_EQ(form->DBGrid1->model()->rowCount(), 2);
  screenshot(*form, "Haklar");
}

TEST_P(Haklar, ChangingNeedsAnAdministrator) {
  addUser(L("Yönetici"), L("Gizli1"), true);
  addUser(L("veli"), L("v"), false);
  open();
  const struct {
    const char* name;
    const char* pass;
    bool allowed;
  } cases[] = {
      {"YÖNETİCİ", "Gizli1", true},   // the name in another case
      {"Yönetici", "gizli1", false},  // the password's case counts
      {"veli", "v", false},           // not an administrator
      {"", "", false},                // cancelled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    signIn(script, L(c.name), L(c.pass));
    form->btnDegistir->click();
    EXPECT_EQ(users().state() == DatasetState::Edit, c.allowed);
    EXPECT_TRUE(script.unanswered().isEmpty());
    if (users().editing()) form->btnIptal->click();
  }
  // With the table not empty, a new user needs the check too.
  dialogs::Script script;
  signIn(script, L("veli"), L("v"));
  form->btnYeni->click();
  EXPECT_EQ(users().state(), DatasetState::Browse);
}

TEST_P(Haklar, ADifferentRepeatKeepsEditingAndAStoredPasswordStays) {
  open();
  {
    dialogs::Script script;
    form->btnYeni->click();
    typeUser(L("ali"), L("abc"), L("abd"));
    form->btnKaydet->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Şifreyi Kontrol Ediniz...!"));
    EXPECT_EQ(script.shown()[0].caption, L("Şifre Kontrol"));
    EXPECT_EQ(users().state(), DatasetState::Insert);
    EXPECT_TRUE(form->btnKaydet->isEnabled());
    form->Edit2->setText(L("abc"));
    form->btnKaydet->click();
    ASSERT_EQ(users().state(), DatasetState::Browse);
  }
  const QString before = db->scalar(L("SELECT Password FROM Kullanici")).toString();
  dialogs::Script script;
  signIn(script, L("ali"), L("abc"));
  form->btnDegistir->click();
  ASSERT_EQ(users().state(), DatasetState::Edit);
  form->DBEdit2->setFocus();
  typeIntoFocus(L("Ali Kaya"));
  form->btnKaydet->click();  // neither box typed into: the password stays
  EXPECT_EQ(users().state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("SELECT Password FROM Kullanici")).toString(), before);
  EXPECT_EQ(db->scalar(L("SELECT Ad_Soyad FROM Kullanici")).toString(), L("Ali Kaya"));
}

TEST_P(Haklar, DeletingAskesAndTakesTheRightsAlong) {
  addUser(L("Yönetici"), L("Gizli1"), true);
  open();
  {
    dialogs::Script script;
    signIn(script, L("Yönetici"), L("Gizli1"));
    form->btnDegistir->click();
    form->btnKaydet->click();  // gives the rights
  }
  ASSERT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici_Haklari")).toInt(), 2);
  dialogs::Script script;
  signIn(script, L("Yönetici"), L("Gizli1"));
  script.answer(dialogs::Answer::Yes);
  form->btnSil->click();
  ASSERT_GE(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].text, L("Aktif Kullanıcıyı Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(script.shown()[1].caption, L("Kayıt Sil"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici_Haklari")).toInt(), 0);
}

TEST_P(Haklar, SpaceSwitchesARightInTheGrid) {
  open();
  {
    dialogs::Script script;
    form->btnYeni->click();
    typeUser(L("ali"), L("a"), L("a"));
    form->btnKaydet->click();
  }
  QTableView* view = form->DBGrid1->view();
  view->setFocus();
  form->DBGrid1->setCurrentColumn(L("Goruntu2"));
  press(Qt::Key_Space);
  EXPECT_EQ(db->scalar(L("SELECT Goruntu2 FROM Kullanici_Haklari WHERE Menu_Adi2 = 'Satis'")).toString(), L("False"));
  press(Qt::Key_Space);
  EXPECT_EQ(db->scalar(L("SELECT Goruntu2 FROM Kullanici_Haklari WHERE Menu_Adi2 = 'Satis'")).toString(), L("True"));
  // A level the line has no item at stays as it is.
  form->DBGrid1->setCurrentColumn(L("Goruntu3"));
  press(Qt::Key_Space);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici_Haklari WHERE Goruntu3 = 'True'")).toInt(), 0);
}

BALMO_ON_BOTH_ENGINES(Haklar);

}  // namespace
