// A company with the tables the receipt windows read, the payments and
// accounts windows registered, and a way to open a dialog by name as its
// callers do and work it from the keyboard while it is shown.
#pragma once
#include <QDialog>
#include <functional>
#include <tuple>

#include "accounts/AccountsWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/WindowKeys.h"
#include "payments/PaymentsWindows.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

class PaymentsTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Taksilat_Alt", "Cari"});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerPaymentsWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  using Outcome = fixtures::DialogOutcome;

  // The receipts' own tables beside their lines and movements: the headers,
  // rate rows, card instalments and open-item links, the kinds, the ledger,
  // the vouchers with the chart, and the bank accounts.
  void createReceiptTables() {
    fixtures::createTables(*db, {"TahsilatMak", "TahsilatKur", "Visa_Taksiti", "Hesap_Kapat_Tablo", "Islem_Turu",
                                 "GCari", "Fis_Ana", "Fis_Alt", "Fis_Kodl", "Hesap_No"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
  }

  // The receipts' settings: documents in TL with 18 % VAT, the currencies
  // TL 1, USD 30 and EUR 35 today, the last receipt numbers 100
  // (collections) and 200 (payments).
  void seedReceiptSettings() {
    db->exec(QStringLiteral("UPDATE Sistem SET Islem_Kur = 'TL', Kdv = 18, Tah_Ted_Hizli = 'False'"));
    for (const auto& [kod, ad, kur] : {std::tuple{"TL", "TÜRK LİRASI", 1.0}, std::tuple{"USD", "DOLAR", 30.0},
                                       std::tuple{"EUR", "EURO", 35.0}})
      db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :a, :v)"),
               {{QStringLiteral("k"), QString::fromUtf8(kod)},
                {QStringLiteral("a"), QString::fromUtf8(ad)},
                {QStringLiteral("v"), kur}});
    db->exec(QStringLiteral("UPDATE Baslangic SET Tahsilat_Num = 100, Tediye_Num = 200"));
    DataModule2->TableSistem.requery();
  }

  // Opens the request's window modally by name with the owner and works it (fixtures::runDialog).
  template <class Dialog>
  Outcome run(WindowRequest request, std::function<void(Dialog&)> work) {
    return fixtures::runDialog<Dialog>(std::move(request), std::move(work), &owner);
  }

  // Writes the window's picture when BALMO_SCREENSHOTS names a folder.
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }

  // The window that opens the dialogs.
  QWidget owner;
};
