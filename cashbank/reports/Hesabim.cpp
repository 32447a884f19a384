/*
 * Lists the bank movements of an account, grouped by currency, and shows the balance of the
 * current row's account beneath them. TableHesabim is the leading dataset: before it opens the
 * customer names are loaded, its calculated fields look them up, and after it opens the balance
 * query is read again. The account picker changes the parameter of the list, whereas Sorgu_Yenile
 * rebuilds its statement with further conditions; both close the list first and open it last,
 * which sets off the whole chain. Export works from the grid, and the printed report from the
 * dataset with sums per currency added.
 */
#include "cashbank/reports/Hesabim.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "cashbank/reports/SHesapFilitre.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/Model.h"

TFormHesabim* FormHesabim = nullptr;

namespace {

const char* const kSablon = "Banka_Hesap";

// The bank rows of the list, before the account, the filter and the order.
const char* const kBankaSatirlari = "Select * From Cari Where (Banka_Borc>0 or Banka_Alacak>0)";

// The currency leads because the grid groups by it; within a currency the rows of one account
// stand together in date order.
QString siralama() { return L("Order By Banka_Kur,Hesap_no,") + Dialect::orderKey(L("Tarih")); }

// The list of one account, as the window starts (the command sets the account).
QString hesapListesi() { return L(kBankaSatirlari) + L("\nand Hesap_No=:Hesap_No\n") + siralama(); }

// The balance of one account: every bank row of it, whatever the list shows.
const char* const kBakiye =
    "Select Sum(Banka_Borc) As Borc,Sum(Banka_Alacak) As Alacak,\n"
    "Sum(Banka_Borc)-Sum(Banka_Alacak) As Kalan From Cari\n"
    "Where (Banka_Borc>0 or Banka_Alacak>0) and Hesap_no=:Hesap_no";

// The customers' names by code, for the accounts that have bank rows.
const char* const kMusteriler =
    "Select Cari_Kod, Ad, Soyad From Musteri Where Cari_Kod In "
    "(Select Car_Kod From Cari Where Banka_Borc>0 or Banka_Alacak>0)";

// Falls back to two decimals when no money format is set, so that the fields, the grid and the
// report always get a usable one.
QString paraFormati() { return Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati; }

// The columns of Cari as the model spells them (PostgreSQL hands the names
// back in lower case): the table and the columns later upgrades add.
QStringList cariKolonlari() {
  // The models are walked in the given order, and a column that several of them define keeps the
  // spelling and place of its first appearance. The comparison ignores case, so two spellings of
  // one name do not become two columns.
  QStringList out;
  for (const char* model :
       {"core", "Ana_Tablolari_Olustur", "Yeni_Tablolari_Olustur", "Ek_Tablolari_Olustur", "Ana_Alanlari_Guncelle"})
    for (const schema::TableDef& t : schema::tables(L(model)))
      if (t.name.compare(L("Cari"), Qt::CaseInsensitive) == 0)
        for (const schema::ColumnDef& c : t.columns)
          if (!out.contains(c.name, Qt::CaseInsensitive)) out << c.name;
  return out;
}

// A grey field that only shows its value.
void gri(QWidget* window, QLineEdit* e) {
  // Being read-only still allows the text to be selected and copied, which a disabled field would
  // not.
  e->setReadOnly(true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, window->palette().color(QPalette::Window));
  e->setPalette(p);
  // Tab passes over the field, while a click can still enter it.
  e->setFocusPolicy(Qt::ClickFocus);
}

}  // namespace

// Lookup data kept apart from the window's controls. The column names are gathered once in the
// constructor; the customer names are replaced at each opening of the list.
struct TFormHesabim::Private {
  QStringList kolonlar;                                // the columns of Cari, spelled as the model spells them
  QHash<QString, QPair<QString, QString>> musteriler;  // Cari_Kod -> Ad, Soyad

  // Turns a field name from the database into the model's spelling, so the report template finds
  // the same names on any database. A name that is no column of Cari, such as the calculated
  // MusteriAd, comes back unchanged.
  QString yazilis(const QString& ad) const {
    for (const QString& k : kolonlar)
      if (k.compare(ad, Qt::CaseInsensitive) == 0) return k;
    return ad;
  }
};

// The datasets and their handlers are set up before the controls bound to them, and the calls that
// go through the child widgets come last. The list is not opened here: its statement needs an
// account, which has to be set first.
TFormHesabim::TFormHesabim(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
  setObjectName(L("FormHesabim"));
  setWindowTitle(L("Hesap Numarasına Göre Liste"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormHesabim = this;
  d->kolonlar = cariKolonlari();

  // The list and the balance.
  TableHesabim.name = L("TableHesabim");
  ADOQueryBankaKalan.name = L("ADOQueryBankaKalan");
  if (DataModule1) {
    TableHesabim.setConnection(&DataModule1->ADOZNT);
    ADOQueryBankaKalan.setConnection(&DataModule1->ADOZNT);
  }
  TableHesabim.setSql(hesapListesi());
  for (const char* f : {"Banka_Borc", "Banka_Alacak"}) TableHesabim.field(L(f)).displayFormat = paraFormati();
  // Cari holds just the customer's code; these two fields are no columns of the table and get
  // their values row by row in onCalcFields.
  TableHesabim.addCalculatedField(L("MusteriAd"), FieldType::String, 255);
  TableHesabim.addCalculatedField(L("MusteriSoyad"), FieldType::String, 50);
  // The names as they are now, read at every opening.
  TableHesabim.beforeOpen = [this](Dataset& list) {
    // The map is emptied even when there is no connection, so names from an earlier opening cannot
    // linger.
    d->musteriler.clear();
    Connection* c = list.connection();
    if (!c) return;
    // One query fetches the names for the whole list, which spares a lookup in the database for
    // each row.
    QSqlQuery& q = c->run(L(kMusteriler), {});
    while (q.next()) {
      const QString kod = q.value(0).toString();
      // Should a code occur more than once, its first row wins.
      if (!d->musteriler.contains(kod)) d->musteriler.insert(kod, {q.value(1).toString(), q.value(2).toString()});
    }
    // The connection hands out a reference to its query; it is given back after the last row and
    // must not be used from then on.
    c->release(q);
  };
  TableHesabim.onCalcFields = [this](Dataset& list) {
    const auto it = d->musteriler.constFind(list.value(L("Car_Kod")).toString());
    // A row whose code has no customer stays in the list with both names left unset.
    if (it == d->musteriler.constEnd()) return;
    list.field(L("MusteriAd")).setValue(it->first);
    list.field(L("MusteriSoyad")).setValue(it->second);
  };
  TableHesabim.afterOpen = [this](Dataset&) {
    // Reopening the balance with the list makes it count rows that have changed since, even when
    // the account is still the same.
    ADOQueryBankaKalan.close();
    ADOQueryBankaKalan.open();
  };
  windows::publishDataset(this, TableHesabim.name, &TableHesabim);

  // The single parameter of this statement is filled from the list's account field. Debits of
  // 1,500 and credits of 400 give a Kalan of 1,100; larger credits make it negative.
  ADOQueryBankaKalan.setSql(L(kBakiye));
  for (const char* f : {"Borc", "Alacak", "Kalan"}) ADOQueryBankaKalan.field(L(f)).displayFormat = paraFormati();
  // The account of the row the user is on; moving within one account reads
  // nothing again.
  ADOQueryBankaKalan.setParamsFrom(&TableHesabim);
  ADOQueryBankaKalan.keepOnMasterSave = true;

  auto* outer = new QVBoxLayout(this);

  // The top strip: the current row's account.
  auto* ust = new QHBoxLayout;
  // Creates a grey bound field and returns it for the layout call. The pointer is taken by
  // reference, so the call also sets the member of the window.
  const auto alan = [this](DBEdit*& e, const char* name, Dataset* ds, const char* field, int width) {
    e = new DBEdit(this);
    e->setObjectName(L(name));
    e->bind(ds, L(field));
    gri(this, e);
    e->setMinimumWidth(width);
    return e;
  };
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Banka Hesabı Seç"));
  ust->addWidget(namedLabel(this, "Label1", L("Hesap Numarası")));
  ust->addWidget(alan(DBEdit1, "DBEdit1", &TableHesabim, "Hesap_No", 150), 2);
  ust->addWidget(SpeedButton1);
  ust->addSpacing(8);
  ust->addWidget(namedLabel(this, "Label2", L("Kur")));
  ust->addWidget(alan(DBEdit2, "DBEdit2", &TableHesabim, "Banka_Kur", 60), 1);
  ust->addSpacing(8);
  ust->addWidget(namedLabel(this, "Label3", L("Banka")));
  ust->addWidget(alan(DBEdit3, "DBEdit3", &TableHesabim, "Banka", 140), 2);
  ust->addSpacing(8);
  ust->addWidget(namedLabel(this, "Label4", L("Şube")));
  ust->addWidget(alan(DBEdit4, "DBEdit4", &TableHesabim, "Sube", 140), 2);
  outer->addLayout(ust);

  // The grid: the shown columns, then every other column of Cari hidden.
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  QVector<GridColumn> columns;
  const auto column = [this](const QString& field, const QString& caption, int width, bool visible = true) {
    return dxDBGrid1->makeColumn(field, caption, width, visible);
  };
  GridColumn tarih = column(L("Tarih"), L("Tarih"), 105);
  tarih.displayFormat = L("dd.mm.yyyy");
  GridColumn vade = column(L("Vade_Tar"), L("Vade Tarihi"), 105);
  vade.displayFormat = L("dd.mm.yyyy");
  columns << tarih << vade << column(L("Car_Kod"), L("Cari Kod"), 85) << column(L("MusteriAd"), L("Ad"), 140);
  columns << dxDBGrid1->makeSumColumn(L("Banka_Borc"), L("Banka Borç"), 125, paraFormati())
          << dxDBGrid1->makeSumColumn(L("Banka_Alacak"), L("Banka Alacak"), 125, paraFormati());
  columns << column(L("Odeme_Ces"), L("Ödeme Çeşiti"), 110) << column(L("Islem_Turu"), L("İşlem Türü"), 140)
          << column(L("Aciklama"), L("Açıklama"), 220);
  // These columns are in the grid but not visible. The currency needs no column of its own, as it
  // heads the groups.
  columns << column(L("MusteriSoyad"), L("Soyad"), 100, false) << column(L("Banka_Kur"), L("Kur"), 60, false)
          << column(L("Hesap_No"), L("Hesap No"), 110, false);
  // Offers the remaining columns of Cari under their own names, hidden at first. Those placed
  // above are skipped without regard to case, so Tarih is not added a second time.
  for (const QString& k : d->kolonlar) {
    bool var = false;
    for (const GridColumn& c : columns) var = var || c.fieldName.compare(k, Qt::CaseInsensitive) == 0;
    if (!var) columns << column(k, k, 90, false);
  }
  dxDBGrid1->setColumns(columns);
  // The sums are the groups' own: a footer would add up amounts of
  // different currencies and accounts.
  dxDBGrid1->setFooterVisible(false);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setGroupColumn(L("Banka_Kur"));
  // Rows by their place within their group: the first, third ... aqua, the
  // others on the tooltip colour.
  dxDBGrid1->setStripesPerGroup(true);
  dxDBGrid1->setRowColors(QColor(0x00, 0xFF, 0xFF), QApplication::palette().color(QPalette::ToolTipBase));
  dxDBGrid1->setDataset(&TableHesabim);
  outer->addWidget(dxDBGrid1, 1);

  // The balance of the current row's account.
  auto* alt = new QHBoxLayout;
  // Works like the helper for the top strip, but binds to the balance query and also puts the
  // label and the field into the bottom row.
  const auto bakiye = [this, alt](DBNumberEdit*& e, const char* name, const char* label, const char* caption,
                                  const char* field) {
    e = new DBNumberEdit(this);
    e->setObjectName(L(name));
    e->bind(&ADOQueryBankaKalan, L(field));
    gri(this, e);
    e->setMinimumWidth(120);
    alt->addWidget(namedLabel(this, label, L(caption)));
    alt->addWidget(e);
    alt->addSpacing(8);
  };
  alt->addStretch(1);
  bakiye(DBEdit5, "DBEdit5", "Label5", "Borç", "Borc");
  bakiye(DBEdit6, "DBEdit6", "Label6", "Alacak", "Alacak");
  bakiye(DBEdit7, "DBEdit7", "Label7", "Kalan", "Kalan");
  outer->addLayout(alt);

  // The menu bar at the bottom.
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(L("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);
  QMenu* aktar = MainMenu1->addMenu(L("Aktar"));
  aktar->setObjectName(L("Aktar1"));
  // Gives a menu entry its name, its handler and, where one is passed, its key. An empty key
  // leaves the entry reachable through the menu alone.
  const auto command = [this](QAction* a, const char* name, const QKeySequence& key, void (TFormHesabim::*slot)()) {
    a->setObjectName(L(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      // The key works while the focus is on this window or one of its children, so F3 to F5 do not
      // act here when another window is in use. Adding the action to the window itself is what
      // ties the key to that range.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);
    }
    connect(a, &QAction::triggered, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
    return a;
  };
  ExcelAktar1 = command(aktar->addAction(L("Excel Olarak Kaydet")), "ExcelAktar1", QKeySequence(Qt::Key_F3),
                        &TFormHesabim::ExcelAktar1Click);
  HTMLAktar1 = command(aktar->addAction(L("HTML Olarak Kaydet")), "HTMLAktar1", QKeySequence(Qt::Key_F4),
                       &TFormHesabim::HTMLAktar1Click);
  aktar->addSeparator();
  RaporAl1 =
      command(aktar->addAction(L("Rapor Al")), "RaporAl1", QKeySequence(Qt::Key_F5), &TFormHesabim::RaporAl1Click);
  RaporDzenle1 = command(aktar->addAction(L("Rapor Düzenle")), "RaporDzenle1", {}, &TFormHesabim::RaporDzenle1Click);
  FilitreEt1 = command(MainMenu1->addAction(L("Filitre Et")), "FilitreEt1", {}, &TFormHesabim::FilitreEt1Click);
  FilitreKaldr1 =
      command(MainMenu1->addAction(L("Filitre Kaldır")), "FilitreKaldr1", {}, &TFormHesabim::FilitreKaldr1Click);
  Kapat1 = MainMenu1->addAction(L("Kapat"));
  Kapat1->setObjectName(L("Kapat1"));
  // Connected directly because the helper takes member functions of this class, and closeWindow is
  // not one.
  connect(Kapat1, &QAction::triggered, this, [this] { closeWindow(this); });
  outer->addWidget(MainMenu1);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

  // The list is read-only: its fields show values and never start editing
  // (a read-only field would grey its control out altogether).
  setAutoEdit(this, false);
  // Runs after the last control has been created, since widgets made later would not pass their
  // keys through eventFilter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  resize(980, 560);
}

TFormHesabim::~TFormHesabim() {
  if (FormHesabim == this) FormHesabim = nullptr;
  // The controls let go of the datasets before the datasets go.
  dxDBGrid1->setDataset(nullptr);
  // The balance fields have a derived type; the casts give the braced list one common element
  // type.
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, static_cast<DBEdit*>(DBEdit5), static_cast<DBEdit*>(DBEdit6),
                    static_cast<DBEdit*>(DBEdit7)})
    e->bind(nullptr);
  // The balance query takes its parameter from the list, so this link between the two members is
  // cut before either is destroyed.
  ADOQueryBankaKalan.clearMasterLink();
}

void TFormHesabim::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  guard([] {
    // The dataset is shared through DataModule1. It is opened when it is found closed and left
    // open, so later show events do not read it again.
    if (DataModule1 && !DataModule1->TableBankaHesap.active()) DataModule1->TableBankaHesap.open();
  });
}

// Rebuilds the list's statement from its parts: the bank rows, the account if there was one, the
// given conditions and the order. The conditions follow a Where clause and must therefore begin
// with "and"; the names in degerler must be parameters they use. Called without conditions it
// removes a filter and keeps the account.
void TFormHesabim::Sorgu_Yenile(const QString& kosullar, const SqlParams& degerler) {
  // The account of a one-account list, kept as text.
  bool hesapli = false;
  // The account is read from the present statement before that statement is replaced, and set
  // again on the new one.
  QVariant hesap;
  for (const QString& p : TableHesabim.paramNames())
    if (p.compare(L("HESAP_NO"), Qt::CaseInsensitive) == 0) {
      hesapli = true;
      const QVariant v = TableHesabim.param(p);
      // A null account stays null and does not turn into an empty text, while a number such as
      // 12345 becomes "12345".
      hesap = v.isNull() ? QVariant() : QVariant(v.toString());
    }
  TableHesabim.close();
  QString sql = L(kBankaSatirlari);
  if (hesapli) sql += L("\nand Hesap_No=:Hesap_No");
  if (!kosullar.trimmed().isEmpty()) sql += L("\n") + kosullar.trimmed();
  sql += L("\n") + siralama();
  TableHesabim.setSql(sql);
  // Parameters belong to the statement, so they are set after the new text and before the opening.
  if (hesapli) TableHesabim.setParam(L("Hesap_No"), hesap);
  for (const auto& [ad, deger] : degerler) TableHesabim.setParam(ad, deger);
  TableHesabim.open();
}

void TFormHesabim::SpeedButton1Click() {
  const QVariantMap row = windows::pickRow(L("TFormBankaHesapAra"), this);
  // An empty row means nothing was picked, and the list stays as it is.
  if (row.isEmpty()) return;
  TableHesabim.close();
  // Only the value changes here, not the statement, so conditions added by Sorgu_Yenile remain in
  // force for the new account. The key must match the picked row's spelling exactly, because a
  // QVariantMap distinguishes case.
  TableHesabim.setParam(L("Hesap_No"), row.value(L("Hesap_no")).toString());
  TableHesabim.open();
}

void TFormHesabim::FilitreEt1Click() {
  // The dialog lives on the stack with this window as its parent, and is gone when the function
  // returns.
  TFormSHesapFilitre filitre(this);
  dialogs::exec(filitre);
}

void TFormHesabim::FilitreKaldr1Click() { Sorgu_Yenile(); }

// The list as the grid shows it, each group's heading with its sums; no
// grand total over currencies.
void TFormHesabim::aktar(bool excel) {
  const std::optional<QString> file =
      gridexport::askFileName(excel ? L("Excel Dosyaları (*.XLSX)|*.XLSX") : Filtre_Html, excel ? L("xlsx") : L("HTM"));
  if (!file) return;
  gridexport::Table table = dxDBGrid1->exportTable(windowTitle());
  // Removes the overall total from the exported table and keeps the other rows. With groups of 100
  // TL and 50 USD it would read 150, an amount in no currency.
  table.rows.erase(std::remove_if(table.rows.begin(), table.rows.end(),
                                  [](const gridexport::Row& r) { return r.kind == gridexport::Row::Kind::Total; }),
                   table.rows.end());
  excel ? gridexport::saveXlsx(table, *file) : gridexport::saveHtml(table, *file);
}

void TFormHesabim::ExcelAktar1Click() { aktar(true); }

void TFormHesabim::HTMLAktar1Click() { aktar(false); }

// Builds the report for preview and design from the rows of the list. Two values are appended to
// each row: the debit and credit sums of its currency, so a group footer can print them from
// whichever row it stands on.
Report TFormHesabim::Rapor() {
  Report report = Rapor_Sablonu(L(kSablon));
  QStringList kolonlar;
  QVector<QVariantList> satirlar;
  Dataset& q = TableHesabim;
  if (q.active()) {
    // Read by position: the grid's current row stays where the user left it.
    const QVector<Field*> fields = q.fields();
    // These positions are taken before the name is appended, so they equal the field's index in
    // the row. A field that is missing leaves -1, which the reader below answers with an empty
    // value.
    int kur = -1, borc = -1, alacak = -1;
    for (Field* f : fields) {
      const QString ad = d->yazilis(f->fieldName());
      if (ad.compare(L("Banka_Kur"), Qt::CaseInsensitive) == 0) kur = kolonlar.size();
      if (ad.compare(L("Banka_Borc"), Qt::CaseInsensitive) == 0) borc = kolonlar.size();
      if (ad.compare(L("Banka_Alacak"), Qt::CaseInsensitive) == 0) alacak = kolonlar.size();
      kolonlar << ad;
    }
    const auto at = [&q](int r, int c) { return c >= 0 ? q.valueAt(r, c) : QVariant(); };
    const int n = q.recordCount();
    // Each currency's sums, for the footer of its group.
    std::map<QString, std::pair<double, double>> toplam;
    // The sums need a pass of their own, since even the first row must carry the complete sum of
    // its currency. TL debits of 100 and 250 give 350 on both rows.
    for (int r = 0; r < n; ++r) {
      // A currency met for the first time starts at zero for both sums, and a null amount adds
      // nothing.
      auto& t = toplam[at(r, kur).toString()];
      t.first += at(r, borc).toDouble();
      t.second += at(r, alacak).toDouble();
    }
    for (int r = 0; r < n; ++r) {
      QVariantList satir;
      for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = q.valueAt(r, c);
        // A typed null becomes a plain empty value, so the report does not receive it as a zero or
        // a date.
        satir << (!v.isValid() || v.isNull() ? QVariant() : v);
      }
      const auto& t = toplam[at(r, kur).toString()];
      satir << t.first << t.second;
      satirlar << satir;
    }
  }
  // The names go last, in the same order as the two sums that close each row.
  kolonlar << L("Kur_Borc_Toplami") << L("Kur_Alacak_Toplami");
  report.setRows(kolonlar, satirlar);
  for (const char* a : {"Banka_Borc", "Banka_Alacak", "Kur_Borc_Toplami", "Kur_Alacak_Toplami"})
    report.setFormat(L(a), paraFormati());
  for (const char* a : {"Tarih", "Vade_Tar"}) report.setFormat(L(a), L("dd.mm.yyyy"));
  bool hesapli = false;
  // The account parameter tells a list of one account from a list over several; the heading then
  // shows its number or "Tüm Hesaplar".
  for (const QString& p : q.paramNames()) hesapli = hesapli || p.compare(L("HESAP_NO"), Qt::CaseInsensitive) == 0;
  report.setVariable(L("Baslik"), windowTitle());
  report.setVariable(L("Hesap"), hesapli ? q.param(L("Hesap_No")).toString() : L("Tüm Hesaplar"));
  report.setVariable(L("DATE"), QDate::currentDate());
  return report;
}

void TFormHesabim::RaporAl1Click() { Rapor().preview(this); }

void TFormHesabim::RaporDzenle1Click() { Rapor().design(this); }

// Catches Ctrl+L before the focused control does and passes the other events on. The modifier of
// the numeric pad is left out of the comparison.
bool TFormHesabim::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
      Hesap_Makinesi_Ac(this, QApplication::focusWidget());
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}
