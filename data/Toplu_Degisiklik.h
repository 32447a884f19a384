// The bulk change of a document's lines: every line's price converted into
// one currency, taken from a price list of the stock cards, or re-posted
// with a new profit rate, after the rate dialog TFormTop_Dov_Deg on the
// document's rate rows. The invoice's "Toplu (Döviz && Kar) Değişikliği"
// and the order's "Fiyat ve Kar Değişikliği" share it.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class Ticari_Belge;
enum class Belge_Islemi;

// A walk over every line of the open document in one transaction: the
// items locked, the operation islem open while it runs (with
// kurlariTamamla the document first takes a rate row for every currency of
// Para), tekSatir run on each line as the current one, the header's totals
// written once at the end and the line that was current kept. A failure
// rolls every line back, reads them again as the database holds them and
// goes on to the caller.
void Satirlari_Dolas(Ticari_Belge& belge, Belge_Islemi islem, bool kurlariTamamla,
                     const std::function<void()>& tekSatir);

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

// The command: the document gets a rate row for every currency of Para it
// lacks; TFormTop_Dov_Deg on the rate rows; on OK the walk above, after which
// the lines without a stock card are named to the user. With iptalde true a
// Cancel re-posts every line unchanged, so that the lines follow a rate
// edited in the dialog's grid (the dialog keeps such an edit however it
// closes); otherwise Cancel does nothing. Nothing while the document waits
// for approval.
void TopluDvizDeiiklii1Click(Ticari_Belge& belge, QWidget* owner, bool iptalde = false);

