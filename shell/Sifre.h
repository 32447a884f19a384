// The company password dialog: the only sign-in of the program. The password
// typed is checked against the salted hash that the company list keeps for
// the chosen company; a company without a stored password takes an empty one.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormSifre : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSifre(QWidget* parent = nullptr);
  ~TFormSifre() override;

  QLineEdit* Edit1;  // company title, read-only
  QLineEdit* Edit2;  // the password
  QPushButton* BitBtn1;  // "Tamam"
  QPushButton* BitBtn2;  // "İptal"

  // Checks the password; a wrong one counts, and the third wrong one of the
  // run closes the dialog with Cancel.
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormSifre* FormSifre;
