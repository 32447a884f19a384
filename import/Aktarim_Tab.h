// The stock list import window: a product or price list copied from a
// spreadsheet is pasted into a grid whose first row names the stock field of
// each column, and every row becomes a new stock card, or updates the card
// of its code, through the shared stock datasets so that the card's rules
// run. One import is one transaction: a row the rules or the conversions
// refuse stops it and nothing of it stays.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class TFormUrun_Aktarim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormUrun_Aktarim(QWidget* parent = nullptr);
  ~TFormUrun_Aktarim() override;

  // Row 0 names the field of each column (an editable cell like the others),
  // column 0 holds the row numbers, every further row is one pasted line.
  QTableWidget* StringGrid1;
  QPushButton* BitBtn1;  // "Yapıştır"
  QPushButton* BitBtn3;  // "Sütunları Düzenle"
  QPushButton* BitBtn6;  // "Sütun Sil"
  QPushButton* BitBtn5;  // "Satır Sil"
  QCheckBox* CheckBox1;  // "Bilgileri Güncelle"
  QPushButton* BitBtn2;  // "Listeyi Aktar"
  QPushButton* BitBtn4;  // "Kapat"
  QLabel* Panel1;        // progress, shown only while pasting or importing
  QMenu* PopupMenu1;     // the field captions

  // The field captions of the menu in its order (separators left out).
  static QStringList fieldCaptions();

  // "Yapıştır": the clipboard's text into the grid.
  void BitBtn1Click();
  // The grid filled from a text: lines, tab-separated cells, the columns
  // fixed by the first line, the default headers.
  void pasteText(const QString& text);
  // "Sütunları Düzenle": the field menu for the current column.
  void BitBtn3Click();
  // A field menu item: its caption into the mapped column's header.
  void fieldChosen(const QString& caption);
  // "Sütun Sil" and "Satır Sil".
  void BitBtn6Click();
  void BitBtn5Click();
  // "Listeyi Aktar".
  void BitBtn2Click();

  // The header of a column and the text of a cell ("" when empty).
  QString header(int column) const;
  QString cell(int row, int column) const;
  // The column the field menu was last opened for.
  int mappedColumn() const { return mappedColumn_; }
  // Whether an import is running.
  bool running() const { return running_; }

  // Esc, the close box and "Kapat"; nothing while an import runs.
  void reject() override;

  struct Row;

 private:
  void setCell(int row, int column, const QString& text);
  void resetColumns();
  void checkHeaders() const;
  QVector<Row> readRows() const;
  void writeRows(const QVector<Row>& rows);
  void writeRowsIn(const QVector<Row>& rows);
  void writeRow(const Row& r);
  void setBusy(bool busy);
  void progress(const QString& text);

  int mappedColumn_ = 0;
  bool running_ = false;
};
