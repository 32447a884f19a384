// The stolen-goods list ("Çalıntı Mal"): serial numbers reported stolen, each
// with a brand, typed into a grid on the shared DataModule1->TableCalinti_Mal.
// The brand chosen above the grid is kept in Calinti_Mal_Model
// (data/Globals.h), which the list's new-row rule gives every row appended
// afterwards; rows already there keep theirs.
//
// A child window of the frame, a new one for every command; FormCalinti_Mal
// names the latest while it is open.
#pragma once
#include <QWidget>

class DataGrid;
class QComboBox;
class QLabel;
class QPushButton;

class TFormCalinti_Mal : public QWidget {
  Q_OBJECT
 public:
  explicit TFormCalinti_Mal(QWidget* parent = nullptr);
  ~TFormCalinti_Mal() override;

  QLabel* Label1;         // "Model İsmini Belirtiniz"
  QComboBox* ComboBox1;   // the brands (Marka.Marka)
  DataGrid* DBGrid1;      // Model (read-only), Seri_no
  QPushButton* BitBtn1;   // "Sil"
  QPushButton* BitBtn2;   // "&Kapat"

  // Opens the list and the brands, fills the brand list and clears the
  // kept brand; done when the window is made.
  void FormCreate();
  // The chosen brand is kept for the rows appended from now on (and given
  // to a new row nothing was typed into yet).
  void ComboBox1Change();
  // Nothing on an empty list; else the current row after "Kayıt Sil" Yes.
  void BitBtn1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormCalinti_Mal* FormCalinti_Mal;
