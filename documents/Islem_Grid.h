// The line-grid layout editor of the document windows ("Grid Yapısı"): the
// rows of one document kind in the workstation's Islem_Grid
// (data/Islem_Grid.h) that take part, in their order, with the column's
// visibility, read-only switch and width edited in place and saved at once;
// up and down move the current column one place, F12 lets the positions be
// typed. There is no cancel: whatever closes the editor keeps what was
// changed, and the opener's grid is laid out again (documents/README.md, "The
// line-grid layout editor").
#pragma once
#include <QDialog>
#include <QPointer>
#include <QVector>

#include "data/Islem_Grid.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TFormIslem_Grid : public QDialog {
  Q_OBJECT
 public:
  // The editor's columns.
  enum Column { Goruntu, Atla, Sira, Alan, Genislik };

  // The rows of kind; opener, when it has an invokable Grid_Duzenle(), lays
  // its grid out again as the editor closes.
  TFormIslem_Grid(const QString& kind, QWidget* opener, QWidget* parent = nullptr);
  ~TFormIslem_Grid() override;

  QTableWidget* dxDBGrid1;
  QPushButton* BitBtn1;  // up
  QPushButton* BitBtn2;  // down
  QPushButton* BitBtn3;  // "&Kapat"

  // Moves the current column one place; nothing at the first (up) or the
  // last (down). The cursor stays on the moved row.
  void BitBtn1Click();
  void BitBtn2Click();
  // F12: the positions ("Sıra") take typing.
  void siraDuzenlenir();

  const QString& kind() const { return kind_; }
  const QVector<IslemGridSatiri>& rows() const { return rows_; }

  void done(int result) override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill(qint64 current);
  void cellChanged(QTableWidgetItem* item);
  void move(int step);
  qint64 currentKey() const;

  QString kind_;
  QPointer<QWidget> opener_;
  QVector<IslemGridSatiri> rows_;
  bool filling_ = false;
  bool siraEditable_ = false;
};
