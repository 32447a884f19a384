// The banks (Banka) and their branches (Sube) on the shared
// DataModule1->TableBanka and DataModule1->TableSube (the current bank's
// branches), on two pages with their tabs at the bottom.
//
// Each page has its own buttons and keys (F8, F2, F7, Ctrl+F10, Esc), which
// act on the page shown wherever the focus is in the window; F9 shows the
// previous page and F11 the next. While either page edits a row the other
// page and "Kapat" are out of reach, so Esc cancels; while both browse it
// closes the window.
//
// The datasets' rules (data/Banka_Hesap.cpp) refuse a second bank of a name
// and a second branch of a name within its bank, and carry a bank's new
// name into its branches and accounts. This window deletes a bank with all
// its branches after one question, but keeps a bank that an account names.
//
// A child window of the frame; each command makes a new one.
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class DBMemo;
class DBNavigator;
class EntryActions;
class QPushButton;
class QTabWidget;
class QToolButton;

class TFormBankaSube : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBankaSube(QWidget* parent = nullptr);
  ~TFormBankaSube() override;

  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // "Banka Tanımları"
  QWidget* TabSheet2;  // "Şube Tanımları"

  // The bank page.
  DBEdit* DBEdit1;            // Banka
  DBMemo* DBMemo1;            // Aciklama
  QToolButton* SpeedButton1;  // the bank search
  DBNavigator* DBNavigator1;  // first, previous, next, last over the banks
  DataGrid* DBGrid1;          // the bank's branches, read-only
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal;
  EntryActions* bankActions;

  // The branch page.
  DBEdit* DBEdit2;  // the bank's name, shown only
  DBEdit* DBEdit3;  // Sube ("Şube Adı")
  DBEdit *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit11, *DBEdit12, *DBEdit13;
  DBMemo* DBMemo2;            // Aciklama
  QToolButton* SpeedButton2;  // the branch search
  DBNavigator* DBNavigator2;
  QPushButton *BitBtnYeni2, *BitBtnKaydet2, *BitBtnDegis2, *BitBtnSil2, *BitBtniptal2;
  EntryActions* branchActions;

  QPushButton* BitBtnKapat;  // "&Kapat"
  QPushButton* BitBtn9;      // "(F9)": the previous page
  QPushButton* BitBtn11;     // "(F11)": the next page

  // Browsing (true): the bank page's Yeni, Değiştir, Sil, navigator, search,
  // the branch grid, the branch page and Kapat enabled, Kaydet and İptal not,
  // and the branch page's buttons reset to browsing; editing: the reverse,
  // the branch page's buttons all disabled. Sube_Buton_Enabled is its mirror.
  void Banka_Buton_Enabled(bool browsing);
  void Sube_Buton_Enabled(bool browsing);

  void previousPage();
  void nextPage();

  // The searches: the one-column picker on the banks, or on the current
  // bank's branches; the window stands on the row found.
  void SpeedButton1Click();
  void SpeedButton2Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void saveBank();
  void deleteBank();
  void saveBranch();
  void deleteBranch();
  void showStates();
  int bankListener_ = 0, branchListener_ = 0;
};
