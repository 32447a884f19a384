// The last purchases of one item from the invoice's account: the opener's
// statement over Satis_Alt and the account's code, name and telephone.
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class DataGrid;
class QLineEdit;
class QPushButton;

class TFormFirma_Alis_Bilgisi : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFirma_Alis_Bilgisi(QWidget* parent = nullptr);

  // Tarih, Mal_Kodu, Mal_Adi, Fiyat, Fiyat_Kur, Miktar, Kdv_O, Kdv_Dahil,
  // TLTutar, Kalan_Kdvsiz_Kendi of Satis_Alt; the opener sets its statement.
  Dataset ADOQueryFirma_Alis;
  QLineEdit *Edit1, *Edit2, *Edit3;  // account code, name, telephone
  DataGrid* DBGrid1;
  QPushButton* BitBtn1;  // "Kapat", the default button

  // Runs the statement with its bound values and lays the columns out.
  void Ac(const QString& sql, const QVariantHash& params);
};
