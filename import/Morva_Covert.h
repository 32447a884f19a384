// The migration tool: one button per job that brings the data of a former
// system over (import/Morva_Isleri.h), the progress label, and the text
// routines the jobs share.
//
// Each button first asks for what its jobs read (an Access file, the folder
// of the DOS system's dBASE tables or of their .csv exports, an SQL Server
// catalogue through MigrationLoginDialog), then runs its jobs in order with
// every button disabled, and ends with "İşlem Bitti". A job that refuses a
// row ends the run there: its message names the row, the jobs after it do
// not run. Nothing of a login is kept: server, catalogue, user and password
// are typed for each run.
#pragma once
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "import/ImportSource.h"
#include "import/Morva_Isleri.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The connection to an SQL Server catalogue for one run: server, catalogue,
// user and password (shown as dots), and the movement table for the stock
// ledger's jobs. Tamam refuses an empty server, catalogue or table.
class MigrationLoginDialog : public QDialog {
  Q_OBJECT
 public:
  MigrationLoginDialog(const QString& what, bool withTable, QWidget* parent = nullptr);

  QLineEdit* server;
  QLineEdit* catalogue;
  QLineEdit* user;
  QLineEdit* password;
  QLineEdit* table;  // shown only when a table is asked for
  QPushButton* okButton;
  QPushButton* cancelButton;

  void accept() override;

 private:
  bool withTable_;
};

class TFormMorva_Conv : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMorva_Conv(QWidget* parent = nullptr);
  ~TFormMorva_Conv() override;

  // Texts of DOS-era sources, code page 857 bytes that were read as
  // Windows-1254 text (SourceRow::raw): the DOS letters put right, upper-
  // cased the Turkish way and trimmed. The DOS "ç" and "ö" (0x87, 0x94)
  // are left as they are.
  static QString Metin_Duzelt(const QByteArray& text);
  // `text` with "0" put in front up to `width` characters; a text that long
  // or longer as it is.
  static QString Sifir_Doldur(const QString& text, int width);

  QLabel* Label1;  // "<rows>/<row in work>"

  // The whole of a former system, its jobs in order.
  QPushButton* BitBtn12;  // production system: items, firms, purchases, slips, sales, marks, year-end
  QPushButton* BitBtn7;   // stock ledger: items, customers, purchases, sales
  QPushButton* BitBtn6;   // "STODYO+AMATOR"
  QPushButton* Button5;   // "Toplu Aktar", as BitBtn6
  // Cards.
  QPushButton* BitBtn13;  // production system's firms
  QPushButton* BitBtn17;  // production system's EMTEA marks
  QPushButton* Button1;   // DOS firms
  QPushButton* Button2;   // DOS items
  QPushButton* BitBtn4;   // "Kaydı Bozulan Stokları TEspit Et"
  QPushButton* BitBtn8;   // stock ledger's customers
  QPushButton* BitBtn3;   // "Tablo2 Carileri Aktar"
  QPushButton* BitBtn2;   // "Müşterileri Aktar"
  QPushButton* BitBtn16;  // member list
  QPushButton* BitBtn20;  // accounts program's customers
  // Invoices.
  QPushButton* BitBtn14;  // production system's purchases
  QPushButton* BitBtn18;  // production system's sales
  QPushButton* Button3;   // "Geçmiş Stodya Aktarımı"
  QPushButton* BitBtn5;   // "GEÇMİŞ AMATOR KAYIT"
  QPushButton* BitBtn9;   // stock ledger's purchases, then its sales
  QPushButton* BitBtn10;  // stock ledger's sales
  QPushButton* BitBtn11;  // another accounting program's export
  // Slips and vouchers.
  QPushButton* BitBtn15;  // production system's production slips
  QPushButton* BitBtn19;  // year-end balances
  QPushButton* BitBtn21;  // closing stock
  QPushButton* Button4;   // "CARİ AKTAR"

  // The kinds the jobs write that the former windows took from their current
  // state: the invoices of the DOS history and of the export, the stock
  // ledger's purchases, and the DOS account movements' vouchers.
  QComboBox* invoiceKind;
  QComboBox* ledgerPurchaseKind;
  QComboBox* voucherKind;
  QPushButton* closeButton;  // "Kapat"

  // Every job button, in the window's order.
  QList<QPushButton*> jobButtons() const;
  bool running() const { return running_; }

  // The job functions the buttons run; a test puts its own in.
  struct Jobs {
    std::function<int(const ImportSource&, const MigrationRun&)> productionItems = migration::productionItems;
    std::function<int(const ImportSource&, const MigrationRun&)> productionFirms = migration::productionFirms;
    std::function<int(const ImportSource&, const MigrationRun&)> productionItemMarks = migration::productionItemMarks;
    std::function<int(const ImportSource&, const MigrationRun&)> dosFirms = migration::dosFirms;
    std::function<int(const ImportSource&, const MigrationRun&)> dosItems = migration::dosItems;
    std::function<int(const ImportSource&, const MigrationRun&)> dosMissingItems = migration::dosMissingItems;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> ledgerItems = migration::ledgerItems;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> ledgerCustomers =
        migration::ledgerCustomers;
    std::function<int(const ImportSource&, const MigrationRun&)> accessCustomers = migration::accessCustomers;
    std::function<int(const ImportSource&, const MigrationRun&)> titleCustomers = migration::titleCustomers;
    std::function<int(const ImportSource&, const MigrationRun&)> members = migration::members;
    std::function<int(const ImportSource&, const MigrationRun&)> accountsCustomers = migration::accountsCustomers;
    std::function<int(const ImportSource&, const MigrationRun&)> productionPurchases = migration::productionPurchases;
    std::function<int(const ImportSource&, const MigrationRun&)> productionSales = migration::productionSales;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> dosSalesHistory =
        migration::dosSalesHistory;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> dosAmateurHistory =
        migration::dosAmateurHistory;
    std::function<int(const ImportSource&, const QString&, const QString&, const MigrationRun&)> ledgerPurchases =
        migration::ledgerPurchases;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> ledgerSales = migration::ledgerSales;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> exportInvoices =
        migration::exportInvoices;
    std::function<int(const ImportSource&, const MigrationRun&)> productionSlips = migration::productionSlips;
    std::function<int(const ImportSource&, const MigrationRun&)> yearEndBalances = migration::yearEndBalances;
    std::function<int(const ImportSource&, const MigrationRun&)> closingStock = migration::closingStock;
    std::function<int(const ImportSource&, const QString&, const MigrationRun&)> dosVouchers = migration::dosVouchers;
  } jobs;

  // Opens the catalogue a login names (openSqlServerSource); a test reads
  // its own source instead.
  std::function<std::unique_ptr<ImportSource>(const QString& server, const QString& catalogue, const QString& user,
                                              const QString& password)>
      openSqlServer;

  // Esc, the close box and "Kapat": nothing while a run goes on.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BitBtn12Click();
  void BitBtn7Click();
  void BitBtn6Click();  // also Button5
  void BitBtn13Click();
  void BitBtn17Click();
  void Button1Click();
  void Button2Click();
  void BitBtn4Click();
  void BitBtn8Click();
  void BitBtn3Click();
  void BitBtn2Click();
  void BitBtn16Click();
  void BitBtn20Click();
  void BitBtn14Click();
  void BitBtn18Click();
  void Button3Click();
  void BitBtn5Click();
  void BitBtn9Click();
  void BitBtn10Click();
  void BitBtn11Click();
  void BitBtn15Click();
  void BitBtn19Click();
  void BitBtn21Click();
  void Button4Click();

  // What the buttons ask for before their run; a cancelled question ends the
  // click silently.
  std::unique_ptr<ImportSource> askAccessFile(const QString& what, const QString& defaultName);
  std::unique_ptr<ImportSource> askDosTables();
  std::unique_ptr<ImportSource> askCatalogue(const QString& what, QString* table = nullptr);

  // Runs `body` with the buttons disabled and the progress on Label1, then
  // says "İşlem Bitti".
  void runJobs(const std::function<void(const MigrationRun&)>& body);
  void setRunning(bool running);
  void showProgress(int total, int at);

  QString invoiceKindText() const;
  QString ledgerPurchaseKindText() const;
  QString voucherKindText() const;

  bool running_ = false;
  QPushButton* runFrom_ = nullptr;
};
