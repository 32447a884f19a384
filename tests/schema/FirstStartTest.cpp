#include "schema/FirstStart.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/Upgrade.h"


TEST(FirstStart, EmptyWorkstationGetsADemoCompanyOnce) {
  HomeFolder home;
  ASSERT_TRUE(schema::createDemoCompanyIfNone());
  EXPECT_TRUE(QFileInfo::exists(schema::demoCompanyFile()));
  EXPECT_TRUE(QFileInfo::exists(schema::demoReportFile()));
  EXPECT_TRUE(schema::demoCompanyFile().startsWith(home.path()));

  Connection& store = workstation::localStore();
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
  const QString dataYol = store.scalar(QStringLiteral("SELECT Data_Yol FROM Sirket")).toString();
  EXPECT_EQ(dataYol, QStringLiteral("sqlite:") + schema::demoCompanyFile());

  Connection company(dataYol);
  company.open();
  EXPECT_FALSE(schema::Upgrade::needed(company));
  struct Expect {
    const char* sql;
    QVariant value;
  } rows[] = {
      {"SELECT COUNT(*) FROM Sistem", 1},
      {"SELECT COUNT(*) FROM Ana_Sistem2", 1},
      {"SELECT COUNT(*) FROM SistemMuh", 1},
      {"SELECT COUNT(*) FROM Baslangic", 1},
      {"SELECT Kur FROM Para WHERE Kisaltma = 'tl'", 1.0},
      {"SELECT COUNT(*) FROM Depo d JOIN Sistem s ON s.Depo = d.Depo", 1},
      {"SELECT Olumsuz_Prof FROM Ana_Sistem2", QStringLiteral("0")},
      {"SELECT Devir2007 FROM Ana_Sistem2", QStringLiteral("EVET")},
      {"SELECT Kasa_Kodu FROM Sistem", QStringLiteral("MERKEZ")},
      {"SELECT SKGLEEW FROM Sistem", QStringLiteral("TL")},
      {"SELECT Musteri_Yuzde FROM Sistem", QStringLiteral("0")},
      {"SELECT Meslek_Makbuzu FROM Baslangic", 1},
      {"SELECT Satir_Arsiv_No FROM Baslangic", 1},
      {"SELECT COUNT(*) FROM Hizli_Satis", 0},
      // The demo is in the company list too, with its connection.
      {"SELECT COUNT(*) FROM Donem_Firma_Listesi", 1},
      {"SELECT DataBaseX FROM Donem_Firma_Listesi WHERE Unvani = 'DEMO FİRMA'", QStringLiteral("Demo")},
      {"SELECT Data_Yol FROM Donem_Firma_Listesi", dataYol},
      {"SELECT COUNT(*) FROM Islem_Turu WHERE Islem_Turu = 'FATURALI TOPTAN SATIŞ'", 1},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.sql);
    if (!e.value.isValid()) continue;
    EXPECT_EQ(company.scalar(QString::fromUtf8(e.sql)).toString(), e.value.toString());
  }
  EXPECT_EQ(company.scalar(QStringLiteral("SELECT Fatura_Baslangic FROM Baslangic")).toInt(), 1);

  EXPECT_FALSE(schema::createDemoCompanyIfNone());
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
}
