// Reading the tables of a Microsoft Access file (.mdb, Jet 3 and 4; .accdb
// as far as the reader knows its pages), for the imports that take their
// rows from files an outside program keeps. Read only: the file is opened,
// read and closed; nothing is written to it.
//
//   AccessFile file(path);                 // throws UserError when unreadable
//   for (const QVariantMap& row : file.rows("SMMUcret")) ...
//
// A row maps each column's name, as the file spells it, to its value: a date
// as a QDateTime (local time, as the file keeps no zone), the numbers (whole
// and fractional, money) as double, a yes/no column as bool, a text as a
// QString (an empty one when the value is null); any other null value, and a
// column of a kind the reader does not convert (pictures, long binaries), as
// a null QVariant.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class AccessFile {
 public:
  // Opens `path`. A missing or unreadable file, or one that is not an Access
  // file: UserError "<path> dosyası açılamadı: ...".
  explicit AccessFile(const QString& path);
  ~AccessFile();
  AccessFile(const AccessFile&) = delete;
  AccessFile& operator=(const AccessFile&) = delete;

  const QString& path() const { return path_; }
  // The user tables, system tables left out.
  QStringList tables() const;
  // The columns of `table` in their order.
  QStringList columns(const QString& table) const;
  // Every row of `table` in the file's order. A table the file lacks:
  // UserError "<path> dosyasında <table> tablosu yok."
  QList<QVariantMap> rows(const QString& table) const;

 private:
  struct Handle;
  QString path_;
  std::unique_ptr<Handle> h_;
};
