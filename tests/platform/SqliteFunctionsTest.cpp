/*
 * Runs SQL through the functions and the tr_ci collation that sqlitefunctions::registerAll adds to
 * a SQLite handle, and compares the results with written-out expectations. The handle is
 * registered before the table is created, since the table's columns and index name tr_ci. Queries
 * over rows go through column(), single expressions through evaluate(), with lists of expressions
 * handed to checkAll(). The last test replaces the in-memory handle with one on a file, so the
 * same helpers then check the loadable extension.
 */
#include "platform/SqliteFunctions.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// gtest builds a new fixture object for each test, so a row inserted, a limit set or a handle
// swapped by one test does not reach the next.
class SqliteFunctions : public ::testing::Test {
 protected:
  // A fatal failure here, also one inside exec(), makes gtest skip the test body, but TearDown()
  // still runs.
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    ASSERT_TRUE(sqlitefunctions::registerAll(db_));
    // The rows go in unsorted and the names mix cases ('izmir' among capitals), so an ORDER BY
    // test cannot pass on insertion order or on byte order.
    exec(
        "CREATE TABLE Sehir (Id INTEGER PRIMARY KEY, Kod TEXT COLLATE tr_ci, Ad TEXT COLLATE tr_ci);"
        "CREATE UNIQUE INDEX IX_Sehir_Kod ON Sehir (Kod);"
        "INSERT INTO Sehir (Kod, Ad) VALUES"
        " ('İST', 'İstanbul'), ('ISP', 'Isparta'), ('IĞD', 'Iğdır'), ('İZM', 'izmir'),"
        " ('ÇNK', 'Çanakkale'), ('CEY', 'Ceyhan'), ('DEN', 'Denizli'), ('ÖDM', 'Ödemiş'),"
        " ('ORD', 'Ordu'), ('ŞUR', 'Şanlıurfa'), ('SAM', 'Samsun'), ('UŞK', 'Uşak'),"
        " ('ÜMR', 'Ümraniye'), ('GZT', 'Gaziantep'), ('AĞR', 'Ağrı');");
  }

  // sqlite3_close() refuses with SQLITE_BUSY while a statement is still open, which is why the
  // helpers finalize theirs before they return.
  void TearDown() override { sqlite3_close(db_); }

  // ASSERT_EQ returns from this helper only; a test that calls it goes on unless it checks
  // HasFatalFailure() itself.
  void exec(const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }

  // Runs the statement with its parameters bound as text and returns one
  // column of every row, NULL as "NULL".
  std::vector<std::string> column(const std::string& sql, const std::vector<std::string>& parameters = {},
                                  int index = 0) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // SQLite numbers parameters from 1 while the vector starts at 0. SQLITE_TRANSIENT makes SQLite
    // keep its own copy of each text.
    for (size_t i = 0; i < parameters.size(); ++i)
      sqlite3_bind_text(statement, static_cast<int>(i + 1), parameters[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    // The text pointer is valid only until the next step or the finalize, so each value is copied
    // into the vector at once.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      values.push_back(text ? text : "NULL");
    }
    // An error half way through also ends the loop; without this check it would pass for a shorter
    // result.
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return values;
  }

  // "SELECT <expression>" as "<type> <value>", "NULL" or "error <message>",
  // so that cases check the result's type as well as its text.
  std::string evaluate(const std::string& expression) {
    sqlite3_stmt* statement = nullptr;
    // The expression is simply appended, so it may bring its own FROM and WHERE. Only the first
    // column of the first row is looked at, and a statement that yields no row ends in an "error"
    // text.
    const std::string sql = "SELECT " + expression;
    // Some errors show up here, such as an unknown collation, others only when the statement is
    // stepped; both come back in the same "error <message>" form.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return "error " + std::string(sqlite3_errmsg(db_));
    std::string result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER: result = std::string("integer ") + text; break;
        case SQLITE_FLOAT: result = std::string("real ") + text; break;
        case SQLITE_TEXT: result = std::string("text ") + text; break;
        case SQLITE_NULL: result = "NULL"; break;
        default: result = "blob"; break;
      }
    } else {
      // Read before the finalize, because a later call on the handle may replace the message.
      result = "error " + std::string(sqlite3_errmsg(db_));
    }
    sqlite3_finalize(statement);
    return result;
  }

  // The expected text is compared whole, prefix included: "text " with nothing after the space is
  // an empty string, which differs from "NULL".
  struct Case {
    const char* expression;
    const char* expected;
  };

  void checkAll(const std::vector<Case>& cases) {
    // EXPECT_EQ lets the remaining cases run after a failure. All failures report this same line,
    // so the statement is printed to tell which case it was.
    for (const Case& c : cases) EXPECT_EQ(evaluate(c.expression), c.expected) << "SELECT " << c.expression;
  }

  // Owned by the fixture. A test may close it and put another open handle here, which TearDown()
  // then closes.
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteFunctions, EqualityFoldsTurkishCaseThroughTheIndex) {
  struct Lookup {
    const char* code;
    const char* name;  // nullptr when no row may match
  };
  // Turkish pairs i with İ and ı with I. So 'ist' finds İST, but 'isp' stands for İSP and misses
  // ISP, which only 'ısp' finds. Accented letters are letters of their own: 'cnk' is not ÇNK.
  const Lookup lookups[] = {
      {"ist", "İstanbul"},  {"İST", "İstanbul"}, {"ısp", "Isparta"}, {"isp", nullptr},
      {"çnk", "Çanakkale"}, {"cnk", nullptr},    {"ığd", "Iğdır"},   {"igd", nullptr},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.code);
    const std::vector<std::string> expected =
        lookup.name ? std::vector<std::string>{lookup.name} : std::vector<std::string>{};
    EXPECT_EQ(column("SELECT Ad FROM Sehir WHERE Kod = ?", {lookup.code}), expected);
  }

  // EXPLAIN QUERY PLAN returns id, parent, an unused column and the detail text, so the text is
  // column 3 counted from 0.
  const int detail = 3;
  const std::vector<std::string> plan =
      column("EXPLAIN QUERY PLAN SELECT Ad FROM Sehir WHERE Kod = ?", {"ist"}, detail);
  // A single plan step that names the index shows that the comparison and the index use the same
  // collation; with different ones SQLite could not look the key up there.
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_NE(plan.front().find("INDEX IX_Sehir_Kod"), std::string::npos) << plan.front();
}

TEST_F(SqliteFunctions, UniqueIndexTreatsCaseVariantsAsOneKey) {
  // 'ist' equals the stored İST and is refused. 'ıst' stands for IST, which no row has, so the
  // next insert succeeds.
  EXPECT_EQ(sqlite3_exec(db_, "INSERT INTO Sehir (Kod) VALUES ('ist')", nullptr, nullptr, nullptr), SQLITE_CONSTRAINT);
  EXPECT_EQ(sqlite3_exec(db_, "INSERT INTO Sehir (Kod) VALUES ('ıst')", nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST_F(SqliteFunctions, OrderByFollowsTurkishAlphabet) {
  const std::vector<std::string> byName = {
      "Ağrı",  "Ceyhan", "Çanakkale", "Denizli", "Gaziantep", "Iğdır", "Isparta",  "İstanbul",
      "izmir", "Ordu",   "Ödemiş",    "Samsun",  "Şanlıurfa", "Uşak",  "Ümraniye",
  };
  EXPECT_EQ(column("SELECT Ad FROM Sehir ORDER BY Ad"), byName);

  // Walking the index gives the same order.
  const std::vector<std::string> byCode = {
      "AĞR", "CEY", "ÇNK", "DEN", "GZT", "IĞD", "ISP", "İST", "İZM", "ORD", "ÖDM", "SAM", "ŞUR", "UŞK", "ÜMR",
  };
  EXPECT_EQ(column("SELECT Kod FROM Sehir WHERE Kod > '' ORDER BY Kod"), byCode);
}

TEST_F(SqliteFunctions, LikeFoldsTurkishCase) {
  checkAll({
      {"'ılık' LIKE 'IL%'", "integer 1"},
      {"'Isparta' LIKE 'is%'", "integer 0"},
      {"'İstanbul' LIKE 'ist%'", "integer 1"},
      {"'ŞEKER' LIKE '%şek_r'", "integer 1"},
      {"'Isparta' NOT LIKE 'is%'", "integer 1"},
      {"'İstanbul' NOT LIKE 'İST%'", "integer 0"},
      {"'ağ' LIKE 'a_'", "integer 1"},
      {"'%50 indirim' LIKE '!%5%' ESCAPE '!'", "integer 1"},
      {"'150 indirim' LIKE '!%5%' ESCAPE '!'", "integer 0"},
      {"'a_b' LIKE 'a\\_b' ESCAPE '\\'", "integer 1"},
      {"'a%b' LIKE 'a%b' ESCAPE ''", "integer 1"},
      {"NULL LIKE 'a%'", "NULL"},
      {"'a' LIKE NULL", "NULL"},
      {"'a' LIKE 'a' ESCAPE NULL", "NULL"},
      {"'a' LIKE 'a' ESCAPE 'ab'", "error ESCAPE expression must be a single character"},
  });

  // The same folding over stored rows, here with the pattern written in the statement and below
  // with it bound as a parameter.
  EXPECT_EQ(column("SELECT Ad FROM Sehir WHERE Ad LIKE 'i%' ORDER BY Ad"),
            (std::vector<std::string>{"İstanbul", "izmir"}));
  EXPECT_EQ(column("SELECT Ad FROM Sehir WHERE Ad LIKE ? ORDER BY Ad", {"I%"}),
            (std::vector<std::string>{"Iğdır", "Isparta"}));
}

TEST_F(SqliteFunctions, UpperAndLowerUseTurkishMapping) {
  checkAll({
      {"upper('istanbul ılık çağrı')", "text İSTANBUL ILIK ÇAĞRI"},
      {"lower('IŞIK İZMİR ÖĞÜŞ')", "text ışık izmir öğüş"},
      {"upper(NULL)", "NULL"},
      {"lower(NULL)", "NULL"},
      {"upper(12.5)", "text 12.5"},
  });
  // The collation finds the row by 'izm' and upper() then turns its stored 'izmir' into İZMİR,
  // both in one statement.
  EXPECT_EQ(column("SELECT upper(Ad) FROM Sehir WHERE Kod = 'izm'"), std::vector<std::string>{"İZMİR"});
}

TEST_F(SqliteFunctions, DatePartReadsStoredStamps) {
  // Seconds are an integer unless a fraction remains: 30.000 gives 30, 30.25 a real. A missing
  // time counts as midnight. An ISO week belongs to the year of its Thursday: 2021-01-01 is a
  // Friday whose Thursday is 2020-12-31, hence week 53 of 2020. A malformed stamp gives NULL, but
  // an unknown unit is an error.
  checkAll({
      {"date_part('year', '2024-03-15 13:45:30')", "integer 2024"},
      {"date_part('month', '2024-03-15 13:45:30')", "integer 3"},
      {"date_part('day', '2024-03-15 13:45:30')", "integer 15"},
      {"date_part('hour', '2024-03-15 13:45:30')", "integer 13"},
      {"date_part('minute', '2024-03-15 13:45:30')", "integer 45"},
      {"date_part('second', '2024-03-15 13:45:30')", "integer 30"},
      {"date_part('second', '2024-03-15T13:45:30.25')", "real 30.25"},
      {"date_part('second', '2024-03-15 13:45:30.000')", "integer 30"},
      {"date_part('YEAR', '2024-02-29')", "integer 2024"},
      {"date_part('hour', '2024-02-29')", "integer 0"},
      {"date_part('minute', '2024-02-29 07:05')", "integer 5"},
      // Sunday is 0, Saturday 6; time-only values sit on 1899-12-30, a Saturday.
      {"date_part('dow', '2024-03-17 10:00:00')", "integer 0"},
      {"date_part('dow', '2024-03-15')", "integer 5"},
      {"date_part('dow', '1899-12-30 08:15:00')", "integer 6"},
      {"date_part('doy', '2024-12-31')", "integer 366"},
      {"date_part('doy', '2023-12-31')", "integer 365"},
      {"date_part('quarter', '2024-03-31')", "integer 1"},
      {"date_part('quarter', '2024-11-01')", "integer 4"},
      // ISO weeks: the first days of January may belong to the previous
      // year's last week, the last days of December to week 1.
      {"date_part('week', '2021-01-01')", "integer 53"},
      {"date_part('week', '2024-12-30')", "integer 1"},
      {"date_part('week', '2024-03-15')", "integer 11"},
      // ... and their ISO year with them.
      {"date_part('isoyear', '2024-12-30 18:00:00')", "integer 2025"},
      {"date_part('isoyear', '2021-01-01')", "integer 2020"},
      {"date_part('isoyear', '2024-03-15')", "integer 2024"},
      // Not a date-time: NULL, not an error.
      {"date_part('day', '2023-02-29')", "NULL"},
      {"date_part('hour', '2024-03-15 24:00:00')", "NULL"},
      {"date_part('year', '15.03.2024')", "NULL"},
      {"date_part('year', '2024-03-15 13:45:30 extra')", "NULL"},
      {"date_part('year', '')", "NULL"},
      {"date_part('year', NULL)", "NULL"},
      {"date_part(NULL, '2024-03-15')", "NULL"},
      {"date_part('fortnight', '2024-03-15')", "error date_part: unit \"fortnight\" not recognized"},
  });
}

// A negative count drops characters from the other end: left('Çağlayan', -2) keeps six of eight.
// 'şh' in 'Gümüşhane' is at character 5, though at byte 7. Padding repeats the fill and cuts it to
// size: 'hi' to 5 needs three characters, x, y, x. When the text is too long, lpad and rpad both
// keep its beginning. split_part counts negative fields from the end.
TEST_F(SqliteFunctions, StringFunctionsCountCharactersNotBytes) {
  // LEFT and RIGHT are join keywords to SQLite's parser: statements call
  // these two functions by quoted name, which PostgreSQL accepts as well.
  checkAll({
      {"\"left\"('Çağlayan', 3)", "text Çağ"},
      {"\"left\"('Çağlayan', -2)", "text Çağlay"},
      {"\"left\"('ab', 10)", "text ab"},
      {"\"left\"('ab', -10)", "text "},
      {"\"right\"('Işıklı', 3)", "text klı"},
      {"\"right\"('Işıklı', -2)", "text ıklı"},
      {"\"right\"('ab', 10)", "text ab"},
      {"\"right\"('ab', -10)", "text "},
      {"\"left\"(NULL, 1)", "NULL"},
      {"\"right\"('a', NULL)", "NULL"},
      {"strpos('Gümüşhane', 'şh')", "integer 5"},
      {"strpos('Gümüşhane', 'x')", "integer 0"},
      {"strpos('İstanbul', 'i')", "integer 0"},
      {"strpos('abc', '')", "integer 1"},
      {"strpos(NULL, 'a')", "NULL"},
      {"lpad('7', 3, '0')", "text 007"},
      {"lpad('hi', 5, 'xy')", "text xyxhi"},
      {"lpad('ab', 4)", "text   ab"},
      {"rpad('ağ', 5, 'çş')", "text ağçşç"},
      {"lpad('Çankırı', 3, '*')", "text Çan"},
      {"rpad('Çankırı', 3)", "text Çan"},
      {"lpad('ab', 4, '')", "text ab"},
      {"lpad('ab', -1)", "text "},
      {"rpad(NULL, 3)", "NULL"},
      {"repeat('ğü', 3)", "text ğüğüğü"},
      {"repeat('a', 0)", "text "},
      {"repeat('a', -2)", "text "},
      {"split_part('a,b,c', ',', 2)", "text b"},
      {"split_part('a,b,c', ',', 4)", "text "},
      {"split_part('a,b,c', ',', -1)", "text c"},
      {"split_part('a,b,c', ',', -4)", "text "},
      {"split_part('ç--ğ--ş', '--', 3)", "text ş"},
      {"split_part('abc', '', 1)", "text abc"},
      {"split_part('abc', '', 2)", "text "},
      {"split_part('a,b', ',', 0)", "error split_part: field position must not be zero"},
      {"concat('a', NULL, 'b', 1, 2.5)", "text ab12.5"},
      {"concat(NULL, NULL)", "text "},
  });
}

TEST_F(SqliteFunctions, OverlongResultsAreRefused) {
  // The limit is in bytes and belongs to this handle. 500 times 'ab' is exactly 1000 and passes,
  // 501 times is 1002 and fails. The count 9223372036854775807 is the largest 64-bit integer, so a
  // size computed by plain multiplication would overflow before it could be compared.
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, 1000);
  checkAll({
      {"length(repeat('ab', 500))", "integer 1000"},
      {"repeat('ab', 501)", "error string or blob too big"},
      {"repeat('ab', 9223372036854775807)", "error string or blob too big"},
      {"lpad('', 9223372036854775807)", "error string or blob too big"},
      {"rpad('', 1001, 'x')", "error string or blob too big"},
  });
}

TEST_F(SqliteFunctions, GreatestAndLeastSkipNullsAndCompareByType) {
  // Texts compare by the Turkish order but come back as they were written: 'istanbul' and 'İZMİR'
  // tie on the first letter, z beats s, and İZMİR keeps its capitals.
  checkAll({
      {"greatest(3, 10, 2)", "integer 10"},  // as numbers, not as texts
      {"least(3, 10, 2)", "integer 2"},
      {"greatest(2.5, 2)", "real 2.5"},
      {"least(NULL, 5, 1, NULL)", "integer 1"},
      {"greatest(NULL, NULL)", "NULL"},
      {"greatest(9, '10')", "integer 10"},  // a numeric text beside numbers is a number
      {"greatest('çam', 'cam', 'dam')", "text dam"},
      {"least('ıslak', 'iskele')", "text ıslak"},      // ı sorts before i
      {"greatest('Zeytin', 'şeker')", "text Zeytin"},  // z after ş, though its byte is smaller
      {"greatest('istanbul', 'İZMİR')", "text İZMİR"},
      {"least('ISPARTA', 'iğne')", "text ISPARTA"},
  });
}

TEST_F(SqliteFunctions, NowIsTheLocalTimeAsStoredText) {
  // The stamp has no milliseconds, so it can lie before the moment it was taken. If the clock
  // reads 12:00:00.700 the text says 12:00:00, and only the second subtracted here keeps the lower
  // bound below it.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const std::string now = evaluate("now()");
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);

  // This must be an ASSERT: on a result of "NULL", four characters long, the substr(5) below,
  // which strips "text ", would throw.
  ASSERT_TRUE(QRegularExpression(QStringLiteral("^text \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                  .match(QString::fromStdString(now))
                  .hasMatch())
      << now;
  const QDateTime stamp =
      QDateTime::fromString(QString::fromStdString(now.substr(5)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  EXPECT_LE(before, stamp);
  EXPECT_GE(after, stamp);
}

TEST_F(SqliteFunctions, RegisterAllReportsFailureAndLeavesTheHandleUsable) {
  // SQLite refuses to replace functions while a statement is running.
  sqlite3_stmt* running = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT Ad FROM Sehir", -1, &running, nullptr), SQLITE_OK);
  // Stepped to a row and not reset, the statement counts as running, which is what makes the
  // registration below fail.
  ASSERT_EQ(sqlite3_step(running), SQLITE_ROW);
  EXPECT_FALSE(sqlitefunctions::registerAll(db_));
  sqlite3_finalize(running);

  // Both the function and the collation from SetUp() still answer after the refused attempt: İ
  // from upper(), joined with 1 from the comparison.
  EXPECT_EQ(evaluate("upper('i') || ('ist' = 'İST' COLLATE tr_ci)"), "text İ1");
  // With the statement finalized, registering again on a handle that already has everything
  // succeeds.
  EXPECT_TRUE(sqlitefunctions::registerAll(db_));
}

// The sqlite3 shell, loading the extension built beside the program
// (platform/SqliteExtension.cpp) by its file name alone, reads a file the
// program wrote: without it the file's collation is unknown, with it lookups
// through the file's index, the index's order and upper() are the program's.
TEST_F(SqliteFunctions, TheShellExtensionReadsAFileTheProgramWrote) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = folder.filePath(QStringLiteral("Sirket.db")).toStdString();
  sqlite3_stmt* copy = nullptr;
  // VACUUM INTO writes the whole database, index included, to a file that must not already hold
  // data; the new temporary folder ensures that.
  ASSERT_EQ(sqlite3_prepare_v2(db_, "VACUUM INTO ?", -1, &copy, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  sqlite3_bind_text(copy, 1, file.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(copy), SQLITE_DONE) << sqlite3_errmsg(db_);
  // Must precede the close below, which would otherwise be refused and leave the old handle open.
  sqlite3_finalize(copy);
  sqlite3_close(db_);
  // The file is opened without registerAll(), so whatever works from here on comes from the
  // extension. Read-only also means a missing file is an error instead of being created empty.
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);

  // A database file stores only the collation's name; the comparison itself belongs to each
  // connection. This has to be checked before the extension is loaded.
  EXPECT_EQ(evaluate("Ad FROM Sehir WHERE Kod = 'ist'"), "error no such collation sequence: tr_ci");

  // SQLite keeps extension loading switched off on a handle until it is enabled.
  ASSERT_EQ(sqlite3_enable_load_extension(db_, 1), SQLITE_OK);
  char* error = nullptr;
  ASSERT_EQ(sqlite3_load_extension(db_, BALMO_SQLITE_EXTENSION, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The check walks the index with the extension's collation, so an order different from the one
  // the rows were written in would be reported here.
  EXPECT_EQ(column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(column("SELECT Ad FROM Sehir WHERE Kod = ?", {"ist"}), std::vector<std::string>{"İstanbul"});
  EXPECT_EQ(column("SELECT Ad FROM Sehir WHERE Kod = ?", {"ısp"}), std::vector<std::string>{"Isparta"});
  EXPECT_EQ(column("SELECT Ad FROM Sehir WHERE Kod = ?", {"isp"}), std::vector<std::string>{});
  EXPECT_EQ(column("SELECT Kod FROM Sehir WHERE Kod > '' ORDER BY Kod LIMIT 9"),
            (std::vector<std::string>{"AĞR", "CEY", "ÇNK", "DEN", "GZT", "IĞD", "ISP", "İST", "İZM"}));
  checkAll({{"upper('ılık') || lower('İSİM')", "text ILIKisim"}});
}

}  // namespace
