/*
 * Runs the stock search as a modal window opened by name and flattens what it hands back, one
 * value or a list, into a list of non-empty card codes.
 */
#include "stock/ChooseStock.h"

#include <QDialog>
#include <QVariant>

#include "platform/WindowRegistry.h"

namespace {
QString codeOf(const QVariant& v) {
  if (v.type() == QVariant::Map) return v.toMap().value(QStringLiteral("Mal_Kodu")).toString();
  return v.toString();
}
}  // namespace

QStringList chooseStockCards(QWidget* owner, bool several) {
  WindowRequest r{QStringLiteral("TFormCinsAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = QStringLiteral("Ürün Ara");
  if (several) r.extra.insert(QStringLiteral("several"), true);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return {};
  QStringList codes;
  // toList converts a string list too, so both kinds share one loop.
  if (chosen.type() == QVariant::List || chosen.type() == QVariant::StringList) {
    for (const QVariant& v : chosen.toList())
      if (!codeOf(v).isEmpty()) codes << codeOf(v);
  } else if (!codeOf(chosen).isEmpty()) {
    codes << codeOf(chosen);
  }
  return codes;
}
