// The stock effect of document lines: the item's movement totals in Stok and
// its per-warehouse totals in Depo_Stoklari are recomputed from the signed
// base quantities (Satir_Miktar) of its stock lines, never incremented; and
// the rules of the shared document datasets that give a line that quantity.
//
// A recomputation takes the item's lock before it sums (StockSave), so it
// counts every line another workstation committed before it, and writes the
// totals with bound statements inside the save's transaction. Inside a save
// that locked all its items at its start the lock is found held. Its
// warnings wait for the save to commit (afterCommit).
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "data/StockLocks.h"
#include "platform/TurkishText.h"

namespace {

struct Direction {
  QString name;
  bool inward;  // class in: its total is the sum, else the negated sum
  const char* column;
  QStringList kinds;
};

// The thirteen directions: the kinds summed into the Stok total, the column
// written and the class.
const std::vector<Direction>& directions() {
  static const std::vector<Direction> all{
      {L("Çıkan"), false, "Cikan_Mal",
       {Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Toptan_Satis, Islem_Perakende_Satis,
        Islem_Express_Kasa, Islem_Stok_Azalt}},
      {L("Çıkan İade"), true, "Cikan_Iade",
       {Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Perakende_Satis_Iade, Islem_Toptan_Satis_Iade,
        Islem_Perakende_Satis_Iade, Islem_Express_Iade}},
      {L("Gelen"), true, "Gelen_Mal", {Islem_Stok_Artir, Islem_Faturali_Alis, Islem_Alis}},
      {L("Gelen İade"), false, "Gelen_Iade", {Islem_Faturali_Alis_Iade, Islem_Alis_Iade}},
      {L("Devir"), true, "Devir", {Islem_Devir}},
      {L("Alınan Konsinye"), true, "Alinan_Konsinye", {Islem_Alinan_Konsinye}},
      {L("Alınan İade Konsinye"), false, "Alinan_Iade_Kon", {Islem_Alinan_Iade_Konsinye}},
      {L("Verilen Konsinye"), false, "Verilen_Kons", {Islem_Verilen_Konsinye}},
      {L("Verilen İade Konsinye"), true, "Verilen_Iade_Kon", {Islem_Verilen_Iade_Konsinye}},
      {L("Verilen Hediye"), false, "Verilen_Hediye", {Islem_Verilen_Hediye}},
      {L("Alınan Hediye"), true, "Alinan_Hediye", {Islem_Alinan_Hediye}},
      {L("Sarf"), false, "Kullanilan_Mal", {Islem_Sarf}},
      {L("Fire"), false, "Fire_Mal", {Islem_Fire}},
  };
  return all;
}

const Direction* findDirection(const QString& name) {
  for (const Direction& d : directions())
    if (name == d.name) return &d;
  return nullptr;
}

// What of a line decides which totals it counts in.
struct LineKey {
  QString item, warehouse, kind, stock;
};

LineKey currentLine(Dataset& d) {
  return {textOf(d, QStringLiteral("Mal_Kodu")), textOf(d, QStringLiteral("Depo")),
          textOf(d, QStringLiteral("Islem_Turu")), textOf(d, QStringLiteral("Stok"))};
}

// The line as it was when its editing began (all empty for a new line).
LineKey lineBeforeEditing(Dataset& d) {
  return {oldValueOf(d, QStringLiteral("Mal_Kodu")).toString(), oldValueOf(d, QStringLiteral("Depo")).toString(),
          oldValueOf(d, QStringLiteral("Islem_Turu")).toString(), oldValueOf(d, QStringLiteral("Stok")).toString()};
}

// The line being deleted, from before the delete to after it.
LineKey deletedLine;

bool affectsStock(const QString& stok) { return stok == QLatin1String("EVET"); }

// ---------------------------------------------------------------------------
// Warehouse rows

void ADOQueryDepo_StoklariNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Giren"), 0.0);
  setIfPresent(dataSet, QStringLiteral("Cikan"), 0.0);
  Dataset& stok = DataModule2->TableStok;
  if (fieldIfAny(stok, QStringLiteral("Kritik")) && !stok.isEmpty())
    setIfPresent(dataSet, QStringLiteral("Kritik_Stok"),
                 double(std::llround(numberOf(stok, QStringLiteral("Kritik")))));
}

void ADOQueryDepo_StoklariBeforePost(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Kalan"),
               numberOf(dataSet, QStringLiteral("Giren")) - numberOf(dataSet, QStringLiteral("Cikan")));
}

// The warehouse below zero under the "İzin Verme" policy, once the save
// commits: the row stays saved.
void warehouseWarning(double eskiCikan, double cikan, double kalan) {
  if (cikan > eskiCikan && kalan < 0 && setting(QStringLiteral("Sifir_Alti")) == QStringLiteral("İzin Verme"))
    afterCommit([] {
      notice(QStringLiteral("Belirtilen Depoda Yeterli Miktarda Ürünüzün Yok...!"), QStringLiteral("Depo Eksi Durumu"),
             1);
    });
}

void ADOQueryDepo_StoklariAfterPost(Dataset& dataSet) {
  warehouseWarning(oldValueOf(dataSet, QStringLiteral("Cikan")).toDouble(), numberOf(dataSet, QStringLiteral("Cikan")),
                   numberOf(dataSet, QStringLiteral("Kalan")));
}

// ---------------------------------------------------------------------------
// Recomputation

bool hasColumn(Connection& c, const char* table, const char* column) {
  return c.column(QLatin1String(table), QLatin1String(column)).has_value();
}

// The card of an item as the recomputation reads it, under the item's lock.
struct Card {
  bool found = false, service = false;
  double kritik = 0, cikan = 0;
};

Card readCard(Connection& c, const QString& kod) {
  Card card;
  // Read once an operation: a write of the card reads it again.
  const QVector<QVector<QVariant>> r =
      c.rowsOnce(QStringLiteral("Select %1, %2, %3 From Stok Where Mal_Kodu=:Mal_Kodu LIMIT 1")
                     .arg(columnOrNull(c, "Stok", "Hizmet"), columnOrNull(c, "Stok", "Kritik"),
                          columnOrNull(c, "Stok", "Cikan_Mal")),
                 {{QStringLiteral("Mal_Kodu"), kod}});
  if (!r.isEmpty()) {
    card.found = true;
    card.service = r.first().at(0).toString() == QLatin1String("True");
    card.kritik = r.first().at(1).toDouble();
    card.cikan = r.first().at(2).toDouble();
  }
  return card;
}

// The sum of the item's stock lines that count in the total: the kinds of
// the direction for the card, the class of the direction in a warehouse.
double lineSum(Connection& c, const QString& kod, const QString& depo, const Direction* y) {
  QString sql =
      QStringLiteral("Select Sum(Satir_Miktar) As Toplam From Satis_Alt\nWhere Stok=:Stok\nand Mal_Kodu=:Mal_Kodu");
  SqlParams params{{QStringLiteral("Stok"), QStringLiteral("EVET")}, {QStringLiteral("Mal_Kodu"), kod}};
  if (y && depo.isEmpty()) {
    QStringList kosul;
    int n = 0;
    for (const QString& t : y->kinds) {
      const QString p = QStringLiteral("Islem_Turu%1").arg(++n);
      kosul << QStringLiteral("Islem_Turu=:") + p;
      params << qMakePair(p, QVariant(t));
    }
    sql += QStringLiteral("\nand (") + kosul.join(QStringLiteral(" or ")) + QLatin1Char(')');
  } else if (y) {
    sql += QStringLiteral("\nand Genel_Islem=:Genel_Islem");
    params << qMakePair(QStringLiteral("Genel_Islem"), QVariant(y->inward ? Metin_Giris : Metin_Cikis));
  }
  if (!depo.isEmpty()) {
    sql += QStringLiteral("\nand Depo=:Depo");
    params << qMakePair(QStringLiteral("Depo"), QVariant(depo));
  }
  return c.scalarOnce(sql, params).toDouble();  // no rows: NULL, read as 0
}

// Whether an UPDATE can hand back the row it wrote (RETURNING): PostgreSQL
// always, SQLite from 3.35 on (the library the program runs with).
bool updateReturns(Connection& c) { return !c.dialect().isSqlite() || sqlite3_libversion_number() >= 3035000; }

// The direction's column of the card and its remaining quantity, written
// straight to the row: the card's save rules (codes, barcodes, extra codes)
// have nothing to do with a posting.
TDataModule1::StockLevel writeCardTotal(Connection& c, const QString& kod, const Card& card, const Direction* y,
                                        double deger) {
  const QString column = y ? QString::fromLatin1(y->column) : QString();
  QString set;
  SqlParams params{{QStringLiteral("Mal_Kodu"), kod}};
  if (y && c.column(QStringLiteral("Stok"), column)) {
    set = column + QStringLiteral("=:Deger, ");
    params << qMakePair(QStringLiteral("Deger"), QVariant(deger));
  }
  const QString kalan = TDataModule1::remainingQuantitySql(c, set.isEmpty() ? QString() : column,
                                                           set.isEmpty() ? QString() : QStringLiteral(":Deger"));
  const QString sql = QStringLiteral("Update Stok Set %1Kalan_Mal=%2 Where Mal_Kodu=:Mal_Kodu").arg(set, kalan);
  // What the card holds after the write: handed back by the update itself
  // where the engine can, else read again.
  const QString levelColumns = QStringLiteral("%1, Kalan_Mal, %2, %3, %4")
                                   .arg(columnOrNull(c, "Stok", "Cikan_Mal"), columnOrNull(c, "Stok", "Azami"),
                                        columnOrNull(c, "Stok", "Kritik"), columnOrNull(c, "Stok", "Birim"));
  const bool returning = updateReturns(c);
  if (!returning) c.exec(sql, params);

  TDataModule1::StockLevel level;
  level.kod = kod;
  level.outBefore = card.cikan;
  QSqlQuery& q = returning
                     ? c.run(sql + QStringLiteral(" RETURNING ") + levelColumns, params)
                     : c.run(QStringLiteral("Select %1 From Stok Where Mal_Kodu=:Mal_Kodu LIMIT 1").arg(levelColumns),
                             {{QStringLiteral("Mal_Kodu"), kod}});
  if (q.next()) {
    level.out = q.value(0).toDouble();
    level.remaining = q.value(1).toDouble();
    level.azami = q.value(2).toDouble();
    level.kritik = q.value(3).toDouble();
    level.birim = q.value(4).toString();
  }
  c.release(q);
  return level;
}

// The item's row in the warehouse: Giren or Cikan of the direction and
// Kalan = Giren - Cikan, the row made on first use with the card's critical
// level.
TDataModule1::StockLevel writeWarehouseTotal(Connection& c, const QString& kod, const QString& depo, const Card& card,
                                             const Direction* y, double deger) {
  TDataModule1::StockLevel level;
  level.kod = kod;
  level.depo = depo;
  const SqlParams where{{QStringLiteral("Depo_Kodu"), depo}, {QStringLiteral("Urun_Kodu"), kod}};
  QVariant kayitNo;
  double giren = 0, cikan = 0;
  {
    QSqlQuery& q =
        c.run(QStringLiteral("Select Kayit_no, Giren, Cikan From Depo_Stoklari "
                             "Where Depo_Kodu=:Depo_Kodu and Urun_Kodu=:Urun_Kodu Order By Kayit_no LIMIT 1"),
              where);
    if (q.next()) {
      kayitNo = q.value(0);
      giren = q.value(1).toDouble();
      cikan = q.value(2).toDouble();
    }
    c.release(q);
  }
  level.outBefore = cikan;
  if (y && y->inward) giren = deger;
  if (y && !y->inward) cikan = deger;
  level.out = cikan;
  level.remaining = giren - cikan;

  if (kayitNo.isValid()) {
    // Kalan is worked out from the row itself, as its save rule does.
    QString sql;
    SqlParams params{{QStringLiteral("Kayit_no"), kayitNo}};
    if (!y) {
      sql = QStringLiteral(
          "Update Depo_Stoklari Set Kalan=Coalesce(Giren, 0)-Coalesce(Cikan, 0) Where Kayit_no=:Kayit_no");
    } else {
      sql = y->inward ? QStringLiteral(
                            "Update Depo_Stoklari Set Giren=:Deger, Kalan=:Deger-Coalesce(Cikan, 0) "
                            "Where Kayit_no=:Kayit_no")
                      : QStringLiteral(
                            "Update Depo_Stoklari Set Cikan=:Deger, Kalan=Coalesce(Giren, 0)-:Deger "
                            "Where Kayit_no=:Kayit_no");
      params << qMakePair(QStringLiteral("Deger"), QVariant(deger));
    }
    c.exec(sql, params);
    return level;
  }
  SqlParams values = where;
  values << qMakePair(QStringLiteral("Giren"), QVariant(giren)) << qMakePair(QStringLiteral("Cikan"), QVariant(cikan))
         << qMakePair(QStringLiteral("Kalan"), QVariant(giren - cikan));
  QString columns = QStringLiteral("Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan");
  QString marks = QStringLiteral(":Depo_Kodu, :Urun_Kodu, :Giren, :Cikan, :Kalan");
  if (card.found && hasColumn(c, "Depo_Stoklari", "Kritik_Stok")) {
    columns += QStringLiteral(", Kritik_Stok");
    marks += QStringLiteral(", :Kritik_Stok");
    values << qMakePair(QStringLiteral("Kritik_Stok"), QVariant(double(std::llround(card.kritik))));
  }
  c.exec(QStringLiteral("Insert Into Depo_Stoklari (%1) Values (%2)").arg(columns, marks), values);
  return level;
}

// One total of one item: the card's column of the direction (empty
// warehouse) or the item's row in the warehouse. Nothing for an empty code
// or a service; an item without a card has only its warehouse rows.
std::optional<TDataModule1::StockLevel> recompute(Connection& c, const QString& kod, const QString& depo,
                                                  const Direction* y) {
  if (kod.isEmpty()) return std::nullopt;
  const Card card = readCard(c, kod);
  if (card.service) return std::nullopt;
  const double toplam = lineSum(c, kod, depo, y);
  const double deger = y && !y->inward ? -toplam : toplam;
  if (depo.isEmpty()) {
    if (!card.found) return std::nullopt;
    return writeCardTotal(c, kod, card, y, deger);
  }
  return writeWarehouseTotal(c, kod, depo, card, y, deger);
}

// The warnings of what a recomputation left, once the save commits, and the
// shared card shown again with its new totals when it stands on one of the
// items.
void afterRecomputation(const QVector<TDataModule1::StockLevel>& levels) {
  QStringList cards;
  for (const TDataModule1::StockLevel& l : levels) {
    if (!l.depo.isEmpty()) {
      warehouseWarning(l.outBefore, l.out, l.remaining);
      continue;
    }
    cards << l.kod;
    if (l.out > l.outBefore) TDataModule1::stockLevelWarnings(l);
  }
  if (cards.isEmpty()) return;
  afterCommit([cards] {
    Dataset& stok = DataModule2->TableStok;
    if (stok.state() != DatasetState::Browse || stok.isEmpty()) return;
    const QString kod = textOf(stok, QStringLiteral("Mal_Kodu"));
    for (const QString& k : cards)
      if (turkish::equalsIgnoreCase(k, kod)) {
        stok.requery();
        return;
      }
  });
}

// ---------------------------------------------------------------------------
// Shared document datasets

void TableStok_IslemNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Taksit_Say"), 1);
  setIfPresent(dataSet, QStringLiteral("Islem_Kayit_No"), drawCounter(QStringLiteral("Islem_Numarasi")));
}

void TableStok_Islem_KurNewRecord(TDataModule1& m, Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Islem_No"), m.TableStok_Islem.value(QStringLiteral("Kayit_No")));
}

void TableStok_Islem_AltBeforePost(TDataModule1& m, Dataset& dataSet) {
  // The item the line had and the one it has, before its row is written.
  if (dataSet.connection())
    lockStockItems(*dataSet.connection(), {lineBeforeEditing(dataSet).item, currentLine(dataSet).item});
  Field* tarihAlani = fieldIfAny(dataSet, QStringLiteral("Tarih"));
  const QDateTime tarih = tarihAlani ? tarihAlani->asDateTime() : QDateTime();
  if (tarih.isValid()) setIfPresent(dataSet, QStringLiteral("Ay"), TDataModule1::Ay_Kodu(tarih.date()));

  const QString kod = textOf(dataSet, QStringLiteral("Mal_Kodu"));
  double miktar = numberOf(dataSet, QStringLiteral("Satir_Miktar"));
  if (!kod.isEmpty() && DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) {
    // A unit without a conversion refuses the line (Birim_Cevir says why).
    miktar = m.Birim_Cevir(kod, textOf(DataModule2->TableStok, QStringLiteral("Birim")),
                           numberOf(dataSet, QStringLiteral("Miktar")),
                           textOf(dataSet, QStringLiteral("Miktar_Birim")));
  } else {
    // No card: the stored quantity stands, as a magnitude.
    miktar = std::fabs(miktar);
  }
  if (textOf(dataSet, QStringLiteral("Genel_Islem")) == Metin_Cikis) miktar = -std::fabs(miktar);
  setIfPresent(dataSet, QStringLiteral("Satir_Miktar"), miktar);
}

// The line's save and its totals are one transaction: this runs inside it.
void TableStok_Islem_AltAfterPost(TDataModule1& m, Dataset& dataSet) {
  const LineKey eski = lineBeforeEditing(dataSet);
  const LineKey yeni = currentLine(dataSet);
  const QString yeniYon = TDataModule1::stockDirection(yeni.kind);
  const QString eskiYon = TDataModule1::stockDirection(eski.kind);
  if (affectsStock(yeni.stock) || affectsStock(eski.stock))
    m.Stok_Etkile(eski.item, yeni.item, yeniYon, eski.warehouse, yeni.warehouse);
  // A line whose kind moved it to another total leaves the old one too.
  if (affectsStock(eski.stock) && !eskiYon.isEmpty() && eskiYon != yeniYon)
    m.Stok_Toplam_Guncelle(eski.item, QString(), eski.warehouse, QString(), eskiYon);
}

void TableStok_Islem_AltBeforeDelete(Dataset& dataSet) {
  deletedLine = currentLine(dataSet);
  if (dataSet.connection()) lockStockItems(*dataSet.connection(), {deletedLine.item});
}

void TableStok_Islem_AltAfterDelete(TDataModule1& m, Dataset&) {
  const LineKey s = deletedLine;
  deletedLine = {};
  if (affectsStock(s.stock))
    m.Stok_Etkile(s.item, s.item, TDataModule1::stockDirection(s.kind), s.warehouse, s.warehouse);
}

}  // namespace

QString TDataModule1::stockDirection(const QString& islemTuru) {
  for (const Direction& d : directions())
    if (d.kinds.contains(islemTuru)) return d.name;
  return {};
}

QVector<TDataModule1::StockLevel> TDataModule1::Stok_Etkile(const QString& eskiKod, const QString& yeniKod,
                                                            const QString& yon, const QString& eskiDepo,
                                                            const QString& yeniDepo) {
  QVector<StockLevel> levels = recomputeStockTotals(ADOZNT, eskiKod, yeniKod, eskiDepo, yeniDepo, yon);
  afterRecomputation(levels);
  return levels;
}

void TDataModule1::Stok_Toplam_Guncelle(const QString& kod1, const QString& kod2, const QString& depo1,
                                        const QString& depo2, const QString& yon) {
  afterRecomputation(recomputeStockTotals(ADOZNT, kod1, kod2, depo1, depo2, yon));
}

void TDataModule1::Stok_Toplam_Hesapla(const QString& kod, const QString& depo, const QString& yon) {
  if (kod.isEmpty()) return;
  std::optional<StockLevel> level;
  {
    StockSave save(ADOZNT, {kod});
    level = recompute(ADOZNT, kod, depo, findDirection(yon));
    save.commit();
  }
  if (level) afterRecomputation({*level});
}

QVector<TDataModule1::StockLevel> TDataModule1::recomputeStockTotals(Connection& c, const QString& kod1,
                                                                     const QString& kod2, const QString& depo1,
                                                                     const QString& depo2, const QString& yon) {
  // One transaction: the totals of both items change together or not at all
  // (inside a line's save it is that save's transaction, whose items may be
  // locked already).
  StockSave t(c, {kod1, kod2});
  const Direction* y = findDirection(yon);
  QVector<StockLevel> levels;
  const auto add = [&](std::optional<StockLevel> l) {
    if (l) levels << *l;
  };
  add(recompute(c, kod1, QString(), y));
  if (kod2 != kod1) add(recompute(c, kod2, QString(), y));
  if (!depo1.isEmpty()) add(recompute(c, kod1, depo1, y));
  if (!depo2.isEmpty() && (depo2 != depo1 || kod2 != kod1)) add(recompute(c, kod2, depo2, y));
  t.commit();
  return levels;
}

void wireStockEffectRules(TDataModule1& m) {
  m.ADOQueryDepo_Stoklari.onNewRecord = ADOQueryDepo_StoklariNewRecord;
  m.ADOQueryDepo_Stoklari.beforePost = ADOQueryDepo_StoklariBeforePost;
  m.ADOQueryDepo_Stoklari.afterPost = ADOQueryDepo_StoklariAfterPost;
  m.TableStok_Islem.onNewRecord = TableStok_IslemNewRecord;
  m.TableStok_Islem_Kur.onNewRecord = [&m](Dataset& d) { TableStok_Islem_KurNewRecord(m, d); };
  m.TableStok_Islem_Alt.beforePost = [&m](Dataset& d) { TableStok_Islem_AltBeforePost(m, d); };
  m.TableStok_Islem_Alt.afterPost = [&m](Dataset& d) { TableStok_Islem_AltAfterPost(m, d); };
  m.TableStok_Islem_Alt.beforeDelete = TableStok_Islem_AltBeforeDelete;
  m.TableStok_Islem_Alt.afterDelete = [&m](Dataset& d) { TableStok_Islem_AltAfterDelete(m, d); };
}
