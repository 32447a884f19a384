/*
 * Runs the entry window for cash paid into or drawn from a bank account, and books each slip as it
 * is saved. Account, currency, date and cash desk have change handlers, set in wireRules, that
 * keep the slip's currency, rate and cash-side code in step while it is edited. The click methods
 * only check and post; the dataset's events then call SlipBeforePost for the account and rate,
 * SlipAfterPost for the movement and voucher pair, and SlipBeforeDelete to take both away. TL_Kur
 * links the two halves: takeRate fills it during editing, and the posting uses it for the local
 * amounts.
 */
#include "cashbank/slips/BankaYatirma.h"

#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPair>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "cashbank/slips/Banka_Fisi.h"
#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

// Follows the newest window; its destructor sets it back to null.
TFormBankaYatirma* FormBankaYatirma = nullptr;

namespace {

// The date alone, with the time at midnight.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

bool isDeposit(const QString& tur) { return tur == Islem_Para_Yatir; }
// Handed to writeVoucherPair with the slip. The movement tests the two kinds separately, so any
// other kind would leave its amounts at 0.
bool isSlipKind(const QString& tur) { return tur == Islem_Para_Yatir || tur == Islem_Para_Cek; }

// The movement of a slip: its number, then its stamp.
QString movementKey(Dataset& d) {
  // Number 42 with stamp "A7" gives "42A7". The save and the delete both rely on this form, and
  // movements already stored can be found only as long as it stays the same.
  return QString::number(valueOf(d, L("Kayit_no")).toLongLong()) + textOf(d, L("Cari_Kod"));
}

// The final flag is the side, true for debit: a deposit debits the bank and a withdrawal credits
// it. The old code, from before the edit, goes along only when saving.
VoucherLine bankLine(Dataset& d, bool deposit, bool withOld) {
  return {L("MUH_BNK_KOD"), withOld ? oldValueOf(d, L("Muhasebe_Kodu")).toString() : QString(),
          textOf(d, L("Muhasebe_Kodu")), deposit};
}
// Takes the side bankLine leaves: cash is credited when it goes to the bank and debited when it
// comes back.
VoucherLine cashLine(Dataset& d, bool deposit, bool withOld) {
  return {L("MUH_KS_KOD"), withOld ? oldValueOf(d, L("Krs_Muhs_Kodu")).toString() : QString(),
          textOf(d, L("Krs_Muhs_Kodu")), !deposit};
}

// The currency of a defined account; none for a number Hesap_No lacks.
std::optional<QString> accountCurrency(const QString& hesapNo) {
  if (hesapNo.isEmpty()) return std::nullopt;
  const QVariant kur = DataModule1->ADOZNT.scalar(L("SELECT Kur FROM Hesap_No WHERE Hesap_no = :Hesap_no LIMIT 1"),
                                                  {{L("Hesap_no"), hesapNo}});
  // An invalid result means that no account matched. An account stored with an empty currency
  // still returns a string, so callers must tell "not defined" (no value) from "no currency"
  // (empty text).
  if (!kur.isValid()) return std::nullopt;
  return kur.toString();
}

// The rate of the slip's currency on its date, in local-currency units; none
// when a currency has no rate (then *missing names it: the slip's, or the
// local currency's own).
std::optional<double> rateOn(Dataset& d, QString* missing = nullptr) {
  const QString kur = textOf(d, L("Kur"));
  // A slip with no currency counts as local, and local money needs no lookup: the rate is 1, so
  // the local amounts equal the slip's own.
  if (kur.isEmpty() || kur == Yerel_Para_Kodu) return 1.0;
  // Converts one unit of the slip's currency into local currency, so the converted amount is
  // itself the rate: if 1 unit comes to 32.5, the rate is 32.5. A result of 0 or below counts as
  // no rate.
  const RateConversion r =
      DataModule2->Doviz_Cevir(Yerel_Para_Kodu, kur, 1, d.field(L("Tarih")).asDateTime().date());
  if (!r.ok() || r.amount <= 0) {
    if (missing) *missing = r.ok() ? kur : r.missingCurrency;
    return std::nullopt;
  }
  return r.amount;
}

// The bank and branch of an account as the database holds them.
QPair<QString, QString> bankAndBranch(const QString& hesapNo) {
  QPair<QString, QString> out;
  Connection& c = DataModule1->ADOZNT;
  QSqlQuery& q = c.run(L("SELECT Banka, Sube FROM Hesap_No WHERE Hesap_no = :Hesap_no LIMIT 1"),
                       {{L("Hesap_no"), hesapNo}});
  // The values are copied out before the query is released. An account that is not found gives two
  // empty strings.
  if (q.next()) out = {q.value(0).toString(), q.value(1).toString()};
  c.release(q);
  return out;
}

void SlipBeforePost(Dataset& d) {
  // A movement on an account that is not defined would be found by no
  // account's list.
  const QString hesapNo = textOf(d, L("Hesap_No"));
  // This is where a typed number gets checked: the save button only makes sure that the field is
  // not empty.
  if (!accountCurrency(hesapNo))
    throw UserError(L("\"%1\" numaralı banka hesabı tanımlı değil; lütfen hesabı listeden seçiniz.").arg(hesapNo),
                    L("Hesap Kontrolü"));
  // The rate is what the local twins are made of. It is taken when the
  // account, currency or date changes; a saved slip keeps its own, so saving
  // it again changes no posted amount. A slip without one takes the day's
  // rate now, and a currency with none would post the twins as 0.
  if (numberOf(d, L("TL_Kur")) > 0) return;
  QString missing;
  // takeRate leaves 0 when it finds no rate, so this second try succeeds if the rate has been
  // entered since then.
  const auto rate = rateOn(d, &missing);
  if (!rate) {
    const QDate tarih = d.field(L("Tarih")).asDateTime().date();
    throw UserError(L("%1 için %2 tarihli kur bulunamadı; önce kuru giriniz, işlem kaydedilmedi.")
                        .arg(missing, tarih.toString(L("dd.MM.yyyy"))),
                    L("Kur Kontrolü"));
  }
  d.field(L("TL_Kur")).setValue(*rate);
}

// Runs once the row is written and its number is known. Movement and voucher lines are built from
// the same values, so they agree on amount, side and date.
void SlipAfterPost(Dataset& d, Dataset& account) {
  const qint64 kayitNo = valueOf(d, L("Kayit_no")).toLongLong();
  if (kayitNo <= 0) throw DatabaseError(L("Kaydedilen fişin numarası alınamadı; fiş kaydedilmedi."));
  const QString tur = textOf(d, L("Islem_Turu"));
  const bool deposit = isDeposit(tur), withdrawal = tur == Islem_Para_Cek;
  const double tutar = numberOf(d, L("Tutar")), kur = numberOf(d, L("TL_Kur"));
  // The one local amount used throughout: 200 at a rate of 32.5 is 6500, both in the movement's
  // _TL fields and in the voucher lines.
  const double yerel = tutar * kur;
  const QDateTime tarih = d.field(L("Tarih")).asDateTime();
  const QString hesapNo = textOf(d, L("Hesap_No"));
  // The account's bank and branch as the database holds them now.
  // The account's bank and branch: the view's when it shows this account,
  // else read for it (a typed number).
  const bool shown = account.active() && !account.isEmpty() && textOf(account, L("Hesap_No")) == hesapNo;
  const auto [banka, sube] = shown ? qMakePair(textOf(account, L("Banka")), textOf(account, L("Sube")))
                                   : bankAndBranch(hesapNo);
  Cari_Hareket_Yaz(movementKey(d), [&](Dataset& c) {
    c.field(L("Tarih")).setValue(tarih);
    c.field(L("Kasa_Kodu")).setValue(textOf(d, L("Kasa_Kodu")));
    c.field(L("Kasa_Kur")).setValue(textOf(d, L("Kur")));
    // One movement carries both sides of the transfer. A deposit of 200 at 32.5 puts 200 and 6500
    // on Banka_Borc and Kasa_Alacak; a withdrawal puts them on Banka_Alacak and Kasa_Borc. The
    // other four fields are set to 0, so a slip saved again keeps nothing from before.
    c.field(L("Banka_Borc")).setValue(deposit ? tutar : 0.0);
    c.field(L("Banka_Borc_TL")).setValue(deposit ? yerel : 0.0);
    c.field(L("Kasa_Alacak")).setValue(deposit ? tutar : 0.0);
    c.field(L("Kasa_Alacak_TL")).setValue(deposit ? yerel : 0.0);
    c.field(L("Banka_Alacak")).setValue(withdrawal ? tutar : 0.0);
    c.field(L("Banka_Alacak_TL")).setValue(withdrawal ? yerel : 0.0);
    c.field(L("Kasa_Borc")).setValue(withdrawal ? tutar : 0.0);
    c.field(L("Kasa_Borc_TL")).setValue(withdrawal ? yerel : 0.0);
    c.field(L("Banka_Kur")).setValue(textOf(d, L("Kur")));
    c.field(L("Odeme_Ces")).setValue(L("Nakit"));
    c.field(L("Banka")).setValue(banka);
    c.field(L("Sube")).setValue(sube);
    c.field(L("Hesap_No")).setValue(hesapNo);
    c.field(L("Aciklama")).setValue(textOf(d, L("Aciklama")));
    c.field(L("Islem_Turu")).setValue(tur);
    c.field(L("Ana_Table")).setValue(kayitNo);
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
  });
  writeVoucherPair(int(kayitNo), tur, tarih, tur, yerel, bankLine(d, deposit, true), cashLine(d, deposit, true),
                   isSlipKind(tur));
}

// Reads the key, kind and codes from the row, so it must run before the row goes. A slip that
// never got a number has no bookings to remove.
void SlipBeforeDelete(Dataset& d) {
  const QVariant no = valueOf(d, L("Kayit_no"));
  if (no.isNull() || !no.isValid()) return;
  Cari_Hareket_Sil(movementKey(d));
  const bool deposit = isDeposit(textOf(d, L("Islem_Turu")));
  deleteVoucherPair(int(no.toLongLong()), textOf(d, L("Islem_Turu")), bankLine(d, deposit, false),
                    cashLine(d, deposit, false));
}

}  // namespace

// The three dataset members refer to datasets inside fis, so fis has to be built before them and
// must outlive their use.
TFormBankaYatirma::TFormBankaYatirma(QWidget* parent)
    : QWidget(parent),
      fis(new BankaFisi(this, L("BankaHesap"))),
      TableIslem_Turu(fis->TableIslem_Turu),
      TableBankaYatirim(fis->record),
      TAbleHesapNo(fis->account) {
  setObjectName(L("FormBankaYatirma"));
  setWindowTitle(L("Bankaya Para Yatırma"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormBankaYatirma = this;
  TableBankaYatirim.name = L("TableBankaYatirim");
  Dataset* d = &TableBankaYatirim;

  // The fields and the steps on the left, the buttons in a column beside them.
  auto* body = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  body->addLayout(layout, 1);
  auto* form = new QFormLayout;
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(L("DBDateEdit1"));
  DBDateEdit1->bind(d, L("Tarih"));
  form->addRow(namedLabel(this, "Label1", L("Tarih")), DBDateEdit1);
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(d, L("Hesap_No"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Banka Hesabı Seç"));
  auto* hesap = new QHBoxLayout;
  hesap->addWidget(DBEdit1, 1);
  hesap->addWidget(SpeedButton1);
  form->addRow(namedLabel(this, "Label2", L("Hesap No")), hesap);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(&TAbleHesapNo, L("Banka"));
  DBEdit2->setReadOnly(true);
  form->addRow(namedLabel(this, "Label3", L("Banka")), DBEdit2);
  DBEdit3 = new DBEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->bind(&TAbleHesapNo, L("Sube"));
  DBEdit3->setReadOnly(true);
  form->addRow(namedLabel(this, "Label4", L("Şube")), DBEdit3);
  // Bank and branch come from the account view and are only shown: the background matches the
  // window, and they cannot take the focus.
  for (DBEdit* grey : {DBEdit2, DBEdit3}) {
    QPalette p = grey->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    grey->setPalette(p);
    grey->setFocusPolicy(Qt::NoFocus);
  }
  DBEdit4 = new DBNumberEdit(this);
  DBEdit4->setObjectName(L("DBEdit4"));
  DBEdit4->bind(d, L("Tutar"));
  form->addRow(namedLabel(this, "Label5", L("Tutar")), DBEdit4);
  DBMemo1 = new DBMemo(this);
  DBMemo1->setObjectName(L("DBMemo1"));
  DBMemo1->bind(d, L("Aciklama"));
  DBMemo1->setFixedHeight(60);
  form->addRow(namedLabel(this, "Label6", L("Açıklama")), DBMemo1);
  layout->addLayout(form);

  auto* nav = new QHBoxLayout;
  SpeedButton5 = speedButton(this, "SpeedButton5", L("|<"), L("İlk Kayıt"));
  SpeedButton6 = speedButton(this, "SpeedButton6", L("<"), L("Önceki Kayıt"));
  SpeedButton7 = speedButton(this, "SpeedButton7", L(">"), L("Sonraki Kayıt"));
  SpeedButton8 = speedButton(this, "SpeedButton8", L(">|"), L("Son Kayıt"));
  for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8}) nav->addWidget(b);
  nav->addStretch();
  layout->addLayout(nav);

  layout->addStretch();
  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Ara (F11)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnSil, BitBtniptal, BitBtn2}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, nullptr, BitBtnSil, BitBtniptal, BitBtn1);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // No Change button: typing into a field starts editing.
  actions->setAction(EntryActions::Change, [] {});
  actions->setAction(EntryActions::Delete, [this] { fis->deleteShown(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->search = [this] {
    // A search can arrive without a click on the button, so it is refused here too while the
    // button is disabled.
    if (BitBtn2->isEnabled()) fis->search(L("TFormBankaYatirmaAra"));
  };
  actions->afterUpdate = [this] { Buton_Enabled(!TableBankaYatirim.editing()); };
  // SpeedButton1 is in neither list, because Buton_Enabled sets its state separately.
  fis->setButtons({BitBtnYeni, BitBtnSil, BitBtn2, BitBtn1, SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8},
                  {BitBtnKaydet, BitBtniptal});
  // Each change of state, open or close refreshes the buttons. The returned number is kept because
  // the destructor needs it to remove the listener.
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { fis->search(L("TFormBankaYatirmaAra")); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { fis->first(); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { fis->previous(); });
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { fis->next(); });
  connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { fis->last(); });

  // Must come before the slips are opened below: the field handlers are attached on Opened, and
  // the first open would otherwise pass without them.
  wireRules();
  guard([this] {
    // The cash desks as they are now, unless a desk is being typed in its
    // own window: closing the list would drop that edit.
    if (!DataModule1->ADOQueryKasa_Turleri.editing()) {
      DataModule1->ADOQueryKasa_Turleri.close();
      DataModule1->ADOQueryKasa_Turleri.open();
    }
    TableIslem_Turu.open();
    fis->Kayit_Ac(0);
  });
  setFixedSize(600, 320);
  Buton_Enabled(true);
  actions->updateButtons();
}

TFormBankaYatirma::~TFormBankaYatirma() {
  // The listener uses this window and its actions, so it must not outlive them. A newer window may
  // already own the global pointer, hence the comparison.
  TableBankaYatirim.removeListener(listener_);
  if (FormBankaYatirma == this) FormBankaYatirma = nullptr;
}

void TFormBankaYatirma::wireRules() {
  Dataset& d = TableBankaYatirim;
  bindAccountCodeFields(d, {L("Muhasebe_Kodu"), L("Krs_Muhs_Kodu")}, Masked::Yes);
  d.onNewRecord = [this](Dataset& s) {
    s.field(L("Kur")).setValue(setting(L("Islem_Kur")));
    s.field(L("Cari_Kod")).setValue(provisionalNumber());
    s.field(L("Islem_Turu")).setValue(fis->kind());
    // The date goes in before the account because the account's handler takes a rate, and that
    // rate is looked up for the slip's date.
    s.field(L("Tarih")).setValue(today());
    s.field(L("Hesap_No")).setValue(setting(L("Banka_Hesap_No")));
    s.field(L("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
  };
  d.beforePost = SlipBeforePost;
  d.afterPost = [this](Dataset& s) { SlipAfterPost(s, TAbleHesapNo); };
  d.beforeDelete = SlipBeforeDelete;
  d.addListener([this, &d](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    // The movement is in the account's currency, whether the account was
    // picked, typed or the default one; the rate follows the currency and
    // the date.
    if (Field* f = fieldIfAny(d, L("Hesap_No")))
      f->onChange = [this, &d](Field& hesap) {
        // The view is moved first, so bank and branch follow a typed number as well as a picked
        // one.
        fis->showAccount(hesap.asString());
        // An undefined account or one without a currency leaves the slip's currency alone. Kur is
        // written only when it really differs, say from USD to EUR.
        if (const auto kur = accountCurrency(hesap.asString()); kur && !kur->isEmpty() && *kur != textOf(d, L("Kur")))
          d.field(L("Kur")).setValue(*kur);
        // Called even when the currency stays the same, so changing the account of a saved slip
        // replaces its stored rate with the one for the slip's date.
        takeRate();
      };
    for (const char* name : {"Kur", "Tarih"})
      if (Field* f = fieldIfAny(d, L(name))) f->onChange = [this](Field&) { takeRate(); };
    // The cash side's code is the cash desk's.
    if (Field* f = fieldIfAny(d, L("Kasa_Kodu")))
      f->onChange = [&d](Field& kasa) {
        const QVariant kod = DataModule1->ADOZNT.scalar(
            L("SELECT Muhasebe_Kodu FROM Kasa_Turleri WHERE Kasa_Kodu = :Kasa_Kodu LIMIT 1"),
            {{L("Kasa_Kodu"), kasa.asString()}});
        // A desk that is not found leaves the code as it was, while a desk whose code is empty
        // clears it.
        if (kod.isValid()) d.field(L("Krs_Muhs_Kodu")).setValue(kod.toString());
      };
    if (Field* f = fieldIfAny(d, L("Tutar"))) f->displayFormat = Fiyat_Formati;
  });
}

// A currency without a rate leaves TL_Kur at 0; the save names it.
void TFormBankaYatirma::takeRate() {
  Dataset& d = TableBankaYatirim;
  // TL_Kur is written only on a row in editing, so a change reported at any other time cannot
  // touch a saved slip's rate.
  if (!d.editing()) return;
  const auto rate = rateOn(d);
  // Writing 0 matters: if the old rate stayed, a slip switched from USD at 32.5 to a currency
  // without a rate would keep 32.5, and SlipBeforePost would accept it because it is above 0.
  setIfPresent(d, L("TL_Kur"), rate ? *rate : 0.0);
}

void TFormBankaYatirma::Buton_Enabled(bool browsing) {
  fis->Buton_Enabled(browsing);
  // The account can be picked while browsing as well as while editing. This comes after the call
  // to fis so that it has the last word on the button.
  SpeedButton1->setEnabled(true);
}

void TFormBankaYatirma::BitBtnYeniClick() {
  fis->Kayit_Ac(0);
  TableBankaYatirim.append();
  // The new row may already hold the default account from the settings, so the view is brought to
  // it, and the pick opens only when there is no default.
  fis->showAccount(textOf(TableBankaYatirim, L("Hesap_No")));
  if (textOf(TableBankaYatirim, L("Hesap_No")).isEmpty()) fis->pickAccount(L("Kur"));
  DBEdit4->setFocus();
}

void TFormBankaYatirma::BitBtnKaydetClick() {
  // Moves what is still being typed into the record, so that the amount check and the post see it.
  DataControl::commitFocused();
  Dataset& d = TableBankaYatirim;
  if (!d.editing()) return;
  if (DBEdit1->text().trimmed().isEmpty()) return DBEdit1->setFocus();
  if (numberOf(d, L("Tutar")) <= 0) return DBEdit4->setFocus();
  d.post();
}

void TFormBankaYatirma::SpeedButton1Click() {
  // "Kur" names the slip's field that receives the picked account's currency; the rate itself is
  // kept in TL_Kur.
  fis->pickAccount(L("Kur"));
  DBEdit4->setFocus();
}
