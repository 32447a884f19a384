#include "data/Islem_Grid.h"

#include <algorithm>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// A store made before a group of kinds had layouts holds no row of any of
// them: it gets the model's rows of that group, once, in one transaction.
// (A kind of them whose rows were taken out by hand while the others keep
// theirs stays without: the grid then keeps its designed columns.)
void seedKinds(Connection& s, const QStringList& kinds) {
  QStringList marks;
  SqlParams params;
  for (int i = 0; i < kinds.size(); ++i) {
    marks << QStringLiteral(":k%1").arg(i);
    params.push_back({QStringLiteral("k%1").arg(i), kinds.at(i)});
  }
  const QString inKinds = QStringLiteral("Islem_Turu IN (%1)").arg(marks.join(QStringLiteral(", ")));
  if (s.scalar(QStringLiteral("SELECT COUNT(*) FROM Islem_Grid WHERE ") + inKinds, params).toInt() > 0) return;
  Transaction t(s);
  for (const schema::TableDef& table : schema::tables(QStringLiteral("workstation"))) {
    if (table.name != QLatin1String("Islem_Grid")) continue;
    for (const schema::SeedRow& r : table.seeds) {
      const int kind = r.columns.indexOf(QStringLiteral("Islem_Turu"));
      if (kind < 0 || !kinds.contains(r.values.at(kind).toString())) continue;
      QStringList rowMarks;
      SqlParams values;
      for (int i = 0; i < r.values.size(); ++i) {
        rowMarks << QStringLiteral(":p%1").arg(i);
        values.push_back({QStringLiteral("p%1").arg(i), r.values.at(i)});
      }
      s.exec(QStringLiteral("INSERT INTO Islem_Grid (%1) VALUES (%2)")
                 .arg(r.columns.join(QStringLiteral(", ")), rowMarks.join(QStringLiteral(", "))),
             values);
    }
  }
  t.commit();
}

// The invoice kinds.
QStringList invoiceKinds() {
  QStringList kinds;
  for (const Islem_Turu_Kurali& k : islemTuruKurallari())
    if (k.fatura) kinds << k.islemTuru;
  return kinds;
}

// The order and proforma kinds.
QStringList orderKinds() {
  return {Islem_Toptan_Gelen_Siparis,         Islem_Perakende_Gelen_Siparis,         Islem_Verilen_Siparis,
          Islem_Toptan_Gelen_Proforma_Fatura, Islem_Perakende_Gelen_Proforma_Fatura, Islem_Verilen_Proforma_Fatura};
}

Connection& store() {
  Connection& s = workstation::localStore();
  // The model's seeds fill a new table, and one emptied by hand again.
  if (!s.hasTable(QStringLiteral("Islem_Grid")) ||
      s.scalar(QStringLiteral("SELECT COUNT(*) FROM Islem_Grid")).toInt() == 0)
    schema::ensureWorkstationTables();
  // Stores made before the invoice kinds, and before the order and
  // proforma kinds, had layouts.
  seedKinds(s, invoiceKinds());
  seedKinds(s, orderKinds());
  return s;
}

QString flag(bool on) { return on ? kTrue : kFalse; }

}  // namespace

QVector<IslemGridSatiri> islemGridSatirlari(const QString& kind) {
  Connection& s = store();
  QVector<IslemGridSatiri> out;
  QSqlQuery& q = s.run(QStringLiteral("SELECT Kayit_No, Islem_Turu, Sira, Alan, Label, Genislik, Goruntu, Atla "
                                      "FROM Islem_Grid WHERE Islem_Turu = :k AND Gozukme = :g ORDER BY Sira, Kayit_No"),
                       {{QStringLiteral("k"), kind}, {QStringLiteral("g"), kFalse}});
  while (q.next()) {
    IslemGridSatiri r;
    r.kayitNo = q.value(0).toLongLong();
    r.islemTuru = q.value(1).toString();
    r.sira = q.value(2).toInt();
    r.alan = q.value(3).toString();
    r.label = q.value(4).toString();
    r.genislik = q.value(5).toDouble();
    r.goruntu = q.value(6).toString() == kTrue;
    r.atla = q.value(7).toString() == kTrue;
    out << r;
  }
  s.release(q);
  return out;
}

void saveIslemGridSatiri(const IslemGridSatiri& satir) {
  store().exec(QStringLiteral("UPDATE Islem_Grid SET Goruntu = :Goruntu, Atla = :Atla, Genislik = :Genislik, "
                              "Sira = :Sira WHERE Kayit_No = :Kayit_No"),
               {{QStringLiteral("Goruntu"), flag(satir.goruntu)},
                {QStringLiteral("Atla"), flag(satir.atla)},
                {QStringLiteral("Genislik"), satir.genislik},
                {QStringLiteral("Sira"), satir.sira},
                {QStringLiteral("Kayit_No"), satir.kayitNo}});
}

bool moveIslemGridSatiri(const QString& kind, qint64 kayitNo, int step) {
  const QVector<IslemGridSatiri> rows = islemGridSatirlari(kind);
  int at = -1;
  for (int i = 0; i < rows.size(); ++i)
    if (rows.at(i).kayitNo == kayitNo) at = i;
  if (at < 0) return false;
  const int p = rows.at(at).sira;
  const bool up = step < 0;
  // Up: nothing at position 0 or on the first row; down: nothing at the
  // last position (the number of rows less one) or on the last row.
  if (up && (p == 0 || at == 0)) return false;
  if (!up && (p + 1 == rows.size() || at == rows.size() - 1)) return false;
  const int target = up ? p - 1 : p + 1;
  Connection& s = store();
  Transaction t(s);
  for (const IslemGridSatiri& r : rows) {
    if (r.sira != target || r.kayitNo == kayitNo) continue;
    s.exec(QStringLiteral("UPDATE Islem_Grid SET Sira = :s WHERE Kayit_No = :k"),
           {{QStringLiteral("s"), p}, {QStringLiteral("k"), r.kayitNo}});
    break;
  }
  s.exec(QStringLiteral("UPDATE Islem_Grid SET Sira = :s WHERE Kayit_No = :k"),
         {{QStringLiteral("s"), target}, {QStringLiteral("k"), kayitNo}});
  t.commit();
  return true;
}

QStringList islemGridSecimleri(const QString& field, const QStringList& rateCodes) {
  const auto is = [&field](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  if (is({"Opsiyon_Turu"})) return {Metin_Gun, Metin_Hafta, Metin_Ay, Metin_Yil};
  if (is({"Fiyat_Kur", "Masraf_Kur", "Ind_Dov2", "Mas_Dov2", "Indirim_Kur"})) return rateCodes;
  if (is({"Indirim_Turu", "Ind_Tur2", "Mas_Tur2", "Masraf_Turu"})) return {QStringLiteral("%"), Metin_Deger};
  if (is({"Kdv_Ekle"})) return {QStringLiteral("+"), QStringLiteral("-")};
  return {};
}

void Grid_Duzenle(DataGrid& grid, const QString& kind, const QStringList& rateCodes, Dataset* header) {
  if (header) {
    // The number the other party gives must be typed: the note's on a note
    // kind, the invoice's on an invoice kind. The refusal of an empty number
    // names the field as the user sees it.
    const Islem_Turu_Kurali* k = islemTuruKurali(kind);
    const bool typed = setting(QStringLiteral("Hemen_Irs")) == kTrue;
    if (Field* number = header->findField(QStringLiteral("Irsaliye_No"))) {
      number->required = typed && k && !k->fatura && k->numaraZorunlu;
      if (number->required && number->displayLabel.isEmpty()) number->displayLabel = QStringLiteral("İrsaliye No");
    }
    if (Field* number = header->findField(QStringLiteral("Fatura_No"))) {
      number->required = typed && k && k->faturaNoZorunlu;
      if (number->required && number->displayLabel.isEmpty()) number->displayLabel = QStringLiteral("Fatura No");
    }
  }
  const QVector<IslemGridSatiri> rows = islemGridSatirlari(kind);
  if (rows.isEmpty()) return;
  QVector<GridColumn> columns = grid.columns();
  const int n = std::min(int(rows.size()), int(columns.size()));
  for (int i = 0; i < n; ++i) {
    const IslemGridSatiri& r = rows.at(i);
    GridColumn& c = columns[i];
    c.fieldName = r.alan;
    c.caption = r.label;
    c.width = int(r.genislik);
    c.visible = r.goruntu;
    if (r.goruntu) c.readOnly = r.atla;
    c.pickList = islemGridSecimleri(r.alan, rateCodes);
  }
  grid.setColumns(columns);
}
