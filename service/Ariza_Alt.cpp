/*
 * The tracking window for the item lines of a repair form: it edits the lists of a repair model
 * handed in by reference, so whatever is typed here is typed into the repair window's own data.
 * Boxes and grids are bound to those lists, and the buttons and keys run the Click methods, which
 * append, edit, post or cancel there. The lists report each change back through listeners, and
 * updateStates derives the enabled commands from them again. Picks write into a line being typed,
 * while the dispatch and the exchange need it saved. The dispatch creates or reuses an outgoing
 * form for the supplier within one transaction.
 */
#include "service/Ariza_Alt.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Satir_Secimi.h"
#include "platform/ArrowFocus.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Penceresi.h"
#include "service/Ariza_Seri_No.h"
#include "service/ServiceUnits.h"

namespace {

// The space of the lock a dispatch holds on its incoming form, so two
// workstations sending items of one form make one outgoing form.
constexpr qint64 kArzAltSevkLockSpace = 7406590;

// The const_cast lets the const methods (locked, Firma_Adi) read a field through textOf, which
// takes a non-const list. Nothing is written through it.
QString arzAltText(const Dataset& d, const char* name) { return textOf(const_cast<Dataset&>(d), QLatin1String(name)); }

// Blanks count as empty, so a product name of three spaces is refused by KaydetClick just like a
// missing one.
bool arzAltEmpty(Dataset& d, const char* name) { return arzAltText(d, name).trimmed().isEmpty(); }

// A column the picked row lacks reads as a null string, because QVariantMap::value gives an
// invalid QVariant for an unknown key.
QString arzAltRow(const QVariantMap& row, const char* name) { return row.value(QLatin1String(name)).toString(); }

// A box that shows its field and takes no typing (looked-up names, prices
// the serial lookup fills).
class ArzAltShowOnly : public DBEdit {
 public:
  // Click focus leaves the box out of the Tab chain but still lets the mouse enter it, for
  // instance to select and copy its text.
  explicit ArzAltShowOnly(QWidget* parent) : DBEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  // The caller's second argument is dropped and false passed on, so a line going into editing does
  // not open this box as it opens the others.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// The date counterpart of ArzAltShowOnly. It is a class of its own because the two derive from
// different bound controls.
class ArzAltShowOnlyDate : public DBDateEdit {
 public:
  explicit ArzAltShowOnlyDate(QWidget* parent) : DBDateEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  void showState(bool enabled, bool) override { DBDateEdit::showState(enabled, false); }
};

}  // namespace

// The model must outlive the window: the constructor hangs listeners on its lists, and the
// destructor still reaches into them to take the listeners off.
TFormAriza_Alt::TFormAriza_Alt(Ariza_Formu& f, QWidget* parent)
    : QDialog(parent),
      form(f),
      TableGiden_Ariza(
          &f.connection(),
          QStringLiteral("Select * From Ariza_Form Where Gelis_Form=:Gelis_Form And Islem_Turu=:Islem_Turu "
                         "Order By Kayit_no")),
      TableGiden_Ariza_Alt(&f.connection(),
                           QStringLiteral("Select * From Ariza_Alt Where Sira_No=:Kayit_no Order By Kayit_no")) {
  setObjectName(QStringLiteral("FormAriza_Alt"));
  setWindowTitle(QStringLiteral("Arıza Takip"));
  TableGiden_Ariza.name = QStringLiteral("TableGiden_Ariza");
  TableGiden_Ariza_Alt.name = QStringLiteral("TableGiden_Ariza_Alt");
  // Number 0 keeps the list of outgoing forms on no real form until Sevk_Et sets the incoming
  // form's number. It is a double, as Gelis_Form is bound everywhere in this code.
  TableGiden_Ariza.setParam(QStringLiteral("Gelis_Form"), 0.0);
  TableGiden_Ariza.setParam(QStringLiteral("Islem_Turu"), Islem_Giden_Ariza_Formu);
  // The outgoing lines take their Kayit_no parameter from the outgoing form list, so they belong
  // to the form that list stands on.
  TableGiden_Ariza_Alt.setParamsFrom(&TableGiden_Ariza);

  // Controls come before commands: buildCommands reads the captions of the buttons and connects to
  // them, so they must exist by then.
  buildControls();
  buildCommands();
  // The boxes take typing only after "Yeni" or "Değiştir".
  setAutoEdit(this, false);

  Dataset& h = form.TableAriza_Form;
  Dataset& a = form.TableAriza_Alt;
  // One handler serves both lists. It ignores which event came and recomputes everything, so the
  // buttons cannot drift from the real state of the lists, whoever changed them, this window or
  // the repair window.
  const auto follow = [this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled ||
        e == DataEvent::Posted || e == DataEvent::DataSetChanged || e == DataEvent::FieldChanged)
      updateStates();
  };
  // The returned handles are kept for the destructor. The lists live on in the model after this
  // window, and a listener left behind would call updateStates on a destroyed window.
  lineListener_ = a.addListener(follow);
  headerListener_ = h.addListener(follow);

  // What the window shows comes from the lists the repair window keeps.
  guard([this] {
    for (Dataset* d :
         {&DataModule2->TableDepo, &DataModule2->TableMal_Grup, &DataModule2->TableMarka, &DataModule2->TableModel}) {
      // Closing and opening reads the shared lookup lists again, so groups, brands and models
      // defined since they were last opened are there for the picks.
      d->close();
      d->open();
    }
    // A header list that is already open is left alone, so the window stays on the form the repair
    // window shows.
    if (!form.TableAriza_Form.active()) form.Turu_Ac();
    Dataset& g = DataModule1->ADOQueryServis_Grubu;
    g.close();
    g.open();
    QStringList gruplar;
    for (g.first(); !g.eof(); g.next()) gruplar << textOf(g, QStringLiteral("Servis_Grubu"));
    DBComboBoxServis_Grubu->addItems(gruplar);
    // The list picked its first item as it was filled: the header's own.
    const QString grup = form.TableAriza_Form.isEmpty() ? QString() : arzAltText(form.TableAriza_Form, "Servis_Grubu");
    // A group that is missing from the list gives index -1, which shows the box empty. Setting the
    // index in code does not raise activated, so nothing is saved by this.
    DBComboBoxServis_Grubu->setCurrentIndex(DBComboBoxServis_Grubu->findText(grup));
  });
  updateStates();
  installEventFilter(this);
  // Qt delivers a key to the focused child first, so each child needs the filter for eventFilter
  // to see it. The search is a snapshot: a control created after this point would need the filter
  // installed by hand.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Up and Down move between the boxes (not in the grids, lists, dates and
  // memos, which keep them).
  moveFocusWithArrows(this);
}

// Order matters here. The listeners go first, so that unbinding and closing cannot call back into
// a window that is being taken down, then the controls, then the window's own lists.
TFormAriza_Alt::~TFormAriza_Alt() {
  form.TableAriza_Alt.removeListener(lineListener_);
  form.TableAriza_Form.removeListener(headerListener_);
  // The controls let go of the form's lists before they go.
  for (QWidget* w : findChildren<QWidget*>())
    if (auto* c = dynamic_cast<DataControl*>(w)) c->bind(nullptr);
  // Child widgets are deleted by the QWidget base destructor, after this body and after the
  // members of this class, so a grid must not still point at a list by then.
  for (DataGrid* g : findChildren<DataGrid*>()) g->setDataset(nullptr);
  // The detail list is closed before the one it takes its parameter from.
  TableGiden_Ariza_Alt.close();
  TableGiden_Ariza.close();
}

// ---------------------------------------------------------------------------
// Controls

void TFormAriza_Alt::buildControls() {
  Dataset& h = form.TableAriza_Form;
  Dataset& a = form.TableAriza_Alt;
  auto* outer = new QVBoxLayout(this);

  // Each maker fills the member passed by reference and also returns it, so a control can be
  // created, named, bound and placed within one layout call. The object name is the control's own
  // name.
  const auto edit = [this](DBEdit*& e, const char* name, Dataset& d, const char* field, bool shownOnly = false) {
    e = shownOnly ? new ArzAltShowOnly(this) : new DBEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&d, QLatin1String(field));
    return e;
  };
  const auto date = [this](DBDateEdit*& e, const char* name, Dataset& d, const char* field, bool shownOnly = false) {
    e = shownOnly ? new ArzAltShowOnlyDate(this) : new DBDateEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&d, QLatin1String(field));
    return e;
  };
  const auto memo = [this](DBMemo*& m, const char* name, const char* field) {
    m = new DBMemo(this);
    m->setObjectName(QLatin1String(name));
    m->bind(&form.TableAriza_Alt, QLatin1String(field));
    m->setMinimumHeight(44);
    m->setMaximumHeight(60);
    // Tab leaves the memo instead of typing a tab character. Enter is left to the memo for new
    // lines, so Tab is the key that moves on from it.
    m->setTabChangesFocus(true);
    return m;
  };
  const auto check = [this](DBCheckBox*& c, const char* name, const char* caption, const char* field) {
    c = new DBCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QLatin1String(name));
    c->bind(&form.TableAriza_Alt, QLatin1String(field));
    return c;
  };
  // A null run creates the button without a handler, for callers that connect their own, as the
  // customer pick and the definition buttons do. Without that check the member pointer call would
  // be made through null.
  const auto pick = [this](QToolButton*& b, const char* name, void (TFormAriza_Alt::*run)()) {
    b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    // The button takes no focus when clicked, so the box being typed in keeps it while the pick
    // runs.
    b->setFocusPolicy(Qt::NoFocus);
    if (run)
      connect(b, &QToolButton::clicked, this, [this, run] { guard([this, run] { (this->*run)(); }, ShowAs::Warning); });
    return b;
  };
  const auto label = [this](const char* caption) { return namedLabel(this, nullptr, QString::fromUtf8(caption)); };
  // Puts up to three widgets side by side. A tool button gets stretch 0 and keeps its own width,
  // the boxes get 1 and share the rest, and a null third widget is skipped.
  const auto pair = [](QWidget* first, QWidget* second, QWidget* third = nullptr) {
    auto* l = new QHBoxLayout;
    for (QWidget* w : {first, second, third})
      if (w) l->addWidget(w, qobject_cast<QToolButton*>(w) ? 0 : 1);
    return l;
  };

  // The header.
  auto* ust = new QGridLayout;
  ust->addWidget(label("Tarih / Saat / No"), 0, 0);
  auto* tarih = new QHBoxLayout;
  tarih->addWidget(date(DBDateEditTarih, "DBDateEditTarih", h, "Tarih"), 2);
  tarih->addWidget(edit(DBEditSaat, "DBEditSaat", h, "Rnd_Aln_Saat"), 1);
  DBEditForm_No = new DBNumberEdit(this);
  DBEditForm_No->setObjectName(QStringLiteral("DBEditForm_No"));
  DBEditForm_No->bind(&h, QStringLiteral("Ariza_Form_No"));
  DBEditForm_No->setReadOnly(true);
  tarih->addWidget(DBEditForm_No, 1);
  ust->addLayout(tarih, 0, 1);
  ust->addWidget(label("Müşteri No"), 0, 2);
  auto* musteri = new QHBoxLayout;
  musteri->addWidget(edit(DBEditMusteri_no, "DBEditMusteri_no", h, "Musteri_no", true), 1);
  musteri->addWidget(pick(SpeedButtonMusteri, "SpeedButtonMusteri", nullptr));
  musteri->addWidget(edit(DBEditMusteri_Ad, "DBEditMusteri_Ad", h, "Musteri_Ad", true), 2);
  // The customer pick says whether it chose, so it has a slot of its own.
  connect(SpeedButtonMusteri, &QToolButton::clicked, this,
          [this] { guard([this] { Musteri_Sec(); }, ShowAs::Warning); });
  ust->addLayout(musteri, 0, 3);
  // The service group is chosen from its list: into a header being typed,
  // or saved at once on a saved one (Servis_Grubu_Yaz).
  DBComboBoxServis_Grubu = new DBComboBox(this);
  DBComboBoxServis_Grubu->setObjectName(QStringLiteral("DBComboBoxServis_Grubu"));
  DBComboBoxServis_Grubu->setEditable(false);
  DBComboBoxServis_Grubu->bind(&h, QStringLiteral("Servis_Grubu"));
  // The activated signal comes from the user's choice alone, not from setCurrentIndex. That is
  // what lets Servis_Grubu_Yaz put the list back to the header's value without calling itself
  // again.
  connect(DBComboBoxServis_Grubu, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    const QString grup = DBComboBoxServis_Grubu->itemText(i);
    guard([this, grup] { Servis_Grubu_Yaz(grup); }, ShowAs::Warning);
  });
  ust->addWidget(label("Servis Grubu"), 0, 4);
  ust->addWidget(DBComboBoxServis_Grubu, 0, 5);
  ust->setColumnStretch(1, 2);
  ust->setColumnStretch(3, 3);
  ust->setColumnStretch(5, 1);
  outer->addLayout(ust);

  // The lines on the left, the staff of the current one under them.
  auto* orta = new QHBoxLayout;
  auto* sol = new QVBoxLayout;
  DBGridAriza_Alt = new DataGrid(this);
  DBGridAriza_Alt->setObjectName(QStringLiteral("DBGridAriza_Alt"));
  DBGridAriza_Alt->setColumns(
      {DBGridAriza_Alt->makeColumn(QStringLiteral("Mal_Kodu"), QStringLiteral("Ürün Kodu"), 90),
       DBGridAriza_Alt->makeColumn(QStringLiteral("Mal_Adi"), QStringLiteral("Ürün Adı"), 150),
       DBGridAriza_Alt->makeColumn(QStringLiteral("Ariza_Seb"), QStringLiteral("Geliş Sebebi"), 150)});
  // The grid is for choosing a line. Its values are typed in the bound boxes, behind the checks of
  // KaydetClick.
  DBGridAriza_Alt->setReadOnly(true);
  DBGridAriza_Alt->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridAriza_Alt->setDataset(&a);
  sol->addWidget(DBGridAriza_Alt, 2);
  auto* personel = new QHBoxLayout;
  personel->addWidget(label("Personel Adı"));
  personel->addWidget(edit(DBEditPersonel_Ad, "DBEditPersonel_Ad", a, "Personel_Ad", true), 1);
  personel->addWidget(edit(DBEditPersonel_Soyad, "DBEditPersonel_Soyad", a, "Personel_Soyad", true), 1);
  personel->addWidget(pick(SpeedButtonPersonel, "SpeedButtonPersonel", &TFormAriza_Alt::Personel_Sec));
  sol->addLayout(personel);
  DBGridPersonel = new DataGrid(this);
  DBGridPersonel->setObjectName(QStringLiteral("DBGridPersonel"));
  DBGridPersonel->setColumns(
      {DBGridPersonel->makeColumn(QStringLiteral("PErsonel_Alt_No"), QStringLiteral("Personel No"), 80),
       DBGridPersonel->makeColumn(QStringLiteral("PErsonel_Alt_Adi"), QStringLiteral("Personel Adı"), 100),
       DBGridPersonel->makeColumn(QStringLiteral("PErsonel_Alt_Soyadi"), QStringLiteral("Personel Soyadı"), 100)});
  DBGridPersonel->setReadOnly(true);
  DBGridPersonel->setDataset(&form.TableAriza_Alt_Pers);
  sol->addWidget(DBGridPersonel, 1);
  auto* persButtons = new QHBoxLayout;
  BtnPersEkle = namedButton(this, "BtnPersEkle", QStringLiteral("Ekle"));
  BtnPersDegistir = namedButton(this, "BtnPersDegistir", QStringLiteral("Değiştir"));
  BtnPersSil = namedButton(this, "BtnPersSil", QStringLiteral("Sil"));
  for (auto [b, run] :
       {std::pair{BtnPersEkle, &TFormAriza_Alt::Pers_Ekle}, std::pair{BtnPersDegistir, &TFormAriza_Alt::Pers_Degistir},
        std::pair{BtnPersSil, &TFormAriza_Alt::Pers_Sil}}) {
    persButtons->addWidget(b);
    // The name run comes from a structured binding, which C++17 does not allow a lambda to capture
    // directly, so it is copied into a capture of its own.
    connect(b, &QPushButton::clicked, this,
            [this, run = run] { guard([this, run] { (this->*run)(); }, ShowAs::Warning); });
  }
  sol->addLayout(persButtons);
  orta->addLayout(sol, 2);

  // The current line.
  auto* satir = new QGridLayout;
  int r = 0;
  // Both row helpers put the caption in column 0 and the content in column 1 of row r, and advance
  // r with the second call. The order of the calls below is therefore the order on the window.
  const auto row = [&](const char* caption, QLayout* l) {
    satir->addWidget(label(caption), r, 0);
    satir->addLayout(l, r++, 1);
  };
  const auto row2 = [&](const char* caption, QWidget* w) {
    satir->addWidget(label(caption), r, 0);
    satir->addWidget(w, r++, 1);
  };
  row("Ürün Adı", pair(edit(DBEditMal_Adi, "DBEditMal_Adi", a, "Mal_Adi"),
                       pick(SpeedButtonUrun, "SpeedButtonUrun", &TFormAriza_Alt::Urun_Sec)));
  row("Miktar / Seri No",
      pair(edit(DBEditAdet, "DBEditAdet", a, "Adet"), edit(DBEditSeri_No, "DBEditSeri_No", a, "Seri_No"),
           pick(SpeedButtonSeri, "SpeedButtonSeri", &TFormAriza_Alt::Seri_Sec)));
  // Leaving the serial of a typed line: an earlier repair of the unit. The
  // box is left (Enter, Tab, the mouse) before it writes its text, so the
  // text goes into the line first; a serial checked already on this line
  // (Enter, then Tab) is not checked again.
  connect(DBEditSeri_No, &QLineEdit::editingFinished, this, [this] {
    if (!lineEditing()) return;
    if (!guard([this] { DBEditSeri_No->commit(); }, ShowAs::Warning)) return;
    const QString seri = arzAltText(form.TableAriza_Alt, "Seri_No");
    if (seri.trimmed().isEmpty() || seri == seriDenetlenen_) return;
    // The serial is remembered before the check runs. If the check takes the focus and
    // editingFinished comes once more, the text equals the remembered one and the handler returns.
    // updateStates clears it when the line is no longer typed, so the same serial on another line
    // is checked again.
    seriDenetlenen_ = seri;
    guard([this] { Seri_Tekrar_Ariza(form); }, ShowAs::Warning);
  });
  const auto tanim = [&](QToolButton*& b, const char* name, const char* tip, const char* window) {
    pick(b, name, nullptr);
    b->setText(QStringLiteral("+"));
    b->setToolTip(QString::fromUtf8(tip));
    const QString pencere = QString::fromLatin1(window);
    connect(b, &QToolButton::clicked, this, [this, pencere] { guard([this, pencere] { Tanim_Ac(pencere); }); });
    return b;
  };
  row("Ürün Grubu", pair(edit(DBEditUrun_Grubu, "DBEditUrun_Grubu", a, "Urun_Grubu"),
                         pick(SpeedButtonGrup, "SpeedButtonGrup", &TFormAriza_Alt::Grup_Sec),
                         tanim(SpeedButtonGrupTanim, "SpeedButtonGrupTanim", "Ürün Grubu", "TFormMal_Grup")));
  row("Marka", pair(edit(DBEditUrun_Marka, "DBEditUrun_Marka", a, "Urun_Marka"),
                    pick(SpeedButtonMarka, "SpeedButtonMarka", &TFormAriza_Alt::Marka_Sec),
                    tanim(SpeedButtonMarkaTanim, "SpeedButtonMarkaTanim", "Marka/Model", "TFormMarkaModel")));
  row("Model", pair(edit(DBEditUrun_Model, "DBEditUrun_Model", a, "Urun_Model"),
                    pick(SpeedButtonModel, "SpeedButtonModel", &TFormAriza_Alt::Model_Sec)));
  row("Fat Tarihi / Fatura No", pair(date(DBDateEditFatura_Tar, "DBDateEditFatura_Tar", a, "Fatura_Tar", true),
                                     edit(DBEditFatura_No, "DBEditFatura_No", a, "Fatura_No", true)));
  // An unbound box: the line stores the supplier's number alone, and showSupplier fills in the
  // name read from Musteri.
  EditFirma_Adi = new QLineEdit(this);
  EditFirma_Adi->setObjectName(QStringLiteral("EditFirma_Adi"));
  EditFirma_Adi->setReadOnly(true);
  EditFirma_Adi->setFocusPolicy(Qt::ClickFocus);
  row("Sağ. Firma",
      pair(EditFirma_Adi, pick(SpeedButtonSaglayici, "SpeedButtonSaglayici", &TFormAriza_Alt::Saglayici_Sec)));
  row("A. Fat Tar. / A.Fat No", pair(date(DBDateEditA_Fatura_Tar, "DBDateEditA_Fatura_Tar", a, "A_Fatura_Tar", true),
                                     edit(DBEditA_Fatura_No, "DBEditA_Fatura_No", a, "A_Fatura_No", true)));
  row("Satış Fiyatı / Satis YTL", pair(edit(DBEditSat_Fiyat, "DBEditSat_Fiyat", a, "Sat_Fiyat", true),
                                       edit(DBEditSat_Dov, "DBEditSat_Dov", a, "Sat_Dov", true),
                                       edit(DBEditSat_TL, "DBEditSat_TL", a, "Sat_TL", true)));
  row("Alış Fiyat / Alış YTL", pair(edit(DBEditAlis_Fiyat, "DBEditAlis_Fiyat", a, "Alis_Fiyat", true),
                                    edit(DBEditAlis_Dov, "DBEditAlis_Dov", a, "Alis_Dov", true),
                                    edit(DBEditAlis_TL, "DBEditAlis_TL", a, "Alis_TL", true)));
  row2("Geliş Sebebi", memo(DBMemoAriza_Seb, "DBMemoAriza_Seb", "Ariza_Seb"));
  auto* uyari = new QHBoxLayout;
  uyari->addWidget(edit(DBEditGaranti_Suresi, "DBEditGaranti_Suresi", a, "Garanti_Suresi"), 1);
  uyari->addWidget(label("AY"));
  uyari->addWidget(date(DBDateEditGaran_Bitim, "DBDateEditGaran_Bitim", a, "Garan_Bitim_Tar", true), 2);
  uyari->addWidget(
      check(DBCheckBoxGaranti_Takibi, "DBCheckBoxGaranti_Takibi", "Uyarma Süresini Dikkate Al", "Garanti_TAkibi"));
  row("Uyarı Süresi", uyari);
  row2("Yapılan İşlem", memo(DBMemoSuan_Islem, "DBMemoSuan_Islem", "Suan_Islem"));
  row("İşlem Tarihi / Sonuç Tarihi", pair(date(DBDateEditIslem_Tarihi, "DBDateEditIslem_Tarihi", a, "Islem_Tarihi"),
                                          date(DBDateEditSonuc_Tar, "DBDateEditSonuc_Tar", a, "Sonuc_Tar")));
  row("", pair(check(DBCheckBoxAriza_Sevk, "DBCheckBoxAriza_Sevk", "Ürün Sevk Edildi", "Ariza_Sevk"),
               check(DBCheckBoxYapilan_Islem, "DBCheckBoxYapilan_Islem", "İşlem Bitti", "Yapilan_Islem")));
  row2("Açıklama", memo(DBMemoAciklama, "DBMemoAciklama", "Aciklama"));
  row2("Uyarılar", memo(DBMemoUyari, "DBMemoUyari", "Uyari_Cumlesi"));
  satir->setColumnStretch(1, 1);
  orta->addLayout(satir, 3);
  // The line's boxes in the order they are shown (the pairs above are made
  // in no fixed order).
  QWidget* sira[] = {DBEditMal_Adi,
                     DBEditAdet,
                     DBEditSeri_No,
                     DBEditUrun_Grubu,
                     DBEditUrun_Marka,
                     DBEditUrun_Model,
                     DBMemoAriza_Seb,
                     DBEditGaranti_Suresi,
                     DBCheckBoxGaranti_Takibi,
                     DBMemoSuan_Islem,
                     DBDateEditIslem_Tarihi,
                     DBDateEditSonuc_Tar,
                     DBCheckBoxAriza_Sevk,
                     DBCheckBoxYapilan_Islem,
                     DBMemoAciklama,
                     DBMemoUyari};
  // Each call places the second box right after the first, so the chain has to be linked from
  // front to back. A new box needs its place in the array, or Tab reaches it in the order it was
  // created.
  for (size_t i = 1; i < std::size(sira); ++i) setTabOrder(sira[i - 1], sira[i]);
  outer->addLayout(orta, 1);

  // The buttons.
  auto* alt = new QGridLayout;
  BtnYeni = namedButton(this, "BtnYeni", QStringLiteral("&Yeni (F8)"));
  BtnYeniServis = namedButton(this, "BtnYeniServis", QStringLiteral("Yeni Servis"));
  BtnKaydet = namedButton(this, "BtnKaydet", QStringLiteral("&Kaydet (F2)"));
  BtnDegistir = namedButton(this, "BtnDegistir", QStringLiteral("Değiştir (F7)"));
  BtnSil = namedButton(this, "BtnSil", QStringLiteral("&Sil (Ctrl+F10)"));
  BtnIptal = namedButton(this, "BtnIptal", QStringLiteral("&İptal (F3)"));
  BtnSaglayici = namedButton(this, "BtnSaglayici", QStringLiteral("Sağlayıcı Firma"));
  BtnDegisim = namedButton(this, "BtnDegisim", QStringLiteral("Ürün Değişim"));
  BtnDiger = namedButton(this, "BtnDiger", QStringLiteral("Diğer İşlemler"));
  BtnKapat = namedButton(this, "BtnKapat", QStringLiteral("&Kapat (Esc)"));
  int at = 0;
  for (QPushButton* b : {BtnYeni, BtnYeniServis, BtnKaydet, BtnDegistir, BtnSil, BtnIptal, BtnSaglayici, BtnDegisim,
                         BtnDiger, BtnKapat}) {
    // In a QDialog, Enter would otherwise press an auto-default button. Here Enter moves to the
    // next box through eventFilter.
    b->setAutoDefault(false);
    // Without focus on the button, a click leaves it in the box being typed, and commitFocused in
    // YeniClick and KaydetClick can still write that box's text.
    b->setFocusPolicy(Qt::NoFocus);
    // Six buttons to a row: index 5 (BtnIptal) ends row 0, index 6 (BtnSaglayici) starts row 1,
    // and index 9 (BtnKapat) lands in row 1, column 3.
    alt->addWidget(b, at / 6, at % 6);
    ++at;
  }
  outer->addLayout(alt);
  resize(1120, 780);
  setFixedSize(size());

  connect(DBMemoUyari, &QPlainTextEdit::textChanged, this, [this] { showWarning(); });
  // The signal fires on changes from now on, so the first colouring is done by hand.
  showWarning();
}

void TFormAriza_Alt::buildCommands() {
  keys_ = new CommandKeys(this);
  // Each button runs its command; the command answers its key only while
  // its button is enabled.
  const auto command = [this](QAction*& a, QPushButton* b, const char* name, const char* keys,
                              std::function<void()> run) {
    a = keys_->add(name, b->text().toUtf8().constData(), keys, std::move(run));
    // The action is the single switch: a click triggers it, and its changed signal carries the
    // enabled state back to the button. Buton_Enabled therefore sets these actions and not their
    // buttons, and a key and its button are on or off together.
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
  };
  command(Yeni1, BtnYeni, "Yeni1", "F8", [this] { YeniClick(); });
  command(Kaydet1, BtnKaydet, "Kaydet1", "F2", [this] { KaydetClick(); });
  command(Degistir1, BtnDegistir, "Degistir1", "F7", [this] { DegistirClick(); });
  command(Sil1, BtnSil, "Sil1", "Ctrl+F10", [this] { SilClick(); });
  command(Iptal1, BtnIptal, "Iptal1", "F3", [this] { IptalClick(); });
  command(Kapat1, BtnKapat, "Kapat1", "Esc", [this] { reject(); });
  connect(BtnYeniServis, &QPushButton::clicked, this,
          [this] { guard([this] { YeniServisClick(); }, ShowAs::Warning); });
  connect(BtnSaglayici, &QPushButton::clicked, this,
          [this] { guard([this] { SaglayiciFirmaClick(); }, ShowAs::Warning); });
  connect(BtnDegisim, &QPushButton::clicked, this, [this] { guard([this] { UrunDegisimClick(); }, ShowAs::Warning); });
  connect(BtnDiger, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const auto item = [this](QAction*& a, const char* name, const char* caption, std::function<void()> run) {
    // Menu commands have no key. The action is registered with keys_ and then shown in the popup
    // menu.
    a = keys_->add(name, caption, nullptr, std::move(run));
    PopupMenu1->addAction(a);
  };
  item(HizmetTakip1, "HizmetTakip1", "Hizmet Takip", [this] { openByName("TFormGAYAp_Islem", "Hizmet Takip", true); });
  item(AksesuarTakip1, "AksesuarTakip1", "Aksesuar Takip",
       [this] { openByName("TFormGAEmanetleri", "Aksesuar Takip", true); });
  item(ParcaTalep1, "ParcaTalep1", "Parça Talep/Değişim",
       [this] { openByName("TFormKll_Parcalar", "Parça Talep/Değişim", true); });
  item(AracTakip1, "AracTakip1", "Araç Takip", [this] { openByName("TFormArac_Kullanim", "Araç Takip", true); });
  item(DigerKayitlar1, "DigerKayitlar1", "Diğer Kayıtlar",
       [this] { openByName("TFormAriza_Giderleri", "Diğer Kayıtlar", true); });
  item(UrunIsTakibi1, "UrunIsTakibi1", "Ürün İş Takibi", [this] {
    if (windows::findOpen(QStringLiteral("TFormAriza_Rapor"))) return;
    WindowRequest r{QStringLiteral("TFormAriza_Rapor")};
    r.owner = this;
    r.askedBy = QStringLiteral("Ürün İş Takibi");
    const QVariantMap row = windows::pickRow(r);
    // The states are tested after the pick, because moving to another form while a header or a
    // line is typed would pull the list from under the typing. The picked row's Sira_No opens the
    // form, then its Kayit_no_1 finds the line on it.
    if (row.isEmpty() || form.TableAriza_Form.editing() || lineEditing()) return;
    if (!form.Kayit_Ac(row.value(QStringLiteral("Sira_No")).toLongLong())) return;
    const QVariant satir = row.value(QStringLiteral("Kayit_no_1"));
    if (!satir.isNull() && form.TableAriza_Alt.active()) form.TableAriza_Alt.locate(QStringLiteral("Kayit_no"), satir);
  });
  item(SeriNoArama1, "SeriNoArama1", "Seri Nosuna Göre Arama",
       [this] { arzSeriNoAra(this, form.islemTuru(), QStringLiteral("Seri Nosuna Göre Arama")); });
  item(CariOdeme1, "CariOdeme1", "Cari Yapısı ve Ödeme",
       [this] { openByName("TFormAriza_Odeme", "Cari Yapısı ve Ödeme", false); });
  item(DovizBilgileri1, "DovizBilgileri1", "Döviz Bilgileri", [this] {
    if (form.kayitNo() <= 0 || form.TableAriza_Form.editing()) return;
    // The rates are filled and read again before the window opens, so that it shows a complete
    // list. The totals are computed after the modal window closes, because the rates may have
    // changed in it.
    form.Kurlari_Doldur();
    form.TableAriza_Kur.requery();
    WindowRequest r{QStringLiteral("TFormislem_Kuru")};
    r.dataSource = &form.TableAriza_Kur;
    r.owner = this;
    r.showing = Showing::Modal;
    r.askedBy = QStringLiteral("Döviz Bilgileri");
    windows::exec(r);
    form.Toplamlari_Hesapla();
  });
  item(MusteriDetay1, "MusteriDetay1", "Müşteri Detay Bilgileri", [this] {
    const QString no = form.kayitNo() > 0 ? textOf(form.TableAriza_Form, QStringLiteral("Musteri_no")) : QString();
    if (no.isEmpty()) return;
    const qint64 adresNo = qint64(numberOf(form.TableAriza_Form, QStringLiteral("Adres_Kayit_No")));
    // With an address number the shared address list is moved to that row before the customer
    // window opens. Number 0 means the form has none, and the list stays where it is.
    if (adresNo > 0) {
      Dataset& adres = DataModule2->TableAdres;
      if (!adres.active()) adres.open();
      adres.locate(QStringLiteral("Kayit_no"), adresNo);
    }
    WindowRequest r{QStringLiteral("TFormMusteri_Modal_Ekle")};
    r.key = no;
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Musteri_No"));
    r.owner = this;
    r.showing = Showing::Modal;
    r.askedBy = QStringLiteral("Müşteri Detay Bilgileri");
    windows::exec(r);
  });
  item(ServisFormunaDon1, "ServisFormunaDon1", "Servis Formuna Dön", [this] { reject(); });
}

void TFormAriza_Alt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The lists may have moved between construction and showing, so the states are taken again. The
  // focus starts in the lines and not in the first box.
  updateStates();
  DBGridAriza_Alt->view()->setFocus();
}

// ---------------------------------------------------------------------------
// States

bool TFormAriza_Alt::lineEditing() const {
  // The test behind almost every command here: the picks run while it is true, the dispatch and
  // the exchange while it is false. A closed list counts as not being typed.
  const Dataset& a = form.TableAriza_Alt;
  return a.active() && a.editing();
}

// A completed form keeps its lines as they are.
bool TFormAriza_Alt::locked() const {
  // Completion is stored as the text "True". Anything else, an empty value included, leaves the
  // form open, and so does a closed or empty header list.
  const Dataset& h = form.TableAriza_Form;
  return h.active() && !h.isEmpty() && arzAltText(h, "Tamamlandi") == QLatin1String("True");
}

// The parameter browse is true while no line is typed. New, change, delete and close then work and
// save and cancel do not; with a line typed it is the other way round.
void TFormAriza_Alt::Buton_Enabled(bool browse) {
  // The actions are made in buildCommands; until then there is nothing to switch.
  if (!Yeni1) return;
  for (QAction* a : {Yeni1, Degistir1, Sil1, Kapat1}) a->setEnabled(browse);
  for (QWidget* w : {static_cast<QWidget*>(BtnSaglayici), static_cast<QWidget*>(BtnDegisim),
                     static_cast<QWidget*>(BtnYeniServis), static_cast<QWidget*>(DBGridAriza_Alt)})
    w->setEnabled(browse);
  for (QAction* a : {Kaydet1, Iptal1}) a->setEnabled(!browse);
  for (QToolButton* b : {SpeedButtonUrun, SpeedButtonPersonel, SpeedButtonSaglayici, SpeedButtonSeri})
    b->setEnabled(!browse);
  // The staff of a line need the line saved.
  const bool inserting = form.TableAriza_Alt.active() && form.TableAriza_Alt.state() == DatasetState::Insert;
  // Changing a saved line leaves these enabled, as it already has its number. A line still being
  // inserted has none that staff rows could refer to.
  for (QPushButton* b : {BtnPersEkle, BtnPersDegistir, BtnPersSil}) b->setEnabled(!inserting);
  const Dataset& h = form.TableAriza_Form;
  // The customer can be picked while the header is new. On a saved form the button stays off.
  SpeedButtonMusteri->setEnabled(h.active() && h.state() == DatasetState::Insert);
  // The other windows (and "Servis Formuna Dön") wait for what is typed.
  BtnDiger->setEnabled(browse && !(h.active() && h.editing()));
}

void TFormAriza_Alt::updateStates() {
  if (!lineEditing()) seriDenetlenen_.clear();
  Buton_Enabled(!lineEditing());
  // This runs one query for the supplier's name on each call, also after each single field change,
  // so other work added to updateStates runs just as often.
  showSupplier();
}

void TFormAriza_Alt::showSupplier() {
  if (EditFirma_Adi) EditFirma_Adi->setText(Firma_Adi());
}

// The warnings stand out while there are any.
void TFormAriza_Alt::showWarning() {
  const bool any = !DBMemoUyari->toPlainText().isEmpty();
  QPalette p = DBMemoUyari->palette();
  // With no warning the background comes from the window's palette, not from the memo's own, which
  // may still be red from the previous line.
  p.setColor(QPalette::Base, any ? QColor(Qt::red) : palette().color(QPalette::Base));
  p.setColor(QPalette::Text, any ? QColor(Qt::white) : QColor(Qt::black));
  DBMemoUyari->setPalette(p);
}

// Turns the supplier's number on the current line into a name. The result is empty when there is
// no line, no number or no customer with that number; SaglayiciFirmaClick relies on this and
// refuses the dispatch in all three cases.
QString TFormAriza_Alt::Firma_Adi() const {
  const Dataset& a = form.TableAriza_Alt;
  if (!a.active() || a.isEmpty()) return {};
  const QString no = arzAltText(a, "Saglayici_Firma");
  if (no.isEmpty()) return {};
  return form.connection()
      .scalar(QStringLiteral("Select Ad From Musteri Where Musteri_No=:n"), {{QStringLiteral("n"), no}})
      .toString();
}

// ---------------------------------------------------------------------------
// The commands

void TFormAriza_Alt::YeniClick() {
  Dataset& h = form.TableAriza_Form;
  Dataset& a = form.TableAriza_Alt;
  // The focused box has not yet written its text into the list. Committing it first means a header
  // post below saves what was typed last.
  DataControl::commitFocused();
  if (lineEditing()) return;
  if (!h.active()) form.Turu_Ac();
  if (h.isEmpty() || h.editing()) {
    // No form yet: one for the customer picked now (it stays pending when
    // none is picked).
    if (!h.editing()) h.append();
    // The customer is asked for just when the header has none. Giving up the pick returns with the
    // header still in insert, so the next "Yeni" continues with it.
    if (textOf(h, QStringLiteral("Musteri_no")).trimmed().isEmpty() && !Musteri_Sec()) return;
    // The header is saved before the line is appended, because the line belongs to the form
    // through the form's number.
    h.post();
  }
  a.append();
  Buton_Enabled(false);
  if (isVisible()) DBEditMal_Adi->setFocus();
}

// Starts a new form, unlike YeniClick, which adds a line to the current one. The header has to be
// in editing before the customer pick, since Musteri_Sec refuses otherwise; when no customer is
// chosen it is cancelled and no form is left behind.
void TFormAriza_Alt::YeniServisClick() {
  Dataset& h = form.TableAriza_Form;
  if (lineEditing()) return;
  if (!h.active()) form.Turu_Ac();
  if (!h.editing()) h.append();
  if (!Musteri_Sec()) {
    h.cancel();
    return;
  }
  h.post();
  form.TableAriza_Alt.append();
  Buton_Enabled(false);
  if (isVisible()) DBEditMal_Adi->setFocus();
}

void TFormAriza_Alt::KaydetClick() {
  Dataset& a = form.TableAriza_Alt;
  // Writes the focused box into the line before the required fields are tested. Otherwise a reason
  // typed just before F2 would still count as missing.
  DataControl::commitFocused();
  if (!lineEditing()) return;
  const auto refuse = [this](const QString& text, const QString& caption, QWidget* box) {
    {
      // The keeper lives in its own block so that it is finished before the focus goes to the box
      // in question. The box gets the focus last.
      const dialogs::FocusKeeper keep(this);
      dialogs::warning(text, caption);
    }
    if (isVisible()) box->setFocus();
  };
  if (arzAltEmpty(a, "Mal_Adi")) {
    refuse(QStringLiteral("Lütfen Arıza Malı Belirtiniz...!"), QStringLiteral("Mal Adı Eksik"), DBEditMal_Adi);
    return;
  }
  if (arzAltEmpty(a, "Ariza_Seb")) {
    refuse(QStringLiteral("Lütfen Geliş Sebebini Belirtiniz...!"), QStringLiteral("Geliş Sebebi Eksik"),
           DBMemoAriza_Seb);
    return;
  }
  Connection& c = form.connection();
  // The line and its counterpart on the outgoing form are saved together: if the update fails, the
  // posted line is not committed either.
  Transaction t(c);
  a.post();
  // What was done goes to the item's line on the outgoing form, when it was
  // sent on.
  const QString yapilan = arzAltText(a, "Yapilan_Islem");
  if (!yapilan.isEmpty())
    c.exec(QStringLiteral("Update Ariza_Alt Set Yapilan_Islem=:Yapilan_Islem, Sonuc_Tar=:Sonuc_Tar Where "
                          "Gelis_Form=:Satir And Sira_No In (Select Kayit_no From Ariza_Form Where Gelis_Form=:Form "
                          "And Islem_Turu=:Islem_Turu)"),
           {{QStringLiteral("Yapilan_Islem"), yapilan},
            {QStringLiteral("Sonuc_Tar"), a.field(QStringLiteral("Sonuc_Tar")).value()},
            {QStringLiteral("Satir"), valueOf(a, QStringLiteral("Kayit_no")).toDouble()},
            {QStringLiteral("Form"), double(form.kayitNo())},
            {QStringLiteral("Islem_Turu"), Islem_Giden_Ariza_Formu}});
  t.commit();
  Buton_Enabled(true);
  if (isVisible()) DBGridAriza_Alt->view()->setFocus();
}

void TFormAriza_Alt::DegistirClick() {
  Dataset& a = form.TableAriza_Alt;
  // With no line, a line already typed or a completed form, the command quietly does nothing.
  if (!a.active() || a.isEmpty() || a.editing() || locked()) return;
  a.edit();
  Buton_Enabled(false);
  if (isVisible()) DBEditMal_Adi->setFocus();
}

void TFormAriza_Alt::SilClick() {
  Dataset& a = form.TableAriza_Alt;
  if (!a.active() || a.isEmpty() || a.editing() || locked()) return;
  {
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
      return;
  }
  // Reached after a yes alone. The change shown in the grid comes from the list itself, whose
  // events also refresh the buttons.
  a.deleteRecord();
}

void TFormAriza_Alt::IptalClick() {
  Dataset& a = form.TableAriza_Alt;
  // Cancelling drops a new line altogether and puts a changed one back to its stored values.
  if (lineEditing()) a.cancel();
  Buton_Enabled(true);
  if (isVisible()) DBGridAriza_Alt->view()->setFocus();
}

// Closing gives up a line still typed (the repair window's list never stays
// in editing behind a closed window).
void TFormAriza_Alt::done(int result) {
  // QDialog's accept and reject both end in done, so this one place covers Esc, the close box,
  // "Servis Formuna Dön" and the accept of the dispatch.
  if (lineEditing()) guard([this] { form.TableAriza_Alt.cancel(); });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// The picks

// A value a pick chose goes into the line only while it is typed.
void TFormAriza_Alt::pickInto(const char* field, const QString& value) {
  // Null and empty differ here: a null text means nothing was picked and is dropped, while an
  // empty but non-null text is written and clears the field.
  if (!lineEditing() || value.isNull()) return;
  form.TableAriza_Alt.field(QLatin1String(field)).setValue(value);
}

void TFormAriza_Alt::Urun_Sec() {
  if (!lineEditing()) return;
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = QStringLiteral("Ürün Ara");
  r.askedBy = QStringLiteral("Ürün Adı");
  r.dataField = QStringLiteral("Mal_Adi");
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Ürün Adı"));
  // The list offers stock cards whose code has a Stok_Detay row with this form's customer in
  // Aciklama13. With no such row it comes up empty.
  r.extra.insert(QStringLiteral("sql"),
                 QStringLiteral("Select Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Model, Garanti_Suresi From Stok Where "
                                "Mal_Kodu Is Not Null And Mal_Kodu In (Select Mal_Kodu From Stok_Detay Where Mal_Kodu "
                                "Is Not Null And Aciklama13=:Musteri_no) Order By Mal_Adi, Mal_Kodu"));
  r.extra.insert(QStringLiteral("params"), QVariantMap{{QStringLiteral("Musteri_no"),
                                                        textOf(form.TableAriza_Form, QStringLiteral("Musteri_no"))}});
  QVariant chosen;
  // An accepted window may still hand back no row, so the result must be a map before it is read.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  const QVariantMap row = chosen.toMap();
  // The modal window runs its own event loop, in which the line may have been saved or cancelled.
  // Writing into it then would fail or change a line nobody is typing.
  if (!lineEditing()) return;
  Dataset& a = form.TableAriza_Alt;
  a.field(QStringLiteral("Mal_Kodu")).setValue(arzAltRow(row, "Mal_Kodu"));
  a.field(QStringLiteral("Mal_Adi")).setValue(arzAltRow(row, "Mal_Adi"));
  a.field(QStringLiteral("Urun_Grubu")).setValue(arzAltRow(row, "Mal_Grubu"));
  a.field(QStringLiteral("Urun_Marka")).setValue(arzAltRow(row, "Marka"));
  a.field(QStringLiteral("Urun_Model")).setValue(arzAltRow(row, "Model"));
  a.field(QStringLiteral("Garanti_Suresi")).setValue(row.value(QStringLiteral("Garanti_Suresi")).toDouble());
}

void TFormAriza_Alt::Seri_Sec() {
  if (!lineEditing()) return;
  Seri_Satis_Bul(form, this);
  // The lookup may have set the supplier's number, so the name is read again before the focus
  // moves on to the reason for the visit.
  showSupplier();
  if (isVisible()) DBMemoAriza_Seb->setFocus();
}

void TFormAriza_Alt::Personel_Sec() {
  if (!lineEditing()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  if (row.isEmpty() || !lineEditing()) return;
  Dataset& a = form.TableAriza_Alt;
  // The staff code and both names are written together, so the names shown always belong to the
  // stored code.
  a.field(QStringLiteral("Personel")).setValue(arzAltRow(row, "Eleman_Kodu"));
  a.field(QStringLiteral("Personel_Ad")).setValue(arzAltRow(row, "Eleman_Adi"));
  a.field(QStringLiteral("Personel_Soyad")).setValue(arzAltRow(row, "Eleman_Soyadi"));
}

void TFormAriza_Alt::Saglayici_Sec() {
  if (!lineEditing()) return;
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Sağ. Firma");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  // The customer number alone goes into the line. A row without Musteri_No gives a null text,
  // which pickInto ignores, and the name shown next is then still the old one.
  pickInto("Saglayici_Firma", chosen.toMap().value(QStringLiteral("Musteri_No")).toString());
  showSupplier();
}

// Returns true when a row was picked and the model accepted it into the header. YeniClick and
// YeniServisClick save the header on that answer, so a false must stop them.
bool TFormAriza_Alt::Musteri_Sec() {
  Dataset& h = form.TableAriza_Form;
  if (!h.active() || !h.editing()) return false;
  WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
  r.owner = this;
  r.askedBy = QStringLiteral("Müşteri Ara");
  const QVariantMap row = windows::pickRow(r);
  return !row.isEmpty() && form.Musteri_Doldur(row);
}

// This pick and the two below it return an empty optional when nothing was chosen. The list may be
// opened in browse as well, but pickInto then drops the value.
void TFormAriza_Alt::Grup_Sec() {
  if (const auto v = arzGrupSec(this, QStringLiteral("Ürün Grubu"))) pickInto("Urun_Grubu", *v);
}

void TFormAriza_Alt::Marka_Sec() {
  if (const auto v = arzMarkaSec(this)) pickInto("Urun_Marka", *v);
}

void TFormAriza_Alt::Model_Sec() {
  if (const auto v = arzModelSec(this)) pickInto("Urun_Model", *v);
}

// ---------------------------------------------------------------------------
// The staff of the line

void TFormAriza_Alt::Pers_Ekle() {
  Dataset& p = form.TableAriza_Alt_Pers;
  // A line still in insert has no stored number for the staff row to hang on, which is the same
  // rule that turns off the buttons.
  if (form.TableAriza_Alt.isEmpty() || form.TableAriza_Alt.state() == DatasetState::Insert || !p.active()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  if (row.isEmpty()) return;
  // The row is appended after the pick, so giving up the pick leaves no half-filled staff row
  // behind.
  p.append();
  p.field(QStringLiteral("PErsonel_Alt_No")).setValue(arzAltRow(row, "Eleman_Kodu"));
  p.field(QStringLiteral("PErsonel_Alt_Adi")).setValue(arzAltRow(row, "Eleman_Adi"));
  p.field(QStringLiteral("PErsonel_Alt_Soyadi")).setValue(arzAltRow(row, "Eleman_Soyadi"));
  p.post();
}

void TFormAriza_Alt::Pers_Degistir() {
  Dataset& p = form.TableAriza_Alt_Pers;
  if (!p.active() || p.isEmpty() || p.editing()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  if (row.isEmpty()) return;
  // Editing begins once a person was chosen, so an abandoned pick leaves the staff row untouched.
  EditScope scope(p);
  p.field(QStringLiteral("PErsonel_Alt_No")).setValue(arzAltRow(row, "Eleman_Kodu"));
  p.field(QStringLiteral("PErsonel_Alt_Adi")).setValue(arzAltRow(row, "Eleman_Adi"));
  p.field(QStringLiteral("PErsonel_Alt_Soyadi")).setValue(arzAltRow(row, "Eleman_Soyadi"));
  scope.post();
}

void TFormAriza_Alt::Pers_Sil() {
  Dataset& p = form.TableAriza_Alt_Pers;
  if (!p.active() || p.isEmpty() || p.editing()) return;
  {
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Silme")) != dialogs::Answer::Yes)
      return;
  }
  p.deleteRecord();
}

// ---------------------------------------------------------------------------
// The dispatch to the supplier

void TFormAriza_Alt::SaglayiciFirmaClick() {
  Dataset& a = form.TableAriza_Alt;
  // The dispatch works with stored numbers and values, so header and line must both be saved
  // first.
  if (lineEditing() || form.TableAriza_Form.editing() || form.kayitNo() <= 0 || !a.active() || a.isEmpty()) return;
  {
    const dialogs::FocusKeeper keep(this);
    if (Firma_Adi().isEmpty()) {
      dialogs::warning(QStringLiteral("Sağlayıcı Firma Adını Belirtmeden Sevk İşlemini Yapamazsınız...?"),
                       QStringLiteral("Sağlayıcı Firma"));
      return;
    }
    if (dialogs::question(QStringLiteral("Aktif Arizalı Malı Sağlayıcı Firmaya Göndermek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Arızalı Mal")) != dialogs::Answer::Yes)
      return;
  }
  qint64 giden = 0;
  try {
    // Sevk_Et returns the outgoing form's number, whether it made that form now or found it from
    // an earlier dispatch.
    giden = Sevk_Et();
  } catch (...) {
    // The dispatch was taken back whole (also when the commit itself
    // failed, after the line was written): the lists are read again so
    // they show what is stored.
    const QVariant satir = a.active() ? valueOf(a, QStringLiteral("Kayit_no")) : QVariant();
    // Both numbers are noted before the lists are read again, since a requery loses the position.
    const qint64 kayit = form.kayitNo();
    // Only the dispatch's own failure is told; the lists stay as they are
    // when they cannot be read either.
    try {
      // A list cannot be read again sensibly while it is being edited: the failed save of the line
      // may have left it so, and cancelling drops the value that was not stored.
      for (Dataset* d : {&form.TableAriza_Alt, &form.TableAriza_Form})
        if (d->active() && d->editing()) d->cancel();
      Dataset& h = form.TableAriza_Form;
      if (h.active()) {
        // The header is read and positioned first, because the lines belong to the form it stands
        // on.
        h.requery();
        h.locate(QStringLiteral("Kayit_no"), kayit);
      }
      if (a.active()) {
        a.requery();
        if (satir.isValid() && !satir.isNull()) a.locate(QStringLiteral("Kayit_no"), satir);
      }
    } catch (...) {
    }
    // The same exception goes on to the guard around the button, which tells the user.
    throw;
  }
  {
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Giden Arıza Formuna Gitmek İstediğinize Eminmisiniz...!"),
                          QStringLiteral("Giden Arıza Formu")) != dialogs::Answer::Yes)
      return;
  }
  // The tracking window steps aside first: modal, it would stand in front of
  // the outgoing window and keep it from being used.
  accept();
  // The outgoing window stands on the form the item went with; an open one
  // is brought to the front by its factory.
  WindowRequest r{QStringLiteral("TFormGiden_Ariza_Form")};
  r.kind = Islem_Giden_Ariza_Formu;
  r.key = giden;
  r.askedBy = QStringLiteral("Giden Arıza Formu");
  // No owner is set in the request, since this window has just been closed by accept.
  windows::open(r);
}

qint64 TFormAriza_Alt::Sevk_Et() {
  Dataset& h = form.TableAriza_Form;
  Dataset& a = form.TableAriza_Alt;
  Connection& c = form.connection();
  const qint64 gelisForm = form.kayitNo();
  const double gelisSatir = valueOf(a, QStringLiteral("Kayit_no")).toDouble();
  const QString saglayici = arzAltText(a, "Saglayici_Firma");

  Transaction t(c);
  // The lock comes before the search for the form. A second workstation waits here and then finds
  // the form the first one made; searching first, both would find none and insert two.
  c.lockKeys(kArzAltSevkLockSpace, {QString::number(gelisForm)});
  const SqlParams formuBul{{QStringLiteral("Gelis_Form"), double(gelisForm)},
                           {QStringLiteral("Islem_Turu"), Islem_Giden_Ariza_Formu}};
  const QString formuBulSql = QStringLiteral(
      "Select Kayit_no From Ariza_Form Where Gelis_Form=:Gelis_Form And Islem_Turu=:Islem_Turu Order By Kayit_no Limit "
      "1");
  // No row reads as 0, which means this is the first item sent from the form. With several rows
  // the lowest number wins, so repeated dispatches agree on one form.
  qint64 giden = c.scalar(formuBulSql, formuBul).toLongLong();
  if (giden <= 0) {
    // The outgoing form: the supplier's, in the incoming form's charge
    // currency at the incoming form's own rate (else today's), so its fee
    // converts from its first save on.
    QString para = arzAltText(h, "Servis_Ucr_Doviz");
    if (para.isEmpty()) para = Yerel_Para_Kodu;
    double kur =
        c.scalar(QStringLiteral("Select Kur From Ariza_Kur Where Islem_no=:n And Kisaltma=:k Order By Kayit_No "
                                "Limit 1"),
                 {{QStringLiteral("n"), gelisForm}, {QStringLiteral("k"), para}})
            .toDouble();
    // A missing rate row reads as 0. Written as !(kur > 0), the test also catches a negative rate
    // and one that is not a number.
    if (!(kur > 0)) {
      if (para == Yerel_Para_Kodu) {
        kur = 1;
      } else {
        const RateConversion r = DataModule2->Doviz_Cevir(Yerel_Para_Kodu, para, 1);
        // A failed conversion gives 0 and is left to the next test. For a form in USD without a
        // rate row, kur goes from 0 to the converted amount of 1, or stays 0 and the dispatch is
        // refused.
        kur = r.ok() ? r.amount : 0;
      }
    }
    // The refusal comes before the first insert, so nothing has been written when it throws.
    if (!(kur > 0))
      throw UserError(QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"),
                      QStringLiteral("Kur Giriş Hatası"));
    QString carKod;
    double vade = 0;
    {
      // Reads the supplier's account code and payment term in days. Without a row the code stays
      // empty and the term 0, which makes the due date today. The query is handed back to the
      // connection once read.
      QSqlQuery& q = c.run(QStringLiteral("Select Cari_Kod, Vade_Opsiyon From Musteri Where Musteri_No=:n"),
                           {{QStringLiteral("n"), saglayici}});
      if (q.next()) {
        carKod = q.value(0).toString();
        vade = q.value(1).toDouble();
      }
      c.release(q);
    }
    // Today at midnight, so the stored dates carry no time of day.
    const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
    // The two similar columns differ: Car_Kod receives the supplier's account code, Cari_Kod a
    // provisional number. Both fees share one currency and one rate. A term of 30 days puts the
    // due date 30 days after today, and a fractional term is rounded to whole days.
    c.exec(
        QStringLiteral("Insert Into Ariza_Form (Islem_Turu, Tarih, Musteri_no, Car_Kod, Cari_Kod, Gelis_Form, "
                       "Servis_Ucr_Doviz, Pesinat_Ucr_Doviz, Servis_Ucr_Kur, Pesinat_Ucr_Kur, Kalan_Vade_Tar) Values "
                       "(:Islem_Turu, :Tarih, :Musteri_no, :Car_Kod, :Cari_Kod, :Gelis_Form, :Servis_Ucr_Doviz, "
                       ":Pesinat_Ucr_Doviz, :Servis_Ucr_Kur, :Pesinat_Ucr_Kur, :Kalan_Vade_Tar)"),
        {{QStringLiteral("Islem_Turu"), Islem_Giden_Ariza_Formu},
         {QStringLiteral("Tarih"), bugun},
         {QStringLiteral("Musteri_no"), saglayici},
         {QStringLiteral("Car_Kod"), carKod},
         {QStringLiteral("Cari_Kod"), provisionalNumber()},
         {QStringLiteral("Gelis_Form"), double(gelisForm)},
         {QStringLiteral("Servis_Ucr_Doviz"), para},
         {QStringLiteral("Pesinat_Ucr_Doviz"), para},
         {QStringLiteral("Servis_Ucr_Kur"), kur},
         {QStringLiteral("Pesinat_Ucr_Kur"), kur},
         {QStringLiteral("Kalan_Vade_Tar"), bugun.addDays(qRound(vade))}});
    // The insert returns no number, so the first search is repeated. The lock is still held, so
    // the row it finds is the one just inserted.
    giden = c.scalar(formuBulSql, formuBul).toLongLong();
  }

  // The item's line on it.
  const QVariant satir =
      c.scalar(QStringLiteral("Select Kayit_no From Ariza_Alt Where Sira_No=:Sira_No And Gelis_Form=:Gelis_Form"),
               {{QStringLiteral("Sira_No"), giden}, {QStringLiteral("Gelis_Form"), gelisSatir}});
  // No row means this item is not on the outgoing form yet. An existing row is left as it is.
  if (!satir.isValid() || satir.isNull()) {
    const auto value = [&a](const char* name) { return a.field(QLatin1String(name)).value(); };
    // The new line is built from the stored incoming one, but its Fatura_Tar and Fatura_No come
    // from A_Fatura_Tar and A_Fatura_No, not from the columns of the same name. Prices are copied
    // from the purchase side (Alis), and no sale price goes along.
    c.exec(
        QStringLiteral("Insert Into Ariza_Alt (Sira_No, Mal_Kodu, Mal_Adi, Seri_No, Ariza_Seb, Personel, Alis_Fiyat, "
                       "Alis_TL, Alis_Dov, Saglayici_Firma, Musteri_Kod, Fatura_Tar, Fatura_No, Islem_Tarihi, "
                       "Islem_Turu, Gelis_Form, Adet) Values (:Sira_No, :Mal_Kodu, :Mal_Adi, :Seri_No, :Ariza_Seb, "
                       ":Personel, :Alis_Fiyat, :Alis_TL, :Alis_Dov, :Saglayici_Firma, :Musteri_Kod, :Fatura_Tar, "
                       ":Fatura_No, :Islem_Tarihi, :Islem_Turu, :Gelis_Form, :Adet)"),
        {{QStringLiteral("Sira_No"), giden},
         {QStringLiteral("Mal_Kodu"), value("Mal_Kodu")},
         {QStringLiteral("Mal_Adi"), value("Mal_Adi")},
         {QStringLiteral("Seri_No"), value("Seri_No")},
         {QStringLiteral("Ariza_Seb"), value("Ariza_Seb")},
         {QStringLiteral("Personel"), value("Personel")},
         {QStringLiteral("Alis_Fiyat"), value("Alis_Fiyat")},
         {QStringLiteral("Alis_TL"), value("Alis_TL")},
         {QStringLiteral("Alis_Dov"), value("Alis_Dov")},
         {QStringLiteral("Saglayici_Firma"), saglayici},
         {QStringLiteral("Musteri_Kod"), value("Musteri_Kod")},
         {QStringLiteral("Fatura_Tar"), value("A_Fatura_Tar")},
         {QStringLiteral("Fatura_No"), value("A_Fatura_No")},
         {QStringLiteral("Islem_Tarihi"), QDateTime(QDate::currentDate(), QTime(0, 0))},
         {QStringLiteral("Islem_Turu"), Islem_Giden_Ariza_Formu},
         {QStringLiteral("Gelis_Form"), gelisSatir},
         {QStringLiteral("Adet"), value("Adet")}});
  }

  // The item says where it is now: through the form's line, so its rules
  // run as for any save of the line.
  {
    // This edit belongs to the same transaction, so the item does not say it was sent unless the
    // outgoing form and line are stored as well.
    EditScope scope(a);
    a.field(QStringLiteral("Suan_Islem")).setValue(QStringLiteral("Sağlayıcı Firmaya Gönderildi"));
    scope.post();
  }
  t.commit();
  // The parameter takes effect when the list is opened, so it is closed, given the incoming form's
  // number and opened again. This follows the commit, so it shows what was stored.
  TableGiden_Ariza.close();
  TableGiden_Ariza.setParam(QStringLiteral("Gelis_Form"), double(gelisForm));
  TableGiden_Ariza.open();
  return giden;
}

// ---------------------------------------------------------------------------
// The serial exchange

void TFormAriza_Alt::UrunDegisimClick() {
  Dataset& a = form.TableAriza_Alt;
  Dataset& h = form.TableAriza_Form;
  if (lineEditing() || !a.active() || a.isEmpty() || form.kayitNo() <= 0) return;
  // The exchange needs a line that carries a sale currency; without one the user is told and the
  // exchange window is not opened.
  if (arzAltEmpty(a, "Sat_Dov")) {
    const dialogs::FocusKeeper keep(this);
    dialogs::information(QStringLiteral("Seçili Seri Numaralı Ürün İçin Değişim Yapamazsınız...!"),
                         QStringLiteral("Ürün Değişimi"));
    return;
  }
  // The exchange works on this line of this form, as its window reads it
  // (service/Seri_Degisim.h): the line's key, the form's Kayit_no, and the
  // four values it shows.
  WindowRequest r{QStringLiteral("TFormSeri_Degisim")};
  r.owner = this;
  r.showing = Showing::Modal;
  // The key is the line's number, while Sira_No below carries the form's.
  r.key = valueOf(a, QStringLiteral("Kayit_no"));
  r.askedBy = QStringLiteral("Ürün Değişim");
  r.extra.insert(QStringLiteral("Sira_No"), form.kayitNo());
  r.extra.insert(QStringLiteral("Mal_Kodu"), arzAltText(a, "Mal_Kodu"));
  r.extra.insert(QStringLiteral("Mal_Adi"), arzAltText(a, "Mal_Adi"));
  r.extra.insert(QStringLiteral("Seri_No"), arzAltText(a, "Seri_No"));
  r.extra.insert(QStringLiteral("Car_Kod"), arzAltText(h, "Car_Kod"));
  windows::exec(r);
  // The exchange may have changed the line: shown as it is stored.
  if (!lineEditing()) {
    // The number is read before the requery and used to return to the same line, because reading
    // the list again loses the position.
    const QVariant key = valueOf(a, QStringLiteral("Kayit_no"));
    a.requery();
    a.locate(QStringLiteral("Kayit_no"), key);
  }
}

// ---------------------------------------------------------------------------
// Sub-windows and keys

void TFormAriza_Alt::openByName(const char* windowClass, const char* askedBy, bool needsForm) {
  // Windows that work on a stored form pass needsForm and are not opened while there is no form
  // number. "Cari Yapısı ve Ödeme" passes false and opens without one.
  if (needsForm && form.kayitNo() <= 0) return;
  arzAltPencereAc(this, form.islemTuru(), windowClass, askedBy);
}

// Qt first offers a key as ShortcutOverride and then as KeyPress, so both are answered here in the
// same way. The order of the tests counts: the special cases come before the general command
// lookup. Esc is swallowed while "Kapat" is off, because QDialog would otherwise close on it by
// itself and the typed line would be lost.
bool TFormAriza_Alt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // The filter sits on the window and on its children, so the same key may pass through more than
  // once. Without a receiver the event goes on untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+Delete in the lines: nothing on a completed form, else "Sil".
  if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier &&
      (focus == DBGridAriza_Alt || DBGridAriza_Alt->isAncestorOf(focus)))
    return CommandKeys::take(event, [this] {
      // SilClick tests locked as well; the key is taken either way, so Ctrl+Delete does not reach
      // the grid on a completed form.
      if (!locked()) guard([this] { SilClick(); }, ShowAs::Warning);
    });
  // Ctrl+Delete on the service group empties it.
  if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier &&
      (focus == DBComboBoxServis_Grubu || DBComboBoxServis_Grubu->isAncestorOf(focus)))
    return CommandKeys::take(event, [this] { guard([this] { Servis_Grubu_Yaz(QString()); }, ShowAs::Warning); });
  // Esc closes only while "Kapat" may.
  if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !Kapat1->isEnabled())
    return CommandKeys::take(event, [] {});
  // Enter moves to the next control (a memo keeps it for its lines, the
  // grids for their rows).
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !qobject_cast<QPlainTextEdit*>(focus) &&
      !qobject_cast<QPlainTextEdit*>(focus->parentWidget()) && !qobject_cast<QAbstractItemView*>(focus) &&
      !qobject_cast<QAbstractItemView*>(focus->parentWidget()))
    return CommandKeys::take(event, [focus] {
      // Enter is turned into a Tab sent to the focused control, so it follows the same tab order
      // that buildControls sets up, and leaving the serial box this way also starts its check.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(focus, &tab);
    });
  if (Giris_Tusu(this, focus, key)) return true;
  // What is left is matched against the registered commands, such as F8 or F2.
  return CommandKeys::answer(event, keys_->action(key));
}

// The service group of the header: with the header being typed it goes in
// with it; on a saved form (no line typed, not completed) it is saved at
// once. The list shows what the header holds afterwards.
void TFormAriza_Alt::Servis_Grubu_Yaz(const QString& grup) {
  Dataset& h = form.TableAriza_Form;
  // Puts the list back on the header's stored or typed group. The user's choice is already visible
  // in the box, so each way out has to call this, or a refused choice would stay on show.
  const auto show = [this, &h] {
    const QString now = h.active() && !h.isEmpty() ? arzAltText(h, "Servis_Grubu") : QString();
    DBComboBoxServis_Grubu->setCurrentIndex(DBComboBoxServis_Grubu->findText(now));
  };
  // Refused without a header, while a line is typed, or on a completed form. A completed header
  // that is itself being typed still takes the value.
  if (!h.active() || (h.isEmpty() && !h.editing()) || lineEditing() || (!h.editing() && locked())) {
    show();
    return;
  }
  // An empty text becomes a null value, so Ctrl+Delete empties the column instead of storing an
  // empty string.
  const QVariant value = grup.isEmpty() ? QVariant() : QVariant(grup);
  // The value joins the header being typed and is stored or dropped with it; no save happens here.
  if (h.editing()) {
    h.field(QStringLiteral("Servis_Grubu")).setValue(value);
  } else {
    try {
      EditScope scope(h);
      h.field(QStringLiteral("Servis_Grubu")).setValue(value);
      scope.post();
    } catch (...) {
      // The list returns to the old group before the error goes on to the caller's guard, so the
      // box does not show a group that was not saved.
      show();
      throw;
    }
  }
  show();
}

// The group and the brand definitions, as the main menu opens them: the
// open one comes to the front, else one is made and shown.
void TFormAriza_Alt::Tanim_Ac(const QString& windowClass) {
  // An open definition window is reused, so a second click does not make another one.
  if (windows::bringToFront(windowClass)) return;
  WindowRequest r{windowClass};
  r.owner = this;
  r.showing = Showing::Separate;
  r.askedBy =
      windowClass == QLatin1String("TFormMal_Grup") ? QStringLiteral("Ürün Grubu") : QStringLiteral("Marka/Model");
  windows::open(r);
}

// Registers how the window is made under its name. The factory gives no window when neither the
// owner nor an open repair window supplies a repair model, since the constructor needs one by
// reference.
void registerAriza_AltWindows() {
  // Over the repair window that owns the request or, when the shell opens
  // it after "Gelen Arızalar", over the open repair window.
  windows::registerWindow(QStringLiteral("TFormAriza_Alt"), [](const WindowRequest& request) -> QWidget* {
    QWidget* owner = request.owner;
    Ariza_Formu* form = arizaFormu(owner);
    if (!form) {
      // The owner is replaced along with the model, so the window's parent is the repair window
      // whose lists it edits.
      owner = windows::findOpen(QStringLiteral("TFormAriza_Form"));
      form = arizaFormu(owner);
    }
    if (!form) return nullptr;
    return new TFormAriza_Alt(*form, owner);
  });
}
