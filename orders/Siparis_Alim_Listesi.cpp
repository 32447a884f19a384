/*
 * Builds a list of what to buy and carries it into an open order. The filter fields become a
 * Siparis_Alim_Filtresi, Siparis_Listesi_Secimi turns that into one SELECT with bound values, and
 * Siparis_Listesi_Hazirla stores its rows in Siparis_Raporu_Hazirla under the workstation's name.
 * The window then reads those stored rows back, so the user can change the suggested quantities,
 * delete rows, print or export them, and reopen the same list later without building it again.
 * Siparise_Aktar finally appends the stored rows to the bound order in one transaction. Each
 * workstation name has one list, and a new build replaces it.
 */
#include "orders/Siparis_Alim_Listesi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "common/StokRaporKriter.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SharedWindows.h"
#include "data/StockLocks.h"
#include "data/StockPick.h"
#include "data/Ticari_Belge.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

// The window opened last. The constructor sets it, and the destructor clears it only while it
// still points to the window being destroyed.
TFormSiparis_Alim_Listesi* FormSiparis_Alim_Listesi = nullptr;

// The comparisons the two quantity filters offer. The first entry means no filter, and the code
// recognises it by its place through first(), so it must stay in front. The others go into the SQL
// text as they stand, so an entry added here must be a valid SQL operator.
const QStringList& Siparis_Alim_Operatorleri() {
  static const QStringList ops = {QStringLiteral("Hepsi"), QStringLiteral("="), QStringLiteral("<="),
                                  QStringLiteral(">="),    QStringLiteral("<"), QStringLiteral(">"),
                                  QStringLiteral("<>")};
  return ops;
}

namespace {

// The flags are stored as text, so these are compared as strings: this one with Satis_Alt.Stok,
// the next with Satis_Islem.Kalan_Banka.
const QString kSuggestionStockLine = QStringLiteral("EVET");
const QString kSuggestionNotCancelled = QStringLiteral("False");

// The kinds whose lines count as sold, and as bought.
QStringList suggestionSaleKinds() {
  return {Islem_Toptan_Satis, Islem_Perakende_Satis, Islem_Faturali_Perakende_Satis, Islem_Express_Kasa,
          Islem_Faturali_Toptan_Satis};
}
QStringList suggestionPurchaseKinds() { return {Islem_Alis, Islem_Faturali_Alis}; }

// ":<prefix>0, :<prefix>1, ..." for the kinds, each bound.
QString boundKindList(const QStringList& kinds, const QString& prefix, SqlParams& params) {
  // For two kinds and the prefix "A_Tur" this returns ":A_Tur0, :A_Tur1" and appends the
  // parameters A_Tur0 and A_Tur1. Each use within one statement needs a prefix of its own, or two
  // lists would share parameter names.
  QStringList marks;
  for (int i = 0; i < kinds.size(); ++i) {
    const QString name = prefix + QString::number(i);
    marks << QLatin1Char(':') + name;
    params.append({name, kinds.at(i)});
  }
  return marks.join(QStringLiteral(", "));
}

// A line quantity in base units summed over the item's lines of the kinds:
// a line whose unit has no row of its item is left out.
QString suggestionMovedQuantity(const QString& kinds, const QString& dateFrom, const QString& dateTo) {
  // A subquery tied to the outer query's Stok row, so it works only inside a SELECT that has Stok
  // in its FROM, and the caller binds :Evet and :Iptal_Degil. A line of 3 boxes with 12 pieces in
  // a box counts as 36. An item without a matching line gives NULL, not 0, because that is what
  // SUM returns over no rows.
  QString sql = QStringLiteral(
                    "(SELECT SUM(Satis_Alt.Miktar*Birim.Miktar) FROM Satis_Alt, Birim, Satis_Islem"
                    " WHERE Satis_Alt.Mal_Kodu=Stok.Mal_Kodu AND Satis_Alt.Miktar_Birim=Birim.Birim"
                    " AND Satis_Alt.Mal_Kodu=Birim.Mal_Kodu AND Satis_Alt.Stok=:Evet"
                    " AND Satis_Islem.Kalan_Banka=:Iptal_Degil AND Satis_Islem.Kayit_No=Satis_Alt.Islem_No"
                    " AND Satis_Islem.Islem_Turu IN (%1)")
                    .arg(kinds);
  // dateFrom and dateTo are parameter names, not dates. An empty dateFrom leaves the period out,
  // and the sum then covers the item's whole history.
  if (!dateFrom.isEmpty())
    sql += QStringLiteral(" AND Satis_Islem.Tarih>=:%1 AND Satis_Islem.Tarih<=:%2").arg(dateFrom, dateTo);
  return sql + QLatin1Char(')');
}

QString suggestionQuantityText(double value) {
  // Without a configured quantity format the number is written with up to 15 significant digits
  // and no trailing zeros, so 1 appears as "1".
  if (Miktar_Formati.isEmpty()) return QString::number(value, 'g', 15);
  return displayformat::formatNumber(Miktar_Formati, value);
}

}  // namespace

// Returns the SELECT and appends its parameters to p; nothing is run here. The selected columns
// match the INSERT list in Siparis_Listesi_Hazirla by position alone, so a column added, removed
// or moved in one must be changed the same way in the other.
QString Siparis_Listesi_Secimi(const Siparis_Alim_Filtresi& f, const QString& bilgisayar, SqlParams& p) {
  const QStringList& ops = Siparis_Alim_Operatorleri();
  // The operators are pasted into the SQL text further down, so one outside the fixed list is
  // refused before anything is built.
  for (const QString* op : {&f.kalanOperatoru, &f.cikanOperatoru})
    if (!ops.contains(*op)) throw UserError(QStringLiteral("Geçersiz karşılaştırma: %1").arg(*op));
  p.append({QStringLiteral("Bilgisayar_Adi"), bilgisayar});
  p.append({QStringLiteral("Evet"), kSuggestionStockLine});
  p.append({QStringLiteral("Iptal_Degil"), kSuggestionNotCancelled});
  // "True" is bound once and serves two tests: it marks a stock card as out of use, and it marks
  // an order given to a supplier as cancelled.
  p.append({QStringLiteral("Kullanim_Disi"), QStringLiteral("True")});
  p.append({QStringLiteral("Verilen"), Islem_Verilen_Siparis});
  const QString satis = boundKindList(suggestionSaleKinds(), QStringLiteral("S_Tur"), p);
  const QString alis = boundKindList(suggestionPurchaseKinds(), QStringLiteral("A_Tur"), p);
  // The critical level less the stock left less what suppliers still owe. With a critical level of
  // 10, 3 in stock and 4 on order it gives 3; with 9 on order it gives -2, which the CASE below
  // turns into 0. COALESCE is needed because an item without an open order has no KI12 row, and a
  // NULL there would make the whole result NULL.
  const QString onerilen = QStringLiteral("(Stok.Kritik-Stok.Kalan_Mal-COALESCE(KI12.Sip_Kr_Miktar, 0))");
  // The satis and alis sums take the period's parameter names only when the date filter is on. The
  // D12 columns come from the last purchase and are NULL for an item without one. If that purchase
  // holds the item on two lines, the join yields two rows for it, which Siparise_Aktar can reduce
  // to one.
  QString sql = QStringLiteral(
                    "SELECT :Bilgisayar_Adi, Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Mal_Grubu, Stok.Birim,"
                    " D12.Musteri_No, D12.Ad, D12.Soyad, D12.Tarih,"
                    " (CASE WHEN %1<0 THEN 0 ELSE %1 END), %2, %3,"
                    " Stok.Cikan_Mal, Stok.Gelen_Mal, Stok.Kalan_Mal, Stok.Kritik,"
                    " Stok.Alis_Fiyat1, D12.Indirim_Kur, D12.Indirim_Turu, D12.Indirim,"
                    " KI12.Sip_Kr_Miktar, Stok.Alis_Kur1, D12.Fiyat_Kur, D12.Fiyat")
                    .arg(onerilen,
                         suggestionMovedQuantity(satis, f.tarih ? QStringLiteral("S_Tarih1") : QString(),
                                                 QStringLiteral("S_Tarih2")),
                         suggestionMovedQuantity(alis, f.tarih ? QStringLiteral("A_Tarih1") : QString(),
                                                 QStringLiteral("A_Tarih2")));
  // The last purchase: the lines of the item on the document the card
  // names, of a document not cancelled, with its account's card.
  sql += QStringLiteral(
      " FROM Stok LEFT OUTER JOIN"
      " (SELECT Musteri.Musteri_No, Musteri.Cari_Kod, Musteri.Ad, Musteri.Soyad, Satis_Islem.Kayit_No,"
      " Satis_Islem.Tarih, Satis_Alt.Fiyat, Satis_Alt.Fiyat_Kur, Satis_Alt.Indirim_Turu, Satis_Alt.Indirim,"
      " Satis_Alt.Indirim_Kur, Satis_Alt.Mal_Kodu FROM Satis_Islem, Satis_Alt, Musteri"
      " WHERE Satis_Alt.Islem_No=Satis_Islem.Kayit_No AND Satis_Islem.Musteri_No=Musteri.Musteri_No"
      " AND Satis_Alt.Stok=:Evet AND Satis_Islem.Kalan_Banka=:Iptal_Degil) D12"
      " ON Stok.Son_Alis_Kayit_No=D12.Kayit_No AND Stok.Mal_Kodu=D12.Mal_Kodu");
  // What is still open on orders given to suppliers (not cancelled), in
  // base units: ordered less delivered.
  sql += QStringLiteral(
      " LEFT JOIN"
      " (SELECT Satis_Alt.Mal_Kodu, SUM((Satis_Alt.Miktar-COALESCE(Satis_Alt.Iade, 0))*Birim.Miktar) AS Sip_Kr_Miktar"
      " FROM Satis_Alt, Birim, Satis_Islem WHERE Satis_Alt.Mal_Kodu=Birim.Mal_Kodu"
      " AND Satis_Alt.Miktar_Birim=Birim.Birim AND Satis_Alt.Islem_Turu=:Verilen"
      " AND Satis_Islem.Kayit_No=Satis_Alt.Islem_No AND COALESCE(Satis_Islem.Kalan_Banka, :Iptal_Degil)<>:Kullanim_Disi"
      " GROUP BY Satis_Alt.Mal_Kodu) KI12"
      " ON Stok.Mal_Kodu=KI12.Mal_Kodu");
  // A card is out of use only when it says so ("True"); one that never
  // said anything is listed.
  sql += QStringLiteral(" WHERE (Stok.Kullanilmiyan IS NULL OR Stok.Kullanilmiyan<>:Kullanim_Disi)");
  // Adds one end of a range. An empty value adds neither the condition nor its parameter, so a
  // range may be open on either side: with only urunKodu1 filled, the list runs from that code to
  // the last one.
  const auto range = [&](const QString& value, const char* column, const char* op, const char* name) {
    if (value.isEmpty()) return;
    sql += QStringLiteral(" AND %1%2:%3").arg(QLatin1String(column), QLatin1String(op), QLatin1String(name));
    p.append({QString::fromLatin1(name), value});
  };
  range(f.urunKodu1, "Stok.Mal_Kodu", ">=", "Kod1");
  range(f.urunKodu2, "Stok.Mal_Kodu", "<=", "Kod2");
  range(f.grup1, "Stok.Mal_Grubu", ">=", "Grup1");
  range(f.grup2, "Stok.Mal_Grubu", "<=", "Grup2");
  // The account is the one of the last purchase. As D12 is NULL for an item never bought, filling
  // either end of this range also drops such items from the list.
  range(f.cariKod1, "D12.Cari_Kod", ">=", "Cari1");
  range(f.cariKod2, "D12.Cari_Kod", "<=", "Cari2");
  range(f.marka1, "Stok.Marka", ">=", "Marka1");
  range(f.marka2, "Stok.Marka", "<=", "Marka2");
  // The second condition keeps out cards without a critical level; otherwise an item with 0 in
  // stock and 0 as its level would count as having fallen to it.
  if (f.kritikAltinda) sql += QStringLiteral(" AND ((Stok.Kalan_Mal<=Stok.Kritik) AND (Stok.Kritik>0))");
  // The operator is one of the fixed list, never the user's text.
  if (f.kalanOperatoru != ops.first()) {
    // Only the operator is inserted as text; the quantity is bound. With "<=" the condition reads
    // Stok.Kalan_Mal<=:Kalan_Miktari.
    sql += QStringLiteral(" AND Stok.Kalan_Mal%1:Kalan_Miktari").arg(f.kalanOperatoru);
    p.append({QStringLiteral("Kalan_Miktari"), f.kalanMiktari});
  }
  if (f.cikanOperatoru != ops.first()) {
    // This compares the total kept on the stock card, not the quantity sold within the chosen
    // period, even when the date filter is on.
    sql += QStringLiteral(" AND Stok.Cikan_Mal%1:Cikan_Miktari").arg(f.cikanOperatoru);
    p.append({QStringLiteral("Cikan_Miktari"), f.cikanMiktari});
  }
  if (f.tarih) {
    // With dates given, the list is also narrowed to items sold in the period; one that was only
    // bought in it does not appear. The kinds are bound a second time under T_Tur because S_Tur is
    // already taken in the same statement.
    const QString satilan = boundKindList(suggestionSaleKinds(), QStringLiteral("T_Tur"), p);
    sql += QStringLiteral(
               " AND Stok.Mal_Kodu IN (SELECT Satis_Alt.Mal_Kodu FROM Satis_Alt, Satis_Islem"
               " WHERE Satis_Islem.Kayit_No=Satis_Alt.Islem_No AND Satis_Islem.Islem_Turu IN (%1)"
               " AND Satis_Islem.Tarih>=:Tarih1 AND Satis_Islem.Tarih<=:Tarih2"
               " AND Satis_Alt.Stok=:Evet AND Satis_Islem.Kalan_Banka=:Iptal_Degil)")
               .arg(satilan);
    const QDateTime t1(f.tarih1, QTime(0, 0)), t2(f.tarih2, QTime(0, 0));
    // The same two dates are bound under three pairs of names: for this condition, for the
    // purchase sum and for the sale sum. The names occur in the text only when the date filter is
    // on, so they are bound only here.
    for (const char* name : {"Tarih1", "A_Tarih1", "S_Tarih1"}) p.append({QString::fromLatin1(name), t1});
    for (const char* name : {"Tarih2", "A_Tarih2", "S_Tarih2"}) p.append({QString::fromLatin1(name), t2});
  }
  return sql;
}

// Replaces this workstation's stored list and returns the number of rows written, 0 when no item
// fits. Lists of other workstations are left alone, because both the DELETE and the inserted rows
// carry the name in bilgisayar.
int Siparis_Listesi_Hazirla(Connection& c, const Siparis_Alim_Filtresi& filtre, const QString& bilgisayar) {
  SqlParams params;
  // The text is built before the transaction starts, so an invalid operator throws while the old
  // list is still in place.
  const QString select = Siparis_Listesi_Secimi(filtre, bilgisayar, params);
  // The DELETE and the INSERT belong together: if the INSERT fails, the transaction is not
  // committed and the previous list stays.
  Transaction t(c);
  c.exec(QStringLiteral("DELETE FROM Siparis_Raporu_Hazirla WHERE Bilgisayar_Adi=:Bilgisayar_Adi"),
         {{QStringLiteral("Bilgisayar_Adi"), bilgisayar}});
  // The names here and the SELECT's columns pair up by position. Some names differ from their
  // source: Son_Alinan_Firma_Tipi receives the account's Soyad, T_Satilan the card's Cikan_Mal,
  // and Satilan the sum over the sale lines.
  const int rows =
      c.exec(QStringLiteral("INSERT INTO Siparis_Raporu_Hazirla (Bilgisayar_Adi,"
                            " Mal_Kodu, Mal_Adi, Mal_Grubu, Birim, Son_Alinan_Firma,"
                            " Son_Alinan_Firma_Adi, Son_Alinan_Firma_Tipi, Alinan_Tarih, Onerilen, Satilan,"
                            " Alinan, T_Satilan, T_Alinan, Kalan, Kritik, Alis_Fiyati, Isk_Doviz, Isk_Turu,"
                            " iskonto, Krsiz_Sip, Doviz, S_Doviz, S_Alis_Fiyati) ") +
                 select,
             params);
  t.commit();
  return rows;
}

// The caller binds Bilgisayar_Adi. With onlySuggested, rows whose suggestion is 0 or NULL are left
// out. Kayit_no comes last in the order so that two rows of the same item keep a fixed sequence.
QString Siparis_Listesi_Okuma(bool onlySuggested) {
  return QStringLiteral("SELECT * FROM Siparis_Raporu_Hazirla WHERE Bilgisayar_Adi=:Bilgisayar_Adi") +
         (onlySuggested ? QStringLiteral(" AND Onerilen>0") : QString()) + QStringLiteral(" ORDER BY ") +
         Dialect::orderKey(QStringLiteral("Mal_Grubu")) + QStringLiteral(", Mal_Kodu, Kayit_no");
}

// Appends the list's rows to the order and returns how many lines were added. It works in three
// stages: save what is pending on the order, copy the rows to be taken into memory, then write
// them in one transaction. It returns 0 without writing a line when the list or the order is not
// open, the order cannot be saved, or no row qualifies.
int Siparise_Aktar(Ticari_Belge& belge, Dataset& list, const Siparis_Aktarim_Secenekleri& o) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!list.active() || !h.active() || h.isEmpty()) return 0;
  // What is typed on the order is saved first, outside the run.
  if (!belge.Baslik_Kaydet_Kontrol() || !belge.Satir_Kaydet_Kontrol() || belge.kayitNo() <= 0) return 0;
  if (!s.active()) s.open();

  // A copy of one list row. The rows are gathered before the transaction starts, so the locks are
  // not held while the list is read, and the item codes are known in full when the stock is
  // locked.
  struct Satir {
    QString kod, birim, fiyatKur, iskTuru, iskKur;
    double onerilen, fiyat, iskonto;
    bool sonAlis;
  };
  QVector<Satir> satirlar;
  // The items already on the order, joined below by each row taken from the list. Codes are
  // compared in Turkish upper case, so two spellings that differ only in case count as one item.
  QSet<QString> siparistekiler;
  for (s.first(); !s.eof(); s.next()) siparistekiler.insert(turkish::toUpper(textOf(s, QStringLiteral("Mal_Kodu"))));
  QStringList kodlar;
  // This walk leaves the list's cursor at its end. A caller that goes on showing the list must put
  // the cursor back itself, as BitBtn7Click does after a failure.
  for (list.first(); !list.eof(); list.next()) {
    Satir r;
    r.kod = textOf(list, QStringLiteral("Mal_Kodu"));
    r.birim = textOf(list, QStringLiteral("Birim"));
    r.onerilen = numberOf(list, QStringLiteral("Onerilen"));
    r.fiyat = numberOf(list, QStringLiteral("S_Alis_Fiyati"));
    r.fiyatKur = textOf(list, QStringLiteral("S_Doviz"));
    r.iskTuru = textOf(list, QStringLiteral("Isk_Turu"));
    r.iskonto = numberOf(list, QStringLiteral("iskonto"));
    r.iskKur = textOf(list, QStringLiteral("Isk_Doviz"));
    // A purchase date or a purchase currency shows that the list found a last purchase for the
    // item. Without one, the price and discount columns hold nothing worth copying.
    r.sonAlis = !valueOf(list, QStringLiteral("Alinan_Tarih")).isNull() || !r.fiyatKur.isEmpty();
    if (r.kod.isEmpty()) continue;
    // When suggested quantities are being transferred, a row with 0 is skipped. The user can
    // therefore take an item out of the transfer by typing 0 in the grid instead of deleting the
    // row.
    if (o.onerilen && r.onerilen == 0) continue;
    const QString anahtar = turkish::toUpper(r.kod);
    // An item is skipped if the order already has it or an earlier row brought it. With A on the
    // order and the list holding A, B, B, one line for B is added. Since the code is entered in
    // the set only after these tests, a row skipped for its 0 does not block a later row of the
    // same item.
    if (o.mukerrer && siparistekiler.contains(anahtar)) continue;
    siparistekiler.insert(anahtar);
    satirlar << r;
    kodlar << r.kod;
  }
  // Leaves before the transaction, so no locks are taken for nothing.
  if (satirlar.isEmpty()) return 0;

  Connection& c = belge.connection();
  int yazilan = 0;
  try {
    Transaction t(c);
    // The order's row, then every item at once, in the order all share.
    belge.Baslik_Kilitle();
    // The stock rows of the whole run are locked in one call. Locking them one by one in the
    // list's sequence could deadlock with another workstation that takes the same items in a
    // different sequence.
    lockStockItems(c, kodlar);
    {
      // Covers the loop below; yaz() runs after the last line is posted, and the block ends before
      // the commit, so whatever it writes belongs to the same transaction.
      Ticari_Belge::Toplu_Satirlar toplu(belge);
      for (const Satir& r : satirlar) {
        s.append();
        // The code has to be set first, because it fills the line from the stock card. Price,
        // discount and quantity set earlier would be replaced by the card's values.
        s.field(QStringLiteral("Mal_Kodu")).setValue(r.kod);
        // If setting the code has taken the line out of editing, the item was not accepted. The
        // exception then undoes the whole run, including lines already posted, so the order never
        // receives part of a list.
        if (!s.editing())
          throw UserError(QStringLiteral("%1 Kodlu Ürün Siparişe Eklenemedi...!").arg(r.kod),
                          QStringLiteral("Sipariş Aktarımı"));
        // A row without a last purchase keeps the price the line took from
        // the card instead of a price of 0 in no currency.
        if (o.fiyat && r.sonAlis) {
          // The price and its currency are set together; the last purchase price beside the card's
          // currency would be a different amount.
          s.field(QStringLiteral("Fiyat")).setValue(r.fiyat);
          s.field(QStringLiteral("Fiyat_Kur")).setValue(r.fiyatKur);
        }
        // The same condition as for the price: without a last purchase the line keeps the discount
        // it already has.
        if (o.iskonto && r.sonAlis) {
          s.field(QStringLiteral("Indirim_Turu")).setValue(r.iskTuru);
          s.field(QStringLiteral("Indirim")).setValue(r.iskonto);
          s.field(QStringLiteral("Indirim_Kur")).setValue(r.iskKur);
        }
        // The suggestion is counted in the card's own unit, so that unit is written with it. A
        // suggestion of 24 pieces left beside a unit of boxes would order 24 boxes. When the
        // option is off, the line keeps the quantity and unit it started with.
        if (o.onerilen && r.onerilen > 0) {
          s.field(QStringLiteral("Miktar")).setValue(r.onerilen);
          s.field(QStringLiteral("Miktar_Birim")).setValue(r.birim);
        }
        s.post();
        ++yazilan;
      }
      toplu.yaz();
    }
    t.commit();
  } catch (...) {
    // Nothing of the run stays: the order shows its lines as saved.
    if (s.editing()) s.cancel();
    // The run's own transaction has already ended here, as it was declared inside the try block. A
    // depth above 0 therefore means that the caller has one open, and the rereading is left out.
    if (c.transactionDepth() == 0) {
      s.requery();
      h.refreshRecord();
    }
    throw;
  }
  return yazilan;
}

namespace {

QLineEdit* suggestionFilterBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);  // filled by the pickers, F5 on the box opens its own
  return e;
}

QCheckBox* suggestionCheckBox(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setChecked(checked);
  return b;
}

// Starts on the first entry, which means no filter, so the quantity box beside it has no effect
// until another operator is chosen.
QComboBox* suggestionOperatorList(QWidget* parent, const char* name) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->addItems(Siparis_Alim_Operatorleri());
  b->setCurrentIndex(0);
  return b;
}

}  // namespace

// Builds the controls in code, connects them and then applies the stored layout. No list is
// loaded: the grid stays empty until the user builds one or calls up the last one.
TFormSiparis_Alim_Listesi::TFormSiparis_Alim_Listesi(QWidget* parent)
    : QDialog(parent ? parent : MainFrame::instance()) {
  setObjectName(QStringLiteral("FormSiparis_Alim_Listesi"));
  setWindowTitle(QStringLiteral("Sipariş Alım Listesi"));
  // Fixed size, no system menu; a dialog is centred on its parent.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  FormSiparis_Alim_Listesi = this;
  // The name that keys this workstation's rows. It is read once, so building, reading and printing
  // use the same list for as long as the window is open.
  bilgisayar_ = workstation::name();

  // The dataset has no owner, so the destructor deletes it. The table and key are named because
  // the grid writes changed suggestions and deleted rows back to Siparis_Raporu_Hazirla.
  ADOQuerySiparis_Listesi = new Dataset(&DataModule1->ADOZNT);
  ADOQuerySiparis_Listesi->name = QStringLiteral("ADOQuerySiparis_Listesi");
  ADOQuerySiparis_Listesi->setUpdateTable(QStringLiteral("Siparis_Raporu_Hazirla"));
  ADOQuerySiparis_Listesi->setKeyFields(QStringLiteral("Kayit_no"));

  auto* layout = new QVBoxLayout(this);
  auto* strip = new QGridLayout;
  CheckBox1 = suggestionCheckBox(this, "CheckBox1", "Tarih", false);
  DateEdit1 = dateEdit(this, "DateEdit1");
  DateEdit2 = dateEdit(this, "DateEdit2");
  DateEdit1->setDate(QDate::currentDate());
  DateEdit2->setDate(QDate::currentDate());
  Edit1 = suggestionFilterBox(this, "Edit1");
  Edit2 = suggestionFilterBox(this, "Edit2");
  Edit3 = suggestionFilterBox(this, "Edit3");
  Edit4 = suggestionFilterBox(this, "Edit4");
  Edit5 = suggestionFilterBox(this, "Edit5");
  Edit6 = suggestionFilterBox(this, "Edit6");
  Edit7 = suggestionFilterBox(this, "Edit7");
  Edit8 = suggestionFilterBox(this, "Edit8");
  Edit9 = suggestionFilterBox(this, "Edit9");
  Edit10 = suggestionFilterBox(this, "Edit10");
  Edit11 = suggestionFilterBox(this, "Edit11");
  Edit12 = suggestionFilterBox(this, "Edit12");
  // These boxes show the name belonging to the code beside them. They have no picker of their own,
  // so the focus passes over them.
  for (QLineEdit* name : {Edit2, Edit4, Edit10, Edit12}) name->setFocusPolicy(Qt::NoFocus);
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Ürün Ara (F5)"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Ürün Ara (F5)"));
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("..."), QStringLiteral("Grup Ara (F5)"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("..."), QStringLiteral("Grup Ara (F5)"));
  SpeedButton5 = speedButton(this, "SpeedButton5", QStringLiteral("..."), QStringLiteral("Marka Ara (F5)"));
  SpeedButton6 = speedButton(this, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Marka Ara (F5)"));
  SpeedButton7 = speedButton(this, "SpeedButton7", QStringLiteral("..."), QStringLiteral("Cari Ara (F5)"));
  SpeedButton8 = speedButton(this, "SpeedButton8", QStringLiteral("..."), QStringLiteral("Cari Ara (F5)"));
  ComboBox1 = suggestionOperatorList(this, "ComboBox1");
  ComboBox2 = suggestionOperatorList(this, "ComboBox2");
  // The 1 is only a starting value; Filtre reads the box when its operator is something other than
  // the first entry.
  Edit13 = new QLineEdit(suggestionQuantityText(1), this);
  Edit13->setObjectName(QStringLiteral("Edit13"));
  Edit14 = new QLineEdit(suggestionQuantityText(1), this);
  Edit14->setObjectName(QStringLiteral("Edit14"));
  CheckBox2 = suggestionCheckBox(this, "CheckBox2", "Kritik Altına Düşen Stok", false);

  // Places one row of the filter grid: label, box and picker button, then the second label and
  // box. The pickers of the second group and brand boxes do not fit this pattern and are added
  // separately in column 5.
  const auto row = [&](int r, const char* label, const char* text, QWidget* a, QToolButton* b, const char* label2,
                       const char* text2, QWidget* c) {
    strip->addWidget(namedLabel(this, label, QString::fromUtf8(text)), r, 0);
    strip->addWidget(a, r, 1);
    if (b) strip->addWidget(b, r, 2);
    if (label2) strip->addWidget(namedLabel(this, label2, QString::fromUtf8(text2)), r, 3);
    if (c) strip->addWidget(c, r, 4);
  };
  row(0, "Label1", "Ürün Kodu1", Edit1, SpeedButton1, "Label2", "Ürün Adı1", Edit2);
  row(1, "Label3", "Ürün Kodu2", Edit3, SpeedButton2, "Label4", "Ürün Adı2", Edit4);
  row(2, "Label5", "Grup1", Edit5, SpeedButton3, "Label6", "Grup2", Edit6);
  strip->addWidget(SpeedButton4, 2, 5);
  row(3, "Label7", "Marka1", Edit7, SpeedButton5, "Label8", "Marka2", Edit8);
  strip->addWidget(SpeedButton6, 3, 5);
  row(4, "Label9", "Cari Kod1", Edit9, SpeedButton7, "Label10", "Ad1", Edit10);
  row(5, "Label11", "Cari Kod2", Edit11, SpeedButton8, "Label12", "Ad2", Edit12);
  auto* right = new QGridLayout;
  right->addWidget(CheckBox1, 0, 0);
  right->addWidget(DateEdit1, 0, 1);
  right->addWidget(DateEdit2, 0, 2);
  right->addWidget(namedLabel(this, "Label13", QStringLiteral("Stok Kalan Miktarı")), 1, 0);
  right->addWidget(ComboBox1, 1, 1);
  right->addWidget(Edit13, 1, 2);
  right->addWidget(namedLabel(this, "Label14", QStringLiteral("Çıkan Miktarı")), 2, 0);
  right->addWidget(ComboBox2, 2, 1);
  right->addWidget(Edit14, 2, 2);
  right->addWidget(CheckBox2, 3, 0, 1, 3);
  auto* options = new QGroupBox(QStringLiteral("Sipariş Aktarımı"), this);
  options->setObjectName(QStringLiteral("GroupBox1"));
  auto* o = new QHBoxLayout(options);
  CheckBox3 = suggestionCheckBox(options, "CheckBox3", "Fiyat", false);
  CheckBox4 = suggestionCheckBox(options, "CheckBox4", "İskonto", false);
  CheckBox5 = suggestionCheckBox(options, "CheckBox5", "Önerilen", true);
  // The caption is a negative: ticked, it means that items already on the order are not added
  // again.
  CheckBox6 = suggestionCheckBox(options, "CheckBox6", "Mükerrer Ürünleri Siparişe Ekleme", true);
  for (QCheckBox* b : {CheckBox3, CheckBox4, CheckBox5, CheckBox6}) o->addWidget(b);
  right->addWidget(options, 4, 0, 1, 3);
  auto* top = new QHBoxLayout;
  top->addLayout(strip, 3);
  top->addLayout(right, 2);
  layout->addLayout(top);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Siparişi Düzenle (F11)"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Aktif Satırı Sil (F10)"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Rapor Al"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Rapor Düzenle"));
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Excel'e Aktar"));
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("HTML Aktar"));
  BitBtn8 = namedButton(this, "BitBtn8", QStringLiteral("Son Siparişi Çağır"));
  BitBtn7 = namedButton(this, "BitBtn7", QStringLiteral("Sipariş Olarak Aktar"));
  BitBtn9 = namedButton(this, "BitBtn9", QStringLiteral("&Kapat"));
  // Two rows, so that every caption is shown whole: the list's commands,
  // then its prints, exports and the close.
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn8, BitBtn7}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  auto* outputs = new QHBoxLayout;
  for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn6}) outputs->addWidget(b);
  outputs->addStretch(1);
  outputs->addWidget(BitBtn9);
  layout->addLayout(outputs);
  // Deleting needs an open list and transferring needs an order, so Listeyi_Ac and Siparise_Bagla
  // enable these two buttons.
  BitBtn2->setEnabled(false);
  BitBtn7->setEnabled(false);

  Panel1 = namedLabel(this, "Panel1", QStringLiteral("İŞLEM DEVAM EDİYOR.........!"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::Panel);
  QFont big = Panel1->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  Panel1->setFont(big);
  Panel1->hide();
  layout->addWidget(Panel1);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setDataset(ADOQuerySiparis_Listesi);
  {
    // Columns are read-only by default, because the list is a computed result.
    const auto col = [this](const char* field, const char* caption, int width, const QString& format = {}) {
      GridColumn c = dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
      c.displayFormat = format;
      c.readOnly = true;
      return c;
    };
    GridColumn onerilen = col("Onerilen", "Önerilen", 70, Miktar_Formati);
    // The suggestion is the one value the user may change. Its background colour marks it as
    // editable, and Siparise_Aktar takes the changed figure.
    onerilen.readOnly = false;
    onerilen.background = QColor(217, 249, 222).rgb();
    // Two pairs of quantities are easy to confuse. "Gelen Mal" and "Çıkan Mal" show the totals
    // kept on the stock card, while "T. Gelen" and "T. Çıkan" show the sums over document lines,
    // which follow the date filter.
    dxDBGrid1->setColumns({col("Mal_Kodu", "Stok Kodu", 90),
                           col("Mal_Adi", "Stok Adı", 180),
                           col("Birim", "Birim", 50),
                           col("Mal_Grubu", "Stok Grubu", 90),
                           onerilen,
                           col("Kalan", "Kalan", 60, Miktar_Formati),
                           col("T_Alinan", "Gelen Mal", 60, Miktar_Formati),
                           col("T_Satilan", "Çıkan Mal", 60, Miktar_Formati),
                           col("Alinan", "T. Gelen", 60, Miktar_Formati),
                           col("Satilan", "T. Çıkan", 60, Miktar_Formati),
                           col("Kritik", "Kritik", 60, Miktar_Formati),
                           col("Alis_Fiyati", "Alış Fiyatı1", 70, Fiyat_Formati),
                           col("Doviz", "Alış Döviz1", 50),
                           col("Son_Alinan_Firma", "Firma Kodu", 70),
                           col("Son_Alinan_Firma_Adi", "Firma Adı", 120),
                           col("Son_Alinan_Firma_Tipi", "Firma Tipi", 90),
                           col("Alinan_Tarih", "Alım Tarihi", 70),
                           col("S_Alis_Fiyati", "S. Alış Fiy.", 70, Fiyat_Formati),
                           col("S_Doviz", "Döviz", 50),
                           col("Isk_Turu", "İnd.", 50),
                           col("iskonto", "İnf. M.", 50),
                           col("Isk_Doviz", "İnd. Döv.", 50),
                           col("Krsiz_Sip", "Krs.Sip.", 60, Miktar_Formati)});
  }
  dxDBGrid1->setGroupPanelVisible(true);
  layout->addWidget(dxDBGrid1, 1);
  setFixedSize(1100, 680);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { Liste_Hazirla(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Rapor(false); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { Rapor(true); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { Aktar(true); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { Aktar(false); });
  connectGuarded(BitBtn8, &QPushButton::clicked, this, [this] { Son_Siparis(); });
  connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  connect(BitBtn9, &QPushButton::clicked, this, &QDialog::reject);
  // Pairs each picker button with the box it fills, so that a click and F5 both go through Sec.
  const std::pair<QToolButton*, QLineEdit*> pickers[] = {
      {SpeedButton1, Edit1}, {SpeedButton2, Edit3}, {SpeedButton3, Edit5}, {SpeedButton4, Edit6},
      {SpeedButton5, Edit7}, {SpeedButton6, Edit8}, {SpeedButton7, Edit9}, {SpeedButton8, Edit11}};
  for (const auto& [button, field] : pickers)
    connectGuarded(button, &QToolButton::clicked, this, [this, field = field] { Sec(field); });

  // Comes after the controls are created, since a layout can be applied only to controls that
  // exist.
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  // The filter is set on the application, so the function keys are seen before the grid or an edit
  // box handles them. The destructor has to remove it again.
  qApp->installEventFilter(this);
}

TFormSiparis_Alim_Listesi::~TFormSiparis_Alim_Listesi() {
  qApp->removeEventFilter(this);
  if (FormSiparis_Alim_Listesi == this) FormSiparis_Alim_Listesi = nullptr;
  // The grid is a child widget and is destroyed after this body has run, so it must let go of the
  // dataset before the dataset is deleted.
  dxDBGrid1->setDataset(nullptr);
  delete ADOQuerySiparis_Listesi;
}

// The order is borrowed, not owned, and must outlive this window or be unbound with nullptr.
// Without an order the transfer button stays disabled.
void TFormSiparis_Alim_Listesi::Siparise_Bagla(Ticari_Belge* belge) {
  siparis_ = belge;
  BitBtn7->setEnabled(belge != nullptr);
}

// Collects the filter from the controls. It throws a UserError when a quantity that is in use
// cannot be read as a number.
Siparis_Alim_Filtresi TFormSiparis_Alim_Listesi::Filtre() const {
  Siparis_Alim_Filtresi f;
  f.tarih = CheckBox1->isChecked();
  f.tarih1 = DateEdit1->date();
  f.tarih2 = DateEdit2->date();
  f.urunKodu1 = Edit1->text();
  f.urunKodu2 = Edit3->text();
  f.grup1 = Edit5->text();
  f.grup2 = Edit6->text();
  f.marka1 = Edit7->text();
  f.marka2 = Edit8->text();
  f.cariKod1 = Edit9->text();
  f.cariKod2 = Edit11->text();
  f.kritikAltinda = CheckBox2->isChecked();
  const auto number = [](QLineEdit* box, QComboBox* op, QString& opOut, double& out) {
    opOut = op->currentText();
    // With no comparison chosen the box is not read, so unusable text in it does no harm.
    if (opOut == Siparis_Alim_Operatorleri().first()) return;
    const std::optional<double> v = displayformat::parseNumber(box->text().trimmed());
    if (!v) {
      // The focus goes to the faulty box first, so the user is already in it when the message
      // closes.
      box->setFocus();
      throw UserError(QStringLiteral("'%1' Geçerli Bir Sayı Değil...!").arg(box->text()));
    }
    out = *v;
  };
  number(Edit13, ComboBox1, f.kalanOperatoru, f.kalanMiktari);
  number(Edit14, ComboBox2, f.cikanOperatoru, f.cikanMiktari);
  return f;
}

// Shows the rows already stored for this workstation and computes nothing. The delete button is
// enabled even for an empty list; BitBtn2Click checks for that itself.
void TFormSiparis_Alim_Listesi::Listeyi_Ac() {
  Dataset& q = *ADOQuerySiparis_Listesi;
  q.close();
  q.setSql(Siparis_Listesi_Okuma());
  q.setParam(QStringLiteral("Bilgisayar_Adi"), bilgisayar_);
  q.open();
  BitBtn2->setEnabled(true);
}

// Builds a new list from the filter and shows it. The filter is read before anything is closed, so
// a mistyped quantity leaves the present list on the screen.
void TFormSiparis_Alim_Listesi::Liste_Hazirla() {
  dxDBGrid1->postPending();
  const Siparis_Alim_Filtresi f = Filtre();
  // Hides the notice when the scope ends, also when the build throws. repaint() draws it at once,
  // because the build keeps the event loop from running and show() alone would not appear in time.
  struct PanelShown {
    QLabel* panel;
    explicit PanelShown(QLabel* p) : panel(p) {
      panel->show();
      panel->repaint();
    }
    ~PanelShown() { panel->hide(); }
  };
  {
    PanelShown shown(Panel1);
    // Closed before its rows are deleted and replaced, so the grid does not go on showing rows
    // that no longer exist.
    ADOQuerySiparis_Listesi->close();
    Siparis_Listesi_Hazirla(DataModule1->ADOZNT, f, bilgisayar_);
  }
  Listeyi_Ac();
}

// Shows the list as it was last stored, with the user's changes and deletions. Its stock figures
// date from when it was built, not from now.
void TFormSiparis_Alim_Listesi::Son_Siparis() {
  dxDBGrid1->postPending();
  Listeyi_Ac();
}

void TFormSiparis_Alim_Listesi::BitBtn2Click() {
  Dataset& q = *ADOQuerySiparis_Listesi;
  if (!q.active() || q.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  // A change still open on the row is dropped first, as the row is about to go anyway.
  if (q.editing()) q.cancel();
  // The row leaves the stored list, not just the grid, so it stays away when the last list is
  // called up and returns only with a new build. The stock card is untouched.
  q.deleteRecord();
  dxDBGrid1->view()->setFocus();
  dxDBGrid1->setCurrentColumn(QStringLiteral("Onerilen"));
}

// Prints the list, or opens its template for editing when design is true.
void TFormSiparis_Alim_Listesi::Rapor(bool design) {
  // The report reads the stored rows with a query of its own, so a quantity still being typed must
  // be saved first or it would be missing from the print.
  dxDBGrid1->postPending();
  const QString sablon = QStringLiteral("Siparis_Listesi_Al");
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, sablon + QStringLiteral(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's. A missing template is not reported.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(sablon + QStringLiteral(".kreport")));
    // The shipped template is given the company's path and file name, so saving it in the designer
    // creates the company's own copy.
    if (report) report->setFileName(Report::templatePath(folder, sablon + QStringLiteral(".frf")));
  }
  if (!report) return;
  // The rows with a suggestion, read on their own: the grid keeps every row.
  Dataset rows(&DataModule1->ADOZNT, Siparis_Listesi_Okuma(true));
  rows.setParam(QStringLiteral("Bilgisayar_Adi"), bilgisayar_);
  rows.open();
  report->setDataset(&rows);
  for (const char* f : {"Onerilen", "Kalan", "Kritik", "Krsiz_Sip", "Satilan", "Alinan", "T_Satilan", "T_Alinan"})
    if (!Miktar_Formati.isEmpty()) report->setFormat(QString::fromLatin1(f), Miktar_Formati);
  for (const char* f : {"Alis_Fiyati", "S_Alis_Fiyati"})
    if (!Fiyat_Formati.isEmpty()) report->setFormat(QString::fromLatin1(f), Fiyat_Formati);
  if (design)
    report->design(this);
  else
    report->preview(this);
}

// Exports what the grid holds, unlike Rapor, which runs a query for rows with a suggestion. The
// flag selects XLSX or HTML; without a file name nothing is written.
void TFormSiparis_Alim_Listesi::Aktar(bool excel) {
  dxDBGrid1->postPending();
  const auto file = excel ? gridexport::askFileName(Filtre_Excel, QStringLiteral("XLS"))
                          : gridexport::askFileName(Filtre_Html, QStringLiteral("HTM"));
  if (!file) return;
  const gridexport::Table table = dxDBGrid1->exportTable(windowTitle());
  excel ? gridexport::saveXlsx(table, *file) : gridexport::saveHtml(table, *file);
}

// Transfers the list to the bound order after asking, and closes the window when that succeeds.
void TFormSiparis_Alim_Listesi::BitBtn7Click() {
  Dataset& q = *ADOQuerySiparis_Listesi;
  if (!siparis_ || !q.active()) return;
  Dataset& h = siparis_->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  // Saves a suggestion still being typed, so that the transfer uses the figure the user sees.
  dxDBGrid1->postPending();
  if (dialogs::question(QStringLiteral("Siparişleri Aktarmak İstiyormusunuz...?"),
                        QStringLiteral("Sipariş Aktarımı")) != dialogs::Answer::Yes)
    return;
  Siparis_Aktarim_Secenekleri o;
  o.fiyat = CheckBox3->isChecked();
  o.iskonto = CheckBox4->isChecked();
  o.onerilen = CheckBox5->isChecked();
  o.mukerrer = CheckBox6->isChecked();
  // Remembers the current row by its key, because the transfer moves the cursor through the whole
  // list.
  const QVariant yerinde = q.isEmpty() ? QVariant() : valueOf(q, QStringLiteral("Kayit_no"));
  try {
    Siparise_Aktar(*siparis_, q, o);
  } catch (...) {
    // After a failure the window stays open, so the user is returned to the same row. The
    // exception goes on to the guard that reports it.
    if (yerinde.isValid()) q.locate(QStringLiteral("Kayit_no"), yerinde);
    throw;
  }
  accept();
}

// Picks an item and fills its code and name. Given a second pair, it fills that too, so choosing
// the start of a range first limits it to this one item, and the end can then be widened. A
// cancelled pick clears the first pair only.
void TFormSiparis_Alim_Listesi::pickStock(QLineEdit* code, QLineEdit* name, QLineEdit* alsoCode, QLineEdit* alsoName) {
  StockPick request;
  request.owner = this;
  // The leading colons call the shared picker function; without them the name would find this
  // method.
  const QStringList codes = ::pickStock(request);
  if (codes.isEmpty()) {
    code->clear();
    name->clear();
    return;
  }
  const QString ad = DataModule1->ADOZNT
                         .scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu=:Mal_Kodu"),
                                 {{QStringLiteral("Mal_Kodu"), codes.first()}})
                         .toString();
  for (QLineEdit* c : {code, alsoCode})
    if (c) c->setText(codes.first());
  for (QLineEdit* n : {name, alsoName})
    if (n) n->setText(ad);
}

void TFormSiparis_Alim_Listesi::pickAccount(QLineEdit* code, QLineEdit* name, QLineEdit* alsoCode,
                                            QLineEdit* alsoName) {
  cariSec(this, code, name, alsoCode, alsoName);
}

// Opens the picker that belongs to the box. The first box of a range also fills the second, while
// the second fills only itself.
void TFormSiparis_Alim_Listesi::Sec(QLineEdit* field) {
  if (field == Edit1) return pickStock(Edit1, Edit2, Edit3, Edit4);
  if (field == Edit3) return pickStock(Edit3, Edit4, nullptr, nullptr);
  if (field == Edit9) return pickAccount(Edit9, Edit10, Edit11, Edit12);
  if (field == Edit11) return pickAccount(Edit11, Edit12, nullptr, nullptr);
  const auto pickList = [this](WindowRequest r, QLineEdit* box, QLineEdit* alsoBox) {
    QVariant chosen;
    const bool ok = windows::exec(r, &chosen) == QDialog::Accepted && !chosen.toString().isEmpty();
    // Cancelling empties the box. As the boxes cannot be typed in, this is how a user removes a
    // filter already chosen.
    if (!ok) {
      box->clear();
      return;
    }
    box->setText(chosen.toString());
    if (alsoBox) alsoBox->setText(chosen.toString());
  };
  if (field == Edit5 || field == Edit6)
    return pickList(deReAraRequest(DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
                                   QStringLiteral("Stok Grubu"), this),
                    field, field == Edit5 ? Edit6 : nullptr);
  if (field == Edit7 || field == Edit8) {
    // Closing and reopening rereads the table, so brands added since it was last opened are
    // offered.
    DataModule2->TableMarka.close();
    DataModule2->TableMarka.open();
    return pickList(listPickerRequest(DataModule2->TableMarka, QStringLiteral("Marka"), QStringLiteral("Marka"),
                                      QStringLiteral("Marka"), this),
                    field, field == Edit7 ? Edit8 : nullptr);
  }
}

// F5 opens the picker of the focused filter field, F11 builds the list, F10
// deletes the current row while its button is enabled.
bool TFormSiparis_Alim_Listesi::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // An application-wide filter also sees keys meant for other windows; without a focused receiver
  // here the event goes on its normal way.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only the bare keys are commands, so combinations such as Shift+F10 keep their usual meaning.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
    return QDialog::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_F5:
      for (QLineEdit* box : {Edit1, Edit3, Edit5, Edit6, Edit7, Edit8, Edit9, Edit11})
        if (focus == box) {
          guard([this, box] { Sec(box); });
          return true;
        }
      // F5 on any other control is not consumed, so the control can still handle it.
      return QDialog::eventFilter(watched, event);
    case Qt::Key_F10:
      // The key is consumed even while the button is disabled, so it does not reach the focused
      // control.
      if (BitBtn2->isEnabled()) guard([this] { BitBtn2Click(); });
      return true;
    case Qt::Key_F11:
      if (BitBtn1->isEnabled()) guard([this] { Liste_Hazirla(); });
      return true;
    default: return QDialog::eventFilter(watched, event);
  }
}
