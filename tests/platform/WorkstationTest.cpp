/*
 * Checks that the workstation keeps its folders, local store and settings under one home folder,
 * that they outlast a restart, and that other users get no access to them. Each test creates its
 * HomeFolder before any workstation call, since the paths are expected to lie below it. A restart
 * is played by workstation::reset(), after which the store and settings are fetched anew.
 */
#include "platform/Workstation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/Database.h"


TEST(Workstation, FoldersAndAliasesLiveUnderTheHomeFolder) {
  HomeFolder home;
  EXPECT_EQ(workstation::home(), QDir::cleanPath(home.path()));
  workstation::ensureFolders();
  for (const char* sub : {"DemoData", "RaporData", "Mail_G"})
    EXPECT_TRUE(QFileInfo(home.path() + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
  // Four aliases share the DemoData folder; RaporData has its own, and an unknown alias gives an
  // empty string.
  for (const char* alias : {"Satis", "Pazarlama", "Firma", "BosData"})
    EXPECT_EQ(workstation::aliasFolder(QLatin1String(alias)), home.path() + QStringLiteral("/DemoData")) << alias;
  EXPECT_EQ(workstation::aliasFolder(QStringLiteral("RaporData")), home.path() + QStringLiteral("/RaporData"));
  EXPECT_TRUE(workstation::aliasFolder(QStringLiteral("Baska")).isEmpty());
}

TEST(Workstation, LocalStoreAndSettingsPersist) {
  HomeFolder home;
  Connection& store = workstation::localStore();
  EXPECT_TRUE(QFileInfo::exists(workstation::localStorePath()));
  EXPECT_TRUE(workstation::localStorePath().startsWith(home.path()));
  // Hand-made, not the model's Sirket: the platform layer is tested without the schema.
  store.exec(QStringLiteral("CREATE TABLE Sirket (Unvani VARCHAR(40) COLLATE tr_ci)"));
  store.exec(QStringLiteral("INSERT INTO Sirket VALUES ('Demo Şirket')"));
  workstation::settings().setValue(QStringLiteral("KVXCINARA/Genislik"), 120);
  // Writes the pending value to the file, so that it can be read back after the reset.
  workstation::settings().sync();

  workstation::reset();  // as at the next start
  // The capitals match the stored name only through the tr_ci collation, which pairs i with İ, so
  // this also shows that the reopened connection knows the collation.
  EXPECT_EQ(workstation::localStore().scalar(QStringLiteral("SELECT Unvani FROM Sirket WHERE Unvani = 'DEMO ŞİRKET'")).toString(),
            QStringLiteral("Demo Şirket"));
  EXPECT_EQ(workstation::settings().value(QStringLiteral("KVXCINARA/Genislik")).toInt(), 120);
  EXPECT_TRUE(QFileInfo(workstation::settings().fileName()).absoluteFilePath().startsWith(home.path()));
}

// The workstation's folder holds its companies, settings and mail passwords:
// the folders, the store and the settings file are the owner's only, also
// when an earlier version left them open to others.
TEST(Workstation, FolderStoreAndSettingsAreTheOwnersOnly) {
  HomeFolder home;
  constexpr QFile::Permissions others =
      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  // A failed ASSERT_TRUE leaves only this lambda, so the test goes on after the first missing
  // path.
  const auto check = [&] {
    // The check runs twice on one store, hence IF NOT EXISTS. The insert gives SQLite something to
    // write, as the -wal file is expected to exist below.
    workstation::localStore().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Deneme (Deger INTEGER)"));
    workstation::localStore().exec(QStringLiteral("INSERT INTO Deneme VALUES (1)"));
    workstation::settings().setValue(QStringLiteral("Deneme/Deger"), 1);
    workstation::settings().sync();
    const QString store = workstation::localStorePath();
    for (const QString& path :
         QStringList{home.path(), workstation::path(QStringLiteral("DemoData")),
                     workstation::path(QStringLiteral("RaporData")), workstation::path(QStringLiteral("Mail_G")), store,
                     store + QStringLiteral("-wal"), workstation::settings().fileName()}) {
      SCOPED_TRACE(path.toStdString());
      ASSERT_TRUE(QFileInfo::exists(path));
      EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
      EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
    }
  };
  check();

  // Opened to others (as an earlier version left them), closed again at the next start.
  workstation::reset();
  // The access is widened between the reset and the second check(), which is the first to fetch
  // the store and settings again. The settings file is named by its path here, so settings() is
  // not called too early.
  for (const QString& path :
       QStringList{home.path(), workstation::localStorePath(), workstation::path(QStringLiteral("Ayarlar.ini"))})
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther);
  check();
}
