/*
 * Shows the lines of one document in a read-only grid, with three edits below it that follow the
 * grid's current line. The constructor wires grid and edits to a single query but opens nothing;
 * Satirlari_Ac() gives that query its statement and parameters and opens it, and may be called
 * again for another document. The global FormFat_Ara_Det points at the window from the end of the
 * constructor until the destructor. The window deletes itself on close, so a pointer kept
 * elsewhere is good only until then.
 */
#include "invoices/Fat_Ara_Det.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormFat_Ara_Det* FormFat_Ara_Det = nullptr;

TFormFat_Ara_Det::TFormFat_Ara_Det(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      query_(std::make_unique<Dataset>()),
      ADOQueryDetay(*query_) {
  setObjectName(L("FormFat_Ara_Det"));
  setWindowTitle(L("Detay Verileri"));
  setAttribute(Qt::WA_DeleteOnClose);

  Dataset& q = ADOQueryDetay;
  q.name = L("QueryAltDeger");
  if (DataModule1) q.setConnection(&DataModule1->ADOZNT);
  for (const char* f : {"Fiyat", "Kalan_Kendi", "Kalan_Kdvsiz_Kendi"}) q.field(L(f)).displayFormat = Fiyat_Formati;
  windows::publishDataset(this, L("ADOQueryDetay"), &q);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setColumns({{L("Mal_Kodu"), L("Stok Kodu"), 100},
                         {L("Mal_Adi"), L("Stok Adı"), 190},
                         {L("Miktar"), L("Miktar"), 65},
                         {L("Fiyat"), L("Fiyat"), 100},
                         {L("Fiyat_Kur"), L("Döviz"), 55},
                         {L("Indirim"), L("İsk1"), 50},
                         {L("Kalan_Kdvsiz_Kendi"), L("Kdvsiz Kalan"), 115},
                         {L("KDV_O"), L("Kdv"), 45},
                         {L("Kdv_Dahil"), L("Kdv Durum"), 95},
                         {L("Kalan_Kendi"), L("Kalan"), 105}});
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  // The keys go to the table view inside the DataGrid, so the view is what eventFilter() watches.
  dxDBGrid1->view()->installEventFilter(this);
  dxDBGrid1->setDataset(&q);

  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit3 = new DBEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3}) {
    e->setReadOnly(true);
    // Click focus lets a text be selected with the mouse while Tab passes the edits by.
    e->setFocusPolicy(Qt::ClickFocus);
  }
  DBEdit1->bind(&q, L("Mal_Adi"));
  DBEdit2->bind(&q, L("Depo"));
  DBEdit3->bind(&q, L("Miktar_Birim"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(dxDBGrid1, 1);
  auto* line = new QGridLayout;
  line->addWidget(namedLabel(this, "Label1", L("Stok Adı")), 0, 0);
  line->addWidget(DBEdit1, 0, 1, 1, 3);
  line->addWidget(namedLabel(this, "Label2", L("Depo")), 1, 0);
  line->addWidget(DBEdit2, 1, 1);
  line->addWidget(namedLabel(this, "Label3", L("Birim")), 1, 2);
  line->addWidget(DBEdit3, 1, 3);
  line->setColumnStretch(1, 1);
  line->setColumnStretch(3, 1);
  outer->addLayout(line);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  outer->addLayout(buttons);
  resize(990, 340);

  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  FormFat_Ara_Det = this;
}

TFormFat_Ara_Det::~TFormFat_Ara_Det() {
  // The widgets are children, deleted by QWidget's destructor, which runs after query_ has been
  // destroyed. Unbinding them here keeps them from reaching for a dataset that is gone.
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3}) e->bind(nullptr, {});
  dxDBGrid1->setDataset(nullptr);
  // Compared first, so that a window closing late does not wipe the pointer to a newer one.
  if (FormFat_Ara_Det == this) FormFat_Ara_Det = nullptr;
}

void TFormFat_Ara_Det::Satirlari_Ac(const QString& sql, const QVariantMap& params) {
  // Checked on the side first, so that a refused request leaves the lines
  // shown as they are.
  Dataset probe;
  probe.setSql(sql);
  const QStringList names = probe.paramNames();
  QVariantMap bound;
  for (const QString& name : names) {
    // Map keys are case-sensitive, hence a search instead of a lookup: a value given as "kayit_no"
    // answers :Kayit_No and is bound under the statement's spelling.
    const auto it = std::find_if(params.constKeyValueBegin(), params.constKeyValueEnd(),
                                 [&](const auto& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == params.constKeyValueEnd())
      throw DatabaseError(L("ADOQueryDetay: :%1 parametresine değer verilmedi.").arg(name));
    bound.insert(name, (*it).second);
  }
  // The reverse check: a value whose name the statement does not use is reported instead of
  // silently dropped.
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    if (!names.contains(it.key(), Qt::CaseInsensitive))
      throw DatabaseError(L("ADOQueryDetay: komutta :%1 parametresi yok.").arg(it.key()));
  Dataset& q = ADOQueryDetay;
  // From here the former lines are closed, so both name checks have to come before. The parameters
  // go in after the text they belong to and before open() needs them.
  q.close();
  q.setSql(sql);
  for (auto it = bound.constBegin(); it != bound.constEnd(); ++it) q.setParam(it.key(), it.value());
  q.open();
}

void TFormFat_Ara_Det::bringToFront() {
  show();
  raise();
  activateWindow();
  dxDBGrid1->view()->setFocus();
}

// Space and Esc in the grid close the window, as its Kapat does.
bool TFormFat_Ara_Det::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dxDBGrid1->view() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) || key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Answers Esc while the focus is outside the grid, say on the button; in the grid eventFilter()
// has already taken it.
void TFormFat_Ara_Det::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
