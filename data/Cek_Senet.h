// The rules of a cheque and note slip, on any set of its four datasets.
//
// A slip is a Cek_Senet header with Cek_Senet_Alt lines (each the movement
// of one Portfoy card) and Cek_Senet_Doviz rate rows; the slip's cards are
// a view of Portfoy over the cards its lines name. The first data module
// has one such set (TableCek_Senet_G, TableCek_Senet_Alt_G,
// TableCek_Senet_Kur_G, ADOQueryPortfoy) for the invoices' payment slips;
// each slip window has its own (cheques/Cek_Senet_Fisi.h). The same
// function wires both, so the two never touch each other's rows.
//
// What the wiring does (data/Cek_Senet.cpp; data/README.md):
// - a new slip: a provisional link text (Cari_Kod) and today as Tarih; the
//   slip's cards read again when the header opens or moves;
// - a new line: its unique link text (Cari_Kod) and the slip number;
// - a line put into edit remembers its card number and account codes
//   (Eski_Portfoy, Eski_Muhasebe_Kodu, Eski_Krs_Muhs_Kodu; a new line
//   clears them);
// - the line's card columns looked up among the slip's cards: Vade,
//   Kesideci (Ilk_Borclu_Bilgi), Keside_Yeri (Odeme_ili), Tutar, Doviz,
//   Belge_no (Cek_no, a number), Banka (Banka_Adi), Sube, Islem_Kayit_No
//   (Kayit_No), with Ilk_Borclu and Odeme_ili under their own names as
//   well; Cek_Yasi calculated (Vade less the slip's Tarih, in days);
// - after a line's save, inside its transaction: the lines read again, the
//   card the line left given back (Portfoy_Geri_Al), the line's card
//   brought up to date (Portfoy_Guncelle), the line's Cari row (Cari_Yaz),
//   the line's own voucher lines (Cek_Senet_Fis_Satirlari_Yaz) and the
//   slip's totals (Toplam_Yaz, else Bordro_Toplam_Hesapla; not while
//   Toplu_Islem);
// - before a line's delete: its Cari row, its card given back, its voucher
//   lines, then Satir_Silinecek; after it the lines read again and the totals (not while
//   Toplu_Islem; nothing while Siliniyor);
// - before a slip's delete: each line as above, the rate rows and the
//   slip's open-item links (Hesap_Kapat_Tablo rows with Ana_Islem_No the
//   slip's Kayit_no, Alt_Islem_No 0 and Islem_Turu the slip's kind), in
//   the delete's transaction.
// An event that already has a handler when the set is wired keeps it: the
// handler runs after the shared rule. A handler set later replaces the
// rule; wrap the one there instead.
#pragma once
#include <QString>
#include <functional>

class Connection;
class Dataset;
class QVariant;

struct Cek_Senet_Seti {
  Cek_Senet_Seti(Dataset& header, Dataset& lines, Dataset& rates, Dataset& cards)
      : header(header), lines(lines), rates(rates), cards(cards) {}
  Cek_Senet_Seti(const Cek_Senet_Seti&) = delete;
  Cek_Senet_Seti& operator=(const Cek_Senet_Seti&) = delete;

  Dataset& header;  // Cek_Senet: the slip (its Kayit_no links the others)
  Dataset& lines;   // Cek_Senet_Alt of the slip (parameter Kayit_No)
  Dataset& rates;   // Cek_Senet_Doviz of the slip (parameter Kayit_no)
  Dataset& cards;   // Portfoy rows named by the slip's lines (parameter Kayit_no)

  // Taken when a line goes into edit (empty for a new line): the card it
  // named and its two account codes. A save that changed them gives the old
  // card back and removes the old voucher lines.
  QString Eski_Portfoy, Eski_Muhasebe_Kodu, Eski_Krs_Muhs_Kodu;
  // Set while a slip delete, a replicate or a re-post of all lines runs:
  // the slip's totals are then computed once, at the end, by the caller.
  bool Toplu_Islem = false;
  // Set while a slip is being deleted (its lines go one by one).
  bool Siliniyor = false;

  // The line's money movement, written after its save. Empty: the receive
  // and give slips' row by the header's Islem_Turu ("... Alınması" received,
  // "... Verilmesi" given; other kinds write none). A settlement slip sets
  // its own.
  std::function<void(Cek_Senet_Seti&)> Cari_Yaz;
  // The card's Yer written when a line moves it (the collection slip:
  // "Kasa" or the bank account's text); empty: Yer is not touched.
  std::function<QString(Cek_Senet_Seti&)> Yer;
  // The slip's totals after a line's save or delete (not while
  // Toplu_Islem); empty: Bordro_Toplam_Hesapla. The collection slip adds its
  // expenses, the pay slip its bank total.
  std::function<void(Cek_Senet_Seti&)> Toplam_Yaz;
  // Extra steps before a line's delete, after its Cari row, card and
  // voucher lines went (the collection slip's expense row and expense
  // voucher lines); inside the delete's transaction.
  std::function<void(Cek_Senet_Seti&)> Satir_Silinecek;
};

// Wires the rules above to the set's datasets (their events, lookup and
// calculated fields). Call once, before the datasets open.
void wireCekSenetSeti(Cek_Senet_Seti& s);

// Brings the current line's card up to date, unless the card has moved on
// since the line was made. A card in a state its slip does not move from
// refuses with UserError ("Portföy Durumu"). A line without a card number
// touches no card. With s.Yer set, the card's Yer takes its result. The
// card is written through DataModule2->ADOQueryPortfoy; the set's cards
// are read again.
void Portfoy_Guncelle(Cek_Senet_Seti& s);
// Hands card `portfoy` back to the movement before the current line, when
// the line is the card's last movement. The earlier line and its slip are
// read by a statement of their own: no dataset moves.
void Portfoy_Geri_Al(Cek_Senet_Seti& s, const QString& portfoy);
// The money movement of the current line of a received or given slip: the
// line's Cari row (key Cek_Senet_Cari_Anahtari) with the line's amounts on
// the cheque or note side and the account side, and the card's document
// number, bank, branch, drawer and place (texts cut to the row's columns).
void Cek_Senet_Alinan_Yaz(Cek_Senet_Seti& s);
void Cek_Senet_Verilen_Yaz(Cek_Senet_Seti& s);
// The current line's own voucher ("Mahsup", kind the header's Islem_Turu,
// record the line's Kayit_No): the lines of codes the line no longer
// carries are removed; with both Muhasebe_Kodu and Krs_Muhs_Kodu set, the
// card's amount in local currency (Yerel_Para_Kodu, by Bordro_Kur_Cevir)
// is debited to the first ("MUH_KOD") and credited to the second
// ("MUH_KS_KOD"); with either missing the line has no voucher lines (one
// side alone would leave the voucher out of balance).
void Cek_Senet_Fis_Satirlari_Yaz(Cek_Senet_Seti& s);
// Removes the current line's voucher lines.
void Cek_Senet_Fis_Satirlari_Sil(Cek_Senet_Seti& s);
// The slip's Toplam_Tutar (in its currency) and Bordro_Yasi (age of the
// lines weighted by their amounts); the header is saved with them unless
// it is being edited.
void Bordro_Toplam_Hesapla(Cek_Senet_Seti& s);
// Writes a slip's totals: `yaz` sets them on the header, which is then saved
// unless it is being edited; the lines stand on the line they stood on.
void Bordro_Toplam_Yaz(Cek_Senet_Seti& s, const std::function<void(Dataset& header)>& yaz);
// An amount of currency `kaynak` in currency `hedef` with the slip's own
// rates; a currency the slip has no rate for takes the rate of the slip's
// date. No rate at all, or a rate of 0, refuses with UserError ("Kur Giriş
// Hatası").
double Bordro_Kur_Cevir(Cek_Senet_Seti& s, const QString& hedef, const QString& kaynak, double tutar);
// Reads the slip's cards again.
void Bordro_Portfoy_Ac(Cek_Senet_Seti& s);
// Positions the shared card dataset (DataModule2->ADOQueryPortfoy) on card
// `no`; false when there is none. An empty number stands for no card: the
// look-up would take it for the cards without a number.
bool Portfoy_Karti_Bul(const QString& no);
// Deletes the open-item links of slip `kayitNo` of kind `islemTuru`
// (Hesap_Kapat_Tablo rows of the slip as a whole, Alt_Islem_No 0), in the
// caller's transaction.
void Cek_Senet_Baglantilari_Sil(Connection& c, const QVariant& kayitNo, const QString& islemTuru);
// The key of a line's Cari row: its Kayit_No as digits, then its Cari_Kod.
QString Cek_Senet_Cari_Anahtari(Dataset& line);
