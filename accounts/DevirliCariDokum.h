// The account statement printer: the ledger rows of a statement in statement
// order with the figures a statement template shows besides them — the
// running balance of each account (per currency, or across currencies in a
// local-currency statement), the balance carried in from before the first
// row, the interest figures ("adat") and the account card of each row.
//
// A plain object, never shown: the opener sets the switches, the statement's
// rows and the carry-forward condition, calls open(), then hands the rows to
// a template (loadTemplate, fill) and previews, prints or exports it.
//
// Columns of each row (value(), fill()):
// - the statement's own columns (GCari's);
// - Ad, Soyad and the account card's columns (Cari_Kod's Personel_Kod,
//   Adres1, Il, ...); a card column named like a ledger column is offered
//   as "Kart_" + its name (Kart_Cari_Kod, Kart_Ozel_Kod);
// - Grup_No: 1, 2, ... for the groups in statement order (consecutive rows of
//   one account and currency, of one account in a local-currency statement),
//   what a template groups by to keep the statement's order;
// - Kalan (the group's balance after the row), Borc_Kalan, Alacak_Kalan,
//   Kalan_Adat, Miktar and Adat (interest switch on, else empty), and
//   Gun, Ort_Vade, Adat_Vade (always empty);
// - SUMOFBorc, SUMOFAlacak, SUMOFBorcSUMOFAla: the carry of the row's group
//   (empty with the carry-forward off);
// - Devir_Aciklama, Devir_Borc, Devir_Alacak, Devir_Doviz, Devir_Kalan: the
//   carry texts of the row's group. fill() also sets the variables
//   "Devir_Aciklama", "Borc", "Alacak", "Doviz" and "Kalan" to the first row's
//   carry texts, but a report's variables are one value for all rows and a
//   column of the same name wins over a variable, so templates show the
//   Devir_ columns (in the account's group header).
#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <optional>

class Connection;
class Report;

class DevirliCariDokum {
 public:
  explicit DevirliCariDokum(Connection& company);
  ~DevirliCariDokum();
  DevirliCariDokum(const DevirliCariDokum&) = delete;
  DevirliCariDokum& operator=(const DevirliCariDokum&) = delete;

  // Carry-forward on when above zero.
  int devir = 0;
  // Interest fields Miktar and Adat.
  bool adat = false;
  // Local-currency statement: amounts from Borc_TL and Alacak_TL, one running
  // balance per account across its currencies.
  bool yerelPara = false;
  // The day interest and Kalan_Adat are counted to.
  QDate today = QDate::currentDate();

  // The statement rows: a SELECT over GCari in statement order.
  void setStatement(const QString& sql, const QVariantMap& params);
  // The carry-forward condition over GCari ("Tarih<:Tarih and Car_Kod=:Car_Kod
  // and ... and Doviz=:Doviz"): :Tarih, :Car_Kod and :Doviz stand for the first
  // row of each group, other parameters take the values given here. All groups'
  // sums come from one grouped statement.
  void setCarryForward(const QString& condition, const QVariantMap& params);

  // Reads the rows and works out the figures; throws DatabaseError.
  void open();

  int rowCount() const;
  QStringList columns() const;
  QVariant value(int row, const QString& column) const;

  // The rows, their columns and the carry variables, to a report.
  void fill(Report& report) const;

  // The template from the company's template folder (Sistem.Fatura_Yol), else
  // the shipped one; "Extra.frf", "Extra.Fr3" and "Extra" name Extra.kreport.
  static std::optional<Report> loadTemplate(const QString& name);

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
