// What the two customer cards share: the four pages over the fields of the
// shared card dataset DataModule2->TableMusteri ("Genel Bilgiler", "Diğer
// Bilgiler", "Finans Yapısı", "Açıklama"), the save checks, the running
// balance of the card's account (the statement ADOQueryExtra with its grid
// and edits) and the links the statement offers. TFormMusteri
// (accounts/Musteri.h) and TFormMusteri_Modal_Ekle
// (accounts/Musteri_Modal_Ekle.h) build their windows from these pieces;
// the controls carry the same component names in both, so a layout row of
// Component_Control means the same control in either window.
//
// The statement lists the account's own ledger rows (GCari, Tur "Cari") in
// the card's currency, leaving out the detail rows of Kayit_Tur "M",
// ordered by date, due date (an empty one first, on every engine) and
// record number, in the order of an index (no sort); Toplam_Bakiye is the
// balance after the row, a running total of Satir_Bakiye summed as the rows
// are read, so reading an account costs one pass over its rows. The code,
// currency and constants are bound parameters.
#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "platform/DataControls.h"

class Dataset;
class DataGrid;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace customercard {

// A data control the window may switch off besides its dataset's state: the
// number and code edits (open while a card is inserted, or changed without
// movements), the price list and discount while the card sells by margin.
template <class Control>
class Switchable : public Control {
 public:
  explicit Switchable(QWidget* parent) : Control(parent) {}
  void setAllowed(bool on) {
    allowed_ = on;
    this->refresh();
  }
  bool allowed() const { return allowed_; }

 protected:
  void showState(bool enabled, bool writable) override { Control::showState(enabled && allowed_, writable); }

 private:
  bool allowed_ = true;
};

using KeyEdit = Switchable<DBEdit>;

// The pages and every control on them. Component names (objectName) in
// brackets; the full card alone has the search button and the switches
// "Gerçek Kişi", "Alıcı" and "Satıcı".
struct Pages {
  QTabWidget* PageControl1 = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
  KeyEdit* DBEdit1 = nullptr;  // Musteri_No
  KeyEdit* DBEdit2 = nullptr;  // Cari_Kod
  DBLookupCombo* DBLookupComboBox1 = nullptr;  // Firma, from Firma_Tipleri
  DBEdit *DBEdit3 = nullptr, *DBEdit4 = nullptr;  // Ad, Soyad
  DBEdit *DBEdit5 = nullptr, *DBEdit6 = nullptr;  // Tel, Mus_Fax
  DBEdit *DBEdit7 = nullptr, *DBEdit8 = nullptr, *DBEdit9 = nullptr;  // Adres1, Adres2, Posta_Kod
  DBEdit *DBEdit10 = nullptr, *DBEdit11 = nullptr, *DBEdit12 = nullptr, *DBEdit13 = nullptr;  // Semt, Ilce, Il, Mus_Ulke
  DBEdit *DBEdit14 = nullptr, *DBEdit15 = nullptr;  // Vergi_Daire, Vergi_no
  DBEdit* DBEdit16 = nullptr;                       // Ozel_Kod
  DBCheckBox* DBCheckBox1 = nullptr;                // Sahis (full card)
  DBCheckBox *DBCheckBox2 = nullptr, *DBCheckBox3 = nullptr;  // Alici, Satici (full card, hidden)
  QToolButton* SpeedButton1 = nullptr;              // search (full card)
  QPushButton *BitBtn5 = nullptr, *BitBtn11 = nullptr;  // district and province pickers
  // "Diğer Bilgiler"
  DBEdit *DBEdit17 = nullptr, *DBEdit18 = nullptr;  // Yetkili_Adi, Yetkili_Soyad
  DBLookupCombo* DBLookupComboBox2 = nullptr;       // Konumu, from Konum
  DBEdit *DBEdit19 = nullptr, *DBEdit20 = nullptr, *DBEdit21 = nullptr, *DBEdit22 = nullptr;  // Yetkili_Tel, _Fax, _Email, FirmaWeb
  // "Finans Yapısı"
  DBCheckBox* DBCheckBox4 = nullptr;                   // Satis_Tipi: "Satış Oranına Göre"
  Switchable<DBNumberEdit>* dxDBSpinEdit1 = nullptr;   // Satis_Oran
  Switchable<DBEdit>* DBEdit23 = nullptr;              // Indirim_Orani
  Switchable<DBComboBox>* DBComboBox1 = nullptr;       // Satis_Fiyat: the four price lists
  DBEdit* DBEdit24 = nullptr;                          // Kredi_Limit
  DBEdit* DBEdit25 = nullptr;                          // Vade_Opsiyon
  DBComboBox* DBComboBox2 = nullptr;                   // Opsiyon_Turu: Gün, Hafta, Ay, Yıl
  DBEdit* DBEdit26 = nullptr;                          // HESAP_NO
  DBEdit* DBEditMuh_Kod = nullptr;                     // Muh_Kod, masked by the chart
  QPushButton* SpeedButtonMuh_Kod = nullptr;           // Muh_Kod from the chart picker (F5 in the box)
  // "Açıklama"
  DBMemo* DBMemo1 = nullptr;          // Aciklama
  DBEdit* DBEdit27 = nullptr;         // Kara_Kutu_Acik
  DBCheckBox* DBCheckBox5 = nullptr;  // Islem_Yapma

  // Number and code take input while a card is inserted, or while it is
  // changed and no movement carries its code (keysOpen, set by beginChange;
  // cleared when the card is browsed again).
  bool keysOpen = false;
  void applyKeyLocks();
};

// Builds the pages into owner over TableMusteri; fullCard adds the search
// button and the full card's switches, and names the name label "İsim"
// rather than "Ad".
Pages buildPages(QWidget* owner, bool fullCard);

// The chart picker for the card's account code, while the card is typed:
// the full code picked goes into Muh_Kod; the focus goes back to its box.
void pickAccountCode(DBEdit* box, QWidget* owner);

// Fills the price-list and term-unit boxes with their texts.
void fillChoiceLists(const Pages& p);

// Shows the page step pages on from the current one; nothing past either end.
void showPage(QTabWidget* pages, int step);

// What a save came to: saved, stopped by a check, or refused by the dataset.
enum class Outcome { Saved, Checked, Refused };

// The save of either card: the mode (kept in mode, "Yeni" or "Degis"), the
// checks that end with the focus on the edit and no message (an empty
// number or code only while numbers are drawn and the card is new; an
// empty name never), then the post. A refused post shows the "Şahıs Kodu"
// warning and puts the focus on the number edit with its text selected; the
// card stays in editing. Checked: a check stopped the save.
Outcome save(const Pages& p, QString& mode);

// Whether any money movement (Cari) carries the account code.
bool accountInUse(const QString& cariKod);

// What either card reads when it is made: the currencies and the lists its
// boxes offer (company types, locations), read again unless being edited.
void openLists();
// Follows the shared card for a window: the credit limit in the price
// format whenever the card is read, the number and code locks with its
// state. Returns the listener, which the window removes when it goes.
int followCard(Pages& p);

// "Değiştir (F7)" of either card: mode "Degis" and the card into editing,
// its number and code open when no movement carries its code. False when
// there is no card, or it is being edited already.
bool beginChange(Pages& p, QString& mode);

// The district and province pickers (TFormBankaAra over Semt and
// Il_Bilgileri). copyAlways: the district goes into the card even when the
// picker was cancelled (the modal card's way).
void pickDistrict(QWidget* owner, bool copyAlways);
void pickProvince(QWidget* owner);

// The kinds of ledger row whose source document has lines to show.
const QStringList& documentKinds();

// The Bakiye column's colours: a negative balance on lime, a zero one on
// yellow, a positive one on the grid's own colour (invalid QColor).
QColor balanceColor(const QVariant& balance);

// The running balance of one account and the controls that show it.
class Statement : public QObject {
  Q_OBJECT
 public:
  // Builds the statement's grid, edits and buttons into owner.
  explicit Statement(QWidget* owner);
  ~Statement() override;

  // The statement's rows: Kayit_No, Tarih, Vade, Islem_Turu, Fatura,
  // Aciklama, Ana_Table, Borc, Alacak, Satir_Bakiye, Toplam_Bakiye.
  Dataset& ADOQueryExtra();
  // Gives q the statement, its constant parameters and the running
  // balance; Cari_Kod and Doviz2 are bound by whoever opens it.
  static void prepareQuery(Dataset& q);

  // Refreshes the statement of the card's account while "Hesap Extrası" is
  // down: closed when testEmpty and no card is there, or when the signed-in
  // user may not see balances; otherwise read again for the card's code and
  // currency, and the balances per currency and kind read into
  // DataModule1->QueryVadeSiz_Kont.
  void Extre_Ac(bool testEmpty);
  // Whether the current row's document has lines to show ("Detay Göster").
  bool detailAvailable() const;

  void BitBtn15Click();  // "Detay Göster (F3)": TFormFat_Ara_Det
  void BitBtn12Click();  // "Excel'e Aktar"
  void BitBtn13Click();  // "Hesap Extresi (F6)": TFormDevirliCariDokum
  void BitBtn2Click();   // "Cari Yapısı (F12)": the balances and the due accounts
  // The statement's keys in the card that holds it: F3, F6 and F12 while
  // their buttons are enabled and shown, Space in the grid as F3. True when
  // the key was taken.
  bool handleKey(int key, QWidget* focus);

  DataGrid* dxDBGrid1;                      // band "Hesap Extresi"
  DBEdit *DBEdit28, *DBEdit29, *DBEdit30;   // the row's Fatura, Islem_Turu, Aciklama
  DBEdit *DBEdit31, *DBEdit32, *DBEdit33;   // Borc, Alacak, Kalan of QueryVadeSiz_Kont
  QToolButton* SpeedButton2;                // "Hesap Extrası", a toggle
  QPushButton *BitBtn2, *BitBtn12, *BitBtn13, *BitBtn15;
  QWidget* panel;                           // the whole statement, for the window's layout

 private:
  void followRow();
  void bindBalances(bool on);
  struct Private;
  std::unique_ptr<Private> d;
  QWidget* owner_;
};

}  // namespace customercard
