/*
 * Searches the chart of accounts and shows the result both as a list and as a tree. The searches
 * run through reopen on the shared DataModule1->TableFis_Kodu, not on a private query, so the
 * chosen account is simply the row that dataset stands on when the dialog is accepted. A listener
 * on the dataset ties the parts together: opening or closing it rebuilds the tree, and moving in
 * it recomputes the totals. In the other direction, a click in the tree moves the dataset. Two
 * flags, filling_ and treeDetached_, hold the listener's work back while the rows are walked or
 * the account card is open.
 */
#include "accounts/Kart_Ara.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/Fis_Tanim.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

TFormKart_Ara* FormKart_Ara = nullptr;

namespace {

// The searches of the boxes start at three characters.
constexpr int kMinSearch = 3;

}  // namespace

TFormKart_Ara::TFormKart_Ara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormKart_Ara"));
  setWindowTitle(L("Kart Ara"));
  resize(760, 640);
  FormKart_Ara = this;
  // The totals have a query of their own, so summing does not disturb the position in the shared
  // chart.
  ADOQueryHesap_ = std::make_unique<Dataset>(&DataModule1->ADOZNT);
  ADOQueryHesap_->name = L("ADOQueryHesap");

  auto* layout = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  // Takes the member pointer by reference: each call creates the box, stores it in the member and
  // adds it after its caption.
  const auto box = [&](QLineEdit*& edit, const char* name, const char* caption) {
    search->addWidget(new QLabel(L(caption), this));
    edit = new QLineEdit(this);
    edit->setMinimumWidth(100);
    edit->setObjectName(L(name));
    edit->installEventFilter(this);
    search->addWidget(edit, 1);
  };
  box(Edit4, "Edit4", "Kod Aralığı");
  box(Edit1, "Edit1", "Hesap Kodu");
  box(Edit2, "Edit2", "Hesap Adı");
  box(Edit3, "Edit3", "Grubu");
  BitBtn2 = new QPushButton(L("Listele (F11)"), this);
  BitBtn2->setObjectName(L("BitBtn2"));
  search->addWidget(BitBtn2);
  layout->addLayout(search);

  auto* body = new QHBoxLayout;
  dxDBTreeList1 = new QTreeWidget(this);
  dxDBTreeList1->setObjectName(L("dxDBTreeList1"));
  dxDBTreeList1->setHeaderLabels({L("Hesap Kodu")});
  dxDBTreeList1->setStyleSheet(L("QTreeView::item:selected { background: #0000ff; color: white; }"));
  body->addWidget(dxDBTreeList1, 1);

  auto* right = new QVBoxLayout;
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setDataset(&DataModule1->TableFis_Kodu);
  dxDBGrid1->setColumns({GridColumn{L("Kod"), L("Hesap Kodu"), 130}, GridColumn{L("Kod_Adi"), L("Hesap Adı"), 240},
                         GridColumn{L("Bilanco"), L("Grubu"), 170}});
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setFilterBarVisible(true);
  dxDBGrid1->setMinimumHeight(489);
  right->addWidget(dxDBGrid1, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(L("Panel1"));
  auto* panel = new QHBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  const auto total = [&](QLabel*& label, const char* name, const char* caption) {
    panel->addWidget(new QLabel(L(caption), Panel1));
    label = new QLabel(Panel1);
    label->setObjectName(L(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    panel->addWidget(label, 1);
  };
  total(LabelBorc, "LabelBorc", "Borç");
  total(LabelAlacak, "LabelAlacak", "Alacak");
  total(LabelKalan, "LabelKalan", "Kalan");
  Panel1->setVisible(false);
  right->addWidget(Panel1);
  body->addLayout(right, 2);
  layout->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("Hesaplarını Göster"));
  SpeedButton1->setCheckable(true);
  buttons->addWidget(SpeedButton1);
  BitBtn5 = new QPushButton(L("Hesap Kodu Ekle (F8)"), this);
  BitBtn6 = new QPushButton(L("Hesap Sil"), this);
  BitBtn1 = new QPushButton(L("Yazdır"), this);
  BitBtnOK = new QPushButton(L("OK"), this);
  BitBtniptal = new QPushButton(L("İptal"), this);
  BitBtn5->setObjectName(L("BitBtn5"));
  BitBtn6->setObjectName(L("BitBtn6"));
  BitBtn1->setObjectName(L("BitBtn1"));
  // The object names of OK and İptal differ from their members: a lookup by name finds them as
  // BitBtn3 and BitBtn4.
  BitBtnOK->setObjectName(L("BitBtn3"));
  BitBtniptal->setObjectName(L("BitBtn4"));
  buttons->addWidget(BitBtn5);
  buttons->addWidget(BitBtn6);
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtniptal);
  // With auto-default off, Enter in a search box does not press a button and so does not close the
  // dialog.
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn5, BitBtn6, BitBtnOK, BitBtniptal}) b->setAutoDefault(false);
  layout->addLayout(buttons);

  // The right button of "Yazdır" opens the designer.
  BitBtn1->setContextMenuPolicy(Qt::CustomContextMenu);
  connectGuarded(BitBtn1, &QWidget::customContextMenuRequested, this, [this] { Tasarla(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { Yazdir(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { Listele(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { HesapEkle(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { HesapSil(); });
  connect(SpeedButton1, &QToolButton::toggled, this, [this](bool down) {
    Panel1->setVisible(down);
    dxDBGrid1->setMinimumHeight(down ? 489 : 539);
    // Hesapla reads the button's state itself: it sums when the button is down and clears the
    // labels when it is up.
    guard([this] { Hesapla(); });
  });
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtniptal, &QPushButton::clicked, this, &QDialog::reject);
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
  dxDBGrid1->view()->installEventFilter(this);
  dxDBTreeList1->installEventFilter(this);
  connect(dxDBTreeList1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The chart may have moved on in the grid while this item stayed current in the tree, in which
    // case currentItemChanged does not fire; so the chart is put on the item before accepting.
    guard([&] { treeClicked(item); });
    accept();
  });
  connect(dxDBTreeList1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { guard([&] { treeClicked(item); }); });
  connectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connectGuarded(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
  connectGuarded(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
  connectGuarded(Edit4, &QLineEdit::textChanged, this, [this] { Edit4Change(); });

  // The tree follows every opening of the chart; the totals follow the
  // current account.
  listener_ = DataModule1->TableFis_Kodu.addListener([this](DataEvent e, Field*) {
    // On Closed the chart is no longer active, so fillTree just empties the tree.
    if (e == DataEvent::Opened || e == DataEvent::Closed) fillTree();
    // While fillTree walks the rows, filling_ suppresses the totals; otherwise each step of the
    // walk would run a Sum query.
    if (!filling_ && (e == DataEvent::Scrolled || e == DataEvent::Opened)) guard([this] { Hesapla(); });
  });
}

TFormKart_Ara::~TFormKart_Ara() {
  // The chart belongs to the data module and can outlive this window, so the listener, which holds
  // this, must be taken off. At shutdown the data module may already be gone.
  if (DataModule1) DataModule1->TableFis_Kodu.removeListener(listener_);
  if (FormKart_Ara == this) FormKart_Ara = nullptr;
}

void TFormKart_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing lists by what Edit1 holds, so an empty box brings the whole chart.
  guard([this] { Ara(); });
  Edit1->setFocus();
}

// The common way of the searches to change the rows. While a row of the chart is being edited the
// request is dropped without a message, because closing the dataset would break into that edit.
// Parameters are set after the statement that names them and before opening; closing and opening
// notify the listener, which rebuilds the tree.
void TFormKart_Ara::reopen(const QString& sql, const SqlParams& params) {
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (chart.editing()) return;
  chart.close();
  chart.setSql(sql);
  for (const auto& p : params) chart.setParam(p.first, p.second);
  chart.open();
}

// Unlike Edit1Change, takes the text as typed and has no minimum length. For "120", N is 3 and the
// first three characters of each Kod are compared, so 120 and longer codes beginning with it are
// listed.
void TFormKart_Ara::Ara() {
  const QString text = Edit1->text();
  if (text.isEmpty())
    reopen(L("Select * From Fis_Kodl Order By Kod"), {});
  else  // a prefix compare: "%" and "_" in the search are plain characters
    reopen(L("Select * From Fis_Kodl Where substr(Kod, 1, :N) = :Kod Order By Kod"),
           {{L("N"), int(text.size())}, {L("Kod"), text}});
}

void TFormKart_Ara::Edit1Change() {
  lastBox_ = Edit1;
  const QString kod = formatAccountCode(Edit1->text());
  // The length is measured after formatting. A shorter text leaves the present rows listed instead
  // of widening the search.
  if (kod.size() < kMinSearch) return;
  // With a lower end the box is the upper end of the range.
  if (!Edit4->text().isEmpty()) {
    Edit4Change();
    return;
  }
  reopen(L("Select * From Fis_Kodl Where substr(Kod, 1, :N) = :Kod Order By Kod"),
         {{L("N"), int(kod.size())}, {L("Kod"), kod}});
}

// Serves both ends of the range, as Edit1Change calls it too. The minimum length applies to the
// lower end only. Both ends are inclusive, and an empty Edit1 leaves the range open upwards: from
// 120 alone, 120 and the codes sorted after it are listed.
void TFormKart_Ara::Edit4Change() {
  const QString from = formatAccountCode(Edit4->text());
  if (from.size() < kMinSearch) return;
  const QString to = formatAccountCode(Edit1->text());
  if (to.isEmpty())
    reopen(L("Select * From Fis_Kodl Where Kod>=:Kod1 Order By Kod"), {{L("Kod1"), from}});
  else
    reopen(L("Select * From Fis_Kodl Where Kod>=:Kod1 and Kod<=:Kod2 Order By Kod"),
           {{L("Kod1"), from}, {L("Kod2"), to}});
}

// This search sorts by name, not by code, so a sub-account can come before its parent; fillTree
// copes with that order.
void TFormKart_Ara::Edit2Change() {
  lastBox_ = Edit2;
  const QString ad = Edit2->text();
  if (ad.size() < kMinSearch) return;
  reopen(L("Select * From Fis_Kodl Where Kod_Adi Like :Ad ESCAPE '!' Order By Kod_Adi"),
         {{L("Ad"), Dialect::likePrefix(ad)}});
}

// Searches the column the grid shows as "Grubu", by its beginning, and sorts by code.
void TFormKart_Ara::Edit3Change() {
  lastBox_ = Edit3;
  const QString grup = Edit3->text();
  if (grup.size() < kMinSearch) return;
  reopen(L("Select * From Fis_Kodl Where Bilanco Like :Grup ESCAPE '!' Order By Kod"),
         {{L("Grup"), Dialect::likePrefix(grup)}});
}

// F11 leaves the focus in the box, so the focused box decides. A click on the button can move the
// focus there, and then lastBox_, the box last changed, stands in. The three-character minimum
// does not apply, so this is the way to search for a shorter text.
void TFormKart_Ara::Listele() {
  QWidget* focus = QApplication::focusWidget();
  QLineEdit* from = focus == Edit1 || focus == Edit2 || focus == Edit3 ? static_cast<QLineEdit*>(focus) : lastBox_;
  if (from == Edit2)
    reopen(L("Select * From Fis_Kodl Where Kod_Adi Like :Ad ESCAPE '!' Order By Kod_Adi"),
           {{L("Ad"), Dialect::likePrefix(Edit2->text())}});
  else if (from == Edit3)
    reopen(L("Select * From Fis_Kodl Where Bilanco Like :Grup ESCAPE '!' Order By Kod"),
           {{L("Grup"), Dialect::likePrefix(Edit3->text())}});
  else
    Ara();
}

// Runs on each move in the chart, so it first checks whether totals are wanted and an account is
// there; if not, it closes the query and clears the labels, leaving no sums of an earlier account.
void TFormKart_Ara::Hesapla() {
  Dataset& q = *ADOQueryHesap_;
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (!SpeedButton1->isChecked() || !chart.active() || chart.isEmpty()) {
    q.close();
    LabelBorc->clear();
    LabelAlacak->clear();
    LabelKalan->clear();
    return;
  }
  // The account with all its sub-accounts: the code is a prefix, its "%"
  // and "_" plain characters.
  q.close();
  q.setSql(L("Select Sum(Borc) As Borc, Sum(Alacak) As Alacak From Fis_Alt Where Kod Like :Kod ESCAPE '!'"));
  q.setParam(L("Kod"), Dialect::likePrefix(textOf(chart, L("Kod"))));
  // An aggregate without Group By returns one row even when no movement matches, so the fields are
  // read without a check for an empty result.
  q.open();
  const double borc = q.field(L("Borc")).asFloat();
  const double alacak = q.field(L("Alacak")).asFloat();
  const QString mask = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  LabelBorc->setText(displayformat::formatNumber(mask, borc));
  LabelAlacak->setText(displayformat::formatNumber(mask, alacak));
  const double kalan = borc - alacak;
  // The sign is shown as a letter: Borc 1500 and Alacak 2000 give -500, displayed as 500 with (A).
  // A zero balance takes (B).
  LabelKalan->setText(kalan >= 0 ? displayformat::formatNumber(L("#.0,0"), kalan) + L(" (B)")
                                 : displayformat::formatNumber(L("#.0,0"), -kalan) + L(" (A)"));
}

void TFormKart_Ara::HesapEkle() {
  // The card works on the chart's dataset; the tree waits until it is back.
  treeDetached_ = true;
  WindowRequest request;
  request.windowClass = L("TFormFis_Tanim");
  request.mode = L("Yeni");
  request.extra.insert(L("Label10"), L("Modal"));
  request.showing = Showing::Modal;
  request.owner = this;
  struct Attach {
    TFormKart_Ara* self;
    // Takes effect when windows::exec throws: the flag is reset on the way out, and the tree does
    // not stay detached.
    ~Attach() { self->treeDetached_ = false; }
  } attach{this};
  const bool saved = windows::exec(request) == QDialog::Accepted;
  // The card leaves the chart on the new account alone: the search is
  // listed again (which fills the tree), standing on that account.
  Dataset& chart = DataModule1->TableFis_Kodu;
  // Read before Listele, which reopens the chart and loses the position. A card that was not
  // accepted gives an empty code, and then no account is looked up.
  const QString kod = saved && chart.active() ? textOf(chart, L("Kod")) : QString();
  // Has to come before Listele; with the flag still set, fillTree would return at once and the
  // tree would keep its old items.
  treeDetached_ = false;
  Listele();
  if (!kod.isEmpty()) chart.locate(L("Kod"), kod);
}

// Static in the account card's class, so it works without a card window being created.
void TFormKart_Ara::HesapSil() { TFormFis_Tanim::HesapSil(); }

namespace {

// A template in the folder set as Fatura_Yol takes precedence over the shipped one. If neither
// loads, the result is empty and the callers do nothing.
std::optional<Report> chartReport() {
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Fis_Kodl.frf"));
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Fis_Kodl.kreport")));
  return report;
}

}  // namespace

void TFormKart_Ara::Yazdir() {
  std::optional<Report> report = chartReport();
  if (!report) return;
  // The report runs on the chart as it is now listed, so a narrowed search prints only its own
  // rows.
  report->setDataset(&DataModule1->TableFis_Kodu);
  report->preview(this);
}

void TFormKart_Ara::Tasarla() {
  std::optional<Report> report = chartReport();
  if (!report) return;
  report->setDataset(&DataModule1->TableFis_Kodu);
  // Designs the same template that Yazdir would print, as both get it from chartReport.
  report->design(this);
}

void TFormKart_Ara::fillTree() {
  // Returns before clearing, so the old tree stays visible while the card uses the chart.
  if (treeDetached_) return;
  // Clearing the tree and setting its current item would emit currentItemChanged, and treeClicked
  // would then move the chart in the middle of the rebuild.
  const QSignalBlocker quiet(dxDBTreeList1);
  dxDBTreeList1->clear();
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (!chart.active() || chart.isEmpty()) return;
  // Every row under its parent (Alt_Tbl); a row whose parent is not listed
  // stands at the top.
  struct Row {
    QString kod, ad, parent;
  };
  QVector<Row> rows;
  filling_ = true;
  // The walk moves the shared cursor, which the grid shows too, so the position is kept and
  // restored afterwards.
  const Bookmark at = chart.bookmark();
  for (chart.first(); !chart.eof(); chart.next())
    rows.append({textOf(chart, L("Kod")), textOf(chart, L("Kod_Adi")), textOf(chart, L("Alt_Tbl"))});
  if (chart.bookmarkValid(at)) chart.gotoBookmark(at);
  filling_ = false;
  QHash<QString, QTreeWidgetItem*> items;
  // Items are created in a first pass and linked in a second, so a child finds its parent even
  // when it is listed earlier.
  for (const Row& r : rows) {
    auto* item = new QTreeWidgetItem({r.kod + L("  ") + r.ad});
    // The displayed text also holds the name; treeClicked needs the bare code to locate the row.
    item->setData(0, Qt::UserRole, r.kod);
    items.insert(r.kod, item);
  }
  for (const Row& r : rows) {
    // A row naming itself as parent goes to the top instead of under itself. An unlisted parent
    // gives nullptr: 120.01 with parent 120 stands under 120 if that is listed, otherwise at the
    // top.
    QTreeWidgetItem* parent = r.parent != r.kod ? items.value(r.parent) : nullptr;
    if (parent)
      parent->addChild(items.value(r.kod));
    else
      dxDBTreeList1->addTopLevelItem(items.value(r.kod));
  }
  // The tree opens on the main accounts with their first sub-accounts shown,
  // and with the branch of the current account open.
  for (int i = 0; i < dxDBTreeList1->topLevelItemCount(); ++i) dxDBTreeList1->topLevelItem(i)->setExpanded(true);
  if (QTreeWidgetItem* current = items.value(textOf(chart, L("Kod")))) {
    for (QTreeWidgetItem* up = current->parent(); up; up = up->parent()) up->setExpanded(true);
    dxDBTreeList1->setCurrentItem(current);
  }
}

// The item is null when the tree has no current one. Moving the chart notifies the listener, which
// brings the totals up to date.
void TFormKart_Ara::treeClicked(QTreeWidgetItem* item) {
  if (!item) return;
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (chart.editing()) return;
  chart.locate(L("Kod"), item->data(0, Qt::UserRole));
}

bool TFormKart_Ara::eventFilter(QObject* watched, QEvent* event) {
  // Up or Down in a search box moves to the list.
  if (event->type() == QEvent::KeyPress &&
      (watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit4)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // The key is used up by the change of focus; a further press moves within the list.
      dxDBGrid1->view()->setFocus();
      return true;
    }
  }
  // Enter in the list or the tree picks the account, as a double click does.
  if (event->type() == QEvent::KeyPress && (watched == dxDBGrid1->view() || watched == dxDBTreeList1)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The grid may have moved the chart since the tree item became current, so the chart is set
      // to it again before accepting.
      if (watched == dxDBTreeList1) guard([this] { treeClicked(dxDBTreeList1->currentItem()); });
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Receives keys the focused widget has not used. F11 and F8 end here and are not passed on; other
// keys, such as Esc, keep their meaning in QDialog.
void TFormKart_Ara::keyPressEvent(QKeyEvent* event) {
  // The command keys act outside the list.
  const bool inList = dxDBGrid1->isAncestorOf(QApplication::focusWidget());
  if (!inList && event->key() == Qt::Key_F11) {
    guard([this] { Listele(); });
    return;
  }
  if (!inList && event->key() == Qt::Key_F8) {
    guard([this] { HesapEkle(); });
    return;
  }
  QDialog::keyPressEvent(event);
}
