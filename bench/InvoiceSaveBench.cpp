// Saving a sale invoice ("Faturalı Toptan Satış") of 20 lines with a cash
// down payment, two instalments and its accounting voucher, opened as the
// invoice window opens it (Ticari_Belge with its Fatura_Belgesi), on SQLite
// and PostgreSQL:
//
//   invoice_line:  a line typed into the invoice and saved: its checks,
//                  pricing, stock, voucher lines, instalments and the
//                  header's totals and after-save; the line goes again
//                  outside the timing, so every iteration meets 20 lines.
//   note_line:     the same line typed into a delivery note of 20 lines
//                  ("Toptan Satış"): what a line of the plainer document
//                  costs.
//   invoice_save:  the invoice saved as a whole: its Aciklama changed
//                  (between two values) and the header posted, which sums
//                  the lines and writes its account rows, instalments and
//                  voucher again.
//   plain_inserts: the engine's own work for the rows of such an invoice:
//                  a header, 20 lines, two instalments, three account rows
//                  and a voucher of five lines written by bound prepared
//                  INSERTs in one transaction (removed outside the timing).
//   entry/20_lines: a new invoice typed as the window takes it: the
//                  document opened empty on its kind (as for the day's
//                  first invoice), the header appended and saved, 20 lines
//                  each typed and saved, the header saved again with its
//                  down payment; each invoice stays in the company.
//   entry_inserts: the rows such an entry leaves (read off one entry made
//                  at set-up, in every table with a record number) written
//                  by bound prepared INSERTs in the entry's transactions: the
//                  header with its rates, each line with an update of the
//                  header's total, then the rest; removed outside the timing.
//   order_entry/20_lines, order_entry_inserts: the same for a received
//                  order ("Toptan Gelen Sipariş") typed as the order window
//                  takes it, its header saved again with a new Aciklama at
//                  the end, against the rows its entry leaves.
//   grown/1000, grown/10000: entry/20_lines once the company holds 1,000
//                  and then 10,000 invoices of three lines (copies of one
//                  entered at set-up, spread over a hundred accounts).
//
// After the table: the invoice's save against the most it may take, one
// invoice line's save over a note line's, each over plain_inserts, each
// entry over its inserts (at most 5x on SQLite, 8x on PostgreSQL), and the
// entry at 10,000 invoices over 1,000.
#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BenchCompany.h"
#include "BenchMain.h"
#include "BenchReport.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "orders/Siparis_Belgesi.h"

namespace {

constexpr double kInvoiceTargetMs = 100.0;
constexpr double kLineRatioTarget = 2.0;
// A document entered line by line over the prepared inserts of its rows.
constexpr double kEntryRatioTargetSqlite = 5.0;
constexpr double kEntryRatioTargetPostgres = 8.0;
constexpr double kGrowthTarget = 1.5;
constexpr int kLines = 20;
const QDate kTarih(2026, 12, 1);

struct Engine_Company : Bench_Company {
  qint64 invoice = 0, note = 0;
};

std::string caseName(const Engine_Company& e, const char* what) {
  return "invoice_save/" + e.name.toStdString() + "/" + what;
}

// A document of kind on customer M1 with its rate row and kLines lines of
// the twenty cards, each on the VAT and counter accounts.
qint64 writeDocument(Connection& c, const QString& kind, const SqlParams& header) {
  SqlParams h{{QStringLiteral("Islem_Turu"), kind},
              {QStringLiteral("Musteri_No"), QStringLiteral("M1")},
              {QStringLiteral("Cari_Kod"), QStringLiteral("C1")},
              {QStringLiteral("Ad"), QStringLiteral("Bench Müşteri")},
              {QStringLiteral("Tarih"), kTarih},
              {QStringLiteral("Aciklama"), QStringLiteral("Açıklama A")},
              {QStringLiteral("Kalan_Banka"), QStringLiteral("False")},
              {QStringLiteral("Kdv_Ayri"), QStringLiteral("B")},
              {QStringLiteral("Kalan_Kur"), QStringLiteral("TL")},
              {QStringLiteral("Gen_Ind_Tur"), QStringLiteral("False")},
              {QStringLiteral("Gen_Ind_Kur"), QStringLiteral("%")},
              {QStringLiteral("Gen_Ind_Mik"), 0.0},
              {QStringLiteral("Gen_Mas_Kur"), QStringLiteral("TL")},
              {QStringLiteral("Gen_Mas_Mik"), 0.0}};
  h += header;
  insertRow(c, QStringLiteral("Satis_Islem"), h);
  const qint64 no = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  insertRow(c, QStringLiteral("Islem_Kur"),
            {{QStringLiteral("Islem_No"), no},
             {QStringLiteral("Doviz"), QStringLiteral("Türk Lirası")},
             {QStringLiteral("Kisaltma"), QStringLiteral("TL")},
             {QStringLiteral("Kur"), 1.0}});
  for (int i = 0; i < kLines; ++i) {
    const double miktar = 1 + i % 5, fiyat = 10.0 * (1 + i);
    const double tutar = miktar * fiyat, kdv = tutar * 18 / 100;
    insertRow(c, QStringLiteral("Satis_Alt"),
              {{QStringLiteral("Islem_No"), no},
               {QStringLiteral("Islem_Turu"), kind},
               {QStringLiteral("Mal_Kodu"), QStringLiteral("S%1").arg(1 + i, 3, 10, QLatin1Char('0'))},
               {QStringLiteral("Mal_Adi"), QStringLiteral("Ürün %1").arg(1 + i)},
               {QStringLiteral("Miktar"), miktar},
               {QStringLiteral("Fiyat"), fiyat},
               {QStringLiteral("Fiyat_Kur"), QStringLiteral("TL")},
               {QStringLiteral("Tutar"), tutar},
               {QStringLiteral("TLTutar"), tutar},
               {QStringLiteral("Kdv_Hes"), kdv},
               {QStringLiteral("Kalan"), tutar + kdv},
               {QStringLiteral("Kalan_Kendi"), tutar + kdv},
               {QStringLiteral("Kalan_Kdvsiz_Kendi"), tutar},
               {QStringLiteral("Sira_Numarasi"), double(i + 1)},
               {QStringLiteral("Miktar_Birim"), QStringLiteral("ADET")},
               {QStringLiteral("KDV_O"), 18.0},
               {QStringLiteral("Kdv_Dahil"), QStringLiteral("Dahil Değil")},
               {QStringLiteral("Kdv_Muh_Kod"), QStringLiteral("391.01")},
               {QStringLiteral("Krs_Muh_Kod"), QStringLiteral("600.01")},
               {QStringLiteral("Indirim_Turu"), QStringLiteral("%")},
               {QStringLiteral("Masraf_Turu"), QStringLiteral("%")},
               {QStringLiteral("Ind_Tur2"), QStringLiteral("%")},
               {QStringLiteral("Mas_Tur2"), QStringLiteral("%")},
               {QStringLiteral("Stok"), QStringLiteral("EVET")},
               {QStringLiteral("Tarih"), kTarih},
               {QStringLiteral("Musteri_No"), QStringLiteral("M1")},
               {QStringLiteral("Taksit_Say"), 1.0},
               {QStringLiteral("Indirim_Miktari"), 0.0},
               {QStringLiteral("Masraf_Miktari"), 0.0},
               {QStringLiteral("Fat_Ind_Oran"), 0.0},
               {QStringLiteral("Fat_Mas_Oran"), 0.0}});
  }
  return no;
}

// The settings, chart, posting profile, customer and cards, then the
// invoice and the note, in one transaction.
void fillCompany(Connection& c, Engine_Company& e) {
  Transaction tr(c);
  c.exec(QStringLiteral(
      "INSERT INTO Sistem (Urunlere_Taksit, Pesinat__Dahil, B_Stk_Grp, B_Stk_Mrk, B_Stk_Mdl, Islem_Kur, Masraf, "
      "Kar_Hesapla, Indirim_T, Masraf_T, Aciklama_Ekle, Alt_Toplam_Hesapma, Tek_Sip_Denetle, Sifir_Alti, Faturalandi) "
      "VALUES ('False', 'False', 0, 3, 2, 'TL', '%', 'False', 'Satış Fiyatı', 'Satış Fiyatı', 'False', 'False', "
      "'False', 'İzin Ver', 'Fatura')"));
  c.exec(QStringLiteral("INSERT INTO Baslangic (Fatura_Baslangic) VALUES (1)"));
  c.exec(QStringLiteral("INSERT INTO Hizli_Satis (F_T_S) VALUES ('False')"));
  c.exec(QStringLiteral("INSERT INTO Ana_Sistem2 (Olumsuz_Prof) VALUES ('0')"));
  c.exec(QStringLiteral("INSERT INTO Donem_Firma_Listesi (DataBaseX, Unvani, Data_Yol, Rapor_Yolu) "
                        "VALUES ('Bench', 'BENCH FİRMA', :d, :r)"),
         {{QStringLiteral("d"), e.companyString}, {QStringLiteral("r"), e.reportString}});
  c.exec(QStringLiteral("DELETE FROM Para"));
  insertRow(c, QStringLiteral("Para"),
            {{QStringLiteral("Kisaltma"), QStringLiteral("TL")},
             {QStringLiteral("Parabirimi"), QStringLiteral("Türk Lirası")},
             {QStringLiteral("Kur"), 1.0}});
  c.exec(QStringLiteral("DELETE FROM SistemMuh"));
  c.exec(QStringLiteral("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
  for (const char* kod : {"100", "100.01", "120", "120.01", "391", "391.01", "600", "600.01"})
    insertRow(c, QStringLiteral("Fis_Kodl"),
              {{QStringLiteral("Kod"), QString::fromLatin1(kod)}, {QStringLiteral("Kod_Adi"), QString::fromLatin1(kod)}});
  insertRow(c, QStringLiteral("Fis_Turu"),
            {{QStringLiteral("Fis_Adi"), QStringLiteral("Fatura")},
             {QStringLiteral("Fis_Turu"), QStringLiteral("Fatura")},
             {QStringLiteral("Cari_Entegre"), QStringLiteral("True")},
             {QStringLiteral("Stok_Entegre"), QStringLiteral("True")},
             {QStringLiteral("Muhasebe_Enteg"), QStringLiteral("True")}});
  insertRow(c, QStringLiteral("Musteri"),
            {{QStringLiteral("Musteri_No"), QStringLiteral("M1")},
             {QStringLiteral("Ad"), QStringLiteral("Bench Müşteri")},
             {QStringLiteral("Satis_Tipi"), QStringLiteral("False")}});
  for (int i = 1; i <= kLines; ++i)
    insertRow(c, QStringLiteral("Stok"),
              {{QStringLiteral("Mal_Kodu"), QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'))},
               {QStringLiteral("Mal_Adi"), QStringLiteral("Ürün %1").arg(i)},
               {QStringLiteral("Birim"), QStringLiteral("ADET")},
               {QStringLiteral("Alis_Fiyat1"), double(5 * i)},
               {QStringLiteral("Alis_Kur1"), QStringLiteral("TL")}});
  e.invoice = writeDocument(c, Islem_Faturali_Toptan_Satis,
                            {{QStringLiteral("Faturalandi"), QStringLiteral("Fatura")},
                             {QStringLiteral("Fatura_No"), 501.0},
                             {QStringLiteral("Muh_Kod"), QStringLiteral("120.01")},
                             {QStringLiteral("Kasa_Muh_Kod"), QStringLiteral("100.01")},
                             {QStringLiteral("Pesinat"), 200.0},
                             {QStringLiteral("Pesinat_Kur"), QStringLiteral("TL")},
                             {QStringLiteral("Pesin_Ode_Cesit"), QStringLiteral("Nakit")},
                             {QStringLiteral("Kalan_Ode_Cesit"), QStringLiteral("Açık Hesap")},
                             {QStringLiteral("Kalan_Vade_Tar"), kTarih.addMonths(1)},
                             {QStringLiteral("Taksit_Say"), 2.0},
                             {QStringLiteral("Pesin_Taksit"), QStringLiteral("False")},
                             {QStringLiteral("Satir_Taksit"), QStringLiteral("False")}});
  e.note = writeDocument(c, Islem_Toptan_Satis, {{QStringLiteral("Irsaliye_No"), QStringLiteral("1")}});
  tr.commit();
}

// ---------------------------------------------------------------------------
// A new invoice typed as the window takes it

struct Typed_Value {
  const char* column;
  QVariant value;
};

void typeInto(Dataset& d, std::initializer_list<Typed_Value> values) {
  for (const Typed_Value& v : values) d.field(QLatin1String(v.column)).setValue(v.value);
}

// A new line of card S<card> (1 to kLines) typed and saved: a quantity and
// price of its own, 18 % VAT on the VAT and sales accounts.
void typeLine(Dataset& s, int card) {
  s.append();
  typeInto(s, {{"Mal_Kodu", QStringLiteral("S%1").arg(card, 3, 10, QLatin1Char('0'))},
               {"Miktar_Birim", QStringLiteral("ADET")},
               {"Miktar", double(1 + card % 7)},
               {"Fiyat", double(10 * card)},
               {"Fiyat_Kur", QStringLiteral("TL")},
               {"Kdv_Dahil", QStringLiteral("Dahil Değil")},
               {"KDV_O", 18.0},
               {"Kdv_Muh_Kod", QStringLiteral("391.01")},
               {"Krs_Muh_Kod", QStringLiteral("600.01")},
               {"Stok", QStringLiteral("EVET")}});
  s.post();
}

// The document opened empty on its kind, as the window opens for the day's
// first invoice, the header typed and saved, the lines typed and saved one
// by one, the header saved again. Returns the invoice's record number.
qint64 enterInvoice(Ticari_Belge& b, int lines) {
  b.Kayit_Ac(0);
  Dataset& h = b.TableSatis_Isl_Irs;
  h.append();
  typeInto(h, {{"Musteri_No", QStringLiteral("M1")},
               {"Cari_Kod", QStringLiteral("C1")},
               {"Ad", QStringLiteral("Bench Müşteri")},
               {"Tarih", QDateTime(kTarih, QTime())},
               {"Fatura_Tarih", QDateTime(kTarih, QTime())},
               {"Muh_Kod", QStringLiteral("120.01")},
               {"Kasa_Muh_Kod", QStringLiteral("100.01")},
               {"Kalan_Ode_Cesit", QStringLiteral("Açık Hesap")},
               {"Kalan_Vade_Tar", QDateTime(kTarih.addMonths(1), QTime())},
               {"Taksit_Say", 2.0}});
  h.post();
  const qint64 no = b.kayitNo();
  Dataset& s = b.TableSatis_Alt_Irs;
  for (int i = 1; i <= lines; ++i) typeLine(s, i);
  // The down payment, once the lines make the total.
  h.edit();
  h.field(QStringLiteral("Pesinat")).setValue(lines > 3 ? 200.0 : 20.0);
  h.post();
  if (b.kayitNo() != no || s.recordCount() != lines)
    throw DatabaseError(QStringLiteral("the entered invoice is not the one shown with its lines"));
  return no;
}

// A new order typed as the order window takes it: opened empty on its
// kind, the header typed and saved, the lines typed and saved one by one,
// the header saved again with its note. Returns the order's record number.
qint64 enterOrder(Ticari_Belge& b, int lines) {
  b.Kayit_Ac(0);
  Dataset& h = b.TableSatis_Isl_Irs;
  h.append();
  typeInto(h, {{"Musteri_No", QStringLiteral("M1")},
               {"Cari_Kod", QStringLiteral("C1")},
               {"Ad", QStringLiteral("Bench Müşteri")},
               {"Tarih", QDateTime(kTarih, QTime())}});
  h.post();
  const qint64 no = b.kayitNo();
  Dataset& s = b.TableSatis_Alt_Irs;
  for (int i = 1; i <= lines; ++i) typeLine(s, i);
  h.edit();
  h.field(QStringLiteral("Aciklama")).setValue(QStringLiteral("Sipariş %1").arg(no));
  h.post();
  if (b.kayitNo() != no || s.recordCount() != lines)
    throw DatabaseError(QStringLiteral("the entered order is not the one shown with its lines"));
  return no;
}

// The rows one operation wrote: for every table with a single record
// number, those above the number it held before.
struct Written_Rows {
  QString table, key;
  QVector<qint64> keys;
  QVector<SqlParams> rows;  // without the record number and NULLs
};

QHash<QString, qint64> highestKeys(Connection& c, QHash<QString, QString>& keyOf) {
  QHash<QString, qint64> out;
  for (const QString& t : c.tables()) {
    const QStringList key = c.primaryKey(t);
    if (key.size() != 1) continue;
    const std::optional<ColumnInfo> k = c.column(t, key.first());
    if (!k || !k->identity) continue;
    keyOf.insert(t, key.first());
    out.insert(t, c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(key.first(), t)).toLongLong());
  }
  return out;
}

std::vector<Written_Rows> rowsWrittenBy(Connection& c, const std::function<void()>& operation) {
  QHash<QString, QString> keyOf;
  const QHash<QString, qint64> before = highestKeys(c, keyOf);
  operation();
  std::vector<Written_Rows> out;
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    Written_Rows w{it.key(), keyOf.value(it.key()), {}, {}};
    QSqlQuery& q = c.run(QStringLiteral("SELECT * FROM %1 WHERE %2 > :k ORDER BY %2").arg(w.table, w.key),
                         {{QStringLiteral("k"), it.value()}});
    while (q.next()) {
      const QSqlRecord r = q.record();
      SqlParams row;
      for (int i = 0; i < r.count(); ++i) {
        if (r.fieldName(i).compare(w.key, Qt::CaseInsensitive) == 0) {
          w.keys << r.value(i).toLongLong();
          continue;
        }
        if (!r.isNull(i)) row.append({r.fieldName(i), r.value(i)});
      }
      w.rows << row;
    }
    c.release(q);
    if (!w.rows.isEmpty()) out.push_back(std::move(w));
  }
  std::sort(out.begin(), out.end(), [](const Written_Rows& a, const Written_Rows& b) { return a.table < b.table; });
  return out;
}

// The row with column's value set (added when it has none).
SqlParams withValue(SqlParams row, const QString& column, const QVariant& value) {
  for (auto& [name, v] : row)
    if (name.compare(column, Qt::CaseInsensitive) == 0) {
      v = value;
      return row;
    }
  row.append({column, value});
  return row;
}

const Written_Rows* rowsOf(const std::vector<Written_Rows>& all, const char* table) {
  for (const Written_Rows& w : all)
    if (w.table.compare(QLatin1String(table), Qt::CaseInsensitive) == 0) return &w;
  return nullptr;
}

qint64 lastKey(Connection& c, const Written_Rows& w) {
  return c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(w.key, w.table)).toLongLong();
}

// Where a copied row points at a row copied with it: the column, and the
// table whose new record number it takes.
struct Reference {
  const char* table;
  const char* column;
  const char* to;
};
constexpr Reference kReferences[] = {
    {"Satis_Alt", "Islem_No", "Satis_Islem"},    {"Islem_Kur", "Islem_No", "Satis_Islem"},
    {"Taksitler", "Islem_No", "Satis_Islem"},    {"Kapali_Fatura", "Islem_No", "Satis_Islem"},
    {"Fatura_Isl", "Islem_no", "Satis_Islem"},   {"Satis_Alt_Devam", "Kayit_no", "Satis_Alt"},
    {"Cari", "Ana_Table", "Satis_Islem"},        {"Fis_Ana", "Balmo_Kayit_No", "Satis_Islem"},
    {"Fis_Alt", "Islem_No", "Fis_Ana"},          {"GCari", "Islem_No", "Cari"},
};
// Tables copied first, in this order: the ones others point at.
constexpr const char* kCopiedFirst[] = {"Satis_Islem", "Satis_Alt", "Cari", "Fis_Ana"};
// Rows of the entry that are no part of another invoice.
constexpr const char* kNotCopied[] = {"Logfile", "Baslangic", "Stok", "Sistem"};

template <typename Names>
bool namedIn(const QString& table, const Names& names) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* n) { return table.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

// Writes copies of an invoice's rows: each copy's references point at its
// own rows, its movement keys are its own and it goes to one of a hundred
// accounts. In one transaction.
void copyInvoice(Connection& c, const std::vector<Written_Rows>& invoice, int copies, int& serial) {
  Transaction t(c);
  std::vector<const Written_Rows*> order;
  for (const char* first : kCopiedFirst)
    if (const Written_Rows* w = rowsOf(invoice, first)) order.push_back(w);
  for (const Written_Rows& w : invoice)
    if (!namedIn(w.table, kNotCopied) && std::find(order.begin(), order.end(), &w) == order.end())
      order.push_back(&w);
  for (int n = 0; n < copies; ++n) {
    ++serial;
    const QString musteri = QStringLiteral("F%1").arg(serial % 100, 3, 10, QLatin1Char('0'));
    QHash<QString, QHash<qint64, qint64>> newKey;  // lower-case table -> old key -> new key
    for (const Written_Rows* w : order) {
      for (int r = 0; r < w->rows.size(); ++r) {
        SqlParams row = w->rows.at(r);
        for (auto& [column, value] : row) {
          for (const Reference& ref : kReferences)
            if (w->table.compare(QLatin1String(ref.table), Qt::CaseInsensitive) == 0 &&
                column.compare(QLatin1String(ref.column), Qt::CaseInsensitive) == 0) {
              const QHash<qint64, qint64> keys = newKey.value(QString::fromLatin1(ref.to).toLower());
              const qint64 old = value.toLongLong();
              if (keys.contains(old))
                value = value.userType() == QMetaType::QString ? QVariant(QString::number(keys.value(old)))
                                                                : QVariant(keys.value(old));
            }
          const bool text = value.userType() == QMetaType::QString;
          if (column.compare(QLatin1String("Fatura_No"), Qt::CaseInsensitive) == 0)
            value = text ? QVariant(QString::number(100000 + serial)) : QVariant(double(100000 + serial));
          else if (!text)
            continue;
          else if (value.toString() == QLatin1String("M1") || value.toString() == QLatin1String("C1"))
            value = musteri;
          else if (column.compare(QLatin1String("Cari_Kodu_A"), Qt::CaseInsensitive) == 0)
            value = QString(value.toString() + QStringLiteral("-%1").arg(serial));
        }
        insertRow(c, w->table, row);
        if (namedIn(w->table, kCopiedFirst)) newKey[w->table.toLower()].insert(w->keys.at(r), lastKey(c, *w));
      }
    }
  }
  t.commit();
}

// ---------------------------------------------------------------------------
// What one engine's run holds while its cases run.
struct Open_Documents {
  Engine_Company* e = nullptr;
  std::unique_ptr<Ticari_Belge> invoice, note, entry;
  std::unique_ptr<Fatura_Belgesi> fatura, entryFatura;
  std::vector<Written_Rows> entryRows;  // what one entry wrote
  std::unique_ptr<Ticari_Belge> order;
  std::unique_ptr<Siparis_Belgesi> orderRules;
  std::vector<Written_Rows> orderRows;  // what one order's entry wrote
};
Open_Documents current;

// A line typed into the document and saved; it goes again, untimed.
void runLine(benchmark::State& state, Ticari_Belge& b) {
  Dataset& s = b.TableSatis_Alt_Irs;
  dialogs::Script script;  // a question would end the run, not wait
  int card = 0;
  try {
    for (auto _ : state) {
      card = card % kLines + 1;
      typeLine(s, card);
      state.PauseTiming();
      if (s.recordCount() != kLines + 1) throw DatabaseError(QStringLiteral("the new line is not on the document"));
      s.deleteRecord();
      state.ResumeTiming();
    }
    if (!script.shown().isEmpty()) throw DatabaseError(QStringLiteral("asked: ") + script.shown().constFirst().text);
  } catch (const std::exception& e) {
    if (s.editing()) s.cancel();
    state.SkipWithError(e.what());
  }
}

void runInvoiceLine(benchmark::State& state) { runLine(state, *current.invoice); }
void runNoteLine(benchmark::State& state) { runLine(state, *current.note); }

void runInvoiceSave(benchmark::State& state) {
  Dataset& h = current.invoice->TableSatis_Isl_Irs;
  try {
    for (auto _ : state) {
      const bool a = h.field(QStringLiteral("Aciklama")).asString() == QStringLiteral("Açıklama A");
      h.edit();
      h.field(QStringLiteral("Aciklama")).setValue(a ? QStringLiteral("Açıklama B") : QStringLiteral("Açıklama A"));
      h.post();
    }
    Connection& c = current.invoice->connection();
    const SqlParams no{{QStringLiteral("no"), current.e->invoice}};
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Taksitler WHERE Islem_No = :no"), no).toLongLong() != 2)
      throw DatabaseError(QStringLiteral("the invoice does not hold its two instalments"));
  } catch (const std::exception& e) {
    if (h.editing()) h.cancel();
    state.SkipWithError(e.what());
  }
}

void runDocumentEntry(benchmark::State& state, Ticari_Belge& b, qint64 (*enter)(Ticari_Belge&, int)) {
  dialogs::Script script;
  try {
    for (auto _ : state) enter(b, kLines);
    if (!script.shown().isEmpty()) throw DatabaseError(QStringLiteral("asked: ") + script.shown().constFirst().text);
  } catch (const std::exception& e) {
    for (Dataset* d : {&b.TableSatis_Alt_Irs, &b.TableSatis_Isl_Irs})
      if (d->editing()) d->cancel();
    state.SkipWithError(e.what());
  } catch (const Abort&) {
    for (Dataset* d : {&b.TableSatis_Alt_Irs, &b.TableSatis_Isl_Irs})
      if (d->editing()) d->cancel();
    state.SkipWithError(script.shown().isEmpty() ? "a save was given up"
                                                 : qPrintable(script.shown().constLast().text));
  }
}

void runEntry(benchmark::State& state) { runDocumentEntry(state, *current.entry, &enterInvoice); }
void runOrderEntry(benchmark::State& state) { runDocumentEntry(state, *current.order, &enterOrder); }

// The entry's rows by prepared INSERTs in its transactions: the header and
// its rates, each line with the header's total, then the rest.
void runInsertsOf(benchmark::State& state, Connection& c, const std::vector<Written_Rows>& rows) {
  const Written_Rows* header = rowsOf(rows, "Satis_Islem");
  const Written_Rows* lines = rowsOf(rows, "Satis_Alt");
  const Written_Rows* rates = rowsOf(rows, "Islem_Kur");
  QHash<QString, QString> keyOf;
  static qint64 movement = 0;  // movement keys are given once, over every repetition
  try {
    if (!header || !lines) throw DatabaseError(QStringLiteral("the entry wrote no header or no lines"));
    for (auto _ : state) {
      state.PauseTiming();
      const QHash<QString, qint64> before = highestKeys(c, keyOf);
      state.ResumeTiming();
      qint64 no = 0;
      {
        Transaction t(c);
        for (const SqlParams& r : header->rows) insertRow(c, header->table, r);
        no = lastKey(c, *header);
        if (rates)
          for (const SqlParams& r : rates->rows) insertRow(c, rates->table, withValue(r, QStringLiteral("Islem_No"), no));
        t.commit();
      }
      for (const SqlParams& line : lines->rows) {
        Transaction t(c);
        insertRow(c, lines->table, withValue(line, QStringLiteral("Islem_No"), no));
        c.exec(QStringLiteral("UPDATE Satis_Islem SET Genel_Toplam = COALESCE(Genel_Toplam, 0) + 1 WHERE Kayit_No = :no"),
               {{QStringLiteral("no"), no}});
        t.commit();
      }
      {
        Transaction t(c);
        for (const Written_Rows& w : rows)
          if (&w != header && &w != lines && &w != rates)
            for (const SqlParams& r : w.rows)
              insertRow(c, w.table,
                        w.table.compare(QLatin1String("Cari"), Qt::CaseInsensitive) == 0
                            ? withValue(r, QStringLiteral("Cari_Kodu_A"), QStringLiteral("E%1").arg(++movement))
                            : r);
        t.commit();
      }
      state.PauseTiming();
      Transaction t(c);
      for (const Written_Rows& w : rows)
        c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 > :k").arg(w.table, w.key),
               {{QStringLiteral("k"), before.value(w.table)}});
      t.commit();
      state.ResumeTiming();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void runEntryInserts(benchmark::State& state) { runInsertsOf(state, current.entry->connection(), current.entryRows); }
void runOrderEntryInserts(benchmark::State& state) {
  runInsertsOf(state, current.order->connection(), current.orderRows);
}

// The rows of a whole invoice by bound prepared INSERTs in one transaction;
// removed again outside the timing.
void runPlainInserts(benchmark::State& state) {
  Connection& c = current.invoice->connection();
  qint64 kNo = 0;
  auto remove = [&] {
    const SqlParams no{{QStringLiteral("no"), kNo}};
    Transaction t(c);
    for (const char* sql :
         {"DELETE FROM Satis_Alt WHERE Islem_No = :no", "DELETE FROM Taksitler WHERE Islem_No = :no",
          "DELETE FROM Cari WHERE Ana_Table = :no", "DELETE FROM Fis_Alt WHERE Islem_No = :no",
          "DELETE FROM Satis_Islem WHERE Kayit_No = :no"})
      c.exec(QString::fromLatin1(sql), no);
    t.commit();
  };
  try {
    for (auto _ : state) {
      Transaction t(c);
      c.exec(QStringLiteral("INSERT INTO Satis_Islem (Islem_Turu, Cari_Kod, Tarih, Genel_Toplam) "
                            "VALUES (:tur, 'C1', :t, 1000)"),
             {{QStringLiteral("tur"), Islem_Faturali_Toptan_Satis}, {QStringLiteral("t"), kTarih}});
      kNo = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
      const QString line = QStringLiteral(
          "INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Fiyat, Tutar, TLTutar, Kdv_Hes, Kalan, Kdv_Muh_Kod, "
          "Krs_Muh_Kod, Stok) VALUES (:no, :kod, :m, :f, :tu, :tu, :kdv, :ka, '391.01', '600.01', 'EVET')");
      for (int i = 0; i < kLines; ++i)
        c.exec(line, {{QStringLiteral("no"), kNo},
                      {QStringLiteral("kod"), QStringLiteral("S%1").arg(1 + i, 3, 10, QLatin1Char('0'))},
                      {QStringLiteral("m"), 1.0},
                      {QStringLiteral("f"), 10.0},
                      {QStringLiteral("tu"), 10.0},
                      {QStringLiteral("kdv"), 1.8},
                      {QStringLiteral("ka"), 11.8}});
      for (int i = 1; i <= 2; ++i)
        c.exec(QStringLiteral("INSERT INTO Taksitler (Islem_No, Taksit_Cari_Kod, Miktar, Vade_Tarihi) "
                              "VALUES (:no, :k, 500, :t)"),
               {{QStringLiteral("no"), kNo}, {QStringLiteral("k"), QStringLiteral("T%1").arg(i)},
                {QStringLiteral("t"), kTarih.addMonths(i)}});
      for (int i = 1; i <= 3; ++i)
        c.exec(QStringLiteral("INSERT INTO Cari (Car_Kod, Ana_Table, Cari_Kodu_A, Cari_Borc, Tarih) "
                              "VALUES ('C1', :no, :k, 100, :t)"),
               {{QStringLiteral("no"), kNo}, {QStringLiteral("k"), QStringLiteral("B%1").arg(i)},
                {QStringLiteral("t"), kTarih}});
      for (int i = 1; i <= 5; ++i)
        c.exec(QStringLiteral("INSERT INTO Fis_Alt (Islem_No, Kod, Tip_Kod, Borc, Alacak) "
                              "VALUES (:no, '600.01', :tip, 100, 0)"),
               {{QStringLiteral("no"), kNo}, {QStringLiteral("tip"), QStringLiteral("FAT%1").arg(i)}});
      t.commit();
      state.PauseTiming();
      remove();
      state.ResumeTiming();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Prepares the engine's company, opens the invoice and the note and runs
// the engine's cases; everything is taken down again before it returns.
// False when the set-up failed.
bool runEngine(Engine_Company& e, MedianReporter& reporter) {
  Workstation_Folder home;
  bool ok = true;
  try {
    std::fprintf(stderr, "preparing %s: company, an invoice and a note of %d lines\n", qPrintable(e.name), kLines);
    openBenchCompany(e, home, [&e](Connection& c) { fillCompany(c, e); });
    Varsayilan_Kasa_Kodu = QStringLiteral("MERKEZ");  // the workstation's desk takes the down payment
    current = Open_Documents{};
    current.e = &e;
    current.invoice = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    current.fatura = std::make_unique<Fatura_Belgesi>(*current.invoice);
    current.invoice->Kayit_Ac(e.invoice);
    current.note = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    current.note->Kayit_Ac(e.note);
    // One save of each outside the timing settles the totals and the
    // invoice's postings.
    for (Ticari_Belge* b : {current.invoice.get(), current.note.get()}) {
      dialogs::Script script;
      b->TableSatis_Isl_Irs.edit();
      b->TableSatis_Isl_Irs.post();
    }

    // The new invoices' document, the rows one entry writes and the rows
    // of a three-line invoice the company grows by.
    current.entry = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    current.entryFatura = std::make_unique<Fatura_Belgesi>(*current.entry);
    current.entry->Turu_Ac(Islem_Faturali_Toptan_Satis);
    Connection& c = current.entry->connection();
    std::vector<Written_Rows> small;
    {
      dialogs::Script script;
      enterInvoice(*current.entry, kLines);  // the first use of each unit and card
      current.entryRows = rowsWrittenBy(c, [] { enterInvoice(*current.entry, kLines); });
      small = rowsWrittenBy(c, [] { enterInvoice(*current.entry, 3); });
      if (!script.shown().isEmpty())
        throw DatabaseError(QStringLiteral("asked: ") + script.shown().constFirst().text);
    }
    std::fprintf(stderr, "an entry of %d lines writes:", kLines);
    for (const Written_Rows& w : current.entryRows) std::fprintf(stderr, " %s %d", qPrintable(w.table), int(w.rows.size()));
    std::fprintf(stderr, "\n");
    // The order window's document, and the rows one order's entry writes.
    current.order = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    current.orderRules = std::make_unique<Siparis_Belgesi>(*current.order);
    current.order->Turu_Ac(Islem_Toptan_Gelen_Siparis);
    {
      dialogs::Script script;
      enterOrder(*current.order, kLines);
      current.orderRows = rowsWrittenBy(c, [] { enterOrder(*current.order, kLines); });
      if (!script.shown().isEmpty()) throw DatabaseError(QStringLiteral("asked: ") + script.shown().constFirst().text);
    }
    std::fprintf(stderr, "an order's entry of %d lines writes:", kLines);
    for (const Written_Rows& w : current.orderRows)
      std::fprintf(stderr, " %s %d", qPrintable(w.table), int(w.rows.size()));
    std::fprintf(stderr, "\n");

    for (const auto& [what, run] :
         {std::pair{"invoice_line", &runInvoiceLine}, std::pair{"note_line", &runNoteLine},
          std::pair{"invoice_save", &runInvoiceSave}, std::pair{"plain_inserts", &runPlainInserts},
          std::pair{"entry/20_lines", &runEntry}, std::pair{"entry_inserts", &runEntryInserts},
          std::pair{"order_entry/20_lines", &runOrderEntry}, std::pair{"order_entry_inserts", &runOrderEntryInserts}})
      medianOfThree(benchmark::RegisterBenchmark(caseName(e, what).c_str(), run));
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The company grown to 1,000 and then 10,000 invoices.
    int serial = 0;
    for (int size : {1000, 10000}) {
      benchmark::ClearRegisteredBenchmarks();
      const int held = int(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Islem")).toLongLong());
      std::fprintf(stderr, "growing %s to %d invoices\n", qPrintable(e.name), size);
      for (int left = size - held; left > 0; left -= 500) copyInvoice(c, small, std::min(left, 500), serial);
      // A company that grew so has had its statistics and visibility kept
      // by the server's own maintenance.
      if (c.engine() == Engine::PostgreSQL) c.exec(QStringLiteral("VACUUM ANALYZE"));
      const std::string name = caseName(e, "grown/") + std::to_string(size);
      medianOfThree(benchmark::RegisterBenchmark(name.c_str(), &runEntry));
      benchmark::RunSpecifiedBenchmarks(&reporter);
    }
  } catch (const std::exception& err) {
    std::fprintf(stderr, "benchmark set-up failed on %s: %s\n", qPrintable(e.name), err.what());
    ok = false;
  } catch (const Abort&) {
    std::fprintf(stderr, "benchmark set-up failed on %s: a save was given up\n", qPrintable(e.name));
    ok = false;
  }
  benchmark::ClearRegisteredBenchmarks();
  current.fatura.reset();
  current.invoice.reset();
  current.note.reset();
  current.entryFatura.reset();
  current.entry.reset();
  current.orderRules.reset();
  current.order.reset();
  current = Open_Documents{};
  closeBenchCompany(e, home);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;

  std::vector<Engine_Company> engines;
  for (const Bench_Company& b : benchCompanies("invsave")) engines.push_back(Engine_Company{b});

  MedianReporter reporter;
  bool ok = true;
  for (Engine_Company& e : engines) ok = runEngine(e, reporter) && ok;

  std::printf("\n");
  for (const Engine_Company& e : engines) printTime(reporter, caseName(e, "invoice_save"), kInvoiceTargetMs);
  for (const Engine_Company& e : engines)
    printRatioOver(reporter, caseName(e, "invoice_line"), caseName(e, "note_line"), kLineRatioTarget);
  for (const Engine_Company& e : engines)
    for (const char* what : {"invoice_line", "invoice_save"})
      printRatioOver(reporter, caseName(e, what), caseName(e, "plain_inserts"), 0);
  for (const Engine_Company& e : engines) {
    const double target = e.name == QLatin1String("SQLite") ? kEntryRatioTargetSqlite : kEntryRatioTargetPostgres;
    printRatioOver(reporter, caseName(e, "entry/20_lines"), caseName(e, "entry_inserts"), target);
    printRatioOver(reporter, caseName(e, "order_entry/20_lines"), caseName(e, "order_entry_inserts"), target);
  }
  for (const Engine_Company& e : engines) printGrowth(reporter, caseName(e, "grown"), "1000", "10000", kGrowthTarget);
  std::fflush(stdout);
  benchmark::Shutdown();
  return ok && !reporter.failed() ? 0 : 1;
}
