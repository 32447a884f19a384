// The column layout editor of the stock search ("Stok Ara Tablo Yapısı"):
// one row per grid column of the workstation's layout (data/CinsAraDizayn.h),
// painted in its own colours, with its visibility, caption, width and two
// colours edited in place and saved at once; up and down move the current
// row. The search applies the layout again after the editor closes.
#pragma once
#include <QDialog>
#include <QVector>

#include "data/CinsAraDizayn.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TFormCinsGrid : public QDialog {
  Q_OBJECT
 public:
  // The editor's columns.
  enum Column { Goruntu, Etiket, Genislik, Renk, Yazi_Rengi };

  explicit TFormCinsGrid(QWidget* parent = nullptr);
  ~TFormCinsGrid() override;

  QTableWidget* DBGrid1;
  QPushButton* BitBtn1;           // up
  QPushButton* BitBtn2;           // down
  QPushButton* BitBtnRenk;        // "Renk..." of the current row
  QPushButton* BitBtnYazi_Rengi;  // "Yazı Rengi..." of the current row
  QPushButton* BitBtnCikis;       // "Çıkış"

  // Moves the current row one place; nothing at the first row (up) or the
  // last (down). The cursor stays on the moved row.
  void BitBtn1Click();
  void BitBtn2Click();
  // Asks for the background or text colour of the current row.
  void chooseColour(Column column);

  // The rows as the editor holds them (in order).
  const QVector<CinsAraKolon>& rows() const { return rows_; }

 private:
  void fill(int current);
  void paintRow(int row);
  void cellChanged(QTableWidgetItem* item);
  void move(int step);

  QVector<CinsAraKolon> rows_;
  bool filling_ = false;
};
