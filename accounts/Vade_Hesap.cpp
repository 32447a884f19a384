/*
 * Shows the balance rows of DataModule1's shared QueryVadeSiz_Kont, which must be opened by the
 * caller, and offers the ledger rows, statement, instalment card, sub-ledger and reconciliation
 * letter of the current one. Printing and mailing take the account and currency from that row
 * through balanceRow. The ledger panel runs on QueryDetay: the constructor or Filitre sets its
 * statement, and detayAc binds the balance row to it and opens it. The date type and date on the
 * panel also shape the statement that Extre_Hazirla builds, for the preview and the mail alike.
 */
#include "accounts/Vade_Hesap.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "accounts/ComboRows.h"
#include "accounts/DevirliCariDokum.h"
#include "accounts/MailPdf.h"
#include "accounts/Muavin_Defter.h"
#include "accounts/Mutabakat.h"
#include "data/Belge_Penceresi.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Taksit_Karti.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// Names the dialog constructed last, and is null again once that one is destroyed.
TFormVadeHesapla* FormVadeHesapla = nullptr;

namespace {

// Real text in the edit, not a placeholder: eventFilter compares against it to clear it on focus.
// If it is still there when mailing, BitBtn12Click refuses it, because it holds neither "@" nor
// ".".
const char* const kMailHint = "Mail Adresini Yazınız";

// The ledger rows' kinds whose document has lines to show.
bool hasLines(const QString& kind) {
  // Built once, on the first call. The match is exact and case-sensitive, so a kind spelled
  // differently in the ledger counts as having no lines.
  static const QStringList kinds{L("Faturalı Toptan Satış"),
                                 L("Faturalı Perakende Satış"),
                                 L("Express Kasa"),
                                 L("Faturalı Toptan Satış İade"),
                                 L("Faturalı Perakende Satış İade"),
                                 L("Express İade"),
                                 L("Faturalı Alış"),
                                 L("Toptan Gelen Sipariş"),
                                 L("Perakende Gelen Sipariş"),
                                 L("Faturalı Alış İade")};
  return kinds.contains(kind);
}

// Midnight makes the chosen day belong wholly to the period. For 5 March the bound is 5 March
// 00:00, so a row stamped 09:30 that day passes "Tarih>=" and fails "Tarih<".
QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

}  // namespace

TFormVadeHesapla::TFormVadeHesapla(QWidget* parent) : QDialog(parent), detay_(std::make_unique<Dataset>()) {
  setObjectName(L("FormVadeHesapla"));
  setWindowTitle(L("Vadesi Gelen Hesaplar"));
  FormVadeHesapla = this;
  // A plain alias for use by others; detay_ owns the dataset and ends its life with the dialog.
  QueryDetay = detay_.get();
  QueryDetay->setConnection(&DataModule1->ADOZNT);
  // Before any filter: the account rows, and cheques and notes while their
  // card is in the portfolio, of the balance row's kind.
  QueryDetay->setSql(
      L("Select * From GCari Where\nCar_Kod=:Car_Kod And\nDoviz=:Doviz  and Kayit_Tur<>'M'\nand Tur=:Tur\n"
        "and (Tur='Cari' or (Tur='Çek' and GCari.Portfoy in (Select Portfoy From Portfoy\nWhere Tur='P' ))\n"
        "or (Tur='Senet' and GCari.Portfoy in (Select Portfoy From Portfoy\nWhere Tur='P')))\nOrder By ") +
      Dialect::orderKey(L("Tarih")) + L(",") + Dialect::orderKey(L("Vade")));

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setColumns({{.fieldName = L("Car_Kod"), .caption = L("Cari Kod"), .width = 140},
                         {.fieldName = L("Tur"), .caption = L("Borç Türü"), .width = 90},
                         {.fieldName = L("Borc"), .caption = L("Borç")},
                         {.fieldName = L("Alacak"), .caption = L("Alacak")},
                         {.fieldName = L("Kalan"), .caption = L("Kalan")},
                         {.fieldName = L("Doviz"), .caption = L("Döviz"), .width = 60},
                         {.fieldName = L("Doviz_Kuru"), .caption = L("Ortalama Kuru")}});
  // The grid moves the current row of the shared dataset itself, so a selection here is what
  // balanceRow and detayAc read.
  dxDBGrid1->setDataset(&DataModule1->QueryVadeSiz_Kont);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(L("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  dxDBGrid2 = new DataGrid(Panel1);
  dxDBGrid2->setObjectName(L("dxDBGrid2"));
  dxDBGrid2->setReadOnly(true);
  dxDBGrid2->setColumns({{.fieldName = L("Tarih"), .caption = L("Tarih"), .width = 140},
                         {.fieldName = L("Vade"), .caption = L("Vade"), .width = 140},
                         {.fieldName = L("Borc"), .caption = L("Borç")},
                         {.fieldName = L("Alacak"), .caption = L("Alacak")},
                         {.fieldName = L("Doviz"), .caption = L("Döviz")},
                         {.fieldName = L("Tur"), .caption = L("Tür")}});
  dxDBGrid2->setDataset(QueryDetay);
  const auto readOnlyEdit = [this](const char* name) {
    auto* e = new QLineEdit(Panel1);
    e->setObjectName(L(name));
    e->setReadOnly(true);
    return e;
  };
  Edit1 = readOnlyEdit("Edit1");
  Edit2 = readOnlyEdit("Edit2");
  Edit3 = readOnlyEdit("Edit3");
  ComboBox3 = new QComboBox(Panel1);
  ComboBox3->setObjectName(L("ComboBox3"));
  // Filitre and Extre_Hazirla compare these texts literally, so a changed caption must be changed
  // there as well.
  ComboBox3->addItems({L("Hepsi"), L("Tarih"), L("Vade Tarihi")});
  DateTimePicker1 = dateEdit(Panel1, "DateTimePicker1");
  ComboBox2 = new QComboBox(Panel1);
  ComboBox2->setObjectName(L("ComboBox2"));
  // Filitre compares these texts too; "Hepsi" matches neither of its tests and so adds no
  // condition on the side.
  ComboBox2->addItems({L("Hepsi"), L("Borç"), L("Alacak")});
  SpeedButton1 = new QToolButton(Panel1);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("Filitre Et"));
  // A toggle: the state has already changed when clicked arrives, so Filitre sees the new one.
  // Pressed applies the conditions, released drops them.
  SpeedButton1->setCheckable(true);
  BitBtn3 = namedButton(Panel1, "BitBtn3", L("&Detay Tablosunu Kapat (F4)"));
  BitBtn6 = namedButton(Panel1, "BitBtn6", L("Detay Göster (F3)"));
  // Stays off until satirGoster finds a current ledger row whose kind has lines.
  BitBtn6->setEnabled(false);

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(L("Tarih Türü"), Panel1));
  filters->addWidget(ComboBox3);
  filters->addWidget(DateTimePicker1);
  filters->addWidget(new QLabel(L("Borç / Alacak"), Panel1));
  filters->addWidget(ComboBox2);
  filters->addWidget(SpeedButton1);
  filters->addStretch();
  filters->addWidget(BitBtn6);
  filters->addWidget(BitBtn3);
  auto* rowInfo = new QGridLayout;
  rowInfo->addWidget(new QLabel(L("İşlem Türü"), Panel1), 0, 0);
  rowInfo->addWidget(Edit1, 0, 1);
  rowInfo->addWidget(new QLabel(L("Evr. No"), Panel1), 0, 2);
  rowInfo->addWidget(Edit3, 0, 3);
  rowInfo->addWidget(new QLabel(L("Açıklama"), Panel1), 1, 0);
  rowInfo->addWidget(Edit2, 1, 1, 1, 3);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->addLayout(filters);
  panelLayout->addWidget(dxDBGrid2, 1);
  panelLayout->addLayout(rowInfo);
  // An explicit hide, because the rest of the code asks isVisibleTo(this), which depends on this
  // flag and not on whether the dialog itself is already on screen.
  Panel1->hide();

  BitBtn4 = namedButton(this, "BitBtn4", L("Hesap Extrası (F5)"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Taksit Kart (F7)"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Muavin Al"));
  BitBtn8 = namedButton(this, "BitBtn8", L("Mutabakat"));
  // Turns a right click into the customContextMenuRequested signal, which opens the letter's
  // template in the designer.
  BitBtn8->setContextMenuPolicy(Qt::CustomContextMenu);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  // The order counts: BitBtn12Click takes index 1 as the letter and anything else as the
  // statement.
  ComboBox1->addItems({L("Hesap Extresini Mail Gönder"), L("Mutabakat Mektubunu Mail Gönder")});
  Edit8 = new QLineEdit(this);
  Edit8->setObjectName(L("Edit8"));
  Edit8->setText(L(kMailHint));
  BitBtn12 = namedButton(this, "BitBtn12", L("Mail Gönderimi Yap"));
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"));
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"));

  auto* commands = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(BitBtn7),
                     static_cast<QWidget*>(BitBtn8)})
    commands->addWidget(w);
  commands->addStretch();
  auto* mail = new QHBoxLayout;
  mail->addWidget(ComboBox1);
  mail->addWidget(Edit8, 1);
  mail->addWidget(BitBtn12);
  mail->addStretch();
  mail->addWidget(BitBtn1);
  mail->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dxDBGrid1, 1);
  layout->addWidget(Panel1, 2);
  layout->addLayout(commands);
  layout->addLayout(mail);
  resize(860, 560);

  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { Detay_Goster_Gizle(); }); });
  // A click on a column header of the ledger grid closes the panel, just as Space in that grid and
  // F4 do.
  connect(dxDBGrid2->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { Detay_Kapat(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { Filitre(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { Detay_Kapat(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { BitBtn5Click(); }); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { guard([this] { BitBtn6Click(); }); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { guard([this] { BitBtn7Click(); }); });
  connect(BitBtn8, &QPushButton::clicked, this, [this] { guard([this] { BitBtn8Click(); }); });
  connect(BitBtn8, &QWidget::customContextMenuRequested, this, [this] { guard([this] { BitBtn8RightClick(); }); });
  connect(BitBtn12, &QPushButton::clicked, this, [this] { guard([this] { BitBtn12Click(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // The ledger rows follow the balance row while the panel is shown.
  balanceListener_ = DataModule1->QueryVadeSiz_Kont.addListener([this](DataEvent e, Field*) {
    // While the panel is hidden, scrolling through the balances runs no ledger query;
    // Detay_Goster_Gizle reads the rows when it is shown again.
    if (e == DataEvent::Scrolled && Panel1->isVisibleTo(this)) guard([this] { detayAc(); });
  });
  detailListener_ = QueryDetay->addListener([this](DataEvent e, Field*) {
    // Closed is included so that the texts below the grid are emptied and the document button goes
    // off together with the rows.
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::Closed) satirGoster();
  });

  installEventFilter(this);
  // Includes the inner views of both grids and the mail edit, which eventFilter tells apart by
  // pointer. It must run after all widgets exist.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormVadeHesapla::~TFormVadeHesapla() {
  // The balance dataset belongs to the data module and outlives the dialog. A listener left behind
  // would run on a destroyed object at the next scroll.
  DataModule1->QueryVadeSiz_Kont.removeListener(balanceListener_);
  QueryDetay->removeListener(detailListener_);
  // The document lines belong to this window's rows.
  if (QWidget* lines = windows::findOpen(L("TFormFat_Ara_Det"))) lines->close();
  if (FormVadeHesapla == this) FormVadeHesapla = nullptr;
}

void TFormVadeHesapla::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for instance on restoring a minimized
  // window. Going on would replace an address the user has typed meanwhile.
  if (e->spontaneous()) return;
  Dataset& b = DataModule1->QueryVadeSiz_Kont;
  for (Dataset* q : {&b, QueryDetay})
    for (const char* f : {"Borc", "Alacak", "Kalan", "Doviz_Kuru"})
      if (Field* x = q->findField(L(f))) x->displayFormat = Fiyat_Formati;
  if (b.active() && !b.isEmpty()) {
    guard([&] {
      // An account can have several contact rows; the one with the lowest Musteri_No supplies the
      // address.
      Dataset musteri(&DataModule1->ADOZNT,
                      L("Select Yetkili_Email From Musteri Where Cari_Kod=:Cari_Kod Order By Musteri_No LIMIT 1"));
      musteri.setParam(L("Cari_Kod"), b.field(L("Car_Kod")).asString());
      musteri.open();
      const QString mail = musteri.isEmpty() ? QString() : textOf(musteri, L("Yetkili_Email"));
      // Without a stored address the hint stays in the edit.
      if (!mail.isEmpty()) Edit8->setText(mail);
    });
  }
  dxDBGrid1->view()->setFocus();
}

bool TFormVadeHesapla::eventFilter(QObject* o, QEvent* e) {
  // Only clears the hint; the focus event still goes on to the edit.
  if (o == Edit8 && e->type() == QEvent::FocusIn && Edit8->text() == L(kMailHint)) Edit8->clear();
  if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  // The keypad flag is masked out, so a keypad key counts as a plain one. With Shift, Ctrl or Alt
  // the key goes its normal way.
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QDialog::eventFilter(o, e);
  switch (k->key()) {
    case Qt::Key_Space:
      // Space is taken only in the two grid views. Elsewhere it keeps its usual meaning, such as
      // pressing the focused button or typing a blank.
      if (o == dxDBGrid1->view()) {
        guard([this] { Detay_Goster_Gizle(); });
        return true;
      }
      if (o == dxDBGrid2->view()) {
        Detay_Kapat();
        return true;
      }
      return QDialog::eventFilter(o, e);
    case Qt::Key_F4: Detay_Kapat(); return true;
    case Qt::Key_F5: guard([this] { BitBtn4Click(); }); return true;
    case Qt::Key_F7: guard([this] { BitBtn5Click(); }); return true;
    case Qt::Key_F3:
      // The key is consumed even when there is nothing to open.
      if (BitBtn6->isEnabled() && Panel1->isVisibleTo(this)) guard([this] { BitBtn6Click(); });
      return true;
    default: return QDialog::eventFilter(o, e);
  }
}

// Copies the account and currency of the current balance row. On false both arguments are left as
// they were, so callers must test the result before using them.
bool TFormVadeHesapla::balanceRow(QString& kod, QString& doviz) const {
  Dataset& b = DataModule1->QueryVadeSiz_Kont;
  if (!b.active() || b.isEmpty()) return false;
  kod = b.field(L("Car_Kod")).asString();
  doviz = b.field(L("Doviz")).asString();
  return true;
}

// Reopens the ledger rows for the current balance row with whatever statement QueryDetay holds at
// the moment. Both the balance listener and Filitre rely on it.
void TFormVadeHesapla::detayAc() {
  Dataset& b = DataModule1->QueryVadeSiz_Kont;
  QueryDetay->close();
  // Only parameters present in the statement are set. The constructor's text has all three names;
  // the one from Filitre has Car_Kod and Doviz but no Tur, as it names its kind Tur_Bilgi. With no
  // balance row they are bound as null, and since "= null" matches nothing in SQL the list comes
  // up empty.
  const QStringList params = QueryDetay->paramNames();
  for (const char* name : {"Car_Kod", "Doviz", "Tur"})
    if (params.contains(L(name)))
      QueryDetay->setParam(L(name), b.active() && !b.isEmpty() ? b.value(L(name)) : QVariant());
  QueryDetay->open();
  // Repeated after each open because showEvent ran before the first one, and because Filitre may
  // have replaced the statement since.
  for (const char* f : {"Borc", "Alacak"})
    if (Field* x = QueryDetay->findField(L(f))) x->displayFormat = Fiyat_Formati;
}

void TFormVadeHesapla::satirGoster() {
  const bool rows = QueryDetay->active() && !QueryDetay->isEmpty();
  // Gives an empty text when there is no row, so the edits never keep the values of a previous
  // account.
  const auto text = [&](const char* f) { return rows ? QueryDetay->field(L(f)).asString() : QString(); };
  Edit1->setText(text("Islem_Turu"));
  Edit2->setText(text("Aciklama"));
  Edit3->setText(text("Fatura"));
  // Reads the kind from Edit1, so it has to come after Edit1 has been filled above.
  BitBtn6->setEnabled(rows && hasLines(Edit1->text()));
}

// Toggles the panel. On showing, the rows are read explicitly, since the balance row may have
// moved while the panel was hidden and no scroll event follows now.
void TFormVadeHesapla::Detay_Goster_Gizle() {
  if (Panel1->isVisibleTo(this)) {
    Panel1->hide();
    QueryDetay->close();
    return;
  }
  Panel1->show();
  detayAc();
  dxDBGrid2->view()->setFocus();
}

void TFormVadeHesapla::Detay_Kapat() {
  Panel1->hide();
  // setChecked does not emit clicked, so releasing the button here does not run Filitre.
  SpeedButton1->setChecked(false);
  dxDBGrid1->view()->setFocus();
}

// Writes the statement anew on each click instead of editing the old text. With "Vade Tarihi" and
// "Borç" chosen and the button pressed, it adds "Vade>=:Tarihi", "Tur=:Tur_Bilgi" and "Borc>0" to
// the account and currency.
void TFormVadeHesapla::Filitre() {
  QStringList lines{L("Select * From GCari Where"), L("Car_Kod=:Car_Kod And"), L("Doviz=:Doviz")};
  // Collects the values beyond account and currency until the new statement is in place.
  QVariantMap extra;
  if (SpeedButton1->isChecked()) {
    // The panel's date and the kind are bound like the account.
    if (ComboBox3->currentText() == L("Tarih")) lines << L("and Tarih>=:Tarihi");
    if (ComboBox3->currentText() == L("Vade Tarihi")) lines << L("and Vade>=:Tarihi");
    // Tarihi is bound exactly when one of the two date lines was added; with "Hepsi" the text has
    // no such parameter.
    if (ComboBox3->currentText() != L("Hepsi")) extra.insert(L("Tarihi"), dayStart(DateTimePicker1->date()));
    lines << L("and Tur=:Tur_Bilgi");
    extra.insert(L("Tur_Bilgi"), Tur_Cari);
    if (ComboBox2->currentText() == L("Borç")) lines << L("and Borc>0");
    if (ComboBox2->currentText() == L("Alacak")) lines << L("and Alacak>0");
  }
  lines << L("Order By ") + Dialect::orderKey(L("Tarih")) + L(",") + Dialect::orderKey(L("Vade"));
  QueryDetay->close();
  QueryDetay->setSql(lines.join(QLatin1Char('\n')));
  // Set after setSql, as these names belong to the new text. The detayAc call that follows leaves
  // them alone, because it touches only its own three names.
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) QueryDetay->setParam(it.key(), it.value());
  detayAc();
}

// Builds the opened statement printer for the current balance row; the caller owns it. Null means
// there was no balance row.
std::unique_ptr<DevirliCariDokum> TFormVadeHesapla::Extre_Hazirla() {
  QString kod, doviz;
  if (!balanceRow(kod, doviz)) return nullptr;
  auto printer = std::make_unique<DevirliCariDokum>(DataModule1->ADOZNT);
  // Only the choice "Tarih" starts the statement at the panel's date with a balance brought
  // forward. With "Hepsi" or "Vade Tarihi" the history is printed from its beginning. The choice
  // counts even when the panel is hidden or the filter button is not pressed.
  const bool devir = ComboBox3->currentText() == L("Tarih");
  // Account, currency and date are bound; the sub-ledger rows stay out.
  QString where = L("Car_Kod=:Car_Kod and Kayit_Tur<>:Kayit_Tur and Doviz=:Doviz");
  QVariantMap params{{L("Car_Kod"), kod}, {L("Kayit_Tur"), L("M")}, {L("Doviz"), doviz}, {L("Tur"), Tur_Cari}};
  if (devir) {
    printer->devir = 56;
    // The balance before the panel's date, per statement group.
    printer->setCarryForward(L("Car_Kod=:Car_Kod and Kayit_Tur<>:Kayit_Tur and Doviz=:Doviz and Tarih<:Tarih and "
                               "Tur=:Tur"),
                             {{L("Kayit_Tur"), L("M")}, {L("Tur"), Tur_Cari}});
    where += L(" and Tarih>=:Tarih");
    // The same date splits the ledger in two without gap or overlap. For 1 June, a row of 31 May
    // goes into the balance brought forward, and a row of 1 June is printed.
    params.insert(L("Tarih"), dayStart(DateTimePicker1->date()));
  }
  where += L(" and Tur=:Tur");
  printer->setStatement(
      L("Select * From GCari Where ") + where + L(" Order By Doviz,") + Dialect::orderKey(L("Tarih")) + L(",Car_Kod"),
      params);
  printer->open();
  return printer;
}

void TFormVadeHesapla::BitBtn4Click() {
  std::unique_ptr<DevirliCariDokum> printer = Extre_Hazirla();
  // No balance row, so there is nothing to print.
  if (!printer) return;
  // Without a statement template nothing is shown.
  std::optional<Report> report = DevirliCariDokum::loadTemplate(L("Extra.Fr3"));
  if (!report) return;
  printer->fill(*report);
  report->preview(this);
}

void TFormVadeHesapla::BitBtn5Click() {
  QString kod, doviz;
  // Only the account code goes into the card; the currency is fetched because balanceRow fills
  // both.
  if (!balanceRow(kod, doviz)) return;
  // Printed at once, on a work table emptied first, with no instalment paid.
  Taksit_Karti_Hazirla(kod, QString(), L("EVET"), 0, QDateTime(), this);
}

// The row's document (Ana_Table as a whole number) in the lines window.
void TFormVadeHesapla::BitBtn6Click() {
  // Checked again from the row itself, since the method can also be called without the button. The
  // kind is read last, once a row is known to exist.
  if (!QueryDetay->active() || QueryDetay->isEmpty() || !hasLines(QueryDetay->field(L("Islem_Turu")).asString()))
    return;
  const qint64 kayitNo = qint64(QueryDetay->field(L("Ana_Table")).asFloat());
  Belge_Satirlarini_Goster(this, kayitNo, true);
}

void TFormVadeHesapla::BitBtn7Click() {
  QString kod, doviz;
  if (!balanceRow(kod, doviz)) return;
  // Never shown: the whole history of the account in that currency.
  TFormMuavin_Defter muavin(this);
  muavin.Edit1->setText(kod);
  // The balance's own currency, even one the currency table no longer lists:
  // the list's first entry would print another currency's rows.
  chooseCurrency(muavin.ComboBox1, doviz);
  // Runs the other form's own button handler directly, so account and currency must both be set
  // before this call.
  muavin.BitBtn1Click();
}

// False when there is no balance row or the user does not answer Yes; otherwise the result of
// printing the letter.
bool TFormVadeHesapla::BitBtn8Click() {
  QString kod, doviz;
  if (!balanceRow(kod, doviz)) return false;
  if (dialogs::question(L("Mutabakat Mektubu Çıkartmak İstediğinize Eminisiniz...?"), L("Mutabakat")) !=
      dialogs::Answer::Yes)
    return false;
  // Created only after the confirmation, so a refusal leaves nothing behind.
  TFormMutabakat letter(this);
  return letter.Yazdir(kod, doviz);
}

void TFormVadeHesapla::BitBtn8RightClick() {
  std::optional<Report> report = TFormMutabakat::sablon();
  // Needs no balance row, as only the layout is edited; without a template nothing opens.
  if (report) report->design(this);
}

bool TFormVadeHesapla::BitBtn12Click() {
  const QString caption = L("Mail Gönderim");
  const QString settingsMissing = L("Mail Gönderim Ayarlarınız Yapılmamış Olabilir");
  // True means that the settings are missing, so mailing goes on only when this returns false.
  if (DataModule1->Mail_Ayar_Kont()) {
    dialogs::warning(settingsMissing, caption);
    return false;
  }
  const QString address = Edit8->text().trimmed();
  if (address.isEmpty() || !address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.'))) {
    dialogs::warning(L("Mail Gönderim İçin Mail Adresini Girmelisiniz...!"), caption);
    return false;
  }
  QString kod, doviz;
  // The result is kept, not acted on yet: the letter tests it below, while the statement relies on
  // Extre_Hazirla returning null.
  const bool rows = balanceRow(kod, doviz);
  if (ComboBox1->currentIndex() == 1) {
    if (!rows) return false;
    // The PDF is the letter the preview shows; without a template nothing is
    // mailed and no number is used up.
    std::optional<Report> report = TFormMutabakat::sablon();
    if (!report) {
      dialogs::warning(settingsMissing, caption);
      return false;
    }
    // Stored before sending, so it names the last file attempted, even if the mailing fails.
    lastMailFile_ = mailPdfFile(L("-MUTABAKAT-BALMO-TICARI-"), address);
    TFormMutabakat letter(this);
    // Opens the balance for this account and currency first; Doldur then fills the template from
    // the letter.
    letter.Bakiye_Ac(kod, doviz);
    letter.Doldur(*report);
    return mailPdf(*report, lastMailFile_, L("Mutabakat"), address);
  }
  // The template is loaded before the ledger is queried, so a missing one ends the job early.
  std::optional<Report> report = DevirliCariDokum::loadTemplate(L("Extra.fr3"));
  if (!report) {
    dialogs::warning(settingsMissing, caption);
    return false;
  }
  // The same preparation as for the preview, so the mailed statement covers the same rows and the
  // same balance brought forward.
  std::unique_ptr<DevirliCariDokum> printer = Extre_Hazirla();
  if (!printer) return false;
  printer->fill(*report);
  lastMailFile_ = mailPdfFile(L("-EXTRE-BALMO-TICARI-"), address);
  return mailPdf(*report, lastMailFile_, L("Hesap Extresi"), address);
}
