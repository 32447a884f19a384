// The meeting statistics "Görüşme İstatistikleri": meetings and the lines
// of sales documents side by side. A run fills the report connection's
// temporary twin of the work table Gorusme_Istatistik with one row per
// meeting, attendee and product and one row per document line of the
// chosen kinds; the window lists the rows grouped by kind, and "Detay"
// counts them (TFormGorusme_Ist_Snc).
//
// The rows are read on the company connection and written on the report
// connection: the twin (Connection::makeTemporaryTwin) keeps each
// workstation's rows its own, so no user reads or prints another's. A run
// is one transaction of the report connection: a failure keeps the rows of
// the run before.
//
// The main window binds no command to the window; the meeting search opens
// it by its class name "TFormGrs_Ist".
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>

#include "platform/Database.h"

class Dataset;
class DataGrid;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// What one run reads.
struct Grs_Ist_Kriteri {
  bool tarih = false;  // meetings by their planned day, documents by their date, both days whole
  QDate tarih1, tarih2;
  QString musteri;                  // customer code (Gorusmeler.Musteri_No, Satis_Islem.Cari_Kod)
  QString adres;                    // first address line
  QString il;                       // city (Gorusmeler.Adres3, Satis_Islem.Il)
  QString personel;                 // staff code: his attendances, lines of his
  QString stok;                     // product code
  QString sebep = QStringLiteral("Hepsi");      // meetings only
  QString sonuc = QStringLiteral("Farketmez");  // meetings only
  QString siralama = QStringLiteral("Tarih-Firma-Sebep");
  bool gorusmeler = true, faturalar = true, irsaliyeler = true, siparisler = true, proformalar = true;
  // Documents: Qt::Checked every one, Qt::Unchecked those not cancelled,
  // Qt::PartiallyChecked only the cancelled ones.
  Qt::CheckState evraklar = Qt::Checked;
};

// The statements of a run on the company connection, their values added to
// params; their columns are those Gorusme_Istatistik_Doldur writes (the
// documents' with the line's carried flag and the cancel mark last).
QString Grs_Ist_Gorusme_Secimi(const Grs_Ist_Kriteri& kriter, SqlParams& params);
QString Grs_Ist_Evrak_Secimi(const Grs_Ist_Kriteri& kriter, SqlParams& params);

// A document line's state: "İptal" for a cancelled document, else for a
// line carried into a later document what it became by the kind of its
// own; a line not carried on has none (a null text).
QString Grs_Ist_Satis_Durum(bool iptal, bool tasindi, const QString& islemTuru);

// Empties the report connection's twin of Gorusme_Istatistik and fills it
// for the criteria, in one transaction; returns the rows written.
int Gorusme_Istatistik_Doldur(Connection& company, Connection& rapor, const Grs_Ist_Kriteri& kriter);

class TFormGrs_Ist : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGrs_Ist(QWidget* parent = nullptr);
  ~TFormGrs_Ist() override;

  // The work table on the report connection.
  Dataset* ADOQueryIstatistik;
  DataGrid* dxDBGrid1;

  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // customer code, hidden
  QLineEdit* Edit2;  // "Müşteri": name
  QLineEdit* Edit3;  // address line
  QLineEdit* Edit4;  // product code, hidden
  QLineEdit* Edit5;  // "Ürün Bilgisi": name
  QLineEdit* Edit6;  // staff code, hidden
  QLineEdit* Edit7;  // "Personel": name
  QLineEdit* Edit8;  // "İl Bilgisi"
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
  QComboBox* ComboBox1;  // "Sebep"
  QComboBox* ComboBox2;  // "Sonuç"
  QComboBox* ComboBox3;  // "Sıralama"
  QCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;  // the kinds
  QCheckBox* CheckBox7;  // "Bütün Evraklar", three states, hidden
  QPushButton* BitBtn1;  // "İşlemi Başlat"
  QPushButton* BitBtn2;  // "Rapor Aç"
  QPushButton* BitBtn3;  // "Detay"
  QPushButton* BitBtn4;  // "Kapat"

  Grs_Ist_Kriteri Kriter() const;
  void BitBtn1Click();  // the run, then the rows reopened
  void BitBtn2Click();  // the rows of the last run reopened
  void BitBtn3Click();  // the grouped counts
  // The pickers: 1 customer, 2 product, 3 staff, 4 city.
  void Sec(int picker);
  // A meeting row's detail view; other rows nothing.
  void satirAc();

 private:
  void reopen();
};

// The grid columns both windows show over the work table.
void Grs_Ist_Sutunlari(DataGrid* grid, bool hepsiGorunur);
// The detail view of a meeting row of the work table (the current record of
// `rows`); other rows nothing.
void Grs_Ist_Detay_Ac(Dataset& rows, QWidget* owner);
