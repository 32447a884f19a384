// The order totals "Alınan Sipariş Toplamı": the ordered and the delivered
// quantities (in the item's base unit) and values of the orders received
// from customers or given to suppliers, per item or per account and item,
// within optional ranges, written into the report database's work table
// Siparis_Rapor and printed through a template of the company's report
// folder (Sistem.Fatura_Yol; the shipped one when the company has none).
//
// Six commands of "Raporlar/Sipariş Raporları" open it modally, each with
// its presets in hidden controls: Label5 the order side ("Alınan Sipariş",
// "Verilen Sipariş"), Label7 the template, Label8 the keys ("Mal_Kodu" or
// "Mal_Kodu;Cari_Kod"), ListBox1 the columns the printed rows are grouped
// by after the currency, and the caption, which is the report's "Baslik".
//
// Each run works on the connection's temporary twin of Siparis_Rapor
// (Connection::makeTemporaryTwin), so two workstations' runs never mix.
#pragma once
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Database.h"

class Dataset;
class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// What one run totals.
struct Siparis_Toplam_Kriteri {
  QString taraf;           // "Alınan Sipariş", "Verilen Sipariş"; any other text: every kind
  bool cariBazli = false;  // per account and item (keys "Mal_Kodu;Cari_Kod") instead of per item
  bool tarih = false;      // the order date (Sip_Tar) within both days, whole
  QDate tarih1, tarih2;
  QString sipNo1, sipNo2;           // order number range, compared as text
  QString cari1, cari2;             // account code range (Satis_Islem.Cari_Kod)
  QString grup1, grup2;             // stock group range (Stok.Mal_Grubu)
  QString kod1, kod2;               // item code range (Stok.Mal_Kodu)
  bool kdvli = false;               // "Fiyat+Kdv": the values with VAT
  bool kendiDovizi = false;         // "Kendi Dövizi Cinsinden": in each line's price currency, a row per currency
  bool sadeceKarsilanmayan = true;  // "Sadece Siparişi Karşılanmayanları Listele"
  // The printed rows' order after the currency: work-table columns
  // ("Mal_Kodu", "Car_Kod", "Stok_Adi", "Birim"); empty: the keys.
  QStringList sira;
};

// The grouped statement of a run, its values added to params. Its columns:
// Mal_Kodu, Mal_Adi, Birim, Cari_Kod (empty per item), Fiyat_Kur (empty
// in local currency: the caller writes the local code), the ordered
// quantity in base units, the ordered value, the delivered quantity in base
// units.
QString Siparis_Toplam_Secimi(const Siparis_Toplam_Kriteri& kriter, SqlParams& params);

// Empties the connection's temporary twin of Siparis_Rapor and fills it for
// the criteria in one transaction: a row per item (and account, and in own
// currency per currency), Kayit_No from 1 in the printed order (currency,
// then the criteria's order, texts compared as the database compares them). The delivered value is the
// ordered value scaled to the delivered share, 0 when nothing was ordered
// in base units. `names` receives each account's card name (Musteri.Ad,
// Soyad of the card whose Cari_Kod is the account) by its code in upper
// case, read after the groups. `progress` hears 0 to 100. Returns the rows.
struct Siparis_Toplam_Adi {
  QString ad, soyad;
};
int Siparis_Toplam_Doldur(Connection& company, Connection& rapor, const Siparis_Toplam_Kriteri& kriter,
                          const QString& yerelPara, QHash<QString, Siparis_Toplam_Adi>* names = nullptr,
                          const std::function<void(int)>& progress = {});

// The statement that reads the run's rows back in their printed order:
// "Select * From Siparis_Rapor", with sadeceKarsilanmayan "Where
// Siparis>Karsilanan", by Kayit_No.
QString Siparis_Toplam_Okuma(const Siparis_Toplam_Kriteri& kriter);

class TFormSiparis_Toplam : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSiparis_Toplam(QWidget* parent = nullptr);
  ~TFormSiparis_Toplam() override;

  // The work table as the report reads it (report database).
  Dataset* QuerySiparis;

  // Presets, hidden.
  QLabel* Label5;         // order side
  QLabel* Label7;         // template name, without extension
  QLabel* Label8;         // keys: "Mal_Kodu" or "Mal_Kodu;Cari_Kod"
  QListWidget* ListBox1;  // the printed rows' order after the currency

  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;                 // "Tarih2"
  QLineEdit* Edit1;                          // "Şahıs1": account code
  QLineEdit* Edit2;                          // its name
  QLineEdit* Edit3;                          // "Şahıs2"
  QLineEdit* Edit4;                          // its name
  QLineEdit* Edit5;                          // "Ürün Kodu1", read-only
  QLineEdit* Edit6;                          // its name
  QLineEdit* Edit7;                          // "Ürün Kodu2", read-only
  QLineEdit* Edit8;                          // its name
  QLineEdit* Edit9;                          // "Stok Grup1"
  QLineEdit* Edit10;                         // "Stok Grup2"
  QLineEdit* Edit11;                         // "Sipariş No" from
  QLineEdit* Edit12;                         // "Sipariş No" to
  QToolButton *SpeedButton1, *SpeedButton2;  // customer search for Edit1, Edit3
  QToolButton *SpeedButton3, *SpeedButton4;  // stock search for Edit5, Edit7
  QToolButton *SpeedButton5, *SpeedButton6;  // group list for Edit9, Edit10
  QRadioButton* RadioButton1;                // "Fiyat", chosen
  QRadioButton* RadioButton2;                // "Fiyat+Kdv"
  QRadioButton* RadioButton3;                // "YTL Cinsinden", chosen
  QRadioButton* RadioButton4;                // "Kendi Dövizi Cinsinden"
  QCheckBox* CheckBox2;                      // "Sadece Siparişi Karşılanmayanları Listele", checked
  QRadioButton* RadioButton5;                // "Yazıcı", chosen
  QRadioButton* RadioButton6;                // "Tasarla"
  QProgressBar* ProgressBar1;
  QLabel* Label12;       // status, red and bold
  QPushButton* BitBtn3;  // "İşlemi Uygula"
  QPushButton* BitBtn1;  // "&Kapat"

  // The criteria the controls and presets hold.
  Siparis_Toplam_Kriteri Kriter() const;
  // "İşlemi Uygula": with "Tasarla" the designer on the template; with
  // "Yazıcı" the run, then the preview.
  void BitBtn3Click();
  // Only the run: the work table filled and QuerySiparis reopened on it.
  void Hesapla();
  // The pickers, by the box they fill.
  void Sec(QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void printOrDesign(bool design);
  QHash<QString, Siparis_Toplam_Adi> names_;
};

// The window while it is open.
extern TFormSiparis_Toplam* FormSiparis_Toplam;
