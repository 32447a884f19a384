/*
 * Builds a dialog of two labels over one right-aligned edit, and turns the typed text into a
 * number when OK is clicked. The text is parsed only at that moment, so callers may still replace
 * the labels and the edit's text after construction. Cancel just rejects and leaves value_ alone.
 */
#include "common/Bilesik_Urun.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"

TFormBilesik_Urun::TFormBilesik_Urun(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormBilesik_Urun"));
  setWindowTitle(QStringLiteral("Bileşik Ürün"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  dxCalcEdit1 = new QLineEdit(QStringLiteral("1,00"), this);
  dxCalcEdit1->setObjectName(QStringLiteral("dxCalcEdit1"));
  dxCalcEdit1->setAlignment(Qt::AlignRight);
  dxCalcEdit1->setMinimumWidth(260);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(dxCalcEdit1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Tamam"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("İptal"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // With the initial text selected, the first key typed replaces "1,00" instead of adding to it.
  dxCalcEdit1->selectAll();
  dxCalcEdit1->setFocus();
}

void TFormBilesik_Urun::BitBtn1Click() {
  const QString typed = dxCalcEdit1->text().trimmed();
  // A blank edit, or one holding only spaces, counts as 0 and is accepted; only non-empty text
  // that does not parse is refused below.
  const std::optional<double> n = typed.isEmpty() ? std::optional<double>(0.0) : displayformat::parseNumber(typed);
  if (!n) {
    dialogs::warning(QStringLiteral("Girdiğiniz Değer (%1) Geçerli Bir Sayı Değildir...!").arg(typed),
                     windowTitle());
    dxCalcEdit1->selectAll();
    dxCalcEdit1->setFocus();
    return;
  }
  value_ = *n;
  // Both results are stored before accept(), which ends the dialog, so whoever reacts to its
  // closing already finds them.
  setProperty("choice", value_);
  accept();
}
