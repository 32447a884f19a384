#include "platform/DataGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ControlTexts.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/Workstation.h"

namespace {

// The tooltip of a sum left empty because its rows are in several currencies.
const QString kMixedUnits = QStringLiteral("Farklı Dövizlerdeki Tutarlar Toplanmaz");

constexpr int kGroupRow = -1;   // Entry::row of a group heading
constexpr int kInsertRow = -2;  // Entry::row of the record being inserted
constexpr int kPickListRole = Qt::UserRole + 1;  // a column's pick list, on every row
constexpr int kInputMaskRole = Qt::UserRole + 2;  // its field's edit mask as a line edit's input mask
constexpr int kGroupSumRole = Qt::UserRole + 3;   // true on a group heading's sum or count cell
constexpr int kFirstBlock = 500;                  // the fewest rows a grid scrolled to its last row read reads more

// A sum shown in a space of some width: whole, or "…" when it does not fit
// (a sum cut short would read as another figure); its tooltip gives it whole.
QString fittedSum(const QString& whole, const QFontMetrics& metrics, int width) {
  return metrics.horizontalAdvance(whole) <= width ? whole : QStringLiteral("…");
}

bool isEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }
bool isNumber(FieldType t) { return t == FieldType::Integer || t == FieldType::Float; }

// <0, 0 or >0: empty values first, numbers and dates by value, texts in
// Turkish alphabetical order ignoring case.
int compareValues(const QVariant& a, const QVariant& b, FieldType type) {
  const bool na = isEmpty(a), nb = isEmpty(b);
  if (na || nb) return int(nb) - int(na);
  switch (type) {
    case FieldType::Integer:
    case FieldType::Float: {
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case FieldType::DateTime: {
      const QDateTime x = a.toDateTime(), y = b.toDateTime();
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case FieldType::Boolean:
      return int(a.toBool()) - int(b.toBool());
    default:
      return turkish::compare(a.toString(), b.toString());
  }
}

// What one pass over the whole statement of a list opened on its first rows
// gives (Dataset::readColumns): its row count, the sums of the summed columns
// and, grouped, each group's first value, row count and sums, in the order
// the rows come. The sums add the rows in that order, as the grid adds them.
struct WholeResult {
  struct Group {
    QVariant value;
    int count = 0;
    QVector<double> sums;
  };
  // False when the rows do not come grouped as the grid groups them: a value
  // back after another, or groups out of the grouping's order.
  bool grouped = true;
  int rows = 0;
  QVector<double> totals;  // per grid column
  QVector<Group> groups;
};

// Reads that pass: the group column first (when grouped), then each summed
// column, numbers converted as the dataset converts them.
class WholeReader : public RowReader {
 public:
  WholeReader(WholeResult& out, bool grouped, FieldType groupType, Qt::SortOrder order, QVector<int> sumColumns,
              int columnCount)
      : out_(out),
        grouped_(grouped),
        groupType_(groupType),
        ascending_(order == Qt::AscendingOrder),
        sumColumns_(std::move(sumColumns)),
        columnCount_(columnCount),
        x_(sumColumns_.size() + 1, 0.0) {
    out_.totals.fill(0.0, columnCount_);
  }
  ~WholeReader() override = default;
  // Takes in the last row.
  void finish() {
    if (!pending_) return;
    pending_ = false;
    ++out_.rows;
    if (grouped_) {
      if (out_.groups.isEmpty() || (changed_ && startsGroup())) {
        WholeResult::Group g;
        g.value = candidate_;
        g.sums.fill(0.0, columnCount_);
        out_.groups << g;
      }
      ++out_.groups.last().count;
    }
    for (int i = 0; i < sumColumns_.size(); ++i) {
      const int c = sumColumns_.at(i);
      out_.totals[c] += x_.at(i);
      if (grouped_) out_.groups.last().sums[c] += x_.at(i);
    }
  }

  void columns(const QVector<ResultColumn>&) override {}
  void row() override {
    finish();
    pending_ = true;
    changed_ = false;
    x_.fill(0.0);
  }
  void null(int column) override {
    if (isGroup(column)) take(QVariant(), nullptr, -1);
  }
  void integer(int column, qint64 value) override {
    if (isGroup(column))
      take(QVariant(qlonglong(value)), nullptr, -1);
    else
      x_[sum(column)] = double(value);
  }
  void real(int column, double value) override {
    if (isGroup(column))
      take(QVariant(value), nullptr, -1);
    else
      x_[sum(column)] = value;
  }
  void text(int column, const char* utf8, int length) override {
    if (!isGroup(column)) {
      bool ok = false;
      const double d = QByteArray::fromRawData(utf8, length).toDouble(&ok);
      x_[sum(column)] = ok ? d : 0.0;
      return;
    }
    // The same text as the row before is the same group, without making it.
    if (lastKind_ == 1 && lastText_.size() == length && memcmp(lastText_.constData(), utf8, size_t(length)) == 0)
      return;
    QVariant v;
    if (groupType_ == FieldType::Integer || groupType_ == FieldType::Float) {
      bool ok = false;
      const double d = QByteArray::fromRawData(utf8, length).toDouble(&ok);
      v = groupType_ == FieldType::Float ? QVariant(ok ? d : 0.0) : QVariant(QString::fromUtf8(utf8, length));
    } else {
      v = QString::fromUtf8(utf8, length);
    }
    take(v, utf8, length);
  }
  void bytes(int column, const char*, int) override {
    if (isGroup(column)) take(QVariant(), nullptr, -1);
  }
  void value(int column, const QVariant& value) override {
    if (isGroup(column))
      take(value, nullptr, -1);
    else
      x_[sum(column)] = value.toDouble();
  }

 private:
  bool isGroup(int column) const { return grouped_ && column == 0; }
  // The slot of a summed column; a count alone reads a constant, kept in a
  // spare slot.
  int sum(int column) const {
    const int at = grouped_ ? column - 1 : column;
    return at >= 0 && at < sumColumns_.size() ? at : int(sumColumns_.size());
  }
  void take(const QVariant& v, const char* utf8, int length) {
    candidate_ = v;
    changed_ = true;
    lastKind_ = utf8 ? 1 : 0;
    if (utf8) lastText_ = QByteArray(utf8, length);
  }
  // A value other than the group's starts the next group, which must come
  // after it in the grouping's order.
  bool startsGroup() {
    const int c = compareValues(candidate_, out_.groups.last().value, groupType_);
    if (c == 0) return false;
    if (ascending_ ? c < 0 : c > 0) out_.grouped = false;
    return true;
  }

  WholeResult& out_;
  bool grouped_;
  FieldType groupType_;
  bool ascending_;
  QVector<int> sumColumns_;
  int columnCount_;
  QVector<double> x_;
  QVariant candidate_;
  QByteArray lastText_;
  int lastKind_ = 0;  // 1: the last group value came as lastText_
  bool pending_ = false;
  bool changed_ = false;
};

// A plain ASCII name, which a statement over the result as a derived table
// finds the same way on both engines (Dialect::quoteIdentifier).
bool plainName(const QString& name) {
  if (name.isEmpty() || name.at(0).isDigit()) return false;
  for (const QChar ch : name)
    if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')) || ch.unicode() > 127) return false;
  return true;
}

// The rows of the view over the dataset's rows.
class GridModel : public QAbstractTableModel {
 public:
  struct Column {
    GridColumn def;
    Field* field = nullptr;
    int slot = -1;  // the field's place in the dataset's rows while open
    bool titled = false;  // given its caption after the grid was laid out: an empty one stays blank
  };
  struct Entry {
    int row;        // dataset row, kGroupRow or kInsertRow
    int group;      // index into groups, -1 without grouping
    int shown = 0;  // how many record rows come before it (in its group, with stripes per group)
    bool operator==(const Entry& o) const { return row == o.row && group == o.group; }
  };
  struct Group {
    int first;  // the dataset row whose value heads the group
    int count = 0;
    QVector<double> sums;
    QVector<bool> mixed;  // per column: the sum runs over rows of several units
    int level = 0;    // 0: grouped by groupField; 1: within it, by subGroupField
    int parent = -1;  // the outer group of a level 1 group
  };
  // What build() computes for the current order, filter and grouping.
  struct View {
    QVector<Entry> entries;
    QVector<Group> groups;
    QVector<double> totals;
    QVector<bool> totalsMixed;
    int shown = 0;
    QVector<int> viewRowOf;  // dataset row -> view row, -1 when filtered out
    bool whole = false;      // the sums, counts and groups' counts are the WholeResult's
    bool wholeMisfit = false;  // the rows read are not the first rows of the pass's groups
  };

  Dataset* ds = nullptr;
  QVector<Column> columns;
  bool readOnly = false;
  // Set when a typed value was refused (the field's rules or the dataset);
  // writeEditor reads it.
  bool refused = false;
  QColor oddRows, evenRows;  // invalid: the style's alternating rows
  bool stripesPerGroup = false;  // the alternation starts again in every group
  std::function<QColor(int)> rowText;  // a row's own text colour by its dataset row
  std::function<QColor(int)> rowBackground;  // a row's own background by its dataset row
  std::function<bool(int)> rowBold;  // a row drawn in bold by its dataset row
  bool centredHeaders = false;
  QString sortField, filterField, groupField, filterText;
  QString subGroupField, subGroupLabel;  // the second grouping level and its headings' name column
  Qt::SortOrder sortOrder = Qt::AscendingOrder;
  Qt::SortOrder groupOrder = Qt::AscendingOrder;
  Qt::SortOrder subGroupOrder = Qt::AscendingOrder;
  QVector<int> searchColumns;  // the shown columns, searched when filterField is empty
  int headingColumn = 0;       // where a group heading writes its text
  std::function<void(const QString&)> report;
  View v;
  // The pass over the whole statement of a list opened on its first rows,
  // and what it was made for (the grouping and the summed columns); dropped
  // when the dataset's rows change other than by the grid's own fetching.
  WholeResult whole;
  QString wholeFor;       // empty: none made
  bool fetching = false;  // the grid reads the next block (fetchMore)
  void forgetWhole() { wholeFor.clear(); }

  int columnOf(const QString& name) const {
    if (name.isEmpty()) return -1;
    for (int c = 0; c < columns.size(); ++c)
      if (columns.at(c).def.fieldName.compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
  }

  // Finds each column's field in the open dataset.
  void bind() {
    const QVector<Field*> fields = ds && ds->active() ? ds->fields() : QVector<Field*>();
    for (Column& c : columns) {
      c.field = ds ? ds->findField(c.def.fieldName) : nullptr;
      c.slot = c.field ? int(fields.indexOf(c.field)) : -1;
    }
  }

  FieldType type(int c) const {
    const Field* f = columns.at(c).field;
    return f ? f->dataType() : FieldType::String;
  }
  QString mask(int c) const {
    const Column& col = columns.at(c);
    if (!col.def.displayFormat.isEmpty() || !col.field) return col.def.displayFormat;
    return col.field->displayFormat;
  }
  QString caption(int c) const {
    const Column& col = columns.at(c);
    if (col.titled || !col.def.caption.isEmpty()) return col.def.caption;
    if (col.field && !col.field->displayLabel.isEmpty()) return col.field->displayLabel;
    return col.def.fieldName;
  }

  // The value of a column in a dataset row; the record being edited or
  // inserted shows what has been typed so far.
  QVariant value(int row, int c) const {
    const Column& col = columns.at(c);
    if (!ds || !col.field || col.slot < 0) return {};
    if (row == kInsertRow || (ds->state() == DatasetState::Edit && row == ds->recNo() - 1))
      return col.field->value();
    return ds->valueAt(row, col.slot);
  }
  QString text(int row, int c) const { return gridexport::displayText(value(row, c), type(c), mask(c)); }

  View build() const {
    View out;
    out.totals.fill(0.0, int(columns.size()));
    if (!ds || !ds->active()) return out;
    const int n = ds->recordCount();
    out.viewRowOf.fill(-1, n);

    QVector<int> rows;
    rows.reserve(n);
    const QString needle = turkish::toLower(filterText);
    const int filterColumn = columnOf(filterField);
    const QVector<int> searched = filterColumn >= 0 ? QVector<int>{filterColumn} : searchColumns;
    for (int r = 0; r < n; ++r) {
      bool keep = needle.isEmpty();
      for (int k = 0; !keep && k < searched.size(); ++k)
        keep = turkish::toLower(text(r, searched.at(k))).contains(needle);
      if (keep) rows << r;
    }

    // The values sorted by are read once each, not at every comparison.
    auto keysOf = [&](int c) {
      QVector<QVariant> keys(n);
      for (int r : rows) keys[r] = value(r, c);
      return keys;
    };
    const int sc = columnOf(sortField);
    if (sc >= 0) {
      const FieldType t = type(sc);
      const bool asc = sortOrder == Qt::AscendingOrder;
      const QVector<QVariant> keys = keysOf(sc);
      std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareValues(keys.at(a), keys.at(b), t);
        return asc ? c < 0 : c > 0;
      });
    }
    // Grouped by two levels: ordered by the inner column, then (stably) by
    // the outer one, so the inner groups follow each other within the outer.
    const int gc = columnOf(groupField);
    const int sgc = subGroupColumn();
    const auto orderBy = [&](int column, Qt::SortOrder order) {
      const FieldType t = type(column);
      const bool asc = order == Qt::AscendingOrder;
      const QVector<QVariant> keys = keysOf(column);
      std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareValues(keys.at(a), keys.at(b), t);
        return asc ? c < 0 : c > 0;
      });
    };
    if (sgc >= 0) orderBy(sgc, subGroupOrder);
    if (gc >= 0) orderBy(gc, groupOrder);

    out.shown = int(rows.size());
    out.entries.reserve(rows.size());
    int shownSoFar = 0;
    int outer = -1, inner = -1;  // the groups the last row went into
    const auto startGroup = [&](int r, int level) {
      Group g;
      g.first = r;
      g.sums.fill(0.0, int(columns.size()));
      g.level = level;
      g.parent = level > 0 ? outer : -1;
      out.groups << g;
      out.entries << Entry{kGroupRow, int(out.groups.size()) - 1};
      if (stripesPerGroup) shownSoFar = 0;
      return int(out.groups.size()) - 1;
    };
    for (int r : rows) {
      bool started = false;
      if (gc >= 0 && (outer < 0 || compareValues(value(r, gc), value(out.groups.at(outer).first, gc), type(gc)) != 0)) {
        outer = startGroup(r, 0);
        started = true;
      }
      if (sgc >= 0 && (started || compareValues(value(r, sgc), value(out.groups.at(inner).first, sgc), type(sgc)) != 0))
        inner = startGroup(r, 1);
      const int group = sgc >= 0 ? inner : outer;
      out.viewRowOf[r] = int(out.entries.size());
      out.entries << Entry{r, group, shownSoFar};
      ++shownSoFar;
      for (int g = group; g >= 0; g = out.groups.at(g).parent) ++out.groups[g].count;
    }
    if (ds->state() == DatasetState::Insert) out.entries << Entry{kInsertRow, -1, shownSoFar};
    out.whole = wholeServes();
    if (out.whole && !applyWhole(out)) {
      out.whole = false;
      out.wholeMisfit = true;
    }
    if (!out.whole) addSums(out);
    return out;
  }

  // The key of what a pass over the whole statement is made for, empty when
  // the view cannot take its sums and counts from one: the rows are sorted or
  // filtered (their order and number are the grid's own), grouped on two
  // levels, by a column the statement does not hand over as a number or
  // text, or summed by currency.
  QString wholeKey() const {
    if (!ds || !ds->active() || !ds->restToRead() || !sortField.isEmpty() || !filterText.isEmpty() ||
        subGroupColumn() >= 0)
      return {};
    QString key = QStringLiteral("|");
    const int gc = columnOf(groupField);
    if (gc >= 0) {
      const Field* f = columns.at(gc).field;
      if (!f || f->kind() != Field::Kind::Data || !plainName(f->fieldName()) ||
          !(f->dataType() == FieldType::String || isNumber(f->dataType())))
        return {};
      key += f->fieldName() + (groupOrder == Qt::AscendingOrder ? QStringLiteral("+|") : QStringLiteral("-|"));
    }
    for (int c = 0; c < columns.size(); ++c) {
      const Column& col = columns.at(c);
      if (col.def.summary != GridColumn::Summary::Sum) continue;
      if (!col.field || col.field->kind() != Field::Kind::Data || !plainName(col.field->fieldName()) ||
          !isNumber(col.field->dataType()) || !col.def.sumUnitField.isEmpty())
        return {};
      key += QString::number(c) + QLatin1Char(',');
    }
    const bool counted = std::any_of(columns.cbegin(), columns.cend(),
                                     [](const Column& c) { return c.def.summary != GridColumn::Summary::None; });
    return gc >= 0 || counted ? key : QString();
  }

  // Whether the view takes its sums and counts from a pass over the whole
  // statement, making the pass when none is kept for it. A pass that finds
  // the rows in another order than the grouping's serves nothing.
  bool wholeServes() const {
    const QString key = wholeKey();
    if (key.isEmpty()) return false;
    if (key != wholeFor) {
      auto& self = const_cast<GridModel&>(*this);
      self.whole = WholeResult();
      self.wholeFor.clear();
      const int gc = columnOf(groupField);
      QStringList names;
      if (gc >= 0) names << columns.at(gc).field->fieldName();
      QVector<int> summed;
      for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).def.summary == GridColumn::Summary::Sum) {
          names << columns.at(c).field->fieldName();
          summed << c;
        }
      for (int c = 0; names.isEmpty() && c < columns.size(); ++c)  // a count alone reads any column
        if (columns.at(c).field && columns.at(c).field->kind() == Field::Kind::Data)
          names << columns.at(c).field->fieldName();
      if (names.isEmpty()) return false;
      WholeReader reader(self.whole, gc >= 0, gc >= 0 ? type(gc) : FieldType::String, groupOrder, summed,
                         int(columns.size()));
      self.wholeFor = key;
      try {
        ds->readColumns(names, reader);
        reader.finish();
      } catch (const DatabaseError&) {
        // A result the pass cannot read by its names: every row is read instead.
        self.whole.grouped = false;
      }
    }
    return whole.grouped;
  }

  // The sums and counts of the pass, under the rows read so far, which must
  // be the first rows of its groups (else false, and the rows read decide).
  // The row being edited counts with what has been typed into it.
  bool applyWhole(View& view) const {
    const int n = int(columns.size());
    const int gc = columnOf(groupField);
    int readRows = 0;
    for (const Entry& e : view.entries) readRows += e.row >= 0 ? 1 : 0;
    if (readRows > whole.rows || (gc >= 0 && view.groups.size() > whole.groups.size())) return false;
    for (int g = 0; gc >= 0 && g < view.groups.size(); ++g) {
      Group& mine = view.groups[g];
      const WholeResult::Group& all = whole.groups.at(g);
      if (compareValues(ds->valueAt(mine.first, columns.at(gc).slot), all.value, type(gc)) != 0 ||
          mine.count > all.count || (g + 1 < view.groups.size() && mine.count != all.count))
        return false;
      mine.count = all.count;
      mine.sums = all.sums;
      mine.mixed.fill(false, n);
    }
    view.totals = whole.totals;
    view.totalsMixed.fill(false, n);
    view.shown = whole.rows;
    const int edited = ds->state() == DatasetState::Edit ? ds->recNo() - 1 : -1;
    const int at = edited >= 0 && edited < view.viewRowOf.size() ? view.viewRowOf.at(edited) : -1;
    if (at >= 0) {
      const int group = view.entries.at(at).group;
      for (int c = 0; c < n; ++c) {
        if (columns.at(c).def.summary != GridColumn::Summary::Sum) continue;
        const double typed = value(edited, c).toDouble() - ds->valueAt(edited, columns.at(c).slot).toDouble();
        view.totals[c] += typed;
        if (group >= 0) view.groups[group].sums[c] += typed;
      }
    }
    return true;
  }

  void addSums(View& view) const {
    const int n = int(columns.size());
    view.totals.fill(0.0, n);
    view.totalsMixed.fill(false, n);
    for (Group& g : view.groups) {
      g.sums.fill(0.0, n);
      g.mixed.fill(false, n);
    }
    for (int c = 0; c < n; ++c) {
      if (columns.at(c).def.summary != GridColumn::Summary::Sum) continue;
      const QString& unitField = columns.at(c).def.sumUnitField;
      const Field* unit = unitField.isEmpty() || !ds ? nullptr : ds->findField(unitField);
      if (unit && unit->index() < 0) unit = nullptr;
      QString totalUnit;
      QVector<QString> groupUnit(view.groups.size());
      for (const Entry& e : view.entries) {
        if (e.row < 0) continue;
        const double x = value(e.row, c).toDouble();
        view.totals[c] += x;
        for (int g = e.group; g >= 0; g = view.groups.at(g).parent) view.groups[g].sums[c] += x;
        if (!unit) continue;
        const QString u = ds->valueAt(e.row, unit->index()).toString();
        if (totalUnit.isNull()) totalUnit = u;
        if (u != totalUnit) view.totalsMixed[c] = true;
        for (int g = e.group; g >= 0; g = view.groups.at(g).parent) {
          if (groupUnit.at(g).isNull()) groupUnit[g] = u;
          if (u != groupUnit.at(g)) view.groups[g].mixed[c] = true;
        }
      }
    }
  }
  bool sumMixed(int c, int group) const {
    return group < 0 ? v.totalsMixed.value(c) : v.groups.at(group).mixed.value(c);
  }

  // The second grouping level's column: only under a first level, and
  // never the first level's own column.
  int subGroupColumn() const {
    const int gc = columnOf(groupField), sgc = columnOf(subGroupField);
    return gc >= 0 && sgc != gc ? sgc : -1;
  }

  // An order, a filter, a grouping or a sum is over every row: a list
  // opened on its first rows reads the rest first (which refreshes again).
  // A sum, count or grouping whose figures one pass over the whole statement
  // gives (wholeServes) reads only the rows the view shows.
  bool needsEveryRow() const {
    bool any = !sortField.isEmpty() || !filterText.isEmpty() || !groupField.isEmpty();
    for (const Column& c : columns)
      if (c.def.summary != GridColumn::Summary::None) any = true;
    return any && !wholeServes();
  }

  void readEveryRow() { ds->readRest(); }

  // Orders the rows again: a reset when the rows or columns changed, rows
  // inserted when more were read below, else only a repaint.
  void refresh(bool force) {
    if (ds && ds->restToRead() && ds->state() == DatasetState::Browse && needsEveryRow()) {
      readEveryRow();
      if (!ds->restToRead()) return;
    }
    View next = build();
    // The rows read do not follow the groups of the pass: every row is read
    // and grouped here.
    if (next.wholeMisfit && ds->restToRead() && ds->state() == DatasetState::Browse) {
      whole.grouped = false;
      readEveryRow();
      if (!ds->restToRead()) return;
      next = build();
    }
    if (!force && next.entries == v.entries) {
      v = std::move(next);
      repaint();
      return;
    }
    // Rows read after the first ones come below those shown: the view keeps
    // its place.
    if (!force && next.entries.size() > v.entries.size() &&
        std::equal(v.entries.cbegin(), v.entries.cend(), next.entries.cbegin())) {
      beginInsertRows({}, int(v.entries.size()), int(next.entries.size()) - 1);
      v = std::move(next);
      endInsertRows();
      return;
    }
    beginResetModel();
    v = std::move(next);
    endResetModel();
  }

  // After a typed value: the sums follow, the order stays.
  void sumsChanged() {
    if (!v.whole || !applyWhole(v)) addSums(v);
    repaint();
  }

  void repaint() {
    if (!v.entries.isEmpty() && !columns.isEmpty())
      Q_EMIT dataChanged(index(0, 0), index(int(v.entries.size()) - 1, int(columns.size()) - 1));
  }

  // A sum or count: over the shown rows, or over a group's.
  QVariant summaryValue(int c, int group) const {
    switch (columns.at(c).def.summary) {
      case GridColumn::Summary::Count: return group < 0 ? v.shown : v.groups.at(group).count;
      case GridColumn::Summary::Sum:
        if (sumMixed(c, group)) return {};
        return group < 0 ? v.totals.at(c) : v.groups.at(group).sums.at(c);
      case GridColumn::Summary::None: break;
    }
    return {};
  }
  QString summaryText(int c, int group) const { return summaryTextOf(c, summaryValue(c, group)); }
  QString summaryTextOf(int c, const QVariant& s) const {
    if (columns.at(c).def.summary == GridColumn::Summary::Count) return s.toString();
    return gridexport::displayText(s, type(c) == FieldType::Integer ? FieldType::Integer : FieldType::Float, mask(c));
  }
  QString headingText(int group) const {
    const Group& g = v.groups.at(group);
    const int gc = columnOf(g.level > 0 ? subGroupField : groupField);
    QString shown = gc >= 0 ? text(g.first, gc) : QString();
    // An inner heading names its value's label beside it (a code's name).
    const int label = g.level > 0 ? columnOf(subGroupLabel) : -1;
    const QString named = label >= 0 && label != gc ? text(g.first, label) : QString();
    return headingTextOf(gc, shown, named, g.count);
  }
  QString headingTextOf(int gc, QString shown, const QString& label, int count) const {
    if (shown.isEmpty()) shown = QStringLiteral("(boş)");
    if (!label.isEmpty()) shown += QLatin1Char(' ') + label;
    return QStringLiteral("%1: %2 (%3 kayıt)").arg(gc >= 0 ? caption(gc) : QString(), shown).arg(count);
  }
  // Of the pass's groups: the texts of a column's largest and smallest sum
  // (or its highest count), and the longest headings.
  QStringList widestGroupSums(int c) const {
    if (whole.groups.isEmpty()) return {};
    if (columns.at(c).def.summary == GridColumn::Summary::Count) {
      int most = 0;
      for (const WholeResult::Group& g : whole.groups) most = qMax(most, g.count);
      return {summaryTextOf(c, most)};
    }
    double low = whole.groups.first().sums.value(c), high = low;
    for (const WholeResult::Group& g : whole.groups) {
      low = qMin(low, g.sums.value(c));
      high = qMax(high, g.sums.value(c));
    }
    return {summaryTextOf(c, low), summaryTextOf(c, high)};
  }
  QStringList longestHeadings(int sample) const {
    const int gc = columnOf(groupField);
    if (gc < 0) return {};
    QStringList all;
    all.reserve(whole.groups.size());
    for (const WholeResult::Group& g : whole.groups)
      all << headingTextOf(gc, gridexport::displayText(g.value, type(gc), mask(gc)), QString(), g.count);
    std::partial_sort(all.begin(), all.begin() + qMin(sample, int(all.size())), all.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return all.mid(0, sample);
  }

  bool editable(int c) const {
    const Column& col = columns.at(c);
    return !readOnly && ds && ds->active() && col.field && col.field->kind() == Field::Kind::Data &&
           !col.field->readOnly && !col.def.readOnly;
  }

  // QAbstractTableModel
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(v.entries.size()); }
  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && ds && ds->active() && ds->restToRead();
  }
  // Scrolled to the last row read: the next block, as many rows again.
  void fetchMore(const QModelIndex& parent) override {
    if (!canFetchMore(parent) || ds->state() != DatasetState::Browse) return;
    const int rows = qMax(2 * ds->recordCount(), kFirstBlock);
    fetching = true;
    try {
      ds->readMore(rows);
    } catch (...) {
      fetching = false;
      throw;
    }
    fetching = false;
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns.size()); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= v.entries.size() || index.column() >= columns.size()) return {};
    const Entry& e = v.entries.at(index.row());
    const int c = index.column();
    const bool summary = columns.at(c).def.summary != GridColumn::Summary::None;
    if (e.row == kGroupRow) {
      switch (role) {
        case Qt::DisplayRole:
          if (c == headingColumn) return headingText(e.group);
          return summary ? QVariant(summaryText(c, e.group)) : QVariant();
        case Qt::ToolTipRole:
          if (!summary || c == headingColumn) return {};
          return sumMixed(c, e.group) ? QVariant(kMixedUnits) : QVariant(summaryText(c, e.group));
        case kGroupSumRole: return summary && c != headingColumn;
        case Qt::FontRole: {
          QFont f;
          f.setBold(true);
          return f;
        }
        case Qt::BackgroundRole:
          return v.groups.at(e.group).level > 0 ? QColor(0xF0, 0xF3, 0xF8) : QColor(0xE4, 0xEA, 0xF2);
        case Qt::TextAlignmentRole:
          return c != headingColumn && summary ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
      }
    }
    if (columns.at(c).def.checkBox) {
      if (role == Qt::CheckStateRole) return ticked(value(e.row, c), type(c)) ? Qt::Checked : Qt::Unchecked;
      if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
    }
    switch (role) {
      case Qt::DisplayRole: return text(e.row, c);
      case Qt::EditRole: return editText(value(e.row, c), type(c), mask(c));
      case Qt::TextAlignmentRole:
        return isNumber(type(c)) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
      case Qt::UserRole: return value(e.row, c);
      case kPickListRole: return columns.at(c).def.pickList;
      case kInputMaskRole: return columns.at(c).field ? inputMaskOf(columns.at(c).field->editMask()) : QString();
      case Qt::FontRole: {
        if (!rowBold || e.row < 0 || !rowBold(e.row)) return {};
        QFont f;
        f.setBold(true);
        return f;
      }
      case Qt::ForegroundRole: {
        if (rowText && e.row >= 0) {
          const QColor colour = rowText(e.row);
          if (colour.isValid()) return colour;
        }
        if (columns.at(c).def.foreground != 0) return QColor::fromRgb(columns.at(c).def.foreground);
        return {};
      }
      case Qt::BackgroundRole:
        if (columns.at(c).def.background != 0) return QColor::fromRgb(columns.at(c).def.background);
        if (rowBackground && e.row >= 0) {
          const QColor colour = rowBackground(e.row);
          if (colour.isValid()) return colour;
        }
        if (!oddRows.isValid()) return {};
        return e.shown % 2 == 0 ? oddRows : evenRows;
      default: return {};
    }
  }

  // Engines without a Boolean type hand back 0 and 1 for a Boolean field.
  static bool ticked(const QVariant& value, FieldType type) {
    if (type == FieldType::Boolean || value.type() == QVariant::Bool) return !isEmpty(value) && value.toBool();
    return value.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
  }

  // The text an editor starts with: numbers without grouping, dates in the
  // short form, so that what the user leaves reads back as the same value.
  static QString editText(const QVariant& value, FieldType type, const QString& mask) {
    if (isEmpty(value)) return {};
    if (type == FieldType::Float) return displayformat::formatNumber(QString(), value.toDouble());
    if (type == FieldType::DateTime) return gridexport::displayText(value, type, QString());
    if (type == FieldType::Integer) return QString::number(value.toLongLong());
    if (type == FieldType::Memo) return value.toString();  // rich text as stored, never its plain text
    return gridexport::displayText(value, type, mask);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns.size()) return {};
    if (role == Qt::DisplayRole) return caption(section);
    if (role == Qt::TextAlignmentRole && centredHeaders) return int(Qt::AlignCenter);
    if (role == Qt::TextAlignmentRole)
      return isNumber(type(section)) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || index.row() >= v.entries.size()) return Qt::NoItemFlags;
    if (v.entries.at(index.row()).row == kGroupRow) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(index.column()))
      f |= columns.at(index.column()).def.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
  }

  // A value typed in a cell: the dataset goes to that record and into edit
  // state, and the field takes the value or refuses it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || index.row() >= v.entries.size() || !editable(index.column())) return false;
    const bool box = columns.at(index.column()).def.checkBox;
    if (role != (box ? Qt::CheckStateRole : Qt::EditRole)) return false;
    const int row = v.entries.at(index.row()).row;
    if (row == kGroupRow) return false;
    Field* field = columns.at(index.column()).field;
    try {
      if (row >= 0 && ds->recNo() != row + 1) {
        if (ds->state() == DatasetState::Insert) return false;  // the grid moves the record first
        ds->setRecNo(row + 1);
        if (ds->recNo() != row + 1) return false;
      }
      if (ds->state() == DatasetState::Browse) ds->edit();
      if (box) {
        const bool on = value.toInt() == Qt::Checked;
        if (field->dataType() == FieldType::Boolean)
          field->setValue(on);
        else
          field->setValue(on ? QStringLiteral("True") : QStringLiteral("False"));
      } else {
        field->setValue(value);
      }
      return true;
    } catch (const DatabaseError& e) {
      refused = true;
      if (report) report(e.message());
    } catch (const UserError& e) {
      refused = true;
      dialogs::warning(e.message(), e.caption());
    } catch (const Abort&) {
      refused = true;
    }
    return false;
  }

  void sort(int column, Qt::SortOrder order) override {
    sortField = column >= 0 && column < columns.size() ? columns.at(column).def.fieldName : QString();
    sortOrder = order;
    refresh(true);
  }
};

// The sums under the table, painted under the columns they belong to and
// following the header's widths, order and scrolling. A sum too wide for its
// column shows "…", its tooltip the whole sum.
class GridFooter : public QWidget {
 public:
  GridFooter(QTableView* view, GridModel* model, QWidget* parent) : QWidget(parent), view_(view), model_(model) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

  // Pixels a text takes beside it in a footer cell.
  static constexpr int kPadding = 12;

  QFont sumFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
  }
  // What the footer draws under a column.
  QString shownText(int c) const {
    const QString whole = model_->summaryText(c, -1);
    return fittedSum(whole, QFontMetrics(sumFont()), view_->horizontalHeader()->sectionSize(c) - kPadding);
  }
  // The whole sum, when the column shows it cut to "…".
  QString toolTipText(int c) const {
    if (model_->sumMixed(c, -1)) return kMixedUnits;
    const QString whole = model_->summaryText(c, -1);
    return shownText(c) == whole ? QString() : whole;
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const QString tip = sumAt(help->pos().x()) < 0 ? QString() : toolTipText(sumAt(help->pos().x()));
    if (tip.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    p.setClipRect(viewportX(), 0, view_->viewport()->width(), height());
    p.setFont(sumFont());
    const QHeaderView* header = view_->horizontalHeader();
    for (int c = 0; c < model_->columns.size(); ++c) {
      if (header->isSectionHidden(c) || model_->columns.at(c).def.summary == GridColumn::Summary::None) continue;
      const QRect cell(viewportX() + header->sectionViewportPosition(c), 2, header->sectionSize(c), height() - 4);
      p.setPen(palette().mid().color());
      p.drawRect(cell.adjusted(1, 0, -2, -1));
      p.setPen(palette().buttonText().color());
      const Qt::Alignment align =
          isNumber(model_->type(c)) || model_->columns.at(c).def.summary == GridColumn::Summary::Count
              ? Qt::AlignRight | Qt::AlignVCenter
              : Qt::AlignLeft | Qt::AlignVCenter;
      p.drawText(cell.adjusted(5, 0, -(kPadding - 5), 0), int(align), shownText(c));
    }
  }

 private:
  int viewportX() const { return view_->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x(); }
  // The summed column under a point of the footer, -1 when none.
  int sumAt(int x) const {
    const int c = view_->horizontalHeader()->logicalIndexAt(x - viewportX());
    if (c < 0 || c >= model_->columns.size() || model_->columns.at(c).def.summary == GridColumn::Summary::None)
      return -1;
    return c;
  }

  QTableView* view_;
  GridModel* model_;
};

// The strip above the table that a column header is dragged onto to group
// the rows by that column: the hint while no column groups them, else the
// grouping column's caption with a button that ends the grouping.
class GroupPanel : public QFrame {
 public:
  explicit GroupPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("groupPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 2, 2);
    text = new QLabel(this);
    text->setObjectName(QStringLiteral("groupPanelText"));
    remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("groupPanelRemove"));
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(QStringLiteral("Gruplamayı Kaldır"));
    remove->setAutoRaise(true);
    row->addWidget(text, 1);
    row->addWidget(remove);
  }
  // An empty caption: nothing groups the rows.
  void showGrouping(const QString& caption) {
    QFont f = text->font();
    f.setItalic(caption.isEmpty());
    f.setBold(!caption.isEmpty());
    text->setFont(f);
    QPalette p = palette();
    if (caption.isEmpty()) p.setColor(QPalette::WindowText, p.color(QPalette::Disabled, QPalette::WindowText));
    text->setPalette(p);
    text->setText(caption.isEmpty() ? controlTexts().groupingHint : caption);
    remove->setVisible(!caption.isEmpty());
  }
  // Lit while a column header is held over it.
  void setTarget(bool on) { setBackgroundRole(on ? QPalette::Highlight : QPalette::Window); }

  QLabel* text;
  QToolButton* remove;
};

// Follows a column header pressed in the header and dragged onto the
// grouping strip. The header itself would move the column to where the
// mouse is, or sort by it on release: while the mouse is over the strip the
// header does not see it move, and the release there reaches the header
// where the press was, with clicks on sections off, so it neither moves
// nor sorts.
class HeaderDrag : public QObject {
 public:
  HeaderDrag(QHeaderView* header, GroupPanel* panel, std::function<void(int)> dropped)
      : QObject(header), header_(header), panel_(panel), dropped_(std::move(dropped)) {
    header->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (replaying_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        section_ = e->button() == Qt::LeftButton ? header_->logicalIndexAt(e->pos()) : -1;
        pressedAt_ = e->pos();
        over_ = false;
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (section_ < 0 || !(e->buttons() & Qt::LeftButton) || !panel_->isVisible()) return false;
        over_ = panel_->rect().contains(panel_->mapFromGlobal(e->globalPos()));
        panel_->setTarget(over_);
        return over_;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const int section = section_;
        section_ = -1;
        if (e->button() != Qt::LeftButton || !over_) return false;
        over_ = false;
        panel_->setTarget(false);
        const bool clickable = header_->sectionsClickable();
        header_->setSectionsClickable(false);
        replaying_ = true;
        const QPoint at = pressedAt_;
        const QPoint global = header_->viewport()->mapToGlobal(at);
        QMouseEvent back(QEvent::MouseMove, at, global, Qt::NoButton, Qt::LeftButton, e->modifiers());
        QCoreApplication::sendEvent(header_->viewport(), &back);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, e->modifiers());
        QCoreApplication::sendEvent(header_->viewport(), &release);
        replaying_ = false;
        header_->setSectionsClickable(clickable);
        if (section >= 0) dropped_(section);
        return true;
      }
      default: return false;
    }
  }

 private:
  QHeaderView* header_;
  GroupPanel* panel_;
  std::function<void(int)> dropped_;
  int section_ = -1;
  QPoint pressedAt_;
  bool over_ = false;
  bool replaying_ = false;
};

// The cell editors (the view makes the delegate their event filter): Space
// types "000" into a cell of a writable number column, as it does in a
// number edit (isWritableNumberField). A column with a pick list is edited
// in a drop-down of its values that takes any typed text too.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Tab in a cell editor, asked first; true when it was taken.
  std::function<bool(QWidget* editor)> tab;
  // The current cell drawn apart from its selected row while the view has
  // the focus (DataGrid::setCurrentCellMarked).
  bool markCurrent = false;

 protected:
  // A group heading's sum that does not fit its cell shows "…" (its
  // tooltip the whole sum) rather than a part of its digits.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kGroupSumRole).toBool()) return;
    const QWidget* widget = option->widget;
    const int margin =
        (widget ? widget->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) +
        1;
    option->text = fittedSum(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
  }

 public:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    if (!markCurrent || !view || !view->hasFocus() || index != view->currentIndex()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem own(option);
    own.state &= ~QStyle::State_Selected;
    // The view has filled the cell in the row's highlight already.
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, background.canConvert<QBrush>() && background.value<QBrush>().style() != Qt::NoBrush
                                       ? background.value<QBrush>()
                                       : option.palette.brush(option.features & QStyleOptionViewItem::Alternate
                                                                  ? QPalette::AlternateBase
                                                                  : QPalette::Base));
    QStyledItemDelegate::paint(painter, own, index);
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList picks = index.data(kPickListRole).toStringList();
    if (picks.isEmpty()) {
      // A field with an edit mask is typed into it, as its box types it.
      QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
      const QString mask = index.data(kInputMaskRole).toString();
      if (auto* line = qobject_cast<QLineEdit*>(editor); line && !mask.isEmpty()) line->setInputMask(mask);
      return editor;
    }
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("pickList"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFrame(false);
    combo->addItems(picks);
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = pickEditor(editor)) {
      combo->setCurrentText(index.data(Qt::EditRole).toString());
      combo->lineEdit()->selectAll();
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  // The value a cell editor hands to its row may run a rule that opens a
  // modal window (a search for a code no card has); the grid may let go of
  // its editors under that window's loop (its rows ordered or read again),
  // and the view goes on with the editor once the value is written. So an
  // editor let go of while it hands over its value is freed only after.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    committing_.append(editor);
    struct Done {
      const CellDelegate& d;
      QWidget* editor;
      ~Done() {
        d.committing_.removeOne(editor);
        if (d.released_.removeAll(editor) > 0) editor->deleteLater();
      }
    } done{*this, editor};
    writeEditor(editor, model, index);
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (committing_.contains(editor)) {
      if (!released_.contains(editor)) released_.append(editor);
      return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
  }

 private:
  mutable QVector<QWidget*> committing_, released_;

  void writeEditor(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = pickEditor(editor)) {
      model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    // A mask left blank is an empty value, not its separators; any other
    // text is the value as the cell shows it.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->inputMask().isEmpty()) {
      QLineEdit blank;
      blank.setInputMask(line->inputMask());
      model->setData(index, line->text() == blank.text() ? QString() : maskedText(*line), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 protected:
  static QComboBox* pickEditor(QWidget* editor) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    return combo && combo->objectName() == QLatin1String("pickList") ? combo : nullptr;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && tab && watched->isWidgetType() &&
          tab(static_cast<QWidget*>(watched)))
        return true;
      auto* line = qobject_cast<QLineEdit*>(watched);
      if (line && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && !line->isReadOnly() &&
          isWritableNumberField(line)) {
        line->insert(QStringLiteral("000"));
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }
};

// Hands the table's own key presses to a handler first.
class KeyTap : public QObject {
 public:
  KeyTap(QObject* parent, std::function<bool(const QKeyEvent&)> handler)
      : QObject(parent), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress && handler_(*static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(const QKeyEvent&)> handler_;
};

// Hands each cell editor the table opens to a handler, once it is made
// and before the key that opened it reaches it.
class EditorWatch : public QObject {
 public:
  EditorWatch(QObject* parent, std::function<void(QWidget*)> handler) : QObject(parent), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildPolished)
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
        handler_(static_cast<QWidget*>(child));
    return false;
  }

 private:
  std::function<void(QWidget*)> handler_;
};

}  // namespace

struct DataGrid::Private {
  DataGrid* q;
  GridModel* model = nullptr;
  QTableView* view = nullptr;
  GridFooter* footer = nullptr;
  GroupPanel* groupPanel = nullptr;
  QWidget* filterBar = nullptr;
  QLineEdit* filterEdit = nullptr;
  QComboBox* filterColumn = nullptr;
  Dataset* ds = nullptr;
  int listener = 0;
  bool autoColumns = true;
  bool layoutApplied = false;
  int footerSwitch = -1;  // -1: shown when a column has a summary; else 0 or 1
  bool syncing = false;
  bool rowInsertion = false;
  bool giveUpRefusedRow = false;
  bool selectionByUserOnly = false;
  CellDelegate* delegate = nullptr;
  QString layoutKey;

  // Insert, and Down and Up at the ends, on the table itself (not in a cell
  // editor); true when the key was taken. A character typed into the empty
  // grid starts a row as Insert does, and goes on into its cell.
  bool rowKey(const QKeyEvent& e) {
    if (!rowInsertion || model->readOnly || !ds || !ds->active()) return false;
    if (startsRow(e)) {
      guard([this] { ds->append(); }, ShowAs::Warning);
      // A first column that takes input only in a new row (a code typed
      // once) takes it now; one that still takes none leaves no row begun.
      if (ds->state() == DatasetState::Insert && !model->editable(firstColumn())) guard([this] { ds->cancel(); });
      return false;  // the table opens the new row's cell with the key
    }
    if (e.modifiers() != Qt::NoModifier) return false;
    const auto act = [this](const std::function<void()>& action) {
      guard(action, ShowAs::Warning);
      return true;
    };
    const bool inserting = ds->state() == DatasetState::Insert;
    switch (e.key()) {
      case Qt::Key_Insert:
        return act([this] {
          ds->checkBrowseMode();
          ds->insert();
        });
      case Qt::Key_Down: {
        const QModelIndex at = view->currentIndex();
        const bool last = inserting || ds->isEmpty() || (at.isValid() && at.row() == model->rowCount() - 1);
        if (!last) return false;
        if (inserting && !ds->modified()) return true;
        return act([this] {
          ds->checkBrowseMode();
          ds->append();
        });
      }
      case Qt::Key_Up:
        if (!inserting || ds->modified()) return false;
        return act([this] { ds->cancel(); });
      case Qt::Key_Tab: return tabFromLastCell(nullptr);
      default: return false;
    }
  }

  int firstColumn() const { return model->searchColumns.isEmpty() ? 0 : model->searchColumns.first(); }
  // The field's own read-only flag is left to the new row: a dataset may
  // open a field only while a row is new (the service fees' code).
  bool startsRow(const QKeyEvent& e) const {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier || e.text().isEmpty() || !e.text().at(0).isPrint() || e.text().at(0).isSpace())
      return false;
    if (ds->state() != DatasetState::Browse || !ds->isEmpty()) return false;
    const int first = firstColumn();
    if (first >= model->columns.size()) return false;
    const auto& col = model->columns.at(first);
    return col.field && col.field->kind() == Field::Kind::Data && !col.def.readOnly;
  }

  // Typing in a cell editor puts its record into editing at once, so that
  // the window's save and its buttons see the change before the editor is
  // left; what is typed stays in the editor (the repaint that follows the
  // state would put the stored value back). A refusal closes the editor
  // without writing.
  void watchEditor(QWidget* editor) {
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) line = combo->lineEdit();
    if (!line) line = editor->findChild<QLineEdit*>();
    if (!line) return;
    QObject::connect(line, &QLineEdit::textEdited, editor, [this, editor, line] {
      if (!ds || !ds->active() || ds->state() != DatasetState::Browse || ds->isEmpty()) return;
      const QModelIndex at = view->currentIndex();
      if (!at.isValid() || at.row() >= model->v.entries.size() || !model->editable(at.column())) return;
      if (model->v.entries.at(at.row()).row != ds->recNo() - 1) return;
      const QString typed = line->text();
      const int cursor = line->cursorPosition();
      if (!guard([this] { ds->edit(); }, ShowAs::Warning)) {
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return;
      }
      if (line->text() != typed) {
        line->setText(typed);
        line->setCursorPosition(cursor);
      }
    });
  }

  int lastShownColumn() const {
    const QHeaderView* h = view->horizontalHeader();
    for (int visual = h->count() - 1; visual >= 0; --visual)
      if (!h->isSectionHidden(h->logicalIndex(visual))) return h->logicalIndex(visual);
    return -1;
  }

  // Tab in the last cell of the last row goes on to a new row (the table
  // itself would wrap round to the first row), in its first column; a new
  // row still untouched stays where it is.
  bool tabFromLastCell(QWidget* editor) {
    if (!rowInsertion || model->readOnly || !ds || !ds->active()) return false;
    const QModelIndex at = view->currentIndex();
    if (!at.isValid() || at.row() != model->rowCount() - 1 || at.column() != lastShownColumn()) return false;
    if (editor) {
      Q_EMIT delegate->commitData(editor);
      Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    guard(
        [this] {
          if (ds->state() == DatasetState::Insert && !ds->modified()) return;
          ds->checkBrowseMode();
          ds->append();
        },
        ShowAs::Warning);
    const QHeaderView* h = view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
      const int c = h->logicalIndex(visual);
      if (h->isSectionHidden(c)) continue;
      const QModelIndex row = view->currentIndex();
      if (row.isValid()) view->setCurrentIndex(model->index(row.row(), c));
      break;
    }
    return true;
  }

  void report(const QString& message) { dialogs::warning(message, QStringLiteral("Kontrol")); }

  void showGrouping() {
    const int c = model->columnOf(model->groupField);
    QString caption = c >= 0 ? model->caption(c) : QString();
    if (const int sc = model->subGroupColumn(); sc >= 0) caption += QStringLiteral(" > ") + model->caption(sc);
    groupPanel->showGrouping(caption);
  }

  // Grouping the user chooses (the header's menu, the strip) is by one
  // column: a second level the window set ends with it.
  void groupByUser(const QString& fieldName) {
    model->subGroupField.clear();
    q->setGroupColumn(fieldName);
  }

  bool exportTo(bool excel) {
    const auto chosen = dialogs::saveFileName(
        excel ? QStringLiteral("Excel'e Aktar") : QStringLiteral("HTML'e Aktar"), workstation::home(),
        excel ? QStringLiteral("Excel Dosyaları (*.xlsx)") : QStringLiteral("HTML Dosyaları (*.html *.htm)"));
    if (!chosen || chosen->isEmpty()) return false;
    QString file = *chosen;
    if (QFileInfo(file).suffix().isEmpty()) file += excel ? QStringLiteral(".xlsx") : QStringLiteral(".html");
    QString title = QStringLiteral("Liste");  // the nearest window title: the form's, inside the frame too
    for (const QWidget* w = q; w; w = w->parentWidget()) {
      if (!w->windowTitle().isEmpty()) {
        title = w->windowTitle();
        break;
      }
    }
    try {
      const gridexport::Table table = q->exportTable(title);
      excel ? gridexport::saveXlsx(table, file) : gridexport::saveHtml(table, file);
      return true;
    } catch (const DatabaseError& e) {
      report(e.message());
      return false;
    }
  }

  void onDataEvent(DataEvent e) {
    switch (e) {
      case DataEvent::Opened:
        if (autoColumns) takeFieldsAsColumns();
        model->forgetWhole();
        model->bind();
        model->refresh(true);
        break;
      case DataEvent::Closed:
        model->forgetWhole();
        model->bind();
        model->refresh(true);
        break;
      case DataEvent::DataSetChanged:
      case DataEvent::RecordChanged:
      case DataEvent::StateChanged:
        // Rows saved, deleted or read again: the statement's sums are made again.
        if (e != DataEvent::StateChanged && !model->fetching) model->forgetWhole();
        model->refresh(false);
        syncCurrent();  // also after controls were disabled while the dataset moved
        break;
      case DataEvent::FieldChanged:
        model->sumsChanged();
        break;
      case DataEvent::Scrolled:
        syncCurrent();
        break;
      case DataEvent::Posted:
        return;  // the rows were refreshed by the change that came before it
      case DataEvent::Destroyed:
        ds = nullptr;
        listener = 0;
        model->ds = nullptr;
        model->forgetWhole();
        model->bind();
        model->refresh(true);
        break;
    }
    footer->update();
  }

  // Every visible field, when the window declared no columns. Columns that
  // stay the same keep their place, width and sums.
  void takeFieldsAsColumns() {
    QVector<GridModel::Column> cols;
    for (Field* f : ds->fields()) {
      if (!f->visible) continue;
      const int had = model->columnOf(f->fieldName());
      GridModel::Column c;
      if (had >= 0) c.def = model->columns.at(had).def;
      c.def.fieldName = f->fieldName();
      cols << c;
    }
    bool same = cols.size() == model->columns.size();
    for (int i = 0; same && i < cols.size(); ++i)
      same = cols.at(i).def.fieldName.compare(model->columns.at(i).def.fieldName, Qt::CaseInsensitive) == 0;
    if (same) return;
    model->columns = cols;
    layoutApplied = false;
  }

  int defaultWidth(int c) const {
    const GridModel::Column& col = model->columns.at(c);
    if (col.def.width > 0) return col.def.width;
    const QFontMetrics fm(view->font());
    int chars = 20;
    if (col.field && col.field->displayWidth > 0) {
      chars = col.field->displayWidth;
    } else {
      switch (model->type(c)) {
        case FieldType::Integer: chars = 8; break;
        case FieldType::Float: chars = 12; break;
        case FieldType::DateTime: chars = 11; break;
        case FieldType::Boolean: chars = 6; break;
        case FieldType::String: chars = col.field && col.field->size() > 0 ? qBound(4, col.field->size(), 24) : 20; break;
        default: chars = 30; break;
      }
    }
    return qMax(chars * fm.averageCharWidth() + 12, fm.horizontalAdvance(model->caption(c)) + 24);
  }

  // Declared widths and visibility, then the saved layout; once per set of
  // columns, as soon as the fields are known.
  void applyColumns() {
    if (layoutApplied) return;
    QHeaderView* h = view->horizontalHeader();
    for (int c = 0; c < model->columns.size(); ++c) {
      h->moveSection(h->visualIndex(c), c);
      h->resizeSection(c, defaultWidth(c));
      h->setSectionHidden(c, !model->columns.at(c).def.visible);
    }
    {
      const QSignalBlocker quiet(h);  // the rows are already in this order
      h->setSortIndicator(model->columnOf(model->sortField), model->sortOrder);
    }
    layoutApplied = ds && ds->active();
    q->restoreLayout();
    columnsShown();
  }

  // After columns were moved, hidden or shown.
  void columnsShown() {
    const QHeaderView* h = view->horizontalHeader();
    model->searchColumns.clear();
    model->headingColumn = -1;
    int firstShown = -1;
    for (int visual = 0; visual < h->count(); ++visual) {
      const int c = h->logicalIndex(visual);
      // While a column is being hidden its width is already 0, its flag not yet.
      if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
      model->searchColumns << c;
      if (firstShown < 0) firstShown = c;
      if (model->headingColumn < 0 && model->columns.at(c).def.summary == GridColumn::Summary::None)
        model->headingColumn = c;
    }
    if (model->headingColumn < 0) model->headingColumn = qMax(firstShown, 0);
    footer->setVisible(footerSwitch >= 0 ? footerSwitch == 1
                                          : std::any_of(model->columns.cbegin(), model->columns.cend(),
                                                        [](const GridModel::Column& c) {
                                                          return c.def.summary != GridColumn::Summary::None;
                                                        }));
    fillFilterColumns();
    if (!model->filterText.isEmpty() && model->filterField.isEmpty()) model->refresh(false);
    else model->repaint();
    spanHeadings();
    fitSums();
    footer->update();
  }

  // A group heading runs on over the empty cells to its right.
  void spanHeadings() {
    view->clearSpans();
    if (model->groupField.isEmpty()) return;
    const QHeaderView* h = view->horizontalHeader();
    const int first = model->headingColumn;
    int width = 1;
    for (int c = first + 1; c < model->columns.size(); ++c) {
      if (h->visualIndex(c) != h->visualIndex(first) + (c - first) || h->isSectionHidden(c) ||
          h->sectionSize(c) == 0 || model->columns.at(c).def.summary != GridColumn::Summary::None)
        break;
      ++width;
    }
    fitHeadings(first, width);
    if (width < 2) return;
    for (int r = 0; r < model->v.entries.size(); ++r)
      if (model->v.entries.at(r).row == kGroupRow) view->setSpan(r, first, 1, width);
  }

  // A column with a sum or count widens until its footer's and its group
  // headings' sums are read whole; a column the user narrows afterwards shows
  // "…" for a sum that no longer fits.
  void fitSums() {
    QHeaderView* h = view->horizontalHeader();
    QFont bold = view->font();
    bold.setBold(true);
    const QFontMetrics cells(bold);
    const QFontMetrics sums(footer->sumFont());
    const int cellPadding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
    for (int c = 0; c < model->columns.size(); ++c) {
      if (model->columns.at(c).def.summary == GridColumn::Summary::None || h->isSectionHidden(c) ||
          h->sectionSize(c) == 0 || c == model->headingColumn)
        continue;
      int needed = footer->isHidden() ? 0 : sums.horizontalAdvance(model->summaryText(c, -1)) + GridFooter::kPadding;
      if (model->v.whole && !model->whole.groups.isEmpty()) {
        // Groups not read yet: the widest of their sums, the largest and the
        // smallest (the longest figures), and the highest count.
        for (const QString& text : model->widestGroupSums(c))
          needed = qMax(needed, cells.horizontalAdvance(text) + cellPadding);
      } else {
        for (int g = 0; g < model->v.groups.size(); ++g)
          needed = qMax(needed, cells.horizontalAdvance(model->summaryText(c, g)) + cellPadding);
      }
      if (needed > h->sectionSize(c)) h->resizeSection(c, needed);
    }
  }

  // The heading column widens until the longest group heading fits in the
  // cells it runs over.
  void fitHeadings(int first, int width) {
    QHeaderView* h = view->horizontalHeader();
    if (first < 0 || first >= model->columns.size() || h->isSectionHidden(first)) return;
    QFont bold = view->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int needed = 0;
    for (int r = 0; r < model->v.entries.size(); ++r)
      if (model->v.entries.at(r).row == kGroupRow)
        needed = qMax(needed, metrics.horizontalAdvance(model->headingText(model->v.entries.at(r).group)));
    // Groups not read yet: a sample, their longest headings.
    if (model->v.whole)
      for (const QString& text : model->longestHeadings(16)) needed = qMax(needed, metrics.horizontalAdvance(text));
    if (needed == 0) return;
    needed += 3 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
    int spanned = 0;
    for (int c = first; c < first + width; ++c) spanned += h->sectionSize(c);
    if (needed > spanned) h->resizeSection(first, h->sectionSize(first) + needed - spanned);
  }

  void fillFilterColumns() {
    const QSignalBlocker block(filterColumn);
    const QString chosen = model->filterField;
    filterColumn->clear();
    filterColumn->addItem(QStringLiteral("Tüm sütunlar"), QString());
    for (int c : model->searchColumns) filterColumn->addItem(model->caption(c), model->columns.at(c).def.fieldName);
    const int at = filterColumn->findData(chosen);
    filterColumn->setCurrentIndex(qMax(at, 0));
  }

  // Puts the view on the dataset's current record.
  void syncCurrent() {
    if (syncing) return;
    int row = -1;
    if (ds && ds->active()) {
      if (ds->state() == DatasetState::Insert) {
        if (!model->v.entries.isEmpty() && model->v.entries.last().row == kInsertRow) row = int(model->v.entries.size()) - 1;
      } else if (ds->recNo() > 0) {
        row = model->v.viewRowOf.value(ds->recNo() - 1, -1);
      }
    }
    syncing = true;
    if (row >= 0) {
      int column = view->currentIndex().column();
      if (column < 0 || view->horizontalHeader()->isSectionHidden(column))
        column = model->searchColumns.isEmpty() ? 0 : model->searchColumns.first();
      const QModelIndex at = model->index(row, column);
      // A view that selects several rows keeps what the user selected when
      // the record moved with the view's own current row (a Ctrl+click).
      const bool severalRows = view->selectionMode() == QAbstractItemView::ExtendedSelection ||
                               view->selectionMode() == QAbstractItemView::MultiSelection;
      if (view->currentIndex() != at) {
        if (selectionByUserOnly)
          view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        else
          view->setCurrentIndex(at);
      } else if (!severalRows && !selectionByUserOnly) {
        view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      }
      view->scrollTo(at);
    } else if (view->selectionModel()) {
      view->selectionModel()->clear();
    }
    syncing = false;
  }

  // The user moved to another row of the grid: the dataset follows, saving
  // the record left behind.
  void currentMoved(const QModelIndex& current) {
    if (syncing || !ds || !ds->active() || !current.isValid()) return;
    const int row = model->v.entries.value(current.row(), GridModel::Entry{kGroupRow, -1}).row;
    if (row < 0) return;
    if (ds->state() != DatasetState::Insert && ds->recNo() == row + 1) return;
    try {
      int target = row;
      if (ds->state() == DatasetState::Insert) {
        ds->post();  // the new record takes a place among the rows
        if (ds->recNo() - 1 <= target) ++target;
      }
      ds->setRecNo(target + 1);
    } catch (const DatabaseError& e) {
      giveUpRefused();
      report(e.message());
      QMetaObject::invokeMethod(q, [this] { syncCurrent(); }, Qt::QueuedConnection);
    } catch (const UserError& e) {
      giveUpRefused();
      dialogs::warning(e.message(), e.caption());
      QMetaObject::invokeMethod(q, [this] { syncCurrent(); }, Qt::QueuedConnection);
    } catch (const Abort&) {
      giveUpRefused();
      QMetaObject::invokeMethod(q, [this] { syncCurrent(); }, Qt::QueuedConnection);
    }
  }

  void giveUpRefused() {
    if (!giveUpRefusedRow || !ds || !ds->editing()) return;
    try {
      ds->cancel();
    } catch (const UserError&) {
    } catch (const DatabaseError&) {
    } catch (const Abort&) {
    }
  }

  void headerMenu(const QPoint& pos) {
    QHeaderView* h = view->horizontalHeader();
    const int c = h->logicalIndexAt(pos);
    QMenu menu;
    if (c >= 0) {
      const QString name = model->columns.at(c).def.fieldName;
      if (model->columnOf(model->groupField) == c)
        menu.addAction(QStringLiteral("Gruplamayı Kaldır"), q, [this] { groupByUser({}); });
      else
        menu.addAction(QStringLiteral("Bu Sütuna Göre Grupla"), q, [this, name] { groupByUser(name); });
      menu.addAction(QStringLiteral("Sütunu Gizle"), q, [h, c] { h->setSectionHidden(c, true); });
    }
    if (!model->groupField.isEmpty() && model->columnOf(model->groupField) != c)
      menu.addAction(QStringLiteral("Gruplamayı Kaldır"), q, [this] { groupByUser({}); });
    if (!model->sortField.isEmpty())
      menu.addAction(QStringLiteral("Sıralamayı Kaldır"), q, [this] { q->sortBy({}); });
    // The hidden columns, each shown again by its entry.
    QMenu* hidden = menu.addMenu(controlTexts().hiddenColumns);
    hidden->setObjectName(QStringLiteral("hiddenColumns"));
    for (int k = 0; k < model->columns.size(); ++k) {
      if (!h->isSectionHidden(k)) continue;
      hidden->addAction(model->caption(k), q, [this, h, k] {
        h->setSectionHidden(k, false);
        if (h->sectionSize(k) == 0) h->resizeSection(k, defaultWidth(k));
      });
    }
    hidden->setEnabled(!hidden->isEmpty());
    menu.addSeparator();
    QAction* grouping = menu.addAction(QStringLiteral("Gruplama Alanı"));
    grouping->setCheckable(true);
    grouping->setChecked(groupPanel->isVisible());
    QObject::connect(grouping, &QAction::toggled, q, [this](bool on) { q->setGroupPanelVisible(on); });
    menu.addAction(QStringLiteral("Excel'e Aktar..."), q, [this] { exportTo(true); });
    menu.addAction(QStringLiteral("HTML'e Aktar..."), q, [this] { exportTo(false); });
    QAction* search = menu.addAction(QStringLiteral("Arama Satırı"));
    search->setCheckable(true);
    search->setChecked(filterBar->isVisible());
    QObject::connect(search, &QAction::toggled, q, [this](bool on) { q->setFilterBarVisible(on); });
    menu.exec(h->viewport()->mapToGlobal(pos));
  }
};

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
  setShownCaptionLookup(shownCaption);  // messages name a field by its column's header
  d->q = this;
  d->model = new GridModel;
  d->model->setParent(this);
  d->model->report = [this](const QString& m) { d->report(m); };

  d->filterBar = new QWidget(this);
  auto* bar = new QHBoxLayout(d->filterBar);
  bar->setContentsMargins(0, 0, 0, 2);
  d->filterEdit = new QLineEdit(d->filterBar);
  d->filterEdit->setPlaceholderText(QStringLiteral("Aranacak metin"));
  d->filterEdit->setClearButtonEnabled(true);
  d->filterColumn = new QComboBox(d->filterBar);
  bar->addWidget(d->filterEdit, 1);
  bar->addWidget(d->filterColumn);
  d->filterBar->hide();

  d->groupPanel = new GroupPanel(this);
  d->groupPanel->hide();
  connect(d->groupPanel->remove, &QToolButton::clicked, this, [this] { d->groupByUser({}); });

  d->view = new QTableView(this);
  d->view->setModel(d->model);
  d->delegate = new CellDelegate(d->view);
  d->delegate->tab = [this](QWidget* editor) { return d->tabFromLastCell(editor); };
  d->view->setItemDelegate(d->delegate);
  d->view->installEventFilter(new KeyTap(d->view, [this](const QKeyEvent& e) { return d->rowKey(e); }));
  d->view->viewport()->installEventFilter(
      new EditorWatch(d->view, [this](QWidget* editor) { d->watchEditor(editor); }));
  d->view->setAlternatingRowColors(true);
  d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
  d->view->setSelectionMode(QAbstractItemView::SingleSelection);
  d->view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  d->view->verticalHeader()->hide();
  d->view->verticalHeader()->setDefaultSectionSize(d->view->fontMetrics().height() + 6);
  QHeaderView* header = d->view->horizontalHeader();
  header->setSectionsMovable(true);
  header->setHighlightSections(false);
  header->setSortIndicator(-1, Qt::AscendingOrder);  // the dataset's order until a header is clicked
  d->view->setSortingEnabled(true);
  header->setContextMenuPolicy(Qt::CustomContextMenu);

  d->footer = new GridFooter(d->view, d->model, this);
  d->footer->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(d->groupPanel);
  layout->addWidget(d->filterBar);
  layout->addWidget(d->view, 1);
  layout->addWidget(d->footer);
  new HeaderDrag(header, d->groupPanel,
                 [this](int column) { d->groupByUser(d->model->columns.at(column).def.fieldName); });

  connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { d->currentMoved(current); });
  connect(d->model, &QAbstractItemModel::modelReset, this, [this] {
    d->showGrouping();
    d->applyColumns();
    d->spanHeadings();
    d->fitSums();
    d->syncCurrent();
    d->footer->update();
  });
  connect(d->model, &QAbstractItemModel::dataChanged, this, [this] { d->fitSums(); });
  // A block read below: its headings run over the empty cells too.
  connect(d->model, &QAbstractItemModel::rowsInserted, this, [this] {
    d->spanHeadings();
    d->fitSums();
  });
  auto repaintFooter = [this] { d->footer->update(); };
  connect(header, &QHeaderView::sectionResized, this, [this](int, int oldSize, int newSize) {
    if (oldSize == 0 || newSize == 0) d->columnsShown();  // a column was hidden or shown
    d->footer->update();
  });
  connect(header, &QHeaderView::geometriesChanged, this, repaintFooter);
  connect(d->view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
  connect(header, &QHeaderView::sectionMoved, this, [this] { d->columnsShown(); });
  connect(header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) { d->headerMenu(p); });
  connect(d->filterEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { setFilterText(text, d->filterColumn->currentData().toString()); });
  connect(d->filterColumn, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this] { setFilterText(d->filterEdit->text(), d->filterColumn->currentData().toString()); });
}

DataGrid::~DataGrid() {
  if (!d->layoutKey.isEmpty()) saveLayout();
  if (d->ds && d->listener) d->ds->removeListener(d->listener);
  // The inner widgets are destroyed after d; what they signal on the way
  // (the header hidden, resized) must not reach handlers that use it.
  for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
}

void DataGrid::setDataset(Dataset* dataset) {
  if (d->ds == dataset) return;
  if (d->ds && d->listener) d->ds->removeListener(d->listener);
  d->ds = dataset;
  d->listener = 0;
  d->model->ds = dataset;
  if (dataset) d->listener = dataset->addListener([this](DataEvent e, Field*) { d->onDataEvent(e); });
  if (d->autoColumns && dataset && dataset->active()) d->takeFieldsAsColumns();
  d->model->bind();
  d->model->refresh(true);
}

Dataset* DataGrid::dataset() const { return d->ds; }

GridColumn DataGrid::makeColumn(const QString& fieldName, const QString& caption, int width, bool visible) const {
  GridColumn c;
  c.fieldName = fieldName;
  c.caption = caption;
  c.width = width;
  c.visible = visible;
  c.name = objectName() + fieldName;
  return c;
}

GridColumn DataGrid::makeSumColumn(const QString& fieldName, const QString& caption, int width,
                                   const QString& displayFormat) const {
  GridColumn c = makeColumn(fieldName, caption, width);
  c.displayFormat = displayFormat;
  c.summary = GridColumn::Summary::Sum;
  return c;
}

void DataGrid::setColumns(const QVector<GridColumn>& columns) {
  d->autoColumns = columns.isEmpty();
  d->model->columns.clear();
  for (const GridColumn& c : columns) {
    GridModel::Column col;
    col.def = c;
    d->model->columns << col;
  }
  if (d->autoColumns && d->ds && d->ds->active()) d->takeFieldsAsColumns();
  d->layoutApplied = false;
  d->model->bind();
  d->model->refresh(true);
}

void DataGrid::addColumn(const GridColumn& column) {
  QVector<GridColumn> all = d->autoColumns ? QVector<GridColumn>() : columns();
  all << column;
  setColumns(all);
}

QVector<GridColumn> DataGrid::columns() const {
  QVector<GridColumn> out;
  for (const GridModel::Column& c : d->model->columns) out << c.def;
  return out;
}

int DataGrid::columnOf(const QString& fieldName) const { return d->model->columnOf(fieldName); }

int DataGrid::columnNamed(const QString& name) const {
  if (name.isEmpty()) return -1;
  const QVector<GridModel::Column>& cols = d->model->columns;
  for (int c = 0; c < cols.size(); ++c)
    if (cols.at(c).def.name.compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

void DataGrid::updateColumn(int column, const GridColumn& def) {
  if (column < 0 || column >= d->model->columns.size()) return;
  GridColumn& c = d->model->columns[column].def;
  if (c.caption != def.caption) d->model->columns[column].titled = true;
  c.caption = def.caption;
  c.visible = def.visible;
  c.background = def.background;
  c.foreground = def.foreground;
  c.readOnly = def.readOnly;
  c.pickList = def.pickList;
  // A hidden section keeps its width; shown again, it comes back with it.
  QHeaderView* h = d->view->horizontalHeader();
  if (h->isSectionHidden(column) == def.visible) h->setSectionHidden(column, !def.visible);
  Q_EMIT d->model->headerDataChanged(Qt::Horizontal, column, column);
  d->model->repaint();
  d->footer->update();
}

bool DataGrid::setColumnCaption(const QString& name, const QString& caption) {
  const int c = columnNamed(name);
  if (c < 0) return false;
  d->model->columns[c].def.caption = caption;
  d->model->columns[c].titled = true;
  Q_EMIT d->model->headerDataChanged(Qt::Horizontal, c, c);
  // The grouping strip and the search line's column list show captions too.
  d->showGrouping();
  d->fillFilterColumns();
  return true;
}

void DataGrid::setSummary(const QString& fieldName, GridColumn::Summary summary) {
  const int c = columnOf(fieldName);
  if (c < 0) return;
  d->model->columns[c].def.summary = summary;
  // Over a list opened on its first rows the sum is the whole statement's.
  if (Dataset* ds = d->model->ds; ds && ds->active() && ds->restToRead())
    d->model->refresh(false);
  else
    d->model->sumsChanged();
  d->columnsShown();
}

void DataGrid::commitEditor() { writeEditor(); }

bool DataGrid::writeEditor() {
  QTableView* view = this->view();
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !view->viewport()->isAncestorOf(focus)) return true;
  QWidget* editor = focus;
  while (editor->parentWidget() && editor->parentWidget() != view->viewport()) editor = editor->parentWidget();
  QAbstractItemDelegate* delegate = view->itemDelegate();
  d->model->refused = false;
  Q_EMIT delegate->commitData(editor);
  Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  return !d->model->refused;
}

bool DataGrid::postPending() {
  commitEditor();
  Dataset* rows = dataset();
  if (!rows || !rows->editing()) return true;
  if (rows->state() == DatasetState::Insert && !rows->modified()) {
    rows->cancel();
    return true;
  }
  const auto giveUp = [rows] {
    if (rows->editing()) rows->cancel();
  };
  try {
    rows->post();
    return true;
  } catch (const UserError& e) {
    giveUp();
    dialogs::warning(e.message(), e.caption());
  } catch (const DatabaseError& e) {
    giveUp();
    dialogs::error(e.message());
  } catch (const Abort&) {
    giveUp();
  }
  return false;
}

void DataGrid::setGiveUpRefusedRow(bool on) { d->giveUpRefusedRow = on; }

void DataGrid::setReadOnly(bool readOnly) {
  d->model->readOnly = readOnly;
  d->model->repaint();
}

Field* DataGrid::currentField() const {
  const QModelIndex at = d->view->currentIndex();
  if (!at.isValid() || at.column() >= d->model->columns.size() || !d->ds || !d->ds->active()) return nullptr;
  return d->model->columns.at(at.column()).field;
}

bool DataGrid::currentColumnReadOnly() const {
  const QModelIndex at = d->view->currentIndex();
  if (d->model->readOnly || !at.isValid() || at.column() >= d->model->columns.size()) return true;
  return d->model->columns.at(at.column()).def.readOnly;
}

void DataGrid::setRowInsertion(bool on) { d->rowInsertion = on; }

void DataGrid::setCurrentColumn(const QString& fieldName) {
  const int c = columnOf(fieldName);
  if (c < 0) return;
  QModelIndex at = d->view->currentIndex();
  const int row = at.isValid() ? at.row() : (d->model->rowCount() > 0 ? 0 : -1);
  if (row < 0) return;
  d->view->setCurrentIndex(d->model->index(row, c));
}

void DataGrid::setStripesPerGroup(bool on) {
  d->model->stripesPerGroup = on;
  d->model->refresh(false);
}

void DataGrid::setRowColors(const QColor& odd, const QColor& even) {
  const bool own = odd.isValid() && even.isValid();
  d->model->oddRows = own ? odd : QColor();
  d->model->evenRows = own ? even : QColor();
  d->view->setAlternatingRowColors(!own);
  d->model->repaint();
}

void DataGrid::setRowTextColor(std::function<QColor(int datasetRow)> colour) {
  d->model->rowText = std::move(colour);
  d->model->repaint();
}

void DataGrid::setRowBackground(std::function<QColor(int datasetRow)> colour) {
  d->model->rowBackground = std::move(colour);
  d->model->repaint();
}

void DataGrid::setRowBold(std::function<bool(int datasetRow)> bold) {
  d->model->rowBold = std::move(bold);
  d->model->repaint();
}

void DataGrid::setListColors() {
  setRowColors(QApplication::palette().color(QPalette::ToolTipBase), QColor(0x00, 0xFF, 0xFF));
  QPalette selected = d->view->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    selected.setColor(g, QPalette::Highlight, QColor(0x00, 0x00, 0xFF));
    selected.setColor(g, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  }
  d->view->setPalette(selected);
  d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void DataGrid::setCurrentCellMarked(bool on) {
  d->delegate->markCurrent = on;
  d->view->viewport()->update();
}

void DataGrid::setCentredHeaders(bool on) {
  d->model->centredHeaders = on;
  d->model->headerDataChanged(Qt::Horizontal, 0, std::max(0, d->model->columnCount() - 1));
}

void DataGrid::setSelectionByUserOnly(bool on) { d->selectionByUserOnly = on; }

void DataGrid::sortBy(const QString& fieldName, Qt::SortOrder order) {
  d->view->sortByColumn(columnOf(fieldName), order);  // through the header's indicator
}

void DataGrid::setFilterText(const QString& text, const QString& fieldName) {
  {
    const QSignalBlocker b1(d->filterEdit), b2(d->filterColumn);
    if (d->filterEdit->text() != text) d->filterEdit->setText(text);
    d->filterColumn->setCurrentIndex(qMax(d->filterColumn->findData(fieldName), 0));
  }
  if (d->model->filterText == text && d->model->filterField == fieldName) return;
  d->model->filterText = text;
  d->model->filterField = fieldName;
  d->model->refresh(false);
  d->footer->update();
}

void DataGrid::setFilterBarVisible(bool visible) {
  d->filterBar->setVisible(visible);
  if (!visible && !d->model->filterText.isEmpty()) setFilterText({});
}

void DataGrid::setGroupColumn(const QString& fieldName, Qt::SortOrder order) {
  d->model->groupField = columnOf(fieldName) >= 0 ? fieldName : QString();
  d->model->groupOrder = order;
  d->model->refresh(true);
  d->showGrouping();
}

void DataGrid::setSubGroupColumn(const QString& fieldName, const QString& labelField, Qt::SortOrder order) {
  d->model->subGroupField = columnOf(fieldName) >= 0 ? fieldName : QString();
  d->model->subGroupLabel = labelField;
  d->model->subGroupOrder = order;
  d->model->refresh(true);
  d->showGrouping();
}

void DataGrid::setGroupPanelVisible(bool visible) {
  d->showGrouping();
  d->groupPanel->setVisible(visible);
}

void DataGrid::setFooterVisible(bool visible) {
  d->footerSwitch = visible ? 1 : 0;
  d->footer->setVisible(visible);
}

bool DataGrid::footerVisible() const { return d->footerSwitch >= 0 ? d->footerSwitch == 1 : !d->footer->isHidden(); }

QString DataGrid::footerText(const QString& fieldName) const {
  const int c = columnOf(fieldName);
  if (c < 0 || d->model->columns.at(c).def.summary == GridColumn::Summary::None) return {};
  return d->model->summaryText(c, -1);
}

QString DataGrid::footerShownText(const QString& fieldName) const {
  const int c = columnOf(fieldName);
  if (c < 0 || d->model->columns.at(c).def.summary == GridColumn::Summary::None) return {};
  return d->footer->shownText(c);
}

QString DataGrid::footerToolTip(const QString& fieldName) const {
  const int c = columnOf(fieldName);
  if (c < 0 || d->model->columns.at(c).def.summary == GridColumn::Summary::None) return {};
  return d->footer->toolTipText(c);
}

void DataGrid::setLayoutKey(const QString& key) {
  d->layoutKey = key;
  if (!d->model->columns.isEmpty()) restoreLayout();
}

void DataGrid::saveLayout() const {
  if (d->layoutKey.isEmpty() || d->model->columns.isEmpty()) return;
  const QHeaderView* h = d->view->horizontalHeader();
  QStringList order, widths, hidden;
  for (int visual = 0; visual < h->count(); ++visual) {
    const int c = h->logicalIndex(visual);
    const QString name = d->model->columns.at(c).def.fieldName;
    order << name;
    widths << QString::number(h->isSectionHidden(c) ? 0 : h->sectionSize(c));
    if (h->isSectionHidden(c)) hidden << name;
  }
  QSettings& s = workstation::settings();
  s.setValue(d->layoutKey + QStringLiteral("/Sira"), order);
  s.setValue(d->layoutKey + QStringLiteral("/Genislik"), widths);
  s.setValue(d->layoutKey + QStringLiteral("/Gizli"), hidden);
  s.sync();
}

void DataGrid::restoreLayout() {
  if (d->layoutKey.isEmpty()) return;
  QSettings& s = workstation::settings();
  if (!s.contains(d->layoutKey + QStringLiteral("/Sira"))) return;
  const QStringList order = s.value(d->layoutKey + QStringLiteral("/Sira")).toStringList();
  const QStringList widths = s.value(d->layoutKey + QStringLiteral("/Genislik")).toStringList();
  const QStringList hidden = s.value(d->layoutKey + QStringLiteral("/Gizli")).toStringList();
  QHeaderView* h = d->view->horizontalHeader();
  int visual = 0;
  for (int i = 0; i < order.size(); ++i) {
    const int c = columnOf(order.at(i));
    if (c < 0) continue;  // a column the window no longer has
    h->moveSection(h->visualIndex(c), visual++);
    const int width = widths.value(i).toInt();
    if (width > 0) h->resizeSection(c, width);
  }
  for (int c = 0; c < d->model->columns.size(); ++c)
    h->setSectionHidden(c, hidden.contains(d->model->columns.at(c).def.fieldName, Qt::CaseInsensitive));
  d->columnsShown();
}

gridexport::Table DataGrid::exportTable(const QString& title) const {
  // A list opened on its first rows goes out whole.
  if (Dataset* ds = d->model->ds; ds && ds->active() && ds->restToRead()) ds->readRest();
  const GridModel& m = *d->model;
  const QHeaderView* h = d->view->horizontalHeader();
  gridexport::Table t;
  t.title = title;
  QVector<int> cols;
  for (int visual = 0; visual < h->count(); ++visual)
    if (!h->isSectionHidden(h->logicalIndex(visual))) cols << h->logicalIndex(visual);
  bool summaries = false;
  for (int c : cols) {
    t.columns << gridexport::Column{m.caption(c), m.type(c), m.mask(c), h->sectionSize(c)};
    summaries = summaries || m.columns.at(c).def.summary != GridColumn::Summary::None;
  }
  auto summaryRow = [&](gridexport::Row::Kind kind, int group) {
    gridexport::Row row;
    row.kind = kind;
    for (int c : cols) {
      if (c == m.headingColumn)
        row.values << (group >= 0 ? m.headingText(group) : QStringLiteral("Toplam"));
      else
        row.values << m.summaryValue(c, group);
    }
    return row;
  };
  for (const GridModel::Entry& e : m.v.entries) {
    if (e.row == kGroupRow) {
      t.rows << summaryRow(gridexport::Row::Kind::Group, e.group);
      continue;
    }
    gridexport::Row row;
    for (int c : cols) {
      const FieldType type = m.type(c);
      row.values << (isNumber(type) || type == FieldType::DateTime ? m.value(e.row, c) : QVariant(m.text(e.row, c)));
    }
    t.rows << row;
  }
  if (summaries) t.rows << summaryRow(gridexport::Row::Kind::Total, -1);
  return t;
}

bool DataGrid::exportToExcel() { return d->exportTo(true); }
bool DataGrid::exportToHtml() { return d->exportTo(false); }

QTableView* DataGrid::view() const { return d->view; }
QAbstractItemModel* DataGrid::model() const { return d->model; }

int DataGrid::datasetRow(int viewRow) const {
  const int row = d->model->v.entries.value(viewRow, GridModel::Entry{kGroupRow, -1}).row;
  return row >= 0 ? row : -1;
}
