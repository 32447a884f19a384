// Run-time values of the main window: the current user, the company and the
// workstation, set at start-up and by the company password dialog, read
// everywhere.
#pragma once
#include <QChar>
#include <QString>

#include "platform/DisplayFormat.h"

// The current user. The company password leaves the staff code and the
// record filter empty, sets no discount limit (-1) and allows the cash desk
// ("K"); a user signed in after it (users::makeCurrent, data/Kullanici.h)
// sets its staff code, its discount limit, "K" when it may use the cash
// desk, and its Islemleri_Gor and Is_Bitimi_Kilitle flags ("True"/"False").
inline QString Aktif_Personel_Kodu;
inline QString Aktif_Islemleri_Gor;
inline double Aktif_Yuzde_Indirim = -1.0;
inline QString Aktif_Kasa_Yetkisi;
inline QString Aktif_Is_Bitimi_Kilitle;

// The error mode: "NO" while start-up runs (errors are shown), "HAYIR" in
// normal work (logged, with a short notice), "EVET" while error display is
// switched on (logged and shown).
inline QString Hata_Modu = QStringLiteral("NO");

// Start-up: the company was chosen and its password accepted; the chosen
// company's database is to be brought up to date ("EVET"); wrong company
// passwords typed in this run (the third cancels).
inline bool Giris_Onaylandi = false;
inline QString Veritabani_Guncellenecek;
inline int Sifre_Deneme_Sayisi = 0;

// The company and its defaults.
inline QString Firma_Unvani;
inline QString Firma_Alias_Adi;
inline QString Yerel_Para_Kodu = QStringLiteral("TL");
inline QString Varsayilan_Kasa_Kodu;
inline QString Varsayilan_Depo_Kodu;

// Display patterns of prices and amounts, and of quantities ("#.0,0" when
// the settings leave them empty).
inline QString Fiyat_Formati;
inline QString Miktar_Formati;

// Settings copied at start-up: switches ("True"/"False"), decimals of
// amounts and prices (0: no rounding), the highlight and cancelled-invoice
// colours (BGR values as the settings store them; 255 is red).
inline QString Ayar_Alter_Column, Ayar_Cari_Degistir, Ayar_Depo_Kontrolu, Ayar_Urunlere_Taksit, Ayar_Pesinat_Dahil;
inline short Ayar_Yuvarla = 0, Ayar_Fiyat_Yuvarla = 0;
inline int Ayar_Renk_Kodu = 255, Ayar_Iptal_Fatura_Renk = 255;

// The record number of the document a list wants a document window to show
// (0: none). The list sets it right before it opens the window (Evrak_Ac,
// or by creating the window itself) and back to 0 afterwards; the window
// reads it while it is made.
inline int Acilacak_Kayit_No = 0;

// The brand chosen in the stolen-goods window; rows appended there take it.
inline QString Calinti_Mal_Model;

// Edit mask of account codes: runs of "#" joined by ".".
inline QString Muh_Kod_Maskesi;

// The workstation's decimal and thousands separators, learned at start-up;
// they live in the display format settings so that formatting and parsing
// use the same ones.
inline QChar Ondalik_Ayirac() { return displayformat::settings().decimalSeparator; }
inline QChar Binlik_Ayirac() { return displayformat::settings().thousandSeparator; }
