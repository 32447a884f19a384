// Conversions by the rate rows a document keeps for itself (a slip's
// Cek_Senet_Doviz, a receipt's TahsilatKur): one row per currency, Kisaltma
// the currency code and Kur the rate of one unit in local money.
#pragma once
#include <QString>

class Dataset;
class QDate;

// An amount of currency `kaynak` in currency `hedef` by the rate rows
// `rates`:
// - the same code: `tutar`; `tutar` 0: 0;
// - an empty code refuses with UserError "Para birimini belirtiniz...!";
// - both codes with a row: tutar * kaynakKur / hedefKur; a row whose Kur is 0
//   refuses with UserError "Belirtilen Para Birimine Ait Bir Kur
//   Bulunamadı...! (<code>)";
// - a code without a row: the company's conversion of the day `gun`
//   (DataModule2->Doviz_Cevir); no rate there either refuses the same way,
//   naming the currency and the day.
// Every refusal has the caption "Kur Giriş Hatası". `rates` is opened when
// closed; its current row does not move, and a row being edited there is
// neither saved nor read (its saved values count).
double Kur_Satirlari_Cevir(Dataset& rates, const QString& hedef, const QString& kaynak, double tutar, const QDate& gun);
