/*
 * Builds one bound query from the window's choices and shows, exports or reports its rows. The
 * constructor reads the positions into memory once, fills the two combo boxes from them and lists
 * straight away. A change of type, position or box runs Filtrele() at once, while a new date
 * choice or account waits for the "Filitre Et" button or the next such change. Filtrele() alone
 * closes, rewrites and reopens d->list; the grid, the card dialog and Rapor() read whatever it
 * last fetched. The exports take their rows from the grid, the reports take theirs from the
 * dataset.
 */
#include "cheques/CekSenetRees.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "data/Balmo_Language.h"
#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

// The stem of both template names: Rapor() adds ".frf" for the company's folder and ".kreport" for
// the shipped file.
const char* const kSablon = "Reeskont";

// The line's columns, then the card's; a card column whose name the line
// already has is renamed with "_1". The account's name is looked up by the
// line's account code (at most one value, whatever the register holds).
const char* const kSelect =
    "Select Distinct Cek_Senet_Alt.Kayit_No,Cek_Senet_Alt.Islem_No,Cek_Senet_Alt.PortFoy,Cek_Senet_Alt.Evrak_Turu,"
    "Cek_Senet_Alt.TLTutar,Cek_Senet_Alt.Cari_Kod,Cek_Senet_Alt.Ciro_Edilen,Cek_Senet_Alt.CekSenet,"
    "Cek_Senet_Alt.Islem_Turu,Cek_Senet_Alt.Donusen_Tutar,Cek_Senet_Alt.Cek_Senet_Numara,Cek_Senet_Alt.Mas_Ode_Sek,"
    "Cek_Senet_Alt.Mas_Tutar,Cek_Senet_Alt.Mas_Dov,Cek_Senet_Alt.Mus_Mas_Yuk,Cek_Senet_Alt.Mas_Yuk_Dov,"
    "Cek_Senet_Alt.Mas_Yuk_Mik,Cek_Senet_Alt.Kapali_Fat_Islem,Cek_Senet_Alt.Aciklama,Cek_Senet_Alt.Ozel_Kod,"
    "Cek_Senet_Alt.Hesap_No,Cek_Senet_Alt.Car_Kod,Cek_Senet_Alt.Sira_No,Cek_Senet_Alt.Tarih,"
    "Cek_Senet_Alt.Odeme_Tur,Cek_Senet_Alt.Banka_Kod,Cek_Senet_Alt.Personel,Cek_Senet_Alt.Kasa_Kodu,"
    "Cek_Senet_Alt.Bnk_Vd_Trh,Cek_Senet_Alt.Ana_Skont,"
    "Portfoy.Portfoy As Portfoy_1,Portfoy.Ozel_Kod As Ozel_Kod_1,Portfoy.Tutar,Portfoy.Doviz,"
    "Portfoy.Duzenleme_Tar,Portfoy.Odeme_ili,Portfoy.Vade,Portfoy.Ilk_Borclu,Portfoy.Ilk_Borclu_Bilgi,"
    "Portfoy.Vergi_Dairesi,Portfoy.Vergi_No,Portfoy.Banka_Adi,Portfoy.Sube,Portfoy.Hesap_no As Hesap_no_1,"
    "Portfoy.Cek_no,Portfoy.Ilk_Giris,Portfoy.Son_Hareket_Tar,Portfoy.Son_Borclu,Portfoy.Son_Durum,Portfoy.Yer,"
    "Portfoy.Kayit_No As Kayit_No_1,Portfoy.Tur,Portfoy.Evrak_Turu As Evrak_Turu_1,Portfoy.Evrak_Sahibi,"
    "Portfoy.Onc_Kayit_no,Portfoy.Banka_Kodu,Portfoy.Sira_No As Sira_No_1,Portfoy.Faiz,Portfoy.Kefil,"
    "Portfoy.K_Vergi_Dairesi,Portfoy.K_Vergi_No,Portfoy.Pul,"
    "(Select Max(Cari_Kod.Ad) From Cari_Kod Where Cari_Kod.Cari_Kod=Cek_Senet_Alt.Car_Kod) As Ad,"
    "(Select Max(Cari_Kod.Soyad) From Cari_Kod Where Cari_Kod.Cari_Kod=Cek_Senet_Alt.Car_Kod) As Soyad\n"
    "From Cek_Senet_Alt Join Portfoy On Portfoy.Portfoy=Cek_Senet_Alt.PortFoy\n"
    "Where Cek_Senet_Alt.Islem_Turu=:Islem_Turu and Cek_Senet_Alt.Islem_No>:Islem_No";

// The place of a column among a dataset's field names, whatever the case
// the engine gives them (PostgreSQL folds unquoted names to lower case).
int indexOfName(const QStringList& names, const QString& name) {
  // The first match wins. Rapor() looks up Doviz and Tutar this way and uses the places directly,
  // so kSelect has to keep both columns under these names.
  for (int i = 0; i < names.size(); ++i)
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A row of ReeskontRel.
struct Pozisyon {
  // reeskont is the text the combo box shows and the one Filtrele() compares with the lines'
  // Islem_Turu; islemTuru serves only to find the card state in durum().
  QString reeskont, islemTuru, belge;
};

// The card state a position's kind leaves a document in while it still
// stands there: received into the portfolio or given out; empty for the
// other kinds, whose positions have no such box.
QString durum(const QString& islemTuru) {
  // A part of the text is enough, so whatever stands before the receiving or giving word does not
  // matter. The receiving word is tested first and would win if a text held both.
  if (islemTuru.contains(Metin_Alinmasi)) return L("P");
  if (islemTuru.contains(Metin_Verilmesi)) return L("C");
  return {};
}

}  // namespace

// Set by each constructor, so a second window takes it over from the first.
TFormCekSenetRees* FormCekSenetRees = nullptr;

// Holds the dataset behind the grid. As a member of the window it is destroyed before the child
// widgets are, which is why the destructor has to unhook the grid first.
struct TFormCekSenetRees::Private {
  Dataset list;
  // Filled once in the constructor and not changed afterwards, so the pointers pozisyon() hands
  // out stay valid; a position added to the table later shows up only in a newly opened window.
  QVector<Pozisyon> pozisyonlar;  // ReeskontRel in table order

  // Both texts are needed for the lookup, since one position name may stand under either document
  // type. Of duplicates the first in table order counts; with nothing chosen the combo box text is
  // empty and the result is normally null, which callers must expect.
  const Pozisyon* pozisyon(const QString& belge, const QString& reeskont) const {
    for (const Pozisyon& p : pozisyonlar)
      if (p.belge == belge && p.reeskont == reeskont) return &p;
    return nullptr;
  }
};

// The order matters: the dataset gets its connection before anything lists, the choices are filled
// before the first Filtrele(), and the combo boxes are connected only after that.
TFormCekSenetRees::TFormCekSenetRees(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
  setObjectName(L("FormCekSenetRees"));
  setWindowTitle(L("Çek Senet Reeskont"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormCekSenetRees = this;
  d->list.name = L("TableReeskont");
  d->list.setConnection(&DataModule1->ADOZNT);
  windows::publishDataset(this, L("TableReeskont"), &d->list);

  auto* outer = new QVBoxLayout(this);
  auto* filters = new QGridLayout;
  ComboBoxBelge = new QComboBox(this);
  ComboBoxBelge->setObjectName(L("ComboBoxBelge"));
  ComboBoxPsz = new QComboBox(this);
  ComboBoxPsz->setObjectName(L("ComboBoxPsz"));
  ComboBoxPsz->setMinimumWidth(220);
  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(L("CheckBox1"));
  ComboBoxTarih = new QComboBox(this);
  ComboBoxTarih->setObjectName(L("ComboBoxTarih"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  // The account can be set only through the search, so Edit2 holds either a code from a chosen
  // card or nothing.
  Edit1->setReadOnly(true);
  Edit1->setMinimumWidth(200);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setReadOnly(true);
  SpeedButton7 = new QToolButton(this);
  SpeedButton7->setObjectName(L("SpeedButton7"));
  SpeedButton7->setText(L("..."));

  filters->addWidget(namedLabel(this, "Label1", L("Çek/Senet")), 0, 0);
  filters->addWidget(ComboBoxBelge, 0, 1);
  filters->addWidget(namedLabel(this, "Label2", L("Pozisyon")), 0, 2);
  auto* psz = new QHBoxLayout;
  psz->addWidget(ComboBoxPsz, 1);
  psz->addWidget(CheckBox1);
  filters->addLayout(psz, 0, 3);
  filters->addWidget(namedLabel(this, "Label3", L("Tarih")), 1, 0);
  filters->addWidget(ComboBoxTarih, 1, 1);
  auto* dates = new QHBoxLayout;
  dates->addWidget(DateTimePicker1);
  dates->addWidget(DateTimePicker2);
  dates->addStretch(1);
  filters->addLayout(dates, 1, 3);
  filters->addWidget(namedLabel(this, "Label4", L("Cari Kod")), 2, 0);
  auto* cari = new QHBoxLayout;
  cari->addWidget(Edit2);
  cari->addWidget(SpeedButton7);
  cari->addWidget(Edit1, 1);
  filters->addLayout(cari, 2, 1, 1, 3);
  filters->setColumnStretch(3, 1);
  outer->addLayout(filters);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  const QString para = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  QVector<GridColumn> columns;
  // Captions and field names are plain literals here; L() turns them into QString. Widths are in
  // pixels.
  const auto column = [&](const char* field, const char* caption, int width) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.readOnly = true;
    return c;
  };
  // Hidden as a column because the grid groups by it: the currency already stands in each group's
  // heading.
  GridColumn doviz = column("Doviz", "Döviz", 60);
  doviz.visible = false;
  // Days only: a line's time of day is no part of the list.
  GridColumn gun = column("Tarih", "Tarih", 115);
  gun.displayFormat = L("dd.mm.yyyy");
  columns << doviz << gun << column("Vade", "Vade Tarihi", 115)
          << column("PortFoy", "Portföy", 90) << column("Banka_Adi", "Banka Adı", 100)
          << column("Sube", "Şubesi", 90) << column("Hesap_no_1", "Hesap No", 90)
          << column("Car_Kod", "Cari Kod", 80) << column("Ad", "Ad", 100) << column("Soyad", "Soyad", 100);
  GridColumn tutar = column("Tutar", "Tutar", 100);
  tutar.displayFormat = para;
  // This sum appears per currency group, as the grid is grouped by Doviz below.
  tutar.summary = GridColumn::Summary::Sum;
  columns << tutar;
  dxDBGrid1->setColumns(columns);
  // The sums are the currency groups' own: a footer would add up amounts of
  // different currencies.
  dxDBGrid1->setFooterVisible(false);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setGroupColumn(L("Doviz"));
  dxDBGrid1->setDataset(&d->list);
  outer->addWidget(dxDBGrid1, 1);

  // The bar at the bottom.
  auto* bar = new QToolBar(this);
  bar->setObjectName(L("dxBarManager1Bar1"));
  // Takes the member pointer by reference and fills it. The action is added to the window itself
  // because a shortcut works only through a widget that holds its action; the context limits the
  // key to times when the focus is inside this window, so F3 and F5 stay free for other windows.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const QKeySequence& key,
                              void (TFormCekSenetRees::*slot)()) {
    a = new QAction(L(caption), this);
    a->setObjectName(L(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
  };
  command(ExcelAktar, "ExcelAktar", "Excel Aktar", QKeySequence(Qt::Key_F3), &TFormCekSenetRees::ExcelAktarClick);
  command(HTMLAktar, "HTMLAktar", "HTML Aktar", {}, &TFormCekSenetRees::HTMLAktarClick);
  command(RaporAl, "RaporAl", "Rapor Al", QKeySequence(Qt::Key_F5), &TFormCekSenetRees::RaporAlClick);
  command(RaporDuzenle, "RaporDuzenle", "Rapor Düzenle", {}, &TFormCekSenetRees::RaporDuzenleClick);
  // Built by hand because command() takes a void method of this class, while QWidget::close()
  // returns a bool.
  Kapat = new QAction(L("&Kapat"), this);
  Kapat->setObjectName(L("Kapat"));
  Kapat->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  Kapat->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(Kapat);
  connect(Kapat, &QAction::triggered, this, &QWidget::close);
  auto* aktar = new QMenu(L("Aktar"), this);
  aktar->setObjectName(L("Aktar"));
  aktar->addActions({ExcelAktar, HTMLAktar, RaporAl, RaporDuzenle});
  bar->addAction(aktar->menuAction());
  FilitreEt = namedButton(this, "FilitreEt", L("Filitre Et"));
  PortfoyKarti = namedButton(this, "PortfoyKarti", L("Portföy Kartı (F7)"));
  bar->addWidget(FilitreEt);
  bar->addWidget(PortfoyKarti);
  bar->addAction(Kapat);
  outer->addWidget(bar);

  connectGuarded(FilitreEt, &QPushButton::clicked, this, [this] { Filtrele(); });
  // The F7 in the caption is no shortcut of the button; eventFilter() handles that key.
  connectGuarded(PortfoyKarti, &QPushButton::clicked, this, [this] { PortfoyKartiClick(); });
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
  // clicked, not toggled: the handlers below set the box by code and then list themselves, so
  // toggled would run the query twice.
  connectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { Filtrele(); });
  // A currency's heading is no document: a double click on it opens nothing.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (dxDBGrid1->datasetRow(index.row()) < 0) return;
    guard([this] { PortfoyKartiClick(); });
  });

  // The dates, the date choice, the types and the positions.
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  // Filtrele() goes by the index, so the order is fixed: 0 no date condition, 1 the line's date, 2
  // the card's due date.
  ComboBoxTarih->addItems({Metin_Onemsiz, Metin_Tarih, L("Vade")});
  ComboBoxTarih->setCurrentIndex(0);
  ComboBoxBelge->addItems({Tur_Cek, Tur_Senet});
  guard([this] {
    // The dataset belongs to the data module and may already be open from elsewhere; requery then
    // fetches the current rows instead of the ones read earlier. The loop below leaves its cursor
    // at the end.
    Dataset& rel = DataModule4->TableReeskontRel;
    if (rel.active())
      rel.requery();
    else
      rel.open();
    for (rel.first(); !rel.eof(); rel.next())
      d->pozisyonlar.push_back(
          {textOf(rel, L("Reeskont")), textOf(rel, L("Islem_Turu")), textOf(rel, L("Belge"))});
    // Starts on the type of the first position, so that the window does not open on a type without
    // positions when the other has some. If that text is not in the combo box, the first type
    // stays chosen.
    if (!d->pozisyonlar.isEmpty()) {
      const int i = ComboBoxBelge->findText(d->pozisyonlar.first().belge);
      if (i >= 0) ComboBoxBelge->setCurrentIndex(i);
    }
  });
  for (const Pozisyon& p : d->pozisyonlar)
    if (p.belge == ComboBoxBelge->currentText()) ComboBoxPsz->addItem(p.reeskont);
  // With no position for the type the index is -1, and Filtrele() then opens an empty list.
  ComboBoxPsz->setCurrentIndex(ComboBoxPsz->count() > 0 ? 0 : -1);
  guard([this] { ComboBoxPszChange(); });

  // activated comes only from a choice by the user. Filling and setting the boxes above, or in
  // ComboBoxBelgeChange(), therefore starts no extra query.
  connect(ComboBoxBelge, qOverload<int>(&QComboBox::activated), this,
          [this] { guard([this] { ComboBoxBelgeChange(); }); });
  connect(ComboBoxPsz, qOverload<int>(&QComboBox::activated), this, [this] { guard([this] { ComboBoxPszChange(); }); });

  // Reaches the nested children as well, but only those that exist now: a widget created after
  // this line would not pass its keys through eventFilter().
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  resize(1000, 560);
}

TFormCekSenetRees::~TFormCekSenetRees() {
  // A window opened later may have taken the pointer over; closing the older one must not clear
  // it.
  if (FormCekSenetRees == this) FormCekSenetRees = nullptr;
  // The grid is a child and outlives d, which is destroyed right after this body. Without this
  // call it would be left pointing at a dataset that is gone.
  dxDBGrid1->setDataset(nullptr);
}

Dataset& TFormCekSenetRees::TableReeskont() { return d->list; }

// Leaves the position unchosen on purpose, unlike the constructor, so the user picks one before
// anything is listed. The box is cleared along with it, since it has a meaning only for a chosen
// position.
void TFormCekSenetRees::ComboBoxBelgeChange() {
  ComboBoxPsz->clear();
  for (const Pozisyon& p : d->pozisyonlar)
    if (p.belge == ComboBoxBelge->currentText()) ComboBoxPsz->addItem(p.reeskont);
  ComboBoxPsz->setCurrentIndex(-1);
  CheckBox1->setChecked(false);
  CheckBox1->setVisible(false);
  Filtrele();
}

void TFormCekSenetRees::ComboBoxPszChange() {
  const Pozisyon* p = d->pozisyon(ComboBoxBelge->currentText(), ComboBoxPsz->currentText());
  const bool kutu = p && !durum(p->islemTuru).isEmpty();
  // Has to be set before Filtrele(), which reads the tick to decide on the Portfoy.Tur condition.
  CheckBox1->setChecked(kutu);
  CheckBox1->setVisible(kutu);
  Filtrele();
}

// Collects the statement text and its values side by side, then hands both to the dataset. Each
// condition that adds a ":Name" to the text appends the value of the same name, and the two must
// stay paired. Without a date choice, a tick or an account only the movement text and the Islem_No
// condition remain.
void TFormCekSenetRees::Filtrele() {
  Dataset& q = d->list;
  q.close();
  QString sql = L(kSelect);
  // The position's own name is compared with Islem_Turu, not the slip kind stored beside it. Lines
  // whose Islem_No is zero, negative or null are left out.
  QList<QPair<QString, QVariant>> params{{L("Islem_Turu"), ComboBoxPsz->currentText()}, {L("Islem_No"), 0}};
  // Whole days: from the first day's start up to the start of the day
  // after the last one.
  const int tarih = ComboBoxTarih->currentIndex();
  if (tarih == 1 || tarih == 2) {
    const QString kolon = tarih == 1 ? L("Cek_Senet_Alt.Tarih") : L("Portfoy.Vade");
    // arg() replaces both places of %1 with the column. From 1 March to 3 March gives >= 1 March
    // 00:00 and < 4 March 00:00, so a line of 3 March 17:30 is still listed. A row without the
    // chosen date fails the comparison and drops out.
    sql += L("\nand %1>=:Tarih1 and %1<:Tarih2").arg(kolon);
    params.append({L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
    params.append({L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
  }
  if (CheckBox1->isChecked()) {
    const Pozisyon* p = d->pozisyon(ComboBoxBelge->currentText(), ComboBoxPsz->currentText());
    const QString tur = p ? durum(p->islemTuru) : QString();
    // An empty state means the kind has no such condition; comparing with an empty text instead
    // would hide the rows.
    if (!tur.isEmpty()) {
      sql += L("\nand Portfoy.Tur=:Tur");
      params.append({L("Tur"), tur});
    }
  }
  if (!Edit2->text().isEmpty()) {
    sql += L("\nand Portfoy.Son_Borclu=:Son_Borclu");
    params.append({L("Son_Borclu"), Edit2->text()});
  }
  // No position chosen (a type just changed, or one without positions): an
  // empty list, not the lines whose movement text happens to be empty.
  if (ComboBoxPsz->currentIndex() < 0) sql += L("\nand 1=0");
  // The same order on both engines: rows without a due date or a line date first.
  sql += L("\nOrder By %1,%2,%3,Cek_Senet_Alt.Kayit_No")
             .arg(Dialect::orderKey(L("Portfoy.Doviz")), Dialect::orderKey(L("Portfoy.Vade")),
                  Dialect::orderKey(L("Cek_Senet_Alt.Tarih")));
  // The text goes in before the values, because the parameters are named in it.
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  // Done after open(), once the result's fields are there to be found.
  if (Field* f = q.findField(L("Tutar"))) f->displayFormat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
}

// Sets or clears the account filter. Leaving the search without a choice empties both boxes, which
// is also the way to remove the filter. The list itself stays as it was until the next Filtrele().
void TFormCekSenetRees::SpeedButton7Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  // Besides the dialog's result the returned value is checked: anything but a row given as a map
  // counts as no choice.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
    Edit1->clear();
    Edit2->clear();
    return;
  }
  const QVariantMap row = chosen.toMap();
  Edit2->setText(row.value(L("Cari_Kod")).toString());
  Edit1->setText(row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString());
}

// Goes from the list's current row to its document number, has Portfoy_Karti_Bul() find the card
// and opens the dialog on the data module's shared card dataset. An empty list, an empty number or
// a card not found ends it silently. The list is not read again afterwards, so changes made to the
// card show after the next Filtrele().
void TFormCekSenetRees::PortfoyKartiClick() {
  Dataset& q = d->list;
  if (!q.active() || q.isEmpty()) return;
  const QString no = textOf(q, L("PortFoy"));
  if (no.isEmpty() || !Portfoy_Karti_Bul(no)) return;
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  // The card decides between the cheque and the note dialog, not the type chosen in the combo box.
  const bool cek = textOf(kart, L("Evrak_Turu")) == Tur_Cek;
  WindowRequest r{cek ? L("TFormPortFoy") : L("TFormSenetPortFoy")};
  r.caption = cek ? L("Müşteri Çeki") : L("Müşteri Senedi");
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = no;
  r.dataSource = &kart;
  // The card dataset is shared, so an edit left open in the dialog is cancelled on both ways out,
  // an exception included; otherwise the next user of the dataset would find it still in edit
  // mode.
  try {
    windows::exec(r);
  } catch (...) {
    if (kart.editing()) kart.cancel();
    throw;
  }
  if (kart.editing()) kart.cancel();
}

// The list as the grid shows it, each currency's heading with its sum; no
// grand total, which would add up amounts of different currencies.
void TFormCekSenetRees::aktar(bool excel) {
  const std::optional<QString> file =
      gridexport::askFileName(excel ? L("Excel Dosyaları (*.XLSX)|*.XLSX") : Filtre_Html, excel ? L("xlsx") : L("HTM"));
  // No file name means the user backed out, and nothing is written.
  if (!file) return;
  gridexport::Table table = dxDBGrid1->exportTable(windowTitle());
  // remove_if only moves the kept rows to the front; erase then cuts off the rest. The group rows
  // with the currency sums are of another kind and stay.
  table.rows.erase(std::remove_if(table.rows.begin(), table.rows.end(),
                                  [](const gridexport::Row& r) { return r.kind == gridexport::Row::Kind::Total; }),
                   table.rows.end());
  excel ? gridexport::saveXlsx(table, *file) : gridexport::saveHtml(table, *file);
}

void TFormCekSenetRees::ExcelAktarClick() { aktar(true); }

void TFormCekSenetRees::HTMLAktarClick() { aktar(false); }

// Both report commands start here, so preview and designer see the same columns, formats and rows.
// With a closed list the report is still returned, with no columns and no rows.
std::optional<Report> TFormCekSenetRees::Rapor() {
  const QString folder = setting(L("Fatura_Yol"));
  const QString name = L(kSablon) + L(".frf");
  std::optional<Report> report = Report::load(folder, name);
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(L(kSablon) + L(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, name));
  }
  if (!report) return report;
  Dataset& q = d->list;
  QStringList columns;
  QVector<QVariantList> rows;
  if (q.active()) {
    // Read by position: the grid's current row stays where the user left it.
    const QVector<Field*> fields = q.fields();
    for (Field* f : fields) columns << f->fieldName();
    // Added after the dataset's own fields, so the places of those fields in columns are also
    // their places for valueAt(). Each row below appends its total last to match.
    columns << L("Doviz_Toplami");
    const int doviz = indexOfName(columns, L("Doviz"));
    const int tutar = indexOfName(columns, L("Tutar"));
    const int n = q.recordCount();
    // Each currency's sum, for the footer of its group.
    std::map<QString, double> toplam;
    // A pass of its own, since the first row of a currency already needs the full sum. Rows of USD
    // 100, EUR 40 and USD 50 give USD 150 and EUR 40, and both USD rows carry 150. A null amount
    // counts as 0, and rows without a currency share the empty key.
    for (int r = 0; r < n; ++r) toplam[q.valueAt(r, doviz).toString()] += q.valueAt(r, tutar).toDouble();
    for (int r = 0; r < n; ++r) {
      QVariantList row;
      for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = q.valueAt(r, c);
        // A typed null and an invalid value both become a plain empty QVariant, so the report
        // meets one form of "no value".
        row << (!v.isValid() || v.isNull() ? QVariant() : v);
      }
      row << toplam[q.valueAt(r, doviz).toString()];
      rows << row;
    }
  }
  report->setRows(columns, rows);
  const QString para = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  report->setFormat(L("Tutar"), para);
  report->setFormat(L("Doviz_Toplami"), para);
  // Days only: a line's time of day is no part of the list.
  report->setFormat(L("Tarih"), L("dd.mm.yyyy"));
  // The two choices go along as variables, for a template that prints them in its heading.
  report->setVariable(L("Pozisyon"), ComboBoxPsz->currentText());
  report->setVariable(L("Belge"), ComboBoxBelge->currentText());
  return report;
}

// A missing template is raised as a UserError and passes through the guard that command() puts
// around each action.
void TFormCekSenetRees::RaporAlClick() {
  std::optional<Report> report = Rapor();
  if (!report)
    throw UserError(L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), L(kSablon)),
                    L("Rapor Al"));
  report->preview(this);
}

void TFormCekSenetRees::RaporDuzenleClick() {
  std::optional<Report> report = Rapor();
  if (!report)
    throw UserError(L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), L(kSablon)),
                    L("Rapor Düzenle"));
  report->design(this);
}

// Installed on the child widgets, so it sees their keys before they do: Ctrl+X closes the window
// even from a text box, where it would otherwise cut. It also handles Ctrl+L for the calculator
// and F7 for the card.
bool TFormCekSenetRees::eventFilter(QObject* o, QEvent* e) {
  // Ctrl+X is the main window's menu key as well: the list takes it before
  // the shortcuts are weighed, which would leave the two undecided.
  const auto closeKey = [](QKeyEvent* k) {
    // The keypad flag is masked out, so that it does not spoil the comparison; any other extra
    // modifier, as in Ctrl+Shift+X, does not match.
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && k->key() == Qt::Key_X;
  };
  if (e->type() == QEvent::ShortcutOverride && closeKey(static_cast<QKeyEvent*>(e))) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which the closeKey
    // test further down then turns into Kapat.
    e->accept();
    return true;
  }
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (closeKey(k)) {
    Kapat->trigger();
    return true;
  }
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
    Hesap_Makinesi_Ac(this, QApplication::focusWidget());
    return true;
  }
  if (mods == Qt::NoModifier && k->key() == Qt::Key_F7) {
    guard([this] { PortfoyKartiClick(); });
    return true;
  }
  return QWidget::eventFilter(o, e);
}
