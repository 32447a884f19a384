// Every column of a company database that holds a code of an account
// (Cari_Kod.Cari_Kod), a customer (Musteri.Musteri_No), a stock card
// (Stok.Mal_Kodu), a staff member (Cari_Kod.Personel_Kod, Eleman.Eleman_Kodu)
// or a cash desk (Kasa_Turleri.Kasa_Kodu).
//
// The stock-code columns are one list with what a new code or the card's
// deletion does to each (the stock card's rules, data/StockCodeColumns.h).
// The code-relation catalogue Relation_Yapisi, which the bulk code change
// reads, is written from these lists by the upgrade step that completes the
// main tables (Ana_Alanlari_Guncelle): a new company gets a row for every
// listed column, an older one the rows it lacks, never one twice.
#pragma once
#include <QVector>
#include <span>

enum class StockCodeUse {
  // The card's own rows (units, barcodes, prices, names, tree, pictures...):
  // they take a new code and are deleted with the card.
  Own,
  // Rows of something else that name the card (a component in another
  // product's tree, a machine, a service fee, a setting): they take a new
  // code and stay when the card is deleted.
  Reference,
  // Movements and documents (lines, serials, batches, services, production):
  // they keep the code they were written with, so while one of them holds it
  // the card can be neither renamed nor deleted.
  Movement,
};

struct StockCodeColumn {
  const char* table;
  const char* column;
  StockCodeUse use;
};

// Every column holding a stock card's code, the card's own Stok.Mal_Kodu
// aside.
std::span<const StockCodeColumn> stockCodeColumns();

namespace schema {

// A row of Relation_Yapisi: the column Alan_Adi of Tablo_Adi holds a code
// of the kind Relation_Tip ("Cari_Kod", "Musteri_No", "Mal_Kodu",
// "Personel_Kodu" or "Kasa_Kodu").
struct CodeRelation {
  const char* table;
  const char* column;
  const char* kind;
};

// The catalogue's rows as this version ships them: every kind's master
// column first, the other columns of each kind, the stock-code columns
// (kind "Mal_Kodu") last.
QVector<CodeRelation> codeRelations();

}  // namespace schema
