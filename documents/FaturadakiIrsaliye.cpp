/*
 * Lists the documents another document was built from, either delivery notes or orders, and shows
 * the lines of the selected one in a separate window. The constructor builds an empty grid;
 * listFor then picks the visible columns and the statement, binds the document's number and opens
 * the dataset. BitBtn1Click reads the current row of that dataset and either refills a details
 * window that is already open or asks for a new one. The window is remembered in details_, so that
 * it closes together with this list.
 */
#include "documents/FaturadakiIrsaliye.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// The same name is used to find, raise and open the details window; if these differed, an open
// window would be missed and a second one would appear.
const char* const kDetails = "TFormFat_Ara_Det";
// The parameter is called Kayit_No but is compared with Islem_No, so it takes the number of the
// document, not that of a line.
const char* const kLines = "Select * From Satis_Alt Where Islem_No=:Kayit_No Order By Sira_Numarasi NULLS FIRST";

}  // namespace

TFormFaturadakiIrsaliye::TFormFaturadakiIrsaliye(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormFaturadakiIrsaliye"));
  setWindowTitle(L("Faturadaki İrsaliyeler"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  QueryFAturakiIrsaliye.name = L("QueryFAturakiIrsaliye");
  if (DataModule1) QueryFAturakiIrsaliye.setConnection(&DataModule1->ADOZNT);
  QueryFAturakiIrsaliye.field(L("Genel_Toplam")).displayFormat = Fiyat_Formati;

  dxDBGrid1Band = new QLabel(L("FATURADAKİ İRSALİYELER"), this);
  dxDBGrid1Band->setObjectName(L("dxDBGrid1Band"));
  dxDBGrid1Band->setAlignment(Qt::AlignCenter);
  dxDBGrid1Band->setFrameShape(QFrame::Panel);
  dxDBGrid1Band->setFrameShadow(QFrame::Raised);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  // The filter sits on the inner view, the object that eventFilter compares with.
  dxDBGrid1->view()->installEventFilter(this);
  // With 0 as the number this sets the delivery-note columns and returns before anything is
  // queried.
  listFor(0, false);
  dxDBGrid1->setDataset(&QueryFAturakiIrsaliye);

  BitBtn1 = namedButton(this, "BitBtn1", L("Detay Göster"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Tamam"));
  BitBtn3 = namedButton(this, "BitBtn3", L("İptal"));
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(0);
  layout->addWidget(dxDBGrid1Band);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 6, 0, 0);
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  resize(640, 360);
}

// The dataset is a member and is destroyed before the QDialog base deletes its child widgets, so
// the grid has to let go of it here. details_ is a QPointer and reads as null if the details
// window has already been deleted.
TFormFaturadakiIrsaliye::~TFormFaturadakiIrsaliye() {
  if (details_) details_->close();
  dxDBGrid1->setDataset(nullptr);
}

void TFormFaturadakiIrsaliye::setBandCaption(const QString& caption) { dxDBGrid1Band->setText(caption); }

// Both modes declare the same six columns and switch the visibility of the two date and number
// pairs, so Genel_Toplam and Islem_Turu stay in view. A number of 0 or less changes the columns
// and leaves the dataset as it is.
void TFormFaturadakiIrsaliye::listFor(qint64 kayitNo, bool orders) {
  const auto col = [](const char* field, const char* caption, int width, bool visible, const char* format = "") {
    GridColumn c{L(field), L(caption), width, L(format)};
    c.visible = visible;
    c.name = L("dxDBGrid1") + L(field);
    return c;
  };
  dxDBGrid1->setColumns({
      col("Sip_Tar", "Sipariş Tarihi", 115, orders, "dd.mm.yyyy"),
      col("Sip_No", "Sipariş No", 100, orders),
      col("Irsaliye_Tarih", "İrsaliye Tarihi", 115, !orders, "dd.mm.yyyy"),
      col("Irsaliye_No", "İrsaliye No", 100, !orders),
      col("Genel_Toplam", "Genel Toplam", 120, true),
      col("Islem_Turu", "İşlem Türü", 190, true),
  });
  if (kayitNo <= 0) return;
  QueryFAturakiIrsaliye.close();
  // A line fulfilled first in, first out from several order lines names the
  // last in Iade_Kayit_No and every one of them in Siparis_Karsilama.
  Connection* c = QueryFAturakiIrsaliye.connection();
  // This flag decides both the extra condition in the statement and the binding of Fatura_No
  // below; the two must agree, since the placeholder exists only in the longer text.
  const bool paylar = orders && c && c->hasTable(L("Siparis_Karsilama"));
  QueryFAturakiIrsaliye.setSql(
      orders ? QString(L("Select Satis_Islem.Kayit_No,Satis_Islem.Irsaliye_No,Satis_Islem.Irsaliye_Tarih,Sip_Tar,Sip_No,"
                 "Genel_Toplam,Satis_Islem.Islem_Turu From Satis_Alt,Satis_Islem\n"
                 "Where Satis_Islem.Kayit_No=Satis_Alt.Islem_No\n"
                 "and (Satis_Alt.Kayit_No in (Select Iade_Kayit_No From Satis_Alt\n"
                 "Where Islem_no=:Kayit_No and Iade_Kayit_No>0)") +
                   (paylar ? L("\nor Satis_Alt.Kayit_No in (Select Siparis_Satir From Siparis_Karsilama Where "
                               "Fatura_Satir in (Select Kayit_No From Satis_Alt Where Islem_no=:Fatura_No)))\n")
                           : L(")\n")) +
                   L("Group By Satis_Islem.Kayit_No,Satis_Islem.Irsaliye_No,Satis_Islem.Irsaliye_Tarih,Sip_Tar,Sip_No,"
                 "Genel_Toplam,Satis_Islem.Islem_Turu"))
             : L("Select Satis_Islem.Kayit_No,Sip_Tar,Sip_No,Irsaliye_Tarih,Irsaliye_No,Kdv_Matrah As "
                 "Genel_Toplam,Islem_Turu\n"
                 "From Satis_Islem Where Kayit_No in (Select Irsaliye_No From\n"
                 "Satis_Alt Where Islem_No=:Kayit_No Group By Irsaliye_No)"));
  QueryFAturakiIrsaliye.setParam(L("Kayit_No"), kayitNo);
  if (paylar) QueryFAturakiIrsaliye.setParam(L("Fatura_No"), kayitNo);
  QueryFAturakiIrsaliye.open();
}

void TFormFaturadakiIrsaliye::BitBtn1Click() {
  if (!QueryFAturakiIrsaliye.active() || QueryFAturakiIrsaliye.isEmpty()) return;
  const qint64 kayitNo = QueryFAturakiIrsaliye.field(L("Kayit_No")).asInteger();
  if (QWidget* open = windows::findOpen(L(kDetails))) {
    // The reused window may still hold another document's lines, so its dataset is closed, given
    // this statement and number, and opened again. If it publishes no such dataset, it is just
    // brought to the front.
    if (Dataset* q = windows::publishedDataset(open, L("ADOQueryDetay"))) {
      q->close();
      q->setSql(L(kLines));
      q->setParam(L("Kayit_No"), kayitNo);
      q->open();
    }
    windows::bringToFront(L(kDetails));
    // A window found open is adopted as well, so closing this list closes it too, even if it was
    // opened from elsewhere.
    details_ = open;
    return;
  }
  WindowRequest r{L(kDetails)};
  r.owner = this;
  r.showing = Showing::Separate;
  r.caption = L("Detay Verileri");
  r.askedBy = r.caption;
  r.key = kayitNo;
  r.extra.insert(L("sql"), L(kLines));
  r.extra.insert(L("params"), QVariantMap{{L("Kayit_No"), kayitNo}});
  details_ = windows::open(r);
}

// Closing the list closes the details window it showed.
void TFormFaturadakiIrsaliye::done(int result) {
  if (details_) details_->close();
  QDialog::done(result);
}

bool TFormFaturadakiIrsaliye::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dxDBGrid1->view() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    guard([this] { BitBtn1Click(); });
    // Returning true consumes the space, so the grid view does not also act on it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
