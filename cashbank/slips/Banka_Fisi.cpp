/*
 * Shows one bank slip at a time: each move writes a fresh LIMIT 1 query into record, binds its
 * parameters and opens it. Two modes share the code, told apart by hasKind(): slips filtered by
 * the current row of the kind table, or all slips of a dataset the caller owns, ordered by a given
 * date column. In the first mode a listener on record reopens the account view for the slip shown.
 * The kind table has to stand on the window's kind before slips are opened.
 */
#include "cashbank/slips/Banka_Fisi.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

BankaFisi::BankaFisi(QWidget* window, const QString& table)
    : QObject(window),
      kinds_(std::make_unique<Dataset>()),
      record_(std::make_unique<Dataset>()),
      account_(std::make_unique<Dataset>()),
      TableIslem_Turu(*kinds_),
      record(*record_),
      account(*account_),
      window_(window),
      table_(table) {
  Connection* c = DataModule1 ? &DataModule1->ADOZNT : nullptr;
  TableIslem_Turu.name = L("TableIslem_Turu");
  TableIslem_Turu.setConnection(c);
  TableIslem_Turu.setTableName(L("Islem_Turu"));
  record.setConnection(c);
  account.name = L("TableHesapNo");
  account.setConnection(c);
  account.setSql(L("Select * From Hesap_No Where Hesap_No=:Hesap_No"));
  // The account view follows the shown slip (a slip being entered shows
  // the account it was given: the pick reopens it), also after a delete.
  record.addListener([this](DataEvent e, Field*) {
    // State and data changes are ignored while a slip is being edited, so pickAccount has to call
    // showAccount itself.
    if (!(e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Posted ||
          ((e == DataEvent::StateChanged || e == DataEvent::DataSetChanged) && !record.editing())))
      return;
    const auto follow = [this] {
      // A closed or empty record passes an empty number, so the view is reopened instead of
      // staying on the previous slip's account.
      guard([this] { showAccount(record.active() && !record.isEmpty() ? textOf(record, L("Hesap_No")) : QString()); });
    };
    // A save failing on PostgreSQL refuses every read until its rollback:
    // the view follows once the transaction has ended.
    Connection* c = record.connection();
    if (c && c->transactionAborted()) {
      // follow holds a bare this and may run after the controller is gone, so the callback tests
      // the pointer first.
      const QPointer<QObject> alive(this);
      const auto later = [alive, follow] {
        if (alive) follow();
      };
      c->whenTransactionEnds(later, later);
      return;
    }
    follow();
  });
  windows::publishDataset(window, L("TableIslem_Turu"), &TableIslem_Turu);
}

// The shared record gets no connection, query or listener here. dateColumn must not be empty,
// since hasKind() takes an empty one for a slip with a kind.
BankaFisi::BankaFisi(QWidget* window, Dataset& shared, const QString& table, const QString& dateColumn)
    : QObject(window),
      kinds_(std::make_unique<Dataset>()),
      account_(std::make_unique<Dataset>()),
      TableIslem_Turu(*kinds_),
      record(shared),
      account(*account_),
      window_(window),
      table_(table),
      dateColumn_(dateColumn) {}

BankaFisi::~BankaFisi() = default;

QString BankaFisi::kind() const {
  if (!hasKind()) return QString();
  return TableIslem_Turu.active() && !TableIslem_Turu.isEmpty() ? TableIslem_Turu.value(L("Islem_Turu")).toString()
                                                                : QString();
}

namespace {

// A slip without a date stands where today's slips stand, as the steps take
// it (its number orders it among them).
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

}  // namespace

// A query that contains this text has to bind :Bugun as well. An undated slip then sorts as today
// 00:00, ahead of one dated today 09:30.
QString BankaFisi::day() const { return L("COALESCE(%1, :Bugun)").arg(hasKind() ? L("Tarih") : dateColumn_); }

QString BankaFisi::kindCondition() const { return hasKind() ? L("Islem_Turu=:Islem_Turu and ") : QString(); }

void BankaFisi::bindKind() {
  if (hasKind()) record.setParam(L("Islem_Turu"), kind());
}

void BankaFisi::Kayit_Ac(qint64 kayitNo) {
  record.close();
  if (kayitNo <= 0 && !hasKind()) {
    // The earliest slip, a slip without a date standing among today's.
    record.setSql(L("Select * From %1 Order By %2, Kayit_no LIMIT 1").arg(table_, day()));
    record.setParam(L("Bugun"), today());
  } else if (kayitNo <= 0) {
    record.setSql(L("Select * From %1 Where Islem_Turu=:Islem_Turu LIMIT 1").arg(table_));
    if (!TableIslem_Turu.active()) TableIslem_Turu.open();
    record.setParamsFrom(&TableIslem_Turu);
  } else {
    // The branch above feeds the query from the kind table; the link is cut so that the chosen
    // number alone decides the slip.
    record.clearMasterLink();
    record.setSql(L("Select * From %1 Where Kayit_no=:Kayit_no LIMIT 1").arg(table_));
    record.setParam(L("Kayit_no"), kayitNo);
  }
  record.open();
}

void BankaFisi::openOrdered(bool descending) {
  const QString desc = descending ? L(" Desc") : QString();
  record.close();
  record.clearMasterLink();
  const QString where = hasKind() ? L(" Where Islem_Turu=:Islem_Turu") : QString();
  // Desc follows both keys, which makes last() the exact mirror of first(): of two slips on the
  // latest date, numbers 7 and 9, last() shows 9.
  record.setSql(L("Select * From %1%2 Order By %3%4, Kayit_no%4 LIMIT 1").arg(table_, where, day(), desc));
  bindKind();
  record.setParam(L("Bugun"), today());
  record.open();
}

void BankaFisi::first() { openOrdered(false); }
void BankaFisi::last() { openOrdered(true); }
void BankaFisi::previous() { step(false); }
void BankaFisi::next() { step(true); }

// The slip next to the shown one in the order date, then number; the shown
// slip itself is left out by its number, so a slip without a date (taken as
// today) finds its neighbours as well.
void BankaFisi::step(bool forward) {
  if (!record.active() || record.isEmpty()) return forward ? last() : first();
  // Number and date are read before the close, which drops the row they come from.
  const QVariant no = record.value(L("Kayit_no"));
  const QDateTime shown = record.value(hasKind() ? L("Tarih") : dateColumn_).toDateTime();
  const QDateTime tarih = shown.isValid() ? shown : today();
  const QString cmp = forward ? L(">") : L("<");
  const QString desc = forward ? QString() : L(" Desc");
  record.close();
  record.clearMasterLink();
  // From slip 12 of 5 March, forward, slip 15 of 5 March comes before slip 3 of 6 March: the first
  // matches by equal date and higher number, the second by later date. The outer brackets keep the
  // kind condition on both sides of the "or".
  record.setSql(L("Select * From %1 Where %2((%3=:Tarih and Kayit_no%4:Kayit_no) "
                  "or (%3%4:Tarih1)) Order By %3%5, Kayit_no%5 LIMIT 1")
                    .arg(table_, kindCondition(), day(), cmp, desc));
  bindKind();
  record.setParam(L("Bugun"), today());
  record.setParam(L("Tarih"), tarih);
  record.setParam(L("Tarih1"), tarih);
  record.setParam(L("Kayit_no"), no);
  record.open();
  // An empty result means the shown slip was the end one. first() and last() do not call step()
  // again, so an empty table simply stays empty.
  if (record.isEmpty()) forward ? last() : first();
}

void BankaFisi::setButtons(const QVector<QWidget*>& browse, const QVector<QWidget*>& edit) {
  browse_ = browse;
  edit_ = edit;
}

void BankaFisi::Buton_Enabled(bool browsing) {
  for (QWidget* w : browse_) w->setEnabled(browsing);
  for (QWidget* w : edit_) w->setEnabled(!browsing);
}

QVariantMap BankaFisi::pickAccountRow() { return windows::pickRow(L("TFormBankaHesapAra"), window_); }

bool BankaFisi::pickAccount(const QString& currencyField) {
  const QVariantMap row = pickAccountRow();
  if (row.isEmpty()) return false;
  if (!record.active()) Kayit_Ac(0);
  // A cancelled pick has already returned, so it leaves the record untouched. An empty query gets
  // a new slip, and one already in editing keeps its other entries.
  if (!record.editing()) record.isEmpty() ? record.append() : record.edit();
  const QString hesapNo = row.value(L("Hesap_no")).toString();
  record.field(L("Hesap_No")).setValue(hesapNo);
  if (!currencyField.isEmpty()) record.field(currencyField).setValue(row.value(L("Kur")).toString());
  showAccount(hesapNo);
  return true;
}

void BankaFisi::showAccount(const QString& hesapNo) {
  account.close();
  account.setParam(L("Hesap_No"), hesapNo);
  account.open();
}

void BankaFisi::search(const QString& searchClass) {
  WindowRequest r{searchClass};
  r.showing = Showing::Modal;
  r.owner = window_;
  if (hasKind()) {
    r.kind = kind();
    r.caption = kind() + L(" İşlemi Arama");
  }
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  QVariant no = chosen;
  if (chosen.type() == QVariant::Map) {
    // The searches name the number as their table spells it.
    const QVariantMap row = chosen.toMap();
    // Reset first, so that a row without a number column shows nothing.
    no = QVariant();
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key().compare(L("Kayit_no"), Qt::CaseInsensitive) == 0) no = it.value();
  }
  // Zero and below are dropped because Kayit_Ac would take them as a request for the first slip.
  if (no.isValid() && no.toLongLong() > 0) Kayit_Ac(no.toLongLong());
}

void BankaFisi::deleteShown(const QString& question) {
  if (!record.active() || record.isEmpty()) return;
  if (dialogs::question(question.isEmpty() ? L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?") : question,
                        L("Kayıt Sil"), dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
    return;
  record.deleteRecord();
}
