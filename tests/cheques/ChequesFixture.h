// A company with the cheque and note tables, the cheques and accounts
// windows registered, a small portfolio of cards moved by slips of several
// kinds, and a way to open a dialog by name as its callers do.
#pragma once
#include <QDateTime>
#include <QDialog>

#include "accounts/AccountsWindows.h"
#include "cheques/ChequesWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/ModelTables.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

class ChequesTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Cek_Senet", "Cek_Senet_Alt", "Portfoy", "Cari"});
    db->forgetCatalogue();
    createModules();
    DataModule1->ADOZNT.forgetCatalogue();
    windows::clearRegistry();
    registerAccountsWindows();
    registerChequesWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  using Outcome = fixtures::DialogOutcome;

  template <class Dialog>
  Outcome run(WindowRequest request, std::function<void(Dialog&)> work) {
    return fixtures::runDialog<Dialog>(std::move(request), std::move(work), &owner);
  }

  // The messages shown so far under the running script, the modal windows left out.
  static QVector<dialogs::Shown> messages() {
    QVector<dialogs::Shown> out;
    for (const dialogs::Shown& m : dialogs::Script::current()->shown())
      if (m.kind != dialogs::Kind::Dialog) out << m;
    return out;
  }

  static QDateTime at(const char* isoDate, int hour = 12) {
    return QDateTime(QDate::fromString(QString::fromUtf8(isoDate), Qt::ISODate), QTime(hour, 30));
  }

  void account(const char* code, const char* ad, const char* soyad) {
    db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:c, :a, :s)"),
             {{QStringLiteral("c"), QString::fromUtf8(code)},
              {QStringLiteral("a"), QString::fromUtf8(ad)},
              {QStringLiteral("s"), QString::fromUtf8(soyad)}});
  }

  void card(const char* portfoy, const char* evrakTuru, const QDate& vade, double tutar) {
    db->exec(QStringLiteral("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Vade, Tutar, Doviz, Kayit_No, Sira_No) "
                            "VALUES (:p, :e, :v, :t, 'TL', 0, 0)"),
             {{QStringLiteral("p"), QString::fromUtf8(portfoy)},
              {QStringLiteral("e"), QString::fromUtf8(evrakTuru)},
              {QStringLiteral("v"), QDateTime(vade, QTime(0, 0))},
              {QStringLiteral("t"), tutar}});
  }

  // A slip of the kind on the date; its number.
  qint64 slip(const char* kind, const QDateTime& tarih) {
    db->exec(QStringLiteral("INSERT INTO Cek_Senet (Islem_Turu, Tarih) VALUES (:k, :t)"),
             {{QStringLiteral("k"), QString::fromUtf8(kind)}, {QStringLiteral("t"), tarih}});
    return db->scalar(QStringLiteral("SELECT MAX(Kayit_no) FROM Cek_Senet")).toLongLong();
  }

  // A line of the slip moving the card; it becomes the card's last movement.
  qint64 line(qint64 slipNo, const char* portfoy, const char* carKod, const char* islem, int siraNo) {
    db->exec(QStringLiteral("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Car_Kod, Islem_Turu, Sira_No) "
                            "VALUES (:i, :p, :c, :t, :s)"),
             {{QStringLiteral("i"), slipNo},
              {QStringLiteral("p"), QString::fromUtf8(portfoy)},
              {QStringLiteral("c"), QString::fromUtf8(carKod)},
              {QStringLiteral("t"), QString::fromUtf8(islem)},
              {QStringLiteral("s"), siraNo}});
    const qint64 no = db->scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Cek_Senet_Alt")).toLongLong();
    db->exec(QStringLiteral("UPDATE Portfoy SET Kayit_No=:k WHERE Portfoy=:p"),
             {{QStringLiteral("k"), no}, {QStringLiteral("p"), QString::fromUtf8(portfoy)}});
    return no;
  }

  // The window that opens the dialogs.
  QWidget owner;
};
