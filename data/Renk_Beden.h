// The colour and size rows of a document line (Renk_Beden): the line's
// quantity broken down by colour and size, each variant with its own
// barcode. The windows that own a line's rows (the invoice and the stock
// slip) keep them in a dataset of their own over
// "Select * From Renk_Beden Where Islem_no=:Kayit_No" and attach these
// rules to it.
#pragma once
#include <QString>
#include <optional>

class Dataset;

// How a row's signed quantity Y_Miktar is made from its Miktar.
enum class ColourSizeQuantity {
  BaseUnit,  // invoices: Miktar converted from the line's unit into the item's base unit
  AsTyped,   // stock slips: Miktar as typed
};

// The first check a colour and size row fails, in the order they are made:
// a quantity below 1, an empty colour, an empty size.
struct ColourSizeFault {
  QString field;    // "Miktar", "Renk" or "Beden": where the focus goes
  QString message;  // "Renk Belirtmeden İşlemi Tamamlayamazsınız...!"
  QString caption;  // "Renk Seçimi"
};
std::optional<ColourSizeFault> Renk_Beden_Kontrol(Dataset& rows);

// The signed quantity of a row of miktar on a line of the item malKodu typed
// in the unit birim: positive when the line's Genel_Islem is "Giriş",
// negative otherwise; in the item's base unit (Stok.Birim, through
// Birim_Cevir) when asked, rounded to a whole number. A unit without a
// conversion value throws UserError.
int Renk_Beden_Y_Miktar(int miktar, const QString& malKodu, const QString& birim, const QString& genelIslem,
                        ColourSizeQuantity quantity);

// Attaches the rules to a line's colour and size rows:
// - the rows follow the line: their Kayit_No parameter is the line's
//   current Kayit_No;
// - a new row belongs to the line (Islem_no, Urun_Kodu = the line's
//   Mal_Kodu), with an empty barcode and quantity 1;
// - before every save the line and item are set again, the row is checked
//   (Renk_Beden_Kontrol: the first fault refuses the save with its box),
//   Y_Miktar is made from the line's unit and Genel_Islem, and the row's
//   barcode is registered for the item (Barkod_Ekle, which does nothing for
//   an empty barcode; a refusal there leaves the save alone).
// The sum of a line's rows is not compared with the line's quantity.
void wireColourSizeRules(Dataset& rows, Dataset& line, ColourSizeQuantity quantity);
