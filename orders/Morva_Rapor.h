// The quotes report ("Teklif Rapor"): the lines of proforma documents, one
// row per line with the customer, city, item, quantity, price, amount, score
// (Satis_Alt.Istatistik) and salesperson, filtered by customer, address,
// city, customer type, item, salesperson, date and score, and exported to an
// Excel workbook or an HTML page. The score cells are coloured by their
// value.
//
// Opened modally and maximised by name (the main menu's "Teklif Rapor" under
// "Raporlar/Sipariş Raporları"):
//
//   WindowRequest r{QStringLiteral("TFormMorva_Rapor")};
//   r.showing = Showing::Modal;
//   windows::exec(r);
#pragma once
#include <QColor>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariant>

#include "platform/Database.h"

class DataGrid;
class Dataset;
class DateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the filter panel says; an empty text is no condition.
struct Teklif_Rapor_Filtresi {
  bool verilen = true;  // "Verilen Teklifler": the proformas given to customers, else those received
  QString musteriNo;    // the customer picked (Satis_Islem.Musteri_No)
  QString altBirim;     // "Alt Birim" (Satis_Islem.Adres1)
  QString il;           // "İl Bilgisi" (Satis_Islem.Il)
  QString musteriTipi;  // "Müşteri Tipi" (Musteri.Firma)
  QString malKodu;      // the item picked (Satis_Alt.Mal_Kodu)
  QString personel;     // the salesperson picked (Satis_Alt.Personel)
  bool tarih = false;   // "Tarih"
  QDate tarih1, tarih2;
  bool puan = false;  // "Puan"
  double puan1 = 0, puan2 = 0;
};

// The report's statement for the filter, its values added to params (lines
// marked "-" in Hesapla are always left out).
QString Teklif_Rapor_Sorgusu(const Teklif_Rapor_Filtresi& filtre, SqlParams& params);

// The background of a score cell: lime green below 25, sky blue from 25,
// money green from 50, blue from 75; invalid (the grid's own) for an empty
// score.
QColor Puan_Rengi(const QVariant& puan);

class TFormMorva_Rapor : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMorva_Rapor(QWidget* parent = nullptr);
  ~TFormMorva_Rapor() override;

  // The report's rows, read by "Filitre Et".
  Dataset* ADOQueryProf_Rapor;

  QCheckBox* CheckBox1;       // "Verilen Teklifler" (on)
  QLineEdit* Edit1;           // "Müşteri Adı", filled by the customer search
  QLineEdit* Edit2;           // the customer's number (hidden)
  QToolButton* SpeedButton1;  // the customer search (F5 on Edit1)
  QLineEdit* Edit3;           // "Alt Birim"
  QLineEdit* Edit4;           // "İl Bilgisi"
  QToolButton* SpeedButton4;  // the city list (F5 on Edit4)
  QLineEdit* Edit5;           // "Müşteri Tipi"
  QToolButton* SpeedButton5;  // the customer types (F5 on Edit5)
  QLineEdit* Edit6;           // "Ürün Adı", filled by the stock search
  QLineEdit* Edit8;           // the item's code (hidden)
  QToolButton* SpeedButton2;  // the stock search (F5 on Edit6)
  QLineEdit* Edit9;           // "Personel", filled by the staff search
  QLineEdit* Edit11;          // the salesperson's code (hidden)
  QToolButton* SpeedButton6;  // the staff search (F5 on Edit9)
  QCheckBox* CheckBox2;       // "Tarih"
  DateEdit* DateEdit1;
  DateEdit* DateEdit2;
  QCheckBox* CheckBox3;  // "Puan"
  QLineEdit* Edit7;      // the lowest score, "0"
  QLineEdit* Edit10;     // the highest score, "0"

  QPushButton* BitBtn1;  // "Filitre Et"
  QPushButton* BitBtn2;  // "Excel'e Aktar"
  QPushButton* BitBtn3;  // "HTML Olarak Aktar"
  QPushButton* BitBtn4;  // "Yazdır" (no print of its own yet)
  QPushButton* BitBtn5;  // "Kapat" (Esc)
  DataGrid* dxDBGrid1;

  // The panel as a filter; a score that is no number is refused (UserError)
  // with the focus on its edit.
  Teklif_Rapor_Filtresi Filtre() const;
  void BitBtn1Click();       // "Filitre Et"
  void Aktar(bool excel);    // "Excel'e Aktar" / "HTML Olarak Aktar"
  void SpeedButton1Click();  // customer
  void SpeedButton2Click();  // item
  void SpeedButton4Click();  // city
  void SpeedButton5Click();  // customer type
  void SpeedButton6Click();  // salesperson

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  bool shown_ = false;
};

extern TFormMorva_Rapor* FormMorva_Rapor;
