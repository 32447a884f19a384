#include "data/Fields.h"

#include "data/DataModule2.h"
#include "platform/Dataset.h"

Field* fieldIfAny(Dataset& ds, const QString& name) {
  if (!ds.active()) return nullptr;
  Field* f = ds.findField(name);
  return f && f->index() >= 0 ? f : nullptr;
}

QString textOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->asString() : QString();
}

double numberOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->asFloat() : 0.0;
}

QVariant valueOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->value() : QVariant();
}

QVariant oldValueOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->oldValue() : QVariant();
}

void setIfPresent(Dataset& ds, const QString& name, const QVariant& value) {
  if (Field* f = fieldIfAny(ds, name)) f->setValue(value);
}

namespace {
Dataset& settings() {
  Dataset& s = DataModule2->TableSistem;
  if (!s.active()) s.open();
  return s;
}
}  // namespace

QString setting(const QString& name) { return textOf(settings(), name); }

double settingNumber(const QString& name) { return numberOf(settings(), name); }
