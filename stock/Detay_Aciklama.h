// The stock search by the cards' detail texts: one box per detail text
// (Stok_Detay.Aciklama1..25) under its caption (Stok_Detay_Caption; texts
// 13 and 14 hold a customer's number and name). "Ara" hands the search the
// cards whose detail texts contain every text typed (all cards with detail
// texts when none is typed) and the window stays open; "Kapat" closes it.
//
// Each "Ara" emits searched() with the condition and keeps it as the
// window's "choice" (a QVariantHash: "where" on Stok with :named
// parameters, "params" name -> value); the window closes accepted when
// "Ara" ran at least once, so an opener through windows::exec lists by the
// last search after it closes.
#pragma once
#include <QDialog>
#include <QVariantHash>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormDetay_Aciklama : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTexts = 25;

  explicit TFormDetay_Aciklama(QWidget* parent = nullptr);
  ~TFormDetay_Aciklama() override;

  // Edits[i] ("Edit<i+1>", tag i+1) searches Aciklama<i+1>; Labels[i] is
  // its caption.
  QLineEdit* Edits[kTexts];
  QLabel* Labels[kTexts];
  QPushButton* BitBtn1;  // "Ara"
  QPushButton* BitBtn2;  // "Kapat"

  void BitBtn1Click();
  // Esc closes as "Kapat" does.
  void reject() override;
  // The condition of the texts typed.
  QVariantHash Kosul() const;

 Q_SIGNALS:
  void searched(const QVariantHash& condition);

 private:
  bool searchedOnce_ = false;
};
