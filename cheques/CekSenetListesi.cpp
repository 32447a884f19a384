/*
 * Builds the window in which the user narrows a list of cheque and note movements, and turns the
 * choices into a report. BitBtn1Click drives a run: Sorgula gathers the controls through filtre,
 * has cekSenetListeSorgu write the statement and opens QueryAlt on it; setReportRows then copies
 * the rows, with totals added, into the template that Label7 names. Sorgula has to come first,
 * because it sets both that name and the rows. The "..." buttons fill edit boxes and leave
 * QueryAlt alone, so a new choice shows in the report at the next run.
 */
#include "cheques/CekSenetListesi.h"

#include "cheques/CekSenetListesi_Sorgu.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// Points at the window built last, and goes back to null when that one is destroyed, even if an
// older one is still open.
TFormCekSenetListesi* FormCekSenetListesi = nullptr;

namespace {

// The place of a column among a dataset's field names, whatever the case
// the engine gives them (PostgreSQL folds unquoted names to lower case).
int indexOfName(const QStringList& names, const QString& name) {
  for (int i = 0; i < names.size(); ++i)
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  // A missing column is no error: setReportRows takes -1 as empty text or a zero amount.
  return -1;
}

// The query's rows for the report. The template groups them by currency
// and, within it, by movement text; the report keeps the query's order
// within a group. Each row carries Islem_Toplami, the sum of Tutar over its
// currency and movement. A group break prints every group's footer and
// header again, so the currency's heading (Doviz_Basligi "Döviz" and
// Doviz_Adi) is on the first row of its currency only and its total
// (Doviz_Toplam_Basligi "Döviz Toplamı" and Doviz_Toplami) on the last:
// each currency shows its heading and its total once.
void setReportRows(Report& report, const Dataset& q) {
  // Works in two passes, because the first row of a group already carries the group's sum, which
  // is known only after the last row has been read. With a closed query the report gets no columns
  // and no rows.
  QStringList columns;
  QVector<QVariantList> rows;
  if (q.active()) {
    const QVector<Field*> fields = q.fields();
    for (Field* f : fields) columns << f->fieldName();
    const int doviz = indexOfName(columns, QStringLiteral("Doviz"));
    const int islem = indexOfName(columns, QStringLiteral("Islem_Turu"));
    const int tutar = indexOfName(columns, QStringLiteral("Tutar"));
    // The five added names must stay in the order in which the second pass appends their values,
    // since a row's values are matched to the columns by position.
    columns << QStringLiteral("Doviz_Toplami") << QStringLiteral("Islem_Toplami") << QStringLiteral("Doviz_Basligi")
            << QStringLiteral("Doviz_Adi") << QStringLiteral("Doviz_Toplam_Basligi");
    const int n = q.recordCount();
    const auto text = [&](int r, int c) { return c < 0 ? QString() : q.valueAt(r, c).toString(); };
    // Sums are kept per currency text and, in islemSum, per currency and movement together. Rows
    // without a currency share the empty text as their key and so form a group of their own.
    QHash<QString, double> dovizSum, islemSum;
    QHash<QString, int> first, last;  // currency -> its first and last row
    for (int r = 0; r < n; ++r) {
      const QString d = text(r, doviz);
      const double t = tutar < 0 ? 0.0 : q.valueAt(r, tutar).toDouble();
      dovizSum[d] += t;
      // The zero character keeps the two parts of the key apart. Without it the pairs "A" with
      // "BC" and "AB" with "C" would share one sum.
      islemSum[d + QChar(0) + text(r, islem)] += t;
      // The first row is noted once and the last is overwritten by each later row. For the
      // currencies TL, USD, TL in rows 0 to 2, TL gets first 0 and last 2, USD gets 1 for both.
      // The rows of a currency therefore need not be adjacent, which matters because the user can
      // move the currency down in the sort list.
      if (!first.contains(d)) first.insert(d, r);
      last.insert(d, r);
    }
    for (int r = 0; r < n; ++r) {
      QVariantList row;
      for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = q.valueAt(r, c);
        // A null that still has a type becomes an invalid QVariant, so the report meets a single
        // kind of empty value.
        row << (!v.isValid() || v.isNull() ? QVariant() : v);
      }
      const QString d = text(r, doviz);
      // A currency with a single row both opens and closes there, so that row carries the heading
      // and the total.
      const bool opens = first.value(d) == r, closes = last.value(d) == r;
      row << (closes ? QVariant(dovizSum.value(d)) : QVariant()) << islemSum.value(d + QChar(0) + text(r, islem))
          << (opens ? QVariant(QStringLiteral("Döviz")) : QVariant()) << (opens ? QVariant(d) : QVariant())
          << (closes ? QVariant(QStringLiteral("Döviz Toplamı")) : QVariant());
      rows << row;
    }
  }
  report.setRows(columns, rows);
}

// One value for the whole program, created at the first call and shared by all windows of this
// class. Returning a reference lets setPrintFile write it and BitBtn1Click read it.
QString& printFile() {
  static QString file;
  return file;
}

const QString kCaption = QStringLiteral("Çek Senet Listesi");

QListWidget* checkList(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setMinimumHeight(110);
  return l;
}

// A repeated text leaves the existing item alone, tick included, so the state given at the first
// call holds.
void addChecked(QListWidget* list, const QString& text, bool checked) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return;  // each text once, at its first place
  // Passing the list to the constructor also appends the item, so no separate insert follows.
  auto* item = new QListWidgetItem(text, list);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Gives the texts in list order. With nothing ticked the result is empty, and the statement then
// gets no condition on that column: no ticks select the same as no filter.
QStringList checkedTexts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
  return out;
}

// The last-movement box: a click goes from ticked to grey, from grey to
// clear and from clear back to ticked.
class SonIslemBox : public QCheckBox {
 public:
  // The grey state has to be switched on, as a plain check box has two states.
  SonIslemBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { setTristate(true); }

 protected:
  // Qt calls this on a click before it emits clicked, so CheckBox5Click already reads the new
  // state. The built-in order for three states runs the other way, from clear to grey to ticked.
  void nextCheckState() override {
    switch (checkState()) {
      case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
      case Qt::PartiallyChecked: setCheckState(Qt::Unchecked); break;
      case Qt::Unchecked: setCheckState(Qt::Checked); break;
    }
  }
};

// The movement texts ticked when the window opens: a document taken into
// the portfolio, given, or handed to a bank.
bool tickedAtStart(const QString& text) {
  // The first four texts must match as a whole, while the bank text is searched for inside, so
  // longer texts that contain it are ticked as well.
  return text == Islem_Cek_Portfoye_Alindi || text == Islem_Senet_Portfoye_Alindi || text == Islem_Cek_Verildi ||
         text == Islem_Senet_Verildi || text.contains(Islem_Bankaya_Verildi);
}

}  // namespace

// The reference QueryAlt binds to the object that query_ owns, so query_ must stay declared before
// it in the class. Signals are connected after the controls exist, and the lists and captions are
// filled last.
TFormCekSenetListesi::TFormCekSenetListesi(QWidget* parent)
    : QWidget(parent), query_(std::make_unique<Dataset>(&DataModule1->ADOZNT)), QueryAlt(*query_) {
  setObjectName(QStringLiteral("FormCekSenetListesi"));
  setWindowTitle(kCaption);
  // Closing deletes the object, so a window of this class must be created with new, as create
  // does.
  setAttribute(Qt::WA_DeleteOnClose);
  QueryAlt.name = QStringLiteral("QueryAlt");
  // Makes the dataset reachable by window and name, the way pickDocument reaches the one of the
  // document list.
  windows::publishDataset(this, QStringLiteral("QueryAlt"), &QueryAlt);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Account codes are kept in capitals, so their boxes type capitals; the
  // document numbers and special codes are kept as typed, so theirs do not.
  const auto plainEdit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  // Takes the two member pointers by reference and sets them to the new boxes. The boxes go into
  // columns 1 and 3; columns 2 and 4 stay free for the search buttons.
  const auto rangeRow = [&](int row, const char* label, const QString& caption, QLineEdit*& from, QLineEdit*& to,
                            const char* fromName, const char* toName, bool capitals) {
    grid->addWidget(namedLabel(this, label, caption), row, 0);
    from = capitals ? upperCaseEdit(this, fromName) : plainEdit(fromName);
    to = capitals ? upperCaseEdit(this, toName) : plainEdit(toName);
    grid->addWidget(from, row, 1);
    grid->addWidget(to, row, 3);
  };
  rangeRow(0, "Label1", QStringLiteral("Cari Kod"), Edit5, Edit6, "Edit5", "Edit6", true);
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("..."), QStringLiteral("Cari Ara"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("..."), QStringLiteral("Cari Ara"));
  grid->addWidget(SpeedButton3, 0, 2);
  grid->addWidget(SpeedButton4, 0, 4);
  rangeRow(1, "Label2", QStringLiteral("Portföy No"), Edit1, Edit2, "Edit1", "Edit2", false);
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Evrak Listesi"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Evrak Listesi"));
  grid->addWidget(SpeedButton1, 1, 2);
  grid->addWidget(SpeedButton2, 1, 4);

  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // The numbering is crossed: pickers 3 and 4 hold the "Tarih" range and pickers 1 and 2 the
  // "Vade" range. filtre reads them in the same pairs.
  DateTimePicker3 = dateEdit(this, "DateTimePicker3");
  DateTimePicker4 = dateEdit(this, "DateTimePicker4");
  grid->addWidget(CheckBox1, 2, 0);
  grid->addWidget(DateTimePicker3, 2, 1);
  grid->addWidget(DateTimePicker4, 2, 3);
  CheckBox2 = new QCheckBox(QStringLiteral("Vade"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  grid->addWidget(CheckBox2, 3, 0);
  grid->addWidget(DateTimePicker1, 3, 1);
  grid->addWidget(DateTimePicker2, 3, 3);
  rangeRow(4, "Label3", QStringLiteral("Kart Özel Kod"), Edit3, Edit4, "Edit3", "Edit4", false);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto* lists = new QHBoxLayout;
  // The list comes in as a child of the window; adding it to the box's layout makes the box its
  // parent.
  const auto titled = [&](const char* name, const QString& title, QWidget* inside) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(box);
    l->addWidget(inside);
    return box;
  };
  CheckListBox1 = checkList(this, "CheckListBox1");
  CheckListBox2 = checkList(this, "CheckListBox2");
  lists->addWidget(titled("GroupBox1", QStringLiteral("Kart Durum"), CheckListBox1), 1);
  lists->addWidget(titled("GroupBox2", QStringLiteral("Kart Türü"), CheckListBox2), 1);

  auto* sortBox = new QGroupBox(QStringLiteral("Sıralama"), this);
  sortBox->setObjectName(QStringLiteral("GroupBox3"));
  auto* sortLayout = new QHBoxLayout(sortBox);
  ListBox1 = new QListWidget(sortBox);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  sortLayout->addWidget(ListBox1, 1);
  auto* arrows = new QVBoxLayout;
  SpeedButton5 = speedButton(sortBox, "SpeedButton5", QStringLiteral("▲"), QStringLiteral("Yukarı"));
  SpeedButton6 = speedButton(sortBox, "SpeedButton6", QStringLiteral("▼"), QStringLiteral("Aşağı"));
  arrows->addWidget(SpeedButton5);
  arrows->addWidget(SpeedButton6);
  arrows->addStretch(1);
  sortLayout->addLayout(arrows);
  lists->addWidget(sortBox, 1);
  layout->addLayout(lists, 1);

  auto* choices = new QHBoxLayout;
  auto* states = new QVBoxLayout;
  CheckBox5 = new SonIslemBox(QStringLiteral("Son Yapılan İşleme Göre"), this);
  CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
  CheckBox5->setCheckState(Qt::Checked);
  CheckBox3 = new QCheckBox(QStringLiteral("Portföyde Olanlar"), this);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox4 = new QCheckBox(QStringLiteral("Cirolu Olanlar"), this);
  CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
  CheckBox6 = new QCheckBox(QStringLiteral("Yapılan İşleme Göre Grupla"), this);
  CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
  CheckBox6->setChecked(true);
  for (QCheckBox* c : {CheckBox5, CheckBox3, CheckBox4, CheckBox6}) states->addWidget(c);
  states->addStretch(1);
  choices->addLayout(states, 1);
  RadioGroup1 = choiceBox(this, "RadioGroup1", QStringLiteral("Çıktı Yeri"));
  RadioEkran = choice(RadioGroup1, "RadioEkran", QStringLiteral("Ekran"));
  RadioYazici = choice(RadioGroup1, "RadioYazici", QStringLiteral("Yazıcı"));
  RadioDuzenle = choice(RadioGroup1, "RadioDuzenle", QStringLiteral("Rapor Düzenle"));
  choices->addWidget(RadioGroup1, 1);
  layout->addLayout(choices);

  auto* buttons = new QHBoxLayout;
  // The hidden label carries the template's name from Sorgula to BitBtn1Click. Sorgula sets it
  // anew at each run.
  Label7 = namedLabel(this, "Label7", QStringLiteral("Cek_Senet_Listesi.frf"));
  Label7->hide();
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("İşlemi Başlat"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  buttons->addWidget(Label7);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton5Click(); }); });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton6Click(); }); });
  // clicked is emitted for the user's clicks but not for setCheckState, which is why the
  // constructor calls CheckBox5Click itself once the box has its starting state.
  connect(CheckBox5, &QCheckBox::clicked, this, [this] { guard([this] { CheckBox5Click(); }); });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] { guard([this] { CheckBox6Click(); }); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape closes this window when the focus is on it or on one of its children, so other windows
  // keep their own use of the key.
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, &QWidget::close);

  ListBox1->addItems(cekSenetListeSiralari());
  CheckBox5Click();

  // The movement texts and slip kinds of the rediscount positions, each once
  // in table order; the kinds all ticked.
  guard([this] {
    // This dataset belongs to DataModule4 and not to the window. It is opened if need be and stays
    // open afterwards.
    Dataset& rel = DataModule4->TableReeskontRel;
    if (!rel.active()) rel.open();
    for (rel.first(); !rel.eof(); rel.next()) {
      const QString durum = rel.value(QStringLiteral("Reeskont")).toString();
      const QString tur = rel.value(QStringLiteral("Islem_Turu")).toString();
      if (!durum.isEmpty()) addChecked(CheckListBox1, durum, tickedAtStart(durum));
      if (!tur.isEmpty()) addChecked(CheckListBox2, tur, true);
    }
    // The loop leaves the cursor past the last row; it goes back to the first for other users of
    // the dataset.
    rel.first();
  });
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4})
    d->setDate(QDate::currentDate());
  // Set at the very end, so the global never points at a window that is still being built.
  FormCekSenetListesi = this;
}

TFormCekSenetListesi::~TFormCekSenetListesi() {
  // A window opened later may have taken the global over; without the test, closing the older one
  // would clear the pointer to the newer.
  if (FormCekSenetListesi == this) FormCekSenetListesi = nullptr;
}

// A request to show the window as a child gets it without a parent, even if it names an owner; for
// the other ways of showing, the owner becomes the parent.
QWidget* TFormCekSenetListesi::create(const WindowRequest& r) {
  return new TFormCekSenetListesi(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
}

// Holds for all later prints, in open windows too, until it is set again.
void TFormCekSenetListesi::setPrintFile(const QString& pdfFile) { printFile() = pdfFile; }

// "Portföyde Olanlar" and "Cirolu Olanlar" can be changed only in the ticked state. Disabling them
// keeps their ticks, and filtre still reads those, but the statement uses them for the last
// movement alone.
void TFormCekSenetListesi::CheckBox5Click() {
  switch (CheckBox5->checkState()) {
    case Qt::Checked: CheckBox5->setText(QStringLiteral("Son Yapılan İşleme Göre")); break;
    case Qt::PartiallyChecked: CheckBox5->setText(QStringLiteral("Son Yapılan İşlemler Hariç")); break;
    case Qt::Unchecked: CheckBox5->setText(QStringLiteral("Yapılan İşleme Bağlı Değil")); break;
  }
  const bool son = CheckBox5->checkState() == Qt::Checked;
  CheckBox3->setEnabled(son);
  CheckBox4->setEnabled(son);
}

// Without grouping the list is shorter, as the movement text is no longer among its fields.
void TFormCekSenetListesi::CheckBox6Click() {
  ListBox1->clear();
  ListBox1->addItems(cekSenetListeSiralari(CheckBox6->isChecked()));
}

// Moves the chosen sort field by step rows. The list's order from top to bottom is the priority
// filtre hands to the query.
void TFormCekSenetListesi::moveSort(int step) {
  const int row = ListBox1->currentRow();
  const int to = row + step;
  // A list can have a current row that is not selected, so both are tested. Moving past either end
  // does nothing: row 0 with step -1 gives -1 and is refused.
  if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected() || to < 0 ||
      to >= ListBox1->count())
    return;
  // Taking the item out first closes the gap, so the target index needs no correction: with A, B,
  // C, moving A from 0 to 1 leaves B, C, and inserting at 1 gives B, A, C.
  QListWidgetItem* item = ListBox1->takeItem(row);
  ListBox1->insertItem(to, item);
  // Selects the moved item again, so that repeated clicks carry the same field further.
  ListBox1->setCurrentRow(to);
}

void TFormCekSenetListesi::SpeedButton5Click() { moveSort(-1); }
void TFormCekSenetListesi::SpeedButton6Click() { moveSort(1); }

namespace {

// The account-code search, modal over the window; the chosen code, or empty
// when the user cancels.
QString pickAccount(QWidget* owner) {
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = QStringLiteral("Cari Ara");
  QVariant chosen;
  // An accepted search whose answer is not a map counts as a cancelled one, and the callers then
  // leave their boxes as they were.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return {};
  return chosen.toMap().value(QStringLiteral("Cari_Kod")).toString();
}

}  // namespace

void TFormCekSenetListesi::SpeedButton3Click() {
  const QString kod = pickAccount(this);
  if (kod.isEmpty()) return;
  // Both ends get the same code, which makes a range of one account; SpeedButton4 can then change
  // the upper end alone.
  Edit5->setText(kod);
  Edit6->setText(kod);
}

void TFormCekSenetListesi::SpeedButton4Click() {
  const QString kod = pickAccount(this);
  if (!kod.isEmpty()) Edit6->setText(kod);
}

// Borrows the document list window: it is created, given a statement of its own while not yet run,
// and then run as a modal dialog. The picked number goes into the given box, which stays unchanged
// on cancel or an empty choice.
void TFormCekSenetListesi::pickDocument(QLineEdit* box) {
  WindowRequest r{QStringLiteral("TFormPortfoy_Listesi")};
  r.caption = QStringLiteral("Evrak Listesi");
  r.showing = Showing::Modal;
  r.owner = this;
  r.extra.insert(QStringLiteral("Kart_Ekle"), false);
  // The pointer owns the window, so it is freed on each way out, including the throw below.
  std::unique_ptr<QWidget> w(windows::create(r));
  if (!w) return;  // the registry has told the user
  Dataset* liste = windows::publishedDataset(w.get(), QStringLiteral("QueryPortfoy_Listesi"));
  auto* dialog = qobject_cast<QDialog*>(w.get());
  if (!liste || !dialog) throw DatabaseError(QStringLiteral("\"TFormPortfoy_Listesi\" bir evrak listesi değil."));
  liste->close();
  liste->setSql(QStringLiteral("Select * From Portfoy\nOrder By Portfoy"));
  liste->open();
  if (dialogs::exec(*dialog) != QDialog::Accepted) return;
  // The choice is read before the window is freed at the end of the method. It may be a whole
  // record, from which the field Portfoy is taken, or the bare number.
  const QVariant secim = w->property("choice");
  const QString no = secim.type() == QVariant::Map ? secim.toMap().value(QStringLiteral("Portfoy")).toString()
                                                     : secim.toString();
  if (!no.isEmpty()) box->setText(no);
}

void TFormCekSenetListesi::SpeedButton1Click() { pickDocument(Edit1); }
void TFormCekSenetListesi::SpeedButton2Click() { pickDocument(Edit2); }

// A plain snapshot of the controls, with no checking. The dates are copied even if their box is
// not ticked; tarihVar and vadeVar tell the statement whether to use them.
CekSenetListeFiltre TFormCekSenetListesi::filtre() const {
  CekSenetListeFiltre f;
  f.cariKod1 = Edit5->text();
  f.cariKod2 = Edit6->text();
  f.portfoy1 = Edit1->text();
  f.portfoy2 = Edit2->text();
  f.ozelKod1 = Edit3->text();
  f.ozelKod2 = Edit4->text();
  f.tarihVar = CheckBox1->isChecked();
  f.tarih1 = DateTimePicker3->date();
  f.tarih2 = DateTimePicker4->date();
  f.vadeVar = CheckBox2->isChecked();
  f.vade1 = DateTimePicker1->date();
  f.vade2 = DateTimePicker2->date();
  f.durumlar = checkedTexts(CheckListBox1);
  f.turler = checkedTexts(CheckListBox2);
  switch (CheckBox5->checkState()) {
    case Qt::Checked: f.sonIslem = CekSenetListeFiltre::SonIslem::Son; break;
    case Qt::PartiallyChecked: f.sonIslem = CekSenetListeFiltre::SonIslem::Onceki; break;
    case Qt::Unchecked: f.sonIslem = CekSenetListeFiltre::SonIslem::Hepsi; break;
  }
  f.portfoyde = CheckBox3->isChecked();
  f.cirolu = CheckBox4->isChecked();
  // Takes all rows from top to bottom, whatever is selected, because the position is the sort
  // priority.
  for (int i = 0; i < ListBox1->count(); ++i) f.siralama << ListBox1->item(i)->text();
  return f;
}

void TFormCekSenetListesi::Sorgula() {
  Label7->setText(CheckBox6->isChecked() ? QStringLiteral("Cek_Senet_Listesi.frf")
                                         : QStringLiteral("Cek_Senet_Listesi_Liste.frf"));
  const CekSenetListeSorgu s = cekSenetListeSorgu(filtre());
  // The old result is closed before the statement changes, and the values are set after the
  // statement, since they belong to the placeholders it contains.
  QueryAlt.close();
  QueryAlt.setSql(s.sql);
  for (const auto& p : s.params) QueryAlt.setParam(p.first, p.second);
  QueryAlt.open();
}

// Runs the query again at each press, then finds a template, fills it and sends it to the chosen
// output. A failure to find a template is thrown, while printing errors are shown in a message.
void TFormCekSenetListesi::BitBtn1Click() {
  Sorgula();
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  const QString name = Label7->text();
  // The first choice is the template in the folder that the setting Fatura_Yol names.
  std::optional<Report> report = Report::load(folder, name);
  // Without the company's own template the shipped one serves; a design of
  // it is saved as the company's.
  if (!report) {
    // The extension is swapped for the shipped file's: "Cek_Senet_Listesi.frf" becomes
    // "Cek_Senet_Listesi.kreport".
    const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));
    report = Report::loadFile(schema::shippedTemplate(base + QStringLiteral(".kreport")));
    // With no folder set, there is no company place to save to, and the report's file name is left
    // as it was loaded.
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, name));
  }
  if (!report) throw UserError(name + QStringLiteral(" rapor şablonu okunamadı."), kCaption);
  setReportRows(*report, QueryAlt);
  // Days without their time, amounts with two decimals.
  for (const char* f : {"Tarih", "Vade", "Son_Hareket_Tar"})
    report->setFormat(QString::fromLatin1(f), QStringLiteral("dd.mm.yyyy"));
  // A format in Fiyat_Formati takes precedence; the two-decimal pattern serves when it is empty.
  const QString para = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
  for (const char* f : {"Tutar", "Doviz_Toplami", "Islem_Toplami"}) report->setFormat(QString::fromLatin1(f), para);
  report->setFormat(QStringLiteral("Cek_no"), QStringLiteral("0"));
  if (RadioDuzenle->isChecked()) {
    report->design(this);
  } else if (RadioYazici->isChecked()) {
    // One copy of every page, without a preview, when the report can be made.
    if (report->pageCount() <= 0) {
      // If no pages came out and there is no error text either, the method ends without a message.
      if (!report->errorString().isEmpty()) dialogs::error(report->errorString(), kCaption);
      return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // A file name set through setPrintFile turns the printer into a PDF writer; the rest of the
    // path is the same for both.
    if (!printFile().isEmpty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printFile());
    }
    printer.setPrintRange(QPrinter::AllPages);
    if (!report->print(printer, 1)) dialogs::error(report->errorString(), kCaption);
  } else {
    // The preview is also the outcome when none of the three places is chosen.
    report->preview(this);
  }
}
