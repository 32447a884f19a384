/*
 * Collects a name and a password in a small fixed dialog and reports only accepted or rejected. It
 * checks nothing itself, so empty boxes can be accepted too; the caller reads Edit1 and Edit2
 * afterwards, while the object still exists.
 */
#include "shell/Kull_Sifre.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Fields.h"

TFormKull_Sifre::TFormKull_Sifre(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormKull_Sifre"));
  setWindowTitle(L("Kullanıcı Şifre Kont"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(190, 104);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(2);
  Label1 = new QLabel(L("Kullanıcı"), this);
  Label1->setObjectName(L("Label1"));
  Label2 = new QLabel(L("Adı"), this);
  Label2->setObjectName(L("Label2"));
  Label3 = new QLabel(L("Şifre"), this);
  Label3->setObjectName(L("Label3"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setEchoMode(QLineEdit::Password);
  auto* nameLabels = new QVBoxLayout;
  nameLabels->setSpacing(0);
  nameLabels->addWidget(Label1);
  nameLabels->addWidget(Label2);
  grid->addLayout(nameLabels, 0, 0);
  grid->addWidget(Edit1, 0, 1, 1, 2);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(Edit2, 1, 1, 1, 2);
  BitBtn1 = new QPushButton(L("OK"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  // Being the default button, it is what QDialog::keyPressEvent clicks when Enter is pressed in
  // the password box.
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(L("İptal"), this);
  BitBtn2->setObjectName(L("BitBtn2"));
  grid->addWidget(BitBtn1, 2, 1);
  grid->addWidget(BitBtn2, 2, 2);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormKull_Sifre::~TFormKull_Sifre() = default;

void TFormKull_Sifre::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts in the name box; text left from an earlier showing is not cleared.
  Edit1->setFocus();
}

// Enter in the name box goes on to the password; in the password it is OK.
void TFormKull_Sifre::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Edit1->hasFocus()) {
    Edit2->setFocus();
    // Without this return the base class would press OK as well, closing the dialog before a
    // password could be typed.
    return;
  }
  QDialog::keyPressEvent(event);
}
