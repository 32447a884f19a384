// The period inventory ("Dönem İçin Envanter"), opened modally from the main
// window: for each item the stock at a date, the weighted average cost of its
// incoming lines up to that date and their product, grouped by stock group
// with group and grid totals; optionally also what the sales or purchases
// (of one document profile) moved up to the date, valued at the same cost.
// One grouped pass over the document lines joined to the cards, every value
// bound; nothing is written.
//
// The first page takes the filters, "Hesapla" shows the result page and
// maximises the window, "Filitre Ekranına Dön" goes back.
#pragma once
#include <QDate>
#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>

class DataGrid;
class Dataset;
class QComboBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The filters of one run: empty texts are open.
struct DonemEnvanterKriter {
  QDate tarih;
  QString kod1, kod2, grup1, grup2;
  QString ozelKod3;  // empty for "Hepsi"
  QString islem;     // empty for "Farketmez", else "Satış" or "Alış"
  QString fisTuru;   // a document profile; empty for "Farketmez"
};

// The inventory's one statement for the filters, its values appended to
// `params` (name, value).
QString Donem_Envanter_Sql(const DonemEnvanterKriter& kriter, QVector<QPair<QString, QVariant>>& params);

class TFormDonem_Ici_Env : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDonem_Ici_Env(QWidget* parent = nullptr);
  ~TFormDonem_Ici_Env() override;

  // One row per item: Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Kalan_Mal,
  // Donem_Kalan, Islem_Birim, Birim_Maliyet and the computed Toplam_Maliyet
  // and Islem_Maliyet.
  Dataset* ADOQueryOrt_Hesap;

  QStackedWidget* PageControl1;
  QWidget* TabSheet1;  // the filters
  QWidget* TabSheet2;  // the result

  DateEdit* DateTimePicker1;  // "Tarih"
  QLineEdit* Edit1;            // "Ürün Kodu1"
  QLabel* Label9;              // the first item's name
  QLineEdit* Edit2;            // "Ürün Kodu2"
  QLabel* Label10;             // the second item's name
  QLineEdit* Edit3;            // "Ürün Grubu1"
  QLineEdit* Edit4;            // "Ürün Grubu2"
  QComboBox* ComboBox1;        // "Özel Kod3": "Hepsi" and every special code
  QComboBox* ComboBox2;        // "İşlem Türü": "Farketmez", "Satış", "Alış"
  QComboBox* ComboBox3;        // "Fiş Türü": "Farketmez" and every profile
  QPushButton* SpeedButton1;   // the pickers of Edit1 .. Edit4
  QPushButton* SpeedButton2;
  QPushButton* SpeedButton3;
  QPushButton* SpeedButton4;
  QPushButton* BitBtn1;  // "Hesapla"
  QPushButton* BitBtn2;  // "Kapat"

  DataGrid* dxDBGrid1;   // grouped by Mal_Grubu, summing the two costs
  QPushButton* BitBtn3;  // "Excel'e Aktar"
  QPushButton* BitBtn4;  // "Filitre Ekranına Dön"
  QPushButton* BitBtn5;  // "Kapat"

  DonemEnvanterKriter kriter() const;
  // Runs the query on the filters and shows the result page maximised.
  void BitBtn1Click();
  // The stock search for the first item (OK fills both item boxes, Cancel
  // empties the first) or the second only.
  void SpeedButton1Click();
  void SpeedButton2Click();
  // The group list for the first group (OK fills both, Cancel empties the
  // first) or the second only.
  void SpeedButton3Click();
  void SpeedButton4Click();
  // Every row of the grid to an Excel workbook named in a save dialog.
  void BitBtn3Click();
  // The filter page again, the window back from maximised.
  void BitBtn4Click();

 private:
  void fillLists();
  void setItem(QLineEdit* code, QLabel* name, const QString& value);
  bool pickGroup(QString& chosen);
};
