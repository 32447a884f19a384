#include "shell/Servis_Bedelleri.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/QueryLists.h"
#include "data/SharedWindows.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormServis_Bedelleri* FormServis_Bedelleri = nullptr;

namespace {

Dataset& fees() { return DataModule1->TableServis_Bedelleri; }

// The read-only columns that a picker fills, on the system's pale yellow.
constexpr unsigned kPickerColumn = 0xFFFFFFE1;

// The one-column picker on a list of the second module.
struct ListPicker {
  const char* field;    // the fee's column
  const char* caption;  // the picker's
  Dataset TDataModule2::*list;
  const char* listField;
  const char* title;
};
const ListPicker listPickers[] = {
    {"Grup", "Grup Ara", &TDataModule2::TableMal_Grup, "Mal_Grup", "Grup"},
    {"Kdv_Oran", "Kdv Oran Ara", &TDataModule2::TableKDV, "Kdv_Orani", "Kdv Oran"},
    {"Doviz", "Döviz Ara", &TDataModule2::TablePara, "Kisaltma", "Döviz"},
};

}  // namespace

TFormServis_Bedelleri::TFormServis_Bedelleri(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormServis_Bedelleri"));
  setWindowTitle(L("Servis Bedelleri"));
  setFixedSize(722, 564);

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setRowInsertion(true);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", L("Aktif Servis Kaydını Sil (Ctrl+F10)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);

  connect(BitBtn2, &QPushButton::clicked, this, [this] { guard([this] { BitBtn2Click(); }, ShowAs::Warning); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { Kolon_Sec(); }, ShowAs::Warning); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && now && inGrid(old) && !inGrid(now) && isAncestorOf(now)) DBGrid1Exit();
  });
  qApp->installEventFilter(this);

  FormServis_Bedelleri = this;
  guard([this] { FormCreate(); });
}

TFormServis_Bedelleri::~TFormServis_Bedelleri() {
  // No focus change of the base classes' teardown reaches this window.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  if (FormServis_Bedelleri == this) FormServis_Bedelleri = nullptr;
}

void TFormServis_Bedelleri::FormCreate() {
  Dataset& f = fees();
  querylists::checkNoPendingChange(f);
  f.close();
  f.setSql(L("Select * From Servis_Bedelleri Order By Servis_Adi"));
  f.open();
  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  DBGrid1->setDataset(&f);
  // The picker columns stay read-only in the grid: their values come from
  // the pickers. The code takes input as its field allows (new rows only).
  GridColumn group{L("Grup"), L("Grup")};
  GridColumn price{L("Servis_Ucreti"), L("Ücreti"), 127, Fiyat_Formati};
  GridColumn currency{L("Doviz"), L("Döviz"), 59};
  GridColumn rate{L("Kdv_Oran"), L("Kdv")};
  GridColumn state{L("Kdv_Durum"), L("Kdv Durum")};
  for (GridColumn* c : {&group, &currency, &rate, &state}) {
    c->readOnly = true;
    c->background = kPickerColumn;
  }
  // The text columns are narrower than their field sizes would make them, so
  // that every column fits the window.
  group.width = 90;
  rate.width = 50;
  state.width = 80;
  DBGrid1->setColumns({GridColumn{L("Servis_Adi"), L("Servis Kodu"), 100},
                       GridColumn{L("Servis_Aciklama"), L("Açıklama"), 190}, group, price, currency, rate, state});
}

void TFormServis_Bedelleri::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Leaving the window for another child window of the frame saves too.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
      if ((was & Qt::WindowActive) && !(now & Qt::WindowActive)) FormDeactivate();
    });
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(L("Servis_Adi"));
}

void TFormServis_Bedelleri::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isWindow() && !isActiveWindow()) FormDeactivate();
}

bool TFormServis_Bedelleri::inGrid(const QWidget* w) const { return w == DBGrid1 || DBGrid1->isAncestorOf(w); }

void TFormServis_Bedelleri::DBGrid1Exit() {
  // A refusal's box deactivates the window again: that is not a new leave.
  if (!DataModule1 || picking_ || saving_) return;
  saving_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{saving_};
  Dataset& f = fees();
  // A new row nothing was typed into is given up, not saved.
  if (f.state() == DatasetState::Insert && !f.modified())
    guard([&] { f.cancel(); });
  else if (f.editing())
    guard([&] { f.post(); }, ShowAs::Warning);
}

void TFormServis_Bedelleri::FormDeactivate() { DBGrid1Exit(); }

void TFormServis_Bedelleri::Kolon_Sec() {
  if (!inGrid(QApplication::focusWidget())) return;
  Field* field = DBGrid1->currentField();
  if (!field) return;
  const QString name = field->fieldName();
  WindowRequest r;
  r.showing = Showing::Modal;
  r.owner = this;
  QString listField;
  Dataset* list = nullptr;
  if (name.compare(L("Kdv_Durum"), Qt::CaseInsensitive) == 0) {
    // The string chooser of the quick sales, with the two states.
    r.windowClass = L("TFormPesin_Ekran");
    r.caption = L("Kdv Dahil");
    r.askedBy = r.caption;
    r.extra.insert(L("rows"), QStringList{L("Dahil"), L("Dahil Değil")});
  } else {
    const ListPicker* p = nullptr;
    for (const ListPicker& candidate : listPickers)
      if (name.compare(L(candidate.field), Qt::CaseInsensitive) == 0) p = &candidate;
    if (!p) return;
    list = &(DataModule2->*(p->list));
    listField = L(p->listField);
    r = listPickerRequest(*list, listField, L(p->caption), L(p->title), this);
  }
  QVariant chosen;
  int result;
  {
    picking_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{picking_};
    result = windows::exec(r, &chosen);
  }
  if (result != QDialog::Accepted) return;
  if (!chosen.isValid() && list) chosen = valueOf(*list, listField);
  Dataset& f = fees();
  if (!f.editing()) f.edit();
  f.field(name).setValue(chosen);
}

void TFormServis_Bedelleri::BitBtn2Click() {
  Dataset& f = fees();
  if (f.editing()) {
    // A row being typed goes without a question, with what its open cell holds.
    QWidget* focus = QApplication::focusWidget();
    QAbstractItemView* view = DBGrid1->view();
    if (focus && focus != view && view->isAncestorOf(focus)) {
      QWidget* editor = focus;
      while (editor->parentWidget() && editor->parentWidget() != view->viewport()) editor = editor->parentWidget();
      QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    }
    f.cancel();
    return;
  }
  if (!f.active() || f.isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) == dialogs::Answer::Yes)
    f.deleteRecord();
}

void TFormServis_Bedelleri::BitBtn1Click() { closeWindow(this); }

void TFormServis_Bedelleri::closeEvent(QCloseEvent* event) {
  // A pending row is saved; one that is refused (its reason shown) keeps the
  // window open, so the shared dataset is never left with a change pending.
  DBGrid1Exit();
  if (DataModule1 && fees().editing()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TFormServis_Bedelleri::handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  const bool plain = mods == Qt::NoModifier;
  const bool grid = inGrid(focus);
  const auto run = [](const std::function<void()>& action) {
    guard(action, ShowAs::Warning);
    return true;
  };
  if (key == Qt::Key_F10 && mods == Qt::ControlModifier) return run([this] { BitBtn2Click(); });
  if (!plain) return false;
  switch (key) {
    case Qt::Key_F5: return grid && run([this] { Kolon_Sec(); });
    case Qt::Key_Space:
      // In the grid's table (a cell editor types "000" itself): three
      // zero keystrokes, the first opening the cell.
      if (focus != DBGrid1->view() || !TDataModule1::Sayisal_Alan_Kont(focus)) return false;
      for (int i = 0; i < 3; ++i) {
        QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, L("0"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &zero);
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (!grid) return false;
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(focus, &tab);
      return true;
    }
    case Qt::Key_Escape:
      // A cell editor takes its Esc first (the cell goes back).
      if (grid && focus != DBGrid1->view()) return false;
      BitBtn1Click();
      return true;
    default: return false;
  }
}

bool TFormServis_Bedelleri::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  return handleKey(key->key(), key->modifiers(), focus);
}
