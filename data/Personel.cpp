// The employee card (TablePersonel) and its personal records: a new card is
// active, every detail row takes the current employee's code (the address
// and education rows start blank or zeroed), and the salary history keeps
// the periods of an employee apart. The detail datasets take their
// parameter from TablePersonel (data/DataModule2.cpp), so each holds only
// the current employee's rows.
#include <QDate>
#include <QDateTime>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/Dataset.h"

namespace {

const char* const kSalaryCaption = "Arşiv Maaş";

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// An empty text that is not NULL: the record tables' texts are "not null".
QString emptyText() { return QString(QLatin1String("")); }

QVariant employeeCode() { return valueOf(DataModule2->TablePersonel, L("Eleman_Kodu")); }

void TablePersonelNewRecord(Dataset& d) { setIfPresent(d, L("Aktif"), L("True")); }

// The column of a detail row that holds the employee's code.
void setEmployeeCode(Dataset& d, const char* column) { setIfPresent(d, L(column), employeeCode()); }

// How a new row's other columns start: all empty texts, or (education)
// dates of today, numbers of 0 and empty texts. The engine's counter is left
// to the engine.
enum class Blank { Texts, TypedDefaults };

void blankColumns(Dataset& d, Blank how) {
  QStringList identities;
  if (Connection* c = d.connection()) {
    const QString table = d.updateTable();
    if (!table.isEmpty())
      for (const ColumnInfo& col : c->columns(table))
        if (col.identity) identities << col.name.toLower();
  }
  for (Field* f : d.fields()) {
    if (f->kind() != Field::Kind::Data || identities.contains(f->fieldName().toLower())) continue;
    const FieldType t = f->dataType();
    if (how == Blank::Texts) {
      if (t == FieldType::String || t == FieldType::Memo) f->setValue(emptyText());
      continue;
    }
    switch (t) {
      case FieldType::DateTime: f->setValue(today()); break;
      case FieldType::Integer:
      case FieldType::Float: f->setValue(0); break;
      case FieldType::String:
      case FieldType::Memo: f->setValue(emptyText()); break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------------------
// Salary history

// A salary row is started or changed only on a saved employee: a card being
// edited or created is saved first (its own refusal stops the operation).
// The card's save reads the history again; a row about to be changed is
// found again, and one that is gone is not changed.
void salaryNeedsSavedEmployee(Dataset& salary, bool editing) {
  Dataset& personel = DataModule2->TablePersonel;
  if (!personel.editing()) return;
  const QVariant kayitNo = editing ? valueOf(salary, L("Kayit_no")) : QVariant();
  personel.post();
  if (personel.editing()) abortOperation();
  if (!editing) return;
  if (!salary.active() || salary.isEmpty() || !salary.locate(L("Kayit_no"), kayitNo)) abortOperation();
}

void ADOQueryGecmis_Personel_MaasNewRecord(Dataset& d) {
  setIfPresent(d, L("Personel_Kodu"), employeeCode());
  setIfPresent(d, L("Maas_Kur"), setting(L("Islem_Kur")));
  setIfPresent(d, L("Bit_Tarih"), today());
}

// A date of the row; an empty one reads as the earliest date, as an empty
// date has always compared.
QDateTime dateOf(Dataset& d, const char* column) {
  Field* f = fieldIfAny(d, L(column));
  const QDateTime v = f ? f->asDateTime() : QDateTime();
  return v.isValid() ? v : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

void ADOQueryGecmis_Personel_MaasBeforePost(Dataset& d) {
  const QDateTime bas = dateOf(d, "Bas_Tarih");
  const QDateTime bit = dateOf(d, "Bit_Tarih");
  if (bit < bas)
    throw UserError(QStringLiteral("Başlangıç Tarihi Bitiş Tarihinden Daha Önce Olmalıdır...!"), L(kSalaryCaption));

  // A period runs from its start day to its end day, both included. Any
  // stored period of the employee that shares a day with it is refused: one
  // that lies inside it, contains it, or reaches over either end. A changed
  // period is not held against its own stored version.
  Dataset& q = DataModule1->ADOQueryYedek_Ara;
  querylists::checkNoPendingChange(q);
  q.close();
  q.setConnection(&DataModule1->ADOZNT);
  const QVariant kayitNo = valueOf(d, L("Kayit_no"));
  const bool stored = d.state() == DatasetState::Edit && !kayitNo.isNull();
  q.setSql(QStringLiteral("Select * From Gecmis_Personel_Maas"
                          " Where Personel_Kodu=:Eleman_Kodu"
                          " and Bas_Tarih<=:Bit_Tarih"
                          " and Bit_Tarih>=:Bas_Tarih") +
           (stored ? QStringLiteral(" and Kayit_no<>:Kayit_no") : QString()) + QStringLiteral(" LIMIT 1"));
  q.setParam(L("Eleman_Kodu"), textOf(d, L("Personel_Kodu")));
  q.setParam(L("Bas_Tarih"), bas);
  q.setParam(L("Bit_Tarih"), bit);
  if (stored) q.setParam(L("Kayit_no"), kayitNo);
  q.open();
  if (!q.isEmpty()) throw UserError(QStringLiteral("Maaş Dönemlerinizi Kontrol Ediniz...!"), L(kSalaryCaption));
}

// The history is read again and stands on the row just saved.
void ADOQueryGecmis_Personel_MaasAfterPost(Dataset& d) {
  const QVariant kayitNo = valueOf(d, L("Kayit_no"));
  d.close();
  d.open();
  if (!kayitNo.isNull()) d.locate(L("Kayit_no"), kayitNo);
}

}  // namespace

void wirePersonnelRules(TDataModule2& m) {
  m.TablePersonel.onNewRecord = TablePersonelNewRecord;

  // Details whose only default is the employee's code.
  const struct {
    Dataset TDataModule2::*dataset;
    const char* column;
  } details[] = {
      {&TDataModule2::TableNufus, "Musteri_no"},         {&TDataModule2::TableCocuk, "Personel_No"},
      {&TDataModule2::TablePersonelSart, "Personel_No"}, {&TDataModule2::TablePersonelDil, "Personel_No"},
      {&TDataModule2::TableReferans, "Personel_No"},     {&TDataModule2::TableKonut, "Personel_No"},
      {&TDataModule2::TableGecDepartman, "Personel_No"}, {&TDataModule2::TableDeneyim, "Personel_No"},
      {&TDataModule2::TableCocukAyrinti, "Personel_No"},
  };
  for (const auto& detail : details) {
    const char* column = detail.column;
    (m.*detail.dataset).onNewRecord = [column](Dataset& d) { setEmployeeCode(d, column); };
  }
  // Addresses and education start blank, then take the code.
  m.TablePersonelAdres.onNewRecord = [](Dataset& d) {
    blankColumns(d, Blank::Texts);
    setEmployeeCode(d, "Personel_No");
  };
  m.TableEgitim.onNewRecord = [](Dataset& d) {
    blankColumns(d, Blank::TypedDefaults);
    setEmployeeCode(d, "Personel_No");
  };

  Dataset& maas = m.ADOQueryGecmis_Personel_Maas;
  maas.beforeInsert = [](Dataset& d) { salaryNeedsSavedEmployee(d, false); };
  maas.beforeEdit = [](Dataset& d) { salaryNeedsSavedEmployee(d, true); };
  maas.onNewRecord = ADOQueryGecmis_Personel_MaasNewRecord;
  maas.beforePost = ADOQueryGecmis_Personel_MaasBeforePost;
  maas.afterPost = ADOQueryGecmis_Personel_MaasAfterPost;
}
