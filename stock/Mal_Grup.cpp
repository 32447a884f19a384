/*
 * Maintains the records of TableMal_Grup: bound edits and a read-only grid work on the same
 * dataset, and EntryActions ties the buttons and keys to it. The constructor builds and binds the
 * controls; the first showEvent calls FormShow, which loads the choice lists and reopens the
 * dataset. Saving goes through BitBtnKaydetClick, which brings the name into its final form before
 * posting. Every ending of the dialog goes through done, which cancels an edit still open and
 * gives up the global FormMal_Grup.
 */
#include "stock/Mal_Grup.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

// Points to the window built last until that window ends; done and the destructor both clear it,
// each only if it still points to their own window.
TFormMal_Grup* FormMal_Grup = nullptr;

namespace {

// Looks the dataset up at each call and needs DataModule2 to exist, which is why done tests that
// pointer first.
Dataset& groups() { return DataModule2->TableMal_Grup; }

// The group name: put in upper case when the user leaves it.
class GroupNameEdit : public DBEdit {
 public:
  explicit GroupNameEdit(TFormMal_Grup* form) : DBEdit(form), form_(form) {}

 protected:
  // The base class handles the event first, because DBEdit1Exit works on the dataset's field and
  // not on the text in the box.
  void focusOutEvent(QFocusEvent* event) override {
    DBEdit::focusOutEvent(event);
    // Opening a context menu or switching to another window also takes the focus, but the user has
    // not left the field then, so the name stays as typed.
    const bool leaves = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    if (leaves && !pending()) guard([this] { form_->DBEdit1Exit(); }, ShowAs::Warning);
  }

 private:
  TFormMal_Grup* form_;
};

}  // namespace

TFormMal_Grup::TFormMal_Grup(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMal_Grup"));
  setWindowTitle(L("Mal Grubu"));
  resize(860, 460);
  Dataset& g = groups();

  auto* layout = new QVBoxLayout(this);
  auto* edits = new QGridLayout;
  DBEdit1 = new GroupNameEdit(this);
  DBEdit2 = new DBEdit(this);
  DBComboBox1 = new DBComboBox(this);
  DBComboBox2 = new DBComboBox(this);
  DBComboBox3 = new DBComboBox(this);
  DBEdit3 = new DBEdit(this);
  DBEdit4 = new DBEdit(this);
  DBEdit5 = new DBEdit(this);
  DBEdit3->setUpperCase(true);
  DBEdit4->setUpperCase(true);
  DBComboBox2->addItems({L(" "), Metin_Dahil, Metin_Dahil_Degil});
  // Each control is listed twice because the loop needs it both as a QWidget and as a DataControl.
  // Row and column place the label; the control itself goes one column to the right, so "Taksit"
  // is at 0, 2 and DBEdit2 at 0, 3.
  const struct {
    QWidget* control;
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
    int row, column;
  } controls[] = {
      {DBEdit1, DBEdit1, "DBEdit1", "Mal_Grup", "Mal Grup", 0, 0},
      {DBEdit2, DBEdit2, "DBEdit2", "Taksit_Say", "Taksit", 0, 2},
      {DBComboBox1, DBComboBox1, "DBComboBox1", "Kdv_Orani", "Kdv Oranı", 1, 0},
      {DBComboBox2, DBComboBox2, "DBComboBox2", "Kdv_Durum", "Kdv Durum", 1, 2},
      {DBComboBox3, DBComboBox3, "DBComboBox3", "Doviz", "Döviz", 2, 0},
      {DBEdit3, DBEdit3, "DBEdit3", "Stok_Kod", "Stok Kodu", 2, 2},
      {DBEdit4, DBEdit4, "DBEdit4", "Barkod", "Barkod", 3, 0},
      {DBEdit5, DBEdit5, "DBEdit5", "Aciklama", "Açıklama", 4, 0},
  };
  for (const auto& c : controls) {
    c.control->setObjectName(L(c.name));
    c.data->bind(&g, L(c.field));
    auto* label = new QLabel(L(c.caption), this);
    label->setBuddy(c.control);
    edits->addWidget(label, c.row, c.column);
  }
  edits->addWidget(DBEdit1, 0, 1);
  edits->addWidget(DBEdit2, 0, 3);
  edits->addWidget(DBComboBox1, 1, 1);
  edits->addWidget(DBComboBox2, 1, 3);
  edits->addWidget(DBComboBox3, 2, 1);
  edits->addWidget(DBEdit3, 2, 3);
  edits->addWidget(DBEdit4, 3, 1);
  auto* description = new QHBoxLayout;
  description->addWidget(DBEdit5, 1);
  SpeedButton1 = namedButton(this, "SpeedButton1", L("..."));
  SpeedButton1->setToolTip(L("Açıklama"));
  SpeedButton1->setFixedWidth(32);
  description->addWidget(SpeedButton1);
  edits->addLayout(description, 4, 1, 1, 3);
  edits->setColumnStretch(1, 1);
  edits->setColumnStretch(3, 1);
  layout->addLayout(edits);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&g);
  DBGrid1->setColumns({
      GridColumn{L("Mal_Grup"), L("Mal Grup"), 160},
      GridColumn{L("Taksit_Say"), L("Taksit"), 65},
      GridColumn{L("Kdv_Orani"), L("Kdv Oranı"), 100},
      GridColumn{L("Kdv_Durum"), L("Kdv Durum"), 110},
      GridColumn{L("Doviz"), L("Döviz"), 60},
      GridColumn{L("Stok_Kod"), L("Stok Kodu"), 100},
      GridColumn{L("Barkod"), L("Barkod"), 75},
      GridColumn{L("Aciklama"), L("Açıklama"), 200},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  // Records are changed only through the bound edits above, so that saving passes the checks of
  // BitBtnKaydetClick.
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  // The standard keys act through the window's own buttons.
  actions = new EntryActions(this);
  actions->setMainDataset(&g);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] {
    groups().append();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Change, [this] {
    groups().edit();
    DBEdit1->setFocus();
  });
  // Save is replaced by the window's own routine, since a bare post would skip the upper-casing
  // and the test for an empty name.
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // QDialog::accept calls done, so closing by this action also cancels an open edit.
  actions->setAction(EntryActions::Close, [this] { accept(); });
  actions->afterUpdate = [this] { showEditing(groups().editing()); };

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { editLongText(groups(), L("Aciklama"), this); });

  FormMal_Grup = this;
  // The dataset belongs to the data module and may already be in editing when the window is built,
  // so the grid's state is set from it at once.
  showEditing(g.editing());
}

TFormMal_Grup::~TFormMal_Grup() {
  if (FormMal_Grup == this) FormMal_Grup = nullptr;
}

// Qt sends a show event each time the window appears, but the loading must run once. shown_ is set
// before FormShow, so a load that fails is not repeated at the next show.
void TFormMal_Grup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
  DBGrid1->view()->setFocus();
}

void TFormMal_Grup::FormShow() {
  Dataset& kdv = DataModule2->TableKDV;
  // Closing and reopening fetches the current rates; a table in the middle of an edit is left
  // alone, as closing it would disturb that edit. The groups are treated the same way below.
  if (!kdv.editing()) {
    kdv.close();
    kdv.open();
  }
  QStringList rates{L("-1")};
  // The column index is looked up once, and valueAt then reads by row number, so the loop does not
  // step the cursor.
  const int rate = kdv.field(L("Kdv_Orani")).index();
  for (int row = 0; row < kdv.recordCount(); ++row)
    rates << displayformat::formatNumber(QString(), kdv.valueAt(row, rate).toDouble());
  DBComboBox1->clear();
  DBComboBox1->addItems(rates);

  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  QStringList currencies{L(" ")};
  const int code = para.field(L("Kisaltma")).index();
  for (int row = 0; row < para.recordCount(); ++row) currencies << para.valueAt(row, code).toString();
  DBComboBox3->clear();
  DBComboBox3->addItems(currencies);

  Dataset& g = groups();
  if (!g.editing()) {
    g.close();
    g.open();
  }
  // The lists changed under the boxes: they show the group's values again.
  DBComboBox1->bind(&g, L("Kdv_Orani"));
  DBComboBox3->bind(&g, L("Doviz"));
}

// Called both when the name edit loses the focus and before saving. For example, "izmir" becomes
// "İZMİR". The field is written only when the text differs, so leaving an unchanged name does not
// touch the record.
void TFormMal_Grup::DBEdit1Exit() {
  Dataset& g = groups();
  if (!g.editing()) return;
  Field& name = g.field(L("Mal_Grup"));
  // Turkish capitals: "i" becomes "İ" and the dotless "ı" becomes "I".
  const QString text = name.asString(), upper = turkish::toUpper(text);
  if (upper != text) name.setValue(upper);
}

void TFormMal_Grup::BitBtnKaydetClick() {
  Dataset& g = groups();
  // A save by key moves no focus, so the edit in use has not been left yet. Its text must reach
  // the dataset before the name is converted and tested; for the same reason DBEdit1Exit is called
  // here directly.
  DataControl::commitFocused();
  if (!g.editing()) return;
  DBEdit1Exit();
  // A name of blanks alone counts as empty: nothing is posted, the record stays in editing and the
  // focus returns to the name.
  if (textOf(g, L("Mal_Grup")).trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  try {
    g.post();
  } catch (const DatabaseError&) {
    // A refused post ends here with a warning and the window stays open; exceptions of other types
    // go on to the caller.
    dialogs::warning(L("Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!"), L("Kayıt Girişi"));
  }
}

// While a record is being edited the grid is disabled, so the user cannot pick another row in it
// before saving or cancelling.
void TFormMal_Grup::showEditing(bool editing) { DBGrid1->setEnabled(!editing); }

// Accept, reject and the title bar's close button all arrive here. Unsaved input is dropped
// without a question.
void TFormMal_Grup::done(int result) {
  if (DataModule2) {
    Dataset& g = groups();
    if (g.editing()) guard([&] { g.cancel(); });
  }
  // The window has ended: the next one asked for is a new one, even before
  // this one is freed.
  if (FormMal_Grup == this) FormMal_Grup = nullptr;
  // Comes last because it hides the window and emits finished; code reacting to that signal
  // already finds FormMal_Grup cleared.
  QDialog::done(result);
}
