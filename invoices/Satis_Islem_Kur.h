// The rate commands of the invoice window, on its open document
// (Ticari_Belge): the bulk change of the lines' currency, profit or price
// list, and the invoice's amounts in every currency of the document. The
// dialogs are opened by name.
#pragma once
#include <QString>
#include <QStringList>

class QWidget;
class Ticari_Belge;

// What the bulk change does to every line: convert the price into `doviz`
// (empty: keep the currencies), take the price of the stock card's price
// list `fiyatTuru` (1 to 4 "Satış Fiyatı1" to 4, 5 and 6 "Alış Fiyatı1"
// and 2; 0: none, which wins over the currency), else re-post the line with
// `karlilik` as its profit (0: the profit it has).
struct Toplu_Degisiklik {
  QString doviz;
  double karlilik = 0;
  int fiyatTuru = 0;
};

// The walk of the bulk change over every line of the document, in one
// transaction under Toplu_Aktarim, the header's totals written once at the
// end and the current line kept. Each changed line is saved, so its
// pricing runs. A line whose item has no stock card keeps its price under
// a price list; the lines skipped are returned, as "<code> <name>". A
// failure (a currency without a rate, a refused line) leaves every line
// as it was and goes on to the caller.
QStringList Toplu_Degisiklik_Uygula(Ticari_Belge& belge, const Toplu_Degisiklik& degisiklik);

// "Toplu (Döviz && Kar) Değişikliği": the document gets a rate row for every
// currency of Para it lacks; TFormTop_Dov_Deg on the rate rows; on OK the walk
// above, after which the lines without a stock card are named to the user.
// Nothing while the invoice waits for approval.
void TopluDvizDeiiklii1Click(Ticari_Belge& belge, QWidget* owner);

// "Dövizli Tutarlar": a pending line and header are saved; then
// TFormDovizSatisFiyat, captioned "<Fatura_No> Nolu Faturanın Döviz Bazlı
// Tutarları", shows Kdv_Matrah and Genel_Toplam in every currency of the
// document. Nothing is written.
void dxBarButtonDFaClick(Ticari_Belge& belge, QWidget* owner);
