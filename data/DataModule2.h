// The second data module: the settings table Sistem and the shared stock,
// customer, account-code, staff, currency and parameter datasets, with the
// query helpers that re-point them and the value conversions.
#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class QDateTime;

#include "platform/Database.h"
#include "platform/Dataset.h"

// What Doviz_Cevir gives back. When a rate is missing or zero the amount is
// left as it was given and missingCurrency names the currency that lacked a
// rate (date: the day asked for, invalid for the current rates): no amount is
// ever taken for converted when it was not.
// One line of a document's voucher as Fis_Satirlarini_Yaz takes it.
struct Fis_Satiri {
  QString kod, tipKod;
  double borc = 0, alacak = 0;
  QString aciklama;
};

struct RateConversion {
  double amount = 0;
  QString missingCurrency;
  QDate date;
  bool ok() const { return missingCurrency.isEmpty(); }
};

class TDataModule2 {
 public:
  // Builds the datasets on DataModule1's connections; nothing is opened.
  TDataModule2();
  ~TDataModule2();
  TDataModule2(const TDataModule2&) = delete;
  TDataModule2& operator=(const TDataModule2&) = delete;

  // Every dataset of the module, in the order they are listed.
  QVector<Dataset*> datasets();

  // The creation event: opens the settings (and through their after-open
  // event the counters, quick-entry switches and second settings table).
  // A failure throws DatabaseError naming what failed.
  void DataModuleCreate();

  // The workstation's own tables.
  Dataset TablePersonel_Prim1, TableForm, TableStok_Kont_Adi;

  // Company database (the report database for ADOQueryUretilen_Fatura;
  // ADOQuerySil, ADOQueryIslem and ADOStoredProc get their connection from
  // the routine that uses them).
  Dataset TableSistem, TableMarka, TableStokRB, TableDepo, TableRenk, QueryIslem, TablePersonel, TableStok_Indirim,
      TableHarcamalar, TableStok, ADOQueryBirim_Ara, TableUrunBirim, ADOQueryGenel_Ara, TableSeriNo, ADOQuerySil,
      TableAdres, ADOQueryIslem, ADOStoredProc, TableBarkod, TableKDV, TableSeri_No, TableStok_Barkod, TablePara,
      TableMusteri, TableCariKod, TableParaM, ADOQueryUrun_Isim, TableFat_Numara, ADOQueryStok_Mus_Ind, TableBorc_Uyari,
      ADOQueryHizli_Tablo, ADOQuerySiparisler, TableModel, TableNufus, TableCalisma_Sekli, TableGorev, TableDepartman,
      TableMaasDurum, TableSemt, TableMeslek, TableStatu, TableYDil, TableOzelSart, TableSendika, TableReyon,
      TableCocuk, TablePersonelSart, ADOQueryMus_Gorusme, ADOQueryTatil, TableSeviye, TableOzellik, TableGecDepartman,
      TablePersonelAdres, TableEgitim, TablePrim_Turu, TablePersonelDil, TableReferans, TableMaasDonem, TableKonut,
      ADOQueryAnaliz_Tablo, TableMal_Grup, TableGecmisPara, TableStok_A_Isk, ADOQueryPortfoy, ADOQueryPortfoy_Cari,
      TableDeneyim, TableCocukAyrinti, TableIndirim_Dilim, TableTeklif_Cinsi, ADOQueryGecmis_Personel_Maas,
      ADOQueryGrup_Indirim, ADOQueryUrun_Agaci, ADOQueryUretim_Kisim, ADOQueryUretilen_Fatura, ADOQueryArama3,
      ADOQueryTeklif_Gruplari, ADOQueryTeklif_Modeli, ADOQueryMask_Ara, ADOQueryFirma_Tipleri, ADOQueryGaz_Irsaliye,
      ADOQueryUrun_Aciklamalari, ADOQueryIl_Bilgisi, ADOQueryDefault_Memo, ADOQueryCari_Kod, ADOQueryUrun_Resim,
      ADOQueryFunction, ADOQueryKap_Fat_Ara, ADOQueryGCariSay, ADOQueryMuh_Toplam, ADOQueryStk_Isl_Tp,
      ADOQueryStok_Detay_Caption, ADOQueryStok_Detay;

  // The settings' rules (data/DataModule2.cpp): opening TableSistem reopens
  // TableBaslangic, ADOQueryHizli_Satis and ADOQueryAna_Sistem2; a save with
  // Urunlere_Taksit "True" sets Pesinat__Dahil "True"; the barcode parts
  // B_Stk_Grp, B_Stk_Mrk and B_Stk_Mdl take 9 characters together (a change
  // that makes them 10 or more is set back to 0 with a warning).

  // Runs a statement on ADOQueryIslem, with " Where key=:key" and
  // " and key=:key" conditions for the keys (see data/QueryLists.h); with
  // wantResult, returns whether it affected any row. Keys without values are
  // refused; a statement without keys runs as written.
  bool Sql_Calistir(Connection& connection, const QString& sql, const QString& values = {}, bool wantResult = false,
                    const QString& keys = {}, bool useLike = false);

  // Re-point TableStok, TableMusteri and TableCariKod at the rows whose
  // keyField holds value; with wantResult, return whether one was found. An
  // empty value is refused: the findAll forms read every row (or, with fields
  // "Top 1 *", make the dataset ready for appending).
  bool Stok_Bul(const QString& value, bool wantResult, const QString& keyField,
                const QString& fields = QStringLiteral("*"));
  bool Musteri_Bul(const QString& value, bool wantResult, const QString& keyField,
                   const QString& fields = QStringLiteral("*"));
  bool Cari_Kod_Bul(const QString& value, bool wantResult, const QString& keyField,
                    const QString& fields = QStringLiteral("*"));
  bool findAllStock(bool wantResult, const QString& fields = QStringLiteral("*"));
  bool findAllCustomers(bool wantResult, const QString& fields = QStringLiteral("*"));
  bool findAllCurrentAccounts(bool wantResult, const QString& fields = QStringLiteral("*"));

  // The customer cards and the account-code register (data/Musteri.cpp).
  // The card's account code as it was when its editing began (cleared when
  // a new card is begun): the save finds the register and contact rows of a
  // renamed code by it.
  QString Onceki_Cari_Kod;
  // Writes the current customer card into its register row before the card
  // is saved; mode "Yeni" (a new card: false when the code is registered
  // already) or "Degis" (the row of Onceki_Cari_Kod when the code was
  // changed, renamed; a missing row is added). False when the row was
  // refused (its reason is shown once the save has ended). A code changed
  // onto one another register row holds throws UserError ("Tanımlı Cari
  // Kod"). A card without an account code has no register row: true without
  // writing.
  bool Musteri_Cari_Kod_Yaz(const QString& mode);
  // After the card was saved: its register row written again (added when
  // missing). False when it was refused or the card has no account code.
  bool Musteri_Cari_Kod_Guncelle();
  // The current employee card into its register row; mode "Yeni" (false
  // when the code is registered already) or "Degis" (a missing row is
  // added, the old code's row stays; a code changed onto one another
  // register row holds throws UserError). An employee without an account
  // code has no register row.
  bool Personel_Cari_Kod_Yaz(const QString& mode);
  // Throws UserError ("Kullanılan Müşteri", naming what holds it) when the
  // customer card's account has money movements, ledger rows, documents or
  // invoices. A card's delete checks it first; a window asks it before it
  // asks whether to delete.
  static void checkCustomerNotInUse(Dataset& card);
  // Throws UserError ("Kullanılan Personel") when the employee card's
  // account code has money movements (Cari rows by Car_Kod). The card's
  // delete checks it first; the card window asks it before its question.
  static void checkEmployeeNotInUse(Dataset& card);

  // Amount, given in currency2, expressed in currency1: amount x rate of
  // currency2 / rate of currency1. With a date other than today the rates
  // are that day's (GecmisPara, the day's last row), else the current ones
  // (Para); a day without a row takes the current rate.
  RateConversion Doviz_Cevir(const QString& currency1, const QString& currency2, double amount, const QDate& date = {});
  // The currency's rate in the history on a day (GecmisPara, the day's last
  // row); nothing for a day without a row.
  std::optional<double> Gecmis_Kur(const QString& currency, const QDate& date);

  // Text to number after every separator (empty: the thousands separator) is
  // removed; an empty text is 0. A separator must stand between groups of
  // three digits of the whole part ("1.234.567,89"); a text with one
  // elsewhere ("1,234.56" on a Turkish workstation), or that is still no
  // number, throws DatabaseError. The third argument is not used.
  static double Sayiya_Cevir(const QString& text, const QString& separator = {}, const QString& unused = {});
  // Text whose decimal mark is decimalSeparator to number; an empty text is
  // 0. A text that is no number shows an error box and gives -1. The thousands
  // separator does not take part.
  static double Ondalik_Cevir(const QString& text, const QString& thousandSeparator = {},
                              const QString& decimalSeparator = {});
  // A number as SQL text, with "." as the decimal mark.
  static QString Sql_Sayi(double value);

  // The data module's mail hook, where the order window and the stock summary
  // hand a message for a customer. It sends nothing: mail that leaves the
  // program goes through the mail relay of the workstation.
  static void Mail_Yaz(const QString& subject, const QString& recipient, const QString& body,
                       const QString& attachment, int flag);

  // Automatic stock code: the counter, with leading zeros when it has fewer
  // digits than Sistem.Stok_Uret (Stok_Uret 1000, counter 7: "00007").
  static QString sequentialStockCode(double sayac, double stokUret);
  // The EAN-13 check digit of twelve digits (data/Ean13.h); empty for any
  // other text.
  static QString ean13CheckDigit(const QString& oniki);

  // The serial-number register Barkod (data/Seri_No.cpp). Called after a
  // serial row (Seri_No) of a document line is posted and before one is
  // deleted: registers serials that enter, takes serials that leave, releases
  // serials that come back and refuses serials that are not available, with
  // a "Seri No" warning; a refused serial is cleared from the serial row
  // (record number seriKayitNo) or put back to the old serial. mod is "EKLE"
  // for lines that bring stock in, "SIL" for a serial removed from such a
  // line (the removed serial as yeniSeri), empty otherwise. The register
  // changes of one call are one transaction (the caller's save, when one is
  // running). The customer code and islemNo are not used.
  void Seri_No_Isle(const QString& cariKod, const QString& kur, double kurDeger, double fiyat, double islemNo,
                    double seriKayitNo, const QString& eskiKod, const QString& yeniKod, const QString& eskiSeri,
                    const QString& yeniSeri, const QString& islemTuru, int satirNo, const QString& mod);
  // The stock card's serial list (TableStok_Barkod): a new serial is in stock
  // and belongs to the current card; a serial the database refuses (used for
  // another item) is reported and the row cancelled.

  // The stock parameter tables and the card's satellites
  // (data/Stok_Parametre.cpp): new-row defaults and the owning item's code;
  // a renamed group, brand or model is carried into the stock cards, document
  // lines, group discounts and features that repeat it, in the row's save;
  // deleting a brand deletes its models; a barcode used by another row and a
  // discount row without product or discount code are refused with a box and
  // the row stays as typed; a product-tree row needs a component and a
  // quantity above 0 and marks its product as produced.

  // The remaining-debt check of a sales line (data/Kalan_Borc_Uyar.cpp), on
  // when Sistem.Borclulari_Uyar is "True". The account's limits row
  // (Kalan_Borc_Uyarisi, TableBorc_Uyari) is made with the company defaults
  // the first time. The account's balances (account-side ledger rows, not
  // "M" rows), each converted into the row's currency at tarih, plus tutar
  // (local currency, converted at tutarTarihi): a total not above 0, or a
  // row set never to warn, sets sonuc "True". An overdue total above the
  // limit (the latest due date of a debit row plus the grace days reached)
  // either refuses (sonuc "False", after the "İşlem Yapma Engeli" box) or
  // opens the warning window TFormKalan_Borc_Uyarisi on the row; otherwise
  // sonuc is left as it was. An empty account code reads and changes nothing.
  // A balance in a currency without a rate throws DatabaseError.
  void Kalan_Borc_Uyar(const QString& cariKod, QString& sonuc, const QDate& tarih, double tutar,
                       const QDate& tutarTarihi);

  // Accounting voucher lines of a document (data/Muhasebe_Fis.cpp). A
  // document's voucher is the Fis_Ana row of its kind (Balmo_Islem_Turu) and
  // record number (Balmo_Kayit_No); inside it a line is identified by its
  // code and line kind (Kod, Tip_Kod). Each call is one transaction.
  // Fis_Satir_Yaz writes the line (creating or re-dating the voucher), or
  // deletes it when debit and credit are both 0; an empty code writes
  // nothing. The line takes the name of its own code from the chart of
  // accounts (Fis_Kodl); a code that is not in the chart is written with an
  // empty name and reported on the notification panel. Always returns false.
  // The currency is not used.
  bool Fis_Satir_Yaz(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& islemTuru,
                     const QString& kod, double borc, double alacak, const QString& doviz, const QString& tipKod,
                     const QString& aciklama);
  // The lines in their order, each as Fis_Satir_Yaz writes it, in one
  // transaction: a line that already holds its values is not written, and
  // the header's totals are summed once, after the last line.
  void Fis_Satirlarini_Yaz(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& islemTuru,
                           const std::vector<Fis_Satiri>& satirlar);
  // Deletes that line; nothing when the voucher or the line is missing.
  void Fis_Satir_Sil(int kayitNo, const QString& tur, const QString& kod, const QString& tipKod);
  // Moves the line of eskiKod to yeniKod, with the new code's name; nothing
  // when the voucher or the line is missing.
  void Fis_Satir_Kod_Degistir(int kayitNo, const QString& tur, const QString& eskiKod, const QString& tipKod,
                              const QString& yeniKod);
  // Writes the sums of the current header's lines into the header.
  void Fis_Toplam_Hesapla();

 public:
  // The portfolio card ADOQueryPortfoy (data/Cek_Senet.cpp). With
  // Baslangic.Port_No_Kll "True" a new card shows the number the counter
  // Portfoy_No proposes ("00000042"); its save draws the number under the
  // counter's lock, so the card may get the next free one when another
  // workstation took the proposal meanwhile. A number typed instead leaves
  // the counter alone. The number the new card was shown:
  QString proposedPortfoy;
};

extern TDataModule2* DataModule2;
