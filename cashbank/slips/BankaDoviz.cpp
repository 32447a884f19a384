#include "cashbank/slips/BankaDoviz.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbank/slips/Banka_Fisi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormBankaDoviz* FormBankaDoviz = nullptr;

namespace {

// The columns of one side of a transfer.
struct Side {
  const char *hesap, *banka, *sube, *doviz;
};
const Side kTarget{"Alim_Doviz_Hesap", "Alinan_Banka", "Alinan_Sube", "Alinan_Doviz"};
const Side kSource{"Satim_Doviz_Hesap", "Verilen_Banka", "Verilen_Sube", "Satilan_Doviz"};

bool accountExists(const QString& hesapNo) {
  return DataModule1->ADOZNT
             .scalar(L("SELECT COUNT(*) FROM Hesap_No WHERE Hesap_no = :Hesap_no"), {{L("Hesap_no"), hesapNo}})
             .toInt() > 0;
}

void greyOut(QWidget* window, DBEdit* e) {
  e->setReadOnly(true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, window->palette().color(QPalette::Window));
  e->setPalette(p);
  e->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

TFormBankaDoviz::TFormBankaDoviz(QWidget* parent)
    : QWidget(parent),
      fis(new BankaFisi(this, DataModule1->TableBankaDoviz, L("BankaDoviz"), L("Islem_Tarih"))),
      TableBankaDoviz(fis->record) {
  setObjectName(L("FormBankaDoviz"));
  setWindowTitle(L("Banka Virman İşlemleri"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormBankaDoviz = this;
  Dataset* d = &TableBankaDoviz;

  // The fields and the steps on the left, the buttons in a column beside them.
  auto* body = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  body->addLayout(layout, 1);
  auto* top = new QFormLayout;
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(L("DBDateEdit1"));
  DBDateEdit1->bind(d, L("Islem_Tarih"));
  DBDateEdit1->setMaximumWidth(160);
  top->addRow(namedLabel(this, "Label1", L("İşlem Zamanı")), DBDateEdit1);
  layout->addLayout(top);

  // One box per side: the account with its pick, its bank and branch, and
  // the amount that side moves.
  const auto sideBox = [this, d, layout](const char* boxName, const QString& title, const Side& side,
                                         const char* editName, const char* pickName, const char* bankName,
                                         const char* branchName, const char* labelBase, DBEdit*& hesap,
                                         QToolButton*& pickButton, DBEdit*& banka, DBEdit*& sube) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(boxName));
    auto* form = new QFormLayout(box);
    hesap = new DBEdit(box);
    hesap->setObjectName(QString::fromLatin1(editName));
    hesap->bind(d, QString::fromLatin1(side.hesap));
    pickButton = speedButton(box, pickName, L("..."), L("Banka Hesabı Seç (F5)"));
    auto* row = new QHBoxLayout;
    row->addWidget(hesap, 1);
    row->addWidget(pickButton);
    const QString base = QString::fromLatin1(labelBase);
    form->addRow(namedLabel(box, (base + L("1")).toLatin1().constData(), title), row);
    banka = new DBEdit(box);
    banka->setObjectName(QString::fromLatin1(bankName));
    banka->bind(d, QString::fromLatin1(side.banka));
    form->addRow(namedLabel(box, (base + L("2")).toLatin1().constData(), L("Banka")), banka);
    sube = new DBEdit(box);
    sube->setObjectName(QString::fromLatin1(branchName));
    sube->bind(d, QString::fromLatin1(side.sube));
    form->addRow(namedLabel(box, (base + L("3")).toLatin1().constData(), L("Şube")), sube);
    greyOut(this, banka);
    greyOut(this, sube);
    layout->addWidget(box);
    return form;
  };
  QFormLayout* hedef = sideBox("GroupBox1", L("Hedef Hesap"), kTarget, "DBEdit1", "SpeedButton5", "DBEdit2", "DBEdit3",
                               "LabelHedef", DBEdit1, SpeedButton5, DBEdit2, DBEdit3);
  QFormLayout* kaynak = sideBox("GroupBox2", L("Kaynak Hesap"), kSource, "DBEdit4", "SpeedButton6", "DBEdit5",
                                "DBEdit6", "LabelKaynak", DBEdit4, SpeedButton6, DBEdit5, DBEdit6);
  // The amount sent is typed on the source side; what the target receives
  // is worked out.
  // Each amount shows its side's currency beside it.
  const auto amountRow = [this, d](DBNumberEdit* amount, const char* currencyName, const char* currencyField) {
    auto* currency = new DBEdit(this);
    currency->setObjectName(QString::fromLatin1(currencyName));
    currency->bind(d, QString::fromLatin1(currencyField));
    currency->setFixedWidth(60);
    greyOut(this, currency);
    auto* row = new QHBoxLayout;
    row->addWidget(amount, 1);
    row->addWidget(currency);
    return row;
  };
  DBEdit7 = new DBNumberEdit(this);
  DBEdit7->setObjectName(L("DBEdit7"));
  DBEdit7->bind(d, L("Satilan_Miktar"));
  kaynak->addRow(namedLabel(this, "Label7", L("Aktarılan Miktar")), amountRow(DBEdit7, "DBEdit11", kSource.doviz));
  DBEdit8 = new DBNumberEdit(this);
  DBEdit8->setObjectName(L("DBEdit8"));
  DBEdit8->bind(d, L("Tutar"));
  greyOut(this, DBEdit8);
  hedef->addRow(namedLabel(this, "Label8", L("Aktarılan Miktar")), amountRow(DBEdit8, "DBEdit10", kTarget.doviz));
  // The target box comes first on screen, the amount sent after both
  // accounts in the tab order.
  setTabOrder(DBEdit4, DBEdit7);

  auto* bottom = new QFormLayout;
  DBEdit9 = new DBEdit(this);
  DBEdit9->setObjectName(L("DBEdit9"));
  DBEdit9->bind(d, L("Aciklama"));
  bottom->addRow(namedLabel(this, "Label9", L("Açıklama")), DBEdit9);
  layout->addLayout(bottom);

  auto* nav = new QHBoxLayout;
  SpeedButton1 = speedButton(this, "SpeedButton1", L("|<"), L("İlk Kayıt"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("<"), L("Önceki Kayıt"));
  SpeedButton4 = speedButton(this, "SpeedButton4", L(">"), L("Sonraki Kayıt"));
  SpeedButton3 = speedButton(this, "SpeedButton3", L(">|"), L("Son Kayıt"));
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton3}) nav->addWidget(b);
  nav->addStretch();
  layout->addLayout(nav);
  layout->addStretch();

  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Arama (F11)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn2}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn1);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete,
                     [this] { fis->deleteShown(L("Aktif Döviz-->Banka İlişkisini Silmek İstiyormusunuzu...?")); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->search = [this] {
    if (BitBtn2->isEnabled()) fis->search(L("TFormBanDovAlSatAra"));
  };
  // The buttons follow the shared record's state, whoever changed it.
  actions->afterUpdate = [this] { Buton_Enabled(!TableBankaDoviz.editing()); };
  fis->setButtons(
      {BitBtnYeni, BitBtnDegis, BitBtnSil, BitBtn2, BitBtn1, SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton3},
      {BitBtnKaydet, BitBtniptal, SpeedButton5, SpeedButton6});
  listener_ = d->addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
    if (e == DataEvent::Opened) setFormats();
    // An account number typed (not picked) brings its bank, branch and currency.
    if (e == DataEvent::FieldChanged && f && !picking_ && TableBankaDoviz.editing()) {
      for (const Side* side : {&kTarget, &kSource})
        if (f->fieldName().compare(QString::fromLatin1(side->hesap), Qt::CaseInsensitive) == 0)
          guard([this, side, f] { takeAccount(side == &kTarget, f->asString()); });
    }
  });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { fis->search(L("TFormBanDovAlSatAra")); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { fis->first(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { fis->previous(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { fis->next(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { fis->last(); });
  qApp->installEventFilter(this);

  guard([this] {
    // A transfer left in editing by a window closed before is not this one's.
    if (TableBankaDoviz.editing()) TableBankaDoviz.cancel();
    Kayit_Ac(0);
  });
  // As tall as the two boxes need, no taller.
  setFixedSize(sizeHint().expandedTo(QSize(640, 0)));
  Buton_Enabled(true);
  actions->updateButtons();
}

TFormBankaDoviz::~TFormBankaDoviz() {
  if (DataModule1) {
    // The shared record outlives the window: nothing half-typed stays in it.
    if (TableBankaDoviz.editing()) guard([this] { TableBankaDoviz.cancel(); });
    TableBankaDoviz.removeListener(listener_);
  }
  if (FormBankaDoviz == this) FormBankaDoviz = nullptr;
}

void TFormBankaDoviz::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  guard([this] {
    if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
    if (!DataModule1->TableBankaHesap.active()) DataModule1->TableBankaHesap.open();
    setFormats();
  });
}

// The amounts and rates in the price format, the accounting codes under the
// code mask.
void TFormBankaDoviz::setFormats() {
  Dataset& d = TableBankaDoviz;
  if (!d.active()) return;
  for (const char* name : {"Alinan_Tutar", "Satilan_Tutar", "Satilan_Miktar", "Tutar"})
    if (Field* f = fieldIfAny(d, L(name))) f->displayFormat = Fiyat_Formati;
  for (const char* name : {"Kaynak_Muh", "Hedef_Muh"})
    if (Field* f = fieldIfAny(d, L(name))) f->setEditMask(Muh_Kod_Maskesi);
}

void TFormBankaDoviz::Kayit_Ac(qint64 kayitNo) { fis->Kayit_Ac(kayitNo); }

void TFormBankaDoviz::Buton_Enabled(bool browsing) { fis->Buton_Enabled(browsing); }

void TFormBankaDoviz::BitBtnYeniClick() {
  Kayit_Ac(0);
  TableBankaDoviz.append();
  Buton_Enabled(false);
  pick(true);
}

void TFormBankaDoviz::BitBtnDegisClick() {
  Dataset& d = TableBankaDoviz;
  if (!d.active() || d.isEmpty()) return;
  d.edit();
  Buton_Enabled(false);
  DBEdit7->setFocus();
}

// Both accounts, each one of Hesap_No, an amount sent above 0 and a date;
// the first that fails takes the focus. An account number nobody defined
// would post money to no account: it is named. A transfer without a date
// would post movements that no day's report finds.
void TFormBankaDoviz::BitBtnKaydetClick() {
  DataControl::commitFocused();
  Dataset& d = TableBankaDoviz;
  if (!d.editing()) return;
  if (DBEdit1->text().trimmed().isEmpty()) return DBEdit1->setFocus();
  if (DBEdit4->text().trimmed().isEmpty()) return DBEdit4->setFocus();
  if (numberOf(d, L("Satilan_Miktar")) <= 0) return DBEdit7->setFocus();
  if (d.field(L("Islem_Tarih")).isNull()) return DBDateEdit1->setFocus();
  for (DBEdit* e : {DBEdit1, DBEdit4}) {
    const QString hesapNo = e->text().trimmed();
    if (accountExists(hesapNo)) continue;
    e->setFocus();
    throw UserError(
        L("\"%1\" Numaralı Banka Hesabı Tanımlı Değil; Lütfen Hesabı Listeden Seçiniz (F5)...!").arg(hesapNo),
        L("Hesap Kontrolü"));
  }
  d.post();
  Buton_Enabled(true);
}

void TFormBankaDoviz::SpeedButton5Click() { pick(true); }
void TFormBankaDoviz::SpeedButton6Click() { pick(false); }

// The account pick of one side: the account's number, bank, branch and
// currency (which brings its current rate); the focus then goes to the
// amount sent, also when nothing was picked.
void TFormBankaDoviz::pick(bool target) {
  const QVariantMap row = fis->pickAccountRow();
  if (!row.isEmpty()) {
    Dataset& d = TableBankaDoviz;
    if (!d.active()) Kayit_Ac(0);
    if (!d.editing()) d.isEmpty() ? d.append() : d.edit();
    const Side& side = target ? kTarget : kSource;
    picking_ = true;
    try {
      d.field(L(side.hesap)).setValue(row.value(L("Hesap_no")).toString());
      d.field(L(side.banka)).setValue(row.value(L("Banka")).toString());
      d.field(L(side.sube)).setValue(row.value(L("Sube")).toString());
      d.field(L(side.doviz)).setValue(row.value(L("Kur")).toString());
    } catch (...) {
      picking_ = false;
      throw;
    }
    picking_ = false;
  }
  DBEdit7->setFocus();
}

// A typed account number: the bank, branch and currency of the account
// Hesap_No holds under it; nothing for a number it lacks (the save names it).
void TFormBankaDoviz::takeAccount(bool target, const QString& hesapNo) {
  const Side& side = target ? kTarget : kSource;
  Dataset& d = TableBankaDoviz;
  QString banka, sube, kur;
  bool found = false;
  QSqlQuery& q = DataModule1->ADOZNT.run(L("SELECT Banka, Sube, Kur FROM Hesap_No WHERE Hesap_no = :Hesap_no"),
                                         {{L("Hesap_no"), hesapNo}});
  if (q.next()) {
    found = true;
    banka = q.value(0).toString();
    sube = q.value(1).toString();
    kur = q.value(2).toString();
  }
  DataModule1->ADOZNT.release(q);
  picking_ = true;
  d.field(L(side.banka)).setValue(banka);
  d.field(L(side.sube)).setValue(sube);
  if (found) d.field(L(side.doviz)).setValue(kur);
  picking_ = false;
}

// F5 while a transfer is being entered: the pick of the focused account field.
bool TFormBankaDoviz::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  if (CommandKeys::pressed(static_cast<QKeyEvent*>(event)) != QKeySequence(Qt::Key_F5)) return false;
  if (!BitBtnKaydet->isEnabled() || (focus != DBEdit1 && focus != DBEdit4)) return false;
  const bool target = focus == DBEdit1;
  return CommandKeys::take(event, [this, target] { guard([this, target] { pick(target); }); });
}
