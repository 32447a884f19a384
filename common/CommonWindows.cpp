#include "common/CommonWindows.h"

#include "common/BankaAra.h"
#include "common/BankaHesapAra.h"
#include "common/Bilesik_Urun.h"
#include "common/DeReAra.h"
#include "common/Fis_Tur_Ara.h"
#include "common/Is_Nedeni.h"
#include "common/Kalan_Borc_Uyarisi.h"
#include "common/ParaDonustur.h"
#include "common/PersonelAra.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// The window that owns a dialog of the request: the caller's, or else the
// main window, over which it is centred.
QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

// The long-text dialog on the caller's record: its memo edits
// request.dataField of request.dataSource in place, under the request's
// caption when it has one. It follows the caller's window's automatic editing.
QWidget* longText(const WindowRequest& request) {
  auto* dialog = new TFormIs_Neden(ownerOf(request));
  dialog->DBMemo1->bind(request.dataSource, request.dataField);
  if (!request.caption.isEmpty()) dialog->setWindowTitle(request.caption);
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

// What a caller of a one-column picker may give: its caption, and the list
// as a dataset with column 0's field, title and width.
void configure(OneColumnPicker& picker, const WindowRequest& request) {
  if (!request.caption.isEmpty()) picker.setWindowTitle(request.caption);
  const QString title = request.extra.value(QStringLiteral("columnTitle")).toString();
  const int width = request.extra.value(QStringLiteral("columnWidth")).toInt();
  if (request.dataSource)
    picker.bindList(request.dataSource, request.dataField, title, width);
  else if (!title.isEmpty() || width > 0)
    picker.bindList(picker.listDataset(), picker.listField(), title, width);
}

QWidget* bankaAra(const WindowRequest& request) {
  auto* picker = new TFormBankaAra(ownerOf(request));
  configure(*picker, request);
  return picker;
}

// With extra "sql" (and its values in extra "params", name to value) the
// list shows the window's own query on that statement.
QWidget* deReAra(const WindowRequest& request) {
  auto picker = std::make_unique<TFormDeReAra>(ownerOf(request));
  const QString sql = request.extra.value(QStringLiteral("sql")).toString();
  if (sql.isEmpty()) {
    configure(*picker, request);
    return picker.release();
  }
  if (!request.caption.isEmpty()) picker->setWindowTitle(request.caption);
  const QVariantMap params = request.extra.value(QStringLiteral("params")).toMap();
  if (!guard([&] { picker->showQuery(sql, params, request.dataField); })) return nullptr;
  const QString title = request.extra.value(QStringLiteral("columnTitle")).toString();
  const int width = request.extra.value(QStringLiteral("columnWidth")).toInt();
  if (!title.isEmpty() || width > 0) picker->bindList(picker->listDataset(), picker->listField(), title, width);
  return picker.release();
}

// The profile picker; extra "Express" lists only the profiles with that
// Express value (the express documents ask for "True").
QWidget* fisTurAra(const WindowRequest& request) {
  auto picker = std::make_unique<TFormFis_Tur_Ara>(ownerOf(request));
  if (!request.caption.isEmpty()) picker->setWindowTitle(request.caption);
  const QVariant express = request.extra.value(QStringLiteral("Express"));
  if (express.isValid() && !guard([&] { picker->showExpress(express.toString()); })) return nullptr;
  return picker.release();
}

QWidget* personelAra(const WindowRequest& request) {
  // Centred on the screen; the caller's window only owns it.
  auto* picker = new TFormPersonelAra(ownerOf(request));
  if (!request.caption.isEmpty()) picker->setWindowTitle(request.caption);
  return picker;
}

QWidget* bankaHesapAra(const WindowRequest& request) {
  auto* picker = new TFormBankaHesapAra(ownerOf(request));
  if (!request.caption.isEmpty()) picker->setWindowTitle(request.caption);
  return picker;
}

// The remaining-debt warning: the request's "lines" shown, its data source
// (the account's limits row) edited.
QWidget* kalanBorcUyarisi(const WindowRequest& request) {
  auto* w = new TFormKalan_Borc_Uyarisi(ownerOf(request));
  if (!request.caption.isEmpty()) w->setWindowTitle(request.caption);
  w->setLines(request.extra.value(QStringLiteral("lines")).toStringList());
  w->bindLimits(request.dataSource);
  return w;
}

// The composite products' value dialog, its two lines from the request's
// extras "Label1" and "Label2".
QWidget* bilesikUrun(const WindowRequest& request) {
  auto* dialog = new TFormBilesik_Urun(ownerOf(request));
  dialog->Label1->setText(request.extra.value(QStringLiteral("Label1")).toString());
  dialog->Label2->setText(request.extra.value(QStringLiteral("Label2")).toString());
  if (request.extra.contains(QStringLiteral("value")))
    dialog->dxCalcEdit1->setText(request.extra.value(QStringLiteral("value")).toString());
  dialog->dxCalcEdit1->selectAll();
  return dialog;
}

}  // namespace

void registerCommonWindows() {
  windows::registerWindow(QStringLiteral("TFormBilesik_Urun"), bilesikUrun);
  windows::registerWindow(QStringLiteral("TFormIs_Neden"), longText);
  windows::registerWindow(QStringLiteral("TFormParaDonustur"), calculator);
  windows::registerWindow(QStringLiteral("TFormBankaAra"), bankaAra);
  windows::registerWindow(QStringLiteral("TFormDeReAra"), deReAra);
  windows::registerWindow(QStringLiteral("TFormPersonelAra"), personelAra);
  windows::registerWindow(QStringLiteral("TFormFis_Tur_Ara"), fisTurAra);
  windows::registerWindow(QStringLiteral("TFormBankaHesapAra"), bankaHesapAra);
  windows::registerWindow(QStringLiteral("TFormKalan_Borc_Uyarisi"), kalanBorcUyarisi);
}
