// The order and proforma windows' conversions: "&Faturalandır" (an order or
// a proforma into an invoice) and "İrsaliyelendir" (an order into a
// delivery note). The new document is written headless with its kind's
// rules (data/Siparis_Donusumu.h), posted whole in its transaction, and
// then shown in its own window, opened by name.
#pragma once
#include <QtGlobal>

class QWidget;
class Ticari_Belge;

// The document an order or proforma becomes.
enum class Siparis_Hedefi { Fatura, Irsaliye };

// Converts the shown order or proforma of belge: a cancelled one is refused
// ("İptal Edilmiş Sipariş Faturaya Dönüştürülemez ...!" and the like), one
// without an open line ("Karşılanmayan Sipariş Kaydına Rastlanamadı...!")
// too; the pending header and line are saved first. An order's invoice or
// note is numbered from its kind's counter (the invoice's by
// orderInvoiceCounter, data/InvoiceCounters.h; the note's
// donusenIrsaliyeSayaci), marked Siparis_K "S" and takes the order's rates;
// a proforma's invoice is numbered by its own save. The open lines (an
// order's without Hesapla "-") go across as far as the stock allows; when
// none could, nothing is written and the user is told. Then the new
// document opens over owner, and the order's lines are read again. Returns
// the new document's Kayit_No, 0 when none was made.
qint64 Siparisi_Donustur(Ticari_Belge& belge, Siparis_Hedefi hedef, QWidget* owner);

// "Siparişlendir": the shown proforma of belge as a new order of its kind's
// order kind (donusenSiparisTuru), numbered from that kind's counter, dated
// today, with the proforma's rates and its lines (but those marked Hesapla
// "-"), each naming its proforma line, nothing of them delivered; the
// proforma's Irs_Kayit_No names the order. One transaction, the order's own
// rules running (its movement, its shares). A cancelled proforma is refused
// ("İptal Edilmiş Proforma Siparişe Dönüştürülemez ...!"); one whose order
// is there only opens it ("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!").
// The order opens in an order window owned by owner. Returns the order's
// Kayit_No, 0 when none was shown.
qint64 Proformayi_Siparislendir(Ticari_Belge& belge, QWidget* owner);

// "Proforma Kopyala": the document kaynakKayitNo copied into a new proforma
// of belge (a proforma window's document): the header (the source's kind,
// the proforma's number from its counter, today's date), rates from Para
// by its first save, the lines. One transaction; belge is left on the copy.
qint64 Proforma_Kopyala(Ticari_Belge& belge, qint64 kaynakKayitNo);

// "Alınan Siparişi Verilene Dönüştür": the shown order of belge written
// again as a new "Verilen Sipariş" for the supplier chosen in the customer
// search: every field the order holds (NULL ones left to the defaults),
// the supplier's card over the party, no order number of its own, its own
// internal number, the lines coming in with nothing delivered, the order's
// rates. One transaction; "Sipariş Dönüştürme İşlemi Başarıyla
// Tamamlandı...!" after it. Returns the new order's Kayit_No, 0 when the
// search was given up.
qint64 Verilen_Siparise_Donustur(Ticari_Belge& belge, QWidget* owner);
