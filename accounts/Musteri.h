// The customer card "Cari Kart Tanımları": one card of the shared customer
// dataset DataModule2->TableMusteri at a time, created, changed, deleted and
// found, with the running balance of its account below the pages. The
// dataset's rules (data/Musteri.cpp) hold the defaults, the numbering, the
// register row in Cari_Kod, uniqueness and the delete cascade; the window
// adds the required-field checks, the button states, the guard against
// renumbering or deleting a card with movements, and the links to the
// neighbouring windows.
//
// A child window of the frame that exists once (FormMusteri is nullptr
// while it is closed). Layout rows of Component_Control for "FormMusteri"
// apply to its controls (accounts/MusteriSayfalari.h names them).
//
// Windows of other subsystems it opens by name, and what each request
// carries:
// - "TFormMusAra" (F11), modal: extra "disabled" {"BitBtn1", "BitBtn3"}; its
//   choice (a row map: Musteri_No, "Label5", "Label6") positions the card.
// - "TFormFatura_Ara" (F4), modal: extra "Cari_Kod", "Ad", "Soyad" for its
//   edits, "Listele" true (list at once), "hidden" the captions of the
//   commands it hides ("Hepsi Peşin (F9)", "Fatura Kopyala (F8)", "Faturayı
//   Sil", "OK (F2)"), "gridShorterBy" 135.
// - "TFormStok_Takip" (Ctrl+H): mode "Müşteriye Göre", key the Musteri_No.
// - "TFormMorva_Conv" (the hidden "Convert", shown by Ctrl+F9), modal.
// - the statement's windows: see customercard::Statement.
#pragma once
#include <QWidget>

#include "accounts/MusteriSayfalari.h"

class DBNavigator;
class EntryActions;
class QPushButton;

class TFormMusteri : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMusteri(QWidget* parent = nullptr);
  ~TFormMusteri() override;

  void btnYeniClick();     // F8
  void BtnKaydetClick();   // F2
  void btnDegisClick();    // F7
  void BtnsilClick();      // Ctrl+F10
  void BtniptalClick();    // Esc while editing
  void BitBtn1Click();     // Esc while browsing: close
  void SpeedButton1Click();  // F11: find a customer
  void BitBtn3Click();     // F4: the customer's invoices
  void BitBtnMorva_ConvClick();
  void stockTracking();    // Ctrl+H
  void BitBtn9Click();     // F9: previous page
  void BitBtn10Click();    // F10: next page
  void margin();           // "Satış Oranına Göre" clicked

  // Buttons for browsing (true) or editing (false).
  void Buton_Enabled(bool browse);
  // "Yeni", "Degis", "Kaydet" or "IPTAL": what the card did last.
  QString Kart_Modu;

  customercard::Pages pages;
  customercard::Statement* statement;
  QPushButton *btnYeni, *BtnKaydet, *btnDegis, *Btnsil, *Btniptal, *BitBtn1, *BitBtn3, *BitBtn9, *BitBtn10,
      *BitBtnMorva_Conv;
  // The card's addresses, stock discounts and mail-order numbers, while browsing.
  QPushButton *BitBtnAdres = nullptr, *BitBtnStok_Ind = nullptr, *BitBtnMail_Order = nullptr;
  // Opens one of those lists modally on the card shown.
  void openCustomerList(const QString& windowClass);
  DBNavigator* DBNavigator1;  // first, prior, next, last
  EntryActions* actions;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void FormShow();
  bool handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus);

  int listener_ = 0;
  bool shown_ = false;
};

extern TFormMusteri* FormMusteri;
