#include "schema/CodeColumns.h"

namespace {

using enum StockCodeUse;

// clang-format off
constexpr StockCodeColumn kColumns[] = {
    // The card's own rows.
    {"Birim", "Mal_Kodu", Own},                       // units (every unit follows, the base unit's row too)
    {"Barkod_Stok", "Stok_Kodu", Own},                // extra barcodes
    {"Stok_Ozel_Kod", "Mal_Kodu", Own},               // extra codes
    {"Stok_Mus_Indirim", "Stok_Kodu", Own},           // customer prices and discounts
    {"Urun_Isimleri", "Urun_Kodu", Own},              // alternative names
    {"Depo_Stoklari", "Urun_Kodu", Own},              // stock per warehouse
    {"Urun_Agaci", "Stok_Kodu", Own},                 // its product tree
    {"Urun_Agaci_Masraflari", "Stok_Kodu", Own},      // the expenses of its tree
    {"Stok_A_Isk", "Stok_Kodu", Own},                 // purchase discount steps
    {"Urun_Indirim", "Urun_Kodu", Own},               // discount items
    {"Stok_Detay", "Mal_Kodu", Own},                  // detail texts
    {"Stok_Resim", "Stok_Kodu", Own},                 // pictures
    {"Stok_Aciklamalari", "Stok_Kodu", Own},          // offer texts
    {"StokRB", "Stok_Kodu", Own},                     // colour and size variants
    {"StokOzellik", "Stok_Kodu", Own},                // property values
    {"Fiyat_Takip", "Mal_Kodu", Own},                 // purchase price history
    {"Stok_Kota_Tablo", "Stok_Kodu", Own},            // customer quotas
    {"Uretim_Kontrol_Plani", "Stok_Kodu", Own},       // production control plan
    {"Uretim_Kalite_Kontrol", "Stok_Kodu", Own},      // quality checks
    {"Uretim_Malzeme_Planlamasi", "Stok_Kodu", Own},  // planned material
    {"Muh_Maliyet_TAblosu", "Mal_Kodu", Own},         // cost figures
    {"Gaz_Seri_No_Bas", "Mal_Kodu", Own},             // serial number start of a gas item

    // Rows of something else that name the card.
    {"Urun_Agaci", "Alt_Stok_Kodu", Reference},            // a component in a product's tree
    {"Servis_Bedelleri", "Servis_Adi", Reference},         // a service fee whose twin card this is
    {"Servis_Bedelleri", "Ilgili_Urun", Reference},        // the product a service fee belongs to
    {"Makine_Servis_Grubu_Islemleri", "Servis_Kodu", Reference},  // a service of a machine service group
    {"Ana_Sistem2", "Servis_Urun_Kodu", Reference},        // the service item setting
    {"Gaz_Tipleri", "Stok_Gaz_Kodu", Reference},           // the card of a gas type
    {"Makine_Tanim", "Stok_Kodu", Reference},              // a machine card
    {"Gorusme_Urunleri", "Stok_Kodu", Reference},          // a product discussed in a meeting
    {"CRM_Ek_Dosyalar", "Urun_Kodu", Reference},           // a file attached to a record
    {"Teklif_Degerlendirme", "Mal_Kodu", Reference},       // an item of an offer comparison
    {"Donemsel_Envanter", "Mal_Kodu", Reference},          // an item of a period inventory
    {"Haddene_Raporlari", "Mal_Kodu", Reference},          // an item of the rolling-mill stock report
    {"Stok_Sayim_Islemi", "Stok_Kodu", Reference},         // the count sheet of a stock count
    {"Parcali_Sayim", "Stok_Kodu", Reference},             // a partial count entry
    {"CASPL1", "ItemCode", Reference},                     // an article of the label-scale list
    {"Mal_Bazi_Prim", "Mal_Kodu", Reference},              // sales premium rules

    // Movements and documents.
    {"Satis_Alt", "Mal_Kodu", Movement},                   // document lines
    {"Satis_Alt_Devam", "Uretilen_Urun_Kodu", Movement},   // continued document lines
    {"Renk_Beden", "Urun_Kodu", Movement},                 // colours and sizes of document lines
    {"Seri_No", "Mal_Kodu", Movement},                     // serials of document lines
    {"Seri_No_Yeni", "Urun_Kodu", Movement},
    {"Seri_No_Islem", "Stok_Kodu", Movement},
    {"Barkod", "Stok_Kodu", Movement},                     // the serial number register
    {"Lot_Takibi", "Stok_Kodu", Movement},                 // batches of document lines
    {"Abone_Musteriler", "Abone_Urun_Kodu_Ozel_Kod7", Movement},  // subscriptions sold on document lines
    {"Fatura_Alt", "Stok_Kodu", Movement},                 // lines of the separate invoices
    {"GFatura_Alt", "Mal_Kodu", Movement},                 // invoice lines staged for the e-invoice sender
    {"Fis_Alt", "Mal_Kodu", Movement},                     // accounting voucher lines
    {"GCari", "Stok_Kodu", Movement},                      // ledger rows
    {"Transfer_Depo_Alt", "Stok_Kodu", Movement},          // warehouse transfer lines
    {"Transfer_Lot_Takibi", "Stok_Kodu", Movement},
    {"Transfer_Renk_Beden", "Urun_Kodu", Movement},
    {"Reyon_Suzenle_Alt", "Mal_Kodu", Movement},           // shelf placement lines
    {"Stok_Virman_Alt", "Mal_Kodu", Movement},             // stock transfer voucher lines
    {"Mobil_Depo_Transfer_Alt", "Mal_Kodu", Movement},     // mobile terminal lines
    {"Mobil_Ic_Satis_Alt", "Mal_Kodu", Movement},
    {"Ariza_Form", "Servis_Hizmet_Kodu", Movement},        // repair forms and service lines
    {"Ariza_Form", "Arac_Hizmet_Kodu", Movement},
    {"Ariza_Alt", "Mal_Kodu", Movement},
    {"Ariza_Kll_Dgst", "Stok_Kodu", Movement},
    {"Teknik_Servis", "Hizmet_Kodu", Movement},
    {"Servis_Yapilacak_Islem", "Mal_Kodu", Movement},
    {"Servis_Yapilan_Islem", "Mal_Kodu", Movement},
    {"Serbest_Meslek_Makbuzu", "Hizmet_Kodu", Movement},
    {"Sozles_Ned_Gonder_Mak_Aks", "Stok_Kodu", Movement},  // accessories sent with a machine
    {"Gaz_Irsaliye", "Stok_Kodu", Movement},               // gas delivery-note lines
    {"Gaz_Irsaliye_Seri_no", "Stok_Kodu", Movement},
    {"Gaz_Depo_Transfer", "Mal_Kodu", Movement},
    {"Tup_Dolum_Islem", "Urun_Kodu", Movement},            // cylinder fillings
    {"Tup_Kirasi_Listesi", "Stok_Kodu", Movement},         // cylinder rents
    {"Uretim_Sistem", "U_Urun_Kodu", Movement},            // production documents
    {"Uretim_Sistem_Alt", "Stok_Kodu", Movement},
    {"Uretim_Sistem_Alt", "Ana_Stok_Kodu", Movement},
    {"Uretim_Mamul", "Uretim_Mamul", Movement},
    {"Uretim_Is_Emri", "Uretilecek_Urun_Kodu", Movement},
    {"Uretilen_Lot", "Stok_Kodu", Movement},
    {"Uretim_Harcanan_Lot", "Stok_Kodu", Movement},
    {"Hadde_Ici_Uretim", "Mal_Kodu", Movement},            // rolling-mill production and shipments
    {"Hadde_Ici_Uretim", "Hmm_Mal_Kodu", Movement},
    {"Haddene_Sevkiyat", "Mal_Kodu", Movement},
    {"Personel_Prim_Hesapla", "Mal_Kodu", Movement},       // computed sales premiums
};
// clang-format on

}  // namespace

std::span<const StockCodeColumn> stockCodeColumns() { return kColumns; }

namespace schema {

namespace {

// The columns of the other kinds. Where a table has both Car_Kod and a wider
// Cari_Kod, Car_Kod holds the account and Cari_Kod the key of the movement
// (Cari.Cari_Kodu_A); those keys are no codes. The register Cari_Kod keeps
// in Personel_Kod a customer's number or a staff member's code, so the
// column follows both kinds.
// clang-format off
constexpr CodeRelation kRelations[] = {
    // Accounts: the register first.
    {"Cari_Kod", "Cari_Kod", "Cari_Kod"},
    {"Musteri", "Cari_Kod", "Cari_Kod"},              // a customer's account
    {"Musteri", "Ana_Cari_Kod", "Cari_Kod"},          // the main account of a branch customer
    {"Eleman", "Cari_Kod", "Cari_Kod"},               // a staff member's account
    {"Genel_Gider", "Cari_Kod", "Cari_Kod"},          // an expense account
    {"BankaHesap", "Cari_Kod", "Cari_Kod"},           // a bank account's account
    {"Kayit_Kisi", "Cari_Kod", "Cari_Kod"},           // contacts
    {"Kalan_Borc_Uyarisi", "Cari_Kod", "Cari_Kod"},   // remaining-debt warnings
    {"Sistem", "Express_Cari_Kod", "Cari_Kod"},       // the walk-in account setting
    {"Satis_Islem", "Cari_Kod", "Cari_Kod"},          // documents
    {"Satis_Alt", "A_Firma_Kodu", "Cari_Kod"},
    {"Seri_No", "Cari_Kod", "Cari_Kod"},              // serials sold or bought
    {"Fiyat_Takip", "Firma_Kod", "Cari_Kod"},         // purchase price history
    {"Kapali_Fatura", "Car_Kod", "Cari_Kod"},         // closed invoices
    {"Taksitler", "Taksit_Cari_Kod", "Cari_Kod"},     // instalments
    {"Cari", "Car_Kod", "Cari_Kod"},                  // money movements
    {"GCari", "Car_Kod", "Cari_Kod"},                 // the ledger
    {"Cek_Senet", "Car_Kod", "Cari_Kod"},             // cheque and note slips
    {"Cek_Senet_Alt", "Car_Kod", "Cari_Kod"},
    {"BankaOde", "Cari_Kod", "Cari_Kod"},             // bank payments
    {"BankaDoviz", "Alinan_Cari_Kod", "Cari_Kod"},    // bank currency exchange
    {"BankaDoviz", "Satilan_Cari_Kod", "Cari_Kod"},
    {"Havale", "Car_Kod", "Cari_Kod"},                // wire transfers
    {"TahsilatMak", "Cari_Kod", "Cari_Kod"},          // vouchers
    {"TahsilatMak", "Cari_Kod1", "Cari_Kod"},
    {"Taksilat_Alt", "Car_Kod", "Cari_Kod"},
    {"Taksilat_Alt", "Gider_Yap_Car_Kod", "Cari_Kod"},
    {"Ariza_Form", "Car_Kod", "Cari_Kod"},            // repair forms
    {"Gorusme_Harc", "Cari_Kod", "Cari_Kod"},         // meeting expenses
    {"Gorusmeler", "Musteri_No", "Cari_Kod"},         // meetings
    {"Grup_Indirim", "Cari_Kod", "Cari_Kod"},         // group discounts
    {"Gaz_Irsaliye", "Firma_Kodu", "Cari_Kod"},       // gas delivery notes
    {"GFatura_Ust", "Cari_Kod", "Cari_Kod"},          // invoices staged for the e-invoice sender
    {"SQLVirman_Alt", "Cari_Kod", "Cari_Kod"},        // transfer voucher lines
    {"Mobil_Ic_Satis_Ana", "Cari_Kod", "Cari_Kod"},   // mobile terminal sales
    {"Aylik_Vade_Odeme", "Cari_Kod", "Cari_Kod"},     // monthly due payments
    {"Mutabakat_Mektubu", "Cari_Kod", "Cari_Kod"},    // reconciliation letters
    {"Hizli_Kasa_Raporlari", "Cari_Kod1", "Cari_Kod"},  // quick cash reports
    {"Hizli_Kasa_Raporlari", "Cari_Kod2", "Cari_Kod"},
    {"Ithalat_Param", "Cari_Kod", "Cari_Kod"},        // import files
    {"Ithalat_Ana", "G_Firma_Kodu", "Cari_Kod"},
    {"CRM_Ek_Dosyalar", "Firma_Kodu", "Cari_Kod"},    // files attached to a record
    {"Makine_Sozlesme", "Cari_Kod", "Cari_Kod"},      // machines: contracts, work, costs
    {"Mak_Yapilan_Islem", "Cari_Kod", "Cari_Kod"},
    {"Makine_Gelir_Gider", "Firma_Kodu", "Cari_Kod"},
    {"Mak_Muh_Odasi_Forklift", "Firma_Kodu", "Cari_Kod"},
    {"Haddene_Gemi_Islem", "Cari_Kod", "Cari_Kod"},   // rolling-mill shipments
    {"HesaplananPrim", "Cari_Kod", "Cari_Kod"},       // computed sales premiums of the staff
    {"Personel_Prim_Hesapla", "Personel_Cari_Kod", "Cari_Kod"},

    // Customers: the customer card first.
    {"Musteri", "Musteri_No", "Musteri_No"},
    {"Cari_Kod", "Personel_Kod", "Musteri_No"},       // the register's copy of the number
    {"Adres", "Musteri_no", "Musteri_No"},            // extra addresses
    {"Kayit_Kisi", "Musteri_No", "Musteri_No"},
    {"Satis_Islem", "Musteri_No", "Musteri_No"},
    {"Satis_Alt", "Musteri_No", "Musteri_No"},
    {"Cek_Senet", "Musteri_No", "Musteri_No"},
    {"TahsilatMak", "Musteri_No", "Musteri_No"},
    {"Ariza_Form", "Musteri_no", "Musteri_No"},
    {"Ariza_Alt", "Musteri_Kod", "Musteri_No"},
    {"Depo", "Musteri_No", "Musteri_No"},             // a customer's warehouse
    {"Gorusme_Gunleri", "Musteri_No", "Musteri_No"},  // meeting days
    {"Mail_Order_Num", "Musteri_No", "Musteri_No"},
    {"Fatura_Ust", "Musteri_no", "Musteri_No"},       // separate invoices
    {"Stok_Mus_Indirim", "Musteri_Kodu", "Musteri_No"},  // customer prices and discounts
    {"Stok_Kota_Tablo", "Musteri_Kodu", "Musteri_No"},   // customer quotas
    {"Musteri_Ozel_Kod", "Musteri_No", "Musteri_No"},
    {"Optik_Bilgi", "Musteri_No", "Musteri_No"},
    {"Servis_Oncesi", "Musteri_No", "Musteri_No"},
    {"Kontrol_Dosyalari", "Musteri_No", "Musteri_No"},
    {"Serbest_Meslek_Makbuzu", "Musteri_Kodu", "Musteri_No"},
    {"Prim_Hesaplama_Tablosu", "Musteri_Kodu", "Musteri_No"},
    {"Abone_Musteriler", "Musteri_No", "Musteri_No"},  // subscriptions
    {"Abone_Etiketi", "Musteri_no", "Musteri_No"},
    {"Tup_Kirasi_Listesi", "Musteri_No", "Musteri_No"},  // cylinder rents
    {"Gaz_Irsaliye_Seri_no", "Musteri_No", "Musteri_No"},
    {"Makine_Sevkiyat_Zamani", "Musteri_Kodu", "Musteri_No"},

    // Staff: the register's code first, then the staff card.
    {"Cari_Kod", "Personel_Kod", "Personel_Kodu"},
    {"Eleman", "Eleman_Kodu", "Personel_Kodu"},
    {"Kullanici", "Personel", "Personel_Kodu"},       // a user's staff code
    {"Satis_Islem", "Personel_No", "Personel_Kodu"},  // who made a document, who sold
    {"Satis_Islem", "Satici_Kodu", "Personel_Kodu"},
    {"Satis_Alt", "Personel", "Personel_Kodu"},
    {"Reyon_Duzenle", "Personel_No", "Personel_Kodu"},
    {"Transfer_Depo", "Personel_No", "Personel_Kodu"},
    {"Cari", "Personel", "Personel_Kodu"},
    {"GCari", "Personel", "Personel_Kodu"},
    {"Cek_Senet", "Personel", "Personel_Kodu"},
    {"Cek_Senet_Alt", "Personel", "Personel_Kodu"},
    {"BankaDoviz", "Personel", "Personel_Kodu"},
    {"DovizAlimSatim", "Personel", "Personel_Kodu"},
    {"Banka_Masraf", "Personel", "Personel_Kodu"},
    {"Banka_Masraf_Alt", "Personel", "Personel_Kodu"},
    {"Havale", "Personel", "Personel_Kodu"},
    {"HavaleAlt", "Personel", "Personel_Kodu"},
    {"TahsilatMak", "Personel", "Personel_Kodu"},
    {"Taksilat_Alt", "Personel", "Personel_Kodu"},
    {"Ariza_Form", "Personel", "Personel_Kodu"},
    {"Ariza_Form", "Onaylayan_Pers_Kod", "Personel_Kodu"},
    {"Ariza_Alt", "Personel", "Personel_Kodu"},
    {"Teknik_Servis", "Personel_No", "Personel_Kodu"},
    {"Gorusmeler", "Alan_Kisi", "Personel_Kodu"},
    {"Gorusme_Yapanlar", "Gorusme_Yapan", "Personel_Kodu"},
    {"Gec_Dep", "Personel_No", "Personel_Kodu"},      // past departments
    {"SQLVirman", "Personel", "Personel_Kodu"},
    {"Personel_Izin", "Personel_No", "Personel_Kodu"},  // the staff records
    {"Personel_Sart", "Personel_No", "Personel_Kodu"},
    {"PersonelAdres", "Personel_No", "Personel_Kodu"},
    {"Referans", "Personel_No", "Personel_Kodu"},
    {"Cocuk", "Personel_No", "Personel_Kodu"},
    {"Cocuk_Ayrinti", "Personel_No", "Personel_Kodu"},
    {"Dil", "Personel_No", "Personel_Kodu"},
    {"Egitim", "Personel_No", "Personel_Kodu"},
    {"Konut", "Personel_No", "Personel_Kodu"},
    {"Nufus", "Musteri_No", "Personel_Kodu"},
    {"Deneyim", "Personel_No", "Personel_Kodu"},
    {"Gecmis_Personel_Maas", "Personel_Kodu", "Personel_Kodu"},  // salary history
    {"Uretim_Personeli", "Personel_No", "Personel_Kodu"},
    {"Uretim_Sistem", "Personel_No", "Personel_Kodu"},  // production
    {"Uretim_Is_Emri", "PErsonel_No", "Personel_Kodu"},
    {"Uretim_Yapan_Personel", "Personel_No", "Personel_Kodu"},
    {"Uretim_Kalite_Kontrol_Yap", "Kontrol_Pers_No", "Personel_Kodu"},
    {"Stok_Virman", "Personel_No", "Personel_Kodu"},
    {"Vardiya_Tablosu", "Personel_No", "Personel_Kodu"},  // shifts
    {"Teknik_Personel_Mesai", "PErsonel_no", "Personel_Kodu"},
    {"PErsonel_Ay_Bakliye", "PErsonel_No", "Personel_Kodu"},
    {"Pers_Deger_TAblo", "Personel_No", "Personel_Kodu"},
    {"Personel_Prim_Tablosu", "Personel_no", "Personel_Kodu"},  // premiums
    {"Prim_Grup_Agaci", "Personel_no", "Personel_Kodu"},
    {"Prim_Hesaplama_Tablosu", "Ana_Personel_no", "Personel_Kodu"},
    {"Prim_Hesaplama_Tablosu", "Alt_Personel_no", "Personel_Kodu"},
    {"Onay_Tablosu_Personel", "Personel_No", "Personel_Kodu"},  // approvals
    {"Islem_Onaylari", "Personel_No", "Personel_Kodu"},
    {"Mesaj_Panosu", "Kaynak_Personel", "Personel_Kodu"},  // the message board
    {"Mesaj_Panosu", "Hedef_Personel", "Personel_Kodu"},
    {"Kontrol_Dosyalari", "Kont_Pers", "Personel_Kodu"},
    {"Makine_Sozlesme", "Soz_Pers_No", "Personel_Kodu"},
    {"Mak_Yapilan_Islem", "Personel", "Personel_Kodu"},
    {"Mak_Yapilan_Islem", "Personel_No2", "Personel_Kodu"},

    // Cash desks: the desk first.
    {"Kasa_Turleri", "Kasa_Kodu", "Kasa_Kodu"},
    {"Sistem", "Kasa_Kodu", "Kasa_Kodu"},             // the default desk
    {"Kullanici", "Kasa_Kodu", "Kasa_Kodu"},          // a user's desk
    {"Satis_Islem", "Kasa_Kodu", "Kasa_Kodu"},
    {"Cari", "Kasa_Kodu", "Kasa_Kodu"},
    {"Taksilat_Alt", "Kasa_Kodu", "Kasa_Kodu"},
    {"Havale", "Kasa_Kodu", "Kasa_Kodu"},
    {"Cek_Senet", "Kasa_Kodu", "Kasa_Kodu"},
    {"Cek_Senet_Alt", "Kasa_Kodu", "Kasa_Kodu"},
    {"BankaHesap", "Kasa_Kodu", "Kasa_Kodu"},
    {"DovizAlimSatim", "A_Kasa_Kodu", "Kasa_Kodu"},
    {"DovizAlimSatim", "S_Kasa_Kodu", "Kasa_Kodu"},
    {"Ariza_Form", "Kasa_Kodu", "Kasa_Kodu"},
    {"Ithalat_Param", "Kasa_Kodu", "Kasa_Kodu"},      // the import files' desk
};
// clang-format on

}  // namespace

QVector<CodeRelation> codeRelations() {
  QVector<CodeRelation> out(std::begin(kRelations), std::end(kRelations));
  out.append({"Stok", "Mal_Kodu", "Mal_Kodu"});
  for (const StockCodeColumn& c : stockCodeColumns()) out.append({c.table, c.column, "Mal_Kodu"});
  return out;
}

}  // namespace schema
