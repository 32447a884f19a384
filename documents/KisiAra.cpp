/*
 * Lists the contacts in a read-only grid and queries them again as one of the four search edits
 * changes. The constructor only prepares the statement; the list opens when the window is first
 * activated, unless a search has opened it already. Ara() works on the same dataset that the grid
 * shows and that chosen() takes the result from, so the choice comes from the list as last
 * searched.
 */
#include "documents/KisiAra.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Workstation.h"

TFormKisiAra* FormKisiAra = nullptr;

namespace {

const QString kTable = QStringLiteral("Kayit_Kisi");

// The columns of the list: the four shown first, then the rest hidden.
const char* const kShown[][3] = {
    {"Ad", "Ad", "130"}, {"Soyad", "Soyad", "120"}, {"Tel", "Tel", "110"}, {"Konumu", "Konumu", "110"}};
const char* const kHidden[] = {
    "Kayit_No",      "Musteri_No",  "Adres1",        "Adres2",   "Posta_Kod",   "Semt",     "Il",
    "Ilce",          "Vergi_Daire", "Vergi_no",      "Fax",      "Firma",       "Aciklama", "Yetkili_Adi",
    "Yetkili_Soyad", "Yetkili_Tel", "Yetkili_Email", "FirmaWeb", "Yetkili_Fax", "Turu",     "Cari_Kod"};

}  // namespace

TFormKisiAra::TFormKisiAra(QWidget* parent)
    : PickerDialog(parent), musAra_(std::make_unique<Dataset>()), TableMusAra(*musAra_) {
  setObjectName(L("FormKisiAra"));
  setWindowTitle(L("Kişi Arama"));
  setFixedSize(560, 440);

  TableMusAra.name = L("TableMusAra");
  if (DataModule1) TableMusAra.setConnection(&DataModule1->ADOZNT);
  // Only set here; event() runs it once the window is active.
  TableMusAra.setSql(L("Select * From ") + kTable);

  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  // These arrays point to the member pointers, so the loop fills the members themselves. All four
  // arrays go by the same index: 2 is Label3, Edit3, "Ö&ZEL KOD" and the field Ozel_Kod. A change
  // to one needs the same change in the others.
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
  const char* const captions[] = {"&AD", "&SOYAD", "Ö&ZEL KOD", "&KONUM"};
  const char* const searched[] = {"Ad", "Soyad", "Ozel_Kod", "Konumu"};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = namedLabel(this, QStringLiteral("Label%1").arg(i + 1).toLatin1().constData(), L(captions[i]));
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    (*labels[i])->setBuddy(*edits[i]);
    fields->addWidget(*labels[i], 0, i);
    fields->addWidget(*edits[i], 1, i);
  }
  layout->addLayout(fields);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  QVector<GridColumn> columns;
  for (const auto& s : kShown) {
    GridColumn c;
    c.fieldName = L(s[0]);
    c.caption = L(s[1]);
    c.width = QString::fromLatin1(s[2]).toInt();
    columns.append(c);
  }
  for (const char* h : kHidden) {
    GridColumn c;
    c.fieldName = L(h);
    c.visible = false;
    columns.append(c);
  }
  // Gives each column a name of its own, such as "dxDBGrid1Soyad".
  for (GridColumn& c : columns) c.name = L("dxDBGrid1") + c.fieldName;
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(&TableMusAra);
  layout->addWidget(dxDBGrid1, 1);

  BitBtn3 = namedButton(this, "BitBtn3", L("Excel'e Aktar"), ButtonFocus::Takes);
  addOkCancel(layout, BitBtn3);
  BitBtn1->setText(L("&Tamam"));
  BitBtn2->setText(L("&İ&ptal"));
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

  // Tab runs through the four edits, then the list, the export button and BitBtn1. Every widget of
  // the chain has to exist by now.
  for (int i = 0; i < 3; ++i) setTabOrder(*edits[i], *edits[i + 1]);
  setTabOrder(Edit4, dxDBGrid1->view());
  setTabOrder(dxDBGrid1->view(), BitBtn3);
  setTabOrder(BitBtn3, BitBtn1);
  setList(dxDBGrid1);

  for (int i = 0; i < 4; ++i)
    connect(*edits[i], &QLineEdit::textChanged, this,
            [this, field = L(searched[i])](const QString& text) { guard([&] { Ara(field, text); }); });
  FormKisiAra = this;
}

TFormKisiAra::~TFormKisiAra() {
  // The edits are child widgets, deleted only after this class's members are gone. Cut off here, a
  // late textChanged cannot reach Ara() with the dataset already destroyed.
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->disconnect(this);
  // The grid also outlives the dataset, so it has to let go of it first.
  dxDBGrid1->setDataset(nullptr);
  // Cleared only if it still points here: a dialog made later has put itself in its place.
  if (FormKisiAra == this) FormKisiAra = nullptr;
}

void TFormKisiAra::Ara(const QString& field, const QString& text) {
  // One condition is passed, for the edit just changed. After "Al" in Edit1, typing "De" in Edit2
  // searches Soyad for "De" alone, although Edit1 still shows "Al".
  querylists::open(DataModule1->ADOZNT, kTable, TableMusAra, {{field, text}}, false, L("*"), true, true);
}

void TFormKisiAra::BitBtn3Click() {
  // Without a file name from the save dialog nothing is exported.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

bool TFormKisiAra::event(QEvent* event) {
  const bool done = PickerDialog::event(event);
  // The test on active() keeps a narrowed list when the user comes back from another window; only
  // a list not yet open is opened.
  if (event->type() == QEvent::WindowActivate && !TableMusAra.active()) guard([this] { TableMusAra.open(); });
  return done;
}

void TFormKisiAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // A window can get more than one show event. Focus and position are set at the first, so a
  // dialog the user has moved stays there.
  if (shown_) return;
  shown_ = true;
  Edit1->setFocus();
  // Centred on the screen, not on the window that opened it.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

QVariant TFormKisiAra::chosen() const { return rowOf(TableMusAra); }
