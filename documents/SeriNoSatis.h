// The serial choosers of a document line, "Seri Nolar": one design for the
// invoice line (TFormSeriNoSatis), the delivery-note line
// (TFormIrsaliyeSeriNoSatis) and the stock-slip line
// (TFormStokArtAzlSeriNoSatis). The document window opens one modally for
// one line and reads back the serials chosen:
//
//   WindowRequest r{QStringLiteral("TFormIrsaliyeSeriNoSatis")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.kind = kind;                   // the line's Islem_Turu
//   r.mode = use;                    // "Stok" | "Iade" | "Giris" | "Duzenle"
//   r.dataSource = &lineSerials;     // "Giris", "Duzenle": the line's Seri_no rows
//   r.extra["Mal_Kodu"] = item;  r.extra["Cari_Kod"] = customer;  r.extra["Kayit_No"] = lineKey;
//   r.extra["Durum"] = "False";                  // "Iade": the register state offered
//   r.extra["Islem_Turleri"] = QStringList{...}; // "Iade": kinds of the earlier movement
//   QVariant choice;
//   if (windows::exec(r, &choice) == QDialog::Accepted) serials = choice.toStringList();
//
// Uses:
// - "Stok": the grid lists the register rows (Barkod) of the item in stock.
// - "Iade": the grid lists the register rows of the item that earlier
//   movements of the given kinds moved for this customer, in the given
//   register state; the price columns show the sale price.
// - "Giris", "Duzenle": the grid shows the caller's rows of the line
//   (table Seri_no); "Giris" adds rows in the grid itself, "Duzenle" only
//   through "Oku" and "Düzenle", and lets the grid type into them only on an
//   "Alış" line.
//
// "Oku" and "Düzenle" enter serials on the chooser's entry kinds and
// whenever the grid shows the line's rows: a serial not yet among the rows
// is listed and appended as a row (its other fields come from the caller's
// dataset events). On register rows an entry kind only lists a serial the
// register does not know yet. Every other kind picks: a serial of the item
// found among the register rows is listed. The chooser never writes the
// register and deletes only rows of the line.
//
// OK (F2 from any control) hands back the texts of the list, or when the
// list is empty the serials of the rows selected in the grid; "İptal" and
// Esc cancel.
#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class DataGrid;
class Dataset;
class QBoxLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
struct WindowRequest;

// What the three choosers share; each names its window and its entry kinds.
class SerialChooser : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> register_;  // made before the reference to it below

 public:
  ~SerialChooser() override;

  // Sets the chooser up for the request's use (see above); false, after
  // telling the user, when the use needs the line's rows and has none.
  bool prepare(const WindowRequest& request);

  // Whether the kind enters serials into stock on this chooser's lines.
  bool isEntryKind(const QString& kind) const;
  // Whether the grid shows the line's rows (else the register's).
  bool showsLineRows() const { return lineRows_ != nullptr; }
  // The dataset the grid shows.
  Dataset* gridDataset() const;

  // The register rows: Barkod, Durum, Stok_Kodu, Alis_Fiyat, Alis_Kur,
  // Alis_TL, Satis_TL, Satis_Fiyat, Satis_Kur; for "Stok" of the item
  // (Mal_Kodu) in the state Durum "True".
  Dataset& QuerySeriNo;
  DataGrid* dxDBGrid1;         // multi-select: QuerySeriNo, or the line's rows
  QListWidget* ListBox1;       // the serials chosen, each once
  QLineEdit* Edit2;            // "Barkod": one serial, read with Enter
  QGroupBox* GroupBox1;        // "Toplu İşlem"
  QLineEdit* Edit1;            // the series' prefix
  QLineEdit* dxCurrencyEdit1;  // the series' first number
  QSpinBox* dxSpinEdit1;       // "Artım"
  QSpinBox* dxSpinEdit2;       // "Adet"
  QPushButton* BitBtn1;        // "OK (F2)"
  QPushButton* BitBtn2;        // "İptal"
  QPushButton* Button1;        // "Oku"
  QPushButton* Button2;        // "Düzenle"
  QPushButton* Button3;        // "Seçili Olanları Aktar"
  QPushButton* Button4;        // " Listeden Seçili Olanları &Sil"
  QPushButton* Button5;        // "Seçili Olanı Sil"
  QPushButton* Button6;        // "Listeyi Temizle"
  QMenu* PopupMenu1;           // the grid's: "Seçili Olanları Aktar"
  QMenu* PopupMenu2;           // the list's: "Listeden Sil"

  // Reads the serial in Edit2 and empties it.
  void Button1Click();
  // Reads the series of the batch group.
  void Button2Click();
  // Lists the serials of the rows selected in the grid.
  void Button3Click();
  // Deletes the rows selected in the grid from the line's rows.
  void Button4Click();
  // Removes the selected list item.
  void Button5Click();
  // Empties the list.
  void Button6Click();

  // The texts of the list.
  QStringList chosenList() const;
  // The serials of the rows selected in the grid, in the grid's order.
  QStringList selectedSerials() const;

  void done(int result) override;

 protected:
  SerialChooser(QWidget* parent, const char* objectName, QStringList entryKinds);

  // Before a serial is read (the invoice chooser keeps a journal of them).
  virtual void beforeRead(const QString& serial);
  // Buttons a chooser adds beside "OK (F2)".
  QPushButton* addCommand(const char* name, const QString& caption);
  // One user operation: in one transaction; refused, the list is as before.
  bool operation(const std::function<void()>& action);
  // Reads one serial, inside an operation.
  void readSerial(const QString& text);
  QString item() const { return item_; }
  QVariant lineKey() const { return lineKey_; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void bindLineRows(Dataset* rows, bool rowInsertion, bool typing);
  void pickForReturn(const QString& customer, const QString& durum, const QStringList& kinds);
  void addToList(const QString& serial);
  bool listed(const QString& serial) const;
  // Whether serials read are entered rather than picked.
  bool entering() const;
  // Enters a serial not yet among the grid's rows: listed, and appended
  // when the grid shows the line's rows.
  void enter(const QString& serial);
  // Picks a serial found in the register rows (of the item when byItem).
  void pick(const QString& serial, bool byItem);
  QString serialField() const;
  QVector<int> selectedRows() const;

  QStringList entryKinds_;
  QString kind_, item_;
  QVariant lineKey_;
  Dataset* lineRows_ = nullptr;
  QBoxLayout* commands_ = nullptr;
};

// The invoice line's chooser: "Faturalı Alış" enters. Every serial read is
// also kept in the journal Seri_No_Islem; "Dışardan Veri Al" reads a text
// file's serials, one a line.
class TFormSeriNoSatis : public SerialChooser {
  Q_OBJECT
 public:
  explicit TFormSeriNoSatis(QWidget* parent = nullptr);

  QPushButton* Button7;  // "Dışardan Veri Al"
  QPushButton* Button8;  // "Bilgileri Oku", hidden
  QStringList Memo1;     // the lines of the file read last

  // Asks for a text file and reads its serials.
  void Button7Click();
  // Reads every non-empty line of Memo1 as if typed into Edit2.
  void Button8Click();

 protected:
  void beforeRead(const QString& serial) override;
};

// The delivery-note line's chooser: "Alış" and "Devir" enter.
class TFormIrsaliyeSeriNoSatis : public SerialChooser {
  Q_OBJECT
 public:
  explicit TFormIrsaliyeSeriNoSatis(QWidget* parent = nullptr);
};

// The stock-slip line's chooser: "Stok Artır" and "Devir" enter.
class TFormStokArtAzlSeriNoSatis : public SerialChooser {
  Q_OBJECT
 public:
  explicit TFormStokArtAzlSeriNoSatis(QWidget* parent = nullptr);
};
