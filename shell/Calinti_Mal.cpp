/*
 * Runs a window in which serial numbers are typed into a grid over a shared dataset, with a brand
 * picked above it. The constructor builds the controls, then FormCreate opens both tables, fills
 * the brand list and binds the grid. A chosen brand travels to new rows through the global
 * Calinti_Mal_Model. The dataset belongs to DataModule1, not to the window, so closeEvent has to
 * settle a row still being edited. A filter on the whole application turns Enter into movement
 * between cells and controls.
 */
#include "shell/Calinti_Mal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"

TFormCalinti_Mal* FormCalinti_Mal = nullptr;

namespace {

// Looked up at each call, so DataModule1 must exist by then; closeEvent tests the pointer first.
Dataset& stolen() { return DataModule1->TableCalinti_Mal; }

}  // namespace

TFormCalinti_Mal::TFormCalinti_Mal(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormCalinti_Mal"));
  setWindowTitle(L("Çalıntı Mal"));
  setFixedSize(372, 474);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(L("Model İsmini Belirtiniz"), this);
  Label1->setObjectName(L("Label1"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  Label1->setBuddy(ComboBox1);
  layout->addWidget(Label1);
  layout->addWidget(ComboBox1);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setRowInsertion(true);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(L("Sil"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  BitBtn2 = new QPushButton(L("&Kapat"), this);
  BitBtn2->setObjectName(L("BitBtn2"));
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }, ShowAs::Warning); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // activated comes only from a choice by the user, so filling and resetting the list in
  // FormCreate does not run ComboBox1Change.
  connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this] { guard([this] { ComboBox1Change(); }); });
  // On the application the filter sees the keys of other windows too; eventFilter narrows them
  // down, and the destructor takes the filter off.
  qApp->installEventFilter(this);

  FormCalinti_Mal = this;
  guard([this] { FormCreate(); });
}

TFormCalinti_Mal::~TFormCalinti_Mal() {
  qApp->removeEventFilter(this);
  // A newer window may already have taken the pointer over, so only the window it names clears it.
  if (FormCalinti_Mal == this) FormCalinti_Mal = nullptr;
}

void TFormCalinti_Mal::FormCreate() {
  Dataset& c = stolen();
  if (!c.active()) c.open();
  Dataset& marka = DataModule2->TableMarka;
  if (!marka.active()) marka.open();
  ComboBox1->clear();
  const int column = marka.field(L("Marka")).index();
  for (int row = 0; row < marka.recordCount(); ++row) ComboBox1->addItem(marka.valueAt(row, column).toString());
  // The first item added to an empty combo box becomes current; -1 undoes that, to agree with the
  // cleared Calinti_Mal_Model.
  ComboBox1->setCurrentIndex(-1);
  Calinti_Mal_Model.clear();
  DBGrid1->setDataset(&c);
  GridColumn model{L("Model"), L("Marka")};
  model.readOnly = true;
  DBGrid1->setColumns({model, GridColumn{L("Seri_no"), L("Seri No"), 158}});
}

void TFormCalinti_Mal::ComboBox1Change() {
  Calinti_Mal_Model = ComboBox1->currentText();
  // A new row nothing was typed into yet is made again with the brand.
  Dataset& c = stolen();
  // The brand is given when a row is appended, so the untouched row is replaced; a modified one is
  // left alone to keep what was typed.
  if (c.state() == DatasetState::Insert && !c.modified()) {
    c.cancel();
    c.append();
  }
}

void TFormCalinti_Mal::BitBtn1Click() {
  Dataset& c = stolen();
  // A first row still being typed counts as something to delete even while the list is empty.
  if (!c.active() || (c.isEmpty() && c.state() != DatasetState::Insert)) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) == dialogs::Answer::Yes)
    c.deleteRecord();
}

void TFormCalinti_Mal::closeEvent(QCloseEvent* event) {
  // A row being typed is saved (a new one still untouched is given up); one
  // that is refused keeps the window open.
  if (DataModule1 && stolen().state() == DatasetState::Insert && !stolen().modified()) stolen().cancel();
  if (DataModule1 && stolen().editing()) {
    guard([] { stolen().post(); }, ShowAs::Warning);
    // Still editing after the post means that the row was refused.
    if (stolen().editing()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

// Enter: the next cell in the grid, else the next control.
bool TFormCalinti_Mal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the keypad carries KeypadModifier, which is masked out; Shift+Enter or Ctrl+Enter
  // passes through untouched.
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
      (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  if (qobject_cast<QPushButton*>(focus)) return false;  // a button keeps its Enter
  if (focus == DBGrid1 || DBGrid1->isAncestorOf(focus)) {
    // This Tab comes back through the filter and passes, since only Return and Enter are taken.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &tab);
  } else {
    focusNextChild();
  }
  // The Enter is used up here, so the focused control does not act on it as well.
  return true;
}
