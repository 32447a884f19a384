// The sub-ledger "Muavin Defter" of one account in one currency: every
// ledger movement of a period, invoice movements broken down into their
// document lines (item, quantity, unit amount, the line amount converted
// into the account's currency at the document's own rates), an optional
// carried-forward balance as the first rows, and the running balance after
// each row. The rows go into the report work table Muavin_Defter (the report
// connection's temporary twin, so each session has rows of its own) and are
// printed with the template "Yeni_Muavin" (the company's own in
// Sistem.Fatura_Yol, else the shipped one).
//
// Modal, opened by the main window's "Muavin Defter" command. Another window
// may run it without showing it: set Edit1 (the account) and ComboBox1 (the
// currency), then BitBtn1Click() builds and previews, or Hazirla() only
// builds the work table; the date kind stays "Önemsiz" then, so the whole
// history prints without carry-forward rows.
#pragma once
#include <QDialog>
#include <QHash>
#include <QSet>

class Dataset;
class QComboBox;
class DateEdit;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormMuavin_Defter : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMuavin_Defter(QWidget* parent = nullptr);
  ~TFormMuavin_Defter() override;

  QLineEdit* Edit1;            // account code (read-only; set by SpeedButton1)
  QLineEdit* Edit2;            // name + " " + surname
  QToolButton* SpeedButton1;   // the account-code picker
  QComboBox* ComboBoxTarih;    // "Önemsiz", "Tarih", "Vade Tarihi"
  DateEdit* DateTimePicker1;  // period: after this day ...
  DateEdit* dxDateEdit1;      // ... up to and including this one
  QComboBox* ComboBox1;        // currency (Para.Kisaltma)
  QGroupBox* RadioGroup1;      // "Sıralama"
  QRadioButton* RadioTarih;    // "Tarih"
  QRadioButton* RadioVade;     // "Vade Tarihi"
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;  // "Yazdır"; right button: the template designer
  QPushButton* BitBtn2;  // "Kapat"

  Dataset* ADOQueryGCari;       // the ledger rows of the run
  Dataset* ADOQuerySatis_Alt;   // the lines of one invoice
  Dataset* ADOQueryIslem_Kur;   // the rates of that invoice
  Dataset* TableMuavin_Defter;  // the work table, in print order

  // Running balance of the run.
  double Bakiye = 0;

  // The picker: OK fills code and name, cancel clears both.
  void SpeedButton1Click();
  // Without an account the picker opens instead; else builds and previews.
  void BitBtn1Click();
  // Opens the template in the designer.
  void BitBtn1RightClick();

  // Empties the work table, writes the carry-forward rows, reads the ledger
  // rows and fills the work table from them; TableMuavin_Defter is then open
  // on the rows in print order. Throws UserError (a rate missing) or
  // DatabaseError; the work table then keeps what it held before.
  void Hazirla();
  // Writes a work row per ledger row of ADOQueryGCari (open), an invoice
  // movement replaced by its document's lines, each line once per run.
  void Muavin_Doldur();
  // The amount, given in currency kaynak, in currency hedef: amount x
  // rate(kaynak) / rate(hedef), a rate being that of the current invoice's
  // own rate rows (ADOQueryIslem_Kur) or, where those give none above 0,
  // today's rate in Para. Throws UserError when either currency has no rate.
  double Kur_Cevir(const QString& kaynak, const QString& hedef, double tutar);

 private:
  void yazSatir(const QVector<QPair<QString, QVariant>>& values);
  double oran(const QString& kod);

  QSet<qint64> yazilanSatirlar_;    // invoice lines written this run
  QHash<QString, double> paraKur_;  // Para's rates, read once per run
};
extern TFormMuavin_Defter* FormMuavin_Defter;
