// Users and their rights: the defaults and the first user an administrator,
// a user refused without a name or a password, the last administrator kept,
// rights given level by level from the workstation's menu lines (once), the
// rights going with a deleted user, hashed passwords and the sign-in's
// look-up, and the menu lines keeping their numbers from run to run.
#include <gtest/gtest.h>

#include "data/CurrentUser.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kullanici.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"
#include "platform/Password.h"
#include "platform/Workstation.h"

namespace {

MenuLine line(const QStringList& names, const QVector<bool>& visible, const QString& comp = L("P")) {
  MenuLine l;
  l.compCins = comp;
  for (int k = 0; k < names.size(); ++k) {
    l.names[k] = names[k];
    l.captions[k] = names[k].toLower();
    l.visible[k] = visible.value(k);
  }
  return l;
}

class Kullanici : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Kullanici", "Kullanici_Haklari"});
    createModules();
    users().open();
  }
  void TearDown() override {
    currentuser::signOut();
    CompanyTest::TearDown();
  }

  static Dataset& users() { return DataModule1->TableKullanici; }

  // A user typed and saved; returns its number.
  int addUser(const QString& name, const QString& pass) {
    users().append();
    users().field(L("UserName")).setValue(name);
    users().field(L("Password")).setValue(pass);
    users().post();
    return int(users().field(L("Kayit_no")).asInteger());
  }

  QStringList rightsOf(int user) {
    QStringList out;
    Dataset d(db.get(), L("SELECT * FROM Kullanici_Haklari WHERE Kullanici_Kod = :k ORDER BY Kayit_no"));
    d.setParam(L("k"), QString::number(user));
    d.open();
    for (; !d.eof(); d.next())
      out << QStringLiteral("%1:%2/%3/%4:%5%6")
                 .arg(d.field(L("Sira_no")).asInteger())
                 .arg(textOf(d, L("Menu_Adi1")), textOf(d, L("Menu_Adi2")), textOf(d, L("Menu_Adi3")),
                      textOf(d, L("Goruntu1")), textOf(d, L("Goruntu2")));
    return out;
  }
  int lineNumber(const QString& leaf) {
    return workstation::localStore()
        .scalar(L("SELECT Kayit_no FROM Menu_Haklari WHERE Menu_Adi2 = :n OR Menu_Adi3 = :n"), {{L("n"), leaf}})
        .toInt();
  }
};

TEST_P(Kullanici, NewUserDefaultsAndTheFirstUserIsAnAdministrator) {
  dialogs::Script script;
  users().append();
  EXPECT_EQ(textOf(users(), L("Administrator")), L("False"));
  EXPECT_EQ(textOf(users(), L("Kasa")), L("True"));
  EXPECT_EQ(textOf(users(), L("Cari")), L("True"));
  EXPECT_EQ(textOf(users(), L("Islemleri_Gor")), L("False"));
  EXPECT_EQ(numberOf(users(), L("Yuzde_Indirim")), -1);
  users().cancel();

  const int first = addUser(L("ali"), L("x"));
  const int second = addUser(L("veli"), L("y"));
  const auto admin = [&](int k) {
    return db->scalar(L("SELECT Administrator FROM Kullanici WHERE Kayit_no=:k"), {{L("k"), k}}).toString();
  };
  EXPECT_EQ(admin(first), L("True"));
  EXPECT_EQ(admin(second), L("False"));
  // The last user left cannot stop being an administrator: a table whose
  // only user is none (written by an older version) makes it one at its
  // next save.
  ASSERT_TRUE(users().locate(L("Kayit_no"), second));
  users().deleteRecord();
  db->exec(L("UPDATE Kullanici SET Administrator = 'False'"));
  users().close();
  users().open();
  ASSERT_TRUE(users().locate(L("Kayit_no"), first));
  users().edit();
  users().post();
  EXPECT_EQ(admin(first), L("True"));
}

// A user without a name or a password is refused by the rule, with its
// reason, whichever dataset of the modules saves it; nothing is written and
// the row stays as typed.
TEST_P(Kullanici, AUserNeedsANameAndAPassword) {
  users::storeMenuLines({});
  const struct {
    const char* name;
    const char* pass;
    const char* refusal;  // nullptr: saved
  } cases[] = {
      {"", "x", "Lütfen Kullanıcı Adını Giriniz...!"},
      {"   ", "x", "Lütfen Kullanıcı Adını Giriniz...!"},
      {"ali", "", "Lütfen Kullanıcının Şifresini Giriniz...!"},
      {"", "", "Lütfen Kullanıcı Adını Giriniz...!"},
      {"ali", "x", nullptr},
  };
  for (Dataset* ds : {&users(), &DataModule4->ADOQueryEditKll}) {
    SCOPED_TRACE(ds->name.toStdString());
    db->exec(L("DELETE FROM Kullanici"));
    ds->close();
    ds->open();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + c.pass);
      dialogs::Script script;
      ds->append();
      ds->field(L("UserName")).setValue(L(c.name));
      ds->field(L("Password")).setValue(L(c.pass));
      if (!c.refusal) {
        ds->post();
        EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 1);
        continue;
      }
      try {
        ds->post();
        ADD_FAILURE() << "saved";
      } catch (const UserError& e) {
        EXPECT_EQ(e.message(), L(c.refusal));
        EXPECT_EQ(e.caption(), L("Kullanıcı"));
      }
      EXPECT_EQ(ds->state(), DatasetState::Insert);
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 0);
      ds->cancel();
    }
    // A stored user's password cannot be emptied either.
    ds->edit();
    ds->field(L("Password")).setValue(QString());
    EXPECT_THROW(ds->post(), UserError);
    ds->cancel();
    EXPECT_FALSE(db->scalar(L("SELECT Password FROM Kullanici")).toString().isEmpty());
  }
}

// While other users remain, the last administrator neither loses
// "Administrator" nor is deleted; a second administrator frees the first.
// The last user of all may go: an empty table asks nobody to sign in.
TEST_P(Kullanici, TheLastAdministratorStaysOne) {
  users::storeMenuLines({});
  dialogs::Script script;
  const int ali = addUser(L("ali"), L("a"));  // the first user: an administrator
  const int veli = addUser(L("veli"), L("v"));
  const auto admin = [&](int k) {
    return db->scalar(L("SELECT Administrator FROM Kullanici WHERE Kayit_no=:k"), {{L("k"), k}}).toString();
  };
  const auto refusal = [](const std::function<void()>& action) {
    try {
      action();
    } catch (const UserError& e) {
      EXPECT_EQ(e.caption(), L("Yönetici"));
      return e.message();
    }
    return QString();
  };
  ASSERT_EQ(admin(ali), L("True"));

  ASSERT_TRUE(users().locate(L("Kayit_no"), ali));
  users().edit();
  users().field(L("Administrator")).setValue(L("False"));
  EXPECT_TRUE(refusal([] { users().post(); }).startsWith(L("Son Yöneticinin Yönetici Yetkisi Kaldırılamaz")));
  EXPECT_EQ(users().state(), DatasetState::Edit);
  users().cancel();
  EXPECT_TRUE(refusal([] { users().deleteRecord(); }).startsWith(L("Son Yönetici Silinemez")));
  EXPECT_EQ(admin(ali), L("True"));
  // Another dataset on the users' table keeps the rule too.
  Dataset& other = DataModule4->ADOQueryEditKll;
  other.close();
  other.open();
  ASSERT_TRUE(other.locate(L("Kayit_no"), ali));
  EXPECT_TRUE(refusal([&] { other.deleteRecord(); }).startsWith(L("Son Yönetici Silinemez")));

  // A plain user comes and goes as it likes.
  ASSERT_TRUE(users().locate(L("Kayit_no"), veli));
  users().edit();
  users().field(L("Administrator")).setValue(L("True"));
  users().post();
  ASSERT_TRUE(users().locate(L("Kayit_no"), ali));
  users().edit();
  users().field(L("Administrator")).setValue(L("False"));
  users().post();
  EXPECT_EQ(admin(ali), L("False"));
  ASSERT_TRUE(users().locate(L("Kayit_no"), veli));
  EXPECT_TRUE(refusal([] { users().deleteRecord(); }).startsWith(L("Son Yönetici Silinemez")));
  ASSERT_TRUE(users().locate(L("Kayit_no"), ali));
  users().deleteRecord();

  // The only user left stays an administrator and stays: an empty table
  // would sign nobody in.
  ASSERT_TRUE(users().locate(L("Kayit_no"), veli));
  users().edit();
  users().field(L("Administrator")).setValue(L("False"));
  EXPECT_FALSE(refusal([] { users().post(); }).isEmpty());
  users().cancel();
  EXPECT_TRUE(refusal([] { users().deleteRecord(); }).startsWith(L("Son Yönetici Silinemez")));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 1);
  EXPECT_TRUE(users::anyUser(*db));
}

TEST_P(Kullanici, RightsAreGivenLevelByLevelAndOnlyOnce) {
  users::storeMenuLines({
      line({L("FATURA"), L("Satis")}, {true, true}),          // A: new at level 1
      line({L("FATURA"), L("Alis")}, {true, true}),           // B: level 1 known, level 2 new
      line({L("STOK"), L("Gizli")}, {true, false}),           // shows only at level 1
      line({L("RAPOR"), L("Liste")}, {false, true}),          // hidden at level 1: passed over
      line({L("fatura"), L("SATİS")}, {true, true}, L("B")),  // every name held already, in another case
  });
  dialogs::Script script;
  const int user = addUser(L("ali"), L("x"));
  const QStringList expected{QStringLiteral("%1:FATURA/Satis/:TrueTrue").arg(lineNumber(L("Satis"))),
                             QStringLiteral("%1:FATURA/Alis/:TrueTrue").arg(lineNumber(L("Alis"))),
                             QStringLiteral("%1:STOK/Gizli/:TrueFalse").arg(lineNumber(L("Gizli")))};
  EXPECT_EQ(rightsOf(user), expected);
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown().last().text, L("Hak Dağıtımları Tamamlandı...!"));
  EXPECT_EQ(script.shown().last().caption, L("Haklar"));

  // A second save adds nothing, and keeps a right switched off.
  db->exec(L("UPDATE Kullanici_Haklari SET Goruntu2='False' WHERE Menu_Adi2='Alis'"));
  users().edit();
  users().field(L("Ad_Soyad")).setValue(L("Ali Veli"));
  users().post();
  QStringList changed = expected;
  changed[1].replace(L("TrueTrue"), L("TrueFalse"));
  EXPECT_EQ(rightsOf(user), changed);

  // A line added later reaches the user at the next save.
  users::storeMenuLines({line({L("FATURA"), L("Satis")}, {true, true}), line({L("FATURA"), L("Alis")}, {true, true}),
                         line({L("STOK"), L("Gizli")}, {true, false}), line({L("KASA"), L("Yeni")}, {true, true})});
  users().edit();
  users().post();
  EXPECT_EQ(rightsOf(user).size(), 4);
}

TEST_P(Kullanici, NoMenuLinesGiveNoRightsButTheMessage) {
  users::storeMenuLines({});
  dialogs::Script script;
  const int user = addUser(L("ali"), L("x"));
  EXPECT_TRUE(rightsOf(user).isEmpty());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().first().kind, dialogs::Kind::Information);
}

TEST_P(Kullanici, ADeletedUserTakesItsRightsAlong) {
  users::storeMenuLines({line({L("FATURA"), L("Satis")}, {true, true}), line({L("STOK"), L("Liste")}, {true, true})});
  dialogs::Script script;
  const int ali = addUser(L("ali"), L("x"));
  const int veli = addUser(L("veli"), L("y"));
  ASSERT_EQ(rightsOf(veli).size(), 2);
  ASSERT_TRUE(users().locate(L("Kayit_no"), veli));
  users().deleteRecord();
  EXPECT_TRUE(rightsOf(veli).isEmpty());
  EXPECT_EQ(rightsOf(ali).size(), 2);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt(), 1);
}

TEST_P(Kullanici, PasswordsAreHashedAndTheirCaseCountsButNotTheNames) {
  users::storeMenuLines({});
  dialogs::Script script;
  const int user = addUser(L("İsmail"), L("GizliŞifre123"));  // longer than nine characters
  const QString stored = db->scalar(L("SELECT Password FROM Kullanici WHERE Kayit_no=:k"), {{L("k"), user}}).toString();
  EXPECT_TRUE(password::isHash(stored));
  EXPECT_FALSE(stored.contains(L("Gizli")));

  const struct {
    const char* name;
    const char* pass;
    bool found;
  } cases[] = {
      {"İsmail", "GizliŞifre123", true},
      {"ismail", "GizliŞifre123", true},
      {"İSMAİL", "GizliŞifre123", true},
      {"İsmail", "gizlişifre123", false},
      {"İsmail", "GİZLİŞİFRE123", false},
      {"Ismail", "GizliŞifre123", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    const auto found = users::findUser(*db, L(c.name), L(c.pass));
    EXPECT_EQ(found.has_value(), c.found) << c.name << " / " << c.pass;
    if (found) EXPECT_EQ(found->kayitNo, user);
  }
}

TEST_P(Kullanici, TheSignedInUserCarriesItsValuesAndSwitchedOffMenus) {
  users::storeMenuLines({line({L("FATURA"), L("Satis")}, {true, true}), line({L("FATURA"), L("Alis")}, {true, true}),
                         line({L("STOK"), L("Gizli")}, {true, false})});
  dialogs::Script script;
  const int user = addUser(L("ali"), L("x"));
  db->exec(L("UPDATE Kullanici SET Personel='P01', Yuzde_Indirim=12.5, Kasa='False', Kasa_Kodu='K2', Depo_Kodu='D3', "
             "Satis_Fiyat2='False', Alis_Fiyat1='' WHERE Kayit_no=:k"),
           {{L("k"), user}});
  db->exec(L("UPDATE Kullanici_Haklari SET Goruntu2='False' WHERE Menu_Adi2='Alis'"));
  const auto u = users::findUser(*db, L("ALİ"), L("x"));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->menusOff, QSet<QString>{L("Alis")});  // Gizli is hidden on the workstation, not by the user
  EXPECT_EQ(u->hiddenPrices, (QSet<QString>{L("Satis_Fiyat2"), L("Alis_Fiyat1")}));
  users::makeCurrent(*u);
  EXPECT_TRUE(currentuser::signedIn());
  EXPECT_TRUE(currentuser::isAdministrator());
  EXPECT_FALSE(currentuser::mayShowPrice(L("Satis_Fiyat2")));
  EXPECT_TRUE(currentuser::mayShowPrice(L("Satis_Fiyat1")));
  EXPECT_FALSE(currentuser::mayUseMenu({L("FATURA"), L("Alis")}));
  EXPECT_TRUE(currentuser::mayUseMenu({L("FATURA"), L("Satis")}));
  EXPECT_EQ(Aktif_Personel_Kodu, L("P01"));
  EXPECT_EQ(Aktif_Yuzde_Indirim, 12.5);
  EXPECT_TRUE(Aktif_Kasa_Yetkisi.isEmpty());
  EXPECT_EQ(Varsayilan_Kasa_Kodu, L("K2"));
  EXPECT_EQ(Varsayilan_Depo_Kodu, L("D3"));
  Aktif_Personel_Kodu.clear();
  Aktif_Yuzde_Indirim = -1;
  Varsayilan_Kasa_Kodu.clear();
  Varsayilan_Depo_Kodu.clear();
}

TEST_P(Kullanici, MenuLinesKeepTheirNumbers) {
  users::storeMenuLines({line({L("A"), L("B")}, {true, true}), line({L("A"), L("C")}, {true, true}),
                         line({L("D"), L("E")}, {true, true})});
  const int b = lineNumber(L("B")), c = lineNumber(L("C"));
  ASSERT_GT(b, 0);
  MenuLine changedB = line({L("A"), L("B")}, {true, false});
  changedB.captions[1] = L("Yeni Başlık");
  users::storeMenuLines({line({L("X"), L("Y")}, {true, true}), changedB, line({L("A"), L("C")}, {true, true})});
  EXPECT_EQ(lineNumber(L("B")), b);
  EXPECT_EQ(lineNumber(L("C")), c);
  EXPECT_GT(lineNumber(L("Y")), c);
  EXPECT_EQ(lineNumber(L("E")), 0);  // gone
  Connection& store = workstation::localStore();
  EXPECT_EQ(store.scalar(L("SELECT Menu_Gor2 FROM Menu_Haklari WHERE Kayit_no=:k"), {{L("k"), b}}).toString(),
            L("Yeni Başlık"));
  EXPECT_EQ(store.scalar(L("SELECT Goruntu2 FROM Menu_Haklari WHERE Kayit_no=:k"), {{L("k"), b}}).toString(),
            L("False"));
}

BALMO_ON_BOTH_ENGINES(Kullanici);

}  // namespace
