#include "data/StockPick.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

StockPickResult pickStockResult(const StockPick& request) {
  WindowRequest r{QStringLiteral("TFormCinsAra")};
  r.showing = Showing::Modal;
  r.owner = request.owner;
  r.askedBy = QStringLiteral("Ürün Arama");
  if (!request.text.isEmpty())
    r.extra.insert(QStringLiteral("EditBarkod"), QString(request.text + QStringLiteral("%")));
  else if (!request.name.isEmpty())
    r.extra.insert(QStringLiteral("EditCins"), QString(request.name + QStringLiteral("%")));
  if (request.service) r.extra.insert(QStringLiteral("Hizmet"), true);
  for (const QString& name : request.disabled) r.extra.insert(name, false);
  StockPickResult result;
  // The window is kept until its boxes were read (windows::exec frees it).
  std::unique_ptr<QWidget> window(windows::create(r));
  auto* dialog = qobject_cast<QDialog*>(window.get());
  QVariant choice;
  if (!dialog) {
    // A window that is no dialog is shown in a dialog of its own.
    if (!window) return result;
    window.reset();
    result.accepted = windows::exec(r, &choice) == QDialog::Accepted;
  } else {
    // The window goes with its owner if that is freed while it runs.
    const QPointer<QWidget> alive(window.get());
    result.accepted = dialogs::exec(*dialog) == QDialog::Accepted;
    if (!alive) {
      (void)window.release();
      result.accepted = false;
      return result;
    }
    if (result.accepted) choice = window->property("choice");
  }
  const auto boxText = [&window](const char* name) {
    const auto* box = window ? window->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
    return box ? box->text() : QString();
  };
  result.codeText = boxText("EditBarkod");
  result.nameText = boxText("EditCins");
  if (!result.accepted) return result;
  QStringList codes = choice.toStringList();
  codes.removeAll(QString());
  if (!request.several && codes.size() > 1) codes = codes.mid(0, 1);
  result.codes = codes;
  return result;
}

QStringList pickStock(const StockPick& request) { return pickStockResult(request).codes; }
