// Rows written through a RowWriter are stored as the same values bound to
// an INSERT would be, on both engines: NULL against empty texts, texts with
// the characters COPY's text form escapes, numbers and date-times; across
// the writer's batches. A writer left half way leaves the transaction to
// roll back and the connection usable.
#include <QDateTime>

#include "TestDatabase.h"
#include "platform/RowWriter.h"

namespace {

struct RowWriterCase {
  QVariant no, adi, miktar, tarih;
};

const QVariant kRwNullText{QVariant::String};

std::vector<RowWriterCase> rowWriterCases() {
  return {
      {qlonglong(1), kRwNullText, QVariant(), QVariant()},
      {qlonglong(2), QString(""), 0.0, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
      {qlonglong(-3), QStringLiteral("İĞÜŞÖÇ ığüşöç 😀"), -0.1, QDateTime(QDate(2026, 1, 2), QTime(13, 45, 30))},
      {qlonglong(9007199254740993LL), QStringLiteral("sekme\tsatır\nbaşı\rters \\ \\N \"çift\" 'tek',"),
       999999999999999.88, QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))},
      {qlonglong(5), QStringLiteral("\\"), 1e-10, QDateTime(QDate(9999, 12, 31), QTime(8, 5, 9))},
  };
}

class RowWriterTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    const Dialect& d = db->dialect();
    for (const char* table : {"Yazilan", "Baglanan"})
      db->exec(QStringLiteral("CREATE TABLE %1 (Sira %2, No %3, Adi %4, Miktar %5, Tarih %6)")
                   .arg(QString::fromLatin1(table), d.integerType(8), d.integerType(8),
                        d.columnType(FieldType::String, 80), d.columnType(FieldType::Float),
                        d.columnType(FieldType::DateTime)));
  }

  static void put(RowWriter& w, int sira, const RowWriterCase& c) {
    w.integer(sira);
    if (c.no.isValid())
      w.integer(c.no.toLongLong());
    else
      w.null();
    w.text(c.adi.toString());
    if (c.miktar.isValid())
      w.real(c.miktar.toDouble());
    else
      w.null();
    w.dateTime(c.tarih.toDateTime());
    w.endRow();
  }

  // Every row of a table in order, each value as the engine hands it back.
  QStringList rows(const char* table) {
    QStringList out;
    QSqlQuery& q = db->run(
        QStringLiteral("SELECT No, Adi, Miktar, Tarih, CASE WHEN Adi IS NULL THEN 1 ELSE 0 END FROM %1 ORDER BY Sira")
            .arg(QString::fromLatin1(table)),
        {});
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < 5; ++i) {
        const QVariant v = q.value(i);
        cells << (v.isNull() ? QStringLiteral("<NULL>")
                  : v.userType() == QMetaType::QDateTime
                      ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                      : v.toString());
      }
      out << cells.join(QLatin1Char('|'));
    }
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(RowWriterTest);

}  // namespace

// 250 rows of each case cross the writer's SQLite batches (and a COPY's
// few hundred kilobytes on PostgreSQL); every row reads back as the same
// values bound to an INSERT of the connection.
TEST_P(RowWriterTest, RowsAreStoredAsBoundValuesWouldBe) {
  const std::vector<RowWriterCase> cases = rowWriterCases();
  const int n = 250 * int(cases.size());
  const QStringList columns{QStringLiteral("Sira"), QStringLiteral("No"), QStringLiteral("Adi"),
                            QStringLiteral("Miktar"), QStringLiteral("Tarih")};
  Transaction t(*db);
  RowWriter w(*db, QStringLiteral("Yazilan"), columns);
  for (int i = 0; i < n; ++i) put(w, i, cases[size_t(i) % cases.size()]);
  EXPECT_EQ(w.finish(), n);
  for (int i = 0; i < n; ++i) {
    const RowWriterCase& c = cases[size_t(i) % cases.size()];
    db->exec(QStringLiteral("INSERT INTO Baglanan (Sira, No, Adi, Miktar, Tarih) VALUES (:s, :n, :a, :m, :t)"),
             {{QStringLiteral("s"), i},
              {QStringLiteral("n"), c.no.isValid() ? c.no : QVariant(QVariant::LongLong)},
              {QStringLiteral("a"), c.adi},
              {QStringLiteral("m"), c.miktar.isValid() ? c.miktar : QVariant(QVariant::Double)},
              {QStringLiteral("t"), c.tarih.isValid() ? c.tarih : QVariant(QVariant::DateTime)}});
  }
  t.commit();
  const QStringList written = rows("Yazilan"), bound = rows("Baglanan");
  ASSERT_EQ(written.size(), n);
  for (int i = 0; i < int(cases.size()); ++i) EXPECT_EQ(written[i], bound[i]) << i;
  EXPECT_EQ(written, bound);
  EXPECT_EQ(written[0], QStringLiteral("1|<NULL>|<NULL>|<NULL>|1"));
  EXPECT_TRUE(written[1].startsWith(QStringLiteral("2||0|"))) << written[1].toStdString();
}

// A writer left before finish() (a row with a value too few, or one too
// many) writes none of its rows once its transaction rolls back: the table
// keeps the rows it had and the connection takes statements at once. With
// `shared`, statements of the same connection run between the rows.
TEST_P(RowWriterTest, AWriterLeftHalfWayLosesItsRowsAndTheConnectionGoesOn) {
  const QStringList columns{QStringLiteral("Sira"), QStringLiteral("No"), QStringLiteral("Adi"),
                            QStringLiteral("Miktar"), QStringLiteral("Tarih")};
  const RowWriterCase c = rowWriterCases()[2];
  db->exec(QStringLiteral("INSERT INTO Yazilan (Sira, Adi) VALUES (0, 'eski')"));
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    {
      Transaction t(*db);
      db->exec(QStringLiteral("DELETE FROM Yazilan"));
      RowWriter w(*db, QStringLiteral("Yazilan"), columns, shared);
      for (int i = 0; i < 10000; ++i) put(w, i + 1, c);  // without `shared`, some sent already
      w.integer(1);
      EXPECT_THROW(w.endRow(), DatabaseError);
    }
    EXPECT_EQ(rows("Yazilan").size(), 1);
    {
      Transaction t(*db);
      RowWriter w(*db, QStringLiteral("Yazilan"), columns.mid(0, 1), shared);
      w.integer(1);
      EXPECT_THROW(w.integer(2), DatabaseError);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Adi FROM Yazilan")).toString(), QStringLiteral("eski"));
  }
  // Shared: a lookup on the connection between rows.
  Transaction t(*db);
  RowWriter w(*db, QStringLiteral("Yazilan"), columns, true);
  for (int i = 0; i < 80000; ++i) {
    put(w, i + 1, c);
    if (i % 20000 == 0) EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Baglanan")).toInt(), 0);
  }
  EXPECT_EQ(w.finish(), 80000);
  t.commit();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Yazilan")).toInt(), 80001);
}

namespace {

// One value of a kind written by value() into one column of "Turler".
struct RowWriterValueCase {
  const char* column;
  QVariant value;
};

std::vector<RowWriterValueCase> rowWriterValueCases() {
  const QDateTime withMs(QDate(2026, 1, 2), QTime(13, 45, 30, 123));
  return {
      {"Metin", QStringLiteral("a'b\\c\td\nİı \\N")},
      {"Metin", QString(QLatin1String(""))},
      {"Metin", QString()},
      {"Metin", kRwNullText},
      {"Metin", QVariant()},
      {"Metin", 42},
      {"Metin", qlonglong(-7)},
      {"Metin", 0.1},
      {"Metin", 1e-05},
      {"Metin", 1e5},
      {"Metin", 123456.25},
      {"Metin", -0.0},
      {"Metin", true},
      {"Metin", QDate(2024, 2, 29)},
      {"Metin", withMs},
      {"Metin", QTime(8, 5, 9)},
      {"Metin", QByteArray("hi\\")},
      {"Metin", QVariant::fromValue(qulonglong(18))},
      {"Metin", QVariant::fromValue(0.1f)},
      {"Tam", 42},
      {"Tam", qlonglong(9007199254740993LL)},
      {"Tam", 4000000000u},
      {"Tam", QStringLiteral("17")},
      {"Tam", QVariant::fromValue(qulonglong(18))},
      {"Tam", QVariant(QVariant::LongLong)},
      {"Ondalik", 0.1},
      {"Ondalik", -0.1},
      {"Ondalik", 1e-10},
      {"Ondalik", 999999999999999.88},
      {"Ondalik", 1e5},
      {"Ondalik", -0.0},
      {"Ondalik", 3},
      {"Ondalik", QStringLiteral("2.5")},
      {"Ondalik", QVariant::fromValue(0.1f)},
      {"Tarih", withMs},
      {"Tarih", QDate(2024, 2, 29)},
      {"Tarih", QTime(23, 59, 59)},
      {"Tarih", QStringLiteral("2024-05-06 07:08:09")},
      {"Tarih", QDateTime()},
      {"Tarih", QDate()},
      {"Mantik", true},
      {"Mantik", false},
      {"Mantik", QVariant(QVariant::Bool)},
      {"Ikili", QByteArray("\x00\x01\xff\\ab\t", 7)},
      {"Ikili", QByteArray("")},
      {"Ikili", QByteArray()},
  };
}

const QStringList kRwValueColumns{QStringLiteral("Sira"),    QStringLiteral("Metin"), QStringLiteral("Tam"),
                                  QStringLiteral("Ondalik"), QStringLiteral("Tarih"), QStringLiteral("Mantik"),
                                  QStringLiteral("Ikili")};

class RowWriterValueTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    const Dialect& d = db->dialect();
    for (const char* table : {"Turler_Yazilan", "Turler_Baglanan"})
      db->exec(QStringLiteral("CREATE TABLE %1 (Sira %2, Metin %3, Tam %4, Ondalik %5, Tarih %6, Mantik %7, Ikili %8)")
                   .arg(QString::fromLatin1(table), d.integerType(8), d.columnType(FieldType::String, 80),
                        d.integerType(8), d.columnType(FieldType::Float), d.columnType(FieldType::DateTime),
                        d.columnType(FieldType::Boolean), d.columnType(FieldType::Blob)));
  }

  // Every row as the engine itself spells its values: SQLite each value's
  // storage class and literal, PostgreSQL each value's text.
  QStringList rows(const char* table) {
    QStringList cells;
    for (const QString& c : kRwValueColumns.mid(1))
      cells << (db->engine() == Engine::SQLite ? QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(c)
                                               : QStringLiteral("COALESCE(CAST(%1 AS TEXT), '<NULL>')").arg(c));
    QStringList out;
    QSqlQuery& q = db->run(QStringLiteral("SELECT %1 FROM %2 ORDER BY Sira")
                               .arg(cells.join(QStringLiteral(" || '|' || ")), QString::fromLatin1(table)),
                           {});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(RowWriterValueTest);

}  // namespace

// Every kind of value a work table's fill hands over is stored by value()
// as the connection stores it bound to an INSERT, in every kind of column:
// the same storage class on SQLite, the same text on PostgreSQL.
TEST_P(RowWriterValueTest, ValuesAreStoredAsTheConnectionBindsThem) {
  const std::vector<RowWriterValueCase> cases = rowWriterValueCases();
  Transaction t(*db);
  RowWriter w(*db, QStringLiteral("Turler_Yazilan"), kRwValueColumns);
  for (int i = 0; i < int(cases.size()); ++i) {
    SqlParams params{{QStringLiteral("Sira"), i}};
    w.integer(i);
    for (const QString& c : kRwValueColumns.mid(1)) {
      const QVariant v = c == QLatin1String(cases[size_t(i)].column) ? cases[size_t(i)].value : QVariant();
      w.value(v);
      params.append({c, v});
    }
    w.endRow();
    db->exec(QStringLiteral("INSERT INTO Turler_Baglanan (Sira, Metin, Tam, Ondalik, Tarih, Mantik, Ikili) "
                            "VALUES (:Sira, :Metin, :Tam, :Ondalik, :Tarih, :Mantik, :Ikili)"),
             params);
  }
  EXPECT_EQ(w.finish(), int(cases.size()));
  t.commit();
  const QStringList written = rows("Turler_Yazilan"), bound = rows("Turler_Baglanan");
  ASSERT_EQ(written.size(), int(cases.size()));
  for (int i = 0; i < int(cases.size()); ++i)
    EXPECT_EQ(written[i].toStdString(), bound[i].toStdString()) << i << " " << cases[size_t(i)].column << " "
                                    << cases[size_t(i)].value.toString().toStdString();
  // A date-time is kept to the second; an empty byte string is not NULL.
  const QString tarih = db->scalar(QStringLiteral("SELECT Tarih FROM Turler_Yazilan WHERE Sira = 34"))
                            .toDateTime()
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  EXPECT_EQ(tarih, QStringLiteral("2026-01-02 13:45:30.000"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Turler_Yazilan WHERE Ikili IS NOT NULL")).toInt(), 2);
}
