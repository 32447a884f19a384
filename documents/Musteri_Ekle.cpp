/*
 * Edits a customer's fields directly in a header dataset that the caller owns, attached through
 * bindHeader. Leaving a name field commits its text and then puts it in capitals. OK checks three
 * required fields and hands back a map of the field values without posting the header. Any other
 * way of closing cancels the header's pending edit.
 */
#include "documents/Musteri_Ekle.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"

TFormMusteriEkle* FormMusteriEkle = nullptr;

namespace {

// An edit that only shows its field: the number and code the opener gave.
class ShownEdit : public DBEdit {
 public:
  explicit ShownEdit(QWidget* parent) : DBEdit(parent) {}

 protected:
  // The second flag is ignored and false is passed on, so a change of state in the dataset cannot
  // alter how these two edits are shown.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

const QChar kDotlessI(0x0131);

}  // namespace

TFormMusteriEkle::TFormMusteriEkle(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormMusteriEkle"));
  setWindowTitle(L("Müşteri Ekle"));
  setFixedSize(430, 380);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  int row = 0;
  // Adds one caption and edit as the next grid row, the edit spanning columns 1 and 2. The label
  // comes by reference so that the member is set, and row already points past the new line on
  // return.
  const auto labelled = [&](QLabel*& label, const char* labelName, const char* caption, DBEdit* edit,
                            const char* editName) {
    label = namedLabel(this, labelName, L(caption));
    edit->setObjectName(L(editName));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    ++row;
    return edit;
  };
  DBEdit1 = labelled(Label1, "Label1", "Müşteri No", new ShownEdit(this), "DBEdit1");
  DBEdit2 = labelled(Label2, "Label2", "Cari Kod", new ShownEdit(this), "DBEdit2");
  DBEdit3 = labelled(Label3, "Label3", "Ad", new DBEdit(this), "DBEdit3");
  DBEdit4 = labelled(Label4, "Label4", "Soyad", new DBEdit(this), "DBEdit4");
  DBEdit5 = labelled(Label5, "Label5", "Telefon", new DBEdit(this), "DBEdit5");
  DBEdit6 = labelled(Label6, "Label6", "Adres", new DBEdit(this), "DBEdit6");
  DBEdit7 = new DBEdit(this);
  DBEdit7->setObjectName(L("DBEdit7"));
  // The second address line sits under the first and has no caption of its own.
  grid->addWidget(DBEdit7, row++, 1, 1, 2);
  DBEdit8 = labelled(Label7, "Label7", "Semt", new DBEdit(this), "DBEdit8");
  // The helper stretched this edit over both columns. It is placed again in column 1 alone to make
  // room for the search button in column 2; row - 1 is the line just added.
  grid->removeWidget(DBEdit8);
  grid->addWidget(DBEdit8, row - 1, 1);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Semt Ara"));
  grid->addWidget(SpeedButton1, row - 1, 2);
  DBEdit9 = labelled(Label8, "Label8", "İlçe", new DBEdit(this), "DBEdit9");
  DBEdit10 = labelled(Label9, "Label9", "İl", new DBEdit(this), "DBEdit10");
  DBEdit11 = labelled(Label10, "Label10", "Vergi Dairesi", new DBEdit(this), "DBEdit11");
  DBEdit12 = labelled(Label11, "Label11", "Vergi No", new DBEdit(this), "DBEdit12");
  layout->addLayout(grid);
  layout->addStretch();

  for (DBEdit* e : {DBEdit3, DBEdit4}) e->setUpperCase(true);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"), ButtonFocus::Takes);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  DBEdit* order[] = {DBEdit1, DBEdit2, DBEdit3, DBEdit4,  DBEdit5,  DBEdit6,
                     DBEdit7, DBEdit8, DBEdit9, DBEdit10, DBEdit11, DBEdit12};
  // Each pair starts where the last one ended, so the calls must run in this order to form one
  // chain, which then goes on to OK and cancel.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  setTabOrder(DBEdit12, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  FormMusteriEkle = this;
}

TFormMusteriEkle::~TFormMusteriEkle() {
  // The header belongs to the caller, so the edits are unbound from it before they are destroyed.
  bindHeader(nullptr);
  if (FormMusteriEkle == this) FormMusteriEkle = nullptr;
}

void TFormMusteriEkle::bindHeader(Dataset* header) {
  header_ = header;
  const std::pair<DBEdit*, const char*> bindings[] = {
      {DBEdit1, "Musteri_No"}, {DBEdit2, "Cari_Kod"},       {DBEdit3, "Ad"},
      {DBEdit4, "Soyad"},      {DBEdit5, "Telefon"},        {DBEdit6, "Adres1"},
      {DBEdit7, "Adres2"},     {DBEdit8, "Semt"},           {DBEdit9, "Ilce"},
      {DBEdit10, "Il"},        {DBEdit11, "Vergi_Dairesi"}, {DBEdit12, "Vergi_Numarasi"}};
  // A null header is bound with an empty field name, which is how the destructor detaches the
  // edits.
  for (const auto& [edit, field] : bindings) edit->bind(header, header ? L(field) : QString());
}

void TFormMusteriEkle::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Focus is set on the first showing alone, so a later one does not move the user. It goes to the
  // first name because the two edits before it only show values.
  if (shown_) return;
  shown_ = true;
  DBEdit3->setFocus();
}

void TFormMusteriEkle::BitBtn1Click() {
  // Text still in the focused edit is written first, so that the checks and the values handed back
  // include it.
  DataControl::commitFocused();
  // The order decides which gap is reported first: number, first name, then code. Spaces alone
  // count as empty.
  const std::pair<DBEdit*, QLabel*> required[] = {{DBEdit1, Label1}, {DBEdit3, Label3}, {DBEdit2, Label2}};
  for (const auto& [edit, label] : required) {
    if (!edit->text().trimmed().isEmpty()) continue;
    edit->setFocus();
    // The throw skips accept(), so the dialog stays open with the focus on the empty edit. For
    // DBEdit3 the text reads "Lütfen Ad Bilgisini Giriniz...!".
    throw UserError(L("Lütfen %1 Bilgisini Giriniz...!").arg(label->text()), windowTitle());
  }
  accept();
}

void TFormMusteriEkle::SpeedButton1Click() {
  Dataset& semt = DataModule2->TableSemt;
  WindowRequest r = listPickerRequest(semt, L("Semt"), L("Semt Ara"), L("Semt"), this);
  QVariant chosen;
  // The choice is dropped unless the header is bound and in an editing state, since the field is
  // written directly.
  if (windows::exec(r, &chosen) != QDialog::Accepted || !header_ || !header_->editing()) return;
  header_->field(L("Semt")).setValue(chosen);
}

void TFormMusteriEkle::upperCaseName(DBEdit* edit) {
  Field* field = edit->field();
  // Outside an editing state the name is left as it is, so merely passing through the edit does
  // not change a stored row.
  if (!field || !header_ || !header_->editing()) return;
  const QString text = field->asString();
  // The Turkish capitals leave no dotless "ı"; one that another rule left
  // would still be made "I".
  QString upper = turkish::toUpper(text);
  upper.replace(kDotlessI, QLatin1Char('I'));
  // Written only when it differs: "ışık" becomes "IŞIK" and is stored, while a name already in
  // capitals causes no write.
  if (upper != text) field->setValue(upper);
}

bool TFormMusteriEkle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == DBEdit3 || watched == DBEdit4)) {
    auto* edit = static_cast<DBEdit*>(watched);
    // What is typed is written first, so the capitals apply to it; a
    // refusal is shown by the edit's own leaving.
    guard([edit, this] {
      if (edit->pending()) edit->commit();
      upperCaseName(edit);
    });
  }
  // The event still goes on to the base class, so the edit's own leaving takes place as usual.
  return PickerDialog::eventFilter(watched, event);
}

void TFormMusteriEkle::done(int result) {
  // Everything but OK gives up the typed values, and does so before the dialog closes.
  if (result != QDialog::Accepted && header_ && header_->editing()) header_->cancel();
  if (result == QDialog::Accepted) {
    // The typed customer, already in the header.
    setProperty("choice", chosen());
    // The result is already stored in the "choice" property, so OK goes straight to QDialog::done
    // and passes over PickerDialog::done.
    QDialog::done(result);
    return;
  }
  PickerDialog::done(result);
}

QVariant TFormMusteriEkle::chosen() const {
  if (!header_ || !header_->active()) return {};
  QVariantMap typed;
  for (DBEdit* e :
       {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10, DBEdit11, DBEdit12})
    if (Field* f = e->field()) typed.insert(e->fieldName(), f->value());
  return typed;
}
