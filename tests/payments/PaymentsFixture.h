// A company with the tables the receipt windows read, the payments and
// accounts windows registered, and a way to open a dialog by name as its
// callers do and work it from the keyboard while it is shown.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <functional>
#include <tuple>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/WindowKeys.h"
#include "payments/PaymentsWindows.h"
#include "payments/Tahsilat.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

class PaymentsTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    if (!wholeCompany) fixtures::createTables(*db, {"Taksilat_Alt", "Cari"});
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

// The receipt window as the program opens it: a whole company, the main
// window, and the windows the receipt window opens registered.
class ReceiptWindowTest : public PaymentsTest {
 protected:
  ReceiptWindowTest() { wholeCompany = true; }

  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    ensureCaptionTables();  // as start-up does
    registerCommonWindows();
    registerShellWindows();
    registerPaymentsWindows();
    Fiyat_Formati = QStringLiteral("#,##0.00");
    db->exec(QStringLiteral("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Tah_Ted_Hizli='False', Musteri_Yuzde='0', "
                            "SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2, Fiyat_Duyar='#,##0.00'"));
    db->exec(QStringLiteral("DELETE FROM Para"));
    for (const auto& [code, name, rate] : {std::tuple{"TL", "Türk Lirası", 1.0}, {"USD", "Amerikan Doları", 30.0}})
      db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :p, :r)"),
               {{QStringLiteral("k"), QString::fromUtf8(code)},
                {QStringLiteral("p"), QString::fromUtf8(name)},
                {QStringLiteral("r"), rate}});
    DataModule2->TableSistem.requery();
    DataModule2->TablePara.close();
    savedCariDegistir = Ayar_Cari_Degistir;
    Ayar_Cari_Degistir = QStringLiteral("False");
  }
  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    Ayar_Cari_Degistir = savedCariDegistir;
    Fiyat_Formati.clear();
    PaymentsTest::TearDown();
  }

  // An account in the register (Cari_Kod) with its customer card.
  void account(const char* kod, const char* musteriNo, const char* ad, const char* soyad, const char* tel,
               const char* doviz = "") {
    const SqlParams p{{QStringLiteral("k"), QString::fromUtf8(kod)},   {QStringLiteral("m"), QString::fromUtf8(musteriNo)},
                      {QStringLiteral("a"), QString::fromUtf8(ad)},    {QStringLiteral("s"), QString::fromUtf8(soyad)},
                      {QStringLiteral("t"), QString::fromUtf8(tel)},   {QStringLiteral("d"), QString::fromUtf8(doviz)}};
    db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Telefon1, Cins, Doviz_X) "
                            "VALUES (:k, :m, :a, :s, :t, 'Müşteri', :d)"),
             p);
    db->exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES (:m, :k, :a, :s)"), p);
  }

  // A saved receipt written directly, with a line per amount; its Kayit_No.
  qint64 receipt(const QString& kind, double makbuzNo, const QDate& tarih, const char* cari,
                 const QVector<double>& amounts = {}) {
    const QDateTime at(tarih, QTime(0, 0));
    db->exec(QStringLiteral("INSERT INTO TahsilatMak (Islem_Turu, Makbuz_No, Musteri_No, Cari_Kod, Ad, Soyad, Tarih, "
                            "Doviz, Kur, Toplam, GToplam) VALUES (:k, :n, :c, :c, 'AD', 'SOYAD', :t, 'TL', 1, 0, 0)"),
             {{QStringLiteral("k"), kind}, {QStringLiteral("n"), makbuzNo}, {QStringLiteral("c"), QString::fromUtf8(cari)},
              {QStringLiteral("t"), at}});
    const qint64 no = db->scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong();
    for (double m : amounts)
      db->exec(QStringLiteral("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Miktar, Doviz, Car_Kod, Tarih, "
                              "Aciklama, Ad, Soyad, Odeme_Sekli, Kdv, Kdv_Dur) "
                              "VALUES (:h, :k, :m, 'TL', :c, :t, 'SATIR', 'AD', 'SOYAD', 'Nakit', 18, 'True')"),
               {{QStringLiteral("h"), no}, {QStringLiteral("k"), kind}, {QStringLiteral("m"), m},
                {QStringLiteral("c"), QString::fromUtf8(cari)}, {QStringLiteral("t"), at}});
    return no;
  }

  // The main window, shown and active.
  TFormAnaForm& mainWindow() {
    frame = new TFormAnaForm;
    frame->setGeometry(0, 0, 1024, 760);
    showActive(frame);
    return *frame;
  }

  // The receipt window a menu command opened in the main window, active,
  // with the focus on its first box.
  TFormTahsilatMak1* openFromMenu(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(QString::fromUtf8(command)));
    TFormTahsilatMak1* w = FormTahsilatMak1;
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }

  // The account picker answered with the register's row of `kod`, as its OK hands it back.
  static std::function<int(QDialog&)> pickAccount(const QString& kod) {
    return [kod](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormCari_Ara");
      Dataset row(&DataModule1->ADOZNT, QStringLiteral("Select * From Cari_Kod Where Cari_Kod=:k"));
      row.setParam(QStringLiteral("k"), kod);
      row.open();
      d.setProperty("choice", rowAsChoice(row));
      return int(QDialog::Accepted);
    };
  }

  TFormAnaForm* frame = nullptr;
  QString savedCariDegistir;
};
