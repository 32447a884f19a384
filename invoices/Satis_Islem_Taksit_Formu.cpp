#include "invoices/Satis_Islem_Taksit_Formu.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <functional>

#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");

const QString kHesapPlaniMetni = QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");
const QString kHesapPlani = QStringLiteral("Hesap Planı");
const QString kIptalMetni = QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");
const QString kIptal = QStringLiteral("İptal Fatura");

Dataset& baslik(Fatura_Belgesi& f) { return f.belge.TableSatis_Isl_Irs; }

// Balancing of the last instalment stays off while the plan is written and
// comes back however the writing ends.
class Dengesiz {
 public:
  explicit Dengesiz(Fatura_Belgesi& f) : f_(f) { f_.Taksit_Dengele = false; }
  ~Dengesiz() { f_.Taksit_Dengele = true; }
  Dengesiz(const Dengesiz&) = delete;
  Dengesiz& operator=(const Dengesiz&) = delete;

 private:
  Fatura_Belgesi& f_;
};

// The instalments opened, or read again.
void taksitleriAc(Dataset& t) {
  if (t.active())
    t.requery();
  else
    t.open();
}

// Instalment n written by its key: the row edited, or added with the key
// when the plan lacks it; its due date (none without a start date), amount
// and currency; saved.
void taksitYaz(Fatura_Belgesi& f, int n, double miktar) {
  Dataset& h = baslik(f);
  Dataset& t = f.TableTaksitler;
  const QString anahtar = Taksit_Anahtari(f, n);
  const bool var = t.locate(QStringLiteral("Taksit_Cari_Kod"), QVariantList{anahtar});
  EditScope satir(t, var ? EditScope::Edit : EditScope::Append);
  if (!var) {
    t.field(QStringLiteral("Islem_No")).setValue(f.belge.kayitNo());
    t.field(QStringLiteral("Taksit_Cari_Kod")).setValue(anahtar);
  }
  const QDate baslangic = valueOf(h, QStringLiteral("Kalan_Vade_Tar")).toDate();
  t.field(QStringLiteral("Vade_Tarihi"))
      .setValue(baslangic.isValid() ? QVariant(QDateTime(baslangic.addMonths(n - 1), QTime(0, 0))) : QVariant());
  t.field(QStringLiteral("Miktar")).setValue(miktar);
  // The amounts are in the open rest's currency, whatever the row held.
  t.field(QStringLiteral("Kur")).setValue(textOf(h, QStringLiteral("Kalan_Kur")));
  satir.post();
}

// Runs the writing of the plan; when it fails, and its transaction has
// taken back what it wrote, the rows are read again as they are kept (the
// rows it deleted come back) and the failure goes on.
void geriAlinincaOku(Dataset& t, const std::function<void()>& yaz) {
  try {
    yaz();
  } catch (...) {
    guard([&t] { taksitleriAc(t); });
    throw;
  }
}

int taksitSayisi(Fatura_Belgesi& f) { return int(numberOf(baslik(f), QStringLiteral("Taksit_Say"))); }

// The row of the key made current again, when it is still there.
void satiraDon(Dataset& t, const QVariant& kayitNo) {
  if (!kayitNo.isNull() && !t.isEmpty()) t.locate(QStringLiteral("Kayit_No"), QVariantList{kayitNo});
}

}  // namespace

double Bolunecek_Tutar(Fatura_Belgesi& f) {
  Dataset& h = baslik(f);
  if (textOf(h, QStringLiteral("Pesin_Taksit")) == kTrue)
    return f.belge.Belge_Doviz_Cevir(textOf(h, QStringLiteral("Kalan_Kur")), Yerel_Para_Kodu,
                                     numberOf(h, QStringLiteral("Genel_Toplam")));
  return numberOf(h, QStringLiteral("Kalan_Miktar"));
}

double Taksit_Tutari(Fatura_Belgesi& f) {
  const double tutar = Bolunecek_Tutar(f);
  const int sayi = taksitSayisi(f);
  return sayi > 0 ? tutar / sayi : tutar;
}

QString Taksit_Anahtari(Fatura_Belgesi& f, int n) {
  return QString::number(f.belge.kayitNo()) + QLatin1Char('T') + QString::number(n);
}

void Bekleyen_Basligi_Kaydet(Fatura_Belgesi& f) {
  Dataset& h = baslik(f);
  if (!h.editing()) return;
  guard([&h] { h.post(); }, ShowAs::Warning);
  if (h.editing()) h.cancel();
}

void Taksitlendir1Click(Fatura_Belgesi& f, QWidget* owner) {
  if (f.belge.odemeSatiriVar()) {
    notice(kHesapPlaniMetni, kHesapPlani);
    return;
  }
  WindowRequest r{QStringLiteral("TFormTaksit")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &baslik(f);
  r.extra.insert(QStringLiteral("Fatura_Belgesi"), QVariant::fromValue(static_cast<void*>(&f)));
  windows::exec(r);
}

bool Taksit_Plani_Yaz(Fatura_Belgesi& f) {
  Dengesiz dengesiz(f);
  Dataset& h = baslik(f);
  Dataset& t = f.TableTaksitler;
  if (h.editing()) h.post();
  if (!h.active() || h.isEmpty()) return false;
  if (textOf(h, QStringLiteral("Satir_Taksit")) == kTrue) {
    const QVariant kayitNo = t.active() && !t.isEmpty() ? t.value(QStringLiteral("Kayit_No")) : QVariant();
    taksitleriAc(t);
    satiraDon(t, kayitNo);
    return true;
  }
  if (f.belge.odemeSatiriVar()) {
    notice(kHesapPlaniMetni, kHesapPlani);
    return false;
  }
  if (f.belge.iptal()) {
    notice(kIptalMetni, kIptal);
    return false;
  }
  taksitleriAc(t);
  const int sayi = taksitSayisi(f);
  const double eskiSayi = f.belge.baslikOnceki().Taksit_Say;
  const double miktar = Taksit_Tutari(f);
  geriAlinincaOku(t, [&] {
    Transaction islem(f.belge.connection());
    if (!t.isEmpty() && eskiSayi > -1 && sayi != eskiSayi) {
      while (!t.isEmpty()) {
        t.first();
        t.deleteRecord();
      }
    }
    for (int n = 1; n <= sayi; ++n) taksitYaz(f, n, miktar);
    islem.commit();
  });
  if (!t.isEmpty()) t.first();
  return true;
}

bool Taksit_Kopyala(Fatura_Belgesi& f) {
  Dataset& h = baslik(f);
  Dataset& t = f.TableTaksitler;
  if (!textOf(h, QStringLiteral("Kapali_Fatura")).isEmpty()) {
    notice(QStringLiteral("Kapalı Fatura İşlemi Yapılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Kapalı Fatura"));
    return false;
  }
  if (f.belge.iptal()) {
    notice(kIptalMetni, kIptal);
    return false;
  }
  if (!t.active() || t.isEmpty()) return false;
  QVariant kayitNo;
  {
    Dengesiz dengesiz(f);
    // The position and amount of the row as the user left it, then the row
    // saved with what was typed into it.
    const int sira = t.recNo();
    const double deger = numberOf(t, QStringLiteral("Miktar"));
    if (t.editing()) t.post();
    kayitNo = t.value(QStringLiteral("Kayit_No"));
    geriAlinincaOku(t, [&] {
      Transaction islem(f.belge.connection());
      for (int n = sira; n <= taksitSayisi(f); ++n) taksitYaz(f, n, deger);
      islem.commit();
    });
  }
  // Saved once more with balancing on: the last instalment takes up the
  // difference.
  satiraDon(t, kayitNo);
  if (!t.isEmpty()) {
    t.edit();
    t.post();
  }
  taksitleriAc(t);
  satiraDon(t, kayitNo);
  return true;
}
