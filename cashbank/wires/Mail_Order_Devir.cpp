/*
 * Entry window for mail order charges, kept as rows of Kapali_Fatura under one fixed Islem_No,
 * with the customer's debit written beside each saved charge. Kayit_Ac loads one row, and the
 * dataset's events drive the rest: the listener fills dependent fields and the display, while the
 * hooks set in wireRules check the stored state, derive the amounts and write or remove the
 * movement. The rate lives outside the row in kur_, so it must be settled before a post, where it
 * becomes the local amount. picking_ mutes the listener's lookups while picked or copied values
 * are written.
 */
#include "cashbank/wires/Mail_Order_Devir.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>
#include <QVector>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
TFormMail_Order_Devir* FormMail_Order_Devir = nullptr;

namespace {

// The payment rows entered here belong to no invoice.
constexpr int kIslemNo = -1000;

const QString kBankada = QStringLiteral("Aktif Mail Order Bankaya Aktarılmıştır...!");
const QString kBankadaBaslik = QStringLiteral("Kullanılan Mail Order");
const QString kKullanilmis = QStringLiteral("Silmek İstediğiniz Kayıt Mail Order İşlemlerinde Kullanılmıştır...!");
const QString kKullanilmisBaslik = QStringLiteral("Mail Order İşlemi");

// The rate is shown with the decimals it was typed with, up to six.
const QString kRateMask = QStringLiteral("#,##0.00####");

// Midnight of the current day, so the dates given to a new charge carry no time of day.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// The customer's debit of a charge.
QString movementKey(qint64 kayitNo) { return QString::number(kayitNo) + QStringLiteral("MORD"); }

Connection& company() { return DataModule1->ADOZNT; }

// The state the database holds for a charge (locked until the transaction
// ends, when asked inside one); nothing when the row is gone.
std::optional<QString> storedState(qint64 kayitNo, bool lock) {
  // A row whose state is null gives an empty string, while a missing row gives nothing. The
  // callers depend on the difference: a save refuses a missing row, but a delete goes on.
  Connection& c = company();
  QString sql = QStringLiteral("Select Mail_Order From Kapali_Fatura Where Kayit_No = :Kayit_No");
  // The lock keeps the state just read from changing before the save or delete that asked for it
  // has ended.
  if (lock) sql += c.dialect().forUpdate();
  QSqlQuery& q = c.run(sql, {{QStringLiteral("Kayit_No"), kayitNo}});
  std::optional<QString> state;
  if (q.next()) state = q.value(0).toString();
  c.release(q);
  return state;
}

// The statement must be a count with one parameter; a result above 0 means that a row is there.
bool exists(const QString& sql, const QString& param, const QString& value) {
  return company().scalar(sql, {{param, value}}).toInt() > 0;
}

// The rate of a currency on a day in local money: 1 for the local
// currency, nothing for a currency without one.
std::optional<double> rateOn(const QString& doviz, const QDate& date) {
  // An empty currency code counts as local money and needs no lookup.
  if (doviz.isEmpty() || doviz == Yerel_Para_Kodu) return 1.0;
  // One unit is converted, so the amount that comes back is the rate itself. A result of 0 or less
  // is treated as no rate, because the rate is later multiplied into the local amount.
  const RateConversion r = DataModule2->Doviz_Cevir(Yerel_Para_Kodu, doviz, 1, date);
  if (!r.ok() || r.amount <= 0) return std::nullopt;
  return r.amount;
}

// The registered card number of a customer: the one the charge holds when
// it is the customer's, else the customer's first; empty when he has none.
QString customerNumber(const QString& cariKod, const QString& current) {
  // With the numbers A and B registered, a current B stays B, while a current C that belongs to
  // another customer is replaced by A.
  Connection& c = company();
  QSqlQuery& q = c.run(QStringLiteral("Select n.Mail_Order_Num From Mail_Order_Num n Join Musteri m On "
                                      "m.Musteri_No = n.Musteri_No Where m.Cari_Kod = :Cari_Kod "
                                      "Order By n.Mail_Order_Num"),
                       {{QStringLiteral("Cari_Kod"), cariKod}});
  // The whole list is read because the current number may stand anywhere in it; an empty number is
  // passed over as the first one.
  QString first;
  bool holds = false;
  while (q.next()) {
    const QString n = q.value(0).toString();
    if (first.isEmpty()) first = n;
    if (!current.isEmpty() && n == current) holds = true;
  }
  c.release(q);
  return holds ? current : first;
}

// For editors whose values are filled in by the window: read only, out of the tab order and in the
// window's own colour, so they look like text and not like input.
void greyOut(QWidget* window, QLineEdit* e) {
  e->setReadOnly(true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, window->palette().color(QPalette::Window));
  e->setPalette(p);
  e->setFocusPolicy(Qt::NoFocus);
}

// Makes an editor of the given kind, names it and ties it to one field. The parent owns it, so
// nothing here deletes it.
template <class Edit>
Edit* boundEdit(QWidget* parent, const char* name, Dataset* d, const char* field) {
  auto* e = new Edit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->bind(d, QString::fromLatin1(field));
  return e;
}

}  // namespace

// The order of the steps matters. The editors and buttons exist before the listener that updates
// them, and the listener and rules are in place before Kayit_Ac opens the first row, so that its
// Opened event already sets the formats, the rate, the customer and the buttons.
TFormMail_Order_Devir::TFormMail_Order_Devir(QWidget* parent)
    : QWidget(parent),
      record_(std::make_unique<Dataset>()),
      customer_(std::make_unique<Dataset>()),
      ADOQueryMail_Order(*record_),
      ADOQueryMusteri(*customer_) {
  setObjectName(QStringLiteral("FormMail_Order_Devir"));
  setWindowTitle(QStringLiteral("Mail Order Devir"));
  // Closing destroys the window, so code that may run later has to check that it still exists, as
  // followCustomer does.
  setAttribute(Qt::WA_DeleteOnClose);
  FormMail_Order_Devir = this;
  Dataset* d = &ADOQueryMail_Order;
  d->name = QStringLiteral("ADOQueryMail_Order");
  d->setConnection(&company());
  d->setUpdateTable(QStringLiteral("Kapali_Fatura"));
  ADOQueryMusteri.name = QStringLiteral("ADOQueryMusteri");
  ADOQueryMusteri.setConnection(&company());
  // The parameter is named after the charge's column Car_Kod, but it is compared with Cari_Kod in
  // Musteri. The name, surname and phone editors show this row, not fields of the charge.
  ADOQueryMusteri.setSql(QStringLiteral("Select * From Musteri Where Cari_Kod=:Car_Kod LIMIT 1"));
  setAutoEdit(this, false);

  // The customer's side and the bank's side next to each other, the
  // buttons in a column beside them.
  auto* body = new QHBoxLayout(this);
  auto* sides = new QHBoxLayout;
  body->addLayout(sides, 1);

  auto* cari = new QGroupBox(QStringLiteral("Cari"), this);
  cari->setObjectName(QStringLiteral("GroupBox1"));
  auto* left = new QFormLayout(cari);
  DBDateEdit1 = boundEdit<DBDateEdit>(cari, "DBDateEdit1", d, "Tarih");
  left->addRow(namedLabel(cari, "Label1", QStringLiteral("Tarih")), DBDateEdit1);
  DBDateEdit2 = boundEdit<DBDateEdit>(cari, "DBDateEdit2", d, "Vade");
  left->addRow(namedLabel(cari, "Label2", QStringLiteral("Vade Tarihi")), DBDateEdit2);
  DBEdit1 = boundEdit<DBEdit>(cari, "DBEdit1", d, "Car_Kod");
  DBEdit1->setUpperCase(true);
  SpeedButton1 = speedButton(cari, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Cari Seç (F5)"));
  auto* kod = new QHBoxLayout;
  kod->addWidget(DBEdit1, 1);
  kod->addWidget(SpeedButton1);
  left->addRow(namedLabel(cari, "Label3", QStringLiteral("Cari Kod")), kod);
  DBEdit2 = boundEdit<DBEdit>(cari, "DBEdit2", &ADOQueryMusteri, "Ad");
  left->addRow(namedLabel(cari, "Label4", QStringLiteral("Ad")), DBEdit2);
  DBEdit3 = boundEdit<DBEdit>(cari, "DBEdit3", &ADOQueryMusteri, "Soyad");
  left->addRow(namedLabel(cari, "Label5", QStringLiteral("Soyad")), DBEdit3);
  DBEdit4 = boundEdit<DBEdit>(cari, "DBEdit4", &ADOQueryMusteri, "Tel");
  left->addRow(namedLabel(cari, "Label6", QStringLiteral("Telefon")), DBEdit4);
  DBEdit5 = boundEdit<DBEdit>(cari, "DBEdit5", d, "Ciro_Edilen");
  left->addRow(namedLabel(cari, "Label7", QStringLiteral("Mail Order Num")), DBEdit5);
  sides->addWidget(cari, 1);

  auto* banka = new QGroupBox(QStringLiteral("Banka"), this);
  banka->setObjectName(QStringLiteral("GroupBox2"));
  auto* right = new QFormLayout(banka);
  DBEdit6 = boundEdit<DBEdit>(banka, "DBEdit6", d, "Hesap_No_1");
  SpeedButton2 = speedButton(banka, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Banka Hesabı Seç (F5)"));
  auto* hesap = new QHBoxLayout;
  hesap->addWidget(DBEdit6, 1);
  hesap->addWidget(SpeedButton2);
  right->addRow(namedLabel(banka, "Label8", QStringLiteral("Banka Hesap")), hesap);
  DBEdit7 = boundEdit<DBEdit>(banka, "DBEdit7", d, "Banka");
  right->addRow(namedLabel(banka, "Label9", QStringLiteral("Banka Adı")), DBEdit7);
  DBEdit8 = boundEdit<DBEdit>(banka, "DBEdit8", d, "Sube");
  right->addRow(namedLabel(banka, "Label10", QStringLiteral("Şube Adı")), DBEdit8);
  DBEdit9 = boundEdit<DBEdit>(banka, "DBEdit9", d, "Doviz");
  right->addRow(namedLabel(banka, "Label11", QStringLiteral("Döviz")), DBEdit9);
  // A plain editor, not a bound one, because the rate is no field of the row. readRate takes its
  // text into kur_ and showRate writes it back.
  Edit1 = new QLineEdit(banka);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->addRow(namedLabel(banka, "Label12", QStringLiteral("Kur")), Edit1);
  DBEdit10 = boundEdit<DBNumberEdit>(banka, "DBEdit10", d, "Visa_Kom");
  right->addRow(namedLabel(banka, "Label13", QStringLiteral("Bnk Kom.")), DBEdit10);
  DBEdit11 = boundEdit<DBNumberEdit>(banka, "DBEdit11", d, "Cekilen_Tutar");
  right->addRow(namedLabel(banka, "Label14", QStringLiteral("Çekilen")), DBEdit11);
  DBEdit12 = boundEdit<DBNumberEdit>(banka, "DBEdit12", d, "Banka_Yatan");
  right->addRow(namedLabel(banka, "Label15", QStringLiteral("Yatan")), DBEdit12);
  sides->addWidget(banka, 1);
  // These are filled from the customer, the card number, the account picked or typed, or the
  // commission sum, so the user does not type in them.
  for (QLineEdit* grey :
       std::initializer_list<QLineEdit*>{DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit7, DBEdit8, DBEdit9, DBEdit12})
    greyOut(this, grey);

  setTabOrder(DBDateEdit1, DBDateEdit2);
  setTabOrder(DBDateEdit2, DBEdit1);
  setTabOrder(DBEdit1, DBEdit6);
  setTabOrder(DBEdit6, Edit1);
  setTabOrder(Edit1, DBEdit10);
  setTabOrder(DBEdit10, DBEdit11);

  auto* buttons = new QVBoxLayout;
  BtnYeni = namedButton(this, "BtnYeni", QStringLiteral("&Yeni (F8)"));
  BtnKaydet = namedButton(this, "BtnKaydet", QStringLiteral("&Kaydet (F2)"));
  BtnDegis = namedButton(this, "BtnDegis", QStringLiteral("&Değiştir (F7)"));
  BtnSil = namedButton(this, "BtnSil", QStringLiteral("&Sil (Ctrl+F10)"));
  BtnIptal = namedButton(this, "BtnIptal", QStringLiteral("&İptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("&Ara (F11)"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Kalan Cari (F12)"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Çoğalt (F4)"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat (Esc)"));
  for (QPushButton* b : {BtnYeni, BtnKaydet, BtnDegis, BtnSil, BtnIptal, BitBtn1, BitBtn3, BitBtn4})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BtnYeni, BtnKaydet, BtnDegis, BtnSil, BtnIptal, BitBtn2);
  actions->setAction(EntryActions::New, [this] { BtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // The search key can arrive while a charge is being edited, when the button is disabled, so the
  // button's state is asked first.
  actions->search = [this] {
    if (BitBtn1->isEnabled()) BitBtn1Click();
  };
  actions->afterUpdate = [this] { Buton_Enabled(!ADOQueryMail_Order.editing()); };

  // Reacts to the charge's events in two ways: outside editing it refreshes what is shown for the
  // row, and during editing a changed field fills those that depend on it. Values set here raise
  // further events and pass through this code again. The returned handle is needed to remove the
  // listener in the destructor.
  listener_ = d->addListener([this](DataEvent e, Field* f) {
    Dataset& r = ADOQueryMail_Order;
    if (e == DataEvent::Opened) fieldsOpened();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
    // A row shown (opened, moved to, saved or given up) brings its rate and
    // its customer; a new row has both from its defaults.
    if (!r.editing() && (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::StateChanged ||
                         e == DataEvent::DataSetChanged || e == DataEvent::Posted)) {
      // The rate is worked back from the two stored amounts: a Tutar of 200 with a TLTutar of 6500
      // gives 32.5. An empty window or an amount of 0 cannot be divided and shows 1.
      const double tutar = r.active() && !r.isEmpty() ? numberOf(r, QStringLiteral("Tutar")) : 0;
      kur_ = tutar > 0 ? numberOf(r, QStringLiteral("TLTutar")) / tutar : 1;
      showRate();
      followCustomer();
    }
    // Entering editing skips the block above, yet the rate editor must become writable, which
    // showRate takes care of.
    if (e == DataEvent::StateChanged) showRate();
    if (e != DataEvent::FieldChanged || !f || !r.editing()) return;
    const QString name = f->fieldName();
    const auto is = [&name](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Doviz") || is("Tarih")) {
      // The rate depends on both currency and date, so a change of either replaces a rate typed by
      // hand.
      guard([this] { takeRate(); });
    } else if (is("Car_Kod") && !picking_) {
      // A code typed (not picked) brings the customer's own card number.
      guard([this, f] {
        // The present number is passed along so that it survives when it is also one of the new
        // customer's numbers.
        ADOQueryMail_Order.field(QStringLiteral("Ciro_Edilen"))
            .setValue(customerNumber(f->asString(), textOf(ADOQueryMail_Order, QStringLiteral("Ciro_Edilen"))));
        showCustomer();
      });
    } else if (is("Hesap_No_1") && !picking_) {
      // An account number typed brings its bank, branch and currency.
      guard([this, f] {
        Connection& c = company();
        // If an account number is defined more than once, the row with the lowest Kayit_No is
        // taken, so the same number brings the same bank each time.
        QSqlQuery& q = c.run(QStringLiteral("Select Banka, Sube, Kur From Hesap_No Where Hesap_no = :Hesap_no "
                                            "Order By Kayit_No LIMIT 1"),
                             {{QStringLiteral("Hesap_no"), f->asString()}});
        const bool found = q.next();
        const QString b = found ? q.value(0).toString() : QString(), s = found ? q.value(1).toString() : QString(),
                      k = found ? q.value(2).toString() : QString();
        c.release(q);
        // An unknown account leaves bank, branch and currency as they were; firstFault names the
        // account when the charge is saved.
        if (!found) return;
        Dataset& m = ADOQueryMail_Order;
        m.field(QStringLiteral("Banka")).setValue(b);
        m.field(QStringLiteral("Sube")).setValue(s);
        // Setting the currency comes back to this listener as a change of Doviz, which takes the
        // rate. An account without a currency keeps the charge's own.
        if (!k.isEmpty()) m.field(QStringLiteral("Doviz")).setValue(k);
      });
    } else if (is("Cekilen_Tutar") || is("Visa_Kom")) {
      // Keeps the net amount current while the user types. A charge of 1000 with a commission of
      // 2.5 percent leaves 1000 - 2.5 * 1000 / 100 = 975.
      Dataset& m = ADOQueryMail_Order;
      const double cekilen = numberOf(m, QStringLiteral("Cekilen_Tutar"));
      m.field(QStringLiteral("Banka_Yatan"))
          .setValue(cekilen - numberOf(m, QStringLiteral("Visa_Kom")) * cekilen / 100);
    }
  });
  // An accepted rate is shown again in the standard format; a refused text stays in the editor to
  // be corrected.
  connect(Edit1, &QLineEdit::editingFinished, this, [this] {
    if (ADOQueryMail_Order.editing() && readRate()) showRate();
  });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { Kayit_Cogalt(); });
  // Installed on the application so that the window's keys are seen whichever of its editors has
  // the focus. It therefore receives the events of other windows too, and eventFilter has to sort
  // them out.
  qApp->installEventFilter(this);

  wireRules();
  guard([this] { Kayit_Ac(0); });
  setFixedSize(sizeHint().expandedTo(QSize(760, 0)));
  actions->updateButtons();
}

// The listener and the filter both call into this object, so they go before its members do. The
// global pointer is cleared only when it still names this window, as a later one may have taken it
// over.
TFormMail_Order_Devir::~TFormMail_Order_Devir() {
  qApp->removeEventFilter(this);
  ADOQueryMail_Order.removeListener(listener_);
  if (FormMail_Order_Devir == this) FormMail_Order_Devir = nullptr;
}

// The hooks build on each other: onNewRecord sets the starting values and kur_, beforePost turns
// kur_ into the local amount, and afterPost copies that amount into the customer's movement. An
// exception from a check stops the operation.
void TFormMail_Order_Devir::wireRules() {
  Dataset& d = ADOQueryMail_Order;
  d.onNewRecord = [this](Dataset& s) {
    // Kayit_Ac selects by this number, so a charge saved without it could not be opened here
    // again.
    s.field(QStringLiteral("Islem_No")).setValue(kIslemNo);
    setIfPresent(s, QStringLiteral("Mail_Order"), QStringLiteral("0"));
    s.field(QStringLiteral("Tarih")).setValue(today());
    s.field(QStringLiteral("Vade")).setValue(today());
    s.field(QStringLiteral("Islem_Turu")).setValue(Tur_Mail_Order);
    // The currency set for the program comes first, and the local one stands in when that setting
    // is empty.
    QString doviz = setting(QStringLiteral("Islem_Kur"));
    if (doviz.isEmpty()) doviz = Yerel_Para_Kodu;
    s.field(QStringLiteral("Doviz")).setValue(doviz);
    setIfPresent(s, QStringLiteral("Must_Kom"), 0.0);
    setIfPresent(s, QStringLiteral("Taksit_Sayisi"), 1);
    // Today's rate fits the date set above. When none is found the charge starts at 1, and the
    // user can type another.
    kur_ = rateOn(doviz, QDate::currentDate()).value_or(1.0);
    showRate();
  };
  // A charge the bank has paid in is closed; another workstation may have
  // confirmed it since it was read.
  d.beforeEdit = [](Dataset& s) {
    // The shown row is asked first and the database second, which catches a state changed since
    // the row was read. No lock is taken here, so beforePost asks again under one.
    const qint64 no = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
    if (textOf(s, QStringLiteral("Mail_Order")) == QLatin1String("2") ||
        storedState(no, false).value_or(QString()) == QLatin1String("2"))
      throw UserError(kBankada, kBankadaBaslik);
  };
  d.beforePost = [this](Dataset& s) {
    // A new row has no stored state to compare. For a changed one the lock holds until the
    // transaction ends, so the state cannot turn to "2" between this check and the write.
    if (s.state() == DatasetState::Edit) {
      const std::optional<QString> state = storedState(valueOf(s, QStringLiteral("Kayit_No")).toLongLong(), true);
      if (!state)
        throw UserError(QStringLiteral("Değiştirdiğiniz Mail Order Kaydı Silinmiş; Kayıt Kaydedilmedi...!"),
                        kKullanilmisBaslik);
      if (*state == QLatin1String("2")) throw UserError(kBankada, kBankadaBaslik);
    }
    // The amounts are derived again at the save, so they agree with the final charge, commission
    // and rate whatever was shown before.
    const double cekilen = numberOf(s, QStringLiteral("Cekilen_Tutar"));
    s.field(QStringLiteral("Banka_Yatan")).setValue(cekilen - numberOf(s, QStringLiteral("Visa_Kom")) * cekilen / 100);
    s.field(QStringLiteral("Tutar")).setValue(cekilen);
    // This product is how the rate is stored: 32.5 * 200 is saved as 6500, and the listener
    // divides it back when the row is shown.
    s.field(QStringLiteral("TLTutar")).setValue(kur_ * cekilen);
  };
  // The customer's debit, in the charge's currency, in the save's
  // transaction.
  d.afterPost = [](Dataset& s) {
    // The movement's key and its link to the charge are both made from this number, so a save that
    // yields none is refused.
    const qint64 no = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
    if (no <= 0)
      throw DatabaseError(QStringLiteral("Kaydedilen mail order kaydının numarası alınamadı; kayıt kaydedilmedi."));
    // The key is the number followed by a fixed ending, 57MORD for charge 57, so each save of a
    // charge addresses the same movement.
    Cari_Hareket_Yaz(movementKey(no), [&s, no](Dataset& c) {
      c.field(QStringLiteral("Tarih")).setValue(valueOf(s, QStringLiteral("Tarih")));
      c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(s, QStringLiteral("Vade")));
      c.field(QStringLiteral("Car_Kod")).setValue(textOf(s, QStringLiteral("Car_Kod")));
      c.field(QStringLiteral("Cari_Borc")).setValue(numberOf(s, QStringLiteral("Cekilen_Tutar")));
      c.field(QStringLiteral("Cari_Borc_TL")).setValue(numberOf(s, QStringLiteral("TLTutar")));
      c.field(QStringLiteral("Kur")).setValue(textOf(s, QStringLiteral("Doviz")));
      c.field(QStringLiteral("Aciklama")).setValue(QStringLiteral("Mail Order Devir İşlemi"));
      c.field(QStringLiteral("Islem_Turu")).setValue(Islem_Mail_Order_Devir);
      c.field(QStringLiteral("Odeme_Ces")).setValue(Tur_Mail_Order);
      c.field(QStringLiteral("B_A")).setValue(QStringLiteral("A"));
      c.field(QStringLiteral("Ana_Table")).setValue(no);
    });
  };
  d.beforeDelete = [](Dataset& s) {
    const qint64 no = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
    // Stricter than editing, which refuses just state "2": a stored state other than "0" stops the
    // delete. A row already gone is let through, so that its movement is still removed.
    const std::optional<QString> state = storedState(no, true);
    if (state && *state != QLatin1String("0")) throw UserError(kKullanilmis, kKullanilmisBaslik);
    Cari_Hareket_Sil(movementKey(no));
  };
}

void TFormMail_Order_Devir::fieldsOpened() {
  // The formats are set after each opening, when the fields of the result are there to be found.
  for (const char* name : {"Cekilen_Tutar", "Banka_Yatan"})
    if (Field* f = fieldIfAny(ADOQueryMail_Order, QLatin1String(name))) f->displayFormat = Fiyat_Formati;
}

// With a number it opens that charge, with 0 the one with the lowest number. The fixed Islem_No is
// asked for in both cases, so the number of some other Kapali_Fatura row opens nothing.
void TFormMail_Order_Devir::Kayit_Ac(qint64 kayitNo) {
  Dataset& d = ADOQueryMail_Order;
  d.close();
  if (kayitNo > 0) {
    d.setSql(QStringLiteral("Select * From Kapali_Fatura Where Kayit_No=:Kayit_No and Islem_No=:Islem_No LIMIT 1"));
    d.setParam(QStringLiteral("Kayit_No"), kayitNo);
  } else {
    d.setSql(QStringLiteral("Select * From Kapali_Fatura Where Islem_No=:Islem_No Order By Kayit_No LIMIT 1"));
  }
  // Set after the branches because both statements use it.
  d.setParam(QStringLiteral("Islem_No"), kIslemNo);
  d.open();
}

// Takes the rate of the charge's own date, not today's. When there is none, kur_ keeps its value
// and the user can correct it.
void TFormMail_Order_Devir::takeRate() {
  Dataset& d = ADOQueryMail_Order;
  if (!d.editing()) return;
  if (const std::optional<double> rate =
          rateOn(textOf(d, QStringLiteral("Doviz")), d.field(QStringLiteral("Tarih")).asDateTime().date()))
    kur_ = *rate;
  showRate();
}

void TFormMail_Order_Devir::showRate() {
  // The text is replaced from kur_, so anything typed but not yet read by readRate is lost here.
  Edit1->setText(displayformat::formatNumber(kRateMask, kur_));
  Edit1->setReadOnly(!ADOQueryMail_Order.editing());
}

// Returns false just when the text is no number, and kur_ then keeps its last value. Outside
// editing there is nothing to read, which counts as success.
bool TFormMail_Order_Devir::readRate() {
  if (!ADOQueryMail_Order.editing()) return true;
  const QString text = Edit1->text().trimmed();
  if (text.isEmpty()) {
    // An emptied editor is accepted here as 0; firstFault then refuses the save and brings the
    // user back to it.
    kur_ = 0;
    return true;
  }
  const std::optional<double> value = displayformat::parseNumber(text);
  if (!value) {
    Edit1->setFocus();
    // Left with it and then saved, the same text is not named twice.
    if (text != refusedRate_)
      dialogs::warning(QStringLiteral("'%1' Geçerli Bir Kur Değil; Lütfen Kuru Sayı Olarak Giriniz...!").arg(text),
                       QStringLiteral("Kur"));
    refusedRate_ = text;
    return false;
  }
  refusedRate_.clear();
  // The sign is not checked at this point: 0 or a negative rate is stopped by firstFault.
  kur_ = *value;
  return true;
}

// Returns the editor to correct, or null when the charge can be saved. The checks on the row come
// first and need no query. They give no message, the focus alone shows the place, while the two
// lookups name the unknown code or account.
QWidget* TFormMail_Order_Devir::firstFault() {
  Dataset& d = ADOQueryMail_Order;
  // The trimmed texts decide whether something was entered and appear in the messages. The lookups
  // below use the text as it stands in the row, which is what gets saved.
  const QString kod = textOf(d, QStringLiteral("Car_Kod")).trimmed();
  const QString hesap = textOf(d, QStringLiteral("Hesap_No_1")).trimmed();
  if (kod.isEmpty()) return DBEdit1;
  if (hesap.isEmpty()) return DBEdit6;
  if (kur_ <= 0) return Edit1;
  if (!d.field(QStringLiteral("Tarih")).asDateTime().isValid()) return DBDateEdit1;
  if (!d.field(QStringLiteral("Vade")).asDateTime().isValid()) return DBDateEdit2;
  // A charge on a customer without a card, or on an account that is not
  // defined, would never be listed for its confirmation.
  if (!exists(QStringLiteral("Select Count(*) From Musteri Where Cari_Kod = :Cari_Kod"), QStringLiteral("Cari_Kod"),
              textOf(d, QStringLiteral("Car_Kod")))) {
    dialogs::warning(
        QStringLiteral("\"%1\" Kodlu Cari Kart Tanımlı Değil; Lütfen Cariyi Listeden Seçiniz (F5)...!").arg(kod),
        QStringLiteral("Cari Kontrolü"));
    return DBEdit1;
  }
  if (!exists(QStringLiteral("Select Count(*) From Hesap_No Where Hesap_no = :Hesap_no"), QStringLiteral("Hesap_no"),
              textOf(d, QStringLiteral("Hesap_No_1")))) {
    dialogs::warning(
        QStringLiteral("\"%1\" Numaralı Banka Hesabı Tanımlı Değil; Lütfen Hesabı Listeden Seçiniz (F5)...!")
            .arg(hesap),
        QStringLiteral("Hesap Kontrolü"));
    return DBEdit6;
  }
  return nullptr;
}

void TFormMail_Order_Devir::showCustomer() {
  Dataset& r = ADOQueryMail_Order;
  // A new charge in an otherwise empty window may count as empty, so editing is asked as well
  // before the code is read.
  const QString kod = r.active() && (r.editing() || !r.isEmpty()) ? textOf(r, QStringLiteral("Car_Kod")) : QString();
  // The query has to be closed and opened again for the new code to take effect.
  ADOQueryMusteri.close();
  ADOQueryMusteri.setParam(QStringLiteral("Car_Kod"), kod);
  ADOQueryMusteri.open();
}

void TFormMail_Order_Devir::followCustomer() {
  // A row given up while a failed save unwinds is followed once its
  // transaction has ended: until then PostgreSQL takes no statement.
  if (company().transactionAborted()) {
    // The window may be closed and destroyed before the transaction ends, so the deferred call
    // checks through this pointer first.
    const QPointer<TFormMail_Order_Devir> self(this);
    company().whenTransactionEnds({}, [self] {
      if (self) guard([self] { self->showCustomer(); });
    });
    return;
  }
  guard([this] { showCustomer(); });
}

void TFormMail_Order_Devir::Buton_Enabled(bool browsing) {
  // The first group works on a row at rest and the second on one being edited, so the two are
  // switched in opposite ways. The balance button stays usable in both.
  for (QWidget* w : std::initializer_list<QWidget*>{BtnYeni, BitBtn4, BtnDegis, BtnSil, BitBtn2, BitBtn1})
    w->setEnabled(browsing);
  for (QWidget* w : std::initializer_list<QWidget*>{BtnKaydet, BtnIptal, SpeedButton1, SpeedButton2})
    w->setEnabled(!browsing);
  BitBtn3->setEnabled(true);
}

void TFormMail_Order_Devir::BtnYeniClick() {
  Dataset& d = ADOQueryMail_Order;
  if (d.editing()) return;
  // A row can be appended to an open dataset only, so one that is closed is opened first.
  if (!d.active()) Kayit_Ac(0);
  d.append();
  DBDateEdit1->setFocus();
}

void TFormMail_Order_Devir::BtnKaydetClick() {
  // Text still in the focused editor has to reach the row before it is checked. The rate is read
  // separately because its editor is not bound to the row.
  DataControl::commitFocused();
  if (!readRate()) return;
  Dataset& d = ADOQueryMail_Order;
  if (!d.editing()) return;
  if (QWidget* fault = firstFault()) return fault->setFocus();
  d.post();
  // The number is read before Kayit_Ac closes the dataset. Opening the charge by its number shows
  // what the database now holds.
  Kayit_Ac(valueOf(d, QStringLiteral("Kayit_No")).toLongLong());
}

void TFormMail_Order_Devir::BtnDegisClick() {
  Dataset& d = ADOQueryMail_Order;
  if (!d.active() || d.isEmpty() || d.editing()) return;
  // beforeEdit may refuse here with an exception, and the focus then stays where it was.
  d.edit();
  DBDateEdit1->setFocus();
}

void TFormMail_Order_Devir::BtnSilClick() {
  Dataset& d = ADOQueryMail_Order;
  if (d.editing()) return;
  // An empty window has no charge in state "0" either.
  if (!d.active() || d.isEmpty() || textOf(d, QStringLiteral("Mail_Order")) != QLatin1String("0"))
    return dialogs::warning(kKullanilmis, kKullanilmisBaslik);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), QStringLiteral("Kayıt Sil"),
                        dialogs::Buttons::YesNo) == dialogs::Answer::No)
    return;
  // The state checked above is the one shown. While the question was open another workstation may
  // have changed it, so beforeDelete checks the stored one under a lock.
  d.deleteRecord();
}

namespace {

// Set while the window writes picked or copied values, whose lookups it
// makes itself.
struct Picking {
  // The flag is cleared when the scope ends, also through an exception. It is set to false and not
  // to its earlier value, so two of these must not be nested on one flag.
  explicit Picking(bool& flag) : flag_(flag) { flag_ = true; }
  ~Picking() { flag_ = false; }
  bool& flag_;
};

}  // namespace

void TFormMail_Order_Devir::SpeedButton1Click() {
  Dataset& d = ADOQueryMail_Order;
  if (!d.editing()) return;
  // A code half typed goes into the row now, so that it cannot replace the picked one later.
  DataControl::commitFocused();
  WindowRequest r{QStringLiteral("TFormMail_Order_Bildirim")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  // Other events run while the modal window is open, so editing is checked again before values are
  // written.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map || !d.editing()) return;
  const QVariantMap row = chosen.toMap();
  {
    // Without the flag, the new code would make the listener look up a card number and query the
    // customer; the picked row already brings the number.
    const Picking picking(picking_);
    d.field(QStringLiteral("Car_Kod")).setValue(row.value(QStringLiteral("Cari_Kod")).toString());
    d.field(QStringLiteral("Ciro_Edilen")).setValue(row.value(QStringLiteral("Mail_Order_Num")).toString());
  }
  // The listener skipped this for the picked code, so the customer's name and phone are fetched
  // here, once.
  showCustomer();
  DBEdit6->setFocus();
}

void TFormMail_Order_Devir::SpeedButton2Click() {
  DataControl::commitFocused();
  WindowRequest r{QStringLiteral("TFormBankaHesapAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  const QVariantMap row = chosen.toMap();
  Dataset& d = ADOQueryMail_Order;
  if (!d.active()) Kayit_Ac(0);
  // An empty window begins a new charge and a shown one goes into editing, where beforeEdit may
  // still refuse it.
  if (!d.editing()) d.isEmpty() ? d.append() : d.edit();
  {
    // The flag mutes the account lookup but not the currency branch, so a changed Doviz still
    // takes its rate.
    const Picking picking(picking_);
    d.field(QStringLiteral("Hesap_No_1")).setValue(row.value(QStringLiteral("Hesap_no")).toString());
    d.field(QStringLiteral("Banka")).setValue(row.value(QStringLiteral("Banka")).toString());
    d.field(QStringLiteral("Sube")).setValue(row.value(QStringLiteral("Sube")).toString());
    d.field(QStringLiteral("Doviz")).setValue(row.value(QStringLiteral("Kur")).toString());
  }
  // The currency set again brings its rate, whether or not it changed.
  takeRate();
  Edit1->setFocus();
  // The rate is selected so that typing replaces it at once.
  Edit1->selectAll();
}

void TFormMail_Order_Devir::BitBtn1Click() {
  if (ADOQueryMail_Order.editing()) return;
  WindowRequest r{QStringLiteral("TFormMail_Order_Odeme")};
  r.mode = QStringLiteral("Sec");
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // The search window may answer with a whole row or with the bare number. Anything that gives no
  // number above 0 leaves the shown charge alone.
  const qint64 no = chosen.type() == QVariant::Map ? chosen.toMap().value(QStringLiteral("Kayit_No")).toLongLong()
                                                   : chosen.toLongLong();
  if (no > 0) Kayit_Ac(no);
}

void TFormMail_Order_Devir::BitBtn3Click() {
  Dataset& d = ADOQueryMail_Order;
  if (!d.active()) return;
  // The code comes from the row as it stands, so the balance can also be opened for a charge that
  // is still being typed.
  const QString kod = textOf(d, QStringLiteral("Car_Kod"));
  if (!kod.isEmpty()) DataModule1->Cari_Bakiye_Ac(kod, QString(), QString());
}

void TFormMail_Order_Devir::Kayit_Cogalt() {
  Dataset& d = ADOQueryMail_Order;
  if (!d.active() || d.isEmpty() || d.editing()) return;
  // Every copy is saved as the shown charge is: one that would be refused
  // is not copied.
  if (QWidget* fault = firstFault()) return fault->setFocus();
  WindowRequest r{QStringLiteral("TFormCek_Senet_Cogalt")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant counts;
  if (windows::exec(r, &counts) != QDialog::Accepted) return;
  const QVariantMap c = counts.toMap();
  const int adet = c.value(QStringLiteral("Adet")).toInt();
  const int aralik = c.value(QStringLiteral("Aralik")).toInt();
  if (adet <= 0) return;

  // All that the copies need is taken before the first append, since from then on the dataset
  // shows the new row.
  const qint64 source = valueOf(d, QStringLiteral("Kayit_No")).toLongLong();
  const QDateTime tarih = d.field(QStringLiteral("Tarih")).asDateTime();
  const QDateTime vade = d.field(QStringLiteral("Vade")).asDateTime();
  // A new record resets kur_, and setting its date and currency may do so again. The loop
  // therefore puts this rate back just before each post.
  const double rate = kur_;
  // Banka_Yatan, Tutar and TLTutar are missing from the list because beforePost derives them. The
  // state is not copied either, so a copy starts as a new charge and not with the state of its
  // source.
  QVector<QPair<QString, QVariant>> values;
  for (const char* name :
       {"Cekilen_Tutar", "Visa_Kom", "Ciro_Edilen", "Car_Kod", "Banka", "Sube", "Hesap_No_1", "Doviz"})
    values.append({QLatin1String(name), valueOf(d, QLatin1String(name))});
  qint64 last = source;
  try {
    const Picking picking(picking_);
    // One transaction spans the run, so either every copy is saved with its movement or none is.
    // It is destroyed before the catch block runs, so the source charge is read again after it has
    // ended.
    Transaction t(company());
    for (int i = 1; i <= adet; ++i) {
      EditScope row(d, EditScope::Append);
      d.field(QStringLiteral("Tarih")).setValue(tarih);
      // Due dates count from the source: 10 March with an interval of 30 days and three copies
      // gives 9 April, 9 May and 8 June. The widening keeps the product from overflowing an int.
      d.field(QStringLiteral("Vade")).setValue(vade.addDays(qint64(i) * aralik));
      for (const auto& [name, value] : values) d.field(name).setValue(value);
      // The copies share the charge's date, and so its rate.
      kur_ = rate;
      row.post();
      last = valueOf(d, QStringLiteral("Kayit_No")).toLongLong();
    }
    t.commit();
  } catch (...) {
    // Nothing of the run is kept: the charge it copied is shown again.
    guard([this, source] { Kayit_Ac(source); });
    throw;
  }
  // The window ends on the last copy made.
  Kayit_Ac(last);
}

bool TFormMail_Order_Devir::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // No receiver means that the event is not for this window, and it passes on untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  const QKeySequence key = CommandKeys::pressed(static_cast<QKeyEvent*>(event));
  // Both event kinds go through the same call, which is given the action to run, so each key below
  // needs just its condition.
  const auto run = [event](const std::function<void()>& action) {
    return CommandKeys::take(event, [action] { guard(action); });
  };
  if (key == QKeySequence(Qt::Key_F4) && BitBtn4->isEnabled()) return run([this] { Kayit_Cogalt(); });
  if (key == QKeySequence(Qt::Key_F12)) return run([this] { BitBtn3Click(); });
  if (key == QKeySequence(Qt::Key_F5)) {
    // F5 depends on the focus: in the customer code it opens the customer list, in the account
    // number the account list. Elsewhere, or while the buttons are disabled, the key passes on.
    if (focus == DBEdit1 && SpeedButton1->isEnabled()) return run([this] { SpeedButton1Click(); });
    if (focus == DBEdit6 && SpeedButton2->isEnabled()) return run([this] { SpeedButton2Click(); });
  }
  return false;
}
