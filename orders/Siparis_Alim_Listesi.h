// Purchase suggestions: the stock cards with a suggested quantity to buy
// (critical level − remaining stock − what is still open on orders given to
// suppliers, never below 0), their sales and purchases and the data of their
// last purchase, written into the work table Siparis_Raporu_Hazirla by one
// statement, edited, printed, exported and, when the order window opened the
// window, taken over as lines into its current order.
//
// Each workstation keeps its own list: every row carries the workstation's
// name (Bilgisayar_Adi), a build replaces only that workstation's rows and
// "Son Siparişi Çağır" shows them again, also after a restart.
//
// Opened modally by name:
//
//   WindowRequest r{QStringLiteral("TFormSiparis_Alim_Listesi")};
//   r.showing = Showing::Modal;
//   r.owner = orderWindow;                       // the main menu gives none
//   r.extra["Siparis_Aktar"] = true;             // the order window's "Sipariş Raporu Hazırla"
//   windows::exec(r);
//
// With "Siparis_Aktar" and an order window as owner, "Sipariş Olarak Aktar"
// is enabled and writes into that window's open document.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/Database.h"

class Connection;
class DataGrid;
class Dataset;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Ticari_Belge;

// What the filter strip of the window says.
struct Siparis_Alim_Filtresi {
  bool tarih = false;  // "Tarih": sums over the period, only items sold in it
  QDate tarih1, tarih2;
  QString urunKodu1, urunKodu2;                      // item code range (Stok.Mal_Kodu)
  QString grup1, grup2;                              // stock group range (Stok.Mal_Grubu)
  QString marka1, marka2;                            // brand range (Stok.Marka)
  QString cariKod1, cariKod2;                        // account code range of the last purchase (Musteri.Cari_Kod)
  QString kalanOperatoru = QStringLiteral("Hepsi");  // "Stok Kalan Miktarı"
  double kalanMiktari = 1;
  QString cikanOperatoru = QStringLiteral("Hepsi");  // "Çıkan Miktarı"
  double cikanMiktari = 1;
  bool kritikAltinda = false;  // "Kritik Altına Düşen Stok"
};

// The operators the two numeric filters offer, "Hepsi" (no condition) first.
const QStringList& Siparis_Alim_Operatorleri();

// The SELECT of the list's rows in the order of the insert's columns
// (Bilgisayar_Adi first), its values added to params. An operator not of the
// list is refused (UserError).
QString Siparis_Listesi_Secimi(const Siparis_Alim_Filtresi& filtre, const QString& bilgisayar, SqlParams& params);

// Builds the workstation's list in one transaction: its old rows go, the
// rows of the filter come in by one INSERT … SELECT. Returns the rows written.
int Siparis_Listesi_Hazirla(Connection& c, const Siparis_Alim_Filtresi& filtre, const QString& bilgisayar);

// The statement that reads a workstation's list (":Bilgisayar_Adi"), sorted
// by group and code; with onlySuggested only the rows with Onerilen > 0.
QString Siparis_Listesi_Okuma(bool onlySuggested = false);

// What "Sipariş Olarak Aktar" carries besides the item.
struct Siparis_Aktarim_Secenekleri {
  bool fiyat = false;    // "Fiyat": the last purchase's price and currency
  bool iskonto = false;  // "İskonto": its discount
  bool onerilen = true;  // "Önerilen": the suggested quantity; rows of 0 stay out
  bool mukerrer = true;  // "Mükerrer Ürünleri Siparişe Ekleme": items already on the order stay out
};

// Writes the rows of list (the window's dataset over the work table) as
// lines into the open document belge, in one transaction: each line
// appended, its item code set so that it fills from the card, the chosen
// values set over it and saved through the document's line rules. A line
// refused takes the whole run back (nothing of it stays) and the refusal is
// thrown on. Returns the lines written.
int Siparise_Aktar(Ticari_Belge& belge, Dataset& list, const Siparis_Aktarim_Secenekleri& secenekler);

class TFormSiparis_Alim_Listesi : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSiparis_Alim_Listesi(QWidget* parent = nullptr);
  ~TFormSiparis_Alim_Listesi() override;

  // "Select * From Siparis_Raporu_Hazirla ..." of this workstation; Onerilen
  // edited in the grid is written back to the table.
  Dataset* ADOQuerySiparis_Listesi;

  // Filters; code and name boxes are read-only, filled by their pickers
  // (their buttons and F5).
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateEdit1;
  DateEdit* DateEdit2;
  QLineEdit* Edit1;   // "Ürün Kodu1"
  QLineEdit* Edit2;   // "Ürün Adı1"
  QLineEdit* Edit3;   // "Ürün Kodu2"
  QLineEdit* Edit4;   // "Ürün Adı2"
  QLineEdit* Edit5;   // "Grup1"
  QLineEdit* Edit6;   // "Grup2"
  QLineEdit* Edit7;   // "Marka1"
  QLineEdit* Edit8;   // "Marka2"
  QLineEdit* Edit9;   // "Cari Kod1"
  QLineEdit* Edit10;  // "Ad1"
  QLineEdit* Edit11;  // "Cari Kod2"
  QLineEdit* Edit12;  // "Ad2"
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7,
      *SpeedButton8;     // the pickers of Edit1, 3, 5, 6, 7, 8, 9, 11
  QComboBox* ComboBox1;  // "Stok Kalan Miktarı": the operator
  QLineEdit* Edit13;     // its number
  QComboBox* ComboBox2;  // "Çıkan Miktarı": the operator
  QLineEdit* Edit14;     // its number
  QCheckBox* CheckBox2;  // "Kritik Altına Düşen Stok"
  // The transfer's options.
  QCheckBox* CheckBox3;  // "Fiyat"
  QCheckBox* CheckBox4;  // "İskonto"
  QCheckBox* CheckBox5;  // "Önerilen"
  QCheckBox* CheckBox6;  // "Mükerrer Ürünleri Siparişe Ekleme"

  QPushButton* BitBtn1;  // "Siparişi Düzenle (F11)"
  QPushButton* BitBtn2;  // "Aktif Satırı Sil (F10)"
  QPushButton* BitBtn3;  // "Rapor Al"
  QPushButton* BitBtn4;  // "Rapor Düzenle"
  QPushButton* BitBtn5;  // "Excel'e Aktar"
  QPushButton* BitBtn6;  // "HTML Aktar"
  QPushButton* BitBtn8;  // "Son Siparişi Çağır"
  QPushButton* BitBtn7;  // "Sipariş Olarak Aktar"
  QPushButton* BitBtn9;  // "&Kapat"
  QLabel* Panel1;        // "İŞLEM DEVAM EDİYOR.........!", shown while a list is built
  DataGrid* dxDBGrid1;

  // The order window's document the list may be taken into; enables
  // "Sipariş Olarak Aktar".
  void Siparise_Bagla(Ticari_Belge* belge);

  // The strip as a filter; a number that is none is refused (UserError).
  Siparis_Alim_Filtresi Filtre() const;
  // "Siparişi Düzenle (F11)": builds the list and shows it.
  void Liste_Hazirla();
  // "Aktif Satırı Sil (F10)".
  void BitBtn2Click();
  // "Rapor Al" / "Rapor Düzenle".
  void Rapor(bool design);
  // "Excel'e Aktar" / "HTML Aktar".
  void Aktar(bool excel);
  // "Son Siparişi Çağır": this workstation's last list.
  void Son_Siparis();
  // "Sipariş Olarak Aktar".
  void BitBtn7Click();
  // The pickers, by the field they fill.
  void Sec(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Listeyi_Ac();
  void pickStock(QLineEdit* code, QLineEdit* name, QLineEdit* alsoCode, QLineEdit* alsoName);
  void pickAccount(QLineEdit* code, QLineEdit* name, QLineEdit* alsoCode, QLineEdit* alsoName);

  Ticari_Belge* siparis_ = nullptr;
  QString bilgisayar_;
};

// The window while it is open.
extern TFormSiparis_Alim_Listesi* FormSiparis_Alim_Listesi;
