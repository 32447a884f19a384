#include "documents/DocumentsWindows.h"

#include <QLabel>
#include <QVariantList>

#include "documents/Siparis_Teklif.h"
// The quick customer, contact and address dialogs.
#include "documents/Adres_Ara.h"
#include "documents/KisiAra.h"
#include "documents/Musteri_Ekle.h"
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

// The quick customer, contact and address dialogs: each over its opener's
// window (the main window when none is named). The quick customer edits
// the header the request names (dataSource); the address search lists
// every customer's addresses when extra "Label25" gives its mode switch
// another caption.
QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

QWidget* quickCustomer(const WindowRequest& request) {
  auto* window = new TFormMusteriEkle(ownerOf(request));
  window->bindHeader(request.dataSource);
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  return window;
}

QWidget* contactSearch(const WindowRequest& request) {
  auto* window = new TFormKisiAra(ownerOf(request));
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  return window;
}

QWidget* addressSearch(const WindowRequest& request) {
  auto* window = new TFormAdres_Ara(ownerOf(request));
  const QString mode = request.extra.value(QStringLiteral("Label25")).toString();
  if (!mode.isEmpty()) window->Label25->setText(mode);
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  return window;
}

}  // namespace

void registerDocumentsWindows() {
  windows::registerWindow(QStringLiteral("TFormSiparis_Teklif"), documentModel);
  // The quick customer, contact and address dialogs.
  windows::registerWindow(QStringLiteral("TFormMusteriEkle"), quickCustomer);
  windows::registerWindow(QStringLiteral("TFormKisiAra"), contactSearch);
  windows::registerWindow(QStringLiteral("TFormAdres_Ara"), addressSearch);
}
