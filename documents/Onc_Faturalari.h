// "Önceki Faturaları": the invoice lines (Satis_Alt) of earlier invoices,
// those whose header kind (Satis_Islem.Islem_Turu) begins with "Faturalı",
// of one customer and of one item or of every item, with a date filter. It
// changes no data and hands nothing back.
//
// Opened by name, modally; the request says only what to filter by, the
// statement is the window's own:
//
//   WindowRequest r{QStringLiteral("TFormOnc_Fatura")};
//   r.showing = Showing::Modal;
//   r.extra.insert(QStringLiteral("Musteri_no"), musteriNo);  // the customer (none: every customer)
//   r.extra.insert(QStringLiteral("Mal_Kodu"), malKodu);      // the item (none: every item, picked in the window)
//   windows::exec(r);
//
// The customer search sends only the customer; a document window sends its
// customer and its current line's item. With an item the item pick button
// is hidden and the filter edit takes its place. "Filitre Et" lists again
// by the customer, the item in the filter edit and, when "Tarih" is ticked,
// the invoice dates between the two pickers (both days included).
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class DBEdit;
class QCheckBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormOnc_Fatura : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> lines_;  // made before the reference to it below

 public:
  explicit TFormOnc_Fatura(QWidget* parent = nullptr);
  ~TFormOnc_Fatura() override;

  // The lines with their header's date, number, kind (Islem_Turu_1),
  // customer and name, and the calculated Gercek_Fiyat.
  Dataset& ADOQueryOnc_Fat;

  DataGrid* dxDBGrid1;
  DBEdit* DBEdit1;             // "Ürün Adı": Mal_Adi
  DBEdit* DBEdit2;             // "Müşteri No": the invoice's Musteri_No
  DBEdit* DBEdit3;             // "Ad"
  DBEdit* DBEdit4;             // "Soyad"
  QLineEdit* Edit1;            // the item filter, read-only
  QToolButton* SpeedButton1;   // item pick (the stock search)
  QCheckBox* CheckBox1;        // "Tarih"
  DateEdit* DateTimePicker1;  // from
  QLabel* Label5;              // "ile"
  DateEdit* DateTimePicker2;  // to
  QPushButton* BitBtn1;        // "Filitre Et"
  QPushButton* BitBtn2;        // "&Kapat" (also Esc)

  // The filters the window starts with; an empty text filters nothing. An
  // item hides the pick button.
  void setFilters(const QString& musteriNo, const QString& malKodu);
  QString customerFilter() const { return customer_; }
  QString itemFilter() const { return item_; }

  // "Filitre Et": the item of the filter edit, then the list read again.
  void BitBtn1Click();
  // The stock search as a picker: its code into the filter edit; cancelled,
  // the edit is emptied (its placeholder shows).
  void SpeedButton1Click();
  // Reads the list by the customer, item and date filters.
  void listLines();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString customer_, item_;
};

// The dialog while it runs.
extern TFormOnc_Fatura* FormOnc_Fatura;
