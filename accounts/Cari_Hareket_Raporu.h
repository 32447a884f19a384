// "Cari Hareket Raporu": two prints over the ledger (GCari).
//
// The movement list (template "Cari_Hareket_Listesi"): every ledger row of
// the accounts between the two account codes (either end may stay empty),
// with "Tarih" only those of the days between the two dates (both whole
// days included), in currency, account and date order, each with the
// register's Ad and Soyad of its account (Cari_Kod). One data source, the
// open ADOQueryCari_Hareket.
//
// The activity report "Faliyet Raporu" (template "Faliyet_Raporu"): per
// account and currency of the customers (Musteri, matched to the ledger by
// its account code Musteri.Cari_Kod) in the account range and, when "Özel
// Kod" is filled, of that special code, the "Cari" rows (sub-ledger rows
// "M" left out) summed:
//   Onc_Borc, Onc_Alacak  debit and credit before the first day of the
//                          chosen day's month; Onc_Borc_B their absolute
//                          net (0 for an account without earlier rows)
//   Snr_Borc, Snr_Alacak  debit and credit from that first day up to and
//                          including the chosen day; Onc_Alacak_B their
//                          absolute net
//   Onc_Ay, Snr_Ay        the names of the previous and the chosen month
//   Bolge                 the "Özel Kod" text; Ad_Soyad the customer's Ad
// The rows go into the work table Faliyet_Raporu through the report
// connection's temporary twin, so every session has rows of its own, and
// are read back with Bakiye = Onc_Borc_B - Onc_Alacak_B in currency, region
// and account order. Variables: Onc_Ay, Snr_Ay, Bas_Tar (the chosen day);
// the month names also as Onceki_Ay and Secilen_Ay, which no column of the
// rows hides.
//
// A child window of the frame, made anew by every command and freed when it
// closes.
#pragma once
#include <QDate>
#include <QString>
#include <QWidget>

class Dataset;
class QCheckBox;
class DateEdit;
class QLineEdit;
class QPushButton;
class Report;

class TFormCari_Hareket_Raporu : public QWidget {
  Q_OBJECT
 public:
  explicit TFormCari_Hareket_Raporu(QWidget* parent = nullptr);
  ~TFormCari_Hareket_Raporu() override;

  QLineEdit* Edit1;  // "Cari Kod1": the first account code
  QLineEdit* Edit2;  // its name
  QLineEdit* Edit3;  // its surname
  QPushButton* BitBtn1;
  QLineEdit* Edit4;  // "Cari Kod2": the last account code
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QPushButton* BitBtn4;
  QCheckBox* CheckBox1;        // "Tarih": the movement list's date range
  DateEdit* DateTimePicker1;  // from this day ...
  DateEdit* DateTimePicker2;  // ... up to and including this one
  QCheckBox* CheckBox2;        // "Faliyet Raporu" instead of the list
  DateEdit* dxDateEdit1;      // the activity report's day
  QLineEdit* Edit7;            // "Özel Kod": filter and region label
  QPushButton* BitBtn2;        // "Tamam": prints; right button: the list's designer
  QPushButton* BitBtn3;        // "&Kapat"

  Dataset* ADOQueryCari_Hareket;  // the movement list (company)
  Dataset* ADOQueryFaliyet;       // the activity rows (report database)

  // The month names of the last activity run.
  QString Onc_Ay, Snr_Ay;

  // The account-code picker for the first end: OK fills both ends, cancel
  // clears the first one.
  void BitBtn1Click();
  // The picker for the last end only; cancel clears it.
  void BitBtn4Click();
  // Prepares the chosen print and previews it.
  void BitBtn2Click();
  // Opens "Cari_Hareket_Listesi" in the designer.
  void BitBtn2RightClick();

  // Opens ADOQueryCari_Hareket on the list's rows.
  void Hareket_Listesi();
  // Refills this session's Faliyet_Raporu for the chosen day and opens
  // ADOQueryFaliyet on it. One transaction: a failed run leaves the rows of
  // the run before.
  void Faliyet_Raporu();

  // "Ocak" .. "Aralık" for 1 .. 12.
  static QString ayAdi(int ay);
};
extern TFormCari_Hareket_Raporu* FormCari_Hareket_Raporu;
