// The price level chooser of a line ("Satış Fiyatı"): the levels of the
// line's item the signed-in user may see (currentuser::mayShowPrice), one
// row each with no gaps, with the item's special-code text of each level
// (Stok_Ozel_Kod). Opened by name, modally, on the item of a line:
//
//   WindowRequest r{QStringLiteral("TFormSatis_Fiyat")};
//   r.showing = Showing::Modal;
//   r.dataSource = &lines;        // its current row's Mal_Kodu (or the field
//   r.dataField = "Mal_Kodu";     // dataField names) is the item;
//   r.key = code;                 // or the item's code itself
//   QVariant level;
//   if (windows::exec(r, &level) == QDialog::Accepted) ...
//
// The choice is a QVariantMap of the chosen level: "Fiyat_Turu" (its title,
// "Satış Fiyatı3"), "Fiyat" and "Kdv_Orani" (the stored numbers), "Kur",
// "Kdv_Durum" and "Ozel_Kod" (texts), and "Cells", the row's texts as shown.
#pragma once
#include <memory>

#include "documents/StringGridPicker.h"

class Dataset;

class TFormSatis_Fiyat : public StringGridPicker {
  Q_OBJECT
  std::unique_ptr<Dataset> stok_, ozelKod_;  // made before the references to them below

 public:
  explicit TFormSatis_Fiyat(QWidget* parent = nullptr);
  ~TFormSatis_Fiyat() override;

  // "Select * From Stok Where Mal_Kodu=:Mal_Kodu" and the item's special
  // codes, "Select * From Stok_Ozel_Kod Where Mal_Kodu=:Mal_Kodu".
  Dataset& TableSatis_Fiyat;
  Dataset& ADOQueryOzel_Kod;

  // The item whose levels are listed when the dialog is shown.
  void setItem(const QString& malKodu) { malKodu_ = malKodu; }
  // Reads the item and its special codes and writes the titles and one row
  // per level the user may see.
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;

 private:
  QString malKodu_;
  QVector<QVariantMap> levels_;  // the choice of each row
  bool shown_ = false;
};

// The dialog while it runs.
extern TFormSatis_Fiyat* FormSatis_Fiyat;
