// The stock by warehouse report "Stok Depo Raporu": the stock-affecting
// document lines totalled into the report database's work table
// Stok_Kalan_Rapor per stock code, warehouse and currency, quantities in the
// card's base unit, values in the local currency. Opened with the caption
// "Genel Stok Durumu {Fiyat}" it is the price mode: per stock code and
// currency, the warehouses merged.
//
// Each run works on the connection's temporary twin of the work table
// (Connection::makeTemporaryTwin), so workstations never see each other's
// rows; the grid and the prints read the same connection.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

class Connection;
class Dataset;
class QCheckBox;
class QComboBox;
class DateEdit;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class StokRaporKriter;

// The criteria of one run. The warehouse range, consignment, product type,
// currency and sort are the window's hidden choices: at their defaults they
// change nothing.
struct DepoStokKriter {
  bool tarih = false;  // both days whole when set
  QDate ilk, son;
  QString kod1, kod2;    // stock code range; empty is open
  QString grup1, grup2;  // stock group range
  QString fisTuru = QStringLiteral("Hepsi");  // "İrsaliyeli Fatura", "Fatura", "Fiş"
  bool kdvli = false;                          // "Fiyat+Kdv": the values with VAT
  bool fiyatModu = false;                      // per code and currency, warehouses merged
  QString depo1, depo2;                        // warehouse range
  bool konsinye = true;                        // "Konsinye İşlemleri Dahil"
  QString urunTipi = QStringLiteral("Hepsi");  // "Hammadde", "Yarı Mamül", "Mamül"
  bool islemDovizi = false;  // values in each line's own currency (Fiyat_Kur) instead of the local one
  bool dovizeGore = false;   // "Dövize Göre Sırala"
  bool depoyaGore = false;   // sorted and grouped by warehouse instead of stock code
};

// Empties the connection's temporary twin of Stok_Kalan_Rapor and fills it
// from the company's stock lines, in one transaction. The lines are read in
// one pass and totalled in memory per code, warehouse, unit and direction
// (a sort of every line by the database costs more than the whole report);
// the totals then meet the cards and units the criteria keep and are merged
// per card, warehouse and currency, each work row written once. `progress`
// hears 50 after the lines and 100 after the merge. Returns the rows written.
int Depo_Stok_Doldur(Connection& company, Connection& rapor, const DepoStokKriter& kriter,
                     const QString& yerelPara, const std::function<void(int)>& progress = {});
// The work rows' order for the criteria ("Stok_Kodu, Depo", ...).
QString Depo_Stok_Sirasi(const DepoStokKriter& kriter);

class TFormDepo_Stok_Takip : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDepo_Stok_Takip(QWidget* parent = nullptr);
  ~TFormDepo_Stok_Takip() override;

  // The work table as the grid and the prints read it.
  Dataset* TableStok_Kalan_Rapor;

  // The date row and the code range; the members below point into it.
  StokRaporKriter* Kriterler;
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;             // stock code from
  QLineEdit* Edit2;             // stock code to
  QLineEdit* Edit3;             // name of Edit1's code
  QLineEdit* Edit4;             // name of Edit2's code
  QLineEdit* Edit7;             // group from
  QLineEdit* Edit8;             // group to
  QComboBox* ComboBox1;         // "Fiş Türü"
  QRadioButton* RadioFiyat;     // "Fiyat"
  QRadioButton* RadioFiyatKdv;  // "Fiyat+Kdv"
  QRadioButton* RadioEkran;     // "Ekran"
  QRadioButton* RadioYazdir;    // "Yazdır"
  QRadioButton* RadioDuzenle;   // "Düzenle"
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn2;  // "Rapor Düzenle"

  // The choices kept out of view (Panel2 hidden), each at its default.
  QWidget* Panel2;
  QCheckBox* CheckBoxKonsinye;     // "Konsinye İşlemleri Dahil", checked
  QCheckBox* CheckBoxDoviz;        // "Dövize Göre Sırala"
  QRadioButton* RadioSiraStok;     // "Sıralama": "Stok Kodu", chosen
  QRadioButton* RadioSiraDepo;     // "Sıralama": "Depo", itself hidden too
  QRadioButton* RadioYerelPara;    // "Döviz": "<local currency> Cinsinden", chosen
  QRadioButton* RadioIslemDovizi;  // "Döviz": "İşlem Dövizi"
  QLineEdit* Edit5;                // warehouse from
  QLineEdit* Edit6;                // warehouse to
  QComboBox* ComboBox2;            // "Ürün Tipi"

  // The price mode: the window was opened with the caption
  // "Genel Stok Durumu {Fiyat}".
  bool fiyatModu() const;
  // The template of the mode: "Depo_Rapor" or "G_Fiyat".
  QString sablon() const;

  // Empties and fills the work table for the criteria set, then shows,
  // previews or designs it as "Rapor Tipi" says.
  void BitBtn2Click();
  // The criteria the controls hold.
  DepoStokKriter kriter() const;
  // Only the filling, the work table reopened on its rows.
  void Doldur();
  // The code boxes (Edit1 or Edit2) from the stock search.
  void StokSec(QLineEdit* code, QLineEdit* name);
  // A group box (Edit7 or Edit8) from the stock groups.
  void GrupSec(QLineEdit* box);
  // A warehouse box (Edit5 or Edit6) from the warehouses.
  void DepoSec(QLineEdit* box);

 protected:
  // Both date boxes show today.
  void showEvent(QShowEvent* event) override;
};

// The print of the work table Stok_Kalan_Rapor with one of the templates
// "Depo_Rapor", "G_Fiyat" and "Reyon_Rapor" (the company's own in
// Sistem.Fatura_Yol, else the shipped one): previewed, or with design true
// opened in the designer. groupField is the column the rows are grouped
// and sorted by ("Stok_Kodu", "Depo", "Reyon"); it gives the variables
// "GrupSart" and "Grup_Baslik".
void Stok_Kalan_Yazdir(QWidget* owner, Dataset* data, const QString& sablon, const QString& groupField,
                       bool design = false);
