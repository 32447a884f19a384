/*
 * Runs the delivery note window over a Ticari_Belge, which owns the header and line datasets that
 * the edits, grid and totals are bound to. The current row of TableIslem_Turu decides the kind:
 * moving it reloads the notes, while showing a single note moves it back to match, with switching_
 * and openedKind_ keeping the two from chasing each other. Listeners on the three datasets refresh
 * caption, VAT choices, line count and command states. Keys arrive through a filter on qApp and
 * are shared among the barcode box, the window's commands and EntryActions. Pending input is
 * committed before a command that saves, reloads or closes.
 */
#include "documents/Irsaliye.h"

#include <QAction>
#include <QApplication>
#include <QScopedValueRollback>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/Belge_Penceresi.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Hooks.h"
#include "data/Islem_Grid.h"
#include "data/Islem_Turleri.h"
#include "data/Lot_Takibi.h"
#include "data/Ticari_Belge.h"
#include "documents/SeriNoPanel.h"
#include "platform/ColorValue.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set by the constructor and cleared by the destructor, there only if it still points to the
// window being destroyed.
TFormIrsaliye* FormIrsaliye = nullptr;

namespace {

// The line grid's designed columns, in order; the kind's layout re-assigns
// them.
const char* const kColumns[] = {"Barkod",    "Mal_Kodu",   "Mal_Adi",      "Miktar",    "Miktar_Birim", "Fiyat",
                                "Fiyat_Kur", "Depo",       "G_Tutar",      "Tutar",     "Kar",          "KDV_O",
                                "Kdv_Ekle",  "Kdv_Hes",    "Indirim_Turu", "Indirim",   "Indirim_Kur",  "Masraf_Turu",
                                "Masraf",    "Masraf_Kur", "Aciklama",     "Ind_Tur2",  "Ind_Mik2",     "Ind_Dov2",
                                "Mas_Tur2",  "Mas_Mik2",   "Mas_Dov2",     "Kdv_Dahil", "Opsiyon",      "Opsiyon_Turu",
                                "Reyon",     "Kalan_Kendi"};

// The kinds of the window's menu: item, caption, kind.
struct Tur {
  // Becomes the object name of the menu action. It is read as Latin-1, so it has to stay plain
  // ASCII, unlike the two texts after it, which go through L().
  const char* item;
  const char* caption;
  // Looked up as Islem_Turu in the kind table by Tur_Sec(). A spelling that differs from the
  // table's row finds nothing, and the menu item then changes nothing.
  const char* kind;
};
// The menu lists the kinds in this order. The slots from TOPTANSATIRSALYES1Click() on repeat the
// same kind texts, so a changed kind has to be changed in both places.
const Tur kTurler[] = {
    {"TOPTANSATIRSALYES1", "TOPTAN SATIŞ İRSALİYESİ", "Toptan Satış"},
    {"TOPTANADESATIRSALYES1", "TOPTAN İADE SATIŞ İRSALİYESİ", "Toptan Satış İade"},
    {"PERAKENDESATIRSALYES1", "PERAKENDE SATIŞ İRSALİYESİ", "Perakende Satış"},
    {"PERAKENDEADESATIRSALYES1", "PERAKENDE İADE SATIŞ İRSALİYESİ", "Perakende Satış İade"},
    {"ALIRSALYES1", "ALIŞ İRSALİYESİ", "Alış"},
    {"ALIADERSALYES1", "ALIŞ İADE İRSALİYESİ", "Alış İade"},
    {"KONSNYEGRRSALYES1", "KONSİNYE GİRİŞ İRSALİYESİ", "Alınan Konsinye"},
    {"KONSNYEIKIRSALYES1", "KONSİNYE ÇIKIŞ İRSALİYESİ", "Verilen Konsinye"},
    {"KONSNYEGRADERSALYES1", "KONSİNYE GİRİŞ İADE İRSALİYESİ", "Alınan İade Konsinye"},
    {"KONSNYEIKIADERSALYES1", "KONSİNYE ÇIKIŞ İADE İRSALİYESİ", "Verilen İade Konsinye"},
    {"ALINANHEDYE1", "ALINAN HEDİYE", "Alınan Hediye"},
    {"VERLENHEDYE1", "VERİLEN HEDİYE", "Verilen Hediye"},
};

// Shown when a customer or a member of staff is to be chosen on a cancelled note.
const QString kIptalText = QStringLiteral("İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");
const QString kIptalTitle = QStringLiteral("İptal İrsaliye");

// A value the note only shows (a total, a name the choice fills): never
// writable, whatever its field allows; `off` keeps it disabled.
template <class Base>
class ShownEdit : public Base {
 public:
  using Base::Base;
  // Set for Personel_No where sales go by the signed-in salesperson. It is read again at each
  // state change, so a header going into editing does not enable the box.
  bool off = false;

 protected:
  // The second argument is passed on as false whatever the caller gave, which is what keeps the
  // box from becoming writable.
  void showState(bool enabled, bool) override { Base::showState(enabled && !off, false); }
};
using TotalEdit = ShownEdit<DBNumberEdit>;

}  // namespace

// The order matters. The document object comes first because the controls bind to its datasets;
// the controls come before the listeners, which write to them; the event filter is installed near
// the end, since it reads Panel7, Edit2 and DBGrid1 without testing them.
TFormIrsaliye::TFormIrsaliye(QWidget* parent) : QWidget(parent), keys_(new CommandKeys(this)) {
  setObjectName(QStringLiteral("FormIrsaliye"));
  setWindowTitle(QStringLiteral("Irsaliye"));
  FormIrsaliye = this;
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  lots = std::make_unique<LotRows>(belge->TableSatis_Alt_Irs);
  belge->Pencereye_Bagla(this, TableIslem_Turu);
  // The company's formats before any box or grid binds, so the first paint has them.
  applyDocumentFormats(*belge);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* navigation = new QWidget(this);
  buildNavigation(navigation);
  outer->addWidget(navigation);
  auto* headerBox = new QWidget(this);
  buildHeader(headerBox);
  outer->addWidget(headerBox);
  buildAddressPanel();

  // The barcode box: a barcode adds its item, "*n" sets the quantity, "Fn"
  // the price and "-n" the discount of the current line.
  Panel5 = new QWidget(this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  auto* barkodRow = new QHBoxLayout(Panel5);
  barkodRow->setContentsMargins(0, 0, 0, 0);
  barkodRow->addWidget(new QLabel(QStringLiteral("Barkod"), Panel5));
  Edit2 = new QLineEdit(Panel5);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setToolTip(QStringLiteral("Barkod, *Miktar, FFiyat, -İndirim"));
  barkodRow->addWidget(Edit2, 1);
  // Hidden until Barkod_Paneli() finds quick barcode entry switched on.
  Panel5->hide();
  outer->addWidget(Panel5);

  auto* middle = new QHBoxLayout;
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  QStringList columns;
  for (const char* f : kColumns) columns << QString::fromLatin1(f);
  Satir_Gridi_Kur(*DBGrid1, belge->TableSatis_Alt_Irs, columns);
  // A double click on a line opens the picker of its column.
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Sutun_Sec(); }); });
  middle->addWidget(DBGrid1, 1);
  // Has to exist before buildCommands(), which puts this panel's serial number actions into the
  // menus, and before dugmeDurumu(), which enables them.
  Panel3 = new SeriNoPanel(belge->TableSatis_Isl_Irs, belge->TableSatis_Alt_Irs, this, QString(), this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  middle->addWidget(Panel3);
  outer->addLayout(middle, 1);
  buildStockPanels(outer);

  auto* totals = new QGridLayout;
  // Each total takes two grid columns, the label at col * 2 and the box beside it. Genel_Toplam
  // with col 3 gets its label in column 6 and its box in column 7, so Panel6 and Panel7 span those
  // two below it.
  const auto total = [&](DBEdit*& e, const char* field, const char* caption, int row, int col, bool bold = false) {
    e = new TotalEdit(this);
    e->setObjectName(QString::fromLatin1(field));
    // Amounts and percentages are shown with two decimals.
    belge->TableSatis_Isl_Irs.field(QString::fromLatin1(field)).displayFormat = QStringLiteral("#,##0.00");
    e->bind(&belge->TableSatis_Isl_Irs, QString::fromLatin1(field));
    if (bold) {
      QFont f = e->font();
      f.setBold(true);
      e->setFont(f);
      e->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    }
    totals->addWidget(new QLabel(L(caption), this), row, col * 2);
    totals->addWidget(e, row, col * 2 + 1);
  };
  total(Toplam_Fiyat, "Toplam_Fiyat", "Toplam Fiyat", 0, 0);
  total(Toplam_Indirim, "Toplam_Indirim", "Satır İndirim", 0, 1);
  total(Toplam_Masraf, "Toplam_Masraf", "Satır Masraf", 0, 2);
  total(Toplam_Ind, "Toplam_Ind", "Toplam İndirim", 1, 1);
  total(Toplam_Mas, "Toplam_Mas", "Toplam Masraf", 1, 2);
  total(Kdv_Matrah, "Kdv_Matrah", "KDV Matrahı", 1, 0);
  total(Kdv, "Kdv", "KDV", 2, 0);
  total(Yuzde_Ind, "Yuzde_Ind", "% İndirim", 2, 1);
  total(Yuzde_Mas, "Yuzde_Mas", "% Masraf", 2, 2);
  total(Genel_Toplam, "Genel_Toplam", "Genel Toplam", 0, 3, true);
  total(Kalan_Miktar, "Kalan_Miktar", "Kalan", 1, 3, true);
  Panel6 = new QLabel(QStringLiteral("  Satır Sayısı"), this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  totals->addWidget(Panel6, 2, 6, 1, 2);
  // A label has no click signal, so eventFilter() turns a mouse release on it into Panel7Click().
  Panel7 = new QLabel(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  {
    QFont f = Panel7->font();
    f.setBold(true);
    Panel7->setFont(f);
    Panel7->setStyleSheet(QStringLiteral("QLabel { color: maroon; }"));
  }
  totals->addWidget(Panel7, 3, 6, 1, 2);
  outer->addLayout(totals);

  // Creates the tool bar and the three bottom buttons that the next lines place, so it cannot move
  // below them. The bar is not kept in a member and is found again by its object name.
  buildCommands();
  outer->addWidget(findChild<QToolBar*>(QStringLiteral("dxBarManager1Bar1")));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(BitBtnYeni);
  bottom->addWidget(BitBtnKaydet);
  bottom->addWidget(BitBtn1);
  outer->addLayout(bottom);

  // The kind table's row is the window's kind: a move shows that kind's
  // documents, unless the move follows the shown header's own kind.
  kindListener_ = TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Scrolled && e != DataEvent::Opened) return;
    Kdv_Secenekleri();
    // Three cases need no reload: the window is moving the table itself (switching_), no kind is
    // current, or this kind's notes are already open. Without the last test any repeated event on
    // the same row would reload the notes and cancel a header being edited.
    if (switching_ || kind().isEmpty() || kind() == openedKind_) return;
    guard([this] { Tur_Kayitlarini_Ac(); });
  });
  headerListener_ = belge->TableSatis_Isl_Irs.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged) Baslik_Dugme_Durumu();
    // A typed customer waits only as long as the header's edit: saved with
    // it, or given up with it.
    if ((e == DataEvent::StateChanged || e == DataEvent::Posted) && !belge->TableSatis_Isl_Irs.editing())
      Yeni_Musteri_Var = QStringLiteral("HAYIR");
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::Posted ||
        e == DataEvent::DataSetChanged) {
      // The caption and the cancelled mark belong to the current note, so they follow moves and
      // saves as well as opening.
      Baslik_Guncelle();
      Kdv_Secenekleri();
    }
  });
  lineListener_ = belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged) Satir_Dugme_Durumu();
    Satir_Stok_Takibi(e, f);
    // Closed is included so that the count falls to 0 when the lines go away; recordCount() is
    // asked only while the dataset is active.
    if (e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged || e == DataEvent::Closed)
      Panel6->setText(QStringLiteral("  Satır Sayısı : %1")
                          .arg(belge->TableSatis_Alt_Irs.active() ? belge->TableSatis_Alt_Irs.recordCount() : 0));
  });
  // The pending customer is written inside the header's own save.
  belge->Baslik_Ile_Kaydet = [this] {
    // "EVET" is set through the bekleyen callback of musteriSecenekleri() and goes back to "HAYIR"
    // once the header is no longer editing, so a save without a newly typed customer writes no
    // card.
    if (Yeni_Musteri_Var == QLatin1String("EVET")) Musteri_Karti_Yaz(belge->TableSatis_Isl_Irs);
  };
  // Starts in the browsing state: saving and cancelling are off until a dataset reports an edit.
  dugmeDurumu(true);
  resize(1000, 640);
  // The window's own keys, wherever the focus is in it (before the edits
  // take Ctrl+A and the like for themselves).
  qApp->installEventFilter(this);
  Satir_Odagi_Bagla(*this, *DBGrid1, *belge);
}

// Sees the events of the whole application, so each branch first narrows them down. Panel7 and
// Edit2 are handled by object; after that only key events whose focus lies in this window go on.
// Returning true consumes the event. The order counts: Enter, Tab and Esc in the barcode box are
// taken before the general commands can see them.
bool TFormIrsaliye::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel7 && event->type() == QEvent::MouseButtonRelease) {
    guard([this] { Panel7Click(); });
    return true;
  }
  if (watched == Edit2) {
    // Entering the barcode box empties it; leaving it takes what it holds.
    if (event->type() == QEvent::FocusIn) Edit2->clear();
    // The two flags stop the text from being taken twice. Barkod_Kutusu() may itself move the
    // focus while it works, and satirKomutu() has already taken the text before its command moves
    // the focus away.
    if (event->type() == QEvent::FocusOut && !barkodIsleniyor_ && !komutOdagi_) guard([this] { Barkod_Kutusu(true); });
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
      if (enter || key->key() == Qt::Key_Escape) {
        // The key comes first as an override. Accepting it keeps shortcuts from using the key, and
        // the KeyPress that follows does the work.
        if (event->type() == QEvent::ShortcutOverride) {
          event->accept();
          return true;
        }
        if (enter) {
          guard([this] { Barkod_Kutusu(); });
        } else {
          Panel5->hide();
          DBGrid1->view()->setFocus();
        }
        return true;
      }
    }
  }
  // Other events pass untouched, including the focus events of Edit2 handled above, which the box
  // itself still needs.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The entry helpers' keys: the address panel's Esc, Space, Ctrl+L, F1.
  if (helperKey(watched, focus, key)) return true;
  const QKeySequence pressed = CommandKeys::pressed(key);
  QAction* action = keys_->action(key);
  // Esc gives up a line typed under a browsing header; otherwise the entry
  // keys take it (cancel the header, or close). A cell editor keeps its Esc.
  const bool cellEditor = DBGrid1->isAncestorOf(focus) && focus != DBGrid1->view();
  // Ctrl+S: the grid on the quantity; Alt+G: the grid on its first column.
  const bool miktar = pressed == QKeySequence(Qt::CTRL | Qt::Key_S);
  if (miktar || pressed == QKeySequence(Qt::ALT | Qt::Key_G))
    return CommandKeys::take(event, [this, miktar] {
      DBGrid1->view()->setFocus();
      if (miktar) {
        DBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
      } else {
        // Keeps the current row and changes only the column. Without a current row the first one
        // is used.
        const QModelIndex at = DBGrid1->view()->currentIndex();
        DBGrid1->view()->setCurrentIndex(DBGrid1->model()->index(at.isValid() ? at.row() : 0, 0));
      }
    });
  // F5 on the customer fields chooses a customer, on the personnel number a
  // member of staff.
  if (pressed == QKeySequence(Qt::Key_F5)) {
    // The customer fields and the personnel number share F5. Personel_No counts only while it is
    // enabled, so F5 cannot choose staff where the note takes the signed-in salesperson.
    const bool musteri = focus == Musteri_No || focus == Ad || focus == Soyad;
    const bool personel = focus == Personel_No && Personel_No->isEnabled();
    if (musteri || personel)
      return CommandKeys::take(event, [this, musteri] {
        if (musteri)
          guard([this] { SpeedButton1Click(); });
        else
          guard([this] { SpeedButton3Click(); });
      });
  }
  // F5 in the barcode box searches the line's item; in the grid it opens the
  // selected column's picker; on the address line it shows the addresses.
  if (pressed == QKeySequence(Qt::Key_F5) && (focus == Edit2 || focus == Edit1 || DBGrid1->isAncestorOf(focus)))
    return CommandKeys::take(event, [this, focus] {
      // The focus was captured when the key came in, so the choice does not depend on where it is
      // by the time this runs.
      if (focus == Edit2)
        guard([this] { Mal_Ara_Barkod(); });
      else if (focus == Edit1)
        guard([this] { SpeedButton4Click(); });
      else
        guard([this] { Sutun_Sec(); });
    });
  // A cancelled note's lines are not deleted from the grid.
  if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Delete) && DBGrid1->isAncestorOf(focus) && belge->iptal()) return true;
  // ptal1 is registered without a key, so Esc finds no action in keys_. It is assigned here only
  // for a line edited while the header is not, because EntryActions has the header as its main
  // dataset.
  if (!action && pressed == QKeySequence(Qt::Key_Escape) && !cellEditor && belge->TableSatis_Alt_Irs.editing() &&
      !belge->TableSatis_Isl_Irs.editing())
    action = ptal1;
  return CommandKeys::answer(event, action);
}

// Takes things down in the reverse order of their dependence. The listeners capture this window
// and the grid, panel and lot rows work on datasets inside belge, so all of them are detached or
// deleted before belge is reset. The child controls would otherwise go only later, in the base
// class destructor.
TFormIrsaliye::~TFormIrsaliye() {
  qApp->removeEventFilter(this);
  // The address panel stops following the focus before its edits go.
  disconnect(qApp, nullptr, this, nullptr);
  TableIslem_Turu.removeListener(kindListener_);
  belge->TableSatis_Isl_Irs.removeListener(headerListener_);
  belge->TableSatis_Alt_Irs.removeListener(lineListener_);
  // Deleted by hand because its main dataset is the header in belge, which is destroyed a few
  // lines below.
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
  delete Panel3;
  Panel3 = nullptr;
  // Built on the line dataset of belge, so it has to go first.
  lots.reset();
  belge.reset();
  if (FormIrsaliye == this) FormIrsaliye = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormIrsaliye::buildHeader(QWidget* box) {
  Dataset* h = &belge->TableSatis_Isl_Irs;
  Belge_Basligi form(box, *h);
  QGridLayout* grid = form.grid;
  const auto put = [&](QWidget* w, const char* caption) { form.put(w, L(caption)); };
  // Selects the edit class made below. Shown gives a box that is never writable, for values filled
  // by a choice: the customer's name and the personnel number.
  enum Kind { Text, Number, Date, Shown };
  const auto edit = [&](DBEdit*& e, const char* field, const char* caption, Kind type = Text,
                        QToolButton* button = nullptr) {
    e = type == Number  ? new DBNumberEdit(box)
        : type == Date  ? new DBDateEdit(box)
        : type == Shown ? new ShownEdit<DBEdit>(box)
                        : new DBEdit(box);
    form.edit(e, field, L(caption), button);
  };
  SpeedButton1 = speedButton(box, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Müşteri Seç (F5)"));
  SpeedButton3 = speedButton(box, "SpeedButton3", QStringLiteral("…"), QStringLiteral("Personel Seç (F5)"));
  const auto combo = [&](DBComboBox*& c, const char* field, const char* caption) { c = form.combo(field, L(caption)); };
  edit(Musteri_No, "Musteri_No", "Müşteri No", Text, SpeedButton1);
  edit(Ad, "Ad", "Adı", Shown);
  edit(Soyad, "Soyad", "Soyadı", Shown);
  edit(Personel_No, "Personel_No", "Personel", Shown, SpeedButton3);
  edit(Tarih, "Tarih", "Tarih", Date);
  edit(Belge_No, "Belge_No", "Belge No");
  edit(Ozel_Kod, "Ozel_Kod", "Özel Kod");
  combo(Sevk, "Sevk", "Sevk");
  Sevk->addItems({QStringLiteral("Sevk Edildi"), QStringLiteral("Sevk Edilmedi")});
  edit(Sevk_Tarihi, "Sevk_Tarihi", "Sevk Tarihi", Date);
  // The shipping time is a time of day: shown and typed as "hh:nn".
  h->field(QStringLiteral("Sevk_Saati")).displayFormat = QStringLiteral("hh:nn");
  edit(Sevk_Saati, "Sevk_Saati", "Sevk Saati");
  edit(Irsaliye_No, "Irsaliye_No", "İrsaliye No");
  edit(Irsaliye_Tarih, "Irsaliye_Tarih", "İrsaliye Tarihi", Date);
  edit(Fatura_No, "Fatura_No", "Fatura No");
  Depo = new DBLookupCombo(box);
  Depo->setObjectName(QStringLiteral("Depo"));
  // The warehouse table is shared through DataModule2, so it is opened here only when it is not
  // open yet.
  if (!DataModule2->TableDepo.active()) guard([] { DataModule2->TableDepo.open(); });
  Depo->setList(&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo"));
  Depo->bind(h, QStringLiteral("Depo"));
  put(Depo, "Depo");
  combo(Kalan_Kur, "Kalan_Kur", "Döviz");
  BitBtn5 = speedButton(box, "BitBtn5", QStringLiteral("…"), QStringLiteral("Evrak Modülü"));
  edit(Kalan_Kart_No, "Kalan_Kart_No", "Evrak Modülü", Text, BitBtn5);
  combo(Kdv_Ayri, "Kdv_Ayri", "KDV");
  edit(Gen_Ind_Mik, "Gen_Ind_Mik", "Genel İndirim", Number);
  combo(Gen_Ind_Kur, "Gen_Ind_Kur", "İnd. Birimi");
  edit(Gen_Mas_Mik, "Gen_Mas_Mik", "Genel Masraf", Number);
  combo(Gen_Mas_Kur, "Gen_Mas_Kur", "Mas. Birimi");
  edit(Yuvarlama, "Yuvarlama", "Yuvarlama", Number);
  Gen_Ind_Tur = new DBCheckBox(QStringLiteral("Yuvarla"), box);
  Gen_Ind_Tur->setObjectName(QStringLiteral("Gen_Ind_Tur"));
  Gen_Ind_Tur->bind(h, QStringLiteral("Gen_Ind_Tur"));
  put(Gen_Ind_Tur, "");
  // The unit lists: "%" and every currency.
  const QStringList units = Birim_Listesi(DataModule1->ADOZNT);
  Gen_Ind_Kur->addItems(units);
  // "%" stands first in the units and is left out here, because the note's own currency cannot be
  // a percentage. A list of "%", "TL", "USD" gives "TL", "USD".
  Kalan_Kur->addItems(units.mid(1));
  // Where sales go by the signed-in salesperson, the note takes its own.
  if (setting(QStringLiteral("Personel_Satis")) == QLatin1String("True")) {
    SpeedButton3->hide();
    // The cast holds only because Personel_No is created above with the type Shown. Another type
    // there would make it invalid without any message from the compiler.
    static_cast<ShownEdit<DBEdit>*>(Personel_No)->off = true;
    Personel_No->setEnabled(false);
  }
  Gen_Mas_Kur->addItems(units);

  Aciklama = new DBMemo(box);
  Aciklama->setObjectName(QStringLiteral("Aciklama"));
  Aciklama->bind(h, QStringLiteral("Aciklama"));
  Aciklama->setMaximumHeight(48);
  grid->addWidget(new QLabel(QStringLiteral("Açıklama"), box), form.nextRow(), 0);
  grid->addWidget(Aciklama, form.nextRow(), 1, 1, 5);

  // The address line beside the note's description; its button shows the
  // address panel.
  SpeedButton4 = speedButton(box, "SpeedButton4", QStringLiteral("…"), QStringLiteral("Adres Bilgisi (F5)"));
  Edit1 = new QLineEdit(QStringLiteral("Adres Bilgi İçin F5"), box);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  // Wide enough for the whole prompt: its text width plus 16 pixels for the frame and margins.
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(Edit1->text()) + 16);
  QWidget* adres = Belge_Basligi::Dugmeli(Edit1, SpeedButton4);
  grid->addWidget(adres, form.nextRow(), 6, 1, 2, Qt::AlignTop);
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton4Click(); }); });

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton3Click(); }); });
  connect(BitBtn5, &QToolButton::clicked, this, [this] { guard([this] { BitBtn5Click(); }); });
}

// Registers the commands, then builds the menus and the bar from them, then connects EntryActions.
// A command whose caption names a key but which passes nullptr, such as Esc, Ctrl+F10 or F11, is
// reached by that key through the EntryActions handlers at the end.
void TFormIrsaliye::buildCommands() {
  auto* bar = new QToolBar(QStringLiteral("İrsaliye"), this);
  bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  command(ptal1, "ptal1", "İptal (Esc)", nullptr, [this] { ptal1Click(); });
  command(Sil1, "Sil1", "Kayıt Sil (Ctrl+F10)", nullptr, [this] { Sil1Click(); });
  command(ptallemi1, "ptallemi1", "İptal Et", nullptr, [this] { ptallemi1Click(); });
  // Qt switches the mark as soon as the command is clicked, before the handler runs.
  // Baslik_Guncelle() sets it back to the note's real state afterwards.
  ptallemi1->setCheckable(true);
  command(Ekle1, "Ekle1", "Satır Ekle (Ins)", "Ins", [this] { Ekle1Click(); });
  command(Sil2, "Sil2", "Satır Sil (F10)", "F10", [this] { Sil2Click(); });
  command(ArayaSatrEkle1, "ArayaSatrEkle1", "Araya Satır Ekle", "Ctrl+Ins", [this] { ArayaSatrEkle1Click(); });
  command(DvizliFiyat1, "DvizliFiyat1", "Dövizli Fiyat", "Shift+F2", [this] { DvizliFiyat1Click(); });
  command(KurSistemi1, "KurSistemi1", "K&ur Bilgisi", "Ctrl+A", [this] { KurSistemi1Click(); });
  command(Ara1, "Ara1", "Ara (F11)", nullptr, [this] { Ara1Click(); });
  // The account code is read when the command runs, so it is that of the note shown at that
  // moment.
  command(KalanBor1, "KalanBor1", "Kalan Borç", "F12", [this] {
    DataModule1->Cari_Bakiye_Ac(textOf(belge->TableSatis_Isl_Irs, QStringLiteral("Cari_Kod")), QString(), QString());
  });
  command(dxBarButton9, "dxBarButton9", "Lot/Miad Bilgisi", nullptr, [this] { dxBarButton9Click(); });
  command(StokKartnGster1, "StokKartnGster1", "Stok Kartı Göster", "Shift+F7", [this] { StokKartnGster1Click(); });
  command(TabloDzenle1, "TabloDzenle1", "Ta&blo Düzenle", nullptr, [this] { TabloDzenle1Click(); });
  command(Faturalandr1, "Faturalandr1", "&Faturalandır", nullptr, [this] { Faturalandr1Click(); });
  command(Faturakart1, "Faturakart1", "Yazdır", "F4", [this] { Faturakart1Click(); });
  buildPrintCommands();
  command(IlemMenusu1, "IlemMenusu1", "İşlem Menüsü", "Ctrl+Z",
          [this] { PopupMenu1->popup(mapToGlobal(rect().center())); });
  buildLookups();

  // The bar: the menus of the record, the line, the orders and the prints,
  // then the commands used on every note.
  QMenu* kayit = findChild<QMenu*>(QStringLiteral("Kayit1"));
  // The menus are found by object name and used without a test, so the calls above must have
  // created them by now.
  QMenu* satir = findChild<QMenu*>(QStringLiteral("Satir1"));
  QMenu* siparis = findChild<QMenu*>(QStringLiteral("Siparis1"));
  // The window's commands go in front of what the menu already holds. In an empty menu value(0)
  // gives nullptr, and Qt then appends them instead.
  QAction* ilkKayit = kayit->actions().value(0);
  kayit->insertActions(ilkKayit, {Sil1, ptallemi1, KurSistemi1, KalanBor1, TabloDzenle1, Panel3->SeriNoGster1,
                                  IlemMenusu1});
  // Placed before the former first entry, so it divides the commands just inserted from the older
  // ones.
  kayit->insertSeparator(ilkKayit);
  QAction* ilkSatir = satir->actions().value(0);
  satir->insertActions(ilkSatir, {Ekle1, ArayaSatrEkle1, Sil2, DvizliFiyat1, Panel3->SeriNoekle1,
                                  Panel3->SeriNoDzenle1, Panel3->dxBarButton13, dxBarButton9, StokKartnGster1});
  satir->insertSeparator(ilkSatir);
  Menu_Dugmeleri(*bar, {kayit, satir, siparis, Dokuman1});
  bar->addSeparator();
  bar->addActions({ptal1, Ekle1, Sil2, Ara1, Faturalandr1, Faturakart1});

  // The kinds' menu "STOK".
  PopupMenu1 = new QMenu(QStringLiteral("STOK"), this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  for (const Tur& t : kTurler) {
    QAction* a = PopupMenu1->addAction(L(t.caption));
    a->setObjectName(QString::fromLatin1(t.item));
    const QString kind = L(t.kind);
    // The kind is captured by value, as the local string ends with each turn of the loop.
    connect(a, &QAction::triggered, this, [this, kind] { guard([this, kind] { Tur_Sec(kind); }); });
  }
  QAction* cikis = PopupMenu1->addAction(QStringLiteral("ÇIKIŞ"));
  cikis->setObjectName(QStringLiteral("IKI1"));
  connect(cikis, &QAction::triggered, this, &QWidget::close);

  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("Kaydet (F2)"));
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("&Kapat (Ctrl+F4)"));
  BitBtn1->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));

  // The keys every entry window answers, on this window's own commands.
  actions_ = new EntryActions(this);
  // Only the header is the main dataset. A pending line reaches the command states through
  // lineListener_ and the afterUpdate hook below.
  actions_->setMainDataset(&belge->TableSatis_Isl_Irs);
  // Ins and F10 are the window's own line commands (Ekle1, Sil2).
  actions_->adoptButton(EntryActions::New, BitBtnYeni);
  actions_->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions_->adoptButton(EntryActions::Close, BitBtn1);
  actions_->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions_->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions_->setAction(EntryActions::Cancel, [this] { ptal1Click(); });
  actions_->setAction(EntryActions::Delete, [this] { Sil1Click(); });
  // F7 is the calculator on the focused number field.
  actions_->setAction(EntryActions::Change, [this] { calculateIntoField(this, focusWidget()); });
  actions_->search = [this] { Ara1Click(); };
  // Applies this window's own rule again after each update, so that a line being edited counts as
  // well as the header.
  actions_->afterUpdate = [this] {
    Baslik_Dugme_Durumu();
    Satir_Dugme_Durumu();
  };
}

// ---------------------------------------------------------------------------
// Kinds

QString TFormIrsaliye::kind() const {
  // The cast is needed because the dataset is read through non-const calls; nothing is changed. A
  // closed or empty table gives an empty kind, which callers take as no kind chosen.
  Dataset& k = const_cast<Dataset&>(TableIslem_Turu);
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

void TFormIrsaliye::Tur_Kayitlarini_Ac() {
  const QString k = kind();
  // Noted before the notes are opened, so that events of the kind table on this same row do not
  // start another reload.
  openedKind_ = k;
  // An unsaved header is given up here. Callers that want it kept must save first, as Tur_Sec()
  // and BitBtnYeniClick() do.
  if (belge->TableSatis_Isl_Irs.editing()) belge->TableSatis_Isl_Irs.cancel();
  // With Sistem.Bugun the day's notes only; a user who may not see every
  // record sees his own.
  belge->Turu_Ac(k,
                 QStringLiteral("Order By ") + Dialect::orderKey(QStringLiteral("Irsaliye_Tarih")) +
                     QStringLiteral(",Irsaliye_No,Kayit_No"),
                 setting(QStringLiteral("Bugun")) == QLatin1String("True") ? QDate::currentDate() : QDate(),
                 Aktif_Islemleri_Gor == QLatin1String("False") ? Aktif_Personel_Kodu : QString(), true);
  Baslik_Guncelle();
}

// Moves the kind table to the kind of the note shown, the opposite direction of
// Tur_Kayitlarini_Ac(). It does nothing without a note, for a note without a kind, or when both
// already agree.
void TFormIrsaliye::Tur_Esle() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  const QString own = textOf(h, QStringLiteral("Islem_Turu"));
  if (own.isEmpty() || own == kind()) return;
  // Keeps the kind listener from reloading on the move below, which would replace the single note
  // just opened with the list of its kind.
  switching_ = true;
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), own);
  switching_ = false;
  openedKind_ = kind();
  Kdv_Secenekleri();
}

// Opens one note by its number. The note comes before the kind, since the kind is read from it,
// and the grid layout comes last because it depends on the kind. A satirNo of 0 or less leaves the
// current line where it is.
void TFormIrsaliye::Kayit_Goster(qint64 kayitNo, qint64 satirNo) {
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  belge->Kayit_Ac(kayitNo);
  Tur_Esle();
  // Set again here because Tur_Esle() returns early when the kinds already agree and then leaves
  // openedKind_ alone.
  openedKind_ = kind();
  if (satirNo > 0) belge->TableSatis_Alt_Irs.locate(QStringLiteral("Kayit_No"), satirNo);
  Baslik_Guncelle();
  Grid_Duzenle();
}

// Returns false, with the notes shown left as they are, when pending edits could not be settled or
// the kind table has no such row. Choosing the current kind again reloads its notes.
bool TFormIrsaliye::Tur_Sec(const QString& newKind) {
  DataControl::commitFocused();
  if (!belge->Bekleyenleri_Kaydet_Ya_Da_Birak()) return false;
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  // The listener stays quiet during the move, so the notes are opened once, by the explicit call
  // below, and only if the kind was found.
  switching_ = true;
  const bool found = TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), newKind);
  switching_ = false;
  if (!found) return false;
  Tur_Kayitlarini_Ac();
  Grid_Duzenle();
  return true;
}

// This slot and the eleven after it do what the PopupMenu1 entries do, each with its fixed kind.
// The result of Tur_Sec() is dropped, so a refused change simply leaves the window on its old
// kind.
void TFormIrsaliye::TOPTANSATIRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Toptan Satış")); });
}
void TFormIrsaliye::TOPTANADESATIRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Toptan Satış İade")); });
}
void TFormIrsaliye::PERAKENDESATIRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Perakende Satış")); });
}
void TFormIrsaliye::PERAKENDEADESATIRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Perakende Satış İade")); });
}
void TFormIrsaliye::ALIRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Alış")); });
}
void TFormIrsaliye::ALIADERSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Alış İade")); });
}
void TFormIrsaliye::KONSNYEGRRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Alınan Konsinye")); });
}
void TFormIrsaliye::KONSNYEIKIRSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Verilen Konsinye")); });
}
void TFormIrsaliye::KONSNYEGRADERSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Alınan İade Konsinye")); });
}
void TFormIrsaliye::KONSNYEIKIADERSALYES1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Verilen İade Konsinye")); });
}
void TFormIrsaliye::ALINANHEDYE1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Alınan Hediye")); });
}
void TFormIrsaliye::VERLENHEDYE1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Verilen Hediye")); });
}

// Collects the currency abbreviations of the note's rate table and hands them with the kind to the
// global function of the same name; the "::" keeps this method from calling itself. A closed rate
// table gives an empty list. The barcode panel is set here too, so it follows each new layout.
void TFormIrsaliye::Grid_Duzenle() {
  QStringList codes;
  Dataset& r = belge->TableIslemKur;
  if (r.active())
    for (int i = 0; i < r.recordCount(); ++i)
      codes << r.valueAt(i, r.fields().indexOf(&r.field(QStringLiteral("Kisaltma")))).toString();
  ::Grid_Duzenle(*DBGrid1, kind(), codes, &belge->TableSatis_Isl_Irs);
  Baslik_Guncelle();
  Barkod_Paneli();
}

// Fills the VAT box with the choices of the current kind; a kind without a rule gets none. The
// list is compared first, so the frequent calls from the listeners leave an unchanged box alone.
void TFormIrsaliye::Kdv_Secenekleri() {
  const Islem_Turu_Kurali* k = islemTuruKurali(kind());
  const QStringList choices = k ? k->kdvSecenekleri : QStringList{};
  QStringList now;
  for (int i = 0; i < Kdv_Ayri->count(); ++i) now << Kdv_Ayri->itemText(i);
  if (now == choices) return;
  // Clearing and refilling would otherwise send change signals as if the user had chosen a value.
  const QSignalBlocker quiet(Kdv_Ayri);
  Kdv_Ayri->clear();
  Kdv_Ayri->addItems(choices);
  Dataset& h = belge->TableSatis_Isl_Irs;
  // Clearing the list also dropped the text shown, so the note's own value is put back.
  if (h.active() && !h.isEmpty()) Kdv_Ayri->setCurrentText(textOf(h, QStringLiteral("Kdv_Ayri")));
}

void TFormIrsaliye::Baslik_Guncelle() {
  QString caption = kind();
  if (caption.isEmpty()) caption = QStringLiteral("Irsaliye");
  const bool iptal = belge->iptal();
  if (iptal) caption += QStringLiteral(" {İptal}");
  setWindowTitle(caption);
  // The mark only mirrors the note's state, so setting it must not be signalled as a toggle by the
  // user.
  const QSignalBlocker quiet(ptallemi1);
  ptallemi1->setChecked(iptal);
}

// ---------------------------------------------------------------------------
// Commands

void TFormIrsaliye::BitBtnYeniClick() {
  DataControl::commitFocused();
  // Has to come before the reload in the next line, which cancels a header still being edited.
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  Tur_Kayitlarini_Ac();
  belge->TableSatis_Isl_Irs.append();
  Cari_Dugme_Durumu();
  Musteri_No->setFocus();
  // A new note starts with its customer.
  SpeedButton1Click();
}

void TFormIrsaliye::BitBtnKaydetClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (h.editing()) {
    // Without a customer number or a name the save stops quietly and the focus goes to the empty
    // box. The test applies only while the header is being edited, so a pending line alone is not
    // held up by it.
    if (textOf(h, QStringLiteral("Musteri_No")).isEmpty()) {
      Musteri_No->setFocus();
      return;
    }
    if (textOf(h, QStringLiteral("Ad")).isEmpty()) {
      Ad->setFocus();
      return;
    }
  }
  // The document's save is passed in as a function together with the same customer options the
  // search uses, so the customer step can come before the note is written.
  if (Musteri_Ile_Kaydet(h, musteriSecenekleri(), [this] { return belge->Baslik_Kaydet(); })) {
    DBGrid1->view()->setFocus();
    // After a successful save the work goes on in the lines, or in the barcode box when it is
    // visible.
    if (Panel5->isVisible()) Edit2->setFocus();
  }
}

void TFormIrsaliye::ptal1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  // Closes the cell editor first, so that its text goes into the line before the line is cancelled
  // and cannot arrive afterwards. The line is then given up before the header it belongs to.
  DBGrid1->commitEditor();
  if (s.active() && s.editing()) s.cancel();
  if (h.editing()) {
    h.cancel();
    Panel4->hide();
  }
}

void TFormIrsaliye::Sil1Click() {
  // From the bar's menu as from Ctrl+F10: the keys stay with the note.
  const dialogs::FocusKeeper keep(this);
  // The caption is refreshed only if the note was really deleted; a refused or declined deletion
  // leaves it.
  if (belge->Belge_Sil()) Baslik_Guncelle();
}

void TFormIrsaliye::ptallemi1Click() {
  try {
    belge->Iptal_Et();
  } catch (...) {
    // Refused: the caption and the command's mark show the note as it is.
    Baslik_Guncelle();
    // Passed on after the display is put right, so the guard around the command still learns of
    // the failure.
    throw;
  }
  Baslik_Guncelle();
  // The serial number panel takes over the header's new state as well.
  Panel3->applyHeader();
}

// Runs a line command with the barcode box settled first. With "*5" still in the box, Ins first
// gives the current line the quantity 5 and only then adds the new line; taken later, the text
// would meet the wrong line.
void TFormIrsaliye::satirKomutu(const std::function<void()>& komut) {
  if (QApplication::focusWidget() == Edit2 && !Edit2->text().trimmed().isEmpty()) Barkod_Kutusu(true);
  // Tells eventFilter() to ignore the box losing the focus while the command runs. The old value
  // comes back even if the command throws.
  const QScopedValueRollback<bool> komutta(komutOdagi_, true);
  komut();
}

// Adds a line, puts the grid on the item code and opens the item search. With quick barcode entry
// on, the search is left out, since the item comes from the box.
void TFormIrsaliye::Ekle1Click() {
  satirKomutu([this] {
    DataControl::commitFocused();
    if (!belge->Satir_Ekle()) return;
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
    if (!belge->Hizli_Barkod_Acik()) Mal_Ara();
  });
}

void TFormIrsaliye::ArayaSatrEkle1Click() {
  satirKomutu([this] {
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    Dataset& h = belge->TableSatis_Isl_Irs;
    // The header has to be saved and present before a line can be put between others, so the
    // command ends here if it is not.
    if (!belge->Baslik_Kaydet_Kontrol()) return;
    if (!h.active() || h.isEmpty()) return;
    if (!belge->Araya_Satir_Ekle()) return;
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
    if (!belge->Hizli_Barkod_Acik()) Mal_Ara();
  });
}

// The cancel command is handed over as a function, for a line that is still being typed instead of
// stored.
void TFormIrsaliye::Sil2Click() { Satir_Sil(*belge, [this] { ptal1Click(); }); }

void TFormIrsaliye::DvizliFiyat1Click() { belge->Dovizli_Fiyat(this); }

void TFormIrsaliye::KurSistemi1Click() { belge->Kur_Bilgisi(this); }

void TFormIrsaliye::Ara1Click() {
  WindowRequest r{QStringLiteral("TFormFatura_Ara")};
  r.showing = Showing::Modal;
  // The search opens on the window's current kind. Its result is not read here.
  r.kind = kind();
  r.caption = QStringLiteral("İrsaliye Ara");
  r.owner = this;
  windows::exec(r);
}

void TFormIrsaliye::TabloDzenle1Click() {
  WindowRequest r{QStringLiteral("TFormIslem_Grid")};
  r.showing = Showing::Modal;
  r.kind = kind();
  r.owner = this;
  windows::exec(r);
}

// ---------------------------------------------------------------------------
// Command states

void TFormIrsaliye::dugmeDurumu(bool browsing) {
  // One flag drives two opposite groups: saving and cancelling while something is edited, the
  // commands on a whole note while nothing is. closeEvent() reads the enabled state of
  // BitBtnKaydet as the sign of unsaved changes, so a change to this line also changes what
  // closing asks.
  BitBtnKaydet->setEnabled(!browsing);
  ptal1->setEnabled(!browsing);
  for (QAction* a :
       {Sil1, Ara1, TabloDzenle1, Faturalandr1, KurSistemi1, dxBarButton9, Panel3->SeriNoekle1, Panel3->SeriNoDzenle1})
    a->setEnabled(browsing);
  BitBtn1->setEnabled(browsing);
  for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8}) b->setEnabled(browsing);
}

void TFormIrsaliye::Baslik_Dugme_Durumu() {
  // During these internal operations the datasets go in and out of editing on their own. Following
  // each step would switch the commands back and forth, so the states stay as they are.
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Iptal_Yurutme))
    return;
  const Dataset& s = belge->TableSatis_Alt_Irs;
  // A pending line counts like a pending header: browsing means that neither is being edited.
  dugmeDurumu(!belge->TableSatis_Isl_Irs.editing() && !s.editing());
  Cari_Dugme_Durumu();
}

void TFormIrsaliye::Satir_Dugme_Durumu() {
  // The same rule for line events, which are also ignored while the work after a header save runs.
  // The customer button is not touched, as it depends on the header alone.
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Iptal_Yurutme) || belge->suruyor(Belge_Islemi::Baslik_Sonrasi))
    return;
  dugmeDurumu(!belge->TableSatis_Isl_Irs.editing() && !belge->TableSatis_Alt_Irs.editing());
}

void TFormIrsaliye::Cari_Dugme_Durumu() { SpeedButton1->setEnabled(Musteri_Dugmesi_Acik(belge->TableSatis_Isl_Irs)); }

// ---------------------------------------------------------------------------
// Closing

void TFormIrsaliye::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        // Both places that can hold uncommitted text are emptied into the datasets, the focused
        // edit and the grid's cell editor. Otherwise the test for changes below could miss them.
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  // Takes three functions: whether there are changes, how to save them and how to give them up.
  // The last two are the window's own commands, so closing follows the same rules as F2 and Esc.
  Degisiklik_Kapanisi([this] { return BitBtnKaydet->isEnabled(); },
                      [this] { guard([this] { BitBtnKaydetClick(); }); }, [this] { ptal1Click(); });
  event->accept();
  QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// The customer and the personnel

void TFormIrsaliye::SpeedButton1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active()) return;
  if (belge->iptal()) {
    notice(kIptalText, kIptalTitle, 1);
    return;
  }
  // The outcome decides where the user goes on: back to the customer number when the search was
  // closed, to the address line when a card was taken. A blocked customer only hides the address
  // panel.
  switch (Musteri_Sec(*belge, musteriSecenekleri())) {
    case Musteri_Secimi::Arama_Kapandi: Musteri_No->setFocus(); break;
    case Musteri_Secimi::Engellendi: Panel4->hide(); break;
    case Musteri_Secimi::Kart_Alindi: Edit1->setFocus(); break;
    default: break;
  }
}

// Builds the options shared by the customer search and the save. The functions in it capture this
// window, so they must not be kept longer than it lives.
Musteri_Secenekleri TFormIrsaliye::musteriSecenekleri() {
  Musteri_Secenekleri s;
  s.owner = this;
  // The note's term is the card's count of days.
  s.doldur = [this](const QVariantMap& kart) {
    Dataset& h = belge->TableSatis_Isl_Irs;
    Musteri_Kartini_Kopyala(h, kart);
    const int gun = Secilen_Alan(kart, QStringLiteral("Vade_Opsiyon")).toInt();
    // Counted from today, not from the note's own date: 30 days on 1 March give 31 March. A card
    // without a usable number gives 0 days, so the term is today.
    setIfPresent(h, QStringLiteral("Vade_Opsiyonu"), QDate::currentDate().addDays(gun));
  };
  s.bekleyen = [this](bool b) { Yeni_Musteri_Var = b ? QStringLiteral("EVET") : QStringLiteral("HAYIR"); };
  return s;
}

void TFormIrsaliye::SpeedButton3Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active()) return;
  if (belge->iptal()) {
    notice(kIptalText, kIptalTitle, 1);
    return;
  }
  WindowRequest r{QStringLiteral("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  // Closing the search without a choice leaves the header untouched, not even in editing.
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QString kod = Secilen_Alan(chosen.toMap(), QStringLiteral("Eleman_Kodu")).toString();
  // The header goes into editing only now that there is a value to write. It is not saved here, so
  // Esc can still give the choice up.
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Personel_No")).setValue(kod);
}

// ---------------------------------------------------------------------------
// The barcode box

void TFormIrsaliye::Barkod_Paneli() {
  // The box follows the document's quick barcode setting and is checked again at each new grid
  // layout.
  const bool acik = belge->Hizli_Barkod_Acik();
  Panel5->setVisible(acik);
}

void TFormIrsaliye::Barkod_Kutusu(bool leaving) {
  barkodIsleniyor_ = true;
  // Clears the flag however the method ends, by an early return or an exception. If it stayed set,
  // eventFilter() would no longer take the text when the box is left.
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{barkodIsleniyor_};
  const QString text = Edit2->text().trimmed();
  // Emptied before the text is worked on, so anything that looks into the box meanwhile finds
  // nothing to take a second time.
  Edit2->clear();
  Barkod_Kutusu_Isle(*belge, text);
  // The box keeps the focus for the next text, unless it is being left or
  // its text was none the box takes outside barcode mode.
  if (text.isEmpty() || leaving) return;
  // Outside barcode mode only a discount keeps the focus in the box: after "-10" it returns here,
  // after "*5" it does not.
  if (!text.startsWith(QLatin1Char('-')) && !belge->Hizli_Barkod_Acik()) return;
  Edit2->setFocus();
}
