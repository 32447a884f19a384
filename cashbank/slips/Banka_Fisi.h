// The one-record bank slips (deposits and withdrawals on BankaHesap, bank
// payments, interest and opening slips on BankaOde) share this controller:
// the window's kind table, its record query with the steps through the
// kind's slips, the account view, the bank-account pick, the search and the
// states of the buttons. The windows own the controller and add their
// fields, defaults and postings.
//
//   kinds   TableIslem_Turu  "Select * From Islem_Turu"; the opener locates
//                            the window's kind in it
//   record  the window's own query on its table, one slip (the kind's first
//                            while the kind drives it, else a chosen one)
//   account "Select * From Hesap_No Where Hesap_No=:Hesap_No" on the shown
//                            slip's account (Banka and Sube for the window)
//
// A step moves by date, then number, within the kind: the shown slip's date
// (today for a slip without one) and number are bound, the date as a
// date-time value. Past either end the first or last slip is shown.
//
// A slip without a kind (the transfers between bank accounts on BankaDoviz)
// lives on a dataset of the data module whose own events post it: the
// controller steps through all of the table's slips by their date column,
// then number, and keeps no account view (the slip holds both accounts'
// banks and branches itself).
#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>

class Dataset;
class QWidget;

class BankaFisi : public QObject {
  Q_OBJECT
  std::unique_ptr<Dataset> kinds_, record_, account_;  // made before the references below

 public:
  // table: the slips' table ("BankaHesap", "BankaOde").
  BankaFisi(QWidget* window, const QString& table);
  // A slip without a kind on record (not owned): table its table,
  // dateColumn its date ("Islem_Tarih").
  BankaFisi(QWidget* window, Dataset& record, const QString& table, const QString& dateColumn);
  ~BankaFisi() override;

  Dataset& TableIslem_Turu;
  Dataset& record;
  Dataset& account;

  // The window's kind: the kind table's current Islem_Turu; empty for a
  // slip without a kind.
  QString kind() const;
  bool hasKind() const { return dateColumn_.isEmpty(); }

  // With 0 or less: the kind's slips, the query fed by the kind table (the
  // first slip of the kind the database gives; without a kind, the earliest
  // slip by date and number); with a number: that slip.
  void Kayit_Ac(qint64 kayitNo);
  // The kind's first and last slip by date, then number.
  void first();
  void last();
  // The slip before or after the shown one; the first or last at the end.
  void previous();
  void next();

  // The buttons the browsing state enables and the editing state disables
  // (and the other way round); Buton_Enabled(true) while browsing.
  void setButtons(const QVector<QWidget*>& browse, const QVector<QWidget*>& edit);
  void Buton_Enabled(bool browsing);

  // The bank-account pick (TFormBankaHesapAra, modal): on OK a browsing slip
  // is put into editing, Hesap_No takes the account's number and
  // currencyField (when given) its currency, and the account view shows it.
  // False when nothing was picked.
  bool pickAccount(const QString& currencyField);
  // The picker alone: the chosen Hesap_No row (Hesap_no, Banka, Sube, Kur
  // ...), empty when nothing was picked.
  QVariantMap pickAccountRow();
  // The account view on a number.
  void showAccount(const QString& hesapNo);

  // The search window of the class (modal, given the kind); on OK the slip
  // chosen (its Kayit_no) is shown.
  void search(const QString& searchClass);

  // Asks question ("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?" unless
  // given; caption "Kayıt Sil") and deletes the shown slip on Yes; nothing
  // for an empty query.
  void deleteShown(const QString& question = QString());

 private:
  void step(bool forward);
  void openOrdered(bool descending);
  // "Islem_Turu=:Islem_Turu and " for a slip with a kind, else nothing; the
  // date as the steps take it.
  QString kindCondition() const;
  QString day() const;
  void bindKind();
  QWidget* window_;
  QString table_, dateColumn_;
  QVector<QWidget*> browse_, edit_;
};
