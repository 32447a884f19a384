// A whole company with two customers, a stock card and the accounts windows
// registered, for the lists that hang off a customer card: each window is
// opened by name, modally, and driven while it is shown.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <functional>

#include "accounts/AccountsWindows.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

class CustomerListTest : public CompanyTest {
 protected:
  CustomerListTest() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1), ('USD', 30)"));
    customer(L("M1"), L("120.01"), L("ALİ"), L("VELİ"), L("KURUM"));
    customer(L("M2"), L("120.02"), L("AYŞE"), L("KARA"), QString());
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu) VALUES ('S1', 'VİDA', 'HIRDAVAT')"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void customer(const QString& no, const QString& kod, const QString& ad, const QString& soyad, const QString& firma) {
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Firma, Doviz) VALUES (:n, :k, :a, :s, :f, 'TL')"),
             {{L("n"), no}, {L("k"), kod}, {L("a"), ad}, {L("s"), soyad}, {L("f"), firma}});
  }
  // Makes the customer current in the shared customer dataset.
  void currentCustomer(const QString& no) {
    Dataset& m = DataModule2->TableMusteri;
    m.close();
    m.setSql(L("Select * From Musteri Where Musteri_No=:No"));
    m.setParam(L("No"), no);
    m.open();
  }
  void currentStock(const QString& kod) {
    Dataset& s = DataModule2->TableStok;
    s.close();
    s.setSql(L("Select * From Stok Where Mal_Kodu=:Kod"));
    s.setParam(L("Kod"), kod);
    s.open();
  }

  // Opens the window by name as its opener does and lets drive work it.
  template <class W>
  void run(const char* windowClass, const std::function<void(W&)>& drive, dialogs::Script& script,
           const char* mode = "", const std::function<void()>& thenQueue = {}) {
    script.onDialog([&](QDialog& d) {
      auto& w = dynamic_cast<W&>(d);
      showActive(&w);
      drive(w);
      return w.result();
    });
    // The dialogs the window opens in turn.
    if (thenQueue) thenQueue();
    WindowRequest r{L(windowClass)};
    r.showing = Showing::Modal;
    r.mode = L(mode);
    windows::exec(r);
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }
  void shot(QWidget& w, const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w.grab().save(QString::fromLocal8Bit(dir) + L("/") + L(name) + L(".png"));
  }
};
