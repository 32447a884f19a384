#include "schema/Upgrade.h"

#include <QDateTime>
#include <algorithm>

#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/CompanyList.h"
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

constexpr int kNoPosition = -1;

// Columns of the account voucher line grid that older layouts lack: VAT and
// due date of expenses, and the account an expense is made for.
constexpr Upgrade::CariTabloRow kCariTabloExpenseRows[] = {
    {"Kdv", "Genel Giderler", "Kdv", "True", "False", "False", 3, 100},
    {"Vade_Tarihi", "Genel Giderler", "Vade Tarihi", "True", "False", "False", kNoPosition, 100},
    {"Gider_Yap_Car_Kod", "Genel Giderler", "Gider Yapılan Cari", "True", "False", "False", 11, 100},
    {"Gider_Yap_Ad", "Genel Giderler", "Gider Yapılan Ad", "True", "False", "True", 12, 100},
    {"Gider_Yap_Car_Kod", "Personel Maaş", "Gider Yapılan Cari", "False", "True", "True", 11, 100},
    {"Gider_Yap_Ad", "Personel Maaş", "Gider Yapılan Ad", "False", "True", "True", 12, 100},
    {"Gider_Yap_Soyad", "Personel Maaş", "Gider Yapılan Soyad", "False", "True", "True", 13, 100},
    {"Gider_Yap_Car_Kod", "Cari Borçlandır", "Gider Yapılan Cari", "False", "True", "True", 11, 100},
    {"Gider_Yap_Ad", "Cari Borçlandır", "Gider Yapılan Ad", "False", "True", "True", 12, 100},
    {"Gider_Yap_Soyad", "Cari Borçlandır", "Gider Yapılan Soyad", "False", "True", "True", 13, 100},
    {"Gider_Yap_Car_Kod", "Cari Alacaklandır", "Gider Yapılan Cari", "False", "True", "True", 11, 100},
    {"Gider_Yap_Ad", "Cari Alacaklandır", "Gider Yapılan Ad", "False", "True", "True", 12, 100},
    {"Gider_Yap_Soyad", "Cari Alacaklandır", "Gider Yapılan Soyad", "False", "True", "True", 13, 100},
    {"Kdv_Dur", "Genel Giderler", "Kdv Durum", "True", "False", "False", 4, 100},
};

// The staff, special-code and accounting-code columns of every voucher kind.
constexpr Upgrade::CariTabloRow kCariTabloAccountingRows[] = {
    {"Kdv_Muh_Kodu", "Cari Alacaklandır", "Kdv Muh. Kodu", "False", "True", "False", 16, 100},
    {"Personel", "Cari Alacaklandır", "Personel", "False", "True", "False", 19, 100},
    {"Personel", "Cari Borçlandır", "Personel", "False", "True", "False", 19, 100},
    {"Personel", "Genel Giderler", "Personel", "False", "False", "False", 19, 100},
    {"Personel", "Personel Maaş", "Personel", "False", "True", "False", 19, 100},
    {"Ozel_Kod", "Personel Maaş", "Özel Kod", "False", "True", "False", 16, 100},
    {"Ozel_Kod", "Genel Giderler", "Özel Kod", "False", "True", "False", 16, 100},
    {"Ozel_Kod", "Cari Alacaklandır", "Özel Kod", "False", "True", "False", 16, 100},
    {"Ozel_Kod", "Cari Borçlandır", "Özel Kod", "False", "False", "False", 17, 100},
    {"Kdv_Muh_Kodu", "Cari Borçlandır", "Kdv Muh. Kodu", "False", "False", "False", 17, 100},
    {"Kdv_Muh_Kodu", "Personel Maaş", "Kdv Muh. Kodu", "True", "True", "False", 16, 100},
    {"Kdv_Muh_Kodu", "Genel Giderler", "Kdv Muh. Kodu", "True", "False", "False", 16, 100},
    {"Kdv_Tutar", "Cari Alacaklandır", "Kdv Tutarı", "False", "True", "True", 17, 100},
    {"Kdv_Tutar", "Cari Borçlandır", "Kdv Tutarı", "False", "True", "True", 17, 100},
    {"Kdv_Tutar", "Personel Maaş", "Kdv Tutarı", "True", "True", "True", 17, 100},
    {"Kdv_Tutar", "Genel Giderler", "Kdv Tutarı", "True", "False", "True", 17, 100},
    {"Muhasebe_Kodu", "Cari Alacaklandır", "Muhasebe Kodu", "True", "False", "False", 11, 100},
    {"Muhasebe_Kodu", "Cari Borçlandır", "Muhasebe Kodu", "True", "False", "False", 11, 100},
    {"Muhasebe_Kodu", "Genel Giderler", "Muhasebe Kodu", "True", "False", "False", 11, 100},
    {"Muhasebe_Kodu", "Personel Maaş", "Muhasebe Kodu", "True", "False", "False", 11, 100},
    {"Krs_Muhs_Kodu", "Cari Alacaklandır", "Karş. Muh. Kodu", "True", "False", "False", 11, 100},
    {"Krs_Muhs_Kodu", "Cari Borçlandır", "Karş. Muh. Kodu", "True", "False", "False", 11, 100},
    {"Krs_Muhs_Kodu", "Genel Giderler", "Karş. Muh. Kodu", "True", "False", "False", 11, 100},
    {"Krs_Muhs_Kodu", "Personel Maaş", "Karş. Muh. Kodu", "True", "False", "False", 11, 100},
};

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

namespace {

// One-time fills of a column, run right after the column is added, in the
// same step.
struct ColumnFill {
  const char* table;
  const char* column;
  const char* sql;
  int value;
};
constexpr ColumnFill kSettingsFills[] = {
    // Users already there start without a discount limit (-1: none).
    {"Kullanici", "Yuzde_Indirim", "UPDATE Kullanici SET Yuzde_Indirim = :p0", -1},
};

}  // namespace

void Upgrade::Donem_Firma_Listesi_Guncelle(bool copyIntoExistingList) {
  const auto body = [this, copyIntoExistingList] {
    bool created = false;
    for (const TableDef& t : tables(QStringLiteral("Donem_Firma_Listesi_Guncelle")))
      created = createTableIfMissing(company_, t) || created;
    if (!created && !copyIntoExistingList) return;
    copyWorkstationCompanies(company_, workstation::localStore(),
                             [this](const QString& sql, const QVariantList& values) { exec(company_, sql, values); });
  };
  BALMO_STEP(company_, body);
}

void Upgrade::Sistem_Tablolari_Guncelle() {
  const auto body = [this] {
    const QVector<TableDef>& model = tables(QStringLiteral("Sistem_Tablolari_Guncelle"));
    for (const TableDef& t : model)
      if (!t.addOnly) createTableIfMissing(company_, t);
    Hizli_Satis_Olustur();

    for (const TableDef& t : model) {
      if (!t.addOnly) continue;
      if (!company_.hasTable(t.name)) {
        // The first step makes the company list whole.
        if (t.name == QLatin1String("Donem_Firma_Listesi")) continue;
        throw DatabaseError(QStringLiteral("Alan eklenecek %1 tablosu veritabanında yok").arg(t.name));
      }
      for (const ColumnDef& col : t.columns) {
        if (company_.column(t.name, col.name)) continue;
        exec(company_, addColumnSql(t.name, col, company_.dialect()));
        for (const ColumnFill& f : kSettingsFills)
          if (t.name.compare(QLatin1String(f.table), Qt::CaseInsensitive) == 0 &&
              col.name.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
            exec(company_, QString::fromLatin1(f.sql), {f.value});
      }
    }

    // Older versions kept the two search settings as switches; they are
    // character counts now: "True" becomes "3", "False" or nothing "0". The
    // settings row is saved under its rule that instalments by product count
    // the down payment.
    for (const char* name : {"Arama_Karakter", "Musteri_Yuzde"}) {
      const QString column = QString::fromLatin1(name);
      const QString switchValue = QStringLiteral("%1 IS NULL OR %1 = :p0 OR %1 = :p1 OR %1 = :p2").arg(column);
      const QVariantList values = {QStringLiteral("True"), QStringLiteral("False"), QString(QLatin1String("")),
                                   QStringLiteral("3"), QStringLiteral("0")};
      SqlParams params;
      for (int i = 0; i < 3; ++i) params.append({QStringLiteral("p%1").arg(i), values.at(i)});
      if (company_.scalar(QStringLiteral("SELECT COUNT(*) FROM Sistem WHERE ") + switchValue, params).toInt() == 0)
        continue;
      exec(company_,
           QStringLiteral("UPDATE Sistem SET %1 = CASE WHEN %1 = :p0 THEN :p3 ELSE :p4 END, "
                          "Pesinat__Dahil = CASE WHEN Urunlere_Taksit = :p0 THEN :p0 ELSE Pesinat__Dahil END WHERE ")
                   .arg(column) +
               switchValue,
           values);
    }
  };
  BALMO_STEP(company_, body);
}

void Upgrade::Hizli_Satis_Olustur() {
  const TableDef& t = tables(QStringLiteral("Hizli_Satis")).first();
  if (!createTableIfMissing(company_, t)) return;
  if (company_.scalar(QStringLiteral("SELECT Hizli_Satis FROM Sistem LIMIT 1")).toString() != QLatin1String("True"))
    return;
  QStringList columns, marks;
  QVariantList values;
  for (const ColumnDef& c : t.columns) {
    if (c.identity) continue;
    columns << c.name;
    marks << QStringLiteral(":p%1").arg(values.size());
    values << QStringLiteral("True");
  }
  exec(company_, QStringLiteral("INSERT INTO Hizli_Satis (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
       values);
}

void Upgrade::Ana_Tablolari_Olustur() {
  const AfterTable after = {{QStringLiteral("Satis_Rapor_Alan"), [this](bool) { Hizli_Satis_Olustur(); }},
                           {QStringLiteral("Cari_Tablo"), [this](bool) {
                              addMissingCariTabloRows(kCariTabloExpenseRows);
                              deleteCariTabloRows(QStringLiteral("Soyad"), QStringLiteral("Genel Giderler"));
                            }}};
  BALMO_STEP(company_, [&] { applyModel(company_, QStringLiteral("Ana_Tablolari_Olustur"), false, after); });
}

void Upgrade::Ek_Tablolari_Olustur() {
  const AfterTable after = {{QStringLiteral("Uretim_Kalite_Kontrol_Yap"),
                             [this](bool) { addMissingCariTabloRows(kCariTabloAccountingRows); }}};
  BALMO_STEP(company_, [&] {
    applyModel(company_, QStringLiteral("Yeni_Tablolari_Olustur"), false);
    applyModel(company_, QStringLiteral("Ek_Tablolari_Olustur"), false, after);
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

void Upgrade::applyModel(Connection& c, const QString& model, bool addMissingColumns, const AfterTable& after) {
  const QVector<TableDef>& defs = tables(model);
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (std::none_of(defs.cbegin(), defs.cend(), [&](const TableDef& t) { return !t.addOnly && t.name == it.key(); }))
      throw DatabaseError(QStringLiteral("%1 modelinde %2 tablosu yok").arg(model, it.key()));
  for (const TableDef& t : defs) {
    if (t.addOnly) {
      if (!c.hasTable(t.name))
        throw DatabaseError(QStringLiteral("Alan eklenecek %1 tablosu veritabanında yok").arg(t.name));
      addColumnsIfMissing(c, t);
      continue;
    }
    const bool created = createTableIfMissing(c, t);
    if (!created && addMissingColumns) addColumnsIfMissing(c, t);
    if (const auto hook = after.constFind(t.name); hook != after.cend()) (*hook)(created);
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

void Upgrade::addMissingCariTabloRows(std::span<const CariTabloRow> rows) {
  for (const CariTabloRow& r : rows) {
    const QString alanAdi = QString::fromUtf8(r.alanAdi);
    const QString islemTuru = QString::fromUtf8(r.islemTuru);
    const QVariant found = company_.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo WHERE Alan_Adi = :Alan_Adi AND Islem_Turu = :Islem_Turu"),
        {{QStringLiteral("Alan_Adi"), alanAdi}, {QStringLiteral("Islem_Turu"), islemTuru}});
    if (found.toInt() > 0) continue;
    QStringList columns{QStringLiteral("Alan_Adi"),       QStringLiteral("Islem_Turu"),
                        QStringLiteral("Alan_Etiket"),    QStringLiteral("Alan_Goster"),
                        QStringLiteral("Alan_Gosterme"),  QStringLiteral("Alan_Read_Only"),
                        QStringLiteral("Alan_Boyut")};
    QVariantList values{alanAdi,
                        islemTuru,
                        QString::fromUtf8(r.etiket),
                        QString::fromUtf8(r.goster),
                        QString::fromUtf8(r.gosterme),
                        QString::fromUtf8(r.readOnly),
                        r.boyut};
    if (r.sira >= 0) {
      columns << QStringLiteral("Alan_Sira");
      values << r.sira;
    }
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << QStringLiteral(":p%1").arg(i);
    exec(company_,
         QStringLiteral("INSERT INTO Cari_Tablo (%1) VALUES (%2)")
             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         values);
  }
}

void Upgrade::deleteCariTabloRows(const QString& alanAdi, const QString& islemTuru) {
  // Looked up first, so that a run with nothing to delete changes nothing.
  const QVariant found = company_.scalar(
      QStringLiteral("SELECT COUNT(*) FROM Cari_Tablo WHERE Alan_Adi = :Alan_Adi AND Islem_Turu = :Islem_Turu"),
      {{QStringLiteral("Alan_Adi"), alanAdi}, {QStringLiteral("Islem_Turu"), islemTuru}});
  if (found.toInt() > 0)
    exec(company_, QStringLiteral("DELETE FROM Cari_Tablo WHERE Alan_Adi = :p0 AND Islem_Turu = :p1"),
         {alanAdi, islemTuru});
}

}  // namespace schema
