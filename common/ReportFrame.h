// What the report windows share: the multi-pick boxes ("Fiş Türü",
// "Plasiyer"), the output step ("Yazıcı", "Rapor Düzenle", "Ekran") over the
// window's template, the choice of another template ("Rapor Yükle"), the
// busy label of long runs, the filling of a work table, and the result-grid
// window with its prints and exports. A report window composes them:
//
//   ReportOutput cikti(QStringLiteral("Stok_Durum"));   // the window's template
//   cikti.setDataset(&Query);                            // what it prints
//   cikti.setVariable("Tarih_Aralik", tarihAralik(...));
//   cikti.run(ReportOutput::Ekran, this, [&] { ... show the grid ... });
//
//   MultiPick fisTuru(this, fisTurleri(false));          // edit + hidden list
//   fisTuru.addCondition(sql, params, "Fis_Turu", "FisTuru");
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QDialog>
#include <functional>
#include <optional>

#include "platform/Database.h"
#include "platform/Report.h"

class Connection;
class DataGrid;
class Dataset;
class QDate;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// A read-only edit with a hidden check list below it. Entering or clicking
// the edit shows the list (a click toggles it); hiding the list, or the
// focus leaving both, writes the ticked items into the edit in list order,
// each in single quotes, joined by commas ("'Satış','İade'"). The query
// never takes that text: each ticked item is one bound value.
class MultiPick : public QObject {
 public:
  MultiPick(QWidget* parent, const QStringList& items, const char* editName, const char* listName);

  QLineEdit* edit() const { return edit_; }
  QListWidget* list() const { return list_; }

  void setItems(const QStringList& items);
  // Ticks or unticks an item by its text; false when the list lacks it.
  bool setTicked(const QString& item, bool on);
  QStringList ticked() const;
  // Hides the list and rebuilds the edit's text.
  void hideList();
  void toggleList();

  // Nothing ticked: nothing. Otherwise " and <column> in (:<prefix>0, ...)"
  // with each ticked item bound.
  void addCondition(QString& sql, SqlParams& params, const QString& column, const QString& prefix) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildText();
  QLineEdit* edit_;
  QListWidget* list_;
};

// The posting profiles (Fis_Turu.Fis_Adi), only those integrated with stock
// when asked, and the staff codes (Eleman.Eleman_Kodu): the multi-pick items.
QStringList fisTurleri(bool stokEntegre);
QStringList plasiyerler();

// The report variable "Tarih_Aralik": the two days as short dates joined by
// separator, or empty while the date filter is off.
QString tarihAralik(bool tarih, const QDate& ilk, const QDate& son, const QString& separator);

// A day as the start of that day and the start of the next: a date range
// always takes both days whole.
QDateTime dayBegins(const QDate& day);
QDateTime dayAfter(const QDate& day);

// The output step of a report window: its template name and the report
// object loaded from it (Rapor_Sablonu: the company's template, else the
// shipped one, which "Rapor Düzenle" saves into the company's folder).
class ReportOutput {
 public:
  enum Choice { Yazici = 0, RaporDuzenle = 1, Ekran = 2 };

  explicit ReportOutput(const QString& sablon);

  const QString& sablon() const { return sablon_; }
  void setSablon(const QString& name) { sablon_ = name; }
  // What the template prints: a dataset, and variables kept over loads.
  void setDataset(Dataset* dataset) { dataset_ = dataset; }
  void setVariable(const QString& name, const QVariant& value);
  // Called on every load once the data and variables are set: a window
  // gives the report rows of its own (with totals made from the dataset's)
  // and formats, for every output of the same template.
  void setPrepare(std::function<void(Report&)> prepare) { prepare_ = std::move(prepare); }

  // Loads the template afresh (a design saved since serves this load).
  // Throws UserError when neither the company nor the program has it.
  Report& load();
  // The report last loaded; loads it when none was.
  Report& Rapor();

  // "Yazıcı": load and preview; "Rapor Düzenle": load and design;
  // "Ekran": ekran(), the window's grid.
  void run(Choice choice, QWidget* parent, const std::function<void()>& ekran = {});

 private:
  QString sablon_;
  Dataset* dataset_ = nullptr;
  QVector<QPair<QString, QVariant>> variables_;
  std::function<void(Report&)> prepare_;
  std::optional<Report> report_;
};

// "Rapor Yükle": the extra templates of the screen (Evrak_Dokum rows whose
// Islem_Turu is islemTuru, bound) in the one-column picker "Evrak Döküm";
// OK puts the row's Dosya_Adi into sablon, cancel keeps it. True on OK.
bool Rapor_Yukle(QWidget* owner, const QString& islemTuru, QString& sablon);

// Runs work while the busy label shows "İŞLEM DEVAM EDİYOR.........!" and
// button is disabled; both are put back however work ends.
void whileBusy(QLabel* busy, QWidget* button, const std::function<void()>& work);
// The busy label of a window, hidden until a run shows it.
QLabel* makeBusyLabel(QWidget* parent);

// For the event filter a report window installs on itself and every child:
// a plain Esc pressed anywhere in it closes the window (not while one of its
// menus or lists is open, nor under a modal window). True when it did.
bool escapeCloses(QWidget* window, QEvent* event);

// Fills a work table of the report connection: its temporary twin (private
// to the connection), emptied with one DELETE (TRUNCATE on PostgreSQL), then
// the rows written through a RowWriter, all in one transaction, so a failed
// fill leaves the table as it was. Each value is checked and stored as a
// bound one would be (RowWriter::value): an odd value or a text longer than
// its column is refused, naming the column. Returns the rows written. Table
// and column names are the caller's own constants, never typed text.
int fillWorkTable(Connection& rapor, const QString& table, const QStringList& columns,
                  const QVector<QVector<QVariant>>& rows);

// A report grid written after the save question ("Lütfen Bir Dosya İsmi
// Yazınız"): as a workbook ("Excel Dosyaları (*.XLSX)|*.XLSX"), an HTML page
// ("HTML Dosyaları (*.HTM)|*.HTM") or ";"-separated text ("TXT Dosyaları
// (*.TXT)|*.TXT"), every row, titled `title`. False when the question was
// cancelled and nothing was written.
bool gridExcelKaydet(DataGrid* grid, const QString& title);
bool gridHtmlKaydet(DataGrid* grid, const QString& title);
bool gridTxtKaydet(DataGrid* grid, const QString& title);

// The result grid of a report: a modal window over the report's dataset
// with "Yazdır" and "Düzenle" (the report's template, through its
// ReportOutput), "Excel'e Aktar", "HTML Kaydet", "TXT" and "&Kapat" (Esc).
// The exports write every row, a grouped grid's too.
class ReportGrid : public QDialog {
  Q_OBJECT
 public:
  ReportGrid(Dataset* dataset, ReportOutput* output, QWidget* parent = nullptr);

  DataGrid* dxDBGrid1;
  QPushButton* BitBtnYazdir;   // "Yazdır"
  QPushButton* BitBtnDuzenle;  // "Düzenle"
  QPushButton* BitBtnExcel;    // "Excel'e Aktar"
  QPushButton* BitBtnHtml;     // "HTML Kaydet"
  QPushButton* BitBtnTxt;      // "TXT"
  QPushButton* BitBtnKapat;    // "&Kapat"

  // Each asks for a file; a cancelled dialog writes nothing. True when written.
  bool excelKaydet();
  bool htmlKaydet();
  bool txtKaydet();

 private:
  ReportOutput* output_;
};
