#include "schema/Upgrade.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/CodeColumns.h"
#include "schema/CompanyList.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"
#include "schema/PasswordColumns.h"

namespace schema {
namespace {

// The steps in the order run() takes them, with their versions and what the
// user is shown while each runs. Raise a version when the step's statements
// change, so the record shows which databases went through the new form.
// Each step records its version in the database it works on: the report
// steps in the report database, the others in the company database.
struct StepInfo {
  const char* name;
  int version;
  const char* caption;
  bool onReport = false;
};
// clang-format off
constexpr StepInfo kSteps[] = {
    {"Cekirdek_Tablolari_Olustur", 25, "Temel tablolar"},
    {"Donem_Firma_Listesi_Guncelle", 1, "Şirket listesi"},
    {"Sistem_Tablolari_Guncelle", 3, "Ayar tabloları"},
    {"Ana_Tablolari_Olustur", 1, "Ana tablolar"},
    {"Ek_Tablolari_Olustur", 3, "Ek tablolar"},
    {"Rapor_Tablolari_Olustur", 1, "Rapor tabloları", true},
    {"Rapor_Alanlari_Guncelle", 2, "Rapor alanları", true},
    {"Ana_Alanlari_Guncelle", 8, "Ana tabloların alanları"},
    {"Alan_Tiplerini_Duzelt", 1, "Alan tipleri"},
    {"Lot_Numarasi_Duzelt", 1, "Lot numaraları"},
    {"widenPasswordColumns", 1, "Şifre alanları"},
    {"completeCompanyLayout", 1, "Ana tabloların eksik ve dar alanları"},
    {"completeReportLayout", 1, "Rapor tablolarının eksik ve dar alanları", true},
};
// clang-format on
constexpr int kStepCount = int(std::size(kSteps));

int indexOf(const QString& name) {
  for (int i = 0; i < kStepCount; ++i)
    if (name == QLatin1String(kSteps[i].name)) return i;
  return -1;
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

// Whether the table has an index of that name (engines differ in its case).
bool hasIndex(Connection& c, const QString& table, const QString& name) {
  const QVector<IndexInfo> present = c.indexes(table);
  return std::any_of(present.cbegin(), present.cend(),
                     [&](const IndexInfo& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace

Upgrade::Upgrade(Connection& company, Connection& report) : company_(company), report_(report) {}

namespace {

// The versions of the steps a database went through, by step name.
QHash<QString, int> recordedVersions(Connection& c) {
  QHash<QString, int> out;
  c.ensureOpen();
  if (!c.hasTable(QStringLiteral("Sema_Surumu"))) return out;
  QSqlQuery& q = c.run(QStringLiteral("SELECT Adim, Surum FROM Sema_Surumu"), {});
  while (q.next()) out.insert(q.value(0).toString(), q.value(1).toInt());
  c.release(q);
  return out;
}

}  // namespace

int Upgrade::firstPendingStep(Connection& company, Connection& report) {
  // Without the marker the database has never been through the chain,
  // whatever its records say.
  company.ensureOpen();
  if (!company.column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Devir2007"))) return 0;
  const QHash<QString, int> onCompany = recordedVersions(company);
  const QHash<QString, int> onReport = &report == &company ? onCompany : recordedVersions(report);
  for (int i = 0; i < kStepCount; ++i) {
    const QHash<QString, int>& recorded = kSteps[i].onReport ? onReport : onCompany;
    const auto found = recorded.constFind(QLatin1String(kSteps[i].name));
    if (found == recorded.cend() || *found < kSteps[i].version) return i;
  }
  return kStepCount;
}

bool Upgrade::needed(Connection& company, Connection& report) { return firstPendingStep(company, report) < kStepCount; }

namespace {

// The model files in the order the chain applies them, on either database.
constexpr const char* kChainModels[] = {
    "core",
    "Donem_Firma_Listesi_Guncelle",
    "Sistem_Tablolari_Guncelle",
    "Hizli_Satis",
    "Ana_Tablolari_Olustur",
    "Yeni_Tablolari_Olustur",
    "Ek_Tablolari_Olustur",
    "Rapor_Tablolari_Olustur",
    "Rapor_Alanlari_Guncelle",
    "Ana_Alanlari_Guncelle",
};

}  // namespace

namespace {

// Every table of the chain as finalTable gives it, by its case-folded name:
// built once, in one pass over the model files, which never change while the
// program runs.
const QHash<QString, TableDef>& finalTables() {
  static const QHash<QString, TableDef> all = [] {
    QHash<QString, TableDef> out;
    for (const char* model : kChainModels) {
      for (const TableDef& t : tables(QString::fromLatin1(model))) {
        const auto found = out.find(t.name.toCaseFolded());
        if (found == out.end()) {
          if (!t.addOnly) out.insert(t.name.toCaseFolded(), t);
          continue;
        }
        // A later definition of a table that is there already changes nothing.
        if (!t.addOnly) continue;
        for (ColumnDef c : t.columns) {
          if (found->column(c.name)) continue;
          c.notNull = false;
          found->columns << c;
        }
        for (const IndexDef& i : t.indexes) {
          for (const QString& c : i.columns)
            if (!found->column(c))
              throw DatabaseError(
                  QStringLiteral("%1 dizinindeki %2 alanı %3 tablosunda yok").arg(i.name, c, t.name));
          found->indexes << i;
        }
      }
    }
    return out;
  }();
  return all;
}

}  // namespace

TableDef Upgrade::finalTable(const QString& name) {
  const auto found = finalTables().constFind(name.toCaseFolded());
  if (found == finalTables().cend())
    throw DatabaseError(QStringLiteral("Veritabanı modelinde %1 tablosu yok").arg(name));
  return *found;
}

int Upgrade::stepCount() { return kStepCount; }

QString Upgrade::stepName(int index) {
  return index >= 0 && index < kStepCount ? QString::fromLatin1(kSteps[index].name) : QString();
}

void Upgrade::run() { runFrom(0); }

void Upgrade::runChain() { runFrom(1); }

void Upgrade::runFrom(int first) {
  // In the order of kSteps.
  const std::function<void()> steps[] = {
      [this] { Cekirdek_Tablolari_Olustur(); }, [this] { Donem_Firma_Listesi_Guncelle(); },
      [this] { Sistem_Tablolari_Guncelle(); },  [this] { Ana_Tablolari_Olustur(); },
      [this] { Ek_Tablolari_Olustur(); },       [this] { Rapor_Tablolari_Olustur(); },
      [this] { Rapor_Alanlari_Guncelle(); },    [this] { Ana_Alanlari_Guncelle(); },
      [this] { Alan_Tiplerini_Duzelt(); },      [this] { Lot_Numarasi_Duzelt(); },
      [this] { widenPasswordColumns(); },       [this] { completeCompanyLayout(); },
      [this] { completeReportLayout(); },
  };
  static_assert(sizeof(steps) / sizeof(steps[0]) == std::size(kSteps));
  for (int i = qMax(0, first); i < kStepCount; ++i) steps[i]();
}

#define BALMO_STEP(connection, body) step(QString::fromLatin1(__func__), connection, body)

void Upgrade::Cekirdek_Tablolari_Olustur() {
  // Version 2: stock codes are unique (a new table has them as its key).
  // Version 3: so are profile names, warehouse names and the group-feature
  // pairs (a new table has its key or unique index); a new company gets the
  // reserved profiles.
  // Version 4: a product carries a feature name once.
  // Version 5: the search indexes of the stock cards and their barcodes.
  // Version 6: the search indexes of the customer cards, the account-code
  // register and the account movements.
  // Version 7: account codes are unique in the register (a new table has the
  // unique index).
  // Version 8: the account movements' index in the statement's order takes
  // the place of the one on code and currency; on PostgreSQL, the trigram
  // index of the stock names where the server offers pg_trgm.
  // Version 9: the serial rows of lines are found by line and by serial.
  // Version 10: the document lines are found by document and by item,
  // direction and date; the units by item and unit.
  // Version 11: the ledger is read in statement order (currency, account,
  // date).
  // Version 12: the ledger index on account, currency, kind and date carries
  // the kind of row and the amounts, in place of the one without them.
  // Version 13: an item's barcode registered more than once (the same row
  // written at every save of a colour and size row) is kept once.
  // Version 14: the ledger index on currency, account and date holds undated
  // rows first on PostgreSQL too, as the statements list them.
  // Version 15: an invoice number is registered once per side and party,
  // and the register holds a company's whole title.
  // Version 16: the shares order lines give an invoice line taken from
  // several of them (Siparis_Karsilama).
  // Version 17: a cheque or note slip number is given once per slip kind.
  // Version 18: the quick journal's movement keys of older versions gain
  // their separator, and a movement key is given once (Cari.Cari_Kodu_A).
  // Version 19: what a posting reads is found by index: a document's rates,
  // instalments, payment rows, movements and voucher, a voucher's lines and
  // the journal numbers after one, a movement's ledger rows and a ledger row
  // by its key, a receipt's lines, a slip's lines and a card by its number;
  // the invoice search finds a party's documents by account and name.
  // Version 20: a kind's documents in their window's order are read from
  // an index.
  // Version 21: on PostgreSQL the customer names and surnames get their
  // trigram indexes.
  // Version 22: the settings row is found by its number (Sistem.Kayit_No,
  // filled and unique).
  // Version 23: the company's own invoice numbers are registered once in
  // the company whatever its title, the other party's once per party; rows
  // that repeated a number before are kept and marked (Fat_Numarasi.Mukerrer).
  // Version 24: the order, delivery-note and stock-slip windows read their
  // kind's documents in their order from an index.
  // Version 25: the order and delivery-note windows step from document to
  // document through an index of their step's order.
  const auto indexed = [this](const char* table) {
    return [this, table](bool created) {
      if (!created) addMissingIndexes(QString::fromLatin1(table));
    };
  };
  const AfterTable after = {{QStringLiteral("Musteri"), indexed("Musteri")},
                            {QStringLiteral("Cari_Kod"),
                             [this](bool created) {
                               if (created) return;
                               keepAccountCodesUnique();
                               addMissingIndexes(QStringLiteral("Cari_Kod"));
                             }},
                            {QStringLiteral("GCari"),
                             [this](bool created) {
                               if (created) return;
                               remakeIndexesWithNullsLast(QStringLiteral("GCari"));
                               addMissingIndexes(QStringLiteral("GCari"));
                               // Its first columns serve what the older indexes did.
                               dropIndexIfPresent(QStringLiteral("GCari"), QStringLiteral("IX_GCari_Car_Kod_Doviz"));
                               dropIndexIfPresent(QStringLiteral("GCari"),
                                                  QStringLiteral("IX_GCari_Car_Kod_Doviz_Tur_Tarih"));
                             }},
                            {QStringLiteral("Stok"),
                             [this](bool created) {
                               if (created) return;
                               keepStockCodesUnique();
                               addMissingIndexes(QStringLiteral("Stok"));
                             }},
                            {QStringLiteral("Seri_No"), indexed("Seri_No")},
                            {QStringLiteral("Satis_Islem"), indexed("Satis_Islem")},
                            {QStringLiteral("Islem_Kur"), indexed("Islem_Kur")},
                            {QStringLiteral("Taksitler"), indexed("Taksitler")},
                            {QStringLiteral("Kapali_Fatura"), indexed("Kapali_Fatura")},
                            {QStringLiteral("Taksilat_Alt"), indexed("Taksilat_Alt")},
                            {QStringLiteral("Cek_Senet_Alt"), indexed("Cek_Senet_Alt")},
                            {QStringLiteral("Portfoy"), indexed("Portfoy")},
                            {QStringLiteral("Fis_Ana"), indexed("Fis_Ana")},
                            {QStringLiteral("Fis_Alt"), indexed("Fis_Alt")},
                            {QStringLiteral("Satis_Alt"), indexed("Satis_Alt")},
                            {QStringLiteral("Birim"), indexed("Birim")},
                            {QStringLiteral("Barkod_Stok"),
                             [this](bool created) {
                               if (created) return;
                               addMissingIndexes(QStringLiteral("Barkod_Stok"));
                               removeRepeatedBarcodes();
                             }},
                            {QStringLiteral("Fis_Turu"),
                             [this](bool created) {
                               if (created)
                                 seedReservedProfiles();
                               else
                                 keepProfileNamesUnique();
                               }},
                            {QStringLiteral("Depo"),
                             [this](bool created) {
                               if (!created) keepWarehouseNamesUnique();
                             }},
                            {QStringLiteral("GrupOzellik"), [this](bool created) {
                               if (!created) keepGroupFeaturesUnique();
                             }},
                            {QStringLiteral("StokOzellik"), [this](bool created) {
                               if (!created) keepProductFeaturesUnique();
                             }},
                            {QStringLiteral("Fat_Numarasi"), [this](bool created) {
                               if (!created) keepInvoiceNumbersUnique();
                             }},
                            {QStringLiteral("Sistem"), [this](bool created) {
                               if (!created) numberSettingsRows();
                             }},
                            // The model has no partial index: a new table gets it here too.
                            {QStringLiteral("Cek_Senet"), [this](bool) { keepSlipNumbersUnique(); }},
                            {QStringLiteral("Cari"), [this](bool created) {
                               if (!created) {
                                 separateJournalMovementKeys();
                                 addMissingIndexes(QStringLiteral("Cari"));
                               }
                               keepMovementKeysUnique();
                             }}};
  BALMO_STEP(company_, [&] { applyModel(company_, QStringLiteral("core"), true, after); });
}

void Upgrade::keepStockCodesUnique() {
  Connection& c = company_;
  const auto isCode = [](const QStringList& columns) {
    return columns.size() == 1 && columns.first().compare(QLatin1String("Mal_Kodu"), Qt::CaseInsensitive) == 0;
  };
  if (isCode(c.primaryKey(QStringLiteral("Stok")))) return;
  for (const IndexInfo& i : c.indexes(QStringLiteral("Stok")))
    if (i.unique && isCode(i.columns)) return;
  // Codes are compared as the index would compare them: the Turkish way,
  // ignoring case.
  QStringList repeated;
  QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Mal_Kodu), COUNT(*) FROM Stok WHERE Mal_Kodu IS NOT NULL "
                                      "GROUP BY Mal_Kodu HAVING COUNT(*) > 1 ORDER BY MIN(Mal_Kodu)"),
                       {});
  while (q.next()) repeated << QStringLiteral("%1 (%2 kart)").arg(q.value(0).toString()).arg(q.value(1).toInt());
  c.release(q);
  if (!repeated.isEmpty()) {
    warn(QStringLiteral("Stok kartlarında aynı kodu taşıyan kartlar var: %1. Stok kodlarının tekliği bu kartlar "
                        "düzeltilene kadar veritabanında sağlanamadı; kartları düzeltip veritabanı güncellemesini "
                        "yeniden çalıştırınız.")
             .arg(repeated.join(QStringLiteral(", "))));
    return;
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Stok_Mal_Kodu ON Stok (Mal_Kodu)"));
}

void Upgrade::keepAccountCodesUnique() {
  Connection& c = company_;
  const QString table = QStringLiteral("Cari_Kod");
  // The plain search index older versions made on the code.
  const QString searchIndex = QStringLiteral("IX_Cari_Kod_Cari_Kod");
  if (!hasUniqueIndex(table, {QStringLiteral("Cari_Kod")})) {
    // Codes are compared as the index would compare them: the Turkish way,
    // ignoring case.
    QStringList repeated;
    QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Cari_Kod), COUNT(*) FROM Cari_Kod WHERE Cari_Kod IS NOT NULL "
                                        "GROUP BY Cari_Kod HAVING COUNT(*) > 1 ORDER BY MIN(Cari_Kod)"),
                         {});
    while (q.next()) {
      const QString kod = q.value(0).toString();
      repeated << QStringLiteral("%1 (%2 kayıt)")
                      .arg(kod.isEmpty() ? QStringLiteral("boş kod") : kod)
                      .arg(q.value(1).toInt());
    }
    c.release(q);
    if (!repeated.isEmpty()) {
      warn(QStringLiteral("Cari kod kayıtlarında aynı cari kodu taşıyan kayıtlar var: %1. Cari kodların tekliği bu "
                          "kayıtlar düzeltilene kadar veritabanında sağlanamadı; kayıtları düzeltip veritabanı "
                          "güncellemesini yeniden çalıştırınız.")
               .arg(repeated.join(QStringLiteral(", "))));
      // The searches keep an index of their own meanwhile.
      if (!hasIndex(c, table, searchIndex)) exec(c, QStringLiteral("CREATE INDEX IX_Cari_Kod_Cari_Kod ON Cari_Kod (Cari_Kod)"));
      return;
    }
    exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Cari_Kod_Cari_Kod ON Cari_Kod (Cari_Kod)"));
  }
  // The unique index serves the searches as well.
  if (hasIndex(c, table, searchIndex)) exec(c, QStringLiteral("DROP INDEX IX_Cari_Kod_Cari_Kod"));
}

void Upgrade::addMissingIndexes(const QString& table) {
  Connection& c = company_;
  const QVector<IndexInfo> present = c.indexes(table);
  const auto missing = [&](const IndexDef& i) {
    return std::none_of(present.cbegin(), present.cend(),
                        [&](const IndexInfo& p) { return p.name.compare(i.name, Qt::CaseInsensitive) == 0; });
  };
  for (const TableDef& t : tables(QStringLiteral("core"))) {
    if (t.addOnly || t.name != table) continue;
    for (const IndexDef& i : t.indexes) {
      if (i.unique) continue;  // unique ones have their own checks for repeated values
      if (missing(i)) exec(c, createIndexSql(t, i, c.dialect()));
    }
    if (std::any_of(t.trigramIndexes.cbegin(), t.trigramIndexes.cend(), missing)) addTrigramIndexes(c, t);
  }
}

void Upgrade::addTrigramIndexes(Connection& c, const TableDef& t) {
  if (t.trigramIndexes.isEmpty() || c.engine() != Engine::PostgreSQL) return;
  const QString operatorClass = trigramOperatorClass(c);
  if (operatorClass.isEmpty()) return;
  const QVector<IndexInfo> present = c.indexes(t.name);
  for (const IndexDef& i : t.trigramIndexes)
    if (std::none_of(present.cbegin(), present.cend(),
                     [&](const IndexInfo& p) { return p.name.compare(i.name, Qt::CaseInsensitive) == 0; }))
      exec(c, createTrigramIndexSql(t, i, operatorClass));
}

void Upgrade::remakeIndexesWithNullsLast(const QString& table) {
  Connection& c = company_;
  if (c.engine() != Engine::PostgreSQL) return;  // SQLite's ascending order puts NULLs first anyway
  for (const TableDef& t : tables(QStringLiteral("core"))) {
    if (t.addOnly || t.name != table) continue;
    for (const IndexDef& i : t.indexes) {
      if (i.unique || i.nullsFirst.isEmpty()) continue;
      // The index's own row first: pg_indexes would write the definition of
      // every index of the database, those that other sessions drop meanwhile
      // included, before it filters them.
      const QVariant oid = c.scalar(QStringLiteral("SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                   "WHERE n.nspname = current_schema() AND c.relname = :p0 AND c.relkind = 'i'"),
                                    {{QStringLiteral("p0"), i.name.toLower()}});
      if (oid.isNull()) continue;
      const QString made = c.scalar(QStringLiteral("SELECT pg_get_indexdef(CAST(:p0 AS oid))"),
                                    {{QStringLiteral("p0"), oid.toLongLong()}})
                               .toString();
      if (!made.contains(QLatin1String("NULLS FIRST"))) exec(c, QStringLiteral("DROP INDEX ") + i.name);
    }
  }
}

void Upgrade::dropIndexIfPresent(const QString& table, const QString& index) {
  Connection& c = company_;
  const QVector<IndexInfo> present = c.indexes(table);
  if (std::any_of(present.cbegin(), present.cend(),
                  [&](const IndexInfo& p) { return p.name.compare(index, Qt::CaseInsensitive) == 0; }))
    exec(c, QStringLiteral("DROP INDEX ") + index);
}

void Upgrade::keepProfileNamesUnique() {
  Connection& c = company_;
  const auto isName = [](const QStringList& columns) {
    return columns.size() == 1 && columns.first().compare(QLatin1String("Fis_Adi"), Qt::CaseInsensitive) == 0;
  };
  if (isName(c.primaryKey(QStringLiteral("Fis_Turu")))) return;
  for (const IndexInfo& i : c.indexes(QStringLiteral("Fis_Turu")))
    if (i.unique && isName(i.columns)) return;
  QStringList repeated;
  QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Fis_Adi), COUNT(*) FROM Fis_Turu WHERE Fis_Adi IS NOT NULL "
                                      "GROUP BY Fis_Adi HAVING COUNT(*) > 1 ORDER BY MIN(Fis_Adi)"),
                       {});
  while (q.next()) repeated << QStringLiteral("%1 (%2 kayıt)").arg(q.value(0).toString()).arg(q.value(1).toInt());
  c.release(q);
  if (!repeated.isEmpty()) {
    warn(QStringLiteral("Fiş türlerinde aynı adı taşıyan kayıtlar var: %1. Fiş adlarının tekliği bu kayıtlar "
                        "düzeltilene kadar veritabanında sağlanamadı; kayıtları düzeltip veritabanı güncellemesini "
                        "yeniden çalıştırınız.")
             .arg(repeated.join(QStringLiteral(", "))));
    return;
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Fis_Turu_Fis_Adi ON Fis_Turu (Fis_Adi)"));
}

void Upgrade::keepProductFeaturesUnique() {
  Connection& c = company_;
  const auto isFeatureKey = [](QStringList columns) {
    for (QString& column : columns) column = column.toLower();
    columns.sort();
    return columns == QStringList{QStringLiteral("ozellik"), QStringLiteral("stok_kodu")};
  };
  for (const IndexInfo& i : c.indexes(QStringLiteral("StokOzellik")))
    if (i.unique && isFeatureKey(i.columns)) return;
  // Compared as the index would compare them: the Turkish way, ignoring case.
  QStringList repeated;
  QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Stok_Kodu), MIN(Ozellik), COUNT(*) FROM StokOzellik "
                                      "WHERE Stok_Kodu IS NOT NULL AND Ozellik IS NOT NULL "
                                      "GROUP BY Stok_Kodu, Ozellik HAVING COUNT(*) > 1 "
                                      "ORDER BY MIN(Stok_Kodu), MIN(Ozellik)"),
                       {});
  while (q.next())
    repeated << QStringLiteral("%1 / %2 (%3 kayıt)")
                    .arg(q.value(0).toString(), q.value(1).toString())
                    .arg(q.value(2).toInt());
  c.release(q);
  if (!repeated.isEmpty()) {
    warn(QStringLiteral("Ürün özelliklerinde aynı ürüne aynı özelliği birden çok kez veren kayıtlar var: %1. Bir "
                        "ürünün bir özelliği bir kez taşıması bu kayıtlar düzeltilene kadar veritabanında "
                        "sağlanamadı; kayıtları düzeltip veritabanı güncellemesini yeniden çalıştırınız.")
             .arg(repeated.join(QStringLiteral(", "))));
    return;
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_StokOzellik_Ozellik ON StokOzellik (Stok_Kodu, Ozellik)"));
}

void Upgrade::keepInvoiceNumbersUnique() {
  Connection& c = company_;
  const QString table = QStringLiteral("Fat_Numarasi");
  // The register names a company by its title.
  constexpr int kTitleWidth = 150;
  if (c.engine() == Engine::SQLite)
    widenSqliteTextColumn(c, table, QStringLiteral("Firma_Adi"), kTitleWidth);
  else
    changeColumnType(c, table, QStringLiteral("Firma_Adi"), QStringLiteral("nvarchar(%1)").arg(kTitleWidth));
  const auto model = std::find_if(tables(QStringLiteral("core")).cbegin(), tables(QStringLiteral("core")).cend(),
                                  [&](const TableDef& t) { return !t.addOnly && t.name == table; });
  QVector<IndexDef> missing;
  for (const IndexDef& i : model->indexes)
    if (!hasIndex(c, table, i.name)) missing << i;
  if (!missing.isEmpty()) {
    markRepeatedInvoiceNumbers();
    for (const IndexDef& i : missing) exec(c, createIndexSql(*model, i, c.dialect()));
  }
  // The key of earlier versions took the company's title in: a company
  // without one (NULL repeats nothing) or after a change of its title gave
  // its own numbers again. The model's indexes take its place.
  dropIndexIfPresent(table, QStringLiteral("UQ_Fat_Numarasi"));
}

void Upgrade::markRepeatedInvoiceNumbers() {
  Connection& c = company_;
  // Each side's rows as its index will compare them: the Turkish way,
  // ignoring case; a row without a number (or, for the other party's
  // numbers, without a party) repeats none.
  const struct {
    const char* side;
    bool party;
    const char* key;
    const char* filled;
  } sides[] = {
      {"Satış", false, "Numara", "Numara IS NOT NULL"},
      {"Alış", true, "Numara, Firma_Adi", "Numara IS NOT NULL AND Firma_Adi IS NOT NULL"},
  };
  constexpr int kNamed = 20;
  QStringList repeated;
  int more = 0;
  for (const auto& side : sides) {
    const QString tur = QString::fromUtf8(side.side);
    const QString rows = QStringLiteral("FROM Fat_Numarasi WHERE Islem_Turu = :p0 AND Mukerrer IS NULL AND ") +
                         QLatin1String(side.filled);
    int groups = 0;
    QSqlQuery& q = c.run(QStringLiteral("SELECT Numara, MIN(Firma_Adi), COUNT(*) ") + rows +
                             QStringLiteral(" GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY Numara, MIN(Firma_Adi)")
                                 .arg(QLatin1String(side.key)),
                         {{QStringLiteral("p0"), tur}});
    while (q.next()) {
      ++groups;
      if (repeated.size() >= kNamed) {
        ++more;
        continue;
      }
      QString name = QString::number(q.value(0).toDouble(), 'g', 15) + QStringLiteral(" / ") + tur;
      if (side.party) name += QStringLiteral(" / ") + q.value(1).toString();
      repeated << QStringLiteral("%1 (%2 kayıt)").arg(name).arg(q.value(2).toInt());
    }
    c.release(q);
    if (groups == 0) continue;
    // Every row stays; the first of each number (the earliest invoice)
    // keeps it, the others are marked and left out of the rule.
    const QString row = c.engine() == Engine::PostgreSQL ? QStringLiteral("ctid") : QStringLiteral("rowid");
    exec(c,
         QStringLiteral("UPDATE Fat_Numarasi SET Mukerrer = 'True' WHERE %1 IN (SELECT r FROM (SELECT %1 AS r, "
                        "row_number() OVER (PARTITION BY %2 ORDER BY %3, %1) AS n ")
                 .arg(row, QLatin1String(side.key), Dialect::orderKey(QStringLiteral("Cins_No"))) +
             rows + QStringLiteral(") x WHERE n > 1)"),
         {tur});
  }
  if (more > 0) repeated << QStringLiteral("ve %1 numara daha").arg(more);
  if (repeated.isEmpty()) return;
  warn(QStringLiteral("Fatura numarası kayıtlarında aynı numarayı tekrarlayan kayıtlar vardı: %1. Hiçbir kayıt "
                      "silinmedi; her numaranın ilk kaydı dışındakiler mükerrer olarak işaretlendi (Mukerrer) ve "
                      "bundan sonra bu numaralar yeniden verilemez. Bu numaraları taşıyan faturaları kontrol "
                      "ediniz.")
           .arg(repeated.join(QStringLiteral(", "))));
}

void Upgrade::keepSlipNumbersUnique() {
  Connection& c = company_;
  if (hasUniqueIndex(QStringLiteral("Cek_Senet"), {QStringLiteral("Islem_Turu"), QStringLiteral("Kod")})) return;
  // Compared as the index would compare them; slips without a number are
  // left out of it.
  QStringList repeated;
  QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Islem_Turu), MIN(Kod), COUNT(*) FROM Cek_Senet "
                                      "WHERE Kod <> '' GROUP BY Islem_Turu, Kod HAVING COUNT(*) > 1 "
                                      "ORDER BY MIN(Islem_Turu), MIN(Kod)"),
                       {});
  while (q.next())
    repeated
        << QStringLiteral("%1 %2 (%3 fiş)").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toInt());
  c.release(q);
  if (!repeated.isEmpty()) {
    warn(QStringLiteral("Çek ve senet fişlerinde aynı türde aynı numarayı taşıyan fişler var: %1. Fiş numaralarının "
                        "tekliği bu fişler düzeltilene kadar veritabanında sağlanamadı; fişleri düzeltip veritabanı "
                        "güncellemesini yeniden çalıştırınız.")
             .arg(repeated.join(QStringLiteral(", "))));
    return;
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Cek_Senet_Kod ON Cek_Senet (Islem_Turu, Kod) WHERE Kod <> ''"));
}

void Upgrade::numberSettingsRows() {
  Connection& c = company_;
  const QString table = QStringLiteral("Sistem");
  if (hasUniqueIndex(table, {QStringLiteral("Kayit_No")})) return;
  // Rows without a number, or sharing one, are numbered 1, 2, ... in the
  // order of their numbers (the unnumbered last), then as stored.
  if (c.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Kayit_No) FROM Sistem")).toLongLong() > 0) {
    if (c.engine() == Engine::PostgreSQL)
      exec(c, QStringLiteral("UPDATE Sistem SET Kayit_No = n.Sira FROM (SELECT ctid AS Satir, row_number() OVER "
                             "(ORDER BY Kayit_No NULLS LAST, ctid) AS Sira FROM Sistem) n WHERE Sistem.ctid = n.Satir"));
    else {
      // SQLite's statement would see the rows it has numbered already: the
      // rows are read in order first, then numbered one by one.
      QVector<qint64> rows;
      QSqlQuery& q = c.run(QStringLiteral("SELECT rowid FROM Sistem ORDER BY Kayit_No IS NULL, Kayit_No, rowid"), {});
      while (q.next()) rows << q.value(0).toLongLong();
      c.release(q);
      for (int i = 0; i < rows.size(); ++i)
        exec(c, QStringLiteral("UPDATE Sistem SET Kayit_No = :p0 WHERE rowid = :p1"), {i + 1, rows.at(i)});
    }
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Sistem_Kayit_No ON Sistem (Kayit_No)"));
}

void Upgrade::separateJournalMovementKeys() {
  Connection& c = company_;
  // Older versions keyed the quick journal's rows "HZC" + line and "HZC1" +
  // line, so that line 5's second row ("HZC1" + "5") and line 15's first
  // ("HZC" + "15") shared "HZC15". Each row carries its line in Ana_Table,
  // which tells the two apart. Ana_Table is a float column: the engines
  // would write it as text differently, so the keys are compared here.
  struct Rekey {
    qint64 row;
    QString key;
  };
  QVector<Rekey> rekeys;
  QSqlQuery& q = c.run(QStringLiteral("SELECT Cari_Kayit_No, Cari_Kodu_A, Ana_Table FROM Cari "
                                      "WHERE Cari_Kodu_A LIKE 'HZC%' AND Ana_Table IS NOT NULL"),
                       {});
  while (q.next()) {
    const double line = q.value(2).toDouble();
    if (line < 1 || line != double(qint64(line))) continue;
    const QString number = QString::number(qint64(line));
    const QString key = q.value(1).toString();
    // A key that has its separator already reads as neither.
    for (const QString& prefix : {QStringLiteral("HZC"), QStringLiteral("HZC1")})
      if (key == prefix + number) rekeys.append({q.value(0).toLongLong(), prefix + QStringLiteral(":") + number});
  }
  c.release(q);
  for (const Rekey& r : rekeys)
    exec(c, QStringLiteral("UPDATE Cari SET Cari_Kodu_A = :p0 WHERE Cari_Kayit_No = :p1"), {r.key, r.row});
}

void Upgrade::keepMovementKeysUnique() {
  Connection& c = company_;
  const QString table = QStringLiteral("Cari");
  // The writer finds its row by the key. The unique index leaves the rows
  // without a key out, so a look-up by a bound key cannot use it (SQLite
  // takes a partial index only when the statement repeats its condition;
  // PostgreSQL's generic plans do not either): a plain index serves them.
  if (!hasIndex(c, table, QStringLiteral("IX_Cari_Cari_Kodu_A")))
    exec(c, QStringLiteral("CREATE INDEX IX_Cari_Cari_Kodu_A ON Cari (Cari_Kodu_A)"));
  if (hasUniqueIndex(table, {QStringLiteral("Cari_Kodu_A")})) return;
  // Compared as the index would compare them: the Turkish way, ignoring
  // case; rows without a key are left out of it.
  // A table of many years may repeat many keys: the report names the
  // first ones and counts the rest.
  constexpr int kNamed = 20;
  QStringList repeated;
  int more = 0;
  QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Cari_Kodu_A), COUNT(*) FROM Cari WHERE Cari_Kodu_A <> '' "
                                      "GROUP BY Cari_Kodu_A HAVING COUNT(*) > 1 ORDER BY MIN(Cari_Kodu_A)"),
                       {});
  while (q.next()) {
    if (repeated.size() < kNamed)
      repeated << QStringLiteral("%1 (%2 kayıt)").arg(q.value(0).toString()).arg(q.value(1).toInt());
    else
      ++more;
  }
  c.release(q);
  if (more > 0) repeated << QStringLiteral("ve %1 anahtar daha").arg(more);
  if (!repeated.isEmpty()) {
    warn(QStringLiteral("Cari hareketlerinde aynı hareket anahtarını (Cari_Kodu_A) taşıyan kayıtlar var: %1. "
                        "Hareket anahtarlarının tekliği bu kayıtlar düzeltilene kadar veritabanında sağlanamadı; "
                        "kayıtları düzeltip veritabanı güncellemesini yeniden çalıştırınız.")
             .arg(repeated.join(QStringLiteral(", "))));
    return;
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Cari_Cari_Kodu_A ON Cari (Cari_Kodu_A) WHERE Cari_Kodu_A <> ''"));
}

void Upgrade::seedReservedProfiles() {
  // Invoiced, default and cancelled documents move stock and post to the
  // current accounts, except the cancelled ones; quick sales stay out of the
  // invoice-number register. Nothing is priced by a margin or a forced VAT
  // rate; the purchase-price and accounting switches stay empty (off), as
  // the steps that add those columns leave them.
  const struct {
    const char* name;
    const char* kind;
    const char* integrated;
    const char* express;
  } profiles[] = {
      {"FATURALANDI", "Fatura", "True", "False"},
      {"VARSAYILAN", "Fatura", "True", "False"},
      {"EXPRESS", "Fiş", "True", "True"},
      {"IPTAL", "Fatura", "False", "False"},
  };
  Connection& c = company_;
  for (const auto& p : profiles) {
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("Fis_Adi"), QString::fromUtf8(p.name)},
        {QStringLiteral("Fis_Turu"), QString::fromUtf8(p.kind)},
        {QStringLiteral("Stok_Entegre"), QString::fromUtf8(p.integrated)},
        {QStringLiteral("Cari_Entegre"), QString::fromUtf8(p.integrated)},
        {QStringLiteral("Express"), QString::fromUtf8(p.express)},
        {QStringLiteral("Kar_E"), QStringLiteral("False")},
        {QStringLiteral("Kdv_Oran_E"), QStringLiteral("False")},
        {QStringLiteral("Kdv_Ekle"), QStringLiteral(" ")},
        {QStringLiteral("Uyg_Sat_Fiyat"), QStringLiteral(" ")},
        {QStringLiteral("Kdv_Yansit"), QStringLiteral(" ")},
    };
    // A table made without the later columns gets them, and the same values,
    // from the steps that add them.
    QStringList columns, marks;
    QVariantList row;
    for (const auto& [column, value] : values) {
      if (!c.column(QStringLiteral("Fis_Turu"), column)) continue;
      marks << QStringLiteral(":p%1").arg(row.size());
      columns << column;
      row << value;
    }
    exec(c,
         QStringLiteral("INSERT INTO Fis_Turu (%1) VALUES (%2)")
             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         row);
  }
}

bool Upgrade::hasUniqueIndex(const QString& table, const QStringList& columns) {
  const auto same = [&](const QStringList& other) {
    if (other.size() != columns.size()) return false;
    for (int i = 0; i < other.size(); ++i)
      if (other.at(i).compare(columns.at(i), Qt::CaseInsensitive) != 0) return false;
    return true;
  };
  if (same(company_.primaryKey(table))) return true;
  const QVector<IndexInfo> present = company_.indexes(table);
  return std::any_of(present.cbegin(), present.cend(),
                     [&](const IndexInfo& i) { return i.unique && same(i.columns); });
}

void Upgrade::keepWarehouseNamesUnique() {
  Connection& c = company_;
  if (hasUniqueIndex(QStringLiteral("Depo"), {QStringLiteral("Depo")})) return;
  // Names compare as the index would compare them: the Turkish way, ignoring case.
  QStringList repeated;
  QSqlQuery& q = c.run(QStringLiteral("SELECT MIN(Depo), COUNT(*) FROM Depo WHERE Depo IS NOT NULL "
                                      "GROUP BY Depo HAVING COUNT(*) > 1 ORDER BY MIN(Depo)"),
                       {});
  while (q.next()) repeated << QStringLiteral("%1 (%2 depo)").arg(q.value(0).toString()).arg(q.value(1).toInt());
  c.release(q);
  if (!repeated.isEmpty()) {
    warn(QStringLiteral("Aynı adı taşıyan depolar var: %1. Depo adlarının tekliği bu depolar düzeltilene kadar "
                        "veritabanında sağlanamadı; depoları düzeltip veritabanı güncellemesini yeniden "
                        "çalıştırınız.")
             .arg(repeated.join(QStringLiteral(", "))));
    return;
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Depo_Depo ON Depo (Depo)"));
}

void Upgrade::keepGroupFeaturesUnique() {
  Connection& c = company_;
  if (hasUniqueIndex(QStringLiteral("GrupOzellik"), {QStringLiteral("Grup"), QStringLiteral("Ozellik")})) return;
  const QString repeats = QStringLiteral(
      "FROM GrupOzellik WHERE EXISTS (SELECT 1 FROM GrupOzellik g WHERE g.Grup = GrupOzellik.Grup AND "
      "g.Ozellik = GrupOzellik.Ozellik AND g.Kayit_no < GrupOzellik.Kayit_no)");
  const int count = c.scalar(QStringLiteral("SELECT COUNT(*) ") + repeats).toInt();
  if (count > 0) {
    exec(c, QStringLiteral("DELETE ") + repeats);
    warn(QStringLiteral("Grup özelliklerinde aynı grup ve özelliği tekrarlayan %1 satır silindi.").arg(count));
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_GrupOzellik ON GrupOzellik (Grup, Ozellik)"));
}

void Upgrade::removeRepeatedBarcodes() {
  Connection& c = company_;
  const QString table = QStringLiteral("Barkod_Stok");
  const Dialect& d = c.dialect();
  // Rows are repeats when every column but a key the engine fills holds the
  // same value (texts compared as the columns compare them: the Turkish way,
  // ignoring case); the row with the lowest key stays, or, without a key,
  // one row is written back for the ones removed.
  QStringList same;
  QString key;
  for (const ColumnInfo& col : c.columns(table)) {
    if (col.identity && key.isEmpty())
      key = d.quoteIdentifier(col.name);
    else
      same << d.quoteIdentifier(col.name);
  }
  if (same.isEmpty()) return;
  const QString list = same.join(QStringLiteral(", "));
  QVector<QVariantList> groups;
  QVector<int> counts;
  QSqlQuery& q = c.run(QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1 HAVING COUNT(*) > 1").arg(list, table),
                       {});
  while (q.next()) {
    QVariantList values;
    for (int i = 0; i < same.size(); ++i) values << q.value(i);
    groups << values;
    counts << q.value(same.size()).toInt();
  }
  c.release(q);
  int removed = 0;
  for (int g = 0; g < groups.size(); ++g) {
    const QVariantList& values = groups.at(g);
    QStringList where;
    QVariantList bound;
    for (int i = 0; i < same.size(); ++i) {
      if (values.at(i).isNull()) {
        where << same.at(i) + QStringLiteral(" IS NULL");
      } else {
        where << QStringLiteral("%1 = :p%2").arg(same.at(i)).arg(bound.size());
        bound << values.at(i);
      }
    }
    const QString condition = where.join(QStringLiteral(" AND "));
    if (!key.isEmpty()) {
      const QVariant first =
          c.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3").arg(key, table, condition), [&] {
            SqlParams p;
            for (int i = 0; i < bound.size(); ++i) p.append({QStringLiteral("p%1").arg(i), bound.at(i)});
            return p;
          }());
      bound << first;
      exec(c, QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 <> :p%4").arg(table, condition, key).arg(bound.size() - 1),
           bound);
    } else {
      exec(c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition), bound);
      QStringList marks;
      for (int i = 0; i < same.size(); ++i) marks << QStringLiteral(":p%1").arg(i);
      exec(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, marks.join(QStringLiteral(", "))),
           values);
    }
    removed += counts.at(g) - 1;
  }
  if (removed > 0)
    warn(QStringLiteral("Barkod kayıtlarında aynı ürünün aynı barkodunu tekrarlayan %1 satır silindi.").arg(removed));
}

void Upgrade::keepOpenItemLinksUnique() {
  Connection& c = company_;
  const QStringList movement = {QStringLiteral("Ana_Skont_No"), QStringLiteral("Alt_Skont_No"),
                                QStringLiteral("Karsi_Islem_Turu")};
  if (hasUniqueIndex(QStringLiteral("Hesap_Kapat_Tablo"), movement)) return;
  // The first payment that linked a movement keeps it.
  const QString repeats = QStringLiteral(
      "FROM Hesap_Kapat_Tablo WHERE EXISTS (SELECT 1 FROM Hesap_Kapat_Tablo h WHERE "
      "h.Ana_Skont_No = Hesap_Kapat_Tablo.Ana_Skont_No AND h.Alt_Skont_No = Hesap_Kapat_Tablo.Alt_Skont_No AND "
      "h.Karsi_Islem_Turu = Hesap_Kapat_Tablo.Karsi_Islem_Turu AND h.Kayit_no < Hesap_Kapat_Tablo.Kayit_no)");
  const int count = c.scalar(QStringLiteral("SELECT COUNT(*) ") + repeats).toInt();
  if (count > 0) {
    exec(c, QStringLiteral("DELETE ") + repeats);
    warn(
        QStringLiteral("Hesap kapatma kayıtlarında başka bir ödemeye bağlı hareketi yeniden bağlayan %1 satır silindi.")
            .arg(count));
  }
  exec(c, QStringLiteral("CREATE UNIQUE INDEX UQ_Hesap_Kapat_Tablo_Skont ON Hesap_Kapat_Tablo "
                         "(Ana_Skont_No, Alt_Skont_No, Karsi_Islem_Turu)"));
}

void Upgrade::warn(const QString& text) {
  warnings_ << text;
  qWarning("%s", qPrintable(text));
  if (!company_.hasTable(QStringLiteral("Logfile"))) return;
  exec(company_, QStringLiteral("INSERT INTO Logfile (Personel, Tarih, Saat, Islem) VALUES (:p0, :p1, :p2, :p3)"),
       {QStringLiteral("Sistem"), QDateTime(QDate::currentDate(), QTime(0, 0)),
        QDateTime(QDate(1899, 12, 30), QTime::currentTime()), text.left(255)});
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

// The report column whose addition repairs the company's wire transfers.
constexpr const char* kWireRepairTable = "Gunluk_Kasa_Durumu";
constexpr const char* kWireRepairColumn = "Stok_Kodu";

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
  // Version 2: a settings row without a working currency takes the local one.
  // Version 3: one without a base of percentage discounts and expenses takes
  // the line's amount ("Satış Fiyatı").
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

    fillWorkingCurrency();
    fillDiscountBases();
  };
  BALMO_STEP(company_, body);
}

void Upgrade::fillWorkingCurrency() {
  // New cards, units, accounts and fees take Sistem.Islem_Kur as their
  // currency; without it they get none and their statements show nothing.
  // It becomes the local currency (SKGLEEW), "TL" when that is empty too.
  const QString empty = QStringLiteral("Islem_Kur IS NULL OR Islem_Kur = :p0");
  const QString none(QLatin1String(""));  // an empty text, bound as one (a null QString binds as NULL)
  if (company_.scalar(QStringLiteral("SELECT COUNT(*) FROM Sistem WHERE ") + empty, {{QStringLiteral("p0"), none}})
          .toInt() == 0)
    return;
  QString local;
  if (company_.column(QStringLiteral("Sistem"), QStringLiteral("SKGLEEW")))
    local = company_
                .scalar(QStringLiteral("SELECT MAX(SKGLEEW) FROM Sistem WHERE SKGLEEW IS NOT NULL AND SKGLEEW <> :p0"),
                        {{QStringLiteral("p0"), none}})
                .toString()
                .trimmed();
  if (local.isEmpty()) local = QStringLiteral("TL");
  exec(company_, QStringLiteral("UPDATE Sistem SET Islem_Kur = :p1 WHERE ") + empty, {none, local});
}

void Upgrade::fillDiscountBases() {
  // Empty, a percentage was taken of the card's purchase price, whatever
  // the line's own price: "10 %" off 5 × 100 TL gave 25 for a card bought
  // at 50.
  const QString none(QLatin1String(""));
  for (const char* name : {"Indirim_T", "Masraf_T"}) {
    const QString column = QString::fromLatin1(name);
    if (!company_.column(QStringLiteral("Sistem"), column)) continue;
    const QString empty = QStringLiteral("%1 IS NULL OR %1 = :p0").arg(column);
    if (company_.scalar(QStringLiteral("SELECT COUNT(*) FROM Sistem WHERE ") + empty, {{QStringLiteral("p0"), none}})
            .toInt() == 0)
      continue;
    exec(company_, QStringLiteral("UPDATE Sistem SET %1 = :p1 WHERE ").arg(column) + empty,
         {none, QStringLiteral("Satış Fiyatı")});
  }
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
  const AfterTable after = {{QStringLiteral("Satis_Rapor_Alan"),
                            [this](bool created) {
                              if (created) Satis_Rapor_Alan_Doldur();
                              Hizli_Satis_Olustur();
                            }},
                           {QStringLiteral("Analiz_Tablo"),
                            [this](bool created) {
                              if (created) Analiz_Tablo_Doldur();
                            }},
                           {QStringLiteral("Cari_Tablo"), [this](bool) {
                              addMissingCariTabloRows(kCariTabloExpenseRows);
                              deleteCariTabloRows(QStringLiteral("Soyad"), QStringLiteral("Genel Giderler"));
                            }}};
  BALMO_STEP(company_, [&] { applyModel(company_, QStringLiteral("Ana_Tablolari_Olustur"), false, after); });
}

void Upgrade::Ek_Tablolari_Olustur() {
  // Version 2: the sales premium schemes, their rules and the computed
  // premiums (Prim_Grup, Mal_Bazi_Prim, HesaplananPrim,
  // Personel_Prim_Hesapla in Yeni_Tablolari_Olustur). Version 3: the
  // source keys the migration jobs have written (Migration_Keys).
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
  const auto body = [this] {
    // The wire-transfer repair below writes to the company database, in a
    // transaction committed together with this step. It only copies, so a
    // step that fails later and runs again does no harm by repeating it.
    std::optional<Transaction> companyWork;
    for (const TableDef& t : tables(QStringLiteral("Rapor_Alanlari_Guncelle"))) {
      if (!report_.hasTable(t.name))
        throw DatabaseError(QStringLiteral("Alan eklenecek %1 tablosu rapor veritabanında yok").arg(t.name));
      addColumnsIfMissing(report_, t, [&](const ColumnDef& col) {
        // Older versions left the rate of incoming wire transfers out of
        // K_Doviz; they are copied once, when the daily cash report first
        // gains its item columns.
        if (t.name != QLatin1String(kWireRepairTable) || col.name != QLatin1String(kWireRepairColumn)) return;
        if (!companyWork) companyWork.emplace(company_);
        exec(company_, QStringLiteral("UPDATE Havale SET K_Doviz = Kur WHERE Islem_Turu = :p0"),
             {QStringLiteral("Gelen Havale")});
      });
    }
    // Group and item names of the stock reports take 150 characters.
    const std::pair<const char*, const char*> widened[] = {{"Stok_Islem_Ozet", "Stok_Grubu"},
                                                          {"Stok_Islem_Ozet", "Stok_Adi"},
                                                          {"Stok_Kalan_Rapor", "Grup"},
                                                          {"Stok_Kalan_Rapor", "Mal_Adi"},
                                                          {"Stok_Kalan_Rapor", "Stok_Adi"}};
    for (const auto& [table, column] : widened)
      changeColumnType(report_, QLatin1String(table), QLatin1String(column), QStringLiteral("nvarchar(150)"));
    dropConstraintIfPresent(report_, QStringLiteral("Stok_Islem_Ozet"), QStringLiteral("SDDCA"));
    if (companyWork) companyWork->commit();
  };
  BALMO_STEP(report_, body);
}

namespace {

// What the type fixes do with a column.
enum class Fix {
  Change,  // change the type when the column is there and not yet of it
  Key,     // a key column: added when missing, else widened (the key stays)
  Add,     // added when missing, else left as it is
};

struct TypeFix {
  const char* table;
  const char* column;
  const char* type;
  Fix fix;
};

// In the order the step works. Older databases hold narrower names,
// addresses, groups and descriptions than this version writes, and meeting
// days stored as text.
constexpr TypeFix kTypeFixes[] = {
    {"Stok", "Aciklama", "ntext", Fix::Change},
    {"Satis_Alt", "Aciklama", "ntext", Fix::Change},
    {"Gorusmeler", "Aciklama", "ntext", Fix::Change},
    {"Musteri", "Firma", "nvarchar(30)", Fix::Change},
    {"Musteri", "Yetkili_Email", "nvarchar(255)", Fix::Change},
    {"Stok", "Seri_No", "nvarchar(50)", Fix::Change},
    {"Satis_Islem", "KonuX", "nvarchar(250)", Fix::Change},
    {"Musteri", "Aciklama", "nvarchar(4000)", Fix::Change},
    {"Evrak_Dokum", "Evrak_Adi", "nvarchar(255)", Fix::Key},
    {"Mal_Grup", "Mal_Grup", "nvarchar(150)", Fix::Key},
    {"Musteri", "Ana_Cari_Kod", "nvarchar(25)", Fix::Add},
    {"Evrak_Dokum", "Dosya_Adi", "nvarchar(255)", Fix::Change},
    {"Satis_Islem", "Irsaliye_No", "nvarchar(25)", Fix::Change},
    {"Satis_Islem", "Sip_No", "nvarchar(25)", Fix::Change},
    {"Fatura_Isl", "Irslaiye_No", "nvarchar(2000)", Fix::Change},
    {"Fatura_Isl", "Irsaliye_Tarih", "nvarchar(2000)", Fix::Change},
    {"Musteri", "Adres1", "nvarchar(255)", Fix::Change},
    {"Musteri", "Adres2", "nvarchar(255)", Fix::Change},
    {"Musteri", "Ad", "nvarchar(255)", Fix::Change},
    {"Cari_Kod", "Ad", "nvarchar(255)", Fix::Change},
    {"Kayit_Kisi", "Ad", "nvarchar(255)", Fix::Change},
    {"Satis_Islem", "Ad", "nvarchar(255)", Fix::Change},
    {"Cari_Kod", "Adres1", "nvarchar(255)", Fix::Change},
    {"Cari_Kod", "Adres2", "nvarchar(255)", Fix::Change},
    {"Kayit_Kisi", "Adres1", "nvarchar(255)", Fix::Change},
    {"Kayit_Kisi", "Adres2", "nvarchar(255)", Fix::Change},
    {"Gaz_Irsaliye", "Irsaliye_No", "nvarchar(50)", Fix::Change},
    {"Adres", "Adres1", "nvarchar(50)", Fix::Change},
    {"Adres", "Adres2", "nvarchar(50)", Fix::Change},
    {"Adres", "Adres3", "nvarchar(50)", Fix::Change},
    {"Satis_Islem", "Adres1", "nvarchar(255)", Fix::Change},
    {"Satis_Islem", "Adres2", "nvarchar(255)", Fix::Change},
    {"Transfer_Depo_Alt", "Mal_Grup", "nvarchar(150)", Fix::Change},
    {"Stok_Sayim_Islemi", "Stok_Grubu", "nvarchar(150)", Fix::Change},
    {"Teklif_Siparis_Modeli_Alt", "Stok_Grubu", "nvarchar(150)", Fix::Change},
    {"Ariza_Alt", "Urun_Grubu", "nvarchar(150)", Fix::Change},
    {"Siparis_Raporu_Hazirla", "Mal_Grubu", "nvarchar(150)", Fix::Change},
    {"Taksilat_Alt", "Kdv_Dur", "nvarchar(15)", Fix::Change},
    {"Stok_Islem_Macro", "Alan_Listesi", "nvarchar(3000)", Fix::Change},
    {"Gorusme_Gunleri", "Gun", "int", Fix::Change},
    {"Gorusme_Gunleri", "Ay", "int", Fix::Change},
    {"Satis_Alt", "Aciklama2", "nvarchar(75)", Fix::Change},
    {"Satis_Alt", "Grup", "nvarchar(150)", Fix::Change},
    {"Stok", "Mal_Grubu", "nvarchar(150)", Fix::Change},
    {"Grup_Agac_Sistem", "Grup_Adi", "nvarchar(150)", Fix::Change},
    {"Grup_Indirim", "Grup_Kodu", "nvarchar(150)", Fix::Change},
    {"Satis_Islem", "Kalan_Kart_No", "nvarchar(100)", Fix::Change},
    {"Teknik_Servis", "Servis_Adi", "nvarchar(50)", Fix::Change},
    {"Seri_No", "Seri_No", "nvarchar(150)", Fix::Change},
    {"Ariza_Alt", "Seri_No", "nvarchar(150)", Fix::Change},
    {"Ariza_Alt", "Ariza_Seb", "nvarchar(1000)", Fix::Change},
    {"Ariza_Alt", "Aciklama", "nvarchar(1000)", Fix::Change},
    {"Ariza_Alt", "Yapilan_Islem", "nvarchar(1000)", Fix::Change},
    {"Ariza_Alt", "Suan_Islem", "nvarchar(1000)", Fix::Change},
    {"Stok", "Mal_Adi", "nvarchar(150)", Fix::Change},
    {"Urun_Isimleri", "Urun_Ad", "nvarchar(150)", Fix::Change},
    {"Satis_Alt", "Mal_Adi", "nvarchar(150)", Fix::Change},
    {"Transfer_Depo_Alt", "Stok_Adi", "nvarchar(150)", Fix::Change},
    {"Cek_Senet_Alt", "Odeme_Tur", "nvarchar(25)", Fix::Change},
    {"Barkod", "Barkod", "nvarchar(150)", Fix::Key},
    {"Marka", "Marka", "nvarchar(75)", Fix::Key},
    {"Model", "Tipi", "nvarchar(75)", Fix::Change},
    {"Model", "Marka", "nvarchar(75)", Fix::Change},
    {"Stok", "Marka", "nvarchar(75)", Fix::Change},
    {"Stok", "Model", "nvarchar(75)", Fix::Change},
};

}  // namespace

void Upgrade::Alan_Tiplerini_Duzelt() {
  const auto body = [this] {
    // The one column of the report database changes in a transaction
    // committed together with this step.
    std::optional<Transaction> reportWork;
    for (const TypeFix& f : kTypeFixes) {
      const QString table = QLatin1String(f.table);
      const QString column = QLatin1String(f.column);
      const QString type = QLatin1String(f.type);
      if (f.fix != Fix::Change && !company_.column(table, column)) {
        // A table the chain has not made (an older chain that failed) gains nothing here.
        if (company_.hasTable(table)) exec(company_, addColumnSql(table, columnFromType(column, type), company_.dialect()));
        continue;
      }
      if (f.fix == Fix::Add) continue;
      // A key column keeps its key: PostgreSQL rebuilds the key's index with
      // the column.
      const bool changed = changeColumnType(company_, table, column, type);
      // Delivery notes of gas are looked up by number and kind once their
      // numbers have their full width.
      if (changed && table == QLatin1String("Gaz_Irsaliye") &&
          !hasIndex(company_, table, QStringLiteral("Gaz_Irsaliye_Trans")))
        exec(company_, QStringLiteral("CREATE INDEX Gaz_Irsaliye_Trans ON Gaz_Irsaliye (Irsaliye_No, Islem_Turu)"));
      // The order numbers of the order report (in the report database) take
      // the width of the documents' order numbers.
      if (table == QLatin1String("Satis_Islem") && column == QLatin1String("Sip_No")) {
        if (!reportWork) reportWork.emplace(report_);
        changeColumnType(report_, QStringLiteral("Siparis_Rapor"), column, type);
      }
    }
    // An old check on the kinds of payment of cheque and note lines would
    // refuse the kinds this version writes.
    dropConstraintIfPresent(company_, QStringLiteral("Cek_Senet_Alt"), QStringLiteral("CK_Cek_Senet_Alt"));
    if (reportWork) reportWork->commit();
  };
  BALMO_STEP(company_, body);
}

bool Upgrade::changeColumnType(Connection& c, const QString& table, const QString& column, const QString& type) {
  const std::optional<ColumnInfo> present = c.column(table, column);
  if (!present) return false;
  const ColumnDef wanted = columnFromType(column, type);
  if (present->type == wanted.type && (wanted.type != FieldType::String || present->width == wanted.width) &&
      (wanted.type != FieldType::Integer || present->integerBytes >= wanted.integerBytes))
    return false;
  // The column keeps its collation.
  const Dialect& d = c.dialect();
  QString sql = d.alterColumnType(table, column,
                                  wanted.type == FieldType::Integer
                                      ? d.integerType(wanted.integerBytes)
                                      : d.columnType(wanted.type, wanted.width, present->collation.isEmpty()));
  if (sql.isEmpty()) return false;
  // Numbers kept as text become numbers; an empty text becomes NULL, and a
  // text that is no number stops the step with the engine's message.
  if (wanted.type == FieldType::Integer && (present->type == FieldType::String || present->type == FieldType::Memo))
    sql += QStringLiteral(" USING CAST(NULLIF(trim(%1), '') AS INTEGER)").arg(column);
  exec(c, sql);
  return true;
}

void Upgrade::dropConstraintIfPresent(Connection& c, const QString& table, const QString& name) {
  if (c.engine() != Engine::PostgreSQL) return;
  const QVariant found = c.scalar(
      QStringLiteral("SELECT COUNT(*) FROM pg_constraint k JOIN pg_class t ON t.oid = k.conrelid "
                     "WHERE t.relname = lower(:t) AND t.relnamespace = current_schema()::regnamespace "
                     "AND k.conname = lower(:n)"),
      {{QStringLiteral("t"), table}, {QStringLiteral("n"), name}});
  if (found.toInt() > 0) exec(c, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name));
}

namespace {

QString insertSql(const QString& table, const QStringList& columns) {
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral(":p%1").arg(i);
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace

void Upgrade::Satis_Rapor_Alan_Doldur() {
  const TableDef& catalogue = tables(QStringLiteral("Rapor_Alan_Katalogu")).first();
  for (const SeedRow& r : catalogue.seeds) exec(company_, insertSql(catalogue.name, r.columns), r.values);
}

void Upgrade::Analiz_Tablo_Doldur() {
  const TableDef& catalogue = tables(QStringLiteral("Analiz_Tablo_Katalogu")).first();
  const QString kind = QStringLiteral("Islem_Analiz");
  const QString value = QStringLiteral("Değer");
  const QString none = QStringLiteral("Yok");
  // Number fields show the price display format of the settings as they
  // stand now (an empty text when there is none).
  QString priceFormat = company_.scalar(QStringLiteral("SELECT Fiyat_Duyar FROM Sistem LIMIT 1")).toString();
  if (priceFormat.isNull()) priceFormat = QString(QLatin1String(""));
  int sira = 0;
  for (const SeedRow& r : catalogue.seeds) {
    ++sira;  // a row already there keeps its number from the others
    QVariantMap row;
    for (int i = 0; i < r.columns.size(); ++i) row.insert(r.columns.at(i), r.values.at(i));
    const QString alan = row.value(QStringLiteral("Alan")).toString();
    const QVariant found = company_.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Alan = :Alan AND Islem_Turu = :Islem_Turu"),
        {{QStringLiteral("Alan"), alan}, {QStringLiteral("Islem_Turu"), kind}});
    if (found.toInt() > 0) continue;
    const int dot = alan.indexOf(QLatin1Char('.'));
    const bool number = row.value(QStringLiteral("Tipi")).toString() == QLatin1String("Rakam");
    QStringList columns = r.columns;
    QVariantList values = r.values;
    const std::pair<const char*, QVariant> fixed[] = {
        {"Islem_Turu", kind},
        {"Alan_Ismi", dot < 0 ? alan : alan.mid(dot + 1)},
        {"Tablo_Adi", dot < 0 ? alan : alan.left(dot)},
        {"Uzunluk", 100},
        {"Sira", sira},
        {"Parantez_Cinsi", QString(QLatin1String(""))},
        {"Sart_Cinsi", none},
        {"Goruntu", QStringLiteral("False")},
        {"Sadece_Islem", QStringLiteral("True")},
        {"ilk_Kasilas_Tur", none},
        {"ilk_Deger", QString(QLatin1String(""))},
        {"ilk_Deger_Tip", value},
        {"ic_Sart_Cinsi", none},
        {"Son_Kasilas_Tur", none},
        {"Son_Deger", QString(QLatin1String(""))},
        {"Son_Deger_Tip", value},
        {"Mask_Edit", number ? QVariant(priceFormat) : QVariant()},
    };
    for (const auto& [column, v] : fixed) {
      columns << QLatin1String(column);
      values << v;
    }
    exec(company_, insertSql(QStringLiteral("Analiz_Tablo"), columns), values);
  }
}

namespace {

// Runs a statement through the step, so that it is recorded.
using Run = std::function<void(Connection&, const QString& sql, const QVariantList& values)>;

QString marks(int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral(":p%1").arg(i);
  return out.join(QStringLiteral(", "));
}

SqlParams bound(const QVariantList& values) {
  SqlParams params;
  for (int i = 0; i < values.size(); ++i) params.append({QStringLiteral("p%1").arg(i), values.at(i)});
  return params;
}

QVariantList texts(std::initializer_list<const char*> values) {
  QVariantList out;
  for (const char* v : values) out << QString::fromUtf8(v);
  return out;
}

// Appends a row when the table has none with the key values (compared the
// Turkish case-insensitive way); a row that is there stays as it is.
void addRowIfMissing(Connection& c, const Run& run, const QString& table, const QStringList& keys,
                     const QVariantList& values, const QStringList& columns = {}, const QVariantList& more = {}) {
  QStringList where;
  for (int i = 0; i < keys.size(); ++i) where << QStringLiteral("%1 = :p%2").arg(keys.at(i)).arg(i);
  const QString count =
      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND ")));
  if (c.scalar(count, bound(values)).toInt() > 0) return;
  run(c,
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(table, (keys + columns).join(QStringLiteral(", ")), marks(keys.size() + columns.size())),
      values + more);
}

// One-time fills of the columns this step adds: statements that run right
// after the column is added, in the same step, in order; never again once
// the column is there. Texts are bound as p0 and p1.
struct AddedColumnFill {
  const char* table;
  const char* column;
  const char* sql;
  const char* p0 = nullptr;
  const char* p1 = nullptr;
};

// The price of a line holds VAT ("Dahil") or not ("Dahil Değil"). Hesap_No
// gives a bank account's currency, bank and branch. Long texts of service
// visits get copies of at most 4000 characters, the width of the copy.
constexpr AddedColumnFill kAddedColumnFills[] = {
    {"Satis_Alt", "Tutar",
     "UPDATE Satis_Alt SET Tutar = ((Miktar * Fiyat) * 100) / (100 + KDV_O) WHERE Kdv_Dahil = :p0", "Dahil"},
    {"Satis_Alt", "Tutar", "UPDATE Satis_Alt SET Tutar = Miktar * Fiyat WHERE Kdv_Dahil = :p0", "Dahil Değil"},
    {"Satis_Alt", "Tutar",
     "UPDATE Satis_Alt SET Kdv_Hes = ((Tutar * KDV_O) / 100) * (TLTutar / Kalan_Kdvsiz_Kendi) WHERE Kalan_Kdvsiz_Kendi "
     "> 0"},
    {"BankaDoviz", "Alinan_Doviz",
     "UPDATE BankaDoviz SET Alinan_Doviz = (SELECT h.Kur FROM Hesap_No h WHERE h.Hesap_no = "
     "BankaDoviz.Alim_Doviz_Hesap LIMIT 1) "
     "WHERE EXISTS (SELECT 1 FROM Hesap_No h WHERE h.Hesap_no = BankaDoviz.Alim_Doviz_Hesap)"},
    {"Stok", "Pos_Veri_Gonder", "UPDATE Stok SET Pos_Veri_Gonder = :p0", "0"},
    {"Stok", "Yonetici", "UPDATE Stok SET Yonetici = :p0", "False"},
    {"Depo", "Alt_Depo", "UPDATE Depo SET Alt_Depo = :p0", "-1"},
    {"BankaDoviz", "Satilan_Doviz",
     "UPDATE BankaDoviz SET Satilan_Doviz = (SELECT h.Kur FROM Hesap_No h WHERE h.Hesap_no = "
     "BankaDoviz.Satim_Doviz_Hesap LIMIT 1) "
     "WHERE EXISTS (SELECT 1 FROM Hesap_No h WHERE h.Hesap_no = BankaDoviz.Satim_Doviz_Hesap)"},
    {"BankaDoviz", "Alinan_Banka",
     "UPDATE BankaDoviz SET Alinan_Banka = (SELECT h.Banka FROM Hesap_No h WHERE h.Hesap_no = "
     "BankaDoviz.Alim_Doviz_Hesap LIMIT 1) "
     "WHERE EXISTS (SELECT 1 FROM Hesap_No h WHERE h.Hesap_no = BankaDoviz.Alim_Doviz_Hesap)"},
    {"BankaDoviz", "Alinan_Sube",
     "UPDATE BankaDoviz SET Alinan_Sube = (SELECT h.Sube FROM Hesap_No h WHERE h.Hesap_no = "
     "BankaDoviz.Alim_Doviz_Hesap LIMIT 1) "
     "WHERE EXISTS (SELECT 1 FROM Hesap_No h WHERE h.Hesap_no = BankaDoviz.Alim_Doviz_Hesap)"},
    {"BankaDoviz", "Verilen_Banka",
     "UPDATE BankaDoviz SET Verilen_Banka = (SELECT h.Banka FROM Hesap_No h WHERE h.Hesap_no = "
     "BankaDoviz.Satim_Doviz_Hesap LIMIT 1) "
     "WHERE EXISTS (SELECT 1 FROM Hesap_No h WHERE h.Hesap_no = BankaDoviz.Satim_Doviz_Hesap)"},
    {"BankaDoviz", "Verilen_Sube",
     "UPDATE BankaDoviz SET Verilen_Sube = (SELECT h.Sube FROM Hesap_No h WHERE h.Hesap_no = "
     "BankaDoviz.Satim_Doviz_Hesap LIMIT 1) "
     "WHERE EXISTS (SELECT 1 FROM Hesap_No h WHERE h.Hesap_no = BankaDoviz.Satim_Doviz_Hesap)"},
    {"Fis_Turu", "Uyg_Sat_Fiyat", "UPDATE Fis_Turu SET Uyg_Sat_Fiyat = :p0", " "},
    {"Fis_Turu", "Express", "UPDATE Fis_Turu SET Express = :p0 WHERE Fis_Adi = :p1", "True", "EXPRESS"},
    {"Fis_Turu", "Express", "UPDATE Fis_Turu SET Express = :p0 WHERE Fis_Adi <> :p1", "False", "EXPRESS"},
    {"Fis_Turu", "Kdv_Yansit", "UPDATE Fis_Turu SET Kdv_Yansit = :p0", " "},
    {"Banka_Hesap_Durum", "Mail_Order", "UPDATE Banka_Hesap_Durum SET Mail_Order = :p0", "False"},
    {"Banka_Hesap_Durum", "Fatura_Yansit", "UPDATE Banka_Hesap_Durum SET Fatura_Yansit = :p0", "True"},
    {"SQLVirman_Alt", "Islem_Tipi", "UPDATE SQLVirman_Alt SET Islem_Tipi = :p0", "Cari"},
    {"Musteri", "Yonetici", "UPDATE Musteri SET Yonetici = :p0", "False"},
    {"Stok", "Uretim_Birimi", "UPDATE Stok SET Uretim_Birimi = Birim WHERE Uretim_Birimi IS NULL"},
    {"Stok", "Uretim_Katilim_Tipi", "UPDATE Stok SET Uretim_Katilim_Tipi = :p0 WHERE Uretim_Katilim_Tipi IS NULL",
     "Sabit"},
    {"GCari", "Satir_Bakiye", "UPDATE GCari SET Satir_Bakiye = Borc - Alacak"},
    {"Satis_Alt", "Hacim_Birim", "UPDATE Satis_Alt SET Hacim_Birim = 1"},
    {"Satis_Islem", "Kdv_Eski", "UPDATE Satis_Islem SET Kdv_Eski = Kdv"},
    // Services of the time before VAT was kept with them: 18 % included.
    {"Teknik_Servis", "Kdv_Durum", "UPDATE Teknik_Servis SET Kdv_O = 18, Kdv_Durum = :p0", "Dahil"},
    {"Teknik_Servis", "Kdv_Durum",
     "UPDATE Teknik_Servis SET Birim_Miktar = Ucret / 1.18, Toplam_Miktar = Ucret, Kdv_Miktar = Ucret - (Ucret / "
     "1.18)"},
    {"Cek_Senet_Alt", "Banka_Hesap_Gecis", "UPDATE Cek_Senet_Alt SET Banka_Hesap_Gecis = :p0", "Hesaba Geçti"},
    {"Mobil_Depo_Transfer", "Islem_Turu", "UPDATE Mobil_Depo_Transfer SET Islem_Turu = :p0", "V"},
    {"Abone_Musteriler", "Sayi_Adeti", "UPDATE Abone_Musteriler SET Sayi_Adeti = 1"},
    {"Makine_Tanim", "Aktif", "UPDATE Makine_Tanim SET Aktif = :p0", "True"},
    {"Stok_Islem_Macro", "Toplam_Satis_Miktar", "UPDATE Stok_Islem_Macro SET Toplam_Satis_Miktar = :p0", "Hepsi"},
    {"Stok_Islem_Macro", "Toplam_Satis_Tutar", "UPDATE Stok_Islem_Macro SET Toplam_Satis_Tutar = :p0", "Hepsi"},
    {"Servis_Grubu", "Agac_Kayit_No", "UPDATE Servis_Grubu SET Agac_Kayit_No = :p0", "-1"},
    {"Mak_Yapilan_Islem", "Gidis_Sebebi_X",
     "UPDATE Mak_Yapilan_Islem SET Gidis_Sebebi_X = substr(Gidis_Sebebi, 1, 4000)"},
    {"Mak_Yapilan_Islem", "Yapilan_Islem_X",
     "UPDATE Mak_Yapilan_Islem SET Yapilan_Islem_X = substr(Yapilan_Islem, 1, 4000)"},
    {"Mak_Yapilan_Islem", "Aciklamasi_X", "UPDATE Mak_Yapilan_Islem SET Aciklamasi_X = substr(Aciklamasi, 1, 4000)"},
    // The warning itself comes with this column, empty: the copy Uyari_X
    // keeps what it holds. The description copy is taken again.
    {"Mak_Yapilan_Islem", "Uyari", "UPDATE Mak_Yapilan_Islem SET Aciklamasi_X = substr(Aciklamasi, 1, 4000)"},
    {"Servis_Grubu", "Ana_Kayit_No", "UPDATE Servis_Grubu SET Ana_Kayit_No = -1"},
};

// The signed base-unit quantity of every document line (Satis_Alt.Satir_Miktar):
// each stock card first gets a unit row for its own unit, factor 1, in the
// local currency, where it has none; a unit row already there is kept with
// its values. Lines whose unit has no row, and lines that neither enter nor
// leave stock, stay empty.
void fillBaseQuantities(Connection& c, const Run& run) {
  const QVariant currency = c.scalar(QStringLiteral("SELECT SKGLEEW FROM Sistem LIMIT 1"));
  run(c,
      QStringLiteral("INSERT INTO Birim (Mal_Kodu, Birim, Miktar, Doviz, Etiket) "
                     "SELECT Stok.Mal_Kodu, Stok.Birim, 1, :p0, :p1 FROM Stok WHERE Stok.Birim IS NOT NULL AND "
                     "NOT EXISTS (SELECT 1 FROM Birim b WHERE b.Mal_Kodu = Stok.Mal_Kodu AND b.Birim = Stok.Birim)"),
      {currency.isNull() ? QVariant(QString()) : currency, QStringLiteral("Evet")});
  const QString factor = QStringLiteral(
      "(SELECT b.Miktar FROM Birim b WHERE b.Mal_Kodu = Satis_Alt.Mal_Kodu AND b.Birim = Satis_Alt.Miktar_Birim "
      "LIMIT 1)");
  const QString hasFactor = QStringLiteral(
      "EXISTS (SELECT 1 FROM Birim b WHERE b.Mal_Kodu = Satis_Alt.Mal_Kodu AND b.Birim = Satis_Alt.Miktar_Birim)");
  run(c,
      QStringLiteral("UPDATE Satis_Alt SET Satir_Miktar = Miktar * %1 WHERE Genel_Islem = :p0 AND %2")
          .arg(factor, hasFactor),
      {QStringLiteral("Giriş")});
  run(c,
      QStringLiteral("UPDATE Satis_Alt SET Satir_Miktar = (-1) * (Miktar * %1) WHERE Genel_Islem = :p0 AND %2")
          .arg(factor, hasFactor),
      {QStringLiteral("Çıkış")});
  if (!hasIndex(c, QStringLiteral("Satis_Alt"), QStringLiteral("Miktar_Toplam_Inx")))
    run(c, QStringLiteral("CREATE INDEX Miktar_Toplam_Inx ON Satis_Alt (Mal_Kodu, Satir_Miktar, Depo, Islem_Turu)"),
        {});
}

void fillAddedColumn(Connection& c, const Run& run, const QString& table, const QString& column) {
  const auto is = [&](const char* t, const char* col) {
    return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String(col), Qt::CaseInsensitive) == 0;
  };
  for (const AddedColumnFill& f : kAddedColumnFills) {
    if (!is(f.table, f.column)) continue;
    QVariantList values;
    for (const char* v : {f.p0, f.p1})
      if (v) values << QString::fromUtf8(v);
    run(c, QString::fromUtf8(f.sql), values);
  }
  if (is("Satis_Alt", "Satir_Miktar")) fillBaseQuantities(c, run);
}

// Columns whose addition changes more than the rows of their own table: the
// base quantities write unit rows and make an index, the daily cash report's
// item column repairs the company's wire transfers.
bool additionReachesBeyondItsTable(const QString& table, const QString& column) {
  const auto is = [&](const char* t, const char* col) {
    return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String(col), Qt::CaseInsensitive) == 0;
  };
  return is("Satis_Alt", "Satir_Miktar") || is(kWireRepairTable, kWireRepairColumn);
}

// A table the chain creates gets at once the columns its later steps add,
// in their order, so the later steps find them present and leave them: one
// statement instead of one per column (on SQLite every added column makes
// the engine read the whole schema again). The fills that follow an
// addition are for rows a table held before it had the column; a table made
// with the column held none. Folding stops at the first column whose
// addition reaches beyond the table's own rows: that one and those after it
// are added by their steps, so the columns keep the chain's order.
TableDef tableAsCreated(const TableDef& t) {
  TableDef out = t;
  const TableDef final = Upgrade::finalTable(t.name);
  for (const ColumnDef& c : final.columns) {
    if (out.column(c.name)) continue;
    if (additionReachesBeyondItsTable(t.name, c.name)) break;
    out.columns << c;
  }
  return out;
}

// The grid of the warehouse transfer: field and caption of each column, in
// order.
constexpr const char* kDepoTransferGrid[][2] = {
    {"Barkod", "Barkod"},
    {"Stok_Kodu", "Stok Kodu"},
    {"Stok_Adi", "Stok Adı"},
    {"Stok_Grup", "Stok Grubu"},
    {"Istenen_Mik", "İstenen Mik."},
    {"Miktar", "Miktar"},
    {"Birim", "Birim"},
    {"Kdv_Oran", "Kdv Oranı"},
    {"Kdv_Durum", "Kdv Durum"},
    {"Fiyat", "Fiyat"},
    {"Doviz", "Doviz"},
    {"Cikis_Isk", "Çıkış İsk."},
    {"Kdv_Miktari", "Kdv Mikt."},
    {"Genel_Tutar", "Genel Tutar"},
    {"Genel_Kdv_Tutar", "Genel Kdv Tutar"},
    {"Alis_Fiyat", "Alış Fiyatı"},
    {"Alis_Fiyat_Kur", "Alış Kur"},
    {"Alis_Genel_Tutar", "Alış Tutar"},
    {"Giris_Isk", "Alış İsk."},
    {"Alis_Kdv_Miktari", "Alış KDV."},
    {"Alis_Genel_Kdv_Tutar", "Alış Genel Tutar"},
    {"Aciklama", "Açıklama"},
};

// Tables the database-emptying tool offers.
constexpr const char* kEmptiedTables[] = {
    "Tatil_Gunleri",     "Seri_No_Yeni",      "Uretim_Sistem",
    "Urun_Agaci",        "Uretim_Sistem_Alt", "Remote_Server_Trans",
    "Gorusme_Gunleri",   "LogFile",           "Eleman",
    "Gaz_Irsaliye",      "Stok_Mus_Indirim",  "Uretim_Mamul",
    "Uretim_Masraf",     "Uretim_Sistem_Kur", "Urun_Agaci_Masraflari",
    "Banka_Hesap_Durum",
};

// The rows of the code-relation catalogue (schema/CodeColumns.h) whose
// column the database has and the catalogue lacks: a new company gets them
// all here, in the order of the list, once every column the chain gives the
// main tables is there; an older one gets the rows it lacks. A row whose
// column is missing waits for a run that finds it.
void addMissingCodeRelations(Connection& c, const Run& run) {
  for (const CodeRelation& r : codeRelations()) {
    if (!c.column(QString::fromLatin1(r.table), QString::fromLatin1(r.column))) continue;
    addRowIfMissing(c, run, QStringLiteral("Relation_Yapisi"),
                    {QStringLiteral("Tablo_Adi"), QStringLiteral("Alan_Adi"), QStringLiteral("Relation_Tip")},
                    texts({r.table, r.column, r.kind}));
  }
}

// Changes (or deletes, with an empty alanGosterme) the first row of the
// account voucher layout, by key, that shows or hides the field as given.
void changeFirstCariTabloRow(Connection& c, const Run& run, const char* alanAdi, const char* islemTuru,
                             const char* gosterme, const char* newGosterme) {
  const QVariantList keys = texts({alanAdi, islemTuru, gosterme});
  const QVariant first = c.scalar(QStringLiteral("SELECT MIN(Kayit_no) FROM Cari_Tablo WHERE Alan_Adi = :p0 AND "
                                                 "Islem_Turu = :p1 AND Alan_Gosterme = :p2"),
                                  bound(keys));
  if (first.isNull()) return;
  if (newGosterme)
    run(c, QStringLiteral("UPDATE Cari_Tablo SET Alan_Gosterme = :p0 WHERE Kayit_no = :p1"),
        {QString::fromUtf8(newGosterme), first});
  else
    run(c, QStringLiteral("DELETE FROM Cari_Tablo WHERE Kayit_no = :p0"), {first});
}

// The rows the step keeps in place every run: each is looked for first and
// written only when missing.
void writeColumnUpgradeRows(Connection& c, const Run& run) {
  // The warehouse transfer's grid, only when it has no layout at all.
  const QString depoTransfer = QStringLiteral("Depo Transfer");
  if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Islem_Grid WHERE Islem_Turu = :p0"), bound({depoTransfer}))
          .toInt() == 0) {
    int sira = 0;
    for (const auto& column : kDepoTransferGrid)
      run(c,
          QStringLiteral("INSERT INTO Islem_Grid (Islem_Turu, Sira, Alan, Label, Goruntu, Genislik, Atla, Gozukme) "
                         "VALUES (%1)")
              .arg(marks(8)),
          {depoTransfer, sira++, QString::fromUtf8(column[0]), QString::fromUtf8(column[1]), QStringLiteral("True"),
           100, QStringLiteral("False"), QStringLiteral("False")});
  }

  for (const char* kind : {"Bankadan Evrakı Geri Alma", "Bankadan Evrak Tahsili"})
    addRowIfMissing(c, run, QStringLiteral("Islem_Turu"), {QStringLiteral("Islem_Turu")}, texts({kind}),
                    {QStringLiteral("Iliski")}, texts({"Çek-Senet"}));

  // Profiles without a VAT-add mode get the blank one.
  const QString noMode = QStringLiteral("Kdv_Ekle IS NULL OR length(Kdv_Ekle) = 0");
  if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Fis_Turu WHERE ") + noMode).toInt() > 0)
    run(c, QStringLiteral("UPDATE Fis_Turu SET Kdv_Ekle = :p0 WHERE ") + noMode, {QStringLiteral(" ")});

  for (const char* name : kEmptiedTables)
    addRowIfMissing(c, run, QStringLiteral("Tablo_Adi"), {QStringLiteral("Tablo_Adi")}, texts({name}));
  // The list has no key: every row of the old name goes.
  const QVariantList eleman1 = texts({"Eleman1"});
  if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Tablo_Adi WHERE Tablo_Adi = :p0"), bound(eleman1)).toInt() > 0)
    run(c, QStringLiteral("DELETE FROM Tablo_Adi WHERE Tablo_Adi = :p0"), eleman1);

  const struct {
    const char* alanAdi;
    const char* etiket;
    const char* readOnly;
    int boyut;
    int sira;
  } quickPriceFields[] = {
      {"Kullanilmiyan", "Kullanım", "False", 50, 39},
      {"Onceki_Mal_Alis", "Alış İskontosu", "False", 50, 40},
      {"Alinan_Firma", "Tedarikçi", "True", 100, 41},
  };
  for (const auto& f : quickPriceFields)
    addRowIfMissing(
        c, run, QStringLiteral("Hizli_Fiyat_Tablo"), {QStringLiteral("Alan_Adi")}, texts({f.alanAdi}),
        {QStringLiteral("Alan_Etiket"), QStringLiteral("Alan_Goster"), QStringLiteral("Alan_Read_Only"),
         QStringLiteral("Alan_Boyut"), QStringLiteral("Alan_Sira")},
        {QString::fromUtf8(f.etiket), QStringLiteral("True"), QString::fromUtf8(f.readOnly), f.boyut, f.sira});

  // The cash desk is no column of salary and expense vouchers, nor the
  // expense account's surname.
  changeFirstCariTabloRow(c, run, "Kasa_Kodu", "Personel Maaş", "True", "False");
  changeFirstCariTabloRow(c, run, "Gider_Yap_Soyad", "Genel Giderler", "False", nullptr);
  changeFirstCariTabloRow(c, run, "Kasa_Kodu", "Genel Giderler", "True", "False");

  addMissingCodeRelations(c, run);
}

// The positions of the rediscount list that bank collections and returns of
// cheques and notes lead to, in the workstation's own table. They are seed
// rows of the table as well, so each is written only when its (Reeskont,
// Belge) pair is missing: the two never write a position twice.
void writeRediscountPositions(const Run& run) {
  Connection& store = workstation::localStore();
  if (!store.hasTable(QStringLiteral("ReeskontRel"))) ensureWorkstationTables();
  constexpr const char* rows[][3] = {
      {"Bankadan Evrakı Geri Alma", "Bankadan Çeki Geri Alma", "Çek"},
      {"Bankadan Evrakı Geri Alma", "Bankadan Seneti Geri Alma", "Senet"},
      {"Bankadan Evrak Tahsili", "Bankadan Çeki Tahsil Etme", "Çek"},
      {"Bankadan Evrak Tahsili", "Bankadan Seneti Tahsil Etme", "Senet"},
  };
  Transaction t(store);
  for (const auto& r : rows) {
    if (store
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ReeskontRel WHERE Reeskont = :p0 AND Belge = :p1"),
                    bound(texts({r[1], r[2]})))
            .toInt() > 0)
      continue;
    run(store, QStringLiteral("INSERT INTO ReeskontRel (Islem_Turu, Reeskont, Belge) VALUES (:p0, :p1, :p2)"),
        texts({r[0], r[1], r[2]}));
  }
  t.commit();
}

}  // namespace

void Upgrade::Ana_Alanlari_Guncelle() {
  // Version 3: a movement is linked to one payment at most (the unique index
  // on the movement's columns of Hesap_Kapat_Tablo).
  // Version 4: the staged e-invoice header holds the bases of 10 % and 20 %
  // lines (GFatura_Ust.Kdv_10, Kdv_20).
  // Version 5: an item's stock total is summed from an index of its lines'
  // base quantities by kind (Satis_Alt.Satir_Miktar comes with this step).
  // Version 6: each workstation keeps its own purchase suggestion
  // (Siparis_Raporu_Hazirla.Bilgisayar_Adi).
  // Version 7: the indexes written with the added columns (the proforma
  // window's order) are made where they are missing.
  // Version 8: the index the proforma window steps through, and those a
  // document's batches (Lot_Takibi) and print extras (Fatura_Isl) are read
  // by at each opening and step.
  const auto body = [this] {
    const Run run = [this](Connection& c, const QString& sql, const QVariantList& values) { exec(c, sql, values); };
    for (const TableDef& t : tables(QStringLiteral("Ana_Alanlari_Guncelle"))) {
      if (!company_.hasTable(t.name))
        throw DatabaseError(QStringLiteral("Alan eklenecek %1 tablosu veritabanında yok").arg(t.name));
      addColumnsIfMissing(company_, t, [&](const ColumnDef& col) { fillAddedColumn(company_, run, t.name, col.name); });
      if (t.indexes.isEmpty()) continue;
      const QVector<IndexInfo> present = company_.indexes(t.name);
      for (const IndexDef& i : t.indexes)
        if (std::none_of(present.cbegin(), present.cend(),
                         [&](const IndexInfo& p) { return p.name.compare(i.name, Qt::CaseInsensitive) == 0; }))
          exec(company_, createIndexSql(t, i, company_.dialect()));
    }
    keepOpenItemLinksUnique();
    // The card's total counts stock lines by kind: Miktar_Toplam_Inx leaves
    // out Stok, so the sum would read every line of the item from the table.
    if (!hasIndex(company_, QStringLiteral("Satis_Alt"), QStringLiteral("IX_Satis_Alt_Mal_Kodu_Stok_Islem_Turu")))
      exec(company_, QStringLiteral("CREATE INDEX IX_Satis_Alt_Mal_Kodu_Stok_Islem_Turu "
                                    "ON Satis_Alt (Mal_Kodu, Stok, Islem_Turu, Satir_Miktar)"));
    // An old second description of document lines, no longer used.
    if (company_.column(QStringLiteral("Satis_Alt"), QStringLiteral("Aciklama3")))
      exec(company_, QStringLiteral("ALTER TABLE Satis_Alt DROP COLUMN Aciklama3"));
    writeColumnUpgradeRows(company_, run);
    // Last: the workstation's table is no part of the step's transaction.
    writeRediscountPositions(run);
  };
  BALMO_STEP(company_, body);
}

void Upgrade::Lot_Numarasi_Duzelt() {
  // Batches came with a column named with a dotless ı; its values move to
  // Lot_Numarasi. Tables made by this version have the new name already.
  const auto body = [this] {
    const QString table = QStringLiteral("Lot_Takibi");
    const QString oldColumn = QStringLiteral("Lot_Numarası");
    const QString newColumn = QStringLiteral("Lot_Numarasi");
    if (company_.column(table, newColumn)) return;
    exec(company_, addColumnSql(table, columnFromType(newColumn, QStringLiteral("nvarchar(50)")), company_.dialect()));
    if (!company_.column(table, oldColumn)) return;
    exec(company_, QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, newColumn, oldColumn));
    exec(company_, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, oldColumn));
  };
  BALMO_STEP(company_, body);
}

void Upgrade::widenPasswordColumns() {
  // Password columns of older databases were too narrow for a hash, and may
  // hold passwords written as clear text.
  const auto body = [this] {
    const QString type = QStringLiteral("nvarchar(%1)").arg(kPasswordWidth);
    for (const PasswordColumn& pc : passwordColumns()) {
      const QString table = QLatin1String(pc.table), column = QLatin1String(pc.column);
      if (!company_.column(table, column)) continue;
      if (company_.engine() == Engine::SQLite)
        widenSqliteTextColumn(company_, table, column, kPasswordWidth);
      else
        changeColumnType(company_, table, column, type);
    }
    hashStoredPasswords(company_);
  };
  BALMO_STEP(company_, body);
}

namespace {

// The model files whose tables live in the report database; the tables of
// the other files of the chain live in the company database.
constexpr const char* kReportModels[] = {"Rapor_Tablolari_Olustur", "Rapor_Alanlari_Guncelle"};

bool isReportModel(const char* model) {
  return std::any_of(std::begin(kReportModels), std::end(kReportModels),
                     [&](const char* r) { return qstrcmp(r, model) == 0; });
}

// Whether the name is a view: a view standing for a table is left as it is.
bool isView(Connection& c, const QString& name) {
  const QString sql =
      c.engine() == Engine::SQLite
          ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(:n)")
          : QStringLiteral(
                "SELECT COUNT(*) FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
                "AND relkind IN ('v', 'm') AND relname = lower(:n)");
  return c.scalar(sql, {{QStringLiteral("n"), name}}).toInt() > 0;
}

}  // namespace

void Upgrade::completeLayout(Connection& c, bool report) {
  for (const char* model : kChainModels) {
    if (isReportModel(model) != report) continue;
    for (const TableDef& t : tables(QString::fromLatin1(model))) {
      if (t.addOnly || !c.hasTable(t.name)) continue;
      const TableDef& final = *finalTables().constFind(t.name.toCaseFolded());
      std::optional<bool> view;
      const auto changeable = [&] {
        if (!view) view = isView(c, t.name);
        return !*view;
      };
      for (const ColumnDef& col : final.columns) {
        const std::optional<ColumnInfo> present = c.column(t.name, col.name);
        if (!present) {
          // A counter is the table's key and comes only with the table.
          if (!col.identity && changeable()) exec(c, addColumnSql(t.name, col, c.dialect()));
          continue;
        }
        // Only integers are widened here: a column of another type than the
        // model's stays as it is, as everywhere in the chain.
        if (col.type == FieldType::Integer && present->type == FieldType::Integer &&
            present->integerBytes < col.integerBytes && changeable())
          changeColumnType(c, t.name, col.name, col.sqlType);
      }
    }
  }
}

void Upgrade::completeCompanyLayout() {
  BALMO_STEP(company_, [this] { completeLayout(company_, false); });
}

void Upgrade::completeReportLayout() {
  BALMO_STEP(report_, [this] { completeLayout(report_, true); });
}

#undef BALMO_STEP

void Upgrade::step(const QString& name, Connection& c, const std::function<void()>& body) {
  const int index = indexOf(name);
  if (index < 0) throw DatabaseError(QStringLiteral("Bilinmeyen veritabanı güncellemesi adımı: %1").arg(name));
  const int version = kSteps[index].version;
  if (onStep) onStep(QString::fromUtf8(kSteps[index].caption), index, kStepCount);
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
  exec(c, createTableSql(createTablesWhole ? tableAsCreated(t) : t, c.dialect()));
  for (const IndexDef& i : t.indexes) exec(c, createIndexSql(t, i, c.dialect()));
  addTrigramIndexes(c, t);
  for (const SeedRow& r : t.seeds) {
    QStringList marks;
    for (int i = 0; i < r.values.size(); ++i) marks << QStringLiteral(":p%1").arg(i);
    exec(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, r.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         r.values);
  }
  return true;
}

void Upgrade::addColumnsIfMissing(Connection& c, const TableDef& t, const std::function<void(const ColumnDef&)>& added) {
  for (const ColumnDef& col : t.columns) {
    if (c.column(t.name, col.name)) continue;
    exec(c, addColumnSql(t.name, col, c.dialect()));
    if (added) added(col);
  }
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
