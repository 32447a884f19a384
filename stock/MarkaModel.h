// The brand and model window: the brands (Marka) on the shared
// DataModule2->TableMarka and the models of the current brand (Model) on
// DataModule2->TableModel, on two pages. The datasets' own rules
// (data/Stok_Parametre.cpp) carry a new brand or model name into the cards
// and delete a brand's models with it; this window refuses to delete a
// brand or a model that stock cards still use.
//
// Each page has its own buttons and keys (F8, F2, F7, Ctrl+F10, Esc), which
// act on the page that is shown wherever the focus is in the window (the
// page tabs too); F9 shows the previous page and F11 the next. Changing the page gives up an edit still open.
//
// Shown as a child window of the frame (one at a time, FormMarkaModel) or
// modally for a caller that reads the current brand afterwards: "Kapat"
// closes it with Accepted, the close box with Rejected. Closing gives up an
// edit still open.
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class DBNavigator;
class EntryActions;
class QPushButton;
class QTabWidget;
class QWidget;

class TFormMarkaModel : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMarkaModel(QWidget* parent = nullptr);
  ~TFormMarkaModel() override;

  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // "Marka Tanımlama"
  QWidget* TabSheet2;  // "Model Tanımlama"

  // The brand page.
  DBEdit* DBEdit1;            // Marka
  DBEdit* DBEdit2;            // Stok_Kod ("Ürün Kodu")
  DBEdit* DBEdit3;            // Aciklama
  DBEdit* DBEdit4;            // Barkod
  DBEdit* DBEdit5;            // Stk_Kd_Frm ("Ürün Format")
  QPushButton* SpeedButton2;  // the description in the long-text dialog
  QPushButton* SpeedButton1;  // the brand finder
  DBNavigator* DBNavigator1;
  DataGrid* DBGrid1;  // the brand's models
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnSil;
  QPushButton* BitBtnKapat;
  QPushButton* BitBtn1;  // "(F11)": the model page
  EntryActions* brandActions;

  // The model page.
  DBEdit* DBEdit6;  // the brand, read-only
  DBEdit* DBEdit7;  // Tipi ("Model"), enabled while a model is added or changed
  DBEdit* DBEdit8;  // Stok_Kod ("Ürün Kodu")
  DBEdit* DBEdit9;  // Barkod
  DBNavigator* DBNavigator2;
  DataGrid* DBGrid2;  // the brand's models
  QPushButton* BitBtnYeni2;
  QPushButton* BitBtnKaydet2;
  QPushButton* BitBtnDegis2;
  QPushButton* BitBtniptal2;
  QPushButton* BitBtnSil2;
  QPushButton* BitBtnKapat2;
  QPushButton* BitBtn2;  // "(F9)": the brand page
  EntryActions* modelActions;

  // Opens the brands and models when they are closed; done when the window
  // is first shown.
  void FormShow();
  // F11 and F9: the next and the previous page, none beyond the last or
  // the first.
  void nextPage();
  void previousPage();

  // Deleting a brand or a model that stock cards use is refused with its
  // information box; otherwise it is asked first.
  void BitBtnSilClick();
  void BitBtnSil2Click();
  // The picker TFormBankaAra on the brands: it moves the brands itself; on
  // OK the chosen brand stays, otherwise the brand current before returns.
  void SpeedButton1Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void saveBrand();
  void newModel();
  void changeModel();
  void saveModel();
  void pageChanged();
  void showStates();
  bool shown_ = false;
};

extern TFormMarkaModel* FormMarkaModel;
