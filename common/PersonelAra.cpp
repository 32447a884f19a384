/*
 * Searches the staff table by number, name or surname and hands back the row picked. The
 * constructor prepares the query without opening it; window activation opens it, and a change in a
 * search field reopens TableMusAra through search(), with that field's text as the sole condition.
 * The grid shows the same dataset, so its current row is what chosen() returns when the dialog
 * closes with OK.
 */
#include "common/PersonelAra.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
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
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormPersonelAra* FormPersonelAra = nullptr;

namespace {

const QString kTable = QStringLiteral("Eleman");
// Shared by the first query and search(), so the grid and the chosen row keep the same fields
// after a search. Eleman_Kodu has no grid column but reaches the caller with the row.
const QString kFields = QStringLiteral("Eleman_Kodu,Eleman_Adi,Eleman_Soyadi,Cari_Kod");

}  // namespace

TFormPersonelAra::TFormPersonelAra(QWidget* parent)
    : PickerDialog(parent), musAra_(std::make_unique<Dataset>()), TableMusAra(*musAra_) {
  setObjectName(L("FormPersonelAra"));
  setWindowTitle(L("Personel Arama"));
  setFixedSize(520, 420);

  TableMusAra.name = L("TableMusAra");
  if (DataModule1) TableMusAra.setConnection(&DataModule1->ADOZNT);
  TableMusAra.setSql(L("Select ") + kFields + L(" From ") + kTable);

  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  const auto searchField = [this, fields](int column, const char* name, const char* labelName, const char* caption,
                                          QLabel*& label) {
    label = new QLabel(L(caption), this);
    label->setObjectName(L(labelName));
    QLineEdit* edit = upperCaseEdit(this, name);
    label->setBuddy(edit);
    fields->addWidget(label, 0, column);
    fields->addWidget(edit, 1, column);
    return edit;
  };
  EditMusNo = searchField(0, "EditMusNo", "Label1", "Cari Kod", Label1);
  EditAd = searchField(1, "EditAd", "Label2", "AD", Label2);
  EditSoyad = searchField(2, "EditSoyad", "Label3", "SOYAD", Label3);
  layout->addLayout(fields);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns(3);
  columns[0].fieldName = L("Cari_Kod");
  columns[0].caption = L("PERSONEL NO");
  columns[0].width = 140;
  columns[1].fieldName = L("Eleman_Adi");
  columns[1].caption = L("ADI");
  columns[1].width = 160;
  columns[2].fieldName = L("Eleman_Soyadi");
  columns[2].caption = L("SOYADI");
  columns[2].width = 160;
  for (GridColumn& c : columns) c.name = L("DBGrid1") + c.fieldName;
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(&TableMusAra);
  layout->addWidget(DBGrid1, 1);

  addOkCancel(layout);

  setTabOrder(EditMusNo, EditAd);
  setTabOrder(EditAd, EditSoyad);
  setTabOrder(EditSoyad, DBGrid1->view());
  setTabOrder(DBGrid1->view(), BitBtn1);

  setList(DBGrid1);
  connectGuarded(EditMusNo, &QLineEdit::textChanged, this, [this] { EditMusNoChange(); });
  connectGuarded(EditAd, &QLineEdit::textChanged, this, [this] { EditAdChange(); });
  connectGuarded(EditSoyad, &QLineEdit::textChanged, this, [this] { EditSoyadChange(); });
  FormPersonelAra = this;
}

TFormPersonelAra::~TFormPersonelAra() {
  // The child widgets are deleted by the QWidget base class, after this class's members are gone.
  // The edits are cut off and the grid lets go of the dataset here, so that neither reaches
  // musAra_ once it is destroyed.
  for (QLineEdit* e : {EditMusNo, EditAd, EditSoyad}) e->disconnect(this);
  DBGrid1->setDataset(nullptr);
  if (FormPersonelAra == this) FormPersonelAra = nullptr;
}

void TFormPersonelAra::EditMusNoChange() { search(L("Cari_Kod"), EditMusNo->text()); }
void TFormPersonelAra::EditAdChange() { search(L("Eleman_Adi"), EditAd->text()); }
void TFormPersonelAra::EditSoyadChange() { search(L("Eleman_Soyadi"), EditSoyad->text()); }

void TFormPersonelAra::search(const QString& column, const QString& text) {
  Connection& c = DataModule1->ADOZNT;
  // "AY" typed in EditAd passes the single pair Eleman_Adi, "AY"; text left in the other two edits
  // is not looked at.
  if (text.isEmpty())
    querylists::openAll(c, kTable, TableMusAra, false, kFields);
  else
    querylists::open(c, kTable, TableMusAra, {{column, text}}, false, kFields, true);
}

bool TFormPersonelAra::event(QEvent* event) {
  const bool done = PickerDialog::event(event);
  // Activation also comes when the user returns from another window; the check keeps a list
  // already open, and perhaps narrowed, from being opened again.
  if (event->type() == QEvent::WindowActivate && !TableMusAra.active()) guard([this] { TableMusAra.open(); });
  return done;
}

void TFormPersonelAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Only the first show moves the dialog. On a free area of 1920 by 1040 at 0,0 the centres are
  // 959,519 and 259,209, so it goes to 700,310.
  if (centred_) return;
  centred_ = true;
  // Centred on the screen, not on the window that opened it.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

QVariant TFormPersonelAra::chosen() const { return rowOf(TableMusAra); }
