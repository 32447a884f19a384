// Run-time values of the main window: the current user, the company and the
// workstation, set at start-up and by the company password dialog, read
// everywhere.
#pragma once
#include <QChar>
#include <QString>

#include "platform/DisplayFormat.h"

// The current user. The company password is the only sign-in: it leaves the
// staff code and the record filter empty, sets no discount limit (-1) and
// allows the cash desk ("K").
inline QString Aktif_Personel_Kodu;
inline QString Aktif_Islemleri_Gor;
inline double Aktif_Yuzde_Indirim = -1.0;
inline QString Aktif_Kasa_Yetkisi;

// The company and its defaults.
inline QString Firma_Unvani;
inline QString Varsayilan_Kasa_Kodu;
inline QString Varsayilan_Depo_Kodu;

// Display patterns of prices and amounts, and of quantities ("#.0,0" when
// the settings leave them empty).
inline QString Fiyat_Formati;
inline QString Miktar_Formati;

// Edit mask of account codes: runs of "#" joined by ".".
inline QString Muh_Kod_Maskesi;

// The workstation's decimal and thousands separators, learned at start-up;
// they live in the display format settings so that formatting and parsing
// use the same ones.
inline QChar Ondalik_Ayirac() { return displayformat::settings().decimalSeparator; }
inline QChar Binlik_Ayirac() { return displayformat::settings().thousandSeparator; }
