// The price of a line or card in other currencies ("Dövizlere Göre Satış
// Fiyatı"): three columns, "Döviz", "Fiyat", "Fiyat+Kdv", one row per
// currency its opener gives. Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormDovizSatisFiyat")};
//   r.showing = Showing::Modal;
//   r.caption = ...;                                       // optional
//   r.extra["titles"] = QStringList{"Döviz", "Satış Fiyat1", "Alış Fiyat2"};  // optional
//   r.extra["rows"] = QVariantList{QStringList{"USD", "3,50", "4,20"}, ...};
//   QVariant row;   // the chosen row's three texts, a QStringList
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
#pragma once
#include "documents/StringGridPicker.h"

class TFormDovizSatisFiyat : public StringGridPicker {
  Q_OBJECT
 public:
  explicit TFormDovizSatisFiyat(QWidget* parent = nullptr);
  ~TFormDovizSatisFiyat() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The dialog while it runs.
extern TFormDovizSatisFiyat* FormDovizSatisFiyat;
