#include "documents/DocumentsWindows.h"

#include <QVariantList>

#include "documents/Hesap_Makinasi.h"
#include "documents/Siparis_Teklif.h"
#include "documents/Top_Dov_Deg.h"
#include "documents/islem_Kuru.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// The document-model list, over its opener's window (the main window when
// none is named), with the rows, titles, widths and caption of the request.
QWidget* documentModel(const WindowRequest& request) {
  QWidget* owner = request.owner ? request.owner : MainFrame::instance();
  auto* window = new TFormSiparis_Teklif(owner);
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  const QStringList titles = request.extra.value(QStringLiteral("titles")).toStringList();
  if (!titles.isEmpty()) {
    QVector<int> widths;
    for (const QVariant& w : request.extra.value(QStringLiteral("widths")).toList()) widths.append(w.toInt());
    window->setTitles(titles, widths);
  }
  QVector<QStringList> rows;
  for (const QVariant& row : request.extra.value(QStringLiteral("rows")).toList()) rows.append(row.toStringList());
  window->setRows(rows);
  return window;
}

// The calculator over its opener's window, starting from the request's
// "value" (0 without one), its rate edit in the request's "displayFormat".
QWidget* calculator(const WindowRequest& request) {
  auto* window = new TFormHesapMakinasi(request.owner ? request.owner : MainFrame::instance());
  window->setRateFormat(request.extra.value(QStringLiteral("displayFormat")).toString());
  const QVariant value = request.extra.value(QStringLiteral("value"));
  window->setValue(value.isNull() ? 0.0 : value.toDouble());
  return window;
}

// The rate dialogs work on the opener's rate rows and have nothing to show
// without them.
bool hasRates(const WindowRequest& request) {
  if (request.dataSource) return true;
  dialogs::error(QStringLiteral("Belgenin Kur Bilgileri Bulunamadı...!"));
  return false;
}

QWidget* documentRates(const WindowRequest& request) {
  if (!hasRates(request)) return nullptr;
  auto* window = new TFormislem_Kuru(request.owner ? request.owner : MainFrame::instance());
  window->bindRates(request.dataSource);
  return window;
}

QWidget* bulkCurrencyChange(const WindowRequest& request) {
  if (!hasRates(request)) return nullptr;
  auto* window = new TFormTop_Dov_Deg(request.owner ? request.owner : MainFrame::instance());
  window->bindRates(request.dataSource);
  return window;
}

}  // namespace

void registerDocumentsWindows() {
  windows::registerWindow(QStringLiteral("TFormSiparis_Teklif"), documentModel);
  // The calculator.
  windows::registerWindow(QStringLiteral("TFormHesapMakinasi"), calculator);
  // The document's rate dialog and its bulk currency change.
  windows::registerWindow(QStringLiteral("TFormislem_Kuru"), documentRates);
  windows::registerWindow(QStringLiteral("TFormTop_Dov_Deg"), bulkCurrencyChange);
}
