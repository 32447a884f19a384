// The cheque receipt slip ("Çek Alınması"): cheques a customer hands over
// enter the portfolio (state "P"), the customer's account is credited in
// the slip's currency and its cheque balance debited in the cheque's. New
// numbers open the customer-cheque card dialog; each slip is numbered from
// the counter Baslangic.Cek_Alindi (Kod), drawn when the slip is first
// saved so two workstations never share a number. F6 opens the slip's
// rates; "Yazdır" prints the slip with the template "Cek_Alindi", whose
// variable "YALNIZ" is the slip's total in words.
//
// The window exists once: the main window's command opens it and stays
// disabled while it is open; other windows reach it by name and position it
// through showRecord.
#pragma once
#include "cheques/CekSenetFis.h"

// The kind of the cheque receipt slip: its movement texts by the card's
// owner and history, its new cards, the slip number.
Cek_Senet_Fis_Turu cekAlinmasiTuru();
// The movement text a received cheque card gets: "Çek Portföye Alındı" for
// a customer's cheque never moved, "Çek Geri Alındı,Portföyde" for one that
// comes back, "Çek İade Alındı,Portföyde" for an own cheque; a null text for
// any other owner (the line keeps its text).
QString cekAlinmaMetni(const QString& evrakSahibi, const QString& sonDurum);

// The receipt grids' columns: the slip's, with the document's currency
// ("Döviz", read only) after its amount, since a slip may take documents
// of several currencies.
QVector<GridColumn> dovizliSutunlar(QVector<GridColumn> sutunlar, int genislik);

class TFormCek : public TFormCekSenetFis {
  Q_OBJECT

 public:
  TFormCek();
  static QWidget* create(const WindowRequest& r);

 protected:
  bool Yeni_Kart(const QString& no) override;
  // A card chosen from the portfolio list is saved with its line at once,
  // with the slip when it is new.
  void Portfoy_Secildi(const QVariantMap& secim) override;
  QVector<GridColumn> Sutunlar() const override;
  bool Kur_Penceresi_Var() const override { return true; }
  QString Sablon_Adi() const override { return QStringLiteral("Cek_Alindi"); }
};
