#include "service/Ariza_Aktarim_Kopya.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "common/Fatura_Yaz.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "service/Ariza_Formu.h"
#include "service/Giden_Ariza_Formu.h"

namespace {

// The lock space of the forms being copied, keyed by source and source number.
constexpr qint64 kArzAktLockSpace = 7406600;

// The header's columns copied as they are, empty values too (a date the
// source left empty stays empty here).
const char* const kArzAktBaslik[] = {
    "Musteri_no", "Musteri_Ad", "Musteri_Soyad", "Car_Kod", "Tarih", "Fatura_Tarih", "Fatura_no", "Arizasi_Onc",
    "Ariza_Son", "Servis_Ucr_Doviz", "Servis_Ucr_Kur", "Pesinat_Ucr_Doviz", "Pesinat_Ucr_Kur", "Kalan_Vade_Tar",
    "Kalan_Ucr", "Islem_Turu", "Personel", "Vad_Edilen", "Teslim_Edilen", "Cari_Kod", "Gelis_Form", "A_F_Keside_Yeri",
    "Sozlesmeli", "Garantili", "Kull_Urun_Bdeli", "Kull_Urun_Dov", "Teknik_Servis_Dov", "Tamamlandi", "Yetkili", "Fax",
    "Gorevi", "EMail", "Web", "Kasa_Kodu", "Yrn_Srv", "Yrn_Srv_Tar", "Yrn_Srv_Saat", "Rnd_Aln_Saat", "Adres_Kayit_No",
    "Ariza_Form_No", "Adres1", "Adres2", "Semt", "Ilce", "Il_", "Posta_Kod", "V_Daire", "V_Numara", "Musteri_Tel",
    "Srv_Suresi", "Yol_Suresi", "Srv_Fat_Suresi", "Yol_Fat_Suresi", "Srv_Saat_Ucr", "Yol_Saat_Ucr", "Srv_Ucreti",
    "Yol_Ucreti", "Onaylayan_Pers_Kod", "Onaylayan_Pers_Ad", "Onaylayan_Pers_Soyad", "Onay_Tarihi", "Servis_Grubu"};
// The charges and the advance: written with the mark by the last save of the
// header, once the invoice is there, so that the form's money movement is
// decided by that save alone.
const char* const kArzAktUcret[] = {"Servis_Ucr", "Teknik_Servis_Bedeli", "Pesinat_Ucr"};

const char* const kArzAktSatir[] = {
    "Mal_Kodu", "Adet", "Ariza_Seb", "Fatura_Tar", "Fatura_No", "Sonuc_Tar", "Islem_Tarihi", "Saglayici_Firma",
    "Personel", "Ucret", "Ucret_Kur", "Suan_Islem", "Yapilan_Islem", "A_Fatura_No", "A_Fatura_Tar", "Seri_No",
    "Aciklama", "Sat_Fiyat", "Sat_Dov", "Sat_TL", "Gelis_Form", "Alis_Fiyat", "Alis_Dov", "Alis_TL", "Islem_Turu",
    "Musteri_Kod", "Mal_Adi", "Garanti_Suresi", "Ariza_Sevk", "Satis_Islem_No"};
const char* const kArzAktEmanet[] = {"Urun", "Miktar", "Birim", "Aciklama", "Servis_Son_Durum"};
const char* const kArzAktGider[] = {"Gider_Kodu", "Gider_Adi", "Aciklama", "Baslangic_Deger", "Bitis_Deger",
                                    "Ucret",      "Doviz",     "M_Ucret",  "M_Doviz"};

// The invoice's columns copied when the source has a value.
const char* const kArzAktFatura[] = {
    "Musteri_No", "Ad", "Soyad", "Adres1", "Adres2", "Semt", "Ilce", "Il", "Telefon", "Vergi_Dairesi",
    "Vergi_Numarasi", "Cari_Kod", "Personel_No", "Tarih", "Toplam_Fiyat", "Toplam_Fiyat_Kur", "Kdv", "Toplam_Indirim",
    "Aciklama", "Sevk", "Toplam_Masraf", "Toplam_Mas_Kur", "Kdv_Dahil", "Belge_No", "Ozel_Kod", "Fatura_No",
    "Fatura_Tarih", "Fatura_Ozel_No", "Sevk_Tarihi", "Sevk_Saati", "Genel_Toplam", "Kalan_Ode_Cesit", "Kalan_Miktar",
    "Kalan_Kur", "Kalan_Vade_Tar", "Kalan_Banka", "Kalan_Sube", "Kalan_Kart_No", "Pesinat", "Pesinat_Kur",
    "Pesin_Banka", "Pesin_Sube", "Pesin_Kart_No", "Pesin_Vade_Tar", "Pesin_Ode_Cesit", "Islem_Turu", "Hesap_No",
    "Kdv_Matrah", "Irsaliye", "Kesideci", "Keside_Yeri", "Y_Kayit_No", "Irsaliye_No", "Irsaliye_Tarih",
    "Vade_Opsiyonu", "Faturalandi", "Taksit_Say", "Vade_Orani", "Gen_Ind_Tur", "Gen_Ind_Mik", "Gen_Ind_Kur",
    "Toplam_Ind", "Gen_Mas_Tur", "Gen_Mas_Mik", "Gen_Mas_Kur", "Toplam_Mas", "Visa_Oran", "Irs_Kayit_No",
    "Siparis_Kayit_No", "Kalan_Doviz_Kur", "Fis_Turu", "Seri_No_Goster", "Kapali_Fatura", "Ortalama_Gun", "T_Vade_Mik",
    "Vade_Uyg_Bic", "Depo", "Islem_Kayit_No", "Yuvarlama", "Sip_No", "Sip_Tar", "Ind_Kod", "Yuzde_Ind", "Kdv_Ayri",
    "Prof_No", "Referans_No", "Prof_Tar", "Mus_Visa_Oran", "Pesin_Taksit", "Kasa_Kodu", "Satici_Kodu", "Satir_Taksit",
    "Odeme_Tar_Sekli", "Mus_Ulke"};
const char* const kArzAktFaturaSatir[] = {
    "Mal_Kodu", "Seri_No", "Barkod", "Depo", "Grup", "Miktar", "Miktar_Birim", "Fiyat", "Fiyat_Kur", "Kdv", "Kdv_Kur",
    "Kdv_Ekle", "Aciklama", "Per_Ozel_Kod", "Indirim_Turu", "Indirim", "Indirim_Kur", "Masraf_Turu", "Masraf",
    "Masraf_Kur", "Personel", "Islem_Turu", "Pesin", "Tarih", "Kalan", "KDV_O", "Kdv_Dahil", "Genel_Islem", "Reyon",
    "Irsaliyeli", "TLTutar", "Musteri_No", "Iade", "Iade_Birim", "Kalan_Miktar", "Iade_Kayit_No", "Kar", "Stok",
    "Kalan_Kendi", "Islem_Tip", "Kalan_Kdvsiz_Kendi", "Son_Alis_Fiyat", "Son_Alis_Kur", "Son_Alis_Tar",
    "Son_Alis_Islem_no", "G_Tutar", "Siparislendi", "Ind_Tur2", "Ind_Dov2", "Ind_Mik2", "Mas_Tur2", "Mas_Dov2",
    "Mas_Mik2", "Irsaliye_no", "Opsiyon", "Opsiyon_Turu", "Sira_Numarasi", "Ay", "S_I", "Indirim_Miktari",
    "Masraf_Miktari", "G_Kalan", "Y_TLTutar", "T_Kalan", "Fat_Ind_Oran", "Fat_Mas_Oran", "Mal_Adi", "Kdv_Hes", "Tutar",
    "Marka", "Indirim3", "Indirim4", "Taksit_Say", "Aciklama2", "A_Firma_Kodu", "Islem_Tarih", "A_Firma_Adi",
    "A_Fiyat", "A_Fiyat_Doviz", "Istatistik", "Gaz_Base", "Gaz_Mik"};

QString arzAktL(const char* s) { return QString::fromLatin1(s); }

// A source value; a column the source database lacks reads as empty.
QVariant arzAktDeger(Dataset& kaynak, const char* alan) {
  Field* f = kaynak.findField(arzAktL(alan));
  return f ? f->value() : QVariant();
}

bool arzAktBos(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().isEmpty(); }

// The columns of the source row into the row being typed, as they are.
template <size_t N>
void arzAktKopyala(Dataset& kaynak, Dataset& hedef, const char* const (&alanlar)[N]) {
  for (const char* alan : alanlar) hedef.field(arzAktL(alan)).setValue(arzAktDeger(kaynak, alan));
}

// The source rows of a statement with one bound key.
std::unique_ptr<Dataset> arzAktOku(Connection& kaynak, const char* sql, const char* param, qint64 anahtar) {
  auto d = std::make_unique<Dataset>(&kaynak, arzAktL(sql));
  d->setParam(arzAktL(param), anahtar);
  d->open();
  return d;
}

// The values of a source invoice row that are not empty, for the invoice
// window, in the order of the list.
template <size_t N>
Fatura_Degerleri arzAktDolu(Dataset& kaynak, const char* const (&alanlar)[N]) {
  Fatura_Degerleri out;
  for (const char* alan : alanlar) {
    const QVariant v = arzAktDeger(kaynak, alan);
    if (!arzAktBos(v)) out.append({arzAktL(alan), v});
  }
  return out;
}

// Sube_Kayit_No and Sube_Adi name the source row when the source has them.
void arzAktSube(Dataset& kaynak, Fatura_Degerleri& degerler, const QString& makine) {
  if (!arzAktBos(arzAktDeger(kaynak, "Sube_Kayit_No")))
    degerler.append({arzAktL("Sube_Kayit_No"), arzAktDeger(kaynak, "Kayit_No")});
  if (!arzAktBos(arzAktDeger(kaynak, "Sube_Adi"))) degerler.append({arzAktL("Sube_Adi"), makine});
}

// The invoice windows open now (in the frame or on their own).
QList<QWidget*> arzAktFaturaPencereleri() {
  QList<QWidget*> out;
  QList<QWidget*> adaylar = QApplication::topLevelWidgets();
  if (MainFrame* frame = MainFrame::instance()) adaylar += frame->childWindows();
  for (QWidget* w : adaylar)
    if (w && QLatin1String(w->metaObject()->className()) == QLatin1String("TFormSatis_Islem") && !out.contains(w))
      out << w;
  return out;
}

// The invoice window the copy opened is closed when the copy ends, whether
// it was kept or taken back (then after the rollback showed the invoice as
// it was): every invoice window that was not open before the copy.
class ArzAktPencereKapat {
 public:
  ~ArzAktPencereKapat() {
    if (!izle) return;
    for (QWidget* w : arzAktFaturaPencereleri())
      if (!onceki.contains(w)) closeWindow(w);
  }
  void baslat() {
    izle = true;
    onceki = arzAktFaturaPencereleri();
  }

 private:
  bool izle = false;
  QList<QWidget*> onceki;
};

}  // namespace

qint64 Ariza_Formu_Aktar(Connection& kaynak, qint64 kaynakKayitNo, const QString& makine, QWidget* owner) {
  Connection& c = DataModule1->ADOZNT;

  auto kaynakBaslik = arzAktOku(kaynak, "Select * From Ariza_Form Where Kayit_no=:Kayit_no", "Kayit_no", kaynakKayitNo);
  if (kaynakBaslik->isEmpty())
    throw UserError(QStringLiteral("Aktarılacak Arıza Formu (%1) Kaynak Veri Tabanında Bulunamadı...!").arg(kaynakKayitNo),
                    QStringLiteral("Arıza Aktarım"));
  Dataset& s = *kaynakBaslik;

  // A form copied from this source before is not copied again.
  const SqlParams isaret{{QStringLiteral("k"), kaynakKayitNo}, {QStringLiteral("m"), makine}};
  const QString oncekiSql =
      QStringLiteral("Select Kayit_no From Ariza_Form Where Aktarim_Kayit_No=:k And Aktarim_Makine=:m Order By Kayit_no");
  if (const qint64 onceki = c.scalar(oncekiSql, isaret).toLongLong(); onceki > 0) return onceki;

  // The rules of the form's own kind: an outgoing form writes its own
  // movement and checks, an incoming one its charge.
  const QString tur = textOf(s, QStringLiteral("Islem_Turu"));
  std::unique_ptr<Ariza_Formu> form;
  if (tur == Islem_Giden_Ariza_Formu)
    form = std::make_unique<Giden_Ariza_Formu>(c);
  else
    form = std::make_unique<Ariza_Formu>(c, tur);
  const bool giden = tur == Islem_Giden_Ariza_Formu;
  Dataset& h = form->TableAriza_Form;

  // Declared before the transaction: the window is closed after a rollback
  // has shown the invoice as it was.
  ArzAktPencereKapat kapat;
  Transaction t(c);
  // Another workstation copying the same form of the same source waits
  // here until it has finished; the mark is then looked at again.
  c.lockKeys(kArzAktLockSpace, {makine + QLatin1Char('/') + QString::number(kaynakKayitNo)});
  if (const qint64 onceki = c.scalar(oncekiSql, isaret).toLongLong(); onceki > 0) return onceki;

  // The header list holds only the copy.
  h.setSql(QStringLiteral("Select * From Ariza_Form Where Kayit_no=:Kayit_no"));
  h.setParam(QStringLiteral("Kayit_no"), qint64(0));
  form->ADOQueryMusteri_Bilgi.open();
  form->ADOQueryPersonel.open();
  h.open();
  for (Dataset* d : {&form->TableAriza_Alt, &form->TableAriza_Kur, &form->TableAriza_Emanet,
                     &form->TableTeknik_Servis, &form->TableAriza_Kll_Dgst, &form->TableAriza_Masraf,
                     &form->TableServis_Arac_Kll, &form->TableTeknik_Personel_Mesai, &form->TableAriza_Alt_Pers})
    if (!d->active()) d->open();

  qint64 yeni = 0;
  {
    EditScope baslik(h, EditScope::Append);
    arzAktKopyala(s, h, kArzAktBaslik);
    for (const char* alan : kArzAktUcret) h.field(arzAktL(alan)).setValue(0.0);
    baslik.post();
  }
  yeni = form->kayitNo();
  if (yeni <= 0) throw DatabaseError(QStringLiteral("Aktarılan arıza formunun numarası alınamadı."));
  h.setParam(QStringLiteral("Kayit_no"), yeni);

  {
    // The children are written while the form's own totals wait: the header
    // keeps the source's charges, written by its last save.
    Ariza_Formu::Islem islem(*form);

    Dataset& kur = form->TableAriza_Kur;
    kur.requery();
    auto kurlar = arzAktOku(kaynak, "Select * From Ariza_Kur Where Islem_No=:Kayit_No Order By Kayit_No", "Kayit_No",
                            kaynakKayitNo);
    for (kurlar->first(); !kurlar->eof(); kurlar->next()) {
      const QVariant kisaltma = arzAktDeger(*kurlar, "Kisaltma");
      const bool var = !kur.isEmpty() && kur.locate(QStringLiteral("Kisaltma"), kisaltma);
      EditScope satir(kur, var ? EditScope::Edit : EditScope::Append);
      kur.field(QStringLiteral("Kisaltma")).setValue(kisaltma);
      kur.field(QStringLiteral("Doviz")).setValue(arzAktDeger(*kurlar, "Doviz"));
      kur.field(QStringLiteral("Kur")).setValue(arzAktDeger(*kurlar, "Kur"));
      satir.post();
    }

    Dataset& alt = form->TableAriza_Alt;
    auto satirlar = arzAktOku(kaynak, "Select * From Ariza_Alt Where Sira_no=:Kayit_No Order By Kayit_no", "Kayit_No",
                              kaynakKayitNo);
    for (satirlar->first(); !satirlar->eof(); satirlar->next()) {
      // An outgoing line that came from an incoming line would write back
      // onto the line of that number here, which is another one: the number
      // is written after the line's save.
      const QVariant gelis = arzAktDeger(*satirlar, "Gelis_Form");
      {
        EditScope satir(alt, EditScope::Append);
        arzAktKopyala(*satirlar, alt, kArzAktSatir);
        if (giden) alt.field(QStringLiteral("Gelis_Form")).clear();
        satir.post();
      }
      if (giden && !arzAktBos(gelis)) {
        c.exec(QStringLiteral("Update Ariza_Alt Set Gelis_Form=:g Where Kayit_no=:k"),
               {{QStringLiteral("g"), gelis}, {QStringLiteral("k"), valueOf(alt, QStringLiteral("Kayit_no"))}});
        alt.requery();
      }
    }

    Dataset& emanet = form->TableAriza_Emanet;
    auto emanetler = arzAktOku(kaynak, "Select * From Ariza_Emanet Where Sira_No=:Kayit_No Order By Kayit_no",
                               "Kayit_No", kaynakKayitNo);
    for (emanetler->first(); !emanetler->eof(); emanetler->next()) {
      EditScope satir(emanet, EditScope::Append);
      arzAktKopyala(*emanetler, emanet, kArzAktEmanet);
      satir.post();
    }

    Dataset& gider = form->TableAriza_Masraf;
    auto giderler = arzAktOku(kaynak, "Select * From Ariza_Masraf Where Islem_No=:Kayit_no Order By Kayit_no",
                              "Kayit_no", kaynakKayitNo);
    for (giderler->first(); !giderler->eof(); giderler->next()) {
      EditScope satir(gider, EditScope::Append);
      arzAktKopyala(*giderler, gider, kArzAktGider);
      satir.post();
    }
  }

  // The repair's first invoice at the source, with its lines, through the
  // invoice window; its saves join this transaction.
  auto faturalar = arzAktOku(kaynak, "Select * From Satis_Islem Where Ariza_Relation=:Kayit_no Order By Kayit_No",
                             "Kayit_no", kaynakKayitNo);
  if (!faturalar->isEmpty()) {
    faturalar->first();
    Dataset& f = *faturalar;
    const QString faturaTuru = textOf(f, QStringLiteral("Islem_Turu"));
    Fatura_Istegi istek;
    istek.islemTuru = faturaTuru.isEmpty() ? Islem_Faturali_Toptan_Satis : faturaTuru;
    istek.caption = istek.islemTuru;
    istek.owner = owner;
    istek.extra.insert(QStringLiteral("Ariza_Relation"), yeni);
    istek.yeniBaslik = true;
    istek.baslik.append({QStringLiteral("Ariza_Relation"), yeni});
    istek.baslik += arzAktDolu(f, kArzAktFatura);
    arzAktSube(f, istek.baslik, makine);
    auto faturaSatirlari = arzAktOku(kaynak, "Select * From Satis_Alt Where Islem_No=:Kayit_no Order By Kayit_No",
                                     "Kayit_no", valueOf(f, QStringLiteral("Kayit_No")).toLongLong());
    for (faturaSatirlari->first(); !faturaSatirlari->eof(); faturaSatirlari->next()) {
      Fatura_Satiri satir;
      satir.ekle = true;
      satir.degerler = arzAktDolu(*faturaSatirlari, kArzAktFaturaSatir);
      arzAktSube(*faturaSatirlari, satir.degerler, makine);
      istek.satirlar.push_back(std::move(satir));
    }
    // The program without the invoice window writes no invoice: the form
    // is not copied without it.
    kapat.baslat();
    const Fatura_Sonucu sonuc = Fatura_Yaz(istek);
    if (!sonuc.pencere || sonuc.faturaKayitNo <= 0) abortOperation();
  }

  // Last, with the charges: the mark. The header's save decides the money
  // movement now that the invoice is there (an invoiced incoming form has
  // none of its own), and the mark is kept or taken back with the form.
  {
    EditScope baslik(h);
    for (const char* alan : kArzAktUcret) h.field(arzAktL(alan)).setValue(arzAktDeger(s, alan));
    h.field(QStringLiteral("Aktarim_Kayit_No")).setValue(kaynakKayitNo);
    h.field(QStringLiteral("Aktarim_Makine")).setValue(makine);
    baslik.post();
  }
  t.commit();
  return yeni;
}
