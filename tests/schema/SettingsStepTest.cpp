// The settings step: settings tables, the quick-sale switches, the added
// setting and right columns with their one-time fills, and the search
// settings that turn from switches into character counts.
#include <QMap>
#include <QRegularExpression>
#include <iterator>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

class SettingsStepTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    report.open();
    // The core tables of a database the settings step has never been through.
    Upgrade core(*db, report);
    core.createTablesWhole = false;
    core.Cekirdek_Tablolari_Olustur();
  }

  // Runs the settings step on its own; returns the statements it ran.
  QStringList settingsStep() {
    Upgrade u(*db, report);
    u.Sistem_Tablolari_Guncelle();
    return u.executed();
  }

  QVariant value(const QString& sql) { return db->scalar(sql); }

  HomeFolder home;  // the workstation whose companies the company list takes
  Connection report{QStringLiteral("sqlite::memory:")};
};
BALMO_ON_BOTH_ENGINES(SettingsStepTest);

}  // namespace

TEST_P(SettingsStepTest, EverySettingsTableAndAddedColumnHasItsType) {
  Upgrade u(*db, report);
  u.Donem_Firma_Listesi_Guncelle();
  u.Sistem_Tablolari_Guncelle();

  QMap<QString, int> added;
  for (const QString& model : {QStringLiteral("Sistem_Tablolari_Guncelle"), QStringLiteral("Hizli_Satis"),
                               QStringLiteral("Donem_Firma_Listesi_Guncelle")}) {
    for (const TableDef& t : tables(model)) {
      SCOPED_TRACE(t.name.toStdString());
      ASSERT_TRUE(db->hasTable(t.name));
      for (const ColumnDef& c : t.columns) {
        SCOPED_TRACE(c.name.toStdString());
        const auto info = db->column(t.name, c.name);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->type, c.type) << info->typeName.toStdString();
        if (c.type == FieldType::String) {
          EXPECT_EQ(info->width, c.width);
        }
        if (c.type == FieldType::String || c.type == FieldType::Memo) {
          EXPECT_EQ(info->collation, QStringLiteral("tr_ci"));
        }
        if (t.addOnly) {
          EXPECT_TRUE(info->nullable);
          ++added[t.name.toLower()];
        } else {
          EXPECT_EQ(info->nullable, !c.notNull);
          EXPECT_EQ(info->identity, c.identity);
        }
      }
    }
  }
  const QMap<QString, int> perTable = {{QStringLiteral("sistem"), 84},    {QStringLiteral("ana_sistem2"), 75},
                                       {QStringLiteral("kullanici"), 32}, {QStringLiteral("baslangic"), 17},
                                       {QStringLiteral("logfile"), 12},   {QStringLiteral("sistemmuh"), 7},
                                       {QStringLiteral("donem_firma_listesi"), 1}};
  EXPECT_EQ(added, perTable);
  // "LogFile" is the core table "Logfile": names that differ only in case are one.
  EXPECT_EQ(db->tables().filter(QRegularExpression(QStringLiteral("^logfile$"), QRegularExpression::CaseInsensitiveOption)).size(), 1);
  EXPECT_EQ(tables(QStringLiteral("Hizli_Satis")).first().columns.size(), 33);
  // The marker is there, but the chain is not done: it resumes at the step
  // after these.
  EXPECT_EQ(Upgrade::firstPendingStep(*db, report), 3);
  EXPECT_TRUE(settingsStep().isEmpty());
}

TEST_P(SettingsStepTest, DatabaseLackingOnlyTheMarkerGainsIt) {
  settingsStep();
  db->exec(QStringLiteral("ALTER TABLE Ana_Sistem2 DROP COLUMN Devir2007"));
  db->forgetCatalogue();
  // Without the marker every step is pending, whatever the records say.
  ASSERT_EQ(Upgrade::firstPendingStep(*db, report), 0);

  const QStringList ran = settingsStep();
  ASSERT_EQ(ran.size(), 1) << ran.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(ran.first().startsWith(QLatin1String("ALTER TABLE Ana_Sistem2 ADD COLUMN Devir2007 "))) << ran.first().toStdString();
  EXPECT_EQ(Upgrade::firstPendingStep(*db, report), 1);
}

TEST_P(SettingsStepTest, ColumnAlreadyThereKeepsItsTypeAndValues) {
  const Dialect& d = db->dialect();
  // Hand-made: an older Ana_Sistem2 whose Yuvarla is a text, not the model's number.
  db->exec(QStringLiteral("CREATE TABLE Ana_Sistem2 (%1, Olumsuz_Prof %2, Yuvarla %3)")
               .arg(d.identityColumn(QStringLiteral("Kayit_no")), d.columnType(FieldType::String, 25),
                    d.columnType(FieldType::String, 10)));
  db->exec(QStringLiteral("INSERT INTO Ana_Sistem2 (Olumsuz_Prof, Yuvarla) VALUES ('0', 'iki')"));
  db->exec(QStringLiteral("ALTER TABLE Kullanici ADD COLUMN Yuzde_Indirim %1").arg(d.columnType(FieldType::Float)));
  db->exec(QStringLiteral("INSERT INTO Kullanici (UserName, Yuzde_Indirim) VALUES ('A', 7)"));
  db->exec(QStringLiteral("INSERT INTO Kullanici (UserName) VALUES ('B')"));
  db->forgetCatalogue();

  const QStringList ran = settingsStep();
  EXPECT_TRUE(ran.filter(QRegularExpression(QStringLiteral("\\b(Yuvarla|Yuzde_Indirim)\\b"))).isEmpty());
  EXPECT_EQ(db->column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Yuvarla"))->type, FieldType::String);
  EXPECT_EQ(value(QStringLiteral("SELECT Yuvarla FROM Ana_Sistem2")).toString(), QStringLiteral("iki"));
  EXPECT_TRUE(db->column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Devir2007")).has_value());
  // The users' discount limit is set only where the step adds the column.
  EXPECT_EQ(value(QStringLiteral("SELECT Yuzde_Indirim FROM Kullanici WHERE UserName = 'A'")).toDouble(), 7.0);
  EXPECT_TRUE(value(QStringLiteral("SELECT Yuzde_Indirim FROM Kullanici WHERE UserName = 'B'")).isNull());
}

TEST_P(SettingsStepTest, UsersStartWithoutADiscountLimitOnlyWhenTheColumnIsAdded) {
  for (const char* user : {"A", "B"})
    db->exec(QStringLiteral("INSERT INTO Kullanici (UserName) VALUES (:U)"), {{QStringLiteral("U"), QString::fromLatin1(user)}});
  const QStringList ran = settingsStep();
  EXPECT_EQ(ran.filter(QStringLiteral("UPDATE Kullanici")).size(), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Kullanici WHERE Yuzde_Indirim = -1")).toInt(), 2);

  // A later run leaves the values as users set them.
  db->exec(QStringLiteral("UPDATE Kullanici SET Yuzde_Indirim = 15 WHERE UserName = 'A'"));
  db->exec(QStringLiteral("INSERT INTO Kullanici (UserName) VALUES ('C')"));
  EXPECT_TRUE(settingsStep().isEmpty());
  EXPECT_EQ(value(QStringLiteral("SELECT Yuzde_Indirim FROM Kullanici WHERE UserName = 'A'")).toDouble(), 15.0);
  EXPECT_EQ(value(QStringLiteral("SELECT Yuzde_Indirim FROM Kullanici WHERE UserName = 'B'")).toDouble(), -1.0);
  EXPECT_TRUE(value(QStringLiteral("SELECT Yuzde_Indirim FROM Kullanici WHERE UserName = 'C'")).isNull());
}

TEST_P(SettingsStepTest, SearchSwitchesBecomeCharacterCounts) {
  settingsStep();  // the columns first
  const struct {
    QVariant before;
    const char* after;
  } cases[] = {{QStringLiteral("True"), "3"}, {QStringLiteral("False"), "0"}, {QStringLiteral(""), "0"},
               {QVariant(), "0"},             {QStringLiteral("5"), "5"},     {QStringLiteral("0"), "0"}};
  const int n = int(std::size(cases));
  // Each row has a case in both settings, Musteri_Yuzde shifted by one.
  for (int i = 0; i < n; ++i)
    db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Arama_Karakter, Musteri_Yuzde, Urunlere_Taksit, Pesinat__Dahil) "
                            "VALUES (:K, :A, :M, :U, 'False')"),
             {{QStringLiteral("K"), i},
              {QStringLiteral("A"), cases[i].before},
              {QStringLiteral("M"), cases[(i + 1) % n].before},
              {QStringLiteral("U"), i == 0 ? QStringLiteral("True") : QStringLiteral("False")}});

  settingsStep();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const SqlParams row = {{QStringLiteral("K"), i}};
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Arama_Karakter FROM Sistem WHERE Kayit_No = :K"), row).toString(),
              QString::fromLatin1(cases[i].after));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Musteri_Yuzde FROM Sistem WHERE Kayit_No = :K"), row).toString(),
              QString::fromLatin1(cases[(i + 1) % n].after));
  }
  // Saved under the settings rule: instalments by product count the down payment.
  EXPECT_EQ(value(QStringLiteral("SELECT Pesinat__Dahil FROM Sistem WHERE Kayit_No = 0")).toString(), QStringLiteral("True"));
  EXPECT_EQ(value(QStringLiteral("SELECT Pesinat__Dahil FROM Sistem WHERE Kayit_No = 1")).toString(), QStringLiteral("False"));
  EXPECT_TRUE(settingsStep().isEmpty());
}

TEST_P(SettingsStepTest, QuickSaleSwitchesAreMadeOnWhenTheSettingsUseThem) {
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No) VALUES (1)"));
  QStringList allOn;
  for (const ColumnDef& c : tables(QStringLiteral("Hizli_Satis")).first().columns)
    if (!c.identity) allOn << c.name + QStringLiteral(" = 'True'");
  ASSERT_EQ(allOn.size(), 32);

  const struct {
    QVariant setting;
    int rows;
  } cases[] = {{QStringLiteral("True"), 1}, {QStringLiteral("False"), 0}, {QVariant(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.toString().toStdString());
    if (db->hasTable(QStringLiteral("Hizli_Satis"))) db->exec(QStringLiteral("DROP TABLE Hizli_Satis"));
    db->exec(QStringLiteral("UPDATE Sistem SET Hizli_Satis = :V"), {{QStringLiteral("V"), c.setting}});
    settingsStep();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Hizli_Satis")).toInt(), c.rows);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Hizli_Satis WHERE ") + allOn.join(QStringLiteral(" AND "))).toInt(), c.rows);
  }

  // A table already there keeps what it holds.
  db->exec(QStringLiteral("DROP TABLE Hizli_Satis"));
  db->exec(QStringLiteral("UPDATE Sistem SET Hizli_Satis = 'True'"));
  settingsStep();
  db->exec(QStringLiteral("UPDATE Hizli_Satis SET F_T_S = 'False'"));
  Upgrade u(*db, report);
  u.Sistem_Tablolari_Guncelle();
  u.Hizli_Satis_Olustur();
  EXPECT_TRUE(u.executed().isEmpty());
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Hizli_Satis")).toInt(), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT F_T_S FROM Hizli_Satis")).toString(), QStringLiteral("False"));
}

// A settings row without a working currency takes the local one (SKGLEEW,
// "TL" when that is empty too); one that has a working currency keeps it, and
// the step then writes nothing.
TEST_P(SettingsStepTest, AnEmptyWorkingCurrencyTakesTheLocalOne) {
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No) VALUES (1)"));
  settingsStep();  // the local currency's column is one the step adds
  EXPECT_EQ(value(QStringLiteral("SELECT Islem_Kur FROM Sistem")).toString(), QStringLiteral("TL"));

  const struct {
    QVariant islemKur, skgleew;
    const char* expected;
  } cases[] = {
      {QVariant(), QStringLiteral("YTL"), "YTL"},
      {QString(QLatin1String("")), QStringLiteral(" EUR "), "EUR"},
      {QString(QLatin1String("")), QString(QLatin1String("")), "TL"},
      {QVariant(), QVariant(), "TL"},
      {QStringLiteral("USD"), QStringLiteral("TL"), "USD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    db->exec(QStringLiteral("UPDATE Sistem SET Islem_Kur = :i, SKGLEEW = :s"),
             {{QStringLiteral("i"), c.islemKur}, {QStringLiteral("s"), c.skgleew}});
    const QStringList ran = settingsStep();
    EXPECT_EQ(value(QStringLiteral("SELECT Islem_Kur FROM Sistem")).toString(), QString::fromLatin1(c.expected));
    EXPECT_EQ(ran.isEmpty(), c.islemKur.toString() == QLatin1String("USD"));
  }
}

// A settings row without a base for percentage discounts or expenses takes
// the line's amount ("Satış Fiyatı"), each column on its own; a base the
// company chose stays, and with both set the step writes nothing.
TEST_P(SettingsStepTest, AnEmptyDiscountBaseTakesTheLineAmount) {
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Islem_Kur) VALUES (1, 'TL')"));
  settingsStep();
  const QString satis = QStringLiteral("Satış Fiyatı"), alis = QStringLiteral("Alış Fiyatı");
  const struct {
    const char* name;
    QVariant indirim, masraf;
    QString indirimAfter, masrafAfter;
  } cases[] = {
      {"both missing", QVariant(), QVariant(), satis, satis},
      {"both empty", QString(QLatin1String("")), QString(QLatin1String("")), satis, satis},
      {"discount chosen", alis, QVariant(), alis, satis},
      {"expense chosen", QString(QLatin1String("")), alis, satis, alis},
      {"both chosen", alis, alis, alis, alis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(QStringLiteral("UPDATE Sistem SET Indirim_T = :i, Masraf_T = :m"),
             {{QStringLiteral("i"), c.indirim}, {QStringLiteral("m"), c.masraf}});
    const QStringList ran = settingsStep();
    EXPECT_EQ(value(QStringLiteral("SELECT Indirim_T FROM Sistem")).toString(), c.indirimAfter);
    EXPECT_EQ(value(QStringLiteral("SELECT Masraf_T FROM Sistem")).toString(), c.masrafAfter);
    EXPECT_EQ(ran.isEmpty(), qstrcmp(c.name, "both chosen") == 0) << ran.join(QLatin1Char('\n')).toStdString();
  }
}
