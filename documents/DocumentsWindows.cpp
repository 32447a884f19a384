#include "documents/DocumentsWindows.h"

#include <QVariantList>
#include <memory>

#include "documents/Siparis_Teklif.h"
// The line pick dialogs.
#include "data/Fields.h"
#include "documents/Depo_Ara.h"
#include "documents/Doviz_Satis_Fiyat.h"
#include "documents/Miktar_Birim.h"
#include "documents/Pesin_Ekran.h"
#include "documents/S_Turu.h"
#include "documents/Satir_Urun_Ara.h"
#include "documents/Satis_Fiyat.h"
#include "documents/Satis_Kur.h"
#include "platform/Dataset.h"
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

// The line pick dialogs: over their opener's window (the main window when
// none is named), with the request's caption when it gives one.
QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

template <class Dialog>
Dialog* pickDialog(const WindowRequest& request) {
  auto* dialog = new Dialog(ownerOf(request));
  if (!request.caption.isEmpty()) dialog->setWindowTitle(request.caption);
  return dialog;
}

// Texts of a request's list: a QStringList, or a QVariantList of them.
QVector<QStringList> rowsOf(const QVariant& value) {
  QVector<QStringList> rows;
  for (const QVariant& row : value.toList()) rows.append(row.toStringList());
  return rows;
}

QWidget* priceLevels(const WindowRequest& request) {
  auto* dialog = pickDialog<TFormSatis_Fiyat>(request);
  QString code = request.key.toString();
  if (!request.key.isValid() && request.dataSource && request.dataSource->active()) {
    const QString field = request.dataField.isEmpty() ? QStringLiteral("Mal_Kodu") : request.dataField;
    code = textOf(*request.dataSource, field);
  }
  dialog->setItem(code);
  return dialog;
}

QWidget* warehouses(const WindowRequest& request) {
  auto dialog = std::unique_ptr<TFormDepo_Ara>(pickDialog<TFormDepo_Ara>(request));
  if (!guard([&] { dialog->showItem(request.key.toString(), request.mode); })) return nullptr;
  return dialog.release();
}

QWidget* units(const WindowRequest& request) {
  auto* dialog = pickDialog<TFormMiktar_Birim>(request);
  dialog->QueryMiktar_Birim.setParam(QStringLiteral("Mal_Kodu"), request.key.toString());
  return dialog;
}

QWidget* texts(const WindowRequest& request) {
  auto* dialog = pickDialog<TFormPesin_Ekran>(request);
  dialog->setTexts(request.extra.value(QStringLiteral("rows")).toStringList());
  return dialog;
}

QWidget* otherCurrencies(const WindowRequest& request) {
  auto* dialog = pickDialog<TFormDovizSatisFiyat>(request);
  const QStringList titles = request.extra.value(QStringLiteral("titles")).toStringList();
  if (!titles.isEmpty()) dialog->setTitles(titles, {63, 172, 164});
  dialog->setRows(rowsOf(request.extra.value(QStringLiteral("rows"))));
  return dialog;
}

}  // namespace

void registerDocumentsWindows() {
  windows::registerWindow(QStringLiteral("TFormSiparis_Teklif"), documentModel);
  // The line pick dialogs.
  windows::registerWindow(QStringLiteral("TFormSatis_Fiyat"), priceLevels);
  windows::registerWindow(QStringLiteral("TFormSatis_Kur"), pickDialog<TFormSatis_Kur>);
  windows::registerWindow(QStringLiteral("TFormDepo_Ara"), warehouses);
  windows::registerWindow(QStringLiteral("TFormMiktar_Birim"), units);
  windows::registerWindow(QStringLiteral("TFormPesin_Ekran"), texts);
  windows::registerWindow(QStringLiteral("TFormDovizSatisFiyat"), otherCurrencies);
  windows::registerWindow(QStringLiteral("TFormS_Turu"), pickDialog<TFormS_Turu>);
  windows::registerWindow(QStringLiteral("TFormUrun_Satir_Ara"), pickDialog<TFormUrun_Satir_Ara>);
}
