// What each kind of commercial document (Satis_Islem.Islem_Turu) means to the
// document engine, in one table: the stock direction of its lines, whether it
// is numbered, the VAT modes it offers, what its serials do, its default
// price currency, its quick-entry switch, the invoice it becomes, and so on.
// Windows and posting rules read a kind's row instead of testing kind texts
// themselves.
//
// Every rule keeps its own column, even where two rules name the same kinds
// today (the line direction of the record table and the direction the
// pricing writes, for instance): each is changed by its own rule. A column a
// kind has no rule for is left empty (empty text, false, None).
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

enum class SerialKindClass;  // data/Seri_Kayit.h

// Which price columns of the serial register (Barkod) the re-pricing of a
// document's serials writes: the purchase side (Alis_*) or the sale side
// (Satis_*).
enum class SeriTarafi { Yok, Alis, Satis };

// How the serial command of a document ("Seri No Ekle") takes serials for a
// line.
enum class SeriSecimi {
  Yok,          // no chooser: only the register update
  Giris,        // the user types the line's serials
  Stoktan,      // picked from the serials in stock
  SatisIadesi,  // picked from the serials sold to this customer
  AlisIadesi,   // picked from the serials bought from this supplier, still in stock
};

// The side an invoice posts its account on: Satis debits the account with
// the invoice (the sales, the sold service, the purchase return), Alis
// credits it.
enum class CariTarafi { Yok, Satis, Alis };

struct Islem_Turu_Kurali {
  // The kind's text, as Satis_Islem.Islem_Turu stores it.
  QString islemTuru;

  // Stock direction of the kind's lines (Satis_Alt.Genel_Islem) in the
  // record table: "Giriş" or "Çıkış".
  QString genelIslem;
  // The direction the line pricing writes into Genel_Islem and the sign of
  // Satir_Miktar: "Çıkış" for its outgoing kinds (the orders received from
  // customers and the proformas given to them among them), "Giriş" for
  // every other kind (the invoice kinds included).
  QString satirYonu;
  // The direction the line posting hands to the stock effect: "Giren" or
  // "Cikis"; empty for a kind whose lines the delivery note moves no stock for.
  QString stokYonu;
  // The stock total the kind's lines count in (TDataModule1::stockDirection:
  // "Çıkan", "Gelen İade", "Devir", "Fire", ...); empty: none.
  QString stokHareketi;
  // The remaining-stock panel subtracts the line's quantity (else adds it).
  bool kalanStokCikis = false;

  // A delivery note of the kind takes the next Baslangic.Irsaliye_Baslangic
  // at its first save when it has no number.
  bool numarali = false;
  // With Sistem.Hemen_Irs "True" the note's number (Irsaliye_No) must be
  // typed: it comes from the other party.
  bool numaraZorunlu = false;
  // The VAT modes (Kdv_Ayri) the document offers.
  QStringList kdvSecenekleri;

  // The register price columns the serial re-pricing writes.
  SeriTarafi seriTarafi = SeriTarafi::Yok;
  // What a serial command does to the register (data/Seri_Kayit.h).
  SerialKindClass seriKayitSinifi{};
  // How the document's serial command takes serials.
  SeriSecimi seriSecimi = SeriSecimi::Yok;
  // "Seri No Düzenle" lets the user type serials into the line's rows (a
  // purchase); elsewhere only the chooser's own commands add rows.
  bool seriDuzenlemeYazilir = false;
  // A new serial row is looked up in the register: one another item holds
  // is refused with the reason, one of the same item is only told.
  bool seriBaskaMalaKapali = false;
  // The older scheme's serial chooser works in entry mode (the user types
  // new serials) rather than picking registered ones.
  bool seriSeciciGiris = false;
  // The newer scheme's editor treats the kind as bringing serials in: with
  // Sistem.Onc_Seri_No_Kont on it refuses a serial already in stock (else
  // one it does not offer), and a series is not cut at a serial it does not
  // offer.
  bool seriYeniGiris = false;
  // Serials taken off a line of the kind (the line deleted, its item
  // changed, one serial removed) go back in stock pointing at the latest
  // other line that moved them on the sale side (none when no line did),
  // their prices as they are: the line took them out without pricing them.
  // Without it a kind taking serials out gives them back as a sale does.
  bool seriGeriAlmaSatisHareketine = false;

  // The settings column (Sistem) whose currency a new line is priced in:
  // "Islem_Kur" or "Alis_Fiyat_Dov".
  QString fiyatKurAyari;
  // Satis_Alt.Islem_Tip of the kind's lines ("K": consignment).
  QString islemTip;
  // The kind's quick-entry switch: a column of the one-row table Hizli_Satis.
  QString hizliSatisAlani;
  // A new line is filled with the stock card's purchase price, without the
  // customer-item discount or the item's instalment count.
  bool alisFiyatli = false;
  // The fill takes the card's instalment count (Stok.Taksit_Say, when above
  // 0) into the line: every kind but those filled at purchase prices, the
  // plain-card slips, the express kinds and the proformas.
  bool kartTaksidi = false;
  // The pricing leaves the profit and the price uncoupled.
  bool karBaglanmaz = false;
  // A new line takes the card's price as it stands, with no customer and no
  // discount: the first purchase price (Alis_Fiyat1, Alis_Kdv_Durum1,
  // Alis_Kur1, Alis_Kdv1) for a kind priced at purchase prices, else the
  // sale level named in Sistem.Satis_Fiyat.
  bool yalinKartFiyati = false;
  // A stock line of the kind is a purchase for the item's last purchase.
  bool sonAlisTuru = false;
  // The posting profile's Alis_Fiyat_Uyg "True" ("Alış Fiyatını Yansıtma")
  // keeps the kind's purchases off the item's card (its last purchase and
  // prices); the supplier's price history is still written.
  bool alisFiyatiProfilden = false;
  // The item's last purchase is always its latest purchase line by date;
  // with Sistem.Alis_Alti_Yansitma "True" a purchase costing less per unit
  // than the card's Alis_Fiyat1 leaves the card as it was. (The other kinds
  // take the dearest purchase per unit under that switch.)
  bool sonAlisTarihSirasi = false;
  // The supplier's price-history row the document wrote itself takes the
  // line's price even when the row's date is later than the header's (the
  // header was moved back); another document's later price stays.
  bool fiyatTakipKendiSatiri = false;
  // The kind's documents have no trading partner: a header is saved
  // without a customer number or name.
  bool cariYok = false;

  // The invoice kind a delivery note of the kind becomes.
  QString faturaTuru;
  // The kind the invoice window is switched to when it opens that invoice;
  // empty: the window keeps the kind it opened with.
  QString faturaPencereTuru;
  // For an invoice kind: its number counter, a column of Baslangic.
  QString faturaSayaci;

  // --- Invoice kinds: their posting and their groups ---
  // The kind is an invoice: its locks speak of invoices, its rates answer
  // to its payment rows and its approval.
  bool fatura = false;
  // The side the invoice posts the account on.
  CariTarafi cariTarafi = CariTarafi::Yok;
  // Cari.B_A of the invoice's VAT, down-payment and instalment rows.
  QString cariBA;
  // Cari.B_A of the rows its payment rows (Kapali_Fatura) post.
  QString odemeBA;
  // A quick cash-sale kind ("Express Kasa", "Express İade").
  bool express = false;
  // A service invoice: no serials, no delivery-note or order commands.
  bool hizmet = false;
  // The delivery-note kind the invoice's own note is made as; empty: the
  // note keeps the kind its new record gave it.
  QString irsaliyeTuru;
  // The kind of the gas-cylinder delivery notes (Gaz_Irsaliye.Islem_Turu)
  // the invoice takes in; empty: the kind invoices none.
  QString gazIrsaliyeTuru;
  // The header's save sums the lines even when Sistem.Alt_Toplam_Hesapma is
  // "True" (the switch then spares only the line saves).
  bool toplamKayittaZorunlu = false;
  // The header's days to due (Vade_Gun) run to Kalan_Vade_Tar, the due date
  // of the open amount, rather than to the lines' term Vade_Opsiyonu.
  bool vadeGunKalanVadeden = false;
  // With Sistem.Fat_Num_Ekle "True" the lines' description (Aciklama) ends
  // with the document's invoice number.
  bool aciklamayaFaturaNo = false;
  // A line outside stock (Stok "HAYIR") still counts in the header's totals
  // and its warnings after its save; only its stock, its source line and
  // the serials and lots of a changed item are left alone. Its delete still
  // gives its source line back and removes the rows hanging on it. (A
  // delivery note's line outside stock ends its after-save and its delete
  // check there.)
  bool stokDisiSatirToplanir = false;
  // A saved line's picture link (Satis_Alt_Devam.Resim_No) keeps to its
  // item's own pictures (Stok_Resim): one of them stays, any other link
  // takes the item's first picture (0 without one). Otherwise the picture
  // the shared picture query stands on counts, when it stands on the item.
  bool kartResimleri = false;
  // A new VAT rate fills a line's empty VAT account codes with the Kdv
  // row's sale codes (Sat_Kdv_Kod, Sat_Krs_Kdv_Kod), else with its purchase
  // codes.
  bool kdvSatisKodlari = false;
  // A typed price or quantity prices the line at once only when the company
  // computes as it goes (Sistem.Ayni_Zamanli_Sat "True"), the quantity not
  // when it follows the gross amount (Sistem.Miktar_Tespt "True"); while
  // lines are copied in neither does. Otherwise a typed price prices the
  // line and a typed quantity gives the gross amount.
  bool hemenHesaplaAyarli = false;
  // The invoice's typed gross line total (G_Kalan) gives the line's price
  // or a percentage discount (with Sistem.Tek_Indirim "True").
  bool brutToplamGirilir = false;

  // --- Invoice kinds: the line fill from the stock card ---
  // The columns of the card's extra-code row (Stok_Ozel_Kod) a new line's
  // VAT account (Kdv_Muh_Kod) and counter account (Krs_Muh_Kod) come from;
  // empty: the line keeps its codes.
  QString kdvMuhKodAlani, krsMuhKodAlani;
  // Under warehouse control (Sistem.Depo_Kontrolu) a new line's warehouse
  // is the first usable one by priority rather than the header's.
  bool depoOncelikli = false;
  // A filled line's price is turned into the VAT mode the posting profile
  // shows prices in (Fis_Turu.Kdv_Yansit).
  bool kdvYansitilir = false;

  // --- Invoice kinds: instalment postings ---
  // A sale whose order posted it to the account already when
  // Ana_Sistem2.Siparile_Carilestir is "True" and the header's Siparis_K is
  // "S": its instalments then post no account rows of their own.
  bool siparisleCarilesir = false;
  // A sale whose first save asks about the customer's open orders (with
  // Sistem.Siparis_Kontrolu "True").
  bool siparisTespiti = false;
  // A sale whose save checks the customer's credit limit (with
  // Sistem.Risk_Izin "True").
  bool riskDenetlenir = false;
  // "Yeni (F8)" settles the invoice on screen all in cash ("Peşin (F9)")
  // before the next one when it has an open amount and no payment row.
  bool yenidePesinKapanir = false;

  // --- A sale line's save ---
  // The header's date field at which the remaining-debt check
  // (Kalan_Borc_Uyar) of the kind's lines counts what a line adds: the
  // note's "Tarih", the invoice's "Kalan_Vade_Tar" (the open amount's due
  // date); empty: the kind's lines are not checked against the customer's
  // debt.
  QString kalanBorcTarihi;
  // With Sistem.Alis_Alt "True" a saved line priced below the item's
  // purchase price (Stok.Alis_Fiyat1, in its currency) is warned of.
  bool alisAltiUyarilir = false;

  // --- Invoice numbers ---
  // With Sistem.Hemen_Irs "True" the invoice's number is the other party's,
  // typed by the user: the save draws none ("Faturalı Alış", "Faturalı
  // Toptan Satış İade", "Faturalı Perakende Satış İade").
  bool faturaNoKarsiTaraftan = false;
  // The counter of Baslangic the kind draws from when Sistem.
  // Tek_Fatura_Numarasi is "True" (one series for the company's own sale
  // invoices); empty: its faturaSayaci. data/InvoiceCounters.h chooses
  // between them for every writer of an invoice.
  QString tekSeriSayaci;
  // With Sistem.Hemen_Irs "True" the invoice window makes the header's
  // Fatura_No a required field: the number must be typed ("Faturalı Alış",
  // "Faturalı Toptan Satış İade", "Faturalı Perakende Satış İade", "Alınan
  // Hizmet Faturası").
  bool faturaNoZorunlu = false;
  // With Sistem.Tek_Indirim "True" (and Alter_Column off) the header's
  // general discount and expense amounts are read-only on the invoice
  // window, unless the posting profile is an invoice's own ("FATURALANDI",
  // "FATURALANDI1"): the retail sale and the two express kinds.
  bool tekIndirimKilidi = false;
  // The side the invoice-number register (Fat_Numarasi.Islem_Turu) files
  // the kind under: "Satış" for the numbers the company gives (the row
  // names the company's title), "Alış" for the other party's numbers (the
  // row names the account); empty: the kind writes neither.
  QString numaraKaydiTarafi;

  // --- A saved header's values carried into its lines ---
  // A new VAT mode of the posting profile (Fis_Turu.Kdv_Yansit "Dahil" or
  // "Dahil Değil") turns the prices of the lines into it.
  bool kdvYansitmaSatirlara = false;
  // A new term interest (T_Vade_Mik) is taken out of the lines' amounts and
  // the new one put in.
  bool vadeFarkiSatirlara = false;
  // With Sistem.Son_Alis_Uyg "True" a new supplier moves the price history
  // (Fiyat_Takip) of the stock lines to it.
  bool alisGecmisiCariyle = false;
  // With Sistem.Son_Alis_Uyg "True" a new supplier or date makes every stock
  // line the item's last purchase again and writes its price history anew.
  bool sonAlisBaslikla = false;

  // --- Printing ---
  // The template the invoice window's "Yazdır" prints an invoice of the kind
  // with: "FaturaPer" for the retail sale, "FaturaAl" for the purchase,
  // "Fatura" for the other invoice kinds; empty for a kind that is no
  // invoice.
  QString faturaSablonu;

  // --- Orders and proformas ---
  // What the document becomes: the invoice kind of "&Faturalandır", the
  // delivery-note kind of "İrsaliyelendir" (empty: no such command), the
  // order kind of a proforma's "Siparişlendir".
  QString donusenFaturaTuru, donusenIrsaliyeTuru, donusenSiparisTuru;
  // The Baslangic counter the invoice or note an order becomes is numbered
  // from; with Sistem.Sira_Takip_Et "True" the invoice's is donusenFaturaSiraSayaci
  // when that is set, with Sistem.Tek_Fatura_Numarasi "True" the invoice
  // kind's own (orderInvoiceCounter, data/InvoiceCounters.h). Empty: the new
  // document's own save numbers it.
  QString donusenFaturaSayaci, donusenFaturaSiraSayaci, donusenIrsaliyeSayaci;
  // The kind's lines never move stock: a new line is "HAYIR", and the
  // cancel switch turns only the header's Kalan_Banka (no line leaves or
  // comes back).
  bool stokTutmaz = false;
  // The notice and its title that refuse a change of a cancelled document
  // of the kind; empty: the delivery note's (an invoice has its own).
  QString iptalMetni, iptalBasligi;
  // Other documents take from the kind's lines (Iade counts what they took):
  // a line whose item changes, whose quantity falls below what was taken, or
  // which is deleted lets every line that took from it go, and so does every
  // line when the header's account changes.
  bool kaynakSatirlari = false;
  // A line marked "-" in Hesapla adds nothing to the header totals (orders
  // and proformas, whose conversions leave such lines out).
  bool dashLinesOutOfTotals = false;
  // The profit over the purchase price (Kar) a line's item or price gives is
  // kept as computed (proformas); other kinds round it to three decimals.
  bool profitUnrounded = false;
  // With Sistem.Oto_Takip "True" a saved line's warehouse and note are
  // remembered for the next new line (Ticari_Belge::Son_Depo,
  // Son_Aciklama2). A new line's warehouse is the remembered one, else the
  // workstation's Varsayilan_Depo_Kodu, its Aciklama2 the remembered note;
  // while a warehouse is remembered the stock-code fill leaves the line's
  // warehouse as it is (otherwise it takes the header's).
  bool sonDepoTakibi = false;
  // A new line's Islem_Tarih is the header's Tarih.
  bool islemTarihiBaslikta = false;
  // A new line's Personel is the header's Personel_No.
  bool satirPersoneliBaslikta = false;
  // With Sistem.Mal_Adi_Kucuk "True" the fill's Aciklama is the item's text
  // for the header's document model (the Stok_Aciklamalari row of the item
  // whose Teklif_Tipi is the header's Kalan_Kart_No), else the card's.
  bool aciklamaTeklifTipinden = false;

  // --- A new header and its number ---
  // The header's own date column, today on a new header ("Sip_Tar",
  // "Prof_Tar"); empty: none.
  QString belgeTarihAlani;
  // A new header's Irsaliye mark; empty: the delivery note's "İrsaliye" (an
  // invoice none).
  QString irsaliyeMetni;
  // A new header's Sevk; empty: "Sevk Edildi" at the moment it is made. A
  // kind with its own text starts unshipped, without a Sevk_Saati.
  QString sevkMetni;
  // A new header's Kalan_Vade_Tar stays empty (the customer's terms give it).
  bool vadeTarihiBos = false;
  // The header's number column the save numbers when it has none
  // ("Sip_No": a text, empty or "0"; "Prof_No": a number not above 0), from
  // the counter belgeSayaci of Baslangic, inside the save's transaction.
  // A typed number is kept and no counter moves.
  QString belgeNoAlani, belgeSayaci;
  // With Ana_Sistem2.Siparile_Carilestir "True" the document owes its open
  // amount on the customer's account in one movement of its own (the "SPR"
  // row), written by every save and removed with the document.
  bool siparisCariSatiri = false;
  // The lines write the supplier's best-price register (Fiyat_Takip) after
  // their save, and give it back at their delete, whatever their Stok.
  bool fiyatTakipSatirdan = false;
  // A new account or date of the header goes into the register rows
  // (Fiyat_Takip) the document wrote.
  bool fiyatTakipBaslikla = false;
  // With Sistem.Default_Aciklama_Gelsin "True" a saved document without a
  // text block (Evrak_Aciklamalari) takes every standard text
  // (Default_Aciklamalar).
  bool varsayilanAciklama = false;
  // With Sistem.Oto_Sip "True" and an order type (Kalan_Sube) the discount
  // check runs after every save of the header.
  bool otomatikIndirimKontrolu = false;

  // --- The e-invoice ---
  // The e-invoice staging marks the kind's invoices as a return ("IADE"):
  // the purchase return, the one return invoice the company issues itself.
  bool eFaturaIade = false;
};

// Every kind of the document engine, delivery-note kinds first.
const std::vector<Islem_Turu_Kurali>& islemTuruKurallari();
// The kind's row; nullptr for a text that is no kind (compared whole, as
// stored).
const Islem_Turu_Kurali* islemTuruKurali(const QString& islemTuru);
