/*
 * Finds cheque and note lines of the journal in a modal window and hands back the document number
 * of the chosen one. The window works on a query lent by the caller, or on one of its own when
 * none is given, and the grid, the filter, the history and the printout share that single dataset,
 * so each new search replaces what the others show. Closing passes through done(), which leaves
 * the number in the "choice" property. The two free functions at the end run the window for a
 * journal: one fills the list to suit the current line and returns the choice, the other shows a
 * document's history and ignores it.
 */
#include "payments/Hizli_Cek_Senet_Ara.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "payments/Hizli_Cari_Filtre.h"
#include "payments/Hizli_Cari_Islem.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

// Base name of the template: the company's copy adds .frf, the shipped one .kreport. With another
// name here, a layout already saved in the company's folder would no longer be found.
const char* const kSablon = "Hizli_Cek_Senet";

// The code bounds show a chosen account; they are not typed into.
QLineEdit* sinirKutusu(QWidget* parent, const char* name) {
  QLineEdit* e = readOnlyEdit(parent, name);
  // Cream is the colour the journal's columns also use for values that are looked up, not typed.
  QPalette p = e->palette();
  p.setColor(QPalette::Base, QColor(255, 251, 240));
  e->setPalette(p);
  return e;
}

// The list's template from the company's report folder, else the one the
// program ships (the designer saves it into the folder).
Report sablon() {
  // Loaded again for each print or design instead of being kept, so both start from the template
  // as it is stored at that moment.
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L(kSablon) + L(".frf"));
  if (report) return std::move(*report);
  report = Report::loadFile(schema::shippedTemplate(L(kSablon) + L(".kreport")));
  if (!report)
    throw UserError(
        L("Lütfen ") + Report::templatePath(folder, L(kSablon)) + L(" Dosyasının Varlığını Kontrol Ediniz...?"),
        L("Rapor"));
  // The shipped template takes the company's file name, so saving it in the designer creates the
  // file that the first load above looks for. With no folder set it keeps its own name.
  if (!folder.isEmpty()) report->setFileName(Report::templatePath(folder, L(kSablon) + L(".frf")));
  // The move is needed because *report is an lvalue and would otherwise be copied out of the
  // optional.
  return std::move(*report);
}

// The picker made by name for the journal's search query.
std::unique_ptr<TFormHizli_Cek_Senet_Ara> secici(Hizli_Cari_Islem& journal, QWidget* owner) {
  // The window is created through the registry and checked by type. If the registry yields
  // nothing, or a window of another class, the result is null and w destroys whatever was made;
  // both callers test for null.
  WindowRequest r{L("TFormHizli_Cek_Senet_Ara")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &journal.ADOQueryCek_Senet_Ara;
  std::unique_ptr<QWidget> w(windows::create(r));
  if (auto* picker = qobject_cast<TFormHizli_Cek_Senet_Ara*>(w.get())) {
    // Ownership leaves w before the typed pointer takes it; two owners would delete the window
    // twice.
    w.release();
    return std::unique_ptr<TFormHizli_Cek_Senet_Ara>(picker);
  }
  return nullptr;
}

}  // namespace

// The reference binds to the caller's dataset or to *own_, so own_ must be declared ahead of it in
// the class: members are initialised in declaration order, whatever the order written here. A
// borrowed dataset stays the caller's, with its contents and SQL untouched by this constructor.
TFormHizli_Cek_Senet_Ara::TFormHizli_Cek_Senet_Ara(Dataset* ara, QWidget* parent)
    : QDialog(parent), own_(ara ? nullptr : std::make_unique<Dataset>()), ADOQueryCek_Senet_Ara(ara ? *ara : *own_) {
  setObjectName(L("FormHizli_Cek_Senet_Ara"));
  setWindowTitle(L("Çek Senet Ara"));
  resize(1060, 560);
  if (own_) {
    own_->name = L("ADOQueryCek_Senet_Ara");
    if (DataModule1) own_->setConnection(&DataModule1->ADOZNT);
    // Only the text is set; the constructor does not open the query.
    own_->setSql(L("Select * From Hizli_Cari_Girisi Where Kayit_no>0 Order By Tarih,Vade_Tar"));
  }

  auto* layout = new QVBoxLayout(this);
  auto* strip = new QGridLayout;
  Edit1 = sinirKutusu(this, "Edit1");
  Edit2 = sinirKutusu(this, "Edit2");
  Edit3 = sinirKutusu(this, "Edit3");
  Edit4 = sinirKutusu(this, "Edit4");
  for (QLineEdit* e : {Edit2, Edit4}) e->setMinimumWidth(200);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Cari Ara"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Cari Ara"));
  strip->addWidget(namedLabel(this, "Label1", L("Cari Kod1")), 0, 0);
  strip->addWidget(Edit1, 0, 1);
  strip->addWidget(SpeedButton1, 0, 2);
  strip->addWidget(Edit2, 1, 1, 1, 2);
  strip->addWidget(namedLabel(this, "Label2", L("Cari Kod2")), 0, 3);
  strip->addWidget(Edit3, 0, 4);
  strip->addWidget(SpeedButton2, 0, 5);
  strip->addWidget(Edit4, 1, 4, 1, 2);

  ComboBox8 = new QComboBox(this);
  ComboBox8->setObjectName(L("ComboBox8"));
  // Filtre() reads this list by position (1 is the line's date, 2 the due date), so the order of
  // the items must match it.
  ComboBox8->addItems({L("Hepsi"), L("Tarih"), L("Vade Tarihi")});
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  for (DateEdit* e : {dxDateEdit1, dxDateEdit2})
    e->setMinimumWidth(fontMetrics().horizontalAdvance(L("00.00.0000")) + 40);
  strip->addWidget(ComboBox8, 0, 6);
  strip->addWidget(dxDateEdit1, 0, 7);
  strip->addWidget(dxDateEdit2, 1, 7);

  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(L("CheckBox1"));
  CheckBox1->setToolTip(L("Her Evrakın Son Satırı"));
  strip->addWidget(CheckBox1, 0, 8);

  ComboBox5 = new QComboBox(this);
  ComboBox5->setObjectName(L("ComboBox5"));
  // Entry 0 is a prompt and not a kind. Filtre() takes a kind only from index 1 on, and the same
  // holds for the note list below.
  ComboBox5->addItem(L("Çek İşlem Türü Seçin"));
  ComboBox5->addItems(Islem_Turu_Listesi(hizli_cari::grupCek()));
  ComboBox6 = new QComboBox(this);
  ComboBox6->setObjectName(L("ComboBox6"));
  ComboBox6->addItem(L("Senet İşlem Türü Seçin"));
  ComboBox6->addItems(Islem_Turu_Listesi(hizli_cari::grupSenet()));
  strip->addWidget(ComboBox5, 0, 9);
  strip->addWidget(ComboBox6, 1, 9);
  strip->setColumnStretch(10, 1);
  layout->addLayout(strip);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setListColors();
  // Borc and Alacak share the caption "Tutar" because a document search may hide one of them
  // through Tutar_Gizle, leaving a single amount column. BitBtn3Click gives them separate
  // captions.
  const struct {
    const char *field, *caption;
    int width;
    bool visible;
  } columns[] = {
      {"Islem_Turu", "İşlem Türü", 115, true},
      {"Tarih", "Tarih", 68, true},
      {"Vade_Tar", "Vade", 70, true},
      {"Hesap_Kod1", "Cari Bilgi", 138, true},
      {"Hesap_Kod_Ack1", "Açıklama1", 164, true},
      {"Hesap_Kod_Ack2", "Açıklama2", 100, false},
      {"Evrak_No", "Evrak No", 73, true},
      {"Borc", "Tutar", 81, true},
      {"Alacak", "Tutar", 80, true},
      {"Aciklama", "Açıklama", 245, true},
  };
  // The designed widths, widened where this font would cut a caption, a
  // date or a kind's name.
  const QFontMetrics fm(DBGrid1->view()->font());
  // Width of the longest kind name over both groups, plus 12 pixels of margin. Measuring the lists
  // themselves keeps a newly added kind from being cut.
  int turGenisligi = 0;
  for (const QString& grup : {hizli_cari::grupCek(), hizli_cari::grupSenet()})
    for (const QString& tur : Islem_Turu_Listesi(grup))
      turGenisligi = qMax(turGenisligi, fm.horizontalAdvance(tur) + 12);
  const int tarihGenisligi = fm.horizontalAdvance(L("00.00.0000")) + 12;
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.width = c.width;
    // Each step can only widen the column. Tarih, for example, is designed at 68: if its caption
    // measures 30, then 46 changes nothing, but a date measuring 62 needs 62 + 12 = 74, and 74
    // wins.
    g.width = qMax(g.width, fm.horizontalAdvance(g.caption) + 16);
    if (g.fieldName == L("Islem_Turu")) g.width = qMax(g.width, turGenisligi);
    if (g.fieldName == L("Tarih") || g.fieldName == L("Vade_Tar")) g.width = qMax(g.width, tarihGenisligi);
    g.visible = c.visible;
    // BitBtn3Click addresses columns by this name, for example "DBGrid1Borc", so prefix and field
    // name must stay as they are.
    g.name = L("DBGrid1") + g.fieldName;
    grid << g;
  }
  DBGrid1->setColumns(grid);
  DBGrid1->setDataset(&ADOQueryCek_Senet_Ara);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"));
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Filitre Et"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Yazdır"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Tarihçe"));
  buttons->addStretch(1);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Lets eventFilter see the grid's keys before the grid handles them.
  DBGrid1->view()->installEventFilter(this);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  // "Yazdır"'s right button opens the template in the designer.
  BitBtn4->setContextMenuPolicy(Qt::CustomContextMenu);
  connectGuarded(BitBtn4, &QWidget::customContextMenuRequested, this, [this] { BitBtn4RightClick(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

// The grid is a child widget, destroyed by the base class only after this class's members, own_
// among them, are gone. Detaching it here keeps it from pointing at a dataset that no longer
// exists; a borrowed dataset lives on without the grid.
TFormHizli_Cek_Senet_Ara::~TFormHizli_Cek_Senet_Ara() { DBGrid1->setDataset(nullptr); }

// Collects the panel's state without touching the dataset. The account bounds come from the code
// boxes Edit1 and Edit3; Edit2 and Edit4 hold names for display only. A kind left on its prompt
// stays at the filter's default.
Hizli_Cek_Senet_Filtre TFormHizli_Cek_Senet_Ara::Filtre() const {
  Hizli_Cek_Senet_Filtre f;
  f.sonSatir = CheckBox1->isChecked();
  f.cariKod1 = Edit1->text();
  f.cariKod2 = Edit3->text();
  if (ComboBox5->currentIndex() > 0) f.turCek = ComboBox5->currentText();
  if (ComboBox6->currentIndex() > 0) f.turSenet = ComboBox6->currentText();
  using T = Hizli_Cek_Senet_Filtre::TarihTuru;
  // Index 1 gives Tarih and 2 gives Vade; 0, and also -1 for no selection, give Hepsi.
  f.tarihTuru = ComboBox8->currentIndex() == 1 ? T::Tarih : ComboBox8->currentIndex() == 2 ? T::Vade : T::Hepsi;
  f.tarih1 = dxDateEdit1->date();
  f.tarih2 = dxDateEdit2->date();
  return f;
}

// Replaces the list with the panel's selection. The result can mix debit and credit lines, so the
// two columns both titled "Tutar" are renamed to tell them apart; nothing here sets the old
// captions back.
void TFormHizli_Cek_Senet_Ara::BitBtn3Click() {
  Hizli_Sorgu_Ac(ADOQueryCek_Senet_Ara, hizliCekSenetSorgu(Filtre()));
  DBGrid1->setColumnCaption(L("DBGrid1Borc"), L("Borç"));
  DBGrid1->setColumnCaption(L("DBGrid1Alacak"), L("Alacak"));
}

void TFormHizli_Cek_Senet_Ara::BitBtn4Click() {
  Report report = sablon();
  report.setDataset(&ADOQueryCek_Senet_Ara);
  report.preview(this);
}

void TFormHizli_Cek_Senet_Ara::BitBtn4RightClick() {
  Report report = sablon();
  report.setDataset(&ADOQueryCek_Senet_Ara);
  report.design(this);
}

void TFormHizli_Cek_Senet_Ara::BitBtn5Click() {
  Dataset& d = ADOQueryCek_Senet_Ara;
  // The number must be read before the next call, which reopens this same dataset and loses the
  // current line. A closed or empty list gives an empty number.
  const QString evrak = d.active() && !d.isEmpty() ? textOf(d, L("Evrak_No")) : QString();
  Hizli_Sorgu_Ac(d, hizliEvrakSorgu(QString(), QString(), evrak, L("Tarihce")));
}

// Choosing the first account sets both bounds, so the range starts as that one account; the second
// button can then move the upper bound. Choosing A gives A to A, and then B on the other button
// gives A to B. Cancelling clears the first bound alone and leaves the second as it was.
void TFormHizli_Cek_Senet_Ara::SpeedButton1Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) {
    Edit1->clear();
    Edit2->clear();
    return;
  }
  const QVariantMap row = chosen.toMap();
  const QString ad = row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString();
  for (QLineEdit* e : {Edit1, Edit3}) e->setText(row.value(L("Cari_Kod")).toString());
  for (QLineEdit* e : {Edit2, Edit4}) e->setText(ad);
}

// Changes the upper bound only, so it is used after the first button, which would overwrite it.
// Cancelling clears it and keeps the first.
void TFormHizli_Cek_Senet_Ara::SpeedButton2Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) {
    Edit3->clear();
    Edit4->clear();
    return;
  }
  const QVariantMap row = chosen.toMap();
  Edit3->setText(row.value(L("Cari_Kod")).toString());
  Edit4->setText(row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString());
}

// Edits a copy of the column list and sets it back whole, as the grid's own list is not changed in
// place. A field name that matches no column changes nothing, and nothing here shows a hidden
// column again.
void TFormHizli_Cek_Senet_Ara::Tutar_Gizle(const QString& alan) {
  QVector<GridColumn> columns = DBGrid1->columns();
  for (GridColumn& c : columns)
    if (c.fieldName.compare(alan, Qt::CaseInsensitive) == 0) c.visible = false;
  DBGrid1->setColumns(columns);
}

// OK, double click, Enter in the grid, cancel and Escape all end here, since accept() and reject()
// call done(). That makes it the one place where the choice is recorded, and "choice" is
// overwritten on every close, so a cancelled window leaves an invalid value and not an earlier
// number.
void TFormHizli_Cek_Senet_Ara::done(int result) {
  // OK on an empty list chooses nothing: closed as cancelled.
  Dataset& d = ADOQueryCek_Senet_Ara;
  const bool chosen = result == QDialog::Accepted && d.active() && !d.isEmpty();
  setProperty("choice", chosen ? QVariant(textOf(d, L("Evrak_No"))) : QVariant());
  QDialog::done(result == QDialog::Accepted && !chosen ? int(QDialog::Rejected) : result);
}

// Enter in the grid chooses the current line, like a double click. Returning true stops the key
// there, so the grid does not act on it as well; other keys and other objects go on to the base
// class.
bool TFormHizli_Cek_Senet_Ara::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1->view() && event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormHizli_Cek_Senet_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The setup below belongs to the first showing only; without this guard, showing the window
  // again would reset the dates the user had entered.
  if (shown_) return;
  shown_ = true;
  // Centred on the opener's window, then maximised.
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  setWindowState(windowState() | Qt::WindowMaximized);
  dxDateEdit1->setDate(QDate::currentDate());
  dxDateEdit2->setDate(QDate::currentDate());
  const QString format = setting(L("Fiyat_Duyar"));
  if (!format.isEmpty())
    for (const char* alan : {"Borc", "Alacak"}) ADOQueryCek_Senet_Ara.field(L(alan)).displayFormat = format;
  // The format was changed on the fields and not through the grid, so rows already painted are
  // drawn again.
  DBGrid1->view()->viewport()->update();
  DBGrid1->view()->setFocus();
}

// ---------------------------------------------------------------------------

std::optional<QString> Hizli_Evrak_Sec(Hizli_Cari_Islem& journal, QWidget* owner) {
  // Returns nullopt when the window cannot be made, is cancelled or is confirmed on an empty list.
  // A chosen line without a document number still returns a value, an empty text, so callers must
  // tell the two apart.
  std::unique_ptr<TFormHizli_Cek_Senet_Ara> picker = secici(journal, owner);
  if (!picker) return std::nullopt;
  // The panel's filter carries no search mode, so running it would replace the list matched to the
  // line's kind with one that ignores it.
  picker->BitBtn3->setEnabled(false);
  Dataset& l = journal.ADOQueryHizli_Cari;
  // The editing test comes first so that a line still being entered counts even if the list has no
  // saved lines. With no line at all, group and mode are empty and the search covers every group
  // and kind.
  const bool satir = l.editing() || (l.active() && !l.isEmpty());
  const QString grup = satir ? textOf(l, L("Cari_Turu")) : QString();
  const QString mod = Hizli_Evrak_Modu(satir ? textOf(l, L("Islem_Turu")) : QString());
  // Receiving or paying out looks for documents given out: their amount is
  // a debit, the credit column says nothing; the other way round for giving
  // or collecting documents in hand.
  if (journal.Evrak_Ara(grup, QString(), QString(), mod)) {
    if (mod == L("Alma")) picker->Tutar_Gizle(L("Borc"));
    if (mod == L("Verme")) picker->Tutar_Gizle(L("Alacak"));
  }
  if (dialogs::exec(*picker) != QDialog::Accepted) return std::nullopt;
  const QVariant evrak = picker->property("choice");
  if (!evrak.isValid()) return std::nullopt;
  return evrak.toString();
}

void Hizli_Evrak_Listesi(Hizli_Cari_Islem& journal, QWidget* owner) {
  Dataset& l = journal.ADOQueryHizli_Cari;
  const bool satir = l.editing() || (l.active() && !l.isEmpty());
  // The "Tarihce" mode lists each movement of the document, not just its last line. Without a
  // current line the number is empty and the search is not narrowed to one document.
  journal.Evrak_Ara(QString(), QString(), satir ? textOf(l, L("Evrak_No")) : QString(), L("Tarihce"));
  std::unique_ptr<TFormHizli_Cek_Senet_Ara> picker = secici(journal, owner);
  if (!picker) return;
  // The result is dropped: this window is for looking, and the journal line is not changed by what
  // is picked.
  dialogs::exec(*picker);
}
