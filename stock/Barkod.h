// The extra barcodes of the card current in DataModule2->TableStok, over
// DataModule2->TableBarkod (its rules, data/Stok_Parametre.cpp, give a new
// row the card's code and refuse a barcode another row holds), with the
// card's main barcode, step and count edited in place on the card's record.
// "Düzenle" makes the card's series of barcodes from them, saving the card
// with it.
//
// Nothing is changed while the serial-number register holds rows of the
// card marked "False" (used). A row is saved when the grid is left or the
// window closes.
#pragma once
#include <QDialog>
#include <QList>
#include <functional>

class DataGrid;
class DBEdit;
class DBNumberEdit;
class EntryActions;
class QPushButton;

class TFormBarkod : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBarkod(QWidget* parent = nullptr);
  ~TFormBarkod() override;

  DBEdit* DBEdit1;             // Stok.Barkod, "İlk Barkod Değeri"
  DBNumberEdit* DBEdit2;       // Stok.Barkod_Artim, "Artım Oranı"
  DBNumberEdit* DBEdit3;       // Stok.Mal_Cesiti, "Adet"
  DBEdit* DBEdit4;             // Stok.Mal_Adi, "Mal Adı"
  DBEdit* DBEdit5;             // Stok.Mal_Grubu, "Mal Grubu"
  DataGrid* DBGrid1;           // TableBarkod: Stok_Kodu (read-only), Barkod; Durum hidden
  QPushButton* BitBtnDuzenle;  // "&Düzenle"
  QPushButton* BitBtnTemizle;  // "&Temizle"
  QPushButton* BitBtnSil;      // "&Sil"
  QPushButton* BitBtnKapat;    // "&Kapat"
  EntryActions* actions;       // Enter to the next control, Esc closes

  // Reopens the card's barcodes (unless one is being typed).
  void FormCreate();
  // Whether the card's barcodes may be changed: false, after the warning,
  // when the serial-number register holds used rows of the card.
  bool Barkod_Kontrol();
  // Every extra barcode of the card is deleted and the main barcode is
  // written as the one extra barcode.
  void BitBtnTemizleClick();
  // "Temizle", then the main barcode plus 1 .. Mal_Cesiti - 1 steps of
  // Barkod_Artim, until a barcode is refused.
  // Both save the card's pending change (its main barcode, step and count
  // typed here) with the barcodes they write, in one transaction.
  void BitBtnDuzenleClick();
  // Deletes the current barcode after a question.
  void BitBtnSilClick();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void writeBarcodes(bool series);
  bool appendBarcode(const QString& barkod, QList<std::function<void()>>& told);
};
