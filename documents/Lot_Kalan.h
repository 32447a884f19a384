// "Lot/Miad Kalan": what remains of each lot per item and expiry date, the
// sum of the signed quantities of all lot rows (Lot_Takibi), beside the
// item's remaining stock. The main menu opens it as a report; the lot entry
// opens it as a picker for the line's item and reads the chosen row's lot
// and expiry date:
//
//   WindowRequest r{QStringLiteral("TFormLot_Kalan")};
//   r.showing = Showing::Modal;
//   r.extra["Mal_Kodu"] = item;   // a picker: the item fixed, the list filtered at once
//   QVariant choice;              // on OK: {"Lot_Numarasi", "Miad_Tarih"} (a QVariantMap)
//   if (windows::exec(r, &choice) == QDialog::Accepted) ...
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class DataGrid;
class QCheckBox;
class DateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormLot_Kalan : public QDialog {
  Q_OBJECT
 public:
  explicit TFormLot_Kalan(QWidget* parent = nullptr);
  ~TFormLot_Kalan() override;

  // A picker for one item: its code in Edit1, which cannot be changed, and
  // the list filtered.
  void pickFor(const QString& malKodu);

  Dataset ADOQueryLot_Kalan;
  DataGrid* DxDBGrid1;
  QLineEdit* Edit1;           // item code
  QToolButton* SpeedButton1;  // the product search
  QLineEdit* Edit3;           // the item's name
  QLineEdit* Edit2;           // lot number
  QCheckBox* CheckBox1;       // "Elimizde Olanlar"
  QCheckBox* CheckBox2;       // "En Son Miad Tarihi"
  DateEdit* dxDateEdit1;     // the earliest expiry date listed
  QPushButton* BitBtn1;       // "Filitre Et"
  QPushButton* BitBtn2;       // "Yazdır"
  QPushButton* BitBtn3;       // "Düzenle"
  QPushButton* BitBtn4;       // "Excel"
  QPushButton* BitBtn5;       // "HTML"
  QPushButton* BitBtn6;       // "TXT"
  QPushButton* BitBtn7;       // "Kapat"

  // "Filitre Et": the remaining quantity per item, lot and expiry date, by
  // the boxes; only lots in hand ("Elimizde Olanlar") expiring on or after
  // the date ("En Son Miad Tarihi") when they are checked.
  void BitBtn1Click();
  // The product search: the chosen card's code and name; a cancelled search
  // empties both.
  void SpeedButton1Click();
  // "Yazdır" previews, "Düzenle" designs the template Lot_Kalan_Takip.
  void BitBtn2Click();
  void BitBtn3Click();
  // The exports of the grid: Excel, HTML and text (";" between fields).
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormLot_Kalan* FormLot_Kalan;
