/*
 * Builds and runs the slip window for cheques and notes: a bound header, a grid of lines and the
 * command buttons over the datasets owned by fis. Kur makes the controls once and opens the data,
 * and listeners on the header, line and card datasets then keep formats, buttons, title and line
 * colours in step. Commands first push typed text into the datasets, then call fis for the actual
 * work, and refusals travel as exceptions caught by guard. A card number put into a line goes
 * through fis.Portfoy_Yaz, whose answer may open the card picker or a new card. Navigation, search
 * and printing first save pending typing and stop if that fails.
 */
#include "cheques/CekSenetFis.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/SharedWindows.h"
#include "data/Hooks.h"
#include "data/Portfoy_Gecis.h"
#include "data/QueryLists.h"
#include "data/Satir_Secimi.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

// The shades of the grid's columns: the typed card number, and the columns
// the slip looks up or only shows.
const QColor kPortfoyRengi(190, 196, 248);
const QColor kSaltOkunurRengi(244, 250, 180);

// Satir_Sil refuses with this text when fis.Kullanilan_Satir reports the current line as used.
const QString kKullanilan = QStringLiteral(
    "İşlem Yapmak İstediğiniz Kayıt Kullanılmıştır...!\r\nBu Yüzden İşlem "
    "Yapamazsınız...!");

// A box that only shows its field: never writable, never reached by Tab,
// on silver.
template <class Base>
class ShowOnly : public Base {
 public:
  // ClickFocus takes the box out of the Tab order but still lets the mouse focus it. Secim_Yap
  // depends on that: F5 in one of the account boxes opens the account search only when the box has
  // the focus.
  explicit ShowOnly(QWidget* parent) : Base(parent) {
    this->setFocusPolicy(Qt::ClickFocus);
    QPalette p = this->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    this->setPalette(p);
  }

 protected:
  // A calculated or looked-up value shows as plainly as the others.
  void showState(bool, bool) override { Base::showState(this->dataset() && this->dataset()->active(), false); }
};

// A name the dataset doesn't have is passed over, so the same list can serve slips whose columns
// differ.
void formatFields(Dataset& d, std::initializer_list<const char*> names, const QString& format) {
  for (const char* n : names)
    if (Field* f = d.findField(QLatin1String(n))) f->displayFormat = format;
}

// Case is ignored because the same column is spelled differently in places, such as Kayit_no and
// Kayit_No.
bool isField(const QString& name, const char* wanted) {
  return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Making

TFormCekSenetFis::TFormCekSenetFis(Cek_Senet_Fis_Turu tur, QWidget* parent)
    : QWidget(parent), fis(DataModule1->ADOZNT, std::move(tur)) {
  // tur has been moved into fis by the initializer, so the kind is read back from fis and not from
  // the parameter. The constructor makes no controls; they wait for Kur.
  setWindowTitle(fis.tur().Islem_Turu);
  // Publishing under a name lets another window fetch the dataset without knowing this class, the
  // way Portfoy_Sec fetches the list of the picker.
  windows::publishDataset(this, QStringLiteral("TableCek_Senet"), &fis.TableCek_Senet);
  windows::publishDataset(this, QStringLiteral("TableCek_Senet_Alt"), &fis.TableCek_Senet_Alt);
  windows::publishDataset(this, QStringLiteral("TableCek_Senet_Doviz"), &fis.TableCek_Senet_Doviz);
  windows::publishDataset(this, QStringLiteral("ADOQueryPortfoy"), &fis.ADOQueryPortfoy);
}

// Everything that can call back into the window is cut before a control dies. Deleting a focused
// control moves the focus, which would otherwise run the focusChanged handler and the event filter
// on half-destroyed controls.
TFormCekSenetFis::~TFormCekSenetFis() {
  if (built_) {
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
  }
  // A listener number of -1 or lower means that Kur never added it, as in a window destroyed
  // before it was built. The listeners capture this and touch buttons and the grid, so they go
  // before the controls.
  if (headerListener_ >= 0) fis.TableCek_Senet.removeListener(headerListener_);
  if (lineListener_ >= 0) fis.TableCek_Senet_Alt.removeListener(lineListener_);
  if (cardListener_ >= 0) fis.ADOQueryPortfoy.removeListener(cardListener_);
  // Deleted by hand while the buttons it adopted in Kur still exist.
  delete actions_;
  actions_ = nullptr;
  // The grid lets go of the lines first. The loop below then deletes direct children only, since
  // each of those takes its own nested controls with it and a full list would hold pointers
  // already deleted.
  if (DBGrid1) DBGrid1->setDataset(nullptr);
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
}

QString TFormCekSenetFis::kind() const { return fis.tur().Islem_Turu; }

// Called by Istekle_Ac before a record is opened and by showEvent for a window shown without a
// request. built_ makes the second call a no-op; running twice would double the listeners,
// controls and connections.
void TFormCekSenetFis::Kur() {
  if (built_) return;
  built_ = true;
  Dataset& h = fis.TableCek_Senet;
  Dataset& s = fis.TableCek_Senet_Alt;

  // Made before the controls bind, so that the formats are set before
  // they show an opened slip.
  headerListener_ = h.addListener([this](DataEvent e, Field*) {
    // Formats are set again at each opening and not just once, as the listener is the one place
    // that sees every reopening of the slip.
    if (e == DataEvent::Opened) formatlar();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged || e == DataEvent::Scrolled)
      Buton_Durum();
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Posted || e == DataEvent::StateChanged ||
        e == DataEvent::DataSetChanged) {
      // The title depends on fis.Bagli_Fis, which is asked only while the header is not being
      // edited. Posting or cancelling raises a further event that brings the title up to date.
      if (!fis.TableCek_Senet.editing()) Baslik_Ayarla();
    }
  });
  lineListener_ = s.addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::Opened) formatlar();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
    // A number typed into PortFoy is handled as soon as the field changes. portfoyYaziliyor_ is
    // true while the window or fis writes the field itself; without that test each such write
    // would start the handling again from inside itself.
    if (e == DataEvent::FieldChanged && f && isField(f->fieldName(), "PortFoy") && !portfoyYaziliyor_ &&
        fis.TableCek_Senet_Alt.editing())
      portfoyYazildi(f->asString());
    // The account panel follows every event except a change of some other field. Typing an amount
    // therefore runs no account query, while scrolling, opening or a new Car_Kod does.
    if (e != DataEvent::FieldChanged || (f && isField(f->fieldName(), "Car_Kod"))) cariGoster();
  });
  cardListener_ = fis.ADOQueryPortfoy.addListener([this](DataEvent e, Field*) {
    // Rereads the map of cards behind the red lines whenever the card list is opened, closed or
    // changed as a whole.
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::DataSetChanged) kullanilanlariOku();
  });

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  outer->setSpacing(4);
  auto* headerBox = new QWidget(this);
  headerBox->setObjectName(QStringLiteral("Panel1"));
  buildHeader(headerBox);
  outer->addWidget(headerBox);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setColumns(Sutunlar());
  DBGrid1->setDataset(&s);
  // Lines whose card moved on through a later slip are drawn in red; a
  // settlement slip draws every line alike.
  DBGrid1->setRowTextColor([this](int row) -> QColor {
    if (fis.tur().Kapanis) return {};
    Dataset& lines = fis.TableCek_Senet_Alt;
    if (!lines.active() || row < 0 || row >= lines.recordCount()) return {};
    const Field* no = lines.findField(QStringLiteral("PortFoy"));
    const Field* kayit = lines.findField(QStringLiteral("Kayit_No"));
    if (!no || !kayit) return {};
    // Values are read by row number, so painting never moves the current line.
    const QString portfoy = lines.valueAt(row, no->index()).toString();
    const auto card = kartSatiri_.constFind(portfoy);
    if (portfoy.isEmpty() || card == kartSatiri_.constEnd()) return {};
    return card.value() != lines.valueAt(row, kayit->index()).toLongLong() ? QColor(Qt::red) : QColor();
  });
  outer->addWidget(DBGrid1, 1);
  if (Satir_Cari_Paneli_Var()) cariPaneliEkle(outer);

  auto* buttonBox = new QWidget(this);
  buildButtons(buttonBox);
  outer->addWidget(buttonBox);

  actions_ = new EntryActions(this);
  actions_->setMainDataset(&h);
  // The third place, for a change button, stays empty: the window has none, and its Change action
  // below does nothing. BitBtn5 is not adopted either and gets its own click in buildHeader.
  actions_->adoptButtons(BitBtn1, BitBtn2, nullptr, BitBtn3, BitBtn4, BitBtn6);
  actions_->setAction(EntryActions::New, [this] { Yeni(); });
  actions_->setAction(EntryActions::Save, [this] { Kaydet(); });
  actions_->setAction(EntryActions::Change, [] {});
  actions_->setAction(EntryActions::Delete, [this] { Sil(); });
  actions_->setAction(EntryActions::Cancel, [this] { Iptal(); });
  // The window's own rules run again after the shared actions have updated their buttons, since
  // the shared ones are given the header alone and know nothing of a line being typed.
  actions_->afterUpdate = [this] { Buton_Durum(); };

  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Secim_Yap(); }); });
  // Going into the lines from another control of the window saves the
  // header being typed; leaving them saves the line being typed. The focus
  // coming back to the lines from a message that refused the header (or
  // from another window) saves nothing: the header would be refused again
  // at once, and its message would never end.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // The new focus is null when the whole application loses it, and may lie in a dialog or
    // another window. Nothing is saved in either case; only moves that end inside this window
    // count.
    if (!to || !isAncestorOf(to)) return;
    const bool fromGrid = from && DBGrid1->isAncestorOf(from);
    const bool toGrid = DBGrid1->isAncestorOf(to);
    const bool fromWindow = from && isAncestorOf(from);
    // Example: going from the description box to the grid posts the header, so the lines belong to
    // a saved slip. Coming from a message box, from is not inside the window and the post is
    // skipped.
    if (toGrid && !fromGrid && fromWindow && fis.TableCek_Senet.editing())
      guard([this] { fis.TableCek_Senet.post(); }, ShowAs::Warning);
    if (fromGrid && !toGrid && satirDuzenleniyor()) {
      // The open cell editor hands over its text before modified() is asked. Otherwise a new line
      // with its first value still in the editor would look untouched and be cancelled.
      DBGrid1->commitEditor();
      Dataset& s = fis.TableCek_Senet_Alt;
      // A new line nothing was typed into is given up without a word.
      if (s.state() == DatasetState::Insert && !s.modified())
        s.cancel();
      else
        guard([&s] { s.post(); }, ShowAs::Warning);
    }
  });

  // A fixed size, never below what the controls need.
  setFixedSize(layout()->minimumSize().expandedTo(QSize(940, 600)));
  // The data is opened once all controls and listeners exist, so the first events already find
  // buttons and boxes to update. The four calls below then set the starting state whether or not
  // opening raised an event for each.
  fis.Ac();
  formatlar();
  kullanilanlariOku();
  Baslik_Ayarla();
  Buton_Durum();
  // Installed last because eventFilter uses DBGrid1 and the buttons without testing them for null.
  qApp->installEventFilter(this);
}

// Takes ownership of the window. If building or opening throws, guard returns false, the
// unique_ptr deletes the window and the caller gets null. A request without a key is not a
// failure: the key reads as 0, Evrak_Ac returns false and the window opens where fis.Ac left it.
QWidget* TFormCekSenetFis::Istekle_Ac(TFormCekSenetFis* window, const WindowRequest& request) {
  std::unique_ptr<TFormCekSenetFis> w(window);
  const bool ready = guard([&] {
    w->Kur();
    w->Evrak_Ac(request.key.toLongLong(), request.extra.value(QStringLiteral("Satir_No")).toLongLong());
    w->Baslik_Ayarla();
  });
  if (!ready) return nullptr;
  return w.release();
}

// Brings a window that is already open to another slip. Typing is saved first; when that cannot be
// done, bekleyenKaydet aborts and the window stays on its slip.
void TFormCekSenetFis::showRecord(const QVariantMap& request) {
  guard([&] {
    bekleyenKaydet();
    Evrak_Ac(request.value(QStringLiteral("key")).toLongLong(), request.value(QStringLiteral("Satir_No")).toLongLong());
  });
}

// Returns true only when the slip was found. A key of 0 or less is turned away before any dataset
// is touched, and satirNo names the line to stand on.
bool TFormCekSenetFis::Evrak_Ac(qint64 kayitNo, qint64 satirNo) {
  if (kayitNo <= 0) return false;
  Dataset& h = fis.TableCek_Senet;
  // A slip that is not found leaves the window where it stood.
  const QVariant onceki = h.active() && !h.isEmpty() ? valueOf(h, QStringLiteral("Kayit_no")) : QVariant();
  // The line's key is kept beside the slip's, because returning to the old slip alone would not
  // restore the line the user stood on.
  const QVariant satir = fis.TableCek_Senet_Alt.active() && !fis.TableCek_Senet_Alt.isEmpty()
                             ? valueOf(fis.TableCek_Senet_Alt, QStringLiteral("Kayit_No"))
                             : QVariant();
  if (fis.Evrak_Ac(kayitNo, satirNo)) return true;
  // Going back is needed only if the failed search has moved the header off its old slip. The
  // header is located before the line, as the old line can be found only among the lines of its
  // own slip.
  if (onceki.isValid() && h.active() && valueOf(h, QStringLiteral("Kayit_no")) != onceki) {
    h.locate(QStringLiteral("Kayit_no"), onceki);
    if (satir.isValid()) fis.TableCek_Senet_Alt.locate(QStringLiteral("Kayit_No"), satir);
  }
  return false;
}

void TFormCekSenetFis::buildHeader(QWidget* box) {
  Dataset* h = &fis.TableCek_Senet;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  // Names the control, binds it and returns it with its own type, so the members below can be
  // assigned without casts.
  const auto bound = [&](auto* e, const char* name, Dataset* d, const char* field) {
    e->setObjectName(QString::fromLatin1(name));
    e->bind(d, QString::fromLatin1(field));
    return e;
  };
  DBDateEdit1 = bound(new DBDateEdit(box), "DBDateEdit1", h, "Tarih");
  DBEdit1 = bound(new ShowOnly<DBEdit>(box), "DBEdit1", h, "Musteri_No");
  DBEdit2 = bound(new ShowOnly<DBEdit>(box), "DBEdit2", h, "Car_Kod");
  DBEdit3 = bound(new ShowOnly<DBEdit>(box), "DBEdit3", h, "Ad");
  DBEdit4 = bound(new ShowOnly<DBEdit>(box), "DBEdit4", h, "Soyad");
  DBEdit5 = bound(new ShowOnly<DBEdit>(box), "DBEdit5", h, "Tel");
  DBDateEdit2 = bound(new DBDateEdit(box), "DBDateEdit2", h, "Vade_Tarihi");
  DBEdit6 = bound(new ShowOnly<DBNumberEdit>(box), "DBEdit6", h, "Toplam_Tutar");
  // The one box of the header area bound to the lines: it follows the current line, whereas its
  // neighbours show the slip.
  DBEdit7 = bound(new ShowOnly<DBNumberEdit>(box), "DBEdit7", &fis.TableCek_Senet_Alt, "Cek_Yasi");
  DBEdit8 = bound(new ShowOnly<DBNumberEdit>(box), "DBEdit8", h, "Bordro_Yasi");
  for (DBEdit* e : {DBEdit6, DBEdit7, DBEdit8}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The total: white bold figures on red.
  QFont bold = DBEdit6->font();
  bold.setBold(true);
  DBEdit6->setFont(bold);
  // Starts from the palette ShowOnly has set and replaces its silver base, so this has to come
  // after the box is made.
  QPalette red = DBEdit6->palette();
  red.setColor(QPalette::Base, QColor(Qt::red));
  red.setColor(QPalette::Text, QColor(Qt::white));
  DBEdit6->setPalette(red);
  DBMemo1 = new DBMemo(box);
  DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
  DBMemo1->bind(h, QStringLiteral("Aciklama"));
  // Without this, Tab would insert a tab character into the description and the tab order set
  // below would end here.
  DBMemo1->setTabChangesFocus(true);
  DBMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  SpeedButton1 = speedButton(box, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Cari Seç"));
  // Commands refuse by throwing, and an exception must not leave a Qt slot. That is why the clicks
  // here and below run inside guard.
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { Hesap_Butonu(); }); });

  // The buddy does more than serve the label's shortcut: the hiding step near the end finds the
  // labels of hidden boxes through it.
  const auto label = [&](const char* name, const char* caption, QWidget* buddy) {
    QLabel* l = namedLabel(box, name, QString::fromUtf8(caption));
    l->setBuddy(buddy);
    return l;
  };
  auto* musteri = new QHBoxLayout;
  musteri->setSpacing(2);
  musteri->addWidget(DBEdit1, 1);
  musteri->addWidget(SpeedButton1);

  // Left: the date and the account; right: the description, the due date
  // and the figures.
  grid->addWidget(label("Label1", "Tarih", DBDateEdit1), 0, 0);
  grid->addWidget(DBDateEdit1, 0, 1);
  grid->addWidget(label("Label2", "Müşteri No", DBEdit1), 1, 0);
  grid->addLayout(musteri, 1, 1);
  grid->addWidget(label("Label3", "Cari Kod", DBEdit2), 2, 0);
  grid->addWidget(DBEdit2, 2, 1);
  grid->addWidget(label("Label4", "Ad", DBEdit3), 3, 0);
  grid->addWidget(DBEdit3, 3, 1);
  grid->addWidget(label("Label5", "Soyad", DBEdit4), 4, 0);
  grid->addWidget(DBEdit4, 4, 1);
  grid->addWidget(label("Label6", "Telefon", DBEdit5), 5, 0);
  grid->addWidget(DBEdit5, 5, 1);

  grid->addWidget(label("Label7", "Açıklama", DBMemo1), 0, 3, Qt::AlignTop);
  grid->addWidget(DBMemo1, 0, 4, 3, 3);
  grid->addWidget(label("Label8", "Vade Tarihi", DBDateEdit2), 3, 3);
  grid->addWidget(DBDateEdit2, 3, 4);
  grid->addWidget(label("Label9", "Toplam", DBEdit6), 4, 3);
  grid->addWidget(DBEdit6, 4, 4);
  grid->addWidget(label("Label10", "Evrak Yaşı", DBEdit7), 3, 5);
  grid->addWidget(DBEdit7, 3, 6);
  grid->addWidget(label("Label11", "Bordro Yaşı", DBEdit8), 4, 5);
  grid->addWidget(DBEdit8, 4, 6);

  // The slips of the kind, and the header's buttons.
  auto* nav = new QHBoxLayout;
  nav->setSpacing(2);
  // The button comes in as a reference to the member pointer, so the lambda can both make it and
  // store it. step is captured by value, since the parameter is gone when the click comes.
  const auto navButton = [&](QToolButton*& b, const char* name, const char* text, const char* tip,
                             void (TFormCekSenetFis::*step)()) {
    b = speedButton(box, name, QString::fromUtf8(text), QString::fromUtf8(tip));
    connect(b, &QToolButton::clicked, this, [this, step] { guard([this, step] { (this->*step)(); }); });
    nav->addWidget(b);
  };
  navButton(SpeedButton2, "SpeedButton2", "|◀", "İlk Kayıt", &TFormCekSenetFis::Ilk);
  navButton(SpeedButton3, "SpeedButton3", "◀", "Önceki Kayıt", &TFormCekSenetFis::Onceki);
  navButton(SpeedButton4, "SpeedButton4", "▶", "Sonraki Kayıt", &TFormCekSenetFis::Sonraki);
  navButton(SpeedButton5, "SpeedButton5", "▶|", "Son Kayıt", &TFormCekSenetFis::Son);
  nav->addStretch(1);
  const struct {
    QPushButton** button;
    const char *name, *caption;
  } buttons[] = {
      {&BitBtn1, "BitBtn1", "Yeni (F8)"},      {&BitBtn2, "BitBtn2", "Kaydet (F2)"},
      {&BitBtn3, "BitBtn3", "Sil (Ctrl+F10)"}, {&BitBtn4, "BitBtn4", "İptal (Esc)"},
      {&BitBtn5, "BitBtn5", "&Arama (F11)"},   {&BitBtn6, "BitBtn6", "&Kapat (Esc)"},
  };
  // The table holds addresses of the member pointers, so the loop fills BitBtn1 to BitBtn6. Clicks
  // are not connected here: the shared actions adopt five of the buttons in Kur, and the search
  // button is connected below.
  for (const auto& b : buttons) {
    *b.button = namedButton(box, b.name, QString::fromUtf8(b.caption));
    nav->addWidget(*b.button);
  }
  connect(BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { Arama(); }); });
  grid->addLayout(nav, 6, 0, 1, 7);

  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(2, 12);
  grid->setColumnStretch(4, 1);
  grid->setColumnStretch(6, 1);
  // The description spans grid rows 0 to 2, so it is held to three box heights and doesn't stretch
  // the rows beside it.
  DBMemo1->setMaximumHeight(3 * DBEdit2->sizeHint().height());

  setTabOrder(DBDateEdit1, DBMemo1);
  setTabOrder(DBMemo1, DBDateEdit2);

  // A slip without an account: its boxes and the due date stay out of
  // sight (the controls exist, so code reaching them needs no checks).
  if (!Hesap_Var()) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBEdit1, SpeedButton1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBDateEdit2})
      w->hide();
    // isHidden is true only for a control hidden explicitly. isVisible would not do here: the
    // window has not been shown yet, so it is false for every box and all labels would vanish.
    for (QLabel* l : box->findChildren<QLabel*>())
      if (l->buddy() && l->buddy()->isHidden()) l->hide();
    // Beside the description: its editor.
    SpeedButtonAciklama = speedButton(box, "SpeedButtonAciklama", QStringLiteral("..."), QStringLiteral("Açıklama"));
    connect(SpeedButtonAciklama, &QToolButton::clicked, this, [this] { guard([this] { Aciklama_Duzenle(); }); });
    grid->addWidget(SpeedButtonAciklama, 1, 3, Qt::AlignLeft | Qt::AlignTop);
  }
  // Called last, when the grid is complete, so additions can use the cells the hidden account
  // boxes have left free.
  Ust_Panel_Ekle(grid, box);
}

// Same table technique as in the header, with the command beside each button. These clicks are
// connected here because the shared actions in Kur do not adopt any of these buttons.
void TFormCekSenetFis::buildButtons(QWidget* box) {
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  const struct {
    QPushButton** button;
    const char *name, *caption;
    void (TFormCekSenetFis::*click)();
  } buttons[] = {
      {&BitBtn7, "BitBtn7", "Satır Ekle (Insert)", &TFormCekSenetFis::Satir_Ekle},
      {&BitBtn8, "BitBtn8", "Satır Sil (F10)", &TFormCekSenetFis::Satir_Sil},
      {&BitBtn9, "BitBtn9", "Portföy Kartı (F7)", &TFormCekSenetFis::Portfoy_Karti},
      {&BitBtn10, "BitBtn10", "Kalan Cari (F12)", &TFormCekSenetFis::Kalan_Cari},
      {&BitBtn11, "BitBtn11", "Çoğalt (F4)", &TFormCekSenetFis::Cogalt},
      {&BitBtn12, "BitBtn12", "Yazdır", &TFormCekSenetFis::Yazdir},
      {&BitBtn13, "BitBtn13", "Hesap Kapat (F3)", &TFormCekSenetFis::Hesap_Kapat},
  };
  for (const auto& b : buttons) {
    *b.button = namedButton(box, b.name, QString::fromUtf8(b.caption));
    row->addWidget(*b.button);
    // The table is local to this function, so the method pointer is copied for the lambda, which
    // outlives it.
    const auto click = b.click;
    connect(*b.button, &QPushButton::clicked, this, [this, click] { guard([this, click] { (this->*click)(); }); });
  }
  row->addStretch(1);
  if (Satir_Cari_Paneli_Var()) {
    BitBtn7->setText(QStringLiteral("Yeni (Insert)"));
    BitBtn8->setText(QStringLiteral("Sil (F10)"));
  }
  // A button the kind doesn't use is hidden but still exists, which lets Alt_Butonlari_Ayarla
  // enable and disable it without null tests.
  BitBtn12->setVisible(Yazdir_Var());
  BitBtn13->setVisible(Hesap_Kapat_Var());
  // "Yazdır"'s right click opens the template in the designer.
  BitBtn12->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BitBtn12, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { guard([this] { Rapor_Tasarla(); }); });
}

// The last value of each row tells whether the column is typed. Those with false are looked up or
// just shown, and Sutunlari_Kur makes them read-only and shades them.
QVector<GridColumn> TFormCekSenetFis::Sutunlar() const {
  QVector<GridColumn> out = Sutunlari_Kur({
      {"PortFoy", "Portföy", 9, true},
      {"Vade", "Vade Tarihi", 11, false},
      {"Tutar", "Tutar", 11, false},
      {"Kesideci", "Keşideci", 14, false},
      {"Keside_Yeri", "Keşide Yeri", 11, false},
      {"Islem_Turu", "İşlem Türü", 16, false},
      {"Hesap_No", "Hesap No", 9, true},
      {"Belge_no", "Belge No", 9, false},
      {"Aciklama", "Açıklama", 16, true},
      {"Ozel_Kod", "Özel Kod", 8, true},
  });
  return out;
}

// The price format of the settings, or two decimals when none is set. Grid, header and report all
// take it from here, so amounts look alike in each.
QString TFormCekSenetFis::Tutar_Formati() {
  return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
}

QVector<GridColumn> TFormCekSenetFis::Sutunlari_Kur(std::initializer_list<Sutun> columns) const {
  // Widths in characters of the window's font: each column shows its
  // caption and a usual value whole.
  const QFontMetrics fm = fontMetrics();
  const int ch = fm.averageCharWidth();
  QVector<GridColumn> out;
  for (const Sutun& c : columns) {
    GridColumn g{QString::fromLatin1(c.field)};
    g.caption = QString::fromUtf8(c.caption);
    // The wider of the usual value and the caption wins, plus 12 pixels of margin. Example: with
    // 7-pixel characters and a 50-pixel caption, a column of 9 characters gets max(63, 50) + 12 =
    // 75 pixels; an 80-pixel caption would make it 92.
    g.width = std::max(c.chars * ch, fm.horizontalAdvance(g.caption)) + 12;
    g.name = QStringLiteral("DBGrid1") + g.fieldName;
    g.readOnly = !c.typed;
    // The card number is tested first, so it keeps its own shade whether or not the column is
    // typed.
    if (g.fieldName == QLatin1String("PortFoy"))
      g.background = kPortfoyRengi.rgb();
    else if (!c.typed)
      g.background = kSaltOkunurRengi.rgb();
    // The document's amount, in every slip's grid.
    if (g.fieldName == QLatin1String("Tutar")) g.displayFormat = Tutar_Formati();
    out << g;
  }
  return out;
}

// Can run before the controls exist, since the listeners of Kur are added first. Fields that are
// absent are skipped, and the box texts are refreshed only once DBEdit6 has been made.
void TFormCekSenetFis::formatlar() {
  const QString format = Tutar_Formati();
  formatFields(fis.TableCek_Senet, {"Toplam_Tutar", "Kur"}, format);
  formatFields(fis.TableCek_Senet, {"Bordro_Yasi"}, QStringLiteral("#,##0.00"));
  formatFields(fis.TableCek_Senet_Alt, {"Tutar"}, format);
  // These two columns exist only in the lines of some kinds, hence findField with a test in place
  // of field.
  for (const char* n : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"})
    if (Field* f = fis.TableCek_Senet_Alt.findField(QLatin1String(n))) f->setEditMask(Muh_Kod_Maskesi);
  // The figures may have been shown before their format was set.
  if (DBEdit6 && fis.TableCek_Senet.active()) {
    // Written into the boxes directly: a new display format changes no value, so this doesn't wait
    // for a dataset event to redraw them.
    DBEdit6->setText(fis.TableCek_Senet.field(QStringLiteral("Toplam_Tutar")).displayText());
    DBEdit8->setText(fis.TableCek_Senet.field(QStringLiteral("Bordro_Yasi")).displayText());
  }
}

// ---------------------------------------------------------------------------
// States

bool TFormCekSenetFis::satirDuzenleniyor() const {
  const Dataset& s = fis.TableCek_Senet_Alt;
  return s.active() && s.editing();
}

// Events can arrive before buildHeader has made the buttons, and BitBtn1 stands for all of them
// here. The flag passed on is true when that side is not being edited.
void TFormCekSenetFis::Buton_Durum() {
  if (!BitBtn1) return;
  Ust_Butonlari_Ayarla(!fis.TableCek_Senet.editing());
  Alt_Butonlari_Ayarla(!satirDuzenleniyor());
}

void TFormCekSenetFis::Ust_Butonlari_Ayarla(bool browsing) {
  // Both sides decide the shared commands: nothing that needs a browsing
  // window is offered while either is typed.
  const bool all = browsing && !satirDuzenleniyor();
  // Save and cancel are on exactly when the others are off. Example: with a saved header and a
  // line being typed, browsing is true but all is false, so save and cancel are on, while delete,
  // close, search and navigation are off.
  for (QPushButton* b : {BitBtn2, BitBtn4}) b->setEnabled(!all);
  for (QPushButton* b : {BitBtn3, BitBtn6, BitBtn5}) b->setEnabled(all);
  for (QToolButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) b->setEnabled(all);
  BitBtn1->setEnabled(true);
  Cari_Secimi_Ayarla();
}

// The mirror of Ust_Butonlari_Ayarla: its flag covers the lines, and the header is checked here.
// Both must be at rest before a line can be deleted, replicated or its card opened.
void TFormCekSenetFis::Alt_Butonlari_Ayarla(bool browsing) {
  const bool all = browsing && !fis.TableCek_Senet.editing();
  for (QPushButton* b : {BitBtn11, BitBtn8, BitBtn9}) b->setEnabled(all);
  // These stay on while something is typed, because their commands deal with that state
  // themselves; printing, for instance, saves first.
  for (QPushButton* b : {BitBtn7, BitBtn10, BitBtn12}) b->setEnabled(true);
  BitBtn13->setEnabled(all);
  Cari_Secimi_Ayarla();
}

void TFormCekSenetFis::Cari_Secimi_Ayarla() {
  if (!Hesap_Var()) return;
  // With the setting at "True" the account can be chosen only while the slip is new. Secim_Yap
  // tests this button before it opens the search, so F5 and a double click follow the same rule.
  if (Ayar_Cari_Degistir == QLatin1String("True"))
    SpeedButton1->setEnabled(fis.TableCek_Senet.state() == DatasetState::Insert);
  else
    SpeedButton1->setEnabled(true);
}

void TFormCekSenetFis::Baslik_Ayarla() {
  QString baslik = kind();
  if (fis.TableCek_Senet.active() && !fis.TableCek_Senet.isEmpty() && fis.Bagli_Fis())
    baslik += QStringLiteral(" { Bağlantı Fişi }");
  setWindowTitle(baslik);
}

// Maps each card number to the Kayit_No the card list gives for it; the row colours compare lines
// against that. If a number occurs twice, the later row wins. With the list closed the map is
// empty and no line is red.
void TFormCekSenetFis::kullanilanlariOku() {
  kartSatiri_.clear();
  Dataset& kartlar = fis.ADOQueryPortfoy;
  if (kartlar.active()) {
    const Field* no = kartlar.findField(QStringLiteral("Portfoy"));
    const Field* kayit = kartlar.findField(QStringLiteral("Kayit_No"));
    if (no && kayit)
      for (int r = 0; r < kartlar.recordCount(); ++r)
        kartSatiri_.insert(kartlar.valueAt(r, no->index()).toString(), kartlar.valueAt(r, kayit->index()).toLongLong());
  }
  // The colours are asked for only while painting, so the grid is repainted once the map has
  // changed.
  if (DBGrid1) DBGrid1->view()->viewport()->update();
}

// These boxes are plain line edits bound to no dataset, because the names are not read from the
// lines. cariGoster fills them.
void TFormCekSenetFis::cariPaneliEkle(QVBoxLayout* outer) {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel3"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  const auto kutu = [&](QLineEdit*& e, const char* name, const char* labelName, const char* caption, int stretch) {
    e = new QLineEdit(panel);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    e->setPalette(p);
    QLabel* l = namedLabel(panel, labelName, QString::fromUtf8(caption));
    l->setBuddy(e);
    row->addWidget(l);
    row->addWidget(e, stretch);
  };
  kutu(DBEditCari, "DBEditCari", "LabelCari", "Cari Kod", 2);
  kutu(DBEditAd, "DBEditAd", "LabelAd", "Ad", 3);
  kutu(DBEditSoyad, "DBEditSoyad", "LabelSoyad", "Soyad", 3);
  outer->addWidget(panel);
}

void TFormCekSenetFis::cariGoster() {
  // Kinds without the panel stop here and so run no query while scrolling.
  if (!DBEditCari) return;
  Dataset& s = fis.TableCek_Senet_Alt;
  // The first new line of an empty slip is in edit before the dataset counts a record, so editing
  // is accepted as well.
  const QString kod = s.active() && (!s.isEmpty() || s.editing()) ? textOf(s, QStringLiteral("Car_Kod")) : QString();
  QString ad, soyad;
  if (!kod.isEmpty()) {
    Connection& c = DataModule1->ADOZNT;
    QSqlQuery& q = c.run(QStringLiteral("Select Ad, Soyad From Cari_Kod Where Cari_Kod=:Cari_Kod"),
                         {{QStringLiteral("Cari_Kod"), kod}});
    // An unknown code leaves both names blank, while the code itself is still shown, so the panel
    // never keeps the names of the previous line.
    if (q.next()) {
      ad = q.value(0).toString();
      soyad = q.value(1).toString();
    }
    // Released only after both values have been copied out of the query.
    c.release(q);
  }
  DBEditCari->setText(kod);
  DBEditAd->setText(ad);
  DBEditSoyad->setText(soyad);
}

void TFormCekSenetFis::Kod_Belge_Kutulari(QGridLayout* grid, QWidget* box, DBEdit*& kod, DBEdit*& belgeNo) {
  Dataset* h = &fis.TableCek_Senet;
  // Declared in the model's spelling on every engine before they bind.
  h->field(QStringLiteral("Kod"));
  h->field(QStringLiteral("Belge_No"));
  kod = new DBEdit(box);
  kod->setObjectName(QStringLiteral("DBEditKod"));
  kod->bind(h, QStringLiteral("Kod"));
  belgeNo = new DBEdit(box);
  belgeNo->setObjectName(QStringLiteral("DBEditBelge_No"));
  belgeNo->bind(h, QStringLiteral("Belge_No"));
  const auto label = [box](const char* name, const char* text, QWidget* buddy) {
    QLabel* l = namedLabel(box, name, QString::fromUtf8(text));
    l->setBuddy(buddy);
    return l;
  };
  // Rows 1 and 2 of the first two columns normally hold the customer number and account code. This
  // suits a slip without an account, where those boxes are hidden.
  grid->addWidget(label("LabelKod", "Özel Kod", kod), 1, 0);
  grid->addWidget(kod, 1, 1);
  grid->addWidget(label("LabelBelge_No", "Belge No", belgeNo), 2, 0);
  grid->addWidget(belgeNo, 2, 1);
  setTabOrder(kod, belgeNo);
}

void TFormCekSenetFis::Aciklama_Duzenle() {
  Dataset& h = fis.TableCek_Senet;
  if (h.active() && (!h.isEmpty() || h.editing())) DataModule1->Aciklama_Ac(QStringLiteral("Aciklama"), h);
}

// ---------------------------------------------------------------------------
// Commands

void TFormCekSenetFis::bekleyenKaydet() {
  // Both commits must precede the editing tests, since text still in an editor has not yet reached
  // its dataset.
  DataControl::commitFocused();
  if (DBGrid1) DBGrid1->commitEditor();
  if (fis.TableCek_Senet.editing() || satirDuzenleniyor()) fis.Kaydet();
  // fis.Kaydet can return with the slip or line still open. The command that called is then
  // abandoned instead of going on with unsaved data.
  if (fis.TableCek_Senet.editing() || satirDuzenleniyor()) abortOperation();
}

// A pending entry is committed into its dataset before fis starts the new slip. If the account
// search at the end is cancelled, the slip stays without an account, and Satir_Ekle asks for one
// before it adds a line.
void TFormCekSenetFis::Yeni() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  fis.Yeni();
  Baslik_Ayarla();
  DBDateEdit1->setFocus();
  // A new slip stays in the company's document currency whatever the
  // account keeps; the account button later takes the account's.
  if (Hesap_Var()) Hesap_Sec(true);
}

void TFormCekSenetFis::Kaydet() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  fis.Kaydet();
}

void TFormCekSenetFis::Iptal() {
  DBGrid1->commitEditor();
  fis.Iptal();
}

void TFormCekSenetFis::Sil() {
  Dataset& h = fis.TableCek_Senet;
  // Nothing is deleted while the header is being typed; such an entry is given up with Iptal.
  if (!h.active() || h.isEmpty() || h.editing()) return;
  // The refusals come before the question.
  if (fis.Bagli_Fis())
    throw UserError(QStringLiteral("Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!"),
                    QStringLiteral("Bağlantı Fişi"));
  if (!fis.Satirlar_Son_Hareket_Mi())
    throw UserError(QStringLiteral("İşlem Yapmak İstediğiniz Kayıtta Kullanılan Kayıta Rastlanmıştır...!\r\nBu "
                                   "Yüzden İşlem Yapamazsınız...!"),
                    QStringLiteral("Kullanılan Kayıt"));
  // Lives until the end of the method, so it covers both the question and the deletion.
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(Sil_Sorusu(), QStringLiteral("Kayıt Sil")) == dialogs::Answer::No) return;
  fis.Fis_Sil();
  Baslik_Ayarla();
}

QString TFormCekSenetFis::Sil_Sorusu() const {
  return QStringLiteral("Aktif Kaydı Tüm Alt Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?");
}

void TFormCekSenetFis::Satir_Ekle() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // Documents go to or come from the slip's account: it is chosen first.
  Dataset& h = fis.TableCek_Senet;
  if (Hesap_Var() && h.active() && (h.editing() || !h.isEmpty()) &&
      textOf(h, QStringLiteral("Car_Kod")).trimmed().isEmpty()) {
    // The focus is put on the account button before the refusal, so the user is at the right place
    // once the message is closed.
    SpeedButton1->setFocus();
    throw UserError(kHesapSeciniz, fis.tur().Giris_Basligi);
  }
  // A settlement slip saves the line being typed first and goes on with a
  // new one once it is saved; the other slips leave the line as it is.
  if (satirDuzenleniyor() && fis.tur().Kapanis) fis.Kaydet();
  // Reached with a line in edit in two cases: another kind of slip, where the line is left alone,
  // or a settlement slip whose save did not go through. No second line is started in either.
  if (satirDuzenleniyor()) return;
  fis.Satir_Ekle();
  // fis may decline to start a line. The focus then stays where it is instead of jumping into the
  // grid.
  if (!satirDuzenleniyor()) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("PortFoy"));
}

void TFormCekSenetFis::Satir_Sil() {
  Dataset& s = fis.TableCek_Senet_Alt;
  // A line being typed is not deleted. The used and linked checks below come before the question,
  // so the user never confirms something that is then refused.
  if (!s.active() || s.isEmpty() || s.editing()) return;
  if (fis.Kullanilan_Satir()) throw UserError(kKullanilan, QStringLiteral("Kullanılan Kayıt"));
  if (fis.Bagli_Satir())
    throw UserError(QStringLiteral("Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!"),
                    QStringLiteral("Bağlantı Fişi"));
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::No)
    return;
  fis.Satir_Sil();
}

// The four navigation commands share this and differ only in the dataset method passed in. Pending
// typing is saved first, and if that fails the abort keeps the window on the current slip.
void TFormCekSenetFis::gezin(void (Dataset::*adim)()) {
  bekleyenKaydet();
  Dataset& h = fis.TableCek_Senet;
  if (!h.active()) return;
  (h.*adim)();
}

void TFormCekSenetFis::Ilk() { gezin(&Dataset::first); }
void TFormCekSenetFis::Onceki() { gezin(&Dataset::prior); }
void TFormCekSenetFis::Sonraki() { gezin(&Dataset::next); }
void TFormCekSenetFis::Son() { gezin(&Dataset::last); }

// ---------------------------------------------------------------------------
// The account

void TFormCekSenetFis::Hesap_Butonu() {
  if (fis.TableCek_Senet.active() && !fis.TableCek_Senet.isEmpty() && fis.Bagli_Fis()) {
    // Kinds that name no single document word use the cheque's word in the message.
    const QString evrak = fis.tur().Evrak_Kelimesi.isEmpty() ? QStringLiteral("Çek") : fis.tur().Evrak_Kelimesi;
    throw UserError(
        QStringLiteral("Bağlantı Fişli ") + evrak + QStringLiteral(" Hesaplarında Değişim Buradan Yapılamaz...!"),
        QStringLiteral("Bağlantı Fişi"));
  }
  Hesap_Sec();
}

// yeniFis is true when called for a slip just started by Yeni, false for the account button; it
// only decides whether the account's currency is passed on.
void TFormCekSenetFis::Hesap_Sec(bool yeniFis) {
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = QStringLiteral("Cari Ara");
  QVariant chosen;
  // A cancel, or an answer that is not a row, leaves the account of the slip unchanged.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  Cari_Bilgilerini_Al(chosen.toMap(), yeniFis);
}

void TFormCekSenetFis::Cari_Bilgilerini_Al(const QVariantMap& hesap, bool yeniFis) {
  // A column the chosen row lacks reads as an empty text.
  const auto text = [&hesap](const char* name) { return hesap.value(QLatin1String(name)).toString(); };
  // The values are positional, so their order must match the structure Hesap_Aktar takes. An empty
  // last value means that no currency comes from the account.
  fis.Hesap_Aktar({text("Personel_Kod"), text("Cari_Kod"), text("Ad"), text("Soyad"), text("Telefon1"), text("Muh_Kod"),
                   yeniFis ? QString() : text("Doviz_X")});
}

// ---------------------------------------------------------------------------
// Cards

void TFormCekSenetFis::portfoyYazildi(const QString& no) {
  // The starting value means nothing further to do. It also stands when guard catches an exception
  // in the call below, so a failed check opens neither the picker nor a new card.
  Cek_Senet_Fisi::Evrak_Sonucu sonuc = Cek_Senet_Fisi::Evrak_Sonucu::Yok;
  {
    // fis writes to the line while it takes the card, and the flag keeps those writes from
    // starting this method again. The inner block lowers it before a dialog opens, so numbers
    // typed later are noticed.
    portfoyYaziliyor_ = true;
    auto reset = qScopeGuard([this] { portfoyYaziliyor_ = false; });
    guard([&] { sonuc = fis.Portfoy_Yaz(no); });
  }
  switch (sonuc) {
    case Cek_Senet_Fisi::Evrak_Sonucu::Secim:
      // A document of the other type is told why before the picker opens.
      if (!fis.Ret_Nedeni.isEmpty()) dialogs::warning(fis.Ret_Nedeni, fis.Ret_Basligi);
      guard([this] { Portfoy_Sec(); });
      break;
    // The number is captured by value because the field it was read from can change while the card
    // dialog is open.
    case Cek_Senet_Fisi::Evrak_Sonucu::Yeni: guard([this, no] { Yeni_Kart(no); }); break;
    default: break;
  }
}

void TFormCekSenetFis::Portfoy_Listesi_Sorgusu(Dataset& liste) const {
  // The cards the kind takes, by the transition table; a kind outside it
  // lists every card.
  if (const PortfoyGecis* g = portfoyGecisi(kind())) {
    portfoyListesiniKur(liste, *g);
    return;
  }
  // The list is closed before its text changes and left closed; Portfoy_Sec opens it afterwards.
  liste.close();
  liste.setSql(QStringLiteral("Select * From Portfoy\nOrder By Portfoy"));
}

// Needs a current line or one being typed. The chosen number is put into the line and goes through
// the same check as a typed one.
void TFormCekSenetFis::Portfoy_Sec() {
  Dataset& s = fis.TableCek_Senet_Alt;
  if (!s.active() || (s.isEmpty() && !s.editing())) return;
  WindowRequest r{QStringLiteral("TFormPortfoy_Listesi")};
  r.caption = QStringLiteral("Evrak Listesi");
  r.showing = Showing::Modal;
  r.owner = this;
  r.extra.insert(QStringLiteral("Kart_Ekle"), fis.tur().Yeni_Kart);
  // The window is created and run in two steps, not with windows::exec, because the query for this
  // kind must be set and opened between making it and showing it.
  std::unique_ptr<QWidget> w(windows::create(r));
  if (!w) return;  // the registry has told the user
  Dataset* liste = windows::publishedDataset(w.get(), QStringLiteral("QueryPortfoy_Listesi"));
  auto* dialog = qobject_cast<QDialog*>(w.get());
  if (!liste || !dialog) throw DatabaseError(QStringLiteral("\"TFormPortfoy_Listesi\" bir evrak listesi değil."));
  Portfoy_Listesi_Sorgusu(*liste);
  liste->open();
  if (dialogs::exec(*dialog) != QDialog::Accepted) return;
  QString secilen;
  // The picker leaves its answer in a property, either a whole card row or just the number. Only
  // the row form can reach Portfoy_Secildi below.
  const QVariant secim = w->property("choice");
  if (secim.type() == QVariant::Map)
    secilen = secim.toMap().value(QStringLiteral("Portfoy")).toString();
  else if (secim.isValid())
    secilen = secim.toString();
  if (secilen.isEmpty()) return;
  // The choice goes in as if typed.
  if (!s.editing()) s.edit();
  // The write below would raise FieldChanged and have the number handled twice. It is silenced,
  // and portfoyYazildi is then called once by hand.
  portfoyYaziliyor_ = true;
  {
    auto reset = qScopeGuard([this] { portfoyYaziliyor_ = false; });
    s.field(QStringLiteral("PortFoy")).setValue(secilen);
  }
  // This can lead back here: if the chosen card is refused with a request for another choice, the
  // picker opens again inside this call. The checks below therefore look at what the line holds
  // now.
  portfoyYazildi(secilen);
  // Portfoy_Secildi runs only if the line is still in edit, still carries the chosen number and
  // has an amount above zero, which means the card was really taken.
  if (secim.type() == QVariant::Map && s.editing() && textOf(s, QStringLiteral("PortFoy")) == secilen &&
      numberOf(s, QStringLiteral("TLTutar")) > 0)
    Portfoy_Secildi(secim.toMap());
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("PortFoy"));
}

// Returns true when a card was saved, even if the line is no longer waiting for it. The card is
// filled in the dataset shared through DataModule2, so each way out must leave that dataset out of
// edit.
bool TFormCekSenetFis::Yeni_Kart(const QString& no) {
  Dataset& s = fis.TableCek_Senet_Alt;
  const PortfoyGecis* g = portfoyGecisi(kind());
  // The transition table decides between cheque and note if it names a kind of document for this
  // slip; otherwise the slip's own document word is used. That choice also picks the card window
  // below.
  const QString evrakTuru = g && g->evrakTuru ? QString::fromUtf8(g->evrakTuru) : fis.tur().Evrak_Kelimesi;
  const bool cek = evrakTuru == Tur_Cek;
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  if (!kart.active()) kart.open();
  // An entry left open in the shared card dataset is given up, so the new card starts on a record
  // of its own.
  if (kart.editing()) kart.cancel();
  kart.append();
  kart.field(QStringLiteral("Portfoy")).setValue(no);
  kart.field(QStringLiteral("Evrak_Turu")).setValue(evrakTuru);
  if (g && g->bosSahip) kart.field(QStringLiteral("Evrak_Sahibi")).setValue(QString::fromUtf8(g->bosSahip));
  WindowRequest r{cek ? QStringLiteral("TFormPortFoy") : QStringLiteral("TFormSenetPortFoy")};
  r.caption = cek ? QStringLiteral("Müşteri Çeki") : QStringLiteral("Müşteri Senedi");
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &kart;
  r.key = no;
  r.mode = QStringLiteral("Yeni");
  int sonuc = QDialog::Rejected;
  try {
    sonuc = windows::exec(r);
  } catch (...) {
    // Without the cancel the unsaved card would stay open in the shared dataset for the next
    // window that uses it.
    if (kart.editing()) kart.cancel();
    throw;
  }
  // OK with the card still in edit saves it; a card the dialog was
  // cancelled on is given up.
  if (sonuc == QDialog::Accepted && kart.editing()) {
    try {
      kart.post();
    } catch (...) {
      if (kart.editing()) kart.cancel();
      throw;
    }
  }
  // Three things must hold: the dialog was accepted, nothing is left in edit and a card exists.
  // Accepting alone is not enough, because the post may have left the card open.
  const bool kaydedildi = sonuc == QDialog::Accepted && !kart.editing() && !kart.isEmpty();
  if (kart.editing()) kart.cancel();
  // Without a card the line keeps the typed number; its save is refused
  // until a card is chosen.
  if (!kaydedildi) return false;
  // Read back from the card, as the number may have been changed in the dialog after it was typed
  // into the line.
  const QString yeniNo = textOf(kart, QStringLiteral("Portfoy"));
  if (!s.active() || !s.editing()) return true;
  portfoyYaziliyor_ = true;
  auto reset = qScopeGuard([this] { portfoyYaziliyor_ = false; });
  // The saved card is taken by the line, under the number it was saved with.
  s.field(QStringLiteral("PortFoy")).setValue(yeniNo);
  // Called without a guard of its own, so an error here goes up to the guard around Yeni_Kart in
  // portfoyYazildi.
  fis.Portfoy_Yaz(yeniNo);
  return true;
}

// Shows the card of the current line. For a settlement slip it is display only; otherwise an
// accepted change is carried back into the line by reading it again and saving it.
void TFormCekSenetFis::Portfoy_Karti() {
  Dataset& s = fis.TableCek_Senet_Alt;
  if (!s.active() || s.isEmpty() || s.editing()) return;
  const QString no = textOf(s, QStringLiteral("PortFoy"));
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  if (fis.tur().Kapanis) {
    // A settled document is only shown: no mode, nothing posted again.
    if (!Portfoy_Karti_Bul(no)) return;
    // Here the kind comes from the text of the line's Islem_Turu, which contains the cheque's word
    // for cheques; the branch below asks the card itself.
    const bool cek = textOf(s, QStringLiteral("Islem_Turu")).contains(Tur_Cek);
    WindowRequest r{cek ? QStringLiteral("TFormPortFoy") : QStringLiteral("TFormSenetPortFoy")};
    r.caption = cek ? QStringLiteral("Müşteri Çeki") : QStringLiteral("Müşteri Senedi");
    r.showing = Showing::Modal;
    r.owner = this;
    r.dataSource = &kart;
    r.key = no;
    try {
      windows::exec(r);
    } catch (...) {
      if (kart.editing()) kart.cancel();
      throw;
    }
    if (kart.editing()) kart.cancel();
    return;
  }
  // Just the one card with this number is opened. An empty number, or a failure to open, ends the
  // command.
  if (no.isEmpty() || !querylists::open(DataModule1->ADOZNT, QStringLiteral("Portfoy"), kart,
                                        {{QStringLiteral("Portfoy"), no}}, true, QStringLiteral("Top 1 *")))
    return;
  // Both answers are taken before the dialog and used again after it, so the mode shown and the
  // decision to save the line agree.
  const bool bagli = fis.Bagli_Satir();
  // A card that moved on through a later slip is only shown: this line is
  // history, and neither it nor the card changes from here.
  const bool kullanilan = fis.Kullanilan_Satir();
  const bool cek = textOf(kart, QStringLiteral("Evrak_Turu")) != Tur_Senet;
  WindowRequest r{cek ? QStringLiteral("TFormPortFoy") : QStringLiteral("TFormSenetPortFoy")};
  r.caption = cek ? QStringLiteral("Müşteri Çeki") : QStringLiteral("Müşteri Senedi");
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &kart;
  r.key = no;
  // A used line wins over a linked one: used gives "Goster", linked alone leaves the mode empty,
  // and any other line opens with "D".
  if (kullanilan)
    r.mode = QStringLiteral("Goster");
  else if (!bagli)
    r.mode = QStringLiteral("D");
  // Tells fis which card is open. The scope guard clears it on every exit, so it also stays set
  // while the line is saved again at the end.
  fis.Kart_Acik = no;
  auto reset = qScopeGuard([this] { fis.Kart_Acik.clear(); });
  int sonuc = QDialog::Rejected;
  try {
    sonuc = windows::exec(r);
  } catch (...) {
    if (kart.editing()) kart.cancel();
    throw;
  }
  if (kart.editing()) kart.cancel();
  // Past this point the card was accepted and the line may change. A linked or used line ends here
  // even if the dialog was accepted.
  if (sonuc != QDialog::Accepted || bagli || kullanilan) return;
  // The card may have a new number or amount: the line follows it and is
  // posted again.
  const QString yeniNo = kart.isEmpty() ? no : textOf(kart, QStringLiteral("Portfoy"));
  // The cards and then the lines read again: the line's looked-up amount
  // is the card's new one.
  const QVariant satir = valueOf(s, QStringLiteral("Kayit_No"));
  fis.Portfoy_Listesini_Yenile();
  s.close();
  s.open();
  // If the line is not found after the reopening, nothing is edited; going on would change
  // whichever line happens to be current.
  if (!s.locate(QStringLiteral("Kayit_No"), satir)) return;
  // The line is put in edit even when the number is the same, because the amount may have changed
  // and Tutar_Hesapla has to write it.
  s.edit();
  if (yeniNo != no) {
    // Silenced so that the new number isn't taken for one typed by the user, which would check the
    // card again and might open the picker.
    portfoyYaziliyor_ = true;
    s.field(QStringLiteral("PortFoy")).setValue(yeniNo);
    portfoyYaziliyor_ = false;
  }
  fis.Tutar_Hesapla();
  fis.Kaydet();
}

// ---------------------------------------------------------------------------
// Rates, search, balance

void TFormCekSenetFis::Kurlar() {
  Dataset& h = fis.TableCek_Senet;
  // The rates belong to a saved slip, so a new header that has not been posted yet is passed over.
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return;
  const bool bagli = fis.Bagli_Fis();
  // For a linked slip the rates are shown as they stand: they are neither prepared before the
  // window nor applied after it.
  if (!bagli) fis.Kurlari_Hazirla();
  WindowRequest r{QStringLiteral("TFormislem_Kuru")};
  r.caption = QStringLiteral("İşlem Kuru");
  r.dataSource = &fis.TableCek_Senet_Doviz;
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
  if (!bagli) fis.Kurlar_Degisti();
}

void TFormCekSenetFis::Arama() {
  bekleyenKaydet();
  WindowRequest r{QStringLiteral("TFormCekSenetAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = kind();
  r.caption = kind() + QStringLiteral(" Ara");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap line = chosen.toMap();
  const qint64 kayit = line.value(QStringLiteral("C_Kayit_No")).toLongLong();
  // An answer without a slip number leaves the window where it is.
  if (kayit <= 0) return;
  Evrak_Ac(kayit, line.value(QStringLiteral("Kayit_No")).toLongLong());
}

void TFormCekSenetFis::Kalan_Cari() {
  // Without a header account: the account the current line's document
  // came from.
  Dataset& h = Hesap_Var() ? fis.TableCek_Senet : fis.TableCek_Senet_Alt;
  const QString cari = h.active() && !h.isEmpty() ? textOf(h, QStringLiteral("Car_Kod")) : QString();
  DataModule1->Cari_Bakiye_Ac(cari, QString(), QString());
}

// ---------------------------------------------------------------------------
// Picks

void TFormCekSenetFis::Secim_Yap() {
  QWidget* focus = odak();
  if (!focus) return;
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5})
    if (focus == e) {
      // With the account button off the pick does nothing, but the method still ends here, as the
      // account boxes have no other pick.
      if (SpeedButton1->isEnabled()) Hesap_Butonu();
      return;
    }
  if (!DBGrid1->isAncestorOf(focus)) return;
  Dataset& s = fis.TableCek_Senet_Alt;
  const Field* f = DBGrid1->currentField();
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  const QString alan = f->fieldName();
  // Text in the open cell goes into the line first. The column was read just before, so the pick
  // stays with it even if the commit changes the grid.
  DBGrid1->commitEditor();
  if (isField(alan, "PortFoy")) {
    Portfoy_Sec();
  } else if (isField(alan, "Aciklama")) {
    DataModule1->Aciklama_Ac(QStringLiteral("Aciklama"), s);
  } else if (isField(alan, "Muhasebe_Kodu") || isField(alan, "Krs_Muhs_Kodu")) {
    const QString kod = pickAccountCode(this);
    // The code is written only into a line already in edit; unlike the card pick, this one doesn't
    // put the line in edit itself.
    if (!kod.isEmpty() && s.editing()) s.field(f->fieldName()).setValue(kod);
  }
}

// ---------------------------------------------------------------------------
// Showing, closing, keys

QWidget* TFormCekSenetFis::odak() const {
  // Returns null when the focus is outside this window, so callers need a single test.
  QWidget* focus = QApplication::focusWidget();
  return focus && isAncestorOf(focus) ? focus : nullptr;
}

void TFormCekSenetFis::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // A window opened through Istekle_Ac is already built; one shown directly is built here, at its
  // first showing.
  if (!built_) guard([this] { Kur(); });
  formatlar();
}

void TFormCekSenetFis::closeEvent(QCloseEvent* event) {
  // Closed from the frame while something is typed: asked whether to save
  // it; what cannot be saved is given up.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        if (DBGrid1) DBGrid1->commitEditor();
      }))
    return;
  // The three functions tell whether something is unsaved, save it and give it up. Each of the
  // last two has its own guard, so an error is reported and the close still goes on to accept the
  // event below.
  Degisiklik_Kapanisi([this] { return fis.TableCek_Senet.editing() || satirDuzenleniyor(); },
                      [this] { guard([this] { fis.Kaydet(); }, ShowAs::Warning); },
                      [this] { guard([this] { fis.Iptal(); }); });
  event->accept();
  QWidget::closeEvent(event);
}

// Installed on the application, so it sees the events of every window; focusedReceiver narrows
// them to the control focused in this one. One key can arrive twice, as ShortcutOverride and then
// as KeyPress, which is why commands go through CommandKeys::take with the event.
bool TFormCekSenetFis::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+L and Space's "000" in a number field; a settlement slip has no
  // "000".
  const bool bosluk = key->key() == Qt::Key_Space && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (bosluk && fis.tur().Kapanis) {
    // Nor do the number editors type it: a blank is no figure, so it is
    // not typed at all.
    auto* line = qobject_cast<QLineEdit*>(focus);
    // Only the key press is swallowed, and only in a writable number field; in a text box of a
    // settlement slip Space still types a blank.
    if (event->type() == QEvent::KeyPress && line && !line->isReadOnly() && isWritableNumberField(line)) return true;
  } else if (Giris_Tusu(this, focus, key)) {
    return true;
  }
  const QKeySequence pressed = CommandKeys::pressed(key);
  const bool inGrid = DBGrid1->isAncestorOf(focus);
  const auto command = [this, event](QPushButton* b, void (TFormCekSenetFis::*click)()) {
    // The key is the window's even while its button is off.
    if (!b->isEnabled()) return CommandKeys::take(event, [] {});
    return CommandKeys::take(event, [this, click] { guard([this, click] { (this->*click)(); }); });
  };
  if (pressed == QKeySequence(Qt::Key_F6)) {
    // Where the kind has no rates window the key is not taken and goes on to the focused control.
    if (!Kur_Penceresi_Var()) return false;
    return CommandKeys::take(event, [this] { guard([this] { Kurlar(); }); });
  }
  if (pressed == QKeySequence(Qt::Key_F5)) {
    // The linked test is asked only when there is a line to ask about. On a linked line F5 is
    // swallowed without effect, so it opens neither a pick nor anything else.
    if (satirDuzenleniyor() || (fis.TableCek_Senet_Alt.active() && !fis.TableCek_Senet_Alt.isEmpty()))
      if (fis.Bagli_Satir()) return CommandKeys::take(event, [] {});
    return CommandKeys::take(event, [this] { guard([this] { Secim_Yap(); }); });
  }
  if (pressed == QKeySequence(Qt::Key_F12)) return command(BitBtn10, &TFormCekSenetFis::Kalan_Cari);
  // In a combo box F4 opens the drop-down list, so the key is left to it there.
  if (pressed == QKeySequence(Qt::Key_F4) && !qobject_cast<QComboBox*>(focus))
    return command(BitBtn11, &TFormCekSenetFis::Cogalt);
  if (pressed == QKeySequence(Qt::Key_Insert)) return command(BitBtn7, &TFormCekSenetFis::Satir_Ekle);
  if (pressed == QKeySequence(Qt::Key_F10)) return command(BitBtn8, &TFormCekSenetFis::Satir_Sil);
  if (pressed == QKeySequence(Qt::Key_F7)) return command(BitBtn9, &TFormCekSenetFis::Portfoy_Karti);
  if (pressed == QKeySequence(Qt::Key_F11)) return command(BitBtn5, &TFormCekSenetFis::Arama);
  // In the grid, Ctrl+Delete deletes the line as F10 where the kind says
  // so; otherwise it does not delete a line that carries an amount.
  if (pressed == QKeySequence(QStringLiteral("Ctrl+Del")) && inGrid && Ctrl_Delete_Satir_Siler())
    return CommandKeys::take(event, [this] { guard([this] { Satir_Sil(); }); });
  // Example: on a line with Tutar 150 the key is swallowed; on one with 0 it passes on to the
  // grid.
  if (pressed == QKeySequence(QStringLiteral("Ctrl+Del")) && inGrid) {
    Dataset& s = fis.TableCek_Senet_Alt;
    if (s.active() && !s.isEmpty() && numberOf(s, QStringLiteral("Tutar")) > 0) return CommandKeys::take(event, [] {});
  }
  return false;
}

// ---------------------------------------------------------------------------
// Replicate, open items, print

void TFormCekSenetFis::Cogalt() {
  Dataset& s = fis.TableCek_Senet_Alt;
  if (!s.active() || s.isEmpty() || s.editing()) return;
  // A linked line refuses before anything is asked.
  if (fis.Bagli_Satir() || fis.Bagli_Fis())
    throw UserError(QStringLiteral("Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!"),
                    QStringLiteral("Bağlantı Fişi"));
  WindowRequest r{QStringLiteral("TFormCek_Senet_Cogalt")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant secim;
  if (windows::exec(r, &secim) != QDialog::Accepted) return;
  const QVariantMap c = secim.toMap();
  const int adet = c.value(QStringLiteral("Adet")).toInt();
  const int aralik = c.value(QStringLiteral("Aralik")).toInt();
  // A count of zero or less replicates nothing.
  if (adet <= 0) return;
  try {
    fis.Evrak_Cogalt(adet, aralik);
  } catch (...) {
    // The colours are read again on failure too, because some copies may have been made before the
    // error; the error then goes on to the caller's guard.
    kullanilanlariOku();
    throw;
  }
  kullanilanlariOku();
}

void TFormCekSenetFis::Hesap_Kapat() {
  if (!Hesap_Kapat_Var()) return;
  Dataset& h = fis.TableCek_Senet;
  if (!h.active() || h.isEmpty()) return;
  // The open items window is given the slip's number, so the slip must be saved first. The test
  // below stops a slip that still has none.
  bekleyenKaydet();
  if (fis.kayitNo() <= 0) return;
  WindowRequest r{QStringLiteral("TFormHesap_Kapat")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = textOf(h, QStringLiteral("Islem_Turu"));
  // The window gets the key and the account texts, not the dataset, so it reads nothing from this
  // window while it is open.
  r.key = fis.kayitNo();
  r.extra.insert(QStringLiteral("Cari_Kod"), textOf(h, QStringLiteral("Car_Kod")));
  r.extra.insert(QStringLiteral("Ad_Soyad"),
                 QString(textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') + textOf(h, QStringLiteral("Soyad"))));
  r.extra.insert(QStringLiteral("Doviz"), textOf(h, QStringLiteral("Doviz")));
  r.extra.insert(QStringLiteral("Alt_Islem_No"), 0);
  windows::exec(r);
}

QString TFormCekSenetFis::Yalniz_Metni(double x) const {
  return Yalniz_Yaz(x, 0, QStringLiteral("False"), setting(QStringLiteral("SKGLEEW_Alt")),
                    Alt_Birim_Hanesi(), Yerel_Para_Kodu);
}

namespace {

// Base names whose shipped template stood in for a missing company one in
// this session: the user is told once each.
QSet<QString>& yedekBildirilen() {
  // Made on first use and kept until the program ends. Names are stored in lower case, so one
  // template spelled in two ways is announced once.
  static QSet<QString> adlar;
  return adlar;
}

// The template `ad` from the company's report folder, else the one the
// program ships (saved into the folder by the designer). Neither: refused.
Report sablonYukle(const QString& ad) {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  // The company's template comes first, so a changed design always wins over the shipped one.
  std::optional<Report> report = Report::load(folder, ad + QStringLiteral(".frf"));
  if (report) return std::move(*report);
  report = Report::loadFile(schema::shippedTemplate(ad + QStringLiteral(".kreport")));
  if (!report)
    throw UserError(QStringLiteral("Lütfen ") + Report::templatePath(folder, ad) +
                        QStringLiteral(" Dosyasının Varlığını Kontrol Ediniz...?"),
                    QStringLiteral("Rapor"));
  // The shipped template takes the file name the company's own would have. Saving in the designer
  // therefore creates the company copy, which the next load finds first. Without a folder it keeps
  // the name it was loaded with.
  if (!folder.isEmpty()) report->setFileName(Report::templatePath(folder, ad + QStringLiteral(".frf")));
  if (!yedekBildirilen().contains(ad.toLower())) {
    yedekBildirilen().insert(ad.toLower());
    notice(
        Report::templatePath(folder, ad) + QStringLiteral(" Bulunamadı, Programın Standart Şablonu Kullanılıyor...!"),
        QStringLiteral("Rapor Şablonu"), 3);
  }
  return std::move(*report);
}

}  // namespace

// Returns no value when the kind has no template, no slip is current or the slip is new and
// unsaved. A missing template file is different: sablonYukle throws.
std::optional<Report> TFormCekSenetFis::Rapor_Hazirla() {
  const QString ad = Sablon_Adi();
  Dataset& h = fis.TableCek_Senet;
  Dataset& s = fis.TableCek_Senet_Alt;
  if (ad.isEmpty() || !h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return std::nullopt;

  // The customer of the slip, unless the shared card is being typed.
  const QString musteriNo = textOf(h, QStringLiteral("Musteri_No"));
  Dataset& musteri = DataModule2->TableMusteri;
  if (!musteriNo.isEmpty() && !musteri.editing()) {
    // The setting decides how the customer is reached: with anything but "0" just the one is
    // looked up, with "0" all are loaded and the right one is located.
    if (setting(QStringLiteral("Musteri_Yuzde")) != QLatin1String("0")) {
      DataModule2->Musteri_Bul(musteriNo, false, QStringLiteral("Musteri_No"));
    } else {
      DataModule2->findAllCustomers(false);
      musteri.locate(QStringLiteral("Musteri_No"), musteriNo);
    }
  }

  Report report = sablonYukle(ad);
  // The lines are the rows, each column by its name and as
  // "TableCek_Senet_Alt.<name>"; the slip's columns are values by their name
  // and as "TableCek_Senet.<name>".
  // A column of the rows hides a value of the same name: the report's own
  // values (the line's Yalniz column is empty) keep their plain names, a
  // slip column the lines also have is read as "TableCek_Senet.<name>".
  static const QStringList kendi = {QStringLiteral("Unvani"), QStringLiteral("DATE"), QStringLiteral("Ad_Soyad"),
                                    QStringLiteral("YALNIZ")};
  QStringList columns;
  // The positions of the line fields that keep their plain name. Example: for fields PortFoy,
  // Tutar and Yalniz it holds 0 and 1, since Yalniz matches YALNIZ when case is ignored.
  QVector<int> sade;
  QVector<QVariantList> rows;
  const QVector<Field*> alanlar = s.active() ? s.fields() : QVector<Field*>();
  for (int i = 0; i < alanlar.size(); ++i)
    if (!kendi.contains(alanlar[i]->fieldName(), Qt::CaseInsensitive)) {
      columns << alanlar[i]->fieldName();
      sade << i;
    }
  // All fields are added once more under the prefixed name, including those left out above. The
  // example then has 2 + 3 = 5 columns.
  for (const Field* f : alanlar) columns << QStringLiteral("TableCek_Senet_Alt.") + f->fieldName();
  if (s.active())
    for (int r = 0; r < s.recordCount(); ++r) {
      QVariantList tum, row;
      for (const Field* f : alanlar) tum << s.valueAt(r, f->index());
      // The plain values come first and the full set after them, in the order the column names
      // were built. Changing one order without the other would put values under wrong names.
      for (int i : sade) row << tum.at(i);
      rows << row + tum;
    }
  report.setRows(columns, rows);
  for (const Field* f : h.fields()) {
    report.setVariable(f->fieldName(), f->value());
    report.setVariable(QStringLiteral("TableCek_Senet.") + f->fieldName(), f->value());
  }
  Dataset& sirket = DataModule1->TableSirket;
  if (!sirket.active()) sirket.open();
  const double toplam = numberOf(h, QStringLiteral("Toplam_Tutar"));
  // The report's own values are set after the slip's columns, so a slip column of the same name,
  // such as Ad_Soyad, does not replace them.
  report.setVariable(QStringLiteral("Unvani"),
                     sirket.isEmpty() ? Firma_Unvani : textOf(sirket, QStringLiteral("Unvani")));
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report.setVariable(QStringLiteral("Ad_Soyad"),
                     QString(textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') + textOf(h, QStringLiteral("Soyad"))));
  report.setVariable(QStringLiteral("YALNIZ"), Yalniz_Metni(toplam));
  const QString format = Tutar_Formati();
  // Amounts are listed under both names, because a template may use either and a format applies to
  // the name it is given for.
  for (const char* n :
       {"Tutar", "TLTutar", "Donusen_Tutar", "Toplam_Tutar", "TableCek_Senet_Alt.Tutar", "TableCek_Senet_Alt.TLTutar",
        "TableCek_Senet_Alt.Donusen_Tutar", "TableCek_Senet.Toplam_Tutar"})
    report.setFormat(QLatin1String(n), format);
  // Called when rows, values and formats are all in place, so a kind can add to them or replace
  // them.
  Rapor_Degerleri(report);
  return report;
}

void TFormCekSenetFis::Rapor_Degerleri(Report&) {}

void TFormCekSenetFis::Yazdir() {
  if (!Yazdir_Var()) return;
  bekleyenKaydet();
  // When there is nothing to print the command ends without a message.
  if (std::optional<Report> report = Rapor_Hazirla()) report->preview(this);
}

void TFormCekSenetFis::Rapor_Tasarla() {
  // A right click comes from the context menu signal and not from a click, so the button's state
  // is checked here as well.
  if (!Yazdir_Var() || !BitBtn12->isEnabled()) return;
  bekleyenKaydet();
  std::optional<Report> report = Rapor_Hazirla();
  // Without a saved slip the bare template is opened, so it can be designed before there is any
  // data to fill it.
  if (!report) report = sablonYukle(Sablon_Adi());
  report->design(this);
}
