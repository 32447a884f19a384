/*
 * Runs one joined query over customers and their addresses and shows it in a read-only grid. A
 * change of text in one of the five boxes goes through Ara() and run(), which builds the
 * statement, binds its values and reopens the dataset; Musteri_Goster() takes the same path with a
 * customer number. The card windows behind F5 and F8 end in Musteri_Goster(), so the list is read
 * again after a card is saved. The grid, current() and chosen() read the dataset's current row,
 * which makes the column names of the select list a contract with the grid and with callers.
 */
#include "service/Adres_Cari_Ara.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

TFormAdres_Cari_Ara* FormAdres_Cari_Ara = nullptr;

namespace {

// The rows the list reads at once; the rest are read as it is scrolled.
constexpr int kAdresCariFirstRows = 100;

// The grid's columns: field, caption, width. The surname column shows no
// caption.
const struct {
  const char* field;
  const char* caption;
  int width;
} kAdresCariColumns[] = {
    {"Ad", "Ad", 170},          {"Soyad", "", 100},          {"Firma", "Tipi", 110},
    {"Adres1_1", "Alan1", 150}, {"Adres2_1", "Alan2", 150}, {"Adres3", "Alan3", 150},
};

// The columns of a table as the database model spells them (the engine's
// own spelling for a column the model does not know).
QStringList adresCariSpelledColumns(Connection& c, const QString& table) {
  // Maps the lower-case name to the model's spelling. For a table outside the model finalTable
  // throws, the map stays empty and the loop below falls back to the engine's names.
  QHash<QString, QString> model;
  try {
    for (const schema::ColumnDef& d : schema::Upgrade::finalTable(table).columns) model.insert(d.name.toLower(), d.name);
  } catch (const DatabaseError&) {
    // not a table of the model
  }
  QStringList out;
  // The names come from the connected database, so a model column that this database lacks never
  // gets into the statement.
  for (const ColumnInfo& col : c.columns(table)) out << model.value(col.name.toLower(), col.name);
  return out;
}

// The join's select list: every card column, then every address column, an
// address column named as a card column taking the suffix "_1".
QString adresCariSelectList(Connection& c) {
  QStringList parts;
  // Lower-case card names, so the clash test ignores case. Adres1 exists in both tables and
  // becomes "Adres.Adres1 As Adres1_1", while a name found in Adres alone, such as Adres3, keeps
  // its own. The fields in kAdresCariColumns rely on exactly this naming.
  QSet<QString> card;
  for (const QString& n : adresCariSpelledColumns(c, L("Musteri"))) {
    parts << L("Musteri.") + n;
    card.insert(n.toLower());
  }
  for (const QString& n : adresCariSpelledColumns(c, L("Adres")))
    parts << (card.contains(n.toLower()) ? L("Adres.%1 As %1_1").arg(n) : L("Adres.") + n);
  return parts.join(L(", "));
}

}  // namespace

TFormAdres_Cari_Ara::TFormAdres_Cari_Ara(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormAdres_Cari_Ara"));
  setWindowTitle(L("Müşteri Ara"));
  ADOQueryAdres_Cari.name = L("ADOQueryAdres_Cari");
  if (DataModule1) ADOQueryAdres_Cari.setConnection(&DataModule1->ADOZNT);
  ADOQueryAdres_Cari.setFirstRows(kAdresCariFirstRows);
  build();
  FormAdres_Cari_Ara = this;
}

// The grid is a child widget and is deleted by the QWidget base after the member dataset is gone,
// so it must let go of the dataset here. The edits are disconnected so that a late textChanged
// cannot start a search on a half-destroyed dialog. The global is cleared only while it still
// points here, because a newer instance may have replaced it.
TFormAdres_Cari_Ara::~TFormAdres_Cari_Ara() {
  for (QLineEdit* e : {EditAd, EditTipi, EditAlan1, EditAlan2, EditAlan3}) e->disconnect(this);
  dxDBGrid1->setDataset(nullptr);
  if (FormAdres_Cari_Ara == this) FormAdres_Cari_Ara = nullptr;
}

void TFormAdres_Cari_Ara::build() {
  setFixedSize(860, 520);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  auto* boxes = new QGridLayout;
  outer->addLayout(boxes);
  // These arrays run in parallel: index i picks the label, edit, names, caption and stretch of one
  // box. They hold the addresses of the members, so the loop fills the members themselves.
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  QLineEdit** edits[] = {&EditAd, &EditTipi, &EditAlan1, &EditAlan2, &EditAlan3};
  const char* const labelNames[] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
  const char* const editNames[] = {"EditAd", "EditTipi", "EditAlan1", "EditAlan2", "EditAlan3"};
  const char* const captions[] = {"Ad", "Tipi", "Alan1", "Alan2", "Alan3"};
  const int stretch[] = {4, 2, 3, 3, 3};
  for (int i = 0; i < 5; ++i) {
    *labels[i] = namedLabel(this, labelNames[i], L(captions[i]));
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(L(editNames[i]));
    (*labels[i])->setBuddy(*edits[i]);
    boxes->addWidget(*labels[i], 0, i);
    boxes->addWidget(*edits[i], 1, i);
    boxes->setColumnStretch(i, stretch[i]);
  }

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  QVector<GridColumn> columns;
  for (const auto& c : kAdresCariColumns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.width = c.width;
    // Gives names like "dxDBGrid1Soyad", the key by which setColumnCaption finds the column below.
    g.name = L("dxDBGrid1") + g.fieldName;
    columns << g;
  }
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setColumnCaption(L("dxDBGrid1Soyad"), QString());
  dxDBGrid1->setDataset(&ADOQueryAdres_Cari);
  outer->addWidget(dxDBGrid1, 1);
  setList(dxDBGrid1);

  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  BitBtnAyrinti = namedButton(this, "BitBtnAyrinti", L("Ayrıntılı Bilgisi (F5)"), ButtonFocus::Takes);
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Yeni Kart Ekle (F8)"), ButtonFocus::Takes);
  BitBtnOk = namedButton(this, "BitBtnOk", L("OK (F2)"), ButtonFocus::Takes);
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("İptal (Esc)"), ButtonFocus::Takes);
  bar->addWidget(BitBtnAyrinti);
  bar->addWidget(BitBtnYeni);
  bar->addStretch(1);
  bar->addWidget(BitBtnOk);
  bar->addWidget(BitBtnIptal);
  connectGuarded(BitBtnAyrinti, &QPushButton::clicked, this, [this] { AyrintiClick(); });
  connectGuarded(BitBtnYeni, &QPushButton::clicked, this, [this] { YeniKartClick(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnIptal, &QPushButton::clicked, this, &QDialog::reject);

  setTabOrder(EditAd, EditTipi);
  setTabOrder(EditTipi, EditAlan1);
  setTabOrder(EditAlan1, EditAlan2);
  setTabOrder(EditAlan2, EditAlan3);
  // Each call places its second widget after its first, so the chain has to be built from front to
  // back. It ends on the grid's inner view.
  setTabOrder(EditAlan3, dxDBGrid1->view());

  // textChanged also fires when code sets the text, so filling a box from code starts a search
  // too.
  for (QLineEdit** e : edits)
    connect(*e, &QLineEdit::textChanged, this, [this] { guard([this] { Ara(); }); });
}

void TFormAdres_Cari_Ara::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Later shows of the same dialog leave the focus where it was.
  if (shown_) return;
  shown_ = true;
  EditAd->setFocus();
}

// ---------------------------------------------------------------------------
// The list

QString TFormAdres_Cari_Ara::statement(const AdresCariAraSearch& s, const QString& selectList, QVariantHash* params) {
  QString sql = L("Select ") + selectList + L(" From Musteri Left Join Adres On Musteri.Musteri_No=Adres.Musteri_no");
  // A customer number takes precedence, and the typed texts are then ignored.
  if (!s.musteriNo.isEmpty()) {
    sql += L(" Where Musteri.Musteri_No=:Musteri_No");
    params->insert(L("Musteri_No"), s.musteriNo);
  } else {
    // Gives the filters below a condition to append their "and" to. With five empty texts it
    // stands alone and the whole list is read.
    sql += L(" Where (Musteri.Musteri_No is not Null)");
    const struct {
      const QString& text;
      const char* column;
      const char* param;
    } filters[] = {
        {s.ad, "Musteri.Ad", "Ad"},         {s.tipi, "Musteri.Firma", "Firma"}, {s.alan1, "Adres.Adres1", "Alan1"},
        {s.alan2, "Adres.Adres2", "Alan2"}, {s.alan3, "Adres.Adres3", "Alan3"},
    };
    // "Ali" in the name box adds "and Musteri.Ad like :Ad escape '!'" and binds the prefix pattern
    // as Ad. The escape character must agree with the one likePrefix writes. A filter on an Adres
    // column also drops customers without an address, since their joined columns are null and
    // match no pattern.
    for (const auto& f : filters) {
      if (f.text.isEmpty()) continue;
      sql += L(" and %1 like :%2 escape '!'").arg(L(f.column), L(f.param));
      params->insert(L(f.param), Dialect::likePrefix(f.text));
    }
  }
  // A customer's rows together, the card without an address first.
  return sql + L(" Order By Musteri.Ad, Musteri.Musteri_No, Adres.Kayit_no");
}

void TFormAdres_Cari_Ara::run(const AdresCariAraSearch& search) {
  // Kept for the life of the dialog, so later keystrokes do not read the catalogue again.
  if (selectList_.isEmpty()) selectList_ = adresCariSelectList(*ADOQueryAdres_Cari.connection());
  QVariantHash params;
  const QString sql = statement(search, selectList_, &params);
  // The old result is closed before its text is replaced, and the values are bound after setSql
  // because they belong to the new statement's parameters.
  ADOQueryAdres_Cari.close();
  ADOQueryAdres_Cari.setSql(sql);
  for (auto it = params.cbegin(); it != params.cend(); ++it) ADOQueryAdres_Cari.setParam(it.key(), it.value());
  ADOQueryAdres_Cari.open();
}

void TFormAdres_Cari_Ara::Ara() {
  // The order must follow the fields of AdresCariAraSearch. The last, empty value is musteriNo,
  // which selects the branch for typed texts.
  run({EditAd->text(), EditTipi->text(), EditAlan1->text(), EditAlan2->text(), EditAlan3->text(), {}});
}

// The edits keep their text although the list no longer follows it; the next change in a box
// returns to the typed filters. An empty number would list all customers.
void TFormAdres_Cari_Ara::Musteri_Goster(const QString& musteriNo) {
  AdresCariAraSearch s;
  s.musteriNo = musteriNo;
  run(s);
}

QString TFormAdres_Cari_Ara::current(const QString& fieldName) const {
  if (!ADOQueryAdres_Cari.active() || ADOQueryAdres_Cari.isEmpty()) return {};
  return ADOQueryAdres_Cari.value(fieldName).toString();
}

QVariant TFormAdres_Cari_Ara::chosen() const {
  if (!ADOQueryAdres_Cari.active() || ADOQueryAdres_Cari.isEmpty()) return {};
  return rowOf(ADOQueryAdres_Cari);
}

// ---------------------------------------------------------------------------
// The customer card

void TFormAdres_Cari_Ara::AyrintiClick() {
  // F5 may come before anything was typed; the list is then opened first so that there can be a
  // current row.
  if (!ADOQueryAdres_Cari.active()) Ara();
  const QString no = current(L("Musteri_No"));
  if (no.isEmpty()) return;
  const QVariant kayitNo = ADOQueryAdres_Cari.value(L("Kayit_no"));
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = no;
  r.extra.insert(L("keyField"), L("Musteri_No"));
  r.askedBy = L("Ayrıntılı Bilgisi");
  // Created here and not through windows::exec, because the address must be located before the
  // card runs and its "choice" read afterwards. The pointer deletes the card on each way out.
  std::unique_ptr<QWidget> w(windows::create(r));
  auto* card = qobject_cast<QDialog*>(w.get());
  if (!card) return;
  // The card's address list stands on the row's address.
  if (!kayitNo.isNull()) {
    Dataset& adres = DataModule2->TableAdres;
    if (!adres.active()) adres.open();
    adres.locate(L("Kayit_no"), kayitNo);
  }
  if (dialogs::exec(*card) != QDialog::Accepted) return;
  // The card may have renumbered the customer.
  const QString saved = card->property("choice").toMap().value(L("Musteri_No")).toString();
  // If the card was opened on 120 and reports 125, the list is read for 125; without a reported
  // number it stays with 120.
  Musteri_Goster(saved.isEmpty() ? no : saved);
}

void TFormAdres_Cari_Ara::YeniKartClick() {
  if (!DataModule2->TableMusteri.active()) DataModule2->TableMusteri.open();
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Yeni");
  r.askedBy = L("Yeni Kart Ekle");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  QString no = saved.toMap().value(L("Musteri_No")).toString();
  // When the card reports no number, the current row of TableMusteri supplies it.
  if (no.isEmpty() && DataModule2->TableMusteri.active() && !DataModule2->TableMusteri.isEmpty())
    no = textOf(DataModule2->TableMusteri, L("Musteri_No"));
  if (no.isEmpty()) return;
  // The list must stand on the new card before accept(), since the choice is taken from the
  // current row.
  Musteri_Goster(no);
  accept();
}

// ---------------------------------------------------------------------------
// Keys

bool TFormAdres_Cari_Ara::keyOfDialog(QKeyEvent* event, QWidget*) {
  // The keypad flag is masked out; with Shift, Ctrl or Alt held the key is left to others.
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const int key = event->key();
  if (key != Qt::Key_F2 && key != Qt::Key_F5 && key != Qt::Key_F8) return false;
  // Other events of these three keys are claimed without acting, so one press does not run its
  // command twice.
  if (event->type() != QEvent::KeyPress) return true;
  switch (key) {
    case Qt::Key_F2: accept(); break;
    case Qt::Key_F5: guard([this] { AyrintiClick(); }); break;
    default: guard([this] { YeniKartClick(); }); break;
  }
  return true;
}
