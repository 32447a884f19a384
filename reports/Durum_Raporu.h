// The current position report ("Durum Raporu"): the firm's position at
// this moment, section by section: cash desks and bank accounts (the
// money movements of Cari), open account balances (the GCari ledger rows
// of kind "Cari"), the cheques and notes to collect and to pay (Portfoy
// cards by state and owner) and the stock on hand valued at the chosen
// price of its card. A ticked "Gruplama" box makes its section one row
// per currency; unticked, one row per desk, account, debtor or item.
//
// The run only reads the company database (an empty cash or bank amount
// counts as 0) and writes one row per figure into the work table
// Suan_Durum, the connection's private twin, in one transaction. With a
// currency chosen every amount is converted into it at today's rates of
// Para (Durum_Kur_Cevir); "Dönüştürme" keeps each amount in its own.
//
// "Ekran" prints the template "Suan_Durum" over the rows the workbook
// holds: per currency the assets ("Varlıklar (+)") and then the
// liabilities ("Borçlar (-)"), each side section by section (the open
// accounts as "Alacaklarım" and "Borçlarım") with each section's total,
// the side's total and, after the liabilities, the currency's net position
// ("Net Durum", the workbook's grand total). "Excel" writes the
// same rows to a new workbook: each section a heading, its rows, its total
// per currency, and the grand total per currency; open account balances
// between -1 and 1 are left out there. The workbook is then opened with
// the program the desktop has for it.
#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Connection;
class Dataset;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Report;

// The warning of a currency without a usable rate, and its caption.
extern const QString Durum_Kur_Uyarisi;   // "Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"
extern const QString Durum_Kur_Basligi;   // "Kur Giriş Hatası"

// An amount of currency `kaynak` in currency `hedef`, at the rates given
// (Para.Kisaltma to Para.Kur): the same codes give the amount unchanged;
// an empty code, or a source without a rate row, 0; a target or source
// whose rate is 0 (or a target without a row) 0 with `uyari` set to
// Durum_Kur_Uyarisi; otherwise amount x source rate / target rate.
double Durum_Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar,
                       const QHash<QString, double>& kurlar, QString* uyari = nullptr);

// The sections in the order a run takes them, the index of their boxes.
enum DurumBolum {
  DurumKasa = 0,
  DurumBanka,
  DurumAcikHesap,
  DurumAlinanCek,    // "Tahsil Edilecek Çekler"
  DurumAlinanSenet,  // "Tahsil Edilecek Senetler"
  DurumVerilenCek,   // "Ödenecek Çekler"
  DurumVerilenSenet, // "Ödenecek Senetler"
  DurumStok,
  DurumBolumSayisi
};

// The captions of the sections' boxes, by DurumBolum.
const QStringList& durumBolumAdlari();
// The choices of "Stok Fiyat Türü", in their order.
const QStringList& durumFiyatTurleri();

struct DurumSecenekleri {
  bool islem[DurumBolumSayisi] = {true, true, true, true, true, true, true, true};
  bool grup[DurumBolumSayisi] = {true, false, false, false, true, false, true, true};
  int fiyatTuru = 0;  // index into durumFiyatTurleri()
  QString doviz;      // the currency to convert into; empty: "Dönüştürme"
};

struct DurumSonucu {
  int satir = 0;        // rows written
  bool kurUyarisi = false;  // a figure met a currency without a usable rate
};

// Fills Suan_Durum of `rapor` (its private twin, emptied, the rows in one
// transaction) from the company connection `sirket`; `ilerleme` hears each
// section's text and the progress in percent. Throws DatabaseError.
DurumSonucu Durum_Raporu_Doldur(Connection& sirket, Connection& rapor, const DurumSecenekleri& s,
                                const std::function<void(const QString&, int)>& ilerleme = {});

class TFormDurum_Raporu : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> durum_;

 public:
  explicit TFormDurum_Raporu(QWidget* parent);
  ~TFormDurum_Raporu() override;

  // The work table on the report connection, by currency, section, sign
  // and key.
  Dataset& ADOQueryDurum;

  // "İşlemler" and "Gruplama", by DurumBolum.
  QCheckBox* islem[DurumBolumSayisi];
  QCheckBox* grup[DurumBolumSayisi];
  QCheckBox* CheckBox1;   // "Kasa"
  QCheckBox* CheckBox15;  // "Banka"
  QCheckBox* CheckBox2;   // "Açık Hesap"
  QCheckBox* CheckBox7;   // "Tahsil Edilecek Çekler"
  QCheckBox* CheckBox8;   // "Tahsil Edilecek Senetler"
  QCheckBox* CheckBox3;   // "Ödenecek Çekler"
  QCheckBox* CheckBox4;   // "Ödenecek Senetler"
  QCheckBox* CheckBox5;   // "Stok"
  QCheckBox* CheckBox6;   // grouping of "Kasa" ... as above
  QCheckBox* CheckBox16;
  QCheckBox* CheckBox9;
  QCheckBox* CheckBox13;
  QCheckBox* CheckBox14;
  QCheckBox* CheckBox10;
  QCheckBox* CheckBox11;
  QCheckBox* CheckBox12;
  QComboBox* ComboBox1;      // "Stok Fiyat Türü"
  QComboBox* ComboBox2;      // "Dönüştürme", then every Para.Kisaltma
  QGroupBox* RadioGroup1;    // "Çıktı Türü"
  QRadioButton* RadioExcel;  // "Excel"
  QRadioButton* RadioEkran;  // "Ekran"
  QPushButton* BitBtn1;      // "Hesapla"; the right button opens the designer
  QPushButton* BitBtn2;      // "Kapat" (Esc)
  QLabel* Label2;
  QProgressBar* ProgressBar1;

  DurumSecenekleri secenekler() const;
  // "Hesapla": the work table filled, then printed or written as a
  // workbook. Returns the rows written.
  int BitBtn1Click();
  // The template over the work table. Throws UserError when neither the
  // company nor the program has it.
  Report Rapor();
  // The workbook of the work table's rows, written to `dosya`.
  void excelYaz(const QString& dosya);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tabloAc();
};

extern TFormDurum_Raporu* FormDurum_Raporu;
