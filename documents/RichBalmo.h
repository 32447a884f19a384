// The rich-text editor "Balmo Yazım Editörü": a modal editor of the long,
// formatted descriptions that stock cards, document lines and the standard
// texts keep (stored as RTF, platform/RichText.h), with a ruler of three
// indent markers, a formatting bar and a status bar.
//
// Opened by name, modally, on a text field of the opener's record; the text
// is handed over in memory:
//   WindowRequest r{QStringLiteral("TFormRichEdit")};
//   r.dataSource = &lines;                 // the record whose field it edits
//   r.dataField = QStringLiteral("Aciklama");
//   r.extra["post"] = true;                // post a record that was browsing
//   r.showing = Showing::Modal;
//   windows::exec(r);
// The editor shows the field's stored text (richtext::read: RTF with its
// formatting, anything else as plain text). On OK (F2, the OK button) the
// record is put into editing when it was browsing and the field takes the
// editor's text as RTF (richtext::write); with extra "post" a record that
// was browsing is posted (the standard texts ask for it; document lines
// leave the save to the line). Cancel (Esc, the close button, "E&xit")
// writes nothing, so a text that is not RTF stays as it was until the
// editor saves it. Without a dataSource the editor starts from extra "text".
// Its choice on OK is the text written, as RTF.
#pragma once
#include <QDialog>

class Dataset;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;

class TFormRichEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRichEdit(QWidget* parent = nullptr);
  ~TFormRichEdit() override;

  // The name that means "no file yet", the title the caption carries.
  static QString untitled();
  static QString title();

  QTextEdit* Editor;
  // The ruler: the tick line and the first-line, left and right indent
  // markers, placed in pixels from the ruler's left edge.
  QFrame* Ruler;
  QFrame* RulerLine;
  QWidget* FirstInd;
  QWidget* LeftInd;
  QWidget* RightInd;
  // The formatting bar: the commands on one row, the format on the next.
  QToolBar* ToolBar;
  QToolBar* FormatBar;
  QToolButton *NewButton, *OpenButton, *SaveButton, *PrintButton, *FontButton, *CutButton, *CopyButton, *PasteButton,
      *UndoButton;
  QComboBox* FontName;  // every font family, sorted
  QSpinBox* FontSize;   // whole points, with its up/down
  QToolButton *BoldButton, *ItalicButton, *UnderlineButton;
  QToolButton *LeftAlign, *CenterAlign, *RightAlign;  // tags 0, 2, 1
  QToolButton* BulletsButton;
  QToolButton* OkButton;
  QToolButton* CloseButton;
  QLabel* TitlePanel;  // "Balmo Ticari Entegre Sistemi Yazım Editörü"
  // The status bar: the caret's line and column, and the modified mark.
  QStatusBar* StatusBar;
  QLabel* StatusPanel0;
  QLabel* StatusPanel1;
  // The commands, with their short-cuts.
  QAction *FileNewCmd, *FileOpenCmd, *FileSaveCmd, *FilePrintCmd, *FileExitCmd, *FileSaveAsCmd;
  QAction *EditUndoCmd, *EditCutCmd, *EditCopyCmd, *EditPasteCmd, *EditFontCmd;

  // The current file; untitled() while there is none.
  QString FileName;

  // The text shown: a stored text (RTF or plain) loaded, not modified; the
  // editor's text as RTF.
  void setStoredText(const QString& stored);
  QString storedText() const;
  // The opener's record and field that OK writes back, and whether OK posts
  // a record that was browsing.
  void bindField(Dataset* dataset, const QString& fieldName, bool post);

  // The paragraph's indents in points as the ruler shows them: the first
  // line from the left edge, the other lines from the first line, and the
  // right edge.
  struct Indents {
    int first = 0, left = 0, right = 0;
  };
  Indents indents() const;
  void setIndents(const Indents& indents);

  // The file commands.
  void FileNew();
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void FilePrint();
  // Loads a file (RTF read with its formatting, a .TXT file as plain text);
  // readOnly: the editor takes no typing.
  void openFile(const QString& path, bool readOnly = false);
  // Writes the text to a file: RTF, or plain text for a .TXT file.
  void saveFile(const QString& path);

  // Formatting of the selection, or of what is typed next.
  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void BulletsButtonClick();
  void AlignButtonClick(int tag);
  void FontNameChange();
  void FontSizeChange();
  void SelectFont();

  // Shows the selection's format on the bar, the markers and the status bar.
  void SelectionChange();
  // A marker let go at its place: the paragraph takes the indent it shows.
  void markerReleased(QWidget* marker, int offset);

  // OK writes the text into the bound field first; a refused write keeps
  // the editor open.
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void updateCaption();
  void setModifiedMark(bool modified);
  void writeBack();

  bool updating_ = false;  // the bar being set from the selection: its handlers write nothing
  Dataset* dataset_ = nullptr;
  QString fieldName_;
  bool post_ = false;
};

// The open editor, nullptr while none is open.
extern TFormRichEdit* FormRichEdit;
