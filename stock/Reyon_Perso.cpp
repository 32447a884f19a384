/*
 * Edits the shelf and special code held in DataModule2's staff dataset, with a grid and four bound
 * controls all working on that dataset's current row. EntryActions carries out change, save and
 * cancel and calls Buton_Durum after its updates, which switches the window between browsing and
 * editing. The dataset is shared and is not owned here, so done() ends a pending edit and the
 * destructor unbinds everything without closing it.
 */
#include "stock/Reyon_Perso.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormReyonPer::TFormReyonPer(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormReyonPer"));
  setWindowTitle(L("Personel Reyon Bilgileri"));
  resize(520, 480);
  Dataset& staff = DataModule2->TablePersonel;
  Dataset& shelves = DataModule2->TableReyon;
  // Another window may already have these shared datasets open, so each is opened only when
  // closed. This comes first because the grid and the shelf list below read them.
  guard([&] {
    if (!staff.active()) staff.open();
    if (!shelves.active()) shelves.open();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(namedLabel(this, "Label1", L("Reyonlara Göre Elemanlar")));
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&staff);
  DBGrid1->setReadOnly(true);
  auto col = [](const char* f, const char* c, int w) {
    GridColumn g;
    g.fieldName = L(f);
    g.caption = L(c);
    g.width = w;
    g.readOnly = true;
    return g;
  };
  DBGrid1->setColumns({col("Reyon", "Reyon", 80), col("Eleman_Adi", "Ad", 120), col("Eleman_Soyadi", "Soyad", 120),
                       col("Ozel_Kod", "Özel Kod", 80)});
  // Sorting by the grouping column keeps the members of one shelf next to each other.
  DBGrid1->sortBy(L("Reyon"));
  DBGrid1->setGroupColumn(L("Reyon"));
  layout->addWidget(DBGrid1, 1);

  auto* form = new QFormLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&staff, L("Eleman_Adi"));
  DBEdit1->setReadOnly(true);
  form->addRow(namedLabel(this, "Label2", L("Ad")), DBEdit1);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(&staff, L("Eleman_Soyadi"));
  DBEdit2->setReadOnly(true);
  form->addRow(namedLabel(this, "Label3", L("Soyad")), DBEdit2);
  DBComboBox1 = new DBComboBox(this);
  DBComboBox1->setObjectName(L("DBComboBox1"));
  // The walk moves the shared shelf dataset's position and leaves it at the end. If the dataset is
  // not active the loop adds nothing and the list stays empty.
  for (shelves.first(); shelves.active() && !shelves.eof(); shelves.next())
    DBComboBox1->addItem(textOf(shelves, L("Reyon")));
  DBComboBox1->bind(&staff, L("Reyon"));
  form->addRow(namedLabel(this, "Label4", L("Reyon")), DBComboBox1);
  DBEdit3 = new DBEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->bind(&staff, L("Ozel_Kod"));
  form->addRow(namedLabel(this, "Label5", L("Özel Kod")), DBEdit3);
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout;
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", L("&Değiştir"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("&İptal"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  for (QPushButton* b : {BitBtnDegistir, BitBtnKaydet, BitBtnIptal}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  // Only change, save and cancel: staff are neither added nor deleted here.
  actions = new EntryActions(this);
  actions->setMainDataset(&staff);
  actions->adoptButtons(nullptr, BitBtnKaydet, BitBtnDegistir, nullptr, BitBtnIptal, BitBtnKapat);
  // Close goes through reject(), as Escape does, and reject() calls done(), so the clean-up there
  // runs on both ways out.
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  // No update has happened yet, so the starting state of the buttons is set by hand.
  Buton_Durum();
}

TFormReyonPer::~TFormReyonPer() {
  // Deleted first, so that its afterUpdate callback is gone before the controls are unbound and
  // can no longer reach a half-dismantled window.
  delete actions;
  actions = nullptr;
  DBGrid1->setDataset(nullptr);
  for (DataControl* d : std::initializer_list<DataControl*>{DBEdit1, DBEdit2, DBComboBox1, DBEdit3}) d->bind(nullptr);
}

// One flag drives all of it: the grid and Close are off during an edit, so the user cannot move to
// another row or leave by the button before saving or cancelling. Change also needs at least one
// row.
void TFormReyonPer::Buton_Durum() {
  const bool editing = DataModule2->TablePersonel.editing();
  BitBtnDegistir->setEnabled(!editing && !DataModule2->TablePersonel.isEmpty());
  DBGrid1->setEnabled(!editing);
  BitBtnKapat->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtnIptal->setEnabled(editing);
}

void TFormReyonPer::done(int result) {
  // A change still being typed is given up; the shared staff list is left
  // without a filter.
  Dataset& staff = DataModule2->TablePersonel;
  // Cancelled before the base class closes the dialog, so the shared dataset is not left in edit
  // mode for its other users.
  guard([&staff] {
    if (staff.editing()) staff.cancel();
  });
  DBGrid1->setFilterText(QString());
  QDialog::done(result);
}
