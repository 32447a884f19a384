#include "documents/DocumentsWindows.h"

#include <QLabel>
#include <QVariantList>
#include <memory>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "documents/Adres_Ara.h"
#include "documents/Default_Memo.h"
#include "documents/F_Siz_Irsaliye.h"
#include "documents/FaturadakiIrsaliye.h"
#include "documents/Depo_Ara.h"
#include "documents/Depo_Sayac.h"
#include "documents/Doviz_Satis_Fiyat.h"
#include "documents/Fat_Diger_Deg.h"
#include "documents/Fiyat_Bilgisi.h"
#include "documents/Grup_Indirim.h"
#include "documents/Hesap_Makinasi.h"
#include "documents/Indirim_Kalemleri.h"
#include "documents/Irsaliye.h"
#include "documents/Islem_Grid.h"
#include "documents/KisiAra.h"
#include "documents/Lot_Kalan.h"
#include "documents/Lot_Takip.h"
#include "documents/Miktar_Birim.h"
#include "documents/Musteri_Ekle.h"
#include "documents/Onc_Faturalari.h"
#include "documents/Pesin_Ekran.h"
#include "documents/RichBalmo.h"
#include "documents/S_Turu.h"
#include "documents/SeriNoPanel.h"
#include "documents/SeriNoSatis.h"
#include "documents/Satir_Urun_Ara.h"
#include "documents/Satis_Fiyat.h"
#include "documents/Satis_Kur.h"
#include "documents/Seri_No_Yeni.h"
#include "documents/Renk_Beden.h"
#include "documents/Renk_Beden_Kalan.h"
#include "documents/Siparis_Dosyasi.h"
#include "documents/Siparis_Teklif.h"
#include "documents/Top_Dov_Deg.h"
#include "documents/Urun_Resim.h"
#include "documents/islem_Kuru.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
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

// The line pick dialogs: over their opener's window (the main window when
// none is named), with the request's caption when it gives one.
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
  // A table to read: titles and rows of several texts.
  if (request.extra.contains(QStringLiteral("titles")))
    dialog->setTable(request.extra.value(QStringLiteral("titles")).toStringList(),
                     rowsOf(request.extra.value(QStringLiteral("table"))),
                     request.extra.value(QStringLiteral("okOnly")).toBool());
  return dialog;
}

QWidget* otherCurrencies(const WindowRequest& request) {
  auto* dialog = pickDialog<TFormDovizSatisFiyat>(request);
  const QStringList titles = request.extra.value(QStringLiteral("titles")).toStringList();
  if (!titles.isEmpty()) dialog->setTitles(titles, {63, 172, 164});
  dialog->setRows(rowsOf(request.extra.value(QStringLiteral("rows"))));
  return dialog;
}

// The document's other values over the opener's header (dataSource) and
// line extension (extra "Satis_Alt_Devam", a Dataset* as void*), the line's
// item in extra "Mal_Kodu" when the opener gives it.
QWidget* otherValues(const WindowRequest& request) {
  auto dialog = std::unique_ptr<TFormFat_Dig_Deg>(pickDialog<TFormFat_Dig_Deg>(request));
  auto* lineExtension = static_cast<Dataset*>(request.extra.value(QStringLiteral("Satis_Alt_Devam")).value<void*>());
  const QString item = request.extra.value(QStringLiteral("Mal_Kodu")).toString();
  if (!guard([&] { dialog->bindDocument(request.dataSource, lineExtension, item); })) return nullptr;
  return dialog.release();
}

// The pictures of the item TableStok stands on, or of the card whose code
// is the request's key.
QWidget* itemPictures(const WindowRequest& request) {
  const QString code = request.key.toString();
  if (!code.isEmpty() && !guard([&] {
        if (!DataModule2->Stok_Bul(code, true, QStringLiteral("Mal_Kodu")))
          throw UserError(QStringLiteral("Belirtilen Ürün Bulunamadı...!"), QStringLiteral("Ürün Resimleri"));
      }))
    return nullptr;
  return pickDialog<TFormUrun_Resim>(request);
}

// The earlier invoice lines: of the request's customer (extra "Musteri_no")
// and item (extra "Mal_Kodu"), each optional; listed before showing.
QWidget* earlierInvoices(const WindowRequest& request) {
  auto window = std::make_unique<TFormOnc_Fatura>(ownerOf(request));
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  window->setFilters(request.extra.value(QStringLiteral("Musteri_no")).toString(),
                     request.extra.value(QStringLiteral("Mal_Kodu")).toString());
  if (!guard([&] { window->listLines(); })) return nullptr;
  return window.release();
}

// The purchase-price history of the request's item: key (and extra
// "Mal_Adi"), or else the current row of its dataSource.
QWidget* purchasePrices(const WindowRequest& request) {
  auto window = std::unique_ptr<TFormFiyat_Bilgisi>(pickDialog<TFormFiyat_Bilgisi>(request));
  QString code = request.key.toString();
  QString name = request.extra.value(QStringLiteral("Mal_Adi")).toString();
  if (!request.key.isValid() && request.dataSource && request.dataSource->active()) {
    code = textOf(*request.dataSource, QStringLiteral("Mal_Kodu"));
    if (name.isEmpty()) name = textOf(*request.dataSource, QStringLiteral("Mal_Adi"));
  }
  if (!guard([&] { window->setItem(code, name); })) return nullptr;
  return window.release();
}

// The rich-text editor over its opener, on the field the request names
// (dataSource, dataField "Aciklama" unless named; extra "post": save a row
// that was browsing), or on the request's extra "text".
QWidget* richTextEditor(const WindowRequest& request) {
  auto* window = new TFormRichEdit(ownerOf(request));
  if (request.dataSource) {
    const QString field = request.dataField.isEmpty() ? QStringLiteral("Aciklama") : request.dataField;
    window->bindField(request.dataSource, field, request.extra.value(QStringLiteral("post")).toBool());
  } else {
    window->setStoredText(request.extra.value(QStringLiteral("text")).toString());
  }
  return window;
}

// The standard texts: a child window of the main window from the menu, a
// picker over its opener when asked modally; on the request's dataSource
// when it names one.
QWidget* standardTexts(const WindowRequest& request) {
  const bool child = request.showing != Showing::Modal;
  auto* window = new TFormEk_Aciklamalar(child ? nullptr : ownerOf(request), request.dataSource);
  window->setChildWindow(child);
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  return window;
}

// The serial choosers of a line, over the document window, set up for the
// request's use (documents/SeriNoSatis.h).
template <class Chooser>
QWidget* serialChooser(const WindowRequest& request) {
  auto chooser = std::make_unique<Chooser>(ownerOf(request));
  if (!chooser->prepare(request)) return nullptr;
  return chooser.release();
}

}  // namespace

// The line-grid layout editor on the request's kind, over its opener (the
// main window when none is named); the opener lays its grid out again as
// the editor closes.
QWidget* gridLayoutEditor(const WindowRequest& request) {
  return new TFormIslem_Grid(request.kind, request.owner, request.owner ? request.owner : MainFrame::instance());
}

// The serial panel a document window of another library embeds: made over
// the header the window published under extra["headerDataset"] and the
// lines of dataSource, a child of the window, unshown.
QWidget* serialPanel(const WindowRequest& request) {
  Dataset* header =
      windows::publishedDataset(request.owner, request.extra.value(QStringLiteral("headerDataset")).toString());
  if (!request.owner || !header || !request.dataSource) {
    qWarning("SeriNoPanel: the window publishes no header or names no lines");
    return nullptr;
  }
  auto* panel = new SeriNoPanel(*header, *request.dataSource, request.owner, request.kind, request.owner);
  const QString chooser = request.extra.value(QStringLiteral("chooser")).toString();
  if (!chooser.isEmpty()) panel->chooserClass = chooser;
  return panel;
}

// The newer serial editor over its opener, on the line's Seri_No_Yeni rows
// (dataSource), its kind and the line's values in extra; without the rows
// there is nothing to edit.
static QWidget* serialEditor(const WindowRequest& request) {
  if (!request.dataSource) {
    dialogs::error(QStringLiteral("Seri Numaraları İçin Belge Satırı Bulunamadı...!"));
    return nullptr;
  }
  auto editor = std::make_unique<TFormSeri_No_Yeni>(request.owner ? request.owner : MainFrame::instance());
  const auto extra = [&](const char* name) { return request.extra.value(QString::fromLatin1(name)).toString(); };
  if (!guard([&] {
        editor->bindLine(request.dataSource, request.kind, extra("Mal_Kodu"), extra("Mal_Adi"), extra("Depo"),
                         extra("Musteri_No"));
      }))
    return nullptr;
  return editor.release();
}

// The data-terminal import over its document window, writing into the
// document's lines (dataSource); without them there is nowhere to write.
static QWidget* terminalImport(const WindowRequest& request) {
  if (!request.dataSource) {
    dialogs::error(QStringLiteral("Bilgilerin Aktarılacağı Belge Satırları Bulunamadı...!"));
    return nullptr;
  }
  auto* window = new TFormDepo_Sayac(request.owner ? request.owner : MainFrame::instance());
  window->setTarget(request.dataSource, request.kind, request.mode);
  return window;
}

// The lot entry of a document line, on the opener's rows of the line's lots
// (dataSource); without them it does not open.
static QWidget* lotEntry(const WindowRequest& request) {
  if (!request.dataSource) {
    dialogs::error(QStringLiteral("Lot/Miad Bilgisi İçin Belge Satırı Bulunamadı...!"));
    return nullptr;
  }
  auto dialog = std::make_unique<TFormLot_Takip>(request.owner ? request.owner : MainFrame::instance());
  const auto extra = [&](const char* name) { return request.extra.value(QString::fromLatin1(name)).toString(); };
  if (!guard([&] { dialog->bindLine(request.dataSource, extra("Mal_Kodu"), extra("Mal_Adi")); })) return nullptr;
  return dialog.release();
}

// The remaining lots: a report from the menu, a picker for the item of
// extra["Mal_Kodu"] when the lot entry asks.
static QWidget* remainingLots(const WindowRequest& request) {
  auto dialog = std::make_unique<TFormLot_Kalan>(request.owner ? request.owner : MainFrame::instance());
  if (!request.caption.isEmpty()) dialog->setWindowTitle(request.caption);
  const QString item = request.extra.value(QStringLiteral("Mal_Kodu")).toString();
  if (request.extra.contains(QStringLiteral("Mal_Kodu")) && !guard([&] { dialog->pickFor(item); })) return nullptr;
  return dialog.release();
}

namespace {

// The discount items of products: one window beside the frame.
QWidget* productDiscounts(const WindowRequest& request) {
  if (FormIndirim_Kalemleri && windows::bringToFront(request.windowClass)) return nullptr;
  FormIndirim_Kalemleri = new TFormIndirim_Kalemleri;
  return FormIndirim_Kalemleri;
}

// The group discounts of customers: one child window of the frame.
QWidget* groupDiscounts(const WindowRequest& request) {
  if (FormGrup_Indirim && windows::bringToFront(request.windowClass)) return nullptr;
  FormGrup_Indirim = new TFormGrup_Indirim;
  return FormGrup_Indirim;
}

}  // namespace

// The colour and size rows of a line over its opener, on the line's
// Renk_Beden rows (dataSource) with the item in extra; without the rows
// there is nothing to edit.
static QWidget* colourSizeEntry(const WindowRequest& request) {
  if (!request.dataSource) {
    dialogs::error(QStringLiteral("Renk Beden İçin Belge Satırı Bulunamadı...!"));
    return nullptr;
  }
  auto window = std::make_unique<TFormRenk_Beden>(request.owner ? request.owner : MainFrame::instance());
  window->bindRows(request.dataSource, request.extra.value(QStringLiteral("Mal_Kodu")).toString(),
                   request.extra.value(QStringLiteral("Mal_Adi")).toString());
  return window.release();
}

// The remaining colours and sizes: a report from the menu, a picker on
// one item when the request names it (extra "Mal_Kodu").
static QWidget* colourSizeRemaining(const WindowRequest& request) {
  auto* window = new TFormRenk_Beden_Kalan(request.owner ? request.owner : MainFrame::instance());
  if (request.extra.contains(QStringLiteral("Mal_Kodu")))
    window->fixItem(request.extra.value(QStringLiteral("Mal_Kodu")).toString());
  return window;
}

// The delivery note, a new one for each request: on the request's kind (the
// menu's commands locate it on the published kind table afterwards), or on
// the one document of a record's request (key, its line Satir_No).
QWidget* deliveryNote(const WindowRequest& request) {
  auto* window = new TFormIrsaliye(request.owner ? request.owner : MainFrame::instance());
  const qint64 key = request.key.toLongLong();
  if (key > 0) {
    window->Kayit_Goster(key, request.extra.value(QStringLiteral("Satir_No")).toLongLong());
  } else if (!request.kind.isEmpty()) {
    window->TableIslem_Turu.open();
    window->TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), request.kind);
  }
  return window;
}

// The open delivery notes or orders (mode "Siparis"): the kinds of the
// mode offered, the account of extra "Cari_Kod" and "Ad" and the kind
// matching the caller's own fixed; the caller may read the chosen headers'
// lines from the published datasets.
static QWidget* openDocuments(const WindowRequest& request) {
  auto* window = new TFormF_Siz_Irsaliye(ownerOf(request));
  window->setOrderMode(request.mode == QStringLiteral("Siparis"));
  window->offerKinds();
  if (request.extra.contains(QStringLiteral("Cari_Kod")))
    window->fixAccount(request.extra.value(QStringLiteral("Cari_Kod")).toString(),
                       request.extra.value(QStringLiteral("Ad")).toString());
  if (!request.kind.isEmpty()) window->fixKind(request.kind);
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  windows::publishDataset(window, QStringLiteral("QuerySonuc"), &window->QuerySonuc);
  windows::publishDataset(window, QStringLiteral("TableSatis_Alt_Irs"), &window->TableSatis_Alt_Irs);
  return window;
}

// The documents a document was made from: its orders (mode "Siparis") or
// the delivery notes of an invoice, for the document of the request's key.
static QWidget* sourceDocuments(const WindowRequest& request) {
  auto window = std::make_unique<TFormFaturadakiIrsaliye>(ownerOf(request));
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  const QString band = request.extra.value(QStringLiteral("band")).toString();
  if (!band.isEmpty()) window->setBandCaption(band);
  if (!guard([&] { window->listFor(request.key.toLongLong(), request.mode == QStringLiteral("Siparis")); }))
    return nullptr;
  return window.release();
}

void registerDocumentsWindows() {
  // The delivery note.
  windows::registerWindow(QStringLiteral("TFormIrsaliye"), deliveryNote);
  windows::registerWindow(QStringLiteral("TFormSiparis_Teklif"), documentModel);
  // The calculator.
  windows::registerWindow(QStringLiteral("TFormHesapMakinasi"), calculator);
  // The document's rate dialog and its bulk currency change.
  windows::registerWindow(QStringLiteral("TFormislem_Kuru"), documentRates);
  windows::registerWindow(QStringLiteral("TFormTop_Dov_Deg"), bulkCurrencyChange);
  // The quick customer, contact and address dialogs.
  windows::registerWindow(QStringLiteral("TFormMusteriEkle"), quickCustomer);
  windows::registerWindow(QStringLiteral("TFormKisiAra"), contactSearch);
  windows::registerWindow(QStringLiteral("TFormAdres_Ara"), addressSearch);
  // The line pick dialogs.
  windows::registerWindow(QStringLiteral("TFormSatis_Fiyat"), priceLevels);
  windows::registerWindow(QStringLiteral("TFormSatis_Kur"), pickDialog<TFormSatis_Kur>);
  windows::registerWindow(QStringLiteral("TFormDepo_Ara"), warehouses);
  windows::registerWindow(QStringLiteral("TFormMiktar_Birim"), units);
  windows::registerWindow(QStringLiteral("TFormPesin_Ekran"), texts);
  windows::registerWindow(QStringLiteral("TFormDovizSatisFiyat"), otherCurrencies);
  windows::registerWindow(QStringLiteral("TFormS_Turu"), pickDialog<TFormS_Turu>);
  windows::registerWindow(QStringLiteral("TFormUrun_Satir_Ara"), pickDialog<TFormUrun_Satir_Ara>);
  // The document's other values and the item pictures.
  windows::registerWindow(QStringLiteral("TFormFat_Dig_Deg"), otherValues);
  windows::registerWindow(QStringLiteral("TFormUrun_Resim"), itemPictures);
  // The earlier invoices and the purchase-price history.
  windows::registerWindow(QStringLiteral("TFormOnc_Fatura"), earlierInvoices);
  windows::registerWindow(QStringLiteral("TFormFiyat_Bilgisi"), purchasePrices);
  // The rich-text editor and the standard texts.
  windows::registerWindow(QStringLiteral("TFormRichEdit"), richTextEditor);
  windows::registerWindow(QStringLiteral("TFormEk_Aciklamalar"), standardTexts);
  // The line-grid layout editor.
  windows::registerWindow(QStringLiteral("TFormIslem_Grid"), gridLayoutEditor);
  // The serial panel of the document windows.
  windows::registerWindow(QStringLiteral("SeriNoPanel"), serialPanel);
  // The newer serial editor.
  windows::registerWindow(QStringLiteral("TFormSeri_No_Yeni"), serialEditor);
  // The serial choosers of the invoice, delivery-note and stock-slip lines.
  windows::registerWindow(QStringLiteral("TFormSeriNoSatis"), serialChooser<TFormSeriNoSatis>);
  windows::registerWindow(QStringLiteral("TFormIrsaliyeSeriNoSatis"), serialChooser<TFormIrsaliyeSeriNoSatis>);
  windows::registerWindow(QStringLiteral("TFormStokArtAzlSeriNoSatis"), serialChooser<TFormStokArtAzlSeriNoSatis>);
  // The data-terminal import of the invoice and stock-slip windows.
  windows::registerWindow(QStringLiteral("TFormDepo_Sayac"), terminalImport);
  // The lot entry of a line and the remaining lots.
  windows::registerWindow(QStringLiteral("TFormLot_Takip"), lotEntry);
  windows::registerWindow(QStringLiteral("TFormLot_Kalan"), remainingLots);
  // The discount items of products and the group discounts of customers.
  windows::registerWindow(QStringLiteral("TFormIndirim_Kalemleri"), productDiscounts);
  windows::registerWindow(QStringLiteral("TFormGrup_Indirim"), groupDiscounts);
  // The colour and size rows of a line and the remaining variants.
  windows::registerWindow(QStringLiteral("TFormRenk_Beden"), colourSizeEntry);
  windows::registerWindow(QStringLiteral("TFormRenk_Beden_Kalan"), colourSizeRemaining);
  // The lists of open notes and orders, the documents a document was made
  // from, and the open orders of an item.
  windows::registerWindow(QStringLiteral("TFormF_Siz_Irsaliye"), openDocuments);
  windows::registerWindow(QStringLiteral("TFormFaturadakiIrsaliye"), sourceDocuments);
  windows::registerWindow(QStringLiteral("TFormSiparis_Dosyasi"), pickDialog<TFormSiparis_Dosyasi>);
}
