// "Fatura Ara": the invoice headers (Satis_Islem) with what is really left
// open of each, filtered by kind, account, name, posting profile, date,
// number range and cancellation. One window, three uses:
// - the invoice window's "Ara (F11)" (and the delivery note's, the order's
//   and the proforma's, on their own date and number): modal; OK hands
//   back {"Kayit_No"} of the current row as the choice; with the invoice
//   window as owner its buttons act on that window (all cash, copy,
//   delete);
// - the main menu's invoice list: a child window; a double click opens the
//   row's document;
// - a customer's invoices from the customer card: modal, on the account.
// The requests each opener sends are described in invoices/README.md.
#pragma once
#include <QDate>
#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/Dataset.h"

class DataGrid;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QToolButton;
class TFormSatis_Islem;
struct WindowRequest;

// The filter kept while "Süzmeyi Kilitle (F4)" is down: it outlives the
// window and comes back when the search is opened again for the same kinds.
struct Fatura_Ara_Suzme {
  QString islemler;  // the kind edit: 'A','B'
  QString cariKod, ad, soyad, tur, tarihTuru;
  QDate tarih1, tarih2;
  QString noBas, noSon;
  bool iptaller = false;
};
inline Fatura_Ara_Suzme Fatura_Ara_Kilitli_Suzme;

// What the list is filtered by, as the window's edits give it.
struct FaturaAraFilter {
  QStringList kinds;           // Islem_Turu; empty: every invoice kind
  QString account;             // Cari_Kod, empty: any
  bool accountPrefix = false;  // the quick search: accounts beginning with it
  QString name, surname;       // Ad, Soyad: prefixes, empty: any
  bool cancelledToo = true;    // false: no header marked cancelled (Kalan_Banka)
  QString dateColumn;          // empty: any date; else whole days from..to
  QDate from, to;
  QString profile;       // Faturalandi, empty: any
  QString numberColumn;  // Fatura_No, Prof_No or Sip_No; a missing end is open
  // A text end compares as text (Sip_No), a number as a number.
  QVariant firstNumber, lastNumber;
  bool staffOnly = false;  // only the headers of `staff` (Personel_No)
  QString staff;
  qint64 record = 0;  // one header (Kayit_No), 0: any
  // The order: by invoice date and number (Fatura_Tarih), by delivery date
  // and number (Irsaliye_Tarih), both with Belge_No after them; by any
  // other date (Sip_Tar, Prof_Tar) with numberField (empty: the date's own
  // number, Sip_No, Prof_No) and Kayit_No.
  QString dateField = QStringLiteral("Fatura_Tarih");
  QString numberField;
};

// The list's statement: the head (every Satis_Islem column and K_Gercek),
// the conditions joined by "and", every value bound, and the order. A
// prefix (a typed "%", "_" or "'" is data) is a LIKE and also a range on
// the collated column, so that the indexes on Cari_Kod and Ad answer it.
struct FaturaAraSearch {
  QStringList where;
  QVector<QPair<QString, QVariant>> params;
  QString order;

  void add(const QString& condition) { where << condition; }
  void bind(const QString& name, const QVariant& value) { params.append({name, value}); }
  // The headers whose column begins with text (not empty), each character
  // taken as itself.
  void prefix(const QString& column, const QString& text);
  QString statement() const;
};
FaturaAraSearch faturaAraSearch(const FaturaAraFilter& filter);

class TFormFatura_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFatura_Ara(QWidget* parent = nullptr);
  ~TFormFatura_Ara() override;

  // Reads what the opener asks for (kind, caption, extras) before showing.
  void prepare(const WindowRequest& request);

  // The list: every Satis_Islem column and K_Gercek, the invoice's really
  // open amount (see the statement in the .cpp).
  Dataset TableIslem;
  // The current row's lines, re-read as the list moves.
  Dataset QueryAltDeger;
  // The screen's extra templates (Evrak_Dokum rows of 'Islem Ara').
  Dataset ADOQueryEvrak_Dokum;

  QLabel* Label1;             // "&Cari No" ("&Müşt. No" with Sistem.Morva_Mod)
  QLineEdit* Edit1;           // account code, upper case
  QToolButton* SpeedButton2;  // the customer search
  QLabel* Label2;             // "&Tür"
  QLineEdit* Edit2;           // posting profile (Faturalandi)
  QToolButton* SpeedButton3;  // "Fiş Türü Arama"
  QLabel* Label3;             // "Tari&h"
  QComboBox* ComboBox1;       // date kind
  DateEdit* dxDateEdit1;
  DateEdit* dxDateEdit2;
  QLabel* Label4;             // "&Ad"
  QLineEdit* Edit3;
  QLabel* Label5;             // "&Soyad"
  QLineEdit* Edit4;
  QLabel* Label6;             // "İşlem"
  QLineEdit* Edit5;           // the kinds, read-only: 'A','B'
  QListWidget* CheckListBox1;  // the kinds to tick, hidden until Edit5 is clicked
  QLabel* Label7;             // "&Fat. No" ("&Pro. No", "Sip. No")
  QLineEdit* Edit6;           // from
  QLineEdit* Edit7;           // to
  QCheckBox* CheckBox1;       // "İptalleride Göster"
  QPushButton* BitBtn2;       // "Hepsi Peşin (F9)"
  QPushButton* BitBtn3;       // "Faturayı Sil"
  QPushButton* BitBtn4;       // "Fatura Kopyala (F8)"
  QPushButton* BitBtn5;       // "Proforma Kopyala"
  QPushButton* BitBtn1;       // "OK (F2)"
  QPushButton* BitBtn6;       // "&Kapat"
  DataGrid* dxDBGrid1;

  QMenuBar* MainMenu1;
  QAction *Aktarim1, *ExceleAktar1, *HTMLAltar1, *WordeAktar1, *DetayliWordeAktar1, *AktifKaydiDetayliWordeAktar1;
  QAction *RaporAl1, *RaporDuzenle1, *DetayliAl1, *DetayliDuzenle1, *DetayliAra1;
  QAction *dxBarButton8, *dxBarButton9, *DetayGoster1, *DigerDokumler1;  // lock (F4), filter (F11)

  // "Filitre Et (F11)": builds the statement from the filter, every value
  // bound, and opens the list.
  void dxBarButton9Click();
  // "Listele": the customer card's list before the window shows (account
  // exact, no name or cancellation part).
  Q_INVOKABLE void SpeedButton1Click();
  // The detailed filter's answer: the list again with its conditions
  // (`where` from "Where ", every value in `params`) and order.
  Q_INVOKABLE void Detayli_Suzme(const QString& where, const QVariantMap& params, const QString& orderBy);
  // The main menu's presets: the date kind "Tarih" with
  // Sistem.Listede_Bugun "True"; the grid ending `below` pixels above the
  // window's bottom.
  Q_INVOKABLE void applyListTodaySetting();
  Q_INVOKABLE void fitGridHeight(const QString& grid, const QString& below);

  void BitBtn2Click();  // "Hepsi Peşin (F9)"
  void BitBtn3Click();  // "Faturayı Sil"
  void BitBtn4Click();  // "Fatura Kopyala (F8)"
  void BitBtn5Click();  // "Proforma Kopyala"
  void SpeedButton2Click();  // the customer search
  void SpeedButton3Click();  // the posting-profile search
  void dxBarButton8Click();  // "Süzmeyi Kilitle (F4)" toggled

  void ExceleAktar1Click();
  void HTMLAltar1Click();
  void RaporAl1Click();
  void RaporDuzenle1Click();
  void DetayliAl1Click();
  void DetayliDuzenle1Click();
  void WordeAktar1Click(bool detayli);
  void AktifKaydiDetayliWordeAktar1Click();
  void DetayliAra1Click();
  void DetayGoster1Click();
  void DigerDokumler1Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The statement of the filter; `listele` the customer card's variant.
  void openList(bool listele);
  void keepFilter();
  void restoreFilter();
  void writeKinds();
  void positionOnOpener();
  void rowDoubleClicked();
  void colours();
  TFormSatis_Islem* invoiceWindow() const;
  // Shows the selected invoice in the invoice window; false when it is not
  // found there after three attempts.
  bool showInInvoiceWindow(qint64 no);
  void reopen(qint64 no);
  // The rows of the detailed list: each header with each of its lines.
  QVector<QVariantMap> detailRows();

  QWidget* owner_ = nullptr;
  QString kind_;
  QString dateField_ = QStringLiteral("Fatura_Tarih");
  // The number the list is ordered by and its range filters ("No_Alani");
  // empty: the label's (Fatura_No, "&Pro. No" Prof_No, "Sip. No" Sip_No).
  QString numberField_;
  bool child_ = false;
  bool shown_ = false;
  bool restored_ = false;
  qint64 onlyRecord_ = 0;
  int gridBelow_ = 0;
  QHash<QString, QPair<QString, QString>> profileColours_;
};
