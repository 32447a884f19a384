// An order or proforma made into a new document of another kind, written
// headless through that kind's own rules: the header copied from the order
// (data/Belge_Kopyala.h), its number drawn, the order's rates, and a line
// for every order line still open, each taken by Siparis_Satiri_Al (the
// new line points back at the order line, which counts it delivered). The
// conversions of the order and proforma windows ("&Faturalandır",
// "İrsaliyelendir") and the delivery note's order intake share it; the
// caller opens the new document's window.
#pragma once
#include <QString>

class Connection;
class Ticari_Belge;
enum class Kopya_Modu;

struct Siparis_Donusumu {
  // The new document's kind and the copy's mode (Siparisten_Fatura or
  // Siparisten_Irsaliye).
  QString hedefTuru;
  Kopya_Modu mod;
  // The Baslangic counter the new document's number is drawn from, into
  // Fatura_No (an invoice) or Irsaliye_No (a delivery note, as text); empty:
  // no number here, the document's own save decides.
  QString sayac;
  // The new document is the order's: Siparis_K "S", the order's rates over
  // the ones it starts with.
  bool siparisBagi = true;
  // Lines marked Hesapla "-" stay behind.
  bool hesaplaDisi = true;
};

// The posting profile an invoice the program writes on its own (from
// another document, an import) takes is known before anything is written: profil (the header's Faturalandi; a new
// header has the company's default, Sistem.Faturalandi) names a Fis_Turu
// row. Otherwise UserError "Lütfen Fiş Türünü Belirleyiniz...!" ("Fiş
// Türü"), as an invoice typed without one is refused.
void Donusum_Profili_Kontrol(Connection& connection, const QString& profil);

// Writes the new document from the order siparisKayitNo in one transaction
// (joined to the caller's when it opened one): header, number, rates,
// lines, the general discount and expense rebuilt from the lines' shares.
// A line the stock does not allow (Siparis_Stok_Denetimi, the run's takes
// counted) is skipped with its notice; a line the new document's rules
// refuse stops it all. An invoice is written with the invoice's rules bound
// (data/DocumentRules.h): the customer's card filled as the window fills it,
// then the order's header over it, its posting profile checked
// (Donusum_Profili_Kontrol), its lines moving stock under a stock profile,
// its account rows, instalments and voucher posted in the same
// transaction. The order's lines are read once at the start: the items of
// those open are locked at once before the header is saved, and only those
// lines are taken (a line another workstation adds meanwhile stays open for
// the next run). The new document's date is the new header's
// own (today): the copy writes none. Returns the new document's Kayit_No; 0
// when no line could be taken: then nothing is written and no number used.
// A refusal (no profile, a rule of the new document) is thrown after
// everything was taken back.
qint64 Siparisten_Belge_Yaz(Connection& c, qint64 siparisKayitNo, const Siparis_Donusumu& donusum);

// The rate rows of the document kaynak over those of hedef, by currency (a
// row of hedef's currency takes kaynak's rate and name; a missing one is
// added), in the running transaction.
void Kurlari_Aktar(Connection& c, qint64 kaynak, qint64 hedef);
