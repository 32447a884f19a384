/*
 * Runs a dialog that lists titled texts beside an editable title and body, all bound to one
 * dataset. The constructor makes the controls and hands the buttons to an EntryActions, whose
 * update callback brings buttons and list in line with the dataset's editing state. In a picker a
 * double click accepts, and done() leaves the current text in the "choice" property; in a child
 * window the double click does nothing. The current row and the editing state live in the dataset,
 * not in the window.
 */
#include "documents/Default_Memo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormEk_Aciklamalar* FormEk_Aciklamalar = nullptr;

// The dataset is borrowed and must outlive the window. Without a list the standard one is taken
// from DataModule2, which must exist by then.
TFormEk_Aciklamalar::TFormEk_Aciklamalar(QWidget* parent, Dataset* list)
    : QDialog(parent), texts_(list ? list : &DataModule2->ADOQueryDefault_Memo) {
  setObjectName(L("FormEk_Aciklamalar"));
  setWindowTitle(L("Açıklamalar"));
  resize(680, 440);
  Dataset& d = *texts_;

  auto* layout = new QHBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&d);
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setFixedWidth(240);
  layout->addWidget(DBGrid1);

  auto* right = new QVBoxLayout;
  auto* title = namedLabel(this, "Label1", L("Başlık"));
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&d, L("Konu_Basligi"));
  title->setBuddy(DBEdit1);
  right->addWidget(title);
  right->addWidget(DBEdit1);
  auto* text = namedLabel(this, "Label2", L("Açıklama"));
  DBMemo1 = new DBMemo(this);
  DBMemo1->setObjectName(L("DBMemo1"));
  DBMemo1->bind(&d, L("Aciklama"));
  text->setBuddy(DBMemo1);
  right->addWidget(text);
  right->addWidget(DBMemo1, 1);

  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  BitBtnEditor = namedButton(this, "BitBtnEditor", L("Ya&zım Editörü"));
  auto* buttons = new QGridLayout;
  const QPushButton* const rows[][3] = {
      {BitBtnYeni, BitBtnKaydet, BitBtnDegis}, {BitBtnSil, BitBtniptal, BitBtnKapat}, {BitBtnEditor, nullptr, nullptr}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (rows[r][c]) buttons->addWidget(const_cast<QPushButton*>(rows[r][c]), r, c);
  right->addLayout(buttons);
  layout->addLayout(right, 1);

  DBGrid1->setColumns({GridColumn{L("Konu_Basligi"), L("Başlık"), 200}});

  // The keys act through the window's buttons, each only while its button is
  // enabled: F8, F2, F7, Ctrl+F10, Esc; Enter, Up and Down move between the
  // controls.
  actions = new EntryActions(this);
  actions->setMainDataset(&d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  // New and Delete get handlers of their own: a new row puts the cursor in the title, and a
  // deletion asks first.
  actions->setAction(EntryActions::New, [this] {
    texts().append();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  connectGuarded(BitBtnEditor, &QPushButton::clicked, this, [this] { BitBtnEditorClick(); });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { DBGrid1DblClick(); }); });

  Buton_Durum();
  FormEk_Aciklamalar = this;
}

TFormEk_Aciklamalar::~TFormEk_Aciklamalar() {
  // A window opened later may have taken the pointer over, so it is cleared only while it still
  // names this one.
  if (FormEk_Aciklamalar == this) FormEk_Aciklamalar = nullptr;
}

void TFormEk_Aciklamalar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guard([this] {
    // A dataset that is already open is left as it is, so the window starts on the row where it
    // stood.
    if (!texts().active()) texts().open();
  });
  Buton_Durum();
  DBGrid1->view()->setFocus();
}

// While browsing: Yeni, Değiştir, Sil, the list and Kapat; while editing:
// Kaydet and İptal.
void TFormEk_Aciklamalar::Buton_Durum() {
  const bool editing = texts().editing();
  // Kapat and İptal share Esc. As only one of them is enabled at a time, Esc gives up an edit
  // first and closes the window only while browsing.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnDegis, BitBtnSil, DBGrid1, BitBtnKapat})
    w->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
}

void TFormEk_Aciklamalar::BitBtnSilClick() {
  Dataset& d = texts();
  // Tested here as well as through the button's state, because the method is public and can be
  // called directly.
  if (d.editing() || !d.active() || d.isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  d.deleteRecord();
}

void TFormEk_Aciklamalar::BitBtnEditorClick() {
  Dataset& d = texts();
  if (!d.active()) d.open();
  // An empty list has no row to hold the text, unless a new row is just being entered.
  if (!d.editing() && d.isEmpty()) return;
  // What was typed in the focused control goes into the dataset first; the editor works on the
  // field and would otherwise start from the older text.
  DataControl::commitFocused();
  WindowRequest r{QStringLiteral("TFormRichEdit")};
  r.askedBy = L("Balmo Yazım Editörü");
  r.owner = this;
  r.showing = Showing::Modal;
  r.dataSource = &d;
  r.dataField = QStringLiteral("Aciklama");
  r.extra.insert(QStringLiteral("post"), true);
  windows::exec(r);
}

void TFormEk_Aciklamalar::DBGrid1DblClick() {
  // While a row is edited a double click must not choose it, since done() would then cancel the
  // edit it came from.
  if (child_ || texts().editing() || !texts().active() || texts().isEmpty()) return;
  accept();
}

void TFormEk_Aciklamalar::done(int result) {
  Dataset& d = texts();
  // The choice is read before the cancel below and emptied for any other result, so a window run
  // twice does not hand out its earlier choice.
  if (result == QDialog::Accepted && d.active() && !d.isEmpty())
    setProperty("choice", textOf(d, L("Aciklama")));
  else
    setProperty("choice", QVariant());
  if (d.editing()) guard([&] { d.cancel(); });
  QDialog::done(result);
}
