// The collection and payment receipt window: one receipt of one kind
// ("Tahsilat" or "Tediye") at a time, its header boxes above the grid of its
// lines. The window owns the receipt's datasets and rules (makbuz,
// payments/Tahsilat_Makbuzu.h) and adds what is the window's: the layout,
// the commands and their keys, the command states, the kind switch, the
// account picker, the date picker of a line's due date, the search, the
// open-item links and the print.
//
// Opened by name (payments/PaymentsWindows.cpp):
// - by the main menu as a child window ("Tahsilat Makbuzu", "Ödeme
//   Makbuzu"): the command locates its kind in the published TableIslem_Turu
//   and sets the caption; the window shows the kind's first receipt;
// - modally for one customer (the customer search, the cash desk):
//
//   WindowRequest r{QStringLiteral("TFormTahsilatMak1")};
//   r.showing = Showing::Modal;
//   r.kind = QStringLiteral("Tahsilat");          // or "Tediye"
//   r.extra[QStringLiteral("Musteri_No")] = musteriNo;
//   r.extra[QStringLiteral("Car_Kod")] = cariKod;  // the account's code
//   r.extra[QStringLiteral("Doviz")] = doviz;      // empty: the receipt's own
//   windows::exec(r);
//
//   A new receipt of the kind for that account is begun (name, telephone
//   and accounting code read from the account register Cari_Kod) and the
//   account picker is not opened.
#pragma once
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "payments/Tahsilat_Makbuzu.h"

class CommandKeys;
class DataGrid;
class DBEdit;
class DBMemo;
class EntryActions;
class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;
class QToolButton;
class Report;

class TFormTahsilatMak1 : public QWidget {
  Q_OBJECT

 public:
  explicit TFormTahsilatMak1(QWidget* parent = nullptr);
  ~TFormTahsilatMak1() override;

  // The receipt's datasets and rules; published under their names
  // (TableIslem_Turu, TableTahsilatMak, TableTahsilat_Alt, TableTahsilatKur,
  // ADOQueryVisa_Taksit).
  Tahsilat_Makbuzu makbuz;

  // The window's kind ("Tahsilat", "Tediye"): the kind table's current row.
  QString kind() const;

  // Header boxes (TableTahsilatMak). The header is put into edit by the
  // commands, never by typing.
  DBEdit* DBEdit1 = nullptr;            // "Müşteri No": Musteri_No
  DBEdit* DBEdit2 = nullptr;            // "Cari Kod": Cari_Kod, read-only
  DBEdit* DBEdit3 = nullptr;            // "Ad": Ad, read-only
  DBEdit* DBEdit4 = nullptr;            // "Soyad": Soyad, read-only
  DBEdit* DBEdit5 = nullptr;            // "Telefon": Tel, read-only
  DBEdit* DBEdit6 = nullptr;            // "Tarih": Tarih
  DBEdit* DBEdit7 = nullptr;            // "Makbuz No": Makbuz_No
  DBMemo* DBMemo1 = nullptr;            // "Açıklama": Aciklama
  DBEdit* DBEdit8 = nullptr;            // "Genel Toplam": GToplam, read-only
  QToolButton* SpeedButton1 = nullptr;  // the account picker
  // The receipts of the kind: first, previous, next, last.
  QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;

  // The lines (TableTahsilat_Alt): Miktar, Vade_Tarihi, Aciklama. Typing
  // into a cell puts the line into edit.
  DataGrid* DBGrid1 = nullptr;

  QPushButton* BitBtn1 = nullptr;   // "&Yeni (F8)"
  QPushButton* BitBtn2 = nullptr;   // "&Kaydet F2)"
  QPushButton* BitBtn3 = nullptr;   // "&Değiştir (F7)"
  QPushButton* BitBtn4 = nullptr;   // "&Sil (Ctrl+F10)"
  QPushButton* BitBtn5 = nullptr;   // "&İptal (Esc)"
  QPushButton* BitBtn6 = nullptr;   // "Yazdır" (right click: PopupMenu2)
  QPushButton* BitBtn7 = nullptr;   // "Satır Ekle (Ins)"
  QPushButton* BitBtn8 = nullptr;   // "Satır Sil (F10)"
  QPushButton* BitBtn9 = nullptr;   // "&Ara (F11)"
  QPushButton* BitBtn10 = nullptr;  // "Kalan Cari (F12)"
  QPushButton* BitBtn11 = nullptr;  // "Hesap Kapat": the receipt's open-item links
  QPushButton* BitBtn12 = nullptr;  // "&Kapat (Esc)"

  // The window's menu (right click, Ctrl+Z): the two kinds.
  QMenu* PopupMenu1 = nullptr;
  QAction* TAHSLATMAKBUZU1 = nullptr;  // "TAHSİLAT MAKBUZU"
  QAction* TEDYEMAKBUZU1 = nullptr;    // "TEDİYE MAKBUZU"
  // The print button's menu.
  QMenu* PopupMenu2 = nullptr;
  QAction* RaporDzenle1 = nullptr;  // "Rapor Düzenle"
  QAction* RaporGrntle1 = nullptr;  // "Rapor Görüntüle"

  // Commands. Each runs as its button and key do (inside guard()).
  void BitBtn1Click();       // new receipt, then the account picker
  void BitBtn2Click();       // save
  void BitBtn3Click();       // change: the header into edit, focus on "Makbuz No"
  void BitBtn4Click();       // delete the receipt after the question
  void BitBtn5Click();       // cancel the pending header and line
  void BitBtn6Click();       // print preview
  void BitBtn7Click();       // add a line
  void BitBtn8Click();       // delete the line after the question
  void BitBtn9Click();       // the line search (TFormTahMakAra)
  void BitBtn10Click();      // the account's balances
  void BitBtn11Click();      // the open-item links (TFormHesap_Kapat)
  void SpeedButton1Click();  // the account picker
  void RaporDzenle1Click();  // the designer on the kind's template
  // F5 or a double click on the grid: the picker of the current column,
  // whichever of these columns the grid's layout shows: the date picker on
  // Vade_Tarihi, the currency picker (TFormSatis_Kur) on Doviz, "Nakit" or
  // "Visa" (TFormPesin_Ekran "Ödeme Şekli") on Odeme_Sekli, the chart
  // picker on Muhasebe_Kodu and Krs_Muhs_Kodu, the cash-desk list on
  // Kasa_Kodu (for a user with a cash-desk right; the desk's accounting
  // code goes to Muhasebe_Kodu of a collection, Krs_Muhs_Kodu of a payment)
  // and the channel pick (Kanal_Sec) on Banka_Hesap. A picker's choice puts
  // a browsed line into edit.
  void DBGrid1DblClick();
  // The collection channel of the current line: the channel chooser
  // TFormHesap_Durum_Ara in mode "Tahsilat" with the line's amount and
  // currency and the receipt's number and date; its choice makes the line a
  // card line of the channel with a new instalment plan, saved at once
  // (Tahsilat_Makbuzu::Kanal_Uygula). A cancelled chooser changes nothing.
  void Kanal_Sec();

  // Switches the window to a kind after the pending header and line were
  // saved or, on "No", given up; false when the user kept them.
  bool Tur_Sec(const QString& kind);
  Q_INVOKABLE void TAHSLATMAKBUZU1Click();
  Q_INVOKABLE void TEDYEMAKBUZU1Click();

  // The other opening: a new receipt of the window's kind for the account
  // (Musteri_No, Car_Kod; doviz empty keeps the receipt's currency).
  void Musteri_Icin_Ac(const QString& musteriNo, const QString& cariKod, const QString& doviz);

  // The print of the receipt shown: the customer positioned, the account's
  // balances and due breakdown prepared, the kind's template ("Tahsilat",
  // "Tediye") from Sistem.Fatura_Yol, else the one shipped, with the report
  // values YALNIZ, ODENEN and the company's title (Unvani). Nothing when no
  // receipt is shown.
  std::optional<Report> Rapor_Hazirla();
  // The amount in words the receipt prints (the report value YALNIZ).
  static QString Yalniz(double gToplam);

  // The command states for the header's and the lines' states.
  void Buton_Durum();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildHeader(QWidget* box);
  void buildButtons(QWidget* box);
  // Saves a pending header, then a pending line. The header check's refusal
  // ("Müşteri Bilgisi") is shown as an error, opens the account picker and
  // ends the operation.
  void kaydet();
  // Ends an operation when the header or a line is still being edited
  // after a save.
  void bekleyenKaydet();
  // Puts the focus on the grid column a refused line names.
  void reddedilenSutun();
  void gezin(void (Tahsilat_Makbuzu::*adim)());
  void turuAc();
  void gridFormatlari();
  // The account picker (TFormCari_Ara); with hizliSatir and
  // Sistem.Tah_Ted_Hizli "True" a new receipt gets its first line at once.
  void Hesap_Sec(bool hizliSatir);

  EntryActions* actions_ = nullptr;
  int kindListener_ = -1, headerListener_ = -1, lineListener_ = -1;
  QString openedKind_;
  bool switching_ = false;
  bool shown_ = false;
};

// The newest receipt window; empty once it closed.
extern TFormTahsilatMak1* FormTahsilatMak1;
