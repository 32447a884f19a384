// The transfer voucher window ("Virman"): one voucher at a time, its header
// above, its lines in a grid, its totals and the two balances below, its
// commands on the bar "Virman" at the bottom. The window owns the voucher's
// datasets and rules (fis, cashbank/vouchers/Virman_Fisi.h) and adds what
// is the window's: the layout, the commands and their keys, the command
// states, the titles of the grid's code and name columns per line kind, the
// pickers of the grid's columns, the balance boxes, the refusal to close an
// unbalanced voucher, the rate window, the print and the search.
//
// Opened by the main menu's "Virman İşlemleri" (a "once" command): one
// window; it shows the first voucher. While it is open and its balance box
// Edit1 does not read "(=) 0" the program refuses to quit.
#pragma once
#include <QString>
#include <QWidget>

#include "cashbank/vouchers/Virman_Fisi.h"

class DataGrid;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class EntryActions;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;

class TFormVirman : public QWidget {
  Q_OBJECT

 public:
  explicit TFormVirman(QWidget* parent = nullptr);
  ~TFormVirman() override;

  // The voucher's datasets and rules; published under their names
  // (ADOQueryVirman, ADOQueryVirman_Alt, TableIslemKur).
  Virman_Fisi fis;

  // The header.
  DBDateEdit* DBDateEdit1 = nullptr;           // "Tarih", Giris_Tar
  DBEdit* DBEdit1 = nullptr;                   // "Virman No", Virman_no
  DBEdit* DBEdit2 = nullptr;                   // "Belge No", Belge_No
  DBLookupCombo* DBLookupComboBox1 = nullptr;  // "Döviz", Doviz over Para.Kisaltma
  DBEdit* DBEdit3 = nullptr;                   // "Açıklama", Aciklama
  // The lines, in this order: Islem_Tipi ("İşlem Tipi", a pick list),
  // Vade_Tar ("Vade"), Cari_Kod, Cari_Ad, Cari_Soyad (both read-only),
  // Borc ("Borç"), Alacak, Doviz ("Döviz"), Muhasebe_Kodu ("Muhasebe
  // Kodu"), Aciklama ("Açıklama").
  DataGrid* DBGrid1 = nullptr;
  // The totals and the voucher's balance ("Borç Alacak Dengesi").
  DBEdit* DBEdit4 = nullptr;   // "Borç", Borc_Toplam, read-only
  DBEdit* DBEdit5 = nullptr;   // "Alacak", Alacak_Toplam, read-only
  QLineEdit* Edit1 = nullptr;  // the voucher's balance: "(=) 0" when balanced
  // "Muhasebe Dengesi": the lines with an accounting code.
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Edit2 = nullptr;      // "Borç"
  QLineEdit* Edit3 = nullptr;      // "Alacak"
  QLineEdit* Edit4 = nullptr;      // "Borç Alacak Dengesi"
  QPushButton* BitBtn1 = nullptr;  // "Kapat"

  // The bar "Virman" and its commands (the keys in brackets).
  QToolBar* dxBarManager1Bar1 = nullptr;
  QMenu* Kayit1 = nullptr;           // "Kayıt"
  QMenu* Satir1 = nullptr;           // "Satır"
  QAction* Yazdir1 = nullptr;        // "Yazdır" (F4)
  QAction* CiktiDuzenle1 = nullptr;  // "Çıktı Düzenle"
  QAction* KurBilgileri1 = nullptr;  // "Kur Bilgileri" (Ctrl+A)
  QAction* IslemAra1 = nullptr;      // "İşlem Ara" (F11)
  QAction* Iptal1 = nullptr;         // "İptal (Esc)"
  QAction* Sil1 = nullptr;           // "Sil" (Ctrl+F10)
  QAction* Kaydet1 = nullptr;        // "Kaydet" (F2)
  QAction* Yeni1 = nullptr;          // "Yeni" (F8)
  QAction* CariDokum1 = nullptr;     // "Cari Döküm" (F12)
  QAction* SatirSil1 = nullptr;      // "Satır Sil" (F10)
  QAction* SatirEkle1 = nullptr;     // "Satır Ekle" (Insert)
  QAction* IlkKayit1 = nullptr;      // "İlk Kayıt"
  QAction* OncekiKayit1 = nullptr;   // "Önceki Kayıt"
  QAction* SonrakiKayit1 = nullptr;  // "Sonraki Kayıt"
  QAction* SonKayit1 = nullptr;      // "Son Kayıt"

  // The command states while the header is typed (editing true) or not.
  void Baslik_Buton_Enabled(bool editing);
  // The command states while a line is typed or not.
  void Satir_Buton_Enabled(bool editing);
  // The titles of the code and name columns for a line kind ("Cari":
  // "Cari Kodu", "Adı", "Soyadı"; "Kasa": "Kasa Kodu" and none; "Banka":
  // "Hesap No", "Banka", "Şube", the currency column then read-only).
  void Kolon_Basliklari(const QString& kind);
  // F5 and a double click: the picker of the grid column that has the
  // selection (the code by the line's kind, the kind, the accounting code,
  // the currency, the due date); each choice puts a browsed line into
  // editing.
  void Kolon_Sec();
  // The account picker for the line's code; cancelled, a line being
  // inserted gets no code. The grid then stands on the debit.
  void Cari_Sec();
  // The two balance boxes.
  void Denge_Goster();
  void Muhasebe_Dengesi_Goster();

  // The commands, as their menu items and keys run them.
  void Yeni1Click();
  void Kaydet1Click();
  void Sil1Click();
  void Iptal1Click();
  void SatirEkle1Click();
  void SatirSil1Click();
  void CariDokum1Click();
  void KurBilgileri1Click();
  void IslemAra1Click();
  void Yazdir1Click();
  void CiktiDuzenle1Click();
  void IlkKayit1Click();
  void OncekiKayit1Click();
  void SonrakiKayit1Click();
  void SonKayit1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildCommands();
  void formats();
  void updateStates();
  // Saves what is typed (the focused box's text, the open cell) and a
  // pending header, then a pending line.
  void kaydet();
  // A line being typed or browsed: the grid's line dataset usable for a
  // choice (put into editing when browsing); false without a line.
  bool lineForChoice();
  void gridColumn(const char* field);
  void pickDate(const QString& field);
  // Whether the window may close now: what is typed is saved, and the
  // voucher and its accounting lines balance (the warnings shown).
  bool mayClose();

  EntryActions* actions_ = nullptr;
  class CommandKeys* keys_ = nullptr;
  int headerListener_ = -1, lineListener_ = -1, ratesListener_ = -1;
  bool shown_ = false;
};

// The open transfer voucher window; empty once it closed.
extern TFormVirman* FormVirman;
