// The steps of shell/CommandPresets.h: the builders, the look-up over the
// tables of the command groups and applying the steps to a window.
#include "shell/CommandPresets.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMetaMethod>
#include <QRadioButton>
#include <QSize>
#include <QTabWidget>
#include <QTableView>

#include "data/DataModules.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DateEdit.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"

namespace preset {

using K = PresetStep::Kind;

// Builders fill the step in member order: kind, target, text, value, texts. The three setting
// members keep their defaults, an empty whenSetting and whenEqual true, so a step applies
// unconditionally until whenSetting() or unlessSetting() wraps it.
PresetStep caption(const QString& text) { return {K::Caption, {}, text, {}, {}}; }
// The flag travels as the text "workstation" in value, which the locateKind() that applies the
// step compares literally. A null value leaves the connection and table name of the window's
// dataset alone.
PresetStep locateKind(const QString& kind, bool workstationTable) {
  return {K::LocateKind, {}, kind,
          workstationTable ? QVariant(QStringLiteral("workstation")) : QVariant(), {}};
}
PresetStep text(const QString& control, const QString& text) { return {K::Text, control, text, {}, {}}; }
PresetStep check(const QString& control, bool on) { return {K::Checked, control, {}, on, {}}; }
PresetStep enable(const QString& control, bool on) { return {K::Enabled, control, {}, on, {}}; }
PresetStep show(const QString& control, bool on) { return {K::Visible, control, {}, on, {}}; }
PresetStep itemIndex(const QString& control, int index) { return {K::ItemIndex, control, {}, index, {}}; }
PresetStep itemText(const QString& control, const QString& item) { return {K::ItemText, control, item, {}, {}}; }
// Without flags value stays null. It then reads back as an empty list, so no entry gets a check
// box.
PresetStep items(const QString& control, const QStringList& entries, const QVariantList& checked) {
  return {K::Items, control, {}, checked.isEmpty() ? QVariant() : QVariant(checked), entries};
}
PresetStep appendItem(const QString& control, const QString& item) { return {K::AppendItem, control, item, {}, {}}; }
PresetStep today(const QString& control) { return {K::Today, control, {}, {}, {}}; }
// Height comes first here, while QSize takes width first, so size(400, 600) stores QSize(600,
// 400), a window 600 wide and 400 high.
PresetStep size(int height, int width, const QString& control) {
  return {K::Size, control, {}, QSize(width, height), {}};
}
PresetStep widen(const QString& control, const QString& byWidthOf) { return {K::Widen, control, byWidthOf, {}, {}}; }
PresetStep columnWidths(const QString& grid, const QVariantList& widths) {
  return {K::ColumnWidths, grid, {}, widths, {}};
}
PresetStep gridGroup(const QString& grid, const QString& column) { return {K::GridGroup, grid, column, {}, {}}; }
PresetStep gridFooter(const QString& grid, bool on) { return {K::GridFooter, grid, {}, on, {}}; }
PresetStep sql(const QString& dataset, const QString& statement) { return {K::Sql, dataset, statement, {}, {}}; }
PresetStep param(const QString& dataset, const QString& name, const QVariant& value) {
  return {K::Param, dataset, name, value, {}};
}
PresetStep paramFrom(const QString& dataset, const QString& name, const QString& sharedDatasetDotField) {
  return {K::ParamFromDataset, dataset, name, sharedDatasetDotField, {}};
}
PresetStep sharedSql(const QString& sharedDataset, const QString& statement) {
  return {K::SharedSql, sharedDataset, statement, {}, {}};
}
PresetStep openShared(const QString& sharedDataset) { return {K::OpenShared, sharedDataset, {}, {}, {}}; }
PresetStep reopenShared(const QString& sharedDataset) { return {K::ReopenShared, sharedDataset, {}, {}, {}}; }
// The shared dataset goes into text and the field into value. An empty field is right for a grid,
// which shows a whole dataset, and wrong for a data-aware control, which needs one; bindTo()
// throws on either mismatch.
PresetStep bind(const QString& control, const QString& sharedDataset, const QString& field) {
  return {K::Bind, control, sharedDataset, field, {}};
}
// Index and width share value as a two-element list and the title is the single entry of texts;
// setGridColumn() unpacks them by these positions.
PresetStep gridColumn(const QString& grid, int index, const QString& field, const QString& title, int width) {
  return {K::GridColumn, grid, field, QVariantList{index, width}, {title}};
}
// The step is taken by value and returned changed, so any builder's result can be wrapped.
// Wrapping twice keeps only the outer condition, as there is room for one setting.
PresetStep whenSetting(const QString& setting, const QString& value, PresetStep step) {
  step.whenSetting = setting;
  step.whenValue = value;
  step.whenEqual = true;
  return step;
}
PresetStep unlessSetting(const QString& setting, const QString& value, PresetStep step) {
  step = whenSetting(setting, value, std::move(step));
  step.whenEqual = false;
  return step;
}
PresetStep dataSource(const QString& dataset, const QString& sharedDataset) {
  return {K::DataSource, dataset, sharedDataset, {}, {}};
}
// The handler name sits in target and its arguments in texts, where invoke() picks them up. More
// than two arguments can be stored here but are refused when the step runs.
PresetStep call(const QString& handler, const QStringList& arguments) { return {K::Call, handler, {}, {}, arguments}; }
PresetStep callAfterShow(const QString& handler, const QStringList& arguments) {
  return {K::CallAfterShow, handler, {}, {}, arguments};
}
PresetStep makeChild() { return {K::MakeChild, {}, {}, {}, {}}; }
PresetStep makeSeparate() { return {K::MakeSeparate, {}, {}, {}, {}}; }
PresetStep stayOnTop() { return {K::StayOnTop, {}, {}, {}, {}}; }
// The empty text is a placeholder that must be filled in before applyPresets() runs, because a
// Caption step with an empty text would blank the window title.
PresetStep rowCaption() { return caption({}); }
PresetStep rowKind() { return locateKind({}); }

}  // namespace preset

// The bulk code change TFormCari_Kod_Degistir, one command per kind of
// code: its caption, the captions and fields of the grid's four columns,
// the kind of the catalogue rows it changes and the list of codes.
const PresetTable& codeChangePresets() {
  using namespace preset;
  // Builds the step list of one mode. The order matters: a dataset of the window gets its
  // statement and parameters first, and the OpenShared step after them runs the query with those
  // values.
  const auto steps = [](const char* caption, const char* const (&columns)[4][2], const char* kind,
                        const char* list, bool staff = false) {
    // The qualified name is needed because the lambda's own parameter caption hides the builder.
    PresetSteps out{preset::caption(L(caption))};
    // Each pair holds the title first and the field second, while gridColumn() wants the field
    // first, hence index 1 before index 0. Width -1 keeps the width the column has. Going from 0
    // to 3 also works on a grid with fewer columns, since each missing one is appended in turn.
    for (int i = 0; i < 4; ++i) out << gridColumn(L("dxDBGrid1"), i, L(columns[i][1]), L(columns[i][0]), -1);
    out << param(L("QueryRelation_Yapisi"), L("Relation_Tip"), L(kind)) << openShared(L("QueryRelation_Yapisi"))
        << sql(L("QueryDegisecekler"), L(list));
    // Only the staff statement contains :Cins. The value has to be set after the statement and
    // before the open that uses it.
    if (staff) out << param(L("QueryDegisecekler"), L("Cins"), L("Personel"));
    out << openShared(L("QueryDegisecekler"));
    return out;
  };
  // Title and field pairs in column order. The fields match those selected by the mode's
  // statement, so a change to one needs the same change in the other.
  static const char* const account[4][2] = {
      {"Cari Kod", "Cari_Kod"}, {"Özel Kod", "Personel_Kod"}, {"Ad", "Ad"}, {"Soyad", "Soyad"}};
  static const char* const customer[4][2] = {
      {"Müşteri No", "Musteri_No"}, {"Cari Kod", "Cari_Kod"}, {"Ad", "Ad"}, {"Soyad", "Soyad"}};
  static const char* const stock[4][2] = {
      {"Stok Kodu", "Mal_Kodu"}, {"Stok Adı", "Mal_Adi"}, {"Ürün Grubu", "Mal_Grubu"}, {"Birim", "Birim"}};
  // Same fields as the account mode; only the title of Personel_Kod differs.
  static const char* const staff[4][2] = {
      {"Cari Kod", "Cari_Kod"}, {"Personel Kodu", "Personel_Kod"}, {"Ad", "Ad"}, {"Soyad", "Soyad"}};
  // Built once, on the first call, and shared by every later one. The keys are handler names and
  // are matched with their exact case by commandPresets().
  static const PresetTable table = {
      {L("CariKodDeiiklii1Click"),
       steps("Cari Kod Değişikliği", account, "Cari_Kod",
             "Select Cari_Kod,Personel_Kod,Ad,Soyad From Cari_Kod Order By Cari_Kod")},
      {L("Msteri1Click"),
       steps("Müşteri No Değişikliği", customer, "Musteri_No",
             "Select Musteri_No,Cari_Kod,Ad,Soyad From Musteri Order By Musteri_No")},
      {L("StokKoduDeiiklii1Click"),
       steps("Stok Kodu Değişikliği", stock, "Mal_Kodu",
             "Select Mal_Kodu,Mal_Adi,Mal_Grubu,Birim From Stok Order By Mal_Kodu")},
      {L("dxBarButton53Click"),
       steps("Cari Kod Değişikliği", staff, "Personel_Kodu",
             "Select Cari_Kod,Personel_Kod,Ad,Soyad From Cari_Kod\nWhere Cins=:Cins\nOrder By Cari_Kod", true)},
  };
  return table;
}

// Tables are searched in the order listed and the first hit wins, so a handler entered in two
// groups takes its steps from the earlier one. The result is a copy that the caller may alter, for
// instance to fill in caption or kind, without touching the static table.
PresetSteps commandPresets(const QString& handler) {
  for (const PresetTable* table :
       {&documentCommandPresets(), &moneyCommandPresets(), &stockReportPresets(), &accountReportPresets(),
        &definitionCommandPresets(), &codeChangePresets()}) {
    const auto it = table->constFind(handler);
    if (it != table->constEnd()) return *it;
  }
  return {};
}

namespace {

using K = PresetStep::Kind;

// For a target that does not exist. Being noreturn, it lets callers use the pointer right after
// their check without another branch. Both texts go into one arg() call so that a percent sign
// inside the command is not taken for a placeholder.
[[noreturn]] void missing(const QString& command, const QString& what) {
  throw DatabaseError(QStringLiteral("%1: pencerede \"%2\" yok.").arg(command, what));
}

// For a target that exists but is of the wrong type, or a value outside its range; missing()
// covers the name that is not found.
[[noreturn]] void unfit(const QString& command, const QString& target) {
  throw DatabaseError(QStringLiteral("%1: \"%2\" bu değeri almaz.").arg(command, target));
}

// The object of that component name inside the window (controls, bar
// commands as actions, tab pages); names compare whatever their case.
QObject* findTarget(QWidget* window, const QString& name) {
  // Many Qt objects carry no name, so an empty name would otherwise match the first unnamed
  // object.
  if (name.isEmpty()) return nullptr;
  if (window->objectName().compare(name, Qt::CaseInsensitive) == 0) return window;
  // Searches all descendants, not just direct children. When two objects share a name the first
  // one found is used.
  for (QObject* o : window->findChildren<QObject*>())
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}

QObject* needTarget(QWidget* window, const QString& name, const QString& command) {
  QObject* o = findTarget(window, name);
  if (!o) missing(command, name);
  return o;
}

// The page control and index of a tab page; nullptr when w is no page.
QTabWidget* tabsOfPage(QWidget* w, int* index) {
  // QTabWidget keeps its pages in an inner stacked widget, so the page control is the grandparent
  // of a page. A control lying on a page has other parents and yields nullptr, leaving index
  // untouched.
  QWidget* stack = w->parentWidget();
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  const int i = tabs ? tabs->indexOf(w) : -1;
  if (i < 0) return nullptr;
  *index = i;
  return tabs;
}

Dataset* sharedByName(const QString& name, const QString& command) {
  Dataset* ds = sharedDataset(name);
  if (!ds) missing(command, name);
  return ds;
}

Dataset* windowDataset(QWidget* window, const QString& name, const QString& command) {
  Dataset* ds = windows::publishedDataset(window, name);
  if (!ds) missing(command, name);
  return ds;
}

// Tries the types from specific to general. A widget that is not a top-level window falls through
// to the last branch, where setProperty() returns true only for a declared "text" property that
// accepts the value; anything else throws.
void setText(QObject* o, const QString& text, const QString& command, const QString& target) {
  if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
  else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(text);
  else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) w->setWindowTitle(text);
  else if (!o->setProperty("text", text)) unfit(command, target);
}

// Actions come first because they are not widgets. A tab page is handled through its tab, since
// the page's own visibility is managed by the tab widget as the user switches pages.
void setVisible(QObject* o, bool on, const QString& command, const QString& target) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->setVisible(on);
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) unfit(command, target);
  int page = -1;
  if (QTabWidget* tabs = tabsOfPage(w, &page)) return tabs->setTabVisible(page, on);
  w->setVisible(on);
}

void setEnabled(QObject* o, bool on, const QString& command, const QString& target) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->setEnabled(on);
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) unfit(command, target);
  int page = -1;
  if (QTabWidget* tabs = tabsOfPage(w, &page)) return tabs->setTabEnabled(page, on);
  w->setEnabled(on);
}

// A radio group: a QButtonGroup, or a box whose radio buttons are its items
// in creation order.
QList<QAbstractButton*> radioItems(QObject* o) {
  // For a group the order is that in which the buttons were added to it, and the item index counts
  // along that order.
  if (auto* g = qobject_cast<QButtonGroup*>(o)) return g->buttons();
  QList<QAbstractButton*> out;
  if (auto* w = qobject_cast<QWidget*>(o))
    for (QRadioButton* r : w->findChildren<QRadioButton*>()) out << r;
  return out;
}

// An index of -1 clears the selection of a combo box or list, but is refused for radio buttons,
// where no button could stand for it.
void setItemIndex(QObject* o, int index, const QString& command, const QString& target) {
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->setCurrentIndex(index);
  if (auto* l = qobject_cast<QListWidget*>(o)) return l->setCurrentRow(index);
  // The property is looked up first because setProperty() on an undeclared name would just add a
  // dynamic property and change nothing on screen.
  if (o->metaObject()->indexOfProperty("itemIndex") >= 0) {
    o->setProperty("itemIndex", index);
    return;
  }
  const QList<QAbstractButton*> radios = radioItems(o);
  // An object that is no group and holds no radio buttons gives an empty list, so every index ends
  // here with an error.
  if (index < 0 || index >= radios.size()) unfit(command, target);
  radios.at(index)->setChecked(true);
}

// Replaces the entries, which also drops the current selection, so an ItemIndex or ItemText step
// for the same control must come after this one. Check flags are used for a list only; a combo box
// ignores them.
void setItems(QObject* o, const PresetStep& s, const QString& command) {
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    c->clear();
    c->addItems(s.texts);
    return;
  }
  auto* l = qobject_cast<QListWidget*>(o);
  if (!l) unfit(command, s.target);
  l->clear();
  l->addItems(s.texts);
  const QVariantList checked = s.value.toList();
  // Stops at the shorter of the two lists. With three entries and the flags true, false, the first
  // is ticked, the second unticked and the third gets no check box.
  for (int i = 0; i < checked.size() && i < l->count(); ++i) {
    l->item(i)->setFlags(l->item(i)->flags() | Qt::ItemIsUserCheckable);
    l->item(i)->setCheckState(checked.at(i).toBool() ? Qt::Checked : Qt::Unchecked);
  }
}

// The comparison is exact and case-sensitive, so "Nakit" and "NAKIT" count as two entries. Running
// the step again on a window adds nothing.
void appendItem(QObject* o, const QString& item, const QString& command, const QString& target) {
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    if (c->findText(item, Qt::MatchExactly) < 0) c->addItem(item);
    return;
  }
  auto* l = qobject_cast<QListWidget*>(o);
  if (!l) unfit(command, target);
  if (l->findItems(item, Qt::MatchExactly).isEmpty()) l->addItem(item);
}

void setToday(QObject* o, const QString& command, const QString& target) {
  if (auto* d = qobject_cast<DateEdit*>(o)) return d->setDate(QDate::currentDate());
  if (auto* d = qobject_cast<QDateTimeEdit*>(o)) return d->setDate(QDate::currentDate());
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  unfit(command, target);
}

// Column widths: an int per column in order, or [name, width] pairs naming
// a column by its field or component name. A grid's declared columns keep
// the widths, so they hold when its dataset opens later.
void setColumnWidths(QObject* o, const QVariantList& widths, const QString& command, const QString& target) {
  auto* grid = qobject_cast<DataGrid*>(o);
  if (grid && !grid->columns().isEmpty()) {
    // The changes are made on a copy and handed back in one go, so an unknown name or too many
    // widths throws before the grid is touched.
    QVector<GridColumn> columns = grid->columns();
    for (int i = 0; i < widths.size(); ++i) {
      const QVariant& w = widths.at(i);
      int c = i;
      if (w.type() == QVariant::List) {
        const QString name = w.toList().value(0).toString();
        // From here -1 means not found. The loop ends at the first column whose field or component
        // name matches, whatever the case.
        c = -1;
        for (int k = 0; k < columns.size() && c < 0; ++k)
          if (columns[k].fieldName.compare(name, Qt::CaseInsensitive) == 0 ||
              columns[k].name.compare(name, Qt::CaseInsensitive) == 0)
            c = k;
        if (c < 0) missing(command, target + QLatin1Char('.') + name);
      }
      if (c >= columns.size()) unfit(command, target);
      columns[c].width = w.type() == QVariant::List ? w.toList().value(1).toInt() : w.toInt();
    }
    grid->setColumns(columns);
    return;
  }
  // Reached for a plain table view or a grid without declared columns. Widths then go straight to
  // the view by position.
  auto* view = grid ? grid->view() : qobject_cast<QTableView*>(o);
  if (!view) unfit(command, target);
  for (int i = 0; i < widths.size(); ++i) {
    const QVariant& w = widths.at(i);
    if (w.type() == QVariant::List) unfit(command, target);  // no named columns yet
    view->setColumnWidth(i, w.toInt());
  }
}

QWidget* widgetOf(QObject* o, const QString& command, const QString& target) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) unfit(command, target);
  return w;
}

// Runs the window's handler of that name with its text arguments.
void invoke(QWidget* window, const QString& handler, const QStringList& args, const QString& command) {
  const QByteArray name = handler.toUtf8();
  const QMetaObject* mo = window->metaObject();
  bool found = false;
  for (int i = 0; i < mo->methodCount() && !found; ++i) {
    const QMetaMethod m = mo->method(i);
    found = m.name() == name && m.parameterCount() == args.size() &&
            (m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method);
  }
  if (!found || args.size() > 2) missing(command, handler);
  // A direct connection runs the handler before the call returns, so the steps after it find its
  // work done.
  bool ok = false;
  switch (args.size()) {
    case 0: ok = QMetaObject::invokeMethod(window, name.constData(), Qt::DirectConnection); break;
    case 1: ok = QMetaObject::invokeMethod(window, name.constData(), Qt::DirectConnection, Q_ARG(QString, args[0])); break;
    default:
      ok = QMetaObject::invokeMethod(window, name.constData(), Qt::DirectConnection, Q_ARG(QString, args[0]),
                                     Q_ARG(QString, args[1]));
  }
  // The scan compares only the number of parameters. A handler of that name whose parameters are
  // not QString gets this far, and the failed call is reported here.
  if (!ok) missing(command, handler);
}

void locateKind(QWidget* window, const PresetStep& s, const QString& command) {
  Dataset* kinds = windowDataset(window, s.target.isEmpty() ? QStringLiteral("TableIslem_Turu") : s.target, command);
  // Connection and table are switched only while the dataset is closed. One that is already open
  // keeps its source and is just moved to the row.
  if (!kinds->active()) {
    if (s.value.toString() == QLatin1String("workstation")) {
      kinds->setConnection(&workstation::localStore());
      kinds->setTableName(QStringLiteral("Islem_Turu"));
    }
    kinds->open();
  }
  kinds->locate(QStringLiteral("Islem_Turu"), s.text);
}

// A grid's or a data-aware control's binding to a shared dataset.
void bindTo(QObject* o, Dataset* dataset, const QString& field, const QString& command, const QString& target) {
  if (auto* grid = qobject_cast<DataGrid*>(o)) {
    if (!field.isEmpty()) unfit(command, target);
    grid->setDataset(dataset);
    return;
  }
  auto* w = qobject_cast<QWidget*>(o);
  DataControl* control = w ? DataControl::of(w) : nullptr;
  if (!control || field.isEmpty()) unfit(command, target);
  control->bind(nullptr);
  control->bind(dataset, field);
}

void setGridColumn(QObject* o, const PresetStep& s, const QString& command) {
  auto* grid = qobject_cast<DataGrid*>(o);
  const QVariantList at = s.value.toList();
  const int index = at.value(0).toInt();
  if (!grid || index < 0) unfit(command, s.target);
  QVector<GridColumn> columns = grid->columns();
  // An index equal to the column count appends one column; a higher one throws, so no gaps arise.
  // On a grid with two columns, index 2 is accepted and index 3 only after it, which means new
  // columns must be listed in ascending order.
  if (index > columns.size()) unfit(command, s.target);
  if (index == columns.size()) columns.append(GridColumn{});
  // Taken only after the possible append, which could move the vector's storage and leave an
  // earlier reference dangling.
  GridColumn& c = columns[index];
  c.fieldName = s.text;
  c.caption = s.texts.value(0);
  if (at.value(1).toInt() >= 0) c.width = at.value(1).toInt();
  // The column keeps its component name: rows that re-caption or hide it
  // name the column, whatever field it shows.
  grid->setColumns(columns);
}

// The setting is read each time a step is reached, not when the table is built. Steps run after
// showing are therefore judged by the value at that moment.
bool settingAllows(const PresetStep& s) {
  if (s.whenSetting.isEmpty()) return true;
  // With whenValue "1" and the setting at "1", the inner comparison is true, so a whenSetting step
  // runs and an unlessSetting step (whenEqual false) is skipped. With the setting at "0" it is the
  // other way round.
  return (setting(s.whenSetting) == s.whenValue) == s.whenEqual;
}

// Carries out one step. Controls are looked up through needTarget() and the window's datasets by
// their published names, so a wrong name throws before that step changes anything.
void apply(QWidget* window, const PresetStep& s, const QString& command) {
  if (!settingAllows(s)) return;
  switch (s.kind) {
    case K::Caption: window->setWindowTitle(s.text); break;
    case K::LocateKind: locateKind(window, s, command); break;
    case K::Text: setText(needTarget(window, s.target, command), s.text, command, s.target); break;
    case K::Checked: {
      auto* b = qobject_cast<QAbstractButton*>(needTarget(window, s.target, command));
      if (!b) unfit(command, s.target);
      b->setChecked(s.value.toBool());
      break;
    }
    case K::Enabled: setEnabled(needTarget(window, s.target, command), s.value.toBool(), command, s.target); break;
    case K::Visible: setVisible(needTarget(window, s.target, command), s.value.toBool(), command, s.target); break;
    case K::ItemIndex: setItemIndex(needTarget(window, s.target, command), s.value.toInt(), command, s.target); break;
    case K::ItemText: {
      auto* c = qobject_cast<QComboBox*>(needTarget(window, s.target, command));
      if (!c) unfit(command, s.target);
      // findText() gives -1 when no entry matches, which clears the selection instead of throwing.
      c->setCurrentIndex(c->findText(s.text, Qt::MatchExactly));
      break;
    }
    case K::Items: setItems(needTarget(window, s.target, command), s, command); break;
    case K::AppendItem: appendItem(needTarget(window, s.target, command), s.text, command, s.target); break;
    case K::Today: setToday(needTarget(window, s.target, command), command, s.target); break;
    case K::Size: {
      QWidget* w = s.target.isEmpty() ? window : widgetOf(needTarget(window, s.target, command), command, s.target);
      w->resize(s.value.toSize());
      break;
    }
    case K::Widen: {
      QWidget* w = widgetOf(needTarget(window, s.target, command), command, s.target);
      QWidget* by = widgetOf(needTarget(window, s.text, command), command, s.text);
      // A target 200 wide next to a 25 wide button becomes 225; the height stays. Applying the
      // step twice would add the width twice, so it belongs in a list once.
      w->resize(w->width() + by->width(), w->height());
      break;
    }
    case K::ColumnWidths:
      setColumnWidths(needTarget(window, s.target, command), s.value.toList(), command, s.target);
      break;
    case K::GridGroup: {
      auto* g = qobject_cast<DataGrid*>(needTarget(window, s.target, command));
      if (!g) unfit(command, s.target);
      g->setGroupColumn(s.text);
      break;
    }
    case K::GridFooter: {
      auto* g = qobject_cast<DataGrid*>(needTarget(window, s.target, command));
      if (!g) unfit(command, s.target);
      g->setFooterVisible(s.value.toBool());
      break;
    }
    // Leaves the dataset closed, so that Param steps can follow; an OpenShared step has to open
    // it. SharedSql, by contrast, reopens its dataset at once.
    case K::Sql: {
      Dataset* ds = windowDataset(window, s.target, command);
      ds->close();
      ds->setSql(s.text);
      break;
    }
    // Does not open or refresh anything. An already open dataset needs a later OpenShared step to
    // be read with the new value.
    case K::Param: windowDataset(window, s.target, command)->setParam(s.text, s.value); break;
    case K::ParamFromDataset: {
      Dataset* ds = windowDataset(window, s.target, command);
      const QString from = s.value.toString();
      // Splits at the first dot: "TableStok.Mal_Kodu" gives the dataset TableStok and the field
      // Mal_Kodu. The text must contain the dot.
      const int dot = from.indexOf(QLatin1Char('.'));
      // A dataset of the window (its located kind), or else a shared one.
      Dataset* shared = windows::publishedDataset(window, from.left(dot));
      if (!shared) shared = sharedByName(from.left(dot), command);
      if (!shared->active()) shared->open();
      Field* f = shared->findField(from.mid(dot + 1));
      if (!f) missing(command, from);
      // Reads the field from the row that is current now, so a step that positions the source,
      // such as LocateKind, has to stand earlier in the list.
      ds->setParam(s.text, f->value());
      break;
    }
    case K::SharedSql: {
      Dataset* ds = sharedByName(s.target, command);
      ds->close();
      ds->setSql(s.text);
      ds->open();
      break;
    }
    case K::OpenShared: {
      // A dataset of the window is opened afresh, so that the statement and
      // parameters of the steps before take effect; a shared one only when
      // it is closed.
      if (Dataset* own = windows::publishedDataset(window, s.target)) {
        own->close();
        own->open();
        break;
      }
      Dataset* ds = sharedByName(s.target, command);
      if (!ds->active()) ds->open();
      break;
    }
    case K::ReopenShared: {
      Dataset* ds = sharedByName(s.target, command);
      if (ds->editing()) break;
      ds->close();
      ds->open();
      break;
    }
    case K::Bind:
      bindTo(needTarget(window, s.target, command), sharedByName(s.text, command), s.value.toString(), command,
             s.target);
      break;
    case K::GridColumn: setGridColumn(needTarget(window, s.target, command), s, command); break;
    case K::DataSource: windowDataset(window, s.target, command)->setParamsFrom(sharedByName(s.text, command)); break;
    case K::Call: invoke(window, s.target, s.texts, command); break;
    // Left to applyPresetsAfterShow(), which goes through the same list again.
    case K::CallAfterShow: break;
    case K::MakeChild:
    case K::MakeSeparate: break;  // presetShowing
    // Has to happen before the window is shown, because changing window flags hides a widget that
    // is already visible. presetShowing() answers Separate for this step, as the flag only has
    // meaning for a window of its own.
    case K::StayOnTop: window->setWindowFlag(Qt::WindowStaysOnTopHint, true); break;
  }
}

}  // namespace

// An exception ends the run at the failing step. The steps before it stay applied, as nothing is
// rolled back.
void applyPresets(QWidget* window, const PresetSteps& steps, const QString& command) {
  for (const PresetStep& s : steps) apply(window, s, command);
}

// The parameter fallback doubles as the running result, so each matching step overwrites the one
// before: makeChild() followed by stayOnTop() gives Separate, the reverse order gives Child.
Showing presetShowing(const PresetSteps& steps, Showing fallback) {
  for (const PresetStep& s : steps) {
    if (s.kind == K::MakeChild) fallback = Showing::Child;
    else if (s.kind == K::MakeSeparate || s.kind == K::StayOnTop) fallback = Showing::Separate;
  }
  return fallback;
}

// Expects the same list that applyPresets() was given and picks out only the late calls, in their
// order. The condition is checked here because these calls bypass apply().
void applyPresetsAfterShow(QWidget* window, const PresetSteps& steps, const QString& command) {
  for (const PresetStep& s : steps)
    if (s.kind == K::CallAfterShow && settingAllows(s)) invoke(window, s.target, s.texts, command);
}
