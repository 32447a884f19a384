/*
 * Lists mail-order charges in a dialog and posts the selected one to its bank account or takes
 * that posting back. Filtrele builds the query from the filter boxes and fills the grid;
 * BitBtn1Click reads the current row, asks the user, hands the row's number to Aktar or Geri_Al,
 * and reads the list again. Those two rely on the row as locked in the database, not on the grid,
 * and change the bank movement and the charge's state in one transaction. With pick_ set, the same
 * list only chooses a charge, which done() leaves in the "choice" property for the caller. An
 * application-wide event filter gives the window its keys.
 */
#include "cashbank/wires/Mail_Order_Odeme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Holds only the window opened without pick_. A picker leaves it alone, so opening one does not
// replace a list window that is already registered here.
TFormMail_Order_Odeme* FormMail_Order_Odeme = nullptr;

namespace {

// The charges entered in the carry-over window belong to no invoice.
constexpr int kIslemNo = -1000;

const QString kAktarim = QStringLiteral("Mail Order Aktarımı");

Connection& company() { return DataModule1->ADOZNT; }

// The bank movement of a confirmed charge.
QString movementKey(qint64 kayitNo, const QString& cariKod) {
  return QString::number(kayitNo) + QStringLiteral("MOR") + cariKod;
}

// A charge as the database holds it, locked until the transaction ends.
struct Charge {
  bool found = false;
  QString state, doviz, hesapNo, cariKod;
  double tutar = 0, tlTutar = 0, bankaYatan = 0;
};

// Must run inside the caller's open transaction, because the row lock lasts only that long. The
// SELECT ends with the dialect's own locking clause. The values come back as a copy, so the caller
// can go on using them once the query is released. A row that no longer exists is reported as a
// UserError, which makes BitBtn1Click read the list again.
Charge lockCharge(qint64 kayitNo) {
  Connection& c = company();
  QSqlQuery& q = c.run(QStringLiteral("Select Mail_Order, Doviz, Hesap_No_1, Cari_Kod, Tutar, TLTutar, Banka_Yatan "
                                      "From Kapali_Fatura Where Kayit_No = :Kayit_No") +
                           c.dialect().forUpdate(),
                       {{QStringLiteral("Kayit_No"), kayitNo}});
  Charge r;
  if (q.next()) {
    r.found = true;
    r.state = q.value(0).toString();
    r.doviz = q.value(1).toString();
    r.hesapNo = q.value(2).toString();
    r.cariKod = q.value(3).toString();
    r.tutar = q.value(4).toDouble();
    r.tlTutar = q.value(5).toDouble();
    r.bankaYatan = q.value(6).toDouble();
  }
  // Released before the check below, so the path that throws does not leave the query in use.
  c.release(q);
  if (!r.found) throw UserError(QStringLiteral("Seçili Mail Order Kaydı Silinmiş; Liste Yenilendi...!"), kAktarim);
  return r;
}

// Does not look at the present state itself. Both callers have locked the row and checked its
// state first, in the same transaction.
void setState(qint64 kayitNo, const char* state) {
  company().exec(QStringLiteral("Update Kapali_Fatura Set Mail_Order = :Mail_Order Where Kayit_No = :Kayit_No"),
                 {{QStringLiteral("Mail_Order"), QLatin1String(state)}, {QStringLiteral("Kayit_No"), kayitNo}});
}

// Moves the focus as Tab or Shift+Tab does.
void moveFocus(QWidget* focus, bool forward) {
  QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(focus, &press);
}

}  // namespace

TFormMail_Order_Odeme::TFormMail_Order_Odeme(QWidget* parent, bool pick)
    : QDialog(parent), list_(std::make_unique<Dataset>()), ADOQueryMail_Order(*list_), pick_(pick) {
  setObjectName(QStringLiteral("FormMail_Order_Odeme"));
  setWindowTitle(QStringLiteral("Mail Order Ödemesi"));
  if (!pick_) FormMail_Order_Odeme = this;
  resize(1180, 560);
  Dataset& q = ADOQueryMail_Order;
  q.name = QStringLiteral("ADOQueryMail_Order");
  q.setConnection(&company());
  // The list's one group: the currency, then the customer.
  q.addCalculatedField(QStringLiteral("Grup"), FieldType::String, 60);
  // Rows are grouped by this one text, so the same customer with charges in two currencies falls
  // into two groups, such as "USD / C100" and "EUR / C100". That keeps each group's sums within
  // one currency.
  q.onCalcFields = [](Dataset& d) {
    d.field(QStringLiteral("Grup"))
        .setValue(QString(d.field(QStringLiteral("Doviz")).asString() + QStringLiteral(" / ") +
                          d.field(QStringLiteral("Car_Kod")).asString()));
  };

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGridLayout;
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit2->setMinimumWidth(240);
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Cari Kart Arama (F5)"));
  QLabel* musteriNo = namedLabel(this, "Label1", QStringLiteral("&Müşteri No"));
  musteriNo->setBuddy(Edit1);
  band->addWidget(musteriNo, 0, 0);
  band->addWidget(Edit1, 0, 1);
  band->addWidget(SpeedButton1, 0, 2);
  band->addWidget(namedLabel(this, "Label2", QStringLiteral("Müşteri Bilgisi")), 0, 3);
  band->addWidget(Edit2, 0, 4, 1, 2);
  CheckBox1 = new QCheckBox(QStringLiteral("&Vade Tarihi"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // The picker starts without a date limit, so it offers charges whatever their due date.
  CheckBox1->setChecked(!pick_);
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  band->addWidget(CheckBox1, 1, 0);
  band->addWidget(DateTimePicker1, 1, 1);
  band->addWidget(DateTimePicker2, 1, 3, 1, 2);
  CheckBox2 = new QCheckBox(QStringLiteral("Ö&nceki"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  // The picker offers only charges in state "0"; Filtrele also ignores this box when picking.
  CheckBox2->setEnabled(!pick_);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Filitre Et (F11)"));
  band->addWidget(CheckBox2, 2, 0);
  band->addWidget(BitBtn3, 2, 5, Qt::AlignRight);
  band->setColumnStretch(4, 1);
  band->setColumnStretch(6, 2);
  layout->addLayout(band);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // The amount columns follow the price format of the settings, with two decimals when none is
  // set.
  const QString amount = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
  const QString day = QStringLiteral("dd.mm.yyyy");
  // The widths of what the columns show, in the grid's font.
  const QFontMetrics metrics(dxDBGrid1->font());
  const auto fits = [&metrics](const char* sample) { return metrics.horizontalAdvance(QLatin1String(sample)) + 18; };
  const auto column = [](const char* field, const char* caption, int width, const QString& format = {}) {
    GridColumn c;
    c.fieldName = QLatin1String(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.displayFormat = format;
    c.name = QStringLiteral("dxDBGrid1") + c.fieldName;
    return c;
  };
  const auto sum = [&](const char* field, const char* caption) {
    GridColumn c = column(field, caption, fits("0.000.000,00"), amount);
    c.summary = GridColumn::Summary::Sum;
    return c;
  };
  GridColumn grup = column("Grup", "Döviz / Cari Kod", 120);
  GridColumn doviz = column("Doviz", "Döviz", 55);
  GridColumn carKod = column("Car_Kod", "Cari Kod", 90);
  // Hidden before setColumns below, because the list passed there holds copies of these columns;
  // changing the locals afterwards would have no effect on the grid.
  for (GridColumn* hidden : {&grup, &doviz, &carKod}) hidden->visible = false;
  const int date = fits("00.00.0000");
  dxDBGrid1->setColumns({grup, doviz, carKod, column("Tarih", "Tarih", date, day), column("Vade", "Vade", date, day),
                         column("Ad", "Ad", 100), column("Soyad", "Soyad", 90),
                         column("Ciro_Edilen", "Mail Order Numarası", fits("0000000000000000")),
                         sum("Cekilen_Tutar", "Çekilen"), sum("Tutar", "Tutar"),
                         column("Hesap_No_1", "Hesap Numarası", fits("Hesap Numarası")), column("Banka_1", "Banka", 85),
                         column("Sube_1", "Şube", 85), sum("Banka_Yatan", "Bankaya Yatan")});
  dxDBGrid1->setDataset(&ADOQueryMail_Order);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setGroupColumn(QStringLiteral("Grup"));
  dxDBGrid1->setListColors();
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Onayla"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat (Esc)"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // Enter, Up and Down also walk along this order, since moveFocus turns them into Tab keys.
  setTabOrder(Edit1, CheckBox1);
  setTabOrder(CheckBox1, DateTimePicker1);
  setTabOrder(DateTimePicker1, DateTimePicker2);
  setTabOrder(DateTimePicker2, CheckBox2);
  setTabOrder(CheckBox2, dxDBGrid1->view());

  // The dates count only while ticked.
  const auto datesUsable = [this](bool on) {
    DateTimePicker1->setEnabled(on);
    DateTimePicker2->setEnabled(on);
  };
  // Applied once by hand: the box got its first value before the connection below exists, and
  // toggled reports later changes only.
  datesUsable(CheckBox1->isChecked());
  connect(CheckBox1, &QCheckBox::toggled, this, datesUsable);
  // Filtrele, BitBtn1Click and the functions under them throw UserError to refuse something, and
  // Qt does not support exceptions leaving a slot, hence the guarded connections.
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Filtrele(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  // A double click chooses only in the picker; the list of the command
  // confirms with "Onayla" alone.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (pick_ && dxDBGrid1->datasetRow(index.row()) >= 0) accept();
  });
  // Installed on the application so that the keys arrive here before the child control that has
  // the focus handles them. eventFilter then has to sort out the events of other windows itself.
  qApp->installEventFilter(this);

  // The list is filled as soon as the window opens. The call is guarded because an exception
  // leaving the constructor would undo the window being built.
  guard([this] { Filtrele(); });
}

TFormMail_Order_Odeme::~TFormMail_Order_Odeme() {
  qApp->removeEventFilter(this);
  // The grid is a child widget and is deleted by the base class, after the member list_ is gone.
  // Detaching it here keeps it from holding a dataset that no longer exists.
  dxDBGrid1->setDataset(nullptr);
  // A picker being closed must not clear the pointer to the other window.
  if (FormMail_Order_Odeme == this) FormMail_Order_Odeme = nullptr;
}

// Each condition adds its SQL text and its parameter in the same branch, so every placeholder gets
// a value; a new condition must do both. The date check comes before the dataset is closed, so a
// refused filter leaves the shown rows in place.
void TFormMail_Order_Odeme::Filtrele() {
  const bool dates = CheckBox1->isChecked();
  const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
  if (dates && from > to)
    throw UserError(QStringLiteral("Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz...!"), QStringLiteral("Tarih"));
  QStringList sql{
      QStringLiteral("Select k.*, h.Banka As Banka_1, h.Sube As Sube_1, m.Ad, m.Soyad From Kapali_Fatura k"),
      QStringLiteral("Join Hesap_No h On h.Hesap_no = k.Hesap_No_1"),
      QStringLiteral("Join Musteri m On m.Cari_Kod = k.Car_Kod"),
      QStringLiteral("Where k.Mail_Order = :Mail_Order and k.Islem_Turu = :Islem_Turu")};
  SqlParams params{
      {QStringLiteral("Mail_Order"), !pick_ && CheckBox2->isChecked() ? QStringLiteral("2") : QStringLiteral("0")},
      {QStringLiteral("Islem_Turu"), Tur_Mail_Order}};
  if (pick_) {
    sql << QStringLiteral("and k.Islem_No = :Islem_No");
    params.append({QStringLiteral("Islem_No"), kIslemNo});
  }
  // Whole days: a due date with a time on the last day is still in.
  if (dates) {
    sql << QStringLiteral("and k.Vade >= :Vade1 and k.Vade < :Vade2");
    params.append({QStringLiteral("Vade1"), QDateTime(from, QTime(0, 0))});
    // The upper bound is the start of the following day and is itself excluded. With 31 March as
    // the last day, a due time of 31 March 17:45 is listed and 1 April 00:00 is not.
    params.append({QStringLiteral("Vade2"), QDateTime(to.addDays(1), QTime(0, 0))});
  }
  if (!Edit1->text().trimmed().isEmpty()) {
    sql << QStringLiteral("and k.Car_Kod = :Car_Kod");
    params.append({QStringLiteral("Car_Kod"), Edit1->text().trimmed()});
  }
  sql << QStringLiteral("Order By %1, %2, %3, k.Kayit_No")
             .arg(Dialect::orderKey(QStringLiteral("k.Car_Kod")), Dialect::orderKey(QStringLiteral("k.Vade")),
                  Dialect::orderKey(QStringLiteral("k.Tarih")));
  Dataset& q = ADOQueryMail_Order;
  q.close();
  q.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  // The sums under the list add up one currency only; with several, each
  // currency's groups carry their own.
  QSet<QString> currencies;
  const int index = q.field(QStringLiteral("Doviz")).index();
  for (int r = 0; r < q.recordCount(); ++r) currencies.insert(q.valueAt(r, index).toString());
  // An empty list counts as no currency and keeps the footer. One TL row and one USD row make two,
  // and the footer goes, as 100 TL and 100 USD have no common total.
  dxDBGrid1->setFooterVisible(currencies.size() <= 1);
}

void TFormMail_Order_Odeme::BitBtn1Click() {
  Dataset& q = ADOQueryMail_Order;
  if (!q.active() || q.isEmpty()) return;
  if (pick_) return accept();
  // Read before the question is shown, so the row acted on is the one that was current when the
  // user pressed the button.
  const qint64 no = valueOf(q, QStringLiteral("Kayit_No")).toLongLong();
  // A charge without a local value has nothing to post.
  if (numberOf(q, QStringLiteral("TLTutar")) == 0 || numberOf(q, QStringLiteral("Tutar")) == 0) return;
  // The direction comes from the row as the list last read it. If another workstation has moved it
  // from "0" to "2" since, this still calls Aktar, which finds "2" under the lock and refuses.
  const bool paidIn = textOf(q, QStringLiteral("Mail_Order")) == QLatin1String("2");
  const QString question =
      paidIn ? QStringLiteral(
                   "İşlem Yapılan Mail Orderı Banka Hesaplarından Geri Almak Üzeresiniz...!'\n"
                   "İşlem Yapmak İstiyormusunuz...?")
             : QStringLiteral("Seçili Mail Order İşlemini Banka Hesabına Aktarılacak Eminmisiniz...?");
  if (dialogs::question(question, paidIn ? QStringLiteral("Mail Order Hesabı") : kAktarim, dialogs::Buttons::YesNo) ==
      dialogs::Answer::No)
    return;
  try {
    paidIn ? Geri_Al(no) : Aktar(no);
  } catch (const UserError&) {
    // What another workstation changed is shown as it is now.
    guard([this] { Filtrele(); });
    throw;
  }
  Filtrele();
}

// All checks come before the first write, so a refusal or the early return leaves nothing half
// posted. The movement and the state are committed together.
void TFormMail_Order_Odeme::Aktar(qint64 kayitNo) {
  Connection& c = company();
  Transaction t(c);
  const Charge k = lockCharge(kayitNo);
  if (k.state == QLatin1String("2"))
    throw UserError(QStringLiteral("Seçili Mail Order Başka Bir Kullanıcı Tarafından Bankaya Aktarılmıştır...!"),
                    kAktarim);
  // Repeats the list's check on the stored amounts, which may have changed since. It also protects
  // the division by tutar below.
  if (k.tlTutar == 0 || k.tutar == 0) return;
  // Should several accounts share the number, the one with the lowest Kayit_No supplies the bank
  // and branch.
  QSqlQuery& h = c.run(QStringLiteral("Select Banka, Sube From Hesap_No Where Hesap_no = :Hesap_no "
                                      "Order By Kayit_No LIMIT 1"),
                       {{QStringLiteral("Hesap_no"), k.hesapNo}});
  const bool account = h.next();
  const QString banka = account ? h.value(0).toString() : QString();
  const QString sube = account ? h.value(1).toString() : QString();
  c.release(h);
  if (!account)
    throw UserError(QStringLiteral("\"%1\" Numaralı Banka Hesabı Tanımlı Değil...!").arg(k.hesapNo), kAktarim);
  Cari_Hareket_Yaz(movementKey(kayitNo, k.cariKod), [&](Dataset& m) {
    // The movement is dated the day of the confirmation, not the charge's own date or due date.
    m.field(QStringLiteral("Tarih")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m.field(QStringLiteral("Banka_Borc")).setValue(k.bankaYatan);
    // TLTutar / Tutar is the charge's own rate, applied to what the bank paid in. With Tutar 1000,
    // TLTutar 35000 and Banka_Yatan 980, the rate is 35 and the local amount 34300.
    m.field(QStringLiteral("Banka_Borc_TL")).setValue(k.tlTutar / k.tutar * k.bankaYatan);
    m.field(QStringLiteral("Banka_Kur")).setValue(k.doviz);
    m.field(QStringLiteral("Odeme_Ces")).setValue(Tur_Banka);
    m.field(QStringLiteral("Banka")).setValue(banka);
    m.field(QStringLiteral("Sube")).setValue(sube);
    m.field(QStringLiteral("Hesap_No")).setValue(k.hesapNo);
    m.field(QStringLiteral("Aciklama")).setValue(Islem_Mail_Order_Aktarim);
    m.field(QStringLiteral("Islem_Turu")).setValue(Islem_Mail_Order_Aktarim);
    m.field(QStringLiteral("Ana_Table")).setValue(kayitNo);
    m.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
  });
  setState(kayitNo, "2");
  t.commit();
}

// The mirror of Aktar: only a charge stored as "2" is accepted, so two workstations taking back
// the same one cannot both succeed. The row lock makes the second wait, and it then reads "0" and
// is refused.
void TFormMail_Order_Odeme::Geri_Al(qint64 kayitNo) {
  Connection& c = company();
  Transaction t(c);
  const Charge k = lockCharge(kayitNo);
  if (k.state != QLatin1String("2"))
    throw UserError(QStringLiteral("Seçili Mail Order Başka Bir Kullanıcı Tarafından Geri Alınmıştır...!"),
                    QStringLiteral("Mail Order Hesabı"));
  Cari_Hareket_Sil(movementKey(kayitNo, k.cariKod));
  setState(kayitNo, "0");
  t.commit();
}

// Fills the boxes only; the list keeps its rows until the next Filtrele. After a cancelled pick
// the code box is empty, which Filtrele takes as no customer condition.
void TFormMail_Order_Odeme::SpeedButton1Click() {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Cari Kart Arama");
  const QVariantMap row = windows::pickRow(r);
  const bool ok = !row.isEmpty();
  Edit1->setText(row.value(QStringLiteral("Cari_Kod")).toString());
  Edit2->setText(ok ? row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                          row.value(QStringLiteral("Soyad")).toString()
                    : QString());
}

// Every way of closing through accept() or reject() ends here, so the choice is set in one place.
// Accepting with no row to choose, as from an empty list, is turned into a rejection, and a
// rejected picker leaves no valid choice.
void TFormMail_Order_Odeme::done(int result) {
  if (pick_) {
    // The picker's choice is the chosen charge's number.
    Dataset& q = ADOQueryMail_Order;
    QVariant choice;
    if (result == QDialog::Accepted) {
      if (q.active() && !q.isEmpty())
        choice = valueOf(q, QStringLiteral("Kayit_No")).toLongLong();
      else
        result = QDialog::Rejected;
    }
    setProperty("choice", choice);
  }
  QDialog::done(result);
}

// Works in two passes over the same keys. The first switch decides whether a key belongs to the
// window, and returning false leaves it to the control; the second acts on it. A key added to one
// switch must be added to the other, or it falls into the Enter branch or never gets there.
bool TFormMail_Order_Odeme::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is ignored so that the numeric keypad's Enter works like Return. With Shift,
  // Ctrl or Alt held, the key stays with the control.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  QTableView* list = dxDBGrid1->view();
  const bool inList = focus == list || list->isAncestorOf(focus);
  switch (key->key()) {
    case Qt::Key_F11:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: break;
    case Qt::Key_F5:
      if (focus != Edit1 && focus != Edit2) return false;
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Inside the list the arrows change the current row; elsewhere, the date boxes included,
      // they move the focus.
      if (inList) return false;
      break;
    default: return false;
  }
  if (type == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
    // triggering a shortcut, and that press then comes through this filter for the second pass.
    event->accept();  // the key is the window's
    return true;
  }
  switch (key->key()) {
    case Qt::Key_F11: guard([this] { Filtrele(); }); break;
    case Qt::Key_F5: guard([this] { SpeedButton1Click(); }); break;
    case Qt::Key_Up: moveFocus(focus, false); break;
    case Qt::Key_Down: moveFocus(focus, true); break;
    case Qt::Key_Escape: reject(); break;
    default:
      // Enter moves on; in the picker's list it chooses.
      if (pick_ && inList)
        guard([this] { BitBtn1Click(); });
      else if (auto* button = qobject_cast<QPushButton*>(focus))
        button->click();
      else
        moveFocus(focus, true);
  }
  return true;
}

void TFormMail_Order_Odeme::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window hidden and shown again keeps its position and focus; the set-up below is for the
  // first showing only.
  if (shown_) return;
  shown_ = true;
  if (pick_) {
    // Places the picker's middle on that of the parent's window. With the parent's centre at (960,
    // 540) and a size of 1180 x 560, whose centre is (589, 279), the corner goes to (371, 261).
    if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  }
  dxDBGrid1->view()->setFocus();
}
