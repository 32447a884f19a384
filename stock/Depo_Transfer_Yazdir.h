// The print of a warehouse transfer slip ("Depo Fişi") and the designer of
// its template "Depo_Transfer": the company's own template in the report
// folder (Sistem.Fatura_Yol), else the one the program ships.
//
// The report reads one row per line of the slip (Transfer_Depo_Alt, in
// record order) under the line's column names, and shared values:
//   Transfer_Depo.<column>  the slip's header, with Genel_Toplam
//                           (Toplam_Matrah + Toplam_Kdv)
//   Depo_Detay.<column>     the target warehouse's Depo row (address, tax
//                           office and number)
//   <column>                bare, the header's or else the target's value,
//                           where no line column has the name
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;
class Report;
class QWidget;

// The preview of slip fisNo: header (current slip only), its lines, the target
// warehouse's row.
void Depo_Transfer_Yazdir(QWidget* owner, qint64 fisNo);
// The designer on the same template.
void Depo_Transfer_Tasarla(QWidget* owner);

// What the print hands the report for slip fisNo; a slip that does not exist
// (fisNo 0) gives the names with no lines and empty values, for the designer.
struct DepoTransferVerisi {
  QStringList columns;                       // the line columns
  QVector<QVariantList> rows;                // one per line
  QVector<QPair<QString, QVariant>> values;  // the shared values, by name
  bool found = false;                        // the slip's header was read

  // A shared value by name (letter case ignored); nullopt when not given.
  std::optional<QVariant> value(const QString& name) const;
  QVariant lineValue(int row, const QString& column) const;
};
DepoTransferVerisi Depo_Transfer_Verileri(Connection& company, qint64 fisNo);

// The template (the company's, else the shipped one) filled with slip fisNo;
// throws UserError when neither can be read.
Report Depo_Transfer_Raporu(Connection& company, qint64 fisNo);
