/*
 * Holds the Turkish texts of the program in two forms: named constants, and a table that balmoText
 * searches by number. The two are not linked: a text that has both a name and a number is written
 * out twice, so a change must be made in both places or callers will see different wordings. Most
 * constants follow the order of the table's numbers, but some have no number, and many numbers
 * have no constant. The texts are fixed in Turkish; no language is chosen here.
 */
#include "data/Balmo_Language.h"

#include <QHash>

// These constants are objects built at program start, so an initialiser at file level in another
// source file can't count on them being ready. balmoText doesn't use them and has no such limit.
// The seven kText constants have no entry in its table and can be reached by name only.
const QString kTextHiddenFields = QStringLiteral("Görünmeyen Alanlar");
const QString kTextGroupingHint = QStringLiteral("Gruplandırmak İstediğiniz Kolunu Buraya Taşıyınız");
const QString kTextToday = QStringLiteral("Bugün");
const QString kTextClear = QStringLiteral("Temizle");
const QString kTextErrorDisplayOff = QStringLiteral("Hata Denetimini Kapat");
const QString kTextChosenCompany = QStringLiteral("Seçili Firma:");
// The leading blank lets a name be put directly in front: "X" + kTextUpdated gives "X Bilgileri
// Güncellendi". Trimming the constant would join the two words.
const QString kTextUpdated = QStringLiteral(" Bilgileri Güncellendi");
// Caption and pattern are separated by a bar, and the pattern stands in the caption's parentheses
// as well. Qt's file dialogs read the pattern from the parentheses and separate filters with ";;",
// so the part after the bar is not in their format. Numbers 1253 and 1254 hold the same two
// filters.
const QString Filtre_Excel = QStringLiteral("Excel Dosyaları (*.XLS)|*.XLS");
const QString Filtre_Html = QStringLiteral("HTML Dosyaları (*.HTM)|*.HTM");

// From here on most constants have a twin in the table, beginning with 61 and 118. The numbers are
// not given beside the constants, so the twin has to be found by its text.
const QString Metin_Semt = QStringLiteral("Semt");
const QString Metin_Stok_Karti = QStringLiteral("Stok Kartı");
// The Tur_ texts are numbers 180 to 182 and 186 to 192. 183 to 185 have no entry, so counting up
// from Tur_Cek runs into null texts: balmoText(183) is null, balmoText(186) is "Mail Order".
const QString Tur_Cek = QStringLiteral("Çek");
const QString Tur_Banka = QStringLiteral("Banka");
const QString Tur_Bankaya_Ver = QStringLiteral("Bankaya Ver");
const QString Tur_Mail_Order = QStringLiteral("Mail Order");
const QString Tur_Senet = QStringLiteral("Senet");
const QString Tur_Cari = QStringLiteral("Cari");
const QString Tur_Nakit = QStringLiteral("Nakit");
const QString Tur_Kasa = QStringLiteral("Kasa");
const QString Tur_Acik_Hesap = QStringLiteral("Açık Hesap");
const QString Tur_Visa = QStringLiteral("Visa");
const QString Metin_Odeme_Sekli = QStringLiteral("Ödeme Şekli");
// These two are also the endings of longer texts: Tur_Cek, a blank and Metin_Alinmasi give "Çek
// Alınması", exactly Islem_Cek_Alinmasi. The longer constants are written out and not built from
// the parts, so changing a part alone would make a joined text differ from its constant.
const QString Metin_Alinmasi = QStringLiteral("Alınması");
const QString Metin_Verilmesi = QStringLiteral("Verilmesi");
// Here the positive text has the lower number: 196 is "Sevk Edildi" and 197 "Sevk Edilmedi".
// Metin_Hayir and Metin_Evet, and Metin_Dahil_Degil and Metin_Dahil, go the other way round, so
// one rule for turning a yes or no into a number does not fit them all.
const QString Metin_Sevk_Edildi = QStringLiteral("Sevk Edildi");
const QString Metin_Sevk_Edilmedi = QStringLiteral("Sevk Edilmedi");
// From 198 to 203 the cheque text has the even number and the note text the odd one after it: 198
// "Çek Alınması", 199 "Senet Alınması", 202 "Çek Ciro Edildi", 203 "Senet Ciro Edildi".
const QString Islem_Cek_Alinmasi = QStringLiteral("Çek Alınması");
const QString Islem_Senet_Alinmasi = QStringLiteral("Senet Alınması");
const QString Islem_Cek_Verilmesi = QStringLiteral("Çek Verilmesi");
const QString Islem_Senet_Verilmesi = QStringLiteral("Senet Verilmesi");
const QString Islem_Cek_Ciro_Edildi = QStringLiteral("Çek Ciro Edildi");
const QString Islem_Senet_Ciro_Edildi = QStringLiteral("Senet Ciro Edildi");
// The order turns round for this pair: 204 is the Senet text and 205 the Çek text. With 206 and
// 207 Çek comes first again, so "cheque number plus one" gives the note text for its neighbours
// but not here.
const QString Islem_Senet_Geri_Verme = QStringLiteral("Senet Geri Verme");
const QString Islem_Cek_Geri_Verme = QStringLiteral("Çek Geri Verme");
const QString Islem_Cek_Verildi = QStringLiteral("Çek Verildi");
const QString Islem_Senet_Verildi = QStringLiteral("Senet Verildi");
// Three cheque texts, 208 to 210, are followed by the three note texts, 211 to 213, in the same
// order. The note text is therefore three numbers on: 209 "Çek Geri Alındı,Portföyde" goes with
// 212 "Senet Geri Alındı,Portföyde".
const QString Islem_Cek_Portfoye_Alindi = QStringLiteral("Çek Portföye Alındı");
// No blank follows the comma, here or in the three other texts ending in ",Portföyde". A
// comparison by text needs exactly this form, so adding a blank for looks would change the value
// and not just its display.
const QString Islem_Cek_Geri_Alindi_Portfoyde = QStringLiteral("Çek Geri Alındı,Portföyde");
const QString Islem_Cek_Iade_Alindi_Portfoyde = QStringLiteral("Çek İade Alındı,Portföyde");
const QString Islem_Senet_Portfoye_Alindi = QStringLiteral("Senet Portföye Alındı");
const QString Islem_Senet_Geri_Alindi_Portfoyde = QStringLiteral("Senet Geri Alındı,Portföyde");
const QString Islem_Senet_Iade_Alindi_Portfoyde = QStringLiteral("Senet İade Alındı,Portföyde");
// The table has no entry for this text, for Islem_Karsiliksiz_Senet or for the two Mail Order
// texts after them. Its nearest entry, 324, is the joint "Karşılıksız Çek-Senet", which is
// Islem_Karsiliksiz_Cek_Senet and equal to neither of the single ones.
const QString Islem_Karsiliksiz_Cek = QStringLiteral("Karşılıksız Çek");
const QString Islem_Karsiliksiz_Senet = QStringLiteral("Karşılıksız Senet");
const QString Islem_Mail_Order_Devir = QStringLiteral("Mail Order Devir");
const QString Islem_Mail_Order_Aktarim = QStringLiteral("Mail Order Aktarım");
const QString Metin_Islem_Turu_Belirleyiniz = QStringLiteral("İşlem Türü Belirleyiniz");
// Captions 227 and 228. cariSec in common/StokRaporKriter.cpp uses Ad and Soyad as column names in
// its own SQL, so rewording these captions doesn't touch that query.
const QString Metin_Ad = QStringLiteral("Ad");
const QString Metin_Soyad = QStringLiteral("Soyad");
// From here to Islem_Gorusme the constants follow numbers 290 to 350 in order. The one number left
// out is 331: 330 is "Para Çek" and 332 "Personel Maaş", so a loop over the range meets one null
// text.
const QString Islem_Gelen_Ariza = QStringLiteral("Gelen Ariza");
const QString Islem_Giden_Ariza_Formu = QStringLiteral("Giden Arıza Formu");
// The six texts beginning with "Faturalı" are 292 to 297, and the same six without that word are
// 298 to 303. Adding six moves from one to the other: 292 "Faturalı Toptan Satış" to 298 "Toptan
// Satış". Within both groups the return follows its sale or purchase directly, so 293 is the
// return of 292.
const QString Islem_Faturali_Toptan_Satis = QStringLiteral("Faturalı Toptan Satış");
const QString Islem_Faturali_Toptan_Satis_Iade = QStringLiteral("Faturalı Toptan Satış İade");
const QString Islem_Faturali_Perakende_Satis = QStringLiteral("Faturalı Perakende Satış");
const QString Islem_Faturali_Perakende_Satis_Iade = QStringLiteral("Faturalı Perakende Satış İade");
const QString Islem_Faturali_Alis = QStringLiteral("Faturalı Alış");
const QString Islem_Faturali_Alis_Iade = QStringLiteral("Faturalı Alış İade");
// This text is the beginning of its own return, "Toptan Satış İade", and is contained in "Faturalı
// Toptan Satış". Tell the kinds apart by comparing the whole text; a startsWith or contains test
// would take a return for a sale.
const QString Islem_Toptan_Satis = QStringLiteral("Toptan Satış");
const QString Islem_Toptan_Satis_Iade = QStringLiteral("Toptan Satış İade");
const QString Islem_Perakende_Satis = QStringLiteral("Perakende Satış");
const QString Islem_Perakende_Satis_Iade = QStringLiteral("Perakende Satış İade");
const QString Islem_Alis = QStringLiteral("Alış");
const QString Islem_Alis_Iade = QStringLiteral("Alış İade");
// The consignment returns are two numbers on, not one: 304 "Alınan Konsinye" has its return at 306
// and 305 "Verilen Konsinye" at 307. The word "İade" stands in the middle here, so a test for a
// text ending in "İade" misses both.
const QString Islem_Alinan_Konsinye = QStringLiteral("Alınan Konsinye");
const QString Islem_Verilen_Konsinye = QStringLiteral("Verilen Konsinye");
const QString Islem_Alinan_Iade_Konsinye = QStringLiteral("Alınan İade Konsinye");
const QString Islem_Verilen_Iade_Konsinye = QStringLiteral("Verilen İade Konsinye");
const QString Islem_Alinan_Hediye = QStringLiteral("Alınan Hediye");
const QString Islem_Verilen_Hediye = QStringLiteral("Verilen Hediye");
const QString Islem_Fire = QStringLiteral("Fire");
const QString Islem_Sarf = QStringLiteral("Sarf");
// Numbers 312 and 313. The return replaces the word "Kasa" and is not added behind it, so the
// return's text can't be made by appending to this one.
const QString Islem_Express_Kasa = QStringLiteral("Express Kasa");
const QString Islem_Express_Iade = QStringLiteral("Express İade");
const QString Islem_Stok_Artir = QStringLiteral("Stok Artır");
const QString Islem_Stok_Azalt = QStringLiteral("Stok Azalt");
const QString Islem_Devir = QStringLiteral("Devir");
const QString Islem_Alinan_Hizmet_Faturasi = QStringLiteral("Alınan Hizmet Faturası");
const QString Islem_Verilen_Hizmet_Faturasi = QStringLiteral("Verilen Hizmet Faturası");
const QString Islem_Tahsilat = QStringLiteral("Tahsilat");
const QString Islem_Tediye = QStringLiteral("Tediye");
const QString Islem_Cari_Borclandir = QStringLiteral("Cari Borçlandır");
const QString Islem_Cari_Alacaklandir = QStringLiteral("Cari Alacaklandır");
const QString Islem_Cek_Senet_Tahsilati = QStringLiteral("Çek-Senet Tahsilatı");
// Covers cheques and notes in one text, number 324. It begins with the whole of
// Islem_Karsiliksiz_Cek, so a startsWith test on that constant accepts this one as well.
const QString Islem_Karsiliksiz_Cek_Senet = QStringLiteral("Karşılıksız Çek-Senet");
const QString Islem_Cek_Senet_Odeme = QStringLiteral("Çek-Senet Ödeme");
const QString Islem_Gelen_Havale = QStringLiteral("Gelen Havale");
const QString Islem_Giden_Havale = QStringLiteral("Giden Havale");
const QString Islem_Para_Yatir = QStringLiteral("Para Yatır");
const QString Islem_Virman = QStringLiteral("Virman");
const QString Islem_Para_Cek = QStringLiteral("Para Çek");
const QString Islem_Personel_Maas = QStringLiteral("Personel Maaş");
const QString Islem_Genel_Giderler = QStringLiteral("Genel Giderler");
// This text and the next one come back below with the ending _2, in reverse order: "Banka Açılış
// Fişi" is 334 and 339, "Banka Faiz Gelirleri" 335 and 338. The texts are equal letter for letter,
// so code that has only the text can't tell which of the two was meant; only the number or the
// constant's name keeps them apart.
const QString Islem_Banka_Acilis_Fisi = QStringLiteral("Banka Açılış Fişi");
const QString Islem_Banka_Faiz_Gelirleri = QStringLiteral("Banka Faiz Gelirleri");
const QString Islem_Bankadan_Para_Odeme = QStringLiteral("Bankadan Para Ödeme");
const QString Islem_Cekin_Odenmesi = QStringLiteral("Çekin Ödenmesi");
const QString Islem_Banka_Faiz_Gelirleri_2 = QStringLiteral("Banka Faiz Gelirleri");
const QString Islem_Banka_Acilis_Fisi_2 = QStringLiteral("Banka Açılış Fişi");
const QString Islem_Bankadan_Doviz_Alim_Satim = QStringLiteral("Bankadan Döviz Alım Satım");
// The three orders, 341 to 343, and the three proforma invoices, 347 to 349, stand in the same
// order, six numbers apart: 342 "Perakende Gelen Sipariş" goes with 348 "Perakende Gelen Proforma
// Fatura". The three texts between them belong to neither group.
const QString Islem_Toptan_Gelen_Siparis = QStringLiteral("Toptan Gelen Sipariş");
const QString Islem_Perakende_Gelen_Siparis = QStringLiteral("Perakende Gelen Sipariş");
const QString Islem_Verilen_Siparis = QStringLiteral("Verilen Sipariş");
const QString Islem_Reyona_Ekle = QStringLiteral("Reyona Ekle");
const QString Islem_Reyondan_Kaldir = QStringLiteral("Reyondan Kaldır");
const QString Islem_Depo_Fisi = QStringLiteral("Depo Fişi");
const QString Islem_Toptan_Gelen_Proforma_Fatura = QStringLiteral("Toptan Gelen Proforma Fatura");
const QString Islem_Perakende_Gelen_Proforma_Fatura = QStringLiteral("Perakende Gelen Proforma Fatura");
const QString Islem_Verilen_Proforma_Fatura = QStringLiteral("Verilen Proforma Fatura");
const QString Islem_Gorusme = QStringLiteral("Görüşme");
const QString Metin_Kasa_Kodu = QStringLiteral("Kasa Kodu");
const QString Metin_Urun_Grubu = QStringLiteral("Ürün Grubu");
// Number 458, far from the other units of time: Metin_Ay is 1199, Metin_Gun 1262 and Metin_Hafta
// 1263. A choice of unit has to name each one, as no step leads from one number to the next.
const QString Metin_Yil = QStringLiteral("Yıl");
const QString Metin_Pesin_Ekran = QStringLiteral("Peşin Ekran");
const QString Metin_Net_Pesin = QStringLiteral("Net Peşin");
const QString Metin_Pesin_Degil = QStringLiteral("Peşin Değil");
const QString Metin_Kdv_Ekle = QStringLiteral("Kdv Ekle");
// Begins with "Bu Yüzden" and so needs the reason in front of it. Unlike Mesaj_Barkodu_Bulunamadi
// it has no leading blank: whoever joins the two must add a blank or a line break.
const QString Mesaj_Islem_Yapamazsiniz = QStringLiteral("Bu Yüzden İşlem Yapamazsınız...!");
const QString Metin_Kullanilan_Kayit = QStringLiteral("Kullanılan Kayıt");
// Expects the barcode directly in front: "123" with this text gives "123 Barkodu Bulunamadı...!".
// The blank is part of the constant and of entry 678, so the caller adds none.
const QString Mesaj_Barkodu_Bulunamadi = QStringLiteral(" Barkodu Bulunamadı...!");
const QString Metin_Barkodu_Bulunamayan_Urun = QStringLiteral("Barkodu Bulunamayan Ürün");
const QString Metin_Olmayan_Stok = QStringLiteral("Olmayan Stok");
// The stock code goes in front, as the leading blank shows. The text ends in a question, so the
// box showing it has to offer an answer and not only an OK.
const QString Mesaj_Mal_Kodu_Yok_Eklensin_Mi = QStringLiteral(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?");
const QString Mesaj_Stok_Kodu_Belirtin = QStringLiteral("Stok Kodu Belirtmeden İşlem Yapmazsınız...!");
const QString Mesaj_Islem_Kur_Tablosunu_Kontrol = QStringLiteral("İşlem Kur Tablosunu Lütfen Kontrol Ediniz...!");
const QString Metin_Kayit_Girisi = QStringLiteral("Kayıt Girişi");
const QString Metin_Seri_No = QStringLiteral("Seri No");
// Asks about the current record alone, number 786. The table also has 684, which asks about
// deleting the record with all its related records; it has no constant, so code that deletes those
// too must fetch its question by number.
const QString Mesaj_Aktif_Kaydi_Sil = QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?");
// The same text stands under 172 and 788. A change to the wording has to reach this constant and
// both entries to show everywhere.
const QString Metin_Kayit_Sil = QStringLiteral("Kayıt Sil");
// The item goes in front: "X" with this text gives "X Malını Silmek İstediğinize Eminmisiniz...?".
// Shown alone it would start with a blank and name no item.
const QString Mesaj_Mali_Sil = QStringLiteral(" Malını Silmek İstediğinize Eminmisiniz...?");
const QString Mesaj_Kur_Bulunamadi = QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!");
const QString Metin_Kur_Giris_Hatasi = QStringLiteral("Kur Giriş Hatası");
const QString Mesaj_Iptal_Faturada_Degisiklik = QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");
const QString Metin_Iptal_Fatura = QStringLiteral("İptal Fatura");
const QString Mesaj_Stok_Ve_Cari_Etkilenir = QStringLiteral("Stok ve Cari deki Bütün Kayıtları Etkileyecek Bir İşlem yapıyorsunuz...!");
// Close to Mesaj_Aktif_Degisiklikleri_Kaydet below but a separate text: this one is 805, followed
// by the heading "Kayıt Değişikliği" at 806; the other is 863, followed by "Değişiklik" at 864.
// Changing one question leaves the other as it is.
const QString Mesaj_Degisiklikleri_Kaydet = QStringLiteral("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?");
const QString Metin_Kayit_Degisikligi = QStringLiteral("Kayıt Değişikliği");
const QString Metin_Kontrol = QStringLiteral("Kontrol");
const QString Mesaj_Kayit_Sistemini_Kontrol = QStringLiteral("Lütfen Kayıt Sisteminizi Kontrol Ediniz...!");
// The table holds this text twice, as 813 after the request to check the record system and as 849
// after the one to look over the last record. The second request, 848, has no constant.
const QString Metin_Kayit_Sistemi = QStringLiteral("Kayıt Sistemi");
// From here to Metin_Fiyat_Belirtim_Hatasi the messages have the even numbers 834 to 842 and the
// short heading of each the odd number after it: 840 asks for a correct quantity and 841 is
// "Miktar Belirtim Hatası". Keep the two together when a pair is moved or added, so that number
// plus one still finds the heading.
const QString Mesaj_Kalan_Eksiye_Dusuyor = QStringLiteral("Kalan Eksi Değerin Altına Düşüyor Lütfen Kontrol Ediniz...!");
const QString Metin_Eksi_Deger = QStringLiteral("Eksi Değer");
const QString Mesaj_Urun_Kodu_Belirtin = QStringLiteral("Ürün Kodu Belirtmeden İşlem Yapamazsınız...!");
const QString Metin_Urun_Belirtim_Hatasi = QStringLiteral("Ürün Belirtim Hatası");
const QString Mesaj_Birim_Belirtin = QStringLiteral("Birim Belirtmeden İşlem Yapamazsınız...!");
const QString Metin_Birim_Belirtim_Hatasi = QStringLiteral("Birim Belirtim Hatası");
const QString Mesaj_Miktar_Belirtin = QStringLiteral("Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!");
const QString Metin_Miktar_Belirtim_Hatasi = QStringLiteral("Miktar Belirtim Hatası");
const QString Mesaj_Fiyat_Belirtin = QStringLiteral("Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!");
const QString Metin_Fiyat_Belirtim_Hatasi = QStringLiteral("Fiyat Belirtim Hatası");
const QString Mesaj_Yetersiz_Veri_Girisi = QStringLiteral("Yapılan Değikliklerin Kaydedilmesi İçin Yeterince Veri Girişi Yapılmamış");
const QString Metin_Degisiklik_Kaydi = QStringLiteral("Değişiklik Kaydı");
const QString Mesaj_Aktif_Degisiklikleri_Kaydet = QStringLiteral("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?");
const QString Metin_Degisiklik = QStringLiteral("Değişiklik");
const QString Mesaj_Girilen_Kaydi_Kontrol = QStringLiteral("Girilen Kaydı Lütfen Kontrol Ediniz...!");
const QString Metin_Birim = QStringLiteral("Birim");
// No has the lower number: 1060 is "Hayır" and 1061 "Evet". Adding a flag of 0 or 1 to 1060 gives
// the right word, while starting from "Evet" would run on to 1062, "Türü".
const QString Metin_Hayir = QStringLiteral("Hayır");
const QString Metin_Evet = QStringLiteral("Evet");
// These three begin with a blank so that the paper they speak of can be put in front: Tur_Cek with
// this text gives "Çek Bankadan Tahsil Edildi". Their numbers, 1273 to 1275, are far above those
// of their neighbours here.
const QString Islem_Bankadan_Tahsil_Edildi = QStringLiteral(" Bankadan Tahsil Edildi");
const QString Islem_Bankaya_Verildi = QStringLiteral(" Bankaya Verildi");
const QString Islem_Kasadan_Tahsil_Edildi = QStringLiteral(" Kasadan Tahsil Edildi");
// This text, the two on the cheque's costs and Metin_Odeme_Turu have no entry in the table. Code
// that works with numbers can't show them until one is added.
const QString Islem_Cek_Senet_Masrafi = QStringLiteral("Çek-Senet Masrafının İşlenmesi");
const QString Metin_Cek_Masrafi_Bankadan = QStringLiteral("Çek Masrafının Banka dan Ödenmesi");
const QString Metin_Cek_Masrafi_Kasadan = QStringLiteral("Çek Masrafının Kasa dan Ödenmesi");
const QString Metin_Odeme_Turu = QStringLiteral("Ödeme Türü");
const QString Metin_Turu = QStringLiteral("Türü");
// data/Analiz.cpp writes the same word, from a literal of its own, into ilk_Deger_Tip and
// Son_Deger_Tip of a new record. Rewording this constant changes neither those values nor entry
// 1063.
const QString Metin_Deger = QStringLiteral("Değer");
const QString Metin_Hepsi = QStringLiteral("Hepsi");
// Stock code, name and group are 1070 to 1072, and the matching service texts, Metin_Hizmet_Kodu
// to Metin_Hizmet_Grubu, are 1091 to 1093. The distance is 21 for all three: 1071 "Stok Adı" goes
// with 1092 "Hizmet Adı".
const QString Metin_Stok_Kodu = QStringLiteral("Stok Kodu");
const QString Metin_Stok_Adi = QStringLiteral("Stok Adı");
const QString Metin_Stok_Grubu = QStringLiteral("Stok Grubu");
const QString Metin_Marka = QStringLiteral("Marka");
const QString Metin_Model = QStringLiteral("Model");
const QString Metin_Urun_Adi_Ara = QStringLiteral("Ürün Adı Ara");
// depoListesi, stokGrubuListesi and markaListesi in common/StokRaporKriter.cpp write "Depo Ara",
// "Depo", "Grup Ara", "Stok Grubu" and "Marka" as literals. A new wording here doesn't reach the
// report pickers.
const QString Metin_Depo_Ara = QStringLiteral("Depo Ara");
const QString Metin_Depo = QStringLiteral("Depo");
const QString Metin_Grup_Ara = QStringLiteral("Grup Ara");
const QString Metin_Hizmet = QStringLiteral("Hizmet");
const QString Metin_Hizmet_Kodu = QStringLiteral("Hizmet Kodu");
const QString Metin_Hizmet_Adi = QStringLiteral("Hizmet Adı");
const QString Metin_Hizmet_Grubu = QStringLiteral("Hizmet Grubu");
const QString Metin_Musteri = QStringLiteral("Müşteri");
const QString Metin_Fis = QStringLiteral("Fiş");
// Ends with the whole of Metin_Fatura, so a search for "Fatura" inside a text finds both kinds.
// Compare the full text to tell 1102 from 1103.
const QString Metin_Irsaliyeli_Fatura = QStringLiteral("İrsaliyeli Fatura");
const QString Metin_Fatura = QStringLiteral("Fatura");
const QString Metin_Satis = QStringLiteral("Satış");
const QString Metin_Onemsiz = QStringLiteral("Önemsiz");
// The purchase prices run backwards and the sale prices forwards. Purchase price n is number 1119
// - n: price 1 is 1118 and price 2 is 1117. Sale price n is 1118 + n: price 1 is 1119 and price 4
// is 1122. A shared formula would swap the two purchase prices. The digit follows "Fiyatı" without
// a blank.
const QString Metin_Alis_Fiyati2 = QStringLiteral("Alış Fiyatı2");
const QString Metin_Alis_Fiyati1 = QStringLiteral("Alış Fiyatı1");
const QString Metin_Satis_Fiyati1 = QStringLiteral("Satış Fiyatı1");
const QString Metin_Satis_Fiyati2 = QStringLiteral("Satış Fiyatı2");
const QString Metin_Satis_Fiyati3 = QStringLiteral("Satış Fiyatı3");
const QString Metin_Satis_Fiyati4 = QStringLiteral("Satış Fiyatı4");
// The same words without a digit, numbers 1124 and 1125. Each is the beginning of its numbered
// texts, so a startsWith test on "Satış Fiyatı" accepts "Satış Fiyatı3" too.
const QString Metin_Alis_Fiyati = QStringLiteral("Alış Fiyatı");
const QString Metin_Satis_Fiyati = QStringLiteral("Satış Fiyatı");
const QString Metin_Stok_Hareketi = QStringLiteral("Stok Hareketi");
const QString Metin_Depo_Hareketi = QStringLiteral("Depo Hareketi");
const QString Metin_Grup_Hareketi = QStringLiteral("Grup Hareketi");
const QString Metin_Fiyat = QStringLiteral("Fiyat");
const QString Metin_Reyon = QStringLiteral("Reyon");
const QString Metin_Reyon_Ara = QStringLiteral("Reyon Ara");
const QString Metin_Tarih = QStringLiteral("Tarih");
const QString Metin_Evrak_Dokum = QStringLiteral("Evrak Döküm");
const QString Metin_Evrak_Adi = QStringLiteral("Evrak Adı");
const QString Metin_Vade_Tarihi = QStringLiteral("Vade Tarihi");
const QString Metin_Ay = QStringLiteral("Ay");
// Number 1223 stands among related choices that have no constant: 1222 is "Bana Sor" and 1225
// "Uyar". 1224 has no entry, so a list filled from 1222 to 1225 would get an empty line.
const QString Metin_Izin_Verme = QStringLiteral("İzin Verme");
// The negative comes first, 1231 before 1232. "Dahil" is also the beginning of "Dahil Değil" and
// the end of "Kdv Dahil", so only a comparison of the whole text separates the three.
const QString Metin_Dahil_Degil = QStringLiteral("Dahil Değil");
const QString Metin_Dahil = QStringLiteral("Dahil");
const QString Metin_Kdv_Dahil = QStringLiteral("Kdv Dahil");
const QString Metin_Doviz = QStringLiteral("Döviz");
const QString Mesaj_Dosya_Ismi_Yaziniz = QStringLiteral("Lütfen Bir Dosya İsmi Yazınız");
// QString::toUpper follows no locale and turns "Giriş" into "GIRIŞ" with a dotless I. A Turkish
// capital form, "GİRİŞ", needs toUpper of a Turkish QLocale. The same holds for the other texts
// here that contain a small i.
const QString Metin_Giris = QStringLiteral("Giriş");
const QString Metin_Cikis = QStringLiteral("Çıkış");
const QString Metin_Gun = QStringLiteral("Gün");
const QString Metin_Hafta = QStringLiteral("Hafta");
const QString Metin_Personel = QStringLiteral("Personel");

// Finds the text of a number; the numbers are fixed keys and not positions, so new texts can fill
// gaps without moving others. 0 to 11 hold two sets of button captions with different keys: "Yeni"
// is F8 at 0 but Ins at 7, "Değiştir" F7 at 2 but F3 at 9, "Sil" Ctrl+F10 at 3 but F10 at 10. The
// key is only part of the caption; nothing here binds it, so a window must take the set that
// matches its own shortcuts.
QString balmoText(int no) {
  // Built once, on the first call, and kept until the program ends; C++ makes that first building
  // run once even when threads call together. Being const, it is only read afterwards. A key holds
  // one text, so a number must not be entered twice, while equal texts under different numbers,
  // such as 1 and 8, are fine.
  static const QHash<int, QString> table = {
      {0, QStringLiteral("Yeni (F8)")},
      {1, QStringLiteral("Kaydet (F2)")},
      {2, QStringLiteral("Değiştir (F7)")},
      {3, QStringLiteral("Sil (Ctrl+F10)")},
      {4, QStringLiteral("İptal (Esc)")},
      {5, QStringLiteral("Kapat (Esc)")},
      {6, QStringLiteral("Yazdır")},
      {7, QStringLiteral("Yeni (Ins)")},
      {8, QStringLiteral("Kaydet (F2)")},
      {9, QStringLiteral("Değiştir (F3)")},
      {10, QStringLiteral("Sil (F10)")},
      {11, QStringLiteral("İptal (Esc)")},
      {61, QStringLiteral("Semt")},
      {118, QStringLiteral("Stok Kartı")},
      {169, QStringLiteral("Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!")},
      {170, QStringLiteral("Bilgi Doğrulaması")},
      {171, QStringLiteral("Stok İndirim Kalemini Silmek İstediğinize Eminmisiniz...?")},
      {172, QStringLiteral("Kayıt Sil")},
      {174, QStringLiteral("Kullanılan Stok")},
      {179, QStringLiteral("Kullanılan Barkod")},
      {180, QStringLiteral("Çek")},
      {181, QStringLiteral("Banka")},
      {182, QStringLiteral("Bankaya Ver")},
      {186, QStringLiteral("Mail Order")},
      {187, QStringLiteral("Senet")},
      {188, QStringLiteral("Cari")},
      {189, QStringLiteral("Nakit")},
      {190, QStringLiteral("Kasa")},
      {191, QStringLiteral("Açık Hesap")},
      {192, QStringLiteral("Visa")},
      {193, QStringLiteral("Ödeme Şekli")},
      {194, QStringLiteral("Alınması")},
      {195, QStringLiteral("Verilmesi")},
      {196, QStringLiteral("Sevk Edildi")},
      {197, QStringLiteral("Sevk Edilmedi")},
      {198, QStringLiteral("Çek Alınması")},
      {199, QStringLiteral("Senet Alınması")},
      {200, QStringLiteral("Çek Verilmesi")},
      {201, QStringLiteral("Senet Verilmesi")},
      {202, QStringLiteral("Çek Ciro Edildi")},
      {203, QStringLiteral("Senet Ciro Edildi")},
      {204, QStringLiteral("Senet Geri Verme")},
      {205, QStringLiteral("Çek Geri Verme")},
      {206, QStringLiteral("Çek Verildi")},
      {207, QStringLiteral("Senet Verildi")},
      {208, QStringLiteral("Çek Portföye Alındı")},
      {209, QStringLiteral("Çek Geri Alındı,Portföyde")},
      {210, QStringLiteral("Çek İade Alındı,Portföyde")},
      {211, QStringLiteral("Senet Portföye Alındı")},
      {212, QStringLiteral("Senet Geri Alındı,Portföyde")},
      {213, QStringLiteral("Senet İade Alındı,Portföyde")},
      {214, QStringLiteral("İşlem Türü Belirleyiniz")},
      {216, QStringLiteral(" Cinsinden")},
      {227, QStringLiteral("Ad")},
      {228, QStringLiteral("Soyad")},
      {290, QStringLiteral("Gelen Ariza")},
      {291, QStringLiteral("Giden Arıza Formu")},
      {292, QStringLiteral("Faturalı Toptan Satış")},
      {293, QStringLiteral("Faturalı Toptan Satış İade")},
      {294, QStringLiteral("Faturalı Perakende Satış")},
      {295, QStringLiteral("Faturalı Perakende Satış İade")},
      {296, QStringLiteral("Faturalı Alış")},
      {297, QStringLiteral("Faturalı Alış İade")},
      {298, QStringLiteral("Toptan Satış")},
      {299, QStringLiteral("Toptan Satış İade")},
      {300, QStringLiteral("Perakende Satış")},
      {301, QStringLiteral("Perakende Satış İade")},
      {302, QStringLiteral("Alış")},
      {303, QStringLiteral("Alış İade")},
      {304, QStringLiteral("Alınan Konsinye")},
      {305, QStringLiteral("Verilen Konsinye")},
      {306, QStringLiteral("Alınan İade Konsinye")},
      {307, QStringLiteral("Verilen İade Konsinye")},
      {308, QStringLiteral("Alınan Hediye")},
      {309, QStringLiteral("Verilen Hediye")},
      {310, QStringLiteral("Fire")},
      {311, QStringLiteral("Sarf")},
      {312, QStringLiteral("Express Kasa")},
      {313, QStringLiteral("Express İade")},
      {314, QStringLiteral("Stok Artır")},
      {315, QStringLiteral("Stok Azalt")},
      {316, QStringLiteral("Devir")},
      {317, QStringLiteral("Alınan Hizmet Faturası")},
      {318, QStringLiteral("Verilen Hizmet Faturası")},
      {319, QStringLiteral("Tahsilat")},
      {320, QStringLiteral("Tediye")},
      {321, QStringLiteral("Cari Borçlandır")},
      {322, QStringLiteral("Cari Alacaklandır")},
      {323, QStringLiteral("Çek-Senet Tahsilatı")},
      {324, QStringLiteral("Karşılıksız Çek-Senet")},
      {325, QStringLiteral("Çek-Senet Ödeme")},
      {326, QStringLiteral("Gelen Havale")},
      {327, QStringLiteral("Giden Havale")},
      {328, QStringLiteral("Para Yatır")},
      {329, QStringLiteral("Virman")},
      {330, QStringLiteral("Para Çek")},
      {332, QStringLiteral("Personel Maaş")},
      {333, QStringLiteral("Genel Giderler")},
      {334, QStringLiteral("Banka Açılış Fişi")},
      {335, QStringLiteral("Banka Faiz Gelirleri")},
      {336, QStringLiteral("Bankadan Para Ödeme")},
      {337, QStringLiteral("Çekin Ödenmesi")},
      {338, QStringLiteral("Banka Faiz Gelirleri")},
      {339, QStringLiteral("Banka Açılış Fişi")},
      {340, QStringLiteral("Bankadan Döviz Alım Satım")},
      {341, QStringLiteral("Toptan Gelen Sipariş")},
      {342, QStringLiteral("Perakende Gelen Sipariş")},
      {343, QStringLiteral("Verilen Sipariş")},
      {344, QStringLiteral("Reyona Ekle")},
      {345, QStringLiteral("Reyondan Kaldır")},
      {346, QStringLiteral("Depo Fişi")},
      {347, QStringLiteral("Toptan Gelen Proforma Fatura")},
      {348, QStringLiteral("Perakende Gelen Proforma Fatura")},
      {349, QStringLiteral("Verilen Proforma Fatura")},
      {350, QStringLiteral("Görüşme")},
      {395, QStringLiteral("BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR")},
      {427, QStringLiteral("Kasa Kodu")},
      {430, QStringLiteral("Ürün Tara")},
      {439, QStringLiteral("Ürün Grubu")},
      {458, QStringLiteral("Yıl")},
      {460, QStringLiteral("Peşin Ekran")},
      {461, QStringLiteral("Net Peşin")},
      {462, QStringLiteral("Peşin Değil")},
      {463, QStringLiteral("Kdv Ekle")},
      {524, QStringLiteral("Virman İşlemi")},
      {658, QStringLiteral("İşlem Yapılırken Bir Sorunla Karşılaşıldı...!")},
      {659, QStringLiteral("İŞLEM SONUCU")},
      {672, QStringLiteral("Bu Yüzden İşlem Yapamazsınız...!")},
      {673, QStringLiteral("Kullanılan Kayıt")},
      {676, QStringLiteral("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!")},
      {677, QStringLiteral("Faturalı Kayıt")},
      {678, QStringLiteral(" Barkodu Bulunamadı...!")},
      {679, QStringLiteral("Barkodu Bulunamayan Ürün")},
      {680, QStringLiteral("Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!")},
      {681, QStringLiteral("Bağlantı Problemi")},
      {684, QStringLiteral("Aktif Kaydı Tüm İlgili Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?")},
      {696, QStringLiteral("Olmayan Stok")},
      {697, QStringLiteral(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?")},
      {707, QStringLiteral("Stok Kodu Belirtmeden İşlem Yapmazsınız...!")},
      {728, QStringLiteral("İşlem Kur Tablosunu Lütfen Kontrol Ediniz...!")},
      {740, QStringLiteral("Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!")},
      {741, QStringLiteral("Kayıt Girişi")},
      {775, QStringLiteral("Belirtilen Müşteri Bulunamadı")},
      {776, QStringLiteral("Kayıt Hatası")},
      {783, QStringLiteral("Seri No")},
      {784, QStringLiteral("Bu Stok un Seri Kodundaki Mallarında İşlem Yapılmıştır...!")},
      {786, QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")},
      {788, QStringLiteral("Kayıt Sil")},
      {789, QStringLiteral(" Malını Silmek İstediğinize Eminmisiniz...?")},
      {790, QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!")},
      {791, QStringLiteral("Kur Giriş Hatası")},
      {794, QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!")},
      {795, QStringLiteral("İptal Fatura")},
      {800, QStringLiteral("Stok ve Cari deki Bütün Kayıtları Etkileyecek Bir İşlem yapıyorsunuz...!")},
      {801, QStringLiteral("Belirtilen Barkod Başka Bir Ürün İçin Kullanılmış Lütfen Değiştiriniz...!")},
      {805, QStringLiteral("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?")},
      {806, QStringLiteral("Kayıt Değişikliği")},
      {808, QStringLiteral("Satis_Alt Tablosunu Lütfen Kontrol Ediniz...!")},
      {809, QStringLiteral("Kontrol")},
      {812, QStringLiteral("Lütfen Kayıt Sisteminizi Kontrol Ediniz...!")},
      {813, QStringLiteral("Kayıt Sistemi")},
      {834, QStringLiteral("Kalan Eksi Değerin Altına Düşüyor Lütfen Kontrol Ediniz...!")},
      {835, QStringLiteral("Eksi Değer")},
      {836, QStringLiteral("Ürün Kodu Belirtmeden İşlem Yapamazsınız...!")},
      {837, QStringLiteral("Ürün Belirtim Hatası")},
      {838, QStringLiteral("Birim Belirtmeden İşlem Yapamazsınız...!")},
      {839, QStringLiteral("Birim Belirtim Hatası")},
      {840, QStringLiteral("Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!")},
      {841, QStringLiteral("Miktar Belirtim Hatası")},
      {842, QStringLiteral("Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!")},
      {843, QStringLiteral("Fiyat Belirtim Hatası")},
      {848, QStringLiteral("Lütfen Son Kaydınızı Gözden Geçiriniz...!")},
      {849, QStringLiteral("Kayıt Sistemi")},
      {861, QStringLiteral("Yapılan Değikliklerin Kaydedilmesi İçin Yeterince Veri Girişi Yapılmamış")},
      {862, QStringLiteral("Değişiklik Kaydı")},
      {863, QStringLiteral("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?")},
      {864, QStringLiteral("Değişiklik")},
      {868, QStringLiteral("Döviz Bilgisi Alınıyor.................!")},
      {869, QStringLiteral("Döviz Bilgisi")},
      {872, QStringLiteral("Döviz Bilgisi Alınma İşlemi Tamamlandı.!")},
      {873, QStringLiteral("Döviz Bilgisi")},
      {889, QStringLiteral("Girilen Kaydı Lütfen Kontrol Ediniz...!")},
      {908, QStringLiteral("Ürün İsim Kontrolü")},
      {989, QStringLiteral("Birim")},
      {1060, QStringLiteral("Hayır")},
      {1061, QStringLiteral("Evet")},
      {1062, QStringLiteral("Türü")},
      {1063, QStringLiteral("Değer")},
      {1065, QStringLiteral("Hepsi")},
      {1070, QStringLiteral("Stok Kodu")},
      {1071, QStringLiteral("Stok Adı")},
      {1072, QStringLiteral("Stok Grubu")},
      {1073, QStringLiteral("Barkod")},
      {1074, QStringLiteral("Marka")},
      {1075, QStringLiteral("Model")},
      {1084, QStringLiteral("Ürün Adı Ara")},
      {1085, QStringLiteral("Depo Ara")},
      {1086, QStringLiteral("Depo")},
      {1087, QStringLiteral("Grup Ara")},
      {1088, QStringLiteral("Müşteri No")},
      {1089, QStringLiteral("Müşteri Adı")},
      {1090, QStringLiteral("Hizmet")},
      {1091, QStringLiteral("Hizmet Kodu")},
      {1092, QStringLiteral("Hizmet Adı")},
      {1093, QStringLiteral("Hizmet Grubu")},
      {1099, QStringLiteral("Müşteri")},
      {1100, QStringLiteral("Fiş")},
      {1102, QStringLiteral("İrsaliyeli Fatura")},
      {1103, QStringLiteral("Fatura")},
      {1104, QStringLiteral("Satış")},
      {1105, QStringLiteral("Fatura Tarihi")},
      {1108, QStringLiteral("Önemsiz")},
      {1110, QStringLiteral("Kdv Oran")},
      {1111, QStringLiteral("Kdv Oran Ara")},
      {1115, QStringLiteral("Sevk Tarihi")},
      {1117, QStringLiteral("Alış Fiyatı2")},
      {1118, QStringLiteral("Alış Fiyatı1")},
      {1119, QStringLiteral("Satış Fiyatı1")},
      {1120, QStringLiteral("Satış Fiyatı2")},
      {1121, QStringLiteral("Satış Fiyatı3")},
      {1122, QStringLiteral("Satış Fiyatı4")},
      {1123, QStringLiteral("Oran")},
      {1124, QStringLiteral("Alış Fiyatı")},
      {1125, QStringLiteral("Satış Fiyatı")},
      {1127, QStringLiteral("Stok Hareketi")},
      {1134, QStringLiteral("Döviz Alım Satım İşlemi")},
      {1135, QStringLiteral("Depo Hareketi")},
      {1137, QStringLiteral("Tahsilat İşlemi")},
      {1138, QStringLiteral("Ödeme İşlemi")},
      {1139, QStringLiteral("Bankadan Para Çekme")},
      {1140, QStringLiteral("Grup Hareketi")},
      {1141, QStringLiteral("Personel Maaşı")},
      {1157, QStringLiteral("Fiyat")},
      {1162, QStringLiteral("Reyon")},
      {1163, QStringLiteral("Reyon Ara")},
      {1167, QStringLiteral("Tarih")},
      {1168, QStringLiteral("Evrak Döküm")},
      {1169, QStringLiteral("Evrak Adı")},
      {1197, QStringLiteral("Vade Tarihi")},
      {1199, QStringLiteral("Ay")},
      {1221, QStringLiteral("Açıklama")},
      {1222, QStringLiteral("Bana Sor")},
      {1223, QStringLiteral("İzin Verme")},
      {1225, QStringLiteral("Uyar")},
      {1230, QStringLiteral("Cari Kod")},
      {1231, QStringLiteral("Dahil Değil")},
      {1232, QStringLiteral("Dahil")},
      {1233, QStringLiteral("Kdv Dahil")},
      {1244, QStringLiteral("Genel Stok Durumu {Fiyat}")},
      {1246, QStringLiteral("Döviz")},
      {1253, QStringLiteral("Excel Dosyaları (*.XLS)|*.XLS")},
      {1254, QStringLiteral("HTML Dosyaları (*.HTM)|*.HTM")},
      {1255, QStringLiteral("Lütfen Bir Dosya İsmi Yazınız")},
      {1260, QStringLiteral("Giriş")},
      {1261, QStringLiteral("Çıkış")},
      {1262, QStringLiteral("Gün")},
      {1263, QStringLiteral("Hafta")},
      {1273, QStringLiteral(" Bankadan Tahsil Edildi")},
      {1274, QStringLiteral(" Bankaya Verildi")},
      {1275, QStringLiteral(" Kasadan Tahsil Edildi")},
      {1280, QStringLiteral("Personel")},
      {1282, QStringLiteral("Alınan Sipariş")},
  };
  // A number without an entry gives a null QString and no error: balmoText(12) shows as an empty
  // caption. isNull tells a missing number from a text that is there. The result is a copy by
  // value that shares its data, so the caller may change it without touching the table.
  return table.value(no);
}
