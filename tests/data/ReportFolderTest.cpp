// The report folder ("Rapor Yolu") of a company: an embedded company's is
// its settings row's; on a shared company each workstation prints with the
// templates of its own folder, and a folder the row names that is not on
// the workstation's disc (another workstation's) is read as none, so the
// shipped templates are used.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Rapor_Sablonu.h"
#include "fixtures/CompanyFixture.h"
#include "schema/FirstStart.h"

namespace {

class ReportFolder : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
  }
  void TearDown() override {
    toWorkstation(home.path());
    CompanyTest::TearDown();
  }

  // Work goes on as another workstation: its own folder and settings.
  static void toWorkstation(const QString& folder) {
    qputenv("BALMO_HOME", folder.toUtf8());
    workstation::reset();
  }
  // A folder with the company's own copy of a template.
  static QString templatesIn(const QString& parent, const char* name) {
    const QString folder = QDir(parent).filePath(L(name));
    QDir().mkpath(folder);
    EXPECT_TRUE(QFile::copy(schema::shippedTemplate(L("Kasa.kreport")), QDir(folder).filePath(L("Kasa.kreport"))));
    return folder;
  }
  // The settings saved with a report folder, as the settings window saves it.
  static void saveFolder(const QString& folder) {
    Dataset& s = DataModule2->TableSistem;
    if (!s.active()) s.open();
    s.edit();
    s.field(L("Fatura_Yol")).setValue(folder);
    s.post();
  }
  // Where the template printing reads "Kasa" from.
  static QString printedFrom() { return QFileInfo(Rapor_Sablonu(L("Kasa")).fileName()).absolutePath(); }
  QString row() { return db->scalar(L("SELECT Fatura_Yol FROM Sistem")).toString(); }
};

TEST_P(ReportFolder, EachWorkstationOfASharedCompanyPrintsWithItsOwnTemplates) {
  QTemporaryDir other;  // the second workstation's BALMO_HOME
  const QString folderA = templatesIn(home.path(), "RaporlarA");
  const QString folderB = templatesIn(other.path(), "RaporlarB");
  const QString shipped = QFileInfo(schema::shippedTemplate(L("Kasa.kreport"))).absolutePath();

  saveFolder(folderA);
  EXPECT_EQ(setting(L("Fatura_Yol")), folderA);
  EXPECT_EQ(printedFrom(), folderA);

  toWorkstation(other.path());
  saveFolder(folderB);
  EXPECT_EQ(printedFrom(), folderB);

  toWorkstation(home.path());
  if (GetParam() == Engine::SQLite) {
    // One workstation's company: the row is its folder, the last one saved.
    EXPECT_EQ(row(), folderB);
    EXPECT_EQ(printedFrom(), folderB);
  } else {
    EXPECT_EQ(setting(L("Fatura_Yol")), folderA);
    EXPECT_EQ(printedFrom(), folderA);
    toWorkstation(other.path());
    EXPECT_EQ(printedFrom(), folderB);
  }

  // An older shared company whose row names another workstation's folder,
  // on a third workstation that keeps none of its own: the shipped ones.
  QTemporaryDir third;
  toWorkstation(third.path());
  const QString elsewhere = L("/home/ilk-istasyon/Balmo/DemoData/Raporlar");
  db->exec(L("UPDATE Sistem SET Fatura_Yol = :f"), {{L("f"), elsewhere}});
  DataModule2->TableSistem.close();
  if (GetParam() == Engine::SQLite) {
    EXPECT_EQ(setting(L("Fatura_Yol")), elsewhere);
  } else {
    EXPECT_EQ(setting(L("Fatura_Yol")), QString());
    EXPECT_EQ(printedFrom(), shipped);
    // The row's folder counts once it is there on this workstation's disc.
    db->exec(L("UPDATE Sistem SET Fatura_Yol = :f"), {{L("f"), folderA}});
    DataModule2->TableSistem.close();
    EXPECT_EQ(printedFrom(), folderA);
  }
}

BALMO_ON_BOTH_ENGINES(ReportFolder);

}  // namespace
