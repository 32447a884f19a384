// The quick money-movement journal window "Hızlı Cari İşlemler": a filter
// panel over a grid of journal lines typed one by one, a button row below.
// The lines, their rules and their Cari rows are the model's
// (payments/Hizli_Cari_Islem.h); the window adds the filter, the grid's
// arrangement per line, the buttons and their keys, the column pickers,
// the account-range pickers, printing, the macro report and the export of
// the grid.
//
// Opened by name (payments/PaymentsWindows.cpp) as a child of the main
// window, shown maximized: every request makes a new window with an entry
// batch of its own, so several may be open at once. FormHizli_Cari is the
// newest one.
//
//   WindowRequest r{QStringLiteral("TFormHizli_Cari")};
//   windows::open(r);
#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class DataGrid;
class Dataset;
class Report;
class DateEdit;
class EntryActions;
class Hizli_Cari_Islem;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
struct Hizli_Cari_Filtre;

class TFormHizli_Cari : public QWidget {
  Q_OBJECT

 public:
  explicit TFormHizli_Cari(QWidget* parent = nullptr);
  ~TFormHizli_Cari() override;

  // The journal's lines and their rules on the company connection; its
  // entry batch is taken when the window is first shown.
  Hizli_Cari_Islem& islem() { return *islem_; }

  // The report macros on the company connection
  // (hizli_rapor::makroListesi()), and the report's work table on the
  // report connection (hizliCariRaporListesi()).
  Dataset& ADOQueryEvrak_Dokum() { return *evrakDokum_; }
  Dataset& ADOQueryHizli_Cari_Rapor() { return *raporListe_; }

  // The filter panel.
  QCheckBox* CheckBox5 = nullptr;  // "Tarih": lower date bound
  DateEdit* dxDateEdit1 = nullptr;
  QCheckBox* CheckBox6 = nullptr;  // "Tarih": upper date bound
  DateEdit* dxDateEdit2 = nullptr;
  QComboBox* ComboBox8 = nullptr;  // "Tarih", "Vade Tarihi": the date the bounds test
  QLineEdit* Edit1 = nullptr;      // lower account-code bound (read-only)
  QLineEdit* Edit2 = nullptr;      // its name
  QToolButton* SpeedButton1 = nullptr;
  QLineEdit* Edit3 = nullptr;  // upper account-code bound (read-only)
  QLineEdit* Edit4 = nullptr;  // its name
  QToolButton* SpeedButton2 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // "Kasa Seçiniz" + the cash desks
  QCheckBox* CheckBox8 = nullptr;  // "Veya": the desk narrows the cash lines only
  QComboBox* ComboBox2 = nullptr;  // "Hesap Numarası Seçiniz" + the bank accounts
  QCheckBox* CheckBox9 = nullptr;  // "Veya": the account narrows the bank lines only
  QCheckBox* CheckBox1 = nullptr;  // "Cari"
  QCheckBox* CheckBox2 = nullptr;  // "Banka"
  QCheckBox* CheckBox3 = nullptr;  // "Kasa"
  QCheckBox* CheckBox4 = nullptr;  // "Çek/Senet"
  QCheckBox* CheckBox7 = nullptr;  // the report's "one side per line", checked
  QLineEdit* Edit5 = nullptr;      // document number
  // One kind each of the groups Cari, Kasa, Çek, Senet and Banka.
  QComboBox *ComboBox3 = nullptr, *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr,
            *ComboBox7 = nullptr;

  // The lines (ADOQueryHizli_Cari), eighteen columns by position: 0
  // Cari_Turu, 1 Islem_Turu, 2 Tarih, 3 Vade_Tar, 4 Hesap_Kod1, 5 and 6 its
  // descriptions, 7 Evrak_No, 8 Borc, 9 Alacak, 10 K_Hesap_Kod1, 11 and 12
  // its descriptions, 13 Aciklama, 14 to 17 Ozel_Kod1 to Ozel_Kod4 (hidden).
  DataGrid* DBGrid1 = nullptr;
  // The grid's menu: the export of what it shows.
  QMenu* PopupMenu1 = nullptr;
  QAction* ExceleAktar1 = nullptr;  // "Excel'e Aktar"
  QAction* HTMLKaydet1 = nullptr;   // "HTML Kaydet"

  // The button row, left to right.
  QPushButton* BtnYenit = nullptr;    // "Yeni (F8)"
  QPushButton* BtnKaydett = nullptr;  // "Kaydet (F2)"
  QPushButton* BtnSilt = nullptr;     // "Sil (Ctrl+F10)"
  QPushButton* Btniptalt = nullptr;   // "İptal (Esc)"
  QPushButton* BitBtn3 = nullptr;     // "Cari (F12)"
  QPushButton* BitBtn4 = nullptr;     // "Rapor Al"; its right click opens the designer
  QPushButton* BitBtn1 = nullptr;     // "Filitre Et"
  QPushButton* BitBtn5 = nullptr;     // "Yazdır"; its right click opens the designer
  QPushButton* BitBtn2 = nullptr;     // "Kapat"
  QPushButton* BitBtn6 = nullptr;     // "Evrak Listesi"

  // The filter panel as plain data.
  Hizli_Cari_Filtre Filtre() const;
  // "Filitre Et": the grid shows the lines the panel selects, of every
  // entry batch, until the next save or filter.
  void BitBtn1Click();
  // "Yeni (F8)": a line being typed is saved first; a new line follows
  // unless that one was refused.
  void BtnYenitClick();
  // "Kaydet (F2)": saves the line being typed; the grid then shows this
  // window's batch, on the saved line. A refusal keeps the line as typed.
  void BtnKaydettClick();
  // "Sil (Ctrl+F10)": the current line with its rows, after the question.
  void BtnSiltClick();
  void BtniptaltClick();
  // "Cari (F12)": the balances of the line's account.
  void BitBtn3Click();
  // "Yazdır": the preview of Hizli_Cari.frf over the grid's lines; its
  // "Rapor_Tip" is the name of the macro "Rapor Al" ran last (empty before).
  void BitBtn5Click();
  // The right button on "Yazdır": the same template in the designer.
  void BitBtn5MouseUp();
  void BitBtn6Click();  // "Evrak Listesi"
  // "Rapor Al": the macro picker over ADOQueryEvrak_Dokum; a chosen macro
  // sets its presets on the panel (Makro_Uygula), fills the report
  // connection's work table from the panel (payments/Hizli_Cari_Rapor.h),
  // opens ADOQueryHizli_Cari_Rapor on it and previews Rapor(). A company
  // without macros gets the default one before the picker opens, even when
  // it is then cancelled; a cancel leaves the panel and the work table.
  void BitBtn4Click();
  // The right button on "Rapor Al": Hizli_Cari_Rapor in the designer, over
  // the preview's columns, sums and values (no rows before a report ran).
  void BitBtn4MouseUp();
  // The current macro row's presets on the filter panel. The desk and bank
  // lists take the item equal to Kasa_Turu / Hesap_Turu (none when no item
  // is, an empty value too) unless it is the "none" text, which leaves the
  // list. An empty account bound of the macro keeps the panel's; the dates, the date kind, the
  // document number and the kind lists stay as they are.
  void Makro_Uygula();
  // The macro's template over the work table's rows, "Rapor_Tip" the
  // macro's name (empty while no macro was chosen in this window).
  std::optional<Report> Rapor();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void ExceleAktar1Click();
  void HTMLKaydet1Click();

  // F5 and a double click on the grid: the picker of the selected column.
  void Kolon_Sec();
  // The kind column's pick list: the kinds of the current line's group.
  void Islem_Turu_Listesi();
  // The columns of the current line's kind (captions, shown or hidden,
  // typed into or looked up).
  void Kolonlari_Duzenle();
  // The group and kind columns and the buttons for the line dataset's
  // state; gezinme: neither editing nor inserting.
  void Butonlari_Ayarla(bool gezinme);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFilter();
  void buildGrid();
  void buildButtons();
  void FormShow();
  void kaydet();
  void listeleriDoldur();
  void grupKolonlari(bool ekleniyor);
  // The account picker TFormCari_Ara with its kind box set (empty: all
  // kinds), fixed when a kind is given or with `kilitli`; the chosen row,
  // or an empty map.
  QVariantMap cariSec(const QString& tur, bool kilitli = false);
  void aralikSec(bool ikisi);

  std::unique_ptr<Hizli_Cari_Islem> islem_;
  std::unique_ptr<Dataset> evrakDokum_;  // ADOQueryEvrak_Dokum
  std::unique_ptr<Dataset> raporListe_;  // ADOQueryHizli_Cari_Rapor
  QString makroAdi_;                     // the macro chosen last in this window
  EntryActions* actions_ = nullptr;
  int listener_ = -1;
  bool shown_ = false;
  bool kaydediliyor_ = false;  // a save of the window's own is running
};

// The newest journal window; empty once it closed.
extern TFormHizli_Cari* FormHizli_Cari;
