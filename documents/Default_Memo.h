// The standard texts "Açıklamalar": titled explanation texts
// (Default_Aciklamalar: Konu_Basligi, Aciklama) kept once and put into
// documents and descriptions. Over DataModule2->ADOQueryDefault_Memo, or
// the dataset the opener names (the same two fields).
//
// Two uses, both opened by name:
// - the main menu's "Ek Açıklamalar": a child window, closed by "Kapat";
// - a picker (the long-text dialog's "Açıklama Ekle"): modal; a double click
//   in the list chooses the row (OK), "Kapat" and Esc cancel. The dataset
//   stays on the chosen row, and the choice is its Aciklama as stored (RTF
//   or plain text).
//   WindowRequest r{QStringLiteral("TFormEk_Aciklamalar")};
//   r.showing = Showing::Modal;
//   r.dataSource = &texts;  // optional: another list of titled texts
//   QVariant text;
//   if (windows::exec(r, &text) == QDialog::Accepted) ...
//
// The rich-text button edits the current text in TFormRichEdit (by name,
// extra "post": a row that was browsing is saved with the text).
#pragma once
#include <QDialog>

class DataGrid;
class DBEdit;
class DBMemo;
class Dataset;
class EntryActions;
class QPushButton;

class TFormEk_Aciklamalar : public QDialog {
  Q_OBJECT
 public:
  // list: the titled texts edited; nullptr: the standard texts.
  explicit TFormEk_Aciklamalar(QWidget* parent = nullptr, Dataset* list = nullptr);
  ~TFormEk_Aciklamalar() override;

  DataGrid* DBGrid1;          // "Başlık": Konu_Basligi
  DBEdit* DBEdit1;            // Konu_Basligi
  DBMemo* DBMemo1;            // Aciklama
  QPushButton* BitBtnYeni;    // "&Yeni (F8)"
  QPushButton* BitBtnKaydet;  // "&Kaydet (F2)"
  QPushButton* BitBtnDegis;   // "&Değiştir (F7)"
  QPushButton* BitBtnSil;     // "&Sil (Ctrl+F10)"
  QPushButton* BitBtniptal;   // "&İptal (Esc)"
  QPushButton* BitBtnKapat;   // "&Kapat (Esc)"
  QPushButton* BitBtnEditor;  // "&Yazım Editörü": the current text in the rich-text editor
  EntryActions* actions;

  Dataset& texts() const { return *texts_; }

  // A child window of the main window, or a picker (the default).
  void setChildWindow(bool child) { child_ = child; }
  bool childWindow() const { return child_; }

  void BitBtnSilClick();
  // Edits the current Aciklama in TFormRichEdit; a row that was browsing is
  // saved with it.
  void BitBtnEditorClick();
  // A double click in the list: OK, when the window is a picker.
  void DBGrid1DblClick();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Buton_Durum();

  Dataset* texts_;
  bool child_ = false;
};

// The window last opened, nullptr while none is open.
extern TFormEk_Aciklamalar* FormEk_Aciklamalar;
