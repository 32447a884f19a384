/*
 * Keeps an invoice's delivery-note rows in a dataset of the invoice window and edits them in a
 * grid dialog. Fat_Irsaliye_Listesi() wires the dataset and its checks; the dialog opens or
 * rereads that dataset and works on it directly, so the wiring has to come first. The checks run
 * before a post and reach the open dialog's grid through acikListe; done() posts a pending row
 * before the dialog may close.
 */
#include "invoices/Fat_Irsaliye_List.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

namespace {

// The list window showing now, whose grid a refused row's empty field is
// pointed out in.
QPointer<TFormFat_Irsaliye_List> acikListe;

// Refuses a null, empty or all-blank field: the focus goes to it if a list window is open, and
// abortOperation() then ends the post. With no window open the post is ended all the same.
void bosAlan(Dataset& d, const char* alan) {
  const QString ad = QString::fromLatin1(alan);
  const QVariant v = valueOf(d, ad);
  if (!v.isNull() && !v.toString().trimmed().isEmpty()) return;
  if (acikListe) {
    acikListe->DBGrid1->setCurrentColumn(ad);
    acikListe->DBGrid1->setFocus();
  }
  abortOperation();
}

}  // namespace

Dataset& Fat_Irsaliye_Listesi(TFormSatis_Islem& pencere) {
  Dataset& d = pencere.ADOQueryFat_Irsaliye_List;
  // A connection already set marks the dataset as wired, so later calls return it untouched.
  if (d.connection()) return d;
  Ticari_Belge& b = *pencere.belge;
  d.name = QStringLiteral("ADOQueryFat_Irsaliye_List");
  d.setConnection(&b.connection());
  d.setSql(QStringLiteral("Select * From Fat_Irsaliye_List Where Islem_No = :Kayit_No Order By Kayit_no"));
  d.setUpdateTable(QStringLiteral("Fat_Irsaliye_List"));
  d.setParamsFrom(&b.TableSatis_Isl_Irs);
  Ticari_Belge* belge = &b;
  // kayitNo() is asked when a row is made, not at wiring, so the row goes to the invoice current
  // at that moment.
  d.onNewRecord = [belge](Dataset& ds) { ds.field(QStringLiteral("Islem_no")).setValue(belge->kayitNo()); };
  d.beforePost = [](Dataset& ds) {
    bosAlan(ds, "Tarih");
    bosAlan(ds, "Irsaliye_No");
  };
  return d;
}

TFormFat_Irsaliye_List::TFormFat_Irsaliye_List(Dataset& liste, QWidget* parent) : QDialog(parent), liste_(liste) {
  setObjectName(QStringLiteral("FormFat_Irsaliye_List"));
  setWindowTitle(QStringLiteral("Faturaki İrsaliyeler"));
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setColumns({{QStringLiteral("Tarih"), QStringLiteral("Tarih"), 110},
                       {QStringLiteral("Irsaliye_No"), QStringLiteral("İrsaliye No"), 200}});
  DBGrid1->setRowInsertion(true);
  DBGrid1->setDataset(&liste_);
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Kapat"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  resize(380, 320);
  if (liste_.active())
    liste_.requery();
  else
    liste_.open();
  acikListe = this;
  // Keys typed in a cell go to an editor widget inside the grid, so the filter sits on the
  // application and eventFilter() picks out this window's widgets.
  qApp->installEventFilter(this);
  DBGrid1->setFocus();
}

TFormFat_Irsaliye_List::~TFormFat_Irsaliye_List() { qApp->removeEventFilter(this); }

// Enter moves on as Tab does.
bool TFormFat_Irsaliye_List::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !isActiveWindow()) return QDialog::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget, &tab);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Closing saves a row being typed; a row that cannot be saved keeps the
// window open on its empty field, nothing of it lost.
void TFormFat_Irsaliye_List::done(int result) {
  if (liste_.active() && liste_.editing()) {
    DBGrid1->commitEditor();
    // A row opened but not changed is dropped; posting a new one would fail on its empty Tarih and
    // hold the window open.
    if (liste_.editing() && !liste_.modified()) {
      liste_.cancel();
    } else if (liste_.editing()) {
      try {
        liste_.post();
      } catch (const Abort&) {
        return;
      } catch (...) {
        // Other failures are rethrown inside guard(), which deals with them there, and the dialog
        // stays open.
        const std::exception_ptr hata = std::current_exception();
        guard([hata] { std::rethrow_exception(hata); });
        return;
      }
    }
  }
  if (acikListe == this) acikListe = nullptr;
  QDialog::done(result);
}
