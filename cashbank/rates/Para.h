// The currency definitions: one row per currency of Para on the shared
// DataModule2->TablePara (code, name, country; the rate is typed in the
// daily rate window). A currency is added and renamed here, never deleted:
// every table that stores amounts names currencies by their code, so the
// code is typed once, for a new row, and stays. The dataset's rules
// (data/Cari_Hareket.cpp) start a new currency at rate 1, refuse a code
// already there and a rate of 0 or less, and write a history row per save.
//
// A child window of the frame, one at a time (FormPara); its command stays
// disabled while it is open.
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class EntryActions;
class QPushButton;

class TFormPara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPara(QWidget* parent = nullptr);
  ~TFormPara() override;

  DBEdit* DBEdit1;  // Ulke, "Ülke"
  DBEdit* DBEdit2;  // Parabirimi, "Para Birimi"
  DBEdit* DBEdit3;  // Kisaltma, "Kısaltma": open only while a new row is typed
  DataGrid* DBGrid1;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtniptal, *BitBtn1;
  EntryActions* actions;

  // Browsing (true): Yeni, Değiştir, Kapat and the list enabled; editing:
  // Kaydet and İptal.
  void Buton_Enabled(bool browsing);
  // Save: without a code the code takes the focus; a refused save (a code
  // already there, or what the database refuses) is told, the row stays in
  // editing and the code takes the focus.
  void BitBtnKaydetClick();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Tells of saved codes that differ only in letter case or blanks.
  void ikizKodlar();
  int listener_ = 0;
  bool shown_ = false;
};

extern TFormPara* FormPara;
