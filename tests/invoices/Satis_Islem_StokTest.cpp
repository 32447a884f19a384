// The stock an invoice's lines move, through the open invoice on both
// engines: the direction of each kind in the item's card and its warehouse
// row, no stock from a line marked "HAYIR", a profile that keeps stock apart
// or a service invoice, a profile given afterwards and a line saved again
// under a stock profile moving the stock once (not a note's line), the
// totals after a line's quantity, item and
// warehouse change and its delete; and the order line an invoice line
// delivers, whose taken quantity moves with the line and stops at the
// order's quantity. The company's invariants hold after every step. Then
// the invoice's own steps: the picture a saved line shows, its colour and
// size rows after a unit change, the negative-stock check of a quantity
// about to be taken from the open orders, and the after-save of every line
// of an invoice a delivery note became.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Siparis_Aktarimi.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Stok.h"
#include "platform/Database.h"

namespace {

class FaturaStok : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}}, {"Fis_Turu", "Birim", "Depo_Stoklari", "Taksitler", "Kapali_Fatura", "Cari",
                                    "Fis_Ana", "Fis_Alt", "GCari", "Stok_Resim"});
    for (const char* kod : {"K1", "K2"})
      insert("Stok", {{L("Mal_Kodu"), L(kod)}, {L("Mal_Adi"), L(kod)}, {L("Birim"), L("ADET")}, {L("Kalan_Mal"), 0.0}});
    for (const auto& [kod, birim, carpan] :
         {std::tuple{"K1", "ADET", 1.0}, std::tuple{"K1", "KOLI", 12.0}, std::tuple{"K2", "ADET", 1.0}})
      insert("Birim", {{L("Mal_Kodu"), L(kod)}, {L("Birim"), L(birim)}, {L("Miktar"), carpan}});
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    for (const auto& [ad, stok] : {std::pair{"STOKLU", "True"}, std::pair{"STOKSUZ", "False"}})
      insert("Fis_Turu", {{L("Fis_Adi"), L(ad)},
                          {L("Fis_Turu"), L("Fatura")},
                          {L("Cari_Entegre"), L("False")},
                          {L("Stok_Entegre"), L(stok)},
                          {L("Muhasebe_Enteg"), L("False")}});
    db->exec(
        L("UPDATE Sistem SET Sifir_Alti = 'İzin Ver', Depo_Kontrolu = 'False', Son_Alis_Uyg = 'False', "
          "Stok_Benzeri_Bul = 'False'"));
    start();
  }
  void TearDown() override {
    fatura.reset();
    OpenDocumentTest::TearDown();
  }

  // A saved invoice header of the kind under the profile, warehouse D1,
  // opened as the invoice window opens it.
  qint64 fatura_(const QString& kind, const char* profil = "STOKLU") {
    const qint64 h = insert("Satis_Islem", {{L("Islem_Turu"), kind},
                                            {L("Musteri_No"), L("M1")},
                                            {L("Cari_Kod"), L("C1")},
                                            {L("Ad"), L("Ali")},
                                            {L("Tarih"), QDate(2026, 12, 1)},
                                            {L("Depo"), L("D1")},
                                            {L("Faturalandi"), L(profil)},
                                            {L("Kalan_Banka"), L("False")}});
    insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
    ac(h);
    return h;
  }
  void ac(qint64 header) {
    fatura.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
    belge->Kayit_Ac(header);
  }
  // A line typed into the open invoice and saved: miktar of kod in the
  // unit, in the warehouse, at 10 TL without VAT.
  qint64 satir(const char* kod, double miktar, const char* birim = "ADET", const char* depo = "D1") {
    lines().append();
    lines().field(L("Mal_Kodu")).setValue(L(kod));
    for (const auto& [k, v] : SqlParams{{L("Miktar_Birim"), L(birim)},
                                        {L("Miktar"), miktar},
                                        {L("Depo"), L(depo)},
                                        {L("Fiyat_Kur"), L("TL")},
                                        {L("KDV_O"), 0.0},
                                        {L("Fiyat"), 10.0}})
      lines().field(k).setValue(v);
    lines().post();
    return lines().value(L("Kayit_No")).toLongLong();
  }
  // The saved line changed by the user: the fields take the values, in
  // their order.
  void degistir(qint64 line, const SqlParams& degerler) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
    lines().edit();
    for (const auto& [alan, deger] : degerler) lines().field(alan).setValue(deger);
    lines().post();
  }
  void degistir(qint64 line, const char* alan, const QVariant& deger) { degistir(line, {{L(alan), deger}}); }
  double kalan(const char* kod) {
    return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = :k"), {{L("k"), L(kod)}}).toDouble();
  }
  double depoKalan(const char* kod, const char* depo) {
    return db
        ->scalar(L("SELECT Kalan FROM Depo_Stoklari WHERE Urun_Kodu = :k AND Depo_Kodu = :d"),
                 {{L("k"), L(kod)}, {L("d"), L(depo)}})
        .toDouble();
  }
  void sound(const char* step) {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << step << ":\n" << faults.join('\n').toStdString();
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
};
BALMO_ON_BOTH_ENGINES(FaturaStok);

// Two pieces on a new invoice of each kind: the sales and the purchase
// return take them out of the card and the warehouse, the purchase and the
// sales returns bring them in, a service invoice moves nothing, and its
// line is saved as moving nothing.
TEST_P(FaturaStok, EachKindMovesStockItsWay) {
  const struct {
    const QString& kind;
    int sign;
  } cases[] = {
      {Islem_Faturali_Toptan_Satis, -1},
      {Islem_Faturali_Perakende_Satis, -1},
      {Islem_Express_Kasa, -1},
      {Islem_Faturali_Alis_Iade, -1},
      {Islem_Faturali_Alis, +1},
      {Islem_Faturali_Toptan_Satis_Iade, +1},
      {Islem_Faturali_Perakende_Satis_Iade, +1},
      {Islem_Express_Iade, +1},
      {Islem_Verilen_Hizmet_Faturasi, 0},
      {Islem_Alinan_Hizmet_Faturasi, 0},
  };
  for (const auto& c : cases) {
    const std::string kind = c.kind.toStdString();
    SCOPED_TRACE(kind);
    const double kart = kalan("K1"), depo = depoKalan("K1", "D1");
    fatura_(c.kind);
    satir("K1", 2);
    EXPECT_DOUBLE_EQ(kalan("K1") - kart, 2.0 * c.sign);
    EXPECT_DOUBLE_EQ(depoKalan("K1", "D1") - depo, 2.0 * c.sign);
    EXPECT_EQ(textOf(lines(), L("Stok")), c.sign == 0 ? L("HAYIR") : L("EVET"));
    sound(kind.c_str());
  }
}

// A line marked "HAYIR" and every line of an invoice whose profile keeps
// stock apart move nothing; a stock line saved again under a profile that
// no longer integrates stock gives its stock back.
TEST_P(FaturaStok, LinesOutsideStockMoveNothing) {
  fatura_(Islem_Faturali_Alis);
  lines().append();
  lines().field(L("Mal_Kodu")).setValue(L("K1"));
  lines().field(L("Miktar")).setValue(5.0);
  lines().field(L("Stok")).setValue(L("HAYIR"));
  lines().post();
  EXPECT_DOUBLE_EQ(kalan("K1"), 0);
  sound("a line marked HAYIR");

  fatura_(Islem_Faturali_Alis, "STOKSUZ");
  const qint64 satir1 = satir("K1", 5);
  EXPECT_EQ(textOf(lines(), L("Stok")), L("HAYIR"));
  EXPECT_DOUBLE_EQ(kalan("K1"), 0);
  EXPECT_DOUBLE_EQ(depoKalan("K1", "D1"), 0);
  sound("a profile without stock");

  // The line marked as moving stock behind the profile's back is taken
  // out of stock at its next save.
  db->exec(L("UPDATE Satis_Alt SET Stok = 'EVET' WHERE Kayit_No = :k"), {{L("k"), satir1}});
  DataModule1->Stok_Toplam_Guncelle(L("K1"), L("K1"), L("D1"), L("D1"), L("Gelen"));
  ASSERT_DOUBLE_EQ(kalan("K1"), 5);
  lines().requery();
  degistir(satir1, "Miktar", 6.0);
  EXPECT_EQ(textOf(lines(), L("Stok")), L("HAYIR"));
  EXPECT_DOUBLE_EQ(kalan("K1"), 0);
  EXPECT_DOUBLE_EQ(depoKalan("K1", "D1"), 0);
  sound("saved again under the profile without stock");
}

// An invoice saved without a posting profile moves no stock: its typed line
// (3 of K1 in D1) is kept outside. Given the profile that moves stock, the
// line moves its 3 once, and no more after a header save that changes
// nothing or after the line is saved again; a line a delivery note brought
// (the note took K2's 2 out) stays outside. A profile without stock gives
// the 3 back, the stock profile takes them again.
TEST_P(FaturaStok, AProfileGivenAfterwardsPostsTheLinesOnce) {
  const qint64 irsaliye =
      insert("Satis_Islem", {{L("Islem_Turu"), Islem_Toptan_Satis}, {L("Tarih"), QDate(2026, 11, 30)}});
  const SqlParams k2{{L("Mal_Kodu"), L("K2")},
                     {L("Miktar"), 2.0},
                     {L("Satir_Miktar"), -2.0},
                     {L("Genel_Islem"), L("Çıkış")},
                     {L("Depo"), L("D1")}};
  pricedLine(irsaliye, Islem_Toptan_Satis, 10, 0, over(k2, {{L("Stok"), L("EVET")}, {L("Kalan_Miktar"), 1.0}}));
  DataModule1->Stok_Toplam_Guncelle(L("K2"), L("K2"), L("D1"), L("D1"), L("Çıkan"));
  const qint64 h = fatura_(Islem_Faturali_Toptan_Satis, "");
  const qint64 yazilan = satir("K1", 3);
  const qint64 getirilen =
      pricedLine(h, Islem_Faturali_Toptan_Satis, 10, 0,
                 over(k2, {{L("Stok"), L("HAYIR")}, {L("Kalan_Miktar"), -1.0}, {L("Irsaliye_no"), irsaliye}}));
  ac(h);
  auto profilVer = [&](const char* profil) {
    Dataset& b = belge->TableSatis_Isl_Irs;
    b.edit();
    b.field(L("Faturalandi")).setValue(L(profil));
    b.post();
  };
  auto stok = [&](qint64 line) {
    return db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), line}}).toString();
  };
  auto hareket = [&](const char* kod) {
    return db
        ->scalar(L("SELECT COALESCE(SUM(Satir_Miktar), 0) FROM Satis_Alt WHERE Mal_Kodu = :k AND Stok = 'EVET'"),
                 {{L("k"), L(kod)}})
        .toDouble();
  };
  const struct {
    const char* step;
    std::function<void()> run;
    const char *yazilanStok, *getirilenStok;
    double k1, k2;  // the cards, their rows in D1 and their stock lines alike
  } adimlar[] = {
      {"saved without a profile", [] {}, "HAYIR", "HAYIR", 0, -2},
      {"given the stock profile", [&] { profilVer("STOKLU"); }, "EVET", "HAYIR", -3, -2},
      {"saved again", [&] { profilVer("STOKLU"); }, "EVET", "HAYIR", -3, -2},
      {"its lines saved again",
       [&] {
         degistir(yazilan, "Fiyat", 11.0);
         degistir(getirilen, "Fiyat", 11.0);
       },
       "EVET", "HAYIR", -3, -2},
      {"a profile without stock", [&] { profilVer("STOKSUZ"); }, "HAYIR", "HAYIR", 0, -2},
      {"the stock profile again", [&] { profilVer("STOKLU"); }, "EVET", "HAYIR", -3, -2},
  };
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.step);
    a.run();
    EXPECT_EQ(stok(yazilan), L(a.yazilanStok));
    EXPECT_EQ(stok(getirilen), L(a.getirilenStok));
    EXPECT_DOUBLE_EQ(kalan("K1"), a.k1);
    EXPECT_DOUBLE_EQ(depoKalan("K1", "D1"), a.k1);
    EXPECT_DOUBLE_EQ(hareket("K1"), a.k1);
    EXPECT_DOUBLE_EQ(kalan("K2"), a.k2);
    EXPECT_DOUBLE_EQ(depoKalan("K2", "D1"), a.k2);
    EXPECT_DOUBLE_EQ(hareket("K2"), a.k2);
    sound(a.step);
  }
}

// A line saved outside stock (under another profile) and saved again by the
// user on an invoice whose profile moves stock becomes a stock line: 2
// raised to 4 moves 4, raised to 5 moves one more. A line whose stock its
// delivery note moved (Kalan_Miktar -1) and a service invoice's line stay
// outside and move nothing.
TEST_P(FaturaStok, ALineSavedAgainUnderAStockProfileIsAStockLine) {
  const struct {
    const char* what;
    const QString& kind;
    double kalanMiktar;
    const char* stok;
    int sign;
  } cases[] = {
      {"a sale's line", Islem_Faturali_Toptan_Satis, 1, "EVET", -1},
      {"a purchase's line", Islem_Faturali_Alis, 1, "EVET", +1},
      {"a line its note brought", Islem_Faturali_Toptan_Satis, -1, "HAYIR", 0},
      {"a service invoice's line", Islem_Verilen_Hizmet_Faturasi, 1, "HAYIR", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double kart = kalan("K1"), depo = depoKalan("K1", "D1");
    const qint64 h = fatura_(c.kind);
    const qint64 s = pricedLine(
        h, c.kind, 10, 0,
        {{L("Miktar"), 2.0}, {L("Stok"), L("HAYIR")}, {L("Kalan_Miktar"), c.kalanMiktar}, {L("Depo"), L("D1")}});
    ac(h);
    for (const double miktar : {4.0, 5.0}) {
      degistir(s, "Miktar", miktar);
      EXPECT_EQ(textOf(lines(), L("Stok")), L(c.stok)) << miktar;
      EXPECT_DOUBLE_EQ(kalan("K1") - kart, miktar * c.sign);
      EXPECT_DOUBLE_EQ(depoKalan("K1", "D1") - depo, miktar * c.sign);
      sound(c.what);
    }
  }
}

// A sale's line through its life: 3 pieces, raised to a box of 12, moved
// to item K2, moved to warehouse D2, deleted. Each step leaves the totals
// of both items in both warehouses as the lines give them.
TEST_P(FaturaStok, TotalsFollowTheLineThroughItsChanges) {
  fatura_(Islem_Faturali_Toptan_Satis);
  const qint64 s = satir("K1", 3);
  struct Beklenen {
    const char* step;
    double k1, k2, k1d1, k2d1, k2d2;
  };
  auto kontrol = [&](const Beklenen& b) {
    SCOPED_TRACE(b.step);
    EXPECT_DOUBLE_EQ(kalan("K1"), b.k1);
    EXPECT_DOUBLE_EQ(kalan("K2"), b.k2);
    EXPECT_DOUBLE_EQ(depoKalan("K1", "D1"), b.k1d1);
    EXPECT_DOUBLE_EQ(depoKalan("K2", "D1"), b.k2d1);
    EXPECT_DOUBLE_EQ(depoKalan("K2", "D2"), b.k2d2);
    sound(b.step);
  };
  kontrol({"3 pieces", -3, 0, -3, 0, 0});
  degistir(s, {{L("Miktar_Birim"), L("KOLI")}, {L("Miktar"), 1.0}});
  kontrol({"a box of 12", -12, 0, -12, 0, 0});
  degistir(s, {{L("Mal_Kodu"), L("K2")}, {L("Miktar_Birim"), L("ADET")}, {L("Miktar"), 4.0}, {L("Depo"), L("D1")}});
  EXPECT_EQ(textOf(lines(), L("Mal_Kodu")), L("K2"));
  kontrol({"moved to K2", 0, -4, 0, -4, 0});
  degistir(s, "Depo", L("D2"));
  kontrol({"moved to D2", 0, -4, 0, 0, -4});
  ASSERT_TRUE(lines().locate(L("Kayit_No"), s));
  lines().deleteRecord();
  kontrol({"deleted", 0, 0, 0, 0, 0});
}

// The audit row after each save of a stock line carries the remaining
// stock of the line's item as the save left it: three pieces of K1 leave
// -3, a box of 12 leaves -12, and the line moved to four K2 leaves K2 at -4
// (K1 back at 0).
TEST_P(FaturaStok, TheAuditRowAfterTheSaveCarriesTheNewRemainingStock) {
  fatura_(Islem_Faturali_Toptan_Satis);
  const qint64 s = satir("K1", 3);
  degistir(s, {{L("Miktar_Birim"), L("KOLI")}, {L("Miktar"), 1.0}});
  degistir(s, {{L("Mal_Kodu"), L("K2")}, {L("Miktar_Birim"), L("ADET")}, {L("Miktar"), 4.0}});
  Dataset log(db.get(), L("SELECT Islem, Kalan_Miktar FROM Logfile WHERE Odeme = 'Stok Etkile After Post' "
                          "ORDER BY Kayit_no"));
  log.open();
  const struct {
    const char* islem;
    double kalan;
  } beklenen[] = {{"K1 Ö.D=D1 Ş.D=D1", -3}, {"K1 Ö.D=D1 Ş.D=D1", -12}, {"K2 Ö.D=D1 Ş.D=D1", -4}};
  ASSERT_EQ(log.recordCount(), 3);
  int i = 0;
  for (log.first(); !log.eof(); log.next(), ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(textOf(log, L("Islem")), L(beklenen[i].islem));
    EXPECT_DOUBLE_EQ(numberOf(log, L("Kalan_Miktar")), beklenen[i].kalan);
  }
  EXPECT_DOUBLE_EQ(kalan("K1"), 0);
  EXPECT_DOUBLE_EQ(kalan("K2"), -4);
  sound("moved to K2");
}

// An order line of 10 fully taken (Iade 10): 6 by this invoice's line, 4
// elsewhere. Raising the line to 8 would take 12: the order stops at 10 and
// the line keeps the 6 it took. Lowering it to 4 gives 4 back to the order
// (6 taken) and the line carries 2. Changing its item lets the order go;
// deleting a linked line gives its quantity back, also a line outside
// stock.
TEST_P(FaturaStok, TheOrderLineTakesTheChangeUpToItsQuantity) {
  const qint64 siparis = insert(
      "Satis_Islem",
      {{L("Islem_Turu"), Islem_Toptan_Gelen_Siparis}, {L("Musteri_No"), L("M1")}, {L("Tarih"), QDate(2026, 11, 20)}});
  const qint64 siparisSatiri = pricedLine(siparis, Islem_Toptan_Gelen_Siparis, 10, 0,
                                          {{L("Miktar"), 10.0}, {L("Iade"), 10.0}, {L("Stok"), L("HAYIR")}});
  const qint64 h = fatura_(Islem_Faturali_Toptan_Satis);
  const qint64 s = pricedLine(h, Islem_Faturali_Toptan_Satis, 10, 0,
                              {{L("Miktar"), 6.0},
                               {L("Iade"), 6.0},
                               {L("Iade_Kayit_No"), siparisSatiri},
                               {L("Stok"), L("EVET")},
                               {L("Genel_Islem"), L("Çıkış")},
                               {L("Satir_Miktar"), -6.0},
                               {L("Depo"), L("D1")}});
  DataModule1->Stok_Toplam_Guncelle(L("K1"), L("K1"), L("D1"), L("D1"), L("Çıkan"));
  ac(h);
  auto iade = [&](qint64 k) {
    return db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), k}}).toDouble();
  };
  const struct { double miktar, siparisIade, satirIade; } adimlar[] = {{8, 10, 6}, {4, 6, 2}, {7, 9, 5}, {20, 10, 6}};
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.miktar);
    degistir(s, "Miktar", a.miktar);
    EXPECT_DOUBLE_EQ(iade(siparisSatiri), a.siparisIade);
    EXPECT_DOUBLE_EQ(iade(s), a.satirIade);
    EXPECT_DOUBLE_EQ(numberOf(lines(), L("Iade")), a.satirIade) << "the line shown";
    EXPECT_DOUBLE_EQ(kalan("K1"), -a.miktar);
    sound("quantity changed");
  }

  degistir(s, "Mal_Kodu", L("K2"));
  EXPECT_DOUBLE_EQ(iade(siparisSatiri), 4);
  EXPECT_DOUBLE_EQ(iade(s), 0);
  EXPECT_EQ(db->scalar(L("SELECT Iade_Kayit_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), s}}).toLongLong(), 0);
  sound("item changed");

  // A linked line deleted gives its 3 back, whether it moved stock or not
  // (with its extension row gone either way).
  for (const char* stok : {"EVET", "HAYIR"}) {
    SCOPED_TRACE(stok);
    const bool evet = L(stok) == L("EVET");
    const qint64 t = pricedLine(h, Islem_Faturali_Toptan_Satis, 10, 0,
                                {{L("Miktar"), 3.0},
                                 {L("Iade"), 3.0},
                                 {L("Iade_Kayit_No"), siparisSatiri},
                                 {L("Stok"), L(stok)},
                                 {L("Genel_Islem"), L("Çıkış")},
                                 {L("Satir_Miktar"), evet ? -3.0 : 0.0},
                                 {L("Depo"), L("D1")}});
    insert("Satis_Alt_Devam", {{L("Kayit_no"), t}, {L("Resim_No"), 0}});
    db->exec(L("UPDATE Satis_Alt SET Iade = 7 WHERE Kayit_No = :k"), {{L("k"), siparisSatiri}});
    DataModule1->Stok_Toplam_Guncelle(L("K1"), L("K1"), L("D1"), L("D1"), L("Çıkan"));
    ac(h);
    ASSERT_TRUE(lines().locate(L("Kayit_No"), t));
    lines().deleteRecord();
    EXPECT_DOUBLE_EQ(iade(siparisSatiri), 4);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt_Devam WHERE Kayit_no = :k"), {{L("k"), t}}).toInt(), 0);
    sound("linked line deleted");
  }
}

// A profile switch changes the stock, not what the invoice delivers: a stock
// line carrying 6 of an order line of 10 (all 10 taken) keeps them when the
// profile stops moving stock (its stock goes back), still follows the order
// outside stock (lowered to 4, the order counts 8), and moves its 4 again
// under the stock profile, the order still counting 8.
TEST_P(FaturaStok, AProfileSwitchKeepsWhatTheLineDelivers) {
  const qint64 siparis = insert(
      "Satis_Islem",
      {{L("Islem_Turu"), Islem_Toptan_Gelen_Siparis}, {L("Musteri_No"), L("M1")}, {L("Tarih"), QDate(2026, 11, 20)}});
  const qint64 siparisSatiri = pricedLine(siparis, Islem_Toptan_Gelen_Siparis, 10, 0,
                                          {{L("Miktar"), 10.0}, {L("Iade"), 10.0}, {L("Stok"), L("HAYIR")}});
  const qint64 h = fatura_(Islem_Faturali_Toptan_Satis);
  const qint64 s = pricedLine(h, Islem_Faturali_Toptan_Satis, 10, 0,
                              {{L("Miktar"), 6.0},
                               {L("Iade"), 6.0},
                               {L("Iade_Kayit_No"), siparisSatiri},
                               {L("Stok"), L("EVET")},
                               {L("Kalan_Miktar"), 1.0},
                               {L("Genel_Islem"), L("Çıkış")},
                               {L("Satir_Miktar"), -6.0},
                               {L("Depo"), L("D1")}});
  DataModule1->Stok_Toplam_Guncelle(L("K1"), L("K1"), L("D1"), L("D1"), L("Çıkan"));
  ac(h);
  auto profilVer = [&](const char* profil) {
    Dataset& b = belge->TableSatis_Isl_Irs;
    b.edit();
    b.field(L("Faturalandi")).setValue(L(profil));
    b.post();
  };
  auto deger = [&](qint64 k, const char* alan) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(alan)), {{L("k"), k}});
  };
  const struct {
    const char* step;
    std::function<void()> run;
    const char* stok;
    double siparisIade, satirIade, k1;
  } adimlar[] = {
      {"a profile without stock", [&] { profilVer("STOKSUZ"); }, "HAYIR", 10, 6, 0},
      {"lowered outside stock", [&] { degistir(s, "Miktar", 4.0); }, "HAYIR", 8, 4, 0},
      {"the stock profile again", [&] { profilVer("STOKLU"); }, "EVET", 8, 4, -4},
  };
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.step);
    a.run();
    EXPECT_EQ(deger(s, "Stok").toString(), L(a.stok));
    EXPECT_EQ(deger(s, "Iade_Kayit_No").toLongLong(), siparisSatiri);
    EXPECT_DOUBLE_EQ(deger(siparisSatiri, "Iade").toDouble(), a.siparisIade);
    EXPECT_DOUBLE_EQ(deger(s, "Iade").toDouble(), a.satirIade);
    EXPECT_DOUBLE_EQ(kalan("K1"), a.k1);
    EXPECT_DOUBLE_EQ(depoKalan("K1", "D1"), a.k1);
    sound(a.step);
  }
}

// The link a saved line keeps to a picture of its item: K1 has pictures
// p1 and p2, K2 has p3. A picture of the line's item stays, another item's
// becomes the item's first, an empty link takes the first; an item without
// pictures has none.
TEST_P(FaturaStok, TheLinePointsAtAPictureOfItsItem) {
  const qint64 p1 = insert("Stok_Resim", {{L("Stok_Kodu"), L("K1")}, {L("Aciklama"), L("ön")}});
  const qint64 p2 = insert("Stok_Resim", {{L("Stok_Kodu"), L("K1")}, {L("Aciklama"), L("arka")}});
  const qint64 p3 = insert("Stok_Resim", {{L("Stok_Kodu"), L("K2")}, {L("Aciklama"), L("ön")}});
  insert("Stok", {{L("Mal_Kodu"), L("K3")}, {L("Mal_Adi"), L("K3")}, {L("Birim"), L("ADET")}});
  const struct {
    const char* what;
    const char* kod;
    qint64 once, sonra;
  } cases[] = {
      {"its own second picture", "K1", p2, p2},
      {"another item's picture", "K1", p3, p1},
      {"no picture", "K1", 0, p1},
      {"K2's own", "K2", p3, p3},
      {"an item without pictures", "K3", p1, 0},
      {"an item without pictures, no link", "K3", 0, 0},
  };
  fatura_(Islem_Faturali_Toptan_Satis);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qint64 s = satir("K1", 1);
    db->exec(L("UPDATE Satis_Alt_Devam SET Resim_No = :r WHERE Kayit_no = :s"), {{L("r"), c.once}, {L("s"), s}});
    degistir(s, {{L("Mal_Kodu"), L(c.kod)}, {L("Miktar_Birim"), L("ADET")}, {L("Miktar"), 2.0}});
    EXPECT_EQ(db->scalar(L("SELECT Resim_No FROM Satis_Alt_Devam WHERE Kayit_no = :s"), {{L("s"), s}}).toLongLong(),
              c.sonra);
  }
  sound("pictures");
}

// A sale line in boxes with colour and size rows of 2 and 1: in base units
// they take 24 and 12 out. Its unit changed to pieces, the rows count 2 and
// 1 pieces; a change that keeps the unit leaves them alone.
TEST_P(FaturaStok, ColourAndSizeRowsFollowANewUnit) {
  fatura_(Islem_Faturali_Toptan_Satis);
  const qint64 s = satir("K1", 3, "KOLI");
  for (const auto& [renk, miktar, y] : {std::tuple{"Kırmızı", 2, -24}, std::tuple{"Mavi", 1, -12}})
    insert("Renk_Beden", {{L("Islem_no"), s},
                          {L("Miktar"), miktar},
                          {L("Y_Miktar"), y},
                          {L("Urun_Kodu"), L("K1")},
                          {L("Barkod"), L("")},
                          {L("Renk"), L(renk)},
                          {L("Beden"), L("M")}});
  auto yMiktar = [&](const char* renk) {
    return db->scalar(L("SELECT Y_Miktar FROM Renk_Beden WHERE Renk = :r"), {{L("r"), L(renk)}}).toInt();
  };
  degistir(s, "Miktar", 4.0);
  EXPECT_EQ(yMiktar("Kırmızı"), -24);
  db->exec(L("UPDATE Renk_Beden SET Y_Miktar = 0 WHERE Renk = 'Mavi'"));
  degistir(s, "Fiyat", 11.0);
  EXPECT_EQ(yMiktar("Mavi"), 0) << "the unit stayed";
  degistir(s, {{L("Miktar_Birim"), L("ADET")}, {L("Miktar"), 40.0}});
  EXPECT_EQ(yMiktar("Kırmızı"), -2);
  EXPECT_EQ(yMiktar("Mavi"), -1);
  sound("a new unit");
}

// 4 pieces of K1 in stock, 3 of them in D1. With "İzin Verme" a sale may
// take 4 but not 5 (a box of 12 neither); with warehouse control D1 gives 3
// and D2, which holds no row, nothing. A purchase, another policy or a
// profile without stock refuse nothing.
TEST_P(FaturaStok, NegativeStockOfAQuantityTakenFromTheOrders) {
  db->exec(L("UPDATE Stok SET Kalan_Mal = 4 WHERE Mal_Kodu = 'K1'"));
  insert(
      "Depo_Stoklari",
      {{L("Depo_Kodu"), L("D1")}, {L("Urun_Kodu"), L("K1")}, {L("Giren"), 3.0}, {L("Cikan"), 0.0}, {L("Kalan"), 3.0}});
  const QString eksi = L("Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!");
  const QString depoEksi =
      L("Depodaki Eksi Stok: Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem "
        "Yapamazsınız...!");
  const struct {
    const char* what;
    const QString& kind;
    const char* profil;
    const char* sifirAlti;
    const char* depoKontrolu;
    double miktar;
    const char* birim;
    const char* depo;
    QString notice;  // empty: not refused
  } cases[] = {
      {"4 of 4", Islem_Faturali_Toptan_Satis, "STOKLU", "İzin Verme", "False", 4, "ADET", "D1", {}},
      {"5 of 4", Islem_Faturali_Toptan_Satis, "STOKLU", "İzin Verme", "False", 5, "ADET", "D1", eksi},
      {"a box of 12", Islem_Express_Kasa, "STOKLU", "İzin Verme", "False", 1, "KOLI", "D1", eksi},
      {"3 of D1's 3", Islem_Faturali_Toptan_Satis, "STOKLU", "İzin Verme", "True", 3, "ADET", "D1", {}},
      {"4 of D1's 3", Islem_Faturali_Toptan_Satis, "STOKLU", "İzin Verme", "True", 4, "ADET", "D1", depoEksi},
      {"D2 holds no row", Islem_Faturali_Toptan_Satis, "STOKLU", "İzin Verme", "True", 1, "ADET", "D2", depoEksi},
      {"a purchase", Islem_Faturali_Alis, "STOKLU", "İzin Verme", "False", 5, "ADET", "D1", {}},
      {"policy Uyar", Islem_Faturali_Toptan_Satis, "STOKLU", "Uyar", "False", 5, "ADET", "D1", {}},
      {"profile without stock", Islem_Faturali_Toptan_Satis, "STOKSUZ", "İzin Verme", "False", 5, "ADET", "D1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings(L("Sifir_Alti = '%1', Depo_Kontrolu = '%2'").arg(L(c.sifirAlti), L(c.depoKontrolu)));
    fatura_(c.kind, c.profil);
    NoticeRecorder notices;
    Siparis_Stok_Denetimi denetim(DataModule1->ADOZNT, Stoktan_Cikar(fatura->belge, L("EVET")));
    EXPECT_EQ(denetim.Alinabilir(L("K1"), L(c.birim), L(c.depo), c.miktar), c.notice.isEmpty());
    EXPECT_EQ(notices.notices, c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
  }
  // One run counts what it took: 2 and 2 of the 4 pass, a third 1 does not;
  // in D1 2 and 1 of the 3 pass, a third 1 does not.
  for (const char* depoKontrolu : {"False", "True"}) {
    SCOPED_TRACE(depoKontrolu);
    settings(L("Sifir_Alti = 'İzin Verme', Depo_Kontrolu = '%1'").arg(L(depoKontrolu)));
    fatura_(Islem_Faturali_Toptan_Satis, "STOKLU");
    NoticeRecorder notices;
    Siparis_Stok_Denetimi denetim(DataModule1->ADOZNT, Stoktan_Cikar(fatura->belge, L("EVET")));
    const bool depolu = depoKontrolu == std::string("True");
    EXPECT_TRUE(denetim.Alinabilir(L("K1"), L("ADET"), L("D1"), 2));
    EXPECT_TRUE(denetim.Alinabilir(L("K1"), L("ADET"), L("D1"), depolu ? 1 : 2));
    EXPECT_FALSE(denetim.Alinabilir(L("K1"), L("ADET"), L("D1"), 1));
    EXPECT_EQ(notices.notices.size(), 1);
  }
}

// A purchase note of 3 pieces of K1 and 2 of K2 became an invoice: its
// lines were copied outside stock with no totals in the header. The
// after-save of every line writes the header's totals once, gives each
// line its extension row (K1's with its picture) and its audit row, and
// leaves the stock as the note moved it.
TEST_P(FaturaStok, EveryLineOfAConvertedInvoiceIsPostedAfterItsSave) {
  const qint64 resim = insert("Stok_Resim", {{L("Stok_Kodu"), L("K1")}, {L("Aciklama"), L("ön")}});
  const qint64 irsaliye = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Alis}, {L("Tarih"), QDate(2026, 12, 1)}});
  const qint64 h = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Faturali_Alis},
                                          {L("Musteri_No"), L("M1")},
                                          {L("Cari_Kod"), L("C1")},
                                          {L("Ad"), L("Ali")},
                                          {L("Tarih"), QDate(2026, 12, 1)},
                                          {L("Faturalandi"), L("STOKLU")},
                                          {L("Kalan_Banka"), L("False")},
                                          {L("Kdv_Ayri"), L("B")},
                                          {L("Kalan_Kur"), L("TL")},
                                          {L("Pesinat_Kur"), L("TL")},
                                          {L("Pesin_Ode_Cesit"), L("Nakit")}});
  insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
  for (const auto& [kod, miktar] : {std::pair{"K1", 3.0}, std::pair{"K2", 2.0}}) {
    const SqlParams satir{{L("Mal_Kodu"), L(kod)},        {L("Miktar"), miktar},       {L("Satir_Miktar"), miktar},
                          {L("Tutar"), 10 * miktar},      {L("G_Tutar"), 10 * miktar}, {L("TLTutar"), 10 * miktar},
                          {L("Y_TLTutar"), 10 * miktar},  {L("Kalan"), 10 * miktar},   {L("Depo"), L("D1")},
                          {L("Genel_Islem"), L("Giriş")}, {L("Fiyat"), 10.0}};
    pricedLine(irsaliye, Islem_Alis, 10, 0, over(satir, {{L("Stok"), L("EVET")}}));
    pricedLine(h, Islem_Faturali_Alis, 10, 0, over(satir, {{L("Stok"), L("HAYIR")}, {L("Irsaliye_no"), irsaliye}}));
    DataModule1->Stok_Toplam_Guncelle(L(kod), L(kod), L("D1"), L("D1"), L("Gelen"));
  }
  ac(h);
  lines().last();
  const qint64 son = lines().value(L("Kayit_No")).toLongLong();
  const int kayitlar = db->scalar(L("SELECT COUNT(*) FROM Logfile WHERE Odeme = 'Stok Etkile After Post'")).toInt();

  Satir_Kayitlari(*fatura);
  EXPECT_EQ(lines().value(L("Kayit_No")).toLongLong(), son) << "the current line stays";
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Toplam_Fiyat FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), h}}).toDouble(),
                   50);
  EXPECT_EQ(db->scalar(L("SELECT Resim_No FROM Satis_Alt_Devam WHERE Kayit_no IN (SELECT Kayit_No FROM Satis_Alt "
                         "WHERE Islem_No = :h AND Mal_Kodu = 'K1')"),
                       {{L("h"), h}})
                .toLongLong(),
            resim);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt_Devam")).toInt(), 2);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Logfile WHERE Odeme = 'Stok Etkile After Post'")).toInt(), kayitlar + 2);
  EXPECT_DOUBLE_EQ(kalan("K1"), 3);
  EXPECT_DOUBLE_EQ(kalan("K2"), 2);
  EXPECT_DOUBLE_EQ(depoKalan("K1", "D1"), 3);
  sound("converted");
  const QStringList totals = fixtures::documentTotalFaults(*db, h);
  EXPECT_TRUE(totals.isEmpty()) << totals.join('\n').toStdString();
}

}  // namespace
