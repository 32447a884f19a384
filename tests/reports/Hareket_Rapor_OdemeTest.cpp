// The payment breakdown of the stock movement report over an invoice whose
// down payment, card row and rest row the invoice's own payment rules wrote:
// the header saved through the open document, the card row through the
// invoice's payment dataset with its events, the rest row "Açık Hesap"
// (Islem_Tipi "*") left to the rules. The report is opened through the main
// window's command, on both engines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>

#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "fixtures/ModelTables.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "reports/Hareket_Rapor.h"
#include "reports/ReportsWindows.h"

namespace {

class HareketOdeme : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany(
        {{"TL", 1.0}, {"USD", 28.0}},
        {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Banka_Hesap_Durum", "Kasa_Turleri", "Fis_Ana",
         "Fis_Alt", "Fis_Kodl", "SistemMuh", "Depo_Stoklari", "Birim", "Eleman", "Transfer_Depo", "Transfer_Depo_Alt"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    for (const char* kod : {"100", "100.01", "100.99"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 'ADET', 50, "
          "'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre) VALUES ('Fatura', 'Fatura', 'True')"));
    savedLock = Aktif_Is_Bitimi_Kilitle;
    Aktif_Is_Bitimi_Kilitle = L("False");
    start();
    registerReportsWindows();
    // The report's work table, and the caption keys the window looks up.
    fixtures::createTables(DataModule1->ADOZNTRapor, {"Stok_Hareket"});
    ensureCaptionTables();
  }
  void TearDown() override {
    if (auto* w = windows::findOpen(L("TFormHareket_Rapor"))) closeWindow(w);
    Aktif_Is_Bitimi_Kilitle = savedLock;
    InvoiceAccountTest::TearDown();
  }

  QVariant baslik(const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :h").arg(L(column)), {{L("h"), header}});
  }
  // A column of the report's work table, the rows joined by ",".
  static QString column(TFormHareket_Rapor* w, const char* name) {
    Dataset& t = w->TableStok_Hareket;
    QStringList out;
    for (int r = 0; r < t.recordCount(); ++r) {
      const QVariant v = t.valueAt(r, t.field(L(name)).index());
      out << (v.isNull() ? QString() : v.type() == QVariant::String ? v.toString() : QString::number(v.toDouble()));
    }
    return out.join(L(","));
  }

  QString savedLock;
};
BALMO_ON_BOTH_ENGINES(HareketOdeme);

}  // namespace

// A wholesale invoice of 1000 with a cash down payment of 400 leaves 600
// open; a card row of 300 ("Visa", its channel and bank) takes half of it
// and the rules write the rest row of 300. The report's slots: 1 "Nakit"
// 0.4, 2 "Visa" 0.3 with "<Hesap_No_1> <Banka>", 3 "Açık Hesap" 0.3.
TEST_P(HareketOdeme, SlotsOfAnInvoiceSavedThroughThePaymentRules) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Pesinat"), 400.0}, {L("Pesin_Ode_Cesit"), Tur_Nakit}});
  save();
  ASSERT_NEAR(baslik("Genel_Toplam").toDouble(), 1000, 1e-6);
  ASSERT_NEAR(baslik("Kalan_Miktar").toDouble(), 600, 1e-6);
  Dataset& odemeler = fatura->TableKapali_Fatura;
  odemeler.open();
  odemeler.append();
  odemeler.field(L("Islem_Turu")).setValue(Tur_Visa);
  odemeler.field(L("Tutar")).setValue(300.0);
  odemeler.field(L("Hesap_No_1")).setValue(L("TR12"));
  odemeler.field(L("Banka")).setValue(L("Ziraat"));
  odemeler.post();
  expectSound();
  // The rest row is the rules' own.
  ASSERT_EQ(db->scalar(L("SELECT COUNT(*) FROM Kapali_Fatura WHERE Islem_No = :h AND Islem_Tipi = :y AND "
                         "Islem_Turu = :t"),
                       {{L("h"), header}, {L("y"), L("*")}, {L("t"), Tur_Acik_Hesap}})
                .toInt(),
            1);
  // The invoice's line as a stock line leaving the warehouse.
  db->exec(L("UPDATE Satis_Alt SET Stok = 'EVET', Genel_Islem = :g, Tarih = :d WHERE Islem_No = :h"),
           {{L("g"), L("Çıkış")}, {L("d"), QDateTime(QDate(2026, 3, 20), QTime(10, 0))}, {L("h"), header}});

  ASSERT_TRUE(frame->runCommand(L("StokHareketRaporlari1Click")));
  auto* w = dynamic_cast<TFormHareket_Rapor*>(windows::findOpen(L("TFormHareket_Rapor")));
  ASSERT_NE(w, nullptr);
  w->CheckBox1->setChecked(true);
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  w->BitBtn1->click();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  for (const auto& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.text.toStdString();

  const struct {
    int slot;
    const char* sekil;
    double oran;
    const char* banka;
  } slots[] = {{1, "Nakit", 0.4, ""}, {2, "Visa", 0.3, "TR12 Ziraat"}, {3, "Açık Hesap", 0.3, " "}};
  for (const auto& s : slots) {
    SCOPED_TRACE(s.slot);
    EXPECT_EQ(column(w, QStringLiteral("Odeme_Sekli%1").arg(s.slot).toLatin1().constData()), L(s.sekil));
    EXPECT_NEAR(column(w, QStringLiteral("Odeme_Oran%1").arg(s.slot).toLatin1().constData()).toDouble(), s.oran, 1e-9);
    EXPECT_EQ(column(w, QStringLiteral("Odeme_Banka%1").arg(s.slot).toLatin1().constData()), L(s.banka));
  }
  EXPECT_EQ(column(w, "Odeme_Sekli4"), QString());
}
