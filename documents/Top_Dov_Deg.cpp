/*
 * Gathers a currency, a profit rate and a price list for a change over a whole document, beside a
 * grid on its rates. Until bindRates is called the currency box holds its first entry alone. The
 * currency and the profit rate exclude each other: ComboBox1Change disables the rate field, and
 * chosen ignores its text, as soon as a currency is picked. On closing, done saves the grid's
 * pending row and checks the number before PickerDialog closes the dialog.
 */
#include "documents/Top_Dov_Deg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/RateGrid.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormTop_Dov_Deg* FormTop_Dov_Deg = nullptr;

TFormTop_Dov_Deg::TFormTop_Dov_Deg(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormTop_Dov_Deg"));
  setWindowTitle(L("Toplu Döviz Değişikliği"));
  setFixedSize(500, 440);

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = rategrid::make(this);
  layout->addWidget(DBGrid1, 1);

  // Each label above its control, from top to bottom.
  auto* form = new QVBoxLayout;
  const auto addRow = [form](QLabel* label, QWidget* control) {
    form->addWidget(label);
    form->addWidget(control);
  };
  Label1 = namedLabel(this, "Label1", L("Toplu Döviz Değişikliği Yapılacak Döviz"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->addItem(L("Değiştirme"));
  Label1->setBuddy(ComboBox1);
  addRow(Label1, ComboBox1);
  Label2 = namedLabel(this, "Label2", L("Uygulanacak Karlılık Oranı"));
  dxCalcEdit1 = new QLineEdit(L("0"), this);
  dxCalcEdit1->setObjectName(L("dxCalcEdit1"));
  dxCalcEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2->setBuddy(dxCalcEdit1);
  addRow(Label2, dxCalcEdit1);
  Label3 = namedLabel(this, "Label3", L("Fiyat Türü Değişimi"));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  ComboBox2->addItems({L(" "), L("Satış Fiyatı1"), L("Satış Fiyatı2"), L("Satış Fiyatı3"), L("Satış Fiyatı4"),
                       L("Alış Fiyatı1"), L("Alış Fiyatı2")});
  Label3->setBuddy(ComboBox2);
  addRow(Label3, ComboBox2);
  layout->addLayout(form);

  addOkCancel(layout);
  setTabOrder(DBGrid1->view(), ComboBox1);
  setTabOrder(ComboBox1, dxCalcEdit1);
  setTabOrder(dxCalcEdit1, ComboBox2);
  setTabOrder(ComboBox2, BitBtn1);
  setList(DBGrid1);

  connect(ComboBox1, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { ComboBox1Change(); });
  // The first item became current before the signal was connected, so the starting state is set by
  // a direct call.
  ComboBox1Change();
  FormTop_Dov_Deg = this;
}

TFormTop_Dov_Deg::~TFormTop_Dov_Deg() {
  if (FormTop_Dov_Deg == this) FormTop_Dov_Deg = nullptr;
}

// Can be called again for another dataset: the entries after the first are rebuilt each time. With
// a null or closed dataset, or one without Kisaltma, the first entry alone remains. The codes are
// read by row number, without moving the dataset's current row. Going back to index 0 also enables
// the profit rate field again.
void TFormTop_Dov_Deg::bindRates(Dataset* rates) {
  rategrid::bind(DBGrid1, rates, Fiyat_Formati);
  while (ComboBox1->count() > 1) ComboBox1->removeItem(1);
  if (rates && rates->active())
    if (const Field* code = rates->findField(L("Kisaltma")))
      for (int row = 0; row < rates->recordCount(); ++row)
        ComboBox1->addItem(rates->valueAt(row, code->index()).toString());
  ComboBox1->setCurrentIndex(0);
}

// The field keeps its text while disabled, so it is there again when the first entry is chosen
// once more.
void TFormTop_Dov_Deg::ComboBox1Change() { dxCalcEdit1->setEnabled(ComboBox1->currentIndex() == 0); }

void TFormTop_Dov_Deg::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  DBGrid1->view()->setFocus();
}

// The pending rate row is posted for every result, cancel included, while the number is checked
// only for OK and only when no currency is chosen. Returning before PickerDialog::done is what
// keeps the dialog open.
void TFormTop_Dov_Deg::done(int result) {
  DBGrid1->postPending();
  if (result == QDialog::Accepted && ComboBox1->currentIndex() == 0 &&
      !displayformat::parseNumber(dxCalcEdit1->text().trimmed())) {
    // Thrown inside guard so that the error ends there and the two lines below still run.
    guard([] { throw UserError(L("Karlılık Oranı Geçerli Bir Sayı Değil...!"), L("Karlılık Oranı")); });
    dxCalcEdit1->setFocus();
    return;
  }
  PickerDialog::done(result);
}

QVariant TFormTop_Dov_Deg::chosen() const {
  QVariantMap answers;
  // An index of -1, no entry current, counts as the first entry. With the first entry and "15"
  // typed, the map holds an empty Doviz and Karlilik 15; with a currency chosen it holds that code
  // and 0.
  const bool keep = ComboBox1->currentIndex() <= 0;
  answers.insert(L("Doviz"), keep ? QString() : ComboBox1->currentText());
  answers.insert(L("Karlilik"), keep ? displayformat::parseNumber(dxCalcEdit1->text().trimmed()).value_or(0) : 0.0);
  answers.insert(L("Fiyat_Turu"), qMax(0, ComboBox2->currentIndex()));
  answers.insert(L("Fiyat_Turu_Adi"), ComboBox2->currentIndex() > 0 ? ComboBox2->currentText() : QString());
  return answers;
}

// Acts on the release of Down, because the view has moved on the press by then. The keypad
// modifier is masked out since Qt sets it on arrow keys on some platforms. An open cell editor
// counts too, being a descendant of the view.
bool TFormTop_Dov_Deg::keyOfDialog(QKeyEvent* event, QWidget* focus) {
  QTableView* view = DBGrid1->view();
  if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_Down &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && (focus == view || view->isAncestorOf(focus)))
    rategrid::dropAppendedRow(DBGrid1);
  return false;
}
