// The interface texts and transaction kinds every window shares. The kinds
// are not only shown: they are the values stored in the Islem_Turu columns of
// documents, lines, movements and posting profiles, so each is part of the
// data format and is compared exactly as it stands. Several entries hold the
// same text on purpose (two constants, one value); some begin with a blank
// because they are appended to a code or an amount.
#pragma once
#include <QString>

// Entries by their number in the table (0 to 1286); an entry this table does
// not carry gives an empty text.
QString balmoText(int no);

// Texts of the main window and the company chooser.
extern const QString kTextHiddenFields;
// These are objects with external linkage, not compile-time constants: none can serve as a switch
// label, so a choice by kind needs a chain of comparisons. A namespace-scope list in another
// source file that copies one may be built before the text itself, and would then copy an unready
// object. Build such lists inside functions.
extern const QString kTextGroupingHint;
extern const QString kTextToday;
extern const QString kTextClear;
extern const QString kTextErrorDisplayOff;
extern const QString kTextChosenCompany;
extern const QString kTextUpdated;
// Unlike the names just above, this one and the next have a table number. A const object at
// namespace scope has internal linkage unless declared extern, so the source that defines these
// texts must see this declaration first, or users of the header will not link.
extern const QString Filtre_Excel;  // 1253
extern const QString Filtre_Html;   // 1254

// Named entries, with their numbers.
extern const QString Metin_Semt;  // 61
extern const QString Metin_Stok_Karti;  // 118
// The numbers belong to the table, not to the position in this list: 182 is followed by 186 here.
// Insert or reorder declarations freely, but never renumber the comments to close a gap.
extern const QString Tur_Cek;  // 180
extern const QString Tur_Banka;  // 181
extern const QString Tur_Bankaya_Ver;  // 182
// Not the value of the channels' Mail_Order column: Banka_Hesap.cpp writes and compares that one
// with the literals "True" and "False".
extern const QString Tur_Mail_Order;  // 186
extern const QString Tur_Senet;  // 187
extern const QString Tur_Cari;  // 188
extern const QString Tur_Nakit;  // 189
extern const QString Tur_Kasa;  // 190
extern const QString Tur_Acik_Hesap;  // 191
extern const QString Tur_Visa;  // 192
extern const QString Metin_Odeme_Sekli;  // 193
extern const QString Metin_Alinmasi;  // 194
extern const QString Metin_Verilmesi;  // 195
// The positive wording has the lower number here, 196 against 197, while Metin_Hayir and
// Metin_Evet run the other way, 1060 and 1061. Adding a bool to a base number therefore works for
// one pair and swaps the other.
extern const QString Metin_Sevk_Edildi;  // 196
extern const QString Metin_Sevk_Edilmedi;  // 197
// Rewording a kind does not touch rows already stored: they keep the old text and stop matching,
// so a change here needs an update of the stored columns too. QString's == also tells letter case
// and a single added blank apart.
extern const QString Islem_Cek_Alinmasi;  // 198
extern const QString Islem_Senet_Alinmasi;  // 199
extern const QString Islem_Cek_Verilmesi;  // 200
extern const QString Islem_Senet_Verilmesi;  // 201
extern const QString Islem_Cek_Ciro_Edildi;  // 202
extern const QString Islem_Senet_Ciro_Edildi;  // 203
// Up to here the Cek name comes first and Senet follows; 204 and 205 turn this round, and from 208
// three Cek names precede three Senet names (208 goes with 211). Pick the constant by name, not by
// stepping the number.
extern const QString Islem_Senet_Geri_Verme;  // 204
extern const QString Islem_Cek_Geri_Verme;  // 205
extern const QString Islem_Cek_Verildi;  // 206
extern const QString Islem_Senet_Verildi;  // 207
extern const QString Islem_Cek_Portfoye_Alindi;  // 208
extern const QString Islem_Cek_Geri_Alindi_Portfoyde;  // 209
extern const QString Islem_Cek_Iade_Alindi_Portfoyde;  // 210
extern const QString Islem_Senet_Portfoye_Alindi;  // 211
extern const QString Islem_Senet_Geri_Alindi_Portfoyde;  // 212
extern const QString Islem_Senet_Iade_Alindi_Portfoyde;  // 213
// The movement texts of a bounced cheque and a protested note.
extern const QString Islem_Karsiliksiz_Cek;
// Carries no table number, so reach it by its name; the same goes for the cheque text before it
// and the two mail-order kinds that follow.
extern const QString Islem_Karsiliksiz_Senet;
// The movement kinds of a mail-order carry-over and of its payment into the
// bank account.
extern const QString Islem_Mail_Order_Devir;
extern const QString Islem_Mail_Order_Aktarim;
extern const QString Metin_Islem_Turu_Belirleyiniz;  // 214
extern const QString Metin_Ad;  // 227
extern const QString Metin_Soyad;  // 228
extern const QString Islem_Gelen_Ariza;  // 290
extern const QString Islem_Giden_Ariza_Formu;  // 291
// The six Faturali names, 292 to 297, run in the same order as the six without it, 298 to 303: 292
// goes with 298, 295 with 301. Within both blocks the Iade name is one above its partner.
extern const QString Islem_Faturali_Toptan_Satis;  // 292
extern const QString Islem_Faturali_Toptan_Satis_Iade;  // 293
extern const QString Islem_Faturali_Perakende_Satis;  // 294
extern const QString Islem_Faturali_Perakende_Satis_Iade;  // 295
extern const QString Islem_Faturali_Alis;  // 296
extern const QString Islem_Faturali_Alis_Iade;  // 297
extern const QString Islem_Toptan_Satis;  // 298
extern const QString Islem_Toptan_Satis_Iade;  // 299
extern const QString Islem_Perakende_Satis;  // 300
extern const QString Islem_Perakende_Satis_Iade;  // 301
extern const QString Islem_Alis;  // 302
extern const QString Islem_Alis_Iade;  // 303
// The step of one to the Iade name ends here: 304 goes with 306 and 305 with 307, while 305 is the
// Verilen counterpart of 304.
extern const QString Islem_Alinan_Konsinye;  // 304
extern const QString Islem_Verilen_Konsinye;  // 305
extern const QString Islem_Alinan_Iade_Konsinye;  // 306
extern const QString Islem_Verilen_Iade_Konsinye;  // 307
extern const QString Islem_Alinan_Hediye;  // 308
extern const QString Islem_Verilen_Hediye;  // 309
extern const QString Islem_Fire;  // 310
extern const QString Islem_Sarf;  // 311
extern const QString Islem_Express_Kasa;  // 312
extern const QString Islem_Express_Iade;  // 313
extern const QString Islem_Stok_Artir;  // 314
extern const QString Islem_Stok_Azalt;  // 315
extern const QString Islem_Devir;  // 316
extern const QString Islem_Alinan_Hizmet_Faturasi;  // 317
extern const QString Islem_Verilen_Hizmet_Faturasi;  // 318
extern const QString Islem_Tahsilat;  // 319
extern const QString Islem_Tediye;  // 320
extern const QString Islem_Cari_Borclandir;  // 321
extern const QString Islem_Cari_Alacaklandir;  // 322
extern const QString Islem_Cek_Senet_Tahsilati;  // 323
extern const QString Islem_Karsiliksiz_Cek_Senet;  // 324
extern const QString Islem_Cek_Senet_Odeme;  // 325
extern const QString Islem_Gelen_Havale;  // 326
extern const QString Islem_Giden_Havale;  // 327
extern const QString Islem_Para_Yatir;  // 328
extern const QString Islem_Virman;  // 329
extern const QString Islem_Para_Cek;  // 330
// Number 331 has no name in this list. Passing a wrong number to balmoText compiles and can
// quietly yield an empty text, whereas a misspelt constant stops the build, so prefer the names.
extern const QString Islem_Personel_Maas;  // 332
extern const QString Islem_Genel_Giderler;  // 333
extern const QString Islem_Banka_Acilis_Fisi;  // 334
extern const QString Islem_Banka_Faiz_Gelirleri;  // 335
extern const QString Islem_Bankadan_Para_Odeme;  // 336
extern const QString Islem_Cekin_Odenmesi;  // 337
// A separate entry from 335, as 339 is from 334. Wherever two constants hold one text, a stored
// row cannot show which of them wrote it, so code must not rely on telling them apart after
// reading.
extern const QString Islem_Banka_Faiz_Gelirleri_2;  // 338
extern const QString Islem_Banka_Acilis_Fisi_2;  // 339
extern const QString Islem_Bankadan_Doviz_Alim_Satim;  // 340
// Orders and proforma invoices share one order of names, six numbers apart: 341 goes with 347, 342
// with 348 and 343 with 349.
extern const QString Islem_Toptan_Gelen_Siparis;  // 341
extern const QString Islem_Perakende_Gelen_Siparis;  // 342
extern const QString Islem_Verilen_Siparis;  // 343
extern const QString Islem_Reyona_Ekle;  // 344
extern const QString Islem_Reyondan_Kaldir;  // 345
extern const QString Islem_Depo_Fisi;  // 346
extern const QString Islem_Toptan_Gelen_Proforma_Fatura;  // 347
extern const QString Islem_Perakende_Gelen_Proforma_Fatura;  // 348
extern const QString Islem_Verilen_Proforma_Fatura;  // 349
extern const QString Islem_Gorusme;  // 350
// A text to show, not the column name: the cash desk rules spell the column "Kasa_Kodu" as a
// literal, so rewording this entry does not affect their lookups.
extern const QString Metin_Kasa_Kodu;  // 427
extern const QString Metin_Urun_Grubu;  // 439
extern const QString Metin_Yil;  // 458
extern const QString Metin_Pesin_Ekran;  // 460
extern const QString Metin_Net_Pesin;  // 461
extern const QString Metin_Pesin_Degil;  // 462
extern const QString Metin_Kdv_Ekle;  // 463
extern const QString Mesaj_Islem_Yapamazsiniz;  // 672
extern const QString Metin_Kullanilan_Kayit;  // 673
// Where an entry begins with a blank, the blank separates it from the value put before it: "A1"
// and " text" give "A1 text". Trimming it would run the two together.
extern const QString Mesaj_Barkodu_Bulunamadi;  // 678
extern const QString Metin_Barkodu_Bulunamayan_Urun;  // 679
extern const QString Metin_Olmayan_Stok;  // 696
extern const QString Mesaj_Mal_Kodu_Yok_Eklensin_Mi;  // 697
extern const QString Mesaj_Stok_Kodu_Belirtin;  // 707
extern const QString Mesaj_Islem_Kur_Tablosunu_Kontrol;  // 728
extern const QString Metin_Kayit_Girisi;  // 741
extern const QString Metin_Seri_No;  // 783
extern const QString Mesaj_Aktif_Kaydi_Sil;  // 786
// The refusal to delete a cash desk in Banka_Hesap.cpp spells its own caption as a literal, so a
// change here does not reach it.
extern const QString Metin_Kayit_Sil;  // 788
extern const QString Mesaj_Mali_Sil;  // 789
extern const QString Mesaj_Kur_Bulunamadi;  // 790
extern const QString Metin_Kur_Giris_Hatasi;  // 791
extern const QString Mesaj_Iptal_Faturada_Degisiklik;  // 794
extern const QString Metin_Iptal_Fatura;  // 795
extern const QString Mesaj_Stok_Ve_Cari_Etkilenir;  // 800
extern const QString Mesaj_Degisiklikleri_Kaydet;  // 805
extern const QString Metin_Kayit_Degisikligi;  // 806
extern const QString Metin_Kontrol;  // 809
extern const QString Mesaj_Kayit_Sistemini_Kontrol;  // 812
extern const QString Metin_Kayit_Sistemi;  // 813
extern const QString Mesaj_Kalan_Eksiye_Dusuyor;  // 834
extern const QString Metin_Eksi_Deger;  // 835
// From 836 to 843 a Mesaj_ name is followed by a Metin_ name one number higher, as 836 and 837.
// The same step joins 861 to 862 and 863 to 864, so go by the neighbour and not by even or odd.
extern const QString Mesaj_Urun_Kodu_Belirtin;  // 836
extern const QString Metin_Urun_Belirtim_Hatasi;  // 837
extern const QString Mesaj_Birim_Belirtin;  // 838
extern const QString Metin_Birim_Belirtim_Hatasi;  // 839
extern const QString Mesaj_Miktar_Belirtin;  // 840
extern const QString Metin_Miktar_Belirtim_Hatasi;  // 841
extern const QString Mesaj_Fiyat_Belirtin;  // 842
extern const QString Metin_Fiyat_Belirtim_Hatasi;  // 843
extern const QString Mesaj_Yetersiz_Veri_Girisi;  // 861
extern const QString Metin_Degisiklik_Kaydi;  // 862
extern const QString Mesaj_Aktif_Degisiklikleri_Kaydet;  // 863
extern const QString Metin_Degisiklik;  // 864
extern const QString Mesaj_Girilen_Kaydi_Kontrol;  // 889
extern const QString Metin_Birim;  // 989
// The flags that Banka_Hesap.cpp stores, such as Tam_Ay and Fatura_Yansit, hold the literals
// "True" and "False". Comparing such a column with this text or Metin_Evet would not match.
extern const QString Metin_Hayir;  // 1060
// The collection slip's movement texts, appended to "Çek" or "Senet", and
// its expense texts.
extern const QString Metin_Evet;  // 1061
// The collection slip's texts begin here, out of numeric order. Since they are appended, the
// finished text starts with the "Çek" or "Senet" put before it: comparing it with the bare
// constant fails, so build the full text first.
extern const QString Islem_Bankadan_Tahsil_Edildi;  // 1273
extern const QString Islem_Bankaya_Verildi;  // 1274
extern const QString Islem_Kasadan_Tahsil_Edildi;  // 1275
extern const QString Islem_Cek_Senet_Masrafi;
extern const QString Metin_Cek_Masrafi_Bankadan;
extern const QString Metin_Cek_Masrafi_Kasadan;
extern const QString Metin_Odeme_Turu;
extern const QString Metin_Turu;  // 1062
extern const QString Metin_Deger;  // 1063
extern const QString Metin_Hepsi;  // 1065
extern const QString Metin_Stok_Kodu;  // 1070
extern const QString Metin_Stok_Adi;  // 1071
extern const QString Metin_Stok_Grubu;  // 1072
extern const QString Metin_Marka;  // 1074
extern const QString Metin_Model;  // 1075
extern const QString Metin_Urun_Adi_Ara;  // 1084
extern const QString Metin_Depo_Ara;  // 1085
extern const QString Metin_Depo;  // 1086
extern const QString Metin_Grup_Ara;  // 1087
extern const QString Metin_Hizmet;  // 1090
extern const QString Metin_Hizmet_Kodu;  // 1091
extern const QString Metin_Hizmet_Adi;  // 1092
extern const QString Metin_Hizmet_Grubu;  // 1093
extern const QString Metin_Musteri;  // 1099
extern const QString Metin_Fis;  // 1100
extern const QString Metin_Irsaliyeli_Fatura;  // 1102
extern const QString Metin_Fatura;  // 1103
extern const QString Metin_Satis;  // 1104
extern const QString Metin_Onemsiz;  // 1108
// The purchase prices count down, 1117 for the second and 1118 for the first, while the sale
// prices count up from 1119 to 1122. For sale price n the number is 1118 + n, for purchase price n
// it is 1119 - n; one formula for both would show the wrong label.
extern const QString Metin_Alis_Fiyati2;  // 1117
extern const QString Metin_Alis_Fiyati1;  // 1118
extern const QString Metin_Satis_Fiyati1;  // 1119
extern const QString Metin_Satis_Fiyati2;  // 1120
extern const QString Metin_Satis_Fiyati3;  // 1121
extern const QString Metin_Satis_Fiyati4;  // 1122
extern const QString Metin_Alis_Fiyati;  // 1124
extern const QString Metin_Satis_Fiyati;  // 1125
extern const QString Metin_Stok_Hareketi;  // 1127
extern const QString Metin_Depo_Hareketi;  // 1135
extern const QString Metin_Grup_Hareketi;  // 1140
extern const QString Metin_Fiyat;  // 1157
extern const QString Metin_Reyon;  // 1162
extern const QString Metin_Reyon_Ara;  // 1163
extern const QString Metin_Tarih;  // 1167
extern const QString Metin_Evrak_Dokum;  // 1168
extern const QString Metin_Evrak_Adi;  // 1169
extern const QString Metin_Vade_Tarihi;  // 1197
extern const QString Metin_Ay;  // 1199
extern const QString Metin_Izin_Verme;  // 1223
// The negative wording comes first, as with Metin_Hayir: 1231 plus a flag of 1 gives 1232,
// Metin_Dahil.
extern const QString Metin_Dahil_Degil;  // 1231
extern const QString Metin_Dahil;  // 1232
extern const QString Metin_Kdv_Dahil;  // 1233
extern const QString Metin_Doviz;  // 1246
extern const QString Mesaj_Dosya_Ismi_Yaziniz;  // 1255
extern const QString Metin_Giris;  // 1260
extern const QString Metin_Cikis;  // 1261
// The channel and account defaults write the literal "Gün" into Odeme_Tar_Sekli without this
// constant, so rewording it leaves those stored values as they are. The period names are scattered
// too (458, 1199, 1262, 1263), so a loop over numbers cannot list them.
extern const QString Metin_Gun;  // 1262
extern const QString Metin_Hafta;  // 1263
// The highest number named here; the table's range runs on to 1286, and what it carries above 1280
// is reached through balmoText.
extern const QString Metin_Personel;  // 1280
