/*
 * Builds and runs the modal settings window from the table ayarlar::settings(): each row becomes a
 * control bound to a field of a shared dataset, laid out on the tab its page names. What the user
 * types or picks stays as a pending edit in those datasets until OK posts them in one transaction
 * or a reject cancels them. A row's index links the setting, its control and its chooser button,
 * so the table must keep its order while the window lives. A successful save also refreshes the
 * run-time copies of colours and rounding and passes the background to the main window. The
 * mark-all buttons of the quick-sale page are the exception: they write to the database at once.
 */
#include "shell/Ayarlar.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/ReportFolder.h"
#include "platform/ColorValue.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "shell/AnaForm.h"
#include "shell/Ayarlar_Sayfalar.h"
#include "shell/Veril_Tabani_Bosalt.h"

using ayarlar::Chooser;
using ayarlar::Kind;
using ayarlar::Setting;

namespace {

// The main window's colour when the setting holds none.
constexpr int kDefaultBackground = 8421440;

const QString kCaption = QStringLiteral("Program Ayarları");

// The shared dataset behind a settings table of the pages.
Dataset* datasetOf(const QString& table) {
  if (table == QLatin1String("Sistem")) return &DataModule2->TableSistem;
  if (table == QLatin1String("Ana_Sistem2")) return &DataModule1->ADOQueryAna_Sistem2;
  if (table == QLatin1String("SistemMuh")) return &DataModule1->ADOQuerySistemMuh;
  if (table == QLatin1String("Baslangic")) return &DataModule1->TableBaslangic;
  if (table == QLatin1String("Doviz_Indir")) return &DataModule1->TableDoviz_Indir;
  if (table == QLatin1String("Hizli_Satis")) return &DataModule1->ADOQueryHizli_Satis;
  // build() hands this result to bind(), but the choosers dereference it, so a setting with a
  // colour, folder or account chooser must name one of the tables above.
  return nullptr;
}

// The company's settings datasets, in the order OK saves them.
QVector<Dataset*> companyDatasets() {
  // A settings table must stand both in datasetOf() and here. With an entry only there, its
  // controls would take edits that OK does not post and reject() does not cancel.
  return {&DataModule2->TableSistem,         &DataModule1->ADOQueryAna_Sistem2, &DataModule1->ADOQuerySistemMuh,
          &DataModule1->ADOQueryHizli_Satis, &DataModule1->TableBaslangic,      &DataModule1->TableDoviz_Indir};
}

// The arguments for DBLookupCombo::setList(). The texts point to string literals, so they outlive
// every copy of the struct.
struct LookupList {
  Dataset* list;
  const char* key;
  const char* shown;
};

// The name is the first entry of a Lookup setting. A name that matches none of the lines, the
// empty one included, gets the last list, so a new list needs its own line before that return.
LookupList lookupOf(const QString& table) {
  if (table == QLatin1String("Para")) return {&DataModule2->TablePara, "Kisaltma", "Kisaltma"};
  if (table == QLatin1String("Kdv")) return {&DataModule2->TableKDV, "Kdv_Orani", "Kdv_Orani"};
  if (table == QLatin1String("Depo")) return {&DataModule2->TableDepo, "Depo", "Depo"};
  if (table == QLatin1String("Kasa_Turleri")) return {&DataModule1->ADOQueryKasa_Turleri, "Kasa_Kodu", "Kasa_Kodu"};
  return {&DataModule4->ADOQueryEFatura_Sifir_KDV, "Kod_", "Aciklama"};
}

// A setting's caption as its page shows it, on one line; the field's name
// when no control of the window shows it.
QString settingCaption(Dataset* ds, const QString& field) {
  // The first row with a caption wins when a field stands in the table more than once.
  // simplified() turns a caption's line breaks into single spaces, as the list shown after a save
  // has one setting per line.
  for (const Setting& setting : ayarlar::settings())
    if (datasetOf(setting.table) == ds && setting.field.compare(field, Qt::CaseInsensitive) == 0 &&
        !setting.caption.isEmpty())
      return setting.caption.simplified();
  return field;
}

// Leaves an open dataset alone, with its position and any pending edit.
void openIfClosed(Dataset& ds) {
  if (!ds.active()) ds.open();
}
// Runs the query again, which is how values saved by other workstations come in. For the settings
// datasets this is done only when no edit is pending.
void reopen(Dataset& ds) {
  ds.close();
  ds.open();
}

// The whole number a colour setting holds; nullopt when it holds none (NULL
// or blank). Throws UserError when it holds something else.
std::optional<int> colourNumber(Dataset& sistem, const char* name) {
  // A missing column counts as no colour, just like NULL or blanks.
  Field* f = fieldIfAny(sistem, QLatin1String(name));
  if (!f || f->isNull() || f->asString().trimmed().isEmpty()) return std::nullopt;
  bool ok = false;
  // " 255 " gives 255. "12a" fails, and so does "3000000000", which is digits only but too large
  // for an int; both end in the UserError below.
  const int v = f->asString().trimmed().toInt(&ok);
  if (!ok)
    throw UserError(QStringLiteral("'%1' geçerli bir renk değeri değil (Sistem.%2). Lütfen bir tam sayı giriniz...!")
                        .arg(f->asString(), QLatin1String(name)),
                    kCaption);
  return v;
}

// The number-only edits: the digits, ".", Backspace, Tab and Enter.
bool refusedInNumberOnly(const QKeyEvent& e) {
  // These keys are let through before the text is looked at, so moving on and deleting work
  // whatever character the key carries.
  switch (e.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: return false;
    default: break;
  }
  const QString t = e.text();
  if (t.isEmpty() || !t.at(0).isPrint()) return false;  // moves and other keys without a character
  // Digits and the point pass, a comma or a minus sign is refused. Only the characters are
  // checked, not the number they form, so "1.2.3" can be typed.
  for (const QChar c : t)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.')) return true;
  return false;
}

// An edit that shows its field and never takes input.
class ReadOnlyEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;

 protected:
  // The second argument is dropped and false passed on in its place, so the edit stays closed to
  // input even when its dataset could be edited.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// A time of day ("HH:mm") in a date-time field; times sit on 1899-12-30.
class TimeEdit : public DBMaskEdit {
 public:
  // The mask keeps its colon in the text even when no digit is typed; typedValue() has to allow
  // for that.
  explicit TimeEdit(QWidget* parent) : DBMaskEdit(parent) { setEditMask(QStringLiteral("99:99")); }

 protected:
  void showValue(Field* field) override {
    const QString shown =
        field && !field->isNull() ? field->asDateTime().time().toString(QStringLiteral("HH:mm")) : QString();
    // Setting the text of a line edit moves the cursor to its end, so an unchanged value is not
    // set again.
    if (shown != text()) setText(shown);
  }
  QVariant typedValue() const override {
    // An emptied edit still reads ":". Without the colon and blanks nothing is left, and an
    // invalid QVariant is returned for no value. "09:30" becomes 1899-12-30 09:30, while "25:10"
    // is no time and throws.
    QString digits = text();
    if (digits.remove(QLatin1Char(':')).trimmed().isEmpty()) return {};
    const QTime time = QTime::fromString(text(), QStringLiteral("HH:mm"));
    if (!time.isValid()) throw DatabaseError(QStringLiteral("'%1' Geçerli Bir Saat Değil...!").arg(text()));
    return QDateTime(QDate(1899, 12, 30), time);
  }
};

}  // namespace

// The mail dataset belongs to the window and reads the workstation's own store, unlike the
// company's datasets, which the data modules own. The widget pointers are only references: Qt's
// parents delete the widgets.
struct TFormAyarlar::Private {
  Dataset mail{&workstation::localStore(), QStringLiteral("SELECT * FROM MailOzellik")};
  QVector<QWidget*> controls;         // one per row of the table, in its order
  QHash<int, QPushButton*> choosers;  // by row
  QList<QObject*> revealing;          // the labels that show "Bilgileri Sil"
  QList<QWidget*> numberOnly;
  EntryActions* actions = nullptr;
};

// The datasets are read before build() binds controls to them. A company dataset with an edit
// already pending is not read again, so that the edit is kept.
TFormAyarlar::TFormAyarlar(QWidget* parent) : QDialog(parent), d(new Private) {
  setObjectName(QStringLiteral("FormAyarlar"));
  setWindowTitle(kCaption);
  setModal(true);
  d->mail.name = QStringLiteral("TableMailAyar");
  d->mail.setUpdateTable(QStringLiteral("MailOzellik"));

  // Creation: the lists, the first page, the workstation's mail row.
  guard([&] {
    // Read afresh: another workstation may have saved the settings since
    // they were read here.
    for (Dataset* ds : companyDatasets())
      if (!ds->editing()) reopen(*ds);
    openIfClosed(DataModule2->TableKDV);
    openIfClosed(DataModule2->TablePara);
    // A store an earlier version made gets the mail table here.
    if (!workstation::localStore().hasTable(QStringLiteral("MailOzellik"))) schema::ensureWorkstationTables();
    // Must follow the check above, as the query needs the MailOzellik table to exist.
    openIfClosed(d->mail);
    reopen(DataModule4->ADOQueryEFatura_Sifir_KDV);
    reopen(DataModule1->ADOQueryKasa_Turleri);
  });
  build();
  PageControl1->setCurrentIndex(0);

  // Enter moves on, Up and Down too unless a list has the focus; the
  // window's buttons have no keys of their own.
  d->actions = new EntryActions(this);
  d->actions->commandKeys = false;
}

TFormAyarlar::~TFormAyarlar() { delete d; }

Dataset& TFormAyarlar::TableMailAyar() { return d->mail; }

// n tells apart several controls of one field, counted from 0. It is lowered only on a matching
// row: with n = 1 the first match compares 1 with 0 and goes on, the second finds 0 and returns.
// The result is nullptr when there is no such row or build() has not run yet.
QWidget* TFormAyarlar::controlOf(const QString& table, const QString& field, int n) const {
  const QVector<Setting>& all = ayarlar::settings();
  for (int i = 0; i < all.size(); ++i)
    if (all[i].table == table && all[i].field == field && n-- == 0) return d->controls.value(i);
  return nullptr;
}

// Rows without a button are passed over, so for a field shown twice the row that has the chooser
// is found.
QPushButton* TFormAyarlar::chooserOf(const QString& table, const QString& field) const {
  const QVector<Setting>& all = ayarlar::settings();
  for (int i = 0; i < all.size(); ++i)
    if (all[i].table == table && all[i].field == field && d->choosers.contains(i)) return d->choosers.value(i);
  return nullptr;
}

// Walks the settings once, page by page, and inside a page row by row. The rows of a page must
// stand together in the table: a page ends at the first row with another name, and a name that
// came back later would open a second tab.
void TFormAyarlar::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setUsesScrollButtons(true);
  layout->addWidget(PageControl1, 1);

  const QVector<Setting>& all = ayarlar::settings();
  d->controls.resize(all.size());
  int labels = 0, edits = 0, checks = 0, combos = 0, lookups = 0, memos = 0, buttons = 0;
  // The counters run through the whole window, and some kinds share one: number, time and text
  // edits are all numbered as DBEdit, and group boxes count along with the chooser buttons. A new
  // row in the table therefore renumbers the controls after it.
  const auto named = [](QWidget* w, const char* kind, int& counter) {
    w->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(++counter));
  };

  int first = 0;
  int pageNumber = 0;
  while (first < all.size()) {
    const QString page = all[first].page;
    int last = first;
    while (last < all.size() && all[last].page == page) ++last;

    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet%1").arg(++pageNumber));
    auto* sheetLayout = new QVBoxLayout(sheet);
    auto* columns = new QHBoxLayout;
    sheetLayout->addLayout(columns);

    // Rows (a setting and those beside it) split over two columns.
    int rows = 0;
    for (int i = first; i < last; ++i)
      if (!all[i].beside) ++rows;
    // Up to 12 rows stay in one column. 13 rows give (13 + 1) / 2 = 7, so 7 and 6; 25 give 13 and
    // 12. Rounding up keeps an odd row in the first column.
    const int perColumn = rows > 12 ? (rows + 1) / 2 : rows;

    QGridLayout* grid = nullptr;
    QGridLayout* outer = nullptr;  // the column's grid while a group's grid takes the rows
    QString group;
    int row = 0, rowsInColumn = 0;
    QHBoxLayout* cell = nullptr;
    // Starts a column and points grid, row and rowsInColumn at it. The stretch below the grid
    // holds its rows at the top when the other column is longer.
    const auto newColumn = [&] {
      grid = new QGridLayout;
      grid->setVerticalSpacing(3);
      grid->setColumnStretch(1, 1);
      auto* box = new QVBoxLayout;
      box->addLayout(grid);
      box->addStretch(1);
      columns->addLayout(box, 1);
      row = 0;
      rowsInColumn = 0;
    };
    newColumn();

    for (int i = first; i < last; ++i) {
      const Setting& s = all[i];
      Dataset* ds = datasetOf(s.table);
      // Groups: a framed grid of their own inside the column.
      if (s.group != group) {
        // The group that was open ends here, and the rows go back to the column's grid. This comes
        // before a new frame is added, or that frame would land inside the old one.
        if (outer) {
          grid = outer;
          outer = nullptr;
        }
        group = s.group;
        if (!group.isEmpty()) {
          auto* frame = new QGroupBox(group, sheet);
          named(frame, "GroupBox", buttons);
          auto* inner = new QGridLayout(frame);
          inner->setVerticalSpacing(3);
          // One row counter serves both grids and is not reset. With the frame in row 3 its
          // settings take rows 4 to 6 of the inner grid and the next ungrouped row is 7 of the
          // outer one; the rows left empty take no height.
          grid->addWidget(frame, row++, 0, 1, 2);
          outer = grid;
          grid = inner;
        }
      } else if (!s.beside && group.isEmpty() && rowsInColumn >= perColumn && columns->count() < 2) {
        // A column breaks only between two rows without a group, and not before a control that
        // sits beside another. A frame thus stays whole, and the first column can grow beyond
        // perColumn.
        newColumn();
      }

      QWidget* control = nullptr;
      switch (s.kind) {
        case Kind::Check: {
          // A check box carries its caption itself, which is why no label is made for this kind
          // further down.
          auto* c = new DBCheckBox(s.caption, sheet);
          named(c, "DBCheckBox", checks);
          control = c;
          break;
        }
        case Kind::List: {
          auto* c = new DBComboBox(sheet);
          c->addItems(s.entries);
          named(c, "DBComboBox", combos);
          control = c;
          break;
        }
        case Kind::Lookup: {
          auto* c = new DBLookupCombo(sheet);
          // For a lookup the first entry is the name of a list, not a choice to show as it is for
          // Kind::List.
          const LookupList l = lookupOf(s.entries.value(0));
          c->setList(l.list, QLatin1String(l.key), QLatin1String(l.shown));
          named(c, "DBLookupComboBox", lookups);
          control = c;
          break;
        }
        case Kind::Memo: {
          auto* c = new DBMemo(sheet);
          c->setFixedHeight(60);
          named(c, "DBMemo", memos);
          control = c;
          break;
        }
        case Kind::Number: {
          auto* c = new DBNumberEdit(sheet);
          named(c, "DBEdit", edits);
          control = c;
          break;
        }
        case Kind::Time: {
          auto* c = new TimeEdit(sheet);
          named(c, "DBEdit", edits);
          control = c;
          break;
        }
        case Kind::Text: {
          auto* c = s.readOnly ? new ReadOnlyEdit(sheet) : new DBEdit(sheet);
          named(c, "DBEdit", edits);
          if (s.masked) c->setEchoMode(QLineEdit::Password);
          if (s.digitsOnly) {
            // The keys reach eventFilter() first, which looks the edit up in numberOnly; both
            // lines are needed for the filter to work.
            c->installEventFilter(this);
            d->numberOnly << c;
          }
          control = c;
          break;
        }
      }
      if (auto* dc = DataControl::of(control)) dc->bind(ds, s.field);
      d->controls[i] = control;
      // A control beside another and without a label of its own tells its
      // caption as a tip.
      if (s.beside && !s.caption.isEmpty() && s.kind != Kind::Check) control->setToolTip(s.caption);

      // The control joins the cell of the row before it. Without an open cell, as on the first row
      // of a page, it starts a row of its own.
      if (s.beside && cell) {
        cell->addWidget(control, s.kind == Kind::Check ? 0 : 1);
      } else {
        cell = new QHBoxLayout;
        cell->setSpacing(3);
        if (s.kind == Kind::Check) {
          // A check box takes the row unless something sits beside it.
          const bool alone = i + 1 >= last || !all[i + 1].beside;
          grid->addWidget(control, row, 0, 1, alone ? 2 : 1);
        } else {
          if (!s.caption.isEmpty()) {
            QLabel* l = namedLabel(sheet, "Label", s.caption);
            named(l, "Label", labels);
            l->setBuddy(control);
            grid->addWidget(l, row, 0);
            // The numbering labels show the hidden "Bilgileri Sil".
            if ((s.page == QStringLiteral("Sıra Numaraları2")) ||
                (s.table == QLatin1String("Baslangic") && s.field == QLatin1String("Fatura_Baslangic"))) {
              l->installEventFilter(this);
              d->revealing << l;
            }
          }
          cell->addWidget(control, 1);
        }
        if (s.kind == Kind::Check && (i + 1 >= last || !all[i + 1].beside)) {
          // A lone check box spans both grid columns, so the cell made for it is still empty and
          // in no layout. cell is cleared as well, so that nothing is added to a deleted layout.
          delete cell;
          cell = nullptr;
        } else {
          grid->addLayout(cell, row, 1);
        }
        ++row;
        ++rowsInColumn;
      }
      // The button goes into the row's cell. A lone check box has none, so the table must not give
      // it a chooser.
      if (s.chooser != Chooser::None) {
        QPushButton* b = namedButton(sheet, "SpeedButton", QStringLiteral("..."));
        named(b, "SpeedButton", buttons);
        b->setFixedWidth(26);
        b->setToolTip(s.caption.simplified());
        cell->addWidget(b);
        d->choosers.insert(i, b);
        // The index is captured by value, because i and s change with the loop while the click
        // comes much later.
        connectGuarded(b, &QPushButton::clicked, this, [this, i] { choose(i); });
      }
    }
    if (outer) grid = outer;

    // What some pages add below their settings.
    if (page == QStringLiteral("Hızlı Satış")) {
      auto* r = new QHBoxLayout;
      Button1 = namedButton(sheet, "Button1", QStringLiteral("Hepsini İşaretle"));
      Button2 = namedButton(sheet, "Button2", QStringLiteral("İşaretleri Kaldır"));
      r->addStretch(1);
      r->addWidget(Button1);
      r->addWidget(Button2);
      sheetLayout->addLayout(r);
    } else if (page == QStringLiteral("Sıra Numaraları2")) {
      auto* r = new QHBoxLayout;
      BitBtn4 = namedButton(sheet, "BitBtn4", QStringLiteral("Bilgileri Sil"));
      BitBtn4->hide();
      r->addStretch(1);
      r->addWidget(BitBtn4);
      sheetLayout->addLayout(r);
    } else if (page == QStringLiteral("Döviz && Mail Ayarları")) {
      // The doubled ampersand in the page's name makes the tab show a single one; Qt would take a
      // lone one as the mark of a shortcut key.
      auto* r = new QHBoxLayout;
      auto* nav = new DBNavigator(sheet);
      nav->setObjectName(QStringLiteral("DBNavigator1"));
      nav->bind(&DataModule1->TableDoviz_Indir);
      BitBtn3 = namedButton(sheet, "BitBtn3", QStringLiteral("Mail Ayarlarını Kaydet"));
      r->addWidget(nav);
      r->addStretch(1);
      r->addWidget(BitBtn3);
      sheetLayout->addLayout(r);
    }
    sheetLayout->addStretch(1);
    PageControl1->addTab(sheet, page);
    first = last;
  }

  auto* bottom = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("OK"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("İptal"));
  LabelPaylasim = new QLabel(
      QStringLiteral("Kaydedilen ayarlar diğer iş istasyonlarında program yeniden başlatıldığında geçerli olur."),
      this);
  LabelPaylasim->setObjectName(QStringLiteral("LabelPaylasim"));
  LabelPaylasim->setVisible(DataModule1->ADOZNT.engine() == Engine::PostgreSQL);
  bottom->addWidget(LabelPaylasim);
  bottom->addStretch(1);
  bottom->addWidget(BitBtn1);
  bottom->addWidget(BitBtn2);
  layout->addLayout(bottom);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // This button, Button1, Button2 and BitBtn4 are made only on the pages recognised by name above.
  // A page renamed in the table must be renamed there too, or there is no button to connect.
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  // The pages need more room than the system's 498 x 452.
  resize(860, 600);
}

void TFormAyarlar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window
  // returns. Leaving here keeps the colour warnings from being shown again.
  if (event->spontaneous()) return;
  guard([&] {
    openIfClosed(DataModule1->TableOdeme_Ces);
    openIfClosed(DataModule2->TablePara);
    openIfClosed(DataModule2->TableDepo);
    // "Rapor Yolu" shows this workstation's folder of a shared company.
    reportfolder::showInRow(DataModule2->TableSistem);
  });
  showColours(true);
}

// The colour edits in the colours they hold: BackGround as a number (the
// default when 0 or less), Renk_Kodu and Iptal_Fatura as texts; a text that
// is no whole number is told (report) and its edit stays uncoloured.
void TFormAyarlar::showColours(bool report) {
  Dataset& sistem = DataModule2->TableSistem;
  if (!sistem.active()) return;
  const auto paint = [](QWidget* edit, std::optional<QColor> colour) {
    if (!edit) return;
    // Starting from the application's palette rather than the edit's own removes a colour painted
    // earlier when there is none now.
    QPalette p = QApplication::palette(edit);
    if (colour) p.setColor(QPalette::Base, *colour);
    edit->setPalette(p);
  };
  // The value is rounded before the test, so 0.4 counts as 0 and shows the default colour.
  const qint64 background = qRound64(numberOf(sistem, QStringLiteral("BackGround")));
  paint(controlOf(QStringLiteral("Sistem"), QStringLiteral("BackGround")),
        colorvalue::toColor(QString::number(background > 0 ? background : kDefaultBackground)));
  for (const char* name : {"Renk_Kodu", "Iptal_Fatura"}) {
    QWidget* edit = controlOf(QStringLiteral("Sistem"), QLatin1String(name));
    try {
      const std::optional<int> v = colourNumber(sistem, name);
      paint(edit, v ? colorvalue::toColor(QString::number(*v)) : std::nullopt);
    } catch (const UserError& e) {
      // The failure is caught inside the loop, so a bad text in one field does not keep the other
      // from being coloured.
      paint(edit, std::nullopt);
      if (report) dialogs::warning(e.message(), e.caption());
    }
  }
}

// Stops at the first bad colour, brings its page to the front and puts the focus in its edit. The
// save calls this before anything is posted.
bool TFormAyarlar::coloursValid(bool report) {
  Dataset& sistem = DataModule2->TableSistem;
  for (const char* name : {"Renk_Kodu", "Iptal_Fatura"}) {
    try {
      colourNumber(sistem, name);
    } catch (const UserError& e) {
      if (report) dialogs::warning(e.message(), e.caption());
      if (QWidget* edit = controlOf(QStringLiteral("Sistem"), QLatin1String(name))) {
        // setCurrentWidget() needs the sheet of the tab. That is the edit's parent as long as
        // these two settings stand outside a group, since a group's layout makes its frame the
        // parent.
        PageControl1->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
      }
      return false;
    }
  }
  return true;
}

bool TFormAyarlar::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the key press, so a refused character does not reach the edit.
  if (event->type() == QEvent::KeyPress && d->numberOnly.contains(static_cast<QWidget*>(watched)) &&
      refusedInNumberOnly(*static_cast<QKeyEvent*>(event)))
    return true;
  // The event is passed on after the button is shown, so the label still handles its click as
  // usual.
  if (event->type() == QEvent::MouseButtonRelease && d->revealing.contains(watched)) BitBtn4->show();
  return QDialog::eventFilter(watched, event);
}

bool TFormAyarlar::Ayarlari_Kaydet() {
  // Text still being typed is not in its dataset yet. Without this step the colour check and the
  // posts would miss the control that has the focus.
  DataControl::commitFocused();
  // A colour the run-time copies cannot take keeps the window open.
  if (!coloursValid(true)) return false;

  // The company's rows: all or none. Only the settings changed here are
  // written, each row found by its key, so what other workstations saved
  // meanwhile stays; a setting both changed takes the value saved here, and
  // the user is told which.
  Connection& company = DataModule1->ADOZNT;
  QStringList savedOverOthers;
  bool wrote = false;
  try {
    Transaction t(company);
    for (Dataset* ds : companyDatasets()) {
      if (!ds->editing()) continue;
      // Asked before the post, while the dataset still holds the edit that is compared with what
      // others saved.
      for (const QString& field : ds->changedElsewhere()) savedOverOthers << settingCaption(ds, field);
      ds->post();
      wrote = true;
    }
    t.commit();
  } catch (const UserError& e) {
    // Every failure returns before the mail row and the run-time copies are touched, so these do
    // not run ahead of what the database holds.
    dialogs::warning(e.message(), e.caption());
    return false;
  } catch (const DatabaseError& e) {
    if (e.cause() == DatabaseError::Cause::RowChanged)
      dialogs::warning(e.message(), kCaption);
    else
      dialogs::error(e.message(), kCaption);
    return false;
  }
  // The one-row settings as they now stand, what others saved included.
  if (wrote)
    guard([] {
      // TableDoviz_Indir is left out because it is no one-row table: a navigator moves through its
      // rows.
      for (Dataset* ds : companyDatasets())
        if (ds != &DataModule1->TableDoviz_Indir) reopen(*ds);
    });
  if (!savedOverOthers.isEmpty())
    dialogs::information(QStringLiteral("Bu ayarları siz pencereyi açtıktan sonra başka bir iş istasyonu da "
                                        "değiştirmişti; sizin girdiğiniz değerler kaydedildi:\n") +
                             savedOverOthers.join(QLatin1Char('\n')),
                         kCaption);
  // The workstation's row once the company's are saved.
  if (d->mail.editing()) d->mail.post();

  // The run-time copies.
  Dataset& sistem = DataModule2->TableSistem;
  // An empty setting leaves the run-time value as it was; it does not reset it.
  if (const std::optional<int> v = colourNumber(sistem, "Renk_Kodu")) Ayar_Renk_Kodu = *v;
  if (const std::optional<int> v = colourNumber(sistem, "Iptal_Fatura")) Ayar_Iptal_Fatura_Renk = *v;
  if (FormAnaForm) FormAnaForm->Bicimleri_Ayarla();
  Dataset& ana2 = DataModule1->ADOQueryAna_Sistem2;
  // Without a row there is nothing to read, and both roundings keep their present values.
  if (ana2.active() && !ana2.isEmpty()) {
    Ayar_Yuvarla = short(ana2.field(QStringLiteral("Yuvarla")).asInteger());
    Ayar_Fiyat_Yuvarla = short(ana2.field(QStringLiteral("Fiyat_Yuvarla")).asInteger());
  }
  if (FormAnaForm) {
    const qint64 background = qRound64(numberOf(sistem, QStringLiteral("BackGround")));
    // The same rule as in showColours(): 0 or less means the default, so the edit and the main
    // window show one colour.
    FormAnaForm->setFrameColour(background >= 1 ? int(background) : kDefaultBackground);
  }
  return true;
}

void TFormAyarlar::BitBtn1Click() {
  if (Ayarlari_Kaydet()) accept();
}

void TFormAyarlar::BitBtn2Click() { reject(); }

// Saves all pending settings, not just the mail row, and leaves the window open. A later cancel
// can no longer take them back.
void TFormAyarlar::BitBtn3Click() {
  if (Ayarlari_Kaydet()) DataModule4->Mail_Ayar_Gonder();
}

// QDialog also comes here for the Esc key and the window's close button, so these give up the
// edits just as the cancel button does.
void TFormAyarlar::reject() {
  // What is typed in the focused control is written first, so it is given
  // up with the rest instead of reaching its dataset after the window.
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
  QVector<Dataset*> all = companyDatasets();
  // The mail row is not among the company's datasets and has to be added, or its edit would
  // outlast the cancel.
  all << &d->mail;
  for (Dataset* ds : all)
    if (ds->editing()) guard([&] { ds->cancel(); });
  QDialog::reject();
}

void TFormAyarlar::Button1Click() { markAll(true); }
void TFormAyarlar::Button2Click() { markAll(false); }

// Posts at once instead of waiting for OK, so cancelling the window does not undo it. Pending
// edits of this table are dropped first, and the row is read afresh so that the marks go onto its
// current state.
void TFormAyarlar::markAll(bool on) {
  Dataset& hizli = DataModule1->ADOQueryHizli_Satis;
  if (hizli.editing()) hizli.cancel();
  reopen(hizli);
  const QString value = on ? QStringLiteral("True") : QStringLiteral("False");
  // A company without a quick-sale row gets one here.
  if (hizli.isEmpty())
    hizli.append();
  else
    hizli.edit();
  try {
    // Each setting of this table gets the text "True" or "False" whatever its kind, so the table
    // should hold only switches of that form.
    for (const Setting& s : ayarlar::settings())
      if (s.table == QLatin1String("Hizli_Satis")) hizli.field(s.field).setValue(value);
    setIfPresent(hizli, QLatin1String(ayarlar::kCarryOverSwitch), value);
    hizli.post();
  } catch (...) {
    // A half-filled row left in edit would be posted by the next OK. The exception goes on to the
    // guarded button handler.
    if (hizli.editing()) hizli.cancel();
    throw;
  }
}

void TFormAyarlar::BitBtn4Click() { openTableEmptying(this); }

// The index is the row the button was made for. The bank account and profile choosers take none,
// because they write to fixed fields of Sistem.
void TFormAyarlar::choose(int index) {
  const Setting& s = ayarlar::settings().at(index);
  switch (s.chooser) {
    case Chooser::Colour: return chooseColour(index);
    case Chooser::Folder: return chooseFolder(index);
    case Chooser::Account: return chooseAccount(index);
    case Chooser::BankAccount: return chooseBankAccount();
    case Chooser::Profile: return chooseProfile();
    case Chooser::None: return;
  }
}

void TFormAyarlar::chooseColour(int index) {
  const Setting& s = ayarlar::settings().at(index);
  Dataset& ds = *datasetOf(s.table);
  // A field that holds no readable colour starts the dialog with an invalid QColor, that is, with
  // none of its own.
  const std::optional<QColor> start = colorvalue::toColor(textOf(ds, s.field));
  const std::optional<QColor> chosen = dialogs::chooseColor(start.value_or(QColor()), s.caption.simplified());
  // The edit starts only after a choice, here and in the other choosers. A cancelled dialog thus
  // leaves no pending edit for OK to post.
  if (!chosen) return;
  if (!ds.editing()) ds.edit();
  // BackGround is a number column; the others keep the number as text.
  const QString text = colorvalue::toText(*chosen);
  if (s.field == QLatin1String("BackGround"))
    ds.field(s.field).setValue(text.toLongLong());
  else
    ds.field(s.field).setValue(text);
  // Repaints without messages: a bad text in the other colour field was told when the window was
  // shown and is told again on saving.
  showColours(false);
}

void TFormAyarlar::chooseFolder(int index) {
  const Setting& s = ayarlar::settings().at(index);
  Dataset& ds = *datasetOf(s.table);
  const std::optional<QString> folder = dialogs::chooseFolder(s.caption.simplified(), textOf(ds, s.field));
  if (!folder) return;
  if (!ds.editing()) ds.edit();
  ds.field(s.field).setValue(*folder);
}

void TFormAyarlar::chooseAccount(int index) {
  const Setting& s = ayarlar::settings().at(index);
  WindowRequest request;
  request.windowClass = QStringLiteral("TFormKart_Ara");
  request.owner = this;
  request.showing = Showing::Modal;
  if (windows::exec(request) != QDialog::Accepted) return;
  // The account picker returns no value of its own; the chosen account is the current row of this
  // shared dataset.
  Dataset& chart = DataModule1->TableFis_Kodu;
  const QString code = chart.active() && !chart.isEmpty() ? textOf(chart, QStringLiteral("Kod")) : QString();
  if (code.isEmpty()) return;
  // A chosen group code is not enough. With a full length of 10, "770.01.001" comes back as it is,
  // while "770.01" opens the picker again with that text as its search. An empty result means no
  // full code was picked, and the setting stays as it was.
  const QString full = TFormAnaForm::Muh_Kod_Kont(code);
  if (full.isEmpty()) return;
  Dataset& ds = *datasetOf(s.table);
  if (!ds.editing()) ds.edit();
  ds.field(s.field).setValue(full);
}

void TFormAyarlar::chooseBankAccount() {
  WindowRequest request;
  request.windowClass = QStringLiteral("TFormHesapNoAra");
  request.caption = QStringLiteral("Hesap Numarasına Göre Ara");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  if (windows::exec(request, &choice) != QDialog::Accepted) return;
  // The picker hands back the chosen account's row.
  const QVariantMap row = choice.toMap();
  Dataset& sistem = DataModule2->TableSistem;
  if (!sistem.editing()) sistem.edit();
  // One choice fills three settings together, so the number, the days and the rate belong to the
  // same account. The keys are column names of the picker's row, and two of them differ from the
  // fields they fill.
  sistem.field(QStringLiteral("Banka_Hesap_No")).setValue(row.value(QStringLiteral("Hesap_no")));
  sistem.field(QStringLiteral("Visa_Gun")).setValue(row.value(QStringLiteral("Visa_Vade_Gun")));
  sistem.field(QStringLiteral("Visa_Oran")).setValue(row.value(QStringLiteral("Visa_Oran")));
}

void TFormAyarlar::chooseProfile() {
  WindowRequest request;
  request.windowClass = QStringLiteral("TFormFis_Tur_Ara");
  request.caption = QStringLiteral("Fiş Türü Arama");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  // An accepted window without a choice counts as a cancel, so the field is not overwritten with
  // an empty text.
  if (windows::exec(request, &choice) != QDialog::Accepted || !choice.isValid()) return;
  Dataset& sistem = DataModule2->TableSistem;
  if (!sistem.editing()) sistem.edit();
  sistem.field(QStringLiteral("Faturalandi")).setValue(choice.toString());
}
