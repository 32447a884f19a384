/*
 * Checks a typed password against the Password field of the row on which the shared company list
 * stands, so the caller must have put the list on the right company first. A match sets the
 * session globals and reads the default codes from the settings before the dialog accepts. Wrong
 * entries are counted in the global Sifre_Deneme_Sayisi, which outlives the dialog.
 */
#include "shell/Sifre.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/Password.h"
#include "data/Globals.h"

TFormSifre* FormSifre = nullptr;

TFormSifre::TFormSifre(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSifre"));
  setWindowTitle(QStringLiteral("Şifre"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(236, 162);
  FormSifre = this;

  auto* layout = new QGridLayout(this);
  // The title of the running session is only a starting value; a caller may put another text here
  // before showing the dialog.
  Edit1 = new QLineEdit(Firma_Unvani, this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(Edit1, 0, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Kullanıcı Şifresi"), this), 1, 0, 1, 2);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setEchoMode(QLineEdit::Password);
  layout->addWidget(Edit2, 2, 0, 1, 2);
  BitBtn1 = new QPushButton(QStringLiteral("Tamam"), this);
  BitBtn2 = new QPushButton(QStringLiteral("İptal"), this);
  BitBtn1->setDefault(true);
  layout->addWidget(BitBtn1, 3, 0);
  layout->addWidget(BitBtn2, 3, 1);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSifre::~TFormSifre() {
  // Another dialog may have taken the pointer over meanwhile; only the one it still names clears
  // it.
  if (FormSifre == this) FormSifre = nullptr;
}

void TFormSifre::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit2->setFocus();
}

void TFormSifre::BitBtn1Click() {
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  if (!list.active()) list.open();
  // An empty list is checked like a company without a stored password.
  const QString stored = list.isEmpty() ? QString() : list.field(QStringLiteral("Password")).asString();
  if (!password::verify(Edit2->text(), stored)) {
    // Wrong: nothing is said; the third wrong entry of the run cancels.
    ++Sifre_Deneme_Sayisi;
    Edit2->selectAll();
    // Counts 1 and 2 leave the dialog open with the text selected for retyping; at 3 it rejects.
    if (Sifre_Deneme_Sayisi >= 3) {
      Aktif_Kasa_Yetkisi.clear();
      reject();
    }
    return;
  }
  Aktif_Personel_Kodu.clear();
  Aktif_Islemleri_Gor.clear();
  Aktif_Kasa_Yetkisi = QStringLiteral("K");
  Aktif_Is_Bitimi_Kilitle.clear();
  // The defaults come from the settings when the company's database already
  // has them; a database still to be brought up to date gets them after
  // its upgrade, when start-up copies the settings.
  Varsayilan_Kasa_Kodu.clear();
  Varsayilan_Depo_Kodu.clear();
  // A DatabaseError here does not stop the sign-in: accept() still follows, and a code not read
  // stays empty.
  try {
    Dataset& sistem = DataModule2->TableSistem;
    if (!sistem.active()) sistem.open();
    if (Field* f = sistem.findField(QStringLiteral("Kasa_Kodu")); f && f->index() >= 0)
      Varsayilan_Kasa_Kodu = f->asString();
    if (Field* f = sistem.findField(QStringLiteral("Depo")); f && f->index() >= 0) Varsayilan_Depo_Kodu = f->asString();
  } catch (const DatabaseError&) {
  }
  accept();
}
