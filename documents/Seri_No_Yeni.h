// The serial editor of a document line in the newer scheme ("Seri Numarası
// Düzenle"): the line's Seri_No_Yeni rows on the left, the serials the line
// may use on the right (DataModule1->ADOQuerySeri_no_Duzenle, filled by
// Seri_No_Bul as the line's kind asks), and the boxes to type one serial,
// generate a series or read a text file of serials. The rows belong to the
// opener: the editor appends rows with only Seri_No_Yeni set and posts them,
// and the opener's dataset events fill in the line, the item and the sign
// (docs/windows.md, "The newer serial editor").
//
//   WindowRequest r{QStringLiteral("TFormSeri_No_Yeni")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.dataSource = &lineSerialsYeni;   // the line's Seri_No_Yeni rows, open
//   r.kind = lineKind;                 // the line's Islem_Turu
//   r.extra["Mal_Kodu"] = ...; r.extra["Mal_Adi"] = ...;
//   r.extra["Depo"] = ...; r.extra["Musteri_No"] = ...;
//   windows::exec(r);                  // nothing handed back
#pragma once
#include <QDialog>
#include <QStringList>

class Connection;
class DataGrid;
class Dataset;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TFormSeri_No_Yeni : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSeri_No_Yeni(QWidget* parent = nullptr);
  ~TFormSeri_No_Yeni() override;

  // The line the editor works on: its serial rows (an open dataset with the
  // field Seri_No_Yeni), its kind, item, warehouse and customer.
  void bindLine(Dataset* serials, const QString& kind, const QString& malKodu, const QString& malAdi,
                const QString& depo, const QString& musteriNo);

  DataGrid* DBGrid1;  // the line's serials, "Seri Numarası Listesi"
  DataGrid* DBGrid2;  // the offered serials, "İşlem Yapılabilecek Seri Numaraları"
  QLineEdit* Mal_Kodu;
  QLineEdit* Mal_Adi;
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
  QMenu* PopupMenu1;      // of DBGrid2: "Seçili Seri Numaralarını İşleme Koy"

  // Refills the offered serials by the line's kind.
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
  void TXTdenOkuClick();
  // Double click on an offered serial: that one; the pop-up command: the
  // offered rows selected.
  void DBGrid2DblClick();
  void SeciliSeriNumaralariniIslemeKoyClick();

  // Whether the line's kind brings serials into stock.
  bool enteringKind() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool offered(const QString& serial) const;
  bool onLine(const QString& serial) const;
  // Appends the serial to the line's rows and posts it; nothing when the
  // line holds it already.
  void addSerial(const QString& serial);
  void readSerial(const QString& serial);
  void addOffered(const QStringList& serials);
  void clearEntry();
  // The connection of the line's rows: one change of them is one transaction.
  Connection& connection() const;

  Dataset* serials_ = nullptr;
  QString kind_, malKodu_, depo_, musteriNo_;
};

// The editor while it is open.
extern TFormSeri_No_Yeni* FormSeri_No_Yeni;
