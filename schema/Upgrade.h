// Brings a company database and its report database to the layout this
// version needs: the core tables of a new database, then the upgrade chain in
// its fixed order. Every step looks each table and column up in the
// catalogue first and changes only what is missing, so the chain can run any
// number of times. Each step runs in one transaction, serialised across
// workstations, and records its version in "Sema_Surumu": a refused statement
// leaves its step undone as a whole, and the next run tries that step again.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Connection;

namespace schema {

struct TableDef;

class Upgrade {
 public:
  Upgrade(Connection& company, Connection& report);

  // The core tables, then the nine steps.
  void run();
  // Whether the company database has never been through the chain: it lacks
  // the marker column Ana_Sistem2.Devir2007.
  static bool needed(Connection& company);

  // Creates the core tables of a new company database and adds core columns
  // an older one lacks.
  void Cekirdek_Tablolari_Olustur();
  // The chain, in the order run() calls them.
  void Donem_Firma_Listesi_Guncelle();
  void Sistem_Tablolari_Guncelle();
  void Ana_Tablolari_Olustur();
  void Ek_Tablolari_Olustur();
  void Rapor_Tablolari_Olustur();
  void Rapor_Alanlari_Guncelle();
  void Ana_Alanlari_Guncelle();
  void Alan_Tiplerini_Duzelt();
  void Lot_Numarasi_Duzelt();

  // Every statement that changed something, in order (for the log and tests).
  const QStringList& executed() const { return executed_; }
  // Called before each statement runs (tests use it to refuse one).
  std::function<void(const QString& sql)> beforeStatement;

 private:
  void step(const QString& name, int version, Connection& c, const std::function<void()>& body);
  void exec(Connection& c, const QString& sql, const QVariantList& values = {});
  // Creates the tables of a model file that are missing (with their indexes
  // and seed rows) and adds the columns of its "alter" blocks; with
  // addMissingColumns, tables that exist also gain the columns they lack.
  void applyModel(Connection& c, const QString& model, bool addMissingColumns);
  bool createTableIfMissing(Connection& c, const TableDef& table);
  void addColumnsIfMissing(Connection& c, const TableDef& table);

  Connection& company_;
  Connection& report_;
  QStringList executed_;
};

}  // namespace schema
