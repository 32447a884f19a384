/*
 * Shows and edits one employee on the current row of the staff dataset that other windows share.
 * The constructor makes the boxes, binds them to columns through tables of descriptions and hands
 * the buttons to EntryActions. A button or key runs a click method, the method changes the
 * dataset's state, and the dataset's listener answers with Buton_Durum, which sets the buttons and
 * locks or frees the two code boxes. Personel_Islem holds the mode and must be set before the
 * state changes, since Buton_Durum reads it then. The record windows, opened by class name, use
 * the same dataset row.
 */
#include "personnel/Personel.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/SharedWindows.h"
#include "personnel/Personel_Kayitlari.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

// Set by the constructor; done() and the destructor clear it, but only while it still points to
// the window being closed, so an older card cannot wipe out the pointer to a newer one.
TFormPersonel* FormPersonel = nullptr;

namespace {

// Reads DataModule2 afresh at each call. Code that may run when the data module is gone
// (Buton_Durum, done, the destructor) tests the pointer before calling this.
Dataset& personelKartStaff() { return DataModule2->TablePersonel; }

// Shown both when the code is found in the table before an insert and when the post itself is
// refused.
const QString kSahisKoduVar = QStringLiteral("Belirtilen Şahıs Kodunun Daha Önce Verilmediğine Dikkat Ediniz...!");

// Upper case the Turkish way, then every dotless "ı" left made "I"; the
// field is written only when that changes it.
void personelUpperCase(const char* name) {
  Dataset& p = personelKartStaff();
  // Outside an edit nothing is written; leaving a box while only browsing must not touch the row.
  if (!p.editing()) return;
  Field* f = fieldIfAny(p, QLatin1String(name));
  if (!f) return;
  const QString text = f->asString();
  const QString upper = turkish::toUpper(text).replace(QChar(0x131), QLatin1Char('I'));
  if (upper != text) f->setValue(upper);
}

// The edits whose text is put in upper case when they are left; the code
// and the account code never take an apostrophe and are locked outside
// mode "Yeni".
class PersonelKartEdit : public DBEdit {
 public:
  // field is kept as a bare pointer and not copied, so it must outlive the edit; the constructor
  // of the card passes string literals. key marks the two code boxes, which refuse the apostrophe
  // as it is typed.
  PersonelKartEdit(QWidget* parent, const char* field, bool key) : DBEdit(parent), field_(field) {
    setUpperCase(true);
    if (key) setRefusedCharacters(QStringLiteral("'"));
  }
  void setLocked(bool on) {
    locked_ = on;
    // A locked box drops out of the Tab order but can still be clicked, for example to mark and
    // copy the code. The flag is set before refresh(), because showState reads it.
    setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
    refresh();
  }

 protected:
  // The lock can only narrow what the dataset allows: an unlocked box is still read-only when the
  // base is told so, and a locked one stays read-only even in an edit.
  void showState(bool enabled, bool writable) override { DBEdit::showState(enabled, writable && !locked_); }
  void focusOutEvent(QFocusEvent* event) override {
    DBEdit::focusOutEvent(event);
    // Opening a context menu or switching to another window takes the focus for a moment without
    // the user having left the box, so the text is not rewritten then.
    const bool leaves = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    // The base handler has run already, so pending() tells what it left behind. Text still pending
    // is not in the field yet, and upper-casing the field now would work on the old value.
    if (leaves && !pending()) guard([this] { personelUpperCase(field_); }, ShowAs::Warning);
  }

 private:
  const char* field_;
  bool locked_ = false;
};

// Looks in the table itself and not in the loaded rows. Meant for a new row: an employee already
// saved would find his own row and count as taken.
bool personelCodeTaken(const QString& kod) {
  return DataModule1->ADOZNT
      .scalar(QStringLiteral("Select Count(*) From Eleman Where Eleman_Kodu=:Eleman_Kodu"),
              {{QStringLiteral("Eleman_Kodu"), kod}})
      .toLongLong() > 0;
}

}  // namespace

TFormPersonel::TFormPersonel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormPersonel"));
  setWindowTitle(QStringLiteral("Personel Tanımlaması"));
  resize(1000, 620);
  setAutoEdit(this, false);
  Dataset& p = personelKartStaff();
  TDataModule2& m = *DataModule2;

  // The two boxes made with key = true, this one and DBEditCari_Kod, must stay PersonelKartEdit
  // objects, because lockKeys casts them to that class.
  DBEditEleman_Kodu = new PersonelKartEdit(this, "Eleman_Kodu", true);
  DBEditEleman_Adi = new PersonelKartEdit(this, "Eleman_Adi", false);
  DBEditEleman_Soyadi = new PersonelKartEdit(this, "Eleman_Soyadi", false);
  DBEditCari_Kod = new PersonelKartEdit(this, "Cari_Kod", true);
  DBEditMuh_Kod = new PersonelKartEdit(this, "Muh_Kod", false);
  DBDateDogum_Tarihi = new DBDateEdit(this);
  DBDateIs_Giris_Tar = new DBDateEdit(this);
  DBDateIs_Cikis_Tar = new DBDateEdit(this);
  DBEditDogum_Yeri = new DBEdit(this);
  DBEditBaba_Adi = new DBEdit(this);
  DBEditAnne_Adi = new DBEdit(this);
  DBEditIs_Cikis_Neden = new DBEdit(this);
  DBEditSSK_No = new DBEdit(this);
  DBEditSicil_No = new DBEdit(this);
  DBEditIli = new DBEdit(this);
  DBEditBan_Hes_No = new DBEdit(this);
  DBEditVergi_no = new DBEdit(this);
  DBEditOzel_Kod = new DBEdit(this);
  DBEditEMail = new DBEdit(this);
  DBComboCinsiyet = new DBComboBox(this);
  DBComboCinsiyet->addItems({QStringLiteral("Erkek"), QStringLiteral("Kadın")});
  DBComboMedeni_Hal = new DBComboBox(this);
  DBComboMedeni_Hal->addItems({QStringLiteral("Bekar"), QStringLiteral("Evli"), QStringLiteral("Dul")});
  DBComboSakatlik = new DBComboBox(this);
  DBComboSakatlik->addItems({QStringLiteral("Sakat Değil"), QStringLiteral("1. Derece"), QStringLiteral("2. Derece"),
                             QStringLiteral("3. Derece")});
  DBComboOgrenim_Durum = new DBComboBox(this);
  DBComboOgrenim_Durum->addItems(personelOgrenimDurumlari());
  DBCheckGocmen = new DBCheckBox(QStringLiteral("Göçmen"), this);
  DBCheckAktif = new DBCheckBox(QStringLiteral("Çalışıyor"), this);
  RadioUcret = new PersonelRadioGroup(QStringLiteral("Ücret"), {QStringLiteral("Net"), QStringLiteral("Bürüt")}, this);
  RadioIlk_Giris = new PersonelRadioGroup(QStringLiteral("Giriş"), {QStringLiteral("İlk"), QStringLiteral("Tekrar")}, this);

  // The list's key column is also its shown column, so the card's column receives the very value
  // the user sees. Renaming an entry in a list therefore does not by itself rename it on the cards
  // saved before.
  const auto lookup = [this](Dataset& list, const char* key) {
    auto* c = new DBLookupCombo(this);
    c->setList(&list, QLatin1String(key), QLatin1String(key));
    return c;
  };
  DBLookupCalisma_Sekli = lookup(m.TableCalisma_Sekli, "Calisma_Sekli");
  DBLookupDepartman = lookup(m.TableDepartman, "Departman");
  DBLookupMaas_Durumu = lookup(m.TableMaasDurum, "Maas_Durum");
  DBLookupSabit_Maas_Donem = lookup(m.TableMaasDonem, "MaasDonem");
  DBLookupStatu = lookup(m.TableStatu, "Status");
  DBLookupGorevi = lookup(m.TableGorev, "Gorev");
  DBLookupMeslegi = lookup(m.TableMeslek, "Meslek");
  DBLookupSendika = lookup(m.TableSendika, "Sendika");
  DBLookupReyon = lookup(m.TableReyon, "Reyon");

  SpeedButtonAra = namedButton(this, "SpeedButtonAra", QStringLiteral("..."));
  SpeedButtonAra->setToolTip(QStringLiteral("Personel Ara"));
  SpeedButtonAra->setFixedWidth(32);
  SpeedButtonIs_Cikis = namedButton(this, "SpeedButtonIs_Cikis", QStringLiteral("..."));
  SpeedButtonIs_Cikis->setToolTip(QStringLiteral("İş Çıkış Nedeni"));
  SpeedButtonIs_Cikis->setFixedWidth(32);

  // Three columns of caption and box, in the order Enter moves through them.
  const struct {
    QWidget* control;
    // The same object as control, seen through its other base: control serves the layout and the
    // object name, data the binding. Both must name the same box in a row of the table.
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
  } controls[] = {
      {DBEditEleman_Kodu, DBEditEleman_Kodu, "DBEditEleman_Kodu", "Eleman_Kodu", "Kodu"},
      {DBEditEleman_Adi, DBEditEleman_Adi, "DBEditEleman_Adi", "Eleman_Adi", "Adı"},
      {DBEditEleman_Soyadi, DBEditEleman_Soyadi, "DBEditEleman_Soyadi", "Eleman_Soyadi", "Soyadı"},
      {DBEditCari_Kod, DBEditCari_Kod, "DBEditCari_Kod", "Cari_Kod", "Cari Kod"},
      {DBEditMuh_Kod, DBEditMuh_Kod, "DBEditMuh_Kod", "Muh_Kod", "Muhasebe Kodu"},
      {DBDateDogum_Tarihi, DBDateDogum_Tarihi, "DBDateDogum_Tarihi", "Dogum_Tarihi", "Doğum Tarihi"},
      {DBEditDogum_Yeri, DBEditDogum_Yeri, "DBEditDogum_Yeri", "Dogum_Yeri", "Doğum Yeri"},
      {DBEditBaba_Adi, DBEditBaba_Adi, "DBEditBaba_Adi", "Baba_Adi", "Baba Adı"},
      {DBEditAnne_Adi, DBEditAnne_Adi, "DBEditAnne_Adi", "Anne_Adi", "Anne Adı"},
      {DBComboCinsiyet, DBComboCinsiyet, "DBComboCinsiyet", "Cinsiyet", "Cinsiyeti"},
      {DBComboMedeni_Hal, DBComboMedeni_Hal, "DBComboMedeni_Hal", "Medeni_Hal", "Medeni Durumu"},
      {DBComboSakatlik, DBComboSakatlik, "DBComboSakatlik", "Sakatlik", "Sakatlık Durumu"},
      {DBComboOgrenim_Durum, DBComboOgrenim_Durum, "DBComboOgrenim_Durum", "Ogrenim_Durum", "Öğretim Durumu"},
      {DBDateIs_Giris_Tar, DBDateIs_Giris_Tar, "DBDateIs_Giris_Tar", "Is_Giris_Tar", "İşe Giriş Tarihi"},
      {DBDateIs_Cikis_Tar, DBDateIs_Cikis_Tar, "DBDateIs_Cikis_Tar", "Is_Cikis_Tar", "İş Çıkış Tarihi"},
      {DBEditIs_Cikis_Neden, DBEditIs_Cikis_Neden, "DBEditIs_Cikis_Neden", "Is_Cikis_Neden", "İş Çıkış Nedeni"},
      {DBLookupCalisma_Sekli, DBLookupCalisma_Sekli, "DBLookupCalisma_Sekli", "Calisma_Sekli", "Çalışma Şekli"},
      {DBLookupDepartman, DBLookupDepartman, "DBLookupDepartman", "Departman", "Departman"},
      {DBLookupMaas_Durumu, DBLookupMaas_Durumu, "DBLookupMaas_Durumu", "Maas_Durumu", "Maaş Durumu"},
      {DBLookupSabit_Maas_Donem, DBLookupSabit_Maas_Donem, "DBLookupSabit_Maas_Donem", "Sabit_Maas_Donem",
       "Maaş Dönemi"},
      {DBLookupStatu, DBLookupStatu, "DBLookupStatu", "Statu", "Statüsü"},
      {DBLookupGorevi, DBLookupGorevi, "DBLookupGorevi", "Gorevi", "Görevi"},
      {DBLookupMeslegi, DBLookupMeslegi, "DBLookupMeslegi", "Meslegi", "Mesleği"},
      {DBLookupSendika, DBLookupSendika, "DBLookupSendika", "Sendika", "Sendika"},
      {DBLookupReyon, DBLookupReyon, "DBLookupReyon", "Reyon", "Reyon"},
      {DBEditSSK_No, DBEditSSK_No, "DBEditSSK_No", "SSK_No", "SSK No"},
      {DBEditSicil_No, DBEditSicil_No, "DBEditSicil_No", "Sicil_No", "Sicil No"},
      {DBEditIli, DBEditIli, "DBEditIli", "Ili", "İli"},
      {DBEditBan_Hes_No, DBEditBan_Hes_No, "DBEditBan_Hes_No", "Ban_Hes_No", "Banka Hesap No"},
      {DBEditVergi_no, DBEditVergi_no, "DBEditVergi_no", "Vergi_no", "Vergi Dairesi"},
      {DBEditOzel_Kod, DBEditOzel_Kod, "DBEditOzel_Kod", "Ozel_Kod", "Özel Kod"},
      {DBEditEMail, DBEditEMail, "DBEditEMail", "EMail", "Email Adresi"},
  };
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Places run down first, then across, two grid columns to a caption and its box. Is_Cikis_Neden
  // has index 15: row 15 % 11 = 4, caption column 15 / 11 * 2 = 2, box column 3. The 32 entries
  // fill 11, 11 and 10 rows; a 34th would start a fourth pair at column 6, which the stretch below
  // does not cover.
  const int perColumn = 11;
  int at = 0;
  for (const auto& c : controls) {
    c.control->setObjectName(QLatin1String(c.name));
    c.data->bind(&p, QLatin1String(c.field));
    auto* label = new QLabel(QString::fromUtf8(c.caption), this);
    label->setBuddy(c.control);
    const int row = at % perColumn, column = (at / perColumn) * 2;
    grid->addWidget(label, row, column);
    QWidget* box = c.control;
    // The code has the staff picker beside it, the reason of leaving its
    // long-text button.
    QPushButton* beside = c.control == DBEditEleman_Kodu      ? SpeedButtonAra
                          : c.control == DBEditIs_Cikis_Neden ? SpeedButtonIs_Cikis
                                                              : nullptr;
    if (beside) {
      auto* line = new QHBoxLayout;
      line->addWidget(box, 1);
      line->addWidget(beside);
      grid->addLayout(line, row, column + 1);
    } else {
      grid->addWidget(box, row, column + 1);
    }
    ++at;
  }
  // Columns 1, 3 and 5 hold the boxes; they take the spare width and the captions keep their own.
  for (int c : {1, 3, 5}) grid->setColumnStretch(c, 1);
  layout->addLayout(grid);

  auto* choices = new QHBoxLayout;
  for (auto [group, name, field] : {std::tuple{RadioUcret, "RadioUcret", "Ucret"},
                                    std::tuple{RadioIlk_Giris, "RadioIlk_Giris", "Ilk_Giris"}}) {
    group->setObjectName(QLatin1String(name));
    group->bind(&p, QLatin1String(field));
    choices->addWidget(group);
  }
  for (auto [box, name, field] :
       {std::tuple{DBCheckGocmen, "DBCheckGocmen", "Gocmen"}, std::tuple{DBCheckAktif, "DBCheckAktif", "Aktif"}}) {
    box->setObjectName(QLatin1String(name));
    box->bind(&p, QLatin1String(field));
    choices->addWidget(box);
  }
  choices->addStretch(1);
  choices->addWidget(new QLabel(QStringLiteral("Toplam Puan:"), this));
  Label11 = namedLabel(this, "Label11", QStringLiteral("0"));
  choices->addWidget(Label11);
  layout->addLayout(choices);

  // The record windows of the employee.
  auto* records = new QGroupBox(QStringLiteral("Personel Bilgileri"), this);
  auto* recordLine = new QGridLayout(records);
  const struct {
    // The address of the member, so that the loop can both make the button and store it. In a
    // caption "&&" shows one "&"; a single one would mark a shortcut letter.
    QPushButton** button;
    const char* name;
    const char* caption;
    const char* window;
  } recordButtons[] = {
      {&BitBtnAdres, "BitBtnAdres", "Adres", "TFormPersonelAdres"},
      {&BitBtnEgitim, "BitBtnEgitim", "Eğitim", "TFormEgitim"},
      {&BitBtnDeneyim, "BitBtnDeneyim", "İş Deneyimi", "TFormDeneyim"},
      {&BitBtnReferans, "BitBtnReferans", "Referans", "TFormReferans"},
      {&BitBtnDil, "BitBtnDil", "Yabancı Dil", "TFormYabanciDil"},
      {&BitBtnNufus, "BitBtnNufus", "Nüfus", "TFormNufus"},
      {&BitBtnCocuk, "BitBtnCocuk", "Eş && Çocuk Bilgisi", "TFormCocuk"},
      {&BitBtnKonut, "BitBtnKonut", "Konut", "TFormKonut"},
      {&BitBtnSart, "BitBtnSart", "Diğer Vasıflar", "TFormPersonelSart"},
      {&BitBtnGecDep, "BitBtnGecDep", "G. Departman", "TFormGec_Departman"},
      {&BitBtnMaas, "BitBtnMaas", "Maaş Bilgileri", "TFormArsiv_Maas"},
  };
  int n = 0;
  for (const auto& r : recordButtons) {
    *r.button = namedButton(this, r.name, QString::fromUtf8(r.caption));
    // Six buttons to a line: the seventh, BitBtnCocuk with n = 6, opens the second line at row 1,
    // column 0.
    recordLine->addWidget(*r.button, n / 6, n % 6);
    ++n;
    // Copied into a QString that the lambda keeps by value; r belongs to an array that is gone by
    // the time the button is clicked.
    const QString window = QLatin1String(r.window);
    connectGuarded(*r.button, &QPushButton::clicked, this, [this, window] { openRecords(window); });
  }
  layout->addWidget(records);

  auto* bar = new QHBoxLayout;
  // "Yeni" can hold the focus: an empty staff list leaves no box to take it,
  // and the window's keys answer only with the focus inside it.
  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("&Yeni (F8)"), ButtonFocus::Takes);
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", QStringLiteral("D&eğiştir (F7)"));
  BitBtniptal = namedButton(this, "BitBtniptal", QStringLiteral("&İptal (Esc)"));
  BitBtnSil = namedButton(this, "BitBtnSil", QStringLiteral("Sil (Ctrl+F10)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat (Esc)"));
  bar->addStretch(1);
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtniptal, BitBtnSil, BitBtnKapat})
    bar->addWidget(b);
  layout->addLayout(bar);
  layout->addStretch(1);

  actions = new EntryActions(this);
  actions->setMainDataset(&p);
  // The buttons are told apart by position: new, save, change, delete, cancel, close. The bar
  // above shows cancel before delete, so the two orders must not be mixed up.
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // Lets the card's own rules follow the update made by EntryActions, such as keeping the record
  // windows shut during an edit.
  actions->afterUpdate = [this] { Buton_Durum(); };

  connectGuarded(SpeedButtonAra, &QPushButton::clicked, this, [this] { SpeedButtonAraClick(); });
  connectGuarded(SpeedButtonIs_Cikis, &QPushButton::clicked, this,
                 [this] { editLongText(personelKartStaff(), QStringLiteral("Is_Cikis_Neden"), this); });

  // Added after the buttons are made, since Buton_Durum uses them all. Moving to another row does
  // not change what the buttons allow, so those events are passed over.
  listener_ = p.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
  });
  // The points total of the employee's scores, while the card is open.
  previousPoints_ = windowHooks.personnelPoints;
  // The lambda holds this, so the hook must not outlive the window; the destructor puts back the
  // one saved just before.
  windowHooks.personnelPoints = [this](const QString& total) { Label11->setText(total); };
  FormPersonel = this;
  lockKeys(true);
  Buton_Durum();
}

// The listener and the points hook both hold this and must go with the window. When the data
// module has been destroyed first there is no dataset left to remove the listener from, hence the
// test.
TFormPersonel::~TFormPersonel() {
  if (DataModule2) personelKartStaff().removeListener(listener_);
  windowHooks.personnelPoints = previousPoints_;
  if (FormPersonel == this) FormPersonel = nullptr;
}

// Opens the staff table and the lists on the first showing only; shown_ keeps a later hide and
// show from repeating it and from moving the focus. Datasets already open are left alone, so the
// row chosen in another window stays current. The focus goes to the code box, or to "Yeni" when
// there is no employee.
void TFormPersonel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([] {
    TDataModule2& m = *DataModule2;
    for (Dataset* d : {&m.TablePersonel, &m.TablePara, &m.TableCalisma_Sekli, &m.TableDepartman, &m.TableMaasDurum,
                       &m.TableMaasDonem, &m.TableStatu, &m.TableGorev, &m.TableMeslek, &m.TableSendika, &m.TableReyon})
      if (!d->active()) d->open();
    // Set after the opening, when the dataset has its fields; a missing column is passed over.
    if (Field* f = fieldIfAny(m.TablePersonel, QStringLiteral("Sabit_Maas"))) f->displayFormat = Fiyat_Formati;
  });
  (personelKartStaff().isEmpty() ? static_cast<QWidget*>(BitBtnYeni) : DBEditEleman_Kodu)->setFocus();
}

// Derives the buttons from the dataset's state alone, so it can be called at any time and as often
// as needed. Without a data module editing is false, and the short-circuit in the last line then
// keeps the dataset from being touched.
void TFormPersonel::Buton_Durum() {
  const bool editing = DataModule2 && personelKartStaff().editing();
  for (QPushButton* b : {BitBtnYeni, BitBtnDegis, BitBtnKapat, SpeedButtonAra, BitBtnAdres, BitBtnEgitim,
                         BitBtnDeneyim, BitBtnReferans, BitBtnDil, BitBtnNufus, BitBtnCocuk, BitBtnKonut, BitBtnSart,
                         BitBtnGecDep, BitBtnMaas})
    b->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
  // Stays enabled during an edit too; BitBtnSilClick itself turns back then.
  BitBtnSil->setEnabled(true);
  SpeedButtonIs_Cikis->setEnabled(editing);
  // Code and account code are typed only for a new employee.
  lockKeys(!(editing && personelKartStaff().state() == DatasetState::Insert && Personel_Islem == QLatin1String("Yeni")));
}

// The casts rely on the constructor having made both boxes as PersonelKartEdit.
void TFormPersonel::lockKeys(bool locked) {
  for (DBEdit* e : {DBEditEleman_Kodu, DBEditCari_Kod}) static_cast<PersonelKartEdit*>(e)->setLocked(locked);
}

void TFormPersonel::BitBtnYeniClick() {
  Dataset& p = personelKartStaff();
  if (!p.active()) p.open();
  // Comes before append(): the append changes the state, the listener runs Buton_Durum inside that
  // call, and the codes are freed only if the mode already reads "Yeni".
  Personel_Islem = QStringLiteral("Yeni");
  p.append();
  lockKeys(false);
  DBEditEleman_Kodu->setFocus();
}

// Works in a fixed order: take over the typed text, put it in upper case, check the required
// boxes, look for the code, post. A step that fails ends the save with the row still in editing
// and the focus on the box to correct.
void TFormPersonel::BitBtnKaydetClick() {
  Dataset& p = personelKartStaff();
  // A save by key leaves the focus where it was, so the text of the current box may not have
  // reached the record yet.
  DataControl::commitFocused();
  if (!p.editing()) return;
  // The box that still has the focus has not run its own upper-casing, so the five fields are done
  // again here. Muh_Kod is among them but may stay empty.
  for (const char* f : {"Eleman_Kodu", "Eleman_Adi", "Eleman_Soyadi", "Cari_Kod", "Muh_Kod"}) personelUpperCase(f);
  const struct {
    const char* field;
    DBEdit* edit;
    const char* message;
  } required[] = {
      {"Eleman_Kodu", DBEditEleman_Kodu, "Lütfen Personel Kodunu Belirtiniz...!"},
      {"Eleman_Adi", DBEditEleman_Adi, "Lütfen Personel Adını Belirtiniz...!"},
      {"Eleman_Soyadi", DBEditEleman_Soyadi, "Lütfen Personel Soyadını Belirtiniz...!"},
      {"Cari_Kod", DBEditCari_Kod, "Lütfen Cari Kodu Belirtiniz...!"},
  };
  for (const auto& r : required) {
    // Text made of blanks alone counts as empty. The loop stops at the first gap, so the user gets
    // one message at a time, in the order of the table.
    if (!textOf(p, QLatin1String(r.field)).trimmed().isEmpty()) continue;
    dialogs::warning(QString::fromUtf8(r.message), QStringLiteral("Eksik Bilgi"));
    r.edit->setFocus();
    return;
  }
  bool saved = false;
  // Only a new row is looked up beforehand; a changed one would find itself. For an insert whose
  // code is taken, post() is not tried at all.
  if (p.state() != DatasetState::Insert || !personelCodeTaken(textOf(p, QStringLiteral("Eleman_Kodu")))) {
    try {
      // One transaction with the register row the dataset's rules write.
      p.post();
      saved = true;
    } catch (const UserError&) {
    } catch (const DatabaseError&) {
    } catch (const Abort&) {
    }
  }
  if (!saved) {
    dialogs::warning(kSahisKoduVar, QStringLiteral("Şahıs Kodu"));
    DBEditEleman_Kodu->setFocus();
    DBEditEleman_Kodu->selectAll();
    return;
  }
  // Ends mode "Yeni", so that the code boxes are locked again from here on.
  Personel_Islem = QStringLiteral("Kaydet");
  Buton_Durum();
}

// The mode is set before edit() so the listener does not see a leftover "Yeni". The focus goes to
// the first name, as the code cannot be typed in this mode.
void TFormPersonel::BitBtnDegisClick() {
  Dataset& p = personelKartStaff();
  if (!p.active() || p.isEmpty()) return;
  Personel_Islem = QStringLiteral("Degis");
  p.edit();
  DBEditEleman_Adi->setFocus();
}

void TFormPersonel::BitBtnSilClick() {
  Dataset& p = personelKartStaff();
  // The button is not disabled during an edit, so the edit is turned away here, as are a closed
  // and an empty table.
  if (!p.active() || p.isEmpty() || p.editing()) return;
  // Nothing is done with a result, so a refusal can leave this call only as an exception. It
  // stands before the question, so the user is not asked to confirm a delete that would be
  // refused.
  TDataModule2::checkEmployeeNotInUse(p);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), QStringLiteral("Kayıt Sil")) !=
      dialogs::Answer::Yes)
    return;
  // The dataset's rules take the register row, the records and the salary
  // periods with the card, in the delete's transaction.
  p.deleteRecord();
}

void TFormPersonel::BitBtniptalClick() {
  // Set even when no edit is open, and before cancel(), whose state change makes Buton_Durum read
  // it.
  Personel_Islem = QStringLiteral("Iptal");
  Dataset& p = personelKartStaff();
  if (p.editing()) p.cancel();
}

// The picker hands back a map of the chosen row, of which only the code is used to find the
// employee here. locate() moves the shared dataset, so other windows on it follow. Buton_Durum
// disables the button during an edit, which keeps the move away from an unsaved row.
void TFormPersonel::SpeedButtonAraClick() {
  WindowRequest r;
  r.windowClass = QStringLiteral("TFormPersonelAra");
  r.owner = this;
  r.showing = Showing::Modal;
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const QString kod = choice.toMap().value(QStringLiteral("Eleman_Kodu")).toString();
  Dataset& p = personelKartStaff();
  if (!p.active()) p.open();
  if (!p.locate(QStringLiteral("Eleman_Kodu"), kod, LocateOptions{true, false}))
    dialogs::warning(QStringLiteral("Belirtilen Personel Bulunamadı"), QStringLiteral("Kayıt Hatası"));
}

// The class name, for instance "TFormNufus", is looked up by the window registry. No employee code
// is passed on, because the record windows read the staff dataset's current row; hence there must
// be such a row, and it must not be in the middle of an edit.
void TFormPersonel::openRecords(const QString& windowClass) {
  Dataset& p = personelKartStaff();
  if (!p.active() || p.isEmpty() || p.editing()) return;
  WindowRequest r;
  r.windowClass = windowClass;
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
}

// Reached by accept, reject and the closing of the window alike, so an edit is given up on each of
// these ways. The cancel is guarded so that an error in it does not keep the dialog from closing.
void TFormPersonel::done(int result) {
  if (DataModule2) {
    Dataset& p = personelKartStaff();
    if (p.editing()) guard([&] { p.cancel(); });
  }
  // Cleared here and not left to the destructor alone, as the object may live on for a while after
  // it is closed.
  if (FormPersonel == this) FormPersonel = nullptr;
  QDialog::done(result);
}
