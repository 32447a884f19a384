/*
 * Finds stock cards and hands the chosen codes back in the window's "choice" property. Boxes, keys
 * and commands that list cards build a Search of conditions, parameters and order; run turns it
 * into one SELECT on TableCinsAra and keeps it in last_ for repeating. An event filter on the
 * application drives focus changes and keys, while clearing_ silences the boxes' change signals
 * when code empties them. prepare belongs before the first showing, which relies on the grid name
 * and the service mode it sets. Closing with a choice reads the codes from the open list, so a new
 * card is listed before the window closes.
 */
#include "stock/CinsAra.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/CinsAraDizayn.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Fields.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "stock/Detay_Aciklama.h"

// The window built last. A destructor clears the pointer only when it still points to its own
// window, so an older window that closes does not take away a newer one's entry.
TFormCinsAra* FormCinsAra = nullptr;

namespace {

// Indexed by Box, as is kOrders below: both arrays must keep the order of the enumeration from
// Code to Model, and NoBox must not reach them.
const char* const kColumns[] = {"Mal_Kodu", "Mal_Adi", "Mal_Grubu", "Marka", "Model"};
// The order of a prefix or contains search started in a box.
const char* const kOrders[] = {"Mal_Kodu", "Mal_Adi", "Mal_Grubu,Mal_Adi", "Marka,Mal_Adi", "Model,Mal_Adi"};

QString column(TFormCinsAra::Box b) { return L(kColumns[b]); }

// Whether a LIKE pattern is a plain prefix: text without wildcards followed
// by "%" (one or more).
QString prefixOf(const QString& pattern) {
  QString rest = pattern;
  while (rest.endsWith(QLatin1Char('%'))) rest.chop(1);
  // "AB%" and "AB%%" give "AB". "%" leaves nothing, "AB" had no sign to drop, and "%AB%" and
  // "A_B%" still hold a wildcard; these four give an empty text, which CinsAraSearch::like takes
  // as "no range possible".
  if (rest.isEmpty() || rest.size() == pattern.size() || rest.contains(QLatin1Char('%')) ||
      rest.contains(QLatin1Char('_')))
    return {};
  return rest;
}

// "+"-marked criterion as a LIKE pattern: the "+" goes, and the rest is a
// contains pattern unless it is one already.
QString Arti_Kosulu(const QString& text) {
  const QString rest = text.mid(1);
  const bool front = rest.startsWith(QLatin1Char('%')), back = rest.endsWith(QLatin1Char('%'));
  // "+AB", "+%AB", "+AB%" and "+%AB%" all end as "%AB%". The length test is for "+%", whose single
  // sign is front and back at once: it goes on to the next line and becomes "%%". A bare "+" gives
  // "%%" as well.
  if (front && back && rest.size() > 1) return rest;
  if (front) return rest + L("%");
  if (back) return L("%") + rest;
  return L("%") + rest + L("%");
}

// "AB", "%AB", "AB%" and "%AB%" all give "%AB%". A lone "%" is both start and end, so the size
// test adds the second one.
QString containsPattern(const QString& text) {
  QString p = text;
  if (!p.startsWith(QLatin1Char('%'))) p.prepend(QLatin1Char('%'));
  if (!p.endsWith(QLatin1Char('%')) || p.size() == 1) p.append(QLatin1Char('%'));
  return p;
}

// The code box types capitals the Turkish way and never takes an apostrophe.
class CodeCapitals : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    const int before = input.size();
    input = turkish::toUpper(input).remove(QLatin1Char('\''));
    // The cursor moves back by the number of characters removed: an apostrophe typed after "AB"
    // makes length 3 into 2 and position 3 into 2. The input is rewritten and never refused, so
    // the answer is Acceptable in each case.
    position = qMax(0, position - (before - int(input.size())));
    return Acceptable;
  }
};

// The standard grid's marks: composite cards on money green, cards below
// their critical level in red text.
class MarkDelegate : public QStyledItemDelegate {
 public:
  MarkDelegate(TFormCinsAra* form, DataGrid* grid) : QStyledItemDelegate(grid->view()), form_(form), grid_(grid) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The view's row number is turned into the dataset's before markOf is asked, because markOf
    // reads the record by its dataset row. A row below zero stands for no record and keeps its
    // plain look.
    const int row = grid_->datasetRow(index.row());
    if (row < 0) return;
    switch (form_->markOf(row)) {
      case TFormCinsAra::Mark::Composite: option->backgroundBrush = QColor(0xC0, 0xDC, 0xC0); break;
      case TFormCinsAra::Mark::Red: option->palette.setColor(QPalette::Text, Qt::red); break;
      case TFormCinsAra::Mark::None: break;
    }
  }

 private:
  TFormCinsAra* form_;
  DataGrid* grid_;
};

}  // namespace

// Adds a LIKE condition and, for a plain prefix, a half-open range beside it that a database can
// answer from an index. "AB%" on Mal_Kodu gives Mal_Kodu like :Mal_Kodu, and Mal_Kodu from
// :Mal_Kodu_Alt ("AB") up to but not including :Mal_Kodu_Ust, the prefix's end. A pattern with
// another wildcard gets the LIKE alone. name replaces the column in the parameter names when the
// column's own name is not wanted there.
void CinsAraSearch::like(const QString& col, const QString& pattern, const QString& name) {
  const QString p = name.isEmpty() ? col : name;
  add(QStringLiteral("%1 like :%2").arg(col, p));
  bind(p, pattern);
  const QString prefix = prefixOf(pattern);
  if (prefix.isEmpty()) return;
  add(QStringLiteral("%1>=:%2_Alt and %1<:%2_Ust").arg(col, p));
  bind(p + L("_Alt"), prefix);
  bind(p + L("_Ust"), Dialect::prefixEnd(prefix));
}

// The parameter bears the column's name, as in like. Two conditions on one column in the same
// search would therefore share a parameter; the searches below avoid that by skipping the box that
// was already used.
void CinsAraSearch::equals(const QString& col, const QVariant& value) {
  add(QStringLiteral("%1=:%1").arg(col));
  bind(col, value);
}

// Keeps only the wanted columns that Stok really has, in the order of the array, so a database
// lacking one of them still gets a valid SELECT. Code that reads the list has to allow for an
// absent column, as run and markOf do with findField.
QStringList CinsAraSearch::listColumns(Connection& c) {
  static const char* const wanted[] = {
      "Mal_Kodu",     "Mal_Adi",      "Mal_Grubu",    "Kalan_Mal",    "Birim",     "Alis_Fiyat1", "Alis_Kur1",
      "Alis_Fiyat2",  "Alis_Kur2",    "Satis_Fiyat1", "Satis_Kur1",   "Satis_Fiyat2", "Satis_Kur2", "Satis_Fiyat3",
      "Satis_Kur3",   "Satis_Fiyat4", "Satis_Kur4",   "Kdv_Orani",    "Kdv_Durum", "Barkod",      "Reyon",
      "Kritik",       "Azami",        "Marka",        "Model",        "Hizmet",    "Uretilen_Urun", "Garanti_Suresi",
      "Aciklama"};
  QStringList out;
  for (const char* name : wanted)
    if (c.column(L("Stok"), L(name))) out << L(name);
  return out;
}

// Builds the SELECT; values stay outside it as named parameters. The conditions are joined with
// "and", so one that contains "or" must bring its own parentheses. An empty column list selects
// the whole card.
QString CinsAraSearch::statement(const QString& level, bool stockLeft, const QStringList& columns) const {
  // The two price columns are in the result whatever the level, NULL when it matches none of the
  // four. The level "Satış Fiyatı2" selects Satis_Fiyat2 and Satis_Kur2 under the names
  // Satis_Fiyati and Satis_Fiyat_Dov.
  QString price = L("NULL As Satis_Fiyati, NULL As Satis_Fiyat_Dov");
  for (int i = 1; i <= 4; ++i)
    if (level == L("Satış Fiyatı%1").arg(i))
      price = L("Satis_Fiyat%1 As Satis_Fiyati, Satis_Kur%1 As Satis_Fiyat_Dov").arg(i);
  QStringList conditions = where;
  if (stockLeft) conditions << L("Kalan_Mal>0");
  QString sql = L("Select ") + (columns.isEmpty() ? L("Stok.*") : columns.join(L(", "))) + L(", ") + price +
                L(" From Stok");
  if (!conditions.isEmpty()) sql += L(" Where ") + conditions.join(L(" and "));
  if (!order.isEmpty()) sql += L(" Order By ") + order;
  return sql;
}

TFormCinsAra::TFormCinsAra(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCinsAra"));
  setWindowTitle(L("Ürün Ara"));
  TableCinsAra.setConnection(&DataModule1->ADOZNT);
  TableCinsAra.setSql(L("Select * From Stok"));
  build();
  // Comes after build because it works on the finished controls. guard keeps a failure here from
  // ending the construction of the window.
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  // Focus changes and keys arrive at the child controls, not at the dialog, so the filter sits on
  // the application. It therefore sees the events of other windows too, which eventFilter passes
  // on at once.
  qApp->installEventFilter(this);
  FormCinsAra = this;
}

TFormCinsAra::~TFormCinsAra() {
  qApp->removeEventFilter(this);
  if (FormCinsAra == this) FormCinsAra = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormCinsAra::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  auto* boxes = new QGridLayout;
  outer->addLayout(boxes);
  Label1 = namedLabel(this, "Label1", L("Ürün &Kodu"));
  Label2 = namedLabel(this, "Label2", L("Ürün &Adı"));
  Label3 = namedLabel(this, "Label3", L("Ürün &Grubu"));
  Label4 = namedLabel(this, "Label4", L("&Marka"));
  Label5 = namedLabel(this, "Label5", L("Mo&del"));
  Label7 = namedLabel(this, "Label7", {});
  Label7->hide();
  // The barcode box is made first: it comes first in the tab order.
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  EditBarkod = upperCaseEdit(this, "EditBarkod");
  EditCins = upperCaseEdit(this, "EditCins");
  EditCins_Adi_Turu = upperCaseEdit(this, "EditCins_Adi_Turu");
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit3 = upperCaseEdit(this, "Edit3");
  EditBarkod->setToolTip(L("Ürün Kodu'na Göre Ara"));
  EditCins->setToolTip(L("Ürün Adı'na Göre Ara"));
  EditCins_Adi_Turu->setToolTip(L("Ürün Grubu'na Göre Ara"));
  Edit1->setToolTip(L("Marka'sına Göre Ara"));
  Edit3->setToolTip(L("Model'ine Göre Ara"));
  Edit2->setToolTip(L("Barkod'a Göre Ara"));
  Edit2->setPlaceholderText(L("Barkod"));
  {
    // This tint becomes the box's own colour: showEvent stores the palette, and eventFilter
    // restores it when another edit takes the focus.
    QPalette p = Edit2->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    Edit2->setPalette(p);
  }
  // An apostrophe is no part of a code.
  EditBarkod->setValidator(new CodeCapitals(EditBarkod));
  CheckBox2 = new QCheckBox(this);
  CheckBox3 = new QCheckBox(this);
  CheckBox4 = new QCheckBox(this);
  CheckBox5 = new QCheckBox(L("Stokta Kalanlar"), this);
  CheckBox2->setObjectName(L("CheckBox2"));
  CheckBox3->setObjectName(L("CheckBox3"));
  CheckBox4->setObjectName(L("CheckBox4"));
  CheckBox5->setObjectName(L("CheckBox5"));
  CheckBox5->setToolTip(L("Sadece Stokta Kalanları Göster"));
  // A switch that took the focus would count as leaving the criterion box, hide its list and make
  // focusedBox return NoBox.
  for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox4, CheckBox5}) c->setFocusPolicy(Qt::NoFocus);
  Label1->setBuddy(EditBarkod);
  Label2->setBuddy(EditCins);
  Label3->setBuddy(EditCins_Adi_Turu);
  Label4->setBuddy(Edit1);
  Label5->setBuddy(Edit3);

  boxes->addWidget(Edit2, 0, 0, 1, 2);
  boxes->addWidget(CheckBox5, 0, 4, 1, 2);
  // The code and name boxes have no keep-switch; boxEntered keeps their text when it begins with
  // "+" instead.
  const struct {
    QLabel* label;
    QLineEdit* edit;
    QCheckBox* keep;
  } row[] = {{Label1, EditBarkod, nullptr}, {Label2, EditCins, nullptr}, {Label3, EditCins_Adi_Turu, CheckBox2},
             {Label4, Edit1, CheckBox3},     {Label5, Edit3, CheckBox4}};
  int col = 0;
  for (const auto& r : row) {
    // The keep-switch stands at the right end of its box's caption.
    auto* caption = new QHBoxLayout;
    caption->addWidget(r.label);
    caption->addStretch(1);
    if (r.keep) caption->addWidget(r.keep);
    boxes->addLayout(caption, 1, col, 1, 2);
    boxes->addWidget(r.edit, 2, col, 1, 2);
    col += 2;
  }
  boxes->setColumnStretch(3, 2);

  ListBox1 = new QListWidget(this);
  ListBox2 = new QListWidget(this);
  ListBox3 = new QListWidget(this);
  ListBox1->setObjectName(L("ListBox1"));
  ListBox2->setObjectName(L("ListBox2"));
  ListBox3->setObjectName(L("ListBox3"));
  // Runs parallel to the three list boxes in the loop below, so both orders have to change
  // together.
  const Box listBoxes[] = {Group, Brand, Model};
  int i = 0;
  for (QListWidget* l : {ListBox1, ListBox2, ListBox3}) {
    l->hide();
    const Box b = listBoxes[i++];
    connect(l, &QListWidget::itemClicked, this,
            [this, b](QListWidgetItem* item) { guard([&] { listItemChosen(b, item->text()); }); });
  }

  // The list and the current row.
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(L("Bevel1"));
  Bevel1->setFrameShape(QFrame::Box);
  auto* frame = new QVBoxLayout(Bevel1);
  frame->setContentsMargins(2, 2, 2, 2);
  DBGrid1 = new DataGrid(Bevel1);
  DBGrid1->setReadOnly(true);
  DBGrid1->setDataset(&TableCinsAra);
  DBGrid1->setMinimumHeight(300);
  frame->addWidget(DBGrid1);
  outer->addWidget(Bevel1, 1);

  auto* current = new QHBoxLayout;
  outer->addLayout(current);
  const auto dbEdit = [&](const char* name, const char* field) {
    auto* e = new DBEdit(this);
    e->setObjectName(L(name));
    e->bind(&TableCinsAra, L(field));
    e->setReadOnly(true);
    // The fields that show the current row can be clicked to copy from them, but stay out of the
    // tab order.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
  };
  DBEdit1 = dbEdit("DBEdit1", "Mal_Kodu");
  DBEdit2 = dbEdit("DBEdit2", "Mal_Adi");
  DBEdit4 = dbEdit("DBEdit4", "Kalan_Mal");
  Label6 = namedLabel(this, "Label6", L("Kayıt Sayısı:"));
  current->addWidget(DBEdit1, 1);
  current->addWidget(DBEdit2, 3);
  current->addWidget(DBEdit4, 1);
  current->addWidget(Label6, 1);

  // The bottom bar.
  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  BitBtn1 = namedButton(this, "BitBtn1", L("Tamam"));
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Yazdır"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Detaylı Ara "));
  BitBtn5 = namedButton(this, "BitBtn5", L("Ürün Ekle (F8)"));
  StokMenu = new QToolButton(this);
  StokMenu->setObjectName(L("dxBarSubItemStok"));
  StokMenu->setText(L("Stok"));
  StokMenu->setPopupMode(QToolButton::InstantPopup);
  StokMenu->setFocusPolicy(Qt::NoFocus);
  auto* menu = new QMenu(StokMenu);
  QAction* hareket = menu->addAction(L("Stok Hareketleri"));
  hareket->setObjectName(L("dxBarButtonStok_Hareketleri"));
  hareket->setShortcut(QKeySequence(L("Ctrl+F1")));
  QAction* rapor = menu->addAction(L("Rapor Düzenle"));
  rapor->setObjectName(L("dxBarButtonRapor_Duzenle"));
  StokMenu->setMenu(menu);
  connectGuarded(hareket, &QAction::triggered, this, [this] { StokHareketleriClick(); });
  connectGuarded(rapor, &QAction::triggered, this, [this] { RaporDuzenleClick(); });
  BitBtn6 = namedButton(this, "BitBtn6", L("Ürün Kartı (F5)"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Kopyala (F12)"));
  BitBtn8 = namedButton(this, "BitBtn8", L("Tablo (F4)"));
  BitBtn9 = namedButton(this, "BitBtn9", L("Listele (F11)"));
  BitBtn10 = namedButton(this, "BitBtn10", L("Ayrıntılı Ara (F3)"));
  BitBtn11 = namedButton(this, "BitBtn11", L("Alış Bilgileri"));
  // Two rows, so that every button is on a laptop's screen.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, StokMenu})
    bar->addWidget(w);
  bar->addStretch(1);
  auto* bar2 = new QHBoxLayout;
  outer->addLayout(bar2);
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn6, BitBtn7, BitBtn8, BitBtn9, BitBtn10, BitBtn11})
    bar2->addWidget(w);
  bar2->addStretch(1);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  connectGuarded(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
  connectGuarded(BitBtn9, &QPushButton::clicked, this, [this] { Listele(); });
  connectGuarded(BitBtn10, &QPushButton::clicked, this, [this] { Ayrintili_Ara(); });
  connectGuarded(BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(); });

  // The grid's pop-up menu: the label commands (the label of a card with a
  // barcode printed or previewed at once, else the label dialog, which
  // narrows the list to the card once it printed), the special-code
  // commands narrow the list.
  DBGrid1->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto popup = [&](const char* name, const QString& caption, const std::function<void()>& action) {
    auto* a = new QAction(caption, DBGrid1->view());
    a->setObjectName(L(name));
    DBGrid1->view()->addAction(a);
    connectGuarded(a, &QAction::triggered, this, action);
  };
  // The command travels as the window's mode and the current card's code as its key. Without an
  // open list that has rows there is no card to label, so nothing opens.
  const auto label = [this](const QString& command) {
    if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
    WindowRequest r{L("TFormBarkod_Yazdir")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.mode = command;
    r.key = currentCode();
    r.dataSource = &TableCinsAra;
    r.askedBy = command;
    if (windows::exec(r) == QDialog::Accepted) narrowTo(currentCode());
  };
  popup("BarkodCikart1", L("Barkod Çıkart"), [label] { label(L("Barkod Çıkart")); });
  popup("BarkoduGoruntule1", L("Barkodu Görüntüle"), [label] { label(L("Barkodu Görüntüle")); });
  popup("AdetliYeniBarkodYaz1", L("Adetli/Yeni Barkod Yaz"), [label] { label(L("Adetli/Yeni Barkod Yaz")); });
  popup("AltKayitlariGoster1", L("Alt Kayıtları Göster"), [this] { Alt_Kayitlar(); });
  popup("AnaKayitlariGoster1", L("Ana Kayıtları Göster"), [this] { Ana_Kayitlar(); });

  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { done(QDialog::Accepted); });

  // Typing, entering and leaving the boxes.
  for (int b = Code; b <= Model; ++b) {
    QLineEdit* e = box(Box(b));
    // While clearing_ is on, emptying a box starts no search. b is captured by value, since the
    // signal comes long after the loop variable is gone.
    connect(e, &QLineEdit::textChanged, this, [this, b] {
      if (!clearing_) guard([&] { boxChanged(Box(b)); });
    });
  }
  // Typing searches the cards' main barcode only once the text ends in "%": "123%" lists the cards
  // whose barcode begins with 123. A complete barcode waits for Barkod_Ara, which runs on leaving
  // the box, Tab or Enter.
  connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (clearing_ || !t.endsWith(QLatin1Char('%'))) return;
    guard([&] {
      Search s;
      s.like(L("Barkod"), t);
      if (service_) s.equals(L("Hizmet"), L("True"));
      s.order = L("Barkod");
      run(s);
    });
  });
  // Unchecking a keep-switch empties its box.
  const QPair<QCheckBox*, QLineEdit*> keeps[] = {
      {CheckBox2, EditCins_Adi_Turu}, {CheckBox3, Edit1}, {CheckBox4, Edit3}};
  for (const auto& k : keeps) {
    QLineEdit* e = k.second;
    // This clearing is not silenced by clearing_, so boxChanged runs for the emptied box and lists
    // again where the mode asks for it.
    connect(k.first, &QCheckBox::toggled, this, [e](bool on) {
      if (!on) e->clear();
    });
  }
  connect(CheckBox5, &QCheckBox::toggled, this, [this] {
    // The copy is needed: run takes its argument by reference and replaces last_ at once, which
    // would destroy *last_ while run still reads from it. A list that is closed stays closed.
    if (last_ && TableCinsAra.active()) guard([this] { run(Search(*last_)); });
  });
}

QLineEdit* TFormCinsAra::box(Box b) const {
  switch (b) {
    case Code: return EditBarkod;
    case Name: return EditCins;
    case Group: return EditCins_Adi_Turu;
    case Brand: return Edit1;
    case Model: return Edit3;
    default: return nullptr;
  }
}

// The grid's columns as the workstation's layout rows (Cins_Ara_Dizayn) give
// them: order, caption, width, visibility, background and text colour. In service mode
// the first three columns are captioned for services; the purchase price
// shows only to a user with the right to see it.
void TFormCinsAra::applyLayout() {
  const bool priceShown = currentuser::mayShowPrice(L("Alis_Fiyat1"));
  const QStringList serviceCaptions{Metin_Hizmet_Kodu, Metin_Hizmet_Adi, Metin_Hizmet_Grubu};
  const QStringList serviceFields{L("Mal_Kodu"), L("Mal_Adi"), L("Mal_Grubu")};
  QVector<GridColumn> columns;
  for (const CinsAraKolon& k : cinsAraDizayn()) {
    GridColumn g;
    g.fieldName = k.field;
    g.caption = k.caption;
    if (service_ && serviceFields.contains(k.field)) g.caption = serviceCaptions.at(serviceFields.indexOf(k.field));
    g.width = k.width;
    // The layout row can hide a column but cannot show the purchase price or its currency to a
    // user without the right.
    g.visible = k.visible && (priceShown || (k.field != L("Alis_Fiyat1") && k.field != L("Alis_Kur1")));
    // A Windows colour value keeps red in its low byte.
    const auto rgb = [](int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).rgb(); };
    // 255 gives pure red and 16711680 (0xFF0000) pure blue. A negative value sets no colour for
    // the column.
    if (k.colour >= 0) g.background = rgb(k.colour);
    if (k.textColour >= 0) g.foreground = rgb(k.textColour);
    // The column's name begins with the grid's object name, for example dxDBGrid1Mal_Kodu, so
    // prepare must name the grid before this runs. The field check on the next line needs an open
    // list; with a closed one the layout rows are taken as they are.
    g.name = DBGrid1->objectName() + g.fieldName;
    if (TableCinsAra.active() && !TableCinsAra.findField(g.fieldName)) continue;  // a row naming no list column
    columns << g;
  }
  DBGrid1->setColumns(columns);
}

// ---------------------------------------------------------------------------
// Preparing and showing

void TFormCinsAra::prepare(const WindowRequest& request) {
  const bool standard = setting(L("Grid_Duzen")) == L("True");
  // From here on the object name tells which kind of grid this is: focusFirst, chosenCodes and
  // applyLayout read it, so it is set before the rest of the preparation.
  DBGrid1->setObjectName(standard ? L("DBGrid1") : L("dxDBGrid1"));
  if (standard) {
    DBGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A view does not own its item delegate. MarkDelegate makes the view its parent, so it is
    // deleted with the view.
    DBGrid1->view()->setItemDelegate(new MarkDelegate(this, DBGrid1));
  } else {
    DBGrid1->setFilterBarVisible(true);  // the other kind's column search and filters
  }
  if (!request.caption.isEmpty()) setWindowTitle(request.caption);
  service_ = request.extra.value(L("Hizmet")).toBool();
  if (service_) {
    Label7->setText(Metin_Hizmet);
    Label1->setText(Metin_Hizmet_Kodu);
    Label2->setText(Metin_Hizmet_Adi);
    Label3->setText(Metin_Hizmet_Grubu);
    // The grey is set before the first showing, so that showEvent stores it as the boxes' own
    // colour and a focus change does not turn them white.
    for (QLineEdit* e : {Edit1, Edit3}) {
      e->setEnabled(false);
      QPalette p = e->palette();
      p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
      e->setPalette(p);
    }
    BitBtn5->setText(L("Hizmet Ekle(F8)"));
    StokMenu->setText(L("Hizmet"));
  }
  // An extra entry named after a button and holding a bool switches that button on or off; other
  // types and names are passed over. BitBtn5Click, BitBtn6Click and BitBtn7Click test the state
  // again, because their keys call them without the button.
  for (auto it = request.extra.cbegin(); it != request.extra.cend(); ++it)
    if (auto* b = findChild<QPushButton*>(it.key()); b && it.value().type() == QVariant::Bool)
      b->setEnabled(it.value().toBool());
  // Needs service_ and the grid's name from above. The texts set below start a search through the
  // boxes' change signals, and when both are given only the code is used.
  applyLayout();
  // An opener's initial text searches at once.
  if (const QString code = request.extra.value(L("EditBarkod")).toString(); !code.isEmpty())
    EditBarkod->setText(code);
  else if (const QString name = request.extra.value(L("EditCins")).toString(); !name.isEmpty())
    EditCins->setText(name);
}

bool TFormCinsAra::serviceMode() const { return service_; }
// The title decides this, and prepare takes it from the request's caption. A changed caption text
// would thus also change what Enter does after a scanned barcode.
bool TFormCinsAra::browser() const { return windowTitle() == L("Ürün Tara"); }

// How typing searches: "True" waits for a closing "%", "False" or empty searches at each change,
// and a number n searches from n characters on or at a closing "%". The setting is read anew at
// each call, so a change works in an open window.
QString TFormCinsAra::mode() const { return setting(L("Arama_Karakter")).trimmed(); }

void TFormCinsAra::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes again whenever the hidden window is shown, but the palettes, the first list
  // and the first focus are set up once.
  if (shown_) return;
  shown_ = true;
  // Taken before focusFirst, because the box that gets the focus is tinted; a palette stored after
  // that would keep the blue for good.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setProperty("ownPalette", QVariant::fromValue(e->palette()));
  // Modes "0", "False" and empty list every card at once; the others wait
  // for the user.
  const QString m = mode();
  // A list that prepare already opened from an initial text is left as it is, not replaced by the
  // full one.
  if ((m.isEmpty() || m == L("0") || m == L("False")) && !TableCinsAra.active()) {
    guard([&] {
      Search s;
      s.add(L("Mal_Kodu is not Null"));
      if (service_) s.equals(L("Hizmet"), L("True"));
      run(s);
    });
  }
  focusFirst();
}

void TFormCinsAra::focusFirst() {
  if (DBGrid1->objectName() == L("dxDBGrid1")) {
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(L("Mal_Kodu"));
    return;
  }
  // A name given by the opener wins over the configured box: giving the focus to another criterion
  // box would make boxEntered empty the name unless it starts with "+".
  if (!EditCins->text().isEmpty()) {
    EditCins->setFocus();
    return;
  }
  const QString where = setting(L("Stok_Ara_Alan"));
  if (where == Metin_Stok_Adi)
    EditCins->setFocus();
  else if (where == L("Barkod"))
    Edit2->setFocus();
  else if (where == Metin_Stok_Grubu)
    EditCins_Adi_Turu->setFocus();
  else
    EditBarkod->setFocus();
}

// ---------------------------------------------------------------------------
// The list

void TFormCinsAra::run(const Search& search) {
  last_ = std::make_shared<Search>(search);
  // Closing first means that a statement that fails leaves an empty list with a count of 0 and not
  // the rows of the previous search under the new criteria.
  closeList();
  // The table's columns are looked up once for each window and reused by its later searches.
  if (columns_.isEmpty()) columns_ = CinsAraSearch::listColumns(DataModule1->ADOZNT);
  const QString sql = search.statement(setting(L("Satis_Fiyat")), CheckBox5->isChecked(), columns_);
  TableCinsAra.setSql(sql);
  for (const auto& p : search.params) TableCinsAra.setParam(p.first, p.second);
  TableCinsAra.open();
  // The formats are set after opening, on the fields of the new result. findField is used because
  // listColumns may have left a column out.
  if (Field* f = TableCinsAra.findField(L("Kalan_Mal"))) f->displayFormat = setting(L("Miktar_Formati"));
  for (const char* name : {"Alis_Fiyat1", "Alis_Fiyat2", "Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3",
                           "Satis_Fiyat4", "Satis_Fiyati"})
    if (Field* f = TableCinsAra.findField(L(name))) f->displayFormat = Fiyat_Formati;
  countChanged();
}

void TFormCinsAra::closeList() {
  TableCinsAra.close();
  countChanged();
}

void TFormCinsAra::countChanged() {
  Label6->setText(L("Kayıt Sayısı:") + QString::number(TableCinsAra.active() ? TableCinsAra.recordCount() : 0));
}

// Lists the cards matching a condition the criteria dialogs built. With no
// condition at all every card of the mode is listed, ordered by name: the
// user asked for a search without narrowing it, as F11 on an empty box.
void TFormCinsAra::listWhere(const QVariantHash& condition) {
  Search s;
  QString where = condition.value(L("where")).toString().trimmed();
  // "where A=1" becomes "A=1": the word and its blank are six characters. The dialogs may thus
  // hand over the condition with or without it, in capitals or not.
  if (where.startsWith(L("where "), Qt::CaseInsensitive)) where = where.mid(6).trimmed();
  // The parentheses hold the condition together: "A=1 or B=2" followed by the service condition
  // would otherwise let cards with A=1 through whatever their Hizmet is.
  if (!where.isEmpty()) s.add(L("(") + where + L(")"));
  const QVariantHash params = condition.value(L("params")).toHash();
  for (auto it = params.cbegin(); it != params.cend(); ++it) s.bind(it.key(), it.value());
  if (service_) s.equals(L("Hizmet"), L("True"));
  s.order = L("Mal_Adi");
  run(s);
}

// Listele, Ayrintili_Ara and Aciklamada_Ara ask this to learn which box leads the search. With the
// focus in the grid or the barcode box the answer is NoBox, and they leave the boxes' texts out.
TFormCinsAra::Box TFormCinsAra::focusedBox() const {
  QWidget* f = QApplication::focusWidget();
  for (int b = Code; b <= Model; ++b)
    if (f == box(Box(b))) return Box(b);
  return NoBox;
}

// ---------------------------------------------------------------------------
// Typing into a criterion box

void TFormCinsAra::boxChanged(Box b) {
  QLineEdit* e = box(b);
  const QString t = e->text();
  // The drop-down list follows the user's typing. Text set by code while the box has no focus,
  // such as an item chosen from the list, does not fill it again.
  if (b >= Group && e->hasFocus()) fillList(b, t);
  const QString m = mode();
  if (m != L("True") && m != L("False") && !m.isEmpty()) {
    // A text that is no number gives 0 and so acts as mode "0": it searches from the first
    // character on, and an emptied box lists again. With a higher number an emptied box leaves the
    // list as it was.
    const int n = m.toInt();
    if (t.isEmpty()) {
      if (n == 0) Listele();
      return;
    }
    // With n = 3, "AB" waits, "ABC" searches, and "AB%" searches at once because the closing sign
    // says that the prefix is complete.
    if (t.size() < n && !t.endsWith(QLatin1Char('%'))) return;
    searchPrefix(b, t, true);
    return;
  }
  if (t.isEmpty()) {
    if (m != L("True")) Listele();
    return;
  }
  // A leading "%" asks for a contains search, which starts when the closing sign is typed: "%AB"
  // waits and "%AB%" searches. A lone "%" is only the beginning of such a text.
  if (t.startsWith(QLatin1Char('%'))) {
    if (t.size() > 1 && t.endsWith(QLatin1Char('%'))) searchContains(b, t);
    return;
  }
  // A "+" text starts no search of its own. It waits in its box until searchContains of another
  // box takes it along.
  if (t.startsWith(QLatin1Char('+'))) return;
  if (!t.endsWith(QLatin1Char('%')) && m == L("True")) return;
  searchPrefix(b, t, false);
}

void TFormCinsAra::searchPrefix(Box b, const QString& text, bool numeric) {
  Search s;
  QString t = text;
  if (!numeric && t.endsWith(QLatin1Char('%'))) t.chop(1);
  s.like(column(b), t.endsWith(QLatin1Char('%')) ? t : t + L("%"));
  // With a number as mode, the filled group, brand and model boxes narrow the result by exact
  // match. The code and name boxes do not take part, and in the other modes the prefix stands
  // alone.
  if (numeric)
    for (Box other : {Group, Brand, Model})
      if (other != b && !box(other)->text().isEmpty()) s.equals(column(other), box(other)->text());
  if (service_) s.equals(L("Hizmet"), L("True"));
  s.order = numeric ? column(b) : L(kOrders[b]);
  run(s);
}

void TFormCinsAra::searchContains(Box b, const QString& text) {
  Search s;
  s.like(column(b), text);
  // A contains search from the code, name or group box takes the "+" criteria of the other boxes
  // along: "%CD%" as name with "+AB" as code lists cards whose name contains CD and whose code
  // contains AB. Each box has its own column, so the parameter names do not clash.
  if (b <= Group)
    for (int other = Code; other <= Model; ++other)
      if (other != b && box(Box(other))->text().startsWith(QLatin1Char('+')))
        s.like(column(Box(other)), Arti_Kosulu(box(Box(other))->text()));
  if (service_) s.equals(L("Hizmet"), L("True"));
  s.order = L(kOrders[b]);
  run(s);
}

// Entering a box empties the others that are not kept: the code and name
// boxes keep a "+" criterion, the group, brand and model boxes keep their
// text while their switch is on. The emptied boxes' change events come
// together as one search of the box entered, not one per emptied box.
void TFormCinsAra::boxEntered(Box b) {
  // Coming back to a code box that still holds text changes nothing, so a look at another control
  // does not cost the user the list.
  if (b == Code && !EditBarkod->text().isEmpty()) return;
  bool emptied = false;
  clearing_ = true;
  for (int o = Code; o <= Model; ++o) {
    QLineEdit* e = box(Box(o));
    if (o == b || e->text().isEmpty()) continue;
    if (o <= Name && e->text().startsWith(QLatin1Char('+'))) continue;
    if (o == Group && CheckBox2->isChecked()) continue;
    if (o == Brand && CheckBox3->isChecked()) continue;
    if (o == Model && CheckBox4->isChecked()) continue;
    e->clear();
    emptied = true;
  }
  clearing_ = false;
  if (b >= Group)
    for (int o = Group; o <= Model; ++o)
      if (o != b) (o == Group ? ListBox1 : o == Brand ? ListBox2 : ListBox3)->hide();
  // Runs after clearing_ is off and only when something was emptied. Moving between empty boxes
  // therefore leaves the list alone.
  if (emptied) guard([&] { boxChanged(b); });
}

// ---------------------------------------------------------------------------
// The drop-down lists of the group, brand and model boxes

void TFormCinsAra::fillList(Box b, const QString& typed) {
  QListWidget* list = b == Group ? ListBox1 : b == Brand ? ListBox2 : ListBox3;
  const QString group = EditCins_Adi_Turu->text(), brand = Edit1->text(), model = Edit3->text();
  QString sql;
  SqlParams params;
  const auto param = [&](const char* name, const QString& value) { params.append({L(name), value}); };
  if (b == Group) {
    sql = L("Select Mal_Grup From Mal_Grup Where Mal_Grup in (Select Mal_Grubu From Stok Where (Mal_Grubu is Not "
            "Null)");
    // The comma puts the condition and its parameter under the same if. Split into two statements,
    // the second would run unconditionally and bind a name that the SQL does not contain.
    if (!brand.isEmpty()) sql += L(" and Marka=:Marka"), param("Marka", brand);
    if (!model.isEmpty()) sql += L(" and Model=:Model"), param("Model", model);
    sql += L(" Group By Mal_Grubu)");
    if (!typed.isEmpty()) sql += L(" and Mal_Grup like :Aranan"), param("Aranan", typed + L("%"));
    sql += L(" Order By Mal_Grup");
  } else if (b == Brand) {
    if (!group.isEmpty())
      sql = L("Select Marka From Marka Where Marka in (Select Marka From Stok Where Mal_Grubu=:Mal_Grup"),
      param("Mal_Grup", group);
    else
      sql = L("Select Marka From Marka Where Marka in (Select Marka From Stok Where (Mal_Kodu is Not Null)");
    if (!model.isEmpty()) sql += L(" and Model=:Model"), param("Model", model);
    sql += L(" Group by Marka)");
    if (!typed.isEmpty()) sql += L(" and Marka like :Aranan"), param("Aranan", typed + L("%"));
    sql += L(" Order By Marka");
  } else {
    if (!group.isEmpty()) {
      sql = L("Select Tipi From Model Where Tipi in (Select Model From Stok Where Mal_Grubu=:Mal_Grup");
      param("Mal_Grup", group);
      if (!brand.isEmpty()) sql += L(" and Marka=:Marka"), param("Marka", brand);
    } else if (!brand.isEmpty()) {
      sql = L("Select Tipi From Model Where Tipi in (Select Model From Stok Where (Mal_Kodu is Not Null) and "
              "Marka=:Marka");
      param("Marka", brand);
    } else {
      sql = L("Select Tipi From Model Where Tipi in (Select Model From Stok");
    }
    sql += L(" Group by Model)");
    if (!typed.isEmpty()) sql += L(" and Tipi like :Aranan"), param("Aranan", typed + L("%"));
    sql += L(" Order By Tipi");
  }
  QStringList items;
  QSqlQuery& q = DataModule1->ADOZNT.run(sql, params);
  while (q.next()) items << q.value(0).toString();
  // The query is borrowed from the connection and given back as soon as its rows are copied,
  // before the list box is touched.
  DataModule1->ADOZNT.release(q);
  list->clear();
  list->addItems(items);
  if (list->isHidden()) {
    QLineEdit* e = box(b);
    // Box and list are both children of the dialog, so the box's own position can be used as it
    // is: the list opens directly below. It belongs to no layout, hence the fixed size and the
    // raise above its neighbours.
    list->setGeometry(e->x(), e->y() + e->height(), 249, 200);
    list->show();
    list->raise();
  }
}

// Choosing an item counts as wanting to keep it: the switch goes on first, so that entering
// another box later does not empty this one. Setting the text then searches through boxChanged.
void TFormCinsAra::listItemChosen(Box b, const QString& item) {
  QCheckBox* keep = b == Group ? CheckBox2 : b == Brand ? CheckBox3 : CheckBox4;
  keep->setChecked(true);
  box(b)->setText(item);
  box(b)->setFocus();
  const QString m = mode();
  bool numeric = false;
  const int n = m.toInt(&numeric);
  // An item shorter than the mode's number was ignored by boxChanged: with n = 5 the four letters
  // "ABCD" start no search. Listele does it instead, and since it reads the focused box, the focus
  // has to be set before.
  if (numeric && item.size() < n) Listele();
}

// ---------------------------------------------------------------------------
// List commands

void TFormCinsAra::Listele() {
  Search s;
  // The parameter is called Mal_Kodud because the code box can add a LIKE with the parameter
  // Mal_Kodu to the same statement.
  s.add(L("Mal_Kodu<>:Mal_Kodud"));
  s.bind(L("Mal_Kodud"), L(""));
  const Box b = focusedBox();
  if (b != NoBox) {
    // The focused box counts as a prefix whatever its length, so this also lists for a text that
    // typing alone would still hold back. The other filled boxes from group to model must match
    // exactly.
    const QString t = box(b)->text();
    if (!t.isEmpty()) s.like(column(b), t.endsWith(QLatin1Char('%')) ? t : t + L("%"));
    for (Box other : {Group, Brand, Model})
      if (other != b && !box(other)->text().isEmpty()) s.equals(column(other), box(other)->text());
    s.order = column(b);
    if (service_) s.equals(L("Hizmet"), L("True"));
  }
  run(s);
}

void TFormCinsAra::Ayrintili_Ara() {
  Search s;
  s.add(L("Mal_Kodu is not Null"));
  const Box b = focusedBox();
  if (b != NoBox) {
    const QString t = box(b)->text();
    if (!t.isEmpty()) {
      const QString p = containsPattern(t);
      // A name is also looked for among the card's further names in Urun_Isimleri. The outer
      // parentheses keep the "or" apart from the conditions joined to it, and the pattern is bound
      // once for each of the two parameters.
      if (b == Name) {
        s.add(L("(Mal_Adi like :Mal_Adi or Mal_Kodu in (Select Urun_Kodu From Urun_Isimleri Where Urun_Ad like "
                ":Urun_Ad))"));
        s.bind(L("Mal_Adi"), p);
        s.bind(L("Urun_Ad"), p);
      } else {
        s.like(column(b), p);
      }
    }
    for (Box other : {Group, Brand, Model})
      if (other != b && !box(other)->text().isEmpty()) s.equals(column(other), box(other)->text());
    s.order = column(b);
    if (service_) s.equals(L("Hizmet"), L("True"));
  }
  run(s);
}

// Searches the descriptions of the group or brand master rows, or the further names of the card,
// and lists the cards that belong to the hits. Other boxes have no such text, so with the focus
// there the search gets no condition of its own.
void TFormCinsAra::Aciklamada_Ara() {
  Search s;
  const Box b = focusedBox();
  if (b == Group || b == Brand || b == Name) {
    const QString t = box(b)->text();
    if (!t.isEmpty()) {
      if (b == Group) s.add(L("Mal_Grubu in (Select Mal_Grup From Mal_Grup Where Aciklama like :Aciklama)"));
      if (b == Brand) s.add(L("Marka in (Select Marka From Marka Where Aciklama like :Aciklama)"));
      if (b == Name) s.add(L("Mal_Kodu in (Select Urun_Kodu From Urun_Isimleri Where Urun_Ad like :Aciklama)"));
      // The three conditions can share one parameter name because the focused box adds just one of
      // them.
      s.bind(L("Aciklama"), containsPattern(t));
    }
    s.order = b == Group ? L("Mal_Grubu") : b == Brand ? L("Marka") : L("Mal_Adi");
    if (service_) s.equals(L("Hizmet"), L("True"));
  }
  run(s);
}

// The cards related through their special codes: those whose field holds
// "*" or the current card's other special code.
void TFormCinsAra::specialCodes(const QString& field, const QString& other) {
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  // Read before run, which closes the list and with it the current row that currentCode depends
  // on.
  const QVariant v = DataModule1->ADOZNT.scalar(
      L("Select %1 From Stok_Ozel_Kod Where Mal_Kodu=:Mal_Kodu").arg(other), {{L("Mal_Kodu"), currentCode()}});
  Search s;
  // The filled group, brand and model boxes narrow the candidates inside the inner SELECT, by
  // exact match; the special codes are compared only for those.
  QString inner = L("Select Mal_Kodu From Stok Where (Mal_Kodu is not Null)");
  for (Box o : {Group, Brand, Model})
    if (!box(o)->text().isEmpty()) {
      inner += L(" and %1=:%1").arg(column(o));
      s.bind(column(o), box(o)->text());
    }
  s.add(L("Mal_Kodu in (Select Mal_Kodu From Stok_Ozel_Kod Where Mal_Kodu in(%1) and (%2=:Ozel1 or %2=:Ozel2))")
            .arg(inner, field));
  s.bind(L("Ozel1"), L("*"));
  s.bind(L("Ozel2"), v.toString());
  s.order = L("Mal_Kodu");
  run(s);
}

// The two commands are mirror images. For a card with Ozel_Kod1 "A", this one lists the cards
// whose Ozel_Kod2 is "A" or "*"; Ana_Kayitlar takes the card's Ozel_Kod2 and looks for it in
// Ozel_Kod1.
void TFormCinsAra::Alt_Kayitlar() { specialCodes(L("Ozel_Kod2"), L("Ozel_Kod1")); }
void TFormCinsAra::Ana_Kayitlar() { specialCodes(L("Ozel_Kod1"), L("Ozel_Kod2")); }

// Leaves the one card in the list and makes this the search to repeat. The stock-left switch still
// applies, so a caller that has just made a card without stock must turn it off first.
void TFormCinsAra::narrowTo(const QString& code) {
  Search s;
  s.equals(L("Mal_Kodu"), code);
  s.order = L("Mal_Kodu");
  run(s);
}

// ---------------------------------------------------------------------------
// The barcode box

void TFormCinsAra::Barkod_Ara() {
  const QString t = Edit2->text();
  // A text ending in "%" was already searched while it was typed and is no complete barcode to
  // look up.
  if (t.isEmpty() || t.endsWith(QLatin1Char('%'))) return;
  const QVariant code = DataModule1->ADOZNT.scalar(L("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod"),
                                                   {{L("Barkod"), t}});
  // An unknown barcode empties the list and does not keep the old rows, so that Enter cannot
  // return a card that was not the one scanned.
  if (code.isNull()) {
    closeList();
  } else {
    Search s;
    s.equals(L("Mal_Kodu"), code.toString());
    if (service_) s.equals(L("Hizmet"), L("True"));
    run(s);
  }
}

// ---------------------------------------------------------------------------
// The chosen cards

QString TFormCinsAra::currentCode() const {
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return {};
  return const_cast<Dataset&>(TableCinsAra).value(L("Mal_Kodu")).toString();
}

QStringList TFormCinsAra::chosenCodes() const {
  QStringList codes;
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return codes;
  if (DBGrid1->objectName() == L("DBGrid1")) {
    const int field = const_cast<Dataset&>(TableCinsAra).field(L("Mal_Kodu")).index();
    QModelIndexList rows = DBGrid1->view()->selectionModel()->selectedRows();
    // The selection model does not promise any order, so the rows are sorted to give the codes in
    // the order seen on the screen.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Only a selection of two or more rows counts as several. Otherwise, and in the other kind of
    // grid, the current row is the choice, even where the selection is empty.
    if (rows.size() >= 2)
      for (const QModelIndex& i : rows)
        if (const int r = DBGrid1->datasetRow(i.row()); r >= 0) codes << TableCinsAra.valueAt(r, field).toString();
  }
  if (codes.isEmpty()) codes << currentCode();
  return codes;
}

// Works on a row given by number and so leaves the current row where it is, which matters because
// the grid asks while painting. A column missing from the list reads as an empty value, that is as
// 0. The composite mark is tested first and wins over red.
TFormCinsAra::Mark TFormCinsAra::markOf(int row) const {
  Dataset& d = const_cast<Dataset&>(TableCinsAra);
  const auto at = [&](const char* name) {
    Field* f = d.findField(L(name));
    return f ? d.valueAt(row, f->index()) : QVariant();
  };
  if (at("Uretilen_Urun").toString() == L("*")) return Mark::Composite;
  const double kritik = at("Kritik").toDouble();
  // A critical level of 0 means "none set" unless the setting says that zero counts. Level 5 with
  // 3 left is red, and with 5 left it is not; level 0 with -2 left is red only under that setting.
  if (kritik == 0 && setting(L("Sifir_Kritik_Azami")) != L("True")) return Mark::None;
  return kritik > at("Kalan_Mal").toDouble() ? Mark::Red : Mark::None;
}

// Double click, "Tamam" and Enter close through here. The choice is stored before QDialog::done,
// because that ends the modal loop and the opener reads the property next.
void TFormCinsAra::done(int result) {
  if (result == QDialog::Accepted) setProperty("choice", chosenCodes());
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Commands

void TFormCinsAra::BitBtn1Click() { done(QDialog::Accepted); }
void TFormCinsAra::BitBtn2Click() { done(QDialog::Rejected); }

void TFormCinsAra::BitBtn3Click() {
  // The company's own template comes first and the shipped one is the fallback; with neither, the
  // command does nothing. The report runs over the list's own dataset, so it prints the cards as
  // last searched.
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Cins_Ara.frf"));
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Cins_Ara.kreport")));
  if (!report) return;
  report->setDataset(&TableCinsAra);
  report->preview(this);
}

void TFormCinsAra::RaporDuzenleClick() {
  // The same choice of template as in BitBtn3Click. The two have to stay alike, or the designer
  // would open another template than the one the list is printed with.
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Cins_Ara.frf"));
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Cins_Ara.kreport")));
  if (!report) return;
  report->setDataset(&TableCinsAra);
  report->design(this);
}

void TFormCinsAra::BitBtn4Click() {
  WindowRequest r{L("TFormDetay_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.extra.insert(L("Hizmet"), service_);
  r.askedBy = L("Detaylı Ara");
  QVariant choice;
  // The dialog's choice is a hash with the entries "where" and "params", the form listWhere takes
  // apart.
  if (windows::exec(r, &choice) == QDialog::Accepted) listWhere(choice.toHash());
}

// Every "Ara" of the dialog lists its cards at once, while the dialog stays
// open; closing it leaves the list of the last search.
void TFormCinsAra::DetayAciklamaAraClick() {
  WindowRequest r{L("TFormDetay_Aciklama")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Açıklamalarına Göre Ara");
  // Creating and showing are two steps here, because the signal must be connected before the modal
  // showing begins. A window of another type under this name is still shown, just without the
  // connection.
  QWidget* window = windows::create(r);
  if (!window) return;
  if (auto* dialog = qobject_cast<TFormDetay_Aciklama*>(window))
    connect(dialog, &TFormDetay_Aciklama::searched, this,
            [this](const QVariantHash& condition) { guard([&] { listWhere(condition); }); });
  windows::show(window, r);
}

void TFormCinsAra::BitBtn5Click() {
  if (!BitBtn5->isEnabled()) return;
  // A new card normally has no stock, and the switch would filter it out of the list that narrowTo
  // opens. BitBtn7Click does the same for a copy.
  CheckBox5->setChecked(false);
  WindowRequest r{L("TFormStokEkle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Yeni");
  r.extra.insert(L("Hizmet"), service_ ? L("True") : L("False"));
  QVariant code;
  if (windows::exec(r, &code) != QDialog::Accepted) return;
  // The list is narrowed to the new card before closing, since done takes its choice from the
  // list's current row.
  narrowTo(code.toString());
  done(QDialog::Accepted);
}

void TFormCinsAra::BitBtn6Click() {
  if (!BitBtn6->isEnabled() || !TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  const QString code = currentCode();
  WindowRequest r{L("TFormStokEkle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = code;
  r.caption = Metin_Stok_Karti;
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  // The code may have been changed on the card, so the one handed back is used; if that is empty,
  // the code from before is listed. Unlike after a new card, the window stays open.
  narrowTo(saved.toString().isEmpty() ? code : saved.toString());
}

void TFormCinsAra::BitBtn7Click() {
  if (!BitBtn7->isEnabled() || !TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  // The test stands before the switch is turned off and before the window opens, so a refused
  // composite card leaves the list as it was.
  if (TableCinsAra.value(L("Uretilen_Urun")).toString() == L("*")) {
    dialogs::information(L("Bileşik Ürünleri Çoğaltamazsınız...!"), L("Bileşik Ürün"));
    return;
  }
  CheckBox5->setChecked(false);
  WindowRequest r{L("TFormStokEkle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Kopya");
  r.key = currentCode();
  QVariant code;
  if (windows::exec(r, &code) != QDialog::Accepted) return;
  narrowTo(code.toString());
  done(QDialog::Accepted);
}

void TFormCinsAra::BitBtn8Click() {
  WindowRequest r{L("TFormCinsGrid")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Tablo");
  windows::exec(r);
  // The table window can change the layout rows, so the columns are built again however it was
  // closed.
  applyLayout();
}

void TFormCinsAra::BitBtn11Click() {
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  WindowRequest r{L("TFormFiyat_Bilgisi")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = currentCode();
  r.extra.insert(L("Mal_Adi"), TableCinsAra.value(L("Mal_Adi")).toString());
  r.dataSource = &TableCinsAra;
  r.askedBy = L("Alış Bilgileri");
  windows::exec(r);
}

void TFormCinsAra::OzellikleriClick() {
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  WindowRequest r{L("TFormUrunOzellikleri")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &TableCinsAra;
  r.askedBy = L("Özellikleri");
  windows::exec(r);
}

void TFormCinsAra::StokDetayClick() {
  // Stok_Bul moves the shared TableStok, which must not happen while a card is being edited there.
  // The description window depends on that position, so the command does nothing in that case.
  if (!TableCinsAra.active() || TableCinsAra.isEmpty() || DataModule2->TableStok.editing()) return;
  DataModule2->Stok_Bul(currentCode(), false, L("Mal_Kodu"));
  WindowRequest r{L("TFormStok_Detay_Aciklama")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Stok Detay Açıklamaları");
  windows::exec(r);
}

// The movements of the current card in the movement browser, modal, with
// the commands that would leave it for a document switched off.
void TFormCinsAra::StokHareketleriClick() {
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  const QString code = currentCode();
  // Here a card being edited only skips the move: the browser gets its card through the key and
  // can open all the same.
  if (!DataModule2->TableStok.editing()) DataModule2->Stok_Bul(code, false, L("Mal_Kodu"));
  WindowRequest r{L("TFormHareket")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = Metin_Stok_Hareketi;
  r.askedBy = Metin_Stok_Hareketi;
  r.key = code;
  r.extra.insert(L("keyField"), L("Mal_Kodu"));
  r.extra.insert(L("masterField"), L("Mal_Kodu"));
  r.extra.insert(L("Kayit_Goster"), false);
  r.extra.insert(L("Harekete_Konumlan"), false);
  windows::exec(r);
}

// An unknown currency has no rate and gives 0, so a price in it counts as 0 in the amounts
// calculated below.
double TFormCinsAra::Para_Kuru_Bul(const QString& code) {
  return DataModule1->ADOZNT.scalar(L("Select Kur From Para Where Kisaltma=:Kisaltma"), {{L("Kisaltma"), code}})
      .toDouble();
}

// Row 0 holds the titles and each further row one currency with its two amounts. With a closed or
// empty list only the titles come back.
QVector<QStringList> TFormCinsAra::Diger_Doviz_Degerleri() {
  QVector<QStringList> rows{{L("Döviz"), L("Satış Fiyat1"), L("Alış Fiyat2")}};
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return rows;
  // Prices are first brought to the base currency by their own rate and then divided by each
  // currency's rate: 100 at rate 30 is 3000, which is 75 in a currency at rate 40.
  const double sale = TableCinsAra.value(L("Satis_Fiyat1")).toDouble() *
                      Para_Kuru_Bul(TableCinsAra.value(L("Satis_Kur1")).toString());
  const double purchase = TableCinsAra.value(L("Alis_Fiyat2")).toDouble() *
                          Para_Kuru_Bul(TableCinsAra.value(L("Alis_Kur2")).toString());
  const bool purchaseShown = currentuser::mayShowPrice(L("Alis_Fiyat1"));
  const QString format = Fiyat_Formati;
  // The currencies in the order of the shared currency list, read without
  // moving it.
  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  QVector<QPair<QString, double>> rates;
  const int code = para.field(L("Kisaltma")).index(), kur = para.field(L("Kur")).index();
  for (int row = 0; row < para.recordCount(); ++row)
    rates.append({para.valueAt(row, code).toString(), para.valueAt(row, kur).toDouble()});
  for (const auto& [code, rate] : rates) {
    QStringList row{code, QString(), QString()};
    // A rate of 0 or less would make the division meaningless, so both cells stay empty. The
    // purchase cell also stays empty without the right to see it, and the row keeps its three
    // cells.
    if (rate > 0) {
      row[1] = displayformat::formatNumber(format, sale / rate);
      if (purchaseShown) row[2] = displayformat::formatNumber(format, purchase / rate);
    }
    rows << row;
  }
  return rows;
}

void TFormCinsAra::DigerDovizClick() {
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  const QVector<QStringList> table = Diger_Doviz_Degerleri();
  QVariantList rows;
  // Starts at 1 because the titles in row 0 travel separately.
  for (int i = 1; i < table.size(); ++i) rows << table.at(i);
  WindowRequest r{L("TFormDovizSatisFiyat")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = TableCinsAra.value(L("Mal_Adi")).toString() + L(" Stoğuna Ait Döviz Tutarları");
  r.extra.insert(L("titles"), table.value(0));
  r.extra.insert(L("rows"), rows);
  r.askedBy = L("Diğer Döviz Cinsi Değerleri");
  windows::exec(r);
}

// ---------------------------------------------------------------------------
// Keys and focus

bool TFormCinsAra::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  // The filter hangs on the application, so objects that are no widgets and widgets of other
  // windows are passed on here. A dialog opened from this one is a window of its own and is not
  // affected.
  if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn && (qobject_cast<QLineEdit*>(w))) {
    // The focused edit turns sky blue, the others take their own colour back.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
      const QVariant own = e->property("ownPalette");
      if (own.isValid()) e->setPalette(own.value<QPalette>());
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(0xA6, 0xCA, 0xF0));
    w->setPalette(p);
    // Entering the barcode box empties it for the next scan. The rows of the last search stay
    // until a new barcode is looked up.
    if (w == Edit2) {
      clearing_ = true;
      Edit2->clear();
      clearing_ = false;
    }
    for (int b = Code; b <= Model; ++b)
      if (w == box(Box(b))) boxEntered(Box(b));
  }
  if (event->type() == QEvent::FocusOut) {
    if (w == Edit2) guard([this] { Barkod_Ara(); });
    // Leaving a box hides its list unless the list took the focus.
    const QPair<QLineEdit*, QListWidget*> lists[] = {{EditCins_Adi_Turu, ListBox1}, {Edit1, ListBox2}, {Edit3, ListBox3}};
    for (const auto& l : lists)
      if (w == l.first && QApplication::focusWidget() != l.second) {
        // A group typed out in full that equals the list's current item is treated as chosen from
        // the list, so its keep-switch goes on.
        if (w == EditCins_Adi_Turu && ListBox1->currentItem() && ListBox1->currentItem()->text() == EditCins_Adi_Turu->text())
          CheckBox2->setChecked(true);
        l.second->hide();
      }
  }
  // A click into the box opens the whole list, not narrowed by the text already there, so that
  // another value can be picked without deleting first.
  if (event->type() == QEvent::MouseButtonPress)
    for (int b = Group; b <= Model; ++b)
      if (w == box(Box(b))) guard([&] { fillList(Box(b), {}); });
  if (event->type() == QEvent::KeyPress) {
    QWidget* focus = focusedReceiver(this, watched);
    // Returning true ends the event, so the focused control and QDialog's own handling of Enter
    // and Escape do not act on the key a second time.
    if (focus && handleKey(static_cast<QKeyEvent*>(event), focus)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormCinsAra::handleKey(QKeyEvent* key, QWidget* focus) {
  // Enter on the number pad carries the keypad modifier; without removing it the key would fail
  // the test for "no modifier" and be ignored.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool inGrid = focus == DBGrid1->view() || DBGrid1->isAncestorOf(focus);
  // The key counts as handled even when the action failed, since guard has dealt with the failure
  // and the key must not go on to the control.
  const auto act = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  if (mods == Qt::AltModifier && key->key() == Qt::Key_B) return act([this] { Edit2->setFocus(); });
  if (mods == Qt::ControlModifier && key->key() == Qt::Key_F1) return act([this] { StokHareketleriClick(); });
  if (mods == Qt::ShiftModifier && key->key() == Qt::Key_F2) return act([this] { DigerDovizClick(); });
  if (mods != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (inGrid) return act([this] { done(QDialog::Accepted); });
      return act([this, focus] { enterPressed(focus); });
    case Qt::Key_Escape: return act([this] { done(QDialog::Rejected); });
    case Qt::Key_Tab:
      // Tab after a complete barcode looks it up and stays in the box with the text selected,
      // ready to be overwritten by the next scan. With an empty box or a "%" text it moves on as
      // usual.
      if (focus == Edit2 && !Edit2->text().isEmpty() && !Edit2->text().endsWith(QLatin1Char('%')))
        return act([this] {
          Barkod_Ara();
          Edit2->selectAll();
        });
      return false;
    case Qt::Key_F11: return act([this] { Listele(); });
    case Qt::Key_F3: return act([this] { Ayrintili_Ara(); });
    case Qt::Key_F9: return act([this] { Aciklamada_Ara(); });
    case Qt::Key_F8: return act([this] { BitBtn5Click(); });
    case Qt::Key_F5: return act([this] { BitBtn6Click(); });
    case Qt::Key_F12: return act([this] { BitBtn7Click(); });
    case Qt::Key_F4: return act([this] { BitBtn8Click(); });
    case Qt::Key_F6: return act([this] { BitBtn11Click(); });
    case Qt::Key_F7: return act([this] { OzellikleriClick(); });
    case Qt::Key_F10: return act([this] { DetayAciklamaAraClick(); });
    case Qt::Key_F1: return act([this] { StokDetayClick(); });
    default: break;
  }
  // From here on the arrows are left to the grid, which moves its current row with them.
  if (inGrid) return false;
  if (key->key() == Qt::Key_Up && qobject_cast<QLineEdit*>(focus)) return act([this] { focusPreviousChild(); });
  if (key->key() == Qt::Key_Down && qobject_cast<QLineEdit*>(focus)) {
    const bool criterion = focusedBox() != NoBox;
    // Down leads from a criterion box straight into the list when it has rows; from other edits,
    // or with nothing listed, it goes to the next control.
    return act([this, criterion] {
      if (criterion && TableCinsAra.active() && !TableCinsAra.isEmpty())
        DBGrid1->view()->setFocus();
      else
        focusNextChild();
    });
  }
  return false;
}

// Enter in the window: a scanned barcode is looked up first. A text left
// in the barcode box keeps the browser open, and the picker too unless
// Sistem.Cins_Ara_Barkod asks it to return the scanned card at once;
// otherwise the window closes, with OK when a list is open.
void TFormCinsAra::enterPressed(QWidget* focus) {
  if (focus == Edit2 && !Edit2->text().isEmpty()) {
    Barkod_Ara();
    // The box already has the focus, so this causes no new FocusIn and the text is not emptied;
    // the test below depends on it still being there.
    Edit2->setFocus();
    Edit2->selectAll();
  }
  // With a scanned text left, the browser stays open in any case, and the picker closes only when
  // the setting is "True". An unknown barcode has closed the list, so the picker then ends as
  // rejected.
  if (!Edit2->text().isEmpty() && (browser() || setting(L("Cins_Ara_Barkod")) != L("True"))) return;
  done(TableCinsAra.active() ? QDialog::Accepted : QDialog::Rejected);
}
