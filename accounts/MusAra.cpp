/*
 * Searches the customer cards and hands the chosen one back to the opener. Typing in one of five
 * edits goes through boxChanged to Ara, which builds a MusAraSearch; run executes it in
 * TableMusAra, which feeds the grid and the record count. Every way of closing ends in done, which
 * on acceptance stores the current row as the "choice" property. The flag clearing_ mutes the
 * edits while code changes their text, and listed_ remembers the search on display. Keys are
 * caught by an application-wide event filter and passed to the button handlers.
 */
#include "accounts/MusAra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/ControlLayout.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

// Set by the constructor to the newest window; the destructor resets it only if it still points to
// the window going away.
TFormMusAra* FormMusAra = nullptr;

namespace {

// Indexed by Box, so the order has to stay that of the enumeration: Number, Name, Surname,
// Special, Type.
const char* const kColumns[] = {"Musteri_No", "Ad", "Soyad", "Ozel_Kod", "Firma"};

// The grid's columns in design order: field, caption, shown, width.
const struct {
  const char* field;
  const char* caption;
  bool shown;
  int width;
} kGridColumns[] = {
    {"Musteri_No", "Şahıs No", true, 90},      {"Ad", "Ad", true, 220},
    {"Soyad", "", true, 110},                  {"Ozel_Kod", "Özel Kod", true, 80},
    {"Adres1", "Adres1", false, 160},          {"Adres2", "Adres2", false, 160},
    {"Semt", "Semt", false, 90},               {"Il", "İl", false, 90},
    {"Ilce", "İlçe", false, 90},               {"Vergi_Daire", "Vergi Dairesi", false, 110},
    {"Vergi_no", "Verig Numarası", false, 100}, {"Tel", "Telefon", true, 100},
    {"Mus_Fax", "Fax", true, 100},             {"Firma", "Tipi", true, 90},
    {"Yetkili_Adi", "Yetkili1", false, 100},   {"Yetkili_Soyad", "Yetkili2", false, 100},
    {"Yetkili_Tel", "Yet Tel.", false, 90},    {"Yetkili_Email", "Yetkili Mail", false, 140},
    {"FirmaWeb", "Firma Web", false, 140},     {"Yetkili_Fax", "Yetkili Fax", false, 90},
    {"Konumu", "Konumu", false, 90},           {"Turu", "Türü", false, 80},
};

// Where the grid's layout is kept on the workstation.
const char* const kLayoutKey = "Izgara/KVXCINARA/dxDBGrid1";

}  // namespace

void MusAraSearch::prefix(const QString& col, const QString& text) {
  if (text.isEmpty()) {
    where << QStringLiteral("(%1 like :%1 escape '!' or %1 is Null)").arg(col);
    // An empty text has to match everything. The pattern alone would lose customers whose column
    // is null, hence the second half of the condition.
    params.append({col, QStringLiteral("%")});
    return;
  }
  where << QStringLiteral("%1 like :%1 escape '!'").arg(col);
  // The text's own wildcards must not act as such, so the pattern is built with '!' as escape
  // sign, matching the escape clause of the condition.
  params.append({col, Dialect::likePrefix(text)});
  where << QStringLiteral("%1>=:%1_Alt and %1<:%1_Ust").arg(col);
  // A range is required beside the pattern: for "AL", the column must be at least "AL" and below
  // the end of that prefix. The parameters are named after the column (Ad, Ad_Alt, Ad_Ust), so
  // prefix may be called only once per column in a search.
  params.append({col + L("_Alt"), text});
  params.append({col + L("_Ust"), Dialect::prefixEnd(text)});
}

// Without conditions or order the clause is left out whole, so a default search lists every
// customer.
QString MusAraSearch::statement() const {
  QString sql = L("Select * From Musteri");
  if (!where.isEmpty()) sql += L(" Where ") + where.join(L(" and "));
  if (!order.isEmpty()) sql += L(" Order By ") + order;
  return sql;
}

// Must keep the same conditions as statement(), because countChanged runs it with the parameters
// of the listed search. The order is of no use to a count.
QString MusAraSearch::countStatement() const {
  QString sql = L("Select Count(*) From Musteri");
  if (!where.isEmpty()) sql += L(" Where ") + where.join(L(" and "));
  return sql;
}

TFormMusAra::TFormMusAra(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMusAra"));
  setWindowTitle(L("Cari Kart Arama"));
  TableMusAra.name = L("TableMusAra");
  QueryAdresEtiket.name = L("QueryAdresEtiket");
  TableMusAra.setConnection(&DataModule1->ADOZNT);
  QueryAdresEtiket.setConnection(&DataModule1->ADOZNT);
  TableMusAra.setSql(L("Select * From Musteri"));
  // Only the first rows are fetched when a list opens. Whoever needs all of them has to call
  // readRest, and the count comes from the database while rows remain unread.
  TableMusAra.setFirstRows(MusAraSearch::firstRows);
  QueryAdresEtiket.setSql(L("Select * From Musteri"));
  build();
  Label5->clear();
  // Works on the controls created by build, so it has to come after it. Label3 is created without
  // a text and has one below only if this call supplied it.
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  // The surname column takes the caption of the label above its edit.
  if (!Label3->text().isEmpty()) dxDBGrid1->setColumnCaption(L("dxDBGrid1Soyad"), Label3->text());
  // Installed on the application, the filter sees the events of every window; eventFilter sorts
  // out those of others. The destructor has to remove it again.
  qApp->installEventFilter(this);
  FormMusAra = this;
}

TFormMusAra::~TFormMusAra() {
  qApp->removeEventFilter(this);
  // The grid still exists here, since child widgets are only deleted by the base class destructor.
  dxDBGrid1->saveLayout();
  if (FormMusAra == this) FormMusAra = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormMusAra::build() {
  resize(840, 540);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  auto* boxes = new QGridLayout;
  outer->addLayout(boxes);
  Label1 = namedLabel(this, "Label1", L("Şahıs &No"));
  Label2 = namedLabel(this, "Label2", L("&Ad"));
  Label3 = namedLabel(this, "Label3", {});
  Label4 = namedLabel(this, "Label4", L("Ö&zel Kod"));
  Label7 = namedLabel(this, "Label7", L("Ti&pi"));
  EditMusNo = new QLineEdit(this);
  EditMusNo->setObjectName(L("EditMusNo"));
  EditAd = new QLineEdit(this);
  EditAd->setObjectName(L("EditAd"));
  EditSoyad = new QLineEdit(this);
  EditSoyad->setObjectName(L("EditSoyad"));
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit2 = upperCaseEdit(this, "Edit2");
  // Same sequence as Box and kColumns. The position also gives the grid column and, through
  // stretch, the share of the width.
  const QPair<QLabel*, QLineEdit*> pairs[] = {
      {Label1, EditMusNo}, {Label2, EditAd}, {Label3, EditSoyad}, {Label4, Edit1}, {Label7, Edit2}};
  const int stretch[] = {2, 4, 3, 2, 2};
  int col = 0;
  for (const auto& p : pairs) {
    p.first->setBuddy(p.second);
    boxes->addWidget(p.first, 0, col);
    boxes->addWidget(p.second, 1, col);
    boxes->setColumnStretch(col, stretch[col]);
    ++col;
  }
  // The hidden labels that carry the chosen address and the browse mode.
  Label5 = namedLabel(this, "Label5", {});
  Label6 = namedLabel(this, "Label6", {});
  Label8 = namedLabel(this, "Label8", {});
  for (QLabel* l : {Label5, Label6, Label8}) l->hide();

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(L("Bevel1"));
  Bevel1->setFrameShape(QFrame::Box);
  controllayout::setKind(Bevel1, L("TBevel"));
  auto* frame = new QVBoxLayout(Bevel1);
  frame->setContentsMargins(2, 2, 2, 2);
  dxDBGrid1 = new DataGrid(Bevel1);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setDataset(&TableMusAra);
  // Rows by their index on the tooltip colour and aqua; the chosen row blue.
  dxDBGrid1->setListColors();
  dxDBGrid1->setMinimumHeight(260);
  QVector<GridColumn> columns;
  for (const auto& c : kGridColumns) {
    if (!DataModule1->ADOZNT.column(L("Musteri"), L(c.field))) continue;  // a column this database lacks
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.visible = c.shown;
    g.width = c.width;
    // The constructor addresses the surname column by this composed name, "dxDBGrid1Soyad", so
    // prefix and field name must stay as they are.
    g.name = L("dxDBGrid1") + g.fieldName;
    columns << g;
  }
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setLayoutKey(L(kLayoutKey));
  frame->addWidget(dxDBGrid1);
  outer->addWidget(Bevel1, 1);

  auto* info = new QHBoxLayout;
  outer->addLayout(info);
  miColumnSelector = new QToolButton(this);
  miColumnSelector->setObjectName(L("miColumnSelector"));
  miColumnSelector->setText(L("Grid Düzenle"));
  miColumnSelector->setCheckable(true);
  // Without focus of its own the button leaves the caret in the search edit, so pressing it does
  // not count as leaving or entering one.
  miColumnSelector->setFocusPolicy(Qt::NoFocus);
  controllayout::setKind(miColumnSelector, L("TSpeedButton"));
  LabelSayi = namedLabel(this, "LabelSayi", {});
  info->addWidget(miColumnSelector);
  info->addStretch(1);
  info->addWidget(LabelSayi);
  connect(miColumnSelector, &QToolButton::toggled, this, [this](bool down) { GridDuzenleToggled(down); });

  // The two bars of buttons.
  auto* bar1 = new QHBoxLayout;
  auto* bar2 = new QHBoxLayout;
  outer->addLayout(bar1);
  outer->addLayout(bar2);
  BitBtnOk = namedButton(this, "BitBtnOk", L("&Tamam"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&İ&ptal"));
  BitBtn1 = namedButton(this, "BitBtn1", L("Cari Kart Ekle(F8)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Bilgileri Göster(F5)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Cari Yapısı (F12)"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Adresleri Etiketle (F4)"));
  BitBtn6 = namedButton(this, "BitBtn6", L("Etiket Düzenle (F6)"));
  BitBtn7 = namedButton(this, "BitBtn7", L("İşlem Menüsü (F7)"));
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn7}) bar1->addWidget(b);
  bar1->addStretch(1);
  bar1->addWidget(BitBtnOk);
  for (QPushButton* b : {BitBtn5, BitBtn6}) bar2->addWidget(b);
  bar2->addStretch(1);
  bar2->addWidget(BitBtn2);
  connectGuarded(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });

  // The window's pop-up menu (F7, and the grid's right button).
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(L("PopupMenu1"));
  // Adds one entry to the menu. The keys given here only label the entry; handleKey does the work,
  // so a changed key has to be changed in both places. An empty text means no key.
  const auto item = [&](const char* name, const char* caption, const char* keys, std::function<void()> action) {
    QAction* a = PopupMenu1->addAction(L(caption));
    a->setObjectName(L(name));
    if (*keys) a->setShortcut(QKeySequence(L(keys)));
    a->setShortcutContext(Qt::WidgetShortcut);  // the window's key filter answers the keys
    connectGuarded(a, &QAction::triggered, this, std::move(action));
  };
  item("CariKartBilgileriniGoster1", "Cari Kart Bilgilerini Göster", "F5", [this] { BitBtn3Click(); });
  item("CariYapisiniGoster1", "Cari Yapısını Göster", "F12", [this] { BitBtn4Click(); });
  PopupMenu1->addSeparator();
  item("CariBorclandir1", "Cari &Borçlandır", "Alt+B", [this] { CariBorclandirClick(); });
  item("CariAlacaklandir1", "Cari A&lacaklandır", "Alt+L", [this] { CariAlacaklandirClick(); });
  PopupMenu1->addSeparator();
  item("ListeyiYazdir1", "Listeyi Yazdır", "", [this] { ListeyiYazdirClick(); });
  item("ExceleAktar1", "Excel'e Aktar", "", [this] { ExceleAktarClick(); });
  item("OzetRaporu1", "Özet Raporu", "", [this] { OzetRaporuClick(); });
  item("IslemYapilanUrunler1", "İşlem Yapılan Ürünler", "", [this] { IslemYapilanUrunlerClick(); });
  PopupMenu1->addSeparator();
  item("Listele1", "Listele", "F11", [this] { Listele(); });
  item("AdresBilgisineGoreAra1", "Adres Bilgisine Göre Ara", "F1", [this] { AdresAraClick(); });
  dxDBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in viewport coordinates and has to be mapped to the screen before the
  // menu can open under the pointer.
  connect(dxDBGrid1->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(dxDBGrid1->view()->viewport()->mapToGlobal(p)); });

  // In browse mode nothing is being chosen, so a double click opens the customer's card; otherwise
  // it accepts the row and closes.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] {
    guard([this] {
      if (browseMode())
        BitBtn3Click();
      else
        done(QDialog::Accepted);
    });
  });

  // Text set by code while clearing_ is on starts no search; without that check, clearing the
  // edits would run one query for each of them.
  for (int b = Number; b <= Type; ++b)
    connect(box(Box(b)), &QLineEdit::textChanged, this, [this, b] {
      if (!clearing_) guard([&] { boxChanged(Box(b)); });
    });
  // No list is open yet, so this puts a count of 0 on the label.
  countChanged();
}

QLineEdit* TFormMusAra::box(Box b) const {
  switch (b) {
    case Number: return EditMusNo;
    case Name: return EditAd;
    case Surname: return EditSoyad;
    case Special: return Edit1;
    case Type: return Edit2;
    default: return nullptr;
  }
}

QString TFormMusAra::column(Box b) { return b == NoBox ? QString() : L(kColumns[b]); }

// The number of characters needed before typing searches. An empty setting and a negative number
// both give 0, and 0 also makes the window list all customers on opening; anything that is not a
// whole number raises an error.
int TFormMusAra::minimumLength() {
  const QString value = setting(L("Musteri_Yuzde")).trimmed();
  if (value.isEmpty()) return 0;
  bool ok = false;
  const int n = value.toInt(&ok);
  if (!ok) throw UserError(L("Sistem ayarlarındaki müşteri arama uzunluğu (Musteri_Yuzde) bir sayı değil."),
                           L("Cari Kart Arama"));
  return qMax(0, n);
}

// ---------------------------------------------------------------------------
// Preparing and showing

void TFormMusAra::prepare(const WindowRequest& request) {
  // Names that match no push button are skipped. The shortcut keys call the handlers directly, so
  // disabling a button stops its key only where the handler asks isEnabled itself, as those of
  // BitBtn1 and BitBtn3 do.
  for (const QString& name : request.extra.value(L("disabled")).toStringList())
    if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(false);
  if (request.extra.contains(L("Label8"))) Label8->setText(request.extra.value(L("Label8")).toString());
  if (!request.caption.isEmpty()) setWindowTitle(request.caption);
  // Only fills in the number. The search waits for showEvent, which finds the text and runs it;
  // clearing_ keeps textChanged from searching already now.
  if (const QString key = request.key.toString(); !key.isEmpty()) {
    clearing_ = true;
    EditMusNo->setText(key);
    clearing_ = false;
  }
}

bool TFormMusAra::browseMode() const { return Label8->text() == L("EVET"); }

void TFormMusAra::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window may be hidden and shown again; the first list and the initial focus are set up only
  // once.
  if (shown_) return;
  shown_ = true;
  guard([this] {
    // A number given by the opener is searched whatever its length. Without one, the whole list
    // opens only if no minimum length is set; otherwise the grid stays empty until the user types.
    if (!EditMusNo->text().isEmpty())
      Ara(Number);
    else if (minimumLength() == 0)
      Tum_Liste_Ac(Number);
  });
  if (setting(L("Cari_Ara_Alan")) == L("Müşteri Adı")) {
    EditAd->setFocus();
  } else {
    EditMusNo->setFocus();
    // Puts the caret behind the text without selecting it, so typing continues a prefilled number
    // instead of replacing it.
    EditMusNo->end(false);
  }
}

// ---------------------------------------------------------------------------
// The list

void TFormMusAra::run(const MusAraSearch& search) {
  // The dataset is closed before its statement changes, and the parameters are set after the
  // statement they belong to.
  TableMusAra.close();
  TableMusAra.setSql(search.statement());
  for (const auto& p : search.params) TableMusAra.setParam(p.first, p.second);
  // Has to be stored before countChanged, which counts by listed_ and would otherwise count the
  // search before this one.
  listed_ = search;
  TableMusAra.open();
  countChanged();
}

void TFormMusAra::countChanged() {
  qint64 n = TableMusAra.active() ? TableMusAra.recordCount() : 0;
  // With rows still unread, recordCount covers only the part fetched so far, so the database
  // counts all matches of the listed search. A list read to its end needs no second query.
  if (TableMusAra.active() && TableMusAra.restToRead())
    n = TableMusAra.connection()->scalar(listed_.countStatement(), listed_.params).toLongLong();
  LabelSayi->setText(L("Kayıt Sayısı: ") + QString::number(n));
}

bool TFormMusAra::hasRow() const { return TableMusAra.active() && !TableMusAra.isEmpty(); }

// Gives an empty text when there is no row, which callers use as their test. The const_cast is
// there because textOf is handed a non-const dataset.
QString TFormMusAra::current(const QString& fieldName) const {
  if (!hasRow()) return {};
  return textOf(const_cast<Dataset&>(TableMusAra), fieldName);
}

TFormMusAra::Box TFormMusAra::focusedBox() const {
  QWidget* f = QApplication::focusWidget();
  for (int b = Number; b <= Type; ++b)
    if (f == box(Box(b))) return Box(b);
  return NoBox;
}

// Typing: the number, name and surname edits take capitals the Turkish way
// (the caret goes to the end when the text changes), the number edit never
// takes an apostrophe; then the text searches once it is long enough.
void TFormMusAra::boxChanged(Box b) {
  QLineEdit* e = box(b);
  // Relies on Number, Name and Surname coming first in Box. Edit1 and Edit2 were created as
  // upper-case edits and need no treatment here.
  if (b <= Surname) {
    QString t = turkish::toUpper(e->text());
    if (b == Number) t.remove(QLatin1Char('\''));
    // The text is set back only if it really changed, since setText moves the caret: a capital
    // typed in the middle of a word leaves it in place. clearing_ prevents a nested call.
    if (t != e->text()) {
      clearing_ = true;
      e->setText(t);
      e->end(false);
      clearing_ = false;
    }
  }
  // A text that is too short leaves the previous list standing. With a minimum of 3, "AL" changes
  // nothing and "ALT" searches.
  if (e->text().size() < minimumLength()) return;
  Ara(b);
}

// Searches by this one edit only; texts in the others are ignored. The list is sorted by the
// column searched.
void TFormMusAra::Ara(Box b) {
  MusAraSearch s;
  s.prefix(column(b), box(b)->text());
  s.order = column(b);
  run(s);
}

// Lists all customers sorted by the edit's column, or by number when no edit is given.
void TFormMusAra::Tum_Liste_Ac(Box b) {
  MusAraSearch s;
  s.order = b == NoBox ? column(Number) : column(b);
  run(s);
}

// The explicit request of F11 does not ask for a minimum length. It depends on the focus: in the
// type edit, or outside the search edits, nothing happens.
void TFormMusAra::Listele() {
  const Box b = focusedBox();
  if (b == NoBox || b == Type) return;
  if (box(b)->text().isEmpty())
    Tum_Liste_Ac(b);
  else
    Ara(b);
}

// Matches the number exactly, unlike Ara, which would also list longer numbers starting with it.
void TFormMusAra::Musteri_Goster(const QString& musteriNo) {
  MusAraSearch s;
  s.where << L("Musteri_No=:Musteri_No");
  s.params.append({L("Musteri_No"), musteriNo});
  run(s);
}

// Empties the edits without touching the list. The type edit, Edit2, is not among them and keeps
// its text.
void TFormMusAra::Arama_Kutulari_Temizle() {
  clearing_ = true;
  for (QLineEdit* e : {EditAd, EditSoyad, EditMusNo, Edit1}) e->clear();
  clearing_ = false;
}

// Number, name and surname are alternatives: entering one of them clears the others, so the texts
// on show do not suggest a combined search. Entering the special code or type edit clears nothing.
void TFormMusAra::boxEntered(Box b) {
  if (b <= Surname && !box(b)->text().isEmpty()) {
    // Entering an edit that holds a text keeps it: the user goes on typing.
    const QString kept = box(b)->text();
    Arama_Kutulari_Temizle();
    // Has to be switched on again, because Arama_Kutulari_Temizle ends by switching it off and
    // putting the kept text back would start a search.
    clearing_ = true;
    box(b)->setText(kept);
    clearing_ = false;
    return;
  }
  if (b <= Surname) Arama_Kutulari_Temizle();
}

// ---------------------------------------------------------------------------
// Closing

void TFormMusAra::ensureOpen() {
  // Openers that read the list directly always find it open.
  if (TableMusAra.active()) return;
  // One row is enough to make the dataset active. The first-rows setting is turned off for this
  // statement and restored right after, so that later searches open in part again.
  TableMusAra.setSql(L("Select * From Musteri Limit 1"));
  TableMusAra.setFirstRows(0);
  TableMusAra.open();
  TableMusAra.setFirstRows(MusAraSearch::firstRows);
}

QVariantMap TFormMusAra::choiceMap() const {
  QVariantMap m;
  // The row goes in first: the labels and edits inserted after it replace a field of the same
  // name. With no row, the opener still gets these four entries.
  if (hasRow()) m = rowAsChoice(TableMusAra).toMap();
  m.insert(L("Label5"), Label5->text());
  m.insert(L("Label6"), Label6->text());
  m.insert(L("EditMusNo"), EditMusNo->text());
  m.insert(L("EditAd"), EditAd->text());
  return m;
}

void TFormMusAra::done(int result) {
  // The choice is the row the user saw: a list never opened hands back no
  // customer, though the list is opened for openers that read it.
  if (result == QDialog::Accepted) setProperty("choice", choiceMap());
  // Comes after the choice has been taken; the other way round, the row read here would be handed
  // back as if the user had picked it.
  guard([this] { ensureOpen(); });
  // The column list is a window of its own and would otherwise stay on the screen.
  if (columnChooser) columnChooser->hide();
  // The technical-service list goes with the search, unless the repair
  // search it serves is still open.
  if (QWidget* services = windows::findOpen(L("TFormServis_Hizmetleri")))
    if (!windows::findOpen(L("TFormTeknik_Servis_Ara"))) services->close();
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Commands

void TFormMusAra::BitBtnOkClick() { done(QDialog::Accepted); }
void TFormMusAra::BitBtn2Click() { done(QDialog::Rejected); }

void TFormMusAra::BitBtn1Click() {
  // F8 calls this directly and would get past a disabled button.
  if (!BitBtn1->isEnabled()) return;
  if (!DataModule2->TableMusteri.active()) DataModule2->TableMusteri.open();
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Yeni");
  r.extra.insert(L("Ad"), EditAd->text());
  r.askedBy = L("Cari Kart Ekle");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  // The card's answer is preferred; if it brings no number, the row current in TableMusteri is
  // taken.
  QString no = saved.toMap().value(L("Musteri_No")).toString();
  if (no.isEmpty() && DataModule2->TableMusteri.active() && !DataModule2->TableMusteri.isEmpty())
    no = textOf(DataModule2->TableMusteri, L("Musteri_No"));
  // Reduces the list to the new customer first, because done hands back the row current in the
  // list.
  Musteri_Goster(no);
  done(QDialog::Accepted);
}

void TFormMusAra::BitBtn3Click() {
  if (!BitBtn3->isEnabled() || !TableMusAra.active()) return;
  const QString no = current(L("Musteri_No"));
  if (no.isEmpty()) return;
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = no;
  r.extra.insert(L("keyField"), L("Musteri_No"));
  r.askedBy = L("Cari Kart Bilgileri");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  // The card may have renumbered the customer.
  const QString now = saved.toMap().value(L("Musteri_No")).toString();
  // Shows the edited card in the list. The rows are read anew, so the customer has to be located
  // again to stay current.
  TableMusAra.requery();
  TableMusAra.locate(L("Musteri_No"), now.isEmpty() ? no : now);
  countChanged();
}

void TFormMusAra::BitBtn4Click() {
  if (!TableMusAra.active()) return;
  DataModule1->Cari_Bakiye_Ac(current(L("Cari_Kod")), QString(), QString());
}

void TFormMusAra::BitBtn5Click() {
  WindowRequest r{L("TFormEtiketFilitre")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Etiket Filitre");
  windows::exec(r);
}

// The company's label template in the designer. A company without one of
// its own gets a copy of the shipped template in its report folder first,
// so that the design is saved where the labels are printed from.
void TFormMusAra::BitBtn6Click() {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L("AdresEtiket.frf"));
  // The copy is made only when a company folder is configured and exists; otherwise the user gets
  // the message below.
  if (!report && !folder.isEmpty() && QDir(folder).exists()) {
    const QString path = Report::templatePath(folder, L("AdresEtiket.frf"));
    QFile::copy(schema::shippedTemplate(L("AdresEtiket.kreport")), path);
    // A copied file takes over the permissions of its source, so a write-protected shipped
    // template would yield a copy the designer could not save.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    // Loaded again from the company's folder, so that the designer works on the copy and not on
    // the shipped file.
    report = Report::load(folder, L("AdresEtiket.frf"));
  }
  if (!report) {
    dialogs::information(L("Etiket şablonu düzenlenemiyor: şirketin rapor klasörü (Sistem.Fatura_Yol) yok."),
                         L("Etiket Düzenle"));
    return;
  }
  report->design(this);
}

// Opens at a fixed place on the screen, since a key press has no pointer position to go by.
void TFormMusAra::BitBtn7Click() { PopupMenu1->popup(QPoint(400, 400)); }

// Shared by debiting and crediting: kind tells the voucher window which of the two it is and also
// serves as its caption. Nothing opens without a current customer.
void TFormMusAra::voucher(const QString& kind) {
  if (!TableMusAra.active() || !hasRow()) return;
  WindowRequest r{L("TFormTahsilatMak")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = kind;
  r.caption = kind;
  r.extra.insert(L("Musteri_No"), current(L("Musteri_No")));
  r.extra.insert(L("Car_Kod"), current(L("Cari_Kod")));
  // The currency is passed on only if the customer has one, so the voucher window can tell "not
  // given" from an empty value.
  if (const QString d = current(L("Doviz")); !d.isEmpty()) r.extra.insert(L("Doviz"), d);
  r.askedBy = kind;
  windows::exec(r);
}

void TFormMusAra::CariBorclandirClick() { voucher(L("Cari Borçlandır")); }
void TFormMusAra::CariAlacaklandirClick() { voucher(L("Cari Alacaklandır")); }

void TFormMusAra::ListeyiYazdirClick() {
  if (!TableMusAra.active()) return;
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Musteri_Listesi.frf"));
  // Without the company's own template the shipped one serves.
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Musteri_Listesi.kreport")));
  if (!report) throw UserError(L("Musteri_Listesi rapor şablonu okunamadı."), L("Listeyi Yazdır"));
  // The list may have been fetched only in part; without this the printout would end at the last
  // row read.
  TableMusAra.readRest();
  report->setDataset(&TableMusAra);
  report->preview(this);
}

void TFormMusAra::ExceleAktarClick() {
  // Without a file name nothing is exported. The table carries the window title, which the opener
  // may have replaced.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormMusAra::OzetRaporuClick() {
  if (!hasRow()) return;
  WindowRequest r{L("TFormCariHesapOzetiRaporu")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = current(L("Cari_Kod"));
  r.extra.insert(L("Cari_Kod"), current(L("Cari_Kod")));
  r.askedBy = L("Özet Raporu");
  windows::exec(r);
}

void TFormMusAra::IslemYapilanUrunlerClick() {
  if (!hasRow()) return;
  WindowRequest r{L("TFormOnc_Fatura")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = L("Önceki Faturaları");
  // Every item's invoice lines of the customer: the window has the statement.
  r.extra.insert(L("Musteri_no"), current(L("Musteri_No")));
  r.askedBy = L("İşlem Yapılan Ürünler");
  windows::exec(r);
}

// The address search offers the addresses of every customer; another
// address of a customer (1) or the card's own (4) chooses the customer.
void TFormMusAra::AdresAraClick() {
  WindowRequest r{L("TFormAdres_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = L("Adres Ara");
  r.extra.insert(L("Label25"), L("Ara"));
  r.askedBy = L("Adres Ara");
  // Its results are 1 and 4, not only OK, so its choice is read here.
  std::unique_ptr<QWidget> w(windows::create(r));
  auto* dialog = qobject_cast<QDialog*>(w.get());
  if (!dialog) return;
  const int result = dialogs::exec(*dialog);
  if (result != 1 && result != 4) return;
  const QVariantMap m = dialog->property("choice").toMap();
  // The number is set silently and searched once by the call below, which also works for numbers
  // shorter than the minimum length.
  clearing_ = true;
  EditMusNo->setText(m.value(L("Musteri_No")).toString());
  clearing_ = false;
  Ara(Number);
  // Result 1 passes on the other address and its record number. Result 4 empties both, so nothing
  // from an earlier search reaches the opener. They must be set before done, which copies them
  // into the choice.
  Label5->setText(result == 1 ? m.value(L("Adres1")).toString() : QString());
  Label6->setText(result == 1 ? m.value(L("Kayit_no")).toString() : QString());
  done(QDialog::Accepted);
}

// "Grid Düzenle": while down, a list of every column beside the window;
// ticking a column shows it, unticking hides it. The layout is kept with
// the grid's (order, widths and hidden columns).
void TFormMusAra::GridDuzenleToggled(bool down) {
  // Letting the button up ends the arranging, and the layout is stored at once instead of only
  // when the window is destroyed.
  if (!down) {
    if (columnChooser) columnChooser->hide();
    dxDBGrid1->saveLayout();
    return;
  }
  // Created at the first use and kept; later uses only refill it.
  if (!columnChooser) {
    columnChooser = new QListWidget(this);
    columnChooser->setObjectName(L("ColumnChooser"));
    columnChooser->setWindowFlags(Qt::Tool);
    columnChooser->setWindowTitle(L("Kolonlar"));
    connect(columnChooser, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
      // The item carries the field name, as the caption may be empty or changed. A field the grid
      // does not know gives a negative index and is passed over.
      const int c = dxDBGrid1->columnOf(item->data(Qt::UserRole).toString());
      if (c >= 0) dxDBGrid1->view()->horizontalHeader()->setSectionHidden(c, item->checkState() != Qt::Checked);
    });
  }
  // Setting the check marks below would fire itemChanged for each item and write the state
  // straight back to the grid.
  const QSignalBlocker quiet(columnChooser);
  columnChooser->clear();
  QHeaderView* h = dxDBGrid1->view()->horizontalHeader();
  for (const GridColumn& g : dxDBGrid1->columns()) {
    const int c = dxDBGrid1->columnOf(g.fieldName);
    // The surname column may have no caption; its field name stands in, so that the entry can be
    // recognised.
    auto* item = new QListWidgetItem(g.caption.isEmpty() ? g.fieldName : g.caption, columnChooser);
    item->setData(Qt::UserRole, g.fieldName);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(c >= 0 && !h->isSectionHidden(c) ? Qt::Checked : Qt::Unchecked);
  }
  columnChooser->move(mapToGlobal(QPoint(width(), 0)));
  columnChooser->resize(180, 360);
  columnChooser->show();
}

// ---------------------------------------------------------------------------
// Keys and focus

bool TFormMusAra::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  // Leaves alone other windows and objects that are not widgets. The column list counts as another
  // window too, so its keys and focus changes are not handled here.
  if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
  // Focus coming back from a pop-up or another window (the card of F5 and
  // F8, the label filter) is no entering.
  if (event->type() == QEvent::FocusIn) {
    // Without this test, closing the customer card or a menu would count as entering the edit
    // again and clear the other search texts.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      for (int b = Number; b <= Surname; ++b)
        if (w == box(Box(b))) guard([&] { boxEntered(Box(b)); });
  }
  if (event->type() == QEvent::KeyPress) {
    QWidget* focus = focusedReceiver(this, watched);
    // A handled key is swallowed, so the focused widget does not act on it a second time.
    if (focus && handleKey(static_cast<QKeyEvent*>(event), focus)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormMusAra::handleKey(QKeyEvent* key, QWidget* focus) {
  // The keypad flag is dropped, so that Enter on the number pad counts as a key without modifiers.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool inGrid = focus == dxDBGrid1->view() || dxDBGrid1->isAncestorOf(focus);
  // Runs the action under guard, which deals with its errors, and reports the key as used even if
  // the action found nothing to do.
  const auto act = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  // With Alt held, only these five letters are taken; every other combination goes on to its
  // normal handling.
  if (mods == Qt::AltModifier) {
    switch (key->key()) {
      case Qt::Key_N: return act([this] { EditMusNo->setFocus(); });
      case Qt::Key_A: return act([this] { EditAd->setFocus(); });
      case Qt::Key_S: return act([this] { EditSoyad->setFocus(); });
      case Qt::Key_B: return act([this] { CariBorclandirClick(); });
      case Qt::Key_L: return act([this] { CariAlacaklandirClick(); });
      default: return false;
    }
  }
  if (mods != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on a focused button presses that button, "İptal" included. Anywhere else, the grid
      // and the search edits among them, it accepts the current row.
      if (auto* b = qobject_cast<QPushButton*>(focus); b && b != BitBtnOk) return act([b] { b->click(); });
      return act([this] { done(QDialog::Accepted); });
    case Qt::Key_Escape: return act([this] { done(QDialog::Rejected); });
    case Qt::Key_F1: return act([this] { AdresAraClick(); });
    case Qt::Key_F4: return act([this] { BitBtn5Click(); });
    case Qt::Key_F5: return act([this] { BitBtn3Click(); });
    case Qt::Key_F6: return act([this] { BitBtn6Click(); });
    case Qt::Key_F7: return act([this] { BitBtn7Click(); });
    case Qt::Key_F8: return act([this] { BitBtn1Click(); });
    case Qt::Key_F11: return act([this] { Listele(); });
    case Qt::Key_F12: return act([this] { BitBtn4Click(); });
    default: break;
  }
  if (inGrid) return false;  // the grid moves between its rows itself
  // Outside the grid the arrows walk through the controls: Up goes back one, Down goes from a
  // search edit straight to the list and from other controls to the next one.
  if (key->key() == Qt::Key_Up) return act([this] { focusPreviousChild(); });
  if (key->key() == Qt::Key_Down) {
    const bool criterion = focusedBox() != NoBox;
    return act([this, criterion] {
      if (criterion && dxDBGrid1->isVisible())
        dxDBGrid1->view()->setFocus();
      else
        focusNextChild();
    });
  }
  return false;
}
