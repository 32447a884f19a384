#include "invoices/Satis_Islem_Satir.h"

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/SharedWindows.h"
#include "data/Ticari_Belge.h"

namespace {

const QString kTrue = QStringLiteral("True");

// Whether a typed gross total acts on the current line at all.
bool brutToplamKurali(Ticari_Belge& belge, double gKalan) {
  Dataset& s = belge.TableSatis_Alt_Irs;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (belge.satirKopyalaniyor() || belge.suruyor(Belge_Islemi::Satir_Doldurma)) return false;
  if (setting(QStringLiteral("Tek_Indirim")) != kTrue || Ayar_Alter_Column == kTrue) return false;
  QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = textOf(s, QStringLiteral("Islem_Turu"));
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  if (!kural || !kural->brutToplamGirilir) return false;
  if (numberOf(s, QStringLiteral("Kalan_Kendi")) == gKalan) return false;
  // An invoice made from delivery notes, or one that made them, keeps its
  // lines' prices.
  return textOf(h, QStringLiteral("Faturalandi")) != QLatin1String("FATURALANDI") &&
         textOf(h, QStringLiteral("Irsaliye")) != QLatin1String("FATURALANDI1");
}

}  // namespace

void Fatura_Brut_Toplam(Ticari_Belge& belge, double gKalan) {
  if (!brutToplamKurali(belge, gKalan)) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  const double K = numberOf(s, QStringLiteral("KDV_O"));
  const double gTutar = numberOf(s, QStringLiteral("G_Tutar"));
  const double miktar = numberOf(s, QStringLiteral("Miktar"));
  const QString kur = textOf(s, QStringLiteral("Fiyat_Kur"));
  // The line's expenses in its own currency.
  const double masraf = numberOf(s, QStringLiteral("Masraf_Miktari"));
  const double E = kur == Yerel_Para_Kodu ? masraf : belge.Belge_Doviz_Cevir(kur, Yerel_Para_Kodu, masraf);
  const bool dahil = textOf(s, QStringLiteral("Kdv_Dahil")) != Metin_Dahil_Degil;
  // d: the line's gross without VAT; c: with the expenses.
  const double d = dahil ? gTutar * 100 / (K + 100) : gTutar;
  const double c = d + E;
  const double e = gKalan * 100 / (K + 100);
  if (e > d) {
    // Above the line's gross: the price rises to it.
    if (miktar == 0) return;
    s.field(QStringLiteral("Fiyat")).setValue(dahil ? (e + e * K / 100) / miktar : e / miktar);
    s.field(QStringLiteral("Indirim_Turu")).setValue(QStringLiteral("%"));
    s.field(QStringLiteral("Indirim")).setValue(0.0);
  } else if (gKalan - 0.1 < c + c * K / 100 && d > 0) {
    // Below it: one percentage discount brings the line down to it.
    s.field(QStringLiteral("Indirim_Turu")).setValue(QStringLiteral("%"));
    s.field(QStringLiteral("Indirim")).setValue((c - e) * 100 / d);
    setIfPresent(s, QStringLiteral("Ind_Mik2"), 0.0);
  }
}

void Fatura_Satir_Kurallari(Ticari_Belge& belge) {
  Field& g = belge.TableSatis_Alt_Irs.field(QStringLiteral("G_Kalan"));
  g.onValidate = [&belge, onceki = g.onValidate](Field& f) {
    if (onceki) onceki(f);
    Fatura_Brut_Toplam(belge, f.asFloat());
  };
}

bool Fatura_Satir_Silme_Tusu_Yutulur(const Ticari_Belge& belge) { return belge.odemeSatiriVar() || belge.iptal(); }

void Fatura_Aciklama_Ekle(Ticari_Belge& belge, QWidget* owner) {
  editLongText(belge.TableSatis_Isl_Irs, QStringLiteral("Aciklama"), owner);
}
