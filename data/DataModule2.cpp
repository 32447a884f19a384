/*
 * Sets up the second shared data module: stock cards, customers, personnel, settings, currency
 * rates and their lookup tables. One static table describes the datasets; the constructor builds
 * them from it, ties detail queries to their master rows and attaches the save and change rules.
 * DataModule1 must exist first, because its connections and some of its datasets are used here,
 * and it must be pointed at a company before the settings are opened. The search helpers run in
 * the shared datasets, so a search moves what linked windows and queries see. The last part
 * converts currencies by today's or a past day's rate and turns text into numbers and back.
 */
#include "data/DataModule2.h"

#include <algorithm>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DatasetTable.h"
#include "data/Fields.h"
#include "data/Passwords.h"
#include "data/QueryLists.h"
#include "data/ReportFolder.h"
#include "data/Rules.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Workstation.h"

// Stays null until the code that creates the module assigns it; the constructor does not do so.
TDataModule2* DataModule2 = nullptr;

namespace {

using datamodules::DatasetRow;
using enum datamodules::Stands;

// One row per dataset: the member, its name, where it stands, and its table name or statement.
// Both the set-up and datasets() read these rows, so a dataset left out gets neither. A parameter
// such as :Mal_Kodu carries the name of the master's column that fills it, so renaming one means
// checking the links in the constructor. In ADOQuerySiparisler the open quantity is ordered less
// returned, then multiplied into the card's base unit: 10 ordered, 3 returned and a unit of 12
// give K_Siparis 7 and K_Siparis_S 84.
const DatasetRow<TDataModule2> datasetRows[] = {
    {&TDataModule2::TablePersonel_Prim1, "TablePersonel_Prim1", Workstation, "Personel_Prim"},
    {&TDataModule2::TableForm, "TableForm", Workstation, "Fromlar"},
    {&TDataModule2::TableStok_Kont_Adi, "TableStok_Kont_Adi", Workstation, "Stok_Kont_Adi"},
    {&TDataModule2::TableSistem, "TableSistem", Table, "Sistem"},
    {&TDataModule2::TableMarka, "TableMarka", Table, "Marka"},
    {&TDataModule2::TableStokRB, "TableStokRB", Table, "StokRB"},
    {&TDataModule2::TableDepo, "TableDepo", Table, "Depo"},
    {&TDataModule2::TableRenk, "TableRenk", Table, "Renk"},
    {&TDataModule2::QueryIslem, "QueryIslem", Query, ""},
    {&TDataModule2::TablePersonel, "TablePersonel", Table, "Eleman"},
    {&TDataModule2::TableStok_Indirim, "TableStok_Indirim", Table, "Urun_Indirim"},
    {&TDataModule2::TableHarcamalar, "TableHarcamalar", Table, "Gorusme_Harc"},
    {&TDataModule2::TableStok, "TableStok", Query, "Select  * From Stok LIMIT 1"},
    {&TDataModule2::ADOQueryBirim_Ara, "ADOQueryBirim_Ara", Query, "Select * From Birim"},
    {&TDataModule2::TableUrunBirim, "TableUrunBirim", Query, "Select * From Birim Where Mal_Kodu=:Mal_Kodu"},
    {&TDataModule2::ADOQueryGenel_Ara, "ADOQueryGenel_Ara", Query, ""},
    {&TDataModule2::TableSeriNo, "TableSeriNo", Query, "Select * From Barkod LIMIT 1"},
    {&TDataModule2::ADOQuerySil, "ADOQuerySil", Unbound, ""},
    {&TDataModule2::TableAdres, "TableAdres", Query, "Select * from Adres Where Musteri_No=:Musteri_No"},
    {&TDataModule2::ADOQueryIslem, "ADOQueryIslem", Unbound, ""},
    {&TDataModule2::ADOStoredProc, "ADOStoredProc", Unbound, ""},
    {&TDataModule2::TableBarkod, "TableBarkod", Query,
     "Select * from Barkod_Stok \n"
     "Where Stok_Kodu=:Mal_Kodu"},
    {&TDataModule2::TableKDV, "TableKDV", Query, "Select * From Kdv"},
    {&TDataModule2::TableSeri_No, "TableSeri_No", Query, "Select * From seri_no LIMIT 1"},
    {&TDataModule2::TableStok_Barkod, "TableStok_Barkod", Query,
     "Select * From Barkod\n"
     "Where Stok_Kodu=:Mal_Kodu"},
    {&TDataModule2::TablePara, "TablePara", Query, "Select * From Para"},
    {&TDataModule2::TableMusteri, "TableMusteri", Query, "Select * From Musteri"},
    {&TDataModule2::TableCariKod, "TableCariKod", Query, "Select * From Cari_Kod"},
    {&TDataModule2::TableParaM, "TableParaM", Query, "Select * From GecmisPara"},
    {&TDataModule2::ADOQueryUrun_Isim, "ADOQueryUrun_Isim", Query,
     "Select * From Urun_Isimleri Where Urun_Kodu=:Mal_Kodu\n"
     "Order By Urun_Ad"},
    {&TDataModule2::TableFat_Numara, "TableFat_Numara", Query, "Select * From Fat_Numarasi"},
    {&TDataModule2::ADOQueryStok_Mus_Ind, "ADOQueryStok_Mus_Ind", Query,
     "Select * From Stok_Mus_Indirim Where Musteri_Kodu=:Musteri_no"},
    {&TDataModule2::TableBorc_Uyari, "TableBorc_Uyari", Query, "Select * From Kalan_Borc_Uyarisi"},
    {&TDataModule2::ADOQueryHizli_Tablo, "ADOQueryHizli_Tablo", Query,
     "Select * From Hizli_Fiyat_Tablo Order by Alan_Sira"},
    {&TDataModule2::ADOQuerySiparisler, "ADOQuerySiparisler", Query,
     "Select Satis_Islem.Sip_Tar,Satis_Islem.Musteri_no,Satis_Islem.Ad,\n"
     "Satis_Islem.Soyad,Satis_Islem.Sip_no,Satis_Alt.Mal_Kodu,Satis_Alt.Miktar-\n"
     "Satis_Alt.Iade As K_Siparis,(Satis_Alt.Miktar-Satis_Alt.Iade)*Birim.Miktar\n"
     "As K_Siparis_S,Satis_Alt.Miktar_Birim,Stok.Birim,Stok.Mal_Adi,Satis_Alt.Miktar,\n"
     "Satis_Alt.Iade,Satis_Alt.Kalan_Kendi/Satis_Alt.Miktar As Kdv_Dahil_Fiyat,\n"
     "Satis_Alt.Fiyat_Kur\n"
     "From Satis_Alt,Satis_Islem,Stok,Birim\n"
     "Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu and \n"
     "Satis_Islem.Kayit_no=Satis_Alt.Islem_No \n"
     "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Birim=Birim.Birim\n"
     "and Satis_Islem.Musteri_No=:Musteri_No\n"
     "and (Satis_Alt.Miktar-\n"
     "Satis_Alt.Iade)>0 and Satis_Islem.Irsaliye='Sipariş'\n"
     "and Satis_Islem.Islem_Turu like '%Sipariş'\n"
     "Order By Satis_Islem.Sip_Tar NULLS FIRST,Satis_Islem.Musteri_No LIMIT 1"},
    {&TDataModule2::TableModel, "TableModel", Query, "Select * From Model Where Marka=:Marka Order By Tipi"},
    {&TDataModule2::TableNufus, "TableNufus", Query,
     "Select * From Nufus \n"
     "Where Musteri_No=:Eleman_Kodu"},
    {&TDataModule2::TableCalisma_Sekli, "TableCalisma_Sekli", Query, "Select * From Calisma_Sekli"},
    {&TDataModule2::TableGorev, "TableGorev", Query, "Select * From Gorev"},
    {&TDataModule2::TableDepartman, "TableDepartman", Query, "Select * From Departman"},
    {&TDataModule2::TableMaasDurum, "TableMaasDurum", Query, "Select * From MaasDurum"},
    {&TDataModule2::TableSemt, "TableSemt", Query, "Select * From Semt"},
    {&TDataModule2::TableMeslek, "TableMeslek", Query, "Select * From Meslek"},
    {&TDataModule2::TableStatu, "TableStatu", Query, "Select * From Statu"},
    {&TDataModule2::TableYDil, "TableYDil", Query, "Select * From YDil"},
    {&TDataModule2::TableOzelSart, "TableOzelSart", Query, "Select * From Ozel_Sartlar"},
    {&TDataModule2::TableSendika, "TableSendika", Query, "Select * From Sendika"},
    {&TDataModule2::TableReyon, "TableReyon", Query, "Select * From Reyon"},
    {&TDataModule2::TableCocuk, "TableCocuk", Query,
     "Select * From Cocuk\n"
     "Where Personel_No=:Eleman_Kodu"},
    {&TDataModule2::TablePersonelSart, "TablePersonelSart", Query,
     "Select * From Personel_Sart Where Personel_no=:Eleman_Kodu"},
    {&TDataModule2::ADOQueryMus_Gorusme, "ADOQueryMus_Gorusme", Query,
     "Select Gorusme_Gunleri.*,Musteri.Ad,Musteri.Soyad,Musteri.Tel \n"
     "From Gorusme_Gunleri Inner\n"
     "Join Musteri on Gorusme_Gunleri.Musteri_no=Musteri.Musteri_no"},
    {&TDataModule2::ADOQueryTatil, "ADOQueryTatil", Query, "select * From Tatil_Gunleri"},
    {&TDataModule2::TableSeviye, "TableSeviye", Query, "Select * From Seviye"},
    {&TDataModule2::TableOzellik, "TableOzellik", Query, "Select * From Ozellik_Tek"},
    {&TDataModule2::TableGecDepartman, "TableGecDepartman", Query,
     "Select * From Gec_Dep Where Personel_no=:Eleman_Kodu"},
    {&TDataModule2::TablePersonelAdres, "TablePersonelAdres", Query,
     "Select * From PersonelAdres Where Personel_no=:Eleman_Kodu"},
    {&TDataModule2::TableEgitim, "TableEgitim", Query, "Select * From Egitim Where Personel_No=:Eleman_Kodu"},
    {&TDataModule2::TablePrim_Turu, "TablePrim_Turu", Query, "Select * From Prim_Turu"},
    {&TDataModule2::TablePersonelDil, "TablePersonelDil", Query, "Select * From Dil Where Personel_no=:Eleman_Kodu"},
    {&TDataModule2::TableReferans, "TableReferans", Query, "Select * From Referans Where Personel_no=:Eleman_Kodu"},
    {&TDataModule2::TableMaasDonem, "TableMaasDonem", Query, "Select * From MaasDonem"},
    {&TDataModule2::TableKonut, "TableKonut", Query, "Select * From Konut Where Personel_no=:Eleman_Kodu"},
    {&TDataModule2::ADOQueryAnaliz_Tablo, "ADOQueryAnaliz_Tablo", Query, "Select * From Analiz_Tablo"},
    {&TDataModule2::TableMal_Grup, "TableMal_Grup", Query, "Select * From Mal_Grup"},
    {&TDataModule2::TableGecmisPara, "TableGecmisPara", Query, "Select * From GecmisPara LIMIT 1"},
    {&TDataModule2::TableStok_A_Isk, "TableStok_A_Isk", Query, "Select * From Stok_A_Isk Where Stok_Kodu=:Mal_Kodu"},
    {&TDataModule2::ADOQueryPortfoy, "ADOQueryPortfoy", Query, "Select * From Portfoy LIMIT 1"},
    {&TDataModule2::ADOQueryPortfoy_Cari, "ADOQueryPortfoy_Cari", Query,
     "Select * From Cari_Kod Where Cari_Kod=:Son_Borclu"},
    {&TDataModule2::TableDeneyim, "TableDeneyim", Query, "Select * From Deneyim Where PErsonel_No=:Eleman_Kodu"},
    {&TDataModule2::TableCocukAyrinti, "TableCocukAyrinti", Query,
     "Select * From Cocuk_Ayrinti Where Personel_No=:Eleman_Kodu"},
    {&TDataModule2::TableIndirim_Dilim, "TableIndirim_Dilim", Query, "Select * From Indirim_Kalem"},
    {&TDataModule2::TableTeklif_Cinsi, "TableTeklif_Cinsi", Query, "Select * From Teklif_Cinsi"},
    {&TDataModule2::ADOQueryGecmis_Personel_Maas, "ADOQueryGecmis_Personel_Maas", Query,
     "Select * From Gecmis_Personel_Maas Where Personel_Kodu=:Eleman_Kodu\n"
     "Order By Bas_Tarih NULLS FIRST"},
    {&TDataModule2::ADOQueryGrup_Indirim, "ADOQueryGrup_Indirim", Query, "Select * From Grup_Indirim LIMIT 1"},
    {&TDataModule2::ADOQueryUrun_Agaci, "ADOQueryUrun_Agaci", Query,
     "Select * From Urun_Agaci Where \n"
     "Stok_Kodu=:Mal_Kodu"},
    {&TDataModule2::ADOQueryUretim_Kisim, "ADOQueryUretim_Kisim", Query,
     "Select Urun_Agaci .*,Stok.Mal_Adi,Stok.Birim  As St_Birim From Urun_Agaci,Stok\n"
     "Where Stok.Mal_Kodu=Urun_Agaci.Stok_Kodu"},
    {&TDataModule2::ADOQueryUretilen_Fatura, "ADOQueryUretilen_Fatura", ReportQuery, "Select * From Uretilen_Fatura"},
    {&TDataModule2::ADOQueryArama3, "ADOQueryArama3", Query, ""},
    {&TDataModule2::ADOQueryTeklif_Gruplari, "ADOQueryTeklif_Gruplari", Query,
     "Select Teklif_Turu From Teklif_Siparis_Modeli_Alt\n"
     "Group By Teklif_Turu"},
    {&TDataModule2::ADOQueryTeklif_Modeli, "ADOQueryTeklif_Modeli", Query, "Select * From Teklif_Siparis_Modeli_Alt"},
    {&TDataModule2::ADOQueryMask_Ara, "ADOQueryMask_Ara", Query, ""},
    {&TDataModule2::ADOQueryFirma_Tipleri, "ADOQueryFirma_Tipleri", Query, "Select * From Firma_Tipleri"},
    {&TDataModule2::ADOQueryGaz_Irsaliye, "ADOQueryGaz_Irsaliye", Query,
     "Select Firma_Kodu,Stok_Kodu,Stok_Adi,\n"
     "Sum(Miktar) As Miktar,Sum(Tutar)/Sum(Miktar) As Ort_Fiyat ,\n"
     "Sum(M_Dolu) As T_Miktar,Avg(Birim_Miktar) As B_Miktar,Depo\n"
     "From Gaz_Irsaliye\n"
     "Group By Firma_Kodu,Stok_Kodu,Stok_Adi,Depo"},
    {&TDataModule2::ADOQueryUrun_Aciklamalari, "ADOQueryUrun_Aciklamalari", Query,
     "Select * From Stok_Aciklamalari LIMIT 1"},
    {&TDataModule2::ADOQueryIl_Bilgisi, "ADOQueryIl_Bilgisi", Query, "Select * From Il_Bilgileri"},
    {&TDataModule2::ADOQueryDefault_Memo, "ADOQueryDefault_Memo", Query, "Select * From Default_Aciklamalar"},
    {&TDataModule2::ADOQueryCari_Kod, "ADOQueryCari_Kod", Query, "Select * From Cari_Kod LIMIT 1"},
    {&TDataModule2::ADOQueryUrun_Resim, "ADOQueryUrun_Resim", Query,
     "Select * From Stok_Resim\n"
     "Where Stok_Kodu=:Mal_Kodu"},
    {&TDataModule2::ADOQueryFunction, "ADOQueryFunction", Query,
     "Select Sum(Borc) As Borc,Sum(Alacak) As Alacak From Fis_Alt LIMIT 1"},
    {&TDataModule2::ADOQueryKap_Fat_Ara, "ADOQueryKap_Fat_Ara", Query,
     "Select * From Kapali_Fatura Where Islem_no=:Kayit_No LIMIT 1"},
    {&TDataModule2::ADOQueryGCariSay, "ADOQueryGCariSay", Query, "Select Count(*) From GCari"},
    {&TDataModule2::ADOQueryMuh_Toplam, "ADOQueryMuh_Toplam", Query,
     "Select Mal_Kodu As Kod,Sum(TLTutar) As Kalan From Satis_Alt\n"
     "Group By Mal_Kodu LIMIT 1"},
    {&TDataModule2::ADOQueryStk_Isl_Tp, "ADOQueryStk_Isl_Tp", Query, "Select * From Stok_Islem_Tipi"},
    {&TDataModule2::ADOQueryStok_Detay_Caption, "ADOQueryStok_Detay_Caption", Query,
     "Select * From Stok_Detay_Caption"},
    {&TDataModule2::ADOQueryStok_Detay, "ADOQueryStok_Detay", Query,
     "Select * From Stok_Detay where Mal_Kodu=:Mal_Kodu"},
};

// ---------------------------------------------------------------------------
// Settings events

// Whenever the settings are opened, the counters, the quick-entry switches
// and the second settings table are read again with them.
void TableSistemAfterOpen(Dataset&) {
  for (Dataset* d :
       {&DataModule1->TableBaslangic, &DataModule1->ADOQueryHizli_Satis, &DataModule1->ADOQueryAna_Sistem2}) {
    // The close comes first so that the open fetches the rows again instead of keeping those read
    // for the earlier settings.
    d->close();
    d->open();
  }
}

// Keeps two settings consistent at save time: a row whose Urunlere_Taksit is "True" is stored with
// Pesinat__Dahil "True" as well, whatever the user chose for it. The rule works one way, so
// switching the first off leaves the second as it is. If the table lacks either field, the save
// goes on untouched.
void TableSistemBeforePost(Dataset& dataSet) {
  Field* taksit = fieldIfAny(dataSet, L("Urunlere_Taksit"));
  Field* pesinat = fieldIfAny(dataSet, L("Pesinat__Dahil"));
  if (taksit && pesinat && taksit->asString() == QLatin1String("True")) pesinat->setValue(QStringLiteral("True"));
}

// The group, brand and model parts of a generated barcode may take 9
// characters together: a change that makes them 10 or more is set back to
// 0 with a warning.
void Barkod_Uzunluk_Kont(Field& sender) {
  Dataset& d = sender.dataset();
  qint64 sum = 0;
  // A part whose column the settings table lacks counts as 0, so the limit then applies to the
  // remaining ones.
  for (const char* name : {"B_Stk_Grp", "B_Stk_Mrk", "B_Stk_Mdl"})
    if (Field* f = fieldIfAny(d, QLatin1String(name))) sum += f->asInteger();
  // Parts of 4, 3 and 2 add up to 9 and are accepted; raising the 2 to 3 makes 10, and that last
  // changed field drops to 0 while the 4 and the 3 stay.
  if (sum < 10) return;
  // Only the field being changed is reset, and before the message appears, so the row already
  // holds an accepted value while the user reads it.
  sender.setValue(0);
  dialogs::warning(QStringLiteral("Barkod Değerler Alanlarının Toplamı 9 Karakteri Geçemez...!"),
                   QStringLiteral("Barkod Değerleri"));
}

// The three handlers share one check because the limit is on the sum: a change to any of the parts
// can exceed it.
void TableSistemB_Stk_GrpChange(Field& sender) { Barkod_Uzunluk_Kont(sender); }
void TableSistemB_Stk_MrkChange(Field& sender) { Barkod_Uzunluk_Kont(sender); }
void TableSistemB_Stk_MdlChange(Field& sender) { Barkod_Uzunluk_Kont(sender); }

}  // namespace

// The order matters: the datasets are set up from the table first, then linked to their masters,
// and the rules are attached last. Nothing is opened here; that is left to DataModuleCreate.
TDataModule2::TDataModule2() {
  // The lines below take addresses of DataModule1's members. Builds without assertions skip this
  // check, so the creation order at start-up has to guarantee it.
  Q_ASSERT(DataModule1);
  // The connections go in as company, report and workstation store, and the third column of each
  // row decides which of them a dataset uses. Unbound rows such as ADOQueryIslem are for routines
  // that bring their own connection, as Sql_Calistir does.
  datamodules::setUp(*this, datasetRows, {&DataModule1->ADOZNT, &DataModule1->ADOZNTRapor, &workstation::localStore()});

  // Links: detail column, then the master's column.
  TablePersonel_Prim1.setMasterLink(&TablePersonel, QStringLiteral("Eleman_Kodu"), QStringLiteral("Eleman_Kodu"));
  // The column names differ on the two sides here, so swapping them would look for a column that
  // belongs to the other table.
  TableStok_Kont_Adi.setMasterLink(&TableForm, QStringLiteral("Form"), QStringLiteral("Formlar"));
  TableStokRB.setMasterLink(&TableStok, QStringLiteral("Stok_Kodu"), QStringLiteral("Mal_Kodu"));
  TableStok_Indirim.setMasterLink(&TableStok, QStringLiteral("Urun_Kodu"), QStringLiteral("Mal_Kodu"));
  // From here on the details are statements with a parameter instead of whole tables. No column is
  // named in the call: the parameter takes the value of the master's column of the same name, here
  // Mal_Kodu of the current stock card.
  TableUrunBirim.setParamsFrom(&TableStok);
  // The card, its units and the customer's rows, which a document's save
  // looks up at many of its steps: read once an operation.
  for (Dataset* d : {&TableStok, &TableUrunBirim, &ADOQueryBirim_Ara, &TableMusteri, &TableAdres}) d->setReadOnce(true);
  // The card's and the customer's rows of each kind, matched by their code:
  // none while there is no code.
  for (Dataset* d : {&TableUrunBirim, &TableAdres, &TableBarkod, &TableStok_Barkod, &ADOQueryUrun_Isim,
                     &ADOQueryStok_Mus_Ind, &TableStok_A_Isk})
    d->emptyWithoutKey = true;
  TableAdres.setParamsFrom(&TableMusteri);
  TableBarkod.setParamsFrom(&TableStok);
  TableStok_Barkod.setParamsFrom(&TableStok);
  ADOQueryUrun_Isim.setParamsFrom(&TableStok);
  ADOQueryStok_Mus_Ind.setParamsFrom(&TableMusteri);
  TableModel.setParamsFrom(&TableMarka);
  // The personnel details store the employee's code under names of their own, Musteri_No in Nufus
  // and Personel_No in the others, but their parameter is Eleman_Kodu throughout because that is
  // the column of TablePersonel.
  TableNufus.setParamsFrom(&TablePersonel);
  TableCocuk.setParamsFrom(&TablePersonel);
  TablePersonelSart.setParamsFrom(&TablePersonel);
  TableGecDepartman.setParamsFrom(&TablePersonel);
  TablePersonelAdres.setParamsFrom(&TablePersonel);
  TableEgitim.setParamsFrom(&TablePersonel);
  TablePersonelDil.setParamsFrom(&TablePersonel);
  TableReferans.setParamsFrom(&TablePersonel);
  TableKonut.setParamsFrom(&TablePersonel);
  TableStok_A_Isk.setParamsFrom(&TableStok);
  // The master is the portfolio card, not the customer: the statement looks for the Cari_Kod row
  // whose code stands in the card's Son_Borclu.
  ADOQueryPortfoy_Cari.setParamsFrom(&ADOQueryPortfoy);
  TableDeneyim.setParamsFrom(&TablePersonel);
  TableCocukAyrinti.setParamsFrom(&TablePersonel);
  // This table names its employee column Personel_Kodu, unlike the other personnel details; the
  // parameter is still Eleman_Kodu.
  ADOQueryGecmis_Personel_Maas.setParamsFrom(&TablePersonel);
  ADOQueryUrun_Agaci.setParamsFrom(&TableStok);
  ADOQueryUrun_Resim.setParamsFrom(&TableStok);
  ADOQueryStok_Detay.setParamsFrom(&TableStok);
  // The detail belongs to DataModule1 but its master lives here. DataModule1 is built first and
  // cannot make the link itself, so it is made once both ends exist.
  DataModule1->TableStok_Kod.setParamsFrom(&TableStok);

  // Sistem has no key of the engine's; its one row is saved by its number
  // (unique), so a save writes what this workstation changed whatever the
  // others wrote in the row since it was read.
  TableSistem.setKeyFields(QStringLiteral("Kayit_No"));
  TableSistem.afterOpen = [](Dataset& d) {
    // The barcode-length fields get their rule whenever the settings open
    // with them.
    const struct {
      const char* name;
      void (*handler)(Field&);
    } changes[] = {{"B_Stk_Grp", TableSistemB_Stk_GrpChange},
                   {"B_Stk_Mrk", TableSistemB_Stk_MrkChange},
                   {"B_Stk_Mdl", TableSistemB_Stk_MdlChange}};
    // A settings table without one of these columns is accepted; that part then has no rule and
    // counts as 0 in the check.
    for (const auto& c : changes)
      if (Field* f = fieldIfAny(d, QLatin1String(c.name))) f->onChange = c.handler;
    // This runs on every open of the settings, including the first one by DataModuleCreate, so the
    // three DataModule1 datasets need no separate opening at start-up.
    TableSistemAfterOpen(d);
  };
  // The event is assigned, not added to, so a later assignment to it would take the place of the
  // instalment rule.
  TableSistem.beforePost = TableSistemBeforePost;
  // Each of these calls attaches the rules of one subject to the datasets of this module, and so
  // needs them to be set up already.
  wireCurrencyRules(*this);
  wireStockCardRules(*this);
  wireAccountCodeFields(*this);
  wireSerialRules(*this);
  wireStockParameterRules(*this);
  wireAnalysisRules(*this);
  wireCustomerRules(*this);
  wireMeetingDayRules(*this);
  wirePersonnelRules(*this);
  wireDebtWarningRules(*this);
  wirePortfolioCardRules(*this);
  // The password rules receive the full list built from datasetRows, so a dataset missing from
  // that table would go without them.
  passwords::wirePasswordRules(datasets());
  reportfolder::wire(TableSistem);
}

TDataModule2::~TDataModule2() = default;

// Reads the same rows as the set-up, in their order, so a dataset added to the table appears here
// without another change.
QVector<Dataset*> TDataModule2::datasets() { return datamodules::members(*this, datasetRows); }

// Opens the settings unless they are open already, so a second call does nothing. DataModule1's
// own creation event has to come first: it points the company connection, which this open uses, at
// a database.
void TDataModule2::DataModuleCreate() {
  try {
    if (!TableSistem.active()) TableSistem.open();
  } catch (const DatabaseError& e) {
    // The type stays DatabaseError, so callers that catch it keep working; only the text gains the
    // name of what could not be opened. Exceptions of other types pass through unchanged.
    throw DatabaseError(QStringLiteral("Ayarlar (Sistem) açılamadı: ") + e.message());
  }
}

// ---------------------------------------------------------------------------
// Query helpers

bool TDataModule2::Sql_Calistir(Connection& connection, const QString& sql, const QString& values, bool wantResult,
                                const QString& keys, bool useLike) {
  // The key and value lists change places between this method's parameters and the call. Both are
  // plain strings, so the compiler would not notice a mix-up.
  const int affected = querylists::run(connection, ADOQueryIslem, sql, keys, values, useLike);
  // The result is false whenever wantResult is false, even if rows were changed, so false does not
  // by itself mean failure. With wantResult set, 3 affected rows give true and 0 give false.
  return wantResult && affected > 0;
}

// The search works in the shared TableStok, not in a copy. The unit, barcode, discount, picture
// and detail queries take their code from its current row, so a search made for one purpose also
// moves them to another card.
bool TDataModule2::Stok_Bul(const QString& value, bool wantResult, const QString& keyField, const QString& fields) {
  return querylists::find(DataModule1->ADOZNT, TableStok, QStringLiteral("Stok"), keyField, value, wantResult, fields);
}

// Works in the shared TableMusteri, which the address and customer discount queries follow.
bool TDataModule2::Musteri_Bul(const QString& value, bool wantResult, const QString& keyField, const QString& fields) {
  return querylists::find(DataModule1->ADOZNT, TableMusteri, QStringLiteral("Musteri"), keyField, value, wantResult,
                          fields);
}

// Works in the shared TableCariKod; the constructor links no detail query to it, so fewer things
// move with this search than with the stock or customer one.
bool TDataModule2::Cari_Kod_Bul(const QString& value, bool wantResult, const QString& keyField, const QString& fields) {
  return querylists::find(DataModule1->ADOZNT, TableCariKod, QStringLiteral("Cari_Kod"), keyField, value, wantResult,
                          fields);
}

// Uses the same dataset as Stok_Bul, so the full list takes the place of a card found earlier. The
// customer and current account versions below do the same with theirs.
bool TDataModule2::findAllStock(bool wantResult, const QString& fields) {
  return querylists::findAll(DataModule1->ADOZNT, TableStok, QStringLiteral("Stok"), wantResult, fields);
}

bool TDataModule2::findAllCustomers(bool wantResult, const QString& fields) {
  return querylists::findAll(DataModule1->ADOZNT, TableMusteri, QStringLiteral("Musteri"), wantResult, fields);
}

bool TDataModule2::findAllCurrentAccounts(bool wantResult, const QString& fields) {
  return querylists::findAll(DataModule1->ADOZNT, TableCariKod, QStringLiteral("Cari_Kod"), wantResult, fields);
}

// ---------------------------------------------------------------------------
// Conversions

RateConversion TDataModule2::Doviz_Cevir(const QString& currency1, const QString& currency2, double amount,
                                         const QDate& date) {
  // The result starts as the unconverted amount and keeps it on each early return. A caller must
  // therefore look at missingCurrency before using the amount: when it is set, no conversion took
  // place.
  RateConversion result;
  result.amount = amount;
  // Equal codes need no rate, so this succeeds even for a currency that has none stored.
  if (currency1 == currency2) return result;
  // An invalid date and today's date both mean the current rates in Para. Any other date, a future
  // one included, is looked up in the rate history first.
  const bool dated = date.isValid() && date != QDate::currentDate();
  // Today's rates are read afresh. While a currency is being edited in its
  // window the shared dataset is left alone (closing it would drop the edit)
  // and the stored rates are read directly.
  const bool paraBusy = TablePara.editing();
  // The date recorded is the one asked for, even if a rate then has to come from Para. A dated
  // call does not close TablePara, since it normally has no need of it.
  if (dated)
    result.date = date;
  else if (!paraBusy)
    TablePara.close();

  // Tries the history for a dated call, then the stored row while Para is being edited, otherwise
  // the shared dataset. A result of 0 stands for "no rate".
  auto rateOf = [&](const QString& currency) -> double {
    // A day without a stored rate falls through to the current one. A stored rate of 0 is returned
    // as found, and the currency is then reported as missing.
    if (dated)
      if (const std::optional<double> rate = Gecmis_Kur(currency, date)) return *rate;
    if (paraBusy)
      return DataModule1->ADOZNT
          .scalar(QStringLiteral("SELECT Kur FROM Para WHERE Kisaltma = :Kisaltma"), {{QStringLiteral("Kisaltma"), currency}})
          .toDouble();
    // The first lookup opens the dataset and the second finds it open, so in an undated conversion
    // both currencies are read from the same fresh set of rows.
    if (!TablePara.active()) TablePara.open();
    if (!TablePara.locate(QStringLiteral("Kisaltma"), currency)) return 0;
    return TablePara.field(QStringLiteral("Kur")).asFloat();
  };
  const double rate1 = rateOf(currency1);
  // A zero rate has to stop here because rate1 is the divisor below. When both currencies lack a
  // rate, only the first is named.
  if (rate1 == 0) {
    result.missingCurrency = currency1;
    return result;
  }
  const double rate2 = rateOf(currency2);
  if (rate2 == 0) {
    result.missingCurrency = currency2;
    return result;
  }
  // With Kur as the price of one unit in a common currency, the amount is in currency2 and the
  // result in currency1. For rates of 2 and 30, an amount of 100 gives 100 x 30 / 2 = 1500.
  // Swapping the currencies gives the inverse factor, so the order of the arguments matters.
  result.amount = amount * rate2 / rate1;
  return result;
}

std::optional<double> TDataModule2::Gecmis_Kur(const QString& currency, const QDate& date) {
  if (!date.isValid()) return std::nullopt;
  // The search takes its values as text, so the day is written in the workstation's short date
  // format; with day.month.year, 5 March 2024 becomes 05.03.2024.
  const QString day =
      displayformat::formatDateTime(displayformat::settings().shortDateFormat, QDateTime(date, QTime(0, 0)));
  // Descending record numbers put the highest one first, so when a day has several rates for the
  // currency, that row is the one read below. The search uses TableParaM and moves it off whatever
  // row it stood on.
  if (!querylists::open(DataModule1->ADOZNT, QStringLiteral("GecmisPara"), TableParaM,
                        {{QStringLiteral("Kisaltma"), currency}, {QStringLiteral("Tarih"), day}}, true,
                        QStringLiteral("*"), false, true, QStringLiteral("Kayit_No Desc")))
    return std::nullopt;
  return TableParaM.field(QStringLiteral("Kur")).asFloat();
}

namespace {

// Text to number with the workstation's decimal separator and no grouping,
// as the platform's own conversion reads it.
std::optional<double> plainNumber(const QString& text) {
  // A copy is changed, so the workstation's own settings stay as they are.
  displayformat::Settings s = displayformat::settings();
  // With both marks the same, no separate grouping character is left for the parser to accept.
  s.thousandSeparator = s.decimalSeparator;
  return displayformat::parseNumber(text, s);
}

// Whether every thousands separator of a number stands between groups of
// three digits of its whole part: "1.234.567,89" but not "1,234.56",
// "12.34" or "1.234,5.6" (Turkish separators).
bool separatorsInPlace(const QString& text, const QString& separator) {
  const QChar decimal = displayformat::settings().decimalSeparator;
  QString whole = text.trimmed();
  // If the caller's thousands separator is the workstation's decimal mark, the text is taken to
  // have no decimal part. With "," as both, "1,234" is checked as the groups "1" and "234" and
  // later read as 1234.
  const int mark = separator == QString(decimal) ? -1 : int(whole.indexOf(decimal));
  if (mark >= 0) {
    if (whole.indexOf(separator, mark) >= 0) return false;  // a separator among the decimals
    whole.truncate(mark);
  }
  // Text without a separator passes unchecked, letters included; whether it is a number at all is
  // left to plainNumber.
  if (!whole.contains(separator)) return true;
  // The sign is taken off so that the first group holds digits only; "-1.234" is checked as "1"
  // and "234".
  if (whole.startsWith(QLatin1Char('-')) || whole.startsWith(QLatin1Char('+'))) whole.remove(0, 1);
  const QStringList groups = whole.trimmed().split(separator);
  for (int i = 0; i < groups.size(); ++i) {
    const QString& g = groups.at(i);
    const bool digits = std::all_of(g.cbegin(), g.cend(), [](QChar c) { return c.isDigit(); });
    // The first group may have one to three digits, the later ones exactly three. "12.34" fails on
    // its second group, "1234.567" on its first, and ".123" because its first group is empty.
    if (!digits || g.isEmpty() || g.size() > 3 || (i > 0 && g.size() != 3)) return false;
  }
  return true;
}

}  // namespace

double TDataModule2::Sayiya_Cevir(const QString& text, const QString& separator, const QString&) {
  // An empty separator means the workstation's own thousands separator.
  const QString sep = separator.isEmpty() ? QString(displayformat::settings().thousandSeparator) : separator;
  QString t = text.isEmpty() ? QStringLiteral("0") : text;
  // The check has to come before the separators are removed: without it "12.34" would turn into
  // 1234 unnoticed when "." is the thousands separator.
  if (!separatorsInPlace(t, sep)) throw DatabaseError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
  t.remove(sep);
  // With Turkish separators "1.234.567,89" arrives here as "1234567,89" and gives 1234567.89. The
  // error below quotes the text as the caller passed it.
  const std::optional<double> v = plainNumber(t);
  if (!v) throw DatabaseError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
  return *v;
}

// Reads a number whose decimal mark may differ from the workstation's, and takes empty text as 0.
// The second parameter is ignored, and grouping is not removed. Unlike Sayiya_Cevir it does not
// throw on unreadable text: it shows a message and returns -1, which is also the value of the text
// "-1".
double TDataModule2::Ondalik_Cevir(const QString& text, const QString&, const QString& decimalSeparator) {
  QString t = text.isEmpty() ? QStringLiteral("0") : text;
  const QString own(displayformat::settings().decimalSeparator);
  // On a workstation with a decimal comma, "12.5" with "." given as the mark becomes "12,5" and is
  // read as 12.5.
  if (!decimalSeparator.isEmpty() && decimalSeparator != own) t.replace(decimalSeparator, own);
  if (const std::optional<double> v = plainNumber(t)) return *v;
  dialogs::error(QStringLiteral("Geriye Dönen Değer...:") + text, QStringLiteral("Geri Dönmesini İstediğiniz Değer"));
  return -1;
}

QString TDataModule2::Sql_Sayi(double value) {
  // Infinity and NaN would be written as words, which are not numbers in an SQL statement.
  if (!std::isfinite(value)) throw DatabaseError(QStringLiteral("Sayı SQL metnine çevrilemez."));
  // QString::number writes a point whatever the workstation's decimal mark is, as SQL needs.
  // Fifteen significant digits hide binary rounding noise, so the sum of 0.1 and 0.2 becomes 0.3;
  // very large or small values come out with an exponent, such as 1e+20.
  return QString::number(value, 'g', 15);
}

void TDataModule2::Mail_Yaz(const QString&, const QString&, const QString&, const QString&, int) {}
