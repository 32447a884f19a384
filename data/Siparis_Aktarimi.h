// Order lines taken into an open delivery note or invoice: the open
// quantity becomes a line of the document pointing back at the order line,
// the order line counts it as delivered, and afterwards the document's
// general discount and expense are rebuilt from its lines' shares. Shared
// by the note's and the invoice's order intake.
#pragma once
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>

class Connection;
class Dataset;
class Ticari_Belge;
enum class Kopya_Modu;

// Takes q of the order line (the current row of siparisSatiri, a Satis_Alt
// row of an order) into the open document belge as a new line copied in mod
// (Siparisten_Irsaliye for a note, Siparisten_Fatura for an invoice):
// Iade_Kayit_No, Miktar = Iade = q, Kalan_Miktar 1, Stok as stok ("EVET" /
// "HAYIR"), the previous unit = the order line's Miktar_Birim; the order
// line's Iade raised by q, capped at its Miktar, in the same transaction
// (joined to the caller's when it opened one).
//
// The document's header, the item and then the order line are locked at the
// start, and q is cut to what the order line still has open as it stands
// under its lock: two workstations taking the same order line at once
// deliver it once in total (the later one takes what is left, or nothing).
// The caller opens its operations around it (Belge_Islemi::Toplu_Aktarim)
// and checks the stock first.
//
// Returns the new line's Kayit_No; 0 when nothing was taken: nothing left
// open (silently), or the document's line rules refused the line (the
// refusal told the user and nothing of the line was kept). Joined to the
// caller's transaction, a refusal or failure is thrown on instead, since
// that transaction can no longer commit: the caller's operation is given
// up whole.
qint64 Siparis_Satiri_Al(Ticari_Belge& belge, Dataset& siparisSatiri, double q, Kopya_Modu mod, const QString& stok);

// Rebuilds the document's general discount and expense from its lines'
// shares (net of VAT, in Sistem.Islem_Kur) into Gen_Ind_Kur / Gen_Ind_Mik /
// Gen_Mas_Kur / Gen_Mas_Mik, and sets Siparis_K "S". The shares the lines
// hold add up to the document's general discount before the transfer; a
// line taken from an order adds the order line's own share on top.
// paylar: the discount and expense rates (Fat_Ind_Oran, Fat_Mas_Oran) of the
// order lines by the new document line that took them. The header is posted
// in one transaction (joined to the caller's when it opened one); a failure
// propagates. A currency without a rate throws UserError naming it.
// With siparisBagi false (a proforma's lines) Siparis_K is left as it is.
void Genel_Indirim_Masraf_Yenile(Ticari_Belge& belge, const QHash<qint64, QPair<double, double>>& paylar,
                                 bool siparisBagi = true);

// Ana_Sistem2.Siparile_Carilestir is "True": a received order owes its open
// amount on the customer's account (its "SPR" movement), so that a sale made
// from it (Siparis_K "S") posts no instalments of its own. False for a
// company without the column.
bool Siparisle_Carilesir(Connection& c);

// The negative-stock guard of order lines taken into a document one after
// another (the delivery note's and the invoice's order intake, an order's
// conversion). With Sistem.Sifir_Alti "İzin Verme", and when the document's
// lines take stock out, a take must leave the item's remaining stock (with
// Sistem.Depo_Kontrolu "True": its row in the warehouse, which must exist)
// at 0 or above, counting what the run took before it: two takes of 6 from
// 10 pass the first and refuse the second. A refusal is told on the notice
// panel ("Eksi Stok", "Depodaki Eksi Stok"); the caller skips the line.
class Siparis_Stok_Denetimi {
 public:
  // cikar: the target document's lines take stock out (Stoktan_Cikar).
  Siparis_Stok_Denetimi(Connection& c, bool cikar);
  // Whether q of kod in the unit birim may be taken from the warehouse depo
  // (empty: Varsayilan_Depo_Kodu); a take allowed counts for the next ones.
  bool Alinabilir(const QString& kod, const QString& birim, const QString& depo, double q);

 private:
  Connection& c_;
  bool cikar_;
  bool depoKontrolu_ = false;
  // Base units taken so far, by item (and warehouse).
  QMap<QPair<QString, QString>, double> alinan_;
};

// Whether the lines belge takes from orders go out of stock: a kind whose
// lines go out and move stock, lines that move it (stok "EVET"), and for an
// invoice a posting profile that posts stock.
bool Stoktan_Cikar(Ticari_Belge& belge, const QString& stok);
