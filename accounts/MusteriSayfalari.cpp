/*
 * Builds the tabbed pages of a customer card over the shared dataset TableMusteri and, beneath
 * them, a statement of the account's movements with a running balance. buildPages creates and
 * binds the controls; beginChange, followCard and Pages::applyKeyLocks then work together through
 * Pages::keysOpen to decide when the card's number and code may be typed, and save checks and
 * posts the card. Statement owns a private query for its rows but reads its totals from
 * DataModule1->QueryVadeSiz_Kont, which other code can refill. Constructing a Statement loads
 * nothing: Extre_Ac fetches rows and totals, and does so only while SpeedButton2 is pressed. The
 * pickers write into the card's fields rather than into the boxes, and only while the card is
 * being edited.
 */
#include "accounts/MusteriSayfalari.h"

#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Belge_Penceresi.h"
#include "data/Balmo_Language.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"

namespace customercard {

namespace {

Dataset& card() { return DataModule2->TableMusteri; }

// Returns the control with its own type, so creating, naming and binding fit in one expression.
// The object name is what the layout rows of Component_Control address, so renaming a control here
// detaches it from its rows.
template <class Control>
Control* bound(Control* c, const char* name, const char* field) {
  c->setObjectName(L(name));
  c->bind(&card(), L(field));
  return c;
}

DBEdit* edit(QWidget* owner, const char* name, const char* field) { return bound(new DBEdit(owner), name, field); }
DBEdit* numberEdit(QWidget* owner, const char* name, const char* field) {
  return bound(new DBNumberEdit(owner), name, field);
}
DBCheckBox* check(QWidget* owner, const char* name, const char* caption, const char* field) {
  return bound(new DBCheckBox(L(caption), owner), name, field);
}

// A label and its control (or controls) on one row of a page's grid.
struct Row {
  QGridLayout* grid;
  QWidget* owner;
  // Running number behind the names "Label1", "Label2" and so on. It continues across pages: the
  // 14 captions of the first page take 1 to 14, the second page starts at Label15, and the last
  // caption is Label31. Labels with fixed names start at Label38, so many more captions would
  // collide with them. Inserting a row renames all labels after it.
  int labelNo;
  int row = 0;
  // The list needs at least one control, because its first element is read without a test. An
  // empty caption still creates a label and uses up a number.
  void add(const char* caption, std::initializer_list<QWidget*> controls) {
    const QByteArray name = "Label" + QByteArray::number(labelNo++);
    QLabel* label = namedLabel(owner, name.constData(), L(caption));
    grid->addWidget(label, row, 0);
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    // Buttons and labels keep their natural width (stretch 0); the other controls share what is
    // left of the row.
    for (QWidget* w : controls) box->addWidget(w, qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ? 0 : 1);
    grid->addLayout(box, row, 1);
    if (auto* first = *controls.begin()) label->setBuddy(first);
    ++row;
  }
};

// Hands the new sheet's layout back through grid, replacing the previous page's pointer. Each page
// must therefore be filled before the next one is created.
QWidget* page(QTabWidget* pages, const char* name, const char* caption, QGridLayout*& grid) {
  auto* sheet = new QWidget;
  sheet->setObjectName(L(name));
  pages->addTab(sheet, L(caption));
  grid = new QGridLayout(sheet);
  grid->setColumnStretch(1, 1);
  return sheet;
}

// The card's number and code: capitals, no apostrophe.
KeyEdit* keyEdit(QWidget* owner, const char* name, const char* field) {
  auto* e = bound(new KeyEdit(owner), name, field);
  e->setUpperCase(true);
  e->setRefusedCharacters(L("'"));
  return e;
}

}  // namespace

// With fullCard false, SpeedButton1 and DBCheckBox1 to DBCheckBox3 are not created or assigned
// here, so code that serves both forms must not assume they exist. All other controls exist in
// both.
Pages buildPages(QWidget* owner, bool fullCard) {
  Pages p;
  p.PageControl1 = new QTabWidget(owner);
  p.PageControl1->setObjectName(L("PageControl1"));
  QGridLayout* grid = nullptr;
  int labelNo = 1;

  // Genel Bilgiler
  p.TabSheet1 = page(p.PageControl1, "TabSheet1", "Genel Bilgiler", grid);
  QWidget* s = p.TabSheet1;
  // The boxes are created in reading order, because Qt's default Tab order follows creation and
  // not the place in the grid.
  p.DBEdit1 = keyEdit(s, "DBEdit1", "Musteri_No");
  p.DBEdit2 = keyEdit(s, "DBEdit2", "Cari_Kod");
  if (fullCard) p.SpeedButton1 = speedButton(s, "SpeedButton1", L("…"), L("Cari Kart Ara (F11)"));
  p.DBLookupComboBox1 = bound(new DBLookupCombo(s), "DBLookupComboBox1", "Firma");
  // The rows of this list come from a query that openLists closes and reopens; the combo does not
  // load them itself.
  p.DBLookupComboBox1->setList(&DataModule2->ADOQueryFirma_Tipleri, L("Firma_Tipi"), L("Firma_Tipi"));
  p.DBEdit3 = edit(s, "DBEdit3", "Ad");
  p.DBEdit4 = edit(s, "DBEdit4", "Soyad");
  p.DBEdit5 = edit(s, "DBEdit5", "Tel");
  p.DBEdit6 = edit(s, "DBEdit6", "Mus_Fax");
  p.DBEdit7 = edit(s, "DBEdit7", "Adres1");
  p.DBEdit8 = edit(s, "DBEdit8", "Adres2");
  p.DBEdit9 = edit(s, "DBEdit9", "Posta_Kod");
  p.DBEdit10 = edit(s, "DBEdit10", "Semt");
  p.DBEdit11 = edit(s, "DBEdit11", "Ilce");
  p.DBEdit12 = edit(s, "DBEdit12", "Il");
  p.DBEdit13 = edit(s, "DBEdit13", "Mus_Ulke");
  p.DBEdit14 = edit(s, "DBEdit14", "Vergi_Daire");
  p.DBEdit15 = edit(s, "DBEdit15", "Vergi_no");
  p.DBEdit16 = edit(s, "DBEdit16", "Ozel_Kod");
  p.BitBtn5 = namedButton(s, "BitBtn5", L("…"));
  p.BitBtn11 = namedButton(s, "BitBtn11", L("…"));
  for (QPushButton* b : {p.BitBtn5, p.BitBtn11}) b->setFixedWidth(28);
  p.BitBtn5->setToolTip(L("Semt Ara"));
  p.BitBtn11->setToolTip(L("İl Arama"));
  {
    Row r{grid, s, labelNo};
    if (fullCard)
      r.add("Şahıs Kodu", {p.DBEdit1, p.SpeedButton1});
    else
      r.add("Şahıs Kodu", {p.DBEdit1});
    r.add("Cari Kodu", {p.DBEdit2});
    r.add("Tipi", {p.DBLookupComboBox1});
    r.add(fullCard ? "İsim" : "Ad", {p.DBEdit3, p.DBEdit4});
    r.add("Telefon", {p.DBEdit5, namedLabel(s, "Label39", L("Fax")), p.DBEdit6});
    r.add("Fatura Adresi", {p.DBEdit7});
    r.add("", {p.DBEdit8, namedLabel(s, "Label38", L("Posta Kodu")), p.DBEdit9});
    r.add("Semt", {p.DBEdit10, p.BitBtn5});
    r.add("İlçe", {p.DBEdit11});
    r.add("İl", {p.DBEdit12, p.BitBtn11});
    r.add("Ülke", {p.DBEdit13});
    r.add("Vergi Dairesi", {p.DBEdit14});
    r.add("Vergi Numarası", {p.DBEdit15});
    r.add("Özel Kod", {p.DBEdit16});
    // Row works on its own copy of the number, so the count has to be carried back for the next
    // page to go on from it.
    labelNo = r.labelNo;
    if (fullCard) {
      p.DBCheckBox1 = check(s, "DBCheckBox1", "Gerçek Kişi", "Sahis");
      p.DBCheckBox2 = check(s, "DBCheckBox2", "Alıcı", "Alici");
      p.DBCheckBox3 = check(s, "DBCheckBox3", "Satıcı", "Satici");
      auto* switches = new QHBoxLayout;
      for (QWidget* w : {p.DBCheckBox1, p.DBCheckBox2, p.DBCheckBox3}) switches->addWidget(w);
      switches->addStretch(1);
      // Placed by hand instead of through add(), so it takes a grid row but no label number.
      grid->addLayout(switches, r.row++, 1);
      // Buyer and seller show only when a layout row shows them.
      p.DBCheckBox2->hide();
      p.DBCheckBox3->hide();
    }
    // The empty row after the last one takes the spare height, which keeps the rows packed at the
    // top of the page.
    grid->setRowStretch(r.row, 1);
  }
  p.DBEdit3->setMinimumWidth(150);

  // Diğer Bilgiler
  p.TabSheet2 = page(p.PageControl1, "TabSheet2", "Diğer Bilgiler", grid);
  s = p.TabSheet2;
  p.DBEdit17 = edit(s, "DBEdit17", "Yetkili_Adi");
  p.DBEdit18 = edit(s, "DBEdit18", "Yetkili_Soyad");
  p.DBLookupComboBox2 = bound(new DBLookupCombo(s), "DBLookupComboBox2", "Konumu");
  p.DBLookupComboBox2->setList(&DataModule1->ADOQueryKonum, L("Konum"), L("Konum"));
  p.DBEdit19 = edit(s, "DBEdit19", "Yetkili_Tel");
  p.DBEdit20 = edit(s, "DBEdit20", "Yetkili_Fax");
  p.DBEdit21 = edit(s, "DBEdit21", "Yetkili_Email");
  p.DBEdit22 = edit(s, "DBEdit22", "FirmaWeb");
  {
    Row r{grid, s, labelNo};
    r.add("Yetkili1 Bilgisi", {p.DBEdit17});
    r.add("Yetkili2 Bilgisi", {p.DBEdit18});
    r.add("Konumu", {p.DBLookupComboBox2});
    r.add("Telefonu", {p.DBEdit19});
    r.add("Fax", {p.DBEdit20});
    r.add("E@Mail", {p.DBEdit21});
    r.add("Web Sayfası", {p.DBEdit22});
    labelNo = r.labelNo;
    grid->setRowStretch(r.row, 1);
  }

  // Finans Yapısı
  p.TabSheet3 = page(p.PageControl1, "TabSheet3", "Finans Yapısı", grid);
  s = p.TabSheet3;
  p.DBCheckBox4 = check(s, "DBCheckBox4", "Satış Oranına Göre", "Satis_Tipi");
  p.dxDBSpinEdit1 = bound(new Switchable<DBNumberEdit>(s), "dxDBSpinEdit1", "Satis_Oran");
  p.DBEdit23 = bound(new Switchable<DBEdit>(s), "DBEdit23", "Indirim_Orani");
  p.DBComboBox1 = bound(new Switchable<DBComboBox>(s), "DBComboBox1", "Satis_Fiyat");
  p.DBEdit24 = numberEdit(s, "DBEdit24", "Kredi_Limit");
  p.DBEdit25 = numberEdit(s, "DBEdit25", "Vade_Opsiyon");
  p.DBComboBox2 = bound(new DBComboBox(s), "DBComboBox2", "Opsiyon_Turu");
  p.DBEdit26 = edit(s, "DBEdit26", "HESAP_NO");
  p.DBEditMuh_Kod = edit(s, "DBEditMuh_Kod", "Muh_Kod");
  p.SpeedButtonMuh_Kod = namedButton(s, "SpeedButtonMuh_Kod", L("…"));
  p.SpeedButtonMuh_Kod->setFixedWidth(28);
  p.SpeedButtonMuh_Kod->setToolTip(L("Hesap Planı (F5)"));
  // A click on this button leaves the keyboard focus where it was.
  p.SpeedButtonMuh_Kod->setFocusPolicy(Qt::NoFocus);
  // The box is captured as a pointer by value: p is local to this function and returned by value,
  // so a reference to it would dangle by the time of the click. With owner as context, the
  // connection ends with the window.
  QObject::connect(p.SpeedButtonMuh_Kod, &QPushButton::clicked, owner,
                   [box = p.DBEditMuh_Kod, owner] { guard([&] { pickAccountCode(box, owner); }); });
  {
    Row r{grid, s, labelNo};
    grid->addWidget(p.DBCheckBox4, r.row++, 1);
    r.add("Satış Oranı", {p.dxDBSpinEdit1});
    r.add("İndirim Oranı", {p.DBEdit23});
    r.add("Satış Fiyatı", {p.DBComboBox1});
    r.add("Şirket Kredi Limiti", {p.DBEdit24});
    r.add("Vade Opsyionu", {p.DBEdit25});
    r.add("Opsiyon Türü", {p.DBComboBox2});
    r.add("Hesap No", {p.DBEdit26});
    r.add("Muhasebe Kodu", {p.DBEditMuh_Kod, p.SpeedButtonMuh_Kod});
    labelNo = r.labelNo;
    grid->setRowStretch(r.row, 1);
  }

  // Açıklama
  p.TabSheet4 = page(p.PageControl1, "TabSheet4", "Açıklama", grid);
  s = p.TabSheet4;
  p.DBMemo1 = bound(new DBMemo(s), "DBMemo1", "Aciklama");
  p.DBEdit27 = edit(s, "DBEdit27", "Kara_Kutu_Acik");
  p.DBCheckBox5 = check(s, "DBCheckBox5", "İşlem Yapma", "Islem_Yapma");
  {
    Row r{grid, s, labelNo};
    r.add("Açıklama", {p.DBMemo1});
    r.add("Kara Kutu", {p.DBEdit27});
    grid->addWidget(p.DBCheckBox5, r.row++, 1);
    // Here the spare height goes to row 0, the memo, and not to an empty last row as on the other
    // pages.
    grid->setRowStretch(0, 1);
  }
  // Needs both combo boxes, so it runs after all pages are built.
  fillChoiceLists(p);
  p.PageControl1->setCurrentIndex(0);
  return p;
}

void pickAccountCode(DBEdit* box, QWidget* owner) {
  // Outside editing the chart of accounts is not even opened, so a click or key while browsing
  // changes nothing.
  if (!card().editing()) return;
  // The leading :: is required: without it the name resolves to this namespace's two-parameter
  // function. An empty answer leaves the field as it was, and the focus returns to the box either
  // way.
  const QString kod = ::pickAccountCode(owner);
  if (!kod.isEmpty()) card().field(L("Muh_Kod")).setValue(kod);
  box->setFocus();
}

// Clears before it adds, so it can be called again without doubling the entries. The texts are
// read at the time of the call.
void fillChoiceLists(const Pages& p) {
  p.DBComboBox1->clear();
  p.DBComboBox1->addItems({Metin_Satis_Fiyati1, Metin_Satis_Fiyati2, Metin_Satis_Fiyati3, Metin_Satis_Fiyati4});
  p.DBComboBox2->clear();
  p.DBComboBox2->addItems({Metin_Gun, Metin_Hafta, Metin_Ay, Metin_Yil});
}

// Steps without wrapping round: with four pages, step 1 from index 3 gives 4, which is out of
// range, and the page stays.
void showPage(QTabWidget* pages, int step) {
  const int to = pages->currentIndex() + step;
  if (to >= 0 && to < pages->count()) pages->setCurrentIndex(to);
}

// ---------------------------------------------------------------------------
// Save

namespace {

// Baslangic.Mus_Sira, read again: another workstation may have switched it.
bool numbersDrawn() {
  Dataset& bas = DataModule1->TableBaslangic;
  bas.close();
  bas.open();
  // Compared as text: any content other than exactly "True", an empty field included, means that
  // numbers are not drawn.
  return textOf(bas, L("Mus_Sira")) == L("True");
}

}  // namespace

// Checked means nothing was posted: the card was not being edited, the focused box refused its
// text, or a required field is empty. Refused means the post itself failed. Only Saved lets the
// caller go back to browsing. mode is left untouched when the function returns before the field
// checks.
Outcome save(const Pages& p, QString& mode) {
  Dataset& m = card();
  if (!m.editing()) return Outcome::Checked;
  // What is typed in the box that has the focus belongs to the card.
  if (!guard([] { DataControl::commitFocused(); }, ShowAs::Warning)) return Outcome::Checked;
  // Read before posting, while the dataset's state still tells a new card from a changed one.
  mode = m.state() == DatasetState::Insert ? L("Yeni") : L("Degis");
  // The setting is reread only for a new card. A new card may then leave Musteri_No and Cari_Kod
  // blank if numbers are drawn, while a changed card must always have both. Ad is required in
  // every case.
  const bool drawn = mode != L("Degis") && numbersDrawn();
  // Shows no message; moving the focus to the empty box is the only hint the user gets. The checks
  // run in order, so the first missing field wins.
  const auto stop = [](QWidget* w) {
    w->setFocus();
    return Outcome::Checked;
  };
  if (textOf(m, L("Musteri_No")).isEmpty() && !drawn) return stop(p.DBEdit1);
  if (textOf(m, L("Ad")).isEmpty()) return stop(p.DBEdit3);
  if (textOf(m, L("Cari_Kod")).isEmpty() && !drawn) return stop(p.DBEdit2);
  // A refusal that says why (a taken account code, a text too long) has
  // been shown by guard(); a silent one gets the card's own warning.
  bool explained = false;
  // The two known error types are only noted and thrown on unchanged, so that guard() still sees
  // them and reports failure. Any other way of failing leaves explained false and leads to the
  // general warning below.
  const auto post = [&] {
    try {
      m.post();
    } catch (const UserError&) {
      explained = true;
      throw;
    } catch (const DatabaseError&) {
      explained = true;
      throw;
    }
  };
  if (guard(post, ShowAs::Warning)) return Outcome::Saved;
  // The card and its register row are one transaction: nothing of the
  // refused save is left, and the card stays as the user typed it.
  if (!explained)
    dialogs::warning(L("Belirtilen Şahıs Kodunun Daha Önce Verilmediğine Dikkat Ediniz...!"), L("Şahıs Kodu"));
  // A box on a tab that is not in front is not visible in Qt, so a refusal while another page is
  // showing leaves the focus alone.
  if (p.DBEdit1->isVisible()) {
    p.DBEdit1->setFocus();
    p.DBEdit1->selectAll();
  }
  return Outcome::Refused;
}

// An existence test: the query returns 1 from the first matching row of Cari, or no row and hence
// an invalid value. An empty code counts as unused without asking the database.
bool accountInUse(const QString& cariKod) {
  if (cariKod.isEmpty()) return false;
  return DataModule1->ADOZNT
      .scalar(L("Select 1 From Cari Where Car_Kod=:Car_Kod LIMIT 1"), {{L("Car_Kod"), cariKod}})
      .isValid();
}

void openLists() {
  if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
  for (Dataset* d : {&DataModule2->ADOQueryFirma_Tipleri, &DataModule1->ADOQueryKonum}) {
    // Both lists are reopened to pick up new rows, but a list being edited is passed over, since
    // closing it would disturb that edit. TablePara above is opened only if it is closed and is
    // not refreshed.
    if (d->editing()) continue;
    d->close();
    d->open();
  }
}

// Returns the listener's number, which the caller must use to remove it before p goes away: the
// listener keeps a reference to p, and the shared dataset can go on sending events after the
// window has closed.
int followCard(Pages& p) {
  Dataset& m = DataModule2->TableMusteri;
  const auto formatLimit = [&m] {
    if (Field* f = m.active() ? fieldIfAny(m, L("Kredi_Limit")) : nullptr) f->displayFormat = Fiyat_Formati;
  };
  // Run once at once for a dataset that is already open, and again from the listener on each
  // opening.
  formatLimit();
  return m.addListener([&p, formatLimit](DataEvent e, Field*) {
    if (e == DataEvent::Opened) formatLimit();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) p.applyKeyLocks();
  });
}

void Pages::applyKeyLocks() {
  Dataset& m = DataModule2->TableMusteri;
  // A new card always has its keys open, whatever keysOpen holds from an earlier change. An
  // existing card has them open only during an edit with keysOpen set. While browsing, both boxes
  // are locked.
  const bool open = m.state() == DatasetState::Insert || (m.editing() && keysOpen);
  DBEdit1->setAllowed(open);
  DBEdit2->setAllowed(open);
}

// Returns false and leaves mode alone when there is no card to change or one is already being
// edited.
bool beginChange(Pages& p, QString& mode) {
  Dataset& m = DataModule2->TableMusteri;
  if (!m.active() || m.isEmpty() || m.editing()) return false;
  mode = L("Degis");
  // Documents and movements keep the code they were written with.
  p.keysOpen = !accountInUse(textOf(m, L("Cari_Kod")));
  m.edit();
  p.applyKeyLocks();
  return true;
}

// Cancelling is not always without effect: with copyAlways set, the current row of TableSemt is
// written to the card even if the picker was cancelled. Without it, only an accepted choice is
// written.
void pickDistrict(QWidget* owner, bool copyAlways) {
  Dataset& semt = DataModule2->TableSemt;
  WindowRequest r = listPickerRequest(semt, L("Semt"), L("Semt Ara"), L("Semt"), owner);
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  // Tested after the dialog, so the picker can also be opened while browsing; its result is then
  // dropped.
  if (!card().editing()) return;
  if (ok)
    card().field(L("Semt")).setValue(chosen);
  else if (copyAlways && semt.active() && !semt.isEmpty())
    card().field(L("Semt")).setValue(semt.field(L("Semt")).value());
}

// Unlike pickDistrict, a cancelled picker leaves the card as it was in every case.
void pickProvince(QWidget* owner) {
  WindowRequest r = listPickerRequest(DataModule2->ADOQueryIl_Bilgisi, L("Il_Adi"), L("İl Arama"), L("İl Adı"), owner);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || !card().editing()) return;
  card().field(L("Il")).setValue(chosen);
}

// The values of Islem_Turu for which a statement row can open its document; detailAvailable
// compares against them. The list is built on the first call and kept from then on.
const QStringList& documentKinds() {
  static const QStringList kinds{Islem_Faturali_Toptan_Satis,      Islem_Faturali_Perakende_Satis,
                                 Islem_Express_Kasa,               Islem_Faturali_Toptan_Satis_Iade,
                                 Islem_Faturali_Perakende_Satis_Iade, Islem_Express_Iade,
                                 Islem_Faturali_Alis,              Islem_Faturali_Alis_Iade};
  return kinds;
}

QColor balanceColor(const QVariant& balance) {
  if (!balance.isValid() || balance.isNull()) return {};
  const double v = balance.toDouble();
  if (v < 0) return QColor(0, 255, 0);
  if (v == 0) return QColor(255, 255, 0);
  return {};
}

// ---------------------------------------------------------------------------
// Statement

namespace {

// Paints the balance cells of unselected rows by their sign.
class BalanceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // A selected row keeps its highlight, which the balance colour would otherwise cover.
    if (option->state & QStyle::State_Selected) return;
    // The colour is worked out from the value under UserRole, not from the formatted text of the
    // cell.
    const QColor c = balanceColor(index.data(Qt::UserRole));
    if (c.isValid()) option->backgroundBrush = c;
  }
};

}  // namespace

struct Statement::Private {
  Dataset query;
  int rowListener = 0;
  // The panel is a child of the window, not of the statement, so either may go first. This pointer
  // turns null by itself when the panel is deleted, and the destructor relies on that.
  QPointer<QWidget> panel;
};

// Sets the parts that stay the same for every account. Cari_Kod and Doviz2 are left open, and
// Extre_Ac must fill them before the query is opened.
void Statement::prepareQuery(Dataset& q) {
  // The index IX_GCari_Car_Kod_Doviz_Tur_Tarih_Tutar hands the rows over in this
  // order; the running balance sums them as they come.
  q.setSql(
      L("Select Kayit_No,Tarih,Vade,Islem_Turu,Fatura,Aciklama,Ana_Table,Borc,Alacak,Satir_Bakiye\n"
        "From GCari\n"
        "Where Car_Kod=:Cari_Kod And Doviz=:Doviz2 and Kayit_Tur<>:Kayit_Tur and Tur=:Tur\n"
        "Order By ") +
      Dialect::orderKey(L("Tarih")) + L(",") + Dialect::orderKey(L("Vade")) + L(",Kayit_No"));
  // Rows of kind "M" are left out. By SQL's rules for <>, rows whose Kayit_Tur is null drop out as
  // well.
  q.setParam(L("Kayit_Tur"), L("M"));
  q.setParam(L("Tur"), Tur_Cari);
  // Adds up Satir_Bakiye row by row: 100, -30 and -70 show as 100, 70 and 0. Kayit_No ends the
  // sort so that rows with equal dates keep a fixed order and the intermediate balances do not
  // jump between openings.
  q.addRunningTotal(L("Toplam_Bakiye"), L("Satir_Bakiye"));
}

Statement::Statement(QWidget* owner) : QObject(owner), d(std::make_unique<Private>()), owner_(owner) {
  Dataset& q = d->query;
  q.setConnection(&DataModule1->ADOZNT);
  prepareQuery(q);
  // Applied after each opening, so the amounts get their format again every time Extre_Ac reloads
  // the rows.
  q.afterOpen = [](Dataset& ds) {
    for (const char* f : {"Borc", "Alacak", "Toplam_Bakiye"})
      if (Field* x = fieldIfAny(ds, L(f))) x->displayFormat = Fiyat_Formati;
  };

  panel = new QWidget(owner);
  panel->setObjectName(L("Panel2"));
  d->panel = panel;
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);

  dxDBGrid1 = new DataGrid(panel);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  QVector<GridColumn> columns;
  const auto column = [&](const char* field, const char* caption, int width, const char* format = "") {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.displayFormat = L(format);
    // Joins grid and field name, for example "dxDBGrid1Borc", so each column has a name of its
    // own.
    c.name = L("dxDBGrid1") + L(field);
    columns << c;
  };
  column("Tarih", "Tarih", 110, "dd.mm.yyyy");
  column("Vade", "Vade", 110, "dd.mm.yyyy");
  column("Borc", "Borç", 95);
  column("Alacak", "Alacak", 95);
  column("Toplam_Bakiye", "Bakiye", 105);
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(&q);
  dxDBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  // Must follow setColumns, because columnOf looks the column up by its field.
  dxDBGrid1->view()->setItemDelegateForColumn(dxDBGrid1->columnOf(L("Toplam_Bakiye")), new BalanceDelegate(dxDBGrid1));
  auto* band = namedLabel(panel, "Label40", L("Hesap Extresi"));
  band->setAlignment(Qt::AlignCenter);
  band->setStyleSheet(L("QLabel { font-weight: bold; }"));
  outer->addWidget(band);
  outer->addWidget(dxDBGrid1, 1);

  const auto shown = [&](const char* name, Dataset* ds, const char* field, bool number) {
    DBEdit* e = number ? new DBNumberEdit(panel) : new DBEdit(panel);
    e->setObjectName(L(name));
    e->bind(ds, L(field));
    e->setReadOnly(true);
    // Tab passes over these boxes, but a mouse click can still enter them to select and copy text.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
  };
  DBEdit28 = shown("DBEdit28", &q, "Fatura", false);
  DBEdit29 = shown("DBEdit29", &q, "Islem_Turu", false);
  DBEdit30 = shown("DBEdit30", &q, "Aciklama", false);
  // The totals come from a dataset owned by DataModule1 and not from the statement's query, so
  // they have to be loaded and unbound separately.
  Dataset* balances = &DataModule1->QueryVadeSiz_Kont;
  DBEdit31 = shown("DBEdit31", balances, "Borc", true);
  DBEdit32 = shown("DBEdit32", balances, "Alacak", true);
  DBEdit33 = shown("DBEdit33", balances, "Kalan", true);
  auto* rowBox = new QGridLayout;
  rowBox->addWidget(namedLabel(panel, "Label41", L("Belge No")), 0, 0);
  rowBox->addWidget(DBEdit28, 0, 1);
  rowBox->addWidget(namedLabel(panel, "Label42", L("İşlem Türü")), 0, 2);
  rowBox->addWidget(DBEdit29, 0, 3);
  rowBox->addWidget(namedLabel(panel, "Label43", L("Açıklama")), 1, 0);
  rowBox->addWidget(DBEdit30, 1, 1, 1, 3);
  rowBox->addWidget(namedLabel(panel, "Label44", L("Borç")), 2, 0);
  rowBox->addWidget(DBEdit31, 2, 1);
  rowBox->addWidget(namedLabel(panel, "Label45", L("Alacak")), 2, 2);
  rowBox->addWidget(DBEdit32, 2, 3);
  rowBox->addWidget(namedLabel(panel, "Label46", L("Kalan")), 3, 2);
  rowBox->addWidget(DBEdit33, 3, 3);
  rowBox->setColumnStretch(1, 1);
  rowBox->setColumnStretch(3, 1);
  outer->addLayout(rowBox);

  auto* buttons = new QHBoxLayout;
  SpeedButton2 = speedButton(panel, "SpeedButton2", L("Hesap Extrası"), L("Hesap Extrası"));
  SpeedButton2->setCheckable(true);
  SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BitBtn2 = namedButton(panel, "BitBtn2", L("Cari Yapısı (F12)"));
  BitBtn15 = namedButton(panel, "BitBtn15", L("Detay Göster (F3)"));
  BitBtn13 = namedButton(panel, "BitBtn13", L("Hesap Extresi (F6)"));
  BitBtn12 = namedButton(panel, "BitBtn12", L("Excel'e Aktar"));
  buttons->addWidget(SpeedButton2);
  for (QPushButton* b : {BitBtn2, BitBtn15, BitBtn13, BitBtn12}) buttons->addWidget(b);
  buttons->addStretch(1);
  outer->addLayout(buttons);

  // setChecked does not emit clicked, so a statement that starts pressed is still empty until
  // someone calls Extre_Ac.
  SpeedButton2->setChecked(setting(L("Extra_Goster")) == L("True"));
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { guard([this] { Extre_Ac(true); }); });
  // Wraps each slot in guard(), so that an error thrown by a command is dealt with there and does
  // not escape into Qt's event loop.
  const auto clicked = [this](QPushButton* b, void (Statement::*slot)()) {
    connect(b, &QPushButton::clicked, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
  };
  clicked(BitBtn2, &Statement::BitBtn2Click);
  clicked(BitBtn15, &Statement::BitBtn15Click);
  clicked(BitBtn13, &Statement::BitBtn13Click);
  clicked(BitBtn12, &Statement::BitBtn12Click);

  d->rowListener = q.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled ||
        e == DataEvent::DataSetChanged)
      followRow();
  });
  // No event has arrived yet, so the first state of BitBtn15 is set by hand; with the query still
  // closed it is disabled.
  followRow();
}

// The statement goes before its window's controls: they let go of its query
// first.
Statement::~Statement() {
  // Goes first, because the listener would otherwise call followRow on a half-destroyed statement
  // when the query closes.
  d->query.removeListener(d->rowListener);
  // If the panel is already gone, the grid and boxes went with it and their pointers must not be
  // touched.
  if (d->panel) {
    dxDBGrid1->setDataset(nullptr);
    // DBEdit31 to DBEdit33 are not in the list: their dataset belongs to DataModule1 and outlives
    // this query.
    for (DBEdit* e : {DBEdit28, DBEdit29, DBEdit30}) e->bind(nullptr);
  }
}

Dataset& Statement::ADOQueryExtra() { return d->query; }

void Statement::followRow() { BitBtn15->setEnabled(detailAvailable()); }

bool Statement::detailAvailable() const {
  Dataset& q = d->query;
  // The state is tested before the row is read, since a closed or empty query has no current
  // Islem_Turu.
  return q.active() && !q.isEmpty() && documentKinds().contains(textOf(q, L("Islem_Turu")));
}

// Unbinding is what empties the total boxes. Closing the statement's own query would not, because
// QueryVadeSiz_Kont is shared and may still hold an account's figures.
void Statement::bindBalances(bool on) {
  Dataset* balances = on ? &DataModule1->QueryVadeSiz_Kont : nullptr;
  DBEdit31->bind(balances, L("Borc"));
  DBEdit32->bind(balances, L("Alacak"));
  DBEdit33->bind(balances, L("Kalan"));
}

// Loads rows and totals for the card shown. testEmpty false skips the test for a missing card, but
// never the test of the user's right to see balances.
void Statement::Extre_Ac(bool testEmpty) {
  // With the button released nothing happens at all: rows and totals already loaded stay as they
  // are.
  if (!SpeedButton2->isChecked()) return;
  Dataset& q = d->query;
  Dataset& m = card();
  // No card, or no right to see balances: nothing of an account shows.
  if ((testEmpty && (!m.active() || m.isEmpty())) || !currentuser::mayShowBalances()) {
    q.close();
    bindBalances(false);
    return;
  }
  // Rows are limited to the card's own currency, so movements in other currencies appear neither
  // in the list nor in the running balance.
  const QString kod = textOf(m, L("Cari_Kod")), doviz = textOf(m, L("Doviz"));
  q.close();
  q.setParam(L("Cari_Kod"), kod);
  q.setParam(L("Doviz2"), doviz);
  q.open();
  DataModule1->Cari_Bakiye_Ac(kod, L("True"), doviz);
  // The query may be closed after the call, so it is checked first. The format is set here because
  // the afterOpen hook above belongs to the statement's own query.
  if (Dataset& b = DataModule1->QueryVadeSiz_Kont; b.active())
    for (const char* f : {"Borc", "Alacak", "Kalan"})
      if (Field* x = fieldIfAny(b, L(f))) x->displayFormat = Fiyat_Formati;
  bindBalances(true);
}

// The row's document (Ana_Table as a whole number) in the lines window.
void Statement::BitBtn15Click() {
  // Repeats the button's condition because the Space key reaches this method without looking at
  // the button.
  if (!detailAvailable()) return;
  const qint64 kayitNo = qint64(numberOf(d->query, L("Ana_Table")));
  Belge_Satirlarini_Goster(owner_, kayitNo);
}

void Statement::BitBtn12Click() {
  // Without a file name nothing is written. The export takes the grid's table, with the window's
  // title as its heading text.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.xlsx)"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(owner_->windowTitle()), *file);
}

// The request TFormDevirliCariDokum reads: extra "Car_Kod" and "Doviz" (the
// account and currency of the current balance row), "Hesap" "0" for its
// account edit, "sql" the statement of its TableGCari and "params" its
// bound parameters, and "template" the report it previews ("Extra.frf").
void Statement::BitBtn13Click() {
  // The current balance row decides if there is one, otherwise the card does. Account and currency
  // are tested alike, so both always come from the same source and cannot be mixed.
  Dataset& b = DataModule1->QueryVadeSiz_Kont;
  const QString kod = b.active() && !b.isEmpty() ? textOf(b, L("Car_Kod")) : textOf(card(), L("Cari_Kod"));
  const QString doviz = b.active() && !b.isEmpty() ? textOf(b, L("Doviz")) : textOf(card(), L("Doviz"));
  WindowRequest r{L("TFormDevirliCariDokum")};
  r.showing = Showing::Modal;
  r.owner = owner_;
  r.askedBy = L("Hesap Extresi");
  r.extra.insert(L("Car_Kod"), kod);
  r.extra.insert(L("Doviz"), doviz);
  r.extra.insert(L("Hesap"), L("0"));
  r.extra.insert(L("sql"), QString(L("Select * From GCari\n"
                                     "Where Car_Kod=:Car_Kod and Kayit_Tur<>:Kayit_Tur and Doviz=:Doviz and Tur=:Tur\n"
                                     "Order By Doviz,") +
                                   Dialect::orderKey(L("Tarih")) + L(",Car_Kod")));
  // Needs one entry for each parameter named in the text above. The currency is called Doviz
  // there, not Doviz2 as in the statement's query.
  r.extra.insert(L("params"), QVariantMap{{L("Car_Kod"), kod}, {L("Kayit_Tur"), L("M")}, {L("Doviz"), doviz},
                                          {L("Tur"), Tur_Cari}});
  r.extra.insert(L("template"), L("Extra.frf"));
  windows::exec(r);
}

// The balances per currency and kind; the due-accounts window follows when
// the signed-in user may see balances (Cari_Bakiye_Ac's own rule).
bool Statement::handleKey(int key, QWidget* focus) {
  // For a disabled or hidden button the key counts as not handled and is left to the caller.
  // Otherwise it counts as handled even if the action fails, since guard() has dealt with the
  // error.
  const auto when = [](QAbstractButton* b, const std::function<void()>& action) {
    if (!b->isEnabled() || !b->isVisible()) return false;
    guard(action);
    return true;
  };
  switch (key) {
    case Qt::Key_F3: return when(BitBtn15, [this] { BitBtn15Click(); });
    case Qt::Key_F6: return when(BitBtn13, [this] { BitBtn13Click(); });
    case Qt::Key_F12: return when(BitBtn2, [this] { BitBtn2Click(); });
    case Qt::Key_Space:
      // Space is claimed only inside the grid, so it can still be typed in the card's boxes. There
      // it is used up even when the row has no document to show.
      if (!dxDBGrid1->isAncestorOf(focus)) return false;
      guard([this] { BitBtn15Click(); });
      return true;
    default: return false;
  }
}

void Statement::BitBtn2Click() { DataModule1->Cari_Bakiye_Ac(textOf(card(), L("Cari_Kod")), QString(), QString()); }

}  // namespace customercard
