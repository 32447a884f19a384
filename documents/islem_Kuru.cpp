/*
 * Lets the user type a document's exchange rates or fetch them from a page, and reports whether a
 * row was saved. bindRates ties the grid and a listener to the caller's dataset; the listener
 * records a post in the hidden Label1 and queues DBGrid1ColEnter, which locks the local currency's
 * rate. A download runs from BitBtn3Click through the callbacks of HttpScan1 to writeRates, which
 * fills the same dataset. Both done and chosen read Label1, so its text is state and must keep
 * matching kPosted.
 */
#include "documents/islem_Kuru.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Doviz_Indir.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "documents/RateGrid.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/PageFetch.h"

TFormislem_Kuru* Formislem_Kuru = nullptr;

namespace {

const char* const kPosted = "Post";

// Whether a currency code is the local currency, whose rate is always 1.
bool localCurrency(const QString& code) {
  const QString c = code.trimmed();
  // Without this test a blank code would equal a blank setting, and a row with no code would be
  // locked as local currency.
  if (c.isEmpty()) return false;
  return c == setting(L("SKGLEEW")).trimmed() || c == setting(L("SKGLEEW_Alt")).trimmed() || c == L("TL");
}

}  // namespace

TFormislem_Kuru::TFormislem_Kuru(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("Formislem_Kuru"));
  setWindowTitle(L("İşlem Kuru"));
  setFixedSize(500, 320);

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = rategrid::make(this);
  layout->addWidget(DBGrid1, 1);
  Label1 = namedLabel(this, "Label1", QString());
  Label1->hide();
  BitBtn3 = namedButton(this, "BitBtn3", L("İnternetten Kur Bilgilerini Al"), ButtonFocus::Takes);
  addOkCancel(layout, BitBtn3);
  setTabOrder(DBGrid1->view(), BitBtn3);
  setTabOrder(BitBtn3, BitBtn1);
  setList(DBGrid1);

  HttpScan1 = makeRatePageFetch(this);
  HttpScan1->onPage = [this](const QString& body) { HttpScan1PageReceived(body); };
  HttpScan1->onError = [this](const QString&, const QString&, int) { HttpScan1Error(); };
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  Formislem_Kuru = this;
}

TFormislem_Kuru::~TFormislem_Kuru() {
  // The callbacks of the fetch and the listener both hold this, so both are ended before the
  // dialog goes.
  HttpScan1->stop();
  if (rates_) rates_->removeListener(listener_);
  if (Formislem_Kuru == this) Formislem_Kuru = nullptr;
}

void TFormislem_Kuru::bindRates(Dataset* rates) {
  // Binding again must not leave the earlier listener behind on the old dataset.
  if (rates_) rates_->removeListener(listener_);
  rates_ = rates;
  rategrid::bind(DBGrid1, rates, L("#.0,00000"));
  if (!rates) return;
  // After the grid has moved: a cell being left writes its text first,
  // while its column still takes it.
  const auto later = [this] {
    // With this as context, a call still waiting in the queue is dropped if the dialog is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { DBGrid1ColEnter(); }, Qt::QueuedConnection);
  };
  listener_ = rates->addListener([this, later](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::Posted: Label1->setText(QLatin1String(kPosted)); break;
      case DataEvent::Scrolled:
      case DataEvent::Opened:
      case DataEvent::DataSetChanged: later(); break;
      // Keeps the destructor and a later bindRates from calling removeListener on a dataset that
      // is gone.
      case DataEvent::Destroyed: rates_ = nullptr; break;
      default: break;
    }
  });
  // Connected after the binding, because a view that is given a new model also gets a new
  // selection model.
  connect(DBGrid1->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, later);
  DBGrid1ColEnter();
}

// The lock covers the whole grid but holds only while the current cell needs it. On Kur in the
// "TL" row local becomes true and the grid read-only; moving to Doviz in that row makes it false
// and typing is possible again.
void TFormislem_Kuru::DBGrid1ColEnter() {
  Field* field = DBGrid1->currentField();
  const bool onRate = field && field->fieldName().compare(L("Kur"), Qt::CaseInsensitive) == 0;
  bool local = false;
  if (onRate && rates_ && rates_->active() && !rates_->isEmpty())
    if (const Field* code = rates_->findField(L("Kisaltma"))) local = localCurrency(code->asString());
  // Only on a change: the grid's repaint puts the model's value back into an
  // open cell editor.
  if (local == rateLocked_) return;
  rateLocked_ = local;
  DBGrid1->setReadOnly(local);
}

void TFormislem_Kuru::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  DBGrid1->view()->setFocus();
  DBGrid1ColEnter();
}

void TFormislem_Kuru::BitBtn3Click() {
  // Raised before the start, since HttpScan1PageReceived drops a page that arrives while this is
  // false.
  downloadAsked_ = true;
  HttpScan1->start(ratePageAddress());
}

bool TFormislem_Kuru::downloadRunning() const { return HttpScan1->running(); }

void TFormislem_Kuru::HttpScan1PageReceived(const QString& body) {
  if (!downloadAsked_) return;
  // One page per request, whatever becomes of it.
  downloadAsked_ = false;
  HttpScan1->stop();
  const QString title = L("Döviz Bilgisi");
  notice(L("Döviz Bilgisi Alınıyor.................!"), title, 1);
  if (rates_) {
    // An open cell's text is put into its own row before writeRates works on the dataset.
    DBGrid1->commitEditor();
    writeRates(body, *rates_);
  }
  notice(L("Döviz Bilgisi Alınma İşlemi Tamamlandı.!"), title, 1);
}

void TFormislem_Kuru::HttpScan1Error() {
  dialogs::error(L("Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!"), L("Bağlantı Problemi"));
}

void TFormislem_Kuru::done(int result) {
  // Posting comes first because it can itself set Label1 through the listener. A rate typed and
  // then left with "İptal" is posted here, Label1 becomes "Post", the rejected result turns into
  // accepted, and chosen gives true.
  DBGrid1->postPending();
  HttpScan1->stop();
  // A saved rate stays saved: the opener is to follow it whichever button
  // closed the dialog.
  if (result != QDialog::Accepted && Label1->text() == QLatin1String(kPosted)) result = QDialog::Accepted;
  PickerDialog::done(result);
}

QVariant TFormislem_Kuru::chosen() const { return Label1->text() == QLatin1String(kPosted); }

bool TFormislem_Kuru::keyOfDialog(QKeyEvent* event, QWidget* focus) {
  QTableView* view = DBGrid1->view();
  if (focus != view && !view->isAncestorOf(focus)) return false;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (event->type() == QEvent::KeyRelease) {
    if (plain && event->key() == Qt::Key_Down) rategrid::dropAppendedRow(DBGrid1);
    // A key may have moved the current cell, so the lock is worked out again on each release,
    // after an appended row has been dropped.
    DBGrid1ColEnter();
    return false;
  }
  // Space on a rate (the table itself; a cell editor types "000" itself):
  // three zero keystrokes, the first opening the cell.
  if (plain && event->key() == Qt::Key_Space && focus == view && TDataModule1::Sayisal_Alan_Kont(focus)) {
    for (int i = 0; i < 3; ++i) {
      QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, L("0"));
      // The focus widget is asked for anew each time: the first zero goes to the table and opens
      // the cell editor, which takes the focus, and the next two have to go to that editor.
      QCoreApplication::sendEvent(QApplication::focusWidget(), &zero);
    }
    return true;
  }
  return false;
}
