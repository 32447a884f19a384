/*
 * Checks the colour and size rows of a document line and fills in what they take from that line.
 * wireColourSizeRules() sets two handlers: one gives a new row its starting values, the other
 * completes and checks the row before each save. Both hold the line by reference, so the line
 * dataset must outlive them.
 */
#include "data/Renk_Beden.h"

#include <cmath>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/SharedRoutines.h"
#include "platform/Dataset.h"

std::optional<ColourSizeFault> Renk_Beden_Kontrol(Dataset& rows) {
  if (numberOf(rows, L("Miktar")) < 1)
    return ColourSizeFault{L("Miktar"), L("Miktar Sıfır Değerinden Büyük Olmadan İşlemi Tamamlayamazsınız...!"),
                           L("Miktar Belirtimi")};
  if (textOf(rows, L("Renk")).isEmpty())
    return ColourSizeFault{L("Renk"), L("Renk Belirtmeden İşlemi Tamamlayamazsınız...!"), L("Renk Seçimi")};
  if (textOf(rows, L("Beden")).isEmpty())
    return ColourSizeFault{L("Beden"), L("Beden Belirtmeden İşlemi Tamamlayamazsınız...!"), L("Beden Seçimi")};
  return std::nullopt;
}

int Renk_Beden_Y_Miktar(int miktar, const QString& malKodu, const QString& birim, const QString& genelIslem,
                        ColourSizeQuantity quantity) {
  double adet = miktar;
  if (quantity == ColourSizeQuantity::BaseUnit) {
    const QString temel =
        DataModule1->ADOZNT.scalar(L("SELECT Birim FROM Stok WHERE Mal_Kodu = :Mal_Kodu"), {{L("Mal_Kodu"), malKodu}})
            .toString();
    // A line without a unit of its own is in the base unit.
    if (!temel.isEmpty() && !birim.isEmpty()) adet = DataModule1->Birim_Cevir(malKodu, temel, adet, birim);
  }
  // Rounding comes before the sign, and halves go away from zero: 2.5 becomes 3, stored as 3 for
  // "Giriş" and as -3 otherwise.
  const int yuvarlak = int(std::lround(adet));
  return genelIslem == L("Giriş") ? yuvarlak : -yuvarlak;
}

void wireColourSizeRules(Dataset& rows, Dataset& line, ColourSizeQuantity quantity) {
  rows.setParamsFrom(&line);
  rows.onNewRecord = [&line](Dataset& ds) {
    ds.field(L("Islem_no")).setValue(valueOf(line, L("Kayit_No")));
    ds.field(L("Urun_Kodu")).setValue(textOf(line, L("Mal_Kodu")));
    ds.field(L("Barkod")).setValue(QStringLiteral(""));
    ds.field(L("Miktar")).setValue(1);
  };
  rows.beforePost = [&line, quantity](Dataset& ds) {
    const QString malKodu = textOf(line, L("Mal_Kodu"));
    // Set again because the line may have changed since the row was created.
    ds.field(L("Islem_no")).setValue(valueOf(line, L("Kayit_No")));
    ds.field(L("Urun_Kodu")).setValue(malKodu);
    if (const auto fault = Renk_Beden_Kontrol(ds)) throw UserError(fault->message, fault->caption);
    ds.field(L("Y_Miktar"))
        .setValue(Renk_Beden_Y_Miktar(int(ds.field(L("Miktar")).asInteger()), malKodu, textOf(line, L("Miktar_Birim")),
                                      textOf(line, L("Genel_Islem")), quantity));
    // An empty barcode is a NOT NULL column's empty text.
    if (ds.field(L("Barkod")).isNull()) ds.field(L("Barkod")).setValue(QStringLiteral(""));
    // Comes last, so a row that fails the check or has no unit conversion registers no barcode.
    Barkod_Ekle(textOf(ds, L("Barkod")), malKodu);
  };
}
