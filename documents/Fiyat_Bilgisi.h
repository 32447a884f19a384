// "Fiyat Bilgisi": the purchase-price history of one item (Fiyat_Takip),
// one row per supplier, date, price, currency and VAT, cheapest first in
// local currency (TLFiyat: the price times its currency's rate), then the
// latest first, with the supplier's name and telephone. A double click or
// Enter in the list closes it as OK, Esc as cancelled; nothing is read
// back. A user who may see neither purchase price (Alis_Fiyat1,
// Alis_Fiyat2) is shown no rows. Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormFiyat_Bilgisi")};
//   r.showing = Showing::Modal;
//   r.key = malKodu;                                       // the item
//   r.extra.insert(QStringLiteral("Mal_Adi"), malAdi);    // its name (none: the card's)
//   windows::exec(r);
//
// Without a key, the current Mal_Kodu and Mal_Adi of the request's
// dataSource are the item.
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class QLineEdit;

class TFormFiyat_Bilgisi : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> prices_;  // made before the reference to it below

 public:
  explicit TFormFiyat_Bilgisi(QWidget* parent = nullptr);
  ~TFormFiyat_Bilgisi() override;

  // Tarih, Firma_Kod, Mal_Kodu, Fiyat, Doviz, TLFiyat, Kdv_Oran, Kdv_Durum,
  // and the supplier's Firma_Adi and Telefonu (Musteri by Cari_Kod).
  Dataset& QueryFiyat_Listesi;
  DataGrid* dxDBGrid1;
  QLineEdit* DBEdit1;  // "Ürün Kodu", read-only
  QLineEdit* DBEdit2;  // "Ürün Adı", read-only

  // Shows the item and lists its prices, when the user may see them; an
  // empty name is read from the item's card.
  void setItem(const QString& malKodu, const QString& malAdi);

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormFiyat_Bilgisi* FormFiyat_Bilgisi;
