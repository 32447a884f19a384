#include "orders/Siparis_Yazdir.h"

#include <optional>

#include "data/Balmo_Language.h"
#include "data/Fatura_Isl.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"

namespace {

// The order's lines grouped for its templates: by price currency, note and
// warehouse, the amounts summed.
const QString kGruplaSql = QStringLiteral(
    "Select Fiyat_Kur,Depo,Aciklama2,Sum(TLTutar) As TLTutar,Sum(Kalan) As Kalan,"
    "Sum(Kalan_Kdvsiz_Kendi) As Kdvsiz__Kendi,Sum(Kalan_Kendi) As Kalan_Kendi "
    "From Satis_Alt "
    "Where Islem_No=:Kayit_No "
    "Group By Depo,Aciklama2,Fiyat_Kur "
    "Order By Fiyat_Kur,Aciklama2,Depo");

// The document's kind: its header's, else the one a new header takes.
QString turu(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  const QString tur = h.active() && (!h.isEmpty() || h.editing()) ? textOf(h, QStringLiteral("Islem_Turu")) : QString();
  return tur.isEmpty() ? belge.islemTuru() : tur;
}

// A proforma kind is the one that takes the company's standard texts.
bool proforma(const QString& islemTuru) {
  const Islem_Turu_Kurali* kural = islemTuruKurali(islemTuru);
  return kural && kural->varsayilanAciklama;
}

}  // namespace

QString Siparis_Sablonu(const QString& islemTuru) {
  const Islem_Turu_Kurali* kural = islemTuruKurali(islemTuru);
  // The supplier's side (lines coming in) prints the "Alinan_" template.
  const bool alinan = kural && kural->stokTutmaz && kural->satirYonu == Metin_Giris;
  if (proforma(islemTuru)) return alinan ? QStringLiteral("Alinan_Proforma") : QStringLiteral("Proforma");
  return alinan ? QStringLiteral("Alinan_Siparis") : QStringLiteral("Siparis");
}

void Siparis_Yazdir(Ticari_Belge& belge, QWidget* owner, const QString& sablon) {
  const bool prof = proforma(turu(belge));
  DocumentPrint how;
  how.sablon = sablon;
  how.yolBasligi = prof ? QStringLiteral("Proforma Yolu") : QStringLiteral("Sipariş Yolu");
  how.extras = prof ? PrintExtrasKind::Proforma : PrintExtrasKind::Order;
  // The order's grouped lines, read afresh at every print.
  if (!prof) how.prepare = [](TFormFatura_Isl& print) { print.setTable(QStringLiteral("Grupla"), kGruplaSql); };
  Evrak_Yazdir(belge, owner, how);
}

void Siparis_Dokuman_Duzenle(Ticari_Belge& belge, QWidget* owner) {
  Evrak_Duzenle(belge, owner, proforma(turu(belge)) ? QStringLiteral("Proforma") : QStringLiteral("Siparis"));
}

void Siparis_Diger_Evraklar(Ticari_Belge& belge, QWidget* owner) {
  if (const std::optional<QString> dosya = Evrak_Dokum_Sec(owner, turu(belge))) Siparis_Yazdir(belge, owner, *dosya);
}
