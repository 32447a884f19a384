// The invoice's accounting voucher through the open invoice, on both
// engines: the five lines of a sale and their mirror on the purchase side,
// one VAT line per account, the lines of codes no line uses any more after a
// line's change or delete, a changed customer account, accounting switched
// off, the notice when the voucher does not balance, and the rule of the
// account-code fields.
#include <gtest/gtest.h>

#include <QDate>
#include <map>
#include <utility>

#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "fixtures/ModelTables.h"
#include "fixtures/Notices.h"
#include "invoices/VoucherLines.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Muhasebe.h"
#include "platform/Database.h"

namespace {

// The invoice's accounts: customer 120.01, cash 100.01, VAT 391.01 and
// 391.02, sales 600.01 and 600.02; all in the chart, whose codes have three
// and two digits.
class FaturaMuhasebe : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Fis_Ana", "Fis_Alt", "Fis_Kodl",
                     "SistemMuh", "Depo_Stoklari"});
    // Codes of three and two digits: "120.01".
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre, Muhasebe_Enteg) VALUES "
               "('Muhasebe', 'True', 'True'), ('Fatura', 'True', 'False')"));
    for (const char* kod : {"100", "100.01", "120", "120.01", "120.02", "391", "391.01", "391.02", "391.03", "600",
                            "600.01", "600.02", "102.01", "120.09"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    start();
  }

  // An invoice of the kind on the profile "Muhasebe" with its customer and
  // cash accounts; its first line of 1000 at 18 % on 391.01 and 600.01, and
  // the lines `more` besides (amount, VAT rate, VAT account, counter
  // account). Opened as the invoice window opens it.
  struct Satir {
    double tutar, kdv;
    const char *kdvKod, *krsKod;
  };
  void faturaAc(const QString& kind, const std::vector<Satir>& more = {}) {
    invoice(kind, 1000, 18,
            {{L("Faturalandi"), L("Muhasebe")}, {L("Muh_Kod"), L("120.01")}, {L("Kasa_Muh_Kod"), L("100.01")}});
    db->exec(L("UPDATE Satis_Alt SET Kdv_Muh_Kod = '391.01', Krs_Muh_Kod = '600.01' WHERE Kayit_No = :s"),
             {{L("s"), line}});
    for (const Satir& s : more)
      satirlar.push_back(
          addLine(kind, s.tutar, s.kdv, {{L("Kdv_Muh_Kod"), L(s.kdvKod)}, {L("Krs_Muh_Kod"), L(s.krsKod)}}));
    fatura.reset();
    fatura = std::make_unique<Fatura_Belgesi>(open(header));
  }

  // The voucher's lines as "kind code" → (debit, credit).
  std::map<QString, std::pair<double, double>> fis() { return voucherLines(*db, header); }
  QString aciklama(const char* tip) {
    return db->scalar(L("SELECT Aciklama FROM Fis_Alt WHERE Tip_Kod = :t"), {{L("t"), L(tip)}}).toString();
  }
  void sound() {
    expectSound();
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
  // The header saved with a cash down payment.
  void pesinatla(double pesinat) {
    save([&](Dataset& b) {
      b.field(L("Pesinat")).setValue(pesinat);
      b.field(L("Pesin_Ode_Cesit")).setValue(L("Nakit"));
    });
  }
  void sil(qint64 satir) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), satir));
    lines().deleteRecord();
    sound();
  }

  std::vector<qint64> satirlar;
};
BALMO_ON_BOTH_ENGINES(FaturaMuhasebe);

using Fis = std::map<QString, std::pair<double, double>>;

// 1180 with VAT 180 and 500 in cash: five lines, debit on the sale side and
// their mirror on the purchase side; the voucher balances at 1680.
TEST_P(FaturaMuhasebe, FiveLinesOnTheSideOfTheKind) {
  const struct {
    const char* kind;
    bool satis;
  } durumlar[] = {
      {"Faturalı Toptan Satış", true},
      {"Express Kasa", true},
      {"Faturalı Alış İade", true},
      {"Faturalı Alış", false},
      {"Faturalı Toptan Satış İade", false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kind);
    db->exec(L("DELETE FROM Fis_Alt"));
    db->exec(L("DELETE FROM Fis_Ana"));
    faturaAc(L(d.kind));
    pesinatla(500);
    auto taraf = [&](double tutar, bool borcSatista) {
      return borcSatista == d.satis ? std::pair{tutar, 0.0} : std::pair{0.0, tutar};
    };
    EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.01"), taraf(1180, true)},
                          {L("FATKASAMUH 100.01"), taraf(500, true)},
                          {L("FATKASAKRSMUH 120.01"), taraf(500, false)},
                          {L("FATKDV 391.01"), taraf(180, false)},
                          {L("FATKRS_KOD 600.01"), taraf(1000, false)}}));
    EXPECT_EQ(aciklama("FATMUH"), L("501 Numaralı Fatura"));
    EXPECT_EQ(aciklama("FATKASAKRSMUH"), d.satis ? L("501 Numaralı Faturaya Ait Karşı Kasa Kodu")
                                                 : L("501 Numaralı Faturaya Ait Karşı Kasa Muh."));
    EXPECT_EQ(aciklama("FATKDV"), L("501 Numaralı Faturaya Ait Kdv"));
    EXPECT_EQ(db->scalar(L("SELECT Borc FROM Fis_Ana WHERE Balmo_Kayit_No = :no"), {{L("no"), header}}).toDouble(),
              1680);
    EXPECT_EQ(db->scalar(L("SELECT Balmo_Islem_Turu FROM Fis_Ana")).toString(), L(d.kind));
    EXPECT_TRUE(fixtures::unbalancedVoucherFaults(*db).isEmpty());
    sound();

    // Without a down payment the two cash lines go.
    pesinatla(0);
    EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.01"), taraf(1180, true)},
                          {L("FATKDV 391.01"), taraf(180, false)},
                          {L("FATKRS_KOD 600.01"), taraf(1000, false)}}));
    sound();
  }
}

// A down payment in another currency is posted at the invoice's rate.
TEST_P(FaturaMuhasebe, ADownPaymentInAnotherCurrencyAtTheInvoicesRate) {
  faturaAc(L("Faturalı Toptan Satış"));
  save([](Dataset& b) {
    b.field(L("Pesinat_Kur")).setValue(L("USD"));
    b.field(L("Pesinat")).setValue(10.0);
  });
  EXPECT_EQ(fis()[L("FATKASAMUH 100.01")], std::pair(280.0, 0.0));
  EXPECT_EQ(fis()[L("FATKASAKRSMUH 120.01")], std::pair(0.0, 280.0));
  sound();
}

// One VAT line per VAT account and one counter line per counter account,
// each the sum of its lines.
TEST_P(FaturaMuhasebe, OneLinePerAccountOfTheLines) {
  faturaAc(L("Faturalı Toptan Satış"), {{500, 8, "391.02", "600.01"}, {200, 18, "391.01", "600.02"}});
  pesinatla(0);
  EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.01"), {1956, 0}},
                        {L("FATKDV 391.01"), {0, 216}},
                        {L("FATKDV 391.02"), {0, 40}},
                        {L("FATKRS_KOD 600.01"), {0, 1500}},
                        {L("FATKRS_KOD 600.02"), {0, 200}}}));
  sound();
}

// Each line typed and saved leaves the header's totals, the account rows
// and the voucher as the lines saved so far give them: a stop between two
// lines loses nothing of the lines already saved.
TEST_P(FaturaMuhasebe, EveryLineSavedLeavesTheBooksAsItsLinesGive) {
  // K1 is typed in its unit.
  fixtures::createTables(*db, {L("Birim")});
  db->forgetCatalogue();
  db->exec(L("UPDATE Stok SET Birim = 'ADET' WHERE Mal_Kodu = 'K1'"));
  db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'ADET', 1)"));
  faturaAc(L("Faturalı Toptan Satış"));
  pesinatla(200);
  const Satir typed[] = {{500, 8, "391.02", "600.01"}, {200, 18, "391.01", "600.02"}, {50, 18, "391.02", "600.02"}};
  Fis expected{{L("FATMUH 120.01"), {1180, 0}},
               {L("FATKASAMUH 100.01"), {200, 0}},
               {L("FATKASAKRSMUH 120.01"), {0, 200}},
               {L("FATKDV 391.01"), {0, 180}},
               {L("FATKRS_KOD 600.01"), {0, 1000}}};
  double total = 1180;
  for (const Satir& t : typed) {
    SCOPED_TRACE(t.tutar);
    lines().append();
    const SqlParams p = typedLine({{L("Islem_Turu"), L("Faturalı Toptan Satış")}, {L("Mal_Kodu"), L("K1")}}, t.tutar,
                                  t.kdv, "EVET", {{L("Kdv_Muh_Kod"), L(t.kdvKod)}, {L("Krs_Muh_Kod"), L(t.krsKod)}});
    for (const auto& [k, v] : p) lines().field(k).setValue(v);
    lines().post();
    const double kdv = t.tutar * t.kdv / 100;
    total += t.tutar + kdv;
    expected[L("FATMUH 120.01")].first += t.tutar + kdv;
    expected[QStringLiteral("FATKDV ") + L(t.kdvKod)].second += kdv;
    expected[QStringLiteral("FATKRS_KOD ") + L(t.krsKod)].second += t.tutar;
    EXPECT_EQ(fis(), expected);
    EXPECT_NEAR(db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}})
                    .toDouble(),
                total, 1e-6);
    EXPECT_NEAR(balance(), total - 200, 1e-6);
    sound();
  }
}

// A line's save and delete take along the voucher lines of the codes no
// line uses any more, and the header's re-post rewrites the rest; a code
// another line still uses keeps its line.
TEST_P(FaturaMuhasebe, LinesOfCodesNoLineUsesGo) {
  faturaAc(L("Faturalı Toptan Satış"), {{200, 18, "391.01", "600.02"}, {500, 8, "391.02", "600.01"}});
  pesinatla(0);
  const qint64 b = satirlar.at(0), c = satirlar.at(1);

  // The third line's VAT account changed: 391.02 is no one's any more.
  ASSERT_TRUE(lines().locate(L("Kayit_No"), c));
  lines().edit();
  lines().field(L("Kdv_Muh_Kod")).setValue(L("391.03"));
  lines().post();
  sound();
  EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.01"), {1956, 0}},
                        {L("FATKDV 391.01"), {0, 216}},
                        {L("FATKDV 391.03"), {0, 40}},
                        {L("FATKRS_KOD 600.01"), {0, 1500}},
                        {L("FATKRS_KOD 600.02"), {0, 200}}}));

  // Deleted: its VAT account goes, its counter account stays with the
  // first line.
  sil(c);
  EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.01"), {1416, 0}},
                        {L("FATKDV 391.01"), {0, 216}},
                        {L("FATKRS_KOD 600.01"), {0, 1000}},
                        {L("FATKRS_KOD 600.02"), {0, 200}}}));

  // The second line deleted: its counter account goes, the VAT account
  // stays with the first line.
  sil(b);
  EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.01"), {1180, 0}},
                        {L("FATKDV 391.01"), {0, 180}},
                        {L("FATKRS_KOD 600.01"), {0, 1000}}}));
}

// A new customer account: the account's lines move to it, the payment
// rows' counter line FATANA with them; a new cash account drops the old
// one's line.
TEST_P(FaturaMuhasebe, ChangedAccountsLeaveNoLineOnTheOldOnes) {
  faturaAc(L("Faturalı Toptan Satış"));
  pesinatla(500);
  DataModule2->Fis_Satir_Yaz(int(header), L("Faturalı Toptan Satış"), QDateTime(QDate(2026, 3, 20), QTime()),
                             L("Mahsup"), L("120.01"), 0, 500, L("TL"), L("FATANA"), L("501 Numaralı Fatura"));
  DataModule2->Fis_Satir_Yaz(int(header), L("Faturalı Toptan Satış"), QDateTime(QDate(2026, 3, 20), QTime()),
                             L("Mahsup"), L("102.01"), 500, 0, L("TL"), L("FATODEME"), L("501 Numaralı Fatura Ödeme"));
  save([](Dataset& b) {
    b.field(L("Muh_Kod")).setValue(L("120.02"));
    b.field(L("Kasa_Muh_Kod")).setValue(L("102.01"));
  });
  EXPECT_EQ(fis(), (Fis{{L("FATMUH 120.02"), {1180, 0}},
                        {L("FATKASAMUH 102.01"), {500, 0}},
                        {L("FATKASAKRSMUH 120.02"), {0, 500}},
                        {L("FATKDV 391.01"), {0, 180}},
                        {L("FATKRS_KOD 600.01"), {0, 1000}},
                        {L("FATANA 120.02"), {0, 500}},
                        {L("FATODEME 102.01"), {500, 0}}}));
  sound();
}

// Accounting switched off: every line of the invoice's kinds goes, those of
// the payment rows too, and the voucher with its last line; another
// document's voucher stays.
TEST_P(FaturaMuhasebe, AccountingSwitchedOffRemovesEveryLine) {
  faturaAc(L("Faturalı Toptan Satış"), {{500, 8, "391.02", "600.02"}});
  pesinatla(500);
  const QDateTime tarih(QDate(2026, 3, 20), QTime());
  for (const auto& [kod, tip, borc, alacak] :
       {std::tuple{"120.01", "FATANA", 0.0, 990.0}, std::tuple{"102.01", "FATODEME", 20.0, 0.0},
        std::tuple{"120.09", "FATKOMS", 970.0, 0.0}})
    DataModule2->Fis_Satir_Yaz(int(header), L("Faturalı Toptan Satış"), tarih, L("Mahsup"), L(kod), borc, alacak,
                               L("TL"), L(tip), L("501"));
  DataModule2->Fis_Satir_Yaz(7, L("Kasa Virman"), tarih, L("Mahsup"), L("100.01"), 5, 0, L("TL"), L("MUH_KAY"),
                             L("Virman"));
  EXPECT_EQ(fis().size(), 10u);

  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Fatura")); });
  EXPECT_TRUE(fis().empty());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fis_Ana")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fis_Alt")).toInt(), 1);
  sound();

  // Saved again without accounting: nothing is written.
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(100.0); });
  EXPECT_TRUE(fis().empty());
  sound();
}

// The total against the sums of the lines: a VAT discount or VAT kept apart
// leaves the voucher out of balance; it is written as it is and the
// difference shown after the save.
TEST_P(FaturaMuhasebe, ADifferenceBetweenTheTotalAndTheLinesIsShown) {
  const struct {
    const char* ad;
    const char* kdvAyri;
    double kdvIndirimi;
    double genelToplam;
    const char* bildirim;
  } durumlar[] = {
      {"balanced", "B", 0, 1180, nullptr},
      {"VAT discount", "B", 10, 1170,
       "Muhasebe Fişi Farkı: 501 Numaralı Faturanın Muhasebe Fişinde Borç ile Alacak Arasında -10,00 Fark Var...!"},
      {"VAT kept apart", "True", 0, 1000,
       "Muhasebe Fişi Farkı: 501 Numaralı Faturanın Muhasebe Fişinde Borç ile Alacak Arasında -180,00 Fark Var...!"},
  };
  faturaAc(L("Faturalı Toptan Satış"));
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    NoticeRecorder notices;
    save([&](Dataset& b) {
      b.field(L("Kdv_Ayri")).setValue(L(d.kdvAyri));
      b.field(L("Kdv_Indirimi")).setValue(d.kdvIndirimi);
    });
    EXPECT_EQ(fis()[L("FATMUH 120.01")], std::pair(d.genelToplam, 0.0));
    EXPECT_EQ(fis()[L("FATKDV 391.01")], std::pair(0.0, 180.0));
    EXPECT_EQ(notices.notices, d.bildirim ? QStringList{L(d.bildirim)} : QStringList{});
    sound();
  }
}

// The difference weighs the payment rows' lines too: a cash row kept from
// before the voucher, without its account, leaves FATANA above the payment
// lines, and the save tells it once.
TEST_P(FaturaMuhasebe, ThePaymentLinesCountInTheDifference) {
  faturaAc(L("Faturalı Toptan Satış"));
  const QDateTime gun(QDate(2026, 3, 20), QTime());
  db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Islem_Tipi, Tutar, Doviz, TLTutar, Donusen_Tutar, "
             "Tarih, Vade) VALUES (:h, 'Nakit', '', 300, 'TL', 300, 300, :d, :d)"),
           {{L("h"), header}, {L("d"), gun}});
  fatura.reset();
  fatura = std::make_unique<Fatura_Belgesi>(open(header));
  NoticeRecorder notices;
  save([](Dataset& b) { b.field(L("Aciklama")).setValue(L("Ödemeli")); });
  EXPECT_EQ(fis()[L("FATANA 120.01")], std::pair(0.0, 1180.0));
  EXPECT_EQ(fis()[L("FATODEME 120.01")], std::pair(880.0, 0.0));
  EXPECT_EQ(notices.notices,
            QStringList{L("Muhasebe Fişi Farkı: 501 Numaralı Faturanın Muhasebe Fişinde Borç ile Alacak Arasında "
                          "-300,00 Fark Var...!")});
}

// A voucher that cannot be written refuses the save whole: the header, its
// account rows and the voucher stay as the last save left them.
TEST_P(FaturaMuhasebe, AVoucherThatCannotBeWrittenRefusesTheSave) {
  faturaAc(L("Faturalı Toptan Satış"));
  pesinatla(500);
  ASSERT_EQ(fis().size(), 5u);
  const double borc = db->scalar(L("SELECT Borc FROM Fis_Ana")).toDouble();
  db->exec(L("DROP TABLE Fis_Alt"));
  h().edit();
  h().field(L("Pesinat")).setValue(300.0);
  EXPECT_ANY_THROW(h().post());
  h().cancel();
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Pesinat FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), header}}).toDouble(),
                   500);
  EXPECT_DOUBLE_EQ(cari(key("KB"), "Kasa_Borc").toDouble(), 500);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Borc FROM Fis_Ana")).toDouble(), borc);
  expectSound();
}

// The groupings answer whether a code is still used by a line or a payment
// row; a column that is no code column filters nothing out.
TEST_P(FaturaMuhasebe, GroupingsByCode) {
  faturaAc(L("Faturalı Toptan Satış"), {{500, 8, "391.02", "600.01"}});
  const auto gruplar = Satir_Muhasebe_Grupla(*belge);
  ASSERT_EQ(gruplar.size(), 2u);
  EXPECT_EQ(gruplar[0].Mal_Kodu, L("391.01"));
  EXPECT_EQ(gruplar[0].Mal_Adi, L("600.01"));
  EXPECT_DOUBLE_EQ(gruplar[0].Miktar, 180);
  EXPECT_DOUBLE_EQ(gruplar[0].TLTutar, 1000);
  EXPECT_DOUBLE_EQ(gruplar[1].Kalan, 540);
  EXPECT_EQ(Satir_Muhasebe_Grupla(*belge, L("600.01"), L("Krs_Muh_Kod")).size(), 2u);
  EXPECT_EQ(Satir_Muhasebe_Grupla(*belge, L("391.02"), L("Kdv_Muh_Kod")).size(), 1u);
  EXPECT_TRUE(Satir_Muhasebe_Grupla(*belge, L("600.01"), L("Kdv_Muh_Kod")).empty());
  EXPECT_TRUE(Satir_Muhasebe_Grupla(*belge, L("600.01"), L("Mal_Kodu")).empty());

  // A card row of 1000 with 3 % and 1 % commissions: 990 to the customer,
  // 970 from the bank; a USD row at the invoice's 28.
  for (const auto& [kod, krs, doviz, tl, banka] :
       {std::tuple{"102.01", "120.09", "TL", 990.0, 970.0}, std::tuple{"102.01", "120.09", "USD", 280.0, 0.0},
        std::tuple{"100.01", "", "TL", 50.0, 0.0}})
    insert("Kapali_Fatura", {{L("Islem_No"), header},
                             {L("Muhasebe_Kodu"), L(kod)},
                             {L("Krs_Muhs_Kodu"), L(krs)},
                             {L("Doviz"), L(doviz)},
                             {L("TLTutar"), tl},
                             {L("Banka_Yatan"), doviz == std::string("USD") ? 0.0 : banka}});
  const auto odemeler = Odeme_Muhasebe_Grupla(*belge);
  ASSERT_EQ(odemeler.size(), 2u);
  EXPECT_EQ(odemeler[1].Mal_Kodu, L("102.01"));
  EXPECT_DOUBLE_EQ(odemeler[1].Miktar, 970);
  EXPECT_DOUBLE_EQ(odemeler[1].TLTutar, 1270);
  EXPECT_DOUBLE_EQ(odemeler[1].Kalan, 300);
  EXPECT_TRUE(Odeme_Muhasebe_Grupla(*belge, L("120.01"), L("Krs_Muhs_Kodu")).empty());
  EXPECT_EQ(Odeme_Muhasebe_Grupla(*belge, L("100.01"), L("Muhasebe_Kodu")).size(), 1u);
}

// The account-code fields of the header and the lines: a blank mask is
// emptied without asking, any other code is what the chart's check gives
// back (a full code of the chart or the picked one), asked once, and refused
// when it gives none (the field keeps what it had); the stock code's fill
// writes its codes as they come.
TEST_P(FaturaMuhasebe, AccountCodeFieldsTakeTheChartsAnswer) {
  faturaAc(L("Faturalı Toptan Satış"));
  const QString maske = Muh_Kod_Maskesi;
  Muh_Kod_Maskesi = L("###.##");
  QStringList sorulan;
  WindowHooks hooks = windowHooks;
  hooks.accountCode = [&sorulan](const QString& kod) {
    sorulan << kod;
    if (kod == L("120")) return L("120.02");
    return kod.size() == 6 ? kod : QString();
  };
  WindowHooksScope scope(hooks);
  const struct {
    bool satir;
    const char* alan;
    const char* yazilan;
    const char* kalan;  // nullptr: refused
    QStringList sorulan;
  } durumlar[] = {
      {false, "Muh_Kod", "120", "120.02", {L("120")}},
      {false, "Muh_Kod", "   .  ", "", {}},
      {false, "Kasa_Muh_Kod", "100.01", "100.01", {L("100.01")}},
      {false, "Kasa_Muh_Kod", "10", nullptr, {L("10")}},
      {true, "Kdv_Muh_Kod", "   .  ", "", {}},
      {true, "Kdv_Muh_Kod", "391", nullptr, {L("391")}},
      {true, "Krs_Muh_Kod", "120", "120.02", {L("120")}},
      {true, "Krs_Muh_Kod", "", "", {}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.alan + std::string(" ") + d.yazilan);
    sorulan.clear();
    Dataset& ds = d.satir ? lines() : h();
    ds.edit();
    const QString onceki = textOf(ds, L(d.alan));
    if (d.kalan) {
      ds.field(L(d.alan)).setValue(L(d.yazilan));
      EXPECT_EQ(textOf(ds, L(d.alan)), L(d.kalan));
    } else {
      EXPECT_THROW(ds.field(L(d.alan)).setValue(L(d.yazilan)), UserError);
      EXPECT_EQ(textOf(ds, L(d.alan)), onceki);
    }
    EXPECT_EQ(sorulan, d.sorulan);
    ds.cancel();
  }
  // A dataset of the payment rows takes the rule for its two codes.
  Dataset odemeler(&DataModule1->ADOZNT, L("Select * From Kapali_Fatura Where Islem_No = :no"));
  odemeler.setUpdateTable(L("Kapali_Fatura"));
  odemeler.setParam(L("no"), header);
  odemeler.open();
  Odeme_Muh_Kod_Alanlarini_Bagla(*belge, odemeler);
  odemeler.append();
  for (const char* alan : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"}) {
    sorulan.clear();
    odemeler.field(L(alan)).setValue(L("120"));
    EXPECT_EQ(textOf(odemeler, L(alan)), L("120.02")) << alan;
    EXPECT_EQ(sorulan, QStringList{L("120")}) << alan;
  }
  odemeler.cancel();
  // The document's own writing of a line passes as it is.
  sorulan.clear();
  lines().edit();
  {
    Ticari_Belge::Islem doldurma(*belge, Belge_Islemi::Satir_Doldurma);
    lines().field(L("Kdv_Muh_Kod")).setValue(L("391"));
  }
  EXPECT_EQ(textOf(lines(), L("Kdv_Muh_Kod")), L("391"));
  EXPECT_TRUE(sorulan.isEmpty());
  lines().cancel();
  Muh_Kod_Maskesi = maske;
}

}  // namespace
