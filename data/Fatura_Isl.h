// The print of a commercial document (invoice, delivery note, order,
// proforma): the one place where a document meets the report layer. An
// opener makes one TFormFatura_Isl per print or design run, opens it on its
// document, loads the template it prints with, and previews, prints or
// designs it. Nothing is shown by the object itself but the missing-template
// warning and the report layer's windows.
//
//   TFormFatura_Isl print;
//   print.open(TableIrsaliye, TFormFatura_Isl::HeaderRow::PrintExtras);
//   print.loadTemplate(L("Irsaliye"));      // warns and goes on with the built-in one
//   print.preview(this);
//
// What a template reads (names, rows, the totals after the lines, the
// variables) is written down in docs/printing.md.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class Dataset;
class QPrinter;
class QWidget;
class Report;
class Ticari_Belge;
enum class PrintExtrasKind;  // data/Fatura_Isl_Satiri.h

class TFormFatura_Isl {
 public:
  // The row the report dataset "Satis_Isl" serves: the header itself (the
  // invoice print), or the document's print-extras row in Fatura_Isl (the
  // delivery-note, order and proforma prints).
  enum class HeaderRow { Header, PrintExtras };

  // On the company connection (DataModule1->ADOZNT), or on the one given.
  TFormFatura_Isl();
  explicit TFormFatura_Isl(Connection& company);
  ~TFormFatura_Isl();
  TFormFatura_Isl(const TFormFatura_Isl&) = delete;
  TFormFatura_Isl& operator=(const TFormFatura_Isl&) = delete;

  // Reads the document whose header is the current row of `header` (its
  // Kayit_No), or the document numbered kayitNo: header, printable lines,
  // VAT per rate, rates, serials, lots, extra texts, delivery notes, payments,
  // the print-extras row, and the balance as DataModule1->QueryVadeSiz_Kont
  // holds it now. The opener stores its Fatura_Isl row and fills the balance
  // query first, or calls refresh() after it did.
  void open(Dataset& header, HeaderRow through = HeaderRow::Header);
  void open(int kayitNo, HeaderRow through = HeaderRow::Header);
  void refresh();
  int kayitNo() const;

  // The remaining amount of the opener's document, printed as KALAN. A print
  // whose opener gives none leaves KALAN unanswered.
  void setKALAN(double value);
  // The balance rows printed (default DataModule1->QueryVadeSiz_Kont); null
  // prints none.
  void setBalance(Dataset* balance);
  // The lines grouped by item besides (Mal_Kodu, Mal_Adi, Miktar_Birim with
  // the sums of Miktar, TLTutar and Kalan), as numbered values
  // "Fat_Grup.<column><n>" and "Fat_Grup.Sayi".
  void setGroupedLines(bool grouped);
  // A report table of the opener's: the rows of `sql` (its parameter
  // :Kayit_No bound to the document's key), read at every reading, as
  // numbered values "<name>.<column><n>" (from 1) and "<name>.Sayi". A
  // column of Satis_Alt is spelled as the model spells it, an alias as the
  // statement does.
  void setTable(const QString& name, const QString& sql);
  // A value of the opener's own, shared by every row under `name` and kept
  // over later readings.
  void setExtraValue(const QString& name, const QVariant& value);

  // Loads the template file into the report (the file exists: the caller
  // tested). False when it holds no report.
  bool Rapor_Yukle(const QString& fileName);
  // The template `name` ("Irsaliye", "Fatura.frf") of the company's report
  // folder (Sistem.Fatura_Yol) when it exists; otherwise the warning "Lütfen
  // <path> Dosyasının Varlığını Kontrol Ediniz...?" and the built-in
  // template, which a design then saves under <path>. The warning's caption
  // is `caption` ("Uyarı" when empty). The built-in template of a name the
  // program ships (templates/Irsaliye.kreport for "Irsaliye") is that one,
  // of any other name the invoice's. True when the file was loaded.
  bool loadTemplate(const QString& name, const QString& caption = {});
  // The built-in template, to be saved under savePath when designed: the
  // one shipped as builtIn ("Irsaliye.kreport"), else the invoice's.
  void loadBuiltInTemplate(const QString& savePath = {}, const QString& builtIn = {});

  // Outputs over the loaded template (the built-in one when none was).
  void preview(QWidget* parent = nullptr);
  // Prints on the printer the user chooses in the print dialog, or on the
  // default printer without asking. False when nothing was printed.
  bool print(QWidget* parent, bool askPrinter);
  // Where a print without asking goes instead of the default printer: a PDF
  // file (empty: the printer). For runs without a printer, such as tests.
  static void setDirectPrintFile(const QString& pdfFile);
  // The printer a print without asking goes to, by its name in the system's
  // printer list (empty: the default printer).
  void setPrinterName(const QString& name);
  bool print(QPrinter& printer, int copies = 1);
  bool exportPdf(const QString& file);
  bool design(QWidget* parent = nullptr);
  Report& report();

  // The data handed to the report: one row per printable line, and the
  // named values every row shares.
  const QStringList& columns() const;
  const QVector<QVariantList>& lines() const;
  QVariant lineValue(int line, const QString& column) const;
  // A variable or shared value by name (letter case as the template spells
  // it); nullopt when the print leaves it unanswered. The six captured totals
  // are given as they read after the last line.
  std::optional<QVariant> value(const QString& name) const;

  // The line price in local currency without VAT: Fiyat × Kur, less the VAT
  // when the price includes it ("Dahil"); empty without the price currency's
  // rate row.
  static QVariant Fatura_Fiyat(double fiyat, const QString& kdvDahil, double kdvO, std::optional<double> kur);

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

// How a document whose templates read its print-extras row (the delivery
// note, the order, the proforma) is printed by Evrak_Yazdir.
struct DocumentPrint {
  // The template's name in the company's report folder ("Irsaliye").
  QString sablon;
  // The caption of the missing template's warning ("İrsaliye Yolu").
  QString yolBasligi;
  // Whose print-extras row is written.
  PrintExtrasKind extras{};
  // Run inside the row's transaction, before the row is written.
  std::function<void()> beforeExtras;
  // Given the print form once it has read the document, before the template
  // is loaded (a report table of the document's own).
  std::function<void(TFormFatura_Isl&)> prepare;
};

// The print of the document on screen:
// 1. a value still typed in the focused control is taken, then a pending
//    header and a pending line are saved; a refusal, or a document never
//    saved, ends the print;
// 2. with Sistem.Tek_Sip_Denetle "True" the lines are checked against the
//    header's document model (Teklif_Modeli_Kont on Kalan_Kart_No); "HAYIR"
//    ends it, nothing written;
// 3. in one transaction, `beforeExtras` and the print-extras row
//    (Fatura_Isl_Yaz); a balance left empty for a missing rate is told
//    afterwards ("Döviz Kuru");
// 4. the print form reads the document through its row, `prepare` is given
//    it, and the template is loaded (a missing one is warned of under
//    `yolBasligi` and the shipped one of the name, else the built-in
//    layout, prints);
// 5. with Sistem.Fatura_Text "False" it prints at once on the default
//    printer; otherwise it shows the preview.
// True when the report ran.
bool Evrak_Yazdir(Ticari_Belge& belge, QWidget* owner, const DocumentPrint& how);

// "Döküman Düzenle": the designer on the template `sablon` over the
// document on screen, read through its print-extras row as it stands; a
// missing file is warned of ("Döküman Yolu") and the shipped one of the
// name is designed, to be saved into the report folder.
void Evrak_Duzenle(Ticari_Belge& belge, QWidget* owner, const QString& sablon);

// "Diğer Evraklar Döküm": the extra templates of the kind (Evrak_Dokum rows
// of islemTuru, DataModule1->ADOQueryEvrak_Dokum) in the one-column picker
// "Evrak Döküm" (column "Evrak Adı"); the chosen row's Dosya_Adi, nullopt
// when the user cancelled.
std::optional<QString> Evrak_Dokum_Sec(QWidget* owner, const QString& islemTuru);
