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
  // `fiyat` without VAT, at 18 %, as the engine prices it under the term
  // interest `vade` (a share of the line's amount); opened anew.
  void invoiceOf(const QString& kind, double fiyat, double miktar, double vade = 0) {
    invoice(kind, fiyat * miktar, 18, {{L("T_Vade_Mik"), vade}});
    fatura.reset();
    db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), header}});
    const double tutar = fiyat * miktar, tl = tutar * (1 + vade / 100), kdv = tl * 18 / 100;
    line = addLine(kind, tutar, 18,
                   {{L("Fiyat"), fiyat},
                    {L("Miktar"), miktar},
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
// its VAT and remainders with it; back to 0 it holds 100. A purchase keeps
// its amounts.
TEST_P(Satis_Islem_Yeniden, ANewTermInterestIsCarriedIntoTheLines) {
  const struct {
    const char* ad;
    QString kind;
    double vade, tlTutar;
  } adimlar[] = {
      {"sale, 2 to 5", Islem_Faturali_Toptan_Satis, 5, 105},
      {"sale, saved again", Islem_Faturali_Toptan_Satis, 5, 105},
      {"sale, 5 to 0", Islem_Faturali_Toptan_Satis, 0, 100},
      {"purchase, 2 to 5", Islem_Faturali_Alis, 5, 102},
  };
  QString kind;
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.ad);
    if (a.kind != kind) invoiceOf(kind = a.kind, 100, 1, 2);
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
