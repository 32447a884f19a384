// The stock parameter tables and the card's satellites: renames of groups,
// brands and models carried into cards, lines, discounts and features in the
// row's own save; a brand's models deleted with it; barcode and discount rows
// refused with their boxes without losing what was typed; the product tree's
// refusals and its produced mark; customer-price rows from either side.
#include <gtest/gtest.h>

#include "fixtures/StokFixture.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class StokParametre : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"GrupOzellik", "Ozellik_Tek", "Urun_Indirim", "Stok_A_Isk", "Urun_Agaci",
                                 "Stok_Mus_Indirim", "Stok_Aciklamalari", "Stok_Resim", "Stok_Detay",
                                 "Stok_Detay_Caption"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
  }

  void exec(const QString& sql, const SqlParams& params = {}) { db->exec(sql, params); }
  QString value(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toString(); }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }

  // A card of a group, brand and model.
  void cardOf(const QString& kod, const QString& grup, const QString& marka = {}, const QString& model = {}) {
    card(kod);
    exec(QStringLiteral("UPDATE Stok SET Mal_Grubu=:g, Marka=:m, Model=:t WHERE Mal_Kodu=:k"),
         {{QStringLiteral("g"), grup}, {QStringLiteral("m"), marka}, {QStringLiteral("t"), model}, {QStringLiteral("k"), kod}});
  }
  // A document line of the card, carrying its group and brand as lines do.
  void lineOf(const QString& kod, const QString& grup, const QString& marka = {}) {
    exec(QStringLiteral("INSERT INTO Satis_Alt (Mal_Kodu, Grup, Marka) VALUES (:k, :g, :m)"),
         {{QStringLiteral("k"), kod}, {QStringLiteral("g"), grup}, {QStringLiteral("m"), marka}});
  }
  QString ofCard(const char* column, const QString& kod) {
    return value(QStringLiteral("SELECT %1 FROM Stok WHERE Mal_Kodu=:k").arg(QLatin1String(column)),
                 {{QStringLiteral("k"), kod}});
  }
  // Puts the shared card on an item.
  void onCard(const QString& kod) { ASSERT_TRUE(DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))); }

  // Edits the current row's field and saves it.
  static void rename(Dataset& ds, const char* field, const QString& name) {
    ds.edit();
    ds.field(QString::fromLatin1(field)).setValue(name);
    ds.post();
  }
};

TEST_P(StokParametre, GroupRenameMovesCardsLinesDiscountsAndFeatures) {
  exec(S("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('Gıda')"));
  exec(S("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('Temizlik')"));
  cardOf(S("K1"), S("Gıda"));
  cardOf(S("K2"), S("Gıda"));
  cardOf(S("K3"), S("Temizlik"));
  lineOf(S("K1"), S("Gıda"));
  lineOf(S("K3"), S("Temizlik"));
  exec(S("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Gıda')"));
  exec(S("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Temizlik')"));
  exec(S("INSERT INTO GrupOzellik (Grup, Ozellik) VALUES ('Gıda', 'Renk')"));

  Dataset& g = DataModule2->TableMal_Grup;
  g.open();
  // A new group passes nothing on to its cards until it is set.
  g.append();
  EXPECT_EQ(g.field(S("Kdv_Orani")).asFloat(), -1);
  EXPECT_EQ(g.field(S("Kdv_Durum")).asString(), S(" "));
  EXPECT_EQ(g.field(S("Doviz")).asString(), S(" "));
  g.cancel();

  // A name with a quote is a value like any other.
  const QString yeni = S("Ali'nin Gıdası");
  ASSERT_TRUE(g.locate(S("Mal_Grup"), S("Gıda")));
  rename(g, "Mal_Grup", yeni);

  EXPECT_EQ(ofCard("Mal_Grubu", S("K1")), yeni);
  EXPECT_EQ(ofCard("Mal_Grubu", S("K2")), yeni);
  EXPECT_EQ(ofCard("Mal_Grubu", S("K3")), S("Temizlik"));
  EXPECT_EQ(value(S("SELECT Grup FROM Satis_Alt WHERE Mal_Kodu='K1'")), yeni);
  EXPECT_EQ(value(S("SELECT Grup FROM Satis_Alt WHERE Mal_Kodu='K3'")), S("Temizlik"));
  EXPECT_EQ(count(S("SELECT Count(*) FROM Grup_Indirim WHERE Grup_Kodu=:g"), {{S("g"), yeni}}), 1);
  EXPECT_EQ(count(S("SELECT Count(*) FROM Grup_Indirim WHERE Grup_Kodu='Temizlik'")), 1);
  EXPECT_EQ(value(S("SELECT Grup FROM GrupOzellik")), yeni);

  // Saving the group again under the same name moves nothing.
  exec(S("UPDATE Stok SET Mal_Grubu='Elle' WHERE Mal_Kodu='K2'"));
  rename(g, "Mal_Grup", yeni);
  EXPECT_EQ(ofCard("Mal_Grubu", S("K2")), S("Elle"));
}

TEST_P(StokParametre, FailingRenameKeepsTheGroupAndEverythingUnderIt) {
  // Discounts of a customer for the new name exist already: the third
  // statement of the rename breaks the table's unique index Grup_Indirim_IX
  // and is refused, and the whole save with it.
  exec(S("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('Gıda')"));
  cardOf(S("K1"), S("Gıda"));
  lineOf(S("K1"), S("Gıda"));
  exec(S("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Gıda')"));
  exec(S("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Yeni')"));

  Dataset& g = DataModule2->TableMal_Grup;
  g.open();
  ASSERT_TRUE(g.locate(S("Mal_Grup"), S("Gıda")));
  g.edit();
  g.field(S("Mal_Grup")).setValue(S("Yeni"));
  EXPECT_THROW(g.post(), DatabaseError);

  EXPECT_EQ(count(S("SELECT Count(*) FROM Mal_Grup WHERE Mal_Grup='Gıda'")), 1);
  EXPECT_EQ(count(S("SELECT Count(*) FROM Mal_Grup WHERE Mal_Grup='Yeni'")), 0);
  EXPECT_EQ(ofCard("Mal_Grubu", S("K1")), S("Gıda"));
  EXPECT_EQ(value(S("SELECT Grup FROM Satis_Alt")), S("Gıda"));
  // The user's change is still there to correct.
  EXPECT_EQ(g.state(), DatasetState::Edit);
  EXPECT_EQ(g.field(S("Mal_Grup")).asString(), S("Yeni"));
}

TEST_P(StokParametre, BrandRenameMovesCardsModelsAndLines) {
  exec(S("INSERT INTO Marka (Marka) VALUES ('Arçelik')"));
  exec(S("INSERT INTO Marka (Marka) VALUES ('Vestel')"));
  exec(S("INSERT INTO Model (Marka, Tipi) VALUES ('Arçelik', 'A1')"));
  exec(S("INSERT INTO Model (Marka, Tipi) VALUES ('Vestel', 'V1')"));
  cardOf(S("K1"), S("Beyaz"), S("Arçelik"), S("A1"));
  cardOf(S("K2"), S("Beyaz"), S("Vestel"), S("V1"));
  lineOf(S("K1"), S("Beyaz"), S("Arçelik"));
  lineOf(S("K2"), S("Beyaz"), S("Vestel"));
  onCard(S("K1"));

  Dataset& m = DataModule2->TableMarka;
  m.open();
  ASSERT_TRUE(m.locate(S("Marka"), S("Arçelik")));
  DataModule2->TableModel.open();
  const QString yeni = S("O'Brien");
  rename(m, "Marka", yeni);

  EXPECT_EQ(ofCard("Marka", S("K1")), yeni);
  EXPECT_EQ(ofCard("Marka", S("K2")), S("Vestel"));
  EXPECT_EQ(value(S("SELECT Marka FROM Model WHERE Tipi='A1'")), yeni);
  EXPECT_EQ(value(S("SELECT Marka FROM Model WHERE Tipi='V1'")), S("Vestel"));
  EXPECT_EQ(value(S("SELECT Marka FROM Satis_Alt WHERE Mal_Kodu='K1'")), yeni);
  EXPECT_EQ(value(S("SELECT Marka FROM Satis_Alt WHERE Mal_Kodu='K2'")), S("Vestel"));
  // The open card and model list show the new name.
  EXPECT_EQ(DataModule2->TableStok.field(S("Marka")).asString(), yeni);
  EXPECT_EQ(DataModule2->TableModel.recordCount(), 1);
  EXPECT_EQ(DataModule2->TableModel.field(S("Tipi")).asString(), S("A1"));
}

TEST_P(StokParametre, ModelRenameStaysWithinItsBrand) {
  exec(S("INSERT INTO Marka (Marka) VALUES ('Arçelik')"));
  exec(S("INSERT INTO Marka (Marka) VALUES ('Vestel')"));
  exec(S("INSERT INTO Model (Marka, Tipi) VALUES ('Arçelik', 'X1')"));
  exec(S("INSERT INTO Model (Marka, Tipi) VALUES ('Vestel', 'X1')"));
  cardOf(S("K1"), S("Beyaz"), S("Arçelik"), S("X1"));
  cardOf(S("K2"), S("Beyaz"), S("Vestel"), S("X1"));

  Dataset& m = DataModule2->TableMarka;
  m.open();
  ASSERT_TRUE(m.locate(S("Marka"), S("Arçelik")));
  Dataset& t = DataModule2->TableModel;
  t.open();
  ASSERT_EQ(t.recordCount(), 1);
  rename(t, "Tipi", S("X'2"));
  EXPECT_EQ(ofCard("Model", S("K1")), S("X'2"));
  EXPECT_EQ(ofCard("Model", S("K2")), S("X1"));
  EXPECT_EQ(value(S("SELECT Tipi FROM Model WHERE Marka='Vestel'")), S("X1"));

  // A new model belongs to the current brand, and the list stands on it
  // after the save.
  t.append();
  EXPECT_EQ(t.field(S("Marka")).asString(), S("Arçelik"));
  t.field(S("Tipi")).setValue(S("A0"));
  t.post();
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.field(S("Tipi")).asString(), S("A0"));
  EXPECT_EQ(ofCard("Model", S("K1")), S("X'2"));
}

TEST_P(StokParametre, DeletingABrandDeletesItsModels) {
  exec(S("INSERT INTO Marka (Marka) VALUES ('Arçelik')"));
  exec(S("INSERT INTO Marka (Marka) VALUES ('Vestel')"));
  for (const char* tipi : {"A1", "A2"})
    exec(S("INSERT INTO Model (Marka, Tipi) VALUES ('Arçelik', :t)"), {{S("t"), S(tipi)}});
  exec(S("INSERT INTO Model (Marka, Tipi) VALUES ('Vestel', 'V1')"));

  Dataset& m = DataModule2->TableMarka;
  m.open();
  ASSERT_TRUE(m.locate(S("Marka"), S("Arçelik")));
  m.deleteRecord();
  EXPECT_EQ(count(S("SELECT Count(*) FROM Marka")), 1);
  EXPECT_EQ(count(S("SELECT Count(*) FROM Model WHERE Marka='Arçelik'")), 0);
  EXPECT_EQ(count(S("SELECT Count(*) FROM Model WHERE Marka='Vestel'")), 1);
}

TEST_P(StokParametre, ProductTreeRowsAndTheProducedMark) {
  card(S("P1"));
  card(S("C1"));
  onCard(S("P1"));
  Dataset& a = DataModule2->ADOQueryUrun_Agaci;
  a.close();
  a.open();

  // Without a component or a quantity above 0 nothing is saved, silently.
  const struct {
    const char* alt;
    double miktar;
  } refused[] = {{"", 1}, {"C1", 0}, {"C1", -2}};
  for (const auto& r : refused) {
    dialogs::Script script;
    a.append();
    EXPECT_EQ(a.field(S("Stok_Kodu")).asString(), S("P1"));
    EXPECT_EQ(a.field(S("Miktar")).asFloat(), 1);
    a.field(S("Alt_Stok_Kodu")).setValue(S(r.alt));
    a.field(S("Miktar")).setValue(r.miktar);
    EXPECT_THROW(a.post(), Abort) << r.alt << " " << r.miktar;
    EXPECT_TRUE(script.shown().isEmpty());
    a.cancel();
  }
  EXPECT_EQ(count(S("SELECT Count(*) FROM Urun_Agaci")), 0);
  EXPECT_NE(ofCard("Uretilen_Urun", S("P1")), S("True"));

  a.append();
  a.field(S("Alt_Stok_Kodu")).setValue(S("C1"));
  a.field(S("Miktar")).setValue(2.5);
  a.post();
  EXPECT_EQ(count(S("SELECT Count(*) FROM Urun_Agaci WHERE Stok_Kodu='P1' AND Alt_Stok_Kodu='C1'")), 1);
  EXPECT_EQ(ofCard("Uretilen_Urun", S("P1")), S("True"));
  EXPECT_EQ(DataModule2->TableStok.state(), DatasetState::Browse);

  // A card that older data marked "*" is a composite already: it keeps its mark.
  card(S("P2"));
  exec(S("UPDATE Stok SET Uretilen_Urun='*' WHERE Mal_Kodu='P2'"));
  onCard(S("P2"));
  a.append();
  a.field(S("Alt_Stok_Kodu")).setValue(S("C1"));
  a.post();
  EXPECT_EQ(ofCard("Uretilen_Urun", S("P2")), S("*"));
  onCard(S("P1"));

  // Production list: a card with document lines is pointed out, and the new
  // row still begins.
  lineOf(S("P1"), {});
  Dataset& u = DataModule2->ADOQueryUretim_Kisim;
  u.open();
  dialogs::Script script;
  u.append();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, S("Kullanılan Stok"));
  EXPECT_EQ(u.state(), DatasetState::Insert);
  u.cancel();
}

TEST_P(StokParametre, CustomerPriceRowTakesTheOtherSideFromTheListsParameter) {
  card(S("K1"));
  exec(S("UPDATE Stok SET Mal_Grubu='Beyaz' WHERE Mal_Kodu='K1'"));
  exec(S("INSERT INTO Musteri (Musteri_No, Ad, Soyad) VALUES ('M1', 'Ayşe', 'Yılmaz')"));
  onCard(S("K1"));
  ASSERT_TRUE(DataModule2->Musteri_Bul(S("M1"), true, S("Musteri_No")));

  Dataset& d = DataModule2->ADOQueryStok_Mus_Ind;
  const struct {
    const char* sql;  // empty: the list as the module has it, by customer
    const char* filled[3];
    const char* values[3];
    const char* typed;  // the other side, typed by the user
    const char* typedValue;
  } cases[] = {
      {"", {"Musteri_Kodu", "Musteri_Adi", "Musteri_Soyadi"}, {"M1", "Ayşe", "Yılmaz"}, "Stok_Kodu", "K1"},
      {"Select * From Stok_Mus_Indirim Where Stok_Kodu=:Mal_Kodu",
       {"Stok_Kodu", "Stok_Adi", "Stok_Grubu"},
       {"K1", "K1 adı", "Beyaz"},
       "Musteri_Kodu",
       "M2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    d.close();
    if (*c.sql) {
      // As the card's window lists the item's prices: following the card.
      d.setSql(S(c.sql));
      d.setParamsFrom(&DataModule2->TableStok);
    }
    d.open();
    d.append();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.field(S(c.filled[i])).asString(), S(c.values[i])) << c.filled[i];
    EXPECT_EQ(d.field(S("Indirim1")).asFloat(), 0);
    EXPECT_EQ(d.field(S("Indirim2")).asFloat(), 0);
    EXPECT_FALSE(d.field(S("Indirim1")).isNull());
    d.field(S(c.typed)).setValue(S(c.typedValue));
    d.post();
    // Read again and standing on the saved row.
    EXPECT_EQ(d.field(S(c.typed)).asString(), S(c.typedValue));
    EXPECT_EQ(d.field(S(c.filled[0])).asString(), S(c.values[0]));
  }
  EXPECT_EQ(count(S("SELECT Count(*) FROM Stok_Mus_Indirim")), 2);
}

TEST_P(StokParametre, BarcodeOfAnotherRowIsRefusedWithItsBox) {
  card(S("K1"));
  card(S("K2"));
  exec(S("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('8690001', 'K1', 'True')"));
  onCard(S("K2"));
  Dataset& b = DataModule2->TableBarkod;
  b.close();
  b.open();

  b.append();
  EXPECT_EQ(b.field(S("Stok_Kodu")).asString(), S("K2"));
  EXPECT_EQ(b.field(S("Durum")).asString(), S("True"));
  b.field(S("Barkod")).setValue(S("8690001"));
  {
    const auto e = refusal([&] { b.post(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), S("Belirtilen Barkod Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"));
    EXPECT_EQ(e->caption(), S("Barkod"));
  }
  EXPECT_EQ(count(S("SELECT Count(*) FROM Barkod_Stok")), 1);
  // The row is still there as typed, to be corrected.
  EXPECT_EQ(b.state(), DatasetState::Insert);
  EXPECT_EQ(b.field(S("Barkod")).asString(), S("8690001"));

  b.field(S("Barkod")).setValue(S("8690002"));
  b.post();
  EXPECT_EQ(b.field(S("Barkod")).asString(), S("8690002"));
  EXPECT_EQ(count(S("SELECT Count(*) FROM Barkod_Stok WHERE Stok_Kodu='K2'")), 1);

  // Saving its own row again is no clash; moving it onto another's barcode is.
  rename(b, "Durum", S("False"));
  b.edit();
  b.field(S("Barkod")).setValue(S("8690001"));
  EXPECT_TRUE(refusal([&] { b.post(); }).has_value());
  b.cancel();
  EXPECT_EQ(value(S("SELECT Barkod FROM Barkod_Stok WHERE Stok_Kodu='K2'")), S("8690002"));

  // A unit whose barcode is another item's is refused inside the unit's
  // save; the database goes on working afterwards.
  Dataset& u = DataModule2->TableUrunBirim;
  u.close();
  u.open();
  u.append();
  u.field(S("Birim")).setValue(S("Koli"));
  u.field(S("Miktar")).setValue(12.0);
  u.field(S("Barkod")).setValue(S("8690001"));
  {
    const auto e = refusal([&] { u.post(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->caption(), S("Barkod"));
  }
  u.cancel();
  EXPECT_EQ(count(S("SELECT Count(*) FROM Birim WHERE Birim='Koli'")), 0);
  EXPECT_EQ(count(S("SELECT Count(*) FROM Barkod_Stok")), 2);
}

TEST_P(StokParametre, DiscountRowWithoutCodesStaysInEditing) {
  card(S("K1"));
  onCard(S("K1"));
  Dataset& d = DataModule2->TableStok_Indirim;
  d.close();
  d.open();
  d.append();
  EXPECT_EQ(d.field(S("Urun_Kodu")).asString(), S("K1"));
  EXPECT_EQ(d.field(S("Max_Oran")).asFloat(), -1);
  EXPECT_EQ(d.field(S("Indirim_Orani")).asFloat(), -1);
  d.field(S("Indirim_Orani")).setValue(5.0);
  {
    dialogs::Script script;
    EXPECT_THROW(d.post(), Abort);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_EQ(script.shown()[0].text, S("Girdiğiniz Ürün Koduna ve İndirim Koduna Lütfen Dikkat Ediniz...!"));
    EXPECT_EQ(script.shown()[0].caption, S("Kod Giriş Hatası"));
  }
  EXPECT_EQ(d.state(), DatasetState::Insert);
  EXPECT_EQ(d.field(S("Indirim_Orani")).asFloat(), 5);
  d.field(S("Indirim_Kodu")).setValue(S("I1"));
  d.post();
  EXPECT_EQ(count(S("SELECT Count(*) FROM Urun_Indirim WHERE Urun_Kodu='K1' AND Indirim_Orani=5")), 1);
}

TEST_P(StokParametre, SatellitesBelongToTheCurrentCard) {
  card(S("K1"));
  onCard(S("K1"));
  TDataModule2& dm = *DataModule2;
  const struct {
    Dataset* ds;
    const char* field;
    const char* expected;
  } cases[] = {
      {&dm.TableStok_A_Isk, "Stok_Kodu", "K1"},
      {&dm.ADOQueryUrun_Isim, "Urun_Kodu", "K1"},
      {&dm.ADOQueryUrun_Aciklamalari, "Stok_Kodu", "K1"},
      {&dm.ADOQueryUrun_Resim, "Stok_Kodu", "K1"},
      {&dm.ADOQueryUrun_Resim, "Aciklama", "Ürün Resim"},
      {&dm.ADOQueryStok_Detay, "Mal_Kodu", "K1"},
      {&dm.TableOzellik, "Genel", "False"},
  };
  for (const auto& c : cases) {
    c.ds->close();
    c.ds->open();
    c.ds->append();
    EXPECT_EQ(c.ds->field(S(c.field)).asString(), S(c.expected)) << c.ds->name.toStdString() << "." << c.field;
    c.ds->cancel();
  }
  EXPECT_TRUE(dm.ADOQueryStok_Detay_Caption.active());

  // A picture is saved for the card even when its code was typed over.
  Dataset& r = dm.ADOQueryUrun_Resim;
  r.append();
  r.field(S("Stok_Kodu")).setValue(S("BASKA"));
  r.post();
  EXPECT_EQ(value(S("SELECT Stok_Kodu FROM Stok_Resim")), S("K1"));
}

BALMO_ON_BOTH_ENGINES(StokParametre);

}  // namespace
