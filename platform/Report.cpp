/*
 * Renders a KReport template with rows from a dataset or a list, then previews, prints, exports or
 * redesigns it. The setters only store data, variables, masks and totals in Report::Private;
 * render() reads the rows into a Table, wraps it in a TableSource and lets KReport lay out the
 * pages. Printing and the exports each start from a fresh render(), so they show the data as it is
 * at that moment. Text, CSV and RTF are built from the positions of the text boxes on the rendered
 * pages, HTML from the page's drawing primitives. Failures leave their message in Private::error.
 */
#include "platform/Report.h"

#include <QPointer>

#include <KPropertyEditorView>
#include <KReportDataSource>
#include <KReportDesigner>
#include <KReportPageSize>
#include <KReportPreRenderer>
#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <KReportUnit>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopWidget>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/ScreenPlace.h"
#include "platform/TurkishText.h"

namespace {

const QString kExtension = QStringLiteral(".kreport");

// The form in which column, variable, total and mask names are compared, so " Tutar" and "TUTAR"
// meet. A map filled under key() has to be read under key() as well, as formats and beforeEnd are.
QString key(const QString& name) { return name.trimmed().toLower(); }

bool isNumber(const QVariant& v) {
  switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

// Whole numbers are told apart for two reasons: formatValue() prints them as plain digits when
// there is no mask, and totalText() adds them up without rounding.
bool isIntegral(const QVariant& v) {
  return isNumber(v) && v.userType() != QMetaType::Double && v.userType() != QMetaType::Float;
}

bool isEmptyValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

QDateTime asDateTime(const QVariant& v) {
  switch (v.userType()) {
    // A date alone becomes midnight of its day, which lets compareValues() order QDate cells
    // against QDateTime cells.
    case QMetaType::QDate:
      return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
      return QDateTime(QDate(1899, 12, 30), v.toTime());  // time-only values sit on this day
    default:
      return v.toDateTime();
  }
}

// A value as the report shows it: with the mask when there is one, otherwise
// as a field without a display format shows it.
QString formatValue(const QVariant& v, const QString& mask) {
  // A null cell gives an empty text whatever the mask, while a zero goes on and is formatted as a
  // number.
  if (isEmptyValue(v)) return {};
  if (isNumber(v)) {
    if (!mask.isEmpty()) return displayformat::formatNumber(mask, v.toDouble());
    return isIntegral(v) ? QString::number(v.toLongLong()) : displayformat::formatNumber(QString(), v.toDouble());
  }
  switch (v.userType()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
      return displayformat::formatDateTime(mask.isEmpty() ? QStringLiteral("c") : mask, asDateTime(v));
    case QMetaType::QTime:
      return displayformat::formatDateTime(mask.isEmpty() ? QStringLiteral("tt") : mask, asDateTime(v));
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      break;
  }
  if (!mask.isEmpty() && v.userType() == QMetaType::QString) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    if (ok) return displayformat::formatNumber(mask, d);
  }
  return v.toString();
}

// Orders two values of one column: empty first, numbers and dates by value,
// texts in Turkish alphabetical order.
int compareValues(const QVariant& a, const QVariant& b) {
  const bool ea = isEmptyValue(a), eb = isEmptyValue(b);
  // With only a empty this is 0 - 1 = -1, so a comes first; with only b empty it is 1; with both
  // empty 0, a tie that leaves the next sort key to decide.
  if (ea || eb) return int(eb) - int(ea);
  if (isNumber(a) && isNumber(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const bool da = a.userType() == QMetaType::QDateTime || a.userType() == QMetaType::QDate;
  const bool db = b.userType() == QMetaType::QDateTime || b.userType() == QMetaType::QDate;
  if (da && db) {
    const QDateTime x = asDateTime(a), y = asDateTime(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Pairs of unlike types, such as a number and a text, end here as well and are compared by their
  // texts.
  return turkish::compare(a.toString(), b.toString());
}

// The rows of one rendering: each cell's value (for sorting and totals) and
// its finished text (what the template shows).
struct Table {
  QStringList columns;
  QStringList columnFormats;  // a dataset field's display format, else empty
  QVector<QVector<QVariant>> values;
  QVector<QVector<QString>> texts;

  // The index of the first column with that name, -1 when there is none. Two columns whose names
  // differ only in case or outer spaces cannot be told apart here: the first one is found.
  int column(const QString& name) const {
    const QString k = key(name);
    for (int i = 0; i < columns.size(); ++i)
      if (key(columns[i]) == k) return i;
    return -1;
  }
};

// A field's value in the type the field declares.
QVariant fieldValue(const Field& f) {
  // A database null becomes an invalid QVariant, which formatValue() shows as empty,
  // compareValues() sorts first and totalText() leaves out.
  if (f.isNull()) return {};
  switch (f.dataType()) {
    case FieldType::Integer:
      return f.asInteger();
    case FieldType::Float:
      return f.asFloat();
    case FieldType::DateTime:
      return f.asDateTime();
    default:
      return f.value();
  }
}

// Reads every row of an open dataset. The cursor walks the rows with the
// controls disabled and comes back to the record it was on.
Table readDataset(Dataset& ds, const QHash<QString, QString>& formats) {
  Table t;
  const QVector<Field*> fields = ds.fields();
  for (Field* f : fields) {
    t.columns << f->fieldName();
    t.columnFormats << f->displayFormat;
  }
  // A closed dataset still gives its column names and formats, with no rows. The cursor and the
  // controls are not touched in that case.
  if (!ds.active()) return t;

  const Bookmark mark = ds.bookmark();
  ds.disableControls();
  // Runs on every way out, also when reading a row throws. The record is found again before the
  // controls are enabled, so they wake up on the record they showed. Both steps swallow their
  // exceptions, because one leaving a destructor ends the program, and a failed return to the
  // record must not keep the controls disabled.
  struct Restore {
    Dataset& ds;
    Bookmark mark;
    ~Restore() {
      try {
        if (ds.bookmarkValid(mark)) ds.gotoBookmark(mark);
      } catch (...) {
      }
      try {
        ds.enableControls();
      } catch (...) {
      }
    }
  } restore{ds, mark};

  for (ds.first(); !ds.eof(); ds.next()) {
    QVector<QVariant> values;
    QVector<QString> texts;
    values.reserve(fields.size());
    texts.reserve(fields.size());
    for (Field* f : fields) {
      const QVariant v = fieldValue(*f);
      const QString mask = formats.value(key(f->fieldName()));
      values << v;
      // Without a mask set for this report the field's own display text is taken, so the report
      // shows the cell as the dataset's field formats it.
      texts << (mask.isEmpty() ? f->displayText() : formatValue(v, mask));
    }
    t.values << values;
    t.texts << texts;
  }
  return t;
}

Table readRows(const QStringList& columns, const QVector<QVariantList>& rows, const QHash<QString, QString>& formats) {
  Table t;
  t.columns = columns;
  for (int i = 0; i < columns.size(); ++i) t.columnFormats << QString();
  for (const QVariantList& row : rows) {
    QVector<QVariant> values;
    QVector<QString> texts;
    for (int i = 0; i < columns.size(); ++i) {
      // value(i) gives an invalid QVariant beyond the end of a short row, so missing cells are
      // empty; cells beyond the last column are ignored.
      const QVariant v = row.value(i);
      values << v;
      texts << formatValue(v, formats.value(key(columns[i])));
    }
    t.values << values;
    t.texts << texts;
  }
  return t;
}

// The data KReport reads: the table's columns followed by named values
// (variables and totals). Moving past the last row leaves the cursor after
// the end, as a database cursor does; values read there (and before the
// first row) come from the nearest row, so report headers show the first
// row and report footers the last.
//
// A named value may have a second text, shown until the cursor has once moved
// past the last row (and again after the cursor went back to the first row):
// sections rendered while rows remain (page footers of earlier pages) show
// that text, sections after the rows (the last page footer, the report
// footer, group footers closing the data) the value.
class TableSource final : public KReportDataSource {
 public:
  TableSource(Table table, QStringList names, QStringList texts, QHash<int, QString> beforeEnd = {})
      : t_(std::move(table)), names_(std::move(names)), texts_(std::move(texts)), beforeEnd_(std::move(beforeEnd)) {
    // Sorting rearranges these row numbers and leaves the table alone: order_[pos_] is the row
    // under the cursor.
    order_.resize(t_.values.size());
    std::iota(order_.begin(), order_.end(), 0);
  }

  bool open() override {
    pos_ = 0;
    pastEnd_ = false;
    return true;
  }
  bool close() override { return true; }
  bool moveNext() override {
    // pos_ runs from 0 to count(), the last meaning "after the rows". With 3 rows the calls give 1
    // and 2 with true, then 3 with false and pastEnd_ set; further calls change nothing. With no
    // rows the first call already sets pastEnd_.
    if (pos_ >= count()) {
      pastEnd_ = true;
      return false;
    }
    ++pos_;
    if (pos_ >= count()) pastEnd_ = true;
    return pos_ < count();
  }
  bool movePrevious() override {
    if (pos_ <= 0) return false;
    // pastEnd_ is left as it is: stepping back from the end does not bring the earlier text of a
    // named value back, only open() and moveFirst() do.
    --pos_;
    return true;
  }
  bool moveFirst() override {
    pos_ = 0;
    pastEnd_ = false;
    return count() > 0;
  }
  bool moveLast() override {
    // Standing on the last row is not being past it, so pastEnd_ is not set here. Without rows the
    // position stays 0.
    pos_ = qMax(0, count() - 1);
    return count() > 0;
  }
  qint64 at() const override { return pos_; }
  qint64 recordCount() const override { return count(); }

  int fieldNumber(const QString& field) const override {
    if (field.isEmpty()) return -1;
    // Field numbers run through the columns first and the named values after them: with 3 columns
    // the named value 2 has number 5. A column therefore hides a variable or total of the same
    // name.
    const int c = t_.column(field);
    if (c >= 0) return c;
    const QString k = key(field);
    for (int i = names_.size() - 1; i >= 0; --i)  // a later name overrides an earlier one
      if (key(names_[i]) == k) return t_.columns.size() + i;
    return -1;
  }
  QStringList fieldNames() const override { return t_.columns + names_; }
  QVariant value(int pos) const override {
    if (pos < 0) return {};
    if (pos >= t_.columns.size()) {
      const int n = pos - t_.columns.size();
      // While rows remain, a named value with an entry in beforeEnd_ shows that text; one without
      // an entry shows its final text throughout. A table without rows has nothing to wait for and
      // gives the final text at once.
      if (!pastEnd_ && count() > 0) {
        const auto before = beforeEnd_.constFind(n);
        if (before != beforeEnd_.constEnd()) return *before;
      }
      return texts_.value(n);
    }
    if (count() == 0) return {};
    // The bound brings the position after the rows back to a real one: with 3 rows, pos_ 3 reads
    // the row at position 2. The empty table has to be dealt with before this line, as it has no
    // row to fall back on.
    const int row = order_[qBound(0, pos_, count() - 1)];
    // Pictures reach image items as their bytes.
    const QVariant& raw = t_.values[row][pos];
    if (raw.userType() == QMetaType::QByteArray) return raw;
    return t_.texts[row].value(pos);
  }
  QVariant value(const QString& field) const override { return value(fieldNumber(field)); }
  QStringList dataSourceNames() const override { return {}; }
  QString sourceName() const override { return QStringLiteral("veri"); }

  // Groups in the template sort the rows by their columns.
  void setSorting(const QList<SortedField>& sorting) override {
    QVector<QPair<int, bool>> keys;  // column, descending
    // Sort fields that are not columns of the table, such as variables, are passed over. If none
    // is left the rows keep their order.
    for (const SortedField& s : sorting) {
      const int c = t_.column(s.field());
      if (c >= 0) keys << qMakePair(c, s.order() == Qt::DescendingOrder);
    }
    if (keys.isEmpty()) return;
    // Cells are compared by value, not by finished text, so 9 comes before 10 and dates follow the
    // calendar whatever their mask. The first key that differs decides. The sort has to be stable:
    // rows equal in all keys keep the order they were read in.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      for (const auto& [c, descending] : keys) {
        const int r = compareValues(t_.values[a][c], t_.values[b][c]);
        if (r != 0) return descending ? r > 0 : r < 0;
      }
      return false;
    });
  }

 private:
  int count() const { return int(t_.values.size()); }

  Table t_;
  QStringList names_, texts_;
  QHash<int, QString> beforeEnd_;  // index into names_ -> text until past the last row
  QVector<int> order_;
  int pos_ = 0;
  bool pastEnd_ = false;
};

// Which element of a template file is the report: the file's root or its
// first "report:content" child (files saved by the designer wrap it).
QDomElement reportElement(const QDomDocument& doc) {
  const QDomElement root = doc.documentElement();
  if (root.tagName() == QLatin1String("report:content")) return root;
  return root.firstChildElement(QStringLiteral("report:content"));
}

// The resolution KReport lays pages out in: the desktop's logical one.
int screenDpi() {
  const QWidget* desktop = QApplication::desktop();
  return desktop ? desktop->logicalDpiX() : 96;
}

// KReport lays a landscape page out as tall as the paper's long side (it
// turns the already turned page size once more): rows, group sections and
// the page footer below the short side are placed off the page and lost.
// The bottom margin KReport reads is raised by the difference, so a page
// breaks and its footer stands where the paper ends; the rendered document
// gets the template's margin back. Gives that margin (in points) when the
// page was changed.
std::optional<qreal> fitLandscapeHeight(QDomElement content) {
  // QDomElement is a handle to a shared node, so setAttribute() below changes the document the
  // caller passed. render() therefore hands in a copy, and the stored template keeps its own
  // margin.
  QDomElement page = content.firstChildElement(QStringLiteral("report:page-style"));
  if (page.isNull() || page.attribute(QStringLiteral("report:print-orientation")) != QLatin1String("landscape"))
    return std::nullopt;
  const QString size = page.attribute(QStringLiteral("report:page-size"));
  const QPageSize::PageSizeId id = KReportPageSize::pageSize(size);
  // Without a known paper size there is no difference to work out, and the page is left alone.
  if (size.isEmpty() || id == QPageSize::Custom) return std::nullopt;
  const QSizeF paper = QPageSize(id).size(QPageSize::Inch);
  // For A4 at 96 dpi this is (11.69 - 8.27) * 96, about 328. A square paper would give 0.
  const qreal extra = (qMax(paper.width(), paper.height()) - qMin(paper.width(), paper.height())) * screenDpi();
  const qreal margin = KReportUnit::parseValue(page.attribute(QStringLiteral("fo:margin-bottom"), QStringLiteral("1.0cm")));
  page.setAttribute(QStringLiteral("fo:margin-bottom"), QStringLiteral("%1pt").arg(margin + extra, 0, 'f', 4));
  return margin;
}

// The texts of a rendered page in lines: text boxes whose tops are within a
// few pixels of each other form one line, read left to right.
QVector<QStringList> pageLines(const OROPage& page) {
  struct Box {
    QPointF at;
    QString text;
  };
  QVector<Box> boxes;
  for (int i = 0; i < page.primitiveCount(); ++i) {
    const auto* box = dynamic_cast<const OROTextBox*>(page.primitive(i));
    if (!box || box->text().trimmed().isEmpty()) continue;
    boxes.append({box->position(), box->text()});
  }
  // Sorted by top edge first, since the grouping below looks only at the line it filled last. Left
  // to right is settled afterwards within each line.
  std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  QVector<QStringList> lines;
  QVector<QVector<Box>> grouped;
  for (const Box& b : boxes) {
    // Measured from the first box of the line, not from the previous one, so a line cannot creep
    // downwards. Tops at 100, 102 and 104 give two lines: 102 is 2 away and joins 100, 104 is 4
    // away and starts a new line.
    if (grouped.isEmpty() || b.at.y() - grouped.last().first().at.y() > 3.0) grouped.append(QVector<Box>());
    grouped.last().append(b);
  }
  for (QVector<Box>& line : grouped) {
    // Needed although the boxes are sorted already: a box at the left whose top is a pixel lower
    // came after its neighbours on the right.
    std::stable_sort(line.begin(), line.end(), [](const Box& a, const Box& b) { return a.at.x() < b.at.x(); });
    QStringList texts;
    for (const Box& b : line) texts << b.text;
    lines.append(texts);
  }
  return lines;
}

QString csvField(const QString& text) {
  if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
    return text;
  QString quoted = text;
  // Quotes inside a field are doubled before the field is put in quotes: 5" boru becomes "5""
  // boru". A field without a semicolon, quote or line break is written bare.
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString htmlColour(const QColor& c) { return c.isValid() ? c.name() : QStringLiteral("#000000"); }

// QString::number() writes a decimal point in any locale, as CSS requires: 12.34 becomes 12.3px.
QString px(qreal v) { return QString::number(v, 'f', 1) + QStringLiteral("px"); }

// One rendered page as an HTML sheet of its size: texts in boxes where they
// stand, pictures embedded as PNG, lines and boxes drawn by an SVG layer.
QString htmlPage(const OROPage& page, const QSizeF& size) {
  QString texts;
  QString shapes;
  for (int i = 0; i < page.primitiveCount(); ++i) {
    const OROPrimitive* p = page.primitive(i);
    const QString at = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                           .arg(px(p->position().x()), px(p->position().y()), px(p->size().width()),
                                px(p->size().height()));
    if (const auto* box = dynamic_cast<const OROTextBox*>(p)) {
      const KReportTextStyleData style = box->textStyle();
      const int flags = box->flags();
      QString css = at + QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                             .arg(style.font.family().toHtmlEscaped())
                             .arg(style.font.pointSizeF())
                             .arg(htmlColour(style.foregroundColor));
      if (style.font.bold()) css += QStringLiteral("font-weight:bold;");
      if (style.font.italic()) css += QStringLiteral("font-style:italic;");
      if (style.font.underline()) css += QStringLiteral("text-decoration:underline;");
      if (flags & Qt::AlignRight)
        css += QStringLiteral("text-align:right;");
      else if (flags & Qt::AlignHCenter)
        css += QStringLiteral("text-align:center;");
      if (style.backgroundOpacity > 0 && style.backgroundColor.isValid())
        css += QStringLiteral("background:%1;").arg(htmlColour(style.backgroundColor));
      // HTML would break a long line and fold runs of spaces; a box without word wrap in the
      // template keeps its text on the lines it has.
      if (!(flags & Qt::TextWordWrap)) css += QStringLiteral("white-space:pre;");
      // Both values go into one arg() call, which replaces the places in a single pass. Chained
      // calls would take a "%2" in the report's text for a place to fill.
      texts += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(css, box->text().toHtmlEscaped());
    } else if (const auto* image = dynamic_cast<const OROImage*>(p)) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image->image().save(&buffer, "PNG");
      texts += QStringLiteral("<img style=\"%1\" src=\"data:image/png;base64,%2\" alt=\"\">\n")
                   .arg(at, QString::fromLatin1(png.toBase64()));
    } else if (const auto* line = dynamic_cast<const OROLine*>(p)) {
      const KReportLineStyle ls = line->lineStyle();
      if (ls.penStyle() == Qt::NoPen) continue;
      // A line with a pen thinner than one pixel is written with width 1, so hairlines stay
      // visible in the browser.
      shapes += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                    .arg(line->startPoint().x())
                    .arg(line->startPoint().y())
                    .arg(line->endPoint().x())
                    .arg(line->endPoint().y())
                    .arg(htmlColour(ls.color()))
                    .arg(std::max(1.0, ls.weight()));
    } else if (const auto* rect = dynamic_cast<const ORORect*>(p)) {
      const QRectF r = rect->rect();
      const QBrush fill = rect->brush();
      shapes += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\"/>\n")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(fill.style() == Qt::NoBrush ? QStringLiteral("none") : htmlColour(fill.color()))
                    .arg(rect->pen().style() == Qt::NoPen ? QStringLiteral("none") : htmlColour(rect->pen().color()));
    }
  }
  QString out = QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(px(size.width()), px(size.height()));
  // The drawing goes in front of the texts and pictures in the sheet. Elements placed absolutely
  // are painted in document order, so a filled rectangle lies behind the text it frames.
  if (!shapes.isEmpty())
    out += QStringLiteral("<svg width=\"%1\" height=\"%2\">\n%3</svg>\n")
               .arg(size.width())
               .arg(size.height())
               .arg(shapes);
  return out + texts + QStringLiteral("</div>\n");
}

// RTF text: the control characters escaped, letters beyond ASCII as \uN?.
QString rtfText(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
      out += QLatin1Char('\\') + QString(c);
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\line ");
    else if (u < 0x80)
      out += c;
    else
      out += QStringLiteral("\\u%1?").arg(qint16(u));
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

struct Report::Private {
  QString file;
  QDomDocument doc;

  // Not owned. It is read again at each rendering, so it has to live as long as the report may be
  // rendered; when set, it is used in place of columns and rows.
  Dataset* dataset = nullptr;
  QStringList columns;
  QVector<QVariantList> rows;

  QVector<QPair<QString, QVariant>> variables;
  QHash<QString, QVariant> beforeEnd;       // lower-case variable name -> value until past the last row
  QHash<QString, QString> formats;          // lower-case name -> mask
  // Kept by name and worked out during source(), so a total may be set before the data it adds up.
  QVector<QPair<QString, QString>> totals;  // variable, column
  QString error;

  QDomElement content() const { return reportElement(doc); }

  Table table() const { return dataset ? readDataset(*dataset, formats) : readRows(columns, rows, formats); }

  QString valueText(const QString& name, const QVariant& v) const { return formatValue(v, formats.value(key(name))); }

  // The sum of a column as text, with the total's mask, else the column's.
  QString totalText(const Table& t, const QString& name, const QString& columnName) const {
    // An unknown column gives an empty text, whereas a known column without any number in it gives
    // the total 0.
    const int c = t.column(columnName);
    if (c < 0) return {};
    double sum = 0;
    qint64 whole = 0;
    bool integral = true;
    for (const auto& row : t.values) {
      const QVariant& v = row[c];
      if (isEmptyValue(v)) continue;
      // Cells holding numeric text count too, other texts are skipped. A cell that is not a
      // whole-number type clears integral, also when it holds "3" as text.
      bool ok = isNumber(v);
      const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
      if (!ok) continue;
      sum += d;
      if (isIntegral(v))
        whole += v.toLongLong();
      else
        integral = false;
    }
    // Both sums are kept until the end: 2, 3 and 1.5 leave whole at 5 and sum at 6.5, and integral
    // being false picks 6.5. For whole numbers alone whole is used, which stays exact where a
    // double would start to round.
    QString mask = formats.value(key(name));
    if (mask.isEmpty()) mask = formats.value(key(columnName));
    if (mask.isEmpty()) mask = t.columnFormats.value(c);
    return integral ? formatValue(whole, mask) : formatValue(sum, mask);
  }

  KReportDataSource* source(Table t) const {
    QStringList names, texts;
    QHash<int, QString> before;
    for (const auto& [name, value] : variables) {
      const auto b = beforeEnd.constFind(key(name));
      // names.size() is the index the name is about to get, so this has to come before the name is
      // appended. TableSource looks the earlier text up by that index.
      if (b != beforeEnd.constEnd()) before.insert(names.size(), valueText(name, *b));
      names << name;
      texts << valueText(name, value);
    }
    // Totals follow the variables in the list, and TableSource searches it from the end: a total
    // hides a variable of the same name. They are summed here, before the table is moved into the
    // source.
    for (const auto& [name, column] : totals) {
      names << name;
      texts << totalText(t, name, column);
    }
    return new TableSource(std::move(t), names, texts, before);
  }

  // A fresh rendering of the report from the current data; null on failure.
  // The document belongs to the returned pre-renderer.
  std::unique_ptr<KReportPreRenderer> render() {
    // Cleared at the start of each rendering, so after a failed one the text belongs to that
    // attempt.
    error.clear();
    Table t;
    try {
      // All rows are read before KReport starts. A database error can thus be caught in this one
      // place, and KReport works on a snapshot without touching the dataset's cursor.
      t = table();
    } catch (const DatabaseError& e) {
      error = e.message();
      return nullptr;
    }
    // KReport reads a template without a detail section past its end while it
    // sorts the rows: such a template is refused before it is rendered.
    const QDomElement body = content().firstChildElement(QStringLiteral("report:body"));
    if (body.firstChildElement(QStringLiteral("report:detail")).isNull()) {
      error = QStringLiteral("Rapor şablonunda ayrıntı (detail) bölümü yok: %1").arg(file);
      return nullptr;
    }
    // A deep copy, because fitLandscapeHeight() writes the raised margin into it. In doc itself
    // the margin would grow with each rendering and be saved by the designer.
    QDomDocument laidOut = doc.cloneNode(true).toDocument();
    const std::optional<qreal> bottomMargin = fitLandscapeHeight(reportElement(laidOut));
    auto pre = std::make_unique<KReportPreRenderer>(reportElement(laidOut));
    if (!pre->isValid()) {
      error = QStringLiteral("Rapor şablonu okunamadı: %1").arg(file);
      return nullptr;
    }
    pre->setName(QStringLiteral("rapor"));
    pre->setDataSource(source(std::move(t)));
    if (!pre->generateDocument() || !pre->document()) {
      error = QStringLiteral("Rapor hazırlanamadı: %1").arg(file);
      return nullptr;
    }
    if (bottomMargin) {
      // The pages are laid out by now, so this moves nothing on them; it only gives printers and
      // viewers of the document the template's true margin.
      QPageLayout layout = pre->document()->pageLayout();
      layout.setBottomMargin(*bottomMargin);
      pre->document()->setPageLayout(layout);
    }
    return pre;
  }

  bool print(QPrinter& printer, int copies) {
    // Zero or a negative count prints one copy.
    copies = qMax(1, copies);
    // A workstation without a printer gives a printer that writes PDF to no
    // file (or names no printer at all): nothing would come out of it.
    const bool noPrinter = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().isEmpty()
                                                                         : printer.printerName().isEmpty();
    if (noPrinter) {
      error = QStringLiteral("Yazıcı bulunamadı");
      return false;
    }
    std::unique_ptr<KReportPreRenderer> pre = render();
    if (!pre) return false;
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QStringLiteral("print")));
    KReportRendererContext context;
    context.setPrinter(&printer);
    QPainter painter;  // the renderer opens and closes it on the printer
    context.setPainter(&painter);
    // Worded before the rendering, from the printer as the caller set it up.
    const QString failed = printer.outputFormat() == QPrinter::PdfFormat
                               ? QStringLiteral("PDF dosyası yazılamadı: %1").arg(printer.outputFileName())
                               : QStringLiteral("Rapor yazıcıya gönderilemedi: %1").arg(printer.printerName());

    printer.setCopyCount(copies);
    bool ok = false;
    if (copies == 1 || printer.supportsMultipleCopies()) {
      // The printer makes the copies itself.
      ok = renderer->render(context, pre->document());
    } else {
      // KReport's own copy loop draws each copy's first page over the
      // previous copy's last page: one document holding every copy prints
      // right in a single pass.
      const int from = printer.fromPage(), to = printer.toPage();
      const std::unique_ptr<ORODocument> all = repeated(*pre->document(), copies, from, to);
      printer.setCopyCount(1);
      // repeated() has already picked the chosen pages, so the range must not be applied to the
      // longer document again. The caller's range and copy count are put back after the rendering.
      printer.setFromTo(0, 0);
      ok = renderer->render(context, all.get());
      printer.setFromTo(from, to);
      printer.setCopyCount(copies);
    }
    if (!ok) error = failed;
    return ok;
  }

  // The pages from..to (1-based, 0 for all) of a document, copies times over.
  static std::unique_ptr<ORODocument> repeated(ORODocument& doc, int copies, int from, int to) {
    auto all = std::make_unique<ORODocument>(doc.title());
    all->setPageLayout(doc.pageLayout());
    // Turns the printer's 1-based range into a half-open one from 0: from 2 and to 3 become first
    // 1 and last 3, and two copies give pages 2, 3, 2, 3. A missing or too large end stops at the
    // last page.
    const int first = from > 0 ? from - 1 : 0;
    const int last = to <= 0 || to > doc.pageCount() ? doc.pageCount() : to;
    for (int copy = 0; copy < copies; ++copy) {
      for (int p = first; p < last; ++p) {
        const OROPage* source = doc.page(p);
        auto* page = new OROPage(nullptr);
        // The items are cloned, so the rendered document keeps its own and the two can be freed
        // independently.
        for (int i = 0; i < source->primitiveCount(); ++i) page->insertPrimitive(source->primitive(i)->clone());
        all->addPage(page);
      }
    }
    return all;
  }

  bool exportPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The file goes through the same code as paper. The output name set above is what lets a PDF
    // printer pass the check for a missing printer.
    return print(printer, 1);
  }

  // The rendered pages as lines of texts; nullopt when the report cannot be rendered.
  std::optional<QVector<QVector<QStringList>>> pages() {
    const std::unique_ptr<KReportPreRenderer> pre = render();
    if (!pre) return std::nullopt;
    QVector<QVector<QStringList>> all;
    for (int p = 0; p < pre->document()->pageCount(); ++p) all.append(pageLines(*pre->document()->page(p)));
    return all;
  }

  bool writeText(const QString& path, bool csv) {
    const auto all = pages();
    if (!all) return false;
    QString out;
    for (int p = 0; p < all->size(); ++p) {
      // A form feed stands between pages of plain text. In CSV the pages simply follow each other,
      // with page headers and footers as lines of their own.
      if (p > 0 && !csv) out += QLatin1Char('\f');
      for (const QStringList& line : all->at(p)) {
        if (csv) {
          QStringList fields;
          for (const QString& t : line) fields << csvField(t);
          out += fields.join(QLatin1Char(';'));
        } else {
          out += line.join(QLatin1Char(' '));
        }
        out += QLatin1Char('\n');
      }
    }
    // QSaveFile writes to a temporary file and replaces the old one at commit(), so a failed write
    // leaves the former file whole. The report is rendered before this point, so a failed
    // rendering does not touch it either.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit()) {
      error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
      return false;
    }
    return true;
  }

  bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit()) {
      error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
      return false;
    }
    return true;
  }

  // KReport's own HTML renderers leave the file they are given unwritten, so
  // the pages are written here from the same rendering the preview shows.
  bool writeHtml(const QString& path) {
    const std::unique_ptr<KReportPreRenderer> pre = render();
    if (!pre) return false;
    ORODocument* document = pre->document();
    // The page in pixels at the resolution KReport laid it out in, so the sheet and the positions
    // htmlPage() writes share one scale.
    const QSizeF size = document->pageLayout().fullRectPixels(screenDpi()).size();
    QString out = QStringLiteral(
                      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                      "body{background:#808080;margin:0;padding:12px}\n"
                      ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 12px auto}\n"
                      ".page div,.page img{position:absolute;overflow:hidden;margin:0}\n"
                      ".page svg{position:absolute;left:0;top:0}\n"
                      "</style>\n</head>\n<body>\n")
                      .arg(document->title().toHtmlEscaped());
    for (int p = 0; p < document->pageCount(); ++p) out += htmlPage(*document->page(p), size);
    out += QStringLiteral("</body>\n</html>\n");
    return writeFile(path, out.toUtf8());
  }

  bool writeRtf(const QString& path) {
    const auto all = pages();
    if (!all) return false;
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\f0\\fs20\n");
    for (int p = 0; p < all->size(); ++p) {
      if (p > 0) out += QStringLiteral("\\page\n");
      for (const QStringList& line : all->at(p)) {
        QStringList texts;
        for (const QString& t : line) texts << rtfText(t);
        out += texts.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\n");
      }
    }
    out += QStringLiteral("}\n");
    return writeFile(path, out.toLatin1());
  }

  // Field names the designer offers for field items.
  QStringList designNames() const {
    // Only names are collected and no row is read, so the designer can open on a dataset without
    // moving its cursor. The order is that of TableSource's field numbers: columns, variables,
    // totals.
    QStringList names;
    if (dataset) {
      for (Field* f : dataset->fields()) names << f->fieldName();
    } else {
      names = columns;
    }
    for (const auto& v : variables) names << v.first;
    for (const auto& t : totals) names << t.first;
    names.removeDuplicates();
    return names;
  }

  bool save(const QDomElement& design) {
    QDomDocument out(QStringLiteral("kexireport"));
    out.appendChild(
        out.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = out.createElement(QStringLiteral("kexireport"));
    out.appendChild(root);
    // The element belongs to the designer's document; a node has to be imported before it can be
    // placed in another one. The wrapper around it is the one reportElement() looks through when
    // the file is loaded again.
    root.appendChild(out.importNode(design, true));
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toByteArray(1)) < 0 || !f.commit()) {
      error = QStringLiteral("Rapor şablonu kaydedilemedi: %1").arg(file);
      return false;
    }
    // Taken over only after the file is written. If saving fails, the report goes on rendering the
    // template it had.
    doc = out;
    return true;
  }
};

// ---------------------------------------------------------------------------
// Preview

namespace {

// One page of a rendered document, painted at a zoom factor.
class PageView : public QWidget {
 public:
  explicit PageView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    renderer_.reset(KReportRendererFactory().createInstance(QStringLiteral("screen")));
  }

  void setPage(ORODocument* doc, int page, double zoom) {
    doc_ = doc;
    page_ = page;
    zoom_ = zoom;
    // The widget takes the size of the zoomed page, and the scroll area around it gets its scroll
    // bars from that. Without a document the size is 0. The document is only pointed to, so its
    // owner has to keep it while the view shows it.
    const QSizeF size = doc_ ? doc_->pageLayout().fullRectPixels(screenDpi()).size() : QSizeF(0, 0);
    setFixedSize((size * zoom_).toSize());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!doc_ || !renderer_) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The zoom sits in the painter, so the renderer draws in the page's own pixels at any zoom and
    // texts stay sharp instead of being an enlarged picture.
    p.scale(zoom_, zoom_);
    KReportRendererContext context;
    context.setPainter(&p);
    renderer_->render(context, doc_, page_);
  }

 private:
  std::unique_ptr<KReportRendererBase> renderer_;
  ORODocument* doc_ = nullptr;
  int page_ = 0;
  double zoom_ = 1.0;
};

// Shows a finished rendering page by page and offers printing and exports of the same report. It
// owns the rendering, and PageView only points into it. Changes of page or zoom go through
// showPage(), while the print and export buttons go back to the Report and render anew. The Report
// is held by reference and has to outlive the dialog.
class PreviewDialog : public QDialog {
 public:
  PreviewDialog(Report& report, std::unique_ptr<KReportPreRenderer> rendering, QWidget* parent)
      : QDialog(parent), report_(report), rendering_(std::move(rendering)) {
    ORODocument* doc = rendering_->document();
    setWindowTitle(doc->title().isEmpty() ? QStringLiteral("Önizleme") : doc->title());
    setObjectName(QStringLiteral("RaporOnizleme"));
    placeOnScreen(this, parent, QSize(900, 800));

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, Qt::ArrowType arrow, const QString& text, const QString& tip) {
      auto* b = new QToolButton(this);
      b->setObjectName(QLatin1String(name));
      if (arrow != Qt::NoArrow)
        b->setArrowType(arrow);
      else
        b->setText(text);
      b->setToolTip(tip);
      bar->addWidget(b);
      return b;
    };
    auto* first = button("ilkSayfa", Qt::NoArrow, QStringLiteral("|◀"), QStringLiteral("İlk Sayfa"));
    auto* prior = button("oncekiSayfa", Qt::LeftArrow, {}, QStringLiteral("Önceki Sayfa"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("sayfa"));
    bar->addWidget(pageLabel_);
    auto* next = button("sonrakiSayfa", Qt::RightArrow, {}, QStringLiteral("Sonraki Sayfa"));
    auto* last = button("sonSayfa", Qt::NoArrow, QStringLiteral("▶|"), QStringLiteral("Son Sayfa"));

    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("yakinlik"));
    // "%%1" keeps its first percent sign and fills in %1, which gives "%50" in the Turkish way of
    // writing. The bare number is stored as item data for showPage().
    for (int percent : {50, 75, 100, 125, 150, 200, 300}) zoom_->addItem(QStringLiteral("%%1").arg(percent), percent);
    // Set while the combo box is still unconnected: its signal calls showPage(), which needs
    // view_, and that is made further down.
    zoom_->setCurrentIndex(zoom_->findData(100));
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Yakınlık:"), this));
    bar->addWidget(zoom_);
    bar->addStretch();

    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    print->setObjectName(QStringLiteral("yazdir"));
    auto* pdf = new QPushButton(QStringLiteral("PDF Kaydet"), this);
    pdf->setObjectName(QStringLiteral("pdfKaydet"));
    auto* exportButton = new QPushButton(QStringLiteral("Dışa Aktar"), this);
    exportButton->setObjectName(QStringLiteral("disaAktar"));
    exportButton->setToolTip(
        QStringLiteral("Metin (*.txt), CSV (*.csv, \";\" ile ayrılmış), HTML (*.html), RTF (*.rtf) veya Word (*.doc) "
                       "dosyasına"));
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    for (QPushButton* b : {print, pdf, exportButton, close}) {
      // In a dialog, push buttons are auto-default, and Enter would press one of them, printing or
      // saving by accident.
      b->setAutoDefault(false);
      bar->addWidget(b);
    }

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(prior, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(zoom_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showPage(page_); });
    connect(print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportPages(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last, as it uses the label, the zoom box and the view made above.
    showPage(0);
  }

 protected:
  // Home and End turn pages only together with Ctrl; alone they go on to QDialog like other keys,
  // Escape among them. Steps beyond either end are harmless, since showPage() limits them.
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
      case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
      case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) return showPage(0);
        break;
      case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) return showPage(pageCount() - 1);
        break;
      default:
        break;
    }
    QDialog::keyPressEvent(e);
  }

 private:
  int pageCount() const { return rendering_->document()->pageCount(); }

  void showPage(int page) {
    // Callers may ask for a page outside the document: "next" on the last of 5 pages asks for 5
    // and gets 4. The inner qMax keeps the upper limit from falling to -1 when there are no pages.
    page_ = qBound(0, page, qMax(0, pageCount() - 1));
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(page_ + 1).arg(pageCount()));
    view_->setPage(rendering_->document(), page_, zoom_->currentData().toInt() / 100.0);
  }

  void printReport() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    // Opens the page range in the print dialog. The range chosen there lands in the printer, where
    // Private::print() reads it for copies it has to make itself.
    dialog.setMinMax(1, pageCount());
    if (dialogs::exec(dialog) != QDialog::Accepted) return;
    // Renders again from the current data, so the paper can differ from the pages on show if the
    // data has changed since the preview opened.
    if (!report_.print(printer, printer.copyCount())) dialogs::error(report_.errorString(), QStringLiteral("Yazdır"));
  }

  void savePdf() {
    std::optional<QString> path =
        dialogs::saveFileName(QStringLiteral("PDF Kaydet"), QString(), QStringLiteral("PDF Dosyaları (*.pdf)"));
    if (!path || path->isEmpty()) return;
    // The dialog may return a bare name. The test ignores case, so "Rapor.PDF" is not given a
    // second extension.
    if (!path->endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) *path += QStringLiteral(".pdf");
    if (!report_.exportPdf(*path)) dialogs::error(report_.errorString(), QStringLiteral("PDF Kaydet"));
  }

  // Plain text, CSV, HTML or RTF by the extension chosen; a name without one
  // is text. A Word file (".doc") is the RTF of the same pages, which word
  // processors open as a document: the template as the PDF shows it.
  void exportPages() {
    std::optional<QString> path = dialogs::saveFileName(
        QStringLiteral("Dışa Aktar"), QString(),
        QStringLiteral("Metin Dosyaları (*.txt);;CSV Dosyaları (*.csv);;HTML Dosyaları (*.html *.htm);;"
                       "RTF Dosyaları (*.rtf);;Word Dosyaları (*.doc)"));
    if (!path || path->isEmpty()) return;
    const QString suffix = QFileInfo(*path).suffix().toLower();
    // suffix itself stays empty, so the chain below ends in its last branch, plain text. An
    // extension it does not know, as in "liste.dat", ends there too, and the name is kept.
    if (suffix.isEmpty()) *path += QStringLiteral(".txt");
    bool ok;
    if (suffix == QLatin1String("csv"))
      ok = report_.exportCsv(*path);
    else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
      ok = report_.exportHtml(*path);
    else if (suffix == QLatin1String("rtf") || suffix == QLatin1String("doc"))
      ok = report_.exportRtf(*path);
    else
      ok = report_.exportText(*path);
    if (!ok) dialogs::error(report_.errorString(), QStringLiteral("Dışa Aktar"));
  }

  Report& report_;
  std::unique_ptr<KReportPreRenderer> rendering_;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PageView* view_ = nullptr;
  int page_ = 0;
};

// ---------------------------------------------------------------------------
// Designer

// The designer's own texts (KReport and its property editor) in Turkish,
// whatever the system's language; loaded once, when a designer first opens.
void loadDesignerTranslations() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the files are looked for, so a system without them is not searched again at each
  // designer. A translator that did load stays with the application object.
  loaded = true;
  for (const char* domain : {"kreport_qt", "kpropertycore_qt", "kpropertywidgets_qt"}) {
    const QString file = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("locale/tr/LC_MESSAGES/%1.qm").arg(QLatin1String(domain)));
    auto* translator = new QTranslator(qApp);
    if (!file.isEmpty() && translator->load(file))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
}

// Edits a template with KReport's designer beside a property editor. The dialog knows neither file
// nor report: saving hands the designed element to the save_ function, which answers with an error
// text or an empty one. done() is the gate for closing and asks about unsaved changes, so code
// that closes the dialog has to go through it.
class DesignerDialog : public QDialog {
 public:
  DesignerDialog(const QDomElement& design, const QStringList& names, std::function<QString(const QDomElement&)> save,
                 QWidget* parent)
      : QDialog(parent), save_(std::move(save)) {
    setObjectName(QStringLiteral("RaporTasarim"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    placeOnScreen(this, parent, QSize(1100, 800));

    // Has to come before the designer is made, as its actions and texts are translated while they
    // are created.
    loadDesignerTranslations();
    designer_ = new KReportDesigner(nullptr, design);
    // The designer offers these names for field items.
    designer_->setDataSource(new TableSource(Table{names, {}, {}, {}}, {}, {}));

    auto* main = new QToolBar(this);
    auto* saveAction = main->addAction(QStringLiteral("Kaydet"));
    saveAction->setObjectName(QStringLiteral("kaydet"));
    saveAction->setShortcut(QKeySequence::Save);
    auto* closeAction = main->addAction(QStringLiteral("Kapat"));
    main->addSeparator();
    for (QAction* a : designer_->designerActions()) main->addAction(a);

    auto* items = new QToolBar(this);
    items->setOrientation(Qt::Vertical);
    auto* group = new QActionGroup(this);
    const QList<QAction*> itemActions = KReportDesigner::itemActions(group);
    for (QAction* a : itemActions) items->addAction(a);
    designer_->plugItemActions(itemActions);
    // Releases the tool button of the item just placed. The inserted item's id is matched with the
    // action's object name.
    connect(designer_, &KReportDesigner::itemInserted, this, [itemActions](const QString& id) {
      for (QAction* a : itemActions)
        if (a->objectName() == id) a->setChecked(false);
    });

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(designer_);
    scroll->setWidgetResizable(true);

    properties_ = new KPropertyEditorView(this);
    // The editor starts on the designer's own property set; later changes of the selection bring
    // in the set of the selected item.
    properties_->changeSet(designer_->propertySet());
    connect(designer_, &KReportDesigner::propertySetChanged, this,
            [this] { properties_->changeSet(designer_->selectedItemPropertySet()); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(scroll);
    splitter->addWidget(properties_);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({800, 300});

    auto* body = new QHBoxLayout;
    body->addWidget(items);
    body->addWidget(splitter, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(main);
    layout->addLayout(body, 1);

    connect(saveAction, &QAction::triggered, this, [this] { saveDesign(); });
    connect(closeAction, &QAction::triggered, this, &QDialog::accept);
    // Done last, so that setting up does not count as a change and closing an untouched template
    // asks nothing.
    designer_->setModified(false);
  }

  bool saved() const { return saved_; }

  bool saveDesign() {
    const QString error = save_(designer_->document());
    if (!error.isEmpty()) {
      dialogs::error(error, windowTitle());
      return false;
    }
    designer_->setModified(false);
    // Stays true for the life of the dialog: changes made after a save and then given up do not
    // alter that the file was written, which is what Report::design() returns.
    saved_ = true;
    return true;
  }

 protected:
  // accept() and reject() both come through here, so the close action, Escape and the window's
  // close button are treated alike. Returning without QDialog::done() keeps the dialog open: on
  // Cancel, and when saving failed, so the design is not lost.
  void done(int result) override {
    if (designer_->isModified()) {
      const dialogs::Answer answer = dialogs::question(QStringLiteral("Değişiklikler kaydedilsin mi?"), windowTitle(),
                                                       dialogs::Buttons::YesNoCancel);
      if (answer == dialogs::Answer::Cancel) return;
      if (answer == dialogs::Answer::Yes && !saveDesign()) return;
    }
    QDialog::done(result);
  }

 private:
  std::function<QString(const QDomElement&)> save_;  // the error text, empty when saved
  KReportDesigner* designer_ = nullptr;
  KPropertyEditorView* properties_ = nullptr;
  bool saved_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// Report

QString Report::templatePath(const QString& folder, const QString& name) {
  // Only the name of the file counts: a name holding a folder ("../x",
  // "a/b/x", "a\\x", as a list of templates may hold one) still names a file
  // of this folder, never one outside it.
  QString file = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
  if (file == QLatin1String(".") || file == QLatin1String("..")) file.clear();
  // Any extension is dropped and replaced by the template's: "fatura.kreport" and "fatura.txt"
  // both give "fatura". Only the last one goes, so "fatura.v2.kreport" gives "fatura.v2", but
  // "fatura.v2" alone gives "fatura". A name such as ".x" has nothing before its dot and is taken
  // whole.
  const QString base = QFileInfo(file).completeBaseName().isEmpty() ? file : QFileInfo(file).completeBaseName();
  const QString wanted = base + kExtension;
  const QDir dir(folder);
  if (!dir.exists(wanted)) {
    // Names in the system are not always spelled with the file's case. The
    // name is compared, never used as a pattern: "*" names no template.
    for (const QString& found : dir.entryList({QLatin1Char('*') + kExtension}, QDir::Files))
      if (found.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(found);
  }
  // With no match the path is returned all the same; loadFile() then finds no file there and gives
  // nullopt.
  return dir.filePath(wanted);
}

std::optional<Report> Report::load(const QString& folder, const QString& name) {
  return loadFile(templatePath(folder, name));
}

std::optional<Report> Report::loadFile(const QString& path) {
  QFile f(path);
  // A missing file returns silently, while one that is there but unusable is also reported as a
  // warning below. isFile() turns folders away.
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  auto d = std::make_unique<Private>();
  QString message;
  int line = 0;
  if (!d->doc.setContent(&f, &message, &line)) {
    qWarning("Rapor şablonu okunamadı: %s (%d. satır: %s)", qPrintable(path), line, qPrintable(message));
    return std::nullopt;
  }
  if (d->content().isNull()) {
    qWarning("Dosyada rapor yok: %s", qPrintable(path));
    return std::nullopt;
  }
  // Made absolute, so a later save() from the designer reaches the same file even if the working
  // directory has changed.
  d->file = QFileInfo(path).absoluteFilePath();
  return Report(std::move(d));
}

Report::Report(std::unique_ptr<Private> d) : d(std::move(d)) {}
// Defaulted here and not in the class, because moving and destroying the unique_ptr needs the
// complete Private, which is defined in this file.
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;
Report::~Report() = default;

QString Report::fileName() const { return d->file; }

// Changes only where the designer saves and which name error messages show; the template in memory
// is not loaded again.
void Report::setFileName(const QString& path) { d->file = QFileInfo(path).absoluteFilePath(); }

QString Report::title() const { return d->content().firstChildElement(QStringLiteral("report:title")).text(); }

// Dataset and row list replace each other, and the last one set counts. Passing null leaves a
// report without columns or rows. Variables, masks and totals are kept.
void Report::setDataset(Dataset* dataset) {
  d->dataset = dataset;
  d->columns.clear();
  d->rows.clear();
}

void Report::setRows(const QStringList& columns, const QVector<QVariantList>& rows) {
  d->dataset = nullptr;
  d->columns = columns;
  d->rows = rows;
}

void Report::setRows(const QVector<QVariantMap>& rows) {
  // QVariantMap sorts its keys; the first row gives the columns.
  QStringList columns = rows.isEmpty() ? QStringList() : rows.first().keys();
  QVector<QVariantList> values;
  values.reserve(rows.size());
  for (const QVariantMap& row : rows) {
    QVariantList v;
    for (const QString& c : columns) v << row.value(c);
    values << v;
  }
  setRows(columns, values);
}

void Report::setVariable(const QString& name, const QVariant& value) {
  // A plain variable has one value for the whole report, so an earlier text left by
  // setValueAfterLines() is forgotten.
  d->beforeEnd.remove(key(name));
  for (auto& v : d->variables) {
    if (key(v.first) == key(name)) {
      // Replaced in place, which keeps the variable's position and the spelling it was first
      // given.
      v.second = value;
      return;
    }
  }
  d->variables.append({name, value});
}

void Report::setValueAfterLines(const QString& name, const QVariant& value, const QVariant& before) {
  // In this order: setVariable() removes the earlier value of the name, so it has to run before
  // the new one is stored.
  setVariable(name, value);
  d->beforeEnd.insert(key(name), before);
}

// Totals and masks stay: a report used again for other data only needs its variables set anew.
void Report::clearVariables() {
  d->variables.clear();
  d->beforeEnd.clear();
}

// One mask serves whatever has the name, whether column, variable or total. An empty mask counts
// as none, so the field's or value's own form is shown again.
void Report::setFormat(const QString& name, const QString& mask) { d->formats.insert(key(name), mask); }

// One total per name: setting it again points it at the other column. The column is not checked
// here; if it does not exist at rendering, the total's text is empty.
void Report::setTotal(const QString& variable, const QString& column) {
  for (auto& t : d->totals) {
    if (key(t.first) == key(variable)) {
      t.second = column;
      return;
    }
  }
  d->totals.append({variable, column});
}

// Renders the whole report to count its pages, so a caller needing the number more than once
// should keep it. 0 can also mean that the rendering failed; errorString() then has the reason.
int Report::pageCount() {
  const auto pre = d->render();
  return pre ? pre->document()->pageCount() : 0;
}

// Pages count from 0. The lines are joined into one flat list, top to bottom and left to right, so
// the line breaks are not visible in it. A failed rendering and a page out of range both give an
// empty list.
QStringList Report::pageTexts(int page) {
  const auto all = d->pages();
  QStringList texts;
  if (!all || page < 0 || page >= all->size()) return texts;
  for (const QStringList& line : all->at(page)) texts << line;
  return texts;
}

bool Report::exportPdf(const QString& file) { return d->exportPdf(file); }

bool Report::exportText(const QString& file) { return d->writeText(file, false); }

bool Report::exportCsv(const QString& file) { return d->writeText(file, true); }

bool Report::exportHtml(const QString& file) { return d->writeHtml(file); }

bool Report::exportRtf(const QString& file) { return d->writeRtf(file); }

// The content is RTF, whatever extension the file has.
bool Report::exportWord(const QString& file) { return d->writeRtf(file); }

bool Report::print(QPrinter& printer, int copies) { return d->print(printer, copies); }

void Report::preview(QWidget* parent) {
  // Rendered before the dialog is made, so a report that cannot be rendered shows its error and no
  // empty window.
  std::unique_ptr<KReportPreRenderer> pre = d->render();
  if (!pre) {
    dialogs::error(d->error, QStringLiteral("Önizleme"));
    return;
  }
  // Made on the heap and watched: a parent freed while the preview runs
  // takes the dialog with it, and it is not freed a second time here.
  QPointer<PreviewDialog> dialog = new PreviewDialog(*this, std::move(pre), parent);
  dialogs::exec(*dialog);
  delete dialog.data();
}

bool Report::design(QWidget* parent) {
  // The save function returns Private's error text only when save() failed, since an older text
  // may still stand there and the dialog takes any text for a failure.
  DesignerDialog dialog(
      d->content(), d->designNames(), [this](const QDomElement& e) { return d->save(e) ? QString() : d->error; },
      parent);
  dialogs::exec(dialog);
  return dialog.saved();
}

// To be read right after a call that failed: rendering clears it, while saving a template does
// not.
QString Report::errorString() const { return d->error; }
