/*
 * Edits the repair form's expense rows in place: the grid, the long-text window and the delete
 * step all work on the current row of one dataset, which the form owns. The constructor opens that
 * dataset if needed, binds the grid and sets a key filter on the whole application; the destructor
 * removes the filter and the binding. Opening the text, deleting and closing each commit the
 * grid's cell editor first, so that typed text is in the row before the row's state is tested.
 * Button and key deletion share one method.
 */
#include "service/Ariza_Giderleri.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"

namespace {

// The description's cell editor with a button that opens the long text.
class AgdAciklamaDelegate : public QStyledItemDelegate {
 public:
  AgdAciklamaDelegate(QObject* parent, std::function<void()> open)
      : QStyledItemDelegate(parent), open_(std::move(open)) {}

  // The base class picks the editor; the button is added only when that is a line edit, and
  // another kind is returned unchanged.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      QAction* button =
          edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
      button->setObjectName(L("AciklamaEllipsis"));
      button->setToolTip(L("Açıklama"));
      // Copied into a local so that the click handler captures the function itself and not the
      // delegate.
      const auto open = open_;
      // Later: the editor that holds the button closes first.
      QObject::connect(button, &QAction::triggered, parent,
                       [open] { QMetaObject::invokeMethod(qApp, open, Qt::QueuedConnection); });
    }
    return editor;
  }

 private:
  std::function<void()> open_;
};

}  // namespace

TFormAriza_Giderleri::TFormAriza_Giderleri(Ariza_Formu& f, QWidget* parent)
    : QDialog(parent), form(f), TableAriza_Masraf(f.TableAriza_Masraf) {
  setObjectName(L("FormAriza_Giderleri"));
  setWindowTitle(L("Diğer Açıklamalar"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Dataset& x = TableAriza_Masraf;
  guard([&] {
    if (!x.active()) x.open();
  });

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({
      DBGrid1->makeColumn(L("Aciklama"), L("Açıklama"), 320),
      DBGrid1->makeColumn(L("Baslangic_Deger"), L("Başlangıç"), 90),
      DBGrid1->makeColumn(L("Bitis_Deger"), L("Bitiş"), 90),
      DBGrid1->makeColumn(L("Gider_Kodu"), L("Gider Kodu"), 90, false),
      DBGrid1->makeColumn(L("Gider_Adi"), L("Gider Adı"), 120, false),
      DBGrid1->makeColumn(L("Ucret"), L("Ucret"), 80, false),
      DBGrid1->makeColumn(L("Doviz"), L("Doviz"), 60, false),
      DBGrid1->makeColumn(L("M_Ucret"), L("M_Ucret"), 80, false),
      DBGrid1->makeColumn(L("M_Doviz"), L("M_Doviz"), 60, false),
  });
  DBGrid1->setRowInsertion(true);
  DBGrid1->setDataset(&x);
  QTableView* view = DBGrid1->view();
  view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::DoubleClicked);
  view->horizontalHeader()->setStretchLastSection(true);
  // Looked up by field name, so the delegate stays on Aciklama if the columns are reordered. The
  // view does not take ownership of a delegate, so it is also given as the parent.
  view->setItemDelegateForColumn(DBGrid1->columnOf(L("Aciklama")),
                                 new AgdAciklamaDelegate(view, [this] { guard([this] { Aciklama_Ac(); }); }));

  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (F10)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"));
  connectGuarded(BitBtnSil, &QPushButton::clicked, this, [this] { BitBtnSilClick(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtnSil);
  buttons->addStretch();
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);
  resize(560, 320);
  // Keys go to the focused cell editor or button and not to the dialog, so the filter sits on the
  // application and eventFilter narrows it to this window.
  qApp->installEventFilter(this);
  DBGrid1->setFocus();
}

TFormAriza_Giderleri::~TFormAriza_Giderleri() {
  qApp->removeEventFilter(this);
  DBGrid1->setDataset(nullptr);
}

void TFormAriza_Giderleri::Aciklama_Ac() {
  Dataset& x = TableAriza_Masraf;
  if (!x.active()) return;
  DBGrid1->commitEditor();
  // The editor types into the row under the cursor (a typed one puts it
  // into editing); an empty list gets its first row.
  if (x.isEmpty() && !x.editing()) x.append();
  // The request carries the dataset and the field name and no result is read back, so the text is
  // not copied into the row here.
  WindowRequest r{L("TFormIs_Neden")};
  r.caption = L("Açıklama");
  r.dataSource = &x;
  r.dataField = L("Aciklama");
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
}

void TFormAriza_Giderleri::BitBtnSilClick() {
  Dataset& x = TableAriza_Masraf;
  if (!x.active() || x.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  DBGrid1->commitEditor();
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  // A row being added is only given up; an edited one is deleted as stored.
  if (x.state() == DatasetState::Insert) {
    x.cancel();
    return;
  }
  // The commit above can itself have put a stored row into editing, so the change is dropped
  // before the delete.
  if (x.editing()) x.cancel();
  x.deleteRecord();
}

// Closing saves the row being typed; one the form refuses is shown and given
// up, so the form's list is never left in editing.
void TFormAriza_Giderleri::done(int result) {
  Dataset& x = TableAriza_Masraf;
  if (x.active()) {
    // Must come before the editing() tests: text still in the cell editor would otherwise miss the
    // save.
    DBGrid1->commitEditor();
    if (x.editing()) DBGrid1->postPending();
    if (x.editing()) guard([&x] { x.cancel(); });
  }
  QDialog::done(result);
}

// F10 deletes from anywhere in the window; Enter moves on as Tab does, in the
// grid to the next cell.
bool TFormAriza_Giderleri::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the number pad carries KeypadModifier; masking it lets that key count as plain, while
  // Ctrl+Enter or Shift+F10 is passed on.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  QWidget* receiver = focusedReceiver(this, watched);
  if (!receiver) return false;
  if (key->key() == Qt::Key_F10) {
    // Qt asks with ShortcutOverride before the key press. Accepting it makes F10 arrive as an
    // ordinary KeyPress, and only that one deletes, so one keystroke asks once.
    if (type == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    guard([this] { BitBtnSilClick(); });
    return true;
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && type == QEvent::KeyPress) {
    if (qobject_cast<QPushButton*>(receiver)) return false;
    if (DBGrid1->isAncestorOf(receiver)) {
      // Sent to the object that got Enter, so an open cell editor handles it as a real Tab. The
      // new event passes this filter too, but Tab matches no branch and goes through.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(watched, &tab);
    } else {
      focusNextChild();
    }
    return true;
  }
  return false;
}
