#include "schema/Model.h"

#include <gtest/gtest.h>

#include "platform/Database.h"

using namespace schema;

// An index column written "<Column> or <value>" holds Coalesce(<Column>,
// <value>), named as the column, on both engines; the other columns stay
// as they are.
TEST(SchemaModel, AnIndexColumnMayHoldAValueInPlaceOfNull) {
  const QVector<TableDef> t = parseTables(QStringLiteral(R"(
table Belge
  Kayit_No   int identity
  Tarih      datetime
  No         nvarchar(25)
  Sayi       float
  index Belge_No (Tarih, No or '', Kayit_No)
  index Belge_Sayi (Tarih nulls first, Sayi or 0)
)"),
                                          QStringLiteral("deneme.tables"));
  ASSERT_EQ(t.size(), 1);
  const TableDef& b = t[0];
  ASSERT_EQ(b.indexes.size(), 2);
  EXPECT_EQ(b.indexes[0].columns,
            QStringList({QStringLiteral("Tarih"), QStringLiteral("No"), QStringLiteral("Kayit_No")}));
  for (const Engine e : {Engine::SQLite, Engine::PostgreSQL})
    EXPECT_EQ(createIndexSql(b, b.indexes[0], Dialect(e)),
              QStringLiteral("CREATE INDEX Belge_No ON Belge (Tarih, (Coalesce(No, '')), Kayit_No)"));
  EXPECT_EQ(createIndexSql(b, b.indexes[1], Dialect(Engine::PostgreSQL)),
            QStringLiteral("CREATE INDEX Belge_Sayi ON Belge (Tarih NULLS FIRST, (Coalesce(Sayi, 0)))"));
  EXPECT_EQ(createIndexSql(b, b.indexes[1], Dialect(Engine::SQLite)),
            QStringLiteral("CREATE INDEX Belge_Sayi ON Belge (Tarih, (Coalesce(Sayi, 0)))"));
}

TEST(SchemaModel, ReadsTablesColumnsIndexesAndSeeds) {
  const QVector<TableDef> t = parseTables(QStringLiteral(R"(
# comment
table Marka
  Kayit_No   int identity
  Marka      nvarchar(75) not null primary key PK_Marka
  Aciklama   ntext
  Oran       float
  Tarih      datetime
  Aktif      bit
  Resim      image
  Sifre      nvarchar(200) default collation
  Izın_Tar   datetime default now
  index Marka_Inx (Aciklama, Oran)
  index Marka_Tarih (Marka, Tarih nulls first, Kayit_No)
  trigram index Marka_Trigram (Marka)
  seed (Marka, Oran) values ('O''Neil Ş', 1.5)
alter Stok
  Yeni nvarchar(10)
)"),
                                          QStringLiteral("deneme.tables"));
  ASSERT_EQ(t.size(), 2);
  const TableDef& m = t[0];
  ASSERT_EQ(m.columns.size(), 9);
  EXPECT_TRUE(m.columns[0].identity && m.columns[0].primaryKey);
  // A named key beside a counter becomes a unique index of that name.
  EXPECT_FALSE(m.columns[1].primaryKey);
  EXPECT_TRUE(m.columns[1].notNull);
  ASSERT_EQ(m.indexes.size(), 3);
  EXPECT_EQ(m.indexes[2].name, QStringLiteral("PK_Marka"));
  EXPECT_TRUE(m.indexes[2].unique);
  // A column's NULLs may come first: named as the column, and so made on
  // PostgreSQL (SQLite's ascending order has them first anyway).
  const IndexDef& byDate = m.indexes[1];
  EXPECT_EQ(byDate.columns,
            QStringList({QStringLiteral("Marka"), QStringLiteral("Tarih"), QStringLiteral("Kayit_No")}));
  EXPECT_EQ(byDate.nullsFirst, QStringList{QStringLiteral("Tarih")});
  EXPECT_EQ(createIndexSql(m, byDate, Dialect(Engine::PostgreSQL)),
            QStringLiteral("CREATE INDEX Marka_Tarih ON Marka (Marka, Tarih NULLS FIRST, Kayit_No)"));
  EXPECT_EQ(createIndexSql(m, byDate, Dialect(Engine::SQLite)),
            QStringLiteral("CREATE INDEX Marka_Tarih ON Marka (Marka, Tarih, Kayit_No)"));
  // A trigram index stays apart from the indexes every database has.
  ASSERT_EQ(m.trigramIndexes.size(), 1);
  EXPECT_EQ(m.trigramIndexes[0].columns, QStringList{QStringLiteral("Marka")});
  const FieldType types[] = {FieldType::Integer,  FieldType::String,  FieldType::Memo, FieldType::Float,
                             FieldType::DateTime, FieldType::Boolean, FieldType::Blob, FieldType::String};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(m.columns[i].type, types[i]) << i;
  EXPECT_EQ(m.columns[1].width, 75);
  EXPECT_TRUE(m.columns[7].defaultCollation);
  EXPECT_EQ(m.columns[8].name, QStringLiteral("Izın_Tar"));
  EXPECT_TRUE(m.columns[8].defaultNow);
  EXPECT_FALSE(m.columns[7].defaultNow);
  ASSERT_EQ(m.seeds.size(), 1);
  EXPECT_EQ(m.seeds[0].values[0].toString(), QStringLiteral("O'Neil Ş"));
  EXPECT_DOUBLE_EQ(m.seeds[0].values[1].toDouble(), 1.5);
  EXPECT_TRUE(t[1].addOnly);
}

TEST(SchemaModel, MistakesNameTheLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"Kod nvarchar(5)", 1},                                          // column before a table
      {"table T\n  Kod nvarchr(5)", 2},                                // unknown type
      {"table T\n  Kod nvarchar(5)\n  Kod int", 3},                    // column twice
      {"table T\n  Kod int\n  index I (Yok)", 3},                      // index on a missing column
      {"table T\n  Kod int\n  seed (Kod) values ('a', 'b')", 3},       // counts differ
      {"table T\n  Kod int\n  seed (Kod) values ('a)", 3},             // unclosed text
      {"table T\n  Kod int zorunlu", 2},                               // unknown word
      {"table T\n  Kod int\ntable T\n  Ad int", 3},                    // table twice
      {"table T\n  Kod nvarchar(5) default now", 2},                   // a default time on text
      {"table T\n  Kod int\n  trigram index I (Kod)", 3},              // trigrams of a number
      {"table T\n  A ntext\n  B ntext\n  trigram index I (A, B)", 4},  // of two columns
      {"table T\n  A ntext\n  trigram index I (A) where A <> ''", 3},  // a partial trigram index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseTables(QString::fromUtf8(c.text), QStringLiteral("x.tables"));
      ADD_FAILURE() << "accepted";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("x.tables, satır %1").arg(c.line))) << e.message().toStdString();
    }
  }
}

// A partial index keeps its condition as written, and both engines make it
// with it: a unique one then holds only the rows the condition takes.
TEST(SchemaModel, APartialIndexKeepsItsCondition) {
  const QVector<TableDef> t = parseTables(QString::fromUtf8(R"(
table Numara
  Sayi      float
  Tur       nvarchar(10)
  Taraf     nvarchar(20)
  unique index UQ_Numara_Kendi (Sayi) where Tur = 'Satış' and Taraf is null
  unique index UQ_Numara (Sayi, Taraf)
)"),
                                          QStringLiteral("deneme.tables"));
  ASSERT_EQ(t.size(), 1);
  ASSERT_EQ(t[0].indexes.size(), 2);
  const IndexDef& kendi = t[0].indexes[0];
  EXPECT_TRUE(kendi.unique);
  EXPECT_EQ(kendi.columns, QStringList{QStringLiteral("Sayi")});
  EXPECT_EQ(kendi.where, QString::fromUtf8("Tur = 'Satış' and Taraf is null"));
  EXPECT_TRUE(t[0].indexes[1].where.isEmpty());
  for (const Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
    EXPECT_EQ(createIndexSql(t[0], kendi, Dialect(e)),
              QString::fromUtf8("CREATE UNIQUE INDEX UQ_Numara_Kendi ON Numara (Sayi) WHERE Tur = 'Satış' and "
                                "Taraf is null"));
    EXPECT_EQ(createIndexSql(t[0], t[0].indexes[1], Dialect(e)),
              QStringLiteral("CREATE UNIQUE INDEX UQ_Numara ON Numara (Sayi, Taraf)"));
  }
}

TEST(SchemaModel, ShippedModelsRead) {
  for (const char* name : {"core", "workstation", "Sistem_Tablolari_Guncelle", "Ana_Tablolari_Olustur",
                           "Yeni_Tablolari_Olustur", "Ek_Tablolari_Olustur"}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(tables(QString::fromLatin1(name)));
  }
  EXPECT_EQ(tables(QStringLiteral("core")).size(), 92);
}
