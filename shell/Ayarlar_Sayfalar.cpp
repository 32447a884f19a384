/*
 * Holds the whole settings window as data: a list of calls, one per control, run once to fill a
 * vector of Setting rows that the window is built from. The builder remembers the current page and
 * table, so a control's place and storage depend on the calls before it as well as on its own
 * line. Each call hands back the new row, on which flags such as chooser or beside are set at
 * once. settings() builds the vector on first use and returns the same one afterwards, and pages()
 * derives the tab order from it.
 */
#include "shell/Ayarlar_Sayfalar.h"

namespace ayarlar {
namespace {

// The literals hold Turkish letters as UTF-8 bytes, so they are decoded explicitly. Field names
// and captions go through here alike.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Order and spelling are kept exactly, spaces included. "Dahil|Dahil Değil" gives two entries; a
// text without a bar gives one. Empty parts are kept too, so a trailing bar would add a blank
// choice to the list.
QStringList split(const char* entries) { return U(entries).split(QLatin1Char('|')); }

// Writes the rows in the window's order: a page and its table first, then
// one call per control.
class Builder {
 public:
  // Keeps a reference, not a copy: rows land directly in the caller's vector, which must outlive
  // the builder.
  explicit Builder(QVector<Setting>& out) : out_(out) {}

  // Sets both values, so a table chosen with table() on one page cannot leak into the next. It
  // appends nothing: a page with no control after it leaves no trace in the vector and gets no tab
  // from pages().
  void page(const char* caption, const char* table) {
    page_ = U(caption);
    table_ = U(table);
  }
  // Switches the table in the middle of a page and leaves the page as it is. The switch lasts
  // until the next table() or page(), so a page that borrows one field from another table has to
  // switch back.
  void table(const char* table) { table_ = U(table); }

  // Every row is made here; the helpers below only fix the kind and the entries. Time and Memo
  // have no helper and call this directly. The flags keep the defaults of Setting unless the
  // caller changes them through the returned reference.
  Setting& add(const char* field, const char* caption, Kind kind, QStringList entries = {}) {
    Setting s;
    s.page = page_;
    s.table = table_;
    s.field = U(field);
    s.caption = U(caption);
    s.kind = kind;
    s.entries = std::move(entries);
    out_.append(s);
    // Returns the copy inside the vector, not the local s, so that a flag set by the caller
    // reaches the table. The next append may move the rows, so use the reference within the same
    // statement and never store it.
    return out_.last();
  }
  Setting& text(const char* field, const char* caption) { return add(field, caption, Kind::Text); }
  Setting& number(const char* field, const char* caption) { return add(field, caption, Kind::Number); }
  Setting& check(const char* field, const char* caption) { return add(field, caption, Kind::Check); }
  // The entries are a single bar-separated literal. A list setting is stored as the text itself
  // and not as its position, so reordering the entries is harmless to saved rows, while rewording
  // one leaves saved rows holding a text that the list no longer offers.
  Setting& list(const char* field, const char* caption, const char* entries) {
    return add(field, caption, Kind::List, split(entries));
  }
  // Here entries carries one item, the name of the table to list, and it is not split. The names
  // in use are Para, Kdv, Depo, Kasa_Turleri and EFatura_Sifir_KDV.
  Setting& lookup(const char* field, const char* caption, const char* listTable) {
    return add(field, caption, Kind::Lookup, {U(listTable)});
  }

 private:
  QVector<Setting>& out_;
  // Both are empty until the first page() call, so a control added before it would get a row with
  // no page and no table.
  QString page_, table_;
};

// The lists' texts.
constexpr const char* kSatisFiyatlari = "Satış Fiyatı1|Satış Fiyatı2|Satış Fiyatı3|Satış Fiyatı4";
// Shared by the sales and the purchase VAT settings, so a change of wording here affects the
// stored values of both fields.
constexpr const char* kDahil = "Dahil|Dahil Değil";
// Shared by four fields: Indirim_T, Masraf_T, Fiyat_Duzenle and Depo_Fiyat.
constexpr const char* kAlisSatis = "Alış Fiyatı|Satış Fiyatı";
constexpr const char* kIzin = "İzin Ver|Uyar|Bana Sor|İzin Verme";
// The search fields are stored as the program's text table names them, not
// as the design-time items ("Ürün Kodu", ..., "Cari Kod", "Cari Ad") read.
constexpr const char* kStokAramaAlani = "Stok Kodu|Stok Grubu|Stok Adı|Barkod";
constexpr const char* kCariAramaAlani = "Müşteri No|Müşteri Adı";

// The order of the calls is the order of the tabs and of the controls on them. Moving a line moves
// its control, and a row marked beside must stay directly after the row it shares, or it attaches
// itself to another one.
void build(QVector<Setting>& all) {
  Builder b(all);

  b.page("Sayfa1", "Sistem");
  b.lookup("Islem_Kur", "İşlem Kuru", "Para");
  b.list("Satis_Fiyat", "Satış Fiyatı", kSatisFiyatlari);
  b.list("Masraf", "Masraf/İndirim", "Değer|%");
  b.check("Satis_Tipi", "Satış Tipi");
  b.check("Alis_Alt", "Alış Uyarısı");
  b.list("Kar_Hesabi", "Kar Hesabı", "Oran|Değer");
  // The line break in a caption splits the label over two lines; it is no part of the field or of
  // what is stored.
  b.list("Kdv_Durum", "Satış Kdv\nDurum", kDahil);
  // Number gives the field's display format and right alignment. Only Barkod, Beden_Artis,
  // Visa_Gun and Visa_Oran use it; other numeric-looking settings, such as the profit rates on
  // Sayfa3, are plain text rows.
  b.number("Barkod", "Barkod");
  b.number("Beden_Artis", "Beden Artışı");
  b.check("Renk_Goster", "Renk Göster");
  b.list("Odeme_Sekli", "Ödeme Şekli", "Nakit|Visa");
  b.lookup("Kdv", "Kdv", "Kdv");
  b.list("Alis_Kdv_Durum", "Alış Kdv\nDurum", kDahil);
  b.check("Son_Alis_Uyg", "Son Alış Fiyatını Uygula");
  b.check("Fatura_Text", "Faturayı Grafik Modda Yazdır");
  // The chooser adds a button next to the edit and does not change the kind: the setting is still
  // a line of text, here a folder path.
  b.text("Fatura_Yol", "Rapor Yolu").chooser = Chooser::Folder;

  b.page("Sayfa2", "Sistem");
  b.number("Visa_Gun", "Visa Gün");
  b.number("Visa_Oran", "Visa Oran");
  b.list("Indirim_T", "İndirim Türü", kAlisSatis);
  b.list("Masraf_T", "Masraf Türü", kAlisSatis);
  b.list("Fiyat_Duzenle", "Fiyat Düzenle", kAlisSatis);
  b.check("Kar_Goster", "Kar Göster");
  b.check("Risk_Izin", "Risk Satış İzni");
  b.text("Banka_Hesap_No", "Banka Hesap \n Numarası").chooser = Chooser::BankAccount;
  b.text("Vade_Opsiyon", "Vade\nOpsyionu");
  b.check("Sifre_Etkin", "Şifre Aktif");
  b.check("Sira_Takip_Et", "Sıra No Takip Et");
  // The colour is kept as its integer value written out as text, which is why the row is Text.
  // Iptal_Fatura and BackGround work the same way.
  b.text("Renk_Kodu", "F.siz Mal Gös").chooser = Chooser::Colour;
  b.text("Faturalandi", "Fiş Türü").chooser = Chooser::Profile;
  b.list("Sifir_Alti", "Eksi Stok", kIzin);
  b.text("Animasyon", "Döviz İçin Web");

  b.page("Sayfa3", "Sistem");
  b.list("Opsiyon_Tur", "Opsiyon Tür", "Gün|Hafta|Ay|Yıl");
  b.check("Opsiyon_Vade_Zamani", "Opsiyon Vade Zamanına Uyg");
  b.check("Rand_Kont", "Randevu Kontrol");
  b.check("Borclulari_Uyar", "Borçluları Uyar");
  // Two beside rows in a row chain onto one line: the currency follows the Borclulari_Uyar box,
  // and the amount follows the currency. The captions are empty because a beside row shows no
  // label.
  b.lookup("Uyari_Doviz", "", "Para").beside = true;
  b.text("Uyari_Tutar", "").beside = true;
  b.check("Seri_No_Goster", "Seri Numarasını Göster");
  b.check("Stok_Benzeri_Bul", "Stok Benzerlerini Bul");
  b.lookup("Depo", "Depo", "Depo");
  b.text("Sat1_Kar", "Satış Fiyatı1 Kar Oranı");
  b.text("Sat2_Kar", "Satış Fiyatı2 Kar Oranı");
  b.text("Sat3_Kar", "Satış Fiyatı3 Kar Oranı");
  b.text("Sat4_Kar", "Satış Fiyatı4 Kar Oranı");
  b.text("Birim", "Birim");
  b.text("Express_Cari_Kod", "Express Kod").readOnly = true;
  b.check("Aciklama_Ekle", "Faturaya Açıklama Ekle");
  // Has its own literal instead of kIzin because it offers only the first three answers, without
  // "İzin Verme".
  b.list("Stok_Kritik", "Kritik Azami", "İzin Ver|Uyar|Bana Sor");
  b.text("Uyari_Gun", "Gün Vade Tanı");

  b.page("Sayfa4", "Sistem");
  b.text("Miktar_Duyar", "Ürün Miktar Duyarlılık");
  b.lookup("Alis_Fiyat_Dov", "Alış İşlem Döviz", "Para");
  b.text("Kritik_Default", "Varsayılan Kritik");
  b.text("Azami_Default", "Varsayılan Azami");
  b.text("Fiyat_Duyar", "Fiyat Duyarlılığı");
  b.text("Duyar_Hane_Sayisi", "Yuvarlama Basamak\nSayısı");
  b.check("Oto_Sip", "Siparişlerde Otomatik İndirim Yap");
  b.check("Sat_Alis_Uyg", "Satış Fiyatını 2. Alış Fiyatıyla Belirle");
  b.check("Personel_Satis", "Aktif Personel Yükümlü");
  b.check("Hemen_Irs", "Alış İşlemlerinde Belge Numarası Zorunlu");
  b.check("Ayni_Zamanli_Sat", "İşlemleri Hemen Hesapla");
  b.check("Tek_Indirim", "Satışlarda Otomatik Tek % İndirim Yap");
  b.check("Fat_Num_Ekle", "Fatura Numarasını Açıklamaya Ekle");
  b.check("Tek_Fatura_Numarasi", "Mükerrer Fatura Numarasına İzin Verme");
  b.check("Ay_Basi_Al", "Vade Zam. Gelecek Ay Başı Yap");
  b.check("Sifir_Kritik_Azami", "Sıfır Değeri Kritik ve Azami İçin Anlamlı");
  b.check("Kar_Hesapla", "Kar Hesapla");
  b.check("Son_Bakiye_Fatura", "Son Bakiyeyi Faturaya Yaz");
  b.check("Cek_Senet_Dahil", "Çek-Snt. Dahil Son Bak. Hesapla");
  b.check("Log_Dosyasi_Tut", "Kullanıcı Log Dosyası Tut");
  b.check("Oto_Fiy_Yapma", "Ürünler İçin Otomatik Fiyat Ayarlama");
  // digitsOnly limits typing to 0-9 and the point, but the row stays Text, so the value is handled
  // as a string and not in a number format.
  b.text("Arama_Karakter", "Stok Aramalardaki Karakter").digitsOnly = true;

  b.page("Sayfa5", "Sistem");
  b.check("Grid_Duzen", "Grid Düzeni");
  b.check("Musteri_Ozel_Fiyat", "Müşteriye Özel Fiyat");
  b.check("Kalan_Goster", "Kalan Mal Ekranı Göster");
  b.check("Alt_Toplam_Hesapma", "İşlemlerde Hemen Toplam Hesaplama");
  b.check("Tah_Ted_Hizli", "Tahsilat ve Tediye İşlemleri Hızlı");
  b.check("Bugun", "Sadece Günün İşlemlerini Aktif Et");
  b.check("Listede_Bugun", "İşlem Listesinde  Bugünkü Kaydı Göster");
  b.check("Cins_Ara_Barkod", "Stok Aramada Barkodu Hemen İşle");
  // Edits the same field as the Kalan_Goster box further up this page. A search by table and field
  // therefore finds two controls, which is what the index n of controlOf() is for.
  b.check("Kalan_Goster", "Aktif Stok İçin Kalan Miktarı Göster");
  b.check("F5_Kayit_Ekle", "F5 Stok Arama Yapılırken Kayıt Ekle");
  b.check("Birden_Fazla_Urun_Ad", "Birden Fazla Ürün Adı Kullanımını Aktif Et");
  b.check("Alter_Column", "Genel İndirimi Otomatik Aktif Et");
  b.check("Barkod_Tek", "Mükerrer Barkod Numarasına İzin Verme");
  b.text("Stok_Uret", "Stok Üret");
  b.check("Cari_Degistir", "İşlemlerde Cari Değişikliği Aktif Etme");
  b.check("Pesinat__Dahil", "Taksitlendirmede Peşinatı Say");
  b.check("Fiyatla_Oynama", "Fiyatları ve Karlılıkları Otomatikleştirme");
  b.lookup("Kasa_Kodu", "Kasa Kodu", "Kasa_Turleri");
  b.check("Siparis_Kontrolu", "Siparişleri Kontrol Et");
  b.check("Depo_Kontrolu", "Depo Kontrolü");
  b.check("Urunlere_Taksit", "Taksitleri Ürüne Göre Belirle");
  b.list("Depo_Fiyat", "Depo Transfer Fiyatı", kAlisSatis);
  b.text("Musteri_Uret", "Cari Kart Üret");
  b.check("Kalan_Urunu_Fis_Ayar", "Kalan Ürünleri Fiş Türüne Göre Ayır");
  b.check("Barkodsuzu_Uyar", "Barkodsuz Ürünlerde Uyar");
  b.check("Cumartesi_Tatil", "Cumartesi Günü Tatil");

  b.page("Sayfa6", "Sistem");
  b.check("Visa_Secenekleri", "Visa Seç. Göster");
  b.text("Garanti_Suresi", "Garanti Süresi");
  b.text("Iptal_Fatura", "İptal Fatura").chooser = Chooser::Colour;
  b.text("Express_Limit", "Express Limit");
  b.text("Yazar_Kasa_Yol", "Yazar Kasa Yol").chooser = Chooser::Folder;
  b.check("Depolari_Goster", "Depoları Göster");
  // A box stores its tick as it stands, with no inversion: ticked writes "True" to Satis_Say,
  // although the caption speaks of skipping the count. Go by the caption and not by the field name
  // when reading such a field; Extra_Goster and Stok_Detay_Goster are worded the same way round.
  b.check("Satis_Say", "Program Açılırken Satışları Sayışı Atla");
  b.check("Alis_Say", "Program Açılırken Alışları Sayışı Atla");
  b.check("Devir_Say", "Program Açılırken Devirleri Sayışı Atla");
  b.list("Stok_Ara_Alan", "Stok Arama Alanı", kStokAramaAlani);
  b.list("Cari_Ara_Alan", "Cari Arama Alanı", kCariAramaAlani);
  b.check("Duzey", "Saat Bilgisini Ekranda Göster");
  b.check("Hsp_Mkn_Gzl", "Hesap Makinesini Göster");
  b.check("Stok_Kodu_Ata", "Stok Kodu Belirle");
  b.text("B_Stk_Grp", "Stok Grubu");
  b.text("B_Stk_Mrk", "Kateg.");
  b.text("B_Stk_Mdl", "Alt Kat.");
  b.check("Oto_Takip", "Siparişlerde Açıklamayı Takip Et");
  b.check("Mal_Adi_Kucuk", "Stoktaki Açıklamayı Evraka Yansıt");
  b.check("Hizli_Fat_Ara", "Hızlı Evrak Arama");
  b.check("Alis_Fyt_Yns", "Alış Fiyatını Satışa Yansıt");
  b.check("Miktar_Tespt", "Miktarı Toplama Göre Belirle");
  b.text("Musteri_Yuzde", "Müşteri Aramadaki Karakter").digitsOnly = true;

  b.page("Sayfa7", "Sistem");
  b.check("Brls_Kdv", "Birleşik Kdv Uygula");
  b.text("Stok_Say_Nok", "Stokları Açılışta Say");
  b.text("BackGround", "Arka Plan Rengi").chooser = Chooser::Colour;
  b.check("Personel_Sart", "Satışta Personel Belirt");
  b.check("Alis_Alti_Yansitma", "Son Alış Fiyatı Küçükse Yansıtma");
  b.text("Makbuz_Adi", "Terazi Modu");
  b.check("Uretim_Mod", "Üretilen Ürünlerde Beraber Hareket Et");
  b.check("Tek_Sip_Denetle", "Evrakları Teklif Modelleriyle Kıyasla");
  b.check("Gaz_Istasyonu", "Gaz İstasyonu");
  b.check("Default_Aciklama_Gelsin", "Evraklara Ek Açıklama Kullan");
  b.check("Gruplama_Fatura", "Faturalandırırken Satırları Grupla");
  b.text("Makine_Adi", "Ana Server Adı");
  b.check("Firma_Bazli_Fiyat_Ayari", "Satışları Alım Firmalarına Göre Ayır");
  b.text("Arsiv_No_Sarti", "Satır Bazlı Arşiv Şartı");
  b.check("Fatura_Pesinat_Yuksek", "Fatura Peşinat Yüksek Olabilir");
  b.check("Satislar_Siparise_Gore", "İşlemleri Siparişe Göre Düzenle");
  b.check("Seri_No_Info_EAN13", "Seri Numarası Barkod EAN 13 Yap");
  b.check("Mefrusatci", "Mefruşat/Perde/M3");
  b.check("Onc_Seri_No_Kont", "Önce Seri Numarasını Kontrol Et");
  b.check("Extra_Goster", "Cari Kart Bilgilerinde Extra Gösterme");
  b.check("Seri_no_Yeni", "Yeni Seri Numarasını Göster");
  b.check("Stok_Detay_Goster", "Stok Formundan Detayı Kaldır");
  // Only the table changes; the next six rows stay on Sayfa7 but edit SistemMuh.
  b.table("SistemMuh");
  // The group text is set on each of the six rows, since a group is a property of the row and not
  // a state of the builder. Using one constant keeps the texts identical, so that they name the
  // same frame.
  const char* const terazi = "TERAZİ BARKOD SİSTEMİ";
  b.text("Barkod_Brk_Kod_Bas", "Barkod").group = U(terazi);
  b.text("Barkod_Brk_Kod_Bit", "Barkod").group = U(terazi);
  b.text("Barkod_Miktar_Bas", "Miktar").group = U(terazi);
  b.text("Barkod_Miktar_Bit", "Miktar").group = U(terazi);
  b.text("Barkod_Miktar_Ond_Bas", "Ondalık").group = U(terazi);
  b.text("Barkod_Miktar_Ond_Bit", "Ondalık").group = U(terazi);
  // Puts each end position beside its start position. The six rows alternate Bas and Bit, so the
  // last five begin with the first Bit: if they sit at indexes 10 to 15, the size is 16 and the
  // loop marks 11, 13 and 15. It counts back from the end of the vector, so it must run straight
  // after these six rows, before another control is added, and the 5 must change if a pair is
  // added or removed.
  for (int i = all.size() - 5; i < all.size(); i += 2) all[i].beside = true;
  // Switches back, otherwise Tks_Gun would be looked for in SistemMuh.
  b.table("Sistem");
  b.text("Tks_Gun", "Taksit Kart Gün Bazlı");

  b.page("Sayfa8", "Ana_Sistem2");
  b.check("Muhasebe_Kullanma", "Cari Borç.-Alacak. Tarih Değişimi");
  b.text("Yuvarla", "Fatura Satır  Yuvarlama");
  b.text("Fiyat_Yuvarla", "Fatura Fiyat Yuvarlama");
  b.check("Siparile_Carilestir", "Siparişle Carileştir");
  b.text("Pos_Version", "Yazarkasa / Pos Versionu");
  b.text("Ana_Makine_Mail", "Ana Makine Mail Adresi");
  b.check("Cari_Giris_Kayit_No", "Cariyi Giriş Sırasına Göre Ayarla");
  // The next two boxes belong to Sistem, although they stand in the middle of a page of
  // Ana_Sistem2 fields. The table() call after them restores Ana_Sistem2 for the rest of the page.
  b.table("Sistem");
  b.check("Tkn_Srv_Snr_Ftr", "Teknik Servisi Faturalandırınca Cariye Yansıt");
  b.check("Muadil_Urun_Var", "Muadil Ürünleri Birbiriyle İlişkilendir");
  b.table("Ana_Sistem2");
  b.check("Islem_Onc_Kontrol", "İşlemler Öncesi Onay Kontrolü İste");
  b.text("Mesaj_Kontrol_Suresi", "Mesaj Kontrol Süresi");
  b.check("Ortalama_Giris_Goster", "Ortalama Girişleri ve Devirleri Ürün Listesinde Görüntüle");
  b.check("Depo_Trasnfer_Filyat_Ort", "Depo Trasnfer Fişinde Ortalama Giriş Fiyatını Uygula");
  b.check("Muhasebe_Isk_Dahil", "Muhasebeleştirirken İsk Dahil Etme");
  b.check("Odemeleri_Muhasebelestirme", "Faturadaki Ödem. Muhasebeleştirme");
  b.check("Muh_Gir_Sira", "Muhasebe Fişi Giriş Sırasına Göre");
  b.check("Irsaliye_Kilitle", "Faturalanmış İrsaliyeleri Kilitle");
  b.check("Miktarli_Muhasebe", "Miktarlı Muhasebe");
  b.text("Servis_Parca_Basla", "Servis Formu");

  b.page("Sayfa9", "Ana_Sistem2");
  b.check("Sifir_Fatura_Ext", "Sıfır Bedelli Faturaları Extre'ye Yansıt");
  b.check("Musteri_Barkodla", "Müşteri Girişlerini Kartla Yap");
  b.check("Gaz_Irsaliye_KVX", "Gaz İşlemlerini Irsaliyeye Göre Ayır");
  b.check("Gaz_Irsaliye_Seri_No", "Gaz İşlemlerini Irsaliye Seri No İşlem Yap");
  b.add("Mesait_Saat_Bas", "Mesai Başlangıç Saati", Kind::Time);
  b.add("Mesait_Saat_Bit", "Mesai Bitiş Saati", Kind::Time);
  b.add("Ogle_Saat_Bas", "Öğle Tatili Başlangıç Saati", Kind::Time);
  b.add("Ogle_Saat_Bit", "Öğle Tatili Bitiş Saati", Kind::Time);
  b.check("Indirim_Marka", "İndirimi Marka'ya Göre Düzenle");
  b.check("Tnm_Srv_Stk_False", "Servis Hizmetlerini Stokta Görüntüleme");
  b.check("Tevkifat_Muh", "Tevkifatı Muhasebeye Yansıt");
  b.check("Fat_Irs_Yansit", "Faturadaki Fiyatı İrsaliyeye Yansıt");

  b.page("Sayfa10", "Ana_Sistem2");
  b.check("Seri_No_Miktarli", "Seri Numalarını Miktarlı Hale Getir");
  b.check("Son_Sip_Ger_Degil", "Sipariş Karşılamada Son Fifo Yöntemi");
  b.check("Hadde", "Hadde İşlemleri");
  b.check("Optik", "Optik");
  b.text("Puan_Orani", "Müşteri Para Puan Oranı");
  b.check("Kalpaz_Barkod", "LOT-Miad-UBB Barkod");
  b.text("Servis_Urun_Kodu", "Servis Ürün Kodu");
  b.check("Ayrintda_Ara", "Ayrıntıllı Arama Aktif");
  b.check("Siparis_Goruntule", "Sipariş Görüntüle");
  b.check("Fat_Irs_Sip_F3", "Fatura, İrsaliye, Sipariş Fr3");
  b.text("E_FAtura_Dosya", "E-Fatura Dosya Adı");
  // The same field as the check box above: both edit it.
  b.list("Kalpaz_Barkod", "E- Fatura Gönderim Şekli", "Mail|Posta|Kargo");
  b.list("E_Fatura_Tipi", "E- Fatura Türü", "TICARIFATURA|TEMELFATURA");
  b.lookup("Sifir_Kdv_Kodu", "E-Fatura KDV Sebebi", "EFatura_Sifir_KDV");

  b.page("Sıra Numaraları", "Baslangic");
  b.text("Fatura_Baslangic", "Faturalı Toptan Satış");
  b.text("Irsaliye_Baslangic", "İrsaliye No");
  b.text("Faturasiz_Num", "Sira No");
  b.text("Fatura_Iade_Bas", "Faturalı Toptan Satış İade");
  b.text("P_Fat_Bas", "Faturalı Perakende Satış");
  b.text("P_Fat_Iade_Bas", "Faturalı Per. Satış İade");
  b.text("A_Fat_Bas", "Faturalı Alış ");
  b.text("A_I_Fat_Bas", "Faturalı Alış İade");
  b.text("Express_Bas", "Express Kasa");
  b.text("Express_Iade_Bas", "Express İade");
  b.check("Stok_Sira", "Stok Sıra");
  // The counter shares the line of its switch. Its caption is still recorded in the row, but a
  // beside row is shown without a label. Musteri and Mus_Sira are paired in the same way.
  b.text("Stok", "Stok Sıra").beside = true;
  b.check("Mus_Sira", "Cari Sıra");
  b.text("Musteri", "Cari Sıra").beside = true;
  b.text("Alinan_Siparis", "Alınan Sipariş");
  b.text("Verilen_Siparis", "Verilen Sipariş");
  b.text("Gelen_Prof", "Alınan Proforma");
  b.text("Verilen_Prof", "Verilen Proforma");
  b.text("Tahsilat_Num", "Tahsilat");
  b.text("Tediye_Num", "Tediye");
  b.text("Banka_Doviz", "Döviz Alım Satım");
  // The counter first, then the switch it sits beside.
  b.text("Portfoy_No", "Portfoy No");
  b.check("Port_No_Kll", "Portfoy No").beside = true;

  b.page("Sıra Numaraları2", "Baslangic");
  b.text("Virman", "Virman No");
  b.text("Barkod_Deger", "Barkod");
  b.text("Mutabakat", "Mutabakat");
  b.text("Ariza_Form_No", "Arıza Form");
  b.text("Evrak_No_X", "Belge No");
  b.text("Satir_Arsiv_No", "Satır Arşiv No");
  b.text("Meslek_Makbuzu", "Serbest Meslek Makbuzu");
  b.text("Cek_Alindi", "Çek Alındı");
  b.text("Uretim_Talep_No", "Üretim Talep No");
  b.text("Uretim_Fis_No", "Üretim Fiş No");
  b.text("Satir_Artir", "Stok Artır");
  b.text("Satir_Azalt", "Stok Azalt");

  // Every row of this page is a check box on Hizli_Satis. The table's carry-over switch S_DEVIR is
  // left out on purpose: it has no box and is reached through kCarryOverSwitch, so code that must
  // cover all switches needs these rows plus that constant.
  b.page("Hızlı Satış", "Hizli_Satis");
  b.check("F_T_S", "Faturalı Toptan Satış");
  b.check("F_T_S_I", "Faturalı Toptan Satış İade");
  b.check("F_P_S", "Faturalı Perakende Satış");
  b.check("F_P_S_I", "Faturalı Perakende Satış İade");
  b.check("F_A_S", "Faturalı Alış");
  b.check("F_A_S_I", "Faturalı Alış İade");
  b.check("F_E_S", "Express Kasa");
  b.check("F_E_S_I", "Express İade");
  b.check("T_S", "Toptan Satış");
  b.check("T_S_I", "Toptan Satış İade");
  b.check("P_S", "Perakende Satış");
  b.check("P_S_I", "Perakende Satış İade");
  b.check("A_S", "Alış");
  b.check("A_S_I", "Alış İade");
  b.check("A_K", "Alın Konsinye");
  b.check("A_K_I", "Alınan İade Konsinye");
  b.check("V_K", "Verilen Konsinye");
  b.check("V_K_I", "Verilen İade Konsinye");
  b.check("A_HED", "Alınan Hediye");
  b.check("V_HED", "Verilen Hediye");
  b.check("S_ART", "Stok Artır");
  b.check("S_AZL", "Stok Azalt");
  b.check("S_FIRE", "Fire");
  b.check("S_SARF", "Sarf");
  b.check("D_TRANS", "Depo Fişi");
  b.check("T_SIP", "Toptan Gelen Sipariş");
  b.check("P_SIP", "Perakende Gelen Sip.");
  b.check("A_SIP", "Verilen Sipariş");
  b.check("T_PROF", "Toptan Gelen Prof.");
  b.check("P_PROF", "Perakende Gelen Prof.");
  b.check("A_PROF", "Verilen Proforma");

  // The doubled ampersand is how Qt shows a single "&" in a tab caption instead of taking it as a
  // shortcut mark. The row keeps the doubled form, so a comparison with this page's name must use
  // it as well.
  b.page("Döviz && Mail Ayarları", "Doviz_Indir");
  b.text("Doviz_Turu", "Aranacak Kelime");
  b.text("Arti_Deger", "Başlama Noktası");
  b.text("Indirilecek_Deger", "Aktarılacak Basamak");
  b.lookup("Aktiracak_Degisken", "Karşılığı Olan Döviz Türü", "Para");
  b.text("Ondalik", "Ondalik");
  // The first five rows edit Doviz_Indir, the mail rows from here on edit Ana_Sistem2. These are
  // company settings; the workstation's own mail account row is a separate record without a
  // control.
  b.table("Ana_Sistem2");
  b.text("Mail_Kullanici_Adi", "Kullanıcı Adı");
  b.text("Mail_Sifre", "Şifre").masked = true;
  b.text("Mail_Hesap_Adi", "Mail Görünen Ad");
  b.text("Mail_SMTP_Adresi", "Host");
  b.text("Mail_Port", "Mail Port");
  b.text("Mail_CC_Mail", "Mail Kopyasının Gideceği Adres");
  b.check("Mail_SSL", "Mail SSL Var");
  b.text("Btn_No", "ID");
  b.text("Firma_Adi", "Mail firma KısaKod");
  b.text("Mail_Sistem_Adresi", "E Mail Kodu");
  b.text("Mail_Servis_Adresi", "Mail Servis Adresi");

  b.page("Açıklamalar", "Ana_Sistem2");
  b.add("Tahsilat_Aciklama", "Tahsilat Açıklaması", Kind::Memo);
  b.add("Tediye_Aciklama", "Tediye Açıklaması", Kind::Memo);
  // The code can come from the chart-of-accounts picker. The eight account rows here and on the
  // next page cover sales and purchases, each with its VAT account, and then the returns of both.
  b.text("Default_Satis_Muh", "Satış Muh. Kodu").chooser = Chooser::Account;
  b.text("Default_Satis_Kdv_Muh", "Satış Kdv. Kodu").chooser = Chooser::Account;
  b.text("Default_Alis_Muh", "Alış Muh. Kodu").chooser = Chooser::Account;
  b.text("Default_Alis_Kdv_Muh", "Alış Kdv. Kodu").chooser = Chooser::Account;

  b.page("Muhasebe İk Kodları", "Ana_Sistem2");
  b.text("Default_Satis_Iade_Muh", "Satış İade Muh. Kodu").chooser = Chooser::Account;
  b.text("Default_Satis_Iade_Kdv_Muh", "Satış İade KDV Muh.").chooser = Chooser::Account;
  b.text("Default_Alis_Iade_Muh", "Alış İade Muh. Kodu").chooser = Chooser::Account;
  b.text("Default_Alis_Iade_Kdv_Muh", "Alış İade KDV Muh.").chooser = Chooser::Account;
}

}  // namespace

// The vector is filled on the first call, and the language guarantees that this happens once even
// if threads arrive together. Callers share one constant table that lives until the program ends,
// so they may keep references and pointers to its rows.
const QVector<Setting>& settings() {
  static const QVector<Setting> all = [] {
    QVector<Setting> v;
    build(v);
    return v;
  }();
  return all;
}

// Takes each caption where it first appears, so the rows themselves decide the tab order and no
// second list has to be kept in step. Two pages with the same caption would come out as one entry.
// The list is built anew on each call.
QStringList pages() {
  QStringList out;
  for (const Setting& s : settings())
    if (!out.contains(s.page)) out << s.page;
  return out;
}

}  // namespace ayarlar
