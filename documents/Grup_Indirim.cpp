/*
 * Maintains discount rates per product group and customer, with entry boxes above a grid on one
 * shared dataset. EntryActions connects the buttons and keys to the click methods, and Buton_Durum
 * switches the controls between browsing and editing. F5 in the group or customer box opens a
 * picker whose choice is written into the current row, which editRow first makes writable. Saving
 * and deleting end in reopen, which reads the joined list again.
 */
#include "documents/Grup_Indirim.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormGrup_Indirim* FormGrup_Indirim = nullptr;

namespace {

// Cari_Kod is matched with Musteri_no, the value pickCustomer stores. The join is an inner one, so
// a discount whose customer has no matching Musteri row is not listed.
const char* const kList =
    "Select Grup_Indirim.*,Musteri.Ad,Musteri.Soyad From Grup_Indirim,Musteri "
    "Where Musteri.Musteri_no=Grup_Indirim.Cari_Kod "
    "Order By Grup_Kodu,Grup_Indirim.Cari_Kod";

// The rates are percentages: a value outside 0 to 100 is refused when the
// row is written.
void GroupDiscountBeforePost(Dataset& d) {
  for (const char* name : {"Ind1", "Ind2"}) {
    const Field& f = d.field(QLatin1String(name));
    // An empty rate is allowed. The limits themselves pass too: 0 and 100 are accepted, while -1
    // or 100.5 stops the post.
    if (f.isNull()) continue;
    const double v = f.asFloat();
    if (v < 0 || v > 100)
      throw UserError(QStringLiteral("%1 0 ile 100 Arasında Olmalıdır.").arg(f.displayLabel),
                      QStringLiteral("Grup İndirimi"));
  }
}

// A value of a picker's row by its column name, whatever the engine's case.
QVariant column(const QVariantMap& row, const QString& name) {
  for (auto it = row.cbegin(); it != row.cend(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  // A missing column gives an invalid value, whose text is empty; pickCustomer relies on this to
  // stop when there is no customer number.
  return {};
}

}  // namespace

TFormGrup_Indirim::TFormGrup_Indirim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormGrup_Indirim"));
  setWindowTitle(QStringLiteral("Grup İndirimi"));
  resize(640, 460);

  ADOQueryGrup_Indirim = new Dataset(&DataModule1->ADOZNT, QString::fromLatin1(kList));
  Dataset& q = *ADOQueryGrup_Indirim;
  q.name = QStringLiteral("ADOQueryGrup_Indirim");
  // The select joins two tables, so the dataset has to be told which one to write to and which key
  // identifies the row.
  q.setUpdateTable(QStringLiteral("Grup_Indirim"));
  q.setKeyFields(QStringLiteral("Kayit_no"));
  // These labels fill the %1 in the message of GroupDiscountBeforePost.
  q.field(QStringLiteral("Ind1")).displayLabel = QStringLiteral("İnd.1");
  q.field(QStringLiteral("Ind2")).displayLabel = QStringLiteral("İnd.2");
  q.beforePost = GroupDiscountBeforePost;

  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QGridLayout;
  // The array order gives both the grid row and the order in which the boxes are created, which is
  // Qt's default Tab order. The third entry, for example, creates DBEdit5 on Ad in row 2. The
  // address of the member pointer lets the loop store each new box in its own member.
  const struct {
    DBEdit** edit;
    const char* name;
    const char* field;
    const char* caption;
    bool readOnly;
  } rows[] = {
      {&DBEdit1, "DBEdit1", "Grup_Kodu", "Grup Kodu", false}, {&DBEdit2, "DBEdit2", "Cari_Kod", "Firma Kodu", false},
      {&DBEdit5, "DBEdit5", "Ad", "Firma Adı", true},         {&DBEdit6, "DBEdit6", "Soyad", "Firma Tipi", true},
      {&DBEdit3, "DBEdit3", "Ind1", "İnd.1", false},          {&DBEdit4, "DBEdit4", "Ind2", "İnd.2", false},
  };
  int row = 0;
  for (const auto& r : rows) {
    auto* edit = new DBEdit(this);
    edit->setObjectName(QLatin1String(r.name));
    edit->bind(&q, QLatin1String(r.field));
    // Ad and Soyad come from the customer card, so they are not typed here; pickCustomer fills
    // them.
    if (r.readOnly) {
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
    }
    auto* label = new QLabel(QString::fromUtf8(r.caption), this);
    label->setBuddy(edit);
    boxes->addWidget(label, row, 0);
    boxes->addWidget(edit, row, 1);
    ++row;
    *r.edit = edit;
  }
  DBEdit1->setUpperCase(true);
  boxes->setColumnStretch(1, 1);
  layout->addLayout(boxes);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&q);
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setGroupPanelVisible(true);
  DBGrid1->setColumns({
      GridColumn{QStringLiteral("Grup_Kodu"), QStringLiteral("Grup Kodu"), 130},
      GridColumn{QStringLiteral("Cari_Kod"), QStringLiteral("Firma Kodu"), 100},
      GridColumn{QStringLiteral("Ad"), QStringLiteral("Firma Adı"), 170},
      GridColumn{QStringLiteral("Soyad"), QStringLiteral("Firma Tipi"), 90},
      GridColumn{QStringLiteral("Ind1"), QStringLiteral("İnd.1"), 55},
      GridColumn{QStringLiteral("Ind2"), QStringLiteral("İnd.2"), 55},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  // The keys act through the buttons, each only while its button is enabled;
  // Enter moves on like Tab, Up and Down move between the boxes.
  actions = new EntryActions(this);
  actions->setMainDataset(&q);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };

  // The filter is installed on the application, so it sees events of other windows too;
  // eventFilter has to let through whatever does not concern the two picker boxes.
  qApp->installEventFilter(this);
  guard([this] { FormCreate(); });
  Buton_Durum();
}

// The order matters. The application filter goes first, so no event reaches a half-destroyed
// dialog. The boxes and the grid are child widgets deleted later by the base class, so they are
// detached before the dataset is deleted here.
TFormGrup_Indirim::~TFormGrup_Indirim() {
  qApp->removeEventFilter(this);
  if (FormGrup_Indirim == this) FormGrup_Indirim = nullptr;
  delete actions;  // before the dataset it listens to
  actions = nullptr;
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6}) e->bind(nullptr, QString());
  DBGrid1->setDataset(nullptr);
  delete ADOQueryGrup_Indirim;
}

void TFormGrup_Indirim::FormCreate() {
  if (!ADOQueryGrup_Indirim->active()) ADOQueryGrup_Indirim->open();
}

// Closing and opening loses the position, so a valid key is used to find the row again. After a
// deletion an empty value is passed and no row is searched for.
void TFormGrup_Indirim::reopen(const QVariant& kayitNo) {
  Dataset& q = *ADOQueryGrup_Indirim;
  q.close();
  q.open();
  if (kayitNo.isValid() && !kayitNo.isNull()) q.locate(QStringLiteral("Kayit_no"), kayitNo);
}

// Makes the current row writable for the pickers, which can also be called while browsing. A row
// already being edited is left alone, so a record begun with BitBtnYeniClick is continued and not
// replaced. In an empty list there is nothing to edit, so a row is appended.
void TFormGrup_Indirim::editRow() {
  Dataset& q = *ADOQueryGrup_Indirim;
  if (q.editing()) return;
  if (q.isEmpty())
    q.append();
  else
    q.edit();
}

// The row is appended before the picker opens. If the picker is cancelled, the new row stays in
// editing and the group can be typed by hand.
void TFormGrup_Indirim::BitBtnYeniClick() {
  ADOQueryGrup_Indirim->append();
  DBEdit1->setFocus();
  pickGroup();
}

void TFormGrup_Indirim::BitBtnDegisClick() {
  Dataset& q = *ADOQueryGrup_Indirim;
  if (!q.active() || q.isEmpty()) return;
  q.edit();
  DBEdit1->setFocus();
}

void TFormGrup_Indirim::BitBtnKaydetClick() {
  Dataset& q = *ADOQueryGrup_Indirim;
  // F2 can save while the cursor is still in a box, so its text is written to the field before the
  // post; otherwise the last entry could be missing from the saved row.
  DataControl::commitFocused();
  if (!q.editing()) return;
  bool saved = false;
  // A rate refused by GroupDiscountBeforePost, such as 120, and a database error both end in the
  // same general notice, and the specific text is dropped. The method then returns without
  // cancelling or reopening, so it does not discard what was typed. Other exceptions pass through.
  try {
    q.post();
    saved = true;
  } catch (const DatabaseError&) {
  } catch (const UserError&) {
  }
  if (!saved) {
    notice(QStringLiteral("Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!"), QStringLiteral("Bilgi Doğrulaması"),
           1);
    return;
  }
  // The key comes from the row just posted, so the cursor returns to it even if a changed group
  // code has moved it in the sort order.
  reopen(q.value(QStringLiteral("Kayit_no")));
}

void TFormGrup_Indirim::BitBtnSilClick() {
  Dataset& q = *ADOQueryGrup_Indirim;
  if (!q.active() || q.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  Connection& c = DataModule1->ADOZNT;
  {
    // The commit is reached only if the removal did not throw. The block ends the transaction
    // before the list is read again.
    Transaction t(c);
    querylists::remove(c, DataModule2->ADOQuerySil, QStringLiteral("Grup_Indirim"),
                       {{QStringLiteral("Kayit_no"), textOf(q, QStringLiteral("Kayit_no"))}});
    t.commit();
  }
  reopen({});
}

void TFormGrup_Indirim::pickGroup() {
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &DataModule2->TableMal_Grup;
  // The picker works on a shared table of DataModule2, which may not have been opened yet.
  if (!r.dataSource->active()) r.dataSource->open();
  r.dataField = QStringLiteral("Mal_Grup");
  r.caption = QStringLiteral("Grup Ara");
  r.askedBy = r.caption;
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Stok Grubu"));
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // Editing starts after the choice is accepted, so a cancelled picker leaves a browsed row
  // untouched.
  editRow();
  ADOQueryGrup_Indirim->field(QStringLiteral("Grup_Kodu")).setValue(chosen.toString());
}

void TFormGrup_Indirim::pickCustomer() {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Cari Kart Arama");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap customer = chosen.toMap();
  // The picker's answer may be a whole row or a bare number. From a row, Musteri_No is taken; any
  // other value is itself used as the number. In that case the map is empty, so Ad and Soyad are
  // set to an empty value until the list is read again.
  const QVariant musteriNo = chosen.type() == QVariant::Map ? column(customer, QStringLiteral("Musteri_No")) : chosen;
  if (musteriNo.toString().isEmpty()) return;
  editRow();
  Dataset& q = *ADOQueryGrup_Indirim;
  q.field(QStringLiteral("Cari_Kod")).setValue(musteriNo);
  // The card's name and type show at once; the list reads them again after
  // the save.
  q.field(QStringLiteral("Ad")).setValue(column(customer, QStringLiteral("Ad")));
  q.field(QStringLiteral("Soyad")).setValue(column(customer, QStringLiteral("Soyad")));
}

// While browsing: Yeni, Sil, Değiştir, Kapat and the list; while editing:
// Kaydet and İptal.
void TFormGrup_Indirim::Buton_Durum() {
  if (!ADOQueryGrup_Indirim) return;
  // The grid is disabled during editing, so the user cannot move to another row in it while the
  // current one is unsaved.
  const bool editing = ADOQueryGrup_Indirim->editing();
  for (QWidget* w :
       {static_cast<QWidget*>(BitBtnYeni), static_cast<QWidget*>(BitBtnSil), static_cast<QWidget*>(BitBtnDegis),
        static_cast<QWidget*>(BitBtnKapat), static_cast<QWidget*>(DBGrid1)})
    w->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
}

// Qt first offers a key as ShortcutOverride; accepting that makes F5 arrive as an ordinary key
// press instead of triggering a shortcut. The picker opens on that second event. The keypad flag
// is ignored, but F5 with Ctrl, Shift or Alt is passed on.
bool TFormGrup_Indirim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus || (focus != DBEdit1 && focus != DBEdit2)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F5 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (focus == DBEdit1)
    guard([this] { pickGroup(); }, ShowAs::Warning);
  else
    guard([this] { pickCustomer(); }, ShowAs::Warning);
  return true;
}

// An unsaved row is cancelled before the dialog closes, whichever result it ends with. The global
// pointer is cleared here as well as in the destructor, since a closed dialog may exist for some
// time before it is deleted.
void TFormGrup_Indirim::done(int result) {
  if (ADOQueryGrup_Indirim && ADOQueryGrup_Indirim->editing()) guard([this] { ADOQueryGrup_Indirim->cancel(); });
  if (FormGrup_Indirim == this) FormGrup_Indirim = nullptr;
  QDialog::done(result);
}
