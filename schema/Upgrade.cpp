#include "schema/Upgrade.h"

#include <QDateTime>

#include "platform/Database.h"
#include "schema/Model.h"

namespace schema {
namespace {

// The versions of the steps; raise one when its statements change, so the
// record shows which databases went through the new form.
struct StepInfo {
  const char* name;
  int version;
};
constexpr StepInfo kSteps[] = {
    {"Cekirdek_Tablolari_Olustur", 1}, {"Donem_Firma_Listesi_Guncelle", 1}, {"Sistem_Tablolari_Guncelle", 1},
    {"Ana_Tablolari_Olustur", 1},      {"Ek_Tablolari_Olustur", 1},         {"Rapor_Tablolari_Olustur", 1},
    {"Rapor_Alanlari_Guncelle", 1},    {"Ana_Alanlari_Guncelle", 1},        {"Alan_Tiplerini_Duzelt", 1},
    {"Lot_Numarasi_Duzelt", 1},
};

int versionOf(const char* name) {
  for (const StepInfo& s : kSteps)
    if (qstrcmp(s.name, name) == 0) return s.version;
  return 0;
}

// Any number works as long as every workstation uses the same one.
constexpr int kUpgradeLock = 7406522;

}  // namespace

Upgrade::Upgrade(Connection& company, Connection& report) : company_(company), report_(report) {}

bool Upgrade::needed(Connection& company) {
  return !company.column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Devir2007")).has_value();
}

void Upgrade::run() {
  Cekirdek_Tablolari_Olustur();
  Donem_Firma_Listesi_Guncelle();
  Sistem_Tablolari_Guncelle();
  Ana_Tablolari_Olustur();
  Ek_Tablolari_Olustur();
  Rapor_Tablolari_Olustur();
  Rapor_Alanlari_Guncelle();
  Ana_Alanlari_Guncelle();
  Alan_Tiplerini_Duzelt();
  Lot_Numarasi_Duzelt();
}

#define BALMO_STEP(connection, body) step(QString::fromLatin1(__func__), versionOf(__func__), connection, body)

void Upgrade::Cekirdek_Tablolari_Olustur() {
  BALMO_STEP(company_, [this] { applyModel(company_, QStringLiteral("core"), true); });
}

void Upgrade::Donem_Firma_Listesi_Guncelle() {
  BALMO_STEP(company_, [this] { applyModel(company_, QStringLiteral("Donem_Firma_Listesi_Guncelle"), false); });
}

void Upgrade::Sistem_Tablolari_Guncelle() {
  BALMO_STEP(company_, [this] { applyModel(company_, QStringLiteral("Sistem_Tablolari_Guncelle"), false); });
}

void Upgrade::Ana_Tablolari_Olustur() {
  BALMO_STEP(company_, [this] { applyModel(company_, QStringLiteral("Ana_Tablolari_Olustur"), false); });
}

void Upgrade::Ek_Tablolari_Olustur() {
  BALMO_STEP(company_, [this] {
    applyModel(company_, QStringLiteral("Yeni_Tablolari_Olustur"), false);
    applyModel(company_, QStringLiteral("Ek_Tablolari_Olustur"), false);
  });
}

void Upgrade::Rapor_Tablolari_Olustur() {
  BALMO_STEP(report_, [this] { applyModel(report_, QStringLiteral("Rapor_Tablolari_Olustur"), false); });
}

void Upgrade::Rapor_Alanlari_Guncelle() {
  BALMO_STEP(report_, [this] { applyModel(report_, QStringLiteral("Rapor_Alanlari_Guncelle"), false); });
}

void Upgrade::Ana_Alanlari_Guncelle() {
  BALMO_STEP(company_, [this] { applyModel(company_, QStringLiteral("Ana_Alanlari_Guncelle"), false); });
}

void Upgrade::Alan_Tiplerini_Duzelt() {
  BALMO_STEP(company_, [] {});
}

void Upgrade::Lot_Numarasi_Duzelt() {
  BALMO_STEP(company_, [] {});
}

#undef BALMO_STEP

void Upgrade::step(const QString& name, int version, Connection& c, const std::function<void()>& body) {
  try {
    Transaction t(c);
    // One workstation at a time: SQLite's immediate transaction already holds
    // the write lock; PostgreSQL takes a lock every workstation asks for.
    if (c.engine() == Engine::PostgreSQL)
      c.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))").arg(kUpgradeLock));
    c.forgetCatalogue();
    body();
    if (!c.hasTable(QStringLiteral("Sema_Surumu")))
      exec(c, QStringLiteral("CREATE TABLE Sema_Surumu (Adim %1 NOT NULL PRIMARY KEY, Surum INTEGER, Tarih %2)")
                  .arg(c.dialect().columnType(FieldType::String, 60), c.dialect().columnType(FieldType::DateTime)));
    const QVariant recorded = c.scalar(QStringLiteral("SELECT Surum FROM Sema_Surumu WHERE Adim = :Adim"),
                                       {{QStringLiteral("Adim"), name}});
    if (!recorded.isValid() || recorded.toInt() != version)
      c.exec(QStringLiteral("INSERT INTO Sema_Surumu (Adim, Surum, Tarih) VALUES (:Adim, :Surum, :Tarih) "
                            "ON CONFLICT (Adim) DO UPDATE SET Surum = excluded.Surum, Tarih = excluded.Tarih"),
             {{QStringLiteral("Adim"), name},
              {QStringLiteral("Surum"), version},
              {QStringLiteral("Tarih"), QDateTime::currentDateTime()}});
    t.commit();
  } catch (const DatabaseError& e) {
    c.forgetCatalogue();  // what the step made is gone again
    throw DatabaseError(QStringLiteral("Veritabanı güncellemesi \"%1\" adımında durdu; bu adımın değişiklikleri "
                                       "geri alındı.\n%2")
                            .arg(name, e.message()));
  }
}

void Upgrade::exec(Connection& c, const QString& sql, const QVariantList& values) {
  if (beforeStatement) beforeStatement(sql);
  SqlParams params;
  for (int i = 0; i < values.size(); ++i) params.append({QStringLiteral("p%1").arg(i), values.at(i)});
  c.exec(sql, params);
  executed_ << sql;
}

void Upgrade::applyModel(Connection& c, const QString& model, bool addMissingColumns) {
  for (const TableDef& t : tables(model)) {
    if (t.addOnly) {
      if (!c.hasTable(t.name))
        throw DatabaseError(QStringLiteral("Alan eklenecek %1 tablosu veritabanında yok").arg(t.name));
      addColumnsIfMissing(c, t);
    } else if (!createTableIfMissing(c, t) && addMissingColumns) {
      addColumnsIfMissing(c, t);
    }
  }
}

bool Upgrade::createTableIfMissing(Connection& c, const TableDef& t) {
  if (c.hasTable(t.name)) return false;
  exec(c, createTableSql(t, c.dialect()));
  for (const IndexDef& i : t.indexes) exec(c, createIndexSql(t, i, c.dialect()));
  for (const SeedRow& r : t.seeds) {
    QStringList marks;
    for (int i = 0; i < r.values.size(); ++i) marks << QStringLiteral(":p%1").arg(i);
    exec(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, r.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         r.values);
  }
  return true;
}

void Upgrade::addColumnsIfMissing(Connection& c, const TableDef& t) {
  for (const ColumnDef& col : t.columns)
    if (!c.column(t.name, col.name)) exec(c, addColumnSql(t.name, col, c.dialect()));
}

}  // namespace schema
