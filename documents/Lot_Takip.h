// "Lot/Miad Takip": the lots of one document line typed in a grid. The rows
// belong to the opener (its dataset of the line's Lot_Takibi rows, whose
// events fill the line, the item, the direction and the signed quantity);
// the dialog only types into them and can take a lot still in stock from
// "Lot/Miad Kalan":
//
//   WindowRequest r{QStringLiteral("TFormLot_Takip")};
//   r.showing = Showing::Modal;
//   r.dataSource = &lotRows;         // the line's Lot_Takibi rows
//   r.extra["Mal_Kodu"] = item;      // the line's item, for the lots in stock
//   r.extra["Mal_Adi"] = name;       // shown in Edit1
//   windows::exec(r);                // nothing handed back
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class DBEdit;
class QLineEdit;
class QPushButton;

class TFormLot_Takip : public QDialog {
  Q_OBJECT
 public:
  explicit TFormLot_Takip(QWidget* parent = nullptr);
  ~TFormLot_Takip() override;

  // The line's rows (opened when closed), its item and the item's name.
  void bindLine(Dataset* lots, const QString& malKodu, const QString& malAdi);

  QLineEdit* Edit1;      // the item's name
  DBEdit* DBEdit1;       // Stok_Kodu of the current lot row (read-only)
  DataGrid* DBGrid1;     // Lot_Numarasi "Lot Numarası", Miad_Tarih "Miad", Miktar
  QPushButton* BitBtn1;  // "Stoklardaki Lot/Miad Bilgisi"
  QPushButton* BitBtn2;  // "Sil (F10)"
  QPushButton* BitBtn3;  // "&Kapat"

  // Taking a lot from stock (double click, the lot column's button, BitBtn1):
  // the lot and, when it is a plausible date, the expiry date of the row
  // chosen in TFormLot_Kalan go into the row being typed, or into a new one.
  void BitBtn1Click();
  // "Sil (F10)": the current row, after asking.
  void BitBtn2Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Dataset* lots_ = nullptr;
  QString malKodu_;
};

extern TFormLot_Takip* FormLot_Takip;
