/*
 * Binds the datasets of one data module to their statements and connections, then attaches the row
 * rules some of them need: defaults for new rows, date stamps, derived numbers and totals. One
 * table of rows drives both the constructor and the list of datasets. The rules are event
 * handlers, so they run later, as rows are added, changed, saved or deleted. Two of them reopen
 * their own dataset after a save, and rules on single fields are therefore attached from the
 * after-open event. DataModule1 and DataModule2 must exist before the constructor runs, since it
 * takes connections from the first and the employee table from the second.
 */
#include "data/DataModule4.h"

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DatasetTable.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Kullanici.h"
#include "data/Passwords.h"
#include "platform/Workstation.h"

// The constructor does not set this pointer, so the handlers below take the module by reference or
// work on the dataset they are handed.
TDataModule4* DataModule4 = nullptr;

namespace {

using datamodules::DatasetRow;
using enum datamodules::Stands;

// Each row pairs a member with its name, where it stands and its table or statement; names after a
// colon are parameters that need a value before opening. ADOQuerySiparis_Takip gives the open
// quantity of one order line in the item's own unit: Miktar 10, Iade 4 and a Birim.Miktar of 12
// give (10-4)*12 = 72. A line with nothing left open yields no row.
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

// This exact spelling is stored in the rows and compared with them, so changing it would make rows
// already waiting count as decided.
const QString waiting = QStringLiteral("Bekliyenler");

// Midnight of the current day, so that two stamps made on the same day are equal.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// Puts onChange on a field of each result the dataset opens with (a column an
// older database lacks is left alone).
void onFieldChange(Dataset& d, const QStringList& names, const std::function<void(Field&)>& rule) {
  // The handler is assigned, not added: a second call for the same dataset would replace the
  // first, so all fields sharing a rule go into one call. The names and the rule are captured by
  // copy because the handler outlives this call.
  d.afterOpen = [names, rule](Dataset& ds) {
    for (const QString& n : names)
      if (Field* f = fieldIfAny(ds, n)) f->onChange = rule;
  };
}

// Points the dataset at a statement and opens it.
void reopen(Dataset& d, const QString& sql, const QVariant& kayitNo = {}) {
  d.close();
  d.setSql(sql);
  // A default-constructed variant means the statement has no Kayit_No parameter, so none is set.
  if (kayitNo.isValid()) d.setParam(QStringLiteral("Kayit_No"), kayitNo);
  d.open();
}

// Checks: a new one waits; a decision dates it, going back to waiting
// removes the date.
void wireControlFiles(Dataset& d) {
  d.onNewRecord = [](Dataset& ds) { setIfPresent(ds, L("Kontrol_Uygunluk"), waiting); };
  onFieldChange(d, {L("Kontrol_Uygunluk")}, [](Field& f) {
    Dataset& ds = f.dataset();
    // An empty variant clears the date. Any text other than the waiting one, an empty one
    // included, counts as a decision and stamps today.
    setIfPresent(ds, L("Kontrol_Tarihi"), f.asString() == waiting ? QVariant() : QVariant(today()));
  });
}

// Tracked documents: the dataset holds one document; a new one is begun on
// the table's first row and a saved one is shown alone afterwards.
void wireDocumentTracking(Dataset& d) {
  d.onNewRecord = [](Dataset& ds) {
    setIfPresent(ds, L("Tarih"), today());
    setIfPresent(ds, L("Aktif"), L("True"));
    setIfPresent(ds, L("Sablon"), L("False"));
  };
  // Has to happen before the insert, because reopening closes the result and would drop a row
  // already begun. It also replaces the single-document statement that the last save left behind.
  d.beforeInsert = [](Dataset& ds) { reopen(ds, L("Select * From Dokuman_Takip LIMIT 1")); };
  d.afterPost = [](Dataset& ds) {
    // The number is read from the saved row as an argument, before reopen closes the dataset that
    // holds it.
    reopen(ds, L("Select * From Dokuman_Takip Where Kayit_No=:Kayit_No"), valueOf(ds, L("Kayit_no")));
  };
}

// An employee's scores: a new one is the current employee's; every save or
// delete totals the employee's points for the personnel card.
void wirePersonnelScores(TDataModule4& m, Dataset& d) {
  d.onNewRecord = [](Dataset& ds) {
    // Matches the Eleman_Kodu parameter the query is opened with, so the new row belongs to the
    // list being shown.
    setIfPresent(ds, L("Personel_No"), valueOf(DataModule2->TablePersonel, L("Eleman_Kodu")));
  };
  const auto total = [&m](Dataset&) {
    const QString eleman = textOf(DataModule2->TablePersonel, L("Eleman_Kodu"));
    // Summed in the database over all of the employee's rows. With no rows left, for example after
    // the last one is deleted, Sum gives null and the text becomes "0".
    const QVariant sum = m.ADOQueryPers_Deger_TAblo.connection()->scalar(
        L("Select Sum(Puan) As Toplam_Puan From Pers_Deger_TAblo Where Personel_No=:Eleman_Kodu"),
        {{L("Eleman_Kodu"), eleman}});
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is shown as "0.3".
    const QString text = sum.isNull() ? QStringLiteral("0") : QString::number(sum.toDouble(), 'g', 15);
    // The hook may be unset, in which case the total goes nowhere.
    if (windowHooks.personnelPoints) windowHooks.personnelPoints(text);
  };
  d.afterPost = total;
  d.afterDelete = total;
}

// Grid layouts: a row without its own number takes its position.
void wireGridLayouts(Dataset& d) {
  d.beforePost = [](Dataset& ds) {
    const QVariant no = valueOf(ds, L("Kayit_No"));
    // A row with Sira 3 and a blank Kayit_No is saved with Kayit_No 3; a number already present is
    // kept.
    if (no.isNull() || no.toString().trimmed().isEmpty()) setIfPresent(ds, L("Kayit_No"), valueOf(ds, L("Sira")));
  };
}

// Shift readings: the difference of the two readings, kept whenever either
// changes and before a save; a saved reading is shown among the newest 20.
void wireShiftReadings(Dataset& d) {
  const auto difference = [](Dataset& ds) {
    if (!fieldIfAny(ds, L("Fark"))) return;
    // Depo_Deger 150 and Onceki_Deger 120 give 30; a lower new reading gives a negative
    // difference. Fark is not among the watched fields, so writing it does not start the rule
    // again.
    setIfPresent(ds, L("Fark"), numberOf(ds, L("Depo_Deger")) - numberOf(ds, L("Onceki_Deger")));
  };
  d.onNewRecord = [](Dataset& ds) { setIfPresent(ds, L("Tarih"), today()); };
  onFieldChange(d, {L("Depo_Deger"), L("Onceki_Deger")}, [difference](Field& f) { difference(f.dataset()); });
  d.beforePost = difference;
  d.afterPost = [](Dataset& ds) {
    // Copied before the reopen, which replaces the current row; locate then returns to the saved
    // reading by this number.
    const QVariant saved = valueOf(ds, L("Kayit_no"));
    reopen(ds, L("Select * From Vardiya_TAblosu Order by Kayit_no Desc LIMIT 20"));
    ds.locate(L("Kayit_no"), saved);
  };
}

}  // namespace

TDataModule4::TDataModule4() {
  Q_ASSERT(DataModule2);
  // Comes first, so that the rules below are attached to datasets already set up.
  datamodules::setUp(*this, datasetRows, {&DataModule1->ADOZNT, &DataModule1->ADOZNTRapor, &workstation::localStore()});
  // The employee table's current row supplies Eleman_Kodu, so the parameter in the statement must
  // keep that column's name.
  ADOQueryPers_Deger_TAblo.setParamsFrom(&DataModule2->TablePersonel);
  wireControlFiles(ADOQueryKontrol_Dosyalari);
  wireDocumentTracking(ADOQueryDokuman_Takip);
  wirePersonnelScores(*this, ADOQueryPers_Deger_TAblo);
  wireGridLayouts(ADOQueryIslem_Grid);
  wireShiftReadings(ADOQueryVardiya_TAblosu);
  users::wireUserChecks(ADOQueryEditKll);
  passwords::wirePasswordRules(datasets());
}

TDataModule4::~TDataModule4() = default;

// Reads the same table as the constructor, so a dataset added there is both set up and listed.
QVector<Dataset*> TDataModule4::datasets() { return datamodules::members(*this, datasetRows); }
