// The account vouchers: "Cari Borçlandır" (each line debits its account),
// "Cari Alacaklandır" (credits it), "Personel Maaş" (a salary paid to the
// line's personnel account out of a cash desk or a bank account) and "Genel
// Giderler" (an expense of the line's expense account paid out of a cash
// desk, a bank account, or on credit from a second account). A voucher is a
// TahsilatMak header with Taksilat_Alt lines and TahsilatKur rate rows, the
// same tables as the receipts (payments/Tahsilat_Makbuzu.h) under other
// kinds; the kinds come from the workstation's own Islem_Turu table.
//
// The datasets with the voucher's rules wired to their events:
// - a new line's defaults (header number and date, the kind, the company
//   currency, "Nakit" from the default cash desk, VAT "Dahil" 0);
// - the field rules: the account code in Turkish upper case and looked up in
//   the account register (Cari_Bilgi_Al; a code the register lacks asks
//   Cari_Sec), the settlement ("Nakit", "Banka", "Açık Hesap"), the bank
//   account's currency, the rate (Satir_Kur_Bul), the accounting codes;
// - the checks before a line is saved (UserError naming what is missing,
//   Reddedilen_Alan naming the column), TLTutar = Kur × Miktar;
// - the line's postings after its save: its Cari row keyed by its Kayit_No
//   and Hesap_No (and the "GNL" row of an expense on credit), through the
//   movement writer (data/Cari_Hareket.h), the voucher total, and through
//   the header's save the rate rows, a changed date pushed to the lines and
//   their movements, and the voucher's accounting lines (one per code, the
//   sum of the lines' TLTutar);
// - the deletes (a line with its rows, accounting lines and the meeting
//   expense it was made from; a voucher with its lines and rate rows).
//
// A line save or delete is one transaction with everything it posts; so is
// a header save with what its after-save writes, a voucher delete, and a
// bulk voucher (Toplu_Yaz). A failure writes nothing and leaves the edit as
// the user left it. Posting a saved line again (TableTahsilat_AltAfterPost)
// changes nothing: every row is an upsert by key.
//
// The window TFormTahsilatMak (payments/TahsilatMak.h) binds its grid and
// boxes to these datasets; the tests and the fee import drive them headless.
#pragma once
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Dataset.h"

class Connection;
class Field;
class QDate;
class QDateTime;

class Cari_Fisi {
 public:
  // The datasets on the company connection (the kind table on the
  // workstation's store), linked header → lines and rate rows, with the
  // rules wired; nothing is opened.
  explicit Cari_Fisi(Connection& connection);
  ~Cari_Fisi();
  Cari_Fisi(const Cari_Fisi&) = delete;
  Cari_Fisi& operator=(const Cari_Fisi&) = delete;

  Dataset TableIslem_Turu;    // the workstation's Islem_Turu; current row = the kind
  Dataset TableTahsilatMak;   // the voucher shown (at most one row)
  Dataset TableTahsilat_Alt;  // its lines, by Tarih, Car_Kod (Kayit_No when
                              // Ana_Sistem2.Cari_Giris_Kayit_No is "True")
  Dataset TableTahsilatKur;   // its rate rows

  // The kind of the window: the kind table's current Islem_Turu.
  QString kind() const;
  // The Kayit_No of the voucher shown; 0 when none is shown.
  qint64 kayitNo() const;

  // The column a line check refused ("Miktar", "Doviz", "Banka_Hesap",
  // "Gider_Yap_Car_Kod", "Muhasebe_Kodu", "Krs_Muhs_Kodu", "Car_Kod"), set
  // before the save throws; empty otherwise. The window focuses it.
  QString Reddedilen_Alan;

  // The account picker for a line whose code the register lacks, or asked
  // for by the user: given the previous code, it returns the picked account
  // code, or an empty text when cancelled. The window opens TFormCari_Ara
  // (by name, its group fixed by the kind); headless callers leave it unset,
  // and a code the register lacks then stays as typed and the line's save is
  // refused ("Cari Kod" names it).
  std::function<QString(const QString& onceki)> Cari_Sec;

  // Opens what is closed, locates `kind` and shows the oldest voucher of the
  // kind (none when it has none). False (nothing changed) when the kind has
  // no row.
  bool Tur_Sec(const QString& kind);

  // Navigation among the vouchers of the kind by Kayit_No: first, last, the
  // neighbours of the one shown (staying at either end). Each saves nothing:
  // the caller saves or gives up pending edits first.
  void Ilk();
  void Son();
  void Onceki();
  void Sonraki();
  // Locked navigation: among the lines of the current line's kind and
  // account by (Tarih, Kayit_No); yon "nbFirst", "nbPrior", "nbNext",
  // "nbLast". Shows the voucher of the line reached and stands on that line;
  // at either end it stays.
  void Kilitli_Git(const QString& yon);
  // Shows voucher `kayitNo` and stands on its line `satirNo` (0: the first).
  // False when the voucher is gone.
  bool Fis_Ac(qint64 kayitNo, qint64 satirNo = 0);

  // A new voucher of the kind: the header (today, the kind) appended and
  // saved at once, in one transaction.
  void Yeni();
  // Appends a line with its defaults under the voucher shown. No voucher
  // shown: UserError "Öncelikle İşlem Yapacağınız Cari Kartı
  // Belirtiniz...!" ("Cari Kart Belirtim"). A pending header is saved first.
  void Satir_Ekle();
  // Saves the header when it is being edited, then a line being edited.
  void Kaydet();
  // Deletes the voucher shown with its lines (each with its postings) and
  // rate rows, in one transaction; nothing when none is shown.
  void Fis_Sil();
  // Deletes the current line with its postings, in one transaction.
  void Satir_Sil();

  // The register row's Ad, Soyad, Telefon1 into the line; its Muh_Kod into
  // Muhasebe_Kodu ("Cari Borçlandır") or Krs_Muhs_Kodu (the other kinds).
  // `kayit` stands on the account.
  void Cari_Bilgi_Al(Dataset& kayit);
  // The line's Kur: the currency checked against Para (unknown → the
  // company currency), a bank line's currency taken from its bank account,
  // then the voucher's rate row of the currency, else the rate history of
  // the line date; else Kur keeps its value.
  void Satir_Kur_Bul();
  // The amount given in currency `kaynak` in currency `hedef`: equal codes
  // give the amount, an empty code 0; the voucher's rate rows, else the
  // company's rates (data/DataModule2 Doviz_Cevir). A 0 rate refuses with
  // UserError naming the currency.
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);
  // GToplam := Σ TLTutar of the lines, the header saved with it (nothing
  // while the header is being inserted or a voucher is deleted or
  // re-posted).
  void Toplam_Guncelle();
  // Creates the rate rows of a saved voucher that has none: one per Para
  // currency (the header's Kur for the header's Doviz).
  void Kur_Tablosu_Hazirla();
  // The voucher's accounting lines: per Muhasebe_Kodu a debit line
  // ("MUH_KOD") and per Krs_Muhs_Kodu a credit line ("MUH_KS_KOD") of the
  // sum of the lines' TLTutar, when the sum is above 0; in the accounting
  // voucher of the header's Islem_Turu and Kayit_No.
  void Muhasebe_Fisi_Yaz();
  // Posts the saved line `satir` stands on (its movements, the accounting
  // lines of codes it no longer carries removed, the total); the line's save
  // runs it, and a caller that saved a line itself may run it again.
  void TableTahsilat_AltAfterPost(Dataset& satir);

  // One voucher of the kind, unshown: a header and one line per map (keys
  // Car_Kod, Miktar, Doviz, Aciklama, Vade_Tarihi, Tarih, Gid_Kal,
  // Gid_Islem_Tur, Vade_Ana, Vade_Alt; absent keys keep the line defaults),
  // every line rule applied as if typed, in one transaction. An account code
  // the register lacks or a refused line writes nothing and throws
  // UserError saying which line and why. Returns the header's Kayit_No.
  qint64 Toplu_Yaz(const QVariantList& satirlar);

  // "Kayıtları Gözden Geçir": every voucher of the kind posted again, line
  // by line, then its totals, rate rows and accounting lines; one
  // transaction per voucher.
  void Kayitlari_Gozden_Gecir();
  // "Eski Muhasebe Kayıtları Sil": the accounting lines that older versions
  // kept per line (vouchers keyed by the line's Kayit_No) deleted and the
  // voucher's own written; one transaction per voucher.
  void Eski_Muhasebe_Kayitlari_Sil();

 private:
  struct State;
  void wireHeader();
  void wireLines();
  // Opens the header on voucher `key` (none for 0) and the details with it.
  void show(qint64 key);
  void leaveEditing();
  void neighbour(bool next);
  qint64 firstKey(const QString& sql, const QVector<QPair<QString, QVariant>>& params);
  QString lineKind(Dataset& line) const;
  // The kind of voucher `key` as saved (the line's when it is gone).
  QString voucherKind(qint64 key, Dataset& line);
  // The header's row under a lock until the transaction ends (PostgreSQL),
  // taken before the lines' postings.
  void lockHeader(qint64 key);
  void headerAfterSave();
  void Tarih_Aktar(qint64 key, const QDateTime& tarih);
  void voucherBeforeDelete();
  [[noreturn]] static void refuseWithoutVoucher();
  std::optional<double> rateRow(const QString& doviz);
  // An amount of a line of voucher `key` in the local currency, by the
  // voucher's rate rows.
  double toLocal(qint64 key, const QString& doviz, double tutar, const QDate& gun);
  // The total and accounting lines of voucher `key` after a line's change.
  void totalsOf(qint64 key);
  void writeAccounting(qint64 key);
  // Re-points the register (DataModule2->TableCariKod) on the account.
  bool findAccount(const QString& kod);
  bool accountKnown(const QString& kod);
  std::optional<QString> bankCurrency(const QString& hesap);
  void accountRule(Field& f);
  void settlementRule(Field& f);
  void bankAccountRule(Field& f);
  [[noreturn]] void refuseLine(const char* column, const QString& message, const QString& caption);
  void lineBeforePost(Dataset& line);
  void lineBeforeDelete(Dataset& line);
  static QString mainKey(Dataset& line);
  static QString secondKey(Dataset& line);
  void enterLine(const QVariantMap& satir);
  std::vector<qint64> vouchersOfKind();
  Connection& c_;
  std::unique_ptr<State> s_;
};
