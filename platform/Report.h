// Report templates (KReport ".kreport" files) filled from a dataset or from
// rows, shown in a preview window, printed, written to PDF, and edited in the
// designer.
//
// Values reach the template through field items: a field item's data source
// names a column of the data, a variable the caller set, or a total the
// caller asked for. A column of bytes (a picture) reaches image items as
// its bytes. Numbers and dates arrive as finished text: a column keeps
// its dataset field's display format ("#,##0.00", dd.mm.yyyy) unless the caller
// sets a format for that name, and dates without one show as "dd.mm.yyyy"
// (with the time when it is not midnight). Totals are sums over all rows of
// the data, formatted like their column. Page numbers use KReport's own
// expression "=constants.PageNumber()" (and PageTotal()).
//
// A report has one data source: KReport has no sub-reports, so master and
// detail rows come from one joined statement, with the template's groups
// (which sort the rows by their columns) breaking them up. Report headers
// see the first row's values, report footers the last row's.
//
// Every output renders the report again from the current data: printing
// moves and scales what it draws, so one rendering never serves two outputs.
//
// Totals that belong after the data (a document's VAT total in the last page
// footer) are set with setValueAfterLines: sections rendered while rows
// remain (the page footers of earlier pages, KReport renders a page's footer
// before the next row's page) see the "before" value, sections after the
// rows (the last page footer, the report footer) the value itself.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <optional>

class Dataset;
class QPrinter;
class QWidget;

class Report {
 public:
  // The template "<folder>/<base name>.kreport" when that file exists and
  // holds a report: "Fatura.frf", "Fatura.fr3" and "Fatura" all name
  // "Fatura.kreport" (the case of the file name is not significant). Only
  // the name's last part counts: "../Fatura" and "a/b/Fatura" name the
  // folder's "Fatura.kreport" too, so a stored name never leads out of it.
  static std::optional<Report> load(const QString& folder, const QString& name);
  static std::optional<Report> loadFile(const QString& path);
  // The file load() looks for, for the caller's "missing file" message.
  static QString templatePath(const QString& folder, const QString& name);

  Report(Report&&) noexcept;
  Report& operator=(Report&&) noexcept;
  ~Report();

  QString fileName() const;
  // Where design() saves: a template read from the program's resources is
  // given the company's file here before it is designed.
  void setFileName(const QString& path);
  QString title() const;

  // The main data: the rows of an open dataset, read when an output renders
  // (the dataset's current record is kept), or rows given here.
  void setDataset(Dataset* dataset);
  void setRows(const QStringList& columns, const QVector<QVariantList>& rows);
  void setRows(const QVector<QVariantMap>& rows);  // the columns are the first row's keys

  // Values the template shows by name (report title, customer, date, ...).
  void setVariable(const QString& name, const QVariant& value);
  // A variable that reads `before` until the data has been read past its last
  // row, and `value` from then on (and always when there are no rows).
  void setValueAfterLines(const QString& name, const QVariant& value, const QVariant& before);
  void clearVariables();
  // A number or date mask for a column, variable or total.
  void setFormat(const QString& name, const QString& mask);
  // A variable holding the sum of a column over all rows.
  void setTotal(const QString& variable, const QString& column);

  // Outputs. Each returns false when the report cannot be rendered or the
  // output cannot be written; errorString() tells why.
  int pageCount();
  // The texts on a rendered page (0-based), in reading order: top to bottom,
  // then left to right. Empty for a page that does not exist.
  QStringList pageTexts(int page);
  bool exportPdf(const QString& file);
  // The rendered pages as plain text (the texts of one line of a page joined
  // by blanks, pages apart by a form feed) or as CSV (";" between the texts of
  // a line, quoted where needed), UTF-8.
  bool exportText(const QString& file);
  bool exportCsv(const QString& file);
  // The rendered pages as one HTML page (UTF-8): each page a white sheet of
  // its size holding its texts where they stand (font, alignment, colours),
  // its pictures (embedded) and its lines and boxes.
  bool exportHtml(const QString& file);
  // The rendered pages as RTF: each line's texts apart by tabs, a page break
  // between pages (KReport writes no RTF of its own).
  bool exportRtf(const QString& file);
  // A Word document (".doc"): the RTF of the same rendered pages, which word
  // processors open; the template comes out as exportPdf writes it.
  bool exportWord(const QString& file);
  // A printer that names no printer, or writes PDF to no file (what a
  // workstation without a printer gives), prints nothing: "Yazıcı
  // bulunamadı".
  bool print(QPrinter& printer, int copies = 1);
  // The preview window, modal: pages, zoom, "Yazdır", "PDF Kaydet" and
  // "Dışa Aktar" (plain text, CSV, HTML, RTF or Word, by the file's extension).
  void preview(QWidget* parent = nullptr);
  // The designer, modal, on this template; "Kaydet" writes the file back and
  // this report uses the saved design. True when it was saved at least once.
  bool design(QWidget* parent = nullptr);

  QString errorString() const;

 private:
  struct Private;
  explicit Report(std::unique_ptr<Private> d);
  std::unique_ptr<Private> d;
};
