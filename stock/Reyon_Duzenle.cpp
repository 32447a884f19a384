/*
 * Runs the shelf placement window, where header records and their item lines are entered, searched
 * and deleted for one kind of operation. The datasets form a chain: the current Islem_Turu row
 * selects the headers, the current header its lines, and the current line its units, so moving one
 * master changes what the levels below show. Buttons, keys and grid double clicks end in the same
 * click methods, which post, edit or cancel the header or line dataset. Dataset changes come back
 * through Durum, which sets the buttons from the two editing states. A header must be posted
 * before a line can be added, since a line stores the header's Kayit_No.
 */
#include "stock/Reyon_Duzenle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormReyon_Duzenle* FormReyon_Duzenle = nullptr;

namespace {

// A modal picker opened by this window.
WindowRequest modalRequest(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

// A line refused before it is written stays in editing without a word:
// the item, a quantity above 0, the unit and the shelf are required.
void LineBeforePost(Dataset& d) {
  // Blanks alone count as empty because the text is trimmed. The warehouse (Depo) is not checked,
  // so a line may be written without one.
  for (const char* name : {"Mal_Kodu", "Birim", "Reyon"})
    if (textOf(d, L(name)).trimmed().isEmpty()) abortOperation();
  // A null quantity converts to 0 and is refused with it: 0 and -2 stop the post, 0.5 passes.
  if (valueOf(d, L("Miktar")).toDouble() <= 0) abortOperation();
}

// A shelf typed into a line must be one of the shelf list; another empties
// the field.
void ShelfChanged(Field& f) {
  const QString reyon = f.asString();
  // An empty shelf is accepted here and left for LineBeforePost to refuse. The return also ends
  // the handler at once should clearing the field below call it again.
  if (reyon.isEmpty()) return;
  Dataset& list = DataModule2->TableReyon;
  // The list is shared through DataModule2 and may not have been opened by another window yet, and
  // the check below needs its rows.
  if (!list.active()) list.open();
  if (!list.lookup(L("Reyon"), {reyon}, L("Reyon")).isValid()) f.setValue(QString());
}

}  // namespace

TFormReyon_Duzenle::TFormReyon_Duzenle(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormReyon_Duzenle"));
  setWindowTitle(L("Reyon'a Ürün Yerleştirme"));
  // The window frees itself once a close is accepted, so a pointer to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(780, 520);
  FormReyon_Duzenle = this;

  Connection* c = &DataModule1->ADOZNT;
  TableIslem_Turu = new Dataset(c);
  TableIslem_Turu->name = L("TableIslem_Turu");
  TableIslem_Turu->setTableName(L("Islem_Turu"));

  TableReyon_Duzenle = new Dataset(c);
  Dataset& h = *TableReyon_Duzenle;
  h.name = L("TableReyon_Duzenle");
  // Only headers of the current Islem_Turu row are read. Kayit_No breaks ties, so headers of the
  // same date keep a fixed order.
  h.setSql(L("Select * From Reyon_Duzenle Where Islem_Turu=:Islem_Turu Order By ") + Dialect::orderKey(L("Tarih")) +
           L(", Kayit_No"));
  h.setParamsFrom(TableIslem_Turu);
  h.onNewRecord = [this](Dataset& d) {
    d.field(L("Tarih")).setValue(QDate::currentDate());
    // The new header takes the kind that the query filters on; with another value it would be
    // missing from this window the next time the headers are read.
    d.field(L("Islem_Turu")).setValue(kind());
  };
  // The lines go with their header, in the delete's transaction.
  h.beforeDelete = [](Dataset& d) {
    d.connection()->exec(L("Delete From Reyon_Suzenle_Alt Where Sira_No=:Kayit_No"),
                         {{L("Kayit_No"), valueOf(d, L("Kayit_No"))}});
  };
  Dataset& staff = DataModule2->TablePersonel;
  // The header stores just the staff number. First name and surname are looked up by matching
  // Personel_No with Eleman_Kodu, and appear in the read-only boxes below.
  h.addLookupField(L("Personel_ad"), FieldType::String, &staff, L("Personel_No"), L("Eleman_Kodu"), L("Eleman_Adi"));
  h.addLookupField(L("Personel_Soyad"), FieldType::String, &staff, L("Personel_No"), L("Eleman_Kodu"),
                   L("Eleman_Soyadi"));

  // The item names come from a dataset of the window's own over every card,
  // read again when a line names a card it has not seen.
  TableStok_Ad = new Dataset(c, L("Select Mal_Kodu, Mal_Adi, Mal_Grubu From Stok"));
  TableStok_Ad->name = L("TableStok_Ad");

  TableReyon_Duzenle_Alt = new Dataset(c);
  Dataset& s = *TableReyon_Duzenle_Alt;
  s.name = L("TableReyon_Duzenle_Alt");
  s.setSql(L("Select * From Reyon_Suzenle_Alt Where Sira_No=:Kayit_No Order By Kayit_No"));
  // The parameter :Kayit_No is the header's key and is matched with the line's Sira_No; the line's
  // own Kayit_No only gives the order.
  s.setParamsFrom(&h);
  s.onNewRecord = [this](Dataset& d) {
    // This ties the line to its header, so the header must already have its Kayit_No;
    // BitBtnAltYeniClick posts it before appending.
    d.field(L("Sira_No")).setValue(valueOf(*TableReyon_Duzenle, L("Kayit_No")));
    // Starting at 1 already satisfies the above-0 rule of LineBeforePost, so a user who wants one
    // piece need not type a quantity.
    d.field(L("Miktar")).setValue(1.0);
    d.field(L("Islem_Turu")).setValue(kind());
  };
  s.beforePost = LineBeforePost;
  // A post that the database refuses ends the same way as one refused by LineBeforePost, through
  // abortOperation, so BitBtnAltYeniClick can handle both with its one catch of Abort.
  s.onPostError = [](Dataset&, const DatabaseError&) -> DataAction { abortOperation(); };
  s.field(L("Reyon")).onChange = ShelfChanged;
  s.field(L("Mal_Kodu")).onChange = [this](Field& f) {
    const QString kod = f.asString();
    if (!kod.isEmpty() && !TableStok_Ad->lookup(L("Mal_Kodu"), {kod}, L("Mal_Kodu")).isValid()) TableStok_Ad->requery();
  };
  // Name and group are found through the item code and are not typed, which is why their grid
  // columns are read-only.
  s.addLookupField(L("Mal_Adi"), FieldType::String, TableStok_Ad, L("Mal_Kodu"), L("Mal_Kodu"), L("Mal_Adi"));
  s.addLookupField(L("Mal_Grubu"), FieldType::String, TableStok_Ad, L("Mal_Kodu"), L("Mal_Kodu"), L("Mal_Grubu"));
  s.field(L("Miktar")).displayFormat = Miktar_Formati;

  TableMal_Birim = new Dataset(c, L("Select * From Birim Where Mal_Kodu=:Mal_Kodu"));
  TableMal_Birim->name = L("TableMal_Birim");
  TableMal_Birim->setParamsFrom(&s);

  // Header.
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(L("DBDateEdit1"));
  DBDateEdit1->bind(&h, L("Tarih"));
  form->addRow(namedLabel(this, "Label1", L("Tarih")), DBDateEdit1);
  auto* personel = new QHBoxLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&h, L("Personel_No"));
  // The number is not typed but set by SpeedButton1Click from the staff search, opened by the
  // button or by F5 in this box.
  DBEdit1->setReadOnly(true);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Personel Ara (F5)"));
  personel->addWidget(DBEdit1);
  personel->addWidget(SpeedButton1);
  form->addRow(namedLabel(this, "Label2", L("Personel")), personel);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(&h, L("Personel_ad"));
  DBEdit2->setReadOnly(true);
  form->addRow(namedLabel(this, "Label3", L("Ad")), DBEdit2);
  DBEdit3 = new DBEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->bind(&h, L("Personel_Soyad"));
  DBEdit3->setReadOnly(true);
  form->addRow(namedLabel(this, "Label4", L("Soyad")), DBEdit3);
  DBMemo1 = new DBMemo(this);
  DBMemo1->setObjectName(L("DBMemo1"));
  DBMemo1->bind(&h, L("Aciklama"));
  DBMemo1->setFixedHeight(60);
  form->addRow(namedLabel(this, "Label5", L("Açıklama")), DBMemo1);
  auto* top = new QHBoxLayout;
  top->addLayout(form, 1);
  auto* headerButtons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("&İptal (F3)"));
  BitBtnAra = namedButton(this, "BitBtnAra", L("Ara"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnAra})
    headerButtons->addWidget(b);
  headerButtons->addStretch(1);
  top->addLayout(headerButtons);
  layout->addLayout(top);

  // Lines.
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&s);
  // Builds one grid column; its name joins the grid's name and the field's, for example
  // DBGrid1Miktar. It is used again further down, when the columns are set a second time with the
  // unit list.
  auto col = [](const char* field, const char* caption, int width, bool readOnly = false) {
    GridColumn g;
    g.fieldName = L(field);
    g.caption = L(caption);
    g.width = width;
    g.readOnly = readOnly;
    g.name = L("DBGrid1") + L(field);
    return g;
  };
  DBGrid1->setColumns({col("Mal_Kodu", "Ürün Kodu", 100), col("Mal_Adi", "Ürün Adı", 200, true),
                       col("Mal_Grubu", "Ürün Grubu", 100, true), col("Miktar", "Miktar", 70),
                       col("Birim", "Birim", 60), col("Depo", "Depo", 80), col("Reyon", "Reyon", 80)});
  layout->addWidget(DBGrid1, 1);
  auto* lineButtons = new QHBoxLayout;
  BitBtnAltYeni = namedButton(this, "BitBtnAltYeni", L("&Yeni (Insert)"));
  BitBtnAltKaydet = namedButton(this, "BitBtnAltKaydet", L("&Kaydet (F4)"));
  BitBtnAltDegistir = namedButton(this, "BitBtnAltDegistir", L("&Değiştir (Ctrl+F3)"));
  BitBtnAltSil = namedButton(this, "BitBtnAltSil", L("&Sil (F10)"));
  BitBtnAltIptal = namedButton(this, "BitBtnAltIptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnAltYeni, BitBtnAltKaydet, BitBtnAltDegistir, BitBtnAltSil, BitBtnAltIptal})
    lineButtons->addWidget(b);
  lineButtons->addStretch(1);
  lineButtons->addWidget(BitBtnKapat);
  layout->addLayout(lineButtons);

  // F8, F2, F7, Ctrl+F10 are the header's; Esc is the line's cancel while a
  // line is edited and the close button while the window browses (the
  // standard Esc key runs the adopted Cancel button only while it is
  // enabled). F3, Insert, F4, Ctrl+F3 and F10 are answered by eventFilter.
  actions = new EntryActions(this);
  actions->setMainDataset(&h);
  // The fifth button, in the Cancel place, is the line's cancel and not the header's. BitBtnIptal
  // is therefore connected separately below, and its F3 goes through lineButton.
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnAltIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtnAltIptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // Durum has to run after the standard button update, as its rules also depend on the line
  // dataset, while the main dataset given above is just the header.
  actions->afterUpdate = [this] { Durum(); };
  // Starting, posting or cancelling a line changes the header's buttons too, so line events run
  // the full Durum. The returned number is kept because the destructor needs it to remove the
  // listener.
  lineListener_ = s.addListener([this](DataEvent, Field*) { Durum(); });

  connect(BitBtnIptal, &QPushButton::clicked, this, [this] { guard([this] { TableReyon_Duzenle->cancel(); }); });
  connect(BitBtnAra, &QPushButton::clicked, this, [this] { guard([this] { BitBtnAraClick(); }); });
  connect(BitBtnAltYeni, &QPushButton::clicked, this, [this] { guard([this] { BitBtnAltYeniClick(); }); });
  connect(BitBtnAltKaydet, &QPushButton::clicked, this, [this] { guard([this] { BitBtnAltKaydetClick(); }); });
  connect(BitBtnAltDegistir, &QPushButton::clicked, this, [this] { guard([this] { BitBtnAltDegistirClick(); }); });
  connect(BitBtnAltSil, &QPushButton::clicked, this, [this] { guard([this] { BitBtnAltSilClick(); }); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(DBGrid1->view(), &QTableView::doubleClicked, this, [this] { guard([this] { Secim_Penceresi(); }); });

  windows::publishDataset(this, L("TableIslem_Turu"), TableIslem_Turu);
  // Installed on the application, the filter is offered the events of other windows as well;
  // eventFilter picks out its own through focusedReceiver. The destructor has to remove it.
  qApp->installEventFilter(this);

  guard([this, col] {
    // Masters are opened before their details, and the staff and item lists before the rows that
    // look names up in them, so each query finds its parameter and each lookup its source.
    if (!TableIslem_Turu->active()) TableIslem_Turu->open();
    if (!DataModule2->TablePersonel.active()) DataModule2->TablePersonel.open();
    TableStok_Ad->open();
    TableReyon_Duzenle->open();
    TableReyon_Duzenle_Alt->open();
    TableMal_Birim->open();
    // The units of the line current now are offered in the unit column.
    QStringList units;
    for (TableMal_Birim->first(); !TableMal_Birim->eof(); TableMal_Birim->next())
      units << textOf(*TableMal_Birim, L("Birim"));
    GridColumn birim = col("Birim", "Birim", 60);
    birim.pickList = units;
    QVector<GridColumn> columns{col("Mal_Kodu", "Ürün Kodu", 100),
                                col("Mal_Adi", "Ürün Adı", 200, true),
                                col("Mal_Grubu", "Ürün Grubu", 100, true),
                                col("Miktar", "Miktar", 70),
                                birim,
                                col("Depo", "Depo", 80),
                                col("Reyon", "Reyon", 80)};
    // The whole column set is replaced to give Birim its pick list; fields, captions, widths and
    // order must stay the same as in the first call above.
    DBGrid1->setColumns(columns);
  });
  Durum();
}

// The order matters. The filter goes first, so no key reaches a half-destroyed window, and actions
// is set to null because Durum returns at once on it. The grid and edit boxes are child widgets
// that outlive this body, so they are detached before their datasets go. The datasets are then
// deleted from detail to master: units, lines, headers, and after them the item names that the
// lines look up and the kinds that the headers depend on.
TFormReyon_Duzenle::~TFormReyon_Duzenle() {
  qApp->removeEventFilter(this);
  if (FormReyon_Duzenle == this) FormReyon_Duzenle = nullptr;
  delete actions;
  actions = nullptr;
  TableReyon_Duzenle_Alt->removeListener(lineListener_);
  DBGrid1->setDataset(nullptr);
  for (DataControl* d : std::initializer_list<DataControl*>{DBDateEdit1, DBEdit1, DBEdit2, DBEdit3, DBMemo1})
    d->bind(nullptr);
  delete TableMal_Birim;
  delete TableReyon_Duzenle_Alt;
  delete TableReyon_Duzenle;
  delete TableStok_Ad;
  delete TableIslem_Turu;
}

// Reads the current row of TableIslem_Turu at each call, so the answer follows the row the opener
// located; it is empty while that dataset is closed.
QString TFormReyon_Duzenle::kind() const {
  return TableIslem_Turu->active() ? textOf(*TableIslem_Turu, L("Islem_Turu")) : QString();
}

void TFormReyon_Duzenle::closeEvent(QCloseEvent* event) {
  // Rows still being typed are given up with the window.
  guard([this] {
    // The line is cancelled before the header it belongs to.
    if (TableReyon_Duzenle_Alt->editing()) TableReyon_Duzenle_Alt->cancel();
    if (TableReyon_Duzenle->editing()) TableReyon_Duzenle->cancel();
  });
  // The pointer is cleared only if it still names this window; a newer one may have taken it over.
  // The destructor repeats the test for a window deleted without being closed.
  if (FormReyon_Duzenle == this) FormReyon_Duzenle = nullptr;
  event->accept();
}

void TFormReyon_Duzenle::BitBtnYeniClick() {
  TableReyon_Duzenle->append();
  // The date already holds today's value from onNewRecord and can be overtyped at once.
  DBDateEdit1->setFocus();
}

void TFormReyon_Duzenle::BitBtnSilClick() {
  Dataset& h = *TableReyon_Duzenle;
  if (!h.active() || h.isEmpty()) return;
  // Answering yes also removes the header's lines, through the beforeDelete handler set in the
  // constructor.
  if (dialogs::question(L("Aktif Ana Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) ==
      dialogs::Answer::Yes)
    h.deleteRecord();
}

void TFormReyon_Duzenle::BitBtnAraClick() {
  WindowRequest r = modalRequest(L("TFormReyon_Faliyet_Ara"), this);
  // The search is told this window's kind, since a header of another kind could not be located
  // here.
  r.kind = kind();
  r.askedBy = L("Reyon Faliyeti Ara");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap row = chosen.toMap();
  // Each row of the search result is a line joined to its header: Kayit_No_1 is the header's key
  // and Kayit_No the line's. Swapping them would look for a line number among the headers.
  Kayit_Bul(row.value(L("Kayit_No_1")).toLongLong(), row.value(L("Kayit_No")).toLongLong());
}

void TFormReyon_Duzenle::Kayit_Bul(qint64 header, qint64 line) {
  // The header must be located first, because the line dataset holds only the current header's
  // lines. If the header is not found, the line is not searched for.
  if (TableReyon_Duzenle->locate(L("Kayit_No"), header)) TableReyon_Duzenle_Alt->locate(L("Kayit_No"), line);
}

void TFormReyon_Duzenle::BitBtnAltYeniClick() {
  Dataset& h = *TableReyon_Duzenle;
  Dataset& s = *TableReyon_Duzenle_Alt;
  // A value still being typed in a header box has to reach the dataset before the post below, or
  // it would be left out of the saved header.
  DataControl::commitFocused();
  if (h.editing()) h.post();
  if (s.editing()) {
    DBGrid1->commitEditor();
    // A refused line raises Abort, which is swallowed here, and the editing test after it decides.
    // For example, a line with quantity 0 is still in editing, so the method returns and no second
    // line is appended.
    try {
      s.post();
    } catch (const Abort&) {
    }
    if (s.editing()) return;
  }
  // A line needs a saved header.
  if (h.isEmpty() || valueOf(h, L("Kayit_No")).isNull()) return;
  // The append fills in Sira_No, quantity 1 and the kind, then the stock search opens. If that
  // search is cancelled, the new line stays in editing without an item.
  s.append();
  Urun_Sec();
}

void TFormReyon_Duzenle::BitBtnAltKaydetClick() {
  // The open cell's text must be in the dataset before the post, otherwise LineBeforePost would
  // check the old value.
  DBGrid1->commitEditor();
  TableReyon_Duzenle_Alt->post();
}

void TFormReyon_Duzenle::BitBtnAltDegistirClick() {
  if (!TableReyon_Duzenle_Alt->isEmpty()) TableReyon_Duzenle_Alt->edit();
}

void TFormReyon_Duzenle::BitBtnAltSilClick() {
  Dataset& s = *TableReyon_Duzenle_Alt;
  if (!s.active() || s.isEmpty()) return;
  if (dialogs::question(L("Aktif Alt Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) ==
      dialogs::Answer::Yes)
    s.deleteRecord();
}

void TFormReyon_Duzenle::BitBtnAltIptalClick() {
  DBGrid1->commitEditor();
  if (TableReyon_Duzenle_Alt->editing()) TableReyon_Duzenle_Alt->cancel();
}

void TFormReyon_Duzenle::SpeedButton1Click() {
  Dataset& h = *TableReyon_Duzenle;
  if (!h.active()) return;
  WindowRequest r = modalRequest(L("TFormPersonelAra"), this);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  QString kod;
  const QVariantMap row = chosen.toMap();
  // The result's keys are compared without regard to case because a lookup by key in a QVariantMap
  // is case-sensitive and would miss a column name spelled in other capitals.
  for (auto it = row.begin(); it != row.end(); ++it)
    if (it.key().compare(L("Eleman_Kodu"), Qt::CaseInsensitive) == 0) kod = it.value().toString();
  // The header is put into editing only after a choice was made, so a cancelled search leaves it
  // as it was. With no header at all there is nothing to fill.
  if (!h.editing()) {
    if (h.isEmpty()) return;
    h.edit();
  }
  h.field(L("Personel_No")).setValue(kod);
}

void TFormReyon_Duzenle::Urun_Sec() {
  Dataset& s = *TableReyon_Duzenle_Alt;
  StockPick request;
  request.owner = this;
  // Only the first chosen code is used, since the search fills one line.
  const QStringList codes = pickStock(request);
  if (codes.isEmpty()) return;
  if (!s.editing()) {
    if (s.isEmpty()) return;
    s.edit();
  }
  // The card's unit and shelf, read with the card.
  Dataset& stok = DataModule2->TableStok;
  if (!stok.active()) stok.open();
  // The line's three fields change together or not at all: if the card is not found they keep
  // their values, and the focus still moves to the quantity.
  if (stok.locate(L("Mal_Kodu"), codes.first())) {
    s.field(L("Mal_Kodu")).setValue(codes.first());
    s.field(L("Birim")).setValue(valueOf(stok, L("Birim")));
    s.field(L("Reyon")).setValue(valueOf(stok, L("Reyon")));
  }
  DBGrid1->setCurrentColumn(L("Miktar"));
  DBGrid1->view()->setFocus();
}

// The current column decides which search opens: Birim the units of the line's item, Reyon the
// shelves, Depo the warehouses, and any other column, Miktar included, the stock search of
// Urun_Sec, which fills the line itself. For the first three the chosen text is written to the
// column that was current at the start.
void TFormReyon_Duzenle::Secim_Penceresi() {
  Dataset& s = *TableReyon_Duzenle_Alt;
  const Field* column = DBGrid1->currentField();
  if (!column || !s.active()) return;
  const QString name = column->fieldName();
  auto is = [&name](const char* n) { return name.compare(L(n), Qt::CaseInsensitive) == 0; };
  WindowRequest r;
  if (is("Birim")) {
    r = modalRequest(L("TFormMiktar_Birim"), this);
    r.key = textOf(s, L("Mal_Kodu"));
  } else if (is("Reyon")) {
    r = deReAraRequest(DataModule2->TableReyon, L("Reyon"), L("Reyon Ara"), L("Reyon"), this);
  } else if (is("Depo")) {
    r = deReAraRequest(DataModule2->TableDepo, L("Depo"), L("Depo Ara"), L("Depo"), this);
  } else {
    // Without a line there is nothing for the stock search to fill, so it is not opened.
    if (s.isEmpty() && !s.editing()) return;
    return Urun_Sec();
  }
  // The cell's editor is closed before the search opens, so that text left in it cannot later
  // overwrite the chosen value.
  DBGrid1->commitEditor();
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  if (!s.editing()) {
    if (s.isEmpty()) return;
    s.edit();
  }
  s.field(name).setValue(chosen.toString());
}

void TFormReyon_Duzenle::Durum() {
  // The destructor sets actions to null, and the buttons must not be touched from then on.
  if (!actions) return;
  Baslik_Dugmeleri();
  Satir_Dugmeleri();
}

void TFormReyon_Duzenle::Baslik_Dugmeleri() {
  const bool header = TableReyon_Duzenle->editing();
  const bool line = TableReyon_Duzenle_Alt->editing();
  // Header and line are treated as one state: leaving the header, deleting it, searching or
  // closing is possible only when neither is being edited. While a line is edited, even the
  // header's save and cancel are off.
  const bool browse = !header && !line;
  for (QPushButton* b : {BitBtnYeni, BitBtnDegistir, BitBtnSil, BitBtnAra, BitBtnKapat}) b->setEnabled(browse);
  BitBtnKaydet->setEnabled(header && !line);
  BitBtnIptal->setEnabled(header && !line);
  // The staff number box stays enabled in every state because a disabled widget cannot hold the
  // focus, and F5 is answered only with the focus there or in the grid.
  DBEdit1->setEnabled(true);
  SpeedButton1->setEnabled(!line);
}

void TFormReyon_Duzenle::Satir_Dugmeleri() {
  const bool header = TableReyon_Duzenle->editing();
  const bool line = TableReyon_Duzenle_Alt->editing();
  const bool browse = !header && !line;
  // A new line is allowed while the header is still being edited, since BitBtnAltYeniClick posts
  // the header first. Changing or deleting a line has to wait until the header is saved or
  // cancelled.
  BitBtnAltYeni->setEnabled(!line);
  BitBtnAltDegistir->setEnabled(browse);
  BitBtnAltSil->setEnabled(browse);
  BitBtnAltKaydet->setEnabled(line);
  BitBtnAltIptal->setEnabled(line);
}

QPushButton* TFormReyon_Duzenle::lineButton(int key, Qt::KeyboardModifiers mods) const {
  // Modifiers must match exactly. Ctrl+F10 therefore returns null here and stays with the header's
  // delete, while plain F10 deletes the line.
  if (mods == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_F3: return BitBtnIptal;
      case Qt::Key_Insert: return BitBtnAltYeni;
      case Qt::Key_F4: return BitBtnAltKaydet;
      case Qt::Key_F10: return BitBtnAltSil;
      default: return nullptr;
    }
  }
  if (mods == Qt::ControlModifier && key == Qt::Key_F3) return BitBtnAltDegistir;
  return nullptr;
}

bool TFormReyon_Duzenle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is dropped so that Insert on the numeric keypad works like the ordinary Insert
  // key.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  QPushButton* button = lineButton(key->key(), mods);
  const bool f5 =
      key->key() == Qt::Key_F5 && mods == Qt::NoModifier && (DBGrid1->isAncestorOf(focus) || focus == DBEdit1);
  if (!button && !f5) return false;
  // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key arrive as
  // a normal KeyPress, and the work is done only then, so one key press acts once.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (button) {
    // A disabled button is not clicked, yet the key is still consumed: F4 with no line in editing
    // does nothing and is not passed on to the focused widget.
    if (button->isEnabled()) button->click();
  } else if (focus == DBEdit1) {
    guard([this] { SpeedButton1Click(); });
  } else {
    guard([this] { Secim_Penceresi(); });
  }
  return true;
}
