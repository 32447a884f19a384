// The batch and expiry report ("Lot/Miad Raporu"): the batch rows of the
// document lines (Lot_Takibi, joined to its line by Islem_No = Satis_Alt's
// Kayit_No) with their expiry date and quantity, the line's item and price,
// the document and its account. A line with two batch rows gives two rows,
// each with its own quantity; a document whose account has no Musteri card
// is not listed.
//
// Narrowed by the batch number, the item (stock search), the account
// (customer search) and the two dates, on the document date ("Tarih") or on
// the expiry date ("Miad"), both days whole; "Tarih Tipi Seç" counts no date.
// Every value is a bound parameter.
//
// "Rapor Al" previews the template "Lot_Rapor" (the company's in
// Sistem.Fatura_Yol, else the shipped one) over the rows; the right button
// released over it opens the designer. "Excele Aktar" writes the grid as a
// workbook. A child window of the frame, opened by the main menu's
// "Lot/Miad Raporu"; FormLot_Rapor is the open one.
#pragma once
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Report;

class TFormLot_Rapor : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;  // made before the reference below

 public:
  explicit TFormLot_Rapor(QWidget* parent);
  ~TFormLot_Rapor() override;

  // Cari_Kod, Ad, Soyad, Miad_Tarih, Tarih, Fatura_No, Mal_Kodu, Fiyat,
  // Fiyat_Kur, Lot_Numarasi, Miktar (the batch's), Kayit_No (the batch row),
  // Mal_Adi, Islem_Turu.
  Dataset& ADOQueryLot_Raporu;

  QLineEdit* Edit1;             // "Lot Numarası", typed
  QLineEdit* Edit2;             // "Stok Bilgisi": the item's code, from the stock search
  QToolButton* SpeedButton1;    // the stock search
  QLineEdit* Edit3;             // "Cari Bilgi": the account's code, from the customer search
  QToolButton* SpeedButton2;    // the customer search
  QComboBox* ComboBox1;         // "Tarih Tipi Seç", "Tarih", "Miad"
  DateEdit* dxDateEdit1;        // from (Tarih1)
  DateEdit* dxDateEdit2;        // to (Tarih2), its whole day
  QPushButton* BitBtn1;         // "Filitre Et"
  QPushButton* BitBtn2;         // "Rapor Al"; right button: the designer
  QPushButton* BitBtn3;         // "Excele Aktar"
  QPushButton* BitBtn4;         // "Kapat"
  DataGrid* dxDBGrid1;

  // "Filitre Et": the statement made again from the boxes and opened.
  void BitBtn1Click();
  // The stock and customer searches: OK writes the code, Cancel empties it.
  void SpeedButton1Click();
  void SpeedButton2Click();
  // The template over the query's rows with the window's formats. Throws
  // UserError when neither the company nor the program has it.
  Report Rapor();
  void BitBtn2Click();      // "Rapor Al": the preview
  void RaporDuzenle();      // the right button over "Rapor Al": the designer
  void BitBtn3Click();      // "Excele Aktar"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormLot_Rapor* FormLot_Rapor;
