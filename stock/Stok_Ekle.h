// The quick stock card "Ürün Ekle": a small modal editor of the card that
// DataModule2->TableStok holds when it is shown, opened from windows where
// the user works on something else (a document line with an unknown code,
// the stock search, the stock reports). The window never owns the card: the
// opener positions TableStok (or asks the registry to, see stock/README.md
// "The quick stock card"), the window shows that row in edit and, on OK,
// leaves the saved card current; any other close gives up the edit.
//
// Result: QDialog::Accepted when the card was saved or was shown without
// editing (a card that names a service fee), Rejected when it was cancelled.
// The "choice" property holds the card's code after OK.
//
// Its controls carry the component names the layout rows of
// Component_Control (window "FormStokEkle") use.
#pragma once
#include <QDialog>

class DBComboBox;
class DBEdit;
class DBLookupCombo;
class EntryActions;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
struct WindowRequest;

class TFormStokEkle : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStokEkle(QWidget* parent = nullptr);
  ~TFormStokEkle() override;

  // Positions TableStok as the request asks (stock/README.md): the card of
  // request.key; mode "Yeni" a new row with the presets of extra
  // ("Mal_Kodu", "Mal_Adi", "Hizmet"); mode "Kopya" an unposted copy of
  // the card of request.key. Without a key or mode the card stays where the
  // opener left it. Throws UserError when the card of the key is missing.
  void positionCard(const WindowRequest& request);

  void BitBtn1Click();  // OK (F2)
  void BitBtn5Click();  // İptal (Esc)
  // The units, extra barcodes and alternative names of the card: each saves
  // the card first and opens nothing when the save is refused.
  void BitBtn6Click();       // "Birim": TFormUrun_Birim
  void BitBtn7Click();       // "Barkod": TFormBarkod
  void BitBtn8Click();       // "Ürün İsimleri": TFormUrun_Isim
  void SpeedButton1Click();  // the group window, modal
  void SpeedButton4Click();  // the brand and model window, modal
  void SpeedButton9Click();  // a model of the card's brand

  // Header.
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  DBEdit* DBEdit1;                    // Mal_Kodu
  DBEdit* DBEdit2;                    // Mal_Adi
  DBEdit* DBEdit12;                   // Barkod
  DBLookupCombo* DBLookupComboBox1;   // Mal_Grubu
  DBEdit* DBEdit8;                    // Birim
  DBLookupCombo* DBLookupComboBox10;  // Marka
  DBLookupCombo* DBLookupComboBox6;   // Model, while the card is edited
  DBEdit* DBEdit23;                   // Model, read-only, while it is not
  DBEdit* DBEdit13;                   // Satis_Fiyat1
  QToolButton *SpeedButton1, *SpeedButton4, *SpeedButton9;

  // The page "Genel Bilgiler".
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  DBEdit* totals[6];  // DBEdit41 .. DBEdit46: Kalan_Mal, Gelen_Mal, Gelen_Iade, Cikan_Mal, Cikan_Iade, Devir
  DBEdit* DBEdit40;   // Kritik
  DBEdit* DBEdit27;   // Iskonto
  DBEdit* DBEdit20;   // Onceki_Mal_Alis: the purchase discount
  DBEdit *DBEdit25, *DBEdit26, *DBEdit3, *DBEdit4;  // Satis_Fiyat1 .. Satis_Fiyat4
  DBEdit *DBEdit7, *DBEdit9;                        // Alis_Fiyat1, Alis_Fiyat2
  // Rates (DBLookupComboBox11 .. 16) and VAT states (DBComboBox1 .. 6) of
  // the four sale prices, then of the two purchase prices.
  DBLookupCombo* vatRates[6];  // Kdv_Orani .. Kdv_Orani4, Alis_Kdv1, Alis_Kdv2
  DBComboBox* vatStates[6];    // Kdv_Durum .. Kdv_Durum4, Alis_Kdv_Durum1, Alis_Kdv_Durum2

  // Buttons.
  QPushButton *BitBtn1, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8;

  EntryActions* actions;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void FormShow();
  void FormActivate();
  void startEditing();
  void showModelControls();
  void openCardList(const QString& windowClass, const QString& caption);
  bool handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus);
  void showPage(int step);

  int listener_ = 0;
  bool shown_ = false;
  bool serviceCard_ = false;
};

extern TFormStokEkle* FormStokEkle;
