/*
 * Shows the migration tool: a dialog with buttons that start one job or a chain of them, a login
 * dialog for SQL Server sources, and helpers that repair and pad text. A click first asks for its
 * source, then reads the kind box it needs, and hands the jobs to runJobs, which locks the window,
 * adds up what was written and passed over, and reports at the end. Cancelling a question ends the
 * click before a run starts. While running_ is set, clicks on the job buttons do nothing and the
 * window stays open.
 */
#include "import/Morva_Covert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCodec>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "import/ImportUnits.h"
#include "import/Migration.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

// A byte of code page 1254 as a character and back. Bytes the code page
// leaves unassigned travel as private-use characters, which upper-casing
// leaves alone, so every byte comes back as it was.
constexpr ushort kMvcUnassigned = 0xF700;

// Decodes one byte at a time, so the text has one character per byte. A byte the codec has no
// character for becomes 0xF700 plus its value; 0x81 would travel as U+F781.
QString mvcDecode(const QByteArray& bytes) {
  static QTextCodec* const codec = QTextCodec::codecForName("Windows-1254");
  QString out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const QString c = codec->toUnicode(&b, 1);
    if (c.size() == 1 && c[0] != QChar::ReplacementCharacter)
      out += c;
    else
      out += QChar(ushort(kMvcUnassigned + uchar(b)));
  }
  return out;
}

QByteArray mvcEncode(const QString& text) {
  static QTextCodec* const codec = QTextCodec::codecForName("Windows-1254");
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // Tested before the codec is asked, which has no byte for these characters. U+F781 gives
    // 0xF781 - 0xF700 = 0x81 again.
    if (c.unicode() >= kMvcUnassigned && c.unicode() <= kMvcUnassigned + 0xFF)
      out += char(c.unicode() - kMvcUnassigned);
    else
      out += codec->fromUnicode(QString(c));
  }
  return out;
}

}  // namespace

// Rewrites single bytes in two passes, one on each side of the upper-casing, and returns text
// without spaces at either end. A byte 0x81 shows the path: the first pass leaves it, it is
// decoded, upper-cased and encoded back to 0x81, and the second pass turns it into 0xDC.
QString TFormMorva_Conv::Metin_Duzelt(const QByteArray& text) {
  QByteArray b = text;
  // These three are replaced before the upper-casing. An 'i' therefore ends as 0xDD, whichever
  // capital the upper-casing would have chosen for it.
  for (char& c : b) {
    if (uchar(c) == 0x8D) c = char(0x49);
    else if (c == 'i') c = char(0xDD);
    else if (uchar(c) == 0x9F) c = char(0xDE);
  }
  b = mvcEncode(turkish::toUpper(mvcDecode(b)).trimmed());
  for (char& c : b) {
    switch (uchar(c)) {
      case 0xFD: c = char(0x49); break;
      case 0x98: c = char(0xDD); break;
      case 0x9E: c = char(0xDE); break;
      // 0x8A stands beside 0x9A because in code page 1254 they are the capital and the small form
      // of one letter, Š and š, so upper-casing can turn 0x9A into 0x8A.
      case 0x9A: case 0x8A: case 0x81: c = char(0xDC); break;
      case 0xA7: case 0xA6: c = char(0xD0); break;
      case 0x99: c = char(0xD6); break;
      case 0x80: c = char(0xC7); break;
      default: break;
    }
  }
  return mvcDecode(b);
}

// Puts zeros in front until the text has width characters: "7" with width 3 gives "007". A longer
// text comes back whole, and an empty one becomes all zeros.
QString TFormMorva_Conv::Sifir_Doldur(const QString& text, int width) {
  return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

namespace {

const QString kMvcLoginCaption = QStringLiteral("SQL Server Bağlantısı");

QLineEdit* mvcEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

QPushButton* mvcButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(true);  // Enter presses the button that has the focus
  return b;
}

QComboBox* mvcKinds(QWidget* parent, const char* name, const QStringList& kinds, const QString& initial) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->addItems(kinds);
  // Selects the entry equal to initial. The box is not editable, so a text missing from kinds
  // would leave the first entry selected.
  c->setCurrentText(initial);
  return c;
}

// A refusal of the login dialog: said, and the focus on the box to fill.
void mvcRefuse(QLineEdit* box, const QString& text) {
  dialogs::warning(text, kMvcLoginCaption);
  box->setFocus();
}

}  // namespace

// ---------------------------------------------------------------------------
// MigrationLoginDialog

MigrationLoginDialog::MigrationLoginDialog(const QString& what, bool withTable, QWidget* parent)
    : QDialog(parent), withTable_(withTable) {
  setObjectName(QStringLiteral("MigrationLoginDialog"));
  setWindowTitle(kMvcLoginCaption);
  auto* heading = new QLabel(what, this);
  heading->setObjectName(QStringLiteral("whatLabel"));
  server = mvcEdit(this, "server");
  catalogue = mvcEdit(this, "catalogue");
  user = mvcEdit(this, "user");
  password = mvcEdit(this, "password");
  password->setEchoMode(QLineEdit::Password);
  table = mvcEdit(this, "table");
  okButton = mvcButton(this, "okButton", QStringLiteral("Tamam"));
  cancelButton = mvcButton(this, "cancelButton", QStringLiteral("İptal"));
  // Enter in one of the boxes presses this button. When İptal has the focus, Enter presses İptal
  // instead, as both are auto-default.
  okButton->setDefault(true);

  auto* form = new QFormLayout;
  const auto row = [&](const QString& caption, QLineEdit* box) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(box);
    form->addRow(label, box);
  };
  row(QStringLiteral("&Sunucu"), server);
  row(QStringLiteral("&Katalog"), catalogue);
  row(QStringLiteral("K&ullanıcı"), user);
  row(QStringLiteral("Şi&fre"), password);
  // The table box exists either way. Without a form row it is a child of the dialog outside the
  // layout, so it is hidden; otherwise it would lie over the top left corner.
  if (withTable)
    row(QStringLiteral("&Tablo"), table);
  else
    table->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading);
  v->addLayout(form);
  v->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, [this] { guard([this] { accept(); }); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  server->setFocus();
}

// Closes the dialog only when the needed boxes are filled. The first empty one, in the order
// shown, gets the warning and the focus, and the dialog stays open because QDialog::accept is not
// reached. Spaces alone count as empty. User and password may be left empty, and the table is
// checked only when it was asked for.
void MigrationLoginDialog::accept() {
  if (server->text().trimmed().isEmpty()) return mvcRefuse(server, QStringLiteral("Sunucu Adı Boş Olamaz...!"));
  if (catalogue->text().trimmed().isEmpty()) return mvcRefuse(catalogue, QStringLiteral("Katalog Adı Boş Olamaz...!"));
  if (withTable_ && table->text().trimmed().isEmpty())
    return mvcRefuse(table, QStringLiteral("Tablo Adı Boş Olamaz...!"));
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// TFormMorva_Conv

TFormMorva_Conv::TFormMorva_Conv(QWidget* parent)
    : QDialog(parent), Label1(new QLabel(this)), openSqlServer(openSqlServerSource) {
  setObjectName(QStringLiteral("FormMorva_Conv"));
  setWindowTitle(QStringLiteral("FormMorva_Conv"));
  // With CustomizeWindowHint only the hints named here apply, so the title bar has a title and a
  // close button but none to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setMinimumWidth(120);

  // Groups with an access key each (Alt+letter puts the focus on the group's
  // first button), the buttons in two columns, made in the order Tab walks.
  auto* v = new QVBoxLayout(this);
  // Takes the addresses of the button members because the buttons do not exist yet: each is made
  // here, stored in its member and placed. The columns fill row by row, so the third button (i =
  // 2) goes to row 1, column 0.
  const auto group = [&](const QString& title, const char* name,
                         std::initializer_list<std::pair<QPushButton**, std::pair<const char*, QString>>> buttons) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(box);
    int i = 0;
    for (const auto& [member, nameAndCaption] : buttons) {
      *member = mvcButton(box, nameAndCaption.first, nameAndCaption.second);
      grid->addWidget(*member, i / 2, i % 2);
      ++i;
    }
    v->addWidget(box);
  };
  group(QStringLiteral("&Toplu Aktarımlar"), "wholeGroup",
        {{&BitBtn12, {"BitBtn12", QStringLiteral("Üretim Sistemi: Tümünü Aktar")}},
         {&BitBtn7, {"BitBtn7", QStringLiteral("Stok Defteri: Tümünü Aktar")}},
         {&BitBtn6, {"BitBtn6", QStringLiteral("STODYO+AMATOR")}},
         {&Button5, {"Button5", QStringLiteral("Toplu Aktar")}}});
  group(QStringLiteral("Kart&lar"), "cardsGroup",
        {{&BitBtn13, {"BitBtn13", QStringLiteral("Üretim Sistemi: Firmalar")}},
         {&BitBtn17, {"BitBtn17", QStringLiteral("Üretim Sistemi: Emtea İşaretleri")}},
         {&Button1, {"Button1", QStringLiteral("DOS Sistemi: Firmalar")}},
         {&Button2, {"Button2", QStringLiteral("DOS Sistemi: Stoklar")}},
         {&BitBtn4, {"BitBtn4", QStringLiteral("Kaydı Bozulan Stokları TEspit Et")}},
         {&BitBtn8, {"BitBtn8", QStringLiteral("Stok Defteri: Müşteriler")}},
         {&BitBtn3, {"BitBtn3", QStringLiteral("Tablo2 Carileri Aktar")}},
         {&BitBtn2, {"BitBtn2", QStringLiteral("Müşterileri Aktar")}},
         {&BitBtn16, {"BitBtn16", QStringLiteral("Üye Listesi")}},
         {&BitBtn20, {"BitBtn20", QStringLiteral("Muhasebe Programı: Cariler")}}});
  group(QStringLiteral("&Faturalar"), "invoicesGroup",
        {{&BitBtn14, {"BitBtn14", QStringLiteral("Üretim Sistemi: Alış Faturaları")}},
         {&BitBtn18, {"BitBtn18", QStringLiteral("Üretim Sistemi: Satış Faturaları")}},
         {&Button3, {"Button3", QStringLiteral("Geçmiş Stodya Aktarımı")}},
         {&BitBtn5, {"BitBtn5", QStringLiteral("GEÇMİŞ AMATOR KAYIT")}},
         {&BitBtn9, {"BitBtn9", QStringLiteral("Stok Defteri: Alış ve Satış Faturaları")}},
         {&BitBtn10, {"BitBtn10", QStringLiteral("Stok Defteri: Satış Faturaları")}},
         {&BitBtn11, {"BitBtn11", QStringLiteral("Dış Program: Satış Aktarım Tablosu")}}});
  group(QStringLiteral("Fişler ve &Dekontlar"), "slipsGroup",
        {{&BitBtn15, {"BitBtn15", QStringLiteral("Üretim Sistemi: Üretim Fişleri")}},
         {&BitBtn19, {"BitBtn19", QStringLiteral("Yıl Sonu Devirleri")}},
         {&BitBtn21, {"BitBtn21", QStringLiteral("Kalan Stokları Devret")}},
         {&Button4, {"Button4", QStringLiteral("CARİ AKTAR")}}});

  auto* kinds = new QGroupBox(QStringLiteral("Seçenekler"), this);
  kinds->setObjectName(QStringLiteral("kindsGroup"));
  auto* kindForm = new QFormLayout(kinds);
  // A job receives the text of the chosen entry, not its position, so the entries are the kind
  // constants themselves and not captions of their own.
  const QStringList invoiceKinds{Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Faturali_Alis,
                                 Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Alis_Iade};
  invoiceKind = mvcKinds(kinds, "invoiceKind", invoiceKinds, Islem_Faturali_Toptan_Satis);
  ledgerPurchaseKind = mvcKinds(kinds, "ledgerPurchaseKind", invoiceKinds, Islem_Faturali_Alis);
  voucherKind = mvcKinds(kinds, "voucherKind", {Islem_Cari_Alacaklandir, Islem_Cari_Borclandir}, Islem_Cari_Borclandir);
  const auto kindRow = [&](const QString& caption, QComboBox* box) {
    auto* label = new QLabel(caption, kinds);
    label->setBuddy(box);
    kindForm->addRow(label, box);
  };
  kindRow(QStringLiteral("&Geçmiş Kayıtların ve Dış Programın Fatura Türü"), invoiceKind);
  kindRow(QStringLiteral("Stok Defteri &Alışlarının Fatura Türü"), ledgerPurchaseKind);
  kindRow(QStringLiteral("CARİ AKTAR Dekont Tü&rü"), voucherKind);
  v->addWidget(kinds);

  closeButton = mvcButton(this, "closeButton", QStringLiteral("&Kapat"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label1);
  bottom->addStretch(1);
  bottom->addWidget(closeButton);
  v->addLayout(bottom);

  // Connects a button to its handler. running_ is read at each click, not when connecting, so a
  // click during a run is dropped. What a job throws passes through runJobs and reaches guard
  // here.
  const auto on = [this](QPushButton* b, void (TFormMorva_Conv::*click)()) {
    connect(b, &QPushButton::clicked, this, [this, click] {
      if (!running_) guard([this, click] { (this->*click)(); });
    });
  };
  on(BitBtn12, &TFormMorva_Conv::BitBtn12Click);
  on(BitBtn7, &TFormMorva_Conv::BitBtn7Click);
  on(BitBtn6, &TFormMorva_Conv::BitBtn6Click);
  // Button5 shares the handler of BitBtn6, so both start the same two jobs.
  on(Button5, &TFormMorva_Conv::BitBtn6Click);
  on(BitBtn13, &TFormMorva_Conv::BitBtn13Click);
  on(BitBtn17, &TFormMorva_Conv::BitBtn17Click);
  on(Button1, &TFormMorva_Conv::Button1Click);
  on(Button2, &TFormMorva_Conv::Button2Click);
  on(BitBtn4, &TFormMorva_Conv::BitBtn4Click);
  on(BitBtn8, &TFormMorva_Conv::BitBtn8Click);
  on(BitBtn3, &TFormMorva_Conv::BitBtn3Click);
  on(BitBtn2, &TFormMorva_Conv::BitBtn2Click);
  on(BitBtn16, &TFormMorva_Conv::BitBtn16Click);
  on(BitBtn20, &TFormMorva_Conv::BitBtn20Click);
  on(BitBtn14, &TFormMorva_Conv::BitBtn14Click);
  on(BitBtn18, &TFormMorva_Conv::BitBtn18Click);
  on(Button3, &TFormMorva_Conv::Button3Click);
  on(BitBtn5, &TFormMorva_Conv::BitBtn5Click);
  on(BitBtn9, &TFormMorva_Conv::BitBtn9Click);
  on(BitBtn10, &TFormMorva_Conv::BitBtn10Click);
  on(BitBtn11, &TFormMorva_Conv::BitBtn11Click);
  on(BitBtn15, &TFormMorva_Conv::BitBtn15Click);
  on(BitBtn19, &TFormMorva_Conv::BitBtn19Click);
  on(BitBtn21, &TFormMorva_Conv::BitBtn21Click);
  on(Button4, &TFormMorva_Conv::Button4Click);
  // The pointer names QDialog::reject, but the slot is virtual, so the click reaches the reject
  // below and its check.
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

  BitBtn12->setFocus();
}

TFormMorva_Conv::~TFormMorva_Conv() = default;

// The buttons setRunning disables during a run. A new job button has to be added here as well, or
// it stays enabled while a run is on.
QList<QPushButton*> TFormMorva_Conv::jobButtons() const {
  return {BitBtn12, BitBtn7,  BitBtn6,  Button5,  BitBtn13, BitBtn17, Button1,  Button2, BitBtn4,
          BitBtn8,  BitBtn3,  BitBtn2,  BitBtn16, BitBtn20, BitBtn14, BitBtn18, Button3, BitBtn5,
          BitBtn9,  BitBtn10, BitBtn11, BitBtn15, BitBtn19, BitBtn21, Button4};
}

// Esc and closeButton arrive here. During a run they do nothing, because the run is a call on this
// window and uses its label, buttons and jobs until it returns.
void TFormMorva_Conv::reject() {
  if (!running_) QDialog::reject();
}

// The close button of the title bar comes this way; an ignored event leaves the window open.
void TFormMorva_Conv::closeEvent(QCloseEvent* event) {
  if (running_) return event->ignore();
  QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Sources

std::unique_ptr<ImportSource> TFormMorva_Conv::askAccessFile(const QString& what, const QString& defaultName) {
  const std::optional<QString> path =
      dialogs::openFileName(what, QDir(QDir::homePath()).filePath(defaultName),
                            QStringLiteral("Access Dosyaları (*.mdb)|*.mdb|Tüm Dosyalar (*.*)|*.*"));
  // abortOperation must leave by an exception, as *path is read right after it. The click handlers
  // ask for their sources before runJobs, so giving up here has written nothing.
  if (!path || path->isEmpty()) abortOperation();
  return openAccessSource(*path);
}

// The DOS system's tables: a folder of its .dbf files, or of .csv files
// exported from them when it holds no .dbf file.
std::unique_ptr<ImportSource> TFormMorva_Conv::askDosTables() {
  const std::optional<QString> folder =
      dialogs::chooseFolder(QStringLiteral("DOS Sistemi Tablolarının Klasörünü Seçiniz"), QDir::homePath());
  if (!folder || folder->isEmpty()) abortOperation();
  const QDir dir(*folder);
  // The .dbf files win when the folder holds both kinds. QDir matches these patterns without
  // regard to case, so a name ending in .DBF is found too.
  if (!dir.entryList({QStringLiteral("*.dbf")}, QDir::Files).isEmpty()) return openDbaseSource(*folder);
  if (!dir.entryList({QStringLiteral("*.csv")}, QDir::Files).isEmpty()) return openCsvSource(*folder);
  throw UserError(
      QStringLiteral("%1 klasöründe .dbf ya da .csv dosyası yok...!").arg(QDir::toNativeSeparators(*folder)),
      windowTitle());
}

// The login is typed for this run and forgotten with the dialog; the
// password goes to the connection only.
std::unique_ptr<ImportSource> TFormMorva_Conv::askCatalogue(const QString& what, QString* table) {
  // The table pointer is both question and answer: null shows no table box, otherwise the box must
  // be filled and its text is stored through the pointer.
  MigrationLoginDialog login(what, table != nullptr, this);
  if (dialogs::exec(login) != QDialog::Accepted) abortOperation();
  if (table) *table = login.table->text().trimmed();
  QString password = login.password->text();
  login.password->clear();
  // Server, catalogue and user lose the spaces at either end, while the password goes on exactly
  // as typed. openSqlServer is a member that the constructor sets to openSqlServerSource.
  std::unique_ptr<ImportSource> source = openSqlServer(
      login.server->text().trimmed(), login.catalogue->text().trimmed(), login.user->text().trimmed(), password);
  password.fill(QLatin1Char(' '));
  return source;
}

// The click handlers read the kind before the run starts and keep a copy, so a run works with one
// kind from beginning to end.
QString TFormMorva_Conv::invoiceKindText() const { return invoiceKind->currentText(); }
QString TFormMorva_Conv::ledgerPurchaseKindText() const { return ledgerPurchaseKind->currentText(); }
QString TFormMorva_Conv::voucherKindText() const { return voucherKind->currentText(); }

// ---------------------------------------------------------------------------
// Runs

void TFormMorva_Conv::setRunning(bool running) {
  running_ = running;
  // Noted before the buttons are disabled, because Qt takes the focus off a widget that is
  // disabled. The result is null when the focus was not on a push button.
  if (running) runFrom_ = qobject_cast<QPushButton*>(QApplication::focusWidget());
  for (QPushButton* b : jobButtons()) b->setEnabled(!running);
  for (QWidget* w : std::initializer_list<QWidget*>{invoiceKind, ledgerPurchaseKind, voucherKind, closeButton})
    w->setEnabled(!running);
  // Comes after the enabling, since a disabled button cannot take the focus. Nothing is done for a
  // hidden window or when no button was noted.
  if (!running && runFrom_ && isVisible()) runFrom_->setFocus();
}

// The label repaints at once; pending paints go through so the windows a job
// drives show what it wrote, but no key or click is taken meanwhile.
void TFormMorva_Conv::showProgress(int total, int at) {
  // The total stands first: the seventh of 120 rows shows as 120/7.
  Label1->setText(QStringLiteral("%1/%2").arg(total).arg(at));
  Label1->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs body between locking and unlocking the window, within this one call. A call made during a
// run returns at once. When a job throws, the window is unlocked, neither closing message appears
// and the exception goes on to the caller.
void TFormMorva_Conv::runJobs(const std::function<void(const MigrationRun&)>& body) {
  if (running_) return;
  MigrationTally tally;
  {
    // A document window the jobs opened and closed took the activation:
    // the tool takes it back, the focus on the button, after the run.
    const dialogs::FocusKeeper keep(this);
    setRunning(true);
    // Unlocks the window in its destructor, so also when body throws. It is made after keep and
    // therefore destroyed before it: the buttons are enabled again by the time keep ends.
    struct Done {
      TFormMorva_Conv* w;
      ~Done() { w->setRunning(false); }
    } done{this};
    MigrationRun run{[this](int total, int at) { showProgress(total, at); }, this};
    // The jobs of a chain share this run and its tally, so the sums cover the whole chain and not
    // just the last job.
    run.tally = &tally;
    body(run);
  }
  // A run that found everything written before says so once, whatever
  // number of jobs it ran.
  if (tally.written == 0 && tally.skipped > 0) dialogs::information(QStringLiteral("Bu kaynak daha önce aktarılmış."));
  dialogs::information(QStringLiteral("İşlem Bitti"));
}

// ---------------------------------------------------------------------------
// The buttons

namespace {
const QString kMvcProduction = QStringLiteral("Üretim sisteminin kataloğu");
const QString kMvcLedger = QStringLiteral("Stok defteri programının kataloğu ve hareket tablosu");
const QString kMvcAccounts = QStringLiteral("Muhasebe programının kataloğu");
}  // namespace

// Both sources are asked for first, so cancelling the second question leaves nothing half done.
// The jobs run in the order listed, and one that throws keeps the later ones from starting; what
// was written before it stays, and a new run passes over the keys already recorded.
void TFormMorva_Conv::BitBtn12Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcProduction);
  const std::unique_ptr<ImportSource> balances =
      askAccessFile(QStringLiteral("Yıl Sonu Devir Dosyasını Seçiniz"), QStringLiteral("Devir.mdb"));
  runJobs([&](const MigrationRun& run) {
    jobs.productionItems(*catalogue, run);
    jobs.productionFirms(*catalogue, run);
    jobs.productionPurchases(*catalogue, run);
    jobs.productionSlips(*catalogue, run);
    jobs.productionSales(*catalogue, run);
    jobs.productionItemMarks(*catalogue, run);
    jobs.yearEndBalances(*balances, run);
  });
}

// One login serves all four jobs, and the table name typed there goes to each of them. The
// purchase kind goes to ledgerPurchases alone.
void TFormMorva_Conv::BitBtn7Click() {
  QString table;
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcLedger, &table);
  const QString kind = ledgerPurchaseKindText();
  runJobs([&](const MigrationRun& run) {
    jobs.ledgerItems(*catalogue, table, run);
    jobs.ledgerCustomers(*catalogue, table, run);
    jobs.ledgerPurchases(*catalogue, table, kind, run);
    jobs.ledgerSales(*catalogue, table, run);
  });
}

// One folder and one invoice kind serve both jobs, so the two histories cannot get different kinds
// in the same run.
void TFormMorva_Conv::BitBtn6Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  const QString kind = invoiceKindText();
  runJobs([&](const MigrationRun& run) {
    jobs.dosSalesHistory(*tables, kind, run);
    jobs.dosAmateurHistory(*tables, kind, run);
  });
}

void TFormMorva_Conv::BitBtn13Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcProduction);
  runJobs([&](const MigrationRun& run) { jobs.productionFirms(*catalogue, run); });
}

void TFormMorva_Conv::BitBtn17Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcProduction);
  runJobs([&](const MigrationRun& run) { jobs.productionItemMarks(*catalogue, run); });
}

// A folder without .dbf or .csv files makes askDosTables throw, so the run does not start and no
// closing message appears.
void TFormMorva_Conv::Button1Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  runJobs([&](const MigrationRun& run) { jobs.dosFirms(*tables, run); });
}

void TFormMorva_Conv::Button2Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  runJobs([&](const MigrationRun& run) { jobs.dosItems(*tables, run); });
}

void TFormMorva_Conv::BitBtn4Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  runJobs([&](const MigrationRun& run) { jobs.dosMissingItems(*tables, run); });
}

void TFormMorva_Conv::BitBtn8Click() {
  QString table;
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcLedger, &table);
  runJobs([&](const MigrationRun& run) { jobs.ledgerCustomers(*catalogue, table, run); });
}

// The file name is only what the dialog proposes; the user may choose another file, and the job
// reads whichever was chosen.
void TFormMorva_Conv::BitBtn3Click() {
  const std::unique_ptr<ImportSource> file =
      askAccessFile(QStringLiteral("Cari Dosyasını Seçiniz"), QStringLiteral("BalmoStok.mdb"));
  runJobs([&](const MigrationRun& run) { jobs.accessCustomers(*file, run); });
}

void TFormMorva_Conv::BitBtn2Click() {
  const std::unique_ptr<ImportSource> file =
      askAccessFile(QStringLiteral("Unvan Dosyasını Seçiniz"), QStringLiteral("UnvMorva1.mdb"));
  runJobs([&](const MigrationRun& run) { jobs.titleCustomers(*file, run); });
}

void TFormMorva_Conv::BitBtn16Click() {
  const std::unique_ptr<ImportSource> file =
      askAccessFile(QStringLiteral("Üye Listesi Dosyasını Seçiniz"), QStringLiteral("Uyeler.mdb"));
  runJobs([&](const MigrationRun& run) { jobs.members(*file, run); });
}

void TFormMorva_Conv::BitBtn20Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcAccounts);
  runJobs([&](const MigrationRun& run) { jobs.accountsCustomers(*catalogue, run); });
}

void TFormMorva_Conv::BitBtn14Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcProduction);
  runJobs([&](const MigrationRun& run) { jobs.productionPurchases(*catalogue, run); });
}

void TFormMorva_Conv::BitBtn18Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcProduction);
  runJobs([&](const MigrationRun& run) { jobs.productionSales(*catalogue, run); });
}

void TFormMorva_Conv::Button3Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  const QString kind = invoiceKindText();
  runJobs([&](const MigrationRun& run) { jobs.dosSalesHistory(*tables, kind, run); });
}

void TFormMorva_Conv::BitBtn5Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  const QString kind = invoiceKindText();
  runJobs([&](const MigrationRun& run) { jobs.dosAmateurHistory(*tables, kind, run); });
}

// The last two jobs of BitBtn7Click, purchases and then sales, without the item and customer jobs
// that go before them there.
void TFormMorva_Conv::BitBtn9Click() {
  QString table;
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcLedger, &table);
  const QString kind = ledgerPurchaseKindText();
  runJobs([&](const MigrationRun& run) {
    jobs.ledgerPurchases(*catalogue, table, kind, run);
    jobs.ledgerSales(*catalogue, table, run);
  });
}

// No kind is read, since ledgerSales takes none; the choice in ledgerPurchaseKind has no effect
// here.
void TFormMorva_Conv::BitBtn10Click() {
  QString table;
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcLedger, &table);
  runJobs([&](const MigrationRun& run) { jobs.ledgerSales(*catalogue, table, run); });
}

// Takes its kind from invoiceKind, the box the DOS history jobs read too, and not from
// ledgerPurchaseKind.
void TFormMorva_Conv::BitBtn11Click() {
  const std::unique_ptr<ImportSource> file =
      askAccessFile(QStringLiteral("Satış Aktarım Dosyasını Seçiniz"), QStringLiteral("SatisAktarim.mdb"));
  const QString kind = invoiceKindText();
  runJobs([&](const MigrationRun& run) { jobs.exportInvoices(*file, kind, run); });
}

void TFormMorva_Conv::BitBtn15Click() {
  const std::unique_ptr<ImportSource> catalogue = askCatalogue(kMvcProduction);
  runJobs([&](const MigrationRun& run) { jobs.productionSlips(*catalogue, run); });
}

// Asks for the same file and runs the same job as the last step of BitBtn12Click, but needs no
// login to the production catalogue.
void TFormMorva_Conv::BitBtn19Click() {
  const std::unique_ptr<ImportSource> file =
      askAccessFile(QStringLiteral("Yıl Sonu Devir Dosyasını Seçiniz"), QStringLiteral("Devir.mdb"));
  runJobs([&](const MigrationRun& run) { jobs.yearEndBalances(*file, run); });
}

void TFormMorva_Conv::BitBtn21Click() {
  const std::unique_ptr<ImportSource> file =
      askAccessFile(QStringLiteral("Kalan Stok Dosyasını Seçiniz"), QStringLiteral("KalanStok.mdb"));
  runJobs([&](const MigrationRun& run) { jobs.closingStock(*file, run); });
}

// The one handler that reads voucherKind; the two invoice kind boxes do not matter to it.
void TFormMorva_Conv::Button4Click() {
  const std::unique_ptr<ImportSource> tables = askDosTables();
  const QString kind = voucherKindText();
  runJobs([&](const MigrationRun& run) { jobs.dosVouchers(*tables, kind, run); });
}

// Registers how the window is made, not a window: each call of the function makes a new dialog.
// The request's owner becomes its Qt parent, which deletes the dialog along with itself if it
// still exists then.
void registerMorva_CovertWindows() {
  windows::registerWindow(QStringLiteral("TFormMorva_Conv"),
                          [](const WindowRequest& request) -> QWidget* { return new TFormMorva_Conv(request.owner); });
}
