/*
 * Shows one transfer voucher held by the member fis: its header, its lines and its rates are
 * datasets there, and most commands forward to it. Two dataset listeners redraw what depends on
 * the data, namely button states, column titles, formats and both balances. Saving goes through
 * kaydet(), called by the command, by the focus crossing between header and lines, and by closing.
 * Kolon_Sec opens the picker that fits the current column and writes the choice into the line
 * lineForChoice() has made ready. An application-wide event filter handles the keys, and
 * mayClose() holds the window open while an edit is refused or a balance is uneven.
 */
#include "cashbank/vouchers/Virman.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "cashbank/vouchers/Virman_Yazdir.h"
#include "data/Balmo_Language.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Satir_Secimi.h"
#include "data/SharedWindows.h"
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

TFormVirman* FormVirman = nullptr;

namespace {

// The grid's columns, by position.
enum Kolon { KTip, KVade, KKod, KAd, KSoyad, KBorc, KAlacak, KDoviz, KMuhasebe, KAciklama };

// The balance boxes' colours: money green when balanced.
const char* const kEven = "QLineEdit { background-color: #C0DCC0; color: black; }";
// Red and blue are not tied to fixed sides: Denge_Goster uses red for Debit,
// Muhasebe_Dengesi_Goster uses it for Credit.
const char* const kRed = "QLineEdit { background-color: red; color: white; }";
const char* const kBlue = "QLineEdit { background-color: blue; color: white; }";

// A closed dataset or a missing field is passed over, so formats() can set all four formats when
// just one of the two datasets has opened.
void setFormat(Dataset& d, const char* name, const QString& format) {
  if (!d.active()) return;
  if (Field* f = d.findField(QLatin1String(name))) f->displayFormat = format;
}

// Accepts a null field, which matches nothing, and ignores case in the field's name.
bool sameField(const Field* f, const char* name) {
  return f && f->fieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A box that only shows its field: never writable, never focused by Tab.
class ShowOnlyEdit : public DBNumberEdit {
 public:
  explicit ShowOnlyEdit(QWidget* parent) : DBNumberEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  // The dataset's writable flag is dropped, so the totals stay read-only even while the header
  // they belong to is in editing.
  void showState(bool enabled, bool) override { DBNumberEdit::showState(enabled, false); }
};

}  // namespace

// The order is listeners, controls, commands, first voucher, key filter. Since the listeners come
// first, the methods they call return early while the control they need, such as Edit1, Yeni1 or
// DBGrid1, is still null; keep those tests when adding to them.
TFormVirman::TFormVirman(QWidget* parent) : QWidget(parent), fis(DataModule1->ADOZNT) {
  setObjectName(QStringLiteral("FormVirman"));
  setWindowTitle(QStringLiteral("Virman"));
  FormVirman = this;
  windows::publishDataset(this, QStringLiteral("ADOQueryVirman"), &fis.ADOQueryVirman);
  windows::publishDataset(this, QStringLiteral("ADOQueryVirman_Alt"), &fis.ADOQueryVirman_Alt);
  windows::publishDataset(this, QStringLiteral("TableIslemKur"), &fis.TableIslemKur);

  // Made before the controls bind, so that the formats are set before they
  // show a voucher.
  headerListener_ = fis.ADOQueryVirman.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) formats();
    // FieldChanged is left out, so typing in a header box does not by itself redraw the balance;
    // posting, moving or a change of state does.
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled || e == DataEvent::Posted ||
        e == DataEvent::DataSetChanged || e == DataEvent::RecordChanged || e == DataEvent::StateChanged) {
      Denge_Goster();
      updateStates();
    }
  });
  lineListener_ = fis.ADOQueryVirman_Alt.addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::Opened) formats();
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Closed ||
        (e == DataEvent::FieldChanged && sameField(f, "Islem_Tipi")) || e == DataEvent::StateChanged ||
        e == DataEvent::DataSetChanged) {
      Dataset& s = fis.ADOQueryVirman_Alt;
      // The titles follow the kind of the current line. A first line still being typed counts as a
      // line although the dataset is empty, hence the editing test; with no line at all the titles
      // are those of Tur_Cari.
      Kolon_Basliklari(s.active() && (!s.isEmpty() || s.editing()) ? textOf(s, QStringLiteral("Islem_Tipi"))
                                                                   : Tur_Cari);
    }
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) updateStates();
    // The accounting balance is worked out again after a line is posted or the set changes, not at
    // each field typed.
    if (e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged) Muhasebe_Dengesi_Goster();
  });

  buildControls();
  buildCommands();

  // Enter and the arrows move between the controls; the commands are the
  // bar's.
  actions_ = new EntryActions(this);
  // The keys belong to keys_ and eventFilter. With this left on, two objects would compete for the
  // same command keys.
  actions_->commandKeys = false;
  actions_->setMainDataset(&fis.ADOQueryVirman);
  actions_->setLineDataset(&fis.ADOQueryVirman_Alt);

  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Kolon_Sec(); }); });
  // Going into the lines from another control of the window saves the
  // header being typed; leaving them for another control of the window
  // saves the line being typed. The focus coming back to the lines from a
  // message that refused the header (or from another window) saves
  // nothing: the header would be refused again at once, and its message
  // would never end.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // The new focus is null when the application loses it, and may lie in another window; neither
    // is a move within this voucher.
    if (!to || !isAncestorOf(to)) return;
    // Both ends must be in this window and on different sides of the grid's edge. From DBEdit2
    // into the grid counts as going in; from the grid to its own cell editor counts as neither,
    // since both are inside the grid.
    const bool intoGrid = DBGrid1->isAncestorOf(to) && from && isAncestorOf(from) && !DBGrid1->isAncestorOf(from);
    const bool outOfGrid = !DBGrid1->isAncestorOf(to) && from && DBGrid1->isAncestorOf(from);
    Dataset& s = fis.ADOQueryVirman_Alt;
    if (intoGrid && fis.ADOQueryVirman.editing()) guard([this] { kaydet(); }, ShowAs::Warning);
    if (outOfGrid && s.active() && s.editing()) guard([this] { kaydet(); }, ShowAs::Warning);
  });

  // A fixed size with room for the columns of the grid, as far as a usual
  // screen allows; the grid scrolls the rest.
  int gridWidth = 0;
  // The window is as wide as the columns plus 40, but at most 1000: columns adding up to 840 give
  // 880, and 1100 gives 1000. The height is the layout's wish, but at least 560.
  for (const GridColumn& c : DBGrid1->columns()) gridWidth += c.width;
  setFixedSize(QSize(std::min(gridWidth + 40, 1000), std::max(sizeHint().height(), 560)));

  // The first voucher.
  guard([this] {
    // The currency list has to be open before a voucher is shown, because DBLookupComboBox1 looks
    // its value up there.
    if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
    fis.Ilk_Kayit();
  });
  // Called directly so that buttons and balances are right even if loading the first voucher
  // brought no event, for instance because it failed.
  updateStates();
  Denge_Goster();
  Muhasebe_Dengesi_Goster();
  // Installed on the application, so it sees the events of all windows; eventFilter sorts out
  // those that concern this one. Coming last, it cannot act on a window that is half built.
  qApp->installEventFilter(this);
}

// Everything that can call back is detached first, because deleting controls moves the focus and
// stirs the datasets. The controls are then deleted by hand: fis is a member and dies right after
// this body, while QWidget would delete its children only later, leaving them bound to datasets
// that no longer exist.
TFormVirman::~TFormVirman() {
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  fis.ADOQueryVirman.removeListener(headerListener_);
  fis.ADOQueryVirman_Alt.removeListener(lineListener_);
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  if (FormVirman == this) FormVirman = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormVirman::buildControls() {
  // The totals at the bottom bind to this same header dataset, so they change with the voucher
  // without code of their own.
  Dataset& h = fis.ADOQueryVirman;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  // The header.
  auto* header = new QGridLayout;
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
  DBDateEdit1->bind(&h, QStringLiteral("Giris_Tar"));
  DBEdit1 = new DBNumberEdit(this);
  DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
  DBEdit1->bind(&h, QStringLiteral("Virman_no"));
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
  DBEdit2->bind(&h, QStringLiteral("Belge_No"));
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
  // Key and shown column are the same, so the header stores the currency's abbreviation itself.
  DBLookupComboBox1->setList(&DataModule2->TablePara, QStringLiteral("Kisaltma"), QStringLiteral("Kisaltma"));
  DBLookupComboBox1->bind(&h, QStringLiteral("Doviz"));
  DBEdit3 = new DBEdit(this);
  DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
  DBEdit3->bind(&h, QStringLiteral("Aciklama"));
  const auto label = [this](const char* name, const char* caption, QWidget* buddy) {
    QLabel* l = namedLabel(this, name, QString::fromUtf8(caption));
    l->setBuddy(buddy);
    return l;
  };
  header->addWidget(label("Label1", "Tarih", DBDateEdit1), 0, 0);
  header->addWidget(DBDateEdit1, 0, 1);
  header->addWidget(label("Label2", "Virman No", DBEdit1), 0, 2);
  header->addWidget(DBEdit1, 0, 3);
  header->addWidget(label("Label3", "Belge No", DBEdit2), 0, 4);
  header->addWidget(DBEdit2, 0, 5);
  header->addWidget(label("Label4", "Döviz", DBLookupComboBox1), 0, 6);
  header->addWidget(DBLookupComboBox1, 0, 7);
  header->addWidget(label("Label5", "Açıklama", DBEdit3), 1, 0);
  header->addWidget(DBEdit3, 1, 1, 1, 7);
  header->setColumnStretch(5, 1);
  outer->addLayout(header);

  // The lines.
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The order of these rows must match the enum Kolon, because Kolon_Basliklari and showEvent
  // reach the columns by position. A width of 0 stands for the measured width of a date.
  const struct {
    const char *field, *caption;
    int width;
    bool readOnly;
  } columns[] = {
      {"Islem_Tipi", "İşlem Tipi", 70, false},
      {"Vade_Tar", "Vade", 0, false},
      {"Cari_Kod", "Cari Kodu", 95, false},
      {"Cari_Ad", "Adı", 95, true},
      {"Cari_Soyad", "Soyadı", 95, true},
      {"Borc", "Borç", 85, false},
      {"Alacak", "Alacak", 85, false},
      {"Doviz", "Döviz", 50, false},
      {"Muhasebe_Kodu", "Muhasebe Kodu", 100, false},
      {"Aciklama", "Açıklama", 110, false},
  };
  // A date shows whole in the font of this system.
  const int tarihGenisligi = fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 24;
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g{QString::fromLatin1(c.field)};
    g.caption = QString::fromUtf8(c.caption);
    // Every caption shows whole, the code column's other titles too.
    g.width = std::max(c.width > 0 ? c.width : tarihGenisligi, fontMetrics().horizontalAdvance(g.caption) + 18);
    // Kolon_Basliklari changes captions but not widths, so room for the title of a cash-desk line
    // is reserved here.
    if (g.fieldName == QLatin1String("Cari_Kod"))
      g.width = std::max(g.width, fontMetrics().horizontalAdvance(QStringLiteral("Kasa Kodu")) + 18);
    g.readOnly = c.readOnly;
    // The same background marks the Doviz column while Kolon_Basliklari holds it read-only, so all
    // locked columns look alike.
    if (c.readOnly) g.background = 0xFFFFFFE1u;
    g.name = QStringLiteral("DBGrid1") + g.fieldName;
    grid << g;
  }
  DBGrid1->setColumns(grid);
  DBGrid1->setDataset(&fis.ADOQueryVirman_Alt);
  outer->addWidget(DBGrid1, 1);

  // The totals, the balances and Kapat.
  auto* bottom = new QHBoxLayout;
  auto* totals = new QGridLayout;
  DBEdit4 = new ShowOnlyEdit(this);
  DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
  DBEdit4->bind(&h, QStringLiteral("Borc_Toplam"));
  DBEdit5 = new ShowOnlyEdit(this);
  DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
  DBEdit5->bind(&h, QStringLiteral("Alacak_Toplam"));
  Edit1 = readOnlyEdit(this, "Edit1");
  // This exact text also means "balanced" to mayClose(), which compares the box with it.
  Edit1->setText(QStringLiteral("(=) 0"));
  totals->addWidget(label("Label6", "Borç", DBEdit4), 0, 0);
  totals->addWidget(DBEdit4, 0, 1);
  totals->addWidget(label("Label7", "Alacak", DBEdit5), 1, 0);
  totals->addWidget(DBEdit5, 1, 1);
  totals->addWidget(label("Label8", "Borç Alacak Dengesi", Edit1), 2, 0);
  totals->addWidget(Edit1, 2, 1);
  bottom->addLayout(totals);

  GroupBox1 = new QGroupBox(QStringLiteral("Muhasebe Dengesi"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* muhasebe = new QGridLayout(GroupBox1);
  Edit2 = readOnlyEdit(GroupBox1, "Edit2");
  Edit3 = readOnlyEdit(GroupBox1, "Edit3");
  Edit4 = readOnlyEdit(GroupBox1, "Edit4");
  const auto inBox = [this](const char* name, const char* caption) {
    return namedLabel(GroupBox1, name, QString::fromUtf8(caption));
  };
  muhasebe->addWidget(inBox("Label9", "Borç"), 0, 0);
  muhasebe->addWidget(Edit2, 0, 1);
  muhasebe->addWidget(inBox("Label10", "Alacak"), 1, 0);
  muhasebe->addWidget(Edit3, 1, 1);
  muhasebe->addWidget(inBox("Label11", "Borç Alacak Dengesi"), 2, 0);
  muhasebe->addWidget(Edit4, 2, 1);
  bottom->addWidget(GroupBox1);
  // Click focus keeps Tab from stopping at boxes that cannot be typed in, while the mouse can
  // still select their text.
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) {
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumWidth(150);
    e->setFocusPolicy(Qt::ClickFocus);
  }
  for (DBEdit* e : {DBEdit4, DBEdit5}) e->setMinimumWidth(150);
  bottom->addStretch(1);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Kapat"));
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  bottom->addWidget(BitBtn1, 0, Qt::AlignBottom);
  outer->addLayout(bottom);
}

void TFormVirman::buildCommands() {
  // Must run after buildControls(), because the tool bar is added to the vertical layout made
  // there.
  keys_ = new CommandKeys(this);
  // Stores the new action in the member passed by reference and ties it to a method of this
  // window. A null key gives a command without a shortcut of its own; Escape, named in the caption
  // of Iptal1, is handled in eventFilter.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              void (TFormVirman::*click)()) {
    a = keys_->add(name, caption, keys, [this, click] { (this->*click)(); });
  };
  command(Yazdir1, "Yazdir1", "Yazdır", "F4", &TFormVirman::Yazdir1Click);
  command(CiktiDuzenle1, "CiktiDuzenle1", "Çıktı Düzenle", nullptr, &TFormVirman::CiktiDuzenle1Click);
  command(KurBilgileri1, "KurBilgileri1", "Kur Bilgileri", "Ctrl+A", &TFormVirman::KurBilgileri1Click);
  command(IslemAra1, "IslemAra1", "İşlem Ara", "F11", &TFormVirman::IslemAra1Click);
  command(Iptal1, "Iptal1", "İptal (Esc)", nullptr, &TFormVirman::Iptal1Click);
  command(Sil1, "Sil1", "Sil", "Ctrl+F10", &TFormVirman::Sil1Click);
  command(Kaydet1, "Kaydet1", "Kaydet", "F2", &TFormVirman::Kaydet1Click);
  command(Yeni1, "Yeni1", "Yeni", "F8", &TFormVirman::Yeni1Click);
  command(CariDokum1, "CariDokum1", "Cari Döküm", "F12", &TFormVirman::CariDokum1Click);
  command(SatirSil1, "SatirSil1", "Satır Sil", "F10", &TFormVirman::SatirSil1Click);
  command(SatirEkle1, "SatirEkle1", "Satır Ekle", "Ins", &TFormVirman::SatirEkle1Click);
  command(IlkKayit1, "IlkKayit1", "İlk Kayıt", nullptr, &TFormVirman::IlkKayit1Click);
  command(OncekiKayit1, "OncekiKayit1", "Önceki Kayıt", nullptr, &TFormVirman::OncekiKayit1Click);
  command(SonrakiKayit1, "SonrakiKayit1", "Sonraki Kayıt", nullptr, &TFormVirman::SonrakiKayit1Click);
  command(SonKayit1, "SonKayit1", "Son Kayıt", nullptr, &TFormVirman::SonKayit1Click);
  // The arrows are put on after the action was made with its plain caption, so they affect just
  // the text shown.
  IlkKayit1->setText(QStringLiteral("|◀ İlk Kayıt"));
  OncekiKayit1->setText(QStringLiteral("◀ Önceki Kayıt"));
  SonrakiKayit1->setText(QStringLiteral("Sonraki Kayıt ▶"));
  SonKayit1->setText(QStringLiteral("Son Kayıt ▶|"));

  Kayit1 = new QMenu(QStringLiteral("Kayıt"), this);
  Kayit1->setObjectName(QStringLiteral("Kayit1"));
  Kayit1->addActions({Yazdir1, CiktiDuzenle1});
  Kayit1->addSeparator();
  Kayit1->addActions({KurBilgileri1, IslemAra1});
  Kayit1->addSeparator();
  Kayit1->addActions({Iptal1, Sil1, Kaydet1, Yeni1});
  Satir1 = new QMenu(QStringLiteral("Satır"), this);
  Satir1->setObjectName(QStringLiteral("Satir1"));
  Satir1->addAction(CariDokum1);
  Satir1->addSeparator();
  Satir1->addActions({SatirSil1, SatirEkle1});
  keys_->showInMenus();

  dxBarManager1Bar1 = new QToolBar(QStringLiteral("Virman"), this);
  dxBarManager1Bar1->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  dxBarManager1Bar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Menu_Dugmeleri(*dxBarManager1Bar1, {Kayit1, Satir1});
  dxBarManager1Bar1->addActions({IlkKayit1, OncekiKayit1, SonrakiKayit1, SonKayit1});
  // Docked at the bottom of the window.
  static_cast<QVBoxLayout*>(layout())->addWidget(dxBarManager1Bar1);
}

// Runs whenever either dataset opens and once more at the first show. An empty Fiyat_Formati falls
// back to two decimals.
void TFormVirman::formats() {
  const QString format = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
  setFormat(fis.ADOQueryVirman, "Borc_Toplam", format);
  setFormat(fis.ADOQueryVirman, "Alacak_Toplam", format);
  setFormat(fis.ADOQueryVirman_Alt, "Borc", format);
  setFormat(fis.ADOQueryVirman_Alt, "Alacak", format);
}

// ---------------------------------------------------------------------------
// States and titles

void TFormVirman::Baslik_Buton_Enabled(bool editing) {
  // Yeni1 is null until buildCommands() has run, and the listeners can call this earlier. Yeni,
  // Satır Ekle, Cari Döküm and Çıktı Düzenle are in neither list and so stay enabled during
  // editing.
  if (!Yeni1) return;
  for (QAction* a :
       {IlkKayit1, OncekiKayit1, SonrakiKayit1, SonKayit1, Sil1, IslemAra1, KurBilgileri1, Yazdir1, SatirSil1})
    a->setEnabled(!editing);
  for (QAction* a : {Kaydet1, Iptal1}) a->setEnabled(editing);
}

void TFormVirman::Satir_Buton_Enabled(bool editing) {
  // Switches the same actions as Baslik_Buton_Enabled, so of two calls in a row the later one
  // decides; updateStates() takes care of that.
  if (!Yeni1) return;
  for (QAction* a : {Kaydet1, Iptal1}) a->setEnabled(editing);
  for (QAction* a :
       {Sil1, IslemAra1, KurBilgileri1, Yazdir1, SatirSil1, IlkKayit1, OncekiKayit1, SonrakiKayit1, SonKayit1})
    a->setEnabled(!editing);
}

void TFormVirman::updateStates() {
  Dataset& s = fis.ADOQueryVirman_Alt;
  const bool header = fis.ADOQueryVirman.editing();
  Baslik_Buton_Enabled(header);
  // The lines are asked only when the header is not in editing. Otherwise a header being typed
  // over lines at rest would get true and then false, and Kaydet and İptal would go off in the
  // middle of the edit.
  if (!header) Satir_Buton_Enabled(s.active() && s.editing());
}

void TFormVirman::Kolon_Basliklari(const QString& kind) {
  if (!DBGrid1) return;
  QVector<GridColumn> columns = DBGrid1->columns();
  // KAciklama is 9, the last position, so at least ten columns must be there before any is reached
  // by index.
  if (columns.size() <= KAciklama) return;
  const char *kod = "Cari Kodu", *ad = "Adı", *soyad = "Soyadı";
  if (kind == Tur_Banka) {
    kod = "Hesap No";
    ad = "Banka";
    soyad = "Şube";
  } else if (kind == Tur_Kasa) {
    kod = "Kasa Kodu";
    // A cash desk has a code but no name, so both name columns lose their titles.
    ad = soyad = "";
  }
  const auto retitle = [&](int column, const char* caption) {
    // The line listener calls this at every move between lines; an unchanged caption is left alone
    // so that the grid is not updated for nothing.
    if (columns[column].caption == QString::fromUtf8(caption)) return;
    columns[column].caption = QString::fromUtf8(caption);
    DBGrid1->updateColumn(column, columns[column]);
  };
  retitle(KKod, kod);
  retitle(KAd, ad);
  retitle(KSoyad, soyad);
  // A bank account's line is in the account's currency.
  const bool banka = kind == Tur_Banka;
  // Locks or frees the currency column only when the kind really changes it. Kolon_Sec respects
  // the lock and fills the currency of a bank line from the account picked.
  if (columns[KDoviz].readOnly != banka) {
    columns[KDoviz].readOnly = banka;
    columns[KDoviz].background = banka ? 0xFFFFFFE1u : 0;
    DBGrid1->updateColumn(KDoviz, columns[KDoviz]);
  }
}

// ---------------------------------------------------------------------------
// Balances

void TFormVirman::Denge_Goster() {
  // The header listener can fire before buildControls() has made the box.
  if (!Edit1) return;
  const Virman_Fisi::Balance b = fis.voucherBalance();
  Edit1->setText(b.text);
  Edit1->setStyleSheet(QLatin1String(b.side == Virman_Fisi::Balance::Debit    ? kRed
                                     : b.side == Virman_Fisi::Balance::Credit ? kBlue
                                                                              : kEven));
}

void TFormVirman::Muhasebe_Dengesi_Goster() {
  if (!Edit4) return;
  // Declared outside the guarded call, so that if the calculation fails the boxes are still
  // written, with an empty balance, and do not keep the figures of another voucher.
  Virman_Fisi::Balance b;
  guard([&] { b = fis.accountingBalance(); });
  Edit2->setText(Virman_Fisi::shownAmount(b.borc));
  Edit3->setText(Virman_Fisi::shownAmount(b.alacak));
  Edit4->setText(b.text);
  // The colours of the two sides are those of the voucher's balance the
  // other way round.
  Edit4->setStyleSheet(QLatin1String(b.side == Virman_Fisi::Balance::Credit  ? kRed
                                     : b.side == Virman_Fisi::Balance::Debit ? kBlue
                                                                             : kEven));
}

// ---------------------------------------------------------------------------
// Saving and the commands

void TFormVirman::kaydet() {
  // Text can wait in two places, the focused header control and the open grid cell. Both are
  // written to their datasets before fis saves; without that the last value typed would be
  // missing.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  fis.Kaydet();
}

void TFormVirman::Yeni1Click() {
  // What is being typed is written to the current voucher before fis.Yeni() runs, so that no open
  // editor can put its text into the new one.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  fis.Yeni();
  if (isVisible()) DBDateEdit1->setFocus();
}

void TFormVirman::Kaydet1Click() { kaydet(); }

void TFormVirman::Sil1Click() {
  // A number of 0 or less means no stored voucher is shown, so the question is not asked.
  if (fis.kayitNo() <= 0) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Tüm İlgili Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  fis.Fis_Sil();
  // Both balances are drawn again directly, so they are right for whatever fis shows after the
  // deletion.
  Denge_Goster();
  Muhasebe_Dengesi_Goster();
}

void TFormVirman::Iptal1Click() {
  // The cell editor is finished before the cancel, so no typed text is left waiting to be written
  // into a line afterwards.
  DBGrid1->commitEditor();
  fis.Iptal();
}

void TFormVirman::SatirEkle1Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  fis.Satir_Ekle();
  Dataset& s = fis.ADOQueryVirman_Alt;
  // The state tells whether a new line was really started. The cursor goes to the kind first,
  // because the kind decides the titles and which picker the code column opens.
  if (isVisible() && s.active() && s.state() == DatasetState::Insert) gridColumn("Islem_Tipi");
}

void TFormVirman::SatirSil1Click() {
  Dataset& s = fis.ADOQueryVirman_Alt;
  if (!s.active() || s.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  fis.Satir_Sil();
}

void TFormVirman::CariDokum1Click() {
  Dataset& s = fis.ADOQueryVirman_Alt;
  // Takes the code of the current line, which may be a first line not posted yet. With no line the
  // code is empty and the call is still made.
  const QString kod = s.active() && (!s.isEmpty() || s.editing()) ? textOf(s, QStringLiteral("Cari_Kod")) : QString();
  DataModule1->Cari_Bakiye_Ac(kod, QString(), QString());
}

void TFormVirman::KurBilgileri1Click() {
  if (fis.kayitNo() <= 0) return;
  // The rates are prepared before the window opens on them. The window is modal, so the code after
  // it runs once the user has finished with the rates.
  fis.Kur_Tablosu_Hazirla();
  WindowRequest r{QStringLiteral("TFormislem_Kuru")};
  r.dataSource = &fis.TableIslemKur;
  r.showing = Showing::Modal;
  r.owner = this;
  windows::exec(r);
  // However the rate window was closed, the lines follow the rates it left.
  fis.Kurlari_Uygula();
  Muhasebe_Dengesi_Goster();
}

void TFormVirman::IslemAra1Click() {
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormVirmanAra"), this);
  // A cancelled pick gives an empty map; the missing value then reads as 0 and the voucher shown
  // stays. The second number, Kayit_no_1, is likewise 0 when the row has none.
  const qint64 key = row.value(QStringLiteral("Kayit_no")).toLongLong();
  if (key > 0) fis.Fis_Ac(key, row.value(QStringLiteral("Kayit_no_1")).toLongLong());
}

void TFormVirman::Yazdir1Click() {
  const qint64 key = fis.kayitNo();
  // A preview needs a stored voucher, whereas CiktiDuzenle1Click passes the number on as it is, so
  // the layout can also be asked for without one.
  if (key <= 0) return;
  if (std::optional<Report> report = Virman_Raporu(key)) report->preview(this);
}

void TFormVirman::CiktiDuzenle1Click() {
  if (std::optional<Report> report = Virman_Raporu(fis.kayitNo())) report->design(this);
}

// The four moves do not save first. Their actions are disabled while header or line is in editing,
// so no typed values are pending when they run.
void TFormVirman::IlkKayit1Click() { fis.Ilk_Kayit(); }
void TFormVirman::OncekiKayit1Click() { fis.Onceki_Kayit(); }
void TFormVirman::SonrakiKayit1Click() { fis.Sonraki_Kayit(); }
void TFormVirman::SonKayit1Click() { fis.Son_Kayit(); }

// ---------------------------------------------------------------------------
// Pickers

void TFormVirman::gridColumn(const char* field) {
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QLatin1String(field));
}

bool TFormVirman::lineForChoice() {
  // Answers whether the current line can take a value, opening it for change if needed. A line in
  // editing gives true at once, an empty list gives false, and no line is ever added here. Callers
  // ask after the picker closes, so a cancelled pick does not start an edit.
  Dataset& s = fis.ADOQueryVirman_Alt;
  if (!s.active()) return false;
  if (s.editing()) return true;
  if (s.isEmpty()) return false;
  s.edit();
  return s.editing();
}

void TFormVirman::Cari_Sec() {
  Dataset& s = fis.ADOQueryVirman_Alt;
  if (!s.active()) return;
  const QVariantMap hesap = windows::pickRow(QStringLiteral("TFormCari_Ara"), this);
  const bool ok = !hesap.isEmpty();
  // A pick writes the code and then the names from the same row. A cancelled pick empties the code
  // of a line just being inserted but leaves an existing line as it was. In both cases the cursor
  // goes on to Borc.
  if (ok && lineForChoice()) {
    s.field(QStringLiteral("Cari_Kod")).setValue(hesap.value(QStringLiteral("Cari_Kod")).toString());
    fis.Cari_Ad_Doldur(hesap);
  } else if (!ok && s.state() == DatasetState::Insert) {
    s.field(QStringLiteral("Cari_Kod")).setValue(QStringLiteral(""));
  }
  if (isVisible()) gridColumn("Borc");
}

void TFormVirman::pickDate(const QString& field) {
  Dataset& s = fis.ADOQueryVirman_Alt;
  WindowRequest r{QStringLiteral("TFormTarih")};
  r.showing = Showing::Modal;
  r.owner = this;
  // The picker opens on the date the field holds now.
  r.key = s.field(field).asDateTime().date();
  QVariant date;
  const int result = windows::exec(r, &date);
  // Three results are told apart: rejected leaves the field alone, accepted with a valid date
  // writes that day at midnight, and any other result writes an empty value.
  if (result == QDialog::Rejected) return;
  // OK gives the date; "Temizle" empties the field.
  const bool chosen = result == QDialog::Accepted && date.toDate().isValid();
  if (!lineForChoice()) return;
  s.field(field).setValue(chosen ? QVariant(QDateTime(date.toDate(), QTime(0, 0))) : QVariant());
}

void TFormVirman::Kolon_Sec() {
  Dataset& s = fis.ADOQueryVirman_Alt;
  const Field* f = DBGrid1->currentField();
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  // The open cell is written before the kind is read, since it may be the kind itself that was
  // typed. It also keeps leftover cell text from overwriting the picked value later.
  DBGrid1->commitEditor();
  const QString tip = textOf(s, QStringLiteral("Islem_Tipi"));
  const auto modal = [this](const char* windowClass) {
    WindowRequest r{QLatin1String(windowClass)};
    r.showing = Showing::Modal;
    r.owner = this;
    return r;
  };

  if (sameField(f, "Cari_Kod")) {
    if (tip == Tur_Kasa) {
      Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
      QVariant kasa;
      if (windows::exec(listPickerRequest(kasalar, QStringLiteral("Kasa_Kodu"), QStringLiteral("Kasa_Kodu"),
                                          QStringLiteral("Kasa Kodu"), this),
                        &kasa) != QDialog::Accepted)
        return;
      // If the picker was accepted but returned no value, the desk on the list's current row is
      // taken.
      if (!kasa.isValid()) kasa = valueOf(kasalar, QStringLiteral("Kasa_Kodu"));
      if (!lineForChoice()) return;
      s.field(QStringLiteral("Cari_Kod")).setValue(kasa.toString());
      // The names are blanked because the line may still carry those of an account or bank picked
      // earlier.
      s.field(QStringLiteral("Cari_Ad")).setValue(QStringLiteral(""));
      s.field(QStringLiteral("Cari_Soyad")).setValue(QStringLiteral(""));
    } else if (tip == Tur_Banka) {
      const QVariantMap hesap = windows::pickRow(QStringLiteral("TFormBankaHesapAra"), this);
      if (hesap.isEmpty() || !lineForChoice()) return;
      // The account number, bank and branch go into the three columns that Kolon_Basliklari titles
      // Hesap No, Banka and Şube for such a line; the account's currency goes into the locked
      // Doviz column.
      s.field(QStringLiteral("Cari_Kod")).setValue(hesap.value(QStringLiteral("Hesap_no")).toString());
      s.field(QStringLiteral("Cari_Ad")).setValue(hesap.value(QStringLiteral("Banka")).toString());
      s.field(QStringLiteral("Cari_Soyad")).setValue(hesap.value(QStringLiteral("Sube")).toString());
      s.field(QStringLiteral("Doviz")).setValue(hesap.value(QStringLiteral("Kur")).toString());
    } else {
      // Any kind other than cash desk or bank lands here, a line with no kind yet included.
      Cari_Sec();
    }
  } else if (sameField(f, "Islem_Tipi")) {
    WindowRequest r = modal("TFormPesin_Ekran");
    r.caption = QStringLiteral("Peşin Ekran");
    r.askedBy = r.caption;
    // The same three kinds as the pick list set in showEvent; a new kind has to be added in both
    // places.
    r.extra.insert(QStringLiteral("rows"), QStringList{Tur_Cari, Tur_Kasa, Tur_Banka});
    QVariant secilen;
    if (windows::exec(r, &secilen) != QDialog::Accepted || secilen.toString().isEmpty()) return;
    // Setting this field raises FieldChanged, and the line listener then changes the column titles
    // to suit.
    if (lineForChoice()) s.field(QStringLiteral("Islem_Tipi")).setValue(secilen.toString());
  } else if (sameField(f, "Muhasebe_Kodu")) {
    if (!windowHooks.accountCode) return;
    const QString kod = windowHooks.accountCode(QString());
    if (kod.isEmpty() || !lineForChoice()) return;
    s.field(QStringLiteral("Muhasebe_Kodu")).setValue(kod);
  } else if (sameField(f, "Doviz")) {
    // On a bank line the currency belongs to the account, so the picker must not get round the
    // read-only column.
    if (DBGrid1->currentColumnReadOnly()) return;
    QVariant doviz;
    if (windows::exec(modal("TFormSatis_Kur"), &doviz) != QDialog::Accepted || doviz.toString().isEmpty()) return;
    if (lineForChoice()) s.field(QStringLiteral("Doviz")).setValue(doviz.toString());
  } else if (sameField(f, "Vade_Tar")) {
    pickDate(f->fieldName());
  }
}

// ---------------------------------------------------------------------------
// Showing, closing, keys

void TFormVirman::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The pick list and formats are set at the first show only; later show events leave the grid as
  // it is.
  if (shown_) return;
  shown_ = true;
  // The kinds a line takes, in the grid's pick list.
  QVector<GridColumn> columns = DBGrid1->columns();
  if (columns.size() > KTip) {
    columns[KTip].pickList = QStringList{Tur_Cari, Tur_Kasa, Tur_Banka};
    DBGrid1->updateColumn(KTip, columns[KTip]);
  }
  formats();
  Muhasebe_Dengesi_Goster();
}

bool TFormVirman::mayClose() {
  // Collects the result of both balance checks, so one attempt to close can show both warnings. A
  // refused save returns at once, before the balances are looked at.
  bool ok = true;
  guard([this] { kaydet(); }, ShowAs::Warning);
  Dataset& s = fis.ADOQueryVirman_Alt;
  // What the rules refused stays on the screen to be put right.
  if (fis.ADOQueryVirman.editing() || (s.active() && s.editing())) return false;
  // The box is brought up to date first, because the test reads its text. The wording of the
  // balanced text in fis must therefore stay "(=) 0", or no voucher could be closed.
  Denge_Goster();
  if (Edit1->text() != QLatin1String("(=) 0")) {
    dialogs::warning(QStringLiteral("BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR"), QStringLiteral("Virman İşlemi"));
    ok = false;
  }
  Muhasebe_Dengesi_Goster();
  // Compares the amounts as shown, not the numbers behind them: both sides must read the same and
  // the difference must read as balanced.
  if (Edit2->text() != Edit3->text() || Edit4->text() != QLatin1String("(=) 0")) {
    dialogs::warning(QStringLiteral("Muhasebe Borç Alacak Dengesi Sağlanamamıştır...!"),
                     QStringLiteral("Muhasebe Borç Alacak Dengesi"));
    ok = false;
  }
  return ok;
}

void TFormVirman::closeEvent(QCloseEvent* event) {
  if (!mayClose()) {
    event->ignore();
    return;
  }
  event->accept();
  QWidget::closeEvent(event);
}

bool TFormVirman::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride before the key press itself, and both have to be handled here for a
  // key to be claimed ahead of shortcuts and of the focused control.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // A null result means the key is not meant for this window, and it passes on untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+L and Space's "000" in a writable number.
  if (Giris_Tusu(this, focus, key)) return true;
  // The keypad flag is removed, so that it does not make a plain key look like a combination.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool inGrid = DBGrid1->isAncestorOf(focus);
  // Focus inside the grid but not on its view means that a cell is open for typing.
  const bool cellEditor = inGrid && focus != DBGrid1->view();
  switch (key->key()) {
    case Qt::Key_F5:
      if (mods != Qt::NoModifier) return false;
      return CommandKeys::take(event, [this] { guard([this] { Kolon_Sec(); }); });
    case Qt::Key_Escape: {
      if (mods != Qt::NoModifier) return false;
      Dataset& s = fis.ADOQueryVirman_Alt;
      const bool typing = fis.ADOQueryVirman.editing() || (s.active() && s.editing());
      // An open cell of a line nothing was typed into only closes.
      if (cellEditor && !typing) return false;
      return CommandKeys::take(event, [this, cellEditor] {
        Dataset& lines = fis.ADOQueryVirman_Alt;
        // Each press of Escape takes back one level: a header in editing first, then a line in
        // editing, and with neither the window closes. A changed header thus needs one press to
        // undo it and another to leave.
        if (fis.ADOQueryVirman.editing()) {
          fis.ADOQueryVirman.cancel();
        } else if (lines.active() && lines.editing()) {
          // The cell is closed first; the line then gives up all it was given.
          if (cellEditor) DBGrid1->view()->setFocus();
          // Asked again because moving the focus out of the cell may already have ended the edit.
          // That move stays inside the grid, so the focus handler does not save the line.
          if (lines.editing()) lines.cancel();
        } else {
          // Closing this way still passes through closeEvent, so an uneven voucher stays open.
          close();
        }
      });
    }
    default: break;
  }
  // Keys not dealt with above are matched with the commands made in buildCommands().
  return CommandKeys::answer(event, keys_->action(key));
}
