/*
 * Edits brands and the models of the current brand on two tab pages, working directly on the
 * shared TableMarka and TableModel datasets rather than on copies. The constructor builds both
 * pages and gives each an EntryActions object tied to its dataset and buttons; the datasets are
 * opened on the first show. After an update either object calls showStates, which works out the
 * enabled controls of both pages from the state of both datasets. An edit still open is cancelled
 * when the page changes or the window ends. Before a brand or model is deleted, the stock cards
 * using its name are counted.
 */
#include "stock/MarkaModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set at the end of the constructor and cleared in done or the destructor, so between those points
// it names the live window.
TFormMarkaModel* FormMarkaModel = nullptr;

namespace {

// Looked up on each call, so DataModule2 must exist by then; showStates and done test it before
// they come here.
Dataset& brands() { return DataModule2->TableMarka; }
Dataset& models() { return DataModule2->TableModel; }

// A data-aware control that the window can switch off beside the state of
// its dataset.
template <class Base>
class Gated : public Base {
 public:
  using Base::Base;
  // showStates calls this after each update, mostly with an unchanged value, and the early return
  // saves a refresh then. The this-> is needed because refresh belongs to a base that depends on
  // the template parameter.
  void setAllowed(bool on) {
    if (allowed_ == on) return;
    allowed_ = on;
    this->refresh();
  }

 protected:
  // The switch can only narrow what the dataset state permits: with allowed_ false the control is
  // off, with true the base decides as usual.
  void showState(bool enabled, bool writable) override { Base::showState(enabled && allowed_, writable && allowed_); }

 private:
  // Starts as true, so the control follows its dataset alone until the window first switches it
  // off.
  bool allowed_ = true;
};

// An edit that only shows its field.
class ShowingEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;

 protected:
  // The writable flag is dropped and false passed on, so the field cannot be typed into even while
  // its dataset is in editing.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// The cast is unchecked: the navigator must have been created as Gated<DBNavigator>, as
// movingNavigator does for both pages.
void setAllowed(DBNavigator* n, bool on) { static_cast<Gated<DBNavigator>*>(n)->setAllowed(on); }
// Also unchecked. DBEdit7 is the one edit created as Gated<DBEdit>; passing a plain DBEdit such as
// DBEdit8 would be undefined behaviour.
void setAllowed(DBEdit* e, bool on) { static_cast<Gated<DBEdit>*>(e)->setAllowed(on); }

// The first, prior, next and last buttons only.
DBNavigator* movingNavigator(QWidget* parent, const char* name, Dataset* dataset) {
  auto* n = new Gated<DBNavigator>(parent);
  n->setObjectName(L(name));
  n->bind(dataset);
  // Hides the buttons from Append to the end of the enumeration. This relies on the moving buttons
  // standing before Append there; a new button put after it is hidden too.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b) n->button(DBNavigator::Button(b))->hide();
  return n;
}

// Both pages get their grid from here and both grids show the same models dataset, so the current
// model is the same on either page. The grids are read-only and select whole rows: a model is
// changed through the edits.
DataGrid* modelGrid(QWidget* parent, const char* name, const QVector<GridColumn>& columns) {
  auto* grid = new DataGrid(parent);
  grid->setObjectName(L(name));
  grid->setDataset(&models());
  grid->setColumns(columns);
  grid->setReadOnly(true);
  grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->view()->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// Stock cards whose column holds the name. They are counted with a
// statement of their own, not by selecting them into the shared card dataset
// TableStok: a stock card window shows that dataset, and it keeps its card
// and any change pending there while a brand or model is being deleted.
int cardsUsing(const QString& column, const QString& name) {
  Connection* company = brands().connection();
  if (!company) return 0;
  // The column name becomes part of the statement text, so it must be a fixed name from the code;
  // the callers pass Marka and Model. The name the user typed travels as the parameter Ad, and
  // quotes in it do no harm.
  return company
      ->scalar(QStringLiteral("Select Count(*) From Stok Where ") + column + QStringLiteral("=:Ad"),
               {{QStringLiteral("Ad"), name}})
      .toInt();
}

}  // namespace

// The order matters: the controls come first, then the action objects that adopt the buttons, then
// the signals, and showStates last because it touches controls of both pages.
TFormMarkaModel::TFormMarkaModel(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMarkaModel"));
  setWindowTitle(L("Marka Model Tanımlaması"));
  resize(820, 440);
  Dataset& marka = brands();
  Dataset& model = models();

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  // A click on a tab does not leave the focus on the tab bar; pageChanged decides where it goes.
  PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(PageControl1);
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(L("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(L("TabSheet2"));
  PageControl1->addTab(TabSheet1, L("Marka Tanımlama"));
  PageControl1->addTab(TabSheet2, L("Model Tanımlama"));

  // --- The brand page --------------------------------------------------------
  {
    auto* page = new QVBoxLayout(TabSheet1);
    auto* top = new QHBoxLayout;
    auto* edits = new QGridLayout;
    DBEdit1 = new DBEdit(TabSheet1);
    DBEdit2 = new DBEdit(TabSheet1);
    DBEdit3 = new DBEdit(TabSheet1);
    DBEdit4 = new DBEdit(TabSheet1);
    DBEdit5 = new DBEdit(TabSheet1);
    const struct {
      DBEdit* edit;
      const char* name;
      const char* field;
      const char* caption;
    } fields[] = {
        {DBEdit1, "DBEdit1", "Marka", "Marka"},
        {DBEdit2, "DBEdit2", "Stok_Kod", "Ürün Kodu"},
        {DBEdit3, "DBEdit3", "Aciklama", "Açıklama"},
        {DBEdit4, "DBEdit4", "Barkod", "Barkod"},
        {DBEdit5, "DBEdit5", "Stk_Kd_Frm", "Ürün Format"},
    };
    // Counts the rows of the grid layout. After the five fields it is 5, so the navigator lands in
    // row 5 and the empty row 6 takes the spare height.
    int row = 0;
    for (const auto& f : fields) {
      f.edit->setObjectName(L(f.name));
      f.edit->bind(&marka, L(f.field));
      auto* label = new QLabel(L(f.caption), TabSheet1);
      label->setBuddy(f.edit);
      edits->addWidget(label, row, 0);
      edits->addWidget(f.edit, row, 1);
      ++row;
    }
    // The description and the format are left out and keep the case they are typed in.
    for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit4}) e->setUpperCase(true);
    SpeedButton1 = namedButton(TabSheet1, "SpeedButton1", QString());
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton1->setToolTip(L("Marka"));
    SpeedButton2 = namedButton(TabSheet1, "SpeedButton2", L("..."));
    SpeedButton2->setToolTip(L("Açıklama"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2}) b->setFixedWidth(32);
    // The fixed rows follow the order of the field table above: row 0 is Marka and row 2 is
    // Aciklama. Reordering that table means changing these rows too.
    edits->addWidget(SpeedButton1, 0, 2);
    edits->addWidget(SpeedButton2, 2, 2);
    DBNavigator1 = movingNavigator(TabSheet1, "DBNavigator1", &marka);
    edits->addWidget(DBNavigator1, row, 1, Qt::AlignLeft);
    edits->setRowStretch(row + 1, 1);
    top->addLayout(edits, 3);
    DBGrid1 = modelGrid(TabSheet1, "DBGrid1", {GridColumn{L("Tipi"), L("Model"), 160}});
    top->addWidget(DBGrid1, 2);
    page->addLayout(top, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnYeni = namedButton(TabSheet1, "BitBtnYeni", L("&Yeni (F8)"));
    BitBtnDegis = namedButton(TabSheet1, "BitBtnDegis", L("&Değiştir (F7)"));
    BitBtnKaydet = namedButton(TabSheet1, "BitBtnKaydet", L("&Kaydet (F2)"));
    BitBtniptal = namedButton(TabSheet1, "BitBtniptal", L("&İptal (Esc)"));
    BitBtnSil = namedButton(TabSheet1, "BitBtnSil", L("Sil (Ctrl+F10)"));
    BitBtnKapat = namedButton(TabSheet1, "BitBtnKapat", L("&Kapat"));
    BitBtn1 = namedButton(TabSheet1, "BitBtn1", L("(F11)"));
    for (QPushButton* b : {BitBtnYeni, BitBtnDegis, BitBtnKaydet, BitBtniptal, BitBtnSil, BitBtnKapat, BitBtn1})
      buttons->addWidget(b);
    page->addLayout(buttons);
  }

  // --- The model page --------------------------------------------------------
  {
    auto* page = new QVBoxLayout(TabSheet2);
    auto* top = new QHBoxLayout;
    auto* edits = new QGridLayout;
    // Bound to the brands although it stands on the model page, so it shows which brand the models
    // belong to.
    DBEdit6 = new ShowingEdit(TabSheet2);
    DBEdit7 = new Gated<DBEdit>(TabSheet2);
    DBEdit8 = new DBEdit(TabSheet2);
    DBEdit9 = new DBEdit(TabSheet2);
    const struct {
      DBEdit* edit;
      Dataset* dataset;
      const char* name;
      const char* field;
      const char* caption;
    } fields[] = {
        {DBEdit6, &marka, "DBEdit6", "Marka", "Marka"},
        {DBEdit7, &model, "DBEdit7", "Tipi", "Model"},
        {DBEdit8, &model, "DBEdit8", "Stok_Kod", "Ürün Kodu"},
        {DBEdit9, &model, "DBEdit9", "Barkod", "Barkod"},
    };
    // Four fields here, so the navigator goes into row 4 and row 5 takes the spare height.
    int row = 0;
    for (const auto& f : fields) {
      f.edit->setObjectName(L(f.name));
      f.edit->bind(f.dataset, L(f.field));
      auto* label = new QLabel(L(f.caption), TabSheet2);
      label->setBuddy(f.edit);
      edits->addWidget(label, row, 0);
      edits->addWidget(f.edit, row, 1);
      ++row;
    }
    // The brand is only shown here: it looks so.
    DBEdit6->setFocusPolicy(Qt::NoFocus);
    QPalette shown = DBEdit6->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    DBEdit6->setPalette(shown);
    for (DBEdit* e : {DBEdit7, DBEdit8, DBEdit9}) e->setUpperCase(true);
    DBNavigator2 = movingNavigator(TabSheet2, "DBNavigator2", &model);
    edits->addWidget(DBNavigator2, row, 1, Qt::AlignLeft);
    edits->setRowStretch(row + 1, 1);
    top->addLayout(edits, 3);
    DBGrid2 = modelGrid(TabSheet2, "DBGrid2",
                        {GridColumn{L("Tipi"), L("Model"), 170}, GridColumn{L("Stok_Kod"), L("Ürün Kodu"), 100},
                         GridColumn{L("Barkod"), L("Barkod"), 80}});
    top->addWidget(DBGrid2, 3);
    page->addLayout(top, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnYeni2 = namedButton(TabSheet2, "BitBtnYeni2", L("&Yeni (F8)"));
    BitBtnKaydet2 = namedButton(TabSheet2, "BitBtnKaydet2", L("&Kaydet (F2)"));
    BitBtnDegis2 = namedButton(TabSheet2, "BitBtnDegis2", L("&Değiştir (F7)"));
    BitBtniptal2 = namedButton(TabSheet2, "BitBtniptal2", L("&İptal (Esc)"));
    BitBtnSil2 = namedButton(TabSheet2, "BitBtnSil2", L("Sil (Ctrl+F10)"));
    BitBtnKapat2 = namedButton(TabSheet2, "BitBtnKapat2", L("&Kapat"));
    BitBtn2 = namedButton(TabSheet2, "BitBtn2", L("(F9)"));
    for (QPushButton* b : {BitBtnYeni2, BitBtnKaydet2, BitBtnDegis2, BitBtniptal2, BitBtnSil2, BitBtnKapat2, BitBtn2})
      buttons->addWidget(b);
    page->addLayout(buttons);
  }

  // Each page has its actions for its own dataset; the keys pressed anywhere
  // in the window act on the page shown. Esc only cancels: while browsing it
  // does nothing.
  brandActions = new EntryActions(this);
  // Both action objects belong to the same window, so each answers keys only while its own page is
  // shown. Without this test F8 would concern both datasets.
  brandActions->answersKeys = [this] { return PageControl1->currentWidget() == TabSheet1; };
  brandActions->setMainDataset(&marka);
  // Change and Cancel get their buttons but no action of their own here, unlike on the model page,
  // so they stay with what EntryActions does by itself.
  brandActions->adoptButton(EntryActions::New, BitBtnYeni);
  brandActions->adoptButton(EntryActions::Change, BitBtnDegis);
  brandActions->adoptButton(EntryActions::Save, BitBtnKaydet);
  brandActions->adoptButton(EntryActions::Cancel, BitBtniptal);
  brandActions->adoptButton(EntryActions::Delete, BitBtnSil);
  brandActions->setAction(EntryActions::New, [this] {
    brands().append();
    DBEdit1->setFocus();
  });
  brandActions->setAction(EntryActions::Save, [this] { saveBrand(); });
  brandActions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  brandActions->setAction(EntryActions::Close, [] {});
  // Both objects report to the same method because the pages depend on each other: a new model
  // needs a brand being browsed, and the brand page's close button waits for the models as well.
  brandActions->afterUpdate = [this] { showStates(); };

  modelActions = new EntryActions(this);
  modelActions->answersKeys = [this] { return PageControl1->currentWidget() == TabSheet2; };
  modelActions->setMainDataset(&model);
  modelActions->adoptButton(EntryActions::New, BitBtnYeni2);
  modelActions->adoptButton(EntryActions::Change, BitBtnDegis2);
  modelActions->adoptButton(EntryActions::Save, BitBtnKaydet2);
  modelActions->adoptButton(EntryActions::Cancel, BitBtniptal2);
  modelActions->adoptButton(EntryActions::Delete, BitBtnSil2);
  modelActions->setAction(EntryActions::New, [this] { newModel(); });
  modelActions->setAction(EntryActions::Change, [this] { changeModel(); });
  modelActions->setAction(EntryActions::Save, [this] { saveModel(); });
  // The name edit is switched off once the model is no longer being edited, so the focus is handed
  // to the list.
  modelActions->setAction(EntryActions::Cancel, [this] {
    models().cancel();
    DBGrid2->view()->setFocus();
  });
  modelActions->setAction(EntryActions::Delete, [this] { BitBtnSil2Click(); });
  modelActions->setAction(EntryActions::Close, [] {});
  modelActions->afterUpdate = [this] { showStates(); };

  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnKapat2, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormMarkaModel::nextPage);
  connect(BitBtn2, &QPushButton::clicked, this, &TFormMarkaModel::previousPage);
  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { editLongText(brands(), L("Aciklama"), this); });
  // Pairs each key with the method it calls. The shortcut context covers this window and its
  // children, so the keys work wherever the focus is inside it but not in another child window of
  // the frame.
  for (const auto& [key, move] :
       {std::pair{Qt::Key_F11, &TFormMarkaModel::nextPage}, std::pair{Qt::Key_F9, &TFormMarkaModel::previousPage}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, move);
  }

  PageControl1->setCurrentIndex(0);
  // Connected only after the tabs are added and the first page is set. Earlier, adding the first
  // tab would already run pageChanged, which cancels edits on the shared datasets and moves the
  // focus.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
  FormMarkaModel = this;
  showStates();
}

TFormMarkaModel::~TFormMarkaModel() {
  // Another window may have been created since this one ended; the comparison keeps the pointer to
  // that one.
  if (FormMarkaModel == this) FormMarkaModel = nullptr;
}

void TFormMarkaModel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window appears again, so the flag limits the opening and
  // the first focus to one time.
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
  DBEdit1->setFocus();
}

void TFormMarkaModel::FormShow() {
  // A dataset that is already open is left alone, because reopening it would disturb whoever else
  // is using its current record.
  if (!brands().active()) brands().open();
  if (!models().active()) models().open();
}

void TFormMarkaModel::nextPage() {
  const int page = PageControl1->currentIndex();
  // With two pages, index 0 gives 1 < 2 and moves on, while index 1 gives 2 < 2 and stays. The
  // change of index reaches pageChanged through the signal.
  if (page + 1 < PageControl1->count()) PageControl1->setCurrentIndex(page + 1);
}

void TFormMarkaModel::previousPage() {
  const int page = PageControl1->currentIndex();
  if (page > 0) PageControl1->setCurrentIndex(page - 1);
}

void TFormMarkaModel::pageChanged() {
  guard([] {
    if (brands().editing()) brands().cancel();
    if (models().editing()) models().cancel();
  });
  // The focus is set after the edits are cancelled. The model page starts in its list because its
  // name edit is switched off while browsing.
  if (PageControl1->currentWidget() == TabSheet1)
    DBEdit1->setFocus();
  else
    DBGrid2->view()->setFocus();
}

// --- Brands ------------------------------------------------------------------

void TFormMarkaModel::saveBrand() {
  // F2 can save without the focus leaving the edit, so the focused control is committed first,
  // before the state is tested and the record posted.
  DataControl::commitFocused();
  Dataset& marka = brands();
  if (!marka.editing()) return;
  // A refused save is not explained: the brand stays in editing and the
  // name takes the focus.
  try {
    marka.post();
  } catch (const DatabaseError&) {
    DBEdit1->setFocus();
  } catch (const UserError&) {
    DBEdit1->setFocus();
  }
}

void TFormMarkaModel::BitBtnSilClick() {
  Dataset& marka = brands();
  if (!marka.active() || marka.isEmpty()) return;
  // The use is checked before the question is asked, so nobody confirms a deletion that is then
  // refused.
  if (cardsUsing(QStringLiteral("Marka"), textOf(marka, L("Marka"))) > 0) {
    dialogs::information(L("Kullanılan Marka Bilgilerini Silemezsiniz...!"), L("Kullanılan Marka"));
    return;
  }
  if (dialogs::question(L("Aktif Marka Bilgisini Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Silme")) ==
      dialogs::Answer::Yes)
    marka.deleteRecord();
}

void TFormMarkaModel::SpeedButton1Click() {
  Dataset& marka = brands();
  if (!marka.active()) return;
  // Taken before the picker opens, because the picker moves the shared dataset itself and a
  // cancelled choice has to be undone.
  const Bookmark was = marka.bookmark();
  // The one-column picker on the caller's dataset: it lists the brands and
  // moves TableMarka to the one chosen.
  if (windows::exec(listPickerRequest(marka, L("Marka"), L("Marka"), L("Marka"), this)) == QDialog::Accepted) return;
  // Reached when the picker was not accepted. The dataset may have been closed, put into editing
  // or reread in the meantime, so the old brand is restored only where the bookmark can still be
  // used.
  if (marka.active() && !marka.editing() && marka.bookmarkValid(was)) marka.gotoBookmark(was);
}

// --- Models ------------------------------------------------------------------

void TFormMarkaModel::newModel() {
  // The append has to come before the focus: DBEdit7 is off while the models are browsed, and a
  // disabled control cannot take the focus.
  models().append();  // the model takes the current brand
  DBEdit7->setFocus();
}

void TFormMarkaModel::changeModel() {
  // The same order as in newModel: editing first, then the focus on the name it enables.
  models().edit();
  DBEdit7->setFocus();
}

void TFormMarkaModel::saveModel() {
  DataControl::commitFocused();
  Dataset& model = models();
  if (!model.editing()) return;
  try {
    // A refused post leaves the model in editing. Both handlers return early so that the focus
    // stays on the name instead of going on to the list.
    model.post();
  } catch (const DatabaseError&) {
    DBEdit7->setFocus();
    return;
  } catch (const UserError&) {
    DBEdit7->setFocus();
    return;
  }
  // The name closed with the save: the list of models takes the focus.
  DBGrid2->view()->setFocus();
}

void TFormMarkaModel::BitBtnSil2Click() {
  // Follows the brand deletion: check of use, question, deletion. The model's name is in the field
  // Tipi here but in the column Model on the stock cards.
  Dataset& model = models();
  if (!model.active() || model.isEmpty()) return;
  // By the name alone: a model of the same name under another brand counts.
  if (cardsUsing(QStringLiteral("Model"), textOf(model, L("Tipi"))) > 0) {
    dialogs::information(L("Kullanılan Model Bilgilerini Silemezsiniz...!"), L("Kullanılan Model"));
    return;
  }
  if (dialogs::question(L("Aktif Model Bilgisini Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Silme")) ==
      dialogs::Answer::Yes)
    model.deleteRecord();
}

// --- States ------------------------------------------------------------------

void TFormMarkaModel::showStates() {
  // brands() and models() dereference DataModule2, so a call made without it must end here.
  if (!DataModule2) return;
  Dataset& marka = brands();
  Dataset& model = models();
  // A closed dataset counts neither as browsing nor as having rows, which switches off New, Change
  // and Delete. With an open but empty brand table brandBrowsing is true and brandRows false, so
  // New alone remains; after the append brandEditing is true, and Save and Cancel take over.
  const bool brandEditing = marka.editing(), modelEditing = model.editing();
  const bool brandBrowsing = marka.active() && !brandEditing, brandRows = marka.active() && !marka.isEmpty();
  const bool modelBrowsing = model.active() && !modelEditing, modelRows = model.active() && !model.isEmpty();
  const bool neither = !brandEditing && !modelEditing;

  BitBtnYeni->setEnabled(brandBrowsing);
  BitBtnDegis->setEnabled(brandBrowsing && brandRows);
  BitBtnSil->setEnabled(brandBrowsing && brandRows);
  BitBtnKaydet->setEnabled(brandEditing);
  BitBtniptal->setEnabled(brandEditing);
  BitBtnKapat->setEnabled(neither);
  // The finder moves TableMarka, and with it the models shown, so it has to wait until neither
  // dataset is being edited.
  SpeedButton1->setEnabled(neither && marka.active());
  DBGrid1->setEnabled(neither);
  // Moving is switched off during an edit so that the navigator cannot leave the record being
  // typed.
  setAllowed(DBNavigator1, !brandEditing);

  // A model belongs to a brand: none is added while there is no brand.
  BitBtnYeni2->setEnabled(modelBrowsing && brandBrowsing && brandRows);
  BitBtnDegis2->setEnabled(modelBrowsing && modelRows);
  BitBtnSil2->setEnabled(modelBrowsing && modelRows);
  BitBtnKaydet2->setEnabled(modelEditing);
  BitBtniptal2->setEnabled(modelEditing);
  DBGrid2->setEnabled(!modelEditing);
  setAllowed(DBNavigator2, !modelEditing);
  // The name needs this extra switch; DBEdit8 and DBEdit9 follow the state of their dataset alone.
  setAllowed(DBEdit7, modelEditing);
}

void TFormMarkaModel::done(int result) {
  if (DataModule2) {
    // Kapat, the close box and Esc handling in QDialog end here, which makes it the one place to
    // give up open edits. The models are cancelled before the brands they belong to, and both
    // before the caller gets to read the current brand.
    guard([] {
      if (models().editing()) models().cancel();
      if (brands().editing()) brands().cancel();
    });
  }
  // The window has ended: the next one asked for is a new one, even before
  // this one is freed.
  if (FormMarkaModel == this) FormMarkaModel = nullptr;
  // Called last because it hides the window and emits the finished signals: whoever handles them
  // finds the edits closed and the global pointer cleared.
  QDialog::done(result);
}
