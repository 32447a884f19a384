/*
 * Chooses between the report folder in the company's row and the one this workstation keeps: an
 * SQLite company uses its row, other engines prefer the workstation's. wire() stores a newly typed
 * folder for the workstation once the row is saved, and showInRow() puts the workstation's folder
 * into the row.
 */
#include "data/ReportFolder.h"

#include <QFileInfo>
#include <memory>
#include <optional>

#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Workstation.h"

namespace reportfolder {

namespace {
const QString kField = QStringLiteral("Fatura_Yol");
}  // namespace

bool keptByWorkstation(const Connection& company) { return company.engine() != Engine::SQLite; }

QString current(const Connection& company, const QString& rowValue) {
  const QString row = rowValue.trimmed();
  if (!keptByWorkstation(company)) return row;
  const QString own = workstation::reportFolder(company.connectionString());
  if (!own.isEmpty()) return own;
  // The row's folder may have been typed on another machine, so it counts only if it exists here.
  return !row.isEmpty() && QFileInfo(row).isDir() ? row : QString();
}

void wire(Dataset& sistem) {
  // Shared by both handlers: beforePost notes the changed folder, and afterPost keeps it only once
  // the save went through.
  auto typed = std::make_shared<std::optional<QString>>();
  Dataset::Event before = std::move(sistem.beforePost);
  sistem.beforePost = [before = std::move(before), typed](Dataset& d) {
    if (before) before(d);
    typed->reset();
    Field* f = fieldIfAny(d, kField);
    if (!f || !d.connection() || !keptByWorkstation(*d.connection())) return;
    if (f->value() != f->oldValue()) *typed = f->asString();
  };
  Dataset::Event after = std::move(sistem.afterPost);
  sistem.afterPost = [after = std::move(after), typed](Dataset& d) {
    if (*typed && d.connection()) workstation::keepReportFolder(d.connection()->connectionString(), **typed);
    typed->reset();
    if (after) after(d);
  };
}

void showInRow(Dataset& sistem) {
  if (!sistem.active() || sistem.isEmpty() || !sistem.connection() || !keptByWorkstation(*sistem.connection())) return;
  Field* f = fieldIfAny(sistem, kField);
  if (!f) return;
  const QString own = workstation::reportFolder(sistem.connection()->connectionString());
  // Leaving early when nothing differs avoids putting the dataset into editing for no reason.
  if (own.isEmpty() || f->asString().trimmed() == own) return;
  if (!sistem.editing()) sistem.edit();
  f->setValue(own);
}

}  // namespace reportfolder
