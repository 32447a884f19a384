/*
 * Lets the day's rates be typed into a grid over the shared currency dataset, where only the rate
 * column can be edited. Typed values are posted by the grid's postPending before the two steps
 * that could clash with them or lose them, the download and the closing of the window. An event
 * filter on the grid's view stops the keys that would add or delete a row.
 */
#include "cashbank/rates/GunlukKur.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormGunlukKur* FormGunlukKur = nullptr;

namespace {

Dataset& para() { return DataModule2->TablePara; }

// Rates are shown with five decimals: a rate of a weak currency is a small
// fraction of the local one.
const QString kRateFormat = QStringLiteral("#,##0.00000");

}  // namespace

TFormGunlukKur::TFormGunlukKur(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormGunlukKur"));
  setWindowTitle(L("Günlük Kur Girişleri"));

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  GridColumn kisaltma{L("Kisaltma"), L("Kısaltma"), 80};
  GridColumn birim{L("Parabirimi"), L("Para Birimi"), 150};
  GridColumn ulke{L("Ulke"), L("Ülke"), 130};
  // The loop runs over pointers, because a list of the columns themselves would hold copies, and
  // it must come before setColumns receives them.
  for (GridColumn* c : {&kisaltma, &birim, &ulke}) c->readOnly = true;
  GridColumn kur{L("Kur"), L("Miktar"), 110, kRateFormat};
  DBGrid1->setColumns({kisaltma, birim, ulke, kur});
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  // Key presses go to the view that has the focus, so the filter has to sit there and not on the
  // dialog.
  DBGrid1->view()->installEventFilter(this);
  DBGrid1->setDataset(&para());
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  Button1 = namedButton(this, "Button1", L("İnternetten Döviz Bilgilerini Çek"), ButtonFocus::Takes);
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"), ButtonFocus::Takes);
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(520, 360);
  FormGunlukKur = this;
}

TFormGunlukKur::~TFormGunlukKur() {
  if (FormGunlukKur == this) FormGunlukKur = nullptr;
}

void TFormGunlukKur::showEvent(QShowEvent* event) {
  guard([] {
    if (!para().active()) para().open();
    // The field exists only once the dataset is open, and the step is skipped if there is no such
    // column.
    if (Field* kur = fieldIfAny(para(), L("Kur"))) kur->displayFormat = kRateFormat;
  });
  QDialog::showEvent(event);
}

// If the pending row cannot be saved, the download is not asked for and the user can correct the
// rate first. Without a runCommand hook the click does no more than save.
void TFormGunlukKur::Button1Click() {
  // The rate being typed is saved first: the download writes the same rows.
  if (!DBGrid1->postPending()) return;
  if (windowHooks.runCommand) windowHooks.runCommand(L("DovizBilgilerininternettenek1Click"));
}

// Insert and Ctrl+Delete add and delete no currency here.
bool TFormGunlukKur::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1->view() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true swallows the key before the view sees it. Only the Ctrl bit is tested, so
    // Ctrl+Shift+Delete is stopped too, while Delete alone passes.
    if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormGunlukKur::done(int result) {
  if (DataModule2) {
    // The result is not tested, so a rate that cannot be saved does not keep the window open; a
    // row still in editing afterwards is cancelled.
    DBGrid1->postPending();
    if (para().editing()) guard([] { para().cancel(); });
  }
  if (FormGunlukKur == this) FormGunlukKur = nullptr;
  QDialog::done(result);
}
