// The invoice's VAT and down-payment rows in the current account, written by
// the header's save through the open invoice, on both engines: cash and
// card, sale and purchase side, the kinds' B_A, instalments that carry the
// whole amount, an order's row taken over, rows removed when no longer
// wanted, a down payment of a kind that cannot be posted refused.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include "data/Balmo_Language.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Cari.h"
#include "platform/Database.h"

namespace {

TEST(Kart_Odeme_Tarihi, SettlementDayByTheCardsTerms) {
  const struct {
    QDate tarih;
    const char* sekil;
    double gun;
    QDate odeme;
  } durumlar[] = {
      {QDate(2026, 3, 20), "Her Ayın", 15, QDate(2026, 4, 15)},
      {QDate(2026, 3, 10), "Her Ayın", 15, QDate(2026, 3, 15)},
      {QDate(2026, 3, 15), "Her Ayın", 15, QDate(2026, 4, 15)},
      // A day the month lacks is its last day.
      {QDate(2026, 4, 20), "Her Ayın", 31, QDate(2026, 4, 30)},
      {QDate(2026, 1, 31), "Her Ayın", 31, QDate(2026, 2, 28)},
      {QDate(2026, 3, 20), "Gelecek Ayın", 31, QDate(2026, 4, 30)},
      {QDate(2026, 12, 5), "Gelecek Ayın", 10, QDate(2027, 1, 10)},
      {QDate(2026, 3, 20), "Gün", 45.7, QDate(2026, 5, 4)},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(Kart_Odeme_Tarihi(d.tarih, L(d.sekil), d.gun), d.odeme) << d.sekil << ' ' << d.gun;
}

class Satis_Islem_Cari : public InvoiceAccountTest {};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Cari);

// 1180 with VAT 180, 200 paid in cash, the rest in two instalments: however
// the VAT and the down payment are posted, the account owes 980.
TEST_P(Satis_Islem_Cari, CashDownPaymentAndVatRowsOfASale) {
  invoice(Islem_Faturali_Toptan_Satis);
  const struct {
    const char* ad;
    const char* kdvAyri;
    const char* pesinTaksit;
    bool kdvSatiri;
    double kbBorc, taksit;
  } durumlar[] = {
      {"VAT in the total", "B", "False", false, 200, 490},
      {"VAT row of its own", "True", "False", true, 200, 400},
      {"VAT row, mode A", "A", "False", true, 200, 400},
      {"down payment within the instalments", "B", "True", false, 0, 590},
      {"VAT row, down payment within the instalments", "True", "True", true, 0, 500},
      {"back to the VAT in the total", "B", "False", false, 200, 490},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    save([&](Dataset& b) {
      b.field(L("Kdv_Ayri")).setValue(L(d.kdvAyri));
      b.field(L("Pesin_Taksit")).setValue(L(d.pesinTaksit));
      b.field(L("Pesinat")).setValue(200.0);
      b.field(L("Taksit_Say")).setValue(2);
    });
    const QString kb = key("KB");
    EXPECT_EQ(cariRows(kb), 1);
    EXPECT_DOUBLE_EQ(cari(kb, "Kasa_Borc").toDouble(), 200);
    EXPECT_DOUBLE_EQ(cari(kb, "Kasa_Borc_TL").toDouble(), 200);
    EXPECT_DOUBLE_EQ(cari(kb, "Cari_Alacak").toDouble(), 200);
    EXPECT_DOUBLE_EQ(cari(kb, "Cari_Borc").toDouble(), d.kbBorc);
    EXPECT_EQ(cari(kb, "Odeme_Ces").toString(), L("Nakit"));
    EXPECT_EQ(cari(kb, "B_A").toString(), L("A"));
    EXPECT_EQ(cari(kb, "Fatura").toString(), L("501"));
    EXPECT_EQ(cari(kb, "Evrak_Turu").toString(), L("Fatura"));
    EXPECT_EQ(cariRows(key("BKDV")), d.kdvSatiri ? 1 : 0);
    if (d.kdvSatiri) {
      EXPECT_DOUBLE_EQ(cari(key("BKDV"), "Cari_Borc").toDouble(), 180);
      EXPECT_EQ(cari(key("BKDV"), "Kur").toString(), L("TL"));
      EXPECT_EQ(cari(key("BKDV"), "Aciklama").toString(), L("501 Evrak Numaralı Kdv Tutarı"));
    }
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    for (const auto& t : r) {
      EXPECT_DOUBLE_EQ(t.miktar, d.taksit);
      EXPECT_DOUBLE_EQ(cari(fKey(t.kayitNo), "Cari_Borc").toDouble(), d.taksit);
    }
    EXPECT_NEAR(balance(), 980, 1e-9);
  }
}

// A card payment of 1000: the bank keeps 2 %, the account is credited with
// the whole payment and settles on the card's day.
TEST_P(Satis_Islem_Cari, CardDownPaymentSettlesOnTheCardsDay) {
  invoice(Islem_Faturali_Toptan_Satis);
  save([](Dataset& b) {
    b.field(L("Pesinat")).setValue(1000.0);
    b.field(L("Pesin_Ode_Cesit")).setValue(L("Visa"));
    b.field(L("Visa_Oran")).setValue(2.0);
    b.field(L("Mus_Visa_Oran")).setValue(0.0);
    b.field(L("Odeme_Tar_Sekli")).setValue(L("Her Ayın"));
    b.field(L("Ortalama_Gun")).setValue(15.0);
    b.field(L("Pesin_Banka")).setValue(L("Ziraat"));
    b.field(L("Pesin_Kart_No")).setValue(L("4111"));
  });
  const QString kb = key("KB");
  EXPECT_DOUBLE_EQ(cari(kb, "Banka_Borc").toDouble(), 980);
  EXPECT_DOUBLE_EQ(cari(kb, "Banka_Borc_TL").toDouble(), 980);
  EXPECT_DOUBLE_EQ(cari(kb, "Cari_Alacak").toDouble(), 1000);
  EXPECT_DOUBLE_EQ(cari(kb, "Cari_Borc").toDouble(), 1000);
  EXPECT_DOUBLE_EQ(cari(kb, "Kasa_Borc").toDouble(), 0);
  EXPECT_EQ(cari(kb, "Banka").toString(), L("Ziraat"));
  EXPECT_EQ(cari(kb, "K_Kart_No").toString(), L("4111"));
  EXPECT_EQ(cari(kb, "Vade_Tar").toDate(), QDate(2026, 4, 15));

  // The same payment in cash takes the card's columns away.
  save([](Dataset& b) { b.field(L("Pesin_Ode_Cesit")).setValue(L("Nakit")); });
  EXPECT_DOUBLE_EQ(cari(kb, "Banka_Borc").toDouble(), 0);
  EXPECT_DOUBLE_EQ(cari(kb, "Kasa_Borc").toDouble(), 1000);
  EXPECT_EQ(cari(kb, "Banka").toString(), QString());
  EXPECT_EQ(cari(kb, "Vade_Tar").toDate(), QDate(2026, 3, 20));
}

// An open amount in dollars paid down in liras: the cash side in liras, the
// account sides in dollars, every local twin at the invoice's rate of 28.
TEST_P(Satis_Islem_Cari, ForeignOpenAmountPaidDownInLocalMoney) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Kalan_Kur"), L("USD")}, {L("Taksit_Say"), 2}});
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(280.0); });
  const QString kb = key("KB");
  EXPECT_DOUBLE_EQ(cari(kb, "Kasa_Borc").toDouble(), 280);
  EXPECT_EQ(cari(kb, "Kasa_Kur").toString(), L("TL"));
  EXPECT_DOUBLE_EQ(cari(kb, "Cari_Alacak").toDouble(), 10);
  EXPECT_DOUBLE_EQ(cari(kb, "Cari_Alacak_TL").toDouble(), 280);
  EXPECT_EQ(cari(kb, "Kur").toString(), L("USD"));
  EXPECT_DOUBLE_EQ(cari(kb, "TL_Deger").toDouble(), 1);
  const auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  for (const auto& t : r) {
    const QString k = fKey(t.kayitNo);
    EXPECT_NEAR(cari(k, "Cari_Borc").toDouble(), (1180.0 / 28 - 10) / 2, 1e-9);
    EXPECT_NEAR(cari(k, "Cari_Borc_TL").toDouble(), 450, 1e-9);
    EXPECT_EQ(cari(k, "Kur").toString(), L("USD"));
    EXPECT_DOUBLE_EQ(cari(k, "TL_Deger").toDouble(), 28);
  }
}

// The rows' key, B_A and sides follow the kind: the purchase side is the
// mirror of the sale side.
TEST_P(Satis_Islem_Cari, KindsPostOnTheirSide) {
  const struct {
    const QString& kind;
    const char* suffix;
    const char* ba;
    const char* kasa;   // the cash side of the payment
    const char* cari;   // the invoice's own account side
    const char* karsi;  // the payment's account side
  } durumlar[] = {
      {Islem_Faturali_Alis, "KA", "S", "Kasa_Alacak", "Cari_Alacak", "Cari_Borc"},
      {Islem_Faturali_Toptan_Satis_Iade, "KA", "S", "Kasa_Alacak", "Cari_Alacak", "Cari_Borc"},
      {Islem_Faturali_Perakende_Satis_Iade, "KA", "A", "Kasa_Alacak", "Cari_Alacak", "Cari_Borc"},
      {Islem_Faturali_Alis_Iade, "KB", "S", "Kasa_Borc", "Cari_Borc", "Cari_Alacak"},
      {Islem_Verilen_Hizmet_Faturasi, "KB", "A", "Kasa_Borc", "Cari_Borc", "Cari_Alacak"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kind.toStdString());
    invoice(d.kind, 1000, 18, {{L("Kdv_Ayri"), L("True")}});
    save([](Dataset& b) { b.field(L("Pesinat")).setValue(300.0); });
    const QString k = key(d.suffix);
    EXPECT_EQ(cari(k, "B_A").toString(), L(d.ba));
    EXPECT_DOUBLE_EQ(cari(k, d.kasa).toDouble(), 300);
    EXPECT_DOUBLE_EQ(cari(k, d.karsi).toDouble(), 300);
    EXPECT_DOUBLE_EQ(cari(k, d.cari).toDouble(), 300);
    const QString kdv = key(d.suffix == QLatin1String("KA") ? "AKDV" : "BKDV");
    EXPECT_DOUBLE_EQ(cari(kdv, d.cari).toDouble(), 180);
    EXPECT_EQ(cari(kdv, "B_A").toString(), L(d.ba));
    // The open 700 is one instalment on the invoice's side.
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(cari(fKey(r[0].kayitNo), d.cari).toDouble(), 700);
    EXPECT_EQ(cari(fKey(r[0].kayitNo), "B_A").toString(), L(d.ba));
    fatura.reset();
  }
}

// Rows no longer wanted go: the down payment back to 0, the VAT back into
// the total, the profile switched to one that does not post.
TEST_P(Satis_Islem_Cari, RowsGoWhenNoLongerWanted) {
  invoice(Islem_Faturali_Toptan_Satis);
  save([](Dataset& b) {
    b.field(L("Kdv_Ayri")).setValue(L("True"));
    b.field(L("Pesinat")).setValue(200.0);
  });
  ASSERT_EQ(cariRows(key("KB")), 1);
  ASSERT_EQ(cariRows(key("BKDV")), 1);
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(0.0); });
  EXPECT_EQ(cariRows(key("KB")), 0);
  EXPECT_EQ(cariRows(key("BKDV")), 1);
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(200.0); });
  ASSERT_EQ(rows().size(), 1u);

  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Kapalı")); });
  EXPECT_EQ(cariRows(key("KB")), 0);
  EXPECT_EQ(cariRows(key("BKDV")), 0);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt(), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM GCari")).toInt(), 0);

  // Back on: everything is posted again.
  save([](Dataset& b) { b.field(L("Faturalandi")).setValue(L("Fatura")); });
  EXPECT_EQ(cariRows(key("KB")), 1);
  EXPECT_EQ(cariRows(key("BKDV")), 1);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_NEAR(balance(), 980, 1e-9);

  // Cancelled ("İptal Et"): the VAT row goes with the down payment and the
  // plan.
  belge->Iptal_Et();
  expectSound();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt(), 0);
  EXPECT_TRUE(rows().empty());
}

// An invoice made from order 77 takes the order's down-payment row over.
TEST_P(Satis_Islem_Cari, AnOrdersDownPaymentRowIsTakenOver) {
  const qint64 siparis = insert("Satis_Islem", {{L("Islem_Turu"), L("Alınan Sipariş")}, {L("Cari_Kod"), L("C1")}});
  const QString siparisKey = QString::number(siparis) + L("KB");
  db->exec(L("INSERT INTO Cari (Cari_Kodu_A, Car_Kod, Kasa_Borc, Cari_Alacak, Islem_Turu) "
             "VALUES (:k, 'C1', 150, 150, 'Alınan Sipariş')"),
           {{L("k"), siparisKey}});
  invoice(Islem_Faturali_Toptan_Satis, 1000, 18, {{L("Siparis_Kayit_No"), double(siparis)}});
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(200.0); });
  EXPECT_EQ(cariRows(key("KB")), 0);
  EXPECT_EQ(cariRows(siparisKey), 1);
  EXPECT_DOUBLE_EQ(cari(siparisKey, "Kasa_Borc").toDouble(), 200);
  EXPECT_DOUBLE_EQ(cari(siparisKey, "Cari_Alacak").toDouble(), 200);
  EXPECT_EQ(cari(siparisKey, "Ana_Table").toLongLong(), header);
  EXPECT_EQ(cari(siparisKey, "Islem_Turu").toString(), Islem_Faturali_Toptan_Satis);
}

// A down payment by cheque cannot be posted: the save is refused whole and
// the typed values wait in the header.
TEST_P(Satis_Islem_Cari, ADownPaymentKindThatCannotBePostedRefusesTheSave) {
  invoice(Islem_Faturali_Toptan_Satis);
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(200.0); });
  const auto once = rows();
  NoticeRecorder notices;
  h().edit();
  h().field(L("Pesinat")).setValue(300.0);
  h().field(L("Pesin_Ode_Cesit")).setValue(L("Çek"));
  EXPECT_THROW(h().post(), Abort);
  EXPECT_EQ(notices.notices, QStringList{L("Peşinat: Çek Peşinat Ödeme Çeşidi Olarak Kullanılamaz...!")});
  EXPECT_TRUE(h().editing());
  EXPECT_EQ(h().field(L("Pesin_Ode_Cesit")).asString(), L("Çek"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Pesinat FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), header}}).toDouble(),
                   200);
  EXPECT_DOUBLE_EQ(cari(key("KB"), "Kasa_Borc").toDouble(), 200);
  ASSERT_EQ(rows().size(), once.size());
  EXPECT_DOUBLE_EQ(rows()[0].miktar, once[0].miktar);
  expectSound();
}

// 1180 with its VAT of 180 in a row of its own, 200 paid in cash, two
// instalments of 400; saved again with 300 paid, each instalment is 350.
class SavedInvoiceAccountRows : public Satis_Islem_Cari {
 protected:
  void SetUp() override {
    Satis_Islem_Cari::SetUp();
    invoice(Islem_Faturali_Toptan_Satis);
    save([](Dataset& b) {
      b.field(L("Kdv_Ayri")).setValue(L("True"));
      b.field(L("Pesinat")).setValue(200.0);
      b.field(L("Taksit_Say")).setValue(2);
    });
  }
  void expectPaidDown300() {
    EXPECT_DOUBLE_EQ(cari(key("KB"), "Kasa_Borc").toDouble(), 300);
    EXPECT_DOUBLE_EQ(cari(key("KB"), "Cari_Alacak").toDouble(), 300);
    EXPECT_DOUBLE_EQ(cari(key("BKDV"), "Cari_Borc").toDouble(), 180);
    const auto plan = rows();
    ASSERT_EQ(plan.size(), 2u);
    for (const auto& t : plan) EXPECT_DOUBLE_EQ(cari(fKey(t.kayitNo), "Cari_Borc").toDouble(), 350);
    EXPECT_NEAR(balance(), 880, 1e-9);
  }
};
BALMO_ON_BOTH_ENGINES(SavedInvoiceAccountRows);

// The rows are found by their keys as the database compares them, ignoring
// case: rows stored under keys in small letters (one the save asks for by
// its key, one it finds among the invoice's rows) are rewritten, with their
// ledger rows, never doubled.
TEST_P(SavedInvoiceAccountRows, RowsKeyedInSmallLettersAreRewrittenInPlace) {
  for (const QString& k : {key("KB"), key("BKDV"), fKey(rows().at(0).kayitNo)})
    db->exec(L("UPDATE Cari SET Cari_Kodu_A = :kucuk WHERE Cari_Kodu_A = :k"),
             {{L("kucuk"), k.toLower()}, {L("k"), k}});
  const int satirlar = db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt();
  h().edit();
  h().field(L("Pesinat")).setValue(300.0);
  h().post();
  // (The company's invariants name the rows by their keys as written.)
  EXPECT_EQ(fixtures::ledgerFaults(*db), QStringList());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt(), satirlar);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), key("KB").toLower()}}).toInt(),
            1);
  expectPaidDown300();
}

// However many of the invoice's rows a save rewrites (here the VAT row, the
// down payment and two instalments), it reads them in one statement and
// their ledger rows in one more.
TEST_P(SavedInvoiceAccountRows, ASaveReadsTheInvoicesRowsAndTheirLedgerRowsOnce) {
  static const QRegularExpression cariOku(L("^select\\b.*\\bfrom cari\\b"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression defterOku(L("^select\\b.*\\bfrom gcari\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  int cariOkuma = 0, defterOkuma = 0;
  Connection& c = belge->connection();
  c.statementSeen = [&](const QString& sql, const SqlParams&) {
    const QString s = sql.simplified();
    if (cariOku.match(s).hasMatch()) ++cariOkuma;
    if (defterOku.match(s).hasMatch()) ++defterOkuma;
  };
  h().edit();
  h().field(L("Pesinat")).setValue(300.0);
  h().post();
  c.statementSeen = nullptr;
  EXPECT_EQ(cariOkuma, 1);
  EXPECT_EQ(defterOkuma, 1);
  expectSound();
  expectPaidDown300();
}

}  // namespace
