// The frame of the serial editors ("Seri Numarası Düzenle"): a line's
// serial rows on the left (DBGrid1, the rows' Seri_No_Yeni), the serials the
// line may use on the right (DBGrid2 over DataModule1->ADOQuerySeri_no_Duzenle,
// filled by the editor's Seri_Listesi_Yenile), the two read-only boxes of the
// line's item, and the boxes to type one serial, generate a series or read a
// text file of serials.
//
// The frame does the commands; an editor says
//   - which dataset holds the line's rows (setRows; the rows have the field
//     Seri_No_Yeni, and the editor's dataset events fill in the rest),
//   - how the offered list is refilled (Seri_Listesi_Yenile),
//   - which typed serial is refused under Onc_Seri_No_Kont (refused),
//   - what a generated serial does to the series (seriesStep),
//   - where the transactions go (Writes).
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

class SeriListesiDialog : public QDialog {
  Q_OBJECT
 public:
  ~SeriListesiDialog() override;

  DataGrid* DBGrid1;      // the line's serials, "Seri Numarası Listesi"
  DataGrid* DBGrid2;      // the offered serials, "İşlem Yapılabilecek Seri Numaraları"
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

  // Refills the offered serials for the line.
  virtual void Seri_Listesi_Yenile() = 0;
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
  // Double click on an offered serial: that one.
  void DBGrid2DblClick();
  // The pop-up command: the offered rows selected.
  void SeciliSeriNumaralariniIslemeKoyClick();

 protected:
  // Where the transactions of the line's rows go: one for each command that
  // adds several serials (a series, a file, the chosen offered rows), the
  // single changes left to the rows' dataset; or one for each serial added
  // and each one deleted.
  enum class Writes { ByCommand, BySerial };
  // The read-only boxes of the line's item: their object names and the
  // captions of their labels.
  struct ItemBoxes {
    const char* codeName;
    const char* codeCaption;
    const char* nameName;
    const char* nameCaption;
  };
  // What a generated serial does to the series: it is added (nothing when
  // the line holds it), passed over, or it ends the series.
  enum class SeriesStep { Add, Skip, Stop };

  SeriListesiDialog(QWidget* parent, const QString& objectName, const ItemBoxes& boxes, Writes writes);

  // The line's rows; DBGrid1 shows them. Without rows the commands do
  // nothing.
  void setRows(Dataset* rows);
  Dataset* rows() const { return rows_; }

  // Under Onc_Seri_No_Kont, whether a typed serial is cleared unread. By
  // default one that is not offered.
  virtual bool refused(const QString& serial) const;
  virtual SeriesStep seriesStep(const QString& serial) const = 0;

  bool offered(const QString& serial) const;
  bool onLine(const QString& serial) const;

  QLineEdit* itemCode_;  // read-only: the line's item
  QLineEdit* itemName_;

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Scope { Serial, Command };
  // Runs the change in a transaction when the editor writes that scope so.
  template <class Action>
  void change(Scope scope, Action&& action);
  // Appends the serial to the line's rows and posts it; nothing when it is
  // empty or the line holds it already.
  void addSerial(const QString& serial);
  void readSerial(const QString& serial);
  void addOffered(const QStringList& serials);
  void clearEntry();
  // The connection of the line's rows.
  Connection& connection() const;

  Dataset* rows_ = nullptr;
  Writes writes_;
};
