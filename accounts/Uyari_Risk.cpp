/*
 * Shows and edits the debt limits kept in Kalan_Borc_Uyarisi, one row per account. The edits above
 * and the grid are bound to the same shared dataset, so they always stand on the same row.
 * BitBtn1Click loads the rows; the constructor calls it once and the button calls it again as a
 * refresh. An edit in progress is posted by a refresh but given up when the window is destroyed.
 */
#include "accounts/Uyari_Risk.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormUyari_Risk* FormUyari_Risk = nullptr;

namespace {

Dataset& limits() { return DataModule2->TableBorc_Uyari; }

// Read through a local query, so no shared currency table is opened or moved. It runs once, when
// the window is built, so a currency added later appears only in a new window.
QStringList currencies() {
  QStringList out;
  Dataset para(&DataModule1->ADOZNT, L("Select Kisaltma From Para Order By Kisaltma"));
  guard([&] {
    para.open();
    for (; !para.eof(); para.next()) out << para.fields().value(0)->asString();
  });
  return out;
}

}  // namespace

TFormUyari_Risk::TFormUyari_Risk(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormUyari_Risk"));
  setWindowTitle(L("Uyarı Risk"));
  // Closing destroys the window, so the destructor is the place that deals with a row still being
  // edited.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(720, 440);
  Dataset* d = &limits();

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBComboBox1 = new DBComboBox(this);
  DBComboBox1->setObjectName(L("DBComboBox1"));
  DBComboBox1->addItems(currencies());
  DBEdit1 = new DBNumberEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBCheckBox1 = new DBCheckBox(L("Uyarı Durumu"), this);
  DBCheckBox1->setObjectName(L("DBCheckBox1"));
  DBEdit2 = new DBEdit(this);
  DBEdit3 = new DBEdit(this);
  DBEdit4 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit4->setObjectName(L("DBEdit4"));
  DBComboBox1->bind(d, L("Kalan_Doviz"));
  DBEdit1->bind(d, L("Kalan_Miktar"));
  DBCheckBox1->bind(d, L("Uyari_Durum"));
  DBEdit2->bind(d, L("Cari_Kod"));
  DBEdit3->bind(d, L("Ad"));
  DBEdit4->bind(d, L("Soyad"));
  // The names are for display only; the account code next to them stays editable.
  for (DBEdit* e : {DBEdit3, DBEdit4}) e->setReadOnly(true);
  auto* amount = new QHBoxLayout;
  amount->addWidget(DBEdit1, 1);
  amount->addWidget(DBComboBox1);
  amount->addWidget(DBCheckBox1);
  form->addRow(namedLabel(this, "Label1", L("Miktar")), amount);
  auto* who = new QHBoxLayout;
  who->addWidget(DBEdit2);
  who->addWidget(DBEdit3, 1);
  who->addWidget(DBEdit4, 1);
  form->addRow(namedLabel(this, "Label2", L("Cari Kod")), who);
  layout->addLayout(form);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  GridColumn doviz{L("Kalan_Doviz"), L("Döviz"), 70};
  // The currency can be changed through the combo box above, not in the list. The amount column
  // has no such lock.
  doviz.readOnly = true;
  GridColumn hidden[3] = {{L("Baslangic_Tarihi")}, {L("Uyari_Durum")}, {L("Bitis_Tarihi")}};
  // These columns belong to the grid but are not shown; Uyari_Durum is reached through DBCheckBox1
  // instead.
  for (GridColumn& c : hidden) c.visible = false;
  // "Uyarma" is ticked and unticked in the list itself.
  GridColumn uyarma{L("Miktar_Uyari_Durum"), L("Uyarma"), 72};
  uyarma.checkBox = true;
  dxDBGrid1->setColumns({uyarma,
                         {L("Cari_Kod"), L("Cari Kod"), 110},
                         {L("Ad"), L("Ad"), 140},
                         {L("Soyad"), L("Soyad"), 140},
                         hidden[0],
                         hidden[1],
                         hidden[2],
                         {L("Kalan_Miktar"), L("Miktar"), 100, Fiyat_Formati},
                         doviz});
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Görüntüle"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // Enter, the arrows and Space in the amount as in every entry window; the
  // row is saved with F2 or by leaving it.
  actions = new EntryActions(this);
  actions->setMainDataset(d);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

  // Loads the rows before the grid is attached, so the grid starts on an open dataset with the
  // amount format already set.
  guard([this] { BitBtn1Click(); });
  dxDBGrid1->setDataset(d);
  FormUyari_Risk = this;
}

TFormUyari_Risk::~TFormUyari_Risk() {
  // The dataset outlives the window, and a row left in editing would stay so for its next user.
  // DataModule2 is tested first because limits() goes through it.
  if (DataModule2 && limits().editing()) guard([] { limits().cancel(); });
  if (FormUyari_Risk == this) FormUyari_Risk = nullptr;
}

void TFormUyari_Risk::BitBtn1Click() {
  Dataset& d = limits();
  // Posted before the close, so pressing the button in the middle of an edit keeps what was
  // entered.
  if (d.editing()) d.post();
  d.close();
  d.setSql(L("Select * From Kalan_Borc_Uyarisi"));
  d.open();
  // Set after each open, on the field of the new result; without such a field nothing is
  // formatted.
  if (Field* f = d.findField(L("Kalan_Miktar"))) f->displayFormat = Fiyat_Formati;
}
