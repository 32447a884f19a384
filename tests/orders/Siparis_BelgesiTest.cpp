// Orders and proformas through their open document, without a window, on
// both engines: how a line is priced, signed and kept out of stock per kind,
// the header's totals, rounding and due date, the received order's movement
// on the account, the lines that took from an order line let go, the cancel
// switch, the supplier's best prices and the standard texts of a proforma.
#include <gtest/gtest.h>

#include <QDate>
#include <atomic>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/Fatura_Belgesi.h"
#include "orders/OrderFixture.h"
#include "orders/Siparis_Cari.h"
#include "platform/Dialogs.h"

namespace {

class SiparisBelgesi : public OrderTest {};
BALMO_ON_BOTH_ENGINES(SiparisBelgesi);

// Each line typed into a received order and priced as its save prices it:
// VAT included or added, chained percentage discounts, a share of the
// document's discount, a foreign price at the document's rate.
TEST_P(SiparisBelgesi, ALineIsPricedFromWhatIsTyped) {
  newDocument(Islem_Toptan_Gelen_Siparis);
  struct Case {
    const char* ad;
    SqlParams typed;
    std::vector<std::pair<const char*, double>> expected;
  };
  const Case cases[] = {
      {"price with VAT",
       {{L("Kdv_Dahil"), L("Dahil")}, {L("KDV_O"), 18.0}, {L("Fiyat"), 118.0}},
       {{"Tutar", 100}, {"Kdv_Hes", 18}, {"G_Tutar", 118}, {"Kalan", 118}}},
      {"discount 10 %",
       {{L("Miktar"), 2.0}, {L("KDV_O"), 18.0}, {L("Indirim"), 10.0}},
       {{"Tutar", 200},
        {"Kdv_Hes", 36},
        {"Indirim_Miktari", 20},
        {"Kdv", 32.4},
        {"Y_TLTutar", 180},
        {"T_Kalan", 212.4},
        {"TLTutar", 180},
        {"Kalan", 212.4}}},
      {"second discount 5 %",
       {{L("Miktar"), 2.0}, {L("KDV_O"), 18.0}, {L("Indirim"), 10.0}, {L("Ind_Mik2"), 5.0}},
       {{"Indirim_Miktari", 29}, {"Kdv", 30.78}, {"TLTutar", 171}, {"Kalan", 201.78}}},
      {"document's discount share 10",
       {{L("Miktar"), 2.0}, {L("KDV_O"), 18.0}, {L("Indirim"), 10.0}, {L("Fat_Ind_Oran"), 10.0}},
       {{"Y_TLTutar", 180}, {"TLTutar", 160}, {"Kalan", 188.8}}},
      {"USD at 30",
       {{L("Miktar"), 2.0}, {L("KDV_O"), 18.0}, {L("Fiyat_Kur"), L("USD")}, {L("Fiyat"), 10.0}},
       {{"Tutar", 20}, {"Kdv_Hes", 108}, {"TLTutar", 600}, {"Kalan", 708}, {"Kalan_Kendi", 23.6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    lines().append();
    fill(lineValues(c.typed));
    belge->Satir_Hesapla();
    for (const auto& [alan, deger] : c.expected) EXPECT_NEAR(lines().value(L(alan)).toDouble(), deger, 1e-9) << alan;
    lines().cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 0);
}

// A received order couples profit and price over the purchase price of 100;
// a given order keeps them apart. A quantity of 0 and a negative price are
// refused with their notices; a price of 0 is taken.
TEST_P(SiparisBelgesi, ProfitFollowsThePriceAndBadValuesAreRefused) {
  settings(L("Kar_Hesapla = 'True'"));
  for (const QString& kind : {Islem_Toptan_Gelen_Siparis, Islem_Verilen_Siparis}) {
    SCOPED_TRACE(kind.toStdString());
    newDocument(kind);
    const bool bagli = kind != Islem_Verilen_Siparis;
    const qint64 line = addLine({{L("Fiyat"), 120.0}});
    // Uncoupled, the profit stays what the line was given.
    const double kar = col("Satis_Alt", line, "Kar").toDouble();
    if (bagli) {
      EXPECT_DOUBLE_EQ(kar, 20);
    }
    change(line, {{L("Fiyat"), 150.0}});
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Kar").toDouble(), bagli ? 50 : kar);
    change(line, {{L("Fiyat"), 120.0}});
    change(line, {{L("Kar"), 30.0}});
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Fiyat").toDouble(), bagli ? 130 : 120);
  }

  const struct {
    SqlParams typed;
    const char* notice;
  } refused[] = {
      {{{L("Miktar"), 0.0}}, "Miktar Belirtim Hatası: Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!"},
      {{{L("Miktar"), -2.0}}, "Miktar Belirtim Hatası: Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!"},
      {{{L("Fiyat"), -1.0}}, "Fiyat Belirtim Hatası: Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!"},
  };
  const int before = count(L("SELECT COUNT(*) FROM Satis_Alt"));
  for (const auto& r : refused) {
    NoticeRecorder notices;
    lines().append();
    fill(lineValues(r.typed));
    EXPECT_THROW(lines().post(), Abort) << r.notice;
    EXPECT_EQ(notices.notices, QStringList{L(r.notice)});
    lines().cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), before);
  const qint64 bedava = addLine({{L("Fiyat"), 0.0}});
  EXPECT_DOUBLE_EQ(col("Satis_Alt", bedava, "Kalan").toDouble(), 0);
}

// The lines of the orders received and the proformas given to customers go
// out, those of given orders and suppliers' proformas come in; none of them
// moves stock, even when it is typed as a stock line and stock may not go
// below zero. A line priced below its purchase price is warned of on the
// customers' kinds only. The order window remembers the last line's
// warehouse and note under Oto_Takip.
TEST_P(SiparisBelgesi, LinesAreSignedByKindAndMoveNoStock) {
  settings(L("Sifir_Alti = 'İzin Verme', Alis_Alt = 'True', Oto_Takip = 'True'"));
  const struct {
    const QString& kind;
    const char* yon;
    bool uyarilir;
  } kinds[] = {
      {Islem_Toptan_Gelen_Siparis, "Çıkış", true},
      {Islem_Perakende_Gelen_Siparis, "Çıkış", true},
      {Islem_Verilen_Siparis, "Giriş", false},
      {Islem_Toptan_Gelen_Proforma_Fatura, "Çıkış", true},
      {Islem_Perakende_Gelen_Proforma_Fatura, "Çıkış", true},
      {Islem_Verilen_Proforma_Fatura, "Giriş", false},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind.toStdString());
    newDocument(k.kind);
    dialogs::Script script;
    const qint64 line = addLine({{L("Miktar"), 2.0},
                                 {L("Miktar_Birim"), L("KOLI")},
                                 {L("Fiyat"), 90.0},
                                 {L("Stok"), L("EVET")},
                                 {L("Depo"), L("D2")},
                                 {L("Aciklama2"), L("kapıda")}});
    EXPECT_EQ(col("Satis_Alt", line, "Stok").toString(), L("HAYIR"));
    EXPECT_EQ(col("Satis_Alt", line, "Genel_Islem").toString(), L(k.yon));
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Satir_Miktar").toDouble(), k.yon == std::string("Çıkış") ? -24 : 24);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(head("Genel_Toplam").toDouble(), 180);
    QStringList told;
    for (const dialogs::Shown& s : script.shown()) told << s.caption + L(": ") + s.text;
    EXPECT_EQ(told, k.uyarilir ? QStringList{L("Satış Fiyatı<Alış Fiyatı: Belirtilen Satış Fiyatı Alış Fiyatının "
                                               "Altında...!")}
                               : QStringList{});
    const bool siparisTuru = k.kind == Islem_Toptan_Gelen_Siparis || k.kind == Islem_Perakende_Gelen_Siparis ||
                             k.kind == Islem_Verilen_Siparis;
    EXPECT_EQ(siparis->Son_Depo, siparisTuru ? L("D2") : QString());
    EXPECT_EQ(siparis->Son_Aciklama2, siparisTuru ? L("kapıda") : QString());
  }
  expectSound();
}

// The header of an order: the general discount of 10 % on a base of 180
// (the line's share 9), VAT following its base, a VAT discount, the open
// amount in dollars, and the due date by the lines' terms.
TEST_P(SiparisBelgesi, TheHeaderTotalsItsLines) {
  newDocument(Islem_Toptan_Gelen_Siparis, QDate(2026, 12, 1),
              {{L("Gen_Ind_Kur"), L("%")}, {L("Gen_Ind_Mik"), 10.0}, {L("Kalan_Kur"), L("USD")}});
  const qint64 line = addLine({{L("Miktar"), 2.0},
                               {L("KDV_O"), 18.0},
                               {L("Indirim"), 10.0},
                               {L("Opsiyon"), 50.0},
                               {L("Opsiyon_Turu"), L("Gün")}});
  for (const auto& [alan, deger] : {std::pair{"Toplam_Fiyat", 200.0},
                                    {"Toplam_Indirim", 20.0},
                                    {"Kdv_Matrah", 162.0},
                                    {"Kdv", 29.16},
                                    {"Genel_Toplam", 191.16},
                                    {"Toplam_Ind", 38.0},
                                    {"Yuzde_Ind", 19.0},
                                    {"Kalan_Miktar", 6.372}})
    EXPECT_NEAR(head(alan).toDouble(), deger, 1e-9) << alan;
  EXPECT_NEAR(col("Satis_Alt", line, "Fat_Ind_Oran").toDouble(), 9, 1e-9);
  EXPECT_NEAR(col("Satis_Alt", line, "TLTutar").toDouble(), 162, 1e-9);
  EXPECT_NEAR(col("Satis_Alt", line, "Kalan").toDouble(), 191.16, 1e-9);
  EXPECT_EQ(head("Vade_Opsiyonu").toDate(), QDate(2027, 1, 20));
  EXPECT_DOUBLE_EQ(h().value(L("Vade_Gun")).toDouble(), 50);

  saveHeader({{L("Gen_Ind_Mik"), 0.0}, {L("Kdv_Indirimi"), 5.0}});
  EXPECT_NEAR(head("Kdv_Eski").toDouble(), 32.4, 1e-9);
  EXPECT_NEAR(head("Kdv").toDouble(), 27.4, 1e-9);
  EXPECT_NEAR(col("Satis_Alt", line, "Fat_Ind_Oran").toDouble(), 0, 1e-9);
  const QStringList faults = fixtures::documentTotalFaults(*db, belge->kayitNo());
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The total rounded by Sistem.Duyar_Hane_Sayisi when "Yuvarla" is not
// ticked: up to the next multiple for a positive count, down for a negative
// one, halves of the whole number to the even one; ticked, the typed
// rounding is added as it is.
TEST_P(SiparisBelgesi, TheTotalIsRoundedByTheCompanysDigits) {
  const struct {
    int hane;
    double toplam;
    const char* yuvarla;
    double yazilan, yuvarlama, genel;
  } cases[] = {
      {3, 12345.67, "False", 0, 654.33, 13000},
      {1, 123.40, "False", 0, 6.60, 130},
      {1, 120.40, "False", 0, 0, 120.40},
      {1, 45.50, "False", 0, 0, 45.50},
      {-2, 12345.67, "False", 0, -45.67, 12300},
      {2, 1300.50, "False", 0, 0, 1300.50},
      {0, 12345.67, "False", 7, 7, 12345.67},
      {2, 12345.67, "True", 0.33, 0.33, 12346},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hane << " " << c.toplam << " " << c.yuvarla);
    settings(L("Duyar_Hane_Sayisi = '%1'").arg(c.hane));
    newDocument(Islem_Verilen_Siparis, QDate(2026, 12, 1),
                {{L("Gen_Ind_Tur"), L(c.yuvarla)}, {L("Yuvarlama"), c.yazilan}});
    addLine({{L("Fiyat"), c.toplam}});
    EXPECT_NEAR(head("Yuvarlama").toDouble(), c.yuvarlama, 1e-9);
    EXPECT_NEAR(head("Genel_Toplam").toDouble(), c.genel, 1e-9);
  }
}

// With Siparile_Carilestir a received order owes its open amount on the
// account in one movement of its own: 20 USD at the document's 35 are 700
// TL; saving again rewrites the same row; no amount, a cancel or the
// document's delete take it away. Given orders and proformas write none.
TEST_P(SiparisBelgesi, AReceivedOrderOwesItsOpenAmountOnTheAccount) {
  db->exec(L("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'True'"));
  db->exec(L("UPDATE Para SET Kur = 35 WHERE Kisaltma = 'USD'"));
  const qint64 no = newDocument(Islem_Toptan_Gelen_Siparis, QDate(2026, 12, 1),
                                {{L("Kalan_Kur"), L("USD")}, {L("Sip_No"), L("S-7")}, {L("Aciklama"), L("acil")}});
  const QString key = Siparis_Cari_Anahtari(no);
  EXPECT_EQ(key, QString::number(no) + L("SPR") + QString::number(no));
  auto cari = [&](const char* c) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cari_Kodu_A = :k").arg(L(c)), {{L("k"), key}});
  };
  auto rows = [&] { return count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key}}); };
  EXPECT_EQ(rows(), 0);  // nothing owed yet

  const qint64 line = addLine({{L("Fiyat"), 700.0}});
  ASSERT_EQ(rows(), 1);
  EXPECT_DOUBLE_EQ(cari("Cari_Borc").toDouble(), 20);
  EXPECT_DOUBLE_EQ(cari("Cari_Borc_TL").toDouble(), 700);
  EXPECT_EQ(cari("Kur").toString(), L("USD"));
  EXPECT_DOUBLE_EQ(cari("TL_Deger").toDouble(), 35);
  EXPECT_EQ(cari("B_A").toString(), L("A"));
  EXPECT_EQ(cari("Car_Kod").toString(), L("C1"));
  EXPECT_EQ(cari("Islem_Turu").toString(), Islem_Toptan_Gelen_Siparis);
  EXPECT_EQ(cari("Fatura").toString(), L("S-7"));
  EXPECT_EQ(cari("Aciklama").toString(), L("acil"));
  EXPECT_DOUBLE_EQ(cari("Ana_Table").toDouble(), double(no));
  EXPECT_EQ(cari("Tarih").toDate(), QDate(2026, 12, 1));
  expectSound();

  const qint64 kayit = cari("Cari_Kayit_No").toLongLong();
  change(line, {{L("Fiyat"), 1050.0}});
  saveHeader({{L("Tarih"), QDate(2026, 12, 3)}});
  ASSERT_EQ(rows(), 1);
  EXPECT_EQ(cari("Cari_Kayit_No").toLongLong(), kayit);
  EXPECT_DOUBLE_EQ(cari("Cari_Borc").toDouble(), 30);
  EXPECT_EQ(cari("Tarih").toDate(), QDate(2026, 12, 3));

  belge->Iptal_Et();
  EXPECT_EQ(rows(), 0);
  belge->Iptal_Et();
  EXPECT_EQ(rows(), 1);

  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().deleteRecord();
  EXPECT_EQ(rows(), 0);
  addLine({{L("Fiyat"), 350.0}});
  EXPECT_DOUBLE_EQ(cari("Cari_Borc").toDouble(), 10);
  expectSound();
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  EXPECT_TRUE(belge->Belge_Sil());
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM GCari")), 0);

  for (const QString& kind : {Islem_Verilen_Siparis, Islem_Toptan_Gelen_Proforma_Fatura, Islem_Verilen_Proforma_Fatura}) {
    newDocument(kind);
    addLine();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0) << kind.toStdString();
  }
  // Switched off, an order's next save takes its row away.
  newDocument(Islem_Perakende_Gelen_Siparis);
  addLine();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  db->exec(L("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'False'"));
  saveHeader();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
}

// The movement is written in the header's save: when it cannot be written
// the save is refused whole and the header stays as it was.
TEST_P(SiparisBelgesi, AMovementThatCannotBeWrittenRefusesTheSave) {
  db->exec(L("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'True'"));
  const qint64 no = newDocument(Islem_Toptan_Gelen_Siparis);
  addLine();
  ASSERT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  db->exec(L("DROP TABLE GCari"));
  h().edit();
  h().field(L("Aciklama")).setValue(L("değişti"));
  h().field(L("Gen_Ind_Mik")).setValue(50.0);
  EXPECT_ANY_THROW(h().post());
  if (h().editing()) h().cancel();
  EXPECT_TRUE(col("Satis_Islem", no, "Aciklama").toString().isEmpty());
  EXPECT_DOUBLE_EQ(col("Satis_Islem", no, "Genel_Toplam").toDouble(), 100);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Cari_Borc FROM Cari")).toDouble(), 100);
}

// A sale invoiced from a received order the order posted already: the
// account owes the order's amount once, not again by the invoice's
// instalments.
TEST_P(SiparisBelgesi, AnInvoiceOfThePostedOrderPostsNoInstalments) {
  db->exec(L("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'True'"));
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Cari_Entegre) VALUES ('Fatura', 'True')"));
  newDocument(Islem_Toptan_Gelen_Siparis);
  addLine({{L("Fiyat"), 500.0}});
  const qint64 fatura = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Faturali_Toptan_Satis},
                                               {L("Musteri_No"), L("M1")},
                                               {L("Ad"), L("Ali")},
                                               {L("Cari_Kod"), L("C1")},
                                               {L("Tarih"), QDate(2026, 12, 5)},
                                               {L("Fatura_No"), 77.0},
                                               {L("Faturalandi"), L("Fatura")},
                                               {L("Siparis_K"), L("S")},
                                               {L("Kalan_Banka"), L("False")},
                                               {L("Kdv_Ayri"), L("B")},
                                               {L("Kalan_Kur"), L("TL")},
                                               {L("Pesinat_Kur"), L("TL")},
                                               {L("Gen_Ind_Kur"), L("%")},
                                               {L("Gen_Ind_Tur"), L("False")},
                                               {L("Pesin_Ode_Cesit"), L("Nakit")},
                                               {L("Kalan_Ode_Cesit"), L("Açık Hesap")},
                                               {L("Kalan_Vade_Tar"), QDate(2027, 1, 5)},
                                               {L("Taksit_Say"), 2},
                                               {L("Pesin_Taksit"), L("False")},
                                               {L("Satir_Taksit"), L("False")}});
  insert("Islem_Kur", {{L("Islem_No"), fatura}, {L("Kisaltma"), L("TL")}, {L("Kur"), 1.0}});
  pricedLine(fatura, Islem_Faturali_Toptan_Satis, 500, 0, {{L("Taksit_Say"), 1}});
  siparis.reset();
  open(fatura);
  {
    std::unique_ptr<Fatura_Belgesi> f = std::make_unique<Fatura_Belgesi>(*belge);
    saveHeader();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksitler WHERE Islem_No = :f"), {{L("f"), fatura}}), 2);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT SUM(COALESCE(Cari_Borc, 0) - COALESCE(Cari_Alacak, 0)) FROM Cari "
                                "WHERE Car_Kod = 'C1'"))
                       .toDouble(),
                   500);
  const QStringList faults = fixtures::invoiceAccountFaults(*db) + fixtures::ledgerFaults(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A delivery-note line took 4 of an order line of 10. The order line lets it
// go when its item changes, its quantity falls below 4, it is deleted, or
// the order's account changes; a quantity still above 4 keeps the link.
TEST_P(SiparisBelgesi, WhatWasTakenFromAnOrderLineLetsGoWhenTheLineChanges) {
  const struct {
    const char* ad;
    std::function<void(qint64)> degistir;
    bool birakir;
  } cases[] = {
      {"a larger quantity", [this](qint64 s) { change(s, {{L("Miktar"), 12.0}}); }, false},
      {"down to what was taken", [this](qint64 s) { change(s, {{L("Miktar"), 4.0}}); }, false},
      {"below what was taken", [this](qint64 s) { change(s, {{L("Miktar"), 3.0}}); }, true},
      {"another item", [this](qint64 s) { change(s, {{L("Mal_Kodu"), L("K2")}}); }, true},
      {"deleted",
       [this](qint64 s) {
         ASSERT_TRUE(lines().locate(L("Kayit_No"), s));
         lines().deleteRecord();
       },
       true},
      {"another account", [this](qint64) { saveHeader({{L("Cari_Kod"), L("C2")}, {L("Musteri_No"), L("M2")}}); },
       true},
      {"the order deleted",
       [this](qint64) {
         dialogs::Script script;
         script.answer(dialogs::Answer::Yes);
         EXPECT_TRUE(belge->Belge_Sil());
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    const qint64 no = newDocument(Islem_Toptan_Gelen_Siparis);
    const qint64 satir = addLine({{L("Miktar"), 10.0}});
    const qint64 irsaliye = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Toptan_Satis}, {L("Cari_Kod"), L("C1")}});
    const qint64 alan = insert("Satis_Alt", {{L("Islem_No"), irsaliye},
                                             {L("Islem_Turu"), Islem_Toptan_Satis},
                                             {L("Mal_Kodu"), L("K1")},
                                             {L("Miktar"), 4.0},
                                             {L("Iade"), 4.0},
                                             {L("Iade_Kayit_No"), double(satir)}});
    db->exec(L("UPDATE Satis_Alt SET Iade = 4 WHERE Kayit_No = :k"), {{L("k"), satir}});
    reopen(no);
    c.degistir(satir);
    EXPECT_DOUBLE_EQ(col("Satis_Alt", alan, "Iade_Kayit_No").toDouble(), c.birakir ? 0 : double(satir));
    EXPECT_DOUBLE_EQ(col("Satis_Alt", alan, "Iade").toDouble(), c.birakir ? 0 : 4);
    const QVariant iade = col("Satis_Alt", satir, "Iade");
    if (iade.isValid()) {
      EXPECT_DOUBLE_EQ(iade.toDouble(), c.birakir ? 0 : 4);
      if (lines().locate(L("Kayit_No"), satir)) {
        EXPECT_DOUBLE_EQ(lines().value(L("Iade")).toDouble(), iade.toDouble());
      }
    }
  }
}

// Cancelling an order or proforma turns its switch only: its lines stay as
// they are, out of stock, and are not made again when it is reinstated; a
// cancelled document takes no line change, in its own words.
TEST_P(SiparisBelgesi, TheCancelSwitchLeavesTheLinesAsTheyAre) {
  const struct {
    const QString& kind;
    const char* notice;
  } kinds[] = {
      {Islem_Toptan_Gelen_Siparis, "İptal Sipariş: İptal Edilmiş Siparişte Değişiklik Yapamazsınız...!"},
      {Islem_Verilen_Proforma_Fatura, "İptal Proforma: İptal Edilmiş Proformada Değişiklik Yapamazsınız...!"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind.toStdString());
    const qint64 no = newDocument(k.kind);
    const qint64 line = addLine({{L("Miktar"), 3.0}});
    addLine({{L("Mal_Kodu"), L("K2")}});
    auto lineCount = [&] { return count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), no}}); };
    belge->Iptal_Et();
    EXPECT_EQ(head("Kalan_Banka").toString(), L("True"));
    EXPECT_EQ(lineCount(), 2);
    {
      NoticeRecorder notices;
      ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
      EXPECT_THROW(lines().edit(), Abort);
      EXPECT_EQ(notices.notices, QStringList{L(k.notice)});
    }
    belge->Iptal_Et();
    EXPECT_EQ(head("Kalan_Banka").toString(), L("False"));
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h AND Stok = 'HAYIR'"), {{L("h"), no}}), 2);
    EXPECT_DOUBLE_EQ(col("Satis_Alt", line, "Miktar").toDouble(), 3);
  }
  expectSound();
}

// A supplier's proforma keeps the supplier's best price of an item: an
// older proforma does not overwrite a newer one's price, a newer one moves
// the price before it into the Onc_ columns, and its line's delete (or the
// proforma's) gives it back. The register follows the proforma's account.
// A customer's proforma writes none.
TEST_P(SiparisBelgesi, ASuppliersProformaKeepsTheBestPriceRegister) {
  auto takip = [&](const char* c) {
    return db->scalar(L("SELECT %1 FROM Fiyat_Takip WHERE Mal_Kodu = 'K1' ORDER BY Kayit_No LIMIT 1").arg(L(c)));
  };
  const qint64 yeni = newDocument(Islem_Verilen_Proforma_Fatura, QDate(2026, 12, 10));
  addLine({{L("Miktar"), 2.0}, {L("Fiyat"), 90.0}, {L("KDV_O"), 18.0}});
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 90);
  EXPECT_EQ(takip("Firma_Kod").toString(), L("C1"));
  EXPECT_EQ(takip("Urun_Adi").toString(), L("Kalem"));
  EXPECT_EQ(takip("Doviz").toString(), L("TL"));
  EXPECT_DOUBLE_EQ(takip("Kdv_Oran").toDouble(), 18);
  EXPECT_DOUBLE_EQ(takip("Islem_no").toDouble(), double(yeni));

  newDocument(Islem_Verilen_Proforma_Fatura, QDate(2026, 12, 1));
  addLine({{L("Fiyat"), 80.0}});
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 90);

  const qint64 enYeni = newDocument(Islem_Verilen_Proforma_Fatura, QDate(2026, 12, 15));
  const qint64 line = addLine({{L("Fiyat"), 70.0}});
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 70);
  EXPECT_DOUBLE_EQ(takip("Onc_Fiyat").toDouble(), 90);
  EXPECT_DOUBLE_EQ(takip("Onc_Islem_No").toDouble(), double(yeni));
  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().deleteRecord();
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 90);
  EXPECT_DOUBLE_EQ(takip("Islem_no").toDouble(), double(yeni));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt_Devam WHERE Kayit_no = :k"), {{L("k"), line}}), 0);

  addLine({{L("Fiyat"), 60.0}});
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 60);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(belge->Belge_Sil());
  }
  EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 90);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), enYeni}}), 0);

  reopen(yeni);
  saveHeader({{L("Cari_Kod"), L("C2")}, {L("Tarih"), QDate(2026, 12, 11)}});
  EXPECT_EQ(takip("Firma_Kod").toString(), L("C2"));
  EXPECT_EQ(takip("Tarih").toDate(), QDate(2026, 12, 11));

  const int satirlar = count(L("SELECT COUNT(*) FROM Fiyat_Takip"));
  newDocument(Islem_Toptan_Gelen_Proforma_Fatura, QDate(2026, 12, 20));
  addLine({{L("Fiyat"), 50.0}});
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), satirlar);
}

// The register row a supplier's proforma made (no earlier price of the
// supplier for the item) goes with the proforma's only line, or with the
// proforma; a row that held an earlier price (a price typed in the
// register, 75 TL of 1 November) goes back to it.
TEST_P(SiparisBelgesi, TheRegisterRowAProformaMadeGoesWithItsLine) {
  auto takip = [&](const char* c) {
    return db->scalar(L("SELECT %1 FROM Fiyat_Takip WHERE Mal_Kodu = 'K1' ORDER BY Kayit_No LIMIT 1").arg(L(c)));
  };
  const struct {
    const char* what;
    bool earlier;        // the register held the supplier's price before
    bool wholeDocument;  // the proforma deleted rather than its line
  } cases[] = {
      {"the line, a row it made", false, false},
      {"the proforma, a row it made", false, true},
      {"the line, an earlier price", true, false},
      {"the proforma, an earlier price", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Fiyat_Takip"));
    if (c.earlier)
      insert("Fiyat_Takip", {{L("Mal_Kodu"), L("K1")},
                             {L("Firma_Kod"), L("C1")},
                             {L("Fiyat"), 75.0},
                             {L("Doviz"), L("TL")},
                             {L("Tarih"), QDateTime(QDate(2026, 11, 1), QTime(0, 0))},
                             {L("Islem_no"), -1}});
    const qint64 no = newDocument(Islem_Verilen_Proforma_Fatura, QDate(2026, 12, 10));
    const qint64 line = addLine({{L("Miktar"), 2.0}, {L("Fiyat"), 60.0}});
    ASSERT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), 1);
    EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 60);
    EXPECT_EQ(takip("Islem_no").toLongLong(), no);
    if (c.wholeDocument) {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      EXPECT_TRUE(belge->Belge_Sil());
    } else {
      ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
      lines().deleteRecord();
    }
    if (c.earlier) {
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), 1);
      EXPECT_DOUBLE_EQ(takip("Fiyat").toDouble(), 75);
      EXPECT_EQ(takip("Tarih").toDate(), QDate(2026, 11, 1));
      EXPECT_EQ(takip("Islem_no").toLongLong(), -1);
    } else {
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fiyat_Takip")), 0);
    }
  }
  expectSound();
}

// With Default_Aciklama_Gelsin a proforma takes the company's standard
// texts at its save, once; an order takes none.
TEST_P(SiparisBelgesi, AProformaTakesTheStandardTextsOnce) {
  settings(L("Default_Aciklama_Gelsin = 'True'"));
  db->exec(L("INSERT INTO Default_Aciklamalar (Konu_Basligi, Aciklama) VALUES ('Teslim', '10 gün'), "
             "('Ödeme', 'Peşin')"));
  auto metinler = [&](qint64 no) {
    return count(L("SELECT COUNT(*) FROM Evrak_Aciklamalari WHERE Islem_No = :n"), {{L("n"), no}});
  };
  const qint64 proforma = newDocument(Islem_Toptan_Gelen_Proforma_Fatura);
  EXPECT_EQ(metinler(proforma), 2);
  saveHeader({{L("Aciklama"), L("yeniden")}});
  EXPECT_EQ(metinler(proforma), 2);
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Evrak_Aciklamalari WHERE Konu_Basligi = 'Ödeme'")).toString(),
            L("Peşin"));
  EXPECT_EQ(metinler(newDocument(Islem_Toptan_Gelen_Siparis)), 0);
}

// The discount check for the order type: without a bracket every line takes
// the larger of its item's and the customer's discount; with one the item's
// rate raises a line, its highest rate caps one (and from then on no line of
// the run is raised), and a line the check raised before goes back when the
// rate fell. A line at price 0 is passed over. The header takes the new
// totals.
TEST_P(SiparisBelgesi, TheDiscountCheckGivesEachLineItsEntitledRate) {
  db->exec(L("INSERT INTO Indirim_Kalem (Kod, Doviz, Siparis_Turu, Tutar, Indirirm) VALUES ('D1', 'TL', 'Bayi', 100, 0)"));
  db->exec(L("INSERT INTO Urun_Indirim (Urun_Kodu, Indirim_Kodu, Indirim_Orani, Max_Oran) VALUES ('K1', 'D1', 10, 15)"));
  db->exec(L("UPDATE Stok SET Iskonto = 8 WHERE Mal_Kodu = 'K1'"));
  db->exec(L("UPDATE Musteri SET Indirim_Orani = 3"));
  struct Satir {
    const char* kod;
    double fiyat, indirim;
  };
  auto siparisi = [&](const char* turu, std::initializer_list<Satir> satirlar) {
    newDocument(Islem_Toptan_Gelen_Siparis, QDate(2026, 12, 1), {{L("Kalan_Sube"), L(turu)}});
    std::vector<qint64> keys;
    for (const Satir& s : satirlar)
      keys.push_back(addLine({{L("Mal_Kodu"), L(s.kod)}, {L("Fiyat"), s.fiyat}, {L("Indirim"), s.indirim}}));
    return keys;
  };
  auto indirim = [&](qint64 k) { return col("Satis_Alt", k, "Indirim").toDouble(); };
  auto isaret = [&](qint64 k) { return col("Satis_Alt", k, "S_I").toString(); };

  {
    const auto k = siparisi("Perakende", {{"K1", 100, 5}, {"K2", 100, 5}, {"K2", 100, 3.05}});
    int degisen = 0;
    EXPECT_TRUE(siparis->Indirim_Kontrol(&degisen));
    EXPECT_EQ(degisen, 2);
    EXPECT_DOUBLE_EQ(indirim(k[0]), 8);
    EXPECT_DOUBLE_EQ(indirim(k[1]), 3);
    EXPECT_DOUBLE_EQ(indirim(k[2]), 3.05);
    EXPECT_TRUE(isaret(k[0]).isEmpty());
  }

  const auto k = siparisi("Bayi", {{"K1", 100, 5}, {"K1", 100, 20}, {"K1", 100, 5}, {"K1", 0, 3}, {"K2", 100, 5}});
  EXPECT_TRUE(siparis->Indirim_Kontrol());
  const struct {
    double indirim;
    const char* isaret;
  } ilk[] = {{10, "*"}, {15, "*"}, {5, ""}, {3, ""}, {3, ""}};
  for (size_t i = 0; i < std::size(ilk); ++i) {
    EXPECT_DOUBLE_EQ(indirim(k[i]), ilk[i].indirim) << i;
    EXPECT_EQ(isaret(k[i]), L(ilk[i].isaret)) << i;
  }
  EXPECT_DOUBLE_EQ(col("Satis_Alt", k[0], "Kalan").toDouble(), 90);
  EXPECT_DOUBLE_EQ(head("Toplam_Indirim").toDouble(), 10 + 15 + 5 + 3);
  EXPECT_DOUBLE_EQ(head("Genel_Toplam").toDouble(), 400 - 33);

  // The item's rate falls to 6: the lines the check set go back to the
  // larger of the card's 8 and the rate, the one below is raised.
  db->exec(L("UPDATE Urun_Indirim SET Indirim_Orani = 6"));
  EXPECT_TRUE(siparis->Indirim_Kontrol());
  const struct {
    double indirim;
    const char* isaret;
  } sonra[] = {{8, ""}, {8, ""}, {6, "*"}, {3, ""}, {3, ""}};
  for (size_t i = 0; i < std::size(sonra); ++i) {
    EXPECT_DOUBLE_EQ(indirim(k[i]), sonra[i].indirim) << i;
    EXPECT_EQ(isaret(k[i]), L(sonra[i].isaret)) << i;
  }
  const QStringList faults = fixtures::documentTotalFaults(*db, belge->kayitNo());
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

  // With Oto_Sip the check follows every save of the header.
  settings(L("Oto_Sip = 'True'"));
  db->exec(L("UPDATE Urun_Indirim SET Indirim_Orani = 10"));
  const auto oto = siparisi("Bayi", {{"K1", 100, 5}});
  EXPECT_DOUBLE_EQ(indirim(oto[0]), 10);
  EXPECT_DOUBLE_EQ(head("Genel_Toplam").toDouble(), 90);
  EXPECT_DOUBLE_EQ(lines().value(L("Indirim")).toDouble(), 10);
}

// Another workstation takes 3 of an order line and has not committed yet
// when this one gives the order to another account: the order waits for the
// line, and then lets the other's taking go too. No line is left pointing
// at an order line that no longer counts it.
TEST_P(SiparisBelgesi, AnOrderGivenToAnotherAccountWaitsForALineBeingTaken) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a second workstation needs PostgreSQL";
  const qint64 no = newDocument(Islem_Toptan_Gelen_Siparis);
  const qint64 satir = addLine({{L("Miktar"), 10.0}});
  const qint64 irsaliye = insert("Satis_Islem", {{L("Islem_Turu"), Islem_Toptan_Satis}, {L("Cari_Kod"), L("C1")}});
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<bool> waited{false};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), satir}});
    c.exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Iade, Iade_Kayit_No) "
             "VALUES (:h, :t, 'K1', 3, 3, :k)"),
           {{L("h"), irsaliye}, {L("t"), Islem_Toptan_Satis}, {L("k"), satir}});
    c.exec(L("UPDATE Satis_Alt SET Iade = 3 WHERE Kayit_No = :k"), {{L("k"), satir}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  saveHeader({{L("Cari_Kod"), L("C2")}, {L("Musteri_No"), L("M2")}});
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited) << "the order did not wait for its line";
  EXPECT_DOUBLE_EQ(col("Satis_Alt", satir, "Iade").toDouble(), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Iade_Kayit_No = :k"), {{L("k"), satir}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h AND Iade = 0"), {{L("h"), irsaliye}}), 1);
  EXPECT_EQ(col("Satis_Islem", no, "Cari_Kod").toString(), L("C2"));
}

}  // namespace
