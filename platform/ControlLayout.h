// Layout and caption rows applied to a window's controls: per control a
// position, a size, a tab place, whether it is shown and its caption, as
// company and workstation tables store them for the system's windows.
//
// A row names a control by its component name (the object's objectName,
// "DBEdit8", "Label3", an action "dxBarButton1", a tab page "TabSheet2") and
// by the kind of control it was written for ("TDBEdit", "TLabel"). Every
// control knows which kind it stands for: set with setKind, or else taken
// from its Qt class (kindOf). A row whose kind is not the control's kind is
// refused (KindMismatch), so the caller can name the row's control.
//
// Qt layouts: a widget a layout manages is placed again by the layout at its
// next pass, which would undo the row. A row that places a widget therefore
// takes it out of its layout first; it keeps its parent and is placed by the
// row's geometry from then on, relative to that parent.
//
// Rows are applied once, while the window is created; nothing is written
// back, and what the window does later wins again.
#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

class QObject;
class QWidget;

namespace controllayout {

// The kind of control an object stands for ("TDBEdit"): the kind set on it,
// or else the one of its Qt class; empty when neither tells.
void setKind(QObject* object, const QString& kind);
QString kindOf(const QObject* object);

// One layout row. Columns the table leaves NULL read as 0 or as an empty text.
struct Row {
  QString control;  // component name of the control; of a "TForm" row, normally none
  QString kind;     // the kind the row was written for; decides what it sets
  int width = 0;
  int height = 0;
  int top = 0;
  int left = 0;
  int tab = 0;
  QString visible;  // only "True" shows the control
  QString caption;
};

// A recognised row kind that names a control of another kind.
class KindMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Applies one row to window. A "TForm" row gives the window its caption and
// geometry. Then the control the row names is looked up anywhere inside the
// window (widgets, actions, tab pages); a row naming none ends there. A row
// whose kind is not in recognisedKinds sets nothing. Otherwise, by kind:
//   "TLabel", "TSpeedButton"       caption, geometry, shown
//   "TBitBtn", "TDBCheckBox"       caption, geometry, tab place, shown
//   "TBevel"                       geometry, shown
//   "TDBComboBox", "TDBEdit", "TDBGrid", "TDBLookupComboBox", "TdxDBDateEdit"
//                                  geometry, tab place, shown
//   "TdxBarButton" (an action)     caption, shown; nothing moves
//   "TTabSheet" (a tab page)       caption; the page's tab shown or hidden
// Throws KindMismatch when the control is of another kind than the row's.
void applyRow(QWidget* window, const Row& row, const QStringList& recognisedKinds);

// Applies one caption row: "TLabel" and "TBitBtn" give the label or button
// named control its text, "TdxDBGridMaskColumn" gives the grid column of that
// component name (GridColumn::name, in any grid of the window) its header.
// A kind not in recognisedKinds, or a control the window lacks, is skipped.
void applyCaption(QWidget* window, const QString& control, const QString& kind, const QString& caption,
                  const QStringList& recognisedKinds);

}  // namespace controllayout
