/*
 * A modal dialog that lists customers by mail-order number and hands the chosen row back through
 * its "choice" property. Typing in either name box rebuilds the list through Liste_Yenile, while a
 * customer just added is shown alone by onlyCustomer. The OK and add paths may register the
 * opener's number first and note it in registered_. Closing by accept or reject runs through done,
 * which builds the result from the current row and lets registered_ override that row's number.
 * Both list builders clear registered_, so it must be set after the list is loaded.
 */
#include "payments/Mail_Order_Bildirim.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Mail_Order_Num.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

// Every customer column beside its number and the number's last use.
const char* const kColumns =
    "Select Musteri.*,Mail_Order_Num.Mail_Order_Num,Mail_Order_Num.Son_Kll_Tar\n";

// What an opener reads of the chosen row.
const char* const kChoice[] = {"Musteri_No", "Cari_Kod", "Ad",          "Soyad",    "Adres1",
                               "Adres2",     "Semt",     "Ilce",        "Il",       "Posta_Kod",
                               "Tel",        "Vergi_Daire", "Vergi_no", "Mail_Order_Num", "Son_Kll_Tar"};

}  // namespace

TFormMail_Order_Bildirim::TFormMail_Order_Bildirim(QWidget* parent)
    : QDialog(parent), list_(std::make_unique<Dataset>()), ADOQueryMail_Musteri(*list_) {
  setObjectName(L("FormMail_Order_Bildirim"));
  setWindowTitle(L("Mail Order Bildirim"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  resize(783, 541);

  ADOQueryMail_Musteri.name = L("ADOQueryMail_Musteri");
  // The window can be built without the data module; its dataset then simply gets no connection
  // here.
  if (DataModule1) ADOQueryMail_Musteri.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  Label1 = namedLabel(this, "Label1", QString());
  QFont big = Label1->font();
  big.setPixelSize(24);
  big.setBold(true);
  Label1->setFont(big);
  Label1->setStyleSheet(L("color: red"));
  layout->addWidget(Label1);

  auto* boxes = new QHBoxLayout;
  auto* adLabel = new QLabel(L("Ad"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  adLabel->setBuddy(Edit1);
  auto* soyadLabel = new QLabel(L("Soyad"), this);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  soyadLabel->setBuddy(Edit2);
  boxes->addWidget(adLabel);
  boxes->addWidget(Edit1, 1);
  boxes->addWidget(soyadLabel);
  boxes->addWidget(Edit2, 1);
  layout->addLayout(boxes);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns;
  for (const auto& [field, caption, width] : {std::tuple{"Musteri_No", "Müşteri No", 149}, std::tuple{"Ad", "Ad", 208},
                                              std::tuple{"Soyad", "Soyad", 192},
                                              std::tuple{"Mail_Order_Num", "Numara", 174}}) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.name = L("DBGrid1") + c.fieldName;
    columns << c;
  }
  DBGrid1->setColumns(columns);
  QFont bold = DBGrid1->view()->horizontalHeader()->font();
  bold.setBold(true);
  DBGrid1->view()->horizontalHeader()->setFont(bold);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setDataset(&ADOQueryMail_Musteri);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Müşteri Ekle (F8)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Bilgileri Göster(F5)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("İptal"));
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4, BitBtn3}) {
    // Buttons in a QDialog are auto-default, so Enter in a name box could press one of them;
    // switching this off leaves Enter without that effect.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, DBGrid1->view());
  // Key events go to the widget with the focus, so F5 and F8 work everywhere only if each control
  // that can hold it is filtered, the grid's inner view included.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, DBGrid1->view(), BitBtn1, BitBtn2, BitBtn4, BitBtn3})
    w->installEventFilter(this);

  // textChanged also fires when code sets the text, so a box filled by the opener loads the list
  // just as typing does.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { boxChanged(Edit1); });
  connect(Edit2, &QLineEdit::textChanged, this, [this] { boxChanged(Edit2); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] {
    if (ADOQueryMail_Musteri.active() && !ADOQueryMail_Musteri.isEmpty()) accept();
  });
}

TFormMail_Order_Bildirim::~TFormMail_Order_Bildirim() {
  // The child widgets outlive this class's own members, since the QWidget base destroys them
  // later. The boxes are cut off so that no late signal reaches a half-destroyed dialog, and the
  // grid lets go of the dataset before list_ deletes it.
  Edit1->disconnect(this);
  Edit2->disconnect(this);
  DBGrid1->setDataset(nullptr);
}

void TFormMail_Order_Bildirim::boxChanged(QLineEdit* box) {
  // Capitals the Turkish way (i to İ, ı to I); the box given the new text
  // comes back here and rebuilds the list once.
  const QString upper = turkish::toUpper(box->text());
  if (upper != box->text()) {
    box->setText(upper);
    box->setCursorPosition(int(upper.size()));
    return;
  }
  guard([this] { Liste_Yenile(); });
}

// The inner join drops customers without a number and repeats a customer once for each number he
// has. An empty box adds no condition, so with both boxes cleared every registered number is
// listed.
void TFormMail_Order_Bildirim::Liste_Yenile() {
  QString sql = L(kColumns) + L("From Musteri Join Mail_Order_Num On Musteri.Musteri_No=Mail_Order_Num.Musteri_No\n"
                                "Where Mail_Order_Num.Mail_Order_Num<>''");
  SqlParams params;
  if (!Edit1->text().isEmpty()) {
    sql += L("\nand Musteri.Ad like :Ad ESCAPE '!'");
    params.append({L("Ad"), Dialect::likePrefix(Edit1->text())});
  }
  if (!Edit2->text().isEmpty()) {
    sql += L("\nand Musteri.Soyad like :Soyad ESCAPE '!'");
    params.append({L("Soyad"), Dialect::likePrefix(Edit2->text())});
  }
  sql += L("\nOrder By ") + Dialect::orderKey(L("Musteri.Ad")) + L(",Mail_Order_Num.Mail_Order_Num");
  // The noted number belongs to a row of the former list; kept, done would report it for whichever
  // row is chosen next.
  registered_.clear();
  ADOQueryMail_Musteri.close();
  ADOQueryMail_Musteri.setSql(sql);
  for (const auto& p : params) ADOQueryMail_Musteri.setParam(p.first, p.second);
  ADOQueryMail_Musteri.open();
}

// The left join keeps a customer who has no number at all, which happens when BitBtn2Click could
// not register one for a new customer.
void TFormMail_Order_Bildirim::onlyCustomer(const QString& musteriNo, const QString& numara) {
  registered_.clear();
  ADOQueryMail_Musteri.close();
  ADOQueryMail_Musteri.setSql(L(kColumns) +
                              L("From Musteri Left Join Mail_Order_Num On Musteri.Musteri_No=Mail_Order_Num.Musteri_No\n"
                                "Where Musteri.Musteri_No=:Musteri_No\nOrder By Mail_Order_Num.Mail_Order_Num"));
  ADOQueryMail_Musteri.setParam(L("Musteri_No"), musteriNo);
  ADOQueryMail_Musteri.open();
  if (!numara.isEmpty()) ADOQueryMail_Musteri.locate(L("Mail_Order_Num"), numara);
}

// False covers no current row, a row without a customer number and a number that Mail_Order_Kaydet
// did not write. In these cases registered_ stays as it was, and done then reports the number of
// the row itself.
bool TFormMail_Order_Bildirim::Numara_Kaydet() {
  if (!ADOQueryMail_Musteri.active() || ADOQueryMail_Musteri.isEmpty()) return false;
  const QString musteri = textOf(ADOQueryMail_Musteri, L("Musteri_No"));
  if (musteri.isEmpty() || !Mail_Order_Kaydet(musteri, Mail_Order_Numarasi)) return false;
  registered_ = Mail_Order_Numarasi.trimmed();
  return true;
}

void TFormMail_Order_Bildirim::BitBtn1Click() {
  // Nothing listed, nothing to confirm: OK closes as a cancel.
  if (!ADOQueryMail_Musteri.active() || ADOQueryMail_Musteri.isEmpty()) {
    reject();
    return;
  }
  // The result is not needed: the customer is confirmed either way, and registered_ tells done
  // whether a number was written.
  Numara_Kaydet();
  accept();
}

void TFormMail_Order_Bildirim::BitBtn2Click() {
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Yeni");
  r.askedBy = L("Müşteri Ekle");
  // The first name decides: without it the card starts blank even if a surname is known. "ALI" and
  // "CAN" propose the customer number "ALICAN".
  if (!Mail_Order_Adi.isEmpty()) {
    r.extra.insert(L("Ad"), Mail_Order_Adi);
    r.extra.insert(L("Soyad"), Mail_Order_Soyadi);
    r.extra.insert(L("Musteri_No"), QString(Mail_Order_Adi + Mail_Order_Soyadi));
  }
  QVariant saved;
  // A card given up saved no customer to register the number for.
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  const QString no = saved.toMap().value(L("Musteri_No")).toString();
  if (no.isEmpty()) return;
  // An empty text here means nothing was registered; onlyCustomer then skips its search for the
  // number.
  const QString numara = Mail_Order_Kaydet(no, Mail_Order_Numarasi) ? Mail_Order_Numarasi.trimmed() : QString();
  onlyCustomer(no, numara);
  if (ADOQueryMail_Musteri.isEmpty()) return;
  // Set only now, because onlyCustomer clears it while loading the list.
  registered_ = numara;
  accept();
}

void TFormMail_Order_Bildirim::BitBtn4Click() {
  if (!ADOQueryMail_Musteri.active() || ADOQueryMail_Musteri.isEmpty()) return;
  const QString no = textOf(ADOQueryMail_Musteri, L("Musteri_No"));
  if (no.isEmpty()) return;
  // Read before the card opens, since the list is loaded again afterwards and the current row is
  // lost.
  const QString numara = textOf(ADOQueryMail_Musteri, L("Mail_Order_Num"));
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = no;
  r.extra.insert(L("keyField"), L("Musteri_No"));
  r.askedBy = L("Bilgileri Göster");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  // The card may have renumbered the customer; its numbers follow it.
  const QString now = saved.toMap().value(L("Musteri_No")).toString();
  Liste_Yenile();
  // Both fields are needed to find the row: a customer with two numbers has two rows, and the
  // customer number alone could land on the other one. The name boxes still filter, so a customer
  // renamed in the card may no longer be listed.
  ADOQueryMail_Musteri.locate(QStringLiteral("Musteri_No;Mail_Order_Num"),
                              QVariantList{now.isEmpty() ? no : now, numara});
}

// The result must be stored before QDialog::done, which ends the modal run and lets the opener
// continue. A cancel, or an accept with no row, stores an invalid QVariant, so no earlier choice
// remains.
void TFormMail_Order_Bildirim::done(int result) {
  QVariant choice;
  if (result == QDialog::Accepted && ADOQueryMail_Musteri.active() && !ADOQueryMail_Musteri.isEmpty()) {
    QVariantMap row;
    for (const char* name : kChoice) row.insert(L(name), valueOf(ADOQueryMail_Musteri, L(name)));
    if (!registered_.isEmpty()) {
      row.insert(L("Mail_Order_Num"), registered_);
      // The date read from the row is the last use of the number it was listed with, so it is
      // blanked when another number takes that place.
      row.insert(L("Son_Kll_Tar"), QVariant());
    }
    choice = row;
  }
  setProperty("choice", choice);
  QDialog::done(result);
}

// Returning true keeps the key from the focused widget. Down moves from a name box into the list,
// but inside the grid it passes through and moves the row as usual.
bool TFormMail_Order_Bildirim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F8:
      guard([this] { BitBtn2Click(); });
      return true;
    case Qt::Key_F5:
      guard([this] { BitBtn4Click(); });
      return true;
    case Qt::Key_Down:
      if (watched == Edit1 || watched == Edit2) {
        DBGrid1->view()->setFocus();
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormMail_Order_Bildirim::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Centres the dialog on the opener's top-level window. At 783 by 541 its own centre is (391,
  // 270), so a parent frame centred on (960, 540) puts the corner at (569, 270).
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  // With a first name already filled in the list is the next thing to use, so the focus goes
  // there.
  if (Edit1->text().isEmpty())
    Edit1->setFocus();
  else
    DBGrid1->view()->setFocus();
}
