/*
 * Keeps the mail order numbers of the current customer in a grid over a query of its own. The
 * query takes its customer from TableMusteri, and its hooks stamp that customer on new and saved
 * rows. The buttons work through EntryActions; saving goes through BitBtnKaydetClick, which looks
 * for a duplicate before it posts. The customer table must therefore stand on the wanted row while
 * the window is in use.
 */
#include "accounts/Mail_Order_Bilgileri.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Mail_Order_Num.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

// Read afresh at each call, so the hooks use the customer current at that moment, not the one at
// opening.
QVariant currentCustomer() { return valueOf(DataModule2->TableMusteri, L("Musteri_No")); }

}  // namespace

TFormMail_Order_Bilgileri::TFormMail_Order_Bilgileri(QWidget* parent)
    : QDialog(parent),
      ADOQueryMail_Order(std::make_unique<Dataset>(&DataModule1->ADOZNT,
                                                   L("Select * From Mail_Order_Num\nWhere Musteri_no=:Musteri_No"))) {
  setObjectName(L("FormMail_Order_Bilgileri"));
  setWindowTitle(L("Mail Orer Bilgileri"));
  resize(460, 320);
  Dataset* d = ADOQueryMail_Order.get();
  d->setUpdateTable(L("Mail_Order_Num"));
  d->setKeyFields(L("Mail_Order_Num"));
  // Fills :Musteri_No from the customer table's column of that name, so it has to be set before
  // the query is opened.
  d->setParamsFrom(&DataModule2->TableMusteri);
  d->onNewRecord = [](Dataset& q) { q.field(L("Musteri_No")).setValue(currentCustomer()); };
  // The row always belongs to the current customer; a row without a number
  // is given up silently. The number is kept without surrounding blanks,
  // as Mail_Order_Kaydet keeps it.
  d->beforePost = [](Dataset& q) {
    q.field(L("Musteri_No")).setValue(currentCustomer());
    const QString number = textOf(q, L("Mail_Order_Num")).trimmed();
    // Stops the post before anything is written. The test is on the trimmed text, so blanks alone
    // count as no number.
    if (number.isEmpty()) abortOperation();
    // " 123 " is stored as "123"; a number without outer blanks is not written again.
    if (number != textOf(q, L("Mail_Order_Num"))) q.field(L("Mail_Order_Num")).setValue(number);
  };

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({{L("Mail_Order_Num"), L("Mail Order Numarası"), 220},
                       {L("Son_Kll_Tar"), L("Son Kullanma Tarihi"), 170, L("dd/MM/yyyy")}});
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] {
    ADOQueryMail_Order->append();
    DBGrid1->setCurrentColumn(L("Mail_Order_Num"));
    DBGrid1->setFocus();
  });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // The grid stays usable outside an edit too, so that the user can move between the rows.
  actions->afterUpdate = [this] { DBGrid1->setEnabled(true); };

  guard([&] {
    d->open();
    // The field is looked up once the query is open, and without such a column the mask is simply
    // left out.
    if (Field* f = d->findField(L("Son_Kll_Tar"))) f->setEditMask(L("!99/99/0000;1;_"));
  });
  DBGrid1->setDataset(d);
  d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged) actions->updateButtons();
  });
  actions->updateButtons();
}

// Defaulted here, where Dataset is a complete type, as the unique_ptr needs to delete it.
TFormMail_Order_Bilgileri::~TFormMail_Order_Bilgileri() = default;

void TFormMail_Order_Bilgileri::BitBtnKaydetClick() {
  Dataset& d = *ADOQueryMail_Order;
  if (!d.editing()) return;
  // The cell being typed in must reach the dataset before its number is checked. For a changed row
  // the check also gets the number stored before, so that a row saved under its own number can be
  // told from a duplicate.
  DataControl::commitFocused();
  // A number kept for any customer already is refused before the save, so
  // that the engine's own text never reaches the user.
  const bool taken = Mail_Order_Tutuluyor(
      textOf(d, L("Mail_Order_Num")),
      d.state() == DatasetState::Edit ? d.field(L("Mail_Order_Num")).oldValue().toString() : QString());
  try {
    // Thrown only to share the warning below with a refused post. As post is not reached, the row
    // stays in edit and the number can be corrected.
    if (taken) throw DatabaseError(L("Mail_Order_Num"));
    d.post();
  } catch (const DatabaseError&) {
    dialogs::warning(L("Mail Order Bilgilerinin Daha Önce Varolmadığına Emin Olunuz...!"), L("Kullanılan Mail Order"));
  }
}

void TFormMail_Order_Bilgileri::done(int result) {
  // An unfinished row is given up on closing, before the dialog ends.
  if (ADOQueryMail_Order->editing()) guard([this] { ADOQueryMail_Order->cancel(); });
  QDialog::done(result);
}
