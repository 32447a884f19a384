/*
 * Lists the picture rows of a shared dataset beside the picture of the current row, and lets the
 * user add, replace, delete and choose one. The grid, the image and the handlers work on the same
 * dataset, so the row current in the list is also the one that is replaced, deleted or returned.
 * Each handler that changes rows first posts a description still being typed, and stops if that
 * fails. The dataset belongs to DataModule2 and outlives the dialog, so the destructor unbinds the
 * controls from it.
 */
#include "documents/Urun_Resim.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedRoutines.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormUrun_Resim* FormUrun_Resim = nullptr;

// Descriptions and patterns alternate between the bars: six pieces make three choices.
const QString TFormUrun_Resim::kFilter =
    QStringLiteral("JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

namespace {

// Whether w is the grid or lies in it.
bool inside(const QWidget* w, const QWidget* grid) {
  // The walk up the parents makes a cell editor count as part of the grid. A null widget gives
  // false.
  for (; w; w = w->parentWidget())
    if (w == grid) return true;
  return false;
}

// The description a file gives its row: its name without the folder, as
// long as the column takes.
QString descriptionOf(Dataset& pictures, const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  // With a size of 10, "kirmizi_elma.jpg" becomes "kirmizi_el"; a size of zero or less means no
  // cut.
  const int width = pictures.field(L("Aciklama")).size();
  return width > 0 ? name.left(width) : name;
}

}  // namespace

// DataModule2 has to exist beforehand, since the initializer list binds a reference to its
// dataset. The controls are bound here, but a closed dataset is opened only in showEvent.
TFormUrun_Resim::TFormUrun_Resim(QWidget* parent)
    : PickerDialog(parent), ADOQueryUrun_Resim(DataModule2->ADOQueryUrun_Resim) {
  setObjectName(L("FormUrun_Resim"));
  setWindowTitle(L("Ürün Resimleri"));
  setFixedSize(620, 380);

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  GridColumn aciklama;
  aciklama.fieldName = L("Aciklama");
  aciklama.caption = L("Açıklama");
  aciklama.width = 215;
  aciklama.name = L("DBGrid1Aciklama");
  DBGrid1->setColumns({aciklama});
  DBGrid1->setDataset(&ADOQueryUrun_Resim);
  DBGrid1->setFixedWidth(240);
  // A double click chooses the row (as OK) rather than editing the cell;
  // typing still edits the description.
  DBGrid1->view()->setEditTriggers(DBGrid1->view()->editTriggers() & ~QAbstractItemView::DoubleClicked);
  body->addWidget(DBGrid1);

  auto* pictureColumn = new QVBoxLayout;
  DBImage1 = new DBImage(this);
  DBImage1->setObjectName(L("DBImage1"));
  DBImage1->bind(&ADOQueryUrun_Resim, L("REsim"));
  DBImage1->installEventFilter(this);
  pictureColumn->addWidget(DBImage1, 1);
  Label1 = namedLabel(this, "Label1", L("Resmi Değiştirmek İsim Resmin Üzerine Çift Tıklayın"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  pictureColumn->addWidget(Label1);
  body->addLayout(pictureColumn, 1);
  layout->addLayout(body, 1);

  auto* row = new QHBoxLayout;
  BitBtn3 = namedButton(this, "BitBtn3", L("Resim Ekle"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", L("Sil"), ButtonFocus::Takes);
  row->addWidget(BitBtn3);
  row->addWidget(BitBtn4);
  auto* buttons = new QWidget(this);
  buttons->setLayout(row);
  row->setContentsMargins(0, 0, 0, 0);
  addOkCancel(layout, buttons);
  BitBtn1->setText(L("OK"));

  setTabOrder(DBGrid1->view(), BitBtn3);
  setTabOrder(BitBtn3, BitBtn4);
  setTabOrder(BitBtn4, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  setList(DBGrid1);

  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  // Leaving the list for another control saves the description typed there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Going from a cell into its editor stays inside the grid and saves nothing. When the
    // application loses the focus, now is null, which counts as leaving.
    if (inside(old, DBGrid1) && !inside(now, DBGrid1) && ADOQueryUrun_Resim.editing()) DBGrid1->postPending();
  });
  FormUrun_Resim = this;
}

TFormUrun_Resim::~TFormUrun_Resim() {
  // Cut first: the child widgets are destroyed later, in the base class, and a focus change at
  // that point would run the lambda on a dialog already half gone.
  disconnect(qApp, nullptr, this, nullptr);
  DBImage1->bind(nullptr);
  DBGrid1->setDataset(nullptr);
  if (FormUrun_Resim == this) FormUrun_Resim = nullptr;
}

void TFormUrun_Resim::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Show events can come more than once, for instance after a hide; opening the dataset and
  // setting the focus belong to the first.
  if (shown_) return;
  shown_ = true;
  guard([this] {
    if (!ADOQueryUrun_Resim.active()) ADOQueryUrun_Resim.open();
  });
  DBGrid1->view()->setFocus();
}

QString TFormUrun_Resim::pictureFile() {
  return dialogs::openFileName(L("Resim Ekle"), QString(), kFilter).value_or(QString());
}

// The file is read before the row is appended, and a UserError from reading is held until the row
// is posted. Any other exception leaves at once, before a row is begun.
void TFormUrun_Resim::BitBtn3Click() {
  Dataset& r = ADOQueryUrun_Resim;
  if (!r.active()) r.open();
  if (r.editing() && !DBGrid1->postPending()) return;
  const QString file = pictureFile();
  QByteArray picture;
  std::exception_ptr unreadable;
  if (!file.isEmpty()) {
    try {
      picture = storedPicture(file);
    } catch (const UserError&) {
      unreadable = std::current_exception();
    }
  }
  EditScope row(r, EditScope::Append);  // the card's code and "Ürün Resim"
  // Without a file neither field is set here, so the row keeps what appending gave it.
  if (!file.isEmpty()) r.field(L("Aciklama")).setValue(descriptionOf(r, file));
  if (!picture.isEmpty()) r.field(L("REsim")).setValue(picture);
  row.post();
  // Thrown only now, so that the row is already saved; connectGuarded, which made the connection
  // to the button, receives it.
  if (unreadable) std::rethrow_exception(unreadable);
}

void TFormUrun_Resim::DBImage1DblClick() {
  Dataset& r = ADOQueryUrun_Resim;
  if (!r.active() || r.isEmpty()) return;
  if (r.editing() && !DBGrid1->postPending()) return;
  const QString file = pictureFile();
  if (file.isEmpty()) return;
  // Read first: a file that cannot be read leaves the row as it was.
  const QByteArray picture = storedPicture(file);
  // The edit begins only once the new bytes are in hand, and sets this one field, so the
  // description is untouched.
  EditScope row(r);
  r.field(L("REsim")).setValue(picture);
  row.post();
}

void TFormUrun_Resim::BitBtn4Click() {
  Dataset& r = ADOQueryUrun_Resim;
  if (!r.active()) return;
  // Typed text is posted before the question, so it stays saved when the answer is not Yes, and
  // deleteRecord meets a row that is no longer being edited.
  if (r.editing() && !DBGrid1->postPending()) return;
  if (r.isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminisiniz...?"), L("Kayıt Silme")) != dialogs::Answer::Yes)
    return;
  r.deleteRecord();
}

bool TFormUrun_Resim::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBImage1 && event->type() == QEvent::MouseButtonDblClick) {
    // The handler can throw, and an exception must not travel through Qt's event dispatch, hence
    // guard. Returning true ends the double click here.
    guard([this] { DBImage1DblClick(); });
    return true;
  }
  return PickerDialog::eventFilter(watched, event);
}

void TFormUrun_Resim::done(int result) {
  if (ADOQueryUrun_Resim.editing()) DBGrid1->postPending();
  PickerDialog::done(result);
}

QVariant TFormUrun_Resim::chosen() const {
  const Dataset& r = ADOQueryUrun_Resim;
  // Without a row the answer is an invalid QVariant rather than a key.
  if (!r.active() || r.isEmpty()) return {};
  return r.value(L("Kayit_no"));
}
