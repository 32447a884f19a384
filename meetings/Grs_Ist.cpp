/*
 * Collects meetings and sales documents that match a set of criteria into the report connection's
 * work table Gorusme_Istatistik and shows them in a grid. Kriter() turns the form's fields into
 * criteria, two functions turn those into SELECT statements with parameters, and
 * Gorusme_Istatistik_Doldur reads each statement from the company connection while a GrsIstForward
 * passes every row straight to a RowWriter on the report connection. The work table is the shared
 * state: the grid reads it through reopen(), and it keeps the last run until the next one empties
 * it. The column order of both SELECT lists, the column list and the positions tested in
 * GrsIstForward depend on one another and have to change together.
 */
#include "meetings/Grs_Ist.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "meetings/Gorusme.h"
#include "meetings/Gorusme_Ist_Snc.h"
#include "meetings/MeetingsUnits.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/RowWriter.h"
#include "platform/WindowRegistry.h"

namespace {

// The name is also spelled out in the DELETE of Gorusme_Istatistik_Doldur and in the SELECT of
// reopen(), so renaming the table touches those as well.
const QString kGrsIstTable = QStringLiteral("Gorusme_Istatistik");
// Written as the kind of each meeting row and compared again in Grs_Ist_Detay_Ac to tell meetings
// from documents, so both uses need the same text.
const QString kGrsIstGorusme = QStringLiteral("Görüşme");

// The work-table columns in the order a row is written: both statements
// give the first fifteen as they are, then the result, the score, the city
// and the kind.
const QStringList& grsIstColumns() {
  // Counted from 0, Sebep is 14, Sonuc 15, Istatistik 16, Il_Bilgisi 17 and Islem_Turu 18. Values
  // are written by position, not by name, so moving a name here means moving the matching
  // expression in both SELECT lists and the numbers used in GrsIstForward.
  static const QStringList columns =
      QStringLiteral("Islem_No Stok_Kodu Stok_Adi Cari_Ad Cari_Soyad Personel_Ad Personel_Soyad Bas_Tarih Bas_Saat "
                     "Bit_Tarih Bit_Saat Miktar Fiyat Doviz Sebep Sonuc Istatistik Il_Bilgisi Islem_Turu")
          .split(QLatin1Char(' '));
  return columns;
}
// Bas_Tarih, Bas_Saat, Bit_Tarih and Bit_Saat. These positions hold for read and written columns
// alike, because the document statement departs from the table's layout only after column 14.
constexpr int kGrsIstDateFrom = 7, kGrsIstDateTo = 10;

// Hands the rows a statement reads straight to the writer, texts cut to
// their column's width. The meeting rows end with their kind; a document
// row brings its cancel mark, carried flag and line kind in place of the
// result, which is worked out from them.
class GrsIstForward : public RowReader {
 public:
  // The writer is kept by reference and has to outlive this object, while the widths are copied.
  // evrak chooses between the two row layouts: false for 18 read columns of a meeting, true for 21
  // of a document.
  GrsIstForward(RowWriter& w, const QVector<int>& widths, bool evrak) : w_(w), widths_(widths), evrak_(evrak) {}
  int rows = 0;

  // Nothing is taken from the result's own column description, since the layout is fixed by the
  // two statements.
  void columns(const QVector<ResultColumn>&) override {}
  void row() override {
    iptal_ = tasindi_ = false;
    tur_.clear();
  }
  void null(int column) override {
    // A NULL in one of the state columns still has to go through take(): a NULL cancel mark counts
    // as not cancelled, and a NULL line kind at column 17 is the moment the result text gets
    // written.
    if (!take(column, QVariant())) w_.null();
    next(column);
  }
  void integer(int column, qint64 value) override {
    if (!take(column, value)) w_.integer(value);
    next(column);
  }
  void real(int column, double value) override {
    if (!take(column, value)) {
      // Column 0 is the record number, which is written as a whole number even when the connection
      // delivers it as a floating point value.
      if (column == 0)
        w_.integer(qint64(value));
      else
        w_.real(value);
    }
    next(column);
  }
  void text(int column, const char* utf8, int length) override {
    // A date arriving as text is parsed and written as a date and time; a text that gives no date
    // becomes NULL, so the row keeps its number of columns.
    if (isDate(column)) {
      QDate d;
      QTime t;
      if (readStoredDateTime(utf8, length, d, t) > 0)
        w_.dateTime(QDateTime(d, t));
      else
        w_.null();
    } else {
      const QString s = QString::fromUtf8(utf8, length);
      if (!take(column, s)) w_.text(cut(column, s));
    }
    next(column);
  }
  void bytes(int column, const char*, int) override {
    w_.null();
    next(column);
  }
  void value(int column, const QVariant& v) override {
    // Takes values that arrive as a QVariant and sorts them the same way as the typed calls: state
    // columns first, then dates, then texts cut to width, and the rest unchanged.
    if (!take(column, v)) {
      if (isDate(column) && v.canConvert<QDateTime>())
        w_.dateTime(v.toDateTime());
      else if (v.type() == QVariant::String)
        w_.text(cut(column, v.toString()));
      else
        w_.value(v);
    }
    next(column);
  }

 private:
  static bool isDate(int column) { return column >= kGrsIstDateFrom && column <= kGrsIstDateTo; }
  // The target column of a read column: the document statement's three
  // state columns (15 to 17) are no column of their own.
  int target(int column) const { return evrak_ && column > 17 ? column - 2 : column; }
  QString cut(int column, const QString& s) const {
    // Widths are indexed by target column, so column 19 of a document (Il) uses the width of
    // column 17 (Il_Bilgisi). A width of 0 means no known limit and leaves the text whole; with a
    // width of 30, a text of 42 characters keeps its first 30.
    const int width = widths_.value(target(column));
    return width > 0 && s.size() > width ? s.left(width) : s;
  }
  // Returns true when the column was consumed and the caller must not write it. Columns 15 and 16
  // are only remembered; column 17 completes the state and writes one text, which lands in Sonuc.
  // With "False", 1 and Islem_Toptan_Gelen_Siparis, the first two write nothing and the third
  // writes "İrsaliyelendi". This relies on the columns arriving in ascending order.
  bool take(int column, const QVariant& v) {
    if (!evrak_ || column < 15 || column > 17) return false;
    if (column == 15) iptal_ = v.toString() == QLatin1String("True");
    if (column == 16) tasindi_ = v.toInt() != 0;
    if (column == 17) {
      tur_ = v.toString();
      w_.text(Grs_Ist_Satis_Durum(iptal_, tasindi_, tur_));
    }
    return true;
  }
  // Closes the row after its last read column. A meeting reads columns 0 to 17, which makes 18
  // values, and the fixed kind is the 19th; a document reads 0 to 20, where three state columns
  // shrink to one, which again makes 19. Adding a column to either statement means changing the
  // number tested here, or rows end early or not at all.
  void next(int column) {
    if (!evrak_ && column == 17) {
      w_.text(kGrsIstGorusme);
      w_.endRow();
      ++rows;
    } else if (evrak_ && column == 20) {
      w_.endRow();
      ++rows;
    }
  }

  RowWriter& w_;
  QVector<int> widths_;
  bool evrak_;
  // Held between columns 15 and 17 of one document row and cleared by row().
  bool iptal_ = false, tasindi_ = false;
  QString tur_;
};

QLineEdit* grsIstBox(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(readOnly);
  return e;
}

QCheckBox* grsIstCheck(QWidget* parent, const char* name, const QString& caption, bool checked) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setChecked(checked);
  return b;
}

}  // namespace

// Works out a document line's result text. The order of the tests matters: a cancelled document
// stays "İptal" even if its line was carried on, and a line not carried on gives an empty text.
// Only then does the line's kind decide, so a carried Islem_Toptan_Satis gives "Faturalandı" and a
// carried line of a kind not tested here gives "Devam Ediyor".
QString Grs_Ist_Satis_Durum(bool iptal, bool tasindi, const QString& tur) {
  if (iptal) return QStringLiteral("İptal");
  if (!tasindi) return QString();
  if (tur == Islem_Toptan_Gelen_Proforma_Fatura || tur == Islem_Perakende_Gelen_Proforma_Fatura)
    return QStringLiteral("Siparişlendi");
  if (tur == Islem_Toptan_Gelen_Siparis || tur == Islem_Perakende_Gelen_Siparis) return QStringLiteral("İrsaliyelendi");
  if (tur == Islem_Toptan_Satis || tur == Islem_Perakende_Satis) return QStringLiteral("Faturalandı");
  return QStringLiteral("Devam Ediyor");
}

// Builds the meeting statement and appends its parameters to p. Attendees and products are joined
// independently, so they multiply: a meeting with 2 attendees and 3 products gives 6 rows, all
// with the same Islem_No. Counting meetings from these rows therefore needs distinct numbers. The
// inner joins within the subqueries drop attendees and products without a card, but the outer
// joins keep the meeting itself.
QString Grs_Ist_Gorusme_Secimi(const Grs_Ist_Kriteri& k, SqlParams& p) {
  // The attendees with their staff cards and the products with their stock
  // cards, each joined to the meeting as a whole: a meeting without either
  // gives one row with empty staff or product columns.
  QString sql = QStringLiteral(
      "SELECT Gorusmeler.Kayit_no, GU.Mal_Kodu, GU.Mal_Adi, Gorusmeler.Sahis_Adi, Gorusmeler.Adres1,"
      " GY.Eleman_Adi, GY.Eleman_Soyadi, Gorusmeler.Bas_Tar, Gorusmeler.Bas_Saat, Gorusmeler.Bit_Tar,"
      " Gorusmeler.Bit_Saat, NULL, NULL, NULL, Gorusmeler.Sebep, Gorusmeler.Gor_Neticesi, Gorusmeler.Puan,"
      " Gorusmeler.Adres3"
      " FROM Gorusmeler"
      " LEFT OUTER JOIN (SELECT Gorusme_Yapanlar.Sira_No, Gorusme_Yapanlar.Gorusme_Yapan, Eleman.Eleman_Adi,"
      " Eleman.Eleman_Soyadi FROM Gorusme_Yapanlar INNER JOIN Eleman ON"
      " Eleman.Eleman_Kodu = Gorusme_Yapanlar.Gorusme_Yapan) GY ON GY.Sira_No = Gorusmeler.Kayit_no"
      " LEFT OUTER JOIN (SELECT Gorusme_Urunleri.Islem_no, Stok.Mal_Kodu, Stok.Mal_Adi FROM Gorusme_Urunleri"
      " INNER JOIN Stok ON Stok.Mal_Kodu = Gorusme_Urunleri.Stok_Kodu) GU ON GU.Islem_no = Gorusmeler.Kayit_no"
      " WHERE Gorusmeler.Kayit_no>0");
  // The last day counts in full: the upper bound is midnight of the day after tarih2 and is itself
  // excluded. For 1 to 31 March the rows run from 1 March 00:00 up to, but not including, 1 April
  // 00:00.
  if (k.tarih) {
    sql += QStringLiteral(" and Gorusmeler.Baslamasi_Ger_Tar>=:Tarih1 and Gorusmeler.Baslamasi_Ger_Tar<:Tarih2");
    p.append({QStringLiteral("Tarih1"), QDateTime(k.tarih1, QTime(0, 0))});
    p.append({QStringLiteral("Tarih2"), QDateTime(k.tarih2.addDays(1), QTime(0, 0))});
  }
  // An empty value adds neither condition nor parameter, which is how an unset field leaves the
  // result unfiltered. Condition and parameter are added together so that the markers in the text
  // and the bound names stay matched.
  const auto add = [&](const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    sql += QLatin1String(condition);
    p.append({QString::fromLatin1(name), value});
  };
  add(k.musteri, " And Gorusmeler.Musteri_No=:Sahis_No", "Sahis_No");
  add(k.adres, " And Gorusmeler.Adres1=:Adres1", "Adres1");
  add(k.il, " And Gorusmeler.Adres3=:Adres3", "Adres3");
  // "Hepsi" here and "Farketmez" below are the first entries the constructor puts in the two lists
  // and stand for no filter. The texts are compared literally, so they must be the same in both
  // places.
  if (k.sebep != QLatin1String("Hepsi")) add(k.sebep, " And Gorusmeler.Sebep=:Sebep", "Sebep");
  if (k.sonuc != QLatin1String("Farketmez")) add(k.sonuc, " And Gorusmeler.Gor_Neticesi=:Gor_Neticesi", "Gor_Neticesi");
  // A staff member: his meetings, and of them only his own rows.
  add(k.personel,
      " And Gorusmeler.Kayit_no in (Select Sira_No From Gorusme_Yapanlar Where Gorusme_Yapan=:Gorusme_Yapan)",
      "Gorusme_Yapan");
  add(k.personel, " And GY.Gorusme_Yapan=:Gorusme_Yapan1", "Gorusme_Yapan1");
  add(k.stok, " And Gorusmeler.Kayit_no in (Select Islem_no From Gorusme_Urunleri Where Stok_Kodu=:Stok_Kodu1)",
      "Stok_Kodu1");
  // Narrows the joined rows as well, so a meeting with 3 products keeps only the rows of the
  // chosen one. Each marker has its own name, even where the same value is bound twice.
  add(k.stok, " And GU.Mal_Kodu=:Stok_Kodu3", "Stok_Kodu3");
  const QString tarih = QStringLiteral("Gorusmeler.Baslamasi_Ger_Tar,Gorusmeler.Baslamasi_Ger_Saat");
  const QString firma = QStringLiteral("Gorusmeler.Sahis_Adi"), sebep = QStringLiteral("Gorusmeler.Sebep");
  QStringList order;
  // Compared with the texts of ComboBox3; "Tarih-Firma-Sebep" and any unknown text fall to the
  // last branch. Rows are written in this order, while reopen() sorts only by the work table's own
  // Kayit_no.
  if (k.siralama == QLatin1String("Tarih-Sebep-Firma"))
    order = QStringList{tarih, sebep, firma};
  else if (k.siralama == QLatin1String("Firma-Sebep-Tarih"))
    order = QStringList{firma, sebep, tarih};
  else if (k.siralama == QLatin1String("Sebep-Firma-Tarih"))
    order = QStringList{sebep, firma, tarih};
  else
    order = QStringList{tarih, firma, sebep};
  // The meeting number comes last as a tie-breaker, so the several rows of one meeting stay
  // together when date, customer and reason are equal.
  return sql + QStringLiteral(" Order By ") + order.join(QLatin1Char(',')) + QStringLiteral(",Gorusmeler.Kayit_no");
}

// Builds the document statement, one row per line of a document. The kind shown comes from the
// document header, the last column, while the line's own kind at column 17 only helps to work out
// the result. The DISTINCT in the subquery matters: a line named by two later lines would
// otherwise appear twice. The criteria's reason, result and sort order are not used here.
QString Grs_Ist_Evrak_Secimi(const Grs_Ist_Kriteri& k, SqlParams& p) {
  // A line is carried on when a later line names it in Irsaliyeli.
  QString sql = QStringLiteral(
      "SELECT Satis_Islem.Kayit_No, C.Mal_Kodu, C.Mal_Adi, Satis_Islem.Ad, Satis_Islem.Adres1, Eleman.Eleman_Adi,"
      " Eleman.Eleman_Soyadi, Satis_Islem.Tarih, NULL, NULL, NULL, C.Miktar, C.Fiyat, C.Fiyat_Kur, NULL,"
      " Satis_Islem.Kalan_Banka, CASE WHEN T.Tasinan IS NULL THEN 0 ELSE 1 END, C.Islem_Turu,"
      " C.Istatistik, Satis_Islem.Il, Satis_Islem.Islem_Turu"
      " FROM Satis_Islem INNER JOIN Satis_Alt C ON Satis_Islem.Kayit_No = C.Islem_No"
      " LEFT OUTER JOIN Eleman ON C.Personel = Eleman.Eleman_Kodu"
      " LEFT OUTER JOIN (SELECT DISTINCT Irsaliyeli AS Tasinan FROM Satis_Alt WHERE Irsaliyeli>0) T"
      " ON T.Tasinan = C.Kayit_No"
      " WHERE C.Kayit_No>0 and (C.Hesapla is Null or C.Hesapla<>:Hesapla)");
  // Lines marked "-" in Hesapla are left out. The statement tests for NULL separately because in
  // SQL a comparison with NULL is never true, so unmarked lines would be lost without it.
  p.append({QStringLiteral("Hesapla"), QStringLiteral("-")});
  if (k.tarih) {
    sql += QStringLiteral(" and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
    p.append({QStringLiteral("Tarih1"), QDateTime(k.tarih1, QTime(0, 0))});
    p.append({QStringLiteral("Tarih2"), QDateTime(k.tarih2.addDays(1), QTime(0, 0))});
  }
  const auto add = [&](const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    sql += QLatin1String(condition);
    p.append({QString::fromLatin1(name), value});
  };
  add(k.musteri, " And Satis_Islem.Cari_Kod=:Sahis_No", "Sahis_No");
  add(k.adres, " And Satis_Islem.Adres1=:Adres1", "Adres1");
  add(k.il, " And Satis_Islem.Il=:Adres3", "Adres3");
  add(k.personel, " And C.Personel=:Gorusme_Yapan1", "Gorusme_Yapan1");
  add(k.stok, " And C.Mal_Kodu=:Stok_Kodu1", "Stok_Kodu1");
  // Each checkbox covers a wholesale and a retail kind, and the two are always selected together.
  const struct {
    bool on;
    QString a, b;
  } kinds[] = {{k.proformalar, Islem_Toptan_Gelen_Proforma_Fatura, Islem_Perakende_Gelen_Proforma_Fatura},
               {k.siparisler, Islem_Toptan_Gelen_Siparis, Islem_Perakende_Gelen_Siparis},
               {k.irsaliyeler, Islem_Toptan_Satis, Islem_Perakende_Satis},
               {k.faturalar, Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis}};
  QStringList alternatives;
  int n = 0;
  for (const auto& kind : kinds) {
    // Counts on for unticked kinds too, so each kind keeps its parameter names: with only orders
    // ticked, the first pass leaves n at 2, the second raises it to 4 and binds Islem_Turu3
    // (wholesale) and Islem_Turu4 (retail).
    n += 2;
    if (!kind.on) continue;
    for (int i : {n - 1, n}) {
      const QString name = QStringLiteral("Islem_Turu%1").arg(i);
      alternatives << QStringLiteral("Satis_Islem.Islem_Turu=:") + name;
      p.append({name, i == n - 1 ? kind.a : kind.b});
    }
  }
  // The brackets keep the or-chain apart from the and-conditions around it. With no kind ticked
  // there is no condition and documents of every kind would match, which is why
  // Gorusme_Istatistik_Doldur calls this only when at least one is ticked.
  if (!alternatives.isEmpty()) sql += QStringLiteral(" and (") + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
  // Kalan_Banka is tested here as the cancel mark. Unchecked keeps documents that are not
  // cancelled, counting NULL as not cancelled; partially checked keeps only cancelled ones;
  // checked adds no condition and keeps both.
  if (k.evraklar == Qt::Unchecked) {
    sql += QStringLiteral(" And (Satis_Islem.Kalan_Banka=:Iptal_Evrak or Satis_Islem.Kalan_Banka Is Null)");
    p.append({QStringLiteral("Iptal_Evrak"), QStringLiteral("False")});
  } else if (k.evraklar == Qt::PartiallyChecked) {
    sql += QStringLiteral(" And (Satis_Islem.Kalan_Banka=:Iptal_Evrak)");
    p.append({QStringLiteral("Iptal_Evrak"), QStringLiteral("True")});
  }
  return sql + QStringLiteral(" Order By Satis_Islem.Tarih,C.Kayit_No");
}

// Replaces the work table's content with the rows matching k and returns how many were written.
// That is a number of rows, not of meetings or documents, as one of them can give several. With
// nothing ticked the table ends up empty and the result is 0.
int Gorusme_Istatistik_Doldur(Connection& company, Connection& rapor, const Grs_Ist_Kriteri& k) {
  rapor.makeTemporaryTwin(kGrsIstTable);
  QVector<int> widths;
  // The widths are looked up once, in the order of the column list, before rows are read. A column
  // the connection does not report gets 0, which GrsIstForward::cut takes as no limit.
  for (const QString& c : grsIstColumns()) {
    const std::optional<ColumnInfo> info = rapor.column(kGrsIstTable, c);
    widths << (info ? info->width : 0);
  }
  // Emptying the table and both fills belong to one transaction, committed only after the last
  // writer has finished.
  Transaction t(rapor);
  rapor.exec(QStringLiteral("DELETE FROM Gorusme_Istatistik"));
  int rows = 0;
  const bool evraklar = k.faturalar || k.irsaliyeler || k.siparisler || k.proformalar;
  // Meetings are written before documents. Each part has its own writer and forwarder, because the
  // two row layouts differ and the first writer is finished before the second begins.
  if (k.gorusmeler) {
    SqlParams p;
    const QString sql = Grs_Ist_Gorusme_Secimi(k, p);
    RowWriter w(rapor, kGrsIstTable, grsIstColumns());
    GrsIstForward forward(w, widths, false);
    company.read(sql, p, forward);
    w.finish();
    rows += forward.rows;
  }
  if (evraklar) {
    SqlParams p;
    const QString sql = Grs_Ist_Evrak_Secimi(k, p);
    RowWriter w(rapor, kGrsIstTable, grsIstColumns());
    GrsIstForward forward(w, widths, true);
    company.read(sql, p, forward);
    w.finish();
    rows += forward.rows;
  }
  t.commit();
  return rows;
}

// Sets up the grid's columns. With hepsiGorunur false, the product code, start time, end date, end
// time and Aciklama are still defined but hidden. The Morva_Mod setting changes only the captions
// of the two customer columns.
void Grs_Ist_Sutunlari(DataGrid* grid, bool hepsiGorunur) {
  const bool morva = setting(QStringLiteral("Morva_Mod")) == QLatin1String("True");
  const auto col = [](const char* field, const QString& caption, bool visible = true) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.visible = visible;
    c.readOnly = true;
    return c;
  };
  QVector<GridColumn> columns = {
      col("Islem_Turu", QStringLiteral("İşlem Türü")),
      col("Cari_Ad", morva ? QStringLiteral("Müşteri Adı") : QStringLiteral("Cari Ad")),
      col("Cari_Soyad", morva ? QStringLiteral(" ") : QStringLiteral("Cari Soyad")),
      col("Stok_Kodu", QStringLiteral("Ürün Kodu"), hepsiGorunur),
      col("Stok_Adi", QStringLiteral("Ürün Adı")),
      col("Personel_Ad", QStringLiteral("Personel Ad")),
      col("Personel_Soyad", QStringLiteral("Personel Soyad")),
      col("Bas_Tarih", QStringLiteral("Baş. Tar.")),
      col("Bas_Saat", QStringLiteral("Baş. Sa."), hepsiGorunur),
      col("Bit_Tarih", QStringLiteral("Bit. Tar."), hepsiGorunur),
      col("Bit_Saat", QStringLiteral("Bit. Sa"), hepsiGorunur),
      col("Miktar", QStringLiteral("Miktar")),
      col("Fiyat", QStringLiteral("Fiyat")),
      col("Doviz", QStringLiteral("Döviz")),
      col("Sebep", QStringLiteral("Sebep")),
      col("Sonuc", QStringLiteral("Sonuç")),
      col("Istatistik", QStringLiteral("İstatistik")),
      col("Aciklama", QStringLiteral("Açıklama"), hepsiGorunur),
  };
  // These indexes point into the list above: 7 and 9 are the start and end dates, 8 and 10 the
  // times, 0 the kind and 1 the customer name. A column inserted earlier in the list shifts them
  // all.
  columns[8].displayFormat = columns[10].displayFormat = QStringLiteral("hh:mm");
  columns[7].displayFormat = columns[9].displayFormat = QStringLiteral("dd.mm.yyyy");
  columns[0].width = 150;
  columns[1].summary = GridColumn::Summary::Count;
  grid->setColumns(columns);
}

// Opens the appointment window for the dataset's current row. It does nothing when the dataset is
// closed or has no rows, or when the row is a document, whose Islem_No is a number from
// Satis_Islem and not from Gorusmeler.
void Grs_Ist_Detay_Ac(Dataset& rows, QWidget* owner) {
  if (!rows.active() || rows.eof() && rows.bof()) return;
  if (rows.field(QStringLiteral("Islem_Turu")).asString() != kGrsIstGorusme) return;
  const QDateTime bas = rows.field(QStringLiteral("Bas_Tarih")).value().toDateTime();
  const QDateTime basSaat = rows.field(QStringLiteral("Bas_Saat")).value().toDateTime();
  const QDateTime bitSaat = rows.field(QStringLiteral("Bit_Saat")).value().toDateTime();
  WindowRequest r{QStringLiteral("TFormRandevu_Ayrt")};
  r.owner = owner;
  r.showing = Showing::Modal;
  r.key = rows.field(QStringLiteral("Islem_No")).value();
  // The day comes from Bas_Tarih and the two times from Bas_Saat and Bit_Saat, giving a caption of
  // the form {reason} day  09:30-10:15. An empty column adds no text, so without an end time
  // nothing follows the dash.
  r.caption = QStringLiteral("{") + rows.field(QStringLiteral("Sebep")).asString() + QStringLiteral("} ") +
              bas.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  ") +
              basSaat.time().toString(QStringLiteral("HH:mm")) + QLatin1Char('-') +
              bitSaat.time().toString(QStringLiteral("HH:mm"));
  r.askedBy = QStringLiteral("Görüşme Detayı");
  windows::exec(r);
}

TFormGrs_Ist::TFormGrs_Ist(QWidget* parent) : QDialog(parent ? parent : MainFrame::instance()) {
  setObjectName(QStringLiteral("FormGrs_Ist"));
  setWindowTitle(QStringLiteral("Görüşme İstatistikleri"));
  // Maximised when shown; the size it returns to.
  resize(1000, 700);
  setWindowState(Qt::WindowMaximized);

  // Created without a parent widget, so the window owns it and deletes it in its destructor.
  ADOQueryIstatistik = new Dataset(&DataModule1->ADOZNTRapor);
  ADOQueryIstatistik->name = QStringLiteral("ADOQueryIstatistik");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  CheckBox1 = grsIstCheck(this, "CheckBox1", QStringLiteral("Tarih"), false);
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) d->setMinimumWidth(130);
  grid->addWidget(CheckBox1, 0, 0);
  grid->addWidget(DateTimePicker1, 0, 1);
  grid->addWidget(DateTimePicker2, 0, 2);
  Edit1 = grsIstBox(this, "Edit1", true);
  Edit2 = grsIstBox(this, "Edit2", true);
  Edit3 = grsIstBox(this, "Edit3", true);
  Edit4 = grsIstBox(this, "Edit4", true);
  Edit5 = grsIstBox(this, "Edit5", true);
  Edit6 = grsIstBox(this, "Edit6", true);
  Edit7 = grsIstBox(this, "Edit7", true);
  Edit8 = grsIstBox(this, "Edit8", true);
  // These three hold the customer, product and staff codes that Kriter() filters by. The visible
  // boxes beside them show names for the user; of the visible ones, only Edit3 (address) and Edit8
  // (city) are criteria themselves.
  for (QLineEdit* hidden : {Edit1, Edit4, Edit6}) hidden->hide();
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Müşteri Ara"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Ürün Ara"));
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("..."), QStringLiteral("Personel Ara"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("..."), QStringLiteral("İl Arama"));
  grid->addWidget(namedLabel(this, "Label1", QStringLiteral("Müşteri")), 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(Edit3, 1, 2);
  grid->addWidget(SpeedButton1, 1, 3);
  grid->addWidget(namedLabel(this, "Label2", QStringLiteral("Ürün Bilgisi")), 2, 0);
  grid->addWidget(Edit5, 2, 1, 1, 2);
  grid->addWidget(SpeedButton2, 2, 3);
  grid->addWidget(namedLabel(this, "Label3", QStringLiteral("Personel")), 3, 0);
  grid->addWidget(Edit7, 3, 1, 1, 2);
  grid->addWidget(SpeedButton3, 3, 3);
  grid->addWidget(namedLabel(this, "Label4", QStringLiteral("İl Bilgisi")), 4, 0);
  grid->addWidget(Edit8, 4, 1, 1, 2);
  grid->addWidget(SpeedButton4, 4, 3);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox3 = new QComboBox(this);
  ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
  // Grs_Ist_Gorusme_Secimi compares these texts literally. The first entry is current at the start
  // and matches the order that function falls back to.
  ComboBox3->addItems({QStringLiteral("Tarih-Firma-Sebep"), QStringLiteral("Tarih-Sebep-Firma"),
                       QStringLiteral("Sebep-Firma-Tarih"), QStringLiteral("Firma-Sebep-Tarih")});
  grid->addWidget(namedLabel(this, "Label5", QStringLiteral("Sebep")), 0, 4);
  grid->addWidget(ComboBox1, 0, 5);
  grid->addWidget(namedLabel(this, "Label6", QStringLiteral("Sonuç")), 1, 4);
  grid->addWidget(ComboBox2, 1, 5);
  grid->addWidget(namedLabel(this, "Label7", QStringLiteral("Sıralama")), 2, 4);
  grid->addWidget(ComboBox3, 2, 5);
  CheckBox2 = grsIstCheck(this, "CheckBox2", QStringLiteral("Görüşmeler"), true);
  CheckBox3 = grsIstCheck(this, "CheckBox3", QStringLiteral("Faturalar"), true);
  CheckBox4 = grsIstCheck(this, "CheckBox4", QStringLiteral("İrsaliyeler"), true);
  CheckBox5 = grsIstCheck(this, "CheckBox5", QStringLiteral("Siparişler"), true);
  CheckBox6 = grsIstCheck(this, "CheckBox6", QStringLiteral("Proformalar"), true);
  auto* kinds = new QHBoxLayout;
  for (QCheckBox* b : {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) kinds->addWidget(b);
  grid->addLayout(kinds, 3, 4, 1, 2);
  // Hidden and checked from the start, which Grs_Ist_Evrak_Secimi reads as no condition on the
  // cancel mark, so cancelled documents are included.
  CheckBox7 = grsIstCheck(this, "CheckBox7", QStringLiteral("Bütün Evraklar"), true);
  CheckBox7->setTristate(true);
  CheckBox7->hide();
  // The caption names the current state, because the three states choose between all, not
  // cancelled and cancelled documents rather than plain on and off.
  connect(CheckBox7, &QCheckBox::stateChanged, this, [this](int state) {
    CheckBox7->setText(state == Qt::Checked     ? QStringLiteral("Bütün Evraklar")
                       : state == Qt::Unchecked ? QStringLiteral("İptal Olmayan Evraklar")
                                                : QStringLiteral("İptal Evraklar"));
  });
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("İşlemi Başlat"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Rapor Aç"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Detay"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn4);
  layout->addLayout(buttons);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setDataset(ADOQueryIstatistik);
  Grs_Ist_Sutunlari(dxDBGrid1, false);
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupColumn(QStringLiteral("Islem_Turu"));
  dxDBGrid1->setFilterBarVisible(true);
  dxDBGrid1->setFooterVisible(true);
  layout->addWidget(dxDBGrid1, 1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
  // The numbers are the ones Sec() branches on. The lambda below copies n with an initialiser
  // because C++17 does not allow a structured binding to be captured by name.
  const std::pair<QToolButton*, int> pickers[] = {
      {SpeedButton1, 1}, {SpeedButton2, 2}, {SpeedButton3, 3}, {SpeedButton4, 4}};
  for (const auto& [button, n] : pickers)
    connectGuarded(button, &QToolButton::clicked, this, [this, n = n] { Sec(n); });
  // The index only serves to rule out lines that are no dataset row, as datasetRow is then
  // negative. satirAc() itself works on the dataset's current row, not on the index.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (dxDBGrid1->datasetRow(index.row()) < 0) return;
    guard([this] { satirAc(); });
  });

  // The reasons and results on file.
  guard([this] {
    // The neutral entries go in before anything is read. A combo box makes its first item current,
    // so both filters start switched off and keep a valid choice even when the tables have no
    // rows.
    ComboBox1->addItem(QStringLiteral("Hepsi"));
    ComboBox2->addItem(QStringLiteral("Farketmez"));
    VariantRows sebepler(1), neticeler(1);
    DataModule1->ADOZNT.read(QStringLiteral("SELECT Bas_Sebebi FROM Basvuru_Sebep ORDER BY Bas_Sebebi"), {},
                             sebepler);
    DataModule1->ADOZNT.read(
        QStringLiteral("SELECT Gorusme_Neticesi FROM Gorusme_Netice ORDER BY Gorusme_Neticesi"), {}, neticeler);
    for (const auto& r : sebepler.rows)
      if (!r[0].toString().isEmpty()) ComboBox1->addItem(r[0].toString());
    for (const auto& r : neticeler.rows)
      if (!r[0].toString().isEmpty()) ComboBox2->addItem(r[0].toString());
  });
  // A run reads on one connection and writes on the other at the same time, so both get the same
  // time limit.
  DataModule1->ADOZNTRapor.setCommandTimeout(DataModule1->ADOZNT.commandTimeout());
}

TFormGrs_Ist::~TFormGrs_Ist() { delete ADOQueryIstatistik; }

// Takes a snapshot of the form. The dates are filled in even when CheckBox1 is off; the statements
// look at them only when tarih is set. Empty boxes become empty texts, which the statements skip.
Grs_Ist_Kriteri TFormGrs_Ist::Kriter() const {
  Grs_Ist_Kriteri k;
  k.tarih = CheckBox1->isChecked();
  k.tarih1 = DateTimePicker1->date();
  k.tarih2 = DateTimePicker2->date();
  k.musteri = Edit1->text();
  k.adres = Edit3->text();
  k.stok = Edit4->text();
  k.personel = Edit6->text();
  k.il = Edit8->text();
  k.sebep = ComboBox1->currentText();
  k.sonuc = ComboBox2->currentText();
  k.siralama = ComboBox3->currentText();
  k.gorusmeler = CheckBox2->isChecked();
  k.faturalar = CheckBox3->isChecked();
  k.irsaliyeler = CheckBox4->isChecked();
  k.siparisler = CheckBox5->isChecked();
  k.proformalar = CheckBox6->isChecked();
  k.evraklar = CheckBox7->checkState();
  return k;
}

// Shows what the work table holds, without filling it. The table is set up first, so this also
// works before the first run. BitBtn1Click calls it right after a fill, so makeTemporaryTwin has
// to leave an existing table and its rows alone.
void TFormGrs_Ist::reopen() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(kGrsIstTable);
  ADOQueryIstatistik->close();
  ADOQueryIstatistik->setSql(QStringLiteral("Select * From Gorusme_Istatistik Order By Kayit_no"));
  ADOQueryIstatistik->open();
}

// The order matters: the dataset is closed before the table beneath it is emptied and refilled,
// and opened again afterwards. Later changes to the form have no effect on the rows until this
// runs again.
void TFormGrs_Ist::BitBtn1Click() {
  ADOQueryIstatistik->close();
  DataModule1->ADOZNTRapor.ensureOpen();
  Gorusme_Istatistik_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, Kriter());
  reopen();
}

// Brings back the rows of the last run; the criteria on the form are not applied.
void TFormGrs_Ist::BitBtn2Click() { reopen(); }

// Passes no criteria along: the grouped counts are taken from the work table, so they describe the
// last run and not what the form shows now.
void TFormGrs_Ist::BitBtn3Click() {
  WindowRequest r{QStringLiteral("TFormGorusme_Ist_Snc")};
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
}

void TFormGrs_Ist::satirAc() { Grs_Ist_Detay_Ac(*ADOQueryIstatistik, this); }

// Opens the search window for one criterion and stores the choice. Coming back without a choice
// empties the boxes, and since they are read-only this is how a filter is removed again.
void TFormGrs_Ist::Sec(int picker) {
  if (picker == 1) {
    WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
    r.owner = this;
    r.askedBy = QStringLiteral("Müşteri Ara");
    const QVariantMap row = windows::pickRow(r);
    Edit1->setText(row.value(QStringLiteral("Cari_Kod")).toString());
    Edit2->setText(row.isEmpty() ? QString()
                                 : QString(row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                                            row.value(QStringLiteral("Soyad")).toString())
                                       .trimmed());
    // The address becomes a criterion of its own next to the customer number, so only records with
    // exactly this Adres1 match.
    Edit3->setText(row.value(QStringLiteral("Adres1_1")).toString());
  } else if (picker == 2) {
    StockPick request;
    request.owner = this;
    const QStringList codes = ::pickStock(request);
    // Only the first chosen product counts. value(0) gives an empty text for an empty list,
    // whereas first() below requires an entry and is therefore reached only when there is one.
    Edit4->setText(codes.value(0));
    Edit5->setText(codes.isEmpty() ? QString()
                                   : DataModule1->ADOZNT
                                         .scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu=:Mal_Kodu"),
                                                 {{QStringLiteral("Mal_Kodu"), codes.first()}})
                                         .toString());
  } else if (picker == 3) {
    const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
    Edit6->setText(row.value(QStringLiteral("Eleman_Kodu")).toString());
    Edit7->setText(row.isEmpty() ? QString()
                                 : QString(row.value(QStringLiteral("Eleman_Adi")).toString() + QLatin1Char(' ') +
                                            row.value(QStringLiteral("Eleman_Soyadi")).toString())
                                       .trimmed());
  } else if (picker == 4) {
    Dataset& iller = DataModule2->ADOQueryIl_Bilgisi;
    // A city list that is already open is read again, so the picker offers its present content.
    if (iller.active()) iller.requery();
    QVariant chosen;
    const bool ok = windows::exec(listPickerRequest(iller, QStringLiteral("Il_Adi"), QStringLiteral("İl Arama"),
                                                    QStringLiteral("İl Adı"), this),
                                  &chosen) == QDialog::Accepted;
    Edit8->setText(ok ? chosen.toString() : QString());
  }
}

// Registers the grouped window as well, because BitBtn3Click opens it by its registered name. A
// request without an owner gets the main frame as parent.
void registerGrs_IstWindows() {
  windows::registerWindow(QStringLiteral("TFormGrs_Ist"), [](const WindowRequest& request) -> QWidget* {
    return new TFormGrs_Ist(request.owner ? request.owner : MainFrame::instance());
  });
  registerGorusme_Ist_SncWindow();
}
