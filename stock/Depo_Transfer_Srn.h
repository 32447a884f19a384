// The serials a warehouse transfer line moves ("Seri Numarası Düzenle"):
// the line's Depo_Seri_No rows on the left, the serials in stock in the
// slip's source warehouse on the right (DataModule1->ADOQuerySeri_no_Duzenle
// filled by Seri_No_Bul), and the boxes to type one serial, generate a
// series or read a text file of serials. The dialog keeps the line's rows
// in a dataset of its own and writes them itself, each addition and each
// deletion one transaction; the transfer window reads the rows again (and
// recounts the line) once the dialog is closed.
//
//   WindowRequest r{QStringLiteral("TFormDepo_Transfer_Seri")};
//   r.showing = Showing::Modal;
//   r.owner = transferWindow;
//   r.key = lineKayitNo;  // Transfer_Depo_Alt.Kayit_no, a saved line
//   r.extra["Stok_Kodu"] = ...; r.extra["Stok_Adi"] = ...; r.extra["Kaynak_Depo"] = ...;
//   windows::exec(r);     // nothing handed back
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class DataGrid;
class Dataset;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TFormDepo_Transfer_Seri : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> serials_;  // made before the reference to it below

 public:
  explicit TFormDepo_Transfer_Seri(QWidget* parent = nullptr);
  ~TFormDepo_Transfer_Seri() override;

  // The line the dialog works on: its record number, item, item name and
  // the slip's source warehouse. Opens the line's rows.
  void setLine(qint64 kayitNo, const QString& stokKodu, const QString& stokAdi, const QString& kaynakDepo);

  // Select * From Depo_Seri_No Where Islem_no=:Islem_no Order By Kayit_no
  Dataset& ADOQueryDepo_Seri;

  DataGrid* DBGrid1;      // the line's serials, "Seri Numarası Listesi"
  DataGrid* DBGrid2;      // the available serials, "İşlem Yapılabilecek Seri Numaraları"
  QLineEdit* Stok_Kodu;   // read-only
  QLineEdit* Stok_Adi;    // read-only
  QLineEdit* Edit2;       // prefix of a series
  QLineEdit* Edit1;       // a serial; the first number of a series
  QSpinBox* SpinEdit1;    // step of a series
  QSpinBox* SpinEdit2;    // number of serials of a series
  QPlainTextEdit* Memo1;  // hidden: the lines of an imported file
  QPushButton* BitBtn1;   // "Oku"
  QPushButton* BitBtn2;   // "Seri Üret"
  QPushButton* BitBtn3;   // "Sil (F10)"
  QPushButton* BitBtn4;   // "Dışardan Veri Al"
  QPushButton* BitBtn5;   // "Kapat"
  QPushButton* Button1;   // "TXT'den Oku", hidden
  QMenu* PopupMenu1;      // of DBGrid2: "Seçili Seri Numaralarını İşleme Koy"

  // Refills the available serials: the item's serials in stock, in the
  // source warehouse when the company keeps stock by warehouse.
  void Seri_Listesi_Yenile();
  // "Oku" and Enter in Edit1: the serial typed there.
  void BitBtn1Click();
  // "Seri Üret": the series of Edit2, Edit1, SpinEdit1 and SpinEdit2.
  void BitBtn2Click();
  // "Sil (F10)" and F10: the line's current serial, after asking.
  void BitBtn3Click();
  // "Dışardan Veri Al": a text file of serials, one a line.
  void BitBtn4Click();
  // "TXT'den Oku": every non-empty line of Memo1 read as "Oku" reads Edit1.
  void Button1Click();
  // Double click on an available serial: that one.
  void DBGrid2DblClick();
  // The pop-up command: the selected available serials.
  void SeciliSeriNumaralariniIslemeKoyClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool available(const QString& serial) const;
  bool onLine(const QString& serial) const;
  // Appends the serial to the line's rows, in a transaction of its own;
  // nothing when it is empty or the line holds it already.
  void addSerial(const QString& serial);
  void readSerial(const QString& serial);
  void addAvailable(const QStringList& serials);
  void clearEntry();

  qint64 kayitNo_ = 0;
  QString stokKodu_, kaynakDepo_;
};
