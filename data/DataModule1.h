// The first data module: the company connection ADOZNT, the report
// connection ADOZNTRapor, the company list, and the shared datasets of money
// movements, documents, vouchers, cheques, banks, currency trading, import
// files and the operation log. Created first at start-up and used by name
// (DataModule1->TableAktifCari) everywhere.
#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "platform/Database.h"
#include "platform/Dataset.h"

class QDateTime;
class Report;
class QWidget;
struct Cek_Senet_Seti;

class TDataModule1 {
 public:
  // Builds the connections and datasets; nothing is opened.
  TDataModule1();
  ~TDataModule1();
  TDataModule1(const TDataModule1&) = delete;
  TDataModule1& operator=(const TDataModule1&) = delete;

  // Every dataset of the module, in the order they are listed.
  QVector<Dataset*> datasets();

  // The creation event: points both connections at the workstation's first
  // company (Sirket.Data_Yol and Sirket.Rapor_Yolu) and opens the company
  // list on that company's database. A failure throws DatabaseError naming
  // what failed; the steps after it do not run.
  void DataModuleCreate();

  // Connections (command time-out 3000 seconds). ADOQuerySirket_Listesi has
  // one of its own: it stays on the database the workstation's first company
  // names when ADOZNT is pointed at the company the user chooses.
  Connection ADOZNT;
  Connection ADOZNTRapor;
  Connection Sirket_Listesi_Baglanti;

  // The workstation's own tables.
  Dataset TableSirket, TableYonetim, TableYonetim1;

  // Company database (the report database for ADOQueryTaksitDokum and
  // ADOQueryBorcAlacak; no connection until a routine gives one where the
  // statement is set at run time).
  Dataset TableFis_Turu, QueryVadeSiz_Kont, QueryPortfoy, TableBakim_Depo, TableBanka, TableSube, TableBankaHesap,
      TableCalinti_Mal, TableBaslangic, TableOdeme_Ces, TableBas_Sebep, TableKullanici, TableDoviz_Indir, TableVade,
      TableBIslemPAra, TableStok_Indirim_Orani, TableGrupOzellik, TableHaklar, TableStokBarkod, TableAktifCari,
      TableGCari, TableStok_Islem_Kur, TableStok_Islem, TableStok_Islem_Alt, TableMuavin, TableFiyat_Duzenle,
      TableAdresTip, ADOQueryMax_Sat, TableGenel_Gider, ADOQueryYedek_Ara, TableDovizAlimSatim, TableKisiler,
      ADOQueryOpsiyon_Tablo, TableLogFile, ADOQueryKasa_Turleri, ADOQueryKonum, ADOQueryDepo_Stoklari,
      ADOQueryCari_Tablo, ADOQueryHesap_Durum, ADOQueryRElation_TAble, QueryKod_Degistir, ADOQueryTaksitDokum,
      ADOQueryBorcAlacak, ADOQueryTaksitSonuc, ADOQueryHesap_no, ADOQueryStok_Durum, ADOQueryEvrak_Dokum,
      TableTablo_Adi, ADOQueryGenel_Gider_Turu, TableBarkod, TableStok_Kod, TableBankaDoviz, ADOQueryHizli_Satis,
      TableKur_Islem, TableCekSenet, TableCek_Senet_G, TableCek_Senet_Alt_G, TableCek_Senet_Kur_G, ADOQueryPortfoy,
      ADOQuerySatis_Rapor_Alan, TableServis_Bedelleri, ADOQueryMail_Ord_Num, ADOQueryBnk_Hesap_Grup, ADOQueryAra_System,
      TableOzel_Kod, ADOQueryTeklif_Siparis_Modeli_Alt, ADOQueryGorusme_Netice, ADOQueryControl, ADOQueryServis_Grubu,
      ADOQueryStok_Kota, ADOQueryOnline_Comp, TableFis_Kodu, ADOQueryMuh_Ana, ADOQueryMuh_Alt, TableBilanco,
      ADOQuerySistemMuh, TableKart_Ara, TableFis_Alt_Ara, ADOQuerySeri_no_Duzenle, ADOQueryStok_Say_Yeni,
      ADOQuerySirket_Listesi, ADOQueryAna_Sistem2, ADOQueryIthalat_Param, ADOQueryIthalat_Item, ADOQueryIthalat_Ana,
      ADOQueryMuh, ADOQueryRenk_Beden;

  // The general report (frReportGenel_Report, which shows templates such as
  // "Taksit_Kart.frf"): the due-date breakdown of an account sets the paid
  // instalment amount and the payment date before it shows its template.
  double paidInstalment = 0;
  QDate paymentDate;
  // Gives a report what the general report's value event answers: the
  // variable "Odenen_Taksit" the paid instalment amount (a number),
  // "Odeme_Zamani" the payment date (a date). Every other variable is left
  // to the report and its caller.
  void setGeneralReportVariables(Report& report) const;

  // Help: the key handlers of the system's entry windows call an F1 hook
  // (Yardim_Goster, with the key and the window's and the control's names)
  // that shows nothing. EntryActions (platform/EntryForm.cpp) therefore
  // leaves F1 unanswered; a help system would be called from its key
  // handling, which knows the window and the focused control. Windows that
  // answer F1 themselves call the hook, which shows nothing.
  void Yardim_Goster(const QString& formName, const QString& controlName) const {
    Q_UNUSED(formName);
    Q_UNUSED(controlName);
  }

  // Turkish letters to plain ASCII capitals where they differ ("Şişli" gives
  // "SISlI"), after trimming.
  static QString Turkce_Harf_Cevir(const QString& text);
  // Turkce_Harf_Cevir, then ".", "/", ":", " " and "@" become "-".
  static QString Dosya_Adi_Yap(const QString& text);
  // "MM.YYYY" of a date: 5 March 2024 gives "03.2024".
  static QString Ay_Kodu(const QDate& date);
  // Whether Control edits a writable number field: a data field (neither
  // calculated nor looked up) of a number type, not read-only, in an edit
  // that takes input or in a grid's current column that is not read-only.
  // The same rule makes Space type "000" and Ctrl+L open the calculator
  // (isWritableNumberField, platform/DataControls.h).
  static bool Sayisal_Alan_Kont(QWidget* Control);
  // The current date and time as a day number (days since 30.12.1899 with
  // the time as a fraction) plus an offset that grows on every call: no two
  // calls of a run return the same number.
  double Benzersiz_Sayi();

 private:
  double uniqueOffset_ = 0;
  double lastUnique_ = 0;

 public:
  // Money movements and the per-account ledger (data/Cari_Hareket.cpp). Every
  // Cari row is saved through TableAktifCari; its events keep the GCari rows
  // of the movement and the operation log, in the save's own transaction.
  // Rewrites the ledger rows of the current movement of TableAktifCari: one
  // row per non-zero account, cheque and note amount, keyed by the record
  // number kayitNo followed by the side letter "A" to "F"; the row of a side
  // that is zero is deleted.
  void GCari_Yaz(const QString& hesapKodu, const QString& kayitNo);

  // Balances, credit limit and due dates (data/Vade.cpp).
  // Opens QueryVadeSiz_Kont on the ledger sums of an account per currency and
  // kind (tur "Fatura" or empty: cheques and notes only while in the
  // portfolio; any other text: every row); detail rows "M" never count.
  void Cari_Bakiye_Ac(const QString& hesapKodu, const QString& tur, const QString& doviz);
  // The lines of the balance query up to its conditions: the sums of an
  // account's ledger rows per currency and kind, with their average rate
  // Doviz_Kuru, "From GCari".
  static QStringList balanceQueryHead();
  // Whether the customer's open balance, in the currency of his credit
  // limit, is over that limit (after a warning); risk receives the balance.
  bool Risk_Kont(const QString& hesapKodu, double& risk);
  // The due date a payment rule ("Her Ayın", "Gelecek Ayın", "Ay Sonu", or a
  // number of days) gives for a date, moved off holidays by tatilKurali.
  QDateTime Vade_Hesapla(int gun, const QString& kural, const QDateTime& tarih, const QString& tatilKurali,
                         int sabitGun);

  // Stock totals (data/Stok_Etkile.cpp). Stok movement totals and
  // Depo_Stoklari rows are recomputed from the signed Satir_Miktar of the
  // item's stock lines (Stok = "EVET"), never incremented. A direction is one
  // of the thirteen texts ("Çıkan", "Gelen", "Devir", "Fire", ...);
  // stockDirection gives the direction of a transaction kind (empty: none).
  // The shared document datasets follow: a new header draws its transaction
  // number, a rate row joins its header, a line gets its month and base
  // quantity and its save or delete recomputes the totals it touches.
  static QString stockDirection(const QString& islemTuru);
  // A card's (warehouse empty) or a warehouse row's outgoing total and
  // remaining quantity around one recomputation, for its warnings.
  struct StockLevel {
    QString kod, depo;
    double outBefore = 0, out = 0, remaining = 0;
    double azami = 0, kritik = 0;  // the card's limits
    QString birim;
  };
  // The totals of the old and the new item in the direction, and their rows
  // in the old and the new warehouse; one transaction (inside a line's save,
  // that save's). Returns what each total written left.
  QVector<StockLevel> Stok_Etkile(const QString& eskiKod, const QString& yeniKod, const QString& yon,
                                  const QString& eskiDepo, const QString& yeniDepo);
  void Stok_Toplam_Guncelle(const QString& kod1, const QString& kod2, const QString& depo1, const QString& depo2,
                            const QString& yon);
  // One total: the Stok column of the direction (empty warehouse) or the
  // item's Giren/Cikan in the warehouse.
  void Stok_Toplam_Hesapla(const QString& kod, const QString& depo, const QString& yon);

  // What Stok_Toplam_Guncelle writes, on any connection, in one
  // transaction under the items' locks (data/StockLocks.h); the card's
  // totals and Kalan_Mal are written straight to the row (the card's save
  // rules do not run). Returns what each total written left; the warnings
  // are the caller's.
  static QVector<StockLevel> recomputeStockTotals(Connection& connection, const QString& kod1, const QString& kod2,
                                                  const QString& depo1, const QString& depo2, const QString& yon);
  // The warnings of the card's after-post rules for a card whose outgoing
  // total grew (maximum, critical and negative stock by the settings),
  // shown once the save commits (data/Stok_Kart.cpp).
  static void stockLevelWarnings(const StockLevel& card);
  // Kalan_Mal as an expression over the card's movement, production and
  // fuel totals that the table has, with `column` read as `value` (a bound
  // parameter) when given (data/Stok_Kart.cpp).
  static QString remainingQuantitySql(Connection& connection, const QString& column = {}, const QString& value = {});

  // Units (data/Birim.cpp). Birim_Bul: whether the item has the unit
  // (ADOQueryBirim_Ara then stands on it), creating the base unit's row on
  // first use. Birim_Cevir: quantity given in the source unit expressed in
  // the target unit; a unit without a conversion value refuses the
  // operation (UserError naming the item and the unit), never taken for 0.
  bool Birim_Bul(const QString& kod, const QString& birim);
  double Birim_Cevir(const QString& kod, const QString& hedef, double miktar, const QString& kaynak);

  // Prices (data/Stok_Kart.cpp): the margin percent of a sale price over a
  // purchase price, and the sale price of a margin; VAT states "Dahil Değil"
  // or including, currencies converted at the date (a missing rate throws).
  double Kar_Orani_Hesapla(const QString& alisKur, const QString& satisKur, double satis, double alis,
                           const QDate& tarih, double kdv, const QString& alisDurum, const QString& satisDurum);
  double Satis_Fiyat_Hesapla(const QString& satisKur, const QString& alisKur, double kar, double alis,
                             const QDate& tarih, double kdv, const QString& alisDurum, const QString& satisDurum);
  // Inserts a copy of the current stock card, unposted; returns the copied code.
  QString Stok_Kopyala();

  // Serials of the newer scheme (data/Seri_No.cpp): opens
  // ADOQuerySeri_no_Duzenle on the serials (Seri_No_Yeni, Urun_Kodu) whose
  // newest movement has the sign isaret ("+" in stock, "-" out), narrowed to
  // the item and serial when given, to the customer of that newest movement
  // when cariKod is given, and to movements of the warehouse when depo is
  // given and Sistem.Depo_Kontrolu is "True". The newest movement is the one
  // with the latest line date, ties by the higher Seri_No_Yeni record number.
  // Returns whether at least one serial qualifies. The fifth argument is not
  // used.
  bool Seri_No_Bul(const QString& malKodu, const QString& seriNo, const QString& cariKod, const QString& isaret,
                   const QString& unused, const QString& depo);

  // Chart of accounts (data/Hesap_Plani.cpp). TableFis_Kodu is the account
  // card: a new card starts in "TL"; a typed code is checked against the
  // level pattern of SistemMuh and against the rule that an account with
  // voucher lines gets no sub-accounts, and takes its parent (Alt_Tbl) and
  // its root's balance group; a renamed account carries its name to its
  // voucher lines in the card's own save. The account-code fields of both
  // modules' datasets (banks, expenses, cash desks, stock posting codes,
  // import files; employees, customers, VAT) take only full codes of the
  // chart: a blank mask becomes empty, any other text a full-length code
  // (through windowHooks.accountCode, which lets the user pick one) or empty;
  // without the hook a typed code is left as it is.
  // Whether some voucher line has a code that begins with kod.
  bool accountCodeInUse(const QString& kod);

  // Accounting vouchers (data/Muhasebe_Fis.cpp). ADOQueryMuh_Ana holds a
  // voucher header (Fis_Ana), ADOQueryMuh_Alt its lines (Fis_Alt). The events
  // keep the header's Borc and Alacak equal to the sums of its lines, delete
  // a header that loses its last line, and keep the journal numbers
  // (Islem_Kayit_No) running from 1 without gaps in date order. Every change
  // of a voucher is one transaction; the numbering takes the journal lock
  // (lockJournal) first, so two workstations never give one number twice.
  // Journal numbering for a voucher being created ("Yeni"), moved to another
  // date ("Edit") or deleted ("Sil"): renumbers the other vouchers and returns
  // the number the voucher gets (0 for "Sil"). kayitNo, when not 0, is the
  // voucher's Fis_Ana.Kayit_No: its current number is then read again under
  // the lock instead of trusting no. Must run before the voucher's own row
  // is written, in the transaction that writes it. The member form runs on
  // ADOZNT and gives ADOQueryMuh_Ana the number while it is being edited.
  int Yevmiye_No_Ver(int kayitNo, const QString& mod, int no, const QDateTime& tarih);
  static int Yevmiye_No_Ver(Connection& connection, int kayitNo, const QString& mod, int no, const QDateTime& tarih);
  // Serialises voucher writers until the current transaction ends (a
  // transaction-scoped lock on PostgreSQL; SQLite's immediate transaction
  // already holds the write lock). Needs an open transaction.
  static void lockJournal(Connection& connection);
  // The voucher of the current import file (ADOQueryIthalat_Ana) from its
  // expense rows: payment codes credited with the gross sums, tax and
  // expense codes debited with the tax and net sums, one line per code; a
  // code whose sum is 0 loses its line.
  void Ithalat_Fis_Yaz();

  // Currency trading at the cash desks and currency exchange between bank
  // accounts (data/Doviz_Alim_Satim.cpp). A trade of TableDovizAlimSatim or
  // an exchange of TableBankaDoviz is saved in one transaction with its two
  // money movements (through TableAktifCari) and its two voucher lines;
  // deleting it takes them away in the delete's transaction.
  // On the current trade while it is edited: Alinan_Mik := Satilan_Mik x
  // Satilan_Kur / Alinan_Kur when both rates are non-zero.
  void Doviz_Miktar_Hesapla();
  // On the current exchange while it is edited: Tutar := Satilan_Tutar x
  // Satilan_Miktar / Alinan_Tutar when the three are greater than 0.
  void Banka_Doviz_Tutar_Hesapla();

  // Import-expense files (data/Ithalat.cpp). An expense row of the current
  // file (ADOQueryIthalat_Ana) is saved in one transaction with its money
  // movement (key "<file>ITHALAT<row>"; none for "Similasyon"), the file's
  // voucher lines and the expense rate on the lines of the covered invoices
  // (Ithalat_Skont, Satis_Alt.Son_Alis_Fiyat); a delete takes them back the
  // same way. The accounting codes of the row being edited as they were when
  // its editing began (cleared for a new row): the save removes the voucher
  // line of a code the row no longer uses.
  QString Onceki_Cari_Muh, Onceki_Odeme_Tipi_Muh, Onceki_Vergi_Muh;
  // What the import window shows of a file, in local currency: the net
  // expenses ("Tutar", gross less tax), the tax ("Vergi"), the gross
  // ("Toplam"), the covered invoices' total ("Fatura Toplam Tutarı", the sum
  // of their Ithalat_Skont.TLTutar) and the expense rate ("% Masraf": net x
  // 100 / invoices, 0 while the invoices' total is not above 0).
  struct ImportTotals {
    double net = 0, tax = 0, gross = 0, invoices = 0, expenseRate = 0;
  };
  // The totals of a file from its stored rows (all 0 for file 0).
  static ImportTotals importTotals(Connection& connection, qint64 file);
  // Recomputes the current file's totals (all 0 while it is not saved) and
  // keeps them for Ithalat_Toplamlari.
  const ImportTotals& Ithalat_Toplam_Hesapla();
  const ImportTotals& Ithalat_Toplamlari() const { return importTotals_; }
  // Writes the current file's expense rate, computed from its rows, into
  // every line of its covered invoices.
  void Ithalat_Orani_Yaz();
  // Writes, or for "Similasyon" deletes, the money movement of the current
  // expense row (ADOQueryIthalat_Param): the gross in the row's currency on
  // the cash, bank or account side, with local twins at the row's own rate.
  void Ithalat_Cari_Yaz();

 private:
  ImportTotals importTotals_;

 public:
  // Whether mail cannot be sent because the company's mail settings
  // (Ana_Sistem2.Firma_Adi, Mail_Sistem_Adresi) are incomplete; callers then
  // say "Mail Gönderim Ayarlarınız Yapılmamış Olabilir".
  bool Mail_Ayar_Kont();

 public:
  // The cheque and note slip of the invoices' payments: TableCek_Senet_G
  // (the slip), TableCek_Senet_Alt_G (its lines, each the movement of one
  // Portfoy card), TableCek_Senet_Kur_G (its rates) and ADOQueryPortfoy
  // (its cards), as one set wired with the slip rules (data/Cek_Senet.h).
  Cek_Senet_Seti& cekSenetSeti();
  // The long-text window over field `alan` of `kaynak`, modally.
  void Aciklama_Ac(const QString& alan, Dataset& kaynak);

 private:
  std::unique_ptr<Cek_Senet_Seti> cekSenetSeti_;
};

extern TDataModule1* DataModule1;
