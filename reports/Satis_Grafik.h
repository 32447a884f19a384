// The transaction analysis ("İşlem Analizi"): an ad-hoc grouping of the
// document lines (Satis_Alt) of one family of transactions by any of item,
// item group, model, salesperson, brand, warehouse, reference person,
// account and period, with totals, maxima, minima and averages of the
// quantity (in base units) and of the price. Nothing is written.
//
// The statement is a function of the choices (Analiz_Sorgusu_Hazirla):
// every value typed or picked is bound, the periods are date_part()s (weeks
// ISO 8601, each with its ISO year), a date range takes both days whole,
// and a cancelled document (Coalesce(Kalan_Banka,'False')='True') is left
// out with "İptaller Gösterme". The window turns its controls into the
// choices, runs the statement on the company connection and shows the rows
// in the result grid TFormSatis_Grafik_Ciz ("<family> Analizi").
//
// The stock options of the "Ürün" grouping (Grafik_Stok_Secenekleri) are
// edited in TFormGrafik_Stok and kept while the program runs.
// "Ortalamaya Göre Envanter" (the stock on hand valued at the average
// price) is offered only with "Kalan Mal", the remaining quantity it
// multiplies; a group whose quantity sums to 0 has an empty average.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/Database.h"

class Dataset;
class DateEdit;
class MultiPick;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The stock options of the "Ürün" grouping.
struct GrafikStokSecenekleri {
  bool kalanMal = false;        // "Kalan Mal": Stok.Kalan_Mal among the groupings
  bool toplamGiren = false;     // "Toplam Giren": Stok.Gelen_Mal
  bool toplamCikan = false;     // "Toplam Çıkan": Stok.Cikan_Mal
  bool kritik = false;          // "Kritik": Stok.Kritik
  bool kritikAltinda = false;   // "Kritiğin Altın Düşenler": Kalan_Mal <= Kritik
  QString islec = QStringLiteral("Hepsi");  // "Stok Kalan Miktarı": "Hepsi", "=", "<=", ">=", "<", ">", "<>"
  double miktar = 1;
  bool ortalamayaGore = false;  // "Ortalamaya Göre Envanter" (only with kalanMal)
};
// Empty at start; kept for the run of the program.
extern GrafikStokSecenekleri Grafik_Stok_Secenekleri;

// The families of ComboBox1, in its order.
enum class AnalizAilesi { Satis = 0, Alis, SatisIade, AlisIade, Proforma, Butun };
// "Zamanlama Periyodu", in its order.
enum class AnalizPeriyodu { Gun = 0, Hafta, Ay, Yil };

struct SatisGrafikSecim {
  // Filters.
  bool tarih = false;  // "Tarih": both days whole
  QDate ilk, son;
  QStringList fisTurleri;  // ticked posting profiles (Satis_Islem.Faturalandi)
  QString stok1, stok2;    // item code range (Satis_Alt.Mal_Kodu); empty is open
  QString depo1, depo2;    // Satis_Alt.Depo
  QString marka1, marka2;  // Stok.Marka
  QString grup1, grup2;    // Satis_Alt.Grup
  QString cari1, cari2;    // Satis_Islem.Cari_Kod
  QStringList plasiyerler; // ticked salespeople (Satis_Alt.Personel)
  QString islemTipi = QStringLiteral("Hepsi");  // Satis_Islem.Prof_Grubu for "Bütün İşlemler"
  int urunTipi = 0;        // "Hepsi", "Hammadde", "Yarı Mamül", "Mamül"
  QString islemTuru = QStringLiteral("Hepsi");  // Satis_Alt.Islem_Turu
  bool stokEntegre = true;
  bool cariEntegre = false;
  QStringList turler;      // ticked item types (Stok_Ozel_Kod.Ozel_Kod3)
  bool turlerHaric = false;  // "Türü": leave the ticked types out
  bool iptallerGosterme = true;
  int gun1 = 0, gun2 = 0, hafta1 = 0, hafta2 = 0, ay1 = 0, ay2 = 0;  // 0: open
  AnalizAilesi aile = AnalizAilesi::Satis;
  // Groupings.
  bool urun = true, urunGrubu = false, model = false, plasiyer = false, marka = false, depo = false,
       referans = false, cariKod = false;
  GrafikStokSecenekleri stok;  // with "Ürün" only
  AnalizPeriyodu periyot = AnalizPeriyodu::Gun;
  bool tarihleriBirlestir = false;  // "Ayırma": "Tarihleri Birleştir"
  bool gunleriAyBazli = false;      // "Günleri Ay Bazlı Ayır"
  bool birimlereGore = true;        // "Birimlere Göre Ayır" (with the total quantity)
  // Measures.
  bool toplamMiktar = true, toplamFiyat = true, maxMiktar = false, maxFiyat = false, minMiktar = false,
       minFiyat = false, ortMiktar = false, ortFiyat = false;
  bool kdvli = false;      // "Fiyat+Kdv"
  bool kendiDoviz = false; // "Kendi Döviz Cinsinden"
};

struct AnalizSorgusu {
  QString sql;
  SqlParams params;
  QStringList alanlar;  // the result's field names, in select order
  QStringList tarihler; // those of them that are the first or last date of a group
};

// The statement of the analysis. Every value is bound (a list one value per
// item); the comparison operator comes from the fixed list (UserError for
// another). The period is always among the columns.
AnalizSorgusu Analiz_Sorgusu_Hazirla(const SatisGrafikSecim& secim);

// The family's text as ComboBox1 shows it ("Satış", "Bütün İşlemler").
QString analizAileMetni(AnalizAilesi aile);

// The stock options dialog ("Stok") of the "Ürün" button: shows the
// remembered options; "Kapat" (and any close) remembers them all again.
class TFormGrafik_Stok : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGrafik_Stok(QWidget* parent);

  QCheckBox* CheckBox1;  // "Kalan Mal"
  QCheckBox* CheckBox2;  // "Toplam Giren"
  QCheckBox* CheckBox3;  // "Toplam Çıkan"
  QCheckBox* CheckBox4;  // "Kritik"
  QCheckBox* CheckBox5;  // "Kritiğin Altın Düşenler"
  QCheckBox* CheckBox6;  // "Ortalamaya Göre Envanter": enabled only with "Kalan Mal"
  QComboBox* ComboBox1;  // "Stok Kalan Miktarı" comparison
  QLineEdit* dxCalcEdit1;
  QPushButton* BitBtn1;  // "Kapat"

  // Writes the boxes into Grafik_Stok_Secenekleri (a number that is not
  // one keeps the last).
  void hatirla();

 protected:
  void done(int result) override;
};

class TFormSatis_Grafik : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> sorgu_;
  QStringList alanlar_;

 public:
  explicit TFormSatis_Grafik(QWidget* parent);
  ~TFormSatis_Grafik() override;

  // The analysis rows of the last run, which the result grid and the chart
  // read (made anew by each run); closed before the first.
  Dataset& QueryStok_Islem() const { return *sorgu_; }

  // Filters.
  QCheckBox* CheckBox2;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  std::unique_ptr<MultiPick> fisTuru;   // "Fiş Türü": ComBoBox2 + CheckListBox2
  QLineEdit* Edit1;  // "Ürün Kodu1"
  QLineEdit* Edit5;  // "Ürün Adı1"
  QLineEdit* Edit2;  // "Ürün Kodu2"
  QLineEdit* Edit6;  // "Ürün Adı2"
  QToolButton* SpeedButton1;  // stock from: fills both pairs
  QToolButton* SpeedButton2;  // stock to
  QLineEdit* Edit3;  // "Depo1"
  QLineEdit* Edit4;  // "Depo2"
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QLineEdit* Edit14;  // "Marka1"
  QLineEdit* Edit15;  // "Marka2"
  QToolButton* SpeedButton20;
  QToolButton* SpeedButton21;
  QLineEdit* Edit8;  // "Grup1"
  QLineEdit* Edit7;  // "Grup2"
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton6;
  QLineEdit* Edit9;   // "Cari Kod1"
  QLineEdit* Edit11;  // "Ad1"
  QLineEdit* Edit10;  // "Cari Kod2"
  QLineEdit* Edit13;  // "Ad2"
  QToolButton* SpeedButton7;  // account from: fills both pairs
  QToolButton* SpeedButton8;
  std::unique_ptr<MultiPick> plasiyer;  // "Satıcı": Edit12 + CheckListBox1
  QComboBox* ComboBox3;   // "İşlem Tipi"
  QComboBox* ComboBox4;   // "Ürün Tipi"
  QComboBox* ComboBox5;   // "İşlem Türü"
  QCheckBox* CheckBox20;  // "Stok Entegre"
  QCheckBox* CheckBox21;  // "Cari Entegre"
  QListWidget* CheckListBox3;  // item types
  QToolButton* SpeedButton9;   // fills CheckListBox3
  QCheckBox* CheckBox22;  // "Türü": ticked leaves the ticked types out
  QCheckBox* CheckBox23;  // "İptaller Gösterme"
  QSpinBox *SpinEdit1, *SpinEdit2;  // "Gün"
  QSpinBox *SpinEdit3, *SpinEdit4;  // "Hafta"
  QSpinBox *SpinEdit5, *SpinEdit6;  // "Ay"
  QComboBox* ComboBox1;   // the family
  // Groupings ("Grupla").
  QCheckBox* CheckBox4;   // "Ürün"
  QPushButton* BitBtnUrun;  // "Ürün": the stock options
  QCheckBox* CheckBox5;   // "Ürün Grubu"
  QCheckBox* CheckBox13;  // "Model"
  QCheckBox* CheckBox10;  // "Plasiyer"
  QCheckBox* CheckBox6;   // "Marka"
  QCheckBox* CheckBox11;  // "Depo"
  QCheckBox* CheckBox12;  // "Referans"
  QCheckBox* CheckBox7;   // "Cari Kod"
  QGroupBox* RadioGroup2;  // "Zamanlama Periyodu": items by AnalizPeriyodu
  QGroupBox* RadioGroup1;  // "Ayırma": 0 "Tarihleri Ayır", 1 "Tarihleri Birleştir"
  QCheckBox* CheckBox8;   // "Günleri Ay Bazlı Ayır"
  QCheckBox* CheckBox9;   // "Birimlere Göre Ayır"
  // Measures.
  QCheckBox *CheckBox1, *CheckBox3;    // "Toplam": "Miktar", "Fiyat"
  QCheckBox *CheckBox14, *CheckBox15;  // "Max"
  QCheckBox *CheckBox16, *CheckBox17;  // "Min"
  QCheckBox *CheckBox18, *CheckBox19;  // "Ort."
  QGroupBox* RadioGroup3;  // "Fiyat": 0 "Fiyat", 1 "Fiyat+Kdv"
  QGroupBox* RadioGroup4;  // "Fiyat Türü": 0 local currency, 1 "Kendi Döviz Cinsinden"
  QPushButton* BitBtn1;  // "İşlemi Başlat"
  QPushButton* BitBtn2;  // "&Kapat"

  // The choices the controls hold (with the remembered stock options).
  SatisGrafikSecim secim() const;
  // Builds and opens QueryStok_Islem from the controls.
  void Analiz_Sorgusu_Hazirla();
  // "İşlemi Başlat": the query, then the result grid shown modally.
  void BitBtn1Click();
  // "Ürün": the stock options dialog.
  void urunSecenekleri();
  // The item types of Stok_Ozel_Kod.Ozel_Kod3 into CheckListBox3.
  void turleriDoldur();
};

extern TFormSatis_Grafik* FormSatis_Grafik;
