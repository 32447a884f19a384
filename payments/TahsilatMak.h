// The account voucher window: the vouchers "Cari Borçlandır", "Cari
// Alacaklandır", "Personel Maaş" and "Genel Giderler", one voucher at a time,
// its lines in a grid. The window owns the voucher's datasets and rules
// (fis, payments/Cari_Fisi.h) and adds what is the window's: the layout, the
// commands and their keys, the command states, the kind menu and the grid's
// arrangement per kind, the account, currency and date pickers of the
// grid's columns, the locked navigation, the search and the maintenance
// commands.
//
// Opened by name (payments/PaymentsWindows.cpp), a new window for every
// request; a kind without a row in the workstation's Islem_Turu is refused
// with a message and nothing opens:
// - by the main menu as a child window ("Cari Borçlandır", "Cari
//   Alacaklandır", "Personel Maaşı", "Genel Giderler"): the command locates
//   its kind in the published TableIslem_Turu, sets the caption and, once
//   the window is shown, calls Grid_Duzenle; the window shows the kind's
//   oldest voucher, its grid as designed (all eight columns);
// - modally for one account (the customer search):
//
//   WindowRequest r{QStringLiteral("TFormTahsilatMak")};
//   r.showing = Showing::Modal;
//   r.kind = QStringLiteral("Cari Borçlandır");    // or "Cari Alacaklandır"
//   r.caption = r.kind;                            // optional
//   r.extra[QStringLiteral("Musteri_No")] = musteriNo;
//   r.extra[QStringLiteral("Car_Kod")] = cariKod;  // the account's code
//   r.extra[QStringLiteral("Doviz")] = doviz;      // absent or empty: the company's
//   windows::exec(r);
//
//   A new voucher of the kind is saved with a first line for the account,
//   as if its code (and currency) had been typed; the grid stands on the
//   line's amount for the user to type it. A code the register lacks opens
//   the account picker, as typing it would.
// - unshown for a bulk voucher (the debt and receivable distribution, the
//   maturity-difference charges):
//
//   WindowRequest r{QStringLiteral("TFormTahsilatMak")};
//   r.kind = QStringLiteral("Cari Borçlandır");
//   r.mode = QStringLiteral("Toplu");
//   r.extra[QStringLiteral("Satirlar")] = lines;   // QVariantList of maps
//   QWidget* w = windows::create(r);
//   bool ok = false;
//   QMetaObject::invokeMethod(w, "topluFisYaz", Qt::DirectConnection,
//                             Q_RETURN_ARG(bool, ok), Q_ARG(QVariantList, lines));
//   delete w;
//
//   Each map is one line (Car_Kod, Miktar, Doviz, Aciklama, Vade_Tarihi and
//   optionally Tarih, Gid_Kal, Gid_Islem_Tur, Vade_Ana, Vade_Alt; without
//   Vade_Tarihi a line falls due today while the grid shows the surname
//   column, as a typed line does); the voucher is written whole or not at
//   all. The openers leave a voucher
//   window the user has open alone (windows::findOpen) and post nothing then.
#pragma once
#include <QString>
#include <QVariantList>
#include <QWidget>

#include "payments/Cari_Fisi.h"

class DataGrid;
class DBEdit;
class EntryActions;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

class TFormTahsilatMak : public QWidget {
  Q_OBJECT

 public:
  explicit TFormTahsilatMak(QWidget* parent = nullptr);
  ~TFormTahsilatMak() override;

  // The voucher's datasets and rules; published under their names
  // (TableIslem_Turu, TableTahsilatMak, TableTahsilat_Alt, TableTahsilatKur).
  Cari_Fisi fis;

  // The window's kind: the kind table's current row.
  QString kind() const;

  QLabel* Label1 = nullptr;   // "Seri Numarası"
  DBEdit* DBEdit1 = nullptr;  // the voucher's Kayit_No, read-only
  // The lines (TableTahsilat_Alt), eight columns by position: 0 Tarih,
  // 1 Vade_Tarihi, 2 Car_Kod, 3 Ad, 4 Soyad (both read-only), 5 Miktar,
  // 6 Doviz, 7 Aciklama. Typing into a cell puts the line into edit.
  DataGrid* DBGrid1 = nullptr;
  QLabel* Label2 = nullptr;   // "Genel Toplam"
  DBEdit* DBEdit2 = nullptr;  // GToplam, read-only, white on red

  QGroupBox* GroupBox1 = nullptr;  // "Genel Liste"
  QPushButton* BitBtn1 = nullptr;  // "Yeni (F8)"
  QPushButton* BitBtn2 = nullptr;  // "Sil (Ctrl+F10)"
  QGroupBox* GroupBox2 = nullptr;  // "Alt Kayıtlar"
  QPushButton* BitBtn3 = nullptr;  // "Satır Ekle (Ins)"
  QPushButton* BitBtn4 = nullptr;  // "Kaydet (F2)"
  QPushButton* BitBtn5 = nullptr;  // "Satır Sil (F10)"
  QPushButton* BitBtn6 = nullptr;  // "İptal (Esc)"
  // The vouchers of the kind (or, with "Kayıt Kilitle", the lines of the
  // current line's account): first, previous, next, last.
  QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
  QCheckBox* CheckBox1 = nullptr;   // "Kayıt Kilitle"
  QPushButton* BitBtn7 = nullptr;   // "Genel Ara (F5)"
  QPushButton* BitBtn8 = nullptr;   // "&Ara (F11)"
  QPushButton* BitBtn9 = nullptr;   // "Cari (F12)"
  QPushButton* BitBtn10 = nullptr;  // "&Kapat (Esc)"
  // Hidden until Ctrl+F7.
  QPushButton* BitBtn11 = nullptr;  // "Kayıtları Gözden Geçir"
  QPushButton* BitBtn12 = nullptr;  // "Veri Al"
  QPushButton* BitBtn13 = nullptr;  // "Eski Muhasebe Kayıtları Sil"

  // The kind menu (right click, Ctrl+Z), titled "CARİ".
  QMenu* PopupMenu1 = nullptr;
  QAction* CARBORLANDIR1 = nullptr;      // "CARİ BORÇLANDIR"
  QAction* CARALACAKLANDIR1 = nullptr;   // "CARİ ALACAKLANDIR"
  QAction* PERSONELMAAIDEME1 = nullptr;  // "PERSONEL MAAŞI ÖDEME"
  QAction* GENELGDERLER1 = nullptr;      // "GENEL GİDERLER"

  // Commands; each runs as its button and key do (inside guard()).
  void BitBtn1Click();   // a new voucher, then its first line and the account picker
  void BitBtn2Click();   // the voucher with its lines after the question
  void BitBtn3Click();   // a new line and the account picker
  void BitBtn4Click();   // save the header, then the line
  void BitBtn5Click();   // the line after the question
  void BitBtn6Click();   // cancel the pending header and line
  void BitBtn8Click();   // the line search (TFormTahMakAra) of the kind
  void BitBtn9Click();   // the current line's account balances
  void BitBtn11Click();  // every voucher of the kind posted again; "İşlem Bitti"
  // The fee import. Filled in by the import; until then it does nothing.
  Q_INVOKABLE void BitBtn12Click();
  void BitBtn13Click();  // the accounting lines moved to the vouchers; "İşlem Bitti"
  // The navigation buttons: "nbFirst", "nbPrior", "nbNext", "nbLast".
  void Gezin(const QString& yon);

  // "Genel Ara (F5)", F5 and a double click on the grid: the picker of the
  // current column: Car_Kod the account picker (Cari_Sec), Doviz the
  // currency picker TFormSatis_Kur, Tarih and Vade_Tarihi the date picker
  // TFormTarih ("Temizle" empties a due date). A choice puts a browsed line
  // into edit; the other columns have none.
  void Genel_Ara();
  // The account picker TFormCari_Ara, its kind fixed for "Personel Maaş"
  // ("Personel") and "Genel Giderler"; its choice becomes the line's
  // Car_Kod (the register's name and codes follow). Cancelled, a new line's
  // code is emptied and an edited line gets `onceki` back. The grid then
  // stands on Miktar.
  void Cari_Sec(const QString& onceki);

  // The kind menu: saves what is pending (or, when it stays unsaved, asks
  // "Değişiklikleri Kaydetmek İstiyormusunuz...?": Yes keeps it and the
  // kind), then shows the kind's oldest voucher, arranges the grid for the
  // kind and sets the caption. False when nothing switched.
  bool Tur_Sec(const QString& kind);
  // Shows the kind's oldest voucher as an opener does, the grid as it is;
  // false (nothing changed) when the kind has no row.
  bool Tur_Ac(const QString& kind);
  Q_INVOKABLE void CARBORLANDIR1Click();
  Q_INVOKABLE void CARALACAKLANDIR1Click();
  Q_INVOKABLE void PERSONELMAAIDEME1Click();
  Q_INVOKABLE void GENELGDERLER1Click();
  // The grid's columns for a kind, as the kind menu arranges them.
  void Kolon_Duzeni(const QString& kind);
  // Called by every opener after the kind is located; leaves the grid as
  // the kind menu or the opener set it.
  Q_INVOKABLE void Grid_Duzenle();

  // The opening for one account: a new voucher with a line for cariKod
  // (doviz empty: the line's default), the grid on Miktar.
  void Hesap_Icin_Ac(const QString& cariKod, const QString& doviz);
  // A bulk voucher of the window's kind (Cari_Fisi::Toplu_Yaz); a refusal
  // is shown and gives false, with nothing written.
  Q_INVOKABLE bool topluFisYaz(const QVariantList& satirlar);
  // The Kayit_No of the voucher the last topluFisYaz wrote; 0 when it
  // wrote none.
  Q_INVOKABLE qlonglong sonTopluFis() const { return sonTopluFis_; }

  // The command states for the header's and the lines' states.
  void Buton_Durum();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildMenu();
  // Saves a pending header, then a pending line; a refused line puts the
  // focus on its column and the refusal goes on to the caller's guard.
  void kaydet();
  // kaydet(), then ends the operation when something is still typed.
  void bekleyenKaydet();
  void reddedilenSutun();
  // The grid's column of the field takes the focus, unless it is hidden.
  void gridAlanina(const char* field);
  void gridAlanina(const QString& field);
  // A line appended with its defaults (due today while the surname column
  // is shown), the grid on its date.
  void yeniSatir();
  // The open kind's vouchers, after the kind table moved to another kind.
  void turuAc();
  void formatlar();
  // The account picker's pick: the code, or empty when cancelled.
  QString hesapSec();

  EntryActions* actions_ = nullptr;
  int kindListener_ = -1, headerListener_ = -1, lineListener_ = -1;
  QString openedKind_;
  QString yazilanKolon_;  // the grid's column while a line is typed
  bool switching_ = false;
  bool shown_ = false;
  qlonglong sonTopluFis_ = 0;
};

// The newest voucher window; empty once it closed.
extern TFormTahsilatMak* FormTahsilatMak;
