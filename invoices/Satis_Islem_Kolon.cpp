/*
 * Answers a request on an invoice line, such as a click in a column, by building a WindowRequest
 * from the document's header and current line and handing it to the window registry by name.
 * Fatura_Kolon_Sec decides by column name and settings which look-up applies; the helpers above it
 * either just show data or put the chosen value into the current line through yaz. Such a change
 * stays pending in the line dataset, since nothing here posts it. The remaining functions open
 * movement, price, total and quota windows. No state is kept between calls: the header and line
 * datasets of the document hold it all.
 */
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Kolon.h"

#include <QDialog>
#include <QSqlQuery>
#include <QVariantMap>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "data/Ticari_Belge.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/WindowRegistry.h"

namespace {

// Switches are compared with exactly this text, so an empty setting or another spelling counts as
// off.
const QString kTrue = QStringLiteral("True");

// Only fills the request; the caller adds its own values and then runs it with windows::exec.
WindowRequest modal(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

// The lines have a current row (one being typed counts).
bool satirVar(Dataset& s) { return s.active() && (!s.isEmpty() || s.editing()); }

// The chosen value of a list picker: the field of a row it hands back whole,
// else the value itself.
QString secilen(const QVariant& chosen, const QString& field) {
  // A picker may answer with a whole row as a map or with a bare value; field matters only for the
  // map.
  if (chosen.type() == QVariant::Map) {
    const QVariantMap row = chosen.toMap();
    // QVariantMap finds keys by exact case, so the keys are walked instead: a row keyed "SERI_NO"
    // still answers for "Seri_no".
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key().compare(field, Qt::CaseInsensitive) == 0) return it.value().toString();
    // A row without the field gives empty text, which the customer branch of Fatura_Kolon_Sec
    // takes as the sign to read the code from Musteri.
    return {};
  }
  return chosen.toString();
}

// A one-column list over a statement, every parameter bound.
WindowRequest liste(const QString& sql, const QVariantMap& params, const QString& field, const QString& title,
                    const QString& caption, QWidget* owner) {
  WindowRequest r = modal(QStringLiteral("TFormDeReAra"), owner);
  r.caption = caption;
  r.askedBy = caption;
  r.dataField = field;
  // Statement and values travel separately, so a customer number or code is never pasted into the
  // SQL text.
  r.extra.insert(QStringLiteral("sql"), sql);
  r.extra.insert(QStringLiteral("params"), params);
  r.extra.insert(QStringLiteral("columnTitle"), title);
  return r;
}

// Changes the current row without posting it: saving, and the checks that go with it, stay with
// whoever posts the line.
void yaz(Dataset& s, const QString& field, const QVariant& value) {
  // A row already being typed keeps its edit, and two calls in a row, as for A_Firma_Kodu and
  // A_Firma_Adi, share a single one.
  if (!s.editing()) s.edit();
  s.field(field).setValue(value);
}

// "Fiyat" under Sistem.Firma_Bazli_Fiyat_Ayari: the item's last purchases
// from the invoice's party, a view.
void firmaAlislari(Ticari_Belge& b, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  WindowRequest r = modal(QStringLiteral("TFormFirma_Alis_Bilgisi"), owner);
  // The key serves again as :Mal_Kodu below, so the window and its list speak of the same item.
  r.key = textOf(b.TableSatis_Alt_Irs, QStringLiteral("Mal_Kodu"));
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));
  // Musteri_no carries the Cari_Kod here, not a customer number: the statement compares it with
  // A_Firma_Kodu, the column into which the customer picker writes the Cari_Kod.
  r.extra.insert(QStringLiteral("Musteri_no"), cari);
  r.extra.insert(QStringLiteral("Cari_Kod"), cari);
  // The last ten purchases of the item from the party, newest first.
  r.extra.insert(QStringLiteral("sql"),
                 QStringLiteral("Select Tarih,Mal_Kodu,Mal_Adi,Fiyat,Fiyat_Kur,Kdv_Dahil,"
                                "Miktar,Kdv_O,TLTutar,Kalan_Kdvsiz_Kendi "
                                "From Satis_Alt Where (Islem_Turu=:Islem_Turu1 or Islem_Turu=:Islem_Turu2) "
                                "and A_Firma_Kodu=:Musteri_no and Mal_Kodu=:Mal_Kodu Order By Tarih Desc Limit 10"));
  r.extra.insert(QStringLiteral("params"),
                 QVariantMap{{QStringLiteral("Islem_Turu1"), QStringLiteral("Alış")},
                             {QStringLiteral("Islem_Turu2"), QStringLiteral("Faturalı Alış")},
                             {QStringLiteral("Musteri_no"), cari},
                             {QStringLiteral("Mal_Kodu"), r.key}});
  const QString ad = textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') + textOf(h, QStringLiteral("Soyad"));
  r.extra.insert(QStringLiteral("Ad"), ad);
  r.extra.insert(QStringLiteral("Telefon"), textOf(h, QStringLiteral("Telefon")));
  windows::exec(r);
}

// The invoiced stock of the line's item in a two-row table, a view.
void faturaliKalan(Ticari_Belge& b, QWidget* owner) {
  Dataset& s = b.TableSatis_Alt_Irs;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  // Counts the item over all stored invoices, not just the open one.
  const Faturali_Stok f = Faturali_Kalan(b, kod);
  WindowRequest r = modal(QStringLiteral("TFormPesin_Ekran"), owner);
  r.caption = kod + QLatin1Char(' ') + textOf(s, QStringLiteral("Mal_Adi")) + QStringLiteral(" Kalan Ürün");
  r.askedBy = QStringLiteral("Kalan Ürün");
  r.extra.insert(QStringLiteral("titles"), QStringList{QStringLiteral("Giren"), QStringLiteral("Çıkan"),
                                                       QStringLiteral("Kalan"), QStringLiteral("Birim")});
  // One row in the order of the titles: 120 in and 45 out show 75 as the rest. The rest turns
  // negative when more was invoiced out than in.
  r.extra.insert(QStringLiteral("table"),
                 QVariantList{QStringList{displayformat::formatNumber(Miktar_Formati, f.giren),
                                          displayformat::formatNumber(Miktar_Formati, f.cikan),
                                          displayformat::formatNumber(Miktar_Formati, f.giren - f.cikan), f.birim}});
  r.extra.insert(QStringLiteral("okOnly"), true);
  windows::exec(r);
}

// The archive numbers the invoice's customer has on his other invoices.
void arsivNumarasi(Ticari_Belge& b, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  // Islem_no keeps the open invoice's own lines out, the two Seri_no tests drop missing and blank
  // numbers, and the like leaves out those beginning with m.
  WindowRequest r = liste(QStringLiteral("Select Seri_no,Mal_Kodu,Mal_Adi,Tarih From Satis_Alt "
                                         "Where Musteri_no=:Musteri_No "
                                         "and not(Seri_No is null) and Seri_no<>:Seri_no "
                                         "and Islem_no<>:Islem_no "
                                         "and not (Seri_no like 'm%') "
                                         "Order By Tarih"),
                          {{QStringLiteral("Musteri_No"), textOf(h, QStringLiteral("Musteri_No"))},
                           // An empty text, not NULL: NULL would compare to nothing.
                           {QStringLiteral("Seri_no"), QStringLiteral("")},
                           {QStringLiteral("Islem_no"), b.kayitNo()}},
                          QStringLiteral("Seri_no"), QStringLiteral("Arşiv No"), QStringLiteral("Arşiv Numarası Ara"),
                          owner);
  QVariant chosen;
  // Nothing has been written yet, so a cancelled picker leaves the line as it was and does not
  // even put it in edit.
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QString no = secilen(chosen, QStringLiteral("Seri_no"));
  const QString kod = secilen(chosen, QStringLiteral("Mal_Kodu"));
  yaz(s, QStringLiteral("Seri_No"), no);
  // A line without an item takes the archived line's item (the item code
  // entry fills it).
  if (textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() && !kod.isEmpty()) yaz(s, QStringLiteral("Mal_Kodu"), kod);
}

// An account code of the chart for the column: only a full code is taken.
void muhasebeKodu(Dataset& s, const QString& alan, QWidget* owner) {
  // Empty text means no code was taken and the column keeps its value, so an account code cannot
  // be cleared through this picker.
  const QString kod = pickAccountCode(owner);
  if (!kod.isEmpty()) yaz(s, alan, kod);
}

}  // namespace

// True means the column was dealt with here, even if no dialog came up because there was no
// current line or it may not change, or if the user cancelled. False leaves the column to the
// caller. The two views are tested first, as they write nothing and need no leave from
// yazilabilir.
bool Fatura_Kolon_Sec(Ticari_Belge& b, QWidget* owner, const QString& alan, const std::function<bool()>& yazilabilir) {
  const auto is = [&alan](const char* name) { return alan.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  const bool satir = satirVar(s);

  // With the switch off, Fiyat falls through to the test of yazan below and is answered with
  // false.
  if (is("Fiyat") && setting(QStringLiteral("Firma_Bazli_Fiyat_Ayari")) == kTrue) {
    if (satir) firmaAlislari(b, owner);
    return true;
  }
  // The voucher kind has to contain "Fatura" in this very case; on any other kind the quantity
  // column is not taken here.
  if (is("Miktar") && setting(QStringLiteral("Kalan_Urunu_Fis_Ayar")) == kTrue &&
      textOf(h, QStringLiteral("Fis_Turu")).contains(QStringLiteral("Fatura"))) {
    if (satir) faturaliKalan(b, owner);
    return true;
  }
  // Both sides are upper-cased before the comparison. The test for an empty setting is needed:
  // without it, an unset condition would match a header whose Ozel_Kod is empty too.
  const QString sart = setting(QStringLiteral("Arsiv_No_Sarti")).toUpper();
  const bool arsiv = is("Seri_No") && !sart.isEmpty() && sart == textOf(h, QStringLiteral("Ozel_Kod")).toUpper();
  // Collects the columns whose pickers write into the line; a column missing from this list never
  // reaches its branch below.
  const bool yazan = arsiv || is("A_Firma_Adi") || is("A_Firma_Kodu") || is("Kdv_Muh_Kod") || is("Krs_Muh_Kod") ||
                     is("Personel");
  if (!yazan) return false;
  // Asked before a dialog opens, so the user does not choose a value that could not be stored. A
  // missing yazilabilir counts as permission, and it is not called at all without a current line.
  if (!satir || (yazilabilir && !yazilabilir())) return true;

  if (arsiv) {
    arsivNumarasi(b, owner);
  } else if (is("A_Firma_Adi") || is("A_Firma_Kodu")) {
    WindowRequest r = modal(QStringLiteral("TFormMusAra"), owner);
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return true;
    // The customer's account code and name: from the chosen row, else read
    // by his number.
    QString cariKod = secilen(chosen, QStringLiteral("Cari_Kod"));
    QString ad = secilen(chosen, QStringLiteral("Ad"));
    // When the answer lacks the account code, both code and name are taken from Musteri, replacing
    // a name the row may have brought.
    if (cariKod.isEmpty()) {
      Connection& c = b.connection();
      QSqlQuery& q = c.run(QStringLiteral("Select Cari_Kod, Ad From Musteri Where Musteri_No=:no"),
                           {{QStringLiteral("no"), secilen(chosen, QStringLiteral("Musteri_No"))}});
      const bool var = q.next();
      cariKod = var ? q.value(0).toString() : QString();
      ad = var ? q.value(1).toString() : QString();
      // The values are copied out before the query is given back, and the release stands ahead of
      // the early return so that both ways out pass it.
      c.release(q);
      // An unknown customer number leaves the line's code and name untouched.
      if (!var) return true;
    }
    yaz(s, QStringLiteral("A_Firma_Kodu"), cariKod);
    yaz(s, QStringLiteral("A_Firma_Adi"), ad);
  } else if (is("Kdv_Muh_Kod") || is("Krs_Muh_Kod")) {
    // The column's own spelling is passed rather than alan, which may differ in case.
    muhasebeKodu(s, is("Kdv_Muh_Kod") ? QStringLiteral("Kdv_Muh_Kod") : QStringLiteral("Krs_Muh_Kod"), owner);
  } else if (is("Personel")) {
    WindowRequest r = liste(QStringLiteral("Select * From Eleman Order By Eleman_Kodu"), {},
                            QStringLiteral("Eleman_Kodu"), QStringLiteral("Personel No"),
                            QStringLiteral("Personel Ara"), owner);
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return true;
    yaz(s, QStringLiteral("Personel"), secilen(chosen, QStringLiteral("Eleman_Kodu")));
  }
  return true;
}

// Runs one statement twice, first for "Giriş", then for "Çıkış", and fills one side of the result
// each time. An item without invoiced movements comes back with 0 and 0 but still with its unit.
Faturali_Stok Faturali_Kalan(Ticari_Belge& b, const QString& malKodu) {
  Faturali_Stok f;
  Connection& c = b.connection();
  for (const bool giris : {true, false}) {
    // Each line quantity is multiplied by its unit's factor from Birim: 3 boxes of 12 add 36. The
    // tables are joined strictly, so a line whose unit has no Birim row for the item is not
    // counted.
    QSqlQuery& q = c.run(QStringLiteral("Select Stok.Mal_Kodu,Sum(Satis_Alt.Miktar*Birim.Miktar) As Miktar,"
                                        "Stok.Birim from Stok,Satis_Alt,Satis_Islem,Birim "
                                        "Where Satis_Alt.Mal_Kodu=Stok.Mal_Kodu and "
                                        "Satis_Alt.Islem_No=Satis_Islem.Kayit_No "
                                        "and Satis_Alt.Mal_Kodu=Birim.Mal_Kodu "
                                        "and Satis_Alt.Miktar_Birim=Birim.Birim "
                                        "and Satis_Islem.Fis_Turu like '%Fatura' "
                                        "and Satis_Alt.Genel_Islem=:Genel_Islem "
                                        "and Stok.Mal_Kodu=:Mal_Kodu "
                                        "Group by Stok.Mal_Kodu,Stok.Birim"),
                         {{QStringLiteral("Genel_Islem"), giris ? QStringLiteral("Giriş") : QStringLiteral("Çıkış")},
                          {QStringLiteral("Mal_Kodu"), malKodu}});
    // A direction without movements gives no row because of the Group by, and its sum keeps the
    // initial 0.
    if (q.next()) {
      (giris ? f.giren : f.cikan) = q.value(1).toDouble();
      f.birim = q.value(2).toString();
    }
    c.release(q);
  }
  // Reached when neither pass found a row; the unit then comes straight from the stock card.
  if (f.birim.isEmpty())
    f.birim = c.scalar(QStringLiteral("Select Birim From Stok Where Mal_Kodu=:k"), {{QStringLiteral("k"), malKodu}})
                  .toString();
  return f;
}

void Hareket_Ac(Ticari_Belge& b, Hareket_Turu tur, QWidget* owner) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!satirVar(s)) return;
  // The rows stand in the order of Hareket_Turu, whose value is the index: Grup is 1 and takes the
  // second row. A new or moved enum value needs the same change here, or the index points to a
  // wrong row or past the end.
  const struct {
    const char* caption;
    const char* lineField;
    const char* keyField;
    const char* masterField;
  } gorunum[] = {{"Stok Hareketi", "Mal_Kodu", "Mal_Kodu", "Mal_Kodu"},
                 {"Grup Hareketi", "Grup", "Grup", "Mal_Grup"},
                 {"Depo Hareketi", "Depo", "Depo", "Depo"}};
  const auto& g = gorunum[int(tur)];
  WindowRequest r{QStringLiteral("TFormHareket")};
  r.owner = owner;
  r.caption = QString::fromUtf8(g.caption);
  r.askedBy = r.caption;
  // The value is read from the line at the moment of opening, including one typed but not yet
  // saved.
  r.key = textOf(s, QString::fromLatin1(g.lineField));
  r.extra.insert(QStringLiteral("keyField"), QString::fromLatin1(g.keyField));
  r.extra.insert(QStringLiteral("masterField"), QString::fromLatin1(g.masterField));
  r.extra.insert(QStringLiteral("reuse"), true);
  windows::open(r);
}

// Without a current line nothing opens; otherwise the item code is passed as it stands in the row,
// saved or not.
void Hareketini_Goster(Ticari_Belge& b, QWidget* owner) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!satirVar(s)) return;
  WindowRequest r{QStringLiteral("TFormStok_Takip")};
  r.owner = owner;
  r.mode = QStringLiteral("Stok Koduna Göre");
  r.askedBy = QStringLiteral("Hareketini Göster");
  r.key = textOf(s, QStringLiteral("Mal_Kodu"));
  windows::open(r);
}

void En_Iyi_Alis(Ticari_Belge& b, QWidget* owner) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!satirVar(s)) return;
  WindowRequest r = modal(QStringLiteral("TFormFiyat_Bilgisi"), owner);
  // The window receives the live line dataset, not a copy, so it sees the row the user stands on.
  r.dataSource = &s;
  windows::exec(r);
}

void Urun_Toplamlari(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& b = fatura.belge;
  // An invoice without a record number has no stored lines to sum.
  if (b.kayitNo() <= 0) return;
  Connection& c = b.connection();
  // The sums come from the database, so changes still in edit are not in them. The unit is part of
  // the grouping because quantities in different units cannot be added: 5 pieces and 2 boxes of
  // one item stay two rows.
  QSqlQuery& q = c.run(QStringLiteral("Select Mal_Kodu,Mal_Adi,Sum(Miktar) As Miktar,Miktar_Birim,"
                                      "Sum(TLTutar) As TLTutar,Sum(Kalan) As Kalan From Satis_Alt "
                                      "Where Islem_no=:Islem_no "
                                      "Group By Mal_Kodu,Mal_Adi,Miktar_Birim "
                                      "Order By Mal_Kodu,Mal_Adi,Miktar_Birim"),
                       {{QStringLiteral("Islem_no"), b.kayitNo()}});
  QVariantList rows;
  while (q.next())
    rows.append(QStringList{q.value(0).toString(), q.value(1).toString(),
                            displayformat::formatNumber(Miktar_Formati, q.value(2).toDouble()),
                            displayformat::formatNumber(Fiyat_Formati, q.value(5).toDouble()) + Yerel_Para_Kodu});
  // The rows are finished text by now, so the query is not held while the modal window waits for
  // the user.
  c.release(q);
  WindowRequest r = modal(QStringLiteral("TFormUretilen_Urun"), owner);
  r.caption = QStringLiteral("Faturadaki Ürünler");
  r.askedBy = QStringLiteral("Faturadaki Ürün Toplamları");
  r.key = b.kayitNo();
  r.extra.insert(QStringLiteral("rows"), rows);
  r.extra.insert(QStringLiteral("readOnly"), true);
  // Passed as a bare pointer: the receiver must cast it back to exactly Fatura_Belgesi*, and may
  // use it only while this modal call runs.
  r.extra.insert(QStringLiteral("Fatura_Belgesi"), QVariant::fromValue(static_cast<void*>(&fatura)));
  windows::exec(r);
}

void Stok_Kota_Kontrolu(Ticari_Belge& b, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  WindowRequest r = modal(QStringLiteral("TFormEn_Iyi_Alis"), owner);
  r.caption = QStringLiteral("Stok Kota Tablosu");
  r.askedBy = QStringLiteral("Stok Kota Kontrolü");
  r.key = b.kayitNo();
  // A closed header is not read; the window then gets an empty account code.
  r.extra.insert(QStringLiteral("Cari_Kod"), h.active() ? textOf(h, QStringLiteral("Cari_Kod")) : QString());
  windows::exec(r);
}
