/*
 * Builds the central data module and connects it to the company's database. The rows of
 * datasetRows bind dataset members to their names, kinds and tables or statements; the constructor
 * sets the datasets up from them, then adds master links, event handlers and rule sets.
 * DataModuleCreate comes after that: it takes the company's connection strings from the
 * workstation's Sirket table and opens the company list. The handlers in the unnamed namespace run
 * around new records and saves of their datasets. The remaining methods prepare report variables,
 * file names, month codes and unique numbers.
 */
#include "data/DataModule1.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include "data/Cek_Senet.h"
#include "data/DatasetTable.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Log_Yaz.h"
#include "data/Passwords.h"
#include "data/Rules.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/Workstation.h"
#include "schema/CompanyList.h"

// Starts null, and readCounter and drawCounter use it without a test, so it has to point at a
// module before either is called.
TDataModule1* DataModule1 = nullptr;

namespace {

using datamodules::DatasetRow;
using enum datamodules::Stands;

// Statements are kept as the system stores them, in the SQL both engines
// share: a row limit is a LIMIT at the end, date parts are date_part().
const DatasetRow<TDataModule1> datasetRows[] = {
    {&TDataModule1::TableSirket, "TableSirket", Workstation, "Sirket"},
    {&TDataModule1::TableYonetim, "TableYonetim", Workstation, "Menu_Haklari"},
    {&TDataModule1::TableYonetim1, "TableYonetim1", Workstation, "Menu_Haklari"},
    {&TDataModule1::TableFis_Turu, "TableFis_Turu", Table, "Fis_Turu"},
    {&TDataModule1::QueryVadeSiz_Kont, "QueryVadeSiz_Kont", Query, ""},
    {&TDataModule1::QueryPortfoy, "QueryPortfoy", Query, ""},
    {&TDataModule1::TableBakim_Depo, "TableBakim_Depo", Table, "Bakim_Bilgisi"},
    {&TDataModule1::TableBanka, "TableBanka", Table, "Banka"},
    {&TDataModule1::TableSube, "TableSube", Table, "Sube"},
    {&TDataModule1::TableBankaHesap, "TableBankaHesap", Table, "Hesap_No"},
    {&TDataModule1::TableCalinti_Mal, "TableCalinti_Mal", Table, "Calinti"},
    {&TDataModule1::TableBaslangic, "TableBaslangic", Table, "Baslangic"},
    {&TDataModule1::TableOdeme_Ces, "TableOdeme_Ces", Table, "Odeme_Ces"},
    {&TDataModule1::TableBas_Sebep, "TableBas_Sebep", Table, "Basvuru_Sebep"},
    {&TDataModule1::TableKullanici, "TableKullanici", Table, "Kullanici"},
    {&TDataModule1::TableDoviz_Indir, "TableDoviz_Indir", Table, "Doviz_Indir"},
    {&TDataModule1::TableVade, "TableVade", Table, "Vade"},
    {&TDataModule1::TableBIslemPAra, "TableBIslemPAra", Table, "BIslemPara"},
    {&TDataModule1::TableStok_Indirim_Orani, "TableStok_Indirim_Orani", Table, "Urun_Indirim"},
    {&TDataModule1::TableGrupOzellik, "TableGrupOzellik", Table, "GrupOzellik"},
    {&TDataModule1::TableHaklar, "TableHaklar", Table, "Kullanici_Haklari"},
    {&TDataModule1::TableStokBarkod, "TableStokBarkod", Query, "Select * From Barkod_Stok"},
    {&TDataModule1::TableAktifCari, "TableAktifCari", Query, "Select * From Cari LIMIT 1"},
    {&TDataModule1::TableGCari, "TableGCari", Query, "Select * From GCari Where Islem_No=:Cari_Kayit_No"},
    {&TDataModule1::TableStok_Islem_Kur, "TableStok_Islem_Kur", Query,
     "Select * From Islem_Kur\n"
     "Where Islem_no=:Kayit_No"},
    {&TDataModule1::TableStok_Islem, "TableStok_Islem", Query, "Select * From Satis_Islem"},
    {&TDataModule1::TableStok_Islem_Alt, "TableStok_Islem_Alt", Query, "Select * From Satis_Alt LIMIT 1"},
    {&TDataModule1::TableMuavin, "TableMuavin", Query, "Select * From GCari"},
    {&TDataModule1::TableFiyat_Duzenle, "TableFiyat_Duzenle", Query,
     "Select * From Fiyat_Takip Order By Mal_Kodu,Fiyat NULLS FIRST"},
    {&TDataModule1::TableAdresTip, "TableAdresTip", Query, "Select * From Adres_Tip"},
    {&TDataModule1::ADOQueryMax_Sat, "ADOQueryMax_Sat", Query, "Select Max(Kayit_no) From Satis_Islem"},
    {&TDataModule1::TableGenel_Gider, "TableGenel_Gider", Query, "Select * From Genel_Gider"},
    {&TDataModule1::ADOQueryYedek_Ara, "ADOQueryYedek_Ara", Query, ""},
    {&TDataModule1::TableDovizAlimSatim, "TableDovizAlimSatim", Query, "Select * From DovizAlimSatim"},
    {&TDataModule1::TableKisiler, "TableKisiler", Query, "Select * From Kayit_Kisi"},
    {&TDataModule1::ADOQueryOpsiyon_Tablo, "ADOQueryOpsiyon_Tablo", Query, "Select * From Opsiyon_Tablo"},
    {&TDataModule1::TableLogFile, "TableLogFile", Query, "Select * From Logfile LIMIT 1"},
    {&TDataModule1::ADOQueryKasa_Turleri, "ADOQueryKasa_Turleri", Query, "Select * From Kasa_Turleri"},
    {&TDataModule1::ADOQueryKonum, "ADOQueryKonum", Query, "Select * From Konum"},
    {&TDataModule1::ADOQueryDepo_Stoklari, "ADOQueryDepo_Stoklari", Query, "Select * From Depo_Stoklari LIMIT 1"},
    {&TDataModule1::ADOQueryCari_Tablo, "ADOQueryCari_Tablo", Query, "Select * From Cari_Tablo"},
    {&TDataModule1::ADOQueryHesap_Durum, "ADOQueryHesap_Durum", Query, "Select * From Banka_Hesap_Durum"},
    {&TDataModule1::ADOQueryRElation_TAble, "ADOQueryRElation_TAble", Query, "Select * From Relation_Yapisi"},
    {&TDataModule1::QueryKod_Degistir, "QueryKod_Degistir", Query, ""},
    {&TDataModule1::ADOQueryTaksitDokum, "ADOQueryTaksitDokum", ReportQuery, "Select * from Borc_Alacak"},
    {&TDataModule1::ADOQueryBorcAlacak, "ADOQueryBorcAlacak", ReportQuery, "Select * from Borc_Alacak"},
    {&TDataModule1::ADOQueryTaksitSonuc, "ADOQueryTaksitSonuc", Query,
     "Select GCari.Car_Kod,Musteri.Ad,Musteri.Soyad,Musteri.Tel,\n"
     "Sum(GCari.Borc)-Sum(GCari.Alacak) As Kalan,GCari.Doviz,\n"
     "date_part('year', Tarih) As Yil,date_part('month', Tarih) As Ay,\n"
     "date_part('day', Tarih) As Gun\n"
     "From GCari,Musteri \n"
     "Group By GCari.Car_Kod,Musteri.Ad,Musteri.Soyad,Musteri.Tel,\n"
     "date_part('year', Tarih),GCari.Doviz,date_part('month', Tarih),\n"
     "date_part('day', Tarih)"},
    {&TDataModule1::ADOQueryHesap_no, "ADOQueryHesap_no", Query, "Select * From Hesap_no"},
    {&TDataModule1::ADOQueryStok_Durum, "ADOQueryStok_Durum", Query,
     "Select Stok.Mal_Kodu,Sum(Satis_Alt.Miktar*Birim.Miktar) As Miktar,\n"
     "Stok.Birim from Stok,Satis_Alt,Satis_Islem,Birim\n"
     "Where Satis_Alt.Mal_Kodu=Stok.Mal_Kodu and \n"
     "Satis_Alt.Islem_No=Satis_Islem.Kayit_No\n"
     "and Satis_Alt.Mal_Kodu=Birim.Mal_Kodu \n"
     "and Satis_Alt.Miktar_Birim=Birim.Birim\n"
     "and Satis_Islem.Fis_Turu like '%Fatura'\n"
     "and Satis_Alt.Genel_Islem=:Genel_Islem\n"
     "and Stok.Mal_Kodu=:Mal_Kodu\n"
     "Group by Stok.Mal_Kodu,Stok.Birim"},
    {&TDataModule1::ADOQueryEvrak_Dokum, "ADOQueryEvrak_Dokum", Query,
     "Select * From Evrak_Dokum\n"
     "Where Islem_Turu=:Islem_Turu"},
    {&TDataModule1::TableTablo_Adi, "TableTablo_Adi", Query, "Select * From Tablo_Adi"},
    {&TDataModule1::ADOQueryGenel_Gider_Turu, "ADOQueryGenel_Gider_Turu", Query, "Select * From Genel_Gider_Turu"},
    {&TDataModule1::TableBarkod, "TableBarkod", Query, "Select * From Barkod LIMIT 1"},
    {&TDataModule1::TableStok_Kod, "TableStok_Kod", Query,
     "Select * From Stok_Ozel_Kod  \n"
     "Where Mal_Kodu=:Mal_Kodu"},
    {&TDataModule1::TableBankaDoviz, "TableBankaDoviz", Query, "Select * From BankaDoviz LIMIT 1"},
    {&TDataModule1::ADOQueryHizli_Satis, "ADOQueryHizli_Satis", Query, "Select * From Hizli_Satis"},
    {&TDataModule1::TableKur_Islem, "TableKur_Islem", Query, "Select * From Islem_Kur LIMIT 1"},
    {&TDataModule1::TableCekSenet, "TableCekSenet", Query, "Select * From Cek_Senet_Alt"},
    {&TDataModule1::TableCek_Senet_G, "TableCek_Senet_G", Query, "Select * From Cek_Senet"},
    {&TDataModule1::TableCek_Senet_Alt_G, "TableCek_Senet_Alt_G", Query,
     "Select * From Cek_Senet_Alt Where Islem_No=:Kayit_No"},
    {&TDataModule1::TableCek_Senet_Kur_G, "TableCek_Senet_Kur_G", Query,
     "Select * From Cek_Senet_Doviz\n"
     "Where Cek_Senet_no=:Kayit_no"},
    {&TDataModule1::ADOQueryPortfoy, "ADOQueryPortfoy", Query,
     "Select * From Portfoy \n"
     "Where Portfoy In (Select Portfoy From Cek_Senet_Alt\n"
     "Where Islem_no=:Kayit_no)"},
    {&TDataModule1::ADOQuerySatis_Rapor_Alan, "ADOQuerySatis_Rapor_Alan", Query, "Select * From Satis_Rapor_Alan"},
    {&TDataModule1::TableServis_Bedelleri, "TableServis_Bedelleri", Query, "Select * From Servis_Bedelleri"},
    {&TDataModule1::ADOQueryMail_Ord_Num, "ADOQueryMail_Ord_Num", Query, "Select * From Mail_Order_Num"},
    {&TDataModule1::ADOQueryBnk_Hesap_Grup, "ADOQueryBnk_Hesap_Grup", Query, "Select * From Bnk_Hesap_Grup"},
    {&TDataModule1::ADOQueryAra_System, "ADOQueryAra_System", Query, ""},
    {&TDataModule1::TableOzel_Kod, "TableOzel_Kod", Query, "Select * From Ozel_Kod Order By Ozel_Kod"},
    {&TDataModule1::ADOQueryTeklif_Siparis_Modeli_Alt, "ADOQueryTeklif_Siparis_Modeli_Alt", Query,
     "Select * From Teklif_Siparis_Modeli_Alt"},
    {&TDataModule1::ADOQueryGorusme_Netice, "ADOQueryGorusme_Netice", Query, "Select * From Gorusme_Netice"},
    {&TDataModule1::ADOQueryControl, "ADOQueryControl", Query, "Select * From Component_Control"},
    {&TDataModule1::ADOQueryServis_Grubu, "ADOQueryServis_Grubu", Query, "Select * From Servis_Grubu"},
    {&TDataModule1::ADOQueryStok_Kota, "ADOQueryStok_Kota", Query,
     "Select * From Stok_Kota_Tablo \n"
     "Order By Musteri_Kodu,Stok_Kodu LIMIT 1"},
    {&TDataModule1::ADOQueryOnline_Comp, "ADOQueryOnline_Comp", Query,
     "Select * From Online_Bilgisayarlar\n"
     "Order by Bilgisayar_Adi,Veri_tablosu_Adi"},
    {&TDataModule1::TableFis_Kodu, "TableFis_Kodu", Query, "Select * From Fis_Kodl LIMIT 1"},
    {&TDataModule1::ADOQueryMuh_Ana, "ADOQueryMuh_Ana", Query, "Select * From Fis_Ana LIMIT 1"},
    {&TDataModule1::ADOQueryMuh_Alt, "ADOQueryMuh_Alt", Query, "Select * From Fis_Alt Where Islem_no=:Kayit_No"},
    {&TDataModule1::TableBilanco, "TableBilanco", Query, "Select * From Bilanco"},
    {&TDataModule1::ADOQuerySistemMuh, "ADOQuerySistemMuh", Query, "Select * From SistemMuh"},
    {&TDataModule1::TableKart_Ara, "TableKart_Ara", Query, "Select * From Fis_Kodl LIMIT 1"},
    {&TDataModule1::TableFis_Alt_Ara, "TableFis_Alt_Ara", Query, "Select * From Fis_Alt LIMIT 1"},
    {&TDataModule1::ADOQuerySeri_no_Duzenle, "ADOQuerySeri_no_Duzenle", Query,
     "Select Seri_No_Yeni,Urun_Kodu From Seri_no_Yeni Seri_Yeni \n"
     "Where Urun_Kodu=:Mal_Kodu\n"
     "and (Select Islem_Tipi From Seri_no_Yeni\n"
     "Inner Join Satis_Alt On Satis_Alt.Kayit_No=Seri_no_Yeni.Islem_No\n"
     "Where Seri_no_Yeni.Urun_Kodu=Seri_Yeni.Urun_Kodu\n"
     "and Seri_no_Yeni.Seri_No_Yeni=Seri_Yeni.Seri_No_Yeni\n"
     "Order By Satis_Alt.Tarih Desc NULLS LAST,\n"
     "Seri_no_Yeni.Kayit_no Desc LIMIT 1)='+'\n"
     "Group By Seri_No_Yeni,Urun_Kodu"},
    {&TDataModule1::ADOQueryStok_Say_Yeni, "ADOQueryStok_Say_Yeni", Query,
     "Select Sum(Satir_Miktar) As Toplam From Satis_Alt\n"
     "Where Mal_Kodu=:Mal_Kodu"},
    {&TDataModule1::ADOQuerySirket_Listesi, "ADOQuerySirket_Listesi", CompanyList,
     "Select * From  Donem_Firma_Listesi"},
    {&TDataModule1::ADOQueryAna_Sistem2, "ADOQueryAna_Sistem2", Query, "Select * From Ana_Sistem2"},
    {&TDataModule1::ADOQueryIthalat_Param, "ADOQueryIthalat_Param", Query,
     "Select * From Ithalat_Param\n"
     "Where Islem_No=:Kayit_no"},
    {&TDataModule1::ADOQueryIthalat_Item, "ADOQueryIthalat_Item", Query,
     "Select * From Ithalat_Skont Where Islem_no=:Kayit_no"},
    {&TDataModule1::ADOQueryIthalat_Ana, "ADOQueryIthalat_Ana", Query,
     "Select * From Ithalat_Ana\n"
     "Order By Tarih NULLS FIRST"},
    {&TDataModule1::ADOQueryMuh, "ADOQueryMuh", Query,
     "Select Sum(Toplam_TLTutar) As TLTutar,Odeme_Tipi_Muh As Kod\n"
     "From Ithalat_Param\n"
     "Where Islem_no=:Kayit_No\n"
     "Group By Odeme_Tipi_Muh"},
    {&TDataModule1::ADOQueryRenk_Beden, "ADOQueryRenk_Beden", Query,
     "Select Urun_Kodu,Barkod,Renk,Beden From Renk_Beden"},
};

// The company list and the workstation's company table are kept alike: the
// row about to be saved is written into the workstation's company of the same
// title, or appended there.
void ADOQuerySirket_ListesiBeforePost(TDataModule1& m, Dataset& dataSet) {
  // This runs from beforePost, so the workstation's copy is written before the company list's own
  // row is saved.
  schema::mirrorCompanyToWorkstation(dataSet, workstation::localStore());
  // The mirror writes through the local connection, not through TableSirket, so an open
  // TableSirket has to be read again to show the change. A closed one reads it when it is next
  // opened.
  if (m.TableSirket.active()) m.TableSirket.requery();
}

// A null Olumsuz_Prof is saved as "0"; a value already there stays, and a dataset without the
// field is left alone.
void ADOQueryAna_Sistem2BeforePost(Dataset& dataSet) {
  Field* f = fieldIfAny(dataSet, L("Olumsuz_Prof"));
  if (f && f->isNull()) f->setValue(QStringLiteral("0"));
}

void TableLogFileNewRecord(Dataset& dataSet) {
  // The stamp is taken once so that date and time belong to the same moment. Two separate readings
  // around midnight could pair one day's date with the next day's time.
  const LogStamp stamp = logStamp();
  dataSet.field(QStringLiteral("Tarih")).setValue(stamp.tarih);
  dataSet.field(QStringLiteral("Saat")).setValue(stamp.saat);
  dataSet.field(QStringLiteral("Personel")).setValue(stamp.personel);
}

// Lists ordered by something else than their key stay on the row just saved:
// the dataset is read again, held still, and brought back to it.
void reopenOnSavedRow(Dataset& dataSet, const QString& keyField) {
  // The key has to be read before the close, while the saved row is still the current one.
  const QVariant key = valueOf(dataSet, keyField);
  // Without this, bound controls would follow the close, the reopening and the jump to the row.
  dataSet.disableControls();
  try {
    dataSet.close();
    dataSet.open();
    dataSet.locate(keyField, key);
  } catch (...) {
    // The failure path has to switch the controls on again as well, or they would stay frozen
    // after a failed reopening.
    dataSet.enableControls();
    throw;
  }
  dataSet.enableControls();
}

// Fills in the brand, one half of the pair that TableCalinti_MalBeforePost checks for repeats.
void TableCalinti_MalNewRecord(Dataset& dataSet) { setIfPresent(dataSet, L("Model"), Calinti_Mal_Model); }

// A serial number is listed once for its brand.
void TableCalinti_MalBeforePost(Dataset& dataSet) {
  // Rows without a serial number skip the check, so one brand may have several of them.
  if (textOf(dataSet, L("Seri_no")).trimmed().isEmpty()) return;
  // Both fields have to match: serial 100 under brand A and again under brand B is accepted, a
  // second 100 under A throws before the row is saved.
  if (repeatsAnotherRow(dataSet, {L("Model"), L("Seri_no")}))
    throw UserError(L("Girilen Seri Numarasının Bu Marka İçin Daha Önce Girilmediğinden Emin Olunuz...!"),
                    L("Kayıt Girişi"));
}

// The counters are read again after every save, so that what a card or a
// document draws next is what the database holds.
void TableBaslangicAfterPost(Dataset& dataSet) {
  // drawCounter advances a counter with its own UPDATE, past this dataset, so the row held in
  // memory can lag behind the database until it is read again.
  dataSet.close();
  dataSet.open();
}

// The user gets the same message whatever the database error was, and the Fail result lets the
// post end as failed.
DataAction TableDoviz_IndirPostError(Dataset&, const DatabaseError&) {
  dialogs::error(QStringLiteral("Lütfen Girilen Değerleri Kontrol Ediniz...!"), QStringLiteral("Hatalı Veri Girişi"));
  return DataAction::Fail;
}

}  // namespace

TDataModule1::TDataModule1() {
  // The workstation's local store is not in this list and keeps its own timeout.
  for (Connection* c : {&ADOZNT, &ADOZNTRapor, &Sirket_Listesi_Baglanti}) c->setCommandTimeout(3000);
  // The kind given in each row tells company tables and queries, report queries, workstation
  // tables and the company list apart. A new dataset member needs a row in datasetRows, because
  // datasets() is built from the same rows.
  datamodules::setUp(*this, datasetRows, {&ADOZNT, &ADOZNTRapor, &workstation::localStore(), &Sirket_Listesi_Baglanti});

  // Links: detail column, then the master's column. TableStok_Kod follows
  // TableStok of the second module, which links it.
  TableSube.setMasterLink(&TableBanka, QStringLiteral("Banka"), QStringLiteral("Banka"));
  // Branches and bank accounts both hang on the current TableBanka row, matched by the Banka
  // column on either side.
  TableBankaHesap.setMasterLink(&TableBanka, QStringLiteral("Banka"), QStringLiteral("Banka"));
  // The two columns have different names: with the user whose Kayit_no is 7 current, the rights
  // rows with Kullanici_Kod 7 are shown.
  TableHaklar.setMasterLink(&TableKullanici, QStringLiteral("Kullanici_Kod"), QStringLiteral("Kayit_no"));
  TableGCari.setParamsFrom(&TableAktifCari);
  // Query details are tied by parameter rather than by a column pair: :Kayit_No is filled from the
  // master's current row, so document 15 brings the Islem_Kur rows whose Islem_no is 15.
  TableStok_Islem_Kur.setParamsFrom(&TableStok_Islem);
  TableCek_Senet_Alt_G.setParamsFrom(&TableCek_Senet_G);
  TableCek_Senet_Kur_G.setParamsFrom(&TableCek_Senet_G);
  // This query reaches the header through a subquery on Cek_Senet_Alt, so a Portfoy row appears
  // once a line naming it has been written to the database.
  ADOQueryPortfoy.setParamsFrom(&TableCek_Senet_G);
  ADOQueryMuh_Alt.setParamsFrom(&ADOQueryMuh_Ana);
  // The voucher's totals written to its header after each line leave the
  // lines as they are: every write of them in the operation goes through
  // ADOQueryMuh_Alt itself.
  ADOQueryMuh_Alt.keepOnMasterSave = true;
  ADOQueryIthalat_Param.setParamsFrom(&ADOQueryIthalat_Ana);
  ADOQueryIthalat_Item.setParamsFrom(&ADOQueryIthalat_Ana);
  // The sums are computed by the database from Ithalat_Param, so they cover written rows, not
  // edits still pending in ADOQueryIthalat_Param. Rows of 100 and 50 under one Odeme_Tipi_Muh give
  // a single row of 150.
  ADOQueryMuh.setParamsFrom(&ADOQueryIthalat_Ana);

  // This handler needs the module as well, to refresh TableSirket. The dataset is a member, so the
  // captured pointer stays valid as long as the handler can run.
  ADOQuerySirket_Listesi.beforePost = [this](Dataset& d) { ADOQuerySirket_ListesiBeforePost(*this, d); };
  ADOQueryAna_Sistem2.beforePost = ADOQueryAna_Sistem2BeforePost;
  TableLogFile.onNewRecord = TableLogFileNewRecord;
  // The account plan's row a voucher line looks up: read once an operation.
  TableKart_Ara.setReadOnce(true);
  // The locations, which every open of a customer card reads again.
  ADOQueryKonum.setReadOnce(true);
  // The code itself is the search key. It is read after the post, so a renamed code is looked up
  // under its new value.
  TableOzel_Kod.afterPost = [](Dataset& d) { reopenOnSavedRow(d, L("Ozel_Kod")); };
  // The statement of TableAdresTip names no order, so the saved row is found again by its key and
  // not by its position.
  TableAdresTip.afterPost = [](Dataset& d) { reopenOnSavedRow(d, L("Kayit_no")); };
  TableCalinti_Mal.onNewRecord = TableCalinti_MalNewRecord;
  TableCalinti_Mal.beforePost = TableCalinti_MalBeforePost;
  TableBaslangic.afterPost = TableBaslangicAfterPost;
  TableDoviz_Indir.onPostError = TableDoviz_IndirPostError;
  // The rule sets receive the whole module, so they are attached after its datasets have been set
  // up and linked.
  wireMovementRules(*this);
  wireStockEffectRules(*this);
  wireChartRules(*this);
  wireVoucherRules(*this);
  wireServiceFeeRules(*this);
  wireExpenseAccountRules(*this);
  wireUserRules(*this);
  wireCurrencyTradeRules(*this);
  wireBankAccountRules(*this);
  wireImportRules(*this);
  // The set works on the header dataset and the three datasets that take their parameters from it.
  // It has to be built before the next statement and cekSenetSeti() dereference the pointer.
  cekSenetSeti_ = std::make_unique<Cek_Senet_Seti>(TableCek_Senet_G, TableCek_Senet_Alt_G, TableCek_Senet_Kur_G,
                                                   ADOQueryPortfoy);
  wireCekSenetSeti(*cekSenetSeti_);
  // The password rules get the full list from datasetRows, so a dataset added there reaches them
  // without a change here.
  passwords::wirePasswordRules(datasets());
}

// Defaulted here, where data/Cek_Senet.h is included, because unique_ptr needs the complete type
// to delete the Cek_Senet_Seti.
TDataModule1::~TDataModule1() = default;

Cek_Senet_Seti& TDataModule1::cekSenetSeti() { return *cekSenetSeti_; }

// The list follows datasetRows; a dataset member without a row there does not appear in it.
QVector<Dataset*> TDataModule1::datasets() { return datamodules::members(*this, datasetRows); }

// Works in stages: local folders, company row, connection strings, company list. Apart from the
// folders, a DatabaseError ends the method and is thrown again with a text naming the stage, so
// the later stages are not reached.
void TDataModule1::DataModuleCreate() {
  // The folders the local database names stand for; a failure here leaves
  // them for later and creation goes on.
  try {
    workstation::ensureFolders();
  } catch (const DatabaseError&) {
  }

  QString dataYol, raporYolu;
  try {
    // A TableSirket that is already open keeps its current row, and that row decides which company
    // is used.
    if (!TableSirket.active()) TableSirket.open();
    // This throw is caught just below, so its text reaches the caller behind the prefix that names
    // the Sirket table.
    if (TableSirket.isEmpty()) throw DatabaseError(QStringLiteral("tabloda hiç şirket yok."));
    // Because of the trimming, a value made of spaces counts as empty in the tests that follow.
    dataYol = TableSirket.field(QStringLiteral("Data_Yol")).asString().trimmed();
    raporYolu = TableSirket.field(QStringLiteral("Rapor_Yolu")).asString().trimmed();
  } catch (const DatabaseError& e) {
    throw DatabaseError(QStringLiteral("İş istasyonunun şirket tablosu (Sirket) okunamadı: ") + e.message());
  }
  if (dataYol.isEmpty())
    throw DatabaseError(QStringLiteral("Şirketin veritabanı bağlantı bilgisi (Sirket.Data_Yol) boş."));
  try {
    ADOZNT.setConnectionString(dataYol);
    // The report path is optional, unlike Data_Yol: when it is empty, the connection string of
    // ADOZNTRapor is not touched here.
    if (!raporYolu.isEmpty()) ADOZNTRapor.setConnectionString(raporYolu);
  } catch (const DatabaseError& e) {
    throw DatabaseError(QStringLiteral("Şirketin bağlantı bilgisi (Sirket.Data_Yol, Sirket.Rapor_Yolu) geçersiz: ") +
                        e.message());
  }
  try {
    // The list is closed before its connection gets a new string, so it is not left open on the
    // old one. It reads from the same database as ADOZNT, but over a connection of its own.
    ADOQuerySirket_Listesi.close();
    Sirket_Listesi_Baglanti.setConnectionString(dataYol);
    ADOQuerySirket_Listesi.open();
  } catch (const DatabaseError& e) {
    throw DatabaseError(QStringLiteral("Şirket listesi (Donem_Firma_Listesi) açılamadı: ") + e.message());
  }
}

// Both values are members of the module, so they have to be set before this call; the report
// receives what they hold at that moment.
void TDataModule1::setGeneralReportVariables(Report& report) const {
  report.setVariable(QStringLiteral("Odenen_Taksit"), paidInstalment);
  report.setVariable(QStringLiteral("Odeme_Zamani"), paymentDate);
}

bool TDataModule1::Sayisal_Alan_Kont(QWidget* Control) { return isWritableNumberField(Control); }

// Replaces Turkish letters one for one with plain capitals after trimming the ends; other
// characters keep their case, so " şişli Çay" becomes "SISlI Cay".
QString TDataModule1::Turkce_Harf_Cevir(const QString& text) {
  QString out = text.trimmed();
  for (QChar& c : out) {
    switch (c.unicode()) {
      case u'Ş':
      case u'ş': c = QLatin1Char('S'); break;
      case u'İ':
      case u'ı':
      case u'i': c = QLatin1Char('I'); break;
      case u'Ç':
      case u'ç': c = QLatin1Char('C'); break;
      case u'Ö':
      case u'ö': c = QLatin1Char('O'); break;
      case u'Ğ':
      case u'ğ': c = QLatin1Char('G'); break;
      case u'Ü':
      case u'ü': c = QLatin1Char('U'); break;
      default: break;
    }
  }
  return out;
}

// Makes a text usable as part of a file name: "Ocak/2024: Şube" becomes "Ocak-2024--Sube". Dots
// are replaced as well, so an extension has to be added afterwards. Different texts can give one
// name, as "a.b" and "a/b" both become "a-b".
QString TDataModule1::Dosya_Adi_Yap(const QString& text) {
  QString out = Turkce_Harf_Cevir(text);
  for (QChar& c : out)
    if (QStringLiteral("./: @").contains(c)) c = QLatin1Char('-');
  return out;
}

// The month is padded to two digits: March 2024 gives "03.2024". Sorted as text, these codes go by
// month before year. An invalid date gives "00.0".
QString TDataModule1::Ay_Kodu(const QDate& date) {
  return QStringLiteral("%1.%2").arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.year());
}

// Returns the current time as a day number plus an offset that grows with each call. Two calls
// within one millisecond therefore still differ, and while the clock does not go back the results
// keep rising.
double TDataModule1::Benzersiz_Sayi() {
  const QDateTime now = QDateTime::currentDateTime();
  // Days are counted from 30 December 1899 with the time as a fraction: noon on 1 January 2024 is
  // 45292.5. With an offset of 0.25 and a draw of 0.5 the result is 45293.25.
  const double day = double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
  // Starting at the old offset makes the loop run at least once. Doubles near 45292 lie about
  // 7e-12 apart, so a far smaller draw would be lost in the sum.
  double candidate = uniqueOffset_;
  // A fresh amount in [0, 1) each time; one too small to change the sum is
  // drawn again.
  while (candidate == uniqueOffset_ || day + candidate == lastUnique_)
    candidate = uniqueOffset_ + QRandomGenerator::global()->generateDouble();
  // Both values are kept for the next call. The offset grows by about 0.5 a call on average, so
  // the result soon drifts away from today and cannot be read back as a date.
  uniqueOffset_ = candidate;
  lastUnique_ = day + candidate;
  return lastUnique_;
}
