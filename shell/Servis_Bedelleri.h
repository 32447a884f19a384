// The service fees window ("Servis Bedelleri"): the fees of the technical
// service, typed straight into a grid on the shared
// DataModule1->TableServis_Bedelleri. The fee rules (data/Servis_Bedelleri.cpp)
// give a new fee its defaults, keep the code fixed once saved, refuse what is
// missing and write the twin service card; the window adds the pickers of
// the read-only columns (F5 or a double click), Ctrl+F10, Space and Enter in
// the grid, and saves a pending row when the grid or the window is left.
//
// A child window of the frame that exists once (FormServis_Bedelleri).
#pragma once
#include <QWidget>

class DataGrid;
class QPushButton;

class TFormServis_Bedelleri : public QWidget {
  Q_OBJECT
 public:
  explicit TFormServis_Bedelleri(QWidget* parent = nullptr);
  ~TFormServis_Bedelleri() override;

  DataGrid* DBGrid1;     // the fees
  QPushButton* BitBtn2;  // "Aktif Servis Kaydını Sil (Ctrl+F10)"
  QPushButton* BitBtn1;  // "&Kapat"

  // Reads the fees again in code order, opens the currencies and shows the
  // fee in the price format; done when the window is made.
  void FormCreate();
  // The picker of the focused column (Grup, Kdv_Oran, Doviz, Kdv_Durum);
  // the chosen value goes into the fee, which is put into editing first.
  // Other columns open nothing; only while the grid has the focus.
  void Kolon_Sec();
  // A row being typed is given up without a question; otherwise the current
  // fee is deleted after "Kayıt Sil" Yes.
  void BitBtn2Click();
  void BitBtn1Click();
  // Leaving the grid, or the window, saves a pending row (a new row still
  // untouched is given up).
  void DBGrid1Exit();
  void FormDeactivate();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus);
  bool inGrid(const QWidget* w) const;
  bool shown_ = false;
  bool picking_ = false;  // a picker of the window is open
  bool saving_ = false;   // a pending row is being saved on leaving
};

extern TFormServis_Bedelleri* FormServis_Bedelleri;
