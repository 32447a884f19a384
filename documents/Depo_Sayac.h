// "Dışardan Bilgi Al": reads the text file a hand-held data terminal or a
// counting device left, one reading a line, by the layout stored in
// Depo_Sayac, and turns every reading into a line of the open document: a
// barcode already on the document raises that line's quantity, any other
// reading appends a line. The lines are the opener's: each reading is written
// through the line dataset it names and posted by that dataset's own rules,
// which look the item up and fill the rest as for a typed line
// (documents/README.md, "The data-terminal import").
//
//   WindowRequest r{QStringLiteral("TFormDepo_Sayac")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.dataSource = &lines;      // the document's Satis_Alt rows, open
//   r.kind = documentKind;
//   r.mode = QStringLiteral("Satış");   // from the invoice window only
//   windows::exec(r);           // nothing handed back
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class Dataset;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFormDepo_Sayac : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDepo_Sayac(QWidget* parent = nullptr);
  ~TFormDepo_Sayac() override;

  // The document the readings go to: its line dataset and kind. target
  // "Satış" (shown by Label1) is the invoice window, which sets a new line's
  // unit and warehouse before its quantity and amount.
  void setTarget(Dataset* lines, const QString& kind, const QString& target);

  Dataset* ADOQuery1;         // the layout: the first row of Depo_Sayac by Evrak_Adi
  QPlainTextEdit* RichEdit1;  // the file read
  QListWidget* ListBox1;      // the files of the layout's folder that match its mask
  QLabel* Label1;             // hidden: "Satış" when the invoice window opened it
  QPushButton* BitBtn1;       // "Bilgileri Al"
  QPushButton* BitBtn2;       // "&Kapat"

  // The file last chosen from the list, kept for the rest of the program run.
  static QString lastChosenFile;

  // Reopens the layout and, with a mask, lists the files of its folder.
  void Listeyi_Doldur();
  // "Bilgileri Al": reads the layout's file (with a mask, the file chosen in
  // the list) into the document. False when nothing was read or a reading
  // was refused.
  bool BitBtn1Click();
  // Enter in the list: the selected file is imported and the dialog closes.
  void ListBox1Enter();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Reading;
  bool importFile(const QString& path);
  // Writes one reading; false, after telling the user, when the lines refuse
  // it.
  bool write(const Reading& reading, int lineNo, const QString& fileName);

  std::unique_ptr<Dataset> layout_;
  Dataset* lines_ = nullptr;
  QString kind_;
};

// The dialog while it is open.
extern TFormDepo_Sayac* FormDepo_Sayac;
