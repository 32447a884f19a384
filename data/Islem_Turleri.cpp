/*
 * Builds the rule table of the document kinds and looks up a kind's row by its text. build() lays
 * down the base rows, then passes the same vector through a chain of functions that find their
 * kinds by comparing text and fill further columns in place. The chain has an order:
 * faturaKolonlari sets the invoice and express marks that later passes read, and siparisKolonlari
 * overrides a value kartTaksitKolonu has computed. faturaToplamlari completes the result,
 * islemTuruKurallari keeps it as the one shared copy, and islemTuruKurali hands out pointers into
 * that copy.
 */
#include "data/Islem_Turleri.h"

#include <QHash>
#include <utility>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Seri_Kayit.h"

namespace {

// Line directions (Genel_Islem) and the stock effect's directions.
const QString kGiris = L("Giriş");
const QString kCikis = L("Çıkış");
const QString kGiren = L("Giren");
// Spelled without Turkish letters, so it is a different text from kCikis "Çıkış". stokYonu takes
// this one, genelIslem and satirYonu take the other; mixing them up compiles but makes a text
// comparison fail.
const QString kCikisYon = L("Cikis");

// Stock totals that are not named after a kind.
const QString kCikan = L("Çıkan");
// A return is counted under the total it reduces, not under its own direction: a sale return comes
// in (kGiren) yet counts here, and a purchase return goes out (kCikisYon) yet counts in
// kGelenIade.
const QString kCikanIade = L("Çıkan İade");
const QString kGelen = L("Gelen");
const QString kGelenIade = L("Gelen İade");

// Settings columns holding a new line's price currency.
const QString kIslemKur = L("Islem_Kur");
// This is the name of a settings column, not a currency. The kinds given it are the same ones
// marked alisFiyatli: purchases, purchase returns, the stock increase, the opening stock and the
// given order.
const QString kAlisFiyatDov = L("Alis_Fiyat_Dov");

// Goes into islemTip of the four consignment kinds; the other rows leave that column empty.
const QString kKonsinye = L("K");

// The invoice kinds' columns, one row a kind: the posting side, the B_A of
// the VAT, down-payment and instalment rows and that of the payment rows,
// the groups, and the delivery-note kind of the invoice's own note.
void faturaKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  // The letters cannot be derived from the posting side, so each row spells them out. The purchase
  // return posts on Satis with S, and the retail sale return posts on Alis with A.
  const QString A = L("A"), S = L("S");
  constexpr CariTarafi Satis = CariTarafi::Satis, Alis = CariTarafi::Alis;
  const struct {
    // A reference, so a row points at the kind's constant instead of copying its text. This holds
    // because the constants outlive this local table.
    const QString& tur;
    CariTarafi taraf;
    // Two letters are kept because they can differ: the wholesale sale return has S for the
    // invoice's own rows and A for its payment rows. In the other rows here the two agree.
    QString cariBA, odemeBA;
    bool express, hizmet;
    QString irsaliye;
  } faturalar[] = {
      {Islem_Faturali_Toptan_Satis, Satis, A, A, false, false, Islem_Toptan_Satis},
      {Islem_Faturali_Toptan_Satis_Iade, Alis, S, A, false, false, Islem_Toptan_Satis_Iade},
      {Islem_Faturali_Perakende_Satis, Satis, A, A, false, false, Islem_Perakende_Satis},
      {Islem_Faturali_Perakende_Satis_Iade, Alis, A, A, false, false, Islem_Perakende_Satis_Iade},
      {Islem_Faturali_Alis, Alis, S, S, false, false, Islem_Alis},
      {Islem_Faturali_Alis_Iade, Satis, S, S, false, false, Islem_Alis_Iade},
      {Islem_Express_Kasa, Satis, A, A, true, false, {}},
      {Islem_Express_Iade, Alis, A, A, true, false, {}},
      {Islem_Alinan_Hizmet_Faturasi, Alis, S, S, false, true, {}},
      {Islem_Verilen_Hizmet_Faturasi, Satis, A, A, false, true, {}},
  };
  // For each entry the whole vector is searched by text. A kind that has no row in the vector is
  // passed over without any notice, so a new invoice kind needs its base row in build() as well as
  // its entry here.
  for (const auto& f : faturalar)
    for (Islem_Turu_Kurali& k : rows)
      if (k.islemTuru == f.tur) {
        // The only place the invoice mark is set. faturaSablonlari and faturaToplamlari test it,
        // so a kind left out of the list above gets neither a print template nor the invoice
        // totals' columns.
        k.fatura = true;
        k.cariTarafi = f.taraf;
        k.cariBA = f.cariBA;
        k.odemeBA = f.odemeBA;
        // kartTaksitKolonu reads this mark to keep the card's instalment count away from the two
        // express kinds.
        k.express = f.express;
        k.hizmet = f.hizmet;
        // Empty for the express and service kinds, which means the invoice's own note keeps the
        // kind its new record gave it.
        k.irsaliyeTuru = f.irsaliye;
      }
  // Gas-cylinder notes come as wholesale sales and purchases, and their
  // returns.
  for (Islem_Turu_Kurali& k : rows)
    for (const auto& [fatura, gaz] :
         {std::pair{&Islem_Faturali_Toptan_Satis, &Islem_Toptan_Satis},
          std::pair{&Islem_Faturali_Toptan_Satis_Iade, &Islem_Toptan_Satis_Iade},
          std::pair{&Islem_Faturali_Alis, &Islem_Alis}, std::pair{&Islem_Faturali_Alis_Iade, &Islem_Alis_Iade}})
      if (k.islemTuru == *fatura) k.gazIrsaliyeTuru = *gaz;
}

// The sales an order can have posted to the account before they were
// invoiced.
void faturaSiparisCarisi(std::vector<Islem_Turu_Kurali>& rows) {
  // Returns and purchases are not in the list and keep the default false, so their instalments
  // post as usual whatever the order did.
  for (Islem_Turu_Kurali& k : rows)
    for (const QString* tur : {&Islem_Faturali_Toptan_Satis, &Islem_Faturali_Perakende_Satis, &Islem_Express_Kasa,
                               &Islem_Verilen_Hizmet_Faturasi})
      if (k.islemTuru == *tur) k.siparisleCarilesir = true;
}

// The sales that ask about the customer's open orders, those whose save
// checks the customer's credit limit, and the quick sale "Yeni (F8)" settles
// in cash.
void faturaSatisDenetimleri(std::vector<Islem_Turu_Kurali>& rows) {
  // The two lists below differ on purpose of their rules: an express sale or a sold service has
  // its credit limit checked but does not ask about open orders. Keep them apart when adding a
  // kind.
  for (Islem_Turu_Kurali& k : rows) {
    for (const QString* tur : {&Islem_Faturali_Toptan_Satis, &Islem_Faturali_Perakende_Satis})
      if (k.islemTuru == *tur) k.siparisTespiti = true;
    for (const QString* tur : {&Islem_Faturali_Toptan_Satis, &Islem_Faturali_Perakende_Satis, &Islem_Express_Kasa,
                               &Islem_Verilen_Hizmet_Faturasi})
      if (k.islemTuru == *tur) k.riskDenetlenir = true;
    // Only the express sale is settled this way; the express return is not.
    if (k.islemTuru == Islem_Express_Kasa) k.yenidePesinKapanir = true;
  }
}

// The sales whose lines are checked against the customer's debt, at the
// note's date or the invoice's due date, and warned of a price below the
// purchase price.
void satisSatiriKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  // These are names of header fields, not dates. The check reads the field named here, so a
  // delivery note is measured at "Tarih" and an invoice at the due date of its open amount.
  const QString tarih = L("Tarih"), vade = L("Kalan_Vade_Tar");
  const struct {
    const QString& tur;
    // Empty for the express sale: its lines skip the customer's debt check but are still warned of
    // a price below the purchase price.
    QString borcTarihi;
    bool alisAlti;
  } satislar[] = {
      {Islem_Toptan_Satis, tarih, true},
      {Islem_Perakende_Satis, tarih, true},
      {Islem_Faturali_Toptan_Satis, vade, true},
      {Islem_Faturali_Perakende_Satis, vade, true},
      {Islem_Express_Kasa, {}, true},
  };
  // The comma joins both assignments under the one condition. The received orders and proformas
  // get alisAltiUyarilir in their base rows in build(); they are not listed here, so this pass
  // leaves that value alone.
  for (const auto& f : satislar)
    for (Islem_Turu_Kurali& k : rows)
      if (k.islemTuru == f.tur) k.kalanBorcTarihi = f.borcTarihi, k.alisAltiUyarilir = f.alisAlti;
}

// The invoice kinds' numbering columns: whose number the invoice carries,
// the shared series' counter and the register's side.
void faturaNumaraKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  // The shared series runs on the retail invoice's own counter. Under the single-series switch a
  // wholesale invoice moves from "Fatura_Baslangic" and a purchase return from "A_I_Fat_Bas" to
  // "P_Fat_Bas"; the retail sale needs no entry because its faturaSayaci already is "P_Fat_Bas".
  const QString satis = L("Satış"), alis = L("Alış"), tekSeri = L("P_Fat_Bas");
  const struct {
    const QString& tur;
    // True goes together with the "Alış" register side: the number belongs to the other party, so
    // there is no shared counter to name either.
    bool karsiTaraftan;
    QString tekSeri, kayit;
  } faturalar[] = {
      {Islem_Faturali_Toptan_Satis, false, tekSeri, satis},
      {Islem_Faturali_Perakende_Satis, false, {}, satis},
      {Islem_Faturali_Alis_Iade, false, tekSeri, satis},
      {Islem_Faturali_Alis, true, {}, alis},
      {Islem_Faturali_Toptan_Satis_Iade, true, {}, alis},
      {Islem_Faturali_Perakende_Satis_Iade, true, {}, alis},
  };
  // Express and service kinds have no entry. They keep false and two empty texts, so they draw
  // from their own counter, if they have one, and are not filed in the number register.
  for (const auto& f : faturalar)
    for (Islem_Turu_Kurali& k : rows)
      if (k.islemTuru == f.tur) {
        k.faturaNoKarsiTaraftan = f.karsiTaraftan;
        k.tekSeriSayaci = f.tekSeri;
        k.numaraKaydiTarafi = f.kayit;
      }
}

// The invoice window's header controls by kind: the number that must be
// typed under Hemen_Irs, and the general discount locked under Tek_Indirim.
void faturaPencereKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  for (Islem_Turu_Kurali& k : rows) {
    // The three kinds numbered by the other party plus the received service invoice. That last one
    // has no faturaNoKarsiTaraftan, so the two columns are not interchangeable.
    for (const QString* tur : {&Islem_Faturali_Alis, &Islem_Faturali_Toptan_Satis_Iade,
                               &Islem_Faturali_Perakende_Satis_Iade, &Islem_Alinan_Hizmet_Faturasi})
      if (k.islemTuru == *tur) k.faturaNoZorunlu = true;
    // The retail return is not locked, although the retail sale and both express kinds are.
    for (const QString* tur : {&Islem_Faturali_Perakende_Satis, &Islem_Express_Kasa, &Islem_Express_Iade})
      if (k.islemTuru == *tur) k.tekIndirimKilidi = true;
  }
}

// The line fill's columns: the card's account codes by side, the
// warehouse by priority and the VAT reflection.
void faturaDoldurmaKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  // The service invoices have no entry, so both code columns stay empty for them and their lines
  // keep the codes they already carry.
  const struct {
    const QString& tur;
    QString kdvMuh, krsMuh;
  } kodlar[] = {
      {Islem_Faturali_Toptan_Satis, L("Satis_Muh_Kod"), L("Satis_Krs_Muh_Kod")},
      {Islem_Faturali_Perakende_Satis, L("Satis_Muh_Kod"), L("Satis_Krs_Muh_Kod")},
      {Islem_Express_Kasa, L("Satis_Muh_Kod"), L("Satis_Krs_Muh_Kod")},
      {Islem_Faturali_Toptan_Satis_Iade, L("Satis_Iade_Muh_Kod"), L("Satis_Iade_Krs_Muh_Kod")},
      {Islem_Faturali_Perakende_Satis_Iade, L("Satis_Iade_Muh_Kod"), L("Satis_Iade_Krs_Muh_Kod")},
      {Islem_Express_Iade, L("Satis_Iade_Muh_Kod"), L("Satis_Iade_Krs_Muh_Kod")},
      // The purchase invoices take the card's purchase codes: without them
      // a purchase line has no counter account to post under accounting.
      {Islem_Faturali_Alis, L("Alis_Muh_Kod"), L("Alis_Krs_Krs_Muh_Kod")},
      {Islem_Faturali_Alis_Iade, L("Alis_Iade_Muh_Kod"), L("Alis_Iade_Krs_Muh_Kod")},
  };
  for (Islem_Turu_Kurali& k : rows) {
    // Both codes are set together from one entry. For example, a retail sale return takes its VAT
    // account from "Satis_Iade_Muh_Kod" and its counter account from "Satis_Iade_Krs_Muh_Kod".
    for (const auto& f : kodlar)
      if (k.islemTuru == f.tur) k.kdvMuhKodAlani = f.kdvMuh, k.krsMuhKodAlani = f.krsMuh;
    // Two delivery-note kinds are in this list beside the invoices, so the pass must see all rows
    // and not just those marked as invoices. Returns and purchases keep the header's warehouse.
    for (const QString* tur : {&Islem_Perakende_Satis, &Islem_Toptan_Satis, &Islem_Faturali_Perakende_Satis,
                               &Islem_Faturali_Toptan_Satis, &Islem_Express_Kasa})
      if (k.islemTuru == *tur) k.depoOncelikli = true;
    // The same four kinds get kdvYansitmaSatirlara in baslikSatirKolonlari: here the mode is
    // applied when a line is filled, there when a saved header's mode changes. A kind in one list
    // only would treat new and existing lines differently.
    for (const QString* tur : {&Islem_Faturali_Perakende_Satis, &Islem_Express_Kasa, &Islem_Faturali_Toptan_Satis,
                               &Islem_Verilen_Hizmet_Faturasi})
      if (k.islemTuru == *tur) k.kdvYansitilir = true;
  }
}

// The invoice kinds' quick-entry switches (columns of Hizli_Satis) and
// the purchase invoices' price currency.
void faturaHizliSatis(std::vector<Islem_Turu_Kurali>& rows) {
  // The invoice rows in build() carry neither a quick-entry switch nor a price currency; both come
  // from this pass. The service invoices are absent and so have no switch.
  const std::pair<const QString&, QString> alanlar[] = {
      {Islem_Faturali_Toptan_Satis, L("F_T_S")},       {Islem_Faturali_Toptan_Satis_Iade, L("F_T_S_I")},
      {Islem_Faturali_Perakende_Satis, L("F_P_S")},    {Islem_Faturali_Perakende_Satis_Iade, L("F_P_S_I")},
      {Islem_Faturali_Alis, L("F_A_S")},               {Islem_Faturali_Alis_Iade, L("F_A_S_I")},
      {Islem_Express_Kasa, L("F_E_S")},                {Islem_Express_Iade, L("F_E_S_I")},
  };
  for (Islem_Turu_Kurali& k : rows) {
    // At most one entry matches a row, and a row without a match keeps the switch its base row
    // gave it, such as "T_S" for the wholesale delivery note.
    for (const auto& [tur, alan] : alanlar)
      if (k.islemTuru == tur) k.hizliSatisAlani = alan;
    // A purchase invoice's new line is priced in the purchase currency.
    if (k.islemTuru == Islem_Faturali_Alis || k.islemTuru == Islem_Faturali_Alis_Iade) k.fiyatKurAyari = kAlisFiyatDov;
  }
}

// The template "Yazdır" prints each invoice kind with.
void faturaSablonlari(std::vector<Islem_Turu_Kurali>& rows) {
  for (Islem_Turu_Kurali& k : rows) {
    // Relies on faturaKolonlari having run; before it no row is marked and every template would
    // stay empty. Proformas are not marked as invoices, so they are skipped too.
    if (!k.fatura) continue;
    // Only the plain retail sale and the plain purchase have templates of their own. Their
    // returns, the express kinds and the services fall through to "Fatura".
    k.faturaSablonu = k.islemTuru == Islem_Faturali_Perakende_Satis ? L("FaturaPer")
                      : k.islemTuru == Islem_Faturali_Alis          ? L("FaturaAl")
                                                                     : L("Fatura");
  }
}

// The kind the e-invoice staging sends as a return.
void eFaturaKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  // The sale returns stay false: their numbers come from the other party, so the company does not
  // issue those invoices itself.
  for (Islem_Turu_Kurali& k : rows)
    if (k.islemTuru == Islem_Faturali_Alis_Iade) k.eFaturaIade = true;
}

// What a saved header's change carries into the lines: the VAT mode and
// the term interest of the sales, the purchases' price history.
void baslikSatirKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  for (Islem_Turu_Kurali& k : rows) {
    // Both columns are set by the chained assignment. They concern the header's later changes,
    // while kdvYansitilir concerns the first fill of a line.
    for (const QString* tur : {&Islem_Faturali_Perakende_Satis, &Islem_Express_Kasa, &Islem_Faturali_Toptan_Satis,
                               &Islem_Verilen_Hizmet_Faturasi})
      if (k.islemTuru == *tur) k.kdvYansitmaSatirlara = k.vadeFarkiSatirlara = true;
    // The note and the invoice both move their price history to a new supplier, but only the
    // invoice, by the line below, also makes its lines the last purchase again.
    if (k.islemTuru == Islem_Alis || k.islemTuru == Islem_Faturali_Alis) k.alisGecmisiCariyle = true;
    if (k.islemTuru == Islem_Faturali_Alis) k.sonAlisBaslikla = true;
  }
}

// The orders and proformas: documents of the engine whose lines move no
// stock, price and total as an invoice's do and keep their own rules.
void siparisKolonlari(std::vector<Islem_Turu_Kurali>& rows) {
  // Pointers to the kinds' constants; icinde compares the texts behind them, not the addresses,
  // since a row holds its own copy of the text.
  const QString* siparisler[] = {&Islem_Toptan_Gelen_Siparis, &Islem_Perakende_Gelen_Siparis, &Islem_Verilen_Siparis};
  const QString* proformalar[] = {&Islem_Toptan_Gelen_Proforma_Fatura, &Islem_Perakende_Gelen_Proforma_Fatura,
                                  &Islem_Verilen_Proforma_Fatura};
  // The list is taken by reference so that it stays an array with a known length. Taken by value
  // it would become a bare pointer and the loop could not run over it.
  auto icinde = [](const QString& tur, const auto& liste) {
    for (const QString* t : liste)
      if (tur == *t) return true;
    return false;
  };
  for (Islem_Turu_Kurali& k : rows) {
    const bool siparis = icinde(k.islemTuru, siparisler);
    const bool proforma = icinde(k.islemTuru, proformalar);
    // All other kinds leave here untouched, so the settings below apply to orders and proformas
    // alone.
    if (!siparis && !proforma) continue;
    k.stokTutmaz = true;
    // Needed because of stokTutmaz: each new line of these kinds is outside stock, and without
    // this mark such a line would be left out of the header's totals as on a delivery note.
    // faturaToplamlari does not reach these rows, as they are no invoices.
    k.stokDisiSatirToplanir = true;
    k.dashLinesOutOfTotals = true;
    k.kartResimleri = true;
    k.otomatikIndirimKontrolu = true;
    // Both start unshipped and without a due date.
    k.sevkMetni = Metin_Sevk_Edilmedi;
    k.vadeTarihiBos = true;
    // True for a proforma and false for an order, whose profit is rounded to three decimals like
    // that of the other kinds.
    k.profitUnrounded = proforma;
    if (siparis) {
      k.iptalMetni = L("İptal Edilmiş Siparişte Değişiklik Yapamazsınız...!");
      k.iptalBasligi = L("İptal Sipariş");
      // Orders only: a proforma's lines are not tracked as a source that later documents take
      // quantities from.
      k.kaynakSatirlari = true;
      k.sonDepoTakibi = true;
      k.islemTarihiBaslikta = true;
      // True for the two received orders. A given order goes to a supplier, so no customer owes
      // its open amount.
      k.siparisCariSatiri = k.islemTuru != Islem_Verilen_Siparis;
      k.belgeTarihAlani = L("Sip_Tar");
      k.irsaliyeMetni = L("Sipariş");
      k.belgeNoAlani = L("Sip_No");
      // The orders received count apart from those given.
      k.belgeSayaci = k.islemTuru == Islem_Verilen_Siparis ? L("Verilen_Siparis") : L("Alinan_Siparis");
      // The same counter the numbered delivery notes draw from, so a note made from an order
      // continues their series.
      k.donusenIrsaliyeSayaci = L("Irsaliye_Baslangic");
    } else {
      k.iptalMetni = L("İptal Edilmiş Proformada Değişiklik Yapamazsınız...!");
      k.iptalBasligi = L("İptal Proforma");
      k.fiyatTakipBaslikla = true;
      k.varsayilanAciklama = true;
      // The supplier's proforma alone writes prices from its lines. Its base row also has
      // fiyatTakipKendiSatiri, which lets it overwrite its own register row after the header's
      // date was moved back.
      k.fiyatTakipSatirdan = k.islemTuru == Islem_Verilen_Proforma_Fatura;
      k.satirPersoneliBaslikta = true;
      k.aciklamaTeklifTipinden = true;
      // A proforma carries no instalments.
      k.kartTaksidi = false;
      k.belgeTarihAlani = L("Prof_Tar");
      k.irsaliyeMetni = L("Proforma");
      k.belgeNoAlani = L("Prof_No");
      // Numbered like the orders, with one counter for the documents given and another shared by
      // the two received kinds.
      k.belgeSayaci = k.islemTuru == Islem_Verilen_Proforma_Fatura ? L("Verilen_Prof") : L("Gelen_Prof");
    }
  }
  // The documents they become, side by side: the wholesale, the retail and
  // the supplier's.
  const struct {
    const QString &siparis, &proforma, &fatura, &irsaliye;
    // nullptr stands for a kind without a separate sequence counter; the code below tests for it
    // before making a text of it.
    const char *sayac, *siraSayaci;
  } donusumler[] = {
      {Islem_Toptan_Gelen_Siparis, Islem_Toptan_Gelen_Proforma_Fatura, Islem_Faturali_Toptan_Satis,
       Islem_Toptan_Satis, "Fatura_Baslangic", nullptr},
      {Islem_Perakende_Gelen_Siparis, Islem_Perakende_Gelen_Proforma_Fatura, Islem_Faturali_Perakende_Satis,
       Islem_Perakende_Satis, "P_Fat_Bas", "Fatura_Baslangic"},
      {Islem_Verilen_Siparis, Islem_Verilen_Proforma_Fatura, Islem_Faturali_Alis, Islem_Alis, "A_Fat_Bas", nullptr},
  };
  // Each row is compared with both the order and the proforma of each entry, so one entry serves
  // two kinds. Rows that match neither keep their conversion columns empty.
  for (Islem_Turu_Kurali& k : rows)
    for (const auto& d : donusumler) {
      if (k.islemTuru == d.siparis) {
        k.donusenFaturaTuru = d.fatura;
        k.donusenIrsaliyeTuru = d.irsaliye;
        k.donusenFaturaSayaci = L(d.sayac);
        // Set for the retail order alone. Its invoice is numbered from "P_Fat_Bas", but from
        // "Fatura_Baslangic" when the sequence switch is on.
        if (d.siraSayaci) k.donusenFaturaSiraSayaci = L(d.siraSayaci);
      } else if (k.islemTuru == d.proforma) {
        // A proforma's invoice is numbered by its own save.
        k.donusenFaturaTuru = d.fatura;
        // A proforma can also become an order, but it gets no donusenIrsaliyeTuru, so it offers no
        // direct conversion into a delivery note.
        k.donusenSiparisTuru = d.siparis;
      }
    }
}

// The kinds whose fill takes the card's instalment count: not those filled
// at purchase prices, nor the slips priced at the plain card, nor the
// express sales (the orders' and proformas' own pass follows).
void kartTaksitKolonu(std::vector<Islem_Turu_Kurali>& rows) {
  // Writes every row, replacing whatever was there, so a kind's exception has to be made after
  // this pass. A wholesale note passes all three tests and gets true; a purchase fails on
  // alisFiyatli, a stock decrease on yalinKartFiyati and an express sale on express.
  for (Islem_Turu_Kurali& k : rows) k.kartTaksidi = !k.alisFiyatli && !k.yalinKartFiyati && !k.express;
}

// Designated initializers must follow the order in which the struct declares its members, and a
// column not named keeps its declared default. The passes at the end only change rows; none adds,
// removes or reorders them.
std::vector<Islem_Turu_Kurali> build() {
  const QStringList kdvHepsi{L("A"), L("Y"), L("B"), L("T")};
  // Only the purchase note uses this shorter list; the purchase return offers all four modes.
  const QStringList kdvAlis{L("A"), L("B"), L("T")};  // a purchase note offers no "Y"

  // Delivery-note kinds stay first, as the header promises. Gaps in a row carry meaning:
  // consignments name an invoice kind but no faturaPencereTuru, so the window keeps its kind;
  // gifts name neither and become no invoice; orders and proformas have no stokYonu or
  // stokHareketi because they move no stock. Consignments, gifts, wastage, consumption and opening
  // stock use the kind's own text as their stock total.
  std::vector<Islem_Turu_Kurali> rows{
      // The twelve delivery-note kinds.
      {.islemTuru = Islem_Toptan_Satis,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kCikan,
       .kalanStokCikis = true,
       .numarali = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("T_S"),
       .faturaTuru = Islem_Faturali_Toptan_Satis,
       .faturaPencereTuru = Islem_Faturali_Toptan_Satis},
      {.islemTuru = Islem_Toptan_Satis_Iade,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kCikanIade,
       .numaraZorunlu = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::SaleReturn,
       .seriSecimi = SeriSecimi::SatisIadesi,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("T_S_I"),
       .faturaTuru = Islem_Faturali_Toptan_Satis_Iade,
       .faturaPencereTuru = Islem_Faturali_Toptan_Satis_Iade},
      {.islemTuru = Islem_Perakende_Satis,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kCikan,
       .kalanStokCikis = true,
       .numarali = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("P_S"),
       .faturaTuru = Islem_Faturali_Perakende_Satis,
       .faturaPencereTuru = Islem_Faturali_Perakende_Satis},
      {.islemTuru = Islem_Perakende_Satis_Iade,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kCikanIade,
       .numaraZorunlu = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::SaleReturn,
       .seriSecimi = SeriSecimi::SatisIadesi,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("P_S_I"),
       .faturaTuru = Islem_Faturali_Perakende_Satis_Iade,
       .faturaPencereTuru = Islem_Faturali_Perakende_Satis_Iade},
      {.islemTuru = Islem_Alis,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kGelen,
       .numaraZorunlu = true,
       .kdvSecenekleri = kdvAlis,
       .seriTarafi = SeriTarafi::Alis,
       .seriKayitSinifi = SerialKindClass::Purchase,
       .seriSecimi = SeriSecimi::Giris,
       .seriDuzenlemeYazilir = true,
       .seriBaskaMalaKapali = true,
       .seriSeciciGiris = true,
       .seriYeniGiris = true,
       .fiyatKurAyari = kAlisFiyatDov,
       .hizliSatisAlani = L("A_S"),
       .alisFiyatli = true,
       .karBaglanmaz = true,
       .sonAlisTuru = true,
       .faturaTuru = Islem_Faturali_Alis,
       .faturaPencereTuru = Islem_Faturali_Alis},
      {.islemTuru = Islem_Alis_Iade,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kGelenIade,
       .kalanStokCikis = true,
       .numarali = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::PurchaseReturn,
       .seriSecimi = SeriSecimi::AlisIadesi,
       .fiyatKurAyari = kAlisFiyatDov,
       .hizliSatisAlani = L("A_S_I"),
       .alisFiyatli = true,
       .karBaglanmaz = true,
       .faturaTuru = Islem_Faturali_Alis_Iade,
       .faturaPencereTuru = Islem_Faturali_Alis_Iade},
      {.islemTuru = Islem_Alinan_Konsinye,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = Islem_Alinan_Konsinye,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Alis,
       .seriKayitSinifi = SerialKindClass::Purchase,
       .seriYeniGiris = true,
       .fiyatKurAyari = kIslemKur,
       .islemTip = kKonsinye,
       .hizliSatisAlani = L("A_K"),
       .faturaTuru = Islem_Faturali_Alis},
      {.islemTuru = Islem_Verilen_Konsinye,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = Islem_Verilen_Konsinye,
       .kalanStokCikis = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .fiyatKurAyari = kIslemKur,
       .islemTip = kKonsinye,
       .hizliSatisAlani = L("V_K"),
       .faturaTuru = Islem_Faturali_Toptan_Satis},
      {.islemTuru = Islem_Alinan_Iade_Konsinye,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = Islem_Alinan_Iade_Konsinye,
       .kalanStokCikis = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::PurchaseReturn,
       .fiyatKurAyari = kIslemKur,
       .islemTip = kKonsinye,
       .hizliSatisAlani = L("A_K_I"),
       .faturaTuru = Islem_Faturali_Alis_Iade},
      {.islemTuru = Islem_Verilen_Iade_Konsinye,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = Islem_Verilen_Iade_Konsinye,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::SaleReturn,
       .fiyatKurAyari = kIslemKur,
       .islemTip = kKonsinye,
       .hizliSatisAlani = L("V_K_I"),
       .faturaTuru = Islem_Faturali_Toptan_Satis_Iade},
      {.islemTuru = Islem_Alinan_Hediye,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = Islem_Alinan_Hediye,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Alis,
       .seriKayitSinifi = SerialKindClass::Purchase,
       .seriYeniGiris = true,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("A_HED")},
      {.islemTuru = Islem_Verilen_Hediye,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = Islem_Verilen_Hediye,
       .kalanStokCikis = true,
       .kdvSecenekleri = kdvHepsi,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("V_HED")},

      // Invoices and express sales. Lines of the sale-side kinds go out.
      {.islemTuru = Islem_Faturali_Toptan_Satis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kCikan,
       .kalanStokCikis = true,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .faturaSayaci = L("Fatura_Baslangic"),
       .kdvSatisKodlari = true},
      {.islemTuru = Islem_Faturali_Toptan_Satis_Iade,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kCikanIade,
       .seriKayitSinifi = SerialKindClass::SaleReturn,
       .seriSecimi = SeriSecimi::SatisIadesi,
       .faturaSayaci = L("Fatura_Iade_Bas")},
      {.islemTuru = Islem_Faturali_Perakende_Satis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kCikan,
       .kalanStokCikis = true,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .faturaSayaci = L("P_Fat_Bas"),
       .kdvSatisKodlari = true,
       .brutToplamGirilir = true},
      {.islemTuru = Islem_Faturali_Perakende_Satis_Iade,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kCikanIade,
       .seriKayitSinifi = SerialKindClass::SaleReturn,
       .seriSecimi = SeriSecimi::SatisIadesi,
       .faturaSayaci = L("P_Fat_Iade_Bas")},
      {.islemTuru = Islem_Faturali_Alis,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kGelen,
       .seriTarafi = SeriTarafi::Alis,
       .seriKayitSinifi = SerialKindClass::Purchase,
       .seriSecimi = SeriSecimi::Giris,
       .seriDuzenlemeYazilir = true,
       .seriBaskaMalaKapali = true,
       .seriSeciciGiris = true,
       .seriYeniGiris = true,
       .alisFiyatli = true,
       .karBaglanmaz = true,
       .sonAlisTuru = true,
       .alisFiyatiProfilden = true,
       .sonAlisTarihSirasi = true,
       .fiyatTakipKendiSatiri = true,
       .faturaSayaci = L("A_Fat_Bas")},
      {.islemTuru = Islem_Faturali_Alis_Iade,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kGelenIade,
       .kalanStokCikis = true,
       .seriKayitSinifi = SerialKindClass::PurchaseReturn,
       .seriSecimi = SeriSecimi::AlisIadesi,
       .seriGeriAlmaSatisHareketine = true,
       .alisFiyatli = true,
       .karBaglanmaz = true,
       .faturaSayaci = L("A_I_Fat_Bas"),
       .kdvSatisKodlari = true},
      {.islemTuru = Islem_Express_Kasa,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kCikan,
       .kalanStokCikis = true,
       .seriTarafi = SeriTarafi::Satis,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .faturaSayaci = L("Express_Bas"),
       .kdvSatisKodlari = true,
       .brutToplamGirilir = true},
      {.islemTuru = Islem_Express_Iade,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kCikanIade,
       .seriKayitSinifi = SerialKindClass::SaleReturn,
       .seriSecimi = SeriSecimi::SatisIadesi,
       .faturaSayaci = L("Express_Iade_Bas"),
       .brutToplamGirilir = true},
      {.islemTuru = Islem_Alinan_Hizmet_Faturasi, .satirYonu = kGiris},
      // A service holds no stock: its lines go out, the stock panel has
      // nothing to take them from.
      {.islemTuru = Islem_Verilen_Hizmet_Faturasi, .satirYonu = kCikis},

      // Stock slips: no trading partner; the increases and the opening
      // stock come in at purchase prices, the rest go out at sale prices.
      {.islemTuru = Islem_Stok_Artir,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = kGelen,
       .seriKayitSinifi = SerialKindClass::Purchase,
       .seriSecimi = SeriSecimi::Giris,
       .seriSeciciGiris = true,
       .seriYeniGiris = true,
       .fiyatKurAyari = kAlisFiyatDov,
       .hizliSatisAlani = L("S_ART"),
       .alisFiyatli = true,
       .karBaglanmaz = true,
       .yalinKartFiyati = true,
       .cariYok = true},
      {.islemTuru = Islem_Stok_Azalt,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = kCikan,
       .kalanStokCikis = true,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("S_AZL"),
       .karBaglanmaz = true,
       .yalinKartFiyati = true,
       .cariYok = true},
      {.islemTuru = Islem_Fire,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = Islem_Fire,
       .kalanStokCikis = true,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("S_FIRE"),
       .karBaglanmaz = true,
       .yalinKartFiyati = true,
       .cariYok = true},
      {.islemTuru = Islem_Sarf,
       .genelIslem = kCikis,
       .satirYonu = kCikis,
       .stokYonu = kCikisYon,
       .stokHareketi = Islem_Sarf,
       .kalanStokCikis = true,
       .seriKayitSinifi = SerialKindClass::Sale,
       .seriSecimi = SeriSecimi::Stoktan,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("S_SARF"),
       .karBaglanmaz = true,
       .yalinKartFiyati = true,
       .cariYok = true},
      {.islemTuru = Islem_Devir,
       .genelIslem = kGiris,
       .satirYonu = kGiris,
       .stokYonu = kGiren,
       .stokHareketi = Islem_Devir,
       .seriKayitSinifi = SerialKindClass::Purchase,
       .seriSecimi = SeriSecimi::Giris,
       .seriSeciciGiris = true,
       .seriYeniGiris = true,
       .fiyatKurAyari = kAlisFiyatDov,
       .hizliSatisAlani = L("S_DEVIR"),
       .alisFiyatli = true,
       .karBaglanmaz = true,
       .yalinKartFiyati = true,
       .cariYok = true},

      // Orders, proformas and the warehouse slip.
      // Orders received from customers go out, given orders come in; the
      // proformas given to customers go out, those of suppliers come in.
      // A given order is filled and priced at purchase prices, in the
      // purchase currency; every proforma, the supplier's too, starts in the
      // document currency and is priced on the sale side.
      {.islemTuru = Islem_Toptan_Gelen_Siparis,
       .satirYonu = kCikis,
       .kalanStokCikis = true,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("T_SIP"),
       .alisAltiUyarilir = true},
      {.islemTuru = Islem_Perakende_Gelen_Siparis,
       .satirYonu = kCikis,
       .kalanStokCikis = true,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("P_SIP"),
       .alisAltiUyarilir = true},
      {.islemTuru = Islem_Verilen_Siparis,
       .satirYonu = kGiris,
       .fiyatKurAyari = kAlisFiyatDov,
       .hizliSatisAlani = L("A_SIP"),
       .alisFiyatli = true,
       .karBaglanmaz = true},
      {.islemTuru = Islem_Toptan_Gelen_Proforma_Fatura,
       .satirYonu = kCikis,
       .kalanStokCikis = true,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("T_PROF"),
       .alisAltiUyarilir = true},
      {.islemTuru = Islem_Perakende_Gelen_Proforma_Fatura,
       .satirYonu = kCikis,
       .kalanStokCikis = true,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("P_PROF"),
       .alisAltiUyarilir = true},
      {.islemTuru = Islem_Verilen_Proforma_Fatura,
       .satirYonu = kGiris,
       .fiyatKurAyari = kIslemKur,
       .hizliSatisAlani = L("A_PROF"),
       .karBaglanmaz = true,
       .fiyatTakipKendiSatiri = true},
      {.islemTuru = Islem_Depo_Fisi, .satirYonu = kGiris},
  };
  // Has to come before faturaSablonlari, which reads the invoice mark, and before
  // kartTaksitKolonu, which reads the express mark.
  faturaKolonlari(rows);
  faturaSiparisCarisi(rows);
  faturaSatisDenetimleri(rows);
  // This pass and the five after it write separate columns and read no mark set by another pass,
  // so their order among themselves does not matter.
  faturaDoldurmaKolonlari(rows);
  faturaNumaraKolonlari(rows);
  faturaPencereKolonlari(rows);
  faturaHizliSatis(rows);
  satisSatiriKolonlari(rows);
  baslikSatirKolonlari(rows);
  faturaSablonlari(rows);
  eFaturaKolonlari(rows);
  // Must run before siparisKolonlari. It gives the three proformas true, as they are neither at
  // purchase prices nor plain-card nor express, and the next pass sets them back to false;
  // swapped, proformas would take instalments from the card.
  kartTaksitKolonu(rows);
  siparisKolonlari(rows);
  return rows;
}

// The totals' own columns of the invoice kinds.
std::vector<Islem_Turu_Kurali> faturaToplamlari(std::vector<Islem_Turu_Kurali> kurallar) {
  // Works on its own copy of the table, which the caller fills from build()'s result, so the
  // invoice marks are already in place when they are tested here.
  for (Islem_Turu_Kurali& k : kurallar)
    if (k.fatura) {
      // The invoice sums its lines at the header's save even where the settings switch spares the
      // line saves, so its stored totals do not depend on that switch.
      k.toplamKayittaZorunlu = true;
      k.vadeGunKalanVadeden = true;
      k.aciklamayaFaturaNo = true;
      k.hemenHesaplaAyarli = true;
      // siparisKolonlari sets this and the next column for orders and proformas, so delivery
      // notes, stock slips and the warehouse slip are the kinds left without them.
      k.stokDisiSatirToplanir = true;
      k.kartResimleri = true;
    }
  return kurallar;
}

}  // namespace

const std::vector<Islem_Turu_Kurali>& islemTuruKurallari() {
  // Built once, on the first call, and never changed afterwards. C++ guarantees that concurrent
  // first calls wait for the one initialization. The vector lives until the program ends, so
  // references and row addresses taken from it stay valid.
  static const std::vector<Islem_Turu_Kurali> all = faturaToplamlari(build());
  return all;
}

const Islem_Turu_Kurali* islemTuruKurali(const QString& islemTuru) {
  // An index built on the first lookup. It stores addresses into the shared table and copies no
  // rows, so it depends on that vector never growing or moving.
  static const QHash<QString, const Islem_Turu_Kurali*> byKind = [] {
    QHash<QString, const Islem_Turu_Kurali*> h;
    // The loop variable must be a reference: with a copy, &k would be the address of a temporary
    // row that is gone after the step. If two rows had the same text, the later one would replace
    // the earlier in the index.
    for (const Islem_Turu_Kurali& k : islemTuruKurallari()) h.insert(k.islemTuru, &k);
    return h;
  }();
  // An unknown text gives nullptr and adds nothing to the index, so callers must test the result
  // before reading a column. The match is exact, including case and Turkish letters. The row
  // belongs to the table and must not be deleted.
  return byKind.value(islemTuru, nullptr);
}
