// The discount brackets (Indirim_Kalem): coded discount rates that apply from
// an amount on, optionally for one order type. Products name a bracket by its
// code in their discount items (Urun_Indirim.Indirim_Kodu): a bracket whose
// code changes takes its items along, and a deleted bracket takes them with
// it, inside the bracket's own save or delete.
//
// The window keeps a dataset of its own (TableIndirim_Dilim), so the menu's
// window and a picker opened meanwhile never share a row being edited.
//
// Opened from the menu as a separate window (one at a time,
// FormIndirim_Dilim), or modally as a picker (setPicker): then "OK (F2)" and
// "İptal" show, OK, F2 and Enter accept, and the window's "choice" is the
// current bracket as a map with "Kod" and "Indirirm".
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class EntryActions;
class QPushButton;

class TFormIndirim_Dilim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIndirim_Dilim(QWidget* parent = nullptr);
  ~TFormIndirim_Dilim() override;

  Dataset* TableIndirim_Dilim;  // Select * From Indirim_Kalem, on the company connection
  DataGrid* DBGrid1;            // Kod, Tutar, Doviz, Indirirm, Siparis_Turu
  QPushButton* BitBtnYeni;      // "Yeni (F8)"
  QPushButton* BitBtnSil;       // "Satır Sil"
  QPushButton* BitBtnKapat;     // "&Kapat (Esc)"
  QPushButton* BitBtnOK;        // "OK (F2)", shown only in a picker
  QPushButton* BitBtnIptal;     // "İptal", shown only in a picker
  EntryActions* actions;

  // Makes the window the callers' picker: an ordinary window of height 380
  // with a grid of height 300, "OK (F2)" and "İptal" shown.
  void setPicker();
  bool isPicker() const { return picker_; }

  // Opens the brackets and the order types when they are closed.
  void FormCreate();
  // A pending row is saved; then, while browsing, a row is appended with the
  // company's currency and the grid's first column takes the focus.
  void BitBtnYeniClick();
  // Deletes the current bracket after "Kayıt Sil" Yes.
  void BitBtnSilClick();
  // The current bracket as the choice (a pending row is saved first); with
  // no bracket the picker closes as cancelled.
  void BitBtnOKClick();
  // F5 in the grid: the currency picker in "Doviz", the order-type picker in
  // "Siparis_Turu"; the choice goes into the row.
  void DBGrid1F5();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Buton_Durum();
  bool picker_ = false;
  int listener_ = 0;
};

extern TFormIndirim_Dilim* FormIndirim_Dilim;
