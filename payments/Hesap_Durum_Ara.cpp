/*
 * Shows the channels of Banka_Hesap_Durum in a dialog and hands the chosen one back as a row map
 * in the "choice" property. Typing in a search box reruns the query; each reopen or row move comes
 * back through the dataset listener, which in receipt mode converts the requested amount and
 * grosses it up by the channel's customer rate. In "Satis" mode a mail-order channel first goes
 * through a step that finds the card holder's number and may move the invoice to another customer.
 * Whichever way the dialog is closed, done() has the last word: it checks the rate and builds the
 * choice from the current row, amount_, odeme_ and mailOrderNum_, so those must be set before
 * accept().
 */
#include "payments/Hesap_Durum_Ara.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Donusum.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kur_Satirlari.h"
#include "data/Mail_Order_Num.h"
#include "payments/Kart_Taksit.h"
#include "payments/Mail_Order.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// Format of the amount boxes; the instalment table uses it only while Fiyat_Formati is empty.
const char* const kAmountFormat = "#,0.00";
// The list queries append their Where clause to this text, so it must stay free of conditions and
// ordering.
const QString kSelect = QStringLiteral("Select * From Banka_Hesap_Durum");

// The kinds of payment row that tie an invoice to its customer: a cheque or
// note taken or given, or a mail-order payment.
const char* const kTiedKinds[] = {"Çek Alınması", "Senet Alınması", "Mail Order", "Çek Verilmesi", "Senet Verilmesi"};

// A number as typed in an amount box: "." groups thousands, "," is the
// decimal separator.
double parseAmount(QString text) {
  // The dots must go before the comma is turned into one, or the decimal point would be removed
  // too: "1.234,56" becomes "1234,56", then "1234.56". Text that is no number, such as an empty
  // box or a lone "-", gives 0.
  text.remove(QLatin1Char('.'));
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return text.toDouble();
}

// Dereferences DataModule1, so it needs the module to exist; the constructor tests the pointer
// before it assigns the connections.
Connection& company() { return DataModule1->ADOZNT; }

// The first row of a bound statement by its column names; empty without one.
QVariantMap rowOf(const QString& sql, const SqlParams& params) {
  // The dataset lives only for this call, so the row is returned as a map; callers read an empty
  // map as "no such row".
  Dataset d(&company(), sql);
  for (const auto& p : params) d.setParam(p.first, p.second);
  d.open();
  return d.isEmpty() ? QVariantMap() : rowAsChoice(d).toMap();
}

}  // namespace

// The request fixes the dialog's behaviour for its whole life. Absent keys give 0, an empty text
// or an invalid date, and the list kind falls back to "Label10" when "Liste" is absent.
// ADOQueryHesap_Durum is a reference into channels_, so channels_ has to be initialised before it
// and outlive it.
TFormHesap_Durum_Ara::TFormHesap_Durum_Ara(const WindowRequest& request, QWidget* parent)
    : QDialog(parent),
      channels_(std::make_unique<Dataset>()),
      rates_(std::make_unique<Dataset>()),
      ADOQueryHesap_Durum(*channels_),
      mode_(request.mode),
      liste_(request.extra.value(L("Liste"), L("Label10")).toString()),
      miktar_(request.extra.value(L("Miktar")).toDouble()),
      doviz_(request.extra.value(L("Doviz")).toString()),
      makbuz_(request.extra.value(L("Makbuz")).toLongLong()),
      tarih_(request.extra.value(L("Tarih")).toDate()),
      fatura_(request.extra.value(L("Fatura")).toLongLong()) {
  setObjectName(L("FormHesap_Durum_Ara"));
  setWindowTitle(L("Hesap Durum Ara"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(843, 618);

  ADOQueryHesap_Durum.name = L("ADOQueryHesap_Durum");
  rates_->name = L("TahsilatKur");
  if (DataModule1) {
    ADOQueryHesap_Durum.setConnection(&company());
    rates_->setConnection(&company());
  }

  // Label9 and Label10 are never shown; they carry the mode and the list kind as text.
  Label9 = new QLabel(mode_, this);
  Label9->setObjectName(L("Label9"));
  Label9->hide();
  Label10 = new QLabel(liste_, this);
  Label10->setObjectName(L("Label10"));
  Label10->hide();

  auto* layout = new QVBoxLayout(this);
  auto* search = new QGridLayout;
  // Each entry holds the address of a member pointer, so the loop can fill the member while it
  // builds the box. The column name goes into the SQL of Liste_Suz as it stands and must be a real
  // column of Banka_Hesap_Durum.
  const struct {
    QLineEdit** box;
    const char *name, *caption, *column;
  } boxes[] = {{&Edit5, "Edit5", "İşlem Adı", "Islem_Adi"},
               {&Edit1, "Edit1", "Hesap Numarası", "Hesap_Kodu"},
               {&Edit2, "Edit2", "Banka", "Banka"},
               {&Edit3, "Edit3", "Şube", "Sube"},
               {&Edit4, "Edit4", "Döviz", "Doviz"}};
  int col = 0;
  for (const auto& b : boxes) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(L(b.name));
    auto* label = new QLabel(L(b.caption), this);
    label->setBuddy(edit);
    search->addWidget(label, 0, col);
    search->addWidget(edit, 1, col++);
    *b.box = edit;
    const QString column = L(b.column);
    // The search uses this box's column alone; text left in the other boxes does not narrow the
    // list. The column and the box are captured by value because the loop variables are gone when
    // the signal fires.
    connectGuarded(edit, &QLineEdit::textChanged, this, [this, column, edit] { Liste_Suz(column, edit->text()); });
  }
  layout->addLayout(search);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  const struct {
    const char *field, *caption;
    int width;
    bool check, visible;
  } columns[] = {{"Islem_Adi", "İşlem Adı", 125, false, true},
                 {"Hesap_Kodu", "Hesap Numarası", 123, false, true},
                 {"Banka", "Banka", 114, false, true},
                 {"Sube", "Şube", 110, false, true},
                 {"Doviz", "Döviz", 46, false, true},
                 {"Mail_Order", "M.Order", 49, true, true},
                 {"Visa_Oran", "Oran", 33, false, true},
                 {"Mus_Visa_Oran", "M. Oran", 44, false, true},
                 {"Odeme_Tar_Sekli", "Ödeme Şekli", 67, false, true},
                 {"Vade_Gun", "Vade", 33, false, true},
                 {"Kayit_no", "Kayit_no", 40, false, false},
                 {"Taksit_Sayisi", "Taksit", 39, false, true}};
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.width = c.width;
    g.checkBox = c.check;
    g.visible = c.visible;
    g.readOnly = true;
    g.name = L("DBGrid1") + g.fieldName;
    grid << g;
  }
  DBGrid1->setColumns(grid);
  DBGrid1->setDataset(&ADOQueryHesap_Durum);
  // Mail-order channels on teal; the selection keeps its blue.
  DBGrid1->setRowBackground([this](int row) {
    // Reads the painted row by its index instead of moving the dataset to it: a move would fire
    // the listener and recalculate the amounts during painting.
    const int f = ADOQueryHesap_Durum.field(L("Mail_Order")).index();
    return ADOQueryHesap_Durum.valueAt(row, f).toString() == L("True") ? QColor(0x00, 0x80, 0x80) : QColor();
  });
  DBGrid1->setRowTextColor([this](int row) {
    const int f = ADOQueryHesap_Durum.field(L("Mail_Order")).index();
    return ADOQueryHesap_Durum.valueAt(row, f).toString() == L("True") ? palette().color(QPalette::Base) : QColor();
  });
  QPalette selection = DBGrid1->view()->palette();
  selection.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0xFF));
  selection.setColor(QPalette::HighlightedText, palette().color(QPalette::Base));
  DBGrid1->view()->setPalette(selection);
  layout->addWidget(DBGrid1, 1);

  // Both real headers are hidden, so row 0 carries the headings and the instalments start at row
  // 1. The table stays hidden until Taksit_Tablosu_Goster shows it.
  StringGrid1 = new QTableWidget(1, 3, this);
  StringGrid1->setObjectName(L("StringGrid1"));
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setColumnWidth(0, 105);
  StringGrid1->setColumnWidth(1, 159);
  StringGrid1->setColumnWidth(2, 54);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setFocusPolicy(Qt::NoFocus);
  StringGrid1->setStyleSheet(L("QTableWidget { background: #FFFFE1; }"));
  StringGrid1->setFixedHeight(120);
  StringGrid1->hide();
  layout->addWidget(StringGrid1);

  // Never shown; mailOrderStep puts the pasted notice text here.
  Edit6 = new QPlainTextEdit(this);
  Edit6->setObjectName(L("Edit6"));
  Edit6->hide();

  auto* bottom = new QHBoxLayout;
  auto box = [this](const char* name, const QColor& base, const QColor& text, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(L(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(readOnly);
    // The calculated boxes take no focus, so neither Tab nor a click stops on them.
    if (readOnly) e->setFocusPolicy(Qt::NoFocus);
    QFont bold = e->font();
    bold.setBold(true);
    e->setFont(bold);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    e->setPalette(p);
    return e;
  };
  dxCurrencyEdit2 = box("dxCurrencyEdit2", QColor(0xC0, 0xDC, 0xC0), QColor(Qt::black), false);
  // Allows one leading minus, digits with dots anywhere among them, and at most one comma:
  // "1.234,5" passes, "1,2,3" does not. The validator checks typing and insert(), not setText().
  dxCurrencyEdit2->setValidator(
      new QRegularExpressionValidator(QRegularExpression(L("-?[0-9.]*(,[0-9]*)?")), dxCurrencyEdit2));
  dxCurrencyEdit1 = box("dxCurrencyEdit1", QColor(0x00, 0x00, 0xFF), QColor(Qt::white), true);
  dxCurrencyEdit4 = box("dxCurrencyEdit4", QColor(0xFF, 0x00, 0x00), QColor(Qt::white), true);
  DBEdit1 = new QLabel(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit2 = new QLabel(doviz_, this);
  DBEdit2->setObjectName(L("DBEdit2"));
  auto* miktarLabel = new QLabel(L("Miktar (F4)"), this);
  miktarLabel->setBuddy(dxCurrencyEdit2);
  bottom->addWidget(miktarLabel);
  bottom->addWidget(dxCurrencyEdit2);
  bottom->addWidget(new QLabel(L("Tutar"), this));
  bottom->addWidget(dxCurrencyEdit1);
  bottom->addWidget(DBEdit1);
  bottom->addWidget(new QLabel(L("Kalan"), this));
  bottom->addWidget(dxCurrencyEdit4);
  bottom->addWidget(DBEdit2);
  BitBtn3 = new QPushButton(L("Hesap Kapat (F9)"), this);
  BitBtn3->setObjectName(L("BitBtn3"));
  // A click must leave the focus where it is, because BitBtn3Click acts only while dxCurrencyEdit2
  // has it.
  BitBtn3->setFocusPolicy(Qt::NoFocus);
  bottom->addWidget(BitBtn3);
  bottom->addStretch(1);
  BitBtn2 = new QPushButton(L("&Kapat (Esc)"), this);
  BitBtn2->setObjectName(L("BitBtn2"));
  bottom->addWidget(BitBtn2);
  // A QDialog would otherwise let Enter press one of these buttons; here Enter gets its meaning
  // from eventFilter.
  for (QPushButton* b : {BitBtn3, BitBtn2}) b->setAutoDefault(false);
  layout->addLayout(bottom);
  // This also starts amount_ at 0, since setAmount stores the value of dxCurrencyEdit2.
  for (QLineEdit* e : {dxCurrencyEdit2, dxCurrencyEdit1, dxCurrencyEdit4}) setAmount(e, 0);

  setTabOrder(Edit5, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, DBGrid1->view());
  setTabOrder(DBGrid1->view(), dxCurrencyEdit2);
  setTabOrder(dxCurrencyEdit2, BitBtn2);

  // The shortcuts work only on widgets listed here, so a new input has to be added. For the grid
  // it is the inner view that receives the keys, not DBGrid1 itself.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit5, Edit1, Edit2, Edit3, Edit4, DBGrid1->view(),
                                                    dxCurrencyEdit2, dxCurrencyEdit1, dxCurrencyEdit4, BitBtn3,
                                                    BitBtn2})
    w->installEventFilter(this);

  connect(dxCurrencyEdit2, &QLineEdit::textChanged, this, [this] { amountTyped(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
  // Opened counts like a row move, because every filter change reopens the query and may land on
  // another channel.
  ADOQueryHesap_Durum.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened) afterScroll();
  });

  // The receipt's amounts are there before the window shows.
  if (mode_ == Islem_Tahsilat) {
    // Opening fires the listener just added, which writes to the amount boxes, so this has to stay
    // after both the listener and the widgets.
    guard([this] {
      ADOQueryHesap_Durum.setSql(kSelect + L("\nWhere Mail_Order=:Mail_Order"));
      ADOQueryHesap_Durum.setParam(L("Mail_Order"), L("False"));
      ADOQueryHesap_Durum.open();
    });
  }
}

// Members are destroyed before QWidget deletes the child widgets. The boxes are therefore
// disconnected and the grid lets go of its dataset first; otherwise both could still reach
// datasets that no longer exist.
TFormHesap_Durum_Ara::~TFormHesap_Durum_Ara() {
  for (QLineEdit* e : {Edit5, Edit1, Edit2, Edit3, Edit4, dxCurrencyEdit2}) e->disconnect(this);
  DBGrid1->setDataset(nullptr);
}

// Rebuilds the query from the list kind and one search text. "Mail" keeps the mail-order channels,
// "Visa+Mail" keeps both sorts, any other value the rest. With liste_ "Visa" and a text for Banka
// the clause reads "Where Mail_Order=:Mail_Order and Banka like :Aranan ESCAPE '!'". The column
// name is joined in as text, so it must come from the constructor's fixed table; the typed text is
// bound.
void TFormHesap_Durum_Ara::Liste_Suz(const QString& column, const QString& text) {
  ADOQueryHesap_Durum.close();
  QString sql = kSelect;
  // Stays empty for "Visa+Mail", which means no condition on Mail_Order.
  QString mailOrder;
  if (liste_ == L("Mail"))
    mailOrder = L("True");
  else if (liste_ != L("Visa+Mail"))
    mailOrder = L("False");
  QStringList where;
  if (!mailOrder.isEmpty()) where << L("Mail_Order=:Mail_Order");
  // The column contains the text, each character taken as itself.
  if (!text.isEmpty()) where << column + L(" like :Aranan ESCAPE '!'");
  if (!where.isEmpty()) sql += L("\nWhere ") + where.join(L("\nand "));
  ADOQueryHesap_Durum.setSql(sql);
  // Parameters are set under the same conditions that put their placeholders into the statement;
  // keep the two pairs of tests alike.
  if (!mailOrder.isEmpty()) ADOQueryHesap_Durum.setParam(L("Mail_Order"), mailOrder);
  if (!text.isEmpty()) ADOQueryHesap_Durum.setParam(L("Aranan"), QString(L("%") + Dialect::likePrefix(text)));
  ADOQueryHesap_Durum.open();
}

// Runs after every open and row move. An empty list blanks the currency label; the amounts follow
// the row only in receipt mode.
void TFormHesap_Durum_Ara::afterScroll() {
  DBEdit1->setText(ADOQueryHesap_Durum.isEmpty() ? QString() : textOf(ADOQueryHesap_Durum, L("Doviz")));
  if (mode_ == Islem_Tahsilat) guard([this] { Tutar_Hesapla(); });
}

bool TFormHesap_Durum_Ara::rateOk() const {
  if (ADOQueryHesap_Durum.isEmpty()) return true;
  const double rate = numberOf(ADOQueryHesap_Durum, L("Mus_Visa_Oran"));
  // 100 has to be excluded because the gross amount divides by 100 minus the rate. An empty list
  // counts as fine, since done() deals with that case itself.
  return rate >= 0 && rate < 100;
}

// Reports the bad rate by throwing; done() runs this under guard and keeps the dialog open when it
// fails.
void TFormHesap_Durum_Ara::refuseBadRate() const {
  if (rateOk()) return;
  throw UserError(L("%1 Kanalının Müşteri Oranı (%2) 0 İle 100 Arasında Olmalıdır...!")
                      .arg(textOf(ADOQueryHesap_Durum, L("Islem_Adi")),
                           QString::number(numberOf(ADOQueryHesap_Durum, L("Mus_Visa_Oran")))),
                  L("Oran Hatası"));
}

// Works out what must be charged on the current channel so that the requested amount remains after
// the customer rate. Without a requested amount or a channel the boxes keep what they show.
void TFormHesap_Durum_Ara::Tutar_Hesapla() {
  if (miktar_ == 0 || ADOQueryHesap_Durum.isEmpty()) return;
  // This box stays in the request's currency, doviz_; the results below are in the channel's
  // currency.
  setAmount(dxCurrencyEdit4, miktar_);
  if (!rateOk()) {
    // No gross amount from a rate the channel may not hold; OK refuses it.
    gross_ = 0;
    setAmount(dxCurrencyEdit1, 0);
    setAmount(dxCurrencyEdit2, 0);
    StringGrid1->hide();
    return;
  }
  double converted = 0;
  const QString kanalDoviz = textOf(ADOQueryHesap_Durum, L("Doviz"));
  try {
    // The rate rows of receipt makbuz_ are requeried for each calculation; the dataset is handed
    // over unopened, with just its statement and parameter set.
    rates_->close();
    rates_->setSql(L("Select * From TahsilatKur Where Tahsilat_No=:Tahsilat_No"));
    rates_->setParam(L("Tahsilat_No"), makbuz_);
    converted = Kur_Satirlari_Cevir(*rates_, kanalDoviz, doviz_, miktar_, tarih_);
  } catch (const UserError& e) {
    // A currency without a rate: the boxes show 0.
    dialogs::warning(e.message(), e.caption());
    // A converted amount of 0 makes gross_ 0 as well, and the instalment table then shows its
    // headings alone.
    converted = 0;
  }
  // The rate is taken from the gross amount, not added to the net one: for 1000 at rate 2, 1000 ×
  // 100 / 98 = 1020.41, and 2 percent of that is 20.41, which leaves 1000.
  gross_ = converted * 100 / (100 - numberOf(ADOQueryHesap_Durum, L("Mus_Visa_Oran")));
  setAmount(dxCurrencyEdit1, gross_);
  // This also overwrites amount_, so moving to another channel replaces an amount typed by the
  // user.
  setAmount(dxCurrencyEdit2, gross_);
  if (setting(L("Visa_Secenekleri")) == L("True")) Taksit_Tablosu_Goster(tarih_);
}

// Cuts the table back to its heading row first, so no instalments of the previous channel remain
// when there is nothing to plan.
void TFormHesap_Durum_Ara::Taksit_Tablosu_Goster(const QDate& tarih) {
  StringGrid1->show();
  StringGrid1->clearContents();
  StringGrid1->setRowCount(1);
  const QString header[] = {L("Vade"), L("Tutar"), Metin_Doviz};
  for (int c = 0; c < 3; ++c) StringGrid1->setItem(0, c, new QTableWidgetItem(header[c]));
  if (gross_ == 0 || ADOQueryHesap_Durum.isEmpty()) return;
  const Kart_Kanali kanal = Kart_Kanali_Oku(ADOQueryHesap_Durum);
  const int n = int(numberOf(ADOQueryHesap_Durum, L("Must_Taksitleri")));
  const QVector<Kart_Taksiti> plan = Taksit_Plani(kanal, n, gross_, tarih);
  const QString doviz = textOf(ADOQueryHesap_Durum, L("Doviz"));
  // One row more than the plan, for the headings: 3 instalments need 4 rows, and plan[0] goes to
  // row 1.
  StringGrid1->setRowCount(plan.size() + 1);
  for (int i = 0; i < plan.size(); ++i) {
    const Kart_Taksiti& t = plan[i];
    StringGrid1->setItem(i + 1, 0, new QTableWidgetItem(t.Bnk_Vade.toString(L("dd.MM.yyyy"))));
    StringGrid1->setItem(
        i + 1, 1,
        new QTableWidgetItem(displayformat::formatNumber(Fiyat_Formati.isEmpty() ? L(kAmountFormat) : Fiyat_Formati,
                                                         t.Pay)));
    StringGrid1->setItem(i + 1, 2, new QTableWidgetItem(doviz));
  }
}

// amount_ keeps the full value while the box shows two decimals, for example 1020.408163 behind a
// shown 1020.41. The settingAmount_ flag keeps amountTyped from reading the rounded text back into
// amount_.
void TFormHesap_Durum_Ara::setAmount(QLineEdit* box, double value) {
  if (box == dxCurrencyEdit2) amount_ = value;
  settingAmount_ = true;
  box->setText(displayformat::formatNumber(L(kAmountFormat), value));
  settingAmount_ = false;
}

// While no decimal comma is typed the box shows the integer part grouped by
// thousands, the caret at the end.
void TFormHesap_Durum_Ara::amountTyped() {
  // Set while the program itself writes to a box, which fires textChanged too; without this test
  // the setText below would call this method again.
  if (settingAmount_) return;
  const QString text = dxCurrencyEdit2->text();
  amount_ = parseAmount(text);
  // Once a comma follows at least one character the text is left as typed, so decimals can be
  // entered and the caret stays put.
  if (text.indexOf(QLatin1Char(','), 1) > 0) return;
  settingAmount_ = true;
  // An empty box stays empty instead of turning into a 0 the user would have to delete.
  dxCurrencyEdit2->setText(text.isEmpty() ? text : Binlik_Ayir(amount_));
  dxCurrencyEdit2->end(false);
  settingAmount_ = false;
}

double TFormHesap_Durum_Ara::amount() const { return amount_; }

// False on an empty list, so callers take the card branch; done() then turns their accept into a
// rejection.
bool TFormHesap_Durum_Ara::mailOrderRow() const {
  return !ADOQueryHesap_Durum.isEmpty() && textOf(ADOQueryHesap_Durum, L("Mail_Order")) == L("True");
}

// Also the action of Enter outside the amount boxes. In "Satis" mode the payment kind must be
// known before the dialog closes, so a mail-order channel goes through mailOrderStep, which
// accepts only when it gets to its end.
void TFormHesap_Durum_Ara::DBGrid1DblClick() {
  if (mode_ != L("Satis")) {
    accept();
    return;
  }
  if (mailOrderRow()) {
    mailOrderStep(true);
  } else {
    odeme_ = Tur_Visa;
    accept();
  }
}

void TFormHesap_Durum_Ara::BitBtn3Click() {
  // Covers both the button and F9: closing the account is possible only from the amount box.
  if (focusWidget() != dxCurrencyEdit2) return;
  if (mode_ == L("Satis") && mailOrderRow()) {
    mailOrderStep(true);
    return;
  }
  if (mode_ == L("Satis")) odeme_ = Tur_Visa;
  accept();
}

// The card holder's mail-order number: a registered one picked, or one read
// out of a pasted notice; the number is registered and the invoice moved to
// its owner. Without a number the chooser stays open.
void TFormHesap_Durum_Ara::mailOrderStep(bool closeAfter) {
  // Cleared first, so a cancelled chooser does not leave the number of an earlier attempt for
  // done() to return.
  mailOrderNum_.clear();
  WindowRequest r{L("TFormMail_Order_Cek")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap c = chosen.toMap();
  const QString metin = c.value(L("Metin")).toString();
  if (metin.isEmpty() && c.value(L("Mail_Order_Num")).toString().isEmpty()) return;
  mailOrderNum_ = c.value(L("Mail_Order_Num")).toString();
  // A picked number wins over a pasted text; the text is parsed only when no number came with it.
  if (mailOrderNum_.isEmpty()) {
    Edit6->setPlainText(metin);
    const Mail_Order_Bilgisi b = Bildirim_Ayristir(company(), metin);
    mailOrderNum_ = b.Numara;
    mailAdi_ = b.Adi;
    mailSoyadi_ = b.Soyadi;
    mailTarihi_ = b.Tarihi;
  } else {
    mailAdi_ = c.value(L("Ad")).toString();
    mailSoyadi_ = c.value(L("Soyad")).toString();
    mailTarihi_ = c.value(L("Son_Kll_Tar")).toString();
  }
  // Must run before the kind is set and the dialog accepted: an error thrown in it skips both, and
  // the dialog stays open. With closeAfter false the user stays in the dialog, as after Enter in
  // the amount box.
  BitBtn1Click();
  odeme_ = Tur_Mail_Order;
  if (closeAfter) accept();
}

// Registers the mail-order number or moves the invoice to the customer who
// holds it.
void TFormHesap_Durum_Ara::BitBtn1Click() {
  // Needs both an invoice and a number. If the number already belongs to the invoice's customer,
  // nothing changes; if it belongs to someone else, the invoice moves to that customer. If nobody
  // holds it, the user may add it to the invoice's customer; otherwise a further window gives the
  // customer to move to.
  if (fatura_ == 0 || mailOrderNum_.isEmpty()) return;
  Connection& c = company();
  const QVariantMap header = rowOf(L("Select Musteri_No, Cari_Kod, Ad, Soyad From Satis_Islem Where Kayit_No=:Kayit_No"),
                                   {{L("Kayit_No"), fatura_}});
  if (header.isEmpty()) return;
  const QString musteri = header.value(L("Musteri_No")).toString();
  const QVariant owner = c.scalar(L("Select Musteri_No From Mail_Order_Num Where Mail_Order_Num=:Mail_Order_Num"),
                                  {{L("Mail_Order_Num"), mailOrderNum_}});
  // Shared by both ways of finding another customer, so the check for tied payments cannot be
  // bypassed by either. A refusal only warns; the calling step carries on.
  auto moveTo = [this](const QVariantMap& row) {
    if (Odeme_Tablosu_Dolu(fatura_)) {
      dialogs::warning(L("İşlemi Başka Bir Cari Karta Aktarabilmeniz İçin Ödeme Tablosunu İptal Ediniz...!"),
                       L("Ödeme Tablosu İptali"));
      return;
    }
    Fatura_Musteri_Degistir(fatura_, row);
  };
  // An invalid value means that nobody holds the number, which is different from an owner found.
  if (owner.isValid()) {
    if (owner.toString() == musteri) return;
    const QVariantMap row =
        rowOf(L("Select * From Musteri Where Musteri_No=:Musteri_No"), {{L("Musteri_No"), owner.toString()}});
    if (!row.isEmpty()) moveTo(row);
    return;
  }
  // For the account named in Express_Cari_Kod the question is skipped, because the comparison
  // comes first, and the customer window opens directly, as it does after a "no".
  if (header.value(L("Cari_Kod")).toString() != setting(L("Express_Cari_Kod")) &&
      dialogs::question(header.value(L("Ad")).toString() + L(" ") + header.value(L("Soyad")).toString() +
                            L(" Bilgisine Aktif Mail Order Numarasını Ekleyeyim mi?"),
                        L("Mail Order Ekle")) == dialogs::Answer::Yes) {
    Mail_Order_Kaydet(musteri, mailOrderNum_);
    return;
  }
  WindowRequest r{L("TFormMail_Order_Bildirim")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.extra[L("Baslik")] = QString(mailAdi_ + L(" ") + mailSoyadi_);
  r.extra[L("Ad")] = mailAdi_;
  r.extra[L("Soyad")] = mailSoyadi_;
  r.extra[L("Numara")] = mailOrderNum_;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap row = chosen.toMap();
  if (row.value(L("Musteri_No")).toString() != musteri) moveTo(row);
}

// Tells whether the invoice has at least one payment row of a kind in kTiedKinds; rows of other
// kinds do not count.
bool TFormHesap_Durum_Ara::Odeme_Tablosu_Dolu(qint64 fatura) {
  QStringList marks;
  SqlParams params{{L("Islem_No"), fatura}};
  int i = 1;
  for (const char* kind : kTiedKinds) {
    // The placeholder and its parameter are numbered in the same pass, :Islem_Turu1 to
    // :Islem_Turu5, so a kind added to kTiedKinds needs no change here. The counter moves on only
    // in the second use.
    marks << L(":Islem_Turu%1").arg(i);
    params.append({L("Islem_Turu%1").arg(i++), L(kind)});
  }
  return company()
      .scalar(L("Select Count(*) From Kapali_Fatura Where Islem_No=:Islem_No and Islem_Turu in (%1)")
                  .arg(marks.join(L(", "))),
              params)
      .toInt() > 0;
}

// Moves the invoice header, its lines, its payment rows and its account movements to customer `m`
// in one transaction, so they cannot end up under different accounts. `m` is a Musteri row or the
// customer window's choice, and both must carry the Musteri column names read here; a missing one
// writes an empty text over the invoice's value.
void TFormHesap_Durum_Ara::Fatura_Musteri_Degistir(qint64 fatura, const QVariantMap& m) {
  Connection& c = company();
  Transaction t(c);
  const QString musteriNo = m.value(L("Musteri_No")).toString();
  const QString cariKod = m.value(L("Cari_Kod")).toString();
  c.exec(L("Update Satis_Islem Set Musteri_No=:Musteri_No, Cari_Kod=:Cari_Kod, Ad=:Ad, Soyad=:Soyad, "
           "Adres1=:Adres1, Adres2=:Adres2, Semt=:Semt, Ilce=:Ilce, Il=:Il, Telefon=:Telefon, "
           "Vergi_Dairesi=:Vergi_Dairesi, Vergi_Numarasi=:Vergi_Numarasi Where Kayit_No=:Kayit_No"),
         {{L("Musteri_No"), musteriNo},
          {L("Cari_Kod"), cariKod},
          {L("Ad"), m.value(L("Ad")).toString()},
          {L("Soyad"), m.value(L("Soyad")).toString()},
          {L("Adres1"), m.value(L("Adres1")).toString()},
          {L("Adres2"), m.value(L("Adres2")).toString()},
          {L("Semt"), m.value(L("Semt")).toString()},
          {L("Ilce"), m.value(L("Ilce")).toString()},
          {L("Il"), m.value(L("Il")).toString()},
          {L("Telefon"), m.value(L("Tel")).toString()},
          {L("Vergi_Dairesi"), m.value(L("Vergi_Daire")).toString()},
          {L("Vergi_Numarasi"), m.value(L("Vergi_no")).toString()},
          {L("Kayit_No"), fatura}});
  c.exec(L("Update Satis_Alt Set Musteri_No=:Musteri_No Where Islem_No=:Kayit_No"),
         {{L("Musteri_No"), musteriNo}, {L("Kayit_No"), fatura}});
  c.exec(L("Update Kapali_Fatura Set Car_Kod=:Cari_Kod Where Islem_No=:Kayit_No"),
         {{L("Cari_Kod"), cariKod}, {L("Kayit_No"), fatura}});
  // Movements are matched by invoice number and kind together, so a row of another kind with the
  // same number keeps its account.
  const QString kind =
      c.scalar(L("Select Islem_Turu From Satis_Islem Where Kayit_No=:Kayit_No"), {{L("Kayit_No"), fatura}}).toString();
  // A table name cannot be a bound parameter, so it is put into the text from this fixed list.
  for (const char* table : {"GCari", "Cari"})
    c.exec(L("Update %1 Set Car_Kod=:Cari_Kod Where Ana_Table=:Kayit_No and Islem_Turu=:Islem_Turu").arg(L(table)),
           {{L("Cari_Kod"), cariKod}, {L("Kayit_No"), fatura}, {L("Islem_Turu"), kind}});
  t.commit();
}

// accept() and reject() both end here, so this is the one place where "choice" is set. It is
// cleared on every rejection, so the caller cannot pick up an old row.
void TFormHesap_Durum_Ara::done(int result) {
  if (result == QDialog::Accepted) {
    if (ADOQueryHesap_Durum.isEmpty()) {
      // Nothing to choose: the caller gets no channel.
      setProperty("choice", QVariant());
      // Calls the base class directly; reject() would come back into this method.
      QDialog::done(QDialog::Rejected);
      return;
    }
    if (!guard([this] { refuseBadRate(); })) return;
    QVariantMap choice = rowAsChoice(ADOQueryHesap_Durum).toMap();
    // Inserted after the row's columns, so these keys replace any column of the same name.
    choice.insert(L("Tutar"), amount_);
    if (mode_ == L("Satis")) {
      // An accept for which no step set a payment kind counts as Tur_Visa.
      choice.insert(L("Odeme"), odeme_.isEmpty() ? Tur_Visa : odeme_);
      choice.insert(L("Mail_Order_Num"), mailOrderNum_);
    }
    setProperty("choice", choice);
  } else {
    setProperty("choice", QVariant());
  }
  QDialog::done(result);
}

// Returning true swallows the key; a break leaves it to the widget. Keys without a case here, such
// as ordinary typing, pass through untouched.
bool TFormHesap_Durum_Ara::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int k = static_cast<QKeyEvent*>(event)->key();
  QTableView* view = DBGrid1->view();
  const bool searchBox = watched == Edit5 || watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit4;
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the amount box accepts a receipt. In "Satis" mode it only settles the payment
      // kind and leaves the dialog open; in other modes it does nothing.
      if (watched == dxCurrencyEdit2) {
        if (mode_ == Islem_Tahsilat)
          accept();
        else if (mode_ == L("Satis"))
          guard([this] {
            if (mailOrderRow())
              mailOrderStep(false);
            else
              odeme_ = Tur_Visa;
          });
      } else if (watched != dxCurrencyEdit1 && watched != dxCurrencyEdit4) {
        guard([this] { DBGrid1DblClick(); });
      }
      return true;
    case Qt::Key_F2:
      accept();
      return true;
    case Qt::Key_F4:
      dxCurrencyEdit2->setFocus();
      dxCurrencyEdit2->selectAll();
      return true;
    case Qt::Key_F9:
      guard([this] { BitBtn3Click(); });
      return true;
    case Qt::Key_Space:
      if (watched == dxCurrencyEdit2) {
        // Three zeros for quick entry: "5" becomes "5000", which amountTyped then groups by
        // thousands. insert() replaces a selection, so after F4 the old amount goes first.
        dxCurrencyEdit2->insert(L("000"));
      } else if (watched == view && mode_ != Islem_Tahsilat) {
        dxCurrencyEdit2->setFocus();
        dxCurrencyEdit2->selectAll();
      }
      return true;
    case Qt::Key_Up:
      // Inside the grid the arrows keep moving the row, here and for Down; elsewhere they move the
      // focus, and from the amount box both lead back to the grid.
      if (watched == view) break;
      if (watched == dxCurrencyEdit2 && DBGrid1->isVisible())
        view->setFocus();
      else
        focusPreviousChild();
      return true;
    case Qt::Key_Down:
      if (watched == view) break;
      if ((searchBox || watched == dxCurrencyEdit2) && DBGrid1->isVisible())
        view->setFocus();
      else
        focusNextChild();
      return true;
    case Qt::Key_Escape:
      reject();
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormHesap_Durum_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends this event at every showing; the placing and the first query must run once, or a
  // repeated show would drop the user's filter and row.
  if (shown_) return;
  shown_ = true;
  // Centres the dialog on the parent's window: with the parent's centre at (960, 540) and this
  // size of 843 × 618, the half size is (421, 308) and the top left corner lands at (539, 232).
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  guard([this] {
    ADOQueryHesap_Durum.close();
    ADOQueryHesap_Durum.setSql(liste_ == L("Mail") ? kSelect + L("\nWhere Mail_Order=:Mail_Order") : kSelect);
    if (liste_ == L("Mail")) ADOQueryHesap_Durum.setParam(L("Mail_Order"), L("True"));
    // Opening fires the listener again, so a receipt's amounts are recalculated for the first row
    // of this list.
    ADOQueryHesap_Durum.open();
  });
  Edit5->setFocus();
}
