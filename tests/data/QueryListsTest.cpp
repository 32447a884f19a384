// The query helpers: statements built from key and value lists, values bound
// as parameters, names checked against the catalogue, and every row only
// when asked for by name.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <optional>

#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

// Gives each test below a small known stock table, one customer and one account. The tests count
// on these exact rows, so a change here shifts expected lists and counts such as the 4 of
// recordCount, and the literal codes A1, A2, A3 and B1 are repeated in several of them.
class QueryHelpers : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here. Without the check the inserts below would go on with a database that may not be set
    // up.
    if (HasFatalFailure()) return;
    // A null pointer stands for NULL and "" for empty text. A2 and A3 differ in just this way in
    // Depo_Kodu, which lets the tests show that an empty search value matches both. "O'Brien" puts
    // a quote into stored data.
    const char* rows[][6] = {
        // Mal_Kodu, Mal_Adi, Barkod, Depo_Kodu, Taksit_Say, Son_Alis_Tar
        {"A1", "Kalem", "111", "MERKEZ", "7", "2024-03-05 00:00:00"},
        {"A2", "Kağıt", "222", nullptr, nullptr, nullptr},
        {"A3", "Kalemlik", "333", "", "0", nullptr},
        {"B1", "O'Brien", "444", "ŞUBE", "8", nullptr},
    };
    for (const auto& r : rows) {
      SqlParams p;
      const char* names[] = {"k", "a", "b", "d", "g", "t"};
      for (int i = 0; i < 6; ++i) {
        // A null entry becomes an invalid QVariant, while "" becomes an empty but non-null string,
        // so the two stay apart when they are bound.
        QVariant v = r[i] ? QVariant(QString::fromUtf8(r[i])) : QVariant();
        // Column 4 is bound as a number and column 5 as a date and time, not as text: "7" goes in
        // as 7. An entry that is null skips both conversions and stays NULL.
        if (i == 4 && r[i]) v = QString::fromUtf8(r[i]).toInt();
        if (i == 5 && r[i]) v = QDateTime::fromString(QString::fromUtf8(r[i]), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The names run parallel to the row's entries: entry 3 goes with "d", which the statement
        // below places in Depo_Kodu. A new column needs an entry in the rows, in the names, in the
        // column list and in both loop and array bounds.
        p.append({QString::fromLatin1(names[i]), v});
      }
      db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod, Depo_Kodu, Taksit_Say, Son_Alis_Tar) "
                              "VALUES (:k, :a, :b, :d, :g, :t)"),
               p);
    }
    // The customer carries the account code 120.01 that the next insert creates, so a customer can
    // be looked up by its own number or by that code.
    db->exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ayşe', '120.01')"));
    db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Cins) VALUES ('120.01', 'Müşteri')"));
    createModules();
  }

  // Walks the whole dataset from its first row and leaves it at the end, so a caller that needs a
  // current row must move back itself. The dataset's field list has to include Mal_Kodu.
  QStringList codes(Dataset& d) {
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << d.field(QStringLiteral("Mal_Kodu")).asString();
    return out;
  }
  // Reads the table through a dataset of its own, so that checking what is left does not disturb
  // the dataset a test is working with. The codes come back in order and can be compared with a
  // list directly.
  QStringList remaining() {
    Dataset d(db.get(), QStringLiteral("SELECT Mal_Kodu FROM Stok ORDER BY Mal_Kodu"));
    d.open();
    return codes(d);
  }
};

// Runs Sorgu_Ac in its text form, where ";" separates keys and values by position, and checks the
// statement, the rows and one bound parameter together. With keys "Depo_Kodu;Mal_Kodu" and values
// ";A3" the first value is empty, so its condition gains "or Depo_Kodu is Null", and the second is
// the plain comparison with A3.
TEST_P(QueryHelpers, SorguAcBuildsOneBoundConditionPerKey) {
  struct Case {
    const char* keys;
    const char* values;
    // With like set, the value matches as a beginning: "ka" is bound as "ka%". With orderByKeys
    // set, the keys also become the Order By list, NULLs first.
    bool like, orderByKeys;
    const char* fields;
    // Compared character for character, line breaks included, and the same text is expected on
    // both engines.
    const char* sql;
    QStringList found;  // Mal_Kodu of the rows, in order when ordered
    const char* param;  // a parameter and the value it holds
    // The value after it has been fitted to the column: "7" is expected as the number 7 and
    // "05.03.2024" as midnight of that day. Text keeps its spelling, so "merkez" is bound in small
    // letters and still finds MERKEZ; the case is ignored by the comparison, not by changing the
    // value.
    QVariant paramValue;
  } cases[] = {
      {"Mal_Kodu",
       "A1",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Kodu =:Mal_Kodu)",
       {"A1"},
       "Mal_Kodu",
       QStringLiteral("A1")},
      {"Mal_Kodu;Depo_Kodu",
       "A1;merkez",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Kodu =:Mal_Kodu)\n and (Depo_Kodu =:Depo_Kodu)",
       {"A1"},
       "Depo_Kodu",
       QStringLiteral("merkez")},
      // A key without a value, and an empty value: NULL or empty text.
      {"Mal_Kodu;Depo_Kodu",
       "A2",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Kodu =:Mal_Kodu)\n and (Depo_Kodu =:Depo_Kodu or Depo_Kodu is Null)",
       {"A2"},
       "Depo_Kodu",
       QString()},
      {"Mal_Kodu;Depo_Kodu",
       "A3",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Kodu =:Mal_Kodu)\n and (Depo_Kodu =:Depo_Kodu or Depo_Kodu is Null)",
       {"A3"},
       "Depo_Kodu",
       QStringLiteral("")},
      {"Depo_Kodu;Mal_Kodu",
       ";A3",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Depo_Kodu =:Depo_Kodu or Depo_Kodu is Null)\n and (Mal_Kodu =:Mal_Kodu)",
       {"A3"},
       "Depo_Kodu",
       QString()},
      {"Mal_Adi",
       "ka",
       true,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Adi like :Mal_Adi ESCAPE '!')",
       {"A1", "A2", "A3"},
       "Mal_Adi",
       QStringLiteral("ka%")},
      {"Mal_Adi",
       "KALEM",
       true,
       true,
       "*",
       "Select * From Stok\n Where (Mal_Adi like :Mal_Adi ESCAPE '!')\n Order By Mal_Adi NULLS FIRST",
       {"A1", "A3"},
       "Mal_Adi",
       QStringLiteral("KALEM%")},
      {"Mal_Adi",
       "ka",
       true,
       true,
       "Top 1 Mal_Kodu,Mal_Adi",
       "Select Mal_Kodu,Mal_Adi From Stok\n Where (Mal_Adi like :Mal_Adi ESCAPE '!')\n Order By Mal_Adi NULLS FIRST\n LIMIT 1",
       {"A2"},
       "Mal_Adi",
       QStringLiteral("ka%")},
      {"Taksit_Say",
       "8",
       true,
       false,
       "*",
       "Select * From Stok\n Where (CAST(Taksit_Say AS TEXT) like :Taksit_Say ESCAPE '!')",
       {"B1"},
       "Taksit_Say",
       QStringLiteral("8%")},
      // Numbers and dates as the columns hold them; an empty number is 0.
      {"Taksit_Say",
       "7",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Taksit_Say =:Taksit_Say)",
       {"A1"},
       "Taksit_Say",
       qlonglong(7)},
      {"Taksit_Say;Mal_Kodu",
       ";A3",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Taksit_Say =:Taksit_Say or Taksit_Say is Null)\n and (Mal_Kodu =:Mal_Kodu)",
       {"A3"},
       "Taksit_Say",
       qlonglong(0)},
      {"Son_Alis_Tar",
       "05.03.2024",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Son_Alis_Tar =:Son_Alis_Tar)",
       {"A1"},
       "Son_Alis_Tar",
       QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"Son_Alis_Tar;Mal_Kodu",
       ";A2",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Son_Alis_Tar =:Son_Alis_Tar or Son_Alis_Tar is Null)\n and (Mal_Kodu =:Mal_Kodu)",
       {"A2"},
       "Mal_Kodu",
       QStringLiteral("A2")},
      // A quote is data, never statement text.
      {"Mal_Adi",
       "O'Brien",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Adi =:Mal_Adi)",
       {"B1"},
       "Mal_Adi",
       QStringLiteral("O'Brien")},
      {"Mal_Adi",
       "x' or '1'='1",
       false,
       false,
       "*",
       "Select * From Stok\n Where (Mal_Adi =:Mal_Adi)",
       {},
       "Mal_Adi",
       QStringLiteral("x' or '1'='1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " = " + c.values);
    // A new dataset for each case, so that no statement or parameter of the case before can make a
    // check pass.
    Dataset q;
    const bool found =
        TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Stok"), q, QString::fromUtf8(c.keys),
                               QString::fromUtf8(c.values), true, QString::fromUtf8(c.fields), c.like, c.orderByKeys);
    EXPECT_EQ(q.sql(), QString::fromUtf8(c.sql));
    // An empty found list doubles as the expectation that Sorgu_Ac returns false.
    EXPECT_EQ(found, !c.found.isEmpty());
    QStringList got = codes(q);
    // Without an Order By the engine may return rows in any order, so the codes are sorted to
    // match the lists, which are written in sorted order. In the ordered cases the order itself is
    // under test: "Top 1" on "ka" must give A2, because Kağıt sorts before Kalem.
    if (!c.orderByKeys) got.sort();
    EXPECT_EQ(got, c.found);
    EXPECT_EQ(q.param(QString::fromLatin1(c.param)), c.paramValue);
  }
}

// The argument after the values says whether the caller wants to know if rows were found. With
// false the result is false even though the dataset is open and holds A1, so false there must not
// be read as "nothing found".
TEST_P(QueryHelpers, SorguAcFieldListAndCountWish) {
  Dataset q;
  EXPECT_FALSE(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Stok"), q, QStringLiteral("Mal_Kodu"),
                                      QStringLiteral("A1"), false, QStringLiteral("Mal_Kodu, Mal_Adi")));
  // The checks below read the open dataset, so the test stops here if it is closed.
  ASSERT_TRUE(q.active());
  EXPECT_EQ(q.recordCount(), 1);
  ASSERT_EQ(q.fieldCount(), 2);
  EXPECT_EQ(q.fields().at(1)->asString(), QStringLiteral("Kalem"));
}

// Covers the divide between the helpers that need a condition and the ones named for all rows, for
// opening and for deleting. The deletion of all rows comes last because it empties the table the
// other checks count on.
TEST_P(QueryHelpers, EveryRowOnlyWhenAskedForByName) {
  Dataset q;
  // An empty value list is a mistake of the caller, not "every row".
  EXPECT_THROW(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Stok"), q, QStringLiteral("Mal_Kodu"), {}),
               DatabaseError);
  EXPECT_THROW(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Stok"), q, {}, {}), DatabaseError);
  // Both refused calls came before anything had opened this dataset, and it must still be closed.
  EXPECT_FALSE(q.active());

  EXPECT_TRUE(TFormAnaForm::openAllRows(DataModule1->ADOZNT, QStringLiteral("Stok"), q));
  EXPECT_EQ(q.recordCount(), 4);
  // "Top 1" in the field list is taken out and comes back as a LIMIT at the end of the statement.
  // It applies after the descending order, so the one row is B1 and not A1.
  EXPECT_TRUE(TFormAnaForm::openAllRows(DataModule1->ADOZNT, QStringLiteral("Stok"), q, true,
                                        QStringLiteral("Top 1 *"), QStringLiteral("Mal_Kodu Desc")));
  EXPECT_EQ(q.sql(), QStringLiteral("Select * From Stok\nOrder By Mal_Kodu Desc\n LIMIT 1"));
  EXPECT_EQ(codes(q), QStringList{QStringLiteral("B1")});
  // False because no answer was wished for; the customer row is there all the same, as the next
  // line shows.
  EXPECT_FALSE(TFormAnaForm::openAllRows(DataModule1->ADOZNT, QStringLiteral("Musteri"), q, false));
  EXPECT_EQ(q.recordCount(), 1);

  EXPECT_THROW(TFormAnaForm::Kayit_Sil(DataModule1->ADOZNT, QStringLiteral("Stok"), QStringLiteral("Mal_Kodu"), {}),
               DatabaseError);
  // The count is taken between the refused delete and the intended one, so a refusal that had
  // already removed rows would show.
  EXPECT_EQ(remaining().size(), 4);
  TFormAnaForm::deleteAllRows(DataModule1->ADOZNT, QStringLiteral("Stok"));
  EXPECT_TRUE(remaining().isEmpty());
}

// Table, key, field and order names become part of the statement and cannot be bound as
// parameters, so an unknown one has to be refused before anything runs. Each case spoils one
// argument and keeps the others valid, which ties the exception to that argument. The last three
// cases have good names but values that do not fit them.
TEST_P(QueryHelpers, NamesFromCallersAreCheckedAgainstTheCatalogue) {
  struct Case {
    const char* table;
    const char* keys;
    const char* values;
    const char* fields;
    const char* orderBy;
  } cases[] = {
      {"Stokk", "Mal_Kodu", "A1", "*", ""},
      {"Stok; DELETE FROM Stok", "Mal_Kodu", "A1", "*", ""},
      {"Stok", "Mal_Kod", "A1", "*", ""},
      {"Stok", "Mal_Kodu=Mal_Kodu or 1", "A1", "*", ""},
      {"Stok", "Mal_Kodu", "A1", "Mal_Kodu,Fiyatt", ""},
      {"Stok", "Mal_Kodu", "A1", "(SELECT 1)", ""},
      {"Stok", "Mal_Kodu", "A1", "*", "Fiyatt"},
      {"Stok", "Mal_Kodu", "A1", "*", "Satis_Fiyat1; DELETE FROM Stok"},
      {"Stok", "Mal_Kodu", "A1;MERKEZ", "*", ""},  // more values than keys
      {"Stok", "Taksit_Say", "yedi", "*", ""},     // not a number
      {"Stok", "Son_Alis_Tar", "dün", "*", ""},    // not a date
  };
  Dataset q;
  // Opens the dataset on B1 first, so that there is a statement and an open state that a refused
  // call could spoil.
  ASSERT_TRUE(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Stok"), q, QStringLiteral("Mal_Kodu"),
                                     QStringLiteral("B1")));
  const QString before = q.sql();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " / " + c.keys + " / " + c.fields + " / " + c.orderBy);
    // The order flag is set only when the case gives an order text, so cases with an empty one do
    // not ask for any ordering.
    EXPECT_THROW(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QString::fromUtf8(c.table), q, QString::fromUtf8(c.keys),
                                        QString::fromUtf8(c.values), true, QString::fromUtf8(c.fields), false,
                                        *c.orderBy != 0, QString::fromUtf8(c.orderBy)),
                 DatabaseError);
    // A refused call leaves the dataset as it was.
    EXPECT_EQ(q.sql(), before);
    EXPECT_TRUE(q.active());
  }
  EXPECT_THROW(TFormAnaForm::Kayit_Sil(DataModule1->ADOZNT, QStringLiteral("Stok"), QStringLiteral("Mal_Kod"),
                                       QStringLiteral("A1")),
               DatabaseError);
  EXPECT_THROW(TFormAnaForm::deleteAllRows(DataModule1->ADOZNT, QStringLiteral("Stok s, Musteri")), DatabaseError);
  // The key name of a one-row look-up goes through the same kind of check as the list helpers.
  EXPECT_THROW(DataModule2->Stok_Bul(QStringLiteral("A1"), true, QStringLiteral("Mal_Kodu or 1=1")), DatabaseError);
  // Some of the names above carried a DELETE or a condition that is true for all rows. Four rows
  // left shows that none of it ran.
  EXPECT_EQ(remaining().size(), 4);
}

// The deletes build on each other: every step starts from the rows the step before has left, so
// their order matters.
TEST_P(QueryHelpers, KayitSilDeletesByEveryKey) {
  TFormAnaForm::Kayit_Sil(DataModule1->ADOZNT, QStringLiteral("Stok"), QStringLiteral("Mal_Kodu"),
                          QStringLiteral("A1"));
  // The delete goes through the module's ADOQuerySil, which still holds the statement afterwards.
  EXPECT_EQ(DataModule2->ADOQuerySil.sql(), QStringLiteral("Delete From Stok Where (Mal_Kodu =:Mal_Kodu)"));
  EXPECT_EQ(remaining(), (QStringList{"A2", "A3", "B1"}));

  // Two keys and one value: the second key takes an empty value, which
  // matches NULL or empty text; it narrows the delete instead of dropping
  // out of it.
  TFormAnaForm::Kayit_Sil(DataModule1->ADOZNT, QStringLiteral("Stok"), QStringLiteral("Mal_Adi;Depo_Kodu"),
                          QStringLiteral("O'Brien"));
  EXPECT_EQ(DataModule2->ADOQuerySil.sql(),
            QStringLiteral("Delete From Stok Where (Mal_Adi =:Mal_Adi)\n and "
                           "(Depo_Kodu =:Depo_Kodu or Depo_Kodu is Null)"));
  // Nothing goes: O'Brien is row B1, whose Depo_Kodu is ŞUBE, neither NULL nor empty. Had the
  // second key been dropped, B1 would be gone.
  EXPECT_EQ(remaining(), (QStringList{"A2", "A3", "B1"}));
  // The trailing ";" gives an explicit empty second value, which matches the NULL in A2's
  // Depo_Kodu.
  TFormAnaForm::Kayit_Sil(DataModule1->ADOZNT, QStringLiteral("Stok"), QStringLiteral("Mal_Kodu;Depo_Kodu"),
                          QStringLiteral("A2;"));
  EXPECT_EQ(remaining(), (QStringList{"A3", "B1"}));
  // A3's Depo_Kodu holds an empty text, which the missing value matches too.
  TFormAnaForm::Kayit_Sil(DataModule1->ADOZNT, QStringLiteral("Stok"), QStringLiteral("Mal_Kodu;Depo_Kodu"),
                          QStringLiteral("A3"));
  EXPECT_EQ(remaining(), (QStringList{"B1"}));
}

// Sql_Calistir appends the key conditions to a statement given by the caller, with values before
// keys in its arguments. The prices 2 and 3 mark which updates reached the table: 2 for those
// allowed to run, 3 for those that must be refused.
TEST_P(QueryHelpers, SqlCalistirAddsKeyConditions) {
  Connection& c = DataModule1->ADOZNT;
  EXPECT_TRUE(DataModule2->Sql_Calistir(c, QStringLiteral("Update Stok Set Satis_Fiyat1=2"),
                                        QStringLiteral("A1;MERKEZ"), true, QStringLiteral("Mal_Kodu;Depo_Kodu")));
  EXPECT_EQ(DataModule2->ADOQueryIslem.sql(),
            QStringLiteral("Update Stok Set Satis_Fiyat1=2\n Where Mal_Kodu=:Mal_Kodu\n and Depo_Kodu=:Depo_Kodu"));
  // No row has the code Z9, so the statement runs, changes nothing and returns false where a
  // result was asked for.
  EXPECT_FALSE(DataModule2->Sql_Calistir(c, QStringLiteral("Update Stok Set Satis_Fiyat1=2"), QStringLiteral("Z9"),
                                         true, QStringLiteral("Mal_Kodu")));
  // One row, A1, from the first update; the second one added none.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Satis_Fiyat1 = 2")).toInt(), 1);

  // Keys without values, or keys on a statement whose table is not known,
  // are refused before anything runs.
  EXPECT_THROW(DataModule2->Sql_Calistir(c, QStringLiteral("Update Stok Set Satis_Fiyat1=3"), {}, false,
                                         QStringLiteral("Mal_Kodu")),
               DatabaseError);
  EXPECT_THROW(DataModule2->Sql_Calistir(c, QStringLiteral("Update Stok Set Satis_Fiyat1=3"), QStringLiteral("A1"),
                                         false, QStringLiteral("Mal_Kod")),
               DatabaseError);
  // The statement begins with With, so its table is not recognised and the key cannot be checked
  // against it, although Mal_Kodu is a real column of Stok.
  EXPECT_THROW(DataModule2->Sql_Calistir(c, QStringLiteral("With x As (Select 1) Update Stok Set Satis_Fiyat1=3"),
                                         QStringLiteral("A1"), false, QStringLiteral("Mal_Kodu")),
               DatabaseError);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Satis_Fiyat1 = 3")).toInt(), 0);

  // A statement of its own runs as written, schema statements included.
  DataModule2->Sql_Calistir(c, QStringLiteral("CREATE TABLE Deneme (Kod VARCHAR(10))"));
  EXPECT_TRUE(c.hasTable(QStringLiteral("Deneme")));
  // Values without keys have no column to go with.
  EXPECT_THROW(DataModule2->Sql_Calistir(c, QStringLiteral("Delete From Deneme"), QStringLiteral("x")), DatabaseError);
}

// Runs the same checks on each look-up, through pointers to the method and to the dataset it
// fills.
TEST_P(QueryHelpers, OneRowLookupsBindTheirValue) {
  struct Case {
    // Default arguments do not work through a pointer to a member function, so the calls below
    // pass all four arguments, the field list "*" included.
    bool (TDataModule2::*find)(const QString&, bool, const QString&, const QString&);
    Dataset TDataModule2::*dataset;
    const char* table;
    const char* key;
    const char* value;
  } cases[] = {
      {&TDataModule2::Stok_Bul, &TDataModule2::TableStok, "Stok", "Mal_Kodu", "A1"},
      {&TDataModule2::Stok_Bul, &TDataModule2::TableStok, "Stok", "Barkod", "444"},
      {&TDataModule2::Musteri_Bul, &TDataModule2::TableMusteri, "Musteri", "Musteri_No", "M1"},
      {&TDataModule2::Musteri_Bul, &TDataModule2::TableMusteri, "Musteri", "Cari_Kod", "120.01"},
      {&TDataModule2::Cari_Kod_Bul, &TDataModule2::TableCariKod, "Cari_Kod", "Cari_Kod", "120.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.key);
    const QString key = QString::fromLatin1(c.key);
    Dataset& d = DataModule2->*(c.dataset);
    EXPECT_TRUE((DataModule2->*(c.find))(QString::fromUtf8(c.value), true, key, QStringLiteral("*")));
    // %2 is used twice, for the column and its parameter: the second case gives "Select * From
    // Stok Where Barkod=:Barkod".
    EXPECT_EQ(d.sql(), QStringLiteral("Select * From %1 Where %2=:%2").arg(QString::fromLatin1(c.table), key));
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.connection(), &DataModule1->ADOZNT);
    // As statement text this value would be true for all rows; bound as a parameter it is only an
    // odd code that no row has. The look-up returns false and leaves its dataset open on an empty
    // result.
    EXPECT_FALSE((DataModule2->*(c.find))(QStringLiteral("x' or '1'='1"), true, key, QStringLiteral("*")));
    EXPECT_TRUE(d.isEmpty());
    // A look-up without a value is refused and does not fall back to all rows or to the rows
    // holding NULL.
    EXPECT_THROW((DataModule2->*(c.find))(QString(), true, key, QStringLiteral("*")), DatabaseError);
  }

  // Every row, or the first one to append after, only by name.
  EXPECT_TRUE(DataModule2->findAllStock(true, QStringLiteral("Top 1 *")));
  EXPECT_EQ(DataModule2->TableStok.sql(), QStringLiteral("Select * From Stok\n LIMIT 1"));
  EXPECT_EQ(DataModule2->TableStok.recordCount(), 1);
  EXPECT_TRUE(DataModule2->findAllCustomers(true));
  // False again because the result was not asked for; the next line finds the account row in the
  // dataset.
  EXPECT_FALSE(DataModule2->findAllCurrentAccounts(false));
  EXPECT_EQ(DataModule2->TableCariKod.recordCount(), 1);
  db->exec(QStringLiteral("DELETE FROM Stok"));
  // On an empty table the same call that returned true above returns false.
  EXPECT_FALSE(DataModule2->findAllStock(true, QStringLiteral("Top 1 *")));
}

// Kaydetme_Sor asks only when the dataset has something to save, and returns true only when the
// save went through. A No and a failed save both give false and both end the editing.
TEST_P(QueryHelpers, KaydetmeSorSavesOnlyWhenTheUserSaysYes) {
  Dataset d(db.get());
  d.setSql(QStringLiteral("SELECT * FROM Stok WHERE Mal_Kodu = 'A1'"));
  d.open();
  {
    // Script records the dialogs shown and supplies the answers. This one lives in its own block,
    // so it is gone before the cases below create theirs.
    dialogs::Script script;
    EXPECT_FALSE(TFormAnaForm::Kaydetme_Sor(d, QStringLiteral("Stok")));  // browsing: nothing asked
    EXPECT_TRUE(script.shown().isEmpty());
  }
  // The cases depend on their order. The first one stores "Kurşun Kalem"; the later two type
  // "Silgi", which must not reach the table, so the stored name stays the same in all three.
  struct Case {
    dialogs::Answer answer;
    bool failSave;
    bool result;
    const char* stored;
    int messages;  // the question, and the reason of a failed save
  } cases[] = {
      {dialogs::Answer::Yes, false, true, "Kurşun Kalem", 1},
      {dialogs::Answer::No, false, false, "Kurşun Kalem", 1},
      {dialogs::Answer::Yes, true, false, "Kurşun Kalem", 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Set again in each round, because it refers to the case of that round. Throwing from
    // beforePost makes the save fail before the row is written.
    d.beforePost = [&c](Dataset&) {
      if (c.failSave) throw DatabaseError(QStringLiteral("Kayıt yazılamadı"));
    };
    d.edit();
    d.field(QStringLiteral("Mal_Adi")).setValue(n == 0 ? QStringLiteral("Kurşun Kalem") : QStringLiteral("Silgi"));
    dialogs::Script script;
    script.answer(c.answer);
    EXPECT_EQ(TFormAnaForm::Kaydetme_Sor(d, QStringLiteral("Stok")), c.result);
    // Holds after a failed save too: the dataset does not stay in editing with the rejected value.
    EXPECT_EQ(d.state(), DatasetState::Browse);
    // Stops the test on a wrong number of messages, since the checks below read them by position.
    ASSERT_EQ(script.shown().size(), c.messages);
    EXPECT_EQ(script.shown().at(0).text, QStringLiteral("Stok Bilgilerini Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Bilgi Kaydetme"));
    if (c.messages > 1) {
      EXPECT_TRUE(script.shown().at(1).text.contains(QStringLiteral("Kayıt yazılamadı")));
    }
    // Asks the database itself, since the dataset's own copy would not prove what was stored.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'A1'")).toString(),
              QString::fromUtf8(c.stored));
    ++n;
  }
}

// Values our own code passes as pairs may hold any character: ";" no longer
// splits them, "%", "_", "\" and "!" match only themselves in a search, and a
// quote stays data.
TEST_P(QueryHelpers, HostileValuesAreDataInTheListForm) {
  const QStringList hostile = {QStringLiteral("A;1"),  QStringLiteral("50%"), QStringLiteral("A_1"),
                               QStringLiteral("A\\1"), QStringLiteral("O'1"), QStringLiteral("A!1")};
  // Rows a wildcard or a split value would also find.
  const QStringList decoys = {QStringLiteral("A;"),  QStringLiteral("50X"), QStringLiteral("AB1"),
                              QStringLiteral("A\\"), QStringLiteral("A!"),  QStringLiteral("O''1")};
  // Depo_Kodu gets "D;" before the code, so the second pair in the tests below holds a ";" as
  // well.
  for (const QString& kod : hostile + decoys)
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Depo_Kodu) VALUES (:k, :a, :d)"),
             {{QStringLiteral("k"), kod},
              {QStringLiteral("a"), QString(kod + QStringLiteral(" adı"))},
              {QStringLiteral("d"), QString(QStringLiteral("D;") + kod)}});
  Connection& c = DataModule1->ADOZNT;
  // An empty list with its type spelled out, so that the call at the end reaches the form that
  // takes pairs.
  const querylists::KeyValues none;
  for (const QString& kod : hostile) {
    SCOPED_TRACE(kod.toStdString());
    const QString depo = QStringLiteral("D;") + kod;
    Dataset q;
    // Here all of the code is compared, so exactly one row may answer, decoys or not.
    EXPECT_TRUE(querylists::open(c, QStringLiteral("Stok"), q, {{QStringLiteral("Mal_Kodu"), kod}}, true));
    EXPECT_EQ(codes(q), QStringList{kod});
    EXPECT_TRUE(TFormAnaForm::Sorgu_Ac(c, QStringLiteral("Stok"), q,
                                       {{QStringLiteral("Mal_Kodu"), kod}, {QStringLiteral("Depo_Kodu"), depo}}));
    EXPECT_EQ(codes(q), QStringList{kod});
    // A search by the beginning of the code finds the codes that begin with
    // it, its characters taken as they are.
    for (const QString& start : {kod, kod.left(2)}) {
      // For "A_1" the two beginnings are "A_1" and "A_". Taken as a wildcard, "_" would let "A_"
      // find AB1, A1 and others; taken as itself it finds A_1 alone. For "50%" the short beginning
      // is "50", which rightly finds 50X too.
      SCOPED_TRACE(start.toStdString());
      EXPECT_TRUE(TFormAnaForm::Sorgu_Ac(c, QStringLiteral("Stok"), q, {{QStringLiteral("Mal_Kodu"), start}}, true,
                                         QStringLiteral("*"), true));
      QStringList expected;
      // The expected codes are worked out in plain C++ from all the rows in the table, independent
      // of how the engine treats patterns.
      for (const QString& k : QStringList{"A1", "A2", "A3", "B1"} + hostile + decoys)
        if (k.startsWith(start)) expected << k;
      QStringList got = codes(q);
      got.sort();
      expected.sort();
      EXPECT_EQ(got, expected);
      // The same search as an update: run returns the number of rows changed, which must equal the
      // number found. It writes Satis_Fiyat2 and leaves Satis_Fiyat1 for the exact updates, which
      // are counted after the loop.
      EXPECT_EQ(querylists::run(c, DataModule2->ADOQueryIslem, QStringLiteral("Update Stok Set Satis_Fiyat2=1"),
                                {{QStringLiteral("Mal_Kodu"), start}}, true),
                expected.size());
    }
    EXPECT_EQ(querylists::run(c, DataModule2->ADOQueryIslem, QStringLiteral("Update Stok Set Satis_Fiyat1=5"),
                              {{QStringLiteral("Mal_Kodu"), kod}, {QStringLiteral("Depo_Kodu"), depo}}),
              1);
    // The one-row look-ups bind their value too.
    EXPECT_TRUE(DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu")));
    EXPECT_EQ(codes(DataModule2->TableStok), QStringList{kod});
  }
  // Each round changed one row; as many changed rows as hostile codes means that no round hit
  // another's row or a decoy.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Satis_Fiyat1 = 5")).toInt(), hostile.size());
  // The text form cannot tell "A;1" from two values, and refuses it.
  Dataset q;
  EXPECT_THROW(TFormAnaForm::Sorgu_Ac(c, QStringLiteral("Stok"), q, QStringLiteral("Mal_Kodu"), QStringLiteral("A;1")),
               DatabaseError);
  // Deleting by the pairs deletes that row alone; no pairs is refused.
  for (const QString& kod : hostile)
    TFormAnaForm::Kayit_Sil(c, QStringLiteral("Stok"), {{QStringLiteral("Mal_Kodu"), kod}});
  EXPECT_THROW(TFormAnaForm::Kayit_Sil(c, QStringLiteral("Stok"), none), DatabaseError);
  QStringList left = remaining();
  QStringList expectedLeft = QStringList{"A1", "A2", "A3", "B1"} + decoys;
  // Both lists are sorted here by the same rule, because the database may place signs such as ";"
  // or "!" in another order than QString does.
  left.sort();
  expectedLeft.sort();
  EXPECT_EQ(left, expectedLeft);
}

// A look-up that would re-point a dataset holding a change not yet saved
// refuses, and the change stays; a dataset in editing without a change is
// given up as before.
TEST_P(QueryHelpers, ALookUpNeverDropsAPendingChange) {
  struct Case {
    const char* name;
    // A reference to the module's own dataset, the one the look-up would re-point, so the checks
    // see what happened to it.
    Dataset& dataset;
    std::function<void()> point;   // puts the dataset on a row
    std::function<void()> lookUp;  // what would re-point it
    const char* field;
  };
  TDataModule2& m = *DataModule2;
  Connection& c = DataModule1->ADOZNT;
  // Editing a card edits its extra-codes row too.
  fixtures::createTables(*db, {"Stok_Ozel_Kod"});
  // The table was created through db, so the connection has to drop what it remembers of the
  // catalogue before it can count on seeing it.
  c.forgetCatalogue();
  // The look-ups aim at another row, at the first of all rows, or, for Cari_Kod_Bul, at the very
  // row being edited. The change is kept in each case, so the refusal does not depend on where the
  // look-up leads.
  const Case cases[] = {
      {"Stok_Bul", m.TableStok, [&] { m.Stok_Bul(QStringLiteral("A1"), true, QStringLiteral("Mal_Kodu")); },
       [&] { m.Stok_Bul(QStringLiteral("A2"), true, QStringLiteral("Mal_Kodu")); }, "Mal_Adi"},
      {"findAllStock", m.TableStok, [&] { m.Stok_Bul(QStringLiteral("A1"), true, QStringLiteral("Mal_Kodu")); },
       [&] { m.findAllStock(true, QStringLiteral("Top 1 *")); }, "Mal_Adi"},
      {"Musteri_Bul", m.TableMusteri, [&] { m.Musteri_Bul(QStringLiteral("M1"), true, QStringLiteral("Musteri_No")); },
       [&] { m.Musteri_Bul(QStringLiteral("120.01"), true, QStringLiteral("Cari_Kod")); }, "Ad"},
      {"Cari_Kod_Bul", m.TableCariKod,
       [&] { m.Cari_Kod_Bul(QStringLiteral("120.01"), true, QStringLiteral("Cari_Kod")); },
       [&] { m.Cari_Kod_Bul(QStringLiteral("120.01"), true, QStringLiteral("Cari_Kod")); }, "Cins"},
      {"Sorgu_Ac", m.TableStok, [&] { m.Stok_Bul(QStringLiteral("A1"), true, QStringLiteral("Mal_Kodu")); },
       [&] {
         TFormAnaForm::Sorgu_Ac(c, QStringLiteral("Stok"), m.TableStok,
                                {{QStringLiteral("Mal_Kodu"), QStringLiteral("B1")}});
       },
       "Mal_Adi"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QString field = QString::fromLatin1(k.field);
    // A new row not yet saved needs the same protection as a changed one, so each look-up is tried
    // against both.
    for (const bool inserting : {false, true}) {
      k.point();
      const QString sql = k.dataset.sql();
      inserting ? k.dataset.append() : k.dataset.edit();
      k.dataset.field(field).setValue(QStringLiteral("Yeni Değer"));
      // Turns the exception into a value so that its message can be checked. Only UserError is
      // caught; any other exception leaves the lambda and fails the test.
      const std::optional<UserError> refused = [&]() -> std::optional<UserError> {
        try {
          k.lookUp();
        } catch (const UserError& e) {
          return e;
        }
        return std::nullopt;
      }();
      // The message is read through the optional next, so an empty one must stop the test here.
      ASSERT_TRUE(refused.has_value());
      EXPECT_TRUE(refused->message().contains(QStringLiteral("kaydedilmemiş bir değişiklik")))
          << refused->message().toStdString();
      EXPECT_EQ(k.dataset.state(), inserting ? DatasetState::Insert : DatasetState::Edit);
      EXPECT_EQ(k.dataset.field(field).asString(), QStringLiteral("Yeni Değer"));
      EXPECT_EQ(k.dataset.sql(), sql);
      // Gives up the change, otherwise the look-up in point() would itself be refused in the next
      // round.
      k.dataset.cancel();
    }
    // Nothing typed yet: nothing is lost, and the look-up goes ahead.
    k.point();
    k.dataset.edit();
    k.lookUp();
    // The open edit was given up by the look-up, without a cancel by the caller.
    EXPECT_EQ(k.dataset.state(), DatasetState::Browse);
  }
}

// Runs each test once per engine, so expected statements and results have to hold for both SQLite
// and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, QueryHelpers, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineName);

}  // namespace
