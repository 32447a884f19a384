// Brings a company database and its report database to the layout this
// version needs: the core tables of a new database, then the upgrade chain in
// its fixed order. Every step looks each table and column up in the
// catalogue first and changes only what is missing, so the chain can run any
// number of times. Each step runs in one transaction, serialised across
// workstations, and records its version in "Sema_Surumu" of the database it
// works on: a refused statement leaves its step undone as a whole, and
// start-up resumes the chain at the first step whose version is not recorded.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <span>

class Connection;

namespace schema {

struct ColumnDef;
struct TableDef;

class Upgrade {
 public:
  Upgrade(Connection& company, Connection& report);

  // The core tables, the steps of the chain, then the two steps that
  // complete the layout of databases made by earlier versions.
  void run();
  // The steps after the core tables, in their order. A caller that writes
  // rows the chain reads (the first start's settings) runs
  // Cekirdek_Tablolari_Olustur, writes them, then this.
  void runChain();
  // The steps of run() from the one at index first (0 to stepCount() - 1)
  // on: an interrupted chain resumes at firstPendingStep().
  void runFrom(int first);
  // How many steps run() takes, and the name each records its version under.
  static int stepCount();
  static QString stepName(int index);
  // The index in run() of the first step whose version the databases do not
  // record (missing, or older than this version's), stepCount() when every
  // step is recorded. A company database without the marker column
  // Ana_Sistem2.Devir2007 has never been through the chain: 0.
  static int firstPendingStep(Connection& company, Connection& report);
  // Whether a step of the chain is pending (firstPendingStep < stepCount).
  static bool needed(Connection& company, Connection& report);
  // A table as a database this version creates has it at the end of the
  // chain: its definition in the first model file that makes it, with the
  // columns the later files add (nullable, as added columns are), its indexes
  // and seed rows. Tests build single tables of a real database with it.
  // Throws DatabaseError when no step makes the table.
  static TableDef finalTable(const QString& name);

  // Creates the core tables of a new company database and adds core columns
  // an older one lacks.
  void Cekirdek_Tablolari_Olustur();
  // The chain, in the order run() calls them. The first creates the company
  // list when missing and fills it from the workstation's companies; a list
  // already there gains the companies whose title it lacks only with
  // copyIntoExistingList (the full chain; start-up's call before the company
  // chooser passes false).
  void Donem_Firma_Listesi_Guncelle(bool copyIntoExistingList = true);
  void Sistem_Tablolari_Guncelle();
  void Ana_Tablolari_Olustur();
  void Ek_Tablolari_Olustur();
  void Rapor_Tablolari_Olustur();
  void Rapor_Alanlari_Guncelle();
  void Ana_Alanlari_Guncelle();
  void Alan_Tiplerini_Duzelt();
  void Lot_Numarasi_Duzelt();
  // Widens the password columns (schema/PasswordColumns.h) to hold a hash
  // and hashes the passwords they still hold as clear text.
  void widenPasswordColumns();
  // Databases made by earlier versions of this program lack what a later
  // model gives a table at its creation (Stok_Kalan_Rapor.Mal_Adi) and hold
  // 32-bit integers where the model says bigint (PostgreSQL). These add the
  // missing columns (nullable, as added columns are) and widen such
  // integers, in every table of the company's, then the report database's
  // model that the database has; views are left alone, as are columns of
  // another type than the model's.
  void completeCompanyLayout();
  void completeReportLayout();

  // Creates the quick-sale switches table Hizli_Satis when missing; when the
  // settings use quick sale (Sistem.Hizli_Satis "True") the new table gets
  // its one row with every switch on. A table already there is left as it
  // is. Runs inside a step, on the company database.
  void Hizli_Satis_Olustur();

  // Fills an empty working currency (Sistem.Islem_Kur) with the local
  // currency (Sistem.SKGLEEW, "TL" when that is empty too). Runs inside the
  // settings step, on the company database.
  void fillWorkingCurrency();
  // Fills an empty base of percentage discounts and expenses
  // (Sistem.Indirim_T, Masraf_T) with "Satış Fiyatı": a percentage of the
  // line's own amount. A value the company chose stays.
  void fillDiscountBases();

  // The report field catalogue (Satis_Rapor_Alan) and the analysis
  // catalogue (Analiz_Tablo, kind "Islem_Analiz"), written right after
  // Ana_Tablolari_Olustur creates their tables. The analysis rows skip what
  // the table already holds under the same Alan; a skipped row still uses
  // up its Sira. Run inside a step, on the company database.
  void Satis_Rapor_Alan_Doldur();
  void Analiz_Tablo_Doldur();

  // Every statement that changed something, in order (for the log and tests).
  const QStringList& executed() const { return executed_; }
  // What the chain found and had to leave as it was, in Turkish, for the
  // user; each is also written to the company's operation log (Logfile).
  const QStringList& warnings() const { return warnings_; }
  // Called before each statement runs (tests use it to refuse one).
  std::function<void(const QString& sql)> beforeStatement;
  // Called as each step starts, with what the user is shown for it (a short
  // Turkish text) and its place in run(): index 0 to count - 1.
  std::function<void(const QString& caption, int index, int count)> onStep;
  // A table a step creates gets at once the columns that later steps add to
  // it (see createTableIfMissing). Off, a step creates only the columns of
  // its own model and the later steps add theirs, as in databases made by
  // older versions: tests build such databases with it.
  bool createTablesWhole = true;

  // A column of the account voucher line grid for one voucher kind (a row
  // of Cari_Tablo); sira < 0 leaves Alan_Sira empty.
  struct CariTabloRow {
    const char* alanAdi;
    const char* islemTuru;
    const char* etiket;
    const char* goster;
    const char* gosterme;
    const char* readOnly;
    int sira;
    int boyut;
  };

 private:
  void step(const QString& name, Connection& c, const std::function<void()>& body);
  void exec(Connection& c, const QString& sql, const QVariantList& values = {});
  // What runs right after the check of a named table of a model file, in
  // every run; `created` tells whether the check made the table.
  using AfterTable = QMap<QString, std::function<void(bool created)>>;
  // Creates the tables of a model file that are missing (with their indexes
  // and seed rows) and adds the columns of its "alter" blocks; with
  // addMissingColumns, tables that exist also gain the columns they lack.
  void applyModel(Connection& c, const QString& model, bool addMissingColumns, const AfterTable& after = {});
  // Creates the table when missing, with its indexes and seed rows; with
  // createTablesWhole, also with the columns later steps add to it.
  bool createTableIfMissing(Connection& c, const TableDef& table);
  // Adds the columns the table lacks; `added` runs right after each one.
  void addColumnsIfMissing(Connection& c, const TableDef& table,
                           const std::function<void(const ColumnDef&)>& added = {});
  // Changes a column to the type the model files write ("nvarchar(150)",
  // "ntext", "int") when the catalogue shows it present and not yet of that
  // type and width; returns whether a statement ran. SQLite keeps any value
  // in any column and has nothing to change.
  bool changeColumnType(Connection& c, const QString& table, const QString& column, const QString& type);
  // The work of completeCompanyLayout (report false) and completeReportLayout.
  void completeLayout(Connection& c, bool report);
  // Drops a named constraint when the table has it (PostgreSQL; our SQLite
  // tables carry none).
  void dropConstraintIfPresent(Connection& c, const QString& table, const QString& name);

  // Adds the rows whose Alan_Adi and Islem_Turu Cari_Tablo lacks; a row that
  // is there stays as it is, whatever its other values.
  void addMissingCariTabloRows(std::span<const CariTabloRow> rows);
  void deleteCariTabloRows(const QString& alanAdi, const QString& islemTuru);
  // Gives Stok a unique index on Mal_Kodu when it has no key on the code,
  // unless cards share a code: those are reported and the table stays as it
  // is, to be tried again by a later run.
  void keepStockCodesUnique();
  // Gives the register Cari_Kod a unique index on its code, unless rows
  // share a code (compared the Turkish way): those are reported, the rows
  // stay as they are and the plain search index on the code is kept (or
  // made), until a later run. Once the unique index is there the plain one
  // of older versions is dropped.
  void keepAccountCodesUnique();
  // Creates the plain (not unique) indexes the core model gives a table
  // that an older database made without them.
  void addMissingIndexes(const QString& table);
  // Drops the plain indexes of a core table whose model lists a column
  // "nulls first" and that an earlier version made without it on
  // PostgreSQL (they would not serve the order they are there for), so
  // that addMissingIndexes makes them again. Nothing on SQLite.
  void remakeIndexesWithNullsLast(const QString& table);
  // The trigram indexes of a model table the database lacks (PostgreSQL,
  // where pg_trgm can be had).
  void addTrigramIndexes(Connection& c, const TableDef& t);
  void dropIndexIfPresent(const QString& table, const QString& index);
  // Profile names (Fis_Turu.Fis_Adi) are the profiles' key: a new table has
  // them as its primary key, an older one gets a unique index unless names
  // repeat (then a warning names them).
  void keepProfileNamesUnique();
  // A product carries a feature name once (StokOzellik: Stok_Kodu and
  // Ozellik): an older table gets the unique index of the model unless
  // rows repeat a product's feature (then a warning names them).
  void keepProductFeaturesUnique();
  // The profiles the program relies on, written when the table is made.
  void seedReservedProfiles();
  // Gives Depo a unique index on the warehouse name, unless warehouses share
  // a name: those are reported (they may differ in address and priority, so
  // none is dropped) and the table stays as it is until a later run.
  void keepWarehouseNamesUnique();
  // Gives GrupOzellik a unique index on group and feature. A pair listed
  // twice says nothing more the second time: the repeats (all but the row
  // with the lowest Kayit_no) are deleted first and their number reported.
  void keepGroupFeaturesUnique();
  // An item's barcode is registered once in Barkod_Stok: rows alike in
  // every column (but an engine-filled key) are cut down to one, and their
  // number reported.
  void removeRepeatedBarcodes();
  // A movement is closed by one payment at most: Hesap_Kapat_Tablo gets a
  // unique index on the movement (Ana_Skont_No, Alt_Skont_No,
  // Karsi_Islem_Turu); repeated links of a movement but the first are
  // deleted first and their number reported.
  void keepOpenItemLinksUnique();
  // An invoice number is registered once (Fat_Numarasi): the company's own
  // ("Satış") once in the company, whatever title the row names; the other
  // party's ("Alış") once per party (Firma_Adi). An older table gets the
  // model's width of Firma_Adi (a company's title), the model's partial
  // unique indexes in place of the key of earlier versions (number, side
  // and title), and, where numbers repeat already, its repeats marked first
  // (markRepeatedInvoiceNumbers): no row is deleted.
  void keepInvoiceNumbersUnique();
  // The register's rows that repeat a number of their side (and party) get
  // Mukerrer "True", all but the first of each number (the lowest Cins_No),
  // so the unique indexes, which leave marked rows out, can be made; a
  // warning names the numbers and their counts.
  void markRepeatedInvoiceNumbers();
  // Cek_Senet: a numbered slip kind gives a number (Kod) once; the unique
  // index leaves out the slips without one (an empty or NULL Kod), unless
  // numbers repeat (then a warning names them and the table waits for a
  // later run).
  void keepSlipNumbersUnique();
  // Sistem: every settings row holds a number of its own (the one row of a
  // company 1), so that a save finds it by that number alone; the unique
  // index keeps it so.
  void numberSettingsRows();
  // The quick journal's movements of older versions, keyed "HZC" + line
  // and "HZC1" + line, take the keys of this version ("HZC:" + line,
  // "HZC1:" + line) by the line each carries in Ana_Table; keys with the
  // separator are left as they are.
  void separateJournalMovementKeys();
  // A movement key (Cari.Cari_Kodu_A) is given once: a partial unique index
  // leaves out rows without a key (empty or NULL). While keys repeat they
  // are reported and the rows stay as they are, until a later run. A plain
  // index on the key serves the look-ups either way: the partial one cannot.
  void keepMovementKeysUnique();
  bool hasUniqueIndex(const QString& table, const QStringList& columns);
  void warn(const QString& text);

  Connection& company_;
  Connection& report_;
  QStringList executed_;
  QStringList warnings_;
};

}  // namespace schema
