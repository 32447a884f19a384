// The stock card's rules and its units and prices: conversions both ways,
// codes and barcodes from counters and prefixes, margins to prices and back,
// and the rows that follow a card's code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/StockCodeColumns.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"
#include "platform/Frame.h"

namespace {

class StokKart : public StockTest {
 protected:
  Dataset& newCard(const QString& ad = QStringLiteral("Yeni Ürün")) {
    Dataset& s = DataModule2->TableStok;
    DataModule2->findAllStock(false, QStringLiteral("Top 1 *"));
    s.append();
    s.field(QStringLiteral("Mal_Adi")).setValue(ad);
    return s;
  }
  QString counter(const char* column) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Baslangic").arg(QString::fromLatin1(column))).toString();
  }
};

TEST_P(StokKart, UnitConversionsBothWays) {
  card(QStringLiteral("K1"));
  unit(QStringLiteral("K1"), QStringLiteral("Koli"), 12);
  unit(QStringLiteral("K1"), QStringLiteral("Paket"), 6);
  TDataModule1& dm = *DataModule1;
  EXPECT_EQ(dm.Birim_Cevir(QStringLiteral("K1"), QStringLiteral("Adet"), 2, QStringLiteral("Koli")), 24);
  EXPECT_EQ(dm.Birim_Cevir(QStringLiteral("K1"), QStringLiteral("Koli"), 24, QStringLiteral("Adet")), 2);
  EXPECT_EQ(dm.Birim_Cevir(QStringLiteral("K1"), QStringLiteral("Koli"), 3, QStringLiteral("Paket")), 1.5);
  // The same unit needs no item at all.
  EXPECT_EQ(dm.Birim_Cevir(QStringLiteral("YOK"), QStringLiteral("Kasa"), 7, QStringLiteral("Kasa")), 7);
  // The base unit got its own row on first use, holding one base unit.
  Dataset base(db.get(), QStringLiteral("SELECT Miktar, Etiket, Doviz FROM Birim WHERE Mal_Kodu='K1' AND Birim='Adet'"));
  base.open();
  ASSERT_EQ(base.recordCount(), 1);
  EXPECT_EQ(base.field(QStringLiteral("Miktar")).asFloat(), 1);
  EXPECT_EQ(base.field(QStringLiteral("Etiket")).asString(), QStringLiteral("Evet"));
  EXPECT_EQ(base.field(QStringLiteral("Doviz")).asString(), QStringLiteral("TL"));

  // A unit without a conversion value (missing or 0) refuses the
  // operation, naming the target first, and never turns into a quantity of
  // 0; the box is left to the place where the user's action began.
  unit(QStringLiteral("K1"), QStringLiteral("Bos"), 0);
  const struct {
    const char *hedef, *kaynak, *named;
  } refused[] = {{"Kasa", "Koli", "Kasa"}, {"Adet", "Kasa", "Kasa"}, {"Bos", "Adet", "Bos"}, {"Adet", "Bos", "Bos"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.named);
    dialogs::Script script;
    const auto e = refusal(
        [&] { dm.Birim_Cevir(QStringLiteral("K1"), QString::fromLatin1(r.hedef), 5, QString::fromLatin1(r.kaynak)); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), QStringLiteral("Lütfen K1 Stok Kodlu Ürün İçin ") + QLatin1String(r.named) +
                                QStringLiteral(" İçin Dönüşüm Değerini Belirtiniz...!"));
    EXPECT_EQ(e->caption(), QStringLiteral("Birim Dönüşümü"));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}

TEST_P(StokKart, UnitListRules) {
  card(QStringLiteral("K1"));
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  Dataset& u = DataModule2->TableUrunBirim;
  u.close();
  u.open();
  u.append();
  EXPECT_EQ(u.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("K1"));
  EXPECT_EQ(u.field(QStringLiteral("Ana_Birim")).asString(), QStringLiteral("Adet"));
  for (const char* v : {"hayır", "X", "EVET"}) {
    u.field(QStringLiteral("Etiket")).setValue(QString::fromUtf8(v));
    EXPECT_EQ(u.field(QStringLiteral("Etiket")).asString(), QStringLiteral("Evet")) << v;
  }
  u.field(QStringLiteral("Etiket")).setValue(QStringLiteral("Hayır"));
  EXPECT_EQ(u.field(QStringLiteral("Etiket")).asString(), QStringLiteral("Hayır"));
  u.field(QStringLiteral("Doviz")).setValue(QStringLiteral("XYZ"));
  EXPECT_EQ(u.field(QStringLiteral("Doviz")).asString(), QStringLiteral("TL"));
  u.field(QStringLiteral("Doviz")).setValue(QStringLiteral("USD"));
  EXPECT_EQ(u.field(QStringLiteral("Doviz")).asString(), QStringLiteral("USD"));
  u.field(QStringLiteral("Birim")).setValue(QStringLiteral("Koli"));
  u.field(QStringLiteral("Miktar")).setValue(12.0);
  u.field(QStringLiteral("Barkod")).setValue(QStringLiteral("8690000000001"));
  u.post();
  u.edit();
  u.post();
  // Its barcode is an item barcode, once.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Barkod_Stok WHERE Barkod='8690000000001' AND Stok_Kodu='K1'")).toInt(), 1);

  // A unit in use on a line is not deleted.
  db->exec(QStringLiteral("INSERT INTO Satis_Alt (Mal_Kodu, Miktar_Birim) VALUES ('K1', 'Koli')"));
  dialogs::Script script;
  EXPECT_THROW(u.deleteRecord(), Abort);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Kayıt Silinemez"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Birim WHERE Birim='Koli'")).toInt(), 1);
}

// A card holds a unit name once, in the database's Turkish comparison; a
// unit the database refuses is told the same way. Either row is given up,
// and the database goes on working.
TEST_P(StokKart, AUnitTypedTwiceOrRefusedIsToldAndGivenUp) {
  card(QStringLiteral("K1"));
  card(QStringLiteral("K2"));
  unit(QStringLiteral("K1"), QStringLiteral("Koli"), 12);
  unit(QStringLiteral("K2"), QStringLiteral("Paket"), 6);
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  Dataset& u = DataModule2->TableUrunBirim;
  u.close();
  u.open();
  const QString refused = QStringLiteral("Lütfen Tanımladığınız Birimin Daha Önce Tanımlanmadığına Emin Olunuz...?");
  {
    SCOPED_TRACE("twice");
    u.append();
    u.field(QStringLiteral("Birim")).setValue(QStringLiteral("KOLİ"));
    u.field(QStringLiteral("Miktar")).setValue(10.0);
    const auto e = refusal([&] { u.post(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), refused);
    EXPECT_EQ(e->caption(), QStringLiteral("Birim Tanımlama"));
    u.cancel();
  }
  {
    SCOPED_TRACE("refused by the database");
    dialogs::Script script;
    u.append();
    u.field(QStringLiteral("Birim")).setValue(QStringLiteral("Kutu"));  // no quantity: the column takes no NULL
    EXPECT_THROW(u.post(), Abort);
    EXPECT_EQ(u.state(), DatasetState::Browse);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, refused);
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Birim Tanımlama"));
  }
  // Another card's unit name, and the row's own name saved again, are no clash.
  u.append();
  u.field(QStringLiteral("Birim")).setValue(QStringLiteral("Paket"));
  u.field(QStringLiteral("Miktar")).setValue(6.0);
  u.post();
  ASSERT_TRUE(u.locate(QStringLiteral("Birim"), QStringLiteral("Koli")));
  u.edit();
  u.field(QStringLiteral("Miktar")).setValue(24.0);
  u.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Birim WHERE Mal_Kodu='K1'")).toInt(), 2);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Miktar FROM Birim WHERE Mal_Kodu='K1' AND Birim='Koli'")).toDouble(),
            24.0);
}

TEST_P(StokKart, Ean13CheckDigitsAndCounterCodes) {
  const struct {
    const char *twelve, *check;
  } ean[] = {{"400638133393", "1"}, {"590123412345", "7"}, {"000000000000", "0"}, {"100000000001", "6"}};
  for (const auto& e : ean)
    EXPECT_EQ(TDataModule2::ean13CheckDigit(QString::fromLatin1(e.twelve)), QString::fromLatin1(e.check)) << e.twelve;
  EXPECT_EQ(TDataModule2::sequentialStockCode(7, 1000), QStringLiteral("00007"));
  EXPECT_EQ(TDataModule2::sequentialStockCode(12345, 1000), QStringLiteral("12345"));
  EXPECT_EQ(TDataModule2::sequentialStockCode(7, 0), QStringLiteral("7"));
}

TEST_P(StokKart, NewCardTakesItsCodeAndBarcodeFromCountersAndPrefixes) {
  db->exec(QStringLiteral("UPDATE Baslangic SET Stok=7, Stok_Sira='True', Barkod_Deger=5"));
  db->exec(QStringLiteral("UPDATE Sistem SET Stok_Uret=1000, B_Stk_Grp=2, B_Stk_Mrk=3, B_Stk_Mdl=2"));
  db->exec(QStringLiteral("INSERT INTO Mal_Grup (Mal_Grup, Barkod) VALUES ('KIRTASIYE', '12')"));
  db->exec(QStringLiteral("INSERT INTO Marka (Marka, Barkod) VALUES ('ACME', '3456')"));
  db->exec(QStringLiteral("INSERT INTO Model (Marka, Tipi, Barkod) VALUES ('ACME', 'X1', '78')"));
  DataModule2->TableSistem.requery();
  Dataset& s = newCard();
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("00007"));
  EXPECT_EQ(s.field(QStringLiteral("Birim")).asString(), QStringLiteral("Adet"));
  EXPECT_EQ(s.field(QStringLiteral("Kdv_Orani")).asFloat(), 18);
  s.field(QStringLiteral("Mal_Grubu")).setValue(QStringLiteral("KIRTASIYE"));
  s.field(QStringLiteral("Marka")).setValue(QStringLiteral("ACME"));
  s.field(QStringLiteral("Model")).setValue(QStringLiteral("X1"));
  s.post();
  // "1", group "12", brand "345", model "78", zeros, counter 5, check digit.
  const QString barkod = s.field(QStringLiteral("Barkod")).asString();
  EXPECT_EQ(barkod.left(12), QStringLiteral("112345780005"));
  EXPECT_EQ(barkod.size(), 13);
  EXPECT_EQ(barkod.right(1), TDataModule2::ean13CheckDigit(barkod.left(12)));
  EXPECT_EQ(counter("Stok"), QStringLiteral("8"));
  EXPECT_EQ(counter("Barkod_Deger"), QStringLiteral("6"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Stok_Kodu FROM Barkod_Stok WHERE Barkod=:b"), {{QStringLiteral("b"), barkod}})
                .toString(),
            QStringLiteral("00007"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Miktar FROM Birim WHERE Mal_Kodu='00007' AND Birim='Adet'")).toDouble(), 1);

  // A counter that no longer fits in 13 digits is refused with a message;
  // neither the card nor the counters move.
  db->exec(QStringLiteral("UPDATE Baslangic SET Barkod_Deger=1234567"));
  Dataset& t = newCard(QStringLiteral("Taşmış"));
  t.field(QStringLiteral("Mal_Grubu")).setValue(QStringLiteral("KIRTASIYE"));
  t.field(QStringLiteral("Marka")).setValue(QStringLiteral("ACME"));
  t.field(QStringLiteral("Model")).setValue(QStringLiteral("X1"));
  const auto e = refusal([&] { t.post(); });
  t.cancel();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->caption(), QStringLiteral("Barkod Bilgisi"));
  EXPECT_TRUE(e->message().startsWith(QStringLiteral("Üretilecek Barkod 112345781234567 12 Rakam")))
      << e->message().toStdString();
  EXPECT_EQ(counter("Barkod_Deger"), QStringLiteral("1234567"));
  EXPECT_EQ(counter("Stok"), QStringLiteral("8"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok")).toInt(), 1);
}

TEST_P(StokKart, TypedCodesAndPrefixCodes) {
  card(QStringLiteral("KALEM"));
  Dataset& s = newCard();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("kalem"));  // the same code, compared the Turkish way
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("kalem001"));
  EXPECT_EQ(notices(), QStringList{QStringLiteral("Otomatik Kod Değişikliği: Ürün Kodu Daha Önce Bulunduğu İçin Değiştiliyor...!")});
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("kılıf"));
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("kIlIf"));
  s.cancel();

  db->exec(QStringLiteral("UPDATE Sistem SET Stok_Kodu_Ata='True'"));
  db->exec(QStringLiteral("INSERT INTO Mal_Grup (Mal_Grup, Stok_Kod) VALUES ('G', 'GR')"));
  db->exec(QStringLiteral("INSERT INTO Marka (Marka, Stok_Kod) VALUES ('M', 'MR')"));
  DataModule2->TableSistem.requery();
  Dataset& p = newCard();
  p.field(QStringLiteral("Mal_Grubu")).setValue(QStringLiteral("G"));
  p.field(QStringLiteral("Marka")).setValue(QStringLiteral("M"));
  p.post();
  EXPECT_EQ(p.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("GRMR"));
}

// Codes and warehouses holding the characters the query helpers and a search
// treat specially are cards like any other: saved through the card, moved
// by their lines, their totals and warehouse rows kept; a text longer than
// its column is refused on the card, in Turkish, naming the field.
TEST_P(StokKart, HostileCodesAndOverLongTexts) {
  card(QStringLiteral("A11"));  // what a wildcard or a split value would also hit
  card(QStringLiteral("A"));
  const QString sube = QStringLiteral("D;%_1");
  for (const char* code : {"A;1", "50%", "A_1", "A\\1", "O'1", "A!1"}) {
    const QString kod = QString::fromUtf8(code);
    SCOPED_TRACE(code);
    Dataset& s = newCard(kod + QStringLiteral(" adı"));
    s.field(QStringLiteral("Mal_Kodu")).setValue(kod);
    s.post();
    EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).asString(), kod);
    line(QStringLiteral("Alış"), kod, 3, QStringLiteral("Adet"), sube);
    line(QStringLiteral("Alış"), kod, 2, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
    EXPECT_EQ(stok(kod, QStringLiteral("Kalan_Mal")), 5);
    EXPECT_EQ(depo(kod, sube), QStringLiteral("3/0/3"));
    EXPECT_EQ(depo(kod, QStringLiteral("MERKEZ")), QStringLiteral("2/0/2"));
    ASSERT_TRUE(DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu")));
    EXPECT_EQ(DataModule2->TableStok.recordCount(), 1);
  }
  for (const char* other : {"A11", "A"}) {
    EXPECT_EQ(stok(QLatin1String(other), QStringLiteral("Kalan_Mal")), 0) << other;
    EXPECT_EQ(depo(QLatin1String(other), sube), QStringLiteral("-")) << other;
  }

  const struct {
    const char* field;
    QString value;
    const char* message;
  } tooLong[] = {
      {"Mal_Adi", QStringLiteral("Ü").repeated(151), "Mal_Adi alanı en çok 150 karakter alabilir."},
      {"Mal_Kodu", QStringLiteral("K").repeated(26), "Mal_Kodu alanı en çok 25 karakter alabilir."},
  };
  for (const auto& t : tooLong) {
    SCOPED_TRACE(t.field);
    const int cards = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok")).toInt();
    Dataset& s = newCard();
    s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("UZUN1"));
    s.field(QLatin1String(t.field)).setValue(t.value);
    const auto e = refusal([&] { s.post(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), QString::fromUtf8(t.message));
    // What the user typed is still there, to be shortened.
    EXPECT_EQ(s.state(), DatasetState::Insert);
    EXPECT_EQ(s.field(QLatin1String(t.field)).asString(), t.value);
    s.cancel();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok")).toInt(), cards);
  }
}

// A value neither engine keeps as given (an infinite or undefined price, a
// date outside the years 1 to 9999, a name with a NUL or half a surrogate
// pair) is refused by the card's save in Turkish, naming the field, on a new
// card and on a stored one alike: the card stays in editing with what was
// typed, and nothing is stored.
TEST_P(StokKart, OddValuesAreRefusedAndNothingIsStored) {
  card(QStringLiteral("K1"));
  const auto stored = [&] {
    Dataset d(db.get(), QStringLiteral("SELECT * FROM Stok ORDER BY Mal_Kodu"));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      for (Field* f : d.fields()) out << f->asString();
    for (const char* table : {"Barkod_Stok", "Birim", "Depo_Stoklari"})
      out << db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toString();
    out << counter("Stok");
    return out;
  };
  const QStringList before = stored();
  const QString sayi = QStringLiteral(" alanı için geçersiz sayı.");
  const QString tarih = QStringLiteral(" alanı için geçersiz tarih: yıl 1 ile 9999 arasında olmalıdır.");
  const QString karakter = QStringLiteral(" alanı için geçersiz karakter: metinde yazılamayan bir karakter var.");
  const struct {
    const char* what;
    const char* field;
    QVariant value;
    QString refusal;
  } cases[] = {
      {"infinity", "Satis_Fiyat1", std::numeric_limits<double>::infinity(), sayi},
      {"minus infinity", "Satis_Fiyat1", -std::numeric_limits<double>::infinity(), sayi},
      {"NaN", "Satis_Fiyat1", std::numeric_limits<double>::quiet_NaN(), sayi},
      {"year 10000", "Alis_Tarihi", QDateTime(QDate(10000, 1, 1), QTime(0, 0)), tarih},
      {"year -50", "Alis_Tarihi", QDateTime(QDate(-50, 6, 1), QTime(0, 0)), tarih},
      {"NUL", "Mal_Adi", QString(QStringLiteral("Vida") + QChar(0) + QStringLiteral("M8")), karakter},
      {"lone surrogate", "Mal_Adi", QString(QStringLiteral("Vida ") + QChar(0xD83D)), karakter},
  };
  const auto asTyped = [](const QVariant& now, const QVariant& typed) {
    if (typed.userType() != QMetaType::Double) return now == typed;
    const double a = now.toDouble(), b = typed.toDouble();
    return now.userType() == QMetaType::Double && (a == b || (std::isnan(a) && std::isnan(b)));
  };
  for (const bool onNewCard : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (onNewCard ? " on a new card" : " on a stored card"));
      Dataset& s = DataModule2->TableStok;
      if (onNewCard) {
        newCard();
        s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("YENI1"));
      } else {
        ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
        s.edit();
      }
      const QString field = QLatin1String(c.field);
      s.field(field).setValue(c.value);
      const auto e = refusal([&] { s.post(); });
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->message(), field + c.refusal);
      EXPECT_EQ(s.state(), onNewCard ? DatasetState::Insert : DatasetState::Edit);
      EXPECT_TRUE(asTyped(s.field(field).value(), c.value)) << s.field(field).value().toString().toStdString();
      s.cancel();
      EXPECT_EQ(stored(), before);
    }
  }
}

// With codes from prefixes the code field takes its brand's code mask, on
// every move and when the brand changes; otherwise it has none.
TEST_P(StokKart, TheCodeFieldTakesTheMaskOfItsBrand) {
  db->exec(QStringLiteral("INSERT INTO Marka (Marka, Stk_Kd_Frm) VALUES ('M', '>LL-000;1;_'), ('N', NULL)"));
  Dataset& s = newCard(QStringLiteral("Birinci"));
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K1"));
  s.field(QStringLiteral("Marka")).setValue(QStringLiteral("M"));
  s.post();
  Field& kod = s.field(QStringLiteral("Mal_Kodu"));
  EXPECT_EQ(kod.editMask(), QString());  // codes are typed freely

  db->exec(QStringLiteral("UPDATE Sistem SET Stok_Kodu_Ata='True'"));
  DataModule2->TableSistem.requery();
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).editMask(), QStringLiteral(">LL-000;1;_"));
  s.edit();
  s.field(QStringLiteral("Marka")).setValue(QStringLiteral("N"));
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).editMask(), QString());
  s.field(QStringLiteral("Marka")).setValue(QStringLiteral("M"));
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).editMask(), QStringLiteral(">LL-000;1;_"));
  s.cancel();
}

TEST_P(StokKart, MarginToPriceAndBack) {
  TDataModule1& dm = *DataModule1;
  const QString dd = QStringLiteral("Dahil Değil"), dh = QStringLiteral("Dahil");
  const QString tl = QStringLiteral("TL"), usd = QStringLiteral("USD");
  const struct {
    QString alisKur, satisKur;
    double alis, kar, kdv;
    QString alisDurum, satisDurum;
    double satis;
  } cases[] = {
      {tl, tl, 100, 25, 18, dd, dh, 147.5},  // VAT added to the purchase price
      {tl, tl, 118, 25, 18, dh, dd, 125},    // VAT taken out of it
      {tl, tl, 100, 25, 18, dd, dd, 125},    // same state
      {usd, tl, 10, 20, 18, dd, dd, 360},    // 10 USD at 30
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.satis);
    EXPECT_DOUBLE_EQ(dm.Satis_Fiyat_Hesapla(c.satisKur, c.alisKur, c.kar, c.alis, {}, c.kdv, c.alisDurum, c.satisDurum),
                     c.satis);
    EXPECT_NEAR(dm.Kar_Orani_Hesapla(c.alisKur, c.satisKur, c.satis, c.alis, {}, c.kdv, c.alisDurum, c.satisDurum),
                c.kar, 1e-9);
  }
  // A currency without a rate gives no price at all.
  EXPECT_THROW(dm.Satis_Fiyat_Hesapla(tl, QStringLiteral("EUR"), 10, 100, {}, 18, dd, dd), DatabaseError);
}

TEST_P(StokKart, PurchasePriceSetsSalePricesAndUnitPrices) {
  Dataset& s = newCard();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("F1"));
  s.field(QStringLiteral("Kar")).setValue(25.0);
  s.field(QStringLiteral("Kar1")).setValue(0.0);
  s.field(QStringLiteral("Satis_Fiyat2")).setValue(99.0);
  s.field(QStringLiteral("Alis_Fiyat1")).setValue(100.0);
  EXPECT_DOUBLE_EQ(s.field(QStringLiteral("Satis_Fiyat1")).asFloat(), 147.5);
  EXPECT_DOUBLE_EQ(s.field(QStringLiteral("Satis_Fiyat2")).asFloat(), 99);  // margin 0 keeps the price
  // A typed sale price gives its margin.
  s.field(QStringLiteral("Satis_Fiyat1")).setValue(177.0);
  EXPECT_NEAR(s.field(QStringLiteral("Kar")).asFloat(), 50, 1e-9);
  s.post();

  // A unit with its own margin over the purchase price.
  unit(QStringLiteral("F1"), QStringLiteral("Koli"), 12);
  db->exec(QStringLiteral("UPDATE Birim SET Kat_sayi=10, Doviz='TL' WHERE Birim='Koli'"));
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("F1"), true, QStringLiteral("Mal_Kodu")));
  DataModule2->TableUrunBirim.requery();
  s.edit();
  s.field(QStringLiteral("Alis_Fiyat1")).setValue(50.0);
  s.post();
  EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT Fiyat FROM Birim WHERE Birim='Koli'")).toDouble(), 55);

  // Following the purchase price: no margin, and typed prices keep theirs.
  s.edit();
  s.field(QStringLiteral("Alis_Fyt_Yns")).setValue(QStringLiteral("True"));
  EXPECT_EQ(s.field(QStringLiteral("Otomatik_Uyg")).asString(), QStringLiteral("True"));
  s.field(QStringLiteral("Otomatik_Uyg")).setValue(QStringLiteral("False"));
  EXPECT_EQ(s.field(QStringLiteral("Otomatik_Uyg")).asString(), QStringLiteral("True"));
  s.field(QStringLiteral("Alis_Fiyat1")).setValue(200.0);
  EXPECT_DOUBLE_EQ(s.field(QStringLiteral("Satis_Fiyat1")).asFloat(), 236);
  const double kar = s.field(QStringLiteral("Kar")).asFloat();
  s.field(QStringLiteral("Satis_Fiyat1")).setValue(300.0);
  EXPECT_EQ(s.field(QStringLiteral("Kar")).asFloat(), kar);
  s.cancel();
}

TEST_P(StokKart, ARenamedCodeTakesItsRowsAlongOrIsRefused) {
  card(QStringLiteral("ESKI"));
  unit(QStringLiteral("ESKI"), QStringLiteral("Adet"), 1);
  unit(QStringLiteral("ESKI"), QStringLiteral("Koli"), 12);
  db->exec(QStringLiteral("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('111', 'ESKI')"));
  db->exec(QStringLiteral("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu) VALUES ('MERKEZ', 'ESKI')"));
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("ESKI"), true, QStringLiteral("Mal_Kodu")));
  Dataset& s = DataModule2->TableStok;
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("YENI"));
  s.post();
  for (const char* q : {"SELECT COUNT(*) FROM Birim WHERE Mal_Kodu='YENI'", "SELECT COUNT(*) FROM Barkod_Stok WHERE Stok_Kodu='YENI'",
                        "SELECT COUNT(*) FROM Depo_Stoklari WHERE Urun_Kodu='YENI'"})
    EXPECT_GE(db->scalar(QString::fromLatin1(q)).toInt(), 1) << q;
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Birim WHERE Mal_Kodu='YENI'")).toInt(), 2);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Birim WHERE Mal_Kodu='ESKI'")).toInt(), 0);

  // A card is not renamed onto another card, whose rows would merge with its
  // own (codes compare as Turkish text: "dIGER" is "DIGER"); a change of
  // letter case alone is a rename of the card itself.
  card(QStringLiteral("DIGER"));
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("dIGER"));
  const auto taken = refusal([&] { s.post(); });
  s.cancel();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->message(), QStringLiteral("Belirtilen Stok Kodu (dIGER) Daha Önce Tanımlanmıştır...!"));
  EXPECT_EQ(taken->caption(), QStringLiteral("Tanımlı Stok Kodu"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Birim WHERE Mal_Kodu='YENI'")).toInt(), 2);
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("yenI"));
  s.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Mal_Kodu FROM Stok WHERE Mal_Kodu='YENI'")).toString(),
            QStringLiteral("yenI"));
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("YENI"));
  s.post();

  // Once a document line carries the code, it stays: the save the user
  // began tells him once, as a warning.
  db->exec(QStringLiteral("INSERT INTO Satis_Alt (Mal_Kodu, Miktar_Birim) VALUES ('YENI', 'Adet')"));
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("UCUNCU"));
  {
    dialogs::Script script;
    EXPECT_FALSE(guard([&] { s.post(); }));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Değiştirmek İstediğiniz Stok Kodu İşlemlerinizde Kullanılmıştır "
                                                     "Bu Nedenle Değiştiremezsiniz...!"));
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Kullanılan Stok"));
  }
  s.cancel();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='YENI'")).toInt(), 1);

  // Nor can the card be deleted; one without lines goes with its rows.
  const auto e = refusal([&] { s.deleteRecord(); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->caption(), QStringLiteral("Kullanılan Stok"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='YENI'")).toInt(), 1);
  card(QStringLiteral("SIL"));
  unit(QStringLiteral("SIL"), QStringLiteral("Koli"), 12);
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("SIL"), true, QStringLiteral("Mal_Kodu")));
  s.deleteRecord();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Birim WHERE Mal_Kodu='SIL'")).toInt(), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='SIL'")).toInt(), 0);
}

TEST_P(StokKart, TheExtraCodesRowIsEditedAndSavedWithTheCard) {
  Dataset& s = DataModule2->TableStok;
  Dataset& k = DataModule1->TableStok_Kod;
  const auto rows = [&](const char* kod) {
    return db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok_Ozel_Kod WHERE Mal_Kodu=:k"),
                 {{QStringLiteral("k"), QString::fromLatin1(kod)}})
        .toInt();
  };
  const auto ozelKod1 = [&](const char* kod) {
    return db
        ->scalar(QStringLiteral("SELECT Ozel_Kod1 FROM Stok_Ozel_Kod WHERE Mal_Kodu=:k"),
                 {{QStringLiteral("k"), QString::fromLatin1(kod)}})
        .toString();
  };

  // A new card has its row in insert beside it, and saves it with its code.
  newCard();
  ASSERT_EQ(k.state(), DatasetState::Insert);
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K1"));
  k.field(QStringLiteral("Ozel_Kod1")).setValue(QStringLiteral("A1"));
  s.post();
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok_Ozel_Kod")).toInt(), 1);
  EXPECT_EQ(ozelKod1("K1"), QStringLiteral("A1"));
  EXPECT_EQ(k.recordCount(), 1);

  // A new card given up writes nothing.
  newCard();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K9"));
  k.field(QStringLiteral("Ozel_Kod1")).setValue(QStringLiteral("X"));
  s.cancel();
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok_Ozel_Kod")).toInt(), 1);

  // Editing puts the card's row into edit; cancelling the card gives the
  // change up, saving the card saves it.
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  s.edit();
  ASSERT_EQ(k.state(), DatasetState::Edit);
  k.field(QStringLiteral("Ozel_Kod1")).setValue(QStringLiteral("B2"));
  s.cancel();
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(ozelKod1("K1"), QStringLiteral("A1"));
  s.edit();
  k.field(QStringLiteral("Ozel_Kod1")).setValue(QStringLiteral("C3"));
  s.post();
  EXPECT_EQ(rows("K1"), 1);
  EXPECT_EQ(ozelKod1("K1"), QStringLiteral("C3"));
  // Re-pointing the card while it is edited gives its row's change up too.
  s.edit();
  k.field(QStringLiteral("Ozel_Kod1")).setValue(QStringLiteral("D4"));
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  EXPECT_FALSE(k.editing());
  EXPECT_EQ(ozelKod1("K1"), QStringLiteral("C3"));

  // A card that has no row yet: a cancelled edit leaves none, a saved one
  // leaves one with its code.
  card(QStringLiteral("K2"));
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K2"), true, QStringLiteral("Mal_Kodu")));
  s.edit();
  ASSERT_EQ(k.state(), DatasetState::Insert);
  s.cancel();
  EXPECT_EQ(rows("K2"), 0);
  s.edit();
  s.post();
  EXPECT_EQ(rows("K2"), 1);
  s.edit();
  s.post();
  EXPECT_EQ(rows("K2"), 1);

  // A renamed card takes its row along, values and all; the row follows the
  // card's new code.
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K3"));
  s.post();
  EXPECT_EQ(rows("K1"), 0);
  EXPECT_EQ(ozelKod1("K3"), QStringLiteral("C3"));
  ASSERT_EQ(k.recordCount(), 1);
  EXPECT_EQ(k.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("K3"));

  // Deleting the card deletes its row.
  s.edit();
  s.deleteRecord();
  EXPECT_EQ(rows("K3"), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok_Ozel_Kod")).toInt(), 1);
}

// Two saves of new cards with one code: the second is refused in Turkish,
// naming the code, whether the first had committed when the second began
// (codes compare the Turkish way) or commits while the second waits for it.
TEST_P(StokKart, TheSecondOfTwoCardsWithOneCodeIsRefusedNamingTheCode) {
  const auto expectRefused = [&](Dataset& s, const QString& kod) {
    const auto e = refusal([&] { s.post(); });
    s.cancel();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), QStringLiteral("Belirtilen Stok Kodu (%1) Daha Önce Tanımlanmıştır...!").arg(kod));
    EXPECT_EQ(e->caption(), QStringLiteral("Tanımlı Stok Kodu"));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu=:k"), {{QStringLiteral("k"), kod}}).toInt(),
        1);
  };
  const struct { const char *typed, *other; } committedFirst[] = {{"K7", "K7"}, {"kilit", "KİLİT"}};
  for (const auto& c : committedFirst) {
    SCOPED_TRACE(c.typed);
    Dataset& s = newCard();
    s.field(QStringLiteral("Mal_Kodu")).setValue(QString::fromUtf8(c.typed));  // nobody has it yet
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES (:k, 'Öteki', 'Adet')"),
             {{QStringLiteral("k"), QString::fromUtf8(c.other)}});
    expectRefused(s, QString::fromUtf8(c.typed));
  }

  // Another workstation writes the card (as an import does, without the
  // card's rules) and commits while this save waits for it.
  const QVariant pid = DataModule1->ADOZNT.scalar(
      GetParam() == Engine::PostgreSQL ? QStringLiteral("SELECT pg_backend_pid()") : QStringLiteral("SELECT 0"));
  Dataset& s = newCard();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K8"));
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES ('K8', 'Öteki', 'Adet')"));
    self.step = 1;
    if (c.engine() == Engine::PostgreSQL)
      OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    else
      QThread::msleep(300);  // SQLite: the save waits for the write lock meanwhile
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  expectRefused(s, QStringLiteral("K8"));
  EXPECT_EQ(other.join(), "");
}

// An automatic code is drawn from the counter under its lock when the card
// is saved: a number another workstation took after this card was begun,
// or that a typed code holds, is passed over.
TEST_P(StokKart, AnAutomaticCodeIsDrawnWhenTheCardIsSaved) {
  db->exec(QStringLiteral("UPDATE Baslangic SET Stok=7, Stok_Sira='True'"));
  db->exec(QStringLiteral("UPDATE Sistem SET Stok_Uret=1000"));
  DataModule2->TableSistem.requery();
  Dataset& s = newCard();
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("00007"));
  // Meanwhile another workstation saved its card with number 7, and someone
  // typed the code of number 8.
  db->exec(QStringLiteral("UPDATE Baslangic SET Stok=8"));
  for (const char* kod : {"00007", "00008"})
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES (:k, 'Öteki', 'Adet')"),
             {{QStringLiteral("k"), QString::fromLatin1(kod)}});
  s.post();
  EXPECT_EQ(s.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("00009"));
  EXPECT_EQ(counter("Stok"), QStringLiteral("10"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok")).toInt(), 3);

  // A code typed instead of the offered one is kept, and uses a number.
  Dataset& t = newCard();
  t.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("ELLE"));
  t.post();
  EXPECT_EQ(t.field(QStringLiteral("Mal_Kodu")).asString(), QStringLiteral("ELLE"));
  EXPECT_EQ(counter("Stok"), QStringLiteral("11"));
}

// A card edited while another workstation posts lines of its item is saved
// over its code, and keeps the totals and the remaining quantity the
// postings wrote; a total the user changed is his.
TEST_P(StokKart, ACardSavedAfterAnotherWorkstationsPostingKeepsItsTotals) {
  card(QStringLiteral("K1"));
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("K1"), true, QStringLiteral("Mal_Kodu")));
  Dataset& s = DataModule2->TableStok;
  s.edit();
  s.field(QStringLiteral("Mal_Adi")).setValue(QStringLiteral("Yeni Ad"));
  {
    Transaction other(*db);
    db->exec(
        QStringLiteral("INSERT INTO Satis_Alt (Mal_Kodu, Stok, Islem_Turu, Genel_Islem, Depo, Miktar, "
                       "Miktar_Birim, Satir_Miktar) VALUES ('K1', 'EVET', 'Alış', 'Giriş', 'MERKEZ', 10, "
                       "'Adet', 10)"));
    TDataModule1::recomputeStockTotals(*db, QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("MERKEZ"),
                                       QStringLiteral("MERKEZ"), QStringLiteral("Gelen"));
    other.commit();
  }
  s.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='K1'")).toString(),
            QStringLiteral("Yeni Ad"));
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Gelen_Mal")), 10);
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Kalan_Mal")), 10);

  s.edit();
  s.field(QStringLiteral("Devir")).setValue(5.0);
  s.post();
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Devir")), 5);
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Kalan_Mal")), 15);
}

BALMO_ON_BOTH_ENGINES(StokKart);

// The card's code in every column of a company database as the creation and
// upgrade chain makes it (data/StockCodeColumns.h).
class StokKartCodes : public StockTest {
 protected:
  StokKartCodes() { wholeCompany = true; }

  static QString name(const char* s) { return QString::fromLatin1(s); }
  static QString where(const StockCodeColumn& c) { return name(c.table) + QLatin1Char('.') + name(c.column); }

  // A row of the table that holds the code in the column; the other columns
  // a row must have get a value of their type.
  void rowWith(const StockCodeColumn& c, const QString& kod) {
    QStringList columns{name(c.column)}, marks{QStringLiteral(":v0")};
    SqlParams values{{QStringLiteral("v0"), kod}};
    for (const ColumnInfo& col : db->columns(name(c.table))) {
      if (col.nullable || col.identity || !col.defaultValue.isEmpty() ||
          col.name.compare(name(c.column), Qt::CaseInsensitive) == 0)
        continue;
      QVariant v;
      switch (col.type) {
        case FieldType::String:
        case FieldType::Memo: v = QStringLiteral("F%1").arg(++filled).left(col.width > 0 ? col.width : 50); break;
        case FieldType::DateTime: v = QDateTime(QDate(2024, 3, 5), QTime(0, 0)); break;
        case FieldType::Boolean: v = true; break;
        case FieldType::Blob: v = QByteArray("x"); break;
        default: v = 1; break;
      }
      const QString mark = QStringLiteral("v%1").arg(values.size());
      columns << col.name;
      marks << QLatin1Char(':') + mark;
      values.append({mark, v});
    }
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(name(c.table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
  }
  int holding(const StockCodeColumn& c, const QString& kod) {
    return db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:k").arg(name(c.table), name(c.column)),
                 {{QStringLiteral("k"), kod}})
        .toInt();
  }
  static bool follows(const StockCodeColumn& c) { return c.use != StockCodeUse::Movement; }

  int filled = 0;
};

TEST_P(StokKartCodes, ARenameMovesTheCodeInEveryColumnThatFollowsIt) {
  card(QStringLiteral("ESKI"));
  card(QStringLiteral("BASKA"));
  int following = 0;
  for (const StockCodeColumn& c : stockCodeColumns()) {
    SCOPED_TRACE(where(c).toStdString());
    // Movements of another card do not stand in the way.
    rowWith(c, follows(c) ? QStringLiteral("ESKI") : QStringLiteral("BASKA"));
    following += follows(c);
  }
  EXPECT_GT(following, 30);

  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("ESKI"), true, QStringLiteral("Mal_Kodu")));
  Dataset& s = DataModule2->TableStok;
  s.edit();
  s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("YENI"));
  s.post();

  for (const StockCodeColumn& c : stockCodeColumns()) {
    SCOPED_TRACE(where(c).toStdString());
    if (follows(c)) {
      EXPECT_EQ(holding(c, QStringLiteral("YENI")), 1);
      EXPECT_EQ(holding(c, QStringLiteral("ESKI")), 0);
    } else {
      EXPECT_EQ(holding(c, QStringLiteral("BASKA")), 1);
    }
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='YENI'")).toInt(), 1);
}

TEST_P(StokKartCodes, EachMovementKeepsTheCodeAndTheCard) {
  card(QStringLiteral("ESKI"));
  for (const StockCodeColumn& c : stockCodeColumns())
    if (follows(c)) rowWith(c, QStringLiteral("ESKI"));
  Dataset& s = DataModule2->TableStok;
  const auto nothingMoved = [&] {
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='ESKI'")).toInt(), 1);
    for (const StockCodeColumn& c : stockCodeColumns())
      if (follows(c)) EXPECT_EQ(holding(c, QStringLiteral("ESKI")), 1) << where(c).toStdString();
  };

  int movements = 0;
  for (const StockCodeColumn& c : stockCodeColumns()) {
    if (follows(c)) continue;
    SCOPED_TRACE(where(c).toStdString());
    ++movements;
    rowWith(c, QStringLiteral("ESKI"));
    ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("ESKI"), true, QStringLiteral("Mal_Kodu")));
    s.edit();
    s.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("YENI"));
    const auto renamed = refusal([&] { s.post(); });
    s.cancel();
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->message(), QStringLiteral("Değiştirmek İstediğiniz Stok Kodu İşlemlerinizde Kullanılmıştır "
                                                 "Bu Nedenle Değiştiremezsiniz...!"));
    EXPECT_EQ(renamed->caption(), QStringLiteral("Kullanılan Stok"));

    const auto deleted = refusal([&] { s.deleteRecord(); });
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->message(),
              QStringLiteral("Silmek İstediğiniz Stok İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"));
    EXPECT_EQ(deleted->caption(), QStringLiteral("Kullanılan Stok"));
    nothingMoved();
    EXPECT_EQ(holding(c, QStringLiteral("ESKI")), 1);
    db->exec(QStringLiteral("DELETE FROM %1 WHERE %2='ESKI'").arg(name(c.table), name(c.column)));
  }
  EXPECT_GT(movements, 30);

  // Without movements the card goes with its own rows; the rows of others
  // that name it stay.
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("ESKI"), true, QStringLiteral("Mal_Kodu")));
  s.deleteRecord();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='ESKI'")).toInt(), 0);
  for (const StockCodeColumn& c : stockCodeColumns())
    if (follows(c))
      EXPECT_EQ(holding(c, QStringLiteral("ESKI")), c.use == StockCodeUse::Own ? 0 : 1) << where(c).toStdString();
}

BALMO_ON_BOTH_ENGINES(StokKartCodes);

}  // namespace
