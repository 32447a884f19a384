// Layout and caption overrides of the system's windows, read from tables and
// applied once while a window is created (platform/ControlLayout.h applies
// each row):
//
// - Component_Control (company database): per window name ("FormStok") and
//   control, position, size, tab place, shown or not, and caption.
// - Fromlar and Stok_Kont_Adi (the workstation's store): per window key
//   ("Stok", "FormStok_Rapor") captions of labels, buttons and grid columns.
//
// A window applies the layout first, then the captions, so a label named in
// both ends with the caption of Stok_Kont_Adi:
//
//   TFormStok::TFormStok() {
//     ...controls, each named and, where its class does not tell, given its
//     kind (controllayout::setKind(Bevel1, "TBevel"))...
//     setObjectName("FormStok");
//     Kontrol_Yerlesimi_Uygula(this);
//     Etiket_Basliklarini_Uygula(this, "Stok");
//   }
#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Applies the Component_Control rows whose Form_Adi is the window's name
// (objectName), each with Kontrol_Satiri_Uygula and the kinds the window
// recognises. A row that fails shows its Control_Adi in a message box and
// the next row goes on. A window without a name or without rows stays as
// designed. Throws DatabaseError when the rows cannot be read (no
// Component_Control table).
void Kontrol_Yerlesimi_Uygula(QWidget* window);

// Applies the current row of DataModule1->ADOQueryControl to window,
// recognising kinds besides "TForm". Throws when the row's kind is not the
// kind of the control it names (controllayout::KindMismatch).
void Kontrol_Satiri_Uygula(QWidget* window, const QStringList& kinds);

// Applies the Stok_Kont_Adi rows of the window's key in Fromlar (the
// workstation's datasets DataModule2->TableForm and TableStok_Kont_Adi,
// opened here when closed). A key Fromlar does not list shows the window's
// error box and leaves the design captions.
void Etiket_Basliklarini_Uygula(QWidget* window, const QString& key);

// The kinds of control the layout rows of a window may set besides "TForm"
// (a window not among the layout windows: every kind a row can set).
QStringList layoutKinds(const QString& windowName);
// The keys of the windows that apply caption rows, as Fromlar lists them.
QStringList captionWindowKeys();

// Creates Fromlar and Stok_Kont_Adi in the workstation's store when it lacks
// them, and writes captionWindowKeys() into Fromlar while Fromlar has no row.
void ensureCaptionTables();
