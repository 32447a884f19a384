/*
 * Builds and drives the repair form window over the model "form", whose header, lines, services
 * and charges it shows and whose other lists it publishes by name. Commands from the toolbar, the
 * menu or a key change the header dataset. Its events come back through a listener to
 * updateStates, which switches the commands between browsing and typing, and to followKind, which
 * reloads the forms when TableIslem_Turu moves to another kind. The picker and child windows
 * opened here are reached by class name through the window registry. Controls must exist before
 * the commands, and both before the event filter is installed.
 */
#include "service/Ariza_Form.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QCursor>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "data/Balmo_Language.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Satir_Secimi.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Fatura.h"
#include "service/Ariza_Yazdir.h"

// Holds the window built last. The destructor clears it only if it still points to the window
// being destroyed, so the end of an older window does not wipe the pointer to a newer one.
TFormAriza_Form* FormAriza_Form = nullptr;

namespace {

// A box that only shows its field (the charges the form computes).
class ArzfShowOnly : public DBNumberEdit {
 public:
  // Tab passes over the box, while a click can still put the focus in it.
  explicit ArzfShowOnly(QWidget* parent) : DBNumberEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  // A calculated total shows like the stored ones.
  void showState(bool, bool) override { DBNumberEdit::showState(dataset() && dataset()->active(), false); }
};

// The customer number: shown, never typed (the picker gives it).
class ArzfDisabledEdit : public DBEdit {
 public:
  explicit ArzfDisabledEdit(QWidget* parent) : DBEdit(parent) {}

 protected:
  // Both arguments are ignored, so the box keeps the same look and refuses typing even while the
  // header is being edited. Its value changes through the dataset, when a picker writes the field.
  void showState(bool, bool) override { DBEdit::showState(false, false); }
};

// Field names are read as Latin-1 and captions as UTF-8, because the captions carry Turkish
// letters. A column's name is the grid's name followed by the field's: "DBGridAriza_Alt" and
// "Mal_Kodu" give "DBGridAriza_AltMal_Kodu". The fields Durum and Hesapla become check boxes in
// whichever grid they appear, so a text field of either name would need another rule here.
QVector<GridColumn> arzfColumns(const QString& grid, std::initializer_list<std::array<const char*, 2>> list) {
  QVector<GridColumn> out;
  for (const auto& c : list) {
    GridColumn g{QString::fromLatin1(c[0])};
    g.caption = QString::fromUtf8(c[1]);
    g.readOnly = true;
    g.name = grid + g.fieldName;
    g.checkBox = g.fieldName == QLatin1String("Durum") || g.fieldName == QLatin1String("Hesapla");
    out << g;
  }
  return out;
}

// A key that the picked row does not hold gives an empty string, not an error.
QString arzfText(const QVariantMap& row, const char* name) { return row.value(QLatin1String(name)).toString(); }

}  // namespace

// The model starts with the kind Islem_Gelen_Ariza, and followKind compares against it later. The
// listeners are connected before the controls and commands exist, so what they call has to cope
// with a half-built window; Buton_Enabled does so by testing Yeni1.
TFormAriza_Form::TFormAriza_Form(QWidget* parent)
    : QWidget(parent),
      TableIslem_Turu(&DataModule1->ADOZNT, QStringLiteral("Select * From Islem_Turu")),
      form(DataModule1->ADOZNT, Islem_Gelen_Ariza) {
  setObjectName(QStringLiteral("FormAriza_Form"));
  setWindowTitle(QStringLiteral("Gelen Arıza Formu"));
  FormAriza_Form = this;
  // The published names are the ones to ask for from outside, and several differ from the model's
  // members: TableIslemKur is TableAriza_Kur, and ADOQueryAriza_Gider is TableAriza_Masraf.
  // Renaming a member is harmless to those who look a dataset up by name, but changing one of
  // these strings is not.
  windows::publishDataset(this, QStringLiteral("TableIslem_Turu"), &TableIslem_Turu);
  windows::publishDataset(this, QStringLiteral("TableAriza"), &form.TableAriza_Form);
  windows::publishDataset(this, QStringLiteral("TableAriza_Alt"), &form.TableAriza_Alt);
  windows::publishDataset(this, QStringLiteral("TableIslemKur"), &form.TableAriza_Kur);
  windows::publishDataset(this, QStringLiteral("TableAriza_Emanet"), &form.TableAriza_Emanet);
  windows::publishDataset(this, QStringLiteral("TableTeknik_servis"), &form.TableTeknik_Servis);
  windows::publishDataset(this, QStringLiteral("ADOQueryTeknik_Mesai"), &form.TableTeknik_Personel_Mesai);
  windows::publishDataset(this, QStringLiteral("ADOQueryAriza_Gider"), &form.TableAriza_Masraf);
  windows::publishDataset(this, QStringLiteral("ADOQueryAriza_Kll_Dgst"), &form.TableAriza_Kll_Dgst);
  windows::publishDataset(this, QStringLiteral("ADOQueryServis_Arac_Kll"), &form.TableServis_Arac_Kll);
  windows::publishDataset(this, QStringLiteral("ADOQueryAriza_Alt_Pers"), &form.TableAriza_Alt_Pers);

  // The company's formats before any box or grid binds, so the first paint
  // has them; each list gives its fields the format as it opens.
  formats();
  // The returned number is kept for the destructor, which has to remove the listener before the
  // controls go. The focus is moved by a zero timer rather than at once, so that the boxes have
  // taken their new state from the same event before keepFocus asks whether the focused one is
  // still enabled.
  headerListener_ = form.TableAriza_Form.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::Scrolled || e == DataEvent::Posted || e == DataEvent::DataSetChanged) {
      updateStates();
      // Once the boxes show the browsed form (disabled), the focus that was
      // in one of them goes to the lines.
      if (!form.TableAriza_Form.editing()) singleShotGuarded(0, this, [this] { keepFocus(); });
    }
    // A form typed while the kind moved: the list follows once it is done.
    if (e == DataEvent::StateChanged && !form.TableAriza_Form.editing()) followKind();
  });

  // The invoicing item follows its setting as soon as the settings are
  // saved or read again, not only when the form next changes state.
  settingsListener_ = DataModule2->TableSistem.addListener([this](DataEvent e, Field*) {
    // Once the settings dataset is gone its listener number means nothing. The value -1 tells the
    // destructor not to call removeListener on it.
    if (e == DataEvent::Destroyed) settingsListener_ = -1;
    if (e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged) updateStates();
  });

  // buildControls comes first because buildCommands puts its actions on ToolBar1 and looks up the
  // toolbar's button for "Yazdır".
  buildControls();
  buildCommands();
  // The header and the lines enter editing only through the commands.
  setAutoEdit(this, false);
  // The keys of this window are answered by keys_ through eventFilter, so the key handling of
  // EntryActions is switched off; otherwise two handlers could answer one key.
  actions_ = new EntryActions(this);
  actions_->commandKeys = false;
  actions_->setMainDataset(&form.TableAriza_Form);

  // The forms shown are those of the kind TableIslem_Turu stands on: the
  // opener's locate moves it there (the kind of the window's model until
  // then).
  TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    // Only a move of the cursor matters here. followKind itself drops moves that end on the kind
    // already shown, so a repeated event causes no second load.
    if (e == DataEvent::Scrolled) followKind();
  });
  // Centred across the screen, above the main window's bottom band.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QWidget* ana = MainFrame::instance();
    const QRect ekran = screen->geometry();
    const int anaYukseklik = ana ? ana->height() : 0;
    move(qRound((ekran.width() - width()) / 2.0), qRound((ekran.height() - anaYukseklik - 24) / 2.0));
  }
  // The group list is filled before the forms are opened, so the box has its choices when the
  // first form appears. An exception in one step skips the steps after it: if the kinds cannot be
  // opened, no forms are loaded either.
  guard([this] {
    fillServisGrubu();
    TableIslem_Turu.open();
    form.Turu_Ac();
    form.TableAriza_Form.last();
  });
  updateStates();
  // The filter goes on the window and on the child widgets that exist at this moment. A control
  // created later would not pass its keys through eventFilter unless the filter is installed on it
  // too.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The service groups (Servis_Grubu, DataModule1->ADOQueryServis_Grubu),
// read again as the window opens.
void TFormAriza_Form::fillServisGrubu() {
  // The dataset belongs to DataModule1 and is shared: closing and opening it fetches the current
  // groups, and the loop leaves it standing past its last row. The names are gathered first and
  // the box is cleared before they are added, so a second call would not double the list.
  Dataset& g = DataModule1->ADOQueryServis_Grubu;
  g.close();
  g.open();
  QStringList gruplar;
  for (g.first(); !g.eof(); g.next()) gruplar << textOf(g, QStringLiteral("Servis_Grubu"));
  DBComboBoxServis_Grubu->clear();
  DBComboBoxServis_Grubu->addItems(gruplar);
}

// Loads the forms of the kind TableIslem_Turu stands on and goes to the last of them. While a form
// is being typed nothing happens, since changing the kind would pull the list from under it; the
// header listener calls again when typing ends. An empty kind, or the one already loaded, returns
// early and so keeps the current row where it is.
void TFormAriza_Form::followKind() {
  if (!TableIslem_Turu.active() || TableIslem_Turu.isEmpty() || form.TableAriza_Form.editing()) return;
  const QString tur = textOf(TableIslem_Turu, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty() || tur == form.islemTuru()) return;
  guard([this, tur] {
    form.setIslemTuru(tur);
    form.TableAriza_Form.last();
  });
}

// The listeners are removed first, so that nothing the teardown sets off calls into a window half
// destroyed. DataModule2 is tested because it may have gone before this window when the program
// ends. The loop takes direct children only: each of them deletes its own children, so a recursive
// list would hold pointers already freed.
TFormAriza_Form::~TFormAriza_Form() {
  form.TableAriza_Form.removeListener(headerListener_);
  if (settingsListener_ >= 0 && DataModule2) DataModule2->TableSistem.removeListener(settingsListener_);
  delete actions_;
  actions_ = nullptr;
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  if (FormAriza_Form == this) FormAriza_Form = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormAriza_Form::buildControls() {
  // The lambdas below capture this reference, so the boxes they make are bound to the header
  // dataset and not to one of the lists.
  Dataset& h = form.TableAriza_Form;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  ToolBar1 = new QToolBar(QStringLiteral("Gelen Arıza Formu"), this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  outer->addWidget(ToolBar1);

  // The new box is stored in the member passed by reference and also returned, so that one call
  // can create it, bind it and hand it to the grid. The date and check lambdas below work the same
  // way.
  const auto edit = [&](DBEdit*& e, const char* name, const char* field) {
    e = new DBEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    return e;
  };
  const auto date = [&](DBDateEdit*& e, const char* name, const char* field) {
    e = new DBDateEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    return e;
  };
  const auto check = [&](DBCheckBox*& c, const char* name, const char* caption, const char* field) {
    c = new DBCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QLatin1String(name));
    c->bind(&h, QLatin1String(field));
    return c;
  };

  // The customer.
  auto* musteri = new QGroupBox(QStringLiteral("Müşteri Bilgileri"), this);
  musteri->setObjectName(QStringLiteral("GroupBoxMusteri"));
  auto* mg = new QGridLayout(musteri);
  auto* noRow = new QHBoxLayout;
  DBEditMusteri_no = new ArzfDisabledEdit(this);
  DBEditMusteri_no->setObjectName(QStringLiteral("DBEditMusteri_no"));
  DBEditMusteri_no->bind(&h, QStringLiteral("Musteri_no"));
  SpeedButtonMusteri = new QToolButton(this);
  SpeedButtonMusteri->setObjectName(QStringLiteral("SpeedButtonMusteri"));
  SpeedButtonMusteri->setText(QStringLiteral("..."));
  SpeedButtonMusteri->setToolTip(QStringLiteral("Müşteri Ara"));
  connect(SpeedButtonMusteri, &QToolButton::clicked, this, [this] { guard([this] { Musteri_Sec(); }); });
  noRow->addWidget(DBEditMusteri_no, 1);
  noRow->addWidget(SpeedButtonMusteri);
  int r = 0;
  // The caption goes into column "col" and the box into the next one, over "span" columns. "Adres"
  // at column 0 with span 3 covers columns 1 to 3 and so ends level with the right-hand boxes
  // above it. Callers write ++r for the first pair of a line and plain r for the pair beside it;
  // swapping them would lay boxes over each other.
  const auto row = [&](QGridLayout* g, int at, int col, const char* caption, QWidget* w, int span = 1) {
    g->addWidget(namedLabel(this, nullptr, QString::fromUtf8(caption)), at, col);
    g->addWidget(w, at, col + 1, 1, span);
  };
  mg->addWidget(namedLabel(musteri, nullptr, QStringLiteral("Müşteri No")), r, 0);
  mg->addLayout(noRow, r, 1);
  row(mg, r, 2, "Adı", edit(DBEditAd, "DBEditAd", "Musteri_Ad"));
  row(mg, ++r, 0, "Soyadı", edit(DBEditSoyad, "DBEditSoyad", "Musteri_Soyad"));
  row(mg, r, 2, "Telefon", edit(DBEditTel, "DBEditTel", "Musteri_Tel"));
  row(mg, ++r, 0, "Yetkili", edit(DBEditYetkili, "DBEditYetkili", "Yetkili"));
  row(mg, r, 2, "Görevi", edit(DBEditGorevi, "DBEditGorevi", "Gorevi"));
  row(mg, ++r, 0, "Adres", edit(DBEditAdres1, "DBEditAdres1", "Adres1"), 3);
  row(mg, ++r, 0, "", edit(DBEditAdres2, "DBEditAdres2", "Adres2"), 3);
  row(mg, ++r, 0, "Semt", edit(DBEditSemt, "DBEditSemt", "Semt"));
  row(mg, r, 2, "İlçe", edit(DBEditIlce, "DBEditIlce", "Ilce"));
  row(mg, ++r, 0, "İl", edit(DBEditIl, "DBEditIl", "Il_"));
  row(mg, r, 2, "E-Mail", edit(DBEditEMail, "DBEditEMail", "EMail"));
  mg->setColumnStretch(1, 1);
  mg->setColumnStretch(3, 1);

  // The job.
  auto* is = new QGroupBox(QStringLiteral("Servis Bilgileri"), this);
  is->setObjectName(QStringLiteral("GroupBoxServis"));
  auto* ig = new QGridLayout(is);
  DBEditServis_No = new ArzfShowOnly(this);
  DBEditServis_No->setObjectName(QStringLiteral("DBEditServis_No"));
  DBEditServis_No->bind(&h, QStringLiteral("Ariza_Form_No"));
  // The counter is used again from the top for the second group's own grid.
  r = 0;
  row(ig, r, 0, "Servis No", DBEditServis_No);
  row(ig, ++r, 0, "Tarih", date(DBDateEditTarih, "DBDateEditTarih", "Tarih"));
  row(ig, ++r, 0, "Saat", edit(DBEditSaat, "DBEditSaat", "Rnd_Aln_Saat"));
  DBComboBoxServis_Grubu = new DBComboBox(this);
  DBComboBoxServis_Grubu->setObjectName(QStringLiteral("DBComboBoxServis_Grubu"));
  // Editable, so that a group outside the list from fillServisGrubu can be typed.
  DBComboBoxServis_Grubu->setEditable(true);
  DBComboBoxServis_Grubu->bind(&h, QStringLiteral("Servis_Grubu"));
  row(ig, ++r, 0, "Servis Grubu", DBComboBoxServis_Grubu);
  row(ig, ++r, 0, "Teslim Tarihi", date(DBDateEditTeslim, "DBDateEditTeslim", "Teslim_Edilen"));
  auto* checks = new QGridLayout;
  checks->addWidget(check(DBCheckBoxGarantili, "DBCheckBoxGarantili", "Garantili", "Garantili"), 0, 0);
  checks->addWidget(check(DBCheckBoxSozlesmeli, "DBCheckBoxSozlesmeli", "Sözleşmeli", "Sozlesmeli"), 0, 1);
  checks->addWidget(check(DBCheckBoxYerinde, "DBCheckBoxYerinde", "Yerinde Servis", "Yrn_Srv"), 1, 0);
  checks->addWidget(check(DBCheckBoxTamamlandi, "DBCheckBoxTamamlandi", "İşlem Tamamlandı", "Tamamlandi"), 1, 1);
  // The size hint as minimum height keeps the layout from squashing the check boxes when the
  // window is short.
  for (DBCheckBox* c : {DBCheckBoxGarantili, DBCheckBoxSozlesmeli, DBCheckBoxYerinde, DBCheckBoxTamamlandi})
    c->setMinimumHeight(c->sizeHint().height());
  ig->addLayout(checks, ++r, 0, 1, 2);
  // Completing the job hands it back today.
  connect(DBCheckBoxTamamlandi, &QCheckBox::toggled, this, [this](bool on) {
    Dataset& d = form.TableAriza_Form;
    // The box also toggles when the user moves from an open form to a completed one; the test for
    // editing keeps such a move from writing to a form that is only being looked at. A handover
    // date already present stays, and clearing the tick does not remove it.
    if (on && d.editing() && d.field(QStringLiteral("Teslim_Edilen")).isNull())
      guard([&d] { d.field(QStringLiteral("Teslim_Edilen")).setValue(QDate::currentDate()); });
  });

  auto* band = new QHBoxLayout;
  band->addWidget(musteri, 3);
  band->addWidget(is, 2);
  outer->addLayout(band);

  // The notes.
  auto* notes = new QHBoxLayout;
  // Both notes are capped at 90 pixels in height, so that a tall window gives its extra room to
  // the lists below instead.
  const auto memo = [&](DBMemo*& m, const char* name, const char* caption, const char* field) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), this);
    auto* l = new QVBoxLayout(box);
    m = new DBMemo(box);
    m->setObjectName(QLatin1String(name));
    m->bind(&h, QLatin1String(field));
    m->setMaximumHeight(90);
    
    l->addWidget(m);
    notes->addWidget(box, 1);
  };
  memo(DBMemoOnce, "DBMemoOnce", "Servis Öncesi Not", "Arizasi_Onc");
  memo(DBMemoSonra, "DBMemoSonra", "Servis Sonrası Not", "Ariza_Son");
  // On site, the staff who took the job and who approved it.
  auto* onay = new QGroupBox(QStringLiteral("İşlem Bilgileri"), this);
  onay->setObjectName(QStringLiteral("GroupBoxOnay"));
  auto* pg = new QGridLayout(onay);
  // Starts at -1 because each line raises it before use: the first ++p gives row 0, and a plain p
  // after it puts the box beside that caption.
  int p = -1;
  auto* yerinde = new QHBoxLayout;
  yerinde->addWidget(date(DBDateEditYrn_Srv_Tar, "DBDateEditYrn_Srv_Tar", "Yrn_Srv_Tar"), 1);
  yerinde->addWidget(edit(DBEditYrn_Srv_Saat, "DBEditYrn_Srv_Saat", "Yrn_Srv_Saat"), 1);
  pg->addWidget(namedLabel(this, nullptr, QStringLiteral("Yerinde Servis")), ++p, 0);
  pg->addLayout(yerinde, p, 1);
  // Makes a code box that takes no typing together with the "..." button that fills it. The method
  // to run is passed as a member pointer, so the same lambda serves Personel_Sec and
  // Onaylayan_Sec.
  const auto staff = [&](DBEdit*& code, const char* name, const char* field, QToolButton*& button,
                         const char* buttonName, void (TFormAriza_Form::*pick)()) {
    auto* l = new QHBoxLayout;
    code = new ArzfDisabledEdit(this);
    code->setObjectName(QLatin1String(name));
    code->bind(&h, QLatin1String(field));
    button = new QToolButton(this);
    button->setObjectName(QLatin1String(buttonName));
    button->setText(QStringLiteral("..."));
    // "pick" is captured by value because the connection outlives buildControls. The call goes
    // through guard, so an error raised while picking is dealt with there and does not escape into
    // Qt's event loop.
    connect(button, &QToolButton::clicked, this, [this, pick] { guard([this, pick] { (this->*pick)(); }); });
    l->addWidget(code, 1);
    l->addWidget(button);
    return l;
  };
  pg->addWidget(namedLabel(this, nullptr, QStringLiteral("Randevuyu Alan Personel")), ++p, 0);
  pg->addLayout(staff(DBEditPersonel, "DBEditPersonel", "Personel", SpeedButtonPersonel, "SpeedButtonPersonel",
                      &TFormAriza_Form::Personel_Sec),
                p, 1);
  auto* personelAd = new QHBoxLayout;
  // The tuples hold the addresses of the member pointers, so assigning through *e sets the member
  // itself although the loop works on copies of the tuples.
  for (auto [e, name, field] : {std::tuple{&DBEditPersonel_Ad, "DBEditPersonel_Ad", "Personel_Ad"},
                                std::tuple{&DBEditPersonel_Soyad, "DBEditPersonel_Soyad", "Personel_Soyad"}}) {
    *e = new ArzfDisabledEdit(this);
    (*e)->setObjectName(QLatin1String(name));
    (*e)->bind(&h, QLatin1String(field));
    personelAd->addWidget(*e, 1);
  }
  pg->addLayout(personelAd, ++p, 1);
  pg->addWidget(namedLabel(this, nullptr, QStringLiteral("İşlem Onayları")), ++p, 0);
  pg->addLayout(staff(DBEditOnaylayan, "DBEditOnaylayan", "Onaylayan_Pers_Kod", SpeedButtonOnaylayan,
                      "SpeedButtonOnaylayan", &TFormAriza_Form::Onaylayan_Sec),
                p, 1);
  auto* onayAd = new QHBoxLayout;
  DBEditOnaylayan_Ad = new ArzfDisabledEdit(this);
  DBEditOnaylayan_Ad->setObjectName(QStringLiteral("DBEditOnaylayan_Ad"));
  DBEditOnaylayan_Ad->bind(&h, QStringLiteral("Onaylayan_Pers_Ad"));
  DBEditOnaylayan_Soyad = new ArzfDisabledEdit(this);
  DBEditOnaylayan_Soyad->setObjectName(QStringLiteral("DBEditOnaylayan_Soyad"));
  DBEditOnaylayan_Soyad->bind(&h, QStringLiteral("Onaylayan_Pers_Soyad"));
  onayAd->addWidget(DBEditOnaylayan_Ad);
  onayAd->addWidget(DBEditOnaylayan_Soyad);
  pg->addLayout(onayAd, ++p, 1);
  row(pg, ++p, 0, "Onay Tarihi", date(DBDateEditOnay_Tarihi, "DBDateEditOnay_Tarihi", "Onay_Tarihi"));
  pg->setColumnStretch(1, 1);
  notes->addWidget(onay, 1);
  outer->addLayout(notes);

  // The lists.
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("PageControl1"));
  DBGridAriza_Alt = new DataGrid(tabs);
  DBGridAriza_Alt->setObjectName(QStringLiteral("DBGridAriza_Alt"));
  DBGridAriza_Alt->setColumns(arzfColumns(QStringLiteral("DBGridAriza_Alt"),
                                          {{"Mal_Kodu", "Ürün Kodu"},
                                           {"Mal_Adi", "Ürün Adı"},
                                           {"Seri_No", "Seri No"},
                                           {"Urun_Marka", "Marka"},
                                           {"Urun_Model", "Model"},
                                           {"Adet", "Adet"},
                                           {"Ucret", "Ücret"},
                                           {"Ucret_Kur", "Döviz"},
                                           {"Ariza_Seb", "Arıza Sebebi"}}));
  DBGridAriza_Alt->setDataset(&form.TableAriza_Alt);
  DBGridAriza_Alt->setReadOnly(true);
  tabs->addTab(DBGridAriza_Alt, QStringLiteral("Arızalı Ürünler"));
  DBGridTeknik_Servis = new DataGrid(tabs);
  DBGridTeknik_Servis->setObjectName(QStringLiteral("DBGridTeknik_Servis"));
  DBGridTeknik_Servis->setColumns(arzfColumns(QStringLiteral("DBGridTeknik_Servis"),
                                              {{"Durum", "Seçili"},
                                               {"Hizmet_Kodu", "Hizmet Kodu"},
                                               {"Servis_Adi", "Hizmet"},
                                               {"Ucret", "Ücret"},
                                               {"Doviz", "Döviz"},
                                               {"Kdv_O", "KDV %"},
                                               {"Kdv_Durum", "KDV Durumu"},
                                               {"Toplam_Miktar", "Toplam"},
                                               {"Hesapla", "Fiyatından"}}));
  DBGridTeknik_Servis->setDataset(&form.TableTeknik_Servis);
  DBGridTeknik_Servis->setReadOnly(true);
  tabs->addTab(DBGridTeknik_Servis, QStringLiteral("Hizmetler"));
  tabs->setMinimumHeight(130);
  outer->addWidget(tabs, 1);

  // The charges.
  auto* ucret = new QGroupBox(QStringLiteral("Ücretler"), this);
  ucret->setObjectName(QStringLiteral("GroupBoxUcret"));
  auto* ug = new QGridLayout(ucret);
  // "typed" chooses between a box that can be edited and one that only shows its field. Of the
  // seven amounts just the advance, Pesinat_Ucr, is typed; the others are passed false.
  const auto amount = [&](DBNumberEdit*& e, const char* name, const char* field, bool typed) {
    e = typed ? new DBNumberEdit(this) : new ArzfShowOnly(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
  };
  row(ug, 0, 0, "Arıza Ücreti", amount(DBEditServis_Ucr, "DBEditServis_Ucr", "Servis_Ucr", false));
  row(ug, 0, 2, "Hizmet Bedeli", amount(DBEditTeknik_Servis_Bedeli, "DBEditTeknik_Servis_Bedeli",
                                          "Teknik_Servis_Bedeli", false));
  row(ug, 0, 4, "Mesai Ücreti", amount(DBEditSrv_Ucreti, "DBEditSrv_Ucreti", "Srv_Ucreti", false));
  row(ug, 0, 6, "Yol Ücreti", amount(DBEditYol_Ucreti, "DBEditYol_Ucreti", "Yol_Ucreti", false));
  row(ug, 1, 0, "Toplam", amount(DBEditToplam_Bedel, "DBEditToplam_Bedel", "Toplam_Bedel", false));
  row(ug, 1, 2, "Peşinat", amount(DBEditPesinat_Ucr, "DBEditPesinat_Ucr", "Pesinat_Ucr", true));
  row(ug, 1, 4, "Kalan Ücreti", amount(DBEditKalan_Ucr, "DBEditKalan_Ucr", "Kalan_Ucr", false));
  outer->addWidget(ucret);
  for (QWidget* e : std::initializer_list<QWidget*>{DBDateEditYrn_Srv_Tar, DBEditPersonel, DBEditOnaylayan,
                                                    DBEditOnaylayan_Ad, DBEditOnaylayan_Soyad, DBDateEditOnay_Tarihi})
    e->setMinimumWidth(110);
  DBEditYrn_Srv_Saat->setMinimumWidth(60);
  // Room for every box; the lists take what is left.
  resize(std::max(960, sizeHint().width()), std::max(720, sizeHint().height()));
}

void TFormAriza_Form::buildCommands() {
  // The commands are kept in keys_, and eventFilter asks it which action a key stands for. A null
  // key means that the command is reached by the toolbar or the menu alone.
  keys_ = new CommandKeys(this);
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  command(Yeni1, "Yeni1", "Yeni", "F8", [this] { Yeni1Click(); });
  command(Kaydet1, "Kaydet1", "Kaydet", "F2", [this] { Kaydet1Click(); });
  command(Degistir1, "Degistir1", "Değiştir", "F7", [this] { Degistir1Click(); });
  command(Sil1, "Sil1", "Sil", "Ctrl+F10", [this] { Sil1Click(); });
  // Esc cancels typing and does not close the window: the action is disabled while the form is
  // browsed, and "Kapat" has no key of its own.
  command(Iptal1, "Iptal1", "İptal", "Esc", [this] { Iptal1Click(); });
  command(Ara1, "Ara1", "Ara", nullptr, [this] { Ara1Click(); });
  // Without a current form that has a record number there is nothing to print, so the command does
  // nothing.
  command(Yazdir1, "Yazdir1", "Yazdır", nullptr, [this] {
    if (formCurrent()) Ariza_Yazdir(form, this);
  });
  // PopupMenu1 is created further down. The lambda reads the member when the command runs, not
  // when it is added, so this order does no harm.
  command(DigerIslemler1, "DigerIslemler1", "Diğer İşlemler", nullptr,
          [this] { PopupMenu1->popup(QCursor::pos()); });
  command(Kapat1, "Kapat1", "Kapat", nullptr, [this] { close(); });
  ToolBar1->addActions({Yeni1, Kaydet1, Degistir1, Sil1, Iptal1, Ara1, Yazdir1, DigerIslemler1, Kapat1});
  // A right click on "Yazdır" opens the form's template in the designer.
  if (QWidget* yazdir = ToolBar1->widgetForAction(Yazdir1)) {
    // Without this policy the button would not send customContextMenuRequested, and the right
    // click would be handled by the ordinary context menu events.
    yazdir->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(yazdir, &QWidget::customContextMenuRequested, this, [this] {
      if (Yazdir1->isEnabled()) Ariza_Tasarla(form, this);
    });
  }

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Menu items are registered without a key, yet they still go through keys_ so that they are
  // built like the toolbar's commands.
  const auto item = [this](QAction*& a, const char* name, const char* caption, std::function<void()> run) {
    a = keys_->add(name, caption, nullptr, std::move(run));
    PopupMenu1->addAction(a);
  };
  // The last argument says whether the window needs a current form. "Hizmet Takip", "Aksesuar
  // Takip" and "Diğer Kayıtlar" pass true and stay shut without one; the other windows opened by
  // openByName pass false.
  item(ArizaTakip1, "ArizaTakip1", "Arıza Takip", [this] { openByName("TFormAriza_Alt", "Arıza Takip", false); });
  item(HizmetTakip1, "HizmetTakip1", "Hizmet Takip",
       [this] { openByName("TFormGAYAp_Islem", "Hizmet Takip", true); });
  item(AksesuarTakip1, "AksesuarTakip1", "Aksesuar Takip",
       [this] { openByName("TFormGAEmanetleri", "Aksesuar Takip", true); });
  item(ParcaTalep1, "ParcaTalep1", "Parça Talep/Değişim",
       [this] { openByName("TFormKll_Parcalar", "Parça Talep/Değişim", false); });
  item(AracTakip1, "AracTakip1", "Araç Takip", [this] { openByName("TFormArac_Kullanim", "Araç Takip", false); });
  item(DigerKayitlar1, "DigerKayitlar1", "Diğer Kayıtlar",
       [this] { openByName("TFormAriza_Giderleri", "Diğer Kayıtlar", true); });
  item(UrunIsTakibi1, "UrunIsTakibi1", "Ürün İş Takibi",
       [this] { UrunIsTakibi1Click(); });
  item(SeriNoArama1, "SeriNoArama1", "Seri Nosuna Göre Arama",
       [this] { SeriNoArama1Click(); });
  item(VeriAlma1, "VeriAlma1", "Dışardan Veri Alma Sistemi",
       [this] { openByName("TFormAriza_Aktarim", "Dışardan Veri Alma Sistemi", false); });
  item(CariOdeme1, "CariOdeme1", "Cari Yapısı ve Ödeme",
       [this] { openByName("TFormAriza_Odeme", "Cari Yapısı ve Ödeme", false); });
  item(DovizBilgileri1, "DovizBilgileri1", "Döviz Bilgileri", [this] { DovizBilgileri1Click(); });
  item(Faturalandir1, "Faturalandir1", "Servis İşlemlerini Faturalandır/Güncelle",
       [this] { Servis_Faturalandir(form, this); });
  item(FaturayaGit1, "FaturayaGit1", "Servis Faturasına Git", [this] { Servis_Faturasina_Git(form, this); });
  item(MusteriDetay1, "MusteriDetay1", "Müşteri Detay Bilgileri", [this] { MusteriDetay1Click(); });
  // F6: the form's rates, while the customer's details may be opened.
  keys_->add("KurBilgisi1", "Döviz Bilgileri", "F6", [this] {
    // MusteriDetay1 is enabled only while the header is browsed, so its state serves as the test
    // and F6 does nothing during typing.
    if (MusteriDetay1->isEnabled()) DovizBilgileri1Click();
  });
}

// Runs in the constructor before anything is bound, and again each time the window is shown, so
// that a window opened again takes up the formats then in force.
void TFormAriza_Form::formats() {
  // The charges, the items' and the services' amounts in the price format,
  // the items' count and the expenses' readings in the quantity format.
  applyDocumentFormats(
      form.TableAriza_Form,
      {QStringLiteral("Pesinat_Ucr"), QStringLiteral("Kalan_Ucr"), QStringLiteral("Srv_Saat_Ucr"),
       QStringLiteral("Srv_Ucreti"), QStringLiteral("Yol_Saat_Ucr"), QStringLiteral("Yol_Ucreti"),
       QStringLiteral("Servis_Kdv"), QStringLiteral("Servis_Tutar"), QStringLiteral("Teknik_Servis_Bedeli"),
       QStringLiteral("Servis_Ucr"), QStringLiteral("Toplam_Bedel")});
  // The form number is an identifier, so it is left out of the price and quantity formats and
  // shown as a plain whole number.
  form.TableAriza_Form.setDisplayFormat({QStringLiteral("Ariza_Form_No")}, QStringLiteral("0"));
  form.TableAriza_Form.setDisplayFormat({QStringLiteral("Rnd_Aln_Saat"), QStringLiteral("Yrn_Srv_Saat")},
                                        QStringLiteral("hh:nn"));
  applyDocumentFormats(form.TableAriza_Alt, {QStringLiteral("Ucret")}, {QStringLiteral("Adet")});
  applyDocumentFormats(form.TableTeknik_Servis, {QStringLiteral("Ucret"), QStringLiteral("Birim_Miktar"),
                                                 QStringLiteral("Kdv_Miktar"), QStringLiteral("Toplam_Miktar")});
  applyDocumentFormats(form.TableAriza_Masraf, {}, {QStringLiteral("Baslangic_Deger"), QStringLiteral("Bitis_Deger")});
}

void TFormAriza_Form::showEvent(QShowEvent* event) {
  // The order matters below: keepFocus decides by whether the focused box is enabled, so
  // updateStates has to set the buttons first.
  QWidget::showEvent(event);
  formats();
  updateStates();
  keepFocus();
}

// ---------------------------------------------------------------------------
// States

bool TFormAriza_Form::formCurrent() const { return form.kayitNo() > 0; }

// With "browse" true the form can be left, searched or changed; with false only saving and
// cancelling remain of the commands switched here. Items not named here, such as DovizBilgileri1
// or FaturayaGit1, stay enabled during typing, so a method behind them must test the state itself,
// as DovizBilgileri1Click does.
void TFormAriza_Form::Buton_Enabled(bool browse) {
  // The listeners may call before buildCommands has run, and then there are no actions to switch
  // yet.
  if (!Yeni1) return;
  for (QAction* a : {Yeni1, Degistir1, Sil1, Yazdir1, Ara1, Kapat1, ArizaTakip1, Faturalandir1, UrunIsTakibi1,
                     AksesuarTakip1, HizmetTakip1, VeriAlma1, MusteriDetay1})
    a->setEnabled(browse);
  for (QAction* a : {Kaydet1, Iptal1}) a->setEnabled(!browse);
  // Invoicing only where the company invoices its services.
  if (setting(QStringLiteral("Tkn_Srv_Snr_Ftr")) != QLatin1String("True")) Faturalandir1->setEnabled(false);
  // The customer can be chosen for a new form only, so the picker stays disabled when a saved one
  // is changed. The staff pickers below work in both cases. Musteri_Sec repeats the same test,
  // because Yeni1Click calls it without the button.
  SpeedButtonMusteri->setEnabled(!browse && form.TableAriza_Form.state() == DatasetState::Insert);
  SpeedButtonPersonel->setEnabled(!browse);
  SpeedButtonOnaylayan->setEnabled(!browse);
}

void TFormAriza_Form::updateStates() {
  const Dataset& h = form.TableAriza_Form;
  // A closed dataset counts as browsed, so "Yeni" and "Kapat" remain usable when the forms could
  // not be opened.
  Buton_Enabled(!(h.active() && h.editing()));
}

// ---------------------------------------------------------------------------
// The customer

void TFormAriza_Form::Musteri_Sec() {
  Dataset& h = form.TableAriza_Form;
  // Stricter than the staff pickers: editing a saved form is not enough, the row must be a new
  // one.
  if (!h.active() || h.state() != DatasetState::Insert) return;
  WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
  r.owner = this;
  r.askedBy = QStringLiteral("Müşteri Ara");
  const QVariantMap row = windows::pickRow(r);
  // An empty row means that nothing was chosen, and the form keeps the customer it has.
  if (!row.isEmpty()) form.Musteri_Doldur(row);
}

void TFormAriza_Form::Personel_Sec() {
  Dataset& h = form.TableAriza_Form;
  if (!h.active() || !h.editing()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  // Just the code is written here. The boxes beside it show Personel_Ad and Personel_Soyad, which
  // this method does not touch.
  if (!row.isEmpty()) h.field(QStringLiteral("Personel")).setValue(arzfText(row, "Eleman_Kodu"));
}

void TFormAriza_Form::Onaylayan_Sec() {
  Dataset& h = form.TableAriza_Form;
  if (!h.active() || !h.editing()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  if (row.isEmpty()) return;
  // Unlike the person who took the job, the approver is written as code, first name and surname
  // together, so the three have to be changed as one.
  h.field(QStringLiteral("Onaylayan_Pers_Kod")).setValue(arzfText(row, "Eleman_Kodu"));
  h.field(QStringLiteral("Onaylayan_Pers_Ad")).setValue(arzfText(row, "Eleman_Adi"));
  h.field(QStringLiteral("Onaylayan_Pers_Soyad")).setValue(arzfText(row, "Eleman_Soyadi"));
}

// ---------------------------------------------------------------------------
// The commands

void TFormAriza_Form::Yeni1Click() {
  Dataset& h = form.TableAriza_Form;
  DataControl::commitFocused();
  if (h.editing()) return;
  h.append();
  if (isVisible()) DBEditAd->setFocus();
  // Closing the picker without a choice does not undo the new row. The form stays open for typing,
  // the customer can still be chosen with the "..." button, and Kaydet1Click refuses to save until
  // there is a number.
  Musteri_Sec();
  // Set again because the picker window has taken the focus in the meantime.
  if (isVisible()) DBEditAd->setFocus();
}

void TFormAriza_Form::Kaydet1Click() {
  Dataset& h = form.TableAriza_Form;
  // Saving by F2 or from the toolbar may leave the focus in the box last typed in. Its value has
  // to reach the dataset before the tests and the post, or the last entry would be missing from
  // the saved form.
  DataControl::commitFocused();
  if (!h.active() || !h.editing()) return;
  // Trimmed, so a number made of blanks counts as missing.
  if (textOf(h, QStringLiteral("Musteri_no")).trimmed().isEmpty()) {
    {
      // The inner block ends the keeper's life before the focus is moved below, so that whatever
      // it gives back cannot override that move.
      const dialogs::FocusKeeper keep(this);
      dialogs::warning(QStringLiteral("Müşteri Numarası Belirtmeden Arıza Formunu Kaydedemezsiniz...!"),
                       QStringLiteral("Eksik Bilgi"));
    }
    // The number itself takes no typing: its picker is where it is given.
    if (isVisible()) (SpeedButtonMusteri->isEnabled() ? static_cast<QWidget*>(SpeedButtonMusteri) : DBEditAd)->setFocus();
    return;
  }
  h.post();
  keepFocus();
}

void TFormAriza_Form::Degistir1Click() {
  Dataset& h = form.TableAriza_Form;
  // A form already being typed is left as it is, and an empty list has no row to change.
  if (!h.active() || h.editing() || h.isEmpty()) return;
  h.edit();
  if (isVisible()) DBEditAd->setFocus();
}

void TFormAriza_Form::Sil1Click() {
  Dataset& h = form.TableAriza_Form;
  if (!h.active() || h.isEmpty() || h.editing()) return;
  {
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) == dialogs::Answer::No)
      return;
  }
  h.deleteRecord();
  keepFocus();
}

void TFormAriza_Form::Iptal1Click() {
  Dataset& h = form.TableAriza_Form;
  if (h.active() && h.editing()) h.cancel();
  keepFocus();
}

void TFormAriza_Form::keepFocus() {
  // The boxes of a browsed form take no typing: the focus goes to the lines.
  if (!isVisible()) return;
  // The focus moves only if it is nowhere, outside this window, or on a widget that is disabled or
  // hidden. A focus that still works, such as one in the services grid, stays where it is, which
  // is why this can be called after every command.
  QWidget* f = QApplication::focusWidget();
  if (!f || !isAncestorOf(f) || !f->isEnabled() || !f->isVisible()) DBGridAriza_Alt->view()->setFocus();
}

void TFormAriza_Form::Ara1Click() {
  WindowRequest r{QStringLiteral("TFormTeknik_Servis_Ara")};
  r.owner = this;
  // The search is given the kind shown now, the same one the form list is loaded for.
  r.kind = form.islemTuru();
  r.askedBy = QStringLiteral("Ara");
  const QVariantMap row = windows::pickRow(r);
  // A search closed without a choice has no Kayit_no; the missing value converts to 0, and the
  // form on screen stays.
  const qint64 key = row.value(QStringLiteral("Kayit_no")).toLongLong();
  if (key > 0) form.Kayit_Ac(key);
}

void TFormAriza_Form::DovizBilgileri1Click() {
  if (!formCurrent() || form.TableAriza_Form.editing()) return;
  // The rates are filled in before the window opens, because it shows TableAriza_Kur directly as
  // its data source.
  form.Kurlari_Doldur();
  WindowRequest r{QStringLiteral("TFormislem_Kuru")};
  r.dataSource = &form.TableAriza_Kur;
  r.owner = this;
  r.showing = Showing::Modal;
  r.askedBy = QStringLiteral("Döviz Bilgileri");
  windows::exec(r);
  // The window is modal, so this runs once it has closed. The rates may have been changed there,
  // and the totals have to be worked out from the new ones.
  form.Toplamlari_Hesapla();
}

void TFormAriza_Form::MusteriDetay1Click() {
  const QString no = formCurrent() ? textOf(form.TableAriza_Form, QStringLiteral("Musteri_no")) : QString();
  if (no.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormMusteri_Modal_Ekle")};
  r.key = no;
  // Tells the card that the key passed above is a customer number, looked up in Musteri_No, and
  // not a record number.
  r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Musteri_No"));
  r.owner = this;
  r.showing = Showing::Modal;
  r.askedBy = QStringLiteral("Müşteri Detay Bilgileri");
  // The pointer owns the card, so it is destroyed when this method ends, whichever way it ends. If
  // nothing was created, or the widget is not a dialog, the cast gives null and the method stops.
  std::unique_ptr<QWidget> w(windows::create(r));
  auto* card = qobject_cast<QDialog*>(w.get());
  if (!card) return;
  // The card's address list stands on the form's address.
  const qint64 adresNo = qint64(numberOf(form.TableAriza_Form, QStringLiteral("Adres_Kayit_No")));
  // Zero means that the form names no address, and the list then stays where it stands. The move
  // is made after the card is created and before it runs, so the creation cannot undo it and the
  // user sees the right address from the start.
  if (adresNo > 0) {
    Dataset& adres = DataModule2->TableAdres;
    if (!adres.active()) adres.open();
    adres.locate(QStringLiteral("Kayit_no"), adresNo);
  }
  dialogs::exec(*card);
}

// The repair report, modal, when none is open: its chosen row (a line of a
// form: Sira_No the form, Kayit_no_1 the line) becomes current.
void TFormAriza_Form::UrunIsTakibi1Click() {
  if (windows::findOpen(QStringLiteral("TFormAriza_Rapor"))) return;
  WindowRequest r{QStringLiteral("TFormAriza_Rapor")};
  r.owner = this;
  r.kind = form.islemTuru();
  r.askedBy = QStringLiteral("Ürün İş Takibi");
  const QVariantMap row = windows::pickRow(r);
  // The typing test comes after the report has closed, since it has to hold at the moment the
  // current form is about to change.
  if (row.isEmpty() || form.TableAriza_Form.editing()) return;
  // If the form cannot be opened the method stops here, because the line would otherwise be looked
  // for among the lines of another form.
  if (!form.Kayit_Ac(row.value(QStringLiteral("Sira_No")).toLongLong())) return;
  const QVariant satir = row.value(QStringLiteral("Kayit_no_1"));
  // A report row without a line number makes its form current and leaves the line cursor alone.
  if (!satir.isNull() && form.TableAriza_Alt.active()) form.TableAriza_Alt.locate(QStringLiteral("Kayit_no"), satir);
}

void TFormAriza_Form::SeriNoArama1Click() {
  arzSeriNoAra(this, form.islemTuru(), QStringLiteral("Seri Nosuna Göre Arama"));
}

void TFormAriza_Form::openByName(const char* windowClass, const char* askedBy, bool needsForm) {
  // A window that works on the current form's rows is not opened when the form has no record
  // number above 0.
  if (needsForm && !formCurrent()) return;
  arzAltPencereAc(this, form.islemTuru(), windowClass, askedBy);
}

bool TFormAriza_Form::eventFilter(QObject* watched, QEvent* event) {
  // Both event types carry a QKeyEvent, which makes the cast below valid. Qt sends
  // ShortcutOverride ahead of the key press, so a command key has to be recognised in both.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // The filter sits on the window and on its children, and Qt passes an unhandled key press on to
  // the parent, so one key can arrive here several times. When this gives null the event is left
  // to its normal course.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The entry keys come first, and a key they have used never reaches the commands. What is left
  // is compared with the commands' keys, and a key that matches none goes on to the control.
  if (Giris_Tusu(this, focus, key)) return true;
  return CommandKeys::answer(event, keys_->action(key));
}
