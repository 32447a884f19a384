/*
 * Runs the entry window for one bank slip at a time and books each slip as it is saved. The
 * buttons go through EntryActions to the click methods, which fill, check and post the record
 * dataset that the window shares with BankaFisi. The bookkeeping hangs on that dataset's events,
 * set in wireRules: SlipBeforePost checks the rate and works out the local amount, SlipAfterPost
 * writes the movement and the voucher pair, SlipBeforeDelete removes them. Saving and deleting
 * find the movement by the same key, so both must build it through movementKey.
 */
#include "cashbank/slips/BankaOdeme.h"

#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbank/slips/Banka_Fisi.h"
#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

// Set by the constructor to the newest window and cleared by that window's destructor, so it is
// null while no such window exists.
TFormBankaOdeme* FormBankaOdeme = nullptr;

namespace {

// Midnight of the current day, so a new slip's date carries no time of day.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// A payment leaves the account; interest and an opening balance come in.
bool isPayment(const QString& tur) { return tur == Islem_Bankadan_Para_Odeme; }
// Only writeVoucherPair is given this result. The movement goes by isPayment alone, so a kind
// outside these three would be booked there as money coming in.
bool isSlipKind(const QString& tur) {
  return tur == Islem_Bankadan_Para_Odeme || tur == Islem_Banka_Faiz_Gelirleri || tur == Islem_Banka_Acilis_Fisi;
}

// The movement of a slip: its stamp, "BanOde", its number.
QString movementKey(Dataset& d) {
  // Stamp "A7" and number 42 give "A7BanOde42". Changing this form would cut slips already saved
  // off from the movements stored under their old keys.
  return textOf(d, L("Cari_Kod")) + L("BanOde") + QString::number(valueOf(d, L("Kayit_no")).toLongLong());
}

// The last value is the side: true debits the code, false credits it. With withOld the line also
// carries the code the row held before the edit, so the save passes both old and new; the delete
// passes an empty string in its place.
VoucherLine bankLine(Dataset& d, bool payment, bool withOld) {
  return {L("MUH_BNK_KOD"), withOld ? oldValueOf(d, L("Muhasebe_Kodu")).toString() : QString(),
          textOf(d, L("Muhasebe_Kodu")), !payment};
}
// The side is the opposite of bankLine's, which keeps the pair balanced: a payment debits this
// code with the amount it credits to the bank.
VoucherLine counterLine(Dataset& d, bool payment, bool withOld) {
  return {L("MUH_KRS_KOD"), withOld ? oldValueOf(d, L("Krs_Muhs_Kodu")).toString() : QString(),
          textOf(d, L("Krs_Muhs_Kodu")), payment};
}

void SlipBeforePost(Dataset& d) {
  // The rate is what the local twins are made of: a currency without one
  // would post them as 0.
  if (numberOf(d, L("Kur")) <= 0) {
    const QString doviz = textOf(d, L("Doviz"));
    throw UserError(L("%1 için kur bulunamadı; önce kuru giriniz, işlem kaydedilmedi.")
                        .arg(doviz.isEmpty() ? L("Döviz") : doviz),
                    L("Kur Kontrolü"));
  }
  // Recomputed on each save, so it follows any change of rate or amount: 100 at a rate of 32.5
  // gives 3250.
  d.field(L("TLTutar")).setValue(numberOf(d, L("Kur")) * numberOf(d, L("Miktar")));
}

void SlipAfterPost(Dataset& d, Dataset& account) {
  const qint64 kayitNo = valueOf(d, L("Kayit_no")).toLongLong();
  // The number is part of the movement's key and is stored in Ana_Table, so without it the
  // movement could not be tied to its slip.
  if (kayitNo <= 0) throw DatabaseError(L("Kaydedilen fişin numarası alınamadı; fiş kaydedilmedi."));
  const QString tur = textOf(d, L("Islem_Turu"));
  const bool payment = isPayment(tur);
  const double miktar = numberOf(d, L("Miktar")), kur = numberOf(d, L("Kur"));
  const QDateTime tarih = d.field(L("Tarih")).asDateTime();
  const QString hesapNo = textOf(d, L("Hesap_No"));
  // The account view may be closed, empty or on another account. Bank and branch are then written
  // empty rather than taken from the wrong account.
  const bool shown = account.active() && !account.isEmpty() && textOf(account, L("Hesap_No")) == hesapNo;
  Cari_Hareket_Yaz(movementKey(d), [&](Dataset& c) {
    c.field(L("Hesap_No")).setValue(hesapNo);
    c.field(L("Odeme_Ces")).setValue(L("Banka"));
    c.field(L("Banka")).setValue(shown ? textOf(account, L("Banka")) : QString());
    c.field(L("Sube")).setValue(shown ? textOf(account, L("Sube")) : QString());
    c.field(L("Tarih")).setValue(tarih);
    // Both sides are written each time, the unused one as 0, so nothing from an earlier save can
    // stay behind. A payment of 100 at 32.5 puts 100 in Banka_Alacak and 3250 in Banka_Alacak_TL;
    // interest of 100 puts the same figures in the two Banka_Borc fields.
    c.field(L("Banka_Alacak")).setValue(payment ? miktar : 0.0);
    c.field(L("Banka_Borc")).setValue(payment ? 0.0 : miktar);
    c.field(L("B_A")).setValue(payment ? L("S") : L("A"));
    c.field(L("Banka_Borc_TL")).setValue(payment ? 0.0 : kur * miktar);
    c.field(L("Banka_Alacak_TL")).setValue(payment ? kur * miktar : 0.0);
    c.field(L("Banka_Kur")).setValue(textOf(d, L("Doviz")));
    c.field(L("Islem_Turu")).setValue(tur);
    c.field(L("Aciklama")).setValue(textOf(d, L("Aciklama")));
    c.field(L("Ana_Table")).setValue(kayitNo);
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
  });
  writeVoucherPair(int(kayitNo), tur, tarih, tur, kur * miktar, bankLine(d, payment, true),
                   counterLine(d, payment, true), isSlipKind(tur));
}

// Has to run while the row still exists, because the key, the kind and both accounting codes are
// read from it. A row without a number was never booked, so there is nothing to remove.
void SlipBeforeDelete(Dataset& d) {
  const QVariant no = valueOf(d, L("Kayit_no"));
  if (no.isNull() || !no.isValid()) return;
  Cari_Hareket_Sil(movementKey(d));
  const QString tur = textOf(d, L("Islem_Turu"));
  deleteVoucherPair(int(no.toLongLong()), tur, bankLine(d, isPayment(tur), false),
                    counterLine(d, isPayment(tur), false));
}

}  // namespace

// The dataset members are references into fis, so fis must be initialised first; the class
// declares it ahead of them for that reason.
TFormBankaOdeme::TFormBankaOdeme(QWidget* parent)
    : QWidget(parent),
      fis(new BankaFisi(this, L("BankaOde"))),
      TableIslem_Turu(fis->TableIslem_Turu),
      TableBankaOde(fis->record),
      TableHesap_List(fis->account) {
  setObjectName(L("FormBankaOdeme"));
  setWindowTitle(L("Banka'dan Ödeme"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormBankaOdeme = this;
  TableBankaOde.name = L("TableBankaOde");
  TableHesap_List.name = L("TableHesap_List");
  Dataset* d = &TableBankaOde;

  auto* body = new QHBoxLayout(this);
  auto* form = new QFormLayout;
  body->addLayout(form, 1);
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(d, L("Hesap_No"));
  DBEdit1->setReadOnly(true);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Banka Hesabı Seç"));
  auto* hesap = new QHBoxLayout;
  hesap->addWidget(DBEdit1, 1);
  hesap->addWidget(SpeedButton1);
  form->addRow(namedLabel(this, "Label1", L("Hesap No")), hesap);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(&TableHesap_List, L("Banka"));
  form->addRow(namedLabel(this, "Label2", L("Banka")), DBEdit2);
  DBEdit3 = new DBEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->bind(&TableHesap_List, L("Sube"));
  form->addRow(namedLabel(this, "Label3", L("Şube")), DBEdit3);
  // Bank and branch belong to the account, not to the slip: they are shown on the window's
  // background colour and never take the focus.
  for (DBEdit* grey : {DBEdit2, DBEdit3}) {
    grey->setReadOnly(true);
    QPalette p = grey->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    grey->setPalette(p);
    grey->setFocusPolicy(Qt::NoFocus);
  }
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(L("DBDateEdit1"));
  DBDateEdit1->bind(d, L("Tarih"));
  form->addRow(namedLabel(this, "Label4", L("Tarih")), DBDateEdit1);
  DBEdit4 = new DBNumberEdit(this);
  DBEdit4->setObjectName(L("DBEdit4"));
  DBEdit4->bind(d, L("Miktar"));
  form->addRow(namedLabel(this, "Label5", L("Miktar")), DBEdit4);
  DBEdit5 = new DBEdit(this);
  DBEdit5->setObjectName(L("DBEdit5"));
  DBEdit5->bind(d, L("Aciklama"));
  form->addRow(namedLabel(this, "Label6", L("Açıklama")), DBEdit5);

  auto* buttons = new QVBoxLayout;
  BtnYeni1 = namedButton(this, "BtnYeni1", L("&Yeni (F8)"));
  BtnKaydet1 = namedButton(this, "BtnKaydet1", L("&Kaydet (F2)"));
  BtnDegis1 = namedButton(this, "BtnDegis1", L("&Değiştir (F7)"));
  BtnSil1 = namedButton(this, "BtnSil1", L("&Sil (Ctrl+F10)"));
  BtnIptal1 = namedButton(this, "BtnIptal1", L("&İptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Ara (F11)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat (Esc)"));
  for (QPushButton* b : {BtnYeni1, BtnKaydet1, BtnDegis1, BtnSil1, BtnIptal1, BitBtn1}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BtnYeni1, BtnKaydet1, BtnDegis1, BtnSil1, BtnIptal1, BitBtn2);
  actions->setAction(EntryActions::New, [this] { BtnYeni1Click(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydet1Click(); });
  actions->setAction(EntryActions::Change, [this] {
    // Without a shown slip there is no row to put into editing.
    if (!TableBankaOde.active() || TableBankaOde.isEmpty()) return;
    TableBankaOde.edit();
    DBEdit4->setFocus();
  });
  actions->setAction(EntryActions::Delete, [this] { fis->deleteShown(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->search = [this] {
    // The search can be asked for without the button being clicked, so the button's state is
    // checked here as well.
    if (BitBtn1->isEnabled()) fis->search(L("TFormBankaOdeAra"));
  };
  actions->afterUpdate = [this] { Buton_Enabled(!TableBankaOde.editing()); };
  fis->setButtons({BtnYeni1, BtnDegis1, BtnSil1, BitBtn1, BitBtn2}, {BtnKaydet1, BtnIptal1, SpeedButton1});
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { fis->search(L("TFormBankaOdeAra")); });

  // The rules come before the first open because the field handlers are attached when the dataset
  // reports Opened; an open before this call would leave its fields without them.
  wireRules();
  guard([this] {
    TableIslem_Turu.open();
    Kayit_Ac(0);
  });
  setFixedSize(560, 270);
  actions->updateButtons();
}

TFormBankaOdeme::~TFormBankaOdeme() {
  // The listener captures this window, so it is taken off before the window's members go. The
  // pointer is cleared only if no newer window has taken it over.
  TableBankaOde.removeListener(listener_);
  if (FormBankaOdeme == this) FormBankaOdeme = nullptr;
}

void TFormBankaOdeme::Kayit_Ac(qint64 kayitNo) { fis->Kayit_Ac(kayitNo); }

void TFormBankaOdeme::wireRules() {
  Dataset& d = TableBankaOde;
  bindAccountCodeFields(d, {L("Muhasebe_Kodu"), L("Krs_Muhs_Kodu")}, Masked::Yes);
  d.onNewRecord = [this](Dataset& s) {
    s.field(L("Tarih")).setValue(today());
    // The stamp is given at once, before the row has its number, and later becomes the first part
    // of the movement's key.
    s.field(L("Cari_Kod")).setValue(provisionalNumber());
    s.field(L("Islem_Turu")).setValue(fis->kind());
  };
  d.beforePost = SlipBeforePost;
  d.afterPost = [this](Dataset& s) { SlipAfterPost(s, TableHesap_List); };
  d.beforeDelete = SlipBeforeDelete;
  d.addListener([this, &d](DataEvent e, Field*) {
    // Handlers and formats are set again on each open, on the fields as they are then.
    if (e != DataEvent::Opened) return;
    // A new currency brings its current rate; one the list lacks leaves the rate.
    if (Field* f = fieldIfAny(d, L("Doviz")))
      f->onChange = [&d](Field& doviz) {
        // The rate is looked up by currency alone; the slip's date plays no part in it.
        const QVariant kur =
            DataModule1->ADOZNT.scalar(L("SELECT Kur FROM Para WHERE Kisaltma = :Kisaltma LIMIT 1"),
                                       {{L("Kisaltma"), doviz.asString()}});
        if (kur.isValid() && !kur.isNull()) d.field(L("Kur")).setValue(kur.toDouble());
      };
    if (Field* f = fieldIfAny(d, L("Hesap_No"))) f->onChange = [this](Field&) { DBEdit4->setFocus(); };
    for (const char* name : {"Miktar", "Kur"})
      if (Field* f = fieldIfAny(d, L(name))) f->displayFormat = Fiyat_Formati;
  });
}

void TFormBankaOdeme::Buton_Enabled(bool browsing) { fis->Buton_Enabled(browsing); }

void TFormBankaOdeme::BtnYeni1Click() {
  // The order matters: the new row must exist before the pick, which writes the account and its
  // currency into it, and the account view is emptied so that the previous slip's bank does not
  // show beside the new one.
  Kayit_Ac(0);
  TableBankaOde.append();
  fis->showAccount(QString());
  fis->pickAccount(L("Doviz"));
  DBEdit4->setFocus();
}

void TFormBankaOdeme::BtnKaydet1Click() {
  // Text still being typed reaches its field first; otherwise the checks and the post would work
  // on the previous value.
  DataControl::commitFocused();
  Dataset& d = TableBankaOde;
  if (!d.editing()) return;
  if (textOf(d, L("Hesap_No")).isEmpty()) return DBEdit1->setFocus();
  // An amount of 0 or below would post nothing, or the other way round.
  if (numberOf(d, L("Miktar")) <= 0) return DBEdit4->setFocus();
  d.post();
}

void TFormBankaOdeme::SpeedButton1Click() {
  fis->pickAccount(L("Doviz"));
  DBEdit4->setFocus();
}
