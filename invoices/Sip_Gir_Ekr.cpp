/*
 * Asks for one quantity in a small modal form. The caller fills the two item labels, may preset
 * the quantity, and reads value() after the dialog is accepted. The text is parsed only on OK, and
 * a bad number keeps the dialog open. Miktar_Siniri is a separate step for the caller: the dialog
 * itself does not hold the quantity to what is open.
 */
#include "invoices/Sip_Gir_Ekr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Globals.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormSip_Gir_Ekr::TFormSip_Gir_Ekr(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSip_Gir_Ekr"));
  setWindowTitle(QStringLiteral("Sipariş Giriş"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Label1 = namedLabel(this, "Label1", QStringLiteral("Sipariş Miktarı"));
  Label2 = namedLabel(this, "Label2", QString());
  Label3 = namedLabel(this, "Label3", QString());
  dxCurrencyEdit1 = new QLineEdit(this);
  dxCurrencyEdit1->setObjectName(QStringLiteral("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight);
  dxCurrencyEdit1->setMinimumWidth(180);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("İptal"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label2);
  layout->addWidget(Label3);
  auto* miktar = new QHBoxLayout;
  miktar->addWidget(Label1);
  miktar->addWidget(dxCurrencyEdit1, 1);
  layout->addLayout(miktar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it writes to the edit created above.
  setValue(0);
}

void TFormSip_Gir_Ekr::setValue(double miktar) {
  // Without a configured format, the fallback shows 1234.5 with a thousands mark and at most two
  // decimals.
  const QString mask = Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati;
  dxCurrencyEdit1->setText(displayformat::formatNumber(mask, miktar));
  dxCurrencyEdit1->selectAll();
  dxCurrencyEdit1->setFocus();
}

void TFormSip_Gir_Ekr::BitBtn1Click() {
  const QString typed = dxCurrencyEdit1->text().trimmed();
  const std::optional<double> n = typed.isEmpty() ? std::optional<double>(0.0) : displayformat::parseNumber(typed);
  if (!n) {
    dialogs::warning(QStringLiteral("Girdiğiniz Değer (%1) Geçerli Bir Sayı Değildir...!").arg(typed), windowTitle());
    dxCurrencyEdit1->selectAll();
    dxCurrencyEdit1->setFocus();
    return;
  }
  // Set only after a successful parse, so a refused entry or a cancel leaves the earlier value, 0
  // at first.
  value_ = *n;
  setProperty("choice", value_);
  accept();
}

double TFormSip_Gir_Ekr::Miktar_Siniri(std::optional<double> girilen, double acik) {
  // With 10 open, 12, -3 and a cancel all give 10, while 4 gives 4 and a typed 0 stays 0.
  if (!girilen || *girilen < 0 || *girilen > acik) return acik;
  return *girilen;
}
