// The small sign-in dialog of the users ("Kullanıcı Şifre Kont"): a name and
// a password, OK or İptal. Its caller reads the two boxes: the users and
// rights window for its administrator check, start-up for the users'
// sign-in.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormKull_Sifre : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKull_Sifre(QWidget* parent = nullptr);
  ~TFormKull_Sifre() override;

  QLabel* Label1;        // "Kullanıcı"
  QLabel* Label2;        // "Adı"
  QLabel* Label3;        // "Şifre"
  QLineEdit* Edit1;      // the name
  QLineEdit* Edit2;      // the password, shown as "*"
  QPushButton* BitBtn1;  // "OK": closes with OK
  QPushButton* BitBtn2;  // "İptal": closes with Cancel

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
