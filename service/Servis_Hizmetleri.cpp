/*
 * Shows the finished services of one repair form in a window of its own, with the current row's
 * description below the list. The constructor only prepares the statement and the grid; nothing is
 * listed until Hizmetleri_Ac binds a form number and opens the dataset. From then on the dataset
 * drives the display: the grid follows it, and a listener calls showPreview as rows change.
 */
#include "service/Servis_Hizmetleri.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormServis_Hizmetleri* FormServis_Hizmetleri = nullptr;

namespace {

// The done services of one form: every column of the service row, with the
// form's date and hand-back date.
const char* const kServisHizmetleriSql =
    "Select Teknik_Servis.*, Ariza_Form.Tarih As Tarih, Ariza_Form.Teslim_Edilen As Teslim_Edilen\n"
    "From Teknik_Servis, Ariza_Form Where Ariza_Form.Kayit_no=:Kayit_No\n"
    "and Ariza_Form.Kayit_no=Teknik_Servis.Islem_No and Teknik_Servis.Durum=:Durum\n"
    "Order by Teknik_Servis.Servis_Adi, Teknik_Servis.Kayit_no";

}  // namespace

// Without DataModule1 the dataset is built with no connection, so the window itself can still be
// created.
TFormServis_Hizmetleri::TFormServis_Hizmetleri(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      ADOQueryServiler(DataModule1 ? &DataModule1->ADOZNT : nullptr, L(kServisHizmetleriSql)) {
  setObjectName(L("FormServis_Hizmetleri"));
  setWindowTitle(L("Teknik Servis Hizmetleri"));
  resize(770, 300);
  ADOQueryServiler.name = L("ADOQueryServiler");

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  const QString fiyat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  QVector<GridColumn> columns = {
      DBGrid1->makeColumn(L("Tarih"), L("Tarih"), 115),
      DBGrid1->makeColumn(L("Servis_Adi"), L("Servis Adı"), 170),
      DBGrid1->makeColumn(L("Ucret"), L("Ücret"), 75),
      DBGrid1->makeColumn(L("Doviz"), L("Döviz"), 55),
      DBGrid1->makeColumn(L("Son_Durum"), L("İşlem"), 55),
      DBGrid1->makeColumn(L("Personel_Bilgi"), L("Personel"), 120),
      DBGrid1->makeColumn(L("Teslim_Edilen"), L("Teslim"), 115),
  };
  // The indexes follow the order of the list above: 0 and 6 are the two dates, 2 the fee, 4 the
  // check box. Inserting or moving a column means changing them too.
  columns[0].displayFormat = columns[6].displayFormat = L("dd.mm.yyyy");
  columns[2].displayFormat = fiyat;
  columns[4].checkBox = true;
  DBGrid1->setColumns(columns);
  DBGrid1->setListColors();
  DBGrid1->setDataset(&ADOQueryServiler);
  layout->addWidget(DBGrid1, 1);
  // The row's description, as the list's preview.
  LabelAciklama = namedLabel(this, "LabelAciklama", QString());
  LabelAciklama->setWordWrap(true);
  LabelAciklama->setMinimumHeight(34);
  LabelAciklama->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(LabelAciklama);

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"), ButtonFocus::Takes);
  bar->addWidget(BitBtnKapat);
  layout->addLayout(bar);
  connect(BitBtnKapat, &QPushButton::clicked, this, &QWidget::close);

  // Closed is included so that the description is emptied when the dataset closes, not left from
  // the last row.
  listener_ = ADOQueryServiler.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Closed) showPreview();
  });
  FormServis_Hizmetleri = this;
}

// The listener goes first, since closing the dataset would otherwise call showPreview during
// destruction. The grid is detached before the close for the same reason: it should not follow a
// dataset that is going away.
TFormServis_Hizmetleri::~TFormServis_Hizmetleri() {
  ADOQueryServiler.removeListener(listener_);
  DBGrid1->setDataset(nullptr);
  ADOQueryServiler.close();
  if (FormServis_Hizmetleri == this) FormServis_Hizmetleri = nullptr;
}

void TFormServis_Hizmetleri::closeEvent(QCloseEvent* event) {
  // The comparison matters when several lists are open: closing an older one must not clear the
  // pointer to a newer one.
  if (FormServis_Hizmetleri == this) FormServis_Hizmetleri = nullptr;
  QWidget::closeEvent(event);
}

// Can be called again for another form: the old result is closed before the new values are bound.
// Durum "True" keeps services not yet done out of the list.
void TFormServis_Hizmetleri::Hizmetleri_Ac(qint64 kayitNo) {
  ADOQueryServiler.close();
  ADOQueryServiler.setParam(L("Kayit_No"), kayitNo);
  ADOQueryServiler.setParam(L("Durum"), L("True"));
  ADOQueryServiler.open();
}

void TFormServis_Hizmetleri::showPreview() {
  // A closed or empty dataset has no current row to read, so the label is cleared.
  const bool row = ADOQueryServiler.active() && !ADOQueryServiler.isEmpty();
  LabelAciklama->setText(row ? textOf(ADOQueryServiler, L("Aciklama")) : QString());
}
