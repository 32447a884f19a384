/*
 * Searches the customers' addresses by prefix and hands back the one picked, or the current
 * customer's own card instead. Typing in a search edit runs Ara, which reopens the dialog's own
 * query behind the grid. Opening or scrolling that query makes ADOQueryAdresAfterScroll move the
 * shared TableMusteri and TableAdres to the same record, and the two panels on the right show
 * those shared datasets. Etiketler renames the captions to suit the customer's type. On closing,
 * done and chosen read the result from the shared rows, so these have to match the list by then.
 */
#include "documents/Adres_Ara.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

// The dialog built last; its destructor clears the pointer.
TFormAdres_Ara* FormAdres_Ara = nullptr;

namespace {

// An edit that only shows its field.
class ShownEdit : public DBEdit {
 public:
  explicit ShownEdit(QWidget* parent) : DBEdit(parent) {}

 protected:
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// The four columns the search edits look in, in the edits' order.
const char* const kSearchFields[] = {"Adres_Tip", "Adres1", "Adres2", "Adres3"};

// The hidden Label25 serves as a switch. While it holds this text the search stays with the
// current customer; any other text opens it to all customers.
const QString kDesignedMode = QStringLiteral("Label25");

// Both are the data module's shared datasets, so moving them here changes the current row for
// everything else that uses them.
Dataset& customers() { return DataModule2->TableMusteri; }
Dataset& addresses() { return DataModule2->TableAdres; }

// Any setting other than "0", a blank one included, means that customers are fetched one at a time
// through Musteri_Bul.
bool singleRowCustomers() { return setting(QStringLiteral("Musteri_Yuzde")).trimmed() != QStringLiteral("0"); }

}  // namespace

// The type in Firma decides what the address lines are called; for the three types listed, the
// Semt field is captioned EMail. The match is exact, and an empty or other type gets the plain
// captions.
AddressLabels addressLabelsFor(const QString& firma) {
  if (firma == L("ÜNİVERSİTE")) return {L("Fakülte"), L("Bölüm"), L("Öğr. Grv."), L("EMail")};
  if (firma == L("KURUM")) return {L("Kurum Adı"), L("Birim"), L("Kişi Adı"), L("EMail")};
  if (firma == L("ÖZEL SEKTÖR")) return {L("Sektör"), L("Şirketin Adı"), L("Kişi Adı"), L("EMail")};
  return {L("Adres1"), L("Adres2"), L("İlgili"), L("Semt")};
}

// ADOQueryAdres is initialised from *adres_, and members are initialised in the order of their
// declaration, so adres_ has to be declared first.
TFormAdres_Ara::TFormAdres_Ara(QWidget* parent)
    : PickerDialog(parent), adres_(std::make_unique<Dataset>()), ADOQueryAdres(*adres_) {
  setObjectName(L("FormAdres_Ara"));
  setWindowTitle(L("Adres Ara"));
  setFixedSize(1080, 600);

  ADOQueryAdres.name = L("ADOQueryAdres");
  if (DataModule1) ADOQueryAdres.setConnection(&DataModule1->ADOZNT);

  Label25 = namedLabel(this, "Label25", kDesignedMode);
  Label25->hide();

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* search = new QGridLayout;
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
  const char* const captions[] = {"Tip", "Adres1", "Adres2", "İlgili"};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = namedLabel(this, QStringLiteral("Label%1").arg(i + 1).toLatin1().constData(), L(captions[i]));
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    (*labels[i])->setBuddy(*edits[i]);
    search->addWidget(*labels[i], 0, i);
    search->addWidget(*edits[i], 1, i);
  }
  left->addLayout(search);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns(4);
  const int widths[] = {90, 140, 140, 110};
  for (int i = 0; i < 4; ++i) {
    columns[i].fieldName = L(kSearchFields[i]);
    columns[i].caption = L(captions[i]);
    columns[i].width = widths[i];
    // Etiketler finds a column by this name, the grid's name followed by the field's, so both
    // places have to build it alike.
    columns[i].name = L("DBGrid1") + columns[i].fieldName;
  }
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(&ADOQueryAdres);
  left->addWidget(DBGrid1, 1);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  // "Adres Bilgisi": the shared address, shown only.
  GroupBox1 = new QGroupBox(L("Adres Bilgisi"), this);
  GroupBox1->setObjectName(L("GroupBox1"));
  auto* details = new QGridLayout(GroupBox1);
  // Adds one label and one edit bound to the shared address. The edit is returned and the label
  // goes out through the reference. The grid has four columns in label and edit pairs, so a span
  // of 3 stretches an edit from column 1 to the right edge.
  const auto detail = [this, details](int row, int column, const char* labelName, const char* caption,
                                      const char* editName, const char* field, QLabel*& label, int span = 1) {
    label = namedLabel(this, labelName, L(caption));
    auto* edit = new ShownEdit(this);
    edit->setObjectName(L(editName));
    edit->bind(&addresses(), L(field));
    label->setBuddy(edit);
    details->addWidget(label, row, column);
    details->addWidget(edit, row, column + 1, 1, span);
    return edit;
  };
  // Type and phone, the three lines across, then two fields to a line.
  DBEdit1 = detail(0, 0, "Label5", "Tip", "DBEdit1", "Adres_Tip", Label5);
  DBEdit10 = detail(0, 2, "Label14", "Telefon", "DBEdit10", "Tel", Label14);
  DBEdit2 = detail(1, 0, "Label6", "Adres1", "DBEdit2", "Adres1", Label6, 3);
  DBEdit3 = detail(2, 0, "Label7", "Adres2", "DBEdit3", "Adres2", Label7, 3);
  DBEdit4 = detail(3, 0, "Label8", "İlgili", "DBEdit4", "Adres3", Label8, 3);
  DBEdit5 = detail(4, 0, "Label9", "Semt", "DBEdit5", "Semt", Label9);
  DBEdit6 = detail(4, 2, "Label10", "Posta Kodu", "DBEdit6", "Posta_Kod", Label10);
  DBEdit7 = detail(5, 0, "Label11", "İlçe", "DBEdit7", "Ilce", Label11);
  DBEdit8 = detail(5, 2, "Label12", "İl", "DBEdit8", "Il", Label12);
  DBEdit9 = detail(6, 0, "Label13", "Ülke", "DBEdit9", "Ulke", Label13);
  DBEdit11 = detail(6, 2, "Label15", "Fax", "DBEdit11", "Fax", Label15);
  auto* flags = new QHBoxLayout;
  DBCheckBox** boxes[] = {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3};
  const char* const boxCaptions[] = {"Ev", "Posta", "İş"};
  const char* const boxFields[] = {"Ev", "Posta", "Is_Adres"};
  for (int i = 0; i < 3; ++i) {
    *boxes[i] = new DBCheckBox(L(boxCaptions[i]), this);
    (*boxes[i])->setObjectName(QStringLiteral("DBCheckBox%1").arg(i + 1));
    (*boxes[i])->bind(&addresses(), L(boxFields[i]));
    // Shown only: neither a click nor the keyboard reaches it.
    (*boxes[i])->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*boxes[i])->setFocusPolicy(Qt::NoFocus);
    flags->addWidget(*boxes[i]);
  }
  flags->addStretch();
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&addresses());
  // The buttons from Append on are hidden, which leaves those ahead of it in the enum. They move
  // TableAdres without moving the list, so the two can differ until done brings them together
  // again.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  flags->addWidget(DBNavigator1);
  details->addLayout(flags, 7, 0, 1, 4);
  details->setColumnMinimumWidth(0, 90);
  details->setColumnStretch(1, 1);
  details->setColumnStretch(3, 1);
  right->addWidget(GroupBox1);

  // "Fatura Adresi": the customer's card, shown only.
  GroupBox2 = new QGroupBox(L("Fatura Adresi"), this);
  GroupBox2->setObjectName(L("GroupBox2"));
  auto* own = new QGridLayout(GroupBox2);
  DBEdit** ownEdits[] = {&DBEdit12, &DBEdit13, &DBEdit14, &DBEdit15, &DBEdit16, &DBEdit17,
                         &DBEdit18, &DBEdit19, &DBEdit20, &DBEdit21, &DBEdit22, &DBEdit23};
  const char* const ownFields[] = {"Ad",   "Soyad", "Firma",       "Adres1",   "Adres2", "Semt",
                                   "Ilce", "Il",    "Vergi_Daire", "Vergi_no", "Tel",    "Mus_Fax"};
  const char* const ownCaptions[] = {"Ad",   "Soyad", "Firma",         "Adres1",   "Adres2",  "Semt",
                                     "İlçe", "İl",    "Vergi Dairesi", "Vergi No", "Telefon", "Fax"};
  // Two to a line: name and surname, type, the address lines, district and
  // town, city, tax office and number, phone and fax.
  const int places[][3] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {4, 0, 1},
                           {4, 1, 1}, {5, 0, 2}, {6, 0, 1}, {6, 1, 1}, {7, 0, 1}, {7, 1, 1}};
  // The four arrays run in step, and places holds row, column and span. For i = 3 the edit is
  // DBEdit15, bound to Adres1, in row 2 across both columns. These edits have no labels, so the
  // caption appears as tooltip and placeholder.
  for (int i = 0; i < 12; ++i) {
    auto* edit = new ShownEdit(this);
    edit->setObjectName(QStringLiteral("DBEdit%1").arg(12 + i));
    edit->bind(&customers(), L(ownFields[i]));
    edit->setToolTip(L(ownCaptions[i]));
    edit->setPlaceholderText(L(ownCaptions[i]));
    own->addWidget(edit, places[i][0], places[i][1], 1, places[i][2]);
    *ownEdits[i] = edit;
  }
  right->addWidget(GroupBox2);
  right->addStretch();

  BitBtn3 = namedButton(this, "BitBtn3", L("Fatura Adresini Al"), ButtonFocus::Takes);
  // 4 is neither Accepted nor Rejected, so done and the caller can tell the customer's card from a
  // picked address.
  connect(BitBtn3, &QPushButton::clicked, this, [this] { done(4); });
  addOkCancel(right, BitBtn3);
  BitBtn1->setText(L("OK"));
  layout->addLayout(right);
  GroupBox1->setFixedWidth(500);
  GroupBox2->setFixedWidth(500);

  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, DBGrid1->view());
  setTabOrder(DBGrid1->view(), BitBtn3);
  setTabOrder(BitBtn3, BitBtn1);
  setList(DBGrid1);

  // Each change of text runs a new query on that edit's column alone; what stands in the other
  // three edits is not combined with it.
  for (int i = 0; i < 4; ++i)
    connect(*edits[i], &QLineEdit::textChanged, this,
            [this, i](const QString& text) { guard([&] { Ara(L(kSearchFields[i]), text); }); });
  // Opened is followed as well as Scrolled, so the panels show the row a new search lands on
  // before the user moves in the list.
  listener_ = ADOQueryAdres.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Scrolled) guard([this] { ADOQueryAdresAfterScroll(); });
  });
  guard([this] { Etiketler(); });
  FormAdres_Ara = this;
}

// The child widgets are destroyed by the base class, after this class's members are gone. The
// listener, the edits' signals and the grid's dataset are therefore detached first, or they could
// still reach the freed query.
TFormAdres_Ara::~TFormAdres_Ara() {
  ADOQueryAdres.removeListener(listener_);
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->disconnect(this);
  DBGrid1->setDataset(nullptr);
  // A dialog opened later may have taken over the pointer, which then has to stay.
  if (FormAdres_Ara == this) FormAdres_Ara = nullptr;
}

bool TFormAdres_Ara::allCustomers() const { return Label25->text() != kDesignedMode; }

// Empty when the shared dataset is closed or has no row.
QString TFormAdres_Ara::customerNumber() const {
  const Dataset& m = customers();
  if (!m.active() || m.isEmpty()) return {};
  return m.value(L("Musteri_No")).toString();
}

// Runs at construction and again when the list leads to another customer. Without a current
// customer the type is empty and the plain captions are used.
void TFormAdres_Ara::Etiketler() {
  const Dataset& m = customers();
  const QString firma = m.active() && !m.isEmpty() ? m.value(L("Firma")).toString() : QString();
  const AddressLabels l = addressLabelsFor(firma);
  const QString texts[] = {l.line1, l.line2, l.related};
  QLabel* searchLabels[] = {Label2, Label3, Label4};
  QLabel* detailLabels[] = {Label6, Label7, Label8};
  for (int i = 0; i < 3; ++i) {
    searchLabels[i]->setText(texts[i]);
    detailLabels[i]->setText(texts[i]);
    // Index i + 1 skips Adres_Tip, whose caption "Tip" is the same for every type.
    DBGrid1->setColumnCaption(L("DBGrid1") + L(kSearchFields[i + 1]), texts[i]);
  }
  Label9->setText(l.district);
}

// The field name goes into the SQL text itself, so it must be a column of Adres, as those in
// kSearchFields are; the typed text goes in as a parameter. The join with Musteri leaves out
// addresses that belong to no customer. An empty text drops the Like condition and lists
// everything, sorted by that field.
void TFormAdres_Ara::Ara(const QString& field, const QString& text) {
  QString sql = L("Select Adres.* From Adres,Musteri\nWhere Musteri.Musteri_No=Adres.Musteri_no");
  QVariantHash params;
  if (!allCustomers()) {
    sql += L("\nand Adres.Musteri_No=:Musteri_No");
    params.insert(L("Musteri_No"), customerNumber());
  }
  if (!text.isEmpty()) {
    sql += L("\nAnd Adres.%1 like :Metin escape '!'").arg(field);
    params.insert(L("Metin"), Dialect::likePrefix(text));
  }
  sql += L("\nOrder By Adres.%1").arg(field);
  ADOQueryAdres.close();
  ADOQueryAdres.setSql(sql);
  // Parameters are set after setSql, once the text that names them is in place.
  for (auto it = params.cbegin(); it != params.cend(); ++it) ADOQueryAdres.setParam(it.key(), it.value());
  ADOQueryAdres.open();
}

// Brings the shared customer and then the shared address to the list's row. The following_ flag
// turns away a nested call while those datasets are being moved.
void TFormAdres_Ara::ADOQueryAdresAfterScroll() {
  if (following_ || !ADOQueryAdres.active() || ADOQueryAdres.isEmpty()) return;
  following_ = true;
  // Clears the flag on every way out, an exception included; otherwise the panels would stop
  // following the list for good.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{following_};
  Dataset& m = customers();
  const QString number = ADOQueryAdres.value(L("Musteri_no")).toString();
  if (!m.active() || m.isEmpty() || customerNumber() != number) {
    if (singleRowCustomers()) {
      DataModule2->Musteri_Bul(number, false, L("Musteri_No"));
    } else {
      if (!m.active()) DataModule2->findAllCustomers(false);
      // A customer missing from the rows already loaded is looked for once more after a fresh
      // read.
      if (!m.locate(L("Musteri_No"), number)) {
        DataModule2->findAllCustomers(false);
        m.locate(L("Musteri_No"), number);
      }
    }
    Etiketler();
  }
  Dataset& a = addresses();
  if (!a.active()) a.open();
  a.locate(L("Kayit_no"), ADOQueryAdres.value(L("Kayit_no")));
}

// The first search waits for the first showing, because whoever opens the dialog can set Label25
// only after the constructor. With all customers the list stays empty until something is typed.
void TFormAdres_Ara::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  Edit1->setFocus();
  if (!allCustomers()) guard([this] { Ara(L("Adres1"), QString()); });
}

void TFormAdres_Ara::done(int result) {
  // The customer's card is stored as the choice here, and QDialog::done is called directly,
  // passing over PickerDialog's own handling of a picked row.
  if (result == 4) {
    const Dataset& m = customers();
    setProperty("choice", m.active() && !m.isEmpty() ? rowAsChoice(m) : QVariant());
    QDialog::done(result);
    return;
  }
  // The shared address follows the list before it is handed back.
  if (result == QDialog::Accepted) guard([this] { ADOQueryAdresAfterScroll(); });
  PickerDialog::done(result);
}

// The row comes from the shared address, not from the list, and only if both stand on the same
// Kayit_no. If the shared dataset did not reach the list's row, nothing is returned rather than
// another address.
QVariant TFormAdres_Ara::chosen() const {
  if (!ADOQueryAdres.active() || ADOQueryAdres.isEmpty()) return {};
  const Dataset& a = addresses();
  if (!a.active() || a.isEmpty() ||
      a.value(L("Kayit_no")).toLongLong() != ADOQueryAdres.value(L("Kayit_no")).toLongLong())
    return {};
  QVariantMap row = rowAsChoice(a).toMap();
  // Sets Musteri_No from the shared customer, replacing a value the row may already hold under
  // that key.
  row.insert(L("Musteri_No"), customerNumber());
  return row;
}
