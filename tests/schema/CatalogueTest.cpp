// The report field catalogue (Satis_Rapor_Alan) and the analysis catalogue
// (Analiz_Tablo), written by Ana_Tablolari_Olustur in the run that creates
// their tables.
#include <QRegularExpression>

#include "ModelCheck.h"
#include "TestDatabase.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

// The same constant is stored as the price format in SetUp and expected back in Mask_Edit, so both
// sides of the comparison change together.
const QString kPriceFormat = QStringLiteral("#,##0.00");

class CatalogueTest : public DatabaseTest {
 protected:
  // The core tables and the stored price format must exist before a test calls runStep, because
  // the number fields take their mask from Sistem in the run that fills the catalogue. Passing db
  // twice lets one connection stand for both databases the upgrade works on.
  void SetUp() override {
    DatabaseTest::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so its failure has to
    // be asked for here before db is used.
    if (HasFatalFailure()) return;
    Upgrade(*db, *db).Cekirdek_Tablolari_Olustur();
    db->exec(QStringLiteral("INSERT INTO Sistem (Fiyat_Duyar) VALUES (:f)"), {{QStringLiteral("f"), kPriceFormat}});
  }

  // Each call makes a new Upgrade, so the returned list holds the statements of that one run and
  // can show that a repeated run wrote nothing.
  QStringList runStep() {
    Upgrade u(*db, *db);
    u.Ana_Tablolari_Olustur();
    return u.executed();
  }
  // A null or missing result converts to 0, so MIN or MAX over an empty table reads as 0 here and
  // not as an error.
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  // A column name cannot be a bound parameter, so it is put into the text, while the field name is
  // bound. The field is given in its full form with the table, such as Stok.Mal_Kodu.
  QVariant analiz(const char* column, const char* alan) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Analiz_Tablo WHERE Alan = :a").arg(QLatin1String(column)),
                      {{QStringLiteral("a"), QString::fromUtf8(alan)}});
  }
};
BALMO_ON_BOTH_ENGINES(CatalogueTest);

}  // namespace

TEST_P(CatalogueTest, NewDatabaseGetsBothCataloguesOnce) {
  runStep();

  // Report fields: 49 rows in the catalogue's order.
  const TableDef& fields = tables(QStringLiteral("Rapor_Alan_Katalogu")).first();
  // The number is written out because comparing the table with the catalogue alone would still
  // pass if both lost a row. It is fatal because the positions below count on 49 rows.
  ASSERT_EQ(fields.seeds.size(), 49);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Satis_Rapor_Alan")), 49);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Satis_Rapor_Alan WHERE Rapor_Tipi = 'Stok_Satis'")), 49);
  // The number is the position in the catalogue counted from 1. The first and last rows catch a
  // shift at either end, and the two between them carry Turkish letters that must survive the way
  // into the database.
  const struct {
    int no;
    const char* alan;
    const char* gorunum;
  } fieldRows[] = {{1, "Stok_Kodu", "Stok Kodu"},
                   {4, "Ay_Yil", "Yıl/Ay"},
                   {35, "Saglayici_Firma", "Sağlayıcı Firma"},
                   {49, "Depo_Cikan_Miktar", "Depo Çıkan Miktar"}};
  for (const auto& r : fieldRows) {
    SCOPED_TRACE(r.alan);
    // The keys need not start at 1, so a position is turned into a key from the lowest one: with a
    // lowest key of 5, position 35 is looked up as 5 + 35 - 1 = 39. This holds only while the keys
    // have no gaps.
    const int first = count(QStringLiteral("SELECT MIN(Kayit_no) FROM Satis_Rapor_Alan"));
    const SqlParams at = {{QStringLiteral("k"), first + r.no - 1}};
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alan FROM Satis_Rapor_Alan WHERE Kayit_no = :k"), at).toString(),
              QString::fromUtf8(r.alan));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Gorunum FROM Satis_Rapor_Alan WHERE Kayit_no = :k"), at).toString(),
              QString::fromUtf8(r.gorunum));
  }
  // Every field names a column of the summary work table of the report database.
  const TableDef* summary = nullptr;
  for (const TableDef& t : tables(QStringLiteral("Rapor_Tablolari_Olustur")))
    if (t.name == QLatin1String("Stok_Islem_Ozet")) summary = &t;
  ASSERT_TRUE(summary);
  QStringList summaryColumns;
  for (const ColumnDef& c : summary->columns) summaryColumns << c.name;
  // A field may name a column that the summary table gets from the later column step, so the
  // columns of both definitions are gathered before the comparison.
  for (const TableDef& t : tables(QStringLiteral("Rapor_Alanlari_Guncelle")))
    if (t.name == QLatin1String("Stok_Islem_Ozet"))
      for (const ColumnDef& c : t.columns) summaryColumns << c.name;
  for (const SeedRow& s : fields.seeds)
    EXPECT_TRUE(summaryColumns.contains(s.values.at(1).toString(), Qt::CaseInsensitive)) << s.values.at(1).toString().toStdString();

  // Analysis fields: 212 rows, Sira in the order of the rows.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Islem_Turu = 'Islem_Analiz'")), 212);
  // With 212 distinct values, a lowest of 1 and a highest of 212, the integers from 1 to 212 are
  // each used without a gap.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Sira) FROM Analiz_Tablo")), 212);
  EXPECT_EQ(count(QStringLiteral("SELECT MIN(Sira) FROM Analiz_Tablo")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT MAX(Sira) FROM Analiz_Tablo")), 212);
  // Sira must also follow the order in which the rows were written. With a lowest key of 1, the
  // row with key 88 has to carry Sira 88; subtracting the lowest key keeps the check independent
  // of where the engine starts counting.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Sira <> Kayit_no - (SELECT MIN(Kayit_no) FROM Analiz_Tablo) + 1")), 0);
  // The five groups follow one another without gaps and add up to the whole: 87 + 40 + 16 + 31 +
  // 38 = 212. A field added to one group moves the first and last numbers of the groups after it.
  const struct {
    const char* tablo;
    int rows, first, last;
  } groups[] = {{"Stok", 87, 1, 87}, {"Musteri", 40, 88, 127}, {"Adres", 16, 128, 143},
                {"Kayit_Kisi", 31, 144, 174}, {"Eleman", 38, 175, 212}};
  // As Sira has no repeats, a row count equal to last - first + 1 means that the group's block
  // holds no row of another table, for example 127 - 88 + 1 = 40 for Musteri.
  for (const auto& g : groups) {
    const SqlParams p = {{QStringLiteral("t"), QLatin1String(g.tablo)}};
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tablo_Adi = :t"), p), g.rows) << g.tablo;
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(Sira) FROM Analiz_Tablo WHERE Tablo_Adi = :t"), p), g.first) << g.tablo;
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(Sira) FROM Analiz_Tablo WHERE Tablo_Adi = :t"), p), g.last) << g.tablo;
  }
  // The three type counts, 145 + 57 + 10, add up to the 212 fields, so a field with a fourth type
  // would make one of them fall short.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tipi = 'Karakter'")), 145);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tipi = 'Rakam'")), 57);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tipi = 'Tarih'")), 10);
  // Starting settings of every field.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Uzunluk = 100 AND Goruntu = 'False' AND "
                                 "Sadece_Islem = 'True' AND Sart_Cinsi = 'Yok' AND ic_Sart_Cinsi = 'Yok' AND "
                                 "ilk_Kasilas_Tur = 'Yok' AND Son_Kasilas_Tur = 'Yok' AND Parantez_Cinsi = '' AND "
                                 "ilk_Deger = '' AND Son_Deger = '' AND ilk_Deger_Tip = :d AND Son_Deger_Tip = :d"),
                  {{QStringLiteral("d"), QStringLiteral("Değer")}}),
            212);
  // Numbers carry the price display format, nothing else does.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Mask_Edit = :f AND Tipi = 'Rakam'"),
                  {{QStringLiteral("f"), kPriceFormat}}),
            57);
  // The count before this one found 57 number fields with the format. Finding 57 masks in all
  // shows that texts and dates hold NULL here, not an empty text.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Mask_Edit IS NOT NULL")), 57);
  // Names and a few rows.
  EXPECT_EQ(analiz("Alan_Ismi", "Stok.Mal_Kodu").toString(), QStringLiteral("Mal_Kodu"));
  EXPECT_EQ(analiz("Alan_Ismi", "Kayit_Kisi.Yetkili_Email").toString(), QStringLiteral("Yetkili_Email"));
  EXPECT_EQ(analiz("Sira", "Stok.Yuksek_Alim").toInt(), 50);
  EXPECT_EQ(analiz("Gorunur_Adi", "Stok.Yuksek_Alim").toString(), QStringLiteral("En Yüksek Alım"));
  EXPECT_EQ(analiz("Sira", "Musteri.Musteri_No").toInt(), 88);
  EXPECT_EQ(analiz("Gorunur_Adi", "Eleman.Ozel_Ind_Dil").toString(), QStringLiteral("Özel İndirim Dilimi"));
  EXPECT_EQ(analiz("Gruplama", "Stok.Son_Alim_Bilgisi").toString(), QStringLiteral("Stok.Son_Alis_Kayit_No"));
  // The one row with a grouping must therefore be Stok.Son_Alim_Bilgisi, which was read just
  // above.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Gruplama IS NOT NULL")), 1);

  // Computed fields: their expressions end in "As" and their field name, and
  // run as sub-selects of a stock query on this engine.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE SQL_Text = 'True'")), 5);
  // The expressions are sub-selects inside a query on Stok, so a stock row has to be there for
  // them to be evaluated for something.
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('A1', 'Kalem')"));
  // The rows are copied into a list and the query is handed back with release before the
  // expressions run, so no half-read result is open on the connection during those statements.
  QSqlQuery& q = db->run(QStringLiteral("SELECT Alan_Ismi, SQL_Ifade FROM Analiz_Tablo WHERE SQL_Text = 'True' ORDER BY Sira"), {});
  QVector<QPair<QString, QString>> computed;
  while (q.next()) computed << qMakePair(q.value(0).toString(), q.value(1).toString());
  db->release(q);
  ASSERT_EQ(computed.size(), 5);
  for (const auto& [name, sql] : computed) {
    SCOPED_TRACE(name.toStdString());
    // The expression goes into the select list as it stands, so its own ending has to give the
    // result column the name of the field.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" As ") + name));
    EXPECT_TRUE(sql.contains(QStringLiteral("'Faturalı Alış'")) || name == QLatin1String("Son_Alim_Bilgisi"));
    // The test is whether the engine accepts the expression; its value is not compared.
    EXPECT_NO_THROW(db->scalar(QStringLiteral("SELECT Mal_Kodu, %1 FROM Stok").arg(sql)));
  }

  // A second run writes no catalogue row.
  const QStringList second = runStep();
  // The blank after the table name in the pattern keeps tables whose names merely begin the same
  // way from matching. The two counts that follow confirm the result in the database itself.
  EXPECT_TRUE(second.filter(QRegularExpression(QStringLiteral("INSERT INTO (Satis_Rapor_Alan|Analiz_Tablo) "))).isEmpty());
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Satis_Rapor_Alan")), 49);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo")), 212);
}

// Only the catalogue whose table the run creates is written.
TEST_P(CatalogueTest, ATableThatIsThereIsNeverFilled) {
  runStep();
  // One table is emptied but left standing and the other is dropped. What decides is whether the
  // run creates the table, not whether it holds rows, so the first stays at 0 and the second
  // returns to 212.
  db->exec(QStringLiteral("DELETE FROM Satis_Rapor_Alan"));
  db->exec(QStringLiteral("DROP TABLE Analiz_Tablo"));
  // The format has to be cleared before the next run, because the masks are written together with
  // the rows.
  db->exec(QStringLiteral("UPDATE Sistem SET Fiyat_Duyar = NULL"));
  runStep();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Satis_Rapor_Alan")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo")), 212);
  // Without a price format the numbers get an empty mask.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Mask_Edit = ''")), 57);

  // The roles are now swapped, so that both catalogues are seen once as dropped and once as merely
  // emptied.
  db->exec(QStringLiteral("DROP TABLE Satis_Rapor_Alan"));
  db->exec(QStringLiteral("DELETE FROM Analiz_Tablo"));
  runStep();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Satis_Rapor_Alan")), 49);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo")), 0);
}

// Filling a catalogue that already holds some fields writes the others only,
// each under the number it has in a new catalogue.
TEST_P(CatalogueTest, FieldsAlreadyThereKeepTheirNumbers) {
  runStep();
  // Three fields stay, and the fill has to write the other 209 around them.
  db->exec(QStringLiteral("DELETE FROM Analiz_Tablo WHERE Alan NOT IN ('Stok.Ortalama_Ederi', 'Stok.Son_Alim_Bilgisi', "
                          "'Eleman.Aktif')"));
  // The changed display name marks the kept rows, so a fill that overwrote them would be noticed.
  db->exec(QStringLiteral("UPDATE Analiz_Tablo SET Gorunur_Adi = 'Değişti'"));
  Upgrade u(*db, *db);
  {
    // The fill is called directly and not through its creation step, so the test opens and commits
    // the transaction itself. The block closes it before the results are read.
    Transaction t(*db);
    u.Analiz_Tablo_Doldur();
    t.commit();
  }
  // One statement for each missing row and none for the three kept ones makes 209.
  EXPECT_EQ(u.executed().size(), 212 - 3);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo")), 212);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Sira) FROM Analiz_Tablo")), 212);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Alan) FROM Analiz_Tablo")), 212);
  EXPECT_EQ(analiz("Sira", "Stok.Ortalama_Ederi").toInt(), 8);
  EXPECT_EQ(analiz("Gorunur_Adi", "Stok.Ortalama_Ederi").toString(), QStringLiteral("Değişti"));
  // This field was deleted and written again, and it gets 9, right behind the kept field with 8.
  // Numbering the missing rows from 1, or behind the highest kept number, would give another
  // value.
  EXPECT_EQ(analiz("Sira", "Stok.Son_Alis_Tar").toInt(), 9);
  EXPECT_EQ(analiz("Sira", "Eleman.Ozel_Tarih").toInt(), 211);
}

// The catalogue files only name columns of the tables the creation step makes.
TEST(CatalogueFiles, NameColumnsOfTheCreatedTables) {
  for (const char* name : {"Rapor_Alan_Katalogu", "Analiz_Tablo_Katalogu"}) {
    const TableDef& catalogue = tables(QLatin1String(name)).first();
    const TableDef* created = nullptr;
    // The definition is picked by table name from the whole creation step, and the fatal check
    // after the loop stops before a null pointer is used.
    for (const TableDef& t : tables(QStringLiteral("Ana_Tablolari_Olustur")))
      if (t.name == catalogue.name) created = &t;
    ASSERT_TRUE(created) << name;
    for (const ColumnDef& c : catalogue.columns) {
      const ColumnDef* made = created->column(c.name);
      ASSERT_TRUE(made) << c.name.toStdString();
      // The catalogue file repeats the column types, so a type changed in the creation step alone
      // is caught here without a database.
      EXPECT_EQ(made->sqlType, c.sqlType) << c.name.toStdString();
    }
  }
  EXPECT_EQ(tables(QStringLiteral("Analiz_Tablo_Katalogu")).first().seeds.size(), 212);
}
