#include "stock/Stok_Ekle.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/StockCodeColumns.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "stock/LockableEdit.h"
#include "stock/StockCardPage.h"
#include "stock/StockCardRoutines.h"

TFormStokEkle* FormStokEkle = nullptr;

namespace {

Dataset& card() { return DataModule2->TableStok; }

const char* const kSalePriceFields[] = {"Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3", "Satis_Fiyat4"};
const char* const kPurchasePriceFields[] = {"Alis_Fiyat1", "Alis_Fiyat2"};
const char* const kTotalFields[] = {"Kalan_Mal", "Gelen_Mal", "Gelen_Iade", "Cikan_Mal", "Cikan_Iade", "Devir"};
const char* const kTotalCaptions[] = {"Kalan Stok Miktari", "Gelen", "Gelen Iade", "Çikan", "Çikan Iade", "Devir"};

// The letters a to z in capitals, every other character as it is: the code
// box's own typing has already made Turkish capitals of what was typed.
QString asciiUpper(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return out;
}

}  // namespace

TFormStokEkle::TFormStokEkle(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormStokEkle"));
  setWindowTitle(L("Ürün Ekle"));
  build();
  // The card is edited only once the window has put it into edit: typing
  // into a card shown as it is (a service fee) changes nothing.
  setAutoEdit(this, false);

  // Step by step as the window is made: the layout rows (a row that cannot
  // be applied names its control and the others go on), then the lists the
  // boxes offer, then the first page.
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  guard([] {
    TDataModule2& m = *DataModule2;
    for (Dataset* d : {&m.TableKDV, &DataModule1->TableOzel_Kod, &m.TablePara, &m.TableReyon, &m.TableMal_Grup,
                       &m.TableRenk, &m.TableMarka, &m.TableModel, &m.TableDepo})
      if (!d->active()) d->open();
  });
  PageControl1->setCurrentIndex(0);

  listener_ = card().addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) showModelControls();
    if (e == DataEvent::StateChanged ||
        (e == DataEvent::FieldChanged && f && f->fieldName().compare(L("Marka"), Qt::CaseInsensitive) == 0))
      guard([] { stockcard::followBrand(); });
  });
  qApp->installEventFilter(this);
  FormStokEkle = this;
  showModelControls();
}

TFormStokEkle::~TFormStokEkle() {
  qApp->removeEventFilter(this);
  if (DataModule2) {
    DataModule2->TableStok.removeListener(listener_);
    // Freed without OK (its opener went first): the edit is given up.
    if (result() != QDialog::Accepted && card().editing()) guard([] { card().cancel(); });
  }
  if (FormStokEkle == this) FormStokEkle = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormStokEkle::build() {
  Dataset* s = &card();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  const auto edit = [&](int no, const char* field, bool number, QWidget* owner) {
    return stockcard::cardEdit(owner, s, no, field, number);
  };
  const auto lookup = [&](const QString& name, const char* field, Dataset* list, const char* key, QWidget* owner) {
    auto* c = new DBLookupCombo(owner);
    c->setObjectName(name);
    c->setList(list, L(key), L(key));
    c->bind(s, L(field));
    return c;
  };

  // Header.
  auto* header = new QGridLayout;
  outer->addLayout(header);
  Label1 = namedLabel(this, "Label1", L("Ü&rün Kodu"));
  Label2 = namedLabel(this, "Label2", L("Ürün Adı"));
  Label3 = namedLabel(this, "Label3", L("Barkod"));
  Label4 = namedLabel(this, "Label4", L("Grubu"));
  Label5 = namedLabel(this, "Label5", L("Birim"));
  Label6 = namedLabel(this, "Label6", L("Marka"));
  Label7 = namedLabel(this, "Label7", L("Model"));
  Label8 = namedLabel(this, "Label8", L("S. Fiyatı1"));
  DBEdit1 = edit(1, "Mal_Kodu", false, this);
  DBEdit2 = edit(2, "Mal_Adi", false, this);
  DBEdit12 = edit(12, "Barkod", false, this);
  DBEdit8 = edit(8, "Birim", false, this);
  DBEdit23 = edit(23, "Model", false, this);
  DBEdit13 = edit(13, "Satis_Fiyat1", true, this);
  Label1->setBuddy(DBEdit1);
  DBEdit1->setUpperCase(true);
  DBEdit1->setRefusedCharacters(L("'"));
  DBEdit1->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  DBEdit2->setUpperCase(true);
  lockOf(DBEdit23)->setLocked(true);
  DBEdit23->setFocusPolicy(Qt::ClickFocus);
  DBLookupComboBox1 = lookup(L("DBLookupComboBox1"), "Mal_Grubu", &DataModule2->TableMal_Grup, "Mal_Grup", this);
  DBLookupComboBox10 = lookup(L("DBLookupComboBox10"), "Marka", &DataModule2->TableMarka, "Marka", this);
  DBLookupComboBox6 = lookup(L("DBLookupComboBox6"), "Model", &DataModule2->TableModel, "Tipi", this);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Ürün Grubu (F5)"));
  SpeedButton4 = speedButton(this, "SpeedButton4", L("…"), L("Marka Model (F5)"));
  SpeedButton9 = speedButton(this, "SpeedButton9", L("…"), L("Model Seç (F5)"));
  const auto withButton = [](QWidget* control, QWidget* second, QToolButton* b) {
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    box->addWidget(control, 1);
    if (second) box->addWidget(second, 1);
    box->addWidget(b);
    return box;
  };
  header->addWidget(Label1, 0, 0);
  header->addWidget(DBEdit1, 0, 1);
  header->addWidget(Label3, 0, 2);
  header->addWidget(DBEdit12, 0, 3);
  header->addWidget(Label2, 1, 0);
  header->addWidget(DBEdit2, 1, 1, 1, 3);
  header->addWidget(Label4, 2, 0);
  header->addLayout(withButton(DBLookupComboBox1, nullptr, SpeedButton1), 2, 1);
  header->addWidget(Label5, 2, 2);
  header->addWidget(DBEdit8, 2, 3);
  header->addWidget(Label6, 3, 0);
  header->addLayout(withButton(DBLookupComboBox10, nullptr, SpeedButton4), 3, 1);
  header->addWidget(Label7, 3, 2);
  // The model lookup stands in for the read-only model box while the card
  // is edited.
  header->addLayout(withButton(DBEdit23, DBLookupComboBox6, SpeedButton9), 3, 3);
  header->addWidget(Label8, 4, 0);
  header->addWidget(DBEdit13, 4, 1);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);

  // The page "Genel Bilgiler".
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(L("TabSheet1"));
  PageControl1->addTab(TabSheet1, L("Genel Bilgiler"));
  outer->addWidget(PageControl1, 1);
  stockcard::PricePageNames names{
      {25, 26, 3, 4, 7, 9},
      {"&Satis Fiyati1", "Satis Fiyati2", "Satis Fiyati3", "Satis Fiyati4", "Alis Fiyati1", "Alis Fiyat2"},
      11,
      {27, 20, 40},
      {},
      100};
  for (int i = 0; i < 6; ++i) names.totals.push_back({41 + i, kTotalFields[i], kTotalCaptions[i], 1 + i});
  const stockcard::PricePage page = stockcard::buildPricePage(TabSheet1, s, names);
  DBEdit25 = page.prices[0];
  DBEdit26 = page.prices[1];
  DBEdit3 = page.prices[2];
  DBEdit4 = page.prices[3];
  DBEdit7 = page.prices[4];
  DBEdit9 = page.prices[5];
  DBEdit* const* prices = page.prices;
  for (int i = 0; i < 6; ++i) {
    vatRates[i] = page.vatRates[i];
    vatStates[i] = page.vatStates[i];
    totals[i] = page.totals[i];
  }
  DBEdit27 = page.discounts[0];
  DBEdit20 = page.discounts[1];
  DBEdit40 = page.discounts[2];

  // Enter and Tab go through the header as it reads, then the page row by
  // row: a price, its VAT rate and its VAT state.
  // clang-format off
  QList<QWidget*> chain{DBEdit1, DBEdit2, DBEdit12, DBLookupComboBox1, DBEdit8, DBLookupComboBox10,
                        DBLookupComboBox6, DBEdit13};
  // clang-format on
  for (int i = 0; i < 6; ++i) chain << prices[i] << vatRates[i] << vatStates[i];
  chain << DBEdit27 << DBEdit20 << DBEdit40;
  for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

  // Buttons: the card's lists on the left, OK and cancel on the right.
  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  BitBtn6 = namedButton(this, "BitBtn6", L("Birim"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Barkod"));
  BitBtn8 = namedButton(this, "BitBtn8", L("Ürün İsimleri"));
  BitBtn1 = namedButton(this, "BitBtn1", L("OK (F2)"));
  BitBtn5 = namedButton(this, "BitBtn5", L("İptal (Esc)"));
  for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn8}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn5);

  // F2, Esc, Enter, Up and Down as every entry window has them; OK and
  // cancel stay enabled whatever the card's state.
  actions = new EntryActions(this);
  actions->adoptButton(EntryActions::Save, BitBtn1);
  actions->adoptButton(EntryActions::Cancel, BitBtn5);
  actions->setAction(EntryActions::Save, [this] { BitBtn1Click(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtn5Click(); });
  actions->afterUpdate = [this] {
    BitBtn1->setEnabled(true);
    BitBtn5->setEnabled(true);
  };
  actions->updateButtons();

  const auto clicked = [this](QAbstractButton* b, void (TFormStokEkle::*slot)()) {
    connect(b, &QAbstractButton::clicked, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
  };
  clicked(BitBtn6, &TFormStokEkle::BitBtn6Click);
  clicked(BitBtn7, &TFormStokEkle::BitBtn7Click);
  clicked(BitBtn8, &TFormStokEkle::BitBtn8Click);
  clicked(SpeedButton1, &TFormStokEkle::SpeedButton1Click);
  clicked(SpeedButton4, &TFormStokEkle::SpeedButton4Click);
  clicked(SpeedButton9, &TFormStokEkle::SpeedButton9Click);

  resize(sizeHint().expandedTo(QSize(640, 460)));
}

// ---------------------------------------------------------------------------
// The calling protocol

void TFormStokEkle::positionCard(const WindowRequest& request) {
  Dataset& s = card();
  const QString kod = request.key.toString();
  if (request.mode == L("Yeni")) {
    DataModule2->findAllStock(false, L("Top 1 *"));
    s.append();
    for (const char* f : {"Mal_Kodu", "Mal_Adi", "Hizmet"})
      if (request.extra.contains(L(f))) setIfPresent(s, L(f), request.extra.value(L(f)));
  } else if (!kod.isEmpty()) {
    if (!DataModule2->Stok_Bul(kod, true, L("Mal_Kodu")))
      throw UserError(kod + L(" Kodlu Stok Kartı Bulunamadı...!"), windowTitle());
    if (request.mode == L("Kopya")) DataModule1->Stok_Kopyala();
  }
  if (!request.caption.isEmpty()) setWindowTitle(request.caption);
}

// ---------------------------------------------------------------------------
// Showing

void TFormStokEkle::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
  FormActivate();
}

// A card the opener found (browsing) is put into edit, with its code
// read-only while documents use it; a card that names a service fee is
// shown as it is. Then the prices the user may not see are left empty,
// whatever the card.
void TFormStokEkle::FormShow() {
  Dataset& s = card();
  if (s.state() == DatasetState::Browse && !s.isEmpty()) {
    serviceCard_ = stockcard::isServiceFee(textOf(s, L("Mal_Kodu")));
    if (!serviceCard_) startEditing();
  }
  DBEdit* const salePrices[] = {DBEdit25, DBEdit26, DBEdit3, DBEdit4};
  for (int i = 0; i < 4; ++i) stockcard::hidePriceUnlessAllowed(salePrices[i], L(kSalePriceFields[i]));
  stockcard::hidePriceUnlessAllowed(DBEdit7, L(kPurchasePriceFields[0]));
  stockcard::hidePriceUnlessAllowed(DBEdit9, L(kPurchasePriceFields[1]));
}

// Documents keep the code they were written with: a card they use keeps its
// code here.
void TFormStokEkle::startEditing() {
  Dataset& s = card();
  lockOf(DBEdit1)->setLocked(stockCodeInUse(textOf(s, L("Mal_Kodu"))));
  s.edit();
}

// The code box, or the name box when codes are made from prefixes at the
// save.
void TFormStokEkle::FormActivate() {
  if (setting(L("Stok_Kodu_Ata")) == L("True"))
    DBEdit2->setFocus();
  else
    DBEdit1->setFocus();
}

void TFormStokEkle::showModelControls() {
  const bool editing = card().editing();
  DBLookupComboBox6->setVisible(editing);
  DBEdit23->setVisible(!editing);
}

// ---------------------------------------------------------------------------
// OK and cancel

void TFormStokEkle::BitBtn1Click() {
  Dataset& s = card();
  if (!s.editing()) {
    accept();
    return;
  }
  const bool saved = stockcard::save(DBEdit1, DBEdit2, DBEdit8, [&] {
    // The code as the box shows it, its letters a to z in capitals; a code
    // left empty is made at the save.
    const QString kod = asciiUpper(DBEdit1->text());
    if (kod != textOf(s, L("Mal_Kodu"))) s.field(L("Mal_Kodu")).setValue(kod);
  });
  if (saved) accept();
}

void TFormStokEkle::BitBtn5Click() { reject(); }

// OK leaves the saved card current; every other way out gives up the edit.
void TFormStokEkle::done(int result) {
  if (result == QDialog::Accepted)
    setProperty("choice", textOf(card(), L("Mal_Kodu")));
  else if (card().editing())
    guard([] { card().cancel(); });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Neighbouring windows

// The card's lists hang on its code: the card is saved first, and a save
// refused opens nothing. Afterwards the card is read again (the lists may
// have changed it) and, unless it names a service fee, edited on.
void TFormStokEkle::openCardList(const QString& windowClass, const QString& caption) {
  Dataset& s = card();
  if (s.editing() && !stockcard::save(DBEdit1, DBEdit2, DBEdit8)) return;
  if (s.isEmpty()) return;
  const QString kod = textOf(s, L("Mal_Kodu"));
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = caption;
  r.key = kod;
  r.dataSource = &s;
  windows::exec(r);
  if (s.editing()) return;  // the list's window left the card in editing itself
  DataModule2->Stok_Bul(kod, false, L("Mal_Kodu"));
  if (!s.isEmpty() && !serviceCard_) startEditing();
  DBEdit2->setFocus();
}

void TFormStokEkle::BitBtn6Click() { openCardList(L("TFormUrun_Birim"), L("Birim")); }
void TFormStokEkle::BitBtn7Click() { openCardList(L("TFormBarkod"), L("Barkod Girişi")); }
void TFormStokEkle::BitBtn8Click() { openCardList(L("TFormUrun_Isim"), L("Ürün İsimleri")); }

// The group and brand windows come modally, as new windows (an open one is
// closed first by their registration); the list then takes the focus.
void TFormStokEkle::SpeedButton1Click() {
  WindowRequest r{L("TFormMal_Grup")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Ürün Grubu");
  windows::exec(r);
  DBLookupComboBox1->setFocus();
}

void TFormStokEkle::SpeedButton4Click() {
  WindowRequest r{L("TFormMarkaModel")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Marka Model Tanımlaması");
  windows::exec(r);
  DBLookupComboBox10->setFocus();
}

void TFormStokEkle::SpeedButton9Click() { stockcard::pickModel(this); }

// ---------------------------------------------------------------------------
// Keys and fields

void TFormStokEkle::showPage(int step) {
  const int to = PageControl1->currentIndex() + step;
  if (to >= 0 && to < PageControl1->count()) PageControl1->setCurrentIndex(to);
}

bool TFormStokEkle::handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
  if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const auto run = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  switch (key) {
    case Qt::Key_F3: return BitBtn5->isEnabled() && run([this] { BitBtn5Click(); });
    case Qt::Key_F9: return run([this] { showPage(-1); });
    case Qt::Key_F11: return run([this] { showPage(1); });
    case Qt::Key_F5:
      if (focus == DBLookupComboBox1) return run([this] { SpeedButton1Click(); });
      if (focus == DBLookupComboBox10) return run([this] { SpeedButton4Click(); });
      if (focus == DBEdit23 || focus == DBLookupComboBox6) return run([this] { SpeedButton9Click(); });
      return false;
    default: return false;
  }
}

bool TFormStokEkle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == DBEdit12)
    guard([this] { stockcard::checkBarcode(DBEdit12->text().trimmed()); });
  if (event->type() == QEvent::MouseButtonDblClick && watched == DBEdit23) {
    guard([this] { SpeedButton9Click(); });
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  return handleKey(key->key(), key->modifiers(), focus);
}
