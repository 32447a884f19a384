// The third data module: approvals, document tracking, shifts, personnel
// scoring and the e-document staging datasets. Its creation does nothing.
#pragma once
#include "platform/Database.h"
#include "platform/Dataset.h"

class TDataModule4 {
 public:
  // Builds the datasets on DataModule1's company connection; nothing is opened.
  TDataModule4();
  ~TDataModule4();
  TDataModule4(const TDataModule4&) = delete;
  TDataModule4& operator=(const TDataModule4&) = delete;

  // Every dataset of the module, in the order they are listed.
  QVector<Dataset*> datasets();

  void DataModuleCreate() {}

  // The workstation's own table.
  Dataset TableReeskontRel;

  // Company database.
  Dataset ADOQueryOnay_Islem, AdoQueryOnay_Pers, ADOQueryIslem_Onaylari, ADOQueryEditKll, ADOQuerySiparis_Takip,
      ADOQuerySatis_Islem_Devam, ADOQueryCek_Senet_Ara, ADOQueryKontrol_Parametre, ADOQueryKontrol_Dosyalari,
      ADOQueryDokuman_Takip, ADOQueryDok_Islem, ADOQueryTup_Kirasi_Log, ADOQueryTup_Kirasi_Listesi,
      ADOQueryDokuman_Grubu, ADOQueryPersonel_Deger_Tnm, ADOQueryPers_Deger_TAblo, ADOQueryIslem_Grid,
      ADOQueryYedek_Arama, ADOQueryVardiya_TAblosu, ADOQueryHadde_Evrak, ADOQueryRenk_Beden, ADOQueryMakine_Gelir_Gider,
      ADOQueryOzel_Kod_Sube, ADOQueryGFAtura_Ust, ADOQueryGFAtura_Alt, ADOQueryESistem, ADOQueryEFAtura_Ust,
      AdoqueryEFAtura_Alt, AdoqueryEFAtura_Vergi, ADOQueryEFatura_Internet, ADOQueryEFatura_Internet2,
      ADOQueryEFatura_Doviz, ADOQueryEFatura_Irsaliye, ADOQueryGFAtura_Irsaliye, ADOQueryEFatura_Sifir_KDV,
      ADOQueryEDefter_Ust, ADOQueryEDefterKayit_Detayi, ADOQueryEDefterMuhasebe_Kaydi, ADOQueryE_FAtura_Sablon,
      ADOQueryKomut_Islem, ADOQueryEFatura_Siparis;
};

extern TDataModule4* DataModule4;
