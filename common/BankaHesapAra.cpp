/*
 * Lets the user find a bank account by number, bank or branch and shows the debit, credit and
 * balance of the row the grid stands on. A change in a search box reopens TableBankaHesap with
 * that box's condition, and the dataset's events then make showTotals() query the sums again. The
 * lists offered in the boxes are refilled with signals blocked, so a refill does not start another
 * search. The constructor connects all this before FormCreate() loads the first data, and the
 * destructor undoes it before the datasets go.
 */
#include "common/BankaHesapAra.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormBankaHesapAra* FormBankaHesapAra = nullptr;

namespace {

const QString kTable = QStringLiteral("Hesap_No");

// The texts of the first column of a statement's rows, each once, without
// the empty ones.
QStringList textsOf(Connection& c, const QString& sql, const SqlParams& params = {}) {
  QStringList out;
  QSqlQuery& q = c.run(sql, params);
  // Empty texts and repeats are left out while the statement's order is kept. Values are copied
  // before the query is released.
  while (q.next()) {
    const QString t = q.value(0).toString();
    if (!t.isEmpty() && !out.contains(t)) out << t;
  }
  c.release(q);
  return out;
}

// Offers items in box without changing what it shows or telling anyone.
void offer(QComboBox* box, const QStringList& items) {
  // Without the blocker, clearing and refilling would send editTextChanged, and the handlers would
  // run a search for text nobody typed.
  const QSignalBlocker quiet(box);
  const QString shown = box->currentText();
  box->clear();
  box->addItems(items);
  // A text missing from the items gives index -1, which empties the edit line, so the text is put
  // back afterwards. With "12" typed and "100" and "120" offered, nothing is selected and "12"
  // stays.
  box->setCurrentIndex(items.indexOf(shown));
  box->setEditText(shown);
}

QComboBox* searchBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(L(name));
  box->setEditable(true);
  // With NoInsert, pressing Enter does not add the typed text to the offered items.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMaxVisibleItems(16);
  return box;
}

}  // namespace

TFormBankaHesapAra::TFormBankaHesapAra(QWidget* parent)
    : PickerDialog(parent),
      hesaplar_(std::make_unique<Dataset>()),
      totals_(std::make_unique<Dataset>()),
      TableBankaHesap(*hesaplar_) {
  setObjectName(L("FormBankaHesapAra"));
  setWindowTitle(L("Banka Hesap Ara"));
  setFixedSize(660, 470);
  setAutoEdit(this, false);  // the totals are only shown

  TableBankaHesap.name = L("TableBankaHesap");
  totals_->name = L("Toplamlar");
  if (DataModule1) {
    TableBankaHesap.setConnection(&DataModule1->ADOZNT);
    totals_->setConnection(&DataModule1->ADOZNT);
  }
  TableBankaHesap.setSql(L("Select * From Hesap_No"));
  // An account with debits of 500 and credits of 200 shows a Kalan of 300. There is no Group By,
  // so one row comes back even when nothing matches, with its sums null.
  totals_->setSql(
      L("Select Sum(Banka_Borc) As Borc,Sum(Banka_Alacak) As Alacak,\n"
        "Sum(Banka_Borc)-Sum(Banka_Alacak) As Kalan From Cari\n"
        "Where (Banka_Borc>0 or Banka_Alacak>0) and Hesap_no=:Hesap_no"));
  for (const char* f : {"Borc", "Alacak", "Kalan"}) totals_->field(L(f)).displayFormat = L("#,##0.00");

  auto* layout = new QVBoxLayout(this);
  auto* search = new QGridLayout;
  // The label is taken as a reference to the member pointer, so the call creates it, stores it and
  // places it above its box in the same column.
  const auto labelled = [this, search](int column, QLabel*& label, const char* labelName, const char* caption,
                                       QComboBox* box) {
    label = new QLabel(L(caption), this);
    label->setObjectName(L(labelName));
    label->setBuddy(box);
    search->addWidget(label, 0, column);
    search->addWidget(box, 1, column);
  };
  Edit1 = searchBox(this, "Edit1");
  ComboBox1 = searchBox(this, "ComboBox1");
  ComboBox2 = searchBox(this, "ComboBox2");
  labelled(0, Label1, "Label1", "Hesap No", Edit1);
  labelled(1, Label2, "Label2", "Banka", ComboBox1);
  labelled(2, Label3, "Label3", "Şube", ComboBox2);
  layout->addLayout(search);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns(4);
  columns[0] = GridColumn{L("Hesap_no"), L("Hesap No"), 150};
  columns[1] = GridColumn{L("Banka"), L("Banka"), 150};
  columns[2] = GridColumn{L("Sube"), L("Şube"), 130};
  columns[3] = GridColumn{L("IBAN_NO"), L("IBAN NO"), 190};
  for (GridColumn& c : columns) c.name = L("DBGrid1") + c.fieldName;
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(&TableBankaHesap);
  DBGrid1->setGroupPanelVisible(true);
  // Odd rows aqua, even rows the tooltip colour, the chosen row blue.
  DBGrid1->setRowColors(QColor(0x00, 0xFF, 0xFF), palette().color(QPalette::ToolTipBase));
  QPalette selected = DBGrid1->view()->palette();
  // Both groups are set so that the chosen row stays blue while the focus is in a search box.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    selected.setColor(g, QPalette::Highlight, QColor(0x00, 0x00, 0xFF));
    selected.setColor(g, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  }
  DBGrid1->view()->setPalette(selected);
  layout->addWidget(DBGrid1, 1);

  auto* totals = new QHBoxLayout;
  const auto total = [this, totals](QLabel*& label, const char* labelName, const char* caption, const char* field) {
    label = new QLabel(L(caption), this);
    label->setObjectName(L(labelName));
    auto* edit = new DBNumberEdit(this);
    edit->setObjectName(L(field));
    // Tab skips the totals, though they can still be clicked to copy a figure.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->bind(totals_.get(), L(field));
    label->setBuddy(edit);
    totals->addWidget(label);
    totals->addWidget(edit, 1);
    return edit;
  };
  Borc = total(Label4, "Label4", "Borç", "Borc");
  Alacak = total(Label5, "Label5", "Alacak", "Alacak");
  Kalan = total(Label6, "Label6", "Kalan", "Kalan");
  layout->addLayout(totals);

  BitBtn3 = namedButton(this, "BitBtn3", L("Hesap No Ekle (F8)"), ButtonFocus::Takes);
  addOkCancel(layout, BitBtn3);

  setTabOrder(Edit1, ComboBox1);
  setTabOrder(ComboBox1, ComboBox2);
  setTabOrder(ComboBox2, DBGrid1->view());
  setTabOrder(DBGrid1->view(), BitBtn3);
  setTabOrder(BitBtn3, BitBtn1);

  setList(DBGrid1);
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(Edit1, &QComboBox::editTextChanged, this, [this] { Edit1Change(); });
  connectGuarded(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });
  connectGuarded(ComboBox2, &QComboBox::editTextChanged, this, [this] { ComboBox2Change(); });
  // These events cover a move to another row as well as opening, closing and changed data, so the
  // totals follow the grid.
  listener_ = TableBankaHesap.addListener([this](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::Opened:
      case DataEvent::Closed:
      case DataEvent::Scrolled:
      case DataEvent::DataSetChanged: guard([this] { showTotals(); }); break;
      default: break;
    }
  });
  FormBankaHesapAra = this;
  // Comes last, so that the listener is already in place and the first opening fills the totals
  // too. Without the data module the dialog stays empty.
  if (DataModule1) guard([this] { FormCreate(); });
}

TFormBankaHesapAra::~TFormBankaHesapAra() {
  // A box left as the dialog goes may still change its text (an editable
  // box takes the item its text names): nobody listens any more.
  for (QComboBox* box : {Edit1, ComboBox1, ComboBox2}) box->disconnect(this);
  // The listener goes first, so letting the controls go below cannot start another totals query.
  // The grid and the number boxes are children deleted after the member datasets, so they must
  // drop them here.
  TableBankaHesap.removeListener(listener_);
  DBGrid1->setDataset(nullptr);
  for (DBNumberEdit* e : {Borc, Alacak, Kalan}) e->bind(nullptr);
  if (FormBankaHesapAra == this) FormBankaHesapAra = nullptr;
}

void TFormBankaHesapAra::FormCreate() {
  // The banks are offered before fillLists(), which reads ComboBox1 to decide how far to limit the
  // branches and account numbers.
  offer(ComboBox1, textsOf(DataModule1->ADOZNT, L("Select Banka From Banka Order By Banka")));
  fillLists();
  querylists::openAll(DataModule1->ADOZNT, kTable, TableBankaHesap, false);
  TableBankaHesap.first();
}

void TFormBankaHesapAra::fillLists() {
  Connection& c = DataModule1->ADOZNT;
  const QString banka = ComboBox1->currentText();
  // No bank means all branches and account numbers are offered; otherwise just those of the bank.
  // What the two boxes show is kept by offer() even when it is not among the new items.
  if (banka.isEmpty()) {
    offer(ComboBox2, textsOf(c, L("Select Sube From Sube Order By Sube")));
    offer(Edit1, textsOf(c, L("Select Hesap_no From Hesap_No Order By Hesap_no")));
  } else {
    const SqlParams p{{L("Banka"), banka}};
    offer(ComboBox2, textsOf(c, L("Select Sube From Sube Where Banka=:Banka Order By Sube"), p));
    offer(Edit1, textsOf(c, L("Select Hesap_no From Hesap_No Where Banka=:Banka Order By Hesap_no"), p));
  }
}

void TFormBankaHesapAra::narrow(const QString& column, const QString& text) {
  Connection& c = DataModule1->ADOZNT;
  // The condition holds the given column alone, so the box changed last decides what the grid
  // shows. Clearing a box brings back the full list.
  if (text.isEmpty())
    querylists::openAll(c, kTable, TableBankaHesap, false);
  else
    querylists::open(c, kTable, TableBankaHesap, {{column, text}}, false);
}

void TFormBankaHesapAra::Edit1Change() { narrow(L("Hesap_no"), Edit1->currentText()); }

void TFormBankaHesapAra::ComboBox1Change() {
  narrow(L("Banka"), ComboBox1->currentText());
  // The refill is silent, so the narrowing by bank just made is not replaced by one from the other
  // two boxes.
  fillLists();
}

void TFormBankaHesapAra::ComboBox2Change() { narrow(L("Sube"), ComboBox2->currentText()); }

void TFormBankaHesapAra::BitBtn3Click() {
  WindowRequest r{L("TFormBankaHesap")};
  r.askedBy = L("Banka Hesap Numarası");
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
  // The result of the dialog is not looked at: the accounts, banks and branches are read again
  // however it was closed.
  TableBankaHesap.close();
  TableBankaHesap.open();
  offer(ComboBox1, textsOf(DataModule1->ADOZNT, L("Select Banka From Banka Order By Banka")));
  fillLists();
}

void TFormBankaHesapAra::showTotals() {
  Dataset& t = *totals_;
  t.close();
  // Without a current row the account number is bound as null. An SQL comparison with null matches
  // nothing, so the totals come out blank instead of keeping the last account's figures.
  const bool on = TableBankaHesap.active() && !TableBankaHesap.isEmpty();
  t.setParam(L("Hesap_no"), on ? TableBankaHesap.value(L("Hesap_no")) : QVariant());
  t.open();
}

void TFormBankaHesapAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // The focus moves to the grid at the first show only; a later one leaves it where the user had
  // it.
  if (shown_) return;
  shown_ = true;
  DBGrid1->view()->setFocus();
}

bool TFormBankaHesapAra::keyOfDialog(QKeyEvent* event, QWidget*) {
  // The keypad flag is ignored, but F8 with Shift, Ctrl or Alt is not taken as the command.
  const bool f8 = event->key() == Qt::Key_F8 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!f8) return false;
  // F8 acts when it is let go, as the button's caption promises.
  if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat()) guard([this] { BitBtn3Click(); });
  // The press and the repeats of a held key are taken as well, so that nothing else acts on them;
  // isAutoRepeat() keeps a held key from opening the dialog several times.
  return true;
}

QVariant TFormBankaHesapAra::chosen() const { return rowOf(TableBankaHesap); }
