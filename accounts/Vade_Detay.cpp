/*
 * Lists the ledger rows behind the current account and currency of a master dataset, and moves
 * with it. The constructor prepares the query and the widgets, links the query's parameters to the
 * master and only then opens it. A listener on the query calls followRow, which decides whether
 * the current row has a document to show. The button and the Space key both end in
 * Detay_Satirlari_Ac, which acts only while followRow has left the button enabled, so that rule
 * lives in one place.
 */
#include "accounts/Vade_Detay.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/MusteriSayfalari.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

struct TFormVade_Detay::Private {
  Dataset query;
  // Handle returned by addListener; the destructor needs it to remove the listener again.
  int rowListener = 0;
};

TFormVade_Detay::TFormVade_Detay(Dataset& master, QWidget* parent)
    : QWidget(parent, Qt::Tool), d(std::make_unique<Private>()) {
  setObjectName(L("FormVade_Detay"));
  setWindowTitle(L("Vade Detay"));
  // Closing destroys the window, so callers must not keep a pointer beyond that. The global
  // pointer is cleared in the destructor.
  setAttribute(Qt::WA_DeleteOnClose);
  FormVade_Detay = this;

  // Kayit_No comes last in the sort, so it settles the order of rows that share both date and due
  // date.
  Dataset& q = d->query;
  q.name = L("QueryDetay");
  q.setConnection(&DataModule1->ADOZNT);
  // Cheque and note rows count while their card is still in the portfolio.
  q.setSql(
      L("Select * From GCari Where\n"
        "Car_Kod=:Car_Kod And\n"
        "Doviz=:Doviz and Kayit_Tur<>'M'\n"
        "and (Tur='Cari' or (Tur='Çek' and GCari.Portfoy in (Select Portfoy From Portfoy\n"
        "Where Tur='P' ))\n"
        "or (Tur='Senet' and GCari.Portfoy in (Select Portfoy From Portfoy\n"
        "Where Tur='P')))\n"
        "Order By ") +
           Dialect::orderKey(L("Tarih")) + L(",") + Dialect::orderKey(L("Vade")) + L(",Kayit_No"));
  for (const char* f : {"Borc", "Alacak"}) q.field(L(f)).displayFormat = Fiyat_Formati;

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setColumns({{L("Tarih"), L("Tarih"), 80},
                         {L("Vade"), L("Vade"), 80},
                         {L("Borc"), L("Borç"), 90},
                         {L("Alacak"), L("Alacak"), 90},
                         {L("Doviz"), L("Döviz"), 50},
                         {L("Islem_Turu"), L("İşlem Türü"), 170}});
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  for (DBEdit* e : {DBEdit1, DBEdit2}) e->setReadOnly(true);
  BitBtn1 = namedButton(this, "BitBtn1", L("Detay Göster"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(dxDBGrid1, 1);
  auto* texts = new QGridLayout;
  texts->addWidget(new QLabel(L("Fatura"), this), 0, 0);
  texts->addWidget(DBEdit1, 0, 1);
  texts->addWidget(new QLabel(L("Açıklama"), this), 1, 0);
  texts->addWidget(DBEdit2, 1, 1);
  outer->addLayout(texts);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  outer->addLayout(buttons);
  resize(620, 360);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { Detay_Satirlari_Ac(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
  installEventFilter(this);
  // Keys go to the focused child first, so each child needs the filter too. This has to follow the
  // creation of the widgets: a child added later would miss Space and Escape.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  d->rowListener = q.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled || e == DataEvent::DataSetChanged)
      followRow();
  });
  // Car_Kod and Doviz get their values only through this link, so it must come before the open
  // below.
  q.setParamsFrom(&master);
  dxDBGrid1->setDataset(&q);
  DBEdit1->bind(&q, L("Fatura"));
  DBEdit2->bind(&q, L("Aciklama"));
  q.open();
  followRow();
}

// Members are destroyed before the QWidget base deletes its children. The query therefore dies
// while the grid and the edits still exist, which is why they are detached from it here.
TFormVade_Detay::~TFormVade_Detay() {
  d->query.removeListener(d->rowListener);
  DBEdit1->bind(nullptr, {});
  DBEdit2->bind(nullptr, {});
  dxDBGrid1->setDataset(nullptr);
  d->query.clearMasterLink();
  // A newer window may have taken over the global pointer; it is cleared only if it still names
  // this one.
  if (FormVade_Detay == this) FormVade_Detay = nullptr;
}

Dataset& TFormVade_Detay::QueryDetay() { return d->query; }

void TFormVade_Detay::followRow() {
  Dataset& q = d->query;
  // The order of the tests matters: the field is read only once the query is open and has a row.
  BitBtn1->setEnabled(q.active() && !q.isEmpty() && customercard::documentKinds().contains(textOf(q, L("Islem_Turu"))));
}

// The row's document (Ana_Table as a whole number) in the lines window.
void TFormVade_Detay::Detay_Satirlari_Ac() {
  // The method is invokable, so it can be reached without a click on the disabled button.
  if (!BitBtn1->isEnabled()) return;
  const qint64 kayitNo = qint64(numberOf(d->query, L("Ana_Table")));
  Belge_Satirlarini_Goster(parentWidget(), kayitNo);
}

void TFormVade_Detay::closeEvent(QCloseEvent* e) {
  // Looked up by class name, as no pointer to the lines window is kept; nothing happens when none
  // is open.
  if (QWidget* lines = windows::findOpen(L("TFormFat_Ara_Det"))) lines->close();
  QWidget::closeEvent(e);
}

bool TFormVade_Detay::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_Space && BitBtn1->isEnabled()) {
      guard([this] { Detay_Satirlari_Ac(); });
      return true;
    }
    if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_Escape) {
      // With delete-on-close the deletion is deferred to the event loop, so returning from the
      // filter afterwards is still valid.
      close();
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}
