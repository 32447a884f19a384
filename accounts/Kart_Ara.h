// The chart-of-accounts search and picker: a tree and a list of the chart,
// prefix searches by code, name and balance group, a code range, the debit
// and credit totals of the current account (with its sub-accounts), adding,
// deleting and printing accounts. The account picked is the current row of
// DataModule1->TableFis_Kodu when the window closes with OK.
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormKart_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKart_Ara(QWidget* parent = nullptr);
  ~TFormKart_Ara() override;

  QLineEdit* Edit1;  // beginning of a code (or upper end of the range)
  QLineEdit* Edit2;  // beginning of a name
  QLineEdit* Edit3;  // beginning of a balance group
  QLineEdit* Edit4;  // lower end of a code range
  QTreeWidget* dxDBTreeList1;
  DataGrid* dxDBGrid1;
  QToolButton* SpeedButton1;  // "Hesaplarını Göster"
  QWidget* Panel1;
  QLabel* LabelBorc;
  QLabel* LabelAlacak;
  QLabel* LabelKalan;
  QPushButton* BitBtn1;  // "Yazdır"
  QPushButton* BitBtn2;  // "Listele (F11)"
  QPushButton* BitBtn5;  // "Hesap Kodu Ekle (F8)"
  QPushButton* BitBtn6;  // "Hesap Sil"
  QPushButton* BitBtnOK;
  QPushButton* BitBtniptal;

  // The opener's search: the accounts whose code begins with Edit1 as it
  // stands (every account when it is empty), ordered by code. The chart is
  // left as it is while an account is being edited in it.
  void Ara();
  // The searches of the boxes as they run on typing: nothing below three
  // characters (after formatting, for the codes).
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  // "Listele (F11)": the search of the focused box (Edit1 unformatted).
  void Listele();
  // The totals of the current account and its sub-accounts, while
  // SpeedButton1 is down; with it up the totals query is closed.
  void Hesapla();
  void HesapEkle();
  void HesapSil();
  void Yazdir();
  void Tasarla();

  Dataset& totals() { return *ADOQueryHesap_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void reopen(const QString& sql, const QVector<QPair<QString, QVariant>>& params);  // unless editing
  void fillTree();
  void treeClicked(QTreeWidgetItem* item);
  QLineEdit* lastBox_ = nullptr;
  bool treeDetached_ = false;
  bool filling_ = false;  // the tree is reading the chart's rows
  int listener_ = 0;
  std::unique_ptr<Dataset> ADOQueryHesap_;
};

extern TFormKart_Ara* FormKart_Ara;
