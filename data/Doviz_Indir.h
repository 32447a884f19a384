// Reading the day's exchange rates out of a downloaded page by the rules of
// the company's Doviz_Indir table (DataModule1->TableDoviz_Indir), one rule a
// row in table order, and storing them as the currencies' current rates.
#pragma once
#include <QString>

// For every rule: the page's letters A to Z are lowered (no other letter
// changes), the rule's marker Doviz_Turu is looked for; the value starts
// Arti_Deger characters after the marker's first character and is
// Indirilecek_Deger characters long (both rounded, fewer when the page ends
// first), read by TDataModule2::Ondalik_Cevir with the rule's Ondalik as
// decimal separator. A rule whose marker is not on the page is skipped; so is
// one whose value is no number (Ondalik_Cevir says so) or not above 0, and one
// whose currency Aktiracak_Degisken is not in Para. Of several rules for one
// currency the later row wins. The values are then posted to
// DataModule2->TablePara (Kur), each currency once, in one transaction: the
// currency's save appends today's GecmisPara row. Returns the number of
// currencies posted.
int Doviz_Bilgisi_Oku(const QString& page);
