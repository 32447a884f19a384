/*
 * Runs a modal dialog over two shared datasets, the users and the menu rights that follow the
 * current user. A change to a user starts in btnYeniClick or btnDegistirClick, which open a row
 * and swap the enabled buttons, and ends in btnKaydetClick or btnIptalClick, which swap them back.
 * The password travels apart from the bound controls, in two plain boxes emptied at each of those
 * steps. Rights take a shorter path: toggleRight edits and posts in one go, and saveRightsRow
 * posts a row still open when the grid or the window is left.
 */
#include "shell/Haklar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Kullanici.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/Kull_Sifre.h"

namespace {

Dataset& userTable() { return DataModule1->TableKullanici; }
Dataset& rights() { return DataModule1->TableHaklar; }

// An "Etkin" cell drawn as a check box: ticked for "True", empty for
// "False", nothing where the line has no item at that level.
class RightCell : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints in two passes: the style draws the cell with its text removed, which keeps background
  // and selection, then the indicator goes on top. Text other than exactly "True" gives an empty
  // box, the same test toggleRight makes, so what is seen and what is switched agree.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString value = cell.text;
    cell.text.clear();
    QWidget* view = const_cast<QWidget*>(option.widget);
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    if (value.isEmpty()) return;
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (value == QLatin1String("True") ? QStyle::State_On : QStyle::State_Off);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, view);
    // Centres the indicator in the cell. With a 13x13 indicator at (0,0), its centre is (6,6); a
    // cell centred on (26,10) then puts its top left corner at (20,4).
    box.rect = QRect(option.rect.center() - indicator.center() + indicator.topLeft(), indicator.size());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, view);
  }
};

void openIfClosed(Dataset& ds) {
  if (!ds.active()) ds.open();
}

// Closing and opening again reads the rows afresh. A dataset with a change pending is left as it
// is, because it is shared and the change may belong to another window.
void reopen(Dataset& ds) {
  if (ds.editing()) return;
  ds.close();
  ds.open();
}

}  // namespace

TFormHaklar::TFormHaklar(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormHaklar"));
  setWindowTitle(L("Haklar"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(770, 670);
  setAutoEdit(this, false);

  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);

  // The user's card on the left, its switches on the right.
  auto* card = new QGridLayout;
  top->addLayout(card, 3);
  int row = 0;
  // Without an extra widget the field spans columns 1 and 2; with one it keeps column 1 and the
  // extra takes column 2. The row counter is captured by reference, so the order of the calls is
  // the order on screen.
  const auto addRow = [&](const char* labelName, const QString& caption, QWidget* field, QWidget* extra = nullptr) {
    QLabel* label = namedLabel(this, labelName, caption);
    label->setBuddy(field);
    card->addWidget(label, row, 0);
    card->addWidget(field, row, 1, 1, extra ? 1 : 2);
    if (extra) card->addWidget(extra, row, 2);
    ++row;
  };
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&userTable(), L("UserName"));
  addRow("Label1", L("Kullanıcı Adı"), DBEdit1);
  // Not bound to the dataset: what is typed here reaches the Password field only in
  // btnKaydetClick, after both boxes have been compared.
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setEchoMode(QLineEdit::Password);
  addRow("Label2", L("Şifre"), Edit1);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setEchoMode(QLineEdit::Password);
  addRow("Label3", L("Şifre Tekrarı"), Edit2);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(&userTable(), L("Ad_Soyad"));
  addRow("Label4", L("Ad Soyad"), DBEdit2);
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Personel Arama"));
  addRow("Label5", L("Personel No"), DBLookupComboBox1, SpeedButton1);
  DBLookupComboBox2 = new DBLookupCombo(this);
  DBLookupComboBox2->setObjectName(L("DBLookupComboBox2"));
  addRow("Label6", L("Kasa"), DBLookupComboBox2);
  DBLookupComboBox3 = new DBLookupCombo(this);
  DBLookupComboBox3->setObjectName(L("DBLookupComboBox3"));
  addRow("Label7", L("Depo"), DBLookupComboBox3);
  DBEdit3 = new DBNumberEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->bind(&userTable(), L("Yuzde_Indirim"));
  addRow("Label8", L("Iskonto"), DBEdit3);

  auto* switches = new QGroupBox(this);
  switches->setObjectName(L("GroupBox1"));
  auto* sw = new QGridLayout(switches);
  top->addWidget(switches, 2);
  const auto check = [&](const char* name, const QString& caption, const char* field, int r, int c) {
    auto* box = new DBCheckBox(caption, switches);
    box->setObjectName(L(name));
    box->bind(&userTable(), L(field));
    sw->addWidget(box, r, c);
    return box;
  };
  DBCheckBox1 = check("DBCheckBox1", L("Yönetici"), "Administrator", 0, 0);
  DBCheckBox2 = check("DBCheckBox2", L("Kasa"), "Kasa", 1, 0);
  DBCheckBox3 = check("DBCheckBox3", L("Bakiye Göster"), "Cari", 2, 0);
  DBCheckBox4 = check("DBCheckBox4", L("Kullanıcı İşlemlerini Görsün"), "Islemleri_Gor", 3, 0);
  DBCheckBox5 = check("DBCheckBox5", L("Fatura Bitimi ile İşlemi Kilitle"), "Is_Bitimi_Kilitle", 4, 0);
  DBCheckBox6 = check("DBCheckBox6", L("Satış Fiyatı1"), "Satis_Fiyat1", 0, 1);
  DBCheckBox7 = check("DBCheckBox7", L("Satış Fiyatı2"), "Satis_Fiyat2", 1, 1);
  DBCheckBox8 = check("DBCheckBox8", L("Satış Fiyatı3"), "Satis_Fiyat3", 2, 1);
  DBCheckBox9 = check("DBCheckBox9", L("Satış Fiyatı4"), "Satis_Fiyat4", 3, 1);
  DBCheckBox10 = check("DBCheckBox10", L("Alış Fiyatı1"), "Alis_Fiyat1", 4, 1);
  DBCheckBox11 = check("DBCheckBox11", L("Alış Fiyatı2"), "Alis_Fiyat2", 5, 1);

  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&userTable());
  for (DBNavigator::Button b :
       {DBNavigator::Append, DBNavigator::Delete, DBNavigator::Edit, DBNavigator::Post, DBNavigator::Cancel})
    DBNavigator1->button(b)->hide();  // the window's buttons do these, with their checks
  bar->addWidget(DBNavigator1);
  bar->addStretch(1);
  btnYeni = namedButton(this, "btnYeni", L("&Yeni"));
  btnDegistir = namedButton(this, "btnDegistir", L("Değiştir"));
  btnSil = namedButton(this, "btnSil", L("&Sil"));
  btnKaydet = namedButton(this, "btnKaydet", L("&Kaydet"));
  btnIptal = namedButton(this, "btnIptal", L("&İptal"));
  btnKapat = namedButton(this, "btnKapat", L("&Kapat"));
  for (QPushButton* b : {btnYeni, btnDegistir, btnSil, btnKaydet, btnIptal, btnKapat}) bar->addWidget(b);
  btnKaydet->setEnabled(false);
  btnIptal->setEnabled(false);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  // The grid takes no typing; a right is changed through toggleRight, which first checks that the
  // line has an item at that level.
  DBGrid1->setReadOnly(true);
  root->addWidget(DBGrid1, 1);

  connectGuarded(btnYeni, &QPushButton::clicked, this, [this] { btnYeniClick(); });
  connectGuarded(btnDegistir, &QPushButton::clicked, this, [this] { btnDegistirClick(); });
  connectGuarded(btnSil, &QPushButton::clicked, this, [this] { btnSilClick(); });
  connectGuarded(btnKaydet, &QPushButton::clicked, this, [this] { btnKaydetClick(); });
  connectGuarded(btnIptal, &QPushButton::clicked, this, [this] { btnIptalClick(); });
  // The call is virtual, so it lands in TFormHaklar::reject, the same way out as Esc.
  connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { toggleRight(); }); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Leaving the rights grid saves a row being edited.
    const auto inGrid = [this](QWidget* w) { return w && (w == DBGrid1 || DBGrid1->isAncestorOf(w)); };
    // A null "now", as when another application takes the focus, also counts as leaving the grid.
    if (inGrid(old) && !inGrid(now)) guard([this] { saveRightsRow(); });
  });
  // Installed on the application, so it sees the keys of every window; eventFilter has to sort out
  // those meant for this one.
  qApp->installEventFilter(this);

  // Creation: the staff, the cash desks and the warehouses for the look-ups.
  guard([this] {
    openIfClosed(DataModule2->TablePersonel);
    reopen(DataModule1->ADOQueryKasa_Turleri);
    reopen(DataModule2->TableDepo);
    DBLookupComboBox1->setList(&DataModule2->TablePersonel, L("Eleman_Kodu"), L("Eleman_Kodu"));
    DBLookupComboBox1->bind(&userTable(), L("Personel"));
    DBLookupComboBox2->setList(&DataModule1->ADOQueryKasa_Turleri, L("Kasa_Kodu"), L("Kasa_Kodu"));
    DBLookupComboBox2->bind(&userTable(), L("Kasa_Kodu"));
    DBLookupComboBox3->setList(&DataModule2->TableDepo, L("Depo"), L("Depo"));
    DBLookupComboBox3->bind(&userTable(), L("Depo_Kodu"));
  });
}

TFormHaklar::~TFormHaklar() {
  qApp->removeEventFilter(this);
  // The focus moves while the dialog's base classes take it down: the
  // grid's leaving must not reach a window that is no longer there.
  disconnect(qApp, nullptr, this, nullptr);
}

void TFormHaklar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt can send further show events, for example after the window was minimised. The flag limits
  // the loading below to the first one, so a later showing does not move the current user or
  // rebuild the columns.
  if (property("shown").toBool()) return;
  setProperty("shown", true);
  guard([this] {
    // The menu lines as this program's menus have them now.
    if (FormAnaForm) FormAnaForm->storeMenuLines();
    openIfClosed(DataModule1->TableYonetim);
    // The users are opened before the rights, which are a detail of the current user.
    openIfClosed(userTable());
    openIfClosed(rights());
    // The signed-in user first; nobody signed in: the first user.
    if (currentuser::signedIn()) userTable().locate(L("Kayit_no"), currentuser::get().kayitNo);
    DBGrid1->setDataset(&rights());
    QVector<GridColumn> columns;
    // Each level gives a pair of columns: k = 2 puts Goruntu2, titled "Etkin", beside Menu_Gor2,
    // titled "Menü2". The digit at the end of the field name matters, since toggleRight finds the
    // level by it.
    for (int k = 1; k <= 4; ++k) {
      GridColumn on{QStringLiteral("Goruntu%1").arg(k), L("Etkin"), 52};
      on.name = QStringLiteral("DBGrid1Goruntu%1").arg(k);
      GridColumn menu{QStringLiteral("Menu_Gor%1").arg(k), QStringLiteral("Menü%1").arg(k), 140};
      menu.name = QStringLiteral("DBGrid1Menu_Gor%1").arg(k);
      menu.visible = k > 1;
      columns << on << menu;
    }
    DBGrid1->setColumns(columns);
    // One delegate serves all four levels. The view does not take ownership of a delegate, so the
    // grid is its parent. It is attached after setColumns, because the column positions are looked
    // up there.
    auto* cells = new RightCell(DBGrid1);
    for (int k = 1; k <= 4; ++k)
      if (const int c = DBGrid1->columnOf(QStringLiteral("Goruntu%1").arg(k)); c >= 0)
        DBGrid1->view()->setItemDelegateForColumn(c, cells);
    Dugmeleri_Ayarla(true);
  });
  DBEdit1->setFocus();
}

// Switches two opposite sets of controls. With the navigator off, it cannot move to another user
// while a row is pending. The dataset's state is not consulted here, so each caller passes true
// after a post or a cancel and false after opening a row.
void TFormHaklar::Dugmeleri_Ayarla(bool browsing) {
  for (QWidget* w : {static_cast<QWidget*>(btnYeni), static_cast<QWidget*>(btnDegistir), static_cast<QWidget*>(btnSil),
                     static_cast<QWidget*>(DBNavigator1), static_cast<QWidget*>(btnKapat)})
    w->setEnabled(browsing);
  btnKaydet->setEnabled(!browsing);
  btnIptal->setEnabled(!browsing);
  Edit1->setEnabled(!browsing);
  Edit2->setEnabled(!browsing);
}

// A cancelled dialog, a name and password that find no user, and a user who is not an
// administrator all give the same false, without a message from here. The dialog lives on the
// stack, so its boxes can still be read after it has closed.
bool TFormHaklar::Yonetici_Onayi() {
  TFormKull_Sifre dialog(this);
  if (dialogs::exec(dialog) != QDialog::Accepted) return false;
  const auto user = users::findUser(*userTable().connection(), dialog.Edit1->text(), dialog.Edit2->text());
  return user && user->administrator;
}

void TFormHaklar::btnYeniClick() {
  // The first user of an empty table needs no administrator.
  if (users::anyUser(*userTable().connection()) && !Yonetici_Onayi()) return;
  // The row is opened before the buttons change: if this throws, the window is still in its
  // browsing state.
  userTable().append();
  Edit1->clear();
  Edit2->clear();
  Dugmeleri_Ayarla(false);
  DBEdit1->setFocus();
}

void TFormHaklar::btnDegistirClick() {
  // Tested before the sign-in, so nobody is asked for a password when there is no user to change.
  if (userTable().isEmpty()) return;
  if (!Yonetici_Onayi()) return;
  userTable().edit();
  // Both boxes start empty; left that way, they tell btnKaydetClick to keep the stored password.
  Edit1->clear();
  Edit2->clear();
  Dugmeleri_Ayarla(false);
  DBEdit1->setFocus();
}

void TFormHaklar::btnSilClick() {
  if (userTable().isEmpty()) return;
  if (!Yonetici_Onayi()) return;
  // No result is read, so a refusal can only arrive as an exception, which skips both the question
  // and the deletion.
  users::checkDeletable(*userTable().connection(), valueOf(userTable(), L("Kayit_no")));
  if (dialogs::question(L("Aktif Kullanıcıyı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) ==
      dialogs::Answer::No)
    return;
  userTable().deleteRecord();
}

void TFormHaklar::btnKaydetClick() {
  // Moves the text of the control that still has the focus into its field, so the checks below
  // read what is on the screen.
  DataControl::commitFocused();
  // A name of blanks only counts as empty. The row stays open and the focus shows what is wanted.
  if (textOf(userTable(), L("UserName")).trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  // A stored user keeps its password when neither box is typed into: the
  // password is never shown, so it is not asked for again.
  const bool keepStored = userTable().state() == DatasetState::Edit && Edit1->text().isEmpty() &&
                          Edit2->text().isEmpty() && !textOf(userTable(), L("Password")).isEmpty();
  // A new user always comes in here and must be given a password, as must a stored user whose
  // Password is empty. Typing only into the second box also leads here: Edit1 is empty, so the
  // focus goes back to it.
  if (!keepStored) {
    if (Edit1->text().isEmpty()) {
      Edit1->setFocus();
      return;
    }
    if (Edit2->text() != Edit1->text()) {
      dialogs::warning(L("Şifreyi Kontrol Ediniz...!"), L("Şifre Kontrol"));
      Edit2->setFocus();
      return;
    }
    userTable().field(L("Password")).setValue(Edit1->text());
  }
  // Posted before the boxes are cleared: if the post throws, the typed password and the editing
  // buttons remain, and the user can correct the row and save again.
  userTable().post();
  Edit1->clear();
  Edit2->clear();
  Dugmeleri_Ayarla(true);
}

// Also called by reject and closeEvent, so the buttons and password boxes are reset however the
// change is given up.
void TFormHaklar::btnIptalClick() {
  userTable().cancel();
  Edit1->clear();
  Edit2->clear();
  Dugmeleri_Ayarla(true);
}

void TFormHaklar::SpeedButton1Click() {
  // Dugmeleri_Ayarla does not disable this button, so the state is tested here; outside a change
  // the click does nothing.
  if (!userTable().editing()) return;
  WindowRequest r{L("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const QString kod = choice.toMap().value(L("Eleman_Kodu")).toString();
  // Written to the field, not to the combo, and pending like any other change until
  // btnKaydetClick. An empty code leaves the old one in place.
  if (!kod.isEmpty()) userTable().field(L("Personel")).setValue(kod);
}

void TFormHaklar::toggleRight() {
  Field* f = DBGrid1->currentField();
  Dataset& r = rights();
  if (!f || !f->fieldName().startsWith(L("Goruntu"), Qt::CaseInsensitive) || r.isEmpty()) return;
  // The last character of the field name is the level: on Goruntu3 the name tested is Menu_Adi3.
  if (textOf(r, L("Menu_Adi") + f->fieldName().right(1)).isEmpty()) return;  // no item at that level
  const bool on = f->asString() == QLatin1String("True");
  if (!r.editing()) r.edit();
  // A value other than "True", an empty one included, becomes "True".
  f->setValue(on ? L("False") : L("True"));
  r.post();
}

void TFormHaklar::saveRightsRow() {
  // Does nothing when no row is open, so the several ways of leaving can all call it.
  if (DataModule1 && rights().editing()) rights().post();
}

void TFormHaklar::reject() {
  if (DataModule1 && userTable().editing()) {
    guard([this] { btnIptalClick(); });
    return;
  }
  // The focus may still be in the grid, in which case its leaving has not saved the row yet.
  guard([this] { saveRightsRow(); });
  QDialog::reject();
}

void TFormHaklar::closeEvent(QCloseEvent* event) {
  guard([this] { saveRightsRow(); });
  // Must come before the base class: QDialog::closeEvent calls reject on a visible dialog, and
  // reject, finding a user row still open, would cancel it and keep the window open.
  if (DataModule1 && userTable().editing()) guard([this] { btnIptalClick(); });
  QDialog::closeEvent(event);
}

bool TFormHaklar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Keypad Enter carries the keypad modifier, which is masked out so that it counts as plain
  // Enter. Combinations such as Shift+Enter or Ctrl+Space pass through untouched.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool inGrid = focus == DBGrid1 || DBGrid1->isAncestorOf(focus);
  // Outside the grid Space goes on to the focused control, where it types a blank or switches a
  // check box.
  if (key->key() == Qt::Key_Space && inGrid) {
    guard([this] { toggleRight(); });
    return true;
  }
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (qobject_cast<QPushButton*>(focus)) return false;  // a button keeps its Enter
  focusNextChild();                                     // Enter acts as Tab
  return true;
}
