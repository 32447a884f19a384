/*
 * Lets the user plan, edit, hold and print meetings over the datasets of one model object. Bound
 * controls edit the current meeting in model.TableGorusme, while the day list, the attendees and
 * the products are grids on the model's other datasets. Listeners on the datasets call
 * updateStates, which derives from their editing state what can be used, so the commands
 * themselves switch no buttons. Saving checks the required boxes, posts, then reads the meeting
 * and its planned day again. Printing goes the other way and copies the day list into a report
 * template.
 */
#include "meetings/Randevu_Belirleme.h"

#include <QDialog>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "data/Belge_Komutlari.h"
#include "data/DataModule1.h"
#include "data/Rapor_Sablonu.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "meetings/MeetingsUnits.h"
#include "platform/ArrowFocus.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// The open window, or null. The constructor sets it and the destructor clears it; the registration
// at the end reads it to avoid opening a second one.
TFormRandevu_Belirleme* FormRandevu_Belirleme = nullptr;

namespace {

// The time-of-day columns as hours and minutes.
void rndbFormats(Dataset& d) {
  if (!d.active()) return;
  for (const char* name : {"Alinma_Saat", "Baslamasi_Ger_Saat", "Bit_Bek_Saat", "Bas_Saat", "Bit_Saat"})
    if (Field* f = d.findField(QLatin1String(name))) f->displayFormat = QStringLiteral("hh:nn");
}

// A box of the meeting's outcome: usable only while the meeting is held
// ("Görüşme Sonrası" ticked).
template <class Base>
class RndbHeld : public Base {
 public:
  explicit RndbHeld(QWidget* parent) : Base(parent) {}

 protected:
  // Narrows what the base class was going to show: both flags also need a current meeting whose
  // Tamamlandi reads "True". With no dataset, a closed one or no row, the box is disabled.
  void showState(bool enabled, bool writable) override {
    // Base is a template parameter, so its members are found only through this->; a bare dataset()
    // would not compile.
    Dataset* d = this->dataset();
    const bool held = d && d->active() && !d->isEmpty() &&
                      d->value(QStringLiteral("Tamamlandi")).toString() == QLatin1String("True");
    Base::showState(enabled && held, writable && held);
  }
};

// A column the picked row lacks gives an empty text rather than an error, so the field it is meant
// for is emptied.
QString rndbText(const QVariantMap& row, const char* name) { return row.value(QLatin1String(name)).toString(); }

// The items of a one-column list of the company, in its order.
QStringList rndbList(Connection& c, const char* sql, const char* column) {
  QStringList out;
  Dataset d(&c, QLatin1String(sql));
  try {
    d.open();
  } catch (const DatabaseError&) {
    // A list that cannot be read leaves its drop-down without items; the window is still built.
    return out;
  }
  for (d.first(); !d.eof(); d.next()) out << textOf(d, QLatin1String(column));
  return out;
}

// Read-only unless told otherwise; the notes of a product are the one column here that passes
// false.
GridColumn rndbColumn(const char* field, const char* caption, bool readOnly = true) {
  GridColumn g{QLatin1String(field)};
  g.caption = QString::fromUtf8(caption);
  g.readOnly = readOnly;
  return g;
}

}  // namespace

// The order matters. Controls and commands are built first, because updateStates reaches for them;
// then the listeners are added, and only then is the model opened, so that its events find
// everything in place. ADOQueryEvrak_Dokum is merely prepared here and is opened by
// DigerEvraklar1Click.
TFormRandevu_Belirleme::TFormRandevu_Belirleme(QWidget* parent)
    : QWidget(parent),
      model(DataModule1->ADOZNT),
      ADOQueryEvrak_Dokum(&DataModule1->ADOZNT,
                          QStringLiteral("Select * From Evrak_Dokum Where Islem_Turu='Randevu'")) {
  setObjectName(QStringLiteral("FormRandevu_Belirleme"));
  setWindowTitle(QStringLiteral("Görüşmeler"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormRandevu_Belirleme = this;
  windows::publishDataset(this, QStringLiteral("TableGorusme"), &model.TableGorusme);
  windows::publishDataset(this, QStringLiteral("QueryGorusme"), &model.QueryGorusme);
  windows::publishDataset(this, QStringLiteral("TableGorusenler"), &model.TableGorusenler);
  windows::publishDataset(this, QStringLiteral("TableHarcamalar"), &model.TableHarcamalar);
  windows::publishDataset(this, QStringLiteral("ADOQueryUrunler"), &model.ADOQueryUrunler);

  buildControls();
  buildCommands();
  setAutoEdit(this, false);
  listener_ = model.TableGorusme.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) rndbFormats(model.TableGorusme);
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::Scrolled || e == DataEvent::Posted || e == DataEvent::DataSetChanged)
      updateStates();
  });
  // The day list is opened again whenever another day is asked for, by a day button or after
  // saving. Tying the time formats and the day label to the opening keeps them right whichever way
  // it came about.
  dayListener_ = model.QueryGorusme.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) {
      rndbFormats(model.QueryGorusme);
      showDay();
    }
  });
  // Starting, posting or cancelling a product row changes this dataset's state and not the
  // meeting's, so the product buttons need a listener of their own.
  productListener_ = model.ADOQueryUrunler.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened) updateStates();
  });
  guard([this] {
    model.Ac();
    rndbFormats(model.TableGorusme);
    rndbFormats(model.QueryGorusme);
  });
  // Runs whether or not the opening above succeeded. If it failed, the closed datasets leave the
  // commands that need a meeting disabled.
  updateStates();
  resize(1100, 700);
  installEventFilter(this);
  // Keys go to the focused widget, so the filter has to sit on the children as well as on the
  // window. This reaches the widgets that exist now; one created later would need the filter
  // installed separately.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  moveFocusWithArrows(this);
}

// The listeners go first, since they hold this window and would otherwise answer events while it
// is being taken apart. The child widgets are then deleted by hand, because the base class would
// delete them only after the model, to whose datasets they are bound, has been destroyed.
TFormRandevu_Belirleme::~TFormRandevu_Belirleme() {
  model.TableGorusme.removeListener(listener_);
  model.QueryGorusme.removeListener(dayListener_);
  model.ADOQueryUrunler.removeListener(productListener_);
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  if (FormRandevu_Belirleme == this) FormRandevu_Belirleme = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormRandevu_Belirleme::buildControls() {
  Dataset& h = model.TableGorusme;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  ToolBar1 = new QToolBar(QStringLiteral("Görüşmeler"), this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  outer->addWidget(ToolBar1);

  // Creates a box, stores it in the given member, binds it to a column of the meeting and returns
  // it, so that the call can stand inside row(). With held set, the box is an RndbHeld and opens
  // only for a held meeting. The date and combo helpers below work the same way.
  const auto edit = [&](DBEdit*& e, const char* name, const char* field, bool readOnly = false, bool held = false) {
    e = held ? new RndbHeld<DBEdit>(this) : new DBEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    if (readOnly) e->setReadOnly(true);
    return e;
  };
  const auto date = [&](DBDateEdit*& e, const char* name, const char* field, bool held = false) {
    e = held ? new RndbHeld<DBDateEdit>(this) : new DBDateEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    return e;
  };
  const auto combo = [&](DBComboBox*& c, const char* name, const char* field, const QStringList& items,
                         bool held = false) {
    c = held ? new RndbHeld<DBComboBox>(this) : new DBComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->bind(&h, QLatin1String(field));
    return c;
  };
  // Takes the picking method as a member pointer and runs it under guard on a click, so that a
  // failure or an abort inside it ends there and does not escape into Qt's event loop.
  const auto picker = [&](QToolButton*& b, const char* name, void (TFormRandevu_Belirleme::*pick)()) {
    b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    connect(b, &QToolButton::clicked, this, [this, pick] { guard([this, pick] { (this->*pick)(); }); });
    return b;
  };

  auto* band = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* gb = new QGroupBox(QStringLiteral("Randevu Bilgileri"), this);
  auto* g = new QGridLayout(gb);
  int r = 0;
  // Puts the caption in column 0 and up to three widgets after it, then moves r on. The check box
  // further down is added without this helper and has to advance r itself, or the next row would
  // land on top of it.
  const auto row = [&](const char* caption, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
    g->addWidget(namedLabel(this, nullptr, QString::fromUtf8(caption)), r, 0);
    g->addWidget(a, r, 1);
    if (b) g->addWidget(b, r, 2);
    if (c) g->addWidget(c, r, 3);
    ++r;
  };
  Connection& c = DataModule1->ADOZNT;
  // The names are read-only because Personel_Sec writes them together with the staff code. Typed
  // by hand, they could disagree with the code stored beside them. The customer's names below
  // follow the same rule with Musteri_Sec.
  row("Personel", edit(DBEditPersonel_Ad, "DBEditPersonel_Ad", "Ran_Alan_Ad", true),
      edit(DBEditPersonel_Soyad, "DBEditPersonel_Soyad", "Ran_Alan_Soyad", true),
      picker(SpeedButtonPersonel, "SpeedButtonPersonel", &TFormRandevu_Belirleme::Personel_Sec));
  row("Müşteri", edit(DBEditMusteri_Ad, "DBEditMusteri_Ad", "Sahis_Adi", true),
      edit(DBEditMusteri_Soyad, "DBEditMusteri_Soyad", "Sahis_Soyad", true),
      picker(SpeedButtonMusteri, "SpeedButtonMusteri", &TFormRandevu_Belirleme::Musteri_Sec));
  row("Telefon", edit(DBEditTel, "DBEditTel", "Sahis_Tel"));
  row("Adres", edit(DBEditAdres1, "DBEditAdres1", "Adres1"), edit(DBEditAdres2, "DBEditAdres2", "Adres2"),
      edit(DBEditAdres3, "DBEditAdres3", "Adres3"));
  row("Görüşülen Kişi", edit(DBEditGor_Kisi, "DBEditGor_Kisi", "Gor_Kisi"),
      namedLabel(this, nullptr, QStringLiteral("Konumu")), edit(DBEditGor_Pozis, "DBEditGor_Pozis", "Gor_Pozis"));
  row("Telefon", edit(DBEditGor_Kont1, "DBEditGor_Kont1", "Gor_Kont1"),
      namedLabel(this, nullptr, QStringLiteral("Mail")), edit(DBEditGor_Kont2, "DBEditGor_Kont2", "Gor_Kont2"));
  row("Başlık", edit(DBEditKonu_Baslik, "DBEditKonu_Baslik", "Konu_Baslik"));
  // The reasons are read once, while the window is built; a reason added to the table later is
  // offered the next time the window is opened.
  row("Sebep", combo(DBComboBoxSebep, "DBComboBoxSebep", "Sebep",
                     rndbList(c, "Select Bas_Sebebi From Basvuru_Sebep", "Bas_Sebebi")));
  row("Önemlilik", combo(DBComboBoxOnemlilik, "DBComboBoxOnemlilik", "Onemlilik",
                         {QStringLiteral("Düşük"), QStringLiteral("Normal"), QStringLiteral("Yüksek")}));
  row("Başlangıç", date(DBDateEditBas_Ger_Tar, "DBDateEditBas_Ger_Tar", "Baslamasi_Ger_Tar"),
      edit(DBEditBas_Ger_Saat, "DBEditBas_Ger_Saat", "Baslamasi_Ger_Saat"));
  row("Bitiş", date(DBDateEditBit_Bek_Tar, "DBDateEditBit_Bek_Tar", "Bit_Bek_Tar"),
      edit(DBEditBit_Bek_Saat, "DBEditBit_Bek_Saat", "Bit_Bek_Saat"));
  DBCheckBoxTamamlandi = new DBCheckBox(QStringLiteral("Görüşme Sonrası"), this);
  DBCheckBoxTamamlandi->setObjectName(QStringLiteral("DBCheckBoxTamamlandi"));
  DBCheckBoxTamamlandi->bind(&h, QStringLiteral("Tamamlandi"));
  // Connected to clicked and not to toggled: clicked comes from the user, whereas toggled would
  // also fire when the box merely shows the state of another meeting, and the handler writes to
  // the meeting's fields.
  connect(DBCheckBoxTamamlandi, &QAbstractButton::clicked, this, [this] { guard([this] { tamamlandiClicked(); }); });
  g->addWidget(DBCheckBoxTamamlandi, r++, 1);
  row("Görüşme Başlangıç", date(DBDateEditBas_Tar, "DBDateEditBas_Tar", "Bas_Tar", true),
      edit(DBEditBas_Saat, "DBEditBas_Saat", "Bas_Saat", false, true));
  row("Görüşme Bitiş", date(DBDateEditBit_Tar, "DBDateEditBit_Tar", "Bit_Tar", true),
      edit(DBEditBit_Saat, "DBEditBit_Saat", "Bit_Saat", false, true));
  row("Puan", edit(DBEditPuan, "DBEditPuan", "Puan", false, true),
      combo(DBComboBoxNetice, "DBComboBoxNetice", "Gor_Neticesi",
            rndbList(c, "Select Gorusme_Neticesi From Gorusme_Netice", "Gorusme_Neticesi"), true));
  row("Kayıt", edit(DBEditAlinma_Tarih, "DBEditAlinma_Tarih", "Alinma_Tarih", true),
      edit(DBEditAlinma_Saat, "DBEditAlinma_Saat", "Alinma_Saat", true));
  left->addWidget(gb);
  DBMemoAciklama = new DBMemo(this);
  DBMemoAciklama->setObjectName(QStringLiteral("DBMemoAciklama"));
  DBMemoAciklama->bind(&h, QStringLiteral("Aciklama"));
  DBMemoAciklama->setMaximumHeight(70);
  left->addWidget(DBMemoAciklama);
  band->addLayout(left, 3);

  // The day list.
  auto* right = new QVBoxLayout;
  LabelGun = new QLabel(this);
  LabelGun->setObjectName(QStringLiteral("LabelGun"));
  right->addWidget(LabelGun);
  DBGridGun = new DataGrid(this);
  DBGridGun->setObjectName(QStringLiteral("DBGridGun"));
  // Hidden because the rows are grouped by this column; it still has to be among the columns of
  // the grid.
  GridColumn personel = rndbColumn("Gorusme_Yapan", "Personel");
  personel.visible = false;
  GridColumn durum = rndbColumn("Tamamlandi", "Durum");
  durum.checkBox = true;
  DBGridGun->setColumns({personel, durum, rndbColumn("Baslamasi_Ger_Saat", "Saat", true),
                         rndbColumn("Sahis_Adi", "Adı"), rndbColumn("Sebep", "Sebep"),
                         rndbColumn("Sahis_Soyad", "Soyadı")});
  DBGridGun->setDataset(&model.QueryGorusme);
  DBGridGun->setReadOnly(true);
  DBGridGun->setGroupColumn(QStringLiteral("Gorusme_Yapan"));
  // Held meetings on lime, planned ones on yellow.
  DBGridGun->setRowBackground([this](int row) -> QColor {
    Dataset& q = model.QueryGorusme;
    const Field* f = q.findField(QStringLiteral("Tamamlandi"));
    // Reads the value by row number and not from the current record, since the grid paints many
    // rows. A row outside the list, or a state that is neither "True" nor "False", returns an
    // invalid colour, meaning no background of its own.
    if (!f || row < 0 || row >= q.recordCount()) return {};
    const QString v = q.valueAt(row, f->index()).toString();
    if (v == QLatin1String("True")) return QColor(Qt::green);
    if (v == QLatin1String("False")) return QColor(Qt::yellow);
    return {};
  });
  connect(DBGridGun->view(), &QTableView::doubleClicked, this, [this] {
    guard([this] {
      // A double click does nothing while the meeting is being edited, as opening another one
      // would take the record away from under the entries.
      if (model.TableGorusme.editing() || !model.QueryGorusme.active() || model.QueryGorusme.isEmpty()) return;
      model.Kayit_Ac(model.QueryGorusme.value(QStringLiteral("Kayit_no")).toLongLong());
    });
  });
  right->addWidget(DBGridGun, 1);
  auto* days = new QHBoxLayout;
  // The day is passed as a function and worked out at the click, not while the button is built.
  // That way a second click on ButtonOnceki goes one day further back, from the day the first
  // click listed.
  const auto dayButton = [&](QPushButton*& b, const char* name, const char* caption, std::function<QDate()> day) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, [this, day] { guard([this, day] { model.Gun_Ac(day()); }); });
    days->addWidget(b);
  };
  // Before a day has been listed the current date stands in, so the two step buttons then open
  // yesterday and tomorrow.
  const auto listed = [this] { return model.listeGunu().isValid() ? model.listeGunu() : QDate::currentDate(); };
  dayButton(ButtonOnceki, "ButtonOnceki", "Önceki Gün", [listed] { return listed().addDays(-1); });
  dayButton(ButtonSonraki, "ButtonSonraki", "Sonraki Gün", [listed] { return listed().addDays(1); });
  dayButton(ButtonBugun, "ButtonBugun", "Bugün", [] { return QDate::currentDate(); });
  dayButton(ButtonAktif, "ButtonAktif", "Aktif Gün", [this] { return model.planlananGun(); });
  right->addLayout(days);
  band->addLayout(right, 2);
  outer->addLayout(band, 1);

  // Attendees and products.
  auto* lower = new QHBoxLayout;
  DBGridGorusen = new DataGrid(this);
  DBGridGorusen->setObjectName(QStringLiteral("DBGridGorusen"));
  DBGridGorusen->setColumns(
      {rndbColumn("Gorusme_Yapan", "Personel No"), rndbColumn("Ad", "Ad"), rndbColumn("Soyad", "Soyad")});
  DBGridGorusen->setDataset(&model.TableGorusenler);
  // Attendees are not typed in this grid; a double click opens the window that keeps them, and
  // openByName reads the list again afterwards.
  DBGridGorusen->setReadOnly(true);
  connect(DBGridGorusen->view(), &QTableView::doubleClicked, this,
          [this] { guard([this] { openByName("TFormGorusenler", "Görüşen Şahıslar"); }); });
  lower->addWidget(DBGridGorusen, 1);
  DBGridUrunler = new DataGrid(this);
  DBGridUrunler->setObjectName(QStringLiteral("DBGridUrunler"));
  DBGridUrunler->setColumns({rndbColumn("Stok_Kodu", "Ürün Kodu"), rndbColumn("Stok_Adi", "Ürün Adı"),
                             rndbColumn("Aciklama", "Açıklama", false)});
  DBGridUrunler->setDataset(&model.ADOQueryUrunler);
  lower->addWidget(DBGridUrunler, 2);
  auto* pb = new QVBoxLayout;
  const auto productButton = [&](QPushButton*& b, const char* name, const char* caption, std::function<void()> run) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, [run] { guard(run); });
    pb->addWidget(b);
  };
  productButton(ButtonUrunEkle, "ButtonUrunEkle", "Yeni Ürün Ekle", [this] { Urun_Ekle(); });
  productButton(ButtonUrunKaydet, "ButtonUrunKaydet", "Kaydet", [this] {
    // Text still in an open cell editor has not reached the dataset yet. It is committed before
    // the test, so that it is part of the row that gets posted.
    DBGridUrunler->commitEditor();
    if (model.ADOQueryUrunler.editing()) model.ADOQueryUrunler.post();
  });
  productButton(ButtonUrunSil, "ButtonUrunSil", "Sil", [this] { Urun_Sil(); });
  productButton(ButtonUrunIptal, "ButtonUrunIptal", "İptal", [this] {
    if (model.ADOQueryUrunler.editing()) model.ADOQueryUrunler.cancel();
  });
  pb->addStretch();
  lower->addLayout(pb);
  outer->addLayout(lower);
}

void TFormRandevu_Belirleme::buildCommands() {
  keys_ = new CommandKeys(this);
  // Stores the new action in the given member; updateStates switches it there. The shortcut text
  // goes to keys_, the same object eventFilter asks when a key is pressed, and null means the
  // command has no key.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  command(Yeni1, "Yeni1", "Yeni", "F8", [this] { Yeni1Click(); });
  command(Kaydet1, "Kaydet1", "Kaydet", "F2", [this] { Kaydet1Click(); });
  command(Degistir1, "Degistir1", "Değiştir", "F7", [this] { Degistir1Click(); });
  command(Sil1, "Sil1", "Sil", "Ctrl+F10", [this] { Sil1Click(); });
  command(Iptal1, "Iptal1", "İptal", nullptr, [this] { Iptal1Click(); });
  command(Gorusenler1, "Gorusenler1", "Görüşen Şahıslar", nullptr,
          [this] { openByName("TFormGorusenler", "Görüşen Şahıslar"); });
  command(Randevular1, "Randevular1", "Randevular", nullptr, [this] {
    // The search in the mode that hands the chosen meeting back: its
    // choice is the meeting's Kayit_no.
    WindowRequest r{QStringLiteral("TFormRandevu_Ara")};
    r.owner = this;
    r.showing = Showing::Modal;
    // This mode makes the search return a choice; without it a double click there would open the
    // detail view and nothing would come back.
    r.mode = QStringLiteral("FormRandevu_Belirleme");
    r.askedBy = QStringLiteral("Randevular");
    QVariant choice;
    if (windows::exec(r, &choice) != QDialog::Accepted) return;
    const qint64 no = choice.toLongLong();
    // A choice that is empty or not a number converts to 0 and is dropped, leaving the current
    // meeting as it is.
    if (no > 0) model.Kayit_Ac(no);
  });
  command(Periyodik1, "Periyodik1", "Periyodik", nullptr, [this] { openByName("TFormGrs_Prt", "Periyodik"); });
  command(Harcamalar1, "Harcamalar1", "Harcamalar", nullptr,
          [this] { openByName("TFormHarcamalar", "Harcamalar"); });
  command(Yazdir1, "Yazdir1", "Yazdır", nullptr, [this] { Yazdir1Click(); });
  command(DigerEvraklar1, "DigerEvraklar1", "Diğer Evraklar", nullptr, [this] { DigerEvraklar1Click(); });
  command(EvrakDuzenle1, "EvrakDuzenle1", "Evrak Düzenle", nullptr, [this] { EvrakDuzenle1Click(); });
  command(Kapat1, "Kapat1", "Kapat", nullptr, [this] { close(); });
  ToolBar1->addActions({Yeni1, Kaydet1, Degistir1, Sil1, Iptal1, Gorusenler1, Harcamalar1, Randevular1, Periyodik1});
  ToolBar1->addActions({Yazdir1, DigerEvraklar1, EvrakDuzenle1, Kapat1});
}

// ---------------------------------------------------------------------------
// States

void TFormRandevu_Belirleme::updateStates() {
  // The actions do not exist before buildCommands has run, and the lines below use them without
  // further checks.
  if (!Yeni1) return;
  const Dataset& h = model.TableGorusme;
  // Editing splits the window in two: Kaydet and İptal, with the two pickers, work during an edit,
  // and the commands that leave or replace the meeting work outside it. Kapat is among the latter,
  // so an edit has to be saved or cancelled before closing by command.
  const bool editing = h.active() && h.editing();
  const bool shown = h.active() && !h.isEmpty();
  Yeni1->setEnabled(!editing);
  Degistir1->setEnabled(!editing && shown);
  Sil1->setEnabled(!editing && shown);
  Kapat1->setEnabled(!editing);
  Gorusenler1->setEnabled(!editing && shown);
  Harcamalar1->setEnabled(!editing && shown);
  Kaydet1->setEnabled(editing);
  Iptal1->setEnabled(editing);
  SpeedButtonPersonel->setEnabled(editing);
  SpeedButtonMusteri->setEnabled(editing);
  // Products are typed while the meeting itself is browsed.
  const Dataset& u = model.ADOQueryUrunler;
  // The product buttons swap in pairs. With a saved meeting on view and no product row open,
  // adding and deleting are enabled; once a row is open, saving and cancelling are enabled
  // instead.
  const bool urunEdit = u.active() && u.editing();
  ButtonUrunEkle->setEnabled(!editing && shown && !urunEdit);
  ButtonUrunSil->setEnabled(!editing && shown && !urunEdit);
  ButtonUrunKaydet->setEnabled(!editing && urunEdit);
  ButtonUrunIptal->setEnabled(!editing && urunEdit);
  DBGridUrunler->setEnabled(!editing);
}

void TFormRandevu_Belirleme::showDay() {
  const QDate d = model.listeGunu();
  // The locale is fixed to Turkish so that the weekday is written in the language of the window,
  // whatever the system is set to.
  LabelGun->setText(d.isValid() ? QLocale(QLocale::Turkish).toString(d, QStringLiteral("dd.MM.yyyy dddd")) : QString());
}

// ---------------------------------------------------------------------------
// The commands

void TFormRandevu_Belirleme::Yeni1Click() {
  Dataset& h = model.TableGorusme;
  DataControl::commitFocused();
  if (h.editing()) return;
  // An open product row belongs to the meeting still on view, so it is settled before append moves
  // on to a new one.
  if (model.ADOQueryUrunler.editing()) DBGridUrunler->postPending();
  h.append();
  // With no active staff member known, the staff picker comes first; otherwise the new meeting
  // goes straight to choosing the customer.
  if (Aktif_Personel_Kodu.trimmed().isEmpty()) Personel_Sec();
  else Musteri_Sec();
}

void TFormRandevu_Belirleme::Kaydet1Click() {
  Dataset& h = model.TableGorusme;
  // The text of the focused box is written to the dataset first; otherwise the checks and the post
  // would work with the value from before the last typing.
  DataControl::commitFocused();
  if (!h.active() || !h.editing()) return;
  // What is missing: the focus goes there, nothing is said.
  const auto missing = [&h](const char* field) { return h.field(QLatin1String(field)).isNull() ||
                                                        textOf(h, QLatin1String(field)).trimmed().isEmpty(); };
  // The checks below have no return of their own: they rely on abortOperation to leave the
  // command. So the first missing box in the order of the checks gets the focus, and nothing is
  // posted.
  const auto stop = [this](QWidget* w) {
    if (isVisible() && w->isEnabled()) w->setFocus();
    abortOperation();
  };
  if (missing("Ran_Alan_Ad")) stop(SpeedButtonPersonel);
  if (missing("Sahis_Adi")) stop(SpeedButtonMusteri);
  if (missing("Baslamasi_Ger_Tar")) stop(DBDateEditBas_Ger_Tar);
  if (missing("Baslamasi_Ger_Saat")) stop(DBEditBas_Ger_Saat);
  // The actual times are required only of a held meeting. For a planned one their boxes are
  // disabled and the user could not fill them in.
  if (textOf(h, QStringLiteral("Tamamlandi")) == QLatin1String("True")) {
    if (missing("Bas_Tar")) stop(DBDateEditBas_Tar);
    if (missing("Bas_Saat")) stop(DBEditBas_Saat);
    if (missing("Bit_Tar")) stop(DBDateEditBit_Tar);
    if (missing("Bit_Saat")) stop(DBEditBit_Saat);
  }
  try {
    h.post();
  } catch (const GorusmeZamanHatasi& e) {
    {
      // The keeper lives just for the message. Its block ends before the focus is set below, so
      // that putting the old focus back cannot override the move to the refused date.
      const dialogs::FocusKeeper keep(this);
      dialogs::warning(e.message(), e.caption());
    }
    // The error names the column at fault: "Bit_Tar" leads to the actual end date, another name to
    // the planned one. The return that follows skips the reading again, so the entries stay for
    // correction.
    if (isVisible()) (e.field() == QLatin1String("Bit_Tar") ? DBDateEditBit_Tar : DBDateEditBit_Bek_Tar)->setFocus();
    return;
  }
  // The number is taken after the post, when a new meeting has been stored too. The meeting is
  // read again by it, and the day list then goes to its planned day, where the change shows even
  // if another day was listed.
  const qint64 no = model.kayitNo();
  model.Kayit_Ac(no);
  model.Gun_Ac(model.planlananGun());
}

void TFormRandevu_Belirleme::Degistir1Click() {
  Dataset& h = model.TableGorusme;
  if (!h.active() || h.editing() || h.isEmpty()) return;
  h.edit();
  if (isVisible()) DBEditKonu_Baslik->setFocus();
}

void TFormRandevu_Belirleme::Sil1Click() {
  Dataset& h = model.TableGorusme;
  if (!h.active() || h.isEmpty() || h.editing()) return;
  {
    // The keeper covers the question alone and has ended by the time the meeting is deleted. An
    // answer other than Yes, closing the box included, deletes nothing.
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Randevu Bilgisini Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Randevu Silme")) != dialogs::Answer::Yes)
      return;
  }
  model.Sil();
}

void TFormRandevu_Belirleme::Iptal1Click() {
  Dataset& h = model.TableGorusme;
  if (h.active() && h.editing()) h.cancel();
}

// Checked: the actual times open (RndbHeld), and a meeting without recent
// actual times takes the planned ones.
void TFormRandevu_Belirleme::tamamlandiClicked() {
  Dataset& h = model.TableGorusme;
  if (!h.active() || !h.editing()) return;
  const QDate bas = h.value(QStringLiteral("Bas_Tar")).toDateTime().date();
  // An actual start from 100 days ago onwards counts as entered and is kept: one of 30 days ago or
  // of tomorrow stays, one of 101 days ago is replaced. An empty date is invalid and takes the
  // planned times as well.
  if (bas.isValid() && bas >= QDate::currentDate().addDays(-100)) return;
  // Start and end are replaced together, dates and times alike, so that an old end cannot remain
  // behind a new start.
  h.field(QStringLiteral("Bas_Tar")).setValue(h.value(QStringLiteral("Baslamasi_Ger_Tar")));
  h.field(QStringLiteral("Bas_Saat")).setValue(h.value(QStringLiteral("Baslamasi_Ger_Saat")));
  h.field(QStringLiteral("Bit_Tar")).setValue(h.value(QStringLiteral("Bit_Bek_Tar")));
  h.field(QStringLiteral("Bit_Saat")).setValue(h.value(QStringLiteral("Bit_Bek_Saat")));
}

// ---------------------------------------------------------------------------
// The pickers

void TFormRandevu_Belirleme::Personel_Sec() {
  Dataset& h = model.TableGorusme;
  if (!h.active() || !h.editing()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  // An empty row means nothing was picked, and the staff member already entered stays.
  if (row.isEmpty()) return;
  h.field(QStringLiteral("Alan_Kisi")).setValue(rndbText(row, "Eleman_Kodu"));
  h.field(QStringLiteral("Ran_Alan_Ad")).setValue(rndbText(row, "Eleman_Adi"));
  h.field(QStringLiteral("Ran_Alan_Soyad")).setValue(rndbText(row, "Eleman_Soyadi"));
}

void TFormRandevu_Belirleme::Musteri_Sec() {
  Dataset& h = model.TableGorusme;
  if (!h.active() || !h.editing()) return;
  WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
  r.owner = this;
  r.askedBy = QStringLiteral("Müşteri Ara");
  const QVariantMap row = windows::pickRow(r);
  if (!row.isEmpty()) {
    // Empty texts are written too, so that no contact person or phone of a previously chosen
    // customer is left beside the new one.
    const auto set = [&h](const char* field, const QString& v) { h.field(QLatin1String(field)).setValue(v); };
    set("Musteri_No", rndbText(row, "Cari_Kod"));
    set("Sahis_Adi", rndbText(row, "Ad"));
    set("Sahis_Soyad", rndbText(row, "Soyad"));
    set("Gor_Kisi", rndbText(row, "Yetkili_Adi"));
    set("Gor_Pozis", rndbText(row, "Konumu"));
    set("Gor_Kont1", rndbText(row, "Yetkili_Tel"));
    set("Gor_Kont2", rndbText(row, "Yetkili_Email"));
    // A filled Adres1_1 means the row brings an address of its own, and the columns ending in _1
    // are used; otherwise the plain ones are. The meeting has three address lines, so in the first
    // case two columns share the second: Adres2_1 "B" and Adres3 "C" become "B C", and Il_1 takes
    // the third.
    if (!rndbText(row, "Adres1_1").isEmpty()) {
      set("Adres1", rndbText(row, "Adres1_1"));
      set("Adres2", rndbText(row, "Adres2_1") + QLatin1Char(' ') + rndbText(row, "Adres3"));
      set("Adres3", rndbText(row, "Il_1"));
      set("Sahis_Tel", rndbText(row, "Tel_1"));
    } else {
      set("Adres1", rndbText(row, "Adres1"));
      set("Adres2", rndbText(row, "Adres2"));
      set("Adres3", rndbText(row, "Il"));
      set("Sahis_Tel", rndbText(row, "Tel"));
    }
  }
  // Reached with or without a choice, so the entry goes on at the reason even when the picker was
  // cancelled.
  if (isVisible()) DBComboBoxSebep->setFocus();
}

void TFormRandevu_Belirleme::Urun_Ekle() {
  Dataset& u = model.ADOQueryUrunler;
  // A product row needs the number of a stored meeting to belong to, so nothing is added to a
  // meeting that is still being edited or has no number.
  if (model.TableGorusme.editing() || model.kayitNo() <= 0 || u.editing()) return;
  u.append();
  StockPick p;
  p.owner = this;
  const QStringList codes = pickStock(p);
  // Of several picked codes the first is taken, and its name is looked up in Stok. With nothing
  // picked the appended row stays open and empty; in both cases it waits for Kaydet or İptal.
  if (!codes.isEmpty()) {
    u.field(QStringLiteral("Stok_Kodu")).setValue(codes.first());
    u.field(QStringLiteral("Stok_Adi"))
        .setValue(DataModule1->ADOZNT.scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Kod"),
                                             {{QStringLiteral("Kod"), codes.first()}}));
  }
  if (isVisible()) DBGridUrunler->view()->setFocus();
}

void TFormRandevu_Belirleme::Urun_Sil() {
  Dataset& u = model.ADOQueryUrunler;
  if (!u.active() || u.isEmpty() || u.editing()) return;
  {
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
      return;
  }
  u.deleteRecord();
}

// ---------------------------------------------------------------------------
// Printing

namespace {

// The day list as the templates read it: a row per meeting and attendee
// with the attendee's name and the meeting's expense total, the list's day
// in the title.
void rndbFill(Report& report, Gorusme& model) {
  Dataset& q = model.QueryGorusme;
  Connection& c = model.connection();
  // The values further down are matched to these names by position, so a column added, removed or
  // moved here needs the same change in the row list. Templates refer to the names.
  const QStringList columns{QStringLiteral("Kayit_no"),      QStringLiteral("Gorusme_Yapan"),
                            QStringLiteral("Gorusen_Ad"),    QStringLiteral("Saat"),
                            QStringLiteral("Sahis_Adi"),     QStringLiteral("Sahis_Soyad"),
                            QStringLiteral("Sebep"),         QStringLiteral("Konu_Baslik"),
                            QStringLiteral("Durum"),         QStringLiteral("Harcama_Toplam"),
                            QStringLiteral("Musteri_No"),    QStringLiteral("Adres1"),
                            QStringLiteral("Adres2"),        QStringLiteral("Adres3"),
                            QStringLiteral("Gor_Kisi"),      QStringLiteral("Onemlilik")};
  QVector<QVariantList> rows;
  if (q.active()) {
    // The loop moves the current record of the dataset behind the day list on the screen. The
    // bookmark brings the user's row back afterwards.
    const Bookmark at = q.bookmark();
    for (q.first(); !q.eof(); q.next()) {
      const QString yapan = textOf(q, QStringLiteral("Gorusme_Yapan"));
      QString ad;
      // The name is looked up for each row. A code without a card leaves it empty, and trimming
      // removes the joining blank when just one of the two names is filled.
      if (!yapan.isEmpty()) {
        Dataset e(&c, QStringLiteral("Select Eleman_Adi, Eleman_Soyadi From Eleman Where Eleman_Kodu=:Kod"));
        e.setParam(QStringLiteral("Kod"), yapan);
        e.open();
        if (!e.isEmpty())
          ad = QString(textOf(e, QStringLiteral("Eleman_Adi")) + QLatin1Char(' ') +
                       textOf(e, QStringLiteral("Eleman_Soyadi")))
                   .trimmed();
      }
      const QVariant no = q.value(QStringLiteral("Kayit_no"));
      // The sum is per meeting and not per attendee: a meeting with expenses of 150 and two
      // attendees gives two rows that each show 150, so a total over this column counts it twice.
      // Without expenses the sum is null and is passed on as 0.
      const QVariant harcama = c.scalar(QStringLiteral("Select Sum(Harcama) From Gorusme_Harc Where Sira_No=:No"),
                                        {{QStringLiteral("No"), no}});
      const QTime saat = q.value(QStringLiteral("Baslamasi_Ger_Saat")).toDateTime().time();
      rows << QVariantList{no,
                           yapan,
                           ad,
                           saat.isValid() ? saat.toString(QStringLiteral("hh:mm")) : QString(),
                           q.value(QStringLiteral("Sahis_Adi")),
                           q.value(QStringLiteral("Sahis_Soyad")),
                           q.value(QStringLiteral("Sebep")),
                           q.value(QStringLiteral("Konu_Baslik")),
                           textOf(q, QStringLiteral("Tamamlandi")) == QLatin1String("True") ? QStringLiteral("Evet")
                                                                                           : QStringLiteral("Hayır"),
                           harcama.isNull() ? QVariant(0.0) : QVariant(harcama.toDouble()),
                           q.value(QStringLiteral("Musteri_No")),
                           q.value(QStringLiteral("Adres1")),
                           q.value(QStringLiteral("Adres2")),
                           q.value(QStringLiteral("Adres3")),
                           q.value(QStringLiteral("Gor_Kisi")),
                           q.value(QStringLiteral("Onemlilik"))};
    }
    if (q.bookmarkValid(at)) q.gotoBookmark(at);
  }
  report.setRows(columns, rows);
  // The number format of the program is used when it is set; the fixed pattern, with two decimals,
  // stands in when it is empty.
  report.setFormat(QStringLiteral("Harcama_Toplam"), Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati);
  const QDate gun = model.listeGunu();
  const QString baslik =
      QStringLiteral("Randevular ") + (gun.isValid() ? gun.toString(QStringLiteral("dd.MM.yyyy")) : QString());
  report.setVariable(QStringLiteral("Baslik"), baslik);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
}

}  // namespace

void TFormRandevu_Belirleme::Yazdir1Click() {
  Report report = Rapor_Sablonu(QStringLiteral("Randevu"));
  rndbFill(report, model);
  report.preview(this);
}

void TFormRandevu_Belirleme::EvrakDuzenle1Click() {
  // The designer gets the same template and the same filled rows as the preview in Yazdir1Click,
  // so the layout is worked on with the data of the listed day.
  Report report = Rapor_Sablonu(QStringLiteral("Randevu"));
  rndbFill(report, model);
  report.design(this);
}

// Another template of the kind "Randevu", chosen from the list; a template
// whose file is missing prints nothing.
void TFormRandevu_Belirleme::DigerEvraklar1Click() {
  Dataset& q = ADOQueryEvrak_Dokum;
  // Closed and opened at each call, so that templates added since the last time are offered.
  q.close();
  q.open();
  if (!Listeden_Sec(this, q, QStringLiteral("Evrak_Adi"), QStringLiteral("Evrak Döküm"), QStringLiteral("Evrak Adı")))
    return;
  // The file name is read from the query's current row, so Listeden_Sec has to leave the query on
  // the row the user chose.
  const QString dosya = textOf(q, QStringLiteral("Dosya_Adi"));
  if (dosya.isEmpty()) return;
  std::optional<Report> report = Report::load(setting(QStringLiteral("Fatura_Yol")), dosya);
  if (!report) return;
  rndbFill(*report, model);
  report->preview(this);
}

void TFormRandevu_Belirleme::openByName(const char* windowClass, const char* askedBy) {
  // The windows opened here work on a stored meeting; without a number, or in the middle of an
  // edit, nothing is opened.
  if (model.kayitNo() <= 0 || model.TableGorusme.editing()) return;
  WindowRequest r{QLatin1String(windowClass)};
  r.owner = this;
  r.showing = Showing::Modal;
  r.askedBy = QString::fromUtf8(askedBy);
  // Shown modally, so the lines below run once the window has been closed and find what it wrote.
  // A list that is closed or has an open row is left out of the reading, which keeps a row being
  // typed.
  windows::exec(r);
  // What the window wrote shows: the meeting's lists and its day again.
  for (Dataset* d : {&model.TableGorusenler, &model.TableHarcamalar, &model.ADOQueryUrunler})
    if (d->active() && !d->editing()) d->requery();
  // The list goes to the planned day of the current meeting, even if the user had been looking at
  // another day before.
  model.Gun_Ac(model.planlananGun());
}

// Shown, the focus goes to the day list unless a box of the window has it.
void TFormRandevu_Belirleme::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QWidget* f = QApplication::focusWidget();
  if (!f || !isAncestorOf(f)) DBGridGun->view()->setFocus();
}

bool TFormRandevu_Belirleme::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride ahead of the key press to ask whether the focused widget wants the
  // key. Both are looked at, so that a command key can be claimed before something else treats it
  // as a shortcut.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = QApplication::focusWidget();
  // A key that a child leaves unused travels on to its parents, which carry this filter too.
  // Answering only at the focused widget keeps one key press from running a command twice.
  if (!focus || !isAncestorOf(focus) || watched != focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Command keys come before the handling of Enter and work from whichever box has the focus: F2
  // typed in the title box runs Kaydet1Click, which first commits that box.
  if (QAction* a = keys_->action(key)) return CommandKeys::answer(event, a);
  // Enter to the next box, except in the lists, the memo and on buttons.
  if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      key->modifiers() == Qt::NoModifier && !qobject_cast<QPlainTextEdit*>(focus) &&
      !qobject_cast<QAbstractButton*>(focus) && !qobject_cast<QAbstractItemView*>(focus)) {
    // A refused value keeps the focus in its box.
    if (guard([] { DataControl::commitFocused(); }, ShowAs::Warning)) focusNextChild();
    // Enter is used up even when the value was refused, so it does not reach the box or a parent
    // as well.
    return true;
  }
  return false;
}

void registerRandevu_BelirlemeWindows() {
  // One window: asked again, the open one comes to the front.
  windows::registerWindow(QStringLiteral("TFormRandevu_Belirleme"), [](const WindowRequest& request) -> QWidget* {
    // Null tells the registry that no new window was made. If there is no open window, or it could
    // not be brought forward, a new one is created below, with the main frame as parent when the
    // request names no owner.
    if (FormRandevu_Belirleme && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormRandevu_Belirleme(request.owner ? request.owner : MainFrame::instance());
  });
}
