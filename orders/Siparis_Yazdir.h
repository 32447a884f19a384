// The print of an order or a proforma: "Yazdır" and the extra templates
// over the document print form (data/Fatura_Isl.h), and the template
// designer. The order and proforma windows call these on their open
// document; they need no window of their own.
#pragma once
#include <QString>

class QWidget;
class Ticari_Belge;

// The template a document of the kind prints with: "Alinan_Siparis" for
// "Verilen Sipariş", "Siparis" for the other orders, "Alinan_Proforma" for
// "Verilen Proforma Fatura", "Proforma" for the other proformas.
QString Siparis_Sablonu(const QString& islemTuru);

// "Yazdır" and the extra templates' print: the shown order or proforma of
// belge with the template sablon (the order's grouped lines, the
// proforma's Kdv_Siz_Yalniz).
void Siparis_Yazdir(Ticari_Belge& belge, QWidget* owner, const QString& sablon);

// "Döküman Düzenle": the designer on "Siparis" (orders) or "Proforma"
// (proformas), whatever the kind.
void Siparis_Dokuman_Duzenle(Ticari_Belge& belge, QWidget* owner);

// "Diğer Evraklar Döküm": the kind's Evrak_Dokum rows in the picker
// ("Evrak Döküm", column "Evrak Adı"); the chosen Dosya_Adi printed.
void Siparis_Diger_Evraklar(Ticari_Belge& belge, QWidget* owner);
