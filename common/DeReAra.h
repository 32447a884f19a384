// The second one-column picker (common/OneColumnPicker.h), on the
// departments by default (DataModule2->TableReyon, column Reyon), and the
// list of earlier serial numbers: its own query ADOQueryKatalog_No, which a
// caller points at a statement with bound values through the request:
//
//   WindowRequest r{QStringLiteral("TFormDeReAra")};
//   r.showing = Showing::Modal;
//   r.dataField = "Seri_no";
//   r.extra["sql"] = "Select Seri_no,Mal_Kodu,Mal_Adi,Tarih From Satis_Alt "
//                    "Where Musteri_no=:Musteri_No ... Order By Tarih";
//   r.extra["params"] = QVariantMap{{"Musteri_No", musteri}, ...};
//   QVariant row;   // a QVariantMap of the chosen row
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
//
// Without a statement the request binds the list as for TFormBankaAra.
#pragma once
#include <QVariantMap>
#include <memory>

#include "common/OneColumnPicker.h"

class TFormDeReAra : public OneColumnPicker {
  Q_OBJECT
  std::unique_ptr<Dataset> katalog_;  // made before the reference to it below

 public:
  explicit TFormDeReAra(QWidget* parent = nullptr);
  ~TFormDeReAra() override;

  // On DataModule1->ADOZNT: "Select Seri_no,Mal_Kodu,Mal_Adi,Tarih From
  // Satis_Alt LIMIT 1" until a caller points it elsewhere.
  Dataset& ADOQueryKatalog_No;

  // Points ADOQueryKatalog_No at sql, each of its parameters bound to the
  // value of the same name in params, opens it and shows it in the list with
  // field in column 0. A parameter without a value, or a value for a name
  // the statement lacks, is refused (DatabaseError) before anything opens.
  void showQuery(const QString& sql, const QVariantMap& params, const QString& field);

 protected:
  bool event(QEvent* event) override;
  // The value of the bound field; the whole row (a QVariantMap of every
  // field) for the list of ADOQueryKatalog_No.
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormDeReAra* FormDeReAra;
