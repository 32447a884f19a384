#include "shell/FirmaSec.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "data/Balmo_Language.h"
#include "data/Globals.h"

TFormFirmaSec* FormFirmaSec = nullptr;

namespace {
constexpr int kDesignedWidth = 213;
}

TFormFirmaSec::TFormFirmaSec(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormFirmaSec"));
  setWindowTitle(QStringLiteral("Firma Seç"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(kDesignedWidth, 365);
  FormFirmaSec = this;

  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("FİRMA SEÇ"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&DataModule1->ADOQuerySirket_Listesi);
  DBGrid1->setColumns({GridColumn{QStringLiteral("Unvani"), QStringLiteral("Ünvanı")}});
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(DBGrid1, 1);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->setFont(bold);
  Label2->setStyleSheet(QStringLiteral("color: red;"));
  layout->addWidget(Label2);

  BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
  BitBtnIptal = new QPushButton(QStringLiteral("İptal"), this);
  BitBtnGuncelle = new QPushButton(QStringLiteral("Bilgileri Güncelle"), this);
  for (QPushButton* b : {BitBtnOK, BitBtnIptal, BitBtnGuncelle}) {
    b->setAutoDefault(false);
    layout->addWidget(b);
  }
  // "OK" closes with OK as it stands, also on an empty list: the connection
  // step then says it cannot connect.
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connectGuarded(BitBtnIptal, &QPushButton::clicked, this, [this] { BitBtnIptalClick(); });
  connectGuarded(BitBtnGuncelle, &QPushButton::clicked, this, [this] { BitBtnGuncelleClick(); });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] {
    showChosenCompany();
    acceptIfChosen();
  });
  connect(DBGrid1->view(), &QAbstractItemView::clicked, this, [this] { showChosenCompany(); });
  if (auto* sel = DBGrid1->view()->selectionModel())
    connect(sel, &QItemSelectionModel::currentChanged, this, [this] { showChosenCompany(); });
  fitTitles();
}

TFormFirmaSec::~TFormFirmaSec() {
  if (FormFirmaSec == this) FormFirmaSec = nullptr;
}

void TFormFirmaSec::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guard([this] { FormShow(); });
}

void TFormFirmaSec::FormShow() {
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  if (!list.active()) list.open();
  fitTitles();
  DBGrid1->view()->setFocus();
  showChosenCompany();
}

// Widens the window until the widest title fits its row (up to three
// quarters of the screen; beyond that titles wrap onto further lines), and
// keeps it centred where it stood.
void TFormFirmaSec::fitTitles() {
  QTableView* view = DBGrid1->view();
  const int column = DBGrid1->columnOf(QStringLiteral("Unvani"));
  const QAbstractItemModel* model = DBGrid1->model();
  if (column < 0) return;
  const QFontMetrics metrics(view->font());
  const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
  int widest = QFontMetrics(view->horizontalHeader()->font())
                   .horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) +
               margin;
  for (int row = 0; row < model->rowCount(); ++row)
    widest = qMax(widest, metrics.horizontalAdvance(model->index(row, column).data().toString()) + margin);
  // Room for the scroll bar of a list longer than the window, and for the
  // frames and margins beside the rows.
  widest += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
  const QMargins m = layout()->contentsMargins();
  const int around = m.left() + m.right() + 2 * view->frameWidth();
  const QScreen* screen = this->screen();
  const int most = screen ? screen->availableGeometry().width() * 3 / 4 : 1024;
  const int wanted = qBound(kDesignedWidth, widest + around, qMax(kDesignedWidth, most));
  view->setWordWrap(widest + around > wanted);
  if (view->wordWrap()) view->resizeRowsToContents();
  if (wanted == width()) return;
  const QPoint centre = geometry().center();
  resize(wanted, height());
  if (isVisible()) move(centre.x() - wanted / 2, y());
}

// The row the grid stands on. The selection model says that the current row
// changed before the list has moved to it, so the title is read from the
// grid's row rather than from the list's current record.
void TFormFirmaSec::showChosenCompany() {
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  QString unvani;
  if (list.active() && !list.isEmpty()) {
    const QModelIndex at = DBGrid1->view()->currentIndex();
    const int column = DBGrid1->columnOf(QStringLiteral("Unvani"));
    if (at.isValid() && column >= 0 && DBGrid1->datasetRow(at.row()) >= 0)
      unvani = DBGrid1->model()->index(at.row(), column).data().toString();
    else
      unvani = list.field(QStringLiteral("Unvani")).asString();
  }
  Label2->setText(kTextChosenCompany + unvani);
}

bool TFormFirmaSec::selectCompany(const QString& unvani) {
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  if (!list.active()) list.open();
  const bool found = list.locate(QStringLiteral("Unvani"), unvani);
  showChosenCompany();
  return found;
}

void TFormFirmaSec::acceptIfChosen() {
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  if (list.active() && !list.isEmpty()) accept();
}

void TFormFirmaSec::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    showChosenCompany();
    acceptIfChosen();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormFirmaSec::BitBtnIptalClick() {
  reject();
  DataModule1->ADOZNT.close();
  DataModule1->ADOZNTRapor.close();
}

// The chosen company's database is brought up to date once its password has
// been accepted, never before: here the request is only noted.
void TFormFirmaSec::BitBtnGuncelleClick() {
  Veritabani_Guncellenecek = QStringLiteral("EVET");
  Dataset& list = DataModule1->ADOQuerySirket_Listesi;
  const QString unvani = list.active() && !list.isEmpty() ? list.field(QStringLiteral("Unvani")).asString() : QString();
  Label2->setText(unvani + QStringLiteral(" Bilgileri Şifre Girişinden Sonra Güncellenecek"));
}
