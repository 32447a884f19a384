// Passwords in the company database: the ones the program checks are saved
// as hashes through every dataset on their tables; mail passwords leave the
// shared database for the workstation.
#include "data/Passwords.h"

#include <gtest/gtest.h>

#include <QFile>

#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"
#include "platform/Password.h"

namespace {

class Passwords : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(
        *db, {"Kullanici", "Kullanici_Haklari", "Onay_Tablosu_Personel", "Islem_Onaylari", "MailOzellik"});
    createModules();
  }
  // The column of the row numbered kayitNo, or of the one row of a table
  // without numbers (the settings).
  QVariant stored(const QString& table, const QString& column, const QVariant& kayitNo) {
    if (kayitNo.isNull()) return db->scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Kayit_no = :k").arg(column, table),
                      {{QStringLiteral("k"), kayitNo}});
  }
};

}  // namespace

TEST_P(Passwords, PasswordsTheProgramChecksAreSavedAsHashes) {
  struct Case {
    Dataset& dataset;
    const char* table;
    const char* column;
    const char* other;  // another column of the row
    bool existingRow;
    const char* name;  // the row's name column, which a row needs; nullptr: none
  } cases[] = {
      {DataModule1->TableKullanici, "Kullanici", "Password", "Ad_Soyad", false, "UserName"},
      {DataModule4->ADOQueryEditKll, "Kullanici", "Password", "Ad_Soyad", false, "UserName"},
      {DataModule4->AdoQueryOnay_Pers, "Onay_Tablosu_Personel", "Kabul_Sifre", "Personel_Ad", false, nullptr},
      {DataModule4->ADOQueryIslem_Onaylari, "Islem_Onaylari", "Kabul_Sifre", "Personel_Ad", false, nullptr},
      {DataModule2->TableSistem, "Sistem", "Sifre", "Depo", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataset.name.toStdString());
    const QString table = QLatin1String(c.table), column = QLatin1String(c.column), other = QLatin1String(c.other);
    Dataset& d = c.dataset;
    d.close();
    d.open();
    c.existingRow ? d.edit() : d.append();
    if (c.name) d.field(QLatin1String(c.name)).setValue(QStringLiteral("kullanıcı"));
    d.field(column).setValue(QStringLiteral("Gizli-Şifre 1"));
    d.field(other).setValue(QStringLiteral("İlk"));
    d.post();
    const QVariant key = c.existingRow ? QVariant() : d.field(QStringLiteral("Kayit_no")).value();
    const QString hash = stored(table, column, key).toString();
    EXPECT_TRUE(password::isHash(hash)) << hash.toStdString();
    EXPECT_TRUE(password::verify(QStringLiteral("Gizli-Şifre 1"), hash));
    EXPECT_EQ(d.field(column).asString(), hash);

    // Another change of the row leaves the hash as it is.
    d.edit();
    d.field(other).setValue(QStringLiteral("İkinci"));
    d.post();
    EXPECT_EQ(stored(table, column, key).toString(), hash);

    // A new password, and none.
    d.edit();
    d.field(column).setValue(QStringLiteral("Yeni-2"));
    d.post();
    EXPECT_TRUE(password::verify(QStringLiteral("Yeni-2"), stored(table, column, key).toString()));
    d.edit();
    d.field(column).setValue(QString());
    if (c.name) {
      // A user cannot be left without one: the hash stays.
      EXPECT_THROW(d.post(), UserError);
      d.cancel();
      EXPECT_TRUE(password::verify(QStringLiteral("Yeni-2"), stored(table, column, key).toString()));
      continue;
    }
    d.post();
    EXPECT_TRUE(stored(table, column, key).toString().isEmpty());
  }
}

TEST_P(Passwords, MailPasswordsStayOnTheWorkstation) {
  Connection& company = DataModule1->ADOZNT;
  Dataset& ayar = DataModule1->ADOQueryAna_Sistem2;
  ayar.close();
  ayar.open();
  ayar.edit();
  ayar.field(QStringLiteral("Mail_Sifre")).setValue(QStringLiteral("smtp-Gizli"));
  ayar.post();
  const QVariant key = ayar.field(QStringLiteral("Kayit_no")).value();
  EXPECT_TRUE(stored(QStringLiteral("Ana_Sistem2"), QStringLiteral("Mail_Sifre"), key).isNull());
  EXPECT_TRUE(ayar.field(QStringLiteral("Mail_Sifre")).asString().isEmpty());
  EXPECT_EQ(passwords::mailPassword(company, QStringLiteral("Ana_Sistem2"), key), QStringLiteral("smtp-Gizli"));

  // Another change of the settings keeps it.
  ayar.edit();
  ayar.field(QStringLiteral("Mail_Port")).setValue(QStringLiteral("587"));
  ayar.post();
  EXPECT_EQ(passwords::mailPassword(company, QStringLiteral("Ana_Sistem2"), key), QStringLiteral("smtp-Gizli"));

  // A mail account of a window's own dataset: a new row, its key given by
  // the engine.
  Dataset hesap(&company, QStringLiteral("Select * From MailOzellik"));
  passwords::wirePasswordRules({&hesap});
  hesap.open();
  hesap.append();
  hesap.field(QStringLiteral("Mail_Adresi")).setValue(QStringLiteral("satis@ornek.com.tr"));
  hesap.field(QStringLiteral("Sifre")).setValue(QStringLiteral("posta;%_'1"));
  hesap.post();
  const QVariant hesapNo = hesap.field(QStringLiteral("Kayit_no")).value();
  EXPECT_TRUE(stored(QStringLiteral("MailOzellik"), QStringLiteral("Sifre"), hesapNo).isNull());
  EXPECT_EQ(passwords::mailPassword(company, QStringLiteral("MailOzellik"), hesapNo), QStringLiteral("posta;%_'1"));

  // Another company's row of the same number has none.
  const Connection other(QStringLiteral("sqlite:/baska/firma.db"));
  EXPECT_TRUE(passwords::mailPassword(other, QStringLiteral("Ana_Sistem2"), key).isEmpty());

  // The shared database holds the clear text nowhere.
  const QString dump = db->scalar(QStringLiteral("SELECT COALESCE(Mail_Sifre, '') FROM Ana_Sistem2")).toString() +
                       db->scalar(QStringLiteral("SELECT COALESCE(MAX(Sifre), '') FROM MailOzellik")).toString();
  EXPECT_FALSE(dump.contains(QLatin1String("Gizli")));
  EXPECT_FALSE(dump.contains(QLatin1String("posta")));
}

TEST_P(Passwords, MailPasswordsAnOlderVersionLeftMoveToTheWorkstation) {
  db->exec(QStringLiteral("UPDATE Ana_Sistem2 SET Mail_Sifre = 'eski-smtp'"));
  db->exec(QStringLiteral("INSERT INTO MailOzellik (Mail_Adresi, Sifre) VALUES ('a@b.c', 'eski-posta')"));
  db->exec(QStringLiteral("INSERT INTO MailOzellik (Mail_Adresi, Sifre) VALUES ('d@e.f', NULL)"));
  Connection& company = DataModule1->ADOZNT;
  EXPECT_EQ(passwords::moveMailPasswordsToWorkstation(company), 2);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Ana_Sistem2 WHERE Mail_Sifre IS NOT NULL")).toInt(), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MailOzellik WHERE Sifre IS NOT NULL")).toInt(), 0);
  const QVariant ayar = db->scalar(QStringLiteral("SELECT Kayit_no FROM Ana_Sistem2"));
  const QVariant hesap = db->scalar(QStringLiteral("SELECT Kayit_no FROM MailOzellik WHERE Mail_Adresi = 'a@b.c'"));
  EXPECT_EQ(passwords::mailPassword(company, QStringLiteral("Ana_Sistem2"), ayar), QStringLiteral("eski-smtp"));
  EXPECT_EQ(passwords::mailPassword(company, QStringLiteral("MailOzellik"), hesap), QStringLiteral("eski-posta"));
  EXPECT_EQ(passwords::moveMailPasswordsToWorkstation(company), 0);
}

BALMO_ON_BOTH_ENGINES(Passwords);
