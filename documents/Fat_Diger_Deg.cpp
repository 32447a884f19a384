/*
 * Edits some further fields of a document's header and chooses the picture for its current line,
 * working directly on datasets that belong to the caller. bindDocument() ties the fields to them
 * and fills the read-only texts and the picture from lookups. The search buttons write the chosen
 * key into the header and then bring the texts up to date. Changes to the header are left unposted
 * here, whereas a new picture number is posted to the line extension at once. The caller's
 * datasets must stay alive until they are unbound or the dialog is destroyed.
 */
#include "documents/Fat_Diger_Deg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Kayit_Kisi_Ac.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormFat_Dig_Deg* FormFat_Dig_Deg = nullptr;

namespace {

// A field for looked-up text: it cannot be edited and takes no focus, so the Tab key passes over
// it.
QLineEdit* shownText(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(L(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

}  // namespace

TFormFat_Dig_Deg::TFormFat_Dig_Deg(QWidget* parent)
    : PickerDialog(parent), pictures_(std::make_unique<Dataset>()), ADOQueryUrun_Resimleri(*pictures_) {
  setObjectName(L("FormFat_Dig_Deg"));
  setWindowTitle(L("Diğer Bilgiler"));
  setFixedSize(600, 380);

  ADOQueryUrun_Resimleri.name = L("ADOQueryUrun_Resimleri");
  if (DataModule1) ADOQueryUrun_Resimleri.setConnection(&DataModule1->ADOZNT);
  // Fetches one picture by its number; showPicture() supplies Resim_No and opens the query.
  ADOQueryUrun_Resimleri.setSql(L("Select * From Stok_Resim Where Kayit_no=:Resim_No"));

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  int row = 0;
  // Adds one row of the form: label, field and, where given, a search button. Without a button the
  // field spans its column too, which keeps the right edges in line. The captured row counter
  // moves on with each call, so the calls set the order on screen.
  const auto line = [&](QLabel*& label, const char* labelName, const char* caption, QWidget* field,
                        QToolButton* button = nullptr) {
    label = namedLabel(this, labelName, L(caption));
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, 1, button ? 1 : 2);
    if (button) grid->addWidget(button, row, 2);
    ++row;
  };
  DBEdit1 = new DBNumberEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Kişi Arama (F5)"));
  line(Label1, "Label1", "Referansı", DBEdit1, SpeedButton1);
  Edit1 = shownText(this, "Edit1");
  line(Label2, "Label2", "Referans Adı", Edit1);
  Edit2 = shownText(this, "Edit2");
  line(Label3, "Label3", "Referans Soyadı", Edit2);
  Edit3 = shownText(this, "Edit3");
  line(Label4, "Label4", "Referans Tel", Edit3);
  Edit4 = shownText(this, "Edit4");
  line(Label5, "Label5", "Konumu", Edit4);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("…"), L("Personel Arama (F5)"));
  line(Label6, "Label6", "Satıcı Kodu", DBEdit2, SpeedButton2);
  Edit5 = shownText(this, "Edit5");
  line(Label7, "Label7", "Satıcı Adı", Edit5);
  Edit6 = shownText(this, "Edit6");
  line(Label8, "Label8", "Satıcı Soyadı", Edit6);
  DBEdit3 = new DBDateEdit(this);
  DBEdit3->setObjectName(L("DBEdit3"));
  line(Label9, "Label9", "Vade Opsiyonu", DBEdit3);
  DBEdit4 = new DBNumberEdit(this);
  DBEdit4->setObjectName(L("DBEdit4"));
  line(Label10, "Label10", "Kdv İndirimi", DBEdit4);
  DBEdit5 = new DBNumberEdit(this);
  DBEdit5->setObjectName(L("DBEdit5"));
  line(Label11, "Label11", "Yuvarlama", DBEdit5);
  grid->setRowStretch(row, 1);
  body->addLayout(grid, 3);

  auto* pictureColumn = new QVBoxLayout;
  DBImage1 = new DBImage(this);
  DBImage1->setObjectName(L("DBImage1"));
  DBImage1->bind(&ADOQueryUrun_Resimleri, L("REsim"));
  DBImage1->setToolTip(L("Resmi Değiştirmek İçin Çift Tıklayın"));
  // The double click on the picture is caught in eventFilter().
  DBImage1->installEventFilter(this);
  pictureColumn->addWidget(DBImage1, 1);
  DBEdit6 = new DBEdit(this);
  DBEdit6->setObjectName(L("DBEdit6"));
  DBEdit6->hide();
  body->addLayout(pictureColumn, 2);
  layout->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Kapat (F2)"), ButtonFocus::Takes);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);

  setTabOrder(DBEdit1, DBEdit2);
  setTabOrder(DBEdit2, DBEdit3);
  setTabOrder(DBEdit3, DBEdit4);
  setTabOrder(DBEdit4, DBEdit5);
  setTabOrder(DBEdit5, BitBtn1);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  FormFat_Dig_Deg = this;
}

// Unbinds the fields from the caller's datasets, which may live on after the dialog. The picture
// control has to let go of its query here as well, because pictures_ is destroyed before the base
// class deletes the child widgets.
TFormFat_Dig_Deg::~TFormFat_Dig_Deg() {
  bindDocument(nullptr, nullptr);
  DBImage1->bind(nullptr);
  if (FormFat_Dig_Deg == this) FormFat_Dig_Deg = nullptr;
}

// Can be called again for another document, or with two null pointers to release the present one.
// A given itemCode takes precedence in lineItem() over the code found through the line.
void TFormFat_Dig_Deg::bindDocument(Dataset* header, Dataset* lineExtension, const QString& itemCode) {
  header_ = header;
  lineExtension_ = lineExtension;
  itemCode_ = itemCode;
  const std::pair<DBEdit*, const char*> bindings[] = {{DBEdit1, "Referans_No"},
                                                      {DBEdit2, "Satici_Kodu"},
                                                      {DBEdit3, "Vade_Opsiyonu"},
                                                      {DBEdit4, "Kdv_Indirimi"},
                                                      {DBEdit5, "Yuvarlama"}};
  for (const auto& [edit, field] : bindings) edit->bind(header, header ? L(field) : QString());
  DBEdit6->bind(lineExtension, lineExtension ? L("Resim_No") : QString());
  // With nothing bound the call was an unbinding, as from the destructor, so no lookup may run.
  if (!header && !lineExtension) return;
  showContact();
  showSalesperson();
  showPicture();
}

void TFormFat_Dig_Deg::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // The focus is set at the first show alone; later shows leave it where it was.
  if (shown_) return;
  shown_ = true;
  DBEdit1->setFocus();
}

void TFormFat_Dig_Deg::showContact() {
  QLineEdit* texts[] = {Edit1, Edit2, Edit3, Edit4};
  // Cleared before any early return, so that the name of an earlier contact does not stay beside a
  // missing or unknown number.
  for (QLineEdit* e : texts) e->clear();
  if (!header_ || !header_->active() || numberOf(*header_, L("Referans_No")) <= 0) return;
  // The result arrives in the shared TableKisiler of DataModule1, so it is read right after the
  // call, before anything else can load another contact there.
  Kayit_Kisi_Ac(numberOf(*header_, L("Referans_No")));
  Dataset& kisi = DataModule1->TableKisiler;
  if (kisi.isEmpty()) return;
  // The order has to match texts above: Ad goes to Edit1, Soyad to Edit2, Tel to Edit3 and Konumu
  // to Edit4.
  const char* const columns[] = {"Ad", "Soyad", "Tel", "Konumu"};
  for (int i = 0; i < 4; ++i) texts[i]->setText(textOf(kisi, L(columns[i])));
}

void TFormFat_Dig_Deg::showSalesperson() {
  Edit5->clear();
  Edit6->clear();
  if (!header_ || !header_->active()) return;
  const QString kod = textOf(*header_, L("Satici_Kodu"));
  if (kod.isEmpty()) return;
  Dataset eleman(&DataModule1->ADOZNT,
                 L("Select Eleman_Adi, Eleman_Soyadi From Eleman Where Eleman_Kodu=:Eleman_Kodu"));
  eleman.setParam(L("Eleman_Kodu"), kod);
  eleman.open();
  // A code that is not in Eleman leaves both names blank, while the code itself stays in the
  // header.
  if (eleman.isEmpty()) return;
  Edit5->setText(textOf(eleman, L("Eleman_Adi")));
  Edit6->setText(textOf(eleman, L("Eleman_Soyadi")));
}

void TFormFat_Dig_Deg::showPicture() {
  Dataset& q = ADOQueryUrun_Resimleri;
  q.close();
  // A missing, closed or empty line extension gives an invalid value, which counts as null below
  // and so leads to picture number 0.
  const QVariant resimNo = lineExtension_ && lineExtension_->active() && !lineExtension_->isEmpty()
                               ? lineExtension_->value(L("Resim_No"))
                               : QVariant();
  // A line without a picture number asks for no row (NULL matches none).
  q.setParam(L("Resim_No"), resimNo.isNull() ? QVariant(0) : resimNo);
  q.open();
}

void TFormFat_Dig_Deg::SpeedButton1Click() {
  if (!header_ || !header_->active()) return;
  WindowRequest r{L("TFormKisiAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariant kayitNo = chosen.toMap().value(L("Kayit_No"));
  // An answer without a record number changes nothing, just like cancelling.
  if (!kayitNo.isValid()) return;
  // Puts the header into edit mode if it is not there yet. The change is not posted here, so it is
  // saved or dropped together with the rest of the header.
  if (!header_->editing()) header_->edit();
  header_->field(L("Referans_No")).setValue(kayitNo.toDouble());
  showContact();
}

void TFormFat_Dig_Deg::SpeedButton2Click() {
  if (!header_ || !header_->active()) return;
  WindowRequest r{L("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap eleman = chosen.toMap();
  if (!header_->editing()) header_->edit();
  header_->field(L("Satici_Kodu")).setValue(eleman.value(L("Eleman_Kodu")).toString());
  // The chosen row already holds the names, so they are shown from it without another query,
  // unlike the contact, which is looked up again.
  Edit5->setText(eleman.value(L("Eleman_Adi")).toString());
  Edit6->setText(eleman.value(L("Eleman_Soyadi")).toString());
}

// Finds the item code of the line: the one handed to bindDocument() if there is one, otherwise the
// Mal_Kodu of the Satis_Alt row whose Kayit_No equals the extension's Kayit_no. Empty when there
// is no current line.
QString TFormFat_Dig_Deg::lineItem() const {
  if (!itemCode_.isEmpty()) return itemCode_;
  if (!lineExtension_ || !lineExtension_->active() || lineExtension_->isEmpty()) return {};
  return DataModule1->ADOZNT
      .scalar(L("Select Mal_Kodu From Satis_Alt Where Kayit_No=:Kayit_No"),
              {{L("Kayit_No"), lineExtension_->value(L("Kayit_no"))}})
      .toString();
}

void TFormFat_Dig_Deg::DBImage1DblClick() {
  if (!lineExtension_ || !lineExtension_->active() || lineExtension_->isEmpty()) return;
  const QString item = lineItem();
  // The request for the picture window carries no item code, so the stock card is looked up first;
  // if that fails, the error ends the method before the window opens.
  if (item.isEmpty() || !DataModule2->Stok_Bul(item, true, L("Mal_Kodu")))
    throw UserError(L("Satırdaki Ürünün Stok Kartı Bulunamadı...!"), L("Ürün Resimleri"));
  WindowRequest r{L("TFormUrun_Resim")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant kayitNo;
  if (windows::exec(r, &kayitNo) != QDialog::Accepted || !kayitNo.isValid()) return;
  // The new number is posted before showPicture(), which reads it back from the line extension to
  // load the picture.
  EditScope row(*lineExtension_);
  lineExtension_->field(L("Resim_No")).setValue(kayitNo);
  row.post();
  showPicture();
}

void TFormFat_Dig_Deg::BitBtn1Click() {
  // F2 closes without moving the focus, so a value still being typed has to be written to its
  // dataset first, or it could be lost.
  DataControl::commitFocused();
  close();
}

bool TFormFat_Dig_Deg::keyOfDialog(QKeyEvent* event, QWidget* focus) {
  // Keys pressed together with Shift, Ctrl or Alt are left alone, as are events other than a key
  // press.
  if (event->type() != QEvent::KeyPress || event->modifiers() != Qt::NoModifier) return false;
  switch (event->key()) {
    case Qt::Key_F2: guard([this] { BitBtn1Click(); }); return true;
    case Qt::Key_F5:
      // F5 acts on the field that has the focus: the contact search from DBEdit1, the staff search
      // from DBEdit2. In another field, or with the button disabled, the key is reported as not
      // handled.
      if (focus == DBEdit1 && SpeedButton1->isEnabled()) {
        guard([this] { SpeedButton1Click(); });
        return true;
      }
      if (focus == DBEdit2 && SpeedButton2->isEnabled()) {
        guard([this] { SpeedButton2Click(); });
        return true;
      }
      return false;
    default: return false;
  }
}

bool TFormFat_Dig_Deg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBImage1 && event->type() == QEvent::MouseButtonDblClick) {
    guard([this] { DBImage1DblClick(); });
    return true;
  }
  // Events other than the double click must go on to the base class, which has its own handling of
  // them.
  return PickerDialog::eventFilter(watched, event);
}
