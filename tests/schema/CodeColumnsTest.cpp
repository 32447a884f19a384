// The code-relation catalogue Relation_Yapisi of a new company on each
// engine: every row names a table and column the database has, once; every
// column named like an account, customer, staff or cash-desk code is
// catalogued or set aside below with its reason (the stock-code columns are
// held by tests/data/StockCodeColumnsTest.cpp). An older database whose catalogue
// lacks rows gets them from the upgrade, each once.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "schema/CodeColumns.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

// Lower case makes names from the catalogue, from the database and from the list below comparable:
// GCari and Cari_Kod give gcari.cari_kod in whatever letters they were spelled.
QString key(const QString& table, const QString& column) { return (table + QLatin1Char('.') + column).toLower(); }

// Columns named like a code that hold none a code change should follow.
// clang-format off
const char* const kNotCodes[][3] = {
    {"GCari", "Cari_Kod", "the key of the movement the ledger row belongs to (Car_Kod holds the account)"},
    {"GCari", "Aktif_Cari_Kod", "the movement's own key (Cari.Cari_Kodu_A)"},
    {"Cek_Senet", "Cari_Kod", "a provisional key of a new slip (Car_Kod holds the account)"},
    {"Cek_Senet_Alt", "Cari_Kod", "the key of the line's movement (Car_Kod holds the account)"},
    {"Kapali_Fatura", "Cari_Kod", "the key of the closed movement (Car_Kod holds the account)"},
    {"Havale", "Cari_Kod", "the key of the transfer's movement (Car_Kod holds the account)"},
    {"Ariza_Form", "Cari_Kod", "the key of the form's movement (Car_Kod holds the account)"},
    {"Logfile", "Cari_Kod", "the operation log keeps what was done under the code of the day"},
    {"Logfile", "Personel", "the operation log keeps who did it under the code of the day"},
    {"Musteri", "Satici", "a switch: whether the customer is a supplier"},
    {"Mail_Gonderim_Log", "Cari_Kod", "the mail log keeps to whom a mail went"},
    {"Tup_Kirasi_Log", "Musteri_No", "the rent log keeps whose rent it was"},
    {"Stok_Islem_Macro", "Grup_Cari_Kod", "switch of a bulk stock change"},
    {"Yazar_Kasa_Entg", "Kasa_Kodu", "position of the desk in a cash register's file"},
};
// clang-format on

const QRegularExpression kCodeNames[] = {
    QRegularExpression(QStringLiteral("^(.*_)?(cari_kod|car_kod|firma_kodu?)\\d?$"),
                       QRegularExpression::CaseInsensitiveOption),
    QRegularExpression(QStringLiteral("^(.*_)?(musteri_no|musteri_kodu?)$"), QRegularExpression::CaseInsensitiveOption),
    QRegularExpression(QStringLiteral("^(.*_)?(personel|pers|eleman|satici)(_(no|kod|kodu))?\\d?$"),
                       QRegularExpression::CaseInsensitiveOption),
    QRegularExpression(QStringLiteral("^(.*_)?kasa_kodu$"), QRegularExpression::CaseInsensitiveOption),
};

// Each test gets a company and a report database of its own, both brought up by the full upgrade,
// so a test may delete catalogue rows without touching another one.
class CodeColumnsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    for (QString* s : {&companyString, &reportString}) {
      *s = testDatabaseString(GetParam());
      // A fatal failure during set-up makes the test framework skip the test body, so no test runs
      // without its connections.
      ASSERT_FALSE(s->isEmpty());
    }
    db = std::make_unique<Connection>(companyString);
    db->open(Connection::OpenMode::Create);
    report = std::make_unique<Connection>(reportString);
    report->open(Connection::OpenMode::Create);
    Upgrade(*db, *report).run();
  }
  // Both connections are closed before the databases are dropped, since an open connection can
  // hold a database back from being removed.
  void TearDown() override {
    db.reset();
    report.reset();
    for (const QString& s : {companyString, reportString}) dropTestDatabase(s);
  }
  // One row becomes a text such as "satis_islem.aciklama Cari_Kod". Table and column are in lower
  // case while the kind keeps its spelling, and the blank between them is where the tests split
  // the text again.
  QStringList rows() {
    QStringList out;
    Dataset d(db.get(),
              QStringLiteral("SELECT Tablo_Adi, Alan_Adi, Relation_Tip FROM Relation_Yapisi ORDER BY Kayit_no"));
    d.open();
    for (; !d.eof(); d.next())
      out << key(d.field(QStringLiteral("Tablo_Adi")).asString(), d.field(QStringLiteral("Alan_Adi")).asString()) +
                 QLatin1Char(' ') + d.field(QStringLiteral("Relation_Tip")).asString();
    return out;
  }

  HomeFolder home;
  QString companyString, reportString;
  std::unique_ptr<Connection> db, report;
};

TEST_P(CodeColumnsTest, TheCatalogueNamesColumnsOfTheDatabaseAndEveryCodeColumn) {
  const QStringList all = rows();
  EXPECT_EQ(all.size(), codeRelations().size());
  // A set drops repeats, so it is smaller than the list as soon as one row was written twice.
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "a row written twice";
  QSet<QString> catalogued;
  QHash<QString, int> perKind;
  for (const QString& r : all) {
    const QString column = r.section(QLatin1Char(' '), 0, 0);
    catalogued << column;
    ++perKind[r.section(QLatin1Char(' '), 1)];
    SCOPED_TRACE(r.toStdString());
    // This is fatal because asking for a column makes sense only when its table exists.
    ASSERT_TRUE(db->hasTable(column.section(QLatin1Char('.'), 0, 0)));
    EXPECT_TRUE(db->column(column.section(QLatin1Char('.'), 0, 0), column.section(QLatin1Char('.'), 1)).has_value());
  }
  // The lower limit for each kind notices a kind that has nearly vanished from the list, which the
  // comparison of sizes above would not show if the list itself had shrunk.
  for (const char* kind : {"Cari_Kod", "Musteri_No", "Mal_Kodu", "Personel_Kodu", "Kasa_Kodu"})
    EXPECT_GE(perKind.value(QString::fromLatin1(kind)), 10) << kind;

  QSet<QString> setAside;
  for (const auto& n : kNotCodes) {
    const QString k = key(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]));
    // A column is either followed by a code change or left alone, so an entry in both places
    // contradicts itself. The check after it fails for an entry whose column no longer exists,
    // which keeps the list from going stale.
    EXPECT_FALSE(catalogued.contains(k)) << k.toStdString() << " is set aside and catalogued";
    EXPECT_TRUE(db->column(QString::fromLatin1(n[0]), QString::fromLatin1(n[1])).has_value()) << k.toStdString();
    setAside << k;
  }
  int looked = 0;
  for (const QString& table : db->tables()) {
    for (const ColumnInfo& c : db->columns(table)) {
      bool named = false;
      // One matching pattern is enough. The patterns cover the whole name and allow a prefix
      // ending in an underscore, so Grup_Cari_Kod matches and Cari_Kodu_A does not.
      for (const QRegularExpression& re : kCodeNames) named = named || re.match(c.name).hasMatch();
      if (!named) continue;
      ++looked;
      const QString k = key(table, c.name);
      EXPECT_TRUE(catalogued.contains(k) || setAside.contains(k))
          << k.toStdString() << " is named like a code: catalogue it in schema/CodeColumns.cpp or set it aside here";
    }
  }
  // Without a lower limit the loop would also pass if the patterns matched nothing.
  EXPECT_GT(looked, 150);
}

// A catalogue that lost rows, and one with a row of its own, get the missing
// rows from the upgrade, once; the user's row stays.
TEST_P(CodeColumnsTest, TheUpgradeAddsTheMissingRowsOnce) {
  const QStringList whole = rows();
  db->exec(QStringLiteral("DELETE FROM Relation_Yapisi WHERE Relation_Tip IN ('Cari_Kod', 'Mal_Kodu')"));
  // Aciklama is not a column the catalogue lists under this kind, so this row can be told apart
  // from the shipped ones and must survive as the one extra row.
  db->exec(
      QStringLiteral("INSERT INTO Relation_Yapisi (Tablo_Adi, Alan_Adi, Relation_Tip) VALUES ('Satis_Islem', "
                     "'Aciklama', 'Cari_Kod')"));
  // The upgrade keeps a mark for each finished step. Removing this one makes the step due again,
  // which the next line confirms before the chain is run.
  db->exec(QStringLiteral("DELETE FROM Sema_Surumu WHERE Adim = 'Ana_Alanlari_Guncelle'"));
  ASSERT_TRUE(Upgrade::needed(*db, *report));
  Upgrade(*db, *report).runChain();
  // The second run finds the rows already there and must not add them again.
  Upgrade(*db, *report).runChain();
  const QStringList again = rows();
  // The size is compared as well as the set, because the set comparison alone would hide a row
  // written twice.
  EXPECT_EQ(again.size(), whole.size() + 1);
  EXPECT_EQ(QSet<QString>(again.begin(), again.end()),
            QSet<QString>(whole.begin(), whole.end()) + QSet<QString>{QStringLiteral("satis_islem.aciklama Cari_Kod")});
}

BALMO_ON_BOTH_ENGINES(CodeColumnsTest);

}  // namespace
