// Windows opened by their class name. Each subsystem library registers its
// windows once at start (its registerWindows function, called by app/main.cpp);
// menu commands, other subsystems and the data layer's hooks then open a
// window by name with a small request, never by including its header.
//
//   WindowRequest r{QStringLiteral("TFormFis_Tanim")};
//   r.showing = Showing::Modal;
//   r.mode = QStringLiteral("Yeni");
//   if (windows::exec(r) == QDialog::Accepted) ...
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class Dataset;
class QWidget;

// How an opened window is shown.
enum class Showing {
  Child,     // in the main window's MDI area (a window of its own when there is none)
  Separate,  // a top-level window beside the main window
  Modal,     // shown modally and freed when it closes
};

struct WindowRequest {
  QString windowClass;  // "TFormSatis_Islem"
  QString kind;         // the transaction kind the window works on: "Faturalı Toptan Satış"
  QString caption;      // the window's caption, when the opener sets one
  QVariant key;         // the record to show, when the opener names one
  QString mode;         // "Yeni": start with a new record
  QVariantHash extra;   // what else a window takes, by the name the window reads
  // The caller's record a window edits in place (the long-text dialog binds
  // its memo to this field of this dataset).
  Dataset* dataSource = nullptr;
  QString dataField;
  QWidget* owner = nullptr;
  Showing showing = Showing::Child;
  // Who asked, for the message when no such window is part of the program:
  // the menu command's caption without its accelerator marks ("Toptan
  // Satış Faturası"); the caption, or else the class name, when empty.
  QString askedBy;
};

// Makes the window of a request (unshown); nullptr when it refuses to open,
// after telling the user why.
using WindowFactory = std::function<QWidget*(const WindowRequest&)>;

namespace windows {

// Registers the factory of a window class; a class registered again gets the
// new factory.
void registerWindow(const QString& windowClass, WindowFactory factory);
bool isRegistered(const QString& windowClass);
// Forgets every registration (tests).
void clearRegistry();

// Creates the window of a request without showing it (the opener sets it up
// first, then calls show); nullptr when the class is not registered (the
// user is told) or the factory refused.
QWidget* create(const WindowRequest& request);
// Shows a window made by create as the request says (a modal request: shown
// modally and freed; returns nullptr then).
QWidget* show(QWidget* window, const WindowRequest& request);

// Creates the window of a modeless request and shows it as the request says;
// returns it, or nullptr when the class is not registered (the user is told
// that the window is not part of this version) or the factory refused.
QWidget* open(const WindowRequest& request);
// Creates the window of the request, shows it modally and frees it; returns
// the dialog's result (QDialog::Rejected when the window is missing or
// refused). A window that is no dialog (a card opened modally by a
// document) is shown in a dialog of its own named as the window; closing
// the window rejects it. A picker tells its caller what was chosen
// through its "choice" property (QObject::setProperty), which choice
// receives when the window was accepted.
int exec(const WindowRequest& request, QVariant* choice = nullptr);
// A modal picker over owner (the request's own when given one): the row it
// chose, as its choice hands it back; an empty map when it was cancelled or
// chose no row.
QVariantMap pickRow(WindowRequest request);
QVariantMap pickRow(const QString& windowClass, QWidget* owner);

// The open window of a class (its objectName is the class name without the
// leading "T": "FormVirman" for "TFormVirman"): a child window of the main
// window or a visible separate one; nullptr when none is open.
QWidget* findOpen(const QString& windowClass);
// Every open window of a class, the main window's children first.
QList<QWidget*> findAllOpen(const QString& windowClass);
// Brings the open window of a class to the front; false when none is open.
bool bringToFront(const QString& windowClass);
// Brings one open window to the front.
void bringToFront(QWidget* window);

// The datasets a window lets openers reach by name ("TableIslem_Turu"): a
// window publishes those its openers preset (statements, parameters, the
// located kind). The window owns them; they are forgotten with it.
void publishDataset(QWidget* window, const QString& name, Dataset* dataset);
// nullptr when the window published none of that name.
Dataset* publishedDataset(QWidget* window, const QString& name);

}  // namespace windows
