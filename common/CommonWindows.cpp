#include "common/CommonWindows.h"

#include "common/Is_Nedeni.h"
#include "common/ParaDonustur.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// The long-text dialog on the caller's record: its memo edits
// request.dataField of request.dataSource in place. It belongs to the
// caller's window (the main window when none is named), over which it is
// centred and whose automatic editing it follows.
QWidget* longText(const WindowRequest& request) {
  QWidget* owner = request.owner ? request.owner : MainFrame::instance();
  auto* dialog = new TFormIs_Neden(owner);
  dialog->DBMemo1->bind(request.dataSource, request.dataField);
  return dialog;
}

// The calculator, showing the request's "value" (0 without one). An open
// calculator comes to the front with the new value instead of a second one.
// It stays on top of the main window and outlives the window that opened it.
QWidget* calculator(const WindowRequest& request) {
  const double value = request.extra.value(L("value")).toDouble();
  if (FormParaDonustur) {
    if (request.extra.contains(L("value"))) FormParaDonustur->setValue(value);
    FormParaDonustur->bringToFront();
    return nullptr;
  }
  auto* w = new TFormParaDonustur(MainFrame::instance());
  w->setValue(value);
  return w;
}

}  // namespace

void registerCommonWindows() {
  windows::registerWindow(QStringLiteral("TFormIs_Neden"), longText);
  windows::registerWindow(QStringLiteral("TFormParaDonustur"), calculator);
}
