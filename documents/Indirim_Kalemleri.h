// The discount items of products (Urun_Indirim): each ties a stock card to a
// discount bracket (Indirim_Kalem) with a rate and a largest rate. The
// order and proforma windows read them when they price lines.
//
// The window keeps datasets of its own: the items (TableUrun_Indirim, the
// whole table), the brackets the items show their amount, currency and
// order type from (TableIndirim_Kalem), and the names of the items'
// products (Urun_Adi, read by code and kept while the window is open).
//
// A new item shows -1 as its rate and largest rate ("not set") until a
// bracket is picked, which copies the bracket's rate. F5 or a double click
// picks the focused column's value: the stock search on "Ürün Kodu" and
// "Ürün Adı", the bracket window as a modal picker on "İndirim Kodu".
//
// Opened from the menu as a window beside the frame, one at a time
// (FormIndirim_Kalemleri).
#pragma once
#include <QDialog>
#include <QHash>

class DataGrid;
class Dataset;
class EntryActions;
class QPushButton;

class TFormIndirim_Kalemleri : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIndirim_Kalemleri(QWidget* parent = nullptr);
  ~TFormIndirim_Kalemleri() override;

  Dataset* TableUrun_Indirim;   // Urun_Indirim, with the lookups Urun_Adi, Indirim_Tutar, Indirim_Doviz, Siparis_Turu
  Dataset* TableIndirim_Kalem;  // Select * From Indirim_Kalem: the brackets the items look up
  DataGrid* dxDBGrid1;
  QPushButton* BitBtnYeni;    // "Satır Ekle (F8)"
  QPushButton* BitBtnKaydet;  // "Kaydet (F2)"
  QPushButton* BitBtnSil;     // "Satır Sil "
  QPushButton* BitBtnKapat;   // "Kapat (Esc)"
  EntryActions* actions;

  // Opens the items and the brackets when they are closed.
  void FormCreate();
  // A pending row is saved; then, while browsing, a row is appended and the
  // grid's "Ürün Kodu" column takes the focus.
  void BitBtnYeniClick();
  // Saves the row being edited.
  void BitBtnKaydetClick();
  // Deletes the current item after "Kayıt Sil" Yes.
  void BitBtnSilClick();
  // F5 and a double click: the picker of the focused column.
  void dxDBGrid1F5();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Buton_Durum();
  void pickProduct();
  void pickBracket();
  // Puts the current row into editing (a new row in an empty list).
  void editRow();
  QString productName(const QString& code);
  QHash<QString, QString> names_;
};

extern TFormIndirim_Kalemleri* FormIndirim_Kalemleri;
