// Re-rating an invoice with "Kur Bilgisi" and "K&ur Bilgisi ", on both
// engines, with the real rate dialog typed into: a USD line from 30 to 32
// with the header, the account rows and their ledger following; an invoice
// with payment rows, cancelled or waiting for approval, and a dialog closed
// without a saved rate, changing nothing; the voucher the two commands write
// again, and the one line kind they differ in after the header's own save.
#include <gtest/gtest.h>

#include <QDate>
#include <QTableView>
#include <functional>

#include "data/DataModule1.h"
#include "data/Globals.h"
#include "documents/islem_Kuru.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "invoices/FaturaFisiFixture.h"
#include "invoices/Satis_Islem_Kur.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

class KurBilgisi : public FaturaFisiTest {
 protected:
  void SetUp() override {
    company({{"TL", 1.0}, {"USD", 30.0}, {"EUR", 33.0}});
    kilit = Aktif_Is_Bitimi_Kilitle;
    Aktif_Is_Bitimi_Kilitle = L("False");
  }
  void TearDown() override {
    Aktif_Is_Bitimi_Kilitle = kilit;
    FaturaFisiTest::TearDown();
  }

  // A wholesale sale (or `kind`) of one line priced 100 USD at 30 with 18 %
  // VAT: TLTutar 3000, Kalan 3540 (Kalan_Kendi 118); its open amount in USD.
  void usdFatura(const SqlParams& more = {}, const char* kind = "Faturalı Toptan Satış") {
    faturaAc(L(kind), 3000, 18, over({{L("Kalan_Kur"), L("USD")}}, more),
             {{L("Fiyat"), 100.0},
              {L("Fiyat_Kur"), L("USD")},
              {L("Tutar"), 100.0},
              {L("G_Tutar"), 100.0},
              {L("Kalan_Kendi"), 118.0},
              {L("Kalan_Kdvsiz_Kendi"), 100.0}});
  }

  // A movement of the invoice that its header's save does not write
  // (Cari_Kodu_A: the invoice's number and `ek`), posted as every writer
  // posts one: `tutar` USD on the debit at the old rate.
  void hareket(const QString& ek, const QString& tur, double tutar) {
    Dataset& c = DataModule1->TableAktifCari;
    ASSERT_FALSE(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, L("Cari"), c, L("Cari_Kodu_A"), QString(key("") + ek)));
    c.append();
    c.field(L("Cari_Kodu_A")).setValue(QString(key("") + ek));
    c.field(L("Car_Kod")).setValue(L("C1"));
    c.field(L("Islem_Turu")).setValue(tur);
    c.field(L("Ana_Table")).setValue(double(header));
    c.field(L("Tarih")).setValue(QDate(2026, 3, 20));
    c.field(L("Kur")).setValue(L("USD"));
    c.field(L("Cari_Borc")).setValue(tutar);
    c.field(L("Cari_Borc_TL")).setValue(tutar * 30);
    c.field(L("Cari_Alacak")).setValue(0.0);
    c.field(L("Cari_Alacak_TL")).setValue(0.0);
    c.post();
  }
  double hareketTl(const QString& ek) { return cari(QString(key("") + ek), "Cari_Borc_TL").toDouble(); }

  // The command with the rate dialog as the user meets it: the rate of
  // `code` typed into its cell and Return (the row saved, the dialog closed
  // with OK), or Escape when `kur` is empty. `acikken` runs with the rate
  // typed, before Return.
  void komut(bool tlFisi, const char* code, const QString& kur, const std::function<void()>& acikken = {}) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = dynamic_cast<TFormislem_Kuru*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      if (!kur.isEmpty()) {
        EXPECT_TRUE(belge->TableIslemKur.locate(L("Kisaltma"), L(code)));
        w->DBGrid1->setCurrentColumn(L("Kur"));
        w->DBGrid1->view()->setFocus();
        QCoreApplication::processEvents();
        for (const QChar c : kur) typeText(focused(), QString(c));
      }
      if (acikken) acikken();
      press(kur.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
      return w->result();
    });
    Kur_Bilgisi_Ac(*fatura, tlFisi, frame.get());
    EXPECT_TRUE(script.unused().isEmpty());
  }

  double satir(const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(column)), {{L("k"), line}}).toDouble();
  }
  double baslik(const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(column)), {{L("k"), header}})
        .toDouble();
  }
  double kur(const char* code) {
    return db
        ->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :h AND Kisaltma = :k"),
                 {{L("h"), header}, {L("k"), L(code)}})
        .toDouble();
  }
  bool kurVar(const char* code) {
    return db
               ->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :h AND Kisaltma = :k"),
                        {{L("h"), header}, {L("k"), L(code)}})
               .toInt() > 0;
  }
  // The instalment's account row: (USD amount, local amount).
  std::pair<double, double> taksitSatiri() {
    const auto t = rows();
    EXPECT_EQ(t.size(), 1u);
    if (t.empty()) return {};
    return {cari(fKey(t[0].kayitNo), "Cari_Borc").toDouble(), cari(fKey(t[0].kayitNo), "Cari_Borc_TL").toDouble()};
  }

  QString kilit;
};
BALMO_ON_BOTH_ENGINES(KurBilgisi);

// USD from 30 to 32: the line's local amounts scale (3000 to 3200, 3540 to
// 3776), the header and its instalment follow, a USD movement of the
// invoice takes the new rate with its ledger row while one of another kind
// keeps its own; the voucher stands on the new amounts.
TEST_P(KurBilgisi, AUsdLineFollowsTheNewRateWithTheAccountRows) {
  usdFatura();
  hareket(L("H900"), L("Faturalı Toptan Satış"), 10);
  hareket(L("T900"), L("Tahsilat"), 10);
  EXPECT_EQ(taksitSatiri(), std::pair(118.0, 3540.0));
  sound();

  komut(false, "USD", L("32"));
  EXPECT_DOUBLE_EQ(kur("USD"), 32);
  EXPECT_NEAR(satir("TLTutar"), 3200, 1e-9);
  EXPECT_NEAR(satir("Kalan"), 3776, 1e-9);
  EXPECT_NEAR(satir("Kdv"), 576, 1e-9);
  EXPECT_DOUBLE_EQ(satir("Kalan_Kendi"), 118);
  EXPECT_NEAR(baslik("Genel_Toplam"), 3776, 1e-9);
  const auto [usd, tl] = taksitSatiri();
  EXPECT_NEAR(usd, 118, 1e-9);
  EXPECT_NEAR(tl, 3776, 1e-9);
  EXPECT_NEAR(hareketTl(L("H900")), 320, 1e-9);
  EXPECT_DOUBLE_EQ(hareketTl(L("T900")), 300);
  EXPECT_EQ(fis({L("FATMUH"), L("FATKDV"), L("FATKRS_KOD"), L("FATIND_KOD")}),
            (Fis{{L("FATMUH 120.01"), {3776, 0}},
                 {L("FATKDV 391.01"), {0, 576}},
                 {L("FATKRS_KOD 600.01"), {0, 3200}},
                 {L("FATIND_KOD 600.01"), {3200, 0}}}));
  EXPECT_FALSE(h().editing());
  sound();
}

// Nothing is re-rated when the dialog is closed without a saved rate, when
// the invoice has payment rows, is cancelled or waits for approval: the
// user only looks at the rates. A locked invoice's rates take no change
// (the rate rows' guard) and no missing currency (EUR); a payment row that
// comes in while the dialog is open stops the re-rating of the rate saved.
TEST_P(KurBilgisi, NothingIsReratedWhenTheInvoiceIsLockedOrNoRateSaved) {
  auto odemeSatiri = [this] {
    insert("Kapali_Fatura",
           {{L("Islem_No"), header}, {L("Islem_Turu"), Tur_Nakit}, {L("Doviz"), L("TL")}, {L("TLTutar"), 100.0}});
  };
  const struct {
    const char* durum;
    std::function<void()> hazirla;
    QString yazilan;
    std::function<void()> acikken;
    double usd;  // the USD rate stored after the command
    bool eurEklenir;
    const char* uyari;  // the rate rows' refusal of the typing
  } durumlar[] = {
      {"closed unchanged", {}, QString(), {}, 30, true, nullptr},
      {"payment rows", odemeSatiri, L("32"), {}, 30, false,
       "Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"},
      {"cancelled", [this] { belge->Iptal_Et(); }, L("32"), {}, 30, false,
       "İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"},
      {"waiting for approval",
       [this] {
         db->exec(L("UPDATE Satis_Islem SET Kesideci = 'K' WHERE Kayit_No = :h"), {{L("h"), header}});
         belge->Kayit_Ac(header);
         Aktif_Is_Bitimi_Kilitle = L("True");
       },
       L("32"), {}, 30, true, nullptr},
      {"a payment row while the dialog is open", {}, L("32"), odemeSatiri, 32, true, nullptr},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.durum);
    Aktif_Is_Bitimi_Kilitle = L("False");
    usdFatura();
    hareket(L("H900"), L("Faturalı Toptan Satış"), 10);
    if (d.hazirla) d.hazirla();
    // A currency of Para the invoice has no rate of (its save added them).
    db->exec(L("DELETE FROM Islem_Kur WHERE Islem_No = :h AND Kisaltma = 'EUR'"), {{L("h"), header}});
    if (belge->TableIslemKur.active()) belge->TableIslemKur.requery();
    const Fis once = fis();
    NoticeRecorder notices;
    komut(false, "USD", d.yazilan, d.acikken);
    QStringList uyarilar = notices.notices;
    uyarilar.removeDuplicates();
    EXPECT_EQ(uyarilar, d.uyari ? QStringList{L(d.uyari)} : QStringList());
    EXPECT_DOUBLE_EQ(kur("USD"), d.usd);
    EXPECT_EQ(kurVar("EUR"), d.eurEklenir);
    EXPECT_DOUBLE_EQ(satir("TLTutar"), 3000);
    EXPECT_DOUBLE_EQ(satir("Kalan"), 3540);
    EXPECT_DOUBLE_EQ(hareketTl(L("H900")), 300);
    EXPECT_EQ(fis(), once);
    sound();
  }
}

// After each command and the header's own save the voucher differs in one
// line kind: "Kur Bilgisi" writes FATIND_KOD (the lines' TLTutar per counter
// account, on the debit) unless Ana_Sistem2.Muhasebe_Isk_Dahil is "True";
// "K&ur Bilgisi " never does.
TEST_P(KurBilgisi, TheTwoCommandsDifferInTheDiscountLine) {
  const struct {
    bool tlFisi;
    const char* muhKod;
    const char* iskDahil;  // Ana_Sistem2.Muhasebe_Isk_Dahil
    bool indirim;
  } durumlar[] = {
      {false, "120.01", "False", true},
      {false, "120.01", "True", false},
      {true, "120.01", "False", false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(testing::Message() << (d.tlFisi ? "K&ur Bilgisi " : "Kur Bilgisi") << " Muh_Kod '" << d.muhKod
                                    << "' Muhasebe_Isk_Dahil " << d.iskDahil);
    db->exec(L("DELETE FROM Fis_Alt"));
    db->exec(L("DELETE FROM Fis_Ana"));
    db->exec(L("UPDATE Ana_Sistem2 SET Muhasebe_Isk_Dahil = :v"), {{L("v"), L(d.iskDahil)}});
    usdFatura({{L("Muh_Kod"), L(d.muhKod)}});
    komut(d.tlFisi, "USD", L("32"));
    EXPECT_NEAR(satir("TLTutar"), 3200, 1e-9);
    const Fis indirim = d.indirim ? Fis{{L("FATIND_KOD 600.01"), {3200, 0}}} : Fis{};
    EXPECT_EQ(fis({L("FATIND_KOD")}), indirim);
    if (d.indirim) {
      EXPECT_EQ(aciklama("FATIND_KOD", "600.01"), L("501 Numaralı Faturaya Ait Indirim"));
    }
    EXPECT_EQ(fis({L("FATKRS_KOD")}), (Fis{{L("FATKRS_KOD 600.01"), {0, 3200}}}));
    sound();
  }
}

// The discount line of a re-rating goes with its counter account when no
// line uses the code any more, and with the rest of the voucher when the
// invoice's accounting is switched off.
TEST_P(KurBilgisi, TheDiscountLineGoesWithItsCodeAndWithAccounting) {
  usdFatura();
  komut(false, "USD", L("32"));
  ASSERT_EQ(fis({L("FATIND_KOD")}), (Fis{{L("FATIND_KOD 600.01"), {3200, 0}}}));

  ASSERT_TRUE(lines().locate(L("Kayit_No"), line));
  lines().edit();
  lines().field(L("Krs_Muh_Kod")).setValue(L("600.02"));
  lines().post();
  sound();
  EXPECT_EQ(fis({L("FATIND_KOD"), L("FATKRS_KOD")}), (Fis{{L("FATKRS_KOD 600.02"), {0, 3200}}}));

  komut(false, "USD", L("33"));
  EXPECT_EQ(fis({L("FATIND_KOD")}), (Fis{{L("FATIND_KOD 600.02"), {3300, 0}}}));
  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Fatura")); });
  EXPECT_EQ(fis(), Fis{});
}

// The voucher written again on its own: the payment groups (a card row of
// 990 of which the bank pays 970), the down payment of 320 TL in the
// voucher currency (Sistem.SKGLEEW USD at 32: 10; "TL" for the second
// command), the discount line; the amounts of FATODEME and FATKOMS swapped
// between the commands; no payment lines under Odemeleri_Muhasebelestirme
// for "Kur Bilgisi"; without the invoice's account nothing for "Kur
// Bilgisi", the lines of the other codes for "K&ur Bilgisi "; a purchase on
// the mirrored sides.
TEST_P(KurBilgisi, TheVoucherOfEachCommand) {
  const struct {
    const char* durum;
    const char* kind;
    bool tlFisi;
    const char* odemeler;  // Ana_Sistem2.Odemeleri_Muhasebelestirme
    Fis fis;
    bool hesapsiz = false;  // the header without Muh_Kod
  } durumlar[] = {
      {"Kur Bilgisi",
       "Faturalı Toptan Satış",
       false,
       "False",
       {{L("FATODEME 653.01"), {970, 0}},
        {L("FATKOMS 102.01"), {20, 0}},
        {L("FATANA 120.01"), {0, 990}},
        {L("FATMUH 120.01"), {1000, 0}},
        {L("FATKASAMUH 100.01"), {10, 0}},
        {L("FATKASAKRSMUH 120.01"), {0, 10}},
        {L("FATIND_KOD 600.01"), {1000, 0}},
        {L("FATKRS_KOD 600.01"), {0, 1000}}}},
      {"K&ur Bilgisi ",
       "Faturalı Toptan Satış",
       true,
       "True",
       {{L("FATODEME 653.01"), {20, 0}},
        {L("FATKOMS 102.01"), {970, 0}},
        {L("FATANA 120.01"), {0, 990}},
        {L("FATMUH 120.01"), {1000, 0}},
        {L("FATKASAMUH 100.01"), {320, 0}},
        {L("FATKASAKRSMUH 120.01"), {0, 320}},
        {L("FATKRS_KOD 600.01"), {0, 1000}}}},
      {"Kur Bilgisi without the payments",
       "Faturalı Toptan Satış",
       false,
       "True",
       {{L("FATMUH 120.01"), {1000, 0}},
        {L("FATKASAMUH 100.01"), {10, 0}},
        {L("FATKASAKRSMUH 120.01"), {0, 10}},
        {L("FATIND_KOD 600.01"), {1000, 0}},
        {L("FATKRS_KOD 600.01"), {0, 1000}}}},
      {"Kur Bilgisi without an account", "Faturalı Toptan Satış", false, "False", {}, true},
      {"K&ur Bilgisi  without an account",
       "Faturalı Toptan Satış",
       true,
       "False",
       {{L("FATODEME 653.01"), {20, 0}},
        {L("FATKOMS 102.01"), {970, 0}},
        {L("FATKASAMUH 100.01"), {320, 0}},
        {L("FATKRS_KOD 600.01"), {0, 1000}}},
       true},
      {"Kur Bilgisi on a purchase",
       "Faturalı Alış",
       false,
       "False",
       {{L("FATODEME 653.01"), {0, 970}},
        {L("FATKOMS 102.01"), {0, 20}},
        {L("FATANA 120.01"), {990, 0}},
        {L("FATMUH 120.01"), {0, 1000}},
        {L("FATKASAMUH 100.01"), {0, 10}},
        {L("FATKASAKRSMUH 120.01"), {10, 0}},
        {L("FATIND_KOD 600.01"), {0, 1000}},
        {L("FATKRS_KOD 600.01"), {1000, 0}}}},
  };
  settings(L("SKGLEEW = 'USD'"));
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.durum);
    db->exec(L("UPDATE Ana_Sistem2 SET Odemeleri_Muhasebelestirme = :v"), {{L("v"), L(d.odemeler)}});
    faturaAc(L(d.kind), 1000, 0, {{L("Kasa_Muh_Kod"), L("100.01")}});
    save([](Dataset& b) {
      b.field(L("Pesinat")).setValue(320.0);
      b.field(L("Pesin_Ode_Cesit")).setValue(L("Nakit"));
    });
    db->exec(L("UPDATE Islem_Kur SET Kur = 32 WHERE Islem_No = :h AND Kisaltma = 'USD'"), {{L("h"), header}});
    insert("Kapali_Fatura", {{L("Islem_No"), header},
                             {L("Islem_Turu"), Tur_Visa},
                             {L("Doviz"), L("TL")},
                             {L("TLTutar"), 990.0},
                             {L("Banka_Yatan"), 970.0},
                             {L("Muhasebe_Kodu"), L("653.01")},
                             {L("Krs_Muhs_Kodu"), L("102.01")}});
    if (d.hesapsiz) {
      db->exec(L("UPDATE Satis_Islem SET Muh_Kod = NULL WHERE Kayit_No = :h"), {{L("h"), header}});
      belge->Kayit_Ac(header);
    }
    db->exec(L("DELETE FROM Fis_Alt"));
    db->exec(L("DELETE FROM Fis_Ana"));
    Kur_Fisi_Yaz(*fatura, d.tlFisi);
    EXPECT_EQ(fis(), d.fis);
    if (d.fis.count(L("FATKASAMUH 100.01"))) {
      EXPECT_EQ(aciklama("FATKASAMUH", "100.01"), L("501 Numaralı Fatura Kasa"));
    }
    if (d.fis.count(L("FATKASAKRSMUH 120.01"))) {
      EXPECT_EQ(aciklama("FATKASAKRSMUH", "120.01"), L("501 Numaralı Fatura Karşı Kasa"));
    }
    if (d.fis.count(L("FATANA 120.01"))) {
      EXPECT_EQ(aciklama("FATANA", "120.01"), QString());
      EXPECT_EQ(aciklama("FATODEME", "653.01"), L("501 Numaralı Fatura Ödeme"));
    }
    const QStringList faults = fixtures::voucherFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    db->exec(L("DELETE FROM Kapali_Fatura"));
  }
}

}  // namespace
