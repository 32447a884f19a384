/*
 * Prints or previews the barcode label of one stock card, and runs the small dialog that can first
 * give the card a new barcode. The two label commands try labelWithoutDialog first and open the
 * dialog only when it declines. The dialog writes the barcode through the shared
 * DataModule2->TableStok, while the label reads the card's row from the database itself, so the
 * post has to come before the printing. The PDF target is one static text shared by the whole
 * process.
 */
#include "stock/Barkod_Yazdir.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

// A function-local static handed out by reference, so setLabelPdfFile and the printing code work
// on one value. It starts empty, which means the printer.
QString& labelPdfFile() {
  static QString file;
  return file;
}

const QString kCaption = QStringLiteral("Barkod Yazdır");
// These two captions are also command words: labelWithoutDialog compares the command it gets with
// them letter by letter, so a changed text has to be changed with the callers that send it.
const QString kBarkodCikart = QStringLiteral("Barkod Çıkart");
const QString kBarkoduGoruntule = QStringLiteral("Barkodu Görüntüle");

std::optional<Report> labelTemplate() {
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Stok_Barkod_M.frf"));
  // Without the company's own template the shipped one serves.
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Stok_Barkod_M.kreport")));
  return report;
}

// A null result becomes an empty text here, so the caller has one test for a card without a
// barcode.
QString barcodeOf(const QString& malKodu) {
  return DataModule1->ADOZNT
      .scalar(L("SELECT Barkod FROM Stok WHERE Mal_Kodu = :Mal_Kodu"), {{L("Mal_Kodu"), malKodu}})
      .toString();
}

}  // namespace

void setLabelPdfFile(const QString& file) { labelPdfFile() = file; }

bool Barkod_Etiketi_Yazdir(const QString& malKodu, int copies, bool preview, QWidget* parent) {
  // The card's row alone: every column of it, in its display formats.
  Dataset card(&DataModule1->ADOZNT, L("SELECT * FROM Stok WHERE Mal_Kodu = :Mal_Kodu"));
  card.setParam(L("Mal_Kodu"), malKodu);
  card.open();
  if (card.isEmpty()) {
    dialogs::warning(malKodu + L(" Mal Koduna Rastlanamadı...!"), kCaption);
    return false;
  }
  std::optional<Report> report = labelTemplate();
  if (!report) {
    dialogs::error(L("Stok_Barkod_M rapor şablonu okunamadı."), kCaption);
    return false;
  }
  // The report works on the address of a local dataset. card is declared before report and so
  // destroyed after it, which keeps the pointer valid as long as the report lives.
  report->setDataset(&card);
  // A preview counts as success whatever is done in it, and copies plays no part in it.
  if (preview) {
    report->preview(parent);
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!labelPdfFile().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(labelPdfFile());
  }
  // A count of 0 or less prints one label, and 20000 is cut to 10000, the same limits as the
  // dialog's number box.
  if (!report->print(printer, qBound(1, copies, 10000))) {
    dialogs::error(report->errorString(), kCaption);
    return false;
  }
  return true;
}

// True means that the dialog is not needed, not that a label came out: the result of the printing
// is dropped, as its failures are reported there.
bool labelWithoutDialog(const QString& command, const QString& malKodu, QWidget* parent) {
  const bool preview = command == kBarkoduGoruntule;
  if (!preview && command != kBarkodCikart) return false;
  if (barcodeOf(malKodu).trimmed().isEmpty()) return false;
  Barkod_Etiketi_Yazdir(malKodu, 1, preview, parent);
  return true;
}

int Barkod_Cikart(const QString& malKodu, QWidget* parent) {
  if (labelWithoutDialog(kBarkodCikart, malKodu, parent)) return QDialog::Rejected;
  return Adetli_Yeni_Barkod_Yaz(malKodu, parent);
}

int Barkodu_Goruntule(const QString& malKodu, QWidget* parent) {
  if (labelWithoutDialog(kBarkoduGoruntule, malKodu, parent)) return QDialog::Rejected;
  return Adetli_Yeni_Barkod_Yaz(malKodu, parent);
}

int Adetli_Yeni_Barkod_Yaz(const QString& malKodu, QWidget* parent) {
  TFormBarkod_Yazdir dialog(malKodu, parent);
  return dialogs::exec(dialog);
}

TFormBarkod_Yazdir::TFormBarkod_Yazdir(const QString& malKodu, QWidget* parent) : QDialog(parent), malKodu_(malKodu) {
  setObjectName(L("FormBarkod_Yazdir"));
  setWindowTitle(kCaption);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto* label1 = namedLabel(this, "Label1", L("&Barkod"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setMaxLength(12);
  Edit1->setPlaceholderText(L("12 rakam"));
  Edit1->setMinimumWidth(160);
  label1->setBuddy(Edit1);
  auto* label2 = namedLabel(this, "Label2", L("Yazdırılacak &Adet"));
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(L("SpinEdit1"));
  SpinEdit1->setRange(1, 10000);
  SpinEdit1->setValue(1);
  label2->setBuddy(SpinEdit1);
  grid->addWidget(label1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(label2, 1, 0);
  grid->addWidget(SpinEdit1, 1, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));
  // A dialog of two boxes: Enter in either presses OK.
  BitBtn1->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  Edit1->setFocus();
}

TFormBarkod_Yazdir::~TFormBarkod_Yazdir() = default;

void TFormBarkod_Yazdir::BitBtn1Click() {
  const QString text = Edit1->text().trimmed();
  // The length is taken after trimming, so eleven digits and a space count as eleven and the click
  // does nothing.
  if (!text.isEmpty() && text.size() != 12) return;
  QString barkod;
  if (!text.isEmpty()) {
    // The thirteenth digit is the EAN-13 check digit: 123456789012 has the weighted sum 26 + 3 *
    // 22 = 92, which 8 brings up to 100, giving 1234567890128.
    barkod = ean13Barcode(text);
    if (barkod.isEmpty()) {
      dialogs::warning(L("Barkod 12 Rakamdan Oluşmalıdır...!"), kCaption);
      Edit1->setFocus();
      return;
    }
  }
  Dataset& s = DataModule2->TableStok;
  // The edit below acts on the current record of TableStok, so the card has to be found there
  // first.
  if (!DataModule2->Stok_Bul(malKodu_, true, L("Mal_Kodu"))) {
    dialogs::warning(malKodu_ + L(" Mal Koduna Rastlanamadı...!"), kCaption);
    reject();
    return;
  }
  if (!barkod.isEmpty()) {
    // The card's own rules judge the new barcode; a refusal prints nothing.
    const bool saved = guard([&] {
      try {
        s.edit();
        s.field(L("Barkod")).setValue(barkod);
        s.post();
      } catch (...) {
        // A refused post can leave the shared record in edit state. Cancelling gives the next user
        // of TableStok an unchanged record, and the rethrow lets guard return false.
        if (s.editing()) s.cancel();
        throw;
      }
    });
    if (!saved) {
      reject();
      return;
    }
  }
  setProperty("choice", textOf(s, L("Barkod")));
  // Nothing printed (no printer, a template that failed): the user was
  // told, and the dialog stays for another try or "Kapat".
  if (!Barkod_Etiketi_Yazdir(malKodu_, SpinEdit1->value(), false, this)) return;
  accept();
}
