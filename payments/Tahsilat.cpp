/*
 * Shows and edits collection and payment receipts, a header with its lines, over the datasets of
 * makbuz, which does the storing. Buttons, menus and keys end in the same click methods; those
 * that leave the receipt first call bekleyenKaydet, so typed data is saved or the command stops.
 * Dataset listeners do the rest: a move of the kind row opens that kind, a state change resets the
 * buttons, an open sets the amount formats. switching_ and openedKind_ keep a kind change made
 * here from coming back through the listener.
 */
#include "payments/Tahsilat.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Satir_Secimi.h"
#include "data/SayiToYazi.h"
#include "data/SharedWindows.h"
#include "data/Taksit_Karti.h"
#include "data/Ticari_Belge.h"
#include "payments/Tarih.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// The window constructed last. It becomes null when that window is destroyed, even if an earlier
// one is still open.
TFormTahsilatMak1* FormTahsilatMak1 = nullptr;

namespace {

const QString kTahsilat = QStringLiteral("Tahsilat");
const QString kTediye = QStringLiteral("Tediye");

// A box that only shows its field: never writable, never focused by Tab.
template <class Base>
class ShowOnly : public Base {
 public:
  explicit ShowOnly(QWidget* parent) : Base(parent) { this->setFocusPolicy(Qt::ClickFocus); }

 protected:
  // Passes false on whatever the second argument says, so the dataset going into edit doesn't open
  // the box for typing.
  void showState(bool enabled, bool) override { Base::showState(enabled, false); }
};

// Any kind other than Tediye gets the collection caption.
QString captionOf(const QString& kind) {
  return kind == kTediye ? QStringLiteral("Ödeme İşlemi") : QStringLiteral("Tahsilat İşlemi");
}

QString amountFormat() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

// The fields the model declares keep their format across every open, so
// a closed dataset takes it as well.
void formatFields(Dataset& d, std::initializer_list<const char*> names) {
  // A name the dataset doesn't have is passed over, so the lists may name fields that are missing
  // in a given result.
  for (const char* n : names)
    if (Field* f = d.findField(QLatin1String(n))) f->displayFormat = amountFormat();
}

}  // namespace

// DataModule1 must exist already, since makbuz takes its connection. The listeners are attached
// before the controls are made, so what they call has to cope with that: Buton_Durum tests BitBtn1
// and gridFormatlari tests DBEdit8.
TFormTahsilatMak1::TFormTahsilatMak1(QWidget* parent) : QWidget(parent), makbuz(DataModule1->ADOZNT) {
  setObjectName(QStringLiteral("FormTahsilatMak1"));
  setWindowTitle(captionOf(kTahsilat));
  FormTahsilatMak1 = this;
  windows::publishDataset(this, QStringLiteral("TableIslem_Turu"), &makbuz.TableIslem_Turu);
  windows::publishDataset(this, QStringLiteral("TableTahsilatMak"), &makbuz.TableTahsilatMak);
  windows::publishDataset(this, QStringLiteral("TableTahsilat_Alt"), &makbuz.TableTahsilat_Alt);
  windows::publishDataset(this, QStringLiteral("TableTahsilatKur"), &makbuz.TableTahsilatKur);
  windows::publishDataset(this, QStringLiteral("ADOQueryVisa_Taksit"), &makbuz.ADOQueryVisa_Taksit);

  // The kind row is the window's kind: a move to another kind shows its
  // first receipt.
  kindListener_ = makbuz.TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    // Other events on the kind table, such as a state change, don't move its row and are ignored.
    if (e != DataEvent::Scrolled && e != DataEvent::Opened) return;
    // Three cases need no opening: the window is changing the kind itself, there is no kind row,
    // or the row still holds the kind already open. Without switching_, the row moved inside
    // makbuz.Tur_Sec would start a second opening in the middle of the first.
    if (switching_ || kind().isEmpty() || kind() == openedKind_) return;
    guard([this] { turuAc(); });
  });
  // Made before the controls bind, so that the amount formats are set
  // before they show an opened receipt.
  headerListener_ = makbuz.TableTahsilatMak.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) gridFormatlari();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  lineListener_ = makbuz.TableTahsilat_Alt.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) gridFormatlari();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
  });

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* headerBox = new QWidget(this);
  headerBox->setObjectName(QStringLiteral("Panel1"));
  // The header goes into edit by the commands only; the lines by typing.
  setAutoEdit(headerBox, false);
  buildHeader(headerBox);
  outer->addWidget(headerBox);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The line's settlement shows; its currency, cash desk and account codes
  // wait under "Görünmeyen Alanlar" of the header's menu. Each has its F5
  // picker.
  const struct {
    const char *field, *caption;
    int width;
    bool shown;
  } columns[] = {{"Miktar", "Miktar", 189, true},          {"Vade_Tarihi", "Vade Tarihi", 102, true},
                 {"Aciklama", "Açıklama", 360, true},        {"Odeme_Sekli", "Ödeme Şekli", 90, true},
                 {"Banka_Hesap", "Banka Hesabı", 120, true}, {"Doviz", "Döviz", 60, false},
                 {"Kasa_Kodu", "Kasa Kodu", 90, false},      {"Muhasebe_Kodu", "Muhasebe Kodu", 110, false},
                 {"Krs_Muhs_Kodu", "Karşı Muh. Kodu", 110, false}};
  // A due date shows whole in the font of this system.
  const int tarihGenisligi = std::max(102, fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 24);
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g{QString::fromLatin1(c.field)};
    g.caption = QString::fromUtf8(c.caption);
    // The due date takes the measured width, at least 102 pixels: a text 70 wide gives 70+24=94
    // and stays at 102, one 90 wide gives 114.
    g.width = g.fieldName == QLatin1String("Vade_Tarihi") ? tarihGenisligi : c.width;
    g.name = QStringLiteral("DBGrid1") + g.fieldName;
    g.visible = c.shown;
    grid << g;
  }
  DBGrid1->setColumns(grid);
  DBGrid1->setDataset(&makbuz.TableTahsilat_Alt);
  outer->addWidget(DBGrid1, 1);

  auto* buttonBox = new QWidget(this);
  buildButtons(buttonBox);
  outer->addWidget(buttonBox);

  // Has to follow buildButtons, which makes the buttons adopted here. These six get no click
  // connection there; buildButtons connects only BitBtn6 to BitBtn11.
  actions_ = new EntryActions(this);
  actions_->setMainDataset(&makbuz.TableTahsilatMak);
  actions_->adoptButtons(BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn12);
  actions_->setAction(EntryActions::New, [this] { BitBtn1Click(); });
  actions_->setAction(EntryActions::Save, [this] { BitBtn2Click(); });
  actions_->setAction(EntryActions::Change, [this] { BitBtn3Click(); });
  actions_->setAction(EntryActions::Delete, [this] { BitBtn4Click(); });
  actions_->setAction(EntryActions::Cancel, [this] { BitBtn5Click(); });
  // Applies this window's own button rules again after the actions have updated the buttons.
  actions_->afterUpdate = [this] { Buton_Durum(); };

  // The pop-up menu of the window: the two kinds.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->setTitle(QStringLiteral("MAKBUZ"));
  TAHSLATMAKBUZU1 = PopupMenu1->addAction(QStringLiteral("TAHSİLAT MAKBUZU"));
  TAHSLATMAKBUZU1->setObjectName(QStringLiteral("TAHSLATMAKBUZU1"));
  TEDYEMAKBUZU1 = PopupMenu1->addAction(QStringLiteral("TEDİYE MAKBUZU"));
  TEDYEMAKBUZU1->setObjectName(QStringLiteral("TEDYEMAKBUZU1"));
  connect(TAHSLATMAKBUZU1, &QAction::triggered, this, [this] { guard([this] { TAHSLATMAKBUZU1Click(); }); });
  connect(TEDYEMAKBUZU1, &QAction::triggered, this, [this] { guard([this] { TEDYEMAKBUZU1Click(); }); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { DBGrid1DblClick(); }); });
  // Going into the lines from another control of the window saves the
  // header being typed; the focus coming back from a message that refused
  // it (or from another window) does not, or the message would never end.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // Both ends of the move must lie in this window, with the target inside the grid and the
    // source outside it. Qt passes a null source when the window is activated from another
    // application, and moves between the grid and its cell editors stay inside it; neither saves.
    if (!to || !isAncestorOf(to) || !DBGrid1->isAncestorOf(to) || !from || !isAncestorOf(from) ||
        DBGrid1->isAncestorOf(from))
      return;
    if (makbuz.TableTahsilatMak.editing()) guard([this] { kaydet(); }, ShowAs::Warning);
  });

  setFixedSize(813, 581);
  Buton_Durum();
  // Set on the application because keys go to whichever child has the focus, cell editors made
  // later included. The destructor must take it off again.
  qApp->installEventFilter(this);
}

// First everything that could call back into the window is cut: the key filter, the focus link and
// the three listeners. Then the actions and the grid are parted from the datasets and the controls
// deleted by hand. Left to QWidget, the controls would be deleted only after makbuz, a member, had
// gone, and would still be bound to its datasets.
TFormTahsilatMak1::~TFormTahsilatMak1() {
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  makbuz.TableIslem_Turu.removeListener(kindListener_);
  makbuz.TableTahsilatMak.removeListener(headerListener_);
  makbuz.TableTahsilat_Alt.removeListener(lineListener_);
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  // A newer window may have taken the pointer over; then it stays.
  if (FormTahsilatMak1 == this) FormTahsilatMak1 = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormTahsilatMak1::buildHeader(QWidget* box) {
  Dataset* h = &makbuz.TableTahsilatMak;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto bound = [&](DBEdit* e, const char* name, const char* field) {
    e->setObjectName(QString::fromLatin1(name));
    e->bind(h, QString::fromLatin1(field));
    return e;
  };
  // Of the header's boxes only the customer number, date, receipt number and description can be
  // typed in. The account's code, name and telephone arrive through Hesap_Aktar.
  DBEdit1 = bound(new DBEdit(box), "DBEdit1", "Musteri_No");
  DBEdit2 = bound(new ShowOnly<DBEdit>(box), "DBEdit2", "Cari_Kod");
  DBEdit3 = bound(new ShowOnly<DBEdit>(box), "DBEdit3", "Ad");
  DBEdit4 = bound(new ShowOnly<DBEdit>(box), "DBEdit4", "Soyad");
  DBEdit5 = bound(new ShowOnly<DBEdit>(box), "DBEdit5", "Tel");
  DBEdit6 = bound(new DBDateEdit(box), "DBEdit6", "Tarih");
  DBEdit7 = bound(new DBNumberEdit(box), "DBEdit7", "Makbuz_No");
  DBEdit8 = bound(new ShowOnly<DBNumberEdit>(box), "DBEdit8", "GToplam");
  QFont bold = DBEdit8->font();
  bold.setBold(true);
  DBEdit8->setFont(bold);
  DBEdit8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DBMemo1 = new DBMemo(box);
  DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
  DBMemo1->bind(h, QStringLiteral("Aciklama"));
  // Tab moves on from the description instead of being typed into it.
  DBMemo1->setTabChangesFocus(true);
  DBMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  SpeedButton1 = speedButton(box, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Cari Seç"));
  SpeedButton1->setEnabled(false);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });

  const auto label = [&](const char* name, const char* caption, QWidget* buddy) {
    QLabel* l = namedLabel(box, name, QString::fromUtf8(caption));
    l->setBuddy(buddy);
    return l;
  };
  auto* musteri = new QHBoxLayout;
  musteri->addWidget(DBEdit1, 1);
  musteri->addWidget(SpeedButton1);
  grid->addWidget(label("Label1", "Müşteri No", DBEdit1), 0, 0);
  grid->addLayout(musteri, 0, 1);
  grid->addWidget(label("Label2", "Cari Kod", DBEdit2), 1, 0);
  grid->addWidget(DBEdit2, 1, 1);
  grid->addWidget(label("Label3", "Ad", DBEdit3), 2, 0);
  grid->addWidget(DBEdit3, 2, 1);
  grid->addWidget(label("Label4", "Soyad", DBEdit4), 3, 0);
  grid->addWidget(DBEdit4, 3, 1);
  grid->addWidget(label("Label5", "Telefon", DBEdit5), 4, 0);
  grid->addWidget(DBEdit5, 4, 1);

  grid->addWidget(label("Label6", "Tarih", DBEdit6), 0, 3);
  grid->addWidget(DBEdit6, 0, 4);
  grid->addWidget(label("Label7", "Makbuz No", DBEdit7), 1, 3);
  grid->addWidget(DBEdit7, 1, 4);
  grid->addWidget(label("Label8", "Açıklama", DBMemo1), 2, 3, Qt::AlignTop);
  grid->addWidget(DBMemo1, 2, 4, 3, 1);

  // The receipts of the kind, and the total.
  auto* nav = new QHBoxLayout;
  // Makes one navigation button and ties it to a step of makbuz. The step is a member pointer
  // captured by value, and gezin runs it after saving what is pending.
  const auto navButton = [&](QToolButton*& b, const char* name, const char* text, const char* tip,
                             void (Tahsilat_Makbuzu::*step)()) {
    b = speedButton(box, name, QString::fromUtf8(text), QString::fromUtf8(tip));
    connect(b, &QToolButton::clicked, this, [this, step] { guard([this, step] { gezin(step); }); });
    nav->addWidget(b);
  };
  navButton(SpeedButton2, "SpeedButton2", "|◀", "İlk Makbuz", &Tahsilat_Makbuzu::Ilk);
  navButton(SpeedButton3, "SpeedButton3", "◀", "Önceki Makbuz", &Tahsilat_Makbuzu::Onceki);
  navButton(SpeedButton4, "SpeedButton4", "▶", "Sonraki Makbuz", &Tahsilat_Makbuzu::Sonraki);
  navButton(SpeedButton5, "SpeedButton5", "▶|", "Son Makbuz", &Tahsilat_Makbuzu::Son);
  nav->addStretch(1);
  nav->addWidget(label("Label9", "Genel Toplam", DBEdit8));
  nav->addWidget(DBEdit8);
  grid->addLayout(nav, 5, 0, 1, 5);

  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnStretch(4, 1);
  DBMemo1->setMaximumHeight(3 * DBEdit1->sizeHint().height());

  setTabOrder(DBEdit1, DBEdit6);
  setTabOrder(DBEdit6, DBEdit7);
  setTabOrder(DBEdit7, DBMemo1);
}

void TFormTahsilatMak1::buildButtons(QWidget* box) {
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // Each row holds the address of the member that receives the button, so one loop can create,
  // store and place them all.
  const struct {
    QPushButton** button;
    const char *name, *caption;
    int row, col;
  } buttons[] = {
      {&BitBtn1, "BitBtn1", "&Yeni (F8)", 0, 0},       {&BitBtn2, "BitBtn2", "&Kaydet F2)", 0, 1},
      {&BitBtn3, "BitBtn3", "&Değiştir (F7)", 0, 2},   {&BitBtn4, "BitBtn4", "&Sil (Ctrl+F10)", 0, 3},
      {&BitBtn5, "BitBtn5", "&İptal (Esc)", 0, 4},     {&BitBtn6, "BitBtn6", "Yazdır", 0, 5},
      {&BitBtn7, "BitBtn7", "Satır Ekle (Ins)", 1, 0}, {&BitBtn8, "BitBtn8", "Satır Sil (F10)", 1, 1},
      {&BitBtn9, "BitBtn9", "&Ara (F11)", 1, 2},       {&BitBtn10, "BitBtn10", "Kalan Cari (F12)", 1, 3},
      {&BitBtn11, "BitBtn11", "Hesap Kapat", 1, 4},    {&BitBtn12, "BitBtn12", "&Kapat (Esc)", 1, 5},
  };
  for (const auto& b : buttons) {
    *b.button = namedButton(box, b.name, QString::fromUtf8(b.caption));
    grid->addWidget(*b.button, b.row, b.col);
  }
  // Each click runs inside guard, so an exception from a command isn't thrown through Qt's signal
  // delivery.
  const auto on = [this](QPushButton* b, void (TFormTahsilatMak1::*click)()) {
    connect(b, &QPushButton::clicked, this, [this, click] { guard([this, click] { (this->*click)(); }); });
  };
  on(BitBtn6, &TFormTahsilatMak1::BitBtn6Click);
  on(BitBtn7, &TFormTahsilatMak1::BitBtn7Click);
  on(BitBtn8, &TFormTahsilatMak1::BitBtn8Click);
  on(BitBtn9, &TFormTahsilatMak1::BitBtn9Click);
  on(BitBtn10, &TFormTahsilatMak1::BitBtn10Click);
  on(BitBtn11, &TFormTahsilatMak1::BitBtn11Click);

  // The print button's own menu.
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  RaporDzenle1 = PopupMenu2->addAction(QStringLiteral("Rapor Düzenle"));
  RaporDzenle1->setObjectName(QStringLiteral("RaporDzenle1"));
  RaporGrntle1 = PopupMenu2->addAction(QStringLiteral("Rapor Görüntüle"));
  RaporGrntle1->setObjectName(QStringLiteral("RaporGrntle1"));
  connect(RaporDzenle1, &QAction::triggered, this, [this] { guard([this] { RaporDzenle1Click(); }); });
  // Does the same as a plain click on the print button.
  connect(RaporGrntle1, &QAction::triggered, this, [this] { guard([this] { BitBtn6Click(); }); });
  BitBtn6->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BitBtn6, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(BitBtn6->mapToGlobal(at)); });
}

void TFormTahsilatMak1::gridFormatlari() {
  Dataset& h = makbuz.TableTahsilatMak;
  formatFields(h, {"Toplam", "GToplam", "Kur"});
  formatFields(makbuz.TableTahsilat_Alt, {"Miktar", "Cevrilecek"});
  // The formats are set on the fields, not the grid, so this runs after each open of the header or
  // the lines and once more at the first show.
  formatFields(makbuz.ADOQueryVisa_Taksit, {"Bnk_Ytn_Fiyat", "Fiyat"});
  // The total may have been shown before its format was set.
  if (DBEdit8 && h.active()) DBEdit8->setText(h.field(QStringLiteral("GToplam")).displayText());
}

// ---------------------------------------------------------------------------
// Kinds

QString TFormTahsilatMak1::kind() const {
  // The cast only lets a const method call the dataset; nothing is changed through it. An empty
  // result means that no kind is open or the kind table has no rows.
  auto& k = const_cast<Dataset&>(makbuz.TableIslem_Turu);
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

void TFormTahsilatMak1::turuAc() {
  // With no kind row yet, as at the first show, the window starts with collections.
  const QString k = kind().isEmpty() ? kTahsilat : kind();
  switching_ = true;
  // The scope guard clears switching_ even when the opening throws; left true, it would make the
  // listener ignore all later moves of the kind row.
  const auto reset = qScopeGuard([this] { switching_ = false; });
  // Noted before the opening, and kept if it fails, so the listener doesn't try the same kind
  // again at each event. Unlike Tur_Sec, this method asks nothing about pending changes and leaves
  // the title alone.
  openedKind_ = k;
  makbuz.Tur_Sec(k);
}

bool TFormTahsilatMak1::Tur_Sec(const QString& newKind) {
  Dataset& h = makbuz.TableTahsilatMak;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // Text still in a box or a grid cell isn't in the record yet. It is handed over first, or the
  // tests of editing() below could miss it.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  const QString soru = QStringLiteral("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?");
  const QString baslik = QStringLiteral("Kayıt Değişiklikleri");
  // Saving is tried before anything is asked. Only if the header is still in edit after that,
  // because the save was refused, does the question come: Yes keeps the typed data and the old
  // kind by returning false, any other answer drops the changes and goes on.
  if (h.editing()) {
    guard([this] { kaydet(); }, ShowAs::Warning);
    if (h.editing()) {
      if (dialogs::question(soru, baslik) == dialogs::Answer::Yes) return false;
      h.cancel();
    }
  }
  // The line gets the same treatment after the header, since it can be in edit while the header
  // isn't. The lines' dataset may also be closed, hence the test of active().
  if (s.active() && s.editing()) {
    guard([this] { kaydet(); }, ShowAs::Warning);
    if (s.editing()) {
      if (dialogs::question(soru, baslik) == dialogs::Answer::Yes) return false;
      s.cancel();
    }
  }
  switching_ = true;
  const auto reset = qScopeGuard([this] { switching_ = false; });
  if (!makbuz.Tur_Sec(newKind)) return false;
  // Set only after success, so a kind that isn't found leaves openedKind_ and the title as they
  // were.
  openedKind_ = newKind;
  setWindowTitle(captionOf(newKind));
  // Shown modally, the window sits in a dialog of its own that bears its caption.
  if (auto* host = qobject_cast<QDialog*>(parentWidget())) host->setWindowTitle(windowTitle());
  return true;
}

void TFormTahsilatMak1::TAHSLATMAKBUZU1Click() {
  guard([this] { Tur_Sec(kTahsilat); });
}

void TFormTahsilatMak1::TEDYEMAKBUZU1Click() {
  guard([this] { Tur_Sec(kTediye); });
}

// ---------------------------------------------------------------------------
// Saving

void TFormTahsilatMak1::kaydet() {
  // Saves through makbuz and, when it refuses, takes the user to the place to correct. It returns
  // normally only if makbuz.Kaydet did; each refusal leaves by an exception, so callers don't go
  // on as if the receipt were stored.
  Dataset& h = makbuz.TableTahsilatMak;
  try {
    makbuz.Kaydet();
  } catch (const UserError& e) {
    // A receipt without its account: told, and the account asked for.
    if (h.editing() && textOf(h, QStringLiteral("Musteri_No")).trimmed().isEmpty()) {
      dialogs::error(e.message(), e.caption());
      // False, so that picking the account doesn't also begin a line in the middle of a refused
      // save. The picked account is put into the header, but the user has to save again.
      Hesap_Sec(false);
      // Ends the command here; falling through to the throw below would report the same message a
      // second time.
      abortOperation();
    }
    throw;
  } catch (const Abort&) {
    // The cursor goes to the refused column of the line, and the abort then travels on to stop the
    // calling command too.
    reddedilenSutun();
    throw;
  }
}

void TFormTahsilatMak1::bekleyenKaydet() {
  Dataset& h = makbuz.TableTahsilatMak;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // After this method returns, neither header nor line is in edit. Commands that show another
  // receipt, add a line or print rely on that and call it before anything else.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (h.editing() || (s.active() && s.editing())) kaydet();
  // Catches a save that returned without an error but left something in edit.
  if (h.editing() || (s.active() && s.editing())) abortOperation();
}

void TFormTahsilatMak1::reddedilenSutun() {
  const QString alan = makbuz.Reddedilen_Alan;
  // Nothing was named, or the refused field has no column in this grid; the focus then stays where
  // it is.
  if (alan.isEmpty() || DBGrid1->columnOf(alan) < 0) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(alan);
}

// ---------------------------------------------------------------------------
// Commands

void TFormTahsilatMak1::BitBtn1Click() {
  bekleyenKaydet();
  makbuz.Yeni();
  // The focus is placed before the picker opens, so after a cancel the user can type the customer
  // number straight away.
  DBEdit1->setFocus();
  Hesap_Sec(true);
}

void TFormTahsilatMak1::BitBtn2Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // Without an account, Save only leads to the customer number. Calling kaydet here would bring
  // the error message and the account picker instead.
  if (h.editing() && textOf(h, QStringLiteral("Musteri_No")).trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  kaydet();
}

void TFormTahsilatMak1::BitBtn3Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  // A header already in edit is left alone, so a second call doesn't move the focus or select the
  // number again.
  if (!h.active() || h.isEmpty() || h.editing()) return;
  h.edit();
  DBEdit7->setFocus();
  DBEdit7->selectAll();
}

void TFormTahsilatMak1::BitBtn4Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  if (!h.active() || h.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Alt Kayıtlarla Birlikte ") + kind() +
                            QStringLiteral(" İşlemini Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
    makbuz.Makbuz_Sil();
}

void TFormTahsilatMak1::BitBtn5Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // The cell's text goes into the line first and is then dropped together with it. The line is
  // cancelled before the header it belongs to.
  DBGrid1->commitEditor();
  if (s.active() && s.editing()) s.cancel();
  if (h.editing()) h.cancel();
}

void TFormTahsilatMak1::BitBtn7Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // Stores a new or changed header first, so the line is appended to a saved receipt. If the save
  // is refused, the abort leaves before append.
  bekleyenKaydet();
  if (!h.active() || h.isEmpty() || !s.active()) return;
  s.append();
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
}

void TFormTahsilatMak1::BitBtn8Click() {
  Dataset& s = makbuz.TableTahsilat_Alt;
  // A line being typed isn't deleted here; Cancel drops it.
  if (!s.active() || s.isEmpty() || s.editing()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
    s.deleteRecord();
}

void TFormTahsilatMak1::BitBtn9Click() {
  // Another receipt is about to be shown: what is typed is saved first.
  bekleyenKaydet();
  WindowRequest r{QStringLiteral("TFormTahMakAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  // The search is limited to the kind shown, so a chosen line belongs to a receipt of this
  // window's kind.
  r.kind = kind();
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap line = chosen.toMap();
  const qint64 makbuzNo = line.value(QStringLiteral("Makbuz_No")).toLongLong();
  // toLongLong gives 0 for a missing or unreadable number, so such a choice ends here, as does a
  // receipt that can't be opened.
  if (makbuzNo <= 0 || !makbuz.Makbuz_Ac(makbuzNo)) return;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // The search returns a line, not just a receipt: once its receipt is open, the cursor is put on
  // that same line.
  if (s.active()) s.locate(QStringLiteral("Kayit_No"), line.value(QStringLiteral("Kayit_No")));
}

void TFormTahsilatMak1::BitBtn10Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  // With no receipt shown the code is empty, and the balance window is opened all the same.
  const QString cari = h.active() && !h.isEmpty() ? textOf(h, QStringLiteral("Cari_Kod")) : QString();
  DataModule1->Cari_Bakiye_Ac(cari, QString(), QString());
}

void TFormTahsilatMak1::BitBtn11Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  // The closing window gets the header's Kayit_No as its key, so it needs a receipt that isn't
  // being typed.
  if (!h.active() || h.isEmpty() || h.editing()) return;
  WindowRequest r{QStringLiteral("TFormHesap_Kapat")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = kind();
  r.key = valueOf(h, QStringLiteral("Kayit_No"));
  r.extra.insert(QStringLiteral("Cari_Kod"), textOf(h, QStringLiteral("Cari_Kod")));
  r.extra.insert(QStringLiteral("Ad_Soyad"),
                 QString(textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') + textOf(h, QStringLiteral("Soyad"))));
  r.extra.insert(QStringLiteral("Doviz"), textOf(h, QStringLiteral("Doviz")));
  windows::exec(r);
}

void TFormTahsilatMak1::SpeedButton1Click() { Hesap_Sec(true); }

// Lets the user pick an account and copies it into the receipt. hizliSatir allows a line to be
// begun right afterwards; kaydet passes false, the New command and the pick button pass true.
void TFormTahsilatMak1::Hesap_Sec(bool hizliSatir) {
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  const QVariantMap row = chosen.toMap();
  const auto text = [&row](const char* name) { return row.value(QLatin1String(name)).toString(); };
  // The braces fill Hesap by position, so their order must match the struct: Personel_Kod lands
  // where Musteri_Icin_Ac puts the customer number, Doviz_X where it puts the currency.
  makbuz.Hesap_Aktar({text("Personel_Kod"), text("Cari_Kod"), text("Ad"), text("Soyad"), text("Telefon1"),
                      text("Muh_Kod"), text("Doviz_X")});
  // Goes on to a line only for a receipt being inserted. Changing the account of a stored receipt
  // adds none, even with the setting on. BitBtn7Click saves the new header before it appends.
  if (hizliSatir && setting(QStringLiteral("Tah_Ted_Hizli")) == QLatin1String("True") &&
      makbuz.TableTahsilatMak.state() == DatasetState::Insert)
    BitBtn7Click();
}

void TFormTahsilatMak1::gezin(void (Tahsilat_Makbuzu::*adim)()) {
  bekleyenKaydet();
  (makbuz.*adim)();
}

// Opens the picker that fits the current column and writes the choice into the line; F5 in the
// grid comes here too. Columns without a picker, such as Miktar, do nothing beyond committing the
// cell.
void TFormTahsilatMak1::DBGrid1DblClick() {
  Dataset& s = makbuz.TableTahsilat_Alt;
  const Field* f = DBGrid1->currentField();
  // A line just appended isn't stored yet, so the dataset can still count as empty; being in edit
  // is then enough to go on.
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  const QString alan = f->fieldName();
  const auto is = [&alan](const char* name) { return alan.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  // Closes the cell editor before a picker opens, so its old text can't be written over the picked
  // value later.
  DBGrid1->commitEditor();
  const auto modal = [this](const char* windowClass) {
    WindowRequest r{QLatin1String(windowClass)};
    r.showing = Showing::Modal;
    r.owner = this;
    return r;
  };
  // Writes a picker's choice into a column of the line.
  const auto write = [&s](const QString& column, const QVariant& value) {
    // The line goes into edit only when there is a value to write, so a cancelled picker leaves it
    // untouched.
    if (!s.editing()) s.edit();
    s.field(column).setValue(value);
  };

  if (is("Vade_Tarihi")) {
    WindowRequest r = modal("TFormTarih");
    r.key = f->asDateTime().date();
    QVariant date;
    const int result = windows::exec(r, &date);
    // The date window has a third result besides OK and cancel: Temizle, which empties the due
    // date by writing an invalid QVariant. A chosen date is stored at 00:00.
    if (result != QDialog::Accepted && result != TFormTarih::Temizle) return;
    write(QStringLiteral("Vade_Tarihi"),
          result == TFormTarih::Temizle ? QVariant() : QVariant(QDateTime(date.toDate(), QTime(0, 0))));
  } else if (is("Doviz")) {
    WindowRequest r = modal("TFormSatis_Kur");
    QVariant doviz;
    if (windows::exec(r, &doviz) == QDialog::Accepted) write(QStringLiteral("Doviz"), doviz.toString());
  } else if (is("Odeme_Sekli")) {
    const QString sekil = pickOneOf(QStringLiteral("Ödeme Şekli"), {Tur_Nakit, Tur_Visa}, this);
    if (!sekil.isEmpty()) write(QStringLiteral("Odeme_Sekli"), sekil);
  } else if (is("Muhasebe_Kodu") || is("Krs_Muhs_Kodu")) {
    const QString kod = pickAccountCode(this);
    if (!kod.isEmpty()) write(f->fieldName(), kod);
  } else if (is("Kasa_Kodu")) {
    // Only a user with a cash-desk right picks another desk.
    if (Aktif_Kasa_Yetkisi.isEmpty()) return;
    Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
    WindowRequest r = listPickerRequest(kasalar, QStringLiteral("Kasa_Kodu"), QStringLiteral("Kasa_Kodu"),
                                        QStringLiteral("Kasa Kodu"), this);
    QVariant kasa;
    if (windows::exec(r, &kasa) != QDialog::Accepted) return;
    // The picker can be accepted without handing back a value; the row the desks' dataset stands
    // on then counts. The accounting code below is read from that row in either case, so the
    // dataset must not be moved before it.
    if (!kasa.isValid()) kasa = valueOf(kasalar, QStringLiteral("Kasa_Kodu"));
    write(QStringLiteral("Kasa_Kodu"), kasa.toString());
    // The desk is debited by a collection and credited by a payment; the
    // account's code copied from the header stands on the other side.
    write(kind() == kTahsilat ? QStringLiteral("Muhasebe_Kodu") : QStringLiteral("Krs_Muhs_Kodu"),
          textOf(kasalar, QStringLiteral("Muhasebe_Kodu")));
  } else if (is("Banka_Hesap")) {
    Kanal_Sec();
  }
}

void TFormTahsilatMak1::Kanal_Sec() {
  Dataset& s = makbuz.TableTahsilat_Alt;
  WindowRequest r{QStringLiteral("TFormHesap_Durum_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  // Collections and payments alike take a collection channel.
  r.mode = kTahsilat;
  // Amount, currency, receipt and date go along for the channel window to work with. They are read
  // from the line as it stands, after DBGrid1DblClick has committed the cell.
  r.extra.insert(QStringLiteral("Miktar"), numberOf(s, QStringLiteral("Miktar")));
  r.extra.insert(QStringLiteral("Doviz"), textOf(s, QStringLiteral("Doviz")));
  r.extra.insert(QStringLiteral("Makbuz"), makbuz.kayitNo());
  r.extra.insert(QStringLiteral("Tarih"), makbuz.TableTahsilatMak.field(QStringLiteral("Tarih")).asDateTime().date());
  QVariant kanal;
  if (windows::exec(r, &kanal) != QDialog::Accepted || kanal.type() != QVariant::Map) return;
  try {
    // Applying the channel can be refused just as a save can; the cursor then goes to the refused
    // column and the abort travels on.
    makbuz.Kanal_Uygula(kanal.toMap());
  } catch (const Abort&) {
    reddedilenSutun();
    throw;
  }
}

void TFormTahsilatMak1::Musteri_Icin_Ac(const QString& musteriNo, const QString& cariKod, const QString& doviz) {
  Dataset& h = makbuz.TableTahsilatMak;
  // Meant for a window not shown yet: the kind is opened here if Tur_Sec hasn't done so. The first
  // showEvent then finds the header active and doesn't open the kind again, which keeps the
  // receipt begun here.
  if (!h.active()) turuAc();
  makbuz.Yeni();
  // Starts with what the caller gave. If the account isn't found in Cari_Kod, the receipt still
  // gets these codes, with name, telephone and accounting code empty.
  Tahsilat_Makbuzu::Hesap hesap{musteriNo, cariKod, {}, {}, {}, {}, doviz};
  Dataset kayit(&DataModule1->ADOZNT, QStringLiteral("Select * From Cari_Kod Where Cari_Kod=:Cari_Kod"));
  kayit.setParam(QStringLiteral("Cari_Kod"), cariKod);
  kayit.open();
  if (!kayit.isEmpty()) {
    const auto text = [&kayit](const char* name) {
      Field* f = kayit.findField(QLatin1String(name));
      return f ? f->asString() : QString();
    };
    hesap.Ad = text("Ad");
    hesap.Soyad = text("Soyad");
    hesap.Tel = text("Telefon1");
    hesap.Muhasebe_Kodu = text("Muh_Kod");
  }
  makbuz.Hesap_Aktar(hesap);
}

// ---------------------------------------------------------------------------
// Print

QString TFormTahsilatMak1::Yalniz(double gToplam) {
  return Yalniz_Yaz(gToplam, 0, QStringLiteral("False"), setting(QStringLiteral("SKGLEEW_Alt")),
                    Alt_Birim_Hanesi(), Yerel_Para_Kodu);
}

namespace {

// The kind's template from the company's report folder, else the one the
// program ships (to be saved in the folder by the designer).
std::optional<Report> sablon(const QString& kind) {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  const QString ad = kind == kTediye ? kTediye : kTahsilat;
  // The company's own template wins. If the folder has no Tediye.frf, the shipped Tediye.kreport
  // is loaded but named as the folder's Tediye.frf, so a design saved under that name is found
  // first the next time. Without a folder the shipped name stays.
  std::optional<Report> report = Report::load(folder, ad + QStringLiteral(".frf"));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(ad + QStringLiteral(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, ad + QStringLiteral(".frf")));
  }
  if (!report)
    throw UserError(QStringLiteral("Lütfen ") + Report::templatePath(folder, ad) +
                        QStringLiteral(" Dosyasının Varlığını Kontrol Ediniz...?"),
                    QStringLiteral("Rapor"));
  // Never empty: a missing template has thrown above, so callers use the result without testing
  // it.
  return report;
}

}  // namespace

std::optional<Report> TFormTahsilatMak1::Rapor_Hazirla() {
  Dataset& h = makbuz.TableTahsilatMak;
  // No receipt means no report, and the caller then shows nothing.
  if (!h.active() || h.isEmpty()) return std::nullopt;
  const QString musteriNo = textOf(h, QStringLiteral("Musteri_No"));
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));

  // The customer of the receipt, unless the shared card is being typed.
  Dataset& musteri = DataModule2->TableMusteri;
  if (!musteriNo.isEmpty() && !musteri.editing()) {
    // Two ways to bring the shared card to the customer: normally a search for this one number,
    // but with the setting at "0" all customers are loaded and the row is located among them.
    if (setting(QStringLiteral("Musteri_Yuzde")) != QLatin1String("0")) {
      DataModule2->Musteri_Bul(musteriNo, false, QStringLiteral("Musteri_No"));
    } else {
      DataModule2->findAllCustomers(false);
      musteri.locate(QStringLiteral("Musteri_No"), musteriNo);
    }
  }
  DataModule1->Cari_Bakiye_Ac(cari, QStringLiteral("EVET"), QString());
  Taksit_Karti_Hazirla(cari, QStringLiteral("EVET"), QStringLiteral("EVET"), numberOf(h, QStringLiteral("Toplam")),
                       valueOf(h, QStringLiteral("Tarih")).toDateTime(), this);

  std::optional<Report> report = sablon(kind());
  Dataset& sirket = DataModule1->TableSirket;
  if (!sirket.active()) sirket.open();
  const double gToplam = numberOf(h, QStringLiteral("GToplam"));
  report->setDataset(&h);
  // The title comes from the company table, or from Firma_Unvani if that table has no rows.
  report->setVariable(QStringLiteral("Unvani"),
                      sirket.isEmpty() ? Firma_Unvani : textOf(sirket, QStringLiteral("Unvani")));
  report->setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report->setVariable(QStringLiteral("Ad_Soyad"),
                      QString(textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') + textOf(h, QStringLiteral("Soyad"))));
  report->setVariable(
      QStringLiteral("Doviz_Basligi"),
      QString(QStringLiteral("TOPLAM ") + textOf(h, QStringLiteral("Doviz")) + QStringLiteral(" TUTARI")));
  report->setVariable(QStringLiteral("YALNIZ"), Yalniz(gToplam));
  report->setVariable(QStringLiteral("ODENEN"), gToplam);
  for (const char* n : {"ODENEN", "GToplam", "Toplam"}) report->setFormat(QLatin1String(n), amountFormat());
  // The amounts above take the price format; the receipt number is printed as plain digits.
  report->setFormat(QStringLiteral("Makbuz_No"), QStringLiteral("0"));
  return report;
}

void TFormTahsilatMak1::BitBtn6Click() {
  // The report reads the datasets, so pending typing is saved first; a refused save stops the
  // print.
  bekleyenKaydet();
  if (std::optional<Report> report = Rapor_Hazirla()) report->preview(this);
}

void TFormTahsilatMak1::RaporDzenle1Click() {
  Dataset& h = makbuz.TableTahsilatMak;
  std::optional<Report> report = sablon(kind());
  // The designer opens even without a receipt. Data is attached only when one is shown and its
  // header isn't being typed.
  if (h.active() && !h.isEmpty() && !h.editing()) report->setDataset(&h);
  report->design(this);
}

// ---------------------------------------------------------------------------
// Command states

void TFormTahsilatMak1::Buton_Durum() {
  // The listeners can call this before buildButtons has run.
  if (!BitBtn1) return;
  Dataset& h = makbuz.TableTahsilatMak;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // True when neither header nor line is being typed. With the header at rest and a line in edit
  // it is false: Save and Cancel are on, while Search, Change, Delete, Close and the line delete
  // are off.
  const bool browsing = !h.editing() && !(s.active() && s.editing());
  for (QPushButton* b : {BitBtn9, BitBtn3, BitBtn4, BitBtn12, BitBtn8}) b->setEnabled(browsing);
  for (QPushButton* b : {BitBtn2, BitBtn5}) b->setEnabled(!browsing);
  SpeedButton1->setEnabled(h.editing());
  // Overrides the line above: with this setting the account can be picked only while a receipt is
  // new, not when a stored one is changed.
  if (Ayar_Cari_Degistir == QLatin1String("True")) SpeedButton1->setEnabled(h.state() == DatasetState::Insert);
  // These stay on while typing. New, add line and print save through bekleyenKaydet themselves,
  // and the balance only reads the header.
  for (QPushButton* b : {BitBtn1, BitBtn7, BitBtn10, BitBtn6}) b->setEnabled(true);
  BitBtn11->setEnabled(browsing && h.active() && !h.isEmpty());
}

// ---------------------------------------------------------------------------
// Showing, closing, keys

void TFormTahsilatMak1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // A receipt begun before the window was shown, through Tur_Sec or Musteri_Icin_Ac, is kept; only
  // a window without one opens its kind here.
  if (!makbuz.TableTahsilatMak.active()) guard([this] { turuAc(); });
  gridFormatlari();
  // If a line was begun before the show, typing continues in its amount.
  if (makbuz.TableTahsilat_Alt.active() && makbuz.TableTahsilat_Alt.editing()) {
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
  }
}

void TFormTahsilatMak1::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  Dataset& h = makbuz.TableTahsilatMak;
  Dataset& s = makbuz.TableTahsilat_Alt;
  // The test for pending changes is passed as a function, not a value, because the answer changes
  // once the save has run. The last callback drops line and header the way the Cancel button does.
  Degisiklik_Kapanisi([&] { return h.editing() || (s.active() && s.editing()); },
                      [this] { guard([this] { kaydet(); }, ShowAs::Warning); }, [this] { BitBtn5Click(); });
  event->accept();
  QWidget::closeEvent(event);
}

bool TFormTahsilatMak1::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride before the KeyPress of the same stroke. Both pass through here, and
  // CommandKeys::take is given the event so that it can tell them apart.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  // The filter sees the keys of the whole application; those not meant for this window are passed
  // on untouched.
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+L and Space's "000" in a number field.
  if (Giris_Tusu(this, focus, key)) return true;
  const QKeySequence pressed = CommandKeys::pressed(key);
  const auto button = [event](QPushButton* b, void (TFormTahsilatMak1::*click)(), TFormTahsilatMak1* w) {
    // The key of a disabled button isn't consumed and goes on to the focused control.
    if (!b->isEnabled()) return false;
    return CommandKeys::take(event, [w, click] { guard([w, click] { (w->*click)(); }); });
  };
  const bool inGrid = DBGrid1->isAncestorOf(focus);
  // In the grid, but in an open cell rather than on the view itself.
  const bool cellEditor = inGrid && focus != DBGrid1->view();
  if (pressed == QKeySequence(Qt::Key_Insert)) return button(BitBtn7, &TFormTahsilatMak1::BitBtn7Click, this);
  if (pressed == QKeySequence(Qt::Key_F10)) return button(BitBtn8, &TFormTahsilatMak1::BitBtn8Click, this);
  if (pressed == QKeySequence(Qt::Key_F11)) return button(BitBtn9, &TFormTahsilatMak1::BitBtn9Click, this);
  if (pressed == QKeySequence(Qt::Key_F12)) return button(BitBtn10, &TFormTahsilatMak1::BitBtn10Click, this);
  if (pressed == QKeySequence(Qt::Key_F5) && inGrid)
    return CommandKeys::take(event, [this] { guard([this] { DBGrid1DblClick(); }); });
  // F7 in the grid while "Değiştir" is off: the calculator into the cell.
  if (pressed == QKeySequence(Qt::Key_F7) && inGrid && !BitBtn3->isEnabled())
    return CommandKeys::take(event, [this, focus] { guard([this, focus] { calculateIntoField(this, focus); }); });
  if (pressed == QKeySequence(QStringLiteral("Alt+G")))
    return CommandKeys::take(event, [this] {
      // Coming from the header, this focus change also sets off the focusChanged handler, which
      // saves a header being typed.
      DBGrid1->view()->setFocus();
      DBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
    });
  // Inside a cell editor Ctrl+Z is left to the editor.
  if (pressed == QKeySequence(QStringLiteral("Ctrl+Z")) && !cellEditor)
    return CommandKeys::take(event, [this] {
      const QRect g = geometry();
      PopupMenu1->popup(QPoint(qRound((g.top() + g.width()) / 2.0), qRound((g.left() + g.height()) / 2.0)));
    });
  if (pressed == QKeySequence(Qt::Key_F1))
    return CommandKeys::take(event, [this, focus] { DataModule1->Yardim_Goster(objectName(), focus->objectName()); });
  return false;
}
