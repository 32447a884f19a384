// Every column of the company database that holds the code of a stock card
// (Stok.Mal_Kodu), with what a new code or the card's deletion does to it:
// the list is the schema's (schema/CodeColumns.h), which also writes the
// code-relation catalogue (Relation_Yapisi) from it. The stock card's rules
// rename and delete from this one list; a test holds it against the schema
// and the catalogue.
#pragma once
#include "schema/CodeColumns.h"

class QString;

// Whether a movement or document of the company holds the code, so that the
// card can be neither renamed nor deleted (data/Stok_Kart.cpp).
bool stockCodeInUse(const QString& kod);
// The card whose extra barcodes (Barkod_Stok) hold barkod, when it is not
// the card kod; empty when none is.
QString barcodeOfOtherCard(const QString& barkod, const QString& kod);
// The card other than kod that carries barkod here, as its own barcode
// (Stok.Barkod) or among its extra barcodes (Barkod_Stok); empty when none
// does. A card copied or pulled from another company whose barcode is
// carried here takes a drawn one instead, and a drawn barcode carried here
// already is passed over.
QString cardCarryingBarcode(const QString& barkod, const QString& kod);
