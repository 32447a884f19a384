// The modal customer card "Cari Kart": the card that pickers and document
// windows open to add a customer on the spot or to change the one they
// stand on. It edits the row DataModule2->TableMusteri holds when it is
// shown and closes with OK after a save (the saved card stays current);
// İptal, Esc and the close box give up the edit and close with Cancel.
//
// Opened by name (accounts/AccountsWindows.cpp positions the card):
//   mode "Yeni"             a new row, preset from extra "Musteri_No" and "Ad"
//   key + extra "keyField"  the card whose Musteri_No or Cari_Kod is key; a
//                           key that finds none says "Belirtilen Müşteri
//                           Bulunamadı" and the card does not open
//   neither                 the row the opener left current
// The choice after OK: a map of the saved card's Musteri_No, Cari_Kod, Ad
// and Soyad.
//
// Its controls carry the names of the full card's (accounts/MusteriSayfalari.h);
// layout rows of Component_Control for "FormMusteri_Modal_Ekle" apply.
#pragma once
#include <QDialog>

#include "accounts/MusteriSayfalari.h"

class EntryActions;
class QPushButton;
struct WindowRequest;

class TFormMusteri_Modal_Ekle : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMusteri_Modal_Ekle(QWidget* parent = nullptr);
  ~TFormMusteri_Modal_Ekle() override;

  // Positions TableMusteri as the request asks (see above) and sets the
  // buttons; false when the key names no card (the user was told).
  bool positionCard(const WindowRequest& request);

  void BtnKaydetClick();  // "&Kaydet (F2)": closes with OK once saved
  void btnDegisClick();   // "Değiştir (F7)"
  void BtniptalClick();   // "&İptal (Esc)": closes with Cancel

  // Buttons for browsing (true) or editing (false).
  void Buton_Enabled(bool browse);
  QString Kart_Modu;

  customercard::Pages pages;
  customercard::Statement* statement;
  QPushButton *BtnKaydet, *btnDegis, *Btniptal;
  EntryActions* actions;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  bool handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus);

  int listener_ = 0;
  bool shown_ = false;
};

extern TFormMusteri_Modal_Ekle* FormMusteri_Modal_Ekle;
