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

  // The mail relay (data/Mail.cpp): the company's mail service, whose address
  // and settings are columns of Ana_Sistem2. Mail_Gonder uploads a file to be
  // mailed to one recipient; Mail_Ayar_Gonder posts the mail account
  // settings. Both report their outcome to the user and the operation log
  // themselves and return whether the service took the request.
  bool Mail_Gonder(const QString& konu, const QString& kime, const QString& unused, const QString& dosya);
  bool Mail_Ayar_Gonder();
  // The workstation setting holding a second relay's base address, tried
  // once when the first refuses a file; empty (the default): no second try.
  // Both addresses must be https (plain http only for this machine).
  static const char* const secondRelaySetting;
  // How long a post may take before it counts as failed.
  static int relayTimeoutMs;
  // The folder the statement windows put the files to be mailed in
  // (Mail_G under the workstation folder), created when missing.
  static QString mailFolder();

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
