// The units of the card current in DataModule2->TableStok: each unit with
// how many main units it holds, its price, currency, label flag and barcode,
// typed straight into the grid over DataModule2->TableUrunBirim (the rules
// of that dataset, data/Birim.cpp, give a new row its defaults, put back an
// unknown currency and refuse a unit twice or one in use). A row is saved
// when the grid is left or the window closes.
//
// Modal: F2 closes it with Accepted, "İptal" and Esc with Rejected; both
// save the row being typed.
#pragma once
#include <QDialog>

class DataGrid;
class EntryActions;
class QLabel;
class QPushButton;

class TFormUrun_Birim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormUrun_Birim(QWidget* parent = nullptr);
  ~TFormUrun_Birim() override;

  DataGrid* DBGrid1;      // TableUrunBirim: Birim, Miktar, Ana_Birim, Fiyat, Doviz, Etiket, Barkod (Kat_sayi hidden)
  QLabel* Label1;         // "F5 GENEL ARA"
  QPushButton* BitBtn1;   // "Sil"
  QPushButton* BitBtn2;   // "Hesap Makinesi(F7)"
  QPushButton* BitBtn3;   // "İptal"
  EntryActions* actions;  // Enter to the next cell, Esc

  // Reopens the units of the card (unless a row is being typed).
  void FormCreate();
  // Deletes the current unit after a question; nothing for an empty list
  // or the card's main unit.
  void BitBtn1Click();
  // The calculator on the row's quantity; its result becomes the quantity.
  void BitBtn2Click();
  // F5 in the currency column: the currency picker; in the label column:
  // "Evet" or "Hayır".
  void F5Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
