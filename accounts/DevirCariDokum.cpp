/*
 * Turns the criteria on the window into an SQL condition with bound parameters, has
 * DevirliCariDokum read the rows, fills a report template from them and sends it to the preview, a
 * file or a mail. The output commands meet in Extre_Hazirla, which takes its conditions from
 * Kosullar and its template name from Sablon. For the mail it is run with the target "Hazirla",
 * which keeps the printer and the report in the private state until they are used. The hidden
 * Label7 holds the mode, which changes both the conditions and the template.
 */
#include "accounts/DevirCariDokum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>

#include "accounts/DevirliCariDokum.h"
#include "accounts/MailPdf.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/ArrowFocus.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

namespace {

const char* const kMailHint = "Mail Adresini Yazınız";
const char* const kSaveTitle = "Lütfen Bir Dosya İsmi Yazınız";

// "Vade" cycles unticked -> ticked (due date) -> greyed (posting date); while
// "Devir" is ticked every click leaves it greyed.
class DateKindBox : public QCheckBox {
 public:
  // Takes the address of the "Devir" pointer, not its value, because that box is created after
  // this one; the pointer is read at each click.
  DateKindBox(const QString& text, QWidget* parent, QCheckBox** devir) : QCheckBox(text, parent), devir_(devir) {
    setTristate(true);
  }

 protected:
  // Qt asks for the next state when the user clicks or presses space. A setCheckState from code,
  // such as the one in devirChanged, does not pass through here.
  void nextCheckState() override {
    if (*devir_ && (*devir_)->isChecked()) {
      setCheckState(Qt::PartiallyChecked);
      return;
    }
    switch (checkState()) {
      case Qt::Unchecked: setCheckState(Qt::Checked); break;
      case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
      default: setCheckState(Qt::Unchecked); break;
    }
  }

 private:
  QCheckBox** devir_;
};

QLineEdit* codeBox(QWidget* parent, const char* name, bool readOnly = true) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(readOnly);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(L(caption), parent);
  b->setObjectName(L(name));
  return b;
}

}  // namespace

struct TFormDevirCariDokum::Private {
  // The printer and its report of a "Hazirla" run, kept for the mail command.
  std::unique_ptr<DevirliCariDokum> printer;
  // Empty after a "Hazirla" run that found no template, even though the printer is there. Declared
  // after the printer, so it is destroyed before it.
  std::optional<Report> report;
  QString lastMailFile;
  bool currenciesFilled = false;
};

TFormDevirCariDokum::TFormDevirCariDokum(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
  setObjectName(L("FormDevirCariDokum"));
  setWindowTitle(L("Devirli Cari Döküm"));
  // Closing destroys the window, and with it a prepared run still kept in the private state.
  setAttribute(Qt::WA_DeleteOnClose);

  Label7 = new QLabel(this);
  Label7->setObjectName(L("Label7"));
  Label7->hide();

  // Must be null before the date box gets its address: the box tests for null until the real
  // "Devir" box exists.
  CheckBox4 = nullptr;
  CheckBox1 = new DateKindBox(L("Vade"), this, &CheckBox4);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  ComboBox2->addItems({L("Cari"), L("Cari+Çek+Senet")});
  Edit7 = codeBox(this, "Edit7", false);
  CheckBox4 = new QCheckBox(L("Devir"), this);
  CheckBox4->setObjectName(L("CheckBox4"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));

  RadioGroup1 = new QGroupBox(L("Seçim"), this);
  RadioGroup1->setObjectName(L("RadioGroup1"));
  RadioBorclular = new QRadioButton(L("Borçlular"), RadioGroup1);
  RadioAlacaklilar = new QRadioButton(L("Alacaklılar"), RadioGroup1);
  RadioHepsi = new QRadioButton(L("Borçlular - Alacaklılar"), RadioGroup1);
  RadioBorclular->setObjectName(L("RadioBorclular"));
  RadioAlacaklilar->setObjectName(L("RadioAlacaklilar"));
  RadioHepsi->setObjectName(L("RadioHepsi"));
  RadioHepsi->setChecked(true);
  auto* radios = new QVBoxLayout(RadioGroup1);
  for (QRadioButton* r : {RadioBorclular, RadioAlacaklilar, RadioHepsi}) radios->addWidget(r);

  Edit1 = codeBox(this, "Edit1");
  Edit2 = codeBox(this, "Edit2");
  Edit3 = codeBox(this, "Edit3");
  Edit4 = codeBox(this, "Edit4");
  Edit5 = codeBox(this, "Edit5");
  Edit6 = codeBox(this, "Edit6");
  // These boxes show the name and surname that belong to a code, so Tab and Enter pass over them.
  for (QLineEdit* e : {Edit2, Edit3, Edit5, Edit6}) e->setFocusPolicy(Qt::NoFocus);
  Edit8 = codeBox(this, "Edit8", false);
  // The hint is real text in the box, not a placeholder. The event filter clears it when the box
  // gets the focus, and if left there it fails the mail command's address test because it has no
  // "@".
  Edit8->setText(L(kMailHint));
  Edit8->setStyleSheet(L("QLineEdit { background: #ff0000; color: white; }"));
  Edit8->installEventFilter(this);

  BitBtn1 = button(this, "BitBtn1", "Cari Kod Ara");
  BitBtn5 = button(this, "BitBtn5", "Cari Kod Ara");
  BitBtn2 = button(this, "BitBtn2", "&Yazdır (F11)");
  BitBtn6 = button(this, "BitBtn6", "Excel'e Aktar");
  BitBtn7 = button(this, "BitBtn7", "Word'e Aktar");
  BitBtn9 = button(this, "BitBtn9", "PDF Kaydet");
  BitBtn4 = button(this, "BitBtn4", "Rapor Düzenle");
  BitBtn8 = button(this, "BitBtn8", "Mail Gönderimi Yap");
  BitBtn3 = button(this, "BitBtn3", "&Kapat");

  // Layout: criteria on the left, the commands on the right.
  auto* outer = new QHBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid, 1);
  int row = 0;
  // Sets a caption in column 0 and up to three widgets side by side in column 1, then advances the
  // row. That is why a button placed beside the finished line uses row - 1.
  const auto line = [&](const char* caption, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
    if (caption) grid->addWidget(new QLabel(L(caption), this), row, 0);
    auto* cell = new QHBoxLayout;
    for (QWidget* w : {a, b, c})
      if (w) cell->addWidget(w, 1);
    grid->addLayout(cell, row++, 1);
  };
  grid->addWidget(CheckBox1, row, 0);
  line(nullptr, DateTimePicker1, DateTimePicker2);
  line("Tür", ComboBox2);
  line("Özel Kod", Edit7);
  line("Kur", ComboBox1, CheckBox4);
  line("Cari Kod1", Edit1, Edit2, Edit3);
  grid->addWidget(BitBtn1, row - 1, 2);
  line("Cari Kod2", Edit4, Edit5, Edit6);
  grid->addWidget(BitBtn5, row - 1, 2);
  grid->addWidget(RadioGroup1, row++, 1);
  line(nullptr, Edit8);
  grid->setRowStretch(row, 1);
  auto* commands = new QVBoxLayout;
  outer->addLayout(commands);
  for (QPushButton* b : {BitBtn2, BitBtn6, BitBtn7, BitBtn9, BitBtn4, BitBtn8}) commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(BitBtn3);
  RadioGroup1->setMinimumHeight(RadioGroup1->sizeHint().height());
  resize(760, 420);

  // "Vade" is shown in two states, unticked, when the dates are not used at all, and ticked; the
  // greyed state shows "Tarih".
  connect(CheckBox1, &QCheckBox::stateChanged, this,
          [this](int state) { CheckBox1->setText(state == Qt::PartiallyChecked ? L("Tarih") : L("Vade")); });
  connect(CheckBox4, &QCheckBox::toggled, this, [this] { devirChanged(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { BitBtn5Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { run(L("Printer")); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { run(L("Excel")); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { run(L("Word")); });
  connect(BitBtn9, &QPushButton::clicked, this, [this] { run(L("PDF")); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  connect(BitBtn8, &QPushButton::clicked, this, [this] { guard([this] { BitBtn8Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

  installEventFilter(this);
  // findChildren returns the controls that exist at this moment, so this must follow the building
  // of the window. A control created later would miss F5, F11, Escape and Enter handling while it
  // has the focus, unless it passes the key up to the window.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  moveFocusWithArrows(this);
}

TFormDevirCariDokum::~TFormDevirCariDokum() = default;

const DevirliCariDokum* TFormDevirCariDokum::hazirlanan() const { return d->printer.get(); }

QString TFormDevirCariDokum::sonMailDosyasi() const { return d->lastMailFile; }

// The conversion entry is known by its place as the last item: with "Hepsi", two currencies and
// the conversion, index 3 of 4 items gives true. The test for above 0 also turns down an empty
// box, where index -1 would equal count - 1.
bool TFormDevirCariDokum::yerelPara() const {
  return ComboBox1->currentIndex() > 0 && ComboBox1->currentIndex() == ComboBox1->count() - 1;
}

void TFormDevirCariDokum::KurDoldur() {
  // Read before the box is cleared, since clearing it loses the user's choice.
  const QString kept = ComboBox1->currentText();
  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  QStringList items{L("Hepsi")};
  const int field = para.field(L("Kisaltma")).index();
  for (int r = 0; r < para.recordCount(); ++r) items << para.valueAt(r, field).toString();
  // Has to stay the last item, because yerelPara recognizes it by position.
  items << Yerel_Para_Kodu + L(" ye Çevir");
  ComboBox1->clear();
  ComboBox1->addItems(items);
  // The first time the company's working currency, afterwards the user's choice.
  const QString wanted = d->currenciesFilled ? kept : setting(L("Islem_Kur"));
  // A currency that is no longer in the list gives -1, which max turns into 0, "Hepsi".
  ComboBox1->setCurrentIndex(std::max(0, items.indexOf(wanted)));
  d->currenciesFilled = true;
}

void TFormDevirCariDokum::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous show events come from the window system, for instance on restoring a minimized
  // window, and need no new list.
  if (!e->spontaneous()) KurDoldur();
}

void TFormDevirCariDokum::devirChanged() {
  // The carry-forward condition cuts by Tarih, so the rows of the statement must be chosen by the
  // same date. Unticking "Devir" leaves the date box as it is.
  if (CheckBox4->isChecked()) CheckBox1->setCheckState(Qt::PartiallyChecked);
}

bool TFormDevirCariDokum::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit8 && e->type() == QEvent::FocusIn && Edit8->text() == L(kMailHint)) Edit8->clear();
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  // The window sees the keys before its controls.
  const auto inside = [this](QObject* obj) {
    for (auto* w = qobject_cast<QWidget*>(obj); w; w = w->parentWidget())
      if (w == this) return true;
    return false;
  };
  // The keypad flag is masked out so that the Enter of the number pad counts as a plain key. With
  // Shift, Ctrl or Alt held, the key goes on to the control.
  if (!inside(o) || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::eventFilter(o, e);
  switch (k->key()) {
    // F5 opens the picker that belongs to the code box it is pressed in; elsewhere false lets the
    // control have the key.
    case Qt::Key_F5:
      if (o == Edit1)
        guard([this] { BitBtn1Click(); });
      else if (o == Edit4)
        guard([this] { BitBtn5Click(); });
      else
        return false;
      return true;
    case Qt::Key_F11: run(L("Printer")); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (qobject_cast<QPushButton*>(o)) return false;  // a button's Enter presses it
      focusNextChild();
      return true;
    default: return QWidget::eventFilter(o, e);
  }
}

// Writes the chosen code, name and surname into one of the two rows of boxes. Cancelling writes an
// empty map, which blanks that row and so opens that end of the code range; cancelling the first
// picker leaves the second code standing.
void TFormDevirCariDokum::pick(bool first) {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  QLineEdit* const boxes[2][3] = {{Edit1, Edit2, Edit3}, {Edit4, Edit5, Edit6}};
  const auto set = [](QLineEdit* const* b, const QVariantMap& m) {
    b[0]->setText(m.value(L("Cari_Kod")).toString());
    b[1]->setText(m.value(L("Ad")).toString());
    b[2]->setText(m.value(L("Soyad")).toString());
  };
  if (windows::exec(r, &chosen) == QDialog::Accepted) {
    const QVariantMap m = chosen.toMap();
    set(boxes[first ? 0 : 1], m);
    // The first code makes the range that one account.
    if (first) set(boxes[1], m);
  } else {
    set(boxes[first ? 0 : 1], {});
  }
}

void TFormDevirCariDokum::BitBtn1Click() { pick(true); }
void TFormDevirCariDokum::BitBtn5Click() { pick(false); }

// Builds two conditions side by side: W with wParams selects the rows of the statement, D the
// earlier rows summed for the carry-forward. The add helper extends W alone, so a criterion that
// should also hold for the sums has to be appended to D as well. The code range and the special
// code go into W only.
TFormDevirCariDokum::Conditions TFormDevirCariDokum::Kosullar() const {
  Conditions c;
  const auto add = [&c](const QString& cond) { c.W += c.W.isEmpty() ? cond : L(" and ") + cond; };
  const QString mode = Label7->text();

  if (CheckBox1->checkState() != Qt::Unchecked) {
    // Whole days: the last day up to its end, whatever the rows' time.
    const QString col = CheckBox1->checkState() == Qt::PartiallyChecked ? L("Tarih") : L("Vade");
    c.W = col + L(">=:Tarih and ") + col + L("<:Tarih1");
    c.wParams.insert(L("Tarih"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    // The upper limit is the start of the following day and is excluded. For 1 to 31 March the
    // rows run from 1 March 00:00 to before 1 April 00:00, so one of 31 March 23:59 is in, while D
    // takes what lies before 1 March.
    c.wParams.insert(L("Tarih1"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
    c.D = L("Tarih<:Tarih");
  }
  // The sums belong to the account of the group.
  c.D += c.D.isEmpty() ? L("Car_Kod=:Car_Kod") : L(" and Car_Kod=:Car_Kod");
  // Codes, special code and currency are bound, never written into the text.
  if (!Edit1->text().isEmpty()) {
    add(L("Car_Kod>=:Car_Kod1"));
    c.wParams.insert(L("Car_Kod1"), Edit1->text());
  }
  // Each end of the range is tested separately; with one code empty the range is open on that
  // side.
  if (!Edit4->text().isEmpty()) {
    add(L("Car_Kod<=:Car_Kod2"));
    c.wParams.insert(L("Car_Kod2"), Edit4->text());
  }
  if (!Edit7->text().isEmpty()) {
    add(L("Ozel_Kod=:Ozel_Kod"));
    c.wParams.insert(L("Ozel_Kod"), Edit7->text());
  }
  // Taken before the kind is added: D gets the kind only when W already held a criterion. While
  // "Devir" is ticked, clicks keep the date box greyed, so W then begins with the date range and D
  // does get it.
  const bool wasEmpty = c.W.isEmpty();
  // The second choice adds cheques and notes, limited to those whose Portfoy is listed with Tur
  // 'P'. The outer parentheses keep the alternatives together when add joins them to other
  // criteria with "and".
  const QString kind = ComboBox2->currentText() == L("Cari")
                           ? L("Tur='Cari'")
                           : L("(Tur='Cari' or (Tur='Çek' and GCari.Portfoy in (Select Portfoy From Portfoy Where "
                               "Tur='P')) or (Tur='Senet' and GCari.Portfoy in (Select Portfoy From Portfoy Where "
                               "Tur='P')))");
  add(kind);
  if (!wasEmpty) c.D += L(" and ") + kind;
  // Tests the debit or credit of each single ledger row, not the balance of the account. With the
  // third button neither condition is added.
  if (RadioBorclular->isChecked()) {
    add(L("Borc>0"));
    c.D += L(" and Borc>0");
  } else if (RadioAlacaklilar->isChecked()) {
    add(L("Alacak>0"));
    c.D += L(" and Alacak>0");
  }
  // "Muavin" keeps the rows of kind 'M' and drops 'K'; the other modes do the reverse.
  const QString kayit = mode == L("Muavin") ? L("Kayit_Tur<>'K'") : L("Kayit_Tur<>'M'");
  add(kayit);
  c.D += L(" and ") + kayit;
  // Neither "Hepsi" nor the conversion entry is a currency code, so both leave Doviz unrestricted.
  if (ComboBox1->currentIndex() > 0 && !yerelPara()) {
    add(L("Doviz=:Doviz"));
    c.wParams.insert(L("Doviz"), ComboBox1->currentText());
    c.D += L(" and Doviz=:Doviz");
  }
  return c;
}

// W holds at least the kind and Kayit_Tur conditions, so "Where" is not left bare. Converted rows
// are ordered by account across currencies, the others by currency first; Kayit_No settles the
// order of rows with an equal date key.
QString TFormDevirCariDokum::ExtreSql(const Conditions& c) const {
  return L("Select * From GCari\nWhere ") + c.W +
         (yerelPara() ? L("\nOrder By Car_Kod,") : L("\nOrder By Doviz,Car_Kod,")) + Dialect::orderKey(L("Tarih")) +
         L(",Kayit_No");
}

// The order of the tests decides: conversion comes first, so "Muavin" with conversion gives
// "TLExtra". "Devir" counts only without conversion and outside both modes; "Muavin" in a single
// currency gives "Muavin" whether it is ticked or not.
QString TFormDevirCariDokum::Sablon() const {
  const QString mode = Label7->text();
  if (yerelPara()) return mode == L("Adat") ? L("TLAdat") : L("TLExtra");
  if (mode == L("Adat")) return L("Adat");
  if (mode == L("Muavin")) return L("Muavin");
  return CheckBox4->isChecked() ? L("Devirli_Extra") : L("Extra");
}

// Returns true once the target has been served, which for "Hazirla" means that the rows are kept,
// with or without a report. A missing currency choice, a cancelled file dialog, a missing
// template, a failed export or an unknown target gives false.
bool TFormDevirCariDokum::Extre_Hazirla(const QString& Hedef) {
  const Conditions c = Kosullar();
  // With "Hepsi" D has no Doviz condition, so the carried sums would run over every currency of an
  // account.
  if (CheckBox4->isChecked() && ComboBox1->currentIndex() == 0) {
    dialogs::warning(L("Döviz Türünü Belirlemeden İşlem Yapamazsınız...!"), L("Cari"));
    ComboBox1->setFocus();
    return false;
  }
  // The earlier run is dropped first, so if building the new one throws, hazirlanan does not
  // return outdated rows.
  d->printer.reset();
  d->report.reset();
  auto printer = std::make_unique<DevirliCariDokum>(DataModule1->ADOZNT);
  printer->yerelPara = yerelPara();
  printer->devir = CheckBox4->isChecked() ? 56 : 0;
  printer->adat = true;
  // The carry-forward and the statement are both handed over before open, which works from them.
  if (printer->devir > 0) printer->setCarryForward(c.D, c.dParams);
  printer->setStatement(ExtreSql(c), c.wParams);
  printer->open();

  // A missing template does not end the run yet: "Hazirla" still hands over its rows, and the
  // other targets stop further down.
  std::optional<Report> report = DevirliCariDokum::loadTemplate(Sablon());
  if (report) printer->fill(*report);
  // Prepared rows stay with the caller, with the report when there is a template.
  if (Hedef == L("Hazirla")) {
    d->printer = std::move(printer);
    d->report = std::move(report);
    return true;
  }
  if (!report) {
    dialogs::warning(Sablon() + L(" rapor şablonu bulunamadı."), L("Cari"));
    return false;
  }
  if (Hedef == L("Printer")) {
    report->preview(this);
    return true;
  }
  // Word gets the report's plain text, the one text form the report layer writes.
  struct Target {
    const char* name;
    const char* filter;
    const char* ext;
  };
  static const Target targets[] = {{"Word", "Word Dosyaları (*.TXT)|*.TXT", ".TXT"},
                                   {"Excel", "Excel Dosyaları (*.CSV)|*.CSV", ".CSV"},
                                   {"PDF", "PDF Dosyaları (*.PDF)|*.PDF", ".PDF"}};
  for (const Target& t : targets) {
    if (Hedef != L(t.name)) continue;
    std::optional<QString> file = dialogs::saveFileName(L(kSaveTitle), QString(), L(t.filter));
    if (!file) return false;
    // The extension is added only when the name has none: "liste" becomes "liste.CSV" for Excel,
    // but "liste.v2" stays, because "v2" counts as a suffix.
    if (QFileInfo(*file).suffix().isEmpty()) *file += L(t.ext);
    const bool ok = Hedef == L("Word")    ? report->exportText(*file)
                    : Hedef == L("Excel") ? report->exportCsv(*file)
                                          : report->exportPdf(*file);
    if (!ok) dialogs::error(report->errorString(), L("Cari"));
    return ok;
  }
  return false;
}

// A database error while building reaches the user as every command's does.
void TFormDevirCariDokum::run(const QString& hedef) {
  guard([this, hedef] { Extre_Hazirla(hedef); });
}

void TFormDevirCariDokum::BitBtn4Click() {
  // The statement's own template, whatever the mode.
  const QString name = yerelPara() ? L("TLExtra") : CheckBox4->isChecked() ? L("Devirli_Extra") : L("Extra");
  std::optional<Report> report = DevirliCariDokum::loadTemplate(name);
  if (!report) {
    dialogs::warning(name + L(" rapor şablonu bulunamadı."), L("Cari"));
    return;
  }
  // A shipped template is saved as the company's own.
  const QString folder = setting(L("Fatura_Yol"));
  // A path beginning with ":" lies in the program's Qt resources, which cannot be written, so the
  // report is given a file in the company's folder before the designer opens. With no folder set
  // it keeps its name.
  if (report->fileName().startsWith(QLatin1Char(':')) && !folder.isEmpty())
    report->setFileName(Report::templatePath(folder, name + L(".kreport")));
  report->design(this);
}

// The tests that need no statement come first, so a wrong account, setting or address is reported
// before rows are read.
bool TFormDevirCariDokum::BitBtn8Click() {
  const QString caption = L("Mail Gönderim");
  // Picking the first code also fills the second, so a single choice there already meets this
  // test.
  if (Edit1->text().isEmpty() || Edit1->text() != Edit4->text()) {
    dialogs::warning(L("Mail Gönderim İşlemini Tek Bir Hesap İçin Yapabilirsiniz"), caption);
    return false;
  }
  const QString settingsMissing = L("Mail Gönderim Ayarlarınız Yapılmamış Olabilir");
  // A true result is the refusal here: it stops the mail with the warning about the settings.
  if (DataModule1->Mail_Ayar_Kont()) {
    dialogs::warning(settingsMissing, caption);
    return false;
  }
  const QString address = Edit8->text().trimmed();
  if (address.isEmpty() || !address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.'))) {
    dialogs::warning(L("Mail Gönderim İçin Mail Adresini Girmelisiniz...!"), caption);
    return false;
  }
  // The PDF is the statement the preview shows, from the same template; with
  // no template there is nothing to mail.
  if (!DevirliCariDokum::loadTemplate(Sablon())) {
    dialogs::warning(settingsMissing, caption);
    return false;
  }
  const QString file = mailPdfFile(L("-EXTRE-BALMO-TICARI-"), address);
  if (!Extre_Hazirla(L("Hazirla"))) return false;
  std::optional<Report> report = std::move(d->report);
  // Moving out of an optional leaves it holding a moved-from report, so it has to be emptied
  // explicitly.
  d->report.reset();
  // Keeps the printer alive while the PDF is made and mailed, and drops it on each way out, so
  // hazirlanan gives null after this command has got this far.
  const auto release = qScopeGuard([this] { d->printer.reset(); });
  // Tested again because Extre_Hazirla loads the template anew and reports success even without
  // one.
  if (!report) {
    dialogs::warning(settingsMissing, caption);
    return false;
  }
  // Recorded before the sending, so sonMailDosyasi names this file even when mailPdf returns
  // false.
  d->lastMailFile = file;
  return mailPdf(*report, file, L("Hesap Extresi"), address);
}
