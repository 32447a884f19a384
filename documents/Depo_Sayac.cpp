/*
 * Imports lines from a text file into a document's line dataset, following a file layout stored in
 * Depo_Sayac. Showing the window lists the files matching the layout's mask; the button or Enter
 * then picks a path and calls importFile(). That shows the text, parses each line as separated or
 * fixed-column into Values, and passes it to write(), which raises an existing line or appends
 * one. setTarget() must have named the dataset before, or the file is only shown. The first
 * refused line ends the import, and the lines before it stay written.
 */
#include "documents/Depo_Sayac.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TextFile.h"

TFormDepo_Sayac* FormDepo_Sayac = nullptr;
// Static, so the choice survives the window and is found again the next time one is opened.
QString TFormDepo_Sayac::lastChosenFile;

namespace {

const char* const kCaption = "Dışardan Bilgi Al";

// One reading of the file: what a line names, before it goes to the document.
// A quantity or amount that is not above 0 is not written.
struct Values {
  QString barkod, malKodu, birim, depo;
  // A line whose layout names no quantity counts as one piece. The amount starts at 0, which
  // write() leaves out.
  double miktar = 1;
  double tutar = 0;
};

// The layout's columns as a row of numbers and texts.
struct Layout {
  QString karakter, ilkSatir, ondalik, ayirac, filter, evrakAdi;
  int bslStr = 0;
  // The numbers mean different things by format: in separated files the first of each pair is a
  // field number and the "Son" one is unused; in fixed-column files they are start position and
  // length.
  int barkod = 0, barkodSon = 0, urnKod = 0, urnKodSon = 0, miktar = 0, miktarSon = 0;
  int gTutar = 0, gTutarSon = 0, birim = 0, birimSon = 0, depo = 0, depoSon = 0;

  // Copies the dataset's current row, so the dataset must be open and standing on one.
  explicit Layout(Dataset& row) {
    const auto text = [&](const char* name) { return row.field(L(name)).asString(); };
    const auto number = [&](const char* name) { return int(row.field(L(name)).asInteger()); };
    evrakAdi = text("Evrak_Adi");
    karakter = text("Karakter");
    ilkSatir = text("ilk_Satir");
    ondalik = text("Ondalik");
    ayirac = text("Ayirac");
    filter = text("Filter");
    bslStr = number("Bsl_Str");
    barkod = number("Barkod");
    barkodSon = number("Barkod_Son");
    urnKod = number("Urn_Kod");
    urnKodSon = number("Urn_Kod_Son");
    miktar = number("Miktar");
    miktarSon = number("Miktar_Son");
    gTutar = number("G_Tutar");
    gTutarSon = number("G_TutarSon");
    birim = number("Birim");
    birimSon = number("Birim_Son");
    depo = number("Depo");
    depoSon = number("Depo_Son");
  }

  double number(const QString& text) const { return TDataModule2::Ondalik_Cevir(text.trimmed(), ayirac, ondalik); }

  // The first line read, counted from 0.
  int firstLine() const {
    // A positive Bsl_Str wins over ilk_Satir and is the count of lines skipped: 3 starts at index
    // 3, the file's fourth line. Otherwise "True" in ilk_Satir skips a single heading line.
    if (bslStr > 0) return bslStr;
    return ilkSatir == L("True") ? 1 : 0;
  }
};

enum class FieldRole { None, Barkod, MalKodu, Miktar, Tutar, Birim, Depo };

// Separated format: the first four fields of the line, each named by the
// layout's column of its number (of two columns with one number the later
// in the order below wins; a column numbered above 4 is never filled).
Values readSeparated(const Layout& layout, QString line) {
  // Value-initialized, so fields the layout does not name are None and are dropped. Slot 0 stays
  // unused, which lets the layout's numbers index directly.
  std::array<FieldRole, 5> parts{};  // by field number, 1 to 4
  // If Barkod and Urn_Kod are both 1, for example, field 1 is read as the item code, because that
  // pair comes last.
  for (const auto& [column, part] : {std::pair{layout.barkod, FieldRole::Barkod}, std::pair{layout.gTutar, FieldRole::Tutar},
                                     std::pair{layout.miktar, FieldRole::Miktar}, std::pair{layout.birim, FieldRole::Birim},
                                     std::pair{layout.depo, FieldRole::Depo}, std::pair{layout.urnKod, FieldRole::MalKodu}})
    if (column >= 1 && column <= 4) parts[column] = part;

  Values v;
  // Each pass takes the text before the next separator and removes both from the line. With ";"
  // the line "869;5;12;KG;X" gives 869, 5, 12 and KG, and X is ignored. After the last separator
  // the rest is one field, and the fields after it are empty. The separator must not be empty, or
  // it would match at position 0 each time.
  for (int no = 1; no <= 4; ++no) {
    QString field;
    const int at = int(line.indexOf(layout.karakter));
    if (at < 0) {
      field = line;
      line.clear();
    } else {
      field = line.left(at);
      line.remove(0, at + int(layout.karakter.size()));
    }
    switch (parts[no]) {
      case FieldRole::Barkod: v.barkod = field; break;
      case FieldRole::MalKodu: v.malKodu = field; break;
      case FieldRole::Miktar: v.miktar = layout.number(field); break;
      case FieldRole::Tutar: v.tutar = layout.number(field); break;
      case FieldRole::Birim: v.birim = field; break;
      case FieldRole::Depo: v.depo = field; break;
      case FieldRole::None: break;
    }
  }
  // Only the barcode is trimmed, as write() looks it up in the document; the other texts keep
  // their spaces.
  v.barkod = v.barkod.trimmed();
  return v;
}

// The characters of a fixed-column line from position start (counted from
// 1), length long; a part beyond the line's end is empty.
QString cut(const QString& line, int start, int length) {
  if (length <= 0) return {};
  // The start is turned into mid()'s zero-based position: cut("8690001  12", 10, 2) takes two
  // characters from index 9, "12". A start of 0 or less reads from the first character.
  return line.mid(qMax(start, 1) - 1, length);
}

// Fixed-column format: each part by its start and length; the values are
// used as cut.
Values readFixed(const Layout& layout, const QString& line) {
  Values v;
  if (layout.barkod > 0) v.barkod = cut(line, layout.barkod, layout.barkodSon);
  if (layout.urnKod > 0) v.malKodu = cut(line, layout.urnKod, layout.urnKodSon);
  // A line without either code is going to be skipped by importFile(), so its numbers are not
  // converted.
  if (v.barkod.trimmed().isEmpty() && v.malKodu.trimmed().isEmpty()) return v;
  if (layout.miktar > 0) v.miktar = layout.number(cut(line, layout.miktar, layout.miktarSon));
  if (layout.gTutarSon > 0) v.tutar = layout.number(cut(line, layout.gTutar, layout.gTutarSon));
  if (layout.birim > 0) v.birim = cut(line, layout.birim, layout.birimSon);
  if (layout.depo > 0) v.depo = cut(line, layout.depo, layout.depoSon);
  return v;
}

}  // namespace

// Carries the format along with the values, because write() chooses its order of fields by it.
struct TFormDepo_Sayac::Reading {
  Values values;
  bool separated = false;
};

TFormDepo_Sayac::TFormDepo_Sayac(QWidget* parent)
    : QDialog(parent),
      layout_(std::make_unique<Dataset>(
          &DataModule1->ADOZNT,
          L("Select Evrak_Adi, Karakter, ilk_Satir, Bsl_Str, Barkod, Barkod_Son, Urn_Kod, Urn_Kod_Son, Miktar, "
            "Miktar_Son, G_Tutar, G_TutarSon, Birim, Birim_Son, Depo, Depo_Son, Ondalik, Ayirac, Filter "
            "From Depo_Sayac Order By Evrak_Adi"))) {
  setObjectName(L("FormDepo_Sayac"));
  setWindowTitle(L(kCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // A plain pointer to the dataset layout_ owns; it is not to be deleted.
  ADOQuery1 = layout_.get();

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(L("ListBox1"));
  ListBox1->setFixedWidth(200);
  // Needed for Enter in the list, which eventFilter() handles.
  ListBox1->installEventFilter(this);

  RichEdit1 = new QPlainTextEdit(this);
  RichEdit1->setObjectName(L("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setFocusPolicy(Qt::ClickFocus);

  Label1 = namedLabel(this, "Label1", QString());
  // Never shown: it holds the target's name from setTarget(), and write() compares its text.
  Label1->hide();

  BitBtn1 = namedButton(this, "BitBtn1", L("Bilgileri Al"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat"), ButtonFocus::Takes);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* body = new QHBoxLayout;
  body->addWidget(ListBox1);
  body->addWidget(RichEdit1, 1);
  layout->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  resize(640, 420);
  FormDepo_Sayac = this;
}

TFormDepo_Sayac::~TFormDepo_Sayac() {
  if (FormDepo_Sayac == this) FormDepo_Sayac = nullptr;
}

// The dataset is not owned and has to stay alive until the import is over.
void TFormDepo_Sayac::setTarget(Dataset* lines, const QString& kind, const QString& target) {
  lines_ = lines;
  kind_ = kind;
  Label1->setText(target);
}

void TFormDepo_Sayac::Listeyi_Doldur() {
  layout_->close();
  layout_->open();
  ListBox1->clear();
  if (layout_->isEmpty()) return;
  // Only the first row in Evrak_Adi order is used, as the layout is read right after opening.
  const Layout layout(*layout_);
  if (layout.filter.isEmpty()) return;
  // With a mask Evrak_Adi is a folder; without one it is the file itself, and the list stays
  // empty.
  const QDir folder(layout.evrakAdi);
  // The mask may hold several patterns: "*.txt;*.dat" lists both kinds.
  ListBox1->addItems(folder.entryList(QDir::nameFiltersFromString(layout.filter), QDir::Files, QDir::Name));
  // The file chosen last in this run stays chosen while the folder lists it.
  const QList<QListWidgetItem*> last =
      lastChosenFile.isEmpty() ? QList<QListWidgetItem*>() : ListBox1->findItems(lastChosenFile, Qt::MatchExactly);
  // The first file is selected when the earlier choice is gone, so Enter has something to act on.
  if (!last.isEmpty())
    ListBox1->setCurrentItem(last.first());
  else if (ListBox1->count() > 0)
    ListBox1->setCurrentRow(0);
  ListBox1->setFocus(Qt::OtherFocusReason);
}

// With a mask the file is the one selected in the list (which becomes the
// file last chosen), else the one chosen last in this run.
bool TFormDepo_Sayac::BitBtn1Click() {
  // Read afresh so that a layout changed while the window is open applies, and left open because
  // importFile() builds its Layout from the same row.
  layout_->close();
  layout_->open();
  if (layout_->isEmpty()) {
    dialogs::warning(L("Dışardan Bilgi Almak İçin Tanımlı Bir Dosya Düzeni Bulunamadı...!"), L(kCaption));
    return false;
  }
  const Layout layout(*layout_);
  QString path = layout.evrakAdi;
  if (!layout.filter.isEmpty()) {
    // With nothing selected the earlier choice is kept, so the warning below comes only when no
    // file was chosen in this run at all.
    if (const QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected())
      lastChosenFile = item->text();
    if (lastChosenFile.isEmpty()) {
      dialogs::warning(L("Lütfen Listeden Bilgi Alınacak Dosyayı Seçiniz...!"), L(kCaption));
      ListBox1->setFocus();
      return false;
    }
    path = QDir(layout.evrakAdi).filePath(lastChosenFile);
  }
  return importFile(path);
}

void TFormDepo_Sayac::ListBox1Enter() {
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item || !item->isSelected()) return;
  lastChosenFile = item->text();
  // Enter imports and then closes the window, whereas the button leaves it open with the text in
  // view.
  guard([this] { BitBtn1Click(); });
  accept();
}

bool TFormDepo_Sayac::importFile(const QString& path) {
  const Layout layout(*layout_);
  QStringList lines;
  QString error;
  if (!readTextLines(path, &lines, &error)) {
    dialogs::error(L("Dosya Okunamadı...!\n") + error, L(kCaption));
    return false;
  }
  // Shown before anything is written, so the text can be compared with a message about a refused
  // line.
  RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
  if (!lines_) return false;
  if (!lines_->active()) lines_->open();
  // A layout with a separator is read as separated; an empty Karakter means fixed columns.
  const bool separated = !layout.karakter.isEmpty();
  const QString fileName = QFileInfo(path).fileName();
  for (int i = layout.firstLine(); i < lines.size(); ++i) {
    Reading reading;
    reading.separated = separated;
    reading.values = separated ? readSeparated(layout, lines.at(i)) : readFixed(layout, lines.at(i));
    // Lines with neither barcode nor item code, such as a blank last line, are passed over without
    // ending the import.
    if (reading.values.barkod.trimmed().isEmpty() && reading.values.malKodu.trimmed().isEmpty()) continue;
    // The index counts from 0, while the message names lines from 1.
    if (!write(reading, i + 1, fileName)) return false;
  }
  return true;
}

// A barcode the document has raises that line's quantity; any other reading
// appends a line, filled in the order the document's field rules expect.
bool TFormDepo_Sayac::write(const Reading& reading, int lineNo, const QString& fileName) {
  const Values& v = reading.values;
  Dataset& lines = *lines_;
  // The document's rules refuse a line on the notice panel: what they say
  // while this reading is saved is kept, as the reason it was refused.
  QStringList notices;
  WindowHooks hooks = windowHooks;
  // The former notice function is copied into the lambda so that notices still appear. Calling
  // windowHooks.notice from inside instead would reach this same lambda once it is installed.
  hooks.notice = [&notices, shown = windowHooks.notice](const QString& text, const QString& title, double seconds) {
    notices << text;
    if (shown) shown(text, title, seconds);
  };
  const WindowHooksScope listening(std::move(hooks));
  const auto refused = [&](const QString& reason, bool asError) {
    QStringList kod;
    if (!v.barkod.trimmed().isEmpty()) kod << L("Barkod: ") + v.barkod.trimmed();
    if (!v.malKodu.trimmed().isEmpty()) kod << L("Stok Kodu: ") + v.malKodu.trimmed();
    // The codes and the reason go in through one arg() call, so a "%4" that happened to stand in a
    // code is not replaced by the reason.
    const QString text = L("%1 dosyasının %2. satırı (%3) belgeye aktarılamadı...!\n%4\n"
                           "Aktarım bu satırda durdu: önceki satırlar belgeye yazıldı, bu satır ve sonrakiler "
                           "yazılmadı.")
                             .arg(fileName)
                             .arg(lineNo)
                             .arg(kod.join(L(", ")), reason);
    if (asError)
      dialogs::error(text, L(kCaption));
    else
      dialogs::warning(text, L(kCaption));
  };
  try {
    // The barcode alone decides. On a line already in the document only the quantity changes: 3
    // there and 2 read give 5. Unit, warehouse and amount from the file are not used.
    if (!v.barkod.isEmpty() && lines.locate(L("Barkod"), QVariant(v.barkod))) {
      EditScope row(lines);
      if (v.miktar > 0) {
        Field& miktar = lines.field(L("Miktar"));
        miktar.setValue(miktar.asFloat() + v.miktar);
      }
      row.post();
      return true;
    }
    EditScope row(lines, EditScope::Append);
    // Empty texts, and below them numbers not above 0, are not set at all, so whatever the
    // appended line already holds in those fields remains.
    const auto setText = [&](const char* name, const QString& value) {
      if (!value.isEmpty()) lines.field(L(name)).setValue(value);
    };
    const auto setNumber = [&](const char* name, double value) {
      if (value > 0) lines.field(L(name)).setValue(value);
    };
    setText("Barkod", v.barkod);
    setText("Mal_Kodu", v.malKodu);
    // Both branches write the same four fields and differ only in order: separated files for
    // "Satış" set unit and warehouse before quantity and amount. Setting a field can set off the
    // document's rules, so the branches must not be merged.
    if (reading.separated && Label1->text() == L("Satış")) {
      setText("Miktar_Birim", v.birim);
      setText("Depo", v.depo);
      setNumber("Miktar", v.miktar);
      setNumber("G_Tutar", v.tutar);
    } else {
      setNumber("Miktar", v.miktar);
      setNumber("G_Tutar", v.tutar);
      setText("Miktar_Birim", v.birim);
      setText("Depo", v.depo);
    }
    row.post();
    return true;
  } catch (const UserError& e) {
    refused(e.message(), false);
  } catch (const DatabaseError& e) {
    refused(e.message(), true);
  } catch (const Abort&) {
    // This exception is caught without using a message of its own, so the reason comes from the
    // notices gathered above, each text once, or from a general sentence if there were none.
    notices.removeDuplicates();
    refused(notices.isEmpty() ? L("Belge bu satırı kabul etmedi.") : notices.join(L("\n")), false);
  }
  return false;
}

void TFormDepo_Sayac::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list is filled on each showing, so files added to the folder since then appear.
  guard([this] { Listeyi_Doldur(); });
}

bool TFormDepo_Sayac::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the key
    // from the dialog, where it could press a default button as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ListBox1Enter();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
