/*
 * Lists the balance of each account per currency, summed from GCari under the criteria boxes, and
 * prints, exports or looks deeper into that list. Filtre turns the boxes into SQL with its
 * parameters, and SpeedButton1Click runs it into d->vade, which feeds the grid, the printed list
 * and the letter. ExtraSorgu builds its own statement for the single entries of one account or a
 * range of codes. The constructor fills the currency box, so an opener can filter before showing;
 * the first show filters again. Commands on one account read the current row of d->vade and do
 * nothing when there is none.
 */
#include "accounts/VadeRaporu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "accounts/DevirliCariDokum.h"
#include "accounts/MusteriSayfalari.h"
#include "accounts/Vade_Detay.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/SharedWindows.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

namespace {

// These texts are both the items of ComboBox2 and what Filtre compares against. A text that
// matches neither of the two one-sided kinds is treated as both.
const char* const kBoth = "Alacak ve Borçlarım";
const char* const kReceivables = "Alacaklarım";
const char* const kPayables = "Borçlarım";

// Cheque and note rows count while their card is still in the portfolio.
const char* const kPortfolio =
    "(Tur=:Tur1 or (Tur=:Tur2 and GCari.Portfoy in (Select Portfoy From Portfoy\n"
    "Where Tur=:P_Tur1))\n"
    "or (Tur=:Tur3 and GCari.Portfoy in (Select Portfoy From Portfoy\n"
    "Where Tur=:P_Tur2)))";

// Supplies the five parameters named in kPortfolio, so the text and this call must be used
// together. The text spells out GCari.Portfoy, so the statement around it has to select from GCari
// without an alias.
void portfolioParams(QVariantMap& p) {
  p.insert(L("Tur1"), Tur_Cari);
  p.insert(L("Tur2"), Tur_Cek);
  p.insert(L("Tur3"), Tur_Senet);
  p.insert(L("P_Tur1"), L("P"));
  p.insert(L("P_Tur2"), L("P"));
}

// Kalan cells of unselected rows by their sign: lime below zero, yellow at zero.
class BalanceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base call fills the brush from the model, so the colour has to be set after it. Selected
  // cells keep the highlight, and an invalid colour leaves the cell as the grid painted it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) return;
    const QColor c = customercard::balanceColor(index.data(Qt::UserRole));
    if (c.isValid()) option->backgroundBrush = c;
  }
};

QLineEdit* lineEdit(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

// Holds the window's two queries: vade for the list and tup for the cylinder balance. Both are
// members, so they die before the child widgets do.
struct TFormVadeRaporu::Private {
  Dataset vade;
  Dataset tup;
  // Tells KurDoldur whether the box already holds a choice to keep; until then the default
  // currency applies.
  bool currenciesFilled = false;
  // Limits the automatic filter run to the first time the window appears.
  bool shownOnce = false;
  // "EVET" while a letter is being prepared.
  QString mutabakatModu = L("HAYIR");
};

TFormVadeRaporu::TFormVadeRaporu(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
  setObjectName(L("FormVadeRaporu"));
  setWindowTitle(L("Vade Raporu"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormVadeRaporu = this;

  d->vade.name = L("QueryVade");
  d->vade.setConnection(&DataModule1->ADOZNT);
  d->tup.name = L("ADOQueryTupBakiye");
  d->tup.setConnection(&DataModule1->ADOZNT);
  // The amount in words of the balance is left empty.
  d->tup.addCalculatedField(L("Yazi_Yalniz"), FieldType::String, 255);
  windows::publishDataset(this, L("QueryVade"), &d->vade);
  windows::publishDataset(this, L("ADOQueryTupBakiye"), &d->tup);

  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  ComboBox2->addItems({L(kBoth), L(kReceivables), L(kPayables)});
  dxCurrencyEdit1 = new QDoubleSpinBox(this);
  dxCurrencyEdit1->setObjectName(L("dxCurrencyEdit1"));
  // The threshold cannot go below zero. Filtre uses it and its negative as the two limits, and
  // with a negative value they would change places and let every balance through.
  dxCurrencyEdit1->setRange(0, 1e12);
  dxCurrencyEdit1->setDecimals(2);
  dxCurrencyEdit1->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
  dxCurrencyEdit1->setGroupSeparatorShown(true);
  dxCurrencyEdit1->setValue(1);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  CheckBox3 = new QCheckBox(L("Tarih"), this);
  CheckBox3->setObjectName(L("CheckBox3"));
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  CheckBox1 = new QCheckBox(L("Vade Tarihi"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  CheckBox2 = new QCheckBox(L("Çek Senet Dahil"), this);
  CheckBox2->setObjectName(L("CheckBox2"));
  // The code and name boxes are read-only because pick() alone fills and clears them; district and
  // special code may also be typed.
  Edit2 = lineEdit(this, "Edit2", true);
  Edit3 = lineEdit(this, "Edit3", true);
  Edit5 = lineEdit(this, "Edit5", true);
  Edit4 = lineEdit(this, "Edit4", true);
  Edit9 = lineEdit(this, "Edit9", false);
  Edit1 = lineEdit(this, "Edit1", false);
  for (DateEdit* e : {dxDateEdit1, dxDateEdit2, DateTimePicker1}) e->setMinimumWidth(125);
  for (QLineEdit* e : {Edit9, Edit1}) e->setMinimumWidth(140);
  SpeedButton1 = namedButton(this, "SpeedButton1", L("Filitre Et"));
  BitBtn8 = namedButton(this, "BitBtn8", L("..."));
  BitBtn10 = namedButton(this, "BitBtn10", L("..."));
  SpeedButton5 = speedButton(this, "SpeedButton5", L("…"), L("Semt Ara"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Yazdır"));
  BitBtn2->setContextMenuPolicy(Qt::CustomContextMenu);
  BitBtn3 = namedButton(this, "BitBtn3", L("&Excel'e Aktar"));
  BitBtn4 = namedButton(this, "BitBtn4", L("&HTML Kaydet"));
  BitBtn6 = namedButton(this, "BitBtn6", L("Extra Al (F8)"));
  BitBtn9 = namedButton(this, "BitBtn9", L("Toplam Extrasını Al"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Mutabakat"));
  // The letter is for receivables: their commands enable it.
  BitBtn7->setEnabled(false);
  BitBtn11 = namedButton(this, "BitBtn11", L("Detay Göster"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Cari Detay (F12)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  using S = GridColumn::Summary;
  GridColumn doviz{L("Doviz"), L("Döviz"), 50};
  doviz.visible = false;
  GridColumn borc{L("Toplam_Borc"), L("Toplam Borç"), 115};
  GridColumn alacak{L("Toplam_Alacak"), L("Toplam Alacak"), 125};
  GridColumn kalan{L("Kalan"), L("Kalan"), 100};
  for (GridColumn* c : {&borc, &alacak, &kalan}) c->summary = S::Sum;
  dxDBGrid1->setColumns({doviz,
                         {L("Car_Kod"), L("Cari Kod"), 110},
                         {L("Ad"), L("Ad"), 150},
                         {L("Soyad"), L("Soyad"), 120},
                         borc,
                         alacak,
                         kalan,
                         {L("Borc_Alacak"), L("B/A"), 65}});
  dxDBGrid1->setDataset(&d->vade);
  dxDBGrid1->setGroupColumn(L("Doviz"));
  // The view does not take ownership of a column delegate, so the view is given as its parent. The
  // column number exists only after setColumns.
  dxDBGrid1->view()->setItemDelegateForColumn(dxDBGrid1->columnOf(L("Kalan")), new BalanceDelegate(dxDBGrid1->view()));

  // Criteria above, the list below, the commands on the right.
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  auto* grid = new QGridLayout;
  left->addLayout(grid);
  // Lays widgets side by side in one grid cell; buttons keep their size and the other widgets
  // share the spare width.
  const auto cell = [this](std::initializer_list<QWidget*> ws) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : ws) h->addWidget(w, qobject_cast<QAbstractButton*>(w) ? 0 : 1);
    return h;
  };
  grid->addWidget(new QLabel(L("Tür"), this), 0, 0);
  grid->addLayout(cell({ComboBox2}), 0, 1);
  grid->addWidget(new QLabel(L("Kalan Borç"), this), 0, 2);
  grid->addLayout(cell({dxCurrencyEdit1}), 0, 3);
  grid->addWidget(new QLabel(L("Döviz"), this), 0, 4);
  grid->addLayout(cell({ComboBox1}), 0, 5);
  grid->addWidget(CheckBox3, 1, 0);
  grid->addLayout(cell({dxDateEdit1, dxDateEdit2}), 1, 1);
  grid->addWidget(CheckBox1, 1, 2);
  grid->addLayout(cell({DateTimePicker1}), 1, 3);
  grid->addWidget(CheckBox2, 1, 4, 1, 2);
  grid->addWidget(new QLabel(L("Cari Kod1"), this), 2, 0);
  grid->addLayout(cell({Edit2, Edit3, BitBtn8}), 2, 1, 1, 3);
  grid->addWidget(new QLabel(L("Semt"), this), 2, 4);
  grid->addLayout(cell({Edit9, SpeedButton5}), 2, 5);
  grid->addWidget(new QLabel(L("Cari Kod2"), this), 3, 0);
  grid->addLayout(cell({Edit5, Edit4, BitBtn10}), 3, 1, 1, 3);
  grid->addWidget(new QLabel(L("Özel Kod"), this), 3, 4);
  grid->addLayout(cell({Edit1}), 3, 5);
  left->addWidget(dxDBGrid1, 1);
  auto* commands = new QVBoxLayout;
  outer->addLayout(commands);
  for (QPushButton* b : {SpeedButton1, BitBtn2, BitBtn3, BitBtn4, BitBtn6, BitBtn9, BitBtn7, BitBtn11, BitBtn5})
    commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(BitBtn1);
  resize(1100, 560);

  connect(SpeedButton1, &QPushButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(BitBtn8, &QPushButton::clicked, this, [this] { guard([this] { BitBtn8Click(); }); });
  connect(BitBtn10, &QPushButton::clicked, this, [this] { guard([this] { BitBtn10Click(); }); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton5Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { guard([this] { BitBtn2Click(); }); });
  connect(BitBtn2, &QWidget::customContextMenuRequested, this, [this] { guard([this] { design(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { guard([this] { BitBtn6Click(); }); });
  connect(BitBtn9, &QPushButton::clicked, this, [this] { guard([this] { BitBtn9Click(); }); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { guard([this] { BitBtn7Click(); }); });
  connect(BitBtn11, &QPushButton::clicked, this, [this] { guard([this] { BitBtn11Click(); }); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { BitBtn5Click(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

  installEventFilter(this);
  // Each child gets the filter so that the shortcuts work wherever the focus is. Widgets created
  // after this line would not have it.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // The currencies are there for a filter an opener runs before showing.
  guard([this] { KurDoldur(); });
}

TFormVadeRaporu::~TFormVadeRaporu() {
  // The members, and with them d->vade, are destroyed before the base class deletes the grid.
  // Detaching it here keeps the grid from holding a dead dataset.
  dxDBGrid1->setDataset(nullptr);
  if (FormVadeRaporu == this) FormVadeRaporu = nullptr;
}

Dataset& TFormVadeRaporu::QueryVade() { return d->vade; }
Dataset& TFormVadeRaporu::ADOQueryTupBakiye() { return d->tup; }

// Refills the currency box without losing the choice. The first call selects the currency from the
// settings, later calls the one that was selected. One that is no longer listed gives -1, which
// becomes 0, so "Hepsi" is chosen.
void TFormVadeRaporu::KurDoldur() {
  const QString kept = ComboBox1->currentText();
  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  QStringList items{L("Hepsi")};
  const int field = para.field(L("Kisaltma")).index();
  // Rows are read by number, so the loop itself does not step the shared table's current row.
  for (int r = 0; r < para.recordCount(); ++r) items << para.valueAt(r, field).toString();
  ComboBox1->clear();
  ComboBox1->addItems(items);
  const QString wanted = d->currenciesFilled ? kept : setting(L("Islem_Kur"));
  ComboBox1->setCurrentIndex(std::max(0, int(items.indexOf(wanted))));
  d->currenciesFilled = true;
}

// Builds the list's statement from the boxes without touching the dataset. Each optional condition
// adds its line and its parameter in the same block. They must stay paired, since
// SpeedButton1Click sets every entry of the map on the query.
TFormVadeRaporu::Statement TFormVadeRaporu::Filtre() const {
  Statement s;
  QStringList l;
  QVariantMap& p = s.params;
  l << L("Select GCari.Car_Kod As Car_Kod, GCari.Doviz As Doviz, Sum(GCari.Borc) As Toplam_Borc,")
    << L("Sum(GCari.Alacak) As Toplam_Alacak, Sum(GCari.Borc)-Sum(GCari.Alacak) As Kalan,")
    << L("Case When Sum(GCari.Borc)-Sum(GCari.Alacak)<0 Then 'Alacak' Else 'Borç' End As Borc_Alacak,")
    << L("Cari_Kod.Ad As Ad, Cari_Kod.Soyad As Soyad, Cari_Kod.Telefon1 As Telefon") << L("From GCari,Cari_Kod")
    << L("Where GCari.Car_Kod=Cari_Kod.Cari_Kod and GCari.Kayit_Tur<>:Kayit_Tur");
  p.insert(L("Kayit_Tur"), L("M"));
  // Dates are whole days: the last one up to its end, whatever the rows' time.
  if (CheckBox3->isChecked()) {
    // With an end date on the 31st the limit is midnight on the 1st, so an entry at 23:59 on the
    // 31st still counts.
    l << L("and GCari.Tarih>=:TarihI and GCari.Tarih<:TarihB");
    p.insert(L("TarihI"), QDateTime(dxDateEdit1->date(), QTime(0, 0)));
    p.insert(L("TarihB"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0)));
  }
  if (!Edit2->text().isEmpty()) {
    l << L("and GCari.Car_Kod>=:Cari_Kod3");
    p.insert(L("Cari_Kod3"), Edit2->text());
  }
  if (!Edit9->text().isEmpty()) {
    l << L("and GCari.Car_Kod in (Select Cari_Kod From Musteri Where Semt=:Semt1)");
    p.insert(L("Semt1"), Edit9->text());
  }
  if (!Edit5->text().isEmpty()) {
    l << L("and GCari.Car_Kod<=:Cari_Kod12");
    p.insert(L("Cari_Kod12"), Edit5->text());
  }
  // Rows without a due date count as due.
  if (CheckBox1->isChecked()) {
    l << L("and (GCari.Vade<:Vade or GCari.Vade is Null)");
    p.insert(L("Vade"), QDateTime(DateTimePicker1->date().addDays(1), QTime(0, 0)));
  }
  if (CheckBox2->isChecked()) {
    l << L("and ") + L(kPortfolio);
    portfolioParams(p);
  } else {
    l << L("and GCari.Tur=:Tur");
    p.insert(L("Tur"), Tur_Cari);
  }
  if (!Edit1->text().isEmpty()) {
    l << L("and GCari.Car_Kod in (Select Cari_Kod From Musteri Where Ozel_Kod=:Ozel_Kod)");
    p.insert(L("Ozel_Kod"), Edit1->text());
  }
  // Index 0 is "Hepsi", and an empty box with -1 is treated the same way.
  const bool all = ComboBox1->currentIndex() <= 0;
  if (!all) {
    l << L("and GCari.Doviz=:Kur");
    p.insert(L("Kur"), ComboBox1->currentText());
  }
  // Name, surname and phone are selected without an aggregate, so they must be listed here. One
  // account in two currencies gives two rows.
  l << L("Group by GCari.Car_Kod,GCari.Doviz,Cari_Kod.Ad,Cari_Kod.Soyad,Cari_Kod.Telefon1");
  const QString kind = ComboBox2->currentText();
  const QString balance = L("Sum(GCari.Borc)-Sum(GCari.Alacak)");
  // With one currency chosen and a threshold of 1, a balance of 1.00 is left out, 1.01 is a
  // receivable and -1.01 a payable. With "Hepsi" the one-sided kinds compare with 0, and for both
  // sides there is no Having at all, so settled accounts with 0 are listed too.
  const double t = dxCurrencyEdit1->value();
  // With "Hepsi" the threshold does not apply: only the side does.
  if (kind == L(kReceivables)) {
    l << L("Having (") + balance + L(">:Kalan1)");
    p.insert(L("Kalan1"), all ? 0.0 : t);
  } else if (kind == L(kPayables)) {
    l << L("Having (") + balance + L("<:Kalan1)");
    p.insert(L("Kalan1"), all ? 0.0 : -t);
  } else if (!all) {
    l << L("Having (") + balance + L(">:Kalan1 or ") + balance + L("<:Kalan2)");
    p.insert(L("Kalan1"), t);
    p.insert(L("Kalan2"), -t);
  }
  // Currency comes first because the grid groups by it.
  l << L("Order By Doviz,Car_Kod");
  s.sql = l.join(QLatin1Char('\n'));
  return s;
}

// Runs the criteria as they stand now. The query is closed before the new SQL and its parameters
// go in. Afterwards the list stands on its first row; the earlier position is not kept.
void TFormVadeRaporu::SpeedButton1Click() {
  Dataset& q = d->vade;
  const Statement s = Filtre();
  q.close();
  q.setSql(s.sql);
  for (auto it = s.params.begin(); it != s.params.end(); ++it) q.setParam(it.key(), it.value());
  for (const char* f : {"Toplam_Borc", "Toplam_Alacak", "Kalan"}) q.field(L(f)).displayFormat = Fiyat_Formati;
  q.open();
  q.first();
}

void TFormVadeRaporu::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A spontaneous event comes from the window system, as when a minimised window is restored.
  // Neither that nor a later show reloads the list, so the user's result stays.
  if (e->spontaneous() || d->shownOnce) return;
  d->shownOnce = true;
  guard([this] {
    KurDoldur();
    SpeedButton1Click();
  });
  dxDBGrid1->view()->setFocus();
}

void TFormVadeRaporu::closeEvent(QCloseEvent* e) {
  // The detail window was built on this window's list, so it does not stay open without it.
  if (FormVade_Detay) FormVade_Detay->close();
  QWidget::closeEvent(e);
}

// Fills one end of the code range from the account search. Choosing A10 as the first code gives
// A10 to A10; choosing A20 as the second then widens it to A20. Leaving the search without a
// choice clears that end only, which is how a read-only box is emptied.
void TFormVadeRaporu::pick(bool first) {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  const auto set = [](QLineEdit* code, QLineEdit* name, const QVariantMap& m) {
    code->setText(m.value(L("Cari_Kod")).toString());
    name->setText(m.isEmpty() ? QString()
                              : m.value(L("Ad")).toString() + QLatin1Char(' ') + m.value(L("Soyad")).toString());
  };
  if (windows::exec(r, &chosen) == QDialog::Accepted) {
    const QVariantMap m = chosen.toMap();
    // The first code also makes the range that one account.
    if (first) set(Edit2, Edit3, m);
    set(Edit5, Edit4, m);
  } else if (first) {
    set(Edit2, Edit3, {});
  } else {
    set(Edit5, Edit4, {});
  }
}

void TFormVadeRaporu::BitBtn8Click() { pick(true); }
void TFormVadeRaporu::BitBtn10Click() { pick(false); }

void TFormVadeRaporu::SpeedButton5Click() {
  Dataset& semt = DataModule2->TableSemt;
  if (!semt.active()) semt.open();
  WindowRequest r = listPickerRequest(semt, L("Semt"), L("Semt Ara"), L("Semt"), this);
  QVariant chosen;
  // As in pick(), leaving the list without a choice empties the box and so drops the district
  // condition.
  Edit9->setText(windows::exec(r, &chosen) == QDialog::Accepted ? chosen.toString() : QString());
}

// Values for the printed list. Tarih_Deger is the due date limit when that criterion is ticked,
// otherwise today; Tarih_Aralik joins the two date boxes with a hyphen.
QVariantMap TFormVadeRaporu::raporDegiskenleri() const {
  const QString format = L("dd.MM.yyyy");
  QVariantMap v;
  v.insert(L("Tarih_Deger"),
           (CheckBox1->isChecked() ? DateTimePicker1->date() : QDate::currentDate()).toString(format));
  v.insert(L("Tarih_Aralik"),
           QString(dxDateEdit1->date().toString(format) + L("-") + dxDateEdit2->date().toString(format)));
  return v;
}

void TFormVadeRaporu::BitBtn2Click() {
  // The list is run again first, so the print matches the boxes even if they were changed after
  // the last filter.
  SpeedButton1Click();
  std::optional<Report> report = DevirliCariDokum::loadTemplate(L("Genel_Borc_Alacak"));
  if (!report) {
    dialogs::warning(L("Genel_Borc_Alacak rapor şablonu bulunamadı."), L("Vade Raporu"));
    return;
  }
  report->setDataset(&d->vade);
  const QVariantMap vars = raporDegiskenleri();
  for (auto it = vars.begin(); it != vars.end(); ++it) report->setVariable(it.key(), it.value());
  report->preview(this);
}

void TFormVadeRaporu::design() {
  std::optional<Report> report = DevirliCariDokum::loadTemplate(L("Genel_Borc_Alacak"));
  if (!report) {
    dialogs::warning(L("Genel_Borc_Alacak rapor şablonu bulunamadı."), L("Vade Raporu"));
    return;
  }
  // A shipped template is saved as the company's own.
  const QString folder = setting(L("Fatura_Yol"));
  // A name beginning with a colon is a Qt resource path, which cannot be written to. With no
  // folder in the settings the name is left unchanged.
  if (report->fileName().startsWith(QLatin1Char(':')) && !folder.isEmpty())
    report->setFileName(Report::templatePath(folder, L("Genel_Borc_Alacak.kreport")));
  report->design(this);
}

void TFormVadeRaporu::BitBtn3Click() {
  // Without a file name nothing is written. The table comes from the grid, not from a new query.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.xlsx)"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormVadeRaporu::BitBtn4Click() {
  if (const auto file = gridexport::askFileName(L("HTML Dosyaları (*.HTM)"), L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Selects the single entries behind the balances, for the current row or for the code range. Of
// the other criteria it follows only the cheque and note box and the currency; dates, district,
// special code and threshold play no part.
TFormVadeRaporu::Statement TFormVadeRaporu::ExtraSorgu(bool range) const {
  Statement s;
  QVariantMap& p = s.params;
  QString where;
  if (range) {
    // Both bounds always: without codes only rows with an empty code qualify.
    where = L("Car_Kod>=:Car_Kod1 and Kayit_Tur<>:Kayit_Tur and Car_Kod<=:Car_Kod2");
    p.insert(L("Car_Kod1"), Edit2->text());
    p.insert(L("Car_Kod2"), Edit5->text());
  } else {
    where = L("Car_Kod=:Car_Kod and Kayit_Tur<>:Kayit_Tur");
    // Needs a current row in d->vade; extra() checks that before calling.
    p.insert(L("Car_Kod"), textOf(d->vade, L("Car_Kod")));
  }
  p.insert(L("Kayit_Tur"), L("M"));
  if (CheckBox2->isChecked()) {
    where += L(" and ") + L(kPortfolio);
    portfolioParams(p);
  } else {
    where += L(" and Tur=:Tur");
    p.insert(L("Tur"), Tur_Cari);
  }
  // The currency of the currency box, not of the row: "Hepsi" takes them all.
  if (ComboBox1->currentIndex() > 0) {
    where += L(" and Doviz=:Doviz");
    p.insert(L("Doviz"), ComboBox1->currentText());
  }
  // Kayit_No settles the order of entries with the same date, so the sequence is the same on each
  // run.
  s.sql = L("Select * From GCari\nWhere ") + where + L("\nOrder By Doviz,Car_Kod,") + Dialect::orderKey(L("Tarih")) +
          L(",Kayit_No");
  return s;
}

void TFormVadeRaporu::extra(bool range) {
  // Only the single account needs a row in the list. A range takes its codes from the boxes and
  // works with an empty list.
  if (!range && (!d->vade.active() || d->vade.isEmpty())) return;
  const Statement s = ExtraSorgu(range);
  DevirliCariDokum printer(DataModule1->ADOZNT);
  printer.devir = 0;
  printer.setStatement(s.sql, s.params);
  printer.open();
  std::optional<Report> report = DevirliCariDokum::loadTemplate(L("Extra"));
  if (!report) {
    dialogs::warning(L("Extra rapor şablonu bulunamadı."), L("Vade Raporu"));
    return;
  }
  printer.fill(*report);
  report->preview(this);
}

void TFormVadeRaporu::BitBtn6Click() { extra(false); }
void TFormVadeRaporu::BitBtn9Click() { extra(true); }

// Opens the cylinder balance of the current account. The query is closed before the checks, so
// after an early return it is inactive, which BitBtn7Click reads as "no cylinder rows".
void TFormVadeRaporu::openGasBalance() {
  Dataset& t = d->tup;
  t.close();
  if (setting(L("Gaz_Istasyonu")) != L("True") || !d->vade.active() || d->vade.isEmpty()) return;
  // Coalesce keeps one empty quantity from wiping out the other: M_Dolu 10 with F_Dolu null, less
  // M_Bos 4 and F_Bos 1, gives 5. Without it, 10 plus null would be null and Sum would skip the
  // row.
  QStringList l{L("Select Gaz_Irsaliye.Stok_Kodu As Stok_Kodu,Stok.Mal_Adi As Mal_Adi,"
                  "Sum(Coalesce(M_Dolu,0)+Coalesce(F_Dolu,0))-"),
                L("Sum(Coalesce(M_Bos,0)+Coalesce(F_Bos,0)) As Bakiye From Gaz_Irsaliye,Stok"),
                L("Where Gaz_Irsaliye.Stok_Kodu=Stok.Mal_Kodu and"),
                L("Gaz_Irsaliye.Islem_Turu=:Islem_Turu and Firma_Kodu=:Car_Kod")};
  const bool dated = CheckBox3->isChecked();
  if (dated) l << L("And Gaz_Irsaliye.Irs_Tarih>=:Tarih1 and Gaz_Irsaliye.Irs_Tarih<:Tarih2");
  l << L("Group By Gaz_Irsaliye.Stok_Kodu,Stok.Mal_Adi") << L("Order by Gaz_Irsaliye.Stok_Kodu");
  t.setSql(l.join(QLatin1Char('\n')));
  t.setParam(L("Islem_Turu"), L("Toptan Satış"));
  t.setParam(L("Car_Kod"), textOf(d->vade, L("Car_Kod")));
  if (dated) {
    t.setParam(L("Tarih1"), QDateTime(dxDateEdit1->date(), QTime(0, 0)));
    t.setParam(L("Tarih2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0)));
  }
  t.open();
}

// The letter itself (its number, its rows in Mutabakat_Mektubu, the
// template) is the reconciliation window's: it gets the account and currency
// of the current row with its balance, and at a gas station the cylinder
// balance as "Tup_Bakiye" rows.
void TFormVadeRaporu::BitBtn7Click() {
  if (dialogs::question(L("Mutabakat Mektubu Çıkartmak İstediğinize Eminisiniz...?"), L("Mutabakat")) !=
      dialogs::Answer::Yes)
    return;
  d->mutabakatModu = L("EVET");
  const auto done = qScopeGuard([this] { d->mutabakatModu = L("HAYIR"); });
  SpeedButton1Click();
  if (d->vade.isEmpty()) return;
  openGasBalance();
  WindowRequest r{L("TFormMutabakat")};
  r.owner = this;
  r.showing = Showing::Modal;
  r.askedBy = L("Mutabakat");
  r.key = textOf(d->vade, L("Car_Kod"));
  for (const char* f :
       {"Car_Kod", "Doviz", "Ad", "Soyad", "Telefon", "Toplam_Borc", "Toplam_Alacak", "Kalan", "Borc_Alacak"})
    r.extra.insert(L(f), d->vade.value(L(f)));
  QVariantList gas;
  // The query is active only if openGasBalance got as far as opening it; otherwise the list stays
  // empty.
  if (d->tup.active())
    for (d->tup.first(); !d->tup.eof(); d->tup.next())
      gas << QVariantMap{{L("Stok_Kodu"), d->tup.value(L("Stok_Kodu"))},
                         {L("Mal_Adi"), d->tup.value(L("Mal_Adi"))},
                         {L("Bakiye"), d->tup.value(L("Bakiye"))},
                         {L("Yazi_Yalniz"), QString()}};
  // Inserted even when empty, so the key is present in each request.
  r.extra.insert(L("Tup_Bakiye"), gas);
  if (CheckBox3->isChecked()) {
    r.extra.insert(L("TarihI"), dxDateEdit1->date());
    r.extra.insert(L("TarihB"), dxDateEdit2->date());
  }
  windows::exec(r);
}

void TFormVadeRaporu::BitBtn11Click() {
  if (!d->vade.active() || d->vade.isEmpty()) return;
  // One detail window at a time: an open one is brought to the front and no second one is made.
  if (FormVade_Detay) {
    FormVade_Detay->raise();
    FormVade_Detay->activateWindow();
    return;
  }
  auto* w = new TFormVade_Detay(d->vade, this);
  w->show();
}

void TFormVadeRaporu::BitBtn5Click() {
  if (!d->vade.active() || d->vade.isEmpty()) return;
  DataModule1->Cari_Bakiye_Ac(textOf(d->vade, L("Car_Kod")), QString(), QString());
}

// Handles the window's keys before the focused widget sees them. Returning true ends the event
// there, so it neither reaches the widget nor passes on to a parent, whose filter would run the
// command a second time.
bool TFormVadeRaporu::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  // Keys on the numeric pad carry a modifier of their own; with it masked out they count as plain
  // keys.
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
    Hesap_Makinesi_Ac(this, QApplication::focusWidget());
    return true;
  }
  if (mods != Qt::NoModifier) return QWidget::eventFilter(o, e);
  switch (k->key()) {
    case Qt::Key_F8: guard([this] { BitBtn6Click(); }); return true;
    case Qt::Key_F12: guard([this] { BitBtn5Click(); }); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Space:
      // Space opens the details only from the list. Elsewhere the key goes on to its widget, so a
      // text box gets its blank and a check box its tick.
      if (o != dxDBGrid1->view()) return false;
      guard([this] { BitBtn11Click(); });
      return true;
    default: return QWidget::eventFilter(o, e);
  }
}
