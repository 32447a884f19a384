// The collection and payment receipts ("Tahsilat", "Tediye"): the kind
// table, the receipt shown (TahsilatMak), its lines (Taksilat_Alt), its rate
// rows (TahsilatKur) and the current line's card instalments (Visa_Taksiti),
// as datasets on the company connection, with the receipt's rules wired to
// their events: the defaults of a new receipt and line, the line checks, the
// line's money movement (one Cari row keyed by the line's Kayit_No and
// Hesap_No) and its two-line voucher, the totals, the rate rows, the header's
// after-save (a date pushed to the lines and their movements, or every line
// posted again after an account, currency or rate change) and the deletes.
//
// A line's save or delete is one transaction with its movement, ledger rows,
// voucher lines and the receipt's totals; so is a receipt's delete, and a
// header save with what its after-save writes. A failure writes nothing and
// leaves the edit as the user left it.
//
// The window TFormTahsilatMak1 binds its controls and grid to these datasets;
// the tests drive them headless as well.
#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "payments/Kart_Taksit.h"
#include "platform/Dataset.h"

class Connection;
class QDate;

class Tahsilat_Makbuzu {
 public:
  // The datasets on the connection, linked receipt → lines and rate rows,
  // line → instalments (the kind chooses the receipts through Tur_Sec and
  // the steps below), with the rules wired; nothing is opened. The
  // connection is the company's (DataModule1->ADOZNT), which the counters
  // and the movement and voucher writers use: a save's postings share its
  // transaction.
  explicit Tahsilat_Makbuzu(Connection& connection);
  ~Tahsilat_Makbuzu();
  Tahsilat_Makbuzu(const Tahsilat_Makbuzu&) = delete;
  Tahsilat_Makbuzu& operator=(const Tahsilat_Makbuzu&) = delete;

  Dataset TableIslem_Turu;      // Islem_Turu; its current row is the kind
  Dataset TableTahsilatMak;     // the receipt shown (at most one row)
  Dataset TableTahsilat_Alt;    // its lines, by Kayit_No
  Dataset TableTahsilatKur;     // its rate rows, by Doviz
  Dataset ADOQueryVisa_Taksit;  // the current line's card instalments, with
                                // their line's Visa_Hesap_Adi (Hesap_Numarasi)
                                // and Doviz looked up

  // The kind of the window: the kind table's current Islem_Turu.
  QString kind() const;
  // The record number of the receipt shown; 0 when none is shown or it is
  // still being entered.
  qint64 kayitNo() const;

  // The column a line save refused without a message ("Miktar", "Doviz",
  // "Banka_Hesap"), set before the save throws Abort; empty otherwise. The
  // window puts the focus on it.
  QString Reddedilen_Alan;

  // Opens what is closed, locates `kind` in the kind table and shows the
  // first receipt of the kind (or none). False when the kind has no row.
  bool Tur_Sec(const QString& kind);

  // The receipts of the kind in the order (Tarih, Makbuz_No, Kayit_No):
  // first; last entered (highest Kayit_No); the neighbours of the one shown
  // (the first or last when there is none). Each shows the receipt it lands
  // on with its lines and rate rows. What is pending is saved first, as
  // Kaydet saves it (the header, then the line); a refusal (UserError
  // "Müşteri Bilgisi", a refused line's Abort) stops the move with the
  // receipt and what was typed as they were. So do Makbuz_Ac and Yeni.
  void Ilk();
  void Son();
  void Onceki();
  void Sonraki();
  // Shows receipt `kayitNo` (a search's choice). False when it is gone.
  bool Makbuz_Ac(qint64 kayitNo);

  // A new receipt: appends the header with its defaults (today, the kind,
  // Cari_Kod1, Doviz Sistem.Islem_Kur and its rate). Its number (Makbuz_No,
  // from the counter Tahsilat_Num or Tediye_Num) is drawn when it is saved,
  // unless the user typed one.
  void Yeni();

  // The account chosen in the account search, copied into the header (put
  // into edit when browsed); an empty Doviz keeps the receipt's currency.
  struct Hesap {
    QString Musteri_No, Cari_Kod, Ad, Soyad, Tel, Muhasebe_Kodu, Doviz;
  };
  void Hesap_Aktar(const Hesap& hesap);

  // Saves the header when it is in edit: no Musteri_No refuses with
  // UserError "Müşteri Bilgilerini Lütfen Giriniz...!" (caption "Müşteri
  // Bilgisi"); otherwise the totals, the save (with the number of a new
  // receipt), the rate rows and the after-save run as one transaction. Then
  // a pending line is saved. Errors (UserError, DatabaseError) reach the
  // caller with nothing written.
  void Kaydet();

  // Deletes the receipt shown with its lines (each with its postings), its
  // rate rows and its open-item links, in one transaction.
  void Makbuz_Sil();

  // The amount, given in currency `kaynak`, in currency `hedef` by the
  // receipt's rate rows; a currency without a row converts at the company's
  // rate of the receipt date. A missing or 0 rate refuses with UserError
  // naming the currency.
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);
  // Toplam, KDVToplam, Kdv and GToplam from the lines (not while the header
  // is being inserted); a browsed header is saved with them.
  void Toplam_Hesapla();
  // Creates the rate rows of a saved receipt (one per Para currency, the
  // receipt currency at the header's Kur) or brings the receipt currency's
  // row to the header's Kur; one transaction (the caller's when one runs).
  void Kur_Tablosu_Hazirla();
  // Pushes the header's date to the lines, their Cari rows and ledger rows
  // (bound, correlated updates); a line due on the old date (eskiTarih) is
  // due on the new one, its rows too. One transaction (the caller's when
  // one runs).
  void Tarih_Aktar(const QDate& eskiTarih = {});
  // Reopens the current line's instalments and stands on `taksitNo` (0: the
  // first).
  void Taksit_Ac(qint64 taksitNo);

  // Card lines. A line paid by card ("Visa") names its collection channel
  // (Banka_Hesap, Visa_Hesap_Adi, the rates Mst_Oran and Bnk_Oran, the count
  // Bnk_Taksit); the bank pays it in instalments (Visa_Taksiti), each posting
  // one bank movement keyed "TVisa" + its Kayit_no + the channel's name as it
  // was first written, with Ana_Table the line's Kayit_No and Alt_Table the
  // instalment's (by which it is found again, whatever the line's channel
  // name is now). Switching the line to "Nakit" or deleting it removes them
  // all; a new amount re-prices them from the gross amount
  // Miktar * 100 / (100 - Mst_Oran), their value dates staying.

  // The channel chosen for the current line, as the channel chooser hands it
  // back: the Banka_Hesap_Durum row by column name and "Tutar", the gross
  // card amount G in the channel's currency. The line (put into edit when
  // browsed) becomes a card line of the channel: Banka_Hesap, Visa_Hesap_Adi
  // and Doviz of the channel, Miktar = G less the customer's rate, Mst_Oran,
  // Bnk_Oran, Bnk_Taksit; its save replaces its instalments by the plan of
  // Taksit_Sayisi instalments of G. The save with the instalments and their
  // bank movements is one transaction; a failure or refusal leaves the
  // database as it was and the line in edit.
  void Kanal_Uygula(const QVariantMap& kanal);
  // Appends the current line's instalments of the plan (Taksit_Plani) of `n`
  // instalments of `brut` from the receipt's date, each posted with its bank
  // movement; one transaction (the caller's when one runs). Nothing for a
  // gross amount of 0.
  void Taksit_Olustur(int n, double brut, const Kart_Kanali& kanal);
  // The current instalment's Fiyat := pay less the customer's rate mstOran
  // and Bnk_Ytn_Fiyat := pay less the bank's rate bnkOran (percent); the
  // instalment must be in edit.
  void Taksit_Tutar_Yaz(double bnkOran, double mstOran, double pay);

 private:
  struct State;
  void wireHeader();
  void wireLines();
  // Opens the header on receipt `key` (none for 0) and the details with it.
  void show(qint64 key);
  void leaveEditing();
  void neighbour(bool next);
  QString receiptKind();
  [[noreturn]] static void refuseWithoutAccount();
  // The header's row under a lock until the transaction ends (PostgreSQL),
  // taken before counters and postings.
  void lockHeader(qint64 key);
  void removeOpenItemLinks(qint64 key, const QString& tur);
  void headerAfterSave();
  void resaveLines();
  void receiptBeforeDelete();
  std::optional<double> rateRow(const QString& doviz);
  double companyRate(const QString& doviz, const QDate& gun);
  double headerRate(const QString& doviz);
  static QString lineKey(Dataset& line);
  void deleteInstalments(Dataset& line);
  void repriceInstalments(Dataset& line);
  QString instalmentMovementKey(qint64 lineNo, qint64 taksitNo);
  void instalmentAfterPost(Dataset& taksit);
  [[noreturn]] void refuseLine(const char* column);
  void lineBeforePost(Dataset& line);
  void lineAfterPost(Dataset& line);
  void lineBeforeDelete(Dataset& line);
  void writeLineMovement(Dataset& line);
  Connection& c_;
  std::unique_ptr<State> s_;
};
