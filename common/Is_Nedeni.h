// The long-text dialog: one memo bound by the caller to a text field of the
// caller's own record (descriptions, reasons, notes), edited there in place.
// The dialog never saves or cancels that record: typing puts it into editing
// (when the caller's window allows automatic editing), and saving it stays
// the caller's business. "Açıklama Ekle" puts a stored standard text in
// place of the field's text while the record is being edited.
//
// Opened by name (docs/architecture.md):
//   WindowRequest r{QStringLiteral("TFormIs_Neden")};
//   r.dataSource = &DataModule2->TableMal_Grup;
//   r.dataField = QStringLiteral("Aciklama");
//   r.showing = Showing::Modal;
//   windows::exec(r);
#pragma once
#include <QDialog>

class DBMemo;
class QPushButton;

class TFormIs_Neden : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIs_Neden(QWidget* parent = nullptr);
  ~TFormIs_Neden() override;

  DBMemo* DBMemo1;       // unbound until the caller binds it
  QPushButton* BitBtn1;  // "Kapat"
  QPushButton* BitBtn2;  // "Açıklama Ekle"

  // Opens the standard texts (TFormEk_Aciklamalar) modally; on OK, while the
  // caller's record is being edited or inserted, the memo's field takes the
  // chosen text (Default_Aciklamalar.Aciklama, the current row of
  // DataModule2->ADOQueryDefault_Memo; a formatted text as its plain text)
  // instead of what it held.
  void BitBtn2Click();

  // What was typed is written to the field before the dialog closes; a
  // value the field refuses keeps the dialog open on the memo.
  void done(int result) override;
};

// The dialog while it runs.
extern TFormIs_Neden* FormIs_Neden;
