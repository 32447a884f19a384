// The line entry of the document windows on the open document
// (data/Ticari_Belge.h) that both the delivery note and the stock slip use:
// the stock search for the line in hand, the picker of the line grid's
// current column, the figures of the stock panel, the entry helpers' keys
// (Space's "000", the calculator pop-up) and the line finder.
#pragma once
#include <QString>
#include <functional>

class DataGrid;
class Dataset;
class QKeyEvent;
class QWidget;
class Ticari_Belge;

// What the stock search did with the line in hand.
enum class Stok_Secimi {
  Vazgecildi,  // the search was cancelled, or its question answered so
  Yeni_Kart,   // nothing was found: a new card went into the line
  Tek,         // one card went into the line
  Cok,         // several cards: one saved line each
};

struct Stok_Sec_Ayari {
  // Nothing found and the new-card question answered No: the line stays as
  // it is (true) or is given up (false).
  bool hayirSatiriBirakir = false;
};

// The stock search (TFormCinsAra, several rows allowed) for the current line
// of belge's lines. With Sistem.F5_Kayit_Ekle "True" and quick entry on, a
// line is appended first unless one is being typed. Nothing found: the
// question "<code> Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"
// ("Olmayan Stok"); Yes opens the quick stock card TFormStokEkle on a new
// card of the typed code and name, whose code goes into the line (a
// cancelled card gives the line up). One card: into the line. Then, unless
// quick entry is on, the grid's cursor moves to Miktar. Several cards: one
// saved line each in the search grid's order, the first into the line in
// hand; a refused save stops there, its line left to the user.
Stok_Secimi Stok_Sec(Ticari_Belge& belge, DataGrid& grid, QWidget* owner, const Stok_Sec_Ayari& ayar = {});

// The windows' differences in the column picker.
struct Kolon_Secimi {
  QString kind;  // the window's kind
  // Whether the line may take a change now; unset, always.
  std::function<bool()> yazilabilir;
  // Depo: the warehouse list always (true), or, for a kind whose lines
  // take the first warehouse by priority (Islem_Turleri: depoOncelikli)
  // when stock may not go below zero, only the warehouses holding the item
  // (false).
  bool depoHepListe = false;
  // Miktar: the window's own picker; true when it took the column. Unset or
  // false: the stock search.
  std::function<bool()> miktar;
  // The window's own columns, asked first with the column's field name;
  // true when it took the column. Unset or false: the shared pickers.
  std::function<bool(const QString& alan)> kolon;
  // The stock search of every other column.
  std::function<void()> stokSec;
};

// The picker of the grid's current column (F5, a double click): the price
// levels on Fiyat and KDV_O, the currencies, the fixed lists of texts
// (Pesin, Kdv_Ekle, the discount and expense kinds, Kdv_Dahil,
// Opsiyon_Turu), the rich-text editor on Aciklama, the item's other names
// on Mal_Adi (Sistem.Birden_Fazla_Urun_Ad), the warehouses, the shelves and
// the item's units; every other column searches the line's item. A picker
// puts the line into editing before it writes and writes nothing when it is
// not closed with OK.
void Kolon_Sec(Ticari_Belge& belge, DataGrid& grid, QWidget* owner, const Kolon_Secimi& secim);

// The stock panel's figures for the current line of belge: the item's
// remaining stock now, the line's quantity and the stock after the line in
// the item's base unit. A saved line being changed whose item is still the
// one it had gives back its remembered quantity first. The kind's direction
// (Islem_Turleri: kalanStokCikis) decides whether the line adds or takes.
struct Kalan_Stok {
  bool var = false;  // the line has an item and a unit, and the item a card
  QString anaBirim;
  double kalan = 0, miktar = 0, sonuc = 0;
};
Kalan_Stok Kalan_Stok_Hesapla(Ticari_Belge& belge, const QString& kind);

// Three "0" keys, the first to first and the others to the focused control
// (the first may open a grid cell's editor).
void Uc_Sifir(QWidget* first);

// The entry helpers' keys of a document window's eventFilter: Ctrl+L opens
// the calculator pop-up (Hesap_Makinesi_Ac) on focus; Space on a grid's
// table whose current column is a writable number types "000" (number
// edits and cell editors do so themselves). True when the key was taken
// (a ShortcutOverride is accepted for it).
bool Giris_Tusu(QWidget* form, QWidget* focus, QKeyEvent* key);

// "Satırda Ürün Ara": the line finder TFormUrun_Satir_Ara modally over
// owner; on OK lines move to the line it names (locateLine). True when a
// line was found.
bool Satirda_Urun_Ara(Dataset& lines, QWidget* owner);
