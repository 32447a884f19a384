// The chooser of one text of a short list its opener gives (payment state,
// VAT adding, "Dahil"/"Dahil Değil", option periods, ...): one column, no
// titles, whole rows. Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormPesin_Ekran")};
//   r.showing = Showing::Modal;
//   r.caption = "Kdv Dahil";
//   r.extra["rows"] = QStringList{"Dahil", "Dahil Değil"};
//   QVariant text;   // the chosen text, a QString
//   if (windows::exec(r, &text) == QDialog::Accepted) ...
#pragma once
#include "documents/StringGridPicker.h"

class TFormPesin_Ekran : public StringGridPicker {
  Q_OBJECT
 public:
  explicit TFormPesin_Ekran(QWidget* parent = nullptr);
  ~TFormPesin_Ekran() override;

  // The texts offered, one row each, the first one current.
  void setTexts(const QStringList& texts);
  // A table to read instead: the titles in a fixed row, then the rows,
  // each column 100 pixels wide; okOnly hides "İptal".
  void setTable(const QStringList& titles, const QVector<QStringList>& rows, bool okOnly);

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormPesin_Ekran* FormPesin_Ekran;
