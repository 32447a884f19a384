/*
 * Supplies report windows with their common steps, from picking filter values to previewing,
 * showing and exporting the result. A MultiPick turns ticked texts into a bound SQL condition, and
 * fillWorkTable stores the caller's rows in a work table. A ReportOutput keeps the template name,
 * dataset, variables and prepare hook and applies them anew to each report it loads. ReportGrid
 * shows a dataset and hands its print and design buttons to a ReportOutput it doesn't own, so that
 * object has to outlive the window.
 */
#include "common/ReportFrame.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/SharedWindows.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/RowWriter.h"
#include "platform/WindowRegistry.h"
#include "data/Rapor_Sablonu.h"

// Both widgets become children of parent, not of this object, and neither is placed in a layout
// here: the window reaches them through edit() and list(). The filter sits on both, since focus
// can leave the pair from either one.
MultiPick::MultiPick(QWidget* parent, const QStringList& items, const char* editName, const char* listName)
    : QObject(parent) {
  edit_ = new QLineEdit(parent);
  edit_->setObjectName(QString::fromLatin1(editName));
  edit_->setReadOnly(true);
  list_ = new QListWidget(parent);
  list_->setObjectName(QString::fromLatin1(listName));
  list_->hide();
  setItems(items);
  edit_->installEventFilter(this);
  list_->installEventFilter(this);
}

// Old ticks are lost with the old items, so the edit's text is rebuilt and ends up empty. An item
// built with list_ as its parent appends itself, which keeps the order of items.
void MultiPick::setItems(const QStringList& items) {
  list_->clear();
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  rebuildText();
}

bool MultiPick::setTicked(const QString& text, bool on) {
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->text() != text) continue;
    list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    rebuildText();
    return true;
  }
  return false;
}

QStringList MultiPick::ticked() const {
  QStringList out;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->checkState() == Qt::Checked) out << list_->item(i)->text();
  return out;
}

void MultiPick::rebuildText() {
  QStringList quoted;
  for (const QString& t : ticked()) quoted << QLatin1Char('\'') + t + QLatin1Char('\'');
  edit_->setText(quoted.join(QLatin1Char(',')));
}

void MultiPick::hideList() {
  list_->hide();
  rebuildText();
}

void MultiPick::toggleList() {
  if (list_->isVisible()) {
    hideList();
  } else {
    list_->show();
    list_->raise();
  }
}

// Placeholders are numbered from the prefix: with column C, prefix P and ticks X and Z, sql gains
// " and C in (:P0, :P1)" and params gains P0 = X and P1 = Z. Two boxes feeding one query need
// prefixes that can't yield the same names. The text opens with " and ", so sql must already hold
// a condition.
void MultiPick::addCondition(QString& sql, SqlParams& params, const QString& column, const QString& prefix) const {
  const QStringList items = ticked();
  if (items.isEmpty()) return;
  QStringList names;
  for (int i = 0; i < items.size(); ++i) {
    const QString name = prefix + QString::number(i);
    names << QLatin1Char(':') + name;
    params.append({name, items.at(i)});
  }
  sql += QStringLiteral(" and ") + column + QStringLiteral(" in (") + names.join(QStringLiteral(", ")) +
         QLatin1Char(')');
}

bool MultiPick::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched == edit_ && !list_->isVisible()) {
        list_->show();
        list_->raise();
      }
      break;
    case QEvent::MouseButtonPress:
      if (watched == edit_) toggleList();
      break;
    case QEvent::FocusOut: {
      // When FocusOut arrives, Qt has already recorded the new focus widget, so a move between
      // edit and list leaves the list open. A null result, as when the application loses the
      // focus, hides it.
      QWidget* now = QApplication::focusWidget();
      if (now != edit_ && now != list_ && list_->isVisible()) hideList();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

namespace {

// The query object goes back to the connection with release once the rows are copied, so q may not
// be touched afterwards. NULL values are dropped, while empty texts stay in the list.
QStringList firstColumn(const QString& sql, const SqlParams& params) {
  Connection& c = DataModule1->ADOZNT;
  QStringList out;
  QSqlQuery& q = c.run(sql, params);
  while (q.next())
    if (!q.value(0).isNull()) out << q.value(0).toString();
  c.release(q);
  return out;
}

}  // namespace

QStringList fisTurleri(bool stokEntegre) {
  if (stokEntegre)
    return firstColumn(QStringLiteral("Select Fis_Adi From Fis_Turu Where Stok_Entegre=:e Order By Fis_Adi"),
                       {{QStringLiteral("e"), QStringLiteral("True")}});
  return firstColumn(QStringLiteral("Select Fis_Adi From Fis_Turu Order By Fis_Adi"), {});
}

QStringList plasiyerler() {
  return firstColumn(QStringLiteral("Select Eleman_Kodu From Eleman Order By Eleman_Kodu"), {});
}

QString tarihAralik(bool tarih, const QDate& ilk, const QDate& son, const QString& separator) {
  if (!tarih) return {};
  return ilk.toString(QStringLiteral("dd.MM.yyyy")) + separator + son.toString(QStringLiteral("dd.MM.yyyy"));
}

QDateTime dayBegins(const QDate& day) { return QDateTime(day, QTime(0, 0)); }
// Serves as an exclusive upper bound: for 5 March it gives 6 March 00:00, so a test with < still
// takes in a record of 5 March 23:59:59.
QDateTime dayAfter(const QDate& day) { return QDateTime(day.addDays(1), QTime(0, 0)); }

ReportOutput::ReportOutput(const QString& sablon) : sablon_(sablon) {}

// Each name is kept once: a repeated call overwrites the value in its old place. A report already
// loaded gets the value too, and load() replays the stored list onto the next one.
void ReportOutput::setVariable(const QString& name, const QVariant& value) {
  for (auto& v : variables_)
    if (v.first == name) {
      v.second = value;
      if (report_) report_->setVariable(name, value);
      return;
    }
  variables_.append({name, value});
  if (report_) report_->setVariable(name, value);
}

// emplace destroys the former Report, so references from earlier calls to load() or Rapor() become
// invalid. Its argument is made first, so if that throws, the former report is still there. The
// prepare hook comes last because it may build on the dataset and variables.
Report& ReportOutput::load() {
  report_.emplace(Rapor_Sablonu(sablon_));
  if (dataset_) report_->setDataset(dataset_);
  for (const auto& v : variables_) report_->setVariable(v.first, v.second);
  if (prepare_) prepare_(*report_);
  return *report_;
}

Report& ReportOutput::Rapor() { return report_ ? *report_ : load(); }

void ReportOutput::run(Choice choice, QWidget* parent, const std::function<void()>& ekran) {
  switch (choice) {
    case Yazici:
      load().preview(parent);
      break;
    case RaporDuzenle:
      load().design(parent);
      break;
    case Ekran:
      if (ekran) ekran();
      break;
  }
}

bool Rapor_Yukle(QWidget* owner, const QString& islemTuru, QString& sablon) {
  Dataset& q = DataModule1->ADOQueryEvrak_Dokum;
  q.close();
  q.setSql(QStringLiteral("Select * From Evrak_Dokum Where Islem_Turu=:Islem_Turu"));
  q.setParam(QStringLiteral("Islem_Turu"), islemTuru);
  q.open();
  QVariant chosen;
  if (windows::exec(deReAraRequest(q, QStringLiteral("Evrak_Adi"), QStringLiteral("Evrak Döküm"),
                                   QStringLiteral("Evrak Adı"), owner),
                    &chosen) != QDialog::Accepted)
    return false;
  // The picker hands back the chosen Evrak_Adi, and locate moves to its row so that Dosya_Adi can
  // be read. sablon is assigned last: a row not found or without a file name returns false and
  // leaves it unchanged, just as a cancel does.
  if (!q.locate(QStringLiteral("Evrak_Adi"), chosen)) return false;
  const QString file = q.value(QStringLiteral("Dosya_Adi")).toString();
  if (file.isEmpty()) return false;
  sablon = file;
  return true;
}

bool escapeCloses(QWidget* window, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || k->key() != Qt::Key_Escape) return false;
  // Esc in an open menu or list of the window, or in a window shown over
  // it, closes that one: the window it belongs to stays, and is not freed
  // while the menu's own loop still runs on its button.
  if (QApplication::activePopupWidget()) return false;
  // window may itself be the modal one, and then it does close; a different modal window keeps it
  // open.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window->window()) return false;
  closeWindow(window);
  return true;
}

QLabel* makeBusyLabel(QWidget* parent) {
  QLabel* busy = namedLabel(parent, "LabelBusy", QStringLiteral("İŞLEM DEVAM EDİYOR.........!"));
  QFont f = busy->font();
  f.setBold(true);
  busy->setFont(f);
  busy->setAlignment(Qt::AlignCenter);
  // Its line stays reserved while it is hidden: the window keeps its size
  // and its buttons their place from one run to the next.
  QSizePolicy keep = busy->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  busy->setSizePolicy(keep);
  busy->hide();
  return busy;
}

void whileBusy(QLabel* busy, QWidget* button, const std::function<void()>& work) {
  struct Restore {
    QLabel* busy;
    QWidget* button;
    ~Restore() {
      if (busy) busy->hide();
      if (button) button->setEnabled(true);
    }
  } restore{busy, button};
  // restore already exists at this point, so its destructor undoes both steps even if work throws.
  // It enables the button whatever its state was before, and either pointer may be null.
  if (button) button->setEnabled(false);
  if (busy) {
    busy->show();
    // work holds up the event loop, so after a mere show() the label would be painted too late;
    // repaint() draws it at once.
    busy->repaint();
  }
  work();
}

int fillWorkTable(Connection& rapor, const QString& table, const QStringList& columns,
                  const QVector<QVector<QVariant>>& rows) {
  rapor.ensureOpen();
  // The twin is made before the transaction opens, so a rollback takes back the emptying and the
  // rows but not this step.
  const bool twin = rapor.makeTemporaryTwin(table);
  // What a bound INSERT would check or convert, column by column: a text
  // longer than its column is refused; PostgreSQL rounds a number written
  // to an integer column (the driver's literal is a numeric constant),
  // which COPY would refuse.
  const int width = int(columns.size());
  QVector<int> textWidth(width, 0);
  QVector<bool> rounded(width, false);
  for (int c = 0; c < width; ++c) {
    const std::optional<ColumnInfo> info = rapor.column(table, columns.at(c));
    // A column without a description keeps width 0 and no rounding, so the length of its texts is
    // not tested here.
    if (!info) continue;
    if (info->type == FieldType::String) textWidth[c] = info->width;
    rounded[c] = rapor.engine() == Engine::PostgreSQL && info->integerBytes > 0;
  }
  Transaction t(rapor);
  // The twin is this connection's alone. On PostgreSQL a DELETE leaves the
  // last run's rows behind as dead ones, which no vacuum of a temporary
  // table ever clears: every later fill and read steps over them, and the
  // table grows run by run. TRUNCATE gives the pages back at once and is
  // undone with the transaction, as the DELETE is.
  rapor.exec((twin && rapor.engine() == Engine::PostgreSQL ? QStringLiteral("TRUNCATE TABLE ")
                                                           : QStringLiteral("DELETE FROM ")) +
             table);
  RowWriter w(rapor, table, columns);
  // A text many rows share (an account's name) is looked at once per run of
  // rows that share it: the rows stay as they are while they are written,
  // so the same characters met again pass as they did.
  QVector<const QChar*> checked(width, nullptr);
  const QVariant none;
  for (const QVector<QVariant>& row : rows) {
    for (int c = 0; c < width; ++c) {
      // A row shorter than columns is filled up with null values, and cells beyond the last column
      // are ignored.
      const QVariant& value = c < row.size() ? row.at(c) : none;
      const int type = value.userType();
      if (type == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        // Compares addresses, not characters, since copies of one QString share their buffer. For
        // rows with texts A, A, B, A held in two buffers, the checks run on the first, third and
        // fourth: just the last buffer per column is remembered.
        if (text.constData() != checked.at(c)) {
          if (oddValue(value) != OddValue::None) throw oddValueRefused(columns.at(c), OddValue::Text);
          // size() is the cheap test: with a width of 10, a text of size 8 passes at once. Only a
          // larger one is measured with textLength, which has the final say.
          if (textWidth[c] > 0 && text.size() > textWidth[c] && textLength(text) > textWidth[c])
            throw textTooLong(columns.at(c), textWidth[c]);
          checked[c] = text.constData();
        }
      } else if (const OddValue odd = oddValue(value); odd != OddValue::None) {
        throw oddValueRefused(columns.at(c), odd);
      }
      // llround takes halves away from zero, as PostgreSQL does for numeric values: 2.5 becomes 3
      // and -2.5 becomes -3.
      if (rounded[c] && type == QMetaType::Double)
        w.integer(std::llround(value.toDouble()));
      else
        w.value(value);
    }
    w.endRow();
  }
  const int written = w.finish();
  t.commit();
  return written;
}

ReportGrid::ReportGrid(Dataset* dataset, ReportOutput* output, QWidget* parent) : QDialog(parent), output_(output) {
  setObjectName(QStringLiteral("ReportGrid"));
  resize(900, 560);
  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setDataset(dataset);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtnYazdir = namedButton(this, "BitBtnYazdir", QStringLiteral("Yazdır"));
  BitBtnDuzenle = namedButton(this, "BitBtnDuzenle", QStringLiteral("Düzenle"));
  BitBtnExcel = namedButton(this, "BitBtnExcel", QStringLiteral("Excel'e Aktar"));
  BitBtnHtml = namedButton(this, "BitBtnHtml", QStringLiteral("HTML Kaydet"));
  BitBtnTxt = namedButton(this, "BitBtnTxt", QStringLiteral("TXT"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat"));
  for (QPushButton* b : {BitBtnYazdir, BitBtnDuzenle, BitBtnExcel, BitBtnHtml, BitBtnTxt}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);
  // Without a ReportOutput there is nothing to print or design; disabling the buttons also keeps
  // the two handlers below from following a null output_.
  BitBtnYazdir->setEnabled(output_ != nullptr);
  BitBtnDuzenle->setEnabled(output_ != nullptr);
  connectGuarded(BitBtnYazdir, &QPushButton::clicked, this, [this] { output_->run(ReportOutput::Yazici, this); });
  connectGuarded(BitBtnDuzenle, &QPushButton::clicked, this,
                 [this] { output_->run(ReportOutput::RaporDuzenle, this); });
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { excelKaydet(); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { htmlKaydet(); });
  connectGuarded(BitBtnTxt, &QPushButton::clicked, this, [this] { txtKaydet(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

bool exportGrid(DataGrid* grid, const QString& title, const char* filter, const char* extension,
                void (*write)(const gridexport::Table&, const QString&)) {
  // The name is asked for before the grid is read, so a cancel costs no work. The filters hold
  // Turkish letters and need fromUtf8; the extensions are plain ASCII.
  const auto file = gridexport::askFileName(QString::fromUtf8(filter), QString::fromLatin1(extension));
  if (!file) return false;
  write(grid->exportTable(title), *file);
  return true;
}

}  // namespace

bool gridExcelKaydet(DataGrid* grid, const QString& title) {
  return exportGrid(grid, title, "Excel Dosyaları (*.XLSX)|*.XLSX", "XLSX", gridexport::saveXlsx);
}

bool gridHtmlKaydet(DataGrid* grid, const QString& title) {
  return exportGrid(grid, title, "HTML Dosyaları (*.HTM)|*.HTM", "HTM", gridexport::saveHtml);
}

bool gridTxtKaydet(DataGrid* grid, const QString& title) {
  return exportGrid(grid, title, "TXT Dosyaları (*.TXT)|*.TXT", "TXT", gridexport::saveText);
}

// The export's title is the window title at that moment, so it has to be set on the window before
// the user exports.
bool ReportGrid::excelKaydet() { return gridExcelKaydet(dxDBGrid1, windowTitle()); }

bool ReportGrid::htmlKaydet() { return gridHtmlKaydet(dxDBGrid1, windowTitle()); }

bool ReportGrid::txtKaydet() { return gridTxtKaydet(dxDBGrid1, windowTitle()); }
