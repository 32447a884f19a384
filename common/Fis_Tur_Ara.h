// "Fiş Türü Arama": the modal picker of a document type profile (Fis_Turu).
// On the left the profiles' names, each row in the profile's colours
// (Renk the background, Text_Renk the text; empty: the grid's own), with
// search by typing and sorting by a click on the heading; on the right the
// settings of the profile under the cursor, only shown. Opened by name:
//
//   WindowRequest r{QStringLiteral("TFormFis_Tur_Ara")};
//   r.showing = Showing::Modal;
//   r.extra.insert(QStringLiteral("Express"), QStringLiteral("True"));  // optional: only those profiles
//   QVariant fisAdi;
//   if (windows::exec(r, &fisAdi) == QDialog::Accepted) ...
//
// The choice is the chosen profile's Fis_Adi (a QString); an empty list
// closes as cancelled. However the picker closes, the shared profile dataset
// DataModule1->TableFis_Turu (read afresh when the picker is made) stands on
// the profile under the cursor, so callers that want more than the name
// (Fis_Turu, Cari_Entegre) read it there after an OK.
#pragma once
#include <QVector>
#include <memory>

#include "common/PickerDialog.h"

class QCheckBox;
class QColor;
class QFrame;
class QLabel;
class QLineEdit;

class TFormFis_Tur_Ara : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> fisTuru_;  // made before the reference to it below

 public:
  explicit TFormFis_Tur_Ara(QWidget* parent = nullptr);
  ~TFormFis_Tur_Ara() override;

  // The list: "Select * From Fis_Turu" on DataModule1->ADOZNT, read when the
  // picker shows unless its opener opened it on a statement of its own.
  Dataset& ADOQueryFis_Turu;

  QLabel* Label1;          // the list's band: "Fiş Türü Ara"
  DataGrid* dxDBGrid1;     // one column "Fiş Adı"
  QFrame* dxDBInspector1;  // the settings of the profile under the cursor

  // Only the profiles whose Express is the value ("True", "False").
  void showExpress(const QString& express);
  // The row of the settings panel showing a field, nullptr when none does.
  QWidget* inspectorValue(const QString& fieldName) const;
  // The background and text colours a list row is painted in (invalid:
  // the grid's own), from the dataset row's Renk and Text_Renk.
  QColor rowBackground(int datasetRow) const;
  QColor rowText(int datasetRow) const;

  // Reads the shared profiles afresh.
  void FormCreate();
  // Opens the list on "Select * From Fis_Turu" unless it is open.
  void FormActivate();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;

 private:
  struct Row {
    QString fieldName;
    QLineEdit* text = nullptr;
    QCheckBox* check = nullptr;
  };
  void showSettings();
  QColor colourAt(int datasetRow, const QString& fieldName) const;

  QVector<Row> rows_;
  int listener_ = 0;
};

// The picker while it is open.
extern TFormFis_Tur_Ara* FormFis_Tur_Ara;
