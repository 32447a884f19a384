#include "data/StockPick.h"

#include <QDialog>

#include "platform/WindowRegistry.h"

QStringList pickStock(const StockPick& request) {
  WindowRequest r{QStringLiteral("TFormCinsAra")};
  r.showing = Showing::Modal;
  r.owner = request.owner;
  r.askedBy = QStringLiteral("Ürün Arama");
  if (!request.text.isEmpty()) r.extra.insert(QStringLiteral("EditBarkod"), QString(request.text + QStringLiteral("%")));
  if (request.service) r.extra.insert(QStringLiteral("Hizmet"), true);
  for (const QString& name : request.disabled) r.extra.insert(name, false);
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return {};
  QStringList codes = choice.toStringList();
  codes.removeAll(QString());
  if (!request.several && codes.size() > 1) codes = codes.mid(0, 1);
  return codes;
}
