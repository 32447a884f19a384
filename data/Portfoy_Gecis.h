// How each kind of cheque and note slip moves a portfolio card: which cards
// it takes, the state letter (Portfoy.Tur) it gives them and the one a card
// gets back when the slip's line goes. Portfoy_Guncelle and Portfoy_Geri_Al
// (data/Cek_Senet.cpp) read this table; the portfolio lists filter with it.
//
// State letters: empty (never moved), "P" in the portfolio, "C" given out,
// "T" collected, "K" bounced or protested, "Ö" an own document paid.
// Owner kinds (Evrak_Sahibi): "MÇ"/"MS" a customer's cheque/note, "BÇ"/"BS"
// the firm's own cheque/note.
#pragma once

#include <array>

class QString;

struct PortfoyGecis {
  const char* islemTuru;   // the slip header's Islem_Turu
  const char* evrakTuru;   // the card's Evrak_Turu the slip takes; nullptr: either
  const char* turlar;      // the state letters taken, each one character
  const char* bosSahip;    // owner whose never-moved card is taken; nullptr: none
  const char* sahipler;    // owners taken, space separated; nullptr: any
  const char* yeniTur;     // the letter a saved line gives its card
  const char* geriTur;     // the letter the card gets back when the line goes
  bool ilkGirisYazar;      // a first movement sets Ilk_Giris
  bool sonBorcluYazar;     // the movement sets Son_Borclu (the slip's account)
  bool yerBosaltir;        // giving the card back empties Yer
  bool tekHareketSilinir;  // without an earlier movement the card's position is
                           // cleared; otherwise it keeps its texts, gets geriTur
                           // and its movement numbers go to 0
};

// The receive, give and settlement slips, in that order.
inline constexpr std::array<PortfoyGecis, 7> portfoyGecisleri{{
    {"Çek Alınması", "Çek", "C", "MÇ", nullptr, "P", "C", true, true, false, true},
    {"Senet Alınması", "Senet", "C", "MS", nullptr, "P", "C", true, true, false, true},
    {"Çek Verilmesi", "Çek", "P", "BÇ", nullptr, "C", "P", true, true, false, true},
    {"Senet Verilmesi", "Senet", "P", "BS", nullptr, "C", "P", true, true, false, true},
    {"Çek-Senet Tahsilatı", nullptr, "P", nullptr, "MÇ MS", "T", "P", false, false, true, false},
    {"Karşılıksız Çek-Senet", nullptr, "P", nullptr, "MÇ MS", "K", "P", false, false, false, false},
    {"Çek-Senet Ödeme", nullptr, "C", nullptr, "BÇ BS", "Ö", "C", true, false, false, false},
}};

// The row of slip kind `islemTuru`; nullptr for any other kind.
const PortfoyGecis* portfoyGecisi(const QString& islemTuru);

// Whether the slip takes a card of kind `evrakTuru`, owner `sahip` in state
// `tur` (NULL and empty text are both the empty state).
bool portfoyKabul(const PortfoyGecis& gecis, const QString& tur, const QString& sahip, const QString& evrakTuru);

// Whether state `tur` is one the slip moves cards out of: an empty state or
// one of the row's letters. Owner and kind are left to the lists that offer
// the cards.
bool portfoyDurumKabul(const PortfoyGecis& gecis, const QString& tur);
