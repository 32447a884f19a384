/*
 * Edits lot rows in a grid over a dataset that the caller owns and hands in through bindLine;
 * until then the buttons and the closing step leave rows alone. Typed cells reach the dataset
 * through two column delegates, one for the lot number and one for the expiry date. The lot cell's
 * button, a double click and BitBtn1 all end in BitBtn1Click, which fills the row from a modal
 * list of stock lots. An event filter on the whole application turns F10 into a delete and Enter
 * into a move. Every way of closing goes through done, which posts the row still being typed.
 */
#include "documents/Lot_Takip.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormLot_Takip* FormLot_Takip = nullptr;

namespace {

// Used twice: converted by inputMaskOf for the cell editor, and as it stands for the field's edit
// mask in bindLine. Its day/month/year order must stay in step with kDateFormat, which parses the
// text typed through it.
const char* const kDateMask = "!90/90/9900;1;_";
const char* const kDateFormat = "dd/MM/yyyy";

// The expiry date typed day/month/year through the mask; a blank date
// stores none, a date that does not exist is not written.
class DateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(L("MiadEditor"));
    edit->setFrame(false);
    edit->setInputMask(inputMaskOf(L(kDateMask)));
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QDateTime d = index.data(Qt::EditRole).toDateTime();
    static_cast<QLineEdit*>(editor)->setText(d.isValid() ? d.toString(L(kDateFormat)) : QString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // Blank means that nothing but slashes is left once spaces and underscores are taken off. An
    // untouched "//" gives 2 == 2 and counts as blank; "05/03/2026" gives 2 against 10 and goes on
    // to be parsed.
    if (text.count(QLatin1Char('/')) == text.size() - text.count(QLatin1Char(' ')) - text.count(QLatin1Char('_'))) {
      // A cell that was already empty is not written again, so opening and leaving it makes no
      // change to the row.
      if (index.data(Qt::EditRole).isNull()) return;
      model->setData(index, QVariant(), Qt::EditRole);
      return;
    }
    const QDate date = QDate::fromString(text.trimmed(), L(kDateFormat));
    // For 31/02/2026 the parse fails, nothing is written and the cell keeps its earlier value. A
    // real date is stored at midnight.
    if (date.isValid()) model->setData(index, QDateTime(date, QTime(0, 0)), Qt::EditRole);
  }
};

// The lot number with a button that takes a lot from stock.
class LotDelegate : public QStyledItemDelegate {
 public:
  LotDelegate(QObject* parent, std::function<void()> pick) : QStyledItemDelegate(parent), pick_(std::move(pick)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class chooses the editor by the cell's type; one that is not a line edit is
    // returned without the button.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      QAction* button =
          edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
      button->setObjectName(L("LotEllipsis"));
      button->setToolTip(L("Stoklardaki Lot/Miad Bilgisi"));
      // The picker commits and so closes this very editor, and it runs a modal window. Queuing the
      // call on the application lets the button's click finish first, and the copied function does
      // not depend on the delegate still being there.
      const auto pick = pick_;
      QObject::connect(button, &QAction::triggered, parent,
                       [pick] { QMetaObject::invokeMethod(qApp, pick, Qt::QueuedConnection); });
    }
    return editor;
  }

 private:
  std::function<void()> pick_;
};

}  // namespace

TFormLot_Takip::TFormLot_Takip(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormLot_Takip"));
  setWindowTitle(L("Lot/Miad Takip"));
  // CustomizeWindowHint drops the default window buttons, leaving the title and the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setFocusPolicy(Qt::NoFocus);
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->setReadOnly(true);
  DBEdit1->setFocusPolicy(Qt::NoFocus);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({
      GridColumn{L("Lot_Numarasi"), L("Lot Numarası"), 150},
      GridColumn{L("Miad_Tarih"), L("Miad"), 120, L("dd/mm/yyyy")},
      GridColumn{L("Miktar"), L("Miktar"), 80},
  });
  DBGrid1->setRowInsertion(true);
  QTableView* view = DBGrid1->view();
  // Double click is left out of the edit triggers because it opens the stock list instead.
  view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  view->horizontalHeader()->setStretchLastSection(true);
  // This callback does not come through connectGuarded, so it is wrapped in guard here.
  view->setItemDelegateForColumn(0, new LotDelegate(view, [this] { guard([this] { BitBtn1Click(); }); }));
  view->setItemDelegateForColumn(1, new DateDelegate(view));
  connectGuarded(view, &QAbstractItemView::doubleClicked, this, [this] { BitBtn1Click(); });

  BitBtn1 = namedButton(this, "BitBtn1", L("Stoklardaki Lot/Miad Bilgisi"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Sil (F10)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kapat"));
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // reject ends in done, so this button saves the typed row just as Escape or the window's close
  // button does.
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* item = new QGridLayout;
  item->addWidget(namedLabel(this, "Label1", L("Ürün Adı")), 0, 0);
  item->addWidget(Edit1, 0, 1);
  item->addWidget(namedLabel(this, "Label2", L("Ürün Kodu")), 1, 0);
  item->addWidget(DBEdit1, 1, 1);
  layout->addLayout(item);
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  resize(460, 340);
  // Installed on the application so that keys typed in a cell editor are seen too; eventFilter
  // then narrows them to this dialog through focusedReceiver.
  qApp->installEventFilter(this);
  FormLot_Takip = this;
}

TFormLot_Takip::~TFormLot_Takip() {
  qApp->removeEventFilter(this);
  // The rows belong to the caller and can outlive the dialog, so both controls let go of them
  // here.
  DBEdit1->bind(nullptr);
  DBGrid1->setDataset(nullptr);
  // Cleared only while it still points here, so that a dialog made later keeps its pointer.
  if (FormLot_Takip == this) FormLot_Takip = nullptr;
}

void TFormLot_Takip::bindLine(Dataset* lots, const QString& malKodu, const QString& malAdi) {
  lots_ = lots;
  malKodu_ = malKodu;
  Edit1->setText(malAdi);
  // A closed dataset is opened before its field is given the mask and before the grid and the edit
  // are attached. A null dataset is accepted: the item's name is still shown, and the controls are
  // left unbound.
  if (lots_ && !lots_->active()) lots_->open();
  if (lots_) lots_->field(L("Miad_Tarih")).setEditMask(L(kDateMask));
  DBGrid1->setDataset(lots_);
  DBEdit1->bind(lots_, L("Stok_Kodu"));
  DBGrid1->setFocus();
}

// The lot goes into the row being typed, or a new one; the quantity is the
// user's. A date older than a hundred months (an empty one among them) is
// not taken.
void TFormLot_Takip::BitBtn1Click() {
  if (!lots_) return;
  WindowRequest r{L("TFormLot_Kalan")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Stoklardaki Lot/Miad Bilgisi");
  r.extra[L("Mal_Kodu")] = malKodu_;
  QVariant choice;
  // Nothing has been committed or appended yet, so a cancelled choice leaves the rows and the open
  // cell as they were.
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const QVariantMap chosen = choice.toMap();
  // Text still in the open cell goes to the row first; written later, it could replace the lot
  // just taken.
  DBGrid1->commitEditor();
  // A row already being typed keeps its quantity and gets the lot. Otherwise a new row is started,
  // so a stored row is not overwritten.
  if (!lots_->editing()) lots_->append();
  lots_->field(L("Lot_Numarasi")).setValue(chosen.value(L("Lot_Numarasi")));
  const QDateTime miad = chosen.value(L("Miad_Tarih")).toDateTime();
  // On 15/06/2025 the limit is 15/02/2017, and that day itself is refused. A refused date leaves
  // the row's own date alone, while the lot number has already been taken.
  if (miad.isValid() && miad.date() > QDate::currentDate().addMonths(-100))
    lots_->field(L("Miad_Tarih")).setValue(miad);
  DBGrid1->setCurrentColumn(L("Miktar"));
}

void TFormLot_Takip::BitBtn2Click() {
  if (!lots_ || !lots_->active() || lots_->isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  // A row being added is only given up; an edited one is deleted as stored.
  if (lots_->state() == DatasetState::Insert) {
    lots_->cancel();
    return;
  }
  if (lots_->editing()) lots_->cancel();
  lots_->deleteRecord();
}

// Closing saves the row being typed.
void TFormLot_Takip::done(int result) {
  if (lots_ && lots_->active()) {
    // The open cell is committed before the state is tested, so that its text is part of what gets
    // posted. The result code plays no part: a rejected dialog saves as well.
    DBGrid1->commitEditor();
    if (lots_->editing()) DBGrid1->postPending();
  }
  QDialog::done(result);
}

// F10 deletes from anywhere in the dialog; Enter moves on as Tab does, in the
// grid to the next cell.
bool TFormLot_Takip::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad's Enter carries this modifier, so it is masked out before combinations with Ctrl,
  // Shift or Alt are passed over.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  QWidget* receiver = focusedReceiver(this, watched);
  if (!receiver) return false;
  if (key->key() == Qt::Key_F10) {
    // Accepting the override makes Qt deliver F10 as an ordinary key press instead of a shortcut;
    // the delete then happens once, on that press.
    if (type == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    guard([this] { BitBtn2Click(); });
    return true;
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && type == QEvent::KeyPress) {
    // A focused button keeps Enter for itself, so that it can be pressed from the keyboard.
    if (qobject_cast<QPushButton*>(receiver)) return false;
    if (DBGrid1->isAncestorOf(receiver)) {
      // The Tab goes to the widget that got Enter, so an open cell editor handles it as a real
      // Tab. It passes through this filter again but matches neither key, so it does not loop.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(watched, &tab);
    } else {
      focusNextChild();
    }
    // Enter is consumed here; let through, it could press the dialog's default button.
    return true;
  }
  return false;
}
