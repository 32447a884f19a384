// The voucher lines of an invoice's payment rows, on both engines: a cash
// row and the rest row on the side of the kind, a card row's two codes, a
// code changed away, rows deleted down to the last one, and accounting
// switched off. Each row is posted through the open invoice's payment
// dataset and its after-post (or after-delete) step is run as the row's
// events run it; running it twice leaves the same lines.
#include <gtest/gtest.h>

#include <QDate>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "fixtures/QueryPlans.h"
#include "invoices/FaturaFisiFixture.h"
#include "invoices/Satis_Islem_Muhasebe.h"

namespace {

const QStringList kOdemeTipleri{L("FATODEME"), L("FATKOMS"), L("FATANA")};

class OdemeMuhasebe : public FaturaFisiTest {
 protected:
  void SetUp() override { company({{"TL", 1.0}, {"USD", 28.0}}); }

  // Values of a payment row.
  struct Odeme {
    QString tur = Tur_Nakit;
    double tutar = 0;
    QString kod, krsKod;
    double bankaYatan = 0;  // a card row's amount from the bank
    SqlParams more = {};
  };

  // Writes the current row's values and posts it, then the after-post step;
  // the codes of the row as its edit began are the step's previous codes.
  void yaz(const Odeme& o) {
    Dataset& k = odemeler();
    k.field(L("Islem_No")).setValue(header);
    k.field(L("Islem_Turu")).setValue(o.tur);
    k.field(L("Tutar")).setValue(o.tutar);
    k.field(L("TLTutar")).setValue(o.tutar);
    k.field(L("Donusen_Tutar")).setValue(o.tutar);
    k.field(L("Doviz")).setValue(L("TL"));
    k.field(L("Tarih")).setValue(QDate(2026, 3, 20));
    k.field(L("Vade")).setValue(QDate(2026, 3, 20));
    k.field(L("Muhasebe_Kodu")).setValue(o.kod);
    k.field(L("Krs_Muhs_Kodu")).setValue(o.krsKod);
    k.field(L("Banka_Yatan")).setValue(o.bankaYatan);
    for (const auto& [ad, deger] : o.more) k.field(ad).setValue(deger);
    k.post();
    Odeme_Muhasebe_Sonrasi(*fatura);
    sound();
  }
  // A new payment row; its Kayit_No.
  qint64 odemeEkle(const Odeme& o) {
    odemeler().append();
    fatura->Onceki_Muhasebe_Kodu.clear();
    fatura->Onceki_Krs_Muhs_Kodu.clear();
    yaz(o);
    return odemeler().field(L("Kayit_No")).asInteger();
  }
  // The row's edit: the codes it had, then the new values.
  void oncekiAl() {
    fatura->Onceki_Muhasebe_Kodu = textOf(odemeler(), L("Muhasebe_Kodu"));
    fatura->Onceki_Krs_Muhs_Kodu = textOf(odemeler(), L("Krs_Muhs_Kodu"));
  }
  void degistir(qint64 kayitNo, const QString& kod, const QString& krsKod = {}) {
    ASSERT_TRUE(odemeler().locate(L("Kayit_No"), kayitNo));
    oncekiAl();
    odemeler().edit();
    odemeler().field(L("Muhasebe_Kodu")).setValue(kod);
    odemeler().field(L("Krs_Muhs_Kodu")).setValue(krsKod);
    odemeler().post();
    Odeme_Muhasebe_Sonrasi(*fatura);
    sound();
  }
  // The rest row "*" of the invoice's open amount, on its own account.
  void kalan(double tutar) {
    odemeler().requery();
    if (odemeler().locate(L("Islem_Tipi"), L("*"))) {
      oncekiAl();
      odemeler().edit();
    } else {
      odemeler().append();
      fatura->Onceki_Muhasebe_Kodu.clear();
      fatura->Onceki_Krs_Muhs_Kodu.clear();
    }
    yaz({Tur_Acik_Hesap, tutar, L("120.01"), {}, 0, {{L("Islem_Tipi"), L("*")}}});
  }
  void sil(qint64 kayitNo) {
    ASSERT_TRUE(odemeler().locate(L("Kayit_No"), kayitNo));
    oncekiAl();
    odemeler().deleteRecord();
    Odeme_Silme_Muhasebe(*fatura);
    sound();
  }
  // Every payment row deleted at once, as the payment table's cancel does
  // (the rest row is not rebuilt in between).
  void hepsiniSil() {
    fatura->Odeme_Toplu_Islem = L("EVET");
    odemeler().requery();
    while (!odemeler().isEmpty()) {
      odemeler().first();
      sil(odemeler().field(L("Kayit_No")).asInteger());
    }
    fatura->Odeme_Toplu_Islem = L("HAYIR");
  }
  // The payment lines of the voucher; the step run once more leaves them.
  Fis odemeFisi() {
    const Fis once = fis(kOdemeTipleri);
    Odeme_Muhasebe_Sonrasi(*fatura);
    EXPECT_EQ(fis(kOdemeTipleri), once) << "written again";
    return once;
  }
  // The lines of the payment codes of the rows: those on the invoice's own
  // account (the rest row's FATODEME, FATANA) left out. FATANA holds the
  // TLTutar of every row on the credit side of a sale.
  Fis kodSatirlari() {
    Fis f = odemeFisi();
    const double toplam =
        db->scalar(L("SELECT SUM(TLTutar) FROM Kapali_Fatura WHERE Islem_No = :h"), {{L("h"), header}}).toDouble();
    if (toplam != 0) {
      EXPECT_EQ(f[L("FATANA 120.01")], std::pair(0.0, toplam));
    }
    f.erase(L("FATANA 120.01"));
    f.erase(L("FATODEME 120.01"));
    return f;
  }
  // A card row of 1000 with 3 % and 1 % commissions: 990 from the
  // customer, 970 from the bank.
  static Odeme kart(const char* kod, const char* krsKod) {
    return {Tur_Visa, 990, L(kod), L(krsKod), 970,
            {{L("Cekilen_Tutar"), 1000.0}, {L("Visa_Kom"), 3.0}, {L("Must_Kom"), 1.0}}};
  }
};
BALMO_ON_BOTH_ENGINES(OdemeMuhasebe);

// 300 in cash on 100.01 of an invoice of 1000, the rest 700 on the
// invoice's account: FATODEME 300 and 700 and FATANA 1000 on the other side,
// no FATKOMS; a sale puts the payments on the debit, the purchase side
// mirrors them, and the retail sale and the express return follow the side
// of their kind as the invoice's own lines do.
TEST_P(OdemeMuhasebe, CashAndTheRestOnTheSidesOfTheKind) {
  const struct {
    const char* kind;
    bool satis;
  } durumlar[] = {
      {"Faturalı Toptan Satış", true},
      {"Faturalı Alış", false},
      {"Faturalı Perakende Satış", true},
      {"Express İade", false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kind);
    db->exec(L("DELETE FROM Fis_Alt"));
    db->exec(L("DELETE FROM Fis_Ana"));
    faturaAc(L(d.kind), 1000, 0);
    odemeEkle({Tur_Nakit, 300, L("100.01")});
    kalan(700);
    EXPECT_EQ(odemeFisi(), (Fis{{L("FATODEME 100.01"), taraf(d.satis, 300, true)},
                                {L("FATODEME 120.01"), taraf(d.satis, 700, true)},
                                {L("FATANA 120.01"), taraf(d.satis, 1000, false)}}));
    EXPECT_EQ(aciklama("FATODEME", "100.01"), L("501 Numaralı Fatura Ödeme"));
    EXPECT_EQ(aciklama("FATANA", "120.01"), L("501 Numaralı Fatura"));
    // The header's own lines stand beside them.
    EXPECT_EQ(fis({L("FATMUH")}), (Fis{{L("FATMUH 120.01"), taraf(d.satis, 1000, true)}}));
  }
}

// A card row of 1000 with 3 % and 1 % commissions pays 990 of which the
// bank gives 970: FATODEME 20 on its account, FATKOMS 970 on its second
// code, FATANA every row's TLTutar.
TEST_P(OdemeMuhasebe, ACardRowOnTwoCodes) {
  faturaAc(L("Faturalı Toptan Satış"), 2000, 0);
  odemeEkle(kart("653.01", "102.01"));
  const auto gruplar = Odeme_Muhasebe_Grupla(*belge, L("653.01"), L("Muhasebe_Kodu"));
  ASSERT_EQ(gruplar.size(), 1u);
  EXPECT_DOUBLE_EQ(gruplar[0].Kalan, 20);
  EXPECT_DOUBLE_EQ(gruplar[0].Miktar, 970);
  EXPECT_DOUBLE_EQ(gruplar[0].TLTutar, 990);
  EXPECT_EQ(kodSatirlari(), (Fis{{L("FATODEME 653.01"), {20, 0}}, {L("FATKOMS 102.01"), {970, 0}}}));
  EXPECT_EQ(aciklama("FATKOMS", "102.01"), L("501 Numaralı Fatura Komisyon"));
}

// A code changed away keeps its line while another row uses it and loses it
// with the last one; the new code takes the amounts. The same for the
// second code of a card row.
TEST_P(OdemeMuhasebe, ACodeChangedAway) {
  faturaAc(L("Faturalı Toptan Satış"), 2000, 0);
  const qint64 bir = odemeEkle({Tur_Nakit, 100, L("100.01")});
  const qint64 iki = odemeEkle({Tur_Nakit, 200, L("100.01")});
  const qint64 kartNo = odemeEkle(kart("653.01", "102.01"));

  degistir(bir, L("100.02"));
  EXPECT_EQ(kodSatirlari(), (Fis{{L("FATODEME 100.01"), {200, 0}},
                                 {L("FATODEME 100.02"), {100, 0}},
                                 {L("FATODEME 653.01"), {20, 0}},
                                 {L("FATKOMS 102.01"), {970, 0}}}));
  degistir(iki, L("100.02"));
  degistir(kartNo, L("653.01"), L("102.02"));
  EXPECT_EQ(kodSatirlari(), (Fis{{L("FATODEME 100.02"), {300, 0}},
                                 {L("FATODEME 653.01"), {20, 0}},
                                 {L("FATKOMS 102.02"), {970, 0}}}));
}

// Deleting rows: the line of a code no row uses goes, the rows left are
// written again at once, and the last row takes FATANA along; the header's
// own lines stay.
TEST_P(OdemeMuhasebe, RowsDeletedDownToTheLast) {
  faturaAc(L("Faturalı Toptan Satış"), 2000, 0);
  const qint64 bir = odemeEkle({Tur_Nakit, 100, L("100.01")});
  odemeEkle({Tur_Nakit, 200, L("100.02")});
  sil(bir);
  EXPECT_EQ(kodSatirlari(), (Fis{{L("FATODEME 100.02"), {200, 0}}}));
  hepsiniSil();
  EXPECT_EQ(fis(kOdemeTipleri), Fis{});
  EXPECT_EQ(fis({L("FATMUH"), L("FATKRS_KOD")}),
            (Fis{{L("FATMUH 120.01"), {2000, 0}}, {L("FATKRS_KOD 600.01"), {0, 2000}}}));
}

// With the profile's accounting off no payment line is written, but lines
// of codes changed away or deleted still go, FATANA with the last row.
TEST_P(OdemeMuhasebe, AccountingOffWritesNoneButStillRemoves) {
  faturaAc(L("Faturalı Toptan Satış"), 2000, 0);
  const qint64 bir = odemeEkle({Tur_Nakit, 100, L("100.01")});
  const qint64 kartNo = odemeEkle(kart("653.01", "102.01"));
  Fis beklenen = fis(kOdemeTipleri);
  ASSERT_EQ(beklenen.count(L("FATODEME 100.01")) + beklenen.count(L("FATODEME 653.01")) +
                beklenen.count(L("FATKOMS 102.01")) + beklenen.count(L("FATANA 120.01")),
            4u);

  db->exec(L("UPDATE Fis_Turu SET Muhasebe_Enteg = 'False' WHERE Fis_Adi = 'Muhasebe'"));
  odemeEkle({Tur_Nakit, 50, L("100.02")});
  EXPECT_EQ(fis(kOdemeTipleri), beklenen);
  degistir(bir, L("100.02"));
  beklenen.erase(L("FATODEME 100.01"));
  EXPECT_EQ(fis(kOdemeTipleri), beklenen);
  sil(kartNo);
  beklenen.erase(L("FATODEME 653.01"));
  beklenen.erase(L("FATKOMS 102.01"));
  EXPECT_EQ(fis(kOdemeTipleri), beklenen);
  hepsiniSil();
  EXPECT_EQ(fis(kOdemeTipleri), Fis{});
}

}  // namespace

// What an invoice's postings read is found by index, not by reading a
// growing table whole: the header's save with its account rows,
// instalment and voucher, a line typed and saved, a payment row with its
// movement and voucher lines, on both engines.
TEST_P(OdemeMuhasebe, APostingReadsItsRowsThroughIndexes) {
  for (const char* t : {"Birim", "Kalan_Borc_Uyarisi"})
    if (!db->hasTable(L(t))) fixtures::createTables(*db, {t});
  db->exec(L("UPDATE Stok SET Birim = 'ADET' WHERE Mal_Kodu = 'K1'"));
  db->exec(L("INSERT INTO Birim (Mal_Kodu, Miktar, Birim) VALUES ('K1', 1, 'ADET')"));
  fixtures::StatementLog log(DataModule1->ADOZNT);
  faturaAc(L("Faturalı Toptan Satış"), 1000, 18);
  Dataset& satirlar = belge->TableSatis_Alt_Irs;
  satirlar.append();
  for (const auto& [k, v] : typedLine({{L("Mal_Kodu"), L("K1")}}, 50, 18, "HAYIR",
                                      {{L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.01")}}))
    satirlar.field(k).setValue(v);
  satirlar.post();
  odemeEkle({Tur_Nakit, 300, L("100.01")});
  kalan(700);
  sound();
  ASSERT_GT(log.statements().size(), 20);
  const QStringList scans = fixtures::fullScans(*db, log.statements(), fixtures::postingTables());
  EXPECT_TRUE(scans.isEmpty()) << scans.size() << " statements read a growing table whole:\n"
                               << scans.join(L("\n")).toStdString();
}
