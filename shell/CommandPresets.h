// What a command of the main window sets up in the window it opens, as data:
// a list of steps applied in order to the window its factory returned, before
// (and a few after) the window is shown. A window keeps the system's object
// names for its controls, commands and handlers (docs/windows.md), so a step
// names its target as the system does ("CheckBox2", "Label7", "TableHareket",
// "Grid_Duzenle").
//
//   {L("dxBarButton20Click"), {check(L("CheckBox1"), true)}},
//   {L("MaliyetAnalizi3Click"), {text(L("Label5"), L("K")), caption(L("Maliyet Analizi"))}},
//
// Targets:
// - controls and bar commands are found by objectName anywhere inside the
//   window (a QAction for a bar command, a page for a tab sheet);
// - datasets of the window by the name the window publishes them under
//   (windows::publishDataset, platform/WindowRegistry.h); a parameter's
//   source dataset there first, then among the shared ones;
// - shared datasets of the data modules by their name ("TableStok"), which
//   grids and data-aware controls may also be bound to;
// - handlers are the window's invokable methods (Q_INVOKABLE or slots) of
//   that name, with up to two text arguments.
// A step whose control cannot take its value (a text for a grid) is a fault
// of the table too, and throws DatabaseError the same way.
//
// Where a step reads more than its kind says:
// - Text on the window itself sets its caption; on a bar command (QAction)
//   its text.
// - Visible and Enabled on a tab page show or enable the page's tab.
// - ItemIndex on a combo box or list sets its current row; on a radio group
//   (a QButtonGroup, a box of radio buttons, or a control with an
//   "itemIndex" property) checks that item.
// - Items with checked flags make the entries of a list checkable.
// - ColumnWidths: one width per column in order, or [name, width] pairs
//   naming the column by its field or component name.
// - Today on a date edit sets today's date; on a line edit today's date as
//   "dd.MM.yyyy".
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QWidget;
enum class Showing;

struct PresetStep {
  enum class Kind {
    Caption,          // the window's caption := text
    LocateKind,       // the window's kinds dataset (TableIslem_Turu) on the row whose Islem_Turu is text;
                      // value "workstation" when the table is the workstation's own
    Text,             // a label's, button's, edit's or bar command's text := text
    Checked,          // a check box or radio button := value (bool)
    Enabled,          // a control or bar command := value (bool)
    Visible,          // a control, page or bar command := value (bool)
    ItemIndex,        // a combo box, list or radio group's current item := value (int)
    ItemText,         // a combo box's current item := the item whose text is text (none when no item has it)
    Items,            // a list's entries := texts (a check list: the entries with value's list of checked flags)
    AppendItem,       // a list gets text appended (never twice)
    Today,            // a date control := today
    Size,             // the window's (or target's) height x width := value (QSize)
    Widen,            // target grows by the width of control text (a hidden pick button)
    ColumnWidths,     // a grid's column widths := value (QVariantList of int)
    GridGroup,        // a grid grouped by the column text
    GridFooter,       // a grid's footer shown := value (bool)
    Sql,              // a dataset of the window: statement := text (closed first)
    Param,            // a dataset of the window: parameter text := value
    ParamFromDataset, // a dataset of the window: parameter text := field (value: "Dataset.Field") of the
                      // current row of another dataset of the window, or else of a shared dataset
    SharedSql,        // a shared dataset: statement := text, reopened
    OpenShared,       // a dataset of the window opened afresh, or else a shared dataset opened when closed
    ReopenShared,     // a shared dataset closed and opened again, so its rows are read afresh (left as it is
                      // while one of its rows is being edited)
    Bind,             // a grid := the shared dataset text; a data-aware control := field value of it
                      // (detached first, so it never shows the new field of the old dataset)
    GridColumn,       // a grid's column value[0] := field text, title texts[0], width value[1] (below 0:
                      // the width it has)
    DataSource,       // a dataset of the window takes its parameters from the shared dataset text
    Call,             // the window's handler target(texts...) before the window is shown
    CallAfterShow,    // the same after it is shown
    MakeChild,        // the window is put into the main window's MDI area
    MakeSeparate,     // the window is shown as a window of its own
    StayOnTop,        // the window stays on top of the main window
  };
  Kind kind;
  QString target;
  QString text;
  QVariant value;
  QStringList texts;
  // A step for one value of a setting only: applied when Sistem.<whenSetting>
  // is whenValue (with whenEqual false: when it is not), as read when the
  // command runs. No setting: always applied.
  QString whenSetting;
  QString whenValue;
  bool whenEqual = true;
};

// Builders, so that a table of steps reads like the command's description.
namespace preset {
PresetStep caption(const QString& text);
PresetStep locateKind(const QString& kind, bool workstationTable = false);
PresetStep text(const QString& control, const QString& text);
PresetStep check(const QString& control, bool on = true);
PresetStep enable(const QString& control, bool on = true);
PresetStep show(const QString& control, bool on = true);
PresetStep itemIndex(const QString& control, int index);
PresetStep itemText(const QString& control, const QString& item);
PresetStep items(const QString& control, const QStringList& entries, const QVariantList& checked = {});
PresetStep appendItem(const QString& control, const QString& item);
PresetStep today(const QString& control);
PresetStep size(int height, int width, const QString& control = {});
PresetStep widen(const QString& control, const QString& byWidthOf);
PresetStep columnWidths(const QString& grid, const QVariantList& widths);
PresetStep gridGroup(const QString& grid, const QString& column);
PresetStep gridFooter(const QString& grid, bool on = true);
PresetStep sql(const QString& dataset, const QString& statement);
PresetStep param(const QString& dataset, const QString& name, const QVariant& value);
PresetStep paramFrom(const QString& dataset, const QString& name, const QString& sharedDatasetDotField);
PresetStep sharedSql(const QString& sharedDataset, const QString& statement);
PresetStep openShared(const QString& sharedDataset);
PresetStep reopenShared(const QString& sharedDataset);
PresetStep bind(const QString& control, const QString& sharedDataset, const QString& field = {});
PresetStep gridColumn(const QString& grid, int index, const QString& field, const QString& title, int width);
// The step, applied only when the setting of Sistem is (or is not) value.
PresetStep whenSetting(const QString& setting, const QString& value, PresetStep step);
PresetStep unlessSetting(const QString& setting, const QString& value, PresetStep step);
PresetStep dataSource(const QString& dataset, const QString& sharedDataset);
PresetStep call(const QString& handler, const QStringList& arguments = {});
PresetStep callAfterShow(const QString& handler, const QStringList& arguments = {});
PresetStep makeChild();
PresetStep makeSeparate();
PresetStep stayOnTop();
// The caption and the kind of the command's row (AnaForm_Komutlar.cpp), at
// this place among the steps: a caption or kind step without a text. The
// opening path fills them in; a command without them gets the kind first and
// the caption right after it.
PresetStep rowCaption();
PresetStep rowKind();
}  // namespace preset

using PresetSteps = QVector<PresetStep>;
// Commands by handler name ("StokHareketi1Click") with their steps.
using PresetTable = QHash<QString, PresetSteps>;

// The tables of the command groups, each in the file of its group.
const PresetTable& documentCommandPresets();   // documents, stock operations, service (AnaForm_Komutlar_Belge.cpp)
const PresetTable& moneyCommandPresets();      // currency, cash, cheques, banks, vouchers (AnaForm_Komutlar_Para.cpp)
const PresetTable& stockReportPresets();       // stock reports (AnaForm_Komutlar_Stok_Rapor.cpp)
const PresetTable& accountReportPresets();     // account, money, order, invoice, service reports
                                               // (AnaForm_Komutlar_Cari_Rapor.cpp)
const PresetTable& definitionCommandPresets(); // definition lists retargeted to their tables
                                               // (AnaForm_Komutlar_Tanim.cpp)
const PresetTable& codeChangePresets();        // the four modes of the bulk code change (CommandPresets.cpp)

// The steps of a command, from whichever table holds it (none: empty).
PresetSteps commandPresets(const QString& handler);

// Applies the steps that come before showing (everything but CallAfterShow)
// to window, in order; a target the window does not have is a fault of the
// table and throws DatabaseError naming the command and the target.
void applyPresets(QWidget* window, const PresetSteps& steps, const QString& command);
// The CallAfterShow steps (of a modal window: just before it is shown, as
// showing it returns only when it is closed).
void applyPresetsAfterShow(QWidget* window, const PresetSteps& steps, const QString& command);
// How the window is shown: the last MakeChild, MakeSeparate or StayOnTop
// (separate) step decides; without one, fallback.
Showing presetShowing(const PresetSteps& steps, Showing fallback);
