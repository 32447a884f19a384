/*
 * Shows a debt warning in four centred lines and lets the user edit the limits row beneath them.
 * The constructor builds the controls and fills the currency list; setLines then supplies the
 * texts, and bindLimits ties five controls to fields of one dataset, which limits_ keeps. Closing
 * runs through done(), where typed input is committed and an edited row is posted before
 * QDialog::done may run.
 */
#include "common/Kalan_Borc_Uyarisi.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

namespace {

// The currency codes of Para, read once for the list.
QStringList currencies() {
  // Without DataModule1 there is no connection to ask, so the list stays empty; the box is
  // editable, so a currency can still be typed.
  QStringList out;
  if (!DataModule1) return out;
  Dataset para(&DataModule1->ADOZNT, QStringLiteral("Select Kisaltma From Para Order By Kisaltma"));
  guard([&] {
    para.open();
    for (; !para.eof(); para.next()) out << para.fields().value(0)->asString();
  });
  return out;
}

}  // namespace

TFormKalan_Borc_Uyarisi::TFormKalan_Borc_Uyarisi(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormKalan_Borc_Uyarisi"));
  setWindowTitle(L("Kalan Borç Uyarısı"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* message = new QVBoxLayout;
  message->setSpacing(2);
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  for (int i = 0; i < 4; ++i) {
    lineLabels[i] = new QLabel(this);
    // Object names count from 1 while the array counts from 0: lineLabels[0] is lineLabel1 and
    // lineLabels[3] is lineLabel4.
    lineLabels[i]->setObjectName(QStringLiteral("lineLabel%1").arg(i + 1));
    lineLabels[i]->setAlignment(Qt::AlignCenter);
    lineLabels[i]->setFont(bold);
    message->addWidget(lineLabels[i]);
  }
  lineLabels[3]->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addLayout(message);

  auto* box = new QGroupBox(L("Uyarı Ayarları"), this);
  auto* form = new QFormLayout(box);
  amountEdit = new DBNumberEdit(box);
  amountEdit->setObjectName(L("amountEdit"));
  currencyBox = new DBComboBox(box);
  currencyBox->setObjectName(L("currencyBox"));
  currencyBox->setEditable(true);
  currencyBox->addItems(currencies());
  auto* amountRow = new QHBoxLayout;
  amountRow->addWidget(amountEdit, 1);
  amountRow->addWidget(currencyBox);
  form->addRow(L("Miktarına Kadar Uyarma"), amountRow);
  graceDaysEdit = new DBNumberEdit(box);
  graceDaysEdit->setObjectName(L("graceDaysEdit"));
  form->addRow(L("Gün Boyunca Vade Tanı"), graceDaysEdit);
  refuseBox = new DBCheckBox(L("İşlem Yapma"), box);
  refuseBox->setObjectName(L("refuseBox"));
  neverWarnBox = new DBCheckBox(L("Uyarma"), box);
  neverWarnBox->setObjectName(L("neverWarnBox"));
  auto* checks = new QHBoxLayout;
  checks->addWidget(refuseBox);
  checks->addWidget(neverWarnBox);
  checks->addStretch();
  form->addRow(checks);
  layout->addWidget(box);

  auto* buttons = new QHBoxLayout;
  closeButton = new QPushButton(L("Tamam"), this);
  closeButton->setObjectName(L("closeButton"));
  buttons->addStretch();
  buttons->addWidget(closeButton);
  layout->addLayout(buttons);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

  setTabOrder(amountEdit, currencyBox);
  setTabOrder(currencyBox, graceDaysEdit);
  setTabOrder(graceDaysEdit, refuseBox);
  setTabOrder(refuseBox, neverWarnBox);
  setTabOrder(neverWarnBox, closeButton);
  setMinimumWidth(420);
}

TFormKalan_Borc_Uyarisi::~TFormKalan_Borc_Uyarisi() = default;

void TFormKalan_Borc_Uyarisi::setLines(const QStringList& lines) {
  // QStringList::value gives an empty string past the end, so a list of two texts clears the last
  // two labels; texts after the fourth are ignored.
  for (int i = 0; i < 4; ++i) lineLabels[i]->setText(lines.value(i));
}

QStringList TFormKalan_Borc_Uyarisi::lines() const {
  QStringList out;
  for (QLabel* l : lineLabels) out << l->text();
  return out;
}

void TFormKalan_Borc_Uyarisi::bindLimits(Dataset* limits) {
  // Kept for done(), which posts this dataset; with nullptr it posts nothing.
  limits_ = limits;
  // The limit reads as every price of the company does.
  if (limits && limits->active())
    if (Field* f = limits->findField(L("Kalan_Miktar"))) f->displayFormat = Fiyat_Formati;
  amountEdit->bind(limits, L("Kalan_Miktar"));
  currencyBox->bind(limits, L("Kalan_Doviz"));
  graceDaysEdit->bind(limits, L("Uyari_Gun"));
  refuseBox->bind(limits, L("Uyar"));
  neverWarnBox->bind(limits, L("Miktar_Uyari_Durum"));
}

void TFormKalan_Borc_Uyarisi::done(int result) {
  const bool saved = guard(
      [this] {
        // The focused control may still hold text the row has not received, so it is committed
        // before editing() is asked and the row is posted.
        DataControl::commitFocused();
        if (limits_ && limits_->editing()) limits_->post();
      },
      ShowAs::Warning);
  // Returning without QDialog::done keeps the dialog open. Tamam, Esc and the close box arrive
  // here through accept() or reject(), so none of them gets past a failed save.
  if (!saved) return;
  QDialog::done(result);
}
