// A document's rate rows: the conversion by its frozen rates (rows added
// from Para on need, a currency no one knows refused by name), the rows of
// the first save, the classification of the lines after a rate change and
// the re-rating of the local amounts of foreign-price lines.
#include <gtest/gtest.h>

#include <QDate>

#include "TestDatabase.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Islem_Kur.h"
#include "fixtures/ModelTables.h"
#include "fixtures/NewCompanyFixture.h"

namespace {


class IslemKur : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Islem_Kur", "Para"});
    for (const auto& [k, ad, kur] : {std::tuple{"TL", "Türk Lirası", 1.0}, std::tuple{"EUR", "Euro", 30.0},
                                     std::tuple{"USD", "Dolar", 28.0}, std::tuple{"GBP", "Sterlin", 15.0}})
      db->exec(QStringLiteral("Insert Into Para (Kisaltma, Parabirimi, Kur) Values (:k, :a, :v)"),
               {{QStringLiteral("k"), L(k)}, {QStringLiteral("a"), L(ad)}, {QStringLiteral("v"), kur}});
    db->exec(QStringLiteral("Insert Into Satis_Islem (Islem_Turu, Tarih) Values (:t, :d)"),
             {{QStringLiteral("t"), L("Toptan Satış")}, {QStringLiteral("d"), QDate(2026, 12, 1)}});
    header = db->scalar(QStringLiteral("Select Max(Kayit_No) From Satis_Islem")).toLongLong();
  }

  void rate(const QString& code, double kur) {
    db->exec(QStringLiteral("Insert Into Islem_Kur (Islem_No, Kisaltma, Kur) Values (:h, :k, :v)"),
             {{QStringLiteral("h"), header}, {QStringLiteral("k"), code}, {QStringLiteral("v"), kur}});
  }
  QVariant rowRate(const QString& code) {
    return db->scalar(QStringLiteral("Select Kur From Islem_Kur Where Islem_No = :h And Kisaltma = :k"),
                      {{QStringLiteral("h"), header}, {QStringLiteral("k"), code}});
  }
  int rowCount() {
    return db
        ->scalar(QStringLiteral("Select Count(*) From Islem_Kur Where Islem_No = :h"), {{QStringLiteral("h"), header}})
        .toInt();
  }

  // A line priced in the currency with the local amounts given; the other
  // local amounts follow Kalan. Returns its Kayit_No.
  qint64 line(const QString& fiyatKur, double kalanKendi, double kalan, const SqlParams& more = {}) {
    SqlParams p{{QStringLiteral("Islem_No"), header},
                {QStringLiteral("Fiyat_Kur"), fiyatKur},
                {QStringLiteral("Kalan_Kendi"), kalanKendi},
                {QStringLiteral("Kalan"), kalan},
                {QStringLiteral("TLTutar"), kalan * 0.8},
                {QStringLiteral("Kdv"), kalan * 0.2},
                {QStringLiteral("Kdv_Hes"), kalan * 0.2},
                {QStringLiteral("Indirim_Miktari"), kalan * 0.1},
                {QStringLiteral("Masraf_Miktari"), kalan * 0.05},
                {QStringLiteral("T_Kalan"), kalan},
                {QStringLiteral("Y_TLTutar"), kalan * 0.8}};
    p += more;
    QStringList cols, marks;
    for (const auto& [k, v] : p) cols << k, marks << QLatin1Char(':') + k;
    db->exec(QStringLiteral("Insert Into Satis_Alt (%1) Values (%2)").arg(cols.join(','), marks.join(',')), p);
    return db->scalar(QStringLiteral("Select Max(Kayit_No) From Satis_Alt")).toLongLong();
  }

  qint64 header = 0;
};

TEST_P(IslemKur, ConvertsByTheDocumentsRates) {
  rate(L("TL"), 1);
  rate(L("EUR"), 30);  // the day's Para rate differs (28) for USD only
  rate(L("GBP"), 15);
  Islem_Kur kur(*db, header, QDate(2026, 12, 1));
  struct Case {
    const char *hedef, *kaynak;
    double tutar, beklenen;
  };
  for (const Case& c : {Case{"GBP", "EUR", 100, 200}, Case{"TL", "EUR", 100, 3000}, Case{"EUR", "TL", 3000, 100},
                        Case{"EUR", "EUR", 100, 100}, Case{"EUR", "TL", 0, 0}, Case{"", "EUR", 100, 0}}) {
    SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(L(c.hedef), L(c.kaynak)).toStdString());
    EXPECT_DOUBLE_EQ(kur.Belge_Doviz_Cevir(L(c.hedef), L(c.kaynak), c.tutar), c.beklenen);
  }
  // The frozen EUR rate is used, not Para's; the missing USD row was added
  // from Para on need.
  EXPECT_EQ(rowCount(), 3);
  EXPECT_DOUBLE_EQ(kur.Belge_Doviz_Cevir(L("TL"), L("USD"), 10), 280);
  EXPECT_DOUBLE_EQ(rowRate(L("USD")).toDouble(), 28);
  EXPECT_EQ(db->scalar(QStringLiteral("Select Doviz From Islem_Kur Where Kisaltma = 'USD'")).toString(), L("Dolar"));
  EXPECT_EQ(rowCount(), 4);
}

TEST_P(IslemKur, ZeroRateRowIsRefreshedAndEmptyDocumentGetsEveryRate) {
  Islem_Kur kur(*db, header, QDate(2026, 12, 1));
  EXPECT_DOUBLE_EQ(kur.Belge_Doviz_Cevir(L("TL"), L("GBP"), 2), 30);
  EXPECT_EQ(rowCount(), 4);  // one row per Para currency

  db->exec(QStringLiteral("Update Islem_Kur Set Kur = 0 Where Kisaltma = 'EUR'"));
  EXPECT_DOUBLE_EQ(kur.Belge_Doviz_Cevir(L("TL"), L("EUR"), 1), 30);
  EXPECT_DOUBLE_EQ(rowRate(L("EUR")).toDouble(), 30);
  EXPECT_EQ(rowCount(), 4);
}

TEST_P(IslemKur, CurrencyWithoutRateIsRefusedByName) {
  rate(L("TL"), 1);
  Islem_Kur kur(*db, header, QDate(2026, 12, 1));
  for (const auto& [hedef, kaynak] : {std::pair{"TL", "CHF"}, std::pair{"CHF", "TL"}}) {
    try {
      kur.Belge_Doviz_Cevir(L(hedef), L(kaynak), 100);
      ADD_FAILURE() << "no refusal for " << hedef << " <- " << kaynak;
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), L("CHF İçin Döviz Kuru Bulunamadı...!"));
      EXPECT_EQ(e.caption(), L("Döviz Kuru"));
    }
  }
  EXPECT_FALSE(rowRate(L("CHF")).isValid());
}

TEST_P(IslemKur, AddAndFirstSaveRows) {
  Islem_Kur kur(*db, header, QDate(2026, 12, 1));
  EXPECT_FALSE(kur.Islem_Kur_Ekle(L("CHF")));
  EXPECT_EQ(rowCount(), 0);

  rate(L("EUR"), 33);  // typed in the rate dialog: the first save keeps it
  {
    Transaction t(*db);
    kur.Kurlari_Yaz();
    t.commit();
  }
  EXPECT_EQ(rowCount(), 4);
  EXPECT_DOUBLE_EQ(rowRate(L("EUR")).toDouble(), 33);
  EXPECT_DOUBLE_EQ(rowRate(L("GBP")).toDouble(), 15);

  // Islem_Kur_Ekle takes today's Para rate into the existing row.
  EXPECT_TRUE(kur.Islem_Kur_Ekle(L("EUR")));
  EXPECT_DOUBLE_EQ(rowRate(L("EUR")).toDouble(), 30);
  EXPECT_EQ(rowCount(), 4);

  // The rows of another header are not touched.
  Islem_Kur other(*db, header + 1, QDate(2026, 12, 1));
  other.Kurlari_Yaz();
  EXPECT_EQ(rowCount(), 4);
  EXPECT_EQ(db->scalar(QStringLiteral("Select Count(*) From Islem_Kur")).toInt(), 8);
}

// A record that keeps its rates in a table of its own (a receipt's
// TahsilatKur, keyed by Tahsilat_No) converts, adds and writes its first
// save's rows there, and touches no Islem_Kur row; a table or key column the
// database lacks is refused before anything is read.
TEST_P(IslemKur, RatesOfATableTheCallerNames) {
  fixtures::createTables(*db, {"TahsilatKur"});
  rate(L("EUR"), 99);  // the commercial document's own rate, not the receipt's
  const int documentRows = rowCount();
  db->exec(QStringLiteral("Insert Into TahsilatKur (Tahsilat_No, Kisaltma, Kur) Values (:h, 'EUR', 31)"),
           {{QStringLiteral("h"), header}});
  Islem_Kur kur(*db, header, QDate(2026, 12, 1), L("TahsilatKur"), L("Tahsilat_No"));
  EXPECT_DOUBLE_EQ(kur.Belge_Doviz_Cevir(L("TL"), L("EUR"), 2), 62);
  EXPECT_DOUBLE_EQ(kur.Belge_Doviz_Cevir(L("GBP"), L("EUR"), 15), 31);
  EXPECT_TRUE(kur.Islem_Kur_Ekle(L("USD")));
  {
    Transaction t(*db);
    kur.Kurlari_Yaz();
    t.commit();
  }
  const auto receiptRate = [&](const char* code) {
    return db
        ->scalar(QStringLiteral("Select Kur From TahsilatKur Where Tahsilat_No = :h And Kisaltma = :k"),
                 {{QStringLiteral("h"), header}, {QStringLiteral("k"), L(code)}})
        .toDouble();
  };
  EXPECT_EQ(db->scalar(QStringLiteral("Select Count(*) From TahsilatKur")).toInt(), 4);
  EXPECT_DOUBLE_EQ(receiptRate("EUR"), 31);
  EXPECT_DOUBLE_EQ(receiptRate("USD"), 28);
  EXPECT_EQ(db->scalar(QStringLiteral("Select Doviz From TahsilatKur Where Kisaltma = 'GBP'")).toString(),
            L("Sterlin"));
  EXPECT_EQ(rowCount(), documentRows);

  EXPECT_THROW(Islem_Kur(*db, header, QDate(2026, 12, 1), L("Olmayan_Kur"), L("Islem_No")), DatabaseError);
  EXPECT_THROW(Islem_Kur(*db, header, QDate(2026, 12, 1), L("TahsilatKur"), L("Islem_No")), DatabaseError);
}

TEST_P(IslemKur, Classification) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, SqlParams>> lines;
    char expected;
  };
  const QString yuzde = L("%"), deger = L("Değer");
  const std::vector<Case> cases{
      {"all local", {{L("TL"), {}}, {L("TL"), {{QStringLiteral("Indirim_Turu"), yuzde}}}}, 'L'},
      {"empty", {}, 'L'},
      {"usd price", {{L("TL"), {}}, {L("USD"), {}}}, 'K'},
      {"usd percent discount",
       {{L("USD"),
         {{QStringLiteral("Indirim_Turu"), yuzde},
          {QStringLiteral("Indirim_Kur"), L("USD")},
          {QStringLiteral("Indirim"), 5.0}}}},
       'K'},
      {"local value discount",
       {{L("TL"),
         {{QStringLiteral("Indirim_Turu"), deger},
          {QStringLiteral("Indirim_Kur"), L("TL")},
          {QStringLiteral("Indirim"), 5.0}}}},
       'L'},
      {"usd value discount",
       {{L("TL"), {}},
        {L("TL"),
         {{QStringLiteral("Indirim_Turu"), deger},
          {QStringLiteral("Indirim_Kur"), L("USD")},
          {QStringLiteral("Indirim"), 5.0}}}},
       'F'},
      {"usd value second expense",
       {{L("USD"),
         {{QStringLiteral("Mas_Tur2"), deger},
          {QStringLiteral("Mas_Dov2"), L("USD")},
          {QStringLiteral("Mas_Mik2"), 2.0}}}},
       'F'},
      {"usd value discount of 0",
       {{L("TL"),
         {{QStringLiteral("Ind_Tur2"), deger},
          {QStringLiteral("Ind_Dov2"), L("USD")},
          {QStringLiteral("Ind_Mik2"), 0.0}}}},
       'L'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(QStringLiteral("Delete From Satis_Alt"));
    for (const auto& [fiyatKur, more] : c.lines) line(fiyatKur, 100, 100, more);
    EXPECT_EQ(Islem_Kur(*db, header, {}).Kur_Sinifi(L("TL")), QLatin1Char(c.expected));
  }
}

TEST_P(IslemKur, ScalesLocalAmountsOfForeignLines) {
  rate(L("TL"), 1);
  rate(L("EUR"), 33);  // was 30 when the lines were priced
  const qint64 eur = line(L("EUR"), 100, 3000);
  const qint64 local = line(L("TL"), 500, 500);
  const qint64 unpriced = line(L("EUR"), 0, 0);
  const qint64 noRate = line(L("CHF"), 10, 300);  // no rate row: stays

  Islem_Kur kur(*db, header, {});
  EXPECT_EQ(kur.Yerel_Tutarlari_Olcekle(L("TL")), 1);

  auto values = [&](qint64 key) {
    QVector<double> v;
    for (const char* col : {"Kdv_Hes", "Kdv", "TLTutar", "Kalan", "Indirim_Miktari", "Masraf_Miktari", "T_Kalan",
                            "Y_TLTutar", "Kalan_Kendi"})
      v << db->scalar(QStringLiteral("Select %1 From Satis_Alt Where Kayit_No = :k").arg(QLatin1String(col)),
                      {{QStringLiteral("k"), key}})
               .toDouble();
    return v;
  };
  const QVector<double> scaled = values(eur);
  const QVector<double> expected{660, 660, 2640, 3300, 330, 165, 3300, 2640, 100};
  ASSERT_EQ(scaled.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) EXPECT_NEAR(scaled[i], expected[i], 1e-9) << "column " << i;
  EXPECT_EQ(values(local), (QVector<double>{100, 100, 400, 500, 50, 25, 500, 400, 500}));
  EXPECT_EQ(values(unpriced), (QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(values(noRate)[3], 300);
}

BALMO_ON_BOTH_ENGINES(IslemKur);

// A rate neither the document nor Para holds comes from the company's rates
// of the header date when the data modules work on the same connection.
class IslemKurCompany : public NewCompanyTest {};

TEST_P(IslemKurCompany, FallsBackToTheRatesOfTheHeaderDate) {
  createModules();
  const QDate yesterday = QDate::currentDate().addDays(-1);
  db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('QQA', 2), ('QQB', 0)"));
  db->exec(QStringLiteral("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES ('QQB', 10, :t)"),
           {{QStringLiteral("t"), QDateTime(yesterday, QTime(0, 0))}});
  const qint64 header = 987654;

  Islem_Kur dated(DataModule1->ADOZNT, header, yesterday);
  EXPECT_DOUBLE_EQ(dated.Belge_Doviz_Cevir(L("QQA"), L("QQB"), 3), 15);

  Islem_Kur today(DataModule1->ADOZNT, header, QDate::currentDate());
  try {
    today.Belge_Doviz_Cevir(L("QQA"), L("QQB"), 3);
    ADD_FAILURE() << "no refusal";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("QQB İçin Döviz Kuru Bulunamadı...!"));
  }
  // On another connection the data modules are not asked.
  Islem_Kur elsewhere(*db, header, yesterday);
  EXPECT_THROW(elsewhere.Belge_Doviz_Cevir(L("QQA"), L("QQB"), 3), UserError);
}

BALMO_ON_BOTH_ENGINES(IslemKurCompany);

}  // namespace
