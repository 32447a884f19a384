// "Sipariş Listesi": the open order lines of one item, as the delivery note
// left the shared DataModule2->ADOQuerySiparisler open for its line's item;
// read-only, nothing is handed back.
//
//   WindowRequest r{QStringLiteral("TFormSiparis_Dosyasi")};
//   r.showing = Showing::Modal;
//   windows::exec(r);
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class QPushButton;

class TFormSiparis_Dosyasi : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSiparis_Dosyasi(QWidget* parent = nullptr);
  ~TFormSiparis_Dosyasi() override;

  DBEdit* DBEdit1;  // Mal_Kodu
  DBEdit* DBEdit2;  // Mal_Adi
  DBEdit* DBEdit3;  // Birim
  DataGrid* dxDBGrid1;
  QPushButton* BitBtn1;  // "&Kapat" (Esc)
};
