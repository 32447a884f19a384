// One meeting without its window: the meeting row in Gorusmeler, its
// attendees, expenses and products as datasets on the company connection,
// the day list, and the rules the meeting windows share, carried by the
// datasets' events. The meeting window publishes it (Gorusme_Penceresi);
// the attendee, expense, recurring-meeting and detail windows act on it.
//
// The rules on the events:
// - a new meeting: recorded today and now, "Normal", not held, not
//   generated, Tah_Sure from Sistem.Randevu_Gun, planned and expected end
//   today and now, the user's staff code and names;
// - before a save of the meeting: the expected end not before the planned
//   start, the actual end not before the actual start of a held meeting
//   (GorusmeZamanHatasi, naming the date field to go to); a meeting not held
//   takes the planned times as its actual ones;
// - a moved planned date takes the expected end with it when it passes it,
//   and the day list follows the date;
// - a delete takes the attendees, expenses and products in its own
//   transaction, and is refused while a cash voucher line carries one of
//   the expenses (so is the delete of such an expense);
// - new attendee and expense rows point to the meeting; an expense is dated
//   today in the local currency.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/Database.h"
#include "platform/Dataset.h"

class Connection;
class QWidget;

// A time-order refusal of a save: the message under "Randevu Zamanı" and the
// date field the focus goes to.
class GorusmeZamanHatasi : public UserError {
 public:
  GorusmeZamanHatasi(const QString& message, const QString& field)
      : UserError(message, QStringLiteral("Randevu Zamanı")), field_(field) {}
  const QString& field() const { return field_; }

 private:
  QString field_;
};

class Gorusme {
 public:
  explicit Gorusme(Connection& connection);
  ~Gorusme();
  Gorusme(const Gorusme&) = delete;
  Gorusme& operator=(const Gorusme&) = delete;

  Connection& connection() const { return c_; }

  // The edited meeting.
  Dataset TableGorusme;
  // The day list: every meeting of a day whose customer is on file, once
  // per attendee (once with empty attendee columns without one), by
  // attendee and planned time.
  Dataset QueryGorusme;
  // Details of the edited meeting: attendees, expenses, products. The
  // attendees carry their staff member's names as the lookup fields "Ad"
  // and "Soyad" (Eleman_Adi, Eleman_Soyadi of Eleman).
  Dataset TableGorusenler;
  Dataset TableHarcamalar;
  Dataset ADOQueryUrunler;

  // The first meeting planned for today, its details and today's list.
  void Ac();
  // The meeting of that number (the day list follows it).
  void Kayit_Ac(qint64 kayitNo);
  // The key of the shown meeting; 0 without one.
  qint64 kayitNo() const;
  // The day list for a day; the day it shows (invalid while closed).
  void Gun_Ac(const QDate& gun);
  QDate listeGunu() const { return gun_; }
  // The shown meeting's planned date.
  QDate planlananGun() const;
  // Deletes the shown meeting with its attendees, expenses and products;
  // the day list then shows the day of the meeting that is current.
  void Sil();
  // The voucher a cash voucher line of this expense was made from
  // (Taksilat_Alt.Makbuz_No), or empty when none carries it.
  QString harcamaFisi(qint64 harcamaNo);

 private:
  void followDay();
  void openDetails();
  Connection& c_;
  // The staff codes and names the attendees' names are looked up in, read
  // again before the attendees are.
  Dataset staff_;
  QDate gun_;
};

// The refusal of a delete while a voucher carries an expense.
QString gorusmeHarcamaFisiMesaji(const QString& fisNo);

// A moment kept as a date column and a time-of-day column: joined, and
// split again (the date with time 0, the time on day 0).
QDateTime gorusmeAni(const QVariant& tarih, const QVariant& saat);
QDate gorusmeTarihi(const QDateTime& an);
QDateTime gorusmeSaati(const QDateTime& an);

// A window that holds one open meeting (the meeting entry window).
class Gorusme_Penceresi {
 public:
  virtual ~Gorusme_Penceresi() = default;
  virtual Gorusme& gorusme() = 0;
};

// The meeting of owner or of the nearest window above it that holds one;
// nullptr when there is none.
Gorusme* gorusmeOf(QWidget* owner);
