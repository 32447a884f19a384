#include "data/DataModule4.h"

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DatasetTable.h"
#include "data/Passwords.h"
#include "platform/Workstation.h"

TDataModule4* DataModule4 = nullptr;

namespace {

using datamodules::DatasetRow;
using enum datamodules::Stands;

const DatasetRow<TDataModule4> datasetRows[] = {
    {&TDataModule4::TableReeskontRel, "TableReeskontRel", Workstation, "ReeskontRel"},
    {&TDataModule4::ADOQueryOnay_Islem, "ADOQueryOnay_Islem", Query, "Select * From Onay_TAblosu"},
    {&TDataModule4::AdoQueryOnay_Pers, "AdoQueryOnay_Pers", Query, "Select * From Onay_Tablosu_Personel "},
    {&TDataModule4::ADOQueryIslem_Onaylari, "ADOQueryIslem_Onaylari", Query, "Select * From Islem_Onaylari"},
    {&TDataModule4::ADOQueryEditKll, "ADOQueryEditKll", Query, "Select * From Kullanici"},
    {&TDataModule4::ADOQuerySiparis_Takip, "ADOQuerySiparis_Takip", Query,
     "Select Satis_Alt.Kayit_No,((Satis_Alt.Miktar-Satis_Alt.Iade)*Birim.Miktar)\n"
     "As K_Siparis_S,Satis_Alt.Miktar_Birim\n"
     "From Satis_Alt,Stok,Birim,Satis_Islem\n"
     "Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu \n"
     "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Birim=Birim.Birim\n"
     "and Satis_Alt.Islem_no=Satis_Islem.Kayit_no\n"
     "and Satis_Alt.Mal_Kodu=:Mal_Kodu\n"
     "and (Satis_Alt.Miktar-\n"
     "Satis_Alt.Iade)>0 and Satis_Islem.Irsaliye='Sipariş'\n"
     "and Satis_Alt.Genel_Islem=:Genel_Islem\n"
     "and Satis_Islem.Islem_Turu like '%Sipariş'\n"
     "and (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>'-')\n"
     "and Satis_Islem.Musteri_No=:Musteri_No\n"
     "and ((Satis_Alt.Miktar-Satis_Alt.Iade)*Birim.Miktar)>0\n"
     "Order By Satis_Alt.Mal_Kodu LIMIT 1"},
    {&TDataModule4::ADOQuerySatis_Islem_Devam, "ADOQuerySatis_Islem_Devam", Query,
     "Select * From Satis_Islem_Devam LIMIT 1"},
    {&TDataModule4::ADOQueryCek_Senet_Ara, "ADOQueryCek_Senet_Ara", Query, "Select * From Hizli_Cari_Girisi LIMIT 1"},
    {&TDataModule4::ADOQueryKontrol_Parametre, "ADOQueryKontrol_Parametre", Query, "Select * From Kontrol_Parametre"},
    {&TDataModule4::ADOQueryKontrol_Dosyalari, "ADOQueryKontrol_Dosyalari", Query, "Select * From Kontrol_Dosyalari"},
    {&TDataModule4::ADOQueryDokuman_Takip, "ADOQueryDokuman_Takip", Query, "Select * From Dokuman_Takip LIMIT 1"},
    {&TDataModule4::ADOQueryDok_Islem, "ADOQueryDok_Islem", Query, "Select * From Dokuman_Takip_Kapsam"},
    {&TDataModule4::ADOQueryTup_Kirasi_Log, "ADOQueryTup_Kirasi_Log", Query, "Select * From Tup_Kirasi_Log"},
    {&TDataModule4::ADOQueryTup_Kirasi_Listesi, "ADOQueryTup_Kirasi_Listesi", Query,
     "Select * From Tup_Kirasi_Listesi"},
    {&TDataModule4::ADOQueryDokuman_Grubu, "ADOQueryDokuman_Grubu", Query, "Select * From Dokuman_Grubu"},
    {&TDataModule4::ADOQueryPersonel_Deger_Tnm, "ADOQueryPersonel_Deger_Tnm", Query,
     "Select * From Personel_Deger_Tnm"},
    {&TDataModule4::ADOQueryPers_Deger_TAblo, "ADOQueryPers_Deger_TAblo", Query,
     "Select * From Pers_Deger_TAblo Where Personel_No=:Eleman_Kodu"},
    {&TDataModule4::ADOQueryIslem_Grid, "ADOQueryIslem_Grid", Query, "Select * From Islem_Grid"},
    {&TDataModule4::ADOQueryYedek_Arama, "ADOQueryYedek_Arama", Query, ""},
    {&TDataModule4::ADOQueryVardiya_TAblosu, "ADOQueryVardiya_TAblosu", Query, "Select * From Vardiya_TAblosu"},
    {&TDataModule4::ADOQueryHadde_Evrak, "ADOQueryHadde_Evrak", Query, "Select * From Haddene_Sevkiyat LIMIT 1"},
    {&TDataModule4::ADOQueryRenk_Beden, "ADOQueryRenk_Beden", Query,
     "Select   * From Renk_Beden where Islem_no=:Kayit_No"},
    {&TDataModule4::ADOQueryMakine_Gelir_Gider, "ADOQueryMakine_Gelir_Gider", Query,
     "Select * From Makine_Gelir_Gider"},
    {&TDataModule4::ADOQueryOzel_Kod_Sube, "ADOQueryOzel_Kod_Sube", Query, "Select * From Ozel_Kod_Sube"},
    {&TDataModule4::ADOQueryGFAtura_Ust, "ADOQueryGFAtura_Ust", Query, "Select * From GFAtura_Ust"},
    {&TDataModule4::ADOQueryGFAtura_Alt, "ADOQueryGFAtura_Alt", Query,
     "Select * From GFAtura_Alt Where Islem_No=:Islem_No"},
    {&TDataModule4::ADOQueryESistem, "ADOQueryESistem", Query, "Select * From ESistem"},
    {&TDataModule4::ADOQueryEFAtura_Ust, "ADOQueryEFAtura_Ust", Query, "Select * From EFAtura_Ust"},
    {&TDataModule4::AdoqueryEFAtura_Alt, "AdoqueryEFAtura_Alt", Query, "Select * From EFatura_Alt"},
    {&TDataModule4::AdoqueryEFAtura_Vergi, "AdoqueryEFAtura_Vergi", Query, "Select * From EFatura_Vergi"},
    {&TDataModule4::ADOQueryEFatura_Internet, "ADOQueryEFatura_Internet", Query, "Select * From EFAtura_Internet"},
    {&TDataModule4::ADOQueryEFatura_Internet2, "ADOQueryEFatura_Internet2", Query, "Select * From EFAtura_Internet2"},
    {&TDataModule4::ADOQueryEFatura_Doviz, "ADOQueryEFatura_Doviz", Query, "Select * From EFAtura_Doviz"},
    {&TDataModule4::ADOQueryEFatura_Irsaliye, "ADOQueryEFatura_Irsaliye", Query, "Select * From EFAtura_Irsaliye"},
    {&TDataModule4::ADOQueryGFAtura_Irsaliye, "ADOQueryGFAtura_Irsaliye", Query,
     "Select * From GFatura_Irsaliye\n"
     "Where Islem_No=:Islem_No"},
    {&TDataModule4::ADOQueryEFatura_Sifir_KDV, "ADOQueryEFatura_Sifir_KDV", Query, "Select * From EFatura_Sifir_KDV"},
    {&TDataModule4::ADOQueryEDefter_Ust, "ADOQueryEDefter_Ust", Query, "Select * From EDefter_Ust"},
    {&TDataModule4::ADOQueryEDefterKayit_Detayi, "ADOQueryEDefterKayit_Detayi", Query,
     "Select * From EDefterKayit_Detayi"},
    {&TDataModule4::ADOQueryEDefterMuhasebe_Kaydi, "ADOQueryEDefterMuhasebe_Kaydi", Query,
     "Select * From EDefterMuhasebe_Kaydi"},
    {&TDataModule4::ADOQueryE_FAtura_Sablon, "ADOQueryE_FAtura_Sablon", Query,
     "Select * From E_FAtura_Sablon Order by Sablon_Kodu"},
    {&TDataModule4::ADOQueryKomut_Islem, "ADOQueryKomut_Islem", Query, ""},
    {&TDataModule4::ADOQueryEFatura_Siparis, "ADOQueryEFatura_Siparis", Query, "Select * From EFatura_Siparis"},
};

}  // namespace

TDataModule4::TDataModule4() {
  Q_ASSERT(DataModule2);
  datamodules::setUp(*this, datasetRows, {&DataModule1->ADOZNT, &DataModule1->ADOZNTRapor, &workstation::localStore()});
  ADOQueryPers_Deger_TAblo.setParamsFrom(&DataModule2->TablePersonel);
  passwords::wirePasswordRules(datasets());
}

TDataModule4::~TDataModule4() = default;

QVector<Dataset*> TDataModule4::datasets() { return datamodules::members(*this, datasetRows); }
