/*
 * Runs the slip that collects cheques and notes, into a cash desk or through a bank account, with
 * the expense of each collection. tahsilatTuru supplies the hooks of a line's save: one checks the
 * line and fixes its texts, the next writes the receipt row, the expense row and the expense's
 * voucher lines. Another hook sums the slip, and one removes the expense postings before a line is
 * deleted. Tahsilat_Kurallari keeps the line's fields consistent while they are typed. The window
 * wires those rules and the bank lookups before any data opens, then adds its own columns, boxes
 * and pickers.
 */
#include "cheques/Cek_Tahsil.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// A record number as decimal digits ("1170"; an empty value gives "0").
QString digits(double value) { return QString::number(value, 'f', 0); }

// Queries run on the slip's own connection, so they see what its open transaction has written; the
// shared connection serves only a header that has none.
Connection& connectionOf(Cek_Senet_Seti& s) {
  Connection* c = s.header.connection();
  return c ? *c : DataModule1->ADOZNT;
}

// Both bank ways need an account number and post to the bank columns; any other text, an empty one
// included, counts as cash.
bool bankaYolu(const QString& odemeTur) { return odemeTur == Tur_Banka || odemeTur == Tur_Bankaya_Ver; }

// The expense currencies of a line; a row written before the columns had
// their defaults counts in the company's document currency.
QString dovizOf(Dataset& line, const char* column) {
  // An empty currency would otherwise reach the conversion as a code of its own.
  const QString d = textOf(line, QLatin1String(column));
  return d.isEmpty() ? setting(QStringLiteral("Islem_Kur")) : d;
}

// An amount of `kaynak` in `hedef` by the slip's rates; no rate refuses
// (Bordro_Kur_Cevir), never a silent 0.
double cevir(Cek_Senet_Seti& s, const QString& hedef, const QString& kaynak, double tutar) {
  // A zero amount or equal codes need no rate, so such a line posts even when the slip has no rate
  // for its currency.
  if (tutar == 0 || hedef == kaynak) return tutar;
  return Bordro_Kur_Cevir(s, hedef, kaynak, tutar);
}

// A text cut to the width of its column in `table`.
QString fitted(Connection& c, const QString& table, const QString& column, QString text) {
  // A column that is not found, or has no width, leaves the text uncut.
  if (const std::optional<ColumnInfo> info = c.column(table, column))
    if (info->width > 0 && text.size() > info->width) text.truncate(info->width);
  return text;
}

// The width is looked up in Cari whatever row is passed, so this serves Cari rows only. A column
// the row does not have is passed over.
void setText(Dataset& row, const QString& column, const QString& text) {
  Connection* c = row.connection();
  setIfPresent(row, column, c ? fitted(*c, QStringLiteral("Cari"), column, text) : text);
}

// The card's own number of the line (Belge_no, a number) as digits.
QString belgeNo(Dataset& line) {
  // Null is caught first because it would convert to 0 and post the text "0" as a card number; a
  // missing number gives an empty text.
  const QVariant v = valueOf(line, QStringLiteral("Belge_no"));
  return v.isNull() || !v.isValid() ? QString() : digits(v.toDouble());
}

// Each call queries the account again, so callers keep the result for the length of one posting.
// An empty or unknown Banka_Kod gives an account with bulundu unset and an empty currency.
Banka_Hesabi lineAccount(Cek_Senet_Seti& s) {
  return Banka_Hesabi_Bul(connectionOf(s), textOf(s.lines, QStringLiteral("Banka_Kod")));
}

const QString& voucherKind() {
  static const QString k = QStringLiteral("Mahsup");
  return k;
}
// This marker and the next tell a line's two expense voucher lines apart, as both share the record
// number and the kind. Writing and deleting must pass the same marker, or a voucher line would be
// left behind.
const QString& expenseCodeLine() {
  static const QString k = QStringLiteral("MUH_MSR_KOD");
  return k;
}
const QString& expenseCounterLine() {
  static const QString k = QStringLiteral("MUH_KS_MSR_KOD");
  return k;
}

// What a line's save hands its posting: the expense codes the line held
// before this save, taken while the save begins.
struct Durum {
  // The before-save hook fills it and the posting hook reads it, because the posting needs codes
  // the save has by then replaced.
  QString Eski_Mas_Muhasebe_Kodu, Eski_Mas_Krs_Muhs_Kodu;
};

// The line columns the rules and the window name, in the model's spelling
// on every engine.
void declare(Dataset& d, std::initializer_list<const char*> names) {
  // The call is made for its effect on the dataset; the returned field is not used. It has to come
  // before rules or lookups that name these columns.
  for (const char* n : names) d.field(QLatin1String(n));
}

}  // namespace

// ---------------------------------------------------------------------------
// Postings

Banka_Hesabi Banka_Hesabi_Bul(Connection& c, const QString& hesapNo) {
  // The result starts with bulundu unset and empty texts, and stays so for an empty or unknown
  // number. Callers that must have an account test bulundu, since nothing is thrown here.
  Banka_Hesabi h;
  if (hesapNo.isEmpty()) return h;
  QSqlQuery& q = c.run(QStringLiteral("Select Hesap_no, Banka, Sube, Kur From Hesap_no Where Hesap_no=:Hesap_no"),
                       {{QStringLiteral("Hesap_no"), hesapNo}});
  if (q.next()) {
    h.bulundu = true;
    h.Hesap_no = q.value(0).toString();
    h.Banka = q.value(1).toString();
    h.Sube = q.value(2).toString();
    h.Kur = q.value(3).toString();
  }
  // The values are copied into h before the query is handed back; q must not be read after this.
  c.release(q);
  return h;
}

// Gives the place text stored on the card. A cash line gives just the cash word; a bank line with
// account "12", bank "A", branch "B" and currency "TL" gives "12 A Bankası B Şubesi TL Hesabı".
QString Tahsilat_Yeri(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  if (!bankaYolu(textOf(line, QStringLiteral("Odeme_Tur")))) return Tur_Kasa;
  const Banka_Hesabi h = lineAccount(s);
  const QString yer = textOf(line, QStringLiteral("Banka_Kod")) + QLatin1Char(' ') + h.Banka +
                      QStringLiteral(" Bankası ") + h.Sube + QStringLiteral(" Şubesi ") + h.Kur +
                      QStringLiteral(" Hesabı");
  // A long bank text never stops the card's save: it is cut to the column.
  QString cut = fitted(connectionOf(s), QStringLiteral("Portfoy"), QStringLiteral("Yer"), yer);
  // The fixed limit of 75 also holds when the column's width is unknown or larger, a case in which
  // fitted leaves the text longer.
  if (cut.size() > 75) cut.truncate(75);
  return cut;
}

// Writes the receipt row of the line under the line's Cari key. The cash and bank columns are both
// set on every save, the unused side to 0 or empty, so a line changed from cash to bank keeps no
// amount on its old side.
void Tahsilat_Cari_Yaz(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  Dataset& header = s.header;
  const QString way = textOf(line, QStringLiteral("Odeme_Tur"));
  const bool banka = bankaYolu(way);
  const double tutar = numberOf(line, QStringLiteral("Tutar"));
  const double tl = numberOf(line, QStringLiteral("TLTutar"));
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  const Banka_Hesabi hesap = banka ? lineAccount(s) : Banka_Hesabi{};
  // Converted before the row is opened, so a missing rate refuses before anything of this row is
  // written. A 100 USD cheque paid into a TL account at a rate of 30 gives Banka_Borc 3000; the TL
  // column takes the line's TLTutar instead.
  const double bankada = banka ? cevir(s, hesap.Kur, doviz, tutar) : 0.0;
  Cari_Hareket_Yaz(Cek_Senet_Cari_Anahtari(line), [&](Dataset& c) {
    // The receipt is marked "A" and the expense row of the same line "B".
    c.field(QStringLiteral("B_A")).setValue(QStringLiteral("A"));
    c.field(QStringLiteral("Alt_Hesap")).setValue(textOf(line, QStringLiteral("Cari_Kod")));
    setIfPresent(c, QStringLiteral("Kasa_Kodu"), textOf(line, QStringLiteral("Kasa_Kodu")));
    c.field(QStringLiteral("Kasa_Borc")).setValue(banka ? 0.0 : tutar);
    c.field(QStringLiteral("Kasa_Borc_TL")).setValue(banka ? 0.0 : tl);
    c.field(QStringLiteral("Kasa_Kur")).setValue(banka ? QString() : doviz);
    c.field(QStringLiteral("Hesap_No")).setValue(banka ? textOf(line, QStringLiteral("Banka_Kod")) : QString());
    setText(c, QStringLiteral("Banka"), banka ? hesap.Banka : QString());
    setText(c, QStringLiteral("Sube"), banka ? hesap.Sube : QString());
    c.field(QStringLiteral("Banka_Kur")).setValue(banka ? hesap.Kur : QString());
    c.field(QStringLiteral("Banka_Borc")).setValue(bankada);
    c.field(QStringLiteral("Banka_Borc_TL")).setValue(banka ? tl : 0.0);
    // The document's side: the cheque or the note balance of the customer.
    const bool cek = textOf(line, QStringLiteral("Islem_Turu")).contains(Tur_Cek);
    // The choice rests on the word inside Islem_Turu, which the before-save hook builds from
    // CekSenet and the payment way. Changing how that text is built changes which balance is
    // credited here.
    const QString used = cek ? QStringLiteral("Cek") : QStringLiteral("Senet");
    const QString other = cek ? QStringLiteral("Senet") : QStringLiteral("Cek");
    c.field(used + QStringLiteral("_Alacak")).setValue(tutar);
    c.field(used + QStringLiteral("_Alacak_TL")).setValue(tl);
    c.field(used + QStringLiteral("_Kur")).setValue(doviz);
    // The other kind's columns are emptied because the line may have held a card of that kind at
    // an earlier save.
    c.field(other + QStringLiteral("_Alacak")).setValue(0.0);
    c.field(other + QStringLiteral("_Alacak_TL")).setValue(0.0);
    c.field(other + QStringLiteral("_Kur")).setValue(QString());
    c.field(QStringLiteral("Odeme_Ces")).setValue(cek ? Tur_Cek : Tur_Senet);
    c.field(QStringLiteral("Odeme")).setValue(QStringLiteral("True"));
    c.field(QStringLiteral("Car_Kod")).setValue(textOf(line, QStringLiteral("Car_Kod")));
    c.field(QStringLiteral("Islem_Turu")).setValue(textOf(line, QStringLiteral("Islem_Turu")));
    c.field(QStringLiteral("Aciklama")).setValue(textOf(line, QStringLiteral("Aciklama")));
    c.field(QStringLiteral("Tarih")).setValue(valueOf(header, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Cek_No")).setValue(textOf(line, QStringLiteral("PortFoy")));
    setText(c, QStringLiteral("K_Kart_No"), belgeNo(line));
    setText(c, QStringLiteral("Kesideci"), textOf(line, QStringLiteral("Kesideci")));
    setText(c, QStringLiteral("Keside_Yeri"), textOf(line, QStringLiteral("Keside_Yeri")));
    // This is the day the money counts at the bank: the card's maturity for a card handed to the
    // bank, otherwise the slip's date, as the before-save hook set it.
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, QStringLiteral("Bnk_Vd_Trh")));
    // Ana_Table and Alt_Table lead back from the Cari row to the slip and to its line.
    c.field(QStringLiteral("Ana_Table")).setValue(numberOf(line, QStringLiteral("Islem_No")));
    c.field(QStringLiteral("Alt_Table")).setValue(numberOf(line, QStringLiteral("Kayit_No")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
  });
}

// The prefix gives the expense a Cari row beside the receipt's: a line whose key is K has its
// receipt under K and its expense under "MasK". Writing and deleting both go through here, so the
// two keys cannot drift apart.
QString Tahsilat_Masraf_Anahtari(Dataset& line) { return QStringLiteral("Mas") + Cek_Senet_Cari_Anahtari(line); }

// Writes the row of the collection's expense, or removes it. The expense paid out and the part
// charged to the customer are separate amounts, each with its own currency: with Mas_Tutar 50 and
// Mas_Yuk_Mik 30, the desk or bank pays 50 and the customer owes 30.
void Tahsilat_Masraf_Yaz(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  Dataset& header = s.header;
  const QString key = Tahsilat_Masraf_Anahtari(line);
  const double masraf = numberOf(line, QStringLiteral("Mas_Tutar"));
  // An expense that is empty, 0 or negative removes the row, so clearing the amount on a saved
  // line also takes back its earlier posting.
  if (masraf <= 0) {
    Cari_Hareket_Sil(key);
    return;
  }
  const QString masDoviz = dovizOf(line, "Mas_Dov");
  const QString sekil = textOf(line, QStringLiteral("Mas_Ode_Sek"));
  // Paid from the bank only on a bank line; a cash line pays it from its
  // cash desk whatever the line says.
  const bool bankadan = sekil == Tur_Banka && bankaYolu(textOf(line, QStringLiteral("Odeme_Tur")));
  const Banka_Hesabi hesap = bankadan ? lineAccount(s) : Banka_Hesabi{};
  // All conversions are done before the row is opened; a missing rate stops the posting here and
  // not halfway through the columns.
  const double yerel = cevir(s, Yerel_Para_Kodu, masDoviz, masraf);
  const double bankada = bankadan ? cevir(s, hesap.Kur, masDoviz, masraf) : 0.0;
  const bool musteriye = textOf(line, QStringLiteral("Mus_Mas_Yuk")) == Metin_Evet;
  // Unless the charge is set to yes, the amount typed in Mas_Yuk_Mik is ignored and the row below
  // carries no customer account and no debt.
  const double yuk = musteriye ? numberOf(line, QStringLiteral("Mas_Yuk_Mik")) : 0.0;
  const QString yukDoviz = dovizOf(line, "Mas_Yuk_Dov");
  const double yukYerel = musteriye ? cevir(s, Yerel_Para_Kodu, yukDoviz, yuk) : 0.0;
  // Cash goes out of a desk: the line's (a bank line has none of its own),
  // else the user's default one.
  QString kasa = textOf(line, QStringLiteral("Kasa_Kodu")).trimmed();
  // A bank line can still pay its expense in cash, and choosing a bank way clears its Kasa_Kodu,
  // so this fallback is what finds its desk.
  if (kasa.isEmpty()) kasa = Varsayilan_Kasa_Kodu.trimmed();
  if (!bankadan && kasa.isEmpty())
    throw UserError(QStringLiteral("Kasa Kodunu Belirtiniz...!"), QStringLiteral("Tahsilat"));
  Cari_Hareket_Yaz(key, [&](Dataset& c) {
    c.field(QStringLiteral("B_A")).setValue(QStringLiteral("B"));
    c.field(QStringLiteral("Alt_Hesap")).setValue(textOf(line, QStringLiteral("Cari_Kod")));
    // Each branch fills its own side and resets the amounts of the other, since the row may have
    // been written before with the expense paid the other way.
    if (bankadan) {
      setIfPresent(c, QStringLiteral("Kasa_Kodu"), QString());
      c.field(QStringLiteral("Banka_Alacak")).setValue(bankada);
      c.field(QStringLiteral("Banka_Kur")).setValue(hesap.Kur);
      c.field(QStringLiteral("Banka_Alacak_TL")).setValue(yerel);
      c.field(QStringLiteral("Kasa_Alacak")).setValue(0.0);
      c.field(QStringLiteral("Kasa_Alacak_TL")).setValue(0.0);
      c.field(QStringLiteral("Kasa_Kur")).setValue(QString());
      c.field(QStringLiteral("Hesap_No")).setValue(textOf(line, QStringLiteral("Banka_Kod")));
      setText(c, QStringLiteral("Banka"), hesap.Banka);
    } else {
      setIfPresent(c, QStringLiteral("Kasa_Kodu"), kasa);
      // The desk gives out the expense in the currency it was typed in, with the local value
      // beside it; the bank side is converted to the account's currency instead.
      c.field(QStringLiteral("Kasa_Alacak")).setValue(masraf);
      c.field(QStringLiteral("Kasa_Kur")).setValue(masDoviz);
      c.field(QStringLiteral("Kasa_Alacak_TL")).setValue(yerel);
      c.field(QStringLiteral("Banka_Alacak")).setValue(0.0);
      c.field(QStringLiteral("Banka_Alacak_TL")).setValue(0.0);
      // A row that was paid from the bank before names no bank now.
      c.field(QStringLiteral("Banka_Kur")).setValue(QString());
      c.field(QStringLiteral("Hesap_No")).setValue(QString());
      c.field(QStringLiteral("Banka")).setValue(QString());
    }
    // The text follows the expense's way as typed.
    c.field(QStringLiteral("Aciklama"))
        .setValue(sekil != Tur_Kasa ? Metin_Cek_Masrafi_Bankadan : Metin_Cek_Masrafi_Kasadan);
    c.field(QStringLiteral("Cari_Borc")).setValue(yuk);
    c.field(QStringLiteral("Cari_Borc_TL")).setValue(yukYerel);
    c.field(QStringLiteral("Kur")).setValue(musteriye ? yukDoviz : QString());
    c.field(QStringLiteral("Car_Kod")).setValue(musteriye ? textOf(line, QStringLiteral("Car_Kod")) : QString());
    c.field(QStringLiteral("Odeme_Ces")).setValue(Tur_Nakit);
    c.field(QStringLiteral("Islem_Turu")).setValue(Islem_Cek_Senet_Masrafi);
    c.field(QStringLiteral("Tarih")).setValue(valueOf(header, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Cek_No")).setValue(textOf(line, QStringLiteral("PortFoy")));
    setText(c, QStringLiteral("K_Kart_No"), belgeNo(line));
    setText(c, QStringLiteral("Kesideci"), textOf(line, QStringLiteral("Kesideci")));
    setText(c, QStringLiteral("Keside_Yeri"), textOf(line, QStringLiteral("Keside_Yeri")));
    // Here the line's own Tarih is used, not Bnk_Vd_Trh as on the receipt row: the expense does
    // not wait for the card's maturity.
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Ana_Table")).setValue(numberOf(line, QStringLiteral("Islem_No")));
    c.field(QStringLiteral("Alt_Table")).setValue(numberOf(line, QStringLiteral("Kayit_No")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
  });
}

// Brings the two expense lines of the voucher into step with the line. eskiKod and eskiKarsi are
// the codes held before the save, empty for a new line.
void Tahsilat_Masraf_Fis_Yaz(Cek_Senet_Seti& s, const QString& eskiKod, const QString& eskiKarsi) {
  Dataset& line = s.lines;
  const int kayitNo = int(numberOf(line, QStringLiteral("Kayit_No")));
  const QString tur = textOf(s.header, QStringLiteral("Islem_Turu"));
  const QString kod = textOf(line, QStringLiteral("Mas_Muhasebe_Kodu"));
  const QString karsi = textOf(line, QStringLiteral("Mas_Krs_Muhs_Kodu"));
  // A voucher line is found by its account code, so one under a replaced code has to be deleted by
  // that old code. On a change from "X1" to "X2" the line of "X1" goes here and the one of "X2" is
  // written below; without this both would stay.
  if (!eskiKod.isEmpty() && eskiKod != kod) DataModule2->Fis_Satir_Sil(kayitNo, tur, eskiKod, expenseCodeLine());
  if (!eskiKarsi.isEmpty() && eskiKarsi != karsi)
    DataModule2->Fis_Satir_Sil(kayitNo, tur, eskiKarsi, expenseCounterLine());
  const double masraf = numberOf(line, QStringLiteral("Mas_Tutar"));
  // One side alone would leave the voucher out of balance; no expense, no
  // expense lines.
  if (kod.isEmpty() || karsi.isEmpty() || masraf <= 0) {
    // Lines under replaced codes are already gone, so deleting by the current codes clears what is
    // left, for instance when only one of the two codes was emptied.
    Tahsilat_Masraf_Fis_Sil(s);
    return;
  }
  const double yerel = cevir(s, Yerel_Para_Kodu, dovizOf(line, "Mas_Dov"), masraf);
  const QDateTime tarih = s.header.field(QStringLiteral("Tarih")).asDateTime();
  // The same local amount goes to opposite sides in the two calls, which keeps the voucher in
  // balance; change one only together with the other.
  DataModule2->Fis_Satir_Yaz(kayitNo, tur, tarih, voucherKind(), kod, 0, yerel, Yerel_Para_Kodu, expenseCodeLine(),
                             tur + QStringLiteral(" Muhasebe Masraf Girişi"));
  DataModule2->Fis_Satir_Yaz(kayitNo, tur, tarih, voucherKind(), karsi, yerel, 0, Yerel_Para_Kodu, expenseCounterLine(),
                             tur + QStringLiteral(" Muhasebe Masraf Kasası Girişi"));
}

// Reads the codes and the record number from the current line, so it must run while that line
// still exists. Each side is deleted by itself, even when the other has no code.
void Tahsilat_Masraf_Fis_Sil(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  const int kayitNo = int(numberOf(line, QStringLiteral("Kayit_No")));
  const QString tur = textOf(s.header, QStringLiteral("Islem_Turu"));
  if (const QString kod = textOf(line, QStringLiteral("Mas_Muhasebe_Kodu")); !kod.isEmpty())
    DataModule2->Fis_Satir_Sil(kayitNo, tur, kod, expenseCodeLine());
  if (const QString karsi = textOf(line, QStringLiteral("Mas_Krs_Muhs_Kodu")); !karsi.isEmpty())
    DataModule2->Fis_Satir_Sil(kayitNo, tur, karsi, expenseCounterLine());
}

// Walks the slip's lines and writes three header figures. Bordro_Yasi is the average age weighted
// by local amount: 1000 at 30 days and 3000 at 10 days give (30000 + 30000) / 4000 = 15.
void Tahsilat_Toplam_Yaz(Cek_Senet_Seti& s) {
  Dataset& lines = s.lines;
  Dataset& header = s.header;
  if (!header.active() || header.isEmpty() || !lines.active()) return;
  double toplam = 0, masraf = 0, yas = 0;
  // The grid must not follow the walk through the lines. Each way out has to switch the controls
  // on again, also when a missing rate throws from within the loop.
  lines.disableControls();
  try {
    const Bookmark mark = lines.bookmark();
    for (lines.first(); !lines.eof(); lines.next()) {
      const double tl = numberOf(lines, QStringLiteral("TLTutar"));
      toplam += tl;
      yas += numberOf(lines, QStringLiteral("Cek_Yasi")) * tl;
      // Only an expense above 0 is posted, so only such a one counts.
      const double m = numberOf(lines, QStringLiteral("Mas_Tutar"));
      // Expenses may be in different currencies, so each is converted to local money before it is
      // added.
      if (m > 0) masraf += cevir(s, Yerel_Para_Kodu, dovizOf(lines, "Mas_Dov"), m);
    }
    // Back to the line the user stood on, provided it still exists.
    if (lines.bookmarkValid(mark)) lines.gotoBookmark(mark);
  } catch (...) {
    lines.enableControls();
    throw;
  }
  lines.enableControls();
  // A slip without lines, or with a total of 0 or less, gets age 0 instead of a division by zero.
  const double bordroYasi = toplam > 0 ? yas / toplam : 0;
  Bordro_Toplam_Yaz(s, [&](Dataset& h) {
    h.field(QStringLiteral("Toplam_Tutar")).setValue(toplam);
    h.field(QStringLiteral("Toplam_Masraf")).setValue(masraf);
    h.field(QStringLiteral("Bordro_Yasi")).setValue(bordroYasi);
  });
}

// ---------------------------------------------------------------------------
// The kind and its rules

Cek_Senet_Fis_Turu tahsilatTuru() {
  // Both lambdas hold this one object, and copies of the kind share it as well. Each call of
  // tahsilatTuru makes a new one, so two open windows do not mix their codes.
  auto durum = std::make_shared<Durum>();
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = Islem_Cek_Senet_Tahsilati;
  // Only the starting word. As a settlement slip, a line takes the word of the card it collects,
  // so notes pass through here as well as cheques.
  t.Evrak_Kelimesi = Tur_Cek;
  t.Giris_Basligi = QStringLiteral("Tahsilat");
  t.Kapanis = true;
  // Shown once the card is taken. The save replaces Islem_Turu with a text that names the payment
  // way, while Aciklama is not touched there.
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString {
    return textOf(card, QStringLiteral("Evrak_Turu")) + QStringLiteral(" Tahsil Edildi");
  };
  // A new line starts as cash at the user's desk, with its expense also paid in cash and not
  // charged to the customer. The bank date starts as the slip's date.
  t.Satir_Varsayilan = [](Dataset& line, Dataset& header) {
    const QString islemKur = setting(QStringLiteral("Islem_Kur"));
    line.field(QStringLiteral("CekSenet")).setValue(Tur_Cek);
    line.field(QStringLiteral("Mas_Dov")).setValue(islemKur);
    line.field(QStringLiteral("Mas_Yuk_Dov")).setValue(islemKur);
    line.field(QStringLiteral("Mas_Ode_Sek")).setValue(Tur_Kasa);
    line.field(QStringLiteral("Mus_Mas_Yuk")).setValue(Metin_Hayir);
    line.field(QStringLiteral("Odeme_Tur")).setValue(Tur_Kasa);
    line.field(QStringLiteral("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
    line.field(QStringLiteral("Bnk_Vd_Trh")).setValue(valueOf(header, QStringLiteral("Tarih")));
  };
  // Runs after the shared checks and before the line is written. It refuses a bank line without a
  // usable account, keeps the old expense codes for the posting, and sets the texts and the date
  // the postings read afterwards.
  t.Satir_Kaydedilecek = [durum](Dataset& line, Dataset& header) {
    Connection& c = line.connection() ? *line.connection() : DataModule1->ADOZNT;
    const QString way = textOf(line, QStringLiteral("Odeme_Tur"));
    const bool banka = bankaYolu(way);
    const QString hesapNo = textOf(line, QStringLiteral("Banka_Kod"));
    if (banka && hesapNo.isEmpty())
      throw UserError(QStringLiteral("Banka İle Tahsilatta Hesap No Belirtiniz...!"), QStringLiteral("Tahsilat"));
    // An account not on file would have no currency, and the posting could not convert the amount
    // into it.
    if (banka && !Banka_Hesabi_Bul(c, hesapNo).bulundu)
      throw UserError(QStringLiteral("%1 Numaralı Banka Hesabı Bulunamadı...!").arg(hesapNo),
                      QStringLiteral("Tahsilat"));
    // The expense codes this save replaces, for its voucher lines.
    const bool yeni = line.state() == DatasetState::Insert;
    // The old values can be read only while the save is pending. A new line has none, so the
    // posting then finds nothing to delete.
    durum->Eski_Mas_Muhasebe_Kodu = yeni ? QString() : oldValueOf(line, QStringLiteral("Mas_Muhasebe_Kodu")).toString();
    durum->Eski_Mas_Krs_Muhs_Kodu = yeni ? QString() : oldValueOf(line, QStringLiteral("Mas_Krs_Muhs_Kodu")).toString();
    const QString portfoy = textOf(line, QStringLiteral("PortFoy"));
    // The state the card was taken in (always "P" here) and its maturity.
    QVariant tur, vade;
    {
      QSqlQuery& q = c.run(QStringLiteral("Select Tur, Vade From Portfoy Where Portfoy=:Portfoy"),
                           {{QStringLiteral("Portfoy"), portfoy}});
      if (q.next()) {
        tur = q.value(0);
        vade = q.value(1);
      }
      c.release(q);
    }
    // Evrak_Turu of the line keeps the card's Tur from when it was taken. It is read again only
    // for a new line, another card or an empty value, because on a later edit the card may already
    // show the state this very line gave it.
    if (yeni || oldValueOf(line, QStringLiteral("PortFoy")).toString() != portfoy ||
        textOf(line, QStringLiteral("Evrak_Turu")).isEmpty())
      line.field(QStringLiteral("Evrak_Turu")).setValue(tur.toString());
    const QString suffix = way == Tur_Banka         ? Islem_Bankadan_Tahsil_Edildi
                           : way == Tur_Bankaya_Ver ? Islem_Bankaya_Verildi
                                                    : Islem_Kasadan_Tahsil_Edildi;
    QString kelime = textOf(line, QStringLiteral("CekSenet"));
    // Without a kind word the text would start with the bare suffix, and the posting would treat
    // the document as a note.
    if (kelime.isEmpty()) kelime = Tur_Cek;
    line.field(QStringLiteral("Islem_Turu")).setValue(QString(kelime + suffix));
    // A card handed to the bank is paid at its own maturity; the other ways count on the slip's
    // date. A card without a maturity falls back to the slip's date as well.
    line.field(QStringLiteral("Bnk_Vd_Trh"))
        .setValue(way == Tur_Bankaya_Ver && vade.isValid() && !vade.isNull()
                      ? vade
                      : valueOf(header, QStringLiteral("Tarih")));
  };
  t.Yer = Tahsilat_Yeri;
  // The voucher step comes last and needs the codes stored by the before-save hook, as the line
  // itself now holds the new ones.
  t.Cari_Yaz = [durum](Cek_Senet_Seti& s) {
    Tahsilat_Cari_Yaz(s);
    Tahsilat_Masraf_Yaz(s);
    Tahsilat_Masraf_Fis_Yaz(s, durum->Eski_Mas_Muhasebe_Kodu, durum->Eski_Mas_Krs_Muhs_Kodu);
  };
  t.Toplam_Yaz = Tahsilat_Toplam_Yaz;
  // Runs before the line goes, because the expense row's key and the voucher codes are read from
  // it. Only the postings this kind adds are removed here.
  t.Satir_Silinecek = [](Cek_Senet_Seti& s) {
    Cari_Hareket_Sil(Tahsilat_Masraf_Anahtari(s.lines));
    Tahsilat_Masraf_Fis_Sil(s);
  };
  return t;
}

// Attaches the field rules that correct a value as soon as it is entered. The columns are declared
// first, so that the rules can be attached before the datasets open.
void Tahsilat_Kurallari(Cek_Senet_Fisi& fis) {
  Dataset& lines = fis.TableCek_Senet_Alt;
  Dataset& header = fis.TableCek_Senet;
  declare(header, {"Toplam_Masraf", "Belge_No"});
  declare(lines, {"Evrak_Turu", "Odeme_Tur", "Kasa_Kodu", "Banka_Kod", "Bnk_Vd_Trh", "Mas_Ode_Sek", "Mas_Tutar",
                  "Mas_Dov", "Mus_Mas_Yuk", "Mas_Yuk_Dov", "Mas_Yuk_Mik", "Muhasebe_Kodu", "Krs_Muhs_Kodu",
                  "Mas_Muhasebe_Kodu", "Mas_Krs_Muhs_Kodu"});
  // The rule below keeps this pointer; header and lines belong to the same slip object, so neither
  // outlives the other.
  Dataset* h = &header;
  lines.field(QStringLiteral("Odeme_Tur")).onChange = [h](Field& f) {
    Dataset& line = f.dataset();
    QString way = f.asString();
    // An unknown or empty way becomes cash. Should setting the value start the rule again, the
    // second run finds a valid word and goes straight on.
    if (way != Tur_Kasa && way != Tur_Banka && way != Tur_Bankaya_Ver) {
      way = Tur_Kasa;
      f.setValue(way);
    }
    // A line names either a desk or an account, not both; the side not chosen is cleared, so the
    // postings cannot pick up a leftover code.
    if (bankaYolu(way)) {
      line.field(QStringLiteral("Kasa_Kodu")).clear();
    } else {
      line.field(QStringLiteral("Banka_Kod")).clear();
      // Back to cash: the desk the user works at.
      if (textOf(line, QStringLiteral("Kasa_Kodu")).isEmpty())
        line.field(QStringLiteral("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
    }
    // For a card handed to the bank the date is left alone here; the save sets it from the card's
    // maturity.
    if (way != Tur_Bankaya_Ver && h->active() && !h->isEmpty())
      line.field(QStringLiteral("Bnk_Vd_Trh")).setValue(valueOf(*h, QStringLiteral("Tarih")));
  };
  // Anything but cash or bank becomes cash, since the expense has no third way.
  lines.field(QStringLiteral("Mas_Ode_Sek")).onChange = [](Field& f) {
    if (f.asString() != Tur_Kasa && f.asString() != Tur_Banka) f.setValue(Tur_Kasa);
  };
  lines.field(QStringLiteral("Mus_Mas_Yuk")).onChange = [](Field& f) {
    if (f.asString() != Metin_Evet && f.asString() != Metin_Hayir) f.setValue(Metin_Hayir);
  };
  Connection* c = lines.connection();
  // A currency must be on file in Para. An empty or unknown code is replaced at once by the
  // company's document currency, so a typing error does not wait until the posting's conversion to
  // show.
  for (const char* name : {"Mas_Dov", "Mas_Yuk_Dov"})
    lines.field(QLatin1String(name)).onChange = [c](Field& f) {
      const QString kod = f.asString();
      Connection& conn = c ? *c : DataModule1->ADOZNT;
      const bool var =
          !kod.isEmpty() && conn.scalar(QStringLiteral("Select Count(*) From Para Where Kisaltma=:Kisaltma"),
                                        {{QStringLiteral("Kisaltma"), kod}})
                                    .toLongLong() > 0;
      if (!var) f.setValue(setting(QStringLiteral("Islem_Kur")));
    };
  for (const char* name : {"Muhasebe_Kodu", "Krs_Muhs_Kodu", "Mas_Muhasebe_Kodu", "Mas_Krs_Muhs_Kodu"})
    lines.field(QLatin1String(name)).onChange = accountCodeFieldRule;
}

// ---------------------------------------------------------------------------
// The window

namespace {

// Case is ignored, so a field name in another spelling still matches the column meant.
bool isField(const QString& name, const char* wanted) {
  return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

}  // namespace

TFormCek_Tahsil::TFormCek_Tahsil()
    : TFormCekSenetFis(tahsilatTuru()),
      ADOQueryHesap_No(&DataModule1->ADOZNT, QStringLiteral("Select * From Hesap_no")) {
  setObjectName(QStringLiteral("FormCek_Tahsil"));
  setWindowTitle(QStringLiteral("Tahsilat"));
  ADOQueryHesap_No.name = QStringLiteral("ADOQueryHesap_No");
  // The lookup fields below name these columns, so they are declared while the query is still
  // closed.
  declare(ADOQueryHesap_No, {"Hesap_no", "Banka", "Sube", "Kur"});
  windows::publishDataset(this, QStringLiteral("ADOQueryHesap_No"), &ADOQueryHesap_No);
  Tahsilat_Kurallari(fis);
  Dataset& lines = fis.TableCek_Senet_Alt;
  // The bank account's name, currency and branch of the line.
  const struct {
    const char *name, *column;
  } hesap[] = {{"Banka_Adi", "Banka"}, {"Banka_Doviz", "Kur"}, {"Sube_Adi", "Sube"}};
  // Each name shown is found through the line's Banka_Kod in Hesap_no and is not stored with the
  // line; a changed account name therefore shows on old lines too.
  for (const auto& h : hesap)
    lines.addLookupField(QLatin1String(h.name), FieldType::String, &ADOQueryHesap_No, QStringLiteral("Banka_Kod"),
                         QStringLiteral("Hesap_no"), QLatin1String(h.column));
  // Before the lines open: they look their bank columns up here.
  if (DataModule1->ADOZNT.hasTable(QStringLiteral("Hesap_no"))) ADOQueryHesap_No.open();
}

TFormCek_Tahsil::~TFormCek_Tahsil() {
  // The lines look their bank columns up here: they close first.
  if (DBGrid1) DBGrid1->setDataset(nullptr);
  // Members of this class are destroyed before its base, so the account query would go while open
  // lines still looked into it. The grid is detached first, and the header closes last because the
  // other datasets hang on it.
  fis.ADOQueryPortfoy.close();
  fis.TableCek_Senet_Doviz.close();
  fis.TableCek_Senet_Alt.close();
  fis.TableCek_Senet.close();
}

QWidget* TFormCek_Tahsil::create(const WindowRequest& request) {
  auto* w = new TFormCek_Tahsil;
  // The steps below need the opened slip; when the request cannot be met, the caller gets no
  // window.
  if (!Istekle_Ac(w, request)) return nullptr;
  if (auto* toplam = w->findChild<QLabel*>(QStringLiteral("Label9"))) toplam->setText(QStringLiteral("T.Tahsilat"));
  // Below the grid: the current line's account (the base window's boxes).
  w->DBEditCar_Kod = w->DBEditCari;
  w->EditAd = w->DBEditAd;
  w->EditSoyad = w->DBEditSoyad;
  // findField is used here and below so that a column the database does not have is passed over.
  if (Field* f = w->fis.TableCek_Senet.findField(QStringLiteral("Toplam_Masraf")))
    f->displayFormat = TFormCekSenetFis::Tutar_Formati();
  for (const char* n : {"Mas_Tutar", "Mas_Yuk_Mik"})
    if (Field* f = w->fis.TableCek_Senet_Alt.findField(QLatin1String(n)))
      f->displayFormat = TFormCekSenetFis::Tutar_Formati();
  for (const char* n : {"Mas_Muhasebe_Kodu", "Mas_Krs_Muhs_Kodu"})
    if (Field* f = w->fis.TableCek_Senet_Alt.findField(QLatin1String(n))) f->setEditMask(Muh_Kod_Maskesi);
  w->Baslik_Ayarla();
  w->Buton_Durum();
  return w;
}

// Adds this kind's boxes to the shared header panel, among them the expense total that
// Tahsilat_Toplam_Yaz computes.
void TFormCek_Tahsil::Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) {
  Dataset* h = &fis.TableCek_Senet;
  Kod_Belge_Kutulari(grid, box, DBEditKod, DBEditBelge_No);
  DBEditMasraf = new DBNumberEdit(box);
  DBEditMasraf->setObjectName(QStringLiteral("DBEditMasraf"));
  DBEditMasraf->bind(h, QStringLiteral("Toplam_Masraf"));
  // The total is computed from the lines, so anything typed here would be lost at the next
  // calculation. Click focus keeps the box out of the Tab order but still lets its text be
  // selected.
  DBEditMasraf->setReadOnly(true);
  DBEditMasraf->setFocusPolicy(Qt::ClickFocus);
  DBEditMasraf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A figure only shown: on silver, as the slip's other figures.
  QPalette silver = DBEditMasraf->palette();
  silver.setColor(QPalette::Base, QColor(192, 192, 192));
  DBEditMasraf->setPalette(silver);
  const auto label = [box](const char* name, const char* text, QWidget* buddy) {
    QLabel* l = namedLabel(box, name, QString::fromUtf8(text));
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("LabelMasraf", "Toplam Masraf", DBEditMasraf), 5, 3);
  grid->addWidget(DBEditMasraf, 5, 4);
  if (auto* yas = box->findChild<QLabel*>(QStringLiteral("Label11"))) yas->setText(QStringLiteral("Bodro Yaşı"));
}

// Banka_Adi is one of the lookup fields added in the constructor, not a stored column. The expense
// currencies have no column here; a new line holds the document currency in both.
QVector<GridColumn> TFormCek_Tahsil::Sutunlar() const {
  QVector<GridColumn> out = Sutunlari_Kur({
      {"PortFoy", "Portföy", 9, true},
      {"Odeme_Tur", "Ödeme Türü", 10, true},
      {"Banka_Kod", "Hesap No", 9, false},
      {"Banka_Adi", "Banka Adı", 11, false},
      {"Kesideci", "Keşideci", 14, false},
      {"Keside_Yeri", "Keşide Yeri", 11, false},
      {"Vade", "Vade Tarihi", 11, false},
      {"Tutar", "Tutar", 11, false},
      {"Islem_Turu", "İşlem Türü", 18, false},
      {"Mas_Ode_Sek", "Masraf Ödeme Şekli", 8, true},
      {"Mas_Tutar", "Masraf Tutarı", 10, true},
      {"Mus_Mas_Yuk", "Müşteri Masrafı Yükleme", 6, true},
      {"Mas_Yuk_Mik", "Müş. Yük. Mas. Mik.", 10, true},
      {"Aciklama", "Açıklama", 16, true},
      {"Ozel_Kod", "Özel Kod", 8, true},
  });
  for (GridColumn& g : out) {
    if (g.fieldName == QLatin1String("Mas_Tutar") || g.fieldName == QLatin1String("Mas_Yuk_Mik"))
      g.displayFormat = Tutar_Formati();
    // These lists offer the same words the field rules accept. A word added here alone would be
    // turned back into cash by the rule, and the picker in Secim_Yap has its own list of payment
    // ways.
    if (g.fieldName == QLatin1String("Odeme_Tur")) g.pickList = QStringList{Tur_Kasa, Tur_Banka, Tur_Bankaya_Ver};
    if (g.fieldName == QLatin1String("Mas_Ode_Sek")) g.pickList = QStringList{Tur_Kasa, Tur_Banka};
    if (g.fieldName == QLatin1String("Mus_Mas_Yuk")) g.pickList = QStringList{Metin_Evet, Metin_Hayir};
  }
  return out;
}

void TFormCek_Tahsil::Baslik_Ayarla() { setWindowTitle(QStringLiteral("Tahsilat")); }

// The base sets its buttons first; hiding BitBtn11 afterwards makes sure that call cannot bring it
// back.
void TFormCek_Tahsil::Alt_Butonlari_Ayarla(bool browsing) {
  TFormCekSenetFis::Alt_Butonlari_Ayarla(browsing);
  BitBtn11->setEnabled(false);
  BitBtn11->setVisible(false);
}

// The account list is read again before the window appears. It is not open when the database has
// no Hesap_no table, and is then left alone.
void TFormCek_Tahsil::showEvent(QShowEvent* event) {
  // Accounts opened since the window was made.
  if (ADOQueryHesap_No.active()) ADOQueryHesap_No.requery();
  TFormCekSenetFis::showEvent(event);
}

// Opens the picker that suits the focused control: the text editor for the note box, a list for
// the payment way or the account number, and the base window's choice for other grid columns.
// Focus elsewhere does nothing.
void TFormCek_Tahsil::Secim_Yap() {
  QWidget* focus = odak();
  if (!focus) return;
  if (focus == DBMemo1 || DBMemo1->isAncestorOf(focus)) {
    Aciklama_Duzenle();
    return;
  }
  if (!DBGrid1->isAncestorOf(focus)) return;
  Dataset& s = fis.TableCek_Senet_Alt;
  const Field* f = DBGrid1->currentField();
  // An empty slip is accepted only while a first line is being entered.
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  const QString alan = f->fieldName();
  if (isField(alan, "Odeme_Tur")) {
    // What is still in the cell editor goes to the line first, so that it cannot overwrite the
    // choice afterwards.
    DBGrid1->commitEditor();
    WindowRequest r{QStringLiteral("TFormPesin_Ekran")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.caption = Metin_Odeme_Turu;
    r.askedBy = r.caption;
    r.extra.insert(QStringLiteral("rows"), QStringList{Tur_Kasa, Tur_Banka, Tur_Bankaya_Ver});
    QVariant secim;
    if (windows::exec(r, &secim) != QDialog::Accepted || secim.toString().isEmpty()) return;
    // The line goes into edit only after a choice was made, so closing the picker leaves it
    // untouched. Setting the way then runs the field rule, which swaps desk and account.
    if (!s.editing()) s.edit();
    s.field(QStringLiteral("Odeme_Tur")).setValue(secim.toString());
    return;
  }
  if (isField(alan, "Banka_Kod")) {
    DBGrid1->commitEditor();
    // A cash line names no account, so the picker stays closed until a bank way is chosen.
    if (!bankaYolu(textOf(s, QStringLiteral("Odeme_Tur")))) return;
    WindowRequest r{QStringLiteral("TFormBankaHesapAra")};
    r.showing = Showing::Modal;
    r.owner = this;
    QVariant secim;
    if (windows::exec(r, &secim) != QDialog::Accepted || !secim.isValid()) return;
    // The picker's answer may be a whole account record or just its number; both are accepted.
    const QString hesap =
        secim.type() == QVariant::Map ? secim.toMap().value(QStringLiteral("Hesap_no")).toString() : secim.toString();
    if (hesap.isEmpty()) return;
    // The chosen account may have been opened a moment ago, so the list is read again before the
    // line looks up its bank name.
    if (ADOQueryHesap_No.active()) ADOQueryHesap_No.requery();
    if (!s.editing()) s.edit();
    s.field(QStringLiteral("Banka_Kod")).setValue(hesap);
    return;
  }
  TFormCekSenetFis::Secim_Yap();
}
