/*
 * Runs the stock slip window around one Ticari_Belge, whose header and line datasets feed the
 * boxes, the grid and the totals. The current row of TableIslem_Turu decides which kind of slip is
 * open: its listener calls Turu_Ac, while switching_ and openedKind_ keep the window's own moves
 * from opening the slips again. Commands that save, add or change kind first take in the focused
 * box and the open grid cell, then call the document. Changes of dataset state return through
 * listeners to Dugme_Durumu, which sets what may be pressed. The destructor unties all this before
 * it destroys the document.
 */
#include "stock/StokArtAzl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/Belge_Penceresi.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Hooks.h"
#include "data/Islem_Grid.h"
#include "data/Lot_Takibi.h"
#include "data/Stok_Fisi.h"
#include "data/Ticari_Belge.h"
#include "platform/ColorValue.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Names the window created last. The destructor clears it only when it still names the window
// being destroyed, so it can be null while an earlier window is open.
TFormStokArtAzl* FormStokArtAzl = nullptr;

namespace {

// The line grid's twenty designed columns; the kind's layout re-assigns them.
const char* const kColumns[] = {"Barkod",      "Mal_Kodu",    "Mal_Adi", "Miktar",       "Miktar_Birim",
                                "Fiyat",       "Fiyat_Kur",   "Depo",    "G_Tutar",      "Tutar",
                                "KDV_O",       "Kdv_Ekle",    "Kdv_Hes", "Indirim_Turu", "Indirim",
                                "Indirim_Kur", "Masraf_Turu", "Masraf",  "Masraf_Kur",   "Kalan_Kendi"};

// The kinds of the menu "STOK": item, caption, kind.
struct Tur {
  const char* item;
  const char* caption;
  // An address is held instead of a copy, so the table does not depend on the kind strings being
  // constructed before it; buildCommands reads them when a window is built.
  const QString* kind;
};
const Tur kTurler[] = {
    {"STOKARTIR1", "STOK ARTIR", &Islem_Stok_Artir},
    {"STOKAZALT1", "STOK AZALT", &Islem_Stok_Azalt},
    {"FRE1", "FİRE", &Islem_Fire},
    {"SARF1", "SARF", &Islem_Sarf},
    {"DEVR1", "DEVİR", &Islem_Devir},
};


// A total the slip only shows: never writable.
class TotalEdit : public DBNumberEdit {
 public:
  using DBNumberEdit::DBNumberEdit;

 protected:
  // The second flag goes on as false whatever is passed in, so editing the header does not open
  // these boxes for typing.
  void showState(bool enabled, bool) override { DBNumberEdit::showState(enabled, false); }
};

}  // namespace

TFormStokArtAzl::TFormStokArtAzl(QWidget* parent) : QWidget(parent), keys_(new CommandKeys(this)) {
  setObjectName(QStringLiteral("FormStokArtAzl"));
  setWindowTitle(QStringLiteral("Stok Artır/Azalt"));
  FormStokArtAzl = this;
  // The document must be made and bound before the handlers below are wrapped, because each
  // wrapper copies the handler that is installed at that moment.
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  belge->Pencereye_Bagla(this, TableIslem_Turu);

  // The slip's differences from the document's own header rules.
  Dataset& h = belge->TableSatis_Isl_Irs;
  // The capture copies the document's handler before the assignment replaces it, so the wrapper
  // calls the old one and not itself. The document's defaults are set first, and the slip's own
  // win where both set a field.
  h.onNewRecord = [this, engine = h.onNewRecord](Dataset& d) {
    if (engine) engine(d);
    Fis_Varsayilanlari(d);
  };
  // The slip's totals are worked out after the document's own rules have run, so they have the
  // last word on the values that are posted.
  h.beforePost = [this, engine = h.beforePost](Dataset& d) {
    if (engine) engine(d);
    Fis_Toplamlari(d);
  };
  // The amount with the slip's average VAT rate (Kdv of Kdv_Matrah).
  h.addCalculatedField(QStringLiteral("Islem_Toplam"), FieldType::Float);
  // With Kdv_Matrah 200, Kdv 36 and Toplam_Fiyat 150 the rate is 36 * 100 / 200 = 18, and
  // Islem_Toplam is 150 * 18 / 100 + 150 = 177. A zero or negative Kdv_Matrah gives rate 0, which
  // avoids the division and leaves Islem_Toplam equal to Toplam_Fiyat.
  h.onCalcFields = [engine = h.onCalcFields](Dataset& d) {
    if (engine) engine(d);
    const auto n = [&d](const char* f) { return d.field(QLatin1String(f)).asFloat(); };
    const double oran = n("Kdv_Matrah") > 0 ? n("Kdv") * 100 / n("Kdv_Matrah") : 0.0;
    d.field(QStringLiteral("Islem_Toplam")).setValue(n("Toplam_Fiyat") * oran / 100 + n("Toplam_Fiyat"));
  };
  // The company's formats before any box or grid binds, so the first paint has them.
  applyDocumentFormats(*belge);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* headerBox = new QWidget(this);
  buildHeader(headerBox);
  outer->addWidget(headerBox);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  QVector<GridColumn> columns;
  for (const char* f : kColumns) {
    GridColumn c{QString::fromLatin1(f)};
    c.name = QStringLiteral("DBGrid1") + c.fieldName;
    columns << c;
  }
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(&belge->TableSatis_Alt_Irs);
  // Lines whose VAT is not included are drawn in the settings' colour.
  DBGrid1->setRowTextColor([this](int row) -> QColor {
    // The value is read by row number because the grid also paints rows that are not the current
    // record. An empty colour leaves the row in the grid's own text colour.
    Dataset& s = belge->TableSatis_Alt_Irs;
    const Field* f = s.findField(QStringLiteral("Kdv_Dahil"));
    if (!f) return {};
    const int index = s.fields().indexOf(const_cast<Field*>(f));
    if (s.valueAt(row, index).toString() == QLatin1String("Dahil")) return {};
    // A setting that cannot be turned into a colour falls back to red.
    return colorvalue::toColor(QString::number(Ayar_Renk_Kodu)).value_or(QColor(Qt::red));
  });
  outer->addWidget(DBGrid1, 1);

  auto* totals = new QGridLayout;
  // The member is passed by reference and receives the new box, which is named after its field.
  // The caption goes in row 0 and the box below it in row 1 of the same column.
  const auto total = [&](DBEdit*& e, const char* field, const char* caption, int col, bool bold = false) {
    e = new TotalEdit(this);
    e->setObjectName(QString::fromLatin1(field));
    e->bind(&h, QString::fromLatin1(field));
    if (bold) {
      QFont font = e->font();
      font.setBold(true);
      e->setFont(font);
    }
    totals->addWidget(new QLabel(L(caption), this), 0, col);
    totals->addWidget(e, 1, col);
  };
  total(Toplam_Fiyat, "Toplam_Fiyat", "İşlem Tutar", 0);
  total(Toplam_Indirim, "Toplam_Indirim", "İşlem İndirim", 1);
  total(Toplam_Masraf, "Toplam_Masraf", "İşlem Masraf", 2);
  total(Kdv_Matrah, "Kdv_Matrah", "Kdv Matrahı", 3);
  total(Kdv, "Kdv", "Toplam Kdv", 4);
  total(Genel_Toplam, "Genel_Toplam", "Genel Toplam", 5, true);
  outer->addLayout(totals);

  // buildCommands appends to the layout made above and hands the header to the entry keys, so it
  // can run only after both exist.
  buildCommands();
  Giris_Kur();
  Detay_Kur();

  // The kind row is the window's kind: a move shows that kind's slips,
  // unless it follows the shown slip's own kind.
  kindListener_ = TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Scrolled && e != DataEvent::Opened) return;
    // An empty kind means that the list is closed or has no rows. Without switching_, the move
    // made in Kayit_Goster would replace the single slip just opened with the whole list of its
    // kind.
    if (switching_ || kind().isEmpty() || kind() == openedKind_) return;
    guard([this] { Turu_Ac(); });
  });
  // The state listeners are added after the controls, since Dugme_Durumu uses the buttons and most
  // of the actions without testing them for null.
  headerListener_ = h.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged) Dugme_Durumu();
  });
  lineListener_ = belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged) Dugme_Durumu();
  });
  Dugme_Durumu();
  resize(1020, 600);
  // Set on the application and not on the window, so that keys are seen before the focused child
  // handles them. The destructor has to take it off again.
  qApp->installEventFilter(this);
  // Going into the lines saves the header being typed; leaving them saves a
  // line that has an item and a quantity.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // Qt passes null for one side when the focus leaves or enters the application, so switching to
    // another program and back saves nothing here.
    if (!from || !to || !isAncestorOf(to)) return;
    const bool wasIn = DBGrid1->isAncestorOf(from), isIn = DBGrid1->isAncestorOf(to);
    // Not from a message that refused the header, or it would never end.
    if (!wasIn && isIn && isAncestorOf(from) && belge->TableSatis_Isl_Irs.editing())
      guard([this] { BitBtnKaydetClick(); });
    // A line without an item or with quantity 0 stays in editing instead of being posted and
    // refused.
    Dataset& s = belge->TableSatis_Alt_Irs;
    if (wasIn && !isIn && s.active() && s.editing() && !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() &&
        s.field(QStringLiteral("Miktar")).asFloat() > 0)
      guard([this, &s] {
        // The open cell is taken in before the post, or its text would be missing from the saved
        // line.
        DBGrid1->commitEditor();
        s.post();
      });
  });
}

TFormStokArtAzl::~TFormStokArtAzl() {
  // Whatever can still call into the window is cut first: the key filter and the focus signal,
  // then the dataset listeners. The document goes last, because the listeners and the grid refer
  // to its datasets.
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  TableIslem_Turu.removeListener(kindListener_);
  belge->TableSatis_Isl_Irs.removeListener(headerListener_);
  belge->TableSatis_Alt_Irs.removeListener(lineListener_);
  belge->TableSatis_Alt_Irs.removeListener(stokPanelListener_);
  // Deleted by hand because it was given the header as its main dataset; left to the parent's
  // clean-up, it would outlive that dataset.
  delete actions_;
  actions_ = nullptr;
  Detay_Birak();
  DBGrid1->setDataset(nullptr);
  belge.reset();
  if (FormStokArtAzl == this) FormStokArtAzl = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormStokArtAzl::buildHeader(QWidget* box) {
  Dataset* h = &belge->TableSatis_Isl_Irs;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  Tarih = new DBDateEdit(box);
  Tarih->setObjectName(QStringLiteral("Tarih"));
  Tarih->bind(h, QStringLiteral("Tarih"));
  Belge_No = new DBEdit(box);
  Belge_No->setObjectName(QStringLiteral("Belge_No"));
  Belge_No->bind(h, QStringLiteral("Belge_No"));
  Depo = new DBLookupCombo(box);
  Depo->setObjectName(QStringLiteral("Depo"));
  // The warehouse list is shared through DataModule2, so it is opened only if nobody has done so
  // yet. A failed open is caught here and does not stop the window from being built.
  if (!DataModule2->TableDepo.active()) guard([] { DataModule2->TableDepo.open(); });
  Depo->setList(&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo"));
  Depo->bind(h, QStringLiteral("Depo"));
  Aciklama = new DBMemo(box);
  Aciklama->setObjectName(QStringLiteral("Aciklama"));
  Aciklama->bind(h, QStringLiteral("Aciklama"));
  Aciklama->setMaximumHeight(60);
  grid->addWidget(new QLabel(QStringLiteral("Tarih"), box), 0, 0);
  grid->addWidget(Tarih, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Belge No"), box), 1, 0);
  grid->addWidget(Belge_No, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Depo"), box), 2, 0);
  grid->addWidget(Depo, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Açıklama"), box), 0, 2, Qt::AlignTop);
  grid->addWidget(Aciklama, 0, 3, 3, 1);
  grid->setColumnStretch(3, 1);
}

QAction* TFormStokArtAzl::Komut(const char* name, const char* caption, const char* keys, std::function<void()> run) {
  // Going through keys_ is what lets eventFilter find the command by its key. A null keys text
  // registers the command without a shortcut.
  return keys_->add(name, caption, keys, std::move(run));
}

void TFormStokArtAzl::buildCommands() {
  auto* bar = new QToolBar(QStringLiteral("Stok"), this);
  bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each call stores the new action in the member it is given, so an action has to be created
  // before the bar or menu that lists it.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = Komut(name, caption, keys, std::move(run)); };
  // Ctrl+F10, Esc, F11 and F7 are the entry keys below.
  command(Ekle1, "Ekle1", "Satır Ekle (Ins)", "Ins", [this] { Ekle1Click(); });
  command(Sil2, "Sil2", "Satır Sil (F10)", "F10", [this] { Sil2Click(); });
  command(Ara1, "Ara1", "Ara (F11)", nullptr, [this] { Ara1Click(); });
  command(Sil1, "Sil1", "Kayıt Sil (Ctrl+F10)", nullptr, [this] { Sil1Click(); });
  command(ptal1, "ptal1", "İptal (Esc)", nullptr, [this] { ptal1Click(); });
  command(TabloDzenle1, "TabloDzenle1", "Ta&blo Düzenle", nullptr, [this] { TabloDzenle1Click(); });
  command(StokKartnGster1, "StokKartnGster1", "Stok Kartı Göster", "Shift+F7", [this] { StokKartnGster1Click(); });
  command(HesapMakinasi1, "HesapMakinasi1", "Hesap Makinası", nullptr,
          [this] { calculateIntoField(this, focusWidget()); });
  command(Kapat1, "Kapat1", "Kapat", nullptr, [this] { close(); });
  // The bar in two rows, so that every command shows at the window's width:
  // the line and record commands above, the rest beside the buttons.
  bar->addActions({Ekle1, Sil2, Ara1, Sil1, ptal1});
  auto* bar2 = new QToolBar(QStringLiteral("Stok 2"), this);
  bar2->setObjectName(QStringLiteral("dxBarManager1Bar2"));
  bar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar2->addActions({TabloDzenle1, StokKartnGster1, HesapMakinasi1, Kapat1});

  command(DvizliFiyat1, "DvizliFiyat1", "Dövizli Fiyat", "Shift+F2", [this] { belge->Dovizli_Fiyat(this); });
  command(KurSistemi1, "KurSistemi1", "K&ur Bilgisi", "Ctrl+A", [this] { belge->Kur_Bilgisi(this); });
  command(IlemMenusu1, "IlemMenusu1", "İşlem Menüsü", "Ctrl+Z", [this] {
    const QRect g = geometry();
    PopupMenu1->popup(QPoint(qRound((g.top() + g.width()) / 2.0), qRound((g.left() + g.height()) / 2.0)));
  });

  // The kinds' menu "STOK", also the right-click menu of the window.
  PopupMenu1 = new QMenu(QStringLiteral("STOK"), this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  for (const Tur& t : kTurler) {
    QAction* a = PopupMenu1->addAction(L(t.caption));
    a->setObjectName(QString::fromLatin1(t.item));
    const QString k = *t.kind;
    connect(a, &QAction::triggered, this, [this, k] { guard([this, k] { Tur_Sec(k); }); });
  }
  PopupMenu1->addSeparator();
  QAction* cikis = PopupMenu1->addAction(QStringLiteral("ÇIKIŞ"));
  cikis->setObjectName(QStringLiteral("IKI1"));
  connect(cikis, &QAction::triggered, this, &QWidget::close);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

  // The commands on no bar.
  Islemler1 = new QMenu(QStringLiteral("İşlemler"), this);
  Islemler1->setObjectName(QStringLiteral("Islemler1"));
  Islemler1->addActions({DvizliFiyat1, KurSistemi1, IlemMenusu1});
  auto* more = new QToolButton(this);
  more->setObjectName(QStringLiteral("Islemler1Button"));
  more->setText(Islemler1->title());
  more->setMenu(Islemler1);
  more->setPopupMode(QToolButton::InstantPopup);

  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("&Kaydet (F2)"));
  // The cast holds only because the constructor has already given the window a QVBoxLayout;
  // another layout type there would have to be changed here too.
  auto* outer = static_cast<QVBoxLayout*>(layout());
  outer->addWidget(bar);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(bar2);
  bottom->addWidget(more);
  bottom->addStretch(1);
  bottom->addWidget(BitBtnYeni);
  bottom->addWidget(BitBtnKaydet);
  outer->addLayout(bottom);

  actions_ = new EntryActions(this);
  actions_->setMainDataset(&belge->TableSatis_Isl_Irs);
  actions_->adoptButton(EntryActions::New, BitBtnYeni);
  actions_->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions_->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions_->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // Cancel, delete and search test their action's state themselves, since the entry keys call
  // these functions directly. Without the test, Ctrl+F10 could delete a slip while its header is
  // still being typed.
  actions_->setAction(EntryActions::Cancel, [this] {
    if (ptal1->isEnabled()) ptal1Click();
  });
  actions_->setAction(EntryActions::Delete, [this] {
    if (Sil1->isEnabled()) Sil1Click();
  });
  actions_->setAction(EntryActions::Change, [this] { calculateIntoField(this, focusWidget()); });
  actions_->search = [this] {
    if (Ara1->isEnabled()) Ara1Click();
  };
  // EntryActions is given the header alone, so Dugme_Durumu runs after it to take the line's state
  // into account: a line being typed under a browsing header must also enable Save.
  actions_->afterUpdate = [this] { Dugme_Durumu(); };
}

bool TFormStokArtAzl::eventFilter(QObject* watched, QEvent* event) {
  // Qt offers a key first as ShortcutOverride and then as KeyPress, so both are handled; other
  // events pass on.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // The filter hears the keys of the whole application; a null result means that the key is not
  // for this window.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The entry keys get the first chance, then Ctrl+S, then the registered commands, so a key used
  // twice goes to the earlier one.
  if (Giris_Tuslari(focus, key)) return true;
  const QKeySequence pressed = CommandKeys::pressed(key);
  // Ctrl+S: the grid on the quantity.
  if (pressed == QKeySequence(Qt::CTRL | Qt::Key_S))
    return CommandKeys::take(event, [this] {
      DBGrid1->view()->setFocus();
      DBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
    });
  QAction* action = keys_->action(key);
  // Esc gives up a line typed under a browsing header; a cell editor keeps
  // its own Esc.
  const bool cellEditor = DBGrid1->isAncestorOf(focus) && focus != DBGrid1->view();
  // The extra case is narrow: the line is in editing, the header is not, and no command has
  // claimed the key. With the focus on the grid itself, Esc then runs ptal1, which cancels just
  // the line.
  if (!action && pressed == QKeySequence(Qt::Key_Escape) && !cellEditor && belge->TableSatis_Alt_Irs.editing() &&
      !belge->TableSatis_Isl_Irs.editing())
    action = ptal1;
  return CommandKeys::answer(event, action);
}

// ---------------------------------------------------------------------------
// The slip's header values

void TFormStokArtAzl::Fis_Varsayilanlari(Dataset& d) { stock_slip::headerDefaults(d); }

void TFormStokArtAzl::Fis_Toplamlari(Dataset& d) { stock_slip::headerTotals(*belge, d); }

// ---------------------------------------------------------------------------
// Kinds

QString TFormStokArtAzl::kind() const {
  // The cast only serves the reading calls below; nothing is changed. A closed or empty list gives
  // an empty string, which the listener takes as no kind.
  Dataset& k = const_cast<Dataset&>(TableIslem_Turu);
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

void TFormStokArtAzl::Turu_Ac() {
  const QString k = kind();
  // Noted before the slips are opened, so that a late event from the kind row finds the kind
  // already current and does not open them again.
  openedKind_ = k;
  // A header still being typed is thrown away here. Callers that want to keep it must save it
  // first, as Tur_Sec and BitBtnYeniClick do.
  if (belge->TableSatis_Isl_Irs.editing()) belge->TableSatis_Isl_Irs.cancel();
  // Kayit_No settles the order of slips with the same date. Only when Bugun is "True" is today's
  // date passed; otherwise the date is null.
  belge->Turu_Ac(k, QStringLiteral("Order By ") + Dialect::orderKey(QStringLiteral("Tarih")) + QStringLiteral(",Kayit_No"),
                 setting(QStringLiteral("Bugun")) == QLatin1String("True") ? QDate::currentDate() : QDate(), {}, true);
}

void TFormStokArtAzl::Kayit_Goster(qint64 kayitNo, qint64 satirNo) {
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  // The slip is opened before the kind is known, because the kind is read from the slip itself.
  belge->Kayit_Ac(kayitNo);
  Dataset& h = belge->TableSatis_Isl_Irs;
  const QString own = h.isEmpty() ? QString() : textOf(h, QStringLiteral("Islem_Turu"));
  if (!own.isEmpty() && own != kind()) {
    switching_ = true;
    TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), own);
    switching_ = false;
  }
  // Read back from the kind row and not taken from the slip, so it stays true to the row even if
  // the slip's kind was not found in the list.
  openedKind_ = kind();
  if (satirNo > 0) belge->TableSatis_Alt_Irs.locate(QStringLiteral("Kayit_No"), satirNo);
  Grid_Duzenle();
}

bool TFormStokArtAzl::Tur_Sec(const QString& newKind) {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // Pending entries must be settled before the kind row moves, because Turu_Ac cancels a header in
  // editing. A false answer leaves the window on its old kind.
  if (!belge->Bekleyenleri_Kaydet_Ya_Da_Birak()) return false;
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  // The move is made with the listener silenced and Turu_Ac is then called directly. The slips are
  // thus opened once, also when the chosen kind is the current one and the listener would have
  // done nothing.
  switching_ = true;
  const bool found = TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), newKind);
  switching_ = false;
  if (!found) return false;
  setWindowTitle(kind());
  Turu_Ac();
  Grid_Duzenle();
  return true;
}

void TFormStokArtAzl::STOKARTIR1Click() {
  guard([this] { Tur_Sec(Islem_Stok_Artir); });
}
void TFormStokArtAzl::STOKAZALT1Click() {
  guard([this] { Tur_Sec(Islem_Stok_Azalt); });
}
void TFormStokArtAzl::FRE1Click() {
  guard([this] { Tur_Sec(Islem_Fire); });
}
void TFormStokArtAzl::SARF1Click() {
  guard([this] { Tur_Sec(Islem_Sarf); });
}
void TFormStokArtAzl::DEVR1Click() {
  guard([this] { Tur_Sec(Islem_Devir); });
}

void TFormStokArtAzl::Grid_Duzenle() {
  // Collects Kisaltma from each row by number, which leaves the table's current record where it
  // is. A closed table gives an empty list, and the layout is applied all the same.
  QStringList codes;
  Dataset& r = belge->TableIslemKur;
  if (r.active())
    for (int i = 0; i < r.recordCount(); ++i)
      codes << r.valueAt(i, r.fields().indexOf(&r.field(QStringLiteral("Kisaltma")))).toString();
  ::Grid_Duzenle(*DBGrid1, kind(), codes);
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
}

// ---------------------------------------------------------------------------
// Commands

void TFormStokArtAzl::BitBtnYeniClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  // The list is reopened before the append; in the other order Turu_Ac would cancel the header
  // just started.
  Turu_Ac();
  belge->TableSatis_Isl_Irs.append();
  Tarih->setFocus();
}

void TFormStokArtAzl::BitBtnKaydetClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // After a successful save the focus goes to the first column of the current row, or of row 0 if
  // there is none. While quick barcode entry is open, the focus is left alone.
  if (belge->Baslik_Kaydet() && !belge->Hizli_Barkod_Acik()) {
    DBGrid1->view()->setFocus();
    const QModelIndex at = DBGrid1->view()->currentIndex();
    DBGrid1->view()->setCurrentIndex(DBGrid1->model()->index(at.isValid() ? at.row() : 0, 0));
  }
}

void TFormStokArtAzl::ptal1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  // The cell is closed first, so that no typed text can reach the line after it has been
  // cancelled.
  DBGrid1->commitEditor();
  // The line is given up before the header it belongs to. Each is tested on its own, so a line
  // under a browsing header can be cancelled alone.
  if (s.active() && s.editing()) s.cancel();
  if (h.editing()) h.cancel();
}

void TFormStokArtAzl::Sil1Click() { belge->Belge_Sil(); }

void TFormStokArtAzl::Ekle1Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // If the document adds no line, focus and column stay as they are and no item is asked for.
  if (!belge->Satir_Ekle()) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
  if (!belge->Hizli_Barkod_Acik()) Stok_Sec();
}

void TFormStokArtAzl::Sil2Click() {
  // Satir_Sil receives a way to drop a line being typed: the cell editor is closed, then the
  // line's edit is cancelled.
  Satir_Sil(*belge, [this] {
    DBGrid1->commitEditor();
    belge->TableSatis_Alt_Irs.cancel();
  });
}

void TFormStokArtAzl::Ara1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  WindowRequest r{QStringLiteral("TFormIslem_Ara")};
  r.showing = Showing::Modal;
  r.kind = kind();
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap m = chosen.toMap();
  const qint64 no = m.value(QStringLiteral("Kayit_No")).toLongLong();
  // A result without Kayit_No reads as 0, so it leaves the shown slips untouched.
  if (no <= 0) return;
  // The window then browses the kind's slips (of the chosen slip's day with
  // Sistem.Bugun) until the kind's slips are opened again.
  const bool bugun = setting(QStringLiteral("Bugun")) == QLatin1String("True");
  openedKind_ = kind();
  belge->Turu_Ac(kind(), QStringLiteral("Order By ") + Dialect::orderKey(QStringLiteral("Tarih")),
                 bugun ? m.value(QStringLiteral("Tarih")).toDate() : QDate());
  // Turu_Ac has just reopened the list, so the chosen slip must be looked up in it again.
  h.locate(QStringLiteral("Kayit_No"), no);
}

void TFormStokArtAzl::TabloDzenle1Click() {
  WindowRequest r{QStringLiteral("TFormIslem_Grid")};
  r.showing = Showing::Modal;
  r.kind = kind();
  r.owner = this;
  windows::exec(r);
  // The layout is applied again whichever way the editor was closed.
  Grid_Duzenle();
}

void TFormStokArtAzl::StokKartnGster1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active() || s.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormStokEkle")};
  r.showing = Showing::Modal;
  r.caption = QStringLiteral("Stok Kartı");
  // The line's item code is the request's key, so the quick card opens on the item of the current
  // line.
  r.key = textOf(s, QStringLiteral("Mal_Kodu"));
  r.owner = this;
  windows::exec(r);
}

// ---------------------------------------------------------------------------
// Command states

void TFormStokArtAzl::Dugme_Durumu() {
  // During these steps the document changes dataset states in passing. The buttons keep their last
  // state until a later call finds no step running.
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Iptal_Yurutme) || belge->suruyor(Belge_Islemi::Baslik_Sonrasi))
    return;
  // Browsing means that neither dataset is in editing. A line typed under a saved header therefore
  // enables Save and Cancel and disables search, delete, close and the layout editor.
  const bool browsing = !belge->TableSatis_Isl_Irs.editing() && !belge->TableSatis_Alt_Irs.editing();
  BitBtnYeni->setEnabled(true);
  BitBtnKaydet->setEnabled(!browsing);
  ptal1->setEnabled(!browsing);
  for (QAction* a : {Ara1, Sil1, Kapat1, TabloDzenle1}) a->setEnabled(browsing);
  // buildCommands does not make this action, so a state change can arrive while it is still null.
  if (SatirdaUrunAra1) SatirdaUrunAra1->setEnabled(browsing);
  Detay_Durumu();
}

// ---------------------------------------------------------------------------
// Closing

void TFormStokArtAzl::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  // Dugme_Durumu enables the Save button while the header or a line is in editing, so its state
  // tells whether there are changes to settle. The other two functions are the ways to settle
  // them: save, or give up.
  Degisiklik_Kapanisi([this] { return BitBtnKaydet->isEnabled(); },
                      [this] { guard([this] { BitBtnKaydetClick(); }); }, [this] { ptal1Click(); });
  event->accept();
  QWidget::closeEvent(event);
}
