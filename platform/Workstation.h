// The workstation: its folder BALMO_HOME (default ~/Balmo) with the
// sub-folders the system names, one SQLite file for the workstation's own
// tables, and its settings file.
#pragma once
#include <QString>

class Connection;
class QSettings;

namespace workstation {

// BALMO_HOME, or ~/Balmo when it is not set.
QString home();
// A path below the workstation folder ("DemoData", "Mail_G/x.pdf").
QString path(const QString& relative);
// The folder a local database name stands for: "Satis", "Pazarlama", "Firma"
// and "BosData" are DemoData, "RaporData" is RaporData; empty if unknown.
QString aliasFolder(const QString& alias);
// Creates the workstation folder and its sub-folders when missing. The
// folders, the store and the settings file are the owner's only (no access
// for group or others): they hold the companies and the mail passwords.
void ensureFolders();

// The workstation's own tables, created on first use.
QString localStorePath();
Connection& localStore();

// Settings of this workstation (grid layouts, window places, mail and server
// settings); never shared through the company database.
QSettings& settings();

// The name this workstation's rows of shared work tables carry: kept in the
// workstation's settings (Istasyon/Bilgisayar_Adi), made once from the host
// name and a random suffix, so that two workstation folders on one machine
// are two workstations too. At most 93 characters.
QString name();

// The folder of report templates this workstation keeps for a company
// (named by its connection string): the workstation's own, so that the
// workstations of a shared company each print with the templates of their
// own disc. Empty when it keeps none.
QString reportFolder(const QString& company);
// Keeps it (an empty folder forgets it).
void keepReportFolder(const QString& company, const QString& folder);

// Closes and forgets the open store and settings: after BALMO_HOME changed
// (tests), and at exit while the application still exists (Qt's database
// layer is gone after it). An application destroyed without it closes them
// itself; what is still open at static destruction is never closed.
void reset();

}  // namespace workstation
