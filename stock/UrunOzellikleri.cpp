/*
 * Lets the user keep a product's feature rows, and can fill in the standard ones in one run. The
 * constructor ties two datasets to the source's current row: one holds the product's own features,
 * the other the names its group offers. Hand edits and the automatic load both end in postFeature,
 * where post() triggers refuseRepeatedFeature and a refused row is cancelled. EntryActions drives
 * the buttons and calls Buton_Durum after its updates, and closing passes through done(), which
 * drops a row still being typed.
 */
#include "stock/UrunOzellikleri.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

QPushButton* namedButton(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QPushButton(L(caption), parent);
  b->setObjectName(L(name));
  return b;
}

// Feature names compare as the database compares them: Turkish, ignoring case.
QString folded(const QString& name) { return turkish::toUpper(name.trimmed()); }

// Whether another row of the product already carries the feature name. The
// check runs before the row is written, so a refused row never leaves a
// failed statement inside the save's transaction.
void refuseRepeatedFeature(Dataset& features) {
  const QString kod = textOf(features, L("Stok_Kodu"));
  const QString ozellik = textOf(features, L("Ozellik"));
  // A blank name is not treated as a repeat, so the row passes this check without a query.
  if (ozellik.isEmpty()) return;
  Connection* c = features.connection();
  if (!c) return;
  QString sql = L("SELECT COUNT(*) FROM StokOzellik WHERE Stok_Kodu=:k AND Ozellik=:o");
  SqlParams params{{L("k"), kod}, {L("o"), ozellik}};
  // A row being changed is already stored under its own name, so it must not count against itself.
  // Changing only the description of row 7, "Renk", counts the rows with Kayit_No<>7, finds 0 and
  // saves. A new row has no stored twin, so the extra condition is left off.
  const QVariant own = features.state() == DatasetState::Edit ? features.field(L("Kayit_No")).value() : QVariant();
  if (!own.isNull()) {
    sql += L(" AND Kayit_No<>:n");
    params.push_back({L("n"), own});
  }
  // Throwing from beforePost stops the post before the row is written; postFeature catches the
  // error and cancels the row.
  if (c->scalar(sql, params).toInt() > 0)
    throw DatabaseError(L("%1 ürününün %2 özelliği zaten var.").arg(kod, ozellik), DatabaseError::Cause::UniqueKey);
}

}  // namespace

// The two references bind to datasets made just before them, so the member order in the class
// matters. Without a source the stock card's dataset is used, and source_ stays null when
// DataModule2 does not exist either.
TFormUrunOzellikleri::TFormUrunOzellikleri(QWidget* parent, Dataset* source)
    : QDialog(parent),
      features_(std::make_unique<Dataset>()),
      groupFeatures_(std::make_unique<Dataset>()),
      TableUrunOzellikleri(*features_),
      TableUrun_Ozellik(*groupFeatures_),
      source_(source ? source : (DataModule2 ? &DataModule2->TableStok : nullptr)) {
  setObjectName(L("FormUrunOzellikleri"));
  setWindowTitle(L("Ürün Özellikleri"));
  resize(840, 420);

  Dataset& f = TableUrunOzellikleri;
  f.name = L("TableUrunOzellikleri");
  Dataset& g = TableUrun_Ozellik;
  g.name = L("TableUrun_Ozellik");
  if (DataModule1) {
    f.setConnection(&DataModule1->ADOZNT);
    g.setConnection(&DataModule1->ADOZNT);
  }
  f.setSql(L("Select * From StokOzellik Where Stok_Kodu=:Mal_Kodu"));
  // The group's features in the order they were defined.
  g.setSql(L("Select * From GrupOzellik Where Grup=:Mal_Grubu Order By Kayit_no"));
  // A new feature belongs to the product shown: it takes the code the
  // query was asked with, which is the source's current product.
  f.onNewRecord = [this](Dataset& d) {
    if (source_ && source_->active()) setIfPresent(d, L("Stok_Kodu"), textOf(*source_, L("Mal_Kodu")));
  };
  // Hooked to beforePost, the check covers hand-made rows and those of the automatic load alike.
  f.beforePost = refuseRepeatedFeature;
  if (source_) {
    f.setParamsFrom(source_);
    g.setParamsFrom(source_);
  }

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&f);
  DBGrid1->setColumns({
      GridColumn{L("Ozellik"), L("Özellik"), 160, {}, true},
      GridColumn{L("Aciklama"), L("Açıklama"), 360},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(DBGrid1, 1);

  auto* edits = new QHBoxLayout;
  auto* nameLabel = new QLabel(L("Özellik"), this);
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  // The list's key and its shown column are both Ozellik, so the feature's name itself is stored
  // in the product's row, not a number pointing to the group's row.
  DBLookupComboBox1->setList(&g, L("Ozellik"), L("Ozellik"));
  DBLookupComboBox1->bind(&f, L("Ozellik"));
  DBLookupComboBox1->setMinimumWidth(160);
  nameLabel->setBuddy(DBLookupComboBox1);
  auto* descriptionLabel = new QLabel(L("Açıklama"), this);
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&f, L("Aciklama"));
  descriptionLabel->setBuddy(DBEdit1);
  SpeedButton1 = namedButton(this, "...", "SpeedButton1");
  SpeedButton1->setToolTip(L("Lütfen Açıklamayı Giriniz"));
  // Clicking the button leaves the keyboard focus where it was, and with autoDefault off the Enter
  // key in the dialog does not press it.
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->setAutoDefault(false);
  SpeedButton1->setFixedWidth(32);
  edits->addWidget(nameLabel);
  edits->addWidget(DBLookupComboBox1);
  edits->addWidget(descriptionLabel);
  edits->addWidget(DBEdit1, 1);
  edits->addWidget(SpeedButton1);
  layout->addLayout(edits);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "&Yeni", "BitBtnYeni");
  BitBtnKaydet = namedButton(this, "&Kaydet", "BitBtnKaydet");
  BitBtnDegis = namedButton(this, "&Değiştir", "BitBtnDegis");
  BitBtnSil = namedButton(this, "&Sil", "BitBtnSil");
  BitBtniptal = namedButton(this, "&İptal", "BitBtniptal");
  BitBtnKapat = namedButton(this, "&Kapat", "BitBtnKapat");
  BitBtnOtomatik = namedButton(this, "Otomatik Özellikleri Yükle", "BitBtnOtomatik");
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtnOtomatik);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(&f);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] {
    TableUrunOzellikleri.append();
    DBLookupComboBox1->setFocus();
  });
  actions->setAction(EntryActions::Change, [this] { TableUrunOzellikleri.edit(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  // accept() ends in done(), so closing with this button gives up an unsaved row in the same way
  // as closing the window by its frame.
  actions->setAction(EntryActions::Close, [this] { accept(); });
  actions->afterUpdate = [this] { Buton_Durum(); };

  connectGuarded(BitBtnOtomatik, &QPushButton::clicked, this, [this] { BitBtnOtomatikClick(); });
  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] {
    WindowRequest request;
    request.windowClass = L("TFormIs_Neden");
    request.caption = L("Lütfen Açıklamayı Giriniz");
    request.dataSource = &TableUrunOzellikleri;
    request.dataField = L("Aciklama");
    request.owner = this;
    request.showing = Showing::Modal;
    windows::exec(request);
  });

  // Both lists open with the window, on the source's current product.
  guard([&] {
    // With a closed source there is no product to ask for. Both lists then stay closed, and
    // Buton_Durum leaves the automatic load disabled.
    if (source_ && !source_->active()) return;
    if (!g.active()) g.open();
    if (!f.active()) f.open();
  });
  Buton_Durum();
}

// The grid lets go of the feature rows before they go with the window.
TFormUrunOzellikleri::~TFormUrunOzellikleri() { DBGrid1->setDataset(nullptr); }

// While a row is being typed the grid is locked, so the user cannot move to another row in it. The
// automatic load needs an open list at rest, because it appends rows of its own.
void TFormUrunOzellikleri::Buton_Durum() {
  const bool editing = TableUrunOzellikleri.editing();
  BitBtnOtomatik->setEnabled(!editing && TableUrunOzellikleri.active());
  DBGrid1->setEnabled(!editing);
}

// Database and user errors are both swallowed here and answered with false; other exceptions pass
// on to the caller.
bool TFormUrunOzellikleri::postFeature(bool tell) {
  Dataset& f = TableUrunOzellikleri;
  try {
    f.post();
    return true;
  } catch (const DatabaseError&) {
  } catch (const UserError&) {
  }
  if (tell) notice(L("Belirlediğiniz Özelliği Aynı Ürün İçin Vermediğinize Emin Olunuz...!"), L("Aynı Özellik"), 1);
  // A refused post leaves the row in edit. Cancelling it puts the list back at rest, which the
  // automatic load relies on before it appends the next feature.
  if (f.editing()) f.cancel();
  return false;
}

void TFormUrunOzellikleri::BitBtnKaydetClick() {
  // Text still in the focused control has to reach the field first, or the last entry typed would
  // be missing from the saved row.
  DataControl::commitFocused();
  if (!TableUrunOzellikleri.editing()) return;
  postFeature(true);
}

void TFormUrunOzellikleri::BitBtnSilClick() {
  Dataset& f = TableUrunOzellikleri;
  if (!f.active() || f.isEmpty()) return;
  if (dialogs::question(L("Aktif Özelliği Silmek İstediğinize Eminmisiniz...?"), L("Özellik Silme")) !=
      dialogs::Answer::Yes)
    return;
  f.deleteRecord();
}

void TFormUrunOzellikleri::BitBtnOtomatikClick() {
  Dataset& f = TableUrunOzellikleri;
  if (!f.active() || f.editing()) return;
  QSet<QString> present;
  // The rows are read by number through valueAt, so collecting the names does not move the current
  // row.
  const int name = f.field(L("Ozellik")).index();
  for (int row = 0; row < f.recordCount(); ++row) present.insert(folded(f.valueAt(row, name).toString()));

  // The group's features first, then the general ones.
  QStringList wanted;
  Dataset& g = TableUrun_Ozellik;
  if (!g.active()) g.open();
  const int groupName = g.field(L("Ozellik")).index();
  for (int row = 0; row < g.recordCount(); ++row) wanted << g.valueAt(row, groupName).toString();
  if (Connection* c = f.connection()) {
    Dataset general(c, L("Select Ozellik From Ozellik_Tek Where Genel=:Genel Order By Kayit_no"));
    // Genel is compared with the text "True", the form in which the flag is passed to the query.
    general.setParam(L("Genel"), L("True"));
    general.open();
    const int generalName = general.field(L("Ozellik")).index();
    for (int row = 0; row < general.recordCount(); ++row) wanted << general.valueAt(row, generalName).toString();
  }

  for (const QString& feature : wanted) {
    const QString key = folded(feature);
    if (key.isEmpty() || present.contains(key)) continue;
    // Marking the name before the save keeps a later repeat from being tried, even if this row is
    // refused. With "Renk" on the product, "renk" and "Boy" from the group and "BOY" and "Kilo"
    // from the general list, only "Boy" and "Kilo" are appended.
    present.insert(key);
    // append() runs onNewRecord, which fills in the product's code, so only the name is set here.
    // The description stays empty for the user.
    f.append();
    f.field(L("Ozellik")).setValue(feature);
    postFeature(false);
  }
}

void TFormUrunOzellikleri::done(int result) {
  Dataset& f = TableUrunOzellikleri;
  // The cancel comes before QDialog::done, so the pending row is dropped while the window and its
  // controls are still there.
  if (f.editing()) guard([&] { f.cancel(); });
  QDialog::done(result);
}
