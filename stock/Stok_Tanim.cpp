/*
 * Builds and runs the stock card window on the shared dataset DataModule2->TableStok, so the
 * controls, the navigation and the commands all act on one current row. Navigation and deletion
 * reach another card by giving that dataset new SQL and reopening it, and dataset events bring the
 * button states back in line through Buton_Durum. Editing passes through EntryActions to the New,
 * Save, Change, Delete and Cancel handlers, while the account codes live in a second dataset,
 * DataModule1->TableStok_Kod. Neighbouring windows are asked for by name with a WindowRequest. The
 * remaining keys come in through an event filter on the application, which has to be removed when
 * the window goes.
 */
#include "stock/Stok_Tanim.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Log_Yaz.h"
#include "data/QueryLists.h"
#include "data/SharedWindows.h"
#include "data/StockCodeColumns.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "stock/LockableEdit.h"
#include "stock/StockCardPage.h"
#include "stock/StockCardRoutines.h"

// Points at the window constructed last. The destructor clears it only when it still points at the
// window being destroyed.
TFormStok* FormStok = nullptr;

namespace {

// The window keeps no card of its own: closing, moving or editing through this reference changes
// the row for whatever else reads TableStok.
Dataset& card() { return DataModule2->TableStok; }

EditLock* lockable(DBEdit* e) { return lockOf(e); }

// The card's statements of navigation: the first and last card by code, the
// card after or before the code shown, and the card shown itself. Codes
// compare as the database compares text (Turkish, ignoring case).
const char* const kFirst = "Select * from Stok Order by Mal_Kodu LIMIT 1";
const char* const kLast = "Select * from Stok Order by Mal_Kodu Desc LIMIT 1";
const char* const kNext = "Select * from Stok Where Mal_Kodu>:Mal_Kod Order by Mal_Kodu LIMIT 1";
// The descending order is what makes this the neighbour. With codes A1, A2 and A5 and A5 shown,
// both A1 and A2 match and Desc puts A2 first; ascending order would jump to A1.
const char* const kPrevious = "Select * from Stok Where Mal_Kodu<:Mal_Kod Order by Mal_Kodu Desc LIMIT 1";
// The fallback of navigate when the next or previous query returns nothing.
const char* const kSame = "Select * from Stok Where Mal_Kodu=:Mal_Kod Order by Mal_Kodu LIMIT 1";

// Entry i belongs to salePrice[i]; applyPriceRights relies on the two running in the same order.
const char* const kPriceFields[] = {"Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3", "Satis_Fiyat4"};
// Runs in parallel with kTotalCaptions: build pairs the two by index and numbers the edits from 16
// upwards, so an entry added or moved here needs the same change there.
const char* const kTotalFields[] = {"Gelen_Mal", "Gelen_Iade", "Cikan_Mal", "Cikan_Iade", "Devir"};
const char* const kTotalCaptions[] = {"Gelen", "Gelen Iade", "Çikan", "Çikan Iade", "Devir"};
// The card's account codes, captioned as the invoice lines use them: the
// counter code takes a line's net amount, the other its VAT (the order and
// captions of the company's default codes in the settings).
const struct {
  // A column of DataModule1->TableStok_Kod, not of the card's own table.
  const char* field;
  const char* caption;
} kAccountCodeFields[8] = {{"Satis_Krs_Muh_Kod", "Satış Muh. Kodu"},
                           {"Satis_Muh_Kod", "Satış Kdv. Kodu"},
                           {"Alis_Krs_Krs_Muh_Kod", "Alış Muh. Kodu"},
                           {"Alis_Muh_Kod", "Alış Kdv. Kodu"},
                           {"Satis_Iade_Krs_Muh_Kod", "Satış İade Muh. Kodu"},
                           {"Satis_Iade_Muh_Kod", "Satış İade KDV Muh."},
                           {"Alis_Iade_Krs_Muh_Kod", "Alış İade Muh. Kodu"},
                           {"Alis_Iade_Muh_Kod", "Alış İade KDV Muh."}};

// Returns the control with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class Control>
Control* named(Control* c, const QString& name) {
  c->setObjectName(name);
  return c;
}

// White bold figures on teal, as the critical and remaining quantities show.
void emphasise(QWidget* w) {
  w->setStyleSheet(L("QLineEdit { color: white; font-weight: bold; background-color: #008080; }"));
}

// Closing and opening reads the rows again. A dataset with a row in edit is skipped, so that
// unfinished typing is not disturbed by the refresh.
void reopenUnlessEditing(Dataset& d) {
  if (d.editing()) return;
  d.close();
  d.open();
}

}  // namespace

// The order matters: build comes first because the listeners, the layout step and Buton_Durum all
// touch the controls. The listeners are added only after the first card is loaded, so that load
// does not reach them, and the closing Buton_Durum sets the states they would have set.
TFormStok::TFormStok(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormStok"));
  setWindowTitle(L("Ürün Tanimlama"));
  // Closing deletes the window, so the destructor runs and takes the listeners and the event
  // filter away.
  setAttribute(Qt::WA_DeleteOnClose);
  build();

  Dataset& s = card();
  // Step by step as the window is made: the details page as the settings
  // want it, the VAT states, the card (the first the database returns unless
  // one is being edited), the product discounts, then the layout and caption
  // rows.
  guard([&] {
    // The page and the caption of BitBtn2 are changed together, because BitBtn2Click later reads
    // the page's hidden state and sets the opposite caption.
    if (setting(L("Stok_Detay_Goster")) == L("True")) {
      PageControl1->hide();
      BitBtn2->setText(L("Detay Göster"));
    }
    if (!s.editing()) DataModule2->findAllStock(false, L("Top 1 *"));
    if (!DataModule2->TableStok_Indirim.active()) DataModule2->TableStok_Indirim.open();
  });
  guard([&] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, L("Stok"));
  });

  // The id is kept for the destructor, since the dataset outlives the window and the lambda
  // captures this. Any event that may change editing or the row refreshes the buttons. The brand
  // is followed on a change of state and when the field Marka changes; f is tested first because
  // an event may come without a field.
  listener_ = s.addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::Posted || e == DataEvent::DataSetChanged)
      Buton_Durum();
    if (e == DataEvent::StateChanged ||
        (e == DataEvent::FieldChanged && f && f->fieldName().compare(L("Marka"), Qt::CaseInsensitive) == 0))
      guard([this] { followBrand(); });
  });
  // Only the state matters here: Buton_Durum asks whether a tree row is being edited, not what it
  // contains.
  treeListener_ = DataModule2->ADOQueryUrun_Agaci.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged) Buton_Durum();
  });
  // Installed on the application because key presses go to the focused child and not to this
  // window. The filter therefore sees the events of every widget in the program and must pass on
  // what is not its own.
  qApp->installEventFilter(this);
  FormStok = this;
  Buton_Durum();
}

// The datasets belong to the data module, so both listeners must be removed or they would call
// into a deleted window. DataModule2 is tested because it may already be gone when the program
// ends.
TFormStok::~TFormStok() {
  qApp->removeEventFilter(this);
  if (DataModule2) {
    DataModule2->TableStok.removeListener(listener_);
    DataModule2->ADOQueryUrun_Agaci.removeListener(treeListener_);
  }
  if (FormStok == this) FormStok = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormStok::build() {
  Dataset* s = &card();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);

  // The command bar "Rapor": the card's movements, its group's movements,
  // serial tracking, stock by warehouse, purchase prices and the item's
  // pictures; the data pull and the search command stay hidden.
  dxBarManager1Bar1 = new QToolBar(L("Rapor"), this);
  dxBarManager1Bar1->setObjectName(L("dxBarManager1Bar1"));
  // Creates one command, stores it in the member passed by reference and connects it. The inner
  // lambda takes slot by value, because it runs long after build has returned. Key names in the
  // captions are text only; handleKey does the work for them.
  const auto command = [this](QAction*& a, const char* name, const char* caption, void (TFormStok::*slot)()) {
    a = new QAction(L(caption), this);
    a->setObjectName(L(name));
    connect(a, &QAction::triggered, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
    dxBarManager1Bar1->addAction(a);
  };
  command(dxBarButtonStok, "dxBarButtonStok", "Stok Har. (Ctrl+F1)", &TFormStok::dxBarButtonStokClick);
  command(dxBarButtonGrup, "dxBarButtonGrup", "Grup Har. (Ctrl+F2)", &TFormStok::dxBarButtonGrupClick);
  command(dxBarButtonSeri, "dxBarButtonSeri", "Serinolu Har.", &TFormStok::dxBarButtonSeriClick);
  command(dxBarButtonDepo, "dxBarButtonDepo", "Depo Durumlari", &TFormStok::dxBarButtonDepoClick);
  command(dxAlis_Bilgi, "dxAlis_Bilgi", "Alis Bilgisi (F6)", &TFormStok::dxAlis_BilgiClick);
  command(dxBarButtonResim, "dxBarButtonResim", "Ürün Resimleri", &TFormStok::dxBarButtonResimClick);
  command(dxBarButtonDisVeri, "dxBarButtonDisVeri", "Dis. V. Al", &TFormStok::dxBarButtonDisVeriClick);
  command(dxBarButtonAra, "dxBarButtonAra", "Ara (F3)", &TFormStok::dxBarButtonAraClick);
  // unlockAll makes this command visible again on Ctrl+F9.
  dxBarButtonDisVeri->setVisible(false);
  dxBarButtonAra->setVisible(false);
  outer->addWidget(dxBarManager1Bar1);

  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 1);

  // Header.
  auto* header = new QGridLayout;
  left->addLayout(header);
  // Edits are numbered by the card's design: DBEdit1 .. DBEdit21.
  const auto edit = [&](int no, const char* field, bool number = false) {
    return stockcard::cardEdit(this, s, no, field, number);
  };

  Label1 = namedLabel(this, "Label1", L("Ü&rün Kodu"));
  Label2 = namedLabel(this, "Label2", L("Ürün Adi"));
  Label3 = namedLabel(this, "Label3", L("Barkod"));
  Label4 = namedLabel(this, "Label4", L("Ürün Grubu"));
  Label5 = namedLabel(this, "Label5", L("Birim"));
  Label6 = namedLabel(this, "Label6", L("Marka"));
  Label7 = namedLabel(this, "Label7", L("Model"));
  Label8 = namedLabel(this, "Label8", L("S. Fiyati1"));
  DBEdit1 = edit(1, "Mal_Kodu");
  DBEdit2 = edit(2, "Mal_Adi");
  DBEdit3 = edit(3, "Barkod");
  DBEdit4 = edit(4, "Birim");
  DBEdit5 = edit(5, "Model");
  DBEdit6 = edit(6, "Satis_Fiyat1", true);
  Label1->setBuddy(DBEdit1);
  DBEdit1->setUpperCase(true);
  DBEdit1->setRefusedCharacters(L("'"));
  DBEdit2->setUpperCase(true);
  lockable(DBEdit5)->setLocked(true);
  // Tab passes over the read-only model, but a click still focuses it, which F5 needs in order to
  // open the model picker from here.
  DBEdit5->setFocusPolicy(Qt::ClickFocus);
  // The same column of the list is given twice, as the stored value and as the shown text, so the
  // card holds the text itself and not an id.
  const auto lookup = [&](const char* name, const char* field, Dataset* list, const char* key) {
    auto* c = named(new DBLookupCombo(this), L(name));
    c->setList(list, L(key), L(key));
    c->bind(s, L(field));
    return c;
  };
  DBLookupComboBox1 = lookup("DBLookupComboBox1", "Mal_Grubu", &DataModule2->TableMal_Grup, "Mal_Grup");
  DBLookupComboBox2 = lookup("DBLookupComboBox2", "Marka", &DataModule2->TableMarka, "Marka");
  // The two names differ on purpose: the card's column Model is filled from the list's column
  // Tipi.
  DBLookupComboBox3 = lookup("DBLookupComboBox3", "Model", &DataModule2->TableModel, "Tipi");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Ürün Ara (F5)"));
  SpeedButton5 = speedButton(this, "SpeedButton5", L("…"), L("Ürün Grubu (F5)"));
  SpeedButton7 = speedButton(this, "SpeedButton7", L("…"), L("Marka Model (F5)"));
  SpeedButton9 = speedButton(this, "SpeedButton9", L("…"), L("Model Seç (F5)"));
  // A null button gives a box with the control alone. The box has no parent until
  // header->addLayout takes it over.
  const auto withButton = [this](QWidget* control, QToolButton* b) {
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    box->addWidget(control, 1);
    if (b) box->addWidget(b);
    return box;
  };
  header->addWidget(Label1, 0, 0);
  header->addLayout(withButton(DBEdit1, SpeedButton1), 0, 1);
  header->addWidget(Label3, 0, 2);
  header->addWidget(DBEdit3, 0, 3);
  header->addWidget(Label2, 1, 0);
  header->addWidget(DBEdit2, 1, 1, 1, 3);
  header->addWidget(Label4, 2, 0);
  header->addLayout(withButton(DBLookupComboBox1, SpeedButton5), 2, 1);
  header->addWidget(Label5, 2, 2);
  header->addWidget(DBEdit4, 2, 3);
  header->addWidget(Label6, 3, 0);
  header->addLayout(withButton(DBLookupComboBox2, SpeedButton7), 3, 1);
  header->addWidget(Label7, 3, 2);
  {
    // The model lookup stands over the read-only model edit while the card
    // is edited.
    auto* model = new QHBoxLayout;
    // Both widgets share this cell, and Buton_Durum shows exactly one of them at a time.
    model->setSpacing(2);
    model->addWidget(DBEdit5, 1);
    model->addWidget(DBLookupComboBox3, 1);
    model->addWidget(SpeedButton9);
    header->addLayout(model, 3, 3);
  }
  header->addWidget(Label8, 4, 0);
  header->addWidget(DBEdit6, 4, 1);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);

  // The details page.
  PageControl1 = named(new QTabWidget(this), L("PageControl1"));
  // Created without a parent; addTab hands the page over to the tab widget.
  TabSheet1 = named(new QWidget, L("TabSheet1"));
  PageControl1->addTab(TabSheet1, L("Genel Bilgiler"));
  left->addWidget(PageControl1, 1);
  // The first row holds edit numbers and the second their captions, position by position: four
  // sale prices, then two purchase prices. The copying below depends on that order, taking
  // page.prices 0 to 3 as sale prices and 4 and 5 as purchase prices.
  stockcard::PricePageNames names{
      {7, 8, 9, 10, 11, 12},
      {"S. Fiyati1", "S. Fiyati2", "S. Fiyati3", "S. Fiyati4", "Alis Fiyati1", "Alis Fiyat2"},
      4,
      {13, 14, 15},
      {},
      110};
  // i = 0 gives edit 16 on Gelen_Mal with position 1, and i = 4 gives edit 20 on Devir with
  // position 5. Kalan_Mal is pushed after these five, which is why DBEdit21 is page.totals[5]
  // further down.
  for (int i = 0; i < 5; ++i) names.totals.push_back({16 + i, kTotalFields[i], kTotalCaptions[i], 1 + i});
  names.totals.push_back({21, "Kalan_Mal", "Kalan Stok Miktari", 7});
  const stockcard::PricePage page = stockcard::buildPricePage(TabSheet1, s, names);
  TabSheet2 = named(new QWidget, L("TabSheet2"));
  PageControl1->addTab(TabSheet2, L("Muhasebe Kodları"));
  {
    auto* grid = new QGridLayout(TabSheet2);
    for (int i = 0; i < 8; ++i) {
      DBEdit* e = named(new DBEdit(TabSheet2), QStringLiteral("DBEditMuh%1").arg(i + 1));
      // Bound to the account-code dataset and not to the card. That is why pickAccountCode asks
      // both datasets whether they are being edited.
      e->bind(&DataModule1->TableStok_Kod, L(kAccountCodeFields[i].field));
      e->setToolTip(L("Hesap Planı (F5)"));
      QLabel* caption = namedLabel(TabSheet2, QStringLiteral("LabelMuh%1").arg(i + 1).toUtf8().constData(),
                                   L(kAccountCodeFields[i].caption));
      caption->setBuddy(e);
      grid->addWidget(caption, i, 0);
      grid->addWidget(e, i, 1);
      accountCodes[i] = e;
    }
    grid->setColumnStretch(1, 1);
    // Row 8 lies just below the eight code rows 0 to 7 and takes the spare height, so the rows
    // stay together at the top.
    grid->setRowStretch(8, 1);
  }
  for (int i = 0; i < 4; ++i) {
    salePrice[i] = page.prices[i];
    saleVat[i] = page.vatRates[i];
    saleVatState[i] = page.vatStates[i];
  }
  // Purchase prices follow the four sale prices in the page's lists: i = 1 reads index 5, the edit
  // for Alis_Fiyat2.
  for (int i = 0; i < 2; ++i) {
    purchasePrice[i] = page.prices[4 + i];
    purchaseVat[i] = page.vatRates[4 + i];
    purchaseVatState[i] = page.vatStates[4 + i];
  }
  DBEdit13 = page.discounts[0];
  DBEdit14 = page.discounts[1];
  DBEdit15 = page.discounts[2];
  for (int i = 0; i < 5; ++i) totals[i] = page.totals[i];
  DBEdit21 = page.totals[5];
  emphasise(DBEdit15);
  emphasise(DBEdit21);

  // The column of buttons, and the navigation below it.
  auto* right = new QVBoxLayout;
  body->addLayout(right);
  btnYeni = namedButton(this, "btnYeni", L("&Yeni (F8)"));
  BtnKaydet = namedButton(this, "BtnKaydet", L("&Kaydet (F2)"));
  btnDegis = namedButton(this, "btnDegis", L("Degistir (F7)"));
  BtnSil = namedButton(this, "BtnSil", L("Sil (Ctrl+F10)"));
  Btniptal = namedButton(this, "Btniptal", L("&Iptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  BitBtn5 = namedButton(this, "BitBtn5", L("&Yazdir"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Kopyala (F12)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Detay Gizle"));
  for (QPushButton* b : {btnYeni, BtnKaydet, btnDegis, BtnSil, Btniptal, BitBtn1, BitBtn5, BitBtn7, BitBtn2})
    right->addWidget(b);
  BitBtnMus_Ind = namedButton(this, "BitBtnMus_Ind", L("Müşteri İndirimleri"));
  right->addWidget(BitBtnMus_Ind);
  auto* nav = new QHBoxLayout;
  nav->setSpacing(2);
  SpeedButton10 = speedButton(this, "SpeedButton10", L("|◀"), L("İlk Kayıt"));
  SpeedButton11 = speedButton(this, "SpeedButton11", L("◀"), L("Önceki Kayıt"));
  SpeedButton12 = speedButton(this, "SpeedButton12", L("▶"), L("Sonraki Kayıt"));
  SpeedButton13 = speedButton(this, "SpeedButton13", L("▶|"), L("Son Kayıt"));
  for (QToolButton* b : {SpeedButton10, SpeedButton11, SpeedButton12, SpeedButton13}) nav->addWidget(b);
  right->addLayout(nav);
  right->addStretch(1);

  // The standard keys run the card's own actions through its own buttons.
  actions = new EntryActions(this);
  actions->setMainDataset(s);
  const std::pair<EntryActions::Button, QPushButton*> adopted[] = {
      {EntryActions::New, btnYeni},      {EntryActions::Save, BtnKaydet}, {EntryActions::Change, btnDegis},
      {EntryActions::Delete, BtnSil},    {EntryActions::Cancel, Btniptal}, {EntryActions::Close, BitBtn1}};
  for (const auto& [b, w] : adopted) actions->adoptButton(b, w);
  actions->setAction(EntryActions::New, [this] { btnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { btnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { BitBtn1Click(); });
  // The window's own rules, such as the product tree holding the buttons, are applied again after
  // each update of the actions.
  actions->afterUpdate = [this] { Buton_Durum(); };

  // Connects the buttons that EntryActions did not adopt. The six adopted ones reach their
  // handlers through actions, so connecting them here as well would run a handler twice for one
  // click.
  const auto clicked = [this](QAbstractButton* b, void (TFormStok::*slot)()) {
    connect(b, &QAbstractButton::clicked, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
  };
  clicked(BitBtn5, &TFormStok::BitBtn5Click);
  clicked(BitBtn7, &TFormStok::BitBtn7Click);
  clicked(BitBtn2, &TFormStok::BitBtn2Click);
  clicked(BitBtnMus_Ind, &TFormStok::BitBtnMus_IndClick);
  clicked(SpeedButton10, &TFormStok::SpeedButton10Click);
  clicked(SpeedButton11, &TFormStok::SpeedButton11Click);
  clicked(SpeedButton12, &TFormStok::SpeedButton12Click);
  clicked(SpeedButton13, &TFormStok::SpeedButton13Click);
  clicked(SpeedButton1, &TFormStok::SpeedButton1Click);
  clicked(SpeedButton5, &TFormStok::SpeedButton5Click);
  clicked(SpeedButton7, &TFormStok::SpeedButton7Click);
  clicked(SpeedButton9, &TFormStok::SpeedButton9Click);

  // Takes the larger value in each direction: a size hint of 800 by 400 gives 800 by 470.
  resize(sizeHint().expandedTo(QSize(760, 470)));
}

void TFormStok::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window gets further show events when it is hidden and shown again. The flag keeps FormShow
  // to the first one, so the lists are not reread and the page is not reset later on.
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
}

// The lists the card's boxes offer are read again, the first page shown,
// the account-code and number formats set, and the prices the user may not
// see left empty.
void TFormStok::FormShow() {
  TDataModule2& m = *DataModule2;
  for (Dataset* d : {&m.TableKDV, &DataModule1->TableOzel_Kod, &m.TablePara, &m.TableReyon, &m.TableMal_Grup,
                     &m.TableRenk, &m.TableMarka, &m.TableModel, &m.TableDepo})
    reopenUnlessEditing(*d);
  PageControl1->setCurrentIndex(0);
  Dataset& kodlar = DataModule1->TableStok_Kod;
  // Fields are looked up only in an active dataset, and a column that is not there gives null and
  // is skipped, so a closed table or a missing column does not stop the window from opening.
  for (const auto& k : kAccountCodeFields)
    if (Field* f = kodlar.active() ? fieldIfAny(kodlar, L(k.field)) : nullptr) f->setEditMask(Muh_Kod_Maskesi);
  if (Field* f = m.TableStok_Indirim.active() ? fieldIfAny(m.TableStok_Indirim, L("Indirim_Tutar")) : nullptr)
    f->displayFormat = Fiyat_Formati;
  if (Field* f = m.ADOQueryUrun_Agaci.active() ? fieldIfAny(m.ADOQueryUrun_Agaci, L("Miktar")) : nullptr)
    f->displayFormat = Miktar_Formati;
  applyPriceRights();
}

// A price the current user may not see: its page edit is unbound and stays
// empty (the header's sale price 1 stays bound).
void TFormStok::applyPriceRights() {
  // The right is asked for by field name, so salePrice[i] must be the edit that shows
  // kPriceFields[i].
  for (int i = 0; i < 4; ++i) stockcard::hidePriceUnlessAllowed(salePrice[i], L(kPriceFields[i]));
  stockcard::hidePriceUnlessAllowed(purchasePrice[0], L("Alis_Fiyat1"));
  stockcard::hidePriceUnlessAllowed(purchasePrice[1], L("Alis_Fiyat2"));
}

// ---------------------------------------------------------------------------
// Button states

void TFormStok::Buton_Durum() {
  // Works out every state afresh from the datasets and keeps nothing between calls, so it may be
  // called at any time and as often as needed. While the card is edited, Save and Cancel are on
  // and the browsing buttons off; otherwise the reverse, unless a tree row is being typed.
  const bool editing = card().editing();
  // A product tree row being typed holds every button of the browsing column.
  const bool treeEditing = !editing && DataModule2->ADOQueryUrun_Agaci.editing();
  const bool browse = !editing && !treeEditing;
  BtnKaydet->setEnabled(editing);
  Btniptal->setEnabled(editing);
  for (QWidget* w : std::initializer_list<QWidget*>{btnDegis, BtnSil, BitBtn7, SpeedButton10, SpeedButton11,
                                                    SpeedButton12, SpeedButton13, BitBtn1, BitBtn5})
    w->setEnabled(browse);
  if (BitBtnMus_Ind) BitBtnMus_Ind->setEnabled(browse);
  for (QAction* a : {dxBarButtonStok, dxBarButtonSeri, dxBarButtonGrup, dxAlis_Bilgi, dxBarButtonResim})
    a->setEnabled(browse);
  // New stays on during an edit because btnYeniClick saves the open card first. Only a tree row
  // being typed turns it off: editing and browse are then both false.
  btnYeni->setEnabled(editing || browse);
  DBLookupComboBox3->setVisible(editing);
  DBEdit5->setVisible(!editing);
}

// ---------------------------------------------------------------------------
// New, save, change, cancel, delete, close

void TFormStok::btnYeniClick() {
  Dataset& s = card();
  // An open edit is saved before the new card starts. If the dataset is still in edit afterwards,
  // the save did not go through, and the next line leaves the user on that card.
  if (s.editing()) BtnKaydetClick();
  if (s.editing()) return;
  s.append();
  Buton_Durum();
  // btnDegisClick may have left the code locked for a card whose code is in use; a new card needs
  // it open for typing.
  lockable(DBEdit1)->setLocked(false);
  if (setting(L("Stok_Kodu_Ata")) == L("True"))
    DBEdit2->setFocus();
  else
    DBEdit1->setFocus();
}

void TFormStok::BtnKaydetClick() {
  // When the save returns false the card is still as it was, so the button states are left alone.
  if (stockcard::save(DBEdit1, DBEdit2, DBEdit4)) Buton_Durum();
}

// Whether the card's code names a technical-service fee: such cards are
// changed and deleted only in the service fee definitions.
bool TFormStok::serviceCard(const QString& message) {
  // The result tells the caller to stop, and the warning has been shown by then. The message is
  // passed in because changing and deleting word it differently.
  if (!stockcard::isServiceFee(textOf(card(), L("Mal_Kodu")))) return false;
  dialogs::warning(message, L("Servis Kaydı"));
  return true;
}

void TFormStok::btnDegisClick() {
  Dataset& s = card();
  if (s.isEmpty() || s.editing()) return;
  if (serviceCard(L("Servis Kaydı Olduğu İçin Değişiklikleri Servis Tanımlamaları Kısmında Yapınız...!"))) return;
  const QString kod = textOf(s, L("Mal_Kodu"));
  // The card is read again by its code before editing starts, so the user edits the row as the
  // database holds it now and not as it was when first shown.
  DataModule2->Stok_Bul(kod, false, L("Mal_Kodu"));
  if (s.isEmpty()) return;  // another workstation deleted it meanwhile
  // Documents keep the code they were written with.
  lockable(DBEdit1)->setLocked(stockCodeInUse(kod));
  s.edit();
  if (s.editing()) Buton_Durum();
  DBEdit2->setFocus();
}

// Brings the window to the card with the given code. An open edit is settled first, and if the
// card is still being edited afterwards nothing moves. An empty code does nothing.
void TFormStok::showCard(const QString& kod) {
  if (kod.isEmpty()) return;
  Dataset& s = card();
  if (s.editing()) {
    Kaydetme_Sor(s, L("Stok"));
    if (s.editing()) return;
  }
  // This comparison is exact while the database ignores case, so a code that differs only in case
  // goes on to the lookup below and finds the card there.
  if (s.active() && !s.isEmpty() && textOf(s, L("Mal_Kodu")) == kod) return;
  // Counted before the shared dataset is touched, so an unknown code gives a warning and leaves
  // the present card on screen.
  const bool exists =
      DataModule1->ADOZNT.scalar(L("Select Count(*) From Stok Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), kod}})
          .toInt() > 0;
  if (!exists) {
    dialogs::warning(kod + L(" Mal Koduna Rastlanamadı...!"), L("Stok Kartı"));
    return;
  }
  DataModule2->Stok_Bul(kod, false, L("Mal_Kodu"));
  Buton_Durum();
}

void TFormStok::BtniptalClick() {
  guard([] {
    Dataset& s = card();
    if (s.editing()) s.cancel();
  });
  // Lifts the lock that btnDegisClick may have set for the cancelled card, so it does not carry
  // over to the next one.
  lockable(DBEdit1)->setLocked(false);
  Buton_Durum();
}

void TFormStok::BtnSilClick() {
  Dataset& s = card();
  if (s.isEmpty() || s.editing()) return;
  if (serviceCard(L("Servis Kaydı Olduğu İçin Silme İşlemini Servis Tanımlamaları Kısmında Yapınız...!"))) return;
  if (dialogs::question(L("Aktif Stok Kaydını Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) !=
      dialogs::Answer::Yes)
    return;
  // Taken before the deletion, because the neighbouring card is searched for by this code once its
  // row is gone.
  const QString kod = textOf(s, L("Mal_Kodu"));
  s.deleteRecord();
  // The card after the deleted one is shown, or else the one before it.
  Dataset& d = card();
  d.disableControls();
  d.close();
  // With A1, A2 and A5, deleting A2 shows A5. Deleting A5 finds nothing after it, so the second
  // query shows A2. When the last remaining card is deleted, both come back empty and the dataset
  // stays open without a row.
  d.setSql(L(kNext));
  d.setParam(L("Mal_Kod"), kod);
  d.open();
  if (d.isEmpty()) {
    d.close();
    d.setSql(L(kPrevious));
    d.setParam(L("Mal_Kod"), kod);
    d.open();
  }
  d.enableControls();
  Buton_Durum();
}

void TFormStok::BitBtn1Click() { close(); }

void TFormStok::closeEvent(QCloseEvent* event) {
  // A product discount being typed keeps the window open.
  if (DataModule2->TableStok_Indirim.editing()) {
    event->ignore();
    return;
  }
  Kaydetme_Sor(card(), L("Stok"));
  // Accepting lets the window close, and WA_DeleteOnClose then deletes it.
  event->accept();
}

// ---------------------------------------------------------------------------
// Navigation

void TFormStok::navigate(const QString& sql, bool fromShownCode) {
  Dataset& s = card();
  if (s.editing()) return;
  // Read before the dataset is closed and kept for both queries: the fallback must look for the
  // code shown at the start, not for whatever the edit holds after the first query.
  const QString kod = DBEdit1->text();
  s.disableControls();
  const auto openOn = [&](const QString& text) {
    s.close();
    s.setSql(text);
    // The statements for the first and last card have no parameter, so none is set for them.
    if (fromShownCode) s.setParam(L("Mal_Kod"), kod);
    s.open();
  };
  try {
    // On the last card A5 the next query returns no row, so the card is opened again with kSame
    // and A5. For the first and last statements an empty result simply means an empty table.
    openOn(sql);
    // No further card: the one shown stays.
    if (s.isEmpty() && fromShownCode) openOn(L(kSame));
  } catch (...) {
    // Enabled again before the error travels on; otherwise the bound controls would stay cut off
    // from the dataset after a failed query.
    s.enableControls();
    throw;
  }
  s.enableControls();
  Buton_Durum();
}

void TFormStok::SpeedButton10Click() { navigate(L(kFirst), false); }
void TFormStok::SpeedButton11Click() { navigate(L(kPrevious), true); }
void TFormStok::SpeedButton12Click() { navigate(L(kNext), true); }
void TFormStok::SpeedButton13Click() { navigate(L(kLast), false); }

// ---------------------------------------------------------------------------
// Copy and print

void TFormStok::BitBtn7Click() {
  Dataset& s = card();
  if (s.isEmpty() || s.editing()) return;
  Connection& c = DataModule1->ADOZNT;
  // The new card and its product tree are one operation.
  Transaction t(c);
  // Returns the code of the card copied from and leaves the copy in TableStok to be posted. The
  // new code is then read from that same dataset, so these three lines must keep their order.
  const QString eskiKod = DataModule1->Stok_Kopyala();
  s.post();
  const QString yeniKod = textOf(s, L("Mal_Kodu"));
  Dataset& kisim = DataModule2->ADOQueryUretim_Kisim;
  kisim.close();
  // St_Birim is named apart because Urun_Agaci.* can bring a Birim of its own, and that one is
  // copied below.
  kisim.setSql(
      L("Select Urun_Agaci.*,Stok.Mal_Adi,Stok.Birim As St_Birim From Urun_Agaci,Stok Where Stok_Kodu=:Mal_Kodu\n"
        "and Stok.Mal_Kodu=Urun_Agaci.Stok_Kodu"));
  kisim.setParam(L("Mal_Kodu"), eskiKod);
  kisim.open();
  Dataset& agac = DataModule2->ADOQueryUrun_Agaci;
  if (!agac.active()) agac.open();
  for (kisim.first(); !kisim.eof(); kisim.next()) {
    EditScope row(agac, EditScope::Append);
    // This is the one column that is not carried over: the copied rows must belong to the new
    // card, while the component codes and quantities stay as they were.
    agac.field(L("Stok_Kodu")).setValue(yeniKod);
    for (const char* f : {"Stok_Adi", "Alt_Stok_Kodu", "Miktar", "Mamul_Durum", "Birim"})
      setIfPresent(agac, L(f), valueOf(kisim, L(f)));
    row.post();
  }
  kisim.close();
  // Comes after the last row. An exception in any step above leaves the function before this line,
  // so the card and its tree are not committed in part.
  t.commit();
  Buton_Durum();
}

void TFormStok::BitBtn5Click() {
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Stok_Bilgi.frf"));
  // Without the company's own template the shipped one serves.
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Stok_Bilgi.kreport")));
  // Reached only when neither place gives a template. The error goes to the guard around the
  // button's slot.
  if (!report) throw UserError(L("Stok_Bilgi rapor şablonu okunamadı."), L("Yazdır"));
  report->setRows(reportRows());
  report->preview(this);
}

// Gives the report exactly one row, an empty one when no card is open, so the preview can still be
// shown. Values are the fields' display texts, so prices and quantities print in the format set on
// each field. A null or withheld value keeps its key with an empty variant.
QVector<QVariantMap> TFormStok::reportRows() const {
  Dataset& s = card();
  QVariantMap row;
  if (s.active() && !s.isEmpty())
    for (Field* f : s.fields()) {
      // A price the user may not see is printed as nothing.
      const bool shown = !f->isNull() && currentuser::mayShowPrice(f->fieldName());
      row.insert(f->fieldName(), shown ? QVariant(f->displayText()) : QVariant());
    }
  return {row};
}

// ---------------------------------------------------------------------------
// Neighbouring windows

void TFormStok::BitBtnMus_IndClick() {
  Dataset& s = DataModule2->TableStok;
  // The request below carries no card code, so an open dataset with a settled current card is
  // required first.
  if (!s.active() || s.isEmpty() || s.editing()) return;
  WindowRequest r{L("TFormStok_Mus_Ind")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Stok");
  windows::exec(r);
}

void TFormStok::BitBtn2Click() {
  // isHidden reports whether the page itself was hidden. isVisible would also be false whenever
  // the window around it is not on screen.
  const bool show = PageControl1->isHidden();
  PageControl1->setVisible(show);
  BitBtn2->setText(show ? L("Detay Gizle") : L("Detay Göster"));
}

void TFormStok::SpeedButton1Click() {
  WindowRequest r{L("TFormCinsAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Ürün Arama");
  // The search offers no new card and none of its own commands here.
  r.extra.insert(L("BitBtn5"), false);
  r.extra.insert(L("BitBtn6"), false);
  r.extra.insert(L("BitBtn7"), false);
  QVariant chosen;
  // The edit state is asked after the search closes, because loading the chosen card would replace
  // a row being typed. An empty choice leaves the present card.
  if (windows::exec(r, &chosen) != QDialog::Accepted || card().editing()) return;
  if (!chosen.toString().isEmpty()) DataModule2->Stok_Bul(chosen.toString(), false, L("Mal_Kodu"));
}

void TFormStok::SpeedButton5Click() {
  // A group window that is already open is brought forward instead of opening a second one; the
  // same holds for the brand and model window below.
  if (windows::bringToFront(L("TFormMal_Grup"))) return;
  WindowRequest r{L("TFormMal_Grup")};
  r.owner = this;
  r.askedBy = L("Ürün Grubu");
  windows::open(r);
}

void TFormStok::SpeedButton7Click() {
  if (windows::bringToFront(L("TFormMarkaModel"))) return;
  WindowRequest r{L("TFormMarkaModel")};
  r.owner = this;
  r.askedBy = L("Marka Model Tanımlaması");
  windows::open(r);
}

// The model list follows the brand list's current row: it is put on the
// card's brand, so the model lookup and picker offer that brand's models.
void TFormStok::followBrand() { stockcard::followBrand(); }

// The models of the card's brand in the one-column picker; the choice goes
// into the card only while it is being edited.
void TFormStok::SpeedButton9Click() { stockcard::pickModel(this); }

void TFormStok::dxBarButtonStokClick() {
  WindowRequest r{L("TFormHareket")};
  r.owner = this;
  r.caption = Metin_Stok_Hareketi;
  r.askedBy = Metin_Stok_Hareketi;
  r.key = textOf(card(), L("Mal_Kodu"));
  r.extra.insert(L("keyField"), L("Mal_Kodu"));
  r.extra.insert(L("masterField"), L("Mal_Kodu"));
  windows::open(r);
}

void TFormStok::dxBarButtonGrupClick() {
  WindowRequest r{L("TFormHareket")};
  r.owner = this;
  r.caption = L("Grup Hareketi");
  r.askedBy = L("Grup Hareketi");
  // Three names are in play: the value comes from the card's Mal_Grubu, while the movements window
  // is told to use Grup and Mal_Grup.
  r.key = textOf(card(), L("Mal_Grubu"));
  r.extra.insert(L("keyField"), L("Grup"));
  r.extra.insert(L("masterField"), L("Mal_Grup"));
  windows::open(r);
}

void TFormStok::dxBarButtonSeriClick() {
  WindowRequest r{L("TFormStok_Takip")};
  r.owner = this;
  r.askedBy = L("Serinolu Har.");
  r.key = textOf(card(), L("Mal_Kodu"));
  r.mode = L("Stok Koduna Göre");
  windows::open(r);
}

void TFormStok::dxBarButtonDepoClick() {
  WindowRequest r{L("TFormDepo_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = textOf(card(), L("Mal_Kodu"));
  r.mode = L("Stok");  // with the panel that adds and changes the card's warehouse rows
  r.caption = textOf(card(), L("Mal_Kodu")) + L("/") + textOf(card(), L("Mal_Adi"));
  r.askedBy = L("Depo Durumlari");
  windows::exec(r);
}

void TFormStok::dxAlis_BilgiClick() {
  WindowRequest r{L("TFormFiyat_Bilgisi")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = textOf(card(), L("Mal_Kodu"));
  r.extra.insert(L("Mal_Adi"), textOf(card(), L("Mal_Adi")));
  r.askedBy = L("Alis Bilgisi");
  windows::exec(r);
}

// The pictures follow the card shown (DataModule2->ADOQueryUrun_Resim takes
// its code from TableStok): a card without a code has none to show.
void TFormStok::dxBarButtonResimClick() {
  if (textOf(card(), L("Mal_Kodu")).isEmpty()) return;
  WindowRequest r{L("TFormUrun_Resim")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Ürün Resimleri");
  windows::exec(r);
}

void TFormStok::dxBarButtonDisVeriClick() {
  WindowRequest r{L("TFormDisVeriAl")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Dis. V. Al");
  windows::exec(r);
}

// Called on Ctrl+F9. The data pull command appears on every call, but the edits are opened once
// per window, so a second press writes no second log entry.
void TFormStok::unlockAll() {
  // The data pull is for every user who may open the card (a company
  // without users included); the totals only for a signed-in administrator.
  dxBarButtonDisVeri->setVisible(true);
  if (!currentuser::isAdministrator() || unlocked_) return;
  unlocked_ = true;
  // The search goes through all levels, so it reaches the header and both detail pages. Edits
  // without a lock give null and are only enabled and made reachable by Tab.
  for (DBEdit* e : findChildren<DBEdit*>()) {
    if (e == DBEdit5) continue;  // the model is chosen from its brand's list
    if (EditLock* l = lockable(e)) l->setLocked(false);
    e->setFocusPolicy(Qt::StrongFocus);
    e->setEnabled(true);
  }
  Log_Yaz(L("Stok Kartı"), L("Kilit Açma"), currentuser::get().userName + L(" ") + textOf(card(), L("Mal_Kodu")));
}

// ---------------------------------------------------------------------------
// Keys and fields

void TFormStok::showPage(int step) {
  const int to = PageControl1->currentIndex() + step;
  // The pages do not wrap round: on the second of two pages a step of 1 gives 2, which is out of
  // range, and nothing changes.
  if (to >= 0 && to < PageControl1->count()) PageControl1->setCurrentIndex(to);
}

// Returns true when the key was used, so the filter swallows it. A command whose button or action
// is disabled gives false without running, and the key goes on to the focused control.
bool TFormStok::handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
  // Keys on the number pad carry an extra flag that would make the exact comparisons below fail.
  // The unmasked value is still needed for the Ctrl+8 test.
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  const bool plain = mods == Qt::NoModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const auto run = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  if (plain) {
    switch (key) {
      case Qt::Key_F5:
        // F5 depends on the focus: an account code opens the chart, the model, group and brand
        // boxes open their own lists, and anywhere else it falls through to the product search.
        for (DBEdit* e : accountCodes)
          if (focus == e) return run([this, e] { pickAccountCode(e); });
        if (focus == DBEdit5 || focus == DBLookupComboBox3) return run([this] { SpeedButton9Click(); });
        if (focus == DBLookupComboBox1) return run([this] { SpeedButton5Click(); });
        if (focus == DBLookupComboBox2) return run([this] { SpeedButton7Click(); });
        return run([this] { SpeedButton1Click(); });
      case Qt::Key_F6:
        return dxAlis_Bilgi->isEnabled() && run([this] { dxAlis_BilgiClick(); });
      case Qt::Key_F9: return run([this] { showPage(-1); });
      case Qt::Key_F11: return run([this] { showPage(1); });
      case Qt::Key_F12: return BitBtn7->isEnabled() && run([this] { BitBtn7Click(); });
      default: return false;
    }
  }
  // The comparison was exact, so Shift, Alt or Ctrl+Shift with any key ends here and stays with
  // the control.
  if (!ctrl) return false;
  switch (key) {
    case Qt::Key_F1: return dxBarButtonStok->isEnabled() && run([this] { dxBarButtonStokClick(); });
    case Qt::Key_F2: return dxBarButtonGrup->isEnabled() && run([this] { dxBarButtonGrupClick(); });
    case Qt::Key_H:
    case Qt::Key_8:
      // Ctrl+H works from any keyboard position, but 8 counts only on the number pad. Ctrl+8 on
      // the main row carries no keypad flag and is passed on.
      if (key == Qt::Key_8 && !(modifiers & Qt::KeypadModifier)) return false;
      return dxBarButtonSeri->isEnabled() && run([this] { dxBarButtonSeriClick(); });
    case Qt::Key_F9: return run([this] { unlockAll(); });
    default: return false;
  }
}

bool TFormStok::eventFilter(QObject* watched, QEvent* event) {
  // The event is not swallowed, since the edit must still handle its own loss of focus after the
  // check.
  if (event->type() == QEvent::FocusOut && watched == DBEdit3) guard([this] { checkBarcode(); });
  if (event->type() == QEvent::MouseButtonDblClick && watched == DBEdit5) {
    guard([this] { SpeedButton9Click(); });
    // Swallowed, so the edit does not also select the word under the pointer.
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  // Null means the key press is not one for this window to handle, which is common because the
  // filter sees the whole application.
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  return handleKey(key->key(), key->modifiers(), focus);
}

// A code picked from the chart goes into the box's field while the card is
// typed; the field's rule then keeps it as a full code of the chart.
void TFormStok::pickAccountCode(DBEdit* edit) {
  Dataset& kodlar = DataModule1->TableStok_Kod;
  if (!card().editing() || !kodlar.editing()) return;
  // The leading :: calls the free function of the same name; without it the compiler would find
  // this member, which does not take a window. An empty result leaves the field unchanged, and the
  // focus returns to the box either way.
  const QString kod = ::pickAccountCode(this);
  if (!kod.isEmpty()) kodlar.field(edit->fieldName()).setValue(kod);
  edit->setFocus();
}

// A barcode that the extra barcodes give to another card is reported; the
// value stays (the save refuses it).
void TFormStok::checkBarcode() { stockcard::checkBarcode(DBEdit3->text().trimmed()); }
