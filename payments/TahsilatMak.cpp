/*
 * Runs the voucher window that books amounts against accounts in four kinds: debiting, crediting,
 * salaries and general expenses. The datasets and their rules sit in fis; the window lays controls
 * over them and sends keys, buttons and menu items through guard(). A kind has to be opened first
 * (turuAc or Tur_Ac), which brings its vouchers; what is then typed into header and line is
 * written by kaydet(). Commands such as new, search and navigation call bekleyenKaydet() first,
 * which ends them while something stays unsaved. Dataset listeners pass state changes on to
 * Buton_Durum() and formatlar(), and switching_ with openedKind_ keeps the kind listener from
 * opening a kind that is already being opened.
 */
#include "payments/TahsilatMak.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Satir_Secimi.h"
#include "data/SharedWindows.h"
#include "data/Ticari_Belge.h"
#include "payments/Tarih.h"
#include "payments/Ucret_Aktar.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set by the constructor, so a second window takes it over. The destructor clears it only when it
// still points at the window being destroyed, so closing the older of two leaves the newer one
// reachable.
TFormTahsilatMak* FormTahsilatMak = nullptr;

namespace {

// These texts serve both as the keys that select a kind in fis.Tur_Sec() and as the window's
// caption, so they must match the kind table's entries. A text the table lacks ends in the "İşlem
// türü bulunamadı" error.
const QString kBorclandir = QStringLiteral("Cari Borçlandır");
const QString kAlacaklandir = QStringLiteral("Cari Alacaklandır");
const QString kPersonel = QStringLiteral("Personel Maaş");
const QString kGider = QStringLiteral("Genel Giderler");

// A box that only shows its field: never writable, never focused by Tab.
template <class Base>
class ShowOnly : public Base {
 public:
  explicit ShowOnly(QWidget* parent) : Base(parent) { this->setFocusPolicy(Qt::ClickFocus); }

 protected:
  // The second flag is what makes a box writable. It is replaced by false whatever the dataset's
  // state, so putting the header into edit does not open the box for typing.
  void showState(bool enabled, bool) override { Base::showState(enabled, false); }
};

// The grid's columns, by position.
enum Kolon { KTarih, KVade, KCarKod, KAd, KSoyad, KMiktar, KDoviz, KAciklama };

// What the kind menu shows of the grid for each kind: the caption of the
// account column and which of Ad, Soyad, Doviz and Aciklama are shown.
struct KolonDuzeni {
  // A reference to one of the constants above, which live as long as the table does.
  const QString& kind;
  const char* hesapBasligi;
  bool ad, soyad, doviz, aciklama;
};
// The soyad value reaches further than the display: yeniSatir() and topluFisYaz() give a line
// today as its due date only while the surname column is shown. Changing it here therefore changes
// the due dates of new lines; as it stands the first two kinds get one and the last two do not.
const KolonDuzeni kDuzenler[] = {
    {kBorclandir, "Ad", true, true, false, false},
    {kAlacaklandir, "Ad", true, true, false, false},
    {kPersonel, "Ad", true, false, true, true},
    {kGider, "G. Gider", false, false, true, true},
};

// A closed dataset or a field it lacks is skipped silently, so callers may name fields without
// testing for them first.
void setFormat(Dataset& d, const char* name, const QString& format) {
  if (!d.active()) return;
  if (Field* f = d.findField(QLatin1String(name))) f->displayFormat = format;
}

// Only an expense carries a VAT rate, which the VAT reports read: the rate
// column (F5 picks from the rate codes) is the grid's last while the window
// is on the expenses, whichever way it came to them (a menu command, the
// kind menu, an opener), and no column at all, not even a hidden one, on the
// other kinds.
void showVatColumn(DataGrid* grid, const QString& kind) {
  if (!grid) return;
  QVector<GridColumn> columns = grid->columns();
  const auto at = std::find_if(columns.begin(), columns.end(),
                               [](const GridColumn& c) { return c.fieldName == QLatin1String("Kdv"); });
  const bool has = at != columns.end();
  // Nothing is done when the column's presence already fits the kind, so switching between two
  // kinds other than the expenses does not set the columns anew.
  if (has == (kind == kGider)) return;
  if (has) {
    columns.erase(at);
  } else {
    GridColumn c{QStringLiteral("Kdv")};
    c.caption = QStringLiteral("Kdv");
    c.width = 50;
    c.name = QStringLiteral("DBGrid1Kdv");
    // Appended at the end on purpose: Kolon_Duzeni() and yeniSatir() address the columns by
    // position, and a column put in earlier would shift the ones they mean.
    columns << c;
  }
  grid->setColumns(columns);
}

// False for a null field, so the result of currentField() can be passed unchecked.
bool sameField(const Field* f, const char* name) {
  return f && f->fieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The order of the steps counts: the listeners are added before the controls bind, EntryActions
// receives its buttons after buildControls() made them, and the key filter comes last because it
// uses DBGrid1 on the keys it sees.
TFormTahsilatMak::TFormTahsilatMak(QWidget* parent) : QWidget(parent), fis(DataModule1->ADOZNT) {
  setObjectName(QStringLiteral("FormTahsilatMak"));
  setWindowTitle(kBorclandir);
  FormTahsilatMak = this;
  windows::publishDataset(this, QStringLiteral("TableIslem_Turu"), &fis.TableIslem_Turu);
  windows::publishDataset(this, QStringLiteral("TableTahsilatMak"), &fis.TableTahsilatMak);
  windows::publishDataset(this, QStringLiteral("TableTahsilat_Alt"), &fis.TableTahsilat_Alt);
  windows::publishDataset(this, QStringLiteral("TableTahsilatKur"), &fis.TableTahsilatKur);

  // A code the register lacks, typed into a line, is asked for.
  fis.Cari_Sec = [this](const QString&) { return hesapSec(); };

  // The kind row is the window's kind: a move to another kind (an opener
  // locating it) shows that kind's oldest voucher.
  kindListener_ = fis.TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Scrolled && e != DataEvent::Opened) return;
    // turuAc() and Tur_Ac() set switching_ while they move the kind row themselves; without the
    // test their own move would come back here and open the kind a second time. A row that names
    // the kind already open is ignored too, so the voucher shown stays where it is.
    if (switching_ || kind().isEmpty() || kind() == openedKind_) return;
    guard([this] { turuAc(); });
  });
  // Made before the controls bind, so that the formats are set before they
  // show a voucher.
  headerListener_ = fis.TableTahsilatMak.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) formatlar();
    // Events that arrive before the buttons exist do no harm, as Buton_Durum() returns at once
    // while BitBtn1 is null.
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  lineListener_ = fis.TableTahsilat_Alt.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) formatlar();
    if (e == DataEvent::Posted) {
      // The remembered column is taken and cleared in one step, so it serves a single save; a
      // later save without typing in between finds it empty and leaves the cursor alone.
      const QString kolon = std::exchange(yazilanKolon_, QString());
      QWidget* focus = QApplication::focusWidget();
      // The cursor returns to the column only while the focus is inside the grid. A save caused by
      // going to a button must not pull the focus back.
      if (!kolon.isEmpty() && focus && DBGrid1->isAncestorOf(focus)) gridAlanina(kolon);
    }
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
  });

  buildControls();
  buildMenu();

  actions_ = new EntryActions(this);
  actions_->setMainDataset(&fis.TableTahsilatMak);
  // The positions follow the handlers set below: new, save, change, delete, cancel, and last the
  // close button. The change position is null because the window has no such button.
  actions_->adoptButtons(BitBtn1, BitBtn4, nullptr, BitBtn2, BitBtn6, BitBtn10);
  actions_->setAction(EntryActions::New, [this] { BitBtn1Click(); });
  actions_->setAction(EntryActions::Save, [this] { BitBtn4Click(); });
  // The window has no change command: the header is never typed into.
  actions_->setAction(EntryActions::Change, [] {});
  actions_->setAction(EntryActions::Delete, [this] { BitBtn2Click(); });
  actions_->setAction(EntryActions::Cancel, [this] { BitBtn6Click(); });
  // Runs after EntryActions has updated its buttons, so the window's own rule has the last word;
  // that rule looks at the lines as well as at the header set as the main dataset.
  actions_->afterUpdate = [this] { Buton_Durum(); };

  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Genel_Ara(); }); });
  // The column a line is typed in; its save reads the lines again, and the
  // grid that has the focus stands on that column again afterwards.
  connect(DBGrid1->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    Dataset& s = fis.TableTahsilat_Alt;
    // Only moves made while a line is being edited are remembered; walking through browsed lines
    // leaves yazilanKolon_ as it is.
    if (!s.active() || !s.editing()) return;
    if (const Field* f = DBGrid1->currentField()) yazilanKolon_ = f->fieldName();
  });
  // Going into the lines from another control of the window saves the
  // header being typed; leaving them for another control of the window
  // saves the line being typed. The focus coming back to the lines from a
  // message that refused the header (or from another window) saves
  // nothing: the header would be refused again at once, and its message
  // would never end.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    if (!to || !isAncestorOf(to)) return;
    // Both flags need a start and an end within this window on different sides of the grid's
    // border. Going from the grid's view into one of its cell editors sets neither, because both
    // belong to the grid, so opening a cell saves nothing.
    const bool intoGrid = DBGrid1->isAncestorOf(to) && from && isAncestorOf(from) && !DBGrid1->isAncestorOf(from);
    const bool outOfGrid = !DBGrid1->isAncestorOf(to) && from && DBGrid1->isAncestorOf(from);
    Dataset& s = fis.TableTahsilat_Alt;
    if (intoGrid && fis.TableTahsilatMak.editing()) guard([this] { kaydet(); }, ShowAs::Warning);
    if (outOfGrid && s.active() && s.editing()) guard([this] { kaydet(); }, ShowAs::Warning);
  });

  setFixedSize(901, 549);
  Buton_Durum();
  // Keys go to whichever child has the focus, so the filter sits on the application; eventFilter()
  // narrows it down to this window again.
  qApp->installEventFilter(this);
}

// The key filter and the focus connection are cut first, because deleting the children can move
// the focus and would call back into a half-destroyed window. The children are deleted by hand
// since QWidget would do it only in its own destructor, after the member fis and its datasets are
// gone.
TFormTahsilatMak::~TFormTahsilatMak() {
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  fis.Cari_Sec = nullptr;
  fis.TableIslem_Turu.removeListener(kindListener_);
  fis.TableTahsilatMak.removeListener(headerListener_);
  fis.TableTahsilat_Alt.removeListener(lineListener_);
  // EntryActions holds pointers to the buttons and to the header dataset, so it goes before either
  // of them.
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  if (FormTahsilatMak == this) FormTahsilatMak = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormTahsilatMak::buildControls() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  // Left: the voucher's number, the lines, the total.
  auto* left = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  DBEdit1 = new ShowOnly<DBEdit>(this);
  DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
  DBEdit1->bind(&fis.TableTahsilatMak, QStringLiteral("Kayit_No"));
  DBEdit1->setMaximumWidth(120);
  Label1 = namedLabel(this, "Label1", QStringLiteral("Seri Numarası"));
  Label1->setBuddy(DBEdit1);
  top->addWidget(Label1);
  top->addWidget(DBEdit1);
  top->addStretch(1);
  left->addLayout(top);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The first eight entries must keep the order of the Kolon enumeration, which other methods use
  // as indexes into the grid's columns. New columns belong after "Aciklama"; an entry without a
  // last value is shown.
  const struct {
    const char *field, *caption;
    int width;
    bool readOnly;
    bool shown = true;
  } columns[] = {
      {"Tarih", "Tarih", 73, false},       {"Vade_Tarihi", "Vade Tarihi", 78, false},
      {"Car_Kod", "Cari Kod", 108, false}, {"Ad", "Ad", 104, true},
      {"Soyad", "Soyad", 107, true},       {"Miktar", "Miktar", 75, false},
      {"Doviz", "Döviz", 0, false},        {"Aciklama", "Açıklama", 263, false},
      // The settlement and the second account, under "Görünmeyen Alanlar"
      // of the header's menu, each with its F5 picker.
      {"Odeme_Sekli", "Ödeme Şekli", 90, false, false},
      {"Banka_Hesap", "Banka Hesabı", 110, false, false},
      {"Gider_Yap_Car_Kod", "Gideri Yapan Cari", 110, false, false},
      {"Muhasebe_Kodu", "Muhasebe Kodu", 100, false, false},
      {"Krs_Muhs_Kodu", "Karşı Muh. Kodu", 100, false, false},
  };
  // A date shows whole in the font of this system.
  const int tarihGenisligi = fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 24;
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g{QString::fromLatin1(c.field)};
    // Captions hold Turkish letters and are read as UTF-8; the field names are plain ASCII, for
    // which Latin-1 is enough.
    g.caption = QString::fromUtf8(c.caption);
    // Applies to "Tarih" and "Vade_Tarihi", the two names that contain the word. If the sample
    // date measures 60 pixels, the text width with its margin is 84 and wins over the table's 73
    // and 78; a narrow font leaves the table's widths in place.
    g.width = g.fieldName.contains(QLatin1String("Tarih")) ? std::max(c.width, tarihGenisligi) : c.width;
    g.readOnly = c.readOnly;
    // The names and codes the register gives stand on light yellow.
    if (c.readOnly) g.background = 0xFFFFFFE1u;
    g.name = QStringLiteral("DBGrid1") + g.fieldName;
    g.visible = c.shown;
    grid << g;
  }
  DBGrid1->setColumns(grid);
  QFont bold = DBGrid1->view()->horizontalHeader()->font();
  bold.setBold(true);
  DBGrid1->view()->horizontalHeader()->setFont(bold);
  DBGrid1->setDataset(&fis.TableTahsilat_Alt);
  left->addWidget(DBGrid1, 1);

  auto* bottom = new QHBoxLayout;
  DBEdit2 = new ShowOnly<DBNumberEdit>(this);
  DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
  DBEdit2->bind(&fis.TableTahsilatMak, QStringLiteral("GToplam"));
  QFont total = DBEdit2->font();
  total.setBold(true);
  DBEdit2->setFont(total);
  DBEdit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DBEdit2->setStyleSheet(QStringLiteral("QLineEdit { background-color: red; color: white; }"));
  DBEdit2->setMinimumWidth(160);
  Label2 = namedLabel(this, "Label2", QStringLiteral("Genel Toplam"));
  Label2->setBuddy(DBEdit2);
  bottom->addStretch(1);
  bottom->addWidget(Label2);
  bottom->addWidget(DBEdit2);
  left->addLayout(bottom);
  outer->addLayout(left, 1);

  // Right: the commands.
  auto* right = new QVBoxLayout;
  // Takes the member by reference, so one call both fills the pointer and hands the button to
  // addWidget().
  const auto button = [this](QWidget* parent, QPushButton*& b, const char* name, const char* caption) {
    b = namedButton(parent, name, QString::fromUtf8(caption));
    return b;
  };
  GroupBox1 = new QGroupBox(QStringLiteral("Genel Liste"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* genel = new QVBoxLayout(GroupBox1);
  genel->addWidget(button(GroupBox1, BitBtn1, "BitBtn1", "Yeni (F8)"));
  genel->addWidget(button(GroupBox1, BitBtn2, "BitBtn2", "Sil (Ctrl+F10)"));
  right->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("Alt Kayıtlar"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* alt = new QVBoxLayout(GroupBox2);
  alt->addWidget(button(GroupBox2, BitBtn3, "BitBtn3", "Satır Ekle (Ins)"));
  alt->addWidget(button(GroupBox2, BitBtn4, "BitBtn4", "Kaydet (F2)"));
  alt->addWidget(button(GroupBox2, BitBtn5, "BitBtn5", "Satır Sil (F10)"));
  alt->addWidget(button(GroupBox2, BitBtn6, "BitBtn6", "İptal (Esc)"));
  right->addWidget(GroupBox2);

  auto* nav = new QHBoxLayout;
  const struct {
    QToolButton** button;
    const char *name, *text, *tip, *yon;
  } gezinti[] = {
      {&SpeedButton1, "SpeedButton1", "|◀", "İlk Kayıt", "nbFirst"},
      {&SpeedButton2, "SpeedButton2", "◀", "Önceki Kayıt", "nbPrior"},
      {&SpeedButton3, "SpeedButton3", "▶", "Sonraki Kayıt", "nbNext"},
      {&SpeedButton4, "SpeedButton4", "▶|", "Son Kayıt", "nbLast"},
  };
  for (const auto& g : gezinti) {
    *g.button = speedButton(this, g.name, QString::fromUtf8(g.text), QString::fromUtf8(g.tip));
    // g refers into an array local to this method, so the click handler carries its own copy of
    // the direction.
    const QString yon = QString::fromLatin1(g.yon);
    connect(*g.button, &QToolButton::clicked, this, [this, yon] { guard([this, yon] { Gezin(yon); }); });
    nav->addWidget(*g.button);
  }
  right->addLayout(nav);
  // While ticked, Gezin() moves among the lines of the current line's account instead of from
  // voucher to voucher.
  CheckBox1 = new QCheckBox(QStringLiteral("Kayıt Kilitle"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setFocusPolicy(Qt::ClickFocus);
  right->addWidget(CheckBox1);

  right->addWidget(button(this, BitBtn7, "BitBtn7", "Genel Ara (F5)"));
  right->addWidget(button(this, BitBtn8, "BitBtn8", "&Ara (F11)"));
  right->addWidget(button(this, BitBtn9, "BitBtn9", "Cari (F12)"));
  right->addWidget(button(this, BitBtn10, "BitBtn10", "&Kapat (Esc)"));
  right->addStretch(1);
  right->addWidget(button(this, BitBtn12, "BitBtn12", "Veri Al"));
  right->addWidget(button(this, BitBtn11, "BitBtn11", "Kayıtları Gözden Geçir"));
  right->addWidget(button(this, BitBtn13, "BitBtn13", "Eski Muhasebe Kayıtları Sil"));
  // These three stay hidden until Ctrl+F7 shows them (eventFilter); nothing here hides them again
  // while the window lives.
  for (QPushButton* b : {BitBtn11, BitBtn12, BitBtn13}) b->setVisible(false);
  auto* rightBox = new QWidget(this);
  rightBox->setObjectName(QStringLiteral("Panel1"));
  rightBox->setLayout(right);
  rightBox->setFixedWidth(190);
  outer->addWidget(rightBox);

  const auto on = [this](QPushButton* b, void (TFormTahsilatMak::*click)()) {
    connect(b, &QPushButton::clicked, this, [this, click] { guard([this, click] { (this->*click)(); }); });
  };
  // BitBtn1, BitBtn2, BitBtn4, BitBtn6 and BitBtn10 are absent from this list because the
  // constructor hands them to EntryActions, together with the handlers for new, delete, save and
  // cancel.
  on(BitBtn3, &TFormTahsilatMak::BitBtn3Click);
  on(BitBtn5, &TFormTahsilatMak::BitBtn5Click);
  on(BitBtn7, &TFormTahsilatMak::Genel_Ara);
  on(BitBtn8, &TFormTahsilatMak::BitBtn8Click);
  on(BitBtn9, &TFormTahsilatMak::BitBtn9Click);
  on(BitBtn11, &TFormTahsilatMak::BitBtn11Click);
  on(BitBtn12, &TFormTahsilatMak::BitBtn12Click);
  on(BitBtn13, &TFormTahsilatMak::BitBtn13Click);
}

void TFormTahsilatMak::buildMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->setTitle(QStringLiteral("CARİ"));
  QFont large = PopupMenu1->font();
  large.setBold(true);
  large.setPointSizeF(large.pointSizeF() * 1.4);
  PopupMenu1->setFont(large);
  const auto item = [this](QAction*& a, const char* name, const char* caption, void (TFormTahsilatMak::*click)()) {
    a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, click] { guard([this, click] { (this->*click)(); }); });
  };
  item(CARBORLANDIR1, "CARBORLANDIR1", "CARİ BORÇLANDIR", &TFormTahsilatMak::CARBORLANDIR1Click);
  item(CARALACAKLANDIR1, "CARALACAKLANDIR1", "CARİ ALACAKLANDIR", &TFormTahsilatMak::CARALACAKLANDIR1Click);
  PopupMenu1->addSeparator();
  item(PERSONELMAAIDEME1, "PERSONELMAAIDEME1", "PERSONEL MAAŞI ÖDEME", &TFormTahsilatMak::PERSONELMAAIDEME1Click);
  item(GENELGDERLER1, "GENELGDERLER1", "GENEL GİDERLER", &TFormTahsilatMak::GENELGDERLER1Click);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position in window coordinates, while popup() expects screen coordinates.
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

// Called when either dataset opens and again at the first show. setFormat() skips the one that is
// still closed, so it does not matter which opens first.
void TFormTahsilatMak::formatlar() {
  // Amounts with thousands: the lines to two places, the total to one.
  setFormat(fis.TableTahsilat_Alt, "Miktar", QStringLiteral("#,##0.00"));
  Dataset& h = fis.TableTahsilatMak;
  for (const char* n : {"GToplam", "KDVToplam", "Kdv"}) setFormat(h, n, QStringLiteral("#,##0.0"));
  // The total may have been shown before its format was set.
  if (DBEdit2 && h.active())
    DBEdit2->setText(h.isEmpty() ? QString() : h.field(QStringLiteral("GToplam")).displayText());
}

// ---------------------------------------------------------------------------
// Kinds and the grid

QString TFormTahsilatMak::kind() const { return fis.kind(); }

// Opens the kind the kind table stands on, or "Cari Borçlandır" when there is none. Unlike
// Tur_Sec() it saves nothing and leaves caption and column layout alone, apart from the VAT
// column.
void TFormTahsilatMak::turuAc() {
  const QString k = kind().isEmpty() ? kBorclandir : kind();
  switching_ = true;
  // The reset is tied to the scope because the next line can throw; a flag left at true would make
  // the kind listener ignore later moves.
  const auto reset = qScopeGuard([this] { switching_ = false; });
  if (!fis.Tur_Sec(k)) throw UserError(QStringLiteral("İşlem türü bulunamadı: ") + k, QStringLiteral("İşlem Türü"));
  // Set only after the kind has opened, so a failed attempt does not count as open and can be
  // repeated.
  openedKind_ = k;
  showVatColumn(DBGrid1, k);
}

// Does the same as turuAc() for a given kind but reports failure by its result, leaving the
// message to the caller. Called with the current kind it loads that kind afresh, which
// BitBtn11Click() and BitBtn13Click() use when their voucher cannot be reopened.
bool TFormTahsilatMak::Tur_Ac(const QString& newKind) {
  switching_ = true;
  const auto reset = qScopeGuard([this] { switching_ = false; });
  if (!fis.Tur_Sec(newKind)) return false;
  openedKind_ = newKind;
  showVatColumn(DBGrid1, newKind);
  return true;
}

bool TFormTahsilatMak::Tur_Sec(const QString& newKind) {
  Dataset& h = fis.TableTahsilatMak;
  Dataset& s = fis.TableTahsilat_Alt;
  // Text still sitting in a box or cell is handed over first, so that the editing() tests below
  // judge what was really typed.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  const QString soru = QStringLiteral("Değişiklikleri Kaydetmek İstiyormusunuz...?");
  const QString baslik = QStringLiteral("Kayıt Değişikliği");
  // What is pending is saved; what stays unsaved is kept on Yes (and the
  // kind with it) or given up on No.
  if (h.editing()) {
    // guard() shows a refusal and returns instead of passing the exception on, so success is read
    // from the dataset: if it is still in edit, the save failed and the user is asked.
    guard([this] { kaydet(); }, ShowAs::Warning);
    if (h.editing()) {
      if (dialogs::question(soru, baslik) == dialogs::Answer::Yes) return false;
      h.cancel();
    }
  }
  // The line is tested separately, because a header that was saved can still leave a line that was
  // refused.
  if (s.active() && s.editing()) {
    guard([this] { kaydet(); }, ShowAs::Warning);
    if (s.editing()) {
      if (dialogs::question(soru, baslik) == dialogs::Answer::Yes) return false;
      s.cancel();
    }
  }
  // A kind the workstation's table lacks keeps the window as it is, its
  // caption included.
  if (!Tur_Ac(newKind))
    throw UserError(QStringLiteral("İşlem türü bulunamadı: ") + newKind, QStringLiteral("İşlem Türü"));
  // The layout and the caption follow only once the kind has opened; changed earlier, they would
  // name a kind whose vouchers are not shown if the opening fails.
  Kolon_Duzeni(newKind);
  setWindowTitle(newKind);
  // Shown modally, the window sits in a dialog of its own that bears its caption.
  if (auto* host = qobject_cast<QDialog*>(parentWidget())) host->setWindowTitle(windowTitle());
  Grid_Duzenle();
  return true;
}

// guard() is used here as well as in the menu's connection, so a caller other than the menu also
// gets a message rather than an exception. A false from Tur_Sec() needs no handling: the window
// then simply keeps its kind.
void TFormTahsilatMak::CARBORLANDIR1Click() {
  guard([this] { Tur_Sec(kBorclandir); });
}
void TFormTahsilatMak::CARALACAKLANDIR1Click() {
  guard([this] { Tur_Sec(kAlacaklandir); });
}
void TFormTahsilatMak::PERSONELMAAIDEME1Click() {
  guard([this] { Tur_Sec(kPersonel); });
}
void TFormTahsilatMak::GENELGDERLER1Click() {
  guard([this] { Tur_Sec(kGider); });
}

// Sets the layout from the matching kDuzenler entry; a kind without an entry leaves the columns
// unchanged. For "Genel Giderler", for example, the account column is headed "G. Gider", name and
// surname disappear, and currency and description appear.
void TFormTahsilatMak::Kolon_Duzeni(const QString& newKind) {
  for (const KolonDuzeni& d : kDuzenler) {
    if (d.kind != newKind) continue;
    QVector<GridColumn> columns = DBGrid1->columns();
    // KAciklama is the highest index used below, at 7, so at least eight columns are needed; with
    // fewer the indexing would run past the end.
    if (columns.size() <= KAciklama) return;
    columns[KCarKod].caption = QString::fromUtf8(d.hesapBasligi);
    columns[KAd].visible = d.ad;
    columns[KSoyad].visible = d.soyad;
    columns[KDoviz].visible = d.doviz;
    columns[KAciklama].visible = d.aciklama;
    DBGrid1->setColumns(columns);
    return;
  }
}

void TFormTahsilatMak::Grid_Duzenle() {
  // The grid's columns are fixed; the kind menu and the openers arrange
  // them. Nothing is changed here.
}

// ---------------------------------------------------------------------------
// Saving

void TFormTahsilatMak::kaydet() {
  // Open editors are emptied into the datasets first, otherwise fis.Kaydet() would write the
  // values from before the last typing.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  try {
    fis.Kaydet();
  } catch (const UserError&) {
    // The cursor is put on the refused column before the exception goes on, so it already stands
    // there when the caller's guard() deals with the refusal. Rethrowing is what stops a command
    // that called for the save.
    reddedilenSutun();
    throw;
  } catch (const Abort&) {
    reddedilenSutun();
    throw;
  }
}

// After a normal return neither the header nor a line is in edit, and the callers rely on this
// before they move to another voucher. A refused save leaves by kaydet()'s exception.
void TFormTahsilatMak::bekleyenKaydet() {
  Dataset& h = fis.TableTahsilatMak;
  Dataset& s = fis.TableTahsilat_Alt;
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (h.editing() || (s.active() && s.editing())) kaydet();
  // Covers a save that returned without an exception and still left something in edit; aborting
  // here keeps the calling command from going on over it.
  if (h.editing() || (s.active() && s.editing())) abortOperation();
}

void TFormTahsilatMak::reddedilenSutun() {
  const QString alan = fis.Reddedilen_Alan;
  if (alan.isEmpty()) return;
  const QVector<GridColumn> columns = DBGrid1->columns();
  for (const GridColumn& c : columns) {
    if (c.fieldName.compare(alan, Qt::CaseInsensitive) != 0) continue;
    // A refused field whose column is hidden cannot take the cursor, so the focus stays where it
    // was and only the message tells the user.
    if (!c.visible) return;
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(c.fieldName);
    return;
  }
}

void TFormTahsilatMak::gridAlanina(const char* field) { gridAlanina(QString::fromLatin1(field)); }

// A hidden column is left alone, focus included. The name is compared with exact case here, unlike
// in reddedilenSutun().
void TFormTahsilatMak::gridAlanina(const QString& name) {
  for (const GridColumn& c : DBGrid1->columns())
    if (c.fieldName == name && !c.visible) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(name);
}

void TFormTahsilatMak::yeniSatir() {
  fis.Satir_Ekle();
  Dataset& s = fis.TableTahsilat_Alt;
  // With the surname column shown, a new line falls due today.
  const QVector<GridColumn> columns = DBGrid1->columns();
  // The state is tested because Satir_Ekle() need not leave a new line behind. On "Cari
  // Borçlandır" the surname is shown and the line gets today at midnight; on "Personel Maaş" it is
  // hidden and the due date stays as Satir_Ekle() left it.
  if (s.state() == DatasetState::Insert && columns.size() > KSoyad && columns[KSoyad].visible)
    s.field(QStringLiteral("Vade_Tarihi")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
  // An opener can add the line before the window is shown; the focus is then set by showEvent(),
  // on the amount.
  if (isVisible()) gridAlanina("Tarih");
}

// ---------------------------------------------------------------------------
// Commands

void TFormTahsilatMak::BitBtn1Click() {
  // Must come first: Yeni() starts another header, and a refused save has to stop the command
  // while the old voucher is still current.
  bekleyenKaydet();
  fis.Yeni();
  yeniSatir();
  // The empty argument says that there is no earlier account to return to if the picker is
  // cancelled.
  Cari_Sec(QString());
}

void TFormTahsilatMak::BitBtn2Click() {
  if (fis.kayitNo() <= 0) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::No)
    return;
  fis.Fis_Sil();
}

void TFormTahsilatMak::BitBtn3Click() {
  Dataset& s = fis.TableTahsilat_Alt;
  // Without a stored voucher there is nothing to hang a line on. A header still in edit passes,
  // since bekleyenKaydet() saves it before the line is added.
  if (fis.kayitNo() <= 0 && !fis.TableTahsilatMak.editing())
    throw UserError(QStringLiteral("Öncelikle İşlem Yapacağınız Cari Kartı Belirtiniz...!"),
                    QStringLiteral("Cari Kart Belirtim"));
  bekleyenKaydet();
  if (s.active() && s.editing()) return;
  yeniSatir();
  Cari_Sec(QString());
}

void TFormTahsilatMak::BitBtn4Click() { kaydet(); }

void TFormTahsilatMak::BitBtn5Click() {
  Dataset& s = fis.TableTahsilat_Alt;
  // A line in edit is not deleted; it has to be saved or cancelled first, which Buton_Durum() also
  // shows by disabling the button.
  if (!s.active() || s.isEmpty() || s.editing()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::No)
    return;
  fis.Satir_Sil();
}

void TFormTahsilatMak::BitBtn6Click() {
  Dataset& h = fis.TableTahsilatMak;
  Dataset& s = fis.TableTahsilat_Alt;
  // The open cell is closed before the cancel, so that its text cannot arrive in the line
  // afterwards and is dropped with the rest. The line is then given up before the header it
  // belongs to.
  DBGrid1->commitEditor();
  if (s.active() && s.editing()) s.cancel();
  if (h.editing()) h.cancel();
}

void TFormTahsilatMak::BitBtn8Click() {
  bekleyenKaydet();
  WindowRequest r{QStringLiteral("TFormTahMakAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = kind();
  r.caption = kind() + QStringLiteral(" Ara");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap line = chosen.toMap();
  // The search returns the line found as a map: Makbuz_No names the voucher to open and Kayit_No
  // the line within it. A missing value converts to 0, and without a voucher number nothing is
  // opened.
  const qint64 makbuzNo = line.value(QStringLiteral("Makbuz_No")).toLongLong();
  if (makbuzNo > 0) fis.Fis_Ac(makbuzNo, line.value(QStringLiteral("Kayit_No")).toLongLong());
}

void TFormTahsilatMak::BitBtn9Click() {
  Dataset& s = fis.TableTahsilat_Alt;
  // A line being entered into an otherwise empty voucher counts as well, so its account is used
  // even before the first save. With no line the code passed on is empty.
  const QString cari = s.active() && (!s.isEmpty() || s.editing()) ? textOf(s, QStringLiteral("Car_Kod")) : QString();
  DataModule1->Cari_Bakiye_Ac(cari, QString(), QString());
}

void TFormTahsilatMak::BitBtn11Click() {
  bekleyenKaydet();
  // The number is noted before the run, because the run may leave the datasets elsewhere. The same
  // voucher is reopened afterwards; if there was none, or it can no longer be opened, the kind is
  // loaded anew.
  const qint64 shown = fis.kayitNo();
  fis.Kayitlari_Gozden_Gecir();
  if (shown <= 0 || !fis.Fis_Ac(shown)) Tur_Ac(kind());
  dialogs::information(QStringLiteral("İşlem Bitti"));
}

void TFormTahsilatMak::BitBtn12Click() {
  // The fee receipts of an Access file into vouchers of the kind shown; the
  // import ends on the last voucher it wrote.
  bekleyenKaydet();
  Ucret_Veri_Al(fis, this);
}

void TFormTahsilatMak::BitBtn13Click() {
  bekleyenKaydet();
  // Works as in BitBtn11Click(): note the voucher, run, and return to it or else reload the kind.
  const qint64 shown = fis.kayitNo();
  fis.Eski_Muhasebe_Kayitlari_Sil();
  if (shown <= 0 || !fis.Fis_Ac(shown)) Tur_Ac(kind());
  dialogs::information(QStringLiteral("İşlem Bitti"));
}

void TFormTahsilatMak::Gezin(const QString& yon) {
  // Needed although the buttons have states of their own: Buton_Durum() leaves the four arrows
  // enabled while only the header is in edit, and that header is saved here before the move.
  bekleyenKaydet();
  Dataset& s = fis.TableTahsilat_Alt;
  if (CheckBox1->isChecked()) {
    // Among the lines of the current line's account; nothing without one.
    if (s.active() && !s.isEmpty()) fis.Kilitli_Git(yon);
    return;
  }
  if (yon == QLatin1String("nbFirst"))
    fis.Ilk();
  else if (yon == QLatin1String("nbPrior"))
    fis.Onceki();
  else if (yon == QLatin1String("nbNext"))
    fis.Sonraki();
  else
    fis.Son();
}

// ---------------------------------------------------------------------------
// Pickers

QString TFormTahsilatMak::hesapSec() {
  // Returns the chosen account's code, or an empty string when the picker was cancelled or gave no
  // row. Only salaries and expenses name a kind to the picker; the two account kinds leave it
  // unset.
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  if (kind() == kPersonel)
    r.kind = QStringLiteral("Personel");
  else if (kind() == kGider)
    r.kind = kGider;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return {};
  return chosen.toMap().value(QStringLiteral("Cari_Kod")).toString();
}

// Asks for an account and writes its code into the current line. If the picker is cancelled, a new
// line's account is emptied, a line in edit gets onceki back when that is not empty, and a browsed
// line stays untouched.
void TFormTahsilatMak::Cari_Sec(const QString& onceki) {
  Dataset& s = fis.TableTahsilat_Alt;
  if (!s.active()) return;
  const QString kod = hesapSec();
  // Bound to the scope so that each way out from here on, the early return and an exception
  // included, ends on the amount column. It is created after the picker, so the focus moves only
  // once that has closed.
  const auto focusAmount = qScopeGuard([this] {
    if (isVisible()) gridAlanina("Miktar");
  });
  Field& car = s.field(QStringLiteral("Car_Kod"));
  if (!kod.isEmpty()) {
    if (!s.editing()) {
      // With no line and none being entered there is nothing to put into edit.
      if (s.isEmpty()) return;
      s.edit();
    }
    car.setValue(kod);
  } else if (s.state() == DatasetState::Insert) {
    car.setValue(QVariant());
  } else if (s.state() == DatasetState::Edit && !onceki.isEmpty()) {
    car.setValue(onceki);
  }
}

void TFormTahsilatMak::Genel_Ara() {
  Dataset& s = fis.TableTahsilat_Alt;
  const Field* f = DBGrid1->currentField();
  // The picker needs a current column and a line to write to; a line still being entered counts
  // even when the dataset is otherwise empty.
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  // The open cell is closed before a picker runs; left open, its old text could be written over
  // the picked value later.
  DBGrid1->commitEditor();
  const auto modal = [this](const char* windowClass) {
    WindowRequest r{QLatin1String(windowClass)};
    r.showing = Showing::Modal;
    r.owner = this;
    return r;
  };
  // A browsed line goes into edit only here, once a value has been chosen, so a cancelled picker
  // leaves no pending change behind.
  const auto write = [&s](const QString& column, const QVariant& value) {
    if (!s.editing()) s.edit();
    s.field(column).setValue(value);
  };

  if (sameField(f, "Car_Kod")) {
    // The present code goes along so that Cari_Sec() can restore it when the picker is cancelled
    // on a line in edit.
    Cari_Sec(textOf(s, QStringLiteral("Car_Kod")));
  } else if (sameField(f, "Doviz")) {
    QVariant doviz;
    if (windows::exec(modal("TFormSatis_Kur"), &doviz) == QDialog::Accepted && !doviz.toString().isEmpty())
      write(QStringLiteral("Doviz"), doviz.toString());
  } else if (sameField(f, "Tarih") || sameField(f, "Vade_Tarihi")) {
    const QString alan = f->fieldName();
    WindowRequest r = modal("TFormTarih");
    // The picker receives the cell's present date.
    r.key = f->asDateTime().date();
    QVariant date;
    const int result = windows::exec(r, &date);
    // The column's name was kept beforehand, so one branch serves both date columns. The date is
    // stored at midnight, as yeniSatir() does for the due date it fills in.
    if (result == QDialog::Accepted && date.toDate().isValid()) write(alan, QDateTime(date.toDate(), QTime(0, 0)));
    // "Temizle" empties a due date; a line keeps its movement date.
    else if (result == TFormTarih::Temizle && sameField(f, "Vade_Tarihi"))
      write(alan, QVariant());
  } else if (sameField(f, "Odeme_Sekli")) {
    const QString sekil = pickOneOf(QStringLiteral("Ödeme Şekli"), {Tur_Nakit, Tur_Banka, Tur_Acik_Hesap}, this);
    if (!sekil.isEmpty()) write(QStringLiteral("Odeme_Sekli"), sekil);
  } else if (sameField(f, "Banka_Hesap")) {
    // An empty map means that no account was picked, and the cell keeps its value.
    const QVariantMap hesap = windows::pickRow(QStringLiteral("TFormBankaHesapAra"), this);
    if (!hesap.isEmpty()) write(QStringLiteral("Banka_Hesap"), hesap.value(QStringLiteral("Hesap_no")).toString());
  } else if (sameField(f, "Gider_Yap_Car_Kod")) {
    // Any account of the register may have made the expense.
    QVariant chosen;
    if (windows::exec(modal("TFormCari_Ara"), &chosen) == QDialog::Accepted && chosen.type() == QVariant::Map)
      write(QStringLiteral("Gider_Yap_Car_Kod"), chosen.toMap().value(QStringLiteral("Cari_Kod")).toString());
  } else if (sameField(f, "Muhasebe_Kodu") || sameField(f, "Krs_Muhs_Kodu")) {
    const QString kod = pickAccountCode(this);
    if (!kod.isEmpty()) write(f->fieldName(), kod);
  } else if (sameField(f, "Kdv")) {
    Dataset& oranlar = DataModule2->TableKDV;
    const WindowRequest r = listPickerRequest(oranlar, QStringLiteral("Kdv_Orani"), QStringLiteral("Kdv Oran Ara"),
                                              QStringLiteral("Kdv Oran"), this);
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    // The list can be accepted without handing back a value; the rate is then read from the row
    // the rate table stands on.
    if (!chosen.isValid()) chosen = valueOf(oranlar, QStringLiteral("Kdv_Orani"));
    if (!chosen.isNull()) write(QStringLiteral("Kdv"), chosen.toDouble());
  }
}

// ---------------------------------------------------------------------------
// Openings

void TFormTahsilatMak::Hesap_Icin_Ac(const QString& cariKod, const QString& doviz) {
  // Begins a new voucher with one line for the given account and leaves it unsaved for the user to
  // finish. The kind must be open before Yeni(), so it is opened here if the window has not been
  // shown yet.
  if (!fis.TableTahsilatMak.active()) turuAc();
  fis.Yeni();
  yeniSatir();
  Dataset& s = fis.TableTahsilat_Alt;
  // If no new line came about, the account must not be written, as it would land in whatever line
  // is current.
  if (s.state() != DatasetState::Insert) return;
  // As if typed: the register's name and codes follow the account.
  s.field(QStringLiteral("Car_Kod")).setValue(cariKod);
  // Set after the account, so that a currency given by the opener stands over anything the
  // account's code brought into the line.
  if (!doviz.isEmpty()) s.field(QStringLiteral("Doviz")).setValue(doviz);
}

// Writes the given rows as one voucher through fis.Toplu_Yaz(). Because guard() keeps exceptions
// from the caller, success is reported by a flag set in the last step: an error at an earlier
// point gives false and leaves sonTopluFis_ at 0.
bool TFormTahsilatMak::topluFisYaz(const QVariantList& satirlar) {
  bool yazildi = false;
  sonTopluFis_ = 0;
  guard([&] {
    if (satirlar.isEmpty())
      throw UserError(QStringLiteral("Fişe Yazılacak Satır Yok...!"), QStringLiteral("Cari İşlem"));
    if (!fis.TableTahsilatMak.active()) turuAc();
    // As a line typed into the grid: due today while the surname column is
    // shown, unless the opener gives the due date.
    QVariantList tamam = satirlar;
    const QVector<GridColumn> columns = DBGrid1->columns();
    if (columns.size() > KSoyad && columns[KSoyad].visible)
      for (QVariant& v : tamam) {
        QVariantMap satir = v.toMap();
        // The test is for the key, not for its value: a row that carries an empty Vade_Tarihi
        // keeps it, and only a row without the key gets today's date.
        if (satir.contains(QStringLiteral("Vade_Tarihi"))) continue;
        satir.insert(QStringLiteral("Vade_Tarihi"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        v = satir;
      }
    sonTopluFis_ = fis.Toplu_Yaz(tamam);
    yazildi = true;
  });
  return yazildi;
}

// ---------------------------------------------------------------------------
// Command states

void TFormTahsilatMak::Buton_Durum() {
  // The listeners can call this while the window is still being built, before there are buttons to
  // set.
  if (!BitBtn1) return;
  Dataset& h = fis.TableTahsilatMak;
  Dataset& s = fis.TableTahsilat_Alt;
  // With only the header in edit, save and cancel are enabled, both deletes, the search and the
  // close button are disabled, and the four arrows stay enabled. With a line in edit the arrows
  // are disabled too. With nothing pending it is the reverse: save and cancel are off and the
  // others are on.
  const bool satirlarGezilir = !(s.active() && s.editing());
  const bool gezilir = !h.editing() && satirlarGezilir;
  for (QPushButton* b : {BitBtn8, BitBtn2, BitBtn10, BitBtn5}) b->setEnabled(gezilir);
  for (QPushButton* b : {BitBtn4, BitBtn6}) b->setEnabled(!gezilir);
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) b->setEnabled(satirlarGezilir);
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn7, BitBtn9}) b->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Showing, closing, keys

void TFormTahsilatMak::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the window reappears; the opening below belongs to the first
  // one only and would otherwise change the focus on later ones.
  if (shown_) return;
  shown_ = true;
  // An opener may already have opened the kind and begun a voucher (Hesap_Icin_Ac); opening it
  // again would lose that entry.
  if (!fis.TableTahsilatMak.active()) guard([this] { turuAc(); });
  formatlar();
  Dataset& s = fis.TableTahsilat_Alt;
  // Makes up for the focus that yeniSatir() leaves out while the window is not visible.
  if (s.active() && s.editing()) gridAlanina("Miktar");
}

void TFormTahsilatMak::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  Dataset& h = fis.TableTahsilatMak;
  Dataset& s = fis.TableTahsilat_Alt;
  // Receives three steps: the test for anything pending, the save, and the giving up. The save
  // shows its refusal as a warning and returns, so the outcome has to be read from the test again.
  Degisiklik_Kapanisi([&] { return h.editing() || (s.active() && s.editing()); },
                      [this] { guard([this] { kaydet(); }, ShowAs::Warning); }, [this] { BitBtn6Click(); });
  event->accept();
  QWidget::closeEvent(event);
}

bool TFormTahsilatMak::eventFilter(QObject* watched, QEvent* event) {
  // Qt offers a key as ShortcutOverride before it sends the KeyPress, so both are let through;
  // CommandKeys::take() is handed the event itself and not just the command.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // The filter sees the whole application's events; without a receiver in this window the key is
  // left to others.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+L and Space's "000" in a writable number.
  if (Giris_Tusu(this, focus, key)) return true;
  // The keypad flag is removed so that Insert on the numeric keypad counts as a plain Insert
  // below.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool plain = mods == Qt::NoModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const bool inGrid = DBGrid1->isAncestorOf(focus);
  // Inside the grid but not on its view means that a cell is open for typing.
  const bool cellEditor = inGrid && focus != DBGrid1->view();
  const auto button = [event, this](QPushButton* b, void (TFormTahsilatMak::*click)()) {
    // The key of a disabled button is not taken, so a shortcut cannot get round the states set by
    // Buton_Durum().
    if (!b->isEnabled()) return false;
    return CommandKeys::take(event, [this, click] { guard([this, click] { (this->*click)(); }); });
  };
  // F8, F2, Ctrl+F10, Esc, Enter, Up and Down are the entry keys
  // (EntryActions); the rest of the window's keys, in this order.
  switch (key->key()) {
    case Qt::Key_F7:
      if (ctrl)
        return CommandKeys::take(event, [this] {
          for (QPushButton* b : {BitBtn11, BitBtn12, BitBtn13}) b->setVisible(true);
        });
      // In the grid, the calculator into a writable number; nothing elsewhere.
      return CommandKeys::take(event, [this, focus, inGrid] {
        if (inGrid) guard([this, focus] { calculateIntoField(this, focus); });
      });
    case Qt::Key_F11: return button(BitBtn8, &TFormTahsilatMak::BitBtn8Click);
    case Qt::Key_Insert:
      // Insert with a modifier is left alone, so Shift+Insert can still paste in a text box.
      if (!plain) return false;
      // In the grid the grid adds the row: no account picker.
      if (inGrid)
        return CommandKeys::take(event, [this] {
          guard([this] {
            // Same order as in BitBtn3Click(): what is pending is saved or ends the command before
            // the new line begins.
            bekleyenKaydet();
            yeniSatir();
          });
        });
      return button(BitBtn3, &TFormTahsilatMak::BitBtn3Click);
    case Qt::Key_F12: return button(BitBtn9, &TFormTahsilatMak::BitBtn9Click);
    case Qt::Key_Z:
      // In an open cell Ctrl+Z stays with the editor, where it undoes typing; elsewhere in the
      // window it opens the kind menu.
      if (!ctrl || cellEditor) return false;
      return CommandKeys::take(event, [this] {
        const QRect g = geometry();
        PopupMenu1->popup(QPoint(qRound((g.top() + g.width()) / 2.0), qRound((g.left() + g.height()) / 2.0)));
      });
    case Qt::Key_F10:
      // Ctrl+F10 is the voucher's delete while that is enabled.
      if (ctrl && BitBtn2->isEnabled()) return false;
      // Buton_Durum() enables BitBtn2 and BitBtn5 together, so while something is pending Ctrl+F10
      // reaches this point and finds the line's delete disabled as well.
      return button(BitBtn5, &TFormTahsilatMak::BitBtn5Click);
    // Taken wherever the focus is in the window; Genel_Ara() works on the grid's current column,
    // not on the focused control.
    case Qt::Key_F5: return CommandKeys::take(event, [this] { guard([this] { Genel_Ara(); }); });
    case Qt::Key_F1:
      return CommandKeys::take(event, [this, focus] { DataModule1->Yardim_Goster(objectName(), focus->objectName()); });
    default: return false;
  }
}
