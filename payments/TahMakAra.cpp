/*
 * Lets the user find one Taksilat_Alt row of a fixed kind and hands it back to the opener. The
 * first show loads the kind's list; later the filter button, F11 or, in quick mode, a change of
 * the account code composes a new statement from the boxes and reopens the same dataset under the
 * grid. F2, or Enter or a double click in the grid, accepts, and done then keeps the current row
 * in the property "choice". The dataset belongs to the dialog, so the grid must let go of it
 * before the members are destroyed.
 */
#include "payments/TahMakAra.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// Serves the first load alone. It doesn't look at Cari_Giris_Kayit_No, so entry order can only
// come from the filter.
const char* const kAll = "Select * From Taksilat_Alt\nWhere Islem_Turu=:Islem_Turu Order By Tarih,Car_Kod";

// Ana_Sistem2.Cari_Giris_Kayit_No: the lines in the order they were entered.
bool entryOrder() {
  // Read from the database on each call, so a changed setting counts from the next filter on. An
  // empty result isn't "True" and means order by date and account.
  const QVariant v = DataModule1->ADOZNT.scalar(L("Select Cari_Giris_Kayit_No From Ana_Sistem2"));
  return v.toString() == L("True");
}

}  // namespace

// Builds the controls and links only. The dataset gets a connection here but no statement; the
// rows come with the first showEvent.
TFormTahMakAra::TFormTahMakAra(const QString& kind, const QString& caption, QWidget* parent)
    : QDialog(parent), list_(std::make_unique<Dataset>()), TableTahsilatMak(*list_), kind_(kind) {
  setObjectName(L("FormTahMakAra"));
  setWindowTitle(caption.isEmpty() ? kind + L(" Ara") : caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  resize(960, 480);

  TableTahsilatMak.name = L("TableTahsilatMak");
  if (DataModule1) TableTahsilatMak.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QGridLayout;
  auto* cariLabel = new QLabel(L("&Cari Kod"), this);
  Edit1 = upperCaseEdit(this, "Edit1");
  cariLabel->setBuddy(Edit1);
  Edit2 = upperCaseEdit(this, "Edit2");
  Edit2->setReadOnly(true);
  // Tab passes over the read-only name, but a click still focuses it, so that F5 can open the
  // account pick from there too.
  Edit2->setFocusPolicy(Qt::ClickFocus);
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(L("SpeedButton2"));
  SpeedButton2->setText(L("..."));
  SpeedButton2->setFocusPolicy(Qt::NoFocus);
  boxes->addWidget(cariLabel, 0, 0);
  boxes->addWidget(Edit1, 0, 1);
  boxes->addWidget(Edit2, 0, 2);
  boxes->addWidget(SpeedButton2, 0, 3);

  CheckBox1 = new QCheckBox(L("&Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(L("DateTimePicker1"));
  DateTimePicker2 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker2->setObjectName(L("DateTimePicker2"));
  boxes->addWidget(CheckBox1, 1, 0);
  boxes->addWidget(DateTimePicker1, 1, 1);
  boxes->addWidget(DateTimePicker2, 1, 2);

  auto* aciklamaLabel = new QLabel(L("Açıklama"), this);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(L("Edit3"));
  aciklamaLabel->setBuddy(Edit3);
  boxes->addWidget(aciklamaLabel, 2, 0);
  boxes->addWidget(Edit3, 2, 1, 1, 2);
  layout->addLayout(boxes);

  auto* commands = new QHBoxLayout;
  SpeedButton1 = new QPushButton(L("Filitrele(F11)"), this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  BitBtn1 = new QPushButton(L("Kapat (Esc)"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  // Otherwise QDialog would take one of them as its default button and Enter in a box would press
  // it.
  for (QPushButton* b : {SpeedButton1, BitBtn1}) b->setAutoDefault(false);
  commands->addWidget(SpeedButton1);
  commands->addStretch(1);
  commands->addWidget(BitBtn1);
  layout->addLayout(commands);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const struct {
    const char *field, *caption, *format;
    int width;
  } columns[] = {
      {"Tarih", "Tarih", "", 130},        {"Car_Kod", "Cari Kod", "", 100},
      {"Ad", "Ad", "", 110},              {"Soyad", "Soyad", "", 110},
      {"Telefon", "Telefon", "", 100},    {"Miktar", "Miktar", "#,0.00", 90},
      {"Doviz", "Döviz", "", 60},         {"Vade_Tarihi", "Vade Tarihi", "", 100},
      {"Aciklama", "Açıklama", "", 200},
  };
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.displayFormat = L(c.format);
    g.width = c.width;
    g.name = L("dxDBGrid1") + g.fieldName;
    grid << g;
  }
  dxDBGrid1->setColumns(grid);
  dxDBGrid1->setDataset(&TableTahsilatMak);
  // The strip a column header is dragged onto to group the lines by it.
  dxDBGrid1->setGroupPanelVisible(true);
  layout->addWidget(dxDBGrid1, 1);

  setTabOrder(Edit1, CheckBox1);
  setTabOrder(CheckBox1, DateTimePicker1);
  setTabOrder(DateTimePicker1, DateTimePicker2);
  setTabOrder(DateTimePicker2, Edit3);
  setTabOrder(Edit3, dxDBGrid1->view());

  // As a filter the dialog sees these controls' keys before they do; a control left out of the
  // list would keep F2, F11 and Down to itself.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, CheckBox1, DateTimePicker1, DateTimePicker2, Edit3,
                                                    SpeedButton1, BitBtn1, dxDBGrid1->view()})
    w->installEventFilter(this);

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  // Qt emits textChanged for setText too, so in quick mode an account picked with SpeedButton2
  // filters at once.
  connectGuarded(Edit1, &QLineEdit::textChanged, this, [this] {
    if (setting(L("Hizli_Fat_Ara")) == L("True")) SpeedButton1Click();
  });
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

// The child widgets are deleted by the base class, after list_ is gone. The link from Edit1 to the
// filter and the grid's hold on the dataset are therefore cut here, while both still exist.
TFormTahMakAra::~TFormTahMakAra() {
  Edit1->disconnect(this);
  dxDBGrid1->setDataset(nullptr);
}

void TFormTahMakAra::reopenAll() {
  TableTahsilatMak.close();
  TableTahsilatMak.setSql(L(kAll));
  TableTahsilatMak.setParam(L("Islem_Turu"), kind_);
  TableTahsilatMak.open();
}

void TFormTahMakAra::SpeedButton1Click() {
  const bool quick = setting(L("Hizli_Fat_Ara")) == L("True");
  // Kayit_No>0 gives the statement a first condition, so each later one can start with "and". With
  // Edit1 "120", quick mode off and the other boxes unused, the rest is "and Car_Kod=:Musteri_No
  // and Islem_Turu=:Islem_Turu" and the order.
  QString sql = L("Select * From Taksilat_Alt\nWhere Kayit_No>0");
  QVector<QPair<QString, QVariant>> params;
  const QString cari = Edit1->text();
  if (!cari.isEmpty()) {
    if (quick) {
      sql += L("\nand Car_Kod like :Musteri_No ESCAPE '!'");
      params.append({L("Musteri_No"), Dialect::likePrefix(cari)});
    } else {
      sql += L("\nand Car_Kod=:Musteri_No");
      params.append({L("Musteri_No"), cari});
    }
  }
  if (CheckBox1->isChecked()) {
    // Whole days: the last day up to its end.
    sql += L("\nand Tarih>=:Tarih1 and Tarih<:Tarih2");
    // For 1 to 3 March the bounds are 1 March 00:00 and 4 March 00:00: a line of 3 March 23:59 is
    // in, one of 4 March 00:00 is out. A first date after the last one finds nothing.
    params.append({L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
    params.append({L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
  }
  const QString aciklama = Edit3->text();
  if (!aciklama.isEmpty()) {
    sql += L("\nand Aciklama like :Aciklama ESCAPE '!'");
    params.append({L("Aciklama"), Dialect::likePrefix(aciklama)});
  }
  // Order By ends the statement, so a new condition has to be added above this point.
  sql += entryOrder() ? L("\nand Islem_Turu=:Islem_Turu Order By Kayit_No")
                      : L("\nand Islem_Turu=:Islem_Turu Order By Tarih,Car_Kod");
  params.append({L("Islem_Turu"), kind_});
  TableTahsilatMak.close();
  TableTahsilatMak.setSql(sql);
  // Set after setSql, and only for conditions really added, so that each name bound here occurs in
  // the statement.
  for (const auto& p : params) TableTahsilatMak.setParam(p.first, p.second);
  TableTahsilatMak.open();
}

void TFormTahMakAra::SpeedButton2Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  // Other kinds, such as "Tahsilat", leave r.kind empty.
  if (kind_ == L("Personel Maaş"))
    r.kind = L("Personel");
  else if (kind_ == L("Genel Giderler"))
    r.kind = L("Genel Giderler");
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  // The name goes in before the code, because the change of Edit1 may run the filter. After a
  // cancel row is empty, so in quick mode clearing a code also lists the lines of all accounts
  // again.
  Edit2->setText(ok ? row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString() : QString());
  Edit1->setText(row.value(L("Cari_Kod")).toString());
}

// Accepting, rejecting and closing all end here, so "choice" is set on each way out; after
// anything but Accepted it is an invalid QVariant.
void TFormTahMakAra::done(int result) {
  setProperty("choice", result == QDialog::Accepted ? rowAsChoice(TableTahsilatMak) : QVariant());
  QDialog::done(result);
}

bool TFormTahMakAra::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int k = static_cast<QKeyEvent*>(event)->key();
  QTableView* view = dxDBGrid1->view();
  switch (k) {
    case Qt::Key_F11:
      guard([this] { SpeedButton1Click(); });
      return true;
    case Qt::Key_F2:
      accept();
      return true;
    case Qt::Key_F5:
      if (watched == Edit1 || watched == Edit2) {
        guard([this] { SpeedButton2Click(); });
        return true;
      }
      break;
    // From the boxes and buttons Down enters the list; within the list it moves the row as usual.
    case Qt::Key_Down:
      if (watched != view) {
        view->setFocus();
        return true;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter chooses only in the grid. Elsewhere it goes on to the dialog's own handling.
      if (watched == view) {
        accept();
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormTahMakAra::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A second show keeps the filtered list, the dates and the position.
  if (shown_) return;
  shown_ = true;
  // Centres the dialog on the opener's window: with that centre at (800,500) and a size of 960 by
  // 480, rect().center() is (479,239) and the corner goes to (321,261).
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  guard([this] { reopenAll(); });
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  if (setting(L("Hizli_Fat_Ara")) == L("True")) Edit1->setFocus();
}
