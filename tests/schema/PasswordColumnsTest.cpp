// The password columns of a company database: wide enough for a hash in a
// new database, widened in an older one, whose clear passwords become hashes.
#include "schema/PasswordColumns.h"

#include "TestDatabase.h"
#include "platform/Password.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

class PasswordColumnsTest : public DatabaseTest {
 protected:
  // The table as this version makes it, with the password column as wide as
  // an older version made it; `added` adds that column afterwards, as an
  // upgrade step of the older version did.
  void createOlderTable(const QString& table, const QString& column, int width, bool added) {
    TableDef t = Upgrade::finalTable(table);
    ColumnDef old;
    for (int i = 0; i < t.columns.size(); ++i) {
      if (t.columns[i].name != column) continue;
      t.columns[i].width = width;
      t.columns[i].sqlType = QStringLiteral("nvarchar(%1)").arg(width);
      old = t.columns[i];
      if (added) t.columns.remove(i);
      break;
    }
    db->exec(createTableSql(t, db->dialect()));
    if (added) db->exec(addColumnSql(table, old, db->dialect()));
    db->forgetCatalogue();
  }
  int width(const QString& table, const QString& column) {
    db->forgetCatalogue();
    const auto c = db->column(table, column);
    return c ? c->width : -1;
  }
  QStringList values(const QString& sql) {
    QStringList out;
    QSqlQuery& q = db->run(sql, {});
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(PasswordColumnsTest);

}  // namespace

// A hash written to a password column of a new database reads back whole
// and verifies.
TEST_P(PasswordColumnsTest, ANewDatabaseHoldsAHashWhole) {
  for (const PasswordColumn& pc : passwordColumns()) {
    const QString table = QLatin1String(pc.table), column = QLatin1String(pc.column);
    SCOPED_TRACE(pc.table);
    db->exec(createTableSql(Upgrade::finalTable(table), db->dialect()));
    EXPECT_EQ(width(table, column), kPasswordWidth);
    const QString hash = password::hash(QStringLiteral("Çok-Gizli Şifre 1"));
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:p)").arg(table, column), {{QStringLiteral("p"), hash}});
    const QString stored = db->scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toString();
    EXPECT_EQ(stored, hash);
    EXPECT_TRUE(password::verify(QStringLiteral("Çok-Gizli Şifre 1"), stored));
  }
}

TEST_P(PasswordColumnsTest, AnOlderDatabaseIsWidenedAndItsClearPasswordsHashed) {
  createOlderTable(QStringLiteral("Kullanici"), QStringLiteral("Password"), 9, false);
  createOlderTable(QStringLiteral("Sistem"), QStringLiteral("Sifre"), 25, false);
  createOlderTable(QStringLiteral("Onay_Tablosu_Personel"), QStringLiteral("Kabul_Sifre"), 50, false);
  createOlderTable(QStringLiteral("Islem_Onaylari"), QStringLiteral("Kabul_Sifre"), 50, true);
  const QString ready = password::hash(QStringLiteral("hazır"));
  const struct {
    const char* user;
    QVariant password;
  } users[] = {{"ali", QStringLiteral("sır1")}, {"veli", QVariant()}, {"ayşe", QStringLiteral("")}};
  for (const auto& u : users)
    db->exec(QStringLiteral("INSERT INTO Kullanici (UserName, Password) VALUES (:u, :p)"),
             {{QStringLiteral("u"), QString::fromUtf8(u.user)}, {QStringLiteral("p"), u.password}});
  db->exec(QStringLiteral("INSERT INTO Sistem (Sifre, Depo) VALUES ('ayar', 'MERKEZ')"));
  db->exec(QStringLiteral("INSERT INTO Onay_Tablosu_Personel (Personel_No, Kabul_Sifre) VALUES ('P1', 'onay')"));
  for (int i = 0; i < 2; ++i)
    db->exec(QStringLiteral("INSERT INTO Islem_Onaylari (Personel_No, Kabul_Sifre) VALUES ('P1', 'onay')"));
  // A hash does not fit the old column: it would be cut (and never match).
  EXPECT_THROW(db->exec(QStringLiteral("UPDATE Kullanici SET Password = :p WHERE UserName = 'ali'"),
                        {{QStringLiteral("p"), ready}}),
               UserError);

  Upgrade(*db, *db).widenPasswordColumns();
  for (const PasswordColumn& pc : passwordColumns())
    EXPECT_EQ(width(QLatin1String(pc.table), QLatin1String(pc.column)), kPasswordWidth) << pc.table;
  if (isSqlite()) EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

  const auto user = [&](const char* name) {
    return db->scalar(QStringLiteral("SELECT Password FROM Kullanici WHERE UserName = :u"),
                      {{QStringLiteral("u"), QString::fromUtf8(name)}});
  };
  EXPECT_TRUE(password::verify(QStringLiteral("sır1"), user("ali").toString()));
  EXPECT_TRUE(user("veli").isNull());
  EXPECT_EQ(user("ayşe").toString(), QString());
  EXPECT_TRUE(
      password::verify(QStringLiteral("ayar"), db->scalar(QStringLiteral("SELECT Sifre FROM Sistem")).toString()));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Depo FROM Sistem")).toString(), QStringLiteral("MERKEZ"));
  EXPECT_TRUE(password::verify(QStringLiteral("onay"),
                               db->scalar(QStringLiteral("SELECT Kabul_Sifre FROM Onay_Tablosu_Personel")).toString()));
  const QStringList approvals = values(QStringLiteral("SELECT Kabul_Sifre FROM Islem_Onaylari ORDER BY Kayit_no"));
  ASSERT_EQ(approvals.size(), 2);
  EXPECT_NE(approvals[0], approvals[1]);  // each row its own salt
  for (const QString& a : approvals) EXPECT_TRUE(password::verify(QStringLiteral("onay"), a));

  // A new hash goes in whole now.
  db->exec(QStringLiteral("UPDATE Kullanici SET Password = :p WHERE UserName = 'veli'"),
           {{QStringLiteral("p"), ready}});
  EXPECT_EQ(user("veli").toString(), ready);

  // A second run finds nothing to do: a hash is not hashed again.
  const QStringList before = values(QStringLiteral("SELECT Password FROM Kullanici ORDER BY Kayit_no"));
  Upgrade again(*db, *db);
  again.widenPasswordColumns();
  EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(values(QStringLiteral("SELECT Password FROM Kullanici ORDER BY Kayit_no")), before);
}
