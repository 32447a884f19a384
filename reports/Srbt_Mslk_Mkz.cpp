/*
 * Lets the user enter, change, delete and print self-employment receipts, one dataset row at a
 * time. Edits write into the dataset's fields, and a change of the fee or a rate sends control
 * through Tutar_Hesapla, which fills the dependent amounts. Saving posts the row: the hook before
 * the post checks the client and settles the number, and the hook after it brings the client's
 * ledger row into line. The number proposed to a new receipt stays in proposed_ from the append
 * until the save or the cancel, because the save compares it with what the field then holds. Which
 * buttons can be used follows from whether the dataset is editing.
 */
#include "reports/Srbt_Mslk_Mkz.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "data/SayiToYazi.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

TFormSbt_Msk_Mkz* FormSbt_Msk_Mkz = nullptr;

namespace {

const QString kSbtMskSablon = QStringLiteral("Meslek_Makbuzu");
const QString kSbtMskSayac = QStringLiteral("Meslek_Makbuzu");
// Appended to Kayit_no to make the ledger key, so receipt 12 has "12Srbst_Meslek". afterPost and
// beforeDelete must build the same key; with another text here, rows already written under the old
// one would no longer be found.
const QString kSbtMskEtiket = QStringLiteral("Srbst_Meslek");
const QString kSbtMskIslemTuru = QStringLiteral("Serbest Meslek Makbuzu");

// The amounts shown with the company's price format.
const char* const kSbtMskTutarlar[] = {"Tutar", "Stopaj_Tutar", "Net_Tutar", "Kdv_Tutar", "Genel_Toplam"};

// An edit the user never types into: the codes come from the searches and
// the amounts from the computation, whatever the state of the receipt.
template <class Edit>
class SbtMskReadOnly : public Edit {
 public:
  using Edit::Edit;

 protected:
  void showState(bool enabled, bool) override { Edit::showState(enabled, false); }
};

// The counter as the receipt's number shows it: "15" for 15.
QString sbtMskNumara(double value) { return QString::number(value, 'g', 15); }

// Gives an edit its object name and ties it to one column of the dataset. The parent owns the
// edit, so the members that point to it are not deleted by hand.
template <class Edit>
Edit* sbtMskEdit(QWidget* parent, const char* name, Dataset* d, const char* field) {
  auto* e = new Edit(parent);
  e->setObjectName(L(name));
  e->bind(d, L(field));
  return e;
}

}  // namespace

// Builds the controls and sets the hooks while the dataset is still closed; the rows are read at
// the first showing.
TFormSbt_Msk_Mkz::TFormSbt_Msk_Mkz(QWidget* parent)
    : QWidget(parent), ADOQuerySrb_Mkz(&DataModule1->ADOZNT, QStringLiteral("Select * From Serbest_Meslek_Makbuzu Order By Kayit_no")) {
  setObjectName(L("FormSbt_Msk_Mkz"));
  setWindowTitle(L("Serbest Meslek Makbuzu"));
  // Closing destroys the window, so a pointer kept elsewhere must not be used after close().
  setAttribute(Qt::WA_DeleteOnClose);
  FormSbt_Msk_Mkz = this;
  Dataset* d = &ADOQuerySrb_Mkz;
  d->name = L("ADOQuerySrb_Mkz");

  auto* body = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  body->addLayout(layout, 1);

  // The receipt's book, number and date.
  auto* head = new QHBoxLayout;
  DBEditCilt_No = sbtMskEdit<DBEdit>(this, "DBEditCilt_No", d, "Cilt_No");
  DBEditSira_No = sbtMskEdit<DBEdit>(this, "DBEditSira_No", d, "Sira_No");
  DBDateEditTarih = sbtMskEdit<DBDateEdit>(this, "DBDateEditTarih", d, "Tarih");
  head->addWidget(namedLabel(this, "Label1", L("Cilt No")));
  head->addWidget(DBEditCilt_No, 1);
  head->addWidget(namedLabel(this, "Label2", L("Sıra No")));
  head->addWidget(DBEditSira_No, 1);
  head->addWidget(namedLabel(this, "Label3", L("Tarih")));
  head->addWidget(DBDateEditTarih, 1);
  layout->addLayout(head);

  // The client.
  auto* musteri = new QGroupBox(L("Müşteri Bilgileri"), this);
  musteri->setObjectName(L("GroupBoxMusteri"));
  auto* mform = new QFormLayout(musteri);
  DBEditMusteri_Kodu = sbtMskEdit<SbtMskReadOnly<DBEdit>>(this, "DBEditMusteri_Kodu", d, "Musteri_Kodu");
  SpeedButtonMusteri = speedButton(this, "SpeedButtonMusteri", L("..."), L("Müşteri Seç"));
  auto* kod = new QHBoxLayout;
  kod->addWidget(DBEditMusteri_Kodu, 1);
  kod->addWidget(SpeedButtonMusteri);
  mform->addRow(namedLabel(this, "Label4", L("Müşteri Kodu")), kod);
  DBEditMusteri_AdSoyad = sbtMskEdit<DBEdit>(this, "DBEditMusteri_AdSoyad", d, "Musteri_AdSoyad");
  mform->addRow(namedLabel(this, "Label5", L("Ad Soyad (Ünvanı)")), DBEditMusteri_AdSoyad);
  DBEditMusteri_Adres1 = sbtMskEdit<DBEdit>(this, "DBEditMusteri_Adres1", d, "Musteri_Adres1");
  mform->addRow(namedLabel(this, "Label6", L("Adres 1")), DBEditMusteri_Adres1);
  DBEditMusteri_Adres2 = sbtMskEdit<DBEdit>(this, "DBEditMusteri_Adres2", d, "Musteri_Adres2");
  mform->addRow(namedLabel(this, "Label7", L("Adres 2")), DBEditMusteri_Adres2);
  DBEditMusteri_Il = sbtMskEdit<DBEdit>(this, "DBEditMusteri_Il", d, "Musteri_Il");
  DBEditMusteri_Ilce = sbtMskEdit<DBEdit>(this, "DBEditMusteri_Ilce", d, "Musteri_Ilce");
  auto* il = new QHBoxLayout;
  il->addWidget(DBEditMusteri_Il, 1);
  il->addWidget(namedLabel(this, "Label9", L("Ilce")));
  il->addWidget(DBEditMusteri_Ilce, 1);
  mform->addRow(namedLabel(this, "Label8", L("Il")), il);
  DBEditMusteri_Vergi_Daire = sbtMskEdit<DBEdit>(this, "DBEditMusteri_Vergi_Daire", d, "Musteri_Vergi_Daire");
  DBEditMusteri_Vergi_No = sbtMskEdit<DBEdit>(this, "DBEditMusteri_Vergi_No", d, "Musteri_Vergi_No");
  auto* vergi = new QHBoxLayout;
  vergi->addWidget(DBEditMusteri_Vergi_Daire, 1);
  vergi->addWidget(namedLabel(this, "Label11", L("Vergi No")));
  vergi->addWidget(DBEditMusteri_Vergi_No, 1);
  mform->addRow(namedLabel(this, "Label10", L("Vergi Dairesi")), vergi);
  layout->addWidget(musteri);

  // The service.
  auto* hizmet = new QGroupBox(L("Hizmet Bilgileri"), this);
  hizmet->setObjectName(L("GroupBoxHizmet"));
  auto* hform = new QFormLayout(hizmet);
  DBEditHizmet_Kodu = sbtMskEdit<SbtMskReadOnly<DBEdit>>(this, "DBEditHizmet_Kodu", d, "Hizmet_Kodu");
  SpeedButtonHizmet = speedButton(this, "SpeedButtonHizmet", L("..."), L("Hizmet Seç"));
  auto* hkod = new QHBoxLayout;
  hkod->addWidget(DBEditHizmet_Kodu, 1);
  hkod->addWidget(SpeedButtonHizmet);
  hform->addRow(namedLabel(this, "Label12", L("Hizmet Kodu")), hkod);
  DBEditHizmet_Adi = sbtMskEdit<DBEdit>(this, "DBEditHizmet_Adi", d, "Hizmet_Adi");
  hform->addRow(namedLabel(this, "Label13", L("Yapılan Hizmet")), DBEditHizmet_Adi);
  layout->addWidget(hizmet);

  // The amounts: the rates beside the amounts they give.
  auto* tutar = new QGroupBox(L("Ücret"), this);
  tutar->setObjectName(L("GroupBoxUcret"));
  auto* grid = new QGridLayout(tutar);
  DBEditTutar = sbtMskEdit<DBNumberEdit>(this, "DBEditTutar", d, "Tutar");
  DBEditStopaj_Oran = sbtMskEdit<DBNumberEdit>(this, "DBEditStopaj_Oran", d, "Stopaj_Oran");
  DBEditStopaj_Tutar = sbtMskEdit<SbtMskReadOnly<DBNumberEdit>>(this, "DBEditStopaj_Tutar", d, "Stopaj_Tutar");
  DBEditNet_Tutar = sbtMskEdit<SbtMskReadOnly<DBNumberEdit>>(this, "DBEditNet_Tutar", d, "Net_Tutar");
  DBEditKdv_Oran = sbtMskEdit<DBNumberEdit>(this, "DBEditKdv_Oran", d, "Kdv_Oran");
  DBEditKdv_Tutar = sbtMskEdit<SbtMskReadOnly<DBNumberEdit>>(this, "DBEditKdv_Tutar", d, "Kdv_Tutar");
  DBEditGenel_Toplam = sbtMskEdit<SbtMskReadOnly<DBNumberEdit>>(this, "DBEditGenel_Toplam", d, "Genel_Toplam");
  DBEditYalniz = sbtMskEdit<SbtMskReadOnly<DBEdit>>(this, "DBEditYalniz", d, "Yalniz");
  // A plain edit with no column behind it: its text is not stored with the receipt and does not
  // change when another row is shown. BitBtnKdvDahilClick reads it.
  dxCurrencyEdit1 = new QLineEdit(this);
  dxCurrencyEdit1->setObjectName(L("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dxCurrencyEdit1->setToolTip(L("KDV Dahil Tutar"));
  dxCurrencyEdit1->setPlaceholderText(L("KDV Dahil Tutar"));
  BitBtnKdvDahil = namedButton(this, "BitBtnKdvDahil", L("KDV Dahil"));
  BitBtnKdvDahil->setToolTip(L("Brüt ücreti KDV dahil tutardan hesapla"));
  grid->addWidget(namedLabel(this, "Label14", L("Brüt Ücret")), 0, 0);
  grid->addWidget(DBEditTutar, 0, 1);
  grid->addWidget(namedLabel(this, "Label15", L("Stopaj %")), 1, 0);
  grid->addWidget(DBEditStopaj_Oran, 1, 1);
  grid->addWidget(namedLabel(this, "Label16", L("Stopaj Tutarı")), 1, 2);
  grid->addWidget(DBEditStopaj_Tutar, 1, 3);
  grid->addWidget(namedLabel(this, "Label17", L("Net Ücret")), 2, 2);
  grid->addWidget(DBEditNet_Tutar, 2, 3);
  grid->addWidget(namedLabel(this, "Label18", L("Kdv %")), 3, 0);
  grid->addWidget(DBEditKdv_Oran, 3, 1);
  grid->addWidget(namedLabel(this, "Label19", L("Kdv Tutarı")), 3, 2);
  grid->addWidget(DBEditKdv_Tutar, 3, 3);
  grid->addWidget(dxCurrencyEdit1, 4, 0);
  grid->addWidget(BitBtnKdvDahil, 4, 1);
  grid->addWidget(namedLabel(this, "Label20", L("Toplam")), 4, 2);
  grid->addWidget(DBEditGenel_Toplam, 4, 3);
  grid->addWidget(namedLabel(this, "Label21", L("Yalnız")), 5, 0);
  grid->addWidget(DBEditYalniz, 5, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addWidget(tutar);

  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(d);
  // Hides the navigator's buttons from Append onwards, so the loop relies on the order of that
  // enum. Adding, changing and saving have buttons of their own here, which also look after
  // proposed_ and the enabled state.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  auto* nav = new QHBoxLayout;
  nav->addWidget(DBNavigator1);
  nav->addStretch();
  layout->addLayout(nav);
  layout->addStretch();

  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Degistir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&Iptal (Esc)"));
  BitBtnYazdir = namedButton(this, "BitBtnYazdir", L("&Yazdir"));
  BitBtnYazdir->setToolTip(L("Sağ tıklama: rapor tasarımı"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnYazdir})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtnKapat);
  body->addLayout(buttons);

  // The standard keys and moves; Esc cancels while İptal is enabled and
  // closes otherwise, as the first enabled Esc button of the two.
  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->afterUpdate = [this] { Buton_Enabled(!ADOQuerySrb_Mkz.editing()); };
  // The number returned is kept because the destructor needs it to take the listener off again.
  // The listed events are those after which the editing state or the presence of rows may differ;
  // the rest leave the buttons alone.
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      actions->updateButtons();
  });
  connectGuarded(SpeedButtonMusteri, &QToolButton::clicked, this, [this] { SpeedButtonMusteriClick(); });
  connectGuarded(SpeedButtonHizmet, &QToolButton::clicked, this, [this] { SpeedButtonHizmetClick(); });
  connectGuarded(BitBtnKdvDahil, &QPushButton::clicked, this, [this] { BitBtnKdvDahilClick(); });
  connectGuarded(BitBtnYazdir, &QPushButton::clicked, this, [this] { BitBtnYazdirClick(); });
  // The right button released over "&Yazdir" opens the designer.
  BitBtnYazdir->installEventFilter(this);

  // The rules of the receipt. A change of the fee or a rate works the
  // amounts out again; so does every save.
  for (const char* name : {"Tutar", "Kdv_Oran", "Iskonto", "Stopaj_Oran"})
    d->field(L(name)).onChange = [this](Field&) { Tutar_Hesapla(); };
  // The date is today at midnight, without a time. The number is shown as a proposal and kept in
  // proposed_ as well, in the same text form, so that beforePost can tell an untouched proposal
  // from a number typed over it.
  d->onNewRecord = [this](Dataset& t) {
    t.field(L("Tarih")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    proposed_ = sbtMskNumara(readCounter(kSbtMskSayac));
    t.field(L("Sira_No")).setValue(proposed_);
  };
  d->beforePost = [this](Dataset&) { beforePost(); };
  d->afterPost = [this](Dataset&) { afterPost(); };
  d->beforeDelete = [this](Dataset&) { beforeDelete(); };

  setMinimumSize(720, 560);
  // The dataset is not open yet, so this leaves Yeni enabled but Degistir and Sil disabled until
  // showEvent has read the rows.
  Buton_Enabled(true);
}

// The dataset is a member and outlives this body, so its listener, which uses this window, is
// removed first. Several of these windows can be open: if A and then B were opened, closing A
// leaves the global pointer on B, and it is cleared only by the window it points to.
TFormSbt_Msk_Mkz::~TFormSbt_Msk_Mkz() {
  ADOQuerySrb_Mkz.removeListener(listener_);
  if (FormSbt_Msk_Mkz == this) FormSbt_Msk_Mkz = nullptr;
}

// Loads the rows at the first showing only; a later one, such as after being hidden, keeps the
// current row and any edit in progress. shown_ is set before the open, so a failed open is not
// repeated here, but BitBtnYeniClick and startEditing open the dataset when they find it closed.
void TFormSbt_Msk_Mkz::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] {
    Dataset& d = ADOQuerySrb_Mkz;
    d.close();
    const QString format = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
    for (const char* name : kSbtMskTutarlar) d.field(L(name)).displayFormat = format;
    d.open();
  });
  actions->updateButtons();
  DBEditCilt_No->setFocus();
}

// The Close action ends up here too, since it calls close(). The edit is cancelled without a
// question and before the base class handles the event.
void TFormSbt_Msk_Mkz::closeEvent(QCloseEvent* event) {
  // A receipt left half typed is given up.
  if (ADOQuerySrb_Mkz.editing()) guard([this] { ADOQuerySrb_Mkz.cancel(); });
  QWidget::closeEvent(event);
}

bool TFormSbt_Msk_Mkz::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BitBtnYazdir && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    // An event filter also sees the mouse events of a disabled button, hence the check of
    // isEnabled(). The check of the rectangle lets the user change their mind by dragging off the
    // button before letting go.
    if (me->button() == Qt::RightButton && BitBtnYazdir->isEnabled() && BitBtnYazdir->rect().contains(me->pos())) {
      guard([this] { BitBtnYazdirRightClick(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The amounts

Makbuz_Tutarlari TFormSbt_Msk_Mkz::Tutar_Hesapla(double tutar, double iskonto, double stopajOran, double kdvOran,
                                                 const QString& altBirim, int altBirimHane, const QString& paraKodu) {
  // Example: a fee of 1000 with 10 % discount, 20 % withholding and 18 % VAT gives 900 after the
  // discount, 180 withheld, 720 net, 162 VAT and a total of 882. The order matters, as each amount
  // is built on those before it. Nothing is rounded here; the fields get the full doubles.
  Makbuz_Tutarlari t;
  t.Iskonto_Tutar = tutar - iskonto * tutar / 100;
  t.Stopaj_Tutar = stopajOran * t.Iskonto_Tutar / 100;
  t.Net_Tutar = t.Iskonto_Tutar - t.Stopaj_Tutar;
  // The VAT is on the fee before the withholding.
  t.Kdv_Tutar = kdvOran * t.Iskonto_Tutar / 100;
  t.Genel_Toplam = t.Net_Tutar + t.Kdv_Tutar;
  t.Yalniz = Yalniz_Yaz(t.Genel_Toplam, 0, QString(), altBirim, altBirimHane, paraKodu);
  return t;
}

// Does nothing outside editing, when the fields must not be written. The fields it sets are not
// among the four whose change calls it, so it does not set itself off again, and running it twice
// gives the same result. Iskonto has no edit in this window; its value comes from the row.
void TFormSbt_Msk_Mkz::Tutar_Hesapla() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.editing()) return;
  const Makbuz_Tutarlari t =
      Tutar_Hesapla(numberOf(d, L("Tutar")), numberOf(d, L("Iskonto")), numberOf(d, L("Stopaj_Oran")),
                    numberOf(d, L("Kdv_Oran")), setting(L("SKGLEEW_Alt")), Alt_Birim_Hanesi(), Yerel_Para_Kodu);
  d.field(L("Iskonto_Tutar")).setValue(t.Iskonto_Tutar);
  d.field(L("Stopaj_Tutar")).setValue(t.Stopaj_Tutar);
  d.field(L("Net_Tutar")).setValue(t.Net_Tutar);
  d.field(L("Kdv_Tutar")).setValue(t.Kdv_Tutar);
  d.field(L("Genel_Toplam")).setValue(t.Genel_Toplam);
  d.field(L("Yalniz")).setValue(t.Yalniz);
}

// ---------------------------------------------------------------------------
// The save and the delete, inside their transactions

void TFormSbt_Msk_Mkz::beforePost() {
  Dataset& d = ADOQuerySrb_Mkz;
  // Worked out once more so that the stored amounts fit the fee and rates even when the post was
  // not started by BitBtnKaydetClick.
  Tutar_Hesapla();
  // A client is needed only when there is something to debit: afterPost writes no ledger row for a
  // total of 0. A code of blanks counts as missing. The throw comes before the counter is drawn,
  // so a refused receipt uses up no number.
  if (numberOf(d, L("Genel_Toplam")) != 0 && textOf(d, L("Musteri_Kodu")).trimmed().isEmpty())
    throw UserError(L("Lütfen Müşteri Seçiniz...!"), L("Müşteri Bilgisi"));
  // The counter read under its lock (the row on PostgreSQL, the write lock
  // on SQLite) until the save ends, so two saves never take one number.
  Connection& c = DataModule1->ADOZNT;
  // Turned into the same text form as the proposal, because the comparisons below are between
  // texts: a typed "015" does not equal a counter of "15".
  const QString sayac =
      sbtMskNumara(c.scalar(QStringLiteral("SELECT Meslek_Makbuzu FROM Baslangic ORDER BY Kayit_no LIMIT 1") +
                            c.dialect().forUpdate())
                       .toDouble());
  const QString sira = textOf(d, L("Sira_No"));
  // Example: two workstations both propose 15. The first save draws 15 and the counter goes to 16;
  // the second still holds "15", which is no longer the counter but equals proposed_, so it draws
  // 16. Without the test against proposed_ it would be stored as a second 15. A changed receipt is
  // not in Insert state, so for it only a match with the counter itself draws.
  const bool onerilen = d.state() == DatasetState::Insert && !proposed_.isEmpty() && sira == proposed_;
  // The proposed number is the counter's next one, whoever drew meanwhile.
  if (onerilen || sira == sayac) d.field(L("Sira_No")).setValue(sbtMskNumara(drawCounter(kSbtMskSayac)));
}

void TFormSbt_Msk_Mkz::afterPost() {
  Dataset& d = ADOQuerySrb_Mkz;
  // Read after the post because the ledger key needs the Kayit_no of the stored row.
  const QString kayitNo = QString::number(d.field(L("Kayit_no")).asInteger());
  const QString key = kayitNo + kSbtMskEtiket;
  const double toplam = numberOf(d, L("Genel_Toplam"));
  // Covers a receipt saved earlier with an amount and now changed to 0: its debit must go.
  if (toplam == 0) {
    Cari_Hareket_Sil(key);
    return;
  }
  const QVariant tarih = d.field(L("Tarih")).value();
  Cari_Hareket_Yaz(key, [&](Dataset& c) {
    // The receipt is in the local currency, so the amount and its local-currency twin are the same
    // figure, and Kur below names that currency.
    c.field(L("Cari_Borc")).setValue(toplam);
    c.field(L("Cari_Borc_TL")).setValue(toplam);
    c.field(L("B_A")).setValue(L("B"));
    c.field(L("Odeme_Ces")).setValue(L("Nakit"));
    c.field(L("Kur")).setValue(Yerel_Para_Kodu);
    c.field(L("Car_Kod")).setValue(textOf(d, L("Musteri_Kodu")));
    c.field(L("Islem_Turu")).setValue(kSbtMskIslemTuru);
    c.field(L("Tarih")).setValue(tarih);
    c.field(L("Vade_Tar")).setValue(tarih);
    c.field(L("Fatura")).setValue(textOf(d, L("Sira_No")));
    c.field(L("Ana_Table")).setValue(d.field(L("Kayit_no")).asInteger());
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
  });
}

// Runs before the row goes, while its Kayit_no can still be read to build the key afterPost used.
void TFormSbt_Msk_Mkz::beforeDelete() {
  Cari_Hareket_Sil(QString::number(ADOQuerySrb_Mkz.field(L("Kayit_no")).asInteger()) + kSbtMskEtiket);
}

// ---------------------------------------------------------------------------
// The buttons

void TFormSbt_Msk_Mkz::Buton_Enabled(bool browsing) {
  // With no rows there is nothing to change or delete, so only Yeni starts an edit among these
  // buttons. The two search buttons are not switched here because they start editing by
  // themselves.
  const bool rows = ADOQuerySrb_Mkz.active() && !ADOQuerySrb_Mkz.isEmpty();
  BitBtnYeni->setEnabled(browsing);
  BitBtnDegis->setEnabled(browsing && rows);
  BitBtnSil->setEnabled(browsing && rows);
  DBNavigator1->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
  BitBtnKdvDahil->setEnabled(!browsing);
}

// append() fires onNewRecord, which fills in the date and the number. The buttons change only
// after it has succeeded.
void TFormSbt_Msk_Mkz::BitBtnYeniClick() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.active()) d.open();
  d.append();
  Buton_Enabled(false);
  DBEditCilt_No->setFocus();
}

void TFormSbt_Msk_Mkz::BitBtnDegisClick() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.active() || d.isEmpty()) return;
  d.edit();
  Buton_Enabled(false);
  DBEditCilt_No->setFocus();
}

void TFormSbt_Msk_Mkz::BitBtniptalClick() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (d.editing()) d.cancel();
  proposed_.clear();
  Buton_Enabled(true);
}

// F2 leaves the focus where it is, so the text still in the focused edit is committed to its field
// first. If the post throws, the lines after it are skipped: the receipt stays in editing and
// proposed_ is kept, so a second try still recognises the proposed number.
void TFormSbt_Msk_Mkz::BitBtnKaydetClick() {
  DataControl::commitFocused();
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.editing()) return;
  Tutar_Hesapla();
  d.post();
  proposed_.clear();
  Buton_Enabled(true);
}

void TFormSbt_Msk_Mkz::BitBtnSilClick() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.active() || d.isEmpty() || d.editing()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Silme"),
                        dialogs::Buttons::YesNo) == dialogs::Answer::No)
    return;
  d.deleteRecord();
  Buton_Enabled(true);
}

// Used by the searches, which may be started while browsing. An edit already running is kept with
// all that was typed in it.
void TFormSbt_Msk_Mkz::startEditing() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.active()) d.open();
  if (d.editing()) return;
  if (d.isEmpty())
    d.append();
  else
    d.edit();
  Buton_Enabled(false);
}

void TFormSbt_Msk_Mkz::SpeedButtonMusteriClick() {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  const QVariantMap kart = chosen.toMap();
  if (!kart.contains(L("Cari_Kod"))) return;
  // Editing starts only once a usable card has come back, so a search given up leaves the receipt
  // as it was.
  startEditing();
  Dataset& d = ADOQuerySrb_Mkz;
  // A card's text longer than the receipt's column is cut to the column.
  const auto yaz = [&d](const char* field, const QString& text) {
    Field& f = d.field(L(field));
    f.setValue(f.size() > 0 ? text.left(f.size()) : text);
  };
  yaz("Musteri_Kodu", kart.value(L("Cari_Kod")).toString());
  yaz("Musteri_AdSoyad", kart.value(L("Ad")).toString() + L(" ") + kart.value(L("Soyad")).toString());
  yaz("Musteri_Adres1", kart.value(L("Adres1")).toString());
  yaz("Musteri_Adres2", kart.value(L("Adres2")).toString());
  yaz("Musteri_Il", kart.value(L("Il")).toString());
  yaz("Musteri_Ilce", kart.value(L("Ilce")).toString());
  yaz("Musteri_Vergi_Daire", kart.value(L("Vergi_Daire")).toString());
  yaz("Musteri_Vergi_No", kart.value(L("Vergi_no")).toString());
}

void TFormSbt_Msk_Mkz::SpeedButtonHizmetClick() {
  StockPick pick;
  pick.owner = this;
  const QStringList codes = pickStock(pick);
  if (!codes.isEmpty()) {
    Dataset stok(&DataModule1->ADOZNT,
                 QStringLiteral("Select Mal_Kodu, Mal_Adi, Kdv_Orani, Satis_Fiyat1 From Stok Where Mal_Kodu=:Mal_Kodu"));
    stok.setParam(L("Mal_Kodu"), codes.first());
    stok.open();
    if (!stok.isEmpty()) {
      startEditing();
      Dataset& d = ADOQuerySrb_Mkz;
      Field& ad = d.field(L("Hizmet_Adi"));
      d.field(L("Hizmet_Kodu")).setValue(stok.field(L("Mal_Kodu")).value());
      // left(-1) returns the whole text, which serves a field that reports no size.
      ad.setValue(stok.field(L("Mal_Adi")).asString().left(ad.size() > 0 ? ad.size() : -1));
      // Each of these two assignments works the amounts out again; after the second they fit both
      // the new rate and the new price.
      d.field(L("Kdv_Oran")).setValue(stok.field(L("Kdv_Orani")).value());
      d.field(L("Tutar")).setValue(stok.field(L("Satis_Fiyat1")).value());
    }
  }
  DBEditTutar->setFocus();
}

void TFormSbt_Msk_Mkz::BitBtnKdvDahilClick() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.editing()) return;
  const QString text = dxCurrencyEdit1->text().trimmed();
  const std::optional<double> tutar = text.isEmpty() ? std::optional<double>(0) : displayformat::parseNumber(text);
  // An empty box counts as 0. Text that is no finite number is refused before any field is
  // touched.
  if (!tutar || !std::isfinite(*tutar)) {
    dxCurrencyEdit1->setFocus();
    throw UserError(L("'") + text + L("' Geçerli Bir Tutar Değil...!"), L("Tutar"));
  }
  // The VAT rate may still be sitting in the focused edit, so it is committed before the division
  // reads it. Example: 1180 at 18 % gives 1180 * 100 / 118 = 1000 as the fee. The division takes
  // account of the VAT rate alone, not of the discount or the withholding.
  DataControl::commitFocused();
  d.field(L("Tutar")).setValue(*tutar * 100 / (numberOf(d, L("Kdv_Oran")) + 100));
  BitBtnKaydetClick();
}

// ---------------------------------------------------------------------------
// The print

std::optional<Report> TFormSbt_Msk_Mkz::Rapor() {
  Dataset& d = ADOQuerySrb_Mkz;
  if (!d.active() || d.isEmpty()) return std::nullopt;
  std::optional<Report> report;
  try {
    report.emplace(Rapor_Sablonu(kSbtMskSablon));
  } catch (const UserError&) {
    // Without a template nothing is printed, and nothing said.
    return std::nullopt;
  }
  // The report gets one row, the current receipt, with its fields as they stand now, including
  // values not saved yet.
  QVariantMap row;
  for (Field* f : d.fields()) row.insert(f->fieldName(), f->value());
  report->setRows(QVector<QVariantMap>{row});
  const QString format = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  for (const char* name : kSbtMskTutarlar) report->setFormat(L(name), format);
  // The rates drop decimals they do not need, so 20 prints as 20 and not as 20.00.
  for (const char* name : {"Stopaj_Oran", "Kdv_Oran"}) report->setFormat(L(name), L("#,##0.##"));
  report->setFormat(L("Tarih"), L("dd.mm.yyyy"));
  report->setVariable(L("Unvani"), Firma_Unvani);
  return report;
}

void TFormSbt_Msk_Mkz::BitBtnYazdirClick() {
  if (std::optional<Report> report = Rapor()) report->preview(this);
}

void TFormSbt_Msk_Mkz::BitBtnYazdirRightClick() {
  if (std::optional<Report> report = Rapor()) report->design(this);
}
