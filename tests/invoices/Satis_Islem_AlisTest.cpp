// The purchase history an invoice purchase keeps, through the open invoice
// on both engines: the item's card (its last purchase and purchase prices)
// and the supplier's price-history row (Fiyat_Takip) as purchases of
// different dates are saved and deleted, the profile that keeps purchases
// off the card, the switch that spares a dearer card, the invoice's own row
// after its date moved back, several history rows of one item and
// supplier, and a history that cannot be written refusing the line.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"

namespace {

class FaturaAlis : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}}, {"Fis_Turu", "Birim", "Taksitler", "Kapali_Fatura", "Cari", "GCari"});
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Kalan_Mal, Alis_Kdv_Durum1, Son_Alis_Kayit_No) "
          "VALUES ('K1', 'Kalem', 'ADET', 0, 'Dahil Değil', 0)"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'ADET', 1)"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'KOLI', 12)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    for (const auto& [ad, uyg] : {std::pair{"FATURALANDI", "False"}, std::pair{"YANSITMA", "True"}})
      insert("Fis_Turu", {{L("Fis_Adi"), L(ad)},
                          {L("Fis_Turu"), L("Fatura")},
                          {L("Cari_Entegre"), L("False")},
                          {L("Stok_Entegre"), L("True")},
                          {L("Muhasebe_Enteg"), L("False")},
                          {L("Alis_Fiyat_Uyg"), L(uyg)}});
    db->exec(L("UPDATE Sistem SET Son_Alis_Uyg = 'True', Alis_Alti_Yansitma = 'False'"));
    start();
  }
  void TearDown() override {
    fatura.reset();
    OpenDocumentTest::TearDown();
  }

  // A saved purchase invoice of supplier C1 on the date, under the profile.
  qint64 alis(QDate tarih, const char* profil = "FATURALANDI") {
    const qint64 h = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Faturali_Alis},
                                            {L("Musteri_No"), L("M1")},
                                            {L("Cari_Kod"), L("C1")},
                                            {L("Tarih"), tarih},
                                            {L("Faturalandi"), L(profil)},
                                            {L("Kalan_Banka"), L("False")}});
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    return h;
  }
  // The invoice opened as its window opens it.
  void ac(qint64 header) {
    fatura.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
    belge->Kayit_Ac(header);
  }
  // A stock line of K1 typed into the open invoice: miktar in the unit at
  // fiyat TL without VAT.
  qint64 satir(double fiyat, double miktar = 1, const char* birim = "ADET") {
    lines().append();
    const SqlParams p = typedLine({{L("Islem_Turu"), Islem_Faturali_Alis}, {L("Mal_Kodu"), L("K1")}}, fiyat, 0, "EVET",
                                  {{L("Miktar_Birim"), L(birim)}, {L("Miktar"), miktar}});
    for (const auto& [k, v] : p) lines().field(k).setValue(v);
    lines().post();
    return lines().value(L("Kayit_No")).toLongLong();
  }
  void sil(qint64 line) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    lines().deleteRecord();
  }
  QVariant kart(const char* sutun) { return db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu = 'K1'").arg(L(sutun))); }
  QVariant takip(const char* sutun, qint64 row = 0) {
    if (row > 0) return db->scalar(L("SELECT %1 FROM Fiyat_Takip WHERE Kayit_No = :k").arg(L(sutun)), {{L("k"), row}});
    return db->scalar(L("SELECT %1 FROM Fiyat_Takip WHERE Mal_Kodu = 'K1' AND Firma_Kod = 'C1'").arg(L(sutun)));
  }
  int takipSayisi() { return db->scalar(L("SELECT COUNT(*) FROM Fiyat_Takip")).toInt(); }

  std::unique_ptr<Fatura_Belgesi> fatura;
};
BALMO_ON_BOTH_ENGINES(FaturaAlis);

// 10 on 1 March, then 12 on 5 March: the card and the supplier's row hold
// 12 with 10 before it. A purchase dated 3 March changes neither. Deleting
// the 5 March line takes the row back to 10 of 1 March and the card to the
// latest purchase left (3 March); deleting that one takes the card to 1
// March and leaves the row, which names another invoice.
TEST_P(FaturaAlis, PurchasesOfDifferentDatesKeepCardAndHistory) {
  const qint64 mart1 = alis(QDate(2026, 3, 1));
  ac(mart1);
  satir(10);
  EXPECT_DOUBLE_EQ(kart("Alis_Fiyat1").toDouble(), 10);
  EXPECT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), mart1);
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 10);

  const qint64 mart5 = alis(QDate(2026, 3, 5));
  ac(mart5);
  const qint64 satir5 = satir(12);
  const qint64 mart3 = alis(QDate(2026, 3, 3));
  ac(mart3);
  satir(11);
  struct Beklenen {
    const char* what;
    double kartFiyat;
    qint64 kartBelge;
    QDate kartTarih;
    double fiyat;
    qint64 belge;
    QDate tarih;
  };
  auto kontrol = [&](const Beklenen& b) {
    SCOPED_TRACE(b.what);
    EXPECT_DOUBLE_EQ(kart("Alis_Fiyat1").toDouble(), b.kartFiyat);
    EXPECT_DOUBLE_EQ(kart("Alis_Fiyat2").toDouble(), b.kartFiyat);
    EXPECT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), b.kartBelge);
    EXPECT_EQ(kart("Son_Alis_Tar").toDate(), b.kartTarih);
    EXPECT_EQ(takipSayisi(), 1);
    EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), b.fiyat);
    EXPECT_EQ(takip("Islem_no").toLongLong(), b.belge);
    EXPECT_EQ(takip("Tarih").toDate(), b.tarih);
  };
  kontrol({"3 March after 5 March", 12, mart5, QDate(2026, 3, 5), 12, mart5, QDate(2026, 3, 5)});
  EXPECT_DOUBLE_EQ(takip("Onc_Fiyat").toDouble(), 10);
  EXPECT_EQ(takip("Onc_Islem_No").toLongLong(), mart1);

  ac(mart5);
  sil(satir5);
  kontrol({"5 March deleted", 11, mart3, QDate(2026, 3, 3), 10, mart1, QDate(2026, 3, 1)});

  ac(mart3);
  lines().first();
  lines().deleteRecord();
  kontrol({"3 March deleted", 10, mart1, QDate(2026, 3, 1), 10, mart1, QDate(2026, 3, 1)});

  ac(mart1);
  lines().first();
  lines().deleteRecord();
  EXPECT_TRUE(kart("Son_Alis_Tar").isNull());
  EXPECT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), 0);
  EXPECT_DOUBLE_EQ(kart("Alis_Fiyat1").toDouble(), 10) << "the prices stay";
}

// What reaches the card from a purchase of 10 per piece on 5 March, the
// card holding kartFiyat: the profile "Alış Fiyatını Yansıtma" keeps the
// card as it was; "Son Alış Fiyatı Küçükse Yansıtma" spares a dearer card
// but takes the latest purchase, not the dearest; a box of 12 at 120 is 10
// a piece. The supplier's row takes the purchase in every case, per the
// line's unit.
TEST_P(FaturaAlis, WhatReachesTheCard) {
  const struct {
    const char* what;
    const char* profil;
    const char* altiYansitma;
    double kartFiyat;
    double eskiAlis;  // an earlier purchase on 1 March at this price; 0: none
    double fiyat, miktar;
    const char* birim;
    double sonra;  // the card's Alis_Fiyat1 after
    bool kartaYazildi;
  } cases[] = {
      {"plain", "FATURALANDI", "False", 15, 0, 10, 1, "ADET", 10, true},
      {"profile keeps the card", "YANSITMA", "False", 15, 0, 10, 1, "ADET", 15, false},
      {"profile keeps the card, dearer", "YANSITMA", "True", 5, 0, 10, 1, "ADET", 5, false},
      {"cheaper than the card", "FATURALANDI", "True", 15, 0, 10, 1, "ADET", 15, false},
      {"dearer than the card", "FATURALANDI", "True", 8, 0, 10, 1, "ADET", 10, true},
      {"the latest, not the dearest", "FATURALANDI", "True", 5, 20, 10, 1, "ADET", 10, true},
      {"a box of 12", "FATURALANDI", "False", 15, 0, 120, 12, "KOLI", 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Fiyat_Takip"));
    db->exec(L("UPDATE Stok SET Alis_Fiyat1 = :f, Alis_Fiyat2 = :f, Son_Alis_Tar = NULL, Son_Alis_Kayit_No = 0"),
             {{L("f"), c.kartFiyat}});
    settings(L("Alis_Alti_Yansitma = '%1'").arg(L(c.altiYansitma)));
    if (c.eskiAlis > 0)
      pricedLine(alis(QDate(2026, 3, 1)), Islem_Faturali_Alis, c.eskiAlis, 0, {{L("Stok"), L("EVET")}});
    const qint64 h = alis(QDate(2026, 3, 5), c.profil);
    ac(h);
    satir(c.fiyat, c.miktar, c.birim);
    EXPECT_DOUBLE_EQ(kart("Alis_Fiyat1").toDouble(), c.sonra);
    EXPECT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), c.kartaYazildi ? h : 0);
    if (c.kartaYazildi) EXPECT_DOUBLE_EQ(kart("Alis_Fiyat2").toDouble(), 10);
    EXPECT_EQ(takipSayisi(), 1);
    EXPECT_EQ(takip("Islem_no").toLongLong(), h);
    EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), c.fiyat) << "the row keeps the line's unit";
  }
}

// An invoice moved back to 2 March after its 5 March purchase: its line
// saved again still writes its own row (price and date); an invoice of 1
// March leaves that row, which is now another invoice's later price.
TEST_P(FaturaAlis, TheInvoicesOwnRowFollowsItsDate) {
  const qint64 h = alis(QDate(2026, 3, 5));
  ac(h);
  const qint64 line = satir(12);
  db->exec(L("UPDATE Satis_Islem SET Tarih = :t WHERE Kayit_No = :k"), {{L("t"), QDate(2026, 3, 2)}, {L("k"), h}});
  ac(h);
  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().edit();
  lines().field(L("Fiyat")).setValue(13.0);
  lines().post();
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 13);
  EXPECT_EQ(takip("Tarih").toDate(), QDate(2026, 3, 2));
  EXPECT_TRUE(takip("Onc_Islem_No").isNull() || takip("Onc_Islem_No").toLongLong() == 0)
      << "its own price does not become the previous one";

  ac(alis(QDate(2026, 3, 1)));
  satir(9);
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 13);
  EXPECT_EQ(takip("Islem_no").toLongLong(), h);
}

// Two rows of K1 and C1 written elsewhere: the first (lowest Kayit_No) is
// the one a purchase keeps up and its delete restores; the other is left
// alone, even when it names the same invoice.
TEST_P(FaturaAlis, OfTwoRowsForOneSupplierTheFirstIsKeptUp) {
  const qint64 h = alis(QDate(2026, 3, 1));
  const qint64 ilk = insert("Fiyat_Takip", {{L("Mal_Kodu"), L("K1")},
                                            {L("Firma_Kod"), L("C1")},
                                            {L("Fiyat"), 7.0},
                                            {L("Doviz"), L("TL")},
                                            {L("Tarih"), QDate(2026, 2, 1)},
                                            {L("Islem_no"), 900}});
  const qint64 ikinci = insert("Fiyat_Takip", {{L("Mal_Kodu"), L("K1")},
                                               {L("Firma_Kod"), L("C1")},
                                               {L("Fiyat"), 8.0},
                                               {L("Doviz"), L("TL")},
                                               {L("Tarih"), QDate(2026, 2, 1)},
                                               {L("Islem_no"), h},
                                               {L("Onc_Fiyat"), 6.0}});
  ac(h);
  const qint64 line = satir(10);
  EXPECT_DOUBLE_EQ(takip("Fiyat", ilk).toDouble(), 10);
  EXPECT_DOUBLE_EQ(takip("Onc_Fiyat", ilk).toDouble(), 7);
  EXPECT_EQ(takip("Islem_no", ilk).toLongLong(), h);
  EXPECT_DOUBLE_EQ(takip("Fiyat", ikinci).toDouble(), 8);

  sil(line);
  EXPECT_DOUBLE_EQ(takip("Fiyat", ilk).toDouble(), 7);
  EXPECT_EQ(takip("Islem_no", ilk).toLongLong(), 900);
  EXPECT_EQ(takip("Tarih", ilk).toDate(), QDate(2026, 2, 1));
  EXPECT_DOUBLE_EQ(takip("Fiyat", ikinci).toDouble(), 8) << "the second row is not restored";
  EXPECT_EQ(takip("Islem_no", ikinci).toLongLong(), h);
  EXPECT_EQ(takipSayisi(), 2);
}

// A price history that cannot be written refuses the purchase line: the
// error reaches the user and nothing of the save is kept, neither the line
// nor the card's last purchase.
TEST_P(FaturaAlis, AHistoryFailureRefusesTheLine) {
  const qint64 h = alis(QDate(2026, 3, 1));
  ac(h);
  db->exec(L("DROP TABLE Fiyat_Takip"));
  lines().append();
  const SqlParams p{{L("Islem_Turu"), Islem_Faturali_Alis},
                    {L("Mal_Kodu"), L("K1")},
                    {L("Miktar_Birim"), L("ADET")},
                    {L("Miktar"), 1.0},
                    {L("Fiyat_Kur"), L("TL")},
                    {L("Kdv_Dahil"), L("Dahil Değil")},
                    {L("Stok"), L("EVET")},
                    {L("Fiyat"), 10.0}};
  for (const auto& [k, v] : p) lines().field(k).setValue(v);
  EXPECT_THROW(lines().post(), DatabaseError);
  lines().cancel();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
  EXPECT_EQ(kart("Son_Alis_Kayit_No").toLongLong(), 0);
  EXPECT_TRUE(kart("Son_Alis_Tar").isNull());
  EXPECT_DOUBLE_EQ(kart("Kalan_Mal").toDouble(), 0);
}

}  // namespace
