// The first start of a workstation: its own tables, and a demo company on the
// embedded database when it has no company yet, so the program opens at once.
#pragma once
#include <QString>

class Connection;

namespace schema {

// Creates the workstation's own tables when missing.
void ensureWorkstationTables();

// When the workstation's company table is empty: creates the demo company's
// company and report databases as SQLite files under the workstation folder,
// brings them to the full layout, writes the rows start-up reads, and adds
// the company to the workstation. Returns whether it created one.
bool createDemoCompanyIfNone();

// The company database and report database files of the demo company.
QString demoCompanyFile();
QString demoReportFile();

}  // namespace schema
