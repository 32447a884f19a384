// How the data modules list their datasets: one row per dataset with its
// member, its name, where it stands and its table or statement.
#pragma once
#include <cstddef>

#include "platform/Database.h"
#include "platform/Dataset.h"

namespace datamodules {

enum class Stands {
  Table,        // a table of the company database
  Query,        // a statement on the company database (empty: set at run time)
  ReportQuery,  // a statement on the report database
  Unbound,      // connection and statement given at run time
  Workstation,  // a table of the workstation's own store
  CompanyList,  // the company list on its own connection
};

template <class Module>
struct DatasetRow {
  Dataset Module::*member;
  const char* name;
  Stands stands;
  const char* text;  // table name or statement, UTF-8
};

struct Connections {
  Connection* company = nullptr;
  Connection* report = nullptr;
  Connection* workstation = nullptr;
  Connection* companyList = nullptr;
};

template <class Module, std::size_t N>
void setUp(Module& module, const DatasetRow<Module> (&rows)[N], const Connections& c) {
  for (const DatasetRow<Module>& row : rows) {
    Dataset& ds = module.*(row.member);
    ds.name = QString::fromLatin1(row.name);
    const QString text = QString::fromUtf8(row.text);
    switch (row.stands) {
      case Stands::Table: ds.setConnection(c.company); break;
      case Stands::Query: ds.setConnection(c.company); break;
      case Stands::ReportQuery: ds.setConnection(c.report); break;
      case Stands::Unbound: break;
      case Stands::Workstation: ds.setConnection(c.workstation); break;
      case Stands::CompanyList: ds.setConnection(c.companyList); break;
    }
    if (text.isEmpty()) continue;
    if (row.stands == Stands::Table || row.stands == Stands::Workstation)
      ds.setTableName(text);
    else
      ds.setSql(text);
  }
}

template <class Module, std::size_t N>
QVector<Dataset*> members(Module& module, const DatasetRow<Module> (&rows)[N]) {
  QVector<Dataset*> out;
  out.reserve(int(N));
  for (const DatasetRow<Module>& row : rows) out << &(module.*(row.member));
  return out;
}

}  // namespace datamodules
