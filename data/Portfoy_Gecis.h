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

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

class Dataset;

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

// The cards slip kind `gecis` takes, as SQL over Portfoy: `kosul` is the
// condition (without "Where") and `parametreler` its values, every value
// bound. It takes exactly the cards portfoyKabul takes; a NULL Tur and an
// empty one are both the empty state. The parameters are named as the
// portfolio list reads them: Evrak_Turu and Evrak_Sahibi (the owner of a
// never-moved card) for the receive and give slips, whose list adds cards
// of that kind and owner; Tur for the state, Tur1 for the empty state, and
// Evrak_Sahibi, Evrak_Sahibi1 for the owners the settlement slips take.
//
//   const PortfoyKosulu k = portfoyKabulKosulu(*portfoyGecisi(Islem_Cek_Alinmasi));
//   // k.kosul: "Evrak_Turu=:Evrak_Turu and (Tur=:Tur or ((Tur is null or
//   //   Tur=:Tur1) and Evrak_Sahibi=:Evrak_Sahibi))"
struct PortfoyKosulu {
  QString kosul;
  QVector<QPair<QString, QVariant>> parametreler;
};
PortfoyKosulu portfoyKabulKosulu(const PortfoyGecis& gecis);

// The statement of the portfolio list a slip of kind `gecis` offers:
// "Select * From Portfoy Where <condition> Order By Portfoy", with the
// condition's parameters.
PortfoyKosulu portfoyListeSorgusu(const PortfoyGecis& gecis);

// Closes `liste` and gives it that statement and its values; the caller
// opens it.
void portfoyListesiniKur(Dataset& liste, const PortfoyGecis& gecis);
