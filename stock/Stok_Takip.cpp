/*
 * Builds the tracking window and keeps its five datasets in step through dataset listeners rather
 * than direct calls. Opening or moving the leading dataset (the card in the item view, the
 * customer in the customer view) reloads the movement lines, and the current line then re-points
 * the opposite side. The hidden text of Label15 is the shared state that decides which side leads,
 * so it has to be set before the leading dataset is opened. The two serial lists take their
 * parameters from the card and from the line.
 */
#include "stock/Stok_Takip.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/StockPick.h"
#include "data/DataModule1.h"
#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormStok_Takip* FormStok_Takip = nullptr;

namespace {

// The texts serve as captions and also as filter values: loadLines binds the chosen text to
// Islem_Turu, so a changed spelling would change which lines match. Entry 0 has to stay "Hepsi",
// because index 0 is what loadLines treats as no filter.
const char* const kKinds[] = {
    "Hepsi", "Alınan Hediye", "Alınan İade Konsinye", "Alınan Konsinye", "Alış", "Alış İade", "Depo Fişi", "Devir",
    "Express İade", "Express Kasa", "Faturalı Alış", "Faturalı Alış İade", "Faturalı Perakende Satış",
    "Faturalı Perakende Satış İade", "Faturalı Toptan Satış", "Faturalı Toptan Satış İade", "Fire",
    "Perakende Satış", "Perakende Satış İade", "Sarf", "Stok Artır", "Stok Azalt", "Toptan Satış",
    "Toptan Satış İade", "Verilen Hediye", "Verilen İade Konsinye", "Verilen Konsinye"};

DBEdit* edit(QWidget* parent, const char* name, Dataset* ds, const char* field) {
  auto* e = new DBEdit(parent);
  e->setObjectName(L(name));
  e->setFocusPolicy(Qt::ClickFocus);
  e->bind(ds, L(field));
  return e;
}

// The column name joins grid and field, for example "DBGrid2" and "Tarih" give "DBGrid2Tarih",
// which keeps fields of the same name in different grids apart.
GridColumn column(const char* grid, const char* field, const char* caption, int width) {
  GridColumn c{L(field), L(caption), width};
  c.name = L(grid) + c.fieldName;
  return c;
}

// Re-points a one-row dataset on a statement with one bound key.
void point(Dataset& ds, const QString& sql, const QString& param, const QVariant& value) {
  // Opening at the end notifies the dataset's listeners, which is how showCard and showCustomer
  // get the lines reloaded without calling loadLines themselves.
  ds.close();
  ds.setSql(sql);
  ds.setParam(param, value);
  ds.open();
}

}  // namespace

struct TFormStok_Takip::Private {
  Dataset stok, musteri, islem, seri, sSeri;
  // The ids returned by addListener, kept so that the destructor can take the listeners off again.
  int stokListener = 0, musteriListener = 0, islemListener = 0;
  bool following = false;  // a re-point made by following: no second follow
};

TFormStok_Takip::TFormStok_Takip(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>()) {
  setObjectName(L("FormStok_Takip"));
  setWindowTitle(L("Stok Takip İşlemi"));
  resize(980, 640);
  for (auto [ds, name] : {std::pair{&d->stok, "TableStok"}, std::pair{&d->musteri, "TableMusteri"},
                          std::pair{&d->islem, "TableIslem"}, std::pair{&d->seri, "TableSeri_no"},
                          std::pair{&d->sSeri, "TableSSeri_No"}}) {
    ds->setConnection(&DataModule1->ADOZNT);
    ds->name = L(name);
  }
  d->seri.setSql(L("Select * From Barkod\nWhere Stok_Kodu=:Mal_Kodu"));
  d->seri.setParamsFrom(&d->stok);
  // Seri_no.Islem_No is matched with the line's Kayit_no, not with the line's own Islem_No. The
  // kind is part of the key as well, so a serial row has to agree with the line on both.
  d->sSeri.setSql(L("Select * From Seri_no\nWhere Islem_No=:Kayit_no And Islem_Turu=:Islem_Turu"));
  d->sSeri.setParamsFrom(&d->islem);
  // Open from the start, so that they follow the card and the line.
  d->seri.open();
  d->sSeri.open();
  setAutoEdit(this, false);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QToolBar(L("Rapor"), this);
  bar->setObjectName(L("dxBarManager1Bar1"));
  // Adds the action to the window as well as to the bar. With this shortcut context a key works
  // while the focus is inside a widget that holds the action; on the bar alone the function keys
  // would be dead while a grid or edit has the focus.
  const auto command = [&](QAction*& a, const char* name, const char* caption, const QKeySequence& key) {
    a = new QAction(L(caption), this);
    a->setObjectName(L(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    bar->addAction(a);
  };
  command(ToolButton1, "ToolButton1", "Stok Koduna Göre", QKeySequence(Qt::Key_F2));
  command(ToolButton2, "ToolButton2", "Müşteriye Göre", QKeySequence(Qt::Key_F3));
  command(ToolButton3, "ToolButton3", "Harekete Konumlan", QKeySequence(Qt::Key_F12));
  command(ToolButton4, "ToolButton4", "Kapat", QKeySequence(QStringLiteral("Ctrl+F4")));
  outer->addWidget(bar);

  auto* panels = new QHBoxLayout;
  outer->addLayout(panels);
  auto* cardBox = new QGridLayout;
  auto* customerBox = new QGridLayout;
  panels->addLayout(cardBox, 1);
  panels->addLayout(customerBox, 1);
  Dataset* s = &d->stok;
  Dataset* m = &d->musteri;
  // The order of the rows matters: it sets both the label number and the grid row. The eighth
  // entry, DBEdit8, gets Label8 and row 0 of the customer box, since the seven before it went to
  // the card box. A new entry would also shift the numbers towards Label14, which is given by hand
  // below.
  const struct {
    DBEdit* TFormStok_Takip::*member;
    const char* name;
    Dataset* ds;
    const char* field;
    const char* caption;
  } edits[] = {{&TFormStok_Takip::DBEdit1, "DBEdit1", s, "Mal_Kodu", "Stok Kodu"},
               {&TFormStok_Takip::DBEdit2, "DBEdit2", s, "Mal_Adi", "Stok Adı"},
               {&TFormStok_Takip::DBEdit3, "DBEdit3", s, "Mal_Grubu", "Stok Grubu"},
               {&TFormStok_Takip::DBEdit4, "DBEdit4", s, "Marka", "Marka"},
               {&TFormStok_Takip::DBEdit5, "DBEdit5", s, "Model", "Model"},
               {&TFormStok_Takip::DBEdit6, "DBEdit6", s, "Kalan_Mal", "Kalan Stok"},
               {&TFormStok_Takip::DBEdit7, "DBEdit7", s, "Birim", "Birim"},
               {&TFormStok_Takip::DBEdit8, "DBEdit8", m, "Musteri_No", "Müşteri No"},
               {&TFormStok_Takip::DBEdit9, "DBEdit9", m, "Cari_Kod", "Cari Kod"},
               {&TFormStok_Takip::DBEdit10, "DBEdit10", m, "Ad", "Ad"},
               {&TFormStok_Takip::DBEdit11, "DBEdit11", m, "Soyad", "Soyad"},
               {&TFormStok_Takip::DBEdit12, "DBEdit12", m, "Tel", "Telefon"},
               {&TFormStok_Takip::DBEdit13, "DBEdit13", m, "Yetkili_Email", "E@Mail"}};
  int label = 1;
  int cardRow = 0, customerRow = 0;
  for (const auto& e : edits) {
    this->*e.member = edit(this, e.name, e.ds, e.field);
    QGridLayout* g = e.ds == s ? cardBox : customerBox;
    int& row = e.ds == s ? cardRow : customerRow;
    g->addWidget(namedLabel(this, QStringLiteral("Label%1").arg(label++).toLatin1().constData(), L(e.caption)), row,
                 0);
    g->addWidget(this->*e.member, row++, 1);
  }
  BitBtn1 = namedButton(this, "BitBtn1", L("Stok Seç"));
  // After the loop cardRow is 7 and customerRow is 6, the first free row of each box, so both
  // picker buttons land under the last field of their side.
  cardBox->addWidget(BitBtn1, cardRow, 1);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Müşteri Ara (F6)"));
  customerBox->addWidget(SpeedButton1, customerRow, 1, Qt::AlignLeft);

  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(namedLabel(this, "Label14", L("Görmek İstediğiniz İşlem Türünü Yan Taraftan Seçiniz")));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  for (const char* k : kKinds) ComboBox1->addItem(L(k));
  ComboBox1->setCurrentIndex(0);
  kindRow->addWidget(ComboBox1, 1);
  // Starts empty, meaning that no view has been chosen yet; lineChanged and ComboBox1Change do
  // nothing until ToolButton1Click or ToolButton2Click writes a text here.
  Label15 = namedLabel(this, "Label15", QString());
  Label15->hide();
  kindRow->addWidget(Label15);
  outer->addLayout(kindRow);

  auto* grids = new QHBoxLayout;
  outer->addLayout(grids, 1);
  DBGrid2 = new DataGrid(this);
  DBGrid2->setObjectName(L("DBGrid2"));
  DBGrid2->setReadOnly(true);
  DBGrid2->setDataset(&d->islem);
  DBGrid2->setColumns({column("DBGrid2", "Tarih", "Tarih", 95), column("DBGrid2", "Islem_Turu", "İşlem Türü", 140),
                       column("DBGrid2", "Miktar", "Miktar", 60), column("DBGrid2", "Miktar_Birim", "Birim", 50),
                       column("DBGrid2", "Fiyat", "Fiyat", 70), column("DBGrid2", "Fiyat_Kur", "Kur", 40),
                       column("DBGrid2", "Kalan_Kdvsiz_Kendi", "Tutar (Tutar)", 85),
                       column("DBGrid2", "Kalan_Kendi", "Tutar (KDV+Tutar)", 95),
                       column("DBGrid2", "TLTutar", "YTL Tutar", 80),
                       column("DBGrid2", "Kalan", "Kalan (YTL Tutar+KDV)", 110)});
  grids->addWidget(DBGrid2, 3);
  auto* serials = new QVBoxLayout;
  grids->addLayout(serials, 1);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setDataset(&d->seri);
  dxDBGrid1->setColumns({column("dxDBGrid1", "Durum", "Durum", 50), column("dxDBGrid1", "Barkod", "Seri No", 130)});
  DBGrid3 = new DataGrid(this);
  DBGrid3->setObjectName(L("DBGrid3"));
  DBGrid3->setReadOnly(true);
  DBGrid3->setDataset(&d->sSeri);
  DBGrid3->setColumns({column("DBGrid3", "Seri_no", "Seri No", 130), column("DBGrid3", "TL_Tutar", "YTL Tutar", 80)});
  serials->addWidget(dxDBGrid1, 1);
  serials->addWidget(DBGrid3, 1);

  connect(ToolButton1, &QAction::triggered, this, [this] { guard([this] { ToolButton1Click(); }); });
  connect(ToolButton2, &QAction::triggered, this, [this] { guard([this] { ToolButton2Click(); }); });
  connect(ToolButton3, &QAction::triggered, this, [this] { guard([this] { ToolButton3Click(); }); });
  connect(ToolButton4, &QAction::triggered, this, &QDialog::reject);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  // F6 is an action of its own and does not go through the button, so the handler has to test the
  // button's state itself. In the item view the button is disabled and F6 does nothing.
  auto* f6 = new QAction(this);
  f6->setShortcut(QKeySequence(Qt::Key_F6));
  f6->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(f6);
  connect(f6, &QAction::triggered, this, [this] {
    if (SpeedButton1->isEnabled()) guard([this] { SpeedButton1Click(); });
  });
  // The activated signal comes from a choice by the user only. A signal for every index change
  // would also fire when loadAllLines puts the box back to 0, and the lines would be loaded twice.
  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { guard([this] { ComboBox1Change(); }); });
  connect(DBGrid2->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { ToolButton3Click(); }); });

  // Following: the item view lists the lines of the card and shows the
  // customer of the line; the customer view the other way round.
  // Another card or customer shows every kind of its lines again.
  d->stokListener = d->stok.addListener([this](DataEvent e, Field*) {
    // Only the leading side may reload the lines. The card answers in the item view and the
    // customer in the customer view; a dataset that lineChanged has just re-pointed must not start
    // a reload in turn.
    if (d->following || !itemView()) return;
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::RecordChanged)
      guard([this] { loadAllLines(); });
  });
  d->musteriListener = d->musteri.addListener([this](DataEvent e, Field*) {
    if (d->following || itemView()) return;
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::RecordChanged)
      guard([this] { loadAllLines(); });
  });
  d->islemListener = d->islem.addListener([this](DataEvent e, Field*) {
    // Closed is included so that the opposite side is re-pointed when the lines go away, instead
    // of still showing the customer or card of a line that is no longer there.
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Closed) guard([this] { lineChanged(); });
  });

  guard([this] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, L("FormStok_Takip"));
  });
  FormStok_Takip = this;
}

TFormStok_Takip::~TFormStok_Takip() {
  // The listeners capture this window, so they come off before the datasets are destroyed along
  // with d.
  d->stok.removeListener(d->stokListener);
  d->musteri.removeListener(d->musteriListener);
  d->islem.removeListener(d->islemListener);
  d->seri.clearMasterLink();
  d->sSeri.clearMasterLink();
  // A later window takes the pointer over in its constructor, so an older one that closes must
  // leave it alone.
  if (FormStok_Takip == this) FormStok_Takip = nullptr;
}

Dataset& TFormStok_Takip::TableStok() { return d->stok; }
Dataset& TFormStok_Takip::TableMusteri() { return d->musteri; }
Dataset& TFormStok_Takip::TableIslem() { return d->islem; }
Dataset& TFormStok_Takip::TableSeri_no() { return d->seri; }
Dataset& TFormStok_Takip::TableSSeri_No() { return d->sSeri; }
// An empty text also counts as the item view here. Code that must tell "no view yet" apart tests
// the text itself.
bool TFormStok_Takip::itemView() const { return Label15->text() != L("Cari"); }

// The lines of the current card (item view) or customer (customer view),
// of the chosen kind.
void TFormStok_Takip::loadLines() {
  const bool item = itemView();
  const bool kind = ComboBox1->currentIndex() > 0;
  QString sql = item ? L("Select * From Satis_Alt where Mal_Kodu=:Mal_Kodu1 and Stok=:Stok")
                     : L("Select * From Satis_Alt where Musteri_No=:Musteri_No1 and Stok=:Stok");
  if (kind) sql += L(" and Islem_Turu=:Islem_Turu");
  sql += L(" Order By ") + Dialect::orderKey(L("Tarih")) + L(",Mal_Kodu,Kayit_No");
  Dataset& owner = item ? d->stok : d->musteri;
  // With the leading dataset closed or without a row, the key is an empty string and the statement
  // still runs.
  const QString key = owner.active() && !owner.isEmpty() ? textOf(owner, item ? L("Mal_Kodu") : L("Musteri_No"))
                                                          : QString();
  // The close and the open below each notify lineChanged: first without a line, then with the
  // first line of the new result.
  d->islem.close();
  d->islem.setSql(sql);
  d->islem.setParam(item ? L("Mal_Kodu1") : L("Musteri_No1"), key);
  d->islem.setParam(L("Stok"), L("EVET"));
  // Bound under the same condition that added the placeholder to the statement. Index 4, for
  // example, adds the Islem_Turu condition and binds "Alış"; index 0 does neither.
  if (kind) d->islem.setParam(L("Islem_Turu"), ComboBox1->currentText());
  d->islem.open();
}

// The lines of every kind, the kind box back on "Hepsi".
void TFormStok_Takip::loadAllLines() {
  // The index goes back first, because loadLines reads the box to decide on the filter.
  ComboBox1->setCurrentIndex(0);
  loadLines();
}

// The other side follows the current line: its customer in the item view,
// its card in the customer view (empty without a line).
void TFormStok_Takip::lineChanged() {
  if (Label15->text().isEmpty()) return;
  const bool line = d->islem.active() && !d->islem.isEmpty();
  d->following = true;
  // Clears the flag on every way out, an exception from the query included. A flag left set would
  // stop the lines from following the card or customer from then on.
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{d->following};
  if (itemView())
    point(d->musteri, L("Select * From Musteri Where Musteri_No=:Musteri_No1 LIMIT 1"), L("Musteri_No1"),
          line ? textOf(d->islem, L("Musteri_No")) : QString());
  else
    point(d->stok, L("Select * From Stok\nWhere Mal_Kodu=:Mal_Kodu1\nOrder By Mal_Kodu LIMIT 1"), L("Mal_Kodu1"),
          line ? textOf(d->islem, L("Mal_Kodu")) : QString());
}

void TFormStok_Takip::ToolButton1Click() {
  // The lines are closed first, while the old view is still set. Their Closed event makes
  // lineChanged re-point and reopen the opposite side, and the two closes after it shut that
  // again. Closing the lines last would leave that side open.
  d->islem.close();
  d->musteri.close();
  d->stok.close();
  // Has to come before the open below, because the card's listener asks itemView() whether it may
  // load the lines.
  Label15->setText(L("Stok"));
  BitBtn1->setEnabled(true);
  SpeedButton1->setEnabled(false);
  d->stok.setSql(L("Select * From Stok\nOrder By Mal_Kodu LIMIT 1"));
  d->stok.open();  // the lines follow, and the customer follows them
}

void TFormStok_Takip::ToolButton2Click() {
  d->islem.close();
  d->musteri.close();
  d->stok.close();
  // Set before the customer opens, for the same reason as in ToolButton1Click: with the old text
  // the customer's listener would return and no lines would load.
  Label15->setText(L("Cari"));
  BitBtn1->setEnabled(false);
  SpeedButton1->setEnabled(true);
  d->musteri.setSql(L("Select * From Musteri Order By Musteri_No LIMIT 1"));
  d->musteri.open();
}

bool TFormStok_Takip::showCard(const QString& malKodu) {
  // The lines follow only in the item view, so a caller has to switch to it first. By the time
  // this returns, the listeners have already reloaded the lines and reset the kind box. If no row
  // has the key, the card side stays empty rather than going back to the former card.
  point(d->stok, L("Select * From Stok Where Mal_Kodu=:Mal_Kodu"), L("Mal_Kodu"), malKodu);
  return !d->stok.isEmpty();
}

bool TFormStok_Takip::showCustomer(const QString& musteriNo) {
  // The counterpart of showCard, with the customer view as its precondition.
  point(d->musteri, L("Select * From Musteri Where Musteri_no=:Musteri_no"), L("Musteri_no"), musteriNo);
  return !d->musteri.isEmpty();
}

void TFormStok_Takip::BitBtn1Click() {
  const QStringList codes = pickStock({.owner = this});
  // Only the first picked code is used. An empty list leaves the current card and its lines as
  // they are.
  if (!codes.isEmpty()) showCard(codes.first());
}

void TFormStok_Takip::SpeedButton1Click() {
  ToolButton2Click();
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Müşteri Ara");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // The picker's answer may be a map with a Musteri_No entry or the bare number. A map without
  // that entry gives an empty string, which the test below turns into the warning without running
  // a query.
  const QString no = chosen.type() == QVariant::Map ? chosen.toMap().value(L("Musteri_No")).toString()
                                                    : chosen.toString();
  const QString previous = d->musteri.active() && !d->musteri.isEmpty() ? textOf(d->musteri, L("Musteri_No")) : QString();
  if (no.isEmpty() || !showCustomer(no)) {
    dialogs::warning(L("Belirtilen Müşteri Bulunamadı"), L("Kayıt Hatası"));
    showCustomer(previous);  // the previous customer stays
  }
}

void TFormStok_Takip::ComboBox1Change() {
  // Calls loadLines directly, as loadAllLines would throw away the kind just chosen.
  if (!Label15->text().isEmpty()) loadLines();
}

void TFormStok_Takip::ToolButton3Click() {
  if (!d->islem.active() || d->islem.isEmpty()) return;
  // The global holds the document number only while Evrak_Ac runs; Reset puts it back to 0 on
  // return and also when an exception passes through, so that no later opening finds a stale
  // number.
  Acilacak_Kayit_No = int(numberOf(d->islem, L("Islem_No")));
  struct Reset {
    ~Reset() { Acilacak_Kayit_No = 0; }
  } reset;
  Evrak_Ac(textOf(d->islem, L("Islem_Turu")), numberOf(d->islem, L("Islem_No")), numberOf(d->islem, L("Kayit_No")));
}

QWidget* TFormStok_Takip::fromRequest(const WindowRequest& request) {
  // The mode decides whenever it is given; askedBy counts only if the mode is empty. Anything else
  // ends in the item view.
  const bool customer = request.mode == L("Müşteriye Göre") ||
                        (request.mode.isEmpty() && request.askedBy == L("Müşteri Seri Numarasına Göre"));
  const QString key = request.key.toString();
  // Three conditions must hold for reuse: a key, a window already open and a request that is not
  // modal. A modal request gets a fresh window with the request's owner as parent, and any other
  // new window has no parent.
  const bool reuse = !key.isEmpty() && FormStok_Takip && request.showing != Showing::Modal;
  TFormStok_Takip* w = reuse ? FormStok_Takip : new TFormStok_Takip(request.showing == Showing::Modal ? request.owner : nullptr);
  // The view is switched before the key is applied, since showCustomer and showCard rely on the
  // listeners of the matching view. The first record is therefore loaded briefly before the
  // requested one replaces it.
  customer ? w->ToolButton2Click() : w->ToolButton1Click();
  if (!key.isEmpty()) customer ? w->showCustomer(key) : w->showCard(key);
  if (reuse) {
    windows::bringToFront(L("TFormStok_Takip"));
    // A null result means that no new window was made and the existing one has already been
    // brought to the front.
    return nullptr;
  }
  return w;
}
