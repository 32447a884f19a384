// The chart-of-accounts picker: the cards of the chart whose code begins
// with the search text; the card picked is the current row of
// DataModule1->TableFis_Kodu when the picker closes with OK.
#pragma once
#include <QDialog>

class DataGrid;
class QLineEdit;
class QPushButton;

class TFormKart_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKart_Ara(QWidget* parent = nullptr);
  ~TFormKart_Ara() override;

  QLineEdit* Edit1;  // search: the beginning of a code
  DataGrid* DBGrid1;
  QPushButton* BitBtnOK;
  QPushButton* BitBtniptal;

  // Shows the cards whose code begins with the search text (every card when
  // it is empty), ordered by code. The chart is left as it is while a card
  // is being edited in it.
  void Ara();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormKart_Ara* FormKart_Ara;
