// The invoice's look-ups around its lines: the columns only an invoice
// line picks (purchases by supplier on the price, the line's customer, the
// account codes, the staff, the archive numbers, the invoiced stock left on
// the quantity), the movement views of the line's item, group and warehouse,
// the best purchases, the invoice's item totals and its stock quotas. Each
// opens its window by name; none changes the invoice but the pickers that
// write their choice into the current line.
#pragma once
#include <QString>
#include <functional>

class QWidget;
class Fatura_Belgesi;
class Ticari_Belge;

// The invoice's own column of the column picker (Kolon_Secimi::kolon):
// true when the column alan is one of them and its dialog was opened.
// yazilabilir says whether the line may take a change now.
bool Fatura_Kolon_Sec(Ticari_Belge& belge, QWidget* owner, const QString& alan,
                      const std::function<bool()>& yazilabilir);

// The invoiced stock of the item: what came in and went out on invoices
// (Fis_Turu ending in "Fatura"), counted in base units, and the card's unit.
struct Faturali_Stok {
  double giren = 0, cikan = 0;
  QString birim;
};
Faturali_Stok Faturali_Kalan(Ticari_Belge& belge, const QString& malKodu);

// The movement browser TFormHareket on the line's item, group or warehouse.
enum class Hareket_Turu { Stok, Grup, Depo };
void Hareket_Ac(Ticari_Belge& belge, Hareket_Turu tur, QWidget* owner);
// The tracking window TFormStok_Takip on the line's item.
void Hareketini_Goster(Ticari_Belge& belge, QWidget* owner);
// The purchase-price history TFormFiyat_Bilgisi of the line's item, modal.
void En_Iyi_Alis(Ticari_Belge& belge, QWidget* owner);
// The invoice's lines summed per item, name and unit in the produced
// products' window, its changing buttons hidden. The rows: code, name,
// quantity (Miktar_Formati), open amount (Fiyat_Formati) directly followed
// by the local currency code.
void Urun_Toplamlari(Fatura_Belgesi& fatura, QWidget* owner);
// The stock-quota list of the invoice (TFormEn_Iyi_Alis), modal.
void Stok_Kota_Kontrolu(Ticari_Belge& belge, QWidget* owner);
