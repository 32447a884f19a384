/*
 * Builds a two-page address editor whose edits and list are bound to the one shared TableAdres, so
 * its current row is the row both pages work on. The constructor makes the controls, gives the
 * dataset to EntryActions for the buttons, opens what is still closed and then listens for state
 * changes. Listener and EntryActions both end in Buton_Durum, which locks the list and frees the
 * pickers by one test, whether a row is being edited. Captions are set at each showing from the
 * customer current in TableMusteri. Closing gives up an open edit, and the destructor takes the
 * listener off the dataset.
 */
#include "accounts/Musteri_Adres.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

Dataset& adres() { return DataModule2->TableAdres; }

// Component name and column are separate arguments because they need not match: DBEdit4 edits
// Yetkili_Konm, DBEdit10 edits Ulke.
DBEdit* edit(QWidget* parent, const char* name, const char* field, Dataset* ds) {
  auto* e = new DBEdit(parent);
  e->setObjectName(L(name));
  e->bind(ds, L(field));
  return e;
}

}  // namespace

TFormMusteri_Adres::TFormMusteri_Adres(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMusteri_Adres"));
  setWindowTitle(L("Müşteri Adresleri"));
  resize(620, 420);
  Dataset* a = &adres();
  Dataset* m = &DataModule2->TableMusteri;

  auto* layout = new QVBoxLayout(this);
  auto* header = new QHBoxLayout;
  DBEditNo = edit(this, "DBEditNo", "Musteri_No", m);
  DBEditAd = edit(this, "DBEditAd", "Ad", m);
  DBEditSoyad = edit(this, "DBEditSoyad", "Soyad", m);
  for (DBEdit* e : {DBEditNo, DBEditAd, DBEditSoyad}) {
    // These three are bound to the customer table, not to the addresses. Read-only and out of the
    // focus order, they show whose addresses are listed and take no typing into the customer's own
    // record.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    header->addWidget(e);
  }
  layout->addLayout(header);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  auto* page = new QWidget;
  page->setObjectName(L("TabSheet1"));
  auto* form = new QFormLayout(page);
  DBLookupComboBox1 = new DBLookupCombo(page);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  DBLookupComboBox1->setList(&DataModule1->TableAdresTip, L("Adres_Tip"), L("Adres_Tip"));
  DBLookupComboBox1->bind(a, L("Adres_Tip"));
  form->addRow(namedLabel(page, "Label5", L("Adres Tipi")), DBLookupComboBox1);
  DBEdit1 = edit(page, "DBEdit1", "Adres1", a);
  DBEdit2 = edit(page, "DBEdit2", "Adres2", a);
  DBEdit3 = edit(page, "DBEdit3", "Adres3", a);
  // These texts equal the fallback of captionsFor. The labels are kept as members because
  // applyCaptions rewrites them when the window is shown.
  Label1 = namedLabel(page, "Label1", L("Adres1"));
  Label2 = namedLabel(page, "Label2", L("Adres2"));
  Label3 = namedLabel(page, "Label3", L("İlgili"));
  form->addRow(Label1, DBEdit1);
  form->addRow(Label2, DBEdit2);
  form->addRow(Label3, DBEdit3);
  DBEdit4 = edit(page, "DBEdit4", "Yetkili_Konm", a);
  form->addRow(namedLabel(page, "Label6", L("Görevi")), DBEdit4);
  DBEdit5 = edit(page, "DBEdit5", "EMail", a);
  form->addRow(namedLabel(page, "Label7", L("E@Mail")), DBEdit5);
  DBEdit6 = edit(page, "DBEdit6", "Semt", a);
  BitBtn5 = namedButton(page, "BitBtn5", L("..."));
  BitBtn5->setFixedWidth(32);
  BitBtn5->setToolTip(L("Semt Ara"));
  auto* semt = new QHBoxLayout;
  semt->addWidget(DBEdit6, 1);
  semt->addWidget(BitBtn5);
  Label4 = namedLabel(page, "Label4", L("Semt"));
  form->addRow(Label4, semt);
  DBEdit7 = edit(page, "DBEdit7", "Posta_Kod", a);
  form->addRow(namedLabel(page, "Label8", L("Posta Kodu")), DBEdit7);
  DBEdit8 = edit(page, "DBEdit8", "Ilce", a);
  form->addRow(namedLabel(page, "Label9", L("İlçe")), DBEdit8);
  DBEdit9 = edit(page, "DBEdit9", "Il", a);
  BitBtn11 = namedButton(page, "BitBtn11", L("..."));
  BitBtn11->setFixedWidth(32);
  BitBtn11->setToolTip(L("İl Arama"));
  auto* il = new QHBoxLayout;
  il->addWidget(DBEdit9, 1);
  il->addWidget(BitBtn11);
  form->addRow(namedLabel(page, "Label10", L("İl")), il);
  DBEdit10 = edit(page, "DBEdit10", "Ulke", a);
  form->addRow(namedLabel(page, "Label11", L("Ülke")), DBEdit10);
  DBEdit11 = edit(page, "DBEdit11", "Tel", a);
  DBEdit12 = edit(page, "DBEdit12", "Fax", a);
  auto* tel = new QHBoxLayout;
  tel->addWidget(DBEdit11);
  tel->addWidget(namedLabel(page, "Label13", L("Fax")));
  tel->addWidget(DBEdit12);
  form->addRow(namedLabel(page, "Label12", L("Telefon")), tel);
  DBCheckBoxEv = new DBCheckBox(L("Ev"), page);
  DBCheckBoxPosta = new DBCheckBox(L("Posta"), page);
  DBCheckBoxIs = new DBCheckBox(L("İş"), page);
  auto* flags = new QHBoxLayout;
  const std::pair<DBCheckBox*, const char*> boxes[] = {
      {DBCheckBoxEv, "Ev"}, {DBCheckBoxPosta, "Posta"}, {DBCheckBoxIs, "Is_Adres"}};
  for (const auto& [box, field] : boxes) {
    // The field supplies the object name too, so the box held in DBCheckBoxIs is called
    // DBCheckBoxIs_Adres.
    box->setObjectName(L("DBCheckBox") + L(field));
    box->bind(a, L(field));
    flags->addWidget(box);
  }
  flags->addStretch();
  form->addRow(flags);
  PageControl1->addTab(page, L("Adres Bilgileri"));

  auto* listPage = new QWidget;
  listPage->setObjectName(L("TabSheet2"));
  auto* listLayout = new QVBoxLayout(listPage);
  DBGrid1 = new DataGrid(listPage);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setColumns({{L("Adres_Tip"), L("Tip"), 90},
                       {L("Adres1"), L("Adres1"), 150},
                       {L("Adres2"), L("Adres2"), 150},
                       {L("Adres3"), L("İlgili"), 120}});
  DBGrid1->setDataset(a);
  listLayout->addWidget(DBGrid1);
  PageControl1->addTab(listPage, L("Adres Listesi"));
  layout->addWidget(PageControl1, 1);

  actions = new EntryActions(this);
  actions->setMainDataset(a);
  auto* buttons = new QHBoxLayout;
  for (auto b : {EntryActions::New, EntryActions::Save, EntryActions::Change, EntryActions::Delete,
                 EntryActions::Cancel, EntryActions::Close})
    buttons->addWidget(actions->button(b));
  layout->addLayout(buttons);
  // May run on top of the listener's call for the same change. That does no harm, as Buton_Durum
  // only reads the state and sets the controls from it.
  actions->afterUpdate = [this] { Buton_Durum(); };
  connect(BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { BitBtn5Click(); }); });
  connect(BitBtn11, &QPushButton::clicked, this, [this] { guard([this] { BitBtn11Click(); }); });

  guard([&] {
    // Both datasets are shared with other windows, so one that is open already keeps its rows and
    // position instead of being opened again.
    if (!DataModule1->TableAdresTip.active()) DataModule1->TableAdresTip.open();
    if (!a->active()) a->open();
  });
  // Added after the open above, hence the direct Buton_Durum call that follows it. Other events,
  // such as field changes, are passed over because the buttons depend on the editing state alone.
  listener_ = a->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
  });
  Buton_Durum();
}

TFormMusteri_Adres::~TFormMusteri_Adres() {
  // The data module can be gone before this window when the program ends, and adres() would then
  // go through a null pointer.
  if (DataModule2) adres().removeListener(listener_);
}

// Compares the whole text, case included; an empty or unknown type gets the last line. "KURUM",
// for example, gives Kurum Adı, Birim, Kişi Adı, Semt. Each branch must return four texts in the
// order Adres1, Adres2, Adres3, Semt, since applyCaptions reads indexes 0 to 3.
QStringList TFormMusteri_Adres::captionsFor(const QString& firma) {
  if (firma == L("ÜNİVERSİTE")) return {L("Fakülte"), L("Bölüm"), L("Öğr. Grv."), L("Semt")};
  if (firma == L("KURUM")) return {L("Kurum Adı"), L("Birim"), L("Kişi Adı"), L("Semt")};
  if (firma == L("ÖZEL SEKTÖR")) return {L("Sektör"), L("Şirketin Adı"), L("Kişi Adı"), L("Semt")};
  return {L("Adres1"), L("Adres2"), L("İlgili"), L("Semt")};
}

void TFormMusteri_Adres::applyCaptions() {
  const QStringList c = captionsFor(textOf(DataModule2->TableMusteri, L("Firma")));
  QLabel* labels[] = {Label1, Label2, Label3, Label4};
  for (int i = 0; i < 4; ++i) labels[i]->setText(c.at(i));
}

// Done here and not in the constructor, so that a window shown again follows the customer current
// by then. The captions are in place before the base class handles the showing.
void TFormMusteri_Adres::showEvent(QShowEvent* event) {
  applyCaptions();
  QDialog::showEvent(event);
}

// Accept, reject and the close box all come through here in QDialog, so one test covers these ways
// out.
void TFormMusteri_Adres::done(int result) {
  // An address left unsaved is given up with the window.
  if (DataModule2 && adres().editing()) guard([] { adres().cancel(); });
  QDialog::done(result);
}

// The pick buttons only while a row is edited.
void TFormMusteri_Adres::Buton_Durum() {
  const bool editing = adres().editing();
  BitBtn5->setEnabled(editing);
  BitBtn11->setEnabled(editing);
  // Choosing a row in the list moves the shared dataset's current row, which would leave the row
  // being edited. The list therefore stays locked until the edit is saved or cancelled.
  DBGrid1->setEnabled(!editing);
}

void TFormMusteri_Adres::BitBtn5Click() {
  WindowRequest r = listPickerRequest(DataModule2->TableSemt, L("Semt"), L("Semt Ara"), L("Semt"), this);
  QVariant chosen;
  // The editing state is tested again after the picker returns, because a value may only be set on
  // a row in editing. It goes into the field, and DBEdit6 shows it through its binding.
  if (windows::exec(r, &chosen) == QDialog::Accepted && adres().editing()) adres().field(L("Semt")).setValue(chosen);
}

void TFormMusteri_Adres::BitBtn11Click() {
  WindowRequest r = listPickerRequest(DataModule2->ADOQueryIl_Bilgisi, L("Il_Adi"), L("İl Arama"), L("İl Adı"), this);
  QVariant chosen;
  // Same path as the district, but the column names differ: Il_Adi of the picker's query is stored
  // in Il of the address.
  if (windows::exec(r, &chosen) == QDialog::Accepted && adres().editing()) adres().field(L("Il")).setValue(chosen);
}
