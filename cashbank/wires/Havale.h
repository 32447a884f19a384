// The wire transfer windows: TFormGidenHavale ("Giden Havale İşlemleri",
// money the firm sends to a current account, by wire from one of its bank
// accounts or out of the cash desk) and TFormHavale ("Gelen Havale
// İşlemleri", money an account sends to a bank account of the firm). One
// window serves both; the wire's datasets and rules are its `havale`
// (cashbank/wires/Havale_Fisi.h), the steps through the kind's wires, the
// bank-account pick and the delete its slip controller `fis`
// (cashbank/slips/Banka_Fisi.h).
//
// Opened by the main menu's "Giden Havale" and "Gelen Havale", a new window
// each time; it publishes its kind table TableIslem_Turu (standing on its
// kind) and shows the kind's first wire by date and number.
//
// The header: the account (pick SpeedButton5: TFormCari_Ara), the date, the
// receipt number, for an outgoing wire the receiver's account, bank and
// branch, the total of the lines in the wire's currency and the account's
// amount in its own; the "Banka"/"Kasa" switch of an outgoing wire with the
// firm's bank account (pick SpeedButton6: TFormBankaHesapAra) and its amount
// in the bank's currency, shown only while paid by bank; an incoming wire's
// value date ("Valör") and the firm's account; the description and the two
// accounting codes. The lines (DBGrid1): "Açıklama", "Tutar".
//
// Keys: F8 "Yeni" (the first wire shown, a new one begun and the account
// pick opened), F2 "Kaydet" (the header, then the line; what the header
// lacks is told and its pick or field follows), Ctrl+F10 "Sil", Esc
// "İptal" (the line and the header typed given up) or "Kapat", Insert
// "Satır Ekle", F10 "Satır Sil", F12 "Kalan Cari" (the account's
// balances), F11 "Ara" (TFormGHavaleAra for the kind), Ctrl+L the
// calculator, Space "000" in a number, Enter the next control (cell), Up and
// Down the previous or next control. Going into the lines saves the header
// typed; leaving them saves the line typed.
#pragma once
#include <QWidget>

#include "cashbank/wires/Havale_Fisi.h"

class BankaFisi;
class DataGrid;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumberEdit;
class EntryActions;
class QGroupBox;
class QPushButton;
class QToolButton;

class HavaleWindow : public QWidget {
  Q_OBJECT
 public:
  ~HavaleWindow() override;

  BankaFisi* fis;      // made before havale, which works on its record
  Havale_Fisi havale;  // the wire's datasets and rules
  Dataset& TableIslem_Turu;
  Dataset& TableHavale;
  Dataset& TableHavaleAlt;

  // The account.
  QGroupBox* GroupBox1;
  DBEdit* DBEdit1;  // "Müşteri No", Musteri
  QToolButton* SpeedButton5;
  DBEdit* DBEdit2;  // "Cari Kod", Car_Kod
  DBEdit* DBEdit3;  // "Ad", Ad
  DBEdit* DBEdit4;  // Soyad
  DBEdit* DBEdit5;  // "Telefon", Tel
  // The wire.
  QGroupBox* GroupBox2;
  DBDateEdit* DBDateEdit1;              // "Tarih", Tarih
  DBDateEdit* DBDateEdit2 = nullptr;    // "Valör", Vade_Tarihi (incoming)
  DBEdit* DBEdit6;                      // "Makbuz No", Kayit_Numara
  DBEdit* DBEdit7;                      // "Hesap No": K_Hesap_No (outgoing), Hesap_No (incoming, picked)
  QToolButton* SpeedButton6 = nullptr;  // the bank-account pick beside it (incoming)
  DBEdit* DBEdit8;                      // "Banka", BankaG
  DBEdit* DBEdit9;                      // "Şube", SubeG
  DBNumberEdit* DBEdit10;               // "Toplam", Tutar
  DBEdit* DBEdit11;                     // its currency: K_Doviz (outgoing), Kur (incoming)
  DBNumberEdit* DBEdit12;               // "Cari Toplam" Cari_Toplam (outgoing), "Cari Tutar" Cari_Tutar (incoming)
  DBEdit* DBEdit13;                     // the account's currency, Donusen_Cari_Kur
  // The firm's bank account of an outgoing wire.
  QGroupBox* GroupBox3 = nullptr;
  DBCheckBox* DBCheckBox1 = nullptr;                                       // "Banka"/"Kasa", BankaHav
  DBEdit* DBEdit14 = nullptr;                                              // "Hesap No", Hesap_No
  DBEdit* DBEdit15 = nullptr;                                              // "Banka", B_Banka
  DBEdit* DBEdit16 = nullptr;                                              // "Şube", B_Sube
  DBNumberEdit* DBEdit17 = nullptr;                                        // "Toplam", Bizim_Toplam
  DBEdit* DBEdit18 = nullptr;                                              // its currency, B_Kur
  DBMemo* DBMemo1;                                                         // "Açıklama", Aciklama
  DBEdit* DBEdit19;                                                        // "Cari Muhasebe Kodu", Cari_Muh_Kod
  DBEdit* DBEdit20;                                                        // "Muhasebe Kodu", Muhasebe_Kodu
  DataGrid* DBGrid1;                                                       // the lines: Aciklama ("Açıklama"), Tutar
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;  // first, previous, next, last
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnSil, *BitBtnIptal, *BitBtnSatirEkle, *BitBtnSatirSil, *BitBtnKalanCari,
      *BitBtnAra, *BitBtnKapat;
  EntryActions* actions;

  // The commands, as their buttons and keys run them.
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnSilClick();
  void BitBtnIptalClick();
  void BitBtnSatirEkleClick();
  void BitBtnSatirSilClick();
  void BitBtnKalanCariClick();
  void BitBtnAraClick();
  // The account pick; false when nothing was picked.
  bool Cari_Sec();
  // The firm's bank-account pick (outgoing: only while paid by bank).
  bool Banka_Sec();

  // The button states while the header is browsed (true) or typed.
  void Buton_Enabled(bool browsing);
  // The button states while the line is browsed (true) or typed.
  void Satir_Buton_Enabled(bool browsing);
  // Incoming: with Ayar_Cari_Degistir "True" the account pick only for a
  // new wire.
  void Cari_Secim_Durumu();
  // Outgoing: the switch's caption, the bank box shown or emptied, its pick.
  void Banka_Kasa_Durumu();

 protected:
  HavaleWindow(QWidget* parent, Havale_Fisi::Yon yon);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void updateStates();
  // Saves what is typed: a pending header (its lacks told, with the pick or
  // the field that follows), then a pending line.
  void kaydet(bool followUps);
  void focusLines();
  int headerListener_ = 0, lineListener_ = 0;
  bool bankBound_ = true;
};

class TFormGidenHavale : public HavaleWindow {
  Q_OBJECT
 public:
  explicit TFormGidenHavale(QWidget* parent = nullptr);
  ~TFormGidenHavale() override;
};

class TFormHavale : public HavaleWindow {
  Q_OBJECT
 public:
  explicit TFormHavale(QWidget* parent = nullptr);
  ~TFormHavale() override;
};

// The open outgoing and incoming wire windows (the last made); empty once
// closed.
extern TFormGidenHavale* FormGidenHavale;
extern TFormHavale* FormHavale;
