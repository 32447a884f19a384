// "Faturadaki İrsaliyeler": the delivery notes an invoice was made from, or
// (mode "Siparis") the orders whose lines a document took over, with the
// lines of the current one in the line-details window on demand.
//
//   WindowRequest r{QStringLiteral("TFormFaturadakiIrsaliye")};
//   r.showing = Showing::Modal;
//   r.key = kayitNo;                            // the document's Kayit_No
//   r.mode = QStringLiteral("Siparis");         // the orders; else the delivery notes
//   r.caption = QStringLiteral("İRSALİYEDEKİ SİPARİŞLER");  // the window's caption
//   r.extra["band"] = r.caption;                // the band's caption
//   windows::exec(r);                           // nothing is handed back
#pragma once
#include <QDialog>
#include <QPointer>

#include "platform/Dataset.h"

class DataGrid;
class QLabel;
class QPushButton;

class TFormFaturadakiIrsaliye : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFaturadakiIrsaliye(QWidget* parent = nullptr);
  ~TFormFaturadakiIrsaliye() override;

  // The documents behind the document kayitNo: the orders taken into it, or
  // the delivery notes of an invoice; the order columns shown for orders.
  void listFor(qint64 kayitNo, bool orders);
  void setBandCaption(const QString& caption);

  Dataset QueryFAturakiIrsaliye;
  QLabel* dxDBGrid1Band;  // the band over the columns
  DataGrid* dxDBGrid1;
  QPushButton* BitBtn1;  // "Detay Göster" (Space)
  QPushButton* BitBtn2;  // "Tamam"
  QPushButton* BitBtn3;  // "İptal"

  // The current document's lines in the line-details window: the open one
  // is read again and brought to the front, else one is opened beside.
  Q_INVOKABLE void BitBtn1Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> details_;
};
