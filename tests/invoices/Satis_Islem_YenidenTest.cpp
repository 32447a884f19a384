// What a saved invoice header's change carries into its lines and rows,
// through the open invoice on both engines: the posting profile's VAT mode
// turning the line prices, a new term interest in the line amounts, a new
// date and salesperson in the movement rows (the payment rows keeping their
// dates), general discount shares that round alike writing nothing, and a
// purchase's new supplier or date moving its price history and the item's
// last purchase. The company's invariants hold after every save.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Invariants.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/InvoiceAccountFixture.h"
#include "platform/Database.h"

namespace {

class Satis_Islem_Yeniden : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    InvoiceAccountTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Depo_Stoklari", "Fis_Ana", "Fis_Alt"});
    // "Fatura" shows prices without VAT, "Dahil" with it.
    db->exec(L("UPDATE Fis_Turu SET Kdv_Yansit = 'Dahil Değil' WHERE Fis_Adi = 'Fatura'"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre, Kdv_Yansit) VALUES ('Dahil', 'True', 'Dahil')"));
  }

  // The invoice of the kind with its one line replaced by `miktar` at
  // `fiyat` without VAT, at 18 %, less a line discount of `indirim`, as the
  // engine prices it under the term interest `vade` (a share of the line's
  // amount before its discount); opened anew.
  void invoiceOf(const QString& kind, double fiyat, double miktar, double vade = 0, double indirim = 0) {
    invoice(kind, fiyat * miktar, 18, {{L("T_Vade_Mik"), vade}});
    fatura.reset();
    db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), header}});
    const double tutar = fiyat * miktar, tl = tutar - indirim + tutar * vade / 100, kdv = tl * 18 / 100;
    line = addLine(kind, tutar, 18,
                   {{L("Fiyat"), fiyat},
                    {L("Miktar"), miktar},
                    {L("Indirim_Turu"), Metin_Deger},
                    {L("Indirim"), indirim},
                    {L("Indirim_Miktari"), indirim},
                    {L("Y_TLTutar"), tutar - indirim},
                    {L("TLTutar"), tl},
                    {L("Kdv"), kdv},
                    {L("Kalan"), tl + kdv},
                    {L("Kalan_Kendi"), tl + kdv},
                    {L("G_Kalan"), tl + kdv},
                    {L("Kalan_Kdvsiz_Kendi"), tl}});
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
  }

  QVariant satir(const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(column)), {{L("k"), line}});
  }
  void expectInvariants() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Yeniden);

// 2 × 100 at 18 %: a sale under the inclusive profile shows 118 a piece,
// 236 in all, its net amount still 200; saving again changes nothing, and
// the exclusive profile takes it back to 100. A purchase keeps its prices.
TEST_P(Satis_Islem_Yeniden, TheProfilesVatModeTurnsTheLinePrices) {
  const struct {
    const char* ad;
    QString kind;
    const char* profil;
    double fiyat, tutar, gTutar;
    const char* kdvDahil;
  } adimlar[] = {
      {"sale, inclusive", Islem_Faturali_Toptan_Satis, "Dahil", 118, 200, 236, "Dahil"},
      {"sale, saved again", Islem_Faturali_Toptan_Satis, "Dahil", 118, 200, 236, "Dahil"},
      {"sale, exclusive again", Islem_Faturali_Toptan_Satis, "Fatura", 100, 200, 200, "Dahil Değil"},
      {"purchase, inclusive", Islem_Faturali_Alis, "Dahil", 100, 200, 200, "Dahil Değil"},
  };
  QString kind;
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.ad);
    if (a.kind != kind) invoiceOf(kind = a.kind, 100, 2);
    save([&](Dataset& b) { b.field(L("Faturalandi")).setValue(L(a.profil)); });
    EXPECT_NEAR(satir("Fiyat").toDouble(), a.fiyat, 1e-9);
    EXPECT_NEAR(satir("Tutar").toDouble(), a.tutar, 1e-9);
    EXPECT_NEAR(satir("G_Tutar").toDouble(), a.gTutar, 1e-9);
    EXPECT_EQ(satir("Kdv_Dahil").toString(), L(a.kdvDahil));
    // The open grid shows what was written.
    EXPECT_NEAR(numberOf(lines(), L("Fiyat")), a.fiyat, 1e-9);
    EXPECT_DOUBLE_EQ(satir("TLTutar").toDouble(), 200);
    expectInvariants();
  }
}

// A line of 100 under 2 % term interest holds 102; at 5 % it holds 105,
// its VAT and remainders with it; back to 0 it holds 100. With a line
// discount of 10 the interest is still a share of the 100: 92 becomes 95,
// as the line pricing makes it. A purchase keeps its amounts.
TEST_P(Satis_Islem_Yeniden, ANewTermInterestIsCarriedIntoTheLines) {
  const struct {
    const char* ad;
    QString kind;
    double indirim, vade, tlTutar;
  } adimlar[] = {
      {"sale, 2 to 5", Islem_Faturali_Toptan_Satis, 0, 5, 105},
      {"sale, saved again", Islem_Faturali_Toptan_Satis, 0, 5, 105},
      {"sale, 5 to 0", Islem_Faturali_Toptan_Satis, 0, 0, 100},
      {"discounted sale, 2 to 5", Islem_Faturali_Toptan_Satis, 10, 5, 95},
      {"purchase, 2 to 5", Islem_Faturali_Alis, 0, 5, 102},
  };
  QString kind;
  double indirim = -1;
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.ad);
    if (a.kind != kind || a.indirim != indirim) invoiceOf(kind = a.kind, 100, 1, 2, indirim = a.indirim);
    save([&](Dataset& b) { b.field(L("T_Vade_Mik")).setValue(a.vade); });
    const double kdv = a.tlTutar * 18 / 100;
    EXPECT_NEAR(satir("TLTutar").toDouble(), a.tlTutar, 1e-9);
    EXPECT_NEAR(satir("Kdv").toDouble(), kdv, 1e-9);
    for (const char* c : {"Kalan", "Kalan_Kendi", "G_Kalan"}) EXPECT_NEAR(satir(c).toDouble(), a.tlTutar + kdv, 1e-9) << c;
    EXPECT_NEAR(satir("Kalan_Kdvsiz_Kendi").toDouble(), a.tlTutar, 1e-9);
    expectInvariants();
  }
}

// A sale with a posted instalment and a payment row's movement: a new date
// reaches the invoice's own rows and their ledger rows, the payment's keep
// 20 March; a new salesperson and account reach them all.
TEST_P(Satis_Islem_Yeniden, MovementRowsFollowTheHeaderThePaymentsKeepTheirDates) {
  invoice(Islem_Faturali_Toptan_Satis);
  save();
  const QDate eski(2026, 3, 20), yeni(2026, 3, 25);
  insert("Cari", {{L("Cari_Kodu_A"), L("Z1")},
                                       {L("Car_Kod"), L("C1")},
                                       {L("Ana_Table"), double(header)},
                                       {L("Islem_Turu"), Islem_Faturali_Toptan_Satis},
                                       {L("Tarih"), eski},
                                       {L("Kap_Fat"), L("1")},
                                       {L("Cari_Alacak"), 100.0},
                                       {L("Cari_Alacak_TL"), 100.0},
                                       {L("Kur"), L("TL")}});
  const qint64 odeme = db->scalar(L("SELECT Cari_Kayit_No FROM Cari WHERE Cari_Kodu_A = 'Z1'")).toLongLong();
  insert("GCari", {{L("Cari_Kod"), QString(QString::number(odeme) + L("B"))},
                   {L("Islem_No"), odeme},
                   {L("Car_Kod"), L("C1")},
                   {L("Tur"), Tur_Cari},
                   {L("Alacak"), 100.0},
                   {L("Alacak_TL"), 100.0},
                   {L("Borc"), 0.0},
                   {L("Borc_TL"), 0.0},
                   {L("Doviz"), L("TL")},
                   {L("Ana_Table"), double(header)},
                   {L("Islem_Turu"), Islem_Faturali_Toptan_Satis},
                   {L("Tarih"), eski},
                   {L("Kap_Fat"), L("1")}});
  expectInvariants();

  auto tarihler = [&](const char* tablo, const char* kosul) {
    return db->scalar(L("SELECT COUNT(*) FROM %1 WHERE Ana_Table = :h AND %2 AND Tarih = :t").arg(L(tablo), L(kosul)),
                      {{L("h"), double(header)}, {L("t"), QDateTime(yeni.startOfDay())}})
        .toInt();
  };
  auto satirlar = [&](const char* tablo, const char* kosul) {
    return db->scalar(L("SELECT COUNT(*) FROM %1 WHERE Ana_Table = :h AND %2").arg(L(tablo), L(kosul)),
                      {{L("h"), double(header)}})
        .toInt();
  };
  save([&](Dataset& b) { b.field(L("Tarih")).setValue(QDateTime(yeni.startOfDay())); });
  for (const char* tablo : {"Cari", "GCari"}) {
    SCOPED_TRACE(tablo);
    const int kendi = satirlar(tablo, "(Kap_Fat IS NULL OR Kap_Fat <> '1')");
    EXPECT_GT(kendi, 0);
    EXPECT_EQ(tarihler(tablo, "(Kap_Fat IS NULL OR Kap_Fat <> '1')"), kendi);
    EXPECT_EQ(tarihler(tablo, "Kap_Fat = '1'"), 0);
    EXPECT_EQ(satirlar(tablo, "Kap_Fat = '1'"), 1);
  }
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Cari WHERE Cari_Kayit_No = :k"), {{L("k"), odeme}}).toDate(), eski);
  expectInvariants();

  save([](Dataset& b) {
    b.field(L("Personel_No")).setValue(L("P7"));
    b.field(L("Cari_Kod")).setValue(L("C2"));
  });
  for (const char* tablo : {"Cari", "GCari"}) {
    SCOPED_TRACE(tablo);
    EXPECT_EQ(satirlar(tablo, "Personel = 'P7' AND Car_Kod = 'C2'"), satirlar(tablo, "1 = 1"));
  }
  expectInvariants();
}

// 10 % general discount on a line of 1 000 000: every line holds the share
// 10; a discount whose share differs only past the fourth decimal writes no
// line, a larger one does.
TEST_P(Satis_Islem_Yeniden, SharesEqualToFourDecimalsAreNotWritten) {
  invoice(Islem_Faturali_Toptan_Satis, 1000000);
  const struct {
    const char* ad;
    double indirim, oran;
  } adimlar[] = {
      {"10 %", 10, 10},
      {"a hundredth more", 10.000001, 10},
      {"two ten-thousandths more", 10.0002, 10.0002},
  };
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.ad);
    save([&](Dataset& b) { b.field(L("Gen_Ind_Mik")).setValue(a.indirim); });
    EXPECT_NEAR(satir("Fat_Ind_Oran").toDouble(), a.oran, 1e-9);
    expectInvariants();
  }
}

}  // namespace

namespace {

// Purchase invoices of supplier C1 whose lines of K1 are typed into the open
// invoice, with the last purchase applied (Sistem.Son_Alis_Uyg "True").
class Satis_Islem_Yeniden_Alis : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}},
                    {"Fis_Turu", "Birim", "Depo_Stoklari", "Taksitler", "Kapali_Fatura", "Cari", "GCari", "Fis_Ana",
                     "Fis_Alt"});
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Kalan_Mal, Alis_Kdv_Durum1, Son_Alis_Kayit_No) "
          "VALUES ('K1', 'Kalem', 'ADET', 0, 'Dahil Değil', 0)"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'ADET', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    insert("Fis_Turu", {{L("Fis_Adi"), L("FATURALANDI")},
                        {L("Fis_Turu"), L("Fatura")},
                        {L("Cari_Entegre"), L("False")},
                        {L("Stok_Entegre"), L("True")},
                        {L("Muhasebe_Enteg"), L("False")},
                        {L("Alis_Fiyat_Uyg"), L("False")}});
    db->exec(L("UPDATE Sistem SET Son_Alis_Uyg = 'True', Alis_Alti_Yansitma = 'False'"));
    start();
  }
  void TearDown() override {
    fatura.reset();
    OpenDocumentTest::TearDown();
  }

  // A purchase of one K1 at `fiyat` on the date, saved and left open.
  qint64 alis(QDate tarih, double fiyat) {
    const qint64 h = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Faturali_Alis},
                                            {L("Musteri_No"), L("M1")},
                                            {L("Cari_Kod"), L("C1")},
                                            {L("Tarih"), tarih},
                                            {L("Faturalandi"), L("FATURALANDI")},
                                            {L("Kalan_Banka"), L("False")}});
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    fatura.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
    belge->Kayit_Ac(h);
    lines().append();
    const SqlParams p{{L("Islem_Turu"), Islem_Faturali_Alis},
                      {L("Mal_Kodu"), L("K1")},
                      {L("Miktar_Birim"), L("ADET")},
                      {L("Miktar"), 1.0},
                      {L("Fiyat_Kur"), L("TL")},
                      {L("Kdv_Dahil"), L("Dahil Değil")},
                      {L("KDV_O"), 0.0},
                      {L("Indirim_Turu"), L("%")},
                      {L("Masraf_Turu"), L("%")},
                      {L("Ind_Tur2"), L("%")},
                      {L("Mas_Tur2"), L("%")},
                      {L("Stok"), L("EVET")},
                      {L("Fiyat"), fiyat}};
    for (const auto& [k, v] : p) lines().field(k).setValue(v);
    lines().post();
    return h;
  }
  // The open purchase's header saved with one field changed.
  void kaydet(const char* alan, const QVariant& deger) {
    Dataset& h = belge->TableSatis_Isl_Irs;
    h.edit();
    h.field(L(alan)).setValue(deger);
    h.post();
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
  QVariant kart(const char* sutun) { return db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu = 'K1'").arg(L(sutun))); }
  QVariant takip(const char* sutun, const char* firma = "C1") {
    return db->scalar(L("SELECT %1 FROM Fiyat_Takip WHERE Mal_Kodu = 'K1' AND Firma_Kod = :f").arg(L(sutun)),
                      {{L("f"), L(firma)}});
  }
  int takipSayisi() { return db->scalar(L("SELECT COUNT(*) FROM Fiyat_Takip")).toInt(); }

  std::unique_ptr<Fatura_Belgesi> fatura;
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Yeniden_Alis);

// A purchase moved to supplier C2 takes its history row along: C1 keeps
// none of it, C2's row holds its price and number.
TEST_P(Satis_Islem_Yeniden_Alis, ANewSupplierTakesTheHistoryRowAlong) {
  const qint64 h = alis(QDate(2026, 3, 1), 10);
  ASSERT_EQ(takip("Islem_no").toLongLong(), h);
  kaydet("Cari_Kod", L("C2"));
  EXPECT_EQ(takipSayisi(), 1);
  EXPECT_FALSE(takip("Fiyat").isValid());
  EXPECT_DOUBLE_EQ(takip("Fiyat", "C2").toDouble(), 10);
  EXPECT_EQ(takip("Islem_no", "C2").toLongLong(), h);
}

// 10 on 1 March, 12 on 5 March. Moving the second to 10 March keeps it the
// last purchase, now of 10 March; moving it to 28 February makes the first
// the last purchase again. Its history row follows its date and keeps the
// price before it.
TEST_P(Satis_Islem_Yeniden_Alis, ANewDateRewritesTheCardAndTheHistory) {
  const qint64 mart1 = alis(QDate(2026, 3, 1), 10);
  const qint64 mart5 = alis(QDate(2026, 3, 5), 12);
  ASSERT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), mart5);
  const struct {
    QDate tarih;
    qint64 kartBelge;
    QDate kartTarih;
    double kartFiyat;
  } adimlar[] = {
      {QDate(2026, 3, 10), mart5, QDate(2026, 3, 10), 12},
      {QDate(2026, 2, 28), mart1, QDate(2026, 3, 1), 10},
  };
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.tarih.toString(Qt::ISODate).toStdString());
    kaydet("Tarih", QDateTime(a.tarih.startOfDay()));
    EXPECT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), a.kartBelge);
    EXPECT_EQ(kart("Son_Alis_Tar").toDate(), a.kartTarih);
    EXPECT_DOUBLE_EQ(kart("Alis_Fiyat1").toDouble(), a.kartFiyat);
    EXPECT_EQ(takipSayisi(), 1);
    EXPECT_EQ(takip("Islem_no").toLongLong(), mart5);
    EXPECT_EQ(takip("Tarih").toDate(), a.tarih);
    EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 12);
    EXPECT_DOUBLE_EQ(takip("Onc_Fiyat").toDouble(), 10);
  }
}

}  // namespace
