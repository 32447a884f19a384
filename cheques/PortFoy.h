// The portfolio card dialogs: "Müşteri Çeki" (TFormPortFoy) for cheques and
// "Müşteri Senedi" (TFormSenetPortFoy) for notes. They own no dataset: they
// show and edit the current row of DataModule2->ADOQueryPortfoy, which the
// caller positions on a card (or appends a new one to) before opening them
// by name, and reads after they close:
//
//   WindowRequest r{QStringLiteral("TFormPortFoy")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.dataSource = &DataModule2->ADOQueryPortfoy;
//   r.mode = QStringLiteral("D");  // the caller's mark: "D" (slips), "De"
//                                  // (invoice payments), "Yeni" (a new card
//                                  // from a list: "Düzenle (F7)" disabled),
//                                  // "Goster" (shown only: nothing to edit)
//   if (windows::exec(r) == QDialog::Accepted) ... the saved card ...
//
// Accepted means the card row is saved (or had nothing pending); any other
// way out cancels what is pending. The card's own rules (number, amount,
// used numbers) belong to the dataset; a save they refuse keeps the dialog
// open with what was typed.
#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class DBEdit;
class QLabel;
class QPushButton;
class QFrame;
class QToolButton;

class TFormPortFoy : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Cek, Senet };
  TFormPortFoy(Kind kind, const QString& mark, QWidget* parent);
  ~TFormPortFoy() override;

  Kind kind() const { return kind_; }
  // The caller's mark ("D", "De"); never shown.
  QLabel* Label22;

  DBEdit* DBEditPortfoy;   // Portfoy
  DBEdit* DBEditTutar;     // Tutar
  DBEdit* DBEditVade;      // Vade
  DBEdit* DBEdit5;         // first debtor: Ilk_Borclu, or Banka_Kodu for own cheques
  QToolButton* SpeedButton1;
  QFrame* Bevel3;

  QPushButton* BitBtn1;  // "Tamam (F2)"
  QPushButton* BitBtn4;  // "Düzenle (F7)"
  QPushButton* BitBtn2;  // "Tarihçe (F3)"
  QPushButton* BitBtn3;  // "İptal (Esc)"

  // The control of a card field, or nullptr when the dialog does not show it.
  DBEdit* editOf(const QString& fieldName) const;
  // The caption beside a field's control.
  QLabel* labelOf(const QString& fieldName) const;
  // Whether a field is locked: read-only, skipped by Tab, painted silver.
  bool locked(const QString& fieldName) const;

  // The commands, as their keys run them.
  void BitBtn1Click();      // save and close
  void BitBtn4Click();      // edit the card
  void BitBtn2Click();      // save, then the card's history
  void SpeedButton1Click(); // first-debtor picker

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void done(int result) override;

 private:
  // The owner's layout and the locks by the card's history.
  void FormActivate();
  bool save();
  void setLocked(const QString& fieldName, bool on);

  struct Controls;
  Controls* c_;
  Kind kind_;
  Dataset& card_;
};

// The note variant, by its own name.
class TFormSenetPortFoy : public TFormPortFoy {
  Q_OBJECT

 public:
  TFormSenetPortFoy(const QString& mark, QWidget* parent) : TFormPortFoy(Kind::Senet, mark, parent) {}
};
