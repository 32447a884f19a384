// The first start of a workstation: its own tables, and a demo company on the
// embedded database when it has no company yet, so the program opens at once.
#pragma once
#include <QString>
#include <functional>

class Connection;

namespace schema {

// Creates the workstation's own tables when missing (with their seed rows,
// which a seeded table left empty gets again), and takes clear passwords out
// of its company rows (cleanWorkstationCompanies).
void ensureWorkstationTables();

// Adds every shipped rediscount position (a seed row of ReeskontRel) whose
// (Reeskont, Belge) pair the store lacks; rows already there, the user's own
// among them, are kept as they are. Runs inside ensureWorkstationTables.
void addMissingRediscountPositions(Connection& store);

// What a long piece of start-up work tells as it goes: a line for the splash
// window and how far it is (done of total; done == total at the end).
using Progress = std::function<void(const QString& text, int done, int total)>;

// When the workstation's company table is empty: creates the demo company's
// company and report databases as SQLite files under the workstation folder,
// brings them to the full layout, writes the rows start-up reads, and adds
// the company to the workstation. The settings row is written right after
// the core tables, so the steps of the chain that read the settings find
// them. The demo has no company password. Returns whether it created one;
// progress hears of every step.
//
// A company file is never deleted. A complete demo company already in its
// place (the workstation's store lost, or the demo's folder restored alone;
// see completeCompany in the source for what counts as complete) is added
// to the workstation again as it is, rows and all, and none is made. Any
// other file in the demo's place (a first start cut short, a file that is
// no company, journal files left behind, a report file without its company)
// is moved aside under a dated name in its folder ("Demo-20260325-101500.db")
// before the new demo is made; what was done is told on every line of the
// progress after it, written to the program's log and, for a move, to the
// new demo's operation log (Logfile).
bool createDemoCompanyIfNone(const Progress& progress = {});

// Adds a company to the workstation: its row in the workstation's company
// table (or, for a title it has, the row's connections) and in the company
// list that the chooser offers, kept in the database of the workstation's
// first company. A company database without any table is made first, with
// the layout and the start rows of a new company (the demo's settings, no
// company password); its report database is the company database itself
// when reportString is empty. Returns whether it made the databases.
bool addCompany(const QString& title, const QString& companyString, const QString& reportString,
                const Progress& progress = {});

// The report templates the program ships (templates/), as resources.
QString shippedTemplate(const QString& fileName);  // ":/templates/<fileName>"
// Copies the shipped templates into a company's report folder; a template
// already there (perhaps changed in the designer) is kept.
void copyReportTemplates(const QString& folder);

// The company database and report database files of the demo company.
QString demoCompanyFile();
QString demoReportFile();

}  // namespace schema
