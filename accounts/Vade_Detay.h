// "Vade Detay": the ledger rows of the maturity report's current account and
// currency, cheques and notes in the portfolio included, by date and due
// date. A modeless tool window over the report; its rows follow the report's
// current row. "Detay Göster" (Space) shows the lines of the invoice a row
// comes from.
#pragma once
#include <QWidget>
#include <memory>

class Dataset;
class DataGrid;
class DBEdit;
class QPushButton;
class TFormVade_Detay;

inline TFormVade_Detay* FormVade_Detay = nullptr;

class TFormVade_Detay : public QWidget {
  Q_OBJECT
 public:
  // master: the report's result, whose Car_Kod and Doviz the rows follow.
  TFormVade_Detay(Dataset& master, QWidget* parent);
  ~TFormVade_Detay() override;

  Dataset& QueryDetay();

  DataGrid* dxDBGrid1;
  DBEdit* DBEdit1;       // Fatura
  DBEdit* DBEdit2;       // Aciklama
  QPushButton* BitBtn1;  // "Detay Göster"
  QPushButton* BitBtn2;  // "Kapat"

  // Points the document-lines window at the lines of the current row's
  // document: creates it, or reads the lines again in the open one.
  Q_INVOKABLE void Detay_Satirlari_Ac();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
  void followRow();
};
