// The analysis catalogue dataset's rules: starting settings of a new field,
// and the name and mask a new field takes when it is saved.
#include "fixtures/CompanyFixture.h"

namespace {

// Rows are saved through the module's dataset and read back by plain SQL, so the checks see what
// the save stored and not what the dataset holds in memory.
class AnalizTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Analiz_Tablo"});
    // Gives the mask a known text; the cases below expect exactly this on fields of type Rakam.
    db->exec(QStringLiteral("UPDATE Sistem SET Fiyat_Duyar = '#,##0.000'"));
    createModules();
  }

  // Leaves Alan_Ismi and Mask_Edit unset, so whatever they hold afterwards came from the save. The
  // dataset must already be open. Tablo_Adi is the part before the first dot: "Stok.Kar" gives
  // "Stok", while "Tutar", having no dot, gives "Tutar" whole.
  void appendField(const QString& alan, const QString& tipi) {
    Dataset& d = DataModule2->ADOQueryAnaliz_Tablo;
    d.append();
    for (const auto& [name, value] : {std::pair{"Islem_Turu", QStringLiteral("Islem_Analiz")},
                                      std::pair{"Gorunur_Adi", alan},
                                      std::pair{"Alan", alan},
                                      std::pair{"Tablo_Adi", alan.section(QLatin1Char('.'), 0, 0)},
                                      std::pair{"Tipi", tipi}})
      d.fieldByName(QLatin1String(name)).setValue(value);
    d.post();
  }
  // The column is put into the SQL text because a parameter cannot stand for a column name; the
  // field's value is bound.
  QVariant stored(const char* column, const QString& alan) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Analiz_Tablo WHERE Alan = :a").arg(QLatin1String(column)),
                      {{QStringLiteral("a"), alan}});
  }
};
BALMO_ON_BOTH_ENGINES(AnalizTest);

}  // namespace

TEST_P(AnalizTest, NewFieldsStartWithoutConditionsAndTakeTheirNameAndMask) {
  Dataset& d = DataModule2->ADOQueryAnaliz_Tablo;
  d.open();
  d.append();
  EXPECT_EQ(d.fieldByName(QStringLiteral("Uzunluk")).asString(), QStringLiteral("100"));
  EXPECT_EQ(d.fieldByName(QStringLiteral("Sart_Cinsi")).asString(), QStringLiteral("Yok"));
  EXPECT_EQ(d.fieldByName(QStringLiteral("ic_Sart_Cinsi")).asString(), QStringLiteral("Yok"));
  EXPECT_EQ(d.fieldByName(QStringLiteral("Goruntu")).asString(), QStringLiteral("False"));
  EXPECT_EQ(d.fieldByName(QStringLiteral("Son_Deger_Tip")).asString(), QStringLiteral("Değer"));
  // Drops the row begun only to read its starting values, before the real ones are appended.
  d.cancel();

  appendField(QStringLiteral("Musteri.Ad"), QStringLiteral("Karakter"));
  appendField(QStringLiteral("Stok.Kar"), QStringLiteral("Rakam"));
  appendField(QStringLiteral("Tutar"), QStringLiteral("Rakam"));
  const struct {
    const char* alan;
    const char* name;
    const char* mask;  // nullptr: none
  } cases[] = {{"Musteri.Ad", "Ad", nullptr}, {"Stok.Kar", "Kar", "#,##0.000"}, {"Tutar", "Tutar", "#,##0.000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alan);
    EXPECT_EQ(stored("Alan_Ismi", QLatin1String(c.alan)).toString(), QLatin1String(c.name));
    // Tells a null mask from an empty one, which toString() would not.
    EXPECT_EQ(stored("Mask_Edit", QLatin1String(c.alan)).isNull(), c.mask == nullptr);
    if (c.mask) {
      EXPECT_EQ(stored("Mask_Edit", QLatin1String(c.alan)).toString(), QLatin1String(c.mask));
    }
    // Passes for null as well as for empty text, as both read as an empty string.
    EXPECT_EQ(stored("Parantez_Cinsi", QLatin1String(c.alan)).toString(), QString());
  }

  // A field that is changed keeps its name and mask.
  ASSERT_TRUE(d.locate(QStringLiteral("Alan"), QStringLiteral("Stok.Kar")));
  d.edit();
  // Both inputs change: working them out afresh would give "Kar1" and, for Karakter, no mask.
  d.fieldByName(QStringLiteral("Alan")).setValue(QStringLiteral("Stok.Kar1"));
  d.fieldByName(QStringLiteral("Tipi")).setValue(QStringLiteral("Karakter"));
  d.post();
  EXPECT_EQ(stored("Alan_Ismi", QStringLiteral("Stok.Kar1")).toString(), QStringLiteral("Kar"));
  EXPECT_EQ(stored("Mask_Edit", QStringLiteral("Stok.Kar1")).toString(), QStringLiteral("#,##0.000"));
}
