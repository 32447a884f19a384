// The users' dataset (TDataModule1::TableKullanici): defaults of a new user,
// the first user an administrator, the rights rows given after each save and
// removed before a delete; the sign-in's look-up of a user; the workstation's
// menu lines.
#include "data/Kullanici.h"

#include <QHash>
#include <QSet>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Password.h"
#include "platform/TurkishText.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

namespace {

const char* const kPriceFields[] = {"Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3",
                                    "Satis_Fiyat4", "Alis_Fiyat1",  "Alis_Fiyat2"};

QString levelColumn(const char* column, int level) { return L(column) + QString::number(level); }

QString fit(const QString& text, int width) { return text.left(width); }

bool isTrue(const QString& text) { return text == QLatin1String("True"); }

void TableKullaniciNewRecord(Dataset& user) {
  setIfPresent(user, L("Administrator"), L("False"));
  setIfPresent(user, L("Kasa"), L("True"));
  setIfPresent(user, L("Cari"), L("True"));
  setIfPresent(user, L("Islemleri_Gor"), L("False"));
  setIfPresent(user, L("Yuzde_Indirim"), -1);
  // Every price shows until the administrator takes one away.
  for (const char* f : kPriceFields) setIfPresent(user, L(f), L("True"));
}

const QString kTrue = QStringLiteral("True");

// Users other than the row of that number (none: every user) and, of them,
// the administrators, as the database holds them.
int usersBesides(Connection& c, const QVariant& own, bool administrators) {
  QString sql = L("SELECT COUNT(*) FROM Kullanici WHERE 1 = 1");
  SqlParams params;
  if (!own.isNull()) {
    sql += L(" AND Kayit_no <> :k");
    params.push_back({L("k"), own.toInt()});
  }
  if (administrators) {
    sql += L(" AND Administrator = :a");
    params.push_back({L("a"), kTrue});
  }
  return c.scalar(sql, params).toInt();
}

bool storedAsAdministrator(Connection& c, const QVariant& own) {
  if (own.isNull()) return false;
  return c.scalar(L("SELECT Administrator FROM Kullanici WHERE Kayit_no = :k"), {{L("k"), own.toInt()}}).toString() ==
         kTrue;
}

// A user signs in with a name and a password, so a user lacks neither. The
// only user of the table is an administrator: the first one needs no
// administrator to be made. The last administrator of a table with users
// stays one, so that somebody can always change the users.
void TableKullaniciBeforePost(Dataset& user) {
  if (textOf(user, L("UserName")).trimmed().isEmpty())
    throw UserError(L("Lütfen Kullanıcı Adını Giriniz...!"), L("Kullanıcı"));
  if (textOf(user, L("Password")).isEmpty())
    throw UserError(L("Lütfen Kullanıcının Şifresini Giriniz...!"), L("Kullanıcı"));
  Connection& c = *user.connection();
  const bool inserting = user.state() == DatasetState::Insert;
  const QVariant own = inserting ? QVariant() : valueOf(user, L("Kayit_no"));
  if (textOf(user, L("Administrator")) == kTrue) return;
  const bool wasAdministrator = !inserting && storedAsAdministrator(c, own);
  if (wasAdministrator && usersBesides(c, own, true) == 0)
    throw UserError(L("Son Yöneticinin Yönetici Yetkisi Kaldırılamaz. Önce Başka Bir Kullanıcıyı Yönetici "
                      "Yapınız...!"),
                    L("Yönetici"));
  if (usersBesides(c, own, false) == 0) setIfPresent(user, L("Administrator"), kTrue);
}

void refreshRights() {
  Dataset& haklar = DataModule1->TableHaklar;
  if (haklar.active() && !haklar.editing()) haklar.requery();
}

void TableKullaniciAfterPost(Dataset& user) {
  const int kayitNo = valueOf(user, L("Kayit_no")).toInt();
  if (kayitNo <= 0) return;  // no number: nothing to give rights to
  users::giveRights(*user.connection(), kayitNo);
  Dataset& yonetim = DataModule1->TableYonetim;  // stays open, as the users' windows read it
  if (!yonetim.active()) yonetim.open();
  afterCommit([] {
    refreshRights();
    dialogs::information(L("Hak Dağıtımları Tamamlandı...!"), L("Haklar"));
  });
}

void TableKullaniciBeforeDelete(Dataset& user) {
  const QVariant own = valueOf(user, L("Kayit_no"));
  users::checkDeletable(*user.connection(), own);
  const int kayitNo = own.toInt();
  if (kayitNo <= 0) return;  // an empty number would stand for no user's rows
  user.connection()->exec(L("DELETE FROM Kullanici_Haklari WHERE Kullanici_Kod = :k"),
                          {{L("k"), QString::number(kayitNo)}});
  afterCommit(refreshRights);
}

// A staff code found among the staff gives the user its name.
void TableKullaniciPersonelChange(Field& f) {
  const QString kod = f.asString().trimmed();
  if (kod.isEmpty()) return;  // an empty code names nobody
  Dataset& user = f.dataset();
  Dataset staff(user.connection(), L("SELECT Eleman_Adi, Eleman_Soyadi FROM Eleman WHERE Eleman_Kodu = :k"));
  staff.setParam(L("k"), kod);
  staff.open();
  if (staff.isEmpty()) return;
  setIfPresent(user, L("Ad_Soyad"),
               QString(textOf(staff, L("Eleman_Adi")) + QLatin1Char(' ') + textOf(staff, L("Eleman_Soyadi"))));
}

QString lineKey(const QString& compCins, const QString (&names)[4]) {
  QString key = compCins;
  for (const QString& n : names) key += QChar(0x1f) + n;
  return key;
}

// The names that the user's rights switch off, among those this
// workstation's menu lines show at the same level: a level a line hides was
// copied as "False" and says nothing of the user.
QSet<QString> switchedOff(Connection& company, int kayitNo) {
  QSet<QString> shown[4];
  if (workstation::localStore().hasTable(L("Menu_Haklari"))) {
    Dataset lines(&workstation::localStore(), L("SELECT * FROM Menu_Haklari"));
    lines.open();
    for (; !lines.eof(); lines.next())
      for (int k = 0; k < 4; ++k)
        if (isTrue(textOf(lines, levelColumn("Goruntu", k + 1))))
          shown[k].insert(textOf(lines, levelColumn("Menu_Adi", k + 1)));
  }
  QSet<QString> off;
  Dataset rights(&company, L("SELECT * FROM Kullanici_Haklari WHERE Kullanici_Kod = :k"));
  rights.setParam(L("k"), QString::number(kayitNo));
  rights.open();
  for (; !rights.eof(); rights.next())
    for (int k = 0; k < 4; ++k) {
      const QString name = textOf(rights, levelColumn("Menu_Adi", k + 1));
      if (!name.isEmpty() && shown[k].contains(name) && !isTrue(textOf(rights, levelColumn("Goruntu", k + 1))))
        off.insert(name);
    }
  return off;
}

}  // namespace

void wireUserRules(TDataModule1& m) {
  m.TableKullanici.onNewRecord = TableKullaniciNewRecord;
  m.TableKullanici.beforePost = TableKullaniciBeforePost;
  m.TableKullanici.afterPost = TableKullaniciAfterPost;
  m.TableKullanici.beforeDelete = TableKullaniciBeforeDelete;
  m.TableKullanici.field(L("Personel")).onChange = TableKullaniciPersonelChange;
}

namespace users {

void storeMenuLines(const QVector<MenuLine>& lines) {
  Connection& store = workstation::localStore();
  if (!store.hasTable(L("Menu_Haklari"))) schema::ensureWorkstationTables();  // a store of an earlier version
  Transaction t(store);
  struct Stored {
    int kayitNo;
    QVariantList values;
  };
  QHash<QString, Stored> stored;
  QStringList columns{L("Modul"), L("Kisa_Yol")};
  for (int k = 1; k <= 4; ++k)
    columns << levelColumn("Menu_Gor", k) << levelColumn("Kisa_Tus", k) << levelColumn("Goruntu", k);
  {
    Dataset old(&store, L("SELECT * FROM Menu_Haklari ORDER BY Kayit_no"));
    old.open();
    for (; !old.eof(); old.next()) {
      QString names[4];
      for (int k = 0; k < 4; ++k) names[k] = textOf(old, levelColumn("Menu_Adi", k + 1));
      Stored s{int(old.field(L("Kayit_no")).asInteger()), {}};
      for (const QString& col : columns) s.values << old.field(col).value();
      const QString key = lineKey(textOf(old, L("Comp_Cins")), names);
      if (stored.contains(key))  // a repeated path: the first one stays
        store.exec(L("DELETE FROM Menu_Haklari WHERE Kayit_no = :k"), {{L("k"), s.kayitNo}});
      else
        stored.insert(key, s);
    }
  }
  QSet<QString> given;
  for (const MenuLine& line : lines) {
    QString names[4];
    for (int k = 0; k < 4; ++k) names[k] = fit(line.names[k], 50);
    const QString key = lineKey(line.compCins, names);
    if (given.contains(key)) continue;
    given.insert(key);
    SqlParams params{{L("Modul"), 0}, {L("Kisa_Yol"), fit(line.kisaYol, 50)}};
    for (int k = 0; k < 4; ++k) {
      const bool used = !names[k].isEmpty();
      params.push_back({levelColumn("Menu_Gor", k + 1), fit(line.captions[k], 50)});
      params.push_back({levelColumn("Kisa_Tus", k + 1), fit(line.keys[k], 5)});
      params.push_back({levelColumn("Goruntu", k + 1), used ? (line.visible[k] ? L("True") : L("False")) : QString()});
    }
    const auto it = stored.constFind(key);
    if (it != stored.constEnd()) {
      bool same = true;
      for (int i = 0; i < columns.size() && same; ++i)
        same = it->values.at(i).toString() == params.at(i).second.toString();
      if (same) continue;
      QStringList sets;
      for (const QString& col : columns) sets << col + L(" = :") + col;
      params.push_back({L("Kayit_no"), it->kayitNo});
      store.exec(L("UPDATE Menu_Haklari SET %1 WHERE Kayit_no = :Kayit_no").arg(sets.join(L(", "))), params);
      continue;
    }
    QStringList cols = columns, marks;
    cols << L("Comp_Cins");
    params.push_back({L("Comp_Cins"), fit(line.compCins, 1)});
    for (int k = 0; k < 4; ++k) {
      cols << levelColumn("Menu_Adi", k + 1);
      params.push_back({levelColumn("Menu_Adi", k + 1), names[k]});
    }
    for (const QString& col : cols) marks << L(":") + col;
    store.exec(L("INSERT INTO Menu_Haklari (%1) VALUES (%2)").arg(cols.join(L(", ")), marks.join(L(", "))), params);
  }
  for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
    if (!given.contains(it.key()))
      store.exec(L("DELETE FROM Menu_Haklari WHERE Kayit_no = :k"), {{L("k"), it->kayitNo}});
  t.commit();
  if (DataModule1)
    for (Dataset* ds : {&DataModule1->TableYonetim, &DataModule1->TableYonetim1})
      if (ds->active() && !ds->editing()) ds->requery();
}

int giveRights(Connection& company, int kayitNo) {
  if (kayitNo <= 0) return 0;
  if (!workstation::localStore().hasTable(L("Menu_Haklari"))) schema::ensureWorkstationTables();
  const QString kod = QString::number(kayitNo);
  // The names the user's rights hold at each level, folded as the database
  // compares them.
  QSet<QString> held[4];
  {
    Dataset rights(&company, L("SELECT Menu_Adi1, Menu_Adi2, Menu_Adi3, Menu_Adi4 FROM Kullanici_Haklari "
                               "WHERE Kullanici_Kod = :k"));
    rights.setParam(L("k"), kod);
    rights.open();
    for (; !rights.eof(); rights.next())
      for (int k = 0; k < 4; ++k) held[k].insert(turkish::toUpper(textOf(rights, levelColumn("Menu_Adi", k + 1))));
  }
  Dataset lines(&workstation::localStore(), L("SELECT * FROM Menu_Haklari ORDER BY Kayit_no"));
  lines.open();
  int added = 0;
  for (; !lines.eof(); lines.next()) {
    for (int k = 1; k <= 4; ++k) {
      if (!isTrue(textOf(lines, levelColumn("Goruntu", k)))) break;
      const QString name = turkish::toUpper(textOf(lines, levelColumn("Menu_Adi", k)));
      if (held[k - 1].contains(name)) continue;
      SqlParams params{{L("Kullanici_Kod"), kod},
                       {L("Comp_Cins"), textOf(lines, L("Comp_Cins"))},
                       {L("Sira_no"), lines.field(L("Kayit_no")).asFloat()},
                       {L("Kisa_Yol"), textOf(lines, L("Kisa_Yol"))}};
      for (int j = 1; j <= 4; ++j)
        for (const char* col : {"Menu_Adi", "Menu_Gor", "Goruntu"})
          params.push_back({levelColumn(col, j), textOf(lines, levelColumn(col, j))});
      QStringList cols, marks;
      for (const auto& p : params) {
        cols << p.first;
        marks << L(":") + p.first;
      }
      company.exec(L("INSERT INTO Kullanici_Haklari (%1) VALUES (%2)").arg(cols.join(L(", ")), marks.join(L(", "))),
                   params);
      for (int j = 0; j < 4; ++j) held[j].insert(turkish::toUpper(textOf(lines, levelColumn("Menu_Adi", j + 1))));
      ++added;
      break;
    }
  }
  return added;
}

void checkDeletable(Connection& company, const QVariant& kayitNo) {
  if (kayitNo.isNull() || !storedAsAdministrator(company, kayitNo)) return;
  // The last administrator stays, also as the only user: an empty table
  // would let anyone in without signing in, whatever "Şifre Aktif" says.
  // Signing in is switched off in the settings, not by deleting the users.
  if (usersBesides(company, kayitNo, true) == 0)
    throw UserError(L("Son Yönetici Silinemez. Önce Başka Bir Kullanıcıyı Yönetici Yapınız...!"), L("Yönetici"));
}

void wireUserChecks(Dataset& users) {
  users.beforePost = TableKullaniciBeforePost;
  users.beforeDelete = [](Dataset& user) { checkDeletable(*user.connection(), valueOf(user, L("Kayit_no"))); };
}

bool anyUser(Connection& company) { return company.scalar(L("SELECT COUNT(*) FROM Kullanici")).toInt() > 0; }

std::optional<CurrentUser> findUser(Connection& company, const QString& name, const QString& password) {
  if (name.trimmed().isEmpty()) return std::nullopt;  // an empty name is nobody
  Dataset rows(&company, L("SELECT * FROM Kullanici WHERE UserName = :UserName ORDER BY Kayit_no"));
  rows.setParam(L("UserName"), name.trimmed());
  rows.open();
  for (; !rows.eof(); rows.next()) {
    if (!password::verify(password, textOf(rows, L("Password")))) continue;
    CurrentUser u;
    u.kayitNo = int(rows.field(L("Kayit_no")).asInteger());
    u.userName = textOf(rows, L("UserName"));
    u.administrator = isTrue(textOf(rows, L("Administrator")));
    for (const char* f : kPriceFields)
      if (!isTrue(textOf(rows, L(f)))) u.hiddenPrices.insert(L(f));
    u.personelKodu = textOf(rows, L("Personel"));
    Field* indirim = fieldIfAny(rows, L("Yuzde_Indirim"));
    u.yuzdeIndirim = indirim && !indirim->isNull() ? indirim->asFloat() : -1;
    u.kasaKodu = textOf(rows, L("Kasa_Kodu"));
    u.depoKodu = textOf(rows, L("Depo_Kodu"));
    u.kasa = isTrue(textOf(rows, L("Kasa")));
    u.cari = isTrue(textOf(rows, L("Cari")));
    u.islemleriGor = isTrue(textOf(rows, L("Islemleri_Gor")));
    u.isBitimiKilitle = isTrue(textOf(rows, L("Is_Bitimi_Kilitle")));
    u.menusOff = switchedOff(company, u.kayitNo);
    return u;
  }
  return std::nullopt;
}

void makeCurrent(const CurrentUser& user) {
  currentuser::signIn(user);
  Aktif_Personel_Kodu = user.personelKodu;
  Aktif_Yuzde_Indirim = user.yuzdeIndirim;
  Aktif_Kasa_Yetkisi = user.kasa ? L("K") : QString();
  Aktif_Islemleri_Gor = user.islemleriGor ? L("True") : L("False");
  Aktif_Is_Bitimi_Kilitle = user.isBitimiKilitle ? L("True") : L("False");
  if (!user.kasaKodu.isEmpty()) Varsayilan_Kasa_Kodu = user.kasaKodu;
  if (!user.depoKodu.isEmpty()) Varsayilan_Depo_Kodu = user.depoKodu;
}

}  // namespace users
