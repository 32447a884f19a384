/*
 * Shows and edits the company definitions on the shared company list, with one page bound to this
 * machine's settings in TableSistem. A company row is changed under its own password:
 * confirmPassword runs the sign-in dialog for the current row, the row then goes into editing, and
 * saving or cancelling returns the window to browsing. Button states come from two places that
 * must agree, the afterUpdate callback and Dugmeleri_Ayarla. The window also prepares the open
 * company for the day's work and creates new companies through schema::addCompany.
 */
#include "shell/Sirket.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/QueryLists.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Password.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"
#include "shell/AnaForm.h"
#include "shell/Sifre.h"

TFormSirket* FormSirket = nullptr;

namespace {

// A bound control that only shows its field: disabled whatever the
// dataset's state.
template <class Control>
class ShowingOnly : public Control {
 public:
  using Control::Control;

 protected:
  void showState(bool, bool) override { Control::showState(false, false); }
};

// The navigator, kept off by the window's button states whatever its
// dataset's state says.
class GatedNavigator : public DBNavigator {
 public:
  using DBNavigator::DBNavigator;
  void setAllowed(bool on) {
    // afterUpdate calls this at each update, so an unchanged state returns without a refresh.
    if (allowed_ == on) return;
    allowed_ = on;
    refresh();
  }

 protected:
  void showState(bool enabled, bool writable) override {
    // The window can only take permission away: a dataset that allows nothing keeps the navigator
    // off even when allowed_ is true.
    DBNavigator::showState(enabled && allowed_, writable && allowed_);
  }

 private:
  bool allowed_ = true;
};

// The cast holds because build() makes DBNavigator1 a GatedNavigator; a plain DBNavigator passed
// here would be undefined behaviour.
void allowNavigator(DBNavigator* n, bool on) { static_cast<GatedNavigator*>(n)->setAllowed(on); }

void openIfClosed(Dataset& d) {
  if (!d.active()) d.open();
}

// Reads a dataset again unless a change is pending in it, keeping its row
// on the key when it has one.
void reopen(Dataset& d, const QString& keyField = {}) {
  if (d.editing()) return;
  // The key is taken before close(), while the row can still be read. Without a key field, an open
  // dataset or a row it stays invalid, and no locate follows.
  const QVariant key = !keyField.isEmpty() && d.active() && !d.isEmpty() ? d.value(keyField) : QVariant();
  d.close();
  d.open();
  if (key.isValid()) d.locate(keyField, key);
}

// The connection text of a new company as typed: a bare file path names an
// SQLite file; "sqlite:" and PostgreSQL addresses are kept as written.
QString connectionTextOf(const QString& typed) {
  QString t = typed.trimmed();
  // An empty text comes back empty, so the caller can tell "nothing typed" from a path. Text with
  // an "=" also counts as a finished connection text.
  if (t.isEmpty() || t.contains(QLatin1String("://")) || t.startsWith(L("sqlite:"), Qt::CaseInsensitive) ||
      t.contains(QLatin1Char('=')))
    return t;
  // Only the user's own home is expanded. With the home /home/u, "~/data/a.db" loses its "~" and
  // becomes /home/u/data/a.db, which is returned as "sqlite:/home/u/data/a.db".
  if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/"))) t = QDir::homePath() + t.mid(1);
  // A relative name is resolved against the current directory now, so the stored text does not
  // depend on where a later run is started.
  return L("sqlite:") + QFileInfo(t).absoluteFilePath();
}

// Whether the workstation store opens and holds every table of its own.
bool workstationStoreComplete() {
  // One missing table is enough for false, and a store that cannot be opened gives the same
  // answer, so the caller has a single case to report.
  try {
    Connection& store = workstation::localStore();
    for (const schema::TableDef& table : schema::tables(L("workstation")))
      if (!store.hasTable(table.name)) return false;
    return true;
  } catch (const DatabaseError&) {
    return false;
  }
}

// The password dialog is also the program's sign-in: what it sets for the
// session, and its count of wrong entries, are put back once it was asked
// only to confirm a change.
class KeptSession {
 public:
  KeptSession() : tries_(Sifre_Deneme_Sayisi) {
    for (const QString* s : session()) values_ << *s;
    // The confirmation gets three tries of its own. If the sign-in had left the count at 2, the
    // first wrong entry here would otherwise already cancel.
    Sifre_Deneme_Sayisi = 0;
  }
  // Runs however the confirmation ends, including after a correct password, when TFormSifre has
  // already overwritten the session values with those of a fresh sign-in.
  ~KeptSession() {
    const auto s = session();
    for (int i = 0; i < int(s.size()); ++i) *s[i] = values_.at(i);
    Sifre_Deneme_Sayisi = tries_;
  }
  // A copy would write the kept values back a second time, at a moment of its own.
  KeptSession(const KeptSession&) = delete;
  KeptSession& operator=(const KeptSession&) = delete;

 private:
  // These are the globals that TFormSifre::BitBtn1Click sets. One added there belongs here too,
  // with the array size raised. The order pairs each global with its entry in values_, so both
  // directions must go through this list.
  static std::array<QString*, 6> session() {
    return {&Aktif_Personel_Kodu,    &Aktif_Islemleri_Gor,  &Aktif_Kasa_Yetkisi,
            &Aktif_Is_Bitimi_Kilitle, &Varsayilan_Kasa_Kodu, &Varsayilan_Depo_Kodu};
  }
  QStringList values_;
  int tries_;
};

const char* const kCaption = "Sirket Tanımlaması";
const char* const kNewCompany = "Yeni Şirket";

}  // namespace

struct TFormSirket::Private {
  // "Logo Yükle" and "Logo sil" stay off after a save until the window is
  // opened again.
  bool logoLocked = false;
};

TFormSirket::TFormSirket(QWidget* parent) : QWidget(parent), d(new Private) {
  setObjectName(L("FormSirket"));
  setWindowTitle(L(kCaption));
  // Closing destroys the window, and the destructor then clears FormSirket, so the next command
  // builds a new one. This is also what releases logoLocked.
  setAttribute(Qt::WA_DeleteOnClose);
  build();

  Dataset& t = list();
  actions = new EntryActions(this);
  // The four buttons adopted below get their handlers through EntryActions; build() connects only
  // the others.
  actions->setMainDataset(&t);
  actions->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions->adoptButton(EntryActions::Change, BitBtnDegistir);
  actions->adoptButton(EntryActions::Cancel, BitBtnIptal);
  actions->adoptButton(EntryActions::Close, BitBtnKapat);
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegistirClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtnIptalClick(); });
  // Companies are neither added nor deleted by the entry keys.
  actions->setAction(EntryActions::New, [] {});
  actions->setAction(EntryActions::Delete, [] {});
  // Sets the same states as Dugmeleri_Ayarla but leaves the password boxes alone, so an update
  // during editing does not wipe what is being typed. The logo buttons follow logoLocked only,
  // since they work while browsing too.
  actions->afterUpdate = [this] {
    const bool browsing = !list().editing();
    BitBtnKaydet->setEnabled(!browsing);
    BitBtnIptal->setEnabled(!browsing);
    for (QPushButton* b : {BitBtnDegistir, BitBtnAyarla, BitBtnKapat, BitBtnYeni_Sirket}) b->setEnabled(browsing);
    allowNavigator(DBNavigator1, browsing);
    SpeedButton1->setEnabled(!browsing);
    Panel1->setVisible(!browsing);
    BitBtnLogo_Yukle->setEnabled(!d->logoLocked);
    BitBtnLogo_Sil->setEnabled(!d->logoLocked);
  };

  FormSirket = this;
  guard([&] { openIfClosed(t); });
  guard([] { openIfClosed(DataModule2->TableSistem); });
  actions->updateButtons();
  // The list is shared, so it may already be in editing when the window is made; the first state
  // is taken from it instead of assumed.
  Dugmeleri_Ayarla(!t.editing());
}

TFormSirket::~TFormSirket() {
  // The callback uses d and the buttons, while actions, a child object, is destroyed only after
  // this body has run. It is cut off first, so that no update can reach a deleted d.
  actions->afterUpdate = nullptr;
  actions->setMainDataset(nullptr);
  if (FormSirket == this) FormSirket = nullptr;
  delete d;
}

// TFormSifre reads its stored password from this same dataset. The row shown in the window is
// therefore the one whose password is asked.
Dataset& TFormSirket::list() { return DataModule1->ADOQuerySirket_Listesi; }

void TFormSirket::build() {
  Dataset& t = list();
  Dataset& sistem = DataModule2->TableSistem;
  // Typing in a bound control does not start editing by itself; the way in is BitBtnDegistir with
  // its password. The Ana Makine page turns this back on for its own controls.
  setAutoEdit(this, false);

  // Binds to the company list unless another dataset is given, as DBEdit26 does with the settings.
  const auto edit = [&](QWidget* parent, const char* name, const char* field, Dataset& ds = DataModule1->ADOQuerySirket_Listesi) {
    auto* e = new DBEdit(parent);
    e->setObjectName(L(name));
    e->bind(&ds, L(field));
    return e;
  };
  const auto label = [](QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    QLabel* l = namedLabel(parent, name, L(caption));
    if (buddy) l->setBuddy(buddy);
    return l;
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  // The top: the company's main data on the left, its logo on the right.
  auto* top = new QHBoxLayout;
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(3);
  int row = 0;
  // The title cannot be typed over: reopen() and the step after creating a company find the row by
  // Unvani.
  auto* unvani = new ShowingOnly<DBEdit>(this);
  unvani->setObjectName(L("DBEdit1"));
  unvani->bind(&t, L("Unvani"));
  DBEdit1 = unvani;
  grid->addWidget(label(this, "Label1", "Ünvanı", DBEdit1), row, 0);
  grid->addWidget(DBEdit1, row++, 1, 1, 3);
  DBEdit2 = edit(this, "DBEdit2", "DataBaseX");
  grid->addWidget(label(this, "Label2", "Database", DBEdit2), row, 0);
  grid->addWidget(DBEdit2, row++, 1, 1, 3);
  DBEdit3 = edit(this, "DBEdit3", "Fatura_Adresi1");
  DBEdit4 = edit(this, "DBEdit4", "Fatura_Adresi2");
  grid->addWidget(label(this, "Label3", "Fatura Adresi", DBEdit3), row, 0);
  grid->addWidget(DBEdit3, row++, 1, 1, 3);
  grid->addWidget(DBEdit4, row++, 1, 1, 3);
  DBEdit5 = edit(this, "DBEdit5", "Telefon_No");
  DBEdit6 = edit(this, "DBEdit6", "Telefon_No2");
  grid->addWidget(label(this, "Label4", "Telefon", DBEdit5), row, 0);
  grid->addWidget(DBEdit5, row, 1);
  grid->addWidget(DBEdit6, row++, 2, 1, 2);
  DBEdit7 = edit(this, "DBEdit7", "Vergi_Dairesi");
  DBEdit8 = edit(this, "DBEdit8", "Vergi_No");
  grid->addWidget(label(this, "Label5", "Vergi Dairesi", DBEdit7), row, 0);
  grid->addWidget(DBEdit7, row, 1);
  grid->addWidget(label(this, "Label6", "Vergi No", DBEdit8), row, 2);
  grid->addWidget(DBEdit8, row++, 3);
  // The path is shown only; while editing, it is changed through the folder picker of
  // SpeedButton1.
  auto* yol = new ShowingOnly<DBMemo>(this);
  yol->setObjectName(L("DBMemo1"));
  yol->bind(&t, L("DatabaseYolu"));
  yol->setFixedHeight(44);
  DBMemo1 = yol;
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Veri Yolu Seç"));
  grid->addWidget(label(this, "Label7", "Veri Yolu", DBMemo1), row, 0);
  auto* yolRow = new QHBoxLayout;
  yolRow->addWidget(DBMemo1, 1);
  yolRow->addWidget(SpeedButton1, 0, Qt::AlignTop);
  grid->addLayout(yolRow, row++, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  top->addLayout(grid, 1);

  auto* logoColumn = new QVBoxLayout;
  DBImage1 = new DBImage(this);
  DBImage1->setObjectName(L("DBImage1"));
  DBImage1->bind(&t, L("Logo"));
  DBImage1->setFixedSize(150, 130);
  DBImage1->setFrameShape(QFrame::StyledPanel);
  DBImage1->setAlignment(Qt::AlignCenter);
  BitBtnLogo_Yukle = namedButton(this, "BitBtnLogo_Yukle", L("Logo Yükle"));
  BitBtnLogo_Sil = namedButton(this, "BitBtnLogo_Sil", L("Logo sil"));
  logoColumn->addWidget(DBImage1);
  auto* logoButtons = new QHBoxLayout;
  logoButtons->addWidget(BitBtnLogo_Yukle);
  logoButtons->addWidget(BitBtnLogo_Sil);
  logoColumn->addLayout(logoButtons);
  logoColumn->addStretch(1);
  top->addLayout(logoColumn);
  layout->addLayout(top);

  // The pages.
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  const auto page = [&](const char* name, const char* caption) {
    auto* p = new QWidget(PageControl1);
    p->setObjectName(L(name));
    PageControl1->addTab(p, L(caption));
    return p;
  };
  TabSheet1 = page("TabSheet1", "Ulaşım Bilgileri");
  TabSheet2 = page("TabSheet2", "Yetkili Bilgileri");
  TabSheet3 = page("TabSheet3", "Ana Makine");

  {
    auto* g = new QGridLayout(TabSheet1);
    g->setVerticalSpacing(3);
    // Telefon_No and Telefon_No2 are also bound at the top, in DBEdit5 and DBEdit6. Both pairs
    // edit the same two columns of the row.
    DBEdit9 = edit(TabSheet1, "DBEdit9", "Telefon_No");
    DBEdit10 = edit(TabSheet1, "DBEdit10", "Telefon_No2");
    DBEdit11 = edit(TabSheet1, "DBEdit11", "Telefon_No3");
    DBEdit12 = edit(TabSheet1, "DBEdit12", "Telefon_No4");
    for (DBEdit* e : {DBEdit9, DBEdit10, DBEdit11, DBEdit12}) e->setMaxLength(15);
    g->addWidget(label(TabSheet1, "Label8", "Telefon Numaraları", DBEdit9), 0, 0);
    g->addWidget(DBEdit9, 0, 1);
    g->addWidget(DBEdit10, 0, 2);
    g->addWidget(DBEdit11, 0, 3);
    g->addWidget(DBEdit12, 0, 4);
    DBEdit13 = edit(TabSheet1, "DBEdit13", "Fax_No");
    DBEdit14 = edit(TabSheet1, "DBEdit14", "Fax_No2");
    g->addWidget(label(TabSheet1, "Label9", "Fax", DBEdit13), 1, 0);
    g->addWidget(DBEdit13, 1, 1);
    g->addWidget(DBEdit14, 1, 2);
    DBEdit15 = edit(TabSheet1, "DBEdit15", "E_Mail");
    g->addWidget(label(TabSheet1, "Label10", "E@Mail", DBEdit15), 2, 0);
    g->addWidget(DBEdit15, 2, 1, 1, 4);
    DBEdit16 = edit(TabSheet1, "DBEdit16", "WWW");
    g->addWidget(label(TabSheet1, "Label11", "Web Sitesi", DBEdit16), 3, 0);
    g->addWidget(DBEdit16, 3, 1, 1, 4);
    g->setRowStretch(4, 1);
  }
  {
    auto* g = new QGridLayout(TabSheet2);
    g->setVerticalSpacing(3);
    g->addWidget(label(TabSheet2, "Label12", "Yetkilinin", nullptr), 0, 0);
    g->addWidget(label(TabSheet2, "Label13", "Adı Soyadı", nullptr), 0, 1);
    g->addWidget(label(TabSheet2, "Label14", "Görevi", nullptr), 0, 2);
    g->addWidget(label(TabSheet2, "Label15", "Dahili", nullptr), 0, 3);
    g->addWidget(label(TabSheet2, "Label16", "E@Mail", nullptr), 0, 4);
    DBEdit17 = edit(TabSheet2, "DBEdit17", "Yetk_Ad_Soyad1");
    DBEdit18 = edit(TabSheet2, "DBEdit18", "Gorevi1");
    DBEdit22 = edit(TabSheet2, "DBEdit22", "E_Mail1");
    g->addWidget(label(TabSheet2, "Label17", "1.", DBEdit17), 1, 0);
    g->addWidget(DBEdit17, 1, 1);
    g->addWidget(DBEdit18, 1, 2);
    g->addWidget(DBEdit22, 1, 4);
    DBEdit19 = edit(TabSheet2, "DBEdit19", "Yetk_Ad_Soyad2");
    DBEdit20 = edit(TabSheet2, "DBEdit20", "Gorevi2");
    DBEdit21 = edit(TabSheet2, "DBEdit21", "Dahili2");
    DBEdit23 = edit(TabSheet2, "DBEdit23", "E_Mail2");
    g->addWidget(label(TabSheet2, "Label18", "2.", DBEdit19), 2, 0);
    g->addWidget(DBEdit19, 2, 1);
    g->addWidget(DBEdit20, 2, 2);
    g->addWidget(DBEdit21, 2, 3);
    g->addWidget(DBEdit23, 2, 4);
    DBEdit24 = edit(TabSheet2, "DBEdit24", "Data_Yol");
    g->addWidget(label(TabSheet2, "Label19", "Data Yol", DBEdit24), 3, 0);
    g->addWidget(DBEdit24, 3, 1, 1, 4);
    DBEdit25 = edit(TabSheet2, "DBEdit25", "Rapor_Yolu");
    g->addWidget(label(TabSheet2, "Label20", "Rapor Yolu", DBEdit25), 4, 0);
    g->addWidget(DBEdit25, 4, 1, 1, 4);
    g->setRowStretch(5, 1);
  }
  {
    // This machine's settings are typed straight in, and saved by the
    // page's own button.
    setAutoEdit(TabSheet3, true);
    auto* g = new QGridLayout(TabSheet3);
    g->setVerticalSpacing(3);
    DBMemo2 = new DBMemo(TabSheet3);
    DBMemo2->setObjectName(L("DBMemo2"));
    DBMemo2->bind(&sistem, L("ANA_Makine_Remote"));
    DBMemo2->setFixedHeight(60);
    g->addWidget(label(TabSheet3, "Label21", "Uzaktaki Ana Makine Adı", DBMemo2), 0, 0);
    g->addWidget(DBMemo2, 0, 1);
    DBEdit26 = edit(TabSheet3, "DBEdit26", "Makine_Adi", sistem);
    g->addWidget(label(TabSheet3, "Label22", "Makine Adı", DBEdit26), 1, 0);
    g->addWidget(DBEdit26, 1, 1);
    BitBtn7 = namedButton(TabSheet3, "BitBtn7", L("Kaydet"));
    g->addWidget(BitBtn7, 2, 1, Qt::AlignRight);
    g->setRowStretch(3, 1);
  }
  layout->addWidget(PageControl1, 1);

  // The password pair, shown while editing.
  Panel1 = new QFrame(this);
  Panel1->setObjectName(L("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  {
    auto* p = new QHBoxLayout(Panel1);
    p->setContentsMargins(6, 3, 6, 3);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(L("Edit1"));
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(L("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2}) {
      e->setEchoMode(QLineEdit::Password);
      e->setMaxLength(60);
    }
    p->addWidget(label(Panel1, "Label23", "Şifre", Edit1));
    p->addWidget(Edit1, 1);
    p->addWidget(label(Panel1, "Label24", "Şifre Tekrar", Edit2));
    p->addWidget(Edit2, 1);
  }
  layout->addWidget(Panel1);

  Label_Durum = namedLabel(this, "Label_Durum", QString());
  layout->addWidget(Label_Durum);

  auto* buttons = new QHBoxLayout;
  DBNavigator1 = new GatedNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&t);
  // Hides the buttons from Append onward and leaves those before it. New companies come from
  // BitBtnYeni_Sirket, because they need a database as well as a row.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  buttons->addWidget(DBNavigator1);
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", L("Değiştir"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("&İptal"));
  BitBtnAyarla = namedButton(this, "BitBtnAyarla", L("Ayarla"));
  BitBtnYeni_Sirket = namedButton(this, "BitBtnYeni_Sirket", L(kNewCompany));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  for (QPushButton* b : {BitBtnDegistir, BitBtnKaydet, BitBtnIptal, BitBtnAyarla, BitBtnYeni_Sirket, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  connectGuarded(BitBtnLogo_Yukle, &QPushButton::clicked, this, [this] { BitBtnLogo_YukleClick(); });
  connectGuarded(BitBtnLogo_Sil, &QPushButton::clicked, this, [this] { BitBtnLogo_SilClick(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtnAyarla, &QPushButton::clicked, this, [this] { BitBtnAyarlaClick(); });
  connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  connectGuarded(BitBtnYeni_Sirket, &QPushButton::clicked, this, [this] { BitBtnYeni_SirketClick(); });
  resize(640, 520);
}

// Called after editing has begun or ended, never in the middle of it, because it empties both
// password boxes. The logo buttons are not touched here; afterUpdate and the save handler set
// them.
void TFormSirket::Dugmeleri_Ayarla(bool Browsing) {
  BitBtnKaydet->setEnabled(!Browsing);
  BitBtnIptal->setEnabled(!Browsing);
  BitBtnDegistir->setEnabled(Browsing);
  allowNavigator(DBNavigator1, Browsing);
  BitBtnAyarla->setEnabled(Browsing);
  BitBtnKapat->setEnabled(Browsing);
  BitBtnYeni_Sirket->setEnabled(Browsing);
  SpeedButton1->setEnabled(!Browsing);
  Panel1->setVisible(!Browsing);
  // Neither box keeps a password once it is no longer needed.
  Edit1->clear();
  Edit2->clear();
}

bool TFormSirket::confirmPassword() {
  // Declared before the dialog, so it is destroyed after it and puts the session back once the
  // dialog can no longer change it.
  const KeptSession kept;
  TFormSifre sifre(this);
  // Replaces the title of the running session with that of the row being confirmed, which may be
  // another company.
  sifre.Edit1->setText(textOf(list(), L("Unvani")));
  return dialogs::exec(sifre) == QDialog::Accepted;
}

void TFormSirket::BitBtnDegistirClick() {
  Dataset& t = list();
  openIfClosed(t);
  // A row already in editing has no need of a second question, and an empty list has no row to
  // confirm.
  if (t.editing() || t.isEmpty()) return;
  if (!confirmPassword()) return;
  t.edit();
  Dugmeleri_Ayarla(false);
}

void TFormSirket::BitBtnKaydetClick() {
  Dataset& t = list();
  // Text still in the focused control must reach the dataset before the checks; a save by key does
  // not move the focus away.
  DataControl::commitFocused();
  if (!t.editing()) return;
  // The comparison is exact and comes before any write. "abc" against an empty box warns and
  // leaves the row in editing; two empty boxes are equal and pass.
  if (Edit2->text() != Edit1->text()) {
    dialogs::warning(L("Girmiş Olduğunuz Şifreyi Kontrol Ediniz...!"), L("Şifre Kontrol"));
    Edit1->setFocus();
    return;
  }
  // A path of blanks counts as missing. The row stays in editing, so it can be completed or
  // cancelled.
  if (textOf(t, L("DatabaseYolu")).trimmed().isEmpty()) {
    dialogs::warning(L("Lütfen Database Yolunu Belirtiniz...!"), L("Database Yolu"));
    return;
  }
  // Both boxes empty keep the stored password; a new one is stored only as
  // its salted hash.
  if (!Edit1->text().isEmpty()) t.field(L("Password")).setValue(password::hash(Edit1->text()));
  // If the post throws, nothing below runs: the logo stays unlocked and the typed passwords remain
  // for another try.
  t.post();
  d->logoLocked = true;
  // These stay off while the message is up. Dugmeleri_Ayarla(true) then brings back Değiştir,
  // Ayarla, Kapat and the navigator, while Kaydet and İptal wait for the next edit and the logo
  // buttons remain locked.
  for (QPushButton* b :
       {BitBtnKaydet, BitBtnDegistir, BitBtnIptal, BitBtnKapat, BitBtnLogo_Yukle, BitBtnLogo_Sil, BitBtnAyarla})
    b->setEnabled(false);
  allowNavigator(DBNavigator1, false);
  Label_Durum->clear();
  dialogs::information(L("İşlem Başarıyla Tamamlandı!"), L("İşlem Tamam"));
  Dugmeleri_Ayarla(true);
}

void TFormSirket::BitBtnIptalClick() {
  Dataset& t = list();
  if (t.editing()) t.cancel();
  // Runs even when nothing was being edited, so the boxes are emptied and the buttons match the
  // browsing state in either case.
  Dugmeleri_Ayarla(true);
}

void TFormSirket::BitBtnLogo_YukleClick() {
  Dataset& t = list();
  openIfClosed(t);
  if (t.isEmpty()) return;
  // The file is chosen before the password is asked, so giving up the choice costs no question and
  // leaves the row untouched.
  const std::optional<QString> file =
      dialogs::openFileName(L("Logo Yükle"), QString(),
                            L("Resim Dosyaları (*.bmp *.jpg *.jpeg *.png *.gif *.ico);;Tüm Dosyalar (*)"));
  if (!file) return;
  // A row not being edited was not opened with its password: ask it now.
  const bool started = !t.editing();
  // Two cases follow from this flag. An edit begun here is also finished here, by post or cancel;
  // in a row already being edited the picture joins the other changes and is saved or dropped with
  // them.
  if (started) {
    if (!confirmPassword()) return;
    t.edit();
  }
  if (!DBImage1->loadPicture(*file)) {
    // Only an edit begun here is cancelled; a failed picture must not throw away what the user has
    // typed in a row opened earlier.
    if (started) t.cancel();
    return;
  }
  if (started) t.post();
}

void TFormSirket::BitBtnLogo_SilClick() {
  Dataset& t = list();
  openIfClosed(t);
  if (t.isEmpty()) return;
  // As in loading: browsing asks the password and posts at once, while a row already in editing
  // keeps the removal pending until it is saved.
  const bool started = !t.editing();
  if (started) {
    if (!confirmPassword()) return;
    t.edit();
  }
  t.field(L("Logo")).clear();
  if (started) t.post();
}

void TFormSirket::SpeedButton1Click() {
  Dataset& t = list();
  if (!t.editing()) return;
  const std::optional<QString> folder = dialogs::chooseFolder(L("Veri Yolu"), textOf(t, L("DatabaseYolu")).trimmed());
  // A cancelled choice leaves the path as it was. The value goes into the pending row only,
  // written with the platform's separators, so on Windows C:/Veri is stored as C:\Veri.
  if (folder && !folder->isEmpty()) t.field(L("DatabaseYolu")).setValue(QDir::toNativeSeparators(*folder));
}

// Makes the open company ready for work: its currencies get today's rates, the settings are read
// again and the frame takes its title. The checks all come before the first write, so a refusal or
// a wrong password leaves the data as it was.
void TFormSirket::BitBtnAyarlaClick() {
  Dataset& t = list();
  openIfClosed(t);
  if (t.isEmpty() || t.editing()) return;
  // The frame is named after the company whose data is open; another row of
  // the list would name a company whose data is not. Working in another
  // company takes a new start and its choice in the company chooser.
  if (textOf(t, L("Data_Yol")).trimmed() != DataModule1->ADOZNT.connectionString().trimmed())
    throw UserError(L("Ayarla Yalnızca Açık Olan Şirket İçin Yapılabilir. Başka Bir Şirkete Geçmek İçin Programı "
                      "Yeniden Başlatıp Şirket Seçiminde O Şirketi Seçiniz...!"),
                    L("Açık Şirket"));
  if (!confirmPassword()) return;
  // Kept in a local because the list is closed and opened again before the title is used for the
  // frame.
  const QString unvani = textOf(t, L("Unvani"));
  if (!unvani.trimmed().isEmpty() && !workstationStoreComplete()) {
    dialogs::error(L("Dosyaların Varlığını Kontrol Ediniz...!"), L("Dosya Varlığı"));
    return;
  }

  // Today's rate of every currency: saving a currency appends its rate row
  // of the day.
  Dataset& para = DataModule2->TablePara;
  openIfClosed(para);
  const QString today = displayformat::formatDateTime(displayformat::settings().shortDateFormat,
                                                      QDateTime(QDate::currentDate(), QTime(0, 0)));
  // A dataset of its own for the lookup, so the search moves no row in a shared one.
  Dataset gecmis(&DataModule1->ADOZNT);
  // Moving through the currencies would disturb a row being edited, so the whole step is left out
  // then.
  if (!para.editing()) {
    for (para.first(); !para.eof(); para.next()) {
      const QString kisaltma = textOf(para, L("Kisaltma"));
      // A currency found with today's date is passed over. If USD has its row for today and EUR
      // has none, only EUR is saved, so pressing the button again does not repeat the rates
      // already there.
      if (TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, L("GecmisPara"), gecmis,
                                 {{L("Tarih"), today}, {L("Kisaltma"), kisaltma}}, true))
        continue;
      // No field is changed here; the edit and post serve only to set off the saving of the
      // currency.
      EditScope row(para);
      row.post();
    }
  }

  reopen(DataModule2->TableSistem);
  reopen(DataModule1->TableBaslangic);
  // The list is reopened on its title so the window stays on the same company; the two settings
  // tables before it need no key.
  reopen(t, L("Unvani"));

  if (MainFrame* frame = MainFrame::instance()) frame->setWindowTitle(unvani + L(" BALMO FATURA Sistemi "));
  QApplication::setApplicationDisplayName(unvani + L(" BALMO FATURA"));
}

void TFormSirket::BitBtn7Click() {
  // Brings a value still in the focused control into TableSistem first; without this the editing
  // test below could miss it.
  DataControl::commitFocused();
  Dataset& sistem = DataModule2->TableSistem;
  if (sistem.editing()) sistem.post();
}

// Gathers and checks all the answers before anything is created, so cancelling any of the prompts
// leaves no trace. Only schema::addCompany, near the end, writes.
void TFormSirket::BitBtnYeni_SirketClick() {
  Dataset& t = list();
  if (t.editing()) return;
  const QString caption = L(kNewCompany);
  const std::optional<QString> title = dialogs::input(caption, L("Şirketin Ünvanı"));
  // A cancelled prompt ends silently, whereas an empty answer is told to the user below.
  if (!title) return;
  const QString unvani = title->trimmed();
  if (unvani.isEmpty()) {
    dialogs::warning(L("Lütfen Şirketin Ünvanını Giriniz...!"), caption);
    return;
  }
  openIfClosed(t);
  // Asks the database itself, not the rows already loaded, so a company added since the list was
  // read is found too. The title goes in as a parameter, so quotes in it do no harm to the
  // statement.
  if (t.connection() &&
      t.connection()->scalar(L("SELECT COUNT(*) FROM Donem_Firma_Listesi WHERE Unvani = :u"), {{L("u"), unvani}})
              .toInt() > 0) {
    dialogs::warning(L("Bu Ünvanla Tanımlı Bir Şirket Var...!"), caption);
    return;
  }
  const std::optional<QString> typed = dialogs::input(
      caption, L("Veritabanı (SQLite dosyası ya da postgresql://kullanıcı@sunucu:port/veritabanı)"));
  if (!typed) return;
  const std::optional<QString> typedReport =
      dialogs::input(caption, L("Rapor Veritabanı (boş bırakılırsa şirket veritabanı kullanılır)"));
  // Cancelling stops the whole creation; an empty answer is valid and goes on with an empty report
  // text.
  if (!typedReport) return;

  const QString company = connectionTextOf(*typed);
  const QString report = connectionTextOf(*typedReport);
  if (company.isEmpty()) {
    dialogs::warning(L("Lütfen Şirketin Veritabanını Belirtiniz...!"), caption);
    return;
  }
  // A password never travels in a connection text: PostgreSQL takes it from
  // the user's password file (~/.pgpass).
  for (const QString& text : {company, report})
    if (connectionTextWithoutPassword(text) != text) {
      // The text changed when its password was taken out, so it held one. Both texts are tested,
      // and nothing has been created yet.
      dialogs::warning(L("Bağlantı bilgisine şifre yazılmaz; PostgreSQL şifresi kullanıcının ~/.pgpass "
                         "dosyasından okunur...!"),
                       caption);
      return;
    }
  try {
    // The results are not used: parsing here has a malformed text refused before any work on a
    // database begins. An empty report text is not parsed, because it is allowed.
    ConnectionString::parse(company);
    if (!report.isEmpty()) ConnectionString::parse(report);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The inner try gives the cursor back for every kind of exception, before the outer handler
    // shows its message; otherwise the wait cursor would stay over the error dialog.
    try {
      schema::addCompany(unvani, company, report);
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  } catch (const DatabaseError& e) {
    dialogs::error(L("Şirket Oluşturulamadı...!\n") + e.message(), caption);
    return;
  }
  // The list does not know the new row until it is read again. Locating it makes the new company
  // current, so the next change and its password question concern that company.
  t.requery();
  t.locate(L("Unvani"), unvani);
  dialogs::information(L("%1 Şirketi Oluşturuldu, Şirket Listesine Eklendi.").arg(unvani), caption);
}

void TFormSirket::closeEvent(QCloseEvent* event) {
  // A change begun here is given up: only "&Kaydet" saves it, with its
  // checks. This machine's settings are saved or given up as asked.
  guard([] { DataControl::commitFocused(); }, ShowAs::Warning);
  // Handled apart from the commit above, so a value refused there does not keep the pending row
  // from being cancelled.
  guard([this] {
    if (list().editing()) list().cancel();
  });
  // Asked after the commit, so a value just typed on the Ana Makine page counts as a pending
  // change.
  Kaydetme_Sor(DataModule2->TableSistem, L("Ana Makine"));
  // Closing is accepted in every case; the question above decides about the settings, not about
  // whether the window stays.
  event->accept();
}
