#include "common/CommonWindows.h"

#include "common/Is_Nedeni.h"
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

}  // namespace

void registerCommonWindows() { windows::registerWindow(QStringLiteral("TFormIs_Neden"), longText); }
