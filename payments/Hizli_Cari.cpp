/*
 * Runs the quick journal window for customer, bank, cash desk and cheque or note movements: filter
 * criteria above, an editable grid, and a row of buttons. The lines live in one dataset held by
 * islem_. A listener on it adapts the column titles, the pick list and the buttons to the current
 * line. Filtre() gathers the criteria for both the list query and the report, and a report macro
 * is first written into those same controls. kaydet() is the common save step of the Save, New and
 * Filter buttons and of closing, and it reopens the lines on the saved one.
 */
#include "payments/Hizli_Cari.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Satir_Secimi.h"
#include "data/SharedWindows.h"
#include "data/Ticari_Belge.h"
#include "payments/Hizli_Cari_Filtre.h"
#include "payments/Hizli_Cari_Islem.h"
#include "payments/Hizli_Cari_Rapor.h"
#include "payments/Hizli_Cek_Senet_Ara.h"
#include "payments/Tarih.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// Set by the constructor and cleared by the destructor, which leaves it alone if a later window
// has taken it over.
TFormHizli_Cari* FormHizli_Cari = nullptr;

namespace {

// Looked-up descriptions, hidden columns and, outside insertion, the group
// and kind: cream (red 252, green 253, blue 200).
constexpr unsigned kKrem = 0xFFFCFDC8u;

// The grid's columns by position.
enum Kolon {
  // The order is that of the columns[] and ek[] tables in buildGrid, which are indexed by these
  // values, so a new column needs its entry at the same place in all three. KSayi must stay last
  // because it serves as the count.
  KGrup,
  KTur,
  KTarih,
  KVade,
  KKod,
  KAck1,
  KAck2,
  KEvrak,
  KBorc,
  KAlacak,
  KKKod,
  KKAck1,
  KKAck2,
  KAciklama,
  KOzel1,
  KOzel2,
  KOzel3,
  KOzel4,
  KSayi
};

const QString kBaslik = QStringLiteral("Hızlı Cari İşlemler");

// A null field compares as unequal, so the listener can pass on the field of an event without
// checking it first.
bool ayniAlan(const Field* f, const char* name) {
  return f && f->fieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A line is there to act on: the dataset open on a saved line or a line
// being typed.
bool satirVar(Dataset& d) { return d.active() && (!d.isEmpty() || d.editing()); }

// The template of the grid's print: the company's, else the one the
// program ships (which the designer saves into the company's folder).
std::optional<Report> sablon() {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, QStringLiteral("Hizli_Cari.frf"));
  if (report) return report;
  report = Report::loadFile(schema::shippedTemplate(QStringLiteral("Hizli_Cari.kreport")));
  // The shipped template is given the company's file name here, so that a later save from the
  // designer goes to that folder. Without a folder setting it keeps the name it was loaded with.
  if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, QStringLiteral("Hizli_Cari.frf")));
  return report;
}

}  // namespace

// The macro list reads through ADOZNT, while the report's rows come through the separate
// ADOZNTRapor connection. The order in the body matters: the layout must exist before the three
// build functions, which add to layout(), and the buttons must exist before EntryActions adopts
// them.
TFormHizli_Cari::TFormHizli_Cari(QWidget* parent)
    : QWidget(parent),
      islem_(std::make_unique<Hizli_Cari_Islem>(DataModule1->ADOZNT)),
      evrakDokum_(std::make_unique<Dataset>(&DataModule1->ADOZNT, hizli_rapor::makroListesi())),
      raporListe_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor, hizliCariRaporListesi())) {
  setObjectName(QStringLiteral("FormHizli_Cari"));
  setWindowTitle(kBaslik);
  FormHizli_Cari = this;

  Dataset& d = islem_->ADOQueryHizli_Cari;
  // The pick list and the columns follow the current line, and a new
  // line's group and kind as they are typed.
  listener_ = d.addListener([this](DataEvent e, Field* f) {
    // The listener is registered before buildGrid has made the grid, so events arriving until then
    // are passed over.
    if (!DBGrid1) return;
    // The group decides which kinds can be picked and the kind decides the column layout, so
    // typing into either field counts like moving to another line.
    const bool turDegisti = e == DataEvent::FieldChanged && (ayniAlan(f, "Cari_Turu") || ayniAlan(f, "Islem_Turu"));
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::RecordChanged || turDegisti) {
      Islem_Turu_Listesi();
      Kolonlari_Duzenle();
    }
    if (e == DataEvent::Opened) {
      // The format is put on the amount fields at each opening, and a field the opened query does
      // not have is skipped.
      const QString format = setting(QStringLiteral("Fiyat_Duyar"));
      for (const char* n : {"Borc", "Alacak"})
        if (Field* a = islem_->ADOQueryHizli_Cari.findField(QLatin1String(n))) a->displayFormat = format;
    }
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed)
      Butonlari_Ayarla(!islem_->ADOQueryHizli_Cari.editing());
    // A line the grid saved as it moved to another row: once the move is
    // over, the grid shows this window's batch again, on that line, as
    // after F2.
    if (e == DataEvent::Posted && !kaydediliyor_) {
      // The line number is read now, while the saved line is still current. The queued call runs
      // after the grid has finished its move, when the current line may be another one. With this
      // window as the context object, Qt drops the call if the window is destroyed first.
      const qint64 satir = qint64(numberOf(islem_->ADOQueryHizli_Cari, QStringLiteral("Kayit_no")));
      QMetaObject::invokeMethod(
          this,
          [this, satir] {
            Dataset& l = islem_->ADOQueryHizli_Cari;
            // The user may have started typing into the next line in the meantime, and reopening
            // the list would lose that text.
            if (l.active() && l.editing()) return;
            guard([this, satir] { islem_->Satirlari_Ac(satir); });
          },
          Qt::QueuedConnection);
    }
  });

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);
  buildFilter();
  buildGrid();
  buildButtons();

  actions_ = new EntryActions(this);
  actions_->setMainDataset(&d);
  // The null pointer stands where this window has no button. New, Save, Delete, Cancel and Close
  // get their clicks through this adoption, which is why buildButtons does not connect them.
  actions_->adoptButtons(BtnYenit, BtnKaydett, nullptr, BtnSilt, Btniptalt, BitBtn2);
  actions_->setAction(EntryActions::New, [this] { BtnYenitClick(); });
  actions_->setAction(EntryActions::Save, [this] { BtnKaydettClick(); });
  // A saved line is changed by typing into its cells: no change command.
  actions_->setAction(EntryActions::Change, [] {});
  actions_->setAction(EntryActions::Delete, [this] { BtnSiltClick(); });
  actions_->setAction(EntryActions::Cancel, [this] { BtniptaltClick(); });
  actions_->afterUpdate = [this] { Butonlari_Ayarla(!islem_->ADOQueryHizli_Cari.editing()); };

  // Sets the starting state by hand: browsing, with Save and Cancel off and the group and kind
  // columns locked.
  Butonlari_Ayarla(true);
  // The filter sits on the application, not on this window, because key events go to whichever
  // child control has the focus. The destructor must take it off again.
  qApp->installEventFilter(this);
}

// The order is deliberate. The event filter and the listener go first so that neither calls into a
// half-destroyed window, and the actions go before the buttons they adopted. The controls are
// deleted by hand because the members, datasets included, are destroyed before the QWidget base
// would delete its children, and the controls would then outlive the data they show.
TFormHizli_Cari::~TFormHizli_Cari() {
  qApp->removeEventFilter(this);
  islem_->ADOQueryHizli_Cari.removeListener(listener_);
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  DBGrid1 = nullptr;
  if (FormHizli_Cari == this) FormHizli_Cari = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormHizli_Cari::buildFilter() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(6, 4, 6, 4);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);

  // The helpers take the member pointer by reference, store the new control in it and return it,
  // so a control can be made and placed in the layout in one expression.
  const auto check = [panel](QCheckBox*& c, const char* name, const char* caption, bool on) {
    c = new QCheckBox(QString::fromUtf8(caption), panel);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    return c;
  };
  const auto combo = [panel](QComboBox*& c, const char* name, const QStringList& items, int width) {
    c = new QComboBox(panel);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setMinimumWidth(width);
    return c;
  };
  // The boxes cannot be typed into: their text comes from the customer picker or from a macro.
  // Click focus keeps them out of the Tab order while their text can still be selected and copied.
  const auto kodKutusu = [panel](QLineEdit*& e, const char* name, int width) {
    e = readOnlyEdit(panel, name);
    e->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(252, 253, 200); }"));
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMinimumWidth(width);
    return e;
  };

  // The dates and which date they test.
  dxDateEdit1 = dateEdit(panel, "dxDateEdit1");
  dxDateEdit2 = dateEdit(panel, "dxDateEdit2");
  g->addWidget(check(CheckBox5, "CheckBox5", "Tarih", true), 0, 0);
  g->addWidget(dxDateEdit1, 0, 1);
  g->addWidget(check(CheckBox6, "CheckBox6", "Tarih", true), 1, 0);
  g->addWidget(dxDateEdit2, 1, 1);
  // Filtre() compares the chosen text with "Tarih" and takes anything else as the due date, so
  // renaming the first item here means changing the comparison too.
  g->addWidget(combo(ComboBox8, "ComboBox8", {QStringLiteral("Tarih"), QStringLiteral("Vade Tarihi")}, 100), 2, 1);

  // The account-code range.
  g->addWidget(namedLabel(panel, "Label1", QStringLiteral("Cari Kod1")), 0, 2);
  g->addWidget(kodKutusu(Edit1, "Edit1", 80), 0, 3);
  SpeedButton1 = speedButton(panel, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Cari Ara"));
  g->addWidget(SpeedButton1, 0, 4);
  g->addWidget(kodKutusu(Edit2, "Edit2", 100), 0, 5);
  g->addWidget(namedLabel(panel, "Label2", QStringLiteral("Cari Kod2")), 1, 2);
  g->addWidget(kodKutusu(Edit3, "Edit3", 80), 1, 3);
  SpeedButton2 = speedButton(panel, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Cari Ara"));
  g->addWidget(SpeedButton2, 1, 4);
  g->addWidget(kodKutusu(Edit4, "Edit4", 100), 1, 5);
  // One cash desk and one bank account.
  g->addWidget(combo(ComboBox1, "ComboBox1", {QStringLiteral("Kasa Seçiniz")}, 170), 0, 6);
  ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  g->addWidget(check(CheckBox8, "CheckBox8", "Veya", false), 0, 7);
  g->addWidget(combo(ComboBox2, "ComboBox2", {QStringLiteral("Hesap Numarası Seçiniz")}, 170), 1, 6);
  ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  g->addWidget(check(CheckBox9, "CheckBox9", "Veya", false), 1, 7);

  // The groups; the report's one-side box and the document number.
  auto* gruplar = new QHBoxLayout;
  gruplar->addWidget(check(CheckBox1, "CheckBox1", "Cari", false));
  gruplar->addWidget(check(CheckBox2, "CheckBox2", "Banka", false));
  gruplar->addWidget(check(CheckBox3, "CheckBox3", "Kasa", false));
  gruplar->addWidget(check(CheckBox4, "CheckBox4", "Çek/Senet", false));
  gruplar->addStretch(1);
  auto* evrak = new QHBoxLayout;
  evrak->addWidget(check(CheckBox7, "CheckBox7", "", true));
  CheckBox7->setToolTip(QStringLiteral("Raporda her satırın tek tarafı"));
  evrak->addSpacing(12);
  evrak->addWidget(namedLabel(panel, "Label3", QStringLiteral("Evrak No")));
  Edit5 = new QLineEdit(panel);
  Edit5->setObjectName(QStringLiteral("Edit5"));
  Edit5->setMinimumWidth(120);
  evrak->addWidget(Edit5);
  evrak->addStretch(1);
  // Both in a row of their own under the kinds, so the criteria fit a
  // laptop's screen.
  auto* gruplarVeEvrak = new QHBoxLayout;
  gruplarVeEvrak->addLayout(gruplar);
  gruplarVeEvrak->addSpacing(24);
  gruplarVeEvrak->addLayout(evrak);
  gruplarVeEvrak->addStretch(1);

  // One kind of each group, in a row of their own.
  const struct {
    // The table holds the address of the member pointer because the boxes do not exist yet;
    // combo() fills the members in the loop below.
    QComboBox** box;
    const char *name, *first, *grup;
  } turler[] = {
      {&ComboBox3, "ComboBox3", "Cari İşlem Türü Seçin", "Cari"},
      {&ComboBox4, "ComboBox4", "Kasa İşlem Türü Seçin", "Kasa"},
      {&ComboBox5, "ComboBox5", "Çek İşlem Türü Seçin", "Çek"},
      {&ComboBox6, "ComboBox6", "Senet İşlem Türü Seçin", "Senet"},
      {&ComboBox7, "ComboBox7", "Banka İşlem Türü Seçin", "Banka"},
  };
  // Three kinds to a row, and the groups beside the last two, so that the
  // criteria fit a laptop's screen.
  auto* turSirasi = new QHBoxLayout;
  auto* turSirasi2 = new QHBoxLayout;
  int sira = 0;
  for (const auto& t : turler) {
    QStringList items{QString::fromUtf8(t.first)};
    // The leading :: is needed. Inside the class the bare name finds the member function, which
    // takes no argument and updates the grid, instead of the free function that returns the kinds
    // of a group.
    items << ::Islem_Turu_Listesi(QString::fromUtf8(t.grup));
    combo(*t.box, t.name, items, 0)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    (*t.box)->setMinimumWidth((*t.box)->sizeHint().width());
    (sira++ < 3 ? turSirasi : turSirasi2)->addWidget(*t.box);
  }
  turSirasi->addStretch(1);
  turSirasi2->addSpacing(24);
  turSirasi2->addLayout(gruplarVeEvrak);
  // Both rows start in column 2 and span 8 columns, so they end in column 9, the one given the
  // stretch. Long kind lists therefore take up the spare width there and do not push the date and
  // code boxes apart.
  g->addLayout(turSirasi, 2, 2, 1, 8);
  g->addLayout(turSirasi2, 3, 2, 1, 8);
  g->setColumnStretch(9, 1);

  layout()->addWidget(panel);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton2Click(); }); });
}

void TFormHizli_Cari::buildGrid() {
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The entries stand in the order of Kolon. A caption of one blank is a placeholder that
  // Kolonlari_Duzenle replaces according to the kind of the current line, and a width of 0 belongs
  // to a hidden column.
  const struct {
    const char *field, *caption;
    int width;
  } columns[KSayi] = {
      {"Cari_Turu", "Ödeme Türü", 95}, {"Islem_Turu", "İşlem Türü", 147}, {"Tarih", "Tarih", 76},
      {"Vade_Tar", "Vade", 68},        {"Hesap_Kod1", " ", 100},          {"Hesap_Kod_Ack1", " ", 100},
      {"Hesap_Kod_Ack2", " ", 100},    {"Evrak_No", "Evrak No", 68},      {"Borc", "Borç", 98},
      {"Alacak", "Alacak", 90},        {"K_Hesap_Kod1", " ", 100},        {"K_Hesap_Kod_Ack1", " ", 100},
      {"K_Hesap_Kod_Ack2", " ", 100},  {"Aciklama", "Açıklama", 251},     {"Ozel_Kod1", "Özel Kod1", 0},
      {"Ozel_Kod2", "Özel Kod2", 0},   {"Ozel_Kod3", "Özel Kod3", 0},     {"Ozel_Kod4", "Özel Kod4", 0},
  };
  // Each column at least as wide as the longest text it shows in the font
  // of this system: its captions (the kinds rename some), a date, the
  // longest kind, an amount in the millions, a document number.
  const QFontMetrics fm = DBGrid1->view()->horizontalHeader()->fontMetrics();
  // The design width is a lower limit, and 14 pixels are added to each measured text. With a
  // design width of 95, a text 90 pixels wide gives 104, while one 70 pixels wide gives 84 and the
  // column stays at 95.
  const auto genislik = [&fm](int tasarim, const QStringList& metinler) {
    int w = tasarim;
    for (const QString& m : metinler) w = std::max(w, fm.horizontalAdvance(m) + 14);
    return w;
  };
  QStringList turler;
  for (const Hizli_Islem_Turu& k : Hizli_Islem_Turleri()) turler << k.tur;
  const QStringList kodlar{QStringLiteral("Hesap Numarası"), QStringLiteral("Personel No"),
                           QStringLiteral("Genel Gider"), QStringLiteral("Kasa Kodu")};
  // Sample texts per column, again in Kolon order. The code columns list the captions they can
  // take on later, because the width is fixed here and is not measured again when a kind renames
  // them. An empty entry leaves the design width and the caption to decide.
  const QStringList ek[KSayi] = {{},
                                 turler,
                                 {QStringLiteral("00.00.0000")},
                                 {QStringLiteral("00.00.0000")},
                                 kodlar,
                                 {QStringLiteral("Banka")},
                                 {QStringLiteral("Soyad")},
                                 {QStringLiteral("Ç-0000000")},
                                 {QStringLiteral("9.999.999,99")},
                                 {QStringLiteral("9.999.999,99")},
                                 kodlar,
                                 {},
                                 {},
                                 {},
                                 {},
                                 {},
                                 {},
                                 {}};
  QVector<GridColumn> grid;
  for (int c = 0; c < KSayi; ++c) {
    GridColumn g{QString::fromLatin1(columns[c].field)};
    g.caption = QString::fromUtf8(columns[c].caption);
    g.width = columns[c].width == 0 ? 0 : genislik(columns[c].width, ek[c] + QStringList{g.caption});
    g.name = QStringLiteral("DBGrid1") + g.fieldName;
    // One comparison is enough because the four special-code columns are the last in Kolon. A
    // column added after them would be hidden too.
    if (c >= KOzel1) {
      g.visible = false;
      g.background = kKrem;
    }
    // Locked as a start; grupKolonlari opens these two while a new line is being inserted.
    if (c == KGrup || c == KTur) {
      g.background = kKrem;
      g.readOnly = true;
    }
    if (c == KAck1 || c == KAck2 || c == KKAck1 || c == KKAck2) g.background = kKrem;
    // The groups are the same for every line, so their list is set once. The list of the kind
    // column depends on the line's group and is kept current by Islem_Turu_Listesi.
    if (c == KGrup) g.pickList = Hizli_Cari_Gruplari();
    grid << g;
  }
  DBGrid1->setColumns(grid);
  DBGrid1->setDataset(&islem_->ADOQueryHizli_Cari);
  // The cast is there for the stretch factor, which the plain QLayout interface does not offer. A
  // stretch of 1 gives the grid the spare height of the window.
  static_cast<QBoxLayout*>(layout())->addWidget(DBGrid1, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  ExceleAktar1 = PopupMenu1->addAction(QStringLiteral("Excel'e Aktar"));
  ExceleAktar1->setObjectName(QStringLiteral("ExceleAktar1"));
  HTMLKaydet1 = PopupMenu1->addAction(QStringLiteral("HTML Kaydet"));
  HTMLKaydet1->setObjectName(QStringLiteral("HTMLKaydet1"));
  connect(ExceleAktar1, &QAction::triggered, this, [this] { guard([this] { ExceleAktar1Click(); }); });
  connect(HTMLKaydet1, &QAction::triggered, this, [this] { guard([this] { HTMLKaydet1Click(); }); });
  DBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->view()->viewport()->mapToGlobal(at)); });
  // A double click does the same as F5 in eventFilter: both open the picker that fits the current
  // cell.
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Kolon_Sec(); }); });
}

void TFormHizli_Cari::buildButtons() {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  const struct {
    QPushButton** button;
    const char *name, *caption;
  } buttons[] = {
      {&BtnYenit, "BtnYenit", "Yeni (F8)"},    {&BtnKaydett, "BtnKaydett", "Kaydet (F2)"},
      {&BtnSilt, "BtnSilt", "Sil (Ctrl+F10)"}, {&Btniptalt, "Btniptalt", "İptal (Esc)"},
      {&BitBtn3, "BitBtn3", "Cari (F12)"},     {&BitBtn4, "BitBtn4", "Rapor Al"},
      {&BitBtn1, "BitBtn1", "Filitre Et"},     {&BitBtn5, "BitBtn5", "Yazdır"},
      {&BitBtn2, "BitBtn2", "Kapat"},          {&BitBtn6, "BitBtn6", "Evrak Listesi"},
  };
  for (const auto& b : buttons) {
    *b.button = namedButton(this, b.name, QString::fromUtf8(b.caption));
    (*b.button)->setMinimumWidth(100);
    row->addWidget(*b.button);
  }
  row->addStretch(1);
  static_cast<QBoxLayout*>(layout())->addLayout(row);

  // Wraps the handler in guard, so that a UserError thrown by it, such as the one for a missing
  // template, is dealt with there and does not run into Qt's event loop.
  const auto on = [this](QPushButton* b, void (TFormHizli_Cari::*click)()) {
    connect(b, &QPushButton::clicked, this, [this, click] { guard([this, click] { (this->*click)(); }); });
  };
  on(BitBtn3, &TFormHizli_Cari::BitBtn3Click);
  on(BitBtn1, &TFormHizli_Cari::BitBtn1Click);
  on(BitBtn5, &TFormHizli_Cari::BitBtn5Click);
  on(BitBtn6, &TFormHizli_Cari::BitBtn6Click);
  on(BitBtn4, &TFormHizli_Cari::BitBtn4Click);
  // A right click on the report button or the print button opens the template in the designer,
  // where a left click shows the preview.
  BitBtn4->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BitBtn4, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { guard([this] { BitBtn4MouseUp(); }); });
  BitBtn5->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BitBtn5, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { guard([this] { BitBtn5MouseUp(); }); });
}

// ---------------------------------------------------------------------------
// Showing

void TFormHizli_Cari::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event again whenever the window reappears, and running FormShow a second time
  // would reset the dates and the lists. The flag is set before FormShow, so a failed start is not
  // repeated either.
  if (shown_) return;
  shown_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
  guard([this] { FormShow(); });
}

// The query comes last because it reads the controls the earlier steps fill. Both date boxes start
// ticked, so the first list is asked for with today as its first and its last date.
void TFormHizli_Cari::FormShow() {
  islem_->Ac();
  dxDateEdit1->setDate(QDate::currentDate());
  dxDateEdit2->setDate(QDate::currentDate());
  listeleriDoldur();
  BitBtn1Click();
}

// Refills the cash desk and bank account boxes from freshly reopened shared lists. Clearing a box
// drops its selection, so both end on their prompt at index 0.
void TFormHizli_Cari::listeleriDoldur() {
  // The shared lists stay open: the code look-ups of the lines search them.
  const auto doldur = [](QComboBox* box, Dataset& list, const QString& first, const QString& field) {
    list.close();
    list.open();
    box->clear();
    box->addItem(first);
    const int index = list.field(field).index();
    // Rows are read by number, so row r of the list becomes item r + 1 of the box, behind the
    // prompt.
    for (int r = 0; r < list.recordCount(); ++r) box->addItem(list.valueAt(r, index).toString());
    box->setCurrentIndex(0);
    // The list shows its longest code whole; the name boxes beside give way.
    box->setMinimumWidth(box->sizeHint().width());
  };
  doldur(ComboBox1, DataModule1->ADOQueryKasa_Turleri, QStringLiteral("Kasa Seçiniz"), QStringLiteral("Kasa_Kodu"));
  doldur(ComboBox2, DataModule1->ADOQueryHesap_no, QStringLiteral("Hesap Numarası Seçiniz"),
         QStringLiteral("Hesap_no"));
}

// ---------------------------------------------------------------------------
// The filter

Hizli_Cari_Filtre TFormHizli_Cari::Filtre() const {
  // Copies the controls into a plain filter without touching the database. The list query and the
  // report both use it, so a new criterion added here reaches both.
  Hizli_Cari_Filtre f;
  f.tarih1Var = CheckBox5->isChecked();
  f.tarih1 = dxDateEdit1->date();
  f.tarih2Var = CheckBox6->isChecked();
  f.tarih2 = dxDateEdit2->date();
  f.tarihTuru = ComboBox8->currentText() == QLatin1String("Tarih") ? Hizli_Cari_Filtre::TarihTuru::Tarih
                                                                   : Hizli_Cari_Filtre::TarihTuru::Vade;
  f.cariKod1 = Edit1->text().trimmed();
  f.cariKod2 = Edit3->text().trimmed();
  // Index 0 is the prompt and -1 means nothing is chosen, which happens when a macro names a desk
  // that is not in the list. Both leave the code unset; from index 1 on the item's text is the
  // code.
  if (ComboBox1->currentIndex() > 0) f.kasaKodu = ComboBox1->currentText();
  f.kasaVeya = CheckBox8->isChecked();
  if (ComboBox2->currentIndex() > 0) f.hesapNo = ComboBox2->currentText();
  f.hesapVeya = CheckBox9->isChecked();
  f.grupCari = CheckBox1->isChecked();
  f.grupBanka = CheckBox2->isChecked();
  f.grupKasa = CheckBox3->isChecked();
  f.grupCekSenet = CheckBox4->isChecked();
  const auto tur = [](QComboBox* box) { return box->currentIndex() > 0 ? box->currentText() : QString(); };
  f.turCari = tur(ComboBox3);
  f.turKasa = tur(ComboBox4);
  f.turCek = tur(ComboBox5);
  f.turSenet = tur(ComboBox6);
  f.turBanka = tur(ComboBox7);
  f.evrakNo = Edit5->text().trimmed();
  return f;
}

// If the save is refused, the error leaves through kaydet() and the query below is not run, so the
// typed line stays on the screen.
void TFormHizli_Cari::BitBtn1Click() {
  // A line being typed is saved first: the new list would give it up.
  kaydet();
  Hizli_Sorgu_Ac(islem_->ADOQueryHizli_Cari, hizliCariSorgu(Filtre()));
}

// ---------------------------------------------------------------------------
// The grid

void TFormHizli_Cari::Islem_Turu_Listesi() {
  if (!DBGrid1) return;
  Dataset& d = islem_->ADOQueryHizli_Cari;
  // With no line to act on, the kinds are looked up for an empty group.
  const QString grup = satirVar(d) ? textOf(d, QStringLiteral("Cari_Turu")) : QString();
  QVector<GridColumn> columns = DBGrid1->columns();
  // Events can come before buildGrid has set the columns, and then there is no kind column to
  // update.
  if (columns.size() <= KTur) return;
  GridColumn c = columns[KTur];
  const QStringList turler = ::Islem_Turu_Listesi(grup);
  // This runs at each scroll, so the grid is left alone when the next line has the same kinds to
  // offer.
  if (c.pickList == turler) return;
  c.pickList = turler;
  DBGrid1->updateColumn(KTur, c);
}

// Fits the titles, visibility and colour of the account and amount columns to the kind of the
// current line. The captions set here are more than decoration: BitBtn3Click and Kolon_Sec read
// them to learn what sort of code a column holds. If the kind has no layout, the columns stay as
// the previous line left them.
void TFormHizli_Cari::Kolonlari_Duzenle() {
  if (!DBGrid1) return;
  Dataset& d = islem_->ADOQueryHizli_Cari;
  if (!satirVar(d)) return;
  const std::optional<Hizli_Kolon_Duzeni> duzen = ::Kolonlari_Duzenle(textOf(d, QStringLiteral("Islem_Turu")));
  if (!duzen) return;
  const QVector<GridColumn> columns = DBGrid1->columns();
  if (columns.size() < KSayi) return;
  const std::pair<int, const Hizli_Kolon*> kolonlar[] = {
      {KKod, &duzen->kod},       {KAck1, &duzen->ack1}, {KAck2, &duzen->ack2},   {KBorc, &duzen->borc},
      {KAlacak, &duzen->alacak}, {KKKod, &duzen->kKod}, {KKAck1, &duzen->kAck1}, {KKAck2, &duzen->kAck2},
  };
  for (const auto& [index, k] : kolonlar) {
    GridColumn c = columns[index];
    // The colour is worked out before an amount column is forced visible below, so an amount side
    // the kind does not use comes out cream. A column that is both visible and writable gets 0 in
    // place of the cream.
    const unsigned renk = k->gorunur && k->yazilir ? 0u : kKrem;
    QString baslik = k->baslik;
    bool gorunur = k->gorunur, kilitli = false;
    // Both amount columns stay on: the other lines of the grid are of other
    // kinds and show their own side. A side this line's kind does not take
    // is cream, titled by its side and not typed into.
    if (index == KBorc || index == KAlacak) {
      // For a kind that hides the credit side, the credit column becomes read-only, takes the
      // title "Alacak" if the layout gives none, and stays visible in cream. The debit column of
      // that line keeps its own title and can be typed into.
      kilitli = !gorunur;
      if (!gorunur && baslik.isEmpty()) baslik = index == KBorc ? QStringLiteral("Borç") : QStringLiteral("Alacak");
      gorunur = true;
    }
    // Scrolling between lines of the same kind changes nothing, and the grid is then not updated.
    if (c.caption == baslik && c.visible == gorunur && c.background == renk && c.readOnly == kilitli) continue;
    c.caption = baslik;
    c.visible = gorunur;
    c.background = renk;
    c.readOnly = kilitli;
    DBGrid1->updateColumn(index, c);
  }
}

// Opens the group and kind columns while a line is being inserted and locks them otherwise. On
// insertion the background becomes 0 and readOnly false; afterwards they go back to cream and
// true. Columns already in the wanted state are skipped.
void TFormHizli_Cari::grupKolonlari(bool ekleniyor) {
  if (!DBGrid1) return;
  const QVector<GridColumn> columns = DBGrid1->columns();
  if (columns.size() <= KTur) return;
  for (int index : {int(KGrup), int(KTur)}) {
    GridColumn c = columns[index];
    const unsigned renk = ekleniyor ? 0u : kKrem;
    if (c.background == renk && c.readOnly == !ekleniyor) continue;
    c.background = renk;
    c.readOnly = !ekleniyor;
    DBGrid1->updateColumn(index, c);
  }
}

// The argument is true while browsing and false while a line is being typed. Save and Cancel are
// on during typing, Delete and Close during browsing. New stays on in both because BtnYenitClick
// saves the open line first. The group and kind columns follow the Insert state and not the
// argument, so changing a saved line does not unlock them.
void TFormHizli_Cari::Butonlari_Ayarla(bool gezinme) {
  if (!BtnKaydett) return;
  BtnKaydett->setEnabled(!gezinme);
  Btniptalt->setEnabled(!gezinme);
  BtnSilt->setEnabled(gezinme);
  BitBtn2->setEnabled(gezinme);
  BtnYenit->setEnabled(true);
  grupKolonlari(islem_->ADOQueryHizli_Cari.state() == DatasetState::Insert);
}

// ---------------------------------------------------------------------------
// The buttons

void TFormHizli_Cari::kaydet() {
  // Text still standing in a control or a cell editor is handed over first, so that the test for
  // an open line and the save itself work with what the user sees.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& d = islem_->ADOQueryHizli_Cari;
  // With nothing being typed this returns quietly, which lets callers use it without checking the
  // state themselves.
  if (!d.active() || !d.editing()) return;
  // A refusal leaves the line as typed and goes on to the caller's guard.
  kaydediliyor_ = true;
  // The flag tells the dataset listener that this save reopens the list itself, so the listener
  // does not queue a second reopening. The scope guard resets it when Kaydet throws as well;
  // otherwise later saves made by the grid would go unnoticed.
  const auto bitti = qScopeGuard([this] { kaydediliyor_ = false; });
  islem_->Kaydet();
  // The grid shows this journal's lines again, on the saved one.
  islem_->Satirlari_Ac(qint64(numberOf(d, QStringLiteral("Kayit_no"))));
}

void TFormHizli_Cari::BtnYenitClick() {
  kaydet();
  Dataset& d = islem_->ADOQueryHizli_Cari;
  // A line still open after the save step is not replaced by a new one.
  if (d.active() && d.editing()) return;
  islem_->Yeni();
  // The new line starts in its group column.
  if (isVisible()) {
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Cari_Turu"));
  }
}

void TFormHizli_Cari::BtnKaydettClick() { kaydet(); }

// Deletes a saved line after a question. A line being typed is not deleted here; it is given up
// through BtniptaltClick.
void TFormHizli_Cari::BtnSiltClick() {
  Dataset& d = islem_->ADOQueryHizli_Cari;
  if (!d.active() || d.isEmpty() || d.editing()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::No)
    return;
  islem_->Sil();
}

void TFormHizli_Cari::BtniptaltClick() {
  // The open cell editor is closed first, so its text is given up together with the rest of the
  // line.
  DBGrid1->commitEditor();
  Dataset& d = islem_->ADOQueryHizli_Cari;
  if (d.active() && d.editing()) d.cancel();
}

// Opens the balance of the customer on the current line. Either account column can hold the
// customer, so the one titled "Cari Kod" is used, the first before the counter account. If the
// first is titled "Hesap Numarası" and the second "Cari Kod", the code comes from K_Hesap_Kod1.
// Without such a title nothing happens. The comparison depends on the exact caption text set by
// Kolonlari_Duzenle.
void TFormHizli_Cari::BitBtn3Click() {
  Dataset& d = islem_->ADOQueryHizli_Cari;
  if (!satirVar(d)) return;
  const QVector<GridColumn> columns = DBGrid1->columns();
  if (columns.size() <= KKKod) return;
  const QString cariKod = QStringLiteral("Cari Kod");
  QString kod;
  if (columns[KKod].caption == cariKod)
    kod = textOf(d, QStringLiteral("Hesap_Kod1"));
  else if (columns[KKKod].caption == cariKod)
    kod = textOf(d, QStringLiteral("K_Hesap_Kod1"));
  else
    return;
  DataModule1->Cari_Bakiye_Ac(kod, QString(), QString());
}

// Previews the lines now in the grid. A missing template is reported with the path where it is
// expected, before anything else is touched.
void TFormHizli_Cari::BitBtn5Click() {
  std::optional<Report> report = sablon();
  if (!report)
    throw UserError(QStringLiteral("Lütfen ") +
                        Report::templatePath(setting(QStringLiteral("Fatura_Yol")), QStringLiteral("Hizli_Cari")) +
                        QStringLiteral(" Dosyasının Varlığını Kontrol Ediniz...?"),
                    QStringLiteral("Rapor"));
  DBGrid1->commitEditor();
  report->setDataset(&islem_->ADOQueryHizli_Cari);
  report->setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report->setVariable(QStringLiteral("Baslik"), windowTitle());
  // Empty until a macro has been chosen through the report button, since that is where makroAdi_
  // is set.
  report->setVariable(QStringLiteral("Rapor_Tip"), makroAdi_);
  const QString format = setting(QStringLiteral("Fiyat_Duyar"));
  for (const char* n : {"Borc", "Alacak"}) report->setFormat(QLatin1String(n), format);
  report->preview(this);
}

void TFormHizli_Cari::BitBtn5MouseUp() {
  std::optional<Report> report = sablon();
  if (!report) return;
  report->setDataset(&islem_->ADOQueryHizli_Cari);
  report->setVariable(QStringLiteral("Rapor_Tip"), makroAdi_);
  report->design(this);
}

void TFormHizli_Cari::BitBtn6Click() { Hizli_Evrak_Listesi(*islem_, this); }

// The steps depend on each other: the macro is chosen, written into the filter controls, and only
// then is the filter read to fill the report's rows. The dates, the kinds and the document number
// are not part of the macro, so they come from what the user has set. The macro's values stay in
// the controls after the report.
void TFormHizli_Cari::BitBtn4Click() {
  // A company without macros gets the program's own first.
  Hizli_Makro_Varsayilan(DataModule1->ADOZNT);
  Dataset& q = *evrakDokum_;
  q.close();
  q.open();
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &q;
  r.dataField = QStringLiteral("Makro_Adi");
  r.caption = QStringLiteral("Evrak Döküm");
  r.askedBy = r.caption;
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Evrak Adı"));
  {
    const dialogs::FocusKeeper keep(this);
    // The choice is not returned as a value: the picker works on q, and the chosen macro is read
    // from its current row.
    if (windows::exec(r) != QDialog::Accepted || q.isEmpty()) return;
  }
  makroAdi_ = textOf(q, QStringLiteral("Makro_Adi"));
  Makro_Uygula();
  Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, Filtre(), CheckBox7->isChecked());
  // Reopened after the filling, because a list opened earlier would still hold the rows of the
  // previous report.
  Hizli_Sorgu_Ac(*raporListe_, HizliCariSorgu{hizliCariRaporListesi(), {}});
  std::optional<Report> report = Rapor();
  if (!report)
    throw UserError(QStringLiteral("Lütfen ") +
                        Report::templatePath(setting(QStringLiteral("Fatura_Yol")), hizli_rapor::varsayilanSablon()) +
                        QStringLiteral(" Dosyasının Varlığını Kontrol Ediniz...?"),
                    QStringLiteral("Rapor"));
  report->preview(this);
}

// Writes the macro's row into the filter controls. The row must still be current in evrakDokum_;
// with the list closed or empty the controls stay as they are.
void TFormHizli_Cari::Makro_Uygula() {
  Dataset& q = *evrakDokum_;
  if (!q.active() || q.isEmpty()) return;
  const auto metin = [&q](const char* alan) { return textOf(q, QString::fromLatin1(alan)).trimmed(); };
  // The flags are stored as text. Anything but exactly "True", an empty value included, unticks
  // the box, so unlike the account codes the flags overwrite the user's setting in each case.
  const auto dogru = [&](const char* alan) { return metin(alan) == QLatin1String("True"); };
  // Only the "none" text leaves the list as the user set it. Any other value,
  // an empty one too, chooses its equal item; a desk or account the list
  // lacks leaves no item chosen, so the report is not narrowed by a desk or
  // account the macro does not name.
  const auto sec = [](QComboBox* box, const QString& deger, const QString& yok) {
    if (deger == yok) return;
    // findText gives -1 for a name the box lacks, and setCurrentIndex(-1) clears the choice.
    // Filtre() then leaves the code unset, as it does for the prompt.
    box->setCurrentIndex(box->findText(deger, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  };
  sec(ComboBox1, metin("Kasa_Turu"), hizli_rapor::kasaYok());
  // An empty code in the macro keeps the code already in the box, so a macro can be run for a
  // customer the user picked beforehand.
  if (const QString kod = metin("Cari_Kod1"); !kod.isEmpty()) Edit1->setText(kod);
  if (const QString kod = metin("Cari_Kod2"); !kod.isEmpty()) Edit3->setText(kod);
  CheckBox8->setChecked(dogru("Kasa_Veya"));
  CheckBox9->setChecked(dogru("Hesap_Veya"));
  sec(ComboBox2, metin("Hesap_Turu"), hizli_rapor::hesapYok());
  CheckBox3->setChecked(dogru("Kasa"));
  CheckBox2->setChecked(dogru("Banka"));
  CheckBox4->setChecked(dogru("Cek_Senet"));
  CheckBox1->setChecked(dogru("Cari"));
  CheckBox7->setChecked(dogru("Tek_Hesap"));
}

// Finds the template for the report. The macro's own report name is used if a macro was chosen and
// its row is still at hand; otherwise an empty name is passed on. The list is opened here if no
// report has been run yet.
std::optional<Report> TFormHizli_Cari::Rapor() {
  Dataset& q = *evrakDokum_;
  const QString raporAdi =
      !makroAdi_.isEmpty() && q.active() && !q.isEmpty() ? textOf(q, QStringLiteral("Rapor_Adi")) : QString();
  if (!raporListe_->active()) Hizli_Sorgu_Ac(*raporListe_, HizliCariSorgu{hizliCariRaporListesi(), {}});
  return Hizli_Cari_Rapor_Sablonu(*raporListe_, raporAdi, makroAdi_);
}

// Opens the template in the designer for the macro chosen last, without filling the report again.
// If there is no template to edit, nothing happens.
void TFormHizli_Cari::BitBtn4MouseUp() {
  std::optional<Report> report = Hizli_Cari_Rapor_Tasarim(raporListe_.get(), makroAdi_);
  if (!report) return;
  report->design(this);
}

void TFormHizli_Cari::ExceleAktar1Click() { DBGrid1->exportToExcel(); }

void TFormHizli_Cari::HTMLKaydet1Click() { DBGrid1->exportToHtml(); }

// ---------------------------------------------------------------------------
// Pickers

QVariantMap TFormHizli_Cari::cariSec(const QString& tur, bool kilitli) {
  // Gives back the chosen customer's row, or an empty map when the picker is cancelled. Looking up
  // a column in the empty map yields an empty text, so callers can test the code without a
  // separate check for cancelling.
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = tur;
  if (kilitli) r.extra.insert(QStringLiteral("kindLocked"), true);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return {};
  return chosen.toMap();
}

// With ikisi the choice fills both ends of the range, otherwise the second end alone. Picking A
// with the first button gives A to A, and picking B with the second then gives A to B. Cancelling
// empties the end the button belongs to and leaves the other as it is.
void TFormHizli_Cari::aralikSec(bool ikisi) {
  const QVariantMap row = cariSec(QString());
  const QString kod = row.value(QStringLiteral("Cari_Kod")).toString();
  const QString ad =
      row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("Soyad")).toString();
  if (row.isEmpty()) {
    (ikisi ? Edit1 : Edit3)->clear();
    (ikisi ? Edit2 : Edit4)->clear();
    return;
  }
  if (ikisi) {
    Edit1->setText(kod);
    Edit2->setText(ad);
  }
  Edit3->setText(kod);
  Edit4->setText(ad);
}

void TFormHizli_Cari::SpeedButton1Click() { aralikSec(true); }

void TFormHizli_Cari::SpeedButton2Click() { aralikSec(false); }

// Opens the picker that fits the current cell and writes the choice back through yaz. For most
// fields the field name decides which picker it is; for the two account columns it is the caption.
// Cancelling leaves the line unchanged.
void TFormHizli_Cari::Kolon_Sec() {
  Dataset& d = islem_->ADOQueryHizli_Cari;
  const Field* f = DBGrid1->currentField();
  if (!f || !satirVar(d)) return;
  // Ends typing in the cell before a window opens, so that an open editor does not put its old
  // text over the choice afterwards.
  DBGrid1->commitEditor();
  const QString alan = f->fieldName();
  // Group and kind can be picked on a new line alone, matching the lock that grupKolonlari puts on
  // their columns for saved lines.
  const bool ekleniyor = d.state() == DatasetState::Insert;
  const auto modal = [this](const char* windowClass) {
    WindowRequest r{QLatin1String(windowClass)};
    r.showing = Showing::Modal;
    r.owner = this;
    return r;
  };
  // A choice puts a saved line into editing; the field's rule completes it.
  const auto yaz = [&d, &alan](const QVariant& value) {
    if (!d.editing()) d.edit();
    d.field(alan).setValue(value);
  };
  const auto metinSec = [&](const QString& baslik, const QStringList& rows) {
    if (rows.isEmpty()) return;
    WindowRequest r = modal("TFormPesin_Ekran");
    r.caption = baslik;
    r.askedBy = baslik;
    r.extra.insert(QStringLiteral("rows"), rows);
    QVariant chosen;
    if (windows::exec(r, &chosen) == QDialog::Accepted && !chosen.toString().isEmpty()) yaz(chosen.toString());
  };

  if (ayniAlan(f, "Cari_Turu")) {
    if (ekleniyor)
      metinSec(QStringLiteral("Ödeme Türü"), {QStringLiteral("Cari"), QStringLiteral("Banka"), QStringLiteral("Kasa"),
                                              QStringLiteral("Çek"), QStringLiteral("Senet")});
  } else if (ayniAlan(f, "Islem_Turu")) {
    if (ekleniyor) metinSec(QStringLiteral("İşlem Türü"), ::Islem_Turu_Listesi(textOf(d, QStringLiteral("Cari_Turu"))));
  } else if (ayniAlan(f, "Tarih") || ayniAlan(f, "Vade_Tar")) {
    WindowRequest r = modal("TFormTarih");
    const QDate tarih = f->asDateTime().date();
    // The calendar starts on the date in the cell, or on today when the cell is empty.
    r.key = tarih.isValid() ? tarih : QDate::currentDate();
    QVariant chosen;
    const int result = windows::exec(r, &chosen);
    if (result == QDialog::Accepted && chosen.toDate().isValid()) yaz(QDateTime(chosen.toDate(), QTime(0, 0)));
    // "Temizle" empties a due date; a line keeps its movement date.
    else if (result == TFormTarih::Temizle && ayniAlan(f, "Vade_Tar"))
      yaz(QVariant());
  } else if (ayniAlan(f, "Evrak_No")) {
    const QString grup = textOf(d, QStringLiteral("Cari_Turu"));
    // Document numbers are picked from a list for cheques and notes alone; for the other groups
    // the number is typed into the cell.
    if (grup != hizli_cari::grupCek() && grup != hizli_cari::grupSenet()) return;
    if (const std::optional<QString> evrak = Hizli_Evrak_Sec(*islem_, this); evrak && !evrak->isEmpty()) yaz(*evrak);
  } else if (ayniAlan(f, "Hesap_Kod1") || ayniAlan(f, "K_Hesap_Kod1")) {
    // One column holds a customer, an employee, an expense, a bank account or a cash desk
    // depending on the kind, and its current caption tells which. A column titled "Personel No"
    // opens the customer picker for the kind "Personel", while one titled "Kasa Kodu" opens the
    // list of cash desks. A caption matching none of the cases leaves the code empty, and nothing
    // is written.
    const int index = DBGrid1->columnOf(alan);
    const QString baslik = index >= 0 ? DBGrid1->columns().at(index).caption : QString();
    QString kod;
    if (baslik == QLatin1String("Cari Kod")) {
      kod = cariSec(QString(), true).value(QStringLiteral("Cari_Kod")).toString();
    } else if (baslik == QLatin1String("Personel No")) {
      kod = cariSec(QStringLiteral("Personel")).value(QStringLiteral("Cari_Kod")).toString();
    } else if (baslik == QLatin1String("Genel Gider")) {
      kod = cariSec(QStringLiteral("Genel Giderler")).value(QStringLiteral("Cari_Kod")).toString();
    } else if (baslik == QStringLiteral("Hesap Numarası")) {
      QVariant chosen;
      if (windows::exec(modal("TFormBankaHesapAra"), &chosen) == QDialog::Accepted)
        kod = chosen.toMap().value(QStringLiteral("Hesap_no")).toString();
    } else if (baslik == QLatin1String("Kasa Kodu")) {
      // This is the shared list that listeleriDoldur leaves open.
      Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
      WindowRequest r = listPickerRequest(kasalar, QStringLiteral("Kasa_Kodu"), QStringLiteral("Kasa_Kodu"),
                                          QStringLiteral("Kasa Kodu"), this);
      QVariant chosen;
      if (windows::exec(r, &chosen) == QDialog::Accepted) kod = chosen.toString();
    }
    // An empty code means the picker was cancelled or had nothing to give, and the account already
    // on the line is kept.
    if (!kod.isEmpty()) yaz(kod);
  }
}

// ---------------------------------------------------------------------------
// Closing and keys

void TFormHizli_Cari::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  Dataset& d = islem_->ADOQueryHizli_Cari;
  // A line being typed is asked about, saved on Yes; one its checks refuse
  // is given up after the refusal and the notice were shown.
  Degisiklik_Kapanisi([&d] { return d.active() && d.editing(); },
                      [this] { guard([this] { kaydet(); }, ShowAs::Warning); }, [this] { BtniptaltClick(); });
  // The one way to keep the window open is the early return above. Once the question about an open
  // line has been dealt with, closing goes ahead whatever the answer was.
  event->accept();
  QWidget::closeEvent(event);
}

// Sees the events of the whole application, so it first narrows them down to key events meant for
// a control of this window and lets the rest pass by returning false. ShortcutOverride is handled
// beside KeyPress because Qt sends it first, to ask whether a key should be kept from the
// shortcuts.
bool TFormHizli_Cari::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+L and Space's "000" in a writable number.
  if (Giris_Tusu(this, focus, key)) return true;
  // The keypad flag is dropped so that keys from the number pad count as pressed alone. With Ctrl,
  // Shift or Alt held, F5 and F12 are passed on.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  // F8, F2, Ctrl+F10, Esc and Enter are the entry keys (EntryActions).
  switch (key->key()) {
    case Qt::Key_F5: return CommandKeys::take(event, [this] { guard([this] { Kolon_Sec(); }); });
    case Qt::Key_F12:
      if (!BitBtn3->isEnabled()) return false;
      return CommandKeys::take(event, [this] { guard([this] { BitBtn3Click(); }); });
    default: return false;
  }
}
