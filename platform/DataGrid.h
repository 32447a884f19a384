// A grid over a dataset, as the system's windows show lists of records.
//
// The grid is a table view over a model that reads the dataset's rows in
// place. Sorting, filtering and grouping only change the order in which the
// model shows the dataset's rows; the dataset itself keeps its rows and its
// order. The current row follows the dataset and moving in the grid moves the
// dataset; typing in a cell edits the dataset's current record, which is saved
// when the grid moves to another row (or by the window's save). A refused
// value or a failed save is shown through the dialog service.
//
// Grouping puts a heading row before each group, in the same table: it shows
// the column's caption, the group's value and its row count, and under the
// footer's columns the group's sums. A second level groups each group's rows
// again, its headings under their group's. Groups follow the column's value order
// (or its reverse, when the window asks for it). The heading runs over the
// empty cells to its right, and its first column widens until the longest
// heading is read whole.
// The rows are grouped from the header's menu or by dragging a column header
// onto the grouping strip; the header's menu also lists the hidden columns
// to show them again (platform/ControlTexts.h names the strip's hint and the
// list).
//
// Below the table a footer shows the sums (or counts) of the columns that ask
// for one, over the rows the grid shows. A column widens until its footer and
// group sums are read whole; one narrowed below that shows "…" for the sum,
// its tooltip the whole sum.
//
// The rows are ordered, filtered and grouped again whenever the dataset's rows
// change or a record is saved; while a value is typed only the sums follow.
//
// A dataset opened on its first rows (Dataset::setFirstRows) is read as the
// view needs it: scrolled to the last row read, the grid reads as many rows
// again. Its footer sums and counts, and its groups' counts and sums, come
// from one pass over the whole statement that reads the summed and grouping
// columns only, keeping nothing of the rows; the widths fit the largest and
// smallest group sums and the longest headings of that pass. Grouped this way
// only when the statement brings the rows in the grouping's order (a group
// never comes back, groups follow its order); else, and when the grid sorts,
// filters, groups on two levels or sums by currency, every row is read first.
// The exports read every row too.
#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/GridExport.h"

class Dataset;
class Field;
class QAbstractItemModel;
class QColor;
class QTableView;

struct GridColumn {
  enum class Summary { None, Sum, Count };

  QString fieldName;
  QString caption;        // empty: the field's displayLabel, or else its name (one given later stays blank)
  int width = 0;          // pixels; 0: from the field's displayWidth or size
  QString displayFormat;  // empty: the field's displayFormat
  bool readOnly = false;
  bool visible = true;
  Summary summary = Summary::None;  // shown in the footer and in group headings
  QString name;  // the column's component name ("dxDBGrid1Mal_Kodu"), for rows that re-caption it
  // The column's cells on a colour of their own (0xRRGGBB with 0xFF000000
  // set, as QColor::rgb() gives it); 0: the grid's rows.
  unsigned background = 0;
  // The column's text in a colour of its own, in the same form; 0: the
  // grid's (a row's own text colour, setRowTextColor, wins).
  unsigned foreground = 0;
  // Values offered in the cell's editor, a drop-down that still takes any
  // typed text; empty: a plain editor.
  QStringList pickList;
  // The cells as check boxes, ticked for a true value: a Boolean field, or
  // a text field holding "True" (ticking one writes "True" or "False").
  // Clicked or toggled with Space where the column is editable.
  bool checkBox = false;
  // A sum column's unit: the field naming each row's currency. A sum over
  // rows of more than one unit is no figure, so the footer or heading shows
  // it empty (its tooltip says why); empty: every row counts alike.
  QString sumUnitField;
};

class DataGrid : public QWidget {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  void setDataset(Dataset* dataset);
  Dataset* dataset() const;

  // The columns the window declares; with none, every visible field of the
  // dataset, in field order, taken when the dataset opens.
  void setColumns(const QVector<GridColumn>& columns);
  // A column of a field under a caption at a width, named after the grid
  // ("dxDBGrid1" + "Tarih"), for setColumns; a sum column also shows its
  // values and sums in a number format.
  GridColumn makeColumn(const QString& fieldName, const QString& caption, int width, bool visible = true) const;
  GridColumn makeSumColumn(const QString& fieldName, const QString& caption, int width,
                           const QString& displayFormat) const;
  void addColumn(const GridColumn& column);
  QVector<GridColumn> columns() const;
  // The model column of a field, -1 when the grid has none.
  int columnOf(const QString& fieldName) const;
  // The model column of a component name (GridColumn::name, compared without
  // regard to case as component names are), -1 when the grid has none.
  int columnNamed(const QString& name) const;
  // Changes the caption, visibility, colour, read-only state and pick list
  // of the column at a model index in place: the rows, the current cell, an
  // open cell editor and the widths stay (setColumns starts the grid anew).
  // A caption changed to empty leaves the header blank.
  // Nothing for an index the grid has no column at.
  void updateColumn(int column, const GridColumn& def);
  // Gives the column of that component name another header (an empty one
  // leaves the header blank); false when the grid has no such column.
  bool setColumnCaption(const QString& name, const QString& caption);
  // A column's sum or count; automatic columns exist once the dataset opened.
  void setSummary(const QString& fieldName, GridColumn::Summary summary);
  // A grid that never edits (lists and pickers).
  void setReadOnly(bool readOnly);
  // Writes what the cell editor that has the focus holds into its row and
  // closes it: left open, it would write its text again when it loses the
  // focus, putting a saved row back into editing. Nothing without one.
  void commitEditor();
  // The same, telling whether the row took the value: false when it was
  // refused (the refusal was shown; the field keeps what it held).
  bool writeEditor();
  // Saves the row being typed, with what the open cell editor holds; a new
  // row nothing was typed into is given up without a word. A refusal (a
  // rule's UserError, a database error) is shown and the row given up, so
  // the dataset never stays in editing behind the grid; false then.
  bool postPending();
  // Moving off a row whose save is refused gives the row up (as postPending
  // does) instead of keeping it for correction: lists whose rules cancel a
  // refused row. Off by default.
  void setGiveUpRefusedRow(bool on);
  // Rows on two alternating backgrounds: the first, third, fifth ... row
  // shown on odd, the others on even (group headings keep their own colour
  // and are not counted). Invalid colours give the style's alternating rows
  // back. The selected row keeps the view's highlight.
  void setRowColors(const QColor& odd, const QColor& even);
  // Grouped rows striped by their place in their group: the first row of
  // every group on odd. Off by default (the stripes run on across groups).
  void setStripesPerGroup(bool on);
  // Rows drawn in a text colour of their own: colour gives it for a dataset
  // row (0-based), or an invalid colour for the grid's own.
  void setRowTextColor(std::function<QColor(int datasetRow)> colour);
  // Rows drawn on a background of their own: colour gives it for a dataset
  // row (0-based), or an invalid colour for the grid's own.
  void setRowBackground(std::function<QColor(int datasetRow)> colour);
  // Rows drawn in bold: bold tells it for a dataset row (0-based).
  void setRowBold(std::function<bool(int datasetRow)> bold);
  // The colours of the pickers' and reports' lists: rows by their index on
  // the tooltip colour and aqua, whole rows selected, the selected one blue
  // with white text.
  void setListColors();
  // Column captions centred rather than aligned as their values are.
  void setCentredHeaders(bool on);
  // A list whose rows the user marks (a view selecting several rows): a move
  // of the record that the user did not make in the view (the dataset
  // opened, walked or moved by code) makes the row current without marking
  // it, so only the user's clicks and keys (Ctrl, Shift) change the marks.
  // Off by default: the row the record moves to is selected.
  void setSelectionByUserOnly(bool on);
  // The current cell drawn apart from the selected row while the grid has
  // the focus: on the row's own background, framed in the highlight colour,
  // so that the cell being typed into shows in a grid that selects whole
  // rows. Off by default.
  void setCurrentCellMarked(bool on);

  // Rows added in the grid itself, as the system's editing grids do: Insert
  // inserts a record before the current one, Down on the last record
  // appends one (after saving the record being typed; nothing while a new
  // record is still untouched), so does Tab (and so Enter) in the last cell
  // of the last record, and Up leaves an untouched new record by giving it
  // up. Off by default.
  void setRowInsertion(bool on);
  // Makes the column of a field current in the current row.
  void setCurrentColumn(const QString& fieldName);

  // The field of the current cell's column; nullptr when no cell is current
  // or its column shows no field of the open dataset.
  Field* currentField() const;
  // Whether the current cell's column refuses typing of its own (the column
  // or the whole grid is read-only), whatever its field allows.
  bool currentColumnReadOnly() const;

  // Orders the rows by a column, as a click on its header does; an empty
  // name shows them in the dataset's order again.
  void sortBy(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);
  // Shows only the rows whose column (empty: any shown column) displays the
  // text, ignoring case the Turkish way; an empty text shows every row.
  void setFilterText(const QString& text, const QString& fieldName = {});
  // The search line above the table (hidden until turned on).
  void setFilterBarVisible(bool visible);
  // Groups the rows by a column, the groups in the column's value order or
  // its reverse; an empty name ends grouping. Grouping from the header's
  // menu or the grouping strip orders the groups ascending.
  void setGroupColumn(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);
  // A second grouping level: within each group of setGroupColumn the rows
  // are grouped again by this column, each inner heading (on a lighter
  // colour) under its group's with its own count and sums; the outer
  // heading's count and sums stay over all its rows, the footer over all
  // rows. labelField names a column whose text the inner headings show
  // after their value (an item's name beside its code). An empty name ends
  // the second level; without a first level, or on the first level's own
  // column, it groups nothing. Grouping from the header's menu or the strip
  // ends it.
  void setSubGroupColumn(const QString& fieldName, const QString& labelField = {},
                         Qt::SortOrder order = Qt::AscendingOrder);
  // The strip above the table that a column header is dragged onto to group
  // the rows by it (hidden until turned on; the header's menu turns it on
  // and off too).
  void setGroupPanelVisible(bool visible);

  // The footer below the table: shown by default when a column asks for a
  // sum or count; a window may switch it off (or on) for good.
  void setFooterVisible(bool visible);
  bool footerVisible() const;
  // The footer's text under a column ("" when it shows nothing there).
  QString footerText(const QString& fieldName) const;
  // What the footer draws there: that text, or "…" in a column too narrow
  // for it (a column widens to its sums as they change, so only one the user
  // narrowed does so); the tooltip then gives the text whole, else "".
  QString footerShownText(const QString& fieldName) const;
  QString footerToolTip(const QString& fieldName) const;

  // Column order, widths and hidden columns, kept in the workstation's
  // settings under a key the window gives ("Izgara/<window>/<grid>").
  // Setting the key restores a saved layout, now and whenever the columns
  // are made again; the layout is saved when the grid is destroyed.
  void setLayoutKey(const QString& key);
  void saveLayout() const;
  void restoreLayout();

  // What the grid shows: the shown columns in their order, the rows in the
  // grid's order with group headings, and the footer as a last row.
  gridexport::Table exportTable(const QString& title = {}) const;
  // Ask for a file name and write exportTable() there, titled with the
  // window's title; false when the user cancels or the file cannot be written
  // (the user is told why). The header's menu offers both.
  bool exportToExcel();
  bool exportToHtml();

  QTableView* view() const;
  QAbstractItemModel* model() const;
  // The dataset row (0-based) shown in a row of the view; -1 for a group
  // heading or the record being inserted.
  int datasetRow(int viewRow) const;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
