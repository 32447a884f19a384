/*
 * Edits the stock groups that belong to one quote type at a time, using two datasets kept in step:
 * the list of distinct types and the rows of the type chosen. Moving through the types, picking
 * one and saving a row all end in Model_Satirlari_Ac, which reads the rows and then lets
 * Tipleri_Ac reread the types and set the type field. That field is input as well as display,
 * since a post takes the row's type from its text. While a row is being edited the commands that
 * would reread the rows are held back. The constructor wires the hooks before it opens either
 * dataset.
 */
#include "orders/Teklif_Siparis_Modeli.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormTeklif_Siparis_Modeli_Alt* FormTeklif_Siparis_Modeli_Alt = nullptr;

namespace {

const QString kModelTable = QStringLiteral("Teklif_Siparis_Modeli_Alt");
// Used both as the column name and as the parameter name of the row query, so it has to stay equal
// to the ":Teklif_Turu" written there.
const QString kModelType = QStringLiteral("Teklif_Turu");
const QString kModelGroup = QStringLiteral("Stok_Grubu");
const QString kModelRequired = QStringLiteral("Gereklilik");

// The current row's type of the type list, empty when it has none.
QString currentModelType(Dataset& types) {
  if (!types.active() || types.isEmpty()) return {};
  return types.field(kModelType).asString();
}

}  // namespace

TFormTeklif_Siparis_Modeli_Alt::TFormTeklif_Siparis_Modeli_Alt(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormTeklif_Siparis_Modeli_Alt"));
  setWindowTitle(QStringLiteral("Teklif ve Sipariş Modeli"));
  // Closing the window frees it, so the destructor is where the global pointer, the hooks and the
  // datasets are let go.
  setAttribute(Qt::WA_DeleteOnClose);

  // The types in their order, so that first and last are the same on both
  // engines.
  ADOQueryTeklif_Grup =
      new Dataset(&DataModule1->ADOZNT, QStringLiteral("Select Teklif_Turu From Teklif_Siparis_Modeli_Alt\n"
                                                       "Group By Teklif_Turu\n"
                                                       "Order By Teklif_Turu"));
  ADOQueryTeklif_Grup->name = QStringLiteral("ADOQueryTeklif_Grup");
  // The rows in the order they were entered, the order the document check
  // takes them in.
  ADOQueryTeklif_Siparis_Modeli_Alt =
      new Dataset(&DataModule1->ADOZNT, QStringLiteral("Select * From Teklif_Siparis_Modeli_Alt\n"
                                                       "Where Teklif_Turu=:Teklif_Turu\n"
                                                       "Order By Kayit_no"));
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  rows.name = QStringLiteral("ADOQueryTeklif_Siparis_Modeli_Alt");
  rows.setUpdateTable(kModelTable);
  rows.setKeyFields(QStringLiteral("Kayit_no"));
  rows.afterOpen = [](Dataset& d) {
    // Looked up with findField, so an open that brings no such column passes without an error.
    if (Field* f = d.findField(kModelGroup)) f->displayLabel = QStringLiteral("Stok Grubu");
  };
  // A new row starts as required. A group picked into an empty list is therefore saved with "True"
  // unless the check box is cleared first.
  rows.onNewRecord = [](Dataset& d) { d.field(kModelRequired).setValue(QStringLiteral("True")); };
  rows.beforePost = [this](Dataset& d) { beforePost(d); };
  rows.afterPost = [this](Dataset& d) { afterPost(d); };

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(namedLabel(this, "Label1", QStringLiteral("Teklif Türü")));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(100);  // Teklif_Turu
  top->addWidget(Edit1, 1);
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Teklif Türü Ara (F5)"));
  top->addWidget(SpeedButton1);
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("|<"));
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("<"));
  BitBtn7 = namedButton(this, "BitBtn7", QStringLiteral(">"));
  BitBtn8 = namedButton(this, "BitBtn8", QStringLiteral(">|"));
  // In the same order as the buttons of the loop below, which takes one text per button by
  // counting up. A button added or moved there needs its text moved here.
  const char* tips[] = {"İlk Tür", "Önceki Tür", "Sonraki Tür", "Son Tür"};
  int tip = 0;
  for (QPushButton* b : {BitBtn5, BitBtn6, BitBtn7, BitBtn8}) {
    b->setToolTip(QString::fromUtf8(tips[tip++]));
    b->setFixedWidth(34);
    top->addWidget(b);
  }
  layout->addLayout(top);

  auto* band = new QHBoxLayout;
  Label2 = namedLabel(this, "Label2", QStringLiteral("Teklif ve Sipariş Modeli"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setFrameShape(QFrame::Panel);
  band->addWidget(Label2, 1);
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Grup Ara (F5)"));
  band->addWidget(SpeedButton2);
  layout->addLayout(band);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  {
    GridColumn grup = dxDBGrid1->makeColumn(kModelGroup, QStringLiteral("Stok Grubu"), 300);
    grup.readOnly = true;  // picked, never typed
    GridColumn gerekli = dxDBGrid1->makeColumn(kModelRequired, QStringLiteral("Gereklilik"), 80);
    gerekli.checkBox = true;
    dxDBGrid1->setColumns({grup, gerekli});
  }
  dxDBGrid1->setDataset(&rows);
  dxDBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Yeni"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Kaydet"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Sil"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"));
  BitBtn1->setToolTip(QStringLiteral("F8"));
  BitBtn3->setToolTip(QStringLiteral("F2"));
  BitBtn4->setToolTip(QStringLiteral("Ctrl+F10"));
  BitBtn2->setToolTip(QStringLiteral("Esc"));
  buttons->addStretch(1);
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn2}) buttons->addWidget(b);
  layout->addLayout(buttons);
  setFixedSize(520, 420);

  // F8, F2, Ctrl+F10 and Esc act through the window's own buttons; Esc
  // gives a row being typed up, and closes the window while browsing.
  actions = new EntryActions(this);
  actions->setMainDataset(&rows);
  // The null places are actions this window has no button for. The remaining positions decide
  // which button stands for which action.
  actions->adoptButtons(BitBtn1, BitBtn3, nullptr, BitBtn4, nullptr, BitBtn2);
  actions->setAction(EntryActions::New, [this] { BitBtn1Click(); });
  actions->setAction(EntryActions::Save, [this] { BitBtn3Click(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtn4Click(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // Buton_Durum also handles the four type buttons and the type picker, which were not handed to
  // the actions above, so it has to run with each update of theirs.
  actions->afterUpdate = [this] { Buton_Durum(); };

  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  connectGuarded(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { dxDBGrid1Stok_GrubuButtonClick(); });
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // The other column is a check box, where a double click must not open the group picker. This
    // is a plain connect, so the handler is wrapped in guard here, while the connections above use
    // connectGuarded.
    if (index.column() == dxDBGrid1->columnOf(kModelGroup)) guard([this] { dxDBGrid1Stok_GrubuButtonClick(); });
  });

  FormTeklif_Siparis_Modeli_Alt = this;
  // The types first (the first one into the type field), then its rows.
  guard([this] {
    // With no rows in the table the type stays empty, but the row query is still opened for it.
    // That leaves an active dataset to which "Yeni" or the group picker can append the first row.
    ADOQueryTeklif_Grup->open();
    Edit1->setText(currentModelType(*ADOQueryTeklif_Grup));
    Model_Satirlari_Ac();
  });
  Buton_Durum();
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  // Installed on the application, so key presses of other windows pass through eventFilter as well
  // and have to be sorted out there. It comes last, when the members the filter reads are in
  // place.
  qApp->installEventFilter(this);
}

TFormTeklif_Siparis_Modeli_Alt::~TFormTeklif_Siparis_Modeli_Alt() {
  // Taken off before anything is torn down, because the filter reads the grid, the type field and
  // the buttons.
  qApp->removeEventFilter(this);
  // A window made later has put itself into the pointer, and closing this older one must leave
  // that entry alone.
  if (FormTeklif_Siparis_Modeli_Alt == this) FormTeklif_Siparis_Modeli_Alt = nullptr;
  // A row still being typed when the window goes is given up.
  if (ADOQueryTeklif_Siparis_Modeli_Alt->editing()) guard([this] { ADOQueryTeklif_Siparis_Modeli_Alt->cancel(); });
  // The grid and the actions both refer to the row dataset, so they let go of it before it is
  // deleted. The datasets are created without a parent widget, which is why they are deleted by
  // hand.
  dxDBGrid1->setDataset(nullptr);
  delete actions;
  actions = nullptr;
  delete ADOQueryTeklif_Siparis_Modeli_Alt;
  delete ADOQueryTeklif_Grup;
}

void TFormTeklif_Siparis_Modeli_Alt::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  // Set before the sub window is shown again below, since that can bring another show event here,
  // which must then return at once.
  centred_ = true;
  // A single border with the system menu only, centred on the main window.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    sub->show();  // new flags hide a widget until it is shown again
    if (QMdiArea* area = sub->mdiArea()) {
      const QRect free = area->viewport()->rect();
      // Half of the free space goes to each side, and never a negative offset. With an area 1000
      // wide and a window 530 wide the left edge is at 235; with an area 400 wide the result would
      // be -65 and becomes 0, so the title bar stays within reach.
      sub->move(qMax(0, (free.width() - sub->width()) / 2), qMax(0, (free.height() - sub->height()) / 2));
    }
  }
  Edit1->setFocus();
}

// Rereads the type list, so that a type just saved appears and one without rows is gone, then
// tries to stand on the given type. When it is found the field takes the stored spelling; when no
// type is given the field shows the list's current one.
void TFormTeklif_Siparis_Modeli_Alt::Tipleri_Ac(const QString& teklifTuru) {
  Dataset& types = *ADOQueryTeklif_Grup;
  types.close();
  types.open();
  LocateOptions o;
  // Typing "standart" finds a stored "Standart" instead of being treated as a new type.
  o.caseInsensitive = true;
  if (!teklifTuru.isEmpty() && types.locate(kModelType, teklifTuru, o))
    Edit1->setText(currentModelType(types));
  else if (!teklifTuru.isEmpty())
    Edit1->setText(teklifTuru);  // a type without saved rows stays what was typed
  else
    Edit1->setText(currentModelType(types));
}

// Loads the rows and then moves the list and the field to match them. If rows came back, the type
// is read from the first of them, so the stored spelling replaces the typed one. If none did, the
// requested text is passed on.
void TFormTeklif_Siparis_Modeli_Alt::Model_Satirlari_Ac(const QString& teklifTuru) {
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  // Settled before anything is closed, since Tipleri_Ac closes the type list that the fallback
  // reads.
  const QString tur = teklifTuru.isEmpty() ? currentModelType(*ADOQueryTeklif_Grup) : teklifTuru;
  rows.close();
  rows.setParam(kModelType, tur);
  rows.open();
  // The type list and the type field follow the rows shown.
  Tipleri_Ac(rows.isEmpty() ? tur : rows.field(kModelType).asString());
}

// Shared body of the four type buttons, which pass the dataset move to make. The row load that
// follows reopens the type list, but it locates the same type again, so the next press goes on
// from there.
void TFormTeklif_Siparis_Modeli_Alt::Gezin(void (Dataset::*move)()) {
  Dataset& types = *ADOQueryTeklif_Grup;
  if (!types.active()) types.open();
  if (types.isEmpty()) return;
  (types.*move)();
  Edit1->setText(currentModelType(types));
  Model_Satirlari_Ac(currentModelType(types));
}

void TFormTeklif_Siparis_Modeli_Alt::BitBtn5Click() { Gezin(&Dataset::first); }
void TFormTeklif_Siparis_Modeli_Alt::BitBtn6Click() { Gezin(&Dataset::prior); }
void TFormTeklif_Siparis_Modeli_Alt::BitBtn7Click() { Gezin(&Dataset::next); }
void TFormTeklif_Siparis_Modeli_Alt::BitBtn8Click() { Gezin(&Dataset::last); }

void TFormTeklif_Siparis_Modeli_Alt::SpeedButton1Click() {
  // Loading rows closes the dataset, which would cut off the row being typed.
  if (ADOQueryTeklif_Siparis_Modeli_Alt->editing()) return;
  WindowRequest r = deReAraRequest(*ADOQueryTeklif_Grup, kModelType, QStringLiteral("Teklif Türü"),
                                   QStringLiteral("Teklif Türü"), this);
  windows::exec(r);
  // Chosen or not, the rows of the type the list stands on.
  Model_Satirlari_Ac();
}

// Puts a picked group into the current row and leaves that row in editing, so it reaches the table
// only with "Kaydet". Cancelling the picker changes nothing. A row already being typed receives
// the group itself, and no second row is started.
void TFormTeklif_Siparis_Modeli_Alt::dxDBGrid1Stok_GrubuButtonClick() {
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  if (!rows.active()) return;
  WindowRequest r = deReAraRequest(DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
                                   QStringLiteral("Stok Grubu"), this);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // A value still open in a cell editor is handed over before code writes to the row.
  dxDBGrid1->commitEditor();
  // An empty list has no row to edit: the group starts one.
  if (!rows.editing()) rows.isEmpty() ? rows.append() : rows.edit();
  rows.field(kModelGroup).setValue(chosen.toString());
  dxDBGrid1->setCurrentColumn(kModelGroup);
}

void TFormTeklif_Siparis_Modeli_Alt::BitBtn1Click() {
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  if (rows.editing()) return;
  // The focus goes to the type and not to the grid, because the text standing there at the save
  // decides which model the new row joins.
  Edit1->setFocus();
  rows.append();
}

void TFormTeklif_Siparis_Modeli_Alt::BitBtn3Click() {
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  // Comes before the editing test, so that a value still in the cell editor reaches the row in
  // time for the post.
  dxDBGrid1->commitEditor();
  if (!rows.editing()) return;
  rows.post();
}

void TFormTeklif_Siparis_Modeli_Alt::BitBtn4Click() {
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  if (!rows.active() || rows.isEmpty() || rows.editing()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  rows.deleteRecord();
  // A type whose last row went leaves the list; the type field keeps it.
  const QString tur = Edit1->text();
  // Only the type list is reread, as the row dataset has already dropped its row. If other rows of
  // the type remain, the list stands on that type again.
  Tipleri_Ac(tur);
}

// Runs inside post, so the throw stops the save and the row stays as typed. Blanks around the type
// are dropped: " Standart " is stored as "Standart", and a text of blanks alone is refused.
void TFormTeklif_Siparis_Modeli_Alt::beforePost(Dataset& d) {
  const QString tur = Edit1->text().trimmed();
  if (tur.isEmpty()) {
    Edit1->setFocus();
    throw UserError(QStringLiteral("Lütfen Teklif Türünü Belirtiniz...!"), QStringLiteral("Teklif Türü"));
  }
  d.field(kModelType).setValue(tur);
}

void TFormTeklif_Siparis_Modeli_Alt::afterPost(Dataset& d) {
  // The rows of the type saved under, standing on the row saved.
  const QVariant kayit = d.field(QStringLiteral("Kayit_no")).value();
  // The dataset is closed, reopened and moved below, and attached controls should not follow each
  // step. Thaw turns them on again on the way out, also when the reload throws.
  d.disableControls();
  struct Thaw {
    Dataset& d;
    ~Thaw() { d.enableControls(); }
  } thaw{d};
  Model_Satirlari_Ac(d.field(kModelType).asString());
  // The reload stands on the first row, so the saved row is found again by the key read before it.
  // Without a key the position is left as it is.
  if (kayit.isValid() && !kayit.isNull()) d.locate(QStringLiteral("Kayit_no"), kayit);
}

// During an edit only saving stays possible among these buttons. SpeedButton2 is left out of the
// list on purpose, since picking a group is part of editing a row.
void TFormTeklif_Siparis_Modeli_Alt::Buton_Durum() {
  Dataset& rows = *ADOQueryTeklif_Siparis_Modeli_Alt;
  const bool editing = rows.editing();
  for (QWidget* b :
       std::initializer_list<QWidget*>{BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, SpeedButton1})
    b->setEnabled(!editing);
  BitBtn3->setEnabled(editing);
}

// F5 picks the type in the type field and the group in the grid.
bool TFormTeklif_Siparis_Modeli_Alt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  // The filter sees events of the whole application, so a press counts only when focusedReceiver
  // names a widget for this window.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F5 || key->modifiers() != Qt::NoModifier) return QWidget::eventFilter(watched, event);
  if (focus == Edit1) {
    if (SpeedButton1->isEnabled()) guard([this] { SpeedButton1Click(); });
    // The key counts as handled even while the picker button is disabled, so F5 goes no further
    // during an edit.
    return true;
  }
  // The focus sits on a widget inside the grid, such as its view or a cell editor, hence the test
  // for an ancestor instead of for the grid itself.
  if (dxDBGrid1->isAncestorOf(focus)) {
    guard([this] { dxDBGrid1Stok_GrubuButtonClick(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
