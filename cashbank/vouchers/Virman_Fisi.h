// A transfer voucher ("Virman"): one SQLVirman header whose SQLVirman_Alt
// lines each debit or credit a current account ("Cari"), a cash desk
// ("Kasa") or a bank account ("Banka"), and its SQLVirman_Doviz rate rows.
// The voucher is complete when its debits equal its credits.
//
// The datasets with the voucher's rules wired to their events:
// - a new voucher's defaults (the company currency, today, the user), its
//   number drawn from Baslangic.Virman at its first save, its totals in
//   local money (the lines' Borc_TL, Alacak_TL) and in its own currency,
//   its rate rows (one per Para currency) at its first save;
// - a line's defaults, the kind (an unknown kind becomes "Cari"; a kind
//   other than the one the line had when its editing began empties the
//   code), the code in Turkish upper case and looked up by kind (an account
//   of Cari_Kod fills the names, a cash desk of Kasa_Turleri nothing, a bank
//   account of Hesap_No its bank, branch and currency; an unknown code is
//   emptied), debit and credit exclusive, the currency (an unknown one
//   becomes the company's), the accounting code through the chart's rule;
// - the checks before a line is saved (a code, a debit or a credit: a notice
//   on the panel and the save abandoned), its local amounts by the voucher's
//   rates (a currency no rate is found for refuses the save by name);
// - what a saved line writes in its save's transaction: its movement row
//   "Vir" + line number through the movement writer (its ledger rows
//   follow), the voucher's totals and its accounting voucher ("Cari
//   Virman", one debit and one credit line per accounting code from the
//   sums, a code whose sum is 0 keeping no line);
// - the deletes: a line with its movement, a voucher with its lines, their
//   movements, its accounting lines and its rate rows, each in one
//   transaction; the re-rating after the rates were changed (every line's
//   local amounts and movement row, the totals and the accounting lines, in
//   one transaction).
//
// A line is typed or changed only while the header is not: every line
// action saves a pending header first and gives up when that save does not
// go through. The window TFormVirman (cashbank/vouchers/Virman.h) binds its
// boxes and grid to these datasets.
#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/Dataset.h"

class Connection;

class Virman_Fisi {
 public:
  // The datasets on the connection, linked header → lines and rate rows,
  // with the rules wired; nothing is opened.
  explicit Virman_Fisi(Connection& connection);
  ~Virman_Fisi();
  Virman_Fisi(const Virman_Fisi&) = delete;
  Virman_Fisi& operator=(const Virman_Fisi&) = delete;

  Dataset ADOQueryVirman;      // the voucher shown (at most one row)
  Dataset ADOQueryVirman_Alt;  // its lines, in the order they were made
  Dataset TableIslemKur;       // its rate rows (SQLVirman_Doviz)

  // The kind and the accounting code of the current line when its editing
  // began ("Cari" and empty for a new line).
  QString Eski_Islem_Tipi = QStringLiteral("Cari");
  QString Eski_Muhasebe_Kodu;
  // The line the grid stood on when the header's editing began (0 for a new
  // voucher); the lines stand on it again after the header's save.
  qint64 Aktif_Satir_No = 0;

  // The Kayit_no of the voucher shown; 0 when none is shown (or a new one
  // is being typed).
  qint64 kayitNo() const;

  // The balance of a voucher as its boxes show it.
  struct Balance {
    enum Side { Even, Debit, Credit };
    Side side = Even;
    QString text = QStringLiteral("(=) 0");
    double borc = 0, alacak = 0;
  };
  // The voucher's debits against its credits (Borc_Toplam, Alacak_Toplam):
  // "(B) " or "(A) " + the difference in Fiyat_Formati + " " + the
  // voucher's currency, or "(=) 0" when they differ by no more than
  // 0.0000001 or not in the shown precision (and with no voucher).
  Balance voucherBalance() const;
  // The lines with an accounting code: their local debit and credit sums
  // and "(B) ", "(A) " + the difference in Fiyat_Formati, or "(=) 0" only
  // when the sums are equal.
  Balance accountingBalance();
  // An amount as the balance boxes show it (Fiyat_Formati).
  static QString shownAmount(double amount);
  // The refusal of leaving a voucher whose debits and credits differ:
  // UserError "BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR" ("Virman İşlemi").
  void requireBalanced() const;

  // Moving between vouchers, in the order date (a voucher without one as
  // today), number, Kayit_no. First and last reopen the voucher query (a
  // voucher whose balance is open may be left so); previous and next refuse
  // to leave it (requireBalanced) and stay at either end. Each saves
  // nothing: the caller saves or gives up pending edits first.
  void Ilk_Kayit();
  void Son_Kayit();
  void Onceki_Kayit();
  void Sonraki_Kayit();
  // Shows the voucher before ("nbPrior") or after ("nbNext") voucher
  // `kayitNo` in that order; at either end the voucher `kayitNo` itself.
  void Sirali_Kayit_Git(const QString& yon, qint64 kayitNo);
  // Shows voucher `kayitNo` on its line `satirNo` (0: the first); none
  // when the voucher is gone (false then).
  bool Fis_Ac(qint64 kayitNo, qint64 satirNo = 0);

  // "Yeni": saves what is pending (a line still in editing afterwards ends
  // it silently), shows the first voucher and begins a new one, refused
  // (requireBalanced) while that voucher's balance is open.
  void Yeni();
  // Saves the header, then the line, when being edited.
  void Kaydet();
  // Gives up the header being typed, else the line being typed.
  void Iptal();
  // Deletes the voucher shown with all it wrote, in one transaction;
  // nothing when none is shown. The voucher query is then empty.
  void Fis_Sil();
  // Saves what is pending, then begins a new line (nothing while a line is
  // still in editing, or without a voucher).
  void Satir_Ekle();
  // Deletes the current line with what it wrote, in one transaction.
  void Satir_Sil();

  // The line's names from an account row (its Ad and Soyad).
  void Cari_Ad_Doldur(const QVariantMap& hesap);

  // An amount given in currency `kaynak` in currency `hedef` by the
  // voucher's rates (rows written from Para as needed, else the company's
  // rates of the voucher date): the same code gives the amount, an amount
  // of 0, an empty code or no voucher shown 0. A currency no rate is found
  // for refuses with UserError naming it.
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);
  // Writes (or refreshes) the voucher's rate row of the currency from Para;
  // false when Para lacks it.
  bool Kur_Satiri_Ekle(const QString& kod);
  // The voucher's totals saved from its lines (nothing while the header is
  // being typed: its own save takes them).
  void Toplam_Guncelle();
  // The voucher's accounting lines written again from its lines' sums.
  void Muhasebe_Fisi_Yaz();
  // Makes sure the voucher shown has its rate rows (one per Para currency
  // when it has none), for the rate window to edit.
  void Kur_Tablosu_Hazirla();
  // After the rates were changed: every line's local amounts by the new
  // rates, its movement row written again, the totals and the accounting
  // lines, in one transaction.
  void Kurlari_Uygula();

 private:
  struct State;
  void wireHeader();
  void wireLines();
  void show(qint64 key);
  void leaveEditing();
  qint64 firstKey(bool last);
  qint64 neighbour(qint64 key, bool next);
  void headerBeforePost(Dataset& h);
  void headerAfterPost(Dataset& h);
  void voucherBeforeDelete(Dataset& h);
  void kindRule(Field& f);
  void codeRule(Field& f);
  void currencyRule(Field& f);
  void lineBeforePost(Dataset& line);
  void lineAfterPost(Dataset& line);
  // Writes the movement row of the line with the values given.
  void writeMovement(const QVariantMap& line);
  // Every line's movement row of voucher `key` written again.
  void repostLines(qint64 key);
  void writeAccounting(qint64 key);
  void refreshRates();
  // The header's row under a lock until the transaction ends (PostgreSQL),
  // taken before what a line's change writes: a line saved by another
  // workstation meanwhile is in the sums.
  void lockHeader(qint64 key);
  Connection& c_;
  std::unique_ptr<State> s_;
};
