// The detail view "Görüşme Ayrıntıları": one meeting read-only, with its
// products and attendees, on queries of its own. The opener names the
// meeting (WindowRequest::key, its Kayit_No) and may set the caption;
// without one the window captions itself "{Sebep} date  start-end".
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormRandevu_Ayrt : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRandevu_Ayrt(QWidget* parent);
  ~TFormRandevu_Ayrt() override;

  // The meeting ("Select  * From Gorusmeler", re-pointed by Goster), its
  // attendees with their names from Eleman, its products.
  std::unique_ptr<Dataset> ADOQueryGorusme, ADOQueryGorusen, ADOQueryUrunler;

  // The caption of a meeting row as its callers give it.
  static QString baslik(Dataset& gorusme);

  // Shows meeting kayitNo: the meeting query on that number, then its
  // attendees and products; the caption of the meeting.
  void Goster(qint64 kayitNo);

  // The boxes, by the column or moment they show.
  QLineEdit* kutu(const QString& name) const;
  QCheckBox* DBCheckBoxTamamlandi;
  QPlainTextEdit* DBMemoAciklama;
  DataGrid* DBGridUrunler;
  DataGrid* DBGridGorusen;
  QPushButton* BitBtnKapat;

 private:
  void doldur();
};
