// The stock parameter tables and the card's satellites: renames of groups,
// brands and models carried into cards, lines, discounts and features in the
// row's own save; a brand's models deleted with it; barcode and discount rows
// refused with their boxes without losing what was typed; the product tree's
// refusals and its produced mark; customer-price rows from either side.
#include <gtest/gtest.h>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"

namespace {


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
  exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('Gıda')"));
  exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('Temizlik')"));
  cardOf(L("K1"), L("Gıda"));
  cardOf(L("K2"), L("Gıda"));
  cardOf(L("K3"), L("Temizlik"));
  lineOf(L("K1"), L("Gıda"));
  lineOf(L("K3"), L("Temizlik"));
  exec(L("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Gıda')"));
  exec(L("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Temizlik')"));
  exec(L("INSERT INTO GrupOzellik (Grup, Ozellik) VALUES ('Gıda', 'Renk')"));

  Dataset& g = DataModule2->TableMal_Grup;
  g.open();
  // A new group passes nothing on to its cards until it is set.
  g.append();
  EXPECT_EQ(g.field(L("Kdv_Orani")).asFloat(), -1);
  EXPECT_EQ(g.field(L("Kdv_Durum")).asString(), L(" "));
  EXPECT_EQ(g.field(L("Doviz")).asString(), L(" "));
  g.cancel();

  // A name with a quote is a value like any other.
  const QString yeni = L("Ali'nin Gıdası");
  ASSERT_TRUE(g.locate(L("Mal_Grup"), L("Gıda")));
  rename(g, "Mal_Grup", yeni);

  EXPECT_EQ(ofCard("Mal_Grubu", L("K1")), yeni);
  EXPECT_EQ(ofCard("Mal_Grubu", L("K2")), yeni);
  EXPECT_EQ(ofCard("Mal_Grubu", L("K3")), L("Temizlik"));
  EXPECT_EQ(value(L("SELECT Grup FROM Satis_Alt WHERE Mal_Kodu='K1'")), yeni);
  EXPECT_EQ(value(L("SELECT Grup FROM Satis_Alt WHERE Mal_Kodu='K3'")), L("Temizlik"));
  EXPECT_EQ(count(L("SELECT Count(*) FROM Grup_Indirim WHERE Grup_Kodu=:g"), {{L("g"), yeni}}), 1);
  EXPECT_EQ(count(L("SELECT Count(*) FROM Grup_Indirim WHERE Grup_Kodu='Temizlik'")), 1);
  EXPECT_EQ(value(L("SELECT Grup FROM GrupOzellik")), yeni);

  // Saving the group again under the same name moves nothing.
  exec(L("UPDATE Stok SET Mal_Grubu='Elle' WHERE Mal_Kodu='K2'"));
  rename(g, "Mal_Grup", yeni);
  EXPECT_EQ(ofCard("Mal_Grubu", L("K2")), L("Elle"));
}

TEST_P(StokParametre, FailingRenameKeepsTheGroupAndEverythingUnderIt) {
  // Discounts of a customer for the new name exist already: the third
  // statement of the rename breaks the table's unique index Grup_Indirim_IX
  // and is refused, and the whole save with it.
  exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('Gıda')"));
  cardOf(L("K1"), L("Gıda"));
  lineOf(L("K1"), L("Gıda"));
  exec(L("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Gıda')"));
  exec(L("INSERT INTO Grup_Indirim (Cari_Kod, Grup_Kodu) VALUES ('C1', 'Yeni')"));

  Dataset& g = DataModule2->TableMal_Grup;
  g.open();
  ASSERT_TRUE(g.locate(L("Mal_Grup"), L("Gıda")));
  g.edit();
  g.field(L("Mal_Grup")).setValue(L("Yeni"));
  EXPECT_THROW(g.post(), DatabaseError);

  EXPECT_EQ(count(L("SELECT Count(*) FROM Mal_Grup WHERE Mal_Grup='Gıda'")), 1);
  EXPECT_EQ(count(L("SELECT Count(*) FROM Mal_Grup WHERE Mal_Grup='Yeni'")), 0);
  EXPECT_EQ(ofCard("Mal_Grubu", L("K1")), L("Gıda"));
  EXPECT_EQ(value(L("SELECT Grup FROM Satis_Alt")), L("Gıda"));
  // The user's change is still there to correct.
  EXPECT_EQ(g.state(), DatasetState::Edit);
  EXPECT_EQ(g.field(L("Mal_Grup")).asString(), L("Yeni"));
}

TEST_P(StokParametre, BrandRenameMovesCardsModelsAndLines) {
  exec(L("INSERT INTO Marka (Marka) VALUES ('Arçelik')"));
  exec(L("INSERT INTO Marka (Marka) VALUES ('Vestel')"));
  exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('Arçelik', 'A1')"));
  exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('Vestel', 'V1')"));
  cardOf(L("K1"), L("Beyaz"), L("Arçelik"), L("A1"));
  cardOf(L("K2"), L("Beyaz"), L("Vestel"), L("V1"));
  lineOf(L("K1"), L("Beyaz"), L("Arçelik"));
  lineOf(L("K2"), L("Beyaz"), L("Vestel"));
  onCard(L("K1"));

  Dataset& m = DataModule2->TableMarka;
  m.open();
  ASSERT_TRUE(m.locate(L("Marka"), L("Arçelik")));
  DataModule2->TableModel.open();
  const QString yeni = L("O'Brien");
  rename(m, "Marka", yeni);

  EXPECT_EQ(ofCard("Marka", L("K1")), yeni);
  EXPECT_EQ(ofCard("Marka", L("K2")), L("Vestel"));
  EXPECT_EQ(value(L("SELECT Marka FROM Model WHERE Tipi='A1'")), yeni);
  EXPECT_EQ(value(L("SELECT Marka FROM Model WHERE Tipi='V1'")), L("Vestel"));
  EXPECT_EQ(value(L("SELECT Marka FROM Satis_Alt WHERE Mal_Kodu='K1'")), yeni);
  EXPECT_EQ(value(L("SELECT Marka FROM Satis_Alt WHERE Mal_Kodu='K2'")), L("Vestel"));
  // The open card and model list show the new name.
  EXPECT_EQ(DataModule2->TableStok.field(L("Marka")).asString(), yeni);
  EXPECT_EQ(DataModule2->TableModel.recordCount(), 1);
  EXPECT_EQ(DataModule2->TableModel.field(L("Tipi")).asString(), L("A1"));
}

TEST_P(StokParametre, ModelRenameStaysWithinItsBrand) {
  exec(L("INSERT INTO Marka (Marka) VALUES ('Arçelik')"));
  exec(L("INSERT INTO Marka (Marka) VALUES ('Vestel')"));
  exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('Arçelik', 'X1')"));
  exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('Vestel', 'X1')"));
  cardOf(L("K1"), L("Beyaz"), L("Arçelik"), L("X1"));
  cardOf(L("K2"), L("Beyaz"), L("Vestel"), L("X1"));

  Dataset& m = DataModule2->TableMarka;
  m.open();
  ASSERT_TRUE(m.locate(L("Marka"), L("Arçelik")));
  Dataset& t = DataModule2->TableModel;
  t.open();
  ASSERT_EQ(t.recordCount(), 1);
  rename(t, "Tipi", L("X'2"));
  EXPECT_EQ(ofCard("Model", L("K1")), L("X'2"));
  EXPECT_EQ(ofCard("Model", L("K2")), L("X1"));
  EXPECT_EQ(value(L("SELECT Tipi FROM Model WHERE Marka='Vestel'")), L("X1"));

  // A new model belongs to the current brand, and the list stands on it
  // after the save.
  t.append();
  EXPECT_EQ(t.field(L("Marka")).asString(), L("Arçelik"));
  t.field(L("Tipi")).setValue(L("A0"));
  t.post();
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.field(L("Tipi")).asString(), L("A0"));
  EXPECT_EQ(ofCard("Model", L("K1")), L("X'2"));
}

TEST_P(StokParametre, DeletingABrandDeletesItsModels) {
  exec(L("INSERT INTO Marka (Marka) VALUES ('Arçelik')"));
  exec(L("INSERT INTO Marka (Marka) VALUES ('Vestel')"));
  for (const char* tipi : {"A1", "A2"})
    exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('Arçelik', :t)"), {{L("t"), L(tipi)}});
  exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('Vestel', 'V1')"));

  Dataset& m = DataModule2->TableMarka;
  m.open();
  ASSERT_TRUE(m.locate(L("Marka"), L("Arçelik")));
  m.deleteRecord();
  EXPECT_EQ(count(L("SELECT Count(*) FROM Marka")), 1);
  EXPECT_EQ(count(L("SELECT Count(*) FROM Model WHERE Marka='Arçelik'")), 0);
  EXPECT_EQ(count(L("SELECT Count(*) FROM Model WHERE Marka='Vestel'")), 1);
}

TEST_P(StokParametre, ProductTreeRowsAndTheProducedMark) {
  card(L("P1"));
  card(L("C1"));
  onCard(L("P1"));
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
    EXPECT_EQ(a.field(L("Stok_Kodu")).asString(), L("P1"));
    EXPECT_EQ(a.field(L("Miktar")).asFloat(), 1);
    a.field(L("Alt_Stok_Kodu")).setValue(L(r.alt));
    a.field(L("Miktar")).setValue(r.miktar);
    EXPECT_THROW(a.post(), Abort) << r.alt << " " << r.miktar;
    EXPECT_TRUE(script.shown().isEmpty());
    a.cancel();
  }
  EXPECT_EQ(count(L("SELECT Count(*) FROM Urun_Agaci")), 0);
  EXPECT_NE(ofCard("Uretilen_Urun", L("P1")), L("True"));

  a.append();
  a.field(L("Alt_Stok_Kodu")).setValue(L("C1"));
  a.field(L("Miktar")).setValue(2.5);
  a.post();
  EXPECT_EQ(count(L("SELECT Count(*) FROM Urun_Agaci WHERE Stok_Kodu='P1' AND Alt_Stok_Kodu='C1'")), 1);
  EXPECT_EQ(ofCard("Uretilen_Urun", L("P1")), L("True"));
  EXPECT_EQ(DataModule2->TableStok.state(), DatasetState::Browse);

  // A card that older data marked "*" is a composite already: it keeps its mark.
  card(L("P2"));
  exec(L("UPDATE Stok SET Uretilen_Urun='*' WHERE Mal_Kodu='P2'"));
  onCard(L("P2"));
  a.append();
  a.field(L("Alt_Stok_Kodu")).setValue(L("C1"));
  a.post();
  EXPECT_EQ(ofCard("Uretilen_Urun", L("P2")), L("*"));
  onCard(L("P1"));

  // Production list: a card with document lines is pointed out, and the new
  // row still begins.
  lineOf(L("P1"), {});
  Dataset& u = DataModule2->ADOQueryUretim_Kisim;
  u.open();
  dialogs::Script script;
  u.append();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, L("Kullanılan Stok"));
  EXPECT_EQ(u.state(), DatasetState::Insert);
  u.cancel();
}

TEST_P(StokParametre, CustomerPriceRowTakesTheOtherSideFromTheListsParameter) {
  card(L("K1"));
  exec(L("UPDATE Stok SET Mal_Grubu='Beyaz' WHERE Mal_Kodu='K1'"));
  exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad) VALUES ('M1', 'Ayşe', 'Yılmaz')"));
  onCard(L("K1"));
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("M1"), true, L("Musteri_No")));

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
      d.setSql(L(c.sql));
      d.setParamsFrom(&DataModule2->TableStok);
    }
    d.open();
    d.append();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.field(L(c.filled[i])).asString(), L(c.values[i])) << c.filled[i];
    EXPECT_EQ(d.field(L("Indirim1")).asFloat(), 0);
    EXPECT_EQ(d.field(L("Indirim2")).asFloat(), 0);
    EXPECT_FALSE(d.field(L("Indirim1")).isNull());
    d.field(L(c.typed)).setValue(L(c.typedValue));
    d.post();
    // Read again and standing on the saved row.
    EXPECT_EQ(d.field(L(c.typed)).asString(), L(c.typedValue));
    EXPECT_EQ(d.field(L(c.filled[0])).asString(), L(c.values[0]));
  }
  EXPECT_EQ(count(L("SELECT Count(*) FROM Stok_Mus_Indirim")), 2);
}

TEST_P(StokParametre, BarcodeOfAnotherRowIsRefusedWithItsBox) {
  card(L("K1"));
  card(L("K2"));
  exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('8690001', 'K1', 'True')"));
  onCard(L("K2"));
  Dataset& b = DataModule2->TableBarkod;
  b.close();
  b.open();

  b.append();
  EXPECT_EQ(b.field(L("Stok_Kodu")).asString(), L("K2"));
  EXPECT_EQ(b.field(L("Durum")).asString(), L("True"));
  b.field(L("Barkod")).setValue(L("8690001"));
  {
    const auto e = refusal([&] { b.post(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), L("Belirtilen Barkod Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"));
    EXPECT_EQ(e->caption(), L("Barkod"));
  }
  EXPECT_EQ(count(L("SELECT Count(*) FROM Barkod_Stok")), 1);
  // The row is still there as typed, to be corrected.
  EXPECT_EQ(b.state(), DatasetState::Insert);
  EXPECT_EQ(b.field(L("Barkod")).asString(), L("8690001"));

  b.field(L("Barkod")).setValue(L("8690002"));
  b.post();
  EXPECT_EQ(b.field(L("Barkod")).asString(), L("8690002"));
  EXPECT_EQ(count(L("SELECT Count(*) FROM Barkod_Stok WHERE Stok_Kodu='K2'")), 1);

  // Saving its own row again is no clash; moving it onto another's barcode is.
  rename(b, "Durum", L("False"));
  b.edit();
  b.field(L("Barkod")).setValue(L("8690001"));
  EXPECT_TRUE(refusal([&] { b.post(); }).has_value());
  b.cancel();
  EXPECT_EQ(value(L("SELECT Barkod FROM Barkod_Stok WHERE Stok_Kodu='K2'")), L("8690002"));

  // A unit whose barcode is another item's is refused inside the unit's
  // save; the database goes on working afterwards.
  Dataset& u = DataModule2->TableUrunBirim;
  u.close();
  u.open();
  u.append();
  u.field(L("Birim")).setValue(L("Koli"));
  u.field(L("Miktar")).setValue(12.0);
  u.field(L("Barkod")).setValue(L("8690001"));
  {
    const auto e = refusal([&] { u.post(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->caption(), L("Barkod"));
  }
  u.cancel();
  EXPECT_EQ(count(L("SELECT Count(*) FROM Birim WHERE Birim='Koli'")), 0);
  EXPECT_EQ(count(L("SELECT Count(*) FROM Barkod_Stok")), 2);
}

TEST_P(StokParametre, DiscountRowWithoutCodesStaysInEditing) {
  card(L("K1"));
  onCard(L("K1"));
  Dataset& d = DataModule2->TableStok_Indirim;
  d.close();
  d.open();
  d.append();
  EXPECT_EQ(d.field(L("Urun_Kodu")).asString(), L("K1"));
  EXPECT_EQ(d.field(L("Max_Oran")).asFloat(), -1);
  EXPECT_EQ(d.field(L("Indirim_Orani")).asFloat(), -1);
  d.field(L("Indirim_Orani")).setValue(5.0);
  {
    dialogs::Script script;
    EXPECT_THROW(d.post(), Abort);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_EQ(script.shown()[0].text, L("Girdiğiniz Ürün Koduna ve İndirim Koduna Lütfen Dikkat Ediniz...!"));
    EXPECT_EQ(script.shown()[0].caption, L("Kod Giriş Hatası"));
  }
  EXPECT_EQ(d.state(), DatasetState::Insert);
  EXPECT_EQ(d.field(L("Indirim_Orani")).asFloat(), 5);
  d.field(L("Indirim_Kodu")).setValue(L("I1"));
  d.post();
  EXPECT_EQ(count(L("SELECT Count(*) FROM Urun_Indirim WHERE Urun_Kodu='K1' AND Indirim_Orani=5")), 1);
}

TEST_P(StokParametre, SatellitesBelongToTheCurrentCard) {
  card(L("K1"));
  onCard(L("K1"));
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
    EXPECT_EQ(c.ds->field(L(c.field)).asString(), L(c.expected)) << c.ds->name.toStdString() << "." << c.field;
    c.ds->cancel();
  }
  EXPECT_TRUE(dm.ADOQueryStok_Detay_Caption.active());

  // A picture is saved for the card even when its code was typed over.
  Dataset& r = dm.ADOQueryUrun_Resim;
  r.append();
  r.field(L("Stok_Kodu")).setValue(L("BASKA"));
  r.post();
  EXPECT_EQ(value(L("SELECT Stok_Kodu FROM Stok_Resim")), L("K1"));
}

BALMO_ON_BOTH_ENGINES(StokParametre);

}  // namespace
