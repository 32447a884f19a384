// Writing a table as the screen shows it to an Excel workbook (.xlsx) or an
// HTML page. The table is a plain description (captions, kinds of value,
// display masks, rows of values), so grids and reports both fill it.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "platform/Dialect.h"

namespace gridexport {

struct Column {
  QString caption;
  // Integer and Float columns are numbers, DateTime columns dates; the rest text.
  FieldType type = FieldType::String;
  // The system's display mask ("#,##0.00", "dd.mm.yyyy"); empty for the default.
  QString displayFormat;
  int width = 0;  // on screen, in pixels; 0 lets the writer choose
};

struct Row {
  // Group headings and totals are written in bold.
  enum class Kind { Data, Group, Total };
  Kind kind = Kind::Data;
  // One value per column: a number, a date-time or a text. A text in a number
  // or date column (a group heading) is written as text.
  QVector<QVariant> values;
};

struct Table {
  QString title;  // the sheet name and the page title
  QVector<Column> columns;
  QVector<Row> rows;
};

// A value as the grids show it: numbers and dates through the column's mask
// (dates without one as the short date, with the time when it is not
// midnight), flags as "True"/"False", empty for NULL.
QString displayText(const QVariant& value, FieldType type, const QString& displayFormat);

// The Excel number format for a display mask of the column's kind.
QString excelFormat(const QString& displayFormat, FieldType type);

// Both throw DatabaseError, naming the file, when it cannot be written.
void saveXlsx(const Table& table, const QString& fileName);
void saveHtml(const Table& table, const QString& fileName);
// A text file in UTF-8: the captions, then one line per data row (group
// headings and totals are left out), the values as the grid shows them and
// separated by ";". A value holding ";" or a line break is written with
// them replaced by blanks, so every line keeps its columns.
void saveText(const Table& table, const QString& fileName);

// Asks where an export goes ("Lütfen Bir Dosya İsmi Yazınız", starting in the
// workstation folder, under the dialog filter `filter`, which warns before
// overwriting); a name typed without an extension gets `extension`. Empty
// when the user cancels.
std::optional<QString> askFileName(const QString& filter, const QString& extension);

}  // namespace gridexport
