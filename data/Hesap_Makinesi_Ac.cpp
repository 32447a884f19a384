#include "data/Hesap_Makinesi_Ac.h"

#include <QDialog>
#include <QVariant>

#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/WindowRegistry.h"

namespace {

// Writes what is typed into control and not yet written: a data-aware
// edit's text, or a grid cell editor's, which is closed as well (left open
// it would write its text again over the result as it loses the focus).
void commitTyped(QWidget* control) {
  if (DataControl* c = DataControl::of(control)) return c->commit();
  for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
    if (auto* grid = qobject_cast<DataGrid*>(w)) return grid->commitEditor();
}

}  // namespace

void Hesap_Makinesi_Ac(QWidget* form, QWidget* control) { openCalculator(control, form); }

bool calculateIntoField(QWidget* form, QWidget* control) {
  if (!control || !isWritableNumberField(control)) return false;
  Field* field = fieldBehind(control);
  commitTyped(control);
  WindowRequest request{QStringLiteral("TFormHesapMakinasi")};
  request.showing = Showing::Modal;
  request.owner = form;
  request.askedBy = QStringLiteral("Hesap Makinası");
  request.extra.insert(QStringLiteral("value"), field->isNull() ? 0.0 : field->asFloat());
  QVariant result;
  if (windows::exec(request, &result) != QDialog::Accepted || !result.isValid()) return false;
  Dataset& dataset = field->dataset();
  if (dataset.state() == DatasetState::Browse) dataset.edit();
  field->setValue(result.toDouble());
  return true;
}
