// The note receipt slip ("Senet Alınması"): the cheque receipt's twin for
// promissory notes. Its lines carry the note's amount in words (Yalniz),
// its slips have no number, the customer's note balance is debited; it has
// no rates dialog, and it has the open-item button. "Yazdır" asks which of
// the kind's document templates (Evrak_Dokum) to print when there are
// any, else prints "Senet_Alindi".
#pragma once
#include "cheques/CekSenetFis.h"

// The kind of the note receipt slip.
Cek_Senet_Fis_Turu senetAlinmasiTuru();
// The movement text a received note card gets (as cekAlinmaMetni, for the
// owners "MS" and "BS").
QString senetAlinmaMetni(const QString& evrakSahibi, const QString& sonDurum);
// The amount in words a note line stores: the whole part, the local
// currency code, then the sub-unit amount and the sub-unit name of the
// settings (SKGLEEW_Alt, SKGLEEW_Alt_Say); written this way even when the
// settings name no sub-unit.
QString senetYalniz(double tlTutar);

class TFormSenet : public TFormCekSenetFis {
  Q_OBJECT

 public:
  TFormSenet();
  static QWidget* create(const WindowRequest& r);

 protected:
  bool Yeni_Kart(const QString& no) override;
  // A card chosen from the portfolio list is saved with its line at once,
  // with the slip when it is new.
  void Portfoy_Secildi(const QVariantMap& secim) override;
  QVector<GridColumn> Sutunlar() const override;
  bool Hesap_Kapat_Var() const override { return true; }
  QString Sablon_Adi() const override;
  void Yazdir() override;

 private:
  // The template chosen for the print under way; empty: "Senet_Alindi".
  QString secilenSablon_;
};
