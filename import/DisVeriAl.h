// The stock data pull: stock cards copied into this company from the
// company database of a main server that supplies several workstations
// ("Serverdan Veri Al"), and from Access files of other programs.
//
// The main server is another company database of this program; the setting
// Sistem.ANA_Makine_Remote holds its connection text in the program's form
// ("sqlite:<file>", "postgresql://user@host/db"). A password is never kept
// there: it is asked when the server refuses the login for it and kept in
// the workstation's settings (data/Passwords.h), under the server's
// address, database and user.
//
// The main server keeps one Remote_Server_Trans row per item and receiving
// workstation (Client = Sistem.Makine_Adi, Modul "Stok"): a workstation pulls
// the items without such a row. Each item is saved here first, in a
// transaction of its own, through the shared stock dataset (the card rules
// run), and only then marked on the main server; an item whose mark failed
// is pulled again and updates the card it left. An item the card rules
// refuse is passed over unmarked (tried again by the next pull) and named
// at the end. An item whose barcode another card here carries keeps the
// card's own barcode or takes one drawn here, and is named at the end too.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class Connection;
class ImportSource;
class QLabel;
class QProgressBar;
class QPushButton;
class SourceRow;

class TFormDisVeriAl : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDisVeriAl(QWidget* parent = nullptr);
  ~TFormDisVeriAl() override;

  QProgressBar* ProgressBar1;
  QLabel* Label1;
  QPushButton* Button2;  // "Serverdan Veri Al"
  QPushButton* Button3;  // "Access 'dan Stok Aktar"
  QPushButton* Button4;  // "2 Access Modeli"
  QPushButton* Button5;  // "Fiyat Güncelle"
  QPushButton* Button6;  // "Kapat"

  // "Serverdan Veri Al": every item of the main server without a transfer
  // row of this workstation, copied and marked one at a time.
  void pullFromServer();
  // "Access 'dan Stok Aktar", "2 Access Modeli", "Fiyat Güncelle": a file
  // chosen by the user, imported in one transaction; a refused row writes
  // nothing and is named.
  void importAccessStock();
  void importSecondAccessModel();
  void updatePrices();

  // The main server's connection, when one was opened.
  Connection* mainServer() const { return main_.get(); }

  // Opens the main server's connection with the password given (empty: none);
  // when unset, Connection::open. Tests stand in for a server that wants a
  // password.
  static inline std::function<void(Connection&, const QString& password)> serverOpener;

  // Called with an item's code just before its transfer mark is written on
  // the main server; what it throws fails that mark (tests).
  std::function<void(const QString& code)> beforeMark;

  // Items copied by the last pull, cards written or updated by the last
  // import.
  int copied = 0;

  // Esc, the close box and "Kapat"; nothing while a run goes on.
  void reject() override;

 private:
  // One checked row of an Access import.
  struct AccessCard;
  // While one lives, a run goes on: the buttons are disabled, and the focus
  // goes back to the button that started it afterwards.
  struct Running {
    explicit Running(TFormDisVeriAl& w) : w(w) { w.setRunning(true); }
    ~Running() { w.setRunning(false); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    TFormDisVeriAl& w;
  };

  void connectMainServer();
  // The two stock imports: the Stok table of a file the user chooses, each
  // row read by `read` (false: an empty row, passed over), then every card
  // written new, all or none.
  void importStockCards(const QString& defaultName, const std::function<bool(const SourceRow&, AccessCard&)>& read);
  void setRunning(bool running);
  void progress(int i, int n, bool events);
  std::unique_ptr<ImportSource> chooseAccessFile(const QString& defaultName);
  bool running_ = false;
  QPushButton* runFrom_ = nullptr;
  std::unique_ptr<Connection> main_;
};
