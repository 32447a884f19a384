/*
 * Builds the document type picker over a query of its own and keeps three views of it in step. The
 * list shows the names and asks the picker for each row's colours while painting, and a dataset
 * listener refills the settings panel whenever the query opens, closes, changes or its cursor
 * moves. The query opens when the dialog is shown, unless showExpress has already opened it with a
 * filter. Closing the dialog moves the shared profile dataset to the row under the cursor before
 * the caller gets control back.
 */
#include "common/Fis_Tur_Ara.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/ColorValue.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

TFormFis_Tur_Ara* FormFis_Tur_Ara = nullptr;

namespace {

const QString kStatement = QStringLiteral("Select * From Fis_Turu Order By Fis_Adi");

// The settings panel's rows: the caption, the field, and whether it is a
// switch shown as a check box. The margin and VAT-rate switches (Kar_E,
// Kdv_Oran_E) are not shown.
const struct {
  const char* caption;
  const char* field;
  // Decides which one of Row::check and Row::text the constructor creates.
  bool check;
} kSettings[] = {
    {"Fiş Adı", "Fis_Adi", false},
    {"Kar", "Kar", false},
    {"Kdv Göster", "Kdv_Goster", false},
    {"Kdv Durum", "Kdv_Ekle", false},
    {"Kdv Oran", "Kdv_Oran", false},
    {"Fiş Türü", "Fis_Turu", false},
    {"Stok Entegre", "Stok_Entegre", true},
    {"Cari Entegre", "Cari_Entegre", true},
    {"Renk", "Renk", false},
    {"Yazı Rengi", "Text_Renk", false},
    {"Alış Fiy. Yansıtma", "Alis_Fiyat_Uyg", true},
    {"Satış Fiyatı", "Uyg_Sat_Fiyat", false},
    {"Express", "Express", true},
    {"Kdv Durum", "Kdv_Yansit", false},
};

// Paints each row of the list in its profile's colours.
class ProfileColours : public QStyledItemDelegate {
 public:
  // The grid is the parent and so deletes the delegate; a Qt view does not take ownership of the
  // delegate it is given.
  ProfileColours(TFormFis_Tur_Ara* picker, DataGrid* grid) : QStyledItemDelegate(grid), picker_(picker), grid_(grid) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base call fills the option from the model first; run later, it could overwrite the
    // colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    // The view's row number can differ from the dataset's, for example after sorting, so it is
    // translated before the colours are looked up.
    const int row = grid_->datasetRow(index.row());
    if (const QColor back = picker_->rowBackground(row); back.isValid()) option->backgroundBrush = back;
    if (const QColor text = picker_->rowText(row); text.isValid()) option->palette.setColor(QPalette::Text, text);
  }

 private:
  TFormFis_Tur_Ara* picker_;
  DataGrid* grid_;
};

}  // namespace

TFormFis_Tur_Ara::TFormFis_Tur_Ara(QWidget* parent)
    : PickerDialog(parent), fisTuru_(std::make_unique<Dataset>()), ADOQueryFis_Turu(*fisTuru_) {
  setObjectName(L("FormFis_Tur_Ara"));
  setWindowTitle(L("Fiş Türü Arama"));
  setFixedSize(600, 420);
  setAutoEdit(this, false);  // nothing is changed here

  ADOQueryFis_Turu.name = L("ADOQueryFis_Turu");
  if (DataModule1) ADOQueryFis_Turu.setConnection(&DataModule1->ADOZNT);
  ADOQueryFis_Turu.setSql(kStatement);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  Label1 = new QLabel(L("Fiş Türü Ara"), this);
  Label1->setObjectName(L("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFrameShape(QFrame::Panel);
  Label1->setFrameShadow(QFrame::Raised);
  left->addWidget(Label1);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  GridColumn name{L("Fis_Adi"), L("Fiş Adı"), 190};
  name.name = L("dxDBGrid1Fis_Adi");
  dxDBGrid1->setColumns({name});
  dxDBGrid1->setDataset(&ADOQueryFis_Turu);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  dxDBGrid1->view()->setItemDelegate(new ProfileColours(this, dxDBGrid1));
  left->addWidget(dxDBGrid1, 1);
  Label1->setFixedWidth(200);
  dxDBGrid1->setFixedWidth(200);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  dxDBInspector1 = new QFrame(this);
  dxDBInspector1->setObjectName(L("dxDBInspector1"));
  dxDBInspector1->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(dxDBInspector1);
  grid->setVerticalSpacing(2);
  int r = 0;
  for (const auto& s : kSettings) {
    auto* caption = new QLabel(L(s.caption), dxDBInspector1);
    // Object names come from the field, not the caption, because two rows share the caption "Kdv
    // Durum" (Kdv_Ekle and Kdv_Yansit).
    caption->setObjectName(L("dxDBInspector1") + L(s.field) + L("Caption"));
    grid->addWidget(caption, r, 0);
    Row row;
    row.fieldName = L(s.field);
    if (s.check) {
      row.check = new QCheckBox(dxDBInspector1);
      row.check->setFocusPolicy(Qt::NoFocus);
      // QCheckBox has no read-only mode; ignoring mouse and focus keeps the box from being toggled
      // without greying it out as disabling would.
      row.check->setAttribute(Qt::WA_TransparentForMouseEvents);
      grid->addWidget(row.check, r, 1);
    } else {
      row.text = new QLineEdit(dxDBInspector1);
      row.text->setReadOnly(true);
      row.text->setFocusPolicy(Qt::NoFocus);
      grid->addWidget(row.text, r, 1);
    }
    QWidget* value = row.check ? static_cast<QWidget*>(row.check) : row.text;
    value->setObjectName(L("dxDBInspector1") + L(s.field));
    rows_ << row;
    ++r;
  }
  grid->setColumnStretch(1, 1);
  right->addWidget(dxDBInspector1, 1);
  addOkCancel(right);
  layout->addLayout(right, 1);

  setTabOrder(dxDBGrid1->view(), BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  setList(dxDBGrid1);
  // Registered after rows_ is filled, since showSettings writes into those widgets. The returned
  // handle is kept for the destructor.
  listener_ = ADOQueryFis_Turu.addListener([this](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::Opened:
      case DataEvent::Closed:
      case DataEvent::Scrolled:
      case DataEvent::DataSetChanged: showSettings(); break;
      default: break;
    }
  });
  FormFis_Tur_Ara = this;
  if (DataModule1) guard([this] { FormCreate(); });
}

// The child widgets outlive the members: QWidget deletes them only after fisTuru_ has gone. The
// grid must therefore let go of the dataset here, and the listener, which captures this picker, is
// removed first.
TFormFis_Tur_Ara::~TFormFis_Tur_Ara() {
  ADOQueryFis_Turu.removeListener(listener_);
  dxDBGrid1->setDataset(nullptr);
  // A picker made later may have taken the global over; only the one it still points to clears it.
  if (FormFis_Tur_Ara == this) FormFis_Tur_Ara = nullptr;
}

void TFormFis_Tur_Ara::FormCreate() {
  // Profiles changed in another window or on another workstation are current.
  Dataset& shared = DataModule1->TableFis_Turu;
  // While a profile is being edited the shared dataset is left alone, so its rows are then not
  // refreshed.
  if (shared.editing()) return;
  shared.close();
  shared.open();
}

void TFormFis_Tur_Ara::FormActivate() {
  if (ADOQueryFis_Turu.active()) return;
  // showExpress may have left its filtered statement behind on a query closed since, so the full
  // one is set again.
  ADOQueryFis_Turu.setSql(kStatement);
  ADOQueryFis_Turu.open();
}

// Leaves the query open, which makes FormActivate return early when the dialog is shown and so
// keeps the filter.
void TFormFis_Tur_Ara::showExpress(const QString& express) {
  ADOQueryFis_Turu.close();
  ADOQueryFis_Turu.setSql(L("Select * From Fis_Turu\nWhere Express=:Express\nOrder By Fis_Adi"));
  ADOQueryFis_Turu.setParam(L("Express"), express);
  ADOQueryFis_Turu.open();
}

void TFormFis_Tur_Ara::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Runs at every show; a list that is already open is neither read again nor loses its place.
  guard([this] { FormActivate(); });
  dxDBGrid1->view()->setFocus();
}

QVariant TFormFis_Tur_Ara::chosen() const {
  Dataset& ds = ADOQueryFis_Turu;
  if (!ds.active() || ds.isEmpty()) return {};
  return textOf(ds, L("Fis_Adi"));
}

void TFormFis_Tur_Ara::done(int result) {
  // Whichever way it closes, the shared profiles stand on the profile under
  // the cursor (left where they are when it has none or is being edited).
  guard([this] {
    Dataset& shared = DataModule1->TableFis_Turu;
    if (!ADOQueryFis_Turu.active() || ADOQueryFis_Turu.isEmpty() || shared.editing()) return;
    if (!shared.active()) shared.open();
    shared.locate(L("Fis_Adi"), textOf(ADOQueryFis_Turu, L("Fis_Adi")));
  });
  // Comes last so that the shared dataset is already positioned when the dialog's result reaches
  // the caller.
  PickerDialog::done(result);
}

QWidget* TFormFis_Tur_Ara::inspectorValue(const QString& fieldName) const {
  for (const Row& r : rows_)
    if (r.fieldName == fieldName) return r.check ? static_cast<QWidget*>(r.check) : r.text;
  return nullptr;
}

// Gives an invalid colour for a row outside the dataset, a closed dataset or a missing field; with
// 5 records, rows 0 to 4 are accepted and 5 is not.
QColor TFormFis_Tur_Ara::colourAt(int datasetRow, const QString& fieldName) const {
  const Dataset& ds = ADOQueryFis_Turu;
  if (datasetRow < 0 || !ds.active() || datasetRow >= ds.recordCount()) return {};
  const Field* f = ds.findField(fieldName);
  if (!f) return {};
  // A text that is no colour number paints nothing.
  return colorvalue::toColor(ds.valueAt(datasetRow, f->index()).toString().trimmed()).value_or(QColor());
}

QColor TFormFis_Tur_Ara::rowBackground(int datasetRow) const { return colourAt(datasetRow, L("Renk")); }
QColor TFormFis_Tur_Ara::rowText(int datasetRow) const { return colourAt(datasetRow, L("Text_Renk")); }

// Without a current row every text is emptied and every box unchecked, so nothing of the previous
// profile stays visible.
void TFormFis_Tur_Ara::showSettings() {
  Dataset& ds = ADOQueryFis_Turu;
  const bool row = ds.active() && !ds.isEmpty();
  for (const Row& r : rows_) {
    Field* f = row ? fieldIfAny(ds, r.fieldName) : nullptr;
    const QString text = f && !f->isNull() ? f->displayText() : QString();
    if (r.check) {
      // Only the word True counts, whatever its case or surrounding spaces: " true " checks the
      // box, while "1" or an empty value leaves it unchecked.
      r.check->setChecked(text.trimmed().compare(L("True"), Qt::CaseInsensitive) == 0);
    } else {
      r.text->setText(text);
      // Shows a long value from its beginning; setText leaves the cursor at the end.
      r.text->setCursorPosition(0);
    }
  }
  // The colour rows show their colours too.
  const std::optional<QColor> back = row ? colorvalue::toColor(textOf(ds, L("Renk")).trimmed()) : std::nullopt;
  const std::optional<QColor> fore = row ? colorvalue::toColor(textOf(ds, L("Text_Renk")).trimmed()) : std::nullopt;
  // An empty style sheet removes the colour of the profile shown before. Pure red, for example, is
  // written as "#ff0000".
  if (QWidget* renk = inspectorValue(L("Renk")))
    renk->setStyleSheet(back ? L("QLineEdit { background: %1; }").arg(back->name()) : QString());
  if (QWidget* yazi = inspectorValue(L("Text_Renk")))
    yazi->setStyleSheet(fore ? L("QLineEdit { color: %1; }").arg(fore->name()) : QString());
}
