#include "data/DataModules.h"

#include <QCoreApplication>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "platform/Dialogs.h"

namespace {

template <class Module>
void create(Module*& global) {
  global = new Module;
  try {
    global->DataModuleCreate();
  } catch (const DatabaseError& e) {
    dialogs::error(e.message());
  }
}

bool closesWithApplication = false;

}  // namespace

void createDataModules() {
  create(DataModule1);
  create(DataModule2);
  create(DataModule4);
  // A program that forgets destroyDataModules() has them closed while the
  // application goes, with Qt's database layer still there; left to the end
  // of the process, their connections would never be closed.
  if (!closesWithApplication && QCoreApplication::instance()) {
    closesWithApplication = true;
    qAddPostRoutine([] {
      closesWithApplication = false;
      destroyDataModules();
    });
  }
}

void destroyDataModules() {
  delete DataModule4;
  DataModule4 = nullptr;
  delete DataModule2;
  DataModule2 = nullptr;
  delete DataModule1;
  DataModule1 = nullptr;
}

Dataset* sharedDataset(const QString& name) {
  const auto find = [&name](auto* module) -> Dataset* {
    if (!module) return nullptr;
    for (Dataset* ds : module->datasets())
      if (ds->name == name) return ds;
    return nullptr;
  };
  if (Dataset* ds = find(DataModule1)) return ds;
  if (Dataset* ds = find(DataModule2)) return ds;
  return find(DataModule4);
}
