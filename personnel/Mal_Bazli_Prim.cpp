/*
 * Edits bonus schemes and the rules under them, and fills rules in bulk from the item and district
 * lists. The scheme table leads: the rules query takes its Prim_Adi from the current scheme, so
 * moving to another scheme changes which rules are shown. Both tables tell Buton_Durumu about
 * their changes, and it lets either a scheme or a rule be edited while the rest of the window
 * waits. The constructor only builds and wires; the tables are opened at the first show. Bulk
 * writing and the cascade delete go to the database in a transaction, past the rules dataset,
 * which is therefore requeried afterwards. The scheme picker works on this window's own scheme
 * dataset, and the report reads its rows afresh from the database.
 */
#include "personnel/Mal_Bazli_Prim.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// Points to the window made last; a closing window clears it only if it is still the one pointed
// to.
TFormMal_Bazli_Prim* FormMal_Bazli_Prim = nullptr;

namespace {

// This is a stored value as well as a caption: it goes into Fiyat_Turu and Fiyat, so rewording it
// would no longer match the rows already written.
const QString kMalPrimSatisFiyati = QStringLiteral("Satış Fiyatı");
const QString kMalPrimSablon = QStringLiteral("Mal_Bazli_Prim");

// The rule's amounts and rates, shown in the company's price format.
const char* const kMalPrimSayilar[] = {"Alt_Prim",    "Alt_Prim_Ver_Oran", "Pesinat_Ver_Oran", "Ek_Ver_Oran",
                                       "Pesin_Fiyat", "Vadeli_Fiyat",      "Kota_Fiyat"};

// Without a company price format, two decimals with grouped thousands are used, so 1234.5 appears
// as 1,234.50 under English separators.
QString malPrimFormat() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

// Makes an edit control, names it and binds it to one field in a single step. Edit must be
// constructible from a parent widget and offer bind(dataset, field). The parent given is
// provisional: adding the control to a layout hands it to the widget that owns the layout.
template <class Edit>
Edit* malPrimEdit(QWidget* parent, const char* name, Dataset* d, const char* field) {
  auto* e = new Edit(parent);
  e->setObjectName(L(name));
  e->bind(d, L(field));
  return e;
}

}  // namespace

// The four queries are only set up here; Listeleri_Ac opens them. The handlers, listeners and
// event filter are attached last, once the controls they use exist.
TFormMal_Bazli_Prim::TFormMal_Bazli_Prim(QWidget* parent)
    : QWidget(parent),
      TablePrim_Grup(&DataModule1->ADOZNT, QStringLiteral("Select * From Prim_Grup Order By Kayit_No")),
      TableMal_Bazi_Prim(&DataModule1->ADOZNT,
                         QStringLiteral("Select * From Mal_Bazi_Prim Where Prim_Adi=:Prim_Adi Order By Semt, Kayit_No")),
      TableStok(&DataModule1->ADOZNT,
                QStringLiteral("Select Mal_Kodu, Mal_Adi, Mal_Grubu, Birim From Stok Order By Mal_Kodu")),
      TableSemt(&DataModule1->ADOZNT, QStringLiteral("Select Semt From Semt Order By Kayit_no")) {
  setObjectName(L("FormMal_Bazli_Prim"));
  setWindowTitle(L("Prim Ayarları"));
  // Closing destroys the window, so a pointer to it must not be used after close().
  setAttribute(Qt::WA_DeleteOnClose);
  FormMal_Bazli_Prim = this;
  TablePrim_Grup.name = L("TablePrim_Grup");
  TableMal_Bazi_Prim.name = L("TableMal_Bazi_Prim");
  TableStok.name = L("TableStok");
  TableSemt.name = L("TableSemt");
  // Supplies the :Prim_Adi parameter of the rules query from the scheme row of the same field
  // name. Without it the rules would have no scheme to filter on.
  TableMal_Bazi_Prim.setParamsFrom(&TablePrim_Grup);
  Dataset* g = &TablePrim_Grup;

  auto* layout = new QVBoxLayout(this);

  // The scheme band.
  auto* grup = new QGroupBox(L("Prim Grubu"), this);
  grup->setObjectName(L("GroupBoxGrup"));
  auto* band = new QGridLayout(grup);
  DBDateEditTarih = malPrimEdit<DBDateEdit>(this, "DBDateEditTarih", g, "Tarih");
  DBEditPrim_Adi = malPrimEdit<DBEdit>(this, "DBEditPrim_Adi", g, "Prim_Adi");
  DBComboBoxFiyat_Turu = malPrimEdit<DBComboBox>(this, "DBComboBoxFiyat_Turu", g, "Fiyat_Turu");
  // The chosen text is what the scheme stores, and BitBtnSeciliAktarClick copies it into the Fiyat
  // of each rule it writes.
  DBComboBoxFiyat_Turu->addItems({kMalPrimSatisFiyati, L("Satış Fiyatı+Kdv")});
  DBEditEk_Prim_Oran = malPrimEdit<DBNumberEdit>(this, "DBEditEk_Prim_Oran", g, "Ek_Prim_Oran");
  band->addWidget(namedLabel(this, "Label1", L("Tarih")), 0, 0);
  band->addWidget(DBDateEditTarih, 0, 1);
  band->addWidget(namedLabel(this, "Label2", L("Prim Grup Adı")), 0, 2);
  band->addWidget(DBEditPrim_Adi, 0, 3);
  band->addWidget(namedLabel(this, "Label3", L("Fiyat Türü")), 1, 0);
  band->addWidget(DBComboBoxFiyat_Turu, 1, 1);
  band->addWidget(namedLabel(this, "Label4", L("Ek Prim Miktarı")), 1, 2);
  band->addWidget(DBEditEk_Prim_Oran, 1, 3);
  band->setColumnStretch(3, 1);
  auto* grupButonlari = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Yeni"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("Kaydet"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Değiştir"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("İptal"));
  // The navigator sets its own buttons by the dataset's state; its panel
  // is what the window's layout enables.
  auto* gezinme = new QWidget(this);
  gezinme->setObjectName(L("PanelGezinme"));
  auto* gezinmeYerlesim = new QHBoxLayout(gezinme);
  gezinmeYerlesim->setContentsMargins(0, 0, 0, 0);
  DBNavigator1 = new DBNavigator(gezinme);
  gezinmeYerlesim->addWidget(DBNavigator1);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(g);
  // Hides every navigator button from Append onwards, leaving those that come before it. Adding,
  // saving and deleting go through the window's own buttons, which carry the checks and the
  // confirmation.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  SpeedButtonAra = speedButton(this, "SpeedButtonAra", L("..."), L("Prim Ara"));
  BitBtnYazdir = namedButton(this, "BitBtnYazdir", L("Yazdır"));
  BitBtnDuzenle = namedButton(this, "BitBtnDuzenle", L("Düzenle"));
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal,
                                                    gezinme, SpeedButtonAra})
    grupButonlari->addWidget(w);
  grupButonlari->addStretch();
  grupButonlari->addWidget(BitBtnYazdir);
  grupButonlari->addWidget(BitBtnDuzenle);
  band->addLayout(grupButonlari, 2, 0, 1, 4);
  layout->addWidget(grup);

  auto* orta = new QHBoxLayout;
  // The item list, several rows marked at once.
  auto* stok = new QVBoxLayout;
  // This grid only offers items to transfer; its marked rows are read by BitBtnSeciliAktarClick.
  DBGridStok = new DataGrid(this);
  DBGridStok->setObjectName(L("DBGridStok"));
  DBGridStok->setReadOnly(true);
  DBGridStok->setColumns({DBGridStok->makeColumn(L("Mal_Kodu"), L("Mal Kodu"), 110),
                          DBGridStok->makeColumn(L("Mal_Adi"), L("Mal Adı"), 180),
                          DBGridStok->makeColumn(L("Mal_Grubu"), L("Grubu"), 90),
                          DBGridStok->makeColumn(L("Birim"), L("Birim"), 60)});
  DBGridStok->setDataset(&TableStok);
  // Marked as lists are: a click marks its row alone, Ctrl adds or takes
  // one, Shift a run; the list opens with nothing marked.
  DBGridStok->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGridStok->setSelectionByUserOnly(true);
  stok->addWidget(DBGridStok, 1);
  auto* aktar = new QHBoxLayout;
  BitBtnSeciliAktar = namedButton(this, "BitBtnSeciliAktar", L("Seçili Olanları Aktar"));
  BitBtnTumunuAktar = namedButton(this, "BitBtnTumunuAktar", L("Tamamnı Aktar"));
  aktar->addWidget(BitBtnSeciliAktar);
  aktar->addWidget(BitBtnTumunuAktar);
  stok->addLayout(aktar);
  orta->addLayout(stok, 2);

  // The rules of the scheme, grouped by district.
  auto* kural = new QVBoxLayout;
  DBGridPrim = new DataGrid(this);
  DBGridPrim->setObjectName(L("DBGridPrim"));
  // New rules start with this box unticked, both when typed by hand and when transferred.
  GridColumn uygula = DBGridPrim->makeColumn(L("Satis_Fiy_Kull"), L("Uygula"), 75);
  uygula.checkBox = true;
  GridColumn malKodu = DBGridPrim->makeColumn(L("Mal_Kodu"), L("Mal Kodu"), 100);
  // Item and district identify a rule within its scheme, so they are read-only in the grid and are
  // set from the two boxes below while a new rule is being entered.
  malKodu.readOnly = true;
  GridColumn semt = DBGridPrim->makeColumn(L("Semt"), L("Semt"), 100);
  semt.readOnly = true;
  DBGridPrim->setColumns({semt, malKodu, uygula,
                          DBGridPrim->makeColumn(L("Alt_Prim"), L("Alt Prim Miktarı"), 145),
                          DBGridPrim->makeColumn(L("Alt_Prim_Ver_Oran"), L("Alt Prim Ver. Oran"), 160),
                          DBGridPrim->makeColumn(L("Pesinat_Ver_Oran"), L("Peşin Satış Prim Oranı"), 195),
                          DBGridPrim->makeColumn(L("Ek_Ver_Oran"), L("Ek Prim Mik"), 115),
                          DBGridPrim->makeColumn(L("Pesin_Fiyat"), L("Peşin Sabit Fiyat"), 150),
                          DBGridPrim->makeColumn(L("Vadeli_Fiyat"), L("Vadeli Sabit Fiyat"), 160),
                          DBGridPrim->makeColumn(L("Kota_Fiyat"), L("Sbt Extra Prim Tutarı"), 190)});
  // The columns are set before the dataset is attached, as in the other two grids.
  DBGridPrim->setDataset(&TableMal_Bazi_Prim);
  DBGridPrim->setGroupPanelVisible(true);
  kural->addWidget(DBGridPrim, 1);
  auto* yeniKural = new QHBoxLayout;
  ComboBoxMal = new QComboBox(this);
  ComboBoxMal->setObjectName(L("ComboBoxMal"));
  ComboBoxMal->view()->setMinimumWidth(300);
  ComboBoxSemt = new QComboBox(this);
  ComboBoxSemt->setObjectName(L("ComboBoxSemt"));
  yeniKural->addWidget(namedLabel(this, "Label5", L("Mal Kodu")));
  yeniKural->addWidget(ComboBoxMal, 1);
  yeniKural->addWidget(namedLabel(this, "Label6", L("Semt")));
  yeniKural->addWidget(ComboBoxSemt, 1);
  kural->addLayout(yeniKural);
  auto* kuralButonlari = new QHBoxLayout;
  BitBtnPrimYeni = namedButton(this, "BitBtnPrimYeni", L("Yeni"));
  BitBtnPrimKaydet = namedButton(this, "BitBtnPrimKaydet", L("Kaydet"));
  BitBtnPrimDegis = namedButton(this, "BitBtnPrimDegis", L("Değiştir"));
  BitBtnPrimSil = namedButton(this, "BitBtnPrimSil", L("Sil"));
  BitBtnPrimIptal = namedButton(this, "BitBtnPrimIptal", L("İptal"));
  for (QPushButton* b : {BitBtnPrimYeni, BitBtnPrimKaydet, BitBtnPrimDegis, BitBtnPrimSil, BitBtnPrimIptal})
    kuralButonlari->addWidget(b);
  kuralButonlari->addStretch();
  kural->addLayout(kuralButonlari);
  orta->addLayout(kural, 3);
  layout->addLayout(orta, 1);

  auto* alt = new QHBoxLayout;
  alt->addStretch();
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  alt->addWidget(BitBtnKapat);
  layout->addLayout(alt);

  // Several of these handlers throw UserError, and Qt does not support exceptions leaving a slot,
  // hence the guarded connection instead of a plain connect.
  connectGuarded(BitBtnYeni, &QPushButton::clicked, this, [this] { BitBtnYeniClick(); });
  connectGuarded(BitBtnKaydet, &QPushButton::clicked, this, [this] { BitBtnKaydetClick(); });
  connectGuarded(BitBtnDegis, &QPushButton::clicked, this, [this] { BitBtnDegisClick(); });
  connectGuarded(BitBtnSil, &QPushButton::clicked, this, [this] { BitBtnSilClick(); });
  connectGuarded(BitBtniptal, &QPushButton::clicked, this, [this] { BitBtniptalClick(); });
  connectGuarded(BitBtnPrimYeni, &QPushButton::clicked, this, [this] { BitBtnPrimYeniClick(); });
  connectGuarded(BitBtnPrimKaydet, &QPushButton::clicked, this, [this] { BitBtnPrimKaydetClick(); });
  connectGuarded(BitBtnPrimDegis, &QPushButton::clicked, this, [this] { BitBtnPrimDegisClick(); });
  connectGuarded(BitBtnPrimSil, &QPushButton::clicked, this, [this] { BitBtnPrimSilClick(); });
  connectGuarded(BitBtnPrimIptal, &QPushButton::clicked, this, [this] { BitBtnPrimIptalClick(); });
  connectGuarded(BitBtnSeciliAktar, &QPushButton::clicked, this, [this] { BitBtnSeciliAktarClick(); });
  connectGuarded(BitBtnTumunuAktar, &QPushButton::clicked, this, [this] { BitBtnTumunuAktarClick(); });
  connectGuarded(SpeedButtonAra, &QToolButton::clicked, this, [this] { SpeedButtonAraClick(); });
  connectGuarded(BitBtnYazdir, &QPushButton::clicked, this, [this] { BitBtnYazdirClick(); });
  connectGuarded(BitBtnDuzenle, &QPushButton::clicked, this, [this] { BitBtnDuzenleClick(); });
  connectGuarded(BitBtnKapat, &QPushButton::clicked, this, [this] { close(); });
  // The item and district of a new rule.
  connectGuarded(ComboBoxMal, QOverload<int>::of(&QComboBox::activated), this, [this] {
    // Outside an insert a choice here changes no data. The activated signal comes only from the
    // user's choice, so refilling the box in Listeleri_Ac does not write into a rule. The item
    // data, the bare code, is stored, not the text shown.
    if (TableMal_Bazi_Prim.state() == DatasetState::Insert)
      TableMal_Bazi_Prim.field(L("Mal_Kodu")).setValue(ComboBoxMal->currentData());
  });
  connectGuarded(ComboBoxSemt, QOverload<int>::of(&QComboBox::activated), this, [this] {
    // The district box has no separate item data, so its text is the value stored.
    if (TableMal_Bazi_Prim.state() == DatasetState::Insert)
      TableMal_Bazi_Prim.field(L("Semt")).setValue(ComboBoxSemt->currentText());
  });

  // The rules of the two tables.
  TablePrim_Grup.onNewRecord = [](Dataset& d) {
    // The date is stored with midnight as its time, so a scheme begun at 15:40 carries the day
    // alone.
    d.field(L("Tarih")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    d.field(L("Fiyat_Turu")).setValue(kMalPrimSatisFiyati);
  };
  TablePrim_Grup.onPostError = [this](Dataset&, const DatabaseError& e) -> DataAction {
    // Only a duplicate key gets the window's own message; any other database error takes the
    // ordinary failure path.
    if (!e.uniqueKeyViolated()) return DataAction::Fail;
    DBEditPrim_Adi->setFocus();
    throw UserError(L("Verilen Prim Grup Adının Daha Önce Kullaılmadığına Emin Olunuz...!"), L("Prim Grup Adı"));
  };
  TableMal_Bazi_Prim.onNewRecord = [this](Dataset& d) {
    // The new rule is tied to the scheme that is current at this moment, which is why
    // BitBtnPrimYeniClick refuses to append without a saved one.
    d.field(L("Prim_Adi")).setValue(TablePrim_Grup.field(L("Prim_Adi")).value());
    d.field(L("Fiyat")).setValue(kMalPrimSatisFiyati);
    d.field(L("Satis_Fiy_Kull")).setValue(L("False"));
    // The rule starts with whatever the boxes show, so several rules for one item can be entered
    // without picking it again. An index of -1 means an empty list: the field stays unset, and
    // BitBtnPrimKaydetClick then stops the save for want of an item code.
    if (ComboBoxMal->currentIndex() >= 0) d.field(L("Mal_Kodu")).setValue(ComboBoxMal->currentData());
    if (ComboBoxSemt->currentIndex() >= 0) d.field(L("Semt")).setValue(ComboBoxSemt->currentText());
  };
  TableMal_Bazi_Prim.onPostError = [this](Dataset&, const DatabaseError& e) -> DataAction {
    // As with the schemes, only a duplicate is reworded; the focus goes to the item box because
    // the item is what has to be chosen differently.
    if (!e.uniqueKeyViolated()) return DataAction::Fail;
    ComboBoxMal->setFocus();
    throw UserError(L("Girilen Ürün Bilgisi Bu Katagoride Zaten Mevcuttur...!"), L("Ürün Bilgisi"));
  };
  // The formats are put on after opening, when the fields are there to be looked up, and again at
  // each opening. A column the table lacks is passed over.
  TableMal_Bazi_Prim.afterOpen = [](Dataset& d) {
    const QString format = malPrimFormat();
    for (const char* name : kMalPrimSayilar)
      if (Field* f = fieldIfAny(d, L(name))) f->displayFormat = format;
  };
  // Changes of a field's value are ignored because they do not alter which buttons apply; other
  // events may. The returned handle is kept for the destructor.
  grupListener_ = TablePrim_Grup.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::FieldChanged) Buton_Durumu();
  });
  // The rules table needs its own listener, since starting or ending a rule's edit locks or frees
  // the scheme buttons too.
  primListener_ = TableMal_Bazi_Prim.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::FieldChanged) Buton_Durumu();
  });

  // Enter, Up and Down move between the controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  setMinimumSize(1100, 600);
}

// Listeners go first, so that nothing the datasets report during teardown reaches Buton_Durumu.
// The datasets are members and are destroyed before ~QWidget deletes the child widgets, so the
// grids are detached from them here.
TFormMal_Bazli_Prim::~TFormMal_Bazli_Prim() {
  TablePrim_Grup.removeListener(grupListener_);
  TableMal_Bazi_Prim.removeListener(primListener_);
  DBGridPrim->setDataset(nullptr);
  DBGridStok->setDataset(nullptr);
  // A newer window may have taken the pointer over, and then it must stay.
  if (FormMal_Bazli_Prim == this) FormMal_Bazli_Prim = nullptr;
}

// Opens what is not yet open and refills the two boxes. The schemes come before the rules, because
// the rules query needs the current scheme's name. Tables already open are not reread.
void TFormMal_Bazli_Prim::Listeleri_Ac() {
  if (!TablePrim_Grup.active()) TablePrim_Grup.open();
  if (!TableMal_Bazi_Prim.active()) TableMal_Bazi_Prim.open();
  if (!TableStok.active()) TableStok.open();
  if (!TableSemt.active()) TableSemt.open();
  // Cleared first, so that a repeated call does not list each item twice.
  ComboBoxMal->clear();
  // Read by row, the list's current row left where it is.
  const int kodAlani = TableStok.field(L("Mal_Kodu")).index();
  const int adAlani = TableStok.field(L("Mal_Adi")).index();
  for (int r = 0; r < TableStok.recordCount(); ++r) {
    const QString kod = TableStok.valueAt(r, kodAlani).toString();
    // The text is for reading and the item data for storing: code "A1" with the name "Elma" is
    // shown as "A1 - Elma" but gives "A1" as the current data.
    ComboBoxMal->addItem(kod + L(" - ") + TableStok.valueAt(r, adAlani).toString(), kod);
  }
  ComboBoxSemt->clear();
  // No control of this window is bound to TableSemt, so its current row can be moved freely here.
  for (TableSemt.first(); !TableSemt.eof(); TableSemt.next()) ComboBoxSemt->addItem(textOf(TableSemt, L("Semt")));
}

// Qt sends a show event each time the window reappears, so shown_ keeps the opening to the first
// one. It is set before the opening, so a failure is not retried at the next show. Buton_Durumu
// then sets the buttons from whatever state the tables are in.
void TFormMal_Bazli_Prim::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] { Listeleri_Ac(); });
  Buton_Durumu();
}

// BitBtnKapat is disabled during an edit, so this serves other ways of closing, such as the title
// bar. The rule is cancelled before the scheme it depends on.
void TFormMal_Bazli_Prim::closeEvent(QCloseEvent* event) {
  // What was left half typed is given up.
  guard([this] {
    if (TableMal_Bazi_Prim.editing()) TableMal_Bazi_Prim.cancel();
    if (TablePrim_Grup.editing()) TablePrim_Grup.cancel();
  });
  QWidget::closeEvent(event);
}

// Installed on every child widget present at the end of the constructor. Returning true swallows
// the key, so the control does not act on it as well as losing the focus.
bool TFormMal_Bazli_Prim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Lists need Enter and the arrows for themselves. The last test catches a widget directly
    // inside an item view, such as its viewport, which is where mouse and paint events of the view
    // arrive.
    const bool liste = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                       (w && qobject_cast<QAbstractItemView*>(w->parentWidget()));
    // Buttons keep their own handling of these keys, and a key carrying a modifier is passed on
    // untouched.
    if (key->modifiers() == Qt::NoModifier && w && !qobject_cast<QAbstractButton*>(w)) {
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !liste) {
        focusNextChild();
        return true;
      }
      if (key->key() == Qt::Key_Down && !liste) {
        focusNextChild();
        return true;
      }
      if (key->key() == Qt::Key_Up && !liste) {
        focusPreviousChild();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The buttons

void TFormMal_Bazli_Prim::Buton_Durumu() {
  // At most one of the two tables is meant to be in edit at a time. While either is, everything
  // that could move the scheme, delete, transfer, print or close is disabled, leaving only that
  // table's save and cancel. This runs from both listeners and after the first opening.
  const bool grupDuzen = TablePrim_Grup.editing();
  const bool primDuzen = TableMal_Bazi_Prim.editing();
  const bool gezinme = !grupDuzen && !primDuzen;
  // An unopened table counts as having no scheme, which also covers an opening that failed.
  const bool grupVar = TablePrim_Grup.active() && !TablePrim_Grup.isEmpty();
  // The navigator's parent panel is switched, not the navigator, whose buttons follow the
  // dataset's own state.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnDegis, BitBtnSil, DBNavigator1->parentWidget(), SpeedButtonAra,
                                                    BitBtnYazdir, BitBtnDuzenle, BitBtnSeciliAktar,
                                                    BitBtnTumunuAktar, BitBtnPrimYeni, BitBtnPrimDegis,
                                                    BitBtnPrimSil, BitBtnKapat})
    w->setEnabled(gezinme);
  BitBtnKaydet->setEnabled(grupDuzen);
  BitBtniptal->setEnabled(grupDuzen);
  BitBtnPrimKaydet->setEnabled(primDuzen);
  BitBtnPrimIptal->setEnabled(primDuzen);
  // A rule belongs to a saved scheme.
  if (!grupVar)
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtnPrimYeni, BitBtnPrimDegis, BitBtnPrimSil,
                                                      BitBtnSeciliAktar, BitBtnTumunuAktar, BitBtnDegis, BitBtnSil})
      w->setEnabled(false);
  // Only an insert opens the two boxes: a changed rule keeps its item and district.
  const bool yeniKural = TableMal_Bazi_Prim.state() == DatasetState::Insert;
  ComboBoxMal->setEnabled(yeniKural);
  ComboBoxSemt->setEnabled(yeniKural);
}

void TFormMal_Bazli_Prim::BitBtnYeniClick() {
  // Opens the table here too, in case it is not open yet; append then fills in the date and price
  // basis through onNewRecord.
  if (!TablePrim_Grup.active()) TablePrim_Grup.open();
  TablePrim_Grup.append();
  DBEditPrim_Adi->setFocus();
}

void TFormMal_Bazli_Prim::BitBtnDegisClick() {
  if (!TablePrim_Grup.active() || TablePrim_Grup.isEmpty()) return;
  TablePrim_Grup.edit();
  DBEditPrim_Adi->setFocus();
}

void TFormMal_Bazli_Prim::BitBtnKaydetClick() {
  // What is still being typed in the focused box must reach its field before the post, or the old
  // value would be saved.
  DataControl::commitFocused();
  if (TablePrim_Grup.editing()) TablePrim_Grup.post();
}

void TFormMal_Bazli_Prim::BitBtniptalClick() {
  if (TablePrim_Grup.editing()) TablePrim_Grup.cancel();
}

void TFormMal_Bazli_Prim::BitBtnSilClick() {
  Dataset& g = TablePrim_Grup;
  // A scheme in edit is refused, because its name box may differ from the name its stored rules
  // carry.
  if (!g.active() || g.isEmpty() || g.editing()) return;
  if (dialogs::question(L("Aktif Prim Grubu Silmek İstediğinize Eminmisiniz...?"), L("Prim Grubu"),
                        dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
    return;
  // The scheme and its rules go together.
  Connection& c = *g.connection();
  // Taken before the delete, after which the dataset no longer stands on this scheme.
  const QString primAdi = textOf(g, L("Prim_Adi"));
  {
    // The scheme is deleted through the same connection, so both deletes fall inside this
    // transaction and the commit is reached only when both have succeeded. The rules go first, so
    // there is no moment at which they lack their scheme.
    Transaction tx(c);
    c.exec(QStringLiteral("Delete From Mal_Bazi_Prim Where Prim_Adi=:Prim_Adi"), {{L("Prim_Adi"), primAdi}});
    g.deleteRecord();
    tx.commit();
  }
  // The rules were deleted by direct SQL, which the dataset does not notice by itself.
  TableMal_Bazi_Prim.requery();
}

void TFormMal_Bazli_Prim::BitBtnPrimYeniClick() {
  // Without a saved scheme, onNewRecord would have no name to give the rule.
  if (!TablePrim_Grup.active() || TablePrim_Grup.isEmpty() || TablePrim_Grup.editing()) return;
  TableMal_Bazi_Prim.append();
  ComboBoxMal->setFocus();
}

void TFormMal_Bazli_Prim::BitBtnPrimDegisClick() {
  if (!TableMal_Bazi_Prim.active() || TableMal_Bazi_Prim.isEmpty()) return;
  TableMal_Bazi_Prim.edit();
  // An existing rule is changed in the grid itself, as it has no edit boxes of its own.
  DBGridPrim->view()->setFocus();
}

void TFormMal_Bazli_Prim::BitBtnPrimKaydetClick() {
  // The value in an open grid cell is handed over first, then that of a focused control, so the
  // post sees both.
  DBGridPrim->commitEditor();
  DataControl::commitFocused();
  Dataset& p = TableMal_Bazi_Prim;
  if (!p.editing()) return;
  // Checked only for a new rule, since an existing one cannot change its item here. The focus is
  // set before the throw because nothing after the throw would run.
  if (p.state() == DatasetState::Insert && textOf(p, L("Mal_Kodu")).isEmpty()) {
    ComboBoxMal->setFocus();
    throw UserError(L("Lütfen Ürün Seçiniz...!"), L("Ürün Bilgisi"));
  }
  p.post();
}

void TFormMal_Bazli_Prim::BitBtnPrimIptalClick() {
  if (TableMal_Bazi_Prim.editing()) TableMal_Bazi_Prim.cancel();
}

void TFormMal_Bazli_Prim::BitBtnPrimSilClick() {
  Dataset& p = TableMal_Bazi_Prim;
  // Unlike a scheme, a rule has nothing under it, so one delete is enough and the dataset keeps
  // its own rows up to date.
  if (!p.active() || p.isEmpty() || p.editing()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Prim Grubu"),
                        dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
    return;
  p.deleteRecord();
}

// ---------------------------------------------------------------------------
// The transfers

int TFormMal_Bazli_Prim::Aktar(const QStringList& kodlar, const QString& fiyat) {
  // Writes one rule for each pairing of a district with a given item code and returns how many
  // were really added. With 3 districts and 4 items, 12 inserts are tried; if 2 of those rules
  // exist already, 10 is returned. No scheme, a scheme in edit or no codes gives 0, and so does an
  // empty district list.
  Dataset& g = TablePrim_Grup;
  if (!g.active() || g.isEmpty() || g.editing() || kodlar.isEmpty()) return 0;
  Connection& c = *g.connection();
  const QString primAdi = textOf(g, L("Prim_Adi"));
  if (!TableSemt.active()) TableSemt.open();
  QStringList semtler;
  // The districts are gathered before the transaction starts, so the writing loop does not depend
  // on the dataset's position.
  for (TableSemt.first(); !TableSemt.eof(); TableSemt.next()) semtler << textOf(TableSemt, L("Semt"));
  int yazilan = 0;
  {
    // One transaction spans all pairings: an error other than a duplicate leaves before the
    // commit, so a partial transfer is not committed.
    Transaction tx(c);
    for (const QString& semt : semtler)
      for (const QString& kod : kodlar) {
        // A rule the scheme has already is passed over; the index stops
        // what another workstation writes meanwhile.
        Savepoint sp(c);
        try {
          // Each insert adds one row or none, so summing the affected rows counts the new rules.
          // The repeated values have parameter names of their own, ending in 2, and must be given
          // the same values as the first set. Amounts and rates are not named, so they take the
          // column defaults until someone edits the rule.
          yazilan += c.exec(QStringLiteral("Insert Into Mal_Bazi_Prim (Prim_Adi, Mal_Kodu, Fiyat, Semt, Satis_Fiy_Kull) "
                                           "Select :Prim_Adi, :Mal_Kodu, :Fiyat, :Semt, :Uygula Where Not Exists "
                                           "(Select 1 From Mal_Bazi_Prim Where Prim_Adi=:Prim_Adi2 and "
                                           "Mal_Kodu=:Mal_Kodu2 and Semt=:Semt2)"),
                            {{L("Prim_Adi"), primAdi},
                             {L("Mal_Kodu"), kod},
                             {L("Fiyat"), fiyat},
                             {L("Semt"), semt},
                             {L("Uygula"), L("False")},
                             {L("Prim_Adi2"), primAdi},
                             {L("Mal_Kodu2"), kod},
                             {L("Semt2"), semt}});
          sp.release();
        } catch (const DatabaseError& e) {
          // A duplicate undoes just this one insert through its savepoint, and the loop goes on
          // with the next pairing; it is not counted.
          if (!e.uniqueKeyViolated()) throw;
          sp.rollback();
        }
      }
    tx.commit();
  }
  // The dataset did not make these inserts, so it must be reread to show them.
  TableMal_Bazi_Prim.requery();
  return yazilan;
}

int TFormMal_Bazli_Prim::BitBtnSeciliAktarClick() {
  QStringList kodlar;
  if (TableStok.active() && !TableStok.isEmpty()) {
    const int field = TableStok.field(L("Mal_Kodu")).index();
    // In the order the rows were marked.
    for (const QModelIndex& i : DBGridStok->view()->selectionModel()->selectedRows())
      if (const int r = DBGridStok->datasetRow(i.row()); r >= 0) {
        const QString kod = TableStok.valueAt(r, field).toString();
        if (!kodlar.contains(kod)) kodlar << kod;
      }
  }
  // Nothing marked: nothing is written, and the user is told why.
  if (kodlar.isEmpty()) throw UserError(L("Aktarılacak Ürünleri Listeden Seçiniz...!"), L("Ürün Bilgisi"));
  // The rules take the current scheme's own price basis, unlike those of the full transfer.
  return Aktar(kodlar, textOf(TablePrim_Grup, L("Fiyat_Turu")));
}

int TFormMal_Bazli_Prim::BitBtnTumunuAktarClick() {
  if (!TableStok.active()) TableStok.open();
  const int field = TableStok.field(L("Mal_Kodu")).index();
  QStringList kodlar;
  // Read by row number, so the item list's current row does not move. Repeated codes need no
  // filtering here, because Aktar's insert passes over a rule that exists.
  for (int r = 0; r < TableStok.recordCount(); ++r) kodlar << TableStok.valueAt(r, field).toString();
  // Every item is written at the plain sale price, whatever the scheme's basis.
  return Aktar(kodlar, kMalPrimSatisFiyati);
}

// ---------------------------------------------------------------------------
// The picker

void TFormMal_Bazli_Prim::SpeedButtonAraClick() {
  Dataset& g = TablePrim_Grup;
  if (!g.active() || g.isEmpty() || g.editing()) return;
  // The picker browses this very dataset, so moving in its list moves the window's current scheme
  // as well. The bookmark is what brings the user back after a cancel.
  const Bookmark onceki = g.bookmark();
  WindowRequest r{QStringLiteral("TFormPrim_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &g;
  QVariant secilen;
  if (windows::exec(r, &secilen) == QDialog::Accepted && secilen.type() == QVariant::Map) {
    const QString primAdi = secilen.toMap().value(L("Prim_Adi")).toString();
    // The scheme is found again by name, so the result does not depend on where the shared dataset
    // was left.
    if (!primAdi.isEmpty()) g.locate(L("Prim_Adi"), QVariantList{primAdi});
    return;
  }
  // The earlier row may no longer be there, so the bookmark is tested before it is used.
  if (g.bookmarkValid(onceki)) g.gotoBookmark(onceki);
}

// Shows the caller's scheme dataset instead of a query of its own. The dataset is not owned and
// must outlive the dialog.
TFormPrim_Ara::TFormPrim_Ara(Dataset* schemes, QWidget* parent) : PickerDialog(parent), schemes_(schemes) {
  setObjectName(L("FormPrim_Ara"));
  setWindowTitle(L("Prim Ara"));
  setFixedSize(420, 380);
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setColumns(
      {DBGrid1->makeColumn(L("Tarih"), L("Tarih"), 100), DBGrid1->makeColumn(L("Prim_Adi"), L("Prim Adı"), 240)});
  DBGrid1->setDataset(schemes_);
  layout->addWidget(DBGrid1, 1);
  addOkCancel(layout);
  BitBtn1->setText(L("OK"));
  setList(DBGrid1);
}

// The dataset lives on in the calling window, so the grid lets go of it before being destroyed.
TFormPrim_Ara::~TFormPrim_Ara() { DBGrid1->setDataset(nullptr); }

// Gives the row the shared dataset stands on, which the grid's movement has set.
// SpeedButtonAraClick expects a map holding Prim_Adi; without a dataset the result is an invalid
// value, which it does not take for a choice.
QVariant TFormPrim_Ara::chosen() const { return schemes_ ? rowOf(*schemes_) : QVariant(); }

// ---------------------------------------------------------------------------
// The print

std::optional<Report> TFormMal_Bazli_Prim::Rapor() {
  // With no scheme there is nothing to print, and both callers quietly do nothing.
  if (!TablePrim_Grup.active() || TablePrim_Grup.isEmpty()) return std::nullopt;
  std::optional<Report> report;
  report.emplace(Rapor_Sablonu(kMalPrimSablon));
  // The rules by district, then item, with the item's name.
  VariantRows satirlar(11);
  // Read from the database, not from the rules dataset, for the item names and the print order.
  // The left join keeps a rule whose item is not in Stok; its name is then null.
  DataModule1->ADOZNT.read(
      QStringLiteral("Select p.Semt, p.Mal_Kodu, s.Mal_Adi, p.Satis_Fiy_Kull, p.Alt_Prim, p.Alt_Prim_Ver_Oran, "
                     "p.Pesinat_Ver_Oran, p.Ek_Ver_Oran, p.Pesin_Fiyat, p.Vadeli_Fiyat, p.Kota_Fiyat From "
                     "Mal_Bazi_Prim p Left Join Stok s On s.Mal_Kodu=p.Mal_Kodu Where p.Prim_Adi=:Prim_Adi "
                     "Order By p.Semt, p.Mal_Kodu"),
      {{L("Prim_Adi"), textOf(TablePrim_Grup, L("Prim_Adi"))}}, satirlar);
  // Matched to the select list by position: adlar[2], "Mal_Adi", names the third column. The
  // select list, this array, the row width of 11 and the loop bound must change together, and the
  // template refers to these names.
  const char* const adlar[] = {"Semt",          "Mal_Kodu",         "Mal_Adi",     "Satis_Fiy_Kull",
                               "Alt_Prim",      "Alt_Prim_Ver_Oran", "Pesinat_Ver_Oran", "Ek_Ver_Oran",
                               "Pesin_Fiyat",   "Vadeli_Fiyat",      "Kota_Fiyat"};
  QVector<QVariantMap> rows;
  for (const QVector<QVariant>& r : satirlar.rows) {
    QVariantMap row;
    // value(i) yields an empty value instead of failing if a row is shorter than expected.
    for (int i = 0; i < 11; ++i) row.insert(L(adlar[i]), r.value(i));
    rows << row;
  }
  report->setRows(rows);
  // The printed figures use the same format as the grid, so both show the same digits.
  const QString format = malPrimFormat();
  for (const char* name : kMalPrimSayilar) report->setFormat(L(name), format);
  report->setVariable(L("Prim_Adi"), textOf(TablePrim_Grup, L("Prim_Adi")));
  report->setVariable(L("Unvani"), Firma_Unvani);
  return report;
}

void TFormMal_Bazli_Prim::BitBtnYazdirClick() {
  // Preview and design start from the same filled report, so the template is edited against the
  // current scheme's real rows.
  if (std::optional<Report> report = Rapor()) report->preview(this);
}

void TFormMal_Bazli_Prim::BitBtnDuzenleClick() {
  if (std::optional<Report> report = Rapor()) report->design(this);
}
