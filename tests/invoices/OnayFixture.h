// Finished invoices and their approval, on either engine: invoices of a
// kind saved with their totals (one line of 1000 TL at 18 % VAT: an
// Islem_Toplam of 1180), opened as the invoice window opens its kind's
// headers, with the window's leaving of a header wired, over the main
// window; the user's lock at finishing switched per test.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "data/Globals.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem_Onay.h"
#include "platform/Dialogs.h"

class OnayTest : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Cari", "GCari", "Taksitler", "Fis_Turu", "Kapali_Fatura", "Banka_Hesap_Durum", "Kasa_Turleri",
                     "Fis_Ana", "Fis_Alt", "Fis_Kodl", "SistemMuh", "Depo_Stoklari", "Birim", "Fat_Numarasi",
                     "Fat_Irsaliye_List", "Gaz_Irsaliye"});
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Alis_Fiyat1, Alis_Kur1) VALUES ('K1', 'Kalem', 50, 'TL')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre) VALUES ('Fatura', 'Fatura', 'True')"));
    savedLock = Aktif_Is_Bitimi_Kilitle;
    Aktif_Is_Bitimi_Kilitle = L("False");
    start();
    registerInvoicesWindows();
    notices = std::make_unique<NoticeRecorder>();
  }
  void TearDown() override {
    notices.reset();
    fatura.reset();
    belge.reset();
    Aktif_Is_Bitimi_Kilitle = savedLock;
    InvoiceAccountTest::TearDown();
  }

  // An invoice of the kind numbered no, with its line and totals (or
  // without a line), not opened.
  qint64 yeni(const QString& kind, double no, bool satirli = true, const SqlParams& more = {}) {
    const qint64 h = invoice(kind, 1000, 18,
                             over({{L("Fatura_No"), no},
                                   {L("Toplam_Fiyat"), 1000.0},
                                   {L("Kdv"), 180.0},
                                   {L("Kdv_Matrah"), 1000.0},
                                   {L("Genel_Toplam"), 1180.0},
                                   {L("Kalan_Miktar"), 1180.0}},
                                  more));
    fatura.reset();
    belge.reset();
    if (!satirli) db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}});
    return h;
  }
  // An invoice marked finished as it is stored.
  qint64 bitmis(const QString& kind, double no, const SqlParams& more = {}) {
    const qint64 h = yeni(kind, no, true, over({{L("Kesideci"), L("K")}}, more));
    return h;
  }

  // The kind's invoices opened as the invoice window opens them, in the
  // order they were made, standing on the first; leaving a header marks it.
  void pencere(const QString& kind) {
    fatura.reset();
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    belge->Turu_Ac(kind, L("Order By Kayit_No"));
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
    Bitmis_Isaretle_Bagla(*fatura);
  }
  // The window's header moved onto the invoice.
  void git(qint64 kayitNo) { ASSERT_TRUE(h().locate(L("Kayit_No"), kayitNo)); }
  qint64 gosterilen() { return h().isEmpty() ? 0 : valueOf(h(), L("Kayit_No")).toLongLong(); }

  // Kesideci as stored; "-" when the invoice is gone.
  QString isaret(qint64 kayitNo) {
    const QVariant v =
        db->scalar(L("SELECT COALESCE(Kesideci, '') FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), kayitNo}});
    return v.isValid() ? v.toString() : L("-");
  }

  dialogs::Script script;
  std::unique_ptr<NoticeRecorder> notices;
  QString savedLock;
};
