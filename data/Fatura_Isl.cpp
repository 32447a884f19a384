/*
 * Collects a sales document's saved rows from the database, turns them into print lines and named
 * values, and feeds them to a report template that can be previewed, printed, exported or
 * designed. Private::read runs the queries and fills columns, lines, shared, captured and masks;
 * Private::ready passes them to the Report when a new reading or a new template has set dirty. The
 * setters that change what is read run read again, so they work before or after open. Evrak_Yazdir
 * ties it together for a document window: save, write the print-extras row, commit, open, load the
 * template, then print or preview.
 */
#include "data/Fatura_Isl.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include "data/Belge_Komutlari.h"
#include "data/DataModule1.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Teklif_Modeli_Kont.h"
#include "data/Ticari_Belge.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/RichText.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

namespace {

const QString kBuiltIn = QStringLiteral("Fatura_Isl.kreport");

// One file name shared by all instances, handed out by reference so that setDirectPrintFile can
// assign it. While it is not empty, a print without the printer dialog goes into that PDF.
QString& directPrintFile() {
  static QString file;
  return file;
}

// Rows read by one statement, their columns spelled as the database model
// or the statement spells them (PostgreSQL hands names back in lower case).
struct Rows {
  QStringList columns;
  QVector<QVariantList> values;

  // Letter case is ignored; -1 means no such column. When a join returns a name twice, the first
  // column is the one found.
  int column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  // An unknown column or a row out of range gives an invalid QVariant, so read can ask for row 0
  // of an empty result and simply gets an empty value.
  QVariant at(int row, const QString& name) const {
    const int c = column(name);
    return c < 0 || row < 0 || row >= values.size() ? QVariant() : values[row].value(c);
  }
};

// Null becomes an invalid QVariant, which keeps "no value" apart from 0. The value's type matters
// later: read gives the amount mask to a shared name only when its value is a Double.
QVariant typed(const Field& f) {
  if (f.isNull()) return {};
  switch (f.dataType()) {
    case FieldType::Integer: return f.asInteger();
    case FieldType::Float: return f.asFloat();
    case FieldType::DateTime: return f.asDateTime();
    default: return f.value();
  }
}

// The spelling of a result column: the model's, for a column of one of the
// tables; else as the statement writes it (an alias); else as it came.
QString spelled(const QString& name, const QString& sql, const QStringList& tables) {
  // The order of tables counts: the first one whose definition has the column decides the
  // spelling. A table whose definition raises DatabaseError is passed over and the next is tried.
  for (const QString& t : tables) {
    try {
      const schema::TableDef def = schema::Upgrade::finalTable(t);
      if (const schema::ColumnDef* c = def.column(name)) return c->name;
    } catch (const DatabaseError&) {
    }
  }
  // For a column that came back as kdv_toplam, the VAT statement's "As Kdv_Toplam" gives
  // Kdv_Toplam. The word boundaries keep the plain Kdv in Sum(Kdv) from matching, since an
  // underscore counts as part of a word.
  const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = word.match(sql);
  return m.hasMatch() ? m.captured(0) : name;
}

// Copies the whole result into memory and closes the dataset, so the printed data stays as it was
// at this moment until the next read. The tables serve only to spell the column names.
Rows select(Connection& conn, const QString& sql, const SqlParams& params, const QStringList& tables) {
  Dataset ds(&conn, sql);
  for (const auto& [name, value] : params) ds.setParam(name, value);
  ds.open();
  Rows r;
  const QVector<Field*> fields = ds.fields();
  for (Field* f : fields) r.columns << spelled(f->fieldName(), sql, tables);
  for (ds.first(); !ds.eof(); ds.next()) {
    QVariantList row;
    row.reserve(fields.size());
    for (Field* f : fields) row << typed(*f);
    r.values << row;
  }
  ds.close();
  return r;
}

// A dataset's rows as they are now, without moving its cursor for good.
Rows readOpen(Dataset& ds) {
  Rows r;
  // A closed dataset counts as having no rows; it is not opened here, because it belongs to the
  // caller.
  if (!ds.active()) return r;
  const QVector<Field*> fields = ds.fields();
  for (Field* f : fields) r.columns << spelled(f->fieldName(), ds.sql(), {});
  const Bookmark mark = ds.bookmark();
  // The walk below moves the cursor of a dataset that windows may be showing, so its controls are
  // switched off until the bookmark has been restored.
  ds.disableControls();
  for (ds.first(); !ds.eof(); ds.next()) {
    QVariantList row;
    for (Field* f : fields) row << typed(*f);
    r.values << row;
  }
  if (ds.bookmarkValid(mark)) ds.gotoBookmark(mark);
  ds.enableControls();
  return r;
}

// Null, missing and non-numeric values all read as 0, so callers that divide by the result must
// test it for 0 first.
double number(const QVariant& v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }

// Amounts printed with two decimals and grouping; other numbers as they are.
bool isAmount(QString name) {
  // Drops the prefix up to the last dot, then the row number that shareNumbered appends:
  // "Odeme_Tur.Cekilen2" is tested as "Cekilen". The same step lets the column Satis_Fiyat1 match
  // the entry "Satis_Fiyat".
  name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
  while (!name.isEmpty() && name.back().isDigit()) name.chop(1);
  // Built once, on the first call, and kept in lower case because the name is lowered before the
  // lookup.
  static const QSet<QString> amounts = [] {
    QSet<QString> s;
    for (const char* n : {"Fiyat",
                          "G_Tutar",
                          "Tutar",
                          "Kdv",
                          "Kdv_Hes",
                          "TLTutar",
                          "Y_TLTutar",
                          "T_Kalan",
                          "Kalan",
                          "Kalan_Kendi",
                          "G_Kalan",
                          "Kalan_Kdvsiz_Kendi",
                          "Kdvsiz__Kendi",
                          "Indirim_Miktari",
                          "Masraf_Miktari",
                          "OTV_Tutar",
                          "Alis_Fiyat",
                          "Satis_Fiyat",
                          "Fatura_Fiyat",
                          "Birim_Tutar",
                          "Toplam_Fiyat",
                          "Toplam_Indirim",
                          "Toplam_Masraf",
                          "Toplam_Ind",
                          "Toplam_Mas",
                          "Kdv_Matrah",
                          "Kdv_Eski",
                          "Kdv_Indirimi",
                          "Yuvarlama",
                          "Genel_Toplam",
                          "Pesinat",
                          "Son_Bakiye",
                          "Kdv_Toplam",
                          "Toplam_Tutar",
                          "USD_",
                          "EURO_",
                          "Kdv_",
                          "Tutar_USD",
                          "Kdv_Toplam_USD",
                          "Genel_Toplam_USD",
                          "Cekilen",
                          "S_Indirim",
                          "S_Masraf",
                          "S_Kdv",
                          "S_Tutar",
                          "S_Kalan_Bakiye",
                          "Nakli_Yekun",
                          "Kapali_Fat_Kalan",
                          "KALAN",
                          "Bakiye",
                          "Borc",
                          "Alacak"})
      s.insert(QString::fromUtf8(n).toLower());
    return s;
  }();
  return amounts.contains(name.toLower());
}

}  // namespace

// Holds two kinds of state: the settings given by the setters, which survive each reading, and the
// results of the last read, which clear empties. The template in report is independent of both, so
// a document can be re-read without loading the template again.
struct TFormFatura_Isl::Private {
  // Not owned; the connection must outlive the print object.
  Connection* conn = nullptr;
  int kayitNo = 0;
  HeaderRow through = HeaderRow::Header;
  // Unset means that no KALAN name is shared at all, which differs from a KALAN of 0.
  std::optional<double> kalan;
  Dataset* balance = nullptr;
  // Tells a null balance given on purpose, which prints no balance rows, from no balance given,
  // where the data module's QueryVadeSiz_Kont is read instead.
  bool balanceGiven = false;
  bool grouped = false;
  QVector<QPair<QString, QString>> tables;  // name -> statement
  QVector<QPair<QString, QVariant>> extraValues;
  QString printerName;

  std::optional<Report> report;
  bool builtIn = false;
  QString builtInName = kBuiltIn;  // the shipped template a missing one falls back to

  QStringList columns;
  QVector<QVariantList> lines;
  QVector<QPair<QString, QVariant>> shared;  // in rising priority: a later name wins
  // Kept apart from shared because ready passes these through setValueAfterLines and not as
  // ordinary variables; value looks here first.
  QVector<QPair<QString, QVariant>> captured;
  QHash<QString, QString> masks;  // name -> mask
  // True while the report lacks the current data: after read, and after another template has been
  // loaded.
  bool dirty = true;

  void share(const QString& name, const QVariant& v) { shared.append({name, v}); }

  // Leaves kalan, balance, grouped, tables and extraValues alone, since they are settings that the
  // next read applies again.
  void clear() {
    columns.clear();
    lines.clear();
    shared.clear();
    captured.clear();
    masks.clear();
  }

  // Several rows as numbered names "<prefix>.<column><n>" (from 1) and a count.
  void shareNumbered(const QString& prefix, const Rows& rows) {
    // Two VAT rows under "Kdv" give Kdv.Sayi = 2, Kdv.Kdv_Orani1, Kdv.Kdv_Orani2 and so on. With
    // no rows just the count, 0, is shared, so a template can test Sayi before using a numbered
    // name.
    share(prefix + QStringLiteral(".Sayi"), rows.values.size());
    for (int r = 0; r < rows.values.size(); ++r)
      for (int c = 0; c < rows.columns.size(); ++c)
        share(QStringLiteral("%1.%2%3").arg(prefix, rows.columns[c]).arg(r + 1), rows.values[r].value(c));
  }

  // Reads the document afresh with eleven fixed statements, plus the grouped lines and the
  // caller's tables when set. The order of the share calls below is part of the result: where a
  // name is shared twice the later value wins, so moving a block can change what a template
  // prints.
  void read() {
    clear();
    dirty = true;
    Connection& c = *conn;
    const SqlParams key{{QStringLiteral("Kayit_No"), kayitNo}};

    // The left join keeps the header when the document's customer has no Musteri row; an inner
    // join would lose the whole header.
    const Rows header = select(c,
                               QStringLiteral("Select Satis_Islem.*, Musteri.Yetkili_Adi From Satis_Islem "
                                              "Left Join Musteri On Musteri.Musteri_No=Satis_Islem.Musteri_No "
                                              "Where Satis_Islem.Kayit_No=:Kayit_No"),
                               key, {QStringLiteral("Satis_Islem"), QStringLiteral("Musteri")});
    const Rows extras = select(c, QStringLiteral("Select * From Fatura_Isl Where Islem_no=:Kayit_No Order By Kayit_no"),
                               key, {QStringLiteral("Fatura_Isl")});
    const Rows rates = select(c, QStringLiteral("Select * From Islem_Kur Where Islem_No=:Kayit_No Order By Kayit_No"),
                              key, {QStringLiteral("Islem_Kur")});
    // Left joined, so a line whose Mal_Kodu has no stock card still prints, with empty card
    // prices. The card's barcode is renamed to Stk_Barkod to stay apart from a Barkod of the line
    // itself. Kayit_No settles the order of lines with equal Sira_Numarasi.
    const Rows detail = select(
        c,
        QStringLiteral("Select Satis_Alt.*, Stok.Alis_Fiyat1, Stok.Alis_Fiyat2, Stok.Satis_Fiyat1, "
                       "Stok.Satis_Fiyat2, Stok.Satis_Fiyat3, Stok.Satis_Fiyat4, Stok.Model, "
                       "Stok.Barkod As Stk_Barkod From Satis_Alt Left Join Stok On Stok.Mal_Kodu=Satis_Alt.Mal_Kodu "
                       "Where Satis_Alt.Islem_No=:Kayit_No Order By ") +
            Dialect::orderKey(QStringLiteral("Satis_Alt.Sira_Numarasi")) + QStringLiteral(", Satis_Alt.Kayit_No"),
        key, {QStringLiteral("Satis_Alt"), QStringLiteral("Stok")});
    // One row per VAT rate, summed in the database over all of the document's lines, including
    // those with Goruntu "-" that the line loop below leaves out.
    const Rows vat = select(c,
                            QStringLiteral("Select Kdv_O As Kdv_Orani, Sum(Kdv) As Kdv_Toplam, Sum(TLTutar) As "
                                           "Toplam_Tutar From Satis_Alt Where Islem_No=:Kayit_No Group By Kdv_O "
                                           "Order By ") + Dialect::orderKey(QStringLiteral("Kdv_O")),
                            key, {});
    // Seri_No.Islem_No holds the Kayit_No of a line, not of the document, hence the way through
    // Satis_Alt. The serials of all lines come in one statement and are dealt out to their lines
    // in memory; the lots work the same way.
    const Rows serials = select(c,
                                QStringLiteral("Select Seri_No.* From Seri_No, Satis_Alt Where Seri_No.Islem_No="
                                               "Satis_Alt.Kayit_No And Satis_Alt.Islem_No=:Kayit_No "
                                               "Order By Seri_No.Kayit_no"),
                                key, {QStringLiteral("Seri_No")});
    const Rows lots = select(c,
                             QStringLiteral("Select Lot_Takibi.* From Lot_Takibi, Satis_Alt Where Lot_Takibi.Islem_no="
                                            "Satis_Alt.Kayit_No And Satis_Alt.Islem_No=:Kayit_No "
                                            "Order By Lot_Takibi.Kayit_no"),
                             key, {QStringLiteral("Lot_Takibi")});
    // The picture chosen for each line (its extension's Resim_No).
    const Rows pictures = select(c,
                                 QStringLiteral("Select Satis_Alt_Devam.Kayit_no As Satir, Stok_Resim.Aciklama, "
                                                "Stok_Resim.REsim From Satis_Alt_Devam, Satis_Alt, Stok_Resim "
                                                "Where Satis_Alt_Devam.Kayit_no=Satis_Alt.Kayit_No And "
                                                "Satis_Alt.Islem_No=:Kayit_No And "
                                                "Stok_Resim.Kayit_no=Satis_Alt_Devam.Resim_No"),
                                 key, {QStringLiteral("Satis_Alt_Devam"), QStringLiteral("Stok_Resim")});
    const Rows texts =
        select(c, QStringLiteral("Select * From Evrak_Aciklamalari Where Islem_No=:Kayit_No Order By Kayit_no"), key,
               {QStringLiteral("Evrak_Aciklamalari")});
    // Irsaliye_No means two things here: on a line it is the Kayit_No of the delivery note's
    // header, while on Satis_Islem it is the number that gets printed. The sub-select collects the
    // first to fetch the second.
    const Rows notes = select(c,
                              QStringLiteral("Select Irsaliye_Tarih, Irsaliye_No, Kdv_Matrah, Kdv From Satis_Islem "
                                             "Where Kayit_No In (Select Irsaliye_No From Satis_Alt Where "
                                             "Islem_No=:Kayit_No Group By Irsaliye_No) Order By Kayit_No"),
                              key, {QStringLiteral("Satis_Islem")});
    // A company database whose Kapali_Fatura lacks Cekilen_Tutar gets Sum(0) in its place, so the
    // Cekilen names exist either way and the statement does not fail on a missing column.
    const bool drawn = c.column(QStringLiteral("Kapali_Fatura"), QStringLiteral("Cekilen_Tutar")).has_value();
    const Rows payments =
        select(c,
               QStringLiteral("Select %1 As Cekilen, Sum(Tutar) As Tutar, Banka, Doviz, Portfoy, Islem_Turu, Islem_No "
                              "From Kapali_Fatura Where Islem_No=:Kayit_No "
                              "Group By Portfoy, Islem_Turu, Islem_No, Doviz, Banka Order By Islem_Turu, Doviz")
                   .arg(drawn ? QStringLiteral("Sum(Cekilen_Tutar)") : QStringLiteral("Sum(0)")),
               key, {QStringLiteral("Kapali_Fatura")});
    Dataset* balanceRows = balanceGiven ? balance : (DataModule1 ? &DataModule1->QueryVadeSiz_Kont : nullptr);
    const Rows bakiye = balanceRows ? readOpen(*balanceRows) : Rows{};

    // The lines: every printable line, with its serials, lots and price.
    columns = detail.columns;
    // These positions are taken from detail but also hold for the finished row, because the extra
    // columns are appended behind the existing ones.
    const int kayitCol = detail.column(QStringLiteral("Kayit_No"));
    const int aciklamaCol = detail.column(QStringLiteral("Aciklama"));
    // The order of these eight names must match the order in which values are appended to row
    // below. Adding or moving one without the other would put every later value under the wrong
    // column.
    const QStringList added{QStringLiteral("Fatura_Fiyat"),    QStringLiteral("Birim_Tutar"),
                            QStringLiteral("Fiyat_Doviz"),
                            QStringLiteral("Seri.Seri_no"),    QStringLiteral("Lot_Takip.Lot_Numarasi"),
                            QStringLiteral("Lot_Takip.Liste"), QStringLiteral("Stok_Resim.Aciklama"),
                            QStringLiteral("Stok_Resim.REsim")};
    columns << added;
    for (int r = 0; r < detail.values.size(); ++r) {
      if (detail.at(r, QStringLiteral("Goruntu")).toString() == QLatin1String("-")) continue;
      QVariantList row = detail.values[r];
      // Descriptions may hold rich text, and the report should get the bare text. A null stays
      // null and is not turned into an empty string.
      if (aciklamaCol >= 0 && !row[aciklamaCol].isNull())
        row[aciklamaCol] = richtext::plainText(row[aciklamaCol].toString());

      // Stays unset when the document has no Islem_Kur row for the line's Fiyat_Kur. Fatura_Fiyat
      // then returns an empty value, so the price prints blank and not unconverted.
      std::optional<double> kur;
      const QString fiyatKur = detail.at(r, QStringLiteral("Fiyat_Kur")).toString();
      for (int k = 0; k < rates.values.size(); ++k)
        if (rates.at(k, QStringLiteral("Kisaltma")).toString() == fiyatKur) {
          kur = number(rates.at(k, QStringLiteral("Kur")));
          break;
        }
      row << Fatura_Fiyat(number(detail.at(r, QStringLiteral("Fiyat"))),
                          detail.at(r, QStringLiteral("Kdv_Dahil")).toString(),
                          number(detail.at(r, QStringLiteral("KDV_O"))), kur);
      // The unit amount is the line's TLTutar over its quantity: 250 for 4 pieces gives 62.5. A
      // quantity of 0 leaves it empty and avoids the division.
      const double miktar = number(detail.at(r, QStringLiteral("Miktar")));
      row << (miktar != 0 ? QVariant(number(detail.at(r, QStringLiteral("TLTutar"))) / miktar) : QVariant());
      // The price's currency, printed beside a price in another currency
      // than the local one; a local price shows none.
      row << (fiyatKur.isEmpty() || fiyatKur == Yerel_Para_Kodu ? QString() : fiyatKur);

      // The line's own record number is the key by which the serials, lots and picture below find
      // their line.
      const QVariant line = kayitCol >= 0 ? row[kayitCol] : QVariant();
      QStringList serialTexts, lotNumbers, lotTexts;
      for (int s = 0; s < serials.values.size(); ++s)
        if (serials.at(s, QStringLiteral("Islem_No")).toLongLong() == line.toLongLong())
          serialTexts << serials.at(s, QStringLiteral("Seri_no")).toString();
      for (int l = 0; l < lots.values.size(); ++l)
        if (lots.at(l, QStringLiteral("Islem_no")).toLongLong() == line.toLongLong()) {
          const QString lot = lots.at(l, QStringLiteral("Lot_Numarasi")).toString();
          lotNumbers << lot;
          // The list form carries the quantity with the number: lot A12 with Miktar 5 becomes "A12
          // (5)", and several lots are joined by commas.
          lotTexts << QStringLiteral("%1 (%2)").arg(lot).arg(number(lots.at(l, QStringLiteral("Miktar"))));
        }
      row << serialTexts.join(QStringLiteral(", ")) << lotNumbers.join(QStringLiteral(", "))
          << lotTexts.join(QStringLiteral(", "));
      QVariant pictureName, picture;
      for (int p = 0; p < pictures.values.size(); ++p)
        if (pictures.at(p, QStringLiteral("Satir")).toLongLong() == line.toLongLong()) {
          pictureName = pictures.at(p, QStringLiteral("Aciklama"));
          picture = pictures.at(p, QStringLiteral("REsim"));
          // One picture a line: the first match is kept even if the statement returned more.
          break;
        }
      row << pictureName << picture;
      lines << row;
    }

    // The header and the print-extras row: under their own prefixes always,
    // bare where no line column has the name, the row "Satis_Isl" serves
    // before the other one.
    const bool extrasFirst = through == HeaderRow::PrintExtras;
    const Rows& served = extrasFirst ? extras : header;
    const Rows& other = extrasFirst ? header : extras;
    // The serving row is shared second so that its values win on bare names both rows have. This
    // holds for empty values too: column names exist even when the query found no row, so an
    // absent serving row blanks the shared names.
    for (const Rows* rows : {&other, &served})
      for (int i = 0; i < rows->columns.size(); ++i) share(rows->columns[i], rows->at(0, rows->columns[i]));
    for (int i = 0; i < header.columns.size(); ++i)
      share(QStringLiteral("TableSatis_Isl.") + header.columns[i], header.at(0, header.columns[i]));
    for (int i = 0; i < extras.columns.size(); ++i)
      share(QStringLiteral("TableFat_Isl.") + extras.columns[i], extras.at(0, extras.columns[i]));
    for (int i = 0; i < served.columns.size(); ++i)
      share(QStringLiteral("Satis_Isl.") + served.columns[i], served.at(0, served.columns[i]));
    // Blank parts are left out before joining, so a header without Ilce gives "Semt / Il" with no
    // doubled separator.
    QStringList place;
    for (const char* n : {"Semt", "Ilce", "Il"})
      if (const QString t = header.at(0, QString::fromUtf8(n)).toString().trimmed(); !t.isEmpty()) place << t;
    share(QStringLiteral("Semt_Ilce_Il"), place.join(QStringLiteral(" / ")));
    // The print-extras amounts in the rate USD.
    const double usd = number(extras.at(0, QStringLiteral("USD")));
    for (const char* n : {"Tutar", "Kdv_Toplam", "Genel_Toplam"}) {
      const QString name = QString::fromUtf8(n);
      // With a USD rate of 40, a Genel_Toplam of 1000 gives Genel_Toplam_USD 25. A missing
      // print-extras row or a rate of 0 gives an empty value in place of a division by zero.
      const QVariant v = usd != 0 && !extras.values.isEmpty() ? QVariant(number(extras.at(0, name)) / usd) : QVariant();
      share(name + QStringLiteral("_USD"), v);
      share(QStringLiteral("TableFat_Isl.") + name + QStringLiteral("_USD"), v);
    }

    // The remaining currency's rate and the amounts in it, for a currency
    // other than the local one only: a lira document shows no rate.
    const QString kalanKur = header.at(0, QStringLiteral("Kalan_Kur")).toString().trimmed();
    // The USD column of the print-extras row is used here as the rate of Kalan_Kur, whichever
    // currency that is. If any of the three conditions fails, the Doviz names are still shared but
    // empty, so a template that uses them prints blanks.
    const bool doviz = usd != 0 && !kalanKur.isEmpty() && kalanKur != Yerel_Para_Kodu;
    share(QStringLiteral("Doviz.Kodu"), doviz ? QVariant(kalanKur) : QVariant());
    share(QStringLiteral("Doviz.Kur"), doviz ? QVariant(usd) : QVariant());
    for (const char* n : {"Tutar", "Kdv_Toplam", "Genel_Toplam"})
      share(QStringLiteral("Doviz.") + QString::fromUtf8(n),
            doviz ? QVariant(number(extras.at(0, QString::fromUtf8(n))) / usd) : QVariant());
    // The customer's balance after the document, when the print worked it
    // out (Sistem.Son_Bakiye_Fatura): its caption, amount and currency.
    const QVariant sonBakiye = extras.at(0, QStringLiteral("Son_Bakiye"));
    // The setting must be exactly "True" and the stored balance not null. A balance of 0 passes
    // and is printed as 0.
    const bool sonBakiyeVar = setting(QStringLiteral("Son_Bakiye_Fatura")) == QLatin1String("True") &&
                              sonBakiye.isValid() && !sonBakiye.isNull();
    share(QStringLiteral("Son_Bakiye.Baslik"), sonBakiyeVar ? QVariant(QStringLiteral("Son Bakiye:")) : QVariant());
    share(QStringLiteral("Son_Bakiye.Tutar"), sonBakiyeVar ? QVariant(number(sonBakiye)) : QVariant());
    // A document without Kalan_Kur has its balance in the local currency.
    share(QStringLiteral("Son_Bakiye.Kodu"),
          sonBakiyeVar ? QVariant(kalanKur.isEmpty() ? Yerel_Para_Kodu : kalanKur) : QVariant());

    // The rates, VAT rows, extra texts, delivery notes, payments and balance.
    for (int k = 0; k < rates.values.size(); ++k)
      share(QStringLiteral("Islem_Kur.") + rates.at(k, QStringLiteral("Kisaltma")).toString(),
            rates.at(k, QStringLiteral("Kur")));
    shareNumbered(QStringLiteral("Kdv"), vat);
    for (int k = 0; k < vat.values.size(); ++k)
      share(QStringLiteral("Kdv.Yuzde%1").arg(k + 1),
            QString(QStringLiteral("%") + QString::number(number(vat.at(k, QStringLiteral("Kdv_Orani"))))));
    // A copy, because texts is const and the rich text in it is replaced by plain text here.
    Rows plainTexts = texts;
    const int textCol = plainTexts.column(QStringLiteral("Aciklama"));
    QStringList allTexts;
    for (QVariantList& row : plainTexts.values)
      if (textCol >= 0) {
        row[textCol] = richtext::plainText(row[textCol].toString());
        allTexts << row[textCol].toString();
      }
    shareNumbered(QStringLiteral("Ek_Ack"), plainTexts);
    // The same texts once more as one block, a line break between them, for a template that does
    // not want to name each numbered text.
    share(QStringLiteral("Ek_Ack.Aciklama"), allTexts.join(QLatin1Char('\n')));
    shareNumbered(QStringLiteral("Irsaliyeler"), notes);
    QStringList noteNumbers;
    for (int k = 0; k < notes.values.size(); ++k) noteNumbers << notes.at(k, QStringLiteral("Irsaliye_No")).toString();
    share(QStringLiteral("Irsaliyeler.Irsaliye_No"), noteNumbers.join(QStringLiteral(", ")));
    shareNumbered(QStringLiteral("Odeme_Tur"), payments);
    shareNumbered(QStringLiteral("Bakiye"), bakiye);
    // Queried only on request. Lines agreeing in code, name and unit are merged, so 3 and 4 pieces
    // of the same goods print as 7; a differing Mal_Adi or Miktar_Birim keeps them apart.
    if (grouped)
      shareNumbered(QStringLiteral("Fat_Grup"),
                    select(c,
                           QStringLiteral("Select Mal_Kodu, Mal_Adi, Sum(Miktar) As Miktar, Miktar_Birim, "
                                          "Sum(TLTutar) As TLTutar, Sum(Kalan) As Kalan From Satis_Alt "
                                          "Where Islem_No=:Kayit_No Group By Mal_Kodu, Mal_Adi, Miktar_Birim "
                                          "Order By Mal_Kodu, Mal_Adi"),
                           key, {QStringLiteral("Satis_Alt")}));
    // The caller's statements run with Kayit_No bound to this document, and their rows become
    // numbered names under the caller's table name.
    for (const auto& [name, sql] : tables) shareNumbered(name, select(c, sql, key, {QStringLiteral("Satis_Alt")}));

    // The variables.
    const QDateTime now = QDateTime::currentDateTime();
    share(QStringLiteral("DATE"), now.date());
    share(QStringLiteral("TIME"), now.time().toString(QStringLiteral("hh:mm")));
    share(QStringLiteral("Nakli_Yekun"), 0.0);
    share(QStringLiteral("Kapali_Fat_Kalan"), 0.0);
    if (kalan) share(QStringLiteral("KALAN"), *kalan);
    // Shared last, so a caller's value replaces any earlier shared value of the same name.
    for (const auto& [name, v] : extraValues) share(name, v);
    // S_Yalniz is stored as a string on purpose: ready looks at the stored type to choose between
    // an empty text and 0 for setValueAfterLines. The others go through number, so they are 0 and
    // never null.
    captured = {
        {QStringLiteral("S_Indirim"), number(header.at(0, QStringLiteral("Toplam_Ind")))},
        {QStringLiteral("S_Masraf"), number(header.at(0, QStringLiteral("Toplam_Mas")))},
        {QStringLiteral("S_Kdv"), number(header.at(0, QStringLiteral("Kdv")))},
        {QStringLiteral("S_Tutar"), number(header.at(0, QStringLiteral("Kdv_Matrah")))},
        {QStringLiteral("S_Kalan_Bakiye"), number(extras.at(0, QStringLiteral("Son_Bakiye")))},
        {QStringLiteral("S_Yalniz"), extras.at(0, QStringLiteral("Yalniz")).toString()},
    };

    for (const QString& col : columns)
      if (isAmount(col)) masks.insert(col, QStringLiteral("#,##0.00"));
    // The name alone is not enough here: a text, an integer or an empty value under an amount's
    // name gets no number mask. Line columns above are masked by name, whatever their rows hold.
    for (const auto& [name, v] : shared)
      if (isAmount(name) && v.userType() == QMetaType::Double) masks.insert(name, QStringLiteral("#,##0.00"));
    for (const auto& [name, v] : captured)
      if (name != QLatin1String("S_Yalniz")) masks.insert(name, QStringLiteral("#,##0.00"));
    // Rates keep four decimals, as the two of an amount would round 34.5678 to 34.57.
    for (const QString& n : {QStringLiteral("USD"), QStringLiteral("Kur"), QStringLiteral("TableFat_Isl.USD"),
                             QStringLiteral("Satis_Isl.USD"), QStringLiteral("Doviz.Kur")})
      masks.insert(n, QStringLiteral("#,##0.0000"));
    // The header's remaining amount (a line's Kalan_Miktar is its stock
    // mark, no amount).
    masks.insert(QStringLiteral("TableSatis_Isl.Kalan_Miktar"), QStringLiteral("#,##0.00"));
    for (const QString& n : {QStringLiteral("Sevk_Saati"), QStringLiteral("Satis_Isl.Sevk_Saati"),
                             QStringLiteral("TableSatis_Isl.Sevk_Saati")})
      masks.insert(n, QStringLiteral("hh:nn"));
  }

  // Loads the shipped template when none is loaded yet and marks the data as not yet passed on,
  // since a fresh Report is empty. A shipped template that cannot be read raises DatabaseError, so
  // callers get a usable reference or an exception.
  Report& ensureReport() {
    if (!report) {
      report = Report::loadFile(schema::shippedTemplate(builtInName));
      if (!report) throw DatabaseError(QStringLiteral("Yerleşik belge şablonu okunamadı: %1").arg(builtInName));
      builtIn = true;
      dirty = true;
    }
    return *report;
  }

  // The document's data into the report, once per reading.
  Report& ready() {
    Report& r = ensureReport();
    if (!dirty) return r;
    // Without this, names of an earlier reading would linger, such as the third VAT row's names
    // after the document has shrunk to two rates.
    r.clearVariables();
    r.setRows(columns, lines);
    // Set in the order they were shared, so the later of two equal names stays, in agreement with
    // value, which searches from the end.
    for (const auto& [name, v] : shared) r.setVariable(name, v);
    for (const auto& [name, v] : captured)
      r.setValueAfterLines(name, v, v.userType() == QMetaType::QString ? QVariant(QString()) : QVariant(0.0));
    for (auto it = masks.cbegin(); it != masks.cend(); ++it) r.setFormat(it.key(), it.value());
    dirty = false;
    return r;
  }
};

// Needs DataModule1 to exist already, as its company connection is used.
TFormFatura_Isl::TFormFatura_Isl() : TFormFatura_Isl(DataModule1->ADOZNT) {}

TFormFatura_Isl::TFormFatura_Isl(Connection& company) : d(std::make_unique<Private>()) { d->conn = &company; }

// Defined here because Private is complete only in this file, and the unique_ptr needs the full
// type to delete it.
TFormFatura_Isl::~TFormFatura_Isl() = default;

// Only the record number is taken from the dataset; the data itself is read from the database, so
// edits not yet posted do not print. A closed or empty dataset, a missing Kayit_No column or a
// null one opens record 0.
void TFormFatura_Isl::open(Dataset& header, HeaderRow through) {
  const Field* f = header.active() && !header.isEmpty() ? header.findField(QStringLiteral("Kayit_No")) : nullptr;
  open(f && !f->isNull() ? int(f->asInteger()) : 0, through);
}

void TFormFatura_Isl::open(int kayitNo, HeaderRow through) {
  d->kayitNo = kayitNo;
  d->through = through;
  d->read();
}

// Picks up what was saved since the last reading; the settings and the loaded template stay.
void TFormFatura_Isl::refresh() { d->read(); }

int TFormFatura_Isl::kayitNo() const { return d->kayitNo; }

// The value is kept for later readings as well. Like the setters below, this repeats the full set
// of queries, so a run of calls costs one whole reading each.
void TFormFatura_Isl::setKALAN(double value) {
  d->kalan = value;
  d->read();
}

// Passing null is allowed and switches the balance rows off. The dataset is not owned and is
// walked again at each reading, so it must live as long as this object reads.
void TFormFatura_Isl::setBalance(Dataset* balance) {
  d->balance = balance;
  d->balanceGiven = true;
  d->read();
}

void TFormFatura_Isl::setGroupedLines(bool grouped) {
  d->grouped = grouped;
  d->read();
}

// Statements are appended, not replaced. Given the same name twice, the later one wins row by row,
// while higher-numbered rows of a longer earlier result remain.
void TFormFatura_Isl::setTable(const QString& name, const QString& sql) {
  d->tables.append({name, sql});
  d->read();
}

void TFormFatura_Isl::setExtraValue(const QString& name, const QVariant& value) {
  d->extraValues.append({name, value});
  d->read();
}

void TFormFatura_Isl::setPrinterName(const QString& name) { d->printerName = name; }

bool TFormFatura_Isl::Rapor_Yukle(const QString& fileName) {
  // Loaded into a local first, so a file that cannot be read leaves the current template in place.
  std::optional<Report> r = Report::loadFile(fileName);
  if (!r) return false;
  d->report = std::move(r);
  d->builtIn = false;
  d->dirty = true;
  return true;
}

// False means the wanted file was missing or unreadable and the user was warned, not that nothing
// is loaded: the built-in template has taken its place, so printing can go on.
bool TFormFatura_Isl::loadTemplate(const QString& name, const QString& caption) {
  const QString path = Report::templatePath(setting(QStringLiteral("Fatura_Yol")), name);
  if (QFileInfo(path).isFile() && Rapor_Yukle(path)) return true;
  dialogs::warning(QStringLiteral("Lütfen ") + path + QStringLiteral(" Dosyasının Varlığını Kontrol Ediniz...?"),
                   caption.isEmpty() ? QStringLiteral("Uyarı") : caption);
  // The file's own name selects a shipped template of that name if there is one, and the full path
  // is kept as the report's file name.
  loadBuiltInTemplate(path, QFileInfo(path).fileName());
  return false;
}

void TFormFatura_Isl::loadBuiltInTemplate(const QString& savePath, const QString& builtIn) {
  // Needed because ensureReport keeps a report that is already loaded; without the reset the old
  // template would stay.
  d->report.reset();
  // A name the program ships has its own built-in template.
  d->builtInName = !builtIn.isEmpty() && QFileInfo(schema::shippedTemplate(builtIn)).isFile() ? builtIn : kBuiltIn;
  Report& r = d->ensureReport();
  // The report carries the company's template path from here on, in place of the shipped file's.
  // With no path given it is Fatura_Isl in the Fatura_Yol folder.
  r.setFileName(savePath.isEmpty()
                    ? Report::templatePath(setting(QStringLiteral("Fatura_Yol")), QStringLiteral("Fatura_Isl"))
                    : savePath);
}

Report& TFormFatura_Isl::report() { return d->ready(); }

void TFormFatura_Isl::preview(QWidget* parent) { report().preview(parent); }

// False covers two cases: the user cancelled the dialog, which shows no message, or printing
// failed, which has already been reported here. Callers need not show an error of their own.
bool TFormFatura_Isl::print(QWidget* parent, bool askPrinter) {
  Report& r = report();
  QPrinter printer(QPrinter::HighResolution);
  if (!d->printerName.isEmpty()) printer.setPrinterName(d->printerName);
  // The redirection applies to direct printing only; with the dialog the user's choice of printer
  // stands.
  if (!askPrinter && !directPrintFile().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(directPrintFile());
  }
  if (askPrinter) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialogs::exec(dialog) != QDialog::Accepted) return false;
  }
  // The copy count comes from the printer object, where the dialog has stored the user's choice.
  if (r.print(printer, printer.copyCount())) return true;
  dialogs::error(r.errorString(), QStringLiteral("Yazdır"));
  return false;
}

void TFormFatura_Isl::setDirectPrintFile(const QString& pdfFile) { directPrintFile() = pdfFile; }

bool TFormFatura_Isl::print(QPrinter& printer, int copies) { return report().print(printer, copies); }

bool TFormFatura_Isl::exportPdf(const QString& file) { return report().exportPdf(file); }

bool TFormFatura_Isl::design(QWidget* parent) {
  // Opens the designer on the default built-in template if no template was loaded before.
  if (!d->report) loadBuiltInTemplate();
  return report().design(parent);
}

const QStringList& TFormFatura_Isl::columns() const { return d->columns; }

const QVector<QVariantList>& TFormFatura_Isl::lines() const { return d->lines; }

// The column must be written in its exact letter case, unlike in Rows::column. An unknown column
// or line number gives an empty value.
QVariant TFormFatura_Isl::lineValue(int line, const QString& column) const {
  const int c = d->columns.indexOf(column);
  return c < 0 || line < 0 || line >= d->lines.size() ? QVariant() : d->lines[line].value(c);
}

// Mirrors the priorities of the report: captured values first, then the shared ones from the last
// to the first. Names are case-sensitive. nullopt means the name is unknown, while a known name
// without a value returns an empty QVariant.
std::optional<QVariant> TFormFatura_Isl::value(const QString& name) const {
  for (const auto& [n, v] : d->captured)
    if (n == name) return v;
  for (int i = d->shared.size() - 1; i >= 0; --i)
    if (d->shared[i].first == name) return d->shared[i].second;
  return std::nullopt;
}

// Converts a line price to the local currency without VAT. A price of 12 at rate 30 gives 360; if
// kdvDahil is "Dahil" with 20 percent VAT, 360 * 100 / 120 leaves 300. Without a rate the result
// is empty.
QVariant TFormFatura_Isl::Fatura_Fiyat(double fiyat, const QString& kdvDahil, double kdvO, std::optional<double> kur) {
  if (!kur) return {};
  if (kdvDahil == QLatin1String("Dahil")) {
    // A VAT rate of -100 would make the divisor 0.
    if (kdvO + 100 == 0) return {};
    return fiyat * *kur * 100 / (kdvO + 100);
  }
  return fiyat * *kur;
}

bool Evrak_Yazdir(Ticari_Belge& belge, QWidget* owner, const DocumentPrint& how) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  // The print reads the saved document.
  DataControl::commitFocused();
  if (!belge.Baslik_Kaydet_Kontrol() || !belge.Satir_Kaydet_Kontrol()) return false;
  if (!h.active() || h.isEmpty() || belge.kayitNo() <= 0) return false;

  // With this setting on, the check of the lines against the header's Kalan_Kart_No can stop the
  // print by answering "HAYIR"; nothing has been written to the print-extras row by then.
  if (setting(QStringLiteral("Tek_Sip_Denetle")) == QLatin1String("True") &&
      Teklif_Modeli_Kont(belge.TableSatis_Alt_Irs, textOf(h, QStringLiteral("Kalan_Kart_No"))) ==
          QLatin1String("HAYIR"))
    return false;

  Connection& c = belge.connection();
  QString uyari;  // a rate the balance lacks, told once the row is saved
  {
    // The caller's beforeExtras step and the print-extras row are committed together. The block
    // ends before any dialog opens, so no transaction is held while the user reads a message.
    Transaction t(c);
    if (how.beforeExtras) how.beforeExtras();
    uyari = Fatura_Isl_Yaz(belge, how.extras);
    t.commit();
  }
  // The balance prints empty rather than wrong.
  if (!uyari.isEmpty()) dialogs::warning(uyari, QStringLiteral("Döviz Kuru"));

  TFormFatura_Isl print(c);
  // Must follow the commit, as the print-extras row just written is read back here. prepare comes
  // after it so that the callback gets an object with the document already open.
  print.open(h, TFormFatura_Isl::HeaderRow::PrintExtras);
  if (how.prepare) how.prepare(print);
  // The result can be ignored: after a failure the built-in template is loaded.
  print.loadTemplate(how.sablon, how.yolBasligi);
  // "False" prints at once without the printer dialog; any other value, an unset one included,
  // opens the preview, which counts as success whether or not the user prints from it.
  if (setting(QStringLiteral("Fatura_Text")) == QLatin1String("False")) return print.print(owner, false);
  print.preview(owner);
  return true;
}

// Designs with the last saved state of the document: unlike Evrak_Yazdir it neither saves the
// window nor rewrites the print-extras row.
void Evrak_Duzenle(Ticari_Belge& belge, QWidget* owner, const QString& sablon) {
  TFormFatura_Isl print(belge.connection());
  print.open(int(belge.kayitNo()), TFormFatura_Isl::HeaderRow::PrintExtras);
  print.loadTemplate(sablon, QStringLiteral("Döküman Yolu"));
  print.design(owner);
}

std::optional<QString> Evrak_Dokum_Sec(QWidget* owner, const QString& islemTuru) {
  Dataset& q = DataModule1->ADOQueryEvrak_Dokum;
  // The query is shared through the data module and may still be open for another kind, so it is
  // closed before the parameter changes and then reopened.
  q.close();
  q.setParam(QStringLiteral("Islem_Turu"), islemTuru);
  q.open();
  if (!Listeden_Sec(owner, q, QStringLiteral("Evrak_Adi"), QStringLiteral("Evrak Döküm"), QStringLiteral("Evrak Adı")))
    return std::nullopt;
  // Read from the row on which the list left the query. nullopt above stands for no choice made,
  // which differs from a chosen entry whose Dosya_Adi is empty.
  return textOf(q, QStringLiteral("Dosya_Adi"));
}
