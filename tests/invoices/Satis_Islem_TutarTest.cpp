// The invoice's totals through the open document, on both engines: the sums
// of the saved lines (OTV, the term weighted by the amount before the
// general shares, the month's start, the description with the invoice
// number), the header's figures (general discount, term interest, down
// payment and the open amount, the open amount's rate, its due date), the
// down payment above the total refused, "Tutar Hesapla" with the line
// totals switched off, the per-account sums and the header's cancel.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "platform/Database.h"

namespace {

TEST(Eksi_Deger_Kont, NegativeBeyondATenthUnlessTheDocumentRepostsItself) {
  Connection c(QStringLiteral("sqlite::memory:"));
  c.open(Connection::OpenMode::Create);
  Ticari_Belge belge(c);
  EXPECT_FALSE(Eksi_Deger_Kont(belge, -0.05));
  EXPECT_FALSE(Eksi_Deger_Kont(belge, 0));
  EXPECT_TRUE(Eksi_Deger_Kont(belge, -0.2));
  for (Belge_Islemi i : {Belge_Islemi::Iptal, Belge_Islemi::Iptal_Yurutme, Belge_Islemi::Baslik_Sonrasi}) {
    Ticari_Belge::Islem islem(belge, i);
    EXPECT_FALSE(Eksi_Deger_Kont(belge, -0.2));
  }
}

const QString kEksiDeger = QStringLiteral("Eksi Değer: Girilen Miktarla Kalan Sıfırın Altına Düşüyor...!");

// A wholesale sale invoice of 1 December 2026 with the document's rates TL
// 1, USD 28 and its one line of 1000 TL at 18 % VAT, priced by the engine.
class FaturaToplam : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"EUR", 30.0}, {"USD", 28.0}});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    start();
    header = insert("Satis_Islem", {{L("Islem_Turu"), L("Faturalı Toptan Satış")},
                                    {L("Musteri_No"), L("M1")},
                                    {L("Ad"), L("Ali")},
                                    {L("Tarih"), QDate(2026, 12, 1)},
                                    {L("Kalan_Banka"), L("False")},
                                    {L("Kdv_Ayri"), L("B")},
                                    {L("Gen_Ind_Tur"), L("False")},
                                    {L("Gen_Ind_Kur"), L("%")},
                                    {L("Gen_Mas_Kur"), L("TL")},
                                    {L("Kalan_Kur"), L("TL")},
                                    {L("Pesinat_Kur"), L("TL")},
                                    {L("Pesin_Ode_Cesit"), L("Nakit")}});
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 28.0}})
      insert("Islem_Kur", {{L("Islem_No"), header}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    line = addLine(1000, 18);
  }

  // A line of price as the engine prices it.
  qint64 addLine(double fiyat, double kdv, SqlParams more = {}) {
    return pricedLine(header, L("Faturalı Toptan Satış"), fiyat, kdv, more);
  }
  QVariant head(const char* c) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(c)), {{L("k"), header}});
  }
  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  // The header edited by the user and saved.
  void save(const std::function<void(Dataset&)>& typed) {
    h().edit();
    typed(h());
    h().post();
  }

  qint64 header = 0, line = 0;
};
BALMO_ON_BOTH_ENGINES(FaturaToplam);

// The header's figures from its line of 1000 with VAT 180 as the user's
// save leaves them: general discount, VAT mode, term interest, the down
// payment by kind and currency.
TEST_P(FaturaToplam, SavingTheHeaderComputesTheInvoiceTotals) {
  open(header);
  const struct {
    const char* ad;
    double indirim;
    const char* kdvAyri;
    double vade;
    double pesinat;
    const char* pesinKur;
    const char* odeme;
    double visa;
    const char* kalanKur;
    double matrah, kdv, vadeOrani, toplam, kalan;
  } durumlar[] = {
      {"discount 10 %", 10, "B", 0, 0, "TL", "Nakit", 0, "TL", 900, 162, 0, 1062, 1062},
      {"term interest 2 %", 0, "B", 2, 0, "TL", "Nakit", 0, "TL", 1020, 183.6, 20, 1203.6, 1203.6},
      {"cash down payment", 10, "B", 0, 100, "TL", "Nakit", 0, "TL", 900, 162, 0, 1062, 962},
      {"card down payment", 10, "B", 0, 100, "TL", "Visa", 3, "TL", 900, 162, 0, 1062, 965},
      {"open account", 10, "B", 0, 100, "TL", "Açık Hesap", 3, "TL", 900, 162, 0, 1062, 0},
      {"dollars open, paid in liras", 10, "B", 0, 280, "TL", "Nakit", 0, "USD", 900, 162, 0, 1062, 1062 / 28.0 - 10},
      {"dollars open, paid in dollars", 10, "B", 0, 10, "USD", "Nakit", 0, "USD", 900, 162, 0, 1062, 1062 / 28.0 - 10},
      // Last: its save takes the VAT off the lines.
      {"without VAT", 10, "Y", 0, 100, "TL", "Nakit", 0, "TL", 900, 0, 0, 900, 800},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    save([&](Dataset& b) {
      b.field(L("Gen_Ind_Mik")).setValue(d.indirim);
      b.field(L("Kdv_Ayri")).setValue(L(d.kdvAyri));
      b.field(L("T_Vade_Mik")).setValue(d.vade);
      b.field(L("Pesinat")).setValue(d.pesinat);
      b.field(L("Pesinat_Kur")).setValue(L(d.pesinKur));
      b.field(L("Pesin_Ode_Cesit")).setValue(L(d.odeme));
      b.field(L("Mus_Visa_Oran")).setValue(d.visa);
      b.field(L("Kalan_Kur")).setValue(L(d.kalanKur));
    });
    EXPECT_NEAR(head("Kdv_Matrah").toDouble(), d.matrah, 1e-9);
    EXPECT_NEAR(head("Kdv").toDouble(), d.kdv, 1e-9);
    EXPECT_NEAR(head("Vade_Orani").toDouble(), d.vadeOrani, 1e-9);
    EXPECT_NEAR(head("Genel_Toplam").toDouble(), d.toplam, 1e-9);
    EXPECT_NEAR(head("Kalan_Miktar").toDouble(), d.kalan, 1e-9);
    EXPECT_NEAR(h().value(L("YTLTutar")).toDouble(), d.toplam, 1e-9);
    EXPECT_NEAR(h().value(L("Toplam_Bedel")).toDouble(), d.matrah + d.kdv, 1e-9);
    EXPECT_NEAR(h().value(L("G_Ind_O")).toDouble(), d.indirim, 1e-9);
    // The lines' amount with the invoice's mean VAT rate.
    EXPECT_NEAR(h().value(L("Islem_Toplam")).toDouble(), head("Toplam_Fiyat").toDouble() * (1 + d.kdv / d.matrah),
                1e-9);
    // The document's own rate of the open amount's currency.
    EXPECT_DOUBLE_EQ(head("Kalan_Doviz_Kur").toDouble(), QLatin1String(d.kalanKur) == QLatin1String("USD") ? 28 : 1);
  }
}

// The lines' sums: OTV in the base and the VAT, the term weighted by the
// amount before the general discount's share, counted from the date or from
// the next month's first day; the description and the invoice number; the
// open amount due on the lines' term when the company says so.
TEST_P(FaturaToplam, TheLinesSumsWithTheCompanysSwitches) {
  db->exec(L("UPDATE Satis_Alt SET TLTutar = 900, Opsiyon = 30, Opsiyon_Turu = 'Gün' WHERE Kayit_No = :k"),
           {{L("k"), line}});
  addLine(500, 18, {{L("OTV_Tutar"), 100.0}, {L("TLTutar"), 450.0}, {L("Miktar"), 2.5}, {L("Miktar_Birim"), L("KG")}});
  db->exec(L("UPDATE Satis_Islem SET Tarih = :t, Fatura_No = 123, Kalan_Vade_Tar = :t WHERE Kayit_No = :k"),
           {{L("t"), QDate(2026, 12, 10)}, {L("k"), header}});
  open(header);
  const struct {
    const char* ayarlar;
    QDate vade;
    const char* aciklama;
    QDate kalanVade;
  } durumlar[] = {
      // 1000 × 30 / (1500 + 100 OTV) = 18.75 days.
      {"Ay_Basi_Al = 'False', Aciklama_Ekle = 'False', Fat_Num_Ekle = 'False', Opsiyon_Vade_Zamani = 'False'",
       QDate(2026, 12, 28), "", QDate(2026, 12, 10)},
      {"Ay_Basi_Al = 'True', Aciklama_Ekle = 'True', Fat_Num_Ekle = 'False', Opsiyon_Vade_Zamani = 'False'",
       QDate(2027, 1, 19), "-Kalem 1 ADET-Kalem 2.5 KG", QDate(2026, 12, 10)},
      {"Ay_Basi_Al = 'False', Aciklama_Ekle = 'True', Fat_Num_Ekle = 'True', Opsiyon_Vade_Zamani = 'True'",
       QDate(2026, 12, 28), "-Kalem 1 ADET-Kalem 2.5 KG Fatura Numarası...:123", QDate(2026, 12, 28)},
      {"Ay_Basi_Al = 'False', Aciklama_Ekle = 'False', Fat_Num_Ekle = 'True', Opsiyon_Vade_Zamani = 'False'",
       QDate(2026, 12, 28), " Fatura Numarası...:123", QDate(2026, 12, 28)},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ayarlar);
    settings(L(d.ayarlar));
    save([](Dataset& b) { b.field(L("Aciklama")).setValue(QString()); });
    EXPECT_NEAR(head("Toplam_Fiyat").toDouble(), 1500, 1e-9);
    EXPECT_NEAR(head("Kdv_Matrah").toDouble(), 1600, 1e-9);
    EXPECT_NEAR(head("Kdv").toDouble(), 180 + 90 + 18, 1e-9);
    EXPECT_EQ(head("Vade_Opsiyonu").toDate(), d.vade);
    EXPECT_EQ(head("Aciklama").toString(), QString::fromUtf8(d.aciklama));
    EXPECT_EQ(head("Kalan_Vade_Tar").toDate(), d.kalanVade);
    // An invoice's days to due run to the open amount's due date.
    EXPECT_EQ(h().value(L("Vade_Gun")).toInt(), QDate(2026, 12, 10).daysTo(d.kalanVade));
  }
}

// Another workstation's change of a line's tax alone (here written straight
// into the table) counts in this workstation's next save of the header,
// although the lines' own amounts stayed as they were.
TEST_P(FaturaToplam, ATaxChangedElsewhereCountsInTheNextSave) {
  open(header);
  save([](Dataset&) {});
  ASSERT_NEAR(head("Kdv_Matrah").toDouble(), 1000, 1e-9);
  db->exec(L("UPDATE Satis_Alt SET OTV_Tutar = 100 WHERE Kayit_No = :k"), {{L("k"), line}});
  save([](Dataset&) {});
  EXPECT_NEAR(head("Kdv_Matrah").toDouble(), 1100, 1e-9);
  EXPECT_NEAR(head("Kdv").toDouble(), 198, 1e-9);
}

// A down payment above the new total refuses the header's save and keeps
// what was typed; nothing is written. So does a line's save or delete whose
// totals would leave it above the total. The company may allow it.
TEST_P(FaturaToplam, ADownPaymentAboveTheTotalIsRefused) {
  open(header);
  save([](Dataset& b) { b.field(L("Gen_Ind_Mik")).setValue(10.0); });
  ASSERT_NEAR(head("Genel_Toplam").toDouble(), 1062, 1e-9);
  {
    NoticeRecorder notices;
    h().edit();
    h().field(L("Pesinat")).setValue(1100.0);
    EXPECT_THROW(h().post(), Abort);
    EXPECT_EQ(notices.notices, QStringList{kEksiDeger});
    EXPECT_TRUE(h().editing());
    EXPECT_DOUBLE_EQ(h().value(L("Pesinat")).toDouble(), 1100);
    EXPECT_DOUBLE_EQ(head("Pesinat").toDouble(), 0);
    EXPECT_NEAR(head("Kalan_Miktar").toDouble(), 1062, 1e-9);
    // 1062.05 is within the tolerance of a tenth.
    h().field(L("Pesinat")).setValue(1062.05);
    h().post();
    EXPECT_NEAR(head("Kalan_Miktar").toDouble(), -0.05, 1e-9);
  }

  save([](Dataset& b) { b.field(L("Pesinat")).setValue(1000.0); });
  Dataset& s = lines();
  ASSERT_TRUE(s.locate(L("Kayit_No"), line));
  {
    NoticeRecorder notices;
    s.edit();
    s.field(L("Fiyat")).setValue(800.0);
    EXPECT_THROW(s.post(), Abort);
    EXPECT_EQ(notices.notices, QStringList{kEksiDeger});
    EXPECT_FALSE(h().editing());
    EXPECT_DOUBLE_EQ(h().value(L("Pesinat")).toDouble(), 1000);
    s.cancel();
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), line}}).toDouble(),
                     1000);
    EXPECT_THROW(s.deleteRecord(), Abort);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), header}}).toInt(), 1);
    EXPECT_NEAR(head("Kalan_Miktar").toDouble(), 62, 1e-9);
  }

  settings(L("Fatura_Pesinat_Yuksek = 'True'"));
  NoticeRecorder notices;
  s.edit();
  s.field(L("Fiyat")).setValue(800.0);
  s.post();
  // The line's own warning of a negative rest stays; nothing is refused.
  EXPECT_FALSE(notices.notices.contains(kEksiDeger));
  EXPECT_NEAR(head("Genel_Toplam").toDouble(), 849.6, 1e-9);
  EXPECT_NEAR(head("Kalan_Miktar").toDouble(), 849.6 - 1000, 1e-9);
  EXPECT_DOUBLE_EQ(head("Pesinat").toDouble(), 1000);
}

// The open amount's rate: the document's row of its currency, else the
// currency's rate in the history on the invoice's date.
TEST_P(FaturaToplam, TheOpenAmountsRateFromTheDocumentOrTheHistory) {
  for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"CHF", 31.5}})
    insert("GecmisPara", {{L("Kisaltma"), L(k)}, {L("Kur"), kur}, {L("Tarih"), QDate(2026, 12, 1)}});
  // A currency the document has no row of, nor Para (which would give it one).
  db->exec(L("UPDATE Satis_Islem SET Kalan_Kur = 'CHF'"));
  open(header);
  save([](Dataset&) {});
  EXPECT_DOUBLE_EQ(head("Kalan_Doviz_Kur").toDouble(), 31.5);
  EXPECT_NEAR(head("Kalan_Miktar").toDouble(), 1180 / 31.5, 1e-9);
  save([](Dataset& b) { b.field(L("Kalan_Kur")).setValue(L("USD")); });
  EXPECT_DOUBLE_EQ(head("Kalan_Doviz_Kur").toDouble(), 28);
}

// With the line totals switched off a line's save leaves the header alone;
// the invoice's own save and "Tutar Hesapla" make them all the same.
TEST_P(FaturaToplam, TotalsMadeWithTheLineTotalsSwitchedOff) {
  settings(L("Alt_Toplam_Hesapma = 'True'"));
  open(header);
  addLine(200, 18);
  Dataset& s = lines();
  s.requery();
  ASSERT_TRUE(s.locate(L("Kayit_No"), line));
  s.edit();
  s.field(L("Fiyat")).setValue(500.0);
  s.post();
  EXPECT_TRUE(head("Kdv_Matrah").isNull());

  Tutar_Hesapla(*belge);
  EXPECT_NEAR(head("Kdv_Matrah").toDouble(), 700, 1e-9);
  EXPECT_NEAR(head("Genel_Toplam").toDouble(), 826, 1e-9);

  db->exec(L("UPDATE Satis_Alt SET Tutar = 300, Kdv_Hes = 54 WHERE Kayit_No <> :k AND Islem_No = :h"),
           {{L("k"), line}, {L("h"), header}});
  save([](Dataset&) {});
  EXPECT_NEAR(head("Kdv_Matrah").toDouble(), 800, 1e-9);

  // A header being edited takes them for its own save.
  db->exec(L("UPDATE Satis_Alt SET Tutar = 100, Kdv_Hes = 18 WHERE Kayit_No <> :k AND Islem_No = :h"),
           {{L("k"), line}, {L("h"), header}});
  h().edit();
  Tutar_Hesapla(*belge);
  EXPECT_TRUE(h().editing());
  EXPECT_NEAR(h().value(L("Kdv_Matrah")).toDouble(), 600, 1e-9);
  EXPECT_NEAR(head("Kdv_Matrah").toDouble(), 800, 1e-9);
  h().cancel();
}

// What is the invoice's own by its kind: a delivery note's save leaves its
// totals alone with the line totals switched off, adds no invoice number to
// the description and counts its days to due to the lines' term.
TEST_P(FaturaToplam, ANoteKeepsItsOwnRules) {
  db->exec(L("UPDATE Satis_Islem SET Islem_Turu = 'Toptan Satış', Fatura_No = 123, Kalan_Vade_Tar = :t, "
             "Vade_Opsiyonu = :v"),
           {{L("t"), QDate(2026, 12, 1)}, {L("v"), QDate(2026, 12, 11)}});
  settings(L("Alt_Toplam_Hesapma = 'True', Aciklama_Ekle = 'True', Fat_Num_Ekle = 'True'"));
  open(header);
  EXPECT_EQ(h().value(L("Vade_Gun")).toInt(), 10);
  save([](Dataset&) {});
  EXPECT_DOUBLE_EQ(head("Kdv_Matrah").toDouble(), 0);  // the line's 1000 not summed
  EXPECT_TRUE(head("Aciklama").toString().isEmpty());

  settings(L("Alt_Toplam_Hesapma = 'False'"));
  save([](Dataset&) {});
  EXPECT_NEAR(head("Kdv_Matrah").toDouble(), 1000, 1e-9);
  EXPECT_EQ(head("Aciklama").toString(), L("-Kalem 1 ADET"));
}

// The per-account sums of the lines: the VAT by VAT account, the amounts by
// revenue account; another invoice's lines do not count.
TEST_P(FaturaToplam, SumsPerAccountCode) {
  db->exec(L("UPDATE Satis_Alt SET Kdv = 180, Kdv_Muh_Kod = '391.01', Krs_Muh_Kod = '600.01'"));
  addLine(500, 8, {{L("Kdv"), 40.0}, {L("Kdv_Muh_Kod"), L("391.02")}, {L("Krs_Muh_Kod"), L("600.01")}});
  addLine(200, 18, {{L("Kdv"), 36.0}, {L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.02")}});
  insert("Satis_Alt", {{L("Islem_No"), header + 1},
                       {L("TLTutar"), 99.0},
                       {L("Kdv"), 9.0},
                       {L("Kdv_Muh_Kod"), L("391.01")},
                       {L("Krs_Muh_Kod"), L("600.01")}});
  open(header);
  auto rows = [this](const char* kelime) {
    QStringList r;
    for (const Muh_Kod_Toplami& t : Muh_Kod_Toplam_Ac(*belge, L(kelime)))
      r << t.Kod + L("=") + QString::number(t.Kalan);
    return r;
  };
  EXPECT_EQ(rows("KDV"), (QStringList{L("391.01=216"), L("391.02=40")}));
  EXPECT_EQ(rows("KRS"), (QStringList{L("600.01=1500"), L("600.02=200")}));
  Ticari_Belge bos(DataModule1->ADOZNT);
  EXPECT_TRUE(Muh_Kod_Toplam_Ac(bos, L("KDV")).empty());
}

// Both sums read together give what each read alone gives: a line without
// a VAT account sums under the empty code, ahead of the others.
TEST_P(FaturaToplam, BothSumsInOneRead) {
  db->exec(L("UPDATE Satis_Alt SET Kdv = 180, Kdv_Muh_Kod = NULL, Krs_Muh_Kod = '600.02'"));
  addLine(500, 8, {{L("Kdv"), 40.0}, {L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.01")}});
  addLine(200, 18, {{L("Kdv"), 36.0}, {L("Kdv_Muh_Kod"), L("391.01")}, {L("Krs_Muh_Kod"), L("600.01")}});
  open(header);
  auto text = [](const std::vector<Muh_Kod_Toplami>& toplamlar) {
    QStringList r;
    for (const Muh_Kod_Toplami& t : toplamlar) r << t.Kod + L("=") + QString::number(t.Kalan);
    return r;
  };
  const Muh_Kod_Toplamlari both = vatAndCounterTotals(*belge);
  EXPECT_EQ(text(both.kdv), (QStringList{L("=180"), L("391.01=76")}));
  EXPECT_EQ(text(both.krs), (QStringList{L("600.01=700"), L("600.02=1000")}));
  EXPECT_EQ(text(both.kdv), text(Muh_Kod_Toplam_Ac(*belge, L("KDV"))));
  EXPECT_EQ(text(both.krs), text(Muh_Kod_Toplam_Ac(*belge, L("KRS"))));
  Ticari_Belge bos(DataModule1->ADOZNT);
  const Muh_Kod_Toplamlari none = vatAndCounterTotals(bos);
  EXPECT_TRUE(none.kdv.empty() && none.krs.empty());
}

// A header edit given up: the lines are read again and the line that was
// current when the edit began is current again.
TEST_P(FaturaToplam, CancellingTheHeaderReturnsToItsLine) {
  const qint64 ikinci = addLine(200, 18);
  open(header);
  Dataset& s = lines();
  ASSERT_TRUE(s.locate(L("Kayit_No"), ikinci));
  h().edit();
  db->exec(L("UPDATE Satis_Alt SET Mal_Adi = 'Silgi' WHERE Kayit_No = :k"), {{L("k"), ikinci}});
  ASSERT_TRUE(s.locate(L("Kayit_No"), line));
  h().cancel();
  TableSatis_IslAfterCancel(*belge);
  EXPECT_EQ(s.value(L("Kayit_No")).toLongLong(), ikinci);
  EXPECT_EQ(s.value(L("Mal_Adi")).toString(), L("Silgi"));
}

}  // namespace
