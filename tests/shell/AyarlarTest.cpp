// The settings window on a whole company: its pages against the settings
// as listed for it, the save of all settings rows as one operation (a new
// quantity format in force at once, a refused value leaving nothing saved
// and the window open), İptal giving up every change, the marking buttons,
// colour texts that are no number, the folder choosers, the number-only
// edits and the masked mail password.
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "common/CommonWindows.h"
#include "common/Fis_Tur_Ara.h"
#include "data/DataModule1.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Passwords.h"
#include "fixtures/NewCompanyFixture.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/AnaForm.h"
#include "shell/Ayarlar.h"
#include "shell/Ayarlar_Sayfalar.h"
#include "shell/ShellWindows.h"

namespace {

// Each control as the window is to show it: its page, the setting it edits,
// its caption ("-" when it has none; a group's title before its own) and its
// kind with the texts of a list or the table a lookup takes its rows from.
struct Expected {
  // The tab's text as tabText() returns it, so an ampersand is written doubled, as in "Döviz &&
  // Mail Ayarları".
  const char* page;
  // Table and column joined by a point, the form the test builds from tableOf() and fieldName(). A
  // setting may occur more than once: Sistem.Kalan_Goster has two check boxes on Sayfa5.
  const char* setting;
  // Compared letter by letter with what captionOf() finds, so line breaks, double blanks and the
  // blank at the end of "Faturalı Alış " all count.
  const char* caption;
  // Must equal the answer of kindOf(). For a list that includes its texts in their order, joined
  // by bars.
  const char* kind;
};

// The order is part of the expectation. The test walks the window's controls and takes one entry
// after another, so a control added to a page needs its entry at the same place here, or every
// later entry is compared with the wrong control. Entries of one page stand together, and the
// pages follow the order of the tabs.
const Expected kExpected[] = {
    {"Sayfa1", "Sistem.Islem_Kur", "İşlem Kuru", "lookup: Para"},
    {"Sayfa1", "Sistem.Satis_Fiyat", "Satış Fiyatı", "list: Satış Fiyatı1|Satış Fiyatı2|Satış Fiyatı3|Satış Fiyatı4"},
    {"Sayfa1", "Sistem.Masraf", "Masraf/İndirim", "list: Değer|%"},
    {"Sayfa1", "Sistem.Satis_Tipi", "Satış Tipi", "check"},
    {"Sayfa1", "Sistem.Alis_Alt", "Alış Uyarısı", "check"},
    {"Sayfa1", "Sistem.Kar_Hesabi", "Kar Hesabı", "list: Oran|Değer"},
    {"Sayfa1", "Sistem.Kdv_Durum", "Satış Kdv\nDurum", "list: Dahil|Dahil Değil"},
    {"Sayfa1", "Sistem.Barkod", "Barkod", "number"},
    {"Sayfa1", "Sistem.Beden_Artis", "Beden Artışı", "number"},
    {"Sayfa1", "Sistem.Renk_Goster", "Renk Göster", "check"},
    {"Sayfa1", "Sistem.Odeme_Sekli", "Ödeme Şekli", "list: Nakit|Visa"},
    {"Sayfa1", "Sistem.Kdv", "Kdv", "lookup: Kdv"},
    {"Sayfa1", "Sistem.Alis_Kdv_Durum", "Alış Kdv\nDurum", "list: Dahil|Dahil Değil"},
    {"Sayfa1", "Sistem.Son_Alis_Uyg", "Son Alış Fiyatını Uygula", "check"},
    {"Sayfa1", "Sistem.Fatura_Text", "Faturayı Grafik Modda Yazdır", "check"},
    {"Sayfa1", "Sistem.Fatura_Yol", "Rapor Yolu", "text"},
    {"Sayfa2", "Sistem.Visa_Gun", "Visa Gün", "number"},
    {"Sayfa2", "Sistem.Visa_Oran", "Visa Oran", "number"},
    {"Sayfa2", "Sistem.Indirim_T", "İndirim Türü", "list: Alış Fiyatı|Satış Fiyatı"},
    {"Sayfa2", "Sistem.Masraf_T", "Masraf Türü", "list: Alış Fiyatı|Satış Fiyatı"},
    {"Sayfa2", "Sistem.Fiyat_Duzenle", "Fiyat Düzenle", "list: Alış Fiyatı|Satış Fiyatı"},
    {"Sayfa2", "Sistem.Kar_Goster", "Kar Göster", "check"},
    {"Sayfa2", "Sistem.Risk_Izin", "Risk Satış İzni", "check"},
    {"Sayfa2", "Sistem.Banka_Hesap_No", "Banka Hesap \n Numarası", "text"},
    {"Sayfa2", "Sistem.Vade_Opsiyon", "Vade\nOpsyionu", "text"},
    {"Sayfa2", "Sistem.Sifre_Etkin", "Şifre Aktif", "check"},
    {"Sayfa2", "Sistem.Sira_Takip_Et", "Sıra No Takip Et", "check"},
    {"Sayfa2", "Sistem.Renk_Kodu", "F.siz Mal Gös", "text"},
    {"Sayfa2", "Sistem.Faturalandi", "Fiş Türü", "text"},
    {"Sayfa2", "Sistem.Sifir_Alti", "Eksi Stok", "list: İzin Ver|Uyar|Bana Sor|İzin Verme"},
    {"Sayfa2", "Sistem.Animasyon", "Döviz İçin Web", "text"},
    {"Sayfa3", "Sistem.Opsiyon_Tur", "Opsiyon Tür", "list: Gün|Hafta|Ay|Yıl"},
    {"Sayfa3", "Sistem.Opsiyon_Vade_Zamani", "Opsiyon Vade Zamanına Uyg", "check"},
    {"Sayfa3", "Sistem.Rand_Kont", "Randevu Kontrol", "check"},
    {"Sayfa3", "Sistem.Borclulari_Uyar", "Borçluları Uyar", "check"},
    {"Sayfa3", "Sistem.Uyari_Doviz", "-", "lookup: Para"},
    {"Sayfa3", "Sistem.Uyari_Tutar", "-", "text"},
    {"Sayfa3", "Sistem.Seri_No_Goster", "Seri Numarasını Göster", "check"},
    {"Sayfa3", "Sistem.Stok_Benzeri_Bul", "Stok Benzerlerini Bul", "check"},
    {"Sayfa3", "Sistem.Depo", "Depo", "lookup: Depo"},
    {"Sayfa3", "Sistem.Sat1_Kar", "Satış Fiyatı1 Kar Oranı", "text"},
    {"Sayfa3", "Sistem.Sat2_Kar", "Satış Fiyatı2 Kar Oranı", "text"},
    {"Sayfa3", "Sistem.Sat3_Kar", "Satış Fiyatı3 Kar Oranı", "text"},
    {"Sayfa3", "Sistem.Sat4_Kar", "Satış Fiyatı4 Kar Oranı", "text"},
    {"Sayfa3", "Sistem.Birim", "Birim", "text"},
    {"Sayfa3", "Sistem.Express_Cari_Kod", "Express Kod", "text"},
    {"Sayfa3", "Sistem.Aciklama_Ekle", "Faturaya Açıklama Ekle", "check"},
    {"Sayfa3", "Sistem.Stok_Kritik", "Kritik Azami", "list: İzin Ver|Uyar|Bana Sor"},
    {"Sayfa3", "Sistem.Uyari_Gun", "Gün Vade Tanı", "text"},
    {"Sayfa4", "Sistem.Miktar_Duyar", "Ürün Miktar Duyarlılık", "text"},
    {"Sayfa4", "Sistem.Alis_Fiyat_Dov", "Alış İşlem Döviz", "lookup: Para"},
    {"Sayfa4", "Sistem.Kritik_Default", "Varsayılan Kritik", "text"},
    {"Sayfa4", "Sistem.Azami_Default", "Varsayılan Azami", "text"},
    {"Sayfa4", "Sistem.Fiyat_Duyar", "Fiyat Duyarlılığı", "text"},
    {"Sayfa4", "Sistem.Duyar_Hane_Sayisi", "Yuvarlama Basamak\nSayısı", "text"},
    {"Sayfa4", "Sistem.Oto_Sip", "Siparişlerde Otomatik İndirim Yap", "check"},
    {"Sayfa4", "Sistem.Sat_Alis_Uyg", "Satış Fiyatını 2. Alış Fiyatıyla Belirle", "check"},
    {"Sayfa4", "Sistem.Personel_Satis", "Aktif Personel Yükümlü", "check"},
    {"Sayfa4", "Sistem.Hemen_Irs", "Alış İşlemlerinde Belge Numarası Zorunlu", "check"},
    {"Sayfa4", "Sistem.Ayni_Zamanli_Sat", "İşlemleri Hemen Hesapla", "check"},
    {"Sayfa4", "Sistem.Tek_Indirim", "Satışlarda Otomatik Tek % İndirim Yap", "check"},
    {"Sayfa4", "Sistem.Fat_Num_Ekle", "Fatura Numarasını Açıklamaya Ekle", "check"},
    {"Sayfa4", "Sistem.Tek_Fatura_Numarasi", "Mükerrer Fatura Numarasına İzin Verme", "check"},
    {"Sayfa4", "Sistem.Ay_Basi_Al", "Vade Zam. Gelecek Ay Başı Yap", "check"},
    {"Sayfa4", "Sistem.Sifir_Kritik_Azami", "Sıfır Değeri Kritik ve Azami İçin Anlamlı", "check"},
    {"Sayfa4", "Sistem.Kar_Hesapla", "Kar Hesapla", "check"},
    {"Sayfa4", "Sistem.Son_Bakiye_Fatura", "Son Bakiyeyi Faturaya Yaz", "check"},
    {"Sayfa4", "Sistem.Cek_Senet_Dahil", "Çek-Snt. Dahil Son Bak. Hesapla", "check"},
    {"Sayfa4", "Sistem.Log_Dosyasi_Tut", "Kullanıcı Log Dosyası Tut", "check"},
    {"Sayfa4", "Sistem.Oto_Fiy_Yapma", "Ürünler İçin Otomatik Fiyat Ayarlama", "check"},
    {"Sayfa4", "Sistem.Arama_Karakter", "Stok Aramalardaki Karakter", "text"},
    {"Sayfa5", "Sistem.Grid_Duzen", "Grid Düzeni", "check"},
    {"Sayfa5", "Sistem.Musteri_Ozel_Fiyat", "Müşteriye Özel Fiyat", "check"},
    {"Sayfa5", "Sistem.Kalan_Goster", "Kalan Mal Ekranı Göster", "check"},
    {"Sayfa5", "Sistem.Alt_Toplam_Hesapma", "İşlemlerde Hemen Toplam Hesaplama", "check"},
    {"Sayfa5", "Sistem.Tah_Ted_Hizli", "Tahsilat ve Tediye İşlemleri Hızlı", "check"},
    {"Sayfa5", "Sistem.Bugun", "Sadece Günün İşlemlerini Aktif Et", "check"},
    {"Sayfa5", "Sistem.Listede_Bugun", "İşlem Listesinde  Bugünkü Kaydı Göster", "check"},
    {"Sayfa5", "Sistem.Cins_Ara_Barkod", "Stok Aramada Barkodu Hemen İşle", "check"},
    {"Sayfa5", "Sistem.Kalan_Goster", "Aktif Stok İçin Kalan Miktarı Göster", "check"},
    {"Sayfa5", "Sistem.F5_Kayit_Ekle", "F5 Stok Arama Yapılırken Kayıt Ekle", "check"},
    {"Sayfa5", "Sistem.Birden_Fazla_Urun_Ad", "Birden Fazla Ürün Adı Kullanımını Aktif Et", "check"},
    {"Sayfa5", "Sistem.Alter_Column", "Genel İndirimi Otomatik Aktif Et", "check"},
    {"Sayfa5", "Sistem.Barkod_Tek", "Mükerrer Barkod Numarasına İzin Verme", "check"},
    {"Sayfa5", "Sistem.Stok_Uret", "Stok Üret", "text"},
    {"Sayfa5", "Sistem.Cari_Degistir", "İşlemlerde Cari Değişikliği Aktif Etme", "check"},
    {"Sayfa5", "Sistem.Pesinat__Dahil", "Taksitlendirmede Peşinatı Say", "check"},
    {"Sayfa5", "Sistem.Fiyatla_Oynama", "Fiyatları ve Karlılıkları Otomatikleştirme", "check"},
    {"Sayfa5", "Sistem.Kasa_Kodu", "Kasa Kodu", "lookup: Kasa_Turleri"},
    {"Sayfa5", "Sistem.Siparis_Kontrolu", "Siparişleri Kontrol Et", "check"},
    {"Sayfa5", "Sistem.Depo_Kontrolu", "Depo Kontrolü", "check"},
    {"Sayfa5", "Sistem.Urunlere_Taksit", "Taksitleri Ürüne Göre Belirle", "check"},
    {"Sayfa5", "Sistem.Depo_Fiyat", "Depo Transfer Fiyatı", "list: Alış Fiyatı|Satış Fiyatı"},
    {"Sayfa5", "Sistem.Musteri_Uret", "Cari Kart Üret", "text"},
    {"Sayfa5", "Sistem.Kalan_Urunu_Fis_Ayar", "Kalan Ürünleri Fiş Türüne Göre Ayır", "check"},
    {"Sayfa5", "Sistem.Barkodsuzu_Uyar", "Barkodsuz Ürünlerde Uyar", "check"},
    {"Sayfa5", "Sistem.Cumartesi_Tatil", "Cumartesi Günü Tatil", "check"},
    {"Sayfa6", "Sistem.Visa_Secenekleri", "Visa Seç. Göster", "check"},
    {"Sayfa6", "Sistem.Garanti_Suresi", "Garanti Süresi", "text"},
    {"Sayfa6", "Sistem.Iptal_Fatura", "İptal Fatura", "text"},
    {"Sayfa6", "Sistem.Express_Limit", "Express Limit", "text"},
    {"Sayfa6", "Sistem.Yazar_Kasa_Yol", "Yazar Kasa Yol", "text"},
    {"Sayfa6", "Sistem.Depolari_Goster", "Depoları Göster", "check"},
    {"Sayfa6", "Sistem.Satis_Say", "Program Açılırken Satışları Sayışı Atla", "check"},
    {"Sayfa6", "Sistem.Alis_Say", "Program Açılırken Alışları Sayışı Atla", "check"},
    {"Sayfa6", "Sistem.Devir_Say", "Program Açılırken Devirleri Sayışı Atla", "check"},
    {"Sayfa6", "Sistem.Stok_Ara_Alan", "Stok Arama Alanı", "list: Stok Kodu|Stok Grubu|Stok Adı|Barkod"},
    {"Sayfa6", "Sistem.Cari_Ara_Alan", "Cari Arama Alanı", "list: Müşteri No|Müşteri Adı"},
    {"Sayfa6", "Sistem.Duzey", "Saat Bilgisini Ekranda Göster", "check"},
    {"Sayfa6", "Sistem.Hsp_Mkn_Gzl", "Hesap Makinesini Göster", "check"},
    {"Sayfa6", "Sistem.Stok_Kodu_Ata", "Stok Kodu Belirle", "check"},
    {"Sayfa6", "Sistem.B_Stk_Grp", "Stok Grubu", "text"},
    {"Sayfa6", "Sistem.B_Stk_Mrk", "Kateg.", "text"},
    {"Sayfa6", "Sistem.B_Stk_Mdl", "Alt Kat.", "text"},
    {"Sayfa6", "Sistem.Oto_Takip", "Siparişlerde Açıklamayı Takip Et", "check"},
    {"Sayfa6", "Sistem.Mal_Adi_Kucuk", "Stoktaki Açıklamayı Evraka Yansıt", "check"},
    {"Sayfa6", "Sistem.Hizli_Fat_Ara", "Hızlı Evrak Arama", "check"},
    {"Sayfa6", "Sistem.Alis_Fyt_Yns", "Alış Fiyatını Satışa Yansıt", "check"},
    {"Sayfa6", "Sistem.Miktar_Tespt", "Miktarı Toplama Göre Belirle", "check"},
    {"Sayfa6", "Sistem.Musteri_Yuzde", "Müşteri Aramadaki Karakter", "text"},
    {"Sayfa7", "Sistem.Brls_Kdv", "Birleşik Kdv Uygula", "check"},
    {"Sayfa7", "Sistem.Stok_Say_Nok", "Stokları Açılışta Say", "text"},
    {"Sayfa7", "Sistem.BackGround", "Arka Plan Rengi", "text"},
    {"Sayfa7", "Sistem.Personel_Sart", "Satışta Personel Belirt", "check"},
    {"Sayfa7", "Sistem.Alis_Alti_Yansitma", "Son Alış Fiyatı Küçükse Yansıtma", "check"},
    {"Sayfa7", "Sistem.Makbuz_Adi", "Terazi Modu", "text"},
    {"Sayfa7", "Sistem.Uretim_Mod", "Üretilen Ürünlerde Beraber Hareket Et", "check"},
    {"Sayfa7", "Sistem.Tek_Sip_Denetle", "Evrakları Teklif Modelleriyle Kıyasla", "check"},
    {"Sayfa7", "Sistem.Gaz_Istasyonu", "Gaz İstasyonu", "check"},
    {"Sayfa7", "Sistem.Default_Aciklama_Gelsin", "Evraklara Ek Açıklama Kullan", "check"},
    {"Sayfa7", "Sistem.Gruplama_Fatura", "Faturalandırırken Satırları Grupla", "check"},
    {"Sayfa7", "Sistem.Makine_Adi", "Ana Server Adı", "text"},
    {"Sayfa7", "Sistem.Firma_Bazli_Fiyat_Ayari", "Satışları Alım Firmalarına Göre Ayır", "check"},
    {"Sayfa7", "Sistem.Arsiv_No_Sarti", "Satır Bazlı Arşiv Şartı", "text"},
    {"Sayfa7", "Sistem.Fatura_Pesinat_Yuksek", "Fatura Peşinat Yüksek Olabilir", "check"},
    {"Sayfa7", "Sistem.Satislar_Siparise_Gore", "İşlemleri Siparişe Göre Düzenle", "check"},
    {"Sayfa7", "Sistem.Seri_No_Info_EAN13", "Seri Numarası Barkod EAN 13 Yap", "check"},
    {"Sayfa7", "Sistem.Mefrusatci", "Mefruşat/Perde/M3", "check"},
    {"Sayfa7", "Sistem.Onc_Seri_No_Kont", "Önce Seri Numarasını Kontrol Et", "check"},
    {"Sayfa7", "Sistem.Extra_Goster", "Cari Kart Bilgilerinde Extra Gösterme", "check"},
    {"Sayfa7", "Sistem.Seri_no_Yeni", "Yeni Seri Numarasını Göster", "check"},
    {"Sayfa7", "Sistem.Stok_Detay_Goster", "Stok Formundan Detayı Kaldır", "check"},
    {"Sayfa7", "SistemMuh.Barkod_Brk_Kod_Bas", "TERAZİ BARKOD SİSTEMİ / Barkod", "text"},
    {"Sayfa7", "SistemMuh.Barkod_Brk_Kod_Bit", "TERAZİ BARKOD SİSTEMİ / Barkod", "text"},
    {"Sayfa7", "SistemMuh.Barkod_Miktar_Bas", "TERAZİ BARKOD SİSTEMİ / Miktar", "text"},
    {"Sayfa7", "SistemMuh.Barkod_Miktar_Bit", "TERAZİ BARKOD SİSTEMİ / Miktar", "text"},
    {"Sayfa7", "SistemMuh.Barkod_Miktar_Ond_Bas", "TERAZİ BARKOD SİSTEMİ / Ondalık", "text"},
    {"Sayfa7", "SistemMuh.Barkod_Miktar_Ond_Bit", "TERAZİ BARKOD SİSTEMİ / Ondalık", "text"},
    {"Sayfa7", "Sistem.Tks_Gun", "Taksit Kart Gün Bazlı", "text"},
    {"Sayfa8", "Ana_Sistem2.Muhasebe_Kullanma", "Cari Borç.-Alacak. Tarih Değişimi", "check"},
    {"Sayfa8", "Ana_Sistem2.Yuvarla", "Fatura Satır  Yuvarlama", "text"},
    {"Sayfa8", "Ana_Sistem2.Fiyat_Yuvarla", "Fatura Fiyat Yuvarlama", "text"},
    {"Sayfa8", "Ana_Sistem2.Siparile_Carilestir", "Siparişle Carileştir", "check"},
    {"Sayfa8", "Ana_Sistem2.Pos_Version", "Yazarkasa / Pos Versionu", "text"},
    {"Sayfa8", "Ana_Sistem2.Ana_Makine_Mail", "Ana Makine Mail Adresi", "text"},
    {"Sayfa8", "Ana_Sistem2.Cari_Giris_Kayit_No", "Cariyi Giriş Sırasına Göre Ayarla", "check"},
    {"Sayfa8", "Sistem.Tkn_Srv_Snr_Ftr", "Teknik Servisi Faturalandırınca Cariye Yansıt", "check"},
    {"Sayfa8", "Sistem.Muadil_Urun_Var", "Muadil Ürünleri Birbiriyle İlişkilendir", "check"},
    {"Sayfa8", "Ana_Sistem2.Islem_Onc_Kontrol", "İşlemler Öncesi Onay Kontrolü İste", "check"},
    {"Sayfa8", "Ana_Sistem2.Mesaj_Kontrol_Suresi", "Mesaj Kontrol Süresi", "text"},
    {"Sayfa8", "Ana_Sistem2.Ortalama_Giris_Goster", "Ortalama Girişleri ve Devirleri Ürün Listesinde Görüntüle",
     "check"},
    {"Sayfa8", "Ana_Sistem2.Depo_Trasnfer_Filyat_Ort", "Depo Trasnfer Fişinde Ortalama Giriş Fiyatını Uygula", "check"},
    {"Sayfa8", "Ana_Sistem2.Muhasebe_Isk_Dahil", "Muhasebeleştirirken İsk Dahil Etme", "check"},
    {"Sayfa8", "Ana_Sistem2.Odemeleri_Muhasebelestirme", "Faturadaki Ödem. Muhasebeleştirme", "check"},
    {"Sayfa8", "Ana_Sistem2.Muh_Gir_Sira", "Muhasebe Fişi Giriş Sırasına Göre", "check"},
    {"Sayfa8", "Ana_Sistem2.Irsaliye_Kilitle", "Faturalanmış İrsaliyeleri Kilitle", "check"},
    {"Sayfa8", "Ana_Sistem2.Miktarli_Muhasebe", "Miktarlı Muhasebe", "check"},
    {"Sayfa8", "Ana_Sistem2.Servis_Parca_Basla", "Servis Formu", "text"},
    {"Sayfa9", "Ana_Sistem2.Sifir_Fatura_Ext", "Sıfır Bedelli Faturaları Extre'ye Yansıt", "check"},
    {"Sayfa9", "Ana_Sistem2.Musteri_Barkodla", "Müşteri Girişlerini Kartla Yap", "check"},
    {"Sayfa9", "Ana_Sistem2.Gaz_Irsaliye_KVX", "Gaz İşlemlerini Irsaliyeye Göre Ayır", "check"},
    {"Sayfa9", "Ana_Sistem2.Gaz_Irsaliye_Seri_No", "Gaz İşlemlerini Irsaliye Seri No İşlem Yap", "check"},
    {"Sayfa9", "Ana_Sistem2.Mesait_Saat_Bas", "Mesai Başlangıç Saati", "time"},
    {"Sayfa9", "Ana_Sistem2.Mesait_Saat_Bit", "Mesai Bitiş Saati", "time"},
    {"Sayfa9", "Ana_Sistem2.Ogle_Saat_Bas", "Öğle Tatili Başlangıç Saati", "time"},
    {"Sayfa9", "Ana_Sistem2.Ogle_Saat_Bit", "Öğle Tatili Bitiş Saati", "time"},
    {"Sayfa9", "Ana_Sistem2.Indirim_Marka", "İndirimi Marka'ya Göre Düzenle", "check"},
    {"Sayfa9", "Ana_Sistem2.Tnm_Srv_Stk_False", "Servis Hizmetlerini Stokta Görüntüleme", "check"},
    {"Sayfa9", "Ana_Sistem2.Tevkifat_Muh", "Tevkifatı Muhasebeye Yansıt", "check"},
    {"Sayfa9", "Ana_Sistem2.Fat_Irs_Yansit", "Faturadaki Fiyatı İrsaliyeye Yansıt", "check"},
    {"Sayfa10", "Ana_Sistem2.Seri_No_Miktarli", "Seri Numalarını Miktarlı Hale Getir", "check"},
    {"Sayfa10", "Ana_Sistem2.Son_Sip_Ger_Degil", "Sipariş Karşılamada Son Fifo Yöntemi", "check"},
    {"Sayfa10", "Ana_Sistem2.Hadde", "Hadde İşlemleri", "check"},
    {"Sayfa10", "Ana_Sistem2.Optik", "Optik", "check"},
    {"Sayfa10", "Ana_Sistem2.Puan_Orani", "Müşteri Para Puan Oranı", "text"},
    {"Sayfa10", "Ana_Sistem2.Kalpaz_Barkod", "LOT-Miad-UBB Barkod", "check"},
    {"Sayfa10", "Ana_Sistem2.Servis_Urun_Kodu", "Servis Ürün Kodu", "text"},
    {"Sayfa10", "Ana_Sistem2.Ayrintda_Ara", "Ayrıntıllı Arama Aktif", "check"},
    {"Sayfa10", "Ana_Sistem2.Siparis_Goruntule", "Sipariş Görüntüle", "check"},
    {"Sayfa10", "Ana_Sistem2.Fat_Irs_Sip_F3", "Fatura, İrsaliye, Sipariş Fr3", "check"},
    {"Sayfa10", "Ana_Sistem2.E_FAtura_Dosya", "E-Fatura Dosya Adı", "text"},
    {"Sayfa10", "Ana_Sistem2.Kalpaz_Barkod", "E- Fatura Gönderim Şekli", "list: Mail|Posta|Kargo"},
    {"Sayfa10", "Ana_Sistem2.E_Fatura_Tipi", "E- Fatura Türü", "list: TICARIFATURA|TEMELFATURA"},
    {"Sayfa10", "Ana_Sistem2.Sifir_Kdv_Kodu", "E-Fatura KDV Sebebi", "lookup: EFatura_Sifir_KDV"},
    {"Sıra Numaraları", "Baslangic.Fatura_Baslangic", "Faturalı Toptan Satış", "text"},
    {"Sıra Numaraları", "Baslangic.Irsaliye_Baslangic", "İrsaliye No", "text"},
    {"Sıra Numaraları", "Baslangic.Faturasiz_Num", "Sira No", "text"},
    {"Sıra Numaraları", "Baslangic.Fatura_Iade_Bas", "Faturalı Toptan Satış İade", "text"},
    {"Sıra Numaraları", "Baslangic.P_Fat_Bas", "Faturalı Perakende Satış", "text"},
    {"Sıra Numaraları", "Baslangic.P_Fat_Iade_Bas", "Faturalı Per. Satış İade", "text"},
    {"Sıra Numaraları", "Baslangic.A_Fat_Bas", "Faturalı Alış ", "text"},
    {"Sıra Numaraları", "Baslangic.A_I_Fat_Bas", "Faturalı Alış İade", "text"},
    {"Sıra Numaraları", "Baslangic.Express_Bas", "Express Kasa", "text"},
    {"Sıra Numaraları", "Baslangic.Express_Iade_Bas", "Express İade", "text"},
    {"Sıra Numaraları", "Baslangic.Stok_Sira", "Stok Sıra", "check"},
    {"Sıra Numaraları", "Baslangic.Stok", "Stok Sıra", "text"},
    {"Sıra Numaraları", "Baslangic.Mus_Sira", "Cari Sıra", "check"},
    {"Sıra Numaraları", "Baslangic.Musteri", "Cari Sıra", "text"},
    {"Sıra Numaraları", "Baslangic.Alinan_Siparis", "Alınan Sipariş", "text"},
    {"Sıra Numaraları", "Baslangic.Verilen_Siparis", "Verilen Sipariş", "text"},
    {"Sıra Numaraları", "Baslangic.Gelen_Prof", "Alınan Proforma", "text"},
    {"Sıra Numaraları", "Baslangic.Verilen_Prof", "Verilen Proforma", "text"},
    {"Sıra Numaraları", "Baslangic.Tahsilat_Num", "Tahsilat", "text"},
    {"Sıra Numaraları", "Baslangic.Tediye_Num", "Tediye", "text"},
    {"Sıra Numaraları", "Baslangic.Banka_Doviz", "Döviz Alım Satım", "text"},
    {"Sıra Numaraları", "Baslangic.Portfoy_No", "Portfoy No", "text"},
    {"Sıra Numaraları", "Baslangic.Port_No_Kll", "Portfoy No", "check"},
    {"Sıra Numaraları2", "Baslangic.Virman", "Virman No", "text"},
    {"Sıra Numaraları2", "Baslangic.Barkod_Deger", "Barkod", "text"},
    {"Sıra Numaraları2", "Baslangic.Mutabakat", "Mutabakat", "text"},
    {"Sıra Numaraları2", "Baslangic.Ariza_Form_No", "Arıza Form", "text"},
    {"Sıra Numaraları2", "Baslangic.Evrak_No_X", "Belge No", "text"},
    {"Sıra Numaraları2", "Baslangic.Satir_Arsiv_No", "Satır Arşiv No", "text"},
    {"Sıra Numaraları2", "Baslangic.Meslek_Makbuzu", "Serbest Meslek Makbuzu", "text"},
    {"Sıra Numaraları2", "Baslangic.Cek_Alindi", "Çek Alındı", "text"},
    {"Sıra Numaraları2", "Baslangic.Uretim_Talep_No", "Üretim Talep No", "text"},
    {"Sıra Numaraları2", "Baslangic.Uretim_Fis_No", "Üretim Fiş No", "text"},
    {"Sıra Numaraları2", "Baslangic.Satir_Artir", "Stok Artır", "text"},
    {"Sıra Numaraları2", "Baslangic.Satir_Azalt", "Stok Azalt", "text"},
    {"Hızlı Satış", "Hizli_Satis.F_T_S", "Faturalı Toptan Satış", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_T_S_I", "Faturalı Toptan Satış İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_P_S", "Faturalı Perakende Satış", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_P_S_I", "Faturalı Perakende Satış İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_A_S", "Faturalı Alış", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_A_S_I", "Faturalı Alış İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_E_S", "Express Kasa", "check"},
    {"Hızlı Satış", "Hizli_Satis.F_E_S_I", "Express İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.T_S", "Toptan Satış", "check"},
    {"Hızlı Satış", "Hizli_Satis.T_S_I", "Toptan Satış İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.P_S", "Perakende Satış", "check"},
    {"Hızlı Satış", "Hizli_Satis.P_S_I", "Perakende Satış İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_S", "Alış", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_S_I", "Alış İade", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_K", "Alın Konsinye", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_K_I", "Alınan İade Konsinye", "check"},
    {"Hızlı Satış", "Hizli_Satis.V_K", "Verilen Konsinye", "check"},
    {"Hızlı Satış", "Hizli_Satis.V_K_I", "Verilen İade Konsinye", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_HED", "Alınan Hediye", "check"},
    {"Hızlı Satış", "Hizli_Satis.V_HED", "Verilen Hediye", "check"},
    {"Hızlı Satış", "Hizli_Satis.S_ART", "Stok Artır", "check"},
    {"Hızlı Satış", "Hizli_Satis.S_AZL", "Stok Azalt", "check"},
    {"Hızlı Satış", "Hizli_Satis.S_FIRE", "Fire", "check"},
    {"Hızlı Satış", "Hizli_Satis.S_SARF", "Sarf", "check"},
    {"Hızlı Satış", "Hizli_Satis.D_TRANS", "Depo Fişi", "check"},
    {"Hızlı Satış", "Hizli_Satis.T_SIP", "Toptan Gelen Sipariş", "check"},
    {"Hızlı Satış", "Hizli_Satis.P_SIP", "Perakende Gelen Sip.", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_SIP", "Verilen Sipariş", "check"},
    {"Hızlı Satış", "Hizli_Satis.T_PROF", "Toptan Gelen Prof.", "check"},
    {"Hızlı Satış", "Hizli_Satis.P_PROF", "Perakende Gelen Prof.", "check"},
    {"Hızlı Satış", "Hizli_Satis.A_PROF", "Verilen Proforma", "check"},
    {"Döviz && Mail Ayarları", "Doviz_Indir.Doviz_Turu", "Aranacak Kelime", "text"},
    {"Döviz && Mail Ayarları", "Doviz_Indir.Arti_Deger", "Başlama Noktası", "text"},
    {"Döviz && Mail Ayarları", "Doviz_Indir.Indirilecek_Deger", "Aktarılacak Basamak", "text"},
    {"Döviz && Mail Ayarları", "Doviz_Indir.Aktiracak_Degisken", "Karşılığı Olan Döviz Türü", "lookup: Para"},
    {"Döviz && Mail Ayarları", "Doviz_Indir.Ondalik", "Ondalik", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_Kullanici_Adi", "Kullanıcı Adı", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_Sifre", "Şifre", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_Hesap_Adi", "Mail Görünen Ad", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_SMTP_Adresi", "Host", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_Port", "Mail Port", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_CC_Mail", "Mail Kopyasının Gideceği Adres", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_SSL", "Mail SSL Var", "check"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Btn_No", "ID", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Firma_Adi", "Mail firma KısaKod", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_Sistem_Adresi", "E Mail Kodu", "text"},
    {"Döviz && Mail Ayarları", "Ana_Sistem2.Mail_Servis_Adresi", "Mail Servis Adresi", "text"},
    {"Açıklamalar", "Ana_Sistem2.Tahsilat_Aciklama", "Tahsilat Açıklaması", "memo"},
    {"Açıklamalar", "Ana_Sistem2.Tediye_Aciklama", "Tediye Açıklaması", "memo"},
    {"Açıklamalar", "Ana_Sistem2.Default_Satis_Muh", "Satış Muh. Kodu", "text"},
    {"Açıklamalar", "Ana_Sistem2.Default_Satis_Kdv_Muh", "Satış Kdv. Kodu", "text"},
    {"Açıklamalar", "Ana_Sistem2.Default_Alis_Muh", "Alış Muh. Kodu", "text"},
    {"Açıklamalar", "Ana_Sistem2.Default_Alis_Kdv_Muh", "Alış Kdv. Kodu", "text"},
    {"Muhasebe İk Kodları", "Ana_Sistem2.Default_Satis_Iade_Muh", "Satış İade Muh. Kodu", "text"},
    {"Muhasebe İk Kodları", "Ana_Sistem2.Default_Satis_Iade_Kdv_Muh", "Satış İade KDV Muh.", "text"},
    {"Muhasebe İk Kodları", "Ana_Sistem2.Default_Alis_Iade_Muh", "Alış İade Muh. Kodu", "text"},
    {"Muhasebe İk Kodları", "Ana_Sistem2.Default_Alis_Iade_Kdv_Muh", "Alış İade KDV Muh.", "text"},
};

// Saves a picture only when BALMO_SCREENSHOTS names a folder, so an ordinary run leaves no files.
// The result of save() is not looked at: a picture that cannot be written fails no test.
void screenshot(QWidget* w, const QString& name) {
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

// Gives each test settings rows with known values and reaches the window's controls by table and
// field. The window edits datasets that mostly belong to the shared data modules, so a value can
// differ in three places: the control, the dataset in memory (textOf) and the database (stored).
// The tests say which one they mean.
class Ayarlar : public StockTest {
 protected:
  // The constructor runs before SetUp(), so the flag is already set when the base class builds the
  // company.
  Ayarlar() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    // These are the values the tests expect to find again when a change is given up or refused.
    // Both colour texts are numbers, so opening the window gives no warning; the colour test
    // replaces one of them to get it.
    db->exec(
        L("UPDATE Sistem SET Miktar_Duyar = '#,##0.00', Renk_Kodu = '255', Iptal_Fatura = '65280', "
          "Fatura_Yol = 'eski', BackGround = 0"));
    db->exec(L("UPDATE Ana_Sistem2 SET Yuvarla = 2, Fiyat_Yuvarla = 3, Tahsilat_Aciklama = 'Tahsilat'"));
    // Gives the currency controls a row to edit; the cancelling test types into it.
    db->exec(L("INSERT INTO Doviz_Indir (Doviz_Turu, Aktiracak_Degisken) VALUES ('ABD DOLARI', 'USD')"));
    // The row is added only when the table is empty, so a company that already has one does not
    // end up with two.
    if (db->scalar(L("SELECT COUNT(*) FROM SistemMuh")).toInt() == 0)
      db->exec(L("INSERT INTO SistemMuh (Barkod_Brk_Kod_Bas) VALUES ('1')"));
    // These datasets may have been open while the SQL above ran. Closing and opening them makes
    // them read the new values.
    for (Dataset* ds : {&DataModule2->TableSistem, &DataModule1->ADOQuerySistemMuh, &DataModule1->TableDoviz_Indir}) {
      ds->close();
      ds->open();
    }
    // Every test starts with the shell windows alone. One that needs the common windows, or a
    // picker of its own, registers it after this.
    windows::clearRegistry();
    registerShellWindows();
  }
  void TearDown() override {
    // The QPointer is null when the window was never opened or is already gone, and deleting null
    // does nothing. The window goes before the base class takes down the company whose datasets it
    // uses.
    delete form.data();
    windows::clearRegistry();
    StockTest::TearDown();
  }

  // The window has no parent and is deleted by TearDown() through form, so a test opens it once; a
  // second call would lose track of the first window. Opening can already show a warning, so the
  // tests create their dialog script before calling this.
  TFormAyarlar* open() {
    form = new TFormAyarlar;
    showActive(form);
    return form;
  }
  // Reports a missing control as a failure and still returns null, because a fatal assertion
  // cannot be used in a function that returns a value. Callers that go on to use the control
  // assert on it themselves.
  QWidget* control(const char* table, const char* field, int n = 0) {
    QWidget* w = form->controlOf(L(table), L(field), n);
    EXPECT_NE(w, nullptr) << table << "." << field;
    return w;
  }
  // Shows the page of the control and types text over what it holds.
  void typeInto(QWidget* w, const QString& text) {
    // Climbs from the control to the ancestor that is a page, since a control may sit inside a
    // group box; indexOf() gives -1 for anything that is no page. The page must be in front
    // because a widget on a hidden page cannot take the keyboard focus.
    for (QWidget* p = w; p; p = p->parentWidget())
      if (form->PageControl1->indexOf(p) >= 0) form->PageControl1->setCurrentWidget(p);
    w->setFocus();
    // Selecting the old text makes the typed text replace it. The text arrives as key strokes, so
    // the control's own filters and masks take part, which setText() would bypass.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
    typeIntoFocus(text);
  }
  // Asks the database and not the dataset, so a value still being edited does not show. There is
  // no condition, so it suits tables whose settings stand in a single row.
  QVariant stored(const char* table, const char* column) {
    return db->scalar(L("SELECT %1 FROM %2").arg(L(column), L(table)));
  }
  // For a dataset whose table a test has just changed by SQL; until it is reopened it may still
  // hold the earlier values.
  static void reopenShared(Dataset& ds) {
    ds.close();
    ds.open();
  }
  // The datasets the window can leave in editing. The last one belongs to the window itself, so
  // this may be called only while form exists; closing by OK or İptal hides the window and leaves
  // it alive, as the later calls rely on.
  QVector<Dataset*> edited() {
    return {&DataModule2->TableSistem,       &DataModule1->ADOQueryAna_Sistem2,
            &DataModule1->ADOQuerySistemMuh, &DataModule1->ADOQueryHizli_Satis,
            &DataModule1->TableBaslangic,    &DataModule1->TableDoviz_Indir,
            &form->TableMailAyar()};
  }

  QPointer<TFormAyarlar> form;
};
BALMO_ON_BOTH_ENGINES(Ayarlar);

// The table the control's dataset stands for.
QString tableOf(Dataset* ds, TFormAyarlar* form) {
  // The shared datasets are recognised by their address. An unknown one gives "?", which equals no
  // expected setting, so the comparison fails with the field's name in the message instead of
  // passing unnoticed.
  if (ds == &DataModule2->TableSistem) return L("Sistem");
  if (ds == &DataModule1->ADOQueryAna_Sistem2) return L("Ana_Sistem2");
  if (ds == &DataModule1->ADOQuerySistemMuh) return L("SistemMuh");
  if (ds == &DataModule1->TableBaslangic) return L("Baslangic");
  if (ds == &DataModule1->TableDoviz_Indir) return L("Doviz_Indir");
  if (ds == &DataModule1->ADOQueryHizli_Satis) return L("Hizli_Satis");
  if (ds == &form->TableMailAyar()) return L("MailOzellik");
  return L("?");
}

// A control's caption as the user reads it: a check box's own text, else its
// label, else its tip; a group's title before it.
QString captionOf(QWidget* w, QWidget* page) {
  // Each source is asked only while the caption is still empty, and "-" stands for none at all.
  // The group title is put in front last, giving for example "TERAZİ BARKOD SİSTEMİ / Barkod".
  // Only a group box that is the direct parent counts.
  QString caption;
  if (auto* c = qobject_cast<QCheckBox*>(w)) caption = c->text();
  if (caption.isEmpty())
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() == w) caption = l->text();
  if (caption.isEmpty()) caption = w->toolTip();
  if (caption.isEmpty()) caption = L("-");
  if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget())) caption = g->title() + L(" / ") + caption;
  return caption;
}

// The first cast that fits decides, so the order matters: the plain edit is asked last, and a mask
// or number edit is reported as its own kind even where it also counts as an edit. A combo box
// answers with its texts, such as "list: Değer|%".
QString kindOf(QWidget* w, const Expected& expected) {
  if (qobject_cast<DBCheckBox*>(w)) return L("check");
  if (auto* c = qobject_cast<DBComboBox*>(w)) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return L("list: ") + items.join(L("|"));
  }
  // A lookup names its table; the rows it offers are compared by the caller.
  if (qobject_cast<DBLookupCombo*>(w)) {
    // The expected name is handed back for any lookup, so this proves only that the control is
    // one. Where the table expects another kind, plain "lookup" is returned, which matches no
    // entry and makes the mismatch visible.
    const QString named = L(expected.kind);
    return named.startsWith(L("lookup: ")) ? named : L("lookup");
  }
  if (qobject_cast<DBMemo*>(w)) return L("memo");
  if (qobject_cast<DBMaskEdit*>(w)) return L("time");
  if (qobject_cast<DBNumberEdit*>(w)) return L("number");
  if (qobject_cast<DBEdit*>(w)) return L("text");
  return L("?");
}

}  // namespace

// Compares the window with kExpected in both directions: every data-aware control must have its
// entry, and at the end every entry must have been used. After that come a few rules on single
// controls and the values shown on opening.
TEST_P(Ayarlar, ShowsEverySettingOnItsPageAsListed) {
  dialogs::Script script;
  open();
  EXPECT_EQ(form->objectName(), L("FormAyarlar"));
  EXPECT_EQ(form->windowTitle(), L("Program Ayarları"));
  EXPECT_TRUE(windows::isRegistered(L("TFormAyarlar")));

  // The expected tabs are the distinct page names in the order of their first appearance, so a tab
  // that is missing, added or moved fails here before the single controls are compared.
  QStringList expectedPages, pages;
  for (const Expected& e : kExpected)
    if (!expectedPages.contains(L(e.page))) expectedPages << L(e.page);
  for (int i = 0; i < form->PageControl1->count(); ++i) pages << form->PageControl1->tabText(i);
  EXPECT_EQ(pages, expectedPages);

  // Walk every page's data-aware controls in their order.
  size_t at = 0;
  for (int i = 0; i < form->PageControl1->count(); ++i) {
    QWidget* page = form->PageControl1->widget(i);
    for (QWidget* w : page->findChildren<QWidget*>()) {
      // Crosses from the widget to its data-aware side. Labels, buttons and group boxes have none,
      // give null and are passed over, so they need no entry in the table.
      auto* dc = dynamic_cast<DataControl*>(w);
      if (!dc || dc->fieldName().isEmpty()) continue;  // the navigator edits whole rows
      // Must stop the test, because the next line would otherwise read past the end of the array.
      // The opposite case, entries left over, is caught by the count after the loops.
      ASSERT_LT(at, std::size(kExpected)) << "more controls than settings: " << dc->fieldName().toStdString();
      const Expected& e = kExpected[at++];
      SCOPED_TRACE(e.setting);
      EXPECT_EQ(form->PageControl1->tabText(i), L(e.page));
      EXPECT_EQ(tableOf(dc->dataset(), form) + L(".") + dc->fieldName(), L(e.setting));
      EXPECT_EQ(captionOf(w, page), L(e.caption));
      EXPECT_EQ(kindOf(w, e), L(e.kind));
      // A lookup offers the rows of its table.
      if (auto* lookup = qobject_cast<DBLookupCombo*>(w)) {
        // "lookup: " is 8 characters long, so "lookup: Para" leaves "Para".
        const QString table = L(e.kind).mid(8);
        // The number of items must equal the number of rows, so an extra blank item in a lookup
        // would fail here too.
        EXPECT_EQ(lookup->count(), db->scalar(L("SELECT COUNT(*) FROM %1").arg(table)).toInt()) << e.setting;
      }
    }
  }
  EXPECT_EQ(at, std::size(kExpected));

  // The express code is shown only; the mail password never in clear.
  auto* express = qobject_cast<QLineEdit*>(control("Sistem", "Express_Cari_Kod"));
  ASSERT_NE(express, nullptr);
  EXPECT_TRUE(express->isReadOnly());
  auto* sifre = qobject_cast<QLineEdit*>(control("Ana_Sistem2", "Mail_Sifre"));
  ASSERT_NE(sifre, nullptr);
  EXPECT_EQ(sifre->echoMode(), QLineEdit::Password);
  // The lists stand on what is stored.
  auto* stok = qobject_cast<QComboBox*>(control("Sistem", "Sifir_Alti"));
  ASSERT_NE(stok, nullptr);
  // The test stored nothing in these two settings, so the texts are those the company is created
  // with. They show that a combo box is set from the row and not left on its first item: "Uyar" is
  // the second of its list.
  EXPECT_EQ(stok->currentText(), L("Uyar"));
  auto* kur = qobject_cast<QComboBox*>(control("Sistem", "Islem_Kur"));
  ASSERT_NE(kur, nullptr);
  EXPECT_EQ(kur->currentText(), L("TL"));
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();

  // The page number is padded to two digits, from Ayarlar_01.png on, so the pictures sort in the
  // order of the tabs.
  for (int i = 0; i < form->PageControl1->count(); ++i) {
    form->PageControl1->setCurrentIndex(i);
    screenshot(form, L("Ayarlar_%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
  }
}

TEST_P(Ayarlar, OkPutsANewQuantityFormatInForceAtOnce) {
  dialogs::Script script;
  // The main window, whose formats and colour OK refreshes.
  TFormAnaForm frame;
  // The global pointer now refers to a local object. The helper below is declared after the frame
  // and therefore destroyed before it, which resets the pointer on every way out, a failed ASSERT
  // included.
  FormAnaForm = &frame;
  struct Forget {
    ~Forget() { FormAnaForm = nullptr; }
  } forget;
  // Puts the stored format in force first. Without this starting point the later comparison could
  // not tell a format that OK changed from one that was never set.
  frame.Bicimleri_Ayarla();
  ASSERT_EQ(Miktar_Formati, L("#,##0.00"));
  open();
  typeInto(control("Sistem", "Miktar_Duyar"), L("#,##0.000"));
  typeInto(control("Ana_Sistem2", "Yuvarla"), L("4"));
  form->BitBtn1->click();
  // The result can still be read because OK closes the window without deleting it.
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0.000"));
  // No restart: the format and the rounding are the ones the program uses now.
  EXPECT_EQ(Miktar_Formati, L("#,##0.000"));
  // The new format must also reach fields that are already open, since a field keeps its display
  // format until somebody sets it again.
  EXPECT_EQ(DataModule2->TableSistem.field(L("Kritik_Default")).displayFormat, L("#,##0.000"));
  // Yuvarla was typed as 4, while the price rounding was not touched and keeps the 3 from SetUp().
  // The two colours come from the texts '255' and '65280' and arrive as integers.
  EXPECT_EQ(Ayar_Yuvarla, 4);
  EXPECT_EQ(Ayar_Fiyat_Yuvarla, 3);
  EXPECT_EQ(Ayar_Renk_Kodu, 255);
  EXPECT_EQ(Ayar_Iptal_Fatura_Renk, 65280);
  for (Dataset* ds : edited()) EXPECT_FALSE(ds->editing()) << ds->name.toStdString();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}

// Changes something in each of the seven datasets and then presses İptal. Most of these datasets
// outlive the window, so a change left in one of them could be written later by a window that
// knows nothing about it.
TEST_P(Ayarlar, CancelGivesUpTheChangesOfEveryDataset) {
  dialogs::Script script;
  open();
  typeInto(control("Sistem", "Miktar_Duyar"), L("#.0"));
  typeInto(control("Ana_Sistem2", "Fiyat_Yuvarla"), L("7"));
  typeInto(control("SistemMuh", "Barkod_Brk_Kod_Bas"), L("9"));
  typeInto(control("Baslangic", "Fatura_Baslangic"), L("500"));
  typeInto(control("Doviz_Indir", "Doviz_Turu"), L("EURO"));
  form->controlOf(L("Hizli_Satis"), L("F_T_S"))->setFocus();
  qobject_cast<QCheckBox*>(control("Hizli_Satis", "F_T_S"))->click();
  // The workstation's mail row is a new one, so giving up must remove it altogether and not just
  // restore old values. Its table lies in the workstation's own store and not in the company.
  form->TableMailAyar().append();
  form->TableMailAyar().field(L("Host")).setValue(L("smtp.firma.com.tr"));
  // The control typed into last still holds its text when İptal is pressed.
  typeInto(control("Ana_Sistem2", "Mail_Port"), L("587"));
  for (Dataset* ds : edited()) {
    if (ds != &DataModule1->ADOQueryAna_Sistem2) {
      EXPECT_TRUE(ds->editing()) << ds->name.toStdString();
    }
  }

  form->BitBtn2->click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  for (Dataset* ds : edited()) EXPECT_FALSE(ds->editing()) << ds->name.toStdString();
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0.00"));
  // The database and the dataset are asked separately: the first shows that nothing was written,
  // the second that the value typed is gone from memory as well.
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Miktar_Duyar")), L("#,##0.00"));
  EXPECT_EQ(textOf(DataModule1->ADOQueryAna_Sistem2, L("Fiyat_Yuvarla")), L("3"));
  EXPECT_EQ(textOf(DataModule1->ADOQueryAna_Sistem2, L("Mail_Port")), QString());
  // A later save elsewhere writes none of it.
  EditScope row(DataModule1->ADOQueryAna_Sistem2);
  // Changes another field of the same row and saves it. Had the 7 typed into Fiyat_Yuvarla
  // survived in the dataset, this save could carry it into the database; the stored value must
  // still be 3.
  DataModule1->ADOQueryAna_Sistem2.field(L("Yuvarla")).setValue(5);
  row.post();
  EXPECT_EQ(stored("Ana_Sistem2", "Fiyat_Yuvarla").toInt(), 3);
  EXPECT_EQ(workstation::localStore().scalar(L("SELECT COUNT(*) FROM MailOzellik")).toInt(), 0);
}

// The refused value is typed between two good ones, in Sistem and in Baslangic, and a new mail row
// is added. None of the three may be saved, whatever the order in which the window writes its
// rows.
TEST_P(Ayarlar, ARefusedValueSavesNothingAndKeepsTheWindowOpen) {
  dialogs::Script script;
  open();
  typeInto(control("Sistem", "Miktar_Duyar"), L("#,##0.0"));
  // One hundred letters are more than the column takes, so the save fails at this field and the
  // warning has to name it.
  const QString tooLong(100, QLatin1Char('x'));
  typeInto(control("Ana_Sistem2", "Tahsilat_Aciklama"), tooLong);
  typeInto(control("Baslangic", "Fatura_Baslangic"), L("77"));
  form->TableMailAyar().append();
  form->TableMailAyar().field(L("Host")).setValue(L("smtp.firma.com.tr"));

  form->BitBtn1->click();
  // The reason, and nothing written: not the settings saved before the
  // refused row, nor the workstation's row.
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Warning);
  EXPECT_TRUE(script.shown().last().text.contains(L("Tahsilat_Aciklama"))) << script.shown().last().text.toStdString();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0.00"));
  EXPECT_EQ(stored("Baslangic", "Fatura_Baslangic").toInt(), 1);
  // The mail row lies in the workstation's store, outside the company's database, so undoing the
  // company's changes would not remove it. The count of 0 shows that no row was left there.
  EXPECT_EQ(workstation::localStore().scalar(L("SELECT COUNT(*) FROM MailOzellik")).toInt(), 0);
  // The rows stay in editing as they were typed.
  EXPECT_TRUE(DataModule2->TableSistem.editing());
  // The values must still be there as typed, so that the user corrects one field and does not
  // enter the whole window again. The second OK below depends on it.
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Miktar_Duyar")), L("#,##0.0"));
  EXPECT_EQ(textOf(DataModule1->ADOQueryAna_Sistem2, L("Tahsilat_Aciklama")), tooLong);
  EXPECT_TRUE(form->TableMailAyar().editing());

  // Put right, the same OK saves it all.
  typeInto(control("Ana_Sistem2", "Tahsilat_Aciklama"), L("Peşin tahsilat"));
  form->BitBtn1->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0.0"));
  EXPECT_EQ(stored("Ana_Sistem2", "Tahsilat_Aciklama").toString(), L("Peşin tahsilat"));
  EXPECT_EQ(stored("Baslangic", "Fatura_Baslangic").toInt(), 77);
  EXPECT_EQ(workstation::localStore().scalar(L("SELECT Host FROM MailOzellik")).toString(), L("smtp.firma.com.tr"));
}

// Two workstations of one company: what the other saves before this window
// opens is shown in it, what it saves while the window is open stays when
// this one saves its own change, and this workstation then holds both.
TEST_P(Ayarlar, SettingsSavedOnAnotherWorkstationStayWhenThisOneSaves) {
  dialogs::Script script;
  // A second connection to the same company plays the other workstation. What it writes goes past
  // the datasets of this one, as it would between two machines.
  Connection other(companyString);
  other.open();
  other.exec(L("UPDATE Sistem SET Birim = 'Kg'"));
  open();
  EXPECT_EQ(qobject_cast<QLineEdit*>(control("Sistem", "Birim"))->text(), L("Kg"));
  // The label is expected on PostgreSQL only. isVisibleTo() asks whether it would show together
  // with the window, so it does not depend on which page is in front.
  EXPECT_EQ(form->LabelPaylasim->isVisibleTo(form), db->engine() == Engine::PostgreSQL);
  // Written after the window has read its row, so the dataset still holds 'eski'. A save that
  // wrote back every column would undo this change; the check at the end expects 'ortak' to
  // remain.
  other.exec(L("UPDATE Sistem SET Fatura_Yol = 'ortak'"));

  // "Sıra No Takip Et" ticked by its key, and OK.
  QWidget* box = control("Sistem", "Sira_Takip_Et");
  form->PageControl1->setCurrentWidget(box->parentWidget());
  box->setFocus();
  // Read before the key is pressed, so the test expects the opposite of whatever the company
  // started with and does not depend on a default.
  const bool ticked = stored("Sistem", "Sira_Takip_Et").toString() == L("True");
  press(Qt::Key_Space);
  form->BitBtn1->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  EXPECT_EQ(stored("Sistem", "Sira_Takip_Et").toString(), ticked ? L("False") : L("True"));
  EXPECT_EQ(stored("Sistem", "Birim").toString(), L("Kg"));
  EXPECT_EQ(stored("Sistem", "Fatura_Yol").toString(), L("ortak"));
  // After the save this workstation must also hold the other's value in memory, not only leave it
  // alone in the database.
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Fatura_Yol")), L("ortak"));
}

// The same setting saved on both: the later save's value holds, and its user
// is told which settings the other workstation had changed too; the other's
// other changes stay.
TEST_P(Ayarlar, TheSameSettingSavedOnBothKeepsTheLaterAndTellsItsUser) {
  // Three settings cover the three situations: Fatura_Yol is changed on both sides and the later
  // save wins, Birim only here, Miktar_Duyar only there. All three values must end up stored, and
  // only the first is worth a message.
  dialogs::Script script;
  open();
  typeInto(control("Sistem", "Fatura_Yol"), L("benim"));
  typeInto(control("Sistem", "Birim"), L("Lt"));
  Connection other(companyString);
  other.open();
  other.exec(L("UPDATE Sistem SET Fatura_Yol = 'ortak', Miktar_Duyar = '#,##0'"));
  form->BitBtn1->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(stored("Sistem", "Fatura_Yol").toString(), L("benim"));
  EXPECT_EQ(stored("Sistem", "Birim").toString(), L("Lt"));
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0"));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().first().kind, dialogs::Kind::Information);
  EXPECT_EQ(script.shown().first().caption, L("Program Ayarları"));
  // The message names the setting by its caption in the window, "Rapor Yolu", and not by its
  // column. Birim must be missing from it because the other side never changed that one.
  EXPECT_TRUE(script.shown().first().text.contains(L("\nRapor Yolu"))) << script.shown().first().text.toStdString();
  EXPECT_FALSE(script.shown().first().text.contains(L("Birim"))) << script.shown().first().text.toStdString();
}

TEST_P(Ayarlar, TheMarkingButtonsSetEverySwitchAndTheCarryOver) {
  dialogs::Script script;
  open();
  // A sample from across the table. S_DEVIR is among them although kExpected lists no control for
  // it, so the buttons must reach the switches through the row and not only through the check
  // boxes.
  const QStringList switches = {L("F_T_S"), L("F_E_S_I"), L("A_K_I"), L("S_SARF"), L("A_PROF"), L("S_DEVIR")};
  form->Button1->click();
  for (const QString& s : switches)
    EXPECT_EQ(stored("Hizli_Satis", qPrintable(s)).toString(), L("True")) << s.toStdString();
  EXPECT_EQ(
      db->scalar(L("SELECT COUNT(*) FROM Hizli_Satis WHERE F_T_S='True' AND T_SIP='True' AND P_PROF='True'")).toInt(),
      1);
  // The check box must follow as well, without the window being opened again.
  EXPECT_TRUE(qobject_cast<QCheckBox*>(control("Hizli_Satis", "V_HED"))->isChecked());
  form->Button2->click();
  for (const QString& s : switches)
    EXPECT_EQ(stored("Hizli_Satis", qPrintable(s)).toString(), L("False")) << s.toStdString();
  EXPECT_FALSE(qobject_cast<QCheckBox*>(control("Hizli_Satis", "V_HED"))->isChecked());
}

TEST_P(Ayarlar, AColourTextThatIsNoNumberIsToldNotRaised) {
  db->exec(L("UPDATE Sistem SET Renk_Kodu = 'kırmızı'"));
  DataModule2->TableSistem.close();
  DataModule2->TableSistem.open();
  // A known value in force, so that the number read at the end can only have come from the
  // corrected setting.
  Ayar_Renk_Kodu = 255;
  dialogs::Script script;
  open();
  // Opening with such a text must give exactly one warning that names both the text and the
  // column, and the window must still open.
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_TRUE(script.shown()[0].text.contains(L("kırmızı")));
  EXPECT_TRUE(script.shown()[0].text.contains(L("Renk_Kodu")));

  // OK tells it again and saves nothing until it is put right.
  typeInto(control("Sistem", "Miktar_Duyar"), L("#,##0.0"));
  form->BitBtn1->click();
  // The script keeps collecting, so the second entry is the one from OK. The good value typed into
  // Miktar_Duyar is held back as well, which shows that the colours are checked before anything is
  // saved.
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Warning);
  EXPECT_TRUE(form->isVisible());
  // The focus goes to the setting to be corrected, so the user need not look for it among the
  // pages.
  EXPECT_EQ(focused(), control("Sistem", "Renk_Kodu"));
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0.00"));

  typeInto(control("Sistem", "Renk_Kodu"), L("16711680"));
  form->BitBtn1->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Ayar_Renk_Kodu, 16711680);
  EXPECT_EQ(stored("Sistem", "Miktar_Duyar").toString(), L("#,##0.0"));
}

// Presses the chooser buttons one after another in a single window. Each one fills the dataset
// only; the database is asked once at the end, after OK, so a chooser that did not put its row
// into editing would be noticed there.
TEST_P(Ayarlar, TheChoosersFillTheirSettings) {
  dialogs::Script script;
  open();
  const QString raporlar = QDir(home.path()).filePath(L("Raporlar"));
  const QString kasa = QDir(home.path()).filePath(L("Kasa"));
  // The answers are used up in this order: a folder for the report path, a dialog given up, then a
  // folder for the cash register path. A chooser that opened one dialog too many would shift all
  // the answers after it.
  script.fileName(raporlar).fileName(std::nullopt).fileName(kasa);
  form->chooserOf(L("Sistem"), L("Fatura_Yol"))->click();
  EXPECT_TRUE(DataModule2->TableSistem.editing());
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Fatura_Yol")), raporlar);
  EXPECT_EQ(qobject_cast<QLineEdit*>(control("Sistem", "Fatura_Yol"))->text(), raporlar);
  // A folder dialog given up changes nothing.
  form->chooserOf(L("Sistem"), L("Yazar_Kasa_Yol"))->click();
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Yazar_Kasa_Yol")), QString());
  form->chooserOf(L("Sistem"), L("Yazar_Kasa_Yol"))->click();
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Yazar_Kasa_Yol")), kasa);

  // The colours: the integer value of the colour chosen.
  script.color(QColor(0, 0, 255)).color(QColor(0, 255, 0));
  // The stored number has red in its lowest byte and blue in its highest: blue is 255 x 65536 =
  // 16711680 and green is 255 x 256 = 65280. Code that read the number in the usual RGB order
  // would swap red and blue.
  form->chooserOf(L("Sistem"), L("Iptal_Fatura"))->click();
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Iptal_Fatura")), L("16711680"));
  form->chooserOf(L("Sistem"), L("BackGround"))->click();
  EXPECT_EQ(DataModule2->TableSistem.field(L("BackGround")).asInteger(), 65280);

  // The profile picker lists every profile, the reserved ones among them,
  // and hands back the name of the one taken with a double click; the
  // shared profiles stand on it.
  registerCommonWindows();
  // Filled by the handler while the picker is open and compared after the click has returned. The
  // handler refers to this variable, so it must live at least until then.
  QString listed;
  script.onDialog([&listed](QDialog& d) {
    auto& picker = dynamic_cast<TFormFis_Tur_Ara&>(d);
    showActive(&picker);
    listed = listedColumn(picker.ADOQueryFis_Turu, L("Fis_Adi"));
    // The position in the comma-separated list is used as the row of the grid, so the two must be
    // in the same order. IPTAL is the third of the four names and gives row 2.
    const int row = listed.split(L(",")).indexOf(L("IPTAL"));
    const QModelIndex cell = picker.dxDBGrid1->model()->index(row, 0);
    // The cell is clicked once and then double-clicked at the same point, so the row is already
    // the current one when the double click takes it.
    QTest::mouseClick(picker.dxDBGrid1->view()->viewport(), Qt::LeftButton, {},
                      picker.dxDBGrid1->view()->visualRect(cell).center());
    QTest::mouseDClick(picker.dxDBGrid1->view()->viewport(), Qt::LeftButton, {},
                       picker.dxDBGrid1->view()->visualRect(cell).center());
    // The double click has closed the picker by now, so its own result is passed on; a fixed value
    // here would hide a double click that did nothing.
    return picker.result();
  });
  form->chooserOf(L("Sistem"), L("Faturalandi"))->click();
  EXPECT_EQ(listed, L("EXPRESS,FATURALANDI,IPTAL,VARSAYILAN"));
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Faturalandi")), L("IPTAL"));
  EXPECT_EQ(textOf(DataModule1->TableFis_Turu, L("Fis_Adi")), L("IPTAL"));
  // The bank-account picker hands back the account's row.
  windows::registerWindow(L("TFormHesapNoAra"), [](const WindowRequest&) -> QWidget* {
    // The chooser reads the picked account from the "choice" property as a map of column names.
    // The account's Visa_Vade_Gun ends up in the setting Visa_Gun and its Visa_Oran in the setting
    // of the same name.
    auto* picker = new QDialog;
    picker->setProperty("choice",
                        QVariantMap{{L("Hesap_no"), L("TR12 0001")}, {L("Visa_Vade_Gun"), 30}, {L("Visa_Oran"), 2.5}});
    return picker;
  });
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  form->chooserOf(L("Sistem"), L("Banka_Hesap_No"))->click();
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Banka_Hesap_No")), L("TR12 0001"));
  EXPECT_EQ(DataModule2->TableSistem.field(L("Visa_Gun")).asInteger(), 30);
  EXPECT_DOUBLE_EQ(DataModule2->TableSistem.field(L("Visa_Oran")).asFloat(), 2.5);

  form->BitBtn1->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(stored("Sistem", "Fatura_Yol").toString(), raporlar);
  EXPECT_EQ(stored("Sistem", "Yazar_Kasa_Yol").toString(), kasa);
  // Every answer prepared above must have been used, which shows that each chooser really opened
  // its dialog.
  EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
}

TEST_P(Ayarlar, TheSearchCharacterEditsTakeOnlyDigitsAndAPoint) {
  dialogs::Script script;
  open();
  for (const char* field : {"Arama_Karakter", "Musteri_Yuzde"}) {
    auto* edit = qobject_cast<QLineEdit*>(control("Sistem", field));
    ASSERT_NE(edit, nullptr);
    // Each character is judged as it is typed: the letters, the comma and the blank are dropped
    // and the digits and the point stay, so "1a,2.5 x" becomes "12.5".
    typeInto(edit, L("1a,2.5 x"));
    EXPECT_EQ(edit->text(), L("12.5")) << field;
    // Backspace is neither a digit nor a point and must still work, so the filter may not swallow
    // editing keys. It leaves "12.", which is accepted as it stands because the setting is a text.
    press(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), L("12.")) << field;
    // Enter writes it and moves on.
    press(Qt::Key_Return);
    EXPECT_NE(focused(), edit) << field;
    EXPECT_EQ(textOf(DataModule2->TableSistem, L(field)), L("12.")) << field;
  }
}

TEST_P(Ayarlar, TheMailPasswordIsMaskedAndKeptOnTheWorkstation) {
  dialogs::Script script;
  open();
  typeInto(control("Ana_Sistem2", "Mail_Sifre"), L("gizli-Şifre1"));
  form->BitBtn1->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // The column must stay empty after the save. The password is found only through
  // passwords::mailPassword(), which is asked with the table and the number of the row.
  EXPECT_EQ(stored("Ana_Sistem2", "Mail_Sifre").toString(), QString());
  EXPECT_EQ(passwords::mailPassword(*db, L("Ana_Sistem2"), stored("Ana_Sistem2", "Kayit_no")), L("gizli-Şifre1"));
  // No message may repeat any part of the password typed, whatever its kind.
  for (const dialogs::Shown& s : script.shown()) EXPECT_FALSE(s.text.contains(L("gizli"))) << s.text.toStdString();
}

TEST_P(Ayarlar, ANumberingLabelRevealsTheDeleteButton) {
  dialogs::Script script;
  open();
  // isVisibleTo() is used because the button might lie on a page that is not in front; it asks for
  // the button's own state within the window.
  EXPECT_FALSE(form->BitBtn4->isVisibleTo(form));
  QWidget* edit = control("Baslangic", "Virman");
  // The mouse click further down needs a visible label, so the page that holds the numbering comes
  // to the front first.
  form->PageControl1->setCurrentWidget(edit->parentWidget());
  QLabel* label = nullptr;
  // The label is found through its buddy, the edit it belongs to, and so does not depend on its
  // wording.
  for (QLabel* l : form->findChildren<QLabel*>())
    if (l->buddy() == edit) label = l;
  ASSERT_NE(label, nullptr);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_TRUE(form->BitBtn4->isVisibleTo(form));
  // The warning, then the window that empties data tables, modally.
  script.onDialog([](QDialog& d) {
    // The handler checks which window opened and gives it up at once, so no table is emptied by
    // this test.
    EXPECT_EQ(d.objectName(), L("FormVeril_Tabani_Bosalt"));
    return int(QDialog::Rejected);
  });
  form->BitBtn4->click();
  // The script records messages and windows in one list, in the order they appear: the warning
  // must come first, the window second.
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].text,
            L("Tüm Tabloları ve Network Kullanıcılarının Programdan Çıktığına Emin Olunuz...?"));
  EXPECT_EQ(script.shown()[0].caption, L("Tablo Boşalt"));
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Dialog);
  EXPECT_EQ(script.shown()[1].text, L("FormVeril_Tabani_Bosalt"));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST_P(Ayarlar, TheAccountChoosersStoreAFullCodeOfTheChart) {
  // The parts of a full account code have 3, 2 and 3 digits, so 600.01.001 is complete and 600 is
  // only a heading above it. Both are put into the chart, so a refusal of 600 cannot come from its
  // being absent.
  db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 3"));
  db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES ('600.01.001', 'YURT İÇİ SATIŞLAR')"));
  db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES ('600', 'SATIŞLAR')"));
  reopenShared(DataModule1->ADOQuerySistemMuh);
  dialogs::Script script;
  open();
  // The chart picker leaves the chart on the code chosen.
  QString chosen;
  // A picker of the test's own: it places the shared chart on the code in chosen and returns an
  // empty dialog. The variable is captured by reference and read at each opening, so the test can
  // pick another code without registering the window again.
  windows::registerWindow(L("TFormKart_Ara"), [&chosen](const WindowRequest&) -> QWidget* {
    querylists::open(DataModule1->ADOZNT, L("Fis_Kodl"), DataModule1->TableFis_Kodu, {{L("Kod"), chosen}}, false);
    return new QDialog;
  });
  chosen = L("600.01.001");
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  form->chooserOf(L("Ana_Sistem2"), L("Default_Satis_Iade_Muh"))->click();
  EXPECT_EQ(textOf(DataModule1->ADOQueryAna_Sistem2, L("Default_Satis_Iade_Muh")), L("600.01.001"));
  // A code that is not a full one is picked again; given up, nothing changes.
  chosen = L("600");
  // Two answers for one click. Accepting 600 is not enough, so the picker opens a second time and
  // is then given up. The check for unused answers further down proves that this second opening
  // took place.
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  form->chooserOf(L("Ana_Sistem2"), L("Default_Alis_Kdv_Muh"))->click();
  EXPECT_EQ(textOf(DataModule1->ADOQueryAna_Sistem2, L("Default_Alis_Kdv_Muh")), QString());
  EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
  form->BitBtn1->click();
  EXPECT_EQ(stored("Ana_Sistem2", "Default_Satis_Iade_Muh").toString(), L("600.01.001"));
}

TEST_P(Ayarlar, TheWorkingHoursAreTimesOfDay) {
  dialogs::Script script;
  open();
  // Typed without the colon; the edit's mask supplies it, as the text "12:15" of the other field
  // shows after the save.
  typeInto(control("Ana_Sistem2", "Mesait_Saat_Bas"), L("0830"));
  typeInto(control("Ana_Sistem2", "Ogle_Saat_Bas"), L("1215"));
  // "Mail Ayarlarını Kaydet" saves as OK does, then posts the mail settings.
  form->BitBtn3->click();
  EXPECT_FALSE(DataModule1->ADOQueryAna_Sistem2.editing());
  const QDateTime bas = DataModule1->ADOQueryAna_Sistem2.field(L("Mesait_Saat_Bas")).asDateTime();
  // A time of day is kept as a date and time on 30 December 1899, the day zero of this date
  // format. Code that compares two such hours must have the same day on both sides.
  EXPECT_EQ(bas, QDateTime(QDate(1899, 12, 30), QTime(8, 30)));
  EXPECT_EQ(qobject_cast<QLineEdit*>(control("Ana_Sistem2", "Ogle_Saat_Bas"))->text(), L("12:15"));
  // A new dataset reads the row again, so the value compared is the stored one and not the one
  // still held by the shared dataset.
  Dataset check(db.get(), L("SELECT Mesait_Saat_Bas FROM Ana_Sistem2"));
  check.open();
  EXPECT_EQ(check.field(L("Mesait_Saat_Bas")).asDateTime(), bas);
}

// The pop-up's "PROGRAM AYARLARI" opens the window modally on the main
// window; OK there paints the frame in the background colour just saved.
TEST_P(Ayarlar, OpensFromTheMainMenuAndOkColoursTheFrame) {
  dialogs::Script script;
  TFormAnaForm frame;
  frame.resize(1024, 700);
  FormAnaForm = &frame;  // the frame of the program, which the frame's destructor forgets
  bool shown = false;
  // The command opens the window modally and does not return before it closes, so everything done
  // inside the window has to happen in this handler, prepared beforehand.
  script.onDialog([&shown](QDialog& d) {
    auto* ayarlar = qobject_cast<TFormAyarlar*>(&d);
    shown = ayarlar != nullptr;
    if (ayarlar) {
      DataModule2->TableSistem.edit();
      DataModule2->TableSistem.field(L("BackGround")).setValue(0x0000FF);  // red, in the stored order
      // The handler of the OK button is called directly, since the edit was made in the dataset
      // and no control has text waiting.
      ayarlar->BitBtn1Click();
    }
    return d.result();
  });
  ASSERT_TRUE(frame.runCommand(L("AYARLARPROGRAMAYARLARI1Click")));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(DataModule2->TableSistem.editing());
  EXPECT_EQ(DataModule2->TableSistem.field(L("BackGround")).asInteger(), 0x0000FF);
  // The stored 0x0000FF has its value in the lowest byte, which is red in this order. A frame
  // painted blue would mean that the number was taken as ordinary RGB.
  EXPECT_EQ(frame.mdiArea()->background().color(), QColor(255, 0, 0));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST_P(Ayarlar, OpensModallyByItsNameAndCancelsWhatItWasLeftWith) {
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("FormAyarlar"));
    EXPECT_TRUE(d.isModal());
    // Typed into and closed without OK.
    auto* ayarlar = qobject_cast<TFormAyarlar*>(&d);
    EXPECT_NE(ayarlar, nullptr);
    if (ayarlar) {
      // The change is made in the shared dataset itself. It belongs to the data module and not to
      // the window, so it would stay in editing after the window has closed unless reject()
      // cancels it.
      DataModule2->TableSistem.edit();
      DataModule2->TableSistem.field(L("Birim")).setValue(L("Kg"));
      ayarlar->reject();
    }
    return d.result();
  });
  WindowRequest request;
  request.windowClass = L("TFormAyarlar");
  request.showing = Showing::Modal;
  // The window is opened by its registered name, as a menu command would do, and its result comes
  // back through the registry.
  EXPECT_EQ(windows::exec(request), int(QDialog::Rejected));
  EXPECT_FALSE(DataModule2->TableSistem.editing());
  // "Adet" is the unit the company had before, read here from the dataset; the "Kg" set in the
  // handler must be gone from memory too.
  EXPECT_EQ(textOf(DataModule2->TableSistem, L("Birim")), L("Adet"));
}

namespace {

// The settings window on a new company, nothing changed in it yet.
class AyarlarNewCompany : public NewCompanyTest {
 protected:
  // Unlike the fixture above, this one writes no settings of its own, so the window meets exactly
  // the values a new company is created with.
  void SetUp() override {
    NewCompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    windows::clearRegistry();
    registerShellWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    NewCompanyTest::TearDown();
  }
};
BALMO_ON_BOTH_ENGINES(AyarlarNewCompany);

}  // namespace

// "PROGRAM AYARLARI" in the main window on a new company: every list of the
// first page shows the value its setting holds, none is left empty.
TEST_P(AyarlarNewCompany, EveryListOfTheFirstPageShowsItsSetting) {
  dialogs::Script script;
  TFormAnaForm frame;
  frame.resize(1024, 700);
  FormAnaForm = &frame;
  showActive(&frame);
  int lists = 0;
  // Runs while the command below is still waiting for the modal window. It returns an int, so it
  // can only use the non-fatal checks and has to leave by itself when the window is not the
  // expected one.
  script.onDialog([&](QDialog& d) {
    auto* form = qobject_cast<TFormAyarlar*>(&d);
    EXPECT_NE(form, nullptr);
    if (!form) return int(QDialog::Rejected);
    showActive(form);
    QWidget* first = form->PageControl1->widget(0);
    EXPECT_EQ(form->PageControl1->currentWidget(), first);
    // Goes by the window's own list of settings, not by kExpected, and takes the fixed lists and
    // lookups of the first page only.
    for (const ayarlar::Setting& s : ayarlar::settings()) {
      if (s.page != ayarlar::pages().first()) continue;
      if (s.kind != ayarlar::Kind::List && s.kind != ayarlar::Kind::Lookup) continue;
      SCOPED_TRACE(s.field.toStdString());
      auto* box = qobject_cast<QComboBox*>(form->controlOf(s.table, s.field));
      EXPECT_NE(box, nullptr);
      if (!box) continue;
      // An index of -1 would mean that the stored value matches none of the items offered, which
      // is how a list ends up looking empty.
      EXPECT_GE(box->currentIndex(), 0);
      const QString stored = db->scalar(L("SELECT %1 FROM %2").arg(s.field, s.table)).toString();
      EXPECT_FALSE(stored.isEmpty());
      // The text is compared with the database as well, so a list that merely stands on its first
      // item does not pass.
      EXPECT_EQ(box->currentText(), stored);
      ++lists;
    }
    // No list of the page outside the table is left empty either.
    for (QComboBox* box : first->findChildren<QComboBox*>())
      EXPECT_FALSE(box->currentText().isEmpty()) << box->objectName().toStdString();
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      form->grab().save(QDir(QString::fromLocal8Bit(dir))
                            .filePath(GetParam() == Engine::SQLite ? L("Ayarlar_Demo.png") : L("Ayarlar_PG.png")));
    // Leaves without saving, so looking at the settings changes nothing in the company.
    form->reject();
    return form->result();
  });
  ASSERT_TRUE(frame.runCommand(L("AYARLARPROGRAMAYARLARI1Click")));
  // The first page has six fixed lists and two lookups, the currency and the VAT rate. The count
  // also proves that the handler ran and that its filters let something through; without it an
  // empty loop would pass.
  EXPECT_EQ(lists, 8);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}
