/*
 * Shows and edits repair forms that go out to a supplier, with the supplier, dates, fees, notes
 * and the parts sent along. The controls are bound straight to the datasets of the member form, so
 * a typed value goes into the header row and a save is a post of that row. The datasets' events
 * come back through two listeners to updateStates, which decides from the current state which
 * buttons are open. Header and lines share one rule: while a line is typed in the separate lines
 * window, the header neither moves nor changes. Construction builds the controls before it opens
 * the data, and destruction takes them down before the datasets.
 */
#include "service/Giden_Ariza.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/Balmo_Language.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Rapor.h"
#include "service/Giden_Ariza_Alt.h"
#include "service/ServiceUnits.h"

// Set by the constructor and cleared by the destructor, so a non-null value means a window is
// alive. The registration below relies on it to reuse that window.
TFormGiden_Ariza_Form* FormGiden_Ariza_Form = nullptr;

namespace {

// A box that only shows its field.
class GdnShowOnlyEdit : public DBEdit {
 public:
  // Focus by click alone keeps the box out of the Tab order, while its text can still be reached
  // with the mouse.
  explicit GdnShowOnlyEdit(QWidget* parent) : DBEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  // Both arguments are dropped on purpose: whatever state the dataset reports, the base class is
  // told neither enabled nor writable, so a header in editing does not open the box.
  void showState(bool, bool) override { DBEdit::showState(false, false); }
};

// The number counterpart differs in one point: it stays enabled while its dataset is open, and is
// still never writable.
class GdnShowOnlyNumber : public DBNumberEdit {
 public:
  explicit GdnShowOnlyNumber(QWidget* parent) : DBNumberEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  void showState(bool, bool) override { DBNumberEdit::showState(dataset() && dataset()->active(), false); }
};

// The cash desk list: closed to a user without a cash-desk right, in every
// state the form's data gives it.
class GdnKasaCombo : public DBComboBox {
 public:
  explicit GdnKasaCombo(QWidget* parent) : DBComboBox(parent) {}

 protected:
  // The right is read again at each call and is combined with the state, so it can only narrow it.
  // With an empty Aktif_Kasa_Yetkisi, a header in editing (true, true) still gives (false, false).
  void showState(bool enabled, bool writable) override {
    const bool yetkili = !Aktif_Kasa_Yetkisi.isEmpty();
    DBComboBox::showState(enabled && yetkili, writable && yetkili);
  }
};

// The codes a list offers, read from the company (the shared datasets of
// the data modules are left where they stand).
QStringList gdnCodes(Connection& c, const QString& sql) {
  // Takes the first column of each row as text, in the order the SQL gives. No rows give an empty
  // list.
  QStringList out;
  // The query is borrowed from the connection by reference, so it goes back with release after the
  // last row instead of being destroyed here. The strings are copies and outlive it.
  QSqlQuery& q = c.run(sql, {});
  while (q.next()) out << q.value(0).toString();
  c.release(q);
  return out;
}

}  // namespace

// The dataset of operation kinds and the form model both work on the company connection of
// DataModule1, which must therefore exist before this window is made.
TFormGiden_Ariza_Form::TFormGiden_Ariza_Form(QWidget* parent)
    : QWidget(parent),
      TableIslem_Turu(&DataModule1->ADOZNT, QStringLiteral("Select * From Islem_Turu")),
      form(DataModule1->ADOZNT) {
  setObjectName(QStringLiteral("FormGiden_Ariza_Form"));
  setWindowTitle(QStringLiteral("Giden Arıza Formu"));
  FormGiden_Ariza_Form = this;
  // Other code finds the datasets by these published names, which differ from the member names:
  // "TableAriza" is TableAriza_Form. Renaming a member does not matter to it, changing a string
  // does.
  windows::publishDataset(this, QStringLiteral("TableIslem_Turu"), &TableIslem_Turu);
  windows::publishDataset(this, QStringLiteral("TableAriza"), &form.TableAriza_Form);
  windows::publishDataset(this, QStringLiteral("TableAriza_Alt"), &form.TableAriza_Alt);
  windows::publishDataset(this, QStringLiteral("TableAriza_Emanet"), &form.TableAriza_Emanet);

  // The company's formats before any box or grid binds, so the first paint
  // has them; each list gives its fields the format as it opens.
  formats();
  // The event serves only as a signal; updateStates reads the state afresh from the datasets. The
  // returned handle is kept because the destructor needs it to take the listener off.
  headerListener_ = form.TableAriza_Form.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::Scrolled || e == DataEvent::Posted || e == DataEvent::DataSetChanged)
      updateStates();
  });
  // A line typed in the lines window holds the header where it is.
  linesListener_ = form.TableAriza_Alt.addListener([this](DataEvent e, Field*) {
    // Fewer events are enough here, since Satir_Yaziliyor depends on nothing but whether the lines
    // are open and in editing; moving between lines changes neither.
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) updateStates();
  });

  // Must come before the steps below: fillLists writes into the combo boxes made here, and the
  // event filter loop at the end reaches only widgets that already exist.
  buildControls();
  // The header is typed into only after "&Yeni" or "Değiştir".
  setAutoEdit(this, false);
  // No command keys: Enter, Up and Down move, Ctrl+L the calculator.
  actions_ = new EntryActions(this);
  actions_->commandKeys = false;
  actions_->setMainDataset(&form.TableAriza_Form);
  // The lists are filled before the header opens, so its first row meets complete lists. A step
  // that throws ends the sequence, and the later ones do not run. On success the window stands on
  // the last form.
  guard([this] {
    fillLists();
    TableIslem_Turu.open();
    form.Turu_Ac();
    form.TableAriza_Form.last();
  });
  // Called directly as well, so the buttons have a proper state even when the opening above
  // brought no event.
  updateStates();
  installEventFilter(this);
  // findChildren leaves out the window itself, hence the separate call before it. A control
  // created after this point would not get the Esc and arrow handling unless it is given the
  // filter too.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The listeners go first because their lambdas hold this window and would call updateStates on
// buttons that are being deleted.
TFormGiden_Ariza_Form::~TFormGiden_Ariza_Form() {
  form.TableAriza_Form.removeListener(headerListener_);
  form.TableAriza_Alt.removeListener(linesListener_);
  delete actions_;
  actions_ = nullptr;
  // The lines window and the controls go before the datasets they show.
  delete FormGiden_Ariza_Alt;
  // Left to QWidget's own destructor, the children would be deleted after the members, and so
  // after the datasets they are bound to. Only direct children are listed, since deeper ones go
  // with their parents and a full list would hold pointers already deleted.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  // The pointer is cleared only when it still names this window; a later window that has taken it
  // over keeps it.
  if (FormGiden_Ariza_Form == this) FormGiden_Ariza_Form = nullptr;
}

// The currency codes (Para) and the cash desks (Kasa_Turleri) of the lists.
void TFormGiden_Ariza_Form::fillLists() {
  // One query serves both currency lists. Each list is cleared before it is filled, so another
  // call replaces the codes instead of doubling them.
  Connection& c = form.connection();
  const QStringList paralar = gdnCodes(c, QStringLiteral("Select Kisaltma From Para Order By Kisaltma"));
  for (DBComboBox* liste : {DBComboBoxServis_Ucr_Doviz, DBComboBoxPesinat_Ucr_Doviz}) {
    liste->clear();
    liste->addItems(paralar);
  }
  DBComboBoxKasa_Kodu->clear();
  DBComboBoxKasa_Kodu->addItems(gdnCodes(c, QStringLiteral("Select Kasa_Kodu From Kasa_Turleri Order By Kasa_Kodu")));
}

// The helpers below bind to the header dataset h; the grid of parts is the exception and takes
// TableAriza_Emanet. The datasets are still closed at this point, and the controls fill when the
// constructor opens them.
void TFormGiden_Ariza_Form::buildControls() {
  Dataset& h = form.TableAriza_Form;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  // Returns the control with its own type, so one expression can create it, bind it, store it in
  // its member and hand it to the layout.
  const auto bound = [&](auto* control, const char* name, const char* field) {
    control->setObjectName(QLatin1String(name));
    control->bind(&h, QLatin1String(field));
    return control;
  };
  // The caption takes the given column and the control the one after it. In the fee grid, col 0
  // fills columns 0 and 1 and col 3 fills 3 and 4, which leaves column 2 free for the currency
  // lists.
  const auto row = [&](QGridLayout* g, int at, int col, const QString& caption, QWidget* w, int span = 1) {
    g->addWidget(namedLabel(this, nullptr, caption), at, col);
    g->addWidget(w, at, col + 1, 1, span);
  };

  // The supplier.
  auto* firma = new QGroupBox(QStringLiteral("Sağlayıcı Firma"), this);
  firma->setObjectName(QStringLiteral("GroupBoxFirma"));
  auto* fg = new QGridLayout(firma);
  auto* noRow = new QHBoxLayout;
  // The number is not typed: it comes into the header through Musteri_Sec, which the button beside
  // it runs.
  DBEditMusteri_no = bound(new GdnShowOnlyEdit(this), "DBEditMusteri_no", "Musteri_no");
  SpeedButtonMusteri = speedButton(this, "SpeedButtonMusteri", QStringLiteral("..."), QStringLiteral("Müşteri Ara"));
  connect(SpeedButtonMusteri, &QToolButton::clicked, this, [this] { guard([this] { Musteri_Sec(); }); });
  noRow->addWidget(DBEditMusteri_no, 1);
  noRow->addWidget(SpeedButtonMusteri);
  fg->addWidget(namedLabel(this, nullptr, QStringLiteral("Sağlayıcı Firma")), 0, 0);
  fg->addLayout(noRow, 0, 1);
  // The supplier's card, looked up by Musteri_no.
  row(fg, 1, 0, QStringLiteral("Ad"), DBEditAd = bound(new GdnShowOnlyEdit(this), "DBEditAd", "Saglayici_Ad"));
  row(fg, 2, 0, QStringLiteral("Soyad"),
      DBEditSoyad = bound(new GdnShowOnlyEdit(this), "DBEditSoyad", "Saglayici_Soyad"));
  row(fg, 3, 0, QStringLiteral("Telefon"), DBEditTel = bound(new GdnShowOnlyEdit(this), "DBEditTel", "Saglayici_Tel"));
  fg->setColumnStretch(1, 1);

  // The dates.
  auto* tarihler = new QGroupBox(QStringLiteral("Tarihler"), this);
  tarihler->setObjectName(QStringLiteral("GroupBoxTarih"));
  auto* tg = new QGridLayout(tarihler);
  row(tg, 0, 0, QStringLiteral("Tarih"), DBDateEditTarih = bound(new DBDateEdit(this), "DBDateEditTarih", "Tarih"));
  row(tg, 1, 0, QStringLiteral("İade Edilmesi\nGereken Tarih"),
      DBDateEditVad_Edilen = bound(new DBDateEdit(this), "DBDateEditVad_Edilen", "Vad_Edilen"));
  row(tg, 2, 0, QStringLiteral("İade Tarihi"),
      DBDateEditTeslim_Edilen = bound(new DBDateEdit(this), "DBDateEditTeslim_Edilen", "Teslim_Edilen"));
  tg->setColumnStretch(1, 1);

  auto* band = new QHBoxLayout;
  band->addWidget(firma, 3);
  band->addWidget(tarihler, 2);
  outer->addLayout(band);

  // The fee, the advance and what remains.
  auto* ucret = new QGroupBox(QStringLiteral("Ücretler"), this);
  ucret->setObjectName(QStringLiteral("GroupBoxUcret"));
  auto* ug = new QGridLayout(ucret);
  const auto number = [&](DBNumberEdit* e, const char* name, const char* field) {
    bound(e, name, field);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
  };
  // Takes the member pointer by reference and sets it before returning, so the member is already
  // valid when the layout receives the control.
  const auto combo = [&](DBComboBox*& c, const char* name, const char* field) {
    c = bound(new DBComboBox(this), name, field);
    return c;
  };
  row(ug, 0, 0, QStringLiteral("Servis Ücreti"),
      DBEditServis_Ucr = number(new DBNumberEdit(this), "DBEditServis_Ucr", "Servis_Ucr"));
  ug->addWidget(combo(DBComboBoxServis_Ucr_Doviz, "DBComboBoxServis_Ucr_Doviz", "Servis_Ucr_Doviz"), 0, 2);
  row(ug, 0, 3, QStringLiteral("Servis Ücret Kuru"),
      DBEditServis_Ucr_Kur = number(new DBNumberEdit(this), "DBEditServis_Ucr_Kur", "Servis_Ucr_Kur"));
  row(ug, 1, 0, QStringLiteral("Peşinat Bedeli"),
      DBEditPesinat_Ucr = number(new DBNumberEdit(this), "DBEditPesinat_Ucr", "Pesinat_Ucr"));
  ug->addWidget(combo(DBComboBoxPesinat_Ucr_Doviz, "DBComboBoxPesinat_Ucr_Doviz", "Pesinat_Ucr_Doviz"), 1, 2);
  row(ug, 1, 3, QStringLiteral("Peşinat Ücret Kuru"),
      DBEditPesinat_Ucr_Kur = number(new DBNumberEdit(this), "DBEditPesinat_Ucr_Kur", "Pesinat_Ucr_Kur"));
  row(ug, 2, 0, QStringLiteral("Kalan Ücreti"),
      DBEditKalan_Ucr = number(new GdnShowOnlyNumber(this), "DBEditKalan_Ucr", "Kalan_Ucr"));
  row(ug, 2, 3, QStringLiteral("Vade Tarihi"),
      DBDateEditKalan_Vade_Tar = bound(new DBDateEdit(this), "DBDateEditKalan_Vade_Tar", "Kalan_Vade_Tar"));
  DBComboBoxKasa_Kodu = bound(new GdnKasaCombo(this), "DBComboBoxKasa_Kodu", "Kasa_Kodu");
  row(ug, 3, 0, QStringLiteral("Kasa Kodu"), DBComboBoxKasa_Kodu);
  // The amounts (column 1) and the rates and due date (column 4) share the spare width; captions
  // and currency lists keep their own size.
  ug->setColumnStretch(1, 1);
  ug->setColumnStretch(4, 1);
  outer->addWidget(ucret);

  // The notes and the accessories.
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("PageControl1"));
  auto* aciklama = new QWidget(tabs);
  auto* al = new QHBoxLayout(aciklama);
  const auto memo = [&](DBMemo*& m, const char* name, const QString& caption, const char* field) {
    auto* box = new QGroupBox(caption, aciklama);
    auto* l = new QVBoxLayout(box);
    m = bound(new DBMemo(box), name, field);
    l->addWidget(m);
    al->addWidget(box, 1);
  };
  memo(DBMemoOnce, "DBMemoOnce", QStringLiteral("Servis Öncesi Not"), "Arizasi_Onc");
  memo(DBMemoSonra, "DBMemoSonra", QStringLiteral("Servis Sonrası Not"), "Ariza_Son");
  tabs->addTab(aciklama, QStringLiteral("Açıklama"));
  outer->addWidget(tabs);

  auto* emanet = new QGroupBox(QStringLiteral("ARIZALI ÜRÜNLE GİDEN PARÇALAR"), this);
  emanet->setObjectName(QStringLiteral("GroupBoxEmanet"));
  auto* el = new QHBoxLayout(emanet);
  DBGridEmanet = new DataGrid(emanet);
  DBGridEmanet->setObjectName(QStringLiteral("DBGridEmanet"));
  QVector<GridColumn> columns = {
      DBGridEmanet->makeColumn(QStringLiteral("Servis_Son_Durum"), QStringLiteral("Son Durum"), 80),
      DBGridEmanet->makeColumn(QStringLiteral("Urun"), QStringLiteral("Gelen Parça"), 200),
      DBGridEmanet->makeColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar"), 70),
      DBGridEmanet->makeColumn(QStringLiteral("Birim"), QStringLiteral("Birim"), 60),
      DBGridEmanet->makeColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama"), 180),
  };
  // Draws the state column as a check box. It is set on the list before setColumns hands the list
  // to the grid.
  columns[0].checkBox = true;
  DBGridEmanet->setColumns(columns);
  DBGridEmanet->setDataset(&form.TableAriza_Emanet);
  // Rows are not typed in the grid: they are added by the dialog of Emanet_Yeni, which a double
  // click opens as well, and removed by Emanet_Sil.
  DBGridEmanet->setReadOnly(true);
  DBGridEmanet->setMinimumHeight(110);
  connect(DBGridEmanet->view(), &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { Emanet_Yeni(); }, ShowAs::Warning); });
  el->addWidget(DBGridEmanet, 1);
  auto* eb = new QVBoxLayout;
  BitBtnEmanetYeni = namedButton(this, "BitBtnEmanetYeni", QStringLiteral("Yeni"));
  BitBtnEmanetSil = namedButton(this, "BitBtnEmanetSil", QStringLiteral("Sil"));
  eb->addWidget(BitBtnEmanetYeni);
  eb->addWidget(BitBtnEmanetSil);
  eb->addStretch(1);
  el->addLayout(eb);
  outer->addWidget(emanet, 1);

  // The commands.
  auto* buttons = new QHBoxLayout;
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
  DBNavigator1->bind(&h);
  // The navigator is left with its moving and remaining buttons. Adding, changing and deleting go
  // through the command buttons, whose methods ask for confirmation, check the form and respect a
  // line being typed.
  for (DBNavigator::Button b : {DBNavigator::Append, DBNavigator::Delete, DBNavigator::Edit, DBNavigator::Post,
                                DBNavigator::Cancel})
    if (QToolButton* button = DBNavigator1->button(b)) button->hide();
  buttons->addWidget(DBNavigator1);
  // The click lambda takes the method pointer by value, because it runs long after this helper and
  // its arguments are gone.
  const auto command = [&](QPushButton*& b, const char* name, const QString& caption, void (TFormGiden_Ariza_Form::*run)()) {
    b = namedButton(this, name, caption);
    connect(b, &QPushButton::clicked, this, [this, run] { guard([this, run] { (this->*run)(); }, ShowAs::Warning); });
    buttons->addWidget(b);
  };
  command(BitBtnYeni, "BitBtnYeni", QStringLiteral("&Yeni"), &TFormGiden_Ariza_Form::Yeni);
  command(BitBtnKaydet, "BitBtnKaydet", QStringLiteral("&Kaydet"), &TFormGiden_Ariza_Form::Kaydet);
  command(BitBtnDegistir, "BitBtnDegistir", QStringLiteral("Değiştir"), &TFormGiden_Ariza_Form::Degistir);
  command(BitBtnSil, "BitBtnSil", QStringLiteral("&Sil"), &TFormGiden_Ariza_Form::Sil);
  command(BitBtnIptal, "BitBtnIptal", QStringLiteral("&İptal"), &TFormGiden_Ariza_Form::Iptal);
  // "&Yazdır" has no report behind it.
  BitBtnYazdir = namedButton(this, "BitBtnYazdir", QStringLiteral("&Yazdır"));
  buttons->addWidget(BitBtnYazdir);
  command(BitBtnArizali, "BitBtnArizali", QStringLiteral("Arızalı Mallar"), &TFormGiden_Ariza_Form::Arizali_Mallar);
  command(BitBtnAra, "BitBtnAra", QStringLiteral("Ara"), &TFormGiden_Ariza_Form::Ara);
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat (Esc)"));
  // Goes through close(), so the button, Esc and the window frame all pass the same closeEvent.
  connect(BitBtnKapat, &QPushButton::clicked, this, [this] { close(); });
  buttons->addWidget(BitBtnKapat);
  outer->addLayout(buttons);
  connect(BitBtnEmanetYeni, &QPushButton::clicked, this, [this] { guard([this] { Emanet_Yeni(); }, ShowAs::Warning); });
  connect(BitBtnEmanetSil, &QPushButton::clicked, this, [this] { guard([this] { Emanet_Sil(); }, ShowAs::Warning); });
  // Room for every box and button; the accessories take what is left.
  resize(std::max(1040, sizeHint().width()), std::max(660, sizeHint().height()));
}

// The fees in the company's price format, as every amount of the program.
void TFormGiden_Ariza_Form::formats() {
  // The fee, the advance and what remains in the price format, the parts
  // sent with the product in the quantity format.
  applyDocumentFormats(form.TableAriza_Form,
                       {QStringLiteral("Servis_Ucr"), QStringLiteral("Pesinat_Ucr"), QStringLiteral("Kalan_Ucr")});
  // The empty first list means no price fields here; Miktar stands in the second, the quantity
  // list.
  applyDocumentFormats(form.TableAriza_Emanet, {}, {QStringLiteral("Miktar")});
}

// The formats and states are applied again at every showing, so a setting changed while the window
// was hidden counts when it reappears.
void TFormGiden_Ariza_Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  formats();
  updateStates();
  // Without a cash-desk right the desk is not chosen here (the list keeps
  // itself closed at every later state too).
  if (Aktif_Kasa_Yetkisi.isEmpty()) DBComboBoxKasa_Kodu->setEnabled(false);
}

void TFormGiden_Ariza_Form::closeEvent(QCloseEvent* event) {
  // The value still being typed in the focused control is committed before the window may go. When
  // closeAfter answers false, the method stops here and the lines window stays open too.
  if (!closeAfter(event, [] { DataControl::commitFocused(); })) return;
  if (FormGiden_Ariza_Alt) FormGiden_Ariza_Alt->close();
  QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// States

void TFormGiden_Ariza_Form::Buton_Enabled(bool browse) {
  // The listeners are attached before the buttons are built, so an event may arrive with nothing
  // to set yet. The constructor calls updateStates once the buttons exist.
  if (!BitBtnYeni) return;
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYazdir, BitBtnArizali, BitBtnAra, BitBtnKapat,
                                                    BitBtnEmanetYeni, BitBtnEmanetSil})
    w->setEnabled(browse);
  // While the lines window types a line, the header neither moves nor
  // changes: the line is saved to its own form.
  const bool satirYok = !Satir_Yaziliyor();
  // These need both conditions. With the header at rest and a line being typed, browse is true and
  // satirYok false: "Yeni", "Değiştir", "Sil" and the navigator close, while "Arızalı Mallar",
  // "Ara" and "Kapat" stay open.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnDegistir, BitBtnSil, DBNavigator1})
    w->setEnabled(browse && satirYok);
  BitBtnKaydet->setEnabled(!browse);
  BitBtnIptal->setEnabled(!browse);
  // The supplier can be chosen only while a new form is typed. Changing a saved form (Edit state)
  // leaves the button closed, and Musteri_Sec makes the same check itself.
  SpeedButtonMusteri->setEnabled(!browse && form.TableAriza_Form.state() == DatasetState::Insert);
}

bool TFormGiden_Ariza_Form::Satir_Yaziliyor() const {
  const Dataset& a = form.TableAriza_Alt;
  return a.active() && a.editing();
}

// A closed header counts as browsing, because only an open dataset in editing makes the argument
// false.
void TFormGiden_Ariza_Form::updateStates() {
  const Dataset& h = form.TableAriza_Form;
  Buton_Enabled(!(h.active() && h.editing()));
}

// Maps the field named by a failed save check to the control that can mend it. Musteri_no leads to
// the picker button, since its box takes no typing. An unlisted field gives null, and Kaydet then
// leaves the focus alone.
QWidget* TFormGiden_Ariza_Form::controlOf(const QString& field) const {
  if (field == QLatin1String("Musteri_no")) return SpeedButtonMusteri;
  if (field == QLatin1String("Pesinat_Ucr_Kur")) return DBEditPesinat_Ucr_Kur;
  if (field == QLatin1String("Servis_Ucr_Kur")) return DBEditServis_Ucr_Kur;
  if (field == QLatin1String("Pesinat_Ucr")) return DBEditPesinat_Ucr;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Commands

void TFormGiden_Ariza_Form::Musteri_Sec() {
  Dataset& h = form.TableAriza_Form;
  // Repeats the button's condition, so a call from elsewhere cannot change the supplier of a saved
  // form.
  if (!h.active() || h.state() != DatasetState::Insert) return;
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Sağlayıcı Firma");
  QVariant chosen;
  // A cancelled picker, or an answer that is not a row of named values, leaves the header
  // untouched.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  const QVariantMap row = chosen.toMap();
  const QString no = row.value(QStringLiteral("Musteri_No")).toString();
  if (no.isEmpty()) return;
  // A card made since the cards were read is read with them.
  Dataset& kartlar = form.ADOQueryMusteri_Bilgi;
  // The Saglayici_ boxes show values looked up by Musteri_no in these cards. A number the open
  // card set does not know is therefore read in before it is written to the header; a known one
  // saves the reading.
  if (kartlar.active() && kartlar.lookup(QStringLiteral("Musteri_No"), {no}, QStringLiteral("Musteri_No")).isNull()) {
    kartlar.close();
    kartlar.open();
  }
  // Copies the picked card into the header, whose column names differ in places (Cari_Kod goes to
  // Car_Kod). The due date is today plus the card's term in whole days: 30 gives today + 30, 14.5
  // rounds to 15, and an empty term converts to 0 and gives today.
  const auto set = [&h](const char* column, const QVariant& value) { h.field(QLatin1String(column)).setValue(value); };
  set("Musteri_no", no);
  set("Car_Kod", row.value(QStringLiteral("Cari_Kod")).toString());
  set("Musteri_Ad", row.value(QStringLiteral("Ad")).toString());
  set("Musteri_Soyad", row.value(QStringLiteral("Soyad")).toString());
  set("Musteri_Tel", row.value(QStringLiteral("Tel")).toString());
  // The supplier's payment term from its card.
  const double vade = form.connection()
                          .scalar(QStringLiteral("Select Vade_Opsiyon From Musteri Where Musteri_No=:n"),
                                  {{QStringLiteral("n"), no}})
                          .toDouble();
  set("Kalan_Vade_Tar", QDate::currentDate().addDays(qRound(vade)));
}

void TFormGiden_Ariza_Form::Yeni() {
  Dataset& h = form.TableAriza_Form;
  DataControl::commitFocused();
  // An unfinished header or line must be saved or given up first; a new form is not started over
  // it.
  if (h.editing() || Satir_Yaziliyor()) return;
  h.append();
  if (isVisible()) DBDateEditTarih->setFocus();
}

void TFormGiden_Ariza_Form::Kaydet() {
  Dataset& h = form.TableAriza_Form;
  // Committed before the check, so Kaydet_Kontrol and the post see the value in the box where the
  // cursor still stands.
  DataControl::commitFocused();
  if (!h.active() || !h.editing()) return;
  // The check names the first obstacle with its message, title and field. Nothing is posted then,
  // and the header stays in editing with what was typed.
  if (const std::optional<Giden_Ariza_Formu::Eksik> eksik = form.Kaydet_Kontrol()) {
    {
      // The inner block ends the keeper before the focus is moved below, so the move to the
      // missing field comes last.
      const dialogs::FocusKeeper keep(this);
      dialogs::warning(eksik->mesaj, eksik->baslik);
    }
    QWidget* f = controlOf(eksik->alan);
    // Setting the focus is skipped for a closed control, as the supplier button is when a saved
    // form is being changed.
    if (f && isVisible() && f->isEnabled()) f->setFocus();
    return;
  }
  h.post();
}

void TFormGiden_Ariza_Form::Degistir() {
  Dataset& h = form.TableAriza_Form;
  // Needs a row to change and nothing half typed, in the header or in the lines window.
  if (!h.active() || h.editing() || h.isEmpty() || Satir_Yaziliyor()) return;
  h.edit();
  if (isVisible()) DBDateEditTarih->setFocus();
}

void TFormGiden_Ariza_Form::Sil() {
  Dataset& h = form.TableAriza_Form;
  if (!h.active() || h.isEmpty() || h.editing() || Satir_Yaziliyor()) return;
  {
    const dialogs::FocusKeeper keep(this);
    // Every answer but Yes leaves the form as it is, closing the question included.
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
      return;
  }
  h.deleteRecord();
}

void TFormGiden_Ariza_Form::Iptal() {
  Dataset& h = form.TableAriza_Form;
  // Nothing is committed from the focused control first, as the typed values are being given up.
  // On a new form the cancel drops the whole row.
  if (h.active() && h.editing()) h.cancel();
}

void TFormGiden_Ariza_Form::Arizali_Mallar() {
  // Lines belong to a form by its number, so without a saved form there is nothing to open.
  if (form.kayitNo() <= 0) return;
  if (FormGiden_Ariza_Alt) {
    windows::bringToFront(FormGiden_Ariza_Alt);
    return;
  }
  WindowRequest r{QStringLiteral("TFormGiden_Ariza_Alt")};
  // The owner is more than a parent here: the registered factory finds the form model through it,
  // and refuses when it finds none of the outgoing kind.
  r.owner = this;
  r.showing = Showing::Separate;
  r.kind = form.islemTuru();
  r.askedBy = QStringLiteral("Arızalı Mallar");
  windows::open(r);
}

// The repair report, its filter run; an open one comes to the front.
void TFormGiden_Ariza_Form::Ara() {
  // A report already open is reused and its filter run again, so it shows the current records.
  if (FormAriza_Rapor) {
    windows::bringToFront(FormAriza_Rapor);
    FormAriza_Rapor->BitBtnFilitreClick();
    return;
  }
  WindowRequest r{QStringLiteral("TFormAriza_Rapor")};
  r.owner = this;
  r.showing = Showing::Modal;
  r.askedBy = QStringLiteral("Ara");
  // Created and shown in two steps instead of by exec, so the filter has run before the report
  // appears. A null answer means no window was made, and the command ends.
  QWidget* w = windows::create(r);
  if (!w) return;
  if (auto* rapor = qobject_cast<TFormAriza_Rapor*>(w)) guard([rapor] { rapor->BitBtnFilitreClick(); });
  windows::show(w, r);
}

void TFormGiden_Ariza_Form::Emanet_Yeni() {
  // A part is attached to a saved form, so a form without a number or one still in editing is
  // refused.
  if (form.kayitNo() <= 0 || form.TableAriza_Form.editing()) return;
  WindowRequest r{QStringLiteral("TFormAriza_Emanet")};
  r.owner = this;
  r.showing = Showing::Modal;
  r.kind = form.islemTuru();
  r.mode = QStringLiteral("Yeni");
  r.caption = QStringLiteral("Arızalı Ürünle Giden Parça");
  r.askedBy = QStringLiteral("Yeni");
  windows::exec(r);
}

void TFormGiden_Ariza_Form::Emanet_Sil() {
  Dataset& e = form.TableAriza_Emanet;
  // Deletes the current row of the grid, so an empty list or a row in editing ends the command
  // before the question is asked.
  if (!e.active() || e.isEmpty() || e.editing()) return;
  {
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
      return;
  }
  e.deleteRecord();
}

bool TFormGiden_Ariza_Form::Kayit_Git(qint64 kayitNo) {
  // False means the window has not moved: the number is not positive, or a header or line is being
  // typed and would be left behind. Otherwise the answer is that of Kayit_Ac.
  if (kayitNo <= 0 || form.TableAriza_Form.editing() || Satir_Yaziliyor()) return false;
  return form.Kayit_Ac(kayitNo);
}

bool TFormGiden_Ariza_Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Qt passes an unused key press from a control up to its parents, and these carry the same
  // filter. A null answer lets the event go on untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out, so arrows that carry it count as plain keys. Combinations with
  // Ctrl, Shift or Alt are left to the control.
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!plain) return false;
  // Esc runs "&Kapat (Esc)" while it is enabled.
  if (key->key() == Qt::Key_Escape) {
    // While the form is typed "Kapat" is closed, so Esc does nothing. It is still swallowed and
    // does not reach the control.
    if (BitBtnKapat->isEnabled()) close();
    return true;
  }
  // Up and Down move between the controls from a list or the grid too (the
  // entry keys leave those to the control); a note box keeps them.
  if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !qobject_cast<QPlainTextEdit*>(focus) &&
      (qobject_cast<QComboBox*>(focus) || DBGridEmanet->isAncestorOf(focus))) {
    // Down goes to the next control, Up to the one before. Without this, Down on "Kasa Kodu" would
    // choose another cash desk, and in the grid it would move the row.
    focusNextPrevChild(key->key() == Qt::Key_Down);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Registration

void registerGiden_ArizaWindows() {
  // One window: asked again, the open one comes to the front; a request
  // with a form's Kayit_no as key stands on that form.
  windows::registerWindow(QStringLiteral("TFormGiden_Ariza_Form"), [](const WindowRequest& request) -> QWidget* {
    // An empty or non-numeric key converts to 0, which means no particular form is asked for.
    const qint64 key = request.key.toLongLong();
    if (FormGiden_Ariza_Form && windows::bringToFront(request.windowClass)) {
      if (key > 0) guard([key] { FormGiden_Ariza_Form->Kayit_Git(key); });
      // Null tells the caller that no new window was made; the open one has already been brought
      // forward and, if asked, moved. Kayit_Git leaves it in place while something is being typed
      // there.
      return nullptr;
    }
    auto* w = new TFormGiden_Ariza_Form(request.owner ? request.owner : MainFrame::instance());
    // The constructor has put the window on the last form, so a requested number is applied after
    // it.
    if (key > 0) guard([w, key] { w->Kayit_Git(key); });
    return w;
  });
  // The lines of the outgoing form window above the owner.
  windows::registerWindow(QStringLiteral("TFormGiden_Ariza_Alt"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    // Checked before an open lines window is looked for, so a request from a window without an
    // outgoing form brings nothing forward.
    if (!form || form->islemTuru() != Islem_Giden_Ariza_Formu) return nullptr;
    if (FormGiden_Ariza_Alt) {
      windows::bringToFront(FormGiden_Ariza_Alt);
      return nullptr;
    }
    // The lines window works on the owner's model by reference and does not own it, which is why
    // the form window's destructor deletes it first.
    return new TFormGiden_Ariza_Alt(*form, request.owner);
  });
}
