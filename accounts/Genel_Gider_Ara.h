// The expense-account picker: the rows of Genel_Gider in a query of its own
// (TableAra), narrowed by the search box last typed into (a prefix of the
// name, the code, the type or the owner's name). On OK the chosen account
// is TableAra's current row and the "choice" is that row (every Genel_Gider
// column); a double click or Enter in the list is OK.
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class QLineEdit;
class QPushButton;

class TFormGenel_Gider_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGenel_Gider_Ara(QWidget* parent = nullptr);
  ~TFormGenel_Gider_Ara() override;

  std::unique_ptr<Dataset> TableAra;
  QLineEdit* Edit1;  // Genel_Gider, upper case
  QLineEdit* Edit2;  // Cari_Kod, upper case
  QLineEdit* Edit3;  // Genel_Gider_Turu, upper case
  QLineEdit* Edit4;  // Yatirilan_Sahip_Ad
  DataGrid* DBGrid1;
  QPushButton* BitBtnOK;
  QPushButton* BitBtniptal;

  // Every account, or those whose column begins with the text (taken
  // literally), ordered by the column.
  void Ara(const QString& column, const QString& text);
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
