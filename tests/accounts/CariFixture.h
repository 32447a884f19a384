// A company with the money-movement tables: the movements (Cari) and their
// ledger (GCari) with the columns later schema steps add, customers with
// credit limits, currencies and their history, cheque cards, holidays and
// users, and the data modules made on it. Helpers write movements the way
// every window does.
#pragma once
#include <QDateTime>
#include <QVariant>
#include <functional>

#include "data/CompanyFixture.h"
#include "platform/Dataset.h"
#include "shell/AnaForm.h"

class CariTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    const Dialect& d = db->dialect();
    for (const char* model : {"core", "Ana_Tablolari_Olustur"})
      for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model)))
        if (QStringList{"Cari", "GCari", "Portfoy", "Kullanici", "Tatil_Gunleri"}.contains(t.name))
          db->exec(schema::createTableSql(t, d));
    const struct {
      const char* table;
      const char* column;
      const char* type;
    } added[] = {
        {"Cari", "Kap_Fat", "nvarchar(1)"},
        {"Cari", "Ana_Skont", "int"},
        {"Cari", "Alt_Skont", "int"},
        {"GCari", "Satir_Bakiye", "float"},
        {"GCari", "Kap_Fat", "nvarchar(1)"},
        {"GCari", "Ana_Skont", "int"},
        {"GCari", "Alt_Skont", "int"},
        {"GCari", "Stok_Kodu", "nvarchar(25)"},
        {"Sistem", "Islem_Kur", "nvarchar(50)"},
        {"Sistem", "Musteri_Yuzde", "nvarchar(5)"},
        {"Musteri", "Soyad", "nvarchar(50)"},
        {"Musteri", "Kredi_Limit", "float"},
        {"Musteri", "Kredi_Kur", "nvarchar(15)"},
        {"Para", "Parabirimi", "nvarchar(15)"},
        {"Para", "Ulke", "nvarchar(15)"},
        {"Para", "Tarih", "datetime"},
        {"GecmisPara", "Parabirimi", "nvarchar(15)"},
        {"GecmisPara", "Ulke", "nvarchar(15)"},
        {"GecmisPara", "Saat", "datetime"},
    };
    for (const auto& a : added)
      db->exec(schema::addColumnSql(QString::fromLatin1(a.table),
                                    schema::columnFromType(QString::fromLatin1(a.column), QString::fromLatin1(a.type)),
                                    d));
    db->exec(QStringLiteral("UPDATE Sistem SET Islem_Kur = 'TL', Musteri_Yuzde = '1'"));
    createModules();
  }

  Connection& company() { return DataModule1->ADOZNT; }

  // The writers' protocol: find the movement by its key, edit it or append
  // it, set its columns, post. Returns its record number.
  qint64 writeMovement(const QString& key, const std::function<void(Dataset&)>& set) {
    Dataset& c = DataModule1->TableAktifCari;
    if (TFormAnaForm::Sorgu_Ac(company(), QStringLiteral("Cari"), c, QStringLiteral("Cari_Kodu_A"), key)) {
      c.edit();
    } else {
      c.append();
      c.field(QStringLiteral("Cari_Kodu_A")).setValue(key);
    }
    set(c);
    c.post();
    return c.field(QStringLiteral("Cari_Kayit_No")).asInteger();
  }

  // Sets the named amounts and zeroes every other amount of the ledger's
  // six sides and the cash side.
  static std::function<void(Dataset&)> amounts(std::initializer_list<std::pair<const char*, double>> values) {
    return [v = std::vector<std::pair<const char*, double>>(values)](Dataset& c) {
      for (const char* n : {"Cari_Borc", "Cari_Alacak", "Cek_Borc", "Cek_Alacak", "Senet_Borc", "Senet_Alacak",
                            "Kasa_Borc", "Kasa_Alacak"}) {
        c.field(QLatin1String(n)).setValue(0.0);
        c.field(QLatin1String(n) + QStringLiteral("_TL")).setValue(0.0);
      }
      for (const auto& [name, value] : v) {
        c.field(QLatin1String(name)).setValue(value);
        c.field(QLatin1String(name) + QStringLiteral("_TL")).setValue(value);
      }
    };
  }

  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
};
