// Values read through a dataset come back as they were written, on both
// engines: every kind of value, NULL against empty, and the texts and
// date-times a dataset keeps in their stored form until a field is read.
#include <QDateTime>
#include <optional>

#include "TestDatabase.h"
#include "platform/Dataset.h"

namespace {

struct Kinds {
  const char* name;
  QVariant text, memo, integer, real, when, bytes, flag;
};

QString longText() {
  QString s;
  for (int i = 0; s.size() < 100000; ++i) s += QStringLiteral("Satır %1: ığüşöç İĞÜŞÖÇ 'tırnak' \"çift\"\n").arg(i);
  return s;
}

const QVariant kNullText{QVariant::String};

// One row per kind of value; the columns a row leaves out hold NULL.
std::vector<Kinds> kinds() {
  return {
      {"nulls", kNullText, kNullText, {}, {}, {}, {}, {}},
      {"empty texts", QString(""), QString(""), qlonglong(0), 0.0, {}, QByteArray(), false},
      {"turkish letters", QStringLiteral("İĞÜŞÖÇ ığüşöç Iı"), QStringLiteral("Ünlü 😀 işaret"), qlonglong(-1),
       -0.5, QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QByteArray("\x00\x01\xff'", 4), true},
      {"large integers", QStringLiteral("büyük"), {}, qlonglong(9007199254740993LL), 1e-10,
       QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)), {}, {}},
      {"smallest integer", QStringLiteral("küçük"), {}, qlonglong(-9223372036854775807LL), 999999999999999.88,
       QDateTime(QDate(2099, 12, 31), QTime(12, 0, 1)), {}, {}},
      {"doubles", QStringLiteral("0.1"), {}, qlonglong(2147483648LL), 0.1, QDateTime(QDate(2025, 1, 1), QTime(8, 5, 9)),
       {}, {}},
      {"long text", QStringLiteral("uzun"), longText(), qlonglong(7), -1234567.891,
       QDateTime(QDate(2024, 3, 31), QTime(3, 30, 0)), {}, {}},
  };
}

class DatasetReadTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    const Dialect& d = db->dialect();
    db->exec(QStringLiteral("CREATE TABLE Degerler (%1, Adi %2, Metin %3, Uzun %4, Tam %5, Ondalik %6, Tarih %7, "
                            "Veri %8, Bayrak %9)")
                 .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 30),
                      d.columnType(FieldType::String, 40), d.columnType(FieldType::Memo), d.integerType(8),
                      d.columnType(FieldType::Float), d.columnType(FieldType::DateTime),
                      d.columnType(FieldType::Blob), d.columnType(FieldType::Boolean)));
    for (const Kinds& k : kinds())
      db->exec(QStringLiteral("INSERT INTO Degerler (Adi, Metin, Uzun, Tam, Ondalik, Tarih, Veri, Bayrak) "
                              "VALUES (:Adi, :Metin, :Uzun, :Tam, :Ondalik, :Tarih, :Veri, :Bayrak)"),
               {{QStringLiteral("Adi"), QString::fromLatin1(k.name)},
                {QStringLiteral("Metin"), k.text},
                {QStringLiteral("Uzun"), k.memo},
                {QStringLiteral("Tam"), k.integer},
                {QStringLiteral("Ondalik"), k.real},
                {QStringLiteral("Tarih"), k.when},
                {QStringLiteral("Veri"), k.bytes.isValid() ? k.bytes : QVariant(QVariant::ByteArray)},
                {QStringLiteral("Bayrak"), k.flag}});
  }

  // What the dataset's current row holds, against what was written.
  void expectRow(Dataset& ds, const Kinds& k) {
    SCOPED_TRACE(k.name);
    auto sameText = [&](const char* field, const QVariant& written) {
      Field& f = ds.field(QString::fromLatin1(field));
      const bool null = !written.isValid() || written.isNull();
      EXPECT_EQ(f.isNull(), null) << field;
      if (!null) {
        EXPECT_EQ(f.asString(), written.toString()) << field;
        EXPECT_EQ(f.value().userType(), int(QMetaType::QString)) << field;
      }
    };
    sameText("Metin", k.text);
    sameText("Uzun", k.memo);
    EXPECT_EQ(ds.field(QStringLiteral("Tam")).isNull(), !k.integer.isValid());
    if (k.integer.isValid()) {
      EXPECT_EQ(ds.field(QStringLiteral("Tam")).asInteger(), k.integer.toLongLong());
      EXPECT_EQ(ds.field(QStringLiteral("Tam")).value(), k.integer);
    }
    EXPECT_EQ(ds.field(QStringLiteral("Ondalik")).isNull(), !k.real.isValid());
    if (k.real.isValid()) EXPECT_EQ(ds.field(QStringLiteral("Ondalik")).asFloat(), k.real.toDouble());
    EXPECT_EQ(ds.field(QStringLiteral("Tarih")).isNull(), !k.when.isValid());
    if (k.when.isValid()) {
      EXPECT_EQ(ds.field(QStringLiteral("Tarih")).asDateTime(), k.when.toDateTime());
      EXPECT_EQ(ds.field(QStringLiteral("Tarih")).asDateTime().timeSpec(), Qt::LocalTime);
    }
    if (k.bytes.isValid() && !k.bytes.isNull()) EXPECT_EQ(ds.field(QStringLiteral("Veri")).asBytes(), k.bytes.toByteArray());
    if (k.flag.isValid()) EXPECT_EQ(ds.field(QStringLiteral("Bayrak")).asBoolean(), k.flag.toBool());
  }
};
BALMO_ON_BOTH_ENGINES(DatasetReadTest);

TEST_P(DatasetReadTest, EveryKindOfValueReadsBackAsWritten) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Degerler ORDER BY Kayit_No"));
  ds.open();
  const std::vector<Kinds> all = kinds();
  ASSERT_EQ(ds.recordCount(), int(all.size()));
  for (const Kinds& k : all) {
    expectRow(ds, k);
    ds.next();
  }
  // Backwards, and a second look at the same fields, give the same values.
  for (int i = int(all.size()) - 1; i >= 0; --i) {
    ds.setRecNo(i + 1);
    expectRow(ds, all.at(size_t(i)));
  }
  // Grids read rows without moving.
  const int metin = ds.field(QStringLiteral("Metin")).index();
  EXPECT_EQ(ds.valueAt(2, metin), QVariant(QStringLiteral("İĞÜŞÖÇ ığüşöç Iı")));
  EXPECT_TRUE(ds.valueAt(0, metin).isNull());
  EXPECT_EQ(ds.valueAt(1, metin), QVariant(QString("")));
}

// Values bound to a statement's parameters find their rows: each kind is
// compared by the engine, not only read back.
TEST_P(DatasetReadTest, BoundValuesOfEveryKindFindTheirRow) {
  struct Case {
    const char* condition;
    QVariant value;
    const char* row;
  };
  const Case cases[] = {
      {"Metin = :V", QStringLiteral("İĞÜŞÖÇ ığüşöç Iı"), "turkish letters"},
      {"Metin = :V", QString(""), "empty texts"},
      {"Tam = :V", qlonglong(9007199254740993LL), "large integers"},
      {"Tam = :V", qlonglong(-9223372036854775807LL), "smallest integer"},
      {"Ondalik = :V", 0.1, "doubles"},
      {"Tarih = :V", QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)), "large integers"},
      {"Tarih = :V", QDate(2024, 2, 29), "turkish letters"},
      {"Bayrak = :V", true, "turkish letters"},
      {"Uzun = :V", longText(), "long text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    Dataset ds(db.get(), QStringLiteral("SELECT Adi FROM Degerler WHERE ") + QString::fromLatin1(c.condition));
    ds.setParam(QStringLiteral("V"), c.value);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("Adi")).asString(), QString::fromLatin1(c.row));
  }
  Dataset none(db.get(), QStringLiteral("SELECT Adi FROM Degerler WHERE Metin = :V"));
  none.setParam(QStringLiteral("V"), kNullText);  // NULL equals nothing
  none.open();
  EXPECT_EQ(none.recordCount(), 0);
}

// Expressions have no declared column type: they take the type of their values.
TEST_P(DatasetReadTest, ExpressionColumnsTakeTheTypeOfTheirValues) {
  Dataset ds(db.get(), QStringLiteral("SELECT count(*) AS Sayi, sum(Ondalik) AS Toplam, max(Tarih) AS Son, "
                                      "min(Metin) AS Ilk, 'sabit' AS Sabit FROM Degerler WHERE Tam > 0"));
  ds.open();
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.field(QStringLiteral("Sayi")).asInteger(), 3);
  EXPECT_EQ(ds.field(QStringLiteral("Sayi")).dataType(), FieldType::Integer);
  EXPECT_NEAR(ds.field(QStringLiteral("Toplam")).asFloat(), 1e-10 + 0.1 - 1234567.891, 1e-6);
  EXPECT_EQ(ds.field(QStringLiteral("Toplam")).dataType(), FieldType::Float);
  EXPECT_EQ(ds.field(QStringLiteral("Sabit")).asString(), QStringLiteral("sabit"));
  EXPECT_EQ(ds.field(QStringLiteral("Ilk")).asString(), QStringLiteral("0.1"));
  // SQLite gives max() of a date-time column no declared type: its text is
  // still read as the stored date-time by asDateTime.
  EXPECT_EQ(ds.field(QStringLiteral("Son")).asDateTime(), QDateTime(QDate(2025, 1, 1), QTime(8, 5, 9)));
}

// Texts kept in their stored form behave as texts everywhere: locate,
// lookup, an edit that leaves them alone, a save, and reading again.
TEST_P(DatasetReadTest, StoredTextsSurviveLocateEditSaveAndRequery) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Degerler ORDER BY Kayit_No"));
  ds.open();
  ASSERT_TRUE(ds.locate(QStringLiteral("Metin"), QStringLiteral("iğüşöç ığüşöç ıı"), {true, false}));
  EXPECT_EQ(ds.field(QStringLiteral("Adi")).asString(), QStringLiteral("turkish letters"));
  EXPECT_EQ(ds.lookup(QStringLiteral("Adi"), {QStringLiteral("long text")}, QStringLiteral("Uzun")), QVariant(longText()));

  // An edit of one field writes the others back unchanged.
  ds.edit();
  ds.field(QStringLiteral("Tam")).setValue(42);
  EXPECT_EQ(ds.field(QStringLiteral("Metin")).oldValue(), QVariant(QStringLiteral("İĞÜŞÖÇ ığüşöç Iı")));
  ds.post();
  EXPECT_EQ(ds.field(QStringLiteral("Metin")).asString(), QStringLiteral("İĞÜŞÖÇ ığüşöç Iı"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Uzun FROM Degerler WHERE Tam = 42")).toString(),
            QStringLiteral("Ünlü 😀 işaret"));

  // An edit given up leaves the row as read.
  ASSERT_TRUE(ds.locate(QStringLiteral("Adi"), QStringLiteral("empty texts")));
  ds.edit();
  ds.field(QStringLiteral("Metin")).setValue(QStringLiteral("değişti"));
  ds.cancel();
  EXPECT_FALSE(ds.field(QStringLiteral("Metin")).isNull());
  EXPECT_EQ(ds.field(QStringLiteral("Metin")).asString(), QString(""));

  ds.requery();
  const std::vector<Kinds> all = kinds();
  ds.first();
  for (const Kinds& k : all) {
    if (QByteArray(k.name) != "turkish letters") expectRow(ds, k);
    ds.next();
  }
}

// A statement the engine refuses is reported in Turkish with its reason, and
// the connection reads the next statement as before.
TEST_P(DatasetReadTest, ARefusedStatementLeavesTheConnectionUsable) {
  Dataset bad(db.get(), QStringLiteral("SELECT Olmayan_Alan FROM Degerler"));
  try {
    bad.open();
    FAIL() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Veritabanı komutu"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("Olmayan_Alan"), Qt::CaseInsensitive)) << e.message().toStdString();
  }
  EXPECT_FALSE(bad.active());
  Dataset good(db.get(), QStringLiteral("SELECT Adi FROM Degerler WHERE Adi = :A"));
  good.setParam(QStringLiteral("A"), QStringLiteral("nulls"));
  good.open();
  EXPECT_EQ(good.recordCount(), 1);
}

// One statement kept prepared serves two datasets with their own values,
// the second opened from the first one's event.
TEST_P(DatasetReadTest, OneStatementWithOtherValuesReadsItsOwnRows) {
  const QString sql = QStringLiteral("SELECT Adi FROM Degerler WHERE Kayit_No > :N ORDER BY Kayit_No");
  Dataset inner(db.get(), sql);
  Dataset outer(db.get(), sql);
  outer.setParam(QStringLiteral("N"), 0);
  inner.setParam(QStringLiteral("N"), 5);
  outer.afterOpen = [&](Dataset&) { inner.open(); };
  outer.open();
  EXPECT_EQ(outer.recordCount(), 7);
  EXPECT_EQ(inner.recordCount(), 2);
  EXPECT_EQ(inner.field(QStringLiteral("Adi")).asString(), QStringLiteral("doubles"));
}

// A running total sums its source over the rows in the order the statement
// read them: NULLs add nothing, and rows before the first value have no
// total. Opened again with other values, it sums the new rows from zero.
TEST_P(DatasetReadTest, ARunningTotalSumsItsSourceInTheOrderRead) {
  Dataset ds(db.get(), QStringLiteral("SELECT Adi, Ondalik FROM Degerler WHERE Kayit_No > :N ORDER BY Kayit_No"));
  ds.addRunningTotal(QStringLiteral("Toplam"), QStringLiteral("Ondalik"));
  for (const int after : {0, 4}) {
    SCOPED_TRACE(after);
    ds.close();
    ds.setParam(QStringLiteral("N"), after);
    ds.open();
    std::vector<Kinds> rows = kinds();
    rows.erase(rows.begin(), rows.begin() + after);
    ASSERT_EQ(ds.recordCount(), int(rows.size()));
    std::optional<double> total;
    ds.first();
    for (const Kinds& k : rows) {
      SCOPED_TRACE(k.name);
      if (k.real.isValid()) total = total.value_or(0) + k.real.toDouble();
      const Field& f = ds.field(QStringLiteral("Toplam"));
      EXPECT_EQ(f.isNull(), !total.has_value());
      if (total) EXPECT_EQ(f.asFloat(), *total);
      ds.next();
    }
  }
}

// Passes over many rows compare cells and read dates without making a value
// per cell; what they answer is what the made values say: texts compare
// exactly (a NULL text as an empty one), every other kind by its value.
TEST_P(DatasetReadTest, RowComparisonsAndDatesAgreeWithTheValues) {
  db->exec(QStringLiteral("INSERT INTO Degerler (Adi, Metin, Tam, Ondalik, Tarih) SELECT Adi, Metin, Tam, Ondalik, "
                          "Tarih FROM Degerler WHERE Adi IN ('empty texts', 'turkish letters', 'nulls')"));
  db->exec(QStringLiteral("INSERT INTO Degerler (Adi, Metin) VALUES ('lower case', :m)"),
           {{QStringLiteral("m"), QStringLiteral("iğüşöç ığüşöç ıi")}});
  Dataset ds(db.get(), QStringLiteral("SELECT Adi, Metin, Tam, Ondalik, Tarih FROM Degerler ORDER BY Kayit_No"));
  ds.open();
  const int n = ds.recordCount();
  ASSERT_EQ(n, int(kinds().size()) + 4);
  for (const char* name : {"Metin", "Tam", "Ondalik", "Tarih"}) {
    const Field& f = ds.field(QString::fromLatin1(name));
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        const QVariant va = ds.valueAt(a, f.index()), vb = ds.valueAt(b, f.index());
        const bool same = f.dataType() == FieldType::String ? va.toString() == vb.toString()
                                                         : va.isNull() == vb.isNull() && (va.isNull() || va == vb);
        EXPECT_EQ(ds.sameValueAt(a, b, f.index()), same) << name << " rows " << a << ", " << b;
      }
  }
  const int tarih = ds.field(QStringLiteral("Tarih")).index();
  for (int r = 0; r < n; ++r) {
    QDate day;
    QTime time;
    const QDateTime expected = ds.valueAt(r, tarih).toDateTime();
    ASSERT_EQ(ds.dateTimeAt(r, tarih, day, time), expected.isValid()) << r;
    if (expected.isValid()) EXPECT_EQ(QDateTime(day, time), expected) << r;
  }
  QDate day;
  QTime time;
  EXPECT_FALSE(ds.dateTimeAt(0, ds.field(QStringLiteral("Metin")).index(), day, time));
  EXPECT_FALSE(ds.sameValueAt(0, n, tarih));
}

// A field's typed getters read a browsed row's cells as the dataset keeps
// them; what they give must be what they give for the same values made (a
// row in editing holds made values), for every kind of cell. On SQLite a
// column also keeps a text its type cannot take, and an expression column
// takes the type of its first value (a number here) over texts after it.
TEST_P(DatasetReadTest, TypedGettersGiveWhatTheMadeValuesGive) {
  const bool sqlite = engine() == Engine::SQLite;
  if (sqlite)
    db->exec(
        QStringLiteral("INSERT INTO Degerler (Adi, Metin, Tam, Ondalik, Tarih, Bayrak) "
                       "VALUES ('texts elsewhere', '42', '12a', '1.5x', 'not a date', 'true')"));
  Dataset ds(db.get(), sqlite ? QStringLiteral("SELECT *, CASE WHEN Kayit_No = 1 THEN 2.5 ELSE Adi END AS Karisik "
                                               "FROM Degerler ORDER BY Kayit_No")
                              : QStringLiteral("SELECT * FROM Degerler ORDER BY Kayit_No"));
  ds.open();
  struct Seen {
    bool null;
    QString text;
    qint64 integer;
    double real;
    QDateTime when;
    bool flag;
  };
  const auto seen = [](const Field& f) {
    return Seen{f.isNull(), f.asString(), f.asInteger(), f.asFloat(), f.asDateTime(), f.asBoolean()};
  };
  int rows = 0;
  for (ds.first(); !ds.eof(); ds.next(), ++rows) {
    std::vector<Seen> browsed;
    for (const Field* f : ds.fields()) browsed.push_back(seen(*f));
    ds.edit();
    for (const Field* f : ds.fields()) {
      SCOPED_TRACE(ds.field(QStringLiteral("Adi")).asString().toStdString() + ", " + f->fieldName().toStdString());
      const Seen& b = browsed.at(size_t(f->index()));
      const Seen made = seen(*f);
      EXPECT_EQ(b.null, made.null);
      EXPECT_EQ(b.text.toStdString(), made.text.toStdString());
      EXPECT_EQ(b.text.isNull(), made.text.isNull());
      EXPECT_EQ(b.integer, made.integer);
      EXPECT_EQ(b.real, made.real);
      EXPECT_EQ(b.when, made.when);
      EXPECT_EQ(b.when.timeSpec(), made.when.timeSpec());
      EXPECT_EQ(b.flag, made.flag);
    }
    ds.cancel();
  }
  EXPECT_EQ(rows, int(kinds().size()) + (sqlite ? 1 : 0));
}

// Date-times stored as text are read in each form the system writes or
// meets: date only, minutes, seconds, a fraction, 'T' between; a text that
// names no real date or time of day reads as no value. PostgreSQL stores
// only real ones and hands them back in its own form.
TEST_P(DatasetReadTest, StoredDateTimesReadInEveryForm) {
  struct Case {
    const char* stored;
    QDateTime expected;  // invalid: no value
  };
  const QDate day(2024, 3, 15);
  std::vector<Case> cases = {
      {"2024-03-15", QDateTime(day, QTime(0, 0))},
      {"2024-03-15 13:45", QDateTime(day, QTime(13, 45))},
      {"2024-03-15T13:45:30", QDateTime(day, QTime(13, 45, 30))},
      {"2024-03-15 13:45:30.25", QDateTime(day, QTime(13, 45, 30, 250))},
      {"2024-03-15 13:45:30.123456", QDateTime(day, QTime(13, 45, 30, 123))},
      {"2024-02-29 23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
      {"0001-01-01 00:00:00", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
      {"9999-12-31 23:59:59.999", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))},
  };
  if (engine() == Engine::SQLite) {
    for (const char* odd : {"2023-02-29", "2024-13-01", "2024-00-10", "0000-01-01", "2024-01-01 24:00:00",
                            "2024-01-01 12:60", "2024-01-01 12:30:61", "2024-1-01", "2024-01-01 12:3x:00", "x"})
      cases.push_back({odd, QDateTime()});
  }
  db->exec(QStringLiteral("DELETE FROM Degerler"));
  for (const Case& c : cases)
    db->exec(QStringLiteral("INSERT INTO Degerler (Adi, Tarih) VALUES (:Adi, '%1')").arg(QLatin1String(c.stored)),
             {{QStringLiteral("Adi"), QString::fromLatin1(c.stored)}});
  Dataset ds(db.get(), QStringLiteral("SELECT Adi, Tarih FROM Degerler ORDER BY Kayit_No"));
  ds.open();
  ASSERT_EQ(ds.recordCount(), int(cases.size()));
  const Field& tarih = ds.field(QStringLiteral("Tarih"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(tarih.isNull(), !c.expected.isValid());
    EXPECT_EQ(tarih.asDateTime(), c.expected);
    EXPECT_EQ(tarih.value().isValid(), c.expected.isValid());
    if (c.expected.isValid()) EXPECT_EQ(tarih.value().toDateTime(), c.expected);
    ds.next();
  }
}

}  // namespace
