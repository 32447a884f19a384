// The first data module: the company connection ADOZNT, the report
// connection ADOZNTRapor, the company list, and the shared datasets of money
// movements, documents, vouchers, cheques, banks, currency trading, import
// files and the operation log. Created first at start-up and used by name
// (DataModule1->TableAktifCari) everywhere.
#pragma once
#include <QString>

#include "platform/Database.h"
#include "platform/Dataset.h"

class QDate;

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

  // Events.
  void ADOQuerySirket_ListesiBeforePost(Dataset& dataSet);
  void ADOQueryAna_Sistem2BeforePost(Dataset& dataSet);
  void TableLogFileNewRecord(Dataset& dataSet);

  // Turkish letters to plain ASCII capitals where they differ ("Şişli" gives
  // "SISlI"), after trimming.
  static QString Turkce_Harf_Cevir(const QString& text);
  // Turkce_Harf_Cevir, then ".", "/", ":", " " and "@" become "-".
  static QString Dosya_Adi_Yap(const QString& text);
  // "MM.YYYY" of a date: 5 March 2024 gives "03.2024".
  static QString Ay_Kodu(const QDate& date);
  // The current date and time as a day number (days since 30.12.1899 with
  // the time as a fraction) plus an offset that grows on every call: no two
  // calls of a run return the same number.
  double Benzersiz_Sayi();

 private:
  double benzersizOfset_ = 0;
  double benzersizSon_ = 0;
};

extern TDataModule1* DataModule1;
