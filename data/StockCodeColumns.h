// Every column of the company database that holds the code of a stock card
// (Stok.Mal_Kodu), with what a new code or the card's deletion does to it.
// The stock card's rules rename and delete from this one list; a test holds
// it against the schema and the code-relation catalogue (Relation_Yapisi).
#pragma once
#include <span>

class QString;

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

std::span<const StockCodeColumn> stockCodeColumns();

// Whether a movement or document of the company holds the code, so that the
// card can be neither renamed nor deleted (data/Stok_Kart.cpp).
bool stockCodeInUse(const QString& kod);
// The card whose extra barcodes (Barkod_Stok) hold barkod, when it is not
// the card kod; empty when none is.
QString barcodeOfOtherCard(const QString& barkod, const QString& kod);
