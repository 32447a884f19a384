/*
 * A modal search over the lines of one kind of cheque or note slip, which hands the picked line
 * back to its caller. The first show lists every line of the kind; the filter button or F11 then
 * rebuilds the query from the boxes, and a grid bound to the same dataset shows the result. Enter,
 * F2 or a double click accepts the current row, and done() leaves it in the dialog's "choice"
 * property, where the caller reads it after the dialog closes. The key filter installed on the
 * controls drives most of this from the keyboard.
 */
#include "cheques/CekSenetAra.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// One row per line of the kind's slips, with its slip and its card; the
// account's name comes from the account register.
const char* const kSelect =
    "Select Cek_Senet.Tarih,Cek_Senet_Alt.Car_Kod,Cek_Senet_Alt.PortFoy As Portfoy,\n"
    "Portfoy.Vade,Portfoy.Tutar,Portfoy.Doviz,Cek_Senet_Alt.Islem_Turu,\n"
    "Portfoy.Kayit_No As Islem_Kayit_No,Cek_Senet_Alt.Kayit_No,Cek_Senet.Kayit_no As C_Kayit_No,\n"
    "(Select Max(Cari_Kod.Ad) From Cari_Kod Where Cari_Kod.Cari_Kod=Cek_Senet_Alt.Car_Kod) As Ad,\n"
    "(Select Max(Cari_Kod.Soyad) From Cari_Kod Where Cari_Kod.Cari_Kod=Cek_Senet_Alt.Car_Kod) As Soyad\n"
    "From Cek_Senet_Alt\n"
    "Join Cek_Senet On Cek_Senet.Kayit_no=Cek_Senet_Alt.Islem_No\n"
    "Join Portfoy On Portfoy.Portfoy=Cek_Senet_Alt.PortFoy\n"
    "Where Cek_Senet.Islem_Turu=:Islem_Turu";
// Kept apart from kSelect, whose open Where takes further "and" conditions first. The line's own
// number breaks ties, so a document that appears twice on one day keeps a fixed order.
const char* const kOrder = "\nOrder By Cek_Senet.Tarih,Cek_Senet_Alt.PortFoy,Cek_Senet_Alt.Kayit_No";

// The values are the indexes of ComboBox1's items, so a change in the order of either must be made
// in both.
enum DateChoice { Onemsiz = 0, SlipDate = 1, DueDate = 2 };

}  // namespace

// Tells which document kind a slip kind is limited to; empty means no limit. The combined kinds
// are tested first because they too begin with "Çek": "Çek-Senet Ödeme" would otherwise come out
// as "Çek" and its notes be reported as mistakes.
QString TFormCekSenetAra::documentKindOf(const QString& slipKind) {
  if (slipKind.startsWith(L("Çek-Senet")) || slipKind.startsWith(L("Çek Senet"))) return {};
  if (slipKind.startsWith(L("Çek"))) return L("Çek");
  if (slipKind.startsWith(L("Senet"))) return L("Senet");
  return {};
}

// QueryCekSenetAra is a reference to the dataset list_ owns, so list_ has to be initialised before
// it.
TFormCekSenetAra::TFormCekSenetAra(const QString& kind, const QString& caption, QWidget* parent)
    : QDialog(parent), list_(std::make_unique<Dataset>()), QueryCekSenetAra(*list_), kind_(kind) {
  setObjectName(L("FormCekSenetAra"));
  setWindowTitle(caption.isEmpty() ? kind + L(" Ara") : caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  resize(960, 480);

  QueryCekSenetAra.name = L("QueryCekSenetAra");
  if (DataModule1) QueryCekSenetAra.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QGridLayout;
  auto* cariLabel = new QLabel(L("&Cari Kod"), this);
  Edit1 = upperCaseEdit(this, "Edit1");
  cariLabel->setBuddy(Edit1);
  Edit2 = upperCaseEdit(this, "Edit2");
  Edit2->setReadOnly(true);
  // The name box can be clicked into but is skipped by Tab, as only the picker fills it.
  Edit2->setFocusPolicy(Qt::ClickFocus);
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(L("SpeedButton2"));
  SpeedButton2->setText(L("..."));
  SpeedButton2->setFocusPolicy(Qt::NoFocus);
  boxes->addWidget(cariLabel, 0, 0);
  boxes->addWidget(Edit1, 0, 1);
  boxes->addWidget(Edit2, 0, 2);
  boxes->addWidget(SpeedButton2, 0, 3);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->addItems({L("Önemsiz"), L("Tarih"), L("Vade Tarihi")});
  ComboBox1->setCurrentIndex(Onemsiz);
  DateTimePicker1 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(L("DateTimePicker1"));
  DateTimePicker2 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker2->setObjectName(L("DateTimePicker2"));
  boxes->addWidget(ComboBox1, 1, 0);
  boxes->addWidget(DateTimePicker1, 1, 1);
  boxes->addWidget(DateTimePicker2, 1, 2);

  auto* portfoyLabel = new QLabel(L("&Portföy"), this);
  Edit3 = upperCaseEdit(this, "Edit3");
  portfoyLabel->setBuddy(Edit3);
  boxes->addWidget(portfoyLabel, 2, 0);
  boxes->addWidget(Edit3, 2, 1);
  layout->addLayout(boxes);

  auto* commands = new QHBoxLayout;
  SpeedButton1 = new QPushButton(L("Filitrele (F11)"), this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  BitBtn1 = new QPushButton(L("Kapat (Esc)"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  // Push buttons in a QDialog are auto-default and would answer Enter with a click; here Enter has
  // to mean "take this row".
  for (QPushButton* b : {SpeedButton1, BitBtn1}) b->setAutoDefault(false);
  commands->addWidget(SpeedButton1);
  commands->addStretch(1);
  commands->addWidget(BitBtn1);
  layout->addLayout(commands);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const QString priceFormat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  // Only what the user reads. Kayit_No, Islem_Kayit_No and C_Kayit_No stay in the dataset without
  // a column, for the row colours and the choice.
  const struct {
    const char *field, *caption;
    int width;
  } columns[] = {
      {"Tarih", "Tarih", 100},       {"Portfoy", "Portföy", 100},  {"Vade", "Vade Tarihi", 100},
      {"Car_Kod", "Cari Kod", 100},  {"Ad", "Ad", 120},            {"Soyad", "Soyad", 120},
      {"Tutar", "Tutar", 100},       {"Islem_Turu", "İşlem Türü", 160},
  };
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    if (g.fieldName == L("Tutar")) g.displayFormat = priceFormat;
    g.width = c.width;
    g.name = L("dxDBGrid1") + g.fieldName;
    grid << g;
  }
  dxDBGrid1->setColumns(grid);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setDataset(&QueryCekSenetAra);
  // A line whose card has moved on since (it is no longer the card's last
  // movement) stands out on red.
  const auto movedOn = [this](int row) {
    Dataset& q = QueryCekSenetAra;
    // The grid may ask for colours while the list is closed or being reopened, so the row is
    // checked before any value is read.
    if (!q.active() || row < 0 || row >= q.recordCount()) return false;
    return q.valueAt(row, q.field(L("Kayit_No")).index()).toLongLong() !=
           q.valueAt(row, q.field(L("Islem_Kayit_No")).index()).toLongLong();
  };
  dxDBGrid1->setRowBackground([movedOn](int row) { return movedOn(row) ? QColor(Qt::red) : QColor(); });
  dxDBGrid1->setRowTextColor([this, movedOn](int row) {
    return movedOn(row) ? palette().color(QPalette::Base) : QColor();
  });
  // Whole rows selected, the selected one on blue.
  QTableView* view = dxDBGrid1->view();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  QPalette selected = view->palette();
  // The inactive group is set as well, so the selected row stays blue while another window, such
  // as the account picker, is in front.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    selected.setColor(g, QPalette::Highlight, QColor(0x00, 0x00, 0xFF));
    selected.setColor(g, QPalette::HighlightedText, selected.color(g, QPalette::Base));
  }
  view->setPalette(selected);
  layout->addWidget(dxDBGrid1, 1);

  setTabOrder(Edit1, ComboBox1);
  setTabOrder(ComboBox1, DateTimePicker1);
  setTabOrder(DateTimePicker1, DateTimePicker2);
  setTabOrder(DateTimePicker2, Edit3);
  setTabOrder(Edit3, dxDBGrid1->view());

  // The filter sits on each control because a focused box or grid gets its keys before the dialog
  // does and may use them up.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, ComboBox1, DateTimePicker1, DateTimePicker2, Edit3,
                                                    SpeedButton1, BitBtn1, dxDBGrid1->view()})
    w->installEventFilter(this);

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

// The grid is a child widget, deleted by the base class only after this class's members are gone.
// It must let go of the dataset here, before list_ destroys it.
TFormCekSenetAra::~TFormCekSenetAra() { dxDBGrid1->setDataset(nullptr); }

// The unfiltered list: whatever the boxes hold is ignored, and only the slip kind limits the rows.
void TFormCekSenetAra::reopenAll() {
  QueryCekSenetAra.close();
  QueryCekSenetAra.setSql(L(kSelect) + L(kOrder));
  QueryCekSenetAra.setParam(L("Islem_Turu"), kind_);
  QueryCekSenetAra.open();
}

// Conditions and their parameters are gathered side by side, and the open list is touched only at
// the end, so a refused document number leaves the previous result on screen.
void TFormCekSenetAra::SpeedButton1Click() {
  QString sql = L(kSelect);
  QVector<QPair<QString, QVariant>> params;
  params.append({L("Islem_Turu"), kind_});
  const QString cari = Edit1->text();
  // The account code must match in full, unlike the document number below, which matches by its
  // beginning.
  if (!cari.isEmpty()) {
    sql += L("\nand Cek_Senet_Alt.Car_Kod=:Car_Kod");
    params.append({L("Car_Kod"), cari});
  }
  // Whole days: the last day up to its end.
  const QDateTime from(DateTimePicker1->date(), QTime(0, 0));
  // The end is exclusive: with 5 March in both boxes the range runs from 5 March 00:00 to before 6
  // March 00:00, so a slip stamped 17:30 that day is found. A first date later than the second
  // finds nothing.
  const QDateTime to(DateTimePicker2->date().addDays(1), QTime(0, 0));
  if (ComboBox1->currentIndex() == SlipDate) {
    sql += L("\nand Cek_Senet.Tarih>=:Tarih1 and Cek_Senet.Tarih<:Tarih2");
    params.append({L("Tarih1"), from});
    params.append({L("Tarih2"), to});
  } else if (ComboBox1->currentIndex() == DueDate) {
    sql += L("\nand Portfoy.Vade>=:Vade1 and Portfoy.Vade<:Vade2");
    params.append({L("Vade1"), from});
    params.append({L("Vade2"), to});
  }
  const QString portfoy = Edit3->text();
  if (!portfoy.isEmpty()) {
    // A whole number of a card of the other document kind is a mistake the
    // user should hear about rather than an empty list.
    const QString wanted = documentKindOf(kind_);
    if (!wanted.isEmpty() && DataModule1) {
      const QString found =
          DataModule1->ADOZNT
              .scalar(L("Select Evrak_Turu From Portfoy Where Portfoy=:Portfoy"), {{L("Portfoy"), portfoy}})
              .toString();
      // Nothing found is no mistake: the text may be just the beginning of a number, which the
      // like condition below handles.
      if (!found.isEmpty() && found != wanted) {
        dialogs::warning(L("\"") + portfoy + L("\" Numaralı Evrak Bir ") + found + L(" Evrakıdır; ") + kind_ +
                             L(" Bordrolarında Yalnız ") + wanted + L(" Evrakları Aranır...!"),
                         L("Evrak Türü"));
        Edit3->setFocus();
        Edit3->selectAll();
        return;
      }
    }
    // The '!' here has to be the same escape character that Dialect::likePrefix puts into the
    // pattern.
    sql += L("\nand Cek_Senet_Alt.PortFoy like :Portfoy ESCAPE '!'");
    params.append({L("Portfoy"), Dialect::likePrefix(portfoy)});
  }
  sql += L(kOrder);
  QueryCekSenetAra.close();
  QueryCekSenetAra.setSql(sql);
  for (const auto& p : params) QueryCekSenetAra.setParam(p.first, p.second);
  QueryCekSenetAra.open();
}

// Fills the account boxes only; the list changes at the next filter run. A cancelled picker leaves
// the row empty, so both boxes are cleared and the account no longer limits the search.
void TFormCekSenetAra::SpeedButton2Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  Edit2->setText(ok ? row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString() : QString());
  Edit1->setText(row.value(L("Cari_Kod")).toString());
}

// Accept, reject and the close button all end here. The property is set before the base call ends
// the modal loop, and a cancel stores an invalid value, so no earlier choice survives.
void TFormCekSenetAra::done(int result) {
  QVariant choice;
  if (result == QDialog::Accepted) {
    choice = rowAsChoice(QueryCekSenetAra);
    // An empty list chooses slip 0, which the slip does not find.
    if (!choice.isValid()) choice = QVariantMap{{L("C_Kayit_No"), 0}, {L("Kayit_No"), 0}};
  }
  setProperty("choice", choice);
  QDialog::done(result);
}

// Returning true consumes the key. Enter accepts from the filter boxes too, so typing a number and
// pressing Enter takes the grid's current row without filtering; F11 filters.
bool TFormCekSenetAra::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int k = static_cast<QKeyEvent*>(event)->key();
  QTableView* view = dxDBGrid1->view();
  switch (k) {
    case Qt::Key_F11:
      guard([this] { SpeedButton1Click(); });
      return true;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      accept();
      return true;
    case Qt::Key_F5:
      // F5 opens the account picker only from the two account boxes; elsewhere it goes on to the
      // control.
      if (watched == Edit1 || watched == Edit2) {
        guard([this] { SpeedButton2Click(); });
        return true;
      }
      break;
    case Qt::Key_Down:
      // Down jumps from the text boxes and buttons into the grid. The combo box and date boxes
      // need the key to change their value, and the grid to move its row.
      if (watched != view && watched != ComboBox1 && watched != DateTimePicker1 && watched != DateTimePicker2) {
        view->setFocus();
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormCekSenetAra::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show places the dialog and loads the list; a later one keeps the filtered
  // result and the position.
  if (shown_) return;
  shown_ = true;
  // Centres on the parent's window: with its centre at (800, 500) and a 960 by 480 dialog, whose
  // own centre is (479, 239), the top left corner goes to (321, 261).
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  guard([this] { reopenAll(); });
  // Focus starts in the grid rather than the first box, so the arrow keys and Enter can pick a row
  // at once.
  dxDBGrid1->view()->setFocus();
}
