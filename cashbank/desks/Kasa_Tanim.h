// The cash desks: the rows of Kasa_Turleri on the shared
// DataModule1->ADOQueryKasa_Turleri, each with its code (typed in capitals)
// and its accounting code (typed into the chart's mask, or picked). The
// dataset's rules (data/Banka_Hesap.cpp) carry a changed code into every
// column the code catalogue lists, in the save's transaction, refuse a
// code another desk holds, and keep a desk whose code a listed column still
// holds when it is deleted; the accounting code goes through the
// account-code rule (data/Hesap_Plani.cpp).
//
// A child window of the frame, one at a time (FormKasa_Tanim).
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormKasa_Tanim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKasa_Tanim(QWidget* parent = nullptr);
  ~TFormKasa_Tanim() override;

  DBEdit* DBEdit1;              // Kasa_Kodu, "Kasa Kodu", capitals
  DBEdit* DBEdit2;              // Muhasebe_Kodu, "Muhasebe Kodu", in the chart's mask
  QToolButton* SpeedButton17;   // picks the accounting code
  DataGrid* DBGrid1;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtn1;
  EntryActions* actions;

  // Browsing (true): Yeni, Değiştir, Sil, Kapat and the list enabled;
  // editing: Kaydet and İptal.
  void Buton_Enabled(bool browsing);
  // The chart picker; a code picked puts the desk into editing with it.
  void SpeedButton17Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int listener_ = 0;
};

extern TFormKasa_Tanim* FormKasa_Tanim;
