// The stock card window: one card of the shared card dataset
// DataModule2->TableStok at a time, defined, changed, copied, deleted,
// printed and browsed in code order. The dataset's rules (data/Stok_Kart.cpp)
// hold the defaults, codes, barcodes, totals, renames and delete checks; the
// window adds the required fields, the button states, navigation, copying
// with the product tree, printing and the links to the neighbouring windows.
//
// A child window of the frame that exists once (FormStok is nullptr while it
// is closed). Its controls carry the component names the layout and caption
// rows use (Component_Control for "FormStok", Stok_Kont_Adi for "Stok").
#pragma once
#include <QVariantMap>
#include <QVector>
#include <QWidget>

class DBComboBox;
class DBEdit;
class DBLookupCombo;
class EntryActions;
class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

class TFormStok : public QWidget {
  Q_OBJECT
 public:
  explicit TFormStok(QWidget* parent = nullptr);
  ~TFormStok() override;

  // New and Save, also run by the data migration window.
  void btnYeniClick();
  void BtnKaydetClick();
  void btnDegisClick();
  void BtniptalClick();
  void BtnSilClick();
  void BitBtn1Click();  // close
  void BitBtn5Click();  // print
  // What the print shows: the current card alone, its fields as they are
  // displayed, the prices the user may not see left empty.
  QVector<QVariantMap> reportRows() const;
  void BitBtn7Click();  // copy
  void BitBtn2Click();  // show or hide the details page
  // First, previous, next and last card by code, in the database's order.
  void SpeedButton10Click();
  void SpeedButton11Click();
  void SpeedButton12Click();
  void SpeedButton13Click();
  void SpeedButton1Click();  // find a card
  void SpeedButton5Click();  // the stock group window
  void SpeedButton7Click();  // the brand and model window
  void SpeedButton9Click();  // pick a model of the card's brand
  void dxBarButtonStokClick();   // movements of the card
  void dxBarButtonGrupClick();   // movements of the card's group
  void dxBarButtonSeriClick();   // serial tracking
  void dxBarButtonDepoClick();   // stock by warehouse
  void dxAlis_BilgiClick();      // purchase prices
  void dxBarButtonResimClick();  // the card's pictures (TFormUrun_Resim)
  void dxBarButtonDisVeriClick();  // data pull
  void dxBarButtonAraClick() {}    // the hidden search command does nothing
  // Ctrl+F9: the data pull ("Dis. V. Al") shows, for every user; for a
  // signed-in administrator every data edit, the totals included, takes
  // input too, written to the log.
  void unlockAll();

  // Sets the buttons for the card's state.
  void Buton_Durum();
  // Shows the card of that code (a window opened for a record): a card
  // being typed is first saved or given up as on closing; a code no card
  // has is told and the card shown stays.
  void showCard(const QString& kod);

  // Header.
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  DBEdit* DBEdit1;  // Mal_Kodu
  DBEdit* DBEdit2;  // Mal_Adi
  DBEdit* DBEdit3;  // Barkod
  DBLookupCombo* DBLookupComboBox1;  // Mal_Grubu
  DBEdit* DBEdit4;  // Birim
  DBLookupCombo* DBLookupComboBox2;  // Marka
  DBEdit* DBEdit5;  // Model, read-only
  DBLookupCombo* DBLookupComboBox3;  // Model, while editing
  DBEdit* DBEdit6;  // Satis_Fiyat1
  QToolButton *SpeedButton1, *SpeedButton5, *SpeedButton7, *SpeedButton9;

  // The details page.
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  DBEdit* salePrice[4];        // DBEdit7 .. DBEdit10: Satis_Fiyat1 .. 4
  DBLookupCombo* saleVat[4];   // DBLookupComboBox4 .. 7: Kdv_Orani .. Kdv_Orani4
  DBComboBox* saleVatState[4];  // DBComboBox1 .. 4: Kdv_Durum .. Kdv_Durum4
  DBEdit* purchasePrice[2];     // DBEdit11, DBEdit12: Alis_Fiyat1, 2
  DBLookupCombo* purchaseVat[2];  // DBLookupComboBox8, 9: Alis_Kdv1, 2
  DBComboBox* purchaseVatState[2];  // DBComboBox5, 6: Alis_Kdv_Durum1, 2
  DBEdit* DBEdit13;  // Iskonto
  DBEdit* DBEdit14;  // Onceki_Mal_Alis
  DBEdit* DBEdit15;  // Kritik
  DBEdit* totals[5];  // DBEdit16 .. DBEdit20: Gelen_Mal, Gelen_Iade, Cikan_Mal, Cikan_Iade, Devir
  DBEdit* DBEdit21;   // Kalan_Mal
  // The accounting page: the eight account codes of the card's extra-codes
  // row (TableStok_Kod), each masked by the chart; F5 in one picks from the
  // chart.
  QWidget* TabSheet2;
  DBEdit* accountCodes[8];  // DBEditMuh1 .. 8, in the order of kAccountCodeFields
  void pickAccountCode(DBEdit* edit);

  // Buttons.
  QPushButton *btnYeni, *BtnKaydet, *btnDegis, *BtnSil, *Btniptal, *BitBtn1, *BitBtn5, *BitBtn7, *BitBtn2;
  // The customers' discounts on the card shown (TFormStok_Mus_Ind, mode "Stok").
  QPushButton* BitBtnMus_Ind = nullptr;
  void BitBtnMus_IndClick();
  QToolButton *SpeedButton10, *SpeedButton11, *SpeedButton12, *SpeedButton13;

  // The command bar "Rapor".
  QToolBar* dxBarManager1Bar1;
  QAction *dxBarButtonStok, *dxAlis_Bilgi, *dxBarButtonGrup, *dxBarButtonSeri, *dxBarButtonDepo,
      *dxBarButtonDisVeri, *dxBarButtonAra, *dxBarButtonResim;

  EntryActions* actions;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void FormShow();
  void applyPriceRights();
  // Re-points the card at the first row of sql (with :Mal_Kod the code
  // shown); with none, keeps the card shown.
  void navigate(const QString& sql, bool fromShownCode);
  bool serviceCard(const QString& message);
  void checkBarcode();
  void followBrand();
  bool handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus);
  void showPage(int step);

  int listener_ = 0, treeListener_ = 0;
  bool shown_ = false;
  bool unlocked_ = false;
};

extern TFormStok* FormStok;
