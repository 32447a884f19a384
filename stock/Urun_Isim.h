// The other names of the card current in DataModule2->TableStok under which
// it can appear on documents, over DataModule2->ADOQueryUrun_Isim (its
// rules, data/Stok_Parametre.cpp, give a new row the card's code and stand
// on a saved row again). The row of the card's own name ("Gercek_Ad"
// "True"), which the card's save keeps, is not deleted here.
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class EntryActions;
class QPushButton;

class TFormUrun_Isim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormUrun_Isim(QWidget* parent = nullptr);
  ~TFormUrun_Isim() override;

  DataGrid* DBGrid1;          // Urun_Kodu (read-only), Urun_Ad
  DBEdit* DBEdit1;            // Urun_Ad, upper case
  QPushButton* BitBtnYeni;    // "&Yeni (F8)"
  QPushButton* BitBtnKaydet;  // "&Kaydet (F2)"
  QPushButton* BitBtnDegis;   // "Değiştir (F7)"
  QPushButton* BitBtnSil;     // "Sil (Ctrl+F10)"
  QPushButton* BitBtniptal;   // "&İptal (Esc)"
  QPushButton* BitBtnKapat;   // "&Kapat"
  EntryActions* actions;

  // Reopens the names (unless one is being edited).
  void FormCreate();
  // An empty name only takes the focus; a save that fails is told as
  // "Ürün İsim Kontrolü" and the name keeps the focus.
  void BitBtnKaydetClick();
  // The card's own name is refused; another after a question.
  void BitBtnSilClick();

  void done(int result) override;

 private:
  void Buton_Durum();
};
