// The document-model window ("Evrak Modeli"): a read-only list of two
// columns, "Ürün Grubu" and "Gereklilik", with one row per model row a
// document lacks (Teklif_Modeli_Kont, data/Teklif_Modeli_Kont.h), and an
// "İptal" button. It only shows what its opener gives it.
//
// Opened by name, modally, with the rows in the request:
//   WindowRequest r{QStringLiteral("TFormSiparis_Teklif")};
//   r.extra["rows"] = QVariantList{QStringList{"GIDA", "Gerekli"}, ...};
//   r.showing = Showing::Modal;
//   windows::exec(r);
// A request may also name other column titles (extra "titles", a
// QStringList), their widths (extra "widths", a QVariantList of pixels) and
// the caption, for another list of the same shape.
#pragma once
#include <QDialog>
#include <QStringList>
#include <QVector>

class QPushButton;
class QTableWidget;

class TFormSiparis_Teklif : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSiparis_Teklif(QWidget* parent = nullptr);
  ~TFormSiparis_Teklif() override;

  QTableWidget* StringGrid1;  // the titles in its header, then one row per item
  QPushButton* BitBtn1;       // "İptal": closes the window

  // The column titles (and their widths, when given); the columns follow
  // the titles.
  void setTitles(const QStringList& titles, const QVector<int>& widths = {});
  // The rows, in order: the grid has exactly as many rows, each cell one
  // text of its row.
  void setRows(const QVector<QStringList>& rows);
};

// The window while it is open.
extern TFormSiparis_Teklif* FormSiparis_Teklif;
