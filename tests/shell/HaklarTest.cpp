// The users and rights window driven as a user does: the first user made
// without a check and saved with a hashed password and its rights, the
// administrator check (name in any case, password as typed, a plain user
// refused), a repeated password that differs, a delete, a right switched
// off in the grid; Esc and closing give up a user being typed (the window
// opened by its command in the main window), and the last administrator is
// kept.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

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
#include "shell/AnaForm.h"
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
    typeUser(*form, name, pass, repeat);
  }
  static void typeUser(TFormHaklar& w, const QString& name, const QString& pass, const QString& repeat) {
    w.DBEdit1->setFocus();
    typeIntoFocus(name);
    w.Edit1->setText(pass);
    w.Edit2->setText(repeat);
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
  addUser(L("İkinci"), L("Gizli2"), true);  // the last administrator would stay
  open();
  ASSERT_TRUE(users().locate(L("UserName"), L("Yönetici")));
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
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici WHERE UserName = 'Yönetici'")).toInt(), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 1);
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

// Esc while a user is typed ("&Yeni") or changed ("Değiştir") gives the
// row up and leaves the window open; closing the window with a row pending
// gives it up too. Nothing is saved, and the next "&Yeni" starts on an empty
// row. The window is the one "Menü Yönetim Sistemi" opens in the main window.
TEST_P(Haklar, EscAndClosingGiveUpAUserBeingTyped) {
  dialogs::Script script;
  TFormAnaForm frame;
  frame.resize(1024, 700);
  showActive(&frame);
  const auto userCount = [this] { return db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(); };
  const auto startsClean = [](TFormHaklar& w) {
    EXPECT_EQ(users().state(), DatasetState::Insert);
    EXPECT_TRUE(w.DBEdit1->text().isEmpty());
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_TRUE(w.Edit2->text().isEmpty());
    EXPECT_TRUE(textOf(users(), L("UserName")).isEmpty());
  };
  // Runs the command; the window, shown and active, is driven by `drive`.
  const auto openByCommand = [&](const std::function<void(TFormHaklar&)>& drive) {
    bool opened = false;
    script.onDialog([&](QDialog& d) {
      auto* w = dynamic_cast<TFormHaklar*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      opened = true;
      EXPECT_EQ(w->parentWidget(), &frame);
      showActive(w);
      drive(*w);
      return w->result();
    });
    ASSERT_TRUE(frame.runCommand(L("MenYnetimSistemi1Click")));
    EXPECT_TRUE(opened);
  };

  // The first user, typed and given up with Esc; the next one starts clean.
  openByCommand([&](TFormHaklar& w) {
    w.btnYeni->click();
    typeUser(w, L("yarım"), L("x"), L("x"));
    press(Qt::Key_Escape);
    EXPECT_EQ(users().state(), DatasetState::Browse);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.btnYeni->isEnabled());
    EXPECT_FALSE(w.btnKaydet->isEnabled());
    EXPECT_EQ(userCount(), 0);
    w.btnYeni->click();
    startsClean(w);
    typeUser(w, L("Yönetici"), L("Gizli1"), L("Gizli1"));
    w.btnKaydet->click();
    EXPECT_EQ(users().state(), DatasetState::Browse);
    // Esc while browsing closes the window.
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(db->scalar(L("SELECT UserName FROM Kullanici")).toString(), L("Yönetici"));

  // A change given up with Esc; then a new user begun and the window
  // closed: the next opening's "&Yeni" saves nothing of it.
  const QString stored = db->scalar(L("SELECT Password FROM Kullanici")).toString();
  openByCommand([&](TFormHaklar& w) {
    signIn(script, L("Yönetici"), L("Gizli1"));
    w.btnDegistir->click();
    ASSERT_EQ(users().state(), DatasetState::Edit);
    typeUser(w, L("Başka"), L("yeni"), L("yeni"));
    w.DBEdit2->setFocus();
    typeIntoFocus(L("Ad Soyad"));
    press(Qt::Key_Escape);
    EXPECT_EQ(users().state(), DatasetState::Browse);
    EXPECT_EQ(w.DBEdit1->text(), L("Yönetici"));
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    signIn(script, L("Yönetici"), L("Gizli1"));
    w.btnYeni->click();
    startsClean(w);
    typeUser(w, L("yarım"), L("y"), L("y"));
    w.close();
    EXPECT_FALSE(users().editing());
  });
  EXPECT_EQ(userCount(), 1);
  EXPECT_EQ(db->scalar(L("SELECT UserName FROM Kullanici")).toString(), L("Yönetici"));
  EXPECT_EQ(db->scalar(L("SELECT Password FROM Kullanici")).toString(), stored);
  EXPECT_TRUE(db->scalar(L("SELECT Ad_Soyad FROM Kullanici")).toString().isEmpty());
  openByCommand([&](TFormHaklar& w) {
    signIn(script, L("Yönetici"), L("Gizli1"));
    w.btnYeni->click();
    startsClean(w);
    press(Qt::Key_Escape);
    w.btnKapat->click();
  });
  EXPECT_EQ(userCount(), 1);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

// The last administrator: unticking "Yönetici" is refused at "&Kaydet" with
// the reason, the row staying in editing; "&Sil" is refused before its
// question. A second administrator frees the first.
TEST_P(Haklar, TheLastAdministratorIsKept) {
  addUser(L("Yönetici"), L("Gizli1"), true);
  addUser(L("veli"), L("v"), false);
  open();
  ASSERT_TRUE(users().locate(L("UserName"), L("Yönetici")));
  {
    dialogs::Script script;
    signIn(script, L("Yönetici"), L("Gizli1"));
    form->btnDegistir->click();
    ASSERT_EQ(users().state(), DatasetState::Edit);
    form->DBCheckBox1->click();
    EXPECT_EQ(textOf(users(), L("Administrator")), L("False"));
    form->btnKaydet->click();
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[1].caption, L("Yönetici"));
    EXPECT_TRUE(script.shown()[1].text.startsWith(L("Son Yöneticinin Yönetici Yetkisi Kaldırılamaz")));
    EXPECT_EQ(users().state(), DatasetState::Edit);
    EXPECT_TRUE(form->btnKaydet->isEnabled());
    form->btnIptal->click();
  }
  {
    dialogs::Script script;
    signIn(script, L("Yönetici"), L("Gizli1"));
    form->btnSil->click();
    ASSERT_EQ(script.shown().size(), 2);  // the sign-in, then the refusal: no question
    EXPECT_TRUE(script.shown()[1].text.startsWith(L("Son Yönetici Silinemez")));
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 2);
  }
  db->exec(L("UPDATE Kullanici SET Administrator = 'True' WHERE UserName = 'veli'"));
  {
    dialogs::Script script;
    signIn(script, L("Yönetici"), L("Gizli1"));
    script.answer(dialogs::Answer::Yes);
    form->btnSil->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 1);
  }
}

BALMO_ON_BOTH_ENGINES(Haklar);

}  // namespace
