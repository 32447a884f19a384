#include "data/StockCodeColumns.h"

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
};
// clang-format on

}  // namespace

std::span<const StockCodeColumn> stockCodeColumns() { return kColumns; }
