// The 25 detail texts of the stock card (Stok_Detay, one row per card, the
// shared DataModule2->ADOQueryStok_Detay that follows DataModule2->TableStok),
// each under its caption. The captions are one row for every card
// (Stok_Detay_Caption, DataModule2->ADOQueryStok_Detay_Caption); texts 13 and
// 14 hold a customer's number and name, chosen in the customer search
// (TFormMusAra, opened by name) and shown under fixed labels.
//
// The opener positions the stock card on the product, then opens the window
// modally. The texts take input only after "Değiştir"; "Kapat" leaves a
// pending edit as it is (neither saved nor given up).
#pragma once
#include <QDialog>

class DBEdit;
class EntryActions;
class QLabel;
class QPushButton;

class TFormStok_Detay_Aciklama : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTexts = 25;

  explicit TFormStok_Detay_Aciklama(QWidget* parent = nullptr);
  ~TFormStok_Detay_Aciklama() override;

  // DBEdits[i] (objectName "DBEdit<i+1>"): Stok_Detay.Aciklama<i+1>; text 13
  // is read-only. Labels[i] ("Label<i+1>"): its caption.
  DBEdit* DBEdits[kTexts];
  QLabel* Labels[kTexts];
  QPushButton* SpeedButton1;  // the customer search for texts 13 and 14
  QPushButton* BitBtnDegis;   // "Değiştir"
  QPushButton* BitBtnKaydet;  // "Kaydet"
  QPushButton* BitBtniptal;   // "İptal"
  QPushButton* BitBtnKapat;   // "Kapat"
  EntryActions* actions;

  // Edits the card's detail row (a card without one gets a new row) and
  // focuses the first text.
  void BitBtnDegisClick();
  void BitBtnKaydetClick();
  void BitBtniptalClick();
  // The customer search ("Cari Kart Arama"); on OK the row is edited as by
  // "Değiştir" and texts 13 and 14 take the customer's Musteri_No and Ad.
  void SpeedButton1Click();
  // Captions from the caption row: texts 13 and 14 keep their fixed labels.
  void Basliklari_Goster();
  void Buton_Durum();

 private:
  int listener_ = 0;
  int captionListener_ = 0;
};
