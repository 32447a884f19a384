/*
 * Shows and edits the accessory rows of an open repair form in a grid dialog that works directly
 * on the form's own dataset. The constructor ties the grid, the buttons and the focus signal to
 * that dataset, and the handlers look at its editing state before they act. A row typed in the
 * grid is posted when focus leaves the grid, before the single-row window opens and on closing;
 * what still cannot be posted on closing is cancelled. The registration at the end binds both
 * windows to the repair form found from the requesting owner.
 */
#include "service/GAEmanetleri.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Alt_Pencere.h"
#include "service/Ariza_Emanet.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"

TFormGAEmanetleri::TFormGAEmanetleri(Ariza_Formu& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(L("FormGAEmanetleri"));
  setWindowTitle(L("Gelen Arıza Emanetleri"));
  resize(620, 360);
  Dataset* d = &emanet();
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  Label1 = namedLabel(this, "Label1", L("ARIZALI ÜRÜNLE GELEN PARÇALAR"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFrameShape(QFrame::Panel);
  Label1->setFrameShadow(QFrame::Raised);
  layout->addWidget(Label1);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  QVector<GridColumn> columns = {
      DBGrid1->makeColumn(L("Servis_Son_Durum"), L("Son Durum"), 80),
      DBGrid1->makeColumn(L("Urun"), L("Gelen Parça"), 200),
      DBGrid1->makeColumn(L("Miktar"), L("Miktar"), 70),
      DBGrid1->makeColumn(L("Birim"), L("Birim"), 60),
      DBGrid1->makeColumn(L("Aciklama"), L("Açıklama"), 180),
  };
  // Index 0 is Servis_Son_Durum in the list above; if the columns are reordered, this index has to
  // follow.
  columns[0].checkBox = true;
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(d);
  layout->addWidget(DBGrid1, 1);

  actions = bitBtnKomutlari(
      this, layout, d,
      {"&Yeni (F8)", "&Kaydet (F2)", "&Değiştir (F7)", "&Sil (Ctrl+F10)", "&İptal (Esc)", "&Kapat (Esc)"}, BitBtnYeni,
      BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { Emanet_Ac(true); });
  // Editing starts in the grid itself, with the cursor on Urun, the first column that is not a
  // check box.
  actions->setAction(EntryActions::Change, [this] {
    Dataset& e = emanet();
    if (!e.active() || e.isEmpty()) return;
    e.edit();
    DBGrid1->setCurrentColumn(L("Urun"));
    DBGrid1->view()->setFocus();
  });
  actions->setAction(EntryActions::Delete, [this] { Sil(); });

  QAbstractItemView* view = DBGrid1->view();
  // A negative datasetRow means the clicked grid row stands for no record, so the row window stays
  // closed.
  connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (DBGrid1->datasetRow(index.row()) >= 0) guard([this] { Emanet_Ac(false); }, ShowAs::Warning);
  });
  // The signal covers the whole application, so the test narrows it to focus moving from the grid
  // to another control of this window. Focus going to another window does not save here; Emanet_Ac
  // posts the row itself before it opens one.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && now && inGrid(old) && !inGrid(now) && now->window() == this) DBGrid1Exit();
  });
  view->setFocus();
}

// The focus signal is cut first, so that no focus change during destruction calls DBGrid1Exit. The
// dataset is the form's and is still used here, so the form must outlive this window.
TFormGAEmanetleri::~TFormGAEmanetleri() {
  disconnect(qApp, nullptr, this, nullptr);
  DBGrid1->setDataset(nullptr);
  Dataset& d = emanet();
  if (d.editing()) guard([&d] { d.cancel(); });
}

Dataset& TFormGAEmanetleri::emanet() const { return form_.TableAriza_Emanet; }

// A cell editor is a child inside the grid, so moving from cell to cell does not count as leaving
// it.
bool TFormGAEmanetleri::inGrid(QWidget* w) const { return w == DBGrid1 || DBGrid1->isAncestorOf(w); }

void TFormGAEmanetleri::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  actions->updateButtons();
}

void TFormGAEmanetleri::Emanet_Ac(bool yeni) {
  Dataset& d = emanet();
  if (!d.active()) return;
  // What is typed in the grid is saved before the row window takes over.
  if (d.editing() && !DBGrid1->postPending()) return;
  if (!yeni && d.isEmpty()) return;
  WindowRequest r{L("TFormAriza_Emanet")};
  r.owner = this;
  r.showing = Showing::Modal;
  r.kind = form_.islemTuru();
  if (yeni) r.mode = L("Yeni");
  r.askedBy = windowTitle();
  windows::exec(r);
}

// A row in editing is not deleted; it has to be saved or cancelled first.
void TFormGAEmanetleri::Sil() {
  Dataset& d = emanet();
  if (!d.active() || d.isEmpty() || d.editing()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::No)
    d.deleteRecord();
}

// Leaving the grid saves the row typed there; one the rules refuse is told
// and given up.
void TFormGAEmanetleri::DBGrid1Exit() {
  if (emanet().editing()) DBGrid1->postPending();
}

// Accepting and rejecting both end here. The second editing() test catches a row that postPending
// could not save; it is cancelled, so a refused row does not hold the window open.
void TFormGAEmanetleri::done(int result) {
  Dataset& d = emanet();
  if (d.editing()) {
    DBGrid1->postPending();
    if (d.editing()) guard([&d] { d.cancel(); });
  }
  QDialog::done(result);
}

void registerGAEmanetleriWindows() {
  // The accessories of the open repair form, over its window.
  windows::registerWindow(L("TFormGAEmanetleri"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    return new TFormGAEmanetleri(*form, request.owner);
  });
  // One accessory of the open repair form; mode "Yeni" starts a new row.
  windows::registerWindow(L("TFormAriza_Emanet"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    auto* w = new TFormAriza_Emanet(*form, request.owner);
    if (!request.caption.isEmpty()) w->setWindowTitle(request.caption);
    // The new row is started once the window exists; if that is refused, the warning shows and the
    // window is still returned.
    if (request.mode == QLatin1String("Yeni")) guard([w] { w->Yeni(); }, ShowAs::Warning);
    return w;
  });
}
