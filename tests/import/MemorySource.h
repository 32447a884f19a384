// A source of the migration jobs held in memory: tables of rows given by the
// test, read through the same interface as the files and catalogues.
//
//   MemorySource source(QStringLiteral("uretim"));
//   source.table(QStringLiteral("Eleman"), {QStringLiteral("GrupKodu"), QStringLiteral("ElemanKodu")},
//                {{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}});
//   // a text given as QByteArray is a DOS text: its bytes are the raw value,
//   // the value those bytes read in Windows-1254
#pragma once
#include <QHash>
#include <QTextCodec>

#include "import/ImportSource.h"
#include "platform/Database.h"

class MemorySource : public ImportSource {
 public:
  explicit MemorySource(QString name = QStringLiteral("bellek")) : name_(std::move(name)) {}

  void table(const QString& name, const QStringList& columns, const QList<QVariantList>& rows) {
    QList<SourceRow> out;
    for (const QVariantList& values : rows) {
      SourceRow row;
      for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (v.userType() == QMetaType::QByteArray)
          row.add(columns[i], QTextCodec::codecForName("Windows-1254")->toUnicode(v.toByteArray()), v.toByteArray());
        else
          row.add(columns[i], v);
      }
      out << row;
    }
    tables_.insert(name.toUpper(), out);
    names_ << name;
  }

  QString name() const override { return name_; }
  QStringList tables() const override { return names_; }
  QList<SourceRow> rows(const QString& table) const override {
    const auto found = tables_.constFind(table.toUpper());
    if (found == tables_.constEnd())
      throw UserError(QStringLiteral("%1 kaynağında %2 tablosu yok.").arg(name_, table));
    return *found;
  }

 private:
  QString name_;
  QStringList names_;
  QHash<QString, QList<SourceRow>> tables_;
};
