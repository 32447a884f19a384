// The serial register Barkod kept in step with the serial rows (Seri_no) of
// document lines: a serial command on a line updates the register for the
// rows it added (Seri_Kayit_Guncelle), and a line deleted, a line whose item
// changes and a serial taken off a line give the register back the state it
// had before that line (SerialRollback). Both run in the caller's
// transaction (joined, or one of their own when none is open), with every
// value bound.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Database.h"

// What a line of a document kind does to the register when serials are
// added to it: the kind's seriKayitSinifi (data/Islem_Turleri.h).
enum class SerialKindClass {
  None,            // every kind not named below: the register is left alone
  Sale,            // "Toptan Satış", "Perakende Satış", "Verilen Konsinye", "Verilen Hediye";
                   // the slips "Stok Azalt", "Fire", "Sarf"; the invoices "Faturalı Toptan
                   // Satış", "Faturalı Perakende Satış", "Express Kasa"
  SaleReturn,      // "Toptan Satış İade", "Perakende Satış İade", "Verilen İade Konsinye";
                   // "Faturalı Toptan Satış İade", "Faturalı Perakende Satış İade", "Express İade"
  PurchaseReturn,  // "Alış İade", "Alınan İade Konsinye", "Faturalı Alış İade"
  Purchase,        // "Alış", "Alınan Hediye", "Alınan Konsinye"; the slips "Stok Artır", "Devir";
                   // "Faturalı Alış"
};
// The class of a kind as its row in the kind table gives it (None for a
// kind the table does not know).
SerialKindClass serialKindClass(const QString& islemTuru);

// The local value of one unit of a currency on a document (Satis_Islem
// Kayit_No), as serial rows and the register take it: the document's own
// rate row (Islem_Kur), else the day's rate (Para), else 1.
double serialRate(Connection& connection, qint64 belge, const QString& kur);

// The serial rows a line had when a serial command began (the keys of its
// Seri_no rows): the register update after the command touches only the
// rows added since.
struct SerialSnapshot {
  qint64 line = 0;
  QSet<qint64> keys;
};
SerialSnapshot Seri_No_Onc(Connection& connection, qint64 satirKayitNo);

// The register update after a serial command on the line (Satis_Alt
// Kayit_No) of the kind, for the Seri_no rows the command added:
// - a sale marks each serial out ("False") with the line's price, currency,
//   local amount and the line as its sale line (Satis_Numara);
// - a sale return brings it back in ("True"), the line as its sale line;
// - a purchase return takes it out ("False"), the line as its sale line;
// - a purchase registers the line's serials the register does not know (in
//   stock, the serial row's price, the line as purchase line, Satis_Numara
//   0), and gives a serial that had left (bought again) the line's price
//   and the line as its purchase line, in stock again;
// - any other kind changes nothing.
// Prices are the line's Fiyat and Fiyat_Kur; the local amount uses the
// document's own rate of that currency (Islem_Kur), else Para.Kur, else 1.
//
// A serial the sale or return cannot move is refused, and the row the
// command added for it is taken off the line again: on a sale or purchase
// return one that is out already ("<serial> Seri Numaralı Mal Stokta
// Kalmadı...!", never sold twice) or not registered ("<serial> Seri
// Numarasına Rastlanamadı...!"), on a sale return one that is in stock
// ("<serial> Seri Numaralı Mal Zaten Stokta...!"). The texts are shown as
// one warning ("Seri No") once the transaction has committed, and
// returned.
QStringList Seri_Kayit_Guncelle(Connection& connection, qint64 satirKayitNo, const QString& islemTuru,
                                const SerialSnapshot& snapshot);

// The rollback of the register for one line (all its serials) or for one
// serial of it, in the order its callers use it:
//
//   SerialRollback geri(connection, line, kind, serial);  // joins or opens the transaction
//   geri.Seri_Listesi_Al();      // the serials of the line the register names
//   ... the caller deletes the line's Seri_no rows (all, or the one serial) ...
//   geri.Seri_Son_Hareket_Bul();  // each serial's latest other movement
//   geri.Seri_Kayit_Geri_Al();    // the register written back
//   geri.commit();
//
// (rollBackSerials runs this order in one call.) The line's own rows never
// count as a movement, deleted yet or not. By the class of the line's kind
// (serialKindClass):
// - a sale, and a purchase return of the delivery notes ("Alış İade",
//   "Alınan İade Konsinye"): a serial whose latest other incoming movement
//   is a return (not a purchase) takes its sale data from that line; every
//   serial this line took out is in stock again;
// - a purchase return whose kind restores to the sale-side line
//   (seriGeriAlmaSatisHareketine: "Faturalı Alış İade"): every serial this
//   line took out is in stock again with the latest other line of a sale,
//   sale return or purchase return as its sale line (0 when none), its
//   prices as they were;
// - a sale return: a serial is sold again by its latest other outgoing
//   line; every serial this line brought back counts as out again;
// - a purchase: a serial bought before by a purchase gets that purchase's
//   price, currency and line back and counts as out; a serial first bought
//   by this line leaves the register;
// - any other kind: nothing.
// A failing statement throws and the whole change is rolled back (the
// caller's transaction with it).
class SerialRollback {
 public:
  SerialRollback(Connection& connection, qint64 satirKayitNo, const QString& islemTuru,
                 const QString& seri = QString());
  SerialRollback(const SerialRollback&) = delete;
  SerialRollback& operator=(const SerialRollback&) = delete;

  void Seri_Listesi_Al();
  void Seri_Son_Hareket_Bul();
  void Seri_Kayit_Geri_Al();
  void commit() { transaction_.commit(); }

  // The serials Seri_Listesi_Al found (the register names the line for them).
  const QStringList& serials() const { return serials_; }

  // The latest other movement of a serial, as Seri_Son_Hareket_Bul found it.
  struct Movement {
    QString seri;
    qint64 satir = 0;  // Satis_Alt Kayit_No
    QString genelIslem, islemTuru, fiyatKur;
    double fiyat = 0, kur = 1;
  };
  const QVector<Movement>& movements() const { return movements_; }

 private:
  Connection& c_;
  Transaction transaction_;
  qint64 line_;
  QString kind_, serial_;
  QStringList serials_;
  QVector<Movement> movements_;
};

// The rollback in one call: the list, the line's Seri_no rows deleted (all
// of them, or the one serial's) when deleteRows, the latest movements and the
// register, committed (or joined to the caller's transaction).
void rollBackSerials(Connection& connection, qint64 satirKayitNo, const QString& islemTuru,
                     const QString& seri = QString(), bool deleteRows = true);

// A series of serials as the serial dialogs generate it: the prefix followed
// by first + i × step for i from 0 to count − 1, each number in its shortest
// decimal form (up to 15 significant digits: 1001, 2.5).
QStringList serialSeries(const QString& prefix, double first, double step, int count);
// The first number of a series as typed, with a decimal point or comma;
// nullopt when it is no number.
std::optional<double> seriesStart(const QString& text);
