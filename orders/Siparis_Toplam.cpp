/*
 * Totals the ordered and delivered quantities and values of orders per item, or per item and
 * account, and prints them through a report template. The dialog's controls become one set of
 * criteria, from which a grouped SELECT on the company database is built. Its rows are merged by
 * key, sorted, numbered and written to Siparis_Rapor on the report connection, then read back by
 * number. The account names stay in memory beside the table and join the rows at printing. The
 * table must therefore be filled before it is read, and both steps must use the same criteria.
 */
#include "orders/Siparis_Toplam.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>

#include "common/StokRaporKriter.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/RowWriter.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// Points to the dialog built last. The destructor clears it just when it still points to the
// dialog being destroyed, so an older one closing does not lose a newer one.
TFormSiparis_Toplam* FormSiparis_Toplam = nullptr;

namespace {

// The clearing statements and Siparis_Toplam_Okuma spell this name out in their SQL, so a rename
// has to reach them too.
const QString kOrderTotalTable = QStringLiteral("Siparis_Rapor");

// One row of the work table: the groups of its key merged.
struct OrderTotalRow {
  // cari stays empty when the rows are grouped per item.
  QString kod, cari, ad, birim, doviz;
  // The first three are sums from the database; karsilananFiyat is worked out in
  // Group_Merge::finish.
  double siparis = 0, siparisFiyat = 0, karsilanan = 0, karsilananFiyat = 0;
};

// What merges the groups: item, account and currency (the currency is the
// local one in local money).
struct Group_Key {
  QString kod, cari, doviz;
  // Compares exactly, letter case included, while the account names are looked up in upper case.
  // Two spellings of one account code stay two rows and share one name.
  bool operator==(const Group_Key& o) const { return kod == o.kod && cari == o.cari && doviz == o.doviz; }
};
// Each hash seeds the next one, so the same text in another field gives another hash. The fields
// must stay those of operator==, or equal keys could land apart.
uint qHash(const Group_Key& k, uint seed = 0) { return qHash(k.doviz, qHash(k.cari, qHash(k.kod, seed))); }

// Reads the grouped SELECT's rows (item, name, unit, account, currency, the
// ordered quantity and value, the delivered quantity) straight into the
// work table's rows: a key met again (two cards of one code with other
// names or units) adds up rather than overwriting the first. A text equal to
// the one before in its column shares its string.
class Group_Merge : public RowReader {
 public:
  // names may be null, and then no account codes are collected. When given, it must outlive the
  // reader, which keeps the pointer.
  Group_Merge(bool cariBazli, bool kendiDovizi, const QString& yerelPara, QHash<QString, Siparis_Toplam_Adi>* names)
      : cariBazli_(cariBazli), kendiDovizi_(kendiDovizi), yerelPara_(yerelPara), names_(names) {}
  QVector<OrderTotalRow> rows;

  void columns(const QVector<ResultColumn>&) override {}
  // Marks the start of a row, so the row before it is complete and is merged now. The last row has
  // no successor, which is why the caller must call finish() after the read.
  void row() override {
    finish();
    open_ = true;
    // NULL columns write nothing, so without this clearing a NULL would show the value of the row
    // before; now it reads as empty text or 0.
    for (QString& t : texts_) t.clear();
    numbers_.fill(0);
  }
  void null(int) override {}
  void integer(int column, qint64 value) override { number(column, double(value)); }
  void real(int column, double value) override { number(column, value); }
  void text(int column, const char* utf8, int length) override {
    // A numeric column may arrive as text; it is parsed here, and a text that is no number counts
    // as 0.
    if (column >= kTexts) return number(column, QByteArray(utf8, length).toDouble());
    if (column < 0) return;
    // Comparing the raw bytes first saves decoding a repeated code or currency for every row.
    QByteArray& last = lastBytes_[size_t(column)];
    if (last.size() != length || memcmp(last.constData(), utf8, size_t(length)) != 0) {
      last = QByteArray(utf8, length);
      lastText_[size_t(column)] = QString::fromUtf8(utf8, length);
    }
    texts_[size_t(column)] = lastText_[size_t(column)];
  }
  void bytes(int, const char*, int) override {}
  void value(int column, const QVariant& value) override {
    if (column >= 0 && column < kTexts)
      texts_[size_t(column)] = value.toString();
    else
      number(column, value.toDouble());
  }
  // The last row merged; called once the read has ended.
  void finish() {
    // Makes the call harmless before the first row and when repeated, so no row is added twice.
    if (!open_) return;
    open_ = false;
    // The SELECT gives an empty currency in local money, so the local code is put in here. Per
    // item the account is left out of the key.
    Group_Key key{texts_[0], cariBazli_ ? texts_[3] : QString(), kendiDovizi_ ? texts_[4] : yerelPara_};
    auto found = rowOf_.constFind(key);
    if (found == rowOf_.cend()) {
      OrderTotalRow r;
      r.kod = key.kod;
      r.cari = key.cari;
      r.ad = texts_[1];
      r.birim = texts_[2];
      r.doviz = key.doviz;
      // The hash keeps an index, not a pointer, because appending to rows can move them. Name and
      // unit are those of the first group met for the key.
      found = rowOf_.insert(key, rows.size());
      rows << r;
    }
    OrderTotalRow& r = rows[*found];
    const double miktar = numbers_[0], fiyat = numbers_[1], karsilanan = numbers_[2];
    r.siparis += miktar;
    r.siparisFiyat += fiyat;
    r.karsilanan += karsilanan;
    // The delivered share of the ordered value; a group ordered with no
    // base quantity delivers no value.
    if (miktar != 0) r.karsilananFiyat += fiyat / miktar * karsilanan;
    // Collects the account codes with empty names, which Siparis_Toplam_Doldur fills in later.
    // Remembering the last code skips the insert for neighbouring rows of one account.
    if (names_ && !key.cari.isEmpty() && key.cari != lastNamed_) {
      names_->insert(turkish::toUpper(key.cari), {});
      lastNamed_ = key.cari;
    }
  }

 private:
  // The first five columns of the SELECT are texts and the next three numbers. This count and the
  // column order in Siparis_Toplam_Secimi must change together.
  static constexpr int kTexts = 5;
  void number(int column, double value) {
    // A number in a text column or beyond the eighth column is ignored, which keeps the array
    // index in range.
    if (column >= kTexts && column < kTexts + 3) numbers_[size_t(column - kTexts)] = value;
  }
  bool cariBazli_, kendiDovizi_;
  QString yerelPara_;
  QHash<QString, Siparis_Toplam_Adi>* names_;
  QHash<Group_Key, int> rowOf_;
  std::array<QString, kTexts> texts_, lastText_;
  std::array<QByteArray, kTexts> lastBytes_;
  std::array<double, 3> numbers_{};
  QString lastNamed_;
  bool open_ = false;
};

// A text cut to the width of its work-table column (the item name is 50
// wide there, 150 on the card).
// Texts are written empty rather than NULL (an item's account when grouped
// per item), alike on both engines.
QString fitTo(const QString& text, int width) {
  // A NULL column and the account of a per-item row arrive as null strings; this turns them into
  // an empty string that is not null.
  if (text.isNull()) return QStringLiteral("");
  // A width of 0 means no limit; with a width of 50 a text of 60 characters keeps its first 50.
  return width > 0 && text.size() > width ? text.left(width) : text;
}

QLineEdit* orderTotalBox(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(readOnly);
  return e;
}

QRadioButton* orderTotalRadio(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
  // Qt makes radio buttons of one parent exclude each other, so each group needs its own group box
  // as parent.
  auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  layout->addWidget(b);
  return b;
}

}  // namespace

// Builds the grouped SELECT and appends its parameters to p. Group_Merge reads the result by
// position, so every variant returns eight columns in the same order, with an empty constant where
// the account or the currency is not asked for.
QString Siparis_Toplam_Secimi(const Siparis_Toplam_Kriteri& k, SqlParams& p) {
  // Picks the stored line amount to sum, by two choices: own currency or local money, with or
  // without VAT.
  const QString deger =
      k.kendiDovizi
          ? (k.kdvli ? QStringLiteral("Satis_Alt.Kalan_Kendi") : QStringLiteral("Satis_Alt.Kalan_Kdvsiz_Kendi"))
          : (k.kdvli ? QStringLiteral("Satis_Alt.Kalan") : QStringLiteral("Satis_Alt.TLTutar"));
  QString sql = QStringLiteral("Select Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Birim, ");
  sql += k.cariBazli ? QStringLiteral("Cari_Kod.Cari_Kod") : QStringLiteral("''");
  sql += k.kendiDovizi ? QStringLiteral(", Satis_Alt.Fiyat_Kur") : QStringLiteral(", ''");
  // The ordered and the delivered quantity in the card's base unit, and the
  // ordered value; the delivered value is its share of that value.
  sql += QStringLiteral(", Sum(Satis_Alt.Miktar*Birim.Miktar), Sum(%1), Sum(COALESCE(Satis_Alt.Iade, 0)*Birim.Miktar)")
             .arg(deger);
  sql += QStringLiteral(" From Stok, Satis_Alt, Satis_Islem, Birim");
  // Joined just for the grouping by account. An order whose account has no row in Cari_Kod drops
  // out then, though it counts in the totals per item.
  if (k.cariBazli) sql += QStringLiteral(", Cari_Kod");
  // A line whose unit has no row of its item, a line marked "-" and the
  // lines of a cancelled order count nowhere.
  sql += QStringLiteral(
      " Where Stok.Mal_Kodu=Birim.Mal_Kodu and Satis_Alt.Mal_Kodu=Stok.Mal_Kodu"
      " and Satis_Alt.Miktar_Birim=Birim.Birim and Satis_Islem.Kayit_No=Satis_Alt.Islem_No"
      " and (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>:Hesapla)"
      " and (Satis_Islem.Kalan_Banka is Null or Satis_Islem.Kalan_Banka<>:Iptal)");
  // Both marks are tested with "is Null or" because in SQL a NULL compared with <> is not true,
  // and unmarked lines would be lost.
  p.append({QStringLiteral("Hesapla"), QStringLiteral("-")});
  p.append({QStringLiteral("Iptal"), QStringLiteral("True")});
  if (k.cariBazli) sql += QStringLiteral(" and Cari_Kod.Cari_Kod=Satis_Islem.Cari_Kod");
  // Adds the condition and its parameter together, or neither for an empty box, so a range can be
  // open at one end or at both. The bounds given are included.
  const auto range = [&](const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    sql += QLatin1String(condition);
    p.append({QString::fromLatin1(name), value});
  };
  // The order numbers are texts and compare as texts ("10" lies between
  // "1" and "5").
  range(k.sipNo1, " and Satis_Islem.Sip_No>=:Sip_No1", "Sip_No1");
  range(k.sipNo2, " and Satis_Islem.Sip_No<=:Sip_No2", "Sip_No2");
  // Received orders cover two kinds, wholesale and retail, given orders one. Any other text, also
  // an empty one, adds no condition on the kind. The texts must match what Label5 holds letter for
  // letter.
  if (k.taraf == QStringLiteral("Alınan Sipariş")) {
    sql += QStringLiteral(" and (Satis_Islem.Islem_Turu=:Islem_Turu1 or Satis_Islem.Islem_Turu=:Islem_Turu2)");
    p.append({QStringLiteral("Islem_Turu1"), Islem_Toptan_Gelen_Siparis});
    p.append({QStringLiteral("Islem_Turu2"), Islem_Perakende_Gelen_Siparis});
  } else if (k.taraf == QStringLiteral("Verilen Sipariş")) {
    sql += QStringLiteral(" and Satis_Islem.Islem_Turu=:Islem_Turu1");
    p.append({QStringLiteral("Islem_Turu1"), Islem_Verilen_Siparis});
  }
  if (k.tarih) {
    // Both days whole, whatever time the dates carry.
    sql += QStringLiteral(" and Satis_Islem.Sip_Tar>=:Sip_Tar1 and Satis_Islem.Sip_Tar<:Sip_Tar2");
    p.append({QStringLiteral("Sip_Tar1"), QDateTime(k.tarih1, QTime(0, 0))});
    // The end is the midnight after the second day and is itself excluded: from 5 to 5 March takes
    // everything from 5 March 00:00 up to, but not including, 6 March 00:00.
    p.append({QStringLiteral("Sip_Tar2"), QDateTime(k.tarih2.addDays(1), QTime(0, 0))});
  }
  range(k.cari1, " and Satis_Islem.Cari_Kod>=:Cari_Kod1", "Cari_Kod1");
  range(k.cari2, " and Satis_Islem.Cari_Kod<=:Cari_Kod2", "Cari_Kod2");
  range(k.grup1, " and Stok.Mal_Grubu>=:Mal_Grup1", "Mal_Grup1");
  range(k.grup2, " and Stok.Mal_Grubu<=:Mal_Grup2", "Mal_Grup2");
  range(k.kod1, " and Stok.Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  range(k.kod2, " and Stok.Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  // Name and unit are selected, so they must be grouped as well. One code can therefore give
  // several groups, which Group_Merge brings together again.
  sql += QStringLiteral(" Group By Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Birim");
  if (k.cariBazli) sql += QStringLiteral(", Cari_Kod.Cari_Kod");
  // In own currency a row per currency: each currency's values stay apart.
  if (k.kendiDovizi) sql += QStringLiteral(", Satis_Alt.Fiyat_Kur");
  return sql;
}

// Runs the SELECT on the company database and leaves the sorted rows in the report database.
// Returns the number of rows written, which includes fully delivered ones, since that filter is
// applied at reading. names and progress may be null; progress goes from 0 to 50 for the read and
// on to 100 for the writing.
int Siparis_Toplam_Doldur(Connection& company, Connection& rapor, const Siparis_Toplam_Kriteri& k,
                          const QString& yerelPara, QHash<QString, Siparis_Toplam_Adi>* names,
                          const std::function<void(int)>& progress) {
  if (progress) progress(0);
  SqlParams params;
  const QString sql = Siparis_Toplam_Secimi(k, params);
  // The groups merged by their key as the engine hands them over.
  Group_Merge groups(k.cariBazli, k.kendiDovizi, yerelPara, names);
  // Emptied before the read fills it, so accounts of an earlier run do not linger.
  if (names) names->clear();
  company.read(sql, params, groups);
  // Merges the last row, which no further row() call does.
  groups.finish();
  QVector<OrderTotalRow>& rows = groups.rows;
  if (progress) progress(50);

  // The accounts' card names, by their codes, a few hundred codes a
  // statement (the index of Musteri.Cari_Kod finds each).
  if (names && !names->isEmpty()) {
    const QStringList codes = names->keys();
    // Keeps the parameters of one statement bounded: 1200 codes take three statements, of 500, 500
    // and 200. The parameter names start again at c0 in each.
    constexpr int kCodes = 500;
    for (int from = 0; from < codes.size(); from += kCodes) {
      SqlParams p;
      QStringList marks;
      for (int i = from; i < std::min<int>(from + kCodes, codes.size()); ++i) {
        p.append({QStringLiteral("c%1").arg(i - from), codes.at(i)});
        marks << QStringLiteral(":c%1").arg(i - from);
      }
      VariantRows cards(3);
      company.read(QStringLiteral("Select Cari_Kod, Ad, Soyad From Musteri Where Cari_Kod In (") +
                       marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                   p, cards);
      for (const QVector<QVariant>& c : cards.rows) {
        // Keyed in upper case like the codes collected by Group_Merge. The loop runs over the
        // copied list of codes, so an insert through [] does not disturb it.
        Siparis_Toplam_Adi& adi = (*names)[turkish::toUpper(c[0].toString())];
        // The first card with a name wins; a further card of the same code does not overwrite it.
        if (adi.ad.isEmpty() && adi.soyad.isEmpty()) adi = {c[1].toString(), c[2].toString()};
      }
    }
  }

  // The printed order: the currency, then the order asked for (else the
  // keys). Each column's distinct texts are ranked once in the Turkish
  // order the database sorts by, and the rows sorted by their ranks: the
  // rows are then written, numbered and read back in that order.
  QStringList sira;
  // Keeps the order asked for but drops unknown names and repeats. The column's own spelling is
  // stored, because textOf compares exactly.
  for (const QString& o : k.sira)
    for (const char* a : {"Mal_Kodu", "Car_Kod", "Stok_Adi", "Birim"})
      if (o.compare(QLatin1String(a), Qt::CaseInsensitive) == 0 && !sira.contains(QLatin1String(a)))
        sira << QLatin1String(a);
  if (sira.isEmpty())
    sira = k.cariBazli ? QStringList{QStringLiteral("Car_Kod"), QStringLiteral("Mal_Kodu")}
                       : QStringList{QStringLiteral("Mal_Kodu")};
  // The currency leads even when not asked for, so the rows of one currency stand together. In
  // local money there is one currency, and the ranking below skips the column.
  sira.prepend(QStringLiteral("Doviz"));
  // Returns a reference to spare a copy per row and column; a name not tested here means the
  // currency.
  const auto textOf = [](const OrderTotalRow& r, const QString& column) -> const QString& {
    if (column == QLatin1String("Mal_Kodu")) return r.kod;
    if (column == QLatin1String("Car_Kod")) return r.cari;
    if (column == QLatin1String("Stok_Adi")) return r.ad;
    if (column == QLatin1String("Birim")) return r.birim;
    return r.doviz;
  };
  // One hash look-up per row and column: the row's text becomes the index
  // of its distinct text, the distinct texts are ranked, and the rows take
  // the ranks. A column of one text orders nothing and is left out.
  const int n = rows.size();
  // Holds width ranks per row, so row i begins at i * width.
  std::vector<int> ranks;  // a row's ranks, column by column, side by side
  int width = 0;
  for (const QString& column : sira) {
    QHash<QString, int> indexOf;
    QStringList distinct;
    std::vector<int> at(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
      const QString& text = textOf(rows[i], column);
      auto it = indexOf.constFind(text);
      if (it == indexOf.cend()) {
        it = indexOf.insert(text, distinct.size());
        distinct << text;
      }
      at[size_t(i)] = *it;
    }
    // Also ends the work on a column when there are no rows.
    if (distinct.size() < 2) continue;
    std::vector<int> byText(size_t(distinct.size()));
    std::iota(byText.begin(), byText.end(), 0);
    // Sorts indices and leaves the texts in place, because at[] refers to their positions: for b,
    // a, c the result is 1, 0, 2.
    std::stable_sort(byText.begin(), byText.end(),
                     [&](int a, int b) { return turkish::compare(distinct[a], distinct[b]) < 0; });
    std::vector<int> rankOf(size_t(distinct.size()));
    // Walks the sorted texts and raises the rank where the text changes. Texts that compare equal
    // share a rank, so the next column decides between their rows.
    for (int i = 0, rank = 0; i < int(byText.size()); ++i) {
      if (i > 0 && turkish::compare(distinct[byText[size_t(i - 1)]], distinct[byText[size_t(i)]]) != 0) ++rank;
      rankOf[size_t(byText[size_t(i)])] = rank;
    }
    // Adds one column to the table by copying each row's old ranks and putting the new one behind
    // them. Going from width 1 to 2, the rank of row 2 moves from index 2 to 4 and its new rank
    // goes to 5.
    std::vector<int> wider(size_t(n) * size_t(width + 1));
    for (int i = 0; i < n; ++i) {
      std::copy_n(ranks.begin() + ptrdiff_t(i) * width, width, wider.begin() + ptrdiff_t(i) * (width + 1));
      wider[size_t(i) * size_t(width + 1) + size_t(width)] = rankOf[size_t(at[size_t(i)])];
    }
    ranks.swap(wider);
    ++width;
  }
  QVector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Compares the ranks from left to right, the currency first. Rows equal in all of them keep the
  // order in which they were merged, and with no ranked column nothing moves.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int* ra = ranks.data() + ptrdiff_t(a) * width;
    const int* rb = ranks.data() + ptrdiff_t(b) * width;
    return std::lexicographical_compare(ra, ra + width, rb, rb + width);
  });
  {
    QVector<OrderTotalRow> sorted;
    sorted.reserve(rows.size());
    for (int i : order) sorted << rows[i];
    rows.swap(sorted);
  }

  // Has to come before the clearing and the writer, which both reach the table by its plain name.
  rapor.makeTemporaryTwin(kOrderTotalTable);
  // The widths of the texts cut to their columns, read from the catalogue
  // once per database.
  static QHash<QString, std::array<int, 3>> widthsOf;
  auto widths = widthsOf.constFind(rapor.connectionString());
  if (widths == widthsOf.cend()) {
    std::array<int, 3> w{};
    const char* names[] = {"Stok_Adi", "Birim", "Doviz"};
    for (int i = 0; i < 3; ++i) {
      const std::optional<ColumnInfo> c = rapor.column(kOrderTotalTable, QString::fromLatin1(names[i]));
      // A column not found gets width 0, which fitTo takes as no limit.
      w[size_t(i)] = c ? c->width : 0;
    }
    widths = widthsOf.insert(rapor.connectionString(), w);
  }
  const int adWidth = (*widths)[0], birimWidth = (*widths)[1], dovizWidth = (*widths)[2];
  // The clearing and the new rows are committed together at the end.
  Transaction t(rapor);
  // PostgreSQL empties the connection's own twin at once rather than
  // leaving the last run's rows dead in it.
  rapor.exec(rapor.dialect().isSqlite() ? QStringLiteral("DELETE FROM Siparis_Rapor")
                                        : QStringLiteral("TRUNCATE Siparis_Rapor"));
  // The w calls in the loop follow this list position by position; a column added or moved here
  // must be added or moved there.
  const QStringList columns =
      QStringLiteral("Kayit_No Mal_Kodu Car_Kod Siparis Sipari_Fiyat Karsilanan Karsilanan_Fiyat Stok_Adi Birim Doviz")
          .split(QLatin1Char(' '));
  // The rows straight through the engine (a kept multi-row INSERT on
  // SQLite, COPY on PostgreSQL): the texts were cut to their columns above,
  // the numbers are sums of stored numbers.
  RowWriter w(rapor, kOrderTotalTable, columns);
  for (int i = 0; i < rows.size(); ++i) {
    const OrderTotalRow& r = rows.at(i);
    // Numbers the rows from 1 in their sorted order. This number alone carries the order to the
    // reading.
    w.integer(i + 1);
    // The codes are passed with width 0, so they are not cut; fitTo just replaces a null text by
    // an empty one.
    w.text(fitTo(r.kod, 0));
    w.text(fitTo(r.cari, 0));
    w.real(r.siparis);
    w.real(r.siparisFiyat);
    w.real(r.karsilanan);
    w.real(r.karsilananFiyat);
    w.text(fitTo(r.ad, adWidth));
    w.text(fitTo(r.birim, birimWidth));
    w.text(fitTo(r.doviz, dovizWidth));
    w.endRow();
    // Reported once per 1000 rows to keep the callback cheap. After 1000 of 4000 rows it gives 50
    // + 50000 / 4000 = 62, the division dropping the fraction.
    if (progress && (i + 1) % 1000 == 0) progress(50 + 50 * (i + 1) / int(rows.size()));
  }
  // Ends the writer before the commit, so that its rows belong to the transaction.
  w.finish();
  t.commit();
  if (progress) progress(100);
  return rows.size();
}

// The rows are filtered here and not when written, so Kayit_No can show gaps. An item with 10
// ordered and 4 delivered stays, one with 10 and 10 falls out.
QString Siparis_Toplam_Okuma(const Siparis_Toplam_Kriteri& k) {
  QString sql = QStringLiteral("Select * From Siparis_Rapor");
  if (k.sadeceKarsilanmayan) sql += QStringLiteral(" Where Siparis>Karsilanan");
  return sql + QStringLiteral(" Order By Kayit_No");
}

// Builds the controls, sets the defaults and installs the key filter. No totals are calculated
// until BitBtn3 is pressed.
TFormSiparis_Toplam::TFormSiparis_Toplam(QWidget* parent) : QDialog(parent ? parent : MainFrame::instance()) {
  setObjectName(QStringLiteral("FormSiparis_Toplam"));
  setWindowTitle(QStringLiteral("Alınan Sipariş Toplamı"));
  // Fixed size, centred on the main window (a dialog is centred on its parent).
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  FormSiparis_Toplam = this;

  // Has no parent, so the destructor deletes it. It reads from the report connection, where the
  // work table is.
  QuerySiparis = new Dataset(&DataModule1->ADOZNTRapor);
  QuerySiparis->name = QStringLiteral("QuerySiparis");

  auto* layout = new QVBoxLayout(this);
  // These hidden controls carry settings as text: Label5 the side of the orders, Label7 the
  // template's name, Label8 the grouping and ListBox1 the sort columns. Kriter and printOrDesign
  // read them at each run.
  Label5 = namedLabel(this, "Label5", QString());
  Label7 = namedLabel(this, "Label7", QString());
  Label8 = namedLabel(this, "Label8", QStringLiteral("Mal_Kodu"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  for (QWidget* hidden : std::initializer_list<QWidget*>{Label5, Label7, Label8, ListBox1}) hidden->hide();

  auto* grid = new QGridLayout;
  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  // Both ends start at today, so ticking the date box alone limits the report to today's orders.
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  grid->addWidget(CheckBox1, 0, 0);
  grid->addWidget(DateTimePicker1, 0, 1);
  grid->addWidget(namedLabel(this, "Label11", QStringLiteral("Tarih2")), 0, 3);
  grid->addWidget(DateTimePicker2, 0, 4);

  Edit1 = orderTotalBox(this, "Edit1", false);
  Edit2 = orderTotalBox(this, "Edit2", true);
  Edit3 = orderTotalBox(this, "Edit3", false);
  Edit4 = orderTotalBox(this, "Edit4", true);
  // The item boxes are read-only and get their codes from the picker, while accounts, groups and
  // order numbers can be typed.
  Edit5 = orderTotalBox(this, "Edit5", true);
  Edit6 = orderTotalBox(this, "Edit6", true);
  Edit7 = orderTotalBox(this, "Edit7", true);
  Edit8 = orderTotalBox(this, "Edit8", true);
  Edit9 = orderTotalBox(this, "Edit9", false);
  Edit10 = orderTotalBox(this, "Edit10", false);
  Edit11 = orderTotalBox(this, "Edit11", false);
  Edit12 = orderTotalBox(this, "Edit12", false);
  // The boxes that show names are taken out of the tab order. The read-only item boxes keep the
  // focus, because F5 works on the focused box.
  for (QLineEdit* name : {Edit2, Edit4, Edit6, Edit8}) name->setFocusPolicy(Qt::NoFocus);
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Cari Ara (F5)"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Cari Ara (F5)"));
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("..."), QStringLiteral("Ürün Ara (F5)"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("..."), QStringLiteral("Ürün Ara (F5)"));
  SpeedButton5 = speedButton(this, "SpeedButton5", QStringLiteral("..."), QStringLiteral("Grup Ara (F5)"));
  SpeedButton6 = speedButton(this, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Grup Ara (F5)"));
  // Lays out one range line; a null button or name box leaves its cells empty, as for the stock
  // groups.
  const auto row = [&](int r, const char* label, const char* text, QLineEdit* box, QToolButton* button,
                       QLineEdit* name) {
    grid->addWidget(namedLabel(this, label, QString::fromUtf8(text)), r, 0);
    grid->addWidget(box, r, 1);
    if (button) grid->addWidget(button, r, 2);
    if (name) grid->addWidget(name, r, 3, 1, 2);
  };
  row(1, "Label1", "Şahıs1", Edit1, SpeedButton1, Edit2);
  row(2, "Label2", "Şahıs2", Edit3, SpeedButton2, Edit4);
  row(3, "Label3", "Ürün Kodu1", Edit5, SpeedButton3, Edit6);
  row(4, "Label4", "Ürün Kodu2", Edit7, SpeedButton4, Edit8);
  row(5, "Label6", "Stok Grup1", Edit9, SpeedButton5, nullptr);
  row(6, "Label9", "Stok Grup2", Edit10, SpeedButton6, nullptr);
  grid->addWidget(namedLabel(this, "Label10", QStringLiteral("Sipariş No")), 7, 0);
  grid->addWidget(Edit11, 7, 1);
  grid->addWidget(Edit12, 7, 3, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);

  auto* choices = new QHBoxLayout;
  auto* fiyat = new QGroupBox(QStringLiteral("Fiyat"), this);
  fiyat->setObjectName(QStringLiteral("RadioGroup1"));
  auto* fiyatBox = new QVBoxLayout(fiyat);
  RadioButton1 = orderTotalRadio(fiyat, fiyatBox, "RadioButton1", "Fiyat");
  RadioButton2 = orderTotalRadio(fiyat, fiyatBox, "RadioButton2", "Fiyat+Kdv");
  // The defaults of the three groups are the value without VAT, local money and printing.
  RadioButton1->setChecked(true);
  auto* tur = new QGroupBox(QStringLiteral("Fiyat Türü"), this);
  tur->setObjectName(QStringLiteral("RadioGroup2"));
  auto* turBox = new QVBoxLayout(tur);
  RadioButton3 = orderTotalRadio(tur, turBox, "RadioButton3", "YTL Cinsinden");
  RadioButton4 = orderTotalRadio(tur, turBox, "RadioButton4", "Kendi Dövizi Cinsinden");
  RadioButton3->setChecked(true);
  auto* rapor = new QGroupBox(QStringLiteral("Rapor Türü"), this);
  rapor->setObjectName(QStringLiteral("RadioGroup3"));
  auto* raporBox = new QVBoxLayout(rapor);
  RadioButton5 = orderTotalRadio(rapor, raporBox, "RadioButton5", "Yazıcı");
  RadioButton6 = orderTotalRadio(rapor, raporBox, "RadioButton6", "Tasarla");
  RadioButton5->setChecked(true);
  choices->addWidget(fiyat);
  choices->addWidget(tur, 1);
  choices->addWidget(rapor);
  layout->addLayout(choices);
  CheckBox2 = new QCheckBox(QStringLiteral("Sadece Siparişi Karşılanmayanları Listele"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  // Starts ticked, so a report leaves out fully delivered rows until the user clears it.
  CheckBox2->setChecked(true);
  layout->addWidget(CheckBox2);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  Label12 = namedLabel(this, "Label12", QString());
  {
    QFont bold = Label12->font();
    bold.setBold(true);
    Label12->setFont(bold);
    Label12->setStyleSheet(QStringLiteral("color: red;"));
  }
  layout->addWidget(Label12);
  auto* buttons = new QHBoxLayout;
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("İşlemi Uygula"), ButtonFocus::Takes);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn3);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  setFixedSize(560, 470);

  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  const std::pair<QToolButton*, QLineEdit*> pickers[] = {{SpeedButton1, Edit1}, {SpeedButton2, Edit3},
                                                         {SpeedButton3, Edit5}, {SpeedButton4, Edit7},
                                                         {SpeedButton5, Edit9}, {SpeedButton6, Edit10}};
  // The copy box = box is needed because a C++17 lambda cannot capture a structured binding
  // directly.
  for (const auto& [button, box] : pickers)
    connectGuarded(button, &QToolButton::clicked, this, [this, box = box] { Sec(box); });

  // The statements may run as long as the company's.
  DataModule1->ADOZNTRapor.setCommandTimeout(DataModule1->ADOZNT.commandTimeout());
  guard([this] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, QStringLiteral("FormSiparis_Toplam"));
  });
  // Installed on the application, so it sees the keys of every window; eventFilter has to sort out
  // those of this dialog.
  qApp->installEventFilter(this);
}

TFormSiparis_Toplam::~TFormSiparis_Toplam() {
  // Taken off first, so no event reaches the filter while the dialog is being torn down.
  qApp->removeEventFilter(this);
  if (FormSiparis_Toplam == this) FormSiparis_Toplam = nullptr;
  delete QuerySiparis;
}

Siparis_Toplam_Kriteri TFormSiparis_Toplam::Kriter() const {
  Siparis_Toplam_Kriteri k;
  k.taraf = Label5->text();
  // Label8 holds a list parted by semicolons and is compared entry by entry: "Mal_Kodu;Cari_Kod"
  // groups by account, "Mal_Kodu" alone does not.
  k.cariBazli = Label8->text().split(QLatin1Char(';')).contains(QStringLiteral("Cari_Kod"), Qt::CaseInsensitive);
  k.tarih = CheckBox1->isChecked();
  k.tarih1 = DateTimePicker1->date();
  k.tarih2 = DateTimePicker2->date();
  k.cari1 = Edit1->text();
  k.cari2 = Edit3->text();
  k.kod1 = Edit5->text();
  k.kod2 = Edit7->text();
  k.grup1 = Edit9->text();
  k.grup2 = Edit10->text();
  k.sipNo1 = Edit11->text();
  k.sipNo2 = Edit12->text();
  k.kdvli = RadioButton2->isChecked();
  k.kendiDovizi = RadioButton4->isChecked();
  k.sadeceKarsilanmayan = CheckBox2->isChecked();
  for (int i = 0; i < ListBox1->count(); ++i) k.sira << ListBox1->item(i)->text();
  return k;
}

// Fills the work table and opens QuerySiparis on it, ready for printOrDesign. names_ is filled on
// the way and must stay until the report has been built.
void TFormSiparis_Toplam::Hesapla() {
  Label12->setText(QStringLiteral("İşlem Yapılıyor....!"));
  // Painted at once, because the work runs in this thread and the event loop would not paint the
  // text before it ends.
  Label12->repaint();
  // Clears the status text on every way out, also when a statement throws.
  struct StatusCleared {
    QLabel* label;
    ~StatusCleared() {
      label->clear();
      label->repaint();
    }
  } cleared{Label12};
  const Siparis_Toplam_Kriteri k = Kriter();
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // Closed before its table is emptied and filled again.
  QuerySiparis->close();
  Siparis_Toplam_Doldur(DataModule1->ADOZNT, rapor, k, Yerel_Para_Kodu, &names_,
                        [this](int p) { ProgressBar1->setValue(p); });
  QuerySiparis->setSql(Siparis_Toplam_Okuma(k));
  QuerySiparis->open();
}

// Designing skips the calculation and works with the rows of the last run, or with none before the
// first. Printing always calculates afresh.
void TFormSiparis_Toplam::BitBtn3Click() {
  if (RadioButton6->isChecked()) return printOrDesign(true);
  ProgressBar1->setValue(0);
  Hesapla();
  printOrDesign(false);
}

void TFormSiparis_Toplam::printOrDesign(bool design) {
  // Label7 can name another template; left blank, the standard one is taken.
  QString sablon = Label7->text().trimmed();
  if (sablon.isEmpty()) sablon = QStringLiteral("Alinan_Sip_Toplami");
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, sablon + QStringLiteral(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's. A missing template is not reported.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(sablon + QStringLiteral(".kreport")));
    if (report) report->setFileName(Report::templatePath(folder, sablon + QStringLiteral(".frf")));
  }
  if (!report) return;
  report->setVariable(QStringLiteral("Baslik"), windowTitle());
  // The values of each row below follow this order. Car_Ad and Car_Soyad are not in the work table
  // and come from names_.
  const QStringList columns = {
      QStringLiteral("Kayit_No"),     QStringLiteral("Mal_Kodu"),   QStringLiteral("Car_Kod"),
      QStringLiteral("Car_Ad"),       QStringLiteral("Car_Soyad"),  QStringLiteral("Stok_Adi"),
      QStringLiteral("Birim"),        QStringLiteral("Doviz"),      QStringLiteral("Siparis"),
      QStringLiteral("Sipari_Fiyat"), QStringLiteral("Karsilanan"), QStringLiteral("Karsilanan_Fiyat")};
  // The rows of the run with the account's card names beside them (the
  // cards are in the company database, the rows in the report database).
  QVector<QVariantList> rows;
  if (QuerySiparis->active()) {
    Dataset& q = *QuerySiparis;
    for (q.first(); !q.eof(); q.next()) {
      const QString cari = q.field(QStringLiteral("Car_Kod")).asString();
      // A code without a card, or the empty account of a per-item row, gives empty names and no
      // error.
      const Siparis_Toplam_Adi adi = names_.value(turkish::toUpper(cari));
      rows << QVariantList{q.field(QStringLiteral("Kayit_No")).value(),
                           q.field(QStringLiteral("Mal_Kodu")).asString(),
                           cari,
                           adi.ad,
                           adi.soyad,
                           q.field(QStringLiteral("Stok_Adi")).asString(),
                           q.field(QStringLiteral("Birim")).asString(),
                           q.field(QStringLiteral("Doviz")).asString(),
                           q.field(QStringLiteral("Siparis")).asFloat(),
                           q.field(QStringLiteral("Sipari_Fiyat")).asFloat(),
                           q.field(QStringLiteral("Karsilanan")).asFloat(),
                           q.field(QStringLiteral("Karsilanan_Fiyat")).asFloat()};
    }
    q.first();
  }
  report->setRows(columns, rows);
  // A format set in the program wins; the fixed one serves when it is empty.
  for (const char* n : {"Siparis", "Karsilanan"})
    report->setFormat(QString::fromLatin1(n), Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati);
  for (const char* n : {"Sipari_Fiyat", "Karsilanan_Fiyat"})
    report->setFormat(QString::fromLatin1(n), Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati);
  if (design)
    report->design(this);
  else
    report->preview(this);
}

// Opens the picker that fits the box, for its button and for F5 alike. For items and groups,
// cancelling empties the box, which opens that end of the range.
void TFormSiparis_Toplam::Sec(QLineEdit* box) {
  if (box == Edit1 || box == Edit3) {
    cariSec(this, box, box == Edit1 ? Edit2 : Edit4);
    return;
  }
  if (box == Edit5 || box == Edit7) {
    StockPick request;
    request.owner = this;
    // The picker can return several codes; the range takes the first.
    const QStringList codes = ::pickStock(request);
    // The first box fills both ends of the range, the second only its own.
    const QList<QPair<QLineEdit*, QLineEdit*>> targets =
        box == Edit5 ? QList<QPair<QLineEdit*, QLineEdit*>>{{Edit5, Edit6}, {Edit7, Edit8}}
                     : QList<QPair<QLineEdit*, QLineEdit*>>{{Edit7, Edit8}};
    if (codes.isEmpty()) {
      // Clears the chosen box and its name; the other end of the range keeps its value.
      box->clear();
      (box == Edit5 ? Edit6 : Edit8)->clear();
      return;
    }
    const QString ad = DataModule1->ADOZNT
                           .scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu=:Mal_Kodu"),
                                   {{QStringLiteral("Mal_Kodu"), codes.first()}})
                           .toString();
    // Choosing A1 in the first box gives the range A1 to A1, a single item, and the second box can
    // then widen it.
    for (const auto& [code, name] : targets) {
      code->setText(codes.first());
      name->setText(ad);
    }
    return;
  }
  if (box == Edit9 || box == Edit10) {
    QVariant chosen;
    // An accepted window with an empty choice is treated like a cancelled one.
    const bool ok = windows::exec(deReAraRequest(DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"),
                                                 QStringLiteral("Grup Ara"), QStringLiteral("Stok Grubu"), this),
                                  &chosen) == QDialog::Accepted &&
                    !chosen.toString().isEmpty();
    if (!ok) {
      box->clear();
      return;
    }
    box->setText(chosen.toString());
    // The first group also becomes the upper end, as with the items; choosing in the second box
    // leaves the first alone.
    if (box == Edit9) Edit10->setText(chosen.toString());
  }
}

// F5 opens the picker of the focused range box.
bool TFormSiparis_Toplam::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // Null for keys that go to other windows, which pass through unchanged.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // F5 with Ctrl, Alt or Shift is not the picker key and goes on.
  if (key->key() != Qt::Key_F5 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
    return QDialog::eventFilter(watched, event);
  // The order number boxes are not in the list, as they have no picker; F5 there is passed on.
  for (QLineEdit* box : {Edit1, Edit3, Edit5, Edit7, Edit9, Edit10})
    if (focus == box) {
      guard([this, box] { Sec(box); });
      return true;
    }
  return QDialog::eventFilter(watched, event);
}
