// "Online Sipariş Aktarmı" of the order window: a branch sends its current
// order to the central company database, where it arrives as a received
// wholesale order ("Toptan Gelen Sipariş") of the central account card that
// stands for the branch.
//
// The central database is a second connection, named per workstation and
// company in the workstation's settings file (platform/Workstation.h): its
// connection string, which never holds a password, and, for a PostgreSQL
// server that asks for one, the password, kept scrambled beside it (never
// in the company database). The branch's name is the company setting
// Sistem.Makine_Adi.
//
// The transfer reads the branch order on the company connection and writes
// the central header and its lines in one transaction of the central
// connection, every value bound:
// - A central header whose Sube_Kayit_No and Sube_Adi are the branch order's
//   Kayit_No and the branch's name refuses a second transfer; the check runs
//   inside the transaction, under a lock on the pair, so two workstations of
//   one branch never both send it.
// - The central card whose Online_Isim is the branch's name gives the
//   order's customer data (the first by Musteri_No); without one the
//   transfer is refused.
// - The header takes the branch header's columns, the card's customer data,
//   today's date and time in Tarih and Sip_Tar, the kind "Toptan Gelen
//   Sipariş", and the link Sube_Kayit_No, Sube_Adi; no Sip_No and no rate
//   rows.
// - Each line takes the branch line's columns, the new central header's
//   number in Islem_No, the kind, now in Tarih and Islem_Tarih, "Çıkış" in
//   Genel_Islem, the card's Musteri_No, the month (MM.YYYY) in Ay and the
//   branch's Satir_Miktar negated.
// Nothing is written in the branch database. A failure anywhere leaves the
// central database as it was.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

class Connection;
class QWidget;

// The column lists the transfer writes, in order: 87 of the header, 79 of a
// line.
const QStringList& Online_Siparis_Baslik_Kolonlari();
const QStringList& Online_Siparis_Satir_Kolonlari();

// The central database as this workstation keeps it for a company.
struct CentralOrderDatabase {
  QString address;   // "sqlite:<file>" or "postgresql://user@host:port/db"; never a password
  QString password;  // for a PostgreSQL server that asks; empty: the user's ~/.pgpass
};
// What the workstation keeps for the company on `company`; empty when none.
CentralOrderDatabase centralOrderDatabase(const Connection& company);
// Keeps the address (refused with a UserError when it cannot be read, holds
// a password or names the company database itself) and the password
// (scrambled; an empty one is removed).
void keepCentralOrderDatabase(const Connection& company, const CentralOrderDatabase& central);
// Opens the central database (never makes one). No address, or one naming
// the company database itself, throws a UserError; one that cannot be
// reached a DatabaseError saying so and that nothing was transferred.
void openCentralOrderDatabase(const Connection& company, const CentralOrderDatabase& central, Connection& target);

// The transfer of the branch order kayitNo from `branch` to `central` under
// the branch's name, dated `now`. Returns the central header's Kayit_No. A
// refusal (already sent, no card, no such order, no branch name, a central
// table lacking a column) throws a UserError, a failure of a statement a
// DatabaseError; either way the central transaction is rolled back whole.
qint64 Online_Siparis_Aktar(Connection& branch, Connection& central, qint64 kayitNo, const QString& subeAdi,
                            const QDateTime& now = QDateTime::currentDateTime());

// The command. Never shown: the order window sets Online_Siparis_Kayit_No to
// its saved order's number and runs BitBtn1Click, which asks for the central
// database when the workstation keeps none (or when the one kept cannot be
// reached and the user wants to change it), runs the transfer and says
// "İşlem Bitti". Refusals and failures throw, for the caller's guard().
class TFormOnline_Siparis {
 public:
  TFormOnline_Siparis(Connection& company, QWidget* owner) : company_(company), owner_(owner) {}

  qint64 Online_Siparis_Kayit_No = 0;
  void BitBtn1Click();

  // The dialog that asks for the central database ("Merkez Veritabanı"):
  // its line edits are "EditAdres" and "EditSifre". Returns false when
  // cancelled; kept when accepted.
  bool Merkez_Sor();

 private:
  Connection& company_;
  QWidget* owner_;
};
