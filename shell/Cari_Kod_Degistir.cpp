/*
 * Renames one code across a set of table columns, either for the row picked in a grid or, one
 * after another, for the codes that hold a blank. The kind, read from a query parameter, picks an
 * entry of a constant table that says which column, owner tables, searches and blank list apply. A
 * listener on the grid's dataset fills the old-value box, the user or the cleanup fills the
 * new-value box, and the rename handler reads both. It checks the owner tables, asks, hands the
 * catalogue's columns to renameCode and reopens the list.
 */
#include "shell/Cari_Kod_Degistir.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Kod_Degistir.h"
#include "data/QueryLists.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

QString Sessiz_Degisiklik;
TFormCari_Kod_Degistir* FormCari_Kod_Degistir = nullptr;

namespace {

// What each kind of code needs of the window.
struct Mode {
  const char* kind;          // Relation_Tip
  const char* codeField;     // the list's field holding the code that changes
  // A pair written as {} holds null pointers, and BitBtn1Click skips it, so a kind with one owner
  // table needs no count.
  const char* owners[2][2];  // the cards a new code must not name already (table, column)
  const char* searchTable;   // nullptr: the searches do nothing
  const char* searchFields[2];
  const char* blankList;  // the codes with a blank; nullptr: the list shown
};

// clang-format off
const Mode kModes[] = {
    {"Cari_Kod", "Cari_Kod", {{"Cari_Kod", "Cari_Kod"}, {}}, "Cari_Kod", {"Cari_Kod", "Personel_Kod"},
     "Select Cari_Kod,Personel_Kod,Ad,Soyad From Cari_Kod Where Cari_Kod like '% %'\nOrder By Cari_Kod"},
    {"Musteri_No", "Musteri_No", {{"Musteri", "Musteri_No"}, {}}, "Musteri", {"Musteri_No", "Cari_Kod"},
     "Select Musteri_No,Cari_Kod,Ad,Soyad From Musteri Where Musteri_no like '% %'\nOrder By Musteri_No"},
    {"Mal_Kodu", "Mal_Kodu", {{"Stok", "Mal_Kodu"}, {}}, "Stok", {"Mal_Kodu", "Mal_Adi"}, nullptr},
    {"Personel_Kodu", "Personel_Kod", {{"Cari_Kod", "Personel_Kod"}, {"Eleman", "Eleman_Kodu"}}, nullptr, {}, nullptr},
};
// clang-format on

const Mode* modeOf(const QString& kind) {
  // The result points into the constant table, so it stays valid and is not freed. A kind that is
  // not in the table gives nullptr: showCurrentCode then falls back to the first column,
  // BitBtn1Click throws, and BitBtn4Click and search do nothing.
  for (const Mode& m : kModes)
    if (kind == QLatin1String(m.kind)) return &m;
  return nullptr;
}

// DataModule1 has to be set before the window is built, because the constructor's datasets take
// the address of this connection.
Connection& company() { return DataModule1->ADOZNT; }

QString failureText() { return L("İşlem Yapılırken Bir Sorunla Karşılaşıldı...!"); }
QString resultCaption() { return L("İŞLEM SONUCU"); }

// The switch on for the blank cleanup, off again however it ends.
struct SilentRun {
  SilentRun() { Sessiz_Degisiklik = QStringLiteral("EVET"); }
  ~SilentRun() { Sessiz_Degisiklik.clear(); }
};

}  // namespace

TFormCari_Kod_Degistir::TFormCari_Kod_Degistir(QWidget* parent)
    : QDialog(parent),
      QueryRelation_Yapisi(
          std::make_unique<Dataset>(&company(), L("Select * From Relation_Yapisi Where Relation_Tip=:Relation_Tip"))),
      QueryDegisecekler(std::make_unique<Dataset>(&company())),
      QueryKod_Degistir(std::make_unique<Dataset>(&company())) {
  setObjectName(L("FormCari_Kod_Degistir"));
  setWindowTitle(L("Toplu Kod Değişikliği"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(688, 542);
  QueryRelation_Yapisi->name = L("QueryRelation_Yapisi");
  QueryDegisecekler->name = L("QueryDegisecekler");
  QueryKod_Degistir->name = L("QueryKod_Degistir");

  auto* layout = new QVBoxLayout(this);
  auto* codes = new QHBoxLayout;
  Label1 = namedLabel(this, "Label1", L("Önceki Değer"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0C0; }"));  // silver
  Label2 = namedLabel(this, "Label2", L("Yeni Değer"));
  Edit4 = upperCaseEdit(this, "Edit4");
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Edit4);
  codes->addWidget(Label1);
  codes->addWidget(Edit1, 1);
  codes->addSpacing(16);
  codes->addWidget(Label2);
  codes->addWidget(Edit4, 1);
  layout->addLayout(codes);

  auto* searches = new QHBoxLayout;
  Edit2 = upperCaseEdit(this, "Edit2");
  Edit2->setFixedWidth(160);
  Edit3 = upperCaseEdit(this, "Edit3");
  Edit3->setFixedWidth(160);
  BitBtn4 = namedButton(this, "BitBtn4", L("Boşlukları Temizle"), ButtonFocus::Takes);
  searches->addWidget(Edit2);
  searches->addWidget(Edit3);
  searches->addStretch(1);
  searches->addWidget(BitBtn4);
  layout->addLayout(searches);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  QVector<GridColumn> columns;
  for (const char* field : {"Cari_Kod", "Musteri_No", "Ad", "Soyad"}) {
    GridColumn c;
    c.fieldName = L(field);
    c.width = 160;
    c.readOnly = true;
    c.name = L("dxDBGrid1") + c.fieldName;
    columns << c;
  }
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setReadOnly(true);
  // Even rows on the tool-tip background, odd rows on aqua, counting from 0.
  dxDBGrid1->setRowColors(QColor(0xFF, 0xFF, 0xE1), QColor(0x00, 0xFF, 0xFF));
  dxDBGrid1->setDataset(QueryDegisecekler.get());
  QHeaderView* header = dxDBGrid1->view()->horizontalHeader();
  dxDBGrid1->setCentredHeaders(true);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("İşlemi Başlat"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat (Esc)"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // BitBtn1Click reports a code already taken or an unknown kind by throwing, so the click goes
  // through guard; its bool result is ignored here.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }, ShowAs::Warning); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }, ShowAs::Warning); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);  // Esc does the same
  connect(Edit2, &QLineEdit::textChanged, this, [this] { guard([this] { Edit2Change(); }); });
  connect(Edit3, &QLineEdit::textChanged, this, [this] { guard([this] { Edit3Change(); }); });

  // Keeps Edit1 on the grid's current row. Closed is among the events so that closing the list
  // empties Edit1, which BitBtn1Click takes as no row chosen.
  listener_ = QueryDegisecekler->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::DataSetChanged || e == DataEvent::Closed)
      showCurrentCode();
  });

  windows::publishDataset(this, L("QueryRelation_Yapisi"), QueryRelation_Yapisi.get());
  windows::publishDataset(this, L("QueryDegisecekler"), QueryDegisecekler.get());
  windows::publishDataset(this, L("QueryKod_Degistir"), QueryKod_Degistir.get());
  FormCari_Kod_Degistir = this;
}

TFormCari_Kod_Degistir::~TFormCari_Kod_Degistir() {
  // The listener captures this window, so it is detached before the members it reads are
  // destroyed.
  QueryDegisecekler->removeListener(listener_);
  // A window built later may already have put itself in the global pointer, so it is cleared only
  // while it still names this one.
  if (FormCari_Kod_Degistir == this) FormCari_Kod_Degistir = nullptr;
}

QString TFormCari_Kod_Degistir::relationTip() const {
  // Read afresh on each call, since the opening command sets the parameter after the constructor
  // has run.
  return QueryRelation_Yapisi->param(L("Relation_Tip")).toString();
}

void TFormCari_Kod_Degistir::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  dxDBGrid1->setFocus();
}

void TFormCari_Kod_Degistir::showCurrentCode() {
  const Mode* m = modeOf(relationTip());
  Dataset& list = *QueryDegisecekler;
  QString code;
  if (list.active() && !list.isEmpty()) {
    // Without a mode the list's first column holds the code.
    Field* f = m ? list.findField(L(m->codeField)) : (list.fieldCount() > 0 ? list.fields().first() : nullptr);
    if (f) code = f->asString();
  }
  Edit1->setText(code);
}

bool TFormCari_Kod_Degistir::BitBtn1Click() {
  const bool silent = Sessiz_Degisiklik == QLatin1String("EVET");
  const QString yeni = Edit4->text();
  // The cleanup also ends here for a code made up of blanks alone: nothing is left of it, and it
  // stays unchanged.
  if (yeni.isEmpty()) {
    Edit4->setFocus();
    return false;
  }
  const QString eski = Edit1->text();
  if (eski.isEmpty()) return false;  // no row chosen: nothing to rename
  const Mode* mode = modeOf(relationTip());
  if (!mode) throw DatabaseError(L("Toplu kod değişikliğinin türü belirtilmemiş: \"%1\"").arg(relationTip()));

  Connection& c = company();
  // A code the kind's own card already holds would join two cards into one
  // (the case of the letters aside, which leaves the same code).
  // A register row of another kind holding the code is no card of this one.
  for (const auto& owner : mode->owners) {
    if (!owner[0] || !c.column(L(owner[0]), L(owner[1]))) continue;
    const QString column = c.dialect().quoteIdentifier(L(owner[1]));
    // Counts the cards that hold the new code but not the old one. Changing "A 1" to "A1" while
    // another card is "A1" gives 1 and is refused. Where the database ignores case, changing "abc"
    // to "ABC" finds the card's own row equal to both values and gives 0.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :Yeni AND %2 <> :Eski")
                      .arg(c.dialect().quoteIdentifier(L(owner[0])), column);
    SqlParams params{{L("Yeni"), yeni}, {L("Eski"), eski}};
    const RowKind kind = rowKindOf(relationTip(), L(owner[0]), L(owner[1]));
    if (!kind.column.isEmpty()) {
      // Without the column that tells the kinds apart, the count could take in rows of another
      // kind, so this owner is not checked.
      if (!c.column(L(owner[0]), kind.column)) continue;
      sql += QStringLiteral(" AND %1 = :Tur").arg(c.dialect().quoteIdentifier(kind.column));
      params.append({L("Tur"), kind.value});
    }
    const int held = c.scalar(sql, params).toInt();
    if (held == 0) continue;
    // The cleanup gets false here, because an exception would leave BitBtn4Click's loop and skip
    // the codes that follow.
    if (silent) return false;
    Edit4->setFocus();
    throw UserError(L("%1 Kodu Daha Önce Tanımlanmıştır, Başka Bir Kod Giriniz...!").arg(yeni),
                    L("Toplu Kod Değişikliği"));
  }

  if (!silent &&
      dialogs::question(eski + L(" Olan Bilgileri ") + yeni + L(" Olarak Değiştirmek İstediğinize Eminmisiniz...?"),
                        L("Toplu Kod Değişikliği")) != dialogs::Answer::Yes)
    return false;

  // The catalogue's rows as the window read them when it opened.
  Dataset& relations = *QueryRelation_Yapisi;
  // Left open after the walk, so later renames in the same window go through the same rows again
  // from the first.
  if (!relations.active()) relations.open();
  CodeColumns columns;
  for (relations.first(); !relations.eof(); relations.next())
    columns.append(
        {relations.field(L("Tablo_Adi")).asString().trimmed(), relations.field(L("Alan_Adi")).asString().trimmed()});
  bool changed = false;
  // Both kinds of error end in the same general message, or in none during the cleanup, which then
  // moves on to its next code. An exception of another type leaves the method.
  try {
    renameCode(c, relationTip(), columns, eski, yeni);
    changed = true;
  } catch (const DatabaseError&) {
  } catch (const UserError&) {
    // A new code longer than a column is refused like any other statement.
  }
  if (!changed) {
    if (!silent) dialogs::error(failureText(), resultCaption());
    Edit4->clear();
    return false;
  }
  if (!silent) dialogs::information(L("İşlem Sorunsuz Bir Şekilde Yapıldı...!"), resultCaption());
  // Reopening reads the codes back as they now stand and fires the listener, which sets Edit1
  // anew.
  QueryDegisecekler->close();
  QueryDegisecekler->open();
  Edit4->clear();
  return true;
}

void TFormCari_Kod_Degistir::BitBtn4Click() {
  const Mode* mode = modeOf(relationTip());
  if (!mode) return;
  // Lives until the method returns or throws. If the switch stayed on, a later click on BitBtn1
  // would rename without asking.
  SilentRun silent;
  Dataset& list = *QueryDegisecekler;
  // The list keeps this query afterwards, so the grid then shows the codes that still hold a
  // blank. A kind without one works on the rows listed now, so a search typed before narrows the
  // cleanup.
  if (mode->blankList) {
    list.close();
    list.setSql(L(mode->blankList));
  }
  if (!list.active()) list.open();

  // The codes as the list holds them now, each once, in list order.
  QStringList codes;
  QSet<QString> seen;
  // The codes are gathered before the first change, because a successful rename closes and reopens
  // this list and could move the rows under the index. Rows "A 1", "B2", "A 1" give the one code
  // "A 1".
  for (int row = 0; row < list.recordCount(); ++row) {
    Field* f = list.findField(L(mode->codeField));
    if (!f) break;
    const QString code = list.valueAt(row, f->index()).toString();
    if (!code.contains(QLatin1Char(' ')) || seen.contains(code)) continue;
    seen << code;
    codes << code;
  }
  for (const QString& code : codes) {
    // Set for each code, because BitBtn1Click reads the old code from this box and its reopening
    // of the list overwrites it.
    Edit1->setText(code);
    // "A 1 2" becomes "A12". If "A 12" follows in the same list, it would become "A12" too, so the
    // owner check now finds that code taken and leaves "A 12" as it is.
    Edit4->setText(QString(code).remove(QLatin1Char(' ')));
    BitBtn1Click();  // a refused code stays as it is; the next one goes on
  }
}

void TFormCari_Kod_Degistir::Edit2Change() { search(0, Edit2->text()); }

void TFormCari_Kod_Degistir::Edit3Change() { search(1, Edit3->text()); }

// The box number picks the column: in the Musteri_No kind, "12" in box 1 looks for a Cari_Kod
// beginning with 12. Each box searches alone; the text in the other one is not added to the
// condition.
void TFormCari_Kod_Degistir::search(int box, const QString& text) {
  const Mode* mode = modeOf(relationTip());
  if (!mode || !mode->searchTable) return;
  // Every row whose column begins with the text (taken literally), in the
  // column's order; an empty box lists every row.
  TFormAnaForm::Sorgu_Ac(company(), L(mode->searchTable), *QueryDegisecekler,
                         querylists::KeyValues{{L(mode->searchFields[box]), text}}, false, QStringLiteral("*"), true,
                         true);
}
